#pragma once
// The engine's built-in entity parser behind a cache of recent extractions.

#include <expected>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "grammar/parser/builtin_entity_parser.hpp"
#include "grammar/parser/extraction.hpp"
#include "vokra/common/error.hpp"
#include "vokra/nlu/cache.hpp"
#include "vokra/nlu/kinds.hpp"

namespace vokra::nlu {

class BuiltinEntityExtractor {
public:
    virtual ~BuiltinEntityExtractor() = default;
    virtual common::Result<std::vector<grammar::BuiltinEntity>> extract_entities(
        std::string_view sentence, const std::optional<std::vector<BuiltinKind>>& filter_entity_kinds,
        bool use_cache) = 0;
};

struct BuiltinCacheKey {
    std::string sentence;
    std::optional<std::vector<BuiltinKind>> kinds;
    bool operator==(const BuiltinCacheKey&) const = default;
};

struct BuiltinCacheKeyHash {
    std::size_t operator()(const BuiltinCacheKey& k) const noexcept;
};

class CachingBuiltinEntityParser : public BuiltinEntityExtractor {
public:
    static constexpr std::size_t kCacheCapacity = 1000;

    explicit CachingBuiltinEntityParser(grammar::BuiltinEntityParser parser) : parser_(std::move(parser)) {}

    // Builds the parser from its directory (rule set, embedded ranking
    // model, optional gazetteer part).
    static common::Result<std::unique_ptr<CachingBuiltinEntityParser>> from_path(
        const std::filesystem::path& directory);

    // The sentence is lower-cased first; with `use_cache` the result is
    // looked up and stored under (sentence, kinds); errors are never cached.
    common::Result<std::vector<grammar::BuiltinEntity>> extract_entities(
        std::string_view sentence, const std::optional<std::vector<BuiltinKind>>& filter_entity_kinds,
        bool use_cache) override;

    const grammar::BuiltinEntityParser& parser() const { return parser_; }

private:
    grammar::BuiltinEntityParser parser_;
    std::mutex mutex_;
    ExtractionCache<BuiltinCacheKey, std::vector<grammar::BuiltinEntity>, BuiltinCacheKeyHash> cache_{kCacheCapacity};
};

}  // namespace vokra::nlu
