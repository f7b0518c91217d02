// Matching a text against a parser: candidates are collected token by token,
// then chosen by priority, losers cut down to their free tokens.
#include <algorithm>
#include <queue>

#include <fmt/format.h>

#include "vokra/gazetteer/parser.hpp"

namespace vokra::gazetteer {

namespace {

// One input token in three forms: character positions for the reported range, byte offsets for
// slicing, and a view into the input. The view owns nothing, so the text must outlive the tokens.
struct Token {
    Range range;              // characters
    std::size_t byte_start;   // bytes, for cutting the raw value
    std::size_t byte_end;
    std::string_view text;
};

// The tokenizer stands just past a token after next(), so the start is found by subtracting the
// token's byte length. For "é a" in UTF-8 the first token has range 0 to 1 but bytes 0 to 2, and
// the second has range 2 to 3 but bytes 3 to 4.
std::vector<Token> split(std::string_view text) {
    std::vector<Token> out;
    WhitespaceTokenizer tokens(text);
    while (auto token = tokens.next()) {
        std::size_t end = tokens.byte_offset();
        std::size_t start = end - token->text.size();
        out.push_back(Token{token->range, start, end, text.substr(start, end - start)});
    }
    return out;
}

// A run of neighbouring input tokens matched to one resolved value. The width of tokens_range
// equals n_consumed_tokens from opening through every extension, restart and cut;
// filter_possible_matches relies on that. raw_value_length counts tokens, not characters.
struct PossibleMatch {
    std::uint32_t resolved_value_index = 0;
    Range range;
    Range tokens_range;
    std::uint32_t raw_value_length = 0;
    std::uint32_t n_consumed_tokens = 0;
    std::size_t last_token_in_input = 0;
    std::size_t last_token_in_resolution = 0;
    std::uint32_t rank = 0;

    // The share of the value's tokens that were consumed: 2 of 3 gives about 0.67 and passes a
    // threshold of 0.5. The test before the subtraction keeps the unsigned difference from
    // wrapping. Matches are built with at least one consumed token, so the divisor is never zero.
    bool reaches(float threshold) const {
        auto c = static_cast<float>(n_consumed_tokens);
        auto rest = static_cast<float>(raw_value_length > n_consumed_tokens ? raw_value_length - n_consumed_tokens : 0);
        return c / (c + rest) >= threshold;
    }
};

// Heap order: `a` is served after `b`.
struct ServedAfter {
    // priority_queue serves its greatest element first, so true means that `a` ranks lower. More
    // consumed tokens win, then the shorter raw value, then the smaller rank. With two tokens
    // consumed each, a two-token value is served before a three-token one.
    bool operator()(const PossibleMatch& a, const PossibleMatch& b) const {
        if (a.n_consumed_tokens != b.n_consumed_tokens) return a.n_consumed_tokens < b.n_consumed_tokens;
        if (a.raw_value_length != b.raw_value_length) return a.raw_value_length > b.raw_value_length;
        return a.rank > b.rank;
    }
};

using CandidateQueue = std::priority_queue<PossibleMatch, std::vector<PossibleMatch>, ServedAfter>;

std::string list_text(const std::vector<std::uint32_t>& tokens) {
    return fmt::format("[{}]", fmt::join(tokens, ", "));
}

ParserError missing_token(std::uint32_t token, const std::vector<std::uint32_t>& tokens) {
    return ParserError(ParserErrorKind::Lookup, fmt::format("Missing token {} from list {}", token, list_text(tokens)));
}

// Gives the first place of t at or after `from`. A start past the end yields nullopt, so callers
// may pass the last matched place plus one without checking it.
std::optional<std::size_t> find_from(const std::vector<std::uint32_t>& tokens, std::size_t from, std::uint32_t t) {
    for (std::size_t j = from; j < tokens.size(); ++j)
        if (tokens[j] == t) return j;
    return std::nullopt;
}

// One slot per input position. It stays absent for ordinary tokens, unknown tokens and stop words
// whose value set is empty, and such a slot ends the backward walk in insert_or_update.
struct SkippedStopWord {
    bool present = false;
    Range range;
    std::uint32_t token = 0;
};

// Scans the input once and keeps at most one open match per resolved value. An open match moves to
// the queue when it is interrupted or when the input ends. An instance serves for one scan, since
// the queue is moved out at the end.
class Matcher {
public:
    Matcher(const Parser& parser, const std::vector<Token>& tokens)
        : parser_(parser), tokens_(tokens), skipped_(tokens.size()) {}

    float threshold_of(std::uint32_t r) const { return parser_.edge_cases.contains(r) ? 1.0f : parser_.threshold; }

