// Dates said one after the other without a full stop, in every language:
// where two meet they cannot be one time (their weekdays or their hours
// differ), so each is read as it is alone, whatever is said beside it, and
// none of their words is left to a number. A combination of two of them
// that cannot hold is dropped when it is made; were it kept, it would be
// read over both, or spend the sentence's budget and leave them unread.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <span>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "grammar/testing/corpus.hpp"
#include "grammar/time_values.hpp"

namespace grammar {
namespace {

constexpr std::string_view kReference = "2026-12-16 09:30:00";

struct DateRun {
    Language language;
    const char* zone;
    // Said in this order; the first two, three and four are joined.
    std::vector<const char*> dates;
};

// Every value reported, of any kind, as "span = value", sorted; the words
// are joined where the language writes them without spaces, as extraction
// reads them.
std::vector<std::string> everything(const DateRun& run, std::string_view text) {
    auto out = testing::extracted(run.language, text, kAllOutputKinds, kReference, run.zone);
    std::sort(out.begin(), out.end());
    return out;
}

// The times a join of two values joins, its own joins of two opened:
// "(A B) C" and "A (B C)" join the same three.
void times_joined(const Node& join, const std::set<const Node*>& values, std::vector<const Node*>& out) {
    for (const NodeRef& c : join.children) {
        if (c->rule_sym == join.rule_sym && c->children.size() == 2) {
            times_joined(*c, values, out);
        } else {
            out.push_back(c.get());
        }
    }
}

// The joins of times that a parse of the text holds twice, as "rule
// [start..end]": two nodes of one rule over one span with the same time, or
// joining the same times in two bracketings.
std::vector<std::string> repeated_joins(Language language, std::string_view text) {
    const RuleSet& rules = testing::shared_rules(language);
    auto p = parse_sentence(rules, text, parses_without_white_space(language));
    EXPECT_TRUE(p) << text;
    std::vector<std::string> repeated;
    if (!p) return repeated;
    std::set<const Node*> values;
    for (const ParsedNode& v : p->stash.values()) values.insert(v.root_node.get());
    std::map<std::tuple<std::uint32_t, std::uint32_t, std::uint32_t>, std::vector<const TimeValue*>> joins;
    std::set<std::pair<std::uint32_t, std::vector<const Node*>>> bracketed;
    for (const ParsedNode& v : p->stash.values()) {
        const TimeValue* t = v.value.get_if<TimeValue>();
        if (t == nullptr || t->form.kind() != FormKind::Empty || v.root_node->children.empty()) continue;
        const Node& n = *v.root_node;
        const std::string name = std::string(rules.symbols().text(n.rule_sym)) + " [" +
                                 std::to_string(n.byte_range.start) + ".." + std::to_string(n.byte_range.end) + "]";
        auto& same_span = joins[{n.rule_sym.id, n.byte_range.start, n.byte_range.end}];
        if (std::ranges::any_of(same_span, [&](const TimeValue* u) { return same_time(*u, *t); })) {
            repeated.push_back(name);
        }
        same_span.push_back(t);
        const bool of_two_values =
            n.children.size() == 2 && values.contains(n.children[0].get()) && values.contains(n.children[1].get());
        if (!of_two_values) continue;
        std::vector<const Node*> times;
        times_joined(n, values, times);
        if (times.size() > 2 && !bracketed.emplace(n.rule_sym.id, std::move(times)).second) {
            repeated.push_back(name + " bracketed again");
        }
    }
    return repeated;
}

// Each date of each run read alone gives one value; the first two, three,
// ... of the run said together give those values, and nothing else; the
// parse of them all makes each join of them once.
void expect_each_read_as_alone(std::span<const DateRun> runs) {
    for (const DateRun& run : runs) {
        std::vector<std::vector<std::string>> alone;
        for (const char* date : run.dates) {
            alone.push_back(everything(run, date));
            ASSERT_EQ(alone.back().size(), 1u) << date << ": " << ::testing::PrintToString(alone.back());
        }
        std::string together = run.dates[0];
        std::vector<std::string> wanted = alone[0];
        for (std::size_t n = 1; n < run.dates.size(); ++n) {
            together += std::string(" ") + run.dates[n];
            wanted.push_back(alone[n][0]);
            std::sort(wanted.begin(), wanted.end());
            EXPECT_EQ(everything(run, together), wanted) << together;
        }
        EXPECT_EQ(repeated_joins(run.language, together), std::vector<std::string>{}) << together;
    }
}

TEST(AdjacentDates, EachIsReadAsItIsAlone) {
    const DateRun runs[] = {
        // Clock times with a weekday or a date: where two dates meet, two
        // hours or two weekdays.
        {Language::EN, "America/New_York", {"Thursday at noon", "at 6 pm on Monday", "Sunday at 9 am", "at 5 pm on June 2nd"}},
        {Language::FR, "Europe/Paris", {"jeudi vers midi", "vers 18 heures lundi", "dimanche vers 9 heures", "vers 17 heures le 2 juin"}},
        {Language::DE, "Europe/Berlin", {"Donnerstag um 12 Uhr", "um 18 Uhr am Montag", "Sonntag um 9 Uhr", "um 17 Uhr am 2. Juni"}},
        {Language::ES, "Europe/Madrid",
         {"el jueves a mediodía", "las 6 de la tarde del lunes", "el domingo a las 9", "las 5 de la tarde del 2 de junio"}},
        {Language::IT, "Europe/Rome", {"giovedì a mezzogiorno", "alle 18 lunedì", "domenica alle 9", "alle 17 il 2 giugno"}},
        {Language::PT_PT, "Europe/Lisbon",
         {"quinta-feira às 12 horas", "às 18 horas de segunda-feira", "domingo às 9 horas", "às 17 horas de 2 de junho"}},
        {Language::PT_BR, "America/Sao_Paulo",
         {"quinta-feira às 12 horas", "às 18 horas de segunda-feira", "domingo às 9 horas", "às 17 horas de 2 de junho"}},
        {Language::JA, "Asia/Tokyo", {"木曜日の午前11時", "月曜日の午後6時", "日曜日の午前9時", "6月2日の午後5時"}},
        {Language::KO, "Asia/Seoul", {"목요일 11시", "18시 월요일", "일요일 9시", "17시 6월 2일"}},
        // Dates with their weekday: a date and the next one's weekday are
        // two weekdays said of one day.
        {Language::EN, "America/New_York", {"Thursday June 2nd", "Monday July 11th", "Sunday August 7th", "Friday September 16th"}},
        // A date and the weekday after it join only where the date falls
        // on it (French and Italian say the weekday first): here none does.
        {Language::FR, "Europe/Paris", {"mercredi 2 juin", "dimanche 11 juillet", "samedi 7 août", "jeudi 16 septembre"}},
        {Language::DE, "Europe/Berlin", {"Donnerstag, 2. Juni", "Montag, 11. Juli", "Sonntag, 7. August", "Freitag, 16. September"}},
        {Language::ES, "Europe/Madrid",
         {"el jueves 2 de junio", "el lunes 11 de julio", "el domingo 7 de agosto", "el viernes 16 de septiembre"}},
        {Language::IT, "Europe/Rome",
         {"mercoledì 2 giugno", "domenica 11 luglio", "sabato 7 agosto", "giovedì 16 settembre"}},
        {Language::FR, "Europe/Paris", {"jeudi 2 juin", "lundi 11 juillet", "vendredi 16 septembre"}},
        {Language::IT, "Europe/Rome", {"giovedì 2 giugno", "lunedì 11 luglio", "venerdì 16 settembre"}},
        {Language::PT_PT, "Europe/Lisbon",
         {"quinta-feira, 2 de junho", "segunda-feira, 11 de julho", "domingo, 7 de agosto", "sexta-feira, 16 de setembro"}},
        {Language::PT_BR, "America/Sao_Paulo",
         {"quinta-feira, 2 de junho", "segunda-feira, 11 de julho", "domingo, 7 de agosto", "sexta-feira, 16 de setembro"}},
        {Language::JA, "Asia/Tokyo", {"6月2日木曜日", "7月11日月曜日", "8月7日日曜日", "9月16日金曜日"}},
        {Language::KO, "Asia/Seoul", {"6월 2일 목요일", "7월 11일 월요일", "8월 7일 토요일", "9월 16일 목요일"}},
        // Japanese as the recogniser writes it, a word apart: a clock time
        // before the next weekday, or its minutes before the next month, are
        // no time of both.
        {Language::JA, "Asia/Tokyo", {"木曜日 の 午前 11 時", "月曜日 の 午後 6 時", "日曜日 の 午前 9 時", "6 月 2 日 の 午後 5 時"}},
        {Language::JA, "Asia/Tokyo", {"6 月 2 日 木曜日", "7 月 11 日 月曜日", "8 月 7 日 土曜日", "9 月 16 日 木曜日"}},
        // Spans of the clock on a weekday, as a calendar is read out: a
        // span beside a span, or a weekday beside a span with its own, is
        // no time; made, it would spend the budget of every date beside it.
        {Language::EN, "America/New_York",
         {"from 8 to 10 am on Thursday", "from 1 to 3 pm on Monday", "from 9 to 11 am on Sunday", "from 5 to 7 pm on Friday"}},
        {Language::FR, "Europe/Paris",
         {"de 8 à 10 heures jeudi", "de 13 à 15 heures lundi", "de 9 à 11 heures dimanche", "de 17 à 19 heures vendredi"}},
        // A weekday between two spans is the one before's, unless that one
        // has its own.
        {Language::DE, "Europe/Berlin",
         {"von 8 bis 10 Uhr am Donnerstag", "von 13 bis 15 Uhr am Montag", "von 9 bis 11 Uhr am Sonntag",
          "von 17 bis 19 Uhr am Freitag"}},
        {Language::DE, "Europe/Berlin",
         {"am Donnerstag von 8 bis 10 Uhr", "am Montag von 13 bis 15 Uhr", "am Sonntag von 9 bis 11 Uhr"}},
        {Language::IT, "Europe/Rome",
         {"dalle 8 alle 10 giovedì", "dalle 13 alle 15 lunedì", "dalle 9 alle 11 domenica", "dalle 17 alle 19 venerdì"}},
        {Language::IT, "Europe/Rome", {"giovedì dalle 8 alle 10", "lunedì dalle 13 alle 15", "domenica dalle 9 alle 11"}},
        // A clock time of a day before a date said month first: its number
        // is no day of that month ("7 on June" of "at 7 on June 5th"), so
        // the clock time stays the day's before it.
        {Language::EN, "America/New_York", {"tomorrow at 7", "on June 5th at 2 pm", "the week after next"}},
        // A bare "à" before a clock time is its "at", not the "to" of a span
        // from the date before it.
        {Language::FR, "Europe/Paris",
         {"lundi à 9 heures", "mardi à 10 heures", "jeudi à 8 heures", "vendredi à 11 heures"}},
        {Language::ES, "Europe/Madrid",
         {"de 8 a 10 el jueves", "de las 13 a las 15 el lunes", "de 9 a 11 el domingo", "de las 17 a las 19 el viernes"}},
        {Language::PT_PT, "Europe/Lisbon",
         {"das 8 às 10 na quinta-feira", "das 13 às 15 na segunda-feira", "das 9 às 11 no domingo",
          "das 17 às 19 na sexta-feira"}},
        {Language::PT_BR, "America/Sao_Paulo",
         {"das 8 às 10 na quinta", "das 13 às 15 na segunda", "das 9 às 11 no domingo", "das 17 às 19 na sexta"}},
        {Language::JA, "Asia/Tokyo",
         {"木曜日の8時から10時まで", "月曜日の13時から15時まで", "日曜日の9時から11時まで", "金曜日の17時から19時まで"}},
        {Language::KO, "Asia/Seoul",
         {"목요일 8시부터 10시까지", "월요일 13시부터 15시까지", "일요일 9시부터 11시까지", "금요일 17시부터 19시까지"}},
    };
    expect_each_read_as_alone(runs);
}

// Two times each counted from now ("tomorrow at 9", "next week") meet only
// where both fall: neither is counted again from the other, which would make
// next week's Tuesday of "tomorrow".
TEST(AdjacentDates, TimesCountedFromNowAreCountedFromNowSideBySide) {
    const DateRun runs[] = {
        {Language::EN, "America/New_York", {"the day after tomorrow at 8", "next week", "tomorrow at 9 pm"}},
        // "The day after" counts from the time said after it, not from its
        // join with the times beside ("tomorrow at 10 | tomorrow").
        {Language::EN, "UTC", {"the day after tomorrow at 10", "tomorrow"}},
        {Language::FR, "Europe/Paris", {"après-demain à 10h", "demain"}},
        {Language::DE, "Europe/Berlin", {"übermorgen um 10 Uhr", "morgen"}},
        {Language::JA, "Asia/Tokyo", {"明日の9時", "来週"}},
        {Language::KO, "Asia/Seoul", {"내일 9시", "다음 주"}},
    };
    expect_each_read_as_alone(runs);
}

// A date with its clock time and a time counted from now said after it
// ("now", "tomorrow at 9") name two moments: the rules join them into one
// time that has no occurrence, which is no time said wrong, and each is read
// as it is alone. Said on 16 December 2026, 4 May is neither today nor
// tomorrow.
TEST(AdjacentDates, ADateBesideATimeCountedFromNowIsReadAsItIsAlone) {
    const DateRun runs[] = {
        {Language::EN, "UTC", {"on May 4th at 2 pm", "tomorrow at 9 am"}},
        {Language::EN, "UTC", {"on Friday at 6 pm", "now"}},
        {Language::FR, "Europe/Paris", {"le 4 mai à 14h", "maintenant"}},
        {Language::FR, "Europe/Paris", {"le 4 mai à 14h", "demain à 9h"}},
        {Language::DE, "Europe/Berlin", {"am 4. Mai um 14 Uhr", "jetzt"}},
        {Language::DE, "Europe/Berlin", {"am 4. Mai um 14 Uhr", "morgen um 9 Uhr"}},
        {Language::ES, "Europe/Madrid", {"el 4 de mayo a las 2", "mañana a las 9"}},
        {Language::IT, "Europe/Rome", {"il 4 maggio alle 14", "subito"}},
        {Language::IT, "Europe/Rome", {"il 4 maggio alle 14", "adesso"}},
        {Language::IT, "Europe/Rome", {"il 4 maggio alle 14", "domani alle 9"}},
        {Language::PT_PT, "Europe/Lisbon", {"no dia 4 de maio às 14h", "amanhã às 9h"}},
        {Language::PT_BR, "America/Sao_Paulo", {"no dia 4 de maio às 14h", "agora"}},
        {Language::JA, "Asia/Tokyo", {"5月4日の午後2時", "明日の午前9時"}},
        {Language::KO, "Asia/Seoul", {"5월 4일 오후 2시", "내일 오전 9시"}},
        // And a weekday with its clock time and now after them.
        {Language::EN, "UTC", {"on May 4th at 2 pm", "tomorrow at 9 am", "on Sunday at 6 pm", "now"}},
        {Language::FR, "Europe/Paris", {"le 4 mai à 14h", "demain à 9h", "dimanche à 18h", "maintenant"}},
        {Language::DE, "Europe/Berlin", {"am 4. Mai um 14 Uhr", "morgen um 9 Uhr", "am Sonntag um 18 Uhr", "jetzt"}},
        {Language::ES, "Europe/Madrid", {"el 4 de mayo a las 2", "mañana a las 9", "el domingo a las 6", "ahora"}},
        {Language::IT, "Europe/Rome", {"il 4 maggio alle 14", "domani alle 9", "domenica alle 18", "subito"}},
        {Language::PT_PT, "Europe/Lisbon", {"no dia 4 de maio às 14h", "amanhã às 9h", "no domingo às 18h", "agora"}},
        {Language::JA, "Asia/Tokyo", {"5月4日の午後2時", "明日の午前9時", "日曜日の午後6時", "今"}},
        {Language::KO, "Asia/Seoul", {"5월 4일 오후 2시", "내일 오전 9시", "일요일 오후 6시", "지금"}},
        // A date with its month and no clock time: the month joined to the
        // time after it leaves the day read by its own date.
        {Language::FR, "Europe/Paris", {"le 12 août", "maintenant"}},
        {Language::FR, "Europe/Paris", {"le 12 août", "le mois prochain"}},
        {Language::ES, "Europe/Madrid", {"el 12 de agosto", "el mes que viene"}},
        {Language::IT, "Europe/Rome", {"il 12 agosto", "il mese prossimo"}},
        {Language::PT_PT, "Europe/Lisbon", {"a 12 de agosto", "daqui a cinco dias"}},
        // A day placed from tomorrow is counted from now as tomorrow is.
        {Language::EN, "UTC", {"the day after tomorrow at 9 am", "on June 5th at 2 pm"}},
    };
    expect_each_read_as_alone(runs);
}

// A moment counted from now by minutes or hours ("in 45 minutes") is fixed
// by now: no weekend, date or weekday said beside it narrows it. Joined, it
// was counted from the start of the other ("next weekend in 45 minutes" read
// as Friday 18:45), a wrong value in place of two right ones.
TEST(AdjacentDates, AMomentCountedFromNowJoinsNoTimeBesideIt) {
    const DateRun runs[] = {
        {Language::EN, "America/New_York", {"next weekend", "in 45 minutes", "on May 4th"}},
        {Language::EN, "America/New_York", {"in two hours", "on May 4th"}},
        {Language::FR, "Europe/Paris", {"le 4 mai", "dans deux heures", "samedi"}},
        {Language::DE, "Europe/Berlin", {"am Wochenende", "in 45 Minuten", "am 4. Mai"}},
        {Language::ES, "Europe/Madrid", {"este fin de semana", "en 45 minutos", "el 4 de mayo"}},
        {Language::IT, "Europe/Rome", {"questo fine settimana", "tra 45 minuti", "il 4 maggio"}},
        {Language::PT_PT, "Europe/Lisbon", {"este fim de semana", "daqui a 45 minutos", "no dia 4 de maio"}},
        {Language::PT_BR, "America/Sao_Paulo", {"neste fim de semana", "daqui a 45 minutos", "no dia 4 de maio"}},
        {Language::JA, "Asia/Tokyo", {"5月4日", "45分後"}},
    };
    expect_each_read_as_alone(runs);
    // A count of days is a day, which a clock time or a weekday narrows.
    const auto got = testing::extracted(Language::EN, "in three days at 5 pm", kAllOutputKinds, kReference, "UTC");
    EXPECT_EQ(got, std::vector<std::string>{
                       "in three days at 5 pm = Time(2026-12-19 17:00:00 +00:00, Hour, Exact, latent: false)"});
}

// A count whose words name no moment it is counted from ("20 minutes
// later", "3日後") is counted from a time said before it, but right after the
// present moment, or after a time counted from now with nothing between
// ("오늘 저녁"), it is counted from now as that time is: each is read as it is
// alone.
TEST(AdjacentDates, ACountThatNamesNoMomentAfterNowOrTodayIsCountedFromNow) {
    const DateRun runs[] = {
        {Language::EN, "UTC", {"now", "20 minutes later"}},
        {Language::FR, "Europe/Paris", {"maintenant", "vingt minutes plus tard"}},
        {Language::IT, "Europe/Rome", {"adesso", "venti minuti dopo"}},
        {Language::JA, "Asia/Tokyo", {"今", "20分後"}},
        {Language::KO, "Asia/Seoul", {"오늘 저녁", "20분 후"}},
    };
    expect_each_read_as_alone(runs);
}

// A day named with a word that also says a count follows its moment
// ("depois de amanhã", "après demain", "am nächsten Montag", "다음 주"), or a
// bound said with such a word ("avant demain"), is no count from the time
// said before it: each is read as it is alone.
TEST(AdjacentDates, ADayNamedWithAWordOfCountsIsNoCountFromTheTimeBefore) {
    const DateRun runs[] = {
        {Language::PT_BR, "America/Sao_Paulo", {"na sexta", "e depois de amanhã"}},
        {Language::ES, "Europe/Madrid", {"el viernes", "y después de mañana"}},
        {Language::IT, "Europe/Rome", {"sabato", "e dopo domani"}},
        {Language::FR, "Europe/Paris", {"vendredi", "et après demain"}},
        // A bound names what it bounds.
        {Language::FR, "Europe/Paris", {"samedi", "et avant demain"}},
        {Language::DE, "Europe/Berlin", {"am Freitag", "und am nächsten Montag"}},
        {Language::KO, "Asia/Seoul", {"금요일과", "다음 주"}},
    };
    expect_each_read_as_alone(runs);
}

// A clock time said with a day of its own, then a part of the day said with
// another day ("on Friday at 10 am | tomorrow evening"): the rules join the
// two into a time that has no occurrence, and the part beside the join's end
// is of the day it follows, not of the clock time. Each is read as it is
// alone; a refusal of the join takes none of their words.
TEST(AdjacentDates, APartOfTheDayWithItsOwnDayLeavesTheClockTimeBeforeIt) {
    const DateRun runs[] = {
        {Language::EN, "UTC", {"on Friday at 10 am", "tomorrow evening", "on June 3rd"}},
        {Language::EN, "UTC", {"on June 3rd at 4 pm", "tomorrow morning"}},
        {Language::FR, "Europe/Paris", {"vendredi à 10h", "demain soir"}},
        {Language::FR, "Europe/Paris", {"le 3 juin à 16h", "demain matin"}},
        // The part's word is one the rules read with the day before it
        // ("morgen Abend"), not with the clock time.
        {Language::DE, "Europe/Berlin", {"am Freitag um 10 Uhr", "morgen Abend"}},
        {Language::DE, "Europe/Berlin", {"am 5. Juni um 15 Uhr", "morgen Vormittag"}},
        {Language::ES, "Europe/Madrid", {"el viernes a las 10", "mañana por la tarde"}},
        {Language::IT, "Europe/Rome", {"venerdì alle 22", "domani mattina"}},
        {Language::IT, "Europe/Rome", {"il 3 giugno alle 16", "domani mattina"}},
        {Language::KO, "Asia/Seoul", {"금요일 오전 10시", "내일 저녁"}},
    };
    expect_each_read_as_alone(runs);
}

// A word of the part of the day that ends a join ("früh" of "Samstag früh")
// is that join's where no rule reads it with the time after it: the time
// after is read as it is alone, as the join is.
TEST(AdjacentDates, AWordTheJoinBeforeReadsIsNoWordOfTheTimeAfter) {
    const DateRun runs[] = {
        {Language::DE, "Europe/Berlin", {"Samstag früh", "übermorgen"}},
        {Language::DE, "Europe/Berlin", {"Dienstag früh", "morgen"}},
        {Language::FR, "Europe/Paris", {"jeudi après-midi", "aujourd'hui"}},
    };
    expect_each_read_as_alone(runs);
}

// A moment counted from now by minutes said beside a time of the day it
// falls on, with the words said of that day ("oggi a pranzo", "today at
// noon"), is counted from now, not from inside that time: each is read as it
// is alone.
TEST(AdjacentDates, AnOffsetBesideATimeOfItsOwnDayIsReadAsAlone) {
    const DateRun runs[] = {
        {Language::IT, "Europe/Rome", {"oggi a pranzo", "tra 10 minuti"}},
        {Language::KO, "Asia/Seoul", {"오늘 저녁", "10분 후"}},
        {Language::EN, "UTC", {"today at noon", "in 10 minutes"}},
        {Language::DE, "Europe/Berlin", {"heute Mittag", "in 10 Minuten"}},
        {Language::FR, "Europe/Paris", {"aujourd'hui à midi", "dans 10 minutes"}},
    };
    expect_each_read_as_alone(runs);
}

// Tonight is today's night: said beside another day ("il 9 aprile |
// stasera"), it is not that day's night, and each is read as it is alone.
TEST(AdjacentDates, TonightBesideAnotherDayIsTodaysNight) {
    const DateRun runs[] = {
        {Language::IT, "Europe/Rome", {"il 9 aprile", "stasera"}},
        {Language::IT, "Europe/Rome", {"venerdì", "stasera"}},
        {Language::JA, "Asia/Tokyo", {"4月9日", "今夜"}},
    };
    expect_each_read_as_alone(runs);
}

// Two times each counted from now said side by side ("next month | tomorrow
// morning") name two moments: joined, one would be counted from the other
// (the 2nd of next month). Each is read as it is alone.
TEST(AdjacentDates, TwoTimesCountedFromNowSideBySideAreTwoMoments) {
    const DateRun runs[] = {
        {Language::EN, "UTC", {"next month", "tomorrow morning"}},
        {Language::FR, "Europe/Paris", {"le mois prochain", "demain matin"}},
        {Language::DE, "Europe/Berlin", {"heute Nachmittag", "übermorgen"}},
        {Language::IT, "Europe/Rome", {"il mese prossimo", "domani mattina"}},
    };
    expect_each_read_as_alone(runs);
}

// Where the clock time has no day of its own, or the part is right beside
// it, which time the clock time is of is not known, and no piece of the join
// is reported alone; a join that has an occurrence is one time.
TEST(AdjacentDates, AClockTimeBetweenTwoTimesIsNotGuessed) {
    struct Case {
        DateRun run;
        const char* sentence;
        std::vector<std::string> reported;
    };
    const DateRun en{Language::EN, "UTC", {}};
    const DateRun fr{Language::FR, "Europe/Paris", {}};
    const DateRun de{Language::DE, "Europe/Berlin", {}};
    const DateRun es{Language::ES, "Europe/Madrid", {}};
    const DateRun it{Language::IT, "Europe/Rome", {}};
    const Case cases[] = {
        {en, "at 10 am tomorrow evening", {}},
        {en, "at 9 pm tomorrow morning", {}},
        {en, "on Thursday at 11 am tomorrow morning",
         {"on Thursday at 11 am tomorrow morning = Time(2026-12-17 11:00:00 +00:00, Hour, Exact, latent: false)"}},
        {en, "tomorrow morning at 9",
         {"tomorrow morning at 9 = Time(2026-12-17 09:00:00 +00:00, Hour, Exact, latent: false)"}},
        // A clock time of no day beside a part said with its day is of that
        // day or is not read, though a longer time holding the part with
        // another clock time, which names no moment, is refused.
        {en, "on Monday at 7 next year tomorrow morning from 3 to 5 pm",
         {"on Monday at 7 next year = Time(2027-01-04 07:00:00 +00:00, Hour, Exact, latent: false)"}},
        {fr, "lundi à 7h l'année prochaine demain matin de 15h à 17h",
         {"lundi à 7h l'année prochaine = Time(2027-01-04 07:00:00 +01:00, Hour, Exact, latent: false)"}},
        // "demain soir à huit heures" is one time, and "à huit heures le 9
        // mai" another: neither is guessed, and the weekend after them, in
        // neither, is read.
        {fr, "demain soir à huit heures et quart le 9 mai ce week-end",
         {"ce week-end = Between(2026-12-18 18:00:00 +01:00, 2026-12-21 00:00:00 +01:00, Exact, latent: false)"}},
        // The clock time may be the day's before it or the date's after it:
        // the date is read without it.
        {de, "gestern Abend morgen um 9 Uhr am 5. April",
         {"am 5. April = Time(2027-04-05 00:00:00 +02:00, Day, Exact, latent: false)"}},
        // Between two dates, whichever is said longer: both are read without
        // it.
        {fr, "le 4 avril à 9h le 12 mai",
         {"le 12 mai = Time(2027-05-12 00:00:00 +02:00, Day, Exact, latent: false)",
          "le 4 avril = Time(2027-04-04 00:00:00 +02:00, Day, Exact, latent: false)"}},
        {de, "am 4. April um 9 Uhr am 12. Mai",
         {"am 12. Mai = Time(2027-05-12 00:00:00 +02:00, Day, Exact, latent: false)",
          "am 4. April = Time(2027-04-04 00:00:00 +02:00, Day, Exact, latent: false)"}},
        {es, "el 4 de abril a las 9 el 12 de mayo",
         {"el 12 de mayo = Time(2027-05-12 00:00:00 +02:00, Day, Exact, latent: false)",
          "el 4 de abril = Time(2027-04-04 00:00:00 +02:00, Day, Exact, latent: false)"}},
        {it, "il 4 aprile alle 9 il 12 maggio",
         {"il 12 maggio = Time(2027-05-12 00:00:00 +02:00, Day, Exact, latent: false)",
          "il 4 aprile = Time(2027-04-04 00:00:00 +02:00, Day, Exact, latent: false)"}},
        // A part of a day after the clock time ("heute Abend", "ce soir") is
        // no time of the clock's own: the day before may be its day as
        // well, and the clock time is read with neither. Without the day
        // before, the clock time is that part's.
        {de, "am Freitag um 7 Uhr heute Abend", {"am Freitag = Time(2026-12-18 00:00:00 +01:00, Day, Exact, latent: false)"}},
        {fr, "vendredi à 7h ce soir", {"vendredi = Time(2026-12-18 00:00:00 +01:00, Day, Exact, latent: false)"}},
        {de, "am 5. April um 21 Uhr heute Abend",
         {"am 5. April = Time(2027-04-05 00:00:00 +02:00, Day, Exact, latent: false)"}},
        {fr, "le 5 avril à 9h ce soir", {"le 5 avril = Time(2027-04-05 00:00:00 +02:00, Day, Exact, latent: false)"}},
        {fr, "à 8h ce soir", {"à 8h ce soir = Time(2026-12-16 20:00:00 +01:00, Hour, Exact, latent: false)"}},
        // A day counted from now joined to the clock time by "e" is a day of
        // its own, which the clock time may be of as well: the clock time is
        // read with its day before it, and the other day alone. Said right
        // after it, it is when the time before is moved to, and the two are
        // read as said.
        {it, "domani alle 18 e dopodomani",
         {"domani alle 18 = Time(2026-12-17 18:00:00 +01:00, Hour, Exact, latent: false)",
          "dopodomani = Time(2026-12-18 00:00:00 +01:00, Day, Exact, latent: false)"}},
        {it, "il 9 aprile alle 10 tra due giorni",
         {"il 9 aprile alle 10 = Time(2027-04-09 10:00:00 +02:00, Hour, Exact, latent: false)",
          "tra due giorni = Time(2026-12-18 00:00:00 +01:00, Day, Exact, latent: false)"}},
        // Where the date after it has a time of its own, the clock time is
        // the one's before it.
        {en, "on the 4th of April at 9 on the 12th of May at 3 pm",
         {"on the 12th of May at 3 pm = Time(2027-05-12 15:00:00 +00:00, Hour, Exact, latent: false)",
          "on the 4th of April at 9 = Time(2027-04-04 09:00:00 +00:00, Hour, Exact, latent: false)"}},
        {it, "il 4 aprile alle 9 il 12 maggio dalle 15 alle 17",
         {"il 12 maggio dalle 15 alle 17 = Between(2027-05-12 15:00:00 +02:00, 2027-05-12 17:00:00 +02:00, Exact, "
          "latent: false)",
          "il 4 aprile alle 9 = Time(2027-04-04 09:00:00 +02:00, Hour, Exact, latent: false)"}},
    };
    for (const Case& c : cases) {
        auto got = testing::extracted(c.run.language, c.sentence, OutputKind::Time, kReference, c.run.zone);
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, c.reported) << c.sentence;
    }
}

// A part of the day said with its day, beside a clock time or a span of the
// other half of the day that the rules did not read with it ("Saturday
// morning | from 6 to 8 pm"): which was meant is not known, so neither is
// read, nor a piece of either (the span without its "pm", the part without
// the clock time said after it, the clock time as today's without the day
// said before it). A time beside them that takes no part in it is read as
// it is alone.
TEST(AdjacentDates, APartAndAClockOfTheOtherHalfTakeNoOtherTimeWithThem) {
    struct Case {
        Language language;
        const char* sentence;
        std::vector<std::string> reported;
    };
    const std::string in_five_days = " = Time(2026-12-21 00:00:00 +00:00, Day, Exact, latent: false)";
    const Case cases[] = {
        {Language::EN, "in five days the day after tomorrow morning from 6 to 8 pm", {"in five days" + in_five_days}},
        {Language::FR, "dans cinq jours samedi matin de 18h à 20h", {"dans cinq jours" + in_five_days}},
        {Language::ES, "dentro de cinco días el sábado por la mañana de 6 a 8 de la tarde",
         {"dentro de cinco días" + in_five_days}},
        {Language::IT, "tra cinque giorni sabato mattina dalle 18 alle 20", {"tra cinque giorni" + in_five_days}},
        // Japanese reads "5 日 後 土曜日" as one time (the Saturday five days
        // on): the offset takes part in the join that is refused.
        {Language::JA, "5 日 後 土曜日 の 朝 午後 6 時 から 8 時 まで", {}},
        {Language::KO, "5일 후 토요일 아침 오후 6시부터 8시까지", {"5일 후" + in_five_days}},
        {Language::EN, "the day after tomorrow morning from 6 to 8 pm", {}},
        {Language::ES, "el sábado por la mañana de 6 a 8 de la tarde", {}},
        {Language::DE, "am Samstagmorgen von 18 bis 20 Uhr", {}},
        {Language::PT_PT, "sábado de manhã das 18h às 20h", {}},
        {Language::PT_BR, "sábado de manhã das 18h às 20h", {}},
        // The half of the day said as the clock time's word: the day said
        // before is not dropped, nor the clock time said after.
        {Language::JA, "明後日の朝午後6時", {}},
        {Language::JA, "来週 土曜日 の 夜 午前 7 時", {}},
        {Language::KO, "모레 아침 오후 6시", {}},
        {Language::KO, "다음 주 토요일 저녁 오전 7시", {}},
        // The part of the day after the clock time, which the rules read with
        // it, goes with the refused time: it is no time of its own. One that
        // another time reads stays that time's.
        {Language::DE, "übermorgen früh um 7 Uhr abends", {}},
        {Language::DE, "morgen Vormittag um 9 Uhr nachts", {}},
        {Language::DE, "übermorgen früh am 5. April um 15 Uhr",
         {"übermorgen früh = Between(2026-12-18 04:00:00 +00:00, 2026-12-18 09:00:00 +00:00, Exact, latent: false)"}},
    };
    for (const Case& c : cases) {
        auto got = testing::extracted(c.language, c.sentence, OutputKind::Time, kReference, "UTC");
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, c.reported) << c.sentence;
    }
}

