#include "grammar/engine/regex.hpp"

#include <fmt/format.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <type_traits>
#include <unordered_map>

#include "literal_list.hpp"
#include "regex_syntax.hpp"
#include "sentence_texts.hpp"
#include "text_holds.hpp"

#include "vokra/common/log.hpp"
#include "vokra/common/regex/regex.hpp"
#include "vokra/common/text.hpp"
#include "vokra/common/utf8.hpp"

namespace grammar {

namespace {
// The bytes a match of an expression can start with.
using StartBytes = std::bitset<256>;
}  // namespace

struct Regex::Impl {
    std::string source;
    vokra::common::regex::Regex compiled;
    // Every match holds one of these texts; empty when nothing is known.
    std::vector<std::string> required{};
    // Their set's number in the process's table of required texts, or
    // kNoSet when there are none or the expression is searched apart from
    // the parse (Scan::Apart): its searches then test the texts themselves.
    static constexpr std::uint32_t kNoSet = ~std::uint32_t{0};
    std::uint32_t required_set = kNoSet;
    // The texts the expression can match, when it is a short list of them:
    // searched without the engine.
    std::optional<detail::LiteralList> literal{};
    // How far before the first required text found a listed match may
    // start: the longest listed text less the shortest required one.
    std::size_t start_slack = 0;
    // The characters the expression matches runs of, when it does: searched
    // without the engine too.
    std::optional<detail::CharRun> run{};
    // Whether the required texts are the run's characters: a run then starts
    // at the first of them found.
    bool run_starts_at_required = false;

    // The bytes every match starts with, when known, by byte: the search
    // tests each byte it skips.
    std::optional<std::array<bool, 256>> starts{};
    // The expression bound to where its search starts, when its matches
    // start with a digit of any script: the engine knows no bytes such a
    // match starts with and tries every offset of the text, where the
    // search can try the few that hold one (see find_by_engine).
    std::optional<vokra::common::regex::Regex> at_start{};
    // The bytes every match ends with, by byte, when that is known: the
    // expression is a list of texts none of which is empty, or each of its
    // matches ends with one of a few known texts.
    std::optional<std::array<bool, 256>> ends{};
    // The fewest and the most bytes a match spans (see Regex::match_bytes).
    detail::syntax::ByteLengths lengths{};

    // Where the first required text at or after `from` starts (`from`
    // itself when that is not known); null when text[from..] holds none.
    [[gnu::always_inline]] std::optional<std::size_t> first_required(std::string_view text, std::size_t from) const;
    std::optional<Captures> find_listed(std::string_view text, std::size_t from) const;
    std::optional<Captures> find_run(std::string_view text, std::size_t from) const;
    // The search by the engine, after the substring test; out of line, so
    // that the searches of lists and runs set up none of what it needs.
    [[gnu::noinline]] std::optional<Captures> find_by_engine(std::string_view text, std::size_t from, Utf8 utf8) const;
};

namespace {

// The bytes a decimal digit of any script starts with: the ASCII digits, the
// first bytes of the other digits of the Basic Multilingual Plane, and every
// first byte of a character beyond it (where new scripts' digits are added).
const StartBytes& digit_start_bytes() {
    static const StartBytes bytes = [] {
        StartBytes b;
        for (char c = '0'; c <= '9'; ++c) b.set(static_cast<unsigned char>(c));
        for (UChar32 c = 0x80; c < 0x10000; ++c) {
            if (u_charType(c) != U_DECIMAL_DIGIT_NUMBER) continue;
            b.set(static_cast<std::size_t>(c < 0x800 ? 0xC0 | (c >> 6) : 0xE0 | (c >> 12)));
        }
        for (unsigned lead = 0xF0; lead < 0xF5; ++lead) b.set(lead);
        return b;
    }();
    return bytes;
}

// A text that holds another of the list adds nothing to the test.
std::vector<std::string> minimal(std::vector<std::string> t) {
    std::sort(t.begin(), t.end(), [](const auto& a, const auto& b) { return a.size() < b.size() || (a.size() == b.size() && a < b); });
    t.erase(std::unique(t.begin(), t.end()), t.end());
    std::vector<std::string> out;
    for (const auto& x : t) {
        bool covered = false;
        for (const auto& y : out) covered = covered || x.find(y) != std::string::npos;
        if (!covered) out.push_back(x);
    }
    return out;
}

// The texts of which every match of an expression holds at least one, and
// the bytes every match starts with, read from the tree of the expression's
// source. Most rule expressions are short words and their alternatives, and
// a sentence holds few of them: a search that starts with a substring test
// instead of a run of the engine costs a fraction, and one that skips to
// the first byte that can start a match spares the engine its attempts at
// every other start. Anything the reading does not know for sure (a
// construct it does not follow, a class, an escape standing for many
// characters) stands for "any text", so the test never refuses a text the
// expression matches.
class RequiredTexts {
public:
    struct Reading {
        // Null when nothing useful is known.
        std::optional<std::vector<std::string>> texts;
        // Null when a match may be empty or start with any byte.
        std::optional<StartBytes> starts;
        // The starts hold those of a digit of any script (\d): the engine
        // knows no bytes a match starts with and tries every offset.
        bool starts_with_digits = false;
        // The bytes a match ends with; null when a match may be empty or
        // end with any byte.
        std::optional<StartBytes> ends;
    };
    // With `in_pieces`, two lists too long to join are read as pieces of
    // their texts (see fewer): asked where the plain reading knows no texts,
    // so that the texts it does find stay as they were.
    static Reading of(const detail::syntax::Tree& tree, bool in_pieces = false) {
        const bool was = in_pieces_;
        in_pieces_ = in_pieces;
        const Info info = read(tree.root);
        in_pieces_ = was;
        Reading reading;
        if (info.starts.known && !info.starts.empty) {
            reading.starts = info.starts.bytes;
            reading.starts_with_digits = info.starts.digits;
        }
        if (const auto ends = without_empty(info.ends)) {
            reading.ends.emplace();
            for (const auto& t : *ends) reading.ends->set(static_cast<unsigned char>(t.back()));
        }
        if (auto texts = factors(info)) reading.texts = minimal(std::move(*texts));
        return reading;
    }

private:
    using Texts = std::vector<std::string>;
    static constexpr std::size_t kMaxTexts = 16;
    static inline thread_local bool in_pieces_ = false;

    // The bytes a piece's non-empty matches start with, and whether it can
    // match the empty text; unknown stands for any byte.
    struct Starts {
        StartBytes bytes;
        bool empty = true;
        bool known = false;
        // Some of the bytes are those of \d.
        bool digits = false;

        static Starts of_texts(const Texts& texts) {
            Starts s{{}, false, true};
            for (const auto& t : texts) {
                if (t.empty()) {
                    s.empty = true;
                } else {
                    s.bytes.set(static_cast<unsigned char>(t[0]));
                }
            }
            return s;
        }
        static Starts then(const Starts& a, const Starts& b) {
            if (!a.known || (a.empty && !b.known)) return Starts{};
            Starts s = a;
            if (a.empty) {
                s.bytes |= b.bytes;
                s.empty = b.empty;
                s.digits = a.digits || b.digits;
            }
            return s;
        }
        static Starts either(const Starts& a, const Starts& b) {
            if (!a.known || !b.known) return Starts{};
            return Starts{a.bytes | b.bytes, a.empty || b.empty, true, a.digits || b.digits};
        }
        // \d: any decimal digit.
        static Starts digit() { return Starts{digit_start_bytes(), false, true, true}; }
    };

