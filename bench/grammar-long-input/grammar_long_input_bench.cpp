// Extraction where the length of the input matters:
//   AdjacentDates/<language>/<n>: the first n (2 to 4) dates of the
//     language's set said one after the other without a full stop, next to
//     the same dates with full stops between (AdjacentDatesApart); the
//     language is the index of kLanguageCodes. "entities" counts what each
//     reports, "read_as_alone" is 1 when every date reads as it does alone.
//   AdjacentSpans/<language>/<n>, AdjacentSpansApart: the same with spans
//     from one time of day to another on a weekday.
//   AdjacentDatedDays/<language>/<n>, AdjacentDatedDaysApart: the same with
//     dates said with their weekday (Japanese a word apart).
//   AdjacentCountedTimes/<language>/<n>, AdjacentCountedTimesApart: the same
//     with dates and times counted from now ("tomorrow at 9 am", "now").
//   AdjacentOwnDays/<language>/<n>, AdjacentOwnDaysApart: the same with
//     times that each name their own day or need none ("yesterday
//     afternoon", "next week").
//   AdjacentDaySpans/<language>/<n>, AdjacentDaySpansApart: the same with a
//     span of days of a month between a dated clock time and a weekday's.
//   AdjacentPartsBeside/<language>/<n>, AdjacentPartsBesideApart: the same
//     with clock times and parts of the day beside days and months counted
//     from now.
//   AdjacentAfternoons/<language>/<n>, AdjacentAfternoonsApart: the same
//     with times said of the afternoon and of the day after tomorrow.
//   AdjacentMonthEnds/<language>/<n>, AdjacentMonthEndsApart: the same
//     with a clock time, a date at a span of clock times, the end of a
//     month and a date of another month.
//   AdjacentMeasures/<language>/<n>, AdjacentMeasuresApart: the same with an
//     amount, a duration, a percentage and a temperature.
//   SentenceInLongInput/<n>: an English sentence followed by n short ones in
//     one input; "read_as_alone" is 1 when the first sentence's entities are
//     those it gives on its own.
//   FiguresInLongInput/<n>: the same with short sentences full of figures,
//     where the searches of expressions that start with a digit meet one
//     every few bytes.
//   OrdinarySentences/<words>: 2,000 ordinary English sentences, joined into
//     lines of about <words> words (0: one sentence a line; 20,000: the
//     whole set in one line); the counters are the entities of each kind
//     over all lines, which should not depend on the joining. The same
//     words are read at every size, so the times tell what the length of a
//     line costs.
//   LongLine/<set>/<n>: one line of n ordinary sentences of a language that
//     writes its words without spaces (set 0, Japanese; set 2, Japanese with
//     figures in most words) or glues its particles to them (set 1,
//     Korean), or of dates in digits side by side (set 3, English; set 4,
//     Brazilian Portuguese); the time per byte should not grow with n, and
//     "read_as_alone" is 1 when each sentence reads as it does alone.
//   TenWordsAfterLongInput/<k>: a ten-word English sentence on a thread that
//     has parsed nothing before (k = 0) or one line of "one hundred and " x
//     8,000 (k = 1); both should cost the same.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <map>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "grammar/parser/extraction.hpp"
#include "vokra/bench/builtin_parser.hpp"

namespace {

const grammar::BuiltinEntityParser* english() { return vokra::bench::builtin_parser(grammar::Language::EN); }

const grammar::Moment& reference() {
    static const grammar::Moment m =
        *grammar::Moment::from_local({2026, 12, 16, 9, 30, 0}, grammar::TimeZone::utc());
    return m;
}

// "start-end text = value" of each match, in sentence order, its offsets
// moved by `shift` (the place of the text in a longer one).
std::vector<std::string> readings(const grammar::BuiltinEntityParser& parser, std::string_view text,
                                  std::size_t shift = 0) {
    std::vector<std::string> out;
    auto found = grammar::extract_grammar_matches(parser, text, std::nullopt, reference());
    if (!found) return out;
    for (const auto& m : *found) {
        out.push_back(std::to_string(m.byte_range.start + shift) + "-" + std::to_string(m.byte_range.end + shift) +
                      " " + std::string(text.substr(m.byte_range.start, m.byte_range.size())) + " = " +
                      grammar::debug_text(m.value));
    }
    return out;
}

// The pieces `piece(0)` to `piece(count - 1)` joined by `between` into one
// line; `alone` gets the readings of each piece read alone, at its place in
// the line, for the line's own readings to be compared with.
template <class Piece>
std::string joined_line(const grammar::BuiltinEntityParser& parser, std::size_t count, std::string_view between,
                        Piece&& piece, std::vector<std::string>& alone) {
    std::string line;
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) line += between;
        const std::string_view text = piece(i);
        for (std::string& r : readings(parser, text, line.size())) alone.push_back(std::move(r));
        line += text;
    }
    return line;
}

