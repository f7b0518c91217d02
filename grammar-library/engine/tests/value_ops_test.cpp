/*
 * Checks the arithmetic and text tests that work on single numbers, durations and money amounts,
 * calling the free functions directly, with no rule set built. The larger tests walk a table whose
 * rows pair inputs with an expected result, and an empty expectation means the call must be
 * refused. The loops test for refusal before they look inside the result, because a refused result
 * holds an error and no value. Several tests feed one call's result back into a function to show
 * which results can be built on further. The tests share only the two payload helpers and keep no
 * state between them.
 */
#include <gtest/gtest.h>

#include <limits>

#include "grammar/engine/value_ops.hpp"

namespace grammar {
namespace {

// The grain is the power of ten below which a further part may be added: 20 with grain 1 leaves
// room for 0 to 9. Left empty, the number takes no further part. An empty combination differs from
// false, and the guarded composition below depends on that.
NumberPayload integer_payload(std::int64_t v, std::optional<std::uint8_t> grain = std::nullopt,
                              std::optional<bool> combination = std::nullopt) {
    IntegerValue i;
    i.value = v;
    i.grain = grain;
    i.combination = combination;
    return i;
}
NumberPayload real(double v) {
    FloatValue f;
    f.value = v;
    return f;
}

// A second part must be smaller than ten to the first part's grain, and the sum takes the grain of
// the second part. So 100 (grain 2) + 20 (grain 1) gives 120 with grain 1, which can still take 3.
// The resulting 123 has no grain and is closed.
TEST(ComposeNumbers, MagnitudeLimitsAndSigns) {
    struct Case {
        const char* name;
        NumberPayload a, b;
        std::optional<std::int64_t> value;  // none: refused
        std::optional<std::uint8_t> grain;
    };
    const Case cases[] = {
        {"20 + 5", integer_payload(20, 1), integer_payload(5), 25, std::nullopt},
        {"100 + 20 keeps the second grain", integer_payload(100, 2), integer_payload(20, 1), 120, 1},
        {"120 + 3", integer_payload(120, 1), integer_payload(3), 123, std::nullopt},
        {"20 + 20", integer_payload(20, 1), integer_payload(20), std::nullopt, std::nullopt},
        {"5 without grain + 1", integer_payload(5), integer_payload(1), std::nullopt, std::nullopt},
        {"negative part", integer_payload(20, 1), integer_payload(-5), std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        auto r = compose_numbers(c.a, c.b);
        if (!c.value) {
            // This has to stop the test on failure: the next line reads the error, which exists
            // only when the call was refused.
            ASSERT_FALSE(r) << c.name;
            EXPECT_TRUE(r.error().is_rule_error()) << c.name;
            continue;
        }
        ASSERT_TRUE(r) << c.name;
        const auto& i = std::get<IntegerValue>(*r);
        EXPECT_EQ(i.value, *c.value) << c.name;
        EXPECT_EQ(i.grain, c.grain) << c.name;
        // The plain form leaves the combination empty; only the guarded form, tested next, is seen
        // to mark its result.
        EXPECT_FALSE(i.combination.has_value()) << c.name;
    }
    // A float second part turns the sum into a FloatValue, so the result is read from that
    // alternative and carries no integer grain.
    auto mixed = compose_numbers(integer_payload(20, 1), real(0.5));
    ASSERT_TRUE(mixed);
    EXPECT_EQ(std::get<FloatValue>(*mixed).value, 20.5);
}

// A combination of false on the second part causes the refusal. The guarded form puts that same
// mark on its result when the second part has a grain, as with 2000 + 300, so such a sum cannot
// serve as a second part again. With a second part that has no grain, as in 20 + 5, the mark stays
// empty.
TEST(ComposeNumbers, GuardedFormRefusesSecondPartsAlreadyComposed) {
    EXPECT_FALSE(compose_numbers_guarded(integer_payload(2000, 3), integer_payload(5, std::nullopt, false)));
    auto with_grain = compose_numbers_guarded(integer_payload(2000, 3), integer_payload(300, 2));
    ASSERT_TRUE(with_grain);
    EXPECT_EQ(std::get<IntegerValue>(*with_grain).value, 2300);
    EXPECT_EQ(std::get<IntegerValue>(*with_grain).combination, std::optional<bool>(false));
    auto plain = compose_numbers_guarded(integer_payload(20, 1), integer_payload(5, std::nullopt, true));
    ASSERT_TRUE(plain);
    EXPECT_FALSE(std::get<IntegerValue>(*plain).combination.has_value());
}

// The added count goes to the grain just under the finest one present: hours and minutes together
// receive seconds, not minutes again. A period that already ends in seconds has nothing finer, and
// an empty period has no grain to start from, so both are refused.
TEST(PeriodAddInFinerGrain, ReceivingGrainAndLimits) {
    struct Case {
        Period period;
        std::optional<Grain> receives;
    };
    Period hour_minute(Grain::Hour, 2);
    hour_minute.set(Grain::Minute, 30);
    const Case cases[] = {
        {Period(Grain::Hour, 2), Grain::Minute}, {Period(Grain::Year, 1), Grain::Month},
        {Period(Grain::Week, 3), Grain::Day},    {hour_minute, Grain::Second},
        {Period(Grain::Second, 10), std::nullopt}, {Period(), std::nullopt},
    };
    for (const auto& c : cases) {
        DurationAmount d;
        d.period = c.period;
        auto r = period_add_in_finer_grain(d, 7);
        if (!c.receives) {
            EXPECT_FALSE(r);
            continue;
        }
        ASSERT_TRUE(r);
        EXPECT_EQ(r->period.get(*c.receives), 7);
        // One more grain than before shows that the 7 took a field of its own instead of being
        // added to a count already there.
        EXPECT_EQ(r->period.present_count(), c.period.present_count() + 1);
        EXPECT_EQ(r->combination, std::optional<bool>(false));
    }
}

// The decimal part is a fraction of an hour, so its leading zeros count: "2" and "05" give 120 +
// 0.05 * 60 = 123. What is left under a minute is dropped: 0.333 * 60 = 19.98 gives 19. The last
// row fails only in the multiplication: its hours fit in 64 bits, but times 60 they pass the limit
// by 53.
TEST(DecimalHours, MinutesAndUnreadableParts) {
    const std::tuple<const char*, const char*, std::optional<std::int64_t>> cases[] = {
        {"1", "5", 90},     {"1", "25", 75},  {"2", "05", 123}, {"0", "333", 19}, {"1", "05", 63},
        {"1", "", std::nullopt},                         // empty decimal part
        {"1", "\xEF\xBC\x95", std::nullopt},             // full-width digit
        {"99999999999999999999", "5", std::nullopt},     // beyond 64 bits
        {"1", "1234567890123456789012", std::nullopt},   // too many decimals for the arithmetic
        {"153722867280912931", "0", std::nullopt},       // hours * 60 overflows
    };
    for (const auto& [integer_text, decimal_text, minutes] : cases) {
        auto r = decimal_hours_to_minutes(integer_text, decimal_text);
        if (!minutes) {
            ASSERT_FALSE(r) << integer_text << "." << decimal_text;
            EXPECT_TRUE(r.error().is_rule_error());
        } else {
            ASSERT_TRUE(r) << integer_text << "." << decimal_text;
            EXPECT_EQ(*r, *minutes);
        }
    }
}

TEST(NumberReading, DigitsSeparatorsDecimalsSignsAndSuffixes) {
    EXPECT_EQ(read_integer("-42").value(), -42);
    EXPECT_EQ(read_integer("+7").value(), 7);
    // The lowest value has no positive counterpart in 64 bits, so reading the digits first and
    // negating afterwards would overflow here.
    EXPECT_EQ(read_integer("-9223372036854775808").value(), std::numeric_limits<std::int64_t>::min());
    for (const char* bad : {"", "-", "9223372036854775808", "12a", "\xD9\xA1", "1 2"}) {
        auto r = read_integer(bad);
        ASSERT_FALSE(r) << bad;
        EXPECT_TRUE(r.error().is_rule_error());
    }
    // The 32-bit fields of time values: the width is checked too.
    using Text = GrammarResult<std::string_view>;
    // These readers take a result, not a bare text, so a text that could not be obtained can be
    // passed straight in. The unexpected value a few lines down comes out as an error, not as a
    // number.
    EXPECT_EQ(read_uint32(Text("4294967295")).value(), 4294967295u);
    EXPECT_EQ(read_int32(Text("-2147483648")).value(), std::numeric_limits<std::int32_t>::min());
    for (const char* bad : {"4294967296", "-1", "２０１９"}) {
        EXPECT_FALSE(read_uint32(Text(bad))) << bad;
    }
    EXPECT_FALSE(read_int32(Text("2147483648")));
    EXPECT_TRUE(read_uint32(Text(std::unexpected(rule_error()))).error().is_rule_error());
    EXPECT_EQ(read_grouped_integer("1,000,000", ',').value(), 1000000);
    // A separator needs digits on both sides, so an empty group is refused in the middle and at
    // the start alike.
    EXPECT_FALSE(read_grouped_integer("1,,000", ','));
    EXPECT_FALSE(read_grouped_integer(",100", ','));
    EXPECT_EQ(read_decimal("3,5", ',').value(), 3.5);
    // An empty whole part counts as zero, while a second decimal sign is refused.
    EXPECT_EQ(read_decimal(".5", '.').value(), 0.5);
    EXPECT_FALSE(read_decimal("1.2.3", '.'));
    EXPECT_EQ(spoken_decimal(3, "14").value(), 3.14);
    EXPECT_FALSE(spoken_decimal(3, ""));

    auto negative = apply_negative_sign(integer_payload(5));
    ASSERT_TRUE(negative);
    EXPECT_EQ(std::get<IntegerValue>(*negative).value, -5);
    // The sign is refused on a number that is already negative, so applying it twice does not
    // bring back 5.
    EXPECT_FALSE(apply_negative_sign(*negative));
    auto thousands = apply_multiplier_suffix(integer_payload(10), "K");
    ASSERT_TRUE(thousands);
    EXPECT_EQ(std::get<IntegerValue>(*thousands).value, 10000);
    // The refusal is not about size: 10,000 times a thousand would fit easily.
    EXPECT_FALSE(apply_multiplier_suffix(*thousands, "k"));
    // The largest value divided by ten leaves room for a factor of ten and no more.
    EXPECT_FALSE(apply_multiplier_suffix(integer_payload(std::numeric_limits<std::int64_t>::max() / 10), "g"));
    EXPECT_FALSE(apply_multiplier_suffix(integer_payload(1), "t"));
}

// The grain is the power of ten to multiply by, and an integer product carries it on, so 3,000,000
// with grain 6 can still take a part below a million. 1.1 has no exact binary form, yet its
// product must come out as the integer 1,100,000. Zero, negative numbers and products beyond 64
// bits are refused.
TEST(ScaleNumber, DecimalsBeforeAScaleWordStayWhole) {
    struct Case {
        NumberPayload n;
        std::uint8_t grain;
        std::optional<NumberPayload> expected;  // none: refused
    };
    auto with_grain = [](std::int64_t v, std::uint8_t g) { return integer_payload(v, g); };
    const Case cases[] = {
        {integer_payload(3), 6, with_grain(3'000'000, 6)},
        {real(2.5), 6, with_grain(2'500'000, 6)},
        {real(1.1), 6, with_grain(1'100'000, 6)},
        {real(0.25), 3, with_grain(250, 3)},
        // More decimals than the scale has zeros: the product stays a float.
        {real(1.2345), 3, real(1234.5)},
        {integer_payload(0), 3, std::nullopt},
        {integer_payload(-2), 3, std::nullopt},
        {real(-1.5), 6, std::nullopt},
        {integer_payload(std::numeric_limits<std::int64_t>::max() / 10), 9, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto r = scale_number(c.n, c.grain);
        if (!c.expected) {
            EXPECT_FALSE(r) << number_as_float(c.n);
            continue;
        }
        ASSERT_TRUE(r) << number_as_float(c.n);
        // Compares whole payloads: the same amount held as a float, or with another grain, fails.
        EXPECT_EQ(*r, *c.expected) << number_as_float(c.n);
    }
}

// The whole count stays in its unit and the rest is carried down: half of 7 days is 3.5, giving 3
// days, and the half day left gives 12 hours. A whole count of zero is left out, so 0.5 hours is
// 30 minutes with no hour entry. Half a second has no finer grain to go to and is refused, as are
// negative counts.
TEST(DecimalDuration, TheFractionGoesToTheFinerGrains) {
    struct Case {
        double count;
        Grain unit;
        std::optional<Period> expected;
    };
    auto period = [](std::initializer_list<std::pair<Grain, std::int64_t>> counts) {
        Period p;
        for (auto [g, n] : counts) p.set(g, n);
        return p;
    };
    const Case cases[] = {
        {2.5, Grain::Day, period({{Grain::Day, 2}, {Grain::Hour, 12}})},
        {1.5, Grain::Hour, period({{Grain::Hour, 1}, {Grain::Minute, 30}})},
        {1.1, Grain::Hour, period({{Grain::Hour, 1}, {Grain::Minute, 6}})},
        {0.5, Grain::Hour, period({{Grain::Minute, 30}})},
        {1.5, Grain::Week, period({{Grain::Week, 1}, {Grain::Day, 3}, {Grain::Hour, 12}})},
        {2.25, Grain::Year, period({{Grain::Year, 2}, {Grain::Month, 3}})},
        {3.0, Grain::Minute, period({{Grain::Minute, 3}})},
        {0.5, Grain::Second, std::nullopt},
        {-1.5, Grain::Hour, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto r = decimal_duration(c.count, c.unit);
        if (!c.expected) {
            EXPECT_FALSE(r) << c.count;
            continue;
        }
        ASSERT_TRUE(r) << c.count;
        // The whole period is compared, so a stray second left by binary rounding of 1.1 hours
        // would fail.
        EXPECT_EQ(r->period, *c.expected) << c.count << " gave " << debug_text(r->period);
        EXPECT_EQ(r->precision, Precision::Exact);
    }
}

// Sums, cents and points give the double nearest to the decimal the parts
// spell, where plain binary arithmetic lands a unit of the last place away.
TEST(DecimalArithmetic, ResultsKeepTheDigitsOfTheirParts) {
    struct Case {
        const char* name;
        double got;
        double expected;
    };
    // The last argument of point_value is the number of zeros said before the digits: 7 after two
    // zeros gives .007. That of decimal_shift is a power of ten. At 2^53 neighbouring doubles lie
    // 2 apart, so adding 0.5 changes nothing there.
    const Case cases[] = {
        {"1 + 0.14", decimal_sum(1, 0.14), 1.14},
        {"0.1 + 0.2", decimal_sum(0.1, 0.2), 0.3},
        {"1234567 + 0.89", decimal_sum(1234567, 0.89), 1234567.89},
        {"-3 + 0.2", decimal_sum(-3, 0.2), -2.8},
        // Beyond 53 bits of digits the binary sum stands.
        {"2^53 + 0.5", decimal_sum(0x1p53, 0.5), 0x1p53 + 0.5},
        {"1 euro 14", amount_plus_cents(MoneyValue{.value = 1}, 14).value, 1.14},
        {"10 euros 99", amount_plus_cents(MoneyValue{.value = 10}, 99).value, 10.99},
        {"3 dollars 20", amount_plus_cents(MoneyValue{.value = 3}, 20).value, 3.2},
        {"1234567 dollars 89", amount_plus_cents(MoneyValue{.value = 1234567}, 89).value, 1234567.89},
        {"3 dollars 2.5 cents", amount_plus_cents(MoneyValue{.value = 3}, 2.5).value, 3.025},
        {"zero point three", point_value(0, 3, 0), 0.3},
        {"one point fourteen", point_value(1, 14, 0), 1.14},
        {"three point oh oh seven", point_value(3, 7, 2), 3.007},
        {"two point 0.5", point_value(2, 0.5, 0), 2.0005},
        {"0.14 x 10", decimal_shift(0.14, 1), 1.4},
        {"0.07 x 10", decimal_shift(0.07, 1), 0.7},
        {"1.2345 x 1000", decimal_shift(1.2345, 3), 1234.5},
    };
    // Exact equality is intended: a tolerance would let 0.30000000000000004 pass for 0.3.
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.name;
    // The cents keep the amount's currency and are exact.
    const MoneyValue m = amount_plus_cents(MoneyValue{.value = 3, .unit = "EUR", .precision = Precision::Approximate}, 50);
    // The amount goes in as Approximate, so this also shows that its precision is replaced, not
    // inherited.
    EXPECT_EQ(m, (MoneyValue{.value = 3.5, .unit = "EUR", .precision = Precision::Exact}));
}

// Offsets are bytes, with the end excluded. Joining takes a separator touching the range and a
// digit right beyond it: "50" in "3,50" is joined, but a space after the comma or a full stop at
// the end of the text breaks the link.
TEST(JoinedToLongerNumber, DigitsJoinedBySeparatorsToMoreDigits) {
    EXPECT_TRUE(joined_to_longer_number("3,50", 2, 4));
    EXPECT_TRUE(joined_to_longer_number("3,50", 0, 1));
    EXPECT_TRUE(joined_to_longer_number("1.000 euros", 2, 5));
    EXPECT_FALSE(joined_to_longer_number("3,50", 0, 4));
    EXPECT_FALSE(joined_to_longer_number("3, 50", 3, 5));
    EXPECT_FALSE(joined_to_longer_number("fin. 12", 5, 7));
    EXPECT_FALSE(joined_to_longer_number("12.", 0, 2));
}

// The offset is that of the sign, and the character before it decides. "é" takes two bytes, so the
// sign stands at 2 and the byte before it is only the tail of a letter, which must still count as
// one. At offset 0 there is nothing before the sign to join.
TEST(JoinedToWordBefore, OnlyALetterOrDigitJoinsASign) {
    EXPECT_TRUE(joined_to_word_before("10-12", 2));
    EXPECT_TRUE(joined_to_word_before("vingt-deux", 5));
    EXPECT_TRUE(joined_to_word_before("é-5", 2));
    EXPECT_FALSE(joined_to_word_before("-5", 0));
    EXPECT_FALSE(joined_to_word_before("de -5", 3));
    EXPECT_FALSE(joined_to_word_before("(-5)", 1));
}

}  // namespace
}  // namespace grammar
