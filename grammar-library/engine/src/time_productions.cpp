#include "grammar/engine/time_productions.hpp"

#include <array>
#include <bit>
#include <cctype>
#include <optional>
#include <utility>

#include "grammar/engine/neighbours.hpp"
#include "grammar/engine/predicates.hpp"
#include "grammar/engine/twelve_hour_clock.hpp"
#include "grammar/time_constraints.hpp"
#include "vokra/common/try.hpp"

namespace grammar {

TimeValue latent(TimeValue t) {
    t.latent = true;
    t.report_mode = ReportMode::Latent;
    return t;
}

TimeValue not_latent(TimeValue t) {
    // A word before or after a bare number taken for a year ("am 3", "in
    // four", "23 から") says nothing of a year: only a year form (four
    // digits, a year word or counter, a day and month) confirms one.
    if (t.latent && t.form.kind() == FormKind::Year) return t;
    t.latent = false;
    t.report_mode = ReportMode::Normal;
    return t;
}

TimeValue never_alone(TimeValue t) {
    t.latent = true;
    t.report_mode = ReportMode::NeverAlone;
    return t;
}

TimeValue with_form(TimeValue t, Form form) {
    t.form = std::move(form);
    return t;
}

TimeValue with_precision(TimeValue t, Precision p) {
    t.precision = p;
    return t;
}

TimeValue with_direction(TimeValue t, Bound bound, Direction direction) {
    t.direction = BoundedDirection{bound, direction};
    return t;
}

GrammarResult<TimeValue> YearlyDay::value() const {
    switch (kind) {
        case Kind::FixedDate:
            return make_month_day(month, day);
        case Kind::NthWeekday: {
            VOKRA_TRY_ASSIGN(const TimeValue first, make_month_day(month, 1));
            VOKRA_TRY_ASSIGN(const TimeValue d, make_day_of_week(weekday));
            return time_nth_after(d, n, first);
        }
        case Kind::LastWeekday: {
            VOKRA_TRY_ASSIGN(const TimeValue d, make_day_of_week(weekday));
            VOKRA_TRY_ASSIGN(const TimeValue m, make_month(month));
            return last_of(d, m);
        }
        case Kind::FromEaster:
            if (n == 0) return easter();
            return cycle_nth_after(Grain::Day, n, easter());
        case Kind::ByYear:
            return yearly_date(date);
    }
    return std::unexpected(rule_error());
}

namespace {

// The day `days` after a base, at a whole hour.
GrammarResult<TimeValue> day_at_hour(const TimeValue& base, std::int64_t days, std::uint32_t hour) {
    VOKRA_TRY_ASSIGN(const TimeValue day, cycle_nth_after(Grain::Day, days, base));
    VOKRA_TRY_ASSIGN(const TimeValue h, make_hour(hour, false));
    return time_intersect(day, h);
}

// A weekday at a whole hour.
GrammarResult<TimeValue> weekday_at_hour(std::uint8_t weekday, std::uint32_t hour) {
    VOKRA_TRY_ASSIGN(const TimeValue day, make_day_of_week(weekday));
    VOKRA_TRY_ASSIGN(const TimeValue h, make_hour(hour, false));
    return time_intersect(day, h);
}

}  // namespace

GrammarResult<TimeValue> long_week_end(const TimeValue& monday) {
    VOKRA_TRY_ASSIGN(const TimeValue start, day_at_hour(monday, -3, 18));
    VOKRA_TRY_ASSIGN(const TimeValue end, day_at_hour(monday, 1, 0));
    return time_span(start, end, false);
}

GrammarResult<TimeValue> week_end() {
    VOKRA_TRY_ASSIGN(const TimeValue friday, weekday_at_hour(kFriday, 18));
    VOKRA_TRY_ASSIGN(const TimeValue monday, weekday_at_hour(kMonday, 0));
    return with_form(time_span(friday, monday, false), Form{forms::PartOfWeek{.week_end = true}});
}

TimeValue intersect_with_week_end_hours(const TimeValue& a, const TimeValue& b, bool& met_nowhere) {
    // Most joins hold no week-end: their times are not copied.
    if (!is_week_end(a) && !is_week_end(b)) return time_intersect(a, b, met_nowhere);
    // Made once: every join of a week-end with hours asks for them.
    static const GrammarResult<TimeValue> days = []() -> GrammarResult<TimeValue> {
        VOKRA_TRY_ASSIGN(const TimeValue saturday, weekday_at_hour(kSaturday, 0));
        VOKRA_TRY_ASSIGN(const TimeValue monday, weekday_at_hour(kMonday, 0));
        return time_span(saturday, monday, false);
    }();
    const auto on_its_days = [&](const TimeValue& t, const TimeValue& other) {
        return is_week_end(t) && days && recurs_daily(other) ? time_intersect(t, *days) : t;
    };
    return time_intersect(on_its_days(a, b), on_its_days(b, a), met_nowhere);
}

GrammarResult<TimeValue> hour_span(std::uint32_t start, std::uint32_t end) {
    VOKRA_TRY_ASSIGN(const TimeValue from, make_hour(start, false));
    VOKRA_TRY_ASSIGN(const TimeValue to, make_hour(end, false));
    return time_span(from, to, false);
}

GrammarResult<TimeValue> half_of_day(bool morning) {
    // The same two spans for every hour said with its half: made once, as
    // a sentence's clock times ask for them again and again.
    static const std::array<GrammarResult<TimeValue>, 2> halves{hour_span(12, 0), hour_span(0, 12)};
    return halves[morning ? 1 : 0];
}

}  // namespace grammar