// Four phrases of each language, in the order of kLanguageCodes.
using Sets = std::array<std::array<const char*, 4>, std::size(grammar::kLanguageCodes)>;

// Four dates of each language, in the order of kLanguageCodes, that do not
// make one time with their neighbours: where two meet, their weekdays or
// their hours differ (and a bare "à" is the "at" of the clock time after
// it, not the "to" of a span from the date before).
constexpr Sets kDates = {{
    {"am Sonntag um 11 Uhr", "um 16 Uhr am Donnerstag", "Dienstag um 7 Uhr", "um 20 Uhr am 12. Mai"},
    {"on Sunday at noon", "at 4 pm on Thursday", "Tuesday at 7 am", "at 8 pm on May 12th"},
    {"el domingo a las 11", "las 4 de la tarde del jueves", "el martes a las 7", "las 8 de la noche del 12 de mayo"},
    {"dimanche à 11 heures", "vers 16 heures jeudi", "mardi à 7 heures", "vers 20 heures le 12 mai"},
    {"domenica alle 11", "alle 16 giovedì", "martedì alle 7", "alle 20 il 12 maggio"},
    {"domingo ao meio-dia", "às 16 horas de quinta-feira", "terça-feira às 7 horas", "às 20 horas de 12 de maio"},
    {"domingo ao meio-dia", "às 16 horas de quinta-feira", "terça-feira às 7 horas", "às 20 horas de 12 de maio"},
    {"日曜日の午前11時", "木曜日の午後4時", "火曜日の午前7時", "5月12日の午後8時"},
    {"일요일 11시", "16시 목요일", "화요일 7시", "20시 5월 12일"},
}};

// Four spans of each language, from one time of day to another on a
// weekday, as they are said for a calendar: their weekdays differ, but a
// weekday between two spans could belong to either.
constexpr Sets kSpans = {{
    {"von 9 bis 11 Uhr am Montag", "von 14 bis 16 Uhr am Dienstag", "von 10 bis 11 Uhr am Mittwoch",
     "von 18 bis 20 Uhr am Freitag"},
    {"from 9 to 11 am on Monday", "from 2 to 4 pm on Tuesday", "from 10 to 11 am on Wednesday",
     "from 6 to 8 pm on Friday"},
    {"de las 9 a las 11 el lunes", "de las 14 a las 16 el martes", "de las 10 a las 11 el miércoles",
     "de las 18 a las 20 el viernes"},
    {"de 9 à 11 heures lundi", "de 14 à 16 heures mardi", "de 10 à 11 heures mercredi", "de 18 à 20 heures vendredi"},
    {"dalle 9 alle 11 lunedì", "dalle 14 alle 16 martedì", "dalle 10 alle 11 mercoledì", "dalle 18 alle 20 venerdì"},
    {"das 9 às 11 na segunda-feira", "das 14 às 16 na terça-feira", "das 10 às 11 na quarta-feira",
     "das 18 às 20 na sexta-feira"},
    {"das 9 às 11 na segunda-feira", "das 14 às 16 na terça-feira", "das 10 às 11 na quarta-feira",
     "das 18 às 20 na sexta-feira"},
    {"月曜日の9時から11時まで", "火曜日の14時から16時まで", "水曜日の10時から11時まで", "金曜日の18時から20時まで"},
    {"월요일 9시부터 11시까지", "화요일 14시부터 16시까지", "수요일 10시부터 11시까지", "금요일 18시부터 20시까지"},
}};

