#include "literal_list.hpp"

#include <algorithm>
#include <string>
#include <utility>

namespace grammar::detail {

namespace {

constexpr std::uint32_t kUnset = ~std::uint32_t{0};
// Longer lists are left to the engine: the reading multiplies the
// alternatives of every piece, and a list this long is no longer short.
constexpr std::size_t kMaxTexts = 1024;
constexpr std::size_t kMaxBytes = 64 * 1024;

// One way through the expression: the text it matches and where each group
// lies in it (kUnset pairs for a group that took no part).
struct Way {
    std::string text;
    std::vector<std::uint32_t> groups;
};
using Ways = std::vector<Way>;

bool is_ascii_alnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The length of the UTF-8 character led by `lead`; 0 for a byte that leads
// none.
std::size_t char_length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xF0 && lead < 0xF8) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 0;
}

// The ways through an expression in the order a backtracking search tries
// them: alternatives left to right, a greedy "?" with its piece before
// without, and a sequence trying its first piece's ways first. With no
// look-around and nothing after the sequence, the first way whose text lies
// at a start is the match there.
class Reader {
public:
    Reader(std::string_view s, std::size_t groups) : s_(s), groups_(groups) {}

    std::optional<Ways> read() {
        auto ways = alternation();
        if (!ways || at_ != s_.size() || next_group_ != groups_) return std::nullopt;
        return ways;
    }

private:
    bool done() const { return at_ >= s_.size(); }
    char peek() const { return s_[at_]; }

    Way empty_way() const { return Way{std::string(), std::vector<std::uint32_t>(2 * groups_, kUnset)}; }

    static bool too_long(std::size_t texts, std::size_t bytes) { return texts > kMaxTexts || bytes > kMaxBytes; }

    std::optional<Ways> alternation() {
        auto ways = sequence();
        if (!ways) return std::nullopt;
        while (!done() && peek() == '|') {
            ++at_;
            auto next = sequence();
            if (!next || too_long(ways->size() + next->size(), 0)) return std::nullopt;
            for (auto& w : *next) ways->push_back(std::move(w));
        }
        return ways;
    }

    std::optional<Ways> sequence() {
        Ways ways{empty_way()};
        while (!done() && peek() != '|' && peek() != ')') {
            auto piece = atom();
            if (!piece) return std::nullopt;
            if (!done() && peek() == '?') {
                ++at_;
                // A lazy or possessive "?" changes which way is taken first.
                if (!done() && (peek() == '?' || peek() == '+')) return std::nullopt;
                piece->push_back(empty_way());
            } else if (!done() && (peek() == '*' || peek() == '+' || peek() == '{')) {
                return std::nullopt;
            }
            auto joined = then(ways, *piece);
            if (!joined) return std::nullopt;
            ways = std::move(*joined);
        }
        return ways;
    }

    // Every way of `a` followed by every way of `b`, a's first.
    std::optional<Ways> then(const Ways& a, const Ways& b) const {
        std::size_t bytes = 0;
        for (const auto& x : a) {
            for (const auto& y : b) bytes += x.text.size() + y.text.size();
        }
        if (too_long(a.size() * b.size(), bytes)) return std::nullopt;
        Ways out;
        out.reserve(a.size() * b.size());
        for (const auto& x : a) {
            for (const auto& y : b) {
                Way w{x.text + y.text, x.groups};
                const auto shift = static_cast<std::uint32_t>(x.text.size());
                for (std::size_t g = 0; g < 2 * groups_; ++g) {
                    if (y.groups[g] != kUnset) w.groups[g] = y.groups[g] + shift;
                }
                out.push_back(std::move(w));
            }
        }
        return out;
    }

    std::optional<Ways> atom() {
        const char c = peek();
        switch (c) {
        case '(': return group();
        case '[': return char_class();
        case '\\': {
            // Escaped punctuation stands for itself; an escaped letter or
            // digit is a class, an anchor or a reference.
            if (at_ + 1 >= s_.size()) return std::nullopt;
            const char e = s_[at_ + 1];
            if (is_ascii_alnum(e) || static_cast<unsigned char>(e) >= 0x80) return std::nullopt;
            at_ += 2;
            return literal(std::string(1, e));
        }
        case '.':
        case '^':
        case '$':
        case '*':
        case '+':
        case '?':
        case '{':
        case '}':
        case ']':
            return std::nullopt;
        default:
            break;
        }
        auto ch = character();
        if (!ch) return std::nullopt;
        return literal(std::move(*ch));
    }

    // The UTF-8 character at at_, moving past it.
    std::optional<std::string> character() {
        const std::size_t n = char_length(static_cast<unsigned char>(peek()));
        if (n == 0 || at_ + n > s_.size()) return std::nullopt;
        std::string ch(s_.substr(at_, n));
        at_ += n;
        return ch;
    }

    Ways literal(std::string text) const {
        Way w = empty_way();
        w.text = std::move(text);
        return Ways{std::move(w)};
    }

