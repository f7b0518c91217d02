// The service over a decoder that breaks: the decoding library's test build
// fails on purpose where its model asks for it.
#include <gtest/gtest.h>

#include "service_support.hpp"

namespace {

using namespace service_test;
using namespace vokra::asr_tavrin;
using service_test::AsrService;  // the fixture, not the service
using vokra::testing::ToneModelKind;
using vokra::testing::tone_model_recipe;

// A decoder that breaks while it hears, or as it finishes, would have been
// taken for one still listening (the session then ended on its audio's end
// as a cut command) or for one that heard the command (its text published).
// Either way the requester is told that the decoder failed, and the handler
// serves the next session.
class DecoderFailure : public AsrService, public ::testing::WithParamInterface<const char*> {};

TEST_P(DecoderFailure, EndsTheSessionWithTheDecodersError) {
    auto recipe = tone_model_recipe(ToneModelKind::Static);
    recipe.faults = {GetParam()};
    vokra::testing::write_tone_model(*assistant.asr, recipe);
    AudioIntakeSettings audio;
    audio.sites["+"] = MqttAudio{};
    start_service(audio);
    TextListener listener(broker.address());
    for (const char* session : {"first", "second"}) {
        FakeAudioServer kitchen(broker.address(), "kitchen");
        const std::int64_t start = now_ms();
        listener.start("kitchen", session, start);
        kitchen.play(frames_of(utterance("lights on"), start), 4ms);
        auto error = listener.next_error();
        ASSERT_TRUE(error) << "no error for session " << session;
        EXPECT_EQ(error->session_id, session);
        EXPECT_EQ(error->context, "kitchen");
        EXPECT_NE(error->error.find("the decoder failed -> caused by: "), std::string::npos) << error->error;
        EXPECT_NE(error->error.find("libvokra_kaldi could not"), std::string::npos) << error->error;
    }
    end_service(listener);
    EXPECT_FALSE(listener.next_final(0ms));
    EXPECT_TRUE(fatal_errors().empty());
}

INSTANTIATE_TEST_SUITE_P(WhileHearingOrFinishing, DecoderFailure, ::testing::Values("decode_throws", "finalize_throws"));

}  // namespace
