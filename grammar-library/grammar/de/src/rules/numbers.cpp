// German cardinal numbers and ordinals: number words written together
// ("dreihundertfünfundzwanzig"), digits with the German separators, spoken
// decimals, signs and the K/M/G suffixes.

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

#include "grammar/de/rules.hpp"
#include "grammar/engine/predicates.hpp"
#include "grammar/engine/try.hpp"
#include "grammar/engine/value_ops.hpp"

namespace grammar::de {

namespace {

using Num = FilterMatch<NumberPayload>;
using Int = FilterMatch<IntegerValue>;
using Ord = FilterMatch<OrdinalNumber>;
using Text = RegexMatch;

struct Word {
    std::string_view text;
    std::int64_t value;
};

constexpr Word kTwoToNineteen[] = {
    {"zwei", 2},      {"drei", 3},      {"vier", 4},      {"funf", 5},       {"fünf", 5},       {"sechs", 6},
    {"sieben", 7},    {"acht", 8},      {"neun", 9},      {"elf", 11},       {"zwolf", 12},     {"zwölf", 12},
    {"dreizehn", 13}, {"vierzehn", 14}, {"funfzehn", 15}, {"fünfzehn", 15},  {"sechzehn", 16},  {"siebzehn", 17},
    {"achtzehn", 18}, {"neunzehn", 19},
};
constexpr Word kTens[] = {
    {"zwanzig", 20}, {"dreissig", 30}, {"dreißig", 30}, {"dreiβig", 30}, {"vierzig", 40}, {"funfzig", 50},
    {"fünfzig", 50}, {"sechzig", 60},  {"siebzig", 70}, {"achtzig", 80}, {"neunzig", 90},
};
constexpr Word kFirstOrdinals[] = {
    {"nullte", 0},       {"erste", 1},       {"zweite", 2},        {"dritte", 3},       {"vierte", 4},
    {"fünfte", 5},       {"funfte", 5},      {"sechste", 6},       {"siebte", 7},       {"siebente", 7},
    {"achte", 8},        {"neunte", 9},      {"zehnte", 10},       {"elfte", 11},       {"zwölfte", 12},
    {"zwolfte", 12},     {"dreizehnte", 13}, {"vierzehnte", 14},   {"fünfzehnte", 15},  {"funfzehnte", 15},
    {"sechzehnte", 16},  {"siebzehnte", 17}, {"achtzehnte", 18},   {"neunzehnte", 19},
};
constexpr Word kOrdinalTens[] = {
    {"zwanzigste", 20}, {"dreissigste", 30}, {"dreißigste", 30}, {"dreiβigste", 30},
    {"vierzigste", 40}, {"fünfzigste", 50},  {"funfzigste", 50}, {"sechzigste", 60},
    {"siebzigste", 70}, {"achtzigste", 80},  {"neunzigste", 90},
};
// Multiplier ordinals: the value is 10^grain.
constexpr Word kOrdinalMultipliers[] = {{"hundert", 2}, {"tausend", 3}, {"million", 6}, {"milliard", 9}};

GrammarResult<std::int64_t> lookup(std::span<const Word> table, std::string_view text) {
    for (const Word& w : table) {
        if (w.text == text) return w.value;
    }
    return std::unexpected(rule_error());
}

std::int64_t power_of_ten(std::int64_t exponent) {
    std::int64_t p = 1;
    for (std::int64_t i = 0; i < exponent; ++i) p *= 10;
    return p;
}

IntegerValue plain(std::int64_t value, std::optional<std::uint8_t> grain = std::nullopt) {
    IntegerValue i;
    i.value = value;
    i.grain = grain;
    return i;
}

GrammarResult<Dimension> from_table(std::span<const Word> table, const Text& m, std::optional<std::uint8_t> grain) {
    return Dimension(plain(GRAMMAR_TRY(lookup(table, GRAMMAR_TRY(m.text(1)))), grain));
}

auto constant(std::int64_t value, std::optional<std::uint8_t> grain) {
    return [value, grain](const Text&) -> GrammarResult<Dimension> { return Dimension(plain(value, grain)); };
}

// A count before a scale word: a whole count gives an integer with the
// scale's grain; a decimal count ("3,5 millionen") is read as the whole
// number, not split into 3.5 and a million.
bool scale_count(const NumberPayload& n) {
    if (const auto* i = std::get_if<IntegerValue>(&n)) return i->value >= 1 && i->value <= 999;
    const float f = std::get<FloatValue>(n).value;
    return f > 0.0f && f < 1000.0f;
}

auto scaled(std::uint8_t grain) {
    return [grain](const Num& n, const Text&) -> GrammarResult<Dimension> {
        return Dimension(GRAMMAR_TRY(scale_number(*n, grain)));
    };
}

Dimension decimal(float value) {
    FloatValue f;
    f.value = value;
    return Dimension(f);
}

std::string without(std::string_view text, char c) {
    std::string out(text);
    std::erase(out, c);
    return out;
}

Dimension ordinal_of(std::int64_t value, std::optional<std::uint8_t> grain = std::nullopt) {
    OrdinalNumber o;
    o.value = value;
    o.grain = grain;
    return Dimension(o);
}

// The integer before an ordinal of 2..99 in "hundertzweite": a hundred or
// more, or a whole number of hundreds.
bool hundreds_before_ordinal(const IntegerValue& v) { return v.value >= 100 || v.value % 100 == 0; }
// Only a tens ordinal takes units before it: "fünfundzwanzigtausendzweihundertvierzigste"
// is not five and the 20240th.
bool tens_ordinal(const OrdinalNumber& o) { return o.value >= 10 && o.value <= 90 && o.value % 10 == 0; }
bool multiplier_ordinal(const OrdinalNumber& o) { return o.grain && (*o.grain == 2 || (*o.grain != 0 && *o.grain % 3 == 0)); }

}  // namespace

GrammarResult<void> build_rules_de_numbers(RuleSetBuilder& b) {
    // --- number words ------------------------------------------------------------------
    const auto compose = [](const Num& a, const Num& c) -> GrammarResult<Dimension> {
        return Dimension(GRAMMAR_TRY(compose_numbers(*a, *c)));
    };
    GRAMMAR_TRY(b.rule("intersect").number(pred::integer_grain_above(1)).number().produce(compose));
    GRAMMAR_TRY(b.rule("intersect")
                    .number(pred::integer_grain_above(1))
                    .text("und")
                    .number()
                    .produce([compose](const Num& a, const Text&, const Num& c) { return compose(a, c); }));
    GRAMMAR_TRY(b.rule("null").text("kein(?:er|en|e?s?)|null|nichts").produce(constant(0, std::nullopt)));
    GRAMMAR_TRY(b.rule("integer one").text("ein(?:e(?:n|r|s|m)?|s)?").produce(constant(1, std::nullopt)));
    GRAMMAR_TRY(b.rule("integer (2..19)")
                    .text("(zwei|drei(?:zehn)?|vier(?:zehn)?|f[üu]nf(?:zehn)?|sech(?:s|zehn)|sieb(?:en|zehn)|"
                          "acht(?:zehn)?|neun(?:zehn)?|elf|zw[öo]lf)")
                    .produce([](const Text& m) { return from_table(kTwoToNineteen, m, std::nullopt); }));
    GRAMMAR_TRY(b.rule("ten").text("zehn").produce(constant(10, 1)));
    GRAMMAR_TRY(b.rule("dozen").text("dutzend").produce([](const Text&) -> GrammarResult<Dimension> {
        IntegerValue i = plain(12, 1);
        i.group = true;
        return Dimension(i);
    }));
    GRAMMAR_TRY(b.rule("hundred").text("hundert").produce(constant(100, 2)));
    GRAMMAR_TRY(b.rule("thousand").text("tausend").produce(constant(1000, 3)));
    GRAMMAR_TRY(b.rule("million").text("million(?:en)?").produce(constant(1000000, 6)));
    GRAMMAR_TRY(b.rule("billion").text("milliarden?").produce(constant(1000000000, 9)));
    GRAMMAR_TRY(b.rule("couple").text("(?:ein )?paar").produce(constant(2, std::nullopt)));
    GRAMMAR_TRY(b.rule("few").text("mehrere").produce([](const Text&) -> GrammarResult<Dimension> {
        IntegerValue i = plain(3, 1);
        i.precision = Precision::Approximate;
        return Dimension(i);
    }));
    GRAMMAR_TRY(b.rule("integer (20..90)")
                    .text("(zwanzig|drei(?:ss|β|ß)ig|vierzig|f[üu]nfzig|sechzig|siebzig|achtzig|neunzig)")
                    .produce([](const Text& m) { return from_table(kTens, m, 1); }));
    // German says the units first: "einundzwanzig" is one and twenty.
    GRAMMAR_TRY(b.rule("integer ([2-9][1-9])")
                    .integer(pred::integer_between(1, 9))
                    .text("und")
                    .integer(pred::integer_between(10, 90), pred::integer_multiple_of(10))
                    .produce([](const Int& unit, const Text&, const Int& tens) -> GrammarResult<Dimension> {
                        return Dimension(plain(unit->value + tens->value));
                    }));

    // --- digits and composition --------------------------------------------------------
    // Digits joined by a comma or a dot to more digits ("5" in "1,5") are
    // part of that longer number, not a number of their own: "1,5 stunden"
    // is not five hours.
    GRAMMAR_TRY(b.rule("integer (numeric)")
                    .text(R"((\d{1,18}))")
                    .produce([](const Text& m, std::string_view sentence) -> GrammarResult<Dimension> {
                        if (joined_to_longer_number(sentence, m.byte_range.start, m.byte_range.end)) {
                            return std::unexpected(rule_error());
                        }
                        return Dimension(plain(GRAMMAR_TRY(read_integer(m.text(1)))));
                    }));
    GRAMMAR_TRY(b.rule("integer with thousands separator .")
                    .text(R"((\d{1,3}(\.\d\d\d){1,5}))")
                    .produce([](const Text& m) -> GrammarResult<Dimension> {
                        return Dimension(plain(GRAMMAR_TRY(read_grouped_integer(GRAMMAR_TRY(m.text(1)), '.'))));
                    }));
    GRAMMAR_TRY(b.rule("number hundreds")
                    .integer(pred::integer_between(1, 99))
                    .text("hundert")
                    .produce([](const Int& n, const Text&) -> GrammarResult<Dimension> {
                        return Dimension(plain(n->value * 100, 2));
                    }));
    GRAMMAR_TRY(b.rule("number thousands").number(scale_count).text("tausend").produce(scaled(3)));
    GRAMMAR_TRY(b.rule("number millions").number(scale_count).text("million(?:en)?").produce(scaled(6)));
    GRAMMAR_TRY(b.rule("number billion").number(scale_count).text("milliarden?").produce(scaled(9)));
    GRAMMAR_TRY(b.rule("decimal number").text(R"((\d*,\d+))").produce([](const Text& m) -> GrammarResult<Dimension> {
        return decimal(GRAMMAR_TRY(read_decimal(GRAMMAR_TRY(m.text(1)), ',')));
    }));
    GRAMMAR_TRY(b.rule("number dot number")
                    .number(pred::not_prefixed)
                    .text("komma")
                    .number(pred::not_suffixed)
                    .produce([](const Num& a, const Text&, const Num& c) -> GrammarResult<Dimension> {
                        return decimal(point_value(number_as_float(*a), number_as_float(*c), 0));
                    }));
    GRAMMAR_TRY(b.rule("number dot zero ... number")
                    .number(pred::not_prefixed)
                    .text("komma")
                    .text("(?:(?:null )*(?:null))")
                    .number(pred::not_suffixed)
                    .produce([](const Num& a, const Text&, const Text& zeros, const Num& c) -> GrammarResult<Dimension> {
                        return decimal(point_value(number_as_float(*a), number_as_float(*c), word_count(zeros.whole())));
                    }));
    GRAMMAR_TRY(b.rule("decimal with thousands separator")
                    .text(R"((\d+(\.\d\d\d)+,\d+))")
                    .produce([](const Text& m) -> GrammarResult<Dimension> {
                        return decimal(GRAMMAR_TRY(read_decimal(without(GRAMMAR_TRY(m.text(1)), '.'), ',')));
                    }));
    // A hyphen joined to the word or digit before it ("seiten 10-12") is no
    // minus sign.
    GRAMMAR_TRY(b.rule("numbers prefix with -, negative or minus")
                    .text("-|minus|negativ")
                    .number(pred::not_prefixed)
                    .produce([](const Text& sign, const Num& n, std::string_view sentence) -> GrammarResult<Dimension> {
                        if (sign.whole() == "-" && joined_to_word_before(sentence, sign.byte_range.start)) {
                            return std::unexpected(rule_error());
                        }
                        return Dimension(GRAMMAR_TRY(apply_negative_sign(*n)));
                    }));
    // The letter is a suffix unless a word character follows it ("5kg").
    GRAMMAR_TRY(b.rule("numbers suffixes (K, M, G)")
                    .number(pred::not_suffixed)
                    .text_not_followed_by("([kmg])", R"(^[^\W\$€])")
                    .produce([](const Num& n, const Text& m) -> GrammarResult<Dimension> {
                        return Dimension(GRAMMAR_TRY(apply_multiplier_suffix(*n, GRAMMAR_TRY(m.text(1)))));
                    }));

    // --- ordinals ----------------------------------------------------------------------
    GRAMMAR_TRY(b.rule("ordinals (first..19th)")
                    .text("(nullte|erste|zweite|dritte|vierte|f[üu]nfte|sechste|sieb(?:en)?te|achte|neunte|zehnte|elfte|"
                          "zw[öo]lfte|dreizehnte|vierzehnte|f[üu]nfzehnte|sechzehnte|siebzehnte|achtzehnte|neunzehnte)"
                          "[rsnm]?")
                    .produce([](const Text& m) -> GrammarResult<Dimension> {
                        return ordinal_of(GRAMMAR_TRY(lookup(kFirstOrdinals, GRAMMAR_TRY(m.text(1)))));
                    }));
    GRAMMAR_TRY(b.rule("ordinal (digits)")
                    .text(R"(0*(\d+)(?:\.| ?(?:te(?:n|r|s)?)|(?:ste(?:n|r|s)?)))")
                    .produce([](const Text& m) -> GrammarResult<Dimension> {
                        return ordinal_of(GRAMMAR_TRY(read_integer(m.text(1))));
                    }));
    GRAMMAR_TRY(b.rule("der <ordinal>")
                    .text("de[rsnm]|das|die")
                    .ordinal()
                    .produce([](const Text&, const Ord& o) -> GrammarResult<Dimension> {
                        OrdinalNumber out;
                        out.value = o->value;
                        out.prefixed = true;
                        return Dimension(out);
                    }));
    GRAMMAR_TRY(b.rule("ordinal (20..90)")
                    .text("(zwanzigste|drei(?:ss|β|ß)igste|vierzigste|f[üu]nfzigste|sechzigste|siebzigste|achtzigste|"
                          "neunzigste)(?:r|n|m|s)?")
                    .produce([](const Text& m) -> GrammarResult<Dimension> {
                        return ordinal_of(GRAMMAR_TRY(lookup(kOrdinalTens, GRAMMAR_TRY(m.text(1)))));
                    }));
    constexpr std::string_view kMultiplierOrdinal = "(hundert|tausend|million|milliard)ste[rnms]?";
    GRAMMAR_TRY(b.rule("ordinal (200..900, 2_000..9_000, 2_000_000..9_000_000_000)")
                    .integer(pred::integer_between(1, 999))
                    .text(kMultiplierOrdinal)
                    .produce([](const Int& n, const Text& m) -> GrammarResult<Dimension> {
                        const auto grain = GRAMMAR_TRY(lookup(kOrdinalMultipliers, GRAMMAR_TRY(m.text(1))));
                        return ordinal_of(n->value * power_of_ten(grain), static_cast<std::uint8_t>(grain));
                    }));
    GRAMMAR_TRY(b.rule("ordinal (100, 1_000, 1_000_000)")
                    .text(kMultiplierOrdinal)
                    .produce([](const Text& m) -> GrammarResult<Dimension> {
                        const auto grain = GRAMMAR_TRY(lookup(kOrdinalMultipliers, GRAMMAR_TRY(m.text(1))));
                        return ordinal_of(power_of_ten(grain), static_cast<std::uint8_t>(grain));
                    }));
    const auto sum = [](const Int& n, const Text&, const Ord& o) -> GrammarResult<Dimension> {
        return ordinal_of(n->value + o->value);
    };
    GRAMMAR_TRY(b.rule("ordinal [2-9][1-9]")
                    .integer(pred::integer_between(1, 9))
                    .text("und")
                    .ordinal(tens_ordinal)
                    .produce(sum));
    GRAMMAR_TRY(b.rule("ordinal (102...9_999_999)")
                    .integer(hundreds_before_ordinal)
                    .ordinal(pred::ordinal_between(2, 99))
                    .produce([](const Int& n, const Ord& o) -> GrammarResult<Dimension> {
                        return ordinal_of(n->value + o->value);
                    }));
    GRAMMAR_TRY(b.rule("ordinal (102...9_999_999)")
                    .integer(hundreds_before_ordinal)
                    .text("und")
                    .ordinal(pred::ordinal_between(2, 99))
                    .produce(sum));
    // The integer must end in enough zeros to hold the ordinal's group of
    // digits: 2000 before "dreihundertste" composes, 2500 does not.
    GRAMMAR_TRY(b.rule("ordinal (1_1_000..9_999_999_000)")
                    .integer(pred::integer_between(1000, 99999999000))
                    .ordinal(multiplier_ordinal)
                    .produce([](const Int& n, const Ord& o) -> GrammarResult<Dimension> {
                        const std::int64_t g = *o->grain;
                        if (n->value % power_of_ten(g - g % 3 + 3) != 0) return std::unexpected(rule_error());
                        return ordinal_of(n->value + o->value);
                    }));
    GRAMMAR_TRY(b.rule("ordinal (101, 201, 301, ...)")
                    .integer(hundreds_before_ordinal)
                    .text("(?:und )?erste[rnms]?")
                    .produce([](const Int& n, const Text&) -> GrammarResult<Dimension> {
                        return ordinal_of(n->value + 1);
                    }));
    return {};
}

}  // namespace grammar::de
