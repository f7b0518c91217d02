/*
 * Reads matched text into integers, decimals and durations, and combines or rescales values that
 * rules have already produced. Integer work goes through overflow-checked helpers, while decimal
 * results are rounded back to the digits their inputs were written with, so that 0.1 and 0.2 add
 * to 0.3. Input that cannot be represented or combined is usually refused with rule_error(), which
 * the calling rule passes on. Number values also carry a grain, the power of ten below which a
 * following number may be added, and flags that stop a sign or a suffix from being applied twice.
 * Nothing here keeps state between calls.
 */
#include "grammar/engine/value_ops.hpp"

#include "grammar/engine/boundary.hpp"
#include "vokra/common/try.hpp"

#include <algorithm>
#include <charconv>
#include <optional>
#include <cmath>
#include <limits>
#include <string>

namespace grammar {

namespace {

// 10^g by repeated squaring, wrapping on overflow as 64-bit arithmetic does.
std::uint64_t pow10_wrapping(std::uint64_t g) {
    // For g = 5 (binary 101) the low bit takes 10, base becomes 100 and then 10^4, and the top bit
    // gives 10 * 10^4 = 10^5. Results are exact up to g = 19; from g = 64 on the result is 0,
    // because 10^64 is a multiple of 2^64.
    std::uint64_t result = 1;
    std::uint64_t base = 10;
    while (g > 0) {
        if (g & 1u) result *= base;
        base *= base;
        g >>= 1u;
    }
    return result;
}

// The builtin writes the wrapped value to out even on overflow, so out counts only when the call
// returns true. The operands come by value, so out may be the same variable as one of them, as in
// read_integer.
bool checked_mul(std::int64_t a, std::int64_t b, std::int64_t& out) { return !__builtin_mul_overflow(a, b, &out); }
bool checked_add(std::int64_t a, std::int64_t b, std::int64_t& out) { return !__builtin_add_overflow(a, b, &out); }

std::optional<bool> combination_of(const NumberPayload& n) {
    return std::visit([](const auto& v) { return v.combination; }, n);
}

// The shortest text that reads back as a value, without an exponent (empty
// when it does not fit: no finite double needs more than 330 characters).
struct ShortestFixed {
    // The characters have no terminating zero; size alone marks their end. text() points into this
    // buffer, so the struct must outlive the view.
    char buf[340];
    std::size_t size = 0;
    std::string_view text() const { return {buf, size}; }
};
ShortestFixed shortest_fixed(double v) {
    ShortestFixed s;
    // Without a precision argument, to_chars writes the fewest digits that still identify the
    // double. On failure size stays 0, which readers see as empty text.
    const auto r = std::to_chars(s.buf, s.buf + sizeof s.buf, v, std::chars_format::fixed);
    if (r.ec == std::errc()) s.size = static_cast<std::size_t>(r.ptr - s.buf);
    return s;
}

// Digits after the point in the shortest text of v.
std::int64_t fraction_digits(double v) {
    // 0.25 is written "0.25": size 4 with the dot at index 1 leaves 4 - 1 - 1 = 2 digits. A whole
    // value has no dot and gives 0.
    const ShortestFixed fixed = shortest_fixed(v);
    const auto dot = fixed.text().find('.');
    return dot == std::string_view::npos ? 0 : static_cast<std::int64_t>(fixed.size - dot - 1);
}

// The double nearest to x written with `places` decimals, x lying within far
// less than half a unit of the last place of that decimal: the decimal's
// digits, as a whole number below 2^53, divided by an exact power of ten
// round once, to the nearest. None when either is out of reach.
std::optional<double> nearest_decimal(double x, std::int64_t places) {
    // 10^22 is the largest power of ten a double holds exactly.
    if (places < 0 || places > 22) return std::nullopt;
    // Each intermediate power up to 10^22 is exact, so this loop adds no rounding error of its
    // own.
    double scale = 1.0;
    for (std::int64_t k = 0; k < places; ++k) scale *= 10.0;
    // 0.1 + 0.2 arrives as 0.30000000000000004; with one place it scales to about 3, rounds to
    // exactly 3, and 3 / 10 gives the double nearest to 0.3.
    const double digits = std::round(x * scale);
    // Written as a negated comparison so that NaN and infinity are refused too.
    if (!(std::fabs(digits) < 0x1p53)) return std::nullopt;
    return digits / scale;
}

}  // namespace

// An integer beyond 2^53 may be rounded to the nearest double here. std::get would throw for a
// third alternative, which inside noexcept ends the program, so a new payload type needs its own
// branch.
double number_as_float(const NumberPayload& n) noexcept {
    if (const auto* i = std::get_if<IntegerValue>(&n)) return static_cast<double>(i->value);
    return std::get<FloatValue>(n).value;
}

// Adds a smaller number to the one said before it, provided it fits below the first one's grain.
// 20 with grain 1 has the limit 10, so it takes 5 and gives 25 but refuses 30. Without a grain, or
// with a float first, the limit is 1, so only a value below one, such as 0.5 after 3, can follow.
GrammarResult<NumberPayload> compose_numbers(const NumberPayload& a, const NumberPayload& b) {
    std::uint64_t g = 0;
    if (const auto* ai = std::get_if<IntegerValue>(&a); ai != nullptr && ai->grain) g = *ai->grain;
    const auto limit = static_cast<double>(pow10_wrapping(g));
    const double bv = number_as_float(b);
    // The negated form refuses NaN as well. A negative b passes here and is caught by the check on
    // both signs below.
    if (!(bv < limit)) return std::unexpected(rule_error());
    const double av = number_as_float(a);
    if (!(av >= 0.0 && bv >= 0.0)) return std::unexpected(rule_error());
    const auto* ai = std::get_if<IntegerValue>(&a);
    const auto* bi = std::get_if<IntegerValue>(&b);
    if (ai != nullptr && bi != nullptr) {
        IntegerValue r;
        // Both values are non-negative; a wrapping sum would be a wrong value.
        if (!checked_add(ai->value, bi->value, r.value)) return std::unexpected(rule_error());
        // The sum takes the grain of its last part, so that it can go on growing: 100 (grain 2)
        // and 20 (grain 1) give 120 with grain 1, which still takes a 5 but no second 20.
        r.grain = bi->grain;
        r.precision = Precision::Exact;
        return NumberPayload{r};
    }
    FloatValue r;
    // Adding through decimal_sum keeps the written decimals instead of the binary rounding error
    // of a plain sum.
    r.value = decimal_sum(av, bv);
    r.precision = Precision::Exact;
    return NumberPayload{r};
}

// Compares with an explicit false, so a second number whose combination is unset or true is let
// through. The first number's flag is not looked at.
GrammarResult<NumberPayload> compose_numbers_guarded(const NumberPayload& a, const NumberPayload& b) {
    if (combination_of(b) == std::optional<bool>(false)) return std::unexpected(rule_error());
    auto r = compose_numbers(a, b);
    if (!r) return r;
    if (auto* i = std::get_if<IntegerValue>(&*r)) {
        // A sum that still has a grain is marked false and therefore cannot be the second part of
        // another guarded composition; one without a grain has its mark cleared. Float sums are
        // marked false without exception.
        i->combination = i->grain ? std::optional<bool>(false) : std::nullopt;
    } else {
        std::get<FloatValue>(*r).combination = false;
    }
    return r;
}

// Reads a bare number after a duration as a count of the next finer grain: 2 hours and 30 give 2
// hours 30 minutes. The target is finer than the finest grain present, so set cannot replace a
// count that is already there.
GrammarResult<DurationAmount> period_add_in_finer_grain(const DurationAmount& d, std::int64_t n) {
    const auto finest = d.period.finest_grain();
    if (!finest) return std::unexpected(rule_error());
    Grain target;
    switch (*finest) {
    case Grain::Year:
    case Grain::Quarter: target = Grain::Month; break;
    case Grain::Month:
    case Grain::Week: target = Grain::Day; break;
    case Grain::Day: target = Grain::Hour; break;
    case Grain::Hour: target = Grain::Minute; break;
    case Grain::Minute: target = Grain::Second; break;
    // Nothing finer than a second is counted, so a number after seconds is refused.
    case Grain::Second:
    default: return std::unexpected(rule_error());
    }
    DurationAmount r = d;
    r.period.set(target, n);
    // A combination mark that is already set is kept; only an unset one becomes false.
    if (!r.combination) r.combination = false;
    return r;
}

// Accepts one optional sign followed by ASCII digits alone; empty text, a lone sign, spaces and
// overflow are refused. "42" runs through -4 and -42 before the sign is turned, and leading zeros
// do no harm.
GrammarResult<std::int64_t> read_integer(std::string_view text) {
    std::string_view digits = text;
    bool negative = false;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    if (digits.empty()) return std::unexpected(rule_error());
    // Accumulate negatively so that the most negative value is readable.
    std::int64_t acc = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::unexpected(rule_error());
        // The multiplication must be checked before the digit is taken off, since either step can
        // pass the lower limit.
        if (!checked_mul(acc, 10, acc) || !checked_add(acc, -(c - '0'), acc)) return std::unexpected(rule_error());
    }
    if (negative) return acc;
    // The negative range is one larger than the positive one, so 9223372036854775808 is readable
    // only with a minus sign; negating it would overflow.
    if (acc == std::numeric_limits<std::int64_t>::min()) return std::unexpected(rule_error());
    return -acc;
}

