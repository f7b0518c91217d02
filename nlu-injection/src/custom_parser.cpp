/*
 * Finds custom entities by running one gazetteer parser per entity over a tidied form of the
 * sentence. A call lower-cases the sentence, consults the cache under a lock and, on a miss,
 * tokenises the text, joins the tokens with single spaces and parses the result. Matches are then
 * mapped back to character positions in the lower-cased sentence, while their value stays the
 * tidied text. Failures are returned without being cached.
 */
#include "vokra/nlu/custom_parser.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "vokra/common/log.hpp"
#include "vokra/nlu/resources.hpp"
#include "vokra/nlu/tokenize.hpp"
#include "vokra/common/utf8.hpp"

namespace vokra::nlu {

namespace fs = std::filesystem;
namespace vlog = vokra::common::log;
using vokra::common::Error;

namespace {
constexpr std::string_view kCustomParserModule = "vokra_nlu_lib::entity_parser::custom_entity_parser";
}

std::size_t CustomCacheKeyHash::operator()(const CustomCacheKey& k) const noexcept {
    std::size_t h = std::hash<std::string>{}(k.sentence);
    if (k.filter) {
        // Marks a present filter, because an empty list selects no parser while an absent one
        // selects all of them. Names are hashed in order, so the same names reordered form a
        // separate entry.
        h ^= 0x9e3779b97f4a7c15ull;
        for (const auto& f : *k.filter) h = h * 31 + std::hash<std::string>{}(f);
    }
    return h;
}

CachingCustomEntityParser::CachingCustomEntityParser(vokra::gazetteer::GazetteerParser<std::string> parser,
                                                     Language language, CustomEntityParserUsage usage)
    : parser_(std::move(parser)), language_(language), usage_(usage) {}

common::Result<std::unique_ptr<CachingCustomEntityParser>> CachingCustomEntityParser::from_path(
    const fs::path& directory) {
    vlog::info(kCustomParserModule, "Loading custom entity parser ({}) ...", quoted(directory));
    fs::path metadata_path = directory / "metadata.json";
    std::ifstream in(metadata_path, std::ios::binary);
    if (!in)
        return std::unexpected(Error("Cannot open metadata file for custom entity parser at path: " +
                                         quoted(metadata_path),
                                     Error(std::strerror(errno))));
    std::ostringstream text;
    text << in.rdbuf();
    auto metadata = read_custom_entity_parser_metadata(text.str());
    if (!metadata) return std::unexpected(Error("Cannot deserialize custom entity parser metadata", metadata.error()));
    auto language = language_from_str(metadata->language);
    if (!language) return std::unexpected(language.error());
    auto parser = vokra::gazetteer::GazetteerParser<std::string>::from_path(directory / metadata->parser_directory);
    if (!parser) return std::unexpected(parser.error());
    auto out = std::make_unique<CachingCustomEntityParser>(std::move(*parser), *language, metadata->parser_usage);
    vlog::info(kCustomParserModule, "Custom entity parser loaded");
    return out;
}

common::Result<std::vector<CustomEntity>> CachingCustomEntityParser::extract_entities(
    std::string_view sentence, const std::optional<std::vector<std::string>>& filter) {
    std::string lowered = common::unicode_lower(sentence);
    CustomCacheKey key{lowered, filter};
    // The lock covers the extraction as well, so calls on one parser object run one at a time; a
    // cached vector is copied out before the lock is released.
    std::lock_guard lock(mutex_);
    if (const auto* cached = cache_.get(key)) return *cached;
    auto found = extract_uncached(lowered, filter);
    if (!found) return found;
    cache_.insert(std::move(key), *found);
    return found;
}

common::Result<std::vector<CustomEntity>> CachingCustomEntityParser::extract_uncached(
    const std::string& lowered, const std::optional<std::vector<std::string>>& filter) const {
    // Rebuild the sentence from its tokens with single spaces, and remember
    // for each character of it how far it moved from the lowered sentence.
    std::vector<TextToken> tokens = tokenize(lowered);
    std::vector<std::int64_t> shift;
    std::string normalised;
    std::int64_t total = 0;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        std::int64_t gap = i > 0 ? 1 : 0;
        std::int64_t previous_end = i > 0 ? static_cast<std::int64_t>(tokens[i - 1].char_range.end) : 0;
        auto s = static_cast<std::int64_t>(tokens[i].char_range.start);
        auto e = static_cast<std::int64_t>(tokens[i].char_range.end);
        // Running displacement: the token's start in normalised minus its start in lowered. If
        // "hello" and "world" are three spaces apart, they start at 0 and 8, and the second gives
        // 0 + 5 + 1 - 8 = -2. For "50%" the inserted space gives 0 + 2 + 1 - 2 = 1.
        total = total + previous_end + gap - s;
        // Adds one entry per normalised character, the joining space included, so that a position
        // in normalised can index shift.
        shift.insert(shift.end(), static_cast<std::size_t>(e - s + gap), total);
        if (i > 0) normalised += ' ';
        normalised += tokens[i].value;
    }

    std::vector<CustomEntity> out;
    for (const auto& entry : parser_.entity_parsers) {
        if (filter && std::find(filter->begin(), filter->end(), entry.entity_identifier) == filter->end()) continue;
        auto parsed = entry.parser.run(normalised);
        // One failing parser ends the call and drops the matches gathered so far.
        if (!parsed) return std::unexpected(Error(parsed.error()));
        for (const auto& p : *parsed) {
            CustomEntity e;
            e.value = substring_by_char_range(normalised, p.range.start, p.range.end);
            e.resolved_value = p.resolved_value;
            e.range_start = p.range.start;
            e.range_end = p.range.end;
            e.entity_identifier = entry.entity_identifier;
            out.push_back(std::move(e));
        }
    }
    for (CustomEntity& e : out) {
        // Keeps both indexes below inside shift, including range_end - 1 when the end is 0; a
        // range skipped here keeps its normalised positions.
        if (e.range_end == 0 || e.range_end > shift.size() || e.range_start >= shift.size()) continue;
        e.range_start = static_cast<std::size_t>(static_cast<std::int64_t>(e.range_start) - shift[e.range_start]);
        // The end is exclusive, so the shift of the last matched character applies. With the shift
        // of -2 above, "world" at 6 to 11 becomes 8 to 13.
        e.range_end = static_cast<std::size_t>(static_cast<std::int64_t>(e.range_end) - shift[e.range_end - 1]);
    }
    return out;
}

}  // namespace vokra::nlu