namespace grammar::produce {

GrammarResult<Dimension> FixedHour::operator()(const Text&) const {
    VOKRA_TRY_ASSIGN(const TimeValue h, make_hour(hour, false));
    return Dimension(with_form(h, Form::time_of_day(TimeOfDayForm::named_hour(hour))));
}

bool is_unconfirmed_year(const TimeValue& t) noexcept { return t.latent && t.form.kind() == FormKind::Year; }

bool starts_with_a_bare_hour(const Time& t, std::string_view sentence) {
    const std::uint32_t start = t.byte_range().start;
    if (start >= sentence.size() || sentence[start] < '0' || sentence[start] > '9') return false;
    for (const Node* n = t.node.get(); n != nullptr && n->byte_range.start == start;
         n = n->children.empty() ? nullptr : n->children.front().get()) {
        const ByteRange r = n->byte_range;
        if (r.end > sentence.size()) return false;
        const std::string_view word = sentence.substr(r.start, r.end - r.start);
        const bool one_word = word.find_first_of(" \t") == std::string_view::npos;
        if (n->payload == static_cast<std::uint8_t>(Grain::Hour) && one_word) return true;
    }
    return false;
}

bool joins_unconfirmed_year(const TimeValue& a, const TimeValue& b) noexcept {
    // A bare number is a year only beside a day and its month ("15 April
    // 87"): beside a month alone, a weekday or a time of the day it is a day,
    // an hour or a count ("Jan-1", "May twenty one", "8 di notte").
    const auto takes_a_year = [](const TimeValue& t) {
        return t.constraint != nullptr && states_month_and_day(*t.constraint);
    };
    return (is_unconfirmed_year(a) && !takes_a_year(b)) || (is_unconfirmed_year(b) && !takes_a_year(a));
}

bool is_shifted_from_now(const TimeValue& t) noexcept {
    if (const auto* s = constraint_as<ShiftConstraint>(t.constraint.get())) {
        return constraint_as<NthFromOriginConstraint>(s->generator.get()) != nullptr;
    }
    // Or hours, minutes or seconds counted from now some other way ("les
    // 30 minutes suivantes").
    return t.constraint && t.constraint->grain() > Grain::Day && t.constraint->counted_from_origin() &&
           constraint_as<NthFromOriginConstraint>(t.constraint.get()) == nullptr;
}

bool day_with_its_clock_time(const TimeValue& t) { return states_clock_hour(t) && day_said_of(t) != nullptr; }

bool clock_beside_a_clocked_day(const TimeValue& a, const TimeValue& b) {
    return states_clock_hour(a) && states_clock_hour(b) && day_with_its_clock_time(a) != day_with_its_clock_time(b);
}

std::optional<TimeValue> clock_bound_put_on_today(const TimeValue& t, const Node& node) {
    if (!t.direction || !t.constraint || !starts_with_a_word(node)) return std::nullopt;
    const auto* both = constraint_as<IntersectionConstraint>(t.constraint.get());
    if (both == nullptr) return std::nullopt;
    for (const auto& [day, clock] : {std::pair(&both->a, &both->b), std::pair(&both->b, &both->a)}) {
        if (!is_current_cycle(**day, Grain::Day) || !recurs_daily(**clock)) continue;
        TimeValue bound = t;
        bound.constraint = *clock;
        return bound;
    }
    return std::nullopt;
}

bool joins_a_weekday_to_a_weekday(const TimeValue& a, const TimeValue& b) {
    return states_weekday(a) && states_weekday(b);
}

bool is_duration_from_now(const TimeValue& t) noexcept {
    const auto* s = constraint_as<ShiftConstraint>(t.constraint.get());
    return s != nullptr && is_now(*s->generator);
}

bool is_unit_from_now(const TimeValue& t) noexcept {
    // A cycle counted from now, not a named time taken in order ("since
    // 2011" is from the last 2011).
    const auto* c = constraint_as<NthFromOriginConstraint>(t.constraint.get());
    return c != nullptr && constraint_as<CycleConstraint>(c->inner.get()) != nullptr;
}

namespace {

// The grain of a unit counted from now other than the current one.
std::optional<Grain> other_unit_from_now(const TimeConstraint& c) {
    const auto* n = constraint_as<NthFromOriginConstraint>(&c);
    if (n == nullptr || n->n == 0 || constraint_as<CycleConstraint>(n->inner.get()) == nullptr) return std::nullopt;
    return n->grain();
}

}  // namespace

bool is_other_unit_from_now(const TimeValue& t) noexcept {
    return t.constraint && other_unit_from_now(*t.constraint).has_value();
}

bool joins_two_units_from_now(const TimeValue& a, const TimeValue& b) noexcept {
    // A duration counted from now beside a unit counted from now ("30
    // minutes later this week", "in 2 hours today"): joined, the duration
    // would be counted from the start of the unit, which nobody said.
    if ((is_unit_from_now(a) && is_shifted_from_now(b)) || (is_unit_from_now(b) && is_shifted_from_now(a))) {
        return true;
    }
    const auto* x = constraint_as<NthFromOriginConstraint>(a.constraint.get());
    const auto* y = constraint_as<NthFromOriginConstraint>(b.constraint.get());
    return x != nullptr && y != nullptr && (x->grain() != y->grain() || x->n != y->n);
}

bool joins_a_moment_from_now(const TimeValue& a, const TimeValue& b) noexcept {
    // The duration's finest unit tells: "in 3 days" or "3 months ago" is a
    // day, which a clock time or a weekday narrows.
    const auto moment = [](const TimeValue& t) {
        const auto* shift = constraint_as<ShiftConstraint>(t.constraint.get());
        if (shift == nullptr || constraint_as<NthFromOriginConstraint>(shift->generator.get()) == nullptr) return false;
        const std::optional<Grain> unit = shift->period.finest_grain();
        return unit && *unit > Grain::Day;
    };
    return moment(a) || moment(b);
}

namespace {

bool joins_unit_to_longer(const TimeConstraint& c) {
    const auto* i = constraint_as<IntersectionConstraint>(&c);
    if (i == nullptr) return false;
    // The unit said first, the stretch after it: a longer time said before
    // the unit ("1k last month", "2019 tomorrow") is not what it is taken
    // inside.
    const std::optional<Grain> x = other_unit_from_now(*i->a);
    if (x && !other_unit_from_now(*i->b) && i->b->grain() < *x) return true;
    return joins_unit_to_longer(*i->a) || joins_unit_to_longer(*i->b);
}

}  // namespace

bool joins_a_unit_from_now_to_a_longer_time(const TimeValue& t) noexcept {
    return t.constraint && joins_unit_to_longer(*t.constraint);
}

bool joins_a_common_word_to_a_name(const TimeValue& a, const TimeValue& b) noexcept {
    const auto name = [](const TimeValue& t) {
        return t.form.kind() == FormKind::Month || t.form.kind() == FormKind::DayOfWeek;
    };
    const auto common_word = [&](const TimeValue& t) { return name(t) && t.report_mode == ReportMode::NeverAlone; };
    return (common_word(a) && name(b)) || (common_word(b) && name(a));
}


bool joins_hours_to_a_period_without_day(const TimeValue& a, const TimeValue& b) noexcept {
    const auto daily = [](const TimeValue& t) { return recurs_daily(t); };
    // A named day counted from a feast of its own year ("easter monday")
    // is held at the grain of the year's reckoning, and is a day; so is the
    // last day or weekday of a month ("the last friday of march"), held at
    // the month's.
    const auto without_day = [](const TimeValue& t) {
        if (!t.constraint || t.constraint->grain() > Grain::Month || t.form.kind() == FormKind::Celebration) {
            return false;
        }
        const auto* last = constraint_as<LastOfConstraint>(t.constraint.get());
        return last == nullptr || last->inner->grain() < Grain::Day;
    };
    // The grain first: it is one call, where a daily recurrence walks the
    // constraint.
    return (without_day(b) && daily(a)) || (without_day(a) && daily(b));
}

namespace {

bool names_a_period_without_day(const TimeValue& t) noexcept {
    // Named as a cycle, a month or a year: a period built otherwise ("the
    // last friday of march", a feast) may be one day held at a coarser
    // grain.
    const FormKind k = t.form.kind();
    return (k == FormKind::Cycle || k == FormKind::Month || k == FormKind::Year) && t.constraint &&
           t.constraint->grain() <= Grain::Week;
}

}  // namespace

bool joins_hours_to_a_named_period(const TimeValue& a, const TimeValue& b) noexcept {
    // The form and the grain first: they are read at once, where a daily
    // recurrence walks the constraint.
    return (names_a_period_without_day(b) && recurs_daily(a)) || (names_a_period_without_day(a) && recurs_daily(b));
}

bool joins_hours_to_a_week(const TimeValue& a, const TimeValue& b) noexcept {
    const auto in_a_week = [](const TimeValue& daily, const TimeValue& other) {
        // The grain first: it is one call, where a daily recurrence walks
        // the constraint.
        return other.constraint && other.constraint->grain() == Grain::Week && recurs_daily(daily);
    };
    return in_a_week(a, b) || in_a_week(b, a);
}

namespace {

// The two numbers of a range said as bare digits: at most one word before
// the first, one word or a dash between them, nothing after the second
// ("4 to 22", "dal 4 al 23", "de 4-23"). nullopt for anything else: a
// digit joined to a letter or a mark ("4pm", "7:30", "8h"), a clock word
// ("4 o'clock to 8"), a third number.
std::optional<std::pair<std::uint32_t, std::uint32_t>> bare_digit_pair(std::string_view text) {
    const auto is_digit = [](char c) { return c >= '0' && c <= '9'; };
    const auto words_in = [](std::string_view t) {
        int words = 0;
        bool in_word = false;
        for (const char c : t) {
            const bool blank = c == ' ' || c == '\t' || c == '-';
            if (!blank && !in_word) ++words;
            in_word = !blank;
        }
        return words;
    };
    std::uint32_t numbers[2] = {0, 0};
    std::size_t starts[2] = {0, 0}, ends[2] = {0, 0};
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size();) {
        if (!is_digit(text[i])) {
            ++i;
            continue;
        }
        if (count == 2) return std::nullopt;
        std::size_t j = i;
        std::uint32_t n = 0;
        for (; j < text.size() && is_digit(text[j]); ++j) {
            if (j - i >= 2) return std::nullopt;
            n = n * 10 + static_cast<std::uint32_t>(text[j] - '0');
        }
        if (j < text.size() && text[j] != ' ' && text[j] != '\t' && text[j] != '-') return std::nullopt;
        if (i > 0 && text[i - 1] != ' ' && text[i - 1] != '\t' && text[i - 1] != '-') return std::nullopt;
        starts[count] = i;
        ends[count] = j;
        numbers[count++] = n;
        i = j;
    }
    if (count != 2 || words_in(text.substr(0, starts[0])) > 1 ||
        words_in(text.substr(ends[0], starts[1] - ends[0])) > 1 || words_in(text.substr(ends[1])) > 0) {
        return std::nullopt;
    }
    return std::pair{numbers[0], numbers[1]};
}

}  // namespace

GrammarResult<TimeValue> days_said_as_hours(const TimeValue& hours, ByteRange range, const TimeValue& period,
                                            std::string_view sentence) {
    const auto* span = constraint_as<SpanConstraint>(hours.constraint.get());
    if (span == nullptr || hours.said_as_hours || range.end > sentence.size() || range.start > range.end) {
        return std::unexpected(rule_error());
    }
    const auto* from = constraint_as<HourConstraint>(span->start.get());
    const auto* to = constraint_as<HourConstraint>(span->end.get());
    const auto numbers = bare_digit_pair(sentence.substr(range.start, range.end - range.start));
    if (from == nullptr || to == nullptr || !numbers) return std::unexpected(rule_error());
    const auto [first, last] = *numbers;
    if (first != from->hour || last != to->hour || first < 1 || first >= last || last > 31) {
        return std::unexpected(rule_error());
    }
    VOKRA_TRY_ASSIGN(const TimeValue first_day, make_day_of_month(first));
    VOKRA_TRY_ASSIGN(const TimeValue last_day, make_day_of_month(last));
    // The days are spanned first and then placed in the period, as the
    // months of a half-year are.
    return time_intersect(period, time_span(first_day, last_day, true));
}

std::optional<TimeValue> weekday_after_its_date(const Time& a, const Time& b) {
    // The day's number before the weekday ("2 juin lundi", "le 2 juin
    // lundi"), with its month on either side of it ("le 2 juin lundi" also
    // joins "le 2" to "juin lundi").
    if (a.byte_range().end > b.byte_range().start || !a->constraint || !b->constraint) return std::nullopt;
    if (weekdays_said(*a) != 0x7F || weekdays_said(*b) == 0x7F || !fixes_day_of_month(*a->constraint) ||
        fixes_day_of_month(*b->constraint)) {
        return std::nullopt;
    }
    TimeValue t = time_intersect(*a, *b);
    if (!t.constraint || !states_month_and_day(*t.constraint)) return std::nullopt;
    t.constraint = std::make_shared<const DateOnWeekdayConstraint>(t.constraint, b->constraint);
    return t;
}

bool counts_the_weekday_after(const Time& a, const Time& b) {
    if (a.byte_range().end > b.byte_range().start || !a->constraint || !b->constraint) return false;
    if (weekdays_said(*a) != 0x7F || !fixes_day_of_month(*a->constraint) || fixes_month(*a->constraint)) return false;
    // The weekday of every week, with its hours or not ("friday at 5 pm"),
    // no month or week said with it ("thursday of last month" is the
    // month's, "le 2 | juin lundi" a date and a weekday).
    const TimeConstraint& c = *b->constraint;
    if (holds_count_from_origin(c)) return false;
    const CalendarFields f = c.fields();
    constexpr CalendarFields kAny;
    return !f.none && f.year == kAny.year && f.months == kAny.months && f.days == kAny.days &&
           f.weekdays != kAny.weekdays;
}

bool hyphen_inside_a_word(const Text& joiner, std::string_view sentence) {
    const ByteRange r = joiner.byte_range;
    if (joiner.whole() != "-" || r.start == 0 || r.end >= sentence.size()) return false;
    return is_alphabetic(decode_before(sentence, r.start).cp) && is_alphabetic(decode_at(sentence, r.end).cp);
}

