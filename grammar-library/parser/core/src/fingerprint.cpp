/*
 * Condenses a symbol table into a count and a 64-bit hash, so that a ranking model recorded
 * against a different table is refused. The check parses the recorded line, hashes the table at
 * hand and compares the two. The parser accepts what text() writes, so the two must change
 * together.
 */
#include "grammar/parser/fingerprint.hpp"

#include <charconv>
#include <vector>

#include <fmt/format.h>

#include "vokra/common/text.hpp"

namespace grammar {

std::string SymbolFingerprint::text() const { return fmt::format("symbols {} fnv1a64 {:016x}", symbols, hash); }

vokra::common::Result<SymbolFingerprint> SymbolFingerprint::parse(std::string_view text) {
    std::vector<std::string_view> parts;
    for (std::string_view p : vokra::common::split(vokra::common::trim_ascii(text), ' ')) {
        // Runs of spaces yield empty pieces; dropping them keeps the four fields at fixed
        // positions.
        if (!p.empty()) parts.push_back(p);
    }
    SymbolFingerprint f;
    auto bad = [&] {
        return std::unexpected(vokra::common::Error(
            fmt::format("unreadable fingerprint \"{}\"", vokra::common::escape_control(text))));
    };
    if (parts.size() != 4 || parts[0] != "symbols" || parts[2] != "fnv1a64") return bad();
    auto a = std::from_chars(parts[1].data(), parts[1].data() + parts[1].size(), f.symbols);
    auto b = std::from_chars(parts[3].data(), parts[3].data() + parts[3].size(), f.hash, 16);
    // from_chars stops quietly at the first character it cannot read, so "12x" would pass as 12
    // without the end-pointer tests.
    if (a.ec != std::errc{} || a.ptr != parts[1].data() + parts[1].size() || b.ec != std::errc{} ||
        b.ptr != parts[3].data() + parts[3].size()) {
        return bad();
    }
    return f;
}

SymbolFingerprint fingerprint(const SymbolTable& table) {
    // Each text with its length in front, so that no two tables share a
    // byte sequence.
    std::uint64_t h = 0xcbf29ce484222325ull;
    auto feed = [&](unsigned char c) {
        h ^= c;
        h *= 0x100000001b3ull;
    };
    // Symbols are fed in index order, so the same texts numbered differently give another hash.
    for (std::uint32_t i = 0; i < table.size(); ++i) {
        const std::string_view text = table.text(Sym{i});
        // Eight length bytes, lowest first: "ab", "c" and "a", "bc" feed different bytes.
        for (int shift = 0; shift < 64; shift += 8) feed(static_cast<unsigned char>(text.size() >> shift));
        for (unsigned char c : text) feed(c);
    }
    return {table.size(), h};
}

vokra::common::Result<void> check_fingerprint(const SymbolTable& table, std::string_view recorded) {
    auto parsed = SymbolFingerprint::parse(recorded);
    if (!parsed) return std::unexpected(std::move(parsed.error()));
    const SymbolFingerprint actual = fingerprint(table);
    if (*parsed == actual) return {};
    return std::unexpected(vokra::common::Error(
        fmt::format("the ranking model was trained on another symbol table (model: {}; rules: {}); retrain it",
                    parsed->text(), actual.text())));
}

}  // namespace grammar
