// German cardinal numbers and ordinals: number words written together
// ("dreihundertfünfundzwanzig"), digits with the German separators, spoken
// decimals, signs and the K/M/G suffixes.

#include <cstdint>

#include "grammar/de/rules.hpp"
#include "grammar/engine/predicates.hpp"
#include "grammar/engine/productions.hpp"
#include "grammar/engine/value_ops.hpp"
#include "vokra/common/try.hpp"

namespace grammar::de {

using namespace produce::matches;

namespace {

using Word = NumberWord;

// Looked up with group 1 of the rule for 2 to 19, so each spelling that pattern lets through needs
// a row here, with ue, u and ü for the umlaut. One and ten are absent because rules of their own
// read them.
constexpr Word kTwoToNineteen[] = {
    {"zwei", 2}, {"drei", 3}, {"vier", 4}, {"funf", 5}, {"fuenf", 5}, {"fünf", 5}, {"sechs", 6}, {"sieben", 7},
    {"acht", 8}, {"neun", 9}, {"elf", 11}, {"zwolf", 12}, {"zwoelf", 12}, {"zwölf", 12}, {"dreizehn", 13},
    {"vierzehn", 14}, {"funfzehn", 15}, {"fuenfzehn", 15}, {"fünfzehn", 15}, {"sechzehn", 16}, {"siebzehn", 17},
    {"achtzehn", 18}, {"neunzehn", 19},
};
// Keys for group 1 of the rule for 20 to 90. Thirty has three spellings, with ss, with ß and with
// the Greek letter β, which looks like ß but is another character, so pattern and table must both
// list it.
constexpr Word kTens[] = {
    {"zwanzig", 20}, {"dreissig", 30}, {"dreißig", 30}, {"dreiβig", 30}, {"vierzig", 40}, {"funfzig", 50},
    {"fuenfzig", 50}, {"fünfzig", 50}, {"sechzig", 60}, {"siebzig", 70}, {"achtzig", 80}, {"neunzig", 90},
};
// Keys end in the bare "e": the pattern keeps the case ending outside its group, so "dritter" and
// "drittes" are both looked up as "dritte".
constexpr Word kFirstOrdinals[] = {
    {"nullte", 0}, {"erste", 1}, {"zweite", 2}, {"dritte", 3}, {"vierte", 4}, {"fünfte", 5}, {"funfte", 5},
    {"fuenfte", 5}, {"sechste", 6}, {"siebte", 7}, {"siebente", 7}, {"achte", 8}, {"neunte", 9}, {"zehnte", 10},
    {"elfte", 11}, {"zwölfte", 12}, {"zwolfte", 12}, {"zwoelfte", 12}, {"dreizehnte", 13}, {"vierzehnte", 14},
    {"fünfzehnte", 15}, {"funfzehnte", 15}, {"fuenfzehnte", 15}, {"sechzehnte", 16}, {"siebzehnte", 17},
    {"achtzehnte", 18}, {"neunzehnte", 19},
};
// As with the lower ordinals, an ending r, n, m or s is matched outside the group and is no part
// of the key.
constexpr Word kOrdinalTens[] = {
    {"zwanzigste", 20}, {"dreissigste", 30}, {"dreißigste", 30}, {"dreiβigste", 30},
    {"vierzigste", 40}, {"fünfzigste", 50},  {"funfzigste", 50}, {"fuenfzigste", 50}, {"sechzigste", 60},
    {"siebzigste", 70}, {"achtzigste", 80},  {"neunzigste", 90},
};
// Multiplier ordinals: the value is 10^grain.
constexpr Word kOrdinalMultipliers[] = {{"hundert", 2}, {"tausend", 3}, {"million", 6}, {"milliard", 9}};

// Only a tens ordinal takes units before it: "fünfundzwanzigtausendzweihundertvierzigste"
// is not five and the 20240th.
bool tens_ordinal(const OrdinalNumber& o) { return o.value >= 10 && o.value <= 90 && o.value % 10 == 0; }
// Accepts an ordinal whose grain is 2 or a multiple of 3 such as 3, 6 or 9. Zero is ruled out by
// hand because 0 % 3 is 0 as well, and an ordinal without a grain fails at the first test.
bool multiplier_ordinal(const OrdinalNumber& o) { return o.grain && (*o.grain == 2 || (*o.grain != 0 && *o.grain % 3 == 0)); }

}  // namespace

// The digits said one by one after a decimal word.
constexpr NumberWord kDigitWords[] = {
    {"null", 0}, {"eins", 1}, {"zwei", 2}, {"drei", 3}, {"vier", 4}, {"fünf", 5}, {"funf", 5}, {"fuenf", 5},
    {"sechs", 6}, {"sieben", 7}, {"acht", 8}, {"neun", 9},
};

// Adds the words first, then digits and compositions, then ordinals. The order matters to the
// ranking model: symbols are numbered as rules are added, a rule's new texts before its name, and
// the corpus test expects "und" as 1, "hundert" as 12, "komma" as 37 and the name of the last rule
// as 62. A rule inserted or moved here shifts the symbols after it.
GrammarResult<void> build_rules_de_numbers(RuleSetBuilder& b) {
    // --- number words ------------------------------------------------------------------
    VOKRA_TRY(b.rule("intersect").number(pred::integer_grain_above(1)).number().produce(produce::composed));
    // The left number needs a grain above 1, so "hundert" can open a sum but "zwanzig", of grain
    // 1, cannot. The rule shares its name, and so its symbol, with the one above, which joins the
    // parts without "und".
    VOKRA_TRY(b.rule("intersect")
                    .number(pred::integer_grain_above(1))
                    .text("und")
                    .number()
                    .produce(produce::composed));
    // "nichts" and the forms of "kein" count as zero too. The value is given no grain.
    VOKRA_TRY(b.rule("null").text("kein(?:er|en|e?s?)|null|nichts").produce(produce::constant(0, std::nullopt)));
    // Covers the bare "ein", the counting form "eins" and the inflected "eine" to "einem", so an
    // indefinite article reads as one too.
    VOKRA_TRY(b.rule("integer one").text("ein(?:e(?:n|r|s|m)?|s)?").produce(produce::constant(1, std::nullopt)));
    VOKRA_TRY(b.rule("integer (2..19)")
                    .text("(zwei|drei(?:zehn)?|vier(?:zehn)?|f(?:ue|[üu])nf(?:zehn)?|sech(?:s|zehn)|sieb(?:en|zehn)|"
                          "acht(?:zehn)?|neun(?:zehn)?|elf|zw(?:oe|[öo])lf)(einhalb)?")
                    .produce([](const Text& m) -> GrammarResult<Dimension> {
                        // "dreieinhalb" is three and a half, and counts a
                        // scale word as well ("dreieinhalb Millionen").
                        VOKRA_TRY_ASSIGN(const auto word, m.text(1));
                        VOKRA_TRY_ASSIGN(const auto value, lookup_number_word(kTwoToNineteen, word));
                        // Without the half the value stays an integer; with it, "dreizehneinhalb"
                        // gives 13 + 0.5 = 13.5 as a decimal.
                        if (!m.has(2)) return Dimension(plain_integer(value));
                        return Dimension(plain_decimal(static_cast<double>(value) + 0.5));
                    }));
    // Ten is given grain 1, which the words for 2 to 19 are not, so it stands in a rule of its
    // own.
    VOKRA_TRY(b.rule("ten").text("zehn").produce(produce::constant(10, 1)));
    VOKRA_TRY(b.rule("dozen").text("dutzend").produce(produce::group_word(12, 1)));
    VOKRA_TRY(b.rule("hundred").text("hundert").produce(produce::constant(100, 2)));
    VOKRA_TRY(b.rule("thousand").text("tausend").produce(produce::constant(1000, 3)));
    VOKRA_TRY(b.rule("million").text("million(?:en)?").produce(produce::constant(1000000, 6)));
    // The rule's name is English: a "Milliarde" is 10^9, while the German word "Billion" means
    // 10^12 and is not matched here.
    VOKRA_TRY(b.rule("billion").text("milliarden?").produce(produce::constant(1000000000, 9)));
    VOKRA_TRY(b.rule("couple").text("(?:ein )?paar").produce(produce::constant(2, std::nullopt)));
    VOKRA_TRY(b.rule("few").text("mehrere").produce(produce::rough_count(3, 1)));
    VOKRA_TRY(b.rule("integer (20..90)")
                    .text("(zwanzig|drei(?:ss|β|ß)ig|vierzig|f(?:ue|[üu])nfzig|sechzig|siebzig|achtzig|neunzig)")
                    .produce(produce::table_integer(kTens, 1)));
    // German says the units first: "einundzwanzig" is one and twenty. Digits
    // are not composed so: "8 und 20" is eight and twenty, two numbers.
    VOKRA_TRY(b.rule("integer ([2-9][1-9])")
                    .integer(pred::integer_between(1, 9))
                    .text("und")
                    .integer(pred::integer_between(10, 90), pred::integer_multiple_of(10))
                    .produce([](const Int& unit, const Text&, const Int& tens,
                                std::string_view sentence) -> GrammarResult<Dimension> {
                        // A number counts as written in digits when its first byte in the sentence
                        // is an ASCII digit. The offset is checked against the length before the
                        // byte is read.
                        const auto in_digits = [&](const Int& n) {
                            const std::uint32_t at = n.node->byte_range.start;
                            return at < sentence.size() && sentence[at] >= '0' && sentence[at] <= '9';
                        };
                        // One side in digits is enough to refuse, so "8 und zwanzig" is turned
                        // down just like "8 und 20".
                        if (in_digits(unit) || in_digits(tens)) return std::unexpected(rule_error());
                        return Dimension(plain_integer(unit->value + tens->value));
                    }));

    // --- digits and composition --------------------------------------------------------
    // Digits joined by a comma or a dot to more digits ("5" in "1,5") are
    // part of that longer number, not a number of their own: "1,5 stunden"
    // is not five hours.
    VOKRA_TRY(produce::add_digit_integers(b));
    // The count goes up to 99, not 9, because German counts hundreds past a thousand, as in
    // "neunzehnhundert".
    VOKRA_TRY(b.rule("number hundreds")
                    .integer(pred::integer_between(1, 99))
                    .text("hundert")
                    .produce([](const Int& n, const Text&) -> GrammarResult<Dimension> {
                        // For "neunzehnhundert" this is 19 * 100 = 1900. Grain 2 lets the result
                        // stand on the left of the intersect rules, so smaller numbers can follow
                        // it.
                        return Dimension(plain_integer(n->value * 100, 2));
                    }));
    // The argument of scaled is the power of ten. The count may be a decimal here, unlike the
    // count of hundreds, which must be an integer.
    VOKRA_TRY(b.rule("number thousands").number(scale_count).text("tausend").produce(produce::scaled(3)));
    // "dreieinhalb Millionen" arrives as 3.5 and becomes 3.5 * 10^6 = 3500000.
    VOKRA_TRY(b.rule("number millions").number(scale_count).text("million(?:en)?").produce(produce::scaled(6)));
    VOKRA_TRY(b.rule("number billion").number(scale_count).text("milliarden?").produce(produce::scaled(9)));
    // The zero pattern matches one "null" or a run of them with single spaces between, such as
    // "null null".
    VOKRA_TRY(produce::add_digit_decimals(b, {.point_words = "komma",
                                                 .zero_words = "(?:(?:null )*(?:null))",
                                                 .minus_words = "-|minus|negativ",
                                                 .digit_words = kDigitWords}));

    // --- ordinals ----------------------------------------------------------------------
    VOKRA_TRY(b.rule("ordinals (first..19th)")
                    .text("(nullte|erste|zweite|dritte|vierte|f(?:ue|[üu])nfte|sechste|sieb(?:en)?te|achte|neunte|zehnte|elfte|"
                          "zw(?:oe|[öo])lfte|dreizehnte|vierzehnte|f(?:ue|[üu])nfzehnte|sechzehnte|siebzehnte|achtzehnte|neunzehnte)"
                          "[rsnm]?")
                    .produce(produce::table_ordinal(kFirstOrdinals)));
    // Leading zeros are matched outside the group, so "03." yields "3", while a lone "0." still
    // leaves one digit for it. A dot or an ending is required, or every plain number would be an
    // ordinal too. A space may come before "te" but not before "ste".
    VOKRA_TRY(b.rule("ordinal (digits)")
                    .text(R"(0*(\d+)(?:\.| ?(?:te(?:n|r|s)?)|(?:ste(?:n|r|s)?)))")
                    .produce(produce::digit_ordinal));
    VOKRA_TRY(b.rule("der <ordinal>")
                    .text("de[rsnm]|das|die")
                    .ordinal()
                    .produce([](const Text&, const Ord& o) -> GrammarResult<Dimension> {
                        // Built afresh with only the value and the prefix mark. The grain is not
                        // copied, and multiplier_ordinal depends on it to recognise a hundredth or
                        // thousandth.
                        OrdinalNumber out;
                        out.value = o->value;
                        out.prefixed = true;
                        return Dimension(out);
                    }));
    VOKRA_TRY(b.rule("ordinal (20..90)")
                    .text("(zwanzigste|drei(?:ss|β|ß)igste|vierzigste|f(?:ue|[üu])nfzigste|sechzigste|siebzigste|achtzigste|"
                          "neunzigste)(?:r|n|m|s)?")
                    .produce(produce::table_ordinal(kOrdinalTens)));
    // Used by the next two rules. Group 1 must be a key of kOrdinalMultipliers; "ste" and the case
    // ending stay outside it.
    constexpr std::string_view kMultiplierOrdinal = "(hundert|tausend|million|milliard)ste[rnms]?";
    // With a count before it the multiplier is scaled: "dreihundertste" is 3 * 10^2, the 300th.
    VOKRA_TRY(b.rule("ordinal (200..900, 2_000..9_000, 2_000_000..9_000_000_000)")
                    .integer(pred::integer_between(1, 999))
                    .text(kMultiplierOrdinal)
                    .produce(produce::scale_ordinal(kOrdinalMultipliers)));
    // The same words without a count, so "tausendste" alone is 10^3, the 1000th.
    VOKRA_TRY(b.rule("ordinal (100, 1_000, 1_000_000)")
                    .text(kMultiplierOrdinal)
                    .produce(produce::scale_ordinal(kOrdinalMultipliers)));
    // Serves the two rules below that have "und" between integer and ordinal. The unused Text
    // parameter stands for that word, and the parameters must follow the order of the rule's
    // parts.
    const auto sum = [](const Int& n, const Text&, const Ord& o) -> GrammarResult<Dimension> {
        return Dimension(plain_ordinal(n->value + o->value));
    };
    // "fünfundzwanzigste" is 5 and the 20th, which sum returns as the 25th.
    VOKRA_TRY(b.rule("ordinal [2-9][1-9]")
                    .integer(pred::integer_between(1, 9))
                    .text("und")
                    .ordinal(tens_ordinal)
                    .produce(sum));
    // "hundertzweite" is 100 + 2, the 102nd. The ordinals start at 2 because the last rule of this
    // function reads a closing "erste" itself.
    VOKRA_TRY(b.rule("ordinal (102...9_999_999)")
                    .integer(pred::hundreds_or_more)
                    .ordinal(pred::ordinal_between(2, 99))
                    .produce([](const Int& n, const Ord& o) -> GrammarResult<Dimension> {
                        return Dimension(plain_ordinal(n->value + o->value));
                    }));
    // The same sum with "und" spoken, as in "hundert und zweite".
    VOKRA_TRY(b.rule("ordinal (102...9_999_999)")
                    .integer(pred::hundreds_or_more)
                    .text("und")
                    .ordinal(pred::ordinal_between(2, 99))
                    .produce(sum));
    // The integer must end in enough zeros to hold the ordinal's group of
    // digits: 2000 before "dreihundertste" composes, 2500 does not.
    VOKRA_TRY(b.rule("ordinal (1_1_000..9_999_999_000)")
                    .integer(pred::integer_between(1000, 99999999000))
                    .ordinal(multiplier_ordinal)
                    .produce(produce::thousands_then_ordinal));
    // Here "erste" is matched as text and not as an ordinal, so the pattern can take an optional
    // "und " along and one rule covers both forms.
    VOKRA_TRY(b.rule("ordinal (101, 201, 301, ...)")
                    .integer(pred::hundreds_or_more)
                    .text("(?:und )?erste[rnms]?")
                    .produce([](const Int& n, const Text&) -> GrammarResult<Dimension> {
                        // The matched word always stands for one: "zweihunderterste" is 200 + 1,
                        // the 201st.
                        return Dimension(plain_ordinal(n->value + 1));
                    }));
    return {};
}

// Kept apart from build_rules_de_numbers because the date rules must take their symbols directly
// after the numbers: the tests expect "intersect <time>" as the next symbol. Adding these forms
// there would shift the numbering. They build on numbers that the other rules produce.
GrammarResult<void> build_rules_de_number_forms(RuleSetBuilder& b) {
    // --- halves, fractions and abbreviated scales ----------------------------------------
    VOKRA_TRY(b.rule("one and a half").text("anderthalb|eineinhalb").produce(
        [](const Text&) -> GrammarResult<Dimension> { return Dimension(plain_decimal(1.5)); }));
    // "drei einhalb", "drei und ein halb": the half said apart from its number.
    VOKRA_TRY(b.rule("<number> and a half")
                    .number(pred::not_prefixed, produce::below_a_scale)
                    .text("(?:und )?einhalb|und ein halb")
                    .produce(produce::number_and_a_half));
    // Half of anything after its article ("ein halbes Hähnchen", "eine halbe
    // Million"), and half a dozen: never the article's one.
    VOKRA_TRY(b.rule("half, half a dozen")
                    .text("(?:ein )?halbes (dutzend)|ein(?:e[mnrs]?)? halbe[mnrs]?")
                    .produce([](const Text& m) -> GrammarResult<Dimension> {
                        // Group 1 is set only by the "dutzend" alternative, which gives the
                        // integer 6; every other match is the decimal 0.5.
                        if (m.has(1)) return Dimension(plain_integer(6));
                        return Dimension(plain_decimal(0.5));
                    }));
    // "drei dutzend" is 3 * 12 = 36. The bare "dutzend" has its own rule among the number words.
    VOKRA_TRY(b.rule("number dozens")
                    .integer(pred::integer_between(1, 999))
                    .text("dutzend")
                    .produce([](const Int& n, const Text&) -> GrammarResult<Dimension> {
                        return Dimension(plain_integer(n->value * 12));
                    }));
    // "1/2" is a half, not a one and a two; only a proper fraction of one
    // digit over one or two reads so.
    VOKRA_TRY(b.rule("fraction").text(R"((\d)/(\d{1,2}))").produce([](const Text& m) -> GrammarResult<Dimension> {
        // The values come from the captured digits, and a failed read ends the rule with its
        // error.
        VOKRA_TRY_ASSIGN(const std::uint32_t numerator, read_uint32(m.text(1)));
        VOKRA_TRY_ASSIGN(const std::uint32_t denominator, read_uint32(m.text(2)));
        // Refuses "0/5", "4/4" and "7/2". It also protects the division below: a numerator of at
        // least 1 that is smaller than the denominator means the denominator is at least 2.
        if (numerator == 0 || numerator >= denominator) return std::unexpected(rule_error());
        // Both sides are cast first, since dividing the integers would turn each proper fraction
        // into 0; "3/4" gives 0.75.
        return Dimension(plain_decimal(static_cast<double>(numerator) / static_cast<double>(denominator)));
    }));
    // The dot is optional and belongs to the match, so "3 mio." is covered whole and gives
    // 3000000.
    VOKRA_TRY(b.rule("number millions (abbreviated)").number(scale_count).text(R"(mio\.?)").produce(produce::scaled(6)));
    // The same for 10^9: "2 mrd" is 2000000000.
    VOKRA_TRY(b.rule("number billions (abbreviated)").number(scale_count).text(R"(mrd\.?)").produce(produce::scaled(9)));
    return {};
}

}  // namespace grammar::de
