#pragma once
// The custom entity parser: one gazetteer parser per custom entity, the
// parser usage from its metadata, and a cache of recent extractions.

#include <expected>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vokra/common/error.hpp"
#include "vokra/gazetteer/gazetteer_parser.hpp"
#include "vokra/nlu/cache.hpp"
#include "vokra/nlu/kinds.hpp"
#include "vokra/nlu/metadata.hpp"

namespace vokra::nlu {

struct CustomEntity {
    std::string value;           // the matched words of the normalised sentence
    std::string resolved_value;  // what the gazetteer resolved them to
    std::size_t range_start = 0;  // characters of the lower-cased sentence
    std::size_t range_end = 0;
    std::string entity_identifier;
    bool operator==(const CustomEntity&) const = default;
};

class CustomEntityExtractor {
public:
    virtual ~CustomEntityExtractor() = default;
    virtual common::Result<std::vector<CustomEntity>> extract_entities(
        std::string_view sentence, const std::optional<std::vector<std::string>>& filter_entity_kinds) = 0;
};

struct CustomCacheKey {
    std::string sentence;
    std::optional<std::vector<std::string>> filter;
    bool operator==(const CustomCacheKey&) const = default;
};

struct CustomCacheKeyHash {
    std::size_t operator()(const CustomCacheKey& k) const noexcept;
};

class CachingCustomEntityParser : public CustomEntityExtractor {
public:
    static constexpr std::size_t kCacheCapacity = 1000;

    CachingCustomEntityParser(vokra::gazetteer::GazetteerParser<std::string> parser, Language language,
                              CustomEntityParserUsage usage);

    // Loads a custom entity parser directory ("metadata.json" and its
    // gazetteer parser directory).
    static common::Result<std::unique_ptr<CachingCustomEntityParser>> from_path(
        const std::filesystem::path& directory);

    common::Result<std::vector<CustomEntity>> extract_entities(
        std::string_view sentence, const std::optional<std::vector<std::string>>& filter_entity_kinds) override;

    Language language() const { return language_; }
    CustomEntityParserUsage parser_usage() const { return usage_; }
    const vokra::gazetteer::GazetteerParser<std::string>& parser() const { return parser_; }

private:
    common::Result<std::vector<CustomEntity>> extract_uncached(
        const std::string& lowered, const std::optional<std::vector<std::string>>& filter) const;

    vokra::gazetteer::GazetteerParser<std::string> parser_;
    Language language_;
    CustomEntityParserUsage usage_;
    std::mutex mutex_;
    ExtractionCache<CustomCacheKey, std::vector<CustomEntity>, CustomCacheKeyHash> cache_{kCacheCapacity};
};

}  // namespace vokra::nlu