// Four dates of each language with their weekday, as a calendar is read
// out; Japanese as the recogniser writes it, a word apart. A date and the
// next one's weekday, or a weekday and the next one's month, are no time
// (French and Italian join a date to a weekday after it where the date
// falls on it: here none does).
constexpr Sets kDatedDays = {{
    {"Donnerstag, 2. Juni", "Montag, 11. Juli", "Sonntag, 7. August", "Freitag, 16. September"},
    {"Thursday June 2nd", "Monday July 11th", "Sunday August 7th", "Friday September 16th"},
    {"el jueves 2 de junio", "el lunes 11 de julio", "el domingo 7 de agosto", "el viernes 16 de septiembre"},
    {"mercredi 2 juin", "dimanche 11 juillet", "samedi 7 août", "jeudi 16 septembre"},
    {"mercoledì 2 giugno", "domenica 11 luglio", "sabato 7 agosto", "giovedì 16 settembre"},
    {"quinta-feira, 2 de junho", "segunda-feira, 11 de julho", "domingo, 7 de agosto", "sexta-feira, 16 de setembro"},
    {"quinta-feira, 2 de junho", "segunda-feira, 11 de julho", "domingo, 7 de agosto", "sexta-feira, 16 de setembro"},
    {"6 月 2 日 木曜日", "7 月 11 日 月曜日", "8 月 7 日 日曜日", "9 月 16 日 金曜日"},
    {"6월 2일 목요일", "7월 11일 월요일", "8월 7일 토요일", "9월 16일 목요일"},
}};

// Four times of each language: a date with its clock time, a time counted
// from now, a weekday with its clock time, and now. The rules join a time
// counted from now to the one before it into a time that meets nowhere:
// the two are read apart, each as it is alone.
constexpr Sets kCountedBeside = {{
    {"am 4. Mai um 14 Uhr", "morgen um 9 Uhr", "am Sonntag um 18 Uhr", "jetzt"},
    {"on May 4th at 2 pm", "tomorrow at 9 am", "on Sunday at 6 pm", "now"},
    {"el 4 de mayo a las 2", "mañana a las 9", "el domingo a las 6", "ahora"},
    {"le 4 mai à 14h", "demain à 9h", "dimanche à 18h", "maintenant"},
    {"il 4 maggio alle 14", "domani alle 9", "domenica alle 18", "subito"},
    {"no dia 4 de maio às 14h", "amanhã às 9h", "no domingo às 18h", "agora"},
    {"no dia 4 de maio às 14h", "amanhã às 9h", "no domingo às 18h", "agora"},
    {"5月4日の午後2時", "明日の午前9時", "日曜日の午後6時", "今"},
    {"5월 4일 오후 2시", "내일 오전 9시", "일요일 오후 6시", "지금"},
}};

// Four times of each language that each name their own day or need none:
// a part of a day counted from now, tonight, a date and a week counted from
// now. Two of them joined cannot hold, and a refused join leaves each to be
// read alone.
constexpr Sets kOwnDays = {{
    {"gestern Nachmittag", "heute Abend", "am 9. Mai", "nächste Woche"},
    {"yesterday afternoon", "tonight", "on the 9th of May", "next week"},
    {"ayer por la tarde", "esta noche", "el 9 de mayo", "la semana que viene"},
    {"hier après-midi", "ce soir", "le 9 mai", "la semaine prochaine"},
    {"ieri pomeriggio", "stasera", "il 9 maggio", "la settimana prossima"},
    {"segunda-feira passada", "anteontem", "no dia 9 de maio", "daqui a duas semanas"},
    {"segunda-feira passada", "anteontem", "no dia 9 de maio", "daqui a duas semanas"},
    {"昨日 の 午後", "今夜", "5 月 9 日", "来週"},
    {"어제 오후", "오늘 밤", "5월 9일", "다음 주"},
}};

