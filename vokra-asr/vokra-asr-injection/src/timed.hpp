#pragma once
// Timed steps: the step's work, then "<name> done in <seconds>s." at info.

#include <chrono>
#include <string_view>
#include <utility>

#include "vokra/common/log.hpp"

namespace vokra::asr_injection {

inline constexpr std::string_view kLog = "vokra_asr_injection";
inline constexpr std::string_view kLogCore = "vokra_asr_injection::core";
inline constexpr std::string_view kLogV1 = "vokra_asr_injection::model_version_1";
inline constexpr std::string_view kLogV2 = "vokra_asr_injection::model_version_2";
inline constexpr std::string_view kLogKaldi = "vokra_kaldi::injections";

class StepTimer {
public:
    StepTimer(std::string_view module, std::string name) : module_(module), name_(std::move(name)) {}
    void done() const {
        const float seconds = std::chrono::duration<float>(std::chrono::steady_clock::now() - start_).count();
        vokra::common::log::info(module_, "{} done in {:.3f}s.", name_, seconds);
    }

private:
    std::string_view module_;
    std::string name_;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

template <class F>
auto timed(std::string_view module, std::string name, F&& work) {
    StepTimer timer(module, std::move(name));
    auto result = std::forward<F>(work)();
    timer.done();
    return result;
}

}  // namespace vokra::asr_injection
