/*
 * Checks the library version check and the forwarding of library log records. The version check is
 * exercised in separate probe programs, one per version text: run_probes sets or clears the
 * environment variable, runs each program and parses its output into a map keyed by version text.
 * The tests then look up outcomes and log lines by version. The log bridge is called directly in
 * this process, and its lines are compared as a whole list.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "vokra/common/log.hpp"
#include "bridge_support.hpp"
#include "vokra/decoder_bridge/version.hpp"

namespace {

namespace fs = std::filesystem;

struct ProbeRun {
    std::string outcome;  // "ok" or "error Kind: chain"
    // The lines the probe printed with a leading "log ", without that prefix, in order, each
    // ending in a newline.
    std::string logs;
};

// Runs every probe (one per library version text) with the variable as given.
std::map<std::string, ProbeRun> run_probes(std::optional<std::string> ignore_variable) {
    // The probes inherit this process's environment, so the variable must be settled before the
    // first popen. With nullopt it is removed, so a value from the calling shell has no effect.
    if (ignore_variable)
        ::setenv(vokra::decoder_bridge::kIgnoreVersionCheckVariable, ignore_variable->c_str(), 1);
    else
        ::unsetenv(vokra::decoder_bridge::kIgnoreVersionCheckVariable);
    std::map<std::string, ProbeRun> out;
    for (const auto& entry : fs::directory_iterator(VERSION_PROBE_DIR)) {
        // Appended, not "literal" + temporary, which g++ 12 at -O3 warns about falsely.
        std::string command = "'";
        command += entry.path().string();
        // The quotes keep a path with spaces together in the shell, and the redirection brings
        // standard error into the same pipe.
        command += "' 2>&1";
        FILE* pipe = ::popen(command.c_str(), "r");
        // A probe that cannot be started is left out of the map; the size check or at() in the
        // tests then notices it.
        if (pipe == nullptr) continue;
        std::string text;
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) text += buffer;
        ::pclose(pipe);
        // The output starts with the version text in brackets. For "[0.24.3]\nok\n", open is 0 and
        // close is 7, so the lines to sort begin at 9 and the key is the 6 characters from 1.
        const auto open = text.find('['), close = text.find("]\n");
        ProbeRun run;
        std::size_t line = close + 2;
        while (line < text.size()) {
            const auto end = text.find('\n', line);
            const std::string l = text.substr(line, end - line);
            if (l.starts_with("log ")) run.logs += l.substr(4) + "\n";
            else run.outcome = l;
            line = end + 1;
        }
        // The key is taken unchanged, so a version text with a trailing space stays distinct from
        // the one without.
        out[text.substr(open + 1, close - open - 1)] = run;
    }
    ::unsetenv(vokra::decoder_bridge::kIgnoreVersionCheckVariable);
    return out;
}

constexpr const char* kChain = "An unrecoverable error occurred -> caused by: Linked version mismatch -> caused by: ";

// The full expected outcome, from the error kind down to the innermost cause, for a well-formed
// version outside the accepted range.
std::string mismatch(const char* version) {
    return std::string("error Mismatch: ") + kChain + "libvokra_kaldi version is " + version +
           " but decoder-bridge requires ^0.24.3";
}

// With a leading 0, the caret lets only the patch number grow: 0.24.9 passes, 0.25.0 does not.
// Build metadata is ignored, while the pre-release 0.24.4-rc1 is refused.
TEST(LibraryVersionCheck, AcceptsTheCaretRangeOfTheRequiredVersion) {
    struct Case {
        const char* version;
        std::string outcome;
        bool debug_line;
    };
    // Ends where the parser's own message begins, which is why outcomes are compared by prefix.
    const std::string semver = std::string("error SemVer: ") + kChain + "Version isn't semver compatible -> caused by: ";
    const Case cases[] = {
        {"0.24.3", "ok", false},
        {"libvokra_kaldi 0.24.3", "ok", true},
        {"0.24.9", "ok", true},
        {"0.24.3+build5", "ok", true},
        {"0.24.2", mismatch("0.24.2"), true},
        {"0.25.0", mismatch("0.25.0"), true},
        {"1.0.0", mismatch("1.0.0"), true},
        {"0.24.4-rc1", mismatch("0.24.4-rc1"), true},
        {"0.24", semver, false},
        {"0.24.3 ", semver, false},
        {"v0.24.3", semver, false},
    };
    const auto runs = run_probes(std::nullopt);
    // Together with at() below, this ties the probes and the table one to one: a new probe needs a
    // case here, and a new case needs a probe.
    ASSERT_EQ(runs.size(), std::size(cases));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        const ProbeRun& run = runs.at(c.version);
        EXPECT_TRUE(run.outcome.starts_with(c.outcome)) << run.outcome;
        if (c.outcome.starts_with("error SemVer")) {
            EXPECT_GT(run.outcome.size(), c.outcome.size());
        }
        // Drops a leading name: in "libvokra_kaldi 0.24.3" the space is at 14, so the piece starts
        // at 15. Without a space, npos + 1 wraps to 0 and the whole text is kept.
        const std::string piece = std::string(c.version).substr(std::string(c.version).rfind(' ') + 1);
        EXPECT_EQ(run.logs.find("DEBUG:vokra_kaldi::version: checking version libvokra_kaldi " + piece + ", me 0.24.3") !=
                      std::string::npos,
                  c.debug_line)
            << run.logs;
    }
}

TEST(LibraryVersionCheck, VariableTurnsAMismatchIntoAWarning) {
    for (const char* value : {"", "1"}) {
        SCOPED_TRACE(value);
        const auto runs = run_probes(std::string(value));
        EXPECT_EQ(runs.at("0.25.0").outcome, "ok");
        EXPECT_NE(runs.at("0.25.0").logs.find(
                      "WARN:vokra_kaldi::version: libvokra_kaldi version is 0.25.0 but decoder-bridge requires ^0.24.3"),
                  std::string::npos)
            << runs.at("0.25.0").logs;
        // The variable excuses a mismatch only; a version that cannot be parsed remains an error.
        EXPECT_TRUE(runs.at("0.24").outcome.starts_with("error SemVer"));
        EXPECT_EQ(runs.at("0.24.3").outcome, "ok");
    }
    // A value that is not UTF-8 does not count.
    const auto runs = run_probes(std::string("\xff"));
    EXPECT_EQ(runs.at("0.25.0").outcome, mismatch("0.25.0"));
}

TEST(LibraryLogBridge, SeverityChoosesTheLevel) {
    bridge_test::Capture capture;
    for (int severity : {-4, -3, -2, -1, 0, 2}) {
        vokra_kaldi_log_record record{};
        record.severity = severity;
        vokra::decoder_bridge::forward_library_log(&record, ("severity " + std::to_string(severity)).c_str());
    }
    vokra::decoder_bridge::forward_library_log(nullptr, "no record");
    // A null text produces no line, which the comparison of the whole list below confirms.
    vokra::decoder_bridge::forward_library_log(nullptr, nullptr);
    // The byte e2 opens a three-byte sequence, but a space follows the second byte. The broken
    // part is thus 2 bytes long and starts at index 4, after "bad ".
    vokra::decoder_bridge::forward_library_log(nullptr, "bad \xe2\x82 end");
    EXPECT_EQ(capture.lines(), (std::vector<std::string>{
                                   "DEBUG:vokra_kaldi::logs: severity -4",
                                   "ERROR:vokra_kaldi::logs: severity -3",
                                   "ERROR:vokra_kaldi::logs: severity -2",
                                   "WARN:vokra_kaldi::logs: severity -1",
                                   "DEBUG:vokra_kaldi::logs: severity 0",
                                   "DEBUG:vokra_kaldi::logs: severity 2",
                                   "DEBUG:vokra_kaldi::logs: no record",
                                   "WARN:vokra_kaldi::logs: can't convert vokra-kaldi logs into utf8 string. "
                                   "invalid utf-8 sequence of 2 bytes from index 4",
                               }));
}

}  // namespace