// Four times of each language: a day of the month at a clock time, a span
// of days of a month, a weekday at a clock time and a day counted from now.
// A span of days said beside another day meets it nowhere, which only its
// days tell without walking the calendar; the clock time between the first
// two may be read with either.
constexpr Sets kDaySpans = {{
    {"am 21. um 8 Uhr", "vom 10. bis 12. Mai", "am Freitag um 18 Uhr", "übermorgen"},
    {"on the 21st at 8", "from 10 to 12 May", "on Friday at 6 pm", "the day after tomorrow"},
    {"el 21 a las 8", "del 10 al 12 de mayo", "el viernes a las 6 de la tarde", "pasado mañana"},
    {"le 21 à 8h", "du 10 au 12 mai", "vendredi à 18h", "après-demain"},
    {"il 21 alle 8", "maggio dal 10 al 12", "venerdì alle 18", "dopodomani"},
    {"no dia 21 às 8h", "de 10 de maio a 12 de maio", "na sexta-feira às 18h", "depois de amanhã"},
    {"no dia 21 às 8h", "de 10 de maio a 12 de maio", "na sexta às 18h", "depois de amanhã"},
    {"21 日 の 8 時", "5 月 10 日 から 12 日 まで", "金曜日 の 午後 6 時", "明後日"},
    {"21일 8시", "5월 10일부터 12일까지", "금요일 오후 6시", "모레"},
}};

// Four times of each language: a date at a clock time of the afternoon, a
// day counted from now at a clock time, a month counted from now and a part
// of today. Each piece joins its neighbours in many trees, and a join of a
// date with a time counted from now meets nowhere, which only a walk from
// now tells quickly.
constexpr Sets kPartsBeside = {{
    {"am 5. April um 5 Uhr nachmittags", "morgen um 10 Uhr", "diesen Monat", "heute Abend"},
    {"on April 5th at 5 in the afternoon", "tomorrow at 10", "this month", "this evening"},
    {"el 8 de abril a las 7 de la tarde", "mañana a las 11", "este mes", "esta noche"},
    {"le 8 avril à 9 heures du soir", "demain à 10 heures", "ce mois-ci", "ce soir"},
    {"il 5 aprile alle 5 del pomeriggio", "domani alle 10", "questo mese", "stasera"},
    {"no dia 5 de abril às 17h", "amanhã às 10h", "daqui a um mês", "hoje às 20h"},
    {"no dia 5 de abril às 17h", "amanhã às 10h", "daqui a um mês", "hoje às 20h"},
    {"4 月 8 日 の 午後 7 時", "明日 の 10 時", "今月", "今日 の 夜"},
    {"4월 5일 오후 5시", "내일 10시", "이번 달", "오늘 저녁"},
}};

// Four times of each language said of the afternoon or of the day after
// tomorrow: a part of tomorrow, a span of clock times of the afternoon, a
// date at a clock time of the afternoon or evening and the day after
// tomorrow at a clock time. Their parts of the day and their days join in
// many trees, and a language may read the day after tomorrow in pieces too
// ("pasado" of "pasado mañana" is also "last").
constexpr Sets kAfternoons = {{
    {"morgen Nachmittag", "von 3 bis 5 Uhr nachmittags", "am 12. April um 6 Uhr abends", "übermorgen um 10 Uhr"},
    {"tomorrow afternoon", "from 3 to 5 in the afternoon", "on April 12th at 6 in the evening",
     "the day after tomorrow at 10"},
    {"mañana por la tarde", "de 3 a 5 de la tarde", "el 12 de abril a las 6 de la tarde", "pasado mañana a las 10"},
    {"demain après-midi", "de 15h à 17h", "le 12 avril à 6 heures du soir", "après-demain à 10 heures"},
    {"domani pomeriggio", "dalle 3 alle 5 del pomeriggio", "il 12 aprile alle 6 di sera", "dopodomani alle 10"},
    {"amanhã à tarde", "das 15h às 17h", "no dia 12 de abril às 18h", "depois de amanhã às 10h"},
    {"amanhã à tarde", "das 15h às 17h", "no dia 12 de abril às 18h", "depois de amanhã às 10h"},
    {"明日 の 午後", "午後 3 時 から 5 時 まで", "4 月 12 日 の 午後 6 時", "明後日 の 10 時"},
    {"내일 오후", "오후 3시부터 5시까지", "4월 12일 오후 6시", "모레 10시"},
}};

