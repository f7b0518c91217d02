#pragma once
// What a parse leaves in the stash, for the rule tests of a language: the
// language's rule set built once per test program, the values of one kind
// over a span (as the rules made them, or resolved at a fixed reference
// moment), a table check of such values, and the names of a rule list.

#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "grammar/engine/parse.hpp"
#include "grammar/parser/training.hpp"
#include "grammar/resolve.hpp"
#include "grammar/testing/corpus.hpp"

namespace grammar::testing {

// The language's rule set, built on first use and kept for the test program.
inline const RuleSet& rules_of(Language language) {
    static std::map<Language, std::unique_ptr<const RuleSet>> built;
    auto& rules = built[language];
    if (!rules) rules = std::make_unique<const RuleSet>(language_rules(language));
    return *rules;
}

inline SentenceParse parse(Language language, std::string_view sentence) {
    auto p = parse_sentence(rules_of(language), sentence);
    if (!p) {
        ADD_FAILURE() << "parse of '" << sentence << "' failed: " << p.error().display();
        return SentenceParse{MappedText::lowercase(""), Stash{}};
    }
    return std::move(*p);
}

// Texts of the stash values of one kind whose node covers exactly `span` of
// the sentence (the whole sentence when empty), in stash order.
template <class TextOf>
std::vector<std::string> texts_over(Language language, std::string_view sentence, DimensionKind kind,
                                    std::string_view span, TextOf text_of) {
    const SentenceParse p = parse(language, sentence);
    if (span.empty()) span = sentence;
    std::vector<std::string> out;
    for (const auto& v : p.stash.values()) {
        if (v.value.kind() != kind) continue;
        if (p.original_text(*v.root_node) != span) continue;
        out.push_back(text_of(v.value));
    }
    return out;
}

// The time values the stash holds over exactly `span` of the sentence (the
// whole sentence when empty), in stash order, with the marks that the
// resolved value does not show (form, latency, 12-hour clock, direction).
inline std::vector<TimeValue> times_over(Language language, std::string_view sentence, std::string_view span = {}) {
    const SentenceParse p = parse(language, sentence);
    if (span.empty()) span = sentence;
    std::vector<TimeValue> out;
    for (const auto& v : p.stash.values()) {
        const auto* t = v.value.get_if<TimeValue>();
        if (t != nullptr && p.original_text(*v.root_node) == span) out.push_back(*t);
    }
    return out;
}

// Debug texts of the values as the rules made them.
inline std::vector<std::string> values_over(Language language, std::string_view sentence, DimensionKind kind,
                                            std::string_view span = {}) {
    return texts_over(language, sentence, kind, span, [](const Dimension& d) { return debug_text(d); });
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
inline std::vector<std::string> resolved_over(Language language, std::string_view sentence, DimensionKind kind,
                                              std::string_view span = {}) {
    return texts_over(language, sentence, kind, span,
                      [](const Dimension& d) { return debug_text(resolve_value(d, reference_context())); });
}

// The time context of a local wall-clock moment ("2024-03-05 10:15:30") in a
// zone; a moment the zone skips fails the calling test.
inline TimeContext context_at(std::string_view reference, std::string_view zone = "UTC") {
    const auto local = parse_reference(reference);
    EXPECT_TRUE(local) << reference;
    auto z = zone == "UTC" ? vokra::common::Result<TimeZone>(TimeZone::utc()) : TimeZone::locate(zone);
    EXPECT_TRUE(z) << zone;
    const auto moment = local && z ? Moment::from_local(*local, *z) : std::nullopt;
    EXPECT_TRUE(moment) << reference << " in " << zone;
    if (!moment) return reference_context();
    return *TimeContext::around(*moment);
}

// Resolved debug texts of the time values of the stash over exactly `span`
// (the whole sentence when empty), at the given moment.
inline std::vector<std::string> resolved_times(Language language, std::string_view sentence,
                                               const TimeContext& context, std::string_view span = {}) {
    return texts_over(language, sentence, DimensionKind::Time, span,
                      [&](const Dimension& d) { return debug_text(resolve_value(d, context)); });
}

// The dates ("2024-03-31") the time values over the whole of a holiday's
// phrase resolve to, said at midnight on 1 January of `year` in the zone, one
// a value, in stash order.
inline std::vector<std::string> dates_said_on_new_year(Language language, std::string_view phrase, int year,
                                                       std::string_view zone = "UTC") {
    std::vector<std::string> out;
    const TimeContext at = context_at(std::to_string(year) + "-01-01 00:00:00", zone);
    for (const auto& v : resolved_times(language, phrase, at)) {
        const auto open = v.find('(');
        out.push_back(open == std::string::npos ? v : v.substr(open + 1, 10));
    }
    return out;
}

// One row of a table of values as the rules made them, not resolved, for the
// marks a resolved value does not show (a group or a prefix of a number, a
// latent unit, a sum of durations): the stash holds `value` over `span` (the
// whole sentence when empty).
struct MadeValue {
    std::string_view sentence;
    std::string value;
    std::string_view span = {};
};

inline void expect_made_values(Language language, DimensionKind kind, std::initializer_list<MadeValue> cases) {
    for (const MadeValue& c : cases) {
        const auto found = values_over(language, c.sentence, kind, c.span);
        EXPECT_TRUE(contains(found, c.value)) << "'" << c.sentence << "' over '"
                                              << (c.span.empty() ? c.sentence : c.span) << "' should give "
                                              << c.value << "; got " << ::testing::PrintToString(found);
    }
}

// The names of the rules, in list order.
inline std::vector<std::string> rule_names(const std::vector<RulePtr>& rules, const SymbolTable& t) {
    std::vector<std::string> out;
    for (const auto& r : rules) out.emplace_back(t.text(r->rule_sym()));
    return out;
}

}  // namespace grammar::testing
