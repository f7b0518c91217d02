#pragma once
// Training of a grapheme-to-phoneme model set from a pronunciation
// dictionary: the letters of every word are aligned to its phones (chunks of
// one or two letters to none, one or two phones, by expectation
// maximisation), each aligned word becomes a sentence of joint
// letters-phones tokens, a back-off n-gram model of those tokens is trained,
// and its grammar transducer is split into the files of a model set:
// "align.fst" (letters in, letter chunks out), "g2p.fst" (letter chunks in,
// phone chunks out), "in_syms.txt" and "out_syms.txt".

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "vokra/common/error.hpp"

namespace vokra::g2p_training {

using vokra::common::Result;

// One pronunciation of a word: the word's letters (UTF-8 characters, lower
// case) and its phones.
struct Entry {
    std::string word;
    std::vector<std::string> letters;
    std::vector<std::string> phones;
};

// Reads "word PH PH ..." lines ("word(2)" for a further pronunciation; '#'
// starts a comment). Words are lower-cased (ASCII letters).
Result<std::vector<Entry>> read_dictionary(const std::filesystem::path& path);

// The UTF-8 characters of a word.
std::vector<std::string> letters_of(std::string_view word);

// Splits the entries by word: every `every`-th distinct word (in the order
// of first appearance) is held out with all its pronunciations.
void hold_out(std::vector<Entry> entries, std::size_t every, std::vector<Entry>* training, std::vector<Entry>* held_out);

// One aligned pair: a chunk of letters and the phones it stands for (none: empty).
struct Chunk {
    std::vector<std::string> letters;
    std::vector<std::string> phones;
};

// Aligns every entry; an entry that cannot be aligned (more phones than
// twice its letters) gets an empty list.
std::vector<std::vector<Chunk>> align(const std::vector<Entry>& entries, int iterations);

struct Options {
    std::uint32_t order = 5;
    int iterations = 5;
};

// Trains a model set into `dir` (created if needed).
Result<void> train_model_set(const std::vector<Entry>& entries, const std::filesystem::path& dir, const Options& options);

// Writes "word PH PH ..." lines to `file`: the first pronunciation of each of
// `words` the entries hold, in the order of `words` (the number words a set
// carries for reading digits).
Result<void> write_pronunciations(const std::vector<Entry>& entries, const std::vector<std::string>& words,
                                  const std::filesystem::path& file);

// How a model set does on held-out entries: a word counts as right when the
// best pronunciation equals one of its pronunciations; the phone errors are
// the edit distance to the closest of them.
struct Evaluation {
    std::size_t words = 0;
    std::size_t wrong_words = 0;
    std::size_t phones = 0;
    std::size_t phone_errors = 0;
    double phone_error_rate() const { return phones == 0 ? 0 : double(phone_errors) / double(phones); }
    double word_error_rate() const { return words == 0 ? 0 : double(wrong_words) / double(words); }
};
Result<Evaluation> evaluate(const std::filesystem::path& models_dir, std::string_view language,
                            const std::vector<Entry>& held_out);

}  // namespace vokra::g2p_training
