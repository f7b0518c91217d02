#pragma once
// The steps of the speech-model half of one injection operation: the entity
// check, the words symbol table, the pronunciation graph update through the
// decoding library, and the entity graphs (version 1) or grammars
// (version 2). Every model file rewritten here is written beside its target
// and renamed into place.

#include <array>
#include <expected>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ngram_builder/ngram_builder.hpp"
#include "vokra/asr_injection/inject.hpp"
#include "vokra/decoder_bridge/errors.hpp"
#include "vokra/fst/fst.hpp"
#include "vokra/common/error.hpp"

namespace vokra::asr_injection {

// A word and one pronunciation of it.
using PronunciationPair = std::pair<std::string, std::string>;
using WordSet = std::set<std::string>;

// Symbols the graphs and the words table reserve: "<eps>", "<s>", "</s>",
// "<unk>", the recogniser's silence "<sil>", every disambiguation symbol
// ("#0", "#...") and every grammar name ("__root__", "__room__", ...).
bool is_reserved_symbol(std::string_view word);

// "Entity X doesn't exist. The entities available in the assistant are: [...]"
// for the first entity the model cannot take.
Result<void> check_entities_exist(const AsrInjectionResources& resources, const EntityValues& values);

// The longest word and value an injection takes, in characters.
inline constexpr std::size_t kMaxWordCharacters = 100;
inline constexpr std::size_t kMaxValueCharacters = 1000;
// The most phones a pronunciation given in a request's lexicon may have: a
// word of kMaxWordCharacters letters needs far fewer, and every phone grows
// the model each later injection copies and the recogniser loads.
inline constexpr std::size_t kMaxPronunciationPhones = 200;

// Refuses, before anything is written, what would corrupt the model or
// exhaust memory: a word that is a reserved symbol, holds a control
// character or is longer than kMaxWordCharacters, a value holding a line
// break or longer than kMaxValueCharacters, and (version 2) a count beyond a
// signed 32-bit corpus count or an n-gram entity of order 0. The error names
// the word, value or entity.
Result<void> check_values_injectable(const AsrInjectionResources& resources, const EntityValues& values);

struct AllWords {
    WordSet words;  // every distinct word of the values
    vokra::fst::SymbolTable table;
};
// Values used unchanged; words the table lacks are added and the table rewritten.
Result<AllWords> collect_all_words(const AsrInjectionResources& resources, const EntityValues& values);

struct NewWords {
    EntityValues values;  // trimmed, lower-cased, empty ones dropped
    WordSet words;        // the words the table lacked
    vokra::fst::SymbolTable table;
};
Result<NewWords> collect_new_words(const AsrInjectionResources& resources, const EntityValues& values);

// The error of the pronunciation graph update.
class InjectionError : public vokra::common::Error {
public:
    enum class Kind { FileNotFound, Unrecoverable };
    static InjectionError file_not_found(std::string path);
    static InjectionError unrecoverable(vokra::common::Error cause);
    Kind kind() const noexcept { return kind_; }
    static constexpr std::string_view kTypeName = "vokra_kaldi::injections::InjectionError";

private:
    InjectionError(Kind kind, std::string message) : Error(std::move(message)), kind_(kind) {}
    Kind kind_;
};

// Hands the pairs to the decoding library's graph augmentation, after its
// version check. `model_paths` are "a.vokra", "l.vokra", "w.vokra",
// "inj.vokra" in that order; `lexicon_path` is the version-2 lexicon.
common::Result<void, InjectionError> update_pronunciation_graph(
    const std::array<std::filesystem::path, 4>& model_paths, bool augmentation_flag,
    const std::vector<PronunciationPair>& extra_lexicon, const std::optional<std::filesystem::path>& lexicon_path);

// The pronunciation graph then the entity graphs or grammars, by injection
// model version.
Result<void> update_speech_model(const AsrInjectionResources& resources, const EntityValues& values,
                                 vokra::fst::SymbolTable& words, const std::vector<PronunciationPair>& pairs,
                                 bool add_from_vanilla);

// Version 1: one new path per value in the entity's graph.
Result<void> update_entity_graph_v1(const AsrInjectionResources& resources, std::string_view entity,
                                    const std::vector<tavrin::EntityValue>& values,
                                    const vokra::fst::SymbolTable& words);

// Version 2: values recorded in the entity's added file, its grammar rebuilt.
Result<void> build_entity_grammars_v2(const std::filesystem::path& model_dir, const InjectionsConfig& config,
                                      const InjectionsEntityStates& states, const EntityValues& values,
                                      vokra::fst::SymbolTable& words, bool add_from_vanilla);

// A text corpus: lines (LF or CR LF) of a signed 32-bit count and the words
// of one sentence; lines without words give no sentence.
Result<ngram_builder::Corpus> read_text_corpus(std::string_view text);

// The pruning thresholds of an n-gram entity: empty gives `order` zeros, a
// shorter list is padded with its last entry, a longer one stays whole.
std::vector<std::uint32_t> pruning_thresholds_for(std::vector<std::uint32_t> thresholds, std::uint32_t order);

}  // namespace vokra::asr_injection
