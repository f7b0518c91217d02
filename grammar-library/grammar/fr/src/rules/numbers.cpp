// French cardinal numbers and ordinals: words below one hundred (with the
// Belgian and Swiss tens), scale words and their multiples, digits with "."
// separators and decimal commas, spoken decimals, signs, K/M/G suffixes,
// group nouns ("douzaine") and ordinals in words and digits.

#include "grammar/engine/boundary.hpp"
#include "grammar/engine/predicates.hpp"
#include "grammar/engine/productions.hpp"
#include "vokra/common/try.hpp"
#include "grammar/engine/value_ops.hpp"
#include "grammar/fr/rules.hpp"

#include "words.hpp"

namespace grammar::fr {

using namespace produce::matches;

namespace {

// --- predicates ----------------------------------------------------------------

bool is_1_or_11(const IntegerValue& v) { return v.value == 1 || v.value == 11; }
// Second test beside the range 60 to 80, which on its own would let in 70 ("septante" yields a
// plain 70). Seventy does not count on up to nineteen the way 60 and 80 do: "soixante-douze" is 60
// + 12, "quatre-vingt-douze" 80 + 12.
bool is_60_or_80(const IntegerValue& v) { return v.value == 60 || v.value == 80; }
// A number before "et demi": below one hundred, or a whole number of
// millions or more.
bool takes_a_half(const IntegerValue& v) { return (v.value >= 0 && v.value <= 99) || pred::whole_large_scale(v); }

// --- helpers ---------------------------------------------------------------------

GrammarResult<Dimension> sum(std::int64_t a, std::int64_t b) { return Dimension(plain_integer(a + b)); }

// A fraction word's denominator ("demi" 2, "tiers" 3, "quarts" 4) in group 1.
constexpr Word kFractionWords[] = {{"demi", 2}, {"demie", 2}, {"demis", 2}, {"demies", 2},
                                   {"tiers", 3}, {"quart", 4}, {"quarts", 4}};

// Both sides become doubles before the division, so 2 over 5 gives 0.4 where integer division
// would give 0. The result is a decimal even when it comes out whole: 10 over 10 is 1.0.
GrammarResult<Dimension> quotient(std::int64_t numerator, std::int64_t denominator) {
    // The patterns that call this start their denominators at 2 or 3. The check keeps the division
    // sound if one of those ranges is ever widened to zero.
    if (denominator == 0) return std::unexpected(rule_error());
    return Dimension(plain_decimal(static_cast<double>(numerator) / static_cast<double>(denominator)));
}

}  // namespace

// The digits said one by one after a decimal word.
constexpr NumberWord kDigitWords[] = {
    {"zéro", 0}, {"zero", 0}, {"un", 1}, {"deux", 2}, {"trois", 3}, {"quatre", 4}, {"cinq", 5}, {"six", 6},
    {"sept", 7}, {"huit", 8}, {"neuf", 9},
};

// Larger numbers are built from the results of smaller rules, so a change to one range reaches the
// rules that take its output. "quatre-vingt-dix-sept" is "quatre" and "vingt" read as 80, "dix"
// and "sept" read as 17, then 80 + 17 = 97. The first registration that fails ends the function
// with its error.
GrammarResult<void> build_rules_fr_numbers(RuleSetBuilder& b) {
    // --- words below one hundred -------------------------------------------------------
    VOKRA_TRY(b.rule("intersect").number(pred::integer_grain_above(1)).number().produce(produce::composed));
    // Sixteen is the last number with a word of its own here; 17 to 19 are put together from "dix"
    // and a unit by the rules below. The words in the group are the keys looked up in
    // kZeroToSixteen, so a spelling added to the pattern needs its entry there.
    VOKRA_TRY(b.rule("number (0..16)")
                    .text("(z[eé]ro|une?|deux|trois|quatre|cinq|six|sept|huit|neuf|dix|onze|douze|treize|"
                          "quatorze|quinze|seize)")
                    .produce(produce::table_integer(kZeroToSixteen)));
    // Stops at sixty because 70 is said as 60 + 10 and 80 as four twenties. The one-word forms
    // "septante", "huitante" and "nonante" have their own rules further down.
    VOKRA_TRY(b.rule("number (20..60)")
                    .text("(vingt|trente|quarante|cinquante|soixante)")
                    .produce(produce::table_integer(kTens)));
    // Bounds are inclusive, so equal ones ask for exactly that value.
    const auto ten = pred::integer_between(10, 10);
    const auto seven_to_nine = pred::integer_between(7, 9);
    // "dix sept" is 10 + 7 = 17. The first integer is known to be ten from its predicate, which is
    // why the callback leaves it unnamed and adds a literal 10.
    VOKRA_TRY(b.rule("number (17..19)").integer(ten).integer(seven_to_nine).produce(
        [](const Int&, const Int& c) { return sum(10, c->value); }));
    // The hyphen is a pattern item of its own, so the hyphenated spelling needs a second rule with
    // one more callback argument. The same pairing comes back for the compounds below.
    VOKRA_TRY(b.rule("number (17..19)").integer(ten).text("-").integer(seven_to_nine).produce(
        [](const Int&, const Text&, const Int& c) { return sum(10, c->value); }));
    // Takes whatever matches it is given and ignores them, so the two-word and the hyphenated
    // pattern share one result. The typed lambdas around it spell out the matches of each pattern.
    const auto eighty = [](const auto&...) -> GrammarResult<Dimension> { return Dimension(plain_integer(80)); };
    // The two words are matched as text, not as the integers 4 and 20, since their value is a
    // product and the compound rules here add. The plural "s" is optional because it drops before
    // another number: "quatre-vingts", but "quatre-vingt-trois".
    VOKRA_TRY(b.rule("number 80").text("quatre").text("vingts?").produce(
        [eighty](const Text& a, const Text& c) { return eighty(a, c); }));
    VOKRA_TRY(b.rule("number 80").text("quatre").text("-").text("vingts?").in_passes().produce(
        [eighty](const Text& a, const Text& h, const Text& c) { return eighty(a, h, c); }));
    // Used together with the multiple-of-ten test, which leaves 20, 30, 40 and 50; without that
    // test a finished 25 could take another unit. Sixty is kept out because it also combines with
    // 10 to 19.
    const auto tens_20_to_50 = pred::integer_between(20, 50);
    // One is the unit joined by "et": "vingt et un" and "vingt-et-un" are both 20 + 1 = 21, the
    // hyphens being optional on either side.
    VOKRA_TRY(b.rule("numbers 21 31 41 51")
                    .integer(tens_20_to_50, pred::integer_multiple_of(10))
                    .text("-?et-?")
                    .integer(pred::integer_between(1, 1))
                    .produce([](const Int& a, const Text&, const Int& c) { return sum(a->value, c->value); }));
    // Starts at two because one needs its "et" and is read by the rule above. The Belgian and
    // Swiss compounds below reuse this range for the same reason.
    const auto two_to_nine = pred::integer_between(2, 9);
    VOKRA_TRY(b.rule("numbers 22..29 32..39 .. 52..59")
                    .integer(tens_20_to_50, pred::integer_multiple_of(10))
                    .integer(two_to_nine)
                    .produce([](const Int& a, const Int& c) { return sum(a->value, c->value); }));
    VOKRA_TRY(b.rule("numbers 22..29 32..39 .. 52..59")
                    .integer(tens_20_to_50, pred::integer_multiple_of(10))
                    .text("-")
                    .integer(two_to_nine)
                    .produce([](const Int& a, const Text&, const Int& c) { return sum(a->value, c->value); }));
    // The range is narrowed by is_1_or_11 to its two ends: "soixante et un" is 60 + 1 = 61 and
    // "soixante et onze" 60 + 11 = 71.
    const auto one_to_eleven = pred::integer_between(1, 11);
    VOKRA_TRY(b.rule("numbers 61 71")
                    .integer(pred::integer_between(60, 60))
                    .text("-?et-?")
                    .integer(one_to_eleven, is_1_or_11)
                    .produce([](const Int& a, const Text&, const Int& c) { return sum(a->value, c->value); }));
    const auto is_80 = pred::integer_between(80, 80);
    // Eighty takes no "et" before one or eleven, unlike sixty: "quatre-vingt un" is 80 + 1 = 81,
    // "quatre-vingt onze" 80 + 11 = 91.
    VOKRA_TRY(b.rule("numbers 81 91").integer(is_80).integer(one_to_eleven, is_1_or_11).produce(
        [](const Int& a, const Int& c) { return sum(a->value, c->value); }));
    VOKRA_TRY(b.rule("numbers 81 91")
                    .integer(is_80)
                    .text("-")
                    .integer(one_to_eleven, is_1_or_11)
                    .produce([](const Int& a, const Text&, const Int& c) { return sum(a->value, c->value); }));
    const auto sixty_to_eighty = pred::integer_between(60, 80);
    // Runs to nineteen because 70 to 79 and 90 to 99 are counted on from 60 and 80: "soixante-dix"
    // is 60 + 10 = 70. Eleven falls inside it too, so "quatre-vingt-onze" also fits here, with the
    // same value 91 as in the rule above.
    const auto two_to_nineteen = pred::integer_between(2, 19);
    VOKRA_TRY(b.rule("numbers 62..69 .. 92..99")
                    .integer(sixty_to_eighty, is_60_or_80)
                    .integer(two_to_nineteen)
                    .produce([](const Int& a, const Int& c) { return sum(a->value, c->value); }));
    // "quatre-vingt-dix-neuf" needs two finished parts before this rule can join them: 80 from its
    // own rule and 19 from "dix" and "neuf". 90 is never a left side here, since the left side
    // must be 60 or 80.
    VOKRA_TRY(b.rule("numbers 62..69 .. 92..99")
                    .integer(sixty_to_eighty, is_60_or_80)
                    .text("-")
                    .integer(two_to_nineteen)
                    .produce([](const Int& a, const Text&, const Int& c) { return sum(a->value, c->value); }));

    // --- scale words, digits, decimals --------------------------------------------------
    VOKRA_TRY(b.rule("hundred").text("cents?").produce(produce::constant(100, 2)));
    // The second argument is the power of ten of the first (1,000 is 10 to the 3), and the two
    // have to be kept in step. This rule reads the bare word; a count before it is read by "number
    // thousands".
    VOKRA_TRY(b.rule("thousand").text("milles?").produce(produce::constant(1'000, 3)));
    VOKRA_TRY(b.rule("million").text("millions?").produce(produce::constant(1'000'000, 6)));
    // The rule name uses the English scale: the French "milliard" is 10 to the 9. The French word
    // "billion" is a thousand times larger and is not matched here.
    VOKRA_TRY(b.rule("billion").text("milliards?").produce(produce::constant(1'000'000'000, 9)));
    // A count said in words multiplies "cent" ("deux cents", "dix-neuf
    // cents"); after digits, "cents" are cents ("50 cents").
    VOKRA_TRY(b.rule("number hundreds").integer(pred::integer_between(1, 99)).text("cents?").produce(
        [](const Int& a, const Text&, std::string_view sentence) -> GrammarResult<Dimension> {
            // The integer's value does not tell how it was written, so the first byte of its match
            // is looked up in the sentence. "deux cents" starts with "d" and goes on to 200; "50
            // cents" starts with "5" and is refused, which leaves it to the money rules. One byte
            // is enough, as no byte of an accented letter in UTF-8 falls between "0" and "9".
            const char first = sentence[a.byte_range().start];
            if (first >= '0' && first <= '9') return std::unexpected(rule_error());
            // Counts up to 99 are allowed, so "dix-neuf cents" gives 19 * 100 = 1900. The 2 is the
            // power of ten of "cent", as in the "hundred" rule.
            return Dimension(plain_integer(a->value * 100, 2));
        }));
    // A decimal count ("2,5 millions") is read whole, not split at its
    // comma.
    VOKRA_TRY(b.rule("number thousands").number(scale_count).text("milles?").produce(produce::scaled(3)));
    // The count may be a decimal: "2,5 millions" is 2.5 times 10 to the 6, that is 2,500,000.
    VOKRA_TRY(b.rule("number millions").number(scale_count).text("millions?").produce(produce::scaled(6)));
    VOKRA_TRY(b.rule("number billions").number(scale_count).text("milliards?").produce(produce::scaled(9)));
    // Digits joined by "." or "," to more digits are part of a longer
    // number ("50" in "3,50"), not a number of their own.
    VOKRA_TRY(produce::add_digit_integers(b, {.grouped_alone = true}));
    // The zero pattern takes a whole run of zeros ("zéro zéro") in one match. The minus pattern
    // holds the sign as well as the words for it, in both genders.
    VOKRA_TRY(produce::add_digit_decimals(b, {.point_words = "virgule|point",
                                                 .zero_words = "(?:(?:z[eé]ro )*(?:z[eé]ro))",
                                                 .minus_words = "-|moins|n[ée]gati(?:f|ve)",
                                                 .decimal_alone = true,
                                                 .digit_words = kDigitWords}));

    // --- group nouns and dozens ------------------------------------------------------------
    VOKRA_TRY(b.rule("(douzaine ... soixantaine)")
                    .text("(demi[ -]douz|diz|douz|quinz|vingt|trent|quarant|cinquant|soixant|cent)aines?")
                    .produce([](const Text& m) -> GrammarResult<Dimension> {
                        // Group 1 is the noun without its "aine" ending, "douz" for "douzaines",
                        // and that stem is the key in kGroupNouns. A new alternative in the
                        // pattern needs an entry there; the half dozen can come with a space or a
                        // hyphen.
                        VOKRA_TRY_ASSIGN(auto word, m.text(1));
                        VOKRA_TRY_ASSIGN(auto value, lookup_number_word(kGroupNouns, word));
                        IntegerValue i = plain_integer(value);
                        // The flag sets "douzaine" apart from a plain 12. The rule for a count of
                        // groups asks for it, and so does the money rule for an amount with "de",
                        // which makes "une douzaine d'euros" an approximate amount.
                        i.group = true;
                        return Dimension(i);
                    }));
    // "deux douzaines" is two groups of 12, so 24. The second integer must carry the group flag,
    // so two ordinary numbers side by side do not multiply here.
    VOKRA_TRY(b.rule("number dozen")
                    .integer(pred::integer_between(1, 9))
                    .integer(pred::is_group)
                    .produce(produce::count_of_groups));

    // --- ordinals in words -----------------------------------------------------------------
    const auto fixed_ordinal = [](std::int64_t v) {
        // The value is captured by copy because the callback runs long after this helper has
        // returned.
        return [v](const Text&) -> GrammarResult<Dimension> { return Dimension(plain_ordinal(v)); };
    };
    VOKRA_TRY(b.rule("ordinal 0").text("z[eé]rot?i[eè]me").produce(fixed_ordinal(0)));
    VOKRA_TRY(b.rule("ordinal 1").text("premi[eè]re?").produce(fixed_ordinal(1)));
    // Right after digits, "seconde" is the unit ("3,5 seconde"), not the
    // second one.
    VOKRA_TRY(b.rule("ordinal 2").text("seconde?|deuxi[eè]me").produce(
        [](const Text& m, std::string_view sentence) -> GrammarResult<Dimension> {
            // Steps back over the spaces before the word to see what it follows. In "3,5 seconde"
            // it stops after the "5" and the reading is refused; in "la seconde" it stops after
            // the "a" and the result is 2. The tests on zero keep the index inside the sentence
            // when the word comes first.
            std::size_t i = m.byte_range.start;
            while (i > 0 && sentence[i - 1] == ' ') --i;
            if (i > 0 && sentence[i - 1] >= '0' && sentence[i - 1] <= '9') return std::unexpected(rule_error());
            return Dimension(plain_ordinal(2));
        }));
    // The stems are spelled as they stand before "ième" ("quatr", "cinqu", "neuv") and are the
    // keys of kOrdinalStems. The optional plural "s" has to stay within the match: the fraction
    // rule looks at the ordinal's last letter to accept "deux cinquièmes".
    VOKRA_TRY(b.rule("ordinals (premier..seizieme)")
                    .text("(trois|quatr|cinqu|six|sept|huit|neuv|dix|onz|douz|treiz|quatorz|quinz|seiz)i[eè]mes?")
                    .produce(produce::table_ordinal(kOrdinalStems)));
    // Builds on the ordinals of the rule above: "dix-huitième" is 10 + 8 = 18. The compounds on 60
    // and 80 in turn need this result for endings such as "dix-huitième".
    VOKRA_TRY(b.rule("17ieme, 18ieme, 19ieme").text("dix-?").ordinal(pred::ordinal_between(7, 9)).produce(
        [](const Text&, const Ord& o) { return produce::ordinal_sum(10, o->value); }));
    VOKRA_TRY(b.rule("20ieme, 30ieme, 40ieme, 50ieme, 60ieme")
                    .text("(vingt|trent|quarant|cinquant|soixant)i[èe]mes?")
                    .produce(produce::table_ordinal(kOrdinalTenStems)));
    VOKRA_TRY(b.rule("80ieme").text("quatre[- ]vingts?i[èe]me").produce(fixed_ordinal(80)));
    // Starts at two because "unième" is no ordinal by itself in these rules; it is matched as text
    // where a number comes before it.
    const auto ordinal_2_to_9 = pred::ordinal_between(2, 9);
    VOKRA_TRY(b.rule("22ieme...29ieme, 32ieme...39ieme, 42ieme...49ieme, 52ieme...59ieme")
                    .integer(tens_20_to_50, pred::integer_multiple_of(10))
                    .ordinal(ordinal_2_to_9)
                    .produce([](const Int& a, const Ord& o) { return produce::ordinal_sum(a->value, o->value); }));
    VOKRA_TRY(b.rule("22ieme...29ieme, 32ieme...39ieme, 42ieme...49ieme, 52ieme...59ieme")
                    .integer(tens_20_to_50, pred::integer_multiple_of(10))
                    .text("-")
                    .ordinal(ordinal_2_to_9)
                    .produce([](const Int& a, const Text&, const Ord& o) { return produce::ordinal_sum(a->value, o->value); }));
    // Mirrors the cardinals: "soixante-dixième" is 60 + 10 = 70 and "quatre-vingt-onzième" 80 + 11
    // = 91.
    const auto ordinal_2_to_19 = pred::ordinal_between(2, 19);
    VOKRA_TRY(b.rule("62ieme...70ieme, 72ieme...79ieme, 90ieme, 92ieme...99ieme")
                    .integer(sixty_to_eighty, is_60_or_80)
                    .ordinal(ordinal_2_to_19)
                    .produce([](const Int& a, const Ord& o) { return produce::ordinal_sum(a->value, o->value); }));
    VOKRA_TRY(b.rule("62ieme...70ieme, 72ieme...79ieme, 90ieme, 92ieme...99ieme")
                    .integer(sixty_to_eighty, is_60_or_80)
                    .text("-")
                    .ordinal(ordinal_2_to_19)
                    .produce([](const Int& a, const Text&, const Ord& o) { return produce::ordinal_sum(a->value, o->value); }));
    // For the patterns that end in "unième", where the text brings no value and one is added to
    // the number before it.
    const auto successor = [](const Int& a, const Text&) { return produce::ordinal_sum(a->value, 1); };
    // Sixty is included here, unlike in tens_20_to_50, since "soixante et unième" is formed like
    // "vingt et unième".
    VOKRA_TRY(b.rule("21, 31, 41, 51, 61")
                    .integer(pred::integer_between(20, 60), pred::integer_multiple_of(10))
                    .text("(?:et |-)uni[èe]me")
                    .produce(successor));
    VOKRA_TRY(b.rule("81").integer(is_80).text("(?:et )?uni[èe]me").produce(successor));
    // The range admits 60 alone, so the result is 71. With 80 the ordinal has no "et" and comes
    // from the rule that adds 2 to 19.
    VOKRA_TRY(b.rule("71, 91").integer(pred::integer_between(60, 60)).text("et onzi[eè]me").produce(
        [](const Int& a, const Text&) { return produce::ordinal_sum(a->value, 11); }));

    // --- halves, Belgian and Swiss tens ----------------------------------------------------
    // "un million et demi" is 1,500,000.
    VOKRA_TRY(b.rule("<number> et demi").integer(takes_a_half).text("et demie?").produce(produce::and_a_half));
    VOKRA_TRY(b.rule("70, 80, 90 (Belgium and Switzerland)")
                    .text("(sept|huit|non)ante")
                    .produce([](const Text& m) -> GrammarResult<Dimension> {
                        VOKRA_TRY_ASSIGN(auto word, m.text(1));
                        VOKRA_TRY_ASSIGN(auto value, lookup_number_word(kSeventyToNinety, word));
                        return Dimension(plain_integer(value));
                    }));
    // The "et un" is part of the text, so one is added to the looked-up ten: "nonante et un" is 90
    // + 1 = 91. The general rule for 21 to 51 does not reach these tens, as its range ends at 50.
    VOKRA_TRY(b.rule("71, 81, 91 (Belgium and Switzerland)")
                    .text("(sept|huit|non)ante et une?")
                    .produce([](const Text& m) -> GrammarResult<Dimension> {
                        VOKRA_TRY_ASSIGN(auto word, m.text(1));
                        VOKRA_TRY_ASSIGN(auto value, lookup_number_word(kSeventyToNinety, word));
                        return Dimension(plain_integer(value + 1));
                    }));
    VOKRA_TRY(b.rule("72..79, 82..89, 92..99, (Belgium and Switzerland)")
                    .text("(sept|huit|non)ante")
                    .integer(two_to_nine)
                    .produce([](const Text& m, const Int& c) -> GrammarResult<Dimension> {
                        VOKRA_TRY_ASSIGN(auto word, m.text(1));
                        VOKRA_TRY_ASSIGN(auto value, lookup_number_word(kSeventyToNinety, word));
                        return sum(value, c->value);
                    }));

    // --- large ordinals --------------------------------------------------------------------
    VOKRA_TRY(b.rule("ordinal (100, 1_000, 1_000_000)")
                    .text("(cent|mill|million|milliard)i[èe]mes?")
                    .produce(produce::scale_ordinal(kOrdinalScaleStems)));
    // The count starts at two, since a single hundred or thousand is said without "un": "centième"
    // goes to the rule above, while "deux centième" is 200 here.
    VOKRA_TRY(b.rule("ordinal (200..900, 2_000..9_000, 2_000_000..9_000_000_000)")
                    .integer(pred::integer_between(2, 999))
                    .text("(cent|mill|million|milliard)i[èe]mes?")
                    .produce(produce::scale_ordinal(kOrdinalScaleStems)));
    // The upper bound does not fit in 32 bits, so values on this path have to stay 64-bit.
    VOKRA_TRY(b.rule("ordinal (1_1_000..9_999_999_000)")
                    .integer(pred::integer_between(1'000, 99'999'999'000))
                    .ordinal(pred::ordinal_scale_starts_block)
                    .produce(produce::thousands_then_ordinal));
    // "cent vingt-cinquième" is 100 + 25 = 125: the 25th is first built from "vingt" and
    // "cinquième", then added to the hundred. One is left out because "unième" is read by the rule
    // below.
    VOKRA_TRY(b.rule("ordinal (102...9_999_999)")
                    .integer(pred::hundreds_or_more)
                    .ordinal(pred::ordinal_between(2, 99))
                    .produce([](const Int& a, const Ord& o) { return produce::ordinal_sum(a->value, o->value); }));
    VOKRA_TRY(b.rule("ordinal (101, 201, 301, ...)")
                    .integer(pred::hundreds_or_more)
                    .text("(?:et |-)?uni[èe]me")
                    .produce(successor));

    // --- ordinals in digits, with an article -------------------------------------------------
    VOKRA_TRY(b.rule("ordinal (digits)")
                    .text(R"(0*(\d+) ?(ere?|ère|ème|eme|ieme|ième))")
                    .produce(produce::digit_ordinal));
    // Gives the same value again, now with the article inside the match; the flag tells "le
    // troisième" from a bare "troisième".
    VOKRA_TRY(b.rule("le <ordinal>").text("l[ea]").ordinal().produce(
        [](const Text&, const Ord& o) -> GrammarResult<Dimension> {
            OrdinalNumber r = plain_ordinal(o->value);
            r.prefixed = true;
            return Dimension(r);
        }));
    return {};
}

// A count and a fraction word or ordinal after it is a fraction, read as
// its value ("un demi" 0.5, "trois quarts" 0.75, "deux cinquièmes" 0.4),
// not as its pieces. Registered after every other French rule, so that no
// earlier symbol moves.
GrammarResult<void> build_rules_fr_fractions(RuleSetBuilder& b) {
    // Zero is left out, so "zéro" before a fraction word makes no fraction.
    const auto count = pred::integer_between(1, 999);
    VOKRA_TRY(b.rule("fraction (demi, tiers, quart)")
                  .integer(count)
                  .text("(demie?s?|tiers|quarts?)")
                  .produce(produce::fraction(kFractionWords)));
    // Parts counted from two are plural ("deux cinquièmes"): a count before
    // a singular ordinal is part of the ordinal's own number ("cent
    // vingt-cinquième" is the 125th, "deux centième" the 200th).
    VOKRA_TRY(b.rule("fraction (ordinal)")
                  .integer(count)
                  .ordinal(pred::ordinal_between(3, 1'000'000))
                  .produce([](const Int& n, const Ord& d, std::string_view sentence) -> GrammarResult<Dimension> {
                      // The end is one past the last byte, so the letter looked at is the one
                      // before it. Testing for zero first keeps the unsigned index from wrapping
                      // around.
                      const std::size_t end = d.byte_range().end;
                      const bool plural = end > 0 && (sentence[end - 1] == 's' || sentence[end - 1] == 'S');
                      // Without this, the 20 and the 5th inside "vingt-cinquième" would also read
                      // as 20 / 5 = 4. A count of one is let through in the singular: "un
                      // cinquième" is 0.2.
                      if (n->value > 1 && !plural) return std::unexpected(rule_error());
                      return quotient(n->value, d->value);
                  }));
    // One digit over a larger one is a fraction, "3/4" and "1/2"; with "le"
    // before it ("le 3/4") or more digits ("25/12") it is a date.
    VOKRA_TRY(b.rule("<digit>/<digit> fraction").text("([1-9])/([1-9])").produce(produce::digit_fraction));
    // "un sur trois", "8 sur 10": a part of a whole said over it.
    return b.rule("<number> sur <number> fraction")
        .integer(pred::integer_between(0, 999))
        .text("sur")
        .integer(pred::integer_between(2, 1000))
        .produce([](const Int& n, const Text&, const Int& d) -> GrammarResult<Dimension> {
            // A part cannot be larger than its whole, so "10 sur 8" is refused. Equal numbers
            // pass, "10 sur 10" being 1, and so does a zero count.
            if (n->value > d->value) return std::unexpected(rule_error());
            return quotient(n->value, d->value);
        });
}

}  // namespace grammar::fr
