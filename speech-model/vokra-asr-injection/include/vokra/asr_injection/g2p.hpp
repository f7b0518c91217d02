#pragma once
// Grapheme-to-phoneme conversion with weighted transducers. A models
// directory holds one folder per language with "g2p.fst", "align.fst",
// "in_syms.txt", "out_syms.txt" and, as target of crossed use, "map.fst" and
// "map_out_syms.txt". A plain set converts words of one language; a crossed
// set converts words of the crossed language into the phonemes of the
// language through "map.fst". Loaded sets are only read and may be shared by
// any number of threads; a copy shares the transducers of the original.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vokra/asr_injection/resources.hpp"
#include "vokra/fst/fst.hpp"

namespace vokra::asr_injection {

class G2pModel {
public:
    // A plain set without crossed language; "language and crossed language
    // can't be the same" when both are equal (nothing read). Transducers are
    // arc-sorted on their input labels while loading. A set is read once per
    // process and kept: later loads share it as long as none of its files
    // has changed (same file, size and times), else the files are read again.
    // A kept set unused for a minute is dropped (read again when needed).
    static Result<G2pModel> load(const std::filesystem::path& models_dir, std::string_view language,
                                 std::optional<std::string_view> crossed_language);

    // At most n pronunciations of the word (phoneme symbols separated by one
    // blank), cheapest first. The word is lower-cased and cut into grapheme
    // clusters (empty separator) or at the separator; a grapheme the set does
    // not know is read as its letter without accents when the set knows that.
    // A grapheme the set does not know either way gives the empty list.
    Result<std::vector<std::string>> phonetize(std::string_view word, std::int32_t n, bool unique,
                                               std::string_view separator) const;

    // The graphemes of the word (cut as phonetize cuts it) that the set
    // does not know either way, each once, in order.
    Result<std::vector<std::string>> unknown_units(std::string_view word, std::string_view separator) const;

    // Drops the kept sets unused for at least `unused`; how many. Copies in
    // use stay valid.
    static std::size_t drop_unused(std::chrono::steady_clock::duration unused);

    bool crossed() const noexcept { return mapping_ != nullptr; }

    struct Tables;  // what the single-best search reads; opaque

private:
    G2pModel() = default;
    static Result<G2pModel> read(const std::filesystem::path& models_dir, std::string_view language,
                                 std::optional<std::string_view> crossed_language);

    Result<std::optional<std::int32_t>> unit_key(const std::string& unit) const;
    Result<std::optional<std::string>> label_to_phonemes(std::int32_t label) const;
    Result<std::vector<std::string>> pronounce(const std::vector<std::int32_t>& labels) const;
    Result<std::vector<std::string>> best_path(const std::vector<std::optional<std::int32_t>>& keys) const;

    // Flat copies of the two transducers, for the single best path of a
    // plain set (none when they hold what that search does not handle).
    std::shared_ptr<const Tables> tables_;

    std::shared_ptr<const vokra::fst::Fst> g2p_;
    std::shared_ptr<const vokra::fst::Fst> align_;
    std::shared_ptr<const vokra::fst::SymbolTable> input_;
    std::shared_ptr<const vokra::fst::SymbolTable> output_;
    std::shared_ptr<const vokra::fst::Fst> mapping_;  // crossed sets only
};

// Both sets of a crossed conversion and how many pronunciations each gives.
struct CrossG2p {
    std::string language;
    std::string crossed_language;
    std::int32_t native_count = 3;
    std::int32_t crossed_count = 3;
    G2pModel native_model;
    G2pModel crossed_model;
    bool unique = true;
};

// A word and its pronunciations.
using WordPronunciations = std::pair<std::string, std::vector<std::string>>;

// Every word converted on the worker pool; the result keeps the order of the
// words. A failing word stops the run: exactly one error is returned.
Result<std::vector<WordPronunciations>> phonetize_words(std::vector<std::string> words, const G2pModel& model,
                                                        std::int32_t n, bool unique, std::string_view separator);

// Every word converted with both sets; the two lists are merged, put in byte
// order and freed of duplicates. Errors name the word.
Result<std::vector<WordPronunciations>> cross_phonetize_words(std::vector<std::string> words, const CrossG2p& cross,
                                                              std::string_view separator);

}  // namespace vokra::asr_injection
