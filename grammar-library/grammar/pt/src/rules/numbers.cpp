// Portuguese cardinal numbers and ordinals: the words up to ten, digits with
// the Portuguese separators, spoken decimals and signs; then, after the
// numbered rules, the number words above ten of both variants and their
// composition ("duzentos e trinta e cinco", "dois mil milhões").

#include <cctype>
#include <string_view>

#include "grammar/engine/neighbours.hpp"
#include "grammar/engine/predicates.hpp"
#include "grammar/engine/productions.hpp"
#include "grammar/engine/value_ops.hpp"
#include "grammar/pt/rules.hpp"
#include "vokra/common/try.hpp"

namespace grammar::pt {

using namespace produce::matches;

namespace {

constexpr NumberWord kZeroToTen[] = {
    {"cero", 0}, {"um", 1},     {"uma", 1},  {"dois", 2},   {"duas", 2}, {"tres", 3}, {"trés", 3}, {"três", 3},
    {"quatro", 4}, {"cinco", 5}, {"seis", 6}, {"séis", 6}, {"sete", 7},   {"oito", 8}, {"nove", 9},  {"dez", 10},
};
// Where the variants spell a number apart ("dezasseis" in Portugal,
// "dezesseis" in Brazil), both spellings are read.
constexpr NumberWord kElevenToNineteen[] = {
    {"onze", 11},      {"doze", 12},      {"treze", 13},     {"catorze", 14},   {"quatorze", 14},
    {"quinze", 15},    {"dezasseis", 16}, {"dezesseis", 16}, {"dezassete", 17}, {"dezessete", 17},
    {"dezoito", 18},   {"dezanove", 19},  {"dezenove", 19},
};
constexpr NumberWord kTens[] = {
    {"vinte", 20},   {"trinta", 30},  {"quarenta", 40}, {"cinquenta", 50},
    {"sessenta", 60}, {"setenta", 70}, {"oitenta", 80},  {"noventa", 90},
};
constexpr NumberWord kHundreds[] = {
    {"cem", 100},          {"cento", 100},        {"duzentos", 200},     {"duzentas", 200},
    {"trezentos", 300},    {"trezentas", 300},    {"quatrocentos", 400}, {"quatrocentas", 400},
    {"quinhentos", 500},   {"quinhentas", 500},   {"seiscentos", 600},   {"seiscentas", 600},
    {"setecentos", 700},   {"setecentas", 700},   {"oitocentos", 800},   {"oitocentas", 800},
    {"novecentos", 900},   {"novecentas", 900},
};
constexpr NumberWord kOrdinalStems[] = {
    {"primer", 1}, {"primeir", 1}, {"segund", 2}, {"terceir", 3}, {"quart", 4}, {"quint", 5},
    {"sext", 6},   {"setim", 7},   {"sétim", 7},  {"sètim", 7},   {"oitav", 8}, {"non", 9},
    {"decim", 10}, {"décim", 10},  {"dècim", 10},
};

// The ordinals of the tens, hundreds and the thousand, by the stem before
// "ésimo" ("vigésimo", "septuagésimo" or "setuagésimo", "milésimo").
constexpr NumberWord kOrdinalTensStems[] = {
    {"vig", 20},         {"trig", 30},       {"quadrag", 40},     {"quinquag", 50},   {"qüinquag", 50},
    {"sexag", 60},       {"septuag", 70},    {"setuag", 70},      {"octog", 80},      {"nonag", 90},
    {"cent", 100},       {"ducent", 200},    {"trecent", 300},    {"tricent", 300},   {"quadringent", 400},
    {"quingent", 500},   {"sexcent", 600},   {"seiscent", 600},   {"septingent", 700}, {"setingent", 700},
    {"octingent", 800},  {"nongent", 900},   {"noningent", 900},  {"mil", 1000},
};

// The power of ten of each scale word ("bilião" is Portugal's million
// millions, "bilhão" Brazil's thousand millions).
// The parts a fraction counts ("dois terços").
constexpr NumberWord kFractionParts[] = {
    {"meio", 2},   {"terço", 3},  {"terco", 3}, {"quarto", 4},  {"quinto", 5},  {"sexto", 6},
    {"sétimo", 7}, {"setimo", 7}, {"oitavo", 8}, {"nono", 9},   {"décimo", 10}, {"decimo", 10},
};
constexpr NumberWord kScaleStems[] = {{"milh", 6}, {"bilh", 9}, {"bili", 12}, {"trilh", 12}};

// The words before a weekday's name ("na sexta", "até sexta"; none at the
// start of the sentence, nor after a word that starts a phrase anew: "mas
// sexta", "exceto segunda"), those that join two weekdays ("de segunda a
// sexta", "quarta ou quinta"), and the words that are no noun an ordinal
// would be said of: those that go on with a time after it ("sexta às 10h",
// "sexta que vem"), a preposition, a conjunction or a pronoun ("na sexta até
// as 15h", "na segunda eu vou").
constexpr std::string_view kBeforeWeekday[] = {"",      "na",      "nesta", "nessa", "esta",   "essa", "próxima",
                                               "proxima", "toda",  "cada",  "até",   "ate",    "de",   "desde",
                                               "para",  "pra",     "é",     "mas",   "exceto", "menos", "só",
                                               "so",    "nem",     "tipo"};
constexpr std::string_view kBetweenWeekdays[] = {"a", "à", "e", "ou"};
// The words a feminine ordinal is said after ("a segunda vez", "pela sexta
// vez", "minha quinta viagem"): after any other word, with no noun after it
// ("vem sexta", "me liga segunda"), the word is the weekday.
constexpr std::string_view kBeforeAnOrdinal[] = {"a",    "as",    "uma",   "umas",  "da",    "das",   "pela",
                                                 "pelas", "numa", "duma",  "à",     "às",    "minha", "tua",
                                                 "sua",   "nossa", "vossa", "dessa", "desta", "daquela"};
constexpr std::string_view kBeforeEveryWeekday[] = {"às", "as", "nas"};
constexpr std::string_view kWeekdays[] = {"segunda", "terça",  "terca",  "quarta", "quinta",
                                          "sexta",   "sábado", "sabado", "domingo"};
constexpr std::string_view kAfterWeekday[] = {"à",    "às",   "as",    "a",      "de",    "do",     "da",    "que",
                                              "e",    "ou",   "ao",    "pela",   "pelas", "por",    "depois", "antes",
                                              "dia",  "agora", "cedo", "tarde",  "logo",  "até",    "ate",   "para",
                                              "pra",  "com",  "sem",   "mas",    "porque", "se",    "quando", "eu",
                                              "você", "voce", "ele",   "ela",    "nós",   "vocês", "eles",  "elas",
                                              "me",   "te",   "também", "tambem", "mesmo", "não",   "nao",   "sim",
                                              // Where: "sexta no escritório", "segunda na praia".
                                              "no",   "na",   "nos",   "nas",    "num",   "numa",  "em"};

std::size_t end_of(std::string_view word, std::string_view sentence) {
    return static_cast<std::size_t>(word.data() - sentence.data()) + word.size();
}

bool is_weekday_name(std::string_view word) {
    for (std::string_view feira : {"-feira", "feira"}) {
        if (word.ends_with(feira)) word.remove_suffix(feira.size());
    }
    return is_one_of(word, kWeekdays);
}

// "segunda", "quarta", "quinta" and "sexta" name weekdays as well as
// ordinals: first in the sentence, after "na", "até", ..., after a word no
// ordinal is said after (a verb: "vem sexta"), or joined to another weekday,
// with no noun after them ("na sexta", "até sexta, às 10h", "de segunda a
// sexta", "quarta ou quinta") they are the weekday, and no ordinal.
bool names_a_weekday(const Text& m, std::string_view sentence) {
    std::string_view word = m.whole();
    // In the plural, a weekday of every week ("às quintas", "todas as
    // sextas"), after its article or joined to another of them ("às terças
    // e quintas").
    const bool plural = word.ends_with('s');
    if (plural) word.remove_suffix(1);
    if (word != "segunda" && word != "quarta" && word != "quinta" && word != "sexta") return false;
    const auto weekday = [plural](std::string_view w) {
        if (plural && w.ends_with('s')) w.remove_suffix(1);
        return is_weekday_name(w);
    };
    const std::string_view before = word_before(sentence, m.byte_range.start);
    const std::string_view next = word_after(sentence, m.byte_range.end);
    const auto before_start = static_cast<std::size_t>(before.data() - sentence.data());
    const bool after_a_weekday = is_one_of(before, kBetweenWeekdays) && weekday(word_before(sentence, before_start));
    const bool before_a_weekday =
        is_one_of(next, kBetweenWeekdays) && is_weekday_name(word_after(sentence, end_of(next, sentence)));
    const bool said_as_weekday = plural ? is_one_of(before, kBeforeEveryWeekday) || after_a_weekday
                                        : is_one_of(before, kBeforeWeekday) || !is_one_of(before, kBeforeAnOrdinal) ||
                                              after_a_weekday || before_a_weekday;
    if (!said_as_weekday) return false;
    std::string_view after = sentence.substr(m.byte_range.end);
    after.remove_prefix(std::min(after.find_first_not_of(" \t"), after.size()));
    if (after.empty()) return true;
    const auto first = static_cast<unsigned char>(after.front());
    if (first < 0x80 && !std::isalpha(first)) return true;  // a punctuation mark or a digit
    return is_one_of(next, kAfterWeekday);
}

// Whether an ordinal's words are "segundo" said as "according to": before a
// pronoun, an article or a demonstrative ("segundo ele", "segundo a
// previsão"), with no article of its own before it ("o segundo a chegar" is
// the ordinal).
bool is_according_to_word(const Text& m, std::string_view sentence) {
    if (m.whole() != "segundo") return false;
    static constexpr std::string_view kDeterminers[] = {"o",    "um",   "do",   "no",    "ao",  "pelo", "este",
                                                        "esse", "aquele", "seu", "meu",  "teu", "nosso", "cada"};
    if (is_one_of(word_before(sentence, m.byte_range.start), kDeterminers)) return false;
    static constexpr std::string_view kSaidOf[] = {"ele",  "ela",  "eles", "elas", "você", "vocês", "mim",
                                                   "nós",  "o",    "a",    "os",   "as",   "um",    "uma",
                                                   "este", "esta", "esse", "essa", "aquele", "aquela", "isso"};
    return is_one_of(word_after(sentence, m.byte_range.end), kSaidOf);
}

// "quarto" names a room as often as the fourth: after its article or
// another word that says which, with no noun after it, only a word that is
// none ("a luz do quarto", "o quarto das crianças", "estou no quarto e..."),
// it counts nothing ("chegou quarto" is the fourth).
bool names_a_room(const Text& m, std::string_view sentence) {
    const std::string_view word = m.whole();
    if (word != "quarto" && word != "quartos") return false;
    static constexpr std::string_view kWhich[] = {"o",    "os",   "do",    "dos",   "no",    "nos",  "ao",
                                                  "aos",  "pelo", "num",   "um",    "meu",   "teu",  "seu",
                                                  "meus", "seus", "este",  "esse",  "aquele", "outro", "nosso",
                                                  "cada"};
    if (!is_one_of(word_before(sentence, m.byte_range.start), kWhich)) return false;
    static constexpr std::string_view kNoNoun[] = {"de", "do", "da", "dos", "das", "e", "ou", "com", "sem", "para",
                                                   "pra", "por", "a", "ao", "em", "no", "na", "que", "mas", "é",
                                                   "está", "tem", "dele", "dela", "deles", "delas", "deste", "desta",
                                                   "desse", "dessa"};
    const std::string_view next = word_after(sentence, m.byte_range.end);
    return next.empty() || is_one_of(next, kNoNoun);
}

}  // namespace

// The digits said one by one after a decimal word.
constexpr NumberWord kDigitWords[] = {
    {"zero", 0}, {"um", 1}, {"uma", 1}, {"dois", 2}, {"duas", 2}, {"três", 3}, {"tres", 3}, {"quatro", 4},
    {"cinco", 5}, {"seis", 6}, {"sete", 7}, {"oito", 8}, {"nove", 9},
};

GrammarResult<void> build_rules_pt_numbers(RuleSetBuilder& b) {
    VOKRA_TRY(b.rule("intersect").number(pred::integer_grain_above(1)).number().produce(produce::composed));
    VOKRA_TRY(b.rule("number (0..10)")
                  .text("(cero|uma?|dois|duas|tr[eéê]s|quatro|cinco|s[eé]is|sete|oito|nove|dez)")
                  .produce(produce::table_integer(kZeroToTen)));
    // Digits joined by a separator to more digits ("5" in "2,5") are part of
    // a longer number, no integer of their own: "2,5 horas" is no 5 hours.
    VOKRA_TRY(produce::add_digit_integers(b));
    VOKRA_TRY(produce::add_digit_decimals(b, {.point_words = "v[íi]rgula",
                                                 .zero_words = "(?:(?:zero )*(?:zero))",
                                                 .minus_words = "-|menos",
                                                 .suffixes = false,
                                                 .digit_words = kDigitWords}));
    VOKRA_TRY(b.rule("ordinals (primero..10)")
                  .text("(primer|segund|terceir|quart|quint|sext|s[eéè]tim|oitav|non|d[eéè]cim)(?:[oa]s?)?")
                  .produce([](const Text& m, std::string_view sentence) -> GrammarResult<Dimension> {
                      if (names_a_weekday(m, sentence) || is_according_to_word(m, sentence) ||
                          names_a_room(m, sentence)) {
                          return std::unexpected(rule_error());
                      }
                      return produce::table_ordinal(kOrdinalStems)(m);
                  }));
    VOKRA_TRY(b.rule("ordinal (digits)").text("0*(\\d+)[ºªoa]").produce(produce::digit_ordinal));
    return {};
}

GrammarResult<void> build_rules_pt_number_words(RuleSetBuilder& b) {
    // The Portuguese spellings of zero and first, under the names of the rules
    // that read the other small numbers and ordinals.
    VOKRA_TRY(b.rule("number (0..10)").text("(zero)").produce(produce::constant(0)));
    VOKRA_TRY(b.rule("ordinals (primero..10)").text("(primeir)(?:[oa]s?)?").produce(produce::table_ordinal(kOrdinalStems)));

    VOKRA_TRY(b.rule("number (11..19)")
                  .text("(onze|doze|treze|(?:c|qu)atorze|quinze|dez[ae]sse(?:is|te)|dezoito|dez[ae]nove)")
                  .produce(produce::table_integer(kElevenToNineteen)));
    // Tens and hundreds carry their magnitude, so that a smaller number joined
    // by "e" completes them ("vinte e um", "cento e três").
    VOKRA_TRY(b.rule("number (20..90)")
                  .text("(vinte|trinta|quarenta|cinquenta|sessenta|setenta|oitenta|noventa)")
                  .produce(produce::table_integer(kTens, 1)));
    // "cento" is a hundred only before "e": alone it is the "cento" of
    // "por cento".
    VOKRA_TRY(b.rule("number (100..900)")
                  .text("(cem|cento(?= e )|(?:duz|trez|quatroc|quinh|seisc|setec|oitoc|novec)ent[oa]s)")
                  .produce(produce::table_integer(kHundreds, 2)));
    VOKRA_TRY(b.rule("intersect by e")
                  .number(pred::integer_grain_above(0))
                  .text("e")
                  .number()
                  .produce(produce::composed));

    VOKRA_TRY(b.rule("thousand").text("mil").produce(produce::constant(1000, 3)));
    VOKRA_TRY(b.rule("N thousands").number(scale_count).text("mil").produce(produce::scaled(3)));
    // The scale words are read with or without their accents ("milhoes",
    // "bilhao"), as people type them and recognisers often write them.
    VOKRA_TRY(b.rule("N millions").number(scale_count).text("milh(?:[aã]o|[oõ]es)").produce(produce::scaled(6)));
    // A thousand millions in Portugal, a "bilhão" in Brazil; the Portuguese
    // "bilião" is a million millions, the Brazilian "trilhão".
    VOKRA_TRY(b.rule("thousand millions").text("mil milh(?:[aã]o|[oõ]es)").produce(produce::constant(1000000000, 9)));
    VOKRA_TRY(b.rule("N thousand millions").number(scale_count).text("mil milh(?:[aã]o|[oõ]es)").produce(produce::scaled(9)));
    VOKRA_TRY(b.rule("N billions (10^9)").number(scale_count).text("bilh(?:[aã]o|[oõ]es)").produce(produce::scaled(9)));
    VOKRA_TRY(b.rule("N billions (10^12)").number(scale_count).text("bili(?:[aã]o|[oõ]es)|trilh(?:[aã]o|[oõ]es)").produce(produce::scaled(12)));
    // Half of a scale, read whole: "um milhão e meio" is 1,500,000, never a
    // million with the half dropped; "meio milhão" is 500,000.
    VOKRA_TRY(b.rule("N scale and a half")
                  .number(scale_count)
                  .text("(milh|bilh|bili|trilh)(?:[aã]o|[oõ]es) e meio")
                  .produce([](const Num& n, const Text& m, std::string_view sentence) -> GrammarResult<Dimension> {
                      if (!produce::counts_a_scale(n, sentence)) return std::unexpected(rule_error());
                      VOKRA_TRY_ASSIGN(const auto stem, m.text(1));
                      VOKRA_TRY_ASSIGN(const auto grain, lookup_number_word(kScaleStems, stem));
                      const NumberPayload with_half = plain_decimal(number_as_float(*n) + 0.5);
                      VOKRA_TRY_ASSIGN(auto v, scale_number(with_half, static_cast<std::uint8_t>(grain)));
                      return Dimension(v);
                  }));
    // "três e meio" is 3.5; a scale takes its half itself ("um milhão e
    // meio", above), and the clock's half is "e meia".
    VOKRA_TRY(b.rule("<number> and a half")
                  .number(pred::not_prefixed, produce::below_a_scale)
                  .text("e meio")
                  .produce(produce::number_and_a_half));
    VOKRA_TRY(b.rule("half a scale").text("meio (milh|bilh|bili|trilh)[aã]o").produce(
        [](const Text& m) -> GrammarResult<Dimension> {
            VOKRA_TRY_ASSIGN(const auto stem, m.text(1));
            VOKRA_TRY_ASSIGN(const auto grain, lookup_number_word(kScaleStems, stem));
            VOKRA_TRY_ASSIGN(auto v, scale_number(plain_decimal(0.5), static_cast<std::uint8_t>(grain)));
            return Dimension(v);
        }));

    // Ordinals are read whole or not at all: "décimo primeiro" is the 11th,
    // never the 10th and the 1st.
    VOKRA_TRY(b.rule("ordinals (20..1000)")
                  .text("(vig|trig|quadrag|q[uü]inquag|sexag|se(?:p)?tuag|octog|nonag|cent|ducent|tr[ei]cent|"
                        "quadringent|quingent|sexcent|seiscent|se(?:p)?tingent|octingent|non(?:in)?gent|mil)"
                        "[eé]sim(?:[oa]s?)?")
                  .produce(produce::table_ordinal(kOrdinalTensStems)));
    // The larger part first, ending in zeros enough to hold the smaller:
    // "centésimo vigésimo" is the 120th, "vigésimo décimo" nothing.
    VOKRA_TRY(b.rule("compound ordinal").ordinal().ordinal().produce(
        [](const Ord& larger, const Ord& smaller) -> GrammarResult<Dimension> {
            // A smaller part past the largest power of ten a count holds
            // ends in no zeros of the larger's.
            constexpr std::int64_t kLargestPower = 1'000'000'000'000'000'000;
            if (smaller->value < 1 || smaller->value >= kLargestPower) return std::unexpected(rule_error());
            std::int64_t room = 10;
            while (room <= smaller->value) room *= 10;
            if (larger->value % room != 0) return std::unexpected(rule_error());
            return produce::ordinal_sum(larger->value, smaller->value);
        }));
    // Thousands in words before an ordinal below a thousand: "dois mil
    // centésimo" is the 2100th. Digits or a plural ordinal count something
    // else: "os 2000 primeiros" are the first two thousand.
    VOKRA_TRY(b.rule("thousands then ordinal")
                  .integer(pred::integer_between(1000, 999'999'999'000))
                  .ordinal(pred::ordinal_between(1, 999))
                  .produce([](const Int& thousands, const Ord& o, std::string_view sentence) -> GrammarResult<Dimension> {
                      const ByteRange count = thousands.node->byte_range;
                      const std::string_view count_text = sentence.substr(count.start, count.size());
                      const bool in_digits = count_text.find_first_of("0123456789") != std::string_view::npos;
                      const ByteRange ordinal = o.node->byte_range;
                      const bool plural = ordinal.end > ordinal.start && sentence[ordinal.end - 1] == 's';
                      if (in_digits || plural) return std::unexpected(rule_error());
                      return produce::thousands_then_ordinal(thousands, o);
                  }));
    return {};
}

// One digit over a larger one is a fraction, "1/3 da pizza"; with "o" or
// "dia" before it ("o 1/3") or more digits ("25/12") it is a date. In words,
// "dois terços" is two thirds, not the number 2.
GrammarResult<void> build_rules_pt_fractions(RuleSetBuilder& b) {
    VOKRA_TRY(b.rule("<digit>/<digit> fraction").text("([1-9])/([1-9])").produce(produce::digit_fraction));
    // After "e" or a word of a larger number ("cento e quarenta sextos") the
    // count is that whole number, which this rule does not read: no
    // fraction of its last part.
    VOKRA_TRY(b.rule("fraction")
                  .integer(pred::integer_between(1, 99), pred::not_prefixed)
                  .text("(meio|ter[cç]o|quarto|quinto|sexto|s[eé]timo|oitavo|nono|d[eé]cimo)s?")
                  .produce([](const Int& n, const Text& m, std::string_view sentence) -> GrammarResult<Dimension> {
                      const std::string_view before = word_before(sentence, n.byte_range().start);
                      if (before == "e" || before == "cem" || before.ends_with("centos") || before.ends_with("centas") ||
                          before == "mil" || before.starts_with("milh") || before.starts_with("bilh") ||
                          before.starts_with("bili")) {
                          return std::unexpected(rule_error());
                      }
                      return produce::fraction(kFractionParts)(n, m);
                  }));
    // Parts of more than ten are counted by the number and "avos": "cinco
    // trinta e dois avos" is 5/32.
    VOKRA_TRY(b.rule("<number> <number> avos")
                  .integer(pred::integer_between(1, 999), pred::not_prefixed)
                  .integer(pred::integer_between(11, 999))
                  .text("avos")
                  .produce([](const Int& n, const Int& d, const Text&) -> GrammarResult<Dimension> {
                      return Dimension(plain_decimal(static_cast<double>(n->value) / static_cast<double>(d->value)));
                  }));
    // "cinco com um quarto" is 5.25: a whole number and a fraction in words
    // after "com".
    VOKRA_TRY(b.rule("<number> com <fraction>")
                  .number(pred::not_prefixed)
                  .text("com")
                  .number()
                  .produce(produce::whole_and_fraction));
    return {};
}

}  // namespace grammar::pt
