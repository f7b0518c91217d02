#pragma once
// Training corpora and the trainer of ranking models.
//
// A corpus is one JSON file per language:
//
//   {
//     "language": "en",
//     "reference": "2013-02-12T04:30:00",      default reference (wall clock)
//     "zone": "Europe/Paris",                  default zone
//     "examples": [
//       {"sentence": "twenty one", "kind": "vokra/number",
//        "value": {"kind": "Number", "value": 21}},
//       {"sentence": "at 7 o'clock", "kind": "vokra/datetime",
//        "reference": "2019-03-15T10:00:00", "zone": "UTC",
//        "value": {"kind": "InstantTime", "value": "2019-03-15 19:00:00 +00:00",
//                  "grain": "Hour", "precision": "Exact"}}
//     ]
//   }
//
// "kind" is a grammar entity identifier, "value" the expected slot value in
// the protocol's JSON form; an example may override the reference and zone.
// Floating-point values are compared in 32 bits.
//
// Training parses each sentence as extraction does (no model), resolves every
// candidate tree of the expected kind, labels the nodes of the trees whose
// value is the expected one `true` and those of competing trees over the same
// span `false`, and counts the labelled nodes per rule with add-one smoothing
// over each classifier's features.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "grammar/engine/registry.hpp"
#include "grammar/engine/rule.hpp"
#include "grammar/moment.hpp"
#include "grammar/parser/kinds.hpp"
#include "grammar/parser/model.hpp"
#include "tavrin/messages/slot.hpp"
#include "vokra/common/error.hpp"

namespace grammar {

struct CorpusExample {
    std::string sentence;
    LocalDateTime reference;
    std::string zone;
    OutputKind kind = OutputKind::Number;
    tavrin::SlotValue value;
};

struct Corpus {
    Language language = Language::EN;
    std::vector<CorpusExample> examples;
};

// "2013-02-12T04:30:00" or "2013-02-12 04:30:00".
std::optional<LocalDateTime> parse_reference(std::string_view text);

// Reads a corpus file's text; errors name the faulty member or example.
vokra::common::Result<Corpus> read_corpus(std::string_view json_text);

// Whether a reported value is the expected one (floats compared in 32 bits).
bool slot_values_match(const tavrin::SlotValue& expected, const tavrin::SlotValue& actual);

struct TrainingOutcome {
    Model model;
    // Examples (by index) for which no tree of the expected kind resolved
    // to the expected value: the grammar cannot produce them.
    std::vector<std::size_t> unmatched;
    std::size_t true_nodes = 0;
    std::size_t false_nodes = 0;
};

// Errors: an unknown zone, a reference that does not exist in its zone, or a
// rule error while parsing an example.
vokra::common::Result<TrainingOutcome> train_ranking_model(const RuleSet& rules, const Corpus& corpus);

}  // namespace grammar