// A day between two clock times goes with one of them; the other, said
// right after the day, is of that day or not read: reported alone it would
// be a time of the reference day ("at 6 pm on Friday | at 9 am").
TEST(AdjacentDates, AClockTimeAfterADayTheTimeBeforeTookIsNotReadAlone) {
    struct Case {
        Language language;
        const char* sentence;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {Language::EN, "at 6 pm on Friday at 9 am", {"at 6 pm on Friday"}},
        {Language::FR, "à 18h samedi à 9h", {"à 18h samedi"}},
        {Language::IT, "alle 18 venerdì alle 9", {"alle 18 venerdì"}},
        {Language::PT_BR, "às seis da tarde na sexta às 9h", {"às seis da tarde na sexta"}},
        {Language::DE, "um 18 Uhr am Freitag um 9 Uhr", {"um 18 Uhr am Freitag"}},
        // Alone, or with its own day, the clock time is read.
        {Language::EN, "at 6 pm on Friday. At 9 am", {"at 6 pm on Friday", "At 9 am"}},
        {Language::EN, "on Friday at 9 am", {"on Friday at 9 am"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> texts;
        for (const std::string& r : testing::extracted(c.language, c.sentence, OutputKind::Time, kReference, "UTC")) {
            texts.push_back(r.substr(0, r.find(" = ")));
        }
        std::sort(texts.begin(), texts.end());
        std::vector<std::string> wanted = c.texts;
        std::sort(wanted.begin(), wanted.end());
        EXPECT_EQ(texts, wanted) << c.sentence;
    }
}

// A date's ordinal is no count of the date said after it ("on May 1st | at
// 10 am on the 14th of July" is no first 14 July): a time that states its
// day comes once in its month, and the date before keeps its day. Said on 16
// December 2026, both dates fall in 2027; an ordinal that counts a weekday
// of a month still does.
TEST(AdjacentDates, ADatesOrdinalCountsNoDateAfterIt) {
    struct Case {
        Language language;
        const char* sentence;
        std::vector<std::string> days;
    };
    const Case cases[] = {
        {Language::EN, "on May 1st at 10 am on the 14th of July", {"2027-05-01 00:00:00 +00:00, Day", "2027-07-14"}},
        {Language::EN, "on April 2nd at 3 pm on the 9th of May", {"2027-04-02 00:00:00 +00:00, Day", "2027-05-09"}},
        {Language::EN, "the second Tuesday of June", {"2027-06-08"}},
        {Language::DE, "der zweite Dienstag im Juni", {"2027-06-08"}},
        {Language::KO, "6월 둘째 화요일", {"2027-06-08"}},
    };
    for (const Case& c : cases) {
        const auto got = testing::extracted(c.language, c.sentence, OutputKind::Time, kReference, "UTC");
        ASSERT_EQ(got.size(), c.days.size()) << c.sentence << ": " << ::testing::PrintToString(got);
        for (const std::string& day : c.days) {
            EXPECT_TRUE(std::ranges::any_of(got, [&](const std::string& r) {
                return r.find("Time(" + day) != std::string::npos;
            })) << c.sentence << ": " << day << " in " << ::testing::PrintToString(got);
        }
    }
}

// The words that join two times into a span join only what they can: a bare
// "à" joins two whole days or two clock times, and before a clock time it is
// that time's "at"; a word that opens a span ("dalle") changes the time after
// it, not a span before it; a preposition of the day ("am") is no a.m.
TEST(AdjacentDates, ASpanWordJoinsOnlyWhatItCanJoin) {
    struct Case {
        DateRun run;
        const char* sentence;
        std::vector<std::string> reported;
    };
    const DateRun fr{Language::FR, "Europe/Paris", {}};
    const DateRun it{Language::IT, "Europe/Rome", {}};
    const DateRun de{Language::DE, "Europe/Berlin", {}};
    const Case cases[] = {
        // Undotted, German "am" is the day's preposition, no a.m.
        {de, "von 10 bis 11 Uhr am Mittwoch", {"von 10 bis 11 Uhr am Mittwoch = Between(2026-12-16 10:00:00 +01:00, 2026-12-16 11:00:00 +01:00, Exact, latent: false)"}},
        {de, "um 8 Uhr am Abend", {"um 8 Uhr am Abend = Time(2026-12-16 20:00:00 +01:00, Hour, Exact, latent: false)"}},
        {de, "um 11 pm", {"um 11 pm = Time(2026-12-16 23:00:00 +01:00, Hour, Exact, latent: false)"}},
        {de, "um 11 a.m.", {"um 11 a.m. = Time(2026-12-16 11:00:00 +01:00, Hour, Exact, latent: false)"}},
        {fr, "lundi à vendredi", {"lundi à vendredi = Between(2026-12-14 00:00:00 +01:00, 2026-12-19 00:00:00 +01:00, Exact, latent: false)"}},
        {fr, "de 9h à 11h", {"de 9h à 11h = Between(2026-12-16 09:00:00 +01:00, 2026-12-16 11:00:00 +01:00, Exact, latent: false)"}},
        {fr, "ouvert 9h à 18h", {"9h à 18h = Between(2026-12-16 09:00:00 +01:00, 2026-12-16 18:00:00 +01:00, Exact, latent: false)"}},
        {it, "lunedì dalle 9 alle 11", {"lunedì dalle 9 alle 11 = Between(2026-12-21 09:00:00 +01:00, 2026-12-21 11:00:00 +01:00, Exact, latent: false)"}},
        {it, "dalle 9 alle 11 lunedì dalle 14", {"dalle 9 alle 11 lunedì = Between(2026-12-21 09:00:00 +01:00, 2026-12-21 11:00:00 +01:00, Exact, latent: false)"}},
        {it, "alle 11 dalle 14", {"alle 11 = Time(2026-12-16 11:00:00 +01:00, Hour, Exact, latent: false)"}},
    };
    for (const Case& c : cases) {
        auto wanted = c.reported;
        std::sort(wanted.begin(), wanted.end());
        EXPECT_EQ(everything(c.run, c.sentence), wanted) << c.sentence;
    }
}

// Where a language says the weekday before its date, a weekday said right
// after a date with its month is that date's only when the date falls on
// it; otherwise the date is read alone, and the weekday is no day of its
// own beside it. Said on 16 December 2026: 2 June 2027 is a Wednesday.
TEST(AdjacentDates, AWeekdayAfterADateIsItsOnlyWhereItFallsOnIt) {
    struct Case {
        DateRun run;
        const char* sentence;
        std::vector<std::string> reported;
    };
    const DateRun fr{Language::FR, "Europe/Paris", {}};
    const DateRun it{Language::IT, "Europe/Rome", {}};
    const DateRun de{Language::DE, "Europe/Berlin", {}};
    const DateRun es{Language::ES, "Europe/Madrid", {}};
    const auto june_2 = [](const char* span, const char* offset) {
        return std::string(span) + " = Time(2027-06-02 00:00:00 " + offset + ", Day, Exact, latent: false)";
    };
    const Case cases[] = {
        {fr, "2 juin lundi", {june_2("2 juin", "+02:00")}},
        {fr, "le 2 juin lundi", {june_2("le 2 juin", "+02:00")}},
        {fr, "2 juin mercredi", {june_2("2 juin mercredi", "+02:00")}},
        {it, "2 giugno lunedì", {june_2("2 giugno", "+02:00")}},
        {it, "2 giugno mercoledì", {june_2("2 giugno mercoledì", "+02:00")}},
        {de, "2. Juni, Montag", {june_2("2. Juni", "+02:00")}},
        {de, "2. Juni Mittwoch", {june_2("2. Juni Mittwoch", "+02:00")}},
        {es, "el 2 de junio lunes", {june_2("el 2 de junio", "+02:00")}},
        // With its year: 2 January 2026 was a Friday.
        {de, "am 2. Januar 2026 Samstag",
         {"am 2. Januar 2026 = Time(2026-01-02 00:00:00 +01:00, Day, Exact, latent: false)"}},
        {de, "am 2. Januar 2026 Freitag",
         {"am 2. Januar 2026 Freitag = Time(2026-01-02 00:00:00 +01:00, Day, Exact, latent: false)"}},
        {it, "il 2 gennaio 2026 sabato",
         {"il 2 gennaio 2026 = Time(2026-01-02 00:00:00 +01:00, Day, Exact, latent: false)"}},
        {fr, "le 2 janvier 2026 samedi",
         {"le 2 janvier 2026 = Time(2026-01-02 00:00:00 +01:00, Day, Exact, latent: false)"}},
        // The weekday before the date only confirms it, as before.
        {fr, "lundi 2 juin", {june_2("lundi 2 juin", "+02:00")}},
        {it, "lunedì 2 giugno", {june_2("lunedì 2 giugno", "+02:00")}},
    };
    for (const Case& c : cases) {
        auto wanted = c.reported;
        std::sort(wanted.begin(), wanted.end());
        EXPECT_EQ(everything(c.run, c.sentence), wanted) << c.sentence;
    }
}

// A weekday beside a date with its month only confirms it, so the date
// stands whatever weekday it falls on; but two weekdays that differ cannot
// both be said of it: no value is reported over both. The same date with
// one weekday, or with the same weekday twice, still reads.
TEST(AdjacentDates, TwoWeekdaysOfOneDateAreNoTime) {
    struct Case {
        DateRun run;
        const char* sentence;
        const char* first_weekday;
        const char* second_weekday;
    };
    const Case cases[] = {
        {{Language::EN, "America/New_York", {}}, "Saturday July 23rd Wednesday", "Saturday", "Wednesday"},
        {{Language::DE, "Europe/Berlin", {}}, "Samstag, 23. Juli Mittwoch", "Samstag", "Mittwoch"},
        {{Language::ES, "Europe/Madrid", {}}, "el sábado 23 de julio el miércoles", "sábado", "miércoles"},
        {{Language::PT_PT, "Europe/Lisbon", {}}, "sábado, 23 de julho quarta-feira", "sábado", "quarta-feira"},
        {{Language::JA, "Asia/Tokyo", {}}, "土曜日7月23日水曜日", "土曜日", "水曜日"},
    };
    for (const Case& c : cases) {
        for (const std::string& r : everything(c.run, c.sentence)) {
            const std::string span = r.substr(0, r.find(" = "));
            EXPECT_FALSE(span.find(c.first_weekday) != std::string::npos &&
                         span.find(c.second_weekday) != std::string::npos)
                << c.sentence << ": " << r;
        }
    }
    const Case neighbours[] = {
        {{Language::EN, "America/New_York", {}}, "Saturday July 23rd Saturday", "Saturday", "July 23rd"},
        {{Language::EN, "America/New_York", {}}, "Wednesday July 23rd", "Wednesday", "July 23rd"},
        {{Language::DE, "Europe/Berlin", {}}, "Mittwoch, 23. Juli", "Mittwoch", "23. Juli"},
        {{Language::ES, "Europe/Madrid", {}}, "el miércoles 23 de julio", "miércoles", "23 de julio"},
    };
    for (const Case& c : neighbours) {
        const auto got = everything(c.run, c.sentence);
        ASSERT_EQ(got.size(), 1u) << c.sentence << ": " << ::testing::PrintToString(got);
        EXPECT_NE(got[0].find(c.first_weekday), std::string::npos) << got[0];
        EXPECT_NE(got[0].find(c.second_weekday), std::string::npos) << got[0];
        EXPECT_NE(got[0].find("2027-07-23"), std::string::npos) << got[0];
    }
}

// A reading joined over times that cannot meet walks the calendar in vain
// until its own bound: it may not spend the bound of the words around it,
// which then stay unresolved ("7" read as a bare number). The clock time
// after the date may be the date's: it is not read as today's either.
TEST(AdjacentDates, AReadingThatCannotResolveLeavesTheTimeBesideItRead) {
    const auto got = testing::extracted(Language::EN, "at half past nine in 5 minutes tonight on july 1st at 7 pm",
                                        kAllOutputKinds, kReference, "UTC");
    for (const std::string& reported : got) {
        const std::string words = reported.substr(0, reported.find(" = "));
        EXPECT_NE(words, "7") << reported;
        EXPECT_NE(reported, "at 7 pm = Time(2026-12-16 19:00:00 +00:00, Hour, Exact, latent: false)");
    }
}

// "This" reads the time said after it only: a part of the day after the
// word is today's, whatever day is said after it ("this evening | next
// Friday" is not Friday evening, "this afternoon | on July 9th" not the
// afternoon of 9 July). Each is read as it is alone.
TEST(AdjacentDates, ThisReadsItsOwnPartOfTheDayOnly) {
    const DateRun runs[] = {
        {Language::EN, "UTC", {"this evening", "next Friday"}},
        {Language::EN, "UTC", {"this afternoon", "on July 9th"}},
        {Language::EN, "UTC", {"this afternoon", "tomorrow"}},
        {Language::FR, "Europe/Paris", {"ce soir", "vendredi prochain"}},
        // The part's name is a word that changes a clock time said before
        // it ("sept et demie après-midi"): read with "cet", it changes no
        // time after it.
        {Language::FR, "Europe/Paris", {"cet après-midi", "dans cinq jours"}},
        {Language::ES, "Europe/Madrid", {"esta tarde", "pasado mañana"}},
        {Language::ES, "Europe/Madrid", {"esta noche", "el viernes que viene"}},
        {Language::IT, "Europe/Rome", {"questa sera", "dopodomani"}},
        {Language::IT, "Europe/Rome", {"questo pomeriggio", "venerdì prossimo"}},
        {Language::JA, "Asia/Tokyo", {"今夜", "明後日"}},
    };
    expect_each_read_as_alone(runs);
}

// Times that name their own day, or need none, said one after the other in
// the orders a table of them makes, two, three and four at a time. Whatever
// a sentence reports over some of its words is what those words report
// alone: a join, or one time, read otherwise beside the others is a wrong
// value. Where `each_read`, every time is also read, as it is alone or in a
// join with its neighbour: a join of them that cannot hold (two days, a
// month and a day not in it) takes none of them with it.
TEST(AdjacentDates, TimesSideBySideAreReadAsAloneOrAsTheirJoinAlone) {
    struct Pool {
        Language language;
        bool each_read;
        std::vector<const char*> times;
    };
    const Pool pools[] = {
        {Language::EN, true, {"next week", "on the 9th of May", "tonight", "yesterday afternoon"}},
        {Language::ES, true, {"la semana que viene", "el 9 de mayo", "esta noche", "ayer por la tarde"}},
        {Language::KO, true, {"금요일 저녁", "오늘 밤", "10월 5일 오후 6시", "어제 오후"}},
        // Stretches counted from now, each from now: none is counted from
        // inside another, nor is the unit of one the unit another is of.
        {Language::EN, true, {"in five days", "in 45 minutes", "in two weeks", "in four hours"}},
        {Language::FR, true, {"dans cinq jours", "dans 45 minutes", "dans deux semaines", "dans quatre heures"}},
        {Language::DE, true, {"in fünf Tagen", "in 45 Minuten", "in zwei Wochen", "in vier Stunden"}},
        {Language::ES, true, {"dentro de cinco días", "en 45 minutos", "dentro de dos semanas", "en cuatro horas"}},
        {Language::IT, true, {"tra cinque giorni", "fra 45 minuti", "tra due settimane", "fra quattro ore"}},
        {Language::PT_PT, true,
         {"daqui a cinco dias", "dentro de 45 minutos", "daqui a duas semanas", "dentro de quatro horas"}},
        {Language::PT_BR, true,
         {"daqui a cinco dias", "dentro de 45 minutos", "daqui a duas semanas", "dentro de quatro horas"}},
        {Language::KO, true, {"5일 후", "45분 후", "2주 후", "4시간 후"}},
        // A part of the day said with its day, a clock time or a span of
        // the other half, a stretch from now and a month: the part and the
        // clock time refuse each other where they meet, and take nothing
        // else with them.
        {Language::EN, false, {"on Sunday morning", "from 7 to 9 pm", "in six days", "next month"}},
        {Language::FR, false, {"dimanche matin", "de 19h à 21h", "dans six jours", "le mois prochain"}},
        {Language::DE, false, {"am Sonntagmorgen", "von 19 bis 21 Uhr", "in sechs Tagen", "nächsten Monat"}},
        {Language::ES, false,
         {"el domingo por la mañana", "de 7 a 9 de la noche", "dentro de seis días", "el mes que viene"}},
        {Language::IT, false, {"domenica mattina", "dalle 19 alle 21", "tra sei giorni", "il mese prossimo"}},
        {Language::PT_PT, false, {"sexta-feira", "das 19h às 21h", "daqui a seis dias", "no dia 5 de outubro às 18h"}},
        {Language::PT_BR, false, {"sexta-feira", "das 19h às 21h", "daqui a seis dias", "no dia 5 de outubro às 18h"}},
        {Language::JA, false, {"日曜日 の 朝", "午後 7 時", "6 日 後", "来月"}},
        {Language::KO, false, {"일요일 아침", "오후 7시", "6일 후", "다음 달"}},
        {Language::EN, false,
         {"on Friday evening", "next week", "on the 9th of May", "the day before yesterday", "tonight", "last Monday",
          "on October 5th at 6 pm", "yesterday afternoon"}},
        {Language::FR, false,
         {"vendredi soir", "la semaine prochaine", "le 9 mai", "avant-hier", "ce soir", "lundi dernier",
          "le 5 octobre à 18h", "hier après-midi"}},
        {Language::DE, false,
         {"am Freitagabend", "nächste Woche", "am 9. Mai", "vorgestern", "heute Abend", "letzten Montag",
          "am 5. Oktober um 18 Uhr", "gestern Nachmittag"}},
        {Language::ES, false,
         {"el viernes por la noche", "la semana que viene", "el 9 de mayo", "anteayer", "esta noche",
          "el lunes pasado", "el 5 de octubre a las 6 de la tarde", "ayer por la tarde"}},
        {Language::IT, false,
         {"venerdì sera", "la settimana prossima", "il 9 maggio", "l'altro ieri", "stasera", "lunedì scorso",
          "il 5 ottobre alle 18", "ieri pomeriggio"}},
        {Language::PT_PT, false,
         {"no dia 9 de maio", "anteontem", "segunda-feira passada", "no dia 5 de outubro às 18h", "sexta-feira",
          "ontem", "daqui a duas semanas"}},
        {Language::PT_BR, false,
         {"no dia 9 de maio", "anteontem", "segunda-feira passada", "no dia 5 de outubro às 18h", "sexta-feira",
          "ontem", "daqui a duas semanas"}},
        {Language::JA, false,
         {"金曜日 の 夜", "来週", "5 月 9 日", "一昨日", "今夜", "先週 の 月曜日", "10 月 5 日 の 午後 6 時",
          "昨日 の 午後"}},
        {Language::KO, false,
         {"금요일 저녁", "다음 주", "5월 9일", "그저께", "오늘 밤", "지난 월요일", "10월 5일 오후 6시", "어제 오후"}},
    };
    const auto times_in = [](Language language, std::string_view text) {
        auto out = testing::extracted(language, text, OutputKind::Time, kReference, "UTC");
        std::sort(out.begin(), out.end());
        return out;
    };
    const auto words_of = [](const std::string& reported) { return reported.substr(0, reported.find(" = ")); };
    for (const Pool& pool : pools) {
        std::vector<std::string> alone;
        for (const char* time : pool.times) {
            alone.push_back(times_in(pool.language, time).at(0));
            ASSERT_EQ(words_of(alone.back()), time);
        }
        // Each time first, then the others at a stride through the table:
        // every time is said first, and beside each other.
        const std::size_t n = pool.times.size();
        for (std::size_t first = 0; first < n; ++first) {
            for (std::size_t stride = 1; stride < n; ++stride) {
                std::vector<std::size_t> order{first};
                for (std::size_t k = 1; k < 4; ++k) order.push_back((first + k * stride) % n);
                if (std::set<std::size_t>(order.begin(), order.end()).size() < order.size()) continue;
                std::string sentence = pool.times[order[0]];
                for (std::size_t count = 2; count <= order.size(); ++count) {
                    sentence += std::string(" ") + pool.times[order[count - 1]];
                    const auto got = times_in(pool.language, sentence);
                    for (const std::string& reported : got) {
                        const auto as_alone = times_in(pool.language, words_of(reported));
                        EXPECT_TRUE(std::ranges::find(as_alone, reported) != as_alone.end())
                            << sentence << ": " << reported << ", alone " << ::testing::PrintToString(as_alone);
                    }
                    if (!pool.each_read) continue;
                    for (std::size_t k = 0; k < count; ++k) {
                        const std::string time = pool.times[order[k]];
                        const bool read = std::ranges::find(got, alone[order[k]]) != got.end() ||
                                          std::ranges::any_of(got, [&](const std::string& r) {
                                              const std::string words = words_of(r);
                                              return words.size() > time.size() && words.find(time) != std::string::npos;
                                          });
                        EXPECT_TRUE(read) << sentence << ": " << time << " unread in "
                                          << ::testing::PrintToString(got);
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace grammar