GrammarResult<std::uint32_t> read_uint32(GrammarResult<std::string_view> text) {
    VOKRA_TRY_ASSIGN(const std::int64_t v, read_integer(std::move(text)));
    // The unsigned limit is widened to 64 bits for this comparison, so negative values are not
    // turned into large positive ones.
    if (v < 0 || v > std::numeric_limits<std::uint32_t>::max()) return std::unexpected(rule_error());
    return static_cast<std::uint32_t>(v);
}

GrammarResult<std::int32_t> read_int32(GrammarResult<std::string_view> text) {
    VOKRA_TRY_ASSIGN(const std::int64_t v, read_integer(std::move(text)));
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) {
        return std::unexpected(rule_error());
    }
    return static_cast<std::int32_t>(v);
}

// Drops the separators and leaves the rest to read_integer, so "1,234" gives 1234. The length of
// the groups is not checked here: "1,2" would give 12, and the caller's pattern has to demand
// three digits where that matters.
GrammarResult<std::int64_t> read_grouped_integer(std::string_view text, char separator) {
    // No one writes a first group with a zero before its digits: "0.457" is
    // no 457, whatever it is.
    if (text.starts_with('0')) return std::unexpected(rule_error());
    std::string digits;
    digits.reserve(text.size());
    bool last_was_digit = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == separator) {
            const bool next_is_digit = i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '9';
            // A separator must stand between two digits, which refuses a leading, trailing or
            // doubled one.
            if (!last_was_digit || !next_is_digit) return std::unexpected(rule_error());
            last_was_digit = false;
            continue;
        }
        digits += c;
        last_was_digit = c >= '0' && c <= '9';
    }
    return read_integer(digits);
}

