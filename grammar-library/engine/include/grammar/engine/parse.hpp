#pragma once
// The parse loop: terminal rules once, then the composition rules in passes
// over a stash that grows only between passes.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "grammar/engine/rule.hpp"
#include "grammar/engine/stash.hpp"
#include "grammar/engine/text_map.hpp"

namespace grammar {

// At most this many passes over the composition rules per sentence.
inline constexpr std::size_t MAX_PASSES = 10;
// A piece of the sentence (see sentence_pieces) takes no more values once a
// pass leaves it more than this; no further pass starts once every piece is
// that full.
inline constexpr std::size_t MAX_STASH_VALUES = 600;

// The pieces of a sentence its values cover: ranges that overlap, directly
// or through others, are one piece. Values of different pieces do not
// compete for the same words, and only a value that overlaps both joins two
// pieces, so the limits of a parse count per piece: what the words of one
// piece read does not depend on how much text is around them.
struct SentencePieces {
    // Per range, its piece; pieces are numbered in the order of their starts.
    std::vector<std::uint32_t> piece_of;
    std::uint32_t count = 0;
};
// Fills `out`, whose list keeps its room from one call to the next.
void sentence_pieces(std::span<const ByteRange> ranges, SentencePieces& out);

// Applies the rules to the sentence (UTF-8; byte offsets throughout). The
// first error of a rule's apply is returned and the partial stash dropped;
// a sentence that is not valid UTF-8 is an error too.
GrammarResult<Stash> apply_rules(const RuleSet& rules, std::string_view sentence);

// A parse of a sentence as the rules see it: lower-cased (and without white
// space where the language asks for it), with the map that cuts ranges and
// texts back out of the sentence as given.
struct SentenceParse {
    MappedText text;
    Stash stash;
    // The rules read the sentence without its white space: its words are
    // joined, and only a value from the start of one word to the end of one
    // may be reported.
    bool words_joined = false;
    // The sentence as given was split into its words (pieces of a character
    // or three between white space): its words' edges are at white space.
    bool split_into_words = false;
    // The edges of the words the rules read where the words were joined:
    // the ranges of the values of a word or two. A value whose edge falls
    // inside one of them ("週の終わり" of "来週の終わり") takes a piece of a
    // word. Past kWordsWalked of them, sorted by start, and
    // rule_word_reach[i] is the furthest end of the first i + 1: whether a
    // point lies inside one is then a search, not a walk of all the words
    // of a long line.
    static constexpr std::size_t kWordsWalked = 32;
    std::vector<ByteRange> rule_words{};
    std::vector<std::uint32_t> rule_word_reach{};

    ByteRange original_range(const Node& node) const { return text.original_range(node.byte_range); }
    std::string_view original_text(const Node& node) const { return text.original_slice(node.byte_range); }
    // Whether text[r] starts and ends at word edges: always where the words
    // were not joined, as the rules' boundaries see the white space then.
    // Where they were, at white space of the sentence as given (its start or
    // end, or white space beside it); in a sentence not split into words,
    // written without spaces between them or with a few ("これは 7万円です"),
    // else inside no word the rules read: its words are where the rules
    // find them.
    bool on_word_edges(ByteRange r) const;
    // Whether text[r], in a sentence whose words were joined, is a lone
    // ideograph with another right beside it that no other value reads: a
    // piece of a word written in ideographs ("秋" of "秋田", "明" of "説明",
    // "一" of "唯一", "朝" of "毎朝"), which the rules do not read. Beside one
    // that another value reads ("夜" of "25日夜"), or before the stem of a
    // verb (RuleSet::ends_a_word_of_ideographs), it is a word of its own.
    // So is a value written in hiragana with hiragana right after it that
    // end no word ("いま" of "います").
    bool piece_of_a_compound(ByteRange r, const RuleSet& rules) const;
};

GrammarResult<SentenceParse> parse_sentence(const RuleSet& rules, std::string_view sentence,
                                            bool remove_white_space = false);

}  // namespace grammar
