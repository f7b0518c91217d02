#pragma once
// The checks the selection makes after the readings of a sentence are
// ranked: each a small predicate, named by its SelectionCheck, with what it
// refuses and why. A check of a range looks at the range and its readings
// before they are ranked; a check of a reading, at each reading in rank
// order before it is resolved; a check of the values reported, at the
// values beside one another once every range is chosen. select_matches
// makes them in order.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "grammar/engine/boundary.hpp"
#include "grammar/engine/parse.hpp"
#include "grammar/engine/rule.hpp"
#include "grammar/engine/small_vec.hpp"
#include "grammar/engine/time_productions.hpp"
#include "grammar/parser/grammar_parser.hpp"
#include "grammar/parser/selection_trace.hpp"
#include "grammar/time_constraints.hpp"

namespace grammar::selection {

inline bool is_time(const Candidate& c) { return c.node->value.kind() == DimensionKind::Time; }

// Records that `check` refused a reading; nothing without a trace.
inline void note_refusal(SelectionTrace* trace, const ParsedNode* value, ByteRange range, SelectionCheck check) {
    if (trace != nullptr) [[unlikely]] trace->refusals.push_back(SelectionRefusal{value, range, check});
}

// What selection knows of each value it reports, beside the value: its
// text range, and whether it is a clock time of no day, a latent one (a bare
// number guessed as an hour), whether it starts or ends with a duration
// ("21 days ago", "vor 21 Tagen"), and whether it is a weekday alone, a date
// of its day's number, or one with its month.
struct ReportedFacts {
    ByteRange range;
    // A time of every day whose words say no day ("at 5", "tonight" is
    // not): a part of the day joined to its day ("friday night") is none.
    bool clock_only = false;
    // A phrase of hours of any day ("after work") that no day was said of:
    // the rules put it on today, and a day said beside it is its day.
    bool any_day_hours = false;
    bool guessed = false;
    // A time a bound word was said of ("after 5"): no bare guess, even when
    // its hour is one.
    bool bounded = false;
    bool counted = false;
    bool ends_counted = false;
    bool weekday_only = false;
    bool dated = false;
    bool has_month = false;
    bool time = false;
    // A time that fixes a day of the month and states no month.
    bool day_without_month = false;
    bool shifted_from_now = false;
    // The stash value reported, which the trace names when a check drops it.
    const ParsedNode* node = nullptr;
    // The time reported, if it is one.
    const TimeValue* time_value() const { return node != nullptr ? node->value.get_if<TimeValue>() : nullptr; }
};

// Ranges by start, with the length of the longest, so that those near a
// place are found without reading the others: a long text holds many,
// and each range of its parse asks after its neighbours.
class RangesByStart {
public:
    void clear() {
        by_start_.clear();
        longest_ = 0;
    }
    void reserve(std::size_t n) { by_start_.reserve(n); }
    void add(ByteRange r) {
        by_start_.push_back(r);
        longest_ = std::max(longest_, r.size());
    }
    void sort() { std::ranges::sort(by_start_, {}, [](const ByteRange& r) { return std::pair(r.start, r.end); }); }
    // Sorted, each range once: for lists asked only whether some range is
    // there, where the many values the rules make over the same words would
    // each be looked at.
    void sort_unique() {
        sort();
        const auto [first, last] = std::ranges::unique(by_start_);
        by_start_.erase(first, last);
    }
    template <class Which>
    void erase_if(Which which) {
        std::erase_if(by_start_, which);
    }
    bool empty() const { return by_start_.empty(); }
    std::size_t size() const { return by_start_.size(); }
    // The place of `r`, one of this list's ranges, in the list.
    std::size_t index_of(const ByteRange& r) const { return static_cast<std::size_t>(&r - by_start_.data()); }
    // Those that start in [from, to).
    std::span<const ByteRange> starting_in(std::uint32_t from, std::uint32_t to) const {
        const auto first = std::ranges::lower_bound(by_start_, from, {}, &ByteRange::start);
        const auto last = std::ranges::lower_bound(first, by_start_.end(), to, {}, &ByteRange::start);
        return {first, last};
    }
    // Those that may hold `r`.
    std::span<const ByteRange> holding_range(ByteRange r) const {
        return starting_in(r.start >= longest_ ? r.start - longest_ : 0, r.start + 1);
    }
    // Those that may end or start within `gap` bytes of `r`, or overlap it.
    std::span<const ByteRange> near(ByteRange r, std::uint32_t gap) const {
        const std::uint32_t reach = gap + longest_;
        return starting_in(r.start >= reach ? r.start - reach : 0, r.end + gap + 1);
    }
    // Whether one lies inside `in`.
    bool inside(ByteRange in) const {
        return std::ranges::any_of(starting_in(in.start, in.end + 1),
                                   [&](const ByteRange& r) { return r.end <= in.end; });
    }
    // Whether one holds `r`.
    bool holding(ByteRange r) const {
        return std::ranges::any_of(holding_range(r),
                                   [&](const ByteRange& h) { return h.start <= r.start && r.end <= h.end; });
    }
    bool has(ByteRange r) const {
        return std::ranges::binary_search(starting_in(r.start, r.start + 1), r.end, {}, &ByteRange::end);
    }

private:
    std::vector<ByteRange> by_start_;
    std::uint32_t longest_ = 0;
};

// The parts of the day and the clock times a parse found, to tell a time
// said beside the other kind that the rules did not read with it ("tonight
// at 3am" read as tonight and today's 3:00, "morgens von 5 bis 7" as the
// morning and 17-19): the part changes the clock time and the clock time
// narrows the part, so neither alone is what was said.
class PartsBesideClocks {
public:
    // Read anew for each parse, the lists keeping their room.
    void read(const Stash& stash) {
        for (auto* list : {&times_, &parts_, &clocks_, &meals_, &half_stated_, &days_}) list->clear();
        // Most parses hold no part of the day, or no clock time: the forms
        // tell, before the constraints are asked whether they can hold.
        bool part = false, clock = false;
        for (const ParsedNode& v : stash.values()) {
            const TimeValue* t = v.value.get_if<TimeValue>();
            if (t == nullptr) continue;
            const FormKind k = t->form.kind();
            part = part || k == FormKind::PartOfDay || k == FormKind::Meal;
            clock = clock || (!t->latent && (k == FormKind::TimeOfDay || t->from_to));
        }
        if (!part || !clock) return;
        times_.reserve(stash.size());
        for (const ParsedNode& v : stash.values()) {
            const TimeValue* t = v.value.get_if<TimeValue>();
            // A time that cannot hold joins nothing.
            if (t == nullptr || !t->can_hold()) continue;
            const ByteRange r = v.root_node->byte_range;
            times_.add(r);
            // A meal names its hours as a part of the day does ("all'ora
            // di pranzo alle 11" is lunch or 11:00, not both).
            if (t->form.kind() == FormKind::PartOfDay || t->form.kind() == FormKind::Meal) {
                parts_.add(r);
                if (t->form.kind() == FormKind::Meal) meals_.add(r);
            } else if (!t->latent && (t->form.kind() == FormKind::TimeOfDay || (t->from_to && recurs_daily(*t)))) {
                clocks_.add(r);
                // Noon, or an hour past twelve or with its a.m./p.m.: no
                // meal beside it moves it to the other half of the day.
                if (const auto* clock = t->form.get_if<forms::TimeOfDay>(); clock && !clock->value.is_12_clock) {
                    half_stated_.add(r);
                }
            } else if (!t->latent && t->constraint && t->constraint->grain() == Grain::Day) {
                days_.add(r);
            }
        }
        // Every question below asks whether some range is there, or whether
        // all are: a range read many times over is looked at once.
        for (auto* list : {&times_, &parts_, &clocks_, &meals_, &half_stated_, &days_}) list->sort_unique();
        // A clock time inside the name of a part ("midi" of "après-midi") is
        // none.
        clocks_.erase_if([&](const ByteRange& c) { return parts_.holding(c); });
    }
    // Whether the parse holds both kinds at all: otherwise no range is said
    // apart.
    bool any() const { return !parts_.empty() && !clocks_.empty(); }
    // Whether the time read over `range` is a part of the day with a clock
    // time beside it, or a clock time with a time holding a part of the day
    // beside it, the other not read into it. `finer` says whether a reading
    // of the range is finer than a day: "Morgen" read as tomorrow is no part.
    bool said_apart(const RuleSet& rules, std::string_view text, ByteRange range, bool finer) const {
        if (!any()) return false;
        const auto inside = [&](const ByteRange& r, const ByteRange& in) { return r.start >= in.start && r.end <= in.end; };
        // A few bytes apart at most: a link is a short word.
        constexpr std::uint32_t kGap = 16;
        const auto beside = [&](const ByteRange& r) {
            return (r.end <= range.start && range.start - r.end <= kGap &&
                    rules.links_part_and_clock(text, r.end, range.start)) ||
                   (r.start >= range.end && r.start - range.end <= kGap &&
                    rules.links_part_and_clock(text, range.end, r.start));
        };
        const auto apart = [&](const ByteRange& u) { return u.end <= range.start || u.start >= range.end; };
        // Whether a longer time apart from the range reads `r` with one of
        // `with` inside it (its own part of the day, or its clock time).
        const auto read_apart_with = [&](const ByteRange& r, const Spans& with) {
            return std::ranges::any_of(times_.holding_range(r), [&](const ByteRange& u) {
                return inside(r, u) && apart(u) && with.inside(u);
            });
        };
        // Whether a part of the day lies inside `in` that no clock time
        // inside it holds: the part a clock time holds is the half of the
        // day it reads its hour in ("午後" of "午後3時", "오전" of "오전 10시"),
        // no part said with it.
        const auto own_part_inside = [&](const ByteRange& in) {
            for (const ByteRange& p : parts_.starting_in(in.start, in.end + 1)) {
                if (p.end > in.end) continue;
                const bool clocks = std::ranges::any_of(clocks_.holding_range(p), [&](const ByteRange& c) {
                    return inside(p, c) && c.size() > p.size() && inside(c, in);
                });
                if (!clocks) return true;
            }
            return false;
        };
        const auto read_apart_with_part = [&](const ByteRange& r) {
            return std::ranges::any_of(times_.holding_range(r), [&](const ByteRange& u) {
                return inside(r, u) && apart(u) && own_part_inside(u);
            });
        };
        // A clock time of no day holds no part then: one said beside it
        // that the rules did not read with it ("明日の朝 | 午後3時") is of the
        // other half of the day, or was meant with it.
        const bool part = days_.inside(range) ? parts_.inside(range) : own_part_inside(range);
        const bool clock = clocks_.inside(range);
        // A meal beside a clock time whose half of the day is stated: the
        // clock time is the moment, inside or outside the meal's hours.
        const auto only_meals = [&](const ByteRange& t) {
            if (!meals_.inside(t)) return false;
            for (const ByteRange& p : parts_.starting_in(t.start, t.end + 1)) {
                if (inside(p, t) && !meals_.has(p)) return false;
            }
            return true;
        };
        const bool half_stated = half_stated_.inside(range);
        // Where the part and the clock time are each said with a day of
        // their own, a day between them ("on Monday at 9 | tomorrow
        // evening"), each is of its own day. A part right beside the clock
        // time is still its part ("demain matin | à sept heures le 21 juin"),
        // not one that faces the other's day ("tomorrow morning | on May 9th
        // at 5 pm"), unless the other's clock time, at its far end, has
        // another day right beyond it that it may be of ("heute Nachmittag
        // | übermorgen um 8 Uhr | am 3. März").
        const bool own_day = days_.inside(range);
        const auto part_faces = [&](const ByteRange& holder, const ByteRange& other) {
            const bool at_end = holder.end <= other.start;
            const auto clock_ends = [&](const ByteRange& c) {
                return inside(c, other) && (at_end ? c.end == other.end : c.start == other.start);
            };
            const auto day_beyond = [&](const ByteRange& d) {
                return at_end ? d.start >= other.end && whitespace_only_between_offsets(other.end, d.start, text)
                              : d.end <= other.start && whitespace_only_between_offsets(d.end, other.start, text);
            };
            const bool clock_may_go = std::ranges::any_of(clocks_.near(other, 0), clock_ends) &&
                                      std::ranges::any_of(days_.near(other, kGap), day_beyond);
            const bool day_faces =
                !clock_may_go &&
                std::ranges::any_of(days_.starting_in(other.start, other.end + 1), [&](const ByteRange& d) {
                    return inside(d, other) && (at_end ? d.start == other.start : d.end == other.end);
                });
            return !day_faces &&
                   std::ranges::any_of(parts_.starting_in(holder.start, holder.end + 1), [&](const ByteRange& p) {
                       return inside(p, holder) && (at_end ? p.end == holder.end : p.start == holder.start);
                   });
        };
        // Whether `other`, beside the range, is said with a day of its own
        // while the range is, and the part does not face the clock time.
        const auto days_apart = [&](const ByteRange& other, const ByteRange& part_holder,
                                    const ByteRange& clock_holder) {
            return own_day && read_apart_with(other, days_) && !part_faces(part_holder, clock_holder);
        };
        if (part && !clock && finer) {
            const bool meal = only_meals(range);
            // Not a clock time that ends or starts a time holding a part of
            // its own, nor one a longer time reads with another day.
            for (const ByteRange& c : clocks_.near(range, kGap)) {
                if (meal && half_stated_.inside(c)) continue;
                // A clock time with a part of its own is another moment,
                // unless its part is its half of the day and it has no day
                // ("내일 저녁 | 오전 10시").
                const bool own_part =
                    read_apart_with(c, parts_) && (read_apart_with_part(c) || read_apart_with(c, days_));
                if (beside(c) && !own_part && !days_apart(c, range, c)) return true;
            }
            // Nor a clock time read with a day said between ("at five
            // thirty tomorrow | evening"): the part is of that day's clock
            // time, unless the part has a day of its own.
            if (meal) return false;
            for (const ByteRange& t : times_.near(range, kGap)) {
                if (apart(t) && beside(t) && clocks_.inside(t) && !parts_.inside(t) && !read_apart_with(t, parts_) &&
                    !days_apart(t, range, t)) {
                    return true;
                }
            }
            return false;
        }
        if (clock && !part) {
            // Not a time beside it with a clock time of its own: another
            // moment ("el jueves a mediodía las 6 de la tarde del lunes"), nor
            // one whose part a longer time reads with a clock time ("de la
            // tarde del lunes" of "las 6 de la tarde del lunes"), nor a part
            // said with another day. A clock time of no day beside a part
            // said with its day ("tomorrow morning | from 3 to 5 pm") is of
            // that day or is not read, whatever a longer time holding the
            // part reads: that time may name no moment at all.
            for (const ByteRange& t : times_.near(range, kGap)) {
                // Whether a longer time reads the part apart goes over the
                // times that hold it: asked last, of the few beside.
                if (!beside(t) || !parts_.inside(t) || clocks_.inside(t) || (half_stated && only_meals(t))) continue;
                const bool part_read_apart = read_apart_with(t, clocks_) && (own_day || !days_.inside(t));
                if (!part_read_apart && !days_apart(t, t, range)) return true;
            }
        }
        return false;
    }

private:
    using Spans = RangesByStart;
    Spans times_;
    Spans parts_;
    Spans clocks_;
    Spans meals_;
    Spans half_stated_;
    // Days said by a time that is neither a part nor a clock time.
    Spans days_;
};

// The places where the ordinals of a parse end, each with where it starts.
// A word that ends a time begun before it ("quinta" of "das 8 às 10 na
// quinta") is that time's weekday, no ordinal left unread.
class OrdinalEnds {
public:
    explicit OrdinalEnds(const Stash& stash) {
        const auto* ordinals = stash.positions(static_cast<std::uint8_t>(DimensionKind::Ordinal));
        if (ordinals == nullptr || ordinals->empty()) return;
        ranges_.reserve(ordinals->size());
        for (const std::uint32_t pos : *ordinals) ranges_.push_back(stash.at(pos).root_node->byte_range);
        std::ranges::sort(ranges_, {}, [](const ByteRange& r) { return std::pair(r.end, r.start); });
        // An ordinal that a time starting before it ends with is that
        // time's. The times are looked up among the ordinals by end, not
        // sorted themselves: a long text holds many more times than
        // ordinals, and comparing each with each would cost their product.
        const auto* times = stash.positions(static_cast<std::uint8_t>(DimensionKind::Time));
        if (times == nullptr) return;
        std::vector<bool> in_a_time(ranges_.size(), false);
        for (const std::uint32_t pos : *times) {
            const ByteRange t = stash.ranges()[pos];
            for (auto r = std::ranges::lower_bound(ranges_, t.end, {}, &ByteRange::end);
                 r != ranges_.end() && r->end == t.end; ++r) {
                if (t.start < r->start) in_a_time[static_cast<std::size_t>(r - ranges_.begin())] = true;
            }
        }
        std::size_t kept = 0;
        for (std::size_t i = 0; i < ranges_.size(); ++i) {
            if (!in_a_time[i]) ranges_[kept++] = ranges_[i];
        }
        ranges_.resize(kept);
    }
    // Whether an ordinal ends right before text[start, ..), white space
    // between, and starts before it.
    bool right_before(std::string_view text, std::uint32_t start) const {
        return start_right_before(text, start).has_value();
    }
    // Where the longest such ordinal starts; none where none ends there.
    std::optional<std::uint32_t> start_right_before(std::string_view text, std::uint32_t start) const {
        if (ranges_.empty()) return std::nullopt;
        std::uint32_t edge = start;
        while (edge > 0 && (text[edge - 1] == ' ' || text[edge - 1] == '\t')) --edge;
        // By end, then start: the first that ends there starts earliest.
        const auto r = std::ranges::lower_bound(ranges_, edge, {}, &ByteRange::end);
        if (r == ranges_.end() || r->end != edge || r->start >= edge) return std::nullopt;
        return r->start;
    }

private:
    std::vector<ByteRange> ranges_;  // by end, then start
};

// The spans of the sentence that are amounts and temperatures said with
// their unit, and where the currency symbols written before digits end: the
// digits of "$5.00", "35 °C" or "2 $" are no date and no clock time.
class Amounts {
public:
    // Read anew for each parse, the lists keeping their room.
    void read(const Stash& stash, std::string_view text) {
        spans_.clear();
        symbol_ends_.clear();
        for (const ParsedNode& v : stash.values()) {
            const ByteRange r = v.root_node->byte_range;
            switch (v.value.kind()) {
            case DimensionKind::AmountOfMoney: spans_.add(r); break;
            case DimensionKind::Temperature:
                if (!v.value.get_if<TemperatureReading>()->latent) spans_.add(r);
                break;
            case DimensionKind::MoneyUnit:
                if (r.size() > 0 && !is_alphabetic(decode_at(text, r.start).cp)) {
                    symbol_ends_.push_back(r.end);
                }
                break;
            default: break;
            }
        }
        // Asked of every time of the sentence: each question reads the
        // amounts near its range, not every amount of a long text.
        spans_.sort_unique();
        std::ranges::sort(symbol_ends_);
        said_whole_.assign(spans_.size(), kUnknown);
    }

