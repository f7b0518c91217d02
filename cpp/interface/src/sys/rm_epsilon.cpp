// Epsilon removal, on its own: it brings in the library's shortest-distance
// and queue templates.

#include <fst/rmepsilon.h>

#include "handles.hpp"

namespace vokra_fst_sys {

void rm_epsilon(VectorFst* f) { fst::RmEpsilon(f, true, Weight::Zero(), fst::kNoStateId, fst::kDelta); }

}  // namespace vokra_fst_sys

extern "C" void fst_rm_epsilon(FstHandle f) { vokra_fst_sys::rm_epsilon(vokra_fst_sys::unwrap(f)); }