    // What is known of a piece of the expression: every text it can match
    // (when that list is short), texts of which each match holds one, and
    // texts of which each match ends with one (so that "[^a]bc" still
    // yields "bc" across the unknown first character).
    struct Info {
        std::optional<Texts> exact;
        std::optional<Texts> holds;
        std::optional<Texts> ends;
        Starts starts{};
    };

    static Info exactly(Texts t) {
        Starts starts = Starts::of_texts(t);
        return Info{t, std::nullopt, t, starts};
    }
    static Info empty_match() { return exactly({std::string()}); }
    static Info unknown() { return Info{}; }

    // The list when none of its texts is empty (an empty text is in
    // every text: it tells nothing).
    static std::optional<Texts> without_empty(const std::optional<Texts>& t) {
        if (!t) return std::nullopt;
        for (const auto& x : *t) {
            if (x.empty()) return std::nullopt;
        }
        return t;
    }

    static std::optional<Texts> factors(const Info& i) {
        if (i.exact) return without_empty(i.exact);
        return better(i.holds, without_empty(i.ends));
    }

    static std::optional<Texts> cross(const Texts& a, const Texts& b) {
        if (a.size() * b.size() > kMaxTexts) return std::nullopt;
        Texts out;
        for (const auto& x : a) {
            for (const auto& y : b) out.push_back(x + y);
        }
        return out;
    }

    // The more selective of two lists: the one whose shortest text is
    // longer, then the shorter list.
    static std::optional<Texts> better(std::optional<Texts> a, std::optional<Texts> b) {
        if (!a) return b;
        if (!b) return a;
        auto shortest = [](const Texts& t) {
            std::size_t n = SIZE_MAX;
            for (const auto& x : t) n = std::min(n, x.size());
            return n;
        };
        const auto sa = shortest(*a);
        const auto sb = shortest(*b);
        if (sa != sb) return sa > sb ? a : b;
        return a->size() <= b->size() ? a : b;
    }

    static Info concat(const Info& a, const Info& b) {
        Info joined = concat_texts(a, b);
        joined.starts = Starts::then(a.starts, b.starts);
        return joined;
    }

    static Info concat_texts(const Info& a, const Info& b) {
        if (a.exact && b.exact) {
            if (auto both = cross(*a.exact, *b.exact)) return exactly(std::move(*both));
        }
        // A match ends with b's match, itself after the end of a's when b's
        // texts are all known.
        std::optional<Texts> ends = b.ends;
        if (b.exact && a.ends) {
            if (auto joined = cross(*a.ends, *b.exact)) ends = std::move(joined);
        }
        return Info{std::nullopt, better(better(factors(a), factors(b)), without_empty(ends)), ends};
    }

    static Info either(const Info& a, const Info& b) {
        Info one = either_texts(a, b);
        one.starts = Starts::either(a.starts, b.starts);
        return one;
    }

    static Info either_texts(const Info& a, const Info& b) {
        if (a.exact && b.exact && a.exact->size() + b.exact->size() <= kMaxTexts) {
            Texts out = *a.exact;
            out.insert(out.end(), b.exact->begin(), b.exact->end());
            return exactly(std::move(out));
        }
        std::optional<Texts> ends;
        if (a.ends && b.ends && a.ends->size() + b.ends->size() <= kMaxTexts) {
            ends = *a.ends;
            ends->insert(ends->end(), b.ends->begin(), b.ends->end());
        }
        auto fa = factors(a);
        auto fb = factors(b);
        if (!fa || !fb) return Info{std::nullopt, std::nullopt, ends};
        // Counted without the texts that hold another of their list (the
        // spaces an optional blank adds, "番目の" and "番目 の"): a list of
        // many alternatives then still fits whole, and is not cut down to
        // pieces as common as a particle.
        *fa = minimal(std::move(*fa));
        *fb = minimal(std::move(*fb));
        if (fa->size() + fb->size() > kMaxTexts) {
            if (!in_pieces_) return Info{std::nullopt, std::nullopt, ends};
            // Two long lists ("cem|duzentos|trezentos|..."): the longer one
            // is read as fewer, shorter pieces of its texts, so that the two
            // still fit.
            auto& longer = fa->size() >= fb->size() ? fa : fb;
            const std::size_t room = kMaxTexts - std::min(kMaxTexts, (fa->size() >= fb->size() ? fb : fa)->size());
            longer = fewer(std::move(*longer), room);
            if (!longer) return Info{std::nullopt, std::nullopt, ends};
        }
        fa->insert(fa->end(), fb->begin(), fb->end());
        return Info{std::nullopt, std::move(fa), ends};
    }

    // At most `room` texts, each a piece of one of `t`, that every text of
    // `t` holds one of: the texts' endings (or beginnings) of one length,
    // the longest length at which few enough differ, cut at the start of a
    // character. None when even their last (or first) characters are too
    // many.
    static std::optional<Texts> fewer(Texts t, std::size_t room) {
        if (room == 0 || t.empty()) return std::nullopt;
        std::size_t shortest = SIZE_MAX;
        for (const auto& x : t) shortest = std::min(shortest, x.size());
        const auto pieces = [&](std::size_t length, bool endings) {
            Texts out;
            for (const auto& x : t) {
                std::size_t from = endings && length < x.size() ? x.size() - length : 0;
                std::size_t to = endings || length >= x.size() ? x.size() : length;
                // Whole characters: a piece starts and ends on one's edge.
                while (from > 0 && (static_cast<unsigned char>(x[from]) & 0xC0) == 0x80) --from;
                while (to < x.size() && (static_cast<unsigned char>(x[to]) & 0xC0) == 0x80) ++to;
                out.push_back(x.substr(from, to - from));
            }
            std::sort(out.begin(), out.end());
            out.erase(std::unique(out.begin(), out.end()), out.end());
            return out;
        };
        std::optional<Texts> best;
        for (const bool endings : {true, false}) {
            for (std::size_t length = shortest; length > 0; --length) {
                Texts cut = pieces(length, endings);
                if (cut.size() > room) continue;
                best = better(std::move(best), minimal(std::move(cut)));
                break;
            }
        }
        return best;
    }

    using Node = detail::syntax::Node;
    using ClassItem = detail::syntax::ClassItem;

    static Info read(const Node& n) {
        switch (n.kind) {
        case Node::Kind::Alternation: {
            Info info = read(n.children.front());
            for (std::size_t i = 1; i < n.children.size(); ++i) info = either(info, read(n.children[i]));
            return info;
        }
        case Node::Kind::Sequence: {
            Info info = empty_match();
            for (const Node& piece : n.children) info = concat(info, read(piece));
            return info;
        }
        case Node::Kind::Repeat: return repeated(read(n.children.front()), n.min, std::min<std::size_t>(n.max, 2));
        case Node::Kind::Group:
            // Looking around consumes nothing.
            if (n.group == detail::syntax::GroupKind::LookAhead || n.group == detail::syntax::GroupKind::LookBehind) {
                return empty_match();
            }
            return read(n.children.front());
        case Node::Kind::Char: return exactly({n.text});
        case Node::Kind::Class: return char_class(n);
        case Node::Kind::Escape: return escape(n.letter);
        case Node::Kind::Any: return unknown();
        case Node::Kind::Anchor: return empty_match();
        }
        return unknown();
    }

    // A piece repeated min..max times (an open maximum as 2 or more).
    static Info repeated(Info a, std::size_t min, std::size_t max) {
        if (min == 1 && max == 1) return a;
        if (min == 0) {
            if (max == 0) return empty_match();
            const Starts maybe = Starts::either(a.starts, Starts::of_texts({std::string()}));
            if (max == 1 && a.exact && a.exact->size() < kMaxTexts) {
                Texts t = *a.exact;
                t.emplace_back();
                Info optional = exactly(std::move(t));
                optional.starts = maybe;
                return optional;
            }
            Info none = unknown();
            none.starts = maybe;
            return none;
        }
        // Each match ends with a last repetition of a, and starts with a
        // first one.
        return Info{std::nullopt, factors(a), a.ends, a.starts};
    }

