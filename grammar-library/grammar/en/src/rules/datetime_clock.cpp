// English clock times: latent hours, o'clock, times in digits, am and pm,
// noon and midnight, minutes relative to an hour, and approximate and exact
// times of day.

#include <cctype>

#include "grammar/en/rules.hpp"
#include "grammar/engine/neighbours.hpp"
#include "grammar/engine/predicates.hpp"
#include "grammar/engine/time_productions.hpp"
#include "vokra/common/try.hpp"
#include "words.hpp"

namespace grammar::en {

using namespace produce::matches;

namespace {

// The time said with its half of the day, as `production` reads it. An
// hour past twelve has no half to say: "twenty one pm" is no time, and the
// hour is rather the minutes of the hour before it ("nine twenty one pm").
template <class Production>
auto in_said_half(Production production) {
    return [production](const Time& t, const Text& half) -> GrammarResult<Dimension> {
        if (const auto* tod = t->form.get_if<forms::TimeOfDay>();
            tod != nullptr && tod->value.kind == TimeOfDayForm::Kind::Hour && tod->value.full_hour > 12) {
            return std::unexpected(rule_error());
        }
        VOKRA_TRY_ASSIGN(const TimeValue twelve, twelve_on_the_twelve_hour_clock(*t));
        return production(Time{twelve, t.node}, half);
    };
}

// The tens of minutes said in words that go on: "seven fifty seven" is
// 7:57, not 7:50 beside a seven ("ten-forty-five" neither 10:40).
bool minutes_go_on(const Rel& m, std::string_view sentence) {
    const ByteRange r = m.byte_range();
    if (m->minutes % 10 != 0 || m->minutes < 20 || !said_in_words(sentence, r.start, r.end)) return false;
    std::string_view next = word_after(sentence, r.end);
    if (next.starts_with('-')) next.remove_prefix(1);
    const auto digit = lookup_number_word(kZeroToNineteen, next.substr(0, next.find('-')));
    return digit && *digit >= 1 && *digit <= 9;
}

// The hour of the 12-hour clock and its minutes, unless they go on.
GrammarResult<Dimension> minutes_of_a_said_hour(const Time& h, const Rel& m, std::string_view sentence) {
    VOKRA_TRY_ASSIGN(const TimeOfDayForm hour, form_time_of_day(*h));
    if (hour.full_hour < 1 || hour.full_hour > 12 || minutes_go_on(m, sentence)) return std::unexpected(rule_error());
    return produce::hour_plus_minutes(h, m);
}

}  // namespace

GrammarResult<void> build_rules_en_clock(RuleSetBuilder& b) {
    const auto time_of_day = pred::form_is(FormKind::TimeOfDay);
    // A bare hour from 1 to 11 may be meant on either half of the day;
    // twelve said alone is noon ("tomorrow at 12", "lunch at 12:30"), and
    // midnight is said so or "12 am".
    const Clock latent_clock = twelve_hour_below(12);

    // --- latent hours and o'clock ---------------------------------------------------------------------------------------
    VOKRA_TRY(b.rule("time-of-day (latent) (1 to 23)").integer(pred::integer_between(1, 23)).produce(
        produce::latent_hour(latent_clock, kRoughCounts)));
    VOKRA_TRY(b.rule("time-of-day (latent) (0)").integer(pred::integer_between(0, 0)).produce(
        produce::latent_hour(kTwentyFourHourClock)));
    VOKRA_TRY(b.rule("time-of-day (latent) (half)").number(pred::hour_and_half).produce(
        produce::latent_hour_and(30, latent_clock)));
    VOKRA_TRY(b.rule("time-of-day (latent) (quarter)").number(pred::hour_and_quarter).produce(
        produce::latent_hour_and(15, latent_clock)));
    // Not "for": before a number and a day it counts people as often as it
    // sets a clock time ("a table for 5 tomorrow", "an alarm for 7 tomorrow").
    VOKRA_TRY(b.rule("at <time-of-day>")
                    .text("at|@")
                    .time(time_of_day)
                    .produce(produce::time_not_latent));
    VOKRA_TRY(b.rule("<time-of-day> o'clock").time(time_of_day).text("o.?clock").produce(produce::time_not_latent));
    VOKRA_TRY(b.rule("at <time-of-day> hours").text("at").time(time_of_day).text("hours").produce(
        produce::time_not_latent));

    // --- clock times ---------------------------------------------------------------------------------------------------
    // An hour written with a leading zero is on the 24-hour clock: "07:00" is
    // seven in the morning, "7:00" either seven; "12:30" is half past noon.
    const auto clock_of = [](const Text& m) {
        const std::string_view hour = m.group(1).value_or("");
        return (hour.size() == 2 && hour.front() == '0') || hour == "12" ? kTwentyFourHourClock : kTwelveHourClock;
    };
    VOKRA_TRY(b.rule("hh:mm").text(R"(((?:[01]?\d)|(?:2[0-3]))[:.]([0-5]\d))").produce(
        [clock_of](const Text& m) { return dotted_alone(produce::hour_minute(clock_of(m)))(m); }));
    VOKRA_TRY(b.rule("hh:mm:ss").text(R"(((?:[01]?\d)|(?:2[0-3]))[:.]([0-5]\d)[:.]([0-5]\d))").produce(
        [clock_of](const Text& m) { return produce::hour_minute_second(clock_of(m))(m); }));
    VOKRA_TRY(b.rule("hhmm (military) am|pm")
                    .text(R"(((?:1[012]|0?\d))([0-5]\d))")
                    .text(R"(([ap])(?:\.m\.?|m|\.)?)")
                    .produce(produce::in_half_of_day("a")));
    // A bare "a" or "p" is no half of the day: "1.40 a share". A full stop
    // after "am" ends the sentence; after "a.m" it is the marker's own.
    VOKRA_TRY(b.rule("<time-of-day> am|pm")
                    .time(time_of_day)
                    .text(R"((?:in the )?([ap])(?:\.m\.?|\s?m|\.)?)")
                    .produce(in_said_half([](const Time& t, const Text& half) -> GrammarResult<Dimension> {
                        const std::string_view said = half.whole();
                        if (said.find_first_of("m.") == std::string_view::npos) return std::unexpected(rule_error());
                        return produce::in_half_of_day("a")(t, half);
                    })));
    VOKRA_TRY(b.rule("<time-of-day> in the morning|afternoon")
                    .time(time_of_day)
                    .text("in the (morning|afternoon|evening)")
                    .produce(in_said_half(produce::in_half_of_day("morning"))));
    VOKRA_TRY(b.rule("noon").text("noon|midday").produce(produce::fixed_hour(12)));
    VOKRA_TRY(b.rule("midnight|EOD|end of day")
                    .text("midni(?:ght|te)|(?:the )?(?:eod|end of (?:the )?day)")
                    .produce(produce::midnight_or_end_of_day("midni")));

    // --- relative minutes ---------------------------------------------------------------------------------------------
    const auto minute_count = pred::integer_between(1, 59);
    VOKRA_TRY(b.rule("quarter (relative minutes)").text("(?:a|one)? ?quarter").produce(produce::relative_minutes(15)));
    VOKRA_TRY(b.rule("half (relative minutes)").text("half").produce(produce::relative_minutes(30)));
    VOKRA_TRY(b.rule("number (as relative minutes)").integer(minute_count).produce(produce::minutes_count));
    VOKRA_TRY(b.rule("number <minutes> (as relative minutes)").integer(minute_count).text("minutes?").produce(
        produce::minutes_count));
    // One digit after an hour is no minute of it: "room 12 9 pm" is 9 pm.
    VOKRA_TRY(b.rule("<hour-of-day> <integer> (as relative minutes)").time(pred::is_hour).relative_minute().produce(
        [](const Time& h, const Rel& m, std::string_view sentence) -> GrammarResult<Dimension> {
            const ByteRange r = m.byte_range();
            if (r.size() == 1 && std::isdigit(static_cast<unsigned char>(sentence[r.start])) != 0) {
                return std::unexpected(rule_error());
            }
            if (minutes_go_on(m, sentence)) return std::unexpected(rule_error());
            // Nor two of digits said one by one, a code ("zero one two
            // three", "nine eight seven six"): a digit word goes on before the
            // hour or after its minute.
            static constexpr std::string_view kDigitWords[] = {"zero", "oh",  "one",   "two",   "three",
                                                               "four", "five", "six", "seven", "eight", "nine"};
            if (m->minutes < 10 && said_in_words(sentence, h.byte_range().start, r.end) &&
                (is_one_of(word_before(sentence, h.byte_range().start), kDigitWords) ||
                 is_one_of(word_after(sentence, r.end), kDigitWords))) {
                return std::unexpected(rule_error());
            }
            // Nor a rough count ("04 some" is no 4:03).
            if (previous_word_is(sentence, r.end, kRoughCounts)) return std::unexpected(rule_error());
            // Nor is "zero one" a minute past midnight: it is said of a
            // year ("nineteen zero one") or a count.
            static constexpr std::string_view kZeros[] = {"zero", "oh"};
            if (is_one_of(word_after(sentence, h.byte_range().start), kZeros)) return std::unexpected(rule_error());
            // A century and two digits in words after "in" are a year, no
            // clock time: "in nineteen eighty four".
            const ByteRange hr = h.byte_range();
            static constexpr std::string_view kIn[] = {"in"};
            static constexpr std::string_view kCenturies[] = {"eighteen", "nineteen", "twenty"};
            if (said_in_words(sentence, hr.start, r.end) && follows_one_of(sentence, hr.start, kIn) &&
                is_one_of(word_after(sentence, hr.start), kCenturies)) {
                return std::unexpected(rule_error());
            }
            return produce::hour_plus_minutes(h, m);
        }));

    // "Oh" before one digit says the minutes of the first ten: "six oh five"
    // is 6:05. Only after an hour of the 12-hour clock: "nineteen oh five"
    // and "twenty oh one" are years.
    VOKRA_TRY(b.rule("<hour-of-day> oh <digit> (as relative minutes)")
                    .time(pred::is_hour)
                    .text("oh|zero")
                    .relative_minute()
                    .produce([](const Time& h, const Text&, const Rel& m, std::string_view sentence)
                                 -> GrammarResult<Dimension> {
                        if (m->minutes > 9) return std::unexpected(rule_error());
                        return minutes_of_a_said_hour(h, m, sentence);
                    }));
    // The minutes joined to the hour by a dash, both in words:
    // "five-thirty", "seven-forty-five", "eleven-oh-five". One digit
    // after the dash alone is the end of a range ("nine-five").
    VOKRA_TRY(b.rule("<hour-of-day> - <integer> (as relative minutes)")
                    .time(pred::is_hour)
                    .text("-(?:oh-)?")
                    .relative_minute()
                    .produce([](const Time& h, const Text& dash, const Rel& m, std::string_view sentence)
                                 -> GrammarResult<Dimension> {
                        const ByteRange hr = h.byte_range();
                        const ByteRange r = m.byte_range();
                        const bool oh = dash.whole().size() > 1;
                        if (dash.byte_range.start != hr.end || r.start != dash.byte_range.end ||
                            !said_in_words(sentence, hr.start, r.end) || (oh ? m->minutes > 9 : m->minutes < 10)) {
                            return std::unexpected(rule_error());
                        }
                        return minutes_of_a_said_hour(h, m, sentence);
                    }));

    // --- hours with relative minutes --------------------------------------------------------------------------------------
    // Minutes count from an hour said alone: the half of the day said after
    // it is the half of the whole ("10 to eight in the morning" is 7:50 am).
    const auto plain_hour = pred::is_plain_hour;
    VOKRA_TRY(b.rule("at <hour-of-day> hours <integer> minutes")
                    .text("at")
                    .time(pred::is_hour)
                    .text("hours?(?: and)?")
                    .relative_minute()
                    .text("minutes?")
                    .produce(produce::hour_plus_minutes));
    // Minutes from noon or midnight said by name are on its clock: "ten past
    // noon" is 12:10 whenever it is said, never ten past midnight; "ten past
    // twelve" is either.
    const auto named_noon_or_midnight = [](const Time& h, std::string_view sentence) {
        const std::string_view said = sentence.substr(h.byte_range().start, h.byte_range().size());
        return said == "noon" || said == "midday" || said.starts_with("midni");
    };
    // Minutes to the hour are said in fives ("ten to six", "20 to 4"), or
    // with their word ("nine minutes to five"): another bare count before
    // "to" starts a range or counts things ("open 9 to 5", "3 to 4 apples").
    VOKRA_TRY(b.rule("relative minutes to|till|before <integer> (hour-of-day)")
                    .relative_minute()
                    .text("to|till|before|of")
                    .time(plain_hour)
                    .produce([named_noon_or_midnight](const Rel& m, const Text& to, const Time& h,
                                                      std::string_view sentence) -> GrammarResult<Dimension> {
                        const std::string_view said = sentence.substr(m.byte_range().start, m.byte_range().size());
                        if (m->minutes % 5 != 0 && said.find("min") == std::string_view::npos) {
                            return std::unexpected(rule_error());
                        }
                        // No half is said to an hour: "half of ten" is five.
                        if (said == "half") return std::unexpected(rule_error());
                        if (named_noon_or_midnight(h, sentence)) return produce::hour_minus_minutes.on_hour_clock()(m, to, h);
                        return produce::hour_minus_minutes(m, to, h);
                    }));
    VOKRA_TRY(b.rule("relative minutes after|past <integer> (hour-of-day)")
                    .relative_minute()
                    .text("after|past")
                    .time(plain_hour)
                    .produce([named_noon_or_midnight](const Rel& m, const Text& w, const Time& h,
                                                      std::string_view sentence) -> GrammarResult<Dimension> {
                        if (named_noon_or_midnight(h, sentence)) return produce::hour_plus_minutes.on_hour_clock()(m, w, h);
                        return produce::hour_plus_minutes(m, w, h);
                    }));
    VOKRA_TRY(b.rule("half <integer> (UK style hour-of-day)").text("half").time(pred::is_hour).produce(
        produce::hour_and_fixed_minutes(30)));
    return {};
}

GrammarResult<void> build_rules_en_clock_precision(RuleSetBuilder& b) {
    const auto time_of_day = pred::form_is(FormKind::TimeOfDay);
    // --- approximate and exact times of day ------------------------------------------------------------------------------------
    VOKRA_TRY(b.rule("<hour>ish")
                    .text("(one|two|three|four|five|six|seven|eight|nine|ten|eleven|twelve)ish")
                    .produce(produce::approximate_hour(kZeroToNineteen)));
    VOKRA_TRY(b.rule("<time-of-day> approximately")
                    .time(time_of_day)
                    .text("(?:-?ish|approximately)")
                    .produce(produce::time_precision(Precision::Approximate).not_latent()));
    VOKRA_TRY(b.rule("about <time-of-day>")
                    .text("(?:about|around|approximately)")
                    .time(time_of_day)
                    .produce(produce::time_precision(Precision::Approximate).not_latent()));
    VOKRA_TRY(b.rule("<time-of-day> sharp")
                    .time(time_of_day)
                    .text("(?:sharp|exactly|precisely)")
                    .produce(produce::time_precision(Precision::Exact).not_latent()));
    VOKRA_TRY(b.rule("exactly <time-of-day>")
                    .text("(?:exactly|precisely)")
                    .time(time_of_day)
                    .produce(produce::time_precision(Precision::Exact).not_latent()));
    return {};
}

}  // namespace grammar::en
