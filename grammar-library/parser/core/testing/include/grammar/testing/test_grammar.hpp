#pragma once
// The engine's sample grammar with one more rule that competes with
// "<integer> o'clock": the same words read as an evening hour, so that the
// ranking decides between two readings of the same span and kind.

#include "grammar/time_values.hpp"
#include "grammar/testing/sample_grammar.hpp"

namespace grammar::testing {

inline GrammarResult<RuleSet> build_test_grammar(BoundaryList words = word_boundaries(Language::EN),
                                                 BoundaryList matches = match_boundaries(Language::EN),
                                                 bool with_evening = true) {
    RuleSetBuilder b(std::move(words), std::move(matches));
    VOKRA_TRY(sample::add_number_rules(b));
    VOKRA_TRY(sample::add_time_rules(b));
    if (with_evening) {
        VOKRA_TRY(b.rule("<integer> o'clock (evening)")
                        .integer(pred::integer_between(1, 11))
                        .text("o'?clock")
                        .produce([](const FilterMatch<IntegerValue>& h, const RegexMatch&) -> GrammarResult<Dimension> {
                            VOKRA_TRY_ASSIGN(auto value, make_hour(static_cast<std::uint32_t>(h->value + 12), false));
                            return Dimension(value);
                        }));
    }
    return std::move(b).build();
}

}  // namespace grammar::testing
