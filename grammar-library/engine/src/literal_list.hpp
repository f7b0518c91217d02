#pragma once
// An expression that can only match one of a short list of fixed texts
// ("el|la", "(?:尾|台|名|...)", "(月曜|火曜)日?", "[、,，]"), read from its
// source and searched by a byte trie instead of the general engine. Most
// rule expressions are of this kind, and for them the engine's cost per
// search (setting up the match, trying every alternative at every start)
// is most of the work.
//
// The reading is exact or nothing: only literal characters, escaped
// punctuation, classes listing plain characters, groups (capturing or not),
// alternation and a greedy "?" are followed. Anything else (anchors,
// look-around, classes with ranges or properties, other quantifiers,
// options) leaves the expression to the engine.

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "grammar/engine/regex.hpp"

namespace grammar::detail {

namespace syntax {
struct Tree;
}  // namespace syntax

class LiteralList {
public:
    // The list an expression (the tree of its source as handed to the
    // engine, matched case-sensitively) can match, in the order the engine
    // prefers them; null when the tree holds anything the reading does not
    // follow, or when the list would be too long. `groups` counts the
    // engine's capture groups (group 0 excluded).
    static std::optional<LiteralList> of(const syntax::Tree& tree, std::size_t groups);

    // The leftmost-first match in text[from..]: at the first start where a
    // text of the list is found, the earliest text of the list found there.
    // The text is well-formed UTF-8; `from` lies on a character boundary
    // when the list holds the empty text (none can start inside a character
    // otherwise).
    std::optional<Captures> find_at(std::string_view text, std::size_t from) const;

    // The ends of the texts of the list found at `start`, longest first,
    // each once: every way the expression matches there.
    template <class F>
    void for_each_end_at(std::string_view text, std::size_t start, F&& on_end) const {
        // The trie is walked from the start: deeper nodes end longer texts,
        // so the ends are gathered first and handed on longest first.
        SmallVec<std::uint32_t, 8> ends;
        if (nodes_[0].best != kNone) ends.push_back(static_cast<std::uint32_t>(start));
        if (start < text.size()) {
            std::uint32_t node = root_[static_cast<unsigned char>(text[start])];
            for (std::size_t at = start + 1; node != 0; ++at) {
                if (nodes_[node].best != kNone) ends.push_back(static_cast<std::uint32_t>(at));
                if (at == text.size()) break;
                node = child(node, static_cast<unsigned char>(text[at]));
            }
        }
        for (std::size_t i = ends.size(); i > 0; --i) on_end(ends[i - 1]);
    }

    std::size_t size() const noexcept { return texts_.size(); }
    const std::vector<std::string>& texts() const noexcept { return texts_; }
    bool holds_empty() const noexcept { return nodes_[0].best != kNone; }
    // The length in bytes of the longest text.
    std::size_t longest() const noexcept {
        std::size_t n = 0;
        for (const auto& t : texts_) n = std::max(n, t.size());
        return n;
    }

private:
    static constexpr std::uint32_t kNone = ~std::uint32_t{0};
    struct Node {
        // The earliest text of the list that ends here, or kNone.
        std::uint32_t best = kNone;
        // Its children: edges_[first .. first + count), ordered by byte.
        std::uint32_t first = 0;
        std::uint32_t count = 0;
    };
    struct Edge {
        unsigned char byte;
        std::uint32_t node;
    };

    // The earliest text of the list found at `start`, or kNone. In line:
    // asked at every place a search tries.
    std::uint32_t best_at(std::string_view text, std::size_t start) const noexcept {
        std::uint32_t best = nodes_[0].best;
        if (start >= text.size()) return best;
        std::uint32_t node = root_[static_cast<unsigned char>(text[start])];
        for (std::size_t at = start + 1; node != 0; ++at) {
            best = std::min(best, nodes_[node].best);
            if (at == text.size()) break;
            node = child(node, static_cast<unsigned char>(text[at]));
        }
        return best;
    }
    // The node under `node` (not the root) by `byte`, or 0.
    std::uint32_t child(std::uint32_t node, unsigned char byte) const noexcept {
        const Node& n = nodes_[node];
        for (std::uint32_t e = n.first; e < n.first + n.count; ++e) {
            if (edges_[e].byte == byte) return edges_[e].node;
            if (edges_[e].byte > byte) break;
        }
        return 0;
    }

    std::size_t groups_ = 0;
    // The texts, in the order the engine prefers them.
    std::vector<std::string> texts_;
    // Per text: its groups' ranges relative to its start (groups_ pairs
    // each, {kNone, kNone} for a group that took no part).
    std::vector<std::uint32_t> group_ranges_;
    // The trie; node 0 is the root (the empty text), reached by no edge,
    // its children by first byte in root_ (0 for none).
    std::vector<Node> nodes_;
    std::vector<Edge> edges_;
    std::array<std::uint32_t, 256> root_{};
};

// In line: most searches of a parse are of lists.
inline std::optional<Captures> LiteralList::find_at(std::string_view text, std::size_t from) const {
    if (from > text.size()) return std::nullopt;
    std::size_t start = from;
    std::uint32_t best = best_at(text, start);
    // With the empty text in the list, a match starts at `from` itself.
    if (best == kNone) {
        // Every text of the list is well-formed UTF-8: none can start on a
        // byte inside a character, and only a byte that starts a text can
        // start a match.
        const auto* const bytes = reinterpret_cast<const unsigned char*>(text.data());
        for (++start; start < text.size(); ++start) {
            if (root_[bytes[start]] == 0) continue;
            best = best_at(text, start);
            if (best != kNone) break;
        }
        if (best == kNone) return std::nullopt;
    }
    Captures caps;
    caps.reserve(groups_ + 1);
    const auto begin = static_cast<std::uint32_t>(start);
    caps.emplace_back(ByteRange{begin, begin + static_cast<std::uint32_t>(texts_[best].size())});
    const std::uint32_t* ranges = group_ranges_.data() + 2 * groups_ * best;
    for (std::size_t g = 0; g < groups_; ++g) {
        if (ranges[2 * g] == kNone) {
            caps.emplace_back(std::nullopt);
        } else {
            caps.emplace_back(ByteRange{begin + ranges[2 * g], begin + ranges[2 * g + 1]});
        }
    }
    return caps;
}

// An expression matching a run of one or more characters of a short list
// ("[一二三]+", "(x+)"), read from its tree and searched by walking the
// text: leftmost-first and greedy, a match is the run at the first
// character of the list found.
class CharRun {
public:
    // The run an expression (the tree of its source, matched
    // case-sensitively) matches, written as a plain class or one character
    // under a greedy "+", alone or as the whole of a group; null for any
    // other expression. `groups` counts the engine's capture groups.
    static std::optional<CharRun> of(const syntax::Tree& tree, std::size_t groups);

    // The leftmost-first match in text[from..]: the text is well-formed
    // UTF-8 and `from` lies on a character boundary.
    std::optional<Captures> find_at(std::string_view text, std::size_t from) const;

    // The characters a run is made of.
    const std::vector<std::string>& members() const noexcept { return members_; }

private:
    // The bytes of the character of the list at text[at..], or 0.
    std::size_t member_at(std::string_view text, std::size_t at) const noexcept;

    std::vector<std::string> members_;
    // Whether a byte starts a character of the list.
    std::array<bool, 256> leads_{};
    // Whether group 1 spans the run.
    bool captured_ = false;
};

}  // namespace grammar::detail
