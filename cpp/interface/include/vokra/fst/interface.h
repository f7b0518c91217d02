#ifndef VOKRA_FST_INTERFACE_H
#define VOKRA_FST_INTERFACE_H
/*
 * The C-callable transducer interface: mutable vector transducers over the
 * tropical semiring (float weights, 32-bit labels and state ids) and text
 * symbol tables, reached through opaque handles, plain numbers, heap arc
 * records and NUL-terminated strings. No OpenFst type crosses this header.
 *
 * Ownership: every handle, record, iterator and string returned here belongs
 * to the caller and is released exactly once with its own free operation.
 * Weights: One is 0.0, Zero is +infinity. State ids count from 0; -1 means no
 * state, and -1 also means no key in symbol-table lookups.
 */

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct VokraFst* FstHandle;
typedef struct VokraSymbolTable* SymbolTableHandle;
typedef struct VokraFstStateIterator FstStateIterator;
typedef struct VokraFstArcIterator FstArcIterator;
typedef struct VokraFstMutableArcIterator FstMutableArcIterator;

/* Same fields, order and widths as the transducer's own arc. */
typedef struct ArcRecord {
    int32_t ilabel;
    int32_t olabel;
    float weight;
    int32_t nextstate;
} ArcRecord;

/* Life cycle and files. */
FstHandle fst_new(void);
/* Any transducer file of the tropical arc, copied into a vector transducer.
 * Null when the file cannot be opened, is no such transducer, or reads into
 * a transducer in error. An empty path reads the standard input. */
FstHandle fst_read(const char* path);
/* Vector file format. False when the transducer is in error or the write
 * fails. An empty path writes to the standard output. */
bool fst_write(FstHandle fst, const char* path);
void fst_delete(FstHandle fst);
/* True when the transducer carries the error property (a failed operation). */
bool fst_has_error(FstHandle fst);

/* Structure. */
int fst_num_states(FstHandle fst);
int fst_start(FstHandle fst);
void fst_set_start(FstHandle fst, int state);
int fst_add_state(FstHandle fst);
float fst_final_weight(FstHandle fst, int state);
void fst_set_final(FstHandle fst, int state, float weight);
bool fst_is_final(FstHandle fst, int state);
int fst_num_arcs(FstHandle fst, int state);
/* Appends a copy; the caller keeps its record. */
void fst_add_arc(FstHandle fst, int state, const ArcRecord* arc);
float tropical_weight_one(void);

/* Arc records; setters return the record they were given. */
ArcRecord* fst_arc_new(int ilabel, int olabel, int nextstate, float weight);
void fst_arc_free(ArcRecord* arc);
int fst_arc_ilabel(const ArcRecord* arc);
int fst_arc_olabel(const ArcRecord* arc);
float fst_arc_weight(const ArcRecord* arc);
int fst_arc_nextstate(const ArcRecord* arc);
ArcRecord* fst_arc_set_ilabel(ArcRecord* arc, int ilabel);
ArcRecord* fst_arc_set_weight(ArcRecord* arc, float weight);
ArcRecord* fst_arc_set_nextstate(ArcRecord* arc, int nextstate);

/* State iterator: the states that existed when it was made. */
FstStateIterator* fst_state_iterator_new(FstHandle fst);
bool fst_state_iterator_done(const FstStateIterator* it);
int fst_state_iterator_value(const FstStateIterator* it);
void fst_state_iterator_next(FstStateIterator* it);
void fst_state_iterator_free(FstStateIterator* it);

/* Arc iterator: the state's arcs when it was made; invalid once they change. */
FstArcIterator* fst_arc_iterator_new(FstHandle fst, int state);
bool fst_arc_iterator_done(const FstArcIterator* it);
ArcRecord* fst_arc_iterator_value(const FstArcIterator* it);
void fst_arc_iterator_next(FstArcIterator* it);
void fst_arc_iterator_free(FstArcIterator* it);

/* Mutable arc iterator: may replace arcs while it runs. */
FstMutableArcIterator* fst_mutable_arc_iterator_new(FstHandle fst, int state);
bool fst_mutable_arc_iterator_done(const FstMutableArcIterator* it);
ArcRecord* fst_mutable_arc_iterator_value(const FstMutableArcIterator* it);
void fst_mutable_arc_iterator_set_value(FstMutableArcIterator* it, const ArcRecord* arc);
void fst_mutable_arc_iterator_next(FstMutableArcIterator* it);
void fst_mutable_arc_iterator_free(FstMutableArcIterator* it);

/* Algorithms: in place unless a handle is returned; inputs only read. */
void fst_concat(FstHandle first, FstHandle second);
FstHandle fst_compose(FstHandle first, FstHandle second);
/* Stable arc sort: by input label when by_input is non-zero, else by output. */
void fst_transform(FstHandle fst, int by_input);
/* Onto the output labels when to_output is non-zero, else onto the input. */
void fst_project(FstHandle fst, int to_output);
void fst_rm_epsilon(FstHandle fst);
/* Removes epsilons only where no state or arc is added. */
void fst_remove_eps_local(FstHandle fst);
void fst_shortest_path(FstHandle input, FstHandle output, int n, bool unique, bool first_path);
/* Determinises and minimises in place. */
void fst_optimize(FstHandle fst);

/* Symbol tables (text format, no negative keys). */
SymbolTableHandle symbol_table_read_text(const char* path);
/* False when the write fails. */
bool symbol_table_write_text(SymbolTableHandle table, const char* path);
int symbol_table_add_symbol(SymbolTableHandle table, const char* symbol);
int symbol_table_find_key(SymbolTableHandle table, const char* symbol);
/* A copy of the symbol, empty when absent; release with fst_free_string. */
char* symbol_table_find_symbol(SymbolTableHandle table, int key);
bool symbol_table_member_symbol(SymbolTableHandle table, const char* symbol);
bool symbol_table_member_key(SymbolTableHandle table, int key);
void symbol_table_free(SymbolTableHandle table);
void fst_free_string(char* s);

#ifdef __cplusplus
}
#endif

#endif /* VOKRA_FST_INTERFACE_H */
