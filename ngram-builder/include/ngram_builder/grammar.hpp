#pragma once
// The grammar transducer of a trained back-off n-gram model, over a words
// symbol table: one state per history, one arc per n-gram, back-off arcs
// labelled "#0", the end-of-sentence probability as final weight and the
// "<s>" history as start state.

#include <expected>

#include "ngram_builder/ngram_builder.hpp"
#include "vokra/fst/fst.hpp"
#include "vokra/common/error.hpp"

namespace ngram_builder {

// The disambiguation symbol of back-off arcs.
inline constexpr std::string_view kBackoffSymbol = "#0";

// A base-10 log probability as a tropical weight (a cost of -ln p).
inline float log10_to_weight(float log10_value) { return log10_value * -2.3025851f; }

// Symbols "<s>", "</s>" and "#0" missing from the table are added to it.
vokra::common::Result<vokra::fst::Fst> compile_ngram_grammar(const NgramModel& model, vokra::fst::SymbolTable& symbols);
// The same transducer from a model its caller gives up: what the compilation
// no longer needs of the model is let go as it goes, the highest order's
// n-grams while their arcs are added, so that the model and the transducer
// are never both held in full. The model is left empty.
vokra::common::Result<vokra::fst::Fst> compile_ngram_grammar(NgramModel&& model, vokra::fst::SymbolTable& symbols);

}  // namespace ngram_builder
