#pragma once
// The English rule set built once for the tests, and readers of what a parse
// leaves in the stash.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "grammar/en/rules.hpp"
#include "grammar/engine/parse.hpp"
#include "grammar/resolve.hpp"

namespace grammar::en::testing {

inline const RuleSet& english() {
    static const RuleSet rules = [] {
        auto r = build_rules_en_main();
        if (!r) {
            ADD_FAILURE() << r.error().display();
            std::abort();
        }
        return std::move(*r);
    }();
    return rules;
}

inline SentenceParse parse(std::string_view sentence) {
    auto p = parse_sentence(english(), sentence);
    if (!p) {
        ADD_FAILURE() << "parse of '" << sentence << "' failed: " << p.error().display();
        return SentenceParse{MappedText::lowercase(""), Stash{}};
    }
    return std::move(*p);
}

// Debug texts of the stash values of one kind whose node covers exactly
// `span` of the sentence (the whole sentence when empty), in stash order.
inline std::vector<std::string> values_over(std::string_view sentence, DimensionKind kind,
                                            std::string_view span = {}) {
    const SentenceParse p = parse(sentence);
    if (span.empty()) span = sentence;
    std::vector<std::string> out;
    for (const auto& v : p.stash.values()) {
        if (v.value.kind() != kind) continue;
        if (p.original_text(*v.root_node) != span) continue;
        out.push_back(debug_text(v.value));
    }
    return out;
}

inline bool contains(const std::vector<std::string>& values, std::string_view wanted) {
    for (const auto& v : values) {
        if (v == wanted) return true;
    }
    return false;
}

}  // namespace grammar::en::testing