    // Whether a time over `r` takes digits of an amount: it starts right
    // after a currency symbol, or holds the start of an amount without
    // holding the amount. `on_word_edges` tells an amount from one off the
    // words' edges, which is none ("30 f" of "18:30 für"): it is asked only
    // of the amounts a time cuts, once each.
    template <class OnWordEdges>
    bool claims_amount_digits(ByteRange r, OnWordEdges&& on_word_edges) {
        if (std::ranges::binary_search(symbol_ends_, r.start)) return true;
        for (const ByteRange& a : spans_.near(r, 0)) {
            const bool overlaps = a.start < r.end && r.start < a.end;
            const bool holds = r.start <= a.start && a.end <= r.end;
            const bool inside = a.start <= r.start && r.end <= a.end;
            if (!overlaps || holds || inside) continue;
            std::int8_t& whole = said_whole_[spans_.index_of(a)];
            if (whole == kUnknown) whole = on_word_edges(a) ? 1 : 0;
            if (whole == 1) return true;
        }
        return false;
    }

private:
    static constexpr std::int8_t kUnknown = -1;
    RangesByStart spans_;
    // For each span, whether it is an amount on the words' edges, once asked.
    std::vector<std::int8_t> said_whole_;
    std::vector<std::uint32_t> symbol_ends_;  // sorted
};

// The clock times among the candidates, and the spans said from one time to
// another (their values' from_to), by start. A day said between two of them
// could belong to either: it is read with the one before it ("dalle 9 alle
// 11 lunedì dalle 14 alle 16 martedì" is Monday's and Tuesday's spans, not a
// bare span, Monday's afternoon and a bare Tuesday), unless that one has a
// day of its own ("lunedì à 9 heures mardi à 10 heures"): then it is the
// next one's. The reading of the day with the other time is not reported.
class SpansSaidFromTo {
public:
    // The lists are the caller's, kept with their room from one sentence to
    // the next, and cleared here.
    SpansSaidFromTo(const Stash& stash, std::string_view text, std::vector<ByteRange>& timed_list,
                    std::vector<ByteRange>& clock_list)
        : text_(text), timed_(timed_list), clocks_(clock_list) {
        timed_.clear();
        clocks_.clear();
        const auto* times = stash.positions(static_cast<std::uint8_t>(DimensionKind::Time));
        if (times == nullptr) return;
        // With fewer than two clock times no day lies between two: nothing
        // is asked of the lists, and they are not made.
        std::size_t clocks = 0;
        for (auto pos = times->begin(); pos != times->end() && clocks < 2; ++pos) {
            const TimeValue* t = stash.at(*pos).value.get_if<TimeValue>();
            if (timed(t) && clock(*t)) ++clocks;
        }
        if (clocks < 2) return;
        timed_.reserve(times->size());
        for (const std::uint32_t pos : *times) {
            const ParsedNode& v = stash.at(pos);
            const TimeValue* t = v.value.get_if<TimeValue>();
            if (!timed(t)) continue;
            timed_.push_back(v.root_node->byte_range);
            if (clock(*t)) clocks_.push_back(v.root_node->byte_range);
        }
        for (auto* list : {&timed_, &clocks_}) {
            std::ranges::sort(*list, less);
            list->erase(std::unique(list->begin(), list->end()), list->end());
        }
        for (const ByteRange& t : timed_) longest_ = std::max(longest_, t.size());
    }