// Brings the text to the form from_chars reads, with '.' as the point: "1,5" with ',' gives 1.5.
// Once ',' is the separator a '.' is refused like any other foreign character, and so are
// exponents and "inf".
GrammarResult<double> read_decimal(std::string_view text, char decimal_separator) {
    std::string normal(text);
    bool seen = false;
    for (char& c : normal) {
        if (c == decimal_separator) {
            if (seen) return std::unexpected(rule_error());
            seen = true;
            c = '.';
        } else if (!((c >= '0' && c <= '9') || ((c == '-' || c == '+') && &c == normal.data()))) {
            return std::unexpected(rule_error());
        }
    }
    std::string_view body = normal;
    // from_chars accepts a leading minus but no leading plus.
    if (!body.empty() && body.front() == '+') body.remove_prefix(1);
    double value = 0.0;
    const auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), value);
    // All of the text must be used up; an out-of-range number is reported through ec.
    if (ec != std::errc() || end != body.data() + body.size() || !std::isfinite(value)) {
        return std::unexpected(rule_error());
    }
    return value;
}

// The digits stay text so that leading zeros keep their place: 3 and "05" give "3.05", where a
// number 5 would have read as 3.5.
GrammarResult<double> spoken_decimal(std::int64_t integer, std::string_view digits) {
    if (digits.empty()) return std::unexpected(rule_error());
    for (char c : digits) {
        if (c < '0' || c > '9') return std::unexpected(rule_error());
    }
    const std::string text = std::to_string(integer) + "." + std::string(digits);
    return read_decimal(text, '.');
}

