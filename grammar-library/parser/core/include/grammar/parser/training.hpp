#pragma once
// Training corpora and the trainer of ranking models.
//
// A corpus is one text file per language, one example per line, seven
// fields separated by tabs; empty lines and lines starting with '#' are
// skipped:
//
//   family  sentence  reference  zone  kind  span  value
//   number	set the volume to twenty one	2013-02-12 04:30:00	UTC	Number	twenty one	Integer(21)
//
// family: a free label; reference: the local wall clock "YYYY-MM-DD HH:MM:SS"
// (or with a "T"); zone: a zone name; kind: the value kind as the engine names
// it (Number, Ordinal, Duration, Time, AmountOfMoney, Temperature,
// Percentage); span: the words of the sentence the value covers; value: the
// resolved value's debug text (debug_text of a ResolvedValue).
//
// Training parses each sentence as extraction does (no model), resolves the
// candidate trees of the expected kind, labels the nodes of those over the
// span whose value is the expected one `true` and those of competing trees
// over the same span `false`, and counts the labelled nodes per rule with
// add-one smoothing over each classifier's features.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "grammar/engine/registry.hpp"
#include "grammar/engine/rule.hpp"
#include "grammar/moment.hpp"
#include "grammar/parser/kinds.hpp"
#include "grammar/parser/model.hpp"
#include "vokra/common/error.hpp"

namespace grammar {

struct CorpusExample {
    std::size_t line = 0;
    std::string family;
    std::string sentence;
    LocalDateTime reference;
    std::string zone;
    OutputKind kind = OutputKind::Number;
    std::string span;
    std::string value;
};

struct Corpus {
    Language language = Language::EN;
    std::vector<CorpusExample> examples;
};

// "2013-02-12T04:30:00" or "2013-02-12 04:30:00".
std::optional<LocalDateTime> parse_reference(std::string_view text);

// Reads a corpus file's text; errors name the faulty line.
vokra::common::Result<Corpus> read_corpus(std::string_view text, Language language);

struct TrainingOutcome {
    Model model;
    // Examples (by index) for which no tree of the expected kind over the
    // span resolved to the expected value: the grammar cannot produce them.
    std::vector<std::size_t> unmatched;
    std::size_t true_nodes = 0;
    std::size_t false_nodes = 0;
};

// Errors: an unknown zone, a reference that does not exist in its zone, or a
// rule error while parsing an example.
vokra::common::Result<TrainingOutcome> train_ranking_model(const RuleSet& rules, const Corpus& corpus);

struct GrammarParser;

// How often a parser reports a corpus's expected values: an example agrees
// when the parse of its sentence, asked for the expected kind only, reports
// the expected value over the expected span.
struct RankingAgreement {
    std::size_t examples = 0;
    std::size_t agreed = 0;
    // Examples (by index) that do not agree.
    std::vector<std::size_t> disagreeing;
};

// Errors: an unknown zone, a reference that does not exist in its zone, or a
// rule error while parsing an example.
vokra::common::Result<RankingAgreement> ranking_agreement(const GrammarParser& parser, const Corpus& corpus);

}  // namespace grammar