    // Whether the time over `x` reads a day said between two clock times
    // with the one it does not belong to.
    bool takes_anothers_day(ByteRange x) const {
        if (clocks_.size() < 2 || !has(timed_, x)) return false;
        // Only a time that ends after x starts meets it.
        for (const ByteRange& q : from(timed_, reach_back(x.start))) {
            if (q.start >= x.end) break;
            // x = day + clock time, q = clock time + the same day.
            if (q.start < x.start && q.end > x.start && q.end < x.end) {
                const std::uint32_t after = blanks_on(q.end, x.end);
                if (after > q.end && has(clocks_, ByteRange{after, x.end}) &&
                    clock_without_own_day(q.start, x.start, 0)) {
                    return true;
                }
            }
            // x = clock time + day, q = the same day + clock time.
            if (q.start > x.start && q.start < x.end && q.end > x.end) {
                const std::uint32_t after = blanks_on(x.end, q.end);
                if (after > x.end && has(clocks_, ByteRange{after, q.end}) && clock_before(x.start, q.start) &&
                    !clock_without_own_day(x.start, q.start, 0)) {
                    return true;
                }
            }
        }
        return false;
    }

private:
    // The times the lists hold: spans, and times finer than a day.
    static bool timed(const TimeValue* t) {
        return t != nullptr && !t->latent && (t->from_to || (t->constraint && t->constraint->grain() > Grain::Day));
    }
    // Of those, the clock times. A part of the day is none: "domenica
    // pomeriggio" is the day's afternoon, whatever is said before it.
    static bool clock(const TimeValue& t) {
        return (t.from_to || t.form.kind() == FormKind::TimeOfDay) && recurs_daily(t);
    }
    // An object, not a function: the sorts and searches call it in line.
    static constexpr auto less = [](const ByteRange& a, const ByteRange& b) {
        return a.start != b.start ? a.start < b.start : a.end < b.end;
    };
    static bool has(const std::vector<ByteRange>& list, ByteRange r) {
        return std::ranges::binary_search(list, r, less);
    }
    // The ranges of a list from the first that starts at `at` or later: the
    // lists are by start, and a long text holds many times.
    static std::span<const ByteRange> from(const std::vector<ByteRange>& list, std::uint32_t at) {
        return {std::ranges::lower_bound(list, at, {}, &ByteRange::start), list.end()};
    }
    // The earliest start of a time that ends after `at`.
    std::uint32_t reach_back(std::uint32_t at) const { return at >= longest_ ? at - longest_ : 0; }
    std::uint32_t blanks_on(std::uint32_t at, std::uint32_t limit) const {
        while (at < limit && (text_[at] == ' ' || text_[at] == '\t' || text_[at] == ',')) ++at;
        return at;
    }
    // Whether a clock time of no day starts at `start` and ends before
    // `limit`, the day's words (and its preposition) after it.
    bool clock_before(std::uint32_t start, std::uint32_t limit) const {
        for (const ByteRange& p : from(clocks_, start)) {
            if (p.start != start) break;
            if (p.end < limit) return true;
        }
        return false;
    }
    // Whether such a clock time has no day said right before it that is its
    // own.
    bool clock_without_own_day(std::uint32_t start, std::uint32_t limit, int depth) const {
        for (const ByteRange& p : from(clocks_, start)) {
            if (p.start > start) break;
            if (p.end >= limit) continue;
            if (!has_own_day(p, depth)) return true;
        }
        return false;
    }
    // Whether a day said right before the clock time `p` is its own: a time
    // of the day and `p` was read, and that day is not the clock time's
    // before it.
    bool has_own_day(ByteRange p, int depth) const {
        if (depth > 8) return false;
        for (const ByteRange& w : from(timed_, reach_back(p.end))) {
            if (w.start >= p.start) break;
            if (w.end != p.end) continue;
            bool day_is_earlier_clocks = false;
            for (const ByteRange& q : from(timed_, reach_back(w.start))) {
                if (q.start >= w.start) break;
                if (q.end <= w.start || q.end >= p.start) continue;
                if (clock_without_own_day(q.start, w.start + 1, depth + 1)) {
                    day_is_earlier_clocks = true;
                    break;
                }
            }
            if (!day_is_earlier_clocks) return true;
        }
        return false;
    }

    std::string_view text_;
    // The times that hold a clock time or are said from one time to another,
    // and those of them that name no day.
    std::vector<ByteRange>& timed_;
    std::vector<ByteRange>& clocks_;
    std::uint32_t longest_ = 0;  // of the times
};

// The lists the checks of a sentence fill and read, kept by the thread with
// the room they had from one sentence to the next.
struct CheckLists {
    // Read (and cleared) when first asked for: the quantities of the parse,
    // its parts of the day and clock times, its amounts.
    QuantitySpans quantities;
    PartsBesideClocks parts_and_clocks;
    Amounts amounts;
    // The ranges of the times of the parse said as such (no guess, no time
    // of every day), each once.
    RangesByStart said_times;
    // The ranges of every value of the parse, and of its minutes counted
    // from an hour, each once.
    RangesByStart value_ranges;
    RangesByStart minute_ranges;
    // The dates reported with their day and month, and the times said wrong
    // and not reported ("二〇〇七 年 六月 十一 日" with an unread year): a
    // weekday said with one is no day of its own. A day's number without its
    // month is left to the weekday beside it (refuse_times_read_apart): where
    // they disagree neither is what was meant.
    std::vector<ByteRange> dates_said;
    // The weekdays and weeks refused for a count or an ordinal said right
    // before them that the rules did not read, with its words ("最終 金曜日",
    // "第 2 月曜日"): a time linked to one is said of it.
    std::vector<ByteRange> counts_unread;
    // Beside each value reported, in the same order.
    std::vector<ReportedFacts> out_facts;
    // Where the durations start and end, and where the numbers start,
    // each sorted, each offset once.
    std::vector<std::uint32_t> duration_starts;
    std::vector<std::uint32_t> duration_ends;
    std::vector<std::uint32_t> number_starts;
    // The set of offsets those lists are sorted through (sort_offsets).
    std::vector<std::uint64_t> offset_bits;
    // The dates not reported because a day's number beside them was not read.
    std::vector<ByteRange> dates_unread;
    // Times of a day said with their day that a word beside left unread
    // ("el sábado por la mañana | después de comer"): hours of any day said
    // beside one are that day's.
    std::vector<ByteRange> days_of_unread_times;
    // The bare numbers after a duration or an amount that the rules did not
    // read with it ("1 hora y 20"): neither part is what was said.
    std::vector<ByteRange> sum_parts_unread;
    // The fraction words said of a quantity not reported because the rules
    // did not read the two together ("and a quarter" of "3 dollars and a
    // quarter"): no value inside one is what was said.
    std::vector<ByteRange> fraction_words;
    // The clock times not reported because the rules did not read them with
    // the day said beside them ("às 8 do dia 3"): the day alone is not what
    // was said either.
    std::vector<ByteRange> clocks_apart_from_days;
    // The spans whose first end was not reported because the rules did not
    // build them: a time after their joiner is no moment meant either.
    std::vector<RuleSet::UnbuiltSpan> spans_unbuilt;
    // The dates said with a weekday after them that they do not fall on.
    std::vector<ByteRange> weekdays_refused;
    // The units counted from now the parse found, reported or not ("this
    // week" of "two hours later this week", which "later" touches): a day or
    // longer; now itself is where an offset from now counts from ("in two
    // weeks from now").
    std::vector<ByteRange> units_from_now;
    // Where the times that bound nothing ("a las 9", not "hasta las 9")
    // start: a word that starts one is no joiner of a span.
    std::vector<std::uint32_t> bare_time_starts;
    // Where the dates said with their day and month start, and end: a time
    // finer than a day that ends inside one ("lunedì a 3" of "da lunedì a 3
    // novembre", "lunes a 3" of "lunes a 3 de noviembre") reads the day's
    // number as an hour. By start.
    std::vector<ByteRange> month_days;
    // Where the units said by their word start ("año" of "del año", "mois"
    // of "du mois"), with their grain: the last or the next unit counted from
    // now said of one ("el último mes del año", "la semaine dernière du
    // mois") was meant as the last unit of that one, which no rule read: the
    // previous month is not what was said. By start.
    struct UnitWord {
        std::uint32_t start;
        Grain grain;
        std::uint32_t end;
        friend auto operator<=>(const UnitWord&, const UnitWord&) = default;
    };
    std::vector<UnitWord> unit_words;
    // Where they end, with their grain: a time said right after such a word
    // and a linking word is what the unit is of ("les premiers jours de
    // juin"). By end.
    std::vector<UnitWord> unit_word_ends;
    // The offsets from now said with a word before their duration ("dans 2
    // heures", "tra due ore", "in 2 hours"): a time that starts with that
    // duration and goes on past the offset ("2 heures la semaine
    // prochaine", "due ore domani") reads the count of hours as a clock
    // time, which the word before it says it is not.
    std::vector<ByteRange> offsets_from_now;
    // The values not reported because they end inside a word that a number
    // of theirs starts ("18시 30분" of "18시 30분이상" where the ending is
    // not read), with where that word starts: the words before it are a
    // piece of that value, and no value of their own.
    std::vector<std::pair<ByteRange, std::uint32_t>> cut_values;
    // The times that start inside a stretch said with its word and read on
    // past its end ("4 hours from 9 am" of "for 4 hours from 9 am"), by
    // node, sorted: they count from, or to, what the words say lasts.
    std::vector<const Node*> times_in_stretches;
    // The words after such a stretch that those times read ("from 9 am"):
    // the start of a stretch the rules did not build, no moment of its own.
    std::vector<ByteRange> stretch_starts;
    // The ranges asked whether they lie off the words' edges, with the
    // answer: the amounts, the ranges tried and their neighbours ask of the
    // same few ranges.
    std::vector<std::pair<ByteRange, bool>> off_word_edges_known;
    // The times counted from now by a duration they hold ("2日前", "in 3
    // days"), by start: read when first asked for.
    std::vector<QuantitySpans::Time> counts_from_now;
    // The weekdays and weekends said, no guess, bound or join, by start:
    // read when first asked for.
    std::vector<QuantitySpans::Time> days_of_the_week;
    // The lists of SpansSaidFromTo, which clears them itself.
    std::vector<ByteRange> from_to_timed;
    std::vector<ByteRange> from_to_clocks;

    // Every list, once: what is cleared is what the selection binds.
    auto lists() {
        return std::tie(dates_said, counts_unread, out_facts, duration_starts, duration_ends, number_starts, offset_bits,
                        dates_unread, days_of_unread_times, sum_parts_unread, fraction_words, clocks_apart_from_days,
                        spans_unbuilt, weekdays_refused,
                        units_from_now, bare_time_starts, month_days, unit_words, unit_word_ends, offsets_from_now,
                        cut_values,
                        times_in_stretches, stretch_starts, off_word_edges_known, counts_from_now,
                        days_of_the_week);
    }
    void clear() {
        std::apply([](auto&... list) { (list.clear(), ...); }, lists());
    }
};

// What the checks read of one sentence: its parse and rules, the offsets
// and spans of its stash found once, and the readers they ask when first
// needed.
class SentenceChecks {
public:
    SentenceChecks(const SentenceParse& parse, const RuleSet& rules, const TimeContext& context, CheckLists& lists);

    const SentenceParse& parse;
    const RuleSet& rules;
    std::string_view text;
    const TimeContext& context;
    CheckLists& lists;
    const OrdinalEnds ordinals;
    const SpansSaidFromTo from_to_spans;
    // Whether times are among the kinds asked for: a reading of another
    // kind that a time would read otherwise stands where none is reported.
    bool times_asked = true;

