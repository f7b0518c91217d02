// English cardinal numbers and ordinals: words, digits, separators,
// multipliers, dozens, halves and quarters, spoken decimals, signs and the
// K/M/G suffixes.

#include <algorithm>
#include <cmath>

#include "grammar/en/rules.hpp"
#include "grammar/engine/predicates.hpp"
#include "vokra/common/try.hpp"
#include "grammar/engine/value_ops.hpp"

#include "words.hpp"

namespace grammar::en {

namespace {

using Num = FilterMatch<NumberPayload>;
using Int = FilterMatch<IntegerValue>;
using Ord = FilterMatch<OrdinalNumber>;
using Text = RegexMatch;

// --- predicates ----------------------------------------------------------------

bool grain_above_one(const NumberPayload& n) {
    const auto* i = std::get_if<IntegerValue>(&n);
    return i != nullptr && i->grain && *i->grain > 1;
}
bool multiple_of_ten(const IntegerValue& v) { return v.value % 10 == 0; }
bool hundreds(const IntegerValue& v) { return v.value > 99 || v.value % 100 == 0; }
// An ordinal whose grain starts a block of thousands: none, hundred, or a
// multiple of three.
bool ordinal_scale(const OrdinalNumber& o) { return !o.grain || *o.grain == 2 || *o.grain % 3 == 0; }

// --- helpers ---------------------------------------------------------------------

GrammarResult<Dimension> sum_ordinal(std::int64_t a, std::int64_t b) {
    std::int64_t v = 0;
    if (__builtin_add_overflow(a, b, &v)) return std::unexpected(rule_error());
    return Dimension(ordinal(v));
}

GrammarResult<Dimension> multiplied_integer(std::int64_t count, std::string_view word) {
    VOKRA_TRY_ASSIGN(const Scale s, scale_of(word));
    std::int64_t v = 0;
    if (__builtin_mul_overflow(count, s.value, &v)) return std::unexpected(rule_error());
    return Dimension(integer(v, s.grain));
}

GrammarResult<Dimension> float_plus(const IntegerValue& i, float fraction) {
    FloatValue f;
    f.value = static_cast<float>(i.value) + fraction;
    return Dimension(f);
}

GrammarResult<Dimension> point(const NumberPayload& a, const NumberPayload& b, std::int64_t zero_words) {
    FloatValue f;
    f.value = point_value(number_as_float(a), number_as_float(b), zero_words);
    return Dimension(f);
}

bool is_float(const NumberPayload& n) { return std::holds_alternative<FloatValue>(n); }

// A number times a scale word.
GrammarResult<Dimension> scaled(const NumberPayload& n, std::string_view word) {
    VOKRA_TRY_ASSIGN(const Scale s, scale_of(word));
    VOKRA_TRY_ASSIGN(NumberPayload product, scale_number(n, s.grain));
    return std::visit([](auto& v) { return Dimension(std::move(v)); }, product);
}

}  // namespace

GrammarResult<void> build_rules_en_numbers(RuleSetBuilder& b) {
    const auto tens = pred::integer_between(10, 90);
    const auto digit = pred::integer_between(1, 9);

    // --- integers --------------------------------------------------------------------
    VOKRA_TRY(b.rule("intersect (with and)")
                    .number(grain_above_one)
                    .text("and")
                    .number()
                    .produce([](const Num& a, const Text&, const Num& c) -> GrammarResult<Dimension> {
                        VOKRA_TRY_ASSIGN(auto value, compose_numbers(*a, *c));
                        return Dimension(value);
                    }));
    VOKRA_TRY(b.rule("intersect").number(grain_above_one).number().produce(
        [](const Num& a, const Num& c) -> GrammarResult<Dimension> {
            VOKRA_TRY_ASSIGN(auto value, compose_numbers(*a, *c));
            return Dimension(value);
        }));
    VOKRA_TRY(b.rule("integer (0..19)")
                    .text("(none|zilch|naught|nought|nil|zero|one|two|three|fourteen|four|five|sixteen|six|"
                          "seventeen|seven|eighteen|eight|nineteen|nine|eleven|twelve|thirteen|fifteen|ten)")
                    .produce([](const Text& m) -> GrammarResult<Dimension> {
                        VOKRA_TRY_ASSIGN(auto word, m.text(1));
                        VOKRA_TRY_ASSIGN(auto value, lookup(kZeroToNineteen, word));
                        return Dimension(integer(value, 1));
                    }));
    const auto constant = [](std::int64_t v) {
        return [v](const Text&) -> GrammarResult<Dimension> { return Dimension(integer(v, 1)); };
    };
    VOKRA_TRY(b.rule("single").text("single").produce(constant(1)));
    VOKRA_TRY(b.rule("a pair").text("a pair(?: of)?").produce(constant(2)));
    VOKRA_TRY(b.rule("couple").text("(?:a )?couple(?: of)?").produce(constant(2)));
    VOKRA_TRY(b.rule("some").text("some").produce(constant(3)));
    VOKRA_TRY(b.rule("several").text("several").produce(constant(4)));
    VOKRA_TRY(b.rule("bunch").text("a bunch of").produce(constant(10)));
    VOKRA_TRY(b.rule("few").text("(?:a )?few").in_passes().produce([](const Text&) -> GrammarResult<Dimension> {
        IntegerValue i = integer(3, 1);
        i.precision = Precision::Approximate;
        return Dimension(i);
    }));
    VOKRA_TRY(b.rule("integer (20..90)")
                    .text("(twenty|thirty|fou?rty|fifty|sixty|seventy|eighty|ninety)")
                    .produce([](const Text& m) -> GrammarResult<Dimension> {
                        VOKRA_TRY_ASSIGN(auto word, m.text(1));
                        VOKRA_TRY_ASSIGN(auto value, lookup(kTens, word));
                        return Dimension(integer(value, 1));
                    }));
    VOKRA_TRY(b.rule("integer 21..99").integer(tens, multiple_of_ten).integer(digit).produce(
        [](const Int& a, const Int& c) -> GrammarResult<Dimension> { return Dimension(integer(a->value + c->value)); }));
    VOKRA_TRY(b.rule("integer 21..99")
                    .integer(tens, multiple_of_ten)
                    .text("-")
                    .integer(digit)
                    .produce([](const Int& a, const Text&, const Int& c) -> GrammarResult<Dimension> {
                        return Dimension(integer(a->value + c->value));
                    }));
    VOKRA_TRY(b.rule("integer (numeric)").text(R"((\d{1,18}))").produce([](const Text& m) -> GrammarResult<Dimension> {
        VOKRA_TRY_ASSIGN(auto value, read_integer(m.text(1)));
        return Dimension(integer(value));
    }));
    VOKRA_TRY(b.rule("integer with thousands separator ,")
                    .text(R"((\d{1,3}(,\d\d\d){1,5}))")
                    .produce([](const Text& m) -> GrammarResult<Dimension> {
                        VOKRA_TRY_ASSIGN(auto word, m.text(1));
                        VOKRA_TRY_ASSIGN(auto value, read_integer(remove_commas(word)));
                        return Dimension(integer(value));
                    }));
    VOKRA_TRY(b.rule("special composition for missing hundreds like in one twenty two")
                    .integer(digit)
                    .integer(pred::integer_between(10, 99))
                    .produce([](const Int& a, const Int& c) -> GrammarResult<Dimension> {
                        return Dimension(integer(a->value * 100 + c->value, 1));
                    }));

    // --- multipliers, dozens, fractions, spoken decimals -----------------------------------
    VOKRA_TRY(b.rule("100, 1_000, 1_000_000, 1_000_000_000")
                    .text("(hundred|thousand|million|billion|trillion)s?")
                    .produce([](const Text& m) -> GrammarResult<Dimension> {
                        VOKRA_TRY_ASSIGN(auto word, m.text(1));
                        return multiplied_integer(1, word);
                    }));
    VOKRA_TRY(b.rule("200..900, 2_000..9_000, 2_000_000..9_000_000_000")
                    .integer(pred::integer_between(1, 999))
                    .text("(hundred|thousand|million|billion|trillion)s?")
                    .produce([](const Int& a, const Text& m) -> GrammarResult<Dimension> {
                        VOKRA_TRY_ASSIGN(auto word, m.text(1));
                        return multiplied_integer(a->value, word);
                    }));
    // "1.5 million", "two point five billion": the decimal is the count of
    // the scale, not a number of its own before it.
    VOKRA_TRY(b.rule("<decimal> hundred, thousand, million, billion, trillion")
                    .number(is_float, pred::not_suffixed)
                    .text("(hundred|thousand|million|billion|trillion)s?")
                    .produce([](const Num& n, const Text& m) -> GrammarResult<Dimension> {
                        VOKRA_TRY_ASSIGN(auto word, m.text(1));
                        return scaled(*n, word);
                    }));
    VOKRA_TRY(b.rule("half a hundred, thousand, million, billion, trillion")
                    .text("half an? (hundred|thousand|million|billion|trillion)")
                    .produce([](const Text& m) -> GrammarResult<Dimension> {
                        FloatValue half;
                        half.value = 0.5f;
                        VOKRA_TRY_ASSIGN(auto word, m.text(1));
                        return scaled(NumberPayload{half}, word);
                    }));
    VOKRA_TRY(b.rule("dozen").text("dozen").produce([](const Text&) -> GrammarResult<Dimension> {
        IntegerValue i = integer(12, 1);
        i.group = true;
        return Dimension(i);
    }));
    VOKRA_TRY(b.rule("number dozen")
                    .integer(pred::integer_between(1, 99))
                    .integer(pred::is_group)
                    .produce([](const Int& a, const Int& c) -> GrammarResult<Dimension> {
                        IntegerValue i = integer(0, c->grain);
                        if (__builtin_mul_overflow(a->value, c->value, &i.value)) return std::unexpected(rule_error());
                        i.group = true;
                        return Dimension(i);
                    }));
    VOKRA_TRY(b.rule("decimal number").text(R"((\d*\.\d+))").in_passes().produce(
        [](const Text& m) -> GrammarResult<Dimension> {
            FloatValue f;
            VOKRA_TRY_ASSIGN(f.value, read_decimal(m.whole(), '.'));
            return Dimension(f);
        }));
    // After a scale word the half is half of that scale: "a million and a
    // half" is 1,500,000.
    VOKRA_TRY(b.rule("<integer> and a half").integer().text("and a half").produce(
        [](const Int& a, const Text&) -> GrammarResult<Dimension> {
            if (a->grain && *a->grain >= 6) {
                std::int64_t unit = 1;
                for (int e = 0; e < *a->grain; ++e) unit *= 10;
                if (a->value % unit == 0) return Dimension(integer(a->value + unit / 2));
            }
            return float_plus(*a, 0.5f);
        }));
    VOKRA_TRY(b.rule("<integer> and a quarter").integer().text("and a quarter").produce(
        [](const Int& a, const Text&) { return float_plus(*a, 0.25f); }));
    VOKRA_TRY(b.rule("number dot number")
                    .number(pred::not_prefixed)
                    .text("dot|point")
                    .number(pred::not_suffixed)
                    .produce([](const Num& a, const Text&, const Num& c) { return point(*a, *c, 0); }));
    VOKRA_TRY(b.rule("number dot zero... number")
                    .number(pred::not_prefixed)
                    .text("dot|point")
                    .text("(?:(?:oh |zero )*(?:oh|zero))")
                    .number(pred::not_suffixed)
                    .produce([](const Num& a, const Text&, const Text& zeros, const Num& c) {
                        return point(*a, *c, word_count(zeros.whole()));
                    }));

    // --- separators, signs, suffixes -------------------------------------------------------
    VOKRA_TRY(b.rule("decimal with thousands separator")
                    .text(R"((\d+(,\d\d\d)+\.\d+))")
                    .produce([](const Text& m) -> GrammarResult<Dimension> {
                        FloatValue f;
                        VOKRA_TRY_ASSIGN(auto word, m.text(1));
                        VOKRA_TRY_ASSIGN(f.value, read_decimal(remove_commas(word), '.'));
                        return Dimension(f);
                    }));
    VOKRA_TRY(b.rule("numbers prefix with -, negative or minus")
                    .text(R"((?<![\w.,-])-|minus\s?|negative\s?)")
                    .number(pred::not_prefixed)
                    .produce([](const Text&, const Num& n) -> GrammarResult<Dimension> {
                        VOKRA_TRY_ASSIGN(auto value, apply_negative_sign(*n));
                        return Dimension(value);
                    }));
    VOKRA_TRY(b.rule("numbers suffixes (K, M, G)")
                    .number(pred::not_suffixed)
                    .text_not_followed_by("([kmg])", R"(^[^\W\$€])")
                    .produce([](const Num& n, const Text& m) -> GrammarResult<Dimension> {
                        VOKRA_TRY_ASSIGN(auto value, apply_multiplier_suffix(*n, m.whole()));
                        return Dimension(value);
                    }));

    // --- ordinals ------------------------------------------------------------------------------
    VOKRA_TRY(b.rule("ordinals (first..19th)")
                    .text("(zeroth|first|second|third|fourth|fifth|sixth|seventh|eighth|ninth|tenth|eleventh|"
                          "twelfth|thirteenth|fourteenth|fifteenth|sixteenth|seventeenth|eighteenth|nineteenth)")
                    .produce([](const Text& m) -> GrammarResult<Dimension> {
                        VOKRA_TRY_ASSIGN(auto word, m.text(1));
                        VOKRA_TRY_ASSIGN(auto value, lookup(kOrdinalWords, word));
                        return Dimension(ordinal(value));
                    }));
    VOKRA_TRY(b.rule("ordinals (20th...90th)")
                    .text("(twen|thir|for|fif|six|seven|eigh|nine)tieth")
                    .produce([](const Text& m) -> GrammarResult<Dimension> {
                        VOKRA_TRY_ASSIGN(auto word, m.text(1));
                        VOKRA_TRY_ASSIGN(auto value, lookup(kOrdinalTenStems, word));
                        return Dimension(ordinal(value));
                    }));
    const auto ordinal_digit = pred::ordinal_between(1, 9);
    VOKRA_TRY(b.rule("21th..99th").integer(tens, multiple_of_ten).ordinal(ordinal_digit).produce(
        [](const Int& a, const Ord& c) { return sum_ordinal(a->value, c->value); }));
    VOKRA_TRY(b.rule("21th..99th")
                    .integer(tens, multiple_of_ten)
                    .text("-")
                    .ordinal(ordinal_digit)
                    .produce([](const Int& a, const Text&, const Ord& c) { return sum_ordinal(a->value, c->value); }));
    VOKRA_TRY(b.rule("ordinal (100, 1_000, 1_000_000)")
                    .text("(hundred|thousand|million|billion|trillion)th")
                    .produce([](const Text& m) -> GrammarResult<Dimension> {
                        VOKRA_TRY_ASSIGN(auto word, m.text(1));
                        VOKRA_TRY_ASSIGN(const Scale s, scale_of(word));
                        return Dimension(ordinal(s.value, s.grain));
                    }));
    VOKRA_TRY(b.rule("ordinal (200..900, 2_000..9_000, 2_000_000..9_000_000_000)")
                    .integer(pred::integer_between(1, 999))
                    .text("(hundred|thousand|million|billion|trillion)th")
                    .produce([](const Int& a, const Text& m) -> GrammarResult<Dimension> {
                        VOKRA_TRY_ASSIGN(auto word, m.text(1));
                        VOKRA_TRY_ASSIGN(const Scale s, scale_of(word));
                        return Dimension(ordinal(a->value * s.value, s.grain));
                    }));
    VOKRA_TRY(b.rule("ordinal (1_1_000..9_999_999_000)")
                    .integer(pred::integer_between(1'000, 99'999'999'000))
                    .ordinal(ordinal_scale)
                    .produce([](const Int& a, const Ord& c) -> GrammarResult<Dimension> {
                        // The integer must end in as many zeros as the
                        // ordinal's block of thousands has digits.
                        const int g = c->grain ? *c->grain : 0;
                        std::int64_t block = 1;
                        for (int e = 3 * (g / 3) + 3; e > 0; --e) block *= 10;
                        if (a->value % block != 0) return std::unexpected(rule_error());
                        return sum_ordinal(a->value, c->value);
                    }));
    const auto ordinal_to_99 = pred::ordinal_between(1, 99);
    VOKRA_TRY(b.rule("ordinal (101...9_999_999)").integer(hundreds).ordinal(ordinal_to_99).produce(
        [](const Int& a, const Ord& c) { return sum_ordinal(a->value, c->value); }));
    VOKRA_TRY(b.rule("ordinal (101...9_999_999)")
                    .integer(hundreds)
                    .text("and")
                    .ordinal(ordinal_to_99)
                    .produce([](const Int& a, const Text&, const Ord& c) { return sum_ordinal(a->value, c->value); }));
    VOKRA_TRY(b.rule("ordinal (digits)").text(R"(0*(\d+) ?(st|nd|rd|th))").produce(
        [](const Text& m) -> GrammarResult<Dimension> {
            VOKRA_TRY_ASSIGN(auto value, read_integer(m.text(1)));
            return Dimension(ordinal(value));
        }));
    VOKRA_TRY(b.rule("the <ordinal>").text("the").ordinal().produce(
        [](const Text&, const Ord& o) -> GrammarResult<Dimension> {
            OrdinalNumber r = ordinal(o->value);
            r.prefixed = true;
            return Dimension(r);
        }));
    return {};
}

}  // namespace grammar::en
