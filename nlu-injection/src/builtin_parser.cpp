/*
 * Loads the built-in entity parser and answers extractions on the lower-cased sentence, going
 * through a mutex-guarded cache when the caller asks for it.
 */
#include "vokra/nlu/builtin_parser.hpp"

#include "vokra/common/log.hpp"
#include "vokra/nlu/resources.hpp"
#include "vokra/common/utf8.hpp"

namespace vokra::nlu {

namespace vlog = vokra::common::log;
using vokra::common::Error;

std::size_t BuiltinCacheKeyHash::operator()(const BuiltinCacheKey& k) const noexcept {
    std::size_t h = std::hash<std::string>{}(k.sentence);
    if (k.kinds) {
        // Sets an empty filter apart from an absent one, as the two are unequal keys. The loop
        // depends on order, as vector equality does.
        h ^= 0x9e3779b97f4a7c15ull;
        for (BuiltinKind kind : *k.kinds) h = h * 31 + static_cast<std::size_t>(kind) + 1;
    }
    return h;
}

common::Result<std::unique_ptr<CachingBuiltinEntityParser>> CachingBuiltinEntityParser::from_path(
    const std::filesystem::path& directory) {
    constexpr std::string_view kModule = "vokra_nlu_lib::entity_parser::builtin_entity_parser";
    vlog::info(kModule, "Loading builtin entity parser ({}) ...", quoted(directory));
    auto parser = grammar::BuiltinEntityParser::from_path(directory);
    if (!parser) return std::unexpected(parser.error());
    auto out = std::make_unique<CachingBuiltinEntityParser>(std::move(*parser));
    vlog::info(kModule, "Builtin entity parser loaded");
    return out;
}

common::Result<std::vector<grammar::BuiltinEntity>> CachingBuiltinEntityParser::extract_entities(
    std::string_view sentence, const std::optional<std::vector<BuiltinKind>>& filter, bool use_cache) {
    std::string lowered = common::unicode_lower(sentence);
    // Without the cache the call returns before the lock, so it neither waits for cached calls nor
    // refreshes an entry.
    if (!use_cache) return grammar::extract_grammar_entities(parser_, lowered, filter);
    BuiltinCacheKey key{lowered, filter};
    // Held through lookup, parse and insert: get reorders the list, and the entry it points to
    // must be copied before another call can evict it.
    std::lock_guard lock(mutex_);
    if (const auto* cached = cache_.get(key)) return *cached;
    auto found = grammar::extract_grammar_entities(parser_, lowered, filter);
    if (!found) return found;
    cache_.insert(std::move(key), *found);
    return found;
}

}  // namespace vokra::nlu
