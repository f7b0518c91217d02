/*
 * Runs a sentence through the grammar parser and then the gazetteer parsers, appending both to one
 * list, so the grammar entities come first and the list as a whole is not sorted by position.
 * grammar_matches is the shared core for entities, raw matches and the JSON line. For languages
 * parsed without white space the grammar joins the words itself, while the gazetteers read a
 * JoinedText whose offsets are mapped back to the sentence. UTF-8 is checked before any parsing,
 * since results are located by both byte and character offsets.
 */
#include "grammar/parser/extraction.hpp"

#include <algorithm>
#include <chrono>
#include <unordered_map>

#include "grammar/engine/boundary.hpp"
#include "grammar/engine/stable_sort.hpp"
#include "grammar/parser/slot.hpp"
#include "vokra/common/log.hpp"
#include "vokra/common/text.hpp"
#include "vokra/common/try.hpp"
#include "vokra/common/utf8.hpp"

namespace grammar {

using vokra::common::Error;

namespace {

// No filter lets every kind through, but a filter that is present and empty lets none through.
bool in_filter(const KindFilter& filter, BuiltinEntityKind kind) {
    return !filter || std::find(filter->begin(), filter->end(), kind) != filter->end();
}

// The local zone of the process, read from the environment once.
TimeZone local_zone() {
    // The lambda runs on the first call only, so the warning is logged at most once and a UTC
    // fallback stays for the life of the process.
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
    // floor, not a truncating cast, keeps the remainder non-negative for a clock before 1970:
    // -0.25 s becomes -1 s and 750,000,000 ns, where truncation would leave -250,000,000 ns to
    // wrap in the unsigned cast below.
    const auto seconds = std::chrono::floor<std::chrono::seconds>(since);
    const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(since - seconds);
    auto m = Moment::from_instant(seconds.count(), static_cast<std::uint32_t>(nanos.count()), local_zone());
    if (m) return *m;
    return *Moment::from_instant(0, 0, TimeZone::utc());
}

Error invalid_utf8() { return Error("the sentence is not valid UTF-8"); }

// The grammar matches of a text, the kind filter applied, by start. With
// `join_words` the words of a language written without spaces are joined and
// the matches kept to their edges, the ranges in the text as given.
std::vector<ParserMatch> grammar_matches(const BuiltinEntityParser& parser, std::string_view text,
                                         const KindFilter& filter, const Moment& reference, bool join_words) {
    std::vector<OutputKind> kinds;
    kinds.reserve(parser.supported_entity_kinds.size());
    for (BuiltinEntityKind k : parser.supported_entity_kinds) {
        if (!in_filter(filter, k)) continue;
        if (auto o = to_output_kind(k)) kinds.push_back(*o);
    }
    // Reached when the filter names only kinds the grammar does not produce, such as gazetteer
    // kinds; the parse is then skipped.
    if (kinds.empty()) return {};
    const auto context = TimeContext::around(reference);
    // As with a failed parse below, the failure becomes an empty list, so the gazetteers still get
    // their turn; callers cannot tell it from a sentence without matches.
    if (!context) return {};
    auto matches = parser.parser.parse(text, *context, kinds, join_words);
    if (!matches) return {};
    // Only the start is compared, so matches that begin at the same character keep the order the
    // parser gave them.
    stable_sort_short(matches->begin(), matches->end(), [](const ParserMatch& a, const ParserMatch& b) {
        return a.char_range.start < b.char_range.start;
    });
    // The move is explicit because the vector sits inside the result object; returning *matches
    // alone would copy it.
    return std::move(*matches);
}

// A sentence without its white space, as the rules of a language written
// without spaces read it, and the way back to the sentence's tokens.
class JoinedText {
public:
    explicit JoinedText(std::string_view sentence) : sentence_(sentence) {
        // The start of the open token, or none. A plain flag and offset:
        // g++ 12 at -O3 takes an optional's value here for uninitialized.
        bool in_token = false;
        std::size_t open = 0;
        // Collects the runs of characters that are not white space. Leading, trailing and repeated
        // spaces make no empty token, and stepping by the decoded length keeps i on character
        // boundaries.
        for (std::uint32_t i = 0; i < sentence.size();) {
            const Decoded d = decode_at(sentence, i);
            if (is_white_space(d.cp)) {
                if (in_token) tokens_.push_back({open, i});
                in_token = false;
            } else if (!in_token) {
                in_token = true;
                open = i;
            }
            i += d.len;
        }
        // A last word with no white space after it is still open here and would otherwise be lost.
        if (in_token) tokens_.push_back({open, sentence.size()});
        for (std::size_t k = 0; k < tokens_.size(); ++k) {
            text_ += sentence.substr(tokens_[k].start, tokens_[k].end - tokens_[k].start);
            // The key is the joined length after this token. "午前 11 時" has tokens at bytes [0,6),
            // [7,9) and [10,13); the joined text is 11 bytes long and the map holds 6->0, 8->1,
            // 11->2. Tokens are never empty, so no key occurs twice.
            token_ending_at_[text_.size()] = k;
        }
    }

