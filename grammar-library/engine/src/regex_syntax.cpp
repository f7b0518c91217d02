/*
 * Parses an expression's source into a tree of nodes by recursive descent, and computes from such
 * a tree how few and how many bytes a match can span. One Reader serves one read(): alternation()
 * calls sequence(), which calls atom() and then quantified(), and a group leads back into
 * alternation(). These methods share a single cursor into the source, and a nullopt from one is
 * passed up until the whole read gives nothing. byte_lengths() is a separate recursive walk over a
 * finished tree and needs no Reader.
 */
#include "regex_syntax.hpp"

#include <algorithm>
#include <utility>

namespace grammar::detail::syntax {

namespace {

// Splits escapes in two: a backslash before a letter or digit has a meaning of its own, while
// before other ASCII it stands for that character. Explicit ranges keep the answer independent of
// the locale.
bool is_ascii_alnum(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The bytes of the UTF-8 character led by `lead`; 0 for a byte inside one.
std::size_t char_length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 0;
}

// The parsing methods begin with at_ on the first byte of their construct and, on success, leave
// it just past the last one. After a failure at_ may stand anywhere, which does no harm because
// nothing retries from there.
class Reader {
public:
    explicit Reader(std::string_view s) : s_(s) {}

    std::optional<Tree> read() {
        auto root = alternation();
        // alternation() also stops at a ')' that no group opened, so "a)" parses as "a" with at_
        // at 1 of 2. The position check turns that into a refusal.
        if (!root || at_ != s_.size()) return std::nullopt;
        return Tree{std::move(*root), captures_};
    }

private:
    bool done() const { return at_ >= s_.size(); }
    // Needs !done(); callers test that first, since indexing past the end of a string_view is
    // undefined.
    char peek() const { return s_[at_]; }

    std::optional<Node> alternation() {
        auto first = sequence();
        if (!first) return std::nullopt;
        // A lone branch is handed up as its bare Sequence, so an Alternation from here has at
        // least two children.
        if (done() || peek() != '|') return first;
        Node either{.kind = Node::Kind::Alternation};
        either.children.push_back(std::move(*first));
        while (!done() && peek() == '|') {
            ++at_;
            // Nothing after the '|' still counts as a branch: "a|" gives a second, empty Sequence,
            // which matches the empty text.
            auto next = sequence();
            if (!next) return std::nullopt;
            either.children.push_back(std::move(*next));
        }
        return either;
    }

    std::optional<Node> sequence() {
        Node pieces{.kind = Node::Kind::Sequence};
        // The '|' or ')' is left unread for alternation() or group(), which decide whether it
        // belongs there.
        while (!done() && peek() != '|' && peek() != ')') {
            auto a = atom();
            if (!a) return std::nullopt;
            auto q = quantified(std::move(*a));
            if (!q) return std::nullopt;
            pieces.children.push_back(std::move(*q));
        }
        return pieces;
    }

    // Takes at most one quantifier with its optional mark. In "a**" the second '*' is left for
    // atom(), which refuses it because it has nothing to repeat.
    std::optional<Node> quantified(Node a) {
        if (done()) return a;
        // min and max both start at 1, so each branch sets only the bound that differs: '?' gives
        // 0 to 1, '+' gives 1 to unbounded.
        Node repeat{.kind = Node::Kind::Repeat};
        const char c = peek();
        repeat.written = c;
        if (c == '?') {
            repeat.min = 0;
        } else if (c == '*') {
            repeat.min = 0;
            repeat.max = Node::kUnbounded;
        } else if (c == '+') {
            repeat.max = Node::kUnbounded;
        } else if (c == '{') {
            if (!braces(repeat)) return std::nullopt;
            --at_;  // braces() stops after '}'; the common step below moves past it
        } else {
            return a;
        }
        ++at_;
        if (!done() && peek() == '?') {
            repeat.mode = RepeatMode::Lazy;
            ++at_;
        } else if (!done() && peek() == '+') {
            repeat.mode = RepeatMode::Possessive;
            ++at_;
        }
        repeat.children.push_back(std::move(a));
        return repeat;
    }

