/*
 * Puts owning C++ classes over the C handles for transducers and symbol tables, and turns their
 * failures into error values. The transducer algorithms make the C call first and then read the
 * error state of the result, so a bad result is reported instead of passing on silently. Strings
 * and paths go through to_c_string before they reach C, which would end them at the first NUL.
 * Readers check the path, call C and give the returned handle to an owner; writers fill a
 * temporary file beside the target and rename it into place.
 */
#include "vokra/fst/fst.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <random>
#include <system_error>

#include <fmt/format.h>

#include "vokra/common/text.hpp"

namespace vokra::fst {

using vokra::common::Error;

// Refuses text with a NUL inside, since C would quietly cut it there. The error carries the
// position of the first one: 'a', 'b', NUL, 'c' gives NulError(2).
common::Result<std::string, NulError> to_c_string(std::string_view text) {
    if (const auto pos = text.find('\0'); pos != std::string_view::npos) return std::unexpected(NulError(pos));
    return std::string(text);
}


// ---- Fst ----

Fst::Fst() : handle_(fst_new()) {}

Fst& Fst::operator=(Fst&& other) noexcept {
    // Without this test a self-move would free the handle and then store the same, now dangling,
    // pointer again.
    if (this != &other) {
        fst_delete(handle_);
        // The source is left with a null handle, so one transducer never has two owners.
        handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
}

void Fst::add_arc(int state, int ilabel, int olabel, float weight, int nextstate) {
    // The C constructor takes the next state before the weight, the reverse of this method's
    // order. Swapping them would still compile, because int and float convert into each other.
    const ArcPtr arc(fst_arc_new(ilabel, olabel, nextstate, weight));
    fst_add_arc(handle_, state, arc.get());
}

// Copies the arcs of one state into a vector, in iterator order. The records are values, so the
// caller may change the transducer while walking the result.
std::vector<ArcRecord> Fst::arcs(int state) const {
    std::vector<ArcRecord> out;
    out.reserve(static_cast<std::size_t>(num_arcs(state)));
    for (const ArcIteratorPtr it(fst_arc_iterator_new(handle_, state)); !fst_arc_iterator_done(it.get());
         fst_arc_iterator_next(it.get())) {
        // Each step yields an arc handle of its own, which ArcPtr releases once the record has
        // been copied out.
        const ArcPtr arc(fst_arc_iterator_value(it.get()));
        out.push_back(*arc);
    }
    return out;
}

// Turns the transducer's error state into a result, naming the operation in the message. It runs
// after the C call, so on failure the transducer has already been through the operation and is not
// rolled back.
FstResult<void> Fst::checked(std::string_view operation) const {
    if (has_error())
        return std::unexpected(FstError(FstErrorKind::Operation, fmt::format("fst operation {} failed", operation)));
    return {};
}

FstResult<void> Fst::concat(const Fst& second) {
    fst_concat(handle_, second.handle_);
    return checked("concat");
}

FstResult<Fst> Fst::compose(const Fst& first, const Fst& second) {
    // The result gets its owner before the check, so a failed composition is released on the early
    // return. OpenFst flags an error when neither the outputs of the first nor the inputs of the
    // second are sorted; call arc_sort beforehand.
    Fst out(fst_compose(first.handle_, second.handle_));
    if (auto ok = out.checked("compose"); !ok) return std::unexpected(ok.error());
    return out;
}

FstResult<void> Fst::arc_sort(bool by_input) {
    fst_transform(handle_, by_input ? 1 : 0);
    return checked("arc sort");
}

FstResult<void> Fst::project(bool to_output) {
    fst_project(handle_, to_output ? 1 : 0);
    return checked("project");
}

FstResult<void> Fst::rm_epsilon() {
    fst_rm_epsilon(handle_);
    return checked("epsilon removal");
}

FstResult<void> Fst::remove_eps_local() {
    fst_remove_eps_local(handle_);
    return checked("local epsilon removal");
}

FstResult<void> Fst::optimize() {
    fst_optimize(handle_);
    return checked("optimize");
}

FstResult<Fst> Fst::shortest_path(int n, bool unique) const {
    Fst out;
    // The C call fills the empty transducer made above. The last argument is first_path: false
    // lets the search run on for up to n paths. Fewer successful paths than n is not an error.
    fst_shortest_path(handle_, out.handle_, n, unique, false);
    if (auto ok = out.checked("shortest path"); !ok) return std::unexpected(ok.error());
    return out;
}

// ---- SymbolTable ----

SymbolTable& SymbolTable::operator=(SymbolTable&& other) noexcept {
    // Ownership travels with the handle: a table that merely borrows its handle frees nothing
    // here, and the source ends up null and not owning, so its destructor leaves the handle alone.
    if (this != &other) {
        if (owns_) symbol_table_free(handle_);
        handle_ = std::exchange(other.handle_, nullptr);
        owns_ = std::exchange(other.owns_, false);
    }
    return *this;
}

SymbolTable::~SymbolTable() {
    if (owns_) symbol_table_free(handle_);
}

namespace {

// Gives a symbol the form C needs and wraps a NUL failure as a Conversion error, with the NulError
// kept as its cause.
FstResult<std::string> symbol_c_string(std::string_view symbol) {
    auto c = to_c_string(symbol);
    if (!c)
        return std::unexpected(FstError(FstErrorKind::Conversion,
                                        fmt::format("Can't create ffi::CString from symbol: {}", symbol),
                                        std::move(c.error())));
    return std::move(*c);
}

}  // namespace

FstResult<bool> SymbolTable::contains_symbol(std::string_view symbol) const {
    auto c = symbol_c_string(symbol);
    if (!c) return std::unexpected(std::move(c.error()));
    return symbol_table_member_symbol(handle_, c->c_str());
}

// Has three outcomes: an error if the symbol holds a NUL, an empty optional if the table lacks it,
// and otherwise its key.
FstResult<std::optional<std::int32_t>> SymbolTable::find_key(std::string_view symbol) const {
    auto present = contains_symbol(symbol);
    if (!present) return std::unexpected(std::move(present.error()));
    // Membership is asked first because the C lookup answers -1 for an absent symbol; that number
    // must not leave here as if it were a key.
    if (!*present) return std::optional<std::int32_t>{};
    auto c = symbol_c_string(symbol);
    if (!c) return std::unexpected(std::move(c.error()));
    return std::optional<std::int32_t>{symbol_table_find_key(handle_, c->c_str())};
}

// A symbol already in the table keeps its key, which is returned; a new one gets a fresh key.
FstResult<std::int32_t> SymbolTable::add_symbol(std::string_view symbol) {
    auto c = symbol_c_string(symbol);
    if (!c) return std::unexpected(std::move(c.error()));
    return symbol_table_add_symbol(handle_, c->c_str());
}

// Looks up a whole sequence or fails at the first symbol that is unknown or unconvertible; no
// partial list is returned. Order and repeats are kept, so the keys line up with the symbols by
// index.
FstResult<std::vector<std::int32_t>> SymbolTable::keys_of(std::span<const std::string> symbols) const {
    std::vector<std::int32_t> keys;
    keys.reserve(symbols.size());
    for (const std::string& symbol : symbols) {
        auto key = find_key(symbol);
        if (!key) return std::unexpected(std::move(key.error()));
        if (!*key)
            return std::unexpected(
                FstError(FstErrorKind::Symbol, fmt::format("Symbol not in symbol table '{}'", symbol)));
        keys.push_back(**key);
    }
    return keys;
}

std::string SymbolTable::find_symbol(std::int32_t key) const {
    const StringPtr s(symbol_table_find_symbol(handle_, key));
    // C hands over a string that StringPtr releases, hence the copy. An unknown key gives an empty
    // string, not an error.
    return s ? std::string(s.get()) : std::string();
}

// ---- files ----

namespace {

bool path_exists(const std::filesystem::path& path) {
    // A path that cannot even be asked about (a NUL byte in it) is missing.
    if (path.native().find('\0') != std::string::npos) return false;
    // With an error code, exists() returns false instead of throwing, so a path whose status
    // cannot be read also counts as missing.
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

// Steps shared by every file operation: the path must be UTF-8 without NUL.
FstResult<std::string> path_c_string(const std::filesystem::path& path, std::string_view what) {
    const std::string& text = path.native();
    if (!vokra::common::is_valid_utf8(text))
        return std::unexpected(
            FstError(FstErrorKind::Conversion, fmt::format("could not convert path {}", vokra::common::debug_quoted(text))));
    auto c = to_c_string(text);
    if (!c)
        return std::unexpected(FstError(FstErrorKind::Conversion,
                                        fmt::format("Can't create ffi::CString from {}: {}", what, text),
                                        std::move(c.error())));
    return std::move(*c);
}

// Takes the errno value as an argument, because clean-up calls such as unlink may overwrite errno
// before the message is built.
Error system_error(int err) { return Error(std::error_code(err, std::generic_category()).message()); }

// Writes through `write` into a fresh file beside the target, then renames it
// over the target: a failed write never leaves a truncated file behind.
FstResult<void> write_beside(const std::string& target, std::string_view what,
                          const std::function<bool(const char*)>& write) {
    // An empty target names no file that could be renamed over, so the callback writes directly.
    if (target.empty()) {  // the standard output
        if (!write("")) return std::unexpected(FstError(FstErrorKind::Write, fmt::format("could not write {}", what)));
        return {};
    }
    const std::filesystem::path path(target);
    // The temporary file must share the target's directory, since rename does not work across file
    // systems. For "out/f.fst" it is "out/.f.fst.tmp" plus eight random characters.
    const std::filesystem::path dir = path.parent_path();
    std::random_device seed;
    std::mt19937 rng(seed());
    static constexpr std::string_view kChars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string temp;
    int fd = -1;
    int err = 0;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        std::string suffix;
        for (int i = 0; i < 8; ++i) suffix += kChars[rng() % kChars.size()];
        temp = (dir / ("." + path.filename().native() + ".tmp" + suffix)).native();
        // O_EXCL makes creation fail if the name is taken, so two writers cannot share a temporary
        // file. Mode 0666 is narrowed by the umask, as for an ordinary new file.
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        err = errno;
        // Only a name collision is worth another random suffix; a missing directory or a denied
        // permission would fail again.
        if (fd < 0 && err != EEXIST) break;
    }
    if (fd < 0)
        return std::unexpected(FstError(FstErrorKind::Write,
                                        fmt::format("could not write {} to {}", what, vokra::common::debug_quoted(target)),
                                        system_error(err)));
    ::close(fd);
    // The descriptor served to reserve the name; the callback gets the path instead.
    if (!write(temp.c_str())) {
        ::unlink(temp.c_str());
        return std::unexpected(
            FstError(FstErrorKind::Write, fmt::format("could not write {} to {}", what, vokra::common::debug_quoted(target))));
    }
    // On POSIX the rename replaces the target in one step: a reader finds the old file or the
    // complete new one.
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        err = errno;
        ::unlink(temp.c_str());
        return std::unexpected(FstError(FstErrorKind::Write,
                                        fmt::format("could not write {} to {}", what, vokra::common::debug_quoted(target)),
                                        system_error(err)));
    }
    return {};
}

}  // namespace

// Checks existence first, so a path with a NUL is reported as Missing here, while an existing path
// that is not UTF-8 gives Conversion. A null handle from C becomes a Read error and is never
// wrapped.
FstResult<Fst> read_fst_file(const std::filesystem::path& path) {
    if (!path_exists(path))
        return std::unexpected(
            FstError(FstErrorKind::Missing, fmt::format("fst at path {} doesn't exist", vokra::common::debug_quoted(path.native()))));
    auto c = path_c_string(path, "fst_filename");
    if (!c) return std::unexpected(std::move(c.error()));
    FstHandle handle = fst_read(c->c_str());
    if (handle == nullptr)
        return std::unexpected(
            FstError(FstErrorKind::Read, fmt::format("could not read fst from {}", vokra::common::debug_quoted(path.native()))));
    return Fst(handle);
}

FstResult<void> write_fst_file(const Fst& fst, const std::filesystem::path& path) {
    auto c = path_c_string(path, "fst_filename");
    if (!c) return std::unexpected(std::move(c.error()));
    // Refuses a transducer in error before anything on disk is touched, so an earlier good file at
    // this path survives.
    if (fst.has_error())
        return std::unexpected(FstError(FstErrorKind::Write, fmt::format("fst to write to {} is in error",
                                                                         vokra::common::debug_quoted(path.native()))));
    return write_beside(*c, "fst", [&](const char* p) { return fst_write(fst.handle(), p); });
}

FstResult<SymbolTable> read_symbol_table(const std::filesystem::path& path) {
    if (!path_exists(path))
        return std::unexpected(FstError(FstErrorKind::Missing, fmt::format("symbol table at path {} doesn't exists",
                                                                           vokra::common::debug_quoted(path.native()))));
    auto c = path_c_string(path, "symt_filename");
    if (!c) return std::unexpected(std::move(c.error()));
    SymbolTableHandle handle = symbol_table_read_text(c->c_str());
    if (handle == nullptr)
        return std::unexpected(FstError(FstErrorKind::Read, fmt::format("could not read symbol table from {}",
                                                                        vokra::common::debug_quoted(path.native()))));
    // The true makes the table the owner, which frees the handle in its destructor.
    return SymbolTable(handle, true);
}

FstResult<void> write_symbol_table(const SymbolTable& table, const std::filesystem::path& path) {
    auto c = path_c_string(path, "symt_filename");
    if (!c) return std::unexpected(std::move(c.error()));
    return write_beside(*c, "symbol table",
                        [&](const char* p) { return symbol_table_write_text(table.handle(), p); });
}

// Converts both strings or neither. The word is tested first, and the error's position counts
// within whichever string failed.
common::Result<std::pair<std::string, std::string>, NulError> pronunciation_to_c_strings(
    std::string_view word, std::string_view pronunciation) {
    auto w = to_c_string(word);
    if (!w) return std::unexpected(std::move(w.error()));
    auto p = to_c_string(pronunciation);
    if (!p) return std::unexpected(std::move(p.error()));
    return std::pair{std::move(*w), std::move(*p)};
}

}  // namespace vokra::fst
