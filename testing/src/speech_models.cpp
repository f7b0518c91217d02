/*
 * Describes a home-automation grammar as data and makes test audio by running espeak-ng and sox
 * through the shell. The grammar is a graph of numbered states with one word per arc, mostly laid
 * by chain(), which takes fresh states from a counter for phrases of several words. The two audio
 * functions only compose a command; raw_samples() runs it in a folder of its own, reads the
 * samples back and removes the folder.
 */
#include "vokra/testing/speech_models.hpp"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>

namespace vokra::testing {

namespace fs = std::filesystem;

namespace {

// Feeds the room list and both forms of the grammar, so the three stay in step.
const std::vector<std::string> kRooms = {"kitchen", "bedroom", "living room", "bathroom", "hall", "office", "garage"};

// Adds `words` (blank-separated) as a chain of arcs from `from` to `to`.
void chain(ToneGrammar& g, int from, int to, const std::string& words, int& next_state) {
    std::vector<std::string> list;
    for (std::size_t i = 0; i < words.size();) {
        const auto end = words.find(' ', i);
        // For the last word `end` is npos, and npos - i is still at least what remains, so substr
        // takes the rest.
        list.push_back(words.substr(i, end - i));
        i = end == std::string::npos ? words.size() : end + 1;
    }
    int at = from;
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Only the last word lands on `to`; those before it take fresh states. "twenty one" from
        // 14 to 15 with the counter at 34 becomes 14 -> 34 -> 15 and leaves the counter at 35.
        const int target = i + 1 == list.size() ? to : next_state++;
        g.arcs.push_back(ToneArc{at, target, list[i]});
        at = target;
    }
}

}  // namespace

std::vector<std::string> home_rooms() { return kRooms; }

ToneModelRecipe home_command_recipe(ToneModelKind kind) {
    ToneModelRecipe r;
    r.kind = kind;
    r.acoustic_text = std::string(kSpeechAcoustic);
    ToneGrammar& g = r.grammar;
    // Fresh states start above the hand-numbered ones, which end at 22; a hand-numbered state of
    // 30 or more would collide with them.
    int next = 30;
    g.arcs.push_back({0, 1, "please"});
    // The soundless way past "please", which makes that word optional.
    g.arcs.push_back({0, 1, "#0"});
    chain(g, 1, 2, "turn", next);
    for (const char* w : {"on", "off"}) chain(g, 2, 3, w, next);
    chain(g, 3, 4, "the", next);
    for (const char* w : {"lights", "heating", "fan", "radio"}) chain(g, 4, 10, w, next);
    // Each group of verbs has a state of its own (2, 5, 7), so it takes only its own objects:
    // "open the radio" has no path.
    for (const char* w : {"open", "close"}) chain(g, 1, 5, w, next);
    chain(g, 5, 6, "the", next);
    for (const char* w : {"blinds", "curtains", "door", "window"}) chain(g, 6, 10, w, next);
    for (const char* w : {"dim", "brighten"}) chain(g, 1, 7, w, next);
    chain(g, 7, 10, "the lights", next);
    chain(g, 1, 14, "set the heating to", next);
    for (const char* w : {"eighteen", "nineteen", "twenty", "twenty one", "twenty two"}) chain(g, 14, 15, w, next);
    chain(g, 15, 10, "degrees", next);
    // Leaves from 0, not 1, so "please" cannot come before the question.
    chain(g, 0, 10, "what is the temperature", next);
    chain(g, 10, 21, "in the", next);
    // State 10 ends a command without a room, 22 one with a room; "in the" alone stops at 21,
    // which is not final.
    g.finals = {{10, 0.0f}, {22, 0.0f}};
    if (kind == ToneModelKind::Static) {
        for (const std::string& room : kRooms) chain(g, 21, 22, room, next);
    } else {
        g.arcs.push_back({21, 22, "__room__"});
        ToneGrammar room;
        // The entity graph counts its states separately: 0 and 1 are its ends, so "living room"
        // runs 0 -> 2 -> 1.
        int room_next = 2;
        for (const std::string& name : kRooms) chain(room, 0, 1, name, room_next);
        room.finals = {{1, 0.0f}};
        r.entities.emplace("room", room);
    }
    return r;
}