    // A short list of plain characters (escaped punctuation included) is
    // known exactly; any other class is one character of unknown value.
    static Info char_class(const Node& n) {
        bool plain = !n.negated;
        Texts members;
        // The bytes its characters start with, while known. A range is
        // followed only between plain ASCII characters.
        Starts starts{{}, false, plain};
        int range_from = -1;  // the byte, or -1
        for (const ClassItem& item : n.items) {
            switch (item.kind) {
            case ClassItem::Kind::RangeDash:
                // The '-' too, should the engine read it as itself.
                starts.bytes.set('-');
                if (range_from >= 0 && item.to < 0x80 && item.to != '\\' && item.to != '[' && item.to >= range_from) {
                    for (unsigned b = static_cast<unsigned>(range_from); b <= item.to; ++b) starts.bytes.set(b);
                } else {
                    starts.known = false;
                }
                plain = false;
                members.emplace_back(1, '-');
                range_from = -1;
                break;
            case ClassItem::Kind::Char: {
                const auto byte = static_cast<unsigned char>(item.text[0]);
                if (byte < 0x80 || byte >= 0xC0) starts.bytes.set(byte);
                members.push_back(item.text);
                range_from = byte < 0x80 ? byte : -1;
                break;
            }
            case ClassItem::Kind::EscapedChar:
                starts.bytes.set(static_cast<unsigned char>(item.text[0]));
                members.push_back(item.text);
                range_from = -1;
                break;
            case ClassItem::Kind::Escape:
                if (item.letter == 'd') {
                    starts.bytes |= Starts::digit().bytes;
                    starts.digits = true;
                } else {
                    starts.known = false;
                }
                plain = false;
                range_from = -1;
                break;
            case ClassItem::Kind::Posix:
                starts.known = false;
                plain = false;
                range_from = -1;
                break;
            case ClassItem::Kind::Bracket:
                starts.known = false;
                members.emplace_back(1, '[');
                range_from = '[';
                break;
            }
        }
        if (plain && !members.empty() && members.size() <= kMaxTexts) return exactly(std::move(members));
        Info one = unknown();
        if (starts.known) one.starts = starts;
        return one;
    }

    static Info escape(char e) {
        switch (e) {
        case 'G': {
            // Binds to where the search starts: no start may be skipped.
            Info here = empty_match();
            here.starts = Starts{};
            return here;
        }
        case 'b':
        case 'B':
        case 'A':
        case 'z':
        case 'Z': return empty_match();
        case 'd': {
            Info digit = unknown();
            digit.starts = Starts::digit();
            return digit;
        }
        default: return unknown();
        }
    }
};

// Every required text of every expression compiled in the process, each
// numbered once, and every set of them an expression requires one of,
// numbered once too: the scan of a sentence marks each set one of whose
// texts it finds, so that the test of an expression is one lookup. Parses read an immutable index of the table (rebuilt when
// texts were added since), so that compiling on one thread never changes
// what a parse on another is reading.
class RequiredTextTable {
public:
    struct Index {
        std::vector<std::string> texts;
        // Texts of one byte by that byte; texts of two bytes by both bytes
        // (ids in pair_ids[pair_heads[key] .. pair_heads[key + 1])); longer
        // texts by a hash of their first three bytes (triple_heads and
        // triple_ids alike), which a text written in a script of three-byte
        // characters needs: keyed by two bytes, most of its texts would share
        // one key and be compared at every character.
        std::array<std::vector<std::uint32_t>, 256> single{};
        std::vector<std::uint32_t> pair_heads;
        std::vector<std::uint32_t> pair_ids;
        std::vector<std::uint32_t> triple_heads;
        std::vector<std::uint32_t> triple_ids;
        // Per entry of triple_ids, the text's first bytes and its length:
        // the scan compares most texts there, without reading the text.
        struct Head {
            std::uint64_t bytes = 0;
            std::uint64_t mask = 0;
            std::uint32_t size = 0;
        };
        std::vector<Head> triple_texts;
        // The sets holding each text: set_ids[set_heads[text] .. set_heads[text + 1]).
        std::vector<std::uint32_t> set_heads;
        std::vector<std::uint32_t> set_ids;
        std::size_t sets = 0;
        std::uint64_t version = 0;
    };

    static RequiredTextTable& instance() {
        static RequiredTextTable table;
        return table;
    }

    // The number of the set of `texts`, each of which starts with the first
    // byte of a character.
    std::uint32_t number(const std::vector<std::string>& texts) {
        std::vector<std::uint32_t> ids;
        ids.reserve(texts.size());
        const std::lock_guard lock(mutex_);
        for (const auto& t : texts) {
            auto [it, added] = ids_.try_emplace(t, static_cast<std::uint32_t>(texts_.size()));
            if (added) {
                texts_.push_back(t);
                version_.fetch_add(1, std::memory_order_release);
            }
            ids.push_back(it->second);
        }
        std::sort(ids.begin(), ids.end());
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
        auto [it, added] = set_numbers_.try_emplace(ids, static_cast<std::uint32_t>(sets_.size()));
        if (added) {
            sets_.push_back(std::move(ids));
            version_.fetch_add(1, std::memory_order_release);
        }
        return it->second;
    }

    std::uint64_t version() const noexcept { return version_.load(std::memory_order_acquire); }

    // The index of every text numbered so far.
    std::shared_ptr<const Index> index() {
        const std::lock_guard lock(mutex_);
        const std::uint64_t now = version_.load(std::memory_order_relaxed);
        if (index_ == nullptr || index_->version != now) index_ = build(texts_, sets_, now);
        return index_;
    }

private:
    // The heads and ids of a table from key to text ids, for the texts
    // `key_of` gives a key (below kKeys) to.
    template <class KeyOf>
    static void fill(const std::vector<std::string>& texts, KeyOf&& key_of, std::vector<std::uint32_t>& heads,
                     std::vector<std::uint32_t>& ids) {
        constexpr std::size_t kKeys = 256 * 256;
        std::vector<std::uint32_t> counts(kKeys, 0);
        for (std::uint32_t id = 0; id < texts.size(); ++id) {
            if (const auto key = key_of(texts[id])) ++counts[*key];
        }
        heads.assign(kKeys + 1, 0);
        for (std::size_t k = 0; k < kKeys; ++k) heads[k + 1] = heads[k] + counts[k];
        ids.resize(heads[kKeys]);
        std::vector<std::uint32_t> next(heads.begin(), heads.end() - 1);
        for (std::uint32_t id = 0; id < texts.size(); ++id) {
            if (const auto key = key_of(texts[id])) ids[next[*key]++] = id;
        }
    }

