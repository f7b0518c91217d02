/*
 * Checks the path from a tab-separated corpus to a trained ranking model, then two neighbouring
 * conversions. Corpus text is read into examples, the examples and a rule set yield a model of
 * per-rule classifiers, and a parser built from that rule set and model is expected to change
 * which reading it reports. Malformed rows and rows stating what must not be read are checked on
 * the same path. The last tests cover the fingerprint that ties a model to its symbol table and
 * the turning of resolved values into slot values. Classifiers are found by symbol id, so a model
 * belongs with the symbol table it was trained on.
 */
#include <gtest/gtest.h>

#include <cmath>


#include "grammar/parser/fingerprint.hpp"
#include "grammar/parser/grammar_parser.hpp"
#include "grammar/parser/slot.hpp"
#include "grammar/parser/training.hpp"
#include "grammar/testing/test_grammar.hpp"

namespace grammar {
namespace {

// Reference 05:00: "7 o'clock" is 07:00 on the 12-hour clock, 19:00 read as
// an evening hour.
const char* const kCorpus =
    "# family, sentence, reference, zone, kind, span, value\n"
    "time\tat 7 o'clock\t2019-03-15 05:00:00\tUTC\tTime\tat 7 o'clock\t"
    "Time(2019-03-15 07:00:00 +00:00, Hour, Exact, latent: false)\n"
    "\n"
    "time\tit is 3 o'clock\t2019-03-15T01:00:00\tUTC\tTime\t3 o'clock\t"
    "Time(2019-03-15 03:00:00 +00:00, Hour, Exact, latent: false)\r\n"
    "number\ttwenty one\t2019-03-15 05:00:00\tUTC\tNumber\ttwenty one\tInteger(21)\n"
    "number\t1.1 and nothing\t2019-03-15 05:00:00\tUTC\tNumber\t1.1\tFloat(1.1)\n"
    "time\tat 9 o'clock\t2019-03-15 05:00:00\tUTC\tTime\tat 9 o'clock\t"
    "Time(2019-03-15 10:00:00 +00:00, Hour, Exact, latent: false)\n";

// Parses with the reference fixed at 2019-03-15 05:00 UTC, the one most corpus rows use, and gives
// the first match as text. Asking for the Time kind alone keeps the number 7 out of the result.
std::string reported_time(const GrammarParser& parser, std::string_view sentence) {
    const auto ctx = *TimeContext::around(*Moment::from_local({2019, 3, 15, 5, 0, 0}, TimeZone::utc()));
    const OutputKind kinds[] = {OutputKind::Time};
    auto ms = parser.parse(sentence, ctx, kinds);
    // A parse error and an empty result give the same text; the check must come before front(),
    // which is undefined on an empty vector.
    if (!ms || ms->empty()) return "nothing";
    const auto* t = ms->front().value.get_if<resolved::Time>();
    // A match may hold some other resolved type, for which get_if gives null.
    return t ? t->moment.text() : "not a time";
}

TEST(Training, ReordersTwoCompetingReadings) {
    auto corpus = read_corpus(kCorpus, Language::EN);
    ASSERT_TRUE(corpus) << corpus.error().display();
    // Seven lines of text give five examples: the `#` line and the blank one yield none.
    ASSERT_EQ(corpus->examples.size(), 5u);
    // This row writes its reference with a `T` between date and time, where the others use a
    // space.
    EXPECT_EQ(corpus->examples[1].reference, (LocalDateTime{2019, 3, 15, 1, 0, 0, 0}));
    EXPECT_EQ(corpus->examples[1].line, 4u);
    // The span is held without its sentence, here the tail of "it is 3 o'clock".
    EXPECT_EQ(corpus->examples[1].span, "3 o'clock");

    auto rules = testing::build_test_grammar();
    ASSERT_TRUE(rules);
    // The rules are moved into this parser, so from here on they are reached through
    // untrained.rule_set.
    GrammarParser untrained{std::move(*rules), Model{}};
    // Without a model the later reading in the stash wins: the evening hour.
    EXPECT_EQ(reported_time(untrained, "at 7 o'clock"), "2019-03-15 19:00:00 +00:00");

    auto outcome = train_ranking_model(untrained.rule_set, *corpus);
    ASSERT_TRUE(outcome) << outcome.error().display();
    // These are indexes into examples, not line numbers. Index 4 is the "at 9 o'clock" row, which
    // claims 10:00, a value the rules do not read there.
    EXPECT_EQ(outcome->unmatched, std::vector<std::size_t>{4});
    // Nodes of wrong readings must be counted too; without them no classifier would get a false
    // class and the evening reading could not be ranked down.
    EXPECT_GT(outcome->false_nodes, 0u);

    // The model goes through its MessagePack form, as the embedded ones do.
    auto model = load_ranking_model(encode_ranking_model(outcome->model));
    ASSERT_TRUE(model) << model.error().detail();
    // The rule set is moved out of the untrained parser, so that parser must not be used below.
    // Keeping the same rule set keeps the symbol ids the model was trained with.
    const GrammarParser trained{std::move(untrained.rule_set), std::move(*model)};
    EXPECT_EQ(reported_time(trained, "at 7 o'clock"), "2019-03-15 07:00:00 +00:00");
    // This sentence is no row of the corpus. The preference carries over because the classifiers
    // belong to rules, not to whole sentences.
    EXPECT_EQ(reported_time(trained, "7 o'clock"), "2019-03-15 07:00:00 +00:00");

    // The evening rule was only ever wrong: class false alone, prior 0.
    const SymbolTable& symbols = trained.rule_set.symbols();
    // at() throws if training left this rule without a classifier, so the lookup is itself a
    // check.
    const Classifier& evening = trained.model.classifiers.at(symbols.find("<integer> o'clock (evening)")->id);
    EXPECT_FALSE(evening.true_class);
    ASSERT_TRUE(evening.false_class);
    EXPECT_EQ(evening.false_class->class_probalog, 0.0f);
    // The digits lie in both readings: both classes, add-one smoothing over
    // the classifier's one feature (V = 1).
    const Classifier& digits = trained.model.classifiers.at(symbols.find("integer (numeric)")->id);
    ASSERT_TRUE(digits.true_class && digits.false_class);
    const ClassInfo& t = *digits.true_class;
    const ClassInfo& f = *digits.false_class;
    // A float total keeps the prior's division from being done in integers, which would round a
    // share below one down to zero.
    const float total = static_cast<float>(t.example_count + f.example_count);
    // The prior is the log of the class's share of the examples: 3 true out of 4 would give log
    // 0.75, about -0.288.
    EXPECT_NEAR(t.class_probalog, std::log(t.example_count / total), 1e-6);
    // A feature unseen in the class counts as 0 + 1 over n + V. With V = 1 and n = 3 that is
    // log(1/4), about -1.386.
    EXPECT_NEAR(t.unk_probalog, std::log(1.0f / (t.example_count + 1)), 1e-6);
    // The one feature occurs in each of the n examples, so the smoothed share is (n + 1) / (n + 1)
    // and its log is 0 whatever n is.
    EXPECT_NEAR(t.feat_probalog.begin()->second, std::log((t.example_count + 1.0f) / (t.example_count + 1)), 1e-6);
}

TEST(Training, CorpusErrors) {
    const std::pair<std::string, std::string> cases[] = {
        {"n\ta\t2019-03-15 05:00:00\tUTC\tNumber\ta\n", "corpus line 1: 6 fields instead of 7 or 8"},
        {"n\ta\t2019-03-15 05:00:00\tUTC\tNumber\ta\tInteger(1)\tstash\tx\n",
         "corpus line 1: 9 fields instead of 7 or 8"},
        {"# c\nn\ta\t2019-03-15\tUTC\tNumber\ta\tInteger(1)\n", "corpus line 2: unreadable reference \"2019-03-15\""},
        {"n\ta\t2019-03-15 05:00:00\tUTC\tColour\ta\tInteger(1)\n", "corpus line 1: \"Colour\" is no value kind"},
        {"n\ta\t2019-03-15 05:00:00\tUTC\tNumber\ta\tInteger(1)\tlatent\n", "corpus line 1: \"latent\" is no mark"},
        {"n\ta\t2019-03-15 05:00:00\tUTC\tNumber\t*\tInteger(1)\n",
         "corpus line 1: a value read is read over a span, as one kind"},
        {"n\ta\t2019-03-15 05:00:00\tUTC\t*\ta\tInteger(1)\n",
         "corpus line 1: a value read is read over a span, as one kind"},
        {"n\ta\t2019-03-15 05:00:00\tUTC\t*\ta\tnot Integer(1)\n", "corpus line 1: a value refused is one of a kind"},
        {"n\ta\t2019-03-15 05:00:00\tUTC\tNumber\ta\tnone\tonly\n",
         "corpus line 1: `only` and `all` mark a value extraction reports"},
        {"n\ta\t2019-03-15 05:00:00\tUTC\tNumber\ta\tInteger(1)\tstash,only\n",
         "corpus line 1: `only` and `all` mark a value extraction reports"},
        {"n\ta\t2019-03-15 05:00:00\tUTC\tNumber\ta\tnot Integer(1)\tall\n",
         "corpus line 1: `only` and `all` mark a value extraction reports"},
        {"n\ta\t2019-03-15 05:00:00\tUTC\tCycle\ta\tInteger(1)\tonly\n",
         "corpus line 1: `only` and `all` mark a value extraction reports"},
        {"n\ta\t2019-03-15 05:00:00\tUTC\tNumber\tb\tInteger(1)\n",
         "corpus line 1: the span \"b\" is not in the sentence"},
    };
    for (const auto& [text, message] : cases) {
        auto c = read_corpus(text, Language::EN);
        ASSERT_FALSE(c) << text;
        EXPECT_EQ(c.error().display(), message);
    }

    // An unknown zone is found when training.
    auto c = read_corpus("n\ta\t2019-03-15 05:00:00\tNowhere/City\tNumber\ta\tInteger(1)\n", Language::EN);
    // Reading keeps the zone as plain text, so this row is accepted although no such zone exists.
    ASSERT_TRUE(c);
    auto rules = testing::build_test_grammar();
    auto outcome = train_ranking_model(*rules, *c);
    ASSERT_FALSE(outcome);
    // rfind with position 0 can match at the start alone, so this tests the prefix. The message
    // must name the line and the sentence; the wording after that is left open.
    EXPECT_EQ(outcome.error().display().rfind("corpus line 1 (\"a\"): ", 0), 0u) << outcome.error().display();
}

// What each form of row says, and whether the trainer learns from it and the
// agreement counts it: rows of what must not be read, and kinds the stash
// alone holds, rank nothing.
TEST(Training, RowsOfWhatMustNotBeReadAndOfStashKinds) {
    // The rows below fill these members by position. The last five are all bool, so a swapped pair
    // would still compile and quietly change what is expected.
    struct Case {
        std::string_view fields;  // kind, span, value and marks
        DimensionKind dimension;
        bool reported_kind;
        bool every_kind;
        std::string_view span;
        std::string_view value;
        CorpusClaim claim;
        bool stash_only;
        bool only;
        bool all_kinds;
        // In the rows below this holds for a claim of Reads on a reported kind, even when the row
        // is marked `stash`.
        bool trains;
        // Narrower than trains: the `stash` row teaches the model but is left out of the
        // agreement, as its value need not be reported.
        bool ranked;
    };
    using enum CorpusClaim;
    // The `*` row expects this dimension as well, so every_kind has to be looked at before
    // dimension is given a meaning.
    constexpr auto N = DimensionKind::Number;
    const Case cases[] = {
        {"Number\tat 7\tInteger(7)\tonly,all", N, true, false, "at 7", "Integer(7)", Reads, false, true, true, true,
         true},
        {"Number\tat 7\tInteger(7)", N, true, false, "at 7", "Integer(7)", Reads, false, false, false, true, true},
        {"Number\tat 7\tInteger(7)\tstash", N, true, false, "at 7", "Integer(7)", Reads, true, false, false, true, false},
        {"Number\tat 7\tInteger(7)\tonly", N, true, false, "at 7", "Integer(7)", Reads, false, true, false, true, true},
        {"Number\tat 7\tnot Integer(7)", N, true, false, "at 7", "Integer(7)", DoesNotRead, false, false, false, false, false},
        {"Number\t*\tnone", N, true, false, "", "", ReadsNothing, false, false, false, false, false},
        {"*\t*\tnone\tstash", N, false, true, "", "", ReadsNothing, true, false, false, false, false},
        {"Cycle\tat 7\tCycle(Week)", DimensionKind::Cycle, false, false, "at 7", "Cycle(Week)", Reads, false, false,
         false, false, false},
    };
    for (const Case& c : cases) {
        // The first four columns are fixed, and the case supplies the fifth onwards: three fields
        // make a row of seven, a fourth with marks makes eight. The sentence contains "at 7"
        // because a span outside its sentence is refused.
        const std::string text = "f\tsay it at 7\t2019-03-15 05:00:00\tUTC\t" + std::string(c.fields) + "\n";
        auto corpus = read_corpus(text, Language::EN);
        ASSERT_TRUE(corpus) << c.fields << ": " << corpus.error().display();
        const CorpusExample& e = corpus->examples.at(0);
        EXPECT_EQ(e.dimension, c.dimension) << c.fields;
        EXPECT_EQ(e.reported_kind, c.reported_kind) << c.fields;
        EXPECT_EQ(e.every_kind, c.every_kind) << c.fields;
        EXPECT_EQ(e.span, c.span) << c.fields;
        EXPECT_EQ(e.value, c.value) << c.fields;
        EXPECT_EQ(e.claim, c.claim) << c.fields;
        EXPECT_EQ(e.stash_only, c.stash_only) << c.fields;
        EXPECT_EQ(e.only, c.only) << c.fields;
        EXPECT_EQ(e.all_kinds, c.all_kinds) << c.fields;
        EXPECT_EQ(e.trains(), c.trains) << c.fields;
        EXPECT_EQ(e.ranked(), c.ranked) << c.fields;
    }
}

// Rows of what must not be read train nothing: the corpus of the reordering
// test with such rows beside it trains the same model.
TEST(Training, RowsOfWhatMustNotBeReadLeaveTheModelAsItWas) {
    // The rows are added at the end, so the earlier examples keep their indexes and the two
    // unmatched lists can be compared directly. The first of them refuses 19:00, the very reading
    // the untrained parser prefers.
    const std::string with_negatives = std::string(kCorpus) +
                                       "time\tat 7 o'clock\t2019-03-15 05:00:00\tUTC\tTime\tat 7 o'clock\t"
                                       "not Time(2019-03-15 19:00:00 +00:00, Hour, Exact, latent: false)\n"
                                       "none\tat 7 o'clock\t2019-03-15 05:00:00\tUTC\t*\t*\tnone\n"
                                       "none\tat 9 o'clock\t2019-03-15 05:00:00\tUTC\tNumber\t9\tnone\tstash\n";
    auto rules = testing::build_test_grammar();
    ASSERT_TRUE(rules);
    auto plain = read_corpus(kCorpus, Language::EN);
    auto more = read_corpus(with_negatives, Language::EN);
    ASSERT_TRUE(plain && more) << (more ? "" : more.error().display());
    // Both runs use one rule set, so equal symbol ids in the two models mean the same rules.
    auto a = train_ranking_model(*rules, *plain);
    auto b = train_ranking_model(*rules, *more);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->true_nodes, b->true_nodes);
    EXPECT_EQ(a->false_nodes, b->false_nodes);
    EXPECT_EQ(a->unmatched, b->unmatched);
    EXPECT_TRUE(a->model == b->model);
}

TEST(Fingerprint, AddingARuleIsCaught) {
    // With false as the last argument the grammar has one symbol fewer than the default build,
    // which stands for the grammar after a rule was added.
    auto before = testing::build_test_grammar(word_boundaries(Language::EN), match_boundaries(Language::EN), false);
    auto after = testing::build_test_grammar();
    ASSERT_TRUE(before && after);
    // The line break makes the text look like a stored file; both the check and the parse below
    // have to accept it.
    const std::string recorded = fingerprint(before->symbols()).text() + "\n";
    EXPECT_TRUE(check_fingerprint(before->symbols(), recorded));
    // A model looked up by symbol id could give its scores to the wrong rules once the table
    // differs, so the mismatch must be an error.
    auto stale = check_fingerprint(after->symbols(), recorded);
    ASSERT_FALSE(stale);
    EXPECT_NE(stale.error().display().find("trained on another symbol table"), std::string::npos);
    EXPECT_EQ(fingerprint(after->symbols()).symbols, fingerprint(before->symbols()).symbols + 1);
    EXPECT_FALSE(check_fingerprint(before->symbols(), "symbols 3"));
    EXPECT_EQ(SymbolFingerprint::parse(recorded), fingerprint(before->symbols()));
}

// Each conversion gives a value and its entity kind. std::get throws when the payload holds
// another type, so these lines check the chosen type along with its content.
TEST(SlotValues, ResolvedValuesBecomeSlotValues) {
    Period p(Grain::Hour, 2);
    p.set(Grain::Minute, 30);
    auto [d, dk] = to_slot_value(resolved::Duration{p, Precision::Approximate});
    EXPECT_EQ(dk, BuiltinEntityKind::Duration);
    // The period's 2 hours and 30 minutes land in the sixth and seventh places; the units not set
    // come out as 0.
    EXPECT_EQ(std::get<vokra::common::slot::DurationValue>(d.payload),
              (vokra::common::slot::DurationValue{0, 0, 0, 0, 0, 2, 30, 0, vokra::common::slot::SlotPrecision::Approximate}));
    // Paris is still on winter time in mid-March, hence +01:00 in the texts below.
    const Moment m = *Moment::from_local({2019, 3, 15, 18, 0, 0}, *TimeZone::locate("Europe/Paris"));
    // An open interval has one moment, and its shape decides the side: After fills the first bound
    // and leaves the second empty, Before does the reverse.
    auto [after, ak] = to_slot_value(resolved::TimeInterval{resolved::IntervalShape::After, m, std::nullopt,
                                                            Precision::Exact, false});
    EXPECT_EQ(ak, BuiltinEntityKind::Time);
    EXPECT_EQ(std::get<vokra::common::slot::TimeIntervalValue>(after.payload),
              (vokra::common::slot::TimeIntervalValue{"2019-03-15 18:00:00 +01:00", std::nullopt}));
    auto [before, bk] = to_slot_value(resolved::TimeInterval{resolved::IntervalShape::Before, m, std::nullopt,
                                                             Precision::Exact, false});
    EXPECT_EQ(std::get<vokra::common::slot::TimeIntervalValue>(before.payload),
              (vokra::common::slot::TimeIntervalValue{std::nullopt, "2019-03-15 18:00:00 +01:00"}));
    auto [f, fk] = to_slot_value(resolved::Float{1.5f});
    EXPECT_EQ(fk, BuiltinEntityKind::Number);
    // 1.5 is exact in both float and double, so plain equality holds after widening; a value such
    // as 1.1 would differ.
    EXPECT_EQ(f, vokra::common::slot::SlotValue::number(1.5));
    auto [t, tk] = to_slot_value(resolved::Temperature{-5.0f, std::nullopt, false});
    EXPECT_EQ(tk, BuiltinEntityKind::Temperature);
    EXPECT_EQ(std::get<vokra::common::slot::TemperatureValue>(t.payload), (vokra::common::slot::TemperatureValue{-5.0f, std::nullopt}));
}

}  // namespace
}  // namespace grammar