    std::optional<Ways> group() {
        ++at_;
        std::optional<std::size_t> number;
        if (!done() && peek() == '?') {
            // Only "(?:": options, names, look-around and the rest are the
            // engine's.
            if (!s_.substr(at_).starts_with("?:")) return std::nullopt;
            at_ += 2;
        } else if (!done() && peek() == '*') {
            return std::nullopt;
        } else {
            number = next_group_++;
            if (*number >= groups_) return std::nullopt;
        }
        auto inner = alternation();
        if (!inner || done() || peek() != ')') return std::nullopt;
        ++at_;
        if (number) {
            for (auto& w : *inner) {
                w.groups[2 * *number] = 0;
                w.groups[2 * *number + 1] = static_cast<std::uint32_t>(w.text.size());
            }
        }
        return inner;
    }

    // A class listing plain characters (escaped punctuation included, and a
    // '-' first or last): one way per member. Negation, ranges, escapes of
    // letters and POSIX names are the engine's.
    std::optional<Ways> char_class() {
        ++at_;
        Ways members;
        const std::size_t first = at_;
        while (!done() && peek() != ']') {
            const char c = peek();
            std::string member;
            // A '-' first or last in the class stands for itself; anywhere
            // else it makes a range.
            const bool lone_dash = c == '-' && (at_ == first || (at_ + 1 < s_.size() && s_[at_ + 1] == ']'));
            if (lone_dash) {
                member.assign(1, c);
                ++at_;
            } else if (c == '\\') {
                if (at_ + 1 >= s_.size()) return std::nullopt;
                const char e = s_[at_ + 1];
                if (is_ascii_alnum(e) || static_cast<unsigned char>(e) >= 0x80) return std::nullopt;
                member.assign(1, e);
                at_ += 2;
            } else if (c == '^' || c == '-' || c == '[') {
                return std::nullopt;
            } else {
                auto ch = character();
                if (!ch) return std::nullopt;
                member = std::move(*ch);
            }
            const bool seen =
                std::any_of(members.begin(), members.end(), [&](const Way& w) { return w.text == member; });
            if (!seen) members.push_back(literal(std::move(member)).front());
        }
        if (done() || members.empty()) return std::nullopt;
        ++at_;
        return members;
    }

    std::string_view s_;
    std::size_t at_ = 0;
    std::size_t groups_;
    std::size_t next_group_ = 0;
};

}  // namespace

std::optional<LiteralList> LiteralList::of(std::string_view source, std::size_t groups) {
    auto ways = Reader(source, groups).read();
    if (!ways) return std::nullopt;
    LiteralList list;
    list.groups_ = groups;
    list.nodes_.emplace_back();
    // The trie with each node's children in a list of its own, flattened
    // below.
    std::vector<std::vector<std::pair<unsigned char, std::uint32_t>>> children(1);
    for (std::uint32_t i = 0; i < ways->size(); ++i) {
        const Way& w = (*ways)[i];
        list.texts_.push_back(w.text);
        list.group_ranges_.insert(list.group_ranges_.end(), w.groups.begin(), w.groups.end());
        std::uint32_t node = 0;
        for (const char c : w.text) {
            const auto byte = static_cast<unsigned char>(c);
            auto& kids = children[node];
            auto it = std::find_if(kids.begin(), kids.end(), [&](const auto& e) { return e.first == byte; });
            if (it == kids.end()) {
                const auto fresh = static_cast<std::uint32_t>(list.nodes_.size());
                list.nodes_.emplace_back();
                children.emplace_back();
                // `kids` may have moved with `children`.
                children[node].emplace_back(byte, fresh);
                node = fresh;
            } else {
                node = it->second;
            }
        }
        // An earlier text equal to this one is always taken first.
        if (list.nodes_[node].best == kNone) list.nodes_[node].best = i;
    }
    for (std::uint32_t n = 0; n < children.size(); ++n) {
        auto& kids = children[n];
        std::sort(kids.begin(), kids.end());
        if (n == 0) {
            for (const auto& [byte, node] : kids) list.root_[byte] = node;
            continue;
        }
        list.nodes_[n].first = static_cast<std::uint32_t>(list.edges_.size());
        list.nodes_[n].count = static_cast<std::uint32_t>(kids.size());
        for (const auto& [byte, node] : kids) list.edges_.push_back(Edge{byte, node});
    }
    return list;
}

std::uint32_t LiteralList::child(std::uint32_t node, unsigned char byte) const noexcept {
    const Node& n = nodes_[node];
    for (std::uint32_t e = n.first; e < n.first + n.count; ++e) {
        if (edges_[e].byte == byte) return edges_[e].node;
        if (edges_[e].byte > byte) break;
    }
    return 0;
}

std::uint32_t LiteralList::best_at(std::string_view text, std::size_t start) const noexcept {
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

std::optional<Captures> LiteralList::find_at(std::string_view text, std::size_t from) const {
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
        if (ranges[2 * g] == kUnset) {
            caps.emplace_back(std::nullopt);
        } else {
            caps.emplace_back(ByteRange{begin + ranges[2 * g], begin + ranges[2 * g + 1]});
        }
    }
    return caps;
}

}  // namespace grammar::detail
