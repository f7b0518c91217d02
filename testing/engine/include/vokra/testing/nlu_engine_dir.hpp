#pragma once
// Writes a small language-understanding engine folder for tests: the
// description, the language resources, the built-in entity parser with its
// optional gazetteer part, and the custom entity parser with one gazetteer
// parser per custom entity.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vokra::testing {

struct EngineSpec {
    std::string language = "en";
    // Custom entity name -> its shipped values (raw value = resolved value).
    std::map<std::string, std::vector<std::string>> custom_entities;
    int parser_usage = 1;  // 0 with stems, 1 without, 2 both
    // Built-in gazetteer identifier ("vokra/musicArtist") -> shipped values;
    // empty: the built-in parser has no gazetteer part.
    std::map<std::string, std::vector<std::string>> builtin_gazetteer_entities{};
    // Stems table lines ("stem,form1,form2"); nullopt: no stemmer.
    std::optional<std::vector<std::string>> stems{};
    float threshold = 0.6f;
};

void write_nlu_engine_dir(const std::filesystem::path& dir, const EngineSpec& spec);

}  // namespace vokra::testing