    const std::string& text() const { return text_; }
    bool empty() const { return tokens_.empty(); }

    // The sentence bytes from the token where the joined bytes [start, end)
    // begin to the one where they end; none when an end falls inside a token.
    std::optional<ByteRange> to_sentence(std::size_t start, std::size_t end) const {
        // Offset 0 is treated apart because no token ends there. Any other start must be where
        // some token ends, and the range then begins with the next one: in "午前 11 時", joined
        // [6,11) gives first 1 and last 2, so sentence bytes [7,13), while joined [0,3) ends
        // inside 午前 and gives none.
        std::size_t first = 0;
        if (start != 0) {
            auto it = token_ending_at_.find(start);
            if (it == token_ending_at_.end()) return std::nullopt;
            first = it->second + 1;
        }
        auto last = token_ending_at_.find(end);
        if (last == token_ending_at_.end() || first >= tokens_.size()) return std::nullopt;
        // Runs from the first token's start to the last one's end, so the white space between them
        // is included.
        return ByteRange{static_cast<std::uint32_t>(tokens_[first].start),
                         static_cast<std::uint32_t>(tokens_[last->second].end)};
    }
    // Counts from the start of the original sentence, spaces included: bytes [7,13) of "午前 11 時"
    // are characters [3,7).
    CharRange chars(ByteRange bytes) const {
        return CharRange{vokra::common::utf8_chars_before(sentence_, bytes.start),
                         vokra::common::utf8_chars_before(sentence_, bytes.end)};
    }

private:
    // Byte offsets into sentence_, end exclusive.
    struct Token {
        std::size_t start;
        std::size_t end;
    };
    // A view, not a copy: the sentence must outlive this object.
    std::string_view sentence_;
    std::vector<Token> tokens_;
    std::string text_;
    std::unordered_map<std::size_t, std::size_t> token_ending_at_;  // end offset in text_ -> token
};

}  // namespace

std::string substring_by_char_range(std::string_view text, std::size_t start, std::size_t end) {
    const std::size_t b = vokra::common::utf8_offset_of_char(text, start);
    // The max turns an end before the start into an empty string; without it e - b would wrap to a
    // huge length.
    const std::size_t e = std::max(b, vokra::common::utf8_offset_of_char(text, end));
    return std::string(text.substr(b, e - b));
}

namespace {

// The entities of the grammar in a sentence.
void add_grammar_entities(const BuiltinEntityParser& parser, std::string_view sentence, const KindFilter& filter,
                          const Moment& reference, bool join_words, std::vector<BuiltinEntity>& out) {
    for (const ParserMatch& m : grammar_matches(parser, sentence, filter, reference, join_words)) {
        auto [slot, kind] = to_slot_value(m.value);
        // The words are cut by bytes but the range is reported in characters: 木曜日 at the start of
        // a sentence is bytes [0,9) and characters [0,3).
        out.push_back(BuiltinEntity{std::string(sentence.substr(m.byte_range.start, m.byte_range.size())),
                                    CharRange{m.char_range.start, m.char_range.end}, std::move(slot), kind});
    }
}

// The entities of the gazetteers in a text.
vokra::common::Result<void> add_gazetteer_entities(const BuiltinEntityParser& parser, std::string_view text,
                                                   const KindFilter& filter, std::vector<BuiltinEntity>& out) {
    if (!parser.gazetteer_parser) return {};
    for (const auto& entry : parser.gazetteer_parser->entity_parsers) {
        const BuiltinEntityKind kind = to_builtin_entity_kind(entry.entity_identifier);
        if (!in_filter(filter, kind)) continue;
        auto found = entry.parser.run(text);
        // Stops at the first failing parser. Entities already appended stay in out, so a caller
        // must discard the list on error.
        if (!found) return std::unexpected(Error(std::move(found.error())));
        for (const auto& match : *found) {
            // The slot kind is found by arithmetic: an entity_identifier of value 0 gives
            // MusicAlbum and one of value 2 the second kind after it. Both enumerations must
            // therefore list these kinds in the same order without gaps; reordering one would
            // mislabel values with no compile error.
            vokra::common::slot::SlotValue value{static_cast<vokra::common::slot::SlotValueKind>(
                                               static_cast<int>(vokra::common::slot::SlotValueKind::MusicAlbum) +
                                               static_cast<int>(entry.entity_identifier)),
                                           vokra::common::slot::StringValue{match.resolved_value}};
            // The range counts characters of the text passed in. When that is the joined text, the
            // caller has to rewrite both value and range.
            out.push_back(BuiltinEntity{substring_by_char_range(text, match.range.start, match.range.end),
                                        CharRange{match.range.start, match.range.end}, std::move(value), kind});
        }
    }
    return {};
}

}  // namespace

vokra::common::Result<std::vector<BuiltinEntity>> parse_with_reference_time(const BuiltinEntityParser& parser,
                                                                            std::string_view sentence,
                                                                            const KindFilter& filter,
                                                                            const Moment& reference) {
    if (!vokra::common::is_valid_utf8(sentence)) return std::unexpected(invalid_utf8());
    std::vector<BuiltinEntity> out;
    add_grammar_entities(parser, sentence, filter, reference, false, out);
    // Reads the same text as the grammar did, so these ranges need no mapping.
    VOKRA_TRY(add_gazetteer_entities(parser, sentence, filter, out));
    return out;
}

vokra::common::Result<std::vector<ParserMatch>> extract_grammar_matches(const BuiltinEntityParser& parser,
                                                                        std::string_view sentence,
                                                                        const KindFilter& filter,
                                                                        const Moment& reference) {
    if (!vokra::common::is_valid_utf8(sentence)) return std::unexpected(invalid_utf8());
    return grammar_matches(parser, sentence, filter, reference, parses_without_white_space(parser.language));
}

std::string extraction_json_line(const BuiltinEntityParser& parser, std::string_view sentence,
                                 const Moment& reference) {
    std::string out;
    vokra::common::json::Writer w(out);
    auto matches = extract_grammar_matches(parser, sentence, std::nullopt, reference);
    // Only invalid UTF-8 leads here; a failed grammar parse prints an empty array instead.
    if (!matches) {
        w.begin_object().member("error", matches.error().display()).end_object();
        return out;
    }
    w.begin_array();
    for (const ParserMatch& m : *matches) {
        w.begin_object().member("kind", entity_identifier(entity_kind_of(m.value)));
        w.key("range").begin_object().member("start", m.char_range.start).member("end", m.char_range.end).end_object();
        w.member("text", sentence.substr(m.byte_range.start, m.byte_range.size()));
        w.key("value");
        to_slot_value(m.value).first.write_json(w);
        w.end_object();
    }
    w.end_array();
    return out;
}

vokra::common::Result<std::vector<BuiltinEntity>> extract_grammar_entities(const BuiltinEntityParser& parser,
                                                                           std::string_view sentence,
                                                                           const KindFilter& filter) {
    // The clock is read once per call, so all times in a sentence are resolved against the same
    // moment.
    return extract_grammar_entities(parser, sentence, filter, now());
}

vokra::common::Result<std::vector<BuiltinEntity>> extract_grammar_entities(const BuiltinEntityParser& parser,
                                                                           std::string_view sentence,
                                                                           const KindFilter& filter,
                                                                           const Moment& reference) {
    // Invalid UTF-8 takes this path in every language, because parse_with_reference_time produces
    // the error; below this point the sentence can be decoded.
    if (!parses_without_white_space(parser.language) || !vokra::common::is_valid_utf8(sentence)) {
        return parse_with_reference_time(parser, sentence, filter, reference);
    }
    // The grammar joins the words itself; the gazetteers read the joined
    // text, and what they find is mapped back over the words it covers.
    std::vector<BuiltinEntity> out;
    add_grammar_entities(parser, sentence, filter, reference, true, out);
    // The joined text and its way back serve the gazetteers alone.
    if (!parser.gazetteer_parser) return out;
    const JoinedText joined(sentence);
    // A sentence of nothing but white space leaves the gazetteers no text to read.
    if (joined.empty()) return out;
    // Kept apart from out because these ranges still refer to the joined text; only entities that
    // can be mapped back move over.
    std::vector<BuiltinEntity> found;
    VOKRA_TRY(add_gazetteer_entities(parser, joined.text(), filter, found));
    for (BuiltinEntity& e : found) {
        const auto bytes =
            joined.to_sentence(vokra::common::utf8_offset_of_char(joined.text(), e.range.start), vokra::common::utf8_offset_of_char(joined.text(), e.range.end));
        // Drops a match with an edge inside a token: 東京 found in the single token 東京都 ends at
        // joined byte 6, but the token ends at 9.
        if (!bytes) continue;
        // Cut again from the sentence, so the value regains the spaces between its words; the
        // resolved value in the slot is left as the gazetteer gave it.
        e.value = std::string(sentence.substr(bytes->start, bytes->size()));
        e.range = joined.chars(*bytes);
        out.push_back(std::move(e));
    }
    return out;
}

}  // namespace grammar