    // Asked by nearly every check: the test that they were read is made in
    // line.
    const QuantitySpans& quantities() {
        if (!quantities_read_) read_quantities();
        return lists.quantities;
    }
    PartsBesideClocks& parts_and_clocks();
    Amounts& amounts();
    const RangesByStart& said_times();
    // Read when first asked for: most sentences never ask.
    const RangesByStart& value_ranges();
    const RangesByStart& minute_ranges();
    const std::vector<QuantitySpans::Time>& counts_from_now();
    // CheckLists::days_of_the_week: most sentences say none, and the checks
    // of a weekday counted from a time beside it then look at nothing.
    const std::vector<QuantitySpans::Time>& days_of_the_week();
    // The units said as a rate's (RuleSet::unit_of_a_rate, unit_first_rate):
    // the lengths, units and times of the sentence that are, by start.
    const std::vector<ByteRange>& rate_units();
    // Whether the sentence may name a zone (RuleSet::may_say_a_zone).
    bool may_say_a_zone();
    // Whether the sentence holds a word of every day
    // (RuleSet::may_say_every_day).
    bool may_say_every_day();
    // Whether a reading starting at `start` takes the last word of a bound
    // or an approximation as its sign (RuleSet::sign_ends_a_phrase), the
    // sentence asked once whether it may hold such a phrase at all.
    bool sign_ends_a_phrase(std::uint32_t start);
    // Where a word of ReadingCues::list_joiners right before text[start)
    // starts (RuleSet::list_joiner_before), each start looked for once: the
    // ranges and readings of a sentence ask it of the same times.
    std::optional<std::uint32_t> list_joiner_before(std::uint32_t start);
    // How many times each was needed: the first few asks walk the stash
    // instead, cheaper than sorting a long line's values for them.
    std::uint32_t value_asks = 0;
    std::uint32_t minute_asks = 0;
    static constexpr std::uint32_t kWalkedAsks = 64;

private:
    void read_quantities();

    bool quantities_read_ = false;
    bool parts_and_clocks_read_ = false;
    bool amounts_read_ = false;
    bool said_times_read_ = false;
    bool value_ranges_read_ = false;
    bool minute_ranges_read_ = false;
    bool counts_from_now_read_ = false;
    bool days_of_the_week_read_ = false;
    bool rate_units_read_ = false;
    std::vector<ByteRange> rate_units_;
    std::optional<bool> may_say_a_zone_;
    std::optional<bool> may_say_every_day_;
    std::optional<bool> may_end_a_phrase_in_a_sign_;
    std::vector<std::uint32_t> joiners_before_;
};

// The readings of one range while the checks run, and what the checks found
// of the range once for all its readings.
struct RangeGroup {
    ByteRange range;
    std::vector<Candidate*>& readings;
    bool has_time = false;
    bool has_number = false;
    // The words that change a time found over the range.
    RuleSet::TimeWords words = RuleSet::TimeWords::None;
    // Where words is Unread, the words beside the range that change it.
    std::vector<ByteRange> unread_words{};
    bool counts_a_thing = false;
    bool days_of_unread_month = false;
    // Where a day said before the month, unread, starts.
    std::uint32_t day_from = 0;
    // A reading was said wrong and no piece of the range is reported; and
    // its date is one whose day was not read.
    bool said_wrong = false;
    // The reading last resolved was a span of clock times cut by the times
    // said with it.
    bool span_cut = false;
    bool day_unread = false;
    // A reading took the count of an amount said after it ("zwanzig" of
    // "morgen Abend zwanzig | Euro"): it is no join of times said apart.
    bool claims_amount = false;
    // The range is a unit said as a rate, or takes a word of one and not
    // the rest ("900 a" of "900 a month": the rate's article, no a.m.), or
    // is a time said beside one, or it holds a length said as how often
    // (RuleSet::unit_of_a_rate, beside_a_rate, counts_a_repeated_length).
    bool unit_of_a_rate = false;
    bool beside_a_rate = false;
    bool repeated_length = false;
    // A time of the range is said on another place's clock
    // (zone_said_beside).
    bool zone_said = false;
    // The clock times listed inside the range after another, each said with
    // its own word, and whether the range is a sum of lengths after a clock
    // cue it leaves out (reads_listed_clocks): read once, for all readings.
    bool listed_clocks_read = false;
    std::vector<ByteRange> listed_clocks{};
    bool sum_after_a_cue = false;