bool hour_is_a_day_of_the_month_after(const Time& hours, const Time& month, std::string_view sentence) {
    if (month->form.kind() != FormKind::Month || !hours->constraint || hours->constraint->grain() <= Grain::Day) {
        return false;
    }
    const ByteRange h = hours.byte_range();
    const ByteRange m = month.byte_range();
    if (h.end >= m.start || m.start > sentence.size()) return false;
    for (std::uint32_t at = h.end; at < m.start; ++at) {
        if (sentence[at] != ' ' && sentence[at] != '\t') return false;
    }
    // The hour's last word is one or two digits.
    std::uint32_t start = h.end;
    while (start > h.start && sentence[start - 1] >= '0' && sentence[start - 1] <= '9') --start;
    const std::uint32_t digits = h.end - start;
    return digits >= 1 && digits <= 2 && (start == h.start || sentence[start - 1] == ' ' || sentence[start - 1] == '\t');
}

GrammarResult<Dimension> Intersect::operator()(const Time& a, const Time& b, std::string_view sentence) const {
    if (hour_is_a_day_of_the_month_after(a, b, sentence)) return std::unexpected(rule_error());
    // A time of every day said beside a week, a month or a year and no day
    // ("la semaine prochaine à 15h", "en avril à 13h") names no day of it:
    // the period's first day would be a day nobody said. Two bare numbers
    // beside a month stay its days ("dal 5 al 19 aprile").
    if (joins_hours_to_a_week(*a, *b)) return std::unexpected(rule_error());
    if (!joins_hours_to_a_period_without_day(*a, *b)) return (*this)(a, b);
    const bool hours_first = b->constraint->grain() <= Grain::Month;
    const Time& hours = hours_first ? a : b;
    auto days = days_said_as_hours(*hours, hours.byte_range(), hours_first ? *b : *a, sentence);
    if (!days) return std::unexpected(rule_error());
    return Dimension(std::move(*days));
}

GrammarResult<Dimension> IntersectSwapped::operator()(const Time& a, const Time& b, std::string_view sentence) const {
    return intersect(b, a, sentence);
}

}  // namespace grammar::produce

namespace grammar::pred {

bool is_night(const TimeValue& t) noexcept {
    const auto* part = t.form.get_if<forms::PartOfDay>();
    return part != nullptr && part->value == PartOfDayForm::Night;
}

bool counted_from_now(const TimeValue& t) {
    if (!t.constraint) return false;
    // A span by its ends ("heute Nacht" runs from tonight into tomorrow).
    if (const auto* span = constraint_as<SpanConstraint>(t.constraint.get())) {
        return holds_count_from_origin(*span->start) || holds_count_from_origin(*span->end);
    }
    return holds_count_from_origin(*t.constraint);
}

bool is_plain_hour(const TimeValue& t) noexcept {
    return is_hour(t) && constraint_as<HourConstraint>(t.constraint.get()) != nullptr;
}

// A time before or after an hour ("nach neun") is no hour the minutes of a
// clock time count from: "Viertel | nach neun" is no quarter before nine.
bool is_hour(const TimeValue& t) noexcept {
    const auto* tod = t.form.get_if<forms::TimeOfDay>();
    return tod != nullptr && tod->value.kind == TimeOfDayForm::Kind::Hour && !t.direction;
}

bool HourAnd::operator()(const NumberPayload& n) const noexcept {
    const double x = number_as_float(n) - fraction;
    if (!(x >= 1.0 && x <= 23.0)) return false;
    const auto whole = static_cast<std::uint32_t>(x);
    return static_cast<double>(whole) == x;
}

}  // namespace grammar::pred

namespace grammar::produce {

namespace {

// The ordinal as a count from 0: the first is 0. The subtraction wraps like
// the unsigned arithmetic of the counts; the time operations refuse a count
// beyond their bound.
std::int64_t count_from_zero(std::int64_t ordinal) {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(ordinal) - 1);
}

GrammarResult<TimeValue> now() { return cycle_nth(Grain::Second, 0); }

// A month of the current year.
GrammarResult<TimeValue> month_of_this_year(std::uint32_t month) {
    VOKRA_TRY_ASSIGN(const TimeValue year, cycle_nth(Grain::Year, 0));
    VOKRA_TRY_ASSIGN(const TimeValue m, make_month(month));
    return time_intersect(year, m);
}

GrammarResult<Dimension> hour_and_minutes(const TimeValue& hour, std::int32_t minutes, bool hour_clock) {
    VOKRA_TRY_ASSIGN(const TimeOfDayForm tod, form_time_of_day(hour));
    // Minutes after noon or midnight said by its word stay in its half:
    // "정오 25분" is 12:25, never 00:25.
    const bool twelve_hour = !tod.names_its_half && (!hour_clock || tod.is_12_clock);
    // Hour 24 is the midnight that ends a day ("zwölf Uhr nachts"): the
    // minutes before it are that day's last (23:50), those after it stay past
    // that midnight (24:10) as the hour did.
    VOKRA_TRY_ASSIGN(const TimeValue t,
                     tod.full_hour != 24 ? hour_relative_minutes(tod.full_hour, minutes, twelve_hour)
                     : minutes < 0       ? hour_relative_minutes(0, minutes, false)
                                         : make_hour_minute(24, static_cast<std::uint32_t>(minutes), false));
    if (pred::is_plain_hour(hour)) return Dimension(grammar::with_precision(t, hour.precision));
    // An hour that a half or a part of the day has narrowed ("3 in the
    // morning", "8pm") keeps it: the minutes after it lie inside that hour,
    // those before it inside the hour before ("8pm less a quarter" is
    // 19:45), never on the other half of the day.
    TimeValue limits = hour;
    if (minutes < 0) {
        const std::uint32_t previous =
            tod.full_hour == 0 ? 23 : (twelve_hour && tod.full_hour == 1 ? 12 : tod.full_hour - 1);
        VOKRA_TRY_ASSIGN(const TimeValue start, make_hour(previous, twelve_hour));
        limits = time_span(start, hour, false);
    }
    return Dimension(with_form(grammar::with_precision(time_intersect(t, limits), hour.precision), t.form));
}

// A time of day limited to one half of the day, keeping its form. Its hour
// is read on the 12-hour clock first: a word that names the half says the
// hour was on it, also where a leading zero wrote it on the 24-hour one
// ("07:00 pm" is 19:00, not a time that never occurs).
GrammarResult<Dimension> in_half(const TimeValue& t, bool morning) {
    VOKRA_TRY_ASSIGN(const TimeValue half, half_of_day(morning));
    VOKRA_TRY_ASSIGN(const TimeValue twelve, on_twelve_hour_clock(t));
    return Dimension(with_form(time_intersect(twelve, half), t.form));
}

}  // namespace

namespace {

// The value of a name, never reported on its own when the name is one of the
// common words.
GrammarResult<Dimension> named(GrammarResult<TimeValue> value, const Text& m,
                               std::span<const std::string_view> common_words) {
    if (!value) return std::unexpected(std::move(value).error());
    for (const std::string_view word : common_words) {
        if (m.whole() == word) value->report_mode = ReportMode::NeverAlone;
    }
    return Dimension(std::move(*value));
}

}  // namespace

GrammarResult<Dimension> ClockThenPart::operator()(const Time& clock, const Time& part) const {
    VOKRA_TRY_ASSIGN(const TimeValue t, time_in_part_of_day(*part, *clock));
    return Dimension(with_form(t, Form::empty()));
}

GrammarResult<void> add_clock_with_part_of_day(RuleSetBuilder& b, std::string_view between) {
    const auto part = pred::form_is(FormKind::PartOfDay);
    const auto clock = pred::form_is(FormKind::TimeOfDay);
    VOKRA_TRY(b.rule("<part-of-day> <time-of-day>").time(part).time(clock, pred::is_not_latent).produce(part_then_clock));
    if (between.empty()) {
        return b.rule("<time-of-day> <part-of-day>").time(clock).time(part, pred::is_not_latent).produce(clock_then_part);
    }
    return b.rule("<time-of-day> <part-of-day>")
        .time(clock)
        .text(between)
        .time(part, pred::is_not_latent)
        .produce(clock_then_part);
}

GrammarResult<void> add_named_days(RuleSetBuilder& b, std::span<const std::string_view, 7> days,
                                   std::span<const std::string_view> common_words) {
    for (std::uint8_t d = 0; d < days.size(); ++d) {
        VOKRA_TRY(b.rule("named-day").text(days[d]).produce(
            [d, common_words](const Text& m) { return named(make_day_of_week(d), m, common_words); }));
    }
    return {};
}

GrammarResult<void> add_named_months(RuleSetBuilder& b, std::span<const std::string_view, 12> months,
                                     std::span<const std::string_view> common_words) {
    for (std::uint32_t m = 1; m <= months.size(); ++m) {
        VOKRA_TRY(b.rule("named-month").text(months[m - 1]).produce(
            [m, common_words](const Text& t) { return named(make_month(m), t, common_words); }));
    }
    return {};
}

GrammarResult<Dimension> After::operator()(const Text&, const Time& t) const {
    if (is_unconfirmed_year(*t) || is_a_cycle_said_with_an_article(*t)) return std::unexpected(rule_error());
    const Grain grain = t->constraint->grain();
    if (grain > Grain::Day) return Dimension(with_direction(*t, Bound::EndOnlyInterval, Direction::After));
    VOKRA_TRY_ASSIGN(const TimeValue next, cycle_nth_after(grain, 1, *t));
    return Dimension(with_direction(next, Bound::EndOnlyInterval, Direction::After));
}

GrammarResult<Dimension> Since::operator()(const Text&, const Time& t) const {
    if (is_unconfirmed_year(*t) || is_a_cycle_said_with_an_article(*t)) return std::unexpected(rule_error());
    VOKRA_TRY_ASSIGN(const TimeValue last, time_nth(*t, -1, false));
    return Dimension(with_direction(not_latent(last), Bound::Start, Direction::After));
}

GrammarResult<Dimension> OfToday::operator()(const Text&, const Time& t) const {
    VOKRA_TRY_ASSIGN(const TimeValue today, cycle_nth(Grain::Day, 0));
    return Dimension(with_form(time_intersect(today, *t), t->form));
}

GrammarResult<Dimension> NightOf::operator()(const Text&, const Time&) const {
    VOKRA_TRY_ASSIGN(const TimeValue today, cycle_nth(Grain::Day, 0));
    return of(today);
}

