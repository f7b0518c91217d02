#include "grammar/parser/builtin_entity_parser.hpp"

#include "embedded_model_table.hpp"
#include "grammar/parser/languages.hpp"

// Each language's model is checked against its rule set and written as a
// byte array by the build (grammar-model embed); the build lists them by
// name in embedded_model_table.hpp.

namespace grammar {

std::span<const std::uint8_t> embedded_ranking_model(Language language) {
    const std::string_view name = model_name(language);
    for (const embedded::NamedModel& m : embedded::kModels) {
        if (m.name == name) return m.bytes();
    }
    return {};
}

}  // namespace grammar