// n fraction digits stand for fraction / 10^n hours, so the minutes are fraction * 60 / 10^n,
// which is computed as fraction * 6 / 10^(n - 1). "2" and "75" give 120 + 450 / 10 = 165.
GrammarResult<std::int64_t> decimal_hours_to_minutes(std::string_view integer, std::string_view decimal) {
    VOKRA_TRY_ASSIGN(const std::int64_t hours, read_integer(integer));
    VOKRA_TRY_ASSIGN(const std::int64_t fraction, read_integer(decimal));
    // 10^(digits - 1) must stay exact, and decimal * 6 must not overflow.
    if (decimal.size() > 18) return std::unexpected(rule_error());
    std::int64_t d = 1;
    for (std::size_t k = 1; k < decimal.size(); ++k) d *= 10;
    std::int64_t minutes = 0;
    std::int64_t part = 0;
    if (!checked_mul(hours, 60, minutes) || !checked_mul(fraction, 6, part)) return std::unexpected(rule_error());
    // The integer division drops part minutes: for "1" and "33", 198 / 10 gives 19, and the result
    // is 79.
    if (!checked_add(minutes, part / d, minutes)) return std::unexpected(rule_error());
    return minutes;
}

GrammarResult<NumberPayload> apply_negative_sign(const NumberPayload& n) {
    if (const auto* i = std::get_if<IntegerValue>(&n)) {
        // A second sign is refused, and the most negative integer has no positive counterpart to
        // turn into.
        if (i->prefixed || i->value == std::numeric_limits<std::int64_t>::min()) return std::unexpected(rule_error());
        IntegerValue r = *i;
        r.value = -i->value;
        r.prefixed = true;
        // "마이너스 사": the signed number is said whole.
        r.never_alone = false;
        return NumberPayload{r};
    }
    const auto& f = std::get<FloatValue>(n);
    if (f.prefixed) return std::unexpected(rule_error());
    FloatValue r = f;
    r.value = -f.value;
    r.prefixed = true;
    return NumberPayload{r};
}

// Scales by 10^3, 10^6 or 10^9 and marks the result so that a second suffix is refused. An integer
// product that overflows is an error, while a whole product of a float is clamped to the 64-bit
// range.
GrammarResult<NumberPayload> apply_multiplier_suffix(const NumberPayload& n, std::string_view suffix) {
    std::uint8_t power = 0;
    if (suffix == "k" || suffix == "K") {
        power = 3;
    } else if (suffix == "m" || suffix == "M") {
        power = 6;
    } else if (suffix == "g" || suffix == "G") {
        power = 9;
    } else {
        return std::unexpected(rule_error());
    }
    if (const auto* i = std::get_if<IntegerValue>(&n)) {
        if (i->suffixed) return std::unexpected(rule_error());
        IntegerValue r = *i;
        if (!checked_mul(i->value, static_cast<std::int64_t>(pow10_wrapping(power)), r.value)) {
            return std::unexpected(rule_error());
        }
        r.suffixed = true;
        r.never_alone = false;
        return NumberPayload{r};
    }
    const auto& f = std::get<FloatValue>(n);
    if (f.suffixed) return std::unexpected(rule_error());
    const double product = decimal_shift(f.value, power);
    // Must come before the whole-number test, which infinity would pass because its floor is
    // itself.
    if (!std::isfinite(product)) return std::unexpected(rule_error());
    if (product == std::floor(product)) {
        // A whole product ("2.5k") is a fresh integer; the float's sign
        // prefix stays with the float it was applied to.
        IntegerValue i;
        // Saturating conversion: the product may lie beyond 64 bits.
        constexpr double kLimit = 9223372036854775808.0;  // 2^63
        // The largest 64-bit integer has no exact double, so the bound is 2^63 itself and the
        // comparison includes it; converting a double that large would be undefined.
        if (product >= kLimit) {
            i.value = std::numeric_limits<std::int64_t>::max();
        } else if (product < -kLimit) {
            i.value = std::numeric_limits<std::int64_t>::min();
        } else {
            i.value = static_cast<std::int64_t>(product);
        }
        i.suffixed = true;
        return NumberPayload{i};
    }
    FloatValue r = f;
    r.value = product;
    r.suffixed = true;
    return NumberPayload{r};
}