    // Read once the readings that are no time are dropped (has_time, the
    // words), once they are ranked (has_number), and before each reading
    // is checked (what the checks of a reading ask of the range).
    void read(SentenceChecks& s);
    void read_ranked();
    void read_for_readings(SentenceChecks& s);
};

// The readings some checks drop while the others of the range stay.
bool clock_only(const Candidate* c);
bool weekday_only(const Candidate* c);
bool finer_than_a_day(const Candidate* c);
// A day of a month, a year or a length: a count that a marker after it makes
// an ordinal ("3日目": the third day, "2年目": the second year).
bool counted_as_an_ordinal(const Candidate* c);
// A clock time of an hour and minutes the rules hold for latent.
bool latent_hour_and_minutes(const Candidate* c);


// --- Checks of a range ---

// Whether the range ends or starts at a hyphen inside a word of letters
// that a time reads whole ("sexta" of "sexta-feira"): a piece of the word is
// no value of its own, whatever becomes of the time.
bool cuts_a_word_read_whole(SentenceChecks& s, ByteRange range);
// The one word between text[.., end) and text[start, ..), blanks on both
// sides of it ("or" of "at 5 or 6 am"); with `glued`, blanks on either side
// or none ("5時か6時", "5시나 6시").
std::optional<ByteRange> lone_word_between(std::string_view text, std::uint32_t end, std::uint32_t start,
                                           bool glued = false);
// Whether the range ends or starts at a hyphen that joins its letters to
// another word or to digits ("christmas" of "post-christmas", "cette
// semaine" of "cette semaine-là", "two F" of "two F-16"), the letters on the
// range's side glued to no digit ("9am" of "9am-5pm" is a clock time): the
// words the hyphen joins are one, of which the range is a piece. `other`
// says what the word on the other side is.
struct HyphenedWord {
    // Read as a time apart from the range ("morning" of "monday-morning").
    bool said_as_a_time = false;
    bool digits = false;
};
bool piece_of_a_hyphened_word(SentenceChecks& s, ByteRange range, HyphenedWord& other);
// The readings of such a piece that are not what was said: a time, unless
// the joined word is a time said apart from it (two times side by side); a
// measure joined to digits ("two F" of "two F-16"), not one joined to a word
// ("neunhundert-Euro-Ticket", "an hour-long talk"). A number stays the
// count it is ("one" of "one-way").
bool refused_in_a_hyphened_word(const Candidate* c, const HyphenedWord& other);
// Whether the range is an ordinal that is also a unit of time, after an
// article that counts one and with no word after it in its clause ("wait a
// | second", "in a | second."): one of that unit, no rank and no day of a
// month, and none of the word's readings is what the rules read. A word
// after it is the thing ranked ("a second opinion").
bool a_unit_said_alone(SentenceChecks& s, const RangeGroup& g);
// Whether the range starts and ends with whole numbers that one word joins
// and nothing else ("deux et trois"): where the rules hold it for a latent
// clock time, no word of a clock confirms it, and two numbers joined by
// "and" are a sum or a list. A quarter or a half after the hour ("dos y
// cuarto") and the numbers said side by side ("dos treinta") are the
// clock's ways.
bool two_numbers_joined_by_a_word(SentenceChecks& s, ByteRange range);
// Whether the range ends or starts inside a time of several words that the
// rules read from one pattern of text ("pasado" of "pasado mañana", which
// "la tarde pasado" takes): the words are said as one, and a value that
// takes one of them reads the other as if it were not there. `both` is set
// to the range and the phrase together, of which nothing is what was said.
bool cuts_a_phrase_read_whole(SentenceChecks& s, ByteRange range, ByteRange& both);

// Whether the reading takes the last words of a time counted from now that
// the parse read ("前" of "2日前" in "前の6時15分"), or reads the count's
// number as a day of the month, alone or joined to what follows ("2日" of
// "2日前"; "9일" and "전 오후 3시" of "9일 전 오후 3시"), no month said with
// it: the words said the count, and no piece of it is what was said. Asked of
// a duration, whether it is the count of such a time that was not reported
// where times are asked for ("2年" of "2年前の夏").
bool crosses_a_count_from_now(SentenceChecks& s, const Candidate& c, ByteRange range);

// Whether two parts of the reading's tree meet inside one word, a letter
// ending the first and a digit starting the second, and one of them reaches
// past the word ("7h|30 en mars" read as seven o'clock on the 30th): the
// digits are the minutes the word says, no value of another part. Parts
// that read the word between them ("Dec|31") are its own.
bool parts_meet_inside_a_word(const SentenceChecks& s, const Candidate& c);

// Not on the edges the language's rules and words allow a value's range:
// a range inside a word, or one the rules mark as no value alone.
bool off_word_edges(const SentenceChecks& s, ByteRange range);
// A range cut inside digits joined by a slash, a dot or a colon
// (RuleSet::joined_digits_cut) that another value reads on across the cut,
// itself uncut and on its word's edges: the range reads a piece of a date or
// a clock time said whole ("next week after 2" of "next week after 2:00")
// and is passed over, its words left to the others. Where no value reads the
// digits whole, the time word check refuses the range and its words.
bool cuts_digits_read_whole(SentenceChecks& s, ByteRange range);
// Whether a value written with a point or a comma starts or ends inside a
// run of digits joined by such marks, which no value reads whole: "12,345"
// of "12,345,678" where a comma is a decimal mark, "0." of "0.5" as an
// ordinal. The digits say one figure the rules did not read; a piece of it
// is none of it.
bool cuts_a_run_of_digits(std::string_view text, ByteRange range);
// Whether the range starts or ends at a currency glued to digits on both
// sides, or with it ("€50", "5€", "5" or "50" of "5€50"): an amount with its
// cents that no rule read whole, of which a piece is no amount and no
// number.
bool cuts_a_glued_amount(SentenceChecks& s, ByteRange range);
// A range inside a phrase a rule read up to its last word but for one short
// word before that word that no value reads (Stash::unfinished: "昨日の2日以上
// 前" read as a time, "の" and a count, "以上" unread before "前"): the phrase
// is said, and what its words say is not the value of any piece of it, so
// none is reported. A reading that reads on into the word between is
// another rule's reading of the words.
bool inside_an_unfinished_phrase(const SentenceChecks& s, ByteRange range);
// A range that starts inside the words of a measure said before it (an
// amount, a duration, a percentage, a temperature with its unit) and goes on
// past its end, where no word of the measure starts at the range's start:
// the range took a piece of a phrase the measure read whole, its unit or
// its approximation ("cent" of "2,5 pour cent | 20 pourcents", "menos" of
// "20 euros más o menos | 20 grados"), and reads it otherwise. It is passed
// over, its words left to the measures.
bool starts_in_a_measures_words(SentenceChecks& s, ByteRange range);
// Whether the range starts at the number that ends a number signed by a word
// before it ("5" of "minus 5 tonight", "moins 5 ce soir"): a time read from
// there takes the number as if the sign were not said.
bool starts_at_a_signed_number(SentenceChecks& s, ByteRange range);
// A range that starts with the number of a measure said with its unit
// before it ("5" of "섭씨 5", of "$5") and reads it on as another value
// ("5 만 원"): the number is the measure's. Passed over.
bool takes_a_unit_first_measures_number(SentenceChecks& s, ByteRange range);
// Whether the range ends with a length written in a unit's letters ("2h"),
// with another right after it ("2h | 45m"), or starts with one right after
// another ("2h | 45m"): a length said in parts, which the rules read whole
// or not at all.
bool piece_of_a_length_in_unit_letters(const SentenceChecks& s, ByteRange range);
// A range off its word's edges whose last word starts with digits of a
// number of the parse, inside the range, and which no other value reads: it is noted, and a shorter range that overlaps it
// and stops before that word is a piece of it (PieceOfCutValue): "18시" of
// "18시 30분이상" stands for a value whose minutes were not read. A range
// that ends inside the word it starts in ("12時半に昼" of "12時半に昼休み")
// leaves its shorter readings alone.
void note_cut_value(SentenceChecks& s, ByteRange range);
bool piece_of_cut_value(const SentenceChecks& s, ByteRange range);
// Whether the range starts with a word of a cycle that is written as a name
// ("dis à Anne après le dîner" is no year after dinner): a time it starts
// is not what was said.
bool starts_with_a_named_cycle(SentenceChecks& s, ByteRange range);
// Whether the time over `range` is linked to a word before it
// (RuleSet::linked_to_a_word_before: "パーティーの | 夜", "파티의 | 밤") that no
// value of the parse reads: it is that thing's time, as a time said of
// what follows is ("the night | of the party"). The selection asks it of
// the times that say no day.
bool said_of_a_thing_before(SentenceChecks& s, ByteRange range);
// Whether the time over `range` is said with an article before a word that
// says what it is the time of, and no time starts right after that word
// (RuleSet::said_of_what_follows): "la sera | del concerto" is no evening
// of today. Nor is one said of a time there that the rules did not join
// with it ("the night | of the 5th"): `of_a_time` says so, and the range is
// no time of its own. The selection asks it of every time but clock times, dates,
// weekdays, months and years, which have checks of their own. With
// `counted_from`, the word counts the time from what follows ("the night |
// before the exam"): a time that says its day ("am zweiten Weihnachtstag |
// vor der Bescherung", "am 5. Mai um 8 Uhr abends | nach der Feier") is
// still that day (says_no_day).
bool said_of_what_follows(SentenceChecks& s, ByteRange range, bool& counted_from, bool& of_a_time);
// Whether no piece of the reading's tree is a day or a longer time.
bool says_no_day(const Candidate* c);
// Whether the number one said in a word, or an article the language counts
// one with, opens the sentence or a clause and ends right before the range,
// blanks between ("One | morning", "un | soir,", "Una | notte"): a part of
// the day after it is one of many ("One morning I woke up late"), no part of
// today, and no other time the same words may be ("Una | mañana" is no
// tomorrow).
bool one_counted_before(SentenceChecks& s, ByteRange range);
// A part of the day said bare, with no word of its day ("morning", not
// "tonight" nor "friday evening").
bool bare_part_of_the_day(const Candidate* c);
// LoneNumberWord: a number word read only inside a larger value, with no
// counter after it (IntegerValue::never_alone), of which no reading is
// reported, is asked of the LoneWords the candidates' boundaries share
// (grammar_parser.cpp).
// SplitsANumberWord: a reading whose pieces meet inside a word, at a point
// inside a number word the rules read whole ("sabato venti" and the hour
// "tré" of "sabato ventitré"): it reads neither the number said nor a piece
// of what was said; asked of the NumberWords in grammar_parser.cpp.
// DigitsComposed: a reading that holds a whole number the rules composed of
// two numbers written in digits, as they compose number words ("20 4" as
// 24, "10 - 7" as 17, "30 y 4" as 34), whatever it was read as (a latent
// temperature, an hour): digits are written whole, and two of them are two
// numbers, a range or a sum, not one. Whether a number is so composed is
// composes_digits; the ComposedDigits of grammar_parser.cpp find the readings
// that hold one.
// `number_starts`: where the parse's numbers start, sorted.
bool composes_digits(std::string_view text, const ParsedNode& value, std::span<const std::uint32_t> number_starts);
// The places of a sentence where digits are written in groups: a reading
// over none of them holds no such year, and most sentences have none.
class DigitGroups {
public:
    explicit DigitGroups(std::string_view text);
    // Whether some group mark, with the digits on both sides of it, lies
    // inside the range.
    bool inside(ByteRange range) const;

private:
    struct Mark {
        std::uint32_t at;
        std::uint32_t digit_after;
    };
    std::vector<Mark> marks_;
};
// YearInDigitGroups: a time with a piece that reads as a year a number
// written in groups of digits ("1,500", "1 500", "1.500"): years are
// written without them, and such a number is an amount or a count ("sell
// it at 1,500").
bool year_in_digit_groups(const DigitGroups& groups, std::string_view text, const ParsedNode& value);
// A time that reads a day said between two clock times with the one it does
// not belong to (SpansSaidFromTo).
bool takes_anothers_day(SentenceChecks& s, ByteRange range);
// Whether `range` reads a weekday said right before a bound the rules read
// of a day or a longer time ("friday | before march 3", "lundi | après
// noël", "Montag | nach Weihnachten"), blanks between, or a piece of them,
// or is said right before the weekday ("the | tuesday", "le premier |
// lundi"): that weekday is counted from the bound ("the friday before march
// 3"), which no rule reads, and neither the weekday, the bound, a join of
// them nor what counts the weekday is what was said. `words` is set to the
// whole of them.
bool weekday_counted_from_a_bound(SentenceChecks& s, ByteRange range, ByteRange& words);
// Whether `range` starts with a time the rules read and ends inside a weekday
// or a weekend said after it, right after a word that counts it from that
// time ("クリスマス前の | 金曜日", "3月3日の前の | 金曜日", "크리스마스 후 |
// 월요일", "3월 3일 | 전 금요일"), or inside a time that starts with that
// weekday ("금요일까지"): the weekday is counted from that time, which no rule
// reads, and no join of them, nor a piece of one, is what was said. `words`
// is set to the whole of them.
bool day_counted_from_a_time_before(SentenceChecks& s, ByteRange range, ByteRange& words);
// A time made of a weekday said after a date it does not fall on and of the
// end of that date ("juin lundi" of "2 juin lundi"): the date's words are
// not the weekday's. Drops the times.
bool weekday_off_its_date(const SentenceChecks& s, ByteRange range);
// A span said from one time to another whose opener is a piece of the words
// before it that call its first end a moment ("las 7 a las 9" of "a las 7 a
// las 9"): no span was said (SpanInsideAMoment).
bool span_inside_a_moment(const SentenceChecks& s, const Candidate& c, ByteRange range);
// A time beside a word that changes it, which the rules did not read with
// it: no reading of it, nor a time inside it, is what was said. A day so
// changed names no day for a clock time said with it either, and a clock
// time or a part of the day so changed ("late night" of "late night on
// Tuesday") changes the day said with it, and a time after the joiner of a
// span the time opens is that span's second end: note_unread_by_word records
// them.
bool time_word_unread(const RangeGroup& g);
// Whether a time apart from `range` (before or after it, not overlapping)
// holds `word` and more than it; one `which` accepts, when given.
bool read_by_a_time_apart(SentenceChecks& s, ByteRange word, ByteRange range,
                          const std::function<bool(const QuantitySpans::Time&)>& which = {});
void note_unread_by_word(SentenceChecks& s, const RangeGroup& g);
// A time finer than a day that ends inside a date written with its day and
// month ("lunedì a 3" of "lunedì a 3 novembre"): it reads the day's number
// as an hour. Drops the times finer than a day.
bool takes_a_dates_day(const SentenceChecks& s, const RangeGroup& g);
// A range that starts with the day of a date said with its month first and
// reads on past it ("9 日 2 日 後" of "5 月 9 日 2 日 後", "9일 3시간 후" of "5월
// 9일 3시간 후"): it reads the day of the month said before it as if the
// month were not there. The words are left to the date and to what follows
// it.
bool starts_in_a_dates_day(SentenceChecks& s, ByteRange range);
// A time that starts with the duration of an offset from now said with its
// word and goes on past it ("2 heures la semaine prochaine" of "dans 2
// heures la semaine prochaine"): the count is no clock time. Drops the
// times that are no offset (not_an_offset).
bool takes_an_offsets_duration(const SentenceChecks& s, const RangeGroup& g);
bool not_an_offset(const Candidate* c);
// A part of the day with a clock time beside it, or a clock time with a
// part of the day beside it, that the rules did not read together
// ("tonight at 3am" as tonight and 3:00): neither alone is what was said.
// Drops the times and takes the range.
bool part_and_clock_apart(SentenceChecks& s, const RangeGroup& g);
// DigitsGoOn: a time read from a piece of digits joined by a dash or a
// slash, a range or a date the rules did not read, or from a piece of a
// number said word by word. Where the digits that end the range go on
// after a dash or a slash with a word ("il 4-22", "2/oct"), or numbers said
// in words run on beside it ("at six | one seven two two"), or one that is
// no minute closes a number said in pairs with its last words ("à dix neuf |
// soixante douze"), drops the times and takes the range (their number
// readings stand: "pages 10-12");
// dash_joins_unread_digits is its check of each reading.
bool digits_go_on(SentenceChecks& s, const RangeGroup& g);
// A time finer than a day right before a clock time in digits that no time
// of the parse starts with ("夜 19:30" where the rules read no such clock):
// drops the times and takes the range.
bool clock_digits_after(const SentenceChecks& s, const RangeGroup& g);
// ClockApartFromItsDay: a clock time said with a day the rules did not
// read with it is that day's, not the reference day's. Beside a day the
// rules did not read ("8pm on 15"), drops the clock times and takes the
// range; after the ranges are chosen, refuses one beside a date whose day
// was not read (refuse_beside_unread_dates), and one beside a day reported
// that it does not fall on (refuse_times_read_apart). A clock time said
// as one (not a bare number) is kept in `clocks_apart_from_days`: the day
// said with it is no day of its own either (refuse_days_of_clocks_apart).
bool clock_beside_unread_day(SentenceChecks& s, const RangeGroup& g);
// WeekdayBesideDate: a weekday alone said with a date the rules did not
// read with it is that date's, not the next such weekday. Beside a date
// reported or said wrong, or a day the rules did not read ("friday 7-6",
// "monday, 12/05"), drops the weekdays and takes the range; after the
// ranges are chosen, refuses one beside a date whose day was not read
// (refuse_beside_unread_dates), and one beside an offset or a date of
// another day, with the offset or the day's number where it falls on
// another weekday ("friday the 20", refuse_times_read_apart).
bool weekday_beside_date(const SentenceChecks& s, const RangeGroup& g);
// A quantity beside a sign, a word or another quantity that changes its
// value, or a time ending in a number word before a fraction word ("at
// three two fifths"), that the rules did not read with it: not what was
// said, nor any reading of the same words. Takes the range.
// A time with a word right beside it that a rule of one value and one word
// reads with times, which did not read the two together: where the rule
// would make of them a time that cannot occur ("13:00 am", "15h du matin"),
// or another time than the time alone ("saturday a.m.", "来月下旬"), the time
// alone is not what was said either, and nothing inside it is reported. A
// bound said of a time ("from", "until") leaves it the moment it bounds; a
// latent time is refused only where the two cannot occur; and a word that
// another reading takes with a piece of the time is weighed there. A time of
// a day of its own that states its clock time cannot occur with the word
// either ("tomorrow evening at 10 am"), unless the word is read by another
// time with a day of its own. Where the two cannot occur, the word is part
// of what was said wrong: its range goes to `impossible_word`, which the
// caller takes with the time's. Where the word gives another time, its range
// goes to `changing_word`.
bool changed_by_word_beside(SentenceChecks& s, const RangeGroup& g, std::optional<ByteRange>& impossible_word,
                            std::optional<ByteRange>& changing_word);
// A date or a day refused with the words that changed it (`words`, beside
// its range): a clock time said after them ("dia 5 do mês que vem | às
// 10h", "domani presto | alle 7") is that day's, and not today's.
void note_day_changed_by_words(SentenceChecks& s, const RangeGroup& g, std::span<const ByteRange> words);
// A time that ends in a clock time, where a longer time starting inside it
// reads that clock time with the words after it in the other half of the
// day ("tomorrow evening at 10" of "... at 10 in the morning", the two never
// joined): the clock time is said of both, and neither is what was said.
// The longer time's range goes to `other`, which the caller takes with the
// time's.
bool clock_read_otherwise_after(SentenceChecks& s, const RangeGroup& g, std::optional<ByteRange>& other);
// A time that starts with a clock time of no day, where a longer time
// ending with it reads it with the words before it in the other half of the
// day ("6시 내일 아침" of "오후 6시 | 내일 아침", "at 6 tomorrow morning" of
// "this evening at 6 | ..."): the words said first are the clock time's,
// and the range reads it as if they were not there. The longer time is left
// to be read: what follows the clock time is a join of its own.
bool clock_read_otherwise_before(SentenceChecks& s, const RangeGroup& g);
// A time that starts with the part of the day that a clock time of no day
// before it reads with its hour ("du soir" of "à 9 heures du soir | demain
// à 10 heures", "in the afternoon" of "at 3 in the afternoon | the day after
// tomorrow at 9"), or ends with the part that one after it says first
// ("午後" of "10 時 午後 | 3 時"): the words are said of that clock time,
// and the time would report them as its own.
bool takes_a_clocks_words(SentenceChecks& s, const RangeGroup& g);
// A time that ends with the day a part of the day right after it is said of
// ("heute" of "um 7 Uhr morgens heute | Abend", "oggi" of "alle 7 di mattina
// oggi | a pranzo", "mañana" of "a las 7 de la tarde mañana | por la
// mañana"): the day is that part's, and the time takes it from it.
bool takes_a_parts_day(SentenceChecks& s, const RangeGroup& g);
// And its mirror: a time that starts with the part of the day that the day
// said right before it is read with ("morning" of "on sunday | morning the
// day after tomorrow"): the part is that day's, and the time takes it.
bool takes_a_days_part(SentenceChecks& s, const RangeGroup& g);
// A duration or an amount before the word of a rule that sums two of them
// and a number that none reads and that counts no word the language counts
// after a number ("2 hours and 15", "12 euros y 40", "dos euros y quince a
// Ana"): the number is the sum's second part, its unit unsaid, and the
// first alone is not what was said.
bool sum_without_its_unit(SentenceChecks& s, const RangeGroup& g);
// A time whose number the word for a street or a square, with its link,
// ends right before names the place ("calle | 5 de mayo", "rue du | 4
// septembre", "Straße des | 17. Juni"): none of its words is a value. One
// said with its preposition after such a word is a time ("via | dal lunedì",
// where "via" is away).
bool names_a_street(SentenceChecks& s, const RangeGroup& g);
// Whether a length of one unit over the range lies inside a name or a set
// phrase the rules do not read (the unread names of
// RuleSet::time_changing_words_at): "un día de estos" is some day to come,
// no length of a day, as no time inside such a name is read.
bool length_inside_an_unread_name(SentenceChecks& s, const RangeGroup& g);
// Whether the unit of a rate ends the range right after a length that
// starts it ("8 hours | a day"): a length that takes it as its last part
// sums the rate's unit into it (a day and 8 hours), which is not what was
// said.
bool ends_in_a_rates_unit(SentenceChecks& s, ByteRange range);
// An amount or a length and a bare number after it read as its cents or
// its minutes, before a word that says what the number counts ("1 hour 3 |
// times", "2 hours 5 | people") or, where the language writes its nouns with
// a capital, a noun no time starts at ("10 Euro 3 | Mal", "20 Euro 2 |
// Stück"): the number counts that, no part of the measure.
bool bare_part_counts_a_thing(SentenceChecks& s, const RangeGroup& g);
// A date whose form is a day and a month.
bool a_day_and_month(const Candidate* c);
// Whether the range, ending in a digit, is read as a day and a month, with
// a unit of time right after it ("1.5 | horas"): the digits are the count of
// that unit, a decimal, and no date.
bool date_in_digits_before_a_unit(SentenceChecks& s, const RangeGroup& g);
// Whether a time said in one word, a bare one that says no day ("night";
// where nouns are written with a capital, any: "Morgen", "Wochenende"), is
// said after an article of one and a word or two that describe it ("a long
// night", "une longue nuit", "eine lange Nacht"): one of its kind, no time
// to come. Said with the article alone ("a room for a night") it may count
// one, and keeps its reading.
bool described_after_an_article(SentenceChecks& s, const RangeGroup& g);
// A temperature said with its sign or what it is counted from after it,
// which the rules did not read with it: a word of the language's
// `ReadingCues::signs_after` ("5 grados | negativos"), or a zero a few words
// on ("cinco grados debajo de | cero", "cinque gradi sotto | 0"); or that
// zero. Neither value is what was said.
bool temperature_sign_unread(SentenceChecks& s, const RangeGroup& g);
// A fraction word that changes a quantity so goes to `changing_word`, which
// the caller takes with the quantity's range.
bool value_changed_beside(SentenceChecks& s, const RangeGroup& g, std::optional<ByteRange>& changing_word);
// A sum of an amount or a duration whose last number starts a measure with
// a unit of its own (an amount, a duration, a percentage, a temperature, a
// clock time said with its word, after an amount) that reads on past the range ("10 $ 30" of "10 $ 30 $", "2 hours and 45
// minutes 3" of "... 3 dollars", "5 bucks 2" of "... 2 hours ago"): the sum
// took a piece of a measure said whole. Refused, it leaves its words to the
// measures said.
bool sum_takes_a_measures_number(SentenceChecks& s, const RangeGroup& g);
// A sum of durations whose last parts the rules read, with the words after
// the sum, as a time ("the last 4 months and 3 weeks and 5 days ago": 3
// weeks and 5 days ago is a day gone by, after a span): the sum is reported
// as if that word were not there. Refused, it leaves its words to the
// readings on either side.
// A sum of durations whose later part, said in the words of a fraction,
// was read as quarters of a year after a finer unit ("an hour and three
// quarters" as an hour and nine months): the fraction is of that unit,
// which no rule read. So are quarters counted by a whole and the fraction
// joined to it ("five thousand and three quarters" as 5,003 quarters): the
// words are a sum the rules do not read.
bool reads_quarters_of_a_fraction(SentenceChecks& s, const Candidate* c);
// A time that reads on past the particle said after a time of its own
// ("8時に" of "8時に8名", "7시에" of "7시에 4명") into the number after it:
// the particle closed that time, and the number counts what follows (8
// people, not 8:08). The time before the particle is read alone.
bool reads_past_a_time_particle(SentenceChecks& s, const Candidate* c);
bool sum_part_read_as_a_time(SentenceChecks& s, const RangeGroup& g);
// Whether `range` ends in a bare number that starts such a measure, or
// `or_a_clock` such a clock time; with `tree`, a number that tree reads.
bool ends_in_a_measures_number(SentenceChecks& s, ByteRange range, bool or_a_clock, const Node* tree);
// Where the words around call the range a time, its readings that are no
// time (nor a latent time beside a number reading) are not tried: a time
// that cannot be resolved leaves no duration behind it. Drops the others
// (not_called_a_time).
bool calls_for_time(const SentenceChecks& s, const RangeGroup& g);
// In a language that says a clock hour with its unit word, a length of
// whole hours right after a word that calls for a time is that hour said in
// a way the rules do not read ("por volta das | 8 horas"): no length.
bool length_called_a_clock_hour(SentenceChecks& s, const RangeGroup& g);
// A number scaled by a letter written as the symbol of a unit of length or
// weight is written ("300 m", "200 g", "200g", read as 300 million and 200
// billion): it is that unit, and the scale is not what was said. A scale
// written in capitals ("10M", "5 G") or "m" glued to its number ("1.5m")
// stays.
bool scaled_by_a_unit_letter(const SentenceChecks& s, const Candidate& c);
// An amount of cents read from a capital "C" after its number ("25 C"): the
// symbol of degrees Celsius, which the temperature read from the same words
// holds; cents are written in lower case ("25c", "99 c").
bool cents_written_as_celsius(const SentenceChecks& s, const Candidate& c);
bool not_called_a_time(const RangeGroup& g, const Candidate* c);
// An article, or a verb's particle that ends a sentence: no value of any
// kind ("une" as one o'clock).
bool article_or_particle(const SentenceChecks& s, const RangeGroup& g);
// A time whose last word is an article before a word ("à une | soirée", "a
// una | fiesta", "il a un | chat"): the article says the word after it, no
// hour. Not one said after another article ("a la una", at one).
bool ends_in_article(const SentenceChecks& s, const RangeGroup& g);
// A time whose last word is a verb's particle ("trag es am 22. April
// nachmittags ein" is no 13:00): drops the times, so that the time without
// it is tried.
bool ends_in_particle(const SentenceChecks& s, const RangeGroup& g);

// --- Checks of a reading ---

// A time whose last number counts the word after it ("c'est 8 euros").
bool counts_a_thing(const RangeGroup& g);
// A year nothing says is one: a bare number, or one after a preposition
// ("in 15", "bis zu 35").
bool unconfirmed_year(const Candidate& c);
// Whether the reading joins a year to a time of the day with no day, week,
// month or season of it between ("3の夜": a bare number guessed as a year,
// and a night): no day of that year was said.
bool hours_of_a_year(const Candidate& c);
// YearOrLengthFromNow: a year said with a word that opens a time from it
// ("1000년 후": after the year 1000), where the words of the year are also
// read as a length ("a thousand years on"): a year this far from the
// reference is no likelier than the count of years, and nothing is read.
// Nearer years are told from lengths by the ranking.
bool year_or_length_from_now(const SentenceChecks& s, const RangeGroup& g, const Candidate& c);
// FarYearSaidAsANumber: a year alone, far from the reference (outside the
// years the context bounds the walks of what recurs by), said as a bare
// number ("at 1500", "for 1200", "a las 1930"): a number that far is a
// count, an amount or a clock time more often than a year. Said with the
// word that names it a year ("1928年", "1928년") or in a date ("12 May
// 1287"), it is that year.
bool far_year_said_as_a_number(const SentenceChecks& s, const Candidate& c);
// Whether the range is two number words said one after the other with
// nothing but blanks between them ("nineteen eighty four", "twenty twenty
// six"): where the rules read them as one value that is refused, neither
// number is what was said either. Digits are written whole: "19 84" is two
// numbers.
bool two_numbers_said_as_one(SentenceChecks& s, ByteRange range);
// A time said in bare numbers whose last number counts a measure going on
// past it ("between two and four hours"): the measure stands.
bool ends_inside_a_measure(SentenceChecks& s, const RangeGroup& g);
// A time whose last number, or the measure it starts with, is joined to
// the count of another measure by a word the rules did not read ("le cinq
// ou six minutes").
bool joins_a_counted_measure(SentenceChecks& s, const RangeGroup& g);
// A month with a day's number right before or after it that the rules did
// not read with it ("avril 22", "16. Nov."): the day was said. Records where
// the unread day starts in the group.
bool month_leaves_day_unread(SentenceChecks& s, RangeGroup& g, const Candidate& c);
// A date that states no year with a year beside it the rules did not read
// ("12 de janeiro, 2016"), or a piece of a date written with dashes.
bool leaves_year_unread(const SentenceChecks& s, const RangeGroup& g, const Candidate& c);
// EndOfUnreadRange: one end of a range or a span the rules did not read
// is not the moment meant. A time or a duration at the end of such a range
// ("7 heures" of "4:00 au 7 heures"), a time that is not a guess at its
// start (piece_of_unread_range); the first end of a span whose second end
// the rules did not read, or read apart (opens_unbuilt_span), and a time
// reported after its joiner (refuse_second_ends).
bool piece_of_unread_range(SentenceChecks& s, const RangeGroup& g, const Candidate& c);
// A weekday or a week with an ordinal or a count before it the rules did
// not read ("the third Tuesday"): which one was meant is not known.
bool leaves_count_unread(SentenceChecks& s, const RangeGroup& g, const Candidate& c);
// Whether `c` over `range` is such a weekday or week; if so, notes it with
// its count's words in CheckLists::counts_unread.
bool note_count_unread(SentenceChecks& s, ByteRange range, const Candidate& c);
// A unit counted from now joined to a longer time whose piece it is.
bool joins_unit_to_longer_time(const Candidate& c);
// The last or next unit, or the last or next of a time that comes round,
// said of a longer unit ("el último mes del año", "the last weekend of the
// month", "am vorletzten Freitag des Monats"): the last one of that unit was
// meant, which no rule read.
bool said_of_a_longer_unit(const SentenceChecks& s, const RangeGroup& g, const Candidate& c);
// A unit finer than the time said of it, a linking word between, that the
// rules did not read with it ("les premiers jours | de juin", "a day | of
// May"): the time alone is not what was said.
bool a_unit_said_of_it(const SentenceChecks& s, const RangeGroup& g, const Candidate& c);
// Whether `range` holds a time counted from now said of a longer time after
// it, a word of the language's year links between ("the last friday | in
// march", "le dernier lundi | en octobre"): where their join meets nowhere,
// the first was meant as that longer time's, which no rule read, and neither
// time alone is what was said.
bool counted_of_a_longer_time_after(SentenceChecks& s, ByteRange range);
// DigitsGoOn of a reading: a time joined by a dash to digits it did not
// take ("8 de la mañana" of "6-8 de la mañana").
bool dash_joins_unread_digits(const SentenceChecks& s, const RangeGroup& g);
// EndOfUnreadRange of a span's first end ("de martes a ..."); records the
// span for refuse_second_ends.
bool opens_unbuilt_span(SentenceChecks& s, const RangeGroup& g, const Candidate& c);
// A day's number or ordinal said right after the opener of a span and right
// before its joiner, a word after the joiner ("from the 9th to the 17th of
// april", "du neuf au dix-sept avril"), where the rules read no span: the
// span is noted, so that the time after the joiner is not reported as the
// moment meant (refuse_second_ends). The number stands.
void note_span_of_days(SentenceChecks& s, const RangeGroup& g, const Candidate& c);
// Days said without their month, or hours of a date, before a word that
// joins them to a month or a date the rules did not read ("entre el 4 y el
// 9 de ...").
bool days_of_unread_month(const RangeGroup& g);
// A time that takes digits of an amount or a temperature said with its
// unit ("$5.00", "35 °C").
bool claims_amount_digits(SentenceChecks& s, const RangeGroup& g);
// Whether a duration over the range sums durations one of which is a year of
// the calendar said whole, over the same words ("2010年" of "2010年と2012年").
bool sums_a_date(SentenceChecks& s, const RangeGroup& g, const Candidate& c);
// Whether a duration over the range counts years only and a date right after
// it states no year, the year the rules did not read being these words
// ("1603年" of "1603年2月12日"): they are the date's year, no count.
bool counts_a_dates_year(SentenceChecks& s, const RangeGroup& g, const Candidate& c);
// Whether the time `t` of the sentence is a clock time over words that are
// read as a length too ("3 ore" of "tra 2 e 3 ore"), a clock the ranking
// model gives no chance: in that language the words say a length.
bool said_as_a_length_only(SentenceChecks& s, const QuantitySpans::Time& t, TreeScorer& scorer);
// Whether a time reads such a clock time in its tree.
bool length_read_as_a_clock(SentenceChecks& s, const Candidate& c, TreeScorer& scorer);
// Whether a time reads, in its tree, a time that starts inside a stretch
// said with its word ("for 4 hours", "durante 2 horas") and goes on past it:
// the stretch's count is then read as an offset, or its word as the time's
// own ("for | 4 hours from 9 am"), and what was said lasts from 9 to 13.
bool counts_from_a_stretch(const SentenceChecks& s, const Candidate& c);
// Whether the range lies in the words after such a stretch that a time
// counted from it reads ("9 am" of "for 4 hours from 9 am").
bool starts_a_stretch(const SentenceChecks& s, const RangeGroup& g);
// Whether a time holds the words of a duration said as how often something
// comes round (RuleSet::repeats_length: "every 2 hours", "2時間ごと"),
// whether its rules read them as that duration or as a count and a unit: it
// counts that length from a moment ("every 2 hours | after 10 am" as noon),
// where the length was no distance from one.
bool counts_a_repeated_length(SentenceChecks& s, const RangeGroup& g);
// Whether a time is said beside a rate, right after its unit or a few words
// before the rate (RuleSet::unit_of_a_rate: "three times a day | at 9", "at 9
// | twice a day", "deux fois par semaine | le lundi"): it is a time of each
// of those units, no one time.
bool beside_a_rate(SentenceChecks& s, ByteRange range);
// Whether the unit of one over `unit` ("1日", "하루", "週") is that of a rate
// said unit first (RuleSet::says_rates_unit_first): a count of times right
// after it, the language's link between at most ("1日 | 2回", "하루에 | 두
// 번"). A length after it is a sum as often ("1年6か月").
bool unit_first_rate(SentenceChecks& s, ByteRange unit);

// Whether the reading joins two times that each name their own moment ("on
// 4 May at 2 pm" and "tomorrow", "at 11" and "now"): when it resolves to
// nothing they were said side by side, and neither is said wrong.
bool joins_times_apart(const Candidate& c);
// A reading that resolved to nothing: a weekday it puts on a date the date
// does not fall on refuses the weekday's times over the date's words
// (WeekdayOffItsDate), and a time said wrong leaves no piece of its range
// to be reported.
void note_unresolved(SentenceChecks& s, RangeGroup& g, const Candidate& c);
// A reading reported over `range`: what the checks of the values reported
// know of it.
void note_reported(SentenceChecks& s, const Candidate& c, ByteRange range);

// --- Checks of the values reported ---

// As many values as most sentences report: the lists of reported values
// keep this many inline, so a check allocates nothing.
inline constexpr std::size_t kUsualReported = 16;

// A flag for each value reported, which the checks of the values reported
// set.
class ReportedFlags {
public:
    explicit ReportedFlags(std::size_t n = 0) { assign(n); }
    void assign(std::size_t n) {
        flags_.clear();
        flags_.resize(n);
    }
    bool empty() const noexcept { return flags_.empty(); }
    bool& operator[](std::size_t i) noexcept { return flags_[i]; }
    bool operator[](std::size_t i) const noexcept { return flags_[i]; }

private:
    SmallVec<bool, kUsualReported> flags_;
};

// Removes the values reported that `check` refuses (asked in order, by
// their places before any removal), and their facts with them. `check`
// gives the check that refused a value, or none.
template <class Check>
void remove_reported(std::vector<ParserMatch>& out, std::vector<ReportedFacts>& facts, SelectionTrace* trace,
                     Check check) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (const std::optional<SelectionCheck> refused = check(i)) {
            note_refusal(trace, facts[i].node, facts[i].range, *refused);
            continue;
        }
        if (kept != i) {
            out[kept] = std::move(out[i]);
            facts[kept] = facts[i];
        }
        ++kept;
    }
    out.erase(out.begin() + static_cast<std::ptrdiff_t>(kept), out.end());
    facts.resize(kept);
}