    static std::shared_ptr<const Index> build(const std::vector<std::string>& texts,
                                              const std::vector<std::vector<std::uint32_t>>& sets,
                                              std::uint64_t version) {
        auto index = std::make_shared<Index>();
        index->texts = texts;
        index->version = version;
        index->sets = sets.size();
        index->set_heads.assign(texts.size() + 1, 0);
        for (const auto& set : sets) {
            for (const std::uint32_t id : set) ++index->set_heads[id + 1];
        }
        for (std::size_t id = 0; id < texts.size(); ++id) index->set_heads[id + 1] += index->set_heads[id];
        index->set_ids.resize(index->set_heads.back());
        std::vector<std::uint32_t> next(index->set_heads.begin(), index->set_heads.end() - 1);
        for (std::uint32_t n = 0; n < sets.size(); ++n) {
            for (const std::uint32_t id : sets[n]) index->set_ids[next[id]++] = n;
        }
        for (std::uint32_t id = 0; id < texts.size(); ++id) {
            if (texts[id].size() == 1) index->single[static_cast<unsigned char>(texts[id][0])].push_back(id);
        }
        fill(
            texts,
            [](const std::string& t) -> std::optional<std::size_t> {
                if (t.size() != 2) return std::nullopt;
                return pair_key(t[0], t[1]);
            },
            index->pair_heads, index->pair_ids);
        fill(
            texts,
            [](const std::string& t) -> std::optional<std::size_t> {
                if (t.size() < 3) return std::nullopt;
                return triple_key(t.data());
            },
            index->triple_heads, index->triple_ids);
        index->triple_texts.reserve(index->triple_ids.size());
        const std::uint64_t all_ones = ~std::uint64_t{0};
        for (const std::uint32_t id : index->triple_ids) {
            const std::string& t = texts[id];
            Index::Head h;
            h.size = static_cast<std::uint32_t>(t.size());
            // Byte for byte as the scan reads the sentence into its window.
            const std::size_t kept = std::min(t.size(), sizeof h.bytes);
            std::memcpy(&h.bytes, t.data(), kept);
            std::memcpy(&h.mask, &all_ones, kept);
            index->triple_texts.push_back(h);
        }
        return index;
    }

public:
    static std::size_t pair_key(char a, char b) noexcept {
        return (std::size_t{static_cast<unsigned char>(a)} << 8) | static_cast<unsigned char>(b);
    }
    // A key below 256 * 256 from the first three bytes of `p`.
    static std::size_t triple_key(const char* p) noexcept {
        const std::uint32_t bytes = (std::uint32_t{static_cast<unsigned char>(p[0])} << 16) |
                                    (std::uint32_t{static_cast<unsigned char>(p[1])} << 8) |
                                    static_cast<unsigned char>(p[2]);
        return (bytes * 2654435761u) >> 16;
    }

private:
    std::mutex mutex_;
    std::unordered_map<std::string, std::uint32_t> ids_;
    std::vector<std::string> texts_;
    std::map<std::vector<std::uint32_t>, std::uint32_t> set_numbers_;
    std::vector<std::vector<std::uint32_t>> sets_;
    std::atomic<std::uint64_t> version_{0};
    std::shared_ptr<const Index> index_;
};

// What the scan of this thread's current sentence found: for each set
// number, the scan that last saw one of its texts, the starts of the first
// and last occurrences of its texts, and the list of every start of a set
// found more than once.
// What the scan tells of a set of texts: held, not held, or unknown to it.
enum class Held : std::uint8_t { Yes, No, Unknown };

struct SentenceScan {
    struct Seen {
        std::uint32_t scan = 0;
        std::uint32_t last = 0;
        std::uint32_t first = 0;
        // Where the set's starts lie in `starts`, and how many there are.
        std::uint32_t begin = 0;
        std::uint32_t count = 0;
        // The start the last question found, by its place among the set's:
        // the searches of one expression ask from offsets that grow, and
        // the next answer lies a few starts further on.
        mutable std::uint32_t last_found = 0;
    };
    std::shared_ptr<const RequiredTextTable::Index> index;
    std::vector<Seen> seen;
    // The starts of the texts of every set found more than once in this
    // scan, set by set, each set's ascending: a scan costs what the sentence
    // holds of the texts, not its length times the sets it meets.
    std::vector<std::uint32_t> starts;
    // The starts as the scan finds them, before they are put set by set.
    struct Mark {
        std::uint32_t set;
        std::uint32_t at;
    };
    std::vector<Mark> marks;
    // The sets the index of the scan knows.
    std::size_t known_sets = 0;
    std::uint32_t scan = 0;
    std::string_view sentence;
    bool active = false;
    // The sets this scan found, in the order of their first text.
    std::vector<std::uint32_t> found_sets;

    static SentenceScan& current() noexcept {
        thread_local SentenceScan s;
        return s;
    }
    // The scan of the running parse, or null: a plain pointer, so that the
    // test of every search reads it without the guard of the scan's own
    // construction.
    static const SentenceScan*& running() noexcept {
        // Initial-exec: a load at a fixed offset, with no call that the
        // tests of every search would pay for (the engine is linked into
        // programs, never loaded later).
        [[gnu::tls_model("initial-exec")]] thread_local constinit const SentenceScan* scan = nullptr;
        return scan;
    }

    // Whether text[from..] holds one of the texts of the numbered set, when
    // `text` is the scanned sentence and the set is known to the scan; when
    // held and asked, the first offset at or after `from` where one of them
    // starts.
    static Held first_after(std::string_view text, std::size_t from, std::uint32_t set,
                            std::size_t* earliest) noexcept {
        const SentenceScan* scan = running();
        if (scan == nullptr || text.data() != scan->sentence.data() || text.size() != scan->sentence.size() ||
            set >= scan->known_sets) {
            return Held::Unknown;
        }
        const Seen& e = scan->seen[set];
        if (e.scan != scan->scan || e.last < from) return Held::No;
        if (earliest == nullptr) return Held::Yes;
        if (e.first >= from) {
            *earliest = e.first;
            return Held::Yes;
        }
        // The first start at or after `from`: there is one, the last.
        const std::uint32_t* at = scan->starts.data() + e.begin;
        const auto wanted = static_cast<std::uint32_t>(from);
        std::uint32_t k = e.last_found < e.count && (e.last_found == 0 || at[e.last_found - 1] < wanted) ? e.last_found : 0;
        constexpr std::uint32_t kStepsOn = 8;
        for (const std::uint32_t stop = std::min(e.count, k + kStepsOn); k < stop && at[k] < wanted;) ++k;
        if (k == e.count || at[k] < wanted) {
            k = static_cast<std::uint32_t>(std::lower_bound(at + k, at + e.count, wanted) - at);
        }
        e.last_found = k;
        *earliest = at[k];
        return Held::Yes;
    }