// Puts b behind the point of a, moved right by one place for each zero word. For 3, 5 and one zero
// word, places is 1 + 1 = 2 and the result is 3 + 0.05 = 3.05. The length of b's text is taken as
// its digit count, so b has to be a whole, non-negative number.
double point_value(double a, double b, std::int64_t zero_words) {
    const std::int64_t places = zero_words + static_cast<std::int64_t>(shortest_fixed(b).text().size());
    return decimal_sum(a, b / std::pow(10.0, static_cast<double>(places)));
}

// A sum needs no more decimals than the longer of its two inputs. When nearest_decimal cannot
// help, the plain sum stands.
double decimal_sum(double a, double b) {
    const double sum = a + b;
    return nearest_decimal(sum, std::max(fraction_digits(a), fraction_digits(b))).value_or(sum);
}

// Shifting by power uses up that many decimals: 1.2345 by 3 keeps one and gives 1234.5. 4.35 by 2
// multiplies to 434.99999999999994 and is rounded to 435 with none left.
double decimal_shift(double v, std::uint8_t power) {
    const double product = v * std::pow(10.0, static_cast<double>(power));
    return nearest_decimal(product, std::max<std::int64_t>(fraction_digits(v) - power, 0)).value_or(product);
}

// Counts the starts of runs of non-space bytes, so repeated or outer spaces add nothing. Only
// ASCII white space separates words; the bytes of a multi-byte character count as part of a word.
std::int64_t word_count(std::string_view text) {
    std::int64_t n = 0;
    bool in_word = false;
    for (char c : text) {
        const bool space = c == ' ' || (c >= '\t' && c <= '\r');
        if (!space && !in_word) ++n;
        in_word = !space;
    }
    return n;
}

namespace {

// A non-negative float as whole part and decimal fraction (numerator over a
// power of ten), read from its shortest decimal text.
struct DecimalParts {
    std::int64_t whole = 0;
    std::int64_t numerator = 0;
    std::int64_t denominator = 1;
};
// 2.05 becomes whole 2, numerator 5 and denominator 100. Working from the text gives the decimal
// as written, not the binary value behind it. None is returned for negative or non-finite values,
// for a whole part beyond 64 bits and for more than 17 fraction digits.
std::optional<DecimalParts> decimal_parts(double v) {
    if (!std::isfinite(v) || v < 0.0) return std::nullopt;
    const ShortestFixed fixed = shortest_fixed(v);
    const std::string_view text = fixed.text();
    if (text.empty()) return std::nullopt;
    const auto dot = text.find('.');
    DecimalParts p;
    const auto whole = read_integer(text.substr(0, dot));
    if (!whole) return std::nullopt;
    p.whole = *whole;
    if (dot != std::string_view::npos) {
        const std::string_view fraction = text.substr(dot + 1);
        if (fraction.size() > 17) return std::nullopt;
        const auto numerator = read_integer(fraction);
        if (!numerator) return std::nullopt;
        p.numerator = *numerator;
        for (std::size_t k = 0; k < fraction.size(); ++k) p.denominator *= 10;
    }
    return p;
}

}  // namespace

GrammarResult<NumberPayload> scale_number(const NumberPayload& n, std::uint8_t grain) {
    // 10^18 is the largest power of ten that a signed 64-bit integer holds.
    if (grain > 18) return std::unexpected(rule_error());
    const auto scale = static_cast<std::int64_t>(pow10_wrapping(grain));
    if (const auto* i = std::get_if<IntegerValue>(&n)) {
        IntegerValue r;
        if (i->value <= 0 || !checked_mul(i->value, scale, r.value)) return std::unexpected(rule_error());
        r.grain = grain;
        return NumberPayload{r};
    }
    const double v = std::get<FloatValue>(n).value;
    if (!(v > 0.0)) return std::unexpected(rule_error());
    // The shortest text has no trailing zeros, so the product is whole exactly when the
    // denominator divides the scale. 2.5 with grain 6 gives 2000000 + 5 * 100000 = 2500000 as an
    // integer, whereas 1.2345 with grain 3 falls through and stays a float, 1234.5.
    if (const auto parts = decimal_parts(v); parts && scale % parts->denominator == 0) {
        IntegerValue r;
        std::int64_t whole = 0;
        std::int64_t fraction = 0;
        if (checked_mul(parts->whole, scale, whole) &&
            checked_mul(parts->numerator, scale / parts->denominator, fraction) &&
            checked_add(whole, fraction, r.value)) {
            r.grain = grain;
            return NumberPayload{r};
        }
        return std::unexpected(rule_error());
    }
    FloatValue r;
    r.value = decimal_shift(v, grain);
    if (!std::isfinite(r.value)) return std::unexpected(rule_error());
    return NumberPayload{r};
}

