// Built-in entity extraction on arbitrary UTF-8 text in each language: the
// first byte picks the language, the rest is the sentence. Besides crashes,
// hangs and sanitizer reports, the target stops on an extraction whose
// result a caller could not use: an error for a valid sentence, a range
// outside the sentence or off its words, a value that does not survive its
// trip through JSON to a peer.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include <unistd.h>

#include "grammar/engine/registry.hpp"
#include "grammar/parser/builtin_entity_parser.hpp"
#include "grammar/parser/extraction.hpp"
#include "vokra/common/slot/value.hpp"
#include "vokra/common/json.hpp"
#include "vokra/common/text.hpp"
#include "vokra/common/utf8.hpp"

namespace {

// Every language, in the order of grammar::kLanguageCodes (scripts/fuzz
// writes the seeds' first bytes in the same order): "de", "en", ..., "ko".
const std::array<std::string, grammar::kAllLanguages.size()>& languages() {
    static const auto codes = [] {
        std::array<std::string, grammar::kAllLanguages.size()> out;
        for (std::size_t i = 0; i < out.size(); ++i) {
            out[i] = vokra::common::ascii_lower(grammar::language_code(grammar::kAllLanguages[i]));
        }
        return out;
    }();
    return codes;
}

[[noreturn]] void fail(const std::string& language, std::string_view text, const std::string& why) {
    std::fprintf(stderr, "extraction (%s) of %s: %s\n", language.c_str(), vokra::common::debug_quoted(text).c_str(),
                 why.c_str());
    std::abort();
}

// Every language is built once, up front: a language that cannot be built
// would otherwise be fuzzed silently as a no-op.
const std::array<std::unique_ptr<grammar::BuiltinEntityParser>, grammar::kAllLanguages.size()>& parsers() {
    static const auto built = [] {
        std::array<std::unique_ptr<grammar::BuiltinEntityParser>, grammar::kAllLanguages.size()> out;
        for (std::size_t i = 0; i < out.size(); ++i) {
            const std::string& language = languages()[i];
            // One directory per process, gone once the parser is built (it
            // reads everything there up front): parallel fuzz jobs would
            // otherwise read each other's half-written metadata.
            const auto dir = std::filesystem::temp_directory_path() /
                             ("vokra-fuzz-lang-" + language + "-" + std::to_string(::getpid()));
            std::filesystem::create_directories(dir);
            std::ofstream(dir / "metadata.json") << R"({"language": ")" << language << R"("})";
            auto p = grammar::BuiltinEntityParser::from_path(dir);
            std::error_code ignored;
            std::filesystem::remove_all(dir, ignored);
            if (!p) fail(language, "", "the parser cannot be built: " + p.error().display());
            out[i] = std::make_unique<grammar::BuiltinEntityParser>(std::move(*p));
        }
        return out;
    }();
    return built;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    (void)parsers();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0 || size > 512) return 0;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    if (!vokra::common::is_valid_utf8(text)) return 0;
    const std::size_t index = data[0] % languages().size();
    const std::string& language = languages()[index];
    static const grammar::Moment reference =
        *grammar::Moment::from_local({2019, 3, 15, 10, 0, 0}, grammar::TimeZone::utc());
    auto entities = grammar::extract_grammar_entities(*parsers()[index], text, std::nullopt, reference);
    if (!entities) fail(language, text, "error on a valid sentence: " + entities.error().display());

    const std::size_t chars = vokra::common::utf8_length(text);
    for (const auto& e : *entities) {
        if (e.range.start >= e.range.end || e.range.end > chars) {
            fail(language, text, "range " + std::to_string(e.range.start) + ".." + std::to_string(e.range.end) +
                                     " outside the sentence's " + std::to_string(chars) + " characters");
        }
        if (e.value != grammar::substring_by_char_range(text, e.range.start, e.range.end)) {
            fail(language, text, "value " + vokra::common::debug_quoted(e.value) + " is not the text of its range");
        }
        std::string json;
        vokra::common::json::Writer w(json);
        e.entity.write_json(w);
        auto back = vokra::common::json::from_text<vokra::common::slot::SlotValue>(json);
        if (!back || back->kind != e.entity.kind) {
            fail(language, text, "the value " + json + " of " + vokra::common::debug_quoted(e.value) +
                                     " does not read back" + (back ? "" : ": " + back.error().display()));
        }
    }
    return 0;
}
