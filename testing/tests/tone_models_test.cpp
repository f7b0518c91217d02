/*
 * Checks the tone models from the outside: the length and WAV bytes of synthesised audio, and the
 * files that each kind of model directory holds or lacks. The expected numbers follow from the
 * default recipe, so a change to its phones, lexicon or entity breaks them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "vokra/testing/scratch_dir.hpp"
#include "vokra/testing/tone_models.hpp"

namespace {

namespace fs = std::filesystem;
using namespace vokra::testing;

template <class T>
T at(const std::string& bytes, std::size_t offset) {
    T v;
    // Copying avoids a misaligned read. There is no range check, so the size has to be verified
    // before the first call.
    std::memcpy(&v, bytes.data() + offset, sizeof v);
    return v;
}

TEST(ToneAudio, WordsLastTheirPhonesAndWavFilesHoldTheSamples) {
    const auto recipe = tone_model_recipe(ToneModelKind::Static);
    ToneAudio audio(recipe);
    audio.silence(0.25).say("lights on").phones("a");
    // 0.25 s of silence, three phones for "lights", two for "on" and one for "a", at 0.1 s each:
    // 0.85 s, or 13600 samples.
    EXPECT_EQ(audio.samples().size(), 16000u * 85 / 100);
    EXPECT_EQ(audio.samples()[100], 0.0f);
    EXPECT_THROW(audio.say("unheard"), std::invalid_argument);
    EXPECT_THROW(audio.phones("zz"), std::invalid_argument);

    const vokra::testing::ScratchDir scratch;
    const fs::path path = scratch / "tone.wav";
    const auto pcm = audio.pcm16();
    write_wav(path, pcm, 16000);
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // An ASSERT, because the reads below rely on the full 44-byte header and all samples being
    // there.
    ASSERT_EQ(bytes.size(), 44 + pcm.size() * 2);
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    EXPECT_EQ(at<std::uint32_t>(bytes, 4), bytes.size() - 8);
    EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(at<std::uint16_t>(bytes, 20), 1);  // PCM
    EXPECT_EQ(at<std::uint16_t>(bytes, 22), 1);  // mono
    EXPECT_EQ(at<std::uint32_t>(bytes, 24), 16000u);
    EXPECT_EQ(at<std::uint16_t>(bytes, 34), 16);
    EXPECT_EQ(bytes.substr(36, 4), "data");
    // The silence fills samples 0 to 3999 and sample 4000 is the sine's zero start, so 4001 is the
    // first one that can differ from zero.
    EXPECT_EQ(at<std::int16_t>(bytes, 44 + 2 * 4001), pcm[4001]);
}

TEST(ToneModels, DirectoriesHoldTheFilesOfTheirKind) {
    const vokra::testing::ScratchDir root;
    struct Case {
        ToneModelKind kind;
        std::vector<const char*> present;
        std::vector<const char*> absent;
    };
    const Case cases[] = {
        {ToneModelKind::Static, {"a.vokra", "w.vokra", "b.vokra"}, {"l.vokra", "config.json"}},
        {ToneModelKind::DynamicV1,
         {"a.vokra", "w.vokra", "l.vokra", "r.vokra", "u.vokra", "room.fst", "config.json", "inj.vokra"},
         {"b.vokra", "inj_v2"}},
        {ToneModelKind::DynamicV2, {"l.vokra", "u.vokra", "inj_v2/config_inj_v2.json", "inj_v2/room_vanilla.fst"},
         {"b.vokra"}},
    };
    for (const Case& c : cases) {
        // Each kind gets its own directory: files left by another kind would break the checks for
        // absent ones.
        const fs::path dir = root / std::to_string(static_cast<int>(c.kind));
        write_tone_model(dir, tone_model_recipe(c.kind));
        for (const char* f : c.present) EXPECT_TRUE(fs::exists(dir / f)) << f;
        for (const char* f : c.absent) EXPECT_FALSE(fs::exists(dir / f)) << f;
    }
    const auto words = tone_model_words(tone_model_recipe(ToneModelKind::DynamicV2));
    EXPECT_EQ(words.front(), "<eps>");
    EXPECT_NE(std::find(words.begin(), words.end(), "#start_room"), words.end());
    const std::string config = default_config_json(tone_model_recipe(ToneModelKind::DynamicV2));
    EXPECT_NE(config.find("\"inferenceEngine\":{\"version\":2}"), std::string::npos);
    EXPECT_NE(config.find("\"entityNameToFilename\":{\"room\":\"room.fst\"}"), std::string::npos);
}

}  // namespace
