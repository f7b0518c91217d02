#pragma once
// The built-in entity parser of a language, with its rules and embedded
// model, as the grammar benchmarks measure it.

#include "grammar/engine/registry.hpp"
#include "grammar/parser/builtin_entity_parser.hpp"

namespace vokra::bench {

// Built on first use and kept for the rest of the program; null when it does
// not build (the benchmark then reports the error instead of a figure).
const grammar::BuiltinEntityParser* builtin_parser(grammar::Language language);

}  // namespace vokra::bench