std::vector<std::string> home_commands() {
    return {
        "turn on the lights",
        "turn off the lights",
        "please turn on the heating",
        "turn off the fan in the bedroom",
        "turn on the radio in the kitchen",
        "please turn off the radio",
        "open the blinds",
        "close the curtains in the living room",
        "please open the window in the bathroom",
        "close the door",
        "dim the lights in the office",
        "brighten the lights",
        "set the heating to twenty degrees",
        "set the heating to eighteen degrees in the hall",
        "please set the heating to twenty one degrees",
        "what is the temperature",
        "what is the temperature in the garage",
        "turn on the lights in the hall",
        "turn off the heating in the office",
        "open the curtains in the bedroom",
        "close the blinds in the kitchen",
        "please dim the lights",
        "brighten the lights in the living room",
        "set the heating to nineteen degrees",
        "turn on the fan",
        "please close the window",
        "open the door in the garage",
        "set the heating to twenty two degrees in the bathroom",
        "what is the temperature in the kitchen",
        "please turn off the lights in the bedroom",
    };
}

namespace {

// Runs `command` (a shell command writing raw 16 kHz mono 16-bit samples to
// the file it is given) in a scratch folder and returns the samples.
std::vector<std::int16_t> raw_samples(const std::function<std::string(const fs::path& dir)>& command,
                                      std::string_view what) {
    // Together with the process id this keeps folders apart between processes and between threads
    // of one process.
    static std::atomic<int> counter{0};
    const fs::path dir =
        fs::temp_directory_path() / ("vokra-speak-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::create_directories(dir);
    // Removes the folder on the throw below too; the error code keeps a failed removal from
    // throwing out of the destructor.
    struct Cleanup {
        fs::path dir;
        ~Cleanup() {
            std::error_code ignored;
            fs::remove_all(dir, ignored);
        }
    } cleanup{dir};
    // The command is composed only now that the folder exists, because speak() writes its text
    // file there while composing.
    if (std::system(command(dir).c_str()) != 0) throw std::runtime_error("cannot make the audio of " + std::string(what));
    std::ifstream in(dir / "out.raw", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::int16_t> samples(bytes.size() / 2);
    // Low byte first, as -L asks of sox. Going through unsigned char stops a low byte of 0x80 or
    // more from spreading its sign: bytes 38 FF give 0xFF38, which is -200.
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[2 * i])) |
                                               static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[2 * i + 1]))
                                                   << 8);
    return samples;
}

// sox runs repeatable (-R): its dither and noise take a fixed seed, so a
// test hears the same samples in every run.
constexpr const char* kRawOut = " -t raw -r 16000 -c 1 -b 16 -e signed-integer -L ";

}  // namespace

std::vector<std::int16_t> speak(std::string_view text, int words_per_minute, std::string_view voice) {
    return raw_samples(
        [&](const fs::path& dir) {
            // The text goes through a file, so an apostrophe in it does not meet the shell's
            // quoting. The temporary stream closes at the end of this statement, before espeak-ng
            // reads the file.
            std::ofstream(dir / "text.txt") << text << "\n";
            return "espeak-ng -v '" + std::string(voice) + "' -s " + std::to_string(words_per_minute) + " -f '" +
                   (dir / "text.txt").string() + "' -w '" + (dir / "say.wav").string() + "' && sox -R '" +
                   (dir / "say.wav").string() + "'" + kRawOut + "'" + (dir / "out.raw").string() + "'";
        },
        text);
}

std::vector<std::int16_t> synthesize(double seconds, std::string_view synth) {
    return raw_samples(
        [&](const fs::path& dir) {
            // `synth` stays unquoted so that the shell splits it into separate arguments, as
            // "pinknoise vol 0.05" needs.
            return std::string("sox -R -n") + kRawOut + "'" +
                   (dir / "out.raw").string() + "' synth " + std::to_string(seconds) + " " + std::string(synth);
        },
        synth);
}

std::size_t voice_end(std::span<const std::int16_t> audio) {
    std::size_t end = 0;
    // Steps through whole blocks of 160 samples, 10 ms at 16 kHz; a shorter rest at the end is not
    // looked at.
    for (std::size_t at = 0; at + 160 <= audio.size(); at += 160) {
        double energy = 0;
        for (std::size_t i = at; i < at + 160; ++i) energy += double(audio[i]) * audio[i];
        // Compares the mean square with 300 squared, which saves the root. A later loud block
        // overwrites an earlier one, so pauses inside speech do not matter: with blocks 0 and 2
        // loud the result is 480.
        if (energy / 160 > 300.0 * 300.0) end = at + 160;
    }
    return end;
}

}  // namespace vokra::testing
