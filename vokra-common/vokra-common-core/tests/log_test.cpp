/*
 * Drives the logger through its free functions and checks what filters admit and what captures
 * record. A capture is given a filter text and holds formatted lines for as long as it lives, and
 * one line can reach several live captures and the installed sink. The sink and the live captures
 * are state shared by the whole program, so a test that installs a sink must uninstall it before
 * it ends. The last test logs from a second thread and waits on the capture instead of sleeping.
 */
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "vokra/common/log.hpp"

namespace vlog = vokra::common::log;

TEST(LogFilter, LongestMatchingNameWins) {
    // A bare level is the default and the other entries match by plain prefix, not by whole path
    // parts: "vokra" covers "vokra_common_cli::cli". The site target matches both named entries,
    // and the longer one gives Trace.
    auto f = vlog::Filter::parse("warn,vokra=info,vokra_asr_lib::asr=trace");
    EXPECT_EQ(f.level_for("tavrin_mqtt"), vlog::Level::Warn);
    EXPECT_EQ(f.level_for("vokra_common_cli::cli"), vlog::Level::Info);
    EXPECT_EQ(f.level_for("vokra_asr_lib::asr::site"), vlog::Level::Trace);
    EXPECT_EQ(f.level_for(""), vlog::Level::Warn);
    // The most verbose level of all the entries, even though only one narrow name reaches it.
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

TEST(LogFilter, CapturesSideBySideKeepTheirOwnFiltersAndTheInstalledSink) {
    std::vector<std::string> installed;
    vlog::install([&](const vlog::Record& r) { installed.emplace_back(r.message); }, vlog::Filter::parse("warn"));
    {
        vlog::Capture outer("error");
        {
            vlog::Capture inner("trace");
            // Only the inner filter admits debug; the outer capture and the sink, which takes warn
            // and up, must not see this line.
            vlog::debug("vokra", "debug while both live");
            vlog::error("vokra", "error while both live");
            EXPECT_EQ(inner.lines(), (std::vector<std::string>{"DEBUG:vokra: debug while both live",
                                                               "ERROR:vokra: error while both live"}));
        }
        // The inner capture's trace filter ended with it.
        EXPECT_FALSE(vlog::enabled(vlog::Level::Debug, "vokra"));
        vlog::error("vokra", "error after the inner one");
        EXPECT_EQ(outer.lines(), (std::vector<std::string>{"ERROR:vokra: error while both live",
                                                           "ERROR:vokra: error after the inner one"}));
    }
    vlog::warn("vokra", "warning with no capture");
    EXPECT_EQ(installed, (std::vector<std::string>{"error while both live", "error after the inner one",
                                                   "warning with no capture"}));
    // The sink writes to a local vector by reference, so it has to go before that vector does.
    vlog::uninstall();
    EXPECT_FALSE(vlog::enabled(vlog::Level::Error, "vokra"));
}

TEST(LogFilter, CapturesMayEndInAnyOrder) {
    // Held by pointer so that the older capture can end first, the reverse of scope order.
    auto first = std::make_unique<vlog::Capture>("info");
    vlog::Capture second("warn");
    first.reset();
    EXPECT_FALSE(vlog::enabled(vlog::Level::Info, "vokra"));
    vlog::warn("vokra", "still seen");
    EXPECT_TRUE(second.contains("still seen"));
}

TEST(LogFilter, AWaitEndsWhenAnotherThreadLogsTheLine) {
    vlog::Capture capture("info");
    std::thread writer([] {
        for (int i = 0; i < 50; ++i) vlog::info("vokra", "line {}", i);
    });
    // One thread writes in order, so once the last line is there the other 49 are too.
    EXPECT_TRUE(capture.wait_for("line 49"));
    EXPECT_TRUE(capture.wait_until([](const std::vector<std::string>& lines) { return lines.size() == 50; }));
    // The checks above must not return early: destroying a thread that was never joined ends the
    // program.
    writer.join();
    EXPECT_FALSE(capture.wait_for("never logged", std::chrono::milliseconds(50)));
}
