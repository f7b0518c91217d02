#include "grammar/engine/symbols.hpp"

#include <cstdio>
#include <cstdlib>

#include <fmt/format.h>

namespace grammar {

std::string debug_text(Sym sym) { return fmt::format("Sym({})", sym.id); }

Sym SymbolTable::intern(std::string_view text) {
    if (busy_) {
        std::fputs("symbol table: already borrowed\n", stderr);
        std::abort();
    }
    busy_ = true;
    Sym sym;
    if (auto it = map_.find(text); it != map_.end()) {
        sym = it->second;
    } else {
        sym = Sym{static_cast<std::uint32_t>(names_.size())};
        names_.emplace_back(text);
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
    if (sym.id >= names_.size()) {
        std::fputs("symbol table: symbol out of range\n", stderr);
        std::abort();
    }
    return names_[sym.id];
}

}  // namespace grammar
