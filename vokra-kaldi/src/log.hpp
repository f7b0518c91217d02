// Library diagnostics: every message goes to the handler the host installed.
#pragma once

#include <string>

namespace vokra_kaldi {

enum Severity : int { kAssert = -3, kError = -2, kWarning = -1, kInfo = 0, kVerbose = 1 };

void emit(int severity, const char* function, int line, const std::string& message);

}  // namespace vokra_kaldi

#define VK_LOG(severity, message) ::vokra_kaldi::emit((severity), __func__, __LINE__, (message))
