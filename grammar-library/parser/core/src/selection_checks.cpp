#include "selection_checks.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cmath>
#include <iterator>
#include <numeric>

#include "grammar/engine/neighbours.hpp"
#include "grammar/engine/reach.hpp"
#include "grammar/engine/small_vec.hpp"
#include "grammar/engine/stable_sort.hpp"
#include "grammar/walk_budget.hpp"
#include "vokra/common/utf8.hpp"

namespace grammar::selection {

namespace {

// Whether a number or an ordinal is a day's number of a month: 1 to 31.
bool is_a_days_number(const Dimension& value) {
    std::int64_t n = 0;
    if (const IntegerValue* i = value.integer()) {
        n = i->value;
    } else if (const OrdinalNumber* o = value.get_if<OrdinalNumber>()) {
        n = o->value;
    }
    return n >= 1 && n <= 31;
}

// Sorts offsets into a text and drops their repeats, for lists that are
// only asked whether an offset is in them: read back in order from a set of
// bits, where a sort of the few values a sentence has mostly mispredicts its
// comparisons.
void sort_offsets(std::vector<std::uint32_t>& offsets, std::vector<std::uint64_t>& bits) {
    if (offsets.size() < 2) return;
    bits.assign(std::ranges::max(offsets) / 64 + 1, 0);
    for (const std::uint32_t at : offsets) bits[at >> 6] |= std::uint64_t{1} << (at & 63);
    offsets.clear();
    for (std::size_t w = 0; w < bits.size(); ++w) {
        for (std::uint64_t b = bits[w]; b != 0; b &= b - 1) {
            offsets.push_back(static_cast<std::uint32_t>(w * 64 + static_cast<std::size_t>(std::countr_zero(b))));
        }
    }
}

// The days a reported day, or span of days or hours, covers on its wall clock
// (days since 1970-01-01): the first and the last. None for a time that is no
// span ("after 5", "before Friday") or a clock time of a day.
struct DaySpan {
    std::int64_t first;
    std::int64_t last;
};

std::int64_t local_day(const Moment& m) {
    const std::int64_t s = m.local_seconds();
    return s >= 0 ? s / 86400 : -((-s + 86399) / 86400);
}

std::optional<DaySpan> day_span(const ResolvedValue& value) {
    const auto span_of = [](const Moment& start, const std::optional<Moment>& end) -> std::optional<DaySpan> {
        if (!end || *end <= start) return DaySpan{local_day(start), local_day(start)};
        const std::optional<Moment> before_end = Moment::from_instant(
            end->nanosecond() > 0 ? end->unix_seconds() : end->unix_seconds() - 1, 0, end->zone());
        if (!before_end) return std::nullopt;
        return DaySpan{local_day(start), local_day(*before_end)};
    };
    if (const auto* t = value.get_if<resolved::Time>()) {
        // A day said with its own clock time ("Monday 9 am") is a time of its
        // own, beside which another clock time may be another day's.
        if (t->grain > Grain::Day) return std::nullopt;
        return span_of(t->moment, moment_add_grains(t->moment, 1, t->grain));
    }
    if (const auto* i = value.get_if<resolved::TimeInterval>()) {
        if (i->shape != resolved::IntervalShape::Between) return std::nullopt;
        return span_of(i->first, i->second);
    }
    return std::nullopt;
}

// The first moment of a reported time, if it is one.
std::optional<Moment> first_moment(const ResolvedValue& value) {
    if (const auto* t = value.get_if<resolved::Time>()) return t->moment;
    if (const auto* i = value.get_if<resolved::TimeInterval>()) return i->first;
    return std::nullopt;
}

// Whether the text between two values holds the end of a sentence or a
// clause, written in ASCII or as the scripts without spaces write it (。,
// and the full-width ！, ？ and ；).
bool ends_a_sentence(std::string_view gap) {
    // One pass over the gap: the ASCII marks, and the full-width ones
    // ("。", "！", "？", "；"), whose lead bytes start no other byte of them.
    for (std::size_t i = 0; i < gap.size(); ++i) {
        const auto b = static_cast<unsigned char>(gap[i]);
        if (b == '.' || b == '!' || b == '?' || b == ';' || b == '\n') return true;
        if (b < 0xE3 || i + 2 >= gap.size()) continue;
        const auto b1 = static_cast<unsigned char>(gap[i + 1]), b2 = static_cast<unsigned char>(gap[i + 2]);
        if ((b == 0xE3 && b1 == 0x80 && b2 == 0x82) || (b == 0xEF && b1 == 0xBC && (b2 == 0x81 || b2 == 0x9F || b2 == 0x9B))) {
            return true;
        }
    }
    return false;
}

// Whether the text between two values is close enough to make them one
// phrase: at most `most_words` words, and no end of a sentence or clause.
bool near_in_phrase(std::string_view gap, int most_words = 2) {
    if (ends_a_sentence(gap)) return false;
    int words = 0;
    bool in_word = false;
    for (const char ch : gap) {
        const auto u = static_cast<unsigned char>(ch);
        const bool part = (u >= '0' && u <= '9') || ((u | 0x20) >= 'a' && (u | 0x20) <= 'z') || u >= 0x80;
        if (part && !in_word && ++words > most_words) return false;
        in_word = part;
    }
    return true;
}

// Whether a day and a month in digits joined by a dash ("7-6", "12-25")
// come after `end`, past blanks and a comma, with no letter or digit
// after them: a date the rules did not read beside a weekday.
bool dash_date_after(std::string_view text, std::uint32_t end) {
    std::size_t at = end;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == ',')) ++at;
    if (at == end) return false;
    const auto digits = [&](std::size_t& i, int& value) {
        const std::size_t from = i;
        value = 0;
        while (i < text.size() && i - from < 3 && text[i] >= '0' && text[i] <= '9') value = value * 10 + (text[i++] - '0');
        return i > from && i - from <= 2;
    };
    int first = 0;
    int second = 0;
    if (!digits(at, first) || at >= text.size() || text[at] != '-') return false;
    ++at;
    if (!digits(at, second)) return false;
    if (at < text.size()) {
        const auto u = static_cast<unsigned char>(text[at]);
        if ((u >= '0' && u <= '9') || ((u | 0x20) >= 'a' && (u | 0x20) <= 'z') || u >= 0x80) return false;
    }
    return first >= 1 && second >= 1 && std::min(first, second) <= 12 && std::max(first, second) <= 31;
}

// Whether two reported values do not overlap and stand close in one phrase.
bool apart_in_phrase(const ByteRange& a, const ByteRange& b, std::string_view text) {
    const bool before = a.end <= b.start;
    if (!before && b.end > a.start) return false;
    return near_in_phrase(before ? text.substr(a.end, b.start - a.end) : text.substr(b.end, a.start - b.end));
}

// Whether a reported time lies in the one local day `day` and no other: a
// moment finer than a day on it, or that day alone.
bool names_only_day(const ResolvedValue& value, std::int64_t day) {
    const auto* at = value.get_if<resolved::Time>();
    if (at != nullptr && at->grain > Grain::Day) return local_day(at->moment) == day;
    const std::optional<DaySpan> days = day_span(value);
    return days && days->first == days->last && days->first == day;
}

// The weekday of a local day number (day 0 is Thursday 1 January 1970).
int weekday_of(std::int64_t day) { return static_cast<int>(((day % 7) + 7) % 7); }

// A moment counted from now by a duration ("in 2 hours", "30 minutes later")
// said beside a unit counted from now that the rules did not join to it
// ("... this week", "... la semana que viene", "... tomorrow"): the offset
// was meant from that unit, or inside it, and now plus the duration is not
// what was said. It is not reported; the unit stands where it was reported.
// Beside a single day that holds the moment ("today in 2 hours") the day
// only confirms it.
void drop_offsets_beside_units(std::vector<ParserMatch>& out, std::vector<ReportedFacts>& facts,
                               std::span<const ByteRange> units, std::string_view text, SelectionTrace* trace) {
    // The unit as reported, alone or with the words said of it ("oggi" of
    // "oggi a pranzo", "heute" of "heute Mittag"): the day it names holds the
    // offset, or not.
    const auto holds = [&](const ByteRange& unit, std::int64_t day) {
        for (std::size_t j = 0; j < out.size(); ++j) {
            if (facts[j].range.start > unit.start || facts[j].range.end < unit.end) continue;
            return names_only_day(out[j].value, day);
        }
        return false;
    };
    // The units before an offset and those after it are walked outward from
    // it, up to the first not near it in its phrase: a unit further off has
    // that one's words between too. Compared with every unit, a long text of
    // many would cost their square. An empty range is compared with all.
    const auto empty = [](const ByteRange& r) { return r.end <= r.start; };
    const bool any_empty = std::ranges::any_of(units, empty);
    std::vector<ByteRange> by_end(units.begin(), units.end());
    std::vector<ByteRange> by_start(units.begin(), units.end());
    std::ranges::sort(by_end, {}, &ByteRange::end);
    std::ranges::sort(by_start, {}, &ByteRange::start);
    // Decided before any removal: `holds` looks at the values as reported.
    ReportedFlags dropped(out.size());
    // The units the dropped offsets were counted from.
    std::vector<ByteRange> anchors;
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (!facts[i].shifted_from_now) continue;
        const std::optional<Moment> at = first_moment(out[i].value);
        const ByteRange a = facts[i].range;
        const auto confirmed = [&](const ByteRange& unit) { return at && holds(unit, local_day(*at)); };
        if (any_empty || empty(a)) {
            dropped[i] = std::ranges::any_of(
                units, [&](const ByteRange& unit) { return apart_in_phrase(a, unit, text) && !confirmed(unit); });
            continue;
        }
        const ByteRange* found = nullptr;
        for (auto u = std::ranges::upper_bound(by_end, a.start, {}, &ByteRange::end); !found && u != by_end.begin();) {
            --u;
            if (!near_in_phrase(text.substr(u->end, a.start - u->end))) break;
            if (!confirmed(*u)) found = &*u;
        }
        for (auto u = std::ranges::lower_bound(by_start, a.end, {}, &ByteRange::start); !found && u != by_start.end();
             ++u) {
            if (!near_in_phrase(text.substr(a.end, u->start - a.end))) break;
            if (!confirmed(*u)) found = &*u;
        }
        dropped[i] = found != nullptr;
        // An offset of a day or more counted from it leaves the day it was
        // counted from; a shorter one lands inside it ("tomorrow in 2 hours").
        const auto* shifted = out[i].value.get_if<resolved::Time>();
        if (found != nullptr && shifted != nullptr && shifted->grain <= Grain::Day) anchors.push_back(*found);
    }
    // A day counted from now that an offset of a day or more was counted
    // from ("today" of "a year ago today") is not the day meant either: the
    // offset moves it out of that day. A longer unit may hold the moment
    // meant.
    for (std::size_t j = 0; j < out.size() && !anchors.empty(); ++j) {
        const auto* day = out[j].value.get_if<resolved::Time>();
        if (dropped[j] || day == nullptr || day->grain != Grain::Day) continue;
        dropped[j] = std::ranges::any_of(anchors, [&](const ByteRange& u) {
            return facts[j].range.start <= u.start && u.end <= facts[j].range.end;
        });
    }
    remove_reported(out, facts, trace, [&](std::size_t i) {
        return dropped[i] ? std::optional(SelectionCheck::OffsetBesideUnit) : std::nullopt;
    });
}

// A clock time read apart from the day said beside it ("7:00 on next
// Sunday", "Friday at the office at 3") is a time of that day, not of the
// reference day: where the rules did not join them and the clock time falls
// on another day than its neighbour, the clock time is not reported. The
// neighbour is one day, or a part of one. And an offset whose duration was
// read as one part of a list of durations is not reported either.
// Likewise a weekday read apart from an offset or a date of one day beside
// it ("Monday two weeks from now", "Friday the 15") is not reported: the
// date says which day was meant, as a date with its month does whatever
// weekday it falls on. An offset or a day's number that falls on another
// weekday is not what was meant either, and is not reported.

// The values reported beside each one in one phrase (apart_in_phrase):
// walked outward from it in the order of the text, up to the first that is
// not, since a value further on has that one's words between too. Compared
// with every other value, a long text of many values would cost their square.
class PhraseNeighbours {
public:
    PhraseNeighbours(std::span<const ReportedFacts> facts, std::string_view text)
        : facts_(facts), text_(text), order_(facts.size()), place_(facts.size()) {
        for (std::size_t k = 0; k < order_.size(); ++k) order_[k] = k;
        std::ranges::sort(order_, {}, [&](std::size_t k) { return facts_[k].range.start; });
        for (std::size_t p = 0; p < order_.size(); ++p) place_[order_[p]] = p;
    }
    // Calls `f(j)` for each value j beside value i in one phrase, nearest
    // first on each side, until it returns false.
    template <class F>
    void each(std::size_t i, F&& f) const {
        const std::size_t p = place_[i];
        for (std::size_t q = p; q-- > 0;) {
            if (!apart_in_phrase(facts_[i].range, facts_[order_[q]].range, text_)) break;
            if (!f(order_[q])) return;
        }
        for (std::size_t q = p + 1; q < order_.size(); ++q) {
            if (!apart_in_phrase(facts_[i].range, facts_[order_[q]].range, text_)) break;
            if (!f(order_[q])) return;
        }
    }

private:
    std::span<const ReportedFacts> facts_;
    std::string_view text_;
    std::vector<std::size_t> order_;  // by start
    std::vector<std::size_t> place_;  // of each value in order_
};

// Whether a time names one weekday and no date: its fields narrow the day of
// the week, and neither the month nor a day of it ("今週の金曜日" as much as
// "friday").
bool said_as_a_weekday(const TimeValue* t) {
    if (t == nullptr || !t->constraint) return false;
    const CalendarFields f = t->constraint->fields();
    const CalendarFields any;
    return !f.none && f.weekdays != any.weekdays && std::popcount(f.weekdays) == 1 && f.days == any.days &&
           f.months == any.months;
}

// Whether a time fixes the day in its month and states the month, however
// the rules joined the two.
bool states_day_and_month(const TimeValue* t) {
    return t != nullptr && t->constraint && fixes_day_of_month(*t->constraint) &&
           stated_date_fields(*t->constraint).month;
}

// A date said with its day and month, no guess ("7월 3일", "5 月 9 日").
bool is_date_with_its_month(const TimeValue* t) {
    return states_day_and_month(t) && !t->latent && t->constraint->grain() == Grain::Day;
}

// Whether a time holds days counted from now by a length said in its words
// among the times joined in it ("in two weeks" of "in two weeks at 9", "in 3
// days" of "in 3 days at 8"): the day it names is counted, as a length alone
// counts one. Not minutes or hours, which name no day of their own ("in 10
// minutes | on friday"); `length_said`: a duration starts inside the time.
bool holds_days_from_now(const TimeConstraint& c, bool length_said) {
    if (const auto* i = constraint_as<IntersectionConstraint>(&c)) {
        return holds_days_from_now(*i->a, length_said) || holds_days_from_now(*i->b, length_said);
    }
    if (const auto* shift = constraint_as<ShiftConstraint>(&c)) {
        return shift->period.finest_grain() <= Grain::Day &&
               (is_now(*shift->generator) || constraint_as<NthFromOriginConstraint>(shift->generator.get()) != nullptr);
    }
    const auto* nth = constraint_as<NthFromOriginConstraint>(&c);
    const auto* cycle = nth != nullptr ? constraint_as<CycleConstraint>(nth->inner.get()) : nullptr;
    return length_said && cycle != nullptr && cycle->cycle_grain <= Grain::Day;
}

void drop_times_read_apart(std::vector<ParserMatch>& out, std::vector<ReportedFacts>& facts,
                           std::span<const std::uint32_t> duration_starts,
                           std::span<const std::uint32_t> duration_ends, std::span<const std::uint32_t> number_starts,
                           std::string_view text, std::vector<ByteRange>& clocks_apart, SelectionTrace* trace) {
    // The check that dropped each value, the first one that did.
    SmallVec<std::optional<SelectionCheck>, kUsualReported> dropped(out.size());
    const auto drop = [&](std::size_t k, SelectionCheck check) {
        if (!dropped[k]) dropped[k] = check;
    };
    // A value beside another in its phrase: only where two are reported.
    // Most values are neither a weekday nor a clock time alone: the
    // neighbours are found only for one that is.
    std::optional<PhraseNeighbours> neighbours;
    const auto neighbours_of = [&]() -> const PhraseNeighbours& {
        if (!neighbours) neighbours.emplace(facts, text);
        return *neighbours;
    };
    if (out.size() > 1) {
        for (std::size_t i = 0; i < out.size(); ++i) {
            if (!facts[i].weekday_only && !said_as_a_weekday(facts[i].time_value())) continue;
            const std::optional<DaySpan> weekday = day_span(out[i].value);
            if (!weekday || weekday->first != weekday->last) continue;
            neighbours_of().each(i, [&](std::size_t j) {
                const ReportedFacts& other = facts[j];
                const bool with_month = other.has_month || states_day_and_month(other.time_value());
                const TimeValue* t = other.time_value();
                const auto length = std::ranges::lower_bound(duration_starts, other.range.start);
                const bool shifted = t != nullptr && t->constraint &&
                                     holds_days_from_now(*t->constraint, length != duration_starts.end() &&
                                                                             *length < other.range.end);
                if (other.weekday_only || !(other.counted || other.ends_counted || shifted || other.dated || with_month)) {
                    return true;
                }
                std::optional<DaySpan> days = day_span(out[j].value);
                // A length counted from now with its clock time ("in two
                // weeks at 9") names the day it falls on all the same.
                if (const auto* at = out[j].value.get_if<resolved::Time>(); !days && shifted && at != nullptr) {
                    days = DaySpan{local_day(at->moment), local_day(at->moment)};
                }
                if (!days || days->first != days->last || days->first == weekday->first) return true;
                drop(i, SelectionCheck::WeekdayBesideDate);
                // Said right beside the weekday, a date with its month is what
                // was said; one further off was said of another time.
                const ByteRange a = facts[i].range, b = other.range;
                const std::uint32_t gap_start = std::min(a.end, b.end), gap_end = std::max(a.start, b.start);
                const bool next_to = std::ranges::none_of(facts, [&](const ReportedFacts& f) {
                    return f.range.start >= gap_start && f.range.end <= gap_end && f.range.start < f.range.end;
                });
                const bool kept = with_month && next_to;
                if (!kept && !other.has_month && weekday_of(days->first) != weekday_of(weekday->first)) {
                    drop(j, SelectionCheck::WeekdayBesideDate);
                }
                return true;
            });
        }
        // The values by end, sorted when a clock time first asks for the
        // value said before it.
        SmallVec<std::size_t, kUsualReported> by_end;
        for (std::size_t i = 0; i < out.size(); ++i) {
            // A bare number guessed as an hour is reported as such a guess; a
            // part of the day is not, latent or not ("fin de la soirée mardi" is
            // Tuesday's, not tonight), nor is an hour a bound word was said of
            // ("friday after 5" is no time after five today).
            // Or a bound its rule put on today ("ab 9 Uhr"), or a phrase of
            // hours of any day ("after work"): no day was said of either.
            const bool clock = facts[i].clock_only || facts[i].any_day_hours ||
                               (facts[i].bounded && facts[i].time_value() != nullptr &&
                                produce::clock_bound_put_on_today(*facts[i].time_value(), *facts[i].node->root_node));
            if (!clock || (facts[i].guessed && !facts[i].bounded)) continue;
            const std::optional<Moment> at = first_moment(out[i].value);
            if (!at) continue;
            const std::int64_t day = local_day(*at);
            neighbours_of().each(i, [&](std::size_t j) {
                if (facts[j].clock_only) return true;
                // Only a single day says which day the clock time is on: beside a
                // week or a month it may be any of their days. A part of the
                // day that runs into the next one ("friday night") is of one
                // day too; a weekend is not.
                const std::optional<DaySpan> days = day_span(out[j].value);
                const auto* stretch = out[j].value.get_if<resolved::TimeInterval>();
                constexpr std::int64_t kDaySeconds = 24 * 60 * 60;
                const bool part = stretch != nullptr && stretch->shape == resolved::IntervalShape::Between &&
                                  stretch->second &&
                                  stretch->second->unix_seconds() - stretch->first.unix_seconds() <= kDaySeconds;
                if (!days || days->last - days->first > (part ? 1 : 0)) return true;
                if (day < days->first || day > days->last) {
                    drop(i, SelectionCheck::ClockApartFromItsDay);
                    clocks_apart.push_back(facts[i].range);
                }
                return !dropped[i];
            });
            // A day said first and a clock time some words after it in the
            // same sentence, no other time between ("on friday | remind me to
            // call mom | at 3 pm"): the day is the clock time's. Said before
            // a day, a clock time may be of a thing the day is said of ("the
            // 3 pm class moves to friday"): only the words beside it say so.
            if (dropped[i]) continue;
            constexpr int kWordsAfterTheDay = 8;
            if (by_end.empty()) {
                by_end.resize(out.size());
                std::iota(by_end.begin(), by_end.end(), std::size_t{0});
                std::ranges::sort(by_end, {}, [&](std::size_t k) { return facts[k].range.end; });
            }
            // The value that ends last before the clock time starts.
            const auto after = std::ranges::upper_bound(by_end, facts[i].range.start, {},
                                                        [&](std::size_t k) { return facts[k].range.end; });
            if (after == by_end.begin()) continue;
            const std::size_t before = *std::prev(after);
            if (facts[before].clock_only || !facts[before].time) continue;
            const ByteRange b = facts[before].range;
            if (!near_in_phrase(text.substr(b.end, facts[i].range.start - b.end), kWordsAfterTheDay)) continue;
            const std::optional<DaySpan> days = day_span(out[before].value);
            if (days && days->first == days->last && (day < days->first || day > days->last)) {
                drop(i, SelectionCheck::ClockApartFromItsDay);
                clocks_apart.push_back(facts[i].range);
            }
        }
    }
    // A time counted by a duration ("21 days ago") right after another
    // duration and a comma ("1 month, 21 days ago") counts by their sum, of
    // which the rules read one part: neither is what was said.
    const auto blank_back = [&](std::size_t at) {
        while (at > 0 && (text[at - 1] == ' ' || text[at - 1] == '\t')) --at;
        return at;
    };
    constexpr std::string_view kIdeographicComma = "\u3001";
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (!facts[i].counted || !first_moment(out[i].value)) continue;
        std::size_t at = blank_back(facts[i].range.start);
        if (at > 0 && text[at - 1] == ',') {
            --at;
        } else if (at >= kIdeographicComma.size() &&
                   text.substr(at - kIdeographicComma.size()).starts_with(kIdeographicComma)) {
            at -= kIdeographicComma.size();
        } else {
            continue;
        }
        at = blank_back(at);
        if (!std::ranges::binary_search(duration_ends, static_cast<std::uint32_t>(at))) continue;
        drop(i, SelectionCheck::PartOfASum);
        for (std::size_t j = 0; j < out.size(); ++j) {
            if (out[j].value.kind() == ResolvedKind::Duration && facts[j].range.end == at) {
                drop(j, SelectionCheck::PartOfASum);
            }
        }
    }
    // And one that ends with its duration ("vor 2 Jahren, 3 Monaten").
    const auto blank_on = [&](std::size_t at) {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
        return at;
    };
    // Where the words after a comma right after `end` start, blanks around
    // it.
    const auto past_a_comma = [&](std::size_t end) -> std::optional<std::size_t> {
        std::size_t at = blank_on(end);
        if (at < text.size() && text[at] == ',') {
            ++at;
        } else if (text.substr(at).starts_with(kIdeographicComma)) {
            at += kIdeographicComma.size();
        } else {
            return std::nullopt;
        }
        return blank_on(at);
    };
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (!facts[i].ends_counted || !first_moment(out[i].value)) continue;
        const std::optional<std::size_t> after = past_a_comma(facts[i].range.end);
        if (!after) continue;
        const std::size_t at = *after;
        // The duration after the comma is a count of its own ("3 Monaten"),
        // not one said with a word ("pour 2h").
        if (!std::ranges::binary_search(duration_starts, static_cast<std::uint32_t>(at)) ||
            !std::ranges::binary_search(number_starts, static_cast<std::uint32_t>(at))) {
            continue;
        }
        drop(i, SelectionCheck::PartOfASum);
        for (std::size_t j = 0; j < out.size(); ++j) {
            if (out[j].value.kind() == ResolvedKind::Duration && facts[j].range.start == at) {
                drop(j, SelectionCheck::PartOfASum);
            }
        }
    }
    // Two durations joined by a comma, the second of finer units only than
    // the first ("1 hour, 20 minutes"): one length said in parts, a sum the
    // rules did not read, of which neither part is what was said. Lengths
    // of one unit ("2 hours, 3 hours") are a list.
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto* first = out[i].value.get_if<resolved::Duration>();
        const std::optional<Grain> finest = first != nullptr ? first->period.finest_grain() : std::nullopt;
        const std::optional<std::size_t> at = finest ? past_a_comma(facts[i].range.end) : std::nullopt;
        if (!at) continue;
        for (std::size_t j = 0; j < out.size(); ++j) {
            const auto* second = out[j].value.get_if<resolved::Duration>();
            const std::optional<Grain> coarsest = second != nullptr ? second->period.coarsest_grain() : std::nullopt;
            if (coarsest && facts[j].range.start == *at && *coarsest > *finest) {
                drop(i, SelectionCheck::PartOfASum);
                drop(j, SelectionCheck::PartOfASum);
            }
        }
    }
    remove_reported(out, facts, trace, [&](std::size_t i) { return dropped[i]; });
}

bool is_quantity_kind(DimensionKind k) {
    switch (k) {
        case DimensionKind::Number:
        case DimensionKind::Ordinal:
        case DimensionKind::AmountOfMoney:
        case DimensionKind::Percentage:
        case DimensionKind::Temperature:
        case DimensionKind::Duration:
            return true;
        default:
            return false;
    }
}


// The quantities of a parse (and the currencies), as neighbours of the
// values reported.
bool ends_in_a_letter(std::string_view text, const ByteRange& range) {
    if (range.end <= range.start) return false;
    std::uint32_t at = range.end - 1;
    while (at > range.start && !vokra::common::is_utf8_boundary(text, at)) --at;
    return is_alphabetic(decode_at(text, at).cp);
}

void read_quantity_spans(const Stash& stash, std::string_view text, QuantitySpans& spans) {
    spans.by_start.clear();
    spans.by_end.clear();
    spans.times.clear();
    spans.cycles.clear();
    spans.by_start.reserve(stash.size());
    if (const auto* times = stash.positions(static_cast<std::uint8_t>(DimensionKind::Time))) {
        spans.times.reserve(times->size());
    }
    // Whole zeros, by start: a number below one whose count is zero is a
    // decimal written so ("0.5", "zero point five"), no fraction a whole is
    // said with ("two and 0.5" are two numbers, "two and a half" one).
    SmallVec<ByteRange, 4> zeros;
    std::uint32_t position = 0;
    for (const ParsedNode& v : stash.values()) {
        const std::uint32_t at = position++;
        const DimensionKind kind = v.value.kind();
        if (kind == DimensionKind::Time) {
            // The stash's table of ranges: a long line's nodes lie all
            // over memory, and this sweep meets every value.
            const ByteRange r = stash.ranges()[at];
            spans.times.push_back(QuantitySpans::Time{r.start, r.end, at, value_is_latent(v.value)});
        }
        if (kind == DimensionKind::Cycle) {
            const ByteRange r = stash.ranges()[at];
            spans.cycles.push_back(QuantitySpans::Time{r.start, r.end, at, false});
        }
        if (!is_quantity_kind(kind) && kind != DimensionKind::MoneyUnit) continue;
        const ByteRange r = stash.ranges()[at];
        if (r.start >= r.end || r.end > text.size()) continue;
        const Decoded first_char = decode_at(text, r.start);
        const bool word = is_alphabetic(first_char.cp);
        bool fraction = false;
        const FloatValue* f = v.value.float_number();
        if (f != nullptr) {
            fraction = f->value > -1.0 && f->value < 1.0 && f->value != std::trunc(f->value);
        }
        const IntegerValue* i = v.value.integer();
        if (i != nullptr && i->value == 0 && kind == DimensionKind::Number) zeros.push_back(r);
        const bool one = i != nullptr && i->value == 1;
        const bool never_alone = i != nullptr && i->never_alone;
        const OrdinalNumber* ordinal = v.value.get_if<OrdinalNumber>();
        const bool first_or_second = ordinal != nullptr && ordinal->value <= 2;
        const char32_t first_cp = first_char.cp;
        const bool spaceless = is_of_spaceless_script(first_cp);
        const bool whole_word = spaceless || r.end == text.size() || !is_alphabetic(decode_at(text, r.end).cp);
        const std::string_view covered = text.substr(r.start, r.size());
        const bool one_word = std::ranges::none_of(covered, [](char c) { return c == ' ' || c == '\t' || c == '\n'; });
        const bool one_char = r.start + first_char.len == r.end;
        constexpr std::string_view kZero = "\u96F6";
        const bool ends_in_zero = !one_char && covered.ends_with(kZero);
        spans.by_start.push_back(QuantitySpans::Span{r.start, r.end, kind, word, fraction, one_word, one, one_char, never_alone, spaceless, whole_word, first_or_second, ends_in_zero, f != nullptr, at, i != nullptr && kind == DimensionKind::Number ? i->value : -1});
    }
    for (auto& sp : spans.by_start) {
        if (!sp.fraction || sp.kind != DimensionKind::Number) continue;
        sp.fraction = std::ranges::none_of(zeros, [&](const ByteRange& z) { return z.start == sp.start && z.end < sp.end; });
    }
    // A long line's values are sorted in sweeps over their offsets, which
    // keep values of one offset in stash order; a short list's values of one
    // offset are in no set order.
    thread_local std::vector<QuantitySpans::Span> spare_spans;
    thread_local std::vector<QuantitySpans::Time> spare_times;
    const int offset_bits = std::bit_width(text.size());
    const auto by_offsets = [](auto& items, auto& spare, int bits, auto key) {
        if (items.size() < kSweptFrom) {
            std::ranges::sort(items, {}, key);
        } else {
            sort_by_key_sweeps(items, spare, bits, key);
        }
    };
    // Times by start, then end. A short list is sorted by comparing the two
    // offsets, which orders it as their packed key would at less cost.
    const auto sort_times = [&](std::vector<QuantitySpans::Time>& items) {
        if (items.size() < kSweptFrom) {
            std::ranges::sort(items, [](const QuantitySpans::Time& a, const QuantitySpans::Time& b) {
                return a.start != b.start ? a.start < b.start : a.end < b.end;
            });
        } else {
            sort_by_key_sweeps(items, spare_times, 2 * offset_bits, [&](const QuantitySpans::Time& t) {
                return std::uint64_t{t.start} << offset_bits | t.end;
            });
        }
    };
    by_offsets(spans.by_start, spare_spans, offset_bits, [](const QuantitySpans::Span& sp) { return std::uint64_t{sp.start}; });
    spans.longest = 0;
    for (const auto& sp : spans.by_start) spans.longest = std::max(spans.longest, sp.end - sp.start);
    sort_times(spans.times);
    furthest_ends(spans.times, spans.times_reach);
    sort_times(spans.cycles);
    spans.by_end = spans.by_start;
    by_offsets(spans.by_end, spare_spans, offset_bits, [](const QuantitySpans::Span& sp) { return std::uint64_t{sp.end}; });
}

namespace {

// Whether the character before text[at) (at > 0) is no letter: a count
// there starts a word of its own ("일" of "월요일" counts nothing).
bool no_letter_before(std::string_view text, std::uint32_t at) {
    std::uint32_t prev = at - 1;
    while (prev > 0 && !vokra::common::is_utf8_boundary(text, prev)) --prev;
    return !is_alphabetic(decode_at(text, prev).cp);
}

}  // namespace

// Whether a time over `range` ends inside a measure that starts with a
// count inside the time and goes on past its end ("between two and four
// hours", "from 5 to 10 dollars"): the last number counts the measure and
// is no hour, and the time read from it is not what was said ("in 45 minutes
// 50" of "in 45 minutes | 50 percent"). A time that takes the unit word as
// its own clock word ends with it and stays.
bool ends_inside_a_measure(const QuantitySpans& spans, std::string_view text, const ByteRange& range) {
    bool measure = false, count = false;
    std::uint32_t at = UINT32_MAX;
    // Those that start inside the range, found by start: a long text holds
    // many, and every range would otherwise read them all from the first.
    const auto inside = std::ranges::upper_bound(spans.by_start, range.start, {}, &QuantitySpans::Span::start);
    for (const auto& sp : std::ranges::subrange(inside, spans.by_start.end())) {
        if (sp.start >= range.end) break;
        if (sp.start != at) {
            if (measure && count) return true;
            at = sp.start;
            measure = count = false;
        }
        if (!no_letter_before(text, sp.start)) continue;
        // The measure's count is the time's last number.
        count = count || (sp.kind == DimensionKind::Number && sp.end == range.end);
        // A measure that ends inside a word is none ("89 f" of "89 frei").
        measure = measure || (sp.end > range.end && sp.whole_word &&
                              (sp.kind == DimensionKind::Duration || sp.kind == DimensionKind::AmountOfMoney ||
                               sp.kind == DimensionKind::Temperature || sp.kind == DimensionKind::Percentage));
    }
    return measure && count;
}

// Whether a time over `range` counts only the first units of a sum of
// durations the rules read, which starts inside the time at a word of its
// own and goes on past its end, the time ending with a duration of those
// units ("the next 2 days" of "the next 2 days and 4 hours"). A time that
// starts inside the sum and reads on past it ("2 days ago" of "the last 3
// months and 2 days ago") says its last units are no part of one.
bool counts_first_units_of_a_sum(const QuantitySpans& spans, std::string_view text, const ByteRange& range) {
    const auto inside = std::ranges::upper_bound(spans.by_start, range.start, {}, &QuantitySpans::Span::start);
    for (const auto& sp : std::ranges::subrange(inside, spans.by_start.end())) {
        if (sp.start >= range.end) break;
        if (sp.kind != DimensionKind::Duration || !sp.whole_word || sp.end <= range.end) continue;
        // Its count starts a word ("2" of "next 2 days").
        if (!no_letter_before(text, sp.start)) continue;
        // The time ends with the first units of the sum, a duration of their
        // own: "23" of "a las 23 h" counts the hours of no sum.
        const auto same_start = std::ranges::equal_range(spans.by_start, sp.start, {}, &QuantitySpans::Span::start);
        if (std::ranges::none_of(same_start, [&](const QuantitySpans::Span& first) {
                return first.kind == DimensionKind::Duration && first.end == range.end;
            })) {
            continue;
        }
        bool cut = false;
        for (auto t = std::ranges::upper_bound(spans.times, sp.start, {}, &QuantitySpans::Time::start);
             !cut && t != spans.times.end() && t->start < sp.end; ++t) {
            cut = t->end > sp.end;
        }
        // Nor is a sum that ends inside a measure said after the time: it
        // took that measure's count ("twenty" of "in 45 minutes | twenty
        // dollars").
        for (auto m = std::ranges::lower_bound(spans.by_start, range.end, {}, &QuantitySpans::Span::start);
             !cut && m != spans.by_start.end() && m->start < sp.end; ++m) {
            cut = m->end > sp.end && m->whole_word &&
                  (m->kind == DimensionKind::AmountOfMoney || m->kind == DimensionKind::Percentage ||
                   m->kind == DimensionKind::Temperature);
        }
        if (!cut) return true;
    }
    return false;
}

// Whether a time over `range` ends in a number, or starts with a measure,
// that is joined to the count of another measure or to a number by a word
// the rules did not read (RuleSet::joins_a_counted_measure).
bool joins_a_counted_measure_at_an_end(const RuleSet& rules, const QuantitySpans& spans, std::string_view text,
                                       const ByteRange& range) {
    const auto at_end = std::ranges::lower_bound(spans.by_end, range.end, {}, &QuantitySpans::Span::end);
    for (const auto& sp : std::ranges::subrange(at_end, spans.by_end.end())) {
        if (sp.end > range.end) break;
        if (sp.start > range.start && sp.kind == DimensionKind::Number &&
            rules.joins_a_counted_measure(text, sp.start, sp.end, sp.kind, spans)) {
            return true;
        }
    }
    auto it = std::lower_bound(spans.by_start.begin(), spans.by_start.end(), range.start,
                               [](const QuantitySpans::Span& sp, std::uint32_t v) { return sp.start < v; });
    for (; it != spans.by_start.end() && it->start == range.start; ++it) {
        if (it->end <= range.end &&
            (it->kind == DimensionKind::Duration || it->kind == DimensionKind::AmountOfMoney) &&
            rules.joins_a_counted_measure(text, it->start, it->end, it->kind, spans)) {
            return true;
        }
    }
    // Or one that ends with such a measure, a second count after it ("in an
    // hour | or two").
    for (const auto& sp : std::ranges::subrange(at_end, spans.by_end.end())) {
        if (sp.end > range.end) break;
        if (sp.start > range.start && sp.kind == DimensionKind::Duration &&
            rules.joins_a_counted_measure(text, sp.start, sp.end, sp.kind, spans, true)) {
            return true;
        }
    }
    return false;
}

// Whether a time over `range` is said in numbers alone: no number written
// with a separator or a letter glued to it ("10:30", "5/3", "9h") and no
// word that changes a time (a part of the day, a 12-hour marker) read
// inside it, as `words`, those found over the range, say.
bool said_in_bare_numbers(std::string_view text, const ByteRange& range, RuleSet::TimeWords words) {
    // Digits glued to anything but digits or a dash of a range: "10:30",
    // "5/3", "9h", "5pm".
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    for (std::uint32_t i = range.start; i + 1 < range.end; ++i) {
        const char c = text[i + 1];
        if (digit(text[i]) && !digit(c) && c != ' ' && c != '\t' && c != '-') return false;
    }
    return words != RuleSet::TimeWords::Read;
}

// A year the rules still hold for latent, a bare number or one after a
// preposition ("in 15", "bis zu 35", "in einer"): nothing said it is a year.
bool is_unconfirmed_year(const Dimension& value) {
    const TimeValue* t = value.get_if<TimeValue>();
    if (t == nullptr || !t->latent) return false;
    if (t->form.kind() == FormKind::Year) return true;
    // Also with a word that made it an open interval ("23 から").
    if (!t->constraint || t->constraint->grain() != Grain::Year) return false;
    const StatedDateFields stated = stated_date_fields(*t->constraint);
    return stated.year > 0 && !stated.month;
}

// Whether a dash joins text[start, end) to digits or letters it did not take
// where the date is written with a dash between a month's name and its
// numbers ("Sep-23-2020", "el 1-Ene", "23-2020-septiembre").
bool dash_joins_unread_part(std::string_view text, std::uint32_t start, std::uint32_t end) {
    const auto letter = [&](std::uint32_t at) { return (text[at] | 0x20) >= 'a' && (text[at] | 0x20) <= 'z'; };
    const auto digit = [&](std::uint32_t at) { return text[at] >= '0' && text[at] <= '9'; };
    if (start >= end || end > text.size()) return false;
    if (end + 1 < text.size() && text[end] == '-' &&
        ((letter(end - 1) && digit(end + 1)) || (digit(end - 1) && letter(end + 1)))) {
        return true;
    }
    return start >= 2 && text[start - 1] == '-' &&
           ((letter(start) && digit(start - 2)) || (digit(start) && letter(start - 2)));
}

// Whether a day of the month said without its month, text[start, end), is
// joined to more of its date that the rules did not read: a month after a
// slash ("el 2/oct"), or a number right before the word that links it ("del
// 11" after "el 17"): the month is there, unread, and the day alone is not
// what was said.
bool day_joins_unread_date(const RuleSet& rules, std::string_view text, std::uint32_t start, std::uint32_t end) {
    const auto digit = [&](std::uint32_t at) { return at < text.size() && text[at] >= '0' && text[at] <= '9'; };
    const auto letter = [&](std::uint32_t at) {
        return at < text.size() && (((text[at] | 0x20) >= 'a' && (text[at] | 0x20) <= 'z') ||
                                    static_cast<unsigned char>(text[at]) >= 0x80);
    };
    if (start >= end || end > text.size()) return false;
    if (end < text.size() && digit(end - 1) && text[end] == '/' && letter(end + 1)) return true;
    std::uint32_t before = start;
    while (before > 0 && (text[before - 1] == ' ' || text[before - 1] == '\t')) --before;
    return before < start && before > 0 && digit(before - 1) && rules.starts_with_year_link(text, start);
}

// Whether text[start, end) is joined by a dash to digits it did not take
// ("desde 4-23", the "8 de la mañana" of "6-8 de la mañana"): a range or a
// date the rules did not read, of which a time is no piece. The same digits
// may still be a number ("+1-222").
bool dash_joins_unread_digits(std::string_view text, std::uint32_t start, std::uint32_t end) {
    const auto digit = [&](std::uint32_t at) { return at < text.size() && text[at] >= '0' && text[at] <= '9'; };
    if (start >= end || end > text.size()) return false;
    if (end < text.size() && text[end] == '-' && digit(end - 1) && digit(end + 1)) return true;
    return start >= 2 && text[start - 1] == '-' && digit(start - 2) && digit(start);
}

// A date that states no year, with a year written right after it that the
// rules did not read with it ("12 de janeiro, 2016", "August 99", "the last
// week of 2016"), or before it with its counter ("1402 年 11 月 7 日"), or a
// piece of a date written with dashes: not the date that was said.
bool leaves_year_unread(const Dimension& value, const RuleSet& rules, std::string_view text, std::uint32_t start,
                        std::uint32_t end) {
    const TimeValue* t = value.get_if<TimeValue>();
    if (t == nullptr || !t->constraint) return false;
    // Most dates have no digit or dash right beside them: nothing to look at.
    const auto digit_near = [&] {
        for (std::uint32_t at = end; at < text.size() && at < end + 16; ++at) {
            if (text[at] >= '0' && text[at] <= '9') return true;
        }
        return end < text.size() && (text[end] == '-' || text[end] == '/');
    };
    const auto digit_ahead = [&] {
        std::uint32_t at = start;
        while (at > 0 && (text[at - 1] == ' ' || text[at - 1] == '\t')) --at;
        return at > 0 && text[at - 1] >= '0' && text[at - 1] <= '9';
    };
    const bool before = start > 0 && (text[start - 1] == '-' || rules.has_year_before_cue() || digit_ahead());
    if (!before && !digit_near() && !rules.spoken_year_after(text, end)) return false;
    StatedDateFields stated = stated_date_fields(*t->constraint);
    // A span of days ("de 12 a 14 de julio") states what its ends state.
    if (const auto* span = constraint_as<SpanConstraint>(t->constraint.get())) {
        const StatedDateFields from = stated_date_fields(*span->start);
        const StatedDateFields to = stated_date_fields(*span->end);
        if (stated.year == 0) stated.year = from.year != 0 ? from.year : to.year;
        stated.month = stated.month || from.month || to.month;
        stated.day = stated.day || from.day || to.day;
    }
    const Grain grain = t->constraint->grain();
    if (stated.year) return false;
    if ((stated.month || stated.day) && dash_joins_unread_part(text, start, end)) return true;
    if (stated.day && !stated.month && grain == Grain::Day && day_joins_unread_date(rules, text, start, end)) return true;
    // A day counted from now too, but for today: "der letzte Tag von 2019"
    // is no yesterday, "hoy 2018" is today.
    const bool other_day_from_now = produce::is_other_unit_from_now(*t);
    if (!(stated.month || grain < Grain::Day || stated.day || other_day_from_now)) return false;
    return rules.unread_year_after(text, end, stated.month, stated.day, grain == Grain::Year) ||
           rules.unread_year_before(text, start);
}

// A month said without its day, with a day's number right after it ("avril
// 22", "Gen ventidue") or right before it ("16. Nov.") that the rules did
// not read with it: the day was said, and the month, or the first of its
// weekdays, is not what was said. A number with a clock word or more digits
// after it ("avril 22h", "avril 2027") is no day.
// Where the unread day before the month starts goes to `said_from`, so that
// a clock time said before the whole date is found beside it.
bool month_leaves_day_unread(const Dimension& value, std::string_view text, std::uint32_t start, std::uint32_t end,
                             std::span<const std::uint32_t> number_starts, std::uint32_t& said_from) {
    said_from = start;
    const TimeValue* t = value.get_if<TimeValue>();
    if (t == nullptr || !t->constraint) return false;
    const auto digit = [&](std::uint32_t i) { return i < text.size() && text[i] >= '0' && text[i] <= '9'; };
    const auto blank = [&](std::uint32_t i) { return i < text.size() && (text[i] == ' ' || text[i] == '\t'); };
    std::uint32_t at = end;
    while (blank(at)) ++at;
    bool day_after = false;
    if (at > end && digit(at)) {
        std::uint32_t after = at;
        int day = 0;
        while (digit(after) && after - at < 3) day = day * 10 + (text[after++] - '0');
        day_after = after - at <= 2 && !digit(after) && day >= 1 && day <= 31 &&
                    (after == text.size() || (!is_alphabetic(decode_at(text, after).cp) && text[after] != ':'));
    } else if (at > end && at < text.size() && std::ranges::binary_search(number_starts, at)) {
        day_after = is_alphabetic(decode_at(text, at).cp);
    }
    // A day's number ending at `e`: one or two digits, a dot or the letters
    // of an ordinal after them ("16.", "1ro", "2nd", "1º", "1ª").
    const auto day_ends_at = [&](std::uint32_t e, bool linked) {
        if (e > 0 && text[e - 1] == '.') {
            --e;
        } else if (e >= 2 && (text.substr(e - 2, 2) == "\u00BA" || text.substr(e - 2, 2) == "\u00AA")) {
            e -= 2;
        } else {
            static constexpr std::string_view kOrdinalEnds[] = {"ro", "do", "er", "st", "nd", "rd", "th", "o"};
            for (const std::string_view o : kOrdinalEnds) {
                // The last byte first: most places end in none of them.
                if (e > o.size() && text[e - 1] == o.back() && text.substr(e - o.size(), o.size()) == o &&
                    digit(e - o.size() - 1)) {
                    e -= static_cast<std::uint32_t>(o.size());
                    break;
                }
            }
        }
        std::uint32_t b = e;
        while (b > 0 && digit(b - 1) && e - b < 3) --b;
        said_from = b;
        if (!(b < e && e - b <= 2 && (b == 0 || !(digit(b - 1) || is_alphabetic(decode_before(text, b).cp))))) {
            return false;
        }
        // With a word between, only a day of a month is one ("32 de outubro"
        // is a count of something of October).
        int day = 0;
        for (std::uint32_t i = b; i < e; ++i) day = day * 10 + (text[i] - '0');
        return linked ? day >= 1 && day <= 31 : true;
    };
    bool day_before = false;
    std::uint32_t before = start;
    while (before > 0 && blank(before - 1)) --before;
    if (before < start && before > 0) {
        day_before = day_ends_at(before, false);
        // Or with a word of two letters between ("1ro de Ene", "5 of May").
        std::uint32_t w = before;
        while (w > 0 && before - w < 3 && text[w - 1] >= 'a' && text[w - 1] <= 'z') --w;
        if (!day_before && before - w == 2 && w > 0 && blank(w - 1)) {
            std::uint32_t e = w;
            while (e > 0 && blank(e - 1)) --e;
            day_before = e > 0 && e < w && day_ends_at(e, true);
        }
    }
    if (!day_before) said_from = start;
    if (!day_after && !day_before) return false;
    const StatedDateFields stated = stated_date_fields(*t->constraint);
    if (stated.month && !stated.day && (day_before || (stated.year == 0 && t->constraint->grain() >= Grain::Month))) {
        return true;
    }
    // So does a span whose first end is such a month, the word between the
    // day and the month taken for the span's opener ("9 | de outubro na
    // quinta até segunda"): the span is from no time that was said.
    const auto* span = constraint_as<SpanConstraint>(t->constraint.get());
    if (!day_before || span == nullptr) return false;
    const StatedDateFields first = stated_date_fields(*span->start);
    return first.month && !first.day;
}

// Whether a date written in digits starts at text[at]: digits, then "/",
// "-" or "." and a digit ("3/14/2025"), not a bare number ("de 9 a 11").
bool written_date_at(std::string_view text, std::uint32_t at) {
    const auto digit = [&](std::uint32_t i) { return i < text.size() && text[i] >= '0' && text[i] <= '9'; };
    std::uint32_t i = at;
    while (digit(i) && i - at < 4) ++i;
    return i > at && i + 1 < text.size() && (text[i] == '/' || text[i] == '-' || text[i] == '.') && digit(i + 1);
}

// Whether a time is a span of days of a month that does not state the month
// ("entre el 4 y el 9"). A word after it is its month far more often than
// after a single day ("el día 20 de pagar" is no month).
bool spans_days_only(const TimeValue& t) {
    const auto* span = t.constraint ? constraint_as<SpanConstraint>(t.constraint.get()) : nullptr;
    if (span == nullptr) return false;
    const StatedDateFields start = stated_date_fields(*span->start);
    const StatedDateFields end = stated_date_fields(*span->end);
    return start.day && end.day && !start.month && !end.month && start.year == 0 && end.year == 0;
}

// Where a clock time written in digits ("19:30", "7 : 00") lies right
// after text[.., end), white space between at most; none when there is none.
std::optional<ByteRange> clock_in_digits_after(std::string_view text, std::uint32_t end) {
    const auto digit = [&](std::uint32_t at) { return at < text.size() && text[at] >= '0' && text[at] <= '9'; };
    const auto spaces = [&](std::uint32_t at) {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
        return at;
    };
    const std::uint32_t start = spaces(end);
    std::uint32_t at = start;
    if (!digit(at)) return std::nullopt;
    ++at;
    if (digit(at)) ++at;
    at = spaces(at);
    if (at < text.size() && text[at] == ':') {
        ++at;
    } else if (text.substr(at).starts_with("\uFF1A")) {
        at += 3;
    } else {
        return std::nullopt;
    }
    at = spaces(at);
    if (!digit(at) || !digit(at + 1) || digit(at + 2)) return std::nullopt;
    return ByteRange{start, at + 2};
}

// Whether a value is one day, neither a part of one nor more days.
bool names_one_day(const ResolvedValue& value) {
    const auto* t = value.get_if<resolved::Time>();
    if (t == nullptr || t->grain != Grain::Day) return false;
    const std::optional<DaySpan> days = day_span(value);
    return days && days->first == days->last;
}

// The most bytes between a weekday and the date it is said beside.
constexpr std::uint32_t kWeekdayGap = 8;

// A weekday alone ("月曜日", "next monday" is no such), said right before or
// after one of `dates`, with white space, a comma or "、" between at most.
bool weekday_beside(std::span<const ByteRange> dates, std::string_view text, ByteRange weekday) {
    const auto only_separators = [&](std::uint32_t from, std::uint32_t to) {
        if (from > to || to - from > kWeekdayGap) return false;
        std::string_view gap = text.substr(from, to - from);
        while (!gap.empty()) {
            if (gap.front() == ' ' || gap.front() == ',' || gap.front() == '\t') {
                gap.remove_prefix(1);
            } else if (gap.starts_with("\u3001")) {
                gap.remove_prefix(3);
            } else {
                return false;
            }
        }
        return true;
    };
    return std::ranges::any_of(dates, [&](const ByteRange& d) {
        return only_separators(d.end, weekday.start) || only_separators(weekday.end, d.start);
    });
}

// Whether the word before `start`, past blanks, is digits with letters or an
// ordinal's mark glued after them ("2e", "2d", "3ª") that no value of the
// stash reads whole: an ordinal written in a way the rules do not read.
bool unread_ordinal_in_digits_before(const Stash& stash, std::string_view text, std::uint32_t start) {
    const std::uint32_t end = before_blanks(text, start);
    if (end == start) return false;
    std::uint32_t from = end;
    while (from > 0 && !is_space_or_tab(text[from - 1])) --from;
    std::uint32_t letters = from;
    while (letters < end && text[letters] >= '0' && text[letters] <= '9') ++letters;
    if (letters == from || letters == end) return false;
    for (std::uint32_t i = letters; i < end; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80 && !std::isalpha(c)) return false;
    }
    const ByteRange* range = stash.ranges();
    for (std::size_t i = 0; i < stash.size(); ++i, ++range) {
        if (range->start <= from && range->end >= end) return false;
    }
    return true;
}

// A weekday, a weekend or a week with an ordinal or a count right before it
// that the rules did not read with it ("the third Tuesday", "第 三 火曜日",
// "le dernier | week-end", "le 2e lundi"): which one was meant is not known,
// and the next one is not what was said.
bool leaves_count_unread(const Dimension& value, const RuleSet& rules, const OrdinalEnds& ordinals,
                         const Stash& stash, std::string_view text, std::uint32_t start) {
    const TimeValue* t = value.get_if<TimeValue>();
    if (t == nullptr || !t->constraint) return false;
    if (!ordinals.right_before(text, start) && !rules.counted_before(text, start) &&
        !unread_ordinal_in_digits_before(stash, text, start)) {
        return false;
    }
    if (t->form.kind() == FormKind::DayOfWeek || t->form.kind() == FormKind::PartOfWeek ||
        t->constraint->grain() == Grain::Week || without_weekdays(t->constraint) != t->constraint) {
        return true;
    }
    // Also a time that starts with such a weekday or week and spans more
    // ("the third Tuesday evening", "第 三 火曜日 の 夜"), whose value no
    // longer shows the weekday; a date with its day stands ("2nd Monday
    // July 11th" is July 11th after a 2nd).
    if (fixes_day_of_month(*t->constraint)) return false;
    return std::ranges::any_of(stash.values(), [&](const ParsedNode& v) {
        const TimeValue* w = v.value.get_if<TimeValue>();
        return w != nullptr && w->constraint && v.root_node->byte_range.start == start &&
               (w->form.kind() == FormKind::DayOfWeek || w->form.kind() == FormKind::PartOfWeek ||
                w->constraint->grain() == Grain::Week);
    });
}

// Where t[i] marks a group of digits ("1,500", "1 500", "1.500", a
// no-break or narrow space) between a digit before it and one after it in
// t: the offset of that digit after, else 0.
std::size_t digit_group_mark(std::string_view t, std::size_t i) {
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (i == 0 || i >= t.size() || !digit(t[i - 1])) return 0;
    std::size_t after = i;
    if (t[i] == ',' || t[i] == '.' || t[i] == ' ' || t[i] == '\'') {
        after = i + 1;
    } else if (t.substr(i).starts_with("\u00A0")) {
        after = i + 2;
    } else if (t.substr(i).starts_with("\u202F")) {
        after = i + 3;
    }
    return after > i && after < t.size() && digit(t[after]) ? after : 0;
}

bool year_piece_in_digit_groups(std::string_view text, const Node& n) {
    if (n.payload == static_cast<std::uint8_t>(Grain::Year)) {
        const std::string_view t = text.substr(n.byte_range.start, n.byte_range.size());
        for (std::size_t i = 1; i + 1 < t.size(); ++i) {
            if (digit_group_mark(t, i) != 0) return true;
        }
    }
    return std::ranges::any_of(n.children, [&](const NodeRef& c) { return year_piece_in_digit_groups(text, *c); });
}

// What a time states of its date when the year it states lies outside the
// context's years (the seventy years either way that bound the walks of
// what recurs); none when it states no year, or one inside them.
std::optional<StatedDateFields> stated_outside(const TimeValue& t, const TimeContext& context) {
    if (!t.constraint) return std::nullopt;
    const StatedDateFields stated = stated_date_fields(*t.constraint);
    if (stated.year <= 0 || (stated.year >= context.min.start.local().year &&
                             stated.year <= context.max.start.local().year)) {
        return std::nullopt;
    }
    return stated;
}

// A time that states a year that far and resolved to nothing ("Friday 5
// December 1391"): no piece of it is the date that was said.
bool states_year_outside(const Dimension& value, const TimeContext& context) {
    const TimeValue* t = value.get_if<TimeValue>();
    return t != nullptr && stated_outside(*t, context).has_value();
}

// A time that states only a year, that far.
bool states_only_a_far_year(const TimeValue& t, const TimeContext& context) {
    const auto stated = stated_outside(t, context);
    return stated && !stated->month && !stated->day;
}

// Where a day said by its number lies beside a month's or a weekday's name
// that no reported time reads with it, so that the date was said and not
// read: the number glued to the name by brackets, a slash, a dash or a dot
// ("Mar/14(Wed)", "(dec-18)", "Wed.14.Mar"), or, where `after_clocks`
// holds the end of a time of the clock reported without its date, a number
// after it (a comma and blanks between at most) with a month's name after
// the number, a linking word between at most, that no reported time reads
// with the number ("9pm, 3 of Xyz", "las 9, tres de Xyz"). A name is a word
// the rules read as a month or a weekday, or, after such a time, a short
// word they read as nothing, written as a shortened month's name is: with a
// capital or a dot ("Xyz", "jan."). With no such time before it, a number
// in digits before a short word with both, inside a sentence, is one too
// ("Mi., 14. Mrz. um 12 Uhr").
// A glued date spans its words from blank to blank, so that a clock time
// glued to it is inside it; the other from the number to the name.
class UnreadDaySpots {
public:
    UnreadDaySpots(const Stash& stash, const RuleSet& rules, const MappedText& text,
                   std::span<const ReportedFacts> facts, std::span<const std::uint32_t> after_clocks,
                   std::span<const ByteRange> days_without_month)
        : stash_(stash), rules_(rules), mapped_(text), text_(text.text()), facts_(facts) {
        for (std::uint32_t at = 0; at < text_.size(); ++at) {
            if (!digit(at) || (at > 0 && (digit(at - 1) || letter_before(at)))) continue;
            std::uint32_t e = at;
            while (digit(e)) ++e;
            if (e - at > 2 || day_value(at, e) < 1 || day_value(at, e) > 31 ||
                (e < text_.size() && text_[e] == ':') || (at > 0 && text_[at - 1] == ':')) {
                at = e;
                continue;
            }
            if (!letter(e)) glued_beside(ByteRange{at, e});
            const std::uint32_t mark = ordinal_mark_end(e);
            // A day written as an ordinal with more than a dot ("1.º",
            // "3rd") is a day of whatever month is said after it.
            const bool ordinal = mark > e + 1 || (mark > e && text_[e] != '.');
            counted_from(at, day_number_end(at), ordinal ? Before::AnythingOrdinal : Before::Anything);
            if (mark > e) after_a_weekday(ByteRange{at, mark}, e);
            at = e;
        }
        for (const std::uint32_t end : after_clocks) counted_after(end);
        // A day read without its month, the month said after it ("alle 21,
        // il 3 di Xyz" read as the 3rd at 21:00): the whole time is a piece.
        for (const ByteRange& d : days_without_month) counted_from(d.start, d.end, Before::TimeOfTheDay);
    }
    const std::vector<ByteRange>& glued() const noexcept { return glued_; }
    const std::vector<ByteRange>& counted() const noexcept { return counted_; }

private:
    bool digit(std::uint32_t at) const { return at < text_.size() && text_[at] >= '0' && text_[at] <= '9'; }
    bool letter(std::uint32_t at) const { return at < text_.size() && is_alphabetic(decode_at(text_, at).cp); }
    bool blank(std::uint32_t at) const { return at < text_.size() && (text_[at] == ' ' || text_[at] == '\t'); }
    // Whether the character that ends at `at` is a letter.
    bool letter_before(std::uint32_t at) const {
        if (at == 0 || at > text_.size()) return false;
        std::uint32_t from = at - 1;
        while (from > 0 && !vokra::common::is_utf8_boundary(text_, from)) --from;
        return letter(from);
    }
    static bool glue(char c) { return c == '/' || c == '-' || c == '.' || c == '(' || c == ')' || c == '[' || c == ']'; }
    int day_value(std::uint32_t from, std::uint32_t to) const {
        int v = 0;
        for (std::uint32_t i = from; i < to; ++i) v = v * 10 + (text_[i] - '0');
        return v;
    }
    // The names read in the parse, found once asked for.
    const std::vector<ByteRange>& names() {
        if (names_) return *names_;
        names_.emplace();
        for (const ParsedNode& v : stash_.values()) {
            const TimeValue* t = v.value.get_if<TimeValue>();
            if (t == nullptr) continue;
            const FormKind k = t->form.kind();
            if (k != FormKind::Month && k != FormKind::DayOfWeek) continue;
            const ByteRange r = v.root_node->byte_range;
            if (r.start < r.end && text_.substr(r.start, r.size()).find_first_of(" \t") == std::string_view::npos) {
                names_->push_back(r);
                if (k == FormKind::Month) months_.add(r);
            }
        }
        months_.sort();
        return *names_;
    }
    // The names that start (by_end: end) at `at`, in the order of names().
    std::span<const std::uint32_t> names_at(std::uint32_t at, bool by_end) {
        auto& order = by_end ? names_by_end_ : names_by_start_;
        const auto key = [&](std::uint32_t i) { return by_end ? names()[i].end : names()[i].start; };
        if (!order) {
            order.emplace(names().size());
            std::iota(order->begin(), order->end(), std::uint32_t{0});
            std::ranges::stable_sort(*order, {}, key);
        }
        return std::ranges::equal_range(*order, at, {}, key);
    }
    // The positions of the numbers and ordinals of the stash that start at
    // `at`: a long text holds many, and each day's number of it asks after
    // those of its own place.
    std::span<const std::uint32_t> numbers_at(std::uint32_t at) const {
        const auto start_of = [&](std::uint32_t pos) { return stash_.ranges()[pos].start; };
        if (!numbers_by_start_) {
            numbers_by_start_.emplace();
            for (const DimensionKind kind : {DimensionKind::Number, DimensionKind::Ordinal}) {
                const auto* positions = stash_.positions(static_cast<std::uint8_t>(kind));
                if (positions != nullptr) numbers_by_start_->insert(numbers_by_start_->end(), positions->begin(), positions->end());
            }
            std::ranges::sort(*numbers_by_start_, {}, start_of);
        }
        return std::ranges::equal_range(*numbers_by_start_, at, {}, start_of);
    }
    // Whether a value of the stash starts at `at`: one bit for each place,
    // set in one pass over the stash when first asked for.
    bool value_starts_at(std::uint32_t at) const {
        if (starts_.empty()) {
            starts_.assign(text_.size() / 64 + 1, 0);
            for (std::size_t pos = 0; pos < stash_.size(); ++pos) {
                const std::uint32_t start = stash_.ranges()[pos].start;
                if (start <= text_.size()) starts_[start >> 6] |= std::uint64_t{1} << (start & 63);
            }
        }
        return at <= text_.size() && ((starts_[at >> 6] >> (at & 63)) & 1) != 0;
    }
    // The times reported (dates: those of them with a month), by place,
    // read when first asked for.
    const RangesByStart& reported(bool dates) const {
        if (!times_) {
            times_.emplace();
            dates_.emplace();
            for (const ReportedFacts& f : facts_) {
                if (!f.time) continue;
                times_->add(f.range);
                if (f.has_month) dates_->add(f.range);
            }
            times_->sort();
            dates_->sort();
        }
        return dates ? *dates_ : *times_;
    }
    bool read_together(const ByteRange& a, const ByteRange& b) const {
        return reported(false).holding(ByteRange{std::min(a.start, b.start), std::max(a.end, b.end)});
    }
    bool read_as_date(const ByteRange& a) const { return reported(true).holding(a); }
    void glued_beside(const ByteRange day) {
        std::uint32_t after = day.end;
        while (after < text_.size() && after - day.end < 3 && glue(text_[after])) ++after;
        std::uint32_t before = day.start;
        while (before > 0 && day.start - before < 3 && glue(text_[before - 1])) --before;
        if (!(after > day.end && letter(after)) && !(before < day.start && letter_before(before))) return;
        // The names glued on either side, in the order of names().
        SmallVec<std::uint32_t, 4> beside;
        if (after > day.end) {
            for (const std::uint32_t i : names_at(after, false)) beside.push_back(i);
        }
        if (before < day.start) {
            for (const std::uint32_t i : names_at(before, true)) beside.push_back(i);
        }
        std::sort(beside.begin(), beside.end());
        for (const std::uint32_t i : beside) {
            const ByteRange name = names()[i];
            const bool glued = (after > day.end && name.start == after) || (before < day.start && name.end == before);
            if (!glued || read_together(day, name)) continue;
            // A date read with its month is what was said, and a weekday
            // glued to it is left to the date; a month glued to a day read
            // with another is not.
            if (!stash_month_at(name) && read_as_date(day)) continue;
            std::uint32_t from = std::min(day.start, name.start), to = std::max(day.end, name.end);
            while (from > 0 && !blank(from - 1) && text_[from - 1] != ',') --from;
            while (to < text_.size() && !blank(to) && text_[to] != ',') ++to;
            glued_.push_back(ByteRange{from, to});
            return;
        }
    }
    // The end of the mark that makes the digits ending at `e` an ordinal
    // ("23.", "23rd", "1er", "2e", "3ro", "23º", "23°"), `e` if none.
    std::uint32_t ordinal_mark_end(std::uint32_t e) const {
        static constexpr std::string_view kMarks[] = {
            ".\u00BA", ".\u00AA", ".", "\u00B0", "\u00BA", "\u00AA", "st", "nd", "rd", "th", "er", "re", "ro", "do", "to", "mo", "vo", "no", "e", "o", "a"};
        if (e >= text_.size()) return e;
        for (const std::string_view m : kMarks) {
            // The first byte first: most days are followed by none of them.
            if (text_[e] != m[0] || !text_.substr(e).starts_with(m)) continue;
            const auto end = static_cast<std::uint32_t>(e + m.size());
            if (!letter(end) && !digit(end)) return end;
        }
        return e;
    }
    // A day written as an ordinal right after a weekday's name, white space
    // or a comma between ("Freitag, 23.", "viernes 23º"), where no time
    // reads the two: the weekday names that date, which the rules did not
    // read. A dot alone may end the sentence ("venerdì 4. Poi..."): a time
    // that reads the weekday with the day's digits reads the two.
    void after_a_weekday(const ByteRange day, std::uint32_t digits_end) {
        std::uint32_t back = day.start;
        while (back > 0 && day.start - back < 3 && (blank(back - 1) || text_[back - 1] == ',')) --back;
        if (back == day.start || !letter_before(back) || read_as_date(day)) return;
        const bool dot_alone = day.end == digits_end + 1 && text_[digits_end] == '.';
        for (const std::uint32_t i : names_at(back, true)) {
            const ByteRange name = names()[i];
            if (name.end != back || stash_month_at(name) || read_together(day, name) ||
                (dot_alone && read_together(ByteRange{day.start, digits_end}, name))) {
                continue;
            }
            counted_.push_back(ByteRange{name.start, day.end});
            return;
        }
    }
    // Whether the stash holds a month's name over `name`, one of names():
    // such a month is one of them too.
    bool stash_month_at(const ByteRange& name) {
        names();
        return months_.has(name);
    }
    std::uint32_t skip_blanks(std::uint32_t at) const {
        while (blank(at)) ++at;
        return at;
    }
    // The end of a day's number starting at `at`: digits 1 to 31, or a
    // number or an ordinal of the parse said in words; `at` if none.
    std::uint32_t day_number_end(std::uint32_t at) const {
        if (digit(at)) {
            std::uint32_t e = at;
            while (digit(e)) ++e;
            if (e - at > 2 || day_value(at, e) < 1 || day_value(at, e) > 31) return at;
            if (e < text_.size() && text_[e] == '.') ++e;
            while (letter(e) && e - at < 5) e += decode_at(text_, e).len;  // "1st", "1er", "1º"
            return letter(e) ? at : e;
        }
        std::uint32_t best = at;
        for (const std::uint32_t i : numbers_at(at)) {
            const ParsedNode& v = stash_.at(i);
            const ByteRange r = v.root_node->byte_range;
            if (r.start != at || r.end <= best || letter(r.end)) continue;
            if (is_a_days_number(v.value)) best = r.end;
        }
        return best;
    }
    // Whether the sentence has a capital at `at` and no capital after it:
    // the text read is lower-cased, the capital is the sentence's.
    bool capital_at(std::uint32_t at) const {
        const std::string& said = mapped_.original();
        const std::uint32_t first = mapped_.original_start(at);
        if (first >= said.size() || said[first] < 'A' || said[first] > 'Z') return false;
        const std::uint32_t second = mapped_.original_start(at + 1);
        return second >= said.size() || !(said[second] >= 'A' && said[second] <= 'Z');
    }
    // Whether a short word the parse reads as nothing starts at `at`,
    // written as a shortened month's name is: three or four letters, with
    // a capital or a dot after them; its letters end at `end`.
    bool unread_short_name(std::uint32_t at, std::uint32_t& end) const {
        end = at;
        while (end < text_.size() && ((text_[end] | 0x20) >= 'a' && (text_[end] | 0x20) <= 'z')) ++end;
        if (end - at < 3 || end - at > 4 || letter(end) || digit(end)) return false;
        const bool dotted = end < text_.size() && text_[end] == '.';
        if (!capital_at(at) && !dotted) return false;
        return !value_starts_at(at);
    }
    void counted_after(std::uint32_t clock_end) {
        std::uint32_t at = skip_blanks(clock_end);
        if (at < text_.size() && text_[at] == ',') at = skip_blanks(at + 1);
        if (at == clock_end) return;
        // A word that names a day by its number may come first ("alle 21,
        // il 3 Xyz").
        if (const std::uint32_t word = rules_.day_number_word_end(text_, at); word > at && blank(word)) {
            at = skip_blanks(word);
        }
        counted_from(at, day_number_end(at), Before::Clock);
    }
    // What comes before a day's number that a month's name may follow.
    enum class Before : std::uint8_t {
        // A clock time of no date and a comma ("9pm, 3 Xyz").
        Clock,
        // The rest of a time that read the day without its month ("alle
        // 21, il 3 de Xyz").
        TimeOfTheDay,
        // Anything: the number is in digits, or written as an ordinal.
        Anything,
        AnythingOrdinal,
    };
    // A day's number over text[at, day_end) with a month's name after it,
    // a linking word between at most. After a clock time the name is one
    // the rules read, or a short one they do not with a capital or a dot;
    // after a time that read the day alone, a short one also needs the
    // linking word or its dot (a capital alone may start a name: "on the
    // 3rd Bob comes"). After anything else it is only a short one with its
    // capital and a dot that ends no sentence ("14. Mrz. um 12 Uhr"): a
    // name the rules read with a number beside it may be another value's
    // ("$12 December 27"), unless the number is written as an ordinal ("el
    // 1.º de julio").
    void counted_from(std::uint32_t at, std::uint32_t day_end, Before before) {
        if (day_end == at) return;
        std::uint32_t name_at = skip_blanks(day_end);
        if (name_at == day_end || !letter(name_at)) return;
        bool linked = false;
        if (rules_.starts_with_year_link(text_, name_at)) {
            std::uint32_t e = name_at;
            while (letter(e)) e += decode_at(text_, e).len;
            const std::uint32_t next = skip_blanks(e);
            if (next == e) return;
            name_at = next;
            linked = true;
        }
        const ByteRange day{at, day_end};
        std::uint32_t name_end = name_at;
        if (before != Before::Anything) {
            for (const std::uint32_t i : names_at(name_at, false)) {
                const ByteRange name = names()[i];
                if (name.start == name_at && stash_month_at(name) && !read_together(day, name)) name_end = name.end;
            }
        }
        if (name_end == name_at) {
            if (!unread_short_name(name_at, name_end)) return;
            const bool dotted = name_end < text_.size() && text_[name_end] == '.';
            if (before == Before::TimeOfTheDay && !linked && !dotted) return;
            if (before == Before::Anything || before == Before::AnythingOrdinal) {
                // With its capital and its dot, and more of the sentence
                // after it.
                const std::uint32_t next = skip_blanks(name_end + 1);
                const bool ends = next > name_end + 1 && next < text_.size() && !capital_at(next);
                if (!dotted || !capital_at(name_at) || !ends) return;
                ++name_end;
            }
        }
        if (read_together(day, ByteRange{name_at, name_end})) return;
        counted_.push_back(ByteRange{at, name_end});
    }

    const Stash& stash_;
    const RuleSet& rules_;
    const MappedText& mapped_;
    std::string_view text_;
    std::span<const ReportedFacts> facts_;
    mutable std::optional<RangesByStart> times_;
    mutable std::optional<RangesByStart> dates_;
    std::optional<std::vector<ByteRange>> names_;
    RangesByStart months_;  // the names of months among names()
    // Indices of names() by start and by end, of the stash by start, made
    // when first asked for.
    std::optional<std::vector<std::uint32_t>> names_by_start_;
    std::optional<std::vector<std::uint32_t>> names_by_end_;
    mutable std::optional<std::vector<std::uint32_t>> numbers_by_start_;
    mutable std::vector<std::uint64_t> starts_;
    std::vector<ByteRange> glued_;
    std::vector<ByteRange> counted_;
};

// Dates a reported value is asked about, looked up by place: each value of
// a long text asks after the dates beside it, and reading every date of the
// text for each would cost their product.
class DatesBeside {
public:
    explicit DatesBeside(std::span<const ByteRange> dates) : by_end_(dates.begin(), dates.end()) {
        std::ranges::sort(by_end_, {}, &ByteRange::end);
        by_start_.reserve(dates.size());
        for (const ByteRange d : dates) by_start_.add(d);
        by_start_.sort();
    }

    // Whether one is near `a` in its phrase (near_in_phrase of the text
    // between). The gap to a farther date holds the gap to the nearest on
    // that side, and so as many words and stops at least: the nearest ones
    // tell.
    bool near(std::string_view text, ByteRange a) const {
        const auto before = std::ranges::upper_bound(by_end_, a.start, {}, &ByteRange::end);
        if (before != by_end_.begin() && near_in_phrase(text.substr(std::prev(before)->end, a.start - std::prev(before)->end))) {
            return true;
        }
        const auto after = by_start_.starting_in(a.end, ~std::uint32_t{0});
        return !after.empty() && after.front().end > a.start &&
               near_in_phrase(text.substr(a.end, after.front().start - a.end));
    }
    // Whether one overlaps `a`.
    bool overlaps(ByteRange a) const {
        return std::ranges::any_of(by_start_.near(a, 0),
                                   [&](const ByteRange& d) { return a.start < d.end && d.start < a.end; });
    }
    // Those that end or start within `gap` bytes of `a`, or overlap it.
    std::span<const ByteRange> around(ByteRange a, std::uint32_t gap) const { return by_start_.near(a, gap); }
    // The latest end before `at`, if one ends before it.
    std::optional<std::uint32_t> end_before(std::uint32_t at) const {
        const auto it = std::ranges::lower_bound(by_end_, at, {}, &ByteRange::end);
        return it == by_end_.begin() ? std::nullopt : std::optional(std::prev(it)->end);
    }
    // Those that start after `at`, by start.
    std::span<const ByteRange> starting_after(std::uint32_t at) const {
        return by_start_.starting_in(at + 1, ~std::uint32_t{0});
    }

private:
    std::vector<ByteRange> by_end_;
    RangesByStart by_start_;
};
}  // namespace

SentenceChecks::SentenceChecks(const SentenceParse& parse, const RuleSet& rules, const TimeContext& context,
                               CheckLists& lists)
    : parse(parse), rules(rules), text(parse.text.text()), context(context), lists(lists), ordinals(parse.stash),
      from_to_spans(parse.stash, text, lists.from_to_timed, lists.from_to_clocks) {
    // Sized once from the stash's count of each kind: grown a value at a
    // time, each list would be allocated again and again for every sentence.
    const auto count_of = [&](DimensionKind kind) {
        const auto* at = parse.stash.positions(static_cast<std::uint8_t>(kind));
        return at == nullptr ? std::size_t{0} : at->size();
    };
    lists.bare_time_starts.reserve(count_of(DimensionKind::Time));
    lists.number_starts.reserve(count_of(DimensionKind::Number));
    lists.duration_starts.reserve(count_of(DimensionKind::Duration));
    lists.duration_ends.reserve(count_of(DimensionKind::Duration));
    // Each value's range from the stash's table, not from its node.
    const ByteRange* ranges = parse.stash.ranges();
    SmallVec<ByteRange, 4> stretches;
    // Every date said with its day and month, whatever its first word.
    SmallVec<ByteRange, 8> dates;
    for (const ParsedNode& v : parse.stash.values()) {
        const ByteRange r = *ranges++;
        if (v.value.kind() == DimensionKind::Time) {
            const TimeValue& t = *v.value.get_if<TimeValue>();
            if (!t.direction) lists.bare_time_starts.push_back(r.start);
            if (!t.latent && produce::is_unit_from_now(t) && t.constraint->grain() <= Grain::Day) {
                lists.units_from_now.push_back(r);
            }
            if (!t.latent && (t.form.kind() == FormKind::MonthDay || t.form.kind() == FormKind::YearMonthDay)) {
                dates.push_back(r);
                // Digits inside a word ("30" of "7h30") start no day.
                const char before = r.start > 0 ? static_cast<char>(text[r.start - 1] | 0x20) : ' ';
                if (r.start < text.size() && text[r.start] >= '0' && text[r.start] <= '9' &&
                    !(before >= 'a' && before <= 'z')) {
                    lists.month_days.push_back(r);
                }
            }
        }
        if (const CycleValue* cycle = v.value.get_if<CycleValue>()) {
            lists.unit_words.push_back({r.start, cycle->grain, r.end});
        }
        if (v.value.kind() == DimensionKind::Number) lists.number_starts.push_back(r.start);
        if (v.value.kind() != DimensionKind::Duration) continue;
        lists.duration_starts.push_back(r.start);
        lists.duration_ends.push_back(r.end);
        if (const DurationAmount* d = v.value.get_if<DurationAmount>(); d->prefixed) stretches.push_back(r);
    }
    if (!stretches.empty()) {
        const ByteRange* at = parse.stash.ranges();
        for (const ParsedNode& v : parse.stash.values()) {
            const ByteRange r = *at++;
            if (v.value.kind() != DimensionKind::Time) continue;
            // A clock time with its minutes reads on past the stretch with
            // words of its own ("sept heures moins le quart" of "pour sept
            // heures | moins le quart"): the stretch is no stretch there.
            if (const auto* tod = v.value.get_if<TimeValue>()->form.get_if<forms::TimeOfDay>();
                tod != nullptr && tod->value.kind != TimeOfDayForm::Kind::Hour) {
                continue;
            }
            // Past every stretch that holds its start: "5h30" of "pour
            // 5h30" ends no later than the stretch of "pour 5h" goes on.
            std::optional<ByteRange> left;
            bool past_all = true;
            for (const ByteRange& p : stretches) {
                if (p.start >= r.start || r.start >= p.end) continue;
                past_all = past_all && p.end < r.end;
                if (!left || p.end > left->end) left = p;
            }
            if (left && past_all) {
                lists.times_in_stretches.push_back(v.root_node.get());
                lists.stretch_starts.push_back(ByteRange{left->end, r.end});
            }
        }
        std::ranges::sort(lists.times_in_stretches);
    }
    for (auto* offsets : {&lists.bare_time_starts, &lists.duration_starts, &lists.duration_ends, &lists.number_starts}) {
        sort_offsets(*offsets, lists.offset_bits);
    }
    // A unit counted by a duration said with it ("in 3 days") is itself a
    // stretch from now: an offset beside it ("in 3 days, in 20 minutes") is a
    // second one, not counted from inside it.
    std::erase_if(lists.units_from_now, [&](const ByteRange& r) {
        return std::ranges::binary_search(lists.duration_starts, r.start) ||
               std::ranges::binary_search(lists.duration_ends, r.end);
    });
    // A number before a month whose words another date reads on with a day
    // of its own ("8 on March" of "at 8 on March 3rd") is no day of that
    // month: the month's day is the one said after it.
    if (!lists.month_days.empty()) {
        std::ranges::sort(dates, {}, &ByteRange::start);
        std::erase_if(lists.month_days, [&](const ByteRange& r) {
            for (auto d = std::ranges::upper_bound(dates, r.start, {}, &ByteRange::start);
                 d != dates.end() && d->start < r.end; ++d) {
                if (r.end < d->end) return true;
            }
            return false;
        });
    }
    std::ranges::sort(lists.month_days, {}, &ByteRange::start);
    std::ranges::sort(lists.unit_words);
    lists.unit_word_ends = lists.unit_words;
    std::ranges::sort(lists.unit_word_ends, {}, &CheckLists::UnitWord::end);
    // Only a time that ends where a duration ends is looked at: most
    // sentences say no duration.
    if (lists.duration_ends.empty()) return;
    for (const ParsedNode& v : parse.stash.values()) {
        const TimeValue* t = v.value.get_if<TimeValue>();
        if (t == nullptr || t->latent) continue;
        const ByteRange r = v.root_node->byte_range;
        if (!std::ranges::binary_search(lists.duration_ends, r.end) ||
            std::ranges::binary_search(lists.duration_starts, r.start)) {
            continue;
        }
        if (produce::is_offset_from_now(*t)) lists.offsets_from_now.push_back(r);
    }
}

void SentenceChecks::read_quantities() {
    read_quantity_spans(parse.stash, text, lists.quantities);
    quantities_read_ = true;
}

PartsBesideClocks& SentenceChecks::parts_and_clocks() {
    if (!parts_and_clocks_read_) lists.parts_and_clocks.read(parse.stash);
    parts_and_clocks_read_ = true;
    return lists.parts_and_clocks;
}

namespace {

// A list of ranges of the parse, read by `fill` when first asked for and
// then sorted, each range once.
template <class Fill>
const RangesByStart& read_once(bool& read, RangesByStart& ranges, Fill&& fill) {
    if (!read) {
        ranges.clear();
        fill(ranges);
        ranges.sort_unique();
        read = true;
    }
    return ranges;
}

}  // namespace

const RangesByStart& SentenceChecks::value_ranges() {
    return read_once(value_ranges_read_, lists.value_ranges, [&](RangesByStart& all) {
        all.reserve(parse.stash.size());
        for (const ParsedNode& v : parse.stash.values()) all.add(v.root_node->byte_range);
    });
}

const std::vector<QuantitySpans::Time>& SentenceChecks::counts_from_now() {
    if (!counts_from_now_read_) {
        // Only a time that holds a duration counts by one: most sentences
        // say none, and their times are not looked at.
        const QuantitySpans& q = quantities();
        constexpr std::uint32_t kWordBefore = 16;
        auto& counts = lists.counts_from_now;
        for (const QuantitySpans::Span& d : q.by_start) {
            if (d.kind != DimensionKind::Duration) continue;
            const std::uint32_t from = d.start > kWordBefore ? d.start - kWordBefore : 0;
            for (auto t = std::ranges::lower_bound(q.times, std::uint64_t{from} << 32, {}, &QuantitySpans::Time::key);
                 t != q.times.end() && t->start <= d.start; ++t) {
                if (t->guess || t->end <= d.end) continue;
                const TimeValue* v = parse.stash.at(t->position).value.get_if<TimeValue>();
                if (v != nullptr && !v->latent && produce::is_shifted_from_now(*v)) counts.push_back(*t);
            }
        }
        std::ranges::sort(counts, {}, &QuantitySpans::Time::key);
        counts.erase(std::ranges::unique(counts, {}, &QuantitySpans::Time::key).begin(), counts.end());
        counts_from_now_read_ = true;
    }
    return lists.counts_from_now;
}

const std::vector<QuantitySpans::Time>& SentenceChecks::days_of_the_week() {
    if (!days_of_the_week_read_) {
        for (const QuantitySpans::Time& t : quantities().times) {
            const TimeValue* v = parse.stash.at(t.position).value.get_if<TimeValue>();
            if (!t.guess && v != nullptr && !v->latent && !v->direction &&
                (v->form.kind() == FormKind::DayOfWeek || v->form.kind() == FormKind::PartOfWeek)) {
                lists.days_of_the_week.push_back(t);
            }
        }
        days_of_the_week_read_ = true;
    }
    return lists.days_of_the_week;
}

const RangesByStart& SentenceChecks::minute_ranges() {
    return read_once(minute_ranges_read_, lists.minute_ranges, [&](RangesByStart& minutes) {
        if (const auto* positions = parse.stash.positions(static_cast<std::uint8_t>(DimensionKind::RelativeMinute))) {
            const ByteRange* ranges = parse.stash.ranges();
            for (const std::uint32_t p : *positions) minutes.add(ranges[p]);
        }
    });
}

const RangesByStart& SentenceChecks::said_times() {
    return read_once(said_times_read_, lists.said_times, [&](RangesByStart& said) {
        if (const auto* positions = parse.stash.positions(static_cast<std::uint8_t>(DimensionKind::Time))) {
            for (const std::uint32_t pos : *positions) {
                const ParsedNode& v = parse.stash.at(pos);
                const TimeValue* t = v.value.get_if<TimeValue>();
                if (t != nullptr && !t->latent && !recurs_daily(*t)) said.add(v.root_node->byte_range);
            }
        }
    });
}

Amounts& SentenceChecks::amounts() {
    if (!amounts_read_) lists.amounts.read(parse.stash, text);
    amounts_read_ = true;
    return lists.amounts;
}

void RangeGroup::read(SentenceChecks& s) {
    has_time = std::ranges::any_of(readings, [](const Candidate* c) { return is_time(*c); });
    // The words beside the range are gathered by the one search that tells
    // whether there are any: a range that has one needs them all below.
    std::vector<ByteRange>& beside = unread_words;
    words = has_time ? s.rules.time_changing_words_at(s.text, range.start, range.end, &beside)
                     : RuleSet::TimeWords::None;
    day_from = range.start;
    if (words != RuleSet::TimeWords::Unread || beside.empty()) return;
    // A word beside the range that is a time itself and that a longer time
    // apart from it reads whole ("après-midi" of "cet après-midi" before
    // "demain") is that time's, no word said of the range: where every word
    // beside is so read, the range has none. The longer time is one of one
    // form (no span), or a join of times ("früh" of "Samstag früh |
    // übermorgen") where no time the rules read holds the word with the
    // range: a word a rule reads with the range ("午後" of "…から午後 |
    // 3時に") is said of it, whatever join took it too. A word that changes
    // the times beside it ("later" of "an hour later | next week") may change
    // either.
    const auto& times = s.quantities().times;
    // Whether a time starts with the word and runs into the range (a word
    // before it), or starts inside the range and ends with the word.
    const auto read_with_the_range = [&](const ByteRange& w) {
        if (w.end <= range.start) {
            for (auto t = std::ranges::lower_bound(times, std::uint64_t{w.start} << 32, {}, &QuantitySpans::Time::key);
                 t != times.end() && t->start == w.start; ++t) {
                if (t->end > range.start) return true;
            }
            return false;
        }
        for (auto t = std::ranges::lower_bound(times, std::uint64_t{range.start} << 32, {}, &QuantitySpans::Time::key);
             t != times.end() && t->start < range.end; ++t) {
            if (t->end == w.end) return true;
        }
        return false;
    };
    const auto read_apart = [&](const ByteRange& w) {
        const QuantitySpans::Time word{w.start, w.end, 0, false};
        if (!std::ranges::binary_search(times, word.key(), {}, &QuantitySpans::Time::key)) return false;
        const bool joins_may_take_it = !read_with_the_range(w);
        return read_by_a_time_apart(s, w, range, [&](const QuantitySpans::Time& t) {
            const TimeValue* v = s.parse.stash.at(t.position).value.get_if<TimeValue>();
            return v != nullptr && !v->latent && v->can_hold() && !v->from_to &&
                   (v->form.kind() != FormKind::Empty || joins_may_take_it) &&
                   !off_word_edges(s, ByteRange{t.start, t.end});
        });
    };
    // Or a word said after a stretch's start that a time starting inside
    // the range reads on with ("から" of "3月1日から2週間後" after a join
    // ending in "3月1日"): the range took a piece of that time, which the
    // word does not change.
    const auto read_with_the_tail = [&](const ByteRange& w) {
        if (w.start < range.end || !s.rules.closes_a_range(s.text, w)) return false;
        for (auto t = std::ranges::upper_bound(times, std::uint64_t{range.start} << 32 | 0xFFFFFFFFu, {},
                                               &QuantitySpans::Time::key);
             t != times.end() && t->start < range.end; ++t) {
            if (t->end >= w.end && t->start <= w.start && !off_word_edges(s, ByteRange{t->start, t->end})) return true;
        }
        return false;
    };
    // Or a word that says every day beside a time that is no time of every
    // day ("daily | until Christmas"): the bound is said of the days. One
    // that holds the time's first word ("jeden Morgen" of "Morgen um 7")
    // makes it each morning's, whatever else it reads as.
    const bool of_every_day = std::ranges::any_of(readings, [](const Candidate* c) {
        const TimeValue* t = c->node->value.get_if<TimeValue>();
        return t != nullptr && recurs_daily(*t);
    });
    const auto every_day_beside_a_date = [&](const ByteRange& w) {
        const bool apart = w.end <= range.start || w.start >= range.end;
        return apart && !of_every_day && s.rules.says_every_day(s.text, w);
    };
    if (std::ranges::all_of(beside, [&](const ByteRange& w) {
            return read_apart(w) || read_with_the_tail(w) || every_day_beside_a_date(w);
        })) {
        words = RuleSet::TimeWords::None;
        beside.clear();
    }
}

void RangeGroup::read_ranked() {
    has_number = std::ranges::any_of(readings,
                                     [](const Candidate* c) { return c->node->value.kind() == DimensionKind::Number; });
}

namespace {

// Whether a time that ends in digits has a currency the rules read right
// after it, no amount starting with it: the number counts money ("custa
// 9.50 euros"), whichever reading of its digits the rules made. A time that
// ends in a word or a particle ("밤 11시에 불") is said whole.
bool before_a_currency(SentenceChecks& s, std::uint32_t end) {
    if (end == 0 || end > s.text.size() || s.text[end - 1] < '0' || s.text[end - 1] > '9') return false;
    const std::uint32_t next = after_blanks(s.text, end);
    if (next == end || next >= s.text.size()) return false;
    const auto& by_start = s.quantities().by_start;
    bool currency = false;
    for (auto sp = std::ranges::lower_bound(by_start, next, {}, &QuantitySpans::Span::start);
         sp != by_start.end() && sp->start == next; ++sp) {
        if (sp->kind == DimensionKind::AmountOfMoney) return false;
        currency = currency || (sp->kind == DimensionKind::MoneyUnit && sp->word && sp->whole_word);
    }
    return currency;
}

// Whether the character before text[at) is a numeral: a digit, or one of
// the numerals of a script written without spaces ("三", "万").
bool numeral_before(std::string_view text, std::uint32_t at) {
    static constexpr std::u32string_view kNumerals = U"〇零一二三四五六七八九十百千万億兆０１２３４５６７８９";
    const char32_t c = decode_before(text, at).cp;
    return (c >= '0' && c <= '9') || kNumerals.find(c) != std::u32string_view::npos;
}

// Whether a number said with what it counts starts right after `end`, white
// space between at most ("1일 | 3회", "1日 | 2錠"), or, after a word of a
// script written without spaces, an amount ("1日 | 3000円"): a day's number
// before it says how many of them each day, or for how many days.
bool before_a_count_of_things(SentenceChecks& s, std::uint32_t end) {
    const std::string_view text = s.text;
    if (end == 0 || end > text.size()) return false;
    const std::uint32_t next = after_blanks(text, end);
    if (next >= text.size() || text[next] < '0' || text[next] > '9') {
        // The numbers counted are those written in digits: a number word
        // after a day is as often the start of another word.
        return false;
    }
    // A day that took its particle is a date ("15日に | 3000円").
    if (s.rules.has_time_particle()) {
        std::uint32_t from = end;
        for (int chars = 0; chars < 2 && from > 0; ++chars) {
            from -= decode_before(text, from).len;
            if (s.rules.is_time_particle(text, ByteRange{from, end})) return false;
        }
    }
    const bool spaceless = is_of_spaceless_script(decode_before(text, end).cp);
    const auto& by_start = s.quantities().by_start;
    for (auto sp = std::ranges::lower_bound(by_start, next, {}, &QuantitySpans::Span::start);
         sp != by_start.end() && sp->start == next; ++sp) {
        if (spaceless && sp->kind == DimensionKind::AmountOfMoney) return true;
        if (sp->kind != DimensionKind::Number) continue;
        if (s.rules.counter_glued_at(text, sp->end)) return true;
        if (spaceless && is_of_spaceless_script(decode_before(text, sp->end).cp) && !numeral_before(text, sp->end)) {
            return true;
        }
    }
    return false;
}

// Whether the tree under `n` holds the node `want`.
bool tree_holds(const Node& n, const Node* want) {
    if (&n == want) return true;
    // A node's parts lie inside its words: most of a large tree is passed
    // over.
    if (want->byte_range.start < n.byte_range.start || want->byte_range.end > n.byte_range.end) return false;
    return std::ranges::any_of(n.children, [&](const NodeRef& c) { return tree_holds(*c, want); });
}

// Whether a time of the sentence starts at `at`.
bool time_starts_at(const QuantitySpans& q, std::uint32_t at) {
    const auto t = std::ranges::lower_bound(q.times, std::uint64_t{at} << 32, {}, &QuantitySpans::Time::key);
    return t != q.times.end() && t->start == at;
}

// Whether a number of the sentence ends at `at`.
bool number_ends_at(const QuantitySpans& q, std::uint32_t at) {
    for (auto m = std::ranges::lower_bound(q.by_end, at, {}, &QuantitySpans::Span::end);
         m != q.by_end.end() && m->end == at; ++m) {
        if (m->kind == DimensionKind::Number) return true;
    }
    return false;
}

// A day's bare number right before a time that counts units ("the 3 |
// next weeks", "den 3 | nächsten Tagen"): the number is how many units, no
// day of a month. Where the two meet, the rules read them as one time.
bool before_counted_units(SentenceChecks& s, std::uint32_t end) {
    // The cheap facts first: units in the sentence, a word right after.
    const auto* units = s.parse.stash.positions(static_cast<std::uint8_t>(DimensionKind::Cycle));
    if (units == nullptr || units->empty()) return false;
    const std::uint32_t next = after_blanks(s.text, end);
    if (next == end || next >= s.text.size() || !number_ends_at(s.quantities(), end)) return false;
    const auto& times = s.quantities().times;
    const auto& by_start = s.quantities().by_start;
    for (auto t = std::ranges::lower_bound(times, std::uint64_t{next} << 32, {}, &QuantitySpans::Time::key);
         t != times.end() && t->start == next; ++t) {
        // The units counted, with no count of their own ("hasta el 22 de
        // este mes" is a time of its own).
        bool counted = false;
        for (auto n = std::ranges::lower_bound(by_start, t->start, {}, &QuantitySpans::Span::start);
             n != by_start.end() && n->start < t->end && !counted; ++n) {
            counted = n->kind == DimensionKind::Number;
        }
        if (counted) continue;
        const Node& tree = *s.parse.stash.at(t->position).root_node;
        const auto& cycles = s.quantities().cycles;
        for (auto c = std::ranges::lower_bound(cycles, std::uint64_t{t->start} << 32, {}, &QuantitySpans::Time::key);
             c != cycles.end() && c->start < t->end; ++c) {
            if (c->end <= t->end && tree_holds(tree, &*s.parse.stash.at(c->position).root_node)) return true;
        }
    }
    return false;
}

// Whether text[from, to) is one or two words of an alphabet with white space
// around them: the link of a phrase to what follows ("a", "al", "de la").
// Not a piece of a word ("서" of "서연"), nor words of a script without
// spaces.
bool linked_by_a_word(std::string_view text, std::uint32_t from, std::uint32_t to) {
    if (to <= from + 2 || !vokra::common::is_white_space(decode_at(text, from).cp) ||
        !vokra::common::is_white_space(decode_before(text, to).cp)) {
        return false;
    }
    std::uint32_t words = 0;
    bool in_word = false;
    for (std::uint32_t at = from; at < to;) {
        const Decoded d = decode_at(text, at);
        if (is_letter_of_spaced_script(d.cp) || d.cp == '\'') {
            words += in_word ? 0 : 1;
            in_word = true;
        } else if (vokra::common::is_white_space(d.cp)) {
            in_word = false;
        } else {
            return false;
        }
        at += d.len;
    }
    return words >= 1 && words <= 2;
}

// A weekday of no date said before a unit of time a word or two after it
// that no time reads ("el último viernes | del | mes", "vendredi | du |
// mois", "Freitag | im | Monat"): it is counted in that unit, which the
// rules did not read, and the weekday alone is another day.
bool weekday_of_an_unread_unit(SentenceChecks& s, ByteRange range) {
    const QuantitySpans& q = s.quantities();
    // The weekday ends the range ("el último | viernes").
    bool ends_with_a_weekday = false;
    for (auto t = std::ranges::lower_bound(q.times, std::uint64_t{range.start} << 32, {}, &QuantitySpans::Time::key);
         t != q.times.end() && t->start < range.end && !ends_with_a_weekday; ++t) {
        const TimeValue* w = t->end == range.end ? s.parse.stash.at(t->position).value.get_if<TimeValue>() : nullptr;
        ends_with_a_weekday = w != nullptr && w->form.kind() == FormKind::DayOfWeek;
    }
    if (!ends_with_a_weekday) return false;
    // The link is a word or two ("del", "de la"): the unit starts a few
    // bytes on at most.
    constexpr std::uint32_t kLinkBytes = 12;
    for (auto c = std::ranges::lower_bound(q.cycles, std::uint64_t{range.end + 1} << 32, {}, &QuantitySpans::Time::key);
         c != q.cycles.end() && c->start <= range.end + kLinkBytes; ++c) {
        if (!linked_by_a_word(s.text, range.end, c->start)) continue;
        if (!one_reaches(q.times, q.times_reach, c->start, true, c->end)) return true;
    }
    return false;
}

// A day read from an ordinal right before a unit of time that no time the
// rules read takes with it ("am dritten | Tag", "il primo | giorno", "on the
// third | day"), before a noun where the language writes its nouns with a
// capital ("im zweiten | Stock"), or, said in words without the article the
// language says a day with, before any word ("on second | thought", "on
// first | glance"): the ordinal counts that, no day of a month.
bool ordinal_before_a_unit(SentenceChecks& s, ByteRange range) {
    const std::uint32_t next = after_blanks(s.text, range.end);
    if (next == range.end || next >= s.text.size()) return false;
    const QuantitySpans& q = s.quantities();
    // The shortest ordinal that ends the range: its word alone ("second" of
    // "the second").
    const QuantitySpans::Span* ordinal = nullptr;
    for (auto m = std::ranges::lower_bound(q.by_end, range.end, {}, &QuantitySpans::Span::end);
         m != q.by_end.end() && m->end == range.end; ++m) {
        if (m->kind == DimensionKind::Ordinal && (ordinal == nullptr || m->start > ordinal->start)) ordinal = &*m;
    }
    if (ordinal == nullptr) return false;
    // Or a noun written so, or any word after a bare ordinal word, which no
    // time starts at: what the ordinal counts.
    const auto bare_word = [&] {
        if (!ordinal->word || !s.rules.has_definite_articles() || !is_alphabetic(decode_at(s.text, next).cp)) {
            return false;
        }
        const std::string_view before = word_before(s.text, ordinal->start);
        if (before.empty()) return true;
        const auto at = static_cast<std::uint32_t>(before.data() - s.text.data());
        const auto before_end = static_cast<std::uint32_t>(at + before.size());
        if (before_end == ordinal->start || s.rules.is_definite_article(s.text, at, before_end)) return false;
        // The word of a day before it says it is one ("dia | primeiro").
        const auto c = std::ranges::lower_bound(q.cycles, std::uint64_t{at} << 32, {}, &QuantitySpans::Time::key);
        return c == q.cycles.end() || c->start != at || c->end != before_end;
    };
    if ((s.rules.noun_written_at(s.parse.text, next) || bare_word()) && !time_starts_at(q, next)) return true;
    for (auto c = std::ranges::lower_bound(q.cycles, std::uint64_t{next} << 32, {}, &QuantitySpans::Time::key);
         c != q.cycles.end() && c->start == next; ++c) {
        // The words of a time start a few words before the range at most.
        constexpr std::uint32_t kTimeWords = 64;
        const std::uint32_t from = range.start > kTimeWords ? range.start - kTimeWords : 0;
        bool read_together = false;
        for (auto t = std::ranges::lower_bound(q.times, std::uint64_t{from} << 32, {}, &QuantitySpans::Time::key);
             t != q.times.end() && t->start <= range.start && !read_together; ++t) {
            read_together = t->end >= c->end;
        }
        if (!read_together) return true;
    }
    return false;
}

}  // namespace

void RangeGroup::read_for_readings(SentenceChecks& s) {
    // A number that counts the word after it ("c'est 8 euros", "sono le 8
    // persone", "ora 3 | volte") ends no time, whichever kinds were asked for.
    const auto day_of_month = [](const Candidate* c) {
        const TimeValue* t = c->node->value.get_if<TimeValue>();
        return t != nullptr && t->form.kind() == FormKind::DayOfMonth;
    };
    const auto no_date = [](const Candidate* c) {
        const TimeValue* t = c->node->value.get_if<TimeValue>();
        return t != nullptr && t->constraint && !fixes_day_of_month(*t->constraint) && !fixes_month(*t->constraint);
    };
    const bool has_duration = std::ranges::any_of(
        readings, [](const Candidate* c) { return c->node->value.kind() == DimensionKind::Duration; });
    unit_of_a_rate = (has_time || has_duration) && std::ranges::any_of(s.rate_units(), [&](ByteRange u) {
                         const bool crosses = (range.start < u.start && u.start < range.end && range.end < u.end) ||
                                              (u.start < range.start && range.start < u.end && u.end < range.end);
                         return (u.start == range.start && u.end == range.end) || crosses;
                     });
    beside_a_rate = has_time && !unit_of_a_rate && selection::beside_a_rate(s, range);
    repeated_length = has_time && counts_a_repeated_length(s, *this);
    zone_said = has_time && zone_said_beside(s, range);
    counts_a_thing = has_time && (s.rules.counts_a_thing(s.text, range.end) || s.rules.counter_glued_at(s.text, range.end) ||
                                  before_a_currency(s, range.end) || s.rules.counts_how_often(s.text, range.end) ||
                                  (std::ranges::any_of(readings, day_of_month) &&
                                   (before_counted_units(s, range.end) || ordinal_before_a_unit(s, range) ||
                                    before_a_count_of_things(s, range.end))) ||
                                  (std::ranges::any_of(readings, no_date) && weekday_of_an_unread_unit(s, range)));
    // A span of days before a word the link joins it to, or a span of hours
    // before digits ("de las 8 a las 9 de 3/14/2025"): of a month or a date
    // the rules did not read.
    const std::optional<std::uint32_t> linked = has_time ? s.rules.month_link_after(s.text, range.end) : std::nullopt;
    days_of_unread_month = linked && std::ranges::any_of(readings, [&](const Candidate* c) {
        const TimeValue* t = c->node->value.get_if<TimeValue>();
        if (t == nullptr) return false;
        return written_date_at(s.text, *linked) ? t->from_to && t->constraint && t->constraint->grain() > Grain::Day
                                                : spans_days_only(*t);
    });
}

// A part of the day counted from now ("this afternoon", "tonight") is on a
// day of its own, whatever its form says: no day beside it is its day.
bool clock_only(const Candidate* c) {
    if (!is_time(*c)) return false;
    const TimeValue& t = *c->node->value.get_if<TimeValue>();
    return recurs_daily(t) && !(t.constraint && holds_count_from_origin(*t.constraint));
}

bool weekday_only(const Candidate* c) {
    return is_time(*c) && c->node->value.get_if<TimeValue>()->form.kind() == FormKind::DayOfWeek;
}

bool finer_than_a_day(const Candidate* c) {
    const TimeValue* t = c->node->value.get_if<TimeValue>();
    return t != nullptr && t->constraint && t->constraint->grain() > Grain::Day;
}

bool counted_as_an_ordinal(const Candidate* c) {
    if (c->node->value.kind() == DimensionKind::Duration) return true;
    const TimeValue* t = c->node->value.get_if<TimeValue>();
    return t != nullptr && (t->form.kind() == FormKind::DayOfMonth || t->form.kind() == FormKind::Year);
}

bool latent_hour_and_minutes(const Candidate* c) {
    const TimeValue* t = c->node->value.get_if<TimeValue>();
    const auto* clock = t != nullptr && t->latent ? t->form.get_if<forms::TimeOfDay>() : nullptr;
    return clock != nullptr && clock->value.kind == TimeOfDayForm::Kind::HourMinute;
}

std::optional<ByteRange> lone_word_between(std::string_view text, std::uint32_t end, std::uint32_t start,
                                           bool glued) {
    if (end > start || start > text.size()) return std::nullopt;
    const std::uint32_t from = after_blanks(text, end), to = before_blanks(text, start);
    if (from >= to || (!glued && (from == end || to == start))) return std::nullopt;
    for (std::uint32_t at = from; at < to; ++at) {
        if (is_space_or_tab(text[at])) return std::nullopt;
    }
    return ByteRange{from, to};
}

namespace {

bool meet_inside_a_word(const Node& n, std::string_view text) {
    for (std::size_t i = 1; i < n.children.size(); ++i) {
        const ByteRange first = n.children[i - 1]->byte_range;
        const ByteRange second = n.children[i]->byte_range;
        const std::uint32_t at = first.end;
        if (at == 0 || at >= text.size() || at != second.start) continue;
        const char letter = static_cast<char>(text[at - 1] | 0x20);
        if (!(letter >= 'a' && letter <= 'z' && text[at] >= '0' && text[at] <= '9')) continue;
        // The word the two meet in; parts of it ("Dec|31") read it whole
        // between them, parts that reach past it on both sides cut it.
        std::uint32_t word_start = at;
        while (word_start > 0 && !is_space_or_tab(text[word_start - 1])) --word_start;
        std::uint32_t word_end = at;
        while (word_end < text.size() && !is_space_or_tab(text[word_end])) ++word_end;
        if (first.start < word_start || second.end > word_end) return true;
        // A word the rule reads for itself, no value, that starts the word:
        // its letters glued to the number make a code ("A4" of "en A4"),
        // not a word said before the number ("à 4"). A value's own word
        // glued to its number ("Dec31") stays.
        if (first.start == word_start && n.children[i - 1]->children.empty()) return true;
        // So is a word that starts the glued word and that the reading joins
        // to a part said apart before it: its letters and the digits after
        // them are one word ("H2" of "2024 H2"), no unit of the count before.
        if (first.start == word_start && i >= 2 && n.children[i - 2]->byte_range.end < first.start) return true;
    }
    return std::ranges::any_of(n.children, [&](const NodeRef& child) { return meet_inside_a_word(*child, text); });
}

}  // namespace

bool parts_meet_inside_a_word(const SentenceChecks& s, const Candidate& c) {
    // Most readings hold no letter right before a digit: their trees are not
    // walked.
    const ByteRange r = c.node->root_node->byte_range;
    const std::string_view text = s.text.substr(r.start, r.size());
    const auto glued = std::ranges::adjacent_find(text, [](char a, char b) {
        const char letter = static_cast<char>(a | 0x20);
        return letter >= 'a' && letter <= 'z' && b >= '0' && b <= '9';
    });
    return glued != text.end() && meet_inside_a_word(*c.node->root_node, s.text);
}

bool off_word_edges(const SentenceChecks& s, ByteRange range) {
    // A sentence's few answers are kept; a long line's many ranges are each
    // asked about anew rather than searched for among them.
    constexpr std::size_t kKeptAnswers = 32;
    auto& known = s.lists.off_word_edges_known;
    for (const auto& [r, off] : known) {
        if (r == range) return off;
    }
    const bool off = !s.rules.value_range_is_reportable(s.text, range.start, range.end) ||
                     !s.parse.on_word_edges(range) || s.parse.piece_of_a_compound(range, s.rules);
    if (known.size() < kKeptAnswers) known.emplace_back(range, off);
    return off;
}

bool inside_an_unfinished_phrase(const SentenceChecks& s, ByteRange range) {
    return std::ranges::any_of(s.parse.stash.unfinished(), [&](const Stash::Unfinished& p) {
        return p.read.start <= range.start && range.end <= p.read.end;
    });
}

bool cuts_a_word_read_whole(SentenceChecks& s, ByteRange range) {
    const std::string_view text = s.text;
    const auto letter_at = [&](std::uint32_t at) { return at < text.size() && is_alphabetic(decode_at(text, at).cp); };
    const auto letter_before = [&](std::uint32_t at) { return at > 0 && is_alphabetic(decode_before(text, at).cp); };
    // The hyphen inside a word of letters that ends or starts the range.
    std::optional<std::uint32_t> hyphen;
    if (range.end < text.size() && text[range.end] == '-' && letter_before(range.end) && letter_at(range.end + 1)) {
        hyphen = range.end;
    } else if (range.start > 0 && text[range.start - 1] == '-' && letter_at(range.start) &&
               letter_before(range.start - 1)) {
        hyphen = range.start - 1;
    }
    if (!hyphen) return false;
    // The times that start a word or two before the hyphen.
    constexpr std::uint32_t kWordReach = 32;
    const auto& times = s.quantities().times;
    for (auto t = std::ranges::lower_bound(times, *hyphen > kWordReach ? *hyphen - kWordReach : 0, {},
                                           &QuantitySpans::Time::start);
         t != times.end() && t->start <= *hyphen; ++t) {
        const ByteRange r{t->start, t->end};
        if (r.end > *hyphen + 1 && r.start <= range.start && r.end >= range.end && r != range && !off_word_edges(s, r)) {
            return true;
        }
    }
    return false;
}

namespace {

// Where `range` ends or starts at a hyphen that joins its letters to another
// word or to digits, the letters on its side glued to no digit ("9am" of
// "9am-5pm" is a clock time): the word on the other side.
std::optional<ByteRange> word_hyphened_to(std::string_view text, ByteRange range) {
    if (range.start >= range.end || range.end > text.size()) return std::nullopt;
    const auto letter_at = [&](std::uint32_t at) { return at < text.size() && is_alphabetic(decode_at(text, at).cp); };
    const auto letter_before = [&](std::uint32_t at) { return at > 0 && is_alphabetic(decode_before(text, at).cp); };
    const auto digit_at = [&](std::uint32_t at) { return at < text.size() && text[at] >= '0' && text[at] <= '9'; };
    const auto glued_at = [&](std::uint32_t at) { return letter_at(at) || digit_at(at); };
    const auto glued_before = [&](std::uint32_t at) { return letter_before(at) || (at > 0 && digit_at(at - 1)); };
    if (range.end + 1 < text.size() && text[range.end] == '-' && letter_before(range.end) && glued_at(range.end + 1)) {
        std::uint32_t from = range.end;
        while (letter_before(from)) from -= decode_before(text, from).len;
        if (from > 0 && digit_at(from - 1)) return std::nullopt;
        std::uint32_t to = range.end + 1;
        while (glued_at(to)) to += decode_at(text, to).len;
        return ByteRange{range.end + 1, to};
    }
    if (range.start >= 2 && text[range.start - 1] == '-' && letter_at(range.start) && glued_before(range.start - 1)) {
        std::uint32_t to = range.start;
        while (letter_at(to)) to += decode_at(text, to).len;
        if (digit_at(to)) return std::nullopt;
        std::uint32_t from = range.start - 1;
        while (glued_before(from)) from -= decode_before(text, from).len;
        return ByteRange{from, range.start - 1};
    }
    return std::nullopt;
}

}  // namespace

bool piece_of_a_hyphened_word(SentenceChecks& s, ByteRange range, HyphenedWord& other) {
    const std::optional<ByteRange> word = word_hyphened_to(s.text, range);
    if (!word) return false;
    // A word of letters that a time reads is said as a time, even one the
    // rules hold for latent alone ("morning"); digits only where a time
    // reads them as no guess.
    const bool letters = is_alphabetic(decode_at(s.text, word->start).cp);
    other.digits = !letters;
    const QuantitySpans& q = s.quantities();
    // Nor is a word that a number said in words reads with the range's last
    // or first one across the hyphen ("vingt" of "à dix neuf quatre |
    // -vingt-dix"): the two are one number, whatever a guess makes of it.
    // Such a number ends past both the range's start and the word's, and
    // starts before the end of either: only the spans that start a longest
    // span's length before them are looked at.
    const std::uint32_t ends_past = std::max(range.start, word->start);
    const std::uint32_t starts_before = std::min(range.end, word->end);
    bool one_number = false;
    for (auto n = std::ranges::lower_bound(q.by_start, ends_past > q.longest ? ends_past - q.longest : 0, {},
                                           &QuantitySpans::Span::start);
         !one_number && n != q.by_start.end() && n->start < starts_before; ++n) {
        one_number = n->kind == DimensionKind::Number && n->word && ends_past < n->end &&
                     (n->start < range.start || range.end < n->end);
    }
    other.said_as_a_time = !one_number && std::ranges::any_of(q.times, [&](const QuantitySpans::Time& t) {
        return (letters || !t.guess) && t.start <= word->start && word->end <= t.end &&
               (t.end <= range.start || range.end <= t.start);
    });
    return true;
}

bool refused_in_a_hyphened_word(const Candidate* c, const HyphenedWord& other) {
    switch (c->node->value.kind()) {
        case DimensionKind::Time:
            return !other.said_as_a_time;
        case DimensionKind::Duration:
        case DimensionKind::Temperature:
        case DimensionKind::AmountOfMoney:
            return other.digits;
        default:
            return false;
    }
}

bool a_unit_said_alone(SentenceChecks& s, const RangeGroup& g) {
    const auto ordinal_also_a_unit = [&](const Candidate* c) {
        if (c->node->value.kind() != DimensionKind::Ordinal) return false;
        const auto* units = s.parse.stash.positions(static_cast<std::uint8_t>(DimensionKind::UnitOfDuration));
        if (units == nullptr) return false;
        const ByteRange* ranges = s.parse.stash.ranges();
        return std::ranges::any_of(*units, [&](std::uint32_t p) { return ranges[p] == g.range; });
    };
    if (!std::ranges::any_of(g.readings, ordinal_also_a_unit)) return false;
    const std::uint32_t next = skip_white_space(s.text, g.range.end);
    const bool ends_a_clause = next >= s.text.size() || s.text[next] == ',' || s.text[next] == '.' ||
                               s.text[next] == '!' || s.text[next] == '?' || s.text[next] == ';';
    return ends_a_clause && s.rules.counted_by_an_article(s.text, g.range.start);
}

bool two_numbers_joined_by_a_word(SentenceChecks& s, ByteRange range) {
    const auto& q = s.quantities();
    const auto whole = [](const QuantitySpans::Span& sp) {
        return sp.kind == DimensionKind::Number && !sp.fraction && !sp.float_number;
    };
    std::optional<std::uint32_t> first_end, last_start;
    for (const auto& sp : std::ranges::equal_range(q.by_start, range.start, {}, &QuantitySpans::Span::start)) {
        if (whole(sp) && sp.end < range.end) first_end = std::max(first_end.value_or(0), sp.end);
    }
    for (const auto& sp : std::ranges::equal_range(q.by_end, range.end, {}, &QuantitySpans::Span::end)) {
        if (whole(sp) && sp.start > range.start) last_start = std::min(last_start.value_or(range.end), sp.start);
    }
    return first_end && last_start && lone_word_between(s.text, *first_end, *last_start);
}

bool cuts_a_phrase_read_whole(SentenceChecks& s, ByteRange range, ByteRange& both) {
    const auto& times = s.quantities().times;
    // A phrase of a few words, started before the range ends.
    constexpr std::uint32_t kPhraseReach = 48;
    const auto crosses = [&](const ByteRange& t) {
        return (t.start < range.start && range.start < t.end && t.end < range.end) ||
               (range.start < t.start && t.start < range.end && range.end < t.end);
    };
    for (auto t = std::ranges::lower_bound(times, range.start > kPhraseReach ? range.start - kPhraseReach : 0, {},
                                           &QuantitySpans::Time::start);
         t != times.end() && t->start < range.end; ++t) {
        const ByteRange r{t->start, t->end};
        if (!crosses(r) || t->guess) continue;
        const ParsedNode& v = s.parse.stash.at(t->position);
        const TimeValue* time = v.value.get_if<TimeValue>();
        // One pattern's match: the root and its leaf.
        if (time == nullptr || time->latent || v.root_node->tree_size != 2) continue;
        // Words the recogniser wrote apart and the parse joined ("今週 末")
        // are several words too.
        const std::string_view said = s.parse.text.original_slice(r);
        if (said.find(' ') != std::string_view::npos && !off_word_edges(s, r)) {
            both = ByteRange{std::min(r.start, range.start), std::max(r.end, range.end)};
            return true;
        }
    }
    return false;
}

bool crosses_a_count_from_now(SentenceChecks& s, const Candidate& c, ByteRange range) {
    const auto& q = s.quantities();
    // A count and its word: a few words before the range at most.
    constexpr std::uint32_t kReach = 32;
    const std::uint32_t from = range.start > kReach ? range.start - kReach : 0;
    // Whether a duration from `start` ends right before the range, blanks
    // between: the range then starts with the word said after a count.
    const auto count_from = [&](std::uint32_t start) {
        const std::uint32_t count_end = before_blanks(s.text, range.start);
        return std::ranges::any_of(std::ranges::equal_range(q.by_end, count_end, {}, &QuantitySpans::Span::end),
                                   [&](const QuantitySpans::Span& d) {
                                       return d.kind == DimensionKind::Duration && d.start >= start;
                                   });
    };
    // Whether the reading reads the count's number as a day of the month
    // ("9일" of "9일 전" joined to what follows it), itself or in its tree.
    const auto in_tree = [](const auto& self, const Node& n, const Node* wanted) -> bool {
        if (&n == wanted) return true;
        return std::ranges::any_of(n.children, [&](const NodeRef& child) {
            return child->byte_range.start <= wanted->byte_range.start &&
                   wanted->byte_range.end <= child->byte_range.end && self(self, *child, wanted);
        });
    };
    // A duration that is the count itself, moved from the moment now (not
    // from a time said, as "3 days after christmas" is): the words said it
    // from now.
    if (c.node->value.kind() == DimensionKind::Duration) {
        if (!s.times_asked) return false;
        const auto moves_now = [&](const QuantitySpans::Time& t) {
            const TimeValue* v = s.parse.stash.at(t.position).value.get_if<TimeValue>();
            const auto* shift = v != nullptr ? constraint_as<ShiftConstraint>(v->constraint.get()) : nullptr;
            const auto* nth = shift != nullptr ? constraint_as<NthFromOriginConstraint>(shift->generator.get()) : nullptr;
            const auto* now = nth != nullptr ? constraint_as<CycleConstraint>(nth->inner.get()) : nullptr;
            return t.end > range.end && now != nullptr && nth->n == 0 && now->cycle_grain == Grain::Second;
        };
        return std::ranges::any_of(
            std::ranges::equal_range(s.counts_from_now(), range.start, {}, &QuantitySpans::Time::start), moves_now);
    }
    // A reading that states a month reads the number as the day of that
    // month ("5월 9일 전에" is before 9 May).
    const auto reads_count_as_a_day = [&](std::uint32_t start, std::uint32_t end) {
        const TimeValue* own = c.node->value.get_if<TimeValue>();
        if (own != nullptr && own->constraint && stated_date_fields(*own->constraint).month) return false;
        for (const QuantitySpans::Time& d : std::ranges::equal_range(q.times, start, {}, &QuantitySpans::Time::start)) {
            if (d.end >= end) continue;
            const ParsedNode& day = s.parse.stash.at(d.position);
            const TimeValue* t = day.value.get_if<TimeValue>();
            if (t != nullptr && t->form.kind() == FormKind::DayOfMonth &&
                in_tree(in_tree, *c.node->root_node, day.root_node.get())) {
                return true;
            }
        }
        return false;
    };
    const auto& counts = s.counts_from_now();
    for (auto t = std::ranges::lower_bound(counts, std::uint64_t{from} << 32, {}, &QuantitySpans::Time::key);
         t != counts.end() && t->start < range.end; ++t) {
        const bool crosses_its_end = t->start < range.start && range.start < t->end && t->end < range.end;
        const bool holds_its_count =
            t->start >= range.start && t->end <= range.end && ByteRange{t->start, t->end} != range;
        const bool is_its_count = t->start == range.start && range.end < t->end;
        if (!crosses_its_end && !holds_its_count && !is_its_count) continue;
        if (crosses_its_end ? count_from(t->start) : reads_count_as_a_day(t->start, t->end)) return true;
    }
    return false;
}

bool cuts_a_run_of_digits(std::string_view text, ByteRange range) {
    if (range.start >= range.end || range.end > text.size()) return false;
    const auto digit = [&](std::int64_t at) {
        return at >= 0 && at < static_cast<std::int64_t>(text.size()) && text[at] >= '0' && text[at] <= '9';
    };
    const auto mark = [&](std::int64_t at) {
        return at >= 0 && at < static_cast<std::int64_t>(text.size()) && (text[at] == '.' || text[at] == ',');
    };
    const std::int64_t start = range.start, end = range.end;
    // Digits, a mark and digits again across an end of the range, the mark
    // on either side of it. Read first: a few bytes, against a search of
    // the whole range below.
    const bool end_cut = (digit(end - 1) && mark(end) && digit(end + 1)) || (mark(end - 1) && digit(end - 2) && digit(end));
    const bool start_cut =
        (digit(start) && mark(start - 1) && digit(start - 2)) || (mark(start) && digit(start - 1) && digit(start + 1));
    if (!end_cut && !start_cut) return false;
    // Only a value written with such a mark reads the marks as its own: a
    // whole number beside a comma and more digits is one of a list
    // ("12,15,19").
    const std::string_view said = text.substr(range.start, range.size());
    return said.find_first_of(".,") != std::string_view::npos;
}

bool cuts_a_glued_amount(SentenceChecks& s, ByteRange range) {
    const std::string_view text = s.text;
    const auto digit = [&](std::uint32_t at) { return at < text.size() && text[at] >= '0' && text[at] <= '9'; };
    const auto digit_before = [&](std::uint32_t at) { return at > 0 && digit(at - 1); };
    // Only where digits touch an edge of the range or of a currency at it:
    // most ranges are words.
    if (!digit_before(range.start) && !digit(range.start) && !digit(range.end) && !digit_before(range.end)) {
        return false;
    }
    const auto& q = s.quantities();
    // A currency's sign glued to digits on both sides ("€" of "5€50"); a
    // currency's word after a number is its unit, and the digits after it
    // count something else ("100円3個").
    const auto glued = [&](const QuantitySpans::Span& u) {
        return u.kind == DimensionKind::MoneyUnit && !u.word && digit_before(u.start) && digit(u.end) &&
               !is_alphabetic(decode_at(text, u.start).cp);
    };
    const auto starts_there = [&](std::uint32_t at) {
        return std::ranges::any_of(std::ranges::equal_range(q.by_start, at, {}, &QuantitySpans::Span::start), glued);
    };
    const auto ends_there = [&](std::uint32_t at) {
        return std::ranges::any_of(std::ranges::equal_range(q.by_end, at, {}, &QuantitySpans::Span::end), glued);
    };
    // The range starts at such a currency or right after it, or ends right
    // before it or with it.
    return starts_there(range.start) || ends_there(range.start) || starts_there(range.end) || ends_there(range.end);
}

bool cuts_digits_read_whole(SentenceChecks& s, ByteRange range) {
    const auto cut = RuleSet::joined_digits_cut(s.text, range.start, range.end);
    if (!cut) return false;
    const auto whole = [&](ByteRange r) {
        return r.start < *cut && r.end > *cut && !RuleSet::joined_digits_cut(s.text, r.start, r.end) &&
               !off_word_edges(s, r);
    };
    // The times and numbers that start a few bytes before the cut: a date or
    // a clock time written in digits is short.
    constexpr std::uint32_t kWrittenDigits = 32;
    const auto& q = s.quantities();
    for (auto t = std::ranges::lower_bound(q.times, *cut > kWrittenDigits ? *cut - kWrittenDigits : 0, {},
                                           &QuantitySpans::Time::start);
         t != q.times.end() && t->start < *cut; ++t) {
        if (whole(ByteRange{t->start, t->end})) return true;
    }
    for (auto n = std::ranges::lower_bound(q.by_start, *cut > q.longest ? *cut - q.longest : 0, {},
                                           &QuantitySpans::Span::start);
         n != q.by_start.end() && n->start < *cut; ++n) {
        if (whole(ByteRange{n->start, n->end})) return true;
    }
    return false;
}

namespace {

// A measure with a unit of its own: a temperature guessed from a bare number
// has none.
bool has_a_unit(const SentenceChecks& s, const QuantitySpans::Span& sp) {
    switch (sp.kind) {
        case DimensionKind::AmountOfMoney:
        case DimensionKind::Duration:
        case DimensionKind::Percentage:
            return true;
        case DimensionKind::Temperature:
            return !s.parse.stash.at(sp.position).value.get_if<TemperatureReading>()->latent;
        default:
            return false;
    }
}

}  // namespace

bool starts_in_a_measures_words(SentenceChecks& s, ByteRange range) {
    const auto& q = s.quantities();
    const std::uint32_t from = range.start > q.longest ? range.start - q.longest : 0;
    for (auto m = std::ranges::lower_bound(q.by_start, from, {}, &QuantitySpans::Span::start);
         m != q.by_start.end() && m->start < range.start; ++m) {
        if (m->end <= range.start || m->end >= range.end || !has_a_unit(s, *m) ||
            off_word_edges(s, ByteRange{m->start, m->end})) {
            continue;
        }
        // Whether a word of the measure starts where the range starts (its
        // number "30" of "10 $ 30", or its currency "euros" of "20 euros",
        // which the next amount may take): the range then starts with a word
        // of its own, not inside one the measure read whole.
        const auto starts_there = [&](const auto& self, const Node& n) -> bool {
            if (n.byte_range.start == range.start) return true;
            return std::ranges::any_of(n.children, [&](const NodeRef& c) {
                return c->byte_range.start <= range.start && range.start < c->byte_range.end && self(self, *c);
            });
        };
        const Node& measure = *s.parse.stash.at(m->position).root_node;
        if (!starts_there(starts_there, measure)) return true;
        // An amount written with its currency first ends in its number,
        // which a range starting there takes from it ("20 €30" of "€20
        // €30"), unless that currency ends an amount before it ("$" of "10 $
        // 30 $").
        if (m->kind == DimensionKind::AmountOfMoney && !measure.children.empty()) {
            for (const QuantitySpans::Span& u :
                 std::ranges::equal_range(q.by_start, m->start, {}, &QuantitySpans::Span::start)) {
                // Its currency first: the first piece of its tree.
                if (u.kind != DimensionKind::MoneyUnit || measure.children.front()->byte_range.end != u.end) continue;
                const auto ending = std::ranges::equal_range(q.by_end, u.end, {}, &QuantitySpans::Span::end);
                if (std::ranges::none_of(ending, [&](const QuantitySpans::Span& a) {
                        return a.kind == DimensionKind::AmountOfMoney && a.start < u.start;
                    })) {
                    return true;
                }
            }
        }
    }
    return false;
}

namespace {

// The end of a number signed by a word before it ("minus 5") whose own
// number, its last piece, starts at `at` and that ends before `before`; none
// where there is none.
std::optional<std::uint32_t> signed_number_from(SentenceChecks& s, std::uint32_t at, std::uint32_t before) {
    const auto& q = s.quantities();
    // Most places start no number: nothing before them is looked at.
    const auto numbers_here = std::ranges::equal_range(q.by_start, at, {}, &QuantitySpans::Span::start);
    const auto a_number = [](const QuantitySpans::Span& n) { return n.kind == DimensionKind::Number; };
    if (std::ranges::none_of(numbers_here, a_number)) return std::nullopt;
    const std::uint32_t from = at > q.longest ? at - q.longest : 0;
    for (auto m = std::ranges::lower_bound(q.by_start, from, {}, &QuantitySpans::Span::start);
         m != q.by_start.end() && m->start < at; ++m) {
        if (m->kind != DimensionKind::Number || !m->word || m->end <= at || m->end >= before) continue;
        const ParsedNode& number = s.parse.stash.at(m->position);
        const IntegerValue* i = number.value.integer();
        const FloatValue* f = number.value.float_number();
        if (!((i != nullptr && i->value < 0) || (f != nullptr && f->value < 0))) continue;
        // Its own number, the last piece of it, starts at `at`.
        const Node& whole = *number.root_node;
        if (std::ranges::any_of(numbers_here, [&](const QuantitySpans::Span& last) {
                return last.kind == DimensionKind::Number && last.end == m->end &&
                       tree_holds(whole, s.parse.stash.at(last.position).root_node.get());
            })) {
            return m->end;
        }
    }
    return std::nullopt;
}

}  // namespace

bool starts_at_a_signed_number(SentenceChecks& s, ByteRange range) {
    return signed_number_from(s, range.start, range.end).has_value();
}

namespace {

// Whether the word, of the lower-cased sentence, is digits with the letters
// of a unit of time glued to them ("2h", "45m", "30s", "1.5hrs"), as lengths
// are written in every language of ours.
bool length_in_unit_letters(std::string_view word) {
    std::size_t digits = 0;
    while (digits < word.size() && ((word[digits] >= '0' && word[digits] <= '9') ||
                                    (digits > 0 && (word[digits] == '.' || word[digits] == ',')))) {
        ++digits;
    }
    if (digits == 0 || word[digits - 1] < '0' || word[digits - 1] > '9') return false;
    static constexpr std::string_view kUnits[] = {"h", "hr", "hrs", "m", "min", "mins", "s", "sec", "secs"};
    return std::ranges::find(kUnits, word.substr(digits)) != std::end(kUnits);
}

}  // namespace

bool piece_of_a_length_in_unit_letters(const SentenceChecks& s, ByteRange range) {
    const std::string_view text = s.text;
    // Asked of every range: most end in no digit or letter of a unit.
    if (range.end == 0 || range.end > text.size()) return false;
    const auto start_of = [&](std::string_view w) { return static_cast<std::uint32_t>(w.data() - text.data()); };
    // A length in unit letters ends in the last letter of a unit and starts
    // with a digit: the words around the range, which in a script written
    // without spaces run on to the sentence's ends, are read only where the
    // range ends or starts so.
    const char end_byte = text[range.end - 1];
    if (end_byte == 'h' || end_byte == 'r' || end_byte == 's' || end_byte == 'm' || end_byte == 'n' ||
        end_byte == 'c') {
        const std::string_view last = word_before(text, range.end);
        if (start_of(last) + last.size() == range.end && start_of(last) >= range.start &&
            length_in_unit_letters(last) && length_in_unit_letters(word_after(text, range.end))) {
            return true;
        }
    }
    if (range.start >= text.size() || text[range.start] < '0' || text[range.start] > '9') return false;
    const std::string_view first = word_after(text, range.start);
    return start_of(first) == range.start && start_of(first) + first.size() <= range.end &&
           length_in_unit_letters(first) && length_in_unit_letters(word_before(text, range.start));
}

bool takes_a_unit_first_measures_number(SentenceChecks& s, ByteRange range) {
    const auto& q = s.quantities();
    const auto starts_here = std::ranges::equal_range(q.by_start, range.start, {}, &QuantitySpans::Span::start);
    for (const QuantitySpans::Span& n : starts_here) {
        if (n.kind != DimensionKind::Number || n.end >= range.end) continue;
        for (auto m = std::ranges::lower_bound(q.by_end, n.end, {}, &QuantitySpans::Span::end);
             m != q.by_end.end() && m->end == n.end; ++m) {
            if (m->start >= n.start || !has_a_unit(s, *m) || off_word_edges(s, ByteRange{m->start, m->end})) continue;
            // The measure is its unit and this number ("섭씨 5", "$5"): no
            // number of its own before, and no measure before it ends in its
            // unit ("dollar" of "50 dollar | 40 rmb" is that amount's).
            bool own_number = false, shared = false;
            for (auto o = std::ranges::lower_bound(q.by_start, m->start, {}, &QuantitySpans::Span::start);
                 o != q.by_start.end() && o->start < n.start && !own_number; ++o) {
                own_number = o->end <= n.start && (o->kind == DimensionKind::Number || has_a_unit(s, *o));
            }
            for (auto o = std::ranges::upper_bound(q.by_end, m->start, {}, &QuantitySpans::Span::end);
                 o != q.by_end.end() && o->end <= n.start && !shared; ++o) {
                shared = o->start < m->start && has_a_unit(s, *o);
            }
            if (!own_number && !shared) return true;
        }
    }
    return false;
}

void note_cut_value(SentenceChecks& s, ByteRange range) {
    // Cut at its end, not at its start ("달러 50" of "3달러 50").
    if (range.end >= s.text.size() || is_space_or_tab(s.text[range.end])) return;
    if (range.start > 0) {
        const char32_t before = decode_before(s.text, range.start).cp;
        if (is_alphabetic(before) || (before >= U'0' && before <= U'9')) return;
    }
    std::uint32_t word = range.end;
    while (word > range.start && !is_space_or_tab(s.text[word - 1])) --word;
    // Digits: a number word often starts a word of another meaning ("ein"
    // of "einwohner", "조" of "조각").
    if (word <= range.start || word >= range.end || s.text[word] < '0' || s.text[word] > '9' ||
        !std::ranges::binary_search(s.lists.number_starts, word)) {
        return;
    }
    // Where another value reads on into the word ("after 3pm" of "next
    // month after 3pm", "0000" of "423 0000"), the word is read.
    const auto reads_on = [&](const ByteRange& r) {
        return r.start < range.end && r.end > range.end && !off_word_edges(s, r);
    };
    if (++s.value_asks <= SentenceChecks::kWalkedAsks) {
        for (const ParsedNode& v : s.parse.stash.values()) {
            if (reads_on(v.root_node->byte_range)) return;
        }
    } else if (std::ranges::any_of(s.value_ranges().holding_range(ByteRange{range.end - 1, range.end}), reads_on)) {
        return;
    }
    s.lists.cut_values.emplace_back(range, word);
}

bool starts_with_a_named_cycle(SentenceChecks& s, ByteRange range) {
    const auto& cycles = s.quantities().cycles;
    const auto c = std::ranges::lower_bound(cycles, std::uint64_t{range.start} << 32, {}, &QuantitySpans::Time::key);
    return c != cycles.end() && c->start == range.start && s.rules.name_written_at(s.parse.text, range.start);
}

bool said_of_a_thing_before(SentenceChecks& s, ByteRange range) {
    // The link ends right before the range, blanks between at most: the
    // word before it is read by no value (a time there is for the rules to
    // join with this one, "金曜日の | 夜").
    const std::optional<std::uint32_t> linked = s.rules.word_linked_before(s.text, range.start);
    if (!linked) return false;
    const std::uint32_t word_end = *linked;
    // A particle before the link says how or where, no thing ("彼女との |
    // 今夜", "친구와의 | 주말").
    if (s.rules.ends_with_a_word_ender(s.text, word_end)) return false;
    // One letter alone before the link, after no word or after a particle,
    // points and names nothing ("その | 週末", "私はその | 夜", "그의").
    const std::uint32_t letter = word_end - decode_before(s.text, word_end).len;
    if (letter == 0 || !is_alphabetic(decode_before(s.text, letter).cp) ||
        s.rules.ends_a_word_of_ideographs(s.text, letter - decode_before(s.text, letter).len)) {
        return false;
    }
    // A value read from a piece of the word ("일" of "생일") names none.
    std::uint32_t word_start = word_end;
    while (word_start > 0 && !is_space_or_tab(s.text[word_start - 1])) --word_start;
    const auto& q = s.quantities();
    const auto ending = std::ranges::equal_range(q.by_end, word_end, {}, &QuantitySpans::Span::end);
    return std::ranges::none_of(ending, [&](const QuantitySpans::Span& v) { return v.start <= word_start; }) &&
           !one_reaches(q.times, q.times_reach, word_end - 1, true, word_end);
}

bool said_of_what_follows(SentenceChecks& s, ByteRange range, bool& counted_from, bool& of_a_time) {
    const std::optional<RuleSet::WhatFollows> follows = s.rules.said_of_what_follows(s.text, range);
    if (!follows) return false;
    counted_from = follows->counted_from;
    // A time that reads the word ("às 10 da manhã", "das 14h às 16h") is
    // what was said; a unit that starts after it or a word on ("del | año")
    // is for the checks of units. A time there ("del | 5 de mayo", "of | the
    // 5th") is for the rules to join with this one: where they did not, this
    // one is that time's, which they did not read ("the night | of the 5th"
    // is no night of today's).
    of_a_time = false;
    const std::uint32_t word = after_blanks(s.text, range.end);
    std::uint32_t next = follows->start;
    while (next < s.text.size() && !is_space_or_tab(s.text[next])) ++next;
    next = after_blanks(s.text, next);
    const auto& q = s.quantities();
    for (auto t = std::ranges::lower_bound(q.times, std::uint64_t{range.start} << 32, {}, &QuantitySpans::Time::key);
         t != q.times.end() && t->start <= word; ++t) {
        if (t->end > word) return false;
    }
    for (auto t = std::ranges::lower_bound(q.cycles, std::uint64_t{range.start} << 32, {}, &QuantitySpans::Time::key);
         t != q.cycles.end() && t->start <= next; ++t) {
        if (t->end > word) return false;
    }
    const auto thing = std::ranges::lower_bound(q.times, std::uint64_t{word + 1} << 32, {}, &QuantitySpans::Time::key);
    of_a_time = thing != q.times.end() && thing->start <= next;
    return true;
}

bool piece_of_cut_value(const SentenceChecks& s, ByteRange range) {
    return std::ranges::any_of(s.lists.cut_values, [&](const auto& cut) {
        return range.start < cut.first.end && cut.first.start < range.end && range.end <= cut.second;
    });
}

bool weekday_off_its_date(const SentenceChecks& s, ByteRange range) {
    return std::ranges::any_of(s.lists.weekdays_refused,
                               [&](const ByteRange& r) { return r.start < range.start && range.end <= r.end; });
}

bool span_inside_a_moment(const SentenceChecks& s, const Candidate& c, ByteRange range) {
    const auto* t = c.node->value.get_if<TimeValue>();
    if (t == nullptr || !t->from_to) return false;
    // The span's parts: its opener's words, then its first end; a time the
    // span was joined to after it ("las 7 a las 9 | el 14 de agosto") starts
    // with the span.
    for (const auto* node = &c.node->root_node;;) {
        const auto& parts = (*node)->children;
        const auto first = std::ranges::find_if(parts, [](const auto& p) { return !p->children.empty(); });
        if (first == parts.end()) return false;
        if (first != parts.begin()) return s.rules.time_cue_from_before(s.text, (*first)->byte_range.start, range.start);
        node = &*first;
    }
}

bool time_word_unread(const RangeGroup& g) { return g.words == RuleSet::TimeWords::Unread; }

bool read_by_a_time_apart(SentenceChecks& s, ByteRange word, ByteRange range,
                          const std::function<bool(const QuantitySpans::Time&)>& which) {
    const auto& times = s.quantities().times;
    // The times that may hold the word start between the range's edge on the
    // word's side and the word; one before the range starts a few words
    // before the word at most, and a long text holds many times before it.
    constexpr std::uint32_t kReach = 64;
    const std::uint32_t from =
        word.start >= range.end ? range.end : (word.start > kReach ? word.start - kReach : 0);
    for (auto t = std::ranges::lower_bound(times, from, {}, &QuantitySpans::Time::start);
         t != times.end() && t->start <= word.start; ++t) {
        const ByteRange r{t->start, t->end};
        if (r.end >= word.end && r.size() > word.size() && (r.end <= range.start || r.start >= range.end) &&
            (!which || which(*t))) {
            return true;
        }
    }
    return false;
}

void note_unread_by_word(SentenceChecks& s, const RangeGroup& g) {
    // The time so changed opens a span as any time does ("depuis lundi |
    // jusqu'à vendredi"): a time after the joiner is that span's second end.
    for (const Candidate* c : g.readings) {
        if (is_time(*c) && opens_unbuilt_span(s, g, *c)) break;
    }
    // A time of a day said with its day ("el sábado por la mañana") names
    // that day for hours of any day said beside it ("después de comer"); a
    // clock time beside it may be of the same day or of another.
    if (std::ranges::any_of(g.readings, [](const Candidate* c) {
            const TimeValue* t = c->node->value.get_if<TimeValue>();
            return t != nullptr && !t->latent && t->constraint && t->constraint->grain() > Grain::Day &&
                   !says_no_day(c);
        })) {
        s.lists.days_of_unread_times.push_back(g.range);
    }
    note_day_changed_by_words(s, g, g.unread_words);
    // A part of the day alone is a guess the rules hold for latent ("night
    // markets"); the word beside it says it is a time. A bare number is no
    // clock time said ("1:1"), nor is a time cut off from digits joined to
    // it, which no word changed.
    if (g.unread_words.empty()) return;
    if (std::ranges::any_of(g.readings, [](const Candidate* c) {
            if (!clock_only(c)) return false;
            const TimeValue& t = *c->node->value.get_if<TimeValue>();
            const FormKind k = t.form.kind();
            return !t.latent || k == FormKind::PartOfDay || k == FormKind::Meal;
        })) {
        s.lists.clocks_apart_from_days.push_back(g.range);
    }
}

void note_day_changed_by_words(SentenceChecks& s, const RangeGroup& g, std::span<const ByteRange> words) {
    if (!std::ranges::any_of(g.readings, [](const Candidate* c) {
            const TimeValue* t = c->node->value.get_if<TimeValue>();
            return t != nullptr && !t->latent && t->constraint && t->constraint->grain() <= Grain::Day &&
                   t->constraint->grain() >= Grain::Week;
        })) {
        return;
    }
    s.lists.dates_unread.push_back(g.range);
    // With the words that changed it, unless one starts a time of its own
    // ("viernes | después de 5").
    const auto& times = s.quantities().times;
    ByteRange said = g.range;
    bool own_time = false;
    for (const ByteRange& word : words) {
        said.start = std::min(said.start, word.start);
        said.end = std::max(said.end, word.end);
        own_time = own_time || std::ranges::binary_search(times, word.start, {}, &QuantitySpans::Time::start);
    }
    if (!own_time && said != g.range) s.lists.dates_unread.push_back(said);
}

bool takes_a_dates_day(const SentenceChecks& s, const RangeGroup& g) {
    if (!g.has_time) return false;
    const auto& days = s.lists.month_days;
    for (auto d = std::ranges::upper_bound(days, g.range.start, {}, &ByteRange::start);
         d != days.end() && d->start < g.range.end; ++d) {
        if (g.range.end < d->end) return true;
    }
    return false;
}

bool starts_in_a_dates_day(SentenceChecks& s, ByteRange range) {
    const auto& times = s.quantities().times;
    const auto said = [&](const QuantitySpans::Time& t) -> const TimeValue* {
        const TimeValue* v = t.guess ? nullptr : s.parse.stash.at(t.position).value.get_if<TimeValue>();
        return v != nullptr && !v->latent && v->constraint ? v : nullptr;
    };
    // A date with its day and month is a few words long.
    constexpr std::uint32_t kDateReach = 32;
    const auto from = std::ranges::lower_bound(times, range.start > kDateReach ? range.start - kDateReach : 0, {},
                                               &QuantitySpans::Time::start);
    // The range starts with the day's number ("9" of "9 日 2 日 後"), not with a
    // word of its own that a date borrowed a number after ("in" of "June |
    // in 20 minutes").
    const auto& spans = s.quantities().by_start;
    if (std::ranges::none_of(std::ranges::equal_range(spans, range.start, {}, &QuantitySpans::Span::start),
                             [](const QuantitySpans::Span& q) { return q.kind == DimensionKind::Number; })) {
        return false;
    }
    for (auto t = from; t != times.end() && t->start < range.start; ++t) {
        if (t->end <= range.start || t->end >= range.end) continue;
        if (!is_date_with_its_month(said(*t))) continue;
        // The words the range takes of the date are its day of the month.
        const QuantitySpans::Time day{range.start, t->end, 0, false};
        const auto days = std::ranges::equal_range(times, day.key(), {}, &QuantitySpans::Time::key);
        if (std::ranges::none_of(days, [&](const QuantitySpans::Time& d) {
                const TimeValue* v = s.parse.stash.at(d.position).value.get_if<TimeValue>();
                return v != nullptr && v->form.kind() == FormKind::DayOfMonth;
            })) {
            continue;
        }
        // The month said right before the range: the range reads the day
        // alone. A date said with its day first may have borrowed its day's
        // number from the time before it ("12 December" of "$12 December
        // 27").
        bool month_before = false;
        for (auto m = from; !month_before && m != times.end() && m->start < range.start; ++m) {
            const bool right_before = m->start >= t->start && m->end <= range.start &&
                                      whitespace_only_between_offsets(m->end, range.start, s.text);
            const TimeValue* month = right_before ? said(*m) : nullptr;
            month_before = month != nullptr && month->constraint->grain() == Grain::Month;
        }
        if (month_before) return true;
    }
    return false;
}

bool takes_an_offsets_duration(const SentenceChecks& s, const RangeGroup& g) {
    const ByteRange r = g.range;
    return g.has_time && !s.lists.offsets_from_now.empty() &&
           std::ranges::binary_search(s.lists.duration_starts, r.start) &&
           std::ranges::any_of(s.lists.offsets_from_now, [&](const ByteRange& o) {
               return o.start < r.start && r.start < o.end && o.end < r.end;
           });
}

// An offset from another anchor that starts with the same duration ("dos
// días a partir del lunes" of "dentro de dos días a partir del lunes")
// counts it, as said.
bool not_an_offset(const Candidate* c) {
    if (!is_time(*c)) return false;
    return constraint_as<ShiftConstraint>(c->node->value.get_if<TimeValue>()->constraint.get()) == nullptr;
}

bool part_and_clock_apart(SentenceChecks& s, const RangeGroup& g) {
    if (!g.has_time) return false;
    const PartsBesideClocks& parts = s.parts_and_clocks();
    return parts.any() &&
           parts.said_apart(s.rules, s.text, g.range, std::ranges::any_of(g.readings, finer_than_a_day));
}

namespace {

// Whether the range starts or ends with a bare group of digits that goes on,
// white space between, into more such groups, three or more in all with
// those of the range ("03 09" of "2021 03 09" or "555 10 16", "le 01" of "01
// 45 67 89 10"): the groups are a date, a code or a number written in groups
// (a telephone's), no hour and its minutes, and no day.
bool spaced_digit_groups_go_on(std::string_view text, ByteRange range) {
    const auto digit = [&](std::uint32_t at) { return at < text.size() && text[at] >= '0' && text[at] <= '9'; };
    const auto space = [&](std::uint32_t at) { return at < text.size() && is_space_or_tab(text[at]); };
    const auto edge = [&](std::uint32_t at) {
        if (at >= text.size()) return true;
        const auto c = static_cast<unsigned char>(text[at]);
        return c < 0x80 && !std::isalnum(c) && c != '.' && c != ':' && c != '/' && c != '-';
    };
    // Where the bare group of digits that ends at `end` starts, at a space
    // or at the text's start, or none; and where the one that starts at
    // `start` ends, at an edge.
    const auto group_ending_at = [&](std::uint32_t end) -> std::optional<std::uint32_t> {
        std::uint32_t at = end;
        while (at > 0 && digit(at - 1)) --at;
        if (at < end && (at == 0 || space(at - 1))) return at;
        return std::nullopt;
    };
    const auto group_starting_at = [&](std::uint32_t start) -> std::optional<std::uint32_t> {
        std::uint32_t at = start;
        while (digit(at)) ++at;
        if (at > start && edge(at)) return at;
        return std::nullopt;
    };
    // The groups beside the range: where none is, which is nearly every
    // range, its own are not counted.
    std::uint32_t beside = 0;
    if (group_starting_at(range.start)) {
        for (std::uint32_t at = range.start;;) {
            std::uint32_t before = at;
            while (before > 0 && space(before - 1)) --before;
            const std::optional<std::uint32_t> group = before < at ? group_ending_at(before) : std::nullopt;
            if (!group) break;
            at = *group;
            ++beside;
        }
    }
    if (group_ending_at(range.end)) {
        for (std::uint32_t at = range.end;;) {
            std::uint32_t after = at;
            while (space(after)) ++after;
            const std::optional<std::uint32_t> group = after > at ? group_starting_at(after) : std::nullopt;
            if (!group) break;
            at = *group;
            ++beside;
        }
    }
    if (beside == 0) return false;
    std::uint32_t own = 0;
    for (std::uint32_t at = range.start; at < range.end; ++at) {
        if (at > range.start && !space(at - 1)) continue;
        const std::optional<std::uint32_t> group = group_starting_at(at);
        if (group && *group <= range.end) ++own;
    }
    return own + beside >= 3;
}

// Whether numbers said in words run on from the range, one word after
// another, two or more beside it on one side that no reading joins to it
// ("at six | one seven two two", "zéro six | douze trente-quatre"): a
// number said word by word (a telephone number, a code), whose words the
// time read a few of. One number beside it may count something ("two |
// five o'clock meetings"), but one after it from sixty to ninety-nine, no
// minute, closes a number said in pairs ("à dix neuf | soixante douze").
bool number_words_go_on(SentenceChecks& s, ByteRange range) {
    const QuantitySpans& q = s.quantities();
    const std::string_view text = s.text;
    // The far end of the longest number said in words that starts at `at`
    // (forwards) or ends there (backwards); `at` where none does.
    const auto number_word_reach = [&](std::uint32_t at, bool forwards) {
        const auto& spans = forwards ? q.by_start : q.by_end;
        const auto there = forwards ? std::ranges::lower_bound(spans, at, {}, &QuantitySpans::Span::start)
                                    : std::ranges::lower_bound(spans, at, {}, &QuantitySpans::Span::end);
        std::uint32_t reach = at;
        for (auto sp = there; sp != spans.end() && (forwards ? sp->start : sp->end) == at; ++sp) {
            if (sp->kind != DimensionKind::Number || !sp->word || sp->float_number) continue;
            reach = forwards ? std::max(reach, sp->end) : std::min(reach, sp->start);
        }
        return reach;
    };
    // Whether two such numbers follow one another from `at`, blanks before
    // each.
    constexpr int kWordsOn = 2;
    const auto words_run_on = [&](std::uint32_t at, bool forwards) {
        for (int on = 0; on < kWordsOn; ++on) {
            const std::uint32_t next = forwards ? after_blanks(text, at) : before_blanks(text, at);
            const std::uint32_t far = next == at ? next : number_word_reach(next, forwards);
            if (far == next) return false;
            at = far;
        }
        return true;
    };
    // Or one that is no minute and may close a number said in pairs, right
    // after the range ("à dix neuf | soixante douze", "at eight | ninety"):
    // a year or a price said in two halves, no clock time.
    const auto pair_closes = [&](std::uint32_t at) {
        const std::uint32_t next = after_blanks(text, at);
        if (next == at) return false;
        return std::ranges::any_of(std::ranges::equal_range(q.by_start, next, {}, &QuantitySpans::Span::start),
                                   [](const QuantitySpans::Span& sp) {
                                       return sp.kind == DimensionKind::Number && sp.word && !sp.float_number &&
                                              sp.integer >= 60 && sp.integer < 100;
                                   });
    };
    const std::uint32_t last_start = number_word_reach(range.end, false);
    const std::uint32_t first_end = number_word_reach(range.start, true);
    const bool ends_in_a_number = last_start < range.end && last_start >= range.start;
    return (ends_in_a_number && (words_run_on(range.end, true) || pair_closes(range.end))) ||
           (first_end > range.start && first_end <= range.end && words_run_on(range.start, false));
}

}  // namespace

namespace {

// Whether the digits that end `range`, a number written with a point or a
// colon, count a unit said right after them, blanks between, which the rules
// did not read with them: a currency's sign or a percent sign ("5.50 €" in a
// language that writes "5,50 €", "5.50 %"). They are the amount's or the
// share's, no clock time.
bool digits_count_a_unit_after(SentenceChecks& s, ByteRange range) {
    const std::string_view text = s.text;
    const auto digit = [&](std::uint32_t at) { return text[at] >= '0' && text[at] <= '9'; };
    if (range.end == 0 || range.end > text.size() || !digit(range.end - 1)) return false;
    std::uint32_t first = range.end;
    while (first > range.start && digit(first - 1)) --first;
    if (first < range.start + 2 || (text[first - 1] != '.' && text[first - 1] != ':') || !digit(first - 2)) {
        return false;
    }
    std::uint32_t at = range.end;
    while (at < text.size() && is_space_or_tab(text[at])) ++at;
    if (at == text.size()) return false;
    if (text[at] == '%') return true;
    const auto& q = s.quantities();
    const auto there = std::ranges::equal_range(q.by_start, at, {}, &QuantitySpans::Span::start);
    // A currency that starts an amount of its own ("5:30 $10") is that one's;
    // a currency's word counts a thing, as every such word does (CountsAThing).
    const bool sign = std::ranges::any_of(there, [&](const QuantitySpans::Span& u) {
        return u.kind == DimensionKind::MoneyUnit && !is_alphabetic(decode_before(text, u.end).cp);
    });
    return sign && std::ranges::none_of(there, [](const QuantitySpans::Span& u) {
        return u.kind == DimensionKind::AmountOfMoney;
    });
}

}  // namespace

bool digits_go_on(SentenceChecks& s, const RangeGroup& g) {
    return g.has_time && (RuleSet::digits_go_on(s.text, g.range.start, g.range.end) ||
                          spaced_digit_groups_go_on(s.text, g.range) || number_words_go_on(s, g.range) ||
                          digits_count_a_unit_after(s, g.range));
}

bool clock_digits_after(const SentenceChecks& s, const RangeGroup& g) {
    if (!g.has_time || g.range.end >= s.text.size()) return false;
    const auto clock = clock_in_digits_after(s.text, g.range.end);
    if (!clock) return false;
    const bool read_as_time = std::ranges::any_of(s.parse.stash.values(), [&](const ParsedNode& v) {
        const ByteRange r = v.root_node->byte_range;
        return v.value.kind() == DimensionKind::Time && r.start == clock->start && r.end >= clock->end;
    });
    return !read_as_time && std::ranges::any_of(g.readings, finer_than_a_day);
}

namespace {

// Whether a number or an ordinal of the parse is a day's number said in
// words.
bool days_number_in_words(const SentenceChecks& s, const QuantitySpans::Span& sp) {
    return sp.word && !sp.float_number && is_a_days_number(s.parse.stash.at(sp.position).value);
}

// Whether a day's number said in words follows the range, past blanks or a
// comma and a word of a day's number ("le soir du | cinq", "alle otto del |
// cinque", "the night of the | fifth"), as RuleSet::beside_an_unread_day
// finds one in digits: a number or an ordinal the parse read there, 1 to 31,
// the longest from there. It ends the phrase, or a time follows it: a number
// that counts the word after it ("le matin en | trois étapes") is no day.
bool day_in_words_after(SentenceChecks& s, ByteRange range) {
    const std::string_view text = s.text;
    std::uint32_t at = range.end;
    while (at < text.size() && (is_space_or_tab(text[at]) || text[at] == ',')) ++at;
    if (at == range.end || at >= text.size()) return false;
    const std::uint32_t word_end = s.rules.day_number_word_end(text, at);
    const std::uint32_t from = after_blanks(text, word_end);
    if (word_end == at || from == word_end || from >= text.size()) return false;
    const QuantitySpans& q = s.quantities();
    std::uint32_t number_end = 0;
    bool day = false;
    for (auto sp = std::ranges::lower_bound(q.by_start, from, {}, &QuantitySpans::Span::start);
         sp != q.by_start.end() && sp->start == from; ++sp) {
        if ((sp->kind != DimensionKind::Number && sp->kind != DimensionKind::Ordinal) || sp->end <= number_end) continue;
        number_end = sp->end;
        day = days_number_in_words(s, *sp);
    }
    if (!day) return false;
    const std::uint32_t next = after_blanks(text, number_end);
    if (next >= text.size() || !is_alphabetic(decode_at(text, next).cp)) return true;
    const auto& times = q.times;
    const auto t = std::ranges::lower_bound(times, next, {}, &QuantitySpans::Time::start);
    return t != times.end() && t->start == next;
}

// And one right before the range, past blanks or a comma, with such a word
// before it ("du cinq, | à vingt heures").
bool day_in_words_before(SentenceChecks& s, ByteRange range) {
    const std::string_view text = s.text;
    std::uint32_t back = range.start;
    while (back > 0 && (is_space_or_tab(text[back - 1]) || text[back - 1] == ',')) --back;
    if (back == range.start || back == 0) return false;
    const QuantitySpans& q = s.quantities();
    // The longest number the parse read up to there.
    std::optional<std::uint32_t> number_start;
    bool day = false;
    for (auto sp = std::ranges::lower_bound(q.by_end, back, {}, &QuantitySpans::Span::end);
         sp != q.by_end.end() && sp->end == back; ++sp) {
        if ((sp->kind != DimensionKind::Number && sp->kind != DimensionKind::Ordinal) ||
            (number_start && sp->start >= *number_start)) {
            continue;
        }
        number_start = sp->start;
        day = days_number_in_words(s, *sp);
    }
    if (!day) return false;
    const std::uint32_t word_end = before_blanks(text, *number_start);
    return word_end < *number_start && s.rules.day_number_word_ends_at(text, word_end);
}

}  // namespace

bool clock_beside_unread_day(SentenceChecks& s, const RangeGroup& g) {
    if (!g.has_time || !std::ranges::any_of(g.readings, clock_only) ||
        (!s.rules.beside_an_unread_day(s.text, g.range.start, g.range.end) && !day_in_words_after(s, g.range) &&
         !day_in_words_before(s, g.range))) {
        return false;
    }
    // A bare number is no clock time said ("2 10/4"): the date beside it
    // stays a date of its own.
    if (std::ranges::any_of(g.readings, [](const Candidate* c) {
            return clock_only(c) && !c->node->value.get_if<TimeValue>()->latent;
        })) {
        s.lists.clocks_apart_from_days.push_back(g.range);
    }
    return true;
}

bool weekday_beside_date(const SentenceChecks& s, const RangeGroup& g) {
    if (!g.has_time || !std::ranges::any_of(g.readings, weekday_only)) return false;
    return (!s.lists.dates_said.empty() && weekday_beside(s.lists.dates_said, s.text, g.range)) ||
           s.rules.beside_an_unread_day(s.text, g.range.start, g.range.end) || dash_date_after(s.text, g.range.end);
}

namespace {

// Whether two resolved times are the same moment or interval; how exactly
// each was said aside.
bool resolved_alike(const ResolvedValue& x, const ResolvedValue& y) {
    if (x.kind() != y.kind()) return false;
    if (const auto* t = x.get_if<resolved::Time>()) {
        const auto* u = y.get_if<resolved::Time>();
        return t->moment == u->moment && t->grain == u->grain;
    }
    if (const auto* i = x.get_if<resolved::TimeInterval>()) {
        const auto* j = y.get_if<resolved::TimeInterval>();
        return i->shape == j->shape && i->first == j->first && i->second == j->second;
    }
    return x.is_none();
}

// How far the reading of a time with a word beside it is walked: one that
// meets nowhere soon does not combine with it.
constexpr std::uint64_t kWordBesideWalkSteps = 500;

}  // namespace

bool changed_by_word_beside(SentenceChecks& s, const RangeGroup& g, std::optional<ByteRange>& impossible_word,
                            std::optional<ByteRange>& changing_word) {
    if (!g.has_time) return false;
    // The times of the range that a word beside could change. A latent one
    // is a guess nothing confirmed, left to the readings of its number:
    // only a time that cannot occur refuses it.
    // A range has a few readings: they are kept in place, not allocated for
    // every range of every parse.
    SmallVec<const ParsedNode*, 8> times;
    for (const Candidate* c : g.readings) {
        const TimeValue* t = c->node->value.get_if<TimeValue>();
        if (t != nullptr && t->can_hold() && (!t->latent || recurs_daily(*t))) times.push_back(c->node);
    }
    if (times.size() == 0) return false;
    std::vector<RuleSet::ReadingWithWord> readings;
    s.rules.readings_with_words_beside(s.text, std::span<const ParsedNode* const>(times.data(), times.size()),
                                       readings);
    // Each time alone is resolved once, when a word beside it is first
    // weighed; one that meets nowhere is left to the resolution to drop.
    SmallVec<std::optional<ResolvedValue>, 8> resolved_alone;
    for (std::size_t i = 0; i < times.size(); ++i) resolved_alone.push_back(std::nullopt);
    return std::ranges::any_of(readings, [&](const RuleSet::ReadingWithWord& reading) {
        const ParsedNode& alone = *times[reading.of];
        const TimeValue& t = *alone.value.get_if<TimeValue>();
        const TimeValue* made = reading.value.get_if<TimeValue>();
        if (made == nullptr) return false;
        // A time that states its clock hour and a word beside that puts
        // the hour where the time never is ("tomorrow evening at 10 am") is
        // said wrong: no piece of it is what was said.
        // A time of a day of its own is put where it never is only by a word
        // said with it: not by one that another time reads with a day ("Abend"
        // of "am Freitag um 10 Uhr | morgen Abend", "오후" of "... | 일요일
        // 오후 6시").
        const auto word_of_time_beside = [&] {
            const ByteRange w = reading.word;
            return std::ranges::any_of(s.said_times().holding_range(w), [&](const ByteRange& r) {
                const bool holds_range = r.start <= g.range.start && r.end >= g.range.end;
                return r.start <= w.start && r.end >= w.end && r.size() > w.size() && !holds_range;
            });
        };
        const auto impossible = [&] {
            if (recurs_daily(t)) return true;
            if (!states_clock_hour(t) || word_of_time_beside()) return false;
            impossible_word = reading.word;
            return true;
        };
        if (!made->can_hold()) return impossible();
        // A bound said of the time ("from", "until") leaves it the moment
        // it bounds.
        if (t.latent || made->direction != t.direction || made->from_to != t.from_to || !reading.whole_word ||
            made->constraint == t.constraint) {
            return false;
        }
        // A word whose reading with a date meets nowhere from this moment
        // ("este" before "miércoles pasado", "the" before "april 2017" said
        // a year later) does not combine with it, and so changes nothing of
        // it. A clock time that meets nowhere with it ("새벽 13시") is said
        // wrong, as one that cannot occur.
        // Where the rules read the word with the whole time, that reading
        // was weighed as its own.
        const QuantitySpans::Time together{std::min(reading.word.start, g.range.start),
                                           std::max(reading.word.end, g.range.end), 0, false};
        if (std::ranges::binary_search(s.quantities().times, together.key(), {}, &QuantitySpans::Time::key)) {
            return false;
        }
        std::optional<ResolvedValue>& resolved = resolved_alone[reading.of];
        if (!resolved) {
            WalkBudget budget(kWordBesideWalkSteps);
            resolved = resolve_value(alone.value.clone(), s.context);
        }
        if (resolved->is_none()) return false;
        const ResolvedValue with_word = [&] {
            WalkBudget budget(kWordBesideWalkSteps);
            return resolve_value(reading.value.clone(), s.context);
        }();
        if (with_word.is_none()) return impossible();
        if (resolved_alike(*resolved, with_word)) return false;
        changing_word = reading.word;
        return true;
    });
}

namespace {

// The seconds into its day of where a resolved time starts, none for a time
// of another shape.
std::optional<std::int64_t> clock_of(const ResolvedValue& v) {
    constexpr std::int64_t kDay = 86'400;
    const Moment* m = nullptr;
    if (const auto* t = v.get_if<resolved::Time>()) m = &t->moment;
    if (const auto* i = v.get_if<resolved::TimeInterval>()) m = &i->first;
    if (m == nullptr) return std::nullopt;
    return ((m->local_seconds() % kDay) + kDay) % kDay;
}

// A clock time said as such, resolved on its own. A span of hours starts at
// a clock time ("from 6 to 8" of "from 6 to 8 pm"), which the words beside
// it move as they move an hour.
bool said_clock_time(const TimeValue* t) {
    return t != nullptr && !t->latent && t->can_hold() && !t->direction &&
           (states_clock_hour(*t) || (t->from_to && t->constraint && t->constraint->grain() > Grain::Day));
}

std::optional<std::int64_t> resolved_clock(SentenceChecks& s, const Dimension& value) {
    WalkBudget budget(kWordBesideWalkSteps);
    return clock_of(resolve_value(value.clone(), s.context));
}

// The same clock time as one of `clocks` in the other half of the day.
bool in_other_half_of_day(std::span<const std::int64_t> clocks, std::int64_t clock) {
    constexpr std::int64_t kHalfDay = 43'200;
    return std::ranges::any_of(clocks, [&](std::int64_t c) { return c != clock && (c - clock) % kHalfDay == 0; });
}

}  // namespace

namespace {

const TimeValue* time_at(const SentenceChecks& s, const QuantitySpans::Time& t) {
    return s.parse.stash.at(t.position).value.get_if<TimeValue>();
}

bool part_of_day_at(const SentenceChecks& s, const QuantitySpans::Time& t) {
    const TimeValue* v = time_at(s, t);
    return v != nullptr && (v->form.kind() == FormKind::PartOfDay || v->form.kind() == FormKind::Meal);
}

// Whether the time at `d` is a day said, no guess, that the rules read with
// the words after it over a time that ends where `ends` says: the day of a
// part of the day said beside it ("heute Abend", "sunday morning").
template <class It, class Ends>
bool day_read_on(const SentenceChecks& s, It d, It last, Ends ends) {
    const TimeValue* day = d->guess ? nullptr : time_at(s, *d);
    if (day == nullptr || day->latent || !day->constraint || day->constraint->grain() != Grain::Day) return false;
    for (auto w = d; w != last && w->start == d->start; ++w) {
        const TimeValue* both = time_at(s, *w);
        if (both != nullptr && both->can_hold() && ends(w->end)) return true;
    }
    return false;
}

// A clock time and the words that change its hour, of no day.
bool clock_of_no_day_at(const SentenceChecks& s, const QuantitySpans::Time& t) {
    const TimeValue* v = time_at(s, t);
    return !t.guess && v != nullptr && !v->latent && v->can_hold() && !v->direction && states_clock_hour(*v) &&
           recurs_daily(*v) && !off_word_edges(s, ByteRange{t.start, t.end});
}

// Inside a longer number that is no time: the last digit of a decimal is
// no clock time that the words after it read.
bool inside_a_number(SentenceChecks& s, std::uint32_t at) {
    const auto& spans = s.quantities().by_start;
    const std::uint32_t longest = s.quantities().longest;
    const std::uint32_t reach = at > longest ? at - longest : 0;
    for (auto q = std::ranges::lower_bound(spans, reach, {}, &QuantitySpans::Span::start);
         q != spans.end() && q->start < at; ++q) {
        if (at < q->end && q->kind != DimensionKind::Time) return true;
    }
    return false;
}

// A clock time said as one from right after `part_end` to `to`, not guessed
// from a word ("ein" of "nachmittags ein") nor said with a part of the day
// of its own ("tonight at 11", "ce soir à 23"): the clock time a part of the
// day said before it is said of.
bool bare_clock_after(SentenceChecks& s, std::uint32_t part_end, std::uint32_t to) {
    const auto& times = s.quantities().times;
    const auto part_inside = [&](std::uint32_t from) {
        for (auto t = std::ranges::lower_bound(times, from, {}, &QuantitySpans::Time::start);
             t != times.end() && t->start < to; ++t) {
            if (t->end <= to && part_of_day_at(s, *t)) return true;
        }
        return false;
    };
    const std::uint32_t start = after_blanks(s.text, part_end);
    return std::ranges::any_of(std::ranges::equal_range(times, start, {}, &QuantitySpans::Time::start),
                               [&](const QuantitySpans::Time& c) {
                                   const TimeValue* v = time_at(s, c);
                                   return c.end == to && v != nullptr && v->form.kind() == FormKind::TimeOfDay &&
                                          clock_of_no_day_at(s, c) && !part_inside(c.start);
                               });
}

// The range starts with a part of the day (the longest said so) that a
// clock time of no day before the range reads with its hour. A part read
// with a clock time after it too ("午後 2 時" of "11 時 | 午後 2 時") is as
// much the range's.
bool starts_with_a_clocks_part(SentenceChecks& s, ByteRange range) {
    const auto& times = s.quantities().times;
    const auto from = std::ranges::lower_bound(times, range.start, {}, &QuantitySpans::Time::start);
    std::uint32_t part_end = 0;
    for (auto t = from; t != times.end() && t->start == range.start; ++t) {
        if (part_of_day_at(s, *t) && t->end <= range.end) part_end = std::max(part_end, t->end);
    }
    if (part_end == 0) return false;
    for (auto t = from; t != times.end() && t->start == range.start; ++t) {
        if (clock_of_no_day_at(s, *t) && bare_clock_after(s, part_end, t->end)) return false;
    }
    // A clock time with the words that change its hour is a few words long:
    // the times that start before the range are looked at this far back.
    constexpr std::uint32_t kClockReach = 64;
    for (auto t = from; t != times.begin();) {
        --t;
        if (t->start + kClockReach < range.start) break;
        if (t->end >= part_end && t->end <= range.end && clock_of_no_day_at(s, *t) && !inside_a_number(s, t->start)) {
            return true;
        }
    }
    return false;
}

// The range ends with a part of the day that a bare clock time right after
// it says first ("午後" of "10 時 午後 | 3 時", "오후" of "10시 오후 |
// 3시에").
bool ends_with_a_clocks_part(SentenceChecks& s, ByteRange range) {
    const auto& times = s.quantities().times;
    const auto by_start = [&](std::uint32_t at) {
        return std::ranges::upper_bound(times, at, {}, &QuantitySpans::Time::start);
    };
    const auto last = by_start(range.end);
    for (auto t = by_start(range.start); t != last; ++t) {
        if (t->end != range.end || !part_of_day_at(s, *t)) continue;
        for (auto w = t; w != times.end() && w->start == t->start; ++w) {
            if (w->end > range.end && clock_of_no_day_at(s, *w) && bare_clock_after(s, range.end, w->end)) return true;
        }
    }
    return false;
}

}  // namespace

bool weekday_counted_from_a_bound(SentenceChecks& s, ByteRange range, ByteRange& words) {
    const auto& times = s.quantities().times;
    // A weekday's words are a few bytes before the range at most.
    constexpr std::uint32_t kWeekdayBytes = 24;
    const auto& days = s.days_of_the_week();
    if (days.empty()) return false;
    const std::uint32_t from = range.start > kWeekdayBytes ? range.start - kWeekdayBytes : 0;
    const std::uint32_t after = after_blanks(s.text, range.end);
    for (auto w = std::ranges::lower_bound(days, std::uint64_t{from} << 32, {}, &QuantitySpans::Time::key);
         w != days.end() && w->start <= after; ++w) {
        // The range reads the weekday or its bound, or is said right before
        // the weekday, of it ("the | tuesday", "le premier | lundi").
        if (time_at(s, *w)->form.kind() != FormKind::DayOfWeek || (range.end <= w->start && after != w->start)) {
            continue;
        }
        // The bound the rules read right after it: a time whose words start
        // with "after", "avant", "nach" and their kin (no "until", which ends
        // a span), of a day or longer. Words the rules also read as a bound
        // of a clock time ("venerdì | dopo 5") are of that day's hours.
        const std::uint32_t next = after_blanks(s.text, w->end);
        if (next == w->end || !s.rules.is_counted_from_word(word_after(s.text, next))) continue;
        const auto bounds = std::ranges::equal_range(times, next, {}, &QuantitySpans::Time::start);
        const auto bound_at = [&](const QuantitySpans::Time& b) -> const TimeValue* {
            const TimeValue* t = time_at(s, b);
            return t != nullptr && t->direction && t->constraint ? t : nullptr;
        };
        std::uint32_t end = 0;
        for (const QuantitySpans::Time& b : bounds) {
            const TimeValue* bound = bound_at(b);
            if (bound != nullptr && !b.guess && !bound->latent && bound->constraint->grain() <= Grain::Day) {
                end = std::max(end, b.end);
            }
        }
        if (end < range.end || std::ranges::any_of(bounds, [&](const QuantitySpans::Time& b) {
                const TimeValue* bound = bound_at(b);
                return b.end == end && bound != nullptr && bound->constraint->grain() > Grain::Day;
            })) {
            continue;
        }
        // A rule that reads the weekday counted from the bound's words reads
        // them whole as a day ("am ersten Montag nach Neujahr"), from a few
        // words before the weekday at most, and not through the bound: "the
        // | tuesday before new year's day" holds the join that lost the
        // weekday.
        const ByteRange bound_words{next, end};
        const auto holds_the_bound = [&](const Node& n, const auto& self) -> bool {
            return n.byte_range == bound_words ||
                   std::ranges::any_of(n.children, [&](const NodeRef& c) { return self(*c, self); });
        };
        const std::uint32_t count_from = w->start > kWeekdayBytes ? w->start - kWeekdayBytes : 0;
        bool read_whole = false;
        for (auto t = std::ranges::lower_bound(times, std::uint64_t{count_from} << 32, {}, &QuantitySpans::Time::key);
             t != times.end() && t->start <= w->start && !read_whole; ++t) {
            const TimeValue* v = time_at(s, *t);
            read_whole = t->end == end && v != nullptr && !v->latent && !v->direction &&
                         !holds_the_bound(*s.parse.stash.at(t->position).root_node, holds_the_bound);
        }
        if (read_whole) continue;
        words = ByteRange{std::min(range.start, w->start), end};
        return true;
    }
    return false;
}

bool day_counted_from_a_time_before(SentenceChecks& s, ByteRange range, ByteRange& words) {
    const auto& times = s.quantities().times;
    // The weekday or weekend after the range's start, a time and a word or
    // two on at most.
    constexpr std::uint32_t kReach = 48;
    // Only a language that says such words before a time counts a weekday
    // so ("前の", "후", "다음").
    const bool words_before = s.rules.counts_from_a_word_before();
    const bool counts_before = s.rules.counts_from_times_before();
    if (!words_before && !counts_before) return false;
    const auto& days = s.days_of_the_week();
    // The times the range starts with, one of which the weekday may be
    // counted from.
    const auto at_start = std::ranges::equal_range(times, range.start, {}, &QuantitySpans::Time::start);
    for (auto d = std::ranges::lower_bound(days, std::uint64_t{range.start} << 32, {}, &QuantitySpans::Time::key);
         d != days.end() && d->start <= range.start + kReach; ++d) {
        // The range ends with the weekday, or with a time that starts with
        // it ("금요일까지", "金曜日の夜").
        std::uint32_t end = d->end;
        for (const QuantitySpans::Time& t : std::ranges::equal_range(times, d->start, {}, &QuantitySpans::Time::start)) {
            const TimeValue* v = time_at(s, t);
            if (t.end >= range.end && !t.guess && v != nullptr && !v->latent) end = std::max(end, t.end);
        }
        if (end < range.end) continue;
        // The word that counts it, right before it ("クリスマス前の | 金曜日",
        // "크리스마스 후 | 월요일"), or the start of a time counted from now
        // that ends with it and starts with such a word ("다음 월요일", "전
        // 금요일").
        std::optional<std::uint32_t> word =
            words_before ? s.rules.counted_from_a_word_before(s.text, ByteRange{d->start, d->end}) : std::nullopt;
        if (word && *word >= d->start) word.reset();
        if (!word && counts_before) {
            for (auto c = std::ranges::lower_bound(times, std::uint64_t{range.start} << 32, {},
                                                   &QuantitySpans::Time::key);
                 c != times.end() && c->start < d->start && !word; ++c) {
                // The word and the weekday, nothing between ("다음 달 8일
                // 금요일" counts a month).
                if (c->end != d->end) continue;
                const std::string_view first = word_after(s.text, c->start);
                const auto first_end = static_cast<std::uint32_t>(first.data() - s.text.data() + first.size());
                if (after_blanks(s.text, first_end) == d->start && s.rules.counts_from_before(s.text, c->start)) {
                    word = c->start;
                }
            }
        }
        if (!word || *word <= range.start) continue;
        // A day or a longer time the rules read, counted from no now, right
        // before the word or linked to it: the weekday is counted from that
        // time, which no rule reads. Unless the rules read that time and the
        // word as a time counted from now ("5일 후 | 주말에": five days on,
        // then the weekend).
        const std::uint32_t before = before_blanks(s.text, *word);
        const bool read_from_now = std::ranges::any_of(at_start, [&](const QuantitySpans::Time& t) {
            const TimeValue* v = time_at(s, t);
            return t.end > *word && t.end <= d->start && v != nullptr && !v->direction && v->constraint &&
                   holds_count_from_origin(*v->constraint);
        });
        if (read_from_now) continue;
        for (const QuantitySpans::Time& t : at_start) {
            const TimeValue* from = time_at(s, t);
            if (t.guess || from == nullptr || from->latent || !from->constraint ||
                from->constraint->grain() > Grain::Day || holds_count_from_origin(*from->constraint) ||
                (t.end != *word && t.end != before)) {
                continue;
            }
            words = ByteRange{range.start, end};
            return true;
        }
    }
    return false;
}

bool takes_anothers_day(SentenceChecks& s, ByteRange range) {
    if (!s.from_to_spans.takes_anothers_day(range)) return false;
    // A part of the day said right before a clock time, nothing between
    // ("오후 11시", "午前 7 時"), is that clock time's, whatever time before it
    // reads the part too ("8시 오후 | 11시"): the range takes no day.
    const auto& times = s.quantities().times;
    for (const QuantitySpans::Time& p : std::ranges::equal_range(times, range.start, {}, &QuantitySpans::Time::start)) {
        const TimeValue* part = time_at(s, p);
        if (part == nullptr || !part_of_day_at(s, p) || p.end >= range.end) continue;
        const std::uint32_t clock = after_blanks(s.text, p.end);
        if (!whitespace_only_between_offsets(p.end, clock, s.text)) continue;
        for (const QuantitySpans::Time& c : std::ranges::equal_range(times, clock, {}, &QuantitySpans::Time::start)) {
            if (c.end == range.end && clock_of_no_day_at(s, c)) return false;
        }
    }
    return true;
}

bool takes_a_parts_day(SentenceChecks& s, const RangeGroup& g) {
    if (!g.has_time || !s.parts_and_clocks().any()) return false;
    const ByteRange range = g.range;
    const auto& times = s.quantities().times;
    const std::uint32_t next = after_blanks(s.text, range.end);
    if (next == range.end) return false;
    // A part of the day said after the range, up to `end`: right after it
    // ("Abend" of "heute | Abend"), or after a word that no time starts with,
    // which says it of the day ("la mañana" of "mañana | por la mañana"). A
    // time said right after the range is one of its own ("à midi" of "le 21
    // juin | à midi") unless it is that part.
    const auto right_after = std::ranges::equal_range(times, next, {}, &QuantitySpans::Time::start);
    const auto part_ending_at = [&](std::uint32_t end) {
        if (!right_after.empty()) {
            return std::ranges::any_of(right_after, [&](const QuantitySpans::Time& p) {
                return p.end == end && part_of_day_at(s, p);
            });
        }
        for (auto p = right_after.begin(); p != times.end() && p->start < end; ++p) {
            if (p->end == end && part_of_day_at(s, *p)) return true;
        }
        return false;
    };
    // The day the range ends with, read with the part after it.
    const auto last = std::ranges::upper_bound(times, range.end, {}, &QuantitySpans::Time::start);
    for (auto d = std::ranges::upper_bound(times, range.start, {}, &QuantitySpans::Time::start); d != last; ++d) {
        if (d->end == range.end &&
            day_read_on(s, d, times.end(), [&](std::uint32_t end) { return end > range.end && part_ending_at(end); })) {
            return true;
        }
    }
    return false;
}

bool takes_a_days_part(SentenceChecks& s, const RangeGroup& g) {
    if (!g.has_time) return false;
    const ByteRange range = g.range;
    const auto& times = s.quantities().times;
    const std::uint32_t day_end = before_blanks(s.text, range.start);
    if (day_end == range.start || day_end == 0) return false;
    for (const QuantitySpans::Time& p : std::ranges::equal_range(times, range.start, {}, &QuantitySpans::Time::start)) {
        if (p.end >= range.end || !part_of_day_at(s, p)) continue;
        // A part said right before a clock time is that clock time's ("오후
        // 2시" of "이번 주말 | 오후 2시부터").
        const std::uint32_t next = after_blanks(s.text, p.end);
        if (std::ranges::any_of(std::ranges::equal_range(times, next, {}, &QuantitySpans::Time::start),
                                [&](const QuantitySpans::Time& c) { return clock_of_no_day_at(s, c); })) {
            continue;
        }
        // A day said right before the part, and read with it, over the two:
        // a day is a few words long.
        constexpr std::uint32_t kDayReach = 32;
        for (auto d = std::ranges::lower_bound(times, day_end > kDayReach ? day_end - kDayReach : 0, {},
                                               &QuantitySpans::Time::start);
             d != times.end() && d->start < day_end; ++d) {
            if (d->end == day_end && day_read_on(s, d, times.end(), [&](std::uint32_t end) { return end == p.end; })) {
                return true;
            }
        }
    }
    return false;
}

bool clock_read_otherwise_after(SentenceChecks& s, const RangeGroup& g, std::optional<ByteRange>& other) {
    if (!g.has_time) return false;
    const ByteRange range = g.range;
    // The times that start inside the range, from the list by start: most
    // ranges hold none that ends after the range, and are settled by the
    // list alone.
    const auto& times = s.quantities().times;
    const auto first = std::ranges::upper_bound(times, range.start, {}, &QuantitySpans::Time::start);
    const auto last = std::ranges::lower_bound(first, times.end(), range.end, {}, &QuantitySpans::Time::start);
    if (std::none_of(first, last, [&](const QuantitySpans::Time& t) { return t.end > range.end; })) return false;
    // The longer time is the clock time and the words that change its hour,
    // no day: one that reads a day after the clock time ("5 時 日曜日")
    // leaves the half of the day said before it to the range.
    const auto clock_of_no_day = [&](const TimeValue* t) { return said_clock_time(t) && recurs_daily(*t); };
    // The longer time reads the range's own clock time: the words they share
    // are a clock time of their own, said whole, not the minutes of the
    // range's ("uno" of "a las una y uno, una y cuarenta"). Only the times
    // that end where the range does or after it count: side by side, a range
    // holds many joins that end inside it.
    SmallVec<std::uint32_t, 4> clock_starts;
    const auto starts_own_clock = [&](std::uint32_t start) {
        return std::ranges::find(clock_starts, start) != clock_starts.end();
    };
    // Many joins start at one place: a start is settled by its first clock.
    for (auto t = first; t != last; ++t) {
        if (t->end == range.end && !starts_own_clock(t->start) &&
            said_clock_time(s.parse.stash.at(t->position).value.get_if<TimeValue>())) {
            clock_starts.push_back(t->start);
        }
    }
    if (clock_starts.size() == 0) return false;
    // In stash order.
    SmallVec<std::uint32_t, 8> after;
    for (auto t = first; t != last; ++t) {
        if (t->end > range.end && starts_own_clock(t->start)) after.push_back(t->position);
    }
    std::ranges::sort(after);
    SmallVec<const ParsedNode*, 4> longer;
    for (const std::uint32_t pos : after) {
        const ParsedNode& v = s.parse.stash.at(pos);
        const ByteRange r = v.root_node->byte_range;
        // A longer time that ends in the part of the day of a clock time
        // after it reads no hour of the range's ("10 時 午後" of "10 時 |
        // 午後 3 時").
        if (clock_of_no_day(v.value.get_if<TimeValue>()) && !off_word_edges(s, r) && !ends_with_a_clocks_part(s, r)) {
            longer.push_back(&v);
        }
    }
    if (longer.size() == 0) return false;
    // Resolving is the dear part, and side by side most ranges have no such
    // longer time: the range's own clock times are resolved only now.
    SmallVec<std::int64_t, 4> clocks;
    for (const Candidate* c : g.readings) {
        if (!said_clock_time(c->node->value.get_if<TimeValue>())) continue;
        if (const auto clock = resolved_clock(s, c->node->value)) clocks.push_back(*clock);
    }
    if (clocks.size() == 0) return false;
    for (const ParsedNode* v : longer) {
        // The words after the clock time moved its hour, not minutes that go
        // on ("9 時 6" of "午前 9 時 | 6 月 2 日").
        if (const auto clock = resolved_clock(s, v->value); clock && in_other_half_of_day(clocks, *clock)) {
            other = v->root_node->byte_range;
            return true;
        }
    }
    return false;
}

bool clock_read_otherwise_before(SentenceChecks& s, const RangeGroup& g) {
    if (!g.has_time || !s.parts_and_clocks().any()) return false;
    const ByteRange range = g.range;
    const auto& times = s.quantities().times;
    // The range's own clock time, of no day, said first ("6시" of "6시 내일
    // 아침"): where it ends.
    SmallVec<std::uint32_t, 4> clock_ends;
    for (auto t = std::ranges::lower_bound(times, range.start, {}, &QuantitySpans::Time::start);
         t != times.end() && t->start == range.start; ++t) {
        if (t->end < range.end && clock_of_no_day_at(s, *t)) clock_ends.push_back(t->end);
    }
    if (clock_ends.size() == 0) return false;
    // The longer times that read that clock time with the words before it
    // ("오후 6시"), of no day: a clock time with the words that change its
    // hour is a few words long. One that starts with the part of the day of
    // a clock time before it ("오후" of "3시 오후 | 6시") reads no hour of the
    // range's.
    constexpr std::uint32_t kClockReach = 64;
    const std::uint32_t from = range.start > kClockReach ? range.start - kClockReach : 0;
    SmallVec<const ParsedNode*, 4> longer;
    for (auto t = std::ranges::lower_bound(times, from, {}, &QuantitySpans::Time::start);
         t != times.end() && t->start < range.start; ++t) {
        if (std::ranges::find(clock_ends, t->end) != clock_ends.end() && clock_of_no_day_at(s, *t) &&
            !starts_with_a_clocks_part(s, ByteRange{t->start, t->end})) {
            longer.push_back(&s.parse.stash.at(t->position));
        }
    }
    if (longer.size() == 0) return false;
    SmallVec<std::int64_t, 4> clocks;
    for (const Candidate* c : g.readings) {
        if (!said_clock_time(c->node->value.get_if<TimeValue>())) continue;
        if (const auto clock = resolved_clock(s, c->node->value)) clocks.push_back(*clock);
    }
    return clocks.size() != 0 && std::ranges::any_of(longer, [&](const ParsedNode* v) {
               const auto clock = resolved_clock(s, v->value);
               return clock && in_other_half_of_day(clocks, *clock);
           });
}

bool takes_a_clocks_words(SentenceChecks& s, const RangeGroup& g) {
    // Most parses hold no part of the day or no clock time.
    if (!g.has_time || !s.parts_and_clocks().any()) return false;
    return starts_with_a_clocks_part(s, g.range) || ends_with_a_clocks_part(s, g.range);
}

namespace {

// A time counted by a duration said last ("in 2 hours", "hace una hora"):
// what goes on after the duration goes on with it.
bool time_ends_in_duration(SentenceChecks& s, const RangeGroup& g) {
    if (std::ranges::none_of(g.readings, [](const Candidate* c) { return c->node->value.kind() == DimensionKind::Time; })) {
        return false;
    }
    const auto& by_end = s.quantities().by_end;
    for (auto q = std::ranges::lower_bound(by_end, g.range.end, {}, &QuantitySpans::Span::end);
         q != by_end.end() && q->end == g.range.end; ++q) {
        if (q->kind == DimensionKind::Duration && q->start > g.range.start) return true;
    }
    return false;
}

}  // namespace

namespace {

// Whether a value is the number `n`, an integer.
bool is_the_number(const Dimension& v, std::int64_t n) {
    const IntegerValue* i = v.integer();
    return v.kind() == DimensionKind::Number && i != nullptr && i->value == n;
}

}  // namespace

bool temperature_sign_unread(SentenceChecks& s, const RangeGroup& g) {
    // A few short words: "below", "sotto", "debajo de", "en dessous de".
    constexpr std::uint32_t kReach = 24;
    constexpr int kWords = 3;
    // Said with its unit or its sign: a bare number's guess of a
    // temperature relates to no zero ("5 hermanos y 0 hermanas").
    const auto said_temperature = [](const Dimension& v) {
        const TemperatureReading* t = v.get_if<TemperatureReading>();
        return t != nullptr && (!t->latent || t->unit);
    };
    const bool temperature =
        std::ranges::any_of(g.readings, [&](const Candidate* c) { return said_temperature(c->node->value); });
    // Only words between: letters, white space, a hyphen or an apostrophe;
    // a word that lists values ("5 degrees and 0 wind") relates none.
    const auto words_only_between = [&](std::uint32_t from, std::uint32_t to) {
        if (const auto joiner = s.rules.list_joiner_after(s.text, from); joiner && after_blanks(s.text, *joiner) == to) {
            return false;
        }
        int words = 0;
        for (std::uint32_t at = from; at < to;) {
            const Decoded d = decode_at(s.text, at);
            if (is_space_or_tab(s.text[at])) {
                at += d.len;
                continue;
            }
            if (!is_alphabetic(d.cp)) return false;
            if (++words > kWords) return false;
            while (at < to && !is_space_or_tab(s.text[at])) {
                const Decoded w = decode_at(s.text, at);
                if (!is_alphabetic(w.cp) && w.cp != U'-' && w.cp != U'\'' && w.cp != U'\u2019') return false;
                at += w.len;
            }
        }
        return words > 0;
    };
    const auto bare_zero = [&](const QuantitySpans::Span& sp) {
        return sp.kind == DimensionKind::Number && is_the_number(s.parse.stash.at(sp.position).value, 0);
    };
    if (temperature) {
        if (s.rules.sign_said_after(s.text, g.range.end)) return true;
        const QuantitySpans& q = s.quantities();
        for (auto z = std::ranges::lower_bound(q.by_start, g.range.end + 1, {}, &QuantitySpans::Span::start);
             z != q.by_start.end() && z->start <= g.range.end + kReach; ++z) {
            if (bare_zero(*z) && words_only_between(g.range.end, z->start)) return true;
        }
        return false;
    }
    // The zero, with a temperature ending a few words before it.
    if (std::ranges::none_of(g.readings, [](const Candidate* c) { return is_the_number(c->node->value, 0); })) return false;
    const QuantitySpans& q = s.quantities();
    const std::uint32_t from = g.range.start > kReach ? g.range.start - kReach : 0;
    for (auto t = std::ranges::lower_bound(q.by_end, from, {}, &QuantitySpans::Span::end);
         t != q.by_end.end() && t->end < g.range.start; ++t) {
        if (t->kind == DimensionKind::Temperature && said_temperature(s.parse.stash.at(t->position).value) &&
            words_only_between(t->end, g.range.start)) {
            return true;
        }
    }
    return false;
}

bool a_day_and_month(const Candidate* c) {
    const TimeValue* t = c->node->value.get_if<TimeValue>();
    return t != nullptr && t->form.kind() == FormKind::MonthDay;
}

bool date_in_digits_before_a_unit(SentenceChecks& s, const RangeGroup& g) {
    // The cheap facts first: a unit in the sentence, a digit ending the
    // range, a word after it.
    const auto* units = s.parse.stash.positions(static_cast<std::uint8_t>(DimensionKind::UnitOfDuration));
    if (units == nullptr || units->empty() || g.range.end == 0) return false;
    const char last = s.text[g.range.end - 1];
    if (last < '0' || last > '9') return false;
    const std::uint32_t next = after_blanks(s.text, g.range.end);
    if (next == g.range.end || !std::ranges::any_of(g.readings, a_day_and_month)) return false;
    // The unit is a word of its own ("일" of "일정" is none).
    const ByteRange* ranges = s.parse.stash.ranges();
    return std::ranges::any_of(*units, [&](std::uint32_t p) {
        const ByteRange u = ranges[p];
        return u.start == next && (u.end >= s.text.size() || !is_alphabetic(decode_at(s.text, u.end).cp));
    });
}

bool bare_part_counts_a_thing(SentenceChecks& s, const RangeGroup& g) {
    const auto measure = [](const Candidate* c) {
        const DimensionKind k = c->node->value.kind();
        return k == DimensionKind::AmountOfMoney || k == DimensionKind::Duration;
    };
    if (std::ranges::none_of(g.readings, measure)) return false;
    const std::uint32_t next = after_blanks(s.text, g.range.end);
    if (next == g.range.end || next >= s.text.size()) return false;
    const QuantitySpans& q = s.quantities();
    // The measure said first, from the range's start, and a number after it
    // that ends the range.
    const auto number_ends = [&](const QuantitySpans::Span& measure) {
        return std::ranges::any_of(
            std::ranges::equal_range(q.by_end, g.range.end, {}, &QuantitySpans::Span::end),
            [&](const QuantitySpans::Span& n) { return n.kind == DimensionKind::Number && n.start > measure.end; });
    };
    const bool bare_part = std::ranges::any_of(
        std::ranges::equal_range(q.by_start, g.range.start, {}, &QuantitySpans::Span::start),
        [&](const QuantitySpans::Span& m) {
            return (m.kind == DimensionKind::AmountOfMoney || m.kind == DimensionKind::Duration) && number_ends(m);
        });
    if (!bare_part) return false;
    if (s.rules.counts_a_thing(s.text, g.range.end) || s.rules.counts_how_often(s.text, g.range.end)) return true;
    return s.rules.noun_written_at(s.parse.text, next) && !time_starts_at(q, next);
}

namespace {

// Whether the number one said in a word ("one", "un", "eine") ends right
// before `at`, blanks between, where `starts_well` accepts its start.
template <class Start>
bool one_said_before(SentenceChecks& s, std::uint32_t at, Start&& starts_well) {
    const std::uint32_t end = before_blanks(s.text, at);
    if (end == at) return false;
    const auto ending = std::ranges::equal_range(s.quantities().by_end, end, {}, &QuantitySpans::Span::end);
    return std::ranges::any_of(ending, [&](const QuantitySpans::Span& n) {
        return n.kind == DimensionKind::Number && n.one && n.word && starts_well(n.start);
    });
}

}  // namespace

bool described_after_an_article(SentenceChecks& s, const RangeGroup& g) {
    // Where nouns are written with a capital, the words in lower case
    // between are no nouns ("ein schöner Morgen" is no tomorrow); elsewhere
    // only a time word the rules read as a guess is asked, which no noun
    // goes before ("a table tomorrow" is tomorrow).
    const bool nouns_told = s.rules.writes_nouns_capitalized();
    const auto bare = [&](const Candidate* c) {
        const TimeValue* t = c->node->value.get_if<TimeValue>();
        return t != nullptr && (nouns_told || (t->latent && says_no_day(c)));
    };
    if (!g.has_time || std::ranges::none_of(g.readings, bare)) return false;
    const std::string_view text = s.text;
    const auto letters_only = [](std::string_view w) {
        for (std::uint32_t at = 0; at < w.size();) {
            const auto d = decode_at(w, at);
            if (!is_alphabetic(d.cp)) return false;
            at += d.len;
        }
        return !w.empty();
    };
    // The word alone: a phrase ("tard dans la soirée" of "un appel tard
    // dans la soirée") may follow the noun it is said of.
    const std::string_view said = text.substr(g.range.start, g.range.size());
    if (!is_alphabetic(decode_at(text, g.range.start).cp) ||
        std::ranges::any_of(said, [](char c) { return (c >= '0' && c <= '9') || is_space_or_tab(c); })) {
        return false;
    }
    const auto& q = s.quantities();
    // A word no value of the parse reads: none starts or ends with it or
    // holds it whole (the "un" inside "lunga" reads none).
    const auto read_by_none = [&](std::uint32_t start, std::uint32_t end) {
        const auto reads_it = [&](std::uint32_t from, std::uint32_t to) {
            return from < end && start < to && (from == start || to == end || (from < start && to > end));
        };
        const std::uint32_t from = start > q.longest ? start - q.longest : 0;
        for (auto sp = std::ranges::lower_bound(q.by_start, from, {}, &QuantitySpans::Span::start);
             sp != q.by_start.end() && sp->start < end; ++sp) {
            if (reads_it(sp->start, sp->end)) return false;
        }
        // A time that starts before the word reads it when it reaches its
        // end; the others start in it. Asked of the words before many
        // values, the times of a long line are not each read.
        if (one_reaches(q.times, q.times_reach, start, false, end)) return false;
        for (auto t = std::ranges::lower_bound(q.times, start, {}, &QuantitySpans::Time::start);
             t != q.times.end() && t->start < end; ++t) {
            if (reads_it(t->start, t->end)) return false;
        }
        return true;
    };
    // The article, or the number one said in a word where the language's
    // article of one is that number ("une", "eine").
    const auto counted_by_one = [&](std::uint32_t start) {
        const std::uint32_t end = before_blanks(text, start);
        return s.rules.counted_by_an_article(text, start) ||
               one_said_before(s, start, [&](std::uint32_t one) { return word_before(text, end).size() == end - one; });
    };
    // One or two words that describe it, then the article.
    constexpr int kDescribingWords = 2;
    std::uint32_t at = g.range.start;
    for (int words = 0; words < kDescribingWords; ++words) {
        const std::string_view w = word_before(text, at);
        if (!letters_only(w)) return false;
        const auto start = static_cast<std::uint32_t>(w.data() - text.data());
        if (!read_by_none(start, start + static_cast<std::uint32_t>(w.size())) ||
            (nouns_told && s.rules.noun_written_at(s.parse.text, start))) {
            return false;
        }
        if (counted_by_one(start)) return true;
        at = start;
    }
    return false;
}

bool length_inside_an_unread_name(SentenceChecks& s, const RangeGroup& g) {
    // The names hold one unit at most ("un día de estos"): a longer length
    // is not looked for in them.
    const auto one_unit = [](const Candidate* c) {
        const DurationAmount* d = c->node->value.get_if<DurationAmount>();
        const std::optional<Grain> unit = d != nullptr ? d->period.coarsest_grain() : std::nullopt;
        return unit && d->period.present_count() == 1 && d->period.get(*unit) == 1;
    };
    if (std::ranges::none_of(g.readings, one_unit)) return false;
    // The name itself read as a length ("eines Tages"): a rule that reads a
    // holiday's whole name reads it as usual, but such a name is listed as
    // no length.
    if (s.rules.is_unread_name(s.text, g.range)) return true;
    std::vector<ByteRange> beside;
    if (s.rules.time_changing_words_at(s.text, g.range.start, g.range.end, &beside) != RuleSet::TimeWords::Unread) {
        return false;
    }
    return std::ranges::any_of(beside, [&](const ByteRange& w) {
        return w.start <= g.range.start && g.range.end <= w.end && s.rules.is_unread_name(s.text, w);
    });
}

bool names_a_street(SentenceChecks& s, const RangeGroup& g) {
    if ((!s.rules.names_streets() && !s.rules.names_streets_after()) ||
        std::ranges::none_of(g.readings, [](const Candidate* c) { return is_time(*c); })) {
        return false;
    }
    // Or its number last, with the street's name and word after it, where
    // the house number comes first ("at 10 | Downing Street").
    if (s.rules.names_streets_after()) {
        const std::string_view last = word_before(s.text, g.range.end);
        const auto at = static_cast<std::uint32_t>(last.data() - s.text.data());
        if (!last.empty() && std::ranges::binary_search(s.lists.number_starts, at) &&
            s.rules.street_named_after(s.text, g.range.end)) {
            return true;
        }
    }
    if (!s.rules.names_streets()) return false;
    // A number there, and the street's words right before it.
    const auto number_at = [&](std::uint32_t at) {
        return std::ranges::binary_search(s.lists.number_starts, at) && s.rules.names_a_street(s.text, at);
    };
    // Its number first, or after a short first word, the street's link
    // ("Straße des | 17. Juni").
    if (number_at(g.range.start)) return true;
    constexpr std::size_t kLinkBytes = 3;
    const std::string_view first = word_after(s.text, g.range.start);
    if (first.size() > kLinkBytes) return false;
    const std::uint32_t second = after_blanks(s.text, g.range.start + static_cast<std::uint32_t>(first.size()));
    return second < g.range.end && number_at(second);
}

bool ends_in_a_rates_unit(SentenceChecks& s, ByteRange range) {
    const auto& q = s.quantities();
    // The length before it, from the range's start to right before it ("8
    // hours | a day"; not "2 hours and | a quarter").
    const auto length_before = [&](ByteRange u) {
        const auto [first, last] = std::ranges::equal_range(q.by_start, range.start, {}, &QuantitySpans::Span::start);
        return std::any_of(first, last, [&](const QuantitySpans::Span& d) {
            return d.kind == DimensionKind::Duration && d.end < u.start && after_blanks(s.text, d.end) == u.start;
        });
    };
    return std::ranges::any_of(s.rate_units(), [&](ByteRange u) {
        return u.end == range.end && u.start > range.start && length_before(u);
    });
}

bool sum_without_its_unit(SentenceChecks& s, const RangeGroup& g) {
    return std::ranges::any_of(std::array{DimensionKind::Duration, DimensionKind::AmountOfMoney}, [&](DimensionKind k) {
        // An amount that has its cents takes no more ("4,25 euros e 32").
        const auto open = [k](const Candidate* c) {
            const MoneyValue* m = c->node->value.get_if<MoneyValue>();
            return c->node->value.kind() == k && (m == nullptr || m->value == std::floor(m->value));
        };
        if (!std::ranges::any_of(g.readings, open) && !(k == DimensionKind::Duration && time_ends_in_duration(s, g))) {
            return false;
        }
        const auto number = s.rules.joins_a_bare_number(s.text, s.parse.stash, s.quantities(), k, g.range.start,
                                                        g.range.end);
        // The whole or nothing: the number is no value of its own either.
        if (number) s.lists.sum_parts_unread.push_back(*number);
        return number.has_value();
    });
}

void refuse_parts_of_sums_unread(SentenceChecks& s, std::vector<ParserMatch>& out, SelectionTrace* trace) {
    const auto& parts = s.lists.sum_parts_unread;
    if (parts.empty()) return;
    remove_reported(out, s.lists.out_facts, trace, [&](std::size_t i) -> std::optional<SelectionCheck> {
        const ResolvedKind k = out[i].value.kind();
        if (k != ResolvedKind::Integer && k != ResolvedKind::Float) return std::nullopt;
        const ByteRange r = s.lists.out_facts[i].range;
        const bool part =
            std::ranges::any_of(parts, [&](const ByteRange& p) { return p.start <= r.start && r.end <= p.end; });
        return part ? std::optional(SelectionCheck::SumWithoutItsUnit) : std::nullopt;
    });
}

void refuse_parts_after_unread_currencies(SentenceChecks& s, std::vector<ParserMatch>& out, SelectionTrace* trace) {
    const auto* units = s.parse.stash.positions(static_cast<std::uint8_t>(DimensionKind::MoneyUnit));
    if (units == nullptr || out.empty()) return;
    const auto& facts = s.lists.out_facts;
    const ByteRange* ranges = s.parse.stash.ranges();
    // The currencies said with an article of one that no value reported
    // reads ("a dollar"): one of that currency, which the rules did not read.
    SmallVec<ByteRange, 4> unread;
    for (const std::uint32_t u : *units) {
        const ByteRange r = ranges[u];
        if (!s.rules.counted_by_an_article(s.text, r.start) ||
            std::ranges::any_of(facts, [&](const ReportedFacts& f) { return f.range.start <= r.start && r.end <= f.range.end; })) {
            continue;
        }
        unread.push_back(r);
    }
    if (unread.empty()) return;
    remove_reported(out, s.lists.out_facts, trace, [&](std::size_t i) -> std::optional<SelectionCheck> {
        const ResolvedKind k = out[i].value.kind();
        if (k != ResolvedKind::Integer && k != ResolvedKind::Float && k != ResolvedKind::AmountOfMoney &&
            k != ResolvedKind::Duration) {
            return std::nullopt;
        }
        const ByteRange r = facts[i].range;
        const bool part = std::any_of(unread.begin(), unread.end(), [&](const ByteRange& u) {
            return u.end < r.start && s.rules.sum_word_between(s.text, u.end, r.start);
        });
        return part ? std::optional(SelectionCheck::PartOfASum) : std::nullopt;
    });
}

void refuse_values_in_fraction_words(SentenceChecks& s, std::vector<ParserMatch>& out, SelectionTrace* trace) {
    const auto& words = s.lists.fraction_words;
    if (words.empty()) return;
    remove_reported(out, s.lists.out_facts, trace, [&](std::size_t i) -> std::optional<SelectionCheck> {
        const ByteRange r = s.lists.out_facts[i].range;
        const bool inside =
            std::ranges::any_of(words, [&](const ByteRange& w) { return w.start <= r.start && r.end <= w.end; });
        return inside ? std::optional(SelectionCheck::ValueChangedBeside) : std::nullopt;
    });
}

namespace {

bool holds_a_day(const Node& n);

// A time of hours that is no clock time nor a bound: a part of the day
// ("the night", "am Abend"), which says no day where its tree holds none.
bool part_of_a_day(const ParsedNode& v) {
    const TimeValue* t = v.value.get_if<TimeValue>();
    return t != nullptr && t->constraint && t->constraint->grain() > Grain::Day &&
           t->form.kind() != FormKind::TimeOfDay && !t->direction;
}

}  // namespace

std::optional<ByteRange> counted_from_a_day_after(SentenceChecks& s, ByteRange part) {
    const std::string_view text = s.text;
    const std::uint32_t at = after_blanks(text, part.end);
    if (at == part.end || at >= text.size()) return std::nullopt;
    const std::string_view word = word_after(text, at);
    if (word.data() != text.data() + at || !s.rules.is_counted_from_word(word)) return std::nullopt;
    // Where the day may start: at the word, after it, or after an of-word.
    std::uint32_t starts[3] = {at, after_blanks(text, at + static_cast<std::uint32_t>(word.size())), 0};
    const std::string_view of = word_after(text, starts[1]);
    starts[2] = of.data() == text.data() + starts[1] && s.rules.is_of_word(of)
                    ? after_blanks(text, starts[1] + static_cast<std::uint32_t>(of.size()))
                    : starts[1];
    // A word glued to what follows is no word of the list.
    if (starts[1] == at + word.size()) return std::nullopt;
    const auto& times = s.quantities().times;
    std::optional<ByteRange> day;
    for (const std::uint32_t from : starts) {
        for (auto t = std::ranges::lower_bound(times, from, {}, &QuantitySpans::Time::start);
             t != times.end() && t->start == from; ++t) {
            const ParsedNode& v = s.parse.stash.at(t->position);
            const TimeValue* tv = v.value.get_if<TimeValue>();
            if (tv == nullptr || tv->latent || !holds_a_day(*v.root_node)) continue;
            // A time the rules read from the word on that bounds nothing is
            // the word's own ("depois de amanhã", the day after tomorrow):
            // the word counts nothing before it.
            if (from == at && !tv->direction) return std::nullopt;
            if (!day || t->end > day->end) day = ByteRange{at, t->end};
        }
    }
    return day;
}

bool joins_a_part_counted_from_a_day(SentenceChecks& s, const RangeGroup& g) {
    // Only a join that keeps a bound is asked.
    const auto keeps_a_bound = [](const Candidate* c) {
        const TimeValue* t = c->node->value.get_if<TimeValue>();
        return t != nullptr && t->direction.has_value();
    };
    if (!g.has_time || std::ranges::none_of(g.readings, keeps_a_bound) || !s.rules.counts_from_what_follows()) {
        return false;
    }
    const auto& times = s.quantities().times;
    for (auto t = std::ranges::lower_bound(times, g.range.start, {}, &QuantitySpans::Time::start);
         t != times.end() && t->start == g.range.start; ++t) {
        const ParsedNode& part = s.parse.stash.at(t->position);
        if (t->end >= g.range.end || !part_of_a_day(part)) continue;
        // The words after it before its tree: most parts have none that
        // count them.
        const std::optional<ByteRange> day = counted_from_a_day_after(s, ByteRange{t->start, t->end});
        if (day && day->end == g.range.end && !holds_a_day(*part.root_node)) return true;
    }
    return false;
}

void refuse_parts_counted_from_days(SentenceChecks& s, std::vector<ParserMatch>& out, SelectionTrace* trace) {
    auto& facts = s.lists.out_facts;
    if (out.empty() || !s.times_asked || !s.rules.counts_from_what_follows()) return;
    // Only where a value reported touches such a word: at its start (a
    // bound that reads it), after it (the part) or before it (the day, an
    // of-word between or none).
    const std::string_view text = s.text;
    const auto counts = [&](std::string_view w) { return s.rules.is_counted_from_word(w); };
    const bool touched = std::ranges::any_of(facts, [&](const ReportedFacts& f) {
        if (!f.time) return false;
        const std::string_view before = word_before(text, f.range.start);
        return counts(word_after(text, f.range.start)) || counts(word_after(text, f.range.end)) || counts(before) ||
               (s.rules.is_of_word(before) &&
                counts(word_before(text, static_cast<std::uint32_t>(before.data() - text.data()))));
    });
    if (!touched) return;
    // The parts of the stash, reported or not: where a word beside refused
    // the part ("la noche | antes de navidad"), the bound that reads the
    // word is no more what was said.
    std::vector<ByteRange> counting;
    for (const QuantitySpans::Time& t : s.quantities().times) {
        const ParsedNode& part = s.parse.stash.at(t.position);
        if (!part_of_a_day(part)) continue;
        const std::optional<ByteRange> day = counted_from_a_day_after(s, ByteRange{t.start, t.end});
        if (day && !holds_a_day(*part.root_node)) {
            counting.push_back(ByteRange{t.start, t.end});
            counting.push_back(*day);
        }
    }
    if (counting.empty()) return;
    remove_reported(out, facts, trace, [&](std::size_t i) -> std::optional<SelectionCheck> {
        const ByteRange a = facts[i].range;
        const bool said = facts[i].time && std::ranges::any_of(counting, [&](const ByteRange& r) {
            return r.start <= a.start && a.end <= r.end;
        });
        return said ? std::optional(SelectionCheck::SaidOfWhatFollows) : std::nullopt;
    });
}

void refuse_days_of_clocks_apart(SentenceChecks& s, std::vector<ParserMatch>& out, SelectionTrace* trace) {
    const auto& clocks = s.lists.clocks_apart_from_days;
    if (clocks.empty()) return;
    const std::string_view text = s.text;
    const auto blank_or_comma = [&](std::uint32_t i) { return text[i] == ',' || is_space_or_tab(text[i]); };
    // The day the clock time was said with: right after it, blanks or a
    // comma and the words of a day's number between ("às 8 do dia 3"), or
    // right before it ("no dia 3 às 8").
    const auto said_with = [&](const ByteRange& clock, const ByteRange& day) {
        std::uint32_t at = clock.end;
        while (at < text.size() && blank_or_comma(at)) ++at;
        if (day.start == at) return true;
        if (at > clock.end) {
            std::uint32_t words_end = s.rules.day_number_word_end(text, at);
            while (words_end < text.size() && is_space_or_tab(text[words_end])) ++words_end;
            if (at < day.start && day.start <= words_end) return true;
            // Or a word that says what the time is of ("la tarde | de |
            // mañana", "la noche | de | ayer").
            const std::string_view of = word_after(text, at);
            if (!of.empty() && of.data() == text.data() + at && s.rules.is_of_word(of) &&
                after_blanks(text, at + static_cast<std::uint32_t>(of.size())) == day.start) {
                return true;
            }
        }
        std::uint32_t back = clock.start;
        while (back > 0 && blank_or_comma(back - 1)) --back;
        // Or right before it, where words are written together ("5日3時に").
        if (day.end == back) return true;
        // Or before it, a link between, and the rules read the day with the
        // clock time's first words ("el jueves hacia las 10 |
        // hacia las doce y cuarto"): the clock time is that day's.
        if (day.end > clock.start) return false;
        const auto& times = s.quantities().times;
        for (auto t = std::ranges::lower_bound(times, day.start, {}, &QuantitySpans::Time::start);
             t != times.end() && t->start == day.start; ++t) {
            const TimeValue* v = s.parse.stash.at(t->position).value.get_if<TimeValue>();
            if (v != nullptr && !v->latent && t->end > clock.start && t->end <= clock.end) return true;
        }
        return false;
    };
    remove_reported(out, s.lists.out_facts, trace, [&](std::size_t i) -> std::optional<SelectionCheck> {
        const ReportedFacts& f = s.lists.out_facts[i];
        if (!names_one_day(out[i].value)) return std::nullopt;
        const bool beside = std::ranges::any_of(clocks, [&](const ByteRange& c) { return said_with(c, f.range); });
        return beside ? std::optional(SelectionCheck::ClockApartFromItsDay) : std::nullopt;
    });
}

namespace {

// The finest unit a time counted from now counts: its duration's ("2 hours
// later"), the one it names ("trois jours après"), or, for a time that
// holds such a count ("the next morning", the morning of the next day), the
// unit of that count.
std::optional<Grain> counted_unit(const TimeConstraint& c) {
    if (const auto* shift = constraint_as<ShiftConstraint>(&c)) return shift->period.finest_grain();
    if (c.counted_from_origin()) return c.grain();
    if (const auto* both = constraint_as<IntersectionConstraint>(&c)) {
        if (const std::optional<Grain> unit = counted_unit(*both->a)) return unit;
        return counted_unit(*both->b);
    }
    return std::nullopt;
}

// Whether a time counted from now may be counted from a time said before
// it, `origin`, reported at `at`, instead: the finest unit it counts, its
// duration's ("2 hours later") or the one it names ("trois jours après"),
// is a day or longer, or `origin` is finer than a day (minutes and hours
// are counted from a moment of the clock, not from a day); and `origin`
// lies in another such unit than now (from the present moment or from
// today, "3 days later" is the same day).
bool may_count_from(const TimeValue& counted, const TimeValue& origin, const std::optional<Moment>& at,
                    const Moment& now) {
    if (!counted.constraint || !origin.constraint || !at) return false;
    const std::optional<Grain> unit = counted_unit(*counted.constraint);
    return unit && (*unit <= Grain::Day || origin.constraint->grain() > Grain::Day) &&
           round_to_grain(*at, *unit) != round_to_grain(now, *unit);
}

// Whether a tree holds a day or a longer time: a date, with its clock time
// or not ("3 giugno alle 9"), not a clock time alone ("alle 9").
bool holds_a_day(const Node& n) {
    if (n.payload != kNoGrain && static_cast<Grain>(n.payload) <= Grain::Day) return true;
    return std::ranges::any_of(n.children, [](const NodeRef& child) { return holds_a_day(*child); });
}

// Whether a tree joins a time that ends with a word of counted_from_after to
// a day or a longer time after it, words at most between ("la settimana
// dopo | il 20", "il giorno seguente | al | 3 giugno alle 9"): the word says
// the first is counted from the second, which the join reads as if it were
// not said. A clock time after it is the hour of the day counted ("il giorno
// dopo | alle 9").
bool joins_across_a_count_word(const RuleSet& rules, std::string_view text, const Node& n) {
    const Node* before = nullptr;
    for (const NodeRef& child : n.children) {
        if (child->children.empty()) continue;  // a word between
        if (before != nullptr && child->payload != kNoGrain && holds_a_day(*child) &&
            rules.counts_from_after(text, before->byte_range.end)) {
            return true;
        }
        if (joins_across_a_count_word(rules, text, *child)) return true;
        // Only a time counts ("la prima | domenica" is an ordinal's word).
        before = child->payload != kNoGrain ? child.get() : nullptr;
    }
    return false;
}

}  // namespace

bool says_no_day(const Candidate* c) { return !holds_a_day(*c->node->root_node); }

bool one_counted_before(SentenceChecks& s, ByteRange range) {
    // Said in a word that opens the sentence or a clause ("One morning I",
    // "Puis, un soir,"): a count said inside one is a length of nights or
    // mornings as often ("a room for one night", "for 1 night"), which keeps
    // its part of the day.
    return one_said_before(s, range.start, [&](std::uint32_t at) {
        const std::uint32_t before = before_blanks(s.text, at);
        return before == 0 || s.text[before - 1] == ',' || s.text[before - 1] == ';';
    });
}

bool bare_part_of_the_day(const Candidate* c) {
    const TimeValue* t = c->node->value.get_if<TimeValue>();
    return t != nullptr && t->latent && t->form.kind() == FormKind::PartOfDay && says_no_day(c);
}

void refuse_times_linked_apart(SentenceChecks& s, std::vector<ParserMatch>& out, SelectionTrace* trace) {
    const auto& facts = s.lists.out_facts;
    // A time linked to a weekday or a week refused for the count said
    // before it ("3月の | 最終金曜日", "再来月の | 第3木曜日"): the day of it was
    // said, which the rules did not read, and it is no time of its own; nor
    // is a value read from the count ("첫" of "첫 번째 월요일").
    if (!s.lists.counts_unread.empty()) {
        remove_reported(out, s.lists.out_facts, trace, [&](std::size_t i) -> std::optional<SelectionCheck> {
            const ByteRange a = facts[i].range;
            const bool said_of_one = std::ranges::any_of(s.lists.counts_unread, [&](const ByteRange& c) {
                return (facts[i].time && a.end <= c.start && s.rules.links_times(s.text, a.end, c.start)) ||
                       (c.start <= a.start && a.end <= c.end);
            });
            return said_of_one ? std::optional(SelectionCheck::TimesLinkedApart) : std::nullopt;
        });
    }
    if (out.empty() || !s.rules.reads_times_said_of_one_another()) return;
    // Most sentences report one time: only the cues of a time alone weigh it.
    if (!s.rules.reads_times_said_of_words() && std::ranges::count_if(facts, &ReportedFacts::time) < 2) return;
    // The times reported, in the order of the sentence.
    SmallVec<std::size_t, kUsualReported> times;
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (facts[i].time) times.push_back(i);
    }
    std::ranges::sort(times, {}, [&](std::size_t i) { return facts[i].range.start; });
    // Counted from now itself, or holding such a count ("내일 9시"): a time
    // counted from now beside one is counted from now too.
    const auto from_now = [&](std::size_t i, bool held) {
        const TimeValue* t = facts[i].time_value();
        return t != nullptr && t->constraint &&
               (held ? holds_count_from_origin(*t->constraint) : t->constraint->counted_from_origin());
    };
    // Holding such a count, or a stretch from one ("翌日の夜", a night that
    // runs into the next day, is a span from that day's evening).
    const auto holds_a_count = [&](std::size_t i) {
        if (from_now(i, true)) return true;
        const TimeValue* t = facts[i].time_value();
        const auto* span = t != nullptr && t->constraint ? constraint_as<SpanConstraint>(t->constraint.get()) : nullptr;
        return span != nullptr && (holds_count_from_origin(*span->start) || holds_count_from_origin(*span->end));
    };
    ReportedFlags refused(out.size());
    // A time counted from now by a duration, reported right after a
    // duration and a word that sums them ("2주와 | 3일 후에", "two weeks and
    // | in three days"): counted by the sum, which the rules did not read;
    // neither it nor the duration is what was said.
    const auto summed_duration_before = [&](std::size_t i) -> std::optional<std::size_t> {
        if (!facts[i].shifted_from_now) return std::nullopt;
        const QuantitySpans& q = s.quantities();
        // The sum's word is short: a duration ends a few bytes before.
        constexpr std::uint32_t kSumWordBytes = 16;
        const std::uint32_t start = facts[i].range.start;
        for (auto d = std::ranges::lower_bound(q.by_end, start > kSumWordBytes ? start - kSumWordBytes : 0, {},
                                               &QuantitySpans::Span::end);
             d != q.by_end.end() && d->end < start; ++d) {
            if (d->kind != DimensionKind::Duration || !s.rules.sum_word_between(s.text, d->end, start)) continue;
            for (std::size_t k = 0; k < out.size(); ++k) {
                if (facts[k].range.end == d->end && out[k].value.get_if<resolved::Duration>() != nullptr) return k;
            }
        }
        return std::nullopt;
    };
    // A time counted from now is counted from what the words beside it name,
    // which the rules did not read: words after its last word ("dix minutes
    // après | le film", "due giorni dopo | natale"), or, for a count of
    // units or a time that starts with a word of one counted from another
    // ("翌日", "前の金曜", "翌日の夜", which holds it), a word linked before it
    // ("会議の | 5分前", "出発の | 前日").
    using enum RuleSet::CueEdge;
    // Or it starts with a word that counts it from a noun before, or follows
    // one (RuleSet::counted_from_a_word_before: "出発前の | 週末", "旅行の後の |
    // 月曜日"), which no value the rules read holds ("午後の | 3時"). Read
    // with the time, the word made it a count from now; said before a clock
    // time or a date of its own, the time is the one said ("放課後の | 3時").
    const auto counted_from_a_noun_before = [&](std::size_t i) {
        const std::optional<std::uint32_t> word = s.rules.counted_from_a_word_before(s.text, facts[i].range);
        if (!word) return false;
        const QuantitySpans& q = s.quantities();
        if (one_reaches(q.times, q.times_reach, *word, false, *word + 1)) return false;
        if (*word == facts[i].range.start) return facts[i].shifted_from_now || holds_a_count(i);
        const TimeValue* t = facts[i].time_value();
        return t != nullptr && t->form.kind() != FormKind::TimeOfDay && !facts[i].has_month;
    };
    for (const std::size_t i : times) {
        if (const std::optional<std::size_t> summed = summed_duration_before(i)) refused[i] = refused[*summed] = true;
        const bool counts_from_a_word_before =
            s.rules.linked_to_a_word_before(s.text, facts[i].range.start) &&
            (facts[i].shifted_from_now ||
             (holds_a_count(i) && s.rules.counts_on_from_before(s.text, facts[i].range) == Start));
        refused[i] = refused[i] || (from_now(i, false) && s.rules.counts_from_words_after(s.text, facts[i].range.end)) ||
                     counts_from_a_word_before || counted_from_a_noun_before(i) ||
                     (s.rules.reads_times_said_of_words() && facts[i].node != nullptr &&
                      joins_across_a_count_word(s.rules, s.text, *facts[i].node->root_node));
    }
    for (std::size_t k = 1; k < times.size(); ++k) {
        const std::size_t i = times[k - 1], j = times[k];
        const ByteRange a = facts[i].range, b = facts[j].range;
        if (a.end > b.start) continue;
        // The second end of a span said after its first one's word: a
        // moment, not a stretch of its own ("明日の午前中" after "今日の午後から"
        // is where the span ends, said with the part of the day it is in).
        const bool span_ends =
            out[j].value.get_if<resolved::Time>() != nullptr && s.rules.links_span_ends(s.text, a, b);
        const bool linked = s.rules.links_times(s.text, a.end, b.start) || span_ends;
        const bool apart = a.end < b.start && whitespace_only_between_offsets(a.end, b.start, s.text);
        // A time that starts with a word of one counted from the time before
        // it, or holds such a one ("크리스마스 | 전날 밤"), is counted from it.
        const bool counted_after_it =
            apart && !from_now(i, true) &&
            ((holds_a_count(j) && s.rules.counts_from_before(s.text, b.start)) ||
             (facts[j].shifted_from_now && s.rules.counts_from_times_before()));
        // Its first or last words ("3 days later", "3日後", "the next day",
        // "le vendredi suivant") name no moment it is counted from: said
        // after a time in the same sentence, it is counted from that one ("on
        // May 5th and 3 days later": May 8, "today at 5 pm and 2 hours
        // later"), unless it counts minutes or hours and that time is a day
        // ("5月4日 | 45分後"), or that time is in now's unit of it ("now and 20
        // minutes later"). Said right after a time counted from now, it is
        // counted from now as that one is ("오늘 저녁 | 10분 후"); right after
        // another time, glued to it or not, the two may be one moment ("on
        // May 5th | 3 days later", "at 6 pm | 2 hours later"), and neither is
        // what was said.
        const TimeValue* counted = facts[j].time_value();
        const bool beside = whitespace_only_between_offsets(a.end, b.start, s.text);
        // So is one that holds such a count, where the word starts it ("the
        // next morning", "le lendemain matin", the morning of the next day);
        // a word of its own may end it ("今日の午後").
        const bool counts_itself = facts[j].shifted_from_now || from_now(j, false);
        const bool may_be_counted_on =
            !(beside && from_now(i, true)) && (counts_itself || holds_a_count(j)) &&
            !ends_a_sentence(s.text.substr(a.end, b.start - a.end)) &&
            may_count_from(*counted, *facts[i].time_value(), first_moment(out[i].value), s.context.reference.start);
        RuleSet::CueEdge edge = may_be_counted_on ? s.rules.counts_on_from_before(s.text, b) : None;
        if (!counts_itself && edge == End) edge = None;
        // A bound that starts with such a word names the moment it bounds
        // after it ("avant demain", "dopo le 17").
        const bool counted_on = edge == End || (edge == Start && !counted->direction);
        const bool counted_on_from_it = counted_on && beside;
        refused[j] = refused[j] || counted_on;
        // Its last word ("dopo") is said of the time after it, whatever
        // that time is ("la settimana dopo domani").
        // Said with a word between ("el día siguiente | a | navidad"), the
        // time after it is what it is counted from, and no more what was
        // said alone.
        const bool counted_before_it =
            from_now(i, false) && s.rules.counts_from_after(s.text, a.end) &&
            (apart || (a.end < b.start && linked_by_a_word(s.text, a.end, b.start)));
        if (linked || counted_after_it || counted_on_from_it || counted_before_it) refused[i] = refused[j] = true;
    }
    remove_reported(out, s.lists.out_facts, trace, [&](std::size_t i) {
        return refused[i] ? std::optional(SelectionCheck::TimesLinkedApart) : std::nullopt;
    });
}

namespace {

// The places of the values reported, in the order their ranges start.
SmallVec<std::size_t, kUsualReported> reported_by_start(std::span<const ReportedFacts> facts) {
    SmallVec<std::size_t, kUsualReported> order(facts.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::ranges::sort(order, {}, [&](std::size_t k) { return facts[k].range.start; });
    return order;
}

}  // namespace

void refuse_times_of_counts_read_apart(SentenceChecks& s, std::vector<ParserMatch>& out, SelectionTrace* trace) {
    const auto& facts = s.lists.out_facts;
    if (facts.size() < 2 || std::ranges::none_of(facts, &ReportedFacts::shifted_from_now)) return;
    // The unit of a count from now: the coarsest one a duration counts
    // ("two years" counts years), or the cycle counted ("in 3 days" read as
    // the third day on).
    const auto unit = [&](std::size_t i) -> std::optional<Grain> {
        const TimeValue* t = facts[i].time_value();
        if (t == nullptr || !t->constraint) return std::nullopt;
        if (const auto* shift = constraint_as<ShiftConstraint>(t->constraint.get())) {
            return shift->period.coarsest_grain();
        }
        const auto* nth = constraint_as<NthFromOriginConstraint>(t->constraint.get());
        const auto* cycle = nth != nullptr ? constraint_as<CycleConstraint>(nth->inner.get()) : nullptr;
        if (cycle == nullptr) return std::nullopt;
        return cycle->cycle_grain;
    };
    // A time of every year, week or day, no count from now in it, that
    // recurs within such a unit: the summer of two years ago, 5 pm three
    // days on, but no Friday of ten minutes from now ("in 10 minutes | on
    // Friday" are two times), nor a date of every year three days on.
    const auto said_of = [&](std::size_t i, std::size_t count) {
        const TimeValue* t = facts[i].time_value();
        const std::optional<Grain> u = unit(count);
        if (!u || !facts[i].time || facts[i].shifted_from_now || t == nullptr || !t->constraint || t->direction ||
            holds_count_from_origin(*t->constraint)) {
            return false;
        }
        // A stretch of the year said by its name ("summer"), which fixes no
        // field of its own, recurs as its walk does.
        std::optional<Grain> every = produce::recurrence(*t);
        if (!every && !t->constraint->counted_from_origin() && stated_date_fields(*t->constraint).year == 0) {
            every = t->constraint->period_grain();
        }
        return every && *every >= *u;
    };
    const auto by_start = reported_by_start(facts);
    // White space between, or an elided preposition or article glued to
    // the time ("due anni fa | d'estate", "il y a deux ans | l'été"). A word
    // of its own between may join two times said one after the other ("et",
    // "e", "y"), and is not looked through.
    const auto beside = [&](std::uint32_t from, std::uint32_t to) {
        if (from > to) return false;
        std::uint32_t at = from, letters = 0;
        while (at < to && is_white_space(decode_at(s.text, at).cp)) at += decode_at(s.text, at).len;
        while (at < to && letters <= 2 && is_alphabetic(decode_at(s.text, at).cp)) {
            at += decode_at(s.text, at).len;
            ++letters;
        }
        if (letters > 0) {
            if (letters > 2 || at >= to) return false;
            if (s.text[at] == '\'') {
                at += 1;
            } else if (s.text.substr(at).starts_with("\u2019")) {
                at += 3;
            } else {
                return false;
            }
        }
        return at == to;
    };
    ReportedFlags refused(facts.size());
    for (std::size_t k = 1; k < by_start.size(); ++k) {
        const std::size_t i = by_start[k - 1], j = by_start[k];
        const ByteRange a = facts[i].range, b = facts[j].range;
        if (!beside(a.end, b.start)) continue;
        if (facts[i].shifted_from_now && said_of(j, i)) refused[j] = true;
        if (facts[j].shifted_from_now && said_of(i, j)) refused[i] = true;
    }
    remove_reported(out, s.lists.out_facts, trace, [&](std::size_t i) {
        return refused[i] ? std::optional(SelectionCheck::TimesLinkedApart) : std::nullopt;
    });
}

void refuse_current_hours_beside_times(SentenceChecks& s, std::vector<ParserMatch>& out, SelectionTrace* trace) {
    const auto& facts = s.lists.out_facts;
    const auto current_hour = [&](std::size_t i) {
        const TimeValue* t = facts[i].time_value();
        if (t == nullptr || !t->constraint || !produce::is_unit_from_now(*t) || produce::is_other_unit_from_now(*t)) {
            return false;
        }
        const Grain g = t->constraint->grain();
        return g == Grain::Hour || g == Grain::Minute;
    };
    ReportedFlags refused;
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (!current_hour(i)) continue;
        const std::optional<Moment> at = first_moment(out[i].value);
        if (!at) continue;
        const std::int64_t today = local_day(*at);
        for (std::size_t j = 0; j < out.size(); ++j) {
            if (j == i || !facts[j].time || !apart_in_phrase(facts[i].range, facts[j].range, s.text)) continue;
            // A day that holds the hour confirms it ("today at this hour").
            if (names_only_day(out[j].value, today)) continue;
            if (refused.empty()) refused.assign(out.size());
            refused[i] = refused[j] = true;
        }
    }
    if (refused.empty()) return;
    remove_reported(out, s.lists.out_facts, trace, [&](std::size_t i) {
        return refused[i] ? std::optional(SelectionCheck::TimesLinkedApart) : std::nullopt;
    });
}

void refuse_clocks_beside_spans_of_days(SentenceChecks& s, std::vector<ParserMatch>& out, SelectionTrace* trace) {
    const auto& facts = s.lists.out_facts;
    if (out.size() < 2) return;
    const auto span_of_days = [&](std::size_t i) {
        const TimeValue* t = facts[i].time_value();
        const auto* span = t != nullptr && t->constraint ? constraint_as<SpanConstraint>(t->constraint.get()) : nullptr;
        return span != nullptr && span->start->grain() == Grain::Day && span->end->grain() == Grain::Day;
    };
    std::vector<std::size_t> spans;
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (span_of_days(i)) spans.push_back(i);
    }
    if (spans.empty()) return;
    // The clock times by start and by end: a long line reports many.
    std::vector<std::pair<std::uint32_t, std::size_t>> starts, ends;
    for (std::size_t j = 0; j < out.size(); ++j) {
        if (!facts[j].clock_only) continue;
        starts.emplace_back(facts[j].range.start, j);
        ends.emplace_back(after_blanks(s.text, facts[j].range.end), j);
    }
    std::ranges::sort(starts);
    std::ranges::sort(ends);
    ReportedFlags refused(out.size());
    const auto refuse_at = [&](const auto& clocks, std::uint32_t at, std::size_t span) {
        for (auto c = std::ranges::lower_bound(clocks, std::pair{at, std::size_t{0}}); c != clocks.end() && c->first == at;
             ++c) {
            refused[span] = refused[c->second] = true;
        }
    };
    for (const std::size_t i : spans) {
        refuse_at(starts, after_blanks(s.text, facts[i].range.end), i);
        refuse_at(ends, facts[i].range.start, i);
    }
    remove_reported(out, s.lists.out_facts, trace, [&](std::size_t i) -> std::optional<SelectionCheck> {
        if (refused[i]) return SelectionCheck::ClockOfEachDay;
        return std::nullopt;
    });
}

void refuse_parts_of_other_days(SentenceChecks& s, std::vector<ParserMatch>& out, SelectionTrace* trace) {
    const auto& facts = s.lists.out_facts;
    if (out.size() < 2) return;
    // The one local day a reported time lies in, if it names a day: no time
    // of every day.
    const auto one_day = [&](std::size_t j) -> std::optional<std::int64_t> {
        const TimeValue* t = facts[j].time_value();
        if (t == nullptr || !t->constraint || recurs_daily(*t)) return std::nullopt;
        if (const auto* at = out[j].value.get_if<resolved::Time>(); at != nullptr && at->grain > Grain::Day) {
            return local_day(at->moment);
        }
        const std::optional<DaySpan> days = day_span(out[j].value);
        if (!days || days->first != days->last) return std::nullopt;
        return days->first;
    };
    ReportedFlags refused;
    // The reported values in the order of the sentence, made once a meal or
    // a part of the day is met: the others of its phrase are its neighbours.
    std::vector<std::size_t> order, place_of;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const TimeValue* t = facts[i].time_value();
        if (t == nullptr || !t->constraint || !recurs_daily(*t) || holds_count_from_origin(*t->constraint)) continue;
        const FormKind kind = t->form.kind();
        if (kind != FormKind::Meal && kind != FormKind::PartOfDay) continue;
        if (order.empty()) {
            order.resize(out.size());
            std::iota(order.begin(), order.end(), std::size_t{0});
            std::ranges::sort(order, {}, [&](std::size_t k) { return facts[k].range.start; });
            place_of.resize(out.size());
            for (std::size_t k = 0; k < order.size(); ++k) place_of[order[k]] = k;
        }
        const auto* hours = out[i].value.get_if<resolved::TimeInterval>();
        if (hours == nullptr || hours->shape != resolved::IntervalShape::Between || !hours->second) continue;
        const std::int64_t its_day = local_day(hours->first);
        // The meal's or the part's hours, in seconds of the day, the end
        // past midnight where the night runs on.
        const std::int64_t from = hours->first.local_seconds() - its_day * 86400;
        const std::int64_t to = from + (hours->second->unix_seconds() - hours->first.unix_seconds());
        const auto place = static_cast<std::ptrdiff_t>(place_of[i]);
        const auto each_neighbour = [&](auto&& visit) {
            for (auto k = place + 1; k < static_cast<std::ptrdiff_t>(order.size()); ++k) {
                if (!apart_in_phrase(facts[i].range, facts[order[k]].range, s.text)) break;
                visit(order[k]);
            }
            for (auto k = place - 1; k >= 0; --k) {
                if (!apart_in_phrase(facts[i].range, facts[order[k]].range, s.text)) break;
                visit(order[k]);
            }
        };
        each_neighbour([&](std::size_t j) {
            if (!facts[j].time) return;
            const std::optional<std::int64_t> day = one_day(j);
            if (!day || *day == its_day) return;
            if (refused.empty()) refused.assign(out.size());
            refused[i] = true;
            // A clock time of that day outside those hours is the other half
            // of the day ("dinner is | tomorrow at 7": 19:00, not 07:00),
            // which the rules did not read: it is not reported either.
            const auto* at = out[j].value.get_if<resolved::Time>();
            if (at == nullptr || at->grain <= Grain::Day) return;
            const std::int64_t second = at->moment.local_seconds() - local_day(at->moment) * 86400;
            const bool inside = (second >= from && second < to) || (second + 86400 >= from && second + 86400 < to);
            if (!inside) refused[j] = true;
        });
    }
    if (refused.empty()) return;
    remove_reported(out, s.lists.out_facts, trace, [&](std::size_t i) {
        return refused[i] ? std::optional(SelectionCheck::PartOfAnotherDay) : std::nullopt;
    });
}

void refuse_phrases_read_apart(SentenceChecks& s, std::vector<ParserMatch>& out, SelectionTrace* trace) {
    const auto& facts = s.lists.out_facts;
    if (facts.empty()) return;
    ReportedFlags refused;
    const auto refuse = [&](std::size_t i) {
        if (refused.empty()) refused.assign(out.size());
        refused[i] = true;
    };
    // A time a rule joined from two times said one after the other ("um
    // fünf" and "vor halb sechs morgens") holds the same pieces.
    constexpr auto kTime = static_cast<std::uint8_t>(DimensionKind::Time);
    const auto joins_pieces = [&](const auto& self, const Node& n) -> bool {
        if (n.children.size() == 2 && !n.children[0]->children.empty() && !n.children[1]->children.empty() &&
            s.rules.reads_across(s.text, s.parse.stash, s.quantities(), n.children[0]->byte_range, kTime,
                                 n.children[1]->byte_range, kTime)) {
            return true;
        }
        return std::ranges::any_of(n.children, [&](const NodeRef& c) { return self(self, *c); });
    };
    for (std::size_t i = 0; i < facts.size(); ++i) {
        if (facts[i].time && facts[i].node != nullptr && joins_pieces(joins_pieces, *facts[i].node->root_node)) {
            refuse(i);
        }
    }
    // Each value and the next one reported after it (most sentences report
    // one).
    if (facts.size() > 1) {
        const auto by_start = reported_by_start(facts);
        for (std::size_t k = 0; k + 1 < by_start.size(); ++k) {
            const ReportedFacts& a = facts[by_start[k]];
            const ReportedFacts& b = facts[by_start[k + 1]];
            if (a.node != nullptr && b.node != nullptr &&
                s.rules.reads_across(s.text, s.parse.stash, s.quantities(), a.range, value_kind(a.node->value),
                                     b.range, value_kind(b.node->value))) {
                refuse(by_start[k]);
                refuse(by_start[k + 1]);
            }
        }
    }
    // A part of the day right after the minutes of a clock time that no
    // value reported reads ("le due e mezza | del pomeriggio", the rules
    // reading no clock time of a bare hour there): that clock time's half of
    // the day, no time of its own. Minutes said as a bare number may count
    // anything ("in 2 | nel pomeriggio").
    const QuantitySpans& q = s.quantities();
    for (std::size_t i = 0; i < facts.size(); ++i) {
        const TimeValue* t = facts[i].time_value();
        if (t == nullptr || t->form.kind() != FormKind::PartOfDay) continue;
        const std::uint32_t end = before_blanks(s.text, facts[i].range.start);
        if (end == facts[i].range.start || end == 0) continue;
        for (const ByteRange& m : s.minute_ranges().near(ByteRange{end - 1, end}, 0)) {
            if (m.end != end) continue;
            const bool a_number =
                std::ranges::any_of(std::ranges::equal_range(q.by_end, m.end, {}, &QuantitySpans::Span::end),
                                    [&](const QuantitySpans::Span& n) {
                                        return n.kind == DimensionKind::Number && n.start == m.start;
                                    });
            const bool read = std::ranges::any_of(facts, [&](const ReportedFacts& f) {
                return f.range.start <= m.start && m.end <= f.range.end;
            });
            // After a bare hour the rules read no clock time of, as a guess;
            // a clock time that is no guess ends elsewhere ("a las 8 y
            // media"), and was refused for what it is.
            const std::uint32_t hour_end = before_blanks(s.text, m.start);
            bool guessed = false;
            bool said = false;
            for (auto h = q.times.begin(); h != q.times.end() && h->start < hour_end; ++h) {
                if (h->end != hour_end) continue;
                const TimeValue* v = s.parse.stash.at(h->position).value.get_if<TimeValue>();
                if (v == nullptr) continue;
                guessed = guessed || (v->latent && v->form.kind() == FormKind::TimeOfDay);
                said = said || !v->latent;
            }
            if (!a_number && !read && guessed && !said) {
                refuse(i);
                break;
            }
        }
    }
    if (refused.empty()) return;
    remove_reported(out, s.lists.out_facts, trace, [&](std::size_t i) {
        return refused[i] ? std::optional(SelectionCheck::PhraseReadApart) : std::nullopt;
    });
}

void refuse_counted_weekdays(SentenceChecks& s, std::vector<ParserMatch>& out, SelectionTrace* trace) {
    const auto& facts = s.lists.out_facts;
    if (std::ranges::none_of(facts, [](const ReportedFacts& f) { return f.time && f.weekday_only; })) return;
    const auto* numbers = s.parse.stash.positions(static_cast<std::uint8_t>(DimensionKind::Number));
    if (numbers == nullptr || numbers->empty()) return;
    const std::string_view text = s.text;
    const auto& by_end = s.quantities().by_end;
    // A count of two or more said in words, ending where the blanks before
    // `at` start.
    const auto counted_in_words = [&](std::uint32_t at) {
        const std::uint32_t end = before_blanks(text, at);
        if (end == at) return false;
        const auto [first, last] = std::ranges::equal_range(by_end, end, {}, &QuantitySpans::Span::end);
        return std::any_of(first, last, [&](const QuantitySpans::Span& r) {
            const auto* n = std::get_if<IntegerValue>(s.parse.stash.at(r.position).value.get_if<NumberPayload>());
            return r.kind == DimensionKind::Number && n != nullptr && n->value >= 2 && said_in_words(text, r.start, r.end);
        });
    };
    remove_reported(out, s.lists.out_facts, trace, [&](std::size_t i) -> std::optional<SelectionCheck> {
        const ReportedFacts& f = facts[i];
        return f.time && f.weekday_only && counted_in_words(f.range.start) ? std::optional(SelectionCheck::CountedWeekday)
                                                                            : std::nullopt;
    });
}

void refuse_pieces_of_cut_spans(SentenceChecks& s, std::vector<ParserMatch>& out, SelectionTrace* trace) {
    const auto& facts = s.lists.out_facts;
    if (std::ranges::count_if(facts, [](const ReportedFacts& f) { return f.time; }) < 2) return;
    const auto* times = s.parse.stash.positions(static_cast<std::uint8_t>(DimensionKind::Time));
    if (times == nullptr) return;
    // The reported times by start, with their place in `out`.
    SmallVec<std::pair<ByteRange, std::size_t>, kUsualReported> reported;
    for (std::size_t i = 0; i < facts.size(); ++i) {
        if (facts[i].time) reported.emplace_back(facts[i].range, i);
    }
    std::ranges::sort(reported, {}, [](const auto& r) { return r.first.start; });
    ReportedFlags refused(out.size());
    const ByteRange* ranges = s.parse.stash.ranges();
    for (const std::uint32_t u : *times) {
        const TimeValue* t = s.parse.stash.at(u).value.get_if<TimeValue>();
        if (t == nullptr || !t->from_to) continue;
        const ByteRange span = ranges[u];
        // The reported times that start inside the span: one that reads on
        // past its end took its second end.
        const auto first = std::ranges::lower_bound(reported, span.start, {}, [](const auto& r) { return r.first.start; });
        auto last = first;
        while (last != reported.end() && last->first.start < span.end) ++last;
        const auto cutting = std::find_if(first, last, [&](const auto& r) {
            return r.first.start > span.start && r.first.end > span.end;
        });
        // The span's first end was reported as a time of its own, and the
        // reading that reads on past the span starts at its joiner or at its
        // second end. A span the rules made across times said apart ("on
        // Monday | from 8 to 10 am", "amanhã | às 9h no domingo") has no
        // reported time for its first end, or its joiner inside another.
        const auto& ends = s.parse.stash.at(u).root_node->children;
        // The mirror: a reported time that reads on into the span, up to the
        // end of one of its parts, took its first end, and the span's second
        // end was reported alone ("from 9 to 5 monday | to friday": no
        // Monday's hours, and no Friday).
        if (first != reported.begin() && last != first) {
            const auto& taking = *std::prev(first);
            const ByteRange x = taking.first;
            if (x.start < span.start && x.end > span.start && x.end < span.end) {
                // The span's parts: its words before the first end (an
                // opener), the first end, one joiner, the second end.
                std::size_t k = 0;
                while (k < ends.size() && ends[k]->children.empty()) ++k;
                const bool first_end_taken = k + 3 == ends.size() && ends[k]->byte_range.end == x.end &&
                                             ends[k + 1]->children.empty() &&
                                             ends[k + 2]->byte_range == first->first;
                if (first_end_taken) {
                    refused[taking.second] = true;
                    refused[first->second] = true;
                    continue;
                }
            }
        }
        if (cutting == last || first == cutting) continue;
        // The span's own node joins its ends with a word: a time joined to a
        // span ("von 9 bis 11 Uhr | um Mitternacht") is said of it, no end.
        if (ends.size() < 3 || ends.front()->byte_range != first->first) continue;
        bool cut = false;
        for (std::size_t k = 1; k < ends.size() && !cut; ++k) {
            cut = ends[k]->byte_range.start == cutting->first.start &&
                  (ends[k]->children.empty() || ends[k - 1]->children.empty());
        }
        if (!cut) continue;
        refused[first->second] = true;
        refused[cutting->second] = true;
    }
    remove_reported(out, s.lists.out_facts, trace, [&](std::size_t i) {
        return refused[i] ? std::optional(SelectionCheck::PieceOfACutSpan) : std::nullopt;
    });
}

void refuse_times_listed_with_each_day(SentenceChecks& s, std::vector<ParserMatch>& out, SelectionTrace* trace) {
    const std::string_view text = s.text;
    // A time said of each day: beside a word of every day or beside a rate.
    const auto of_each_day = [&](const QuantitySpans::Time& t) {
        if (beside_a_rate(s, ByteRange{t.start, t.end})) return true;
        if (!s.may_say_every_day()) return false;
        std::vector<ByteRange> beside;
        if (s.rules.time_changing_words_at(text, t.start, t.end, &beside) != RuleSet::TimeWords::Unread) return false;
        return std::ranges::any_of(beside, [&](ByteRange w) { return s.rules.says_every_day(text, w); });
    };
    remove_reported(out, s.lists.out_facts, trace, [&](std::size_t i) -> std::optional<SelectionCheck> {
        const ReportedFacts& f = s.lists.out_facts[i];
        const TimeValue* t = f.time_value();
        if (!f.time || t == nullptr || !t->constraint || t->constraint->grain() <= Grain::Day) return std::nullopt;
        const std::optional<Moment> at = first_moment(out[i].value);
        // Or listed before a time of each day or of another day, which says
        // the day of both ("at 10 am and | 3 pm tomorrow").
        if (const std::optional<std::uint32_t> joined = s.rules.list_joiner_after(text, f.range.end)) {
            const std::uint32_t next = after_blanks(text, *joined);
            const auto& times = s.quantities().times;
            for (auto e = std::ranges::lower_bound(times, std::uint64_t{next} << 32, {}, &QuantitySpans::Time::key);
                 e != times.end() && e->start == next; ++e) {
                if (of_each_day(*e)) return SelectionCheck::ListedWithEachDay;
            }
            // The day said after the clock time of the next item, not
            // before it ("and | tomorrow at 3 pm" is said of that one).
            const auto clock_then_day = [&](const ReportedFacts& e) {
                for (auto c = std::ranges::lower_bound(times, std::uint64_t{next} << 32, {}, &QuantitySpans::Time::key);
                     c != times.end() && c->start == next; ++c) {
                    const TimeValue* clock = s.parse.stash.at(c->position).value.get_if<TimeValue>();
                    if (c->end < e.range.end && clock != nullptr && clock->form.kind() == FormKind::TimeOfDay) return true;
                }
                return false;
            };
            for (std::size_t j = 0; f.clock_only && at && j < out.size(); ++j) {
                const ReportedFacts& e = s.lists.out_facts[j];
                if (j == i || !e.time || e.clock_only || e.range.start != next || !clock_then_day(e)) continue;
                const std::optional<Moment> other = first_moment(out[j].value);
                if (other && local_day(*other) != local_day(*at)) return SelectionCheck::ListedWithEachDay;
            }
        }
        const std::optional<std::uint32_t> joiner = s.rules.list_joiner_before(text, f.range.start);
        if (!joiner) return std::nullopt;
        const std::uint32_t end = before_blanks(text, *joiner);
        // A clock time alone listed after a time reported on another day
        // ("tomorrow at 8 am and | 8 pm"): that day's, which the rules did
        // not read.
        for (std::size_t j = 0; f.clock_only && at && j < out.size(); ++j) {
            const ReportedFacts& e = s.lists.out_facts[j];
            if (j == i || !e.time || e.clock_only || e.range.end != end) continue;
            const std::optional<Moment> other = first_moment(out[j].value);
            if (other && local_day(*other) != local_day(*at)) return SelectionCheck::ListedWithEachDay;
        }
        // The time listed before it, a few words long.
        constexpr std::uint32_t kLongestTime = 48;
        const auto& times = s.quantities().times;
        for (auto e = std::ranges::lower_bound(times, std::uint64_t{end > kLongestTime ? end - kLongestTime : 0} << 32, {},
                                               &QuantitySpans::Time::key);
             e != times.end() && e->start < end; ++e) {
            if (e->end == end && of_each_day(*e)) return SelectionCheck::ListedWithEachDay;
        }
        return std::nullopt;
    });
}

void refuse_negated_bounds(SentenceChecks& s, std::vector<ParserMatch>& out, SelectionTrace* trace) {
    remove_reported(out, s.lists.out_facts, trace, [&](std::size_t i) -> std::optional<SelectionCheck> {
        const ReportedFacts& f = s.lists.out_facts[i];
        return f.time && f.bounded && s.rules.negates_before(s.text, f.range.start)
                   ? std::optional(SelectionCheck::NegatedBound)
                   : std::nullopt;
    });
}

void refuse_excluded_times(SentenceChecks& s, std::vector<ParserMatch>& out, SelectionTrace* trace) {
    remove_reported(out, s.lists.out_facts, trace, [&](std::size_t i) -> std::optional<SelectionCheck> {
        const ReportedFacts& f = s.lists.out_facts[i];
        return f.time && s.rules.excludes(s.text, f.range) ? std::optional(SelectionCheck::ExcludedTime)
                                                           : std::nullopt;
    });
}

void refuse_times_of_weeks_said_before(SentenceChecks& s, std::vector<ParserMatch>& out, SelectionTrace* trace) {
    const auto& cycles = s.quantities().cycles;
    if (out.empty() || cycles.empty()) return;
    const std::string_view text = s.text;
    // The words of a week, at most this many bytes long.
    constexpr std::uint32_t kLongestUnitWord = 24;
    const auto week_ends_at = [&](std::uint32_t end) {
        const std::uint32_t from = end > kLongestUnitWord ? end - kLongestUnitWord : 0;
        for (auto c = std::ranges::lower_bound(cycles, std::uint64_t{from} << 32, {}, &QuantitySpans::Time::key);
             c != cycles.end() && c->start < end; ++c) {
            if (c->end != end) continue;
            const CycleValue* cycle = s.parse.stash.at(c->position).value.get_if<CycleValue>();
            if (cycle != nullptr && cycle->grain == Grain::Week) return true;
        }
        return false;
    };
    remove_reported(out, s.lists.out_facts, trace, [&](std::size_t i) -> std::optional<SelectionCheck> {
        // A date, or a time of one: a week of a longer time ("the last 2
        // weeks of | next year") lies in it, and a weekday said after its
        // week is a day of it ("la prossima settimana di | lunedì").
        const ReportedFacts& f = s.lists.out_facts[i];
        const TimeValue* t = f.time_value();
        if (!f.time || t == nullptr || !t->constraint || t->constraint->grain() < Grain::Day ||
            !fixes_day_of_month(*t->constraint)) {
            return std::nullopt;
        }
        // The word is one apart, blanks between: where none are, the words
        // before are not looked at (in a script written without spaces they
        // would be the line up to here).
        if (before_blanks(text, f.range.start) == f.range.start) return std::nullopt;
        const std::string_view of = word_before(text, f.range.start);
        const auto of_start = static_cast<std::uint32_t>(of.data() - text.data());
        if (of_start + of.size() == f.range.start || !s.rules.is_of_word(of)) return std::nullopt;
        const std::uint32_t unit_end = before_blanks(text, of_start);
        return unit_end < of_start && week_ends_at(unit_end) ? std::optional(SelectionCheck::WeekOfATime)
                                                             : std::nullopt;
    });
}

void refuse_guessed_days(SentenceChecks& s, std::vector<ParserMatch>& out, SelectionTrace* trace) {
    const std::string_view text = s.text;
    // A guessed day that ends in its bare number, with a word after it: the
    // number counts that word ("the 5 | upcoming years").
    const auto counts_the_word_after = [&](ByteRange r) {
        const std::uint32_t next = after_blanks(text, r.end);
        if (next == r.end || next >= text.size() || !is_alphabetic(decode_at(text, next).cp)) return false;
        // A time after it may be what it is joined to ("el 4 | hasta el 22").
        const auto& times = s.quantities().times;
        const auto after = std::ranges::lower_bound(times, next, {}, &QuantitySpans::Time::start);
        if (after != times.end() && after->start == next) return false;
        return number_ends_at(s.quantities(), r.end);
    };
    remove_reported(out, s.lists.out_facts, trace, [&](std::size_t i) -> std::optional<SelectionCheck> {
        const TimeValue* t = s.lists.out_facts[i].time_value();
        const bool guessed = t != nullptr && t->latent && t->form.kind() == FormKind::DayOfMonth;
        return guessed && counts_the_word_after(s.lists.out_facts[i].range) ? std::optional(SelectionCheck::GuessedDayAlone)
                                                                            : std::nullopt;
    });
}

void refuse_times_after_unread_units(SentenceChecks& s, std::vector<ParserMatch>& out, SelectionTrace* trace) {
    const auto* units = s.parse.stash.positions(static_cast<std::uint8_t>(DimensionKind::Cycle));
    if (units == nullptr || units->empty() ||
        std::ranges::none_of(s.lists.out_facts, [](const ReportedFacts& f) { return f.time && f.bounded; })) {
        return;
    }
    const std::string_view text = s.text;
    const ByteRange* ranges = s.parse.stash.ranges();
    const auto& facts = s.lists.out_facts;
    // The value reported over a unit, if any.
    const auto reader = [&](const ByteRange& unit) -> std::optional<std::size_t> {
        for (std::size_t j = 0; j < facts.size(); ++j) {
            if (facts[j].range.start <= unit.start && unit.end <= facts[j].range.end) return j;
        }
        return std::nullopt;
    };
    // A unit that ends a time reported before a bound of its length or
    // longer ("der Monat | nach dem nächsten Monat") is that time's cycle,
    // which the bound places: the time read as the current one is not what
    // was said either. A bound of a shorter time is said of it ("next week |
    // after 2:00").
    const auto no_shorter = [&](std::size_t i, std::uint32_t u) {
        const TimeValue* bound = facts[i].time_value();
        const CycleValue* unit = s.parse.stash.at(u).value.get_if<CycleValue>();
        return bound != nullptr && bound->constraint && unit != nullptr && bound->constraint->grain() <= unit->grain;
    };
    ReportedFlags refused(out.size());
    for (std::size_t i = 0; i < facts.size(); ++i) {
        const ReportedFacts& f = facts[i];
        if (!f.time || !f.bounded) continue;
        const std::uint32_t back = before_blanks(text, f.range.start);
        if (back == f.range.start) continue;
        for (const std::uint32_t u : *units) {
            if (ranges[u].end != back) continue;
            const std::optional<std::size_t> j = reader(ranges[u]);
            if (!j) {
                refused[i] = true;
            } else if (facts[*j].time && !facts[*j].bounded && facts[*j].range.end == back && no_shorter(i, u)) {
                refused[i] = refused[*j] = true;
            }
        }
    }
    remove_reported(out, s.lists.out_facts, trace, [&](std::size_t i) {
        return refused[i] ? std::optional(SelectionCheck::ChangedByWordBeside) : std::nullopt;
    });
}

bool value_changed_beside(SentenceChecks& s, const RangeGroup& g, std::optional<ByteRange>& changing_word) {
    // Its count reading (a number, an ordinal) is the one looked at where
    // it has one: the same digits read as a latent temperature join no
    // fraction.
    std::optional<DimensionKind> quantity_kind;
    for (const Candidate* c : g.readings) {
        const DimensionKind k = c->node->value.kind();
        if (!is_quantity_kind(k)) continue;
        if (!quantity_kind || k == DimensionKind::Number ||
            (k == DimensionKind::Ordinal && quantity_kind != DimensionKind::Number)) {
            quantity_kind = k;
        }
    }
    if (quantity_kind) {
        // An ordinal after an article that counts one is the denominator of
        // a fraction ("a third"); a first or a second never is, nor an
        // ordinal of a scale ("a hundred trillionth").
        const auto a_fraction = [&] {
            if (*quantity_kind != DimensionKind::Ordinal || !s.rules.counted_by_an_article(s.text, g.range.start)) {
                return false;
            }
            return std::ranges::any_of(g.readings, [](const Candidate* c) {
                const OrdinalNumber* o = c->node->value.get_if<OrdinalNumber>();
                return o != nullptr && o->value > 2 && !o->grain;
            });
        };
        if (!a_fraction() &&
            !s.rules.value_is_changed_beside(s.text, g.range.start, g.range.end, *quantity_kind, s.quantities())) {
            return false;
        }
        // A fraction word after it is said of it ("and a quarter" of "3
        // dollars and a quarter"): no value inside that word is what was
        // said either (a quarter of a year). An ordinal's is its own ("the
        // second half").
        if (*quantity_kind != DimensionKind::Ordinal) changing_word = s.rules.fraction_word_range_after(s.text, g.range.end);
        return true;
    }
    if (!g.has_time) return false;
    if (!ends_in_a_letter(s.text, g.range)) {
        // The digits after the colon or the dot of a time written in digits
        // start a number the rules read on past the time ("00 sur 15" of
        // "20:00 sur 15"): the words after are said of them.
        const auto& by_start = s.quantities().by_start;
        for (auto sp = std::ranges::upper_bound(by_start, g.range.start, {}, &QuantitySpans::Span::start);
             sp != by_start.end() && sp->start < g.range.end; ++sp) {
            if (sp->end > g.range.end && sp->kind == DimensionKind::Number &&
                RuleSet::joined_digits_cut(s.text, sp->start, sp->end) == sp->start) {
                return true;
            }
        }
        return false;
    }
    // A time that ends in a number word ("at three | two fifths") or in a
    // duration ("in one hour | and a quarter") before a fraction word: the
    // fraction is of that number or of that duration's unit. The word after
    // is looked for only after such an end: most times end otherwise.
    const auto& by_end = s.quantities().by_end;
    const auto at_end = std::ranges::lower_bound(by_end, g.range.end, {}, &QuantitySpans::Span::end);
    for (auto sp = at_end; sp != by_end.end() && sp->end == g.range.end; ++sp) {
        if (sp->start >= g.range.start &&
            ((sp->word && sp->kind == DimensionKind::Number) || sp->kind == DimensionKind::Duration)) {
            if (!s.rules.fraction_word_after(s.text, g.range.end)) return false;
            changing_word = s.rules.fraction_word_range_after(s.text, g.range.end);
            return true;
        }
    }
    return false;
}

bool ends_in_a_measures_number(SentenceChecks& s, ByteRange range, bool or_a_clock, const Node* tree) {
    // The range ends in a bare number said after another number, inside the
    // range or right before it (a sum's last part, or the number after a
    // currency that ends the amount before it: "dollar 40" of "50 dollar 40
    // rmb"; "€ 5" alone is no sum), and the measure starts with it.
    const auto& by_end = s.quantities().by_end;
    const auto& by_start = s.quantities().by_start;
    std::uint32_t ahead = range.start;
    while (ahead > 0 && is_space_or_tab(s.text[ahead - 1])) --ahead;
    const bool number_before = ahead < range.start && number_ends_at(s.quantities(), ahead);
    const auto first = std::ranges::lower_bound(by_start, range.start, {}, &QuantitySpans::Span::start);
    for (auto n = std::ranges::lower_bound(by_end, range.end, {}, &QuantitySpans::Span::end);
         n != by_end.end() && n->end == range.end; ++n) {
        if (n->kind != DimensionKind::Number || n->start <= range.start) continue;
        // A number the reading takes as a word of its unit ("cents" of "3
        // euros 50 cents") is none of its parts.
        if (tree != nullptr && !tree_holds(*tree, &*s.parse.stash.at(n->position).root_node)) continue;
        bool after_a_number = number_before;
        for (auto m = first; m != by_start.end() && m->start < n->start && !after_a_number; ++m) {
            after_a_number = m->kind == DimensionKind::Number && m->end <= n->start;
        }
        if (!after_a_number) continue;
        for (auto sp = std::ranges::lower_bound(by_start, n->start, {}, &QuantitySpans::Span::start);
             sp != by_start.end() && sp->start == n->start; ++sp) {
            if (sp->end > range.end && has_a_unit(s, *sp) && !off_word_edges(s, ByteRange{sp->start, sp->end})) {
                return true;
            }
        }
        if (!or_a_clock) continue;
        // Or a clock time said with a word of its own ("ein Uhr", "3 pm").
        const auto& times = s.quantities().times;
        for (auto t = std::ranges::lower_bound(times, n->start, {}, &QuantitySpans::Time::start);
             t != times.end() && t->start == n->start; ++t) {
            const TimeValue* v = s.parse.stash.at(t->position).value.get_if<TimeValue>();
            if (t->end > range.end && v != nullptr && !v->latent && v->form.kind() == FormKind::TimeOfDay &&
                !off_word_edges(s, ByteRange{t->start, t->end})) {
                return true;
            }
        }
    }
    return false;
}

bool sum_takes_a_measures_number(SentenceChecks& s, const RangeGroup& g) {
    bool money = false, duration = false;
    for (const Candidate* c : g.readings) {
        money = money || c->node->value.kind() == DimensionKind::AmountOfMoney;
        duration = duration || c->node->value.kind() == DimensionKind::Duration;
    }
    // A duration's last number before a clock time may be its minutes ("10
    // H 10 pm"): only an amount leaves its number to the clock.
    return std::ranges::any_of(g.readings, [&](const Candidate* c) {
        const DimensionKind k = c->node->value.kind();
        return (k == DimensionKind::AmountOfMoney || k == DimensionKind::Duration) &&
               ends_in_a_measures_number(s, g.range, money && !duration, &*c->node->root_node);
    });
}

bool reads_quarters_of_a_fraction(SentenceChecks& s, const Candidate* c) {
    const ByteRange r = c->node->root_node->byte_range;
    if (const DurationAmount* d = c->node->value.get_if<DurationAmount>();
        d != nullptr && d->period.present_count() == 1 && d->period.has(Grain::Quarter)) {
        // The count's first number, joined to a fraction that ends the words.
        const QuantitySpans& q = s.quantities();
        const auto fraction_to_the_end = [&](std::uint32_t after) {
            for (auto f = std::ranges::upper_bound(q.by_start, after, {}, &QuantitySpans::Span::start);
                 f != q.by_start.end() && f->start < r.end; ++f) {
                if (f->kind == DimensionKind::Number && f->fraction && f->end == r.end) return true;
            }
            return false;
        };
        for (auto n = std::ranges::lower_bound(q.by_start, r.start, {}, &QuantitySpans::Span::start);
             n != q.by_start.end() && n->start == r.start; ++n) {
            if (n->kind == DimensionKind::Number && n->end < r.end && fraction_to_the_end(n->end) &&
                s.rules.value_is_changed_beside(s.text, n->start, n->end, DimensionKind::Number, q)) {
                return true;
            }
        }
    }
    const auto* durations = s.parse.stash.positions(static_cast<std::uint8_t>(DimensionKind::Duration));
    if (durations == nullptr || durations->size() < 3) return false;
    const auto period_at = [&](std::uint32_t u) -> const Period* {
        const DurationAmount* d = s.parse.stash.at(u).value.get_if<DurationAmount>();
        return d != nullptr ? &d->period : nullptr;
    };
    // The durations inside [from, to), by start: a long line holds many,
    // and only those inside the reading can be its parts.
    const auto& by_start = s.quantities().by_start;
    const auto durations_inside = [&](std::uint32_t from, std::uint32_t to, auto&& each) {
        for (auto d = std::ranges::lower_bound(by_start, from, {}, &QuantitySpans::Span::start);
             d != by_start.end() && d->start < to; ++d) {
            if (d->kind == DimensionKind::Duration && d->end <= to) each(*d);
        }
    };
    // Whether the last word of text[.., end) is a fraction word ("quarters"
    // of "three quarters").
    const auto ends_in_a_fraction_word = [&](ByteRange d) {
        std::uint32_t word = d.end;
        while (word > d.start && !is_space_or_tab(s.text[word - 1])) --word;
        const std::optional<ByteRange> f = s.rules.fraction_word_range_after(s.text, word);
        return f && f->start == word && f->end == d.end;
    };
    bool found = false;
    durations_inside(r.start, r.end, [&](const QuantitySpans::Span& sum) {
        const ByteRange whole{sum.start, sum.end};
        const Period* p = period_at(sum.position);
        if (found || p == nullptr || !p->has(Grain::Quarter) ||
            !tree_holds(*c->node->root_node, &*s.parse.stash.at(sum.position).root_node)) {
            return;
        }
        // Its first part is finer than a quarter, and its last is of quarters
        // alone, said in the words of a fraction. Quarters after years are a
        // fraction of the year too: either reading is the same length.
        bool finer_first = false, quarters_last = false;
        durations_inside(whole.start, whole.end, [&](const QuantitySpans::Span& part) {
            const ByteRange d{part.start, part.end};
            const Period* q = period_at(part.position);
            if (q == nullptr || (d.start == whole.start && d.end == whole.end)) return;
            const std::optional<Grain> finest = q->finest_grain();
            if (d.start == whole.start && finest && *finest > Grain::Quarter && !q->has(Grain::Quarter)) finer_first = true;
            if (d.end == whole.end && d.start > whole.start && q->present_count() == 1 && q->has(Grain::Quarter) &&
                ends_in_a_fraction_word(d)) {
                quarters_last = true;
            }
        });
        found = finer_first && quarters_last;
    });
    return found;
}

bool reads_past_a_time_particle(SentenceChecks& s, const Candidate* c) {
    if (!is_time(*c) || !s.rules.has_time_particle()) return false;
    const auto& by_start = s.quantities().by_start;
    // A number, or minutes said with their unit, which are a duration after
    // the particle ("3時に30分休憩", "3시에 20분 동안").
    const auto number_over = [&](ByteRange r) {
        for (auto q = std::ranges::lower_bound(by_start, r.start, {}, &QuantitySpans::Span::start);
             q != by_start.end() && q->start == r.start; ++q) {
            if ((q->kind == DimensionKind::Number || q->kind == DimensionKind::Duration) && q->end == r.end) return true;
        }
        return false;
    };
    // The last word a node's text ends with: the leaf of its last child.
    const auto last_leaf = [](const Node& n) {
        const Node* at = &n;
        while (!at->children.empty()) at = &*at->children.back();
        return at->byte_range;
    };
    const auto reads_past = [&](const auto& self, const Node& n) -> bool {
        for (std::size_t i = 0; i + 1 < n.children.size(); ++i) {
            const Node& time = *n.children[i];
            const Node& next = *n.children[i + 1];
            if (time.children.size() > 1 && s.rules.is_time_particle(s.text, last_leaf(time)) &&
                whitespace_only_between_offsets(time.byte_range.end, next.byte_range.start, s.text) &&
                number_over(next.byte_range)) {
                return true;
            }
        }
        return std::ranges::any_of(n.children, [&](const NodeRef& child) { return self(self, *child); });
    };
    return reads_past(reads_past, *c->node->root_node);
}

bool sum_part_read_as_a_time(SentenceChecks& s, const RangeGroup& g) {
    const auto& by_end = s.quantities().by_end;
    const auto& times = s.quantities().times;
    for (auto d = std::ranges::lower_bound(by_end, g.range.end, {}, &QuantitySpans::Span::end);
         d != by_end.end() && d->end == g.range.end; ++d) {
        if (d->kind != DimensionKind::Duration || d->start <= g.range.start) continue;
        const Node* part = &*s.parse.stash.at(d->position).root_node;
        const bool in_a_sum = std::ranges::any_of(g.readings, [&](const Candidate* c) {
            return c->node->value.kind() == DimensionKind::Duration && tree_holds(*c->node->root_node, part);
        });
        if (!in_a_sum) continue;
        for (auto t = std::ranges::lower_bound(times, std::uint64_t{d->start} << 32, {}, &QuantitySpans::Time::key);
             t != times.end() && t->start == d->start; ++t) {
            // A time read from inside a stretch is none (counts_from_a_stretch).
            const Node* time = s.parse.stash.at(t->position).root_node.get();
            if (t->end > g.range.end && tree_holds(*time, part) && !off_word_edges(s, ByteRange{t->start, t->end}) &&
                !std::ranges::binary_search(s.lists.times_in_stretches, time)) {
                return true;
            }
        }
    }
    return false;
}

namespace {

// The clock times of reads_listed_clocks inside g.range and whether it is
// such a sum of lengths, into `g`.
void read_listed_clocks(SentenceChecks& s, RangeGroup& g, TreeScorer& scorer) {
    const ByteRange range = g.range;
    const std::string_view text = s.text;
    // Only a time or a length takes in clock times listed; an amount said
    // with "and" ("vingt euros et 50 centimes") holds none.
    const auto is_length = [](const Candidate* c) { return c->node->value.kind() == DimensionKind::Duration; };
    const bool has_length = std::ranges::any_of(g.readings, is_length);
    if ((!g.has_time && !has_length) || !s.rules.may_list_inside(text, range)) return;
    const auto& q = s.quantities();
    const auto& times = q.times;
    // Said with its own word: the clock time is its number and one word or
    // letter after it that is no number ("20h", "20 Uhr", "20 heures"; not
    // "19h" of "19h30", nor "siete treinta"), where one the minutes of
    // another time may end in is said with more ("vinte e dois | da tarde").
    const auto with_its_word = [&](const QuantitySpans::Time& t) {
        if (off_word_edges(s, ByteRange{t.start, t.end})) return false;
        const auto [first, last] = std::ranges::equal_range(q.by_start, t.start, {}, &QuantitySpans::Span::start);
        return std::any_of(first, last, [&](const QuantitySpans::Span& n) {
            if (n.kind != DimensionKind::Number || n.end >= t.end) return false;
            const std::uint32_t word_start = after_blanks(text, n.end);
            const std::string_view word = text.substr(word_start, t.end - word_start);
            // A word, no count of minutes ("siete | treinta").
            return !word.empty() && word.find_first_of(" \t") == std::string_view::npos &&
                   !std::ranges::binary_search(s.lists.number_starts, word_start);
        });
    };
    // A clock time the rules read whole: a time of day made no guess (said
    // with its own word where `own_word`), and not a number and its unit of
    // length the language never says as a clock ("20 ore" is twenty hours).
    const auto clock = [&](const QuantitySpans::Time& t, bool own_word) {
        if (t.guess) return false;
        const ParsedNode& said = s.parse.stash.at(t.position);
        const TimeValue* v = said.value.get_if<TimeValue>();
        if (v == nullptr || v->latent || v->form.kind() != FormKind::TimeOfDay) return false;
        if (own_word && !with_its_word(t)) return false;
        return !said_as_a_length_only(s, t, scorer);
    };
    // The clock time before the joiner, ending at `end`: said with its own
    // word inside the range (a number made a moment by a word before it, "um
    // 8 | und 20 Uhr" or "las 4 | y 10", is the hour of one clock time with
    // the minutes after it); or, of a length, read with a word of
    // ReadingCues::time_before that the length leaves out ("a las | 8 horas
    // y 20 horas").
    constexpr std::uint32_t kWordsBeforeACue = 24;
    const auto listed_first = [&](std::uint32_t end) {
        ListedClocks found = ListedClocks::None;
        const std::uint32_t from = range.start > kWordsBeforeACue ? range.start - kWordsBeforeACue : 0;
        for (auto l = std::ranges::lower_bound(times, std::uint64_t{from} << 32, {}, &QuantitySpans::Time::key);
             l != times.end() && l->start < end; ++l) {
            if (l->end != end) continue;
            if (l->start >= range.start && clock(*l, true)) return ListedClocks::Whole;
            if (l->start < range.start && clock(*l, false) && s.rules.starts_with_time_cue(text, l->start) &&
                s.rules.time_cue_from_before(text, range.start, l->start + 1)) {
                found = ListedClocks::AfterACue;
            }
        }
        return found;
    };
    for (auto t = std::ranges::lower_bound(times, std::uint64_t{range.start + 1} << 32, {}, &QuantitySpans::Time::key);
         t != times.end() && t->start < range.end; ++t) {
        const std::optional<std::uint32_t> joiner = s.list_joiner_before(t->start);
        if (joiner && *joiner > range.start && clock(*t, true) &&
            listed_first(before_blanks(text, *joiner)) == ListedClocks::Whole) {
            g.listed_clocks.push_back(ByteRange{t->start, t->end});
        }
    }
    // A length whose first part the word before it makes a clock time: the
    // joiner inside the length, right after that part.
    if (!has_length) return;
    for (auto d = std::ranges::lower_bound(q.by_start, range.start + 1, {}, &QuantitySpans::Span::start);
         d != q.by_start.end() && d->start < range.end; ++d) {
        if (d->kind != DimensionKind::Duration || d->end != range.end) continue;
        const std::optional<std::uint32_t> joiner = s.list_joiner_before(d->start);
        if (joiner && *joiner > range.start && listed_first(before_blanks(text, *joiner)) == ListedClocks::AfterACue) {
            g.sum_after_a_cue = true;
            return;
        }
    }
}

}  // namespace

ListedClocks reads_listed_clocks(SentenceChecks& s, RangeGroup& g, const Candidate& c, TreeScorer& scorer) {
    if (!g.listed_clocks_read) {
        read_listed_clocks(s, g, scorer);
        g.listed_clocks_read = true;
    }
    // A reading that holds the second clock time whole, a node of a time
    // (one with a grain) over its words, reads the two as such ("zwischen 8
    // Uhr und 20 Uhr"); one that ends inside it took a piece of it.
    const Node& tree = *c.node->root_node;
    for (const ByteRange second : g.listed_clocks) {
        const auto holds_time = [&](const Node& n, const auto& self) -> bool {
            if (n.byte_range == second) return n.payload != kNoGrain;
            if (n.byte_range.start > second.start || n.byte_range.end < second.end) return false;
            return std::ranges::any_of(n.children, [&](const NodeRef& k) { return self(*k, self); });
        };
        if (!holds_time(tree, holds_time)) return ListedClocks::Whole;
    }
    if (g.sum_after_a_cue && c.node->value.kind() == DimensionKind::Duration) return ListedClocks::AfterACue;
    return ListedClocks::None;
}

bool amount_after_a_currency_name(SentenceChecks& s, const Candidate& c, ByteRange range) {
    if (!s.rules.says_currency_names_after()) return false;
    const MoneyValue* money = c.node->value.get_if<MoneyValue>();
    if (money == nullptr || !money->unit) return false;
    const std::string_view text = s.text;
    const auto& q = s.quantities();
    const auto [first, last] = std::ranges::equal_range(q.by_start, range.start, {}, &QuantitySpans::Span::start);
    return std::any_of(first, last, [&](const QuantitySpans::Span& u) {
        if (u.kind != DimensionKind::MoneyUnit || !u.word || u.end >= range.end) return false;
        // A code ("usd 5") is written before its amount as a sign is; a
        // name is all letters and no code.
        const std::string_view said = text.substr(u.start, u.end - u.start);
        const bool letters = std::ranges::all_of(said, [](char ch) {
            const auto b = static_cast<unsigned char>(ch);
            return ((b | 0x20) >= 'a' && (b | 0x20) <= 'z') || b >= 0x80;
        });
        const bool code = said.size() == money->unit->size() &&
                          std::ranges::equal(said, *money->unit, [](char x, char y) {
                              return (static_cast<unsigned char>(x) | 0x20) == (static_cast<unsigned char>(y) | 0x20);
                          });
        return letters && !code && std::ranges::binary_search(s.lists.number_starts, after_blanks(text, u.end));
    });
}

bool a_number_said_over(const QuantitySpans& q, ByteRange r) {
    const auto [first, last] = std::ranges::equal_range(q.by_start, r.start, {}, &QuantitySpans::Span::start);
    return std::any_of(first, last, [&](const QuantitySpans::Span& n) {
        return n.kind == DimensionKind::Number && n.end == r.end;
    });
}

namespace {

// Where the last word of a range starts; its start where it is one word.
std::uint32_t last_word_start(std::string_view text, ByteRange range) {
    std::uint32_t at = range.end;
    while (at > range.start && !is_space_or_tab(text[at - 1])) --at;
    return at;
}

// Whether the reading is a whole hour said as a word and a bare number to
// the end of the range, no article ("las siete" is the hour said with its
// article).
bool bare_hour_after_a_preposition(SentenceChecks& s, const Candidate& c, ByteRange range) {
    const TimeValue* t = c.node->value.get_if<TimeValue>();
    const auto* clock = t != nullptr ? t->form.get_if<forms::TimeOfDay>() : nullptr;
    if (clock == nullptr || clock->value.kind != TimeOfDayForm::Kind::Hour) return false;
    const std::string_view text = s.text;
    std::uint32_t word_end = range.start;
    while (word_end < range.end && !is_space_or_tab(text[word_end])) ++word_end;
    if (word_end == range.start || word_end >= range.end || s.rules.is_definite_article(text, range.start, word_end)) {
        return false;
    }
    const std::uint32_t number = after_blanks(text, word_end);
    const auto& q = s.quantities();
    return a_number_said_over(q, ByteRange{number, range.end});
}

// Whether the reading is a time said as a few words of letters and a bare
// number of an hour or a day that ends the range, no article right before
// the number: a clock hour after its preposition ("a 3"), or a bound of one
// ("después de 3", "ab 3", "dopo 3").
bool bare_number_after_words(SentenceChecks& s, const Candidate& c, ByteRange range) {
    if (c.node->value.get_if<TimeValue>() == nullptr) return false;
    const std::string_view text = s.text;
    const std::uint32_t number = last_word_start(text, range);
    if (number == range.start) return false;
    constexpr int kWords = 3;
    int words = 0;
    for (std::uint32_t at = range.start; at < number;) {
        if (is_space_or_tab(text[at])) {
            ++at;
            continue;
        }
        const std::uint32_t start = at;
        while (at < number && !is_space_or_tab(text[at])) {
            if (text[at] >= '0' && text[at] <= '9') return false;
            ++at;
        }
        if (++words > kWords || (at == before_blanks(text, number) && s.rules.is_definite_article(text, start, at))) {
            return false;
        }
    }
    // A number of an hour or a day, no year ("después de 1990").
    constexpr std::uint32_t kHourDigits = 2;
    if (text[number] >= '0' && text[number] <= '9' && range.end - number > kHourDigits) return false;
    const auto& q = s.quantities();
    // The words before the number are no number ("una y | veintidós" is a
    // clock time's hour and minutes), nor a time of their own.
    for (auto n = std::ranges::lower_bound(q.by_start, range.start, {}, &QuantitySpans::Span::start);
         n != q.by_start.end() && n->start < number; ++n) {
        if (n->kind == DimensionKind::Number) return false;
    }
    // "l'après-midi à | 5" is the hour of that part of the day.
    for (auto t = std::ranges::lower_bound(q.times, range.start, {}, &QuantitySpans::Time::start);
         t != q.times.end() && t->start < number; ++t) {
        if (t->end <= number) return false;
    }
    return a_number_said_over(q, ByteRange{number, range.end});
}

}  // namespace

bool bare_hour_after_a_thing(SentenceChecks& s, const Candidate& c, ByteRange range) {
    const bool by_article = s.rules.says_hours_with_their_article();
    if ((!by_article && !s.rules.has_level_things()) || !bare_hour_after_a_preposition(s, c, range)) {
        return false;
    }
    // The thing: a word of letters, and its article right before it.
    const std::string_view text = s.text;
    const std::string_view thing = word_before(text, range.start);
    if (thing.empty() || !is_alphabetic(decode_at(thing, 0).cp)) return false;
    const auto thing_start = static_cast<std::uint32_t>(thing.data() - text.data());
    const auto thing_end = static_cast<std::uint32_t>(thing_start + thing.size());
    const std::string_view article = word_before(text, thing_start);
    const auto article_start = static_cast<std::uint32_t>(article.data() - text.data());
    if (article.empty() || !s.rules.is_definite_article(text, article_start, article_start + article.size()) ||
        s.rules.is_clock_thing(text, thing_start, thing_end) ||
        (!by_article && !s.rules.is_level_thing(text, thing_start, thing_end))) {
        return false;
    }
    // No time ends at it ("el lunes | a 5" is a clock time that day); the
    // times from the first that reaches its end, the units from its word.
    const auto& q = s.quantities();
    const auto first = std::ranges::lower_bound(q.times_reach, thing_end) - q.times_reach.begin();
    for (auto t = q.times.begin() + first; t != q.times.end() && t->start < thing_end; ++t) {
        if (t->end == thing_end) return false;
    }
    for (auto u = std::ranges::lower_bound(q.cycles, std::uint64_t{thing_start} << 32, {}, &QuantitySpans::Time::key);
         u != q.cycles.end() && u->start < thing_end; ++u) {
        if (u->end == thing_end) return false;
    }
    return true;
}

bool bare_hour_before_a_word(SentenceChecks& s, const Candidate& c, ByteRange range) {
    const bool hours_with_a_word = s.rules.says_hours_with_a_word();
    if ((!hours_with_a_word && !s.rules.writes_nouns_capitalized()) || !bare_number_after_words(s, c, range)) {
        return false;
    }
    const std::string_view text = s.text;
    const auto& q = s.quantities();
    // A word of letters right after, where no quantity, unit or time of
    // the parse starts.
    const std::uint32_t next = after_blanks(text, range.end);
    if (next == range.end || next >= text.size() || !is_alphabetic(decode_at(text, next).cp)) return false;
    // Where the hours are said bare and nouns with a capital, only a noun is
    // a thing counted ("um 3 | Plätze"): "um 3 | wäre gut" is a clock time.
    if (!hours_with_a_word && !s.rules.noun_written_at(s.parse.text, next)) return false;
    const auto starts_there = [&](const auto& list) {
        return std::ranges::binary_search(list, next, {}, [](const auto& v) { return v.start; });
    };
    return !starts_there(q.by_start) && !starts_there(q.times) && !starts_there(q.cycles);
}

bool one_said_as_a_pronoun(SentenceChecks& s, const RangeGroup& g) {
    const ByteRange range = g.range;
    if (range.start >= range.end || !is_alphabetic(decode_at(s.text, range.start).cp) ||
        std::ranges::none_of(g.readings, [](const Candidate* c) { return is_the_number(c->node->value, 1); })) {
        return false;
    }
    // One word: "one hundred" is a number after "this" too.
    for (std::uint32_t at = range.start; at < range.end; ++at) {
        if (is_space_or_tab(s.text[at])) return false;
    }
    return s.rules.one_said_as_a_pronoun(s.text, range.start);
}

bool zone_said_beside(SentenceChecks& s, ByteRange range) {
    if (!s.may_say_a_zone()) return false;
    if (s.rules.zone_said_before(s.text, range.start)) return true;
    const auto past_the_range = [&](std::uint32_t at) {
        const std::optional<std::uint32_t> end = s.rules.zone_said_from(s.text, at);
        return end && *end > range.end;
    };
    if (past_the_range(after_blanks(s.text, range.end))) return true;
    // Or right after a clock time inside the range, whose rules read the
    // zone's first word as a word of the time ("à 15h heure | de paris").
    if (!s.rules.zone_word_first()) return false;
    const auto& times = s.quantities().times;
    for (auto t = std::ranges::lower_bound(times, std::uint64_t{range.start} << 32, {}, &QuantitySpans::Time::key);
         t != times.end() && t->start < range.end; ++t) {
        if (t->guess || t->end >= range.end) continue;
        const TimeValue* v = s.parse.stash.at(t->position).value.get_if<TimeValue>();
        if (v != nullptr && !v->latent && v->form.kind() == FormKind::TimeOfDay &&
            past_the_range(after_blanks(s.text, t->end))) {
            return true;
        }
    }
    return false;
}

bool not_called_a_time(const RangeGroup& g, const Candidate* c) {
    return !(is_time(*c) && !(g.has_number && value_is_latent(c->node->value)));
}

bool calls_for_time(const SentenceChecks& s, const RangeGroup& g) {
    const auto called = [&](const Candidate* c) { return !not_called_a_time(g, c); };
    return std::ranges::any_of(g.readings, called) && !std::ranges::all_of(g.readings, called) &&
           s.rules.calls_for_time(s.text, g.range.start, g.range.end);
}

bool length_called_a_clock_hour(SentenceChecks& s, const RangeGroup& g) {
    const auto whole_hours = [](const Candidate* c) {
        const DurationAmount* d = c->node->value.get_if<DurationAmount>();
        return d != nullptr && d->period.present_count() == 1 && d->period.coarsest_grain() == Grain::Hour;
    };
    // Hours and minutes, each with its unit ("a las 24 horas 30 minutos"):
    // the clock's hour and its minutes, where the rules read no clock time.
    const auto hours_and_minutes = [](const Candidate* c) {
        const DurationAmount* d = c->node->value.get_if<DurationAmount>();
        return d != nullptr && d->period.present_count() == 2 && d->period.coarsest_grain() == Grain::Hour &&
               d->period.finest_grain() == Grain::Minute;
    };
    // The readings first: most ranges are no length, and the word before
    // them is then not looked for.
    if (!s.rules.says_clock_hours_by_their_unit() || g.readings.empty()) return false;
    const bool with_minutes = std::ranges::all_of(g.readings, hours_and_minutes);
    if ((!with_minutes && !std::ranges::all_of(g.readings, whole_hours)) ||
        !s.rules.time_called_before(s.text, g.range.start)) {
        return false;
    }
    if (with_minutes) return true;
    // One count and its unit: a sum of lengths after such a word ("a las 8
    // horas y 20 horas") lists clock times, which the check of listed clock
    // times reads.
    const auto& q = s.quantities();
    for (auto d = std::ranges::lower_bound(q.by_start, g.range.start + 1, {}, &QuantitySpans::Span::start);
         d != q.by_start.end() && d->start < g.range.end; ++d) {
        if (d->kind == DimensionKind::Duration) return false;
    }
    return true;
}

bool scaled_by_a_unit_letter(const SentenceChecks& s, const Candidate& c) {
    const IntegerValue* i = c.node->value.integer();
    const FloatValue* f = c.node->value.float_number();
    if ((i == nullptr || !i->suffixed) && (f == nullptr || !f->suffixed)) return false;
    // As written, before the rules' lower-casing: the symbols are written in
    // lower case, "m" apart from its number as units are ("300 m"); a scale
    // is written in capitals ("10M", "5 G") or "m" glued to its number
    // ("1.5m views"). A billion is no "g".
    const std::string_view said = s.parse.original_text(*c.node->root_node);
    if (said.size() < 2) return false;
    const char letter = said.back();
    return letter == 'g' || (letter == 'm' && is_space_or_tab(said[said.size() - 2]));
}

bool cents_written_as_celsius(const SentenceChecks& s, const Candidate& c) {
    const MoneyValue* money = c.node->value.get_if<MoneyValue>();
    if (money == nullptr || money->unit != "cent") return false;
    const std::string_view said = s.parse.original_text(*c.node->root_node);
    return said.size() >= 2 && said.back() == 'C' && !is_alphabetic(decode_before(said, said.size() - 1).cp);
}

bool article_or_particle(const SentenceChecks& s, const RangeGroup& g) {
    return ((g.has_time || g.has_number) && s.rules.is_article(s.text, g.range.start, g.range.end)) ||
           s.rules.is_particle(s.text, g.range.start, g.range.end);
}

bool ends_in_article(const SentenceChecks& s, const RangeGroup& g) {
    if (!g.has_time) return false;
    const std::uint32_t last_word = last_word_start(s.text, g.range);
    if (last_word == g.range.start || !s.rules.is_article(s.text, last_word, g.range.end)) return false;
    // Said after an article it is a number ("a la una": at one).
    const std::string_view before = word_before(s.text, last_word);
    const auto start = static_cast<std::uint32_t>(before.data() - s.text.data());
    const auto end = static_cast<std::uint32_t>(start + before.size());
    return before.empty() ||
           !(s.rules.is_article(s.text, start, end) || s.rules.is_definite_article(s.text, start, end));
}

bool ends_in_particle(const SentenceChecks& s, const RangeGroup& g) {
    if (!g.has_time) return false;
    const std::uint32_t last_word = last_word_start(s.text, g.range);
    return last_word > g.range.start && s.rules.is_particle(s.text, last_word, g.range.end);
}

DigitGroups::DigitGroups(std::string_view text) {
    for (std::size_t i = 1; i + 1 < text.size(); ++i) {
        // Most bytes follow no digit.
        if (text[i - 1] < '0' || text[i - 1] > '9') continue;
        if (const std::size_t after = digit_group_mark(text, i)) {
            marks_.push_back({static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(after)});
        }
    }
}

bool DigitGroups::inside(ByteRange range) const {
    for (auto m = std::ranges::upper_bound(marks_, range.start, {}, &Mark::at); m != marks_.end() && m->at < range.end;
         ++m) {
        if (m->digit_after < range.end) return true;
    }
    return false;
}

bool year_in_digit_groups(const DigitGroups& groups, std::string_view text, const ParsedNode& value) {
    return value.value.kind() == DimensionKind::Time && groups.inside(value.root_node->byte_range) &&
           year_piece_in_digit_groups(text, *value.root_node);
}

bool year_or_length_from_now(const SentenceChecks& s, const RangeGroup& g, const Candidate& c) {
    const TimeValue* t = c.node->value.get_if<TimeValue>();
    if (t == nullptr || t->latent || !t->direction || !states_only_a_far_year(*t, s.context)) return false;
    const auto* durations = s.parse.stash.positions(static_cast<std::uint8_t>(DimensionKind::Duration));
    return durations != nullptr && std::ranges::any_of(*durations, [&](std::uint32_t p) {
               return s.parse.stash.at(p).root_node->byte_range.start == g.range.start;
           });
}

namespace {

// Whether the year of a tree is said with a word that names it a year
// ("1928年", "year 1928"): its year's node holds more than its number.
bool year_said_with_its_word(const Node& n) {
    if (n.payload == static_cast<std::uint8_t>(Grain::Year) && !n.children.empty() &&
        std::ranges::none_of(n.children, [](const NodeRef& c) {
            return c->payload == static_cast<std::uint8_t>(Grain::Year);
        })) {
        return n.children.size() > 1;
    }
    return std::ranges::any_of(n.children, [](const NodeRef& c) { return year_said_with_its_word(*c); });
}

}  // namespace

bool far_year_said_as_a_number(const SentenceChecks& s, const Candidate& c) {
    const TimeValue* t = c.node->value.get_if<TimeValue>();
    return t != nullptr && states_only_a_far_year(*t, s.context) && !year_said_with_its_word(*c.node->root_node);
}

bool counts_a_thing(const RangeGroup& g) { return g.counts_a_thing; }

bool unconfirmed_year(const Candidate& c) { return is_unconfirmed_year(c.node->value); }

bool hours_of_a_year(const Candidate& c) {
    const TimeValue* t = c.node->value.get_if<TimeValue>();
    // A join: a time alone holds no year and hours.
    const Node& root = *c.node->root_node;
    if (t == nullptr || !t->constraint || t->constraint->grain() <= Grain::Day || root.children.size() < 2) {
        return false;
    }
    // A moment counted from now is no time of the day ("en dos años | desde
    // 2012").
    if (holds_count_from_origin(*t->constraint)) return false;
    // The grains of the tree's pieces: a year, hours, and nothing between.
    bool year = false;
    bool between = false;
    bool hours = false;
    const auto walk = [&](const auto& self, const Node& n) -> void {
        for (const NodeRef& child : n.children) {
            if (child->payload != kNoGrain) {
                const auto grain = static_cast<Grain>(child->payload);
                year = year || grain == Grain::Year;
                between = between || (grain > Grain::Year && grain <= Grain::Day);
                hours = hours || grain > Grain::Day;
            }
            self(self, *child);
        }
    };
    walk(walk, root);
    return year && hours && !between;
}

bool two_numbers_said_as_one(SentenceChecks& s, ByteRange range) {
    const QuantitySpans& q = s.quantities();
    const auto first = std::ranges::lower_bound(q.by_start, range.start, {}, &QuantitySpans::Span::start);
    for (auto a = first; a != q.by_start.end() && a->start == range.start; ++a) {
        if (a->kind != DimensionKind::Number || !a->word || a->end >= range.end) continue;
        for (auto b = std::next(a); b != q.by_start.end() && b->start < range.end; ++b) {
            if (b->start > a->end && b->end == range.end && b->kind == DimensionKind::Number && b->word &&
                whitespace_only_between_offsets(a->end, b->start, s.text)) {
                return true;
            }
        }
    }
    return false;
}

bool ends_inside_a_measure(SentenceChecks& s, const RangeGroup& g) {
    if (g.range.end >= s.text.size()) return false;
    // A date said with its month first ends in its day ("7월 3일"), which a
    // sum read on from it ("3일 두 시간") takes as a count: that sum is no
    // measure of its own (starts_in_a_dates_day).
    const auto date_with_its_month = [&] {
        return std::ranges::any_of(g.readings, [](const Candidate* c) {
            return is_date_with_its_month(c->node->value.get_if<TimeValue>());
        });
    };
    if (counts_first_units_of_a_sum(s.quantities(), s.text, g.range) && !date_with_its_month()) return true;
    if (!ends_inside_a_measure(s.quantities(), s.text, g.range)) return false;
    if (said_in_bare_numbers(s.text, g.range, g.words)) return true;
    // Or a date whose last number, read as its year, counts the measure
    // ("on the 4th of May in 15 | minutes" is no May of 2015), or another
    // time that reads it so ("the 9th at 6 in two | hours" is no day of
    // 2002): the time and the measure are two times said one after the
    // other. A clock time ending in the number ("de las 9:15 a las 12
    // horas") reads it as its hour, as the bare numbers above.
    const bool date = std::ranges::any_of(g.readings, [](const Candidate* c) {
        const TimeValue* t = c->node->value.get_if<TimeValue>();
        return t != nullptr && t->constraint && (fixes_day_of_month(*t->constraint) || fixes_month(*t->constraint));
    });
    // The times that start inside the range, by start.
    const auto& times = s.quantities().times;
    const auto inside = std::ranges::subrange(
        std::ranges::upper_bound(times, g.range.start, {}, &QuantitySpans::Time::start),
        std::ranges::lower_bound(times, g.range.end, {}, &QuantitySpans::Time::start));
    return std::ranges::any_of(inside, [&](const QuantitySpans::Time& at) {
        const ParsedNode& v = s.parse.stash.at(at.position);
        const TimeValue* t = v.value.get_if<TimeValue>();
        if (at.end != g.range.end || !t->latent || t->form.kind() != FormKind::Year) return false;
        return date || std::ranges::any_of(g.readings, [&](const Candidate* c) {
                   return c->node->value.get_if<TimeValue>() != nullptr &&
                          tree_holds(*c->node->root_node, v.root_node.get());
               });
    });
}

bool joins_a_counted_measure(SentenceChecks& s, const RangeGroup& g) {
    return joins_a_counted_measure_at_an_end(s.rules, s.quantities(), s.text, g.range);
}

namespace {

// Where an ordinal of a day of the month (1 to 31) starts that ends right
// before a word of at most three letters before `start` ("tercero" of
// "tercero de | mayo"), blanks around the word; none when there is none.
std::optional<std::uint32_t> ordinal_day_before(SentenceChecks& s, std::uint32_t start) {
    const std::string_view text = s.text;
    const auto letter = [&](std::uint32_t at) { return (text[at] | 0x20) >= 'a' && (text[at] | 0x20) <= 'z'; };
    const std::uint32_t link_end = before_blanks(text, start);
    if (link_end == start) return std::nullopt;
    std::uint32_t link = link_end;
    while (link > 0 && link_end - link <= 3 && letter(link - 1)) --link;
    if (link == link_end || link_end - link > 3 || link == 0 || !is_space_or_tab(text[link - 1])) return std::nullopt;
    const std::uint32_t day_end = before_blanks(text, link);
    const auto& by_end = s.quantities().by_end;
    for (auto q = std::ranges::lower_bound(by_end, day_end, {}, &QuantitySpans::Span::end);
         q != by_end.end() && q->end == day_end; ++q) {
        if (q->kind != DimensionKind::Ordinal) continue;
        const OrdinalNumber* o = s.parse.stash.at(q->position).value.get_if<OrdinalNumber>();
        if (o != nullptr && o->value >= 1 && o->value <= 31) return q->start;
    }
    return std::nullopt;
}

}  // namespace

bool month_leaves_day_unread(SentenceChecks& s, RangeGroup& g, const Candidate& c) {
    if (!month_leaves_day_unread(c.node->value, s.text, g.range.start, g.range.end, s.lists.number_starts,
                                 g.day_from)) {
        // Or the days of a span said after the month, which the rules did
        // not read with it ("Feb between 2-7", "in March between the 2nd
        // and the 7th"): the month alone is not what was said.
        const TimeValue* t = c.node->value.get_if<TimeValue>();
        if (t == nullptr || !t->constraint) return false;
        const StatedDateFields stated = stated_date_fields(*t->constraint);
        if (!stated.month || stated.day || stated.year != 0 || t->constraint->grain() < Grain::Month) return false;
        // Or a day said as an ordinal word before it, a short word between
        // ("el tercero de mayo", "il quarto di luglio"), which the rules
        // did not read with it.
        if (const auto day = ordinal_day_before(s, g.range.start)) {
            g.day_from = *day;
            return true;
        }
        const auto opener = s.rules.span_opener_after(s.text, g.range.end);
        if (!opener) return false;
        // Unless the words after the month are a time of their own, said
        // with its word ("in March between 2 and 5 pm").
        const std::uint32_t opener_start = after_blanks(s.text, g.range.end);
        const auto& times = s.quantities().times;
        for (auto at = std::ranges::lower_bound(times, std::uint64_t{opener_start} << 32, {}, &QuantitySpans::Time::key);
             at != times.end() && at->start == opener_start; ++at) {
            const TimeValue* own = s.parse.stash.at(at->position).value.get_if<TimeValue>();
            if (at->end > *opener && own != nullptr && !own->latent) return false;
        }
        const auto ordinal_day = [&] {
            const auto* ordinals = s.parse.stash.positions(static_cast<std::uint8_t>(DimensionKind::Ordinal));
            return ordinals != nullptr && std::ranges::any_of(*ordinals, [&](std::uint32_t p) {
                       const ParsedNode& v = s.parse.stash.at(p);
                       const OrdinalNumber* o = v.value.get_if<OrdinalNumber>();
                       return v.root_node->byte_range.start == *opener && o != nullptr && o->value >= 1 &&
                              o->value <= 31;
                   });
        };
        std::uint32_t said_from = g.range.start;
        const bool days_after =
            month_leaves_day_unread(c.node->value, s.text, g.range.start, *opener - 1, s.lists.number_starts,
                                    said_from) ||
            ordinal_day();
        if (!days_after) return false;
        g.day_from = g.range.start;
        return true;
    }
    if (g.day_from >= g.range.start) return true;
    // A span from such a month is from no time that was said, whatever
    // else reads the day.
    if (const TimeValue* t = c.node->value.get_if<TimeValue>();
        t != nullptr && constraint_as<SpanConstraint>(t->constraint.get()) != nullptr) {
        return true;
    }
    // The day's number before the month is read with it by a time that ends
    // inside the range ("le 9 mai" of "le 9 mai | maintenant"): the range
    // joins that date's month to the time said after it, and leaves no day
    // unread.
    const auto* times = s.parse.stash.positions(static_cast<std::uint8_t>(DimensionKind::Time));
    const bool day_read = times != nullptr && std::ranges::any_of(*times, [&](std::uint32_t p) {
        const ByteRange r = s.parse.stash.at(p).root_node->byte_range;
        return r.start <= g.day_from && r.end > g.range.start && r.end < g.range.end;
    });
    if (day_read) g.day_from = g.range.start;
    return !day_read;
}

namespace {

// Whether a number is the first day of a range of days the rules did not
// read: a joiner of ranges and a date that starts with its day's digits
// after it ("2" of "de 2 a 22 de outubro" is the 2nd of October, no count).
bool first_day_of_unread_range(SentenceChecks& s, const RangeGroup& g) {
    if (!s.rules.starts_unread_range(s.text, g.range.end)) return false;
    // The date starts with the digits after the joiner, a short word, and
    // goes on past them ("22 de outubro").
    constexpr std::uint32_t kJoinerBytes = 12;
    std::uint32_t other = g.range.end;
    while (other < s.text.size() && other <= g.range.end + kJoinerBytes && (s.text[other] < '0' || s.text[other] > '9')) {
        ++other;
    }
    return std::ranges::any_of(std::ranges::equal_range(s.quantities().times, other, {}, &QuantitySpans::Time::start),
                               [&](const QuantitySpans::Time& t) {
                                   std::uint32_t digits = t.start;
                                   while (digits < t.end && s.text[digits] >= '0' && s.text[digits] <= '9') ++digits;
                                   if (digits == t.start || digits == t.end || t.guess) return false;
                                   const TimeValue* v = s.parse.stash.at(t.position).value.get_if<TimeValue>();
                                   return v != nullptr && v->constraint && states_month_and_day(*v->constraint);
                               });
}

}  // namespace

bool leaves_year_unread(const SentenceChecks& s, const RangeGroup& g, const Candidate& c) {
    return leaves_year_unread(c.node->value, s.rules, s.text, g.range.start, g.range.end);
}

namespace {

// Whether the digits before the joiner of a clock time count something else:
// two digits above 24 that no time of the parse reads (no day, "le 28", nor
// the minutes of "10 h 42") are no hour a span of the day could start at
// ("le bus 42 à 8h15", "la mesa 35 a las 9"), nor is a number signed by a
// word ("moins 3 à 6h").
bool no_hour_before_clock(SentenceChecks& s, const Candidate& c, ByteRange digits) {
    const TimeValue* said = c.node->value.get_if<TimeValue>();
    if (said == nullptr || said->form.kind() != FormKind::TimeOfDay) return false;
    if (signed_number_from(s, digits.start, digits.end + 1) == digits.end) return true;
    if (digits.end - digits.start != 2) return false;
    if ((s.text[digits.start] - '0') * 10 + (s.text[digits.start + 1] - '0') <= 24) return false;
    // The times from the first that reaches the digits' end: a long line's
    // times before it all end sooner.
    const auto& q = s.quantities();
    const auto first = std::ranges::lower_bound(q.times_reach, digits.end) - q.times_reach.begin();
    for (auto t = q.times.begin() + first; t != q.times.end() && t->start < digits.end; ++t) {
        if (t->end == digits.end && !t->guess) return false;
    }
    return true;
}

// A clock time read from a bare number after a joiner of ranges, with
// another number right before the joiner ("tres | a uno", "trois | à un"):
// the second end of a range or of a score that no rule read as one, no
// moment said apart from the number before it.
bool bare_end_after_a_number(SentenceChecks& s, ByteRange range) {
    const std::uint32_t edge = before_blanks(s.text, range.start);
    if (edge == range.start || edge == 0) return false;
    const auto joiner_end = s.rules.range_joiner_at(s.text, range.start);
    if (!joiner_end) return false;
    const QuantitySpans& q = s.quantities();
    const std::uint32_t number = after_blanks(s.text, *joiner_end);
    const auto bare = [&](const QuantitySpans::Span& n) {
        return n.kind == DimensionKind::Number && n.end == range.end;
    };
    return std::ranges::any_of(std::ranges::equal_range(q.by_start, number, {}, &QuantitySpans::Span::start), bare) &&
           number_ends_at(q, edge);
}

}  // namespace

bool piece_of_unread_range(SentenceChecks& s, const RangeGroup& g, const Candidate& c) {
    if (!is_time(c)) {
        if (c.node->value.kind() == DimensionKind::Duration) return s.rules.ends_unread_range(s.text, g.range.start);
        return first_day_of_unread_range(s, g);
    }
    // A bare number before the word stays a guess of an hour (latent), as
    // a guess it may start the range.
    if (value_is_latent(c.node->value)) {
        return s.rules.ends_unread_range(s.text, g.range.start) || first_day_of_unread_range(s, g);
    }
    if (const auto digits = s.rules.unread_range_digits(s.text, g.range.start);
        digits && !no_hour_before_clock(s, c, *digits)) {
        return true;
    }
    return bare_end_after_a_number(s, g.range) || s.rules.starts_unread_range(s.text, g.range.end);
}

bool sums_a_date(SentenceChecks& s, const RangeGroup& g, const Candidate& c) {
    if (c.node->value.kind() != DimensionKind::Duration) return false;
    // The same number read as a count of years and as that year ("2010年"),
    // not a short count the rules also take for a year of this century
    // ("3년" as 2003).
    const auto& q = s.quantities();
    for (auto d = std::ranges::lower_bound(q.by_start, g.range.start, {}, &QuantitySpans::Span::start);
         d != q.by_start.end() && d->start < g.range.end; ++d) {
        if (d->kind != DimensionKind::Duration || d->end > g.range.end ||
            (d->start == g.range.start && d->end == g.range.end)) {
            continue;
        }
        const DurationAmount* length = s.parse.stash.at(d->position).value.get_if<DurationAmount>();
        const std::optional<std::int64_t> years = length != nullptr ? length->period.find(Grain::Year) : std::nullopt;
        if (!years) continue;
        for (auto t = std::ranges::lower_bound(q.times, d->start, {}, &QuantitySpans::Time::start);
             t != q.times.end() && t->start == d->start; ++t) {
            if (t->end != d->end || t->guess) continue;
            const TimeValue* time = s.parse.stash.at(t->position).value.get_if<TimeValue>();
            const forms::Year* year = time != nullptr ? time->form.get_if<forms::Year>() : nullptr;
            if (year != nullptr && *years == year->year) return true;
        }
    }
    return false;
}

bool counts_a_dates_year(SentenceChecks& s, const RangeGroup& g, const Candidate& c) {
    const DurationAmount* years = c.node->value.get_if<DurationAmount>();
    if (years == nullptr || years->period.present_count() != 1 || years->period.find(Grain::Year) <= 0) return false;
    // The date starts right after it, or after the particle that ties the
    // year to it ("の"): no more than a few bytes on.
    constexpr std::uint32_t kTie = 8;
    const auto& times = s.quantities().times;
    for (auto t = std::ranges::lower_bound(times, g.range.end, {}, &QuantitySpans::Time::start);
         t != times.end() && t->start <= g.range.end + kTie; ++t) {
        if (t->guess) continue;
        const TimeValue* date = s.parse.stash.at(t->position).value.get_if<TimeValue>();
        if (date == nullptr || !date->constraint) continue;
        const StatedDateFields stated = stated_date_fields(*date->constraint);
        if (stated.year == 0 && (stated.month || stated.day) && s.rules.unread_year_before(s.text, t->start)) {
            return true;
        }
    }
    return false;
}

bool said_as_a_length_only(SentenceChecks& s, const QuantitySpans::Time& t, TreeScorer& scorer) {
    const ParsedNode& clock = s.parse.stash.at(t.position);
    const TimeValue* said = clock.value.get_if<TimeValue>();
    if (said == nullptr || said->form.kind() != FormKind::TimeOfDay) return false;
    const auto same_words = std::ranges::equal_range(s.quantities().by_start, t.start, {}, &QuantitySpans::Span::start);
    if (std::ranges::none_of(same_words, [&](const QuantitySpans::Span& d) {
            return d.kind == DimensionKind::Duration && d.end == t.end;
        })) {
        return false;
    }
    const float score = scorer.score(*clock.root_node);
    return std::isinf(score) && score < 0;
}

bool length_read_as_a_clock(SentenceChecks& s, const Candidate& c, TreeScorer& scorer) {
    if (!is_time(c)) return false;
    const Node& tree = *c.node->root_node;
    const ByteRange r = tree.byte_range;
    const auto& q = s.quantities();
    for (auto t = std::ranges::lower_bound(q.times, r.start, {}, &QuantitySpans::Time::start);
         t != q.times.end() && t->start < r.end; ++t) {
        if (t->end > r.end || t->guess) continue;
        if (said_as_a_length_only(s, *t, scorer) && tree_holds(tree, s.parse.stash.at(t->position).root_node.get())) {
            return true;
        }
    }
    return false;
}

bool counts_from_a_stretch(const SentenceChecks& s, const Candidate& c) {
    return std::ranges::any_of(s.lists.times_in_stretches,
                               [&](const Node* time) { return tree_holds(*c.node->root_node, time); });
}

bool starts_a_stretch(const SentenceChecks& s, const RangeGroup& g) {
    // A time that reads those words from their first ("a partir de las 11")
    // is read as what they say; one that leaves the first unread ("9 am"
    // of "from 9 am") would report a moment of them as if it were not
    // there.
    return std::ranges::any_of(s.lists.stretch_starts, [&](const ByteRange& r) {
        return after_blanks(s.text, r.start) < g.range.start && g.range.end <= r.end;
    });
}

bool counts_a_repeated_length(SentenceChecks& s, const RangeGroup& g) {
    if (!s.rules.has_repetition_words()) return false;
    const auto& by_start = s.quantities().by_start;
    for (auto sp = std::ranges::lower_bound(by_start, g.range.start, {}, &QuantitySpans::Span::start);
         sp != by_start.end() && sp->start < g.range.end; ++sp) {
        if (sp->kind != DimensionKind::Duration || sp->end > g.range.end) continue;
        if (s.rules.repeats_length(s.text, ByteRange{sp->start, sp->end})) return true;
    }
    return false;
}

bool unit_first_rate(SentenceChecks& s, ByteRange unit) {
    if (!s.rules.says_rates_unit_first() || unit.start >= unit.end) return false;
    const std::string_view text = s.text;
    const QuantitySpans& q = s.quantities();
    // A length of one unit over the range, or a unit said alone.
    bool one_unit = false;
    const auto [from, to] = std::ranges::equal_range(q.by_start, unit.start, {}, &QuantitySpans::Span::start);
    for (auto sp = from; sp != to && !one_unit; ++sp) {
        if (sp->end != unit.end || sp->kind != DimensionKind::Duration) continue;
        const DurationAmount* d = s.parse.stash.at(sp->position).value.get_if<DurationAmount>();
        const std::optional<Grain> g = d != nullptr && d->period.present_count() == 1 ? d->period.coarsest_grain()
                                                                                        : std::nullopt;
        one_unit = g && d->period.get(*g) == 1;
    }
    for (auto c = std::ranges::lower_bound(q.cycles, std::uint64_t{unit.start} << 32, {}, &QuantitySpans::Time::key);
         !one_unit && c != q.cycles.end() && c->start == unit.start; ++c) {
        one_unit = c->end == unit.end && s.parse.stash.at(c->position).value.get_if<CycleValue>() != nullptr;
    }
    if (!one_unit) return false;
    const std::uint32_t at = after_blanks(text, s.rules.rate_link_after(text, after_blanks(text, unit.end)));
    const auto [first, last] = std::ranges::equal_range(q.by_start, at, {}, &QuantitySpans::Span::start);
    // A count of times, not a length: "1年6か月" is a year and six months.
    return std::any_of(first, last, [&](const QuantitySpans::Span& sp) {
        if (sp.kind != DimensionKind::Number) return false;
        return s.rules.counter_at(text, sp.end) ||
               (is_of_spaceless_script(decode_before(text, sp.end).cp) && !numeral_before(text, sp.end));
    });
}

std::optional<std::uint32_t> SentenceChecks::list_joiner_before(std::uint32_t start) {
    constexpr std::uint32_t kUnknown = UINT32_MAX, kNone = UINT32_MAX - 1;
    if (start > text.size()) return std::nullopt;
    if (joiners_before_.empty()) joiners_before_.assign(text.size() + 1, kUnknown);
    std::uint32_t& known = joiners_before_[start];
    if (known == kUnknown) known = rules.list_joiner_before(text, start).value_or(kNone);
    return known == kNone ? std::nullopt : std::optional(known);
}

bool SentenceChecks::may_say_a_zone() {
    if (!may_say_a_zone_) may_say_a_zone_ = rules.may_say_a_zone(text);
    return *may_say_a_zone_;
}

bool SentenceChecks::may_say_every_day() {
    if (!may_say_every_day_) may_say_every_day_ = rules.may_say_every_day(text);
    return *may_say_every_day_;
}


bool SentenceChecks::sign_ends_a_phrase(std::uint32_t start) {
    if (!may_end_a_phrase_in_a_sign_) may_end_a_phrase_in_a_sign_ = rules.may_end_a_phrase_in_a_sign(text);
    return *may_end_a_phrase_in_a_sign_ && rules.sign_ends_a_phrase(text, start);
}

const std::vector<ByteRange>& SentenceChecks::rate_units() {
    if (rate_units_read_) return rate_units_;
    rate_units_read_ = true;
    // A sentence that holds no word of a rate says no unit as a rate's
    // after one: most hold none, and their units are not looked at.
    const bool rate_words = rules.may_say_a_rate(text);
    if (!rate_words && !rules.says_rates_unit_first()) return rate_units_;
    const QuantitySpans& q = quantities();
    const auto add = [&](std::uint32_t start, std::uint32_t end, bool part_of_day) {
        const ByteRange r{start, end};
        if ((rate_words && rules.unit_of_a_rate(text, r, q, part_of_day)) || unit_first_rate(*this, r)) {
            rate_units_.push_back(r);
        }
    };
    for (const QuantitySpans::Span& sp : q.by_start) {
        if (sp.kind == DimensionKind::Duration) add(sp.start, sp.end, false);
    }
    for (const QuantitySpans::Time& c : q.cycles) add(c.start, c.end, false);
    // Of the times, the units and the parts of the day ("par semaine", "por
    // noche"), no moment ("a las 11").
    for (const QuantitySpans::Time& t : q.times) {
        const TimeValue* time = parse.stash.at(t.position).value.get_if<TimeValue>();
        if (time == nullptr) continue;
        if (time->form.kind() == FormKind::Cycle) add(t.start, t.end, false);
        if (time->form.kind() == FormKind::PartOfDay) add(t.start, t.end, true);
    }
    std::ranges::sort(rate_units_, {}, &ByteRange::start);
    return rate_units_;
}

bool beside_a_rate(SentenceChecks& s, ByteRange range) {
    const std::vector<ByteRange>& units = s.rate_units();
    if (units.empty()) return false;
    const std::string_view text = s.text;
    const QuantitySpans& q = s.quantities();
    const auto start_of = [&](std::string_view word) { return static_cast<std::uint32_t>(word.data() - text.data()); };
    const auto unit_ends_at = [&](std::uint32_t end) {
        return std::ranges::any_of(units, [&](ByteRange u) { return u.end == end; });
    };
    const auto unit_starts_at = [&](std::uint32_t start) {
        const auto [from, to] = std::ranges::equal_range(units, start, {}, &ByteRange::start);
        return from != to;
    };
    if (s.rules.says_rates_unit_first()) {
        // The rate's count ends right before the time, or its counter does
        // ("1日2回 | 8時に", "하루에 두 번 | 8시에"); its unit before the count.
        const auto unit_before = [&](std::uint32_t count_start) {
            return unit_ends_at(before_blanks(text, s.rules.rate_link_before(text, before_blanks(text, count_start))));
        };
        const auto counts = [](const QuantitySpans::Span& sp) { return sp.kind == DimensionKind::Number; };
        std::uint32_t end = before_blanks(text, range.start);
        for (int words = 0; words < 2 && end > 0; ++words) {
            const auto [from, to] = std::ranges::equal_range(q.by_end, end, {}, &QuantitySpans::Span::end);
            if (std::any_of(from, to, [&](const QuantitySpans::Span& sp) { return counts(sp) && unit_before(sp.start); })) {
                return true;
            }
            const std::uint32_t word = start_of(word_before(text, end));
            if (word < end) {
                const auto [a, b] = std::ranges::equal_range(q.by_start, word, {}, &QuantitySpans::Span::start);
                if (std::any_of(a, b, [&](const QuantitySpans::Span& sp) {
                        return counts(sp) && sp.end < end && s.rules.counter_at(text, sp.end) && unit_before(sp.start);
                    })) {
                    return true;
                }
            }
            const std::uint32_t next = before_blanks(text, word);
            if (next == word) break;
            end = next;
        }
    }
    if (!s.rules.has_rate_words()) return false;
    // The unit right before the time, or a word before it ("por dia | às
    // 9h", "par semaine | le lundi"): a length ("a day") or a unit or part
    // of the day said alone ("semaine", "noche").
    std::uint32_t before = before_blanks(text, range.start);
    for (int words = 0; words < 2 && before > 0; ++words) {
        if (unit_ends_at(before)) return true;
        const std::uint32_t word = start_of(word_before(text, before));
        const std::uint32_t next = before_blanks(text, word);
        if (next == word) break;
        before = next;
    }
    // Or the rate said after it, its count of times a few words on ("at 9 |
    // three times a day"); not that of a quantity that goes on past the
    // time's end ("15 | % par an").
    const std::uint32_t after = after_blanks(text, range.end);
    if (after == range.end || after >= text.size()) return false;
    for (auto sp = std::ranges::lower_bound(q.by_start, q.longest < range.end ? range.end - q.longest : 0, {},
                                            &QuantitySpans::Span::start);
         sp != q.by_start.end() && sp->start < range.end; ++sp) {
        if (sp->start >= range.start && sp->end > range.end) return false;
    }
    constexpr int kWordsBeforeTheUnit = 3;
    std::uint32_t at = after;
    for (int words = 0; words < kWordsBeforeTheUnit && at < text.size(); ++words) {
        while (at < text.size() && !is_space_or_tab(text[at])) ++at;
        at = after_blanks(text, at);
        if (unit_starts_at(at)) return true;
    }
    return false;
}

bool note_count_unread(SentenceChecks& s, ByteRange range, const Candidate& c) {
    if (!leaves_count_unread(c.node->value, s.rules, s.ordinals, s.parse.stash, s.text, range.start)) return false;
    const std::optional<std::uint32_t> count = s.rules.count_start_before(s.text, range.start);
    const std::optional<std::uint32_t> ordinal = s.ordinals.start_right_before(s.text, range.start);
    const std::uint32_t from = std::min(count.value_or(range.start), ordinal.value_or(range.start));
    s.lists.counts_unread.push_back(ByteRange{from, range.end});
    return true;
}

bool leaves_count_unread(SentenceChecks& s, const RangeGroup& g, const Candidate& c) {
    if (note_count_unread(s, g.range, c)) return true;
    // A time counted from now said with a unit in the plural and no count
    // ("the next days", "in the coming weeks"): how many was not read.
    const TimeValue* t = c.node->value.get_if<TimeValue>();
    if (t == nullptr || !t->constraint || !holds_count_from_origin(*t->constraint)) return false;
    const auto& numbers = s.lists.number_starts;
    const auto number = std::ranges::lower_bound(numbers, g.range.start);
    if (number != numbers.end() && *number < g.range.end) return false;
    return s.rules.names_units(s.text, g.range);
}

bool joins_unit_to_longer_time(const Candidate& c) {
    return produce::joins_a_unit_from_now_to_a_longer_time(*c.node->value.get_if<TimeValue>());
}

bool said_of_a_longer_unit(const SentenceChecks& s, const RangeGroup& g, const Candidate& c) {
    const TimeValue* t = c.node->value.get_if<TimeValue>();
    const auto& unit_words = s.lists.unit_words;
    // A unit other than the current one, or another occurrence of a time
    // that comes round ("the last weekend", "vorletzten Freitag"), counted
    // from now.
    const auto* counted = t != nullptr && t->constraint ? constraint_as<NthFromOriginConstraint>(t->constraint.get())
                                                        : nullptr;
    if (unit_words.empty() || counted == nullptr || counted->n == 0 || counted->within) return false;
    // One or two short linking words between ("del", "du", "de la",
    // "of"), the last one maybe glued by an apostrophe ("dell'anno").
    const std::string_view text = s.text;
    const Grain grain = t->constraint->grain();
    std::uint32_t at = g.range.end;
    for (int words = 0; words < 2; ++words) {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
        const std::uint32_t word = at;
        // A number counts the unit after it: a duration of its own ("in 3
        // days in two weeks"), not the unit the time was said of.
        if (std::ranges::binary_search(s.lists.number_starts, word)) return false;
        while (at < text.size() && text[at] != ' ' && text[at] != '\t' && text[at] != '\'' && at - word <= 5) ++at;
        if (at == word || at == text.size()) return false;
        if (text[at] == '\'') {
            ++at;
        } else if (text[at] == ' ' || text[at] == '\t') {
            while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
        } else {
            return false;
        }
        // A unit's word of its own: a syllable that starts a longer word
        // ("연" of "연락") names no unit.
        const auto there = std::ranges::equal_range(unit_words, at, {}, &CheckLists::UnitWord::start);
        if (std::ranges::any_of(there, [&](const auto& u) {
                return u.grain < grain && s.rules.value_range_is_reportable(text, u.start, u.end);
            })) {
            return true;
        }
    }
    return false;
}

bool counted_of_a_longer_time_after(SentenceChecks& s, ByteRange range) {
    const auto& times = s.quantities().times;
    const auto time_at = [&](const QuantitySpans::Time& t) -> const TimeValue* {
        const TimeValue* v = s.parse.stash.at(t.position).value.get_if<TimeValue>();
        return v != nullptr && !v->latent && !t.guess && v->constraint ? v : nullptr;
    };
    for (auto first = std::ranges::lower_bound(times, range.start, {}, &QuantitySpans::Time::start);
         first != times.end() && first->start == range.start; ++first) {
        // A day, a week or a longer unit counted from now, as a whole.
        const TimeValue* counted = first->end < range.end ? time_at(*first) : nullptr;
        if (counted == nullptr || !counted->constraint->counted_from_origin() ||
            counted->constraint->grain() > Grain::Day) {
            continue;
        }
        const std::uint32_t link = after_blanks(s.text, first->end);
        if (link == first->end || !s.rules.starts_with_year_link(s.text, link)) continue;
        // The longer time after it, which ends the range and starts with the
        // link word or right after it.
        std::uint32_t word_end = link;
        while (word_end < range.end && !is_space_or_tab(s.text[word_end])) ++word_end;
        const std::uint32_t after_link = after_blanks(s.text, word_end);
        const Grain grain = counted->constraint->grain();
        for (auto second = std::ranges::lower_bound(times, link, {}, &QuantitySpans::Time::start);
             second != times.end() && second->start <= after_link; ++second) {
            if (second->start != link && second->start != after_link) continue;
            const TimeValue* longer = second->end == range.end ? time_at(*second) : nullptr;
            // Grains run from the longest: a longer one is smaller.
            if (longer != nullptr && longer->constraint->grain() < grain) return true;
        }
    }
    return false;
}

bool a_unit_said_of_it(const SentenceChecks& s, const RangeGroup& g, const Candidate& c) {
    const auto& ends = s.lists.unit_word_ends;
    const TimeValue* t = c.node->value.get_if<TimeValue>();
    // A span said from one time to another opens with its own word, which
    // may be a linking one ("15 Minuten | von 10 bis 11 Uhr").
    if (ends.empty() || t == nullptr || !t->constraint || t->latent || t->from_to) return false;
    const std::string_view text = s.text;
    const Grain grain = t->constraint->grain();
    // A unit finer than the time ending right before `at`, blanks between.
    const auto finer_unit_before = [&](std::uint32_t at) {
        const auto there = std::ranges::equal_range(ends, before_blanks(text, at), {}, &CheckLists::UnitWord::end);
        // Grains run from the longest: a finer one is greater.
        return std::ranges::any_of(there, [&](const auto& u) { return u.grain > grain; });
    };
    // The linking word: the range's first word, or the word right before it.
    const std::string_view first = word_after(text.substr(0, g.range.end), g.range.start);
    if (first.size() < g.range.size() && s.rules.is_of_word(first) && finer_unit_before(g.range.start)) return true;
    const std::string_view before = word_before(text, g.range.start);
    return before_blanks(text, g.range.start) < g.range.start && !before.empty() && s.rules.is_of_word(before) &&
           finer_unit_before(static_cast<std::uint32_t>(before.data() - text.data()));
}

bool dash_joins_unread_digits(const SentenceChecks& s, const RangeGroup& g) {
    return dash_joins_unread_digits(s.text, g.range.start, g.range.end);
}

bool opens_unbuilt_span(SentenceChecks& s, const RangeGroup& g, const Candidate& c) {
    // A span built whole is no first end, and a word read as the start of
    // the time after it ("do domingo a tarde") joins no span.
    const TimeValue& said = *c.node->value.get_if<TimeValue>();
    const auto& times = s.quantities().times;
    if (said.from_to) {
        // But a weekday joined after the span by its opener, with a joiner
        // and a word after it, is the first end of a span of days the rules
        // did not build ("de 9 a 5 de lunes | a viernes"): the span's hours
        // are not Monday's alone.
        for (auto t = std::ranges::upper_bound(times, g.range.start, {}, &QuantitySpans::Time::start);
             t != times.end() && t->start < g.range.end; ++t) {
            const TimeValue* piece = t->end == g.range.end ? s.parse.stash.at(t->position).value.get_if<TimeValue>()
                                                           : nullptr;
            if (piece == nullptr || piece->latent || piece->direction || piece->form.kind() != FormKind::DayOfWeek) {
                continue;
            }
            if (auto span = s.rules.opens_unbuilt_span(s.text, t->start, g.range.end, s.lists.bare_time_starts, false,
                                                       false, true)) {
                s.lists.spans_unbuilt.push_back(*span);
                return true;
            }
        }
        return false;
    }
    // A duration right after the time, or after the one word the language
    // says it with ("für 3 Stunden", "durante uma semana"), says how long
    // the span the time opens lasts.
    // Looked up among the quantities by start: a long line holds many
    // durations.
    const auto& quantities = s.quantities().by_start;
    const auto duration_at = [&](std::uint32_t at) {
        return std::ranges::any_of(std::ranges::equal_range(quantities, at, {}, &QuantitySpans::Span::start),
                                   [](const QuantitySpans::Span& sp) { return sp.kind == DimensionKind::Duration; });
    };
    const std::uint32_t after = after_blanks(s.text, g.range.end);
    const auto in_a_word = [&](std::uint32_t at) {
        return at < s.text.size() && !is_space_or_tab(s.text[at]) && (s.text[at] < '0' || s.text[at] > '9');
    };
    // The word after the blanks, read only where blanks follow the range:
    // in a sentence written without spaces it would run to the end.
    const auto duration_after_a_word = [&] {
        std::uint32_t word_end = after;
        while (in_a_word(word_end)) ++word_end;
        return word_end > after && word_end < s.text.size() && is_space_or_tab(s.text[word_end]) &&
               duration_at(after_blanks(s.text, word_end));
    };
    const bool length_after =
        after > g.range.end && after < s.text.size() && (duration_at(after) || duration_after_a_word());
    // A word that starts a time of its own joins nothing ("desde el martes |
    // a las 9"), but a time of the same form after it is the span's second
    // end ("da marzo | ad ottobre", "dalle 2 | alle 3 e mezza"): months,
    // weekdays, dates and clock times are not said of one another so.
    const auto a_date = [](FormKind form) {
        return form == FormKind::Month || form == FormKind::DayOfWeek || form == FormKind::MonthDay;
    };
    // The words that start a time of their own, but for one of `form` at
    // `joiner`, where the span's second end would be.
    const auto own_words_but = [&](FormKind form, std::uint32_t joiner) -> RuleSet::OwnWords {
        const std::span<const std::uint32_t> own_words = s.lists.bare_time_starts;
        if ((!a_date(form) && form != FormKind::TimeOfDay) || !std::ranges::binary_search(own_words, joiner)) {
            return own_words;
        }
        for (auto t = std::ranges::lower_bound(times, joiner, {}, &QuantitySpans::Time::start);
             t != times.end() && t->start == joiner; ++t) {
            const TimeValue* end = s.parse.stash.at(t->position).value.get_if<TimeValue>();
            if (end == nullptr || end->direction || end->form.kind() != form) continue;
            return RuleSet::OwnWords(own_words, joiner);
        }
        return own_words;
    };
    auto span = s.rules.opens_unbuilt_span(s.text, g.range.start, g.range.end, own_words_but(said.form.kind(), after),
                                           said.direction.has_value(), length_after);
    // Or the last time the reading joined was the first end, its opener read
    // as a link ("la semana pasada de lunes | a viernes": "de" read as
    // "of"): the span's first end was taken for a piece of another time.
    if (!span && !said.direction) {
        for (auto t = std::ranges::upper_bound(times, g.range.start, {}, &QuantitySpans::Time::start);
             !span && t != times.end() && t->start < g.range.end; ++t) {
            const TimeValue* piece = t->end == g.range.end ? s.parse.stash.at(t->position).value.get_if<TimeValue>()
                                                           : nullptr;
            if (piece == nullptr || piece->latent || piece->direction) continue;
            const FormKind form = piece->form.kind();
            if (!a_date(form)) continue;
            span = s.rules.opens_unbuilt_span(s.text, t->start, g.range.end, own_words_but(form, after), false, false);
        }
    }
    // Or a bare hour with the minutes said after it that the rules join to
    // no bare hour ("dalle due e mezza | alle tre"): the minutes are the
    // first end's, and the joiner after them closes its span.
    if (!span && !said.direction && said.form.kind() == FormKind::TimeOfDay && said.latent && after > g.range.end) {
        std::uint32_t minutes_end = 0;
        if (++s.minute_asks <= SentenceChecks::kWalkedAsks) {
            if (const auto* minutes = s.parse.stash.positions(static_cast<std::uint8_t>(DimensionKind::RelativeMinute))) {
                const ByteRange* ranges = s.parse.stash.ranges();
                for (const std::uint32_t p : *minutes) {
                    if (ranges[p].start == after) minutes_end = std::max(minutes_end, ranges[p].end);
                }
            }
        } else {
            for (const ByteRange& m : s.minute_ranges().starting_in(after, after + 1)) {
                minutes_end = std::max(minutes_end, m.end);
            }
        }
        if (minutes_end != 0) {
            span = s.rules.opens_unbuilt_span(s.text, g.range.start, minutes_end,
                                              own_words_but(FormKind::TimeOfDay, after_blanks(s.text, minutes_end)),
                                              false, false);
        }
    }
    if (!span) return false;
    s.lists.spans_unbuilt.push_back(*span);
    return true;
}

void note_span_of_days(SentenceChecks& s, const RangeGroup& g, const Candidate& c) {
    const OrdinalNumber* o = c.node->value.get_if<OrdinalNumber>();
    const IntegerValue* n = c.node->value.integer();
    const std::int64_t day = o != nullptr ? o->value : n != nullptr ? n->value : 0;
    if (day < 1 || day > 31) return;
    const auto span =
        s.rules.opens_unbuilt_span(s.text, g.range.start, g.range.end, s.lists.bare_time_starts, false);
    if (span) s.lists.spans_unbuilt.push_back(*span);
}

bool days_of_unread_month(const RangeGroup& g) { return g.days_of_unread_month; }

bool claims_amount_digits(SentenceChecks& s, const RangeGroup& g) {
    // A sum that took the number of a measure said after it is refused: it
    // claims no digits.
    return s.amounts().claims_amount_digits(g.range, [&](ByteRange r) {
        return !off_word_edges(s, r) && !ends_in_a_measures_number(s, r, true, nullptr);
    });
}

bool joins_times_apart(const Candidate& c) {
    const auto* t = c.node->value.get_if<TimeValue>();
    // A time open on one side ("from 9 on") holds more than its constraint's
    // moment, which is only where it starts or ends.
    return t != nullptr && t->constraint && !t->direction && joins_times_of_their_own(*t->constraint);
}

void note_unresolved(SentenceChecks& s, RangeGroup& g, const Candidate& c) {
    const Dimension& value = c.node->value;
    if (is_time(c) && puts_weekday_on_a_date(value)) s.lists.weekdays_refused.push_back(g.range);
    // A time that was said wrong resolves to nothing, and no piece of it
    // is reported as if it were what was said: a date the calendar lacks
    // (29 February 2014), or a time with a word that changes it whose
    // combination has no occurrence, or a time of day said of a span of
    // days, which is one on each of them.
    const TimeValue* t = value.get_if<TimeValue>();
    g.said_wrong = g.said_wrong || (is_time(c) && g.words == RuleSet::TimeWords::Read && !joins_times_apart(c)) ||
                   (t != nullptr && t->on_each_day_of_span) ||
                   puts_weekday_on_computed_day(value) || puts_span_between_weekdays_on_a_date(value) ||
                   states_missing_date(value) ||
                   (is_time(c) && states_year_outside(value, s.context)) ||
                   (t != nullptr && t->constraint && constraint_as<SpanConstraint>(t->constraint.get()) != nullptr);
}

void note_reported(SentenceChecks& s, const Candidate& c, ByteRange range) {
    const TimeValue* t = c.node->value.get_if<TimeValue>();
    if (states_day_and_month(t)) s.lists.dates_said.push_back(range);
    const auto has_month = [&] {
        return t != nullptr && (t->form.kind() == FormKind::MonthDay || t->form.kind() == FormKind::YearMonthDay);
    };
    const auto& starts = s.lists.duration_starts;
    const auto& ends = s.lists.duration_ends;
    s.lists.out_facts.push_back(ReportedFacts{
        .range = range,
        .clock_only = clock_only(&c) && says_no_day(&c),
        .any_day_hours = t != nullptr && t->form.kind() == FormKind::PartOfDay && says_no_day(&c) &&
                         s.rules.hours_of_any_day(s.text, range),
        .guessed = value_is_latent(c.node->value) && !(t != nullptr && t->form.kind() == FormKind::PartOfDay),
        .bounded = t != nullptr && t->direction.has_value(),
        .counted = std::ranges::binary_search(starts, range.start),
        .ends_counted = std::ranges::binary_search(ends, range.end),
        .weekday_only = weekday_only(&c),
        .dated = has_month() || (t != nullptr && t->form.kind() == FormKind::DayOfMonth),
        .has_month = has_month(),
        .time = t != nullptr,
        .day_without_month = t != nullptr && t->constraint && fixes_day_of_month(*t->constraint) &&
                             !stated_date_fields(*t->constraint).month,
        // Also a unit counted by a duration said with it ("in 3 days", "3
        // days ago").
        .shifted_from_now = t != nullptr && (produce::is_shifted_from_now(*t) ||
                                             (produce::is_unit_from_now(*t) &&
                                              (std::ranges::binary_search(starts, range.start) ||
                                               std::ranges::binary_search(ends, range.end)))),
        .node = c.node,
    });
}

namespace {

// The ranges of the times reported, by start: a long line reports many, and
// each of its guesses asks whether one holds it.
RangesByStart reported_times(const std::vector<ReportedFacts>& facts) {
    RangesByStart times;
    times.reserve(facts.size());
    for (const ReportedFacts& f : facts) {
        if (f.time) times.add(f.range);
    }
    times.sort();
    return times;
}

// The days of the month the rules read only as a guess ("the 5th") that no
// time reported holds.
std::vector<ByteRange> guessed_days_unreported(const SentenceChecks& s) {
    std::vector<ByteRange> days;
    const auto* times = s.parse.stash.positions(static_cast<std::uint8_t>(DimensionKind::Time));
    if (times == nullptr) return days;
    const ByteRange* ranges = s.parse.stash.ranges();
    std::optional<RangesByStart> reported;
    for (const std::uint32_t u : *times) {
        const TimeValue* t = s.parse.stash.at(u).value.get_if<TimeValue>();
        if (t == nullptr || !t->latent || t->form.kind() != FormKind::DayOfMonth) continue;
        if (!reported) reported = reported_times(s.lists.out_facts);
        if (!reported->holding(ranges[u])) days.push_back(ranges[u]);
    }
    return days;
}

}  // namespace

void refuse_days_linked_to_months_apart(SentenceChecks& s, std::vector<ParserMatch>& out, SelectionTrace* trace) {
    const auto& facts = s.lists.out_facts;
    if (!s.rules.has_month_links()) return;
    // The days said before a month: those reported without their month, and
    // the guesses no time holds.
    std::vector<std::pair<ByteRange, std::optional<std::size_t>>> days;
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (facts[i].day_without_month) days.emplace_back(facts[i].range, i);
    }
    for (const ByteRange d : guessed_days_unreported(s)) days.emplace_back(d, std::nullopt);
    if (days.empty()) return;
    // A month, or a longer time, said of no day ("next month", "mois
    // prochain"), that a day of the month is said of before it.
    // Or a time that opens with such a month and goes on finer ("mois
    // prochain à 17h"): the day linked to the month is that time's too.
    const auto& times = s.quantities().times;
    const auto month_said = [&](const QuantitySpans::Time& m) {
        const TimeValue* v = s.parse.stash.at(m.position).value.get_if<TimeValue>();
        return v != nullptr && !v->latent && v->constraint && v->constraint->grain() <= Grain::Month &&
               !fixes_day_of_month(*v->constraint);
    };
    const auto month_of_no_day = [&](std::size_t i) {
        const TimeValue* t = facts[i].time_value();
        if (!facts[i].time || t == nullptr || !t->constraint || fixes_day_of_month(*t->constraint)) return false;
        if (t->constraint->grain() <= Grain::Month) return true;
        const ByteRange r = facts[i].range;
        const auto same_start = std::ranges::equal_range(times, r.start, {}, &QuantitySpans::Time::start);
        return std::ranges::any_of(same_start, [&](const QuantitySpans::Time& m) { return m.end < r.end && month_said(m); });
    };
    // The months: those reported, and the word for a month itself that no
    // time reported holds ("do mês que vem", "deste mês"), which the rules
    // read as no time.
    std::vector<std::pair<ByteRange, std::optional<std::size_t>>> months;
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (month_of_no_day(i)) months.emplace_back(facts[i].range, i);
    }
    if (const auto* cycles = s.parse.stash.positions(static_cast<std::uint8_t>(DimensionKind::Cycle))) {
        const ByteRange* ranges = s.parse.stash.ranges();
        const RangesByStart reported = reported_times(facts);
        for (const std::uint32_t u : *cycles) {
            const CycleValue* cycle = s.parse.stash.at(u).value.get_if<CycleValue>();
            if (cycle != nullptr && cycle->grain == Grain::Month && !reported.holding(ranges[u])) {
                months.emplace_back(ranges[u], std::nullopt);
            }
        }
    }
    if (months.empty()) return;
    ReportedFlags refused(out.size());
    // Where each day and its month were said, from the day to the month.
    std::vector<ByteRange> linked;
    // The link comes right before the month, or before one word said of it
    // ("of this month", "de ce mois").
    const std::string_view text = s.text;
    const auto offset = [&](std::string_view word) { return static_cast<std::uint32_t>(word.data() - text.data()); };
    for (const auto& [m, j] : months) {
        for (const auto& [d, i] : days) {
            if (d.end >= m.start) continue;
            const std::uint32_t word = offset(word_before(text, m.start));
            if (!s.rules.links_day_and_month(text, d.end, m.start) &&
                (word <= d.end || !s.rules.links_day_and_month(text, d.end, word))) {
                continue;
            }
            if (j) refused[*j] = true;
            if (i) refused[*i] = true;
            linked.push_back(ByteRange{d.start, m.end});
            // A month word the rules did not read may have its words after
            // it ("do mês que vem às 17h", "del mes que viene a las 5"): a
            // clock time a few such words after is still the date's.
            if (!j) {
                constexpr int kWordsAfterTheMonth = 3;
                std::uint32_t end = m.end;
                for (int words = 0; words < kWordsAfterTheMonth; ++words) {
                    const std::string_view next = word_after(text, end);
                    if (next.empty() || !is_alphabetic(decode_at(next, 0).cp)) break;
                    end = offset(next) + static_cast<std::uint32_t>(next.size());
                    linked.push_back(ByteRange{d.start, end});
                }
            }
        }
    }
    // A clock time of no day right beside such a date ("the 22nd of next
    // month at 5") is that date's, not today's.
    const auto clock_of_no_day = [&](std::size_t i) {
        const ReportedFacts& f = facts[i];
        if (!f.time || f.dated || f.guessed || f.shifted_from_now) return false;
        if (f.clock_only) return true;
        const auto* t = out[i].value.get_if<resolved::Time>();
        const TimeValue* v = f.time_value();
        return t != nullptr && (t->grain == Grain::Hour || t->grain == Grain::Minute) && v != nullptr &&
               v->constraint && !holds_count_from_origin(*v->constraint);
    };
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (refused[i] || !clock_of_no_day(i)) continue;
        const ByteRange c = facts[i].range;
        refused[i] = std::ranges::any_of(linked, [&](const ByteRange& date) {
            return (date.end < c.start && whitespace_only_between_offsets(date.end, c.start, s.text)) ||
                   (c.end < date.start && whitespace_only_between_offsets(c.end, date.start, s.text));
        });
    }
    remove_reported(out, s.lists.out_facts, trace, [&](std::size_t i) {
        return refused[i] ? std::optional(SelectionCheck::TimesLinkedApart) : std::nullopt;
    });
}

void refuse_days_listed_with_a_date(SentenceChecks& s, std::vector<ParserMatch>& out, SelectionTrace* trace) {
    const auto& facts = s.lists.out_facts;
    if (out.size() < 2 || std::ranges::none_of(facts, &ReportedFacts::day_without_month)) return;
    const std::string_view text = s.text;
    const auto& q = s.quantities();
    const auto order = reported_by_start(facts);
    // Whether only the words of a list stand between two values: a comma, or
    // a joiner of the list, and blanks.
    const auto listed = [&](ByteRange a, ByteRange b) {
        if (a.end > b.start) return false;
        std::uint32_t at = after_blanks(text, a.end);
        if (at < b.start && text[at] == ',') {
            at = after_blanks(text, at + 1);
            if (at == b.start) return true;
        }
        const std::optional<std::uint32_t> joiner = s.list_joiner_before(b.start);
        return joiner && *joiner == at;
    };
    // A date said with its day and then its month ("6th of may", "6. Mai",
    // "6 de mayo"): its first number has words after it.
    const auto day_then_month = [&](std::size_t k) {
        if (!states_day_and_month(facts[k].time_value())) return false;
        const ByteRange r = facts[k].range;
        // The first number, read whole ("3rd", not its "3").
        std::optional<std::uint32_t> first, end;
        for (auto sp = std::ranges::lower_bound(q.by_start, r.start, {}, &QuantitySpans::Span::start);
             sp != q.by_start.end() && sp->start < r.end && (!first || sp->start == *first); ++sp) {
            if ((sp->kind != DimensionKind::Number && sp->kind != DimensionKind::Ordinal) || sp->end > r.end) continue;
            first = sp->start;
            end = std::max(end.value_or(0), sp->end);
        }
        for (std::uint32_t at = end.value_or(r.end); at < r.end;) {
            const Decoded d = decode_at(text, at);
            if (is_alphabetic(d.cp)) return true;
            at += d.len;
        }
        return false;
    };
    ReportedFlags refused(out.size());
    for (std::size_t p = 0; p < order.size(); ++p) {
        const std::size_t i = order[p];
        if (!facts[i].day_without_month) continue;
        // Days listed before a date whose month comes after its day ("on the
        // 5th and 6th of may", "le 5 et le 6 mai"), the days between said as
        // numbers or ordinals ("the 3rd, 4th and 5th of june"): the month is
        // theirs too, which the rules did not read.
        std::size_t last = i;
        for (std::size_t r = p + 1; r < order.size() && listed(facts[last].range, facts[order[r]].range); ++r) {
            const std::size_t j = order[r];
            if (day_then_month(j)) {
                for (std::size_t k = p; k < r; ++k) refused[order[k]] = facts[order[k]].day_without_month;
                break;
            }
            const ResolvedKind kind = out[j].value.kind();
            if (!facts[j].day_without_month && kind != ResolvedKind::Ordinal && kind != ResolvedKind::Integer) break;
            last = j;
        }
        // A day listed after a date said with its month first ("5월 5일과
        // 6일", "le 5 mai et le 6"): of that month.
        if (p > 0 && states_day_and_month(facts[order[p - 1]].time_value()) &&
            listed(facts[order[p - 1]].range, facts[i].range) &&
            s.list_joiner_before(facts[i].range.start)) {
            refused[i] = true;
        }
    }
    remove_reported(out, s.lists.out_facts, trace, [&](std::size_t i) {
        return refused[i] ? std::optional(SelectionCheck::DaysOfUnreadMonth) : std::nullopt;
    });
}

void refuse_clocks_listed_with_their_half(SentenceChecks& s, std::vector<ParserMatch>& out, SelectionTrace* trace) {
    const auto& facts = s.lists.out_facts;
    if (out.size() < 2) return;
    const std::string_view text = s.text;
    // Said without its half, a clock time is a bare hour of the twelve-hour
    // clock ("at 5", "6時", "6시"); one said with a word of its half is
    // placed in it ("6 am", "6 Uhr morgens", "午前5時", "6時の朝", "새벽 5시").
    const auto half_unsaid = [&](std::size_t k) {
        const TimeValue* t = facts[k].time_value();
        const TimeConstraint* c = t != nullptr ? t->constraint.get() : nullptr;
        if (const auto* h = constraint_as<HourConstraint>(c)) return h->is_12_clock;
        if (const auto* hm = constraint_as<HourMinuteConstraint>(c)) return hm->is_12_clock;
        return false;
    };
    const auto hour_of = [&](std::size_t k) -> std::optional<std::int64_t> {
        const std::optional<Moment> at = first_moment(out[k].value);
        if (!at) return std::nullopt;
        constexpr std::int64_t kDay = 24 * 3600;
        return ((at->local_seconds() % kDay + kDay) % kDay) / 3600;
    };
    const auto order = reported_by_start(facts);
    ReportedFlags refused(out.size());
    for (std::size_t p = 0; p + 1 < order.size(); ++p) {
        const std::size_t i = order[p], j = order[p + 1];
        if (!facts[i].clock_only || !facts[j].clock_only || half_unsaid(i) == half_unsaid(j)) continue;
        // Joined by a word of a list or of two counts, glued to them or not
        // ("at 5 or 6 am", "um 5 oder 6 Uhr morgens", "午前5時か6時", "5-6"):
        // the half said of one is the other's too, which the rules did not
        // read with it.
        const std::optional<ByteRange> word =
            lone_word_between(text, facts[i].range.end, facts[j].range.start, /*glued=*/true);
        if (!word || !s.rules.is_count_joiner(text, word->start, word->end)) continue;
        const auto h1 = hour_of(i), h2 = hour_of(j);
        if (h1 && h2 && (*h1 < 12) != (*h2 < 12)) refused[half_unsaid(i) ? i : j] = true;
    }
    remove_reported(out, s.lists.out_facts, trace, [&](std::size_t i) {
        return refused[i] ? std::optional(SelectionCheck::ClockSaidOtherwise) : std::nullopt;
    });
}

void refuse_beside_unread_dates(SentenceChecks& s, std::vector<ParserMatch>& out, SelectionTrace* trace) {
    // What is found below refuses times reported; nothing reads it after.
    std::vector<ReportedFacts>& out_facts = s.lists.out_facts;
    if (std::ranges::none_of(out_facts, &ReportedFacts::time)) return;
    std::vector<ByteRange>& dates_unread = s.lists.dates_unread;
    const std::string_view text = s.text;
    // A date said with a day's number the rules left apart from its month's
    // or weekday's name: no time is read from a piece of it, and a weekday
    // or a clock time said with it is that date's.
    std::vector<ByteRange> dates_in_pieces;
    // A clock time, or a time of the clock on a day no date of which was
    // said ("ce soir à 21h"), not guessed. Now is no such time.
    const auto hour_of_no_date = [&](std::size_t i) {
        const ReportedFacts& f = out_facts[i];
        if (!f.time || f.guessed || f.dated) return false;
        if (f.clock_only) return true;
        const auto* t = out[i].value.get_if<resolved::Time>();
        return t != nullptr && (t->grain == Grain::Hour || t->grain == Grain::Minute);
    };
    {
        SmallVec<std::uint32_t, kUsualReported> clock_ends;
        SmallVec<ByteRange, kUsualReported> days_without_month;
        for (std::size_t i = 0; i < out.size(); ++i) {
            if (hour_of_no_date(i)) clock_ends.push_back(out_facts[i].range.end);
            if (out_facts[i].day_without_month) days_without_month.push_back(out_facts[i].range);
        }
        const UnreadDaySpots spots(s.parse.stash, s.rules, s.parse.text, out_facts, clock_ends, days_without_month);
        for (const auto* found : {&spots.glued(), &spots.counted()}) {
            dates_in_pieces.insert(dates_in_pieces.end(), found->begin(), found->end());
        }
        dates_unread.insert(dates_unread.end(), dates_in_pieces.begin(), dates_in_pieces.end());
    }
    // A day of the month that the rules read only as a guess ("the 5th",
    // which needs "on" to be a date of its own) and reported as no time:
    // a clock time right beside it that the rules did not join to it is
    // that day's ("the 5th at 9 pm"), not today's.
    bool clock_of_no_date = false;
    for (std::size_t i = 0; i < out.size() && !clock_of_no_date; ++i) clock_of_no_date = hour_of_no_date(i);
    const std::vector<ByteRange> days_guessed = clock_of_no_date ? guessed_days_unreported(s) : std::vector<ByteRange>{};
    // A time counted from now ("the coming minutes") is placed by now.
    const auto counted_from_now = [&](std::size_t i) {
        const TimeValue* t = out_facts[i].time_value();
        return out_facts[i].shifted_from_now || (t != nullptr && t->constraint && t->constraint->counted_from_origin());
    };
    // Only the nearest guessed day on each side can be beside a time: the
    // gap to a farther one holds the gap to it, and once a gap holds more
    // than blanks every farther one does.
    const DatesBeside guessed(days_guessed);
    const auto beside_a_guessed_day = [&](ByteRange a) {
        const std::optional<std::uint32_t> before = guessed.end_before(a.start);
        if (before && whitespace_only_between_offsets(*before, a.start, text)) return true;
        for (const ByteRange d : guessed.starting_after(a.end)) {
            if (!whitespace_only_between_offsets(a.end, d.start, text)) return false;
            // After the clock time, an ordinal said in words may be of the
            // words after it ("at 9 the first thing"): a day said after it
            // ends the phrase, or is written in digits.
            const std::string_view day = text.substr(d.start, d.end - d.start);
            if (std::ranges::any_of(day, [](char c) { return c >= '0' && c <= '9'; })) return true;
            const std::uint32_t next = after_blanks(text, d.end);
            if (next == text.size() || (!is_alphabetic(decode_at(text, next).cp) && (text[next] < '0' || text[next] > '9'))) {
                return true;
            }
        }
        return false;
    };
    // A clock time of no day right beside a date whose day the rules did not
    // read ("23. Okt. 2015 17:52") is that date's, not today's.
    if (dates_unread.empty() && days_guessed.empty() && s.lists.days_of_unread_times.empty()) return;
    const DatesBeside unread(dates_unread), in_pieces(dates_in_pieces), days_of_times(s.lists.days_of_unread_times);
    remove_reported(out, out_facts, trace, [&](std::size_t i) -> std::optional<SelectionCheck> {
        const ByteRange a = out_facts[i].range;
        const bool beside = (out_facts[i].clock_only && (!out_facts[i].guessed || out_facts[i].bounded) &&
                             unread.near(text, a)) ||
                            (out_facts[i].any_day_hours && (unread.near(text, a) || days_of_times.near(text, a))) ||
                            (hour_of_no_date(i) && in_pieces.near(text, a)) ||
                            (hour_of_no_date(i) && !counted_from_now(i) && beside_a_guessed_day(a));
        if (beside) return SelectionCheck::ClockApartFromItsDay;
        // Nor is a day's number read alone inside that date ("el 22" of
        // "el 22 do febrero"): it is that month's day.
        const bool day_of_it = out_facts[i].dated && !out_facts[i].has_month && unread.overlaps(a);
        // Nor a weekday said right beside it, nor a time read from a
        // piece of a date the rules left in pieces, nor a day named
        // right beside such a date ("this friday (dec-18)").
        const bool weekday_of_it =
            out_facts[i].time && !out_facts[i].dated &&
            (out_facts[i].weekday_only
                 ? weekday_beside(unread.around(a, kWeekdayGap), text, a)
                 : names_one_day(out[i].value) && weekday_beside(in_pieces.around(a, kWeekdayGap), text, a));
        if (weekday_of_it) return SelectionCheck::WeekdayBesideDate;
        const bool piece_of_it = out_facts[i].time && in_pieces.overlaps(a);
        if (day_of_it || piece_of_it) return SelectionCheck::PieceOfUnreadDate;
        return std::nullopt;
    });
}

void refuse_offsets_beside_units(SentenceChecks& s, std::vector<ParserMatch>& out, SelectionTrace* trace) {
    // Only an offset is dropped, and only a day an offset was counted from.
    if (s.lists.units_from_now.empty() ||
        std::ranges::none_of(s.lists.out_facts, &ReportedFacts::shifted_from_now)) {
        return;
    }
    drop_offsets_beside_units(out, s.lists.out_facts, s.lists.units_from_now, s.text, trace);
}

void refuse_second_ends(SentenceChecks& s, std::vector<ParserMatch>& out, SelectionTrace* trace) {
    // A time said after the joiner of a span whose first end was not
    // reported, as its first word or after one short word ("au 6pm", "e as
    // 5pm"), is that span's second end.
    if (s.lists.spans_unbuilt.empty()) return;
    const auto second_end = [&](const ReportedFacts& f) {
        if (!f.time) return false;
        return std::ranges::any_of(s.lists.spans_unbuilt, [&](const RuleSet::UnbuiltSpan& span) {
            if (f.range.start < span.joiner) return false;
            if (f.range.start <= span.second) return true;
            const std::string_view gap = s.text.substr(span.second, f.range.start - span.second);
            const std::size_t blank = gap.find_first_of(" \t");
            return gap.size() <= 8 && blank != std::string_view::npos &&
                   gap.find_first_not_of(" \t", blank) == std::string_view::npos;
        });
    };
    remove_reported(out, s.lists.out_facts, trace, [&](std::size_t i) {
        return second_end(s.lists.out_facts[i]) ? std::optional(SelectionCheck::EndOfUnreadRange) : std::nullopt;
    });
}

bool composes_digits(std::string_view text, const ParsedNode& value, std::span<const std::uint32_t> number_starts) {
    const IntegerValue* n = value.value.integer();
    const OrdinalNumber* o = value.value.get_if<OrdinalNumber>();
    if (n == nullptr && o == nullptr) return false;
    const ByteRange r = value.root_node->byte_range;
    if (r.end > text.size()) return false;
    const std::string_view t = text.substr(r.start, r.size());
    // A number with a scale word in it ("1 million 20 thousand") is
    // composed of words; an ordinal is composed as a number is ("20 5th").
    // Digits alone are no scale word, whatever grain the rules gave their
    // sum ("612 34" read as six hundred and more).
    const bool words_in_it = std::ranges::any_of(t, [](char ch) {
        const auto u = static_cast<unsigned char>(ch);
        return u >= 0x80 || ((u | 0x20) >= 'a' && (u | 0x20) <= 'z');
    });
    if (words_in_it && (n != nullptr ? n->grain.has_value() : o->grain.has_value())) return false;
    const auto digit = [](char ch) { return ch >= '0' && ch <= '9'; };
    // The runs of digits, a separator of thousands or of decimals inside
    // one ("1,500", "1.5", "10 000") joining its pieces. A run shorter than
    // one before it is the units of a sum ("20 4"), unless a number word
    // stands between them (a scale word: "37万2,540", "25 mil 3"). One
    // longer multiplies where it is a power of ten ("2 1000000"); any other
    // is the tens and units of hundreds the first is read as, as words say
    // them ("one twenty two"): "5 45" is no 545.
    std::size_t last = 0;
    std::size_t last_end = 0;
    for (std::size_t i = 0; i < t.size();) {
        if (!digit(t[i])) {
            ++i;
            continue;
        }
        const std::size_t from = i;
        while (i < t.size() && digit(t[i])) ++i;
        // The mark before the run, one byte or a no-break or narrow space.
        std::size_t mark = 0;
        for (std::size_t width = 1; width <= 3 && mark == 0; ++width) {
            if (from > width && digit_group_mark(t, from - width) == from) mark = from - width;
        }
        const bool joined = mark != 0 && ((t[mark] == ',' || t[mark] == '.' || t[mark] == '\'') || i - from == 3);
        if (joined) continue;
        const auto power_of_ten = [&] {
            return t[from] == '1' && std::all_of(t.begin() + static_cast<std::ptrdiff_t>(from) + 1,
                                                 t.begin() + static_cast<std::ptrdiff_t>(i),
                                                 [](char ch) { return ch == '0'; });
        };
        if (last != 0 && (i - from < last || (i - from > last && !power_of_ten()))) {
            const auto word = std::ranges::lower_bound(number_starts, r.start + static_cast<std::uint32_t>(last_end));
            if (word == number_starts.end() || *word >= r.start + from) return true;
        }
        last = i - from;
        last_end = i;
    }
    return false;
}

void refuse_signs_after_numbers(SentenceChecks& s, std::vector<ParserMatch>& out, SelectionTrace* trace) {
    const auto negative = [](const ParserMatch& m) {
        if (const auto* i = m.value.get_if<resolved::Integer>()) return i->value < 0;
        if (const auto* f = m.value.get_if<resolved::Float>()) return f->value < 0;
        return false;
    };
    // Most sentences report no negative number: nothing else is read then.
    if (std::ranges::none_of(out, negative)) return;
    const auto& facts = s.lists.out_facts;
    // The numbers reported, by where they end: a long text reports many,
    // and each negative one asks after the one ending right before it.
    std::vector<std::pair<std::uint32_t, std::size_t>> ends;
    for (std::size_t j = 0; j < out.size(); ++j) {
        const ResolvedKind k = out[j].value.kind();
        if (k == ResolvedKind::Integer || k == ResolvedKind::Float) ends.emplace_back(facts[j].range.end, j);
    }
    std::ranges::sort(ends);
    // A number the rules read ending there, reported or not: a number word
    // left unreported ("una" of "l'una meno dieci", which may be an article)
    // still makes the sign after it a minus between two numbers.
    const auto& by_end = s.quantities().by_end;
    const auto number_read_ending_at = [&](std::uint32_t end) {
        return std::ranges::any_of(std::ranges::equal_range(by_end, end, {}, &QuantitySpans::Span::end),
                                   [](const QuantitySpans::Span& sp) { return sp.kind == DimensionKind::Number; });
    };
    ReportedFlags refused(out.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (!negative(out[i])) continue;
        std::uint32_t at = facts[i].range.start;
        while (at > 0 && (s.text[at - 1] == ' ' || s.text[at - 1] == '\t')) --at;
        if (at < facts[i].range.start && number_read_ending_at(at)) refused[i] = true;
        for (auto e = std::ranges::lower_bound(ends, std::pair{at, std::size_t{0}}); e != ends.end() && e->first == at;
             ++e) {
            if (e->second != i) refused[i] = refused[e->second] = true;
        }
    }
    remove_reported(out, s.lists.out_facts, trace, [&](std::size_t i) {
        return refused[i] ? std::optional(SelectionCheck::SignAfterANumber) : std::nullopt;
    });
}

void refuse_times_read_apart(SentenceChecks& s, std::vector<ParserMatch>& out, SelectionTrace* trace) {
    drop_times_read_apart(out, s.lists.out_facts, s.lists.duration_starts, s.lists.duration_ends,
                          s.lists.number_starts, s.text, s.lists.clocks_apart_from_days, trace);
}

}  // namespace grammar::selection

namespace grammar {

std::string_view check_name(SelectionCheck check) {
    switch (check) {
    case SelectionCheck::OverlapsReported: return "overlaps-reported";
    case SelectionCheck::Outranked: return "outranked";
    case SelectionCheck::CutsASide: return "cuts-a-side";
    case SelectionCheck::Unresolved: return "unresolved";
    case SelectionCheck::OffWordEdges: return "off-word-edges";
    case SelectionCheck::PieceOfCutValue: return "piece-of-cut-value";
    case SelectionCheck::LoneNumberWord: return "lone-number-word";
    case SelectionCheck::NameNotTime: return "name-not-time";
    case SelectionCheck::SaidOfWhatFollows: return "said-of-what-follows";
    case SelectionCheck::SplitsANumberWord: return "splits-a-number-word";
    case SelectionCheck::YearInDigitGroups: return "year-in-digit-groups";
    case SelectionCheck::YearOrLengthFromNow: return "year-or-length-from-now";
    case SelectionCheck::FarYearSaidAsANumber: return "far-year-said-as-a-number";
    case SelectionCheck::TakesAnothersDay: return "takes-anothers-day";
    case SelectionCheck::WeekdayOffItsDate: return "weekday-off-its-date";
    case SelectionCheck::TimeWordUnread: return "time-word-unread";
    case SelectionCheck::TakesADatesDay: return "takes-a-dates-day";
    case SelectionCheck::TakesAnOffsetsDuration: return "takes-an-offsets-duration";
    case SelectionCheck::PartAndClockApart: return "part-and-clock-apart";
    case SelectionCheck::DigitsGoOn: return "digits-go-on";
    case SelectionCheck::ClockDigitsAfter: return "clock-digits-after";
    case SelectionCheck::ClockApartFromItsDay: return "clock-apart-from-its-day";
    case SelectionCheck::WeekdayBesideDate: return "weekday-beside-date";
    case SelectionCheck::ChangedByWordBeside: return "changed-by-word-beside";
    case SelectionCheck::UnfinishedPhrase: return "unfinished-phrase";
    case SelectionCheck::ClockSaidOtherwise: return "clock-said-otherwise";
    case SelectionCheck::TakesAClocksWords: return "takes-a-clocks-words";
    case SelectionCheck::SumWithoutItsUnit: return "sum-without-its-unit";
    case SelectionCheck::ValueChangedBeside: return "value-changed-beside";
    case SelectionCheck::CallsForTime: return "calls-for-time";
    case SelectionCheck::ArticleOrParticle: return "article-or-particle";
    case SelectionCheck::EndsInParticle: return "ends-in-particle";
    case SelectionCheck::CountsAThing: return "counts-a-thing";
    case SelectionCheck::UnconfirmedYear: return "unconfirmed-year";
    case SelectionCheck::EndsInsideAMeasure: return "ends-inside-a-measure";
    case SelectionCheck::JoinsACountedMeasure: return "joins-a-counted-measure";
    case SelectionCheck::MonthLeavesDayUnread: return "month-leaves-day-unread";
    case SelectionCheck::LeavesYearUnread: return "leaves-year-unread";
    case SelectionCheck::EndOfUnreadRange: return "end-of-unread-range";
    case SelectionCheck::LeavesCountUnread: return "leaves-count-unread";
    case SelectionCheck::JoinsUnitToLongerTime: return "joins-unit-to-longer-time";
    case SelectionCheck::SaidOfALongerUnit: return "said-of-a-longer-unit";
    case SelectionCheck::UnitSaidOfIt: return "unit-said-of-it";
    case SelectionCheck::DaysOfUnreadMonth: return "days-of-unread-month";
    case SelectionCheck::ClaimsAmountDigits: return "claims-amount-digits";
    case SelectionCheck::CountsFromAStretch: return "counts-from-a-stretch";
    case SelectionCheck::RepeatedLength: return "repeated-length";
    case SelectionCheck::UnitOfARate: return "unit-of-a-rate";
    case SelectionCheck::ListedWithEachDay: return "listed-with-each-day";
    case SelectionCheck::ClocksListed: return "clocks-listed";
    case SelectionCheck::ClockOfEachDay: return "clock-of-each-day";
    case SelectionCheck::ZoneSaidBeside: return "zone-said-beside";
    case SelectionCheck::CurrencyNameBefore: return "currency-name-before";
    case SelectionCheck::ClockBetweenTimes: return "clock-between-times";
    case SelectionCheck::MinutesCutOff: return "minutes-cut-off";
    case SelectionCheck::SumOfDates: return "sum-of-dates";
    case SelectionCheck::LengthReadAsAClock: return "length-read-as-a-clock";
    case SelectionCheck::PieceOfUnreadDate: return "piece-of-unread-date";
    case SelectionCheck::OffsetBesideUnit: return "offset-beside-unit";
    case SelectionCheck::PartOfASum: return "part-of-a-sum";
    case SelectionCheck::SignAfterANumber: return "sign-after-a-number";
    case SelectionCheck::TimesLinkedApart: return "times-linked-apart";
    case SelectionCheck::NegatedBound: return "negated-bound";
    case SelectionCheck::ExcludedTime: return "excluded-time";
    case SelectionCheck::WeekOfATime: return "week-of-a-time";
    case SelectionCheck::GuessedDayAlone: return "guessed-day-alone";
    case SelectionCheck::CountedWeekday: return "counted-weekday";
    case SelectionCheck::NumberAfterTimeParticle: return "number-after-time-particle";
    case SelectionCheck::PieceOfACutSpan: return "piece-of-a-cut-span";
    case SelectionCheck::PhraseReadApart: return "phrase-read-apart";
    case SelectionCheck::PartOfAnotherDay: return "part-of-another-day";
    case SelectionCheck::SpanInsideAMoment: return "span-inside-a-moment";
    case SelectionCheck::DigitsComposed: return "digits-composed";
    case SelectionCheck::SignEndsAPhrase: return "sign-ends-a-phrase";
    case SelectionCheck::SaidOfAThingBefore: return "said-of-a-thing-before";
    case SelectionCheck::HoursOfAYear: return "hours-of-a-year";
    }
    return "unknown";
}

}  // namespace grammar
