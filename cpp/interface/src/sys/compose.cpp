// Composition, concatenation, projection and the stable arc sort.

#include <fst/arcsort.h>
#include <fst/compose.h>
#include <fst/concat.h>
#include <fst/project.h>
#include <fst/properties.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "handles.hpp"

using namespace vokra_fst_sys;

extern "C" {

void fst_concat(FstHandle first, FstHandle second) { fst::Concat(unwrap(first), *unwrap(second)); }

FstHandle fst_compose(FstHandle first, FstHandle second) {
    auto* out = new VectorFst();
    fst::Compose(*unwrap(first), *unwrap(second), out);  // automatic filter, trimmed
    return wrap(out);
}

void fst_transform(FstHandle h, int by_input) {
    VectorFst* f = unwrap(h);
    // OpenFst's own arc sort is not stable; arcs with equal labels must keep
    // their order, so sort each state's copy with a stable sort and put it back.
    const uint64_t before = f->Properties(fst::kFstProperties, false);
    std::vector<Arc> arcs;
    for (int s = 0; s < f->NumStates(); ++s) {
        arcs.clear();
        for (fst::ArcIterator<VectorFst> it(*f, s); !it.Done(); it.Next()) arcs.push_back(it.Value());
        if (by_input) {
            std::stable_sort(arcs.begin(), arcs.end(),
                             [](const Arc& a, const Arc& b) { return a.ilabel < b.ilabel; });
        } else {
            std::stable_sort(arcs.begin(), arcs.end(),
                             [](const Arc& a, const Arc& b) { return a.olabel < b.olabel; });
        }
        fst::MutableArcIterator<VectorFst> it(f, s);
        for (const Arc& a : arcs) {
            it.SetValue(a);
            it.Next();
        }
    }
    const uint64_t after = by_input ? fst::ILabelCompare<Arc>().Properties(before)
                                    : fst::OLabelCompare<Arc>().Properties(before);
    f->SetProperties(after, fst::kFstProperties);
}

void fst_project(FstHandle f, int to_output) {
    fst::Project(unwrap(f), to_output ? fst::ProjectType::OUTPUT : fst::ProjectType::INPUT);
}

}  // extern "C"
