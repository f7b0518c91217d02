#pragma once
// The Portuguese rule set of the built-in entity parser (both Portuguese variants share it).
//
// The order in which the builders run, and the order of the rules inside
// each, fixes the symbol numbers that the Portuguese ranking model refers to.

#include "grammar/engine/registry.hpp"
#include "grammar/engine/rule.hpp"

namespace grammar::pt {

// The complete Portuguese rule set, or the first error of a builder.
GrammarResult<RuleSet> build_rules_pt_main();

// The family builders, each adding its rules to the Portuguese builder.
GrammarResult<void> build_rules_pt_datetime(RuleSetBuilder& b);

}  // namespace grammar::pt
