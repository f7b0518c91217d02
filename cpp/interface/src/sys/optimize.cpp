// The optimisation recipe: epsilon removal, arc sums, determinisation and
// minimisation, encoded where the transducer needs it. Each of the heavy
// steps is compiled in a unit of its own (rm_epsilon.cpp, determinize.cpp,
// minimize.cpp).

#include <fst/encode.h>
#include <fst/properties.h>
#include <fst/state-map.h>

#include <cstdint>

#include "handles.hpp"

using namespace vokra_fst_sys;

namespace {

bool known(const VectorFst* f, uint64_t bits) { return f->Properties(bits, false) != 0; }

void arc_sum(VectorFst* f) { fst::StateMap(f, fst::ArcSumMapper<Arc>(*f)); }

void encoded_determinize_minimize(VectorFst* f, uint32_t flags) {
    fst::EncodeMapper<Arc> encoder(flags, fst::ENCODE);
    fst::Encode(f, &encoder);
    determinize(f);
    minimize(f);
    fst::Decode(f, encoder);
}

}  // namespace

extern "C" {

void fst_optimize(FstHandle h) {
    VectorFst* f = unwrap(h);
    const bool acceptor = known(f, fst::kAcceptor);
    if (!known(f, fst::kNoEpsilons)) rm_epsilon(f);
    arc_sum(f);
    if (known(f, fst::kIDeterministic)) {
        minimize(f);
        return;
    }
    const bool easy = known(f, fst::kAcyclic) || known(f, fst::kUnweighted) || known(f, fst::kUnweightedCycles);
    if (acceptor) {
        if (easy) {
            determinize(f);
            minimize(f);
            return;
        }
        encoded_determinize_minimize(f, fst::kEncodeWeights);
    } else {
        if (easy) {
            encoded_determinize_minimize(f, fst::kEncodeLabels);
            return;
        }
        encoded_determinize_minimize(f, fst::kEncodeLabels | fst::kEncodeWeights);
    }
    arc_sum(f);
}

}  // extern "C"
