// The C interface over OpenFst: transducers, states, arcs, their iterators
// and symbol tables. The algorithms are each in a unit of their own
// (compose.cpp, optimize.cpp and its steps, shortest_path.cpp), so that no
// unit compiles all of the library's heavy templates: one unit with all of
// them took over a gigabyte of compiler memory.

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include "handles.hpp"

using namespace vokra_fst_sys;

// The arc record is handed to OpenFst as an arc without conversion.
static_assert(sizeof(ArcRecord) == sizeof(Arc), "arc record layout");
static_assert(offsetof(ArcRecord, ilabel) == offsetof(Arc, ilabel), "arc record layout");
static_assert(offsetof(ArcRecord, olabel) == offsetof(Arc, olabel), "arc record layout");
static_assert(offsetof(ArcRecord, weight) == offsetof(Arc, weight), "arc record layout");
static_assert(offsetof(ArcRecord, nextstate) == offsetof(Arc, nextstate), "arc record layout");

struct VokraFstStateIterator {
    int count;
    int position;
};

struct VokraFstArcIterator {
    const Arc* arcs;
    std::size_t count;
    std::size_t position;
};

struct VokraFstMutableArcIterator {
    fst::MutableArcIterator<VectorFst> it;
    VokraFstMutableArcIterator(VectorFst* f, int s) : it(f, s) {}
};

namespace {

Arc to_arc(const ArcRecord* r) { return Arc(r->ilabel, r->olabel, Weight(r->weight), r->nextstate); }

ArcRecord* new_record(const Arc& a) {
    return new ArcRecord{a.ilabel, a.olabel, a.weight.Value(), a.nextstate};
}

}  // namespace

