/*
 * Tests the decoder overrides in two halves: applying them to a model configuration, and reading
 * them from the program's settings. The first half compares the changed configuration with a copy
 * taken beforehand and looks at the log; the second feeds small JSON configurations to the reader
 * and checks the values or the exact error text.
 */
#include <gtest/gtest.h>

#include "session_support.hpp"
#include "vokra/asr/overrides.hpp"
#include "vokra/decoder_bridge/config.hpp"

namespace {

using namespace vokra::asr;
namespace cli = vokra::common::cli;
using session_test::Capture;

// The parse result is dereferenced unchecked, so the text passed in must be valid JSON.
cli::CliContext context_with(std::string_view json) {
    cli::CliContext ctx;
    ctx.program_name = "vokra-asr";
    ctx.configuration = *vokra::common::json::parse(json);
    return ctx;
}

TEST(DecoderOverrides, OnlyPresentValuesChangeTheModelAndEachIsLogged) {
    auto config = vokra::decoder_bridge::default_model_config();
    // A copy from before any override, so that fields without an override can be shown to keep
    // their values.
    const auto before = config;
    Capture log;
    DecoderOverrides only_max;
    only_max.max_active = 3000;
    apply_decoder_overrides(config, only_max);
    EXPECT_EQ(config.decoder_config.max_active, 3000u);
    EXPECT_EQ(config.decoder_config.beam_size, before.decoder_config.beam_size);
    EXPECT_EQ(config.endpointing_rules.container, before.endpointing_rules.container);
    // The text is matched exactly, including the space before the colon, which the other override
    // messages below do not have.
    EXPECT_TRUE(log.contains("Overriding max_active : 3000"));
    EXPECT_FALSE(log.contains("Overriding beam_size"));

    DecoderOverrides all;
    all.beam_size = 13;
    all.acoustic_scale = 0.75f;
    // Five rules separated by ":", each with four values separated by ",".
    all.endpointing = *vokra::decoder_bridge::parse_endpointing_rules("false,1,2,3:true,1,2,3:true,1,2,3:true,1,2,3:true,1,2,3");
    apply_decoder_overrides(config, all);
    EXPECT_EQ(config.decoder_config.beam_size, 13.0f);
    EXPECT_EQ(config.endpointing_rules.container, all.endpointing->container);
    // A whole number is logged without a decimal part, although the field is a float.
    EXPECT_TRUE(log.contains("Overriding beam_size: 13"));
    EXPECT_TRUE(log.contains("Overriding acoustic_scale: 0.75"));
    // Small values are written out in full, without an exponent.
    EXPECT_EQ(plain_f32(1e-7f), "0.0000001");
}

TEST(DecoderOverrides, ReadFromTheConfigurationWithParseFailures) {
    auto none = read_decoder_overrides(context_with("{}"));
    ASSERT_TRUE(none);
    // With no override configured the read succeeds, but the optional inside is empty; a failure
    // would be an error in the outer result.
    EXPECT_FALSE(*none);

    // The values are strings and come from two sections, the program's own and the common one. A
    // leading plus sign is accepted for whole numbers.
    auto some = read_decoder_overrides(
        context_with(R"({"vokra-asr":{"max_active":"+3000","use_final_probs":"false"},"vokra-common":{"beam_size":"12.5"}})"));
    ASSERT_TRUE(some && *some);
    EXPECT_EQ((*some)->max_active, 3000u);
    EXPECT_EQ((*some)->beam_size, 12.5f);
    EXPECT_EQ((*some)->use_final_probs, false);

    // Each message names the option, repeats the refused text and says what is expected. Booleans
    // are matched strictly, so "True" and "1" are refused, and a negative number does not wrap
    // around to a large unsigned one.
    const std::vector<std::pair<std::string, std::string>> bad = {
        {R"({"vokra-asr":{"beam_size":"abc"}})", "Invalid value for the option `beam_size` -> caused by: Failed to parse abc: a decimal number (13.0) is expected"},
        {R"({"vokra-asr":{"min_active":"-1"}})", "Invalid value for the option `min_active` -> caused by: Failed to parse -1: a whole number from 0 to 4294967295 is expected"},
        {R"({"vokra-asr":{"use_final_probs":"True"}})", "Invalid value for the option `use_final_probs` -> caused by: Failed to parse True: true or false is expected"},
        {R"({"vokra-asr":{"use_final_probs":"1"}})", "Invalid value for the option `use_final_probs` -> caused by: Failed to parse 1: true or false is expected"},
        {R"({"vokra-asr":{"endpointing":"1,2"}})", "Invalid value for the option `endpointing` -> caused by: Failed to parse 1,2: five rules separated by \":\", each of four values separated by \",\" (false,4.0,inf,0.0:true,0.5,2.0,0.0:true,1.0,8.0,0.0:true,2.0,inf,0.0:false,0.0,inf,10.0) is expected"},
    };
    for (const auto& [json, message] : bad) {
        auto r = read_decoder_overrides(context_with(json));
        ASSERT_FALSE(r) << json;
        EXPECT_EQ(r.error().display(), message);
    }
}

}  // namespace
