#pragma once
// Helpers of the transducer tests: a scratch directory, shell commands with
// their output, and small transducers described as arc lists.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "vokra/fst/fst.hpp"
#include "vokra/testing/scratch_dir.hpp"

namespace fst_test {

using TempDir = vokra::testing::ScratchDir;

inline void write_text(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

inline std::string read_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct CommandResult {
    int status;
    std::string output;
};

// Runs a shell command; stdout is captured, stderr is left alone.
inline CommandResult run(const std::string& command) {
    CommandResult result{-1, {}};
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return result;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, n);
    result.status = ::pclose(pipe);
    return result;
}

struct A {
    int from;
    int ilabel;
    int olabel;
    float weight;
    int to;
};

// States 0..num_states-1, start 0 (unless num_states is 0), the given finals and arcs.
inline vokra::fst::Fst make_fst(int num_states, const std::vector<A>& arcs,
                                const std::vector<std::pair<int, float>>& finals) {
    vokra::fst::Fst f;
    for (int i = 0; i < num_states; ++i) f.add_state();
    if (num_states > 0) f.set_start(0);
    for (const A& a : arcs) f.add_arc(a.from, a.ilabel, a.olabel, a.weight, a.to);
    for (const auto& [s, w] : finals) f.set_final(s, w);
    return f;
}

// Every successful path of an acyclic transducer as (input labels, output
// labels) without epsilons, mapped to its best weight.
using Paths = std::map<std::pair<std::vector<int>, std::vector<int>>, float>;

inline void collect_paths(const vokra::fst::Fst& f, int state, std::vector<int>& in, std::vector<int>& out,
                          float weight, Paths& paths, int depth) {
    if (depth > 64) return;
    if (f.is_final(state)) {
        const float total = weight + f.final_weight(state);
        auto [it, fresh] = paths.emplace(std::pair{in, out}, total);
        if (!fresh && total < it->second) it->second = total;
    }
    for (const ArcRecord& a : f.arcs(state)) {
        if (a.ilabel != 0) in.push_back(a.ilabel);
        if (a.olabel != 0) out.push_back(a.olabel);
        collect_paths(f, a.nextstate, in, out, weight + a.weight, paths, depth + 1);
        if (a.olabel != 0) out.pop_back();
        if (a.ilabel != 0) in.pop_back();
    }
}

inline Paths paths_of(const vokra::fst::Fst& f) {
    Paths paths;
    if (f.start() < 0) return paths;
    std::vector<int> in, out;
    collect_paths(f, f.start(), in, out, 0.0f, paths, 0);
    return paths;
}

inline int total_arcs(const vokra::fst::Fst& f) {
    int n = 0;
    for (int s = 0; s < f.num_states(); ++s) n += f.num_arcs(s);
    return n;
}

}  // namespace fst_test
