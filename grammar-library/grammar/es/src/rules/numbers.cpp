// Spanish cardinal numbers and ordinals: words, digits with the Spanish
// separators, spoken decimals, signs and the K/M/G suffixes.

#include <cstdint>

#include "grammar/engine/neighbours.hpp"
#include "grammar/engine/predicates.hpp"
#include "grammar/engine/productions.hpp"
#include "vokra/common/try.hpp"
#include "grammar/engine/value_ops.hpp"
#include "grammar/es/rules.hpp"

namespace grammar::es {

using namespace produce::matches;

namespace {

using Word = NumberWord;

constexpr Word kZeroToFifteen[] = {
    {"cero", 0},   {"zero", 0},   {"un", 1},     {"uno", 1},     {"una", 1},  {"dos", 2},
    {"tres", 3},   {"trés", 3},   {"cuatro", 4}, {"cinco", 5},   {"seis", 6}, {"séis", 6},
    {"siete", 7},  {"ocho", 8},   {"nueve", 9},  {"diez", 10},   {"dies", 10}, {"once", 11},
    {"doce", 12},  {"trece", 13}, {"catorce", 14}, {"quince", 15},
};
constexpr Word kTens[] = {
    {"veinte", 20},  {"treinta", 30}, {"cuarenta", 40}, {"cincuenta", 50},
    {"sesenta", 60}, {"setenta", 70}, {"ochenta", 80},  {"noventa", 90},
};
// "veintiún" (and unaccented "veintiun") is twenty-one before a masculine
// noun: "veintiún euros".
constexpr Word kSixteenToTwentyNine[] = {
    {"dieciseis", 16},   {"diesiseis", 16},   {"dieciséis", 16},  {"diesiséis", 16},  {"diecisiete", 17},
    {"dieciocho", 18},   {"diecinueve", 19},  {"veintiuno", 21},  {"veintiuna", 21},  {"veintiún", 21},
    {"veintiun", 21},    {"veintidos", 22},   {"veintidós", 22},  {"veintitres", 23}, {"veintitrés", 23},
    {"veinticuatro", 24}, {"veinticinco", 25}, {"veintiseis", 26}, {"veintiséis", 26}, {"veintisiete", 27},
    {"veintiocho", 28},  {"veintinueve", 29},
};
constexpr Word kHundreds[] = {
    {"dos", 200}, {"tres", 300}, {"cuatro", 400}, {"seis", 600}, {"sete", 700}, {"ocho", 800}, {"nove", 900},
};
// Ordinal stems of one to ten; an accented spelling is an entry of its own.
// The parts a fraction counts ("tres cuartos").
constexpr Word kFractionParts[] = {
    {"medio", 2},   {"tercio", 3},  {"cuarto", 4},  {"quinto", 5},  {"sexto", 6},  {"septimo", 7},
    {"séptimo", 7}, {"octavo", 8},  {"noveno", 9},  {"decimo", 10}, {"décimo", 10},
};
constexpr Word kOrdinalStems[] = {
    {"primer", 1}, {"segund", 2}, {"tercer", 3}, {"cuart", 4},  {"quint", 5},  {"sext", 6},  {"septim", 7},
    {"séptim", 7}, {"sèptim", 7}, {"octav", 8},  {"noven", 9},  {"decim", 10}, {"décim", 10}, {"dècim", 10},
};

// "cuarto" names a room as often as the fourth: after its article or
// another word that says which, with no noun after it, only a word that is
// none ("la luz del cuarto", "el cuarto de baño", "está en el cuarto y..."),
// it counts nothing ("llegó cuarto" is the fourth).
bool names_a_room(const Text& m, std::string_view sentence) {
    const std::string_view word = m.whole();
    if (word != "cuarto" && word != "cuartos") return false;
    static constexpr std::string_view kWhich[] = {"el",   "los",  "del",  "al",    "un",     "mi",      "tu",
                                                  "su",   "mis",  "tus",  "sus",   "este",   "ese",     "aquel",
                                                  "otro", "nuestro", "vuestro", "cada"};
    if (!is_one_of(word_before(sentence, m.byte_range.start), kWhich)) return false;
    static constexpr std::string_view kNoNoun[] = {"de", "del", "y", "e", "o", "u", "con", "sin", "para", "por",
                                                   "a", "al", "en", "que", "pero", "es", "está", "esta", "hay"};
    const std::string_view next = word_after(sentence, m.byte_range.end);
    return next.empty() || is_one_of(next, kNoNoun);
}

}  // namespace

// The digits said one by one after a decimal word.
constexpr NumberWord kDigitWords[] = {
    {"cero", 0}, {"uno", 1}, {"dos", 2}, {"tres", 3}, {"cuatro", 4}, {"cinco", 5}, {"seis", 6}, {"siete", 7},
    {"ocho", 8}, {"nueve", 9},
};

GrammarResult<void> build_rules_es_numbers(RuleSetBuilder& b) {
    // --- number words ------------------------------------------------------------------
    // A fraction is no lower part of a larger number: "ciento treinta
    // quintos" is 130 fifths, not 100 and 30 fifths.
    VOKRA_TRY(b.rule("intersect")
                    .number(pred::integer_grain_above(1))
                    .number([](const NumberPayload& n) { return std::holds_alternative<IntegerValue>(n); })
                    .produce(produce::composed));
    VOKRA_TRY(b.rule("number (0..15)")
                    .text("(und[eé]cimo|[cz]ero|un[oa]?|dos|tr[ée]s|cuatro|cinco|s[eé]is|siete|ocho|nueve|die(?:z|s)|"
                          "once|doce|trece|catorce|quince)")
                    .produce(produce::table_integer(kZeroToFifteen)));
    // "diez y seis": only ten takes a following 6..9.
    VOKRA_TRY(b.rule("number (16..19)")
                    .integer(pred::integer_between(10, 10))
                    .text("y")
                    .integer(pred::integer_between(6, 9))
                    .produce([](const Int&, const Text&, const Int& n) -> GrammarResult<Dimension> {
                        return Dimension(plain_integer(10 + n->value));
                    }));
    VOKRA_TRY(b.rule("number (20..90)")
                    .text("(veinte|treinta|(?:cuar|cincu|ses|set|och|nov)enta)")
                    .produce(produce::table_integer(kTens)));
    VOKRA_TRY(b.rule("number (31..39 41..49 51..59 61..69 71..79 81..89 91..99)")
                    .integer(pred::integer_between(30, 90), pred::integer_multiple_of(10))
                    .text("y")
                    .integer(pred::integer_between(1, 9))
                    .produce([](const Int& tens, const Text&, const Int& unit) -> GrammarResult<Dimension> {
                        return Dimension(plain_integer(tens->value + unit->value));
                    }));
    VOKRA_TRY(b.rule("number (16..19 21..29)")
                    .text("(die[cs]i(?:s[eéè]is|siete|ocho|nueve)|veinti(?:un[oa]?|ún|d[oó]s|tr[eéè]s|cuatro|cinco|s[eéè]is|"
                          "siete|ocho|nueve))")
                    .produce(produce::table_integer(kSixteenToTwentyNine)));
    VOKRA_TRY(b.rule("hundred").text("cien(?:t[oa]s?)?").produce(produce::constant(100, 2)));
    VOKRA_TRY(b.rule("number 200..900 except 500")
                    .text("(dos|tres|cuatro|seis|sete|ocho|nove)cien(?:t[oa]s?)?")
                    .produce(produce::table_integer(kHundreds)));
    VOKRA_TRY(b.rule("500").text("quinient[oa]s").produce(produce::constant(500, std::nullopt)));
    VOKRA_TRY(b.rule("thousand").text("mil|un millar").produce(produce::constant(1000, 3)));
    VOKRA_TRY(b.rule("million").text("(?:un |(medio) )?mill[oóò]n").produce(produce::scale_word(1000000, 6)));
    VOKRA_TRY(b.rule("billion").text("mil mill[oóò]n(?:es)?").produce(produce::constant(1000000000, 9)));

    // --- composition -------------------------------------------------------------------
    VOKRA_TRY(b.rule("number hundreds")
                    .integer(pred::integer_between(1, 99))
                    .text("cient[oa]s?")
                    .produce([](const Int& n, const Text&) -> GrammarResult<Dimension> {
                        return Dimension(plain_integer(n->value * 100, 2));
                    }));
    VOKRA_TRY(b.rule("hundreds number")
                    .integer(pred::integer_between(100, 900))
                    .integer(pred::integer_between(1, 99))
                    .produce([](const Int& h, const Int& n) -> GrammarResult<Dimension> {
                        return Dimension(plain_integer(h->value + n->value, 2));
                    }));
    VOKRA_TRY(b.rule("number thousands").number(scale_count).text("mil").produce(produce::scaled(3)));
    VOKRA_TRY(b.rule("number millions").number(scale_count).text("mill[oóò]n(?:es)?( y medio)?").produce(produce::scaled(6)));
    // "tres y medio" is 3.5; "un millón y medio" is the million's half
    // (above), and the clock's half is "y media".
    VOKRA_TRY(b.rule("<number> and a half")
                    .number(pred::not_prefixed, produce::below_a_scale)
                    .text("y medio")
                    .produce(produce::number_and_a_half));
    VOKRA_TRY(b.rule("number billions").number(scale_count).text("mil mill[oóò]n(?:es)?").produce(produce::scaled(9)));

    // --- digits ------------------------------------------------------------------------
    // Digits joined by "." or "," to more digits ("5" in "1,5", "500" in
    // "1.500") are part of that longer number, not a number of their own.
    VOKRA_TRY(produce::add_digit_integers(b));
    VOKRA_TRY(produce::add_digit_decimals(b, {.point_words = "punto|coma",
                                                 .zero_words = "(?:(?:[zc]ero )*(?:[zc]ero))",
                                                 .minus_words = "-|menos",
                                                 .digit_words = kDigitWords}));

    // --- ordinals ----------------------------------------------------------------------
    VOKRA_TRY(b.rule("ordinals 1 and 3").text("(prim|terc)er").produce([](const Text& m) -> GrammarResult<Dimension> {
        VOKRA_TRY_ASSIGN(auto word, m.text(1));
        return Dimension(plain_ordinal(word == "prim" ? 1 : 3));
    }));
    VOKRA_TRY(b.rule("ordinals (primero..10)")
                    .text("(primer|segund|tercer|cuart|quint|sext|s[eéè]ptim|octav|noven|d[eéè]cim)(?:[oa]s?)?")
                    .produce([](const Text& m, std::string_view sentence) -> GrammarResult<Dimension> {
                        if (names_a_room(m, sentence)) return std::unexpected(rule_error());
                        return produce::table_ordinal(kOrdinalStems)(m);
                    }));
    VOKRA_TRY(b.rule("ordinals 11 and 12").text("(un|duo)d[eé]cim[oa]s?").produce([](const Text& m) -> GrammarResult<Dimension> {
        VOKRA_TRY_ASSIGN(auto word, m.text(1));
        return Dimension(plain_ordinal(word == "un" ? 11 : 12));
    }));
    VOKRA_TRY(b.rule("ordinals 20 and 30").text("(vi|tri)g[eéè]sim[oa]s?").produce([](const Text& m) -> GrammarResult<Dimension> {
        VOKRA_TRY_ASSIGN(auto word, m.text(1));
        return Dimension(plain_ordinal(word == "vi" ? 20 : 30));
    }));
    VOKRA_TRY(b.rule("ordinals 11-19")
                    .text("d[eéè]cim[oa]? ?(primer|segund|tercer|cuart|quint|sext|s[eéè]ptim|octav|noven)(?:[oa]s?)?")
                    .produce(produce::table_ordinal(kOrdinalStems, 10)));
    VOKRA_TRY(b.rule("ordinal (digits)").text(R"(0*(\d+)(?:[ºªoa]|\.er))").produce(produce::digit_ordinal));
    return {};
}

GrammarResult<void> build_rules_es_number_words(RuleSetBuilder& b) {
    // "vigésimo quinto" is one ordinal, 25th, not the 20th and the 5th.
    VOKRA_TRY(b.rule("ordinals 21..39")
                    .ordinal(pred::ordinal_between(20, 30), pred::integer_multiple_of(10))
                    .ordinal(pred::ordinal_between(1, 9))
                    .produce([](const Ord& tens, const Ord& unit) -> GrammarResult<Dimension> {
                        return Dimension(plain_ordinal(tens->value + unit->value));
                    }));
    // "tres cuartos" is three quarters, not the number 3. After a word of a
    // larger number ("ciento cuarenta sextos") the count is that whole
    // number, which this rule does not read: no fraction of its last part.
    VOKRA_TRY(b.rule("fraction")
                    .integer(pred::integer_between(1, 99), pred::not_prefixed)
                    .text("(medio|tercio|cuarto|quinto|sexto|s[eé]ptimo|octavo|noveno|d[eé]cimo)s?")
                    .produce([](const Int& n, const Text& m, std::string_view sentence) -> GrammarResult<Dimension> {
                        const std::string_view before = word_before(sentence, n.byte_range().start);
                        if (before == "y" || before.starts_with("cient") || before.ends_with("cientos") || before.ends_with("cientas") ||
                            before.starts_with("quinient") || before == "mil" || before.starts_with("mill") ||
                            before.starts_with("bill")) {
                            return std::unexpected(rule_error());
                        }
                        return produce::fraction(kFractionParts)(n, m);
                    }));
    // "seis con un cuarto" is 6.25: a whole number and a fraction in words
    // after "con" ("nueve con cuarenta" has no fraction and is not read).
    VOKRA_TRY(b.rule("<number> con <fraction>")
                    .number(pred::not_prefixed)
                    .text("con")
                    .number()
                    .produce(produce::whole_and_fraction));
    // "nueve con cuarenta" is 9.40, "doscientos quince con trescientos
    // ocho" 215.308: the decimals said as one number after "con".
    // After it a word that goes on with the sentence, a currency, a
    // percentage or degrees; any other may say what the number counts
    // ("para dos con tres niños"), and "y" goes on with the number itself
    // ("doce con dos y medio"): no decimal is read there.
    VOKRA_TRY(b.rule("<integer> con <integer> (decimal)")
                    .number(pred::not_prefixed)
                    .text("con")
                    .number()
                    .produce([](const Num& whole, const Text& w, const Num& digits,
                                std::string_view sentence) -> GrammarResult<Dimension> {
                        static constexpr std::string_view kUnits[] = {
                            "euros", "euro", "dólares", "dolares", "dólar", "dolar", "pesos", "libras", "grados", "%",
                        };
                        const std::string_view next = word_after(sentence, digits.byte_range().end);
                        const auto* a = std::get_if<IntegerValue>(&*whole);
                        const auto* d = std::get_if<IntegerValue>(&*digits);
                        if (a == nullptr || d == nullptr || a->value < 0 || d->value < 1 || d->value > 999 ||
                            (!next.empty() && !is_one_of(next, kWordsGoingOn) && !is_one_of(next, kUnits))) {
                            return std::unexpected(rule_error());
                        }
                        return produce::point_number(whole, w, digits);
                    }));
    // One digit over a larger one is a fraction, "3/4 de la tarta"; with "el"
    // before it ("el 3/4") or more digits ("25/12") it is a date.
    VOKRA_TRY(b.rule("<digit>/<digit> fraction").text("([1-9])/([1-9])").produce(produce::digit_fraction));
    return {};
}

}  // namespace grammar::es
