/*
 * Tests the mode that decodes WAV files, by running it on small generated recordings and reading
 * the text it writes to a stream. One test checks the form and order of the result lines, the
 * other the loop counts, refused files and very short audio. A fixture writes a fresh tone model
 * and two recordings for each test.
 */
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "session_support.hpp"
#include "vokra/asr/file_mode.hpp"

namespace {

using namespace vokra::asr;
using session_test::ScratchDir;
using vokra::testing::ToneAudio;
using vokra::testing::ToneModelKind;
using vokra::testing::tone_model_recipe;

// The scratch directory is declared first because members are initialized in order and the paths
// below are built from it.
struct Fixture {
    ScratchDir dir;
    std::filesystem::path model = dir / "model";
    std::filesystem::path on = dir / "on.wav";
    std::filesystem::path off = dir / "off.wav";
    Fixture() {
        const auto spec = tone_model_recipe(ToneModelKind::Static);
        vokra::testing::write_tone_model(model, spec);
        // The endpoint comes long before the end of the first file.
        vokra::testing::write_wav(on, ToneAudio(spec).say("lights on").silence(3).pcm16(), 16000);
        // 0.2 s of silence and 0.5 s of speech make the 700 ms expected below; the other file has
        // 0.5 s of speech and 3 s of silence, so 3500 ms.
        vokra::testing::write_wav(off, ToneAudio(spec).silence(0.2).say("lights off").pcm16(), 16000);
    }
};

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

TEST(FileMode, OneLinePerFileAndLoopWithTextTimeAndRatio) {
    Fixture f;
    std::ostringstream out;
    // The loop count is passed as text, which the mode parses itself; the failure cases of the
    // next test depend on that.
    FileCommand command{true, false, "2", {f.on.string(), f.off.string()}};
    auto r = run_file_mode(f.model, std::nullopt, command, out);
    ASSERT_TRUE(r) << r.error().display();
    const auto lines = lines_of(out.str());
    // Two loops over two files give four lines.
    ASSERT_EQ(lines.size(), 4u) << out.str();
    // All files are decoded in one loop before the next loop begins, and loops are counted from 0.
    const std::vector<std::pair<int, std::string>> expected = {
        {0, "on"}, {0, "off"}, {1, "on"}, {1, "off"}};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i]);
        const std::string file = (f.dir / (expected[i].second + ".wav")).string();
        const std::string prefix = "loop:" + std::to_string(expected[i].first) + " file:\"" + file +
                                   "\" Ok([Recognition { decoded_string: \"lights " + expected[i].second +
                                   "\", likelihood: ";
        // Searching backwards from position 0 can match only at the start of the line, so this is
        // a prefix test. The likelihood that follows is left open.
        EXPECT_EQ(lines[i].rfind(prefix, 0), 0u);
        EXPECT_NE(lines[i].find("tokens: Some([Token { value: \"lights\""), std::string::npos);
        // The audio length is the whole file's, even when the endpoint came first.
        const std::string audio_ms = expected[i].second == "on" ? "3500" : "700";
        // The time taken differs from run to run, so only its form is checked; the audio length is
        // exact, and the ratio has two decimals and ends the line.
        EXPECT_TRUE(std::regex_search(lines[i], std::regex(" took [0-9]+ms for " + audio_ms + "ms: ratio:[0-9]+\\.[0-9]{2}$")));
    }
}

TEST(FileMode, LoopCountsAndFailures) {
    Fixture f;
    {
        std::ostringstream out;
        // Zero and negative counts are valid: the mode succeeds and writes nothing.
        EXPECT_TRUE(run_file_mode(f.model, std::nullopt, FileCommand{false, false, "0", {f.on.string()}}, out));
        EXPECT_TRUE(run_file_mode(f.model, std::nullopt, FileCommand{false, false, "-3", {f.on.string()}}, out));
        EXPECT_EQ(out.str(), "");
    }
    // The count has to fit a signed 32-bit integer, which ends at 2147483647, so 3000000000 is too
    // large and its negative too small. Empty and non-numeric text have messages of their own.
    const std::vector<std::pair<std::string, std::string>> bad_loops = {
        {"", "cannot parse integer from empty string"},
        {"x1", "invalid digit found in string"},
        {"3000000000", "number too large to fit in target type"},
        {"-3000000000", "number too small to fit in target type"},
    };
    for (const auto& [loops, message] : bad_loops) {
        std::ostringstream out;
        auto r = run_file_mode(f.model, std::nullopt, FileCommand{false, false, loops, {f.on.string()}}, out);
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error().display(), message);
    }
    {
        // The first file's line is printed before the missing second file ends the mode.
        std::ostringstream out;
        auto r = run_file_mode(f.model, std::nullopt,
                               FileCommand{false, false, "1", {f.off.string(), (f.dir / "missing.wav").string()}}, out);
        EXPECT_FALSE(r);
        EXPECT_EQ(lines_of(out.str()).size(), 1u);
    }
    {
        const std::vector<std::int16_t> stereo(3200, 0);
        // The other recordings are written at 16000 Hz; this one is refused, with a message that
        // names the expected form.
        vokra::testing::write_wav(f.dir / "fast.wav", stereo, 44100);
        std::ostringstream out;
        auto r = run_file_mode(f.model, std::nullopt, FileCommand{false, false, "1", {(f.dir / "fast.wav").string()}}, out);
        ASSERT_FALSE(r);
        EXPECT_NE(r.error().display().find("Expected wav in form: "), std::string::npos);
    }
    {
        std::ostringstream out;
        // 10 samples at 16000 Hz last 0.625 ms, which is printed as 0 ms, and the ratio to that
        // length is printed as inf. Such a file still succeeds.
        vokra::testing::write_wav(f.dir / "tiny.wav", std::vector<std::int16_t>(10, 0), 16000);
        ASSERT_TRUE(run_file_mode(f.model, std::nullopt, FileCommand{false, false, "1", {(f.dir / "tiny.wav").string()}}, out));
        EXPECT_NE(out.str().find(" for 0ms: ratio:inf"), std::string::npos) << out.str();
    }
}

}  // namespace
