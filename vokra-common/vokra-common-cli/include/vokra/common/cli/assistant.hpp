#pragma once
// The installed assistant directory: "assistant.json" and one directory per
// platform component (plain or custom). Only tests what exists.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>

#include "vokra/common/error.hpp"

namespace vokra::common::cli {

enum class AssistantComponent : std::uint8_t {
    Asr = 0,
    AssistantFile = 1,
    Dialogue = 2,
    Hotword = 3,
    NluEngine = 4,
    Snippets = 5,
};

class AssistantError : public vokra::common::Error {
public:
    enum class Kind { NotDirectory, AssistantNotFound, Io, Invalid };

    static AssistantError not_directory(const std::filesystem::path& p);
    static AssistantError assistant_not_found(const std::filesystem::path& p);
    static AssistantError io(const std::filesystem::path& p, const std::error_code& cause);
    static AssistantError invalid();

    Kind kind() const { return kind_; }
    const std::filesystem::path& path() const { return path_; }

private:
    AssistantError(Kind k, std::string text, std::filesystem::path p)
        : vokra::common::Error(std::move(text)), kind_(k), path_(std::move(p)) {}
    Kind kind_;
    std::filesystem::path path_;
};

// The first candidate of the kind that exists (following links), whatever
// its type.
std::optional<std::filesystem::path> find_assistant_component(AssistantComponent kind,
                                                              const std::filesystem::path& dir);

// The status a program ends with when it cannot start without an assistant
// (none at its path, or none holding what the program works on): starting it
// again changes nothing until one is put in place, so a supervisor should
// not (the systemd unit's RestartPreventExitStatus=).
inline constexpr int kExitNoAssistant = 3;

// "cannot start without an assistant", caused by `reason`: the error that
// ends a program for want of one, recognised by exit_status.
vokra::common::Error no_assistant(vokra::common::Error reason);

// The status a program ends with for this error: kExitNoAssistant when it
// comes from no_assistant, else 1.
int exit_status(const vokra::common::Error& error);

struct Assistant {
    std::optional<std::filesystem::path> asr;
    std::optional<std::filesystem::path> dialog;
    std::optional<std::filesystem::path> hotword;
    std::optional<std::filesystem::path> nlu_engine;
    std::optional<std::filesystem::path> snippets;
    std::filesystem::path assistant = "assistant.json";
    std::filesystem::path root_path;

    static Result<Assistant, AssistantError> load(const std::filesystem::path& dir);

    // Assistant { asr: Some("..."), dialog: None, ..., root_path: "..." }:
    // the seven fields in order, paths quoted.
    std::string debug_string() const;
};

}  // namespace vokra::common::cli
