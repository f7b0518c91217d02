#pragma once
// What a parse looks up once and hands every rule it applies, instead of
// each application looking it up again: the sentence's gap table, the
// stash's sets of ends by kind, the shared filter lists and the text
// matches found so far. A rule applied outside a parse gets an empty
// context and works without them.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "grammar/engine/stash.hpp"

namespace grammar::detail {

class FilterShares;
class StashAdjacency;
class TextMatchCache;

struct ParseContext {
    // See SentenceGaps::run_ends.
    const std::uint32_t* gaps = nullptr;
    // See StashAdjacency::ends_before: kind k's set at kind_words * k.
    const std::uint64_t* kind_ends = nullptr;
    std::size_t kind_words = 0;
    // The stash values by kind and start (StashAdjacency::last_starting).
    const StashAdjacency* chains = nullptr;
    FilterShares* shares = nullptr;
    TextMatchCache* text_matches = nullptr;
    // Where the rules that read a word after their last value leave a
    // phrase unfinished (see Stash::unfinished), or null.
    std::vector<Stash::Unfinished>* unfinished = nullptr;
    // The parse loop's own applications: each rule is offered a run once.
    bool runs_offered_once = false;
};

}  // namespace grammar::detail
