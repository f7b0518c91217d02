// Portuguese dates and times beyond the corpus: the symbols the date-time
// builder takes, the marks of values that resolved results do not show
// (forms, 12-hour flags, operands), the expressions that must give nothing,
// and resolution across a month end and the clock changes of Lisbon and
// São Paulo.

#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "grammar/engine/parse.hpp"
#include "grammar/pt/rules.hpp"
#include "grammar/resolve.hpp"
#include "grammar/testing/corpus.hpp"
#include "grammar/testing/holidays.hpp"
#include "grammar/testing/stash.hpp"

namespace grammar::pt {
namespace {

const RuleSet& portuguese() {
    static const RuleSet rules = testing::language_rules(Language::PT_PT);
    return rules;
}

SentenceParse parse(std::string_view sentence) {
    auto p = parse_sentence(portuguese(), sentence);
    if (!p) {
        ADD_FAILURE() << "parse of '" << sentence << "' failed: " << p.error().display();
        return SentenceParse{MappedText::lowercase(""), Stash{}};
    }
    return std::move(*p);
}

std::vector<TimeValue> times_over(std::string_view sentence, std::string_view span = {}) {
    return testing::times_over(Language::PT_PT, sentence, span);
}

// The nodes of the time values over the whole sentence.
std::vector<NodeRef> time_nodes(const SentenceParse& p, std::string_view sentence) {
    std::vector<NodeRef> out;
    for (const auto& v : p.stash.values()) {
        if (v.value.kind() == DimensionKind::Time && p.original_text(*v.root_node) == sentence) {
            out.push_back(v.root_node);
        }
    }
    return out;
}

std::string name_of(Sym s) { return std::string(portuguese().symbols().text(s)); }

// --- registration ----------------------------------------------------------------

TEST(PortugueseDateTimeSymbols, TheBuilderTakesItsFortyFiveTextsInOrder) {
    RuleSetBuilder b = make_rule_set_builder(Language::PT_PT);
    // The main builder has interned "intersect" before; the date-time
    // intersection reuses it.
    const Sym intersect = b.intern_rule_name("intersect");
    const auto n = static_cast<std::uint32_t>(b.symbols().size());
    ASSERT_TRUE(build_rules_pt_datetime(b));
    const SymbolTable& t = b.symbols();
    ASSERT_EQ(t.size(), n + 45u);
    const std::pair<std::uint32_t, std::string_view> expected[] = {
        {0, "de"},
        {1, "intersect by `de`"},
        {2, ","},
        {3, R"(two time tokens separated by ",")"},
        {4, "segunda(?:[- ]feira)?"},
        {5, "named-day"},
        {11, "domingo"},
        {12, R"(janeiro|jan\.?)"},
        {13, "named-month"},
        {24, R"(dezembro|dez\.)"},
        {25, "agora mesmo"},
        {26, "right now"},
        {27, "agora"},
        {28, "now"},
        {35, R"(((?:[01]?\d)|(?:2[0-3]))[:h\.]([0-5]\d))"},
        {36, "hh(:|h)mm (time-of-day)"},
        {42, "yyyy-mm-dd"},
        {43, R"((3[01]|[12]\d|0?[1-9])[-/](0?[1-9]|1[0-2])(?![-/.]?\d))"},
        {44, "dd[/-]mm"},
    };
    for (const auto& [offset, text] : expected) EXPECT_EQ(t.text(Sym{n + offset}), text) << offset;

    const RuleSet set = std::move(b).build();
    ASSERT_EQ(set.composition_rules().size(), 3u);
    ASSERT_EQ(set.terminal_rules().size(), 29u);
    EXPECT_EQ(set.composition_rules()[0]->rule_sym(), intersect);
    // Seven weekday rules share one name, twelve month rules another.
    for (std::size_t i = 0; i < 7; ++i) EXPECT_EQ(set.terminal_rules()[i]->rule_sym(), Sym{n + 5}) << i;
    for (std::size_t i = 7; i < 19; ++i) EXPECT_EQ(set.terminal_rules()[i]->rule_sym(), Sym{n + 13}) << i;

    // In the whole rule set the date-time texts are symbols 23 to 67, between
    // the numbers and the cycles.
    const SymbolTable& all = portuguese().symbols();
    EXPECT_EQ(all.text(Sym{22}), "ordinal (digits)");
    EXPECT_EQ(all.text(Sym{23}), "de");
    EXPECT_EQ(all.text(Sym{67}), "dd[/-]mm");
    EXPECT_EQ(all.text(Sym{68}), "segundos?");
}

// --- values and their marks --------------------------------------------------------

TEST(PortugueseNamedDays, WeekdayAndMonthNamesInEveryWrittenForm) {
    struct Case {
        std::string_view sentence;
        std::uint8_t weekday;
    };
    const Case days[] = {
        {"segunda", 0},      {"segunda-feira", 0}, {"segunda feira", 0}, {"terça", 1}, {"terca", 1},
        {"terça-feira", 1},  {"terca feira", 1},   {"quarta", 2},        {"quinta-feira", 3},
        {"sexta", 4},        {"sábado", 5},        {"sabado", 5},        {"domingo", 6},
    };
    for (const auto& c : days) {
        const auto values = times_over(c.sentence);
        ASSERT_EQ(values.size(), 1u) << c.sentence;
        const auto* form = values[0].form.get_if<forms::DayOfWeek>();
        ASSERT_NE(form, nullptr) << c.sentence;
        // Named on its own weekday, the day means the one a week later.
        EXPECT_TRUE(form->not_immediate) << c.sentence;
        EXPECT_EQ(debug_text(Dimension(values[0])), debug_text(Dimension(*make_day_of_week(c.weekday))))
            << c.sentence;
    }
    const std::pair<std::string_view, std::uint32_t> months[] = {
        {"janeiro", 1}, {"fevereiro", 2}, {"março", 3}, {"marco", 3}, {"maio", 5}, {"dezembro", 12},
    };
    for (const auto& [sentence, month] : months) {
        const auto values = times_over(sentence);
        ASSERT_EQ(values.size(), 1u) << sentence;
        const auto* form = values[0].form.get_if<forms::Month>();
        ASSERT_NE(form, nullptr) << sentence;
        EXPECT_EQ(form->month, month) << sentence;
    }
    // A name glued to more letters is another word.
    for (std::string_view word : {"domingos", "maior", "quintal", "segundas", "abrilhantar"}) {
        EXPECT_TRUE(times_over(word).empty()) << word;
    }
}

TEST(PortugueseClock, TwelveHourFlagsAndSeconds) {
    struct Case {
        std::string_view sentence;
        TimeOfDayForm form;
    };
    const Case cases[] = {
        // Written with "h", a time is on the 24-hour clock.
        {"8h30", TimeOfDayForm::hour_minute(8, 30, false)},
        {"8:30", TimeOfDayForm::hour_minute(8, 30, true)},
        {"8.30", TimeOfDayForm::hour_minute(8, 30, true)},
        {"20.15", TimeOfDayForm::hour_minute(20, 15, false)},
        {"12:30", TimeOfDayForm::hour_minute(12, 30, false)},
        {"00:30", TimeOfDayForm::hour_minute(0, 30, true)},
        {"14:30:15", TimeOfDayForm::hour_minute_second(14, 30, 15, false)},
        {"9:05:07", TimeOfDayForm::hour_minute_second(9, 5, 7, true)},
        {"12:30:15", TimeOfDayForm::hour_minute_second(12, 30, 15, false)},
    };
    for (const auto& c : cases) {
        const auto values = times_over(c.sentence);
        ASSERT_EQ(values.size(), 1u) << c.sentence;
        const auto* form = values[0].form.get_if<forms::TimeOfDay>();
        ASSERT_NE(form, nullptr) << c.sentence;
        EXPECT_EQ(form->value, c.form) << c.sentence;
    }
    // The hour and minute inside a time with seconds are a clock time too.
    EXPECT_EQ(times_over("14:30:15", "14:30").size(), 1u);
    // No hour 24, and "4h00" inside it is no word of its own.
    EXPECT_TRUE(times_over("24h00").empty());
    EXPECT_TRUE(times_over("24h00", "4h00").empty());
}

TEST(PortugueseDates, DigitsAndTheirRefusals) {
    struct Case {
        std::string_view sentence;
        std::vector<std::string> forms;  // debug texts of the values over the whole sentence
    };
    const auto ymd = [](std::int32_t y, std::uint32_t m, std::uint32_t d) {
        return debug_text(Dimension(*make_year_month_day(y, m, d)));
    };
    const auto md = [](std::uint32_t m, std::uint32_t d) { return debug_text(Dimension(*make_month_day(m, d))); };
    const Case cases[] = {
        {"31/12/19", {ymd(2019, 12, 31)}},
        {"1.2.50", {ymd(1950, 2, 1)}},
        {"31/12/201", {ymd(201, 12, 31)}},
        {"31/12-2019", {ymd(2019, 12, 31)}},
        // Day first whatever the separator: a two-digit last group is the year.
        {"31-12-19", {ymd(2019, 12, 31)}},
        {"25-12-20", {ymd(2020, 12, 25)}},
        {"2019-12-25", {ymd(2019, 12, 25)}},
        {"15/10", {md(10, 15)}},
        {"5-11", {md(11, 5)}},
        {"25/12", {md(12, 25)}},
        {"31/1", {md(1, 31)}},
        {"29/02", {md(2, 29)}},
        {"29/02/2019", {ymd(2019, 2, 29)}},
        {"31/04/2020", {}},
        {"30/02", {}},
        {"31/11", {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> got;
        for (const auto& t : times_over(c.sentence)) got.push_back(debug_text(Dimension(t)));
        EXPECT_EQ(got, c.forms) << c.sentence;
    }
    // The day and month of a date with its year are no date of their own.
    EXPECT_TRUE(times_over("31/12/2019", "31/12").empty());
    EXPECT_TRUE(times_over("31-12-2019", "31-12").empty());
}

// Digits of another script in a date give no date, and the rest of the
// sentence is still read: one odd number never costs the parse.
TEST(PortugueseDates, DigitsOfAnotherScriptRefuseOnlyTheirMatch) {
    const std::string_view sentence = "31/12/２０１９ e 5/11";
    auto p = parse_sentence(portuguese(), sentence);
    ASSERT_TRUE(p) << p.error().display();
    EXPECT_TRUE(times_over(sentence, "31/12/２０１９").empty());
    EXPECT_TRUE(times_over(sentence, "31/12").empty());
    EXPECT_EQ(times_over(sentence, "5/11").size(), 1u);
}

TEST(PortugueseIntersections, AdjacentValuesAndConnectives) {
    {
        const std::string_view s = "segunda janeiro";
        const SentenceParse p = parse(s);
        const auto nodes = time_nodes(p, s);
        ASSERT_EQ(nodes.size(), 1u);
        EXPECT_EQ(name_of(nodes[0]->rule_sym), "intersect");
        ASSERT_EQ(nodes[0]->children.size(), 2u);
        EXPECT_EQ(name_of(nodes[0]->children[0]->rule_sym), "named-day");
        EXPECT_EQ(name_of(nodes[0]->children[1]->rule_sym), "named-month");
        EXPECT_EQ(nodes[0]->payload, static_cast<std::uint8_t>(Grain::Day));
    }
    {
        const std::string_view s = "hoje de segunda";
        const SentenceParse p = parse(s);
        const auto nodes = time_nodes(p, s);
        ASSERT_EQ(nodes.size(), 1u);
        EXPECT_EQ(name_of(nodes[0]->rule_sym), "intersect by `de`");
        ASSERT_EQ(nodes[0]->children.size(), 3u);
        EXPECT_EQ(name_of(nodes[0]->children[1]->rule_sym), "de");
    }
    struct Case {
        std::string_view sentence;
        std::size_t values;
    };
    const Case cases[] = {
        {"segunda  janeiro", 1},
        {"segunda\tjaneiro", 1},
        {"segunda-janeiro", 0},
        {"terça, 14:00", 1},
        {"terça ,14:00", 1},
        {"terça,14:00", 1},
        {"terça ; 14:00", 0},
        {"terça de março", 1},
        {"amanhã 8h30", 1},
        // A day of the month before its month is one date, no intersection.
        {"10 de março", 1},
        // "de" inside a word is no connective.
        {"hoje desde segunda", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(times_over(c.sentence).size(), c.values) << c.sentence;
    // Three values chain: an intersection of an intersection.
    EXPECT_FALSE(times_over("terça, 10/03 8h30").empty());
}

// --- resolution at fixed moments ------------------------------------------------------

// Fractions in words are read whole, not as the number before them.
TEST(PortugueseReadings, FractionsAreReadWhole) {
    const testing::ExactReading cases[] = {
        {"um terço", OutputKind::Number, {"um terço = Float(0.3333333333333333)"}},
        {"dois terços da turma", OutputKind::Number, {"dois terços = Float(0.6666666666666666)"}},
        {"três quartos", OutputKind::Number, {"três quartos = Float(0.75)"}},
        {"três quartos de hora", OutputKind::Duration, {"três quartos de hora = Duration(Period { Minute: 45 }, Exact)"}},
        {"dois bolos", OutputKind::Number, {"dois = Integer(2)"}},
    };
    testing::expect_exact_readings(Language::PT_PT, cases);
    testing::expect_exact_readings(Language::PT_BR, cases);
}

struct Resolution {
    std::string_view sentence;
    std::string_view reference;
    std::string_view zone;
    std::string wanted;  // "span = value" as extraction reports it
};

TEST(PortugueseDateResolution, MonthEndsAndClockChanges) {
    const Resolution cases[] = {
        // A month end, and the end of a year.
        {"amanhã", "2026-01-31 22:00:00", "Europe/Lisbon",
         "amanhã = Time(2026-02-01 00:00:00 +00:00, Day, Exact, latent: false)"},
        {"amanhã 8h30", "2026-12-31 23:30:00", "America/Sao_Paulo",
         "amanhã 8h30 = Time(2027-01-01 08:30:00 -03:00, Minute, Exact, latent: false)"},
        {"ontem", "2026-03-01 00:10:00", "America/Sao_Paulo",
         "ontem = Time(2026-02-28 00:00:00 -03:00, Day, Exact, latent: false)"},
        {"ontem", "2024-03-01 09:00:00", "Europe/Lisbon",
         "ontem = Time(2024-02-29 00:00:00 +00:00, Day, Exact, latent: false)"},
        // Lisbon moves its clocks forward on 29 March 2026 and back on 25 October.
        {"amanhã às 8h30", "2026-03-28 21:00:00", "Europe/Lisbon",
         "amanhã às 8h30 = Time(2026-03-29 08:30:00 +01:00, Minute, Exact, latent: false)"},
        {"amanhã 8h30", "2026-03-28 21:00:00", "Europe/Lisbon",
         "amanhã 8h30 = Time(2026-03-29 08:30:00 +01:00, Minute, Exact, latent: false)"},
        {"amanhã 8h30", "2026-10-24 21:00:00", "Europe/Lisbon",
         "amanhã 8h30 = Time(2026-10-25 08:30:00 +00:00, Minute, Exact, latent: false)"},
        {"domingo 01:30", "2026-10-24 12:00:00", "Europe/Lisbon",
         "domingo 01:30 = Time(2026-10-25 01:30:00 +01:00, Minute, Exact, latent: false)"},
        // São Paulo kept summer time until 2019: it began at midnight on
        // 4 November 2018 (that day starts at 01:00) and ended at midnight
        // on 17 February 2019.
        {"amanhã", "2018-11-03 20:00:00", "America/Sao_Paulo",
         "amanhã = Time(2018-11-04 01:00:00 -02:00, Day, Exact, latent: false)"},
        {"amanhã 8h30", "2018-11-03 20:00:00", "America/Sao_Paulo",
         "amanhã 8h30 = Time(2018-11-04 08:30:00 -02:00, Minute, Exact, latent: false)"},
        {"amanhã 8h30", "2019-02-16 20:00:00", "America/Sao_Paulo",
         "amanhã 8h30 = Time(2019-02-17 08:30:00 -03:00, Minute, Exact, latent: false)"},
        // A weekday named on that weekday is the one a week later.
        {"domingo", "2026-03-29 10:00:00", "Europe/Lisbon",
         "domingo = Time(2026-04-05 00:00:00 +01:00, Day, Exact, latent: false)"},
        // Digits at the 24-hour noon stay at noon after it has passed.
        {"12:30:15", "2026-03-28 13:00:00", "Europe/Lisbon",
         "12:30:15 = Time(2026-03-29 12:30:15 +01:00, Second, Exact, latent: false)"},
    };
    for (const auto& c : cases) {
        const auto got = testing::extracted(Language::PT_PT, c.sentence, OutputKind::Time, c.reference, c.zone);
        EXPECT_NE(std::find(got.begin(), got.end(), c.wanted), got.end())
            << c.sentence << " at " << c.reference << " " << c.zone << "; reported " << ::testing::PrintToString(got);
    }
}

// --- holidays against an outside calendar -------------------------------------------------

// The rules read no holiday: every holiday of the table written from an
// outside calendar is listed here as not read, and none is read as a date.
TEST(PortugueseHolidays, NoneOfTheOutsideCalendarIsReadAsADate) {
    const std::string table = std::string(GRAMMAR_PT_TEST_DATA) + "/holidays_pt.tsv";
    testing::expect_no_holiday_read_as_a_date(Language::PT_PT, table, "Europe/Lisbon", {
        "Ano Novo",
        "Assunção de Maria",
        "Carnaval",
        "Corpo de Deus",
        "Dia da Liberdade",
        "Dia das Mães",
        "Dia de Portugal",
        "Dia do trabalhador",
        "Imaculada Conceição",
        "Implantação da República",
        "Natal",
        "Noite de Natal",
        "Páscoa",
        "Restauração da Independência",
        "Sexta-Feira Santa",
        "Todos os santos",
        "Véspera de Ano Novo",
    });
}

}  // namespace
}  // namespace grammar::pt
