#pragma once
// The preparation of one injection of the service: a temporary folder in the
// current assistant's injections folder, copies of the newest speech model
// and language-understanding engine, the per-injection step on the copies,
// and one rename to "inj_" + the injection stamp, which makes the finished
// injection visible to the recognition program at once.

#include <expected>
#include <filesystem>
#include <string>

#include "vokra/common/cli/injections.hpp"
#include "vokra/common/error.hpp"

namespace vokra::injection {

// What is done to the copies of the injection being prepared: the service
// injects its request into them; tests give fakes.
class InjectionStep {
public:
    virtual ~InjectionStep() = default;
    virtual common::Result<void> inject_into(const vokra::common::cli::Injection& injection) const = 0;
};

// Creates a fresh temporary folder "<prefix>.<12 random characters>" in
// `parent` (one level), drawing again when the name exists.
common::Result<std::filesystem::path> create_temporary_folder(const std::filesystem::path& parent,
                                                                                   const std::string& prefix);

// Prepares one injection; returns the finished injection. The injections
// root must exist; the assistant's folder below it is created when missing
// (and removed again when the step fails in it).
common::Result<vokra::common::cli::Injection> prepare_injection(
    const std::filesystem::path& injections_root, const vokra::common::cli::InjectionContext& context,
    const InjectionStep& step);

}  // namespace vokra::injection
