#pragma once
// Training corpora and the trainer of ranking models.
//
// A corpus is one text file per language, one example per line, seven
// fields separated by tabs and an optional eighth; empty lines and lines
// starting with '#' are skipped:
//
//   family  sentence  reference  zone  kind  span  value  [marks]
//   number	set the volume to twenty one	2013-02-12 04:30:00	UTC	Number	twenty one	Integer(21)
//   number	schalte das Licht ein	2013-02-12 04:30:00	UTC	Number	*	none
//
// family: a free label; reference: the local wall clock "YYYY-MM-DD HH:MM:SS"
// (or with a "T"); zone: a zone name; kind: the value kind as the engine names
// it. A kind extraction reports (Number, Ordinal, Duration, Time,
// AmountOfMoney, Temperature, Percentage) is checked in the stash and through
// extraction, its value resolved; a kind only the stash holds (Cycle,
// UnitOfDuration, MoneyUnit, RelativeMinute) is checked in the stash, its
// value as the rules made it; `*` is every kind, for rows of what must not be
// read. span: the words of the sentence the value covers, or `*` for
// anywhere in the sentence (rows of what must not be read). value: the
// value's debug text (debug_text of a ResolvedValue); `none`: nothing of the
// kind is read over the span; `not <value>`: that value is not.
//
// marks, separated by commas:
//   stash  the row is about the stash of a parse, not about extraction: the
//          value lies in the stash though the ranking may report another
//          reading (a longer one); a row of what must not be read says that
//          the stash holds no such value, which extraction then cannot report.
//   all    extraction is asked for every kind at once, as the entity parser
//          asks, not for the row's kind alone.
//   only   extraction reports nothing else of the kind (of any kind, with
//          `all`) in the sentence than the values of the rows of that
//          sentence, reference and zone marked `only`.
//
// Rows of what must not be read, and rows of a kind extraction does not
// report, train nothing: the model ranks readings against one another, and
// such a row gives it no reading to prefer (where one reading must win over
// another, the winner's row trains it).
// Training parses each sentence as extraction does (no model), resolves the
// candidate trees of the expected kind, labels the nodes of those over the
// span whose value is the expected one `true` and those of competing trees
// over the same span `false`, and counts the labelled nodes per rule with
// add-one smoothing over each classifier's features.

#include <cstddef>
#include <cstdint>
#include <optional>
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

// What a row says of its value over its span.
enum class CorpusClaim : std::uint8_t {
    Reads,         // the value is read there
    DoesNotRead,   // `not <value>`: that value is not
    ReadsNothing,  // `none`: nothing of the kind is
};

struct CorpusExample {
    std::size_t line = 0;
    std::string family;
    std::string sentence;
    LocalDateTime reference;
    std::string zone;
    // The kind extraction is asked for; meaningful when `reported_kind`.
    OutputKind kind = OutputKind::Number;
    DimensionKind dimension = DimensionKind::Number;
    // False for a kind only the stash holds, and for every kind.
    bool reported_kind = true;
    bool every_kind = false;
    // Empty for anywhere in the sentence (`*`).
    std::string span;
    std::string value;
    CorpusClaim claim = CorpusClaim::Reads;
    bool stash_only = false;  // the mark `stash`
    bool only = false;        // the mark `only`
    bool all_kinds = false;   // the mark `all`

    // A value of a reported kind that is read: the trainer learns from it.
    bool trains() const { return claim == CorpusClaim::Reads && reported_kind; }
    // ... and that extraction is to report: the agreement counts it.
    bool ranked() const { return trains() && !stash_only; }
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
    // Examples (by index) that train, for which no tree of the expected kind
    // over the span resolved to the expected value: the grammar cannot
    // produce them.
    std::vector<std::size_t> unmatched;
    std::size_t true_nodes = 0;
    std::size_t false_nodes = 0;
};

// Errors: an unknown zone, a reference that does not exist in its zone, or a
// rule error while parsing an example.
vokra::common::Result<TrainingOutcome> train_ranking_model(const RuleSet& rules, const Corpus& corpus);

struct GrammarParser;

// How often a parser reports a corpus's expected values, over its ranked
// examples (`CorpusExample::ranked`): an example agrees
// when the parse of its sentence, asked for the expected kind only, reports
// the expected value over the expected span.
struct RankingAgreement {
    std::size_t examples = 0;
    std::size_t agreed = 0;
    // Ranked examples (by index) that do not agree.
    std::vector<std::size_t> disagreeing;
};

// Errors: an unknown zone, a reference that does not exist in its zone, or a
// rule error while parsing an example.
vokra::common::Result<RankingAgreement> ranking_agreement(const GrammarParser& parser, const Corpus& corpus);

}  // namespace grammar
