/*
 * Finds the parts of an assistant directory on disk and builds the errors for a directory that
 * cannot be used. Loading checks the directory itself, then probes for each component under its
 * accepted names; assistant.json alone has to exist, and no file is opened or parsed on the way.
 * When a program cannot start for want of an assistant, the reason is wrapped in a marker link of
 * the error's cause chain, and the exit status is later worked out by looking for that link.
 */
#include "vokra/common/cli/assistant.hpp"

#include <array>
#include <span>
#include <string_view>

#include "vokra/common/text.hpp"

namespace vokra::common::cli {

namespace fs = std::filesystem;

AssistantError AssistantError::not_directory(const fs::path& p) {
    return AssistantError(Kind::NotDirectory, "assistant at path " + p.string() + " isn't a directory", p);
}

AssistantError AssistantError::assistant_not_found(const fs::path& p) {
    return AssistantError(Kind::AssistantNotFound, "assistant.json file not found in assistant at path " + p.string(),
                          p);
}

// A missing directory ends here too, because fs::status sets the error code for it; not_directory
// is left for a path that exists as something else.
AssistantError AssistantError::io(const fs::path& p, const std::error_code& cause) {
    AssistantError e(Kind::Io, "couldn't read assistant file at path " + p.string(), p);
    e.set_cause(vokra::common::Error(cause.message()));
    return e;
}

AssistantError AssistantError::invalid() { return AssistantError(Kind::Invalid, "assistant is invalid", {}); }

namespace {
// The link of the chain that marks a missing assistant: it keeps the
// reason's text and causes, and its type survives in the chain (a cause keeps
// its dynamic type, where a returned error is copied as the base).
class NoAssistantError : public vokra::common::Error {
public:
    explicit NoAssistantError(vokra::common::Error reason) : vokra::common::Error(std::move(reason)) {}
};
}  // namespace

vokra::common::Error no_assistant(vokra::common::Error reason) {
    // The chain reads from the outside in: this text, then the marker carrying the reason's own
    // text, then the reason's causes.
    return vokra::common::Error("cannot start without an assistant", NoAssistantError(std::move(reason)));
}

int exit_status(const vokra::common::Error& error) {
    // The marker is looked for at every depth, so an error that wraps the result of no_assistant
    // in further context still gives the same status.
    for (const vokra::common::Error* link = &error; link != nullptr; link = link->cause())
        if (dynamic_cast<const NoAssistantError*>(link) != nullptr) return kExitNoAssistant;
    return 1;
}

namespace {
// The order of names is the order of preference: with both "asr" and "custom_asr" present, "asr"
// is taken. The arrays are static because the returned span only points into them and must outlive
// the call.
std::span<const std::string_view> candidates(AssistantComponent kind) {
    static constexpr std::array<std::string_view, 2> asr{"asr", "custom_asr"};
    static constexpr std::array<std::string_view, 1> file{"assistant.json"};
    static constexpr std::array<std::string_view, 2> dialogue{"dialogue", "custom_dialogue"};
    static constexpr std::array<std::string_view, 2> hotword{"hotword", "custom_hotword"};
    static constexpr std::array<std::string_view, 2> nlu{"nlu_engine", "custom_nlu"};
    static constexpr std::array<std::string_view, 1> snippets{"snippets"};
    switch (kind) {
        case AssistantComponent::Asr: return asr;
        case AssistantComponent::AssistantFile: return file;
        case AssistantComponent::Dialogue: return dialogue;
        case AssistantComponent::Hotword: return hotword;
        case AssistantComponent::NluEngine: return nlu;
        case AssistantComponent::Snippets: return snippets;
    }
    return {};
}
}  // namespace

std::optional<fs::path> find_assistant_component(AssistantComponent kind, const fs::path& dir) {
    for (std::string_view name : candidates(kind)) {
        fs::path p = dir / name;
        std::error_code ec;
        (void)fs::status(p, ec);
        // fs::status follows links and reports an absent path through the error code, so a
        // dangling link counts as absent and the next name is tried. A file and a directory are
        // accepted alike.
        if (!ec) return p;
    }
    return std::nullopt;
}

Result<Assistant, AssistantError> Assistant::load(const fs::path& dir) {
    std::error_code ec;
    fs::file_status st = fs::status(dir, ec);
    if (ec) return std::unexpected(AssistantError::io(dir, ec));
    if (!fs::is_directory(st)) return std::unexpected(AssistantError::not_directory(dir));
    Assistant a;
    a.asr = find_assistant_component(AssistantComponent::Asr, dir);
    a.dialog = find_assistant_component(AssistantComponent::Dialogue, dir);
    a.hotword = find_assistant_component(AssistantComponent::Hotword, dir);
    a.nlu_engine = find_assistant_component(AssistantComponent::NluEngine, dir);
    a.snippets = find_assistant_component(AssistantComponent::Snippets, dir);
    auto file = find_assistant_component(AssistantComponent::AssistantFile, dir);
    // The other components may be missing and stay nullopt; this is the one whose absence makes
    // the load fail.
    if (!file) return std::unexpected(AssistantError::assistant_not_found(dir));
    a.assistant = *file;
    a.root_path = dir;
    return a;
}

std::string Assistant::debug_string() const {
    auto quoted = [](const fs::path& p) { return vokra::common::debug_quoted(p.string()); };
    auto optional = [&](const std::optional<fs::path>& p) { return p ? "Some(" + quoted(*p) + ")" : std::string("None"); };
    return "Assistant { asr: " + optional(asr) + ", dialog: " + optional(dialog) + ", hotword: " + optional(hotword) +
           ", nlu_engine: " + optional(nlu_engine) + ", snippets: " + optional(snippets) +
           ", assistant: " + quoted(assistant) + ", root_path: " + quoted(root_path) + " }";
}

}  // namespace vokra::common::cli
