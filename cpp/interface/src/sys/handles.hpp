#pragma once
// Conversions between the opaque handles of the C interface and the OpenFst
// objects behind them. C++17 only: OpenFst's headers do not build as C++20.

#include <fst/arc.h>
#include <fst/fst.h>
#include <fst/mutable-fst.h>
#include <fst/symbol-table.h>
#include <fst/vector-fst.h>

#include "vokra/fst/interface.h"

namespace vokra_fst_sys {

using Arc = fst::StdArc;
using Weight = Arc::Weight;
using VectorFst = fst::StdVectorFst;

inline VectorFst* unwrap(FstHandle h) { return reinterpret_cast<VectorFst*>(h); }
inline FstHandle wrap(VectorFst* f) { return reinterpret_cast<FstHandle>(f); }
inline fst::SymbolTable* unwrap(SymbolTableHandle h) { return reinterpret_cast<fst::SymbolTable*>(h); }
inline SymbolTableHandle wrap(fst::SymbolTable* t) { return reinterpret_cast<SymbolTableHandle>(t); }

// Local epsilon removal over a mutable transducer (see remove_eps_local.cpp).
void remove_eps_local(fst::MutableFst<Arc>* f);

}  // namespace vokra_fst_sys
