#pragma once
// The French rule set built once for the tests, and readers of what a parse
// leaves in the stash.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "grammar/fr/rules.hpp"
#include "grammar/engine/parse.hpp"
#include "grammar/parser/training.hpp"
#include "grammar/resolve.hpp"

namespace grammar::fr::testing {

inline const RuleSet& french() {
    static const RuleSet rules = [] {
        auto r = build_rules_fr_main();
        if (!r) {
            ADD_FAILURE() << r.error().display();
            std::abort();
        }
        return std::move(*r);
    }();
    return rules;
}

inline SentenceParse parse(std::string_view sentence) {
    auto p = parse_sentence(french(), sentence);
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

// The reference moment of the value tables: Tuesday 2013-02-12 04:30 UTC.
inline TimeContext reference_context() {
    const auto local = parse_reference("2013-02-12 04:30:00");
    auto moment = Moment::from_local(*local, TimeZone::utc());
    return *TimeContext::around(*moment);
}

// Resolved debug texts ("Integer(21)", "AmountOfMoney(3.5, Exact, \"EUR\")")
// of the stash values of one kind over exactly `span`, at the reference
// moment.
inline std::vector<std::string> resolved_over(std::string_view sentence, DimensionKind kind,
                                              std::string_view span = {}) {
    const SentenceParse p = parse(sentence);
    if (span.empty()) span = sentence;
    std::vector<std::string> out;
    for (const auto& v : p.stash.values()) {
        if (v.value.kind() != kind) continue;
        if (p.original_text(*v.root_node) != span) continue;
        out.push_back(debug_text(resolve_value(v.value, reference_context())));
    }
    return out;
}

// One row of a value table: the stash holds `value` over `span` (the whole
// sentence when empty), or, with `absent`, holds no such value.
struct ValueCase {
    std::string_view sentence;
    DimensionKind kind;
    std::string_view value;
    std::string_view span = {};
    bool absent = false;
};

inline void check_cases(std::initializer_list<ValueCase> cases) {
    for (const ValueCase& c : cases) {
        const auto found = resolved_over(c.sentence, c.kind, c.span);
        const std::string where = "'" + std::string(c.sentence) + "' over '" +
                                  std::string(c.span.empty() ? c.sentence : c.span) + "': " +
                                  ::testing::PrintToString(found);
        if (c.absent) {
            EXPECT_FALSE(contains(found, c.value)) << where;
        } else {
            EXPECT_TRUE(contains(found, c.value)) << where << " lacks " << c.value;
        }
    }
}

}  // namespace grammar::fr::testing
