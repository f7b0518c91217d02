#pragma once
// A language's rule set with its ranking model, and the parse of a sentence
// into ranked, non-overlapping, resolved matches.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "grammar/engine/parse.hpp"
#include "grammar/engine/rule.hpp"
#include "grammar/moment.hpp"
#include "grammar/parser/kinds.hpp"
#include "grammar/parser/model.hpp"
#include "grammar/parser/selection_trace.hpp"
#include "grammar/resolve.hpp"

namespace grammar {

// One reported match. byte_range is in the sentence as given, char_range
// counts its Unicode scalar values.
struct ParserMatch {
    ResolvedValue value;
    ByteRange byte_range;
    ByteRange char_range;
    std::uint32_t tree_height = 0;
    std::uint32_t tree_size = 0;
    float score = 0.0f;
    bool latent = false;
};

// A stash value competing to be reported.
struct Candidate {
    const ParsedNode* node = nullptr;
    ByteRange byte_range;  // in the text the rules matched
    ByteRange char_range;
    std::uint32_t tree_height = 0;
    std::uint32_t tree_size = 0;
    float score = 0.0f;
    bool latent = false;
    std::uint32_t kind_rank = 0;
};

// Whether a sorts before b: shorter, then earlier, then smaller kind rank,
// then (same value kind) lower score, then higher tree, then more nodes.
bool candidate_order(const Candidate& a, const Candidate& b);

struct GrammarParser {
    RuleSet rule_set;
    Model model;

    // The rules applied to the sentence (lower-cased for matching; with its
    // words joined for a language written without spaces, see
    // parses_without_white_space), then select_matches. The only error is
    // the one of the rules.
    GrammarResult<std::vector<ParserMatch>> parse(std::string_view sentence, const TimeContext& context,
                                                  std::span<const OutputKind> kinds, bool join_words = false) const;
};

// The candidates of a parse in stash order, before the kind filter: every
// value that passes the match boundaries, measured and scored.
std::vector<Candidate> build_candidates(const SentenceParse& parse, const RuleSet& rules, const Model& model);

// Kind filter, ordering, overlap removal, the checks and resolution;
// matches in the order of selection. With a trace, each reading dropped is
// recorded with the check that refused it.
std::vector<ParserMatch> select_matches(const SentenceParse& parse, const GrammarParser& parser,
                                        const TimeContext& context, std::span<const OutputKind> kinds,
                                        SelectionTrace* trace = nullptr);

// The candidates after the kind filter, sorted by candidate_order (stable).
std::vector<Candidate> filter_and_sort(std::vector<Candidate> candidates, std::span<const OutputKind> kinds);

// filter_and_sort(build_candidates(...), kinds), measuring and scoring only
// the candidates the kind filter keeps.
std::vector<Candidate> ranked_candidates(const SentenceParse& parse, const RuleSet& rules, const Model& model,
                                         std::span<const OutputKind> kinds);

// The latent flag of a value as candidates report it.
bool value_is_latent(const Dimension& value);

}  // namespace grammar