// Four times of each language: a clock time, a date at a span of clock
// times on the 12-hour clock, the end of a month (the month, where the
// language has no words for its end) and a date of another month. Joined,
// the clock time lies outside the span's hours and the date outside the
// end of the month: their fields tell so, where a walk of the calendar
// would spend a reading's bound on each join.
constexpr Sets kMonthEnds = {{
    {"um Viertel nach sechs", "am 14. August von 9 bis 11", "im Juni", "am 9. Mai"},
    {"at a quarter past six", "on August 14 from 9 to 11", "in June", "on May 9th"},
    {"a las seis y cuarto", "el 14 de agosto de 9 a 11", "a finales de junio", "el 9 de mayo"},
    {"à six heures et quart", "le 14 août de 9h à 11h", "fin juin", "le 9 mai"},
    {"alle sei e un quarto", "il 14 agosto dalle 9 alle 11", "alla fine di giugno", "il 9 maggio"},
    {"às seis e um quarto", "a 14 de agosto das 9 às 11", "em junho", "a 9 de maio"},
    {"às seis e quinze", "no dia 14 de agosto das 9 às 11", "em junho", "no dia 9 de maio"},
    {"6 時 15 分", "8 月 14 日 9 時 から 11 時 まで", "6 月 末", "5 月 9 日"},
    {"6시 15분", "8월 14일 9시부터 11시까지", "6월 말", "5월 9일"},
}};

// Four measures of each language: an amount, a duration, a percentage and a
// temperature, each but the first starting with its number. An amount's
// cents or a duration's last part take no number of the measure after it.
constexpr Sets kMeasures = {{
    {"zwanzig Euro", "3 Stunden lang", "20 Prozent", "fünf Grad"},
    {"ten dollars", "3 hours ago", "20 percent", "five degrees"},
    {"diez euros", "3 horas", "20 %", "cinco grados"},
    {"dix euros", "3 heures", "20 pour cent", "cinq degrés"},
    {"dieci euro", "3 ore", "20 per cento", "cinque gradi"},
    {"dez euros", "3 horas", "20 por cento", "cinco graus"},
    {"dez reais", "3 horas", "20 por cento", "cinco graus"},
    {"10 ドル", "3 時間", "20 パーセント", "5 度"},
    {"10달러", "3시간", "20 퍼센트", "5도"},
}};

void adjacent(benchmark::State& state, const Sets& sets, std::string_view between) {
    const auto language = static_cast<std::size_t>(state.range(0));
    const auto* parser = vokra::bench::builtin_parser(grammar::kLanguageCodes[language].language);
    if (parser == nullptr) {
        state.SkipWithError("the parser does not build");
        return;
    }
    std::vector<std::string> alone;
    const std::string sentence =
        joined_line(*parser, static_cast<std::size_t>(state.range(1)), between,
                    [&](std::size_t i) { return std::string_view(sets[language][i]); }, alone);
    std::size_t entities = 0;
    for (auto _ : state) {
        auto found = grammar::extract_grammar_matches(*parser, sentence, std::nullopt, reference());
        entities = found ? found->size() : 0;
        benchmark::DoNotOptimize(found);
    }
    state.SetLabel(std::string(grammar::kLanguageCodes[language].code) + " " + sentence);
    state.counters["entities"] = static_cast<double>(entities);
    state.counters["read_as_alone"] = readings(*parser, sentence) == alone ? 1.0 : 0.0;
}

// Japanese ends a sentence with its own full stop, a word of its own where
// the words are spaced.
std::string_view full_stop(const benchmark::State& s) {
    return grammar::kLanguageCodes[static_cast<std::size_t>(s.range(0))].language == grammar::Language::JA ? " 。 "
                                                                                                          : ". ";
}

void BM_AdjacentDates(benchmark::State& s) { adjacent(s, kDates, " "); }
void BM_AdjacentDatesApart(benchmark::State& s) { adjacent(s, kDates, full_stop(s)); }
void BM_AdjacentSpans(benchmark::State& s) { adjacent(s, kSpans, " "); }
void BM_AdjacentSpansApart(benchmark::State& s) { adjacent(s, kSpans, full_stop(s)); }
void BM_AdjacentDatedDays(benchmark::State& s) { adjacent(s, kDatedDays, " "); }
void BM_AdjacentDatedDaysApart(benchmark::State& s) { adjacent(s, kDatedDays, full_stop(s)); }
void BM_AdjacentCountedTimes(benchmark::State& s) { adjacent(s, kCountedBeside, " "); }
void BM_AdjacentCountedTimesApart(benchmark::State& s) { adjacent(s, kCountedBeside, full_stop(s)); }

