#pragma once
// Human-readable dumps of a parse for the debug command and for tests: every
// stash value with its kind, value, range and text in the sentence as given,
// and its parse tree with rule names.

#include <functional>
#include <optional>
#include <string>

#include "grammar/engine/parse.hpp"
#include "grammar/engine/registry.hpp"
#include "grammar/engine/rule.hpp"

namespace grammar {

// The score of a stash value's tree, once a ranking model exists; absent
// scores are not printed.
using NodeScorer = std::function<std::optional<double>(const ParsedNode&)>;

// Every stash value in insertion order:
//   #<position> <kind> <value debug text> [start..end] "text" (score s)
// followed by its tree.
std::string dump_parse(const SentenceParse& parse, const SymbolTable& symbols, const NodeScorer& scorer = {});

// What the debug command prints for one sentence: the language, the
// reference moment and zone as given, the rule set's size, then dump_parse of the sentence as
// the language parses it (lower-cased, without white space for Japanese).
// An error when the registry has no entry for the language, or when the
// rule set cannot be built or the parse fails.
GrammarResult<std::string> debug_sentence(const LanguageRegistry& registry, Language language,
                                          std::string_view sentence, std::string_view reference,
                                          std::string_view zone, const NodeScorer& scorer = {});

// The golden dump of a registered language's symbol table
// (dump_symbol_table of its rule set).
GrammarResult<std::string> debug_symbols(const LanguageRegistry& registry, Language language);

}  // namespace grammar
