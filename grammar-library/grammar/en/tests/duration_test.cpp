// English durations: units, fixed durations, quantities, sums, hedges, and
// durations placed relative to a fixed reference moment.

#include <gtest/gtest.h>

#include "grammar/testing/stash.hpp"

namespace grammar::en {
namespace {

using testing::contains;
using testing::values_over;

// Holds the fields a row may vary, with defaults for an exact, unprefixed duration that is no sum.
// Rows fill it by position, so a row that sets a later field must also give the ones before it:
// marking a sum takes all four.
struct Dur {
    Period period;
    Precision precision = Precision::Exact;
    bool prefixed = false;
    // Three states: unset for a single duration, even a prefixed one such as "for 1000 years", and
    // false for a sum of two.
    std::optional<bool> combination = std::nullopt;
};
// Goes through debug_text so that the tables name fields and not printed text. The expected times
// further down are written out by hand and do depend on the printed form.
std::string text(const Dur& d) {
    DurationAmount a;
    a.period = d.period;
    a.precision = d.precision;
    a.prefixed = d.prefixed;
    a.combination = d.combination;
    return debug_text(Dimension(a));
}
// Needed for periods of more than one grain; a single grain uses the Period constructor directly.
Period period(std::initializer_list<std::pair<Grain, std::int64_t>> counts) {
    Period p;
    for (const auto& [g, n] : counts) p.set(g, n);
    return p;
}

TEST(EnglishDurations, UnitsAndFixedDurations) {
    // A unit without a count is a kind of its own, so its text is written out here: text() prints
    // durations only.
    EXPECT_TRUE(contains(values_over(Language::EN, "seconds", DimensionKind::UnitOfDuration), "UnitOfDuration(Second)"));
    EXPECT_TRUE(contains(values_over(Language::EN, "hrs", DimensionKind::UnitOfDuration), "UnitOfDuration(Hour)"));
    testing::expect_made_values(Language::EN, DimensionKind::Duration, {
        {"a quarter of an hour", text({Period(Grain::Minute, 15)})},
        {"quarter-hour", text({Period(Grain::Minute, 15)})},
        {"1/4 h", text({Period(Grain::Minute, 15)})},
        {"half an hour", text({Period(Grain::Minute, 30)})},
        {"a half hour", text({Period(Grain::Minute, 30)})},
        {"1/2 h", text({Period(Grain::Minute, 30)})},
        {"three-quarters of an hour", text({Period(Grain::Minute, 45)})},
        {"a fortnight", text({Period(Grain::Day, 14)})},
        {"one fortnight", text({Period(Grain::Day, 14)})},
    });
    // Without an article the expression needs the space before the word.
    EXPECT_TRUE(values_over(Language::EN, "fortnight", DimensionKind::Duration).empty());
}

TEST(EnglishDurations, Quantities) {
    // A fraction of a unit is carried into smaller grains. Half a week is 3.5 days, so 3 days and
    // 12 hours; a quarter of a year is 3 months; a quarter of a quarter is 22.5 days, so 22 days
    // and 12 hours. Below a second there is no grain to carry into, and "3 seconds and a half"
    // stays at 3. Decimal hours become whole minutes, cut and not rounded: 2.333 x 60 = 139.98
    // gives 139.
    testing::expect_made_values(Language::EN, DimensionKind::Duration, {
        {"0 hours", text({Period(Grain::Hour, 0)})},
        {"3 days", text({Period(Grain::Day, 3)})},
        {"3 more days", text({Period(Grain::Day, 3)})},
        {"3 less days", text({Period(Grain::Day, 3)})},
        {"2 weeks and a half", text({period({{Grain::Week, 2}, {Grain::Day, 3}, {Grain::Hour, 12}})})},
        {"1 year and a quarter", text({period({{Grain::Year, 1}, {Grain::Month, 3}})})},
        {"1 quarter and a quarter", text({period({{Grain::Quarter, 1}, {Grain::Day, 22}, {Grain::Hour, 12}})})},
        {"2 and a quarter days", text({period({{Grain::Day, 2}, {Grain::Hour, 6}})})},
        {"3 seconds and a half", text({Period(Grain::Second, 3)})},
        {"3 and a quarter seconds", text({Period(Grain::Second, 3)})},
        {"2 and a half hours", text({Period(Grain::Minute, 150)})},
        {"2 and a half hours", text({period({{Grain::Hour, 2}, {Grain::Minute, 30}})})},
        // The approximate count of "a few" still makes an exact duration.
        {"a few hours", text({Period(Grain::Hour, 3)})},
        {"2 h 59", text({period({{Grain::Hour, 2}, {Grain::Minute, 59}})})},
        {"2 hours 30", text({period({{Grain::Hour, 2}, {Grain::Minute, 30}})})},
        {"1.5 hours", text({Period(Grain::Minute, 90)})},
        {"1.05 hours", text({Period(Grain::Minute, 63)})},
        {"2.333 hours", text({Period(Grain::Minute, 139)})},
        {"0.5 hours", text({Period(Grain::Minute, 30)})},
        {"an hour", text({Period(Grain::Hour, 1)})},
        {"a day", text({Period(Grain::Day, 1)})},
    });
    // A bare number after hours counts minutes: 59 is taken above, 60 is not. Nor is there a
    // negative duration, or bare minutes after a decimal count of hours.
    for (const char* sentence : {"2 h 60", "minus 3 hours", "2.5 h 30"}) {
        EXPECT_TRUE(values_over(Language::EN, sentence, DimensionKind::Duration).empty()) << sentence;
    }
}

TEST(EnglishDurations, SumsAndHedges) {
    // Shared by the rows below because a sum adds up grain by grain: the order of the parts does
    // not show in the result, and two parts of one grain merge, as 2 hours and 3 hours give 5.
    const Period two_thirty = period({{Grain::Hour, 2}, {Grain::Minute, 30}});
    // A hedge or a "for" in front of a sum marks the whole sum, not its first part. "exactly"
    // leaves the default precision, and when two hedges are stacked the outer one decides, so
    // "about exactly" is approximate.
    testing::expect_made_values(Language::EN, DimensionKind::Duration, {
        // A sum of two durations is marked as one (combination false).
        {"2 hours and 30 minutes", text({two_thirty, Precision::Exact, false, false})},
        {"2 hours 30 minutes", text({two_thirty, Precision::Exact, false, false})},
        {"30 minutes 2 hours", text({two_thirty, Precision::Exact, false, false})},
        {"2 hours and 3 hours", text({Period(Grain::Hour, 5), Precision::Exact, false, false})},
        {"about 2 hours and 30 minutes", text({two_thirty, Precision::Approximate, false, false})},
        {"for 2 hours and 30 minutes", text({two_thirty, Precision::Exact, true, false})},
        {"for 1000 years", text({Period(Grain::Year, 1000), Precision::Exact, true})},
        {"during 3 days", text({Period(Grain::Day, 3), Precision::Exact, true})},
        {"about 3 hours", text({Period(Grain::Hour, 3), Precision::Approximate})},
        {"around 3 hours", text({Period(Grain::Hour, 3), Precision::Approximate})},
        {"3 hours approximately", text({Period(Grain::Hour, 3), Precision::Approximate})},
        {"3 hours about", text({Period(Grain::Hour, 3), Precision::Approximate})},
        {"exactly 2 days", text({Period(Grain::Day, 2)})},
        {"2 days precisely", text({Period(Grain::Day, 2)})},
        {"about exactly 3 hours", text({Period(Grain::Hour, 3), Precision::Approximate})},
    });
    // The last argument narrows the check to part of the sentence. The inner duration keeps its
    // own exact value beside the approximate one that covers the whole.
    EXPECT_TRUE(contains(values_over(Language::EN, "about exactly 3 hours", DimensionKind::Duration, "exactly 3 hours"),
                         text({Period(Grain::Hour, 3)})));
    // A prefixed second part joins no sum; nor does a word between.
    for (const char* sentence : {"2 hours and for 30 minutes", "2 hours for 30 minutes", "about the 3 hours"}) {
        // Empty means that no duration covers the whole sentence; a part such as "2 hours" may
        // still be read.
        EXPECT_TRUE(values_over(Language::EN, sentence, DimensionKind::Duration).empty()) << sentence;
    }
}

// The time values of a sentence over `span` (the whole sentence when
// empty), resolved at 2013-02-12 04:30:00 UTC.
std::vector<std::string> resolved_times(std::string_view sentence, std::string_view span = {}) {
    return testing::resolved_over(Language::EN, sentence, DimensionKind::Time, span);
}

TEST(EnglishDurations, RelativeToNow) {
    // 12 February plus 3 days. A duration in days gives a time of grain Day, so the 04:30 of the
    // reference moment is dropped to midnight.
    const std::string in_three_days = "Time(2013-02-15 00:00:00 +00:00, Day, Exact, latent: false)";
    for (const char* sentence : {"in 3 days", "3 days from now", "3 days from today", "3 days hence"}) {
        // Comparing with a list of one value, and not looking for it with contains, also rules out
        // a second reading or a duplicate.
        EXPECT_EQ(resolved_times(sentence), std::vector<std::string>{in_three_days}) << sentence;
    }
    // "time" after the duration is taken in by a second rule of the same value.
    EXPECT_EQ(resolved_times("in 2 weeks time"), resolved_times("in 2 weeks time", "in 2 weeks"));
    // The equality above would hold for two empty lists as well, so the count is checked too.
    EXPECT_EQ(resolved_times("in 2 weeks time").size(), 1u);
    // Hours keep the clock time, unlike days: 04:30 less 2 hours is 02:30, of grain Minute.
    EXPECT_EQ(resolved_times("2 hours ago"),
              std::vector<std::string>{"Time(2013-02-12 02:30:00 +00:00, Minute, Exact, latent: false)"});
    // The hedge of the duration passes to the time made from it.
    EXPECT_TRUE(contains(resolved_times("in about 2 hours"),
                         "Time(2013-02-12 06:30:00 +00:00, Minute, Approximate, latent: false)"));
    // "after" gives an open stretch that starts at the shifted moment, while "for ... from now"
    // gives a closed one that starts at the reference moment itself.
    EXPECT_TRUE(contains(resolved_times("after 10 minutes"), "After(2013-02-12 04:40:00 +00:00, Exact, latent: false)"));
    EXPECT_TRUE(contains(resolved_times("for 2 hours from now"),
                         "Between(2013-02-12 04:30:00 +00:00, 2013-02-12 06:30:00 +00:00, Exact, latent: false)"));
    // A time shifted from another time.
    EXPECT_EQ(resolved_times("3 days after in 2 weeks"),
              std::vector<std::string>{"Time(2013-03-01 00:00:00 +00:00, Day, Exact, latent: false)"});
    // "in 2 weeks" is 26 February. Three days before it is the 23rd; three days after it, in the
    // check above, is 1 March, since February 2013 has 28 days.
    EXPECT_EQ(resolved_times("3 days before in 2 weeks"),
              std::vector<std::string>{"Time(2013-02-23 00:00:00 +00:00, Day, Exact, latent: false)"});
    // 1,000 years of 360 days is too long to place in time.
    EXPECT_FALSE(resolved_times("in 999 years").empty());
    // With months of 30 days, 12000 months are the same 360,000 days as 1000 years, so 11999
    // months and 999 years both fall just under the limit.
    EXPECT_FALSE(resolved_times("in 11999 months").empty());
    // The last two sentences are not about length: a comma or a dash between the duration and
    // "ago" keeps them apart.
    for (const char* sentence : {"in 1000 years", "1000 years ago", "1000 years from now", "after 1000 years",
                                 "for 1000 years from now", "in 12000 months", "2 hours, ago", "2 hours - ago"}) {
        EXPECT_TRUE(resolved_times(sentence).empty()) << sentence;
    }
}

}  // namespace
}  // namespace grammar::en