    // "{n}", "{n,}", "{n,m}" (numbers of at most six digits): the bounds,
    // with at_ just past the '}'; false for any other use of '{'.
    bool braces(Node& repeat) {
        // Works on a local index, so at_ and `repeat` change only once the whole form has proved
        // valid.
        std::size_t i = at_ + 1;
        // Reads digits from i and reports whether there were some, so "{,3}" is refused. The
        // six-digit limit rules out overflow; with a seventh digit, i stops on that digit, which
        // is neither ',' nor '}', and the form fails.
        auto number = [&](std::size_t& out) {
            const std::size_t begin = i;
            out = 0;
            while (i < s_.size() && s_[i] >= '0' && s_[i] <= '9' && i - begin < 6) out = out * 10 + static_cast<std::size_t>(s_[i++] - '0');
            return i > begin;
        };
        std::size_t min = 0;
        if (!number(min)) return false;
        // Covers "{n}", where both bounds are equal: "{2}" gives 2 and 2.
        std::size_t max = min;
        if (i < s_.size() && s_[i] == ',') {
            ++i;
            // number() has already set max to 0 when it finds no digits, so "{2,}" needs it
            // replaced here.
            if (!number(max)) max = Node::kUnbounded;
        }
        if (i >= s_.size() || s_[i] != '}' || max < min) return false;
        at_ = i + 1;
        repeat.min = min;
        repeat.max = max;
        return true;
    }

    // Called by sequence() only when a byte is left and it is neither '|' nor ')', so those two
    // have no case here.
    std::optional<Node> atom() {
        const char c = peek();
        switch (c) {
        case '(': return group();
        case '[': return char_class();
        case '\\': return escape();
        case '.': ++at_; return Node{.kind = Node::Kind::Any};
        case '^':
        case '$': ++at_; return Node{.kind = Node::Kind::Anchor, .text = std::string(1, c)};
        case '*':
        case '+':
        case '?':
        case '{':
        case ']':
        case '}': return std::nullopt;
        default: break;
        }
        // One character, all its bytes: a quantifier after it repeats the
        // whole character.
        const std::size_t n = char_length(static_cast<unsigned char>(c));
        // Refuses a byte from inside a character and a character cut off by the end of the source,
        // so `text` holds the full length its lead byte announces.
        if (n == 0 || at_ + n > s_.size()) return std::nullopt;
        Node one{.kind = Node::Kind::Char, .text = std::string(s_.substr(at_, n))};
        at_ += n;
        return one;
    }

    std::optional<Node> group() {
        ++at_;
        Node g{.kind = Node::Kind::Group};
        if (!done() && peek() == '?') {
            const auto rest = s_.substr(at_);
            if (rest.starts_with("?:")) {
                g.group = GroupKind::NonCapture;
                at_ += 2;
            } else if (rest.starts_with("?>")) {
                g.group = GroupKind::Atomic;
                at_ += 2;
            } else if (rest.starts_with("?=") || rest.starts_with("?!")) {
                // Positive and negative lookarounds become the same kind; the node does not record
                // which sign was written.
                g.group = GroupKind::LookAhead;
                at_ += 2;
            } else if (rest.starts_with("?<=") || rest.starts_with("?<!")) {
                // Must be tested before "?<", which is a prefix of both and would take a
                // lookbehind for a named group.
                g.group = GroupKind::LookBehind;
                at_ += 3;
            } else if (rest.starts_with("?<") || rest.starts_with("?P<")) {
                const auto close = s_.find('>', at_);
                if (close == std::string_view::npos) return std::nullopt;
                g.group = GroupKind::Named;
                // The name is skipped, not stored, and `capture` keeps its default 0. Check
                // `group` before relying on that number.
                at_ = close + 1;
            } else {
                // Options, branch resets, conditions, recursion, comments.
                return std::nullopt;
            }
        } else if (!done() && peek() == '*') {
            return std::nullopt;  // verbs
        } else {
            g.group = GroupKind::Capture;
            // The number is taken before the contents are read, so groups count by their opening
            // parenthesis: in "((a)b)" the outer is 0 and the inner 1.
            g.capture = captures_++;
        }
        auto inner = alternation();
        if (!inner || done() || peek() != ')') return std::nullopt;
        ++at_;
        g.children.push_back(std::move(*inner));
        return g;
    }

