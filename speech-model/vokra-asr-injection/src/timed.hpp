#pragma once
// The log modules of the injection, and its timed steps (log::StepTimer).

#include <string_view>

#include "vokra/common/log.hpp"

namespace vokra::asr_injection {

inline constexpr std::string_view kLog = "vokra_asr_injection";
inline constexpr std::string_view kLogCore = "vokra_asr_injection::core";
inline constexpr std::string_view kLogV1 = "vokra_asr_injection::model_version_1";
inline constexpr std::string_view kLogV2 = "vokra_asr_injection::model_version_2";
inline constexpr std::string_view kLogKaldi = "vokra_kaldi::injections";

using vokra::common::log::StepTimer;
using vokra::common::log::timed;

}  // namespace vokra::asr_injection
