// English cardinal numbers and ordinals: words, digits, separators,
// multipliers, dozens, halves and quarters, spoken decimals, signs and the
// K/M/G suffixes.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "grammar/en/rules.hpp"
#include "grammar/engine/neighbours.hpp"
#include "grammar/engine/predicates.hpp"
#include "grammar/engine/productions.hpp"
#include "vokra/common/try.hpp"
#include "grammar/engine/value_ops.hpp"

#include "words.hpp"

namespace grammar::en {

using namespace produce::matches;

namespace {

// --- predicates ----------------------------------------------------------------


// --- helpers ---------------------------------------------------------------------


GrammarResult<Dimension> multiplied_integer(std::int64_t count, std::string_view word) {
    VOKRA_TRY_ASSIGN(const Scale s, scale_of(word));
    std::int64_t v = 0;
    if (__builtin_mul_overflow(count, s.value, &v)) return std::unexpected(rule_error());
    return Dimension(plain_integer(v, s.grain));
}

GrammarResult<Dimension> float_plus(const IntegerValue& i, double fraction) {
    FloatValue f;
    f.value = static_cast<double>(i.value) + fraction;
    return Dimension(f);
}

bool is_float(const NumberPayload& n) { return std::holds_alternative<FloatValue>(n); }

// Digits said one by one after "point": "two five" of "one point two five".
constexpr std::string_view kSpokenDigit = "(?:zero|oh|one|two|three|four|five|six|seven|eight|nine)";

// The fraction the digit words of `said` write after the point: "two five"
// is 0.25, "oh seven" 0.07.
GrammarResult<double> spoken_fraction(std::string_view said) {
    std::string digits = "0.";
    for (std::size_t at = 0; at < said.size();) {
        const std::size_t end = std::min(said.find(' ', at), said.size());
        const std::string_view word = said.substr(at, end - at);
        if (!word.empty()) {
            VOKRA_TRY_ASSIGN(const std::int64_t d, word == "oh" ? 0 : lookup_number_word(kZeroToNineteen, word));
            if (d > 9) return std::unexpected(rule_error());
            digits += static_cast<char>('0' + d);
        }
        at = end + 1;
    }
    return read_decimal(digits, '.');
}

// Words before "point" that make it a noun ("at this point two people
// left"); a number before it is the whole part, which another rule reads.
constexpr std::string_view kDeterminers[] = {"the", "this", "that", "a", "any", "each", "every", "no",
                                             "which", "what", "some", "one", "my", "your", "our", "their",
                                             "his", "her", "its"};

// A count of hundreds said with a scale word is below a hundred ("twelve
// hundred"): "5 hundred and 4 hundred" is two numbers, not 504 hundreds;
// digits count any ("640 hundred").
bool counts_hundreds(double count, std::string_view word, ByteRange count_text, std::string_view sentence) {
    if (word != "hundred" || count < 100.0) return true;
    const std::string_view text = sentence.substr(count_text.start, count_text.size());
    return std::ranges::all_of(text, [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0 || c == ','; });
}

// The grain of the scale word right after sentence[.., end), if one is.
std::optional<std::uint8_t> scale_word_after(std::string_view sentence, std::uint32_t end) {
    static constexpr std::pair<std::string_view, std::uint8_t> kScales[] = {
        {"hundred", 2}, {"thousand", 3}, {"million", 6}, {"billion", 9}, {"trillion", 12}};
    for (const auto& [word, grain] : kScales) {
        if (next_word_starts_with(sentence, end, {word})) return grain;
    }
    return std::nullopt;
}

// A number said with "and" or without it before a smaller one. A fraction
// after a whole count of a million or more is that part of its scale, as "a
// million and a half" is ("eight million and two fifths" is 8,400,000); after
// a smaller number it is no sum the words say plainly ("three hundred
// and sixty ninths" may be 360 ninths), and adding nothing ("and 0") joins two
// numbers said apart.
// A fraction whose count follows a number word ("forty forty fifths", "two
// hundred forty sixths") may count all of them, or be a part added: no value
// is sure.
bool after_a_number_word(std::string_view sentence, std::uint32_t start) {
    // A hyphen joins the word before as a space does ("fifty-four").
    if (start > 0 && sentence[start - 1] == '-') --start;
    return previous_word_is(sentence, start, kNumberWordsBeforeACount);
}

GrammarResult<Dimension> part_of_scale_added(const IntegerValue& whole, double part) {
    if (!pred::whole_large_scale(whole)) return std::unexpected(rule_error());
    double unit = 1.0;
    for (std::uint8_t e = 0; e < *whole.grain; ++e) unit *= 10.0;
    const double value = static_cast<double>(whole.value) + std::round(part * unit * 100.0) / 100.0;
    if (value == std::trunc(value)) return Dimension(plain_integer(static_cast<std::int64_t>(value)));
    return Dimension(plain_decimal(value));
}

bool said_in_words(ByteRange r, std::string_view sentence) {
    return r.start < sentence.size() && std::isalpha(static_cast<unsigned char>(sentence[r.start])) != 0;
}
bool said_in_words(const Num& n, std::string_view sentence) { return said_in_words(n.byte_range(), sentence); }

GrammarResult<Dimension> composed_number(const Num& a, const Num& b, std::string_view sentence) {
    const double part = number_as_float(*b);
    if (part == 0.0) return std::unexpected(rule_error());
    // A count of a scale word no larger than the one before is a number of
    // its own: "5 hundred and 4 hundred"; "four hundred and six thousand" is
    // one.
    const auto* left = std::get_if<IntegerValue>(&*a);
    if (const auto scale = scale_word_after(sentence, b.byte_range().end);
        scale && left != nullptr && left->grain && *scale <= *left->grain) {
        return std::unexpected(rule_error());
    }
    if (std::holds_alternative<FloatValue>(*b) && said_in_words(b, sentence)) {
        const auto* whole = std::get_if<IntegerValue>(&*a);
        if (whole == nullptr || !(part < 1.0)) return std::unexpected(rule_error());
        return part_of_scale_added(*whole, part);
    }
    return produce::composed(a, b);
}

// A number times a scale word.
GrammarResult<Dimension> scaled(const NumberPayload& n, std::string_view word) {
    VOKRA_TRY_ASSIGN(const Scale s, scale_of(word));
    VOKRA_TRY_ASSIGN(NumberPayload product, scale_number(n, s.grain));
    return std::visit([](auto& v) { return Dimension(std::move(v)); }, product);
}

// A part of the scale word of group 1: "half a million", "a quarter billion".
auto part_of_scale(double part) {
    return [part](const Text& m) -> GrammarResult<Dimension> {
        FloatValue f;
        f.value = part;
        VOKRA_TRY_ASSIGN(auto word, m.text(1));
        return scaled(NumberPayload{f}, word);
    };
}

}  // namespace

GrammarResult<void> build_rules_en_numbers(RuleSetBuilder& b) {
    const auto tens = pred::integer_between(10, 90);
    const auto digit = pred::integer_between(1, 9);

    // --- integers --------------------------------------------------------------------
    VOKRA_TRY(b.rule("intersect (with and)")
                    .number(pred::integer_grain_above(1))
                    .text("and")
                    .number()
                    .produce([](const Num& a, const Text&, const Num& c, std::string_view sentence) {
                        return composed_number(a, c, sentence);
                    }));
    VOKRA_TRY(b.rule("intersect").number(pred::integer_grain_above(1)).number().produce(
        [](const Num& a, const Num& c, std::string_view sentence) -> GrammarResult<Dimension> {
            // Without "and" a fraction after a number is its numerator's
            // tail, not a part added ("four hundred two sevenths"); digits
            // are a part ("two hundred 3.5").
            if (std::holds_alternative<FloatValue>(*c) && said_in_words(c, sentence)) return std::unexpected(rule_error());
            return composed_number(a, c, sentence);
        }));
    VOKRA_TRY(b.rule("integer (0..19)")
                    .text("(none|zilch|naught|nought|nil|zero|one|two|three|fourteen|four|five|sixteen|six|"
                          "seventeen|seven|eighteen|eight|nineteen|nine|eleven|twelve|thirteen|fifteen|ten)")
                    .produce(produce::table_integer(kZeroToNineteen, 1)));
    VOKRA_TRY(b.rule("single").text("single").produce(produce::constant(1, 1)));
    VOKRA_TRY(b.rule("a pair").text("a pair(?: of)?").produce(produce::constant(2, 1)));
    VOKRA_TRY(b.rule("couple").text("(?:a )?couple(?: of)?").produce(produce::constant(2, 1)));
    VOKRA_TRY(b.rule("some").text("some").produce(produce::constant(3, 1)));
    VOKRA_TRY(b.rule("several").text("several").produce(produce::constant(4, 1)));
    VOKRA_TRY(b.rule("bunch").text("a bunch of").produce(produce::constant(10, 1)));
    VOKRA_TRY(b.rule("few").text("(?:a )?few").in_passes().produce(produce::rough_count(3, 1)));
    VOKRA_TRY(b.rule("integer (20..90)")
                    .text("(twenty|thirty|fou?rty|fifty|sixty|seventy|eighty|ninety)")
                    .produce(produce::table_integer(kTens, 1)));
    VOKRA_TRY(b.rule("integer 21..99").integer(tens, pred::integer_multiple_of(10)).integer(digit).produce(
        [](const Int& a, const Int& c, std::string_view sentence) -> GrammarResult<Dimension> {
            // Ten in digits is no tens word: "10 8" is two numbers.
            if (a->value == 10 && !said_in_words(a.byte_range(), sentence)) return std::unexpected(rule_error());
            return Dimension(plain_integer(a->value + c->value));
        }));
    VOKRA_TRY(b.rule("integer 21..99")
                    .integer(tens, pred::integer_multiple_of(10))
                    .text("-")
                    .integer(digit)
                    .produce([](const Int& a, const Text&, const Int& c) -> GrammarResult<Dimension> {
                        return Dimension(plain_integer(a->value + c->value));
                    }));
    VOKRA_TRY(b.rule("integer (numeric)").text(R"((\d{1,18}))").produce(produce::digits));
    VOKRA_TRY(b.rule("integer with thousands separator ,")
                    .text(R"((\d{1,3}(,\d\d\d){1,5}))")
                    .produce(produce::grouped_digits(',')));
    VOKRA_TRY(b.rule("special composition for missing hundreds like in one twenty two")
                    .integer(digit)
                    .integer(pred::integer_between(10, 99))
                    .produce([](const Int& a, const Int& c, std::string_view sentence) -> GrammarResult<Dimension> {
                        // A digit's word right after a tens word is that
                        // number's units: "forty nine ninety nine" says no
                        // nine hundred and ninety-nine.
                        if (lookup_number_word(kTens, word_before(sentence, a.byte_range().start))) {
                            return std::unexpected(rule_error());
                        }
                        return Dimension(plain_integer(a->value * 100 + c->value, 1));
                    }));

    // --- multipliers, dozens, fractions, spoken decimals -----------------------------------
    VOKRA_TRY(b.rule("100, 1_000, 1_000_000, 1_000_000_000")
                    .text("(hundred|thousand|million|billion|trillion)s?")
                    .produce([](const Text& m) -> GrammarResult<Dimension> {
                        VOKRA_TRY_ASSIGN(auto word, m.text(1));
                        return multiplied_integer(1, word);
                    }));
    VOKRA_TRY(b.rule("200..900, 2_000..9_000, 2_000_000..9_000_000_000")
                    .integer(scale_count)
                    .text("(hundred|thousand|million|billion|trillion)s?")
                    .produce([](const Int& a, const Text& m, std::string_view sentence) -> GrammarResult<Dimension> {
                        if (!produce::counts_a_scale(a, sentence)) return std::unexpected(rule_error());
                        VOKRA_TRY_ASSIGN(auto word, m.text(1));
                        if (!counts_hundreds(static_cast<double>(a->value), word, a.byte_range(), sentence)) {
                            return std::unexpected(rule_error());
                        }
                        return multiplied_integer(a->value, word);
                    }));
    VOKRA_TRY(b.rule("dozen").text("dozen").produce(produce::group_word(12, 1)));
    VOKRA_TRY(b.rule("number dozen")
                    .integer(pred::integer_between(1, 99))
                    .integer(pred::is_group)
                    .produce(produce::count_of_groups));
    VOKRA_TRY(b.rule("decimal number").text(R"((\d*\.\d+))").in_passes().produce(produce::decimal_digits('.')));
    // After a scale word the half is half of that scale: "a million and a
    // half" is 1,500,000.
    VOKRA_TRY(b.rule("<integer> and a half").integer().text("and a half").produce(produce::and_a_half));
    // Before a scale word the quarter counts that scale: "two billion and a
    // quarter million" is two billion and 250,000.
    // Other parts are added the same way: "seven and a fifth" is 7.2.
    VOKRA_TRY(b.rule("<integer> and a quarter")
                    .integer()
                    .text("and an? (quarter|third|fourth|fifth|sixth|seventh|eighth|ninth|tenth)")
                    .produce([](const Int& a, const Text& q, std::string_view sentence) -> GrammarResult<Dimension> {
                        VOKRA_TRY_ASSIGN(auto word, q.text(1));
                        if (word == "quarter" && next_word_starts_with(sentence, q.byte_range.end,
                                                                       {"hundred", "thousand", "million", "billion",
                                                                        "trillion"})) {
                            return std::unexpected(rule_error());
                        }
                        VOKRA_TRY_ASSIGN(const std::int64_t parts, lookup_number_word(kFractionWords, word));
                        // After a million or more the part is of the scale:
                        // "5 million and a quarter" is 5,250,000.
                        if (pred::whole_large_scale(*a)) return part_of_scale_added(*a, 1.0 / static_cast<double>(parts));
                        return float_plus(*a, 1.0 / static_cast<double>(parts));
                    }));
    VOKRA_TRY(b.rule("number dot number")
                    .number(pred::not_prefixed)
                    .text("dot|point")
                    .number(pred::not_suffixed)
                    .produce(produce::point_number));
    VOKRA_TRY(b.rule("number dot zero... number")
                    .number(pred::not_prefixed)
                    .text("dot|point")
                    .text("(?:(?:oh |zero |nought |naught )*(?:oh|zero|nought|naught))")
                    .number(pred::not_suffixed)
                    .produce(produce::point_number));

    // "one point two five": the digits after the point said one by one.
    const std::string digit_run = "(" + std::string(kSpokenDigit) + "(?: " + std::string(kSpokenDigit) + ")+)";
    VOKRA_TRY(b.rule("number dot digits")
                    .number(pred::not_prefixed)
                    .text("dot|point")
                    .text(digit_run)
                    .produce([](const Num& a, const Text&, const Text& digits) -> GrammarResult<Dimension> {
                        VOKRA_TRY_ASSIGN(const double fraction, spoken_fraction(digits.whole()));
                        return Dimension(plain_decimal(decimal_sum(number_as_float(*a), fraction)));
                    }));
    // "point five" is 0.5: the whole part of a decimal below one goes
    // unsaid. After a word that makes "point" a noun it says no number,
    // nor at the start of a request that goes on (the verb: "point two
    // lamps at the door").
    VOKRA_TRY(b.rule("dot digits")
                    .text("point")
                    .text("(" + std::string(kSpokenDigit) + "(?: " + std::string(kSpokenDigit) + ")*)")
                    .produce([](const Text& point, const Text& digits,
                                std::string_view sentence) -> GrammarResult<Dimension> {
                        const std::string_view before = word_before(sentence, point.byte_range.start);
                        if (is_one_of(before, kDeterminers) || is_one_of(before, kNumberWordsBeforeACount) ||
                            (!before.empty() && std::isdigit(static_cast<unsigned char>(before.back())) != 0)) {
                            return std::unexpected(rule_error());
                        }
                        if (before.empty() && !word_after(sentence, digits.byte_range.end).empty()) {
                            return std::unexpected(rule_error());
                        }
                        VOKRA_TRY_ASSIGN(const double fraction, spoken_fraction(digits.whole()));
                        return Dimension(plain_decimal(fraction));
                    }));

    // --- separators, signs, suffixes -------------------------------------------------------
    VOKRA_TRY(b.rule("decimal with thousands separator")
                    .text(R"((\d+(,\d\d\d)+\.\d+))")
                    .produce(produce::grouped_decimal_digits(',', '.')));
    VOKRA_TRY(b.rule("numbers prefix with -, negative or minus")
                    .text(R"((?<![\w.,-])-|minus\s?|negative\s?)")
                    .number(pred::not_prefixed)
                    .produce(produce::negative));
    VOKRA_TRY(b.rule("numbers suffixes (K, M, G)")
                    .number(pred::not_suffixed)
                    .text_not_followed_by("([kmg])", R"(^[^\W\$€])")
                    .produce(produce::multiplier_suffix));

    // --- ordinals ------------------------------------------------------------------------------
    VOKRA_TRY(b.rule("ordinals (first..19th)")
                    .text("(zeroth|first|second|third|fourth|fifth|sixth|seventh|eighth|ninth|tenth|eleventh|"
                          "twelfth|thirteenth|fourteenth|fifteenth|sixteenth|seventeenth|eighteenth|nineteenth)")
                    .produce(produce::table_ordinal(kOrdinalWords)));
    VOKRA_TRY(b.rule("ordinals (20th...90th)")
                    .text("(twen|thir|for|fif|six|seven|eigh|nine)tieth")
                    .produce(produce::table_ordinal(kOrdinalTenStems)));
    const auto ordinal_digit = pred::ordinal_between(1, 9);
    VOKRA_TRY(b.rule("21th..99th").integer(tens, pred::integer_multiple_of(10)).ordinal(ordinal_digit).produce(
        [](const Int& a, const Ord& c) { return produce::ordinal_sum(a->value, c->value); }));
    VOKRA_TRY(b.rule("21th..99th")
                    .integer(tens, pred::integer_multiple_of(10))
                    .text("-")
                    .ordinal(ordinal_digit)
                    .produce([](const Int& a, const Text&, const Ord& c) { return produce::ordinal_sum(a->value, c->value); }));
    VOKRA_TRY(b.rule("ordinal (100, 1_000, 1_000_000)")
                    .text("(hundred|thousand|million|billion|trillion)th")
                    .produce(produce::scale_ordinal(kScalePowers)));
    VOKRA_TRY(b.rule("ordinal (200..900, 2_000..9_000, 2_000_000..9_000_000_000)")
                    .integer(pred::integer_between(1, 999))
                    .text("(hundred|thousand|million|billion|trillion)th")
                    .produce(produce::scale_ordinal(kScalePowers)));
    VOKRA_TRY(b.rule("ordinal (1_1_000..9_999_999_000)")
                    .integer(pred::integer_between(1'000, 99'999'999'000))
                    .ordinal(pred::ordinal_scale_starts_block)
                    .produce(produce::thousands_then_ordinal));
    const auto ordinal_to_99 = pred::ordinal_between(1, 99);
    VOKRA_TRY(b.rule("ordinal (101...9_999_999)").integer(pred::hundreds_or_more).ordinal(ordinal_to_99).produce(
        [](const Int& a, const Ord& c) { return produce::ordinal_sum(a->value, c->value); }));
    VOKRA_TRY(b.rule("ordinal (101...9_999_999)")
                    .integer(pred::hundreds_or_more)
                    .text("and")
                    .ordinal(ordinal_to_99)
                    .produce([](const Int& a, const Text&, const Ord& c) { return produce::ordinal_sum(a->value, c->value); }));
    VOKRA_TRY(b.rule("ordinal (digits)").text(R"(0*(\d+) ?(st|nd|rd|th))").produce(
        [](const Text& m) -> GrammarResult<Dimension> {
            VOKRA_TRY_ASSIGN(auto value, read_integer(m.text(1)));
            return Dimension(plain_ordinal(value));
        }));
    VOKRA_TRY(b.rule("the <ordinal>").text("the").ordinal().produce(
        [](const Text&, const Ord& o) -> GrammarResult<Dimension> {
            OrdinalNumber r = plain_ordinal(o->value);
            r.prefixed = true;
            return Dimension(r);
        }));
    return {};
}

GrammarResult<void> build_rules_en_scaled_numbers(RuleSetBuilder& b) {
    // "1.5 million", "two point five billion": the decimal is the count of
    // the scale, not a number of its own before it.
    VOKRA_TRY(b.rule("<decimal> hundred, thousand, million, billion, trillion")
                    .number(is_float, pred::not_suffixed)
                    .text("(hundred|thousand|million|billion|trillion)s?")
                    .produce([](const Num& n, const Text& m, std::string_view sentence) -> GrammarResult<Dimension> {
                        // "four billion and three quarters million" counts no
                        // millions: its quarters are.
                        if (!produce::counts_a_scale(n, sentence)) return std::unexpected(rule_error());
                        VOKRA_TRY_ASSIGN(auto word, m.text(1));
                        if (!counts_hundreds(number_as_float(*n), word, n.byte_range(), sentence)) {
                            return std::unexpected(rule_error());
                        }
                        return scaled(*n, word);
                    }));
    VOKRA_TRY(b.rule("half a hundred, thousand, million, billion, trillion")
                    .text("half an? (hundred|thousand|million|billion|trillion)")
                    .produce(part_of_scale(0.5)));
    VOKRA_TRY(b.rule("quarter of a hundred, thousand, million, billion, trillion")
                    .text("(?:a )?quarter(?: of an?)? (hundred|thousand|million|billion|trillion)")
                    .produce(part_of_scale(0.25)));
    // "two thirds", "one fifth", "three quarters": a count of parts said in
    // words is the value of the fraction. One part is singular, more are
    // plural: "twenty third" is the ordinal.
    VOKRA_TRY(b.rule("<integer> <fraction>")
                    .integer(pred::integer_between(1, 99), pred::has_grain)
                    .text("(halves|half|thirds?|quarters?|fourths?|fifths?|sixths?|sevenths?|eighths?|ninths?|tenths?|"
                          "elevenths?|twelfths?|thirteenths?|fourteenths?|fifteenths?|sixteenths?|seventeenths?|"
                          "eighteenths?|nineteenths?|twentieths?|hundredths?|thousandths?)")
                    .produce([](const Int& n, const Text& m, std::string_view sentence) -> GrammarResult<Dimension> {
                        if (after_a_number_word(sentence, n.byte_range().start)) return std::unexpected(rule_error());
                        VOKRA_TRY_ASSIGN(auto word, m.text(1));
                        const bool plural = word.back() == 's';
                        if (plural != (n->value > 1)) return std::unexpected(rule_error());
                        return produce::fraction(kFractionWords)(n, m);
                    }));
    // One digit over a larger one is a fraction, "3/4" and "1/2"; with a word
    // before it ("on 3/4") or more digits ("12/25") it is a date.
    // A whole number before it makes a mixed number: "2 1/4" is 2.25.
    VOKRA_TRY(b.rule("<digit>/<digit> fraction")
                    .text(R"((?:(\d{1,3}) )?([1-9])/([1-9]))")
                    .produce([](const Text& m) -> GrammarResult<Dimension> {
                        VOKRA_TRY_ASSIGN(const auto top, m.text(2));
                        VOKRA_TRY_ASSIGN(const auto bottom, m.text(3));
                        if (top >= bottom) return std::unexpected(rule_error());
                        double value = static_cast<double>(top[0] - '0') / static_cast<double>(bottom[0] - '0');
                        if (m.has(1)) {
                            VOKRA_TRY_ASSIGN(const std::int64_t whole, read_integer(*m.group(1)));
                            value += static_cast<double>(whole);
                        }
                        return Dimension(plain_decimal(value));
                    }));
    // A dozen written in the plural: "3 dozens".
    VOKRA_TRY(b.rule("dozen").text("dozens").produce(produce::group_word(12, 1)));
    return {};
}

}  // namespace grammar::en