    // Works on a local index and moves at_ only after the closing ']' is found. The loop's ++i
    // steps past the last byte of each member, so branches that read more leave i on that last
    // byte.
    std::optional<Node> char_class() {
        Node c{.kind = Node::Kind::Class};
        std::size_t i = at_ + 1;
        if (i < s_.size() && s_[i] == '^') {
            c.negated = true;
            ++i;
        }
        // A '-' after a member and before the end makes a range.
        bool after_member = false;
        bool first = true;
        for (; i < s_.size(); ++i) {
            const char ch = s_[i];
            // A ']' in first place, also after '^', is a member: "[]a]" holds ']' and 'a'. It
            // follows that a class read here has at least one item.
            if (ch == ']' && !first) break;
            first = false;
            ClassItem item;
            if (ch == '-' && after_member && i + 1 < s_.size() && s_[i + 1] != ']') {
                item.kind = ClassItem::Kind::RangeDash;
                // The range's end is only peeked at; the next turn reads it as an item of its own.
                // "[a-z]" gives 'a', a RangeDash with `to` 'z', then 'z'.
                item.to = static_cast<unsigned char>(s_[i + 1]);
                c.items.push_back(std::move(item));
                after_member = false;
                continue;
            }
            after_member = true;
            if (ch == '\\') {
                if (i + 1 >= s_.size()) return std::nullopt;
                const auto e = static_cast<unsigned char>(s_[++i]);
                if (e >= 0x80) return std::nullopt;
                if (!is_ascii_alnum(e)) {
                    item.kind = ClassItem::Kind::EscapedChar;
                    item.text.assign(1, static_cast<char>(e));
                } else {
                    item.kind = ClassItem::Kind::Escape;
                    item.letter = static_cast<char>(e);
                    // \p{..}, \x{..} and the like: the braces are the escape's.
                    const bool braced = e == 'p' || e == 'P' || e == 'x' || e == 'o' || e == 'N';
                    if (braced && i + 1 < s_.size() && s_[i + 1] == '{') {
                        const auto close = s_.find('}', i + 1);
                        if (close == std::string_view::npos) return std::nullopt;
                        i = close;
                    }
                }
                c.items.push_back(std::move(item));
                continue;
            }
            if (ch == '[' && i + 1 < s_.size() && s_[i + 1] == ':') {
                const auto close = s_.find(":]", i + 2);
                if (close == std::string_view::npos) return std::nullopt;
                item.kind = ClassItem::Kind::Posix;
                c.items.push_back(std::move(item));
                i = close + 1;
                continue;
            }
            if (ch == '[') {
                item.kind = ClassItem::Kind::Bracket;
                c.items.push_back(std::move(item));
                continue;
            }
            // The whole character is one member.
            const std::size_t n = char_length(static_cast<unsigned char>(ch));
            if (n == 0 || i + n > s_.size()) return std::nullopt;
            item.text.assign(s_.substr(i, n));
            c.items.push_back(std::move(item));
            i += n - 1;
        }
        // Reached without a break, this means the class was never closed.
        if (i >= s_.size()) return std::nullopt;
        at_ = i + 1;
        return c;
    }

    std::optional<Node> escape() {
        if (at_ + 1 >= s_.size()) return std::nullopt;
        const auto e = static_cast<unsigned char>(s_[at_ + 1]);
        // Steps past the backslash and the letter, so the cases below look at what follows the
        // letter.
        at_ += 2;
        if (e >= 0x80) return std::nullopt;
        if (!is_ascii_alnum(e)) return Node{.kind = Node::Kind::Char, .text = std::string(1, static_cast<char>(e))};
        Node escape{.kind = Node::Kind::Escape, .letter = static_cast<char>(e)};
        switch (e) {
        case 'b':
        case 'B':
        case 'A':
        case 'z':
        case 'Z':
        case 'G':
        case 'd':
        case 'D':
        case 'w':
        case 'W':
        case 's':
        case 'S':
        case 'h':
        case 'H':
        case 'v':
        case 'V':
        case 'N':
        case 'X':
        case 'R': return escape;
        case 'p':
        case 'P':
        case 'x':
            // \p{..} / \x{..}, or the one-letter / two-digit short forms.
            if (!done() && peek() == '{') {
                const auto close = s_.find('}', at_);
                if (close == std::string_view::npos) return std::nullopt;
                at_ = close + 1;
            } else if (e == 'x') {
                while (!done() && is_hex(peek())) ++at_;
            } else if (!done()) {
                ++at_;
            }
            return escape;
        default:
            // Back references, \Q..\E quoting, \K and the rest.
            return std::nullopt;
        }
    }

