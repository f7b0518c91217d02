// German dates and times beyond the corpus: the symbols and lists of the
// date builder, values at fixed reference moments in Europe/Berlin, the
// holidays against forty-one years of real dates, and the marks that the
// reported values do not show (latent values, values never reported alone).

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "grammar/de/rules.hpp"
#include "grammar/testing/stash.hpp"
#include "grammar/testing/holidays.hpp"

namespace grammar::de {
namespace {

using testing::rule_names;

TEST(GermanDateTimeSymbols, TheDateBuilderTakesItsSymbolsAfterTheNumbersInItsOrder) {
    RuleSetBuilder b = make_rule_set_builder(Language::DE);
    ASSERT_TRUE(build_rules_de_numbers(b));
    const auto n = static_cast<std::uint32_t>(b.symbols().size());
    RuleSetBuilder numbers_only = make_rule_set_builder(Language::DE);
    ASSERT_TRUE(build_rules_de_numbers(numbers_only));
    const RuleSet number_set = std::move(numbers_only).build();
    ASSERT_TRUE(build_rules_de_datetime(b));
    const SymbolTable& t = b.symbols();
    EXPECT_EQ(t.text(Sym{n}), "intersect <time>");
    // The look-ahead pattern is interned as one joined text.
    bool joined = false;
    for (std::uint32_t i = n; i < t.size(); ++i) joined |= t.text(Sym{i}) == R"(sp[äa]testens(?:\s?zu[rm]?|vor))";
    EXPECT_TRUE(joined);

    const RuleSet set = std::move(b).build();
    const auto terminal = rule_names(set.terminal_rules(), set.symbols());
    const auto composed = rule_names(set.composition_rules(), set.symbols());
    const std::size_t t0 = number_set.terminal_rules().size();
    const std::size_t c0 = number_set.composition_rules().size();
    ASSERT_GT(terminal.size(), t0);
    ASSERT_GT(composed.size(), c0);
    EXPECT_EQ(terminal[t0], "named-day");
    EXPECT_EQ(composed[c0], "intersect <time>");
    // Text-only rules kept in the passes: father's day and the latent lunch.
    EXPECT_NE(std::find(composed.begin(), composed.end(), "Father's Day"), composed.end());
    EXPECT_NE(std::find(composed.begin(), composed.end(), "lunch (latent)"), composed.end());
    EXPECT_EQ(std::find(terminal.begin(), terminal.end(), "Father's Day"), terminal.end());
}

// --- values at fixed reference moments ---------------------------------------------

TimeContext berlin(std::string_view local) {
    const auto zone = TimeZone::locate("Europe/Berlin");
    EXPECT_TRUE(zone);
    const auto reference = parse_reference(local);
    EXPECT_TRUE(reference);
    const auto m = Moment::from_local(*reference, *zone);
    EXPECT_TRUE(m);
    return *TimeContext::around(*m);
}

// The resolved time values over `span` (the whole sentence when empty).
std::vector<std::string> resolved(std::string_view sentence, const TimeContext& context, std::string_view span = {}) {
    const SentenceParse p = testing::parse(Language::DE, sentence);
    std::vector<std::string> out;
    for (const auto& v : p.stash.values()) {
        if (v.value.kind() != DimensionKind::Time) continue;
        if (p.original_text(*v.root_node) != (span.empty() ? sentence : span)) continue;
        out.push_back(debug_text(resolve_value(v.value, context)));
    }
    return out;
}

struct Case {
    std::string_view sentence;
    std::string_view value;
};

void check(std::string_view reference, std::initializer_list<Case> cases) {
    const TimeContext at = berlin(reference);
    for (const Case& c : cases) {
        const auto values = resolved(c.sentence, at);
        EXPECT_TRUE(testing::contains(values, c.value))
            << "'" << c.sentence << "' at " << reference << ": " << ::testing::PrintToString(values) << " lacks "
            << c.value;
    }
}

void check_absent(std::string_view reference, std::initializer_list<Case> cases) {
    const TimeContext at = berlin(reference);
    for (const Case& c : cases) {
        const auto values = resolved(c.sentence, at);
        EXPECT_FALSE(testing::contains(values, c.value))
            << "'" << c.sentence << "' at " << reference << ": " << ::testing::PrintToString(values);
    }
}

std::string day(std::string_view date, std::string_view offset = "+01:00") {
    return "Time(" + std::string(date) + " 00:00:00 " + std::string(offset) + ", Day, Exact, latent: false)";
}

TEST(GermanDateTimeValues, DaysAroundTheReferenceCrossMonthAndYearEnds) {
    check("2024-03-05 10:15:30", {
        {"jetzt", "Time(2024-03-05 10:15:30 +01:00, Second, Exact, latent: false)"},
        {"genau jetzt", "Time(2024-03-05 10:15:30 +01:00, Second, Exact, latent: false)"},
        {"heute", day("2024-03-05")}, {"heut", day("2024-03-05")}, {"zurzeit", day("2024-03-05")},
        {"morgen", day("2024-03-06")}, {"übermorgen", day("2024-03-07")}, {"ubermorgen", day("2024-03-07")},
        {"überübermorgen", day("2024-03-08")}, {"gestern", day("2024-03-04")},
        {"vorgestern", day("2024-03-03")}, {"vorvorgestern", day("2024-03-02")},
    });
    check("2024-12-31 12:00:00", {{"morgen", day("2025-01-01")}});
    check("2024-03-01 12:00:00", {{"gestern", day("2024-02-29")}});
    check("2025-03-01 12:00:00", {{"gestern", day("2025-02-28")}});
}

TEST(GermanDateTimeValues, ThisNextAndLastCountFromTheReference) {
    // On a Monday "nächsten montag" passes over the day itself; on a
    // Wednesday the first Monday ahead is the next one.
    check("2024-03-04 10:00:00", {
        {"diesen montag", day("2024-03-04")}, {"nächsten montag", day("2024-03-11")},
        {"kommenden montag", day("2024-03-11")}, {"übernächsten montag", day("2024-03-18")},
        {"montag nach dem nächsten", day("2024-03-18")}, {"letzten montag", day("2024-02-26")},
        {"vergangenen montag", day("2024-02-26")}, {"vorletzten montag", day("2024-02-19")},
    });
    check("2024-03-06 10:00:00", {
        {"nächsten montag", day("2024-03-11")}, {"übernächsten montag", day("2024-03-18")},
        {"letzten montag", day("2024-03-04")}, {"vorletzten montag", day("2024-02-26")},
    });
    // Values never reported alone are not qualified.
    check_absent("2024-03-06 10:00:00", {{"nächste lichtmess", day("2025-02-02")}, {"diese lichtmess", day("2025-02-02")}});
}

TEST(GermanDateTimeValues, ClockTimesKeepTheHalfOfTheDayTheHourWasSaidIn) {
    check("2024-03-04 10:00:00", {
        // A bare hour below 12 may be meant on either half of the day.
        {"viertel drei", "Time(2024-03-04 14:15:00 +01:00, Minute, Exact, latent: false)"},
        {"halb drei", "Time(2024-03-04 14:30:00 +01:00, Minute, Exact, latent: false)"},
        {"halbe drei", "Time(2024-03-04 14:30:00 +01:00, Minute, Exact, latent: false)"},
        {"dreiviertel drei", "Time(2024-03-04 14:45:00 +01:00, Minute, Exact, latent: false)"},
        {"zehn vor drei", "Time(2024-03-04 14:50:00 +01:00, Minute, Exact, latent: false)"},
        {"zehn nach drei", "Time(2024-03-04 15:10:00 +01:00, Minute, Exact, latent: false)"},
        {"zwanzig minuten nach fünf", "Time(2024-03-04 17:20:00 +01:00, Minute, Exact, latent: false)"},
        {"halb eins", "Time(2024-03-04 12:30:00 +01:00, Minute, Exact, latent: false)"},
        {"viertel vor eins", "Time(2024-03-04 12:45:00 +01:00, Minute, Exact, latent: false)"},
        // Hours from 12 are on the 24-hour clock and keep it.
        {"halb zwölf", "Time(2024-03-04 11:30:00 +01:00, Minute, Exact, latent: false)"},
        {"zehn nach 15", "Time(2024-03-04 15:10:00 +01:00, Minute, Exact, latent: false)"},
        {"halb 0 uhr", "Time(2024-03-04 23:30:00 +01:00, Minute, Exact, latent: false)"},
        {"15:30", "Time(2024-03-04 15:30:00 +01:00, Minute, Exact, latent: false)"},
        {"15.30", "Time(2024-03-04 15:30:00 +01:00, Minute, Exact, latent: false)"},
        {"7:05uhr", "Time(2024-03-05 07:05:00 +01:00, Minute, Exact, latent: false)"},
        {"7 uhr", "Time(2024-03-04 19:00:00 +01:00, Hour, Exact, latent: false)"},
        {"7 pm", "Time(2024-03-04 19:00:00 +01:00, Hour, Exact, latent: false)"},
        {"drei uhr zwanzig", "Time(2024-03-04 15:20:00 +01:00, Minute, Exact, latent: false)"},
        {"mitternacht", "Time(2024-03-05 00:00:00 +01:00, Hour, Exact, latent: false)"},
        {"zwölf uhr", "Time(2024-03-04 12:00:00 +01:00, Hour, Exact, latent: false)"},
        {"gegen 3 uhr", "Time(2024-03-04 15:00:00 +01:00, Hour, Approximate, latent: false)"},
        {"punkt 8", "Time(2024-03-04 20:00:00 +01:00, Hour, Exact, latent: false)"},
        // A clock time placed in a part of the day.
        {"8 uhr abends", "Time(2024-03-04 20:00:00 +01:00, Hour, Exact, latent: false)"},
        {"abends um 8", "Time(2024-03-04 20:00:00 +01:00, Hour, Exact, latent: false)"},
    });
    // "halb 3:10" has minutes already: no German-style reading of it.
    check_absent("2024-03-04 10:00:00", {{"halb 3:10", "Time(2024-03-04 14:40:00 +01:00, Minute, Exact, latent: false)"}});
}

TEST(GermanDateTimeValues, DatesInDigitsAndWithNamedMonths) {
    check("2024-03-04 10:00:00", {
        {"24.12.", day("2024-12-24")}, {"3/5", day("2024-05-03", "+02:00")}, {"24.12.2019", day("2019-12-24")},
        {"24-12-19", day("2019-12-24")}, {"24-12-75", day("1975-12-24")}, {"2019-12-24", day("2019-12-24")},
        {"2019/12-24", day("2019-12-24")}, {"der 13. märz", day("2024-03-13")}, {"3. märz 2019", day("2019-03-03")},
        {"13 märz", day("2024-03-13")}, {"den 13 märz", day("2024-03-13")}, {"13 vom märz", day("2024-03-13")},
        {"der 13 im märz", day("2024-03-13")}, {"märz 13.", day("2024-03-13")}, {"die iden des märz", day("2024-03-15")},
        {"die iden des april", day("2024-04-13", "+02:00")}, {"montag 11. märz", day("2024-03-11")},
        {"montag 3. märz 2025", day("2025-03-03")}, {"montag im märz", day("2024-03-04")},
        {"montag, der 11.", day("2024-03-11")}, {"letzten montag im märz", day("2024-03-25")},
        {"dritter montag im mai", day("2024-05-20", "+02:00")},
        {"der letzte tag im mai", day("2024-05-31", "+02:00")},
        {"das jahr 2019", "Time(2019-01-01 00:00:00 +01:00, Year, Exact, latent: false)"},
        {"im jahr 2019", "Time(2019-01-01 00:00:00 +01:00, Year, Exact, latent: false)"},
    });
    // Days a month does not have resolve to nothing.
    for (const char* s : {"31.04.", "30.02.2020", "montag 31. april"}) {
        for (const auto& v : resolved(s, berlin("2024-03-04 10:00:00"))) EXPECT_EQ(v, "None") << s;
    }
}

TEST(GermanDateTimeValues, IntervalsBetweenTwoDaysOrTimes) {
    const std::string may_3_to_5 = "Between(2024-05-03 00:00:00 +02:00, 2024-05-06 00:00:00 +02:00, Exact, latent: false)";
    check("2024-03-04 10:00:00", {
        {"3.-5. mai", may_3_to_5}, {"vom 3. bis 5. mai", may_3_to_5}, {"vom 3. bis zum 5. mai", may_3_to_5},
        {"1-3 mai", "Between(2024-05-01 00:00:00 +02:00, 2024-05-04 00:00:00 +02:00, Exact, latent: false)"},
        // 30 and 31 are read whole, not as a 3 with a digit left over.
        {"30.-31. mai", "Between(2024-05-30 00:00:00 +02:00, 2024-06-01 00:00:00 +02:00, Exact, latent: false)"},
        {"vom 30. bis 31. mai", "Between(2024-05-30 00:00:00 +02:00, 2024-06-01 00:00:00 +02:00, Exact, latent: false)"},
        {"montag - freitag", "Between(2024-03-04 00:00:00 +01:00, 2024-03-09 00:00:00 +01:00, Exact, latent: false)"},
        {"von montag bis freitag", "Between(2024-03-04 00:00:00 +01:00, 2024-03-09 00:00:00 +01:00, Exact, latent: false)"},
        {"von 9 bis 17 uhr", "Between(2024-03-04 09:00:00 +01:00, 2024-03-04 17:00:00 +01:00, Exact, latent: false)"},
        {"zwischen 3 und 5", "Between(2024-03-04 15:00:00 +01:00, 2024-03-04 17:00:00 +01:00, Exact, latent: false)"},
        {"15 uhr - 17", "Between(2024-03-04 15:00:00 +01:00, 2024-03-04 17:00:00 +01:00, Exact, latent: false)"},
    });
    check_absent("2024-03-04 10:00:00", {{"0-5 mai", "Between(2024-05-01 00:00:00 +02:00, 2024-05-06 00:00:00 +02:00, Exact, latent: false)"}});
    EXPECT_TRUE(resolved("0-5 mai", berlin("2024-03-04 10:00:00")).empty() ||
                !testing::contains(resolved("0-5 mai", berlin("2024-03-04 10:00:00")), "None"));
}

TEST(GermanDateTimeValues, BoundsBeforeUntilAfterSinceAndWithin) {
    check("2024-03-04 10:00:00", {
        {"vor dem 5. mai", "Before(2024-05-05 00:00:00 +02:00, Exact, latent: false)"},
        {"bis montag", "Before(2024-03-11 00:00:00 +01:00, Exact, latent: false)"},
        {"spätestens zum 5. mai", "Before(2024-05-05 00:00:00 +02:00, Exact, latent: false)"},
        {"spätestens im mai", "Before(2024-06-01 00:00:00 +02:00, Exact, latent: false)"},
        {"spätestens 17 uhr", "Before(2024-03-04 17:00:00 +01:00, Exact, latent: false)"},
        {"kurz vor 17 uhr", "Before(2024-03-04 17:00:00 +01:00, Exact, latent: false)"},
        {"bis zum ende des jahres", "Before(2025-01-01 00:00:00 +01:00, Exact, latent: false)"},
        {"nach dem 5. mai", "After(2024-05-06 00:00:00 +02:00, Exact, latent: false)"},
        {"nach 17 uhr", "After(2024-03-04 17:00:00 +01:00, Exact, latent: false)"},
        {"innerhalb von 3 tagen", "Between(2024-03-04 10:00:00 +01:00, 2024-03-07 10:00:00 +01:00, Exact, latent: false)"},
    });
    // From the last occurrence of the time on.
    check("2024-03-06 10:00:00", {
        {"seit montag", "After(2024-03-04 00:00:00 +01:00, Exact, latent: false)"},
        {"von montag an", "After(2024-03-04 00:00:00 +01:00, Exact, latent: false)"},
    });
    check("2024-04-10 10:00:00", {{"vom 1. märz an", "After(2024-03-01 00:00:00 +01:00, Exact, latent: false)"}});
    // "spätestens" before "zum" leaves the inclusive reading to the rule of
    // "spätestens zum"; "vom ... bis" is an interval, not a start.
    check_absent("2024-03-04 10:00:00", {
        {"spätestens zum 5. mai", "Before(2024-05-06 00:00:00 +02:00, Exact, latent: false)"},
        {"vom montag bis freitag", "After(2024-03-04 00:00:00 +01:00, Exact, latent: false)"},
    });
    EXPECT_TRUE(resolved("binnen 1000 jahren", berlin("2024-03-04 10:00:00")).empty());
    EXPECT_FALSE(resolved("binnen 999 jahren", berlin("2024-03-04 10:00:00")).empty());
}

TEST(GermanDateTimeValues, PartsOfDaysWeeksMonthsAndYears) {
    check("2024-03-06 10:00:00", {
        {"anfang der woche", "Between(2024-03-04 00:00:00 +01:00, 2024-03-06 00:00:00 +01:00, Exact, latent: false)"},
        {"zu beginn des monats", "Between(2024-03-01 00:00:00 +01:00, 2024-03-11 00:00:00 +01:00, Exact, latent: false)"},
        {"jahresanfang", "Between(2024-01-01 00:00:00 +01:00, 2024-04-01 00:00:00 +02:00, Exact, latent: false)"},
        {"mitte der nächsten woche", "Between(2024-03-12 00:00:00 +01:00, 2024-03-15 00:00:00 +01:00, Exact, latent: false)"},
        {"ende der woche", "Between(2024-03-07 00:00:00 +01:00, 2024-03-11 00:00:00 +01:00, Exact, latent: false)"},
        {"jahresende", "Between(2024-10-01 00:00:00 +02:00, 2025-01-01 00:00:00 +01:00, Exact, latent: false)"},
        {"heute abend", "Between(2024-03-06 18:00:00 +01:00, 2024-03-06 23:00:00 +01:00, Exact, latent: false)"},
        {"heute am abend", "Between(2024-03-06 18:00:00 +01:00, 2024-03-07 00:00:00 +01:00, Exact, latent: false)"},
        {"nach der arbeit", "Between(2024-03-06 17:00:00 +01:00, 2024-03-06 21:00:00 +01:00, Exact, latent: false)"},
        {"wochenende", "Between(2024-03-08 18:00:00 +01:00, 2024-03-11 00:00:00 +01:00, Exact, latent: false)"},
        {"im sommer", "Between(2024-06-21 00:00:00 +02:00, 2024-09-24 00:00:00 +02:00, Exact, latent: false)"},
        {"frühjahr", "Between(2024-03-20 00:00:00 +01:00, 2024-06-22 00:00:00 +02:00, Exact, latent: false)"},
    });
    // The last ten days of a 28-day February, latent.
    check("2026-02-10 10:00:00", {
        {"monatsende", "Between(2026-02-19 00:00:00 +01:00, 2026-03-01 00:00:00 +01:00, Exact, latent: true)"},
    });
}

// --- holidays ---------------------------------------------------------------------------

// The holidays the rules read, by the local name of the holiday table, and
// a phrase for each.
const std::map<std::string, std::vector<std::string>>& phrases() {
    static const std::map<std::string, std::vector<std::string>> p = {
        {"Neujahr", {"neujahr", "neujahrstag"}},
        {"Heilige Drei Könige", {"heilige drei könige"}},
        {"Lichtmess", {"lichtmess"}},
        {"Valentinstag", {"valentinstag"}},
        {"Rosenmontag", {"rosenmontag"}},
        {"Faschingsdienstag", {"fastnachtsdienstag"}},
        {"Aschermittwoch", {"aschermittwoch"}},
        {"Gründonnerstag", {"gründonnerstag", "grundonnerstag"}},
        {"Karfreitag", {"karfreitag"}},
        {"Ostersonntag", {"ostersonntag", "ostern"}},
        {"Ostermontag", {"ostermontag"}},
        {"Maifeiertag", {"tag der arbeit"}},
        {"Muttertag", {"muttertag"}},
        {"Christi Himmelfahrt", {"himmelfahrt", "vatertag", "männertag"}},
        {"Pfingstsonntag", {"pfingsten", "pfingstsonntag"}},
        {"Pfingstmontag", {"pfingstmontag"}},
        {"Mariä Himmelfahrt", {"mariä himmelfahrt"}},
        {"Tag der Deutschen Einheit", {"tag der deutschen einheit"}},
        {"Reformationstag", {"reformationstag"}},
        {"Allerheiligen", {"allerheiligen"}},
        {"Sankt Martin (Faschingsbeginn)", {"sankt martin", "martinstag"}},
        {"Volkstrauertag", {"volkstrauertag"}},
        {"Totensonntag", {"totensonntag"}},
        {"1. Advent", {"1. advent", "erster advent"}},
        {"2. Advent", {"2. advent", "zweiter advent"}},
        {"3. Advent", {"3. advent"}},
        {"4. Advent", {"4. advent", "vierter advent"}},
        {"Heiliger Abend", {"heiligabend", "heiliger abend"}},
        {"1. Weihnachtstag", {"weihnachten", "christtag"}},
        {"2. Weihnachtstag", {"stefanitag"}},
        {"Silvester", {"silvester"}},
        {"Internationaler Frauentag", {"internationaler frauentag", "frauentag"}},
    };
    return p;
}

// The dates the values over the whole phrase resolve to, said on 1 January
// of the year; all must agree.
std::set<std::string> dates_of(const std::string& phrase, int year) {
    const TimeContext at = berlin(std::to_string(year) + "-01-01 00:00:00");
    std::set<std::string> out;
    for (const auto& v : resolved(phrase, at)) {
        const auto open = v.find('(');
        out.insert(open == std::string::npos ? v : v.substr(open + 1, 10));
    }
    return out;
}

TEST(GermanHolidays, EveryHolidayRuleFallsOnTheRealDate2000To2040) {
    std::map<std::string, int> checked;
    std::map<std::string, int> listed;
    for (const auto& row : testing::read_holidays(std::string(GRAMMAR_DE_TEST_DATA) + "/holidays_de.tsv")) {
        ++listed[row.local_name];
        const auto it = phrases().find(row.local_name);
        if (it == phrases().end()) continue;
        for (const auto& phrase : it->second) {
            EXPECT_EQ(dates_of(phrase, row.year()), std::set<std::string>{row.date}) << phrase << " " << row.year();
        }
        ++checked[row.local_name];
    }
    // Every holiday of the map is in the table, each year it is listed.
    for (const auto& [name, _] : phrases()) {
        EXPECT_GT(checked[name], 0) << name;
        EXPECT_EQ(checked[name], listed[name]) << name;
    }
}

TEST(GermanHolidays, SeasonsCountedFromEasterAndTheChristmasDays) {
    // Easter 2024 is on 31 March: Lent runs from Ash Wednesday up to Easter
    // Sunday, the carnival season from 11 November up to Ash Wednesday.
    check("2024-01-05 10:00:00", {
        {"in der fastenzeit", "Between(2024-02-14 00:00:00 +01:00, 2024-03-31 00:00:00 +01:00, Exact, latent: false)"},
        {"weihnachtsfest", "Between(2024-12-24 00:00:00 +01:00, 2024-12-27 00:00:00 +01:00, Exact, latent: false)"},
    });
    check("2024-12-01 10:00:00", {
        {"fastnacht", "Between(2024-11-11 00:00:00 +01:00, 2025-03-05 00:00:00 +01:00, Exact, latent: false)"},
    });
}

// --- marks that the reported values do not show -------------------------------------------

std::vector<TimeValue> times_over(std::string_view sentence, std::string_view span) {
    return testing::times_over(Language::DE, sentence, span);
}

TEST(GermanDateTimeValues, LatentAndNeverAloneMarks) {
    struct Mark {
        std::string_view sentence, span;
        FormKind form;
        bool latent;
        ReportMode mode;
    };
    const Mark cases[] = {
        {"7", "7", FormKind::TimeOfDay, true, ReportMode::Latent},
        {"um 7", "um 7", FormKind::TimeOfDay, false, ReportMode::Normal},
        {"abend", "abend", FormKind::PartOfDay, true, ReportMode::Latent},
        {"abends", "abends", FormKind::PartOfDay, false, ReportMode::Normal},
        {"am abend", "am abend", FormKind::PartOfDay, false, ReportMode::Normal},
        {"kaffee", "kaffee", FormKind::Meal, true, ReportMode::NeverAlone},
        {"lichtmess", "lichtmess", FormKind::Celebration, true, ReportMode::NeverAlone},
        {"sommersonnenwende", "sommersonnenwende", FormKind::Celebration, true, ReportMode::NeverAlone},
        {"wintersonnenwende", "wintersonnenwende", FormKind::Celebration, true, ReportMode::NeverAlone},
        {"weihnachten", "weihnachten", FormKind::Celebration, false, ReportMode::Normal},
        {"sommer", "sommer", FormKind::PartOfYear, false, ReportMode::Normal},
        {"3.", "3.", FormKind::DayOfMonth, true, ReportMode::Latent},
        {"der 3.", "der 3.", FormKind::DayOfMonth, false, ReportMode::Normal},
        {"1850", "1850", FormKind::Year, true, ReportMode::Latent},
        {"2019", "2019", FormKind::Year, false, ReportMode::Normal},
        {"ende des monats", "ende des monats", FormKind::PartOfForm, true, ReportMode::Latent},
    };
    for (const Mark& c : cases) {
        bool found = false;
        for (const auto& v : times_over(c.sentence, c.span)) {
            if (v.form.kind() == c.form && v.latent == c.latent && v.report_mode == c.mode) found = true;
        }
        EXPECT_TRUE(found) << c.sentence;
    }
    // A value never reported alone is not made the current day's by
    // "diesen", nor approximate by "um die".
    EXPECT_TRUE(times_over("diesen kaffee", "diesen kaffee").empty());
    for (const auto& v : times_over("um die kaffee", "um die kaffee")) EXPECT_EQ(v.precision, Precision::Exact);
    bool approximate_lunch = false;
    for (const auto& v : times_over("um die mittagszeit", "um die mittagszeit")) {
        approximate_lunch |= v.precision == Precision::Approximate && v.latent;
    }
    EXPECT_TRUE(approximate_lunch);
}

}  // namespace
}  // namespace grammar::de
