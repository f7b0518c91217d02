#include "literal_list.hpp"

#include "regex_syntax.hpp"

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
// A run of more characters than this is left to the engine.
constexpr std::size_t kMaxRunMembers = 64;

// One way through the expression: the text it matches and where each group
// lies in it (kUnset pairs for a group that took no part).
struct Way {
    std::string text;
    std::vector<std::uint32_t> groups;
};
using WayList = std::vector<Way>;

// The characters a class lists, each once, when it lists plain characters
// only (escaped punctuation included, and a '-' first or last). Negation,
// ranges, escapes of letters, POSIX names and a '[', ']' or '^' written as
// itself are the engine's.
std::optional<std::vector<std::string>> class_members(const syntax::Node& n) {
    using Item = syntax::ClassItem;
    if (n.negated) return std::nullopt;
    std::vector<std::string> members;
    for (const Item& item : n.items) {
        if (item.kind == Item::Kind::Char) {
            if (item.text == "]" || item.text == "^") return std::nullopt;
        } else if (item.kind != Item::Kind::EscapedChar) {
            return std::nullopt;
        }
        if (std::find(members.begin(), members.end(), item.text) == members.end()) members.push_back(item.text);
    }
    if (members.empty()) return std::nullopt;
    return members;
}

// The ways through an expression in the order a backtracking search tries
// them: alternatives left to right, a greedy "?" with its piece before
// without, and a sequence trying its first piece's ways first. With no
// look-around and nothing after the sequence, the first way whose text lies
// at a start is the match there.
class Ways {
public:
    using Node = syntax::Node;

    explicit Ways(std::size_t groups) : groups_(groups) {}

    std::optional<WayList> of(const Node& n) const {
        switch (n.kind) {
        case Node::Kind::Alternation: {
            WayList ways;
            for (const Node& branch : n.children) {
                auto next = of(branch);
                if (!next || too_long(ways.size() + next->size(), 0)) return std::nullopt;
                for (auto& w : *next) ways.push_back(std::move(w));
            }
            return ways;
        }
        case Node::Kind::Sequence: {
            WayList ways{empty_way()};
            for (const Node& piece : n.children) {
                auto next = of(piece);
                if (!next) return std::nullopt;
                auto joined = then(ways, *next);
                if (!joined) return std::nullopt;
                ways = std::move(*joined);
            }
            return ways;
        }
        case Node::Kind::Repeat: {
            // Only a greedy "?": another mark changes which way is taken
            // first, another repetition makes no short list.
            if (n.written != '?' || n.mode != syntax::RepeatMode::Greedy) return std::nullopt;
            auto ways = of(n.children.front());
            if (!ways) return std::nullopt;
            ways->push_back(empty_way());
            return ways;
        }
        case Node::Kind::Group: {
            // Only "(?:" and numbered groups: names, look-around and the
            // rest are the engine's.
            if (n.group != syntax::GroupKind::Capture && n.group != syntax::GroupKind::NonCapture) return std::nullopt;
            auto inner = of(n.children.front());
            if (!inner) return std::nullopt;
            if (n.group == syntax::GroupKind::Capture) {
                for (auto& w : *inner) {
                    w.groups[2 * n.capture] = 0;
                    w.groups[2 * n.capture + 1] = static_cast<std::uint32_t>(w.text.size());
                }
            }
            return inner;
        }
        case Node::Kind::Char: return literal(n.text);
        case Node::Kind::Class: return char_class(n);
        case Node::Kind::Escape:
        case Node::Kind::Any:
        case Node::Kind::Anchor: return std::nullopt;
        }
        return std::nullopt;
    }

private:
    Way empty_way() const { return Way{std::string(), std::vector<std::uint32_t>(2 * groups_, kUnset)}; }

    static bool too_long(std::size_t texts, std::size_t bytes) { return texts > kMaxTexts || bytes > kMaxBytes; }

    // Every way of `a` followed by every way of `b`, a's first.
    std::optional<WayList> then(const WayList& a, const WayList& b) const {
        std::size_t bytes = 0;
        for (const auto& x : a) {
            for (const auto& y : b) bytes += x.text.size() + y.text.size();
        }
        if (too_long(a.size() * b.size(), bytes)) return std::nullopt;
        WayList out;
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

    WayList literal(std::string text) const {
        Way w = empty_way();
        w.text = std::move(text);
        return WayList{std::move(w)};
    }

    // A class of plain characters: one way per member.
    std::optional<WayList> char_class(const Node& n) const {
        auto texts = class_members(n);
        if (!texts) return std::nullopt;
        WayList members;
        for (auto& t : *texts) members.push_back(literal(std::move(t)).front());
        return members;
    }

    std::size_t groups_;
};

}  // namespace

std::optional<LiteralList> LiteralList::of(const syntax::Tree& tree, std::size_t groups) {
    if (tree.captures != groups) return std::nullopt;
    auto ways = Ways(groups).of(tree.root);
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

namespace {

// The only piece of a sequence, or null.
const syntax::Node* only_piece(const syntax::Node& n) {
    if (n.kind != syntax::Node::Kind::Sequence || n.children.size() != 1) return nullptr;
    return &n.children.front();
}

}  // namespace

std::optional<CharRun> CharRun::of(const syntax::Tree& tree, std::size_t groups) {
    using Node = syntax::Node;
    if (tree.captures != groups || groups > 1) return std::nullopt;
    const Node* piece = only_piece(tree.root);
    CharRun run;
    // A group around the whole run, capturing it or not.
    if (piece != nullptr && piece->kind == Node::Kind::Group &&
        (piece->group == syntax::GroupKind::Capture || piece->group == syntax::GroupKind::NonCapture)) {
        run.captured_ = piece->group == syntax::GroupKind::Capture;
        piece = only_piece(piece->children.front());
    }
    if (run.captured_ != (groups == 1)) return std::nullopt;
    if (piece == nullptr || piece->kind != Node::Kind::Repeat || piece->written != '+' ||
        piece->mode != syntax::RepeatMode::Greedy) {
        return std::nullopt;
    }
    const Node& one = piece->children.front();
    if (one.kind == Node::Kind::Char) {
        run.members_ = {one.text};
    } else if (one.kind == Node::Kind::Class) {
        auto members = class_members(one);
        if (!members || members->size() > kMaxRunMembers) return std::nullopt;
        run.members_ = std::move(*members);
    } else {
        return std::nullopt;
    }
    for (const auto& m : run.members_) run.leads_[static_cast<unsigned char>(m[0])] = true;
    return run;
}

std::size_t CharRun::member_at(std::string_view text, std::size_t at) const noexcept {
    if (at >= text.size() || !leads_[static_cast<unsigned char>(text[at])]) return 0;
    for (const auto& m : members_) {
        if (text.compare(at, m.size(), m) == 0) return m.size();
    }
    return 0;
}

std::optional<Captures> CharRun::find_at(std::string_view text, std::size_t from) const {
    std::size_t start = from;
    std::size_t n = 0;
    while (start < text.size() && (n = member_at(text, start)) == 0) ++start;
    if (n == 0) return std::nullopt;
    std::size_t end = start + n;
    while ((n = member_at(text, end)) != 0) end += n;
    const ByteRange whole{static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(end)};
    Captures caps;
    caps.emplace_back(whole);
    if (captured_) caps.emplace_back(whole);
    return caps;
}

}  // namespace grammar::detail
