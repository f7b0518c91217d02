#pragma once
// Helpers of the n-gram tests: corpora from text, and model lookups.

#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "ngram_builder/ngram_builder.hpp"

namespace ngram_test {

// Sentences as (count, "space separated words").
inline ngram_builder::Corpus corpus_of(const std::vector<std::pair<std::int32_t, std::string>>& sentences) {
    ngram_builder::Corpus corpus;
    for (const auto& [count, text] : sentences) {
        ngram_builder::Sentence sentence{count, {}};
        std::istringstream in(text);
        for (std::string word; in >> word;) {
            corpus.vocabulary.add_word(word);
            sentence.words.push_back(word);
        }
        corpus.sentences.push_back(std::move(sentence));
    }
    return corpus;
}

// The back-off probability of a word after a history, from the model alone.
inline double probability(const ngram_builder::NgramModel& model, std::vector<std::string> history,
                          const std::string& word) {
    for (;;) {
        std::vector<std::string> ngram = history;
        ngram.push_back(word);
        if (const auto p = model.log_probs.find(ngram)) return std::pow(10.0, static_cast<double>(*p));
        if (history.empty()) return 0.0;
        double weight = 1.0;
        if (const auto b = model.log_backoffs.find(history)) weight = std::pow(10.0, static_cast<double>(*b));
        history.erase(history.begin());
        return weight * probability(model, history, word);
    }
}

}  // namespace ngram_test