GrammarResult<Dimension> NightOf::of(const TimeValue& day) const {
    VOKRA_TRY_ASSIGN(const TimeValue from, make_hour(start, false));
    VOKRA_TRY_ASSIGN(const TimeValue to, make_hour(end, false));
    return Dimension(with_form(time_span(time_intersect(day, from), to, false), Form::part_of_day(PartOfDayForm::Night)));
}

GrammarResult<Dimension> DayThenPart::operator()(const Time& day, const Time& part) const {
    if (day->constraint && day->constraint->grain() == Grain::Day && pred::is_night_of_a_day_said(*part)) {
        return night.of(*day);
    }
    if (part->form.kind() == FormKind::PartOfDay && is_clock_said_on_a_day(*day)) {
        return as_time_value(time_in_part_of_day(*part, *day));
    }
    return intersect(day, part);
}

GrammarResult<Dimension> OpenInterval::operator()(const Text&, const Int& day) const {
    VOKRA_TRY_ASSIGN(const TimeValue d, make_day_of_month(static_cast<std::uint32_t>(day->value)));
    return Dimension(with_direction(d, bound, direction));
}

GrammarResult<Dimension> InCycleFromNow::operator()(const Time& t, const Text&) const {
    VOKRA_TRY_ASSIGN(const TimeValue cycle, cycle_nth(grain, n));
    return Dimension(time_intersect(cycle, *t));
}

namespace {

// A day said with its clock time ("금요일 9시") as the day and the clock
// time apart, each with the time's other settings; none where the time is
// no such day or holds more than the two.
std::optional<std::pair<TimeValue, TimeValue>> day_and_its_clock_time(const TimeValue& t) {
    if (!day_with_its_clock_time(t)) return std::nullopt;
    std::vector<ConstraintPtr> operands;
    intersection_operands(t.constraint, operands);
    const ConstraintPtr day = day_said_of(t);
    std::vector<ConstraintPtr> hours;
    for (ConstraintPtr& o : operands) {
        if (o != day) hours.push_back(std::move(o));
    }
    if (hours.size() != 1 || operands.size() != 2) return std::nullopt;
    std::pair<TimeValue, TimeValue> apart{t, t};
    apart.first.constraint = day;
    apart.second.constraint = std::move(hours.front());
    return apart;
}

// The ordinal-th time inside another. What is counted is a kind of time, not
// an open interval: "ninth till the seventeenth of april" counts nothing. A
// time that states its day of the month or its month ("at 3 pm on the 9th")
// comes once in its month or year, and is not counted either: the ordinal is
// a date's said before it ("on April 2nd | at 3 pm on the 9th of May"), which
// the rule took for a count.
GrammarResult<Dimension> nth_inside(std::int64_t ordinal, const TimeValue& t, const TimeValue& base) {
    if (t.direction) return std::unexpected(rule_error());
    // A day said with its clock time ("3월 첫째 | 금요일 9시") is counted as the
    // day, at that clock time: the n-th of its clock times would count two
    // a day on the 12-hour clock.
    if (day_with_its_clock_time(t)) {
        const auto apart = day_and_its_clock_time(t);
        if (!apart) return std::unexpected(rule_error());
        VOKRA_TRY_ASSIGN(const TimeValue nth, time_nth_within(apart->first, count_from_zero(ordinal), base));
        return Dimension(time_intersect(nth, apart->second));
    }
    if (t.constraint && (fixes_day_of_month(*t.constraint) || fixes_month(*t.constraint))) {
        return std::unexpected(rule_error());
    }
    return as_time_value(time_nth_within(t, count_from_zero(ordinal), base));
}

}  // namespace

GrammarResult<Dimension> NthOf::operator()(const Ord& o, const Time& t, const Text&, const Time& base) const {
    return nth_inside(o->value, *t, *base);
}

GrammarResult<Dimension> NthOf::operator()(const Time& base, const Ord& o, const Time& t) const {
    return nth_inside(o->value, *t, *base);
}

GrammarResult<Dimension> LastOf::of(const TimeValue& inner, const TimeValue& base) {
    // The last of a day said with its clock time ("3월 마지막 | 금요일 9시") is
    // the last such day, at that clock time: the last of its clock times
    // would be the last day's evening hour on the 12-hour clock.
    if (const auto apart = day_and_its_clock_time(inner)) {
        VOKRA_TRY_ASSIGN(const Dimension last, of(apart->first, base));
        return Dimension(time_intersect(*last.get_if<TimeValue>(), apart->second));
    }
    if (inner.constraint && base.constraint && base.constraint->grain() > inner.constraint->grain()) {
        return std::unexpected(rule_error());
    }
    return Dimension(grammar::last_of(inner, base));
}

GrammarResult<Dimension> NthAfter::operator()(const Ord& o, const Time& t, const Text&, const Time& base) const {
    if (is_unconfirmed_year(*base)) return std::unexpected(rule_error());
    return as_time_value(time_nth_after(*t, count_from_zero(o->value), *base));
}

GrammarResult<Dimension> Holiday::operator()(const Text&) const {
    VOKRA_TRY_ASSIGN(TimeValue v, day.value());
    v = with_form(std::move(v), Form{forms::Celebration{}});
    return Dimension(alone ? std::move(v) : grammar::never_alone(std::move(v)));
}

GrammarResult<Dimension> LongWeekEnd::operator()(const Text&) const {
    VOKRA_TRY_ASSIGN(const TimeValue m, monday.value());
    return as_time_value(long_week_end(m));
}

GrammarResult<Dimension> DaysAfter::operator()(const Text&) const {
    VOKRA_TRY_ASSIGN(const TimeValue base, day.value());
    VOKRA_TRY_ASSIGN(TimeValue v, cycle_nth_after(Grain::Day, n, base));
    return Dimension(with_form(std::move(v), Form::empty()));
}

GrammarResult<Dimension> OrdinalWeekdayAfter::operator()(const Ord& o, const Text&) const {
    VOKRA_TRY_ASSIGN(const TimeValue base, day.value());
    std::int64_t n = 0;
    if (__builtin_sub_overflow(o->value, offset, &n)) return std::unexpected(rule_error());
    VOKRA_TRY_ASSIGN(const TimeValue d, make_day_of_week(weekday));
    return as_time_value(time_nth_after(d, n, base));
}

GrammarResult<Dimension> Hours::operator()(const Text&) const {
    TimeValue v;
    if (start_minute == 0) {
        VOKRA_TRY_ASSIGN(v, hour_span(start, end));
    } else {
        VOKRA_TRY_ASSIGN(const TimeValue from, make_hour_minute(start, start_minute, false));
        VOKRA_TRY_ASSIGN(const TimeValue to, make_hour(end, false));
        v = time_span(from, to, false);
    }
    v = with_form(std::move(v), form);
    if (!alone) return Dimension(grammar::never_alone(std::move(v)));
    return Dimension(is_latent ? latent(std::move(v)) : std::move(v));
}

GrammarResult<Dimension> HoursToday::operator()(const Text&) const {
    VOKRA_TRY_ASSIGN(const TimeValue span, hour_span(start, end));
    VOKRA_TRY_ASSIGN(const TimeValue that_day, cycle_nth(Grain::Day, day));
    return Dimension(with_form(time_intersect(that_day, span), Form::part_of_day(part)));
}

GrammarResult<Dimension> WithinHours::operator()(const Time& t, const Text&) const {
    VOKRA_TRY_ASSIGN(const TimeValue span, hour_span(start, end));
    const TimeValue within = time_intersect(*t, span);
    return Dimension(keep_form ? with_form(within, t->form) : within);
}

GrammarResult<Dimension> HoursOfDay::operator()(const Text&, const Time& day) const {
    VOKRA_TRY_ASSIGN(const TimeValue span, hour_span(start, end));
    return Dimension(with_form(time_intersect(*day, span), Form::part_of_day(part)));
}

GrammarResult<Dimension> HoursOfDay::operator()(const Time& day, const Text& w) const { return (*this)(w, day); }

GrammarResult<Dimension> Weekdays::operator()(const Text& m, std::string_view sentence) const {
    if (!which.empty() && cycle_said_which(sentence, m.byte_range.end, which)) return std::unexpected(rule_error());
    return (*this)(m);
}

GrammarResult<Dimension> Weekdays::operator()(const Text&) const {
    VOKRA_TRY_ASSIGN(const TimeValue from, make_day_of_week(first));
    VOKRA_TRY_ASSIGN(const TimeValue to, make_day_of_week(last));
    return Dimension(time_span(from, to, false));
}

GrammarResult<Dimension> NthWeekEndOf::operator()(const Ord& o, const Text&, const Time& base) const {
    VOKRA_TRY_ASSIGN(const TimeValue w, week_end());
    return as_time_value(time_nth_within(w, count_from_zero(o->value), *base));
}

GrammarResult<Dimension> LastWeekEndOf::operator()(const Text&, const Time& base) const {
    VOKRA_TRY_ASSIGN(const TimeValue w, week_end());
    return Dimension(grammar::last_of(w, *base));
}

GrammarResult<Dimension> Season::operator()(const Text&) const {
    VOKRA_TRY_ASSIGN(const TimeValue from, make_month_day(start_month, start_day));
    VOKRA_TRY_ASSIGN(const TimeValue to, make_month_day(end_month, end_day));
    const TimeValue span = time_span(from, to, false);
    return Dimension(part_of_year ? with_form(span, Form{forms::PartOfYear{}}) : span);
}

GrammarResult<Dimension> EndOf::operator()(const Text& m, std::string_view sentence) const {
    if (precedes_one_of(sentence, m.byte_range.end, which)) return std::unexpected(rule_error());
    return (*this)(m);
}

GrammarResult<Dimension> EndOf::operator()(const Text&) const {
    switch (grain) {
        case Grain::Week: {
            VOKRA_TRY_ASSIGN(const TimeValue thursday, make_day_of_week(kThursday));
            VOKRA_TRY_ASSIGN(const TimeValue sunday, make_day_of_week(kSunday));
            return Dimension(time_span(thursday, sunday, false));
        }
        case Grain::Month: {
            VOKRA_TRY_ASSIGN(const TimeValue next_month, cycle_nth(Grain::Month, 1));
            VOKRA_TRY_ASSIGN(const TimeValue start, cycle_nth_after(Grain::Day, -10, next_month));
            return Dimension(latent(with_form(time_span(start, next_month, false), Form{forms::PartOfMonth{}})));
        }
        case Grain::Year: {
            VOKRA_TRY_ASSIGN(const TimeValue october, month_of_this_year(10));
            VOKRA_TRY_ASSIGN(const TimeValue december, month_of_this_year(12));
            return Dimension(time_span(october, december, true));
        }
        default:
            return std::unexpected(rule_error());
    }
}

