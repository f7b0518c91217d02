#pragma once
// Checks of a language's corpus and number-word table shared by the grammar
// tests: each corpus example leaves its value over its span in the stash of a
// parse at its reference moment, and the parser with the language's embedded
// ranking model reports it when asked for its kind.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "grammar/engine/parse.hpp"
#include "grammar/engine/text_map.hpp"
#include "grammar/parser/builtin_entity_parser.hpp"
#include "grammar/parser/grammar_parser.hpp"
#include "grammar/parser/languages.hpp"
#include "grammar/parser/training.hpp"
#include "grammar/resolve.hpp"

namespace grammar::testing {

inline std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << "missing " << path;
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline Corpus read_corpus_file(const std::string& path, Language language) {
    auto read = read_corpus(read_file(path), language);
    if (!read) {
        ADD_FAILURE() << read.error().display();
        return Corpus{language, {}};
    }
    return std::move(*read);
}

inline std::optional<TimeContext> context_of(const CorpusExample& e) {
    auto zone = e.zone == "UTC" ? vokra::common::Result<TimeZone>(TimeZone::utc()) : TimeZone::locate(e.zone);
    if (!zone) return std::nullopt;
    auto m = Moment::from_local(e.reference, *zone);
    if (!m) return std::nullopt;
    return TimeContext::around(*m);
}

inline std::string where(const CorpusExample& e) {
    const std::string kind(e.every_kind ? std::string_view("any value") : dimension_kind_name(e.dimension));
    const std::string over = e.span.empty() ? std::string(" anywhere") : " over '" + e.span + "'";
    std::string what;
    switch (e.claim) {
        case CorpusClaim::Reads: what = "should hold " + e.value + over; break;
        case CorpusClaim::DoesNotRead: what = "should not hold " + e.value + over; break;
        case CorpusClaim::ReadsNothing: what = "should hold no " + kind + over; break;
    }
    return "corpus line " + std::to_string(e.line) + " (" + e.family + "): '" + e.sentence + "' " + what +
           (e.stash_only ? " in the stash" : "");
}

inline RuleSet language_rules(Language language) {
    auto rules = build_language_rules(language);
    if (!rules) {
        ADD_FAILURE() << rules.error().display();
        std::abort();
    }
    return std::move(*rules);
}

// The rule set of a language, built once in a test program.
inline const RuleSet& shared_rules(Language language) {
    static std::map<Language, std::unique_ptr<RuleSet>> sets;
    auto& rules = sets[language];
    if (!rules) rules = std::make_unique<RuleSet>(language_rules(language));
    return *rules;
}

// Every example is checked against the stash: a value read lies there over
// its span (resolved, or as the rules made it for a kind only the stash
// holds); a row of what must not be read that is marked `stash` finds no
// such value there. Every family named has at least one example.
inline void expect_stash_holds_corpus(const Corpus& corpus, const std::vector<std::string>& families) {
    const RuleSet rules = language_rules(corpus.language);
    std::map<std::string, int> per_family;
    for (const auto& e : corpus.examples) {
        ++per_family[e.family];
        if (e.claim != CorpusClaim::Reads && !e.stash_only) continue;
        const auto context = context_of(e);
        ASSERT_TRUE(context) << "corpus line " << e.line << ": bad reference or zone";
        auto p = parse_sentence(rules, e.sentence, parses_without_white_space(corpus.language));
        ASSERT_TRUE(p) << where(e) << ": " << p.error().display();
        std::vector<std::string> seen;
        for (const auto& v : p->stash.values()) {
            if (!e.every_kind && v.value.kind() != e.dimension) continue;
            if (!e.span.empty() && p->original_text(*v.root_node) != e.span) continue;
            seen.push_back(e.reported_kind ? debug_text(resolve_value(v.value, *context)) : debug_text(v.value));
        }
        const bool found = std::find(seen.begin(), seen.end(), e.value) != seen.end();
        switch (e.claim) {
            case CorpusClaim::Reads: EXPECT_TRUE(found) << where(e) << "; values there: " << ::testing::PrintToString(seen); break;
            case CorpusClaim::DoesNotRead: EXPECT_FALSE(found) << where(e); break;
            case CorpusClaim::ReadsNothing: EXPECT_TRUE(seen.empty()) << where(e) << "; values there: " << ::testing::PrintToString(seen); break;
        }
    }
    for (const auto& family : families) EXPECT_GT(per_family[family], 0) << family;
}

// The parser with the language's embedded model, asked for each example's
// kind (every kind for `*` and rows marked `all`), reports its value over its
// span, or, for a row of what must not be read, does not; the rows marked
// `only` of one sentence are all it reports of their kind (of every kind,
// with `all`). A value read marked `stash`,
// and a kind only the stash holds, are not asked for. A language written
// without spaces reads the sentence with its words joined, as extraction
// does.
inline void expect_extraction_reports_corpus(const Corpus& corpus) {
    auto model = load_ranking_model(embedded_ranking_model(corpus.language));
    ASSERT_TRUE(model) << model.error().detail();
    const GrammarParser parser{language_rules(corpus.language), std::move(*model)};
    struct Sole {
        std::vector<std::string> reported, wanted;
        std::size_t line = 0;
        std::string sentence;
    };
    std::map<std::string, Sole> sole;
    for (const auto& e : corpus.examples) {
        if (!e.reported_kind && !e.every_kind) continue;
        if (e.claim == CorpusClaim::Reads && e.stash_only) continue;
        const auto context = context_of(e);
        ASSERT_TRUE(context);
        const OutputKind one[] = {e.kind};
        const std::span<const OutputKind> kinds = e.every_kind || e.all_kinds
                                                      ? std::span<const OutputKind>(kAllOutputKinds)
                                                      : std::span<const OutputKind>(one);
        const std::string& sentence = e.sentence;
        const auto matches = parser.parse(sentence, *context, kinds, joins_words(corpus.language, sentence));
        ASSERT_TRUE(matches) << matches.error().display();
        std::vector<std::string> reported, over_span;
        for (const auto& m : *matches) {
            const std::string span(std::string_view(sentence).substr(m.byte_range.start, m.byte_range.size()));
            const std::string value = debug_text(m.value);
            reported.push_back(span + " = " + value);
            if (e.span.empty() || span == e.span) over_span.push_back(value);
        }
        const bool found = std::find(over_span.begin(), over_span.end(), e.value) != over_span.end();
        switch (e.claim) {
            case CorpusClaim::Reads: EXPECT_TRUE(found) << where(e) << "; reported: " << ::testing::PrintToString(reported); break;
            case CorpusClaim::DoesNotRead: EXPECT_FALSE(found) << where(e); break;
            case CorpusClaim::ReadsNothing: EXPECT_TRUE(over_span.empty()) << where(e) << "; reported: " << ::testing::PrintToString(reported); break;
        }
        if (e.only) {
            const LocalDateTime& r = e.reference;
            std::string key = e.sentence + '\t' + e.zone;
            for (const std::int64_t n : {e.all_kinds ? -1 : static_cast<std::int64_t>(e.kind), r.year, std::int64_t{r.month},
                                         std::int64_t{r.day}, std::int64_t{r.hour}, std::int64_t{r.minute},
                                         std::int64_t{r.second}}) {
                key += '\t' + std::to_string(n);
            }
            Sole& s = sole[key];
            s.reported = reported;
            // A row said twice is one reading.
            const std::string wanted = e.span + " = " + e.value;
            if (std::find(s.wanted.begin(), s.wanted.end(), wanted) == s.wanted.end()) s.wanted.push_back(wanted);
            s.line = e.line;
            s.sentence = e.sentence;
        }
    }
    for (auto& [_, s] : sole) {
        std::sort(s.reported.begin(), s.reported.end());
        std::sort(s.wanted.begin(), s.wanted.end());
        EXPECT_EQ(s.reported, s.wanted) << "corpus line " << s.line << ": '" << s.sentence
                                        << "' reports no more than its rows marked only";
    }
}

// What the parser with the language's embedded model reports for the kinds
// asked for, as "span = value" texts, at the given reference moment; a
// language written without white space is read without it, as extraction
// reads it.
inline std::vector<std::string> extracted(Language language, std::string_view sentence,
                                          std::span<const OutputKind> kinds,
                                          std::string_view reference = "2013-02-12 04:30:00",
                                          std::string_view zone = "UTC") {
    static std::map<Language, std::unique_ptr<GrammarParser>> parsers;
    auto& parser = parsers[language];
    if (!parser) {
        auto model = load_ranking_model(embedded_ranking_model(language));
        EXPECT_TRUE(model) << model.error().detail();
        if (!model) return {};
        parser = std::make_unique<GrammarParser>(language_rules(language), std::move(*model));
    }
    CorpusExample e;
    e.reference = *parse_reference(reference);
    e.zone = std::string(zone);
    const auto context = context_of(e);
    EXPECT_TRUE(context);
    if (!context) return {};
    const auto matches = parser->parse(sentence, *context, kinds, parses_without_white_space(language));
    EXPECT_TRUE(matches) << matches.error().display();
    std::vector<std::string> out;
    if (!matches) return out;
    for (const auto& m : *matches) {
        out.push_back(std::string(sentence.substr(m.byte_range.start, m.byte_range.size())) + " = " +
                      debug_text(m.value));
    }
    return out;
}

// The same for one kind.
inline std::vector<std::string> extracted(Language language, std::string_view sentence, OutputKind kind,
                                          std::string_view reference = "2013-02-12 04:30:00",
                                          std::string_view zone = "UTC") {
    const OutputKind kinds[] = {kind};
    return extracted(language, sentence, std::span<const OutputKind>(kinds), reference, zone);
}

// What one sentence must and must not report for one kind, as "span = value"
// texts of `extracted` at the given reference moment. An unwanted text that
// is a span alone refuses every value over that span.
struct ReadingCase {
    const char* sentence;
    OutputKind kind;
    std::vector<std::string> wanted;
    std::vector<std::string> unwanted;
};
inline void expect_readings(Language language, std::span<const ReadingCase> cases,
                            std::string_view reference = "2013-02-12 04:30:00", std::string_view zone = "UTC") {
    for (const ReadingCase& c : cases) {
        const auto got = extracted(language, c.sentence, c.kind, reference, zone);
        for (const auto& w : c.wanted) {
            EXPECT_NE(std::find(got.begin(), got.end(), w), got.end())
                << c.sentence << ": wanted " << w << "; got " << ::testing::PrintToString(got);
        }
        for (const auto& u : c.unwanted) {
            const bool span_only = u.find(" = ") == std::string::npos;
            const auto refused = [&](const std::string& g) { return span_only ? g.starts_with(u + " = ") : g == u; };
            EXPECT_TRUE(std::none_of(got.begin(), got.end(), refused))
                << c.sentence << ": unwanted " << u << "; got " << ::testing::PrintToString(got);
        }
    }
}

// One-letter names of the output kinds, for the kind column of reading
// tables.
namespace output_kinds {
inline constexpr OutputKind D = OutputKind::Duration;
inline constexpr OutputKind M = OutputKind::AmountOfMoney;
inline constexpr OutputKind N = OutputKind::Number;
}  // namespace output_kinds

// Exactly what one sentence reports for one kind, in any order: for shapes
// where any further reading would be a wrong one.
struct ExactReading {
    const char* sentence;
    OutputKind kind;
    std::vector<std::string> reported;
};
inline void expect_exact_readings(Language language, std::span<const ExactReading> cases) {
    for (const ExactReading& c : cases) {
        auto got = extracted(language, c.sentence, c.kind);
        auto wanted = c.reported;
        std::sort(got.begin(), got.end());
        std::sort(wanted.begin(), wanted.end());
        EXPECT_EQ(got, wanted) << c.sentence;
    }
}

// Amounts written with the dollar sign of another country ("C$", "CAD$",
// "HK$", "MXN$", "NZD$") keep that country's currency; the plain "$" stays
// the language's own dollar, of code `plain_dollar`. `shape` places the
// amount and the sign the way the language writes them, with "{sign}" for
// the sign ("10 {sign}", "{sign}10"); the amount is 10.
inline void expect_prefixed_dollars(Language language, std::string_view shape, std::string_view plain_dollar = "$") {
    struct Sign {
        const char* sign;
        const char* code;
    };
    constexpr Sign kSigns[] = {{"C$", "CAD"},   {"CAD$", "CAD"}, {"HK$", "HKD"},
                               {"MXN$", "MXN"}, {"NZD$", "NZD"}, {"$", ""}};
    for (const Sign& s : kSigns) {
        std::string sentence(shape);
        sentence.replace(sentence.find("{sign}"), 6, s.sign);
        const std::string code = *s.code == '\0' ? std::string(plain_dollar) : s.code;
        const std::string wanted = sentence + " = AmountOfMoney(10, Exact, \"" + code + "\")";
        EXPECT_EQ(extracted(language, sentence, OutputKind::AmountOfMoney), std::vector<std::string>{wanted});
    }
}

// The values of one kind that a parse leaves in the stash, as "span = value"
// with the value as the rules made it (not resolved): for the kinds the parser
// does not report (cycles, units of duration) and for readings that the
// ranking would hide behind a longer one.
inline std::vector<std::string> stash_values(Language language, std::string_view sentence, DimensionKind kind) {
    auto p = parse_sentence(shared_rules(language), sentence, parses_without_white_space(language));
    EXPECT_TRUE(p) << sentence << ": " << p.error().display();
    std::vector<std::string> out;
    if (!p) return out;
    for (const auto& v : p->stash.values()) {
        if (v.value.kind() != kind) continue;
        out.push_back(std::string(p->original_text(*v.root_node)) + " = " + debug_text(v.value));
    }
    return out;
}

// The number-word table of a language ("cardinal|ordinal<TAB>value<TAB>words"
// lines): each line's words, alone, are reported whole as that number or
// ordinal, except the lines `skip` accepts (forms the rules do not read, each
// with its reason where the test says which).
using NumberWordSkip = std::function<bool(bool ordinal, std::int64_t value, const std::string& words)>;
inline void expect_number_words(Language language, const std::string& path, const NumberWordSkip& skip = {}) {
    const std::string text = read_file(path);
    std::size_t start = 0;
    int failures = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        if (line.empty() || line[0] == '#') continue;
        const std::size_t t1 = line.find('\t');
        const std::size_t t2 = line.find('\t', t1 + 1);
        ASSERT_NE(t2, std::string::npos) << line;
        const std::string kind = line.substr(0, t1);
        const std::string value = line.substr(t1 + 1, t2 - t1 - 1);
        const std::string words = line.substr(t2 + 1);
        const bool ordinal = kind == "ordinal";
        if (skip && skip(ordinal, std::stoll(value), words)) continue;
        const std::string wanted =
            words + " = " + (ordinal ? "Ordinal(" + value + ")" : "Integer(" + value + ")");
        const auto got = extracted(language, words, ordinal ? OutputKind::Ordinal : OutputKind::Number);
        if (std::find(got.begin(), got.end(), wanted) == got.end()) {
            ++failures;
            ADD_FAILURE() << "'" << words << "' should read " << value << "; reported "
                          << ::testing::PrintToString(got);
            if (failures > 40) return;
        }
    }
}

}  // namespace grammar::testing
