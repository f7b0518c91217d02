#pragma once
// The fingerprint of a symbol table: its size and a 64-bit FNV-1a hash of its
// texts in symbol order. A ranking model names rules by symbol number, so a model is
// only valid for the symbol table it was trained on; the build compares the
// fingerprint recorded beside each model with the language's rule set.

#include <cstdint>
#include <string>
#include <string_view>

#include "grammar/engine/symbols.hpp"
#include "vokra/common/error.hpp"

namespace grammar {

struct SymbolFingerprint {
    std::uint64_t symbols = 0;
    std::uint64_t hash = 0;
    friend bool operator==(const SymbolFingerprint&, const SymbolFingerprint&) = default;

    // "symbols 513 fnv1a64 0123456789abcdef".
    std::string text() const;
    // Reads text() (surrounding white space allowed).
    static vokra::common::Result<SymbolFingerprint> parse(std::string_view text);
};

SymbolFingerprint fingerprint(const SymbolTable& table);

// An error naming both fingerprints when the recorded one is not the
// table's (or cannot be read).
vokra::common::Result<void> check_fingerprint(const SymbolTable& table, std::string_view recorded);

}  // namespace grammar
