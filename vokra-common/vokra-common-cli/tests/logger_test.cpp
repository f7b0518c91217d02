/*
 * Checks the command-line logger from the text of one line up to what reaches standard error. The
 * first two tests call the formatter directly, while the last two parse real arguments and pass
 * the matches to init_logger. Those two share process-wide state, the filter variable and the
 * installed logger, so they clear the variable before the cases that rely on verbosity and undo
 * both at the end.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

#include "vokra/common/cli/logger.hpp"
#include "vokra/common/cli/options.hpp"
#include "vokra/testing/scratch_dir.hpp"

using namespace vokra::common::cli;
namespace vlog = vokra::common::log;

TEST(Logger, PlainLinesPadModulesToTheWidestSoFar) {
    LineFormatter f(false);
    auto line = [&](vlog::Level l, std::string_view module, std::string_view msg) {
        return f.format(vlog::Record{l, module, msg}, "");
    };
    // The width starts at nothing, so the first module gets no padding.
    EXPECT_EQ(line(vlog::Level::Info, "ten_bytes_", "a"), "INFO:ten_bytes_: a\n");
    EXPECT_EQ(line(vlog::Level::Warn, "twenty_bytes_module_", "b"), "WARN:twenty_bytes_module_: b\n");
    // The 20-byte module before it set the width, so this 10-byte name gets 10 spaces; the empty
    // name below gets all 20.
    EXPECT_EQ(line(vlog::Level::Error, "ten_bytes_", "c"), "ERROR:ten_bytes_          : c\n");
    EXPECT_EQ(line(vlog::Level::Debug, "", "d"), "DEBUG:                    : d\n");
}

TEST(Logger, ColouredLinesCarryTimeColourAndBold) {
    LineFormatter f(true);
    std::string l = f.format(vlog::Record{vlog::Level::Info, "vokra_injection::service", "started"},
                             "[14:03:07.123456]");
    // Here the level is padded to five characters, unlike in plain lines, and the padding sits
    // inside the colour codes.
    EXPECT_EQ(l, "[14:03:07.123456] \x1b[32mINFO \x1b[0m:\x1b[1mvokra_injection::service\x1b[0m: started\n");
    EXPECT_TRUE(std::regex_match(local_time_of_day(), std::regex(R"(\[\d\d:\d\d:\d\d\.\d{6}\])")));
}

TEST(Logger, FilterFollowsVerbosityUnlessTheUserSetOne) {
    EXPECT_EQ(filter_for_verbosity(0), "warn,vokra=info");
    EXPECT_EQ(filter_for_verbosity(1), "warn,vokra=debug");
    // Counts past 2 give the same filter as -vv.
    EXPECT_EQ(filter_for_verbosity(5), "debug,vokra=trace");

    auto matches = [](std::vector<std::string> args) {
        CLI::App app("t");
        CommandLine cl(app);
        add_shared_options(cl);
        cl.parse(std::move(args));
        return cl.matches();
    };
    unsetenv(vlog::kFilterVariable);
    init_logger(matches({"-vv"}));
    EXPECT_STREQ(std::getenv(vlog::kFilterVariable), "debug,vokra=trace");
    EXPECT_TRUE(vlog::enabled(vlog::Level::Debug, "tavrin_mqtt"));
    // The vokra directive matches by prefix, so it covers vokra_asr_lib too, while tavrin_mqtt
    // falls under the general level.
    EXPECT_TRUE(vlog::enabled(vlog::Level::Trace, "vokra_asr_lib::asr"));

    // Overwrites the value the previous init_logger call exported; a value already set wins over
    // -vv.
    setenv(vlog::kFilterVariable, "error", 1);
    init_logger(matches({"-vv"}));
    EXPECT_STREQ(std::getenv(vlog::kFilterVariable), "error");
    EXPECT_FALSE(vlog::enabled(vlog::Level::Warn, "vokra_asr_lib::asr"));

    unsetenv(vlog::kFilterVariable);
    init_logger(matches({}));
    EXPECT_TRUE(vlog::enabled(vlog::Level::Info, "vokra_common_cli::cli"));
    EXPECT_FALSE(vlog::enabled(vlog::Level::Debug, "vokra_common_cli::cli"));
    EXPECT_FALSE(vlog::enabled(vlog::Level::Info, "tavrin_mqtt"));
    vlog::uninstall();
    unsetenv(vlog::kFilterVariable);
}

TEST(Logger, ColourForcedIntoAFileAndPlainOtherwise) {
    const vokra::testing::ScratchDir scratch;
    auto run = [&scratch](std::vector<std::string> args) {
        const std::string path = (scratch / "stderr.log").string();
        // Both runs use the same path, so truncation keeps the first run's output out of the
        // second.
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int saved = dup(STDERR_FILENO);
        dup2(fd, STDERR_FILENO);
        CLI::App app("t");
        CommandLine cl(app);
        add_shared_options(cl);
        cl.parse(std::move(args));
        unsetenv(vlog::kFilterVariable);
        init_logger(cl.matches());
        vlog::info("vokra_test", "hello");
        // Standard error is restored before the caller's expectations run, so their failure
        // messages don't land in the scratch file.
        dup2(saved, STDERR_FILENO);
        close(saved);
        close(fd);
        vlog::uninstall();
        unsetenv(vlog::kFilterVariable);
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    };
    std::string coloured = run({"--color"});
    EXPECT_TRUE(std::regex_search(coloured, std::regex(R"(^\[\d\d:\d\d:\d\d\.\d{6}\] \x1b\[32mINFO )")))
        << coloured;
    EXPECT_EQ(run({}), "INFO:vokra_test: hello\n");
}