void BM_AdjacentOwnDays(benchmark::State& s) { adjacent(s, kOwnDays, " "); }
void BM_AdjacentOwnDaysApart(benchmark::State& s) { adjacent(s, kOwnDays, full_stop(s)); }
void BM_AdjacentDaySpans(benchmark::State& s) { adjacent(s, kDaySpans, " "); }
void BM_AdjacentDaySpansApart(benchmark::State& s) { adjacent(s, kDaySpans, full_stop(s)); }
void BM_AdjacentPartsBeside(benchmark::State& s) { adjacent(s, kPartsBeside, " "); }
void BM_AdjacentPartsBesideApart(benchmark::State& s) { adjacent(s, kPartsBeside, full_stop(s)); }
void BM_AdjacentAfternoons(benchmark::State& s) { adjacent(s, kAfternoons, " "); }
void BM_AdjacentAfternoonsApart(benchmark::State& s) { adjacent(s, kAfternoons, full_stop(s)); }
void BM_AdjacentMonthEnds(benchmark::State& s) { adjacent(s, kMonthEnds, " "); }
void BM_AdjacentMonthEndsApart(benchmark::State& s) { adjacent(s, kMonthEnds, full_stop(s)); }
void BM_AdjacentMeasures(benchmark::State& s) { adjacent(s, kMeasures, " "); }
void BM_AdjacentMeasuresApart(benchmark::State& s) { adjacent(s, kMeasures, full_stop(s)); }

void every_language(benchmark::internal::Benchmark* b) {
    for (std::size_t l = 0; l < kDates.size(); ++l) {
        for (int n = 2; n <= 4; ++n) b->Args({static_cast<std::int64_t>(l), n});
    }
}

const char* const kFirst = "Start recording the football match at 14:30 tomorrow if possible.";
const std::array<const char*, 8> kShort = {
    " Call me at 5.", " It costs 3 dollars.", " Wake me up in twenty minutes.", " Play the second song.",
    " Set it to 21 degrees.", " Remind me on Monday.", " Add two eggs.", " Turn it down by 10 percent.",
};

// Digits in most words: lists, scores, versions, ranges, telephone numbers.
const std::array<const char*, 8> kFigures = {
    " Rooms 12, 14 and 17 cost 3.5, 4 and 12.25 each.", " Call 555 0142 or 555 0199.",
    " Lines 3-7 and 21-24 are done.",                    " Scores were 3:1, 2:2 and 0:4.",
    " Version 2.4.1 replaced 2.3.9.",                    " Take 2 pills 3 times a day.",
    " The code is 4 8 15 16 23 42.",                     " Rows 1 to 9 hold 81 cells.",
};

// The first sentence followed by n of `more` in one input.
void first_in_long_input(benchmark::State& state, std::span<const char* const> more) {
    const auto* parser = english();
    if (parser == nullptr) {
        state.SkipWithError("the English parser does not build");
        return;
    }
    const auto n = static_cast<std::size_t>(state.range(0));
    std::string text = kFirst;
    for (std::size_t i = 0; i < n; ++i) text += more[i % more.size()];
    const std::size_t first_end = std::string_view(kFirst).size();
    const std::vector<std::string> alone = readings(*parser, kFirst);
    std::vector<std::string> inside;
    for (auto _ : state) {
        auto found = grammar::extract_grammar_matches(*parser, text, std::nullopt, reference());
        benchmark::DoNotOptimize(found);
        state.PauseTiming();
        inside.clear();
        if (found) {
            for (const auto& m : *found) {
                if (m.byte_range.end > first_end) continue;
                inside.push_back(std::to_string(m.byte_range.start) + "-" + std::to_string(m.byte_range.end) + " " +
                                 text.substr(m.byte_range.start, m.byte_range.size()) + " = " +
                                 grammar::debug_text(m.value));
            }
        }
        state.ResumeTiming();
    }
    state.counters["read_as_alone"] = inside == alone ? 1.0 : 0.0;
    state.counters["sentences"] = static_cast<double>(n + 1);
}

void BM_SentenceInLongInput(benchmark::State& state) { first_in_long_input(state, kShort); }
void BM_FiguresInLongInput(benchmark::State& state) { first_in_long_input(state, kFigures); }

