// Spanish dates and times beyond the corpus: how the builder registers its
// rules, the marks of values that resolved results do not show (forms,
// latency, 12-hour flags, directions), and resolution in Europe/Madrid
// across a month end, a year end and both clock changes.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "grammar/engine/parse.hpp"
#include "grammar/es/rules.hpp"
#include "grammar/testing/stash.hpp"

namespace grammar::es {
namespace {

std::vector<TimeValue> times_over(std::string_view sentence, std::string_view span = {}) {
    return testing::times_over(Language::ES, sentence, span);
}

const TimeOfDayForm* time_of_day(const TimeValue& t) {
    const auto* f = t.form.get_if<forms::TimeOfDay>();
    return f == nullptr ? nullptr : &f->value;
}

// --- registration ------------------------------------------------------------------------

TEST(SpanishDateTimeSymbols, TheBuilderRegistersItsRulesInTwoListsInOrder) {
    RuleSetBuilder b = make_rule_set_builder(Language::ES);
    // The numbers rules intern "intersect" first; the date-time intersection
    // takes the same symbol.
    const Sym intersect = b.intern_rule_name("intersect");
    ASSERT_TRUE(build_rules_es_datetime(b));
    const RuleSet set = std::move(b).build();
    // The rules of one text pattern each are applied once per sentence; the
    // others in passes.
    const auto name = [&](const RulePtr& r) { return std::string(set.symbols().text(r->rule_sym())); };
    EXPECT_EQ(set.composition_rules()[0]->rule_sym(), intersect);
    EXPECT_EQ(name(set.composition_rules()[1]), "intersect by `de`");
    EXPECT_EQ(name(set.composition_rules().back()), "(from) <datetime> on");
    EXPECT_EQ(name(set.terminal_rules()[0]), "named-day");
    EXPECT_EQ(name(set.terminal_rules()[28]), "end of month");
    EXPECT_EQ(name(set.terminal_rules().back()), "season");
    // Seven weekday rules share one name, twelve month rules another, and the
    // beginning of a named month is registered twice under one symbol.
    for (std::size_t i = 0; i < 7; ++i) EXPECT_EQ(set.terminal_rules()[i]->rule_sym(), set.terminal_rules()[0]->rule_sym());
    for (std::size_t i = 7; i < 19; ++i) EXPECT_EQ(name(set.terminal_rules()[i]), "named-month") << i;
    EXPECT_EQ(name(set.composition_rules()[6]), "beginning <named-month>(interval)");
    EXPECT_EQ(set.composition_rules()[6]->rule_sym(), set.composition_rules()[8]->rule_sym());

    // In the whole rule set the date-time texts follow the 62 of the numbers
    // and come before the cycles'.
    const SymbolTable& all = testing::rules_of(Language::ES).symbols();
    EXPECT_EQ(all.text(Sym{61}), "ordinal (digits)");
    EXPECT_EQ(all.text(Sym{62}), "del?");
}

// --- values and the marks that resolution does not show ---------------------------------------

TEST(SpanishTimeValues, CarryTheirFormsFlagsAndDirections) {
    struct Case {
        std::string_view sentence;
        std::string_view span;  // empty: the whole sentence
        std::string_view what;
        std::function<bool(const TimeValue&)> holds;
    };
    const auto hour = [](std::uint32_t h, bool twelve, bool is_latent) {
        return [=](const TimeValue& t) {
            const auto* tod = time_of_day(t);
            return tod != nullptr && tod->kind == TimeOfDayForm::Kind::Hour && tod->full_hour == h &&
                   tod->is_12_clock == twelve && t.latent == is_latent;
        };
    };
    const auto hour_minute = [](std::uint32_t h, std::uint32_t m, bool twelve) {
        return [=](const TimeValue& t) {
            const auto* tod = time_of_day(t);
            return tod != nullptr && tod->kind == TimeOfDayForm::Kind::HourMinute && tod->full_hour == h &&
                   tod->minute == m && tod->is_12_clock == twelve && !t.latent;
        };
    };
    const auto form = [](FormKind k, bool is_latent) {
        return [=](const TimeValue& t) { return t.form.kind() == k && t.latent == is_latent; };
    };
    const Case cases[] = {
        // A bare number is a latent hour: below 12 on the 12-hour clock.
        {"3", {}, "latent hour 3, 12-hour clock", hour(3, true, true)},
        {"13", {}, "latent hour 13, 24-hour clock", hour(13, false, true)},
        {"0", {}, "latent hour 0, 24-hour clock", hour(0, false, true)},
        {"mediodía", {}, "noon, not latent", hour(12, false, false)},
        {"mediodía", {}, "the middle of the day, latent", form(FormKind::PartOfDay, true)},
        {"a las 5", {}, "hour 5 confirmed", hour(5, true, false)},
        {"a las 5 horas", {}, "hour 5 confirmed", hour(5, true, false)},
        {"las 5 horas", {}, "hour 5 confirmed", hour(5, true, false)},
        {"5 pm", {}, "hour 5 keeps its form", hour(5, true, false)},
        // Bare "mañana" is tomorrow; after an article, the morning.
        {"mañana", {}, "tomorrow", form(FormKind::Cycle, false)},
        {"por la mañana", "mañana", "the morning, latent", form(FormKind::PartOfDay, true)},
        {"mar", {}, "Tuesday", form(FormKind::DayOfWeek, false)},
        {"mar", {}, "March", form(FormKind::Month, false)},
        {"el 5", {}, "the 5th", form(FormKind::DayOfMonth, false)},
        {"el 5", {}, "the 5th, latent", form(FormKind::DayOfMonth, true)},
        {"la comida", {}, "lunch, latent", form(FormKind::Meal, true)},
        {"esta comida", {}, "lunch today", form(FormKind::Meal, false)},
        {"en marzo", {}, "March", form(FormKind::Month, false)},
        // Minutes after or before an hour keep the hour's clock.
        {"tres y veinte", {}, "3:20", hour_minute(3, 20, true)},
        {"tres y media", {}, "3:30", hour_minute(3, 30, true)},
        {"3 menos cuarto", {}, "2:45", hour_minute(2, 45, true)},
        {"1 menos 5", {}, "12:55", hour_minute(12, 55, true)},
        {"0 menos 10", {}, "23:50", hour_minute(23, 50, false)},
        {"15 y cuarto", {}, "15:15", hour_minute(15, 15, false)},
        {"las tres veinte", {}, "3:20", hour_minute(3, 20, true)},
        {"5 pm y cuarto", {}, "5:15", hour_minute(5, 15, true)},
        // "about" confirms a time but does not make it approximate.
        {"cerca de las cinco", {}, "exact",
         [](const TimeValue& t) { return t.precision == Precision::Exact && !t.latent; }},
        {"antes de las cinco", {}, "open before the end",
         [](const TimeValue& t) {
             return t.direction && t.direction->bound == Bound::EndOnlyInterval &&
                    t.direction->direction == Direction::Before;
         }},
        {"desde las cinco en adelante", {}, "open after the start",
         [](const TimeValue& t) {
             return t.direction && t.direction->bound == Bound::Start && t.direction->direction == Direction::After;
         }},
        {"cerca de 5", {}, "a latent hour confirmed", hour(5, true, false)},
    };
    for (const Case& c : cases) {
        const auto values = times_over(c.sentence, c.span);
        EXPECT_TRUE(std::any_of(values.begin(), values.end(), c.holds)) << c.sentence << ": " << c.what;
    }
}

TEST(SpanishTimeValues, ExpressionsThatGiveNoTime) {
    struct Case {
        std::string_view sentence;
        std::string_view span;
    };
    const Case cases[] = {
        {"9:60", "9:60"},                        // no minute 60
        {"31/11", "31/11"},                      // November has 30 days
        {"2020-06-31", "2020-06-31"},            // nor June 31
        {"30/02/2020", "30/02/2020"},            // nor February 30
        {"3:10 y cuarto", "3:10 y cuarto"},      // minutes after hours and minutes
        {"antes de, las cinco", "antes de, las cinco"},
        {"desde, las cinco", "desde, las cinco"},
        {"marzo 32", "marzo 32"},
        {"el 32 a las 5", "el 32 a las 5"},
        {"durante el mes marzo", "durante el mes marzo"},
        {"3, 5", "3, 5"},                        // two latent hours
        {"desmayo", "mayo"},                     // a month name inside a word
        // Hours with their article after a word that puts no clock time
        // there: a length.
        {"pasé las tres horas esperando", "las tres horas"},
        {"durante las 8 horas del viaje", "las 8 horas"},
    };
    for (const Case& c : cases) EXPECT_TRUE(times_over(c.sentence, c.span).empty()) << c.sentence;
}

// A day written last in its pattern is read with both its digits, so that
// the ranges of days take the days 10 to 31 too.
TEST(SpanishDayRanges, ReadTwoDigitDaysWhole) {
    struct Case {
        std::string_view sentence;
        std::string_view rule;
    };
    const Case cases[] = {
        {"entre el 10 y el 15 de mayo", "dd-dd <month>(interval)"},
        {"entre 3 y 25 de mayo", "dd-dd <month>(interval)"},
        {"10-12 de mayo", "dd-dd <month>(interval)"},
        {"10 al 31 mayo", "dd-dd <month>(interval)"},
        {"10 mayo - 25 junio", "dd <month> - dd <month>(interval)"},
        {"3 mayo-12 junio", "dd <month> - dd <month>(interval)"},
    };
    const RuleSet& rules = testing::rules_of(Language::ES);
    for (const Case& c : cases) {
        const SentenceParse p = testing::parse(Language::ES, c.sentence);
        const bool found = std::any_of(p.stash.values().begin(), p.stash.values().end(), [&](const auto& v) {
            return p.original_text(*v.root_node) == c.sentence && rules.symbols().text(v.root_node->rule_sym) == c.rule;
        });
        EXPECT_TRUE(found) << c.sentence;
    }
}

// --- resolution at fixed moments in Madrid -------------------------------------------------------------

TEST(SpanishTimeResolution, AcrossMonthEndYearEndAndTheClockChanges) {
    struct Case {
        std::string_view sentence;
        std::string_view reference;
        std::string_view reported;
    };
    const Case cases[] = {
        // Month end.
        {"mañana", "2026-01-31 22:00:00", "mañana = Time(2026-02-01 00:00:00 +01:00, Day, Exact, latent: false)"},
        {"ayer", "2026-03-01 09:00:00", "ayer = Time(2026-02-28 00:00:00 +01:00, Day, Exact, latent: false)"},
        {"a fin de mes", "2026-02-10 10:00:00", "a fin de mes = Between(2026-02-19 00:00:00 +01:00, 2026-03-01 00:00:00 +01:00, Exact, latent: true)"},
        {"el día 31", "2026-04-10 10:00:00", "el día 31 = Time(2026-05-31 00:00:00 +02:00, Day, Exact, latent: false)"},
        {"a finales de febrero", "2028-02-10 10:00:00", "a finales de febrero = Between(2028-02-25 00:00:00 +01:00, 2028-03-01 00:00:00 +01:00, Exact, latent: false)"},
        // Year end.
        {"mañana a las 8", "2026-12-31 20:00:00", "mañana a las 8 = Time(2027-01-01 08:00:00 +01:00, Hour, Exact, latent: false)"},
        {"el próximo lunes", "2026-12-30 10:00:00", "el próximo lunes = Time(2027-01-04 00:00:00 +01:00, Day, Exact, latent: false)"},
        {"el 2 de enero", "2026-12-31 10:00:00", "el 2 de enero = Time(2027-01-02 00:00:00 +01:00, Day, Exact, latent: false)"},
        {"nochevieja", "2026-12-31 10:00:00", "nochevieja = Time(2026-12-31 00:00:00 +01:00, Day, Exact, latent: false)"},
        {"año nuevo", "2026-12-31 10:00:00", "año nuevo = Time(2027-01-01 00:00:00 +01:00, Day, Exact, latent: false)"},
        {"el lunes pasado", "2027-01-01 10:00:00", "el lunes pasado = Time(2026-12-28 00:00:00 +01:00, Day, Exact, latent: false)"},
        // Summer time begins on 29 March 2026 at 02:00.
        {"mañana a las 8", "2026-03-28 22:00:00", "mañana a las 8 = Time(2026-03-29 08:00:00 +02:00, Hour, Exact, latent: false)"},
        {"dentro de dos horas", "2026-03-29 01:30:00", "dentro de dos horas = Time(2026-03-29 04:30:00 +02:00, Minute, Exact, latent: false)"},
        {"esta noche", "2026-03-29 10:00:00", "esta noche = Between(2026-03-29 18:00:00 +02:00, 2026-03-30 00:00:00 +02:00, Exact, latent: false)"},
        {"el fin de semana", "2026-03-25 10:00:00", "el fin de semana = Between(2026-03-27 18:00:00 +01:00, 2026-03-30 00:00:00 +02:00, Exact, latent: false)"},
        // It ends on 25 October 2026 at 03:00.
        {"mañana a las 9", "2026-10-24 20:00:00", "mañana a las 9 = Time(2026-10-25 09:00:00 +01:00, Hour, Exact, latent: false)"},
        {"dentro de tres horas", "2026-10-25 00:30:00", "dentro de tres horas = Time(2026-10-25 02:30:00 +01:00, Minute, Exact, latent: false)"},
        {"el fin de semana", "2026-10-21 10:00:00", "el fin de semana = Between(2026-10-23 18:00:00 +02:00, 2026-10-26 00:00:00 +01:00, Exact, latent: false)"},
        {"a las 7 de la tarde", "2026-10-25 10:00:00", "a las 7 de la tarde = Time(2026-10-25 19:00:00 +01:00, Hour, Exact, latent: false)"},
    };
    for (const Case& c : cases) {
        const auto got = testing::extracted(Language::ES, c.sentence, OutputKind::Time, c.reference, "Europe/Madrid");
        EXPECT_EQ(got, std::vector<std::string>{std::string(c.reported)}) << c.sentence << " at " << c.reference;
    }
}

// Said late in the day, a clock time keeps the half of the day it was said
// in: seconds from noon on are on the 24-hour clock, and minutes before or
// after an hour with "pm" stay in the afternoon.
TEST(SpanishTimeResolution, TheHalfOfTheDayOnceItHasPassed) {
    struct Case {
        std::string_view sentence;
        std::string_view reference;
        std::string_view reported;
    };
    const Case cases[] = {
        {"a las 12:41:17", "2026-12-16 13:00:00", "a las 12:41:17 = Time(2026-12-17 12:41:17 +01:00, Second, Exact, latent: false)"},
        {"8pm menos cuarto", "2026-12-16 20:30:00", "8pm menos cuarto = Time(2026-12-17 19:45:00 +01:00, Minute, Exact, latent: false)"},
        {"5 pm y cuarto", "2026-12-16 18:00:00", "5 pm y cuarto = Time(2026-12-17 17:15:00 +01:00, Minute, Exact, latent: false)"},
        {"a las 5 de la tarde y cuarto", "2026-12-16 18:00:00", "a las 5 de la tarde y cuarto = Time(2026-12-17 17:15:00 +01:00, Minute, Exact, latent: false)"},
        // Without a half of the day the next one is taken.
        {"las ocho menos cuarto", "2026-12-16 20:30:00", "las ocho menos cuarto = Time(2026-12-17 07:45:00 +01:00, Minute, Exact, latent: false)"},
    };
    for (const Case& c : cases) {
        const auto got = testing::extracted(Language::ES, c.sentence, OutputKind::Time, c.reference, "Europe/Madrid");
        EXPECT_EQ(got, std::vector<std::string>{std::string(c.reported)}) << c.sentence << " at " << c.reference;
    }
}

}  // namespace
}  // namespace grammar::es