    static bool is_hex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

    std::string_view s_;
    std::size_t at_ = 0;
    std::size_t captures_ = 0;
};

}  // namespace

// The nodes own their text as std::string, so `source` need only live for the duration of the
// call.
std::optional<Tree> read(std::string_view source) { return Reader(source).read(); }

namespace {

constexpr std::size_t kCharBytes = 4;

// kUnbounded is the largest size_t, so a plain sum with it would wrap round to a small number.
std::size_t add_bounded(std::size_t a, std::size_t b) {
    return a == Node::kUnbounded || b == Node::kUnbounded ? Node::kUnbounded : a + b;
}

std::size_t times_bounded(std::size_t a, std::size_t n) {
    // Zero comes first because an empty piece repeated without limit still spans no bytes: 0 times
    // kUnbounded is 0.
    if (a == 0 || n == 0) return 0;
    // Dividing finds an overflow before the product is formed; such a product counts as unbounded.
    if (a == Node::kUnbounded || n == Node::kUnbounded || a > Node::kUnbounded / n) return Node::kUnbounded;
    return a * n;
}

// A class matches one character: of the bytes of its members when each is
// written as itself, of one to four bytes otherwise.
ByteLengths class_lengths(const Node& c) {
    if (c.negated || c.items.empty()) return {1, kCharBytes};
    // Starts from opposite extremes so that the first member replaces both. A class of one 1-byte
    // and one 2-byte character ends as {1, 2}.
    ByteLengths l{Node::kUnbounded, 0};
    for (const ClassItem& item : c.items) {
        if (item.kind != ClassItem::Kind::Char && item.kind != ClassItem::Kind::EscapedChar) return {1, kCharBytes};
        l.fewest = std::min(l.fewest, item.text.size());
        l.most = std::max(l.most, item.text.size());
    }
    return l;
}

ByteLengths escape_lengths(char letter) {
    switch (letter) {
    case 'b':
    case 'B':
    case 'A':
    case 'z':
    case 'Z':
    case 'G': return {0, 0};
    // A grapheme cluster is any number of characters.
    case 'X': return {1, Node::kUnbounded};
    default: return {1, kCharBytes};
    }
}

}  // namespace

// Works from the leaves up. For "(?:ab|c){2,3}" the branches give {2, 2} and {1, 1}, the
// alternation {1, 2}, and the repetition {2, 6}.
ByteLengths byte_lengths(const Node& node) {
    switch (node.kind) {
    case Node::Kind::Char: return {node.text.size(), node.text.size()};
    case Node::Kind::Class: return class_lengths(node);
    case Node::Kind::Escape: return escape_lengths(node.letter);
    case Node::Kind::Any: return {1, kCharBytes};
    case Node::Kind::Anchor: return {0, 0};
    case Node::Kind::Group:
        // A lookaround consumes nothing, whatever its contents could span.
        if (node.group == GroupKind::LookAhead || node.group == GroupKind::LookBehind) return {0, 0};
        return node.children.empty() ? ByteLengths{0, 0} : byte_lengths(node.children[0]);
    case Node::Kind::Repeat: {
        // Relies on a Repeat having a child, which quantified() adds to each one it returns; a
        // tree built by hand must do the same.
        const ByteLengths one = byte_lengths(node.children[0]);
        return {times_bounded(one.fewest, node.min), times_bounded(one.most, node.max)};
    }
    case Node::Kind::Sequence: {
        ByteLengths all{0, 0};
        for (const Node& c : node.children) {
            const ByteLengths l = byte_lengths(c);
            all.fewest = add_bounded(all.fewest, l.fewest);
            all.most = add_bounded(all.most, l.most);
        }
        return all;
    }
    case Node::Kind::Alternation: {
        ByteLengths any{Node::kUnbounded, 0};
        for (const Node& c : node.children) {
            const ByteLengths l = byte_lengths(c);
            any.fewest = std::min(any.fewest, l.fewest);
            any.most = std::max(any.most, l.most);
        }
        // With no branches `any` would still hold its starting extremes, a fewest of kUnbounded
        // above a most of 0.
        return node.children.empty() ? ByteLengths{0, 0} : any;
    }
    }
    // Reached only by a kind outside the enum; the default {0, kUnbounded} promises nothing about
    // the length.
    return {};
}

}  // namespace grammar::detail::syntax