GrammarResult<Dimension> DaysOfMonth::operator()(const Text&, const Time& month) const {
    VOKRA_TRY_ASSIGN(const TimeValue first_day, make_day_of_month(first));
    const TimeValue from = time_intersect(*month, first_day);
    if (last == kLastDay) return Dimension(time_span(from, cycle_last_of(Grain::Day, *month), true));
    VOKRA_TRY_ASSIGN(const TimeValue last_day, make_day_of_month(last));
    return Dimension(time_span(from, time_intersect(*month, last_day), true));
}

GrammarResult<Dimension> ByEndOf::operator()(const Text&) const {
    VOKRA_TRY_ASSIGN(const TimeValue from, now());
    GrammarResult<TimeValue> end = std::unexpected(rule_error());
    switch (grain) {
        case Grain::Day:
            end = cycle_nth(Grain::Day, 0);
            break;
        case Grain::Week:
            end = make_day_of_week(kSunday);
            break;
        case Grain::Month:
            end = cycle_nth(Grain::Month, 0);
            break;
        case Grain::Year:
            end = month_of_this_year(12);
            break;
        default:
            break;
    }
    VOKRA_TRY_ASSIGN(const TimeValue to, std::move(end));
    return Dimension(time_span(from, to, true));
}

// The stretch recurs in every week, month or year and is intersected with
// the time as a whole: a time counted from now ("내년", "다음 주") is then
// placed once, from now, and not again from the start of the stretch.
GrammarResult<Dimension> PartOfPeriod::operator()(const Time& t, const Text&) const {
    GrammarResult<TimeValue> first = std::unexpected(rule_error());
    GrammarResult<TimeValue> last = std::unexpected(rule_error());
    switch (part) {
        case PeriodPart::WeekStart:
            first = make_day_of_week(kMonday);
            last = make_day_of_week(kTuesday);
            break;
        case PeriodPart::WeekEnd:
            first = make_day_of_week(kFriday);
            last = make_day_of_week(kSunday);
            break;
        case PeriodPart::YearStart:
            first = make_month(1);
            last = make_month(3);
            break;
        case PeriodPart::YearEnd:
            first = make_month(10);
            last = make_month(12);
            break;
        case PeriodPart::MonthStart:
            first = make_day_of_month(1);
            last = make_day_of_month(5);
            break;
        case PeriodPart::MonthEnd:
            first = make_day_of_month(25);
            last = cycle_last_of(Grain::Day, make_cycle(Grain::Month));
            break;
    }
    VOKRA_TRY_ASSIGN(const TimeValue a, std::move(first));
    VOKRA_TRY_ASSIGN(const TimeValue b, std::move(last));
    return Dimension(time_intersect(*t, time_span(a, b, true)));
}

GrammarResult<Dimension> CountedYear::operator()(const Int& y, const Text&) const {
    auto year = static_cast<std::int32_t>(y->value);
    if (year >= 0 && year <= 99) year = (year + 50) % 100 + 1950;
    return Dimension(make_year(year));
}

GrammarResult<Dimension> CountedMonth::operator()(const Int& m, const Text&) const {
    return as_time_value(make_month(static_cast<std::uint32_t>(m->value)));
}

GrammarResult<Dimension> YearOf::of(std::int64_t year) const {
    const TimeValue v = make_year(static_cast<std::int32_t>(year));
    return Dimension(is_latent ? latent(v) : v);
}

GrammarResult<Dimension> DayOfMonth::of(std::int64_t day) const {
    VOKRA_TRY_ASSIGN(const TimeValue v, make_day_of_month(static_cast<std::uint32_t>(day)));
    return Dimension(is_latent ? latent(v) : v);
}

// The time after the day is said of that day: one the two cannot be said of
// together ("il 21 alle 8" with the 8 as a year) is no reading of them.
GrammarResult<Dimension> DayOfMonthAt::of(std::int64_t d, const TimeValue& t) {
    VOKRA_TRY_ASSIGN(const TimeValue day, make_day_of_month(static_cast<std::uint32_t>(d)));
    if (cannot_intersect(day, t)) return std::unexpected(rule_error());
    return Dimension(time_intersect(day, t));
}

namespace {

// Whether the number is said in one of `words` (words that count no hour or
// no day: "un", "eines", "some").
bool said_as_one_of(const Int& n, std::span<const std::string_view> words, std::string_view sentence) {
    if (words.empty()) return false;
    const ByteRange r = n.byte_range();
    if (r.end > sentence.size() || r.start >= r.end) return false;
    return is_one_of(sentence.substr(r.start, r.end - r.start), words);
}

// Whether the number that ends at `end` goes on into a clock time or a range
// of hours: joined to digits by ":", ".", "-" or "/", written with "h"
// ("8h", "8h30"), followed by a 12-hour marker ("5 pm", "5 a. m."), or by
// one of the words that join the ends of a range and a number ("8 to 9").
bool goes_on_as_clock_time(std::string_view sentence, std::size_t end, std::span<const std::string_view> range_words) {
    if (end >= sentence.size()) return false;
    if (!range_words.empty()) {
        const std::string_view word = word_after(sentence, end);
        if (!word.empty() && is_one_of(word, range_words)) {
            std::size_t k = static_cast<std::size_t>(word.data() - sentence.data()) + word.size();
            while (k < sentence.size() && is_space_or_tab(sentence[k])) ++k;
            if (k < sentence.size() && sentence[k] >= '0' && sentence[k] <= '9') return true;
        }
    }
    const auto digit_at = [&](std::size_t i) { return i < sentence.size() && sentence[i] >= '0' && sentence[i] <= '9'; };
    const char c = sentence[end];
    if ((c == ':' || c == '.' || c == '-' || c == '/') && digit_at(end + 1)) return true;
    if ((c == 'h' || c == 'H') && (end + 1 == sentence.size() || !std::isalpha(static_cast<unsigned char>(sentence[end + 1])))) {
        return true;
    }
    std::size_t i = end;
    while (i < sentence.size() && is_space_or_tab(sentence[i])) ++i;
    if (i + 1 < sentence.size() && (sentence[i] == '-' || sentence[i] == '/')) {
        std::size_t j = i + 1;
        while (j < sentence.size() && is_space_or_tab(sentence[j])) ++j;
        if (digit_at(j)) return true;
    }
    if (i + 1 >= sentence.size()) return false;
    const char a = static_cast<char>(std::tolower(static_cast<unsigned char>(sentence[i])));
    if (a != 'a' && a != 'p') return false;
    std::size_t j = i + 1;
    if (j < sentence.size() && sentence[j] == '.') ++j;
    while (j < sentence.size() && is_space_or_tab(sentence[j])) ++j;
    if (j >= sentence.size() || std::tolower(static_cast<unsigned char>(sentence[j])) != 'm') return false;
    ++j;
    return j == sentence.size() || !std::isalpha(static_cast<unsigned char>(sentence[j]));
}

}  // namespace

GrammarResult<Dimension> WeekdayAndDay::operator()(const Time& weekday, const Int& d, std::string_view sentence) const {
    if (said_as_one_of(d, not_days, sentence) || goes_on_as_clock_time(sentence, d.byte_range().end, range_words)) {
        return std::unexpected(rule_error());
    }
    return of(*weekday, d->value);
}

GrammarResult<Dimension> DayOfMonth::operator()(const Time& weekday, const Int& d, std::string_view sentence) const {
    if (goes_on_as_clock_time(sentence, d.byte_range().end, range_words)) return std::unexpected(rule_error());
    VOKRA_TRY_ASSIGN(const TimeValue day, make_day_of_month(static_cast<std::uint32_t>(d->value)));
    const TimeValue v = time_intersect(*weekday, day);
    return Dimension(is_latent ? latent(v) : v);
}

GrammarResult<Dimension> DayOfMonthAt::of(const TimeValue& weekday, std::int64_t d, const TimeValue& t) {
    VOKRA_TRY_ASSIGN(const TimeValue day, make_day_of_month(static_cast<std::uint32_t>(d)));
    const TimeValue on = time_intersect(weekday, day);
    if (cannot_intersect(on, t)) return std::unexpected(rule_error());
    return Dimension(time_intersect(on, t));
}

GrammarResult<Dimension> WeekdayAndDay::operator()(const Time& weekday, const Int& d, const Time& t) const {
    VOKRA_TRY_ASSIGN(const TimeValue day, make_day_of_month(static_cast<std::uint32_t>(d->value)));
    return Dimension(time_intersect(time_intersect(*weekday, day), *t));
}

GrammarResult<Dimension> WeekdayAndDay::of(const TimeValue& weekday, std::int64_t d) const {
    VOKRA_TRY_ASSIGN(const TimeValue day, make_day_of_month(static_cast<std::uint32_t>(d)));
    return Dimension(time_intersect(weekday, day));
}

GrammarResult<Dimension> MonthAndDay::of(const TimeValue& month, std::int64_t day, const TimeValue* weekday) const {
    VOKRA_TRY_ASSIGN(const std::uint32_t m, form_month(month));
    const auto d = static_cast<std::uint32_t>(day);
    VOKRA_TRY_ASSIGN(const TimeValue dom, make_day_of_month(d));
    TimeValue date = with_form(time_intersect(month, dom), Form::month_day(MonthDayForm{m, d}));
    // The weekday is not compared with the date, but another weekday said
    // beside it cannot stand with this one.
    if (weekday != nullptr) date.said_weekdays = static_cast<std::uint8_t>(date.said_weekdays & weekdays_said(*weekday));
    return Dimension(std::move(date));
}