// Carries the fraction down through finer grains in whole-number arithmetic until nothing is left.
// 0.1 year is 12 tenths of a month, so 1 month with 2 tenths over, and these are 60 tenths of a
// day: 1 month 6 days. A month counts as 30 days here.
GrammarResult<DurationAmount> decimal_duration(double count, Grain unit) {
    const auto parts = decimal_parts(count);
    if (!parts) return std::unexpected(rule_error());
    DurationAmount d;
    // A zero count is stored only when there is no fraction either, so 0.5 hours becomes 30
    // minutes without an hour entry, while 0 hours still has one.
    if (parts->whole != 0 || parts->numerator == 0) d.period.set(unit, parts->whole);
    std::int64_t rest = parts->numerator;
    Grain grain = unit;
    while (rest != 0) {
        // The finer grain that counts the rest, and how many of it make one
        // of the current grain.
        std::int64_t per = 0;
        switch (grain) {
        case Grain::Year: grain = Grain::Month; per = 12; break;
        case Grain::Quarter: grain = Grain::Month; per = 3; break;
        case Grain::Month: grain = Grain::Day; per = 30; break;
        case Grain::Week: grain = Grain::Day; per = 7; break;
        case Grain::Day: grain = Grain::Hour; per = 24; break;
        case Grain::Hour: grain = Grain::Minute; per = 60; break;
        case Grain::Minute: grain = Grain::Second; per = 60; break;
        // Whatever is left below one second cannot be expressed, so 0.5 seconds is refused. This
        // also ends the loop.
        case Grain::Second: return std::unexpected(rule_error());
        }
        std::int64_t scaled = 0;
        if (!checked_mul(rest, per, scaled)) return std::unexpected(rule_error());
        const std::int64_t whole = scaled / parts->denominator;
        rest = scaled % parts->denominator;
        if (whole != 0) d.period.set(grain, d.period.find(grain).value_or(0) + whole);
    }
    return d;
}

bool joined_to_word_before(std::string_view sentence, std::uint32_t offset) {
    if (offset == 0 || offset > sentence.size()) return false;
    // offset counts bytes, so the character before it is decoded as a whole; a single byte would
    // not do for letters outside ASCII.
    const char32_t c = decode_before(sentence, offset).cp;
    return is_alphabetic(c) || is_numeric(c);
}

// Detects a match that is only a piece of a number: "234" in "1.234" from the left, or "3" in
// "3.5" from the right. A point or comma without a digit on its far side is ordinary punctuation
// and does not count.
bool joined_to_longer_number(std::string_view sentence, std::uint32_t start, std::uint32_t end) {
    const auto digit = [&](std::size_t i) { return i < sentence.size() && sentence[i] >= '0' && sentence[i] <= '9'; };
    const auto separator = [&](std::size_t i) { return i < sentence.size() && (sentence[i] == '.' || sentence[i] == ','); };
    // start is unsigned, so the test for at least 2 must come first to keep the subtractions from
    // wrapping.
    if (start >= 2 && separator(start - 1) && digit(start - 2)) return true;
    return separator(end) && digit(end + 1);
}

