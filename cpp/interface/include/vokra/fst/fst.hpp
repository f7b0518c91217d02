#pragma once
// Owning wrappers over the C transducer interface: every handle, arc record,
// iterator and string it returns is held by one of these at once and released
// when the wrapper goes away. Operations that can leave a transducer in
// error report it as an error value; transducer and symbol-table files are
// written beside the target and renamed into place.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vokra/common/error.hpp"
#include "vokra/common/io_error.hpp"
#include "vokra/fst/interface.h"

namespace vokra::fst {

// A text holding a NUL byte cannot be handed to the interface.
using vokra::common::NulError;

enum class FstErrorKind {
    Conversion,  // a text or path that cannot be handed to the interface
    Missing,     // a file that does not exist
    Read,        // a file that is no transducer or symbol table
    Write,       // a file that could not be written
    Symbol,      // a symbol absent from a table
    Operation,   // an operation left the transducer in error
};

class FstError : public vokra::common::Error {
public:
    FstError(FstErrorKind kind, std::string message) : Error(std::move(message)), kind_(kind) {}
    template <class Cause>
    FstError(FstErrorKind kind, std::string message, Cause cause)
        : Error(std::move(message), std::move(cause)), kind_(kind) {}
    FstErrorKind kind() const noexcept { return kind_; }

private:
    FstErrorKind kind_;
};

template <class T>
using FstResult = common::Result<T, FstError>;

// A copy of the text as a NUL-terminated string (std::string::c_str()).
common::Result<std::string, NulError> to_c_string(std::string_view text);

template <class T, void (*Free)(T*)>
struct Releaser {
    void operator()(T* p) const noexcept { Free(p); }
};
using ArcPtr = std::unique_ptr<ArcRecord, Releaser<ArcRecord, fst_arc_free>>;
using StateIteratorPtr = std::unique_ptr<FstStateIterator, Releaser<FstStateIterator, fst_state_iterator_free>>;
using ArcIteratorPtr = std::unique_ptr<FstArcIterator, Releaser<FstArcIterator, fst_arc_iterator_free>>;
using MutableArcIteratorPtr =
    std::unique_ptr<FstMutableArcIterator, Releaser<FstMutableArcIterator, fst_mutable_arc_iterator_free>>;
using StringPtr = std::unique_ptr<char, Releaser<char, fst_free_string>>;

// Owns one transducer handle.
class Fst {
public:
    Fst();  // a new empty transducer
    explicit Fst(FstHandle owned) noexcept : handle_(owned) {}
    Fst(Fst&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    Fst& operator=(Fst&& other) noexcept;
    Fst(const Fst&) = delete;
    Fst& operator=(const Fst&) = delete;
    ~Fst() { fst_delete(handle_); }

    FstHandle handle() const noexcept { return handle_; }
    FstHandle release() noexcept { return std::exchange(handle_, nullptr); }

    int num_states() const { return fst_num_states(handle_); }
    int start() const { return fst_start(handle_); }
    void set_start(int state) { fst_set_start(handle_, state); }
    int add_state() { return fst_add_state(handle_); }
    float final_weight(int state) const { return fst_final_weight(handle_, state); }
    void set_final(int state, float weight) { fst_set_final(handle_, state, weight); }
    bool is_final(int state) const { return fst_is_final(handle_, state); }
    int num_arcs(int state) const { return fst_num_arcs(handle_, state); }
    void add_arc(int state, int ilabel, int olabel, float weight, int nextstate);
    // Copies of the state's arcs, in order.
    std::vector<ArcRecord> arcs(int state) const;

    // True when an operation has left the transducer in error.
    bool has_error() const { return fst_has_error(handle_); }

    // The algorithms of the interface; each fails when it leaves its result in error.
    FstResult<void> concat(const Fst& second);
    static FstResult<Fst> compose(const Fst& first, const Fst& second);
    FstResult<void> arc_sort(bool by_input);
    FstResult<void> project(bool to_output);
    FstResult<void> rm_epsilon();
    FstResult<void> remove_eps_local();
    FstResult<void> optimize();
    FstResult<Fst> shortest_path(int n, bool unique) const;

private:
    FstResult<void> checked(std::string_view operation) const;
    FstHandle handle_;
};

// A symbol-table handle and whether this wrapper releases it.
class SymbolTable {
public:
    SymbolTable(SymbolTableHandle handle, bool owns) noexcept : handle_(handle), owns_(owns) {}
    SymbolTable(SymbolTable&& other) noexcept
        : handle_(std::exchange(other.handle_, nullptr)), owns_(std::exchange(other.owns_, false)) {}
    SymbolTable& operator=(SymbolTable&& other) noexcept;
    SymbolTable(const SymbolTable&) = delete;
    SymbolTable& operator=(const SymbolTable&) = delete;
    ~SymbolTable();

    SymbolTableHandle handle() const noexcept { return handle_; }
    bool owns() const noexcept { return owns_; }

    FstResult<bool> contains_symbol(std::string_view symbol) const;
    // No key when the symbol is absent.
    FstResult<std::optional<std::int32_t>> find_key(std::string_view symbol) const;
    // A symbol already present keeps (and returns) its key.
    FstResult<std::int32_t> add_symbol(std::string_view symbol);
    // The keys in order; an absent symbol fails the whole lookup.
    FstResult<std::vector<std::int32_t>> keys_of(std::span<const std::string> symbols) const;
    // The key's symbol, empty when absent.
    std::string find_symbol(std::int32_t key) const;

private:
    SymbolTableHandle handle_;
    bool owns_;
};

FstResult<Fst> read_fst_file(const std::filesystem::path& path);
FstResult<void> write_fst_file(const Fst& fst, const std::filesystem::path& path);
FstResult<SymbolTable> read_symbol_table(const std::filesystem::path& path);
FstResult<void> write_symbol_table(const SymbolTable& table, const std::filesystem::path& path);

// The word then the pronunciation as NUL-terminated strings (c_str()).
common::Result<std::pair<std::string, std::string>, NulError> pronunciation_to_c_strings(
    std::string_view word, std::string_view pronunciation);

}  // namespace vokra::fst
