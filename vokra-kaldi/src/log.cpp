/*
 * Passes each message to the handler set at run time or, with none set, prints warnings and errors
 * to standard error.
 */
#include "log.hpp"

#include <atomic>
#include <cstdio>

#include "vokra_kaldi.h"

namespace vokra_kaldi {

namespace {
std::atomic<vokra_kaldi_log_handler> g_handler{nullptr};
}

void set_handler(vokra_kaldi_log_handler handler) { g_handler.store(handler); }

void emit(int severity, const char* function, int line, const std::string& message) {
    vokra_kaldi_log_record record{};
    record.line = line;
    record.severity = severity;
    record.function = function;
    record.file = "vokra_kaldi";
    // Loaded once: another thread clearing the handler between the test and the call cannot make
    // this call a null pointer.
    vokra_kaldi_log_handler handler = g_handler.load();
    if (handler != nullptr) {
        handler(&record, message.c_str());
        return;
    }
    // Without a host handler only trouble is worth the standard error stream.
    if (severity < 0) std::fprintf(stderr, "vokra_kaldi (%s): %s\n", function, message.c_str());
}

}  // namespace vokra_kaldi