// Ordinary requests, with and without numbers, dates and amounts.
const std::array<const char*, 20> kOrdinary = {
    "Please tell me what the weather looks like right now.",
    "Send Bob twenty-one dollars and 50 cents in 3 days.",
    "Remind me next Friday at 7:30 pm to call mom.",
    "Book a table for four people by 5 pm today.",
    "Turn off the lights in the kitchen.",
    "Set a timer for ten minutes.",
    "What is the second largest city in France?",
    "Play some relaxing music in the living room.",
    "Move my dentist appointment to March 3rd at 9 am.",
    "How many kilometres is it to the station?",
    "Wake me up at six thirty tomorrow morning.",
    "Transfer 1,500 euros to my savings account.",
    "The meeting lasts an hour and a half.",
    "Set the heating to 21 degrees until midnight.",
    "Order three pizzas and two bottles of water.",
    "Call the office on the first Monday of next month.",
    "Is it going to rain this weekend?",
    "Add milk, bread and twelve eggs to the list.",
    "Start the washing machine in 45 minutes.",
    "Read me the news from yesterday evening.",
};

void BM_OrdinarySentences(benchmark::State& state) {
    const auto* parser = english();
    if (parser == nullptr) {
        state.SkipWithError("the English parser does not build");
        return;
    }
    const auto words_per_line = static_cast<std::size_t>(state.range(0));
    std::vector<std::string> lines(1);
    std::size_t words = 0;
    for (std::size_t i = 0; i < 2000; ++i) {
        const std::string_view s = kOrdinary[i % kOrdinary.size()];
        if (!lines.back().empty()) {
            if (words_per_line == 0 || words >= words_per_line) {
                lines.emplace_back();
                words = 0;
            } else {
                lines.back() += ' ';
            }
        }
        lines.back() += s;
        words += static_cast<std::size_t>(std::count(s.begin(), s.end(), ' ') + 1);
    }
    std::map<grammar::ResolvedKind, std::size_t> kinds;
    for (auto _ : state) {
        kinds.clear();
        for (const std::string& line : lines) {
            auto found = grammar::extract_grammar_matches(*parser, line, std::nullopt, reference());
            if (!found) continue;
            for (const auto& m : *found) ++kinds[m.value.kind()];
        }
    }
    const auto count = [&](std::initializer_list<grammar::ResolvedKind> ks) {
        double n = 0;
        for (auto k : ks) n += static_cast<double>(kinds[k]);
        return n;
    };
    using K = grammar::ResolvedKind;
    state.counters["numbers"] = count({K::Integer, K::Float});
    state.counters["ordinals"] = count({K::Ordinal});
    state.counters["durations"] = count({K::Duration});
    state.counters["times"] = count({K::Time, K::TimeInterval});
    state.counters["money"] = count({K::AmountOfMoney});
    state.counters["lines"] = static_cast<double>(lines.size());
}

// Ordinary sentences with dates, times, amounts and durations among others,
// and what stands between two of them.
struct LongLineSet {
    grammar::Language language;
    const char* between;
    std::array<const char*, 6> sentences;
};
const std::array<LongLineSet, 5> kLongLines = {{
    {grammar::Language::JA,
     "",
     {"明日の朝7時に起こして。", "お茶は三百円でした。", "金曜日に2時間ほど会議があります。",
      "今日は25度で、午後三時半に雨が降るらしい。", "来月の5日に1万2千円を払って、40分後に知らせて。",
      "駅前の本屋で雑誌を買いました。"}},
    {grammar::Language::KO,
     " ",
     {"내일 아침 7시에 깨워 줘.", "차는 삼천 원이었어.", "금요일에 두 시간 회의가 있어요.",
      "오늘은 25도이고 오후 세 시 반에 비가 온대요.", "다음 달 5일에 만 이천 원을 내고 40분 후에 알려 줘.",
      "역 앞 서점에서 잡지를 샀어요."}},
    // Figures in most words, and counts of times.
    {grammar::Language::JA,
     "",
     {"部屋12、14、17はそれぞれ3.5万円、4万円、12.25万円です。", "電話番号は555-0142か555-0199です。",
      "3行目から7行目と21行目から24行目は終わりました。", "スコアは3対1、2対2、0対4でした。",
      "1日3回2錠ずつ飲んでください。", "午前9時から午後5時まで、1時間ごとに5分休みます。"}},
    // Dates in digits side by side, month first and day first.
    {grammar::Language::EN,
     " ",
     {"Shifts on 3/4, 3/11 and 3/18 start at 9.", "The rent is due on 1/10.", "The review moved to 6/9 at 3 pm.",
      "Flights leave 7/1, 7/8 and 7/15.", "Call me back tomorrow at noon.", "Bills: 12/3 paid, 12/17 open."}},
    {grammar::Language::PT_BR,
     " ",
     {"Plantões em 4/3, 11/3 e 18/3 começam às 9.", "O aluguel vence em 10/1.", "A revisão passou para 9/6 às 15h.",
      "Os voos saem em 1/7, 8/7 e 15/7.", "Me liga amanhã ao meio-dia.", "Contas: 3/12 paga, 17/12 em aberto."}},
}};

