#include "grammar/parser/builtin_entity_parser.hpp"

// Each language's model is checked against its rule set and written as a
// byte array by the build (grammar-model embed).
namespace grammar::embedded {
std::span<const std::uint8_t> model_de();
std::span<const std::uint8_t> model_en();
std::span<const std::uint8_t> model_es();
std::span<const std::uint8_t> model_fr();
std::span<const std::uint8_t> model_it();
std::span<const std::uint8_t> model_pt();
std::span<const std::uint8_t> model_ja();
std::span<const std::uint8_t> model_ko();
}  // namespace grammar::embedded

namespace grammar {

std::span<const std::uint8_t> embedded_ranking_model(Language language) {
    switch (language) {
    case Language::DE: return embedded::model_de();
    case Language::EN: return embedded::model_en();
    case Language::ES: return embedded::model_es();
    case Language::FR: return embedded::model_fr();
    case Language::IT: return embedded::model_it();
    case Language::PT_PT:
    case Language::PT_BR: return embedded::model_pt();
    case Language::JA: return embedded::model_ja();
    case Language::KO: return embedded::model_ko();
    }
    return {};
}

}  // namespace grammar
