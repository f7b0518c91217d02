// The search graph of a model: phones in, words out, tropical costs. Built
// once per model (with OpenFst, in graph.cpp) and only read afterwards.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "acoustic.hpp"

namespace vokra_kaldi {

struct GraphArc {
    int32_t phone;  // 0: consumes nothing
    int32_t word;   // 0: emits nothing
    float cost;
    int32_t next;
};

struct SearchGraph {
    int32_t start = -1;
    std::vector<uint32_t> arc_begin;  // arcs of state s: [arc_begin[s], arc_begin[s + 1])
    std::vector<GraphArc> arcs;
    std::vector<float> final_cost;    // infinity when not final
    std::unordered_map<int32_t, std::string> words;

    std::size_t num_states() const { return final_cost.size(); }
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
};

// Static model: "b.vokra" is the whole graph (phone labels in, word labels out).
bool build_static_graph(const AcousticModel& am, const std::string& words_path, const std::string& graph_path,
                        SearchGraph* graph, std::string* error);

// Dynamic model: lexicons ("word phone phone ...", one pronunciation a line),
// the root grammar and the entity grammars that replace their labels in it.
struct EntityGraph {
    std::string path;  // "__root__" names the root grammar itself
    uint32_t number;
};
bool build_dynamic_graph(const AcousticModel& am, const std::string& words_path,
                         const std::vector<std::string>& lexicon_paths, const std::string& root_path,
                         const std::vector<EntityGraph>& entities, SearchGraph* graph, std::string* error);

// A word grammar for back ends that search words directly: no empty
// transitions, words spelled as the words symbol table spells them.
struct WordArc {
    int32_t from;
    int32_t to;
    std::string word;
    float cost;
};
struct WordGrammar {
    int32_t start = -1;
    std::vector<WordArc> arcs;
    std::vector<float> final_cost;  // per state; infinity when not final
};
// Static model: "b.vokra" is a word grammar (words on its output side).
bool read_static_word_grammar(const std::string& words_path, const std::string& graph_path, WordGrammar* grammar,
                              std::string* error);
// Dynamic model: the root grammar with its entity grammars in place.
bool build_dynamic_word_grammar(const std::string& words_path, const std::string& root_path,
                                const std::vector<EntityGraph>& entities, WordGrammar* grammar, std::string* error);

// Reads a lexicon file into (word, phones) pairs; false when it cannot be read.
bool read_lexicon(const std::string& path, std::vector<std::pair<std::string, std::string>>* entries);

// The blanks that part the fields of a lexicon or dictionary line.
inline bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

}  // namespace vokra_kaldi
