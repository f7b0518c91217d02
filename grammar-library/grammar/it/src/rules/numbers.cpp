// Italian cardinal numbers and ordinals: words (also written as one word,
// "duecentoventicinque"), digits with the Italian separators, spoken
// decimals, signs and the K/M/G suffixes.


#include <cctype>
#include <string>

#include "grammar/engine/neighbours.hpp"
#include "grammar/engine/predicates.hpp"
#include "grammar/engine/productions.hpp"
#include "vokra/common/try.hpp"
#include "grammar/engine/value_ops.hpp"
#include "grammar/it/rules.hpp"

namespace grammar::it {

using namespace produce::matches;

namespace {

using Word = NumberWord;

constexpr Word kZeroToNineteen[] = {
    {"zero", 0},     {"un", 1},      {"un'", 1},       {"uno", 1},       {"una", 1},          {"due", 2},
    {"tre", 3},      {"tré", 3},     {"quattro", 4},   {"cinque", 5},    {"sei", 6},          {"sette", 7},
    {"otto", 8},     {"nove", 9},    {"dieci", 10},    {"undici", 11},   {"dodici", 12},      {"tredici", 13},
    {"quattordici", 14}, {"quindici", 15}, {"sedici", 16}, {"diciassette", 17}, {"diciotto", 18}, {"diciannove", 19},
};
// Tens, in full and without their last vowel ("ventuno", "trentotto").
constexpr Word kTens[] = {
    {"venti", 20},    {"vent", 20},    {"trenta", 30},   {"trent", 30},   {"quaranta", 40}, {"quarant", 40},
    {"cinquanta", 50}, {"cinquant", 50}, {"sessanta", 60}, {"sessant", 60}, {"settanta", 70}, {"settant", 70},
    {"ottanta", 80},  {"ottant", 80},  {"novanta", 90},  {"novant", 90},
};
constexpr Word kHundreds[] = {
    {"cent", 100},        {"cento", 100},       {"duecento", 200},   {"duecent", 200},    {"trecento", 300},
    {"trecent", 300},     {"quattrocento", 400}, {"quattrocent", 400}, {"cinquecento", 500}, {"cinquecent", 500},
    {"seicento", 600},    {"seicent", 600},     {"settecento", 700}, {"settecent", 700},  {"ottocento", 800},
    {"ottocent", 800},    {"novecento", 900},   {"novecent", 900},   {"mille", 1000},     {"mila", 1000},
};
constexpr Word kOrdinalStems[] = {
    {"zeresim", 0}, {"prim", 1}, {"second", 2}, {"terz", 3}, {"quart", 4},  {"quint", 5},
    {"sest", 6},    {"settim", 7}, {"ottav", 8}, {"non", 9},  {"decim", 10},
};

// Whether an ordinal's words are "prima" said as "before" or "earlier", not
// the ordinal: right before "di" or one of its forms with the article (the
// time after it is the bound), before "che" or "o poi" ("prima che parta",
// "prima o poi"), or with no word after it ("un mese prima", "arrivo prima"),
// unless a word that says of what it is the first comes before it ("la
// prima", "la mia prima").
bool is_before_word(const Text& m) {
    if (m.whole() != "prima") return false;
    static constexpr std::string_view kOf[] = {"di", "del", "della", "dello", "dei", "degli", "delle"};
    const std::string_view next = word_after(m.sentence, m.byte_range.end);
    if (is_one_of(next, kOf) || next.starts_with("dell'") || next.starts_with("dell\u2019") ||
        next.starts_with("d'") || next.starts_with("d\u2019")) {
        return true;
    }
    static constexpr std::string_view kOfWhat[] = {"la",    "una",    "questa", "quella", "mia", "tua",
                                                   "sua",   "nostra", "vostra", "loro",   "ogni"};
    if (is_one_of(word_before(m.sentence, m.byte_range.start), kOfWhat)) return false;
    if (next.empty() || next == "che") return true;
    const std::uint32_t next_end = after_blanks(m.sentence, m.byte_range.end) + static_cast<std::uint32_t>(next.size());
    return next == "o" && word_after(m.sentence, next_end) == "poi";
}

// Whether an ordinal's words are "secondo" said as "according to": before a
// pronoun or an article ("secondo me", "secondo il meteo"), with no article
// of its own before it ("il secondo a destra" is the ordinal).
bool is_according_to_word(const Text& m) {
    if (m.whole() != "secondo") return false;
    static constexpr std::string_view kDeterminers[] = {"il",  "lo",  "un",  "uno", "del", "dello", "al",
                                                        "allo", "nel", "nello", "dal", "sul", "questo", "quel",
                                                        "quello", "mio", "tuo",  "suo", "nostro", "vostro", "ogni"};
    if (is_one_of(word_before(m.sentence, m.byte_range.start), kDeterminers)) return false;
    static constexpr std::string_view kSaidOf[] = {"me",  "te",  "lui", "lei", "noi",  "voi", "loro", "il",
                                                   "lo",  "la",  "i",   "gli", "le",   "un",  "uno",  "una",
                                                   "questo", "questa", "quello", "quella", "molti", "tutti"};
    const std::string_view next = word_after(m.sentence, m.byte_range.end);
    return is_one_of(next, kSaidOf) || next.starts_with("l'") || next.starts_with("l\u2019");
}

}  // namespace

// The digits said one by one after a decimal word.
constexpr NumberWord kDigitWords[] = {
    {"zero", 0}, {"uno", 1}, {"due", 2}, {"tre", 3}, {"quattro", 4}, {"cinque", 5}, {"sei", 6}, {"sette", 7},
    {"otto", 8}, {"nove", 9},
};

GrammarResult<void> build_rules_it_numbers(RuleSetBuilder& b) {
    // Words glued into one number add whole numbers: a fraction read from
    // inside the word ("duecento quinti" of "duemiladuecento quinti") is no
    // part of it.
    VOKRA_TRY(b.rule("intersect").number(pred::integer_grain_above(1)).number(pred::whole_number).produce(produce::composed));
    VOKRA_TRY(b.rule("intersect with and")
                    .number(pred::integer_grain_above(1))
                    .text("e")
                    .number()
                    .produce(produce::composed));
    VOKRA_TRY(b.rule("number (0..19)")
                    .text("(dici(?:assette|otto|annove)|(?:un|do|tre|quattor|quin|se)dici|zero|un[oa']?|due|tr[eé]|"
                          "quattro|cinque|sei|sette|otto|nove|dieci)")
                    .produce(produce::table_integer(kZeroToNineteen)));
    VOKRA_TRY(b.rule("number (20..90)")
                    .text("(venti|trenta|(?:(?:quar|cinqu|sess|sett|ott|nov)anta))")
                    .produce(produce::table_integer(kTens)));
    VOKRA_TRY(b.rule("number (21..29 31..39 41..49 51..59 61..69 71..79 81..89 91..99)")
                    .text("(venti?|trenta?|(?:(?:quar|cinqu|sess|sett|ott|nov)anta?))")
                    .integer(pred::integer_between(1, 9))
                    .produce([](const Text& m, const Int& unit) -> GrammarResult<Dimension> {
                        VOKRA_TRY_ASSIGN(auto word, m.text(1));
                        VOKRA_TRY_ASSIGN(auto value, lookup_number_word(kTens, word));
                        return Dimension(plain_integer(value + unit->value));
                    }));

    // --- hundreds, thousands, millions, billions ------------------------------------------
    VOKRA_TRY(b.rule("number 100..1000")
                    // A hundred drops its last vowel before "otto" and "ottanta" when
                    // written as one word ("centotto", "duecentottanta").
                    .text("(cent(?=ott)|cento?|(?:due|tre|quattro|cinque|sei|sette|otto|nove)cent(?:(?=ott)|o)|"
                          "mil(?:le|a))")
                    .produce(produce::table_integer(kHundreds, 2)));
    VOKRA_TRY(b.rule("numbers 100..199")
                    .integer(pred::integer_between(100, 100))
                    .integer(pred::integer_between(0, 99))
                    .produce([](const Int&, const Int& n) -> GrammarResult<Dimension> {
                        return Dimension(plain_integer(100 + n->value));
                    }));
    VOKRA_TRY(b.rule("numbers 200..999")
                    .integer(pred::integer_between(2, 9))
                    .integer(pred::integer_between(100, 100))
                    .integer(pred::integer_between(0, 99))
                    .produce([](const Int& a, const Int& h, const Int& c) -> GrammarResult<Dimension> {
                        return Dimension(plain_integer(a->value * h->value + c->value));
                    }));
    VOKRA_TRY(b.rule("hundred").text("cento").produce(produce::constant(100, 2)));
    VOKRA_TRY(b.rule("N hundreds")
                    .integer(pred::integer_between(1, 99))
                    .text("cento")
                    .produce([](const Int& n, const Text&) -> GrammarResult<Dimension> {
                        return Dimension(plain_integer(n->value * 100, 2));
                    }));
    VOKRA_TRY(b.rule("thousand").text("mil(?:le|a)").produce(produce::constant(1000, 3)));
    VOKRA_TRY(b.rule("N thousands").number(scale_count).text("mil(?:le|a)").produce(produce::scaled(3)));
    VOKRA_TRY(b.rule("million").text("(?:(mezzo) )?milione?").produce(produce::scale_word(1000000, 6)));
    VOKRA_TRY(b.rule("N millions").number(scale_count).text("milion[ei]?(?: e( mezzo)?)?").produce(produce::scaled(6)));
    VOKRA_TRY(b.rule("billion").text("(?:(mezzo) )?miliardo").produce(produce::scale_word(1000000000, 9)));
    VOKRA_TRY(b.rule("N billions").number(scale_count).text("miliard[oi](?: e( mezzo)?)?").produce(produce::scaled(9)));

    // --- digits ---------------------------------------------------------------------------
    // Digits joined by a separator to more digits ("25" in "4,25") are part
    // of a longer number, no integer of their own.
    VOKRA_TRY(produce::add_digit_integers(b));
    VOKRA_TRY(produce::add_digit_decimals(b, {.point_words = "punto|virgola",
                                                 .zero_words = "(?:(?:zero )*(?:zero))",
                                                 .minus_words = "-|meno",
                                                 .digit_words = kDigitWords}));

    // --- ordinals ---------------------------------------------------------------------------
    VOKRA_TRY(b.rule("ordinals (1-2-3 abbrev)").text("(?:il |la )?(1|2|3)[oa°]").produce(produce::digit_ordinal));
    // "prima" before "di" and its forms with the article ("prima del 3",
    // "prima delle 9", "prima dell'alba") is "before", no first: the time
    // after it is the bound, and no ordinal 1 was said.
    VOKRA_TRY(b.rule("ordinals (primo..10)")
                    .text("((?:il |la )?1[oa°]|zeresim|prim|second|terz|quart|quint|sest|settim|ottav|non|decim)[oiae]")
                    .produce([](const Text& m) -> GrammarResult<Dimension> {
                        if (is_before_word(m) || is_according_to_word(m)) return std::unexpected(rule_error());
                        return produce::table_ordinal(kOrdinalStems)(m);
                    }));
    return {};
}

namespace {

// The ordinals that name equal parts of a whole after a count ("tre
// quarti", "due terzi"); a half is "mezzo", which says "and a half" too.
constexpr NumberWord kParts[] = {
    {"terz", 3},   {"quart", 4},  {"quint", 5},     {"sest", 6},      {"settim", 7},
    {"ottav", 8},  {"non", 9},    {"decim", 10},    {"centesim", 100}, {"millesim", 1000},
};

}  // namespace

GrammarResult<void> build_rules_it_fractions(RuleSetBuilder& b) {
    // A count before a part is a fraction, not a number and an ordinal. A
    // count joined by "e" ("duecento e tre quarti") is the whole number and the
    // fraction after it, read below, not 203 quarters.
    VOKRA_TRY(b.rule("fraction")
                  .integer(pred::integer_between(1, 999))
                  .text("(terz|quart|quint|sest|settim|ottav|non|decim|centesim|millesim)[oi]")
                  .produce([](const Int& n, const Text& m, std::string_view sentence) -> GrammarResult<Dimension> {
                      const ByteRange r = n.byte_range();
                      if (sentence.substr(r.start, r.size()).find(" e ") != std::string_view::npos) {
                          return std::unexpected(rule_error());
                      }
                      // "centesimi" are the cents of an amount ("cinquanta
                      // centesimi"), hundredths only of what "di" names after
                      // them ("cinque centesimi di secondo").
                      const std::string_view part = m.whole();
                      if (part.starts_with("centesim") &&
                          word_after(sentence, m.byte_range.end) != "di") {
                          return std::unexpected(rule_error());
                      }
                      return produce::fraction(kParts)(n, m);
                  }));
    // After the article of an hour it is a clock time: "alle due e tre
    // quarti" is 2:45, no number.
    VOKRA_TRY(b.rule("<number> and <fraction>")
                  .number(pred::not_prefixed)
                  .text("e")
                  .number()
                  .produce([](const Num& whole, const Text& e, const Num& part,
                              std::string_view sentence) -> GrammarResult<Dimension> {
                      const std::string_view before = word_before(sentence, whole.byte_range().start);
                      if (before == "alle" || before == "le" || before == "dalle" || before == "verso" ||
                          before.ends_with("ll'")) {
                          return std::unexpected(rule_error());
                      }
                      return produce::whole_and_fraction(whole, e, part, sentence);
                  }));
    // "tre e mezzo" is 3.5; a scale takes its half itself ("un milione e
    // mezzo"), and a clock time with its hour word its half hour.
    VOKRA_TRY(b.rule("<number> and a half")
                  .number(pred::not_prefixed, produce::below_a_scale)
                  .text("e mezzo")
                  .produce(produce::number_and_a_half));
    // One digit over a larger one is a fraction, "3/4 della torta"; with "il"
    // before it ("il 3/4") or more digits ("25/12") it is a date.
    return b.rule("<digit>/<digit> fraction").text("([1-9])/([1-9])").produce(produce::digit_fraction);
}

}  // namespace grammar::it