    ParserResult<CandidateQueue> find_possible_matches() {
        const float T = parser_.threshold;
        const auto& index = parser_.tokens_symbol_table.string_to_index;
        for (std::size_t p = 0; p < tokens_.size(); ++p) {
            const Token& token = tokens_[p];
            auto found = index.find(token.text);
            if (found == index.end()) continue;
            std::uint32_t t = found->second;
            auto set = parser_.get_resolved_values(t);
            if (!set) return std::unexpected(std::move(set.error()));
            const IndexSet& values = **set;
            if (values.empty()) continue;
            if (parser_.stop_words.contains(t)) {
                // Recorded even if no match opens here: a stop word alone opens matches for edge
                // cases only, and a later ordinary token picks it up from this slot.
                skipped_[p] = SkippedStopWord{true, token.range, t};
                // Edge cases holding this stop word; walk the smaller side.
                if (parser_.edge_cases.size() < values.size()) {
                    std::vector<std::uint32_t> hits;
                    for (std::uint32_t v : parser_.edge_cases)
                        if (values.contains(v)) hits.push_back(v);
                    // Sorting makes the order of processing independent of how edge_cases happens
                    // to be walked.
                    std::sort(hits.begin(), hits.end());
                    for (std::uint32_t v : hits)
                        if (auto r = insert_or_update(t, v, p, token.range, 1.0f); !r) return std::unexpected(r.error());
                } else {
                    for (std::uint32_t v : values)
                        if (parser_.edge_cases.contains(v))
                            if (auto r = insert_or_update(t, v, p, token.range, 1.0f); !r)
                                return std::unexpected(r.error());
                }
                // Open matches of ordinary values this stop word belongs to.
                for (auto& [r, match] : open_) {
                    // Edge cases were already handled at this position. A second update would find
                    // p equal to last_token_in_input instead of one past it, and would close and
                    // restart the match.
                    if (!values.contains(r) || parser_.edge_cases.contains(r)) continue;
                    if (auto u = update(match, t, p, token.range, T); !u) return std::unexpected(u.error());
                }
            } else {
                for (std::uint32_t r : values)
                    if (auto u = insert_or_update(t, r, p, token.range, T); !u) return std::unexpected(u.error());
            }
        }
        // Matches still open at the end of the input have had no interruption to queue them, so
        // they are tested here. Edge cases need all their tokens, other values the parser's
        // threshold.
        for (const auto& [r, match] : open_)
            if (match.reaches(threshold_of(r))) queue_.push(match);
        open_.clear();
        return std::move(queue_);
    }

private:
    ParserResult<void> insert_or_update(std::uint32_t t, std::uint32_t r, std::size_t p, Range range, float h) {
        if (auto open = open_.find(r); open != open_.end()) return update(open->second, t, p, range, h);
        auto entry = parser_.get_tokens(r);
        if (!entry) return std::unexpected(std::move(entry.error()));
        const auto& list = (*entry)->tokens;
        std::size_t n = list.size();
        auto first = find_from(list, 0, t);
        // The two lookup tables disagree if a value listed under t does not hold t itself; that is
        // reported as an error, not skipped.
        if (!first) return std::unexpected(missing_token(t, list));
        std::size_t i = *first;
        // i moves down as stop words are taken in, while j0 keeps the place of t, from which
        // update must continue searching.
        const std::size_t j0 = i;
        // Take in the stop words just before, as long as they come earlier
        // in the value.
        std::size_t range_start = range.start;
        std::size_t token_start = p;
        std::uint32_t count = 1;
        std::size_t q = p;
        // For the value "the rolling stones" and the input "the rolling", with "the" a stop word,
        // the match opens at "rolling" with i = 1. The walk then takes in "the", giving i = 0,
        // count = 2 and a range that starts at "the".
        while (q > 0 && skipped_[q - 1].present) {
            const SkippedStopWord& skipped = skipped_[q - 1];
            auto place = find_from(list, 0, skipped.token);
            if (!place || *place >= i) break;
            --i;
            ++count;
            range_start = skipped.range.start;
            --q;
            token_start = q;
        }
        // i now stands for earlier value tokens that were missed and cannot come back, so this is
        // the best share the match could still reach. Opening a three-token value at its last
        // token gives 1/3, which is dropped at a threshold of 0.5. With h at 1, nothing may be
        // missing in front.
        auto rest = static_cast<float>(n - i);
        if (rest / (static_cast<float>(i) + rest) < h) return {};
        open_.emplace(r, PossibleMatch{r, Range{range_start, range.end}, Range{token_start, p + 1},
                                       static_cast<std::uint32_t>(n), count, p, j0, (*entry)->rank});
        return {};
    }