    void start(std::string_view s) {
        auto& table = RequiredTextTable::instance();
        if (index == nullptr || index->version != table.version()) index = table.index();
        if (seen.size() < index->sets) seen.resize(index->sets);
        known_sets = index->sets;
        if (++scan == 0) {
            // The scan counter wrapped: no entry may look current.
            for (auto& e : seen) e = Seen{};
            scan = 1;
        }
        sentence = s;
        active = true;
        found_sets.clear();
        const auto n = static_cast<std::uint32_t>(s.size());
        marks.clear();
        // The tables are read through plain pointers held in registers: read
        // through the index and the vectors, each would be loaded again
        // after every store the scan makes.
        const RequiredTextTable::Index& ix = *index;
        const std::string* const texts = ix.texts.data();
        const std::uint32_t* const set_heads = ix.set_heads.data();
        const std::uint32_t* const set_ids = ix.set_ids.data();
        const std::uint32_t* const pair_heads = ix.pair_heads.data();
        const std::uint32_t* const pair_ids = ix.pair_ids.data();
        const std::uint32_t* const triple_heads = ix.triple_heads.data();
        const std::uint32_t* const triple_ids = ix.triple_ids.data();
        const RequiredTextTable::Index::Head* const triple_texts = ix.triple_texts.data();
        Seen* const seen_of = seen.data();
        const std::uint32_t now = scan;
        const char* const bytes = s.data();
        // Offsets only grow: the first mark of a scan is the first
        // occurrence, each later one the last so far.
        // Inlined at each of its three calls: the scan reads every byte.
        const auto mark = [&](std::uint32_t id, std::uint32_t i) __attribute__((always_inline)) {
            for (std::uint32_t k = set_heads[id], end = set_heads[id + 1]; k < end; ++k) {
                const std::uint32_t set = set_ids[k];
                Seen& e = seen_of[set];
                if (e.scan != now) {
                    e = Seen{now, i, i, 0, 1};
                    found_sets.push_back(set);
                    continue;
                }
                if (e.last == i) continue;  // another text of the set starts here too
                // A set found once needs no list: its first start is its last.
                if (e.count == 1) marks.push_back(Mark{set, e.first});
                e.last = i;
                ++e.count;
                marks.push_back(Mark{set, i});
            }
        };
        for (std::uint32_t i = 0; i < n; ++i) {
            // Every text starts a character (see number()): none starts on
            // a byte inside one.
            if ((static_cast<unsigned char>(bytes[i]) & 0xC0) == 0x80) continue;
            for (std::uint32_t id : ix.single[static_cast<unsigned char>(bytes[i])]) mark(id, i);
            if (i + 1 >= n) break;
            const std::size_t pair = RequiredTextTable::pair_key(bytes[i], bytes[i + 1]);
            for (std::uint32_t k = pair_heads[pair], end = pair_heads[pair + 1]; k < end; ++k) mark(pair_ids[k], i);
            if (i + 2 >= n) continue;
            const std::size_t triple = RequiredTextTable::triple_key(bytes + i);
            const std::uint32_t begin = triple_heads[triple], end = triple_heads[triple + 1];
            if (begin == end) continue;
            // The sentence's next bytes, as the heads hold a text's first.
            std::uint64_t window = 0;
            const std::uint32_t left = n - i;
            std::memcpy(&window, bytes + i, std::min<std::size_t>(left, sizeof window));
            for (std::uint32_t k = begin; k < end; ++k) {
                const RequiredTextTable::Index::Head& h = triple_texts[k];
                if ((window & h.mask) != h.bytes || h.size > left) continue;
                constexpr std::uint32_t kHeld = sizeof window;
                const std::uint32_t id = triple_ids[k];
                if (h.size > kHeld && std::memcmp(bytes + i + kHeld, texts[id].data() + kHeld, h.size - kHeld) != 0) {
                    continue;
                }
                mark(id, i);
            }
        }
        // The starts set by set, in the order the sets were found; a set's
        // count serves as its cursor while they are placed.
        std::uint32_t begin = 0;
        for (const std::uint32_t set : found_sets) {
            Seen& e = seen[set];
            if (e.count < 2) continue;
            e.begin = begin;
            begin += e.count;
            e.count = 0;
        }
        starts.resize(begin);
        for (const Mark& m : marks) {
            Seen& e = seen[m.set];
            starts[e.begin + e.count++] = m.at;
        }
    }
};

// Whether `text` holds `t`. A text that starts with a character beyond
// ASCII is looked for by its last byte: in a script of three-byte characters
// nearly every character starts with one of a few bytes, and a search by the
// first would stop at most of them.
bool holds(std::string_view text, std::string_view t) {
    if (t.size() < 2 || static_cast<unsigned char>(t.front()) < 0xC0) return text.find(t) != std::string_view::npos;
    if (t.size() > text.size()) return false;
    const std::size_t head = t.size() - 1;
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    for (const char* at = begin + head; at < end;) {
        const auto* hit = static_cast<const char*>(std::memchr(at, t.back(), static_cast<std::size_t>(end - at)));
        if (hit == nullptr) return false;
        if (std::memcmp(hit - head, t.data(), head) == 0) return true;
        at = hit + 1;
    }
    return false;
}

bool holds_any(std::string_view text, const std::vector<std::string>& texts) {
    for (const auto& t : texts) {
        if (holds(text, t)) return true;
    }
    return false;
}

constexpr std::string_view kWordMembers = R"(\p{Alphabetic}\p{M}\p{Nd}\p{Pc}\x{200C}\x{200D})";

Captures captures_of(const vokra::common::regex::Regex::Match& m, std::size_t groups) {
    Captures caps;
    caps.reserve(groups);
    for (std::size_t g = 0; g < groups; ++g) {
        if (const auto range = m.group(g)) {
            caps.emplace_back(ByteRange{static_cast<std::uint32_t>(range->first), static_cast<std::uint32_t>(range->second)});
        } else {
            caps.emplace_back(std::nullopt);
        }
    }
    return caps;
}

}  // namespace

bool detail::holds_any_of(std::string_view text, const std::vector<std::string>& texts) {
    return holds_any(text, texts);
}

std::string translate_regex_source(std::string_view s) {
    std::string out;
    out.reserve(s.size() + 16);
    bool in_class = false;
    bool quoting = false;  // inside \Q ... \E
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (quoting) {
            if (c == '\\' && i + 1 < s.size() && s[i + 1] == 'E') {
                quoting = false;
                out += "\\E";
                ++i;
            } else {
                out += c;
            }
            continue;
        }
        if (c == '\\' && i + 1 < s.size()) {
            const char e = s[i + 1];
            ++i;
            switch (e) {
            case 'Q':
                quoting = true;
                out += "\\Q";
                break;
            case 'w':
                if (in_class) {
                    out += kWordMembers;
                } else {
                    out += '[';
                    out += kWordMembers;
                    out += ']';
                }
                break;
            case 'W':
                // Inside a class a negated union has no member form; the
                // engine's own Unicode \W is kept there.
                if (in_class) {
                    out += "\\W";
                } else {
                    out += "[^";
                    out += kWordMembers;
                    out += ']';
                }
                break;
            case 's':
                out += "\\p{White_Space}";
                break;
            case 'S':
                out += "\\P{White_Space}";
                break;
            default:
                out += '\\';
                out += e;
            }
            continue;
        }
        if (in_class) {
            if (c == '[' && i + 1 < s.size() && s[i + 1] == ':') {
                // POSIX class [:name:] inside a bracket expression.
                const auto close = s.find(":]", i + 2);
                if (close != std::string_view::npos) {
                    out.append(s.substr(i, close + 2 - i));
                    i = close + 1;
                    continue;
                }
            }
            if (c == ']') in_class = false;
            out += c;
            continue;
        }
        if (c == '[') {
            in_class = true;
            out += c;
            // A leading ']' (after an optional '^') is a literal member.
            if (i + 1 < s.size() && s[i + 1] == '^') {
                out += '^';
                ++i;
            }
            if (i + 1 < s.size() && s[i + 1] == ']') {
                out += ']';
                ++i;
            }
            continue;
        }
        out += c;
    }
    return out;
}

bool Regex::has_literal_capital(std::string_view source) noexcept {
    for (std::size_t i = 0; i < source.size(); ++i) {
        const char c = source[i];
        if (c == '\\') {
            // The escaped character, and the braced name of \p{..}, \P{..},
            // \x{..}, \N{..}, are not literals.
            ++i;
            if (i + 1 < source.size() && source[i + 1] == '{') {
                const auto close = source.find('}', i + 1);
                if (close == std::string_view::npos) return false;
                i = close;
            }
            continue;
        }
        if (c >= 'A' && c <= 'Z') return true;
    }
    return false;
}

namespace {

// The number of the set of required texts in the sentence scan's table, or
// none for an expression searched apart from the parse.
std::uint32_t numbered(const std::vector<std::string>& texts, Regex::Scan scan) {
    return scan == Regex::Scan::WithTheParse ? RequiredTextTable::instance().number(texts) : Regex::Impl::kNoSet;
}

}  // namespace