GrammarResult<DurationAmount> duration_with_fraction(std::int64_t count, Grain unit, UnitFraction fraction) {
    // The fraction of one unit in a finer grain; of a week, a month or a
    // quarter in hours, for it is no whole count of days (half a week is 3
    // days and 12 hours, as "3.5 days" and "half a week" are, not 4 days),
    // said in days and hours.
    struct Part {
        Grain grain;
        std::int64_t half;
        std::int64_t quarter;
        std::int64_t three_quarters;
    };
    std::optional<Part> part;
    switch (unit) {
    case Grain::Year: part = Part{Grain::Month, 6, 3, 9}; break;
    // A quarter counts as 90 days, so its half is 45 * 24 hours and its fourth is 45 * 12 = 540
    // hours, or 22 days and 12 hours.
    case Grain::Quarter: part = Part{Grain::Hour, 45 * 24, 45 * 12, 135 * 12}; break;
    case Grain::Month: part = Part{Grain::Hour, 15 * 24, 15 * 12, 45 * 12}; break;
    case Grain::Week: part = Part{Grain::Hour, 7 * 12, 7 * 6, 21 * 6}; break;
    case Grain::Day: part = Part{Grain::Hour, 12, 6, 18}; break;
    case Grain::Hour: part = Part{Grain::Minute, 30, 15, 45}; break;
    case Grain::Minute: part = Part{Grain::Second, 30, 15, 45}; break;
    case Grain::Second: break;
    }
    if (!part) return std::unexpected(rule_error());
    std::int64_t finer = part->half;
    if (fraction == UnitFraction::Quarter) finer = part->quarter;
    if (fraction == UnitFraction::ThreeQuarters) finer = part->three_quarters;
    DurationAmount d;
    constexpr std::int64_t kHoursADay = 24;
    // Only fractions of weeks, months and quarters reach 24 hours. A fourth of a week is 42 hours
    // and is stored as 1 day and 18 hours.
    if (part->grain == Grain::Hour && finer >= kHoursADay) {
        d.period.set(Grain::Day, finer / kHoursADay);
        if (finer % kHoursADay != 0) d.period.set(Grain::Hour, finer % kHoursADay);
    } else {
        d.period.set(part->grain, finer);
    }
    d.period.set(unit, count);
    return d;
}

GrammarResult<Dimension> as_time_value(GrammarResult<TimeValue> t) {
    if (!t) return std::unexpected(std::move(t).error());
    return Dimension(std::move(*t));
}

MoneyValue amount_plus_cents(const MoneyValue& amount, double cents) {
    return MoneyValue{decimal_sum(amount.value, cents / 100.0), amount.unit, Precision::Exact};
}

bool whole_amount(const MoneyValue& amount) noexcept { return amount.value == std::floor(amount.value); }

// Tests for a prefix, not a whole word, so "day" also accepts "days". An empty entry in words
// matches whatever follows.
bool next_word_starts_with(std::string_view sentence, std::uint32_t offset, std::span<const std::string_view> words) {
    std::size_t at = offset;
    while (at < sentence.size() && (sentence[at] == ' ' || sentence[at] == '\t')) ++at;
    // offset may lie past the end; without the clamp substr would throw.
    const std::string_view rest = sentence.substr(std::min(at, sentence.size()));
    for (std::string_view w : words) {
        // The first byte first: most next words start none of them.
        if (!w.empty() && (rest.empty() || rest[0] != w[0])) continue;
        if (rest.starts_with(w)) return true;
    }
    return false;
}

GrammarResult<std::int64_t> lookup_number_word(std::span<const NumberWord> table, std::string_view text) {
    // Compares exactly, case included, and the first entry wins if a text occurs twice.
    for (const NumberWord& w : table) {
        if (w.text == text) return w.value;
    }
    return std::unexpected(rule_error());
}

IntegerValue plain_integer(std::int64_t value, std::optional<std::uint8_t> grain) {
    IntegerValue i;
    i.value = value;
    i.grain = grain;
    return i;
}

FloatValue plain_decimal(double value) {
    FloatValue f;
    f.value = value;
    return f;
}

OrdinalNumber plain_ordinal(std::int64_t value, std::optional<std::uint8_t> grain) {
    OrdinalNumber o;
    o.value = value;
    o.grain = grain;
    return o;
}

// Integers go to the overload that takes an IntegerValue; a float qualifies when it is above zero,
// which NaN is not.
bool ScaleCount::operator()(const NumberPayload& n) const noexcept {
    if (const auto* i = std::get_if<IntegerValue>(&n)) return (*this)(*i);
    return std::get<FloatValue>(n).value > 0.0;
}

}  // namespace grammar