GrammarResult<Dimension> DateWithWeekday::operator()(const Time& weekday, const Time& date) const {
    TimeValue t = not_latent(*date);
    t.said_weekdays = static_cast<std::uint8_t>(weekdays_said(*date) & weekdays_said(*weekday));
    return Dimension(std::move(t));
}

GrammarResult<Dimension> IdesOf::operator()(const Text&, const Time& m) const {
    VOKRA_TRY_ASSIGN(const std::uint32_t month, form_month(*m));
    const std::uint32_t day = month == 3 || month == 5 || month == 7 || month == 10 ? 15 : 13;
    VOKRA_TRY_ASSIGN(const TimeValue dom, make_day_of_month(day));
    return Dimension(time_intersect(*m, dom));
}

GrammarResult<Dimension> InYear::operator()(const Time& t, const Text&, const Int& y) const {
    return Dimension(time_intersect(make_year(static_cast<std::int32_t>(y->value)), *t));
}

GrammarResult<Dimension> NumericDate::operator()(const Text& m) const {
    VOKRA_TRY_ASSIGN(const std::int32_t y, read_int32(m.text(year)));
    VOKRA_TRY_ASSIGN(const std::uint32_t mo, read_uint32(m.text(month)));
    VOKRA_TRY_ASSIGN(const std::uint32_t d, read_uint32(m.text(day)));
    return as_time_value(make_year_month_day(y, mo, d));
}

GrammarResult<Dimension> NumericMonthDay::operator()(const Text& m) const {
    // "24/7" is always (24 hours a day, 7 days a week) wherever it is
    // written: the 24th of July is said with its month's name or its year.
    if (m.whole() == "24/7") return std::unexpected(rule_error());
    VOKRA_TRY_ASSIGN(const std::uint32_t mo, read_uint32(m.text(month)));
    VOKRA_TRY_ASSIGN(const std::uint32_t d, read_uint32(m.text(day)));
    return as_time_value(make_month_day(mo, d));
}

GrammarResult<Dimension> HourOf::operator()(const Text&, const Int& n, std::string_view sentence) const {
    if (said_as_one_of(n, not_hours, sentence)) return std::unexpected(rule_error());
    const auto h = static_cast<std::uint32_t>(n->value);
    return as_time_value(make_hour(h, clock.is_12_hour(h)));
}

GrammarResult<Dimension> LatentHour::operator()(const Int& n, std::string_view sentence) const {
    if (said_as_one_of(n, not_hours, sentence)) return std::unexpected(rule_error());
    const auto h = static_cast<std::uint32_t>(n->value);
    VOKRA_TRY_ASSIGN(const TimeValue v, make_hour(h, clock.is_12_hour(h)));
    return Dimension(latent(v));
}

GrammarResult<Dimension> CountedHour::operator()(const Int& n, const Text&) const {
    const auto h = static_cast<std::uint32_t>(n->value);
    return as_time_value(make_hour(h, clock.is_12_hour(h)));
}

GrammarResult<Dimension> CountedSecond::operator()(const Int& n, const Text&) const {
    return as_time_value(make_second(static_cast<std::uint32_t>(n->value)));
}

GrammarResult<Dimension> LatentHourAnd::operator()(const Num& n) const {
    const auto h = static_cast<std::uint32_t>(number_as_float(*n));
    VOKRA_TRY_ASSIGN(const TimeValue v, make_hour_minute(h, minute, clock.is_12_hour(h)));
    return Dimension(latent(v));
}

GrammarResult<Dimension> HourDigits::operator()(const Text& m) const {
    VOKRA_TRY_ASSIGN(const std::uint32_t h, read_uint32(m.text(1)));
    return as_time_value(make_hour(h, clock.is_12_hour(h)));
}

GrammarResult<Dimension> HourMinute::operator()(const Text& m) const {
    VOKRA_TRY_ASSIGN(const std::uint32_t h, read_uint32(m.text(1)));
    VOKRA_TRY_ASSIGN(const std::uint32_t min, read_uint32(m.text(2)));
    VOKRA_TRY_ASSIGN(const TimeValue v, make_hour_minute(h, min, clock.is_12_hour(h)));
    return Dimension(is_latent ? grammar::latent(v) : v);
}

GrammarResult<Dimension> HourMinuteSecond::operator()(const Text& m) const {
    VOKRA_TRY_ASSIGN(const std::uint32_t h, read_uint32(m.text(1)));
    VOKRA_TRY_ASSIGN(const std::uint32_t min, read_uint32(m.text(2)));
    VOKRA_TRY_ASSIGN(const std::uint32_t s, read_uint32(m.text(3)));
    return as_time_value(make_hour_minute_second(h, min, s, clock.is_12_hour(h)));
}

GrammarResult<Dimension> InHalfOfDay::operator()(const Time& t, const Text& half) const {
    VOKRA_TRY_ASSIGN(const auto word, half.text(1));
    return in_half(*t, word == morning_word);
}

GrammarResult<Dimension> InHalfOfDay::operator()(const Text& hour_minute, const Text& half) const {
    VOKRA_TRY_ASSIGN(const std::uint32_t h, read_uint32(hour_minute.text(1)));
    VOKRA_TRY_ASSIGN(const std::uint32_t min, read_uint32(hour_minute.text(2)));
    VOKRA_TRY_ASSIGN(const TimeValue t, make_hour_minute(h, min, true));
    VOKRA_TRY_ASSIGN(const auto word, half.text(1));
    return in_half(t, word == morning_word);
}

GrammarResult<Dimension> InNamedHalf::operator()(const Text&, const Time& t) const { return in_half(*t, morning); }

GrammarResult<Dimension> ApproximateHour::operator()(const Text& m) const {
    VOKRA_TRY_ASSIGN(const auto word, m.text(1));
    VOKRA_TRY_ASSIGN(const std::int64_t h, lookup_number_word(table, word));
    if (h < 1 || h > 12) return std::unexpected(rule_error());
    VOKRA_TRY_ASSIGN(const TimeValue v, make_hour(static_cast<std::uint32_t>(h), true));
    return Dimension(grammar::with_precision(v, Precision::Approximate));
}

GrammarResult<Dimension> HourPlusMinutes::operator()(const Time& h, const Rel& m) const {
    return hour_and_minutes(*h, m->minutes, hour_clock);
}

GrammarResult<Dimension> HourPlusMinutes::operator()(const Time& h, const Int& m) const {
    return hour_and_minutes(*h, static_cast<std::int32_t>(m->value), hour_clock);
}

GrammarResult<Dimension> HourMinusMinutes::operator()(const Time& h, const Text&, const Rel& m) const {
    return hour_and_minutes(*h, -m->minutes, hour_clock);
}

GrammarResult<void> add_minutes_from_hour(RuleSetBuilder& b, const HourMinuteWords& words) {
    const auto minute_count = pred::integer_between(1, 59);
    VOKRA_TRY(b.rule(words.quarter.name).text(words.quarter.regex).produce(relative_minutes(15)));
    VOKRA_TRY(b.rule(words.half.name).text(words.half.regex).produce(relative_minutes(30)));
    VOKRA_TRY(b.rule(words.three_quarters.name).text(words.three_quarters.regex).produce(relative_minutes(45)));
    VOKRA_TRY(b.rule("number (as relative minutes)").integer(minute_count).produce(minutes_count));
    VOKRA_TRY(b.rule(words.minutes_word.name)
                  .integer(minute_count)
                  .text(words.minutes_word.regex)
                  .produce(minutes_count));
    VOKRA_TRY(b.rule("<hour-of-day> <integer> (as relative minutes)")
                  .time(pred::is_hour)
                  .relative_minute()
                  .produce([counted = words.counted_words](const Time& h, const Rel& m,
                                                           std::string_view sentence) -> GrammarResult<Dimension> {
                      if (h->latent) {
                          const bool spoken = !counted.empty() && m->minutes >= 10 &&
                                              said_in_words(sentence, h.byte_range().start, m.byte_range().end) &&
                                              !is_one_of(word_after(sentence, m.byte_range().end), counted);
                          if (!spoken) return std::unexpected(rule_error());
                      }
                      return hour_plus_minutes.on_hour_clock()(h, m);
                  }));
    VOKRA_TRY(b.rule(words.minus.name)
                  .time(pred::is_not_latent, pred::is_hour)
                  .text(words.minus.regex)
                  .relative_minute()
                  .produce(hour_minus_minutes.on_hour_clock()));
    VOKRA_TRY(b.rule(words.plus.name)
                  .time(pred::is_not_latent, pred::is_hour)
                  .text(words.plus.regex)
                  .relative_minute()
                  .produce(hour_plus_minutes.on_hour_clock()));
    return {};
}

GrammarResult<Dimension> HourAndFixedMinutes::operator()(const Text&, const Time& h) const {
    return hour_and_minutes(*h, minutes, hour_clock);
}

GrammarResult<Dimension> DaysOfMonthSpan::of(const Text& from, const TimeValue& from_month, const Text& to,
                                             const TimeValue& to_month) {
    VOKRA_TRY_ASSIGN(const std::uint32_t first, read_uint32(from.text(1)));
    VOKRA_TRY_ASSIGN(const TimeValue first_day, make_day_of_month(first));
    VOKRA_TRY_ASSIGN(const std::uint32_t last, read_uint32(to.text(1)));
    VOKRA_TRY_ASSIGN(const TimeValue last_day, make_day_of_month(last));
    return Dimension(time_span(time_intersect(from_month, first_day), time_intersect(to_month, last_day), true));
}

GrammarResult<Dimension> DaysOfMonthSpan::in_one_month(const Text& from, const Text& to, const TimeValue& month,
                                                       bool month_first) {
    VOKRA_TRY_ASSIGN(const std::uint32_t first, read_uint32(from.text(1)));
    VOKRA_TRY_ASSIGN(const std::uint32_t last, read_uint32(to.text(1)));
    if (first <= last || !month.constraint || !constraint_is<MonthConstraint>(*month.constraint)) {
        return of(from, month, to, month);
    }
    // Across the end of a month: the month joined to the days, on the side
    // it was said, puts the other end in the month beside it.
    VOKRA_TRY_ASSIGN(const TimeValue first_day, make_day_of_month(first));
    VOKRA_TRY_ASSIGN(const TimeValue last_day, make_day_of_month(last));
    const TimeValue days = time_span(first_day, last_day, true);
    return Dimension(month_first ? time_intersect(month, days) : time_intersect(days, month));
}

