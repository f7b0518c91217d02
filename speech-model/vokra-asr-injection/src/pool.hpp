#pragma once
// The process-wide worker pool for parallel loops: one worker per processor,
// started on first use. The calling thread works along and returns when
// every index is done.

#include <cstddef>
#include <functional>

namespace vokra::asr_injection {

void parallel_for(std::size_t count, const std::function<void(std::size_t)>& body);

}  // namespace vokra::asr_injection
