// The grammar links entered at once against the recogniser library's own
// adder called link by link: the same grammar, link for link and in order.
#include <gtest/gtest.h>

#include <sphinxbase/fsg_model.h>
#include <sphinxbase/logmath.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "fsg_links.hpp"

namespace {

using vokra_kaldi::sphinx::add_links;

constexpr int kStates = 6;
constexpr int kWords = 40;

struct Grammar {
    logmath_t* lmath = logmath_init(1.0001, 0, 0);
    fsg_model_t* fsg = fsg_model_init("test", lmath, 7.5f, kStates);
    Grammar() {
        for (int w = 0; w < kWords; ++w) {
            std::string word = "w";
            word += std::to_string(w);
            fsg_model_word_add(fsg, word.c_str());
        }
    }
    ~Grammar() {
        fsg_model_free(fsg);
        logmath_free(lmath);
    }
    Grammar(const Grammar&) = delete;
    Grammar& operator=(const Grammar&) = delete;

    // Every state's links as the search walks them.
    std::string links() const {
        std::ostringstream out;
        for (int s = 0; s < kStates; ++s)
            for (fsg_arciter_t* it = fsg_model_arcs(fsg, s); it != nullptr; it = fsg_arciter_next(it)) {
                const fsg_link_t* l = fsg_arciter_get(it);
                out << l->from_state << ' ' << l->to_state << ' ' << l->logs2prob << ' ' << l->wid << '\n';
            }
        return out.str();
    }
};

TEST(FsgLinks, TheGrammarIsTheOneTheLibrarysAdderMakes) {
    // Many words between the same two states (an entity's values), repeats
    // of a word with a better and a worse weight, pairs interleaved.
    std::mt19937 random(7);
    std::vector<std::vector<fsg_link_t>> cases;
    cases.push_back({{0, 1, -5, 3}});
    cases.push_back({{0, 1, -5, 3}, {0, 1, -2, 3}, {0, 1, -9, 3}, {0, 1, -4, 4}});
    for (int n : {50, 400}) {
        std::vector<fsg_link_t> links;
        for (int i = 0; i < n; ++i) {
            const int from = static_cast<int>(random() % 3);
            links.push_back({from, from + 1 + static_cast<int>(random() % 3), -static_cast<int32>(random() % 1000),
                             static_cast<int32>(random() % kWords)});
        }
        cases.push_back(links);
    }
    for (std::size_t c = 0; c < cases.size(); ++c) {
        Grammar expected, got;
        for (const fsg_link_t& l : cases[c]) fsg_model_trans_add(expected.fsg, l.from_state, l.to_state, l.logs2prob, l.wid);
        add_links(got.fsg, cases[c]);
        EXPECT_EQ(got.links(), expected.links()) << "case " << c;
        for (const fsg_link_t& l : cases[c]) {
            // A link added afterwards through the library finds the repeats.
            fsg_model_trans_add(expected.fsg, l.from_state, l.to_state, l.logs2prob + 1, l.wid);
            fsg_model_trans_add(got.fsg, l.from_state, l.to_state, l.logs2prob + 1, l.wid);
        }
        EXPECT_EQ(got.links(), expected.links()) << "case " << c << ", links added afterwards";
    }
}

}  // namespace