void BM_LongLine(benchmark::State& state) {
    const LongLineSet& set = kLongLines[static_cast<std::size_t>(state.range(0))];
    const auto* parser = vokra::bench::builtin_parser(set.language);
    if (parser == nullptr) {
        state.SkipWithError("the parser does not build");
        return;
    }
    std::vector<std::string> alone;
    const std::string line =
        joined_line(*parser, static_cast<std::size_t>(state.range(1)), set.between,
                    [&](std::size_t i) { return std::string_view(set.sentences[i % set.sentences.size()]); }, alone);
    for (auto _ : state) {
        auto found = grammar::extract_grammar_matches(*parser, line, std::nullopt, reference());
        benchmark::DoNotOptimize(found);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * line.size()));
    state.SetLabel(std::string(grammar::language_code(set.language)));
    state.counters["read_as_alone"] = readings(*parser, line) == alone ? 1.0 : 0.0;
}

const std::string kTenWords = "Remind me next Friday at 7:30 pm to call mom";

void BM_TenWordsAfterLongInput(benchmark::State& state) {
    const auto* parser = english();
    if (parser == nullptr) {
        state.SkipWithError("the English parser does not build");
        return;
    }
    // A thread of its own, so that what the benchmarks before this one
    // parsed does not count.
    std::thread([&] {
        if (state.range(0) != 0) {
            std::string long_line;
            for (int i = 0; i < 8000; ++i) long_line += "one hundred and ";
            auto found = grammar::extract_grammar_matches(*parser, long_line, std::nullopt, reference());
            benchmark::DoNotOptimize(found);
        }
        for (auto _ : state) {
            auto found = grammar::extract_grammar_matches(*parser, kTenWords, std::nullopt, reference());
            benchmark::DoNotOptimize(found);
        }
    }).join();
}

BENCHMARK(BM_AdjacentDates)->Apply(every_language)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AdjacentDatesApart)->Apply(every_language)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AdjacentSpans)->Apply(every_language)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AdjacentSpansApart)->Apply(every_language)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AdjacentDatedDays)->Apply(every_language)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AdjacentDatedDaysApart)->Apply(every_language)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AdjacentCountedTimes)->Apply(every_language)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AdjacentCountedTimesApart)->Apply(every_language)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AdjacentOwnDays)->Apply(every_language)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AdjacentOwnDaysApart)->Apply(every_language)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AdjacentDaySpans)->Apply(every_language)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AdjacentDaySpansApart)->Apply(every_language)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AdjacentPartsBeside)->Apply(every_language)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AdjacentPartsBesideApart)->Apply(every_language)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AdjacentAfternoons)->Apply(every_language)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AdjacentAfternoonsApart)->Apply(every_language)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AdjacentMonthEnds)->Apply(every_language)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AdjacentMonthEndsApart)->Apply(every_language)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AdjacentMeasures)->Apply(every_language)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AdjacentMeasuresApart)->Apply(every_language)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SentenceInLongInput)->Arg(0)->Arg(584)->Arg(585)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FiguresInLongInput)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OrdinarySentences)->Arg(0)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LongLine)
    ->Args({0, 10})
    ->Args({0, 1000})
    ->Args({1, 10})
    ->Args({1, 1000})
    ->Args({2, 10})
    ->Args({2, 1000})
    ->Args({3, 10})
    ->Args({3, 1000})
    ->Args({4, 10})
    ->Args({4, 1000})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TenWordsAfterLongInput)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
