/*
 * Builds a rule set in which number rules yield values that the time rules then consume, such as a
 * number before "hours" or "o'clock". Each production reads its matches, calls the value
 * operations and returns a Dimension or an error that refuses the combination. build registers the
 * number rules, then the time rules, and hands back the finished set; the first rule that fails to
 * register ends the build with its error.
 */
#pragma once
// A small grammar of our own that exercises the engine the way the
// languages do: number words and digits, composition, sign, K/M/G suffix,
// per cent, decimal hours, clock hours and a few time compositions.

#include <memory>

#include "grammar/engine/predicates.hpp"
#include "grammar/engine/registry.hpp"
#include "grammar/engine/rule.hpp"
#include "vokra/common/try.hpp"
#include "grammar/engine/value_ops.hpp"
#include "grammar/time_values.hpp"

namespace grammar::sample {

inline GrammarResult<Dimension> hour_value(std::int64_t hour, bool is_12_clock) {
    // The range is checked before the cast, which would turn a negative hour into a huge unsigned
    // one. Both 0 and 24 are let through.
    if (hour < 0 || hour > 24) return std::unexpected(rule_error());
    VOKRA_TRY_ASSIGN(auto value, make_hour(static_cast<std::uint32_t>(hour), is_12_clock));
    return Dimension(value);
}

// With no grain given, compose_numbers lets only a value below one follow, so a plain 5 does not
// take in a 3 after it.
inline Dimension integer(std::int64_t v, std::optional<std::uint8_t> grain = std::nullopt) {
    IntegerValue i;
    i.value = v;
    i.grain = grain;
    return Dimension(i);
}

inline GrammarResult<void> add_number_rules(RuleSetBuilder& b) {
    VOKRA_TRY(b.rule("integer (numeric)").text(R"(\d+)").produce([](const RegexMatch& m) -> GrammarResult<Dimension> {
        // The pattern sets no limit on length; a run of digits too long for 64 bits is refused by
        // read_integer.
        VOKRA_TRY_ASSIGN(auto value, read_integer(m.text(0)));
        return integer(value);
    }));
    VOKRA_TRY(b.rule("integer with thousands separator ,")
                    .text(R"(\d{1,3}(,\d\d\d){1,5})")
                    .produce([](const RegexMatch& m) -> GrammarResult<Dimension> {
                        // The pattern guarantees groups of three, which read_grouped_integer
                        // itself does not check. At most 18 digits can match, so the value cannot
                        // overflow; "0,457" is still refused for its leading zero.
                        VOKRA_TRY_ASSIGN(auto value, read_grouped_integer(m.whole(), ','));
                        return integer(value);
                    }));
    VOKRA_TRY(b.rule("integer (1..9)")
                    .text("(one|two|three|four|five|six|seven|eight|nine)")
                    .produce([](const RegexMatch& m) -> GrammarResult<Dimension> {
                        static constexpr std::string_view words[] = {"one", "two", "three", "four", "five",
                                                                     "six", "seven", "eight", "nine"};
                        VOKRA_TRY_ASSIGN(const auto w, m.text(1));
                        // The value is the position in the list plus one, so the list must stay in
                        // counting order and the bound must match its length.
                        for (std::size_t i = 0; i < 9; ++i) {
                            if (words[i] == w) return integer(static_cast<std::int64_t>(i) + 1);
                        }
                        return std::unexpected(rule_error());
                    }));
    VOKRA_TRY(b.rule("integer (20..90)")
                    .text("(twenty|thirty|forty|fifty)")
                    .produce([](const RegexMatch& m) -> GrammarResult<Dimension> {
                        VOKRA_TRY_ASSIGN(const auto w, m.text(1));
                        // The last branch takes whatever else the pattern admits, which is only
                        // "fifty"; another word in the pattern needs its own branch here.
                        const std::int64_t v = w == "twenty" ? 20 : w == "thirty" ? 30 : w == "forty" ? 40 : 50;
                        // Grain 1 leaves room for a number below ten, so "twenty" takes "five" and
                        // refuses "thirty".
                        return integer(v, 1);
                    }));
    VOKRA_TRY(b.rule("hundred").text("hundred").produce([](const RegexMatch&) -> GrammarResult<Dimension> {
        // Grain 2 takes anything below 100: "hundred twenty five" can grow as 100 + 20 = 120 and
        // then 125, or as 100 + 25. "five hundred" does not compose, since 5 has no grain.
        return integer(100, 2);
    }));
    VOKRA_TRY(b.rule("intersect")
                    .number(pred::has_grain)
                    .number()
                    .produce([](const FilterMatch<NumberPayload>& a,
                                const FilterMatch<NumberPayload>& c) -> GrammarResult<Dimension> {
                        // The filter asks only for a grain on the first number; whether the second
                        // one fits under it is decided in compose_numbers.
                        VOKRA_TRY_ASSIGN(auto value, compose_numbers(*a, *c));
                        return Dimension(value);
                    }));
    VOKRA_TRY(b.rule("numbers prefix with -, negative or minus")
                    .text("-|minus|negative")
                    .number(pred::not_prefixed)
                    .produce([](const RegexMatch&, const FilterMatch<NumberPayload>& n) -> GrammarResult<Dimension> {
                        // The sign has to go on after composition, because compose_numbers refuses
                        // negative parts: "minus twenty five" is the negated 25, never -20 with 5
                        // added.
                        VOKRA_TRY_ASSIGN(auto value, apply_negative_sign(*n));
                        return Dimension(value);
                    }));
    VOKRA_TRY(b.rule("numbers suffixes (K, M, G)")
                    .number(pred::not_suffixed)
                    .text_not_followed_by("([kmg])", "[a-z]")
                    .produce([](const FilterMatch<NumberPayload>& n, const RegexMatch& s) -> GrammarResult<Dimension> {
                        VOKRA_TRY_ASSIGN(auto word, s.text(1));
                        VOKRA_TRY_ASSIGN(auto value, apply_multiplier_suffix(*n, word));
                        return Dimension(value);
                    }));
    VOKRA_TRY(b.rule("decimal number")
                    .text(R"((\d+)\.(\d+))")
                    .produce([](const RegexMatch& m) -> GrammarResult<Dimension> {
                        FloatValue f;
                        // m.whole() keeps the point and both digit groups together, so zeros after
                        // the point hold their place, as in "3.05".
                        VOKRA_TRY_ASSIGN(f.value, read_decimal(m.whole(), '.'));
                        return Dimension(f);
                    }));
    VOKRA_TRY(b.rule("<number> per cent")
                    .number()
                    .text("%|per ?cent")
                    .produce([](const FilterMatch<NumberPayload>& n, const RegexMatch&) -> GrammarResult<Dimension> {
                        // The percentage keeps the number as said: "12%" holds 12.0, not 0.12.
                        return Dimension(Percentage{number_as_float(*n)});
                    }));
    return {};
}

inline GrammarResult<void> add_time_rules(RuleSetBuilder& b) {
    VOKRA_TRY(b.rule("<integer> o'clock")
                    .integer(pred::integer_between(0, 24))
                    .text("o'?clock")
                    .produce([](const FilterMatch<IntegerValue>& h, const RegexMatch&) -> GrammarResult<Dimension> {
                        // Hours up to 12 are passed on as 12-hour clock readings, and 13 to 24 are
                        // not: 3 gives true, 15 gives false.
                        return hour_value(h->value, h->value <= 12);
                    }));
    // The minutes are optional in the expression; a production that needs
    // them refuses the combination where they are absent.
    VOKRA_TRY(b.rule("hh h mm")
                    .text(R"((\d{1,2})h(\d\d)?)")
                    .produce([](const RegexMatch& m) -> GrammarResult<Dimension> {
                        VOKRA_TRY_ASSIGN(const auto hour, read_integer(m.text(1)));
                        VOKRA_TRY_ASSIGN(const auto minute, read_integer(m.text(2)));
                        // Two digits can spell 60 to 99, which are no minutes of an hour.
                        if (minute > 59) return std::unexpected(rule_error());
                        return hour_value(hour, false);
                    }));
    VOKRA_TRY(b.rule("hh h").text(R"((\d{1,2})h)").produce([](const RegexMatch& m) -> GrammarResult<Dimension> {
        VOKRA_TRY_ASSIGN(auto value, read_integer(m.text(1)));
        // The pattern admits up to 99; hour_value refuses whatever lies above 24.
        return hour_value(value, false);
    }));
    VOKRA_TRY(b.rule("<decimal> hours")
                    .text(R"((\d+)\.(\d+) ?hours?)")
                    .produce([](const RegexMatch& m) -> GrammarResult<Dimension> {
                        VOKRA_TRY_ASSIGN(const auto hours, m.text(1));
                        VOKRA_TRY_ASSIGN(const auto fraction, m.text(2));
                        // The fraction is passed as text because its length matters: "2.5 hours"
                        // gives 120 + 30 = 150 minutes, and "2.05 hours" gives 120 + 3 = 123.
                        VOKRA_TRY_ASSIGN(const auto minutes, decimal_hours_to_minutes(hours, fraction));
                        DurationAmount d;
                        d.period = Period(Grain::Minute, minutes);
                        return Dimension(d);
                    }));
    VOKRA_TRY(b.rule("hours (unit-of-duration)").text("hours?").produce([](const RegexMatch&) -> GrammarResult<Dimension> {
        // Yields the bare unit without a count; the next rule joins it to an integer.
        return Dimension(UnitOfDuration{Grain::Hour});
    }));
    VOKRA_TRY(b.rule("<integer> <unit-of-duration>")
                    .integer(pred::not_prefixed)
                    .unit_of_duration()
                    .produce([](const FilterMatch<IntegerValue>& n,
                                const FilterMatch<UnitOfDuration>& u) -> GrammarResult<Dimension> {
                        DurationAmount d;
                        d.period = Period(u->grain, n->value);
                        return Dimension(d);
                    }));
    VOKRA_TRY(b.rule("<duration> <integer>")
                    .duration()
                    .integer(pred::integer_between(1, 59))
                    .produce([](const FilterMatch<DurationAmount>& d,
                                const FilterMatch<IntegerValue>& n) -> GrammarResult<Dimension> {
                        // "2 hours 30" becomes 2 hours 30 minutes. The range 1 to 59 suits minutes
                        // and seconds, but the grain is chosen from the duration alone, so a
                        // duration held in minutes takes the number as seconds.
                        VOKRA_TRY_ASSIGN(auto value, period_add_in_finer_grain(*d, n->value));
                        return Dimension(value);
                    }));
    VOKRA_TRY(b.rule("at <time-of-day>")
                    .text("at")
                    .time(pred::form_is(FormKind::TimeOfDay))
                    .produce([](const RegexMatch&, const FilterMatch<TimeValue>& t) -> GrammarResult<Dimension> {
                        // The match gives read-only access, so latent is cleared on a copy and the
                        // matched value stays as it was.
                        TimeValue copy = *t;
                        copy.latent = false;
                        return Dimension(std::move(copy));
                    }));
    return {};
}

// The whole sample grammar with the given boundary lists.
inline GrammarResult<RuleSet> build(BoundaryList words = word_boundaries(Language::EN),
                                    BoundaryList matches = match_boundaries(Language::EN)) {
    RuleSetBuilder b(std::move(words), std::move(matches));
    VOKRA_TRY(add_number_rules(b));
    VOKRA_TRY(add_time_rules(b));
    // build is called on an rvalue, so the builder is given up here and must not be used
    // afterwards.
    return std::move(b).build();
}

}  // namespace grammar::sample