GrammarResult<Regex> Regex::compile(std::string_view source, Case letter_case, Scan scan) {
    const vokra::common::regex::Regex::Options options{.caseless = letter_case == Case::Insensitive,
                                                .dollar_end_only = true,
                                                .nesting_limit = kNestingLimit,
                                                .match_heap_limit_kib = kMatchHeapLimitKiB};
    const std::string translated = translate_regex_source(source);
    auto compiled = vokra::common::regex::Regex::compile(translated, options);
    if (!compiled) {
        return std::unexpected(
            message_error(fmt::format("regex parse error: {} in expression {}", compiled.error().message, source)));
    }
    if (compiled->compiled_size() > kMaxCompiledBytes) {
        return std::unexpected(message_error(fmt::format("compiled regex exceeds size limit of {} bytes: {}", kMaxCompiledBytes, source)));
    }
    auto impl = std::make_shared<Impl>(Impl{.source = std::string(source), .compiled = std::move(*compiled)});
    // Case-blind matching folds characters beyond ASCII ("k" matches the
    // Kelvin sign): only expressions matched as written get the substring test.
    if (letter_case == Case::Sensitive) {
        // The source is read once, for both readings below; one it cannot
        // follow gets neither.
        const auto tree = detail::syntax::read(translated);
        auto reading = tree ? RequiredTexts::of(*tree) : RequiredTexts::Reading{};
        if (reading.starts) {
            impl->starts.emplace();
            for (std::size_t b = 0; b < 256; ++b) (*impl->starts)[b] = reading.starts->test(b);
        }
        // Bound by \G, an expression matches where an unbound search that
        // reached that offset would, unless it binds to the search's start
        // itself, holds verbs that steer the search or calls itself whole
        // (the call would take the binding along).
        const auto holds = [&](std::string_view piece) { return translated.find(piece) != std::string::npos; };
        if (reading.starts && reading.starts_with_digits && !holds("\\G") && !holds("(*") && !holds("(?R") &&
            !holds("(?0)")) {
            auto bound = vokra::common::regex::Regex::compile("\\G(?:" + translated + ")", options);
            if (bound && bound->group_count() == impl->compiled.group_count()) impl->at_start = std::move(*bound);
        }
        // The reading keeps characters whole; a text starting inside one
        // (which it never gives) would not be found by the sentence scan.
        const auto starts_a_character = [](const std::string& t) {
            return (static_cast<unsigned char>(t[0]) & 0xC0) != 0x80;
        };
        if (auto& texts = reading.texts; texts && std::all_of(texts->begin(), texts->end(), starts_a_character)) {
            impl->required = std::move(*texts);
            impl->required_set = numbered(impl->required, scan);
        }
        if (tree) impl->literal = detail::LiteralList::of(*tree, impl->compiled.group_count() - 1);
        if (tree) impl->lengths = detail::syntax::byte_lengths(tree->root);
        if (impl->literal && impl->required.empty() && !impl->literal->holds_empty()) {
            // A list too long for the reading above: each match is one of
            // its texts.
            impl->required = minimal(impl->literal->texts());
            impl->required_set = numbered(impl->required, scan);
        }
        if (impl->literal && !impl->literal->holds_empty()) {
            impl->ends.emplace();
            for (const std::string& t : impl->literal->texts()) (*impl->ends)[static_cast<unsigned char>(t.back())] = true;
        } else if (reading.ends) {
            impl->ends.emplace();
            for (std::size_t b = 0; b < 256; ++b) (*impl->ends)[b] = reading.ends->test(b);
        }
        if (tree && !impl->literal) impl->run = detail::CharRun::of(*tree, impl->compiled.group_count() - 1);
        if (impl->run) {
            auto members = impl->run->members();
            if (impl->required.empty()) {
                // Too many characters for the reading above: each match
                // starts with one of them.
                impl->required = minimal(members);
                impl->required_set = numbered(impl->required, scan);
            }
            auto required = impl->required;
            std::sort(members.begin(), members.end());
            std::sort(required.begin(), required.end());
            impl->run_starts_at_required = members == required;
        }
        if (impl->required.empty() && tree) {
            // Nothing read so far: pieces of the texts of long lists may
            // still be known ("cem|cento|duzentos|trezentos|...").
            auto pieces = RequiredTexts::of(*tree, true);
            if (auto& texts = pieces.texts; texts && std::all_of(texts->begin(), texts->end(), starts_a_character)) {
                impl->required = std::move(*texts);
                impl->required_set = numbered(impl->required, scan);
            }
        }
        if (impl->literal && !impl->required.empty()) {
            std::size_t shortest = SIZE_MAX;
            for (const auto& t : impl->required) shortest = std::min(shortest, t.size());
            impl->start_slack = impl->literal->longest() - std::min(shortest, impl->literal->longest());
        }
    }
    return Regex(std::move(impl));
}

std::size_t Regex::group_count() const noexcept { return impl_->compiled.group_count(); }
const std::vector<std::string>& Regex::required_texts() const noexcept { return impl_->required; }
const std::string& Regex::source() const noexcept { return impl_->source; }
std::size_t Regex::literal_texts() const noexcept { return impl_->literal ? impl_->literal->size() : 0; }
const std::vector<std::string>* Regex::listed_texts() const noexcept {
    return impl_->literal ? &impl_->literal->texts() : nullptr;
}
std::size_t Regex::run_characters() const noexcept { return impl_->run ? impl_->run->members().size() : 0; }

std::size_t Regex::next_char(std::string_view text, std::size_t at) noexcept {
    if (at >= text.size()) return text.size() + 1;
    ++at;
    while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
    return at;
}

bool Regex::valid_utf8(std::string_view text) noexcept { return vokra::common::is_valid_utf8(text); }

namespace {

// For each expression's required texts (by their address), where each was
// found in the text of the live RequiredTextsOf of this thread.
struct FirstStarts {
    // For one text of a set: its first start at or after `from` (npos:
    // none), once looked for (`from` npos: not yet).
    struct Next {
        std::size_t from = std::string_view::npos;
        std::size_t at = std::string_view::npos;
    };
    // The held line, and a count of the lines held on this thread: plain
    // values, so that holding a line costs a few stores at each parse.
    struct Held {
        const char* data = nullptr;
        std::size_t size = 0;
        std::uint64_t count = 0;
        bool active = false;
    };
    static Held& held() noexcept {
        [[gnu::tls_model("initial-exec")]] thread_local constinit Held h;
        return h;
    }
    // What was found in the line of `line`: emptied when another is held.
    std::uint64_t line = 0;
    // Each text of the set apart: asked from every value of a long line,
    // a text found further on answers until the asks pass it, and a text
    // that is not there is looked for once, not again from each ask.
    std::unordered_map<const std::vector<std::string>*, std::vector<Next>> of;