extern "C" {

FstHandle fst_new(void) { return wrap(new VectorFst()); }

FstHandle fst_read(const char* path) {
    std::unique_ptr<fst::StdFst> read(fst::StdFst::Read(std::string(path)));
    if (!read || read->Properties(fst::kError, false)) return nullptr;
    // A transducer read as a vector one is taken as it is: copying it arc by
    // arc took as long as reading it (a tenth of a second for the English
    // pronunciation rules) and twice its memory meanwhile.
    if (auto* vector = dynamic_cast<VectorFst*>(read.get())) {
        read.release();
        return wrap(vector);
    }
    auto* copy = new VectorFst(*read);
    if (copy->Properties(fst::kError, false)) {
        delete copy;
        return nullptr;
    }
    return wrap(copy);
}

bool fst_write(FstHandle f, const char* path) {
    if (fst_has_error(f)) return false;
    return unwrap(f)->Write(std::string(path));
}

void fst_delete(FstHandle f) { delete unwrap(f); }

bool fst_has_error(FstHandle f) { return unwrap(f)->Properties(fst::kError, false) != 0; }

int fst_num_states(FstHandle f) { return unwrap(f)->NumStates(); }
int fst_start(FstHandle f) { return unwrap(f)->Start(); }
void fst_set_start(FstHandle f, int s) { unwrap(f)->SetStart(s); }
int fst_add_state(FstHandle f) { return unwrap(f)->AddState(); }
float fst_final_weight(FstHandle f, int s) { return unwrap(f)->Final(s).Value(); }
void fst_set_final(FstHandle f, int s, float w) { unwrap(f)->SetFinal(s, Weight(w)); }
bool fst_is_final(FstHandle f, int s) { return unwrap(f)->Final(s) != Weight::Zero(); }
int fst_num_arcs(FstHandle f, int s) { return static_cast<int>(unwrap(f)->NumArcs(s)); }
void fst_add_arc(FstHandle f, int s, const ArcRecord* arc) { unwrap(f)->AddArc(s, to_arc(arc)); }
float tropical_weight_one(void) { return Weight::One().Value(); }

ArcRecord* fst_arc_new(int ilabel, int olabel, int nextstate, float weight) {
    return new ArcRecord{ilabel, olabel, weight, nextstate};
}
void fst_arc_free(ArcRecord* arc) { delete arc; }
int fst_arc_ilabel(const ArcRecord* arc) { return arc->ilabel; }
int fst_arc_olabel(const ArcRecord* arc) { return arc->olabel; }
float fst_arc_weight(const ArcRecord* arc) { return arc->weight; }
int fst_arc_nextstate(const ArcRecord* arc) { return arc->nextstate; }
ArcRecord* fst_arc_set_ilabel(ArcRecord* arc, int ilabel) {
    arc->ilabel = ilabel;
    return arc;
}
ArcRecord* fst_arc_set_weight(ArcRecord* arc, float weight) {
    arc->weight = weight;
    return arc;
}
ArcRecord* fst_arc_set_nextstate(ArcRecord* arc, int nextstate) {
    arc->nextstate = nextstate;
    return arc;
}

FstStateIterator* fst_state_iterator_new(FstHandle f) { return new FstStateIterator{unwrap(f)->NumStates(), 0}; }
bool fst_state_iterator_done(const FstStateIterator* it) { return it->position >= it->count; }
int fst_state_iterator_value(const FstStateIterator* it) { return it->position; }
void fst_state_iterator_next(FstStateIterator* it) { ++it->position; }
void fst_state_iterator_free(FstStateIterator* it) { delete it; }

FstArcIterator* fst_arc_iterator_new(FstHandle f, int s) {
    fst::ArcIteratorData<Arc> data;
    unwrap(f)->InitArcIterator(s, &data);
    return new FstArcIterator{data.narcs == 0 ? nullptr : data.arcs, data.narcs, 0};
}
bool fst_arc_iterator_done(const FstArcIterator* it) { return it->position >= it->count; }
ArcRecord* fst_arc_iterator_value(const FstArcIterator* it) { return new_record(it->arcs[it->position]); }
void fst_arc_iterator_next(FstArcIterator* it) { ++it->position; }
void fst_arc_iterator_free(FstArcIterator* it) { delete it; }

FstMutableArcIterator* fst_mutable_arc_iterator_new(FstHandle f, int s) {
    return new FstMutableArcIterator(unwrap(f), s);
}
bool fst_mutable_arc_iterator_done(const FstMutableArcIterator* it) { return it->it.Done(); }
ArcRecord* fst_mutable_arc_iterator_value(const FstMutableArcIterator* it) { return new_record(it->it.Value()); }
void fst_mutable_arc_iterator_set_value(FstMutableArcIterator* it, const ArcRecord* arc) {
    it->it.SetValue(to_arc(arc));
}
void fst_mutable_arc_iterator_next(FstMutableArcIterator* it) { it->it.Next(); }
void fst_mutable_arc_iterator_free(FstMutableArcIterator* it) { delete it; }

void fst_remove_eps_local(FstHandle f) { remove_eps_local(unwrap(f)); }

SymbolTableHandle symbol_table_read_text(const char* path) {
    return wrap(fst::SymbolTable::ReadText(std::string(path)));
}

bool symbol_table_write_text(SymbolTableHandle t, const char* path) {
    if (path[0] == '\0') return unwrap(t)->WriteText(std::string(path));
    // The table's own file writer does not notice a short write (a full disk,
    // a file-size limit); checking the stream after closing it does.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out || !unwrap(t)->WriteText(out)) return false;
    out.close();
    return !out.fail();
}

int symbol_table_add_symbol(SymbolTableHandle t, const char* symbol) {
    return static_cast<int>(unwrap(t)->AddSymbol(std::string(symbol)));
}

int symbol_table_find_key(SymbolTableHandle t, const char* symbol) {
    return static_cast<int>(unwrap(t)->Find(std::string(symbol)));
}

char* symbol_table_find_symbol(SymbolTableHandle t, int key) {
    const std::string s = unwrap(t)->Find(static_cast<int64_t>(key));
    char* out = static_cast<char*>(std::malloc(s.size() + 1));
    if (out != nullptr) std::memcpy(out, s.c_str(), s.size() + 1);
    return out;
}

bool symbol_table_member_symbol(SymbolTableHandle t, const char* symbol) {
    return unwrap(t)->Member(std::string(symbol));
}

bool symbol_table_member_key(SymbolTableHandle t, int key) { return unwrap(t)->Member(static_cast<int64_t>(key)); }

void symbol_table_free(SymbolTableHandle t) { delete unwrap(t); }

void fst_free_string(char* s) { std::free(s); }

}  // extern "C"
