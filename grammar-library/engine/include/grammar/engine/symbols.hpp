#pragma once
// Interned texts: rule names and the source texts of text patterns share one
// table, numbered from 0 in the order of first use. The ranking models name
// rules and pattern leaves by these numbers, so the order is a contract.

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>

namespace grammar {

struct Sym {
    std::uint32_t id = 0;
    friend bool operator==(Sym, Sym) = default;
    friend auto operator<=>(Sym, Sym) = default;
};

// "Sym(12)".
std::string debug_text(Sym sym);

class SymbolTable {
public:
    SymbolTable() = default;
    SymbolTable(SymbolTable&&) noexcept = default;
    SymbolTable& operator=(SymbolTable&&) noexcept = default;
    SymbolTable(const SymbolTable&) = delete;
    SymbolTable& operator=(const SymbolTable&) = delete;

    // The text's symbol, added on first use. Re-entrant use stops the program.
    Sym intern(std::string_view text);
    // The symbol of a text already interned, if any.
    const Sym* find(std::string_view text) const;
    // The text of a symbol of this table.
    std::string_view text(Sym sym) const;
    std::size_t size() const noexcept { return names_.size(); }

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    // A deque keeps each owned text at a stable address for the map's keys.
    std::deque<std::string> names_;
    std::unordered_map<std::string_view, Sym, Hash, std::equal_to<>> map_;
    bool busy_ = false;
};

}  // namespace grammar