// A time of every year, week or day ("in the summer", "여름", "at 5 pm")
// reported right beside a time counted from now, white space between, that
// the rules did not join to it ("two years ago | in the summer"): it is said
// of that count, and the next such time is not what was said
// (TimesLinkedApart). The count is read.
void refuse_times_of_counts_read_apart(SentenceChecks& s, std::vector<ParserMatch>& out, SelectionTrace* trace);

// A quantity said right after a currency with an article of one that no
// value reported reads and a word that sums two quantities ("a dollar and |
// fifty cents", "a pound and | twenty pence"): the cents of one of that
// currency, which the rules did not read, and no value of its own
// (PartOfASum).
void refuse_parts_after_unread_currencies(SentenceChecks& s, std::vector<ParserMatch>& out, SelectionTrace* trace);
// A value reported inside a fraction word said of a quantity that was not
// reported for it (CheckLists::fraction_words).
void refuse_values_in_fraction_words(SentenceChecks& s, std::vector<ParserMatch>& out, SelectionTrace* trace);
// A date said with a day's number the rules left apart from its month's or
// weekday's name: no time read from a piece of it (PieceOfUnreadDate), and
// no weekday (WeekdayBesideDate) or clock time (ClockApartFromItsDay) said
// with it as a day of its own.
void refuse_beside_unread_dates(SentenceChecks& s, std::vector<ParserMatch>& out, SelectionTrace* trace);
// Days said without their month in a list with a date of the month ("on the
// 5th and 6th of may", "5월 5일과 6일"): of that month, which the rules did
// not read with them, no day of this one (DaysOfUnreadMonth).
void refuse_days_listed_with_a_date(SentenceChecks& s, std::vector<ParserMatch>& out, SelectionTrace* trace);
// A clock time said without its half of the day joined by a word of two
// counts to one said with it ("at 5 or 6 am"): on that half, which the rules
// did not read with it, and no clock time on the other (ClockSaidOtherwise).
void refuse_clocks_listed_with_their_half(SentenceChecks& s, std::vector<ParserMatch>& out, SelectionTrace* trace);
// A moment counted from now by a duration said beside a unit counted from
// now the rules did not join to it ("in 2 hours ... this week"): the offset
// was meant from that unit.
void refuse_offsets_beside_units(SentenceChecks& s, std::vector<ParserMatch>& out, SelectionTrace* trace);
// A time said after the joiner of a span whose first end was refused
// (EndOfUnreadRange): that span's second end.
void refuse_second_ends(SentenceChecks& s, std::vector<ParserMatch>& out, SelectionTrace* trace);
// Values read apart that were said together: a weekday beside an offset or
// a date of another day (WeekdayBesideDate), a clock time beside a day it
// does not fall on (ClockApartFromItsDay), one part of a sum of durations
// (PartOfASum).
void refuse_times_read_apart(SentenceChecks& s, std::vector<ParserMatch>& out, SelectionTrace* trace);
// A day reported right beside a clock time that was not reported because the
// rules did not read the two together (ClockApartFromItsDay): neither is
// what was said.
void refuse_days_of_clocks_apart(SentenceChecks& s, std::vector<ParserMatch>& out, SelectionTrace* trace);
// The words after a part of the day that says no day (`part`, "the
// night"), when they count it from a day said after them: a word of
// ReadingCues::counted_from_words, then a time that names a day, which
// starts at the word (a bound, "after christmas") or after it, an of-word
// between or none ("antes | de | navidad"); none otherwise, and none where
// the rules read the word on as a time of its own ("depois de amanhã", the
// day after tomorrow). "The night after christmas" is no night of today,
// nor a time after Christmas.
std::optional<ByteRange> counted_from_a_day_after(SentenceChecks& s, ByteRange part);
// Whether the range reads a part of the day that says no day and the words
// that count it from a day after it as one time ("the evening before
// christmas"), in a reading that keeps the bound (a time before Christmas
// evening): it reads the word as a bound, which it is not.
bool joins_a_part_counted_from_a_day(SentenceChecks& s, const RangeGroup& g);
// A part of the day that says no day, reported or not, before the words
// that count it from a day (counted_from_a_day_after): no time reported
// over the part or inside those words is what was said (SaidOfWhatFollows).
void refuse_parts_counted_from_days(SentenceChecks& s, std::vector<ParserMatch>& out, SelectionTrace* trace);
// A bound said right after a unit of time that no value reported reads ("el
// mes | después de navidad", "el año | después de 2015"): the unit is
// placed by the bound's time, the cycle after or before it, and the bound
// alone is not what was said. Nor, where the unit ends a time reported
// before a bound of a time no shorter than it ("der Monat | nach dem
// nächsten Monat"), is that time.
// A time of its own after a unit ("dos veces por semana | el lunes") is
// said beside it.
void refuse_times_after_unread_units(SentenceChecks& s, std::vector<ParserMatch>& out, SelectionTrace* trace);
// Two times reported with only a word of RuleSet::links_times between
// ("クリスマスの | 次の週"), or a time counted from now that starts with a word
// of RuleSet::counts_from_before right after one that is not ("크리스마스 |
// 다음 날"), or ends with one of RuleSet::counts_from_after right before one
// ("la settimana dopo | il 20"): one is a part of the other or counted from
// it, which the rules did not read, and neither is what was said
// (TimesLinkedApart). So too a time counted from now that ends with such a
// word right before any word ("dieci minuti dopo | il film"): it is counted
// from what follows. Nor is a time linked to a weekday or a week refused for
// the count said before it ("3月の | 最終金曜日"), nor a value read from that
// count: the day of them was said.
void refuse_times_linked_apart(SentenceChecks& s, std::vector<ParserMatch>& out, SelectionTrace* trace);
// The hour or minute of now ("this hour", "esta hora", "cette heure-ci")
// said near another time the rules did not join it to ("mañana | a esta
// hora"): it is that time's hour, which the rules did not read, and neither
// is what was said (TimesLinkedApart). Beside a day that holds it ("today")
// it is confirmed.
void refuse_current_hours_beside_times(SentenceChecks& s, std::vector<ParserMatch>& out, SelectionTrace* trace);
// A day of the month, reported without its month or read only as a guess,
// and a month or a longer time of no day after it, a word of
// ReadingCues::month_links between, that the rules did not read together
// ("the 5th of next month", "le 5 du mois prochain"): the day is of that
// month, and neither alone is what was said (TimesLinkedApart).
void refuse_days_linked_to_months_apart(SentenceChecks& s, std::vector<ParserMatch>& out, SelectionTrace* trace);
// A day of the month the rules read only as a guess, reported where nothing
// joined it to a month, a weekday or a clock time, that ends in its bare
// number before a word ("the 3" of "the 3 kids"): the number counts the word,
// and no day was said (GuessedDayAlone). Asked after the checks of the values
// beside it, which read it as a day ("monday the 3").
void refuse_guessed_days(SentenceChecks& s, std::vector<ParserMatch>& out, SelectionTrace* trace);
// A time that bounds a stretch ("before 3 pm") right after a word of
// ReadingCues::negations that the rules did not read with it ("not before
// 3 pm"): the stretch meant is the other side of the bound (NegatedBound).
void refuse_negated_bounds(SentenceChecks& s, std::vector<ParserMatch>& out, SelectionTrace* trace);
// A clock time right after a word of ReadingCues::list_joiners whose time
// before it is said of each day, beside a word of every day or a rate
// ("every day at 8 am and | 8 pm", "毎日8時と | 20時に"): of each day too, no
// one time; or a clock time alone listed after a time reported on another
// day ("tomorrow at 8 am and | 8 pm"): that day's, which the rules did not
// read (ListedWithEachDay).
void refuse_times_listed_with_each_day(SentenceChecks& s, std::vector<ParserMatch>& out, SelectionTrace* trace);
// A clock time of no day said right beside a span of whole days, neither
// read with the other ("월요일부터 금요일까지 | 8시에"): the clock time is of each
// day of the span, as when the rules read them together, which no one value
// is (ClockOfEachDay).
void refuse_clocks_beside_spans_of_days(SentenceChecks& s, std::vector<ParserMatch>& out, SelectionTrace* trace);
// Whether the words right after `range` say on which zone's clock its time
// is, or those right before it, or those right after a clock time inside it
// that go on past it (RuleSet::zone_said_from, zone_said_before).
bool zone_said_beside(SentenceChecks& s, ByteRange range);
// Whether reading `c` of the range of `g` takes as one value two clock times
// listed inside it with a word of ReadingCues::list_joiners between, each
// read whole as its number and its own clock word ("8h et | 20h" read as a
// sum of 28 hours, "8 Uhr und | 20 Uhr" as 8:20 with the second "Uhr"),
// holding no reading of the second as a time (Whole: the clock times are read
// apart); or is a sum of lengths whose first part the rules read, with a word
// of ReadingCues::time_before that the sum leaves out, as a clock time ("a las
// | 8 horas y 20 horas"): nothing of it is what was said (AfterACue). A clock
// time of a number and its unit of length whose reading `scorer` gives no
// chance is no clock (said_as_a_length_only).
enum class ListedClocks { None, Whole, AfterACue };
ListedClocks reads_listed_clocks(SentenceChecks& s, RangeGroup& g, const Candidate& c, TreeScorer& scorer);
// Whether the amount of money of reading `c` over `range` starts with its
// currency said by its name, all letters and no code, right before its
// number, in a language that says names after amounts only
// (ReadingCues::currency_names_after: "won | 3 games"): before a number the
// name is another word; a sign or a code before it ("$5", "usd 5") is how
// amounts are written (CurrencyNameBefore).
bool amount_after_a_currency_name(SentenceChecks& s, const Candidate& c, ByteRange range);
// Whether a number of the parse is said over `r`.
bool a_number_said_over(const QuantitySpans& q, ByteRange r);
// A clock time read from a word and a bare number, in words or digits ("a
// dos", "à deux", "a 3"), in a language that says its hours with their
// article or their word, with a word after it that no rule reads: the
// number counts that word ("a dos cuadras", "à deux pas", "a uno de ellos",
// "voy a 3 tiendas"), as after the word of a bound ("después de 3 |
// páginas"). Where the language writes its nouns with a capital, so does a
// noun after the bare hour ("um 3 | Plätze", "ab 3 | Personen").
bool bare_hour_before_a_word(SentenceChecks& s, const Candidate& c, ByteRange range);
// The same clock time, the number in words or digits, right after a thing
// said with its article that no time ends at, in a language that says its
// hours with their article always: where that thing is set ("el volumen | a
// 5", "il volume | a otto"), no clock time; an alarm or a reminder is set to
// one ("la alarma | a 7"). Where the language says its hours without an
// article, only after a thing set to a level (ReadingCues::level_things: "le
// volume | à huit").
bool bare_hour_after_a_thing(SentenceChecks& s, const Candidate& c, ByteRange range);
// The number one said in a word after a word that makes it a pronoun
// ("this | one", "cada | uno"): no number, nor any other value of that word.
bool one_said_as_a_pronoun(SentenceChecks& s, const RangeGroup& g);
// A time said as left out of what is meant, a word of
// ReadingCues::exclusions_before right before it or one of
// ReadingCues::exclusions_after right after it ("any day except friday",
// "金曜日以外"): it is what is not meant (ExcludedTime).
void refuse_excluded_times(SentenceChecks& s, std::vector<ParserMatch>& out, SelectionTrace* trace);
// A time right after the word of a week and a word of ReadingCues::of_words
// that the rules did not read with them ("nella settimana del | 5 maggio",
// "na semana do | dia 5"): the week of that time was said, and the time
// alone is not what was said (WeekOfATime).
void refuse_times_of_weeks_said_before(SentenceChecks& s, std::vector<ParserMatch>& out, SelectionTrace* trace);
// A span said from one time to another that the parse holds ("monday to
// friday", "Montag bis Freitag") whose second end a reported time starting
// inside it reads on past its end ("friday from 9 to 5", "bis Freitag von 9
// bis 17 Uhr"): the span was said, and no reading reads it whole. That time
// and the times reported before it inside the span ("monday") are pieces of
// it, not what was said (PieceOfACutSpan).
void refuse_pieces_of_cut_spans(SentenceChecks& s, std::vector<ParserMatch>& out, SelectionTrace* trace);
// Two values reported one after the other where a rule of two values reads
// its word right after the first and the second holds its other value
// ("um fünf | vor halb neun"), and would have read them as one phrase but
// for one of its filters (RuleSet::reads_across): the phrase was said, and
// neither piece is what was said (PhraseReadApart). So too a time a rule
// joined from two such pieces ("um fünf" and "vor halb sechs morgens").
void refuse_phrases_read_apart(SentenceChecks& s, std::vector<ParserMatch>& out, SelectionTrace* trace);
// A meal or a part of the day that says no day of its own ("lunch", "le
// déjeuner", "in the evening"), reported in the same phrase as a time of one
// other day apart from it ("lunch is | tomorrow at 1 pm", "le dîner est |
// vendredi"): it is said of that day, which the rules did not join to it,
// and the day it fell on alone is not what was said (PartOfAnotherDay). The
// other time stays, unless it is a clock time outside the meal's or the
// part's hours ("dinner is | tomorrow at 7" is no 07:00).
void refuse_parts_of_other_days(SentenceChecks& s, std::vector<ParserMatch>& out, SelectionTrace* trace);
// A weekday reported right after a count of two or more said in words,
// white space between ("tra due venerdì", "dentro de dos viernes"), where
// the language names one weekday and many alike: the weekdays are counted,
// and neither the next one nor any other was said (CountedWeekday).
void refuse_counted_weekdays(SentenceChecks& s, std::vector<ParserMatch>& out, SelectionTrace* trace);
// A number with its sign said right after another number, white space
// between ("10 - 4", "pages 10 - 12", "10 minus 4"): the sign is a dash of a
// range or a subtraction, and neither number is what was said
// (SignAfterANumber).
void refuse_signs_after_numbers(SentenceChecks& s, std::vector<ParserMatch>& out, SelectionTrace* trace);
// The bare number after a duration or an amount that no rule read with it
// ("1 hora y 20", see sum_without_its_unit) is no number of its own: the
// whole or nothing.
void refuse_parts_of_sums_unread(SentenceChecks& s, std::vector<ParserMatch>& out, SelectionTrace* trace);

}  // namespace grammar::selection
