/*
 * Checks the built-in entity parser from its metadata file to the entities it reports. Most tests
 * write a small parser directory, load it through a language registry, then extract from a
 * sentence against one fixed moment in Paris, so that times have a single right answer. The
 * registry is usually a stand-alone one built on the test grammar; tests of the languages' own
 * rules use the program's table. Loading ends in either a parser or an error text, and both are
 * checked. Extraction is checked for kinds, character ranges, values and JSON form, with gazetteer
 * results joined to those of the grammar at the end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include <fmt/format.h>

#include "grammar/parser/builtin_entity_parser.hpp"
#include "grammar/parser/extraction.hpp"
#include "grammar/fr/rules.hpp"
#include "grammar/parser/languages.hpp"
#include "grammar/testing/test_grammar.hpp"
#include "vokra/common/text.hpp"
#include "vokra/testing/scratch_dir.hpp"

namespace grammar {
namespace {

namespace fs = std::filesystem;
using vokra::common::slot::SlotValue;
using vokra::common::slot::SlotValueKind;

// The model that test_registry hands to each language unless told otherwise. It decodes without
// error, so a failed load has another cause; ConstructionErrors passes different bytes to make
// decoding itself fail.
const std::vector<std::uint8_t> kEmptyModel = {0x91, 0x80};

using TempDir = vokra::testing::ScratchDir;

// Binary mode writes the bytes as given, with no newline translation. Opening truncates, which the
// gazetteer test needs when it writes a second metadata.json over the first, and the stream closes
// on return, so a parser can read the file straight away.
void write_text(const fs::path& path, std::string_view text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// A parser directory holding only its metadata.
fs::path parser_dir(const TempDir& tmp, std::string_view metadata) {
    // The name is fixed: from_path is given the directory, not the file. The returned path belongs
    // to tmp, so the caller keeps tmp alive until loading is done.
    write_text(tmp / "metadata.json", metadata);
    return tmp.path();
}

// The test grammar for EN, KO and JA (with their boundary settings) and the
// French assembly over the test grammar's number rules.
// Every grammar kind, as a language that extracts them all declares them
// (Korean has no percentages).
std::vector<DimensionKind> all_kinds(Language l) {
    using enum DimensionKind;
    std::vector<DimensionKind> kinds{Number, Ordinal, Duration, Time, AmountOfMoney, Temperature};
    if (l != Language::KO) kinds.push_back(Percentage);
    return kinds;
}

// Builds the registry that load uses by default. One model serves all its languages, so a test can
// give a bad model and see it fail under whichever language its metadata names.
LanguageRegistry test_registry(std::span<const std::uint8_t> model = kEmptyModel) {
    LanguageRegistry r;
    for (Language l : {Language::EN, Language::KO, Language::JA}) {
        // The language is captured by value because the builder runs later, when a parser is
        // loaded, and the loop variable is gone by then. The last argument differs between the
        // test grammar's variants; here it is false for all three.
        r.add({l, [l] { return testing::build_test_grammar(word_boundaries(l), match_boundaries(l), false); },
               model, all_kinds(l)});
    }
    r.add({Language::FR, []() -> GrammarResult<RuleSet> {
               RuleSetBuilder b = make_rule_set_builder(Language::FR);
               // Temperature and percentage need a number to work on: "25 degrés" and "12 pour
               // cent" are read only if 25 and 12 are. A failure in any of these steps is returned
               // from the builder instead of a rule set.
               VOKRA_TRY(sample::add_number_rules(b));
               VOKRA_TRY(fr::build_rules_fr_temperature(b));
               VOKRA_TRY(fr::build_rules_fr_percentage(b));
               return std::move(b).build();
           },
           model, all_kinds(Language::FR)});
    // German is the entry meant to fail. As rules are built by a callback and not while the
    // registry is filled, the failure shows only when "de" is loaded, and the other languages load
    // from the same registry.
    r.add({Language::DE, []() -> GrammarResult<RuleSet> {
               RuleSetBuilder b = make_rule_set_builder(Language::DE);
               // The group is left open so that the pattern cannot compile. The production is
               // there to complete the rule and is not what the test looks at.
               VOKRA_TRY(b.rule("broken").text("(unclosed").produce(
                   [](const RegexMatch&) -> GrammarResult<Dimension> { return Dimension(IntegerValue{1}); }));
               return std::move(b).build();
           },
           model, all_kinds(Language::DE)});
    return r;
}

// Loads a parser for tests whose subject is extraction. The directory, and the default registry,
// which is a temporary, both end before the caller uses the parser, so the parser must not refer
// back to either.
BuiltinEntityParser load(std::string_view language, const LanguageRegistry& registry = test_registry()) {
    TempDir tmp;
    // Doubled braces are fmt's escape for single ones: for "en" the file holds {"language": "en"}.
    auto p = BuiltinEntityParser::from_path(
        parser_dir(tmp, fmt::format(R"({{"language": "{}"}})", language)), registry);
    // The streamed message is evaluated only when the check fails, so error() is not called on a
    // parser that loaded.
    EXPECT_TRUE(p) << p.error().display();
    return std::move(*p);
}

// The moment is built once and returned by reference, so it stays valid for the whole run. Its
// hour matters: at 10:00, the next 7 o'clock is 19:00 the same day, which is the value the tests
// expect for "At 7 o'clock".
const Moment& paris_reference() {
    // Friday 15 March 2019, 10:00 in Paris (UTC+1).
    static const Moment m = *Moment::from_local({2019, 3, 15, 10, 0, 0}, *TimeZone::locate("Europe/Paris"));
    return m;
}

// Without a filter, no kind is excluded; an empty list is a different request and gives nothing. A
// failed extraction returns an empty list, but the failure is already recorded, so a test that
// expects no entities cannot pass because of an error.
std::vector<BuiltinEntity> extract(const BuiltinEntityParser& p, std::string_view sentence,
                                   const KindFilter& filter = std::nullopt) {
    auto r = extract_grammar_entities(p, sentence, filter, paris_reference());
    EXPECT_TRUE(r) << r.error().display();
    return r ? std::move(*r) : std::vector<BuiltinEntity>{};
}

// Metadata may be an object or an array. In an object, key order is free, unknown keys are
// ignored, the gazetteer may be left out and the language may not. An array goes by position,
// language first, and needs both elements, with null standing for no gazetteer.
TEST(BuiltinParserMetadata, RecordRules) {
    auto full = read_builtin_parser_metadata(R"({"gazetteer_parser": "g", "other": 1, "language": "en"})");
    ASSERT_TRUE(full);
    EXPECT_EQ(full->language, "en");
    EXPECT_EQ(full->gazetteer_parser, "g");
    auto array = read_builtin_parser_metadata(R"(["fr", null])");
    ASSERT_TRUE(array);
    EXPECT_FALSE(array->gazetteer_parser);
    const std::pair<const char*, const char*> errors[] = {
        {R"({"gazetteer_parser": "g"})", "missing field `language`"},
        {R"({"language": "en", "language": "fr"})", "duplicate field `language`"},
        {R"(["en"])", "struct BuiltinParserMetadata with 2 elements"},
        {R"({"language": 3})", "invalid type"},
    };
    for (const auto& [text, message] : errors) {
        auto r = read_builtin_parser_metadata(text);
        ASSERT_FALSE(r) << text;
        // Looks for the message anywhere in the text, so that details the JSON reader adds around
        // it, such as a position, do not matter.
        EXPECT_NE(r.error().display().find(message), std::string::npos) << r.error().display();
    }
}

TEST(BuiltinEntityParser, BuildsForEveryLanguageFromItsDirectory) {
    // The program's own table: every language builds with its embedded model.
    for (const char* code : {"de", "en", "es", "fr", "it", "pt_pt", "PT_BR", "ja", "ko"}) {
        TempDir tmp;
        // No registry is passed, so this loads from the program's own. The codes mix "pt_pt" with
        // "PT_BR" because letter case must not matter.
        auto p = BuiltinEntityParser::from_path(parser_dir(tmp, fmt::format(R"({{"language": "{}"}})", code)));
        ASSERT_TRUE(p) << code << ": " << p.error().display();
        EXPECT_EQ(p->language, *language_from_code(code));
        EXPECT_FALSE(p->gazetteer_parser);
        EXPECT_EQ(p->supported_entity_kinds, supported_entity_kinds(p->language)) << code;
    }
    // A language reports the kinds its rules extract today.
    EXPECT_EQ(supported_entity_kinds(Language::EN),
              (std::vector<BuiltinEntityKind>{BuiltinEntityKind::Number, BuiltinEntityKind::Ordinal,
                                              BuiltinEntityKind::Duration, BuiltinEntityKind::Time,
                                              BuiltinEntityKind::AmountOfMoney, BuiltinEntityKind::Temperature,
                                              BuiltinEntityKind::Percentage}));
    // Both Portuguese variants share one model.
    EXPECT_EQ(embedded_ranking_model(Language::PT_PT).data(), embedded_ranking_model(Language::PT_BR).data());
}

TEST(BuiltinEntityParser, ConstructionErrors) {
    // Declared before the table because a row keeps a span over these bytes, which must outlive
    // it.
    const std::vector<std::uint8_t> broken_model = {0x90};
    struct Case {
        const char* name;
        const char* metadata;  // null: no metadata file
        std::string display;
        // Rows that say nothing about the model get the one that decodes, so that only the row
        // about decoding fails for that reason.
        std::span<const std::uint8_t> model = kEmptyModel;
    };
    // Each row breaks one thing and leaves the rest valid. The gazetteer row, for example, names a
    // language that loads, and a directory that is not there.
    const Case cases[] = {
        {"no metadata", nullptr, "Cannot open builtin parser metadata file at path: \""},
        {"not json", "{", "Cannot deserialize builtin parser metadata -> caused by: "},
        {"unknown language", R"({"language": "xx"})", "Unknown language: xx"},
        {"regex that does not compile", R"({"language": "de"})", "Cannot create Quenlith Parser for language DE -> caused by: "},
        {"model that does not decode", R"({"language": "fr"})",
         "Cannot create Quenlith Parser for language FR -> caused by: error while decoding value", broken_model},
        {"missing gazetteer directory", R"({"language": "en", "gazetteer_parser": "none"})",
         "Cannot open metadata file for gazetteer parser at path: "},
    };
    for (const Case& c : cases) {
        TempDir tmp;
        // With null the directory stays empty, which is how the missing file is produced.
        if (c.metadata != nullptr) write_text(tmp / "metadata.json", c.metadata);
        auto p = BuiltinEntityParser::from_path(tmp.path(), test_registry(c.model));
        ASSERT_FALSE(p) << c.name;
        // rfind with position 0 matches only at the start, so this is a prefix test. The end of a
        // message can hold a temporary path or a library's wording, which the table cannot state
        // in full.
        EXPECT_EQ(p.error().display().rfind(c.display, 0), 0u) << c.name << ": " << p.error().display();
    }
}

TEST(Extraction, GrammarEntitiesAgainstAFixedReference) {
    const BuiltinEntityParser p = load("en");
    const auto found = extract(p, "At 7 o'clock, 2 hours 30 and Twenty One %");
    // Ranges are half-open: the time covers 0 to 12, a comma and a space follow, the duration
    // covers 14 to 24, and after " and " the percentage covers 29 to 41.
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0], (BuiltinEntity{"At 7 o'clock", {0, 12},
                                       SlotValue{SlotValueKind::InstantTime,
                                                 vokra::common::slot::InstantTimeValue{"2019-03-15 19:00:00 +01:00",
                                                                          vokra::common::slot::SlotGrain::Hour,
                                                                          vokra::common::slot::SlotPrecision::Exact}},
                                       BuiltinEntityKind::Time}));
    // The fields run from years, quarters, months, weeks and days to hours, minutes and seconds,
    // so 2 and 30 are hours and minutes: the bare 30 after "hours" counts minutes.
    EXPECT_EQ(found[1], (BuiltinEntity{"2 hours 30", {14, 24},
                                       SlotValue{SlotValueKind::Duration,
                                                 vokra::common::slot::DurationValue{0, 0, 0, 0, 0, 2, 30, 0,
                                                                       vokra::common::slot::SlotPrecision::Exact}},
                                       BuiltinEntityKind::Duration}));
    // The capitals do not stop the rules from matching, and the reported text keeps them.
    EXPECT_EQ(found[2], (BuiltinEntity{"Twenty One %", {29, 41}, SlotValue{SlotValueKind::Percentage, vokra::common::slot::PercentageValue{21}},
                                       BuiltinEntityKind::Percentage}));

    // The filter keeps the grammar's kind order whatever its own order.
    const KindFilter time_then_number = std::vector{BuiltinEntityKind::Time, BuiltinEntityKind::Number};
    const auto filtered = extract(p, "7 o'clock", time_then_number);
    ASSERT_EQ(filtered.size(), 1u);
    EXPECT_EQ(filtered[0].entity_kind, BuiltinEntityKind::Time);
    // The 7 did not appear beside the time above, although numbers were asked for too. With times
    // left out of the filter it does, so the filter affects what competes for the span and is not
    // just applied to the finished list.
    const auto numbers = extract(p, "7 o'clock", std::vector{BuiltinEntityKind::Number});
    ASSERT_EQ(numbers.size(), 1u);
    EXPECT_EQ(numbers[0].entity, SlotValue::number(7));
    EXPECT_TRUE(extract(p, "7 o'clock", std::vector<BuiltinEntityKind>{}).empty());
    // A gazetteer kind is a valid request to the grammar; it simply finds nothing and is no error.
    EXPECT_TRUE(extract(p, "7 o'clock", std::vector{BuiltinEntityKind::MusicTrack}).empty());
    // Korean has no percentages.
    EXPECT_TRUE(extract(load("ko"), "7 %", std::vector{BuiltinEntityKind::Percentage}).empty());
    // Ranges count characters; values are cut from the sentence as given.
    const auto accented = extract(p, "\xC3\x89t\xC3\xA9 12");
    ASSERT_EQ(accented.size(), 1u);
    EXPECT_EQ(accented[0].value, "12");
    // Each accented letter is one character but two bytes, so "12" is at characters 4 to 6, while
    // in bytes it would be 6 to 8.
    EXPECT_EQ(accented[0].range, (CharRange{4, 6}));
    // A sentence that is not UTF-8 is the caller's error, not an empty result.
    for (std::string_view bad : {std::string_view("\xFF 12"), std::string_view("12 \xC3"), std::string_view("\xED\xA0\x80")}) {
        // The inputs are a byte that UTF-8 never uses, a lead byte with nothing after it, and an
        // encoded surrogate. The call is made directly because the extract helper would count the
        // error as a test failure.
        auto invalid = extract_grammar_entities(p, bad, std::nullopt, paris_reference());
        ASSERT_FALSE(invalid);
        EXPECT_NE(invalid.error().display().find("not valid UTF-8"), std::string::npos);
        EXPECT_FALSE(extract_grammar_matches(p, bad, std::nullopt, paris_reference()));
    }
    // Japanese is checked on its own because its sentences are parsed with white space removed and
    // ranges mapped back; bad bytes must be refused on that path too.
    EXPECT_FALSE(extract_grammar_entities(load("ja"), "\xFF 12", std::nullopt, paris_reference()));
}

TEST(Extraction, JsonLinesOfTheDebugCommand) {
    const BuiltinEntityParser en = load("en");
    EXPECT_EQ(extraction_json_line(en, "\xC3\x89t\xC3\xA9 12 and 2 hours 30", paris_reference()),
              R"([{"kind":"vokra/number","range":{"start":4,"end":6},"text":"12","value":{"kind":"Number","value":12.0}},)"
              R"({"kind":"vokra/duration","range":{"start":11,"end":21},"text":"2 hours 30","value":{"kind":"Duration",)"
              R"("years":0,"quarters":0,"months":0,"weeks":0,"days":0,"hours":2,"minutes":30,"seconds":0,"precision":"Exact"}}])");
    EXPECT_EQ(extraction_json_line(en, "At 7 o'clock", paris_reference()),
              R"([{"kind":"vokra/datetime","range":{"start":0,"end":12},"text":"At 7 o'clock","value":{"kind":"InstantTime",)"
              R"("value":"2019-03-15 19:00:00 +01:00","grain":"Hour","precision":"Exact"}}])");
    // Finding nothing gives an empty array, while a refused sentence, on the next line, gives an
    // object with an error, so a reader of the output can tell them apart by shape.
    EXPECT_EQ(extraction_json_line(en, "nothing here", paris_reference()), "[]");
    EXPECT_EQ(extraction_json_line(en, "\xFF", paris_reference()), R"({"error":"the sentence is not valid UTF-8"})");
    // Japanese ranges point back into the sentence with its white space.
    EXPECT_EQ(extraction_json_line(load("ja"), "x12 twenty  one", paris_reference()),
              R"([{"kind":"vokra/number","range":{"start":4,"end":15},"text":"twenty  one","value":{"kind":"Number","value":21.0}}])");
}

// What the languages' own rules read is reported with every digit written,
// and written in JSON in the shortest form that reads back the same.
TEST(Extraction, ValuesKeepTheDigitsWritten) {
    using vokra::common::slot::AmountOfMoneyValue;
    using vokra::common::slot::PercentageValue;
    using vokra::common::slot::SlotPrecision;
    using vokra::common::slot::TemperatureValue;
    // Shortens the table for amounts with exact precision; the unit is the one the rules report,
    // such as "EUR" for "€".
    auto money = [](double v, const char* unit) {
        return SlotValue{SlotValueKind::AmountOfMoney, AmountOfMoneyValue{v, SlotPrecision::Exact, unit}};
    };
    struct Case {
        const char* language;
        const char* sentence;
        SlotValue value;
        const char* json;
    };
    // 16777217 is 2^24 + 1, the first whole number a 32-bit float cannot hold; it would come back
    // as 16777216. That row therefore fails if a value passes through single precision anywhere
    // between rule and JSON.
    const Case cases[] = {
        {"en", "$1,234,567.89", money(1234567.89, "$"),
         R"({"kind":"AmountOfMoney","value":1234567.89,"precision":"Exact","unit":"$"})"},
        {"en", "16777217 dollars", money(16777217, "$"),
         R"({"kind":"AmountOfMoney","value":16777217.0,"precision":"Exact","unit":"$"})"},
        {"en", "0.1", SlotValue::number(0.1), R"({"kind":"Number","value":0.1})"},
        {"en", "1,234,567.891", SlotValue::number(1234567.891), R"({"kind":"Number","value":1234567.891})"},
        // Cents added to an amount give the two-decimal value.
        {"en", "3 dollars 20", money(3.2, "$"), R"({"kind":"AmountOfMoney","value":3.2,"precision":"Exact","unit":"$"})"},
        {"en", "1 dollar 14", money(1.14, "$"), R"({"kind":"AmountOfMoney","value":1.14,"precision":"Exact","unit":"$"})"},
        {"en", "10 euros 99", money(10.99, "EUR"),
         R"({"kind":"AmountOfMoney","value":10.99,"precision":"Exact","unit":"EUR"})"},
        {"en", "98.6 fahrenheit", SlotValue{SlotValueKind::Temperature, TemperatureValue{98.6, "fahrenheit"}},
         R"({"kind":"Temperature","value":98.6,"unit":"fahrenheit"})"},
        {"en", "12.7%", SlotValue{SlotValueKind::Percentage, PercentageValue{12.7}},
         R"({"kind":"Percentage","value":12.7})"},
        // Decimal commas.
        {"fr", "1 234 567,89 €", money(1234567.89, "EUR"),
         R"({"kind":"AmountOfMoney","value":1234567.89,"precision":"Exact","unit":"EUR"})"},
        {"fr", "12 500,90 €", money(12500.9, "EUR"),
         R"({"kind":"AmountOfMoney","value":12500.9,"precision":"Exact","unit":"EUR"})"},
        {"de", "1.234.567,89 €", money(1234567.89, "EUR"),
         R"({"kind":"AmountOfMoney","value":1234567.89,"precision":"Exact","unit":"EUR"})"},
        {"es", "0,1", SlotValue::number(0.1), R"({"kind":"Number","value":0.1})"},
    };
    // The program's own rules are under test here, not the test grammar, so load is given this
    // registry in place of its default.
    const LanguageRegistry languages = builtin_language_registry();
    for (const Case& c : cases) {
        const auto found = extract(load(c.language, languages), c.sentence);
        ASSERT_EQ(found.size(), 1u) << c.sentence;
        // The entity must cover the whole sentence. A rule that took only "1,234" from a longer
        // number would fail here as well as on the value.
        EXPECT_EQ(found[0].value, c.sentence);
        EXPECT_EQ(found[0].entity, c.value) << c.sentence;
        // Declared inside the loop so that each case's writer starts from empty text.
        std::string json;
        vokra::common::json::Writer w(json);
        found[0].entity.write_json(w);
        EXPECT_EQ(json, c.json) << c.sentence;
    }
}

TEST(Extraction, JapaneseSentencesAreParsedWithoutWhiteSpace) {
    const BuiltinEntityParser p = load("ja");
    const auto spanning = extract(p, "twenty  one");
    ASSERT_EQ(spanning.size(), 1u);
    EXPECT_EQ(spanning[0].value, "twenty  one");
    // The range counts both spaces, 6 + 2 + 3 = 11, although the words are read as one number with
    // the spaces taken out.
    EXPECT_EQ(spanning[0].range, (CharRange{0, 11}));
    EXPECT_EQ(spanning[0].entity, SlotValue::number(21));
    // "12" begins inside the token "x12": dropped; "\u3000" is white space.
    const auto inside = extract(p, "x12 ab\xE3\x80\x80" "7");
    // The ideographic space is three bytes but one character, so the 7 is at position 7. In the
    // sentence above, the literal is split before "7" because a hex escape takes every hex digit
    // that follows it.
    ASSERT_EQ(inside.size(), 1u);
    EXPECT_EQ(inside[0].value, "7");
    EXPECT_EQ(inside[0].range, (CharRange{7, 8}));
    EXPECT_TRUE(extract(p, " \t\xE3\x80\x80 ").empty());
}

TEST(Extraction, FrenchTemperatureAndPercentageRules) {
    const BuiltinEntityParser p = load("fr");
    // Gives a value no case expects unless exactly one temperature is found, so a miss shows up as
    // a failed comparison and found[0] is not read from an empty list.
    auto temperature = [&](std::string_view sentence) {
        const auto found = extract(p, sentence, std::vector{BuiltinEntityKind::Temperature});
        return found.size() == 1 ? std::get<vokra::common::slot::TemperatureValue>(found[0].entity.payload)
                                 : vokra::common::slot::TemperatureValue{-999.0f, "none"};
    };
    EXPECT_EQ(temperature("25 degrés"), (vokra::common::slot::TemperatureValue{25.0f, "degree"}));
    // "En dessous de zéro" turns the sign and names no unit, so the unit is absent and not
    // "degree".
    EXPECT_EQ(temperature("5 en dessous de zéro"), (vokra::common::slot::TemperatureValue{-5.0f, std::nullopt}));
    // A second unit replaces the first, and the result is still one entity.
    EXPECT_EQ(temperature("3 kelvin celsius"), (vokra::common::slot::TemperatureValue{3.0f, "celsius"}));
    EXPECT_EQ(temperature("4 f"), (vokra::common::slot::TemperatureValue{4.0f, "fahrenheit"}));
    const auto percent = extract(p, "12 pour cent", std::vector{BuiltinEntityKind::Percentage});
    ASSERT_EQ(percent.size(), 1u);
    EXPECT_EQ(percent[0].entity, (SlotValue{SlotValueKind::Percentage, vokra::common::slot::PercentageValue{12}}));
    // The seven rules, in their order.
    RuleSetBuilder b = make_rule_set_builder(Language::FR);
    ASSERT_TRUE(fr::build_rules_fr_temperature(b));
    ASSERT_TRUE(fr::build_rules_fr_percentage(b));
    const RuleSet rules = std::move(b).build();
    // Symbol 0 is the first one registered, so temperature rules must be added before percentage
    // rules. The count below changes when a rule brings in a new name.
    EXPECT_EQ(rules.symbols().text(Sym{0}), "number as temp");
    EXPECT_EQ(rules.symbols().size(), 13u);
}

TEST(Extraction, GazetteerEntitiesComeAfterGrammarEntities) {
    TempDir tmp;
    const fs::path dir = tmp / "gazetteer";
    // The parent directory has to exist before the gazetteer is dumped into it and its metadata is
    // written.
    fs::create_directories(dir);
    vokra::gazetteer::Parser tracks;
    tracks.threshold = 1.0f;
    // The pair is the resolved value, then the text to match: "one love" in a sentence is reported
    // as "Track One".
    ASSERT_TRUE(tracks.inject_new_values({{"Track One", "one love"}}, false));
    // The directory name must equal the "entity_parser" value in the metadata, just as "gazetteer"
    // must equal the "gazetteer_parser" value in the main file.
    ASSERT_TRUE(tracks.dump(dir / "track"));
    write_text(dir / "metadata.json",
               R"({"parsers_metadata": [{"entity_identifier": "vokra/musicTrack", "entity_parser": "track"}]})");
    write_text(tmp / "metadata.json", R"({"language": "en", "gazetteer_parser": "gazetteer"})");
    auto loaded = BuiltinEntityParser::from_path(tmp.path(), test_registry());
    ASSERT_TRUE(loaded) << loaded.error().display();
    ASSERT_TRUE(loaded->gazetteer_parser);

    const auto found = extract(*loaded, "one love 42");
    // "one" is reported as a number although "one love" covers it, since the grammar's and the
    // gazetteer's results do not displace each other. The track starts at 0 yet comes after 42, so
    // the order goes by source, not by position.
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].entity, SlotValue::number(1));
    EXPECT_EQ(found[1].entity, SlotValue::number(42));
    EXPECT_EQ(found[2], (BuiltinEntity{"one love", {0, 8}, SlotValue{SlotValueKind::MusicTrack, vokra::common::slot::StringValue{"Track One"}},
                                       BuiltinEntityKind::MusicTrack}));
    const auto only_tracks = extract(*loaded, "one love 42", std::vector{BuiltinEntityKind::MusicTrack});
    ASSERT_EQ(only_tracks.size(), 1u);
    // Albums are a gazetteer kind, but this parser holds tracks only, so asking for them gives an
    // empty list.
    EXPECT_TRUE(extract(*loaded, "one love", std::vector{BuiltinEntityKind::MusicAlbum}).empty());

    // An identifier that is no built-in gazetteer kind fails the construction.
    write_text(dir / "metadata.json",
               R"({"parsers_metadata": [{"entity_identifier": "vokra/number", "entity_parser": "track"}]})");
    // The main metadata and the dumped tracks are unchanged, so the identifier is the one cause of
    // failure. It names a kind that the grammar extracts, which a gazetteer may not claim.
    auto bad = BuiltinEntityParser::from_path(tmp.path(), test_registry());
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error().display(), "Unknown BuiltinGazetteerEntityKind identifier: vokra/number");
}

}  // namespace
}  // namespace grammar