    // Extends the match only if p directly follows its last input token and t occurs later in the
    // value. Value tokens may be passed over: "the stones" consumes 2 of the 3 tokens of "the
    // rolling stones". Otherwise the match is queued if it reaches h, and its slot restarts with t
    // alone.
    ParserResult<void> update(PossibleMatch& m, std::uint32_t t, std::size_t p, Range range, float h) {
        auto entry = parser_.get_tokens(m.resolved_value_index);
        if (!entry) return std::unexpected(std::move(entry.error()));
        const auto& list = (*entry)->tokens;
        if (p == m.last_token_in_input + 1) {
            if (auto j = find_from(list, m.last_token_in_resolution + 1, t)) {
                m.range.end = range.end;
                m.tokens_range.end += 1;
                m.n_consumed_tokens += 1;
                m.last_token_in_input = p;
                m.last_token_in_resolution = *j;
                return {};
            }
        }
        // This must come before m is overwritten below, or the finished match would be lost. For
        // the value "new york" and the input "york york" at 0.5, the first "york" is queued here
        // and the second starts afresh.
        if (m.reaches(h)) queue_.push(m);
        auto j = find_from(list, 0, t);
        if (!j) return std::unexpected(missing_token(t, list));
        m = PossibleMatch{m.resolved_value_index, range, Range{p, p + 1}, static_cast<std::uint32_t>(list.size()),
                          1, p, *j, (*entry)->rank};
        return {};
    }

    const Parser& parser_;
    const std::vector<Token>& tokens_;
    std::vector<SkippedStopWord> skipped_;
    std::unordered_map<std::uint32_t, PossibleMatch, Fnv1aHash> open_;
    CandidateQueue queue_;
};

// Greedy choice: the best candidate whose tokens are all free wins and claims them. The queue is
// taken by value because shortened candidates are pushed back into it.
ParserResult<std::vector<ParsedValue>> filter_possible_matches(const Parser& parser, std::string_view text,
                                                        const std::vector<Token>& tokens, CandidateQueue queue) {
    const std::size_t n = tokens.size();
    std::vector<bool> taken(n, false);
    std::size_t n_taken = 0;
    std::vector<ParsedValue> results;
    while (n_taken < n && !queue.empty()) {
        PossibleMatch c = queue.top();
        queue.pop();
        std::size_t first = c.tokens_range.start;
        std::size_t last = std::min(c.tokens_range.end, n);
        bool free = true;
        for (std::size_t p = first; p < last && free; ++p) free = !taken[p];
        if (free) {
            const auto& resolved = parser.resolved_symbol_table.index_to_resolved;
            auto it = resolved.find(c.resolved_value_index);
            if (it == resolved.end())
                return std::unexpected(
                    ParserError(ParserErrorKind::Lookup,
                                fmt::format("Missing key for resolved value {}", c.resolved_value_index)));
            // The raw value runs from the first token's first byte to the last token's end, so it
            // keeps the white space of the input between them.
            std::size_t byte_start = tokens[first].byte_start;
            std::size_t byte_end = tokens[last - 1].byte_end;
            results.push_back(ParsedValue{it->second, c.range, std::string(text.substr(byte_start, byte_end - byte_start))});
            for (std::size_t p = first; p < last; ++p) taken[p] = true;
            n_taken += last - first;
            continue;
        }
        // Cut the candidate down to its tokens that are still free.
        std::optional<std::size_t> f, l;
        // Candidates are served in order of falling width, so every earlier winner is at least as
        // wide as this one and none lies strictly inside it. The free tokens therefore form one
        // run, and the cut is always narrower than before, which makes the loop end.
        for (std::size_t p = first; p < last; ++p) {
            if (taken[p]) continue;
            if (!f) f = p;
            l = p;
        }
        if (!f) continue;
        PossibleMatch cut = c;
        // If tokens 0 and 1 are taken, a candidate over tokens 1 and 2 shrinks to token 2 alone.
        // For a two-token value that leaves 1 of 2, enough at a threshold of 0.5.
        cut.range = Range{tokens[*f].range.start, tokens[*l].range.end};
        cut.tokens_range = Range{*f, *l + 1};
        cut.n_consumed_tokens = static_cast<std::uint32_t>(*l - *f + 1);
        cut.last_token_in_input = 0;
        cut.last_token_in_resolution = 0;
        float h = parser.edge_cases.contains(cut.resolved_value_index) ? 1.0f : parser.threshold;
        // The cut goes back through the queue instead of being accepted at once, as a candidate
        // with more tokens may still be waiting.
        if (cut.reaches(h)) queue.push(cut);
    }
    // Winners come out in order of priority; callers get them in text order. They share no token,
    // so no two starts are equal.
    std::sort(results.begin(), results.end(),
              [](const ParsedValue& a, const ParsedValue& b) { return a.range.start < b.range.start; });
    return results;
}

}  // namespace

// Text without tokens gives an empty list, not an error. A failure in either stage is wrapped in a
// Match error that carries the original as its cause. The matcher refers to `tokens`, which
// therefore has to be declared first.
ParserResult<std::vector<ParsedValue>> Parser::run(std::string_view text) const {
    std::vector<Token> tokens = split(text);
    Matcher matcher(*this, tokens);
    auto queue = matcher.find_possible_matches();
    if (!queue)
        return std::unexpected(ParserError(ParserErrorKind::Match, "Error when finding possible matches",
                                           std::move(queue.error())));
    auto results = filter_possible_matches(*this, text, tokens, std::move(*queue));
    if (!results)
        return std::unexpected(ParserError(ParserErrorKind::Match, "Error when filtering possible matches",
                                           std::move(results.error())));
    return results;
}

}  // namespace vokra::gazetteer
