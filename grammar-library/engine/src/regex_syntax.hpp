#pragma once
// An expression's source (as handed to the engine) read into a tree once,
// for the readings that look into an expression before it is searched: the
// texts every match holds and the bytes a match starts with (regex.cpp),
// and the short list of fixed texts it can match (literal_list). The tree
// keeps what either reading follows; a source holding what neither follows
// (back-references, quoting, options, verbs, a malformed piece) reads as
// nothing, and every search of it runs the engine alone.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace grammar::detail::syntax {

// One member of a bracket class, in the order written.
struct ClassItem {
    enum class Kind : std::uint8_t {
        Char,         // a character written as itself (`text`)
        EscapedChar,  // a punctuation character written after a backslash (`text`)
        Escape,       // a letter escape such as \d or \p{..} (`letter`)
        Posix,        // a POSIX name, [:alpha:]
        Bracket,      // a '[' that starts no POSIX name
        RangeDash,    // a '-' between two members, making a range; `to` is the byte after it
    };
    Kind kind = Kind::Char;
    std::string text;
    char letter = 0;
    unsigned char to = 0;
};

enum class GroupKind : std::uint8_t { Capture, NonCapture, Atomic, Named, LookAhead, LookBehind };
enum class RepeatMode : std::uint8_t { Greedy, Lazy, Possessive };

struct Node {
    enum class Kind : std::uint8_t {
        Alternation,  // two or more branches, each a Sequence
        Sequence,     // the pieces in order; none is the empty text
        Repeat,       // children[0], `min` to `max` times
        Group,        // children[0] (an Alternation or a Sequence) in a group
        Char,         // one character standing for itself (`text`), escaped punctuation too
        Class,        // a bracket class
        Escape,       // a letter escape outside a class (`letter`): \d, \b, \p{..}, ...
        Any,          // '.'
        Anchor,       // '^' or '$'
    };
    static constexpr std::size_t kUnbounded = ~std::size_t{0};

    Kind kind = Kind::Sequence;
    std::vector<Node> children{};
    std::string text{};
    char letter = 0;
    // Group.
    GroupKind group = GroupKind::NonCapture;
    std::size_t capture = 0;  // a capturing group's number, from 0 (named groups are not counted)
    // Repeat: the bounds, the mark after them, and the character the
    // repetition was written with ('?', '*', '+' or '{').
    std::size_t min = 1;
    std::size_t max = 1;
    RepeatMode mode = RepeatMode::Greedy;
    char written = 0;
    // Class.
    bool negated = false;
    std::vector<ClassItem> items{};
};

struct Tree {
    Node root;
    // The capturing groups written without a name.
    std::size_t captures = 0;
};

// The tree of `source` (well-formed UTF-8); null when the source holds what
// the readings do not follow.
std::optional<Tree> read(std::string_view source);

// The fewest and the most bytes a match of the node can span; `most` is
// Node::kUnbounded where a repetition or an escape has no bound.
struct ByteLengths {
    std::size_t fewest = 0;
    std::size_t most = Node::kUnbounded;
};
ByteLengths byte_lengths(const Node& node);

}  // namespace grammar::detail::syntax
