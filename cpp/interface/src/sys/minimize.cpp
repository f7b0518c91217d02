// Minimisation, on its own: among the heaviest templates of the library to
// compile.

#include <fst/minimize.h>

#include "handles.hpp"

namespace vokra_fst_sys {

void minimize(VectorFst* f) { fst::Minimize(f, static_cast<fst::MutableFst<Arc>*>(nullptr), fst::kDelta, false); }

}  // namespace vokra_fst_sys
