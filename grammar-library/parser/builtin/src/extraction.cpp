#include "grammar/parser/extraction.hpp"

#include <algorithm>
#include <chrono>
#include <unordered_map>

#include "grammar/engine/boundary.hpp"
#include "grammar/parser/slot.hpp"
#include "vokra/common/log.hpp"
#include "vokra/common/text.hpp"

namespace grammar {

using vokra::common::Error;

namespace {

bool in_filter(const KindFilter& filter, BuiltinEntityKind kind) {
    return !filter || std::find(filter->begin(), filter->end(), kind) != filter->end();
}

std::size_t char_count(std::string_view text, std::size_t bytes) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < bytes && i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0u) != 0x80u) ++n;
    }
    return n;
}

// The byte offset of a character offset (the size for an offset past the end).
std::size_t byte_of_char(std::string_view text, std::size_t chars) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0u) != 0x80u) {
            if (n == chars) return i;
            ++n;
        }
    }
    return text.size();
}

// The local zone of the process, read from the environment once.
TimeZone local_zone() {
    static const TimeZone zone = [] {
        auto z = TimeZone::from_environment();
        if (z) return *z;
        vokra::common::log::warn("vokra_nlu_lib::entity_parser::builtin_entity_parser",
                                 "cannot read the local time zone, using UTC: {}", z.error().display());
        return TimeZone::utc();
    }();
    return zone;
}

Moment now() {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    const auto seconds = std::chrono::floor<std::chrono::seconds>(since);
    const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(since - seconds);
    auto m = Moment::from_instant(seconds.count(), static_cast<std::uint32_t>(nanos.count()), local_zone());
    if (m) return *m;
    return *Moment::from_instant(0, 0, TimeZone::utc());
}

}  // namespace

std::string substring_by_char_range(std::string_view text, std::size_t start, std::size_t end) {
    const std::size_t b = byte_of_char(text, start);
    const std::size_t e = std::max(b, byte_of_char(text, end));
    return std::string(text.substr(b, e - b));
}

vokra::common::Result<std::vector<BuiltinEntity>> parse_with_reference_time(const BuiltinEntityParser& parser,
                                                                            std::string_view sentence,
                                                                            const KindFilter& filter,
                                                                            const Moment& reference) {
    std::vector<BuiltinEntity> out;
    std::vector<OutputKind> kinds;
    for (BuiltinEntityKind k : parser.supported_entity_kinds) {
        if (!in_filter(filter, k)) continue;
        if (auto o = to_output_kind(k)) kinds.push_back(*o);
    }
    if (!kinds.empty()) {
        const auto context = TimeContext::around(reference);
        auto matches = context ? parser.parser.parse(sentence, *context, kinds)
                               : GrammarResult<std::vector<ParserMatch>>(std::vector<ParserMatch>{});
        if (matches) {
            for (const ParserMatch& m : *matches) {
                auto [slot, kind] = to_slot_value(m.value);
                out.push_back(BuiltinEntity{std::string(sentence.substr(m.byte_range.start, m.byte_range.size())),
                                            CharRange{m.char_range.start, m.char_range.end}, std::move(slot), kind});
            }
            std::stable_sort(out.begin(), out.end(), [](const BuiltinEntity& a, const BuiltinEntity& b) {
                return a.range.start < b.range.start;
            });
        }
    }
    if (parser.gazetteer_parser) {
        for (const auto& entry : parser.gazetteer_parser->entity_parsers) {
            const BuiltinEntityKind kind = to_builtin_entity_kind(entry.entity_identifier);
            if (!in_filter(filter, kind)) continue;
            auto found = entry.parser.run(sentence);
            if (!found) return std::unexpected(Error(std::move(found.error())));
            for (const auto& match : *found) {
                tavrin::SlotValue value{static_cast<tavrin::SlotValueKind>(
                                            static_cast<int>(tavrin::SlotValueKind::MusicAlbum) +
                                            static_cast<int>(entry.entity_identifier)),
                                        tavrin::StringValue{match.resolved_value}};
                out.push_back(BuiltinEntity{substring_by_char_range(sentence, match.range.start, match.range.end),
                                            CharRange{match.range.start, match.range.end}, std::move(value), kind});
            }
        }
    }
    return out;
}

vokra::common::Result<std::vector<BuiltinEntity>> extract_grammar_entities(const BuiltinEntityParser& parser,
                                                                           std::string_view sentence,
                                                                           const KindFilter& filter) {
    return extract_grammar_entities(parser, sentence, filter, now());
}

vokra::common::Result<std::vector<BuiltinEntity>> extract_grammar_entities(const BuiltinEntityParser& parser,
                                                                           std::string_view sentence,
                                                                           const KindFilter& filter,
                                                                           const Moment& reference) {
    if (!parses_without_white_space(parser.language) || !vokra::common::is_valid_utf8(sentence)) {
        return parse_with_reference_time(parser, sentence, filter, reference);
    }
    // Tokens: runs of characters that are not white space.
    struct Token {
        std::size_t start;
        std::size_t end;
    };
    std::vector<Token> tokens;
    std::string joined;
    std::unordered_map<std::size_t, std::size_t> token_ending_at;  // end offset in `joined` -> token
    std::optional<std::size_t> open;
    for (std::uint32_t i = 0; i < sentence.size();) {
        const Decoded d = decode_at(sentence, i);
        if (is_white_space(d.cp)) {
            if (open) tokens.push_back({*open, i});
            open.reset();
        } else if (!open) {
            open = i;
        }
        i += d.len;
    }
    if (open) tokens.push_back({*open, sentence.size()});
    if (tokens.empty()) return std::vector<BuiltinEntity>{};
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        joined += sentence.substr(tokens[k].start, tokens[k].end - tokens[k].start);
        token_ending_at[joined.size()] = k;
    }

    auto entities = parse_with_reference_time(parser, joined, filter, reference);
    if (!entities) return entities;
    std::vector<BuiltinEntity> out;
    for (BuiltinEntity& e : *entities) {
        const std::size_t start = byte_of_char(joined, e.range.start);
        const std::size_t end = byte_of_char(joined, e.range.end);
        std::size_t first = 0;
        if (start != 0) {
            auto it = token_ending_at.find(start);
            if (it == token_ending_at.end()) continue;
            first = it->second + 1;
        }
        auto last = token_ending_at.find(end);
        if (last == token_ending_at.end() || first >= tokens.size()) continue;
        const std::size_t from = tokens[first].start;
        const std::size_t to = tokens[last->second].end;
        e.value = std::string(sentence.substr(from, to - from));
        e.range = CharRange{char_count(sentence, from), char_count(sentence, to)};
        out.push_back(std::move(e));
    }
    return out;
}

}  // namespace grammar
