// The Portuguese rule set: the family builders in their fixed order, then
// the words of both variants that the numbered rules do not read.

#include <iterator>
#include <string>
#include <vector>

#include "grammar/pt/rules.hpp"
#include "vokra/common/try.hpp"

namespace grammar::pt {

namespace {

// Words that change the time beside them (a 12-hour marker, later, the end
// of the day): a time they touch that the rules do not read with them is not
// reported ("mais tarde hoje" is not all of today). One line a word.
// A day named by what was said before, or a part of one, and the day after
// one: a time said of it ("nesse dia às 17h", "no dia seguinte às 9h") is on
// that day, which no rule reads. The word before a clock time is no part of
// its reading here, so each goes with the day's words too.
constexpr std::string_view kDaysSaidBefore[] = {
    "nesse dia", "naquele dia", "no mesmo dia", "nesse mesmo dia", "no dia seguinte", "no outro dia",
    "nessa manhã", "naquela manhã", "nessa tarde", "naquela tarde", "nessa noite", "naquela noite",
};
constexpr std::string_view kClockWords[] = {"às", "à", "ao"};
// And with the clock's word only: "no dia depois de amanhã" is read.
constexpr std::string_view kDaysSaidBeforeClocks[] = {"no dia depois"};
// Weekdays said of every week with their article, before or after the time
// ("aos sábados às 10h", "às 7 às segundas"), which the rules do not read: a
// time beside one is on each of them, no one day of its own. The article
// tells them from one day ("no sábado") and from the ordinals they are
// also the plural of.
constexpr std::string_view kEveryWeekArticles[] = {"aos", "nos", "todos os"};
constexpr std::string_view kEveryWeekDays[] = {"sábados", "sabados", "domingos"};
constexpr std::string_view kEveryWeekArticlesOfWorkdays[] = {"às", "as", "nas", "todas as"};
constexpr std::string_view kEveryWeekWorkdays[] = {"segundas", "terças", "tercas", "quartas", "quintas", "sextas"};

constexpr std::string_view kTimeChangingWords[] = {
    // The one before the last, which the rules do not read: "a penúltima
    // sexta-feira" and "a sexta-feira retrasada" are no next friday.
    "penúltimo", "penúltima", "penultimo", "penultima", "retrasado", "retrasada",
    "am",
    "pm",
    "a.m.",
    "p.m.",
    "mais tarde",
    // A cycle counted from the time after them ("no dia seguinte ao
    // Natal", "no mês anterior a 5 de maio"), which no rule reads. Not
    // with "à" or "às", which also say the clock time or the part of the
    // day of the day counted ("no dia seguinte às 9h").
    "seguinte a", "seguinte ao", "seguintes a", "seguintes aos", "anterior a", "anterior ao", "anteriores a",
    "anteriores aos",
    // A latest time said on either side of it ("às 18h o mais tardar").
    "o mais tardar",
    "mais cedo",
    "cedo",
    // The time of day now, on the day said beside it: "amanhã a esta hora"
    // is no whole day.
    "a esta hora", "a essa hora", "à mesma hora", "a mesma hora", "no mesmo horário", "no mesmo horario",
    "neste horário", "neste horario", "nesse horário", "nesse horario",
    // Minutes past an hour said in a way the rules do not read ("20
    // minutos passados das 8"): the hour alone is not the time.
    "passados das",
    "passadas das",
    "passados de",
    "passadas de",
    // A stretch from or up to the time, said after it: "às 3 ou mais tarde"
    // is no 3 alone.
    "ou mais tarde",
    "ou mais cedo",
    "em diante",
    // The start, middle or end of a stretch the rules do not read: "no fim
    // de maio" is no whole May ("fim de semana" is a weekend the rules read).
    "início de",
    "início do",
    "início da",
    // A half of it ("a segunda metade de março"): no whole March.
    "metade de", "metade do", "metade da",
    "inicio de",
    "inicio do",
    "inicio da",
    "começo de",
    "começo do",
    "começo da",
    "meados de",
    "fim de",
    // What is left of a time, which the rules do not read: no whole of it.
    "resto do", "resto da", "resto de",
    "fim do",
    "fim da",
    "final de",
    "final do",
    "final da",
    "no fim do dia",
    "ao fim do dia",
    "no final do dia",
    "ao final do dia",
    "no fim da tarde",
    "ao fim da tarde",
    "no final da tarde",
    "ao final da tarde",
    // A week of a month, which the rules do not read ("a primeira semana de
    // outubro", "na segunda semana de março"): neither the month, a weekday
    // of it nor the ordinal read as a weekday is what was said.
    "semana de",
    "semanas de",
    // Parts of the day the rules read only with a clock time: the day
    // beside one is not all of that day ("amanhã de manhã").
    "de manhã",
    "pela manhã",
    "à tarde",
    "de tarde",
    "pela tarde",
    "à noite",
    "de noite",
    "pela noite",
    "de madrugada",
    "pela madrugada",
    // The same, typed without their accents ("amanha de manha").
    "de manha", "pela manha", "a tarde", "a noite",
    // And said before the day, joined to it ("na noite de sábado", "a tarde
    // de amanhã").
    "manhã de", "manhã do", "manha de", "manha do", "tarde de", "tarde do", "noite de", "noite do", "madrugada de",
    "madrugada do",
    // Noon and midnight, which no rule reads: a day beside one is not all
    // of that day ("amanhã ao meio-dia").
    "ao meio-dia",
    "ao meio dia",
    "meio-dia",
    "meio-dia de",
    "meio-dia do",
    "à meia-noite",
    "à meia noite",
    "a meia-noite",
    "meia-noite",
    "meia-noite de",
    "meia-noite do",
    // Time zones, which no rule reads: a time beside one is not the time
    // here. Their names and abbreviations come from the locales' data.
#include "../data/time_zone_words.inc"
    // Not in that data: the local time of the place spoken of ("pousa às 10h
    // horário local").
    "horário local", "horario local", "hora local",
    // Eras, which no rule reads: a year said in one is not that year of ours.
#include "../data/era_words.inc"
};

// The words of a bound the rules do not read ("antes de sexta às 9",
// "depois do dia 3 de maio"): the time after one is the bound, not the
// moment meant, and is not reported. A time before one is what was said.
constexpr std::string_view kBounds[] = {
    "antes de", "antes do", "antes da", "antes dos", "antes das",
    "depois de", "depois do", "depois da", "depois dos", "depois das",
    // Before a day's number: "antes do dia 3".
    "antes do dia", "depois do dia",
};
// Bounds the rules do not read, said before their time alone or with the
// clock's word ("no máximo às 18h", "mais tarde que as 18h"): the time after
// one is not the moment meant.
constexpr std::string_view kUnreadBounds[] = {
    "no máximo", "no maximo", "o mais tardar", "no mais tardar", "mais tarde que", "mais tarde do que",
    "mais cedo que", "mais cedo do que",
    // With the article of a day after them ("o mais tardar na sexta").
    "no máximo na", "no maximo na", "o mais tardar na", "no mais tardar na", "o mais tardar no", "no mais tardar no",
    // Since: "desde segunda" is no next Monday, "desde as 8h" no 8 tomorrow.
    "desde",
    // From a clock time on, which no rule reads: "amanhã a partir das 9h"
    // is no 9:00 today. Before a day it says where the stretch starts ("a
    // partir de amanhã"), which is that day.
    "a partir das",
    // Up to a time, which no rule reads either: "até as 15h" is no moment
    // at 15:00, nor "fico até sexta" a Friday, nor "até ao dia 20" the 20th.
    "até", "ate", "até o", "ate o", "até a", "ate a", "até ao", "ate ao", "até as", "até às", "ate as", "ate às",
};
constexpr std::string_view kClockArticles[] = {"as", "a"};

// The words before a day's number that make it the day of a clock time
// beside it ("às 8 do dia 15", "no dia 15 às 8"): a clock time said with a day the rules do
// not read is not reported, nor is that day alone.
constexpr std::string_view kDayNumberWords[] = {"dia", "do dia", "no dia", "no"};
// Names of holidays and named days the rules do not read, which hold a word
// they do ("cyber monday" is no Monday), then greetings, which hold one and
// no time: no time read inside one is reported. One line a name, in lower
// case.
constexpr std::string_view kUnreadNames[] = {
    // The holiday calendars of the language's countries, minus the names
    // the rules read.
#include "../data/holiday_names.inc"
    // Not in those calendars: days of shops and sport, church days that are
    // no day off there, other calendars' new years, the spellings people
    // type of names the calendars write otherwise; then the greetings.
    "terça-feira de carnaval",
    "terça feira de carnaval",
    "segunda-feira de carnaval",
    "segunda feira de carnaval",
    "quarta-feira de cinzas",
    "quarta feira de cinzas",
    "quinta-feira santa",
    "quinta feira santa",
    "sábado de aleluia",
    "domingo de ramos",
    "domingo de páscoa",
    "sexta-feira negra",
    "bom fim de semana",
    // Set phrases of time words that name no time: "dia e noite" says always, "hoje em dia" nowadays.
    "dia e noite", "noite e dia", "de dia e de noite", "hoje em dia",
    // Some day to come ("um dia destes"), no length of a day.
    "um dia destes", "um dia desses", "um dia qualquer",
    // Suddenly, or any day now ("de um dia para o outro"): no day nor length of one.
    "de um dia para o outro", "de um dia pro outro", "de um dia para outro",
};

// "este março" is this year's March, "o último março" and "março passado"
// the last one gone, which the rules do not read: the month alone, its next
// one, is not what was said. Each such word before (or after) each month's
// name is an unread name.
constexpr std::string_view kMonthDeterminers[] = {"este", "neste", "deste", "esse", "nesse", "desse",
                                                  "último", "ultimo", "última", "ultima"};
constexpr std::string_view kMonthsPassed[] = {"passado", "anterior"};
constexpr std::string_view kMonthNames[] = {
    "janeiro", "fevereiro", "março", "marco", "abril", "maio", "junho",
    "julho", "agosto", "setembro", "outubro", "novembro", "dezembro",
};

// The scale words of the language's number formats and the names of eras,
// from its locales' data (scripts/scale-and-era-words): what they change
// beside a value no rule reads with it.
constexpr std::string_view kLocaleScaleWords[] = {
#include "../data/scale_words.inc"
};
constexpr std::string_view kLocaleEraNames[] = {
#include "../data/era_words.inc"
};

// A week, a month or a year counted from this one ("semana passada", "o
// próximo ano"), which the rules read with a weekday only ("sexta da semana
// passada"): a time beside one is of that week, month or year, not of the
// one it falls in alone ("em março do ano passado", "semana que vem de
// segunda a sexta"). The week is said in the feminine.
constexpr std::string_view kWeek[] = {"semana", "da semana"};
constexpr std::string_view kWeekAfter[] = {"passada", "que vem", "seguinte"};
constexpr std::string_view kWeekBefore[] = {"próxima", "proxima", "última", "ultima", "da próxima",
                                            "da proxima", "da última", "da ultima"};
constexpr std::string_view kMonthOrYear[] = {"mês", "mes", "ano", "do mês", "do mes", "do ano"};
constexpr std::string_view kMonthOrYearAfter[] = {"passado", "que vem", "seguinte"};
constexpr std::string_view kMonthOrYearBefore[] = {"próximo", "proximo", "último", "ultimo", "do próximo",
                                                   "do proximo", "do último", "do ultimo"};
constexpr std::string_view kWeekAlone[] = {"semana"};
constexpr std::string_view kMonthOrYearAlone[] = {"mês", "mes", "ano"};
// And with the word that ties a time after them to them ("semana que vem
// na sexta", "no ano passado em março").
constexpr std::string_view kTiesAfter[] = {"em", "no", "na"};

// The words that say every day, or each of a part of the day: "todo dia às 8"
// is no one time, a clock time beside one is on each of those days.
constexpr std::string_view kEveryDay[] = {
    "todo dia", "todos os dias", "cada dia", "toda manhã", "todas as manhãs", "toda tarde", "todas as tardes",
    "toda noite", "todas as noites", "aos fins de semana", "nos fins de semana", "todos os fins de semana",
    "dia sim, dia não", "dia sim dia não", "a cada dois dias", "a cada 2 dias", "a cada três dias",
    "a cada 3 dias", "de dois em dois dias", "dia sim, dia nao", "dia sim dia nao",
};

}  // namespace

GrammarResult<RuleSet> build_rules_pt_main() {
    RuleSetBuilder b = make_rule_set_builder(Language::PT_PT);
    VOKRA_TRY(build_rules_pt_numbers(b));
    VOKRA_TRY(build_rules_pt_datetime(b));
    VOKRA_TRY(build_rules_pt_cycle(b));
    VOKRA_TRY(build_rules_pt_duration(b));
    VOKRA_TRY(build_rules_pt_temperature(b));
    VOKRA_TRY(build_rules_pt_money(b));
    VOKRA_TRY(build_rules_pt_percentage(b));
    // Registered after every numbered rule, so that their new texts take the
    // symbols after the last one and the numbered symbols stay as they are.
    VOKRA_TRY(build_rules_pt_number_words(b));
    VOKRA_TRY(build_rules_pt_duration_words(b));
    VOKRA_TRY(build_rules_pt_temperature_words(b));
    VOKRA_TRY(build_rules_pt_money_words(b));
    VOKRA_TRY(build_rules_pt_datetime_words(b));
    VOKRA_TRY(build_rules_pt_fractions(b));
    VOKRA_TRY(build_rules_pt_spoken_times(b));
    // "são 8 horas", "às 8": a time; "uma pizza": an article, not the number one.
    static constexpr std::string_view kOfWords[] = {"de", "do", "da", "dos", "das"};
    static constexpr std::string_view kCountedFromWords[] = {"antes", "depois"};
    static constexpr std::string_view kExclusions[] = {"exceto", "excepto", "salvo", "mas não"};
    VOKRA_TRY(b.set_reading_cues({
        .time_before = "(?:são|eram|serão) as|(?:é|era|será) a|às|pelas|por volta das?|dia",
        .articles = "uma?|um",
        // "de 5 a 10 km": a number counting a distance, a weight or people is
        // no hour.
        .counted_after = "km|quil[oó]metros?|metros?|cent[ií]metros?|cm|mil[ií]metros?|mm|milhas?|kg|quilos?|"
                         "quilogramas?|gramas?|mg|litros?|mililitros?|ml|pessoas|convidados|"
                         // The units of a length, a temperature and a share ("2.5 dias", "1.5 graus",
                         // "1.5 por cento"): a day and a month in digits before one is that number.
                         // Not "horas", which a clock time is said with ("às 10 horas").
                         "minutos?|segundos|dias|semanas?|meses|anos|graus?|por ?cento",
        .year_links = "de|do|em",
        // "7:30 até 9 horas": a time or duration read at one end alone is no end of it.
        .range_joiners = "a|ao|até",
        // "de segunda a ...", "entre as 3 da madrugada e ...": a span the
        // rules did not build gives neither end.
        .spans = {{"(?:de|desde)(?: as?| os?)?|do|da|das|dos", "a|ao|à|às|as|aos|até"},
                  {"entre(?: as?| os?)?", "e"}},
        // "de 4 a 9 de ...": the month after them was not read.
        .month_links = "de|do|deste|desse",
        // "três dias depois", "no dia seguinte": counted from a moment they
        // do not name.
        .counted_on_from_before = "depois(?! de amanh[ãa])|seguinte|anterior",
        // A bound said after a negation is the other side of the moment:
        // "não antes das 15h" is after three.
        .negations = "não|nunca",
        // A time said as left out ("qualquer dia exceto sexta") is not what is meant.
        .exclusions_before = kExclusions,
        // The units said in the plural: the next of them, with no count,
        // is several, no one of them ("the next days").
        .plural_units = "dias|semanas|meses|anos|horas|minutos|segundos|trimestres",
        // A time said with an article and what it is the time of after it
        // ("no | fim de semana | da corrida") is that thing's time.
        .definite_articles = "o|a|os|as|no|na|nos|nas|ao|à|aos|às|do|da|dos|das",
        .of_words = kOfWords,
        // "a noite | antes do natal": the night is counted from the day
        // after the word, and the bound that reads the word is no bound of
        // what was said.
        .counted_from_words = kCountedFromWords,
        // "a cada 2 horas", "de 2 em 2 horas": how often, no distance from a
        // moment.
        .repeats_before = R"((?:a )?cada|de (?:\d+|\p{L}+) em)",
        // "três vezes por dia", "7 horas por noite": how much each day or night.
        .rate_words = "por",
        .unit_rate_words = "ao",
        .times_words = "vezes|vez",
        .list_joiners = "e(?: [àa]s?)?",
        // "às 15h | horário de brasília": on that place's clock.
        .zone_after = "(?:hora|hor[aá]rio) (?:de |do |da )?\\p{L}+",
        // "5 graus | abaixo da média": no temperature of that number.
        .signs_after = "abaixo|acima",
        // "cada | um": each one, no number.
        .pronoun_ones = "cada",
        // A count of hours after a word that calls for a time is that hour: "por volta das | 8 horas".
        .clock_hours_by_their_unit = true,
        // "rua | 7 de setembro": a street's name.
        .streets = "rua|avenida|praça|travessa|alameda|estrada|rodovia",
        // "o primeiro | a chegar": the first to do it, no day ("a partir de"
        // says from where).
        .ordinal_markers = "a \\p{L}+(?:ar|er|ir)(?!\\p{L})(?! d[aeo]s?(?!\\p{L}))",
        // "custa | 2.50": what a thing costs, no clock time.
        .prices = "custa|custam|custava|custavam|custou|vale|valem",
    }));
    const std::vector<std::string> determined_months = word_pairs(kMonthDeterminers, kMonthNames);
    const std::vector<std::string> passed_months = word_pairs(kMonthNames, kMonthsPassed);
    std::vector<std::string_view> unread_names(std::begin(kUnreadNames), std::end(kUnreadNames));
    unread_names.insert(unread_names.end(), determined_months.begin(), determined_months.end());
    unread_names.insert(unread_names.end(), passed_months.begin(), passed_months.end());
    std::vector<std::string> days_and_clocks = word_pairs(kDaysSaidBefore, kClockWords);
    for (std::string& pair : word_pairs(kDaysSaidBeforeClocks, kClockWords)) days_and_clocks.push_back(std::move(pair));
    std::vector<std::string_view> changing(std::begin(kTimeChangingWords), std::end(kTimeChangingWords));
    changing.insert(changing.end(), std::begin(kDaysSaidBefore), std::end(kDaysSaidBefore));
    changing.insert(changing.end(), days_and_clocks.begin(), days_and_clocks.end());
    const std::vector<std::string> every_week_days = word_pairs(kEveryWeekArticles, kEveryWeekDays);
    const std::vector<std::string> every_week_workdays = word_pairs(kEveryWeekArticlesOfWorkdays, kEveryWeekWorkdays);
    changing.insert(changing.end(), every_week_days.begin(), every_week_days.end());
    changing.insert(changing.end(), every_week_workdays.begin(), every_week_workdays.end());
    // With the clock word after them that the clock time's reading leaves
    // out ("aos domingos às | 17h"): still beside it.
    const std::vector<std::string_view> every_week(every_week_days.begin(), every_week_days.end());
    const std::vector<std::string_view> every_workday(every_week_workdays.begin(), every_week_workdays.end());
    const std::vector<std::string> every_week_and_clocks = word_pairs(every_week, kClockWords);
    const std::vector<std::string> every_workday_and_clocks = word_pairs(every_workday, kClockWords);
    changing.insert(changing.end(), every_week_and_clocks.begin(), every_week_and_clocks.end());
    changing.insert(changing.end(), every_workday_and_clocks.begin(), every_workday_and_clocks.end());
    std::vector<std::string> counted_cycles;
    for (auto pairs : {word_pairs(kWeek, kWeekAfter), word_pairs(kWeekBefore, kWeekAlone),
                       word_pairs(kMonthOrYear, kMonthOrYearAfter), word_pairs(kMonthOrYearBefore, kMonthOrYearAlone)}) {
        counted_cycles.insert(counted_cycles.end(), pairs.begin(), pairs.end());
    }
    const std::vector<std::string_view> counted(counted_cycles.begin(), counted_cycles.end());
    const std::vector<std::string> counted_and_tied = word_pairs(counted, kTiesAfter);
    changing.insert(changing.end(), counted_cycles.begin(), counted_cycles.end());
    changing.insert(changing.end(), counted_and_tied.begin(), counted_and_tied.end());
    const std::vector<std::string> bounds_and_clocks = word_pairs(kUnreadBounds, kClockWords);
    const std::vector<std::string> bounds_and_articles = word_pairs(kUnreadBounds, kClockArticles);
    std::vector<std::string_view> bounds(std::begin(kBounds), std::end(kBounds));
    bounds.insert(bounds.end(), std::begin(kUnreadBounds), std::end(kUnreadBounds));
    bounds.insert(bounds.end(), bounds_and_clocks.begin(), bounds_and_clocks.end());
    bounds.insert(bounds.end(), bounds_and_articles.begin(), bounds_and_articles.end());
    VOKRA_TRY(b.set_time_changing_words(changing, unread_names, bounds));
    // With the clock's word after them, which the clock time's reading leaves
    // out ("todo dia às | 9h"): still beside it.
    std::vector<std::string_view> every_day(std::begin(kEveryDay), std::end(kEveryDay));
    const std::vector<std::string> every_day_and_clocks = word_pairs(kEveryDay, kClockWords);
    every_day.insert(every_day.end(), every_day_and_clocks.begin(), every_day_and_clocks.end());
    VOKRA_TRY(b.add_words_of_every_day(every_day));
    VOKRA_TRY(b.set_day_number_words(kDayNumberWords));
    // Words beside a quantity that change it where the rules do not read
    // them with it: the quantity is not reported (a wrong value is worse than
    // none).
    VOKRA_TRY(b.set_value_changing_words({
        // A sign, or a share of what follows ("a metade de dez", "um terço
        // de doze").
        .before = "menos|\\p{L}+[eé]sim[oa]s?|(?:a )?metade d[eoa]|(?:\\p{L}+ )?(?:terços?|quartos?|quintos?) d[eoa]",
        // Fractions, a half said after its whole ("dez euros e meio"; "e
        // meia" after a unit is the duration rules', which drop the half of
        // a second), dozens, and "k" for thousands, written in Portuguese
        // too though no Portuguese locale's format writes it. A count of
        // parts said in words before "avos" or "-ésimos" ("cinco trinta e
        // dois avos", "quatro sete milésimos"): the number is the fraction's;
        // so is a whole number before "e" and a fraction ("dois e três
        // quintos"), which no rule reads. The part of the day of a clock time
        // ("8 horas da manhã" said without "às"), or its half of the day ("10
        // horas pm"): the hours are its hour, no duration.
        // The words that may stand before a fraction word are counted out
        // in each alternative, "e" or "com" first allowing one more: each
        // alternative is tried once from the value, which keeps the test
        // cheap after the values no fraction follows, most of them.
        .after = "(?:(?:e|com) )?(?:\\p{L}+ )?(?:ter[cç]os?|quartos?|quint[oa]s?|sext[oa]s?|s[eé]tim[oa]s?|"
                 "oitav[oa]s?|non[oa]s?|d[eé]cim[oa]s?)|"
                 // A fraction of a scale ("um quarto | de milhão"): no fraction alone.
                 "de (?:milh[aã]o|milh[oõ]es|bilh[aã]o|bilh[oõ]es|bili[aã]o|bili[oõ]es)|"
                 "(?:\\p{L}+ ){0,4}avos|(?:e|com) (?:\\p{L}+ ){4}avos|"
                 "(?:\\p{L}+ ){0,2}\\p{L}+[eé]sim[oa]s?|(?:e|com) (?:\\p{L}+ ){2}\\p{L}+[eé]sim[oa]s?|"
                 "e meio|d[uú]zias?|k|da (?:manh[ãa]|tarde|noite|madrugada)|[ap]\\.? ?m\\.?|"
                 // A half said after the count's unit ("dois quilos e meio"):
                 // the count is not the number alone.
                 "\\p{L}+ e mei[oa](?!-)|"
                 // A round count and some more ("trinta e poucos anos", "trinta
                 // e tantos"): no count of that number ("às três e pouco", a
                 // clock time a little past three, stays).
                 "e (?:pouc[oa]s|tant[oa]s)",
        .joining = "sobre|com",
        .fraction_joining = "e|com",
        // Noon and midnight, which the rules do not read, with the minutes
        // said after them ("meio-dia e quinze", "meia-noite menos cinco"): the
        // number is a piece of that clock time, no count of its own.
        .parts_before = "mei[ao][- ](?:noite|dia)(?: e)?",
        // "dois ou três minutos", "5 a 10 euros", "2-3 horas", "entre as duas
        // e as quatro horas" (no hour after "as" without its accent).
        .count_joining = "(?:ou|e|a)(?: as| os)?|-|–",
        .scales = kLocaleScaleWords,
        .eras = kLocaleEraNames,
        // "menos" of "pelo menos 10 reais", "ao menos", "mais ou menos": a bound
        // or an approximation, no sign ("a menos um grau" is at minus one).
        .phrases_ending_in_a_sign = "pelo menos|ao menos|mais ou menos",
    }));
    return std::move(b).build();
}

}  // namespace grammar::pt