GrammarResult<Dimension> DaysOfMonthSpan::operator()(const Text&, const Ord& from, const Text&, const Ord& to,
                                                     const Time& month) const {
    VOKRA_TRY_ASSIGN(const TimeValue first_day, make_day_of_month(static_cast<std::uint32_t>(from->value)));
    VOKRA_TRY_ASSIGN(const TimeValue last_day, make_day_of_month(static_cast<std::uint32_t>(to->value)));
    return Dimension(time_span(time_intersect(*month, first_day), time_intersect(*month, last_day), true));
}

GrammarResult<Dimension> LastOf::operator()(const Text&, const Cyc& c, const Text&, const Cyc& current) const {
    VOKRA_TRY_ASSIGN(const TimeValue base, cycle_nth(current->grain, 0));
    return Dimension(cycle_last_of(c->grain, base));
}

GrammarResult<Dimension> WithinDuration::operator()(const Text&, const Dur& d) const {
    // The end is the same moment the duration on ("within 3 days" said at
    // 09:30 ends at 09:30 three days on), not the start of that day: an
    // hour present in the period makes the shift round to the minute,
    // not to the day.
    DurationAmount to_the_minute = *d;
    const Period& p = to_the_minute.period;
    if (!p.has(Grain::Hour) && !p.has(Grain::Minute) && !p.has(Grain::Second)) {
        to_the_minute.period.set(Grain::Hour, 0);
    }
    VOKRA_TRY_ASSIGN(const TimeValue end, in_duration(to_the_minute));
    VOKRA_TRY_ASSIGN(const TimeValue from, now());
    return Dimension(time_span(from, end, false));
}

namespace {

// A day, or a stretch of days or longer.
bool lasts_a_day_or_more(const TimeValue& t) { return t.constraint->grain() <= Grain::Day; }

}  // namespace

GrammarResult<Dimension> SpanThroughDays::operator()(const Time& a, const Text&, const Time& b) const {
    return Dimension(time_span(*a, *b, lasts_a_day_or_more(*b)));
}

GrammarResult<Dimension> FromNowThroughDays::operator()(const Time& t, const Text&) const {
    VOKRA_TRY_ASSIGN(const TimeValue from, now());
    return Dimension(time_span(from, *t, lasts_a_day_or_more(*t)));
}

GrammarResult<Dimension> FromNowUntil::operator()(const Text&, const Time& t) const {
    VOKRA_TRY_ASSIGN(const TimeValue from, now());
    return Dimension(time_span(from, *t, inclusive));
}

}  // namespace grammar::produce

