#include <gtest/gtest.h>

#include "vokra/common/log.hpp"

namespace vlog = vokra::common::log;

TEST(LogFilter, LongestMatchingNameWins) {
    auto f = vlog::Filter::parse("warn,vokra=info,vokra_asr_lib::asr=trace");
    EXPECT_EQ(f.level_for("tavrin_mqtt"), vlog::Level::Warn);
    EXPECT_EQ(f.level_for("vokra_common_cli::cli"), vlog::Level::Info);
    EXPECT_EQ(f.level_for("vokra_asr_lib::asr::site"), vlog::Level::Trace);
    EXPECT_EQ(f.level_for(""), vlog::Level::Warn);
    EXPECT_EQ(f.max_level(), vlog::Level::Trace);
    EXPECT_EQ(vlog::Filter::parse("error").level_for("vokra"), vlog::Level::Error);
}

TEST(LogFilter, CaptureSeesOnlyAdmittedRecords) {
    vlog::Capture capture("warn,vokra=debug");
    vlog::debug("vokra_asr_lib::asr", "decoding {}", 3);
    vlog::trace("vokra_asr_lib::asr", "hidden");
    vlog::info("tavrin_mqtt", "hidden too");
    vlog::warn("tavrin_mqtt", "shown");
    auto lines = capture.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "DEBUG:vokra_asr_lib::asr: decoding 3");
    EXPECT_EQ(lines[1], "WARN:tavrin_mqtt: shown");
}
