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

// OpenFst's errors are fatal by default; here they become the transducer's
// error property and a line on the standard error stream, so that the caller
// can report them instead of the process ending. Every unit that runs the
// library's code sets it, so that it is set whichever of them a program links.
namespace {
const bool g_errors_not_fatal = [] {
    FLAGS_fst_error_fatal = false;
    return true;
}();
}  // namespace

// The steps of the optimisation recipe, each in a unit of its own.
void rm_epsilon(VectorFst* f);
void determinize(VectorFst* f);  // of a functional transducer
void minimize(VectorFst* f);

// Local epsilon removal over a mutable transducer (see remove_eps_local.cpp).
void remove_eps_local(fst::MutableFst<Arc>* f);

}  // namespace vokra_fst_sys
