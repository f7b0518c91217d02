// Built-in entity extraction on arbitrary UTF-8 text in each language: the
// first byte picks the language, the rest is the sentence.
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "grammar/parser/builtin_entity_parser.hpp"
#include "grammar/parser/extraction.hpp"
#include "vokra/common/text.hpp"

namespace {

constexpr std::array<const char*, 9> kLanguages = {"en", "de", "es", "fr", "it", "pt_pt", "pt_br", "ja", "ko"};

const grammar::BuiltinEntityParser* parser_for(std::size_t index) {
    static std::array<std::unique_ptr<grammar::BuiltinEntityParser>, kLanguages.size()> parsers;
    static std::array<bool, kLanguages.size()> tried{};
    if (!tried[index]) {
        tried[index] = true;
        const auto dir = std::filesystem::temp_directory_path() / (std::string("vokra-fuzz-lang-") + kLanguages[index]);
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "metadata.json") << R"({"language": ")" << kLanguages[index] << R"("})";
        auto p = grammar::BuiltinEntityParser::from_path(dir);
        if (p) parsers[index] = std::make_unique<grammar::BuiltinEntityParser>(std::move(*p));
    }
    return parsers[index].get();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0 || size > 512) return 0;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    if (!vokra::common::is_valid_utf8(text)) return 0;
    const auto* parser = parser_for(data[0] % kLanguages.size());
    if (parser == nullptr) return 0;
    static const grammar::Moment reference =
        *grammar::Moment::from_local({2019, 3, 15, 10, 0, 0}, grammar::TimeZone::utc());
    (void)grammar::extract_grammar_entities(*parser, text, std::nullopt, reference);
    return 0;
}
