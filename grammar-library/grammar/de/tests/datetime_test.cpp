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

TimeContext berlin(std::string_view local) { return testing::context_at(local, "Europe/Berlin"); }

// The resolved time values over `span` (the whole sentence when empty).
std::vector<std::string> resolved(std::string_view sentence, const TimeContext& context, std::string_view span = {}) {
    return testing::resolved_times(Language::DE, sentence, context, span);
}

TEST(GermanDateTimeValues, DatesInDigitsAndWithNamedMonths) {
    // Days a month does not have resolve to nothing.
    for (const char* s : {"31.04.", "30.02.2020", "montag 31. april"}) {
        for (const auto& v : resolved(s, berlin("2024-03-04 10:00:00"))) EXPECT_EQ(v, "None") << s;
    }
}

TEST(GermanDateTimeValues, IntervalsBetweenTwoDaysOrTimes) {
    EXPECT_TRUE(resolved("0-5 mai", berlin("2024-03-04 10:00:00")).empty() ||
                !testing::contains(resolved("0-5 mai", berlin("2024-03-04 10:00:00")), "None"));
}

TEST(GermanDateTimeValues, BoundsBeforeUntilAfterSinceAndWithin) {
    EXPECT_TRUE(resolved("binnen 1000 jahren", berlin("2024-03-04 10:00:00")).empty());
    EXPECT_FALSE(resolved("binnen 999 jahren", berlin("2024-03-04 10:00:00")).empty());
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
    const auto dates = testing::dates_said_on_new_year(Language::DE, phrase, year, "Europe/Berlin");
    return {dates.begin(), dates.end()};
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
