#pragma once
// Grapheme-to-phoneme model sets written at test time: every grapheme is
// aligned to itself, and "g2p.fst" is one state looping over the rules
// (grapheme -> output symbol, cost). A crossed target gets "map.fst" from the
// crossed language's output symbols to its own phonemes. Header only: the
// files are written with the transducer wrappers, which the users link.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "vokra/fst/fst.hpp"

namespace vokra::testing {

struct G2pRule {
    std::string from;  // grapheme (or, in a map, the crossed language's output symbol)
    std::string to;    // output symbol
    float cost = 0;
};

// Symbol -> key, "<eps>" 0, the rest from 1 in order of first use.
using Keys = std::map<std::string, int>;

inline Keys keys_of(const std::vector<std::string>& symbols) {
    Keys keys{{"<eps>", 0}};
    for (const std::string& s : symbols) keys.emplace(s, static_cast<int>(keys.size()));
    return keys;
}

inline void write_symbols(const std::filesystem::path& path, const Keys& keys) {
    std::ofstream out(path, std::ios::trunc);
    for (const auto& [symbol, key] : keys) out << symbol << '\t' << key << '\n';
}

// One state, final, one loop arc per rule; arcs in rule order, or reversed.
inline void write_loop(const std::filesystem::path& path, const std::vector<G2pRule>& rules, const Keys& in,
                       const Keys& out, bool reversed = false) {
    vokra::fst::Fst f;
    f.set_start(f.add_state());
    f.set_final(0, 0.0f);
    std::vector<G2pRule> ordered = rules;
    if (reversed) std::reverse(ordered.begin(), ordered.end());
    for (const G2pRule& r : ordered) f.add_arc(0, in.at(r.from), out.at(r.to), r.cost, 0);
    if (!vokra::fst::write_fst_file(f, path)) throw std::runtime_error("cannot write " + path.string());
}

// A plain set in dir/language; returns the output symbols' keys.
inline Keys write_g2p_set(const std::filesystem::path& models, const std::string& language,
                          const std::vector<G2pRule>& rules) {
    const auto dir = models / language;
    std::filesystem::create_directories(dir);
    std::vector<std::string> graphemes, outputs;
    for (const G2pRule& r : rules) {
        graphemes.push_back(r.from);
        outputs.push_back(r.to);
    }
    const Keys in = keys_of(graphemes);
    const Keys out = keys_of(outputs);
    write_symbols(dir / "in_syms.txt", in);
    write_symbols(dir / "out_syms.txt", out);
    std::vector<G2pRule> identity;
    for (const auto& [g, k] : in)
        if (k != 0) identity.push_back({g, g, 0});
    write_loop(dir / "align.fst", identity, in, in);
    write_loop(dir / "g2p.fst", rules, in, out);
    return out;
}

// "map.fst" and "map_out_syms.txt" of the target language, reading the
// output symbols (`source`) of the crossed language's set.
inline void write_map(const std::filesystem::path& models, const std::string& target, const Keys& source,
                      const std::vector<G2pRule>& rules, bool reversed = false) {
    const auto dir = models / target;
    std::filesystem::create_directories(dir);
    std::vector<std::string> outputs;
    for (const G2pRule& r : rules) outputs.push_back(r.to);
    const Keys out = keys_of(outputs);
    write_symbols(dir / "map_out_syms.txt", out);
    write_loop(dir / "map.fst", rules, source, out, reversed);
}

}  // namespace vokra::testing
