#pragma once
// The engine's language resources: stems table, gazetteers, word clusters,
// stop words, as listed by the resources directory's "metadata.json".

#include <expected>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "vokra/common/error.hpp"
#include "vokra/common/json.hpp"
#include "vokra/nlu/stemmer.hpp"

namespace vokra::nlu {

struct ResourcesMetadata {
    std::string language;
    std::optional<std::vector<std::string>> gazetteers;
    std::optional<std::vector<std::string>> word_clusters;
    std::optional<std::string> stems;
    std::optional<std::string> stop_words;
    static vokra::common::json::JsonResult<ResourcesMetadata> from_json(const vokra::common::json::Value& v);
};

using Gazetteer = std::set<std::string>;
using WordClusterer = std::unordered_map<std::string, std::string>;

struct LanguageResources {
    std::map<std::string, std::shared_ptr<const Gazetteer>> gazetteers;
    std::map<std::string, std::shared_ptr<const WordClusterer>> word_clusterers;
    std::set<std::string> stop_words;
    std::shared_ptr<const Stemmer> stemmer;  // null when the engine has none
};

// Readers of the text formats (the whole file's content).
common::Result<std::unordered_map<std::string, std::string>> parse_stems(std::string_view text);
common::Result<WordClusterer> parse_word_clusters(std::string_view text);
common::Result<std::set<std::string>> parse_lines(std::string_view text);

// `name` with its extension set to "txt" (replaced, not appended).
std::string with_txt_extension(std::string_view name);

// Path text in quoted debug form: "…" with backslash, quote and control
// characters escaped.
std::string quoted(const std::filesystem::path& path);

// Reads the resources directory: metadata, stemmer, gazetteers, word
// clusters, stop words, in that order; the first failure ends the load.
common::Result<LanguageResources> load_language_resources(const std::filesystem::path& dir);

}  // namespace vokra::nlu
