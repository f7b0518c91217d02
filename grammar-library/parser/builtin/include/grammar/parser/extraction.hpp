#pragma once
// Extraction of the built-in entities of a sentence: grammar entities
// resolved against a reference moment, then the built-in gazetteer matches.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "grammar/moment.hpp"
#include "grammar/parser/builtin_entity_parser.hpp"
#include "vokra/common/slot/value.hpp"

namespace grammar {

struct CharRange {
    std::size_t start = 0;
    std::size_t end = 0;
    friend bool operator==(const CharRange&, const CharRange&) = default;
};

struct BuiltinEntity {
    std::string value;  // the words of the sentence, as they stand there
    CharRange range;    // in Unicode scalar values, end exclusive
    vokra::common::slot::SlotValue entity;
    BuiltinEntityKind entity_kind = BuiltinEntityKind::Number;
    friend bool operator==(const BuiltinEntity&, const BuiltinEntity&) = default;
};

using KindFilter = std::optional<std::vector<BuiltinEntityKind>>;

// Against the wall clock in the process's local zone (read from the
// environment once). Japanese sentences are parsed without their white
// space and the entities mapped back; only a reading that starts and ends at
// token edges is chosen, so that one ending inside a token does not take the
// words of a shorter one. A sentence that is not valid UTF-8 is an error; a
// failed grammar parse only leaves out the grammar entities; a gazetteer
// parser's error is the extraction's error.
vokra::common::Result<std::vector<BuiltinEntity>> extract_grammar_entities(const BuiltinEntityParser& parser,
                                                                           std::string_view sentence,
                                                                           const KindFilter& filter = std::nullopt);
// The same against a given reference moment.
vokra::common::Result<std::vector<BuiltinEntity>> extract_grammar_entities(const BuiltinEntityParser& parser,
                                                                           std::string_view sentence,
                                                                           const KindFilter& filter,
                                                                           const Moment& reference);

// The grammar matches that extraction reports, before they become slot
// values: the kind filter applied, ranges in the sentence as given (the
// Japanese handling included), in sentence order. A sentence that is not
// valid UTF-8 is an error; a failed grammar parse gives no match.
vokra::common::Result<std::vector<ParserMatch>> extract_grammar_matches(const BuiltinEntityParser& parser,
                                                                        std::string_view sentence,
                                                                        const KindFilter& filter,
                                                                        const Moment& reference);

// One JSON line (without the line end) for a sentence, as the debug command
// prints it: the array of extract_grammar_matches, each an object with
// "kind" (the entity identifier), "range" ({"start", "end"} in characters),
// "text" and "value" (the slot value); {"error": "..."} when extraction fails.
std::string extraction_json_line(const BuiltinEntityParser& parser, std::string_view sentence,
                                 const Moment& reference);

// Without the Japanese handling.
vokra::common::Result<std::vector<BuiltinEntity>> parse_with_reference_time(const BuiltinEntityParser& parser,
                                                                            std::string_view sentence,
                                                                            const KindFilter& filter,
                                                                            const Moment& reference);

// The characters [start, end) of a text.
std::string substring_by_char_range(std::string_view text, std::size_t start, std::size_t end);

}  // namespace grammar
