#pragma once
// A path as the injection's messages and logs show it: quoted, its control
// characters escaped.

#include <filesystem>
#include <string>

#include "vokra/common/text.hpp"

namespace vokra::injection {

inline std::string quoted(const std::filesystem::path& p) { return common::debug_quoted(p.string()); }

}  // namespace vokra::injection
