// Determinisation of a functional transducer, on its own: among the
// heaviest templates of the library to compile.

#include <fst/determinize.h>

#include "handles.hpp"

namespace vokra_fst_sys {

void determinize(VectorFst* f) {
    const VectorFst copy(*f);
    fst::Determinize(copy, f,
                     fst::DeterminizeOptions<Arc>(fst::kDelta, Weight::Zero(), fst::kNoStateId, 0,
                                                  fst::DETERMINIZE_FUNCTIONAL, false));
}

}  // namespace vokra_fst_sys
