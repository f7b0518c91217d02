// German approximate and exact times of day, intervals between two times,
// bounds (within, before, until, after, since) and the start, middle and
// end of a week, month or year.

#include <cstdint>
#include <string_view>

#include "grammar/de/rules.hpp"
#include "grammar/engine/predicates.hpp"
#include "grammar/engine/time_productions.hpp"
#include "vokra/common/try.hpp"

namespace grammar::de {

using namespace produce::matches;

namespace {

// Whether the words end where a word ends: no letter right after them.
bool ends_a_word(const Text& w) {
    const std::uint32_t end = w.byte_range.end;
    if (end >= w.sentence.size()) return true;
    const auto c = static_cast<unsigned char>(w.sentence[end]);
    return !(c >= 0x80 || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z'));
}

// The day of a month, ends with "ter" or a full stop allowed. "30" and "31"
// come first: "3" alone would leave the "0" of "30." behind.
constexpr std::string_view kDay = R"((30|31|[012]?\d)(?:ter|\.)?)";
constexpr std::string_view kBefore = "vor(?: de[nmr]| )|bis(?:(?: zu[rm]?(?: den)?)| in d(?:en|ie|as))?";

// A bound of a time after a preposition, where the preposition's words
// give a day said by its number a date (see leaves_a_bare_day_undated).
template <class Production>
auto of_a_dated_day(Production production) {
    return [production](const Text& w, const Time& t) -> GrammarResult<Dimension> {
        if (leaves_a_bare_day_undated(w.whole(), *t)) return std::unexpected(rule_error());
        return production(w, t);
    };
}

// "bis ende des monats" ends with the end of the period, "bis anfang der
// woche" with its start.
GrammarResult<Dimension> before_part_of_period(const Text&, const Time& t) {
    const auto* part = t->form.get_if<forms::PartOfForm>();
    const Bound bound = part != nullptr && part->position == Position::End ? Bound::End : Bound::Start;
    return Dimension(with_direction(*t, bound, Direction::Before));
}

TimeValue part_of(TimeValue span, Form inner, Position position) {
    return with_form(std::move(span), Form::part_of_form(std::move(inner), position));
}

// Two days or months of the current week, month or year, from the first to
// the end of the second.
struct PartOfCurrent {
    Grain grain;
    std::uint32_t first, last;
    Position position;
    GrammarResult<TimeValue> bound(std::uint32_t n) const {
        switch (grain) {
            case Grain::Week: return make_day_of_week(static_cast<std::uint8_t>(n));
            case Grain::Month: return make_day_of_month(n);
            default: return make_month(n);
        }
    }
    GrammarResult<Dimension> operator()(const Text&) const {
        VOKRA_TRY_ASSIGN(const TimeValue current, cycle_nth(grain, 0));
        VOKRA_TRY_ASSIGN(const TimeValue a, bound(first));
        VOKRA_TRY_ASSIGN(const TimeValue b, bound(last));
        const TimeValue span = time_span(time_intersect(current, a), time_intersect(current, b), true);
        return Dimension(part_of(span, Form{forms::PartOfYear{}}, position));
    }
};

// The middle of a named week: Tuesday to the end of Thursday.
GrammarResult<Dimension> middle_of_week(const Text&, const Time& week) {
    VOKRA_TRY_ASSIGN(const TimeValue tuesday, make_day_of_week(kTuesday));
    VOKRA_TRY_ASSIGN(const TimeValue thursday, make_day_of_week(kThursday));
    // The days are spanned first and then placed in the week: a span of two
    // days of a week that is not the current one would look for its end from
    // its start, a week further on.
    const TimeValue days = time_intersect(*week, time_span(tuesday, thursday, true));
    return Dimension(part_of(days, Form{forms::PartOfWeek{}}, Position::Middle));
}

// Thursday to the end of Sunday.
GrammarResult<Dimension> end_of_week(const Text&) {
    VOKRA_TRY_ASSIGN(const TimeValue thursday, make_day_of_week(kThursday));
    VOKRA_TRY_ASSIGN(const TimeValue sunday, make_day_of_week(kSunday));
    return Dimension(part_of(time_span(thursday, sunday, false), Form{forms::PartOfWeek{}}, Position::End));
}

// The last ten days of the current month, latent.
GrammarResult<Dimension> end_of_month(const Text&) {
    VOKRA_TRY_ASSIGN(const TimeValue next_month, cycle_nth(Grain::Month, 1));
    VOKRA_TRY_ASSIGN(const TimeValue start, cycle_nth_after(Grain::Day, -10, next_month));
    return Dimension(latent(part_of(time_span(start, next_month, false), Form{forms::PartOfMonth{}}, Position::End)));
}

}  // namespace

GrammarResult<void> build_rules_de_intervals(RuleSetBuilder& b) {
    const auto time_of_day = pred::form_is(FormKind::TimeOfDay);
    const auto not_time_of_day = pred::form_is_not(FormKind::TimeOfDay);
    const auto month = pred::form_is(FormKind::Month);

    // --- approximate and exact times of day ------------------------------------------------------------------
    VOKRA_TRY(b.rule("<time-of-day> approximately")
                    .time(time_of_day)
                    .text("(?:um )?zirka|ungef[äa]hr|etwa")
                    .produce(produce::time_precision(Precision::Approximate).not_latent()));
    VOKRA_TRY(b.rule("<time-of-day> exactly")
                    .time(time_of_day)
                    .text("genau|exakt|p[üu]nktlich|punkt(?: um)?")
                    .produce(produce::time_precision(Precision::Exact).not_latent()));
    VOKRA_TRY(b.rule("about <time-of-day>")
                    .text("(?:um )?zirka|ungef[äa]hr|etwa|gegen")
                    .time(time_of_day)
                    .produce(produce::time_precision(Precision::Approximate).not_latent()));
    VOKRA_TRY(b.rule("exactly <time-of-day>")
                    .text("genau|exakt|p[üu]nktlich|punkt(?: um)?")
                    .time(time_of_day)
                    .produce(produce::time_precision(Precision::Exact).not_latent()));

    // --- intervals -------------------------------------------------------------------------------------------------
    const auto day = pred::integer_between(1, 31);
    VOKRA_TRY(b.rule("dd-dd (interval) <month>")
                    .text(kDay)
                    .text(R"(\-|bis)")
                    .text(kDay)
                    .time(month)
                    .produce(produce::days_of_month_span));
    VOKRA_TRY(b.rule("dd-dd (interval) <month>")
                    .text("vo[nm]|ab|nach")
                    .text(kDay)
                    .text(R"(bis(?: zum?r?)?|auf|\-)")
                    .text(kDay)
                    .time(month)
                    .produce(produce::days_of_month_span_after_word));
    VOKRA_TRY(b.rule("dd-dd (interval) <month>")
                    .text("vo[nm]|ab|nach")
                    .ordinal(day)
                    .text(R"(bis(?: zum?r?)?|auf|\-)")
                    .ordinal(day)
                    .time(month)
                    .produce(produce::days_of_month_span));
    VOKRA_TRY(b.rule("<datetime> - <datetime> (interval)")
                    .time(pred::is_not_latent)
                    .text(R"(\-|bis)")
                    .time(pred::is_not_latent)
                    .produce(produce::span(true)));
    VOKRA_TRY(b.rule("between <datetime> and <datetime> (interval)")
                    .text("zwischen")
                    .time(not_time_of_day, pred::is_not_latent)
                    .text("und")
                    .time(not_time_of_day, pred::is_not_latent)
                    .produce(produce::time_of_day_span(true)));
    VOKRA_TRY(b.rule("<time-of-day> - <time-of-day> (interval)")
                    .time(time_of_day, pred::is_not_latent)
                    .text(R"(\-|bis)")
                    .time(time_of_day)
                    .produce(produce::time_of_day_span(false)));
    VOKRA_TRY(b.rule("from <time> to <time>")
                    .text("vo[nm]|ab|nach")
                    .time(pred::is_not_latent)
                    .text("bis(?: zum?r?)?|auf")
                    .time(pred::is_not_latent)
                    .produce(produce::span(false)));
    // Days are said from the day ("vom 3 bis 9"), hours without an article
    // ("von 9 bis 11"): beside a month, only the first are its days.
    VOKRA_TRY(b.rule("from <time-of-day> - <time-of-day> (interval)")
                    .text("(?:vo[nm]|nach|ab|(?:fr[üu]h|sp[äa]t)estens(?: um| ab)?)")
                    .time(time_of_day)
                    .text(R"((?:(?:noch|aber|jedoch)? vor)|\-|bis)")
                    .time(time_of_day)
                    .produce([](const produce::Text& from, const produce::Time& a, const produce::Text& to,
                                const produce::Time& c, std::string_view sentence) -> GrammarResult<Dimension> {
                        auto span = produce::time_of_day_span(false)(from, a, to, c, sentence);
                        return from.whole() == "vom" ? span : produce::said_as_hours(std::move(span));
                    }));
    VOKRA_TRY(b.rule("between <time-of-day> and <time-of-day> (interval)")
                    .text("zwischen")
                    .time(time_of_day)
                    .text("und")
                    .time(time_of_day)
                    .produce(produce::time_of_day_span(false)));

    // --- bounds ---------------------------------------------------------------------------------------------------------
    // "bis" and "vor" end before the time, "spätestens im" with its end;
    // "nach" starts after the time, at the hour itself for a clock time.
    VOKRA_TRY(b.rule("within <duration>").text("binnen|innerhalb(?: von)?").duration().produce(
        produce::within_duration));
    VOKRA_TRY(b.rule("before <time>").text(kBefore).time(pred::form_is_not(FormKind::PartOfForm)).produce(
        of_a_dated_day(produce::open_interval(Bound::Start, Direction::Before))));
    VOKRA_TRY(b.rule("before <part-of-form> (specific cases)")
                    .text(kBefore)
                    .time(pred::form_is(FormKind::PartOfForm))
                    .produce(before_part_of_period));
    VOKRA_TRY(b.rule("until inclusive <time>")
                    .text("sp[äa]testens (?:ins|i[nm]|beim?|w[äa]h?rend|nach) ?(?:de(?:r|m|s|n)|die|das)?")
                    .time()
                    .produce(of_a_dated_day(produce::open_interval(Bound::End, Direction::Before).not_latent())));
    VOKRA_TRY(b.rule("until exclusive <time>")
                    .text("sp[äa]testens (?:zu[rm]?|vor) ?(?:de(?:r|m|s|n)|die|das)?")
                    .time()
                    .produce(of_a_dated_day(produce::open_interval(Bound::Start, Direction::Before).not_latent())));
    VOKRA_TRY(b.rule("until exclusive <time-of-day>")
                    .text("kurz vor|sp[äa]testens")
                    .time(time_of_day)
                    .produce(produce::open_interval(Bound::Start, Direction::Before).not_latent()));
    VOKRA_TRY(b.rule("until inclusive <time> 2")
                    .text_not_followed_by("sp[äa]testens", R"(\s?zu[rm]?|vor)")
                    .time()
                    .produce(of_a_dated_day(produce::open_interval(Bound::End, Direction::Before).not_latent())));
    // "nach" is a word of its own: "Nachmittags" is the afternoon, not after
    // lunch.
    const auto word_after = [](produce::OpenInterval open) {
        return [open](const Text& w, const Time& t) -> GrammarResult<Dimension> {
            if (!ends_a_word(w)) return std::unexpected(rule_error());
            return open(w, t);
        };
    };
    VOKRA_TRY(b.rule("after <time>").text("nach(?: de[nmr])?").time(not_time_of_day).produce(
        of_a_dated_day(word_after(produce::open_interval(Bound::End, Direction::After)))));
    VOKRA_TRY(b.rule("after <time-of-day>").text("(?:kurz )?nach").time(time_of_day).produce(
        word_after(produce::open_interval(Bound::EndOnlyInterval, Direction::After).not_latent())));

    // --- start, middle and end of a period ------------------------------------------------------------------------------
    VOKRA_TRY(b.rule("start of week").text("(?:de[rnms]|zu )?(anfang|beginn) der woche").produce(
        PartOfCurrent{Grain::Week, kMonday, kTuesday, Position::Start}));
    VOKRA_TRY(b.rule("start of month").text("(?:zu )?(anfang|beginn) des monate?s").produce(
        PartOfCurrent{Grain::Month, 1, 10, Position::Start}));
    VOKRA_TRY(b.rule("start of year").text("jahres(?:anfang|beginn)|(?:anfang|beginn) des jahres").produce(
        PartOfCurrent{Grain::Year, 1, 3, Position::Start}));
    VOKRA_TRY(b.rule("middle of week")
                    .text("(?:in |im )?(?:der |die )?mitte(?: der(?! woche))?")
                    .time(pred::cycle_form_of(Grain::Week))
                    .produce(middle_of_week));
    VOKRA_TRY(b.rule("end of week").text("ende der woche").produce(end_of_week));
    VOKRA_TRY(b.rule("end of month").text("(?:am )?ende (?:des|vom) monate?s?|monatsende").produce(end_of_month));
    VOKRA_TRY(b.rule("end of year").text("jahr(?:es)?(?:ende|schluss)|ende (?:des|vom) jahr(?:e?s)?").produce(
        PartOfCurrent{Grain::Year, 10, 12, Position::End}));

    // --- since ------------------------------------------------------------------------------------------------------------------
    VOKRA_TRY(b.rule("since <time>").text("seit(?: de[rm])?").time().produce(of_a_dated_day(produce::since)));
    // "ab" opens the time where it is said: a clock time alone is today's
    // ("ab 14 Uhr" said at midnight is from 14:00 today), any other time the
    // one that holds or follows now ("ab Montag").
    VOKRA_TRY(b.rule("from <time> on").text("ab(?: de[rm])?").time().produce(
        of_a_dated_day([](const Text& w, const Time& t) -> GrammarResult<Dimension> {
            if (t->form.kind() != FormKind::TimeOfDay) return produce::open_interval(Bound::Start, Direction::After)(w, t);
            VOKRA_TRY_ASSIGN(const TimeValue today, cycle_nth(Grain::Day, 0));
            return Dimension(with_direction(time_intersect(today, *t), Bound::Start, Direction::After));
        })));
    VOKRA_TRY(b.rule("since <time>").text("vo[nm](?: de[rm])?").time().text("an").produce(produce::since));
    return {};
}

}  // namespace grammar::de
