// The injection request page: the operations the request reader knows and
// the limits the injection holds a request to.

#include <string>

#include "parts.hpp"
#include "tavrin/messages/injection.hpp"
#include "vokra/asr_injection/speech_model.hpp"
#include "vokra/injection/request.hpp"

namespace vokra::reference {

using vokra::common::Error;

namespace {

// What each kind of operation does, in the order of the kinds.
constexpr std::string_view kOperationMeanings[] = {
    "adds the values to those the entity has now (the assistant's own and those injected before)",
    "adds the values to the entity as the assistant was shipped, dropping those injected before",
};

}  // namespace

// Fills two entries of the map. Nothing here can fail; the Result return type is what lets
// generated_parts call this function in one loop with the other add functions.
common::Result<void> add_injection_parts(Parts& parts) {
    using tavrin::InjectionKind;
    std::string kinds = "| Operation | What it does |\n|---|---|\n";
    // Must stay in the order of kOperationMeanings, since the loop below pairs the two arrays by
    // index. The static_assert compares their lengths only, so two swapped entries would still
    // compile and give each operation the other's meaning.
    constexpr InjectionKind kKinds[] = {InjectionKind::Add, InjectionKind::AddFromVanilla};
    static_assert(std::size(kKinds) == std::size(kOperationMeanings));
    for (std::size_t i = 0; i < std::size(kKinds); ++i)
        kinds += "| `\"" + std::string(tavrin::injection_kind_name(kKinds[i])) + "\"` | " +
                 table_cell(kOperationMeanings[i]) + " |\n";
    parts["injection-operations"] = kinds;

    namespace asr = vokra::asr_injection;
    // The numbers come from the constants themselves, so a changed limit reaches the page by
    // itself, while the wording around them is written by hand. The text ends with a newline
    // because regenerate puts the closing marker directly after it.
    parts["injection-limits"] =
        "- a word of a value: at most " + std::to_string(asr::kMaxWordCharacters) +
        " characters, and none of the speech model's own symbols (`<unk>`, `#0`, `__room__` ...);\n"
        "- a value: at most " + std::to_string(asr::kMaxValueCharacters) +
        " characters;\n"
        "- a pronunciation: at most " + std::to_string(asr::kMaxPronunciationPhones) +
        " phones;\n"
        "- an entity name: at most " + std::to_string(vokra::injection::kMaxEntityNameBytes) +
        " bytes, not empty, not `.` or `..`, no `/`, `\\` or control character;\n"
        "- a request: at most " + std::to_string(vokra::injection::kMaxRequestOperations) + " operations and " +
        std::to_string(vokra::injection::kMaxRequestValues) + " values.\n";
    return {};
}

}  // namespace vokra::reference