    static FirstStarts& current() noexcept {
        thread_local FirstStarts s;
        return s;
    }
};

// holds_any_after past a short rest, while a RequiredTextsOf holds the line:
// for each text of an expression, the first start found from where it was
// looked for is kept, and a later ask searches only what that does not
// answer. The checks ask from every value of the line, from its end first:
// each text is read once over the line, not once for each ask.
[[gnu::noinline]] bool holds_any_in_long_rest(std::string_view text, std::size_t from,
                                              const std::vector<std::string>& texts) {
    const FirstStarts::Held& h = FirstStarts::held();
    if (!h.active || h.data != text.data() || h.size != text.size()) return holds_any(text.substr(from), texts);
    FirstStarts& kept = FirstStarts::current();
    if (kept.line != h.count) {
        // Given back whole after a line that used it: a clear would still
        // wipe every bucket a long line made.
        if (!kept.of.empty()) decltype(kept.of)().swap(kept.of);
        kept.line = h.count;
    }
    std::vector<FirstStarts::Next>& next = kept.of[&texts];
    if (next.size() != texts.size()) next.assign(texts.size(), {});
    constexpr std::size_t npos = std::string_view::npos;
    // What a text's last search tells of text[from..]: where the search
    // started at or before `from` and found nothing, or found a start at or
    // after it.
    const auto known = [from](const FirstStarts::Next& n) {
        return n.from != npos && n.from <= from && (n.at == npos || n.at >= from);
    };
    for (const FirstStarts::Next& n : next) {
        if (known(n) && n.at != npos) return true;
    }
    for (std::size_t i = 0; i < texts.size(); ++i) {
        FirstStarts::Next& n = next[i];
        if (known(n)) continue;
        const std::string& t = texts[i];
        if (n.from != npos && from < n.from) {
            // Asked from before the last search (the checks go through a
            // line from its end): only the starts before that one are new.
            const std::size_t seen = std::min(text.size(), n.from + t.size() - 1);
            const std::size_t at = text.substr(0, seen).find(t, from);
            n = {from, at != npos ? at : n.at};
        } else {
            n = {from, text.find(t, from)};
        }
        if (n.at != npos) return true;
    }
    return false;
}

// Regex::may_match where the sentence scan does not know the text or the set.
// The checks after a parse ask it at each value of a line, each time of the
// rest of the line.
[[gnu::noinline]] bool holds_any_after(std::string_view text, std::size_t from, const std::vector<std::string>& texts) {
    constexpr std::size_t kShortRest = 256;
    if (from < text.size() && text.size() - from > kShortRest) [[unlikely]] {
        return holds_any_in_long_rest(text, from, texts);
    }
    return holds_any(from <= text.size() ? text.substr(from) : std::string_view(), texts);
}

}  // namespace

const std::array<bool, 256>* Regex::start_bytes() const noexcept {
    return impl_->starts ? &*impl_->starts : nullptr;
}

std::pair<std::size_t, std::size_t> Regex::match_bytes() const noexcept {
    return {impl_->lengths.fewest, impl_->lengths.most};
}

const std::array<bool, 256>* Regex::end_bytes() const noexcept {
    return impl_->ends ? &*impl_->ends : nullptr;
}

bool Regex::may_match(std::string_view text, std::size_t from) const {
    // Asked of every expression of every rule in each parse: the lookup in
    // the scan is kept to a few loads, the rest out of line.
    const Impl& impl = *impl_;
    if (impl.required_set == Impl::kNoSet) return impl.required.empty() || holds_any_after(text, from, impl.required);
    // What a match consumes lies in text[from..]; looking around it
    // consumes nothing. A start past the end finds nothing either way.
    const SentenceScan* scan = SentenceScan::running();
    if (scan != nullptr && text.data() == scan->sentence.data() && text.size() == scan->sentence.size() &&
        impl.required_set < scan->known_sets) {
        const SentenceScan::Seen& e = scan->seen[impl.required_set];
        return e.scan == scan->scan && e.last >= from;
    }
    return holds_any_after(text, from, impl.required);
}

TextScreen::TextScreen(const std::vector<std::vector<const Regex*>>& groups) {
    heads_.reserve(groups.size() + 1);
    heads_.push_back(0);
    for (std::uint32_t g = 0; g < groups.size(); ++g) {
        for (const Regex* re : groups[g]) {
            if (re->impl_->required.empty()) continue;
            entries_.push_back(Entry{re->impl_->required_set, re});
        }
        if (free_groups_.size() <= g / 64) free_groups_.push_back(0);
        if (heads_.back() == entries_.size()) free_groups_[g / 64] |= std::uint64_t{1} << (g % 64);
        entry_counts_.push_back(static_cast<std::uint16_t>(entries_.size() - heads_.back()));
        heads_.push_back(static_cast<std::uint32_t>(entries_.size()));
    }
    for (const Entry& e : entries_) top_set_ = std::max(top_set_, e.set);
    // An expression searched apart from the parse has no set: the groups
    // are then asked one by one.
    if (top_set_ == Regex::Impl::kNoSet) return;
    set_heads_.assign(std::size_t{top_set_} + 2, 0);
    for (const Entry& e : entries_) ++set_heads_[e.set + 1];
    for (std::size_t k = 1; k < set_heads_.size(); ++k) set_heads_[k] += set_heads_[k - 1];
    set_groups_.resize(entries_.size());
    std::vector<std::uint32_t> next(set_heads_.begin(), set_heads_.end() - 1);
    for (std::uint32_t g = 0; g + 1 < heads_.size(); ++g) {
        for (std::uint32_t k = heads_[g]; k < heads_[g + 1]; ++k) set_groups_[next[entries_[k].set]++] = g;
    }
}

void TextScreen::Sentence::groups_that_may_match(std::vector<std::uint32_t>& out) const {
    const TextScreen& s = *screen_;
    out.clear();
    if (s.heads_.empty()) return;
    const std::size_t groups = s.heads_.size() - 1;
    // A set the scan does not know (an expression compiled after it began),
    // or no scan: each group is asked.
    if (found_ == nullptr || (!s.entries_.empty() && s.top_set_ >= known_)) {
        for (std::uint32_t g = 0; g < groups; ++g) {
            if (may_match_all(g)) out.push_back(g);
        }
        return;
    }
    // How many entries of each group the scan has not found a set of yet: a
    // group passes when none is left. The groups that pass are bits, read in
    // order at the end: a long text passes most groups, which a sort would
    // cost more. The lists are read through plain pointers, which the stores
    // of the loop leave in registers.
    thread_local std::vector<std::uint16_t> entries_left;
    thread_local std::vector<std::uint64_t> passing;
    entries_left.assign(s.entry_counts_.begin(), s.entry_counts_.end());
    passing = s.free_groups_;
    std::uint16_t* const left = entries_left.data();
    std::uint64_t* const passes = passing.data();
    const std::uint32_t* const set_heads = s.set_heads_.data();
    const std::uint32_t* const set_groups = s.set_groups_.data();
    const std::size_t known_sets = s.set_heads_.size();
    for (const std::uint32_t set : *found_) {
        if (std::size_t{set} + 1 >= known_sets) continue;
        for (std::uint32_t k = set_heads[set], end = set_heads[set + 1]; k < end; ++k) {
            const std::uint32_t g = set_groups[k];
            if (--left[g] == 0) passes[g >> 6] |= std::uint64_t{1} << (g & 63);
        }
    }
    for (std::size_t w = 0; w < passing.size(); ++w) {
        for (std::uint64_t bits = passing[w]; bits != 0; bits &= bits - 1) {
            out.push_back(static_cast<std::uint32_t>(w * 64 + static_cast<std::size_t>(std::countr_zero(bits))));
        }
    }
}

TextScreen::Sentence TextScreen::in(std::string_view sentence) const {
    Sentence out;
    out.screen_ = this;
    out.sentence_ = sentence;
    const SentenceScan* scan = SentenceScan::running();
    if (scan != nullptr && sentence.data() == scan->sentence.data() && sentence.size() == scan->sentence.size() &&
        !scan->seen.empty()) {
        using Seen = SentenceScan::Seen;
        static_assert(std::is_standard_layout_v<Seen> && offsetof(Seen, scan) == 0 &&
                      std::is_same_v<decltype(Seen::scan), std::uint32_t>);
        out.seen_ = reinterpret_cast<const unsigned char*>(scan->seen.data());
        out.stride_ = sizeof(Seen);
        out.known_ = static_cast<std::uint32_t>(std::min(scan->known_sets, scan->seen.size()));
        out.scan_ = scan->scan;
        out.found_ = &scan->found_sets;
    }
    return out;
}

