/*
 * Numbers each distinct text: intern stores a new one in names_ and its number in map_, find only
 * looks it up, and text reads it back by number.
 */
#include "grammar/engine/symbols.hpp"

#include <fmt/format.h>

#include "vokra/common/check.hpp"

namespace grammar {

std::string debug_text(Sym sym) { return fmt::format("Sym({})", sym.id); }

Sym SymbolTable::intern(std::string_view text) {
    vokra::common::check_invariant(!busy_, "symbol table: already borrowed");
    busy_ = true;
    Sym sym;
    if (auto it = map_.find(text); it != map_.end()) {
        sym = it->second;
    } else {
        // Taken before the append, the size is the new name's index: 0 for the first text, then 1.
        sym = Sym{static_cast<std::uint32_t>(names_.size())};
        names_.emplace_back(text);
        // The key views the stored copy, not the caller's text, so names_ must not move its
        // strings as it grows.
        map_.emplace(std::string_view(names_.back()), sym);
    }
    busy_ = false;
    return sym;
}

const Sym* SymbolTable::find(std::string_view text) const {
    auto it = map_.find(text);
    return it == map_.end() ? nullptr : &it->second;
}

std::string_view SymbolTable::text(Sym sym) const {
    vokra::common::check_invariant(sym.id < names_.size(), "symbol table: symbol out of range");
    return names_[sym.id];
}

}  // namespace grammar