namespace grammar {

GrammarResult<TimeValue> twelve_as_midnight(const TimeValue& clock) {
    const auto* f = clock.form.get_if<forms::TimeOfDay>();
    if (f == nullptr || f->value.full_hour != 12) return clock;
    // The 24th hour: on a day, the midnight that ends it.
    switch (f->value.kind) {
        case TimeOfDayForm::Kind::Hour: return make_hour(24, false);
        case TimeOfDayForm::Kind::HourMinute: return make_hour_minute(24, f->value.minute, false);
        case TimeOfDayForm::Kind::HourMinuteSecond:
            return make_hour_minute_second(24, f->value.minute, f->value.second, false);
    }
    return clock;
}

GrammarResult<TimeValue> on_clock(const TimeValue& t, bool twelve_hour) {
    if (t.form.kind() != FormKind::TimeOfDay) return t;
    VOKRA_TRY_ASSIGN(const TimeOfDayForm tod, form_time_of_day(t));
    TimeValue time;
    switch (tod.kind) {
        case TimeOfDayForm::Kind::Hour: {
            VOKRA_TRY_ASSIGN(time, make_hour(tod.full_hour, twelve_hour));
            break;
        }
        case TimeOfDayForm::Kind::HourMinute: {
            VOKRA_TRY_ASSIGN(time, make_hour_minute(tod.full_hour, tod.minute, twelve_hour));
            break;
        }
        case TimeOfDayForm::Kind::HourMinuteSecond: {
            VOKRA_TRY_ASSIGN(time, make_hour_minute_second(tod.full_hour, tod.minute, tod.second, twelve_hour));
            break;
        }
    }
    time.precision = t.precision;
    return time;
}

namespace {

// The clock time at another hour, its minutes, seconds and precision kept,
// on the 24-hour clock.
GrammarResult<TimeValue> at_hour(const TimeValue& t, const TimeOfDayForm& tod, std::uint32_t hour) {
    TimeValue time;
    switch (tod.kind) {
        case TimeOfDayForm::Kind::Hour: {
            VOKRA_TRY_ASSIGN(time, make_hour(hour, false));
            break;
        }
        case TimeOfDayForm::Kind::HourMinute: {
            VOKRA_TRY_ASSIGN(time, make_hour_minute(hour, tod.minute, false));
            break;
        }
        case TimeOfDayForm::Kind::HourMinuteSecond: {
            VOKRA_TRY_ASSIGN(time, make_hour_minute_second(hour, tod.minute, tod.second, false));
            break;
        }
    }
    return with_precision(time, t.precision);
}

// The hour of a clock time in a part of the day, and whether it falls on
// the day after the part's day; none where the part cannot hold it.
struct HourInPart {
    std::uint32_t hour;
    bool next_day;
};
// The hours of every day, from one clock time to another: a part of the day
// said alone ("the afternoon"), on no day of its own.
bool is_hours_of_every_day(const TimeValue& t) {
    const auto* span = constraint_as<SpanConstraint>(t.constraint.get());
    const auto clock = [](const ConstraintPtr& c) {
        return constraint_as<HourConstraint>(c.get()) != nullptr ||
               constraint_as<HourMinuteConstraint>(c.get()) != nullptr;
    };
    return span != nullptr && clock(span->start) && clock(span->end);
}

std::optional<HourInPart> hour_in_part(PartOfDayForm part, std::uint32_t hour, bool either_half) {
    // An hour that may be on either half of the day, put on the one the
    // part names; twelve of the evening or night is the midnight after it.
    if (either_half && hour >= 1 && hour <= 12) {
        switch (part) {
            case PartOfDayForm::Morning: break;
            case PartOfDayForm::Afternoon: hour = hour == 12 ? 12 : hour + 12; break;
            case PartOfDayForm::Evening: hour = hour == 12 ? 24 : hour + 12; break;
            case PartOfDayForm::Night: hour = hour == 12 ? 24 : (hour <= 5 ? hour : hour + 12); break;
            case PartOfDayForm::None: break;
        }
    }
    switch (part) {
        case PartOfDayForm::Morning:
            if (hour <= 12) return HourInPart{hour, false};
            break;
        case PartOfDayForm::Afternoon:
            if (hour >= 12 && hour <= 21) return HourInPart{hour, false};
            break;
        case PartOfDayForm::Evening:
            if (hour == 24 || hour == 0) return HourInPart{0, true};
            if (hour >= 16) return HourInPart{hour, false};
            break;
        case PartOfDayForm::Night:
            if (hour == 24 || hour <= 5) return HourInPart{hour % 24, true};
            if (hour >= 18) return HourInPart{hour, false};
            break;
        case PartOfDayForm::None: break;
    }
    return std::nullopt;
}

// A clock time said with a day between it and the part of the day ("at 5
// tomorrow evening", "at 5:30 on Friday evening"): the operands of the
// intersection that are the clock time and the day, and the clock time in
// the form it was said. Only an hour from 1 to 11, which either half of the
// day may hold: twelve and midnight are often said by their names ("midi",
// "noon"), which no part of the day moves, and the name is no longer told
// once a day is joined. None for any other time. Asked of every time joined
// to a part of the day: it reads the operands, and copies nothing.
struct ClockOnADay {
    const ConstraintPtr* clock;
    const ConstraintPtr* day;
    TimeOfDayForm form;
};
std::optional<ClockOnADay> clock_on_a_day(const TimeValue& t) {
    const auto* both = constraint_as<IntersectionConstraint>(t.constraint.get());
    if (both == nullptr || t.direction || t.from_to || t.latent) return std::nullopt;
    const auto either_half = [](std::uint32_t hour) { return hour >= 1 && hour <= 11; };
    const auto clock_form = [&](const ConstraintPtr& c) -> std::optional<TimeOfDayForm> {
        if (const auto* h = constraint_as<HourConstraint>(c.get()); h != nullptr && either_half(h->hour)) {
            return TimeOfDayForm::hour(h->hour, h->is_12_clock);
        }
        if (const auto* hm = constraint_as<HourMinuteConstraint>(c.get()); hm != nullptr && either_half(hm->hour)) {
            return TimeOfDayForm::hour_minute(hm->hour, hm->minute, hm->is_12_clock);
        }
        return std::nullopt;
    };
    for (const auto& [c, d] : {std::pair{&both->a, &both->b}, std::pair{&both->b, &both->a}}) {
        const auto form = clock_form(*c);
        if (form && (*d)->grain() <= Grain::Day) return ClockOnADay{c, d, *form};
    }
    return std::nullopt;
}

}  // namespace

bool is_clock_said_on_a_day(const TimeValue& t) { return clock_on_a_day(t).has_value(); }

GrammarResult<TimeValue> time_in_part_of_day(const TimeValue& part, const TimeValue& clock) {
    // A clock time said with a bound ("hasta las 12", "until 12") is placed
    // as the clock time and keeps its bound: "esta noche hasta las 12" is
    // until midnight, not midnight.
    if (clock.direction) {
        TimeValue plain = clock;
        plain.direction.reset();
        auto placed = time_in_part_of_day(part, plain);
        if (placed) placed->direction = clock.direction;
        return placed;
    }
    const auto* p = part.form.get_if<forms::PartOfDay>();
    const auto* f = clock.form.get_if<forms::TimeOfDay>();
    // The part of the day places the clock time as it would beside it, and
    // the time stays on the day said between them: "at 5 tomorrow evening"
    // is 17:00 tomorrow, as "tomorrow evening at 5" and "at 5 in the
    // evening" are. Not a night, whose small hours are on the day after its
    // own.
    if (p != nullptr && f == nullptr && (p->value == PartOfDayForm::Morning || p->value == PartOfDayForm::Afternoon ||
                                         p->value == PartOfDayForm::Evening)) {
        if (const auto split = clock_on_a_day(clock)) {
            TimeValue said = clock;
            said.constraint = *split->clock;
            said.form = Form::time_of_day(split->form);
            TimeValue day = clock;
            day.constraint = *split->day;
            day.form = Form::empty();
            VOKRA_TRY_ASSIGN(const TimeValue in_part, time_in_part_of_day(part, said));
            return time_intersect(day, in_part);
        }
    }
    if (p == nullptr || f == nullptr || p->value == PartOfDayForm::None) return time_intersect(clock, part);
    const TimeOfDayForm tod = f->value;
    // A bare number beside a bare part confirms neither ("one morning"),
    // and unseparated digits are no clock time beside a part ("649
    // tonight").
    if (clock.latent && (part.latent || tod.kind != TimeOfDayForm::Kind::Hour)) return std::unexpected(rule_error());
    const bool either_half = !tod.names_its_half && (tod.is_12_clock || (tod.full_hour >= 1 && tod.full_hour <= 12));
    const std::optional<HourInPart> in_part = hour_in_part(p->value, tod.full_hour, either_half);
    if (!in_part) return std::unexpected(rule_error());
    const bool every_day = is_hours_of_every_day(part);
    // Midnight of every evening is the 24th hour, which on a day said later
    // is the midnight that ends it ("今日の夜12時").
    const std::uint32_t hour = every_day && in_part->next_day && in_part->hour == 0 ? 24 : in_part->hour;
    VOKRA_TRY_ASSIGN(const TimeValue at, at_hour(clock, tod, hour));
    // Intersected with the clock time as said too: "7am" stays a morning
    // time and is refused in the afternoon.
    VOKRA_TRY_ASSIGN(const TimeValue said, on_twelve_hour_clock(clock));
    TimeValue time = hour == 24 ? at : time_intersect(said, at);
    if (!tod.is_12_clock && either_half) {
        // Read again on the 12-hour clock, the time keeps the day it was said
        // on ("at 7:00 on Sunday afternoon").
        VOKRA_TRY_ASSIGN(const TimeValue said_day, cycle_nth_after(Grain::Day, 0, clock));
        time = time_intersect(said_day, time);
    }
    // A bare part of the day is every day's: the time is too, so that a range
    // from it ends at the next end ("午後 5 時 から 午前 3 時"). A part of a
    // given day puts the time on that day.
    if (!every_day) {
        VOKRA_TRY_ASSIGN(const TimeValue day, cycle_nth_after(Grain::Day, in_part->next_day ? 1 : 0, part));
        time = time_intersect(day, time);
    }
    // A clock time still, in the form it was said on the 12-hour clock: "until
    // 5" after it ends at 17:00, not with the hour, and "from 1 to 4 in the
    // afternoon" reads its end on the same half of the day.
    // Midnight keeps the form of the hour it is (24 or 0), never twelve.
    return with_form(time, in_part->next_day && in_part->hour == 0 ? at.form : said.form);
}

namespace {

// A clock time said as its hour or its hour and minutes alone, nothing
// narrowing it.
bool bare_clock_time(const TimeValue& t) {
    return constraint_as<HourConstraint>(t.constraint.get()) != nullptr ||
           constraint_as<HourMinuteConstraint>(t.constraint.get()) != nullptr;
}

// A clock time on the 12-hour clock that a word beside it placed in one half
// of the day ("9h du soir", "ce soir de 7h"): its form keeps the 12-hour
// hour, its constraint is narrowed.
bool placed_in_a_half(const TimeValue& t) {
    const auto* f = t.form.get_if<forms::TimeOfDay>();
    return f != nullptr && f->value.is_12_clock && !bare_clock_time(t);
}

// A bare clock time of the 24-hour clock that either half could hold.
bool bare_on_24_hour_clock(const TimeValue& t) {
    const auto* f = t.form.get_if<forms::TimeOfDay>();
    return f != nullptr && !f->value.is_12_clock && f->value.full_hour >= 1 && f->value.full_hour < 12 &&
           bare_clock_time(t);
}

}  // namespace

GrammarResult<Dimension> produce::span_to_a_day_said_with_its_weekday(const TimeValue& from,
                                                                      const TimeValue& weekday,
                                                                      const TimeValue& day,
                                                                      const TimeValue& month) {
    if (!from.constraint || !names_day(*from.constraint)) return std::unexpected(rule_error());
    const TimeValue last = time_intersect(month, day);
    if (constraint_is<DayOfWeekConstraint>(*from.constraint)) {
        return Dimension(time_span(from, time_intersect(last, weekday), true));
    }
    return Dimension(time_span(time_intersect(month, from), last, true));
}

GrammarResult<TimeValue> produce::end_at_twelve_after(const TimeValue& start, const TimeValue& end) {
    // Only after a clock time placed in its half or a part of the day past
    // noon: a day or a morning reaches noon first, which the end is already.
    if (!bare_twelve(end) || !(placed_in_a_half(start) || part_of_day_past_noon(start))) return end;
    return on_twelve_hour_clock(end);
}

GrammarResult<std::pair<TimeValue, TimeValue>> produce::ends_in_the_half_said(const TimeValue& a, const TimeValue& b) {
    if (placed_in_a_half(b) && bare_on_24_hour_clock(a)) {
        VOKRA_TRY_ASSIGN(TimeValue start, on_twelve_hour_clock(a));
        return std::pair(std::move(start), b);
    }
    if (placed_in_a_half(a) && bare_on_24_hour_clock(b)) {
        VOKRA_TRY_ASSIGN(TimeValue end, on_twelve_hour_clock(b));
        return std::pair(a, std::move(end));
    }
    // An end at twelve is the first twelve after a start placed in its half:
    // "from 9 pm to 12" ends at midnight, never at noon the next day.
    VOKRA_TRY_ASSIGN(TimeValue end, end_at_twelve_after(a, b));
    return std::pair(a, std::move(end));
}

namespace {

// An end of a span of clock times as the 12-hour clock reads it: a bare hour
// (and minutes) below noon written on the 24-hour clock may be either half;
// one already on the 12-hour clock stays. Null for any other end: one past
// noon, or one a word has placed. `minutes` is the end's time on the 12-hour
// clock, in minutes.
ConstraintPtr end_on_twelve_hour_clock(const ConstraintPtr& c, bool& moved, std::uint32_t& minutes) {
    const auto on_twelve = [&](std::uint32_t hour, std::uint32_t minute, bool is_12_clock) {
        minutes = (hour % 12) * 60 + minute;
        if (is_12_clock) return true;
        if (hour < 1 || hour >= 12) return false;
        moved = true;
        return true;
    };
    if (const auto* h = constraint_as<HourConstraint>(c.get())) {
        if (!on_twelve(h->hour, 0, h->is_12_clock)) return nullptr;
        if (h->is_12_clock) return c;
        auto t = make_hour(h->hour, true);
        return t ? t->constraint : nullptr;
    }
    if (const auto* h = constraint_as<HourMinuteConstraint>(c.get())) {
        if (!on_twelve(h->hour, h->minute, h->is_12_clock)) return nullptr;
        if (h->is_12_clock) return c;
        auto t = make_hour_minute(h->hour, h->minute, true);
        return t ? t->constraint : nullptr;
    }
    return nullptr;
}

// The span read on the 12-hour clock where both its ends are bare clock
// times below noon and the end comes later on the clock than the start; any
// other span unchanged. One whose end comes first ("de 7h à 3h") runs
// through noon or midnight, which a part of the day would cut.
TimeValue span_on_twelve_hour_clock(const TimeValue& t) {
    const auto* span = constraint_as<SpanConstraint>(t.constraint.get());
    if (span == nullptr) return t;
    bool moved = false;
    std::uint32_t from = 0;
    std::uint32_t to = 0;
    ConstraintPtr start = end_on_twelve_hour_clock(span->start, moved, from);
    ConstraintPtr end = end_on_twelve_hour_clock(span->end, moved, to);
    if (!start || !end || !moved || from >= to) return t;
    TimeValue out = t;
    out.constraint = std::make_shared<const SpanConstraint>(std::move(start), std::move(end), span->inclusive);
    return out;
}

}  // namespace

TimeValue span_in_part_of_day(const TimeValue& span, const TimeValue& part) {
    if (part.form.kind() == FormKind::Meal) return span;
    TimeValue twelve = span_on_twelve_hour_clock(span);
    if (twelve.constraint == span.constraint || !part_holds_span_whole(twelve, part)) return span;
    return twelve;
}

GrammarResult<TimeValue> on_twelve_hour_clock(const TimeValue& t) {
    if (t.form.kind() != FormKind::TimeOfDay) return t;
    VOKRA_TRY_ASSIGN(const TimeOfDayForm tod, form_time_of_day(t));
    // Noon and midnight said by their words are in one half only: "12" of
    // the 12-hour clock is either, the word is not.
    if (tod.is_12_clock || tod.names_its_half || tod.full_hour < 1 || tod.full_hour > 12) return t;
    return on_clock(t, true);
}

}  // namespace grammar

namespace grammar::produce {

GrammarResult<Dimension> InWrittenHalfOfDay::operator()(const Time& t, const Text& half) const {
    VOKRA_TRY_ASSIGN(const TimeValue time, on_twelve_hour_clock(*t));
    VOKRA_TRY_ASSIGN(const auto word, half.text(1));
    VOKRA_TRY_ASSIGN(const TimeValue span, half_of_day(word == "a" || word == "A"));
    return Dimension(with_form(time_intersect(time, span), time.form));
}

}  // namespace grammar::produce

namespace grammar {

bool recurs_daily(const TimeValue& t) noexcept {
    const FormKind k = t.form.kind();
    return k == FormKind::TimeOfDay || k == FormKind::PartOfDay || (t.constraint && recurs_daily(*t.constraint));
}

}  // namespace grammar