inline std::optional<std::size_t> Regex::Impl::first_required(std::string_view text, std::size_t from) const {
    if (required.empty()) return from;
    std::size_t earliest = from;
    switch (SentenceScan::first_after(text, from, required_set, &earliest)) {
    case Held::No: return std::nullopt;
    case Held::Yes: return earliest;
    case Held::Unknown: break;
    }
    if (!holds_any(text.substr(from), required)) return std::nullopt;
    return from;
}

std::optional<Captures> Regex::Impl::find_listed(std::string_view text, std::size_t from) const {
    // No match starts before the first required text found, less the
    // slack: the search skips to there.
    const auto earliest = first_required(text, from);
    if (!earliest) return std::nullopt;
    const std::size_t start = *earliest - from > start_slack ? *earliest - start_slack : from;
    return literal->find_at(text, start);
}

std::optional<Captures> Regex::Impl::find_run(std::string_view text, std::size_t from) const {
    const auto earliest = first_required(text, from);
    if (!earliest) return std::nullopt;
    return run->find_at(text, run_starts_at_required ? *earliest : from);
}

std::optional<Captures> Regex::Impl::find_by_engine(std::string_view text, std::size_t from, Utf8 utf8) const {
    if (starts) {
        if (from > text.size() || !vokra::common::is_utf8_boundary(text, from)) return std::nullopt;
        // No match starts before the first byte that can start one: the
        // engine begins there (its look-behinds still see what lies
        // before). Such a byte is never inside a character.
        const bool* can_start = starts->data();
        const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
        while (from < text.size() && !can_start[bytes[from]]) ++from;
        if (from >= text.size()) return std::nullopt;
        if (at_start && (utf8 == Utf8::Trusted || valid_utf8(text))) {
            // The match of the leftmost offset where one starts, tried at
            // each offset that can start one. While such offsets are far
            // apart (digits in words) in a long rest; where they crowd (a
            // line of figures, a script whose characters share a digit's
            // first byte), and over a short rest (a request), the engine
            // searches the rest, at far less than a try per offset: a try
            // costs what the engine pays for some eight bytes.
            constexpr std::size_t kTriesFirst = 8, kBytesPerTry = 8, kShortRest = 16 * kBytesPerTry;
            const std::size_t first = from;
            for (std::size_t tries = 0;
                 tries <= kTriesFirst + (from - first) / kBytesPerTry && text.size() - from >= kShortRest; ++tries) {
                std::string stopped;
                if (const auto m = at_start->find_at(text, from, vokra::common::regex::Regex::Utf8::Trusted, &stopped)) {
                    return captures_of(*m, compiled.group_count());
                }
                // A try stopped by a limit tells nothing: the engine searches.
                if (!stopped.empty()) break;
                ++from;
                while (from < text.size() && !can_start[bytes[from]]) ++from;
                if (from >= text.size()) return std::nullopt;
            }
        }
    }
    std::string stopped;
    const auto m = compiled.find_at(
        text, from, utf8 == Utf8::Check ? vokra::common::regex::Regex::Utf8::Check : vokra::common::regex::Regex::Utf8::Trusted,
        &stopped);
    if (!m) {
        if (!stopped.empty()) vokra::common::log::warn("grammar::regex", "search of {} stopped: {}", source, stopped);
        return std::nullopt;
    }
    return captures_of(*m, compiled.group_count());
}

std::optional<Captures> Regex::find_at(std::string_view text, std::size_t from, Utf8 utf8) const {
    const Impl& impl = *impl_;
    if (impl.literal || impl.run) {
        if (from > text.size() || (utf8 == Utf8::Check && !valid_utf8(text)) ||
            !vokra::common::is_utf8_boundary(text, from)) {
            return std::nullopt;
        }
        return impl.literal ? impl.find_listed(text, from) : impl.find_run(text, from);
    }
    if (!may_match(text, from)) return std::nullopt;
    return impl.find_by_engine(text, from, utf8);
}

SmallVec<std::uint32_t, 8> Regex::match_ends_at(std::string_view text, std::size_t start) const {
    SmallVec<std::uint32_t, 8> ends;
    const Impl& impl = *impl_;
    // Asked at many places around each value: where no match can start, or
    // where the list's trie gives every end, the engine is not set up.
    if (impl.starts && (start >= text.size() || !(*impl.starts)[static_cast<unsigned char>(text[start])])) {
        return ends;
    }
    if (impl.literal) {
        if (start > text.size() || !vokra::common::is_utf8_boundary(text, start)) return ends;
        impl.literal->for_each_end_at(text, start, [&](std::uint32_t end) { ends.push_back(end); });
        return ends;
    }
    if (!may_match(text, start)) return ends;
    for (const std::size_t end : impl.compiled.match_ends(text, start, vokra::common::regex::Regex::Utf8::Trusted)) {
        ends.push_back(static_cast<std::uint32_t>(end));
    }
    return ends;
}

bool Regex::matches_between(std::string_view text, std::size_t start, std::size_t end) const {
    if (start > end || end > text.size()) return false;
    const Impl& impl = *impl_;
    const std::string_view head = text.substr(0, end);
    if (impl.starts && (start >= end || !(*impl.starts)[static_cast<unsigned char>(text[start])])) return false;
    // Asked of many starts before one end: the end's byte settles most.
    if (impl.ends && (start >= end || !(*impl.ends)[static_cast<unsigned char>(text[end - 1])])) return false;
    if (impl.literal) {
        if (!vokra::common::is_utf8_boundary(head, start)) return false;
        bool found = false;
        impl.literal->for_each_end_at(head, start, [&](std::uint32_t e) { found = found || e == end; });
        return found;
    }
    if (!may_match(head, start)) return false;
    return impl.compiled.matches_between(text, start, end, vokra::common::regex::Regex::Utf8::Trusted);
}

std::optional<Captures> Regex::find_between(std::string_view text, std::size_t start, std::size_t end) const {
    const auto m = impl_->compiled.find_between(text, start, end, vokra::common::regex::Regex::Utf8::Trusted);
    if (!m) return std::nullopt;
    return captures_of(*m, impl_->compiled.group_count());
}

GrammarResult<std::vector<std::vector<std::optional<std::string_view>>>> capture_groups_or_error(const Regex& re,
                                                                                        std::string_view text) {
    std::vector<std::vector<std::optional<std::string_view>>> all;
    re.for_each_match(text, [&](const Captures& caps) {
        std::vector<std::optional<std::string_view>> groups;
        groups.reserve(caps.size());
        for (const auto& g : caps) {
            if (g) {
                groups.emplace_back(text.substr(g->start, g->size()));
            } else {
                groups.emplace_back(std::nullopt);
            }
        }
        all.push_back(std::move(groups));
        return true;
    });
    return all;
}

RequiredTextsOf::RequiredTextsOf(std::string_view text) {
    FirstStarts::Held& h = FirstStarts::held();
    if (h.active) return;
    h = {text.data(), text.size(), h.count + 1, true};
    active_ = true;
}

RequiredTextsOf::~RequiredTextsOf() {
    if (active_) FirstStarts::held().active = false;
}

namespace detail {

SentenceTexts::SentenceTexts(std::string_view sentence) {
    SentenceScan& scan = SentenceScan::current();
    if (scan.active) return;
    SentenceScan::running() = &scan;
    scan.start(sentence);
    active_ = true;
}

SentenceTexts::~SentenceTexts() {
    if (active_) {
        SentenceScan::current().active = false;
        SentenceScan::running() = nullptr;
    }
}

}  // namespace detail

}  // namespace grammar
