// The Korean rule set: the family builders in their fixed order, then the
// digits counted in 만, 억 and 조, the stretches a duration long from a time,
// and the endings written on a value's word.

#include <string>
#include <string_view>

#include "grammar/ko/rules.hpp"
#include "korean.hpp"
#include "vokra/common/try.hpp"

namespace grammar::ko {

namespace {

// Words that change the time beside them (a part of the day no rule reads
// with it, the start, middle or end of a month or a year): a time they touch
// that the rules do not read with them is not reported ("내일 새벽" is not
// the whole of tomorrow). With the particles written on them, since a word
// is matched whole. One line a word.
constexpr std::string_view kTimeChangingWords[] = {
    "새벽", "새벽에", "새벽쯤",
    // Some day or some night no one names, or which one ("어느 날 밤", "어느
    // 저녁"): no time to come.
    "어느", "어느 날", "어느날",
    // The time of day now, on the day said beside it: "내일 같은 시간에" is
    // no whole day ("이 시간" is read, as this hour).
    "이맘때", "같은 시간", "같은 시간에",
    // The day after the one said before, which no rule reads: "그다음 날
    // 9시" is no 9:00 today.
    "그다음 날", "그다음날", "그 다음 날", "그 다음날", "이튿날", "이튿날에",
    "낮", "낮에",
    // A part of the day said whole ("저녁 내내", "밤새"): how long something
    // went on through one, which the rules do not read, not the next one to
    // come.
    "오전 내내", "오후 내내", "아침 내내", "저녁 내내", "밤 내내", "밤새", "밤새도록",
    "한밤중", "한밤중에",
    "초에", "초쯤", "초순", "초순에",
    "중순", "중순에", "중순쯤",
    "하순", "하순에",
    "말에", "말쯤", "말경",
    "전반", "전반에", "후반", "후반에",
    "상반기", "상반기에", "하반기", "하반기에",
    // A year's quarter written with 사분기, which the rules do not read (they
    // read "3분기"): the year alone is not what was said.
    "1사분기", "2사분기", "3사분기", "4사분기", "일사분기", "이사분기", "삼사분기", "사사분기",
    "1사분기에", "2사분기에", "3사분기에", "4사분기에", "일사분기에", "이사분기에", "삼사분기에", "사사분기에",
    "늦게", "일찍",
    // "or more", "or less", "less than" and "more than" beside a time make it
    // a limit no rule reads ("3일 이상": three days or more, no 3rd).
    "이상", "이상으로", "이하", "이하로", "미만", "미만으로", "초과", "초과로",
    // So does "in a row" ("3일 연속": three days running, no 3rd).
    "연속", "연속으로",
    // The time or the stretch before it, said of it after a conjunction
    // ("5월 3일 또는 그 이전"): a bound no rule reads, whose end the time is,
    // no moment of it. Not the stretch after it: the time is where that
    // starts.
    "또는 그 이전", "또는 그 전", "또는 그 이전에", "또는 그 전에",
    "혹은 그 이전", "혹은 그 전", "혹은 그 이전에", "혹은 그 전에",
    "및 그 이전", "및 그 전", "및 그 이전에", "및 그 전에",
    // A count of days with 만에 after it is the time since ("10일 만에": after
    // ten days), no date.
    "만에",
    // June and October as they are spelled, which the number rules before 월
    // do not read: a day said after one is of that month ("유월 삼일"), no
    // 3rd of the next month.
    "유월", "유월에", "시월", "시월에",
    // A day the rules do not read, three days on or named by what was said
    // before: a time said of it ("글피 저녁 7시", "그날 저녁") is on that day.
    "글피", "글피에", "그글피", "그글피에", "그날", "그날에",
    // Weekdays said of every week ("토요일마다 10시에"), which the rules do not
    // read: a clock time beside one is on each of them, no one day of its own.
    "월요일마다", "화요일마다", "수요일마다", "목요일마다", "금요일마다", "토요일마다", "일요일마다", "주말마다",
    // Time zones, which no rule reads: a time beside one is not the time
    // here. Their names and abbreviations come from the locales' data.
#include "../data/time_zone_words.inc"
    // Not in that data: the local time of the place spoken of, and the zone
    // of Korea as it is said ("현지 시간 10시", "한국 시간의 3시").
    "현지 시간", "현지시간", "한국 시간", "한국시간", "현지 시간의", "현지시간의", "한국 시간의", "한국시간의",
    // Eras, which no rule reads: a year said in one is not that year of ours.
#include "../data/era_words.inc"
    // Holiday names of the language's calendar that the rules do not read
    // but that hold a time they read (none today: the rules read them all).
#include "../data/holiday_names.inc"    // Greetings, which hold a time word and say no time ("좋은 아침이에요" is
    // no morning of today, "즐거운 주말" no weekend of ours).
    "좋은 아침", "좋은 아침이에요", "좋은 아침입니다",
    "좋은 저녁", "좋은 밤",
    "좋은 주말", "좋은 주말을", "즐거운 주말", "즐거운 주말을", "행복한 주말", "행복한 주말을",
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

// Greetings, which hold a part of the day or a holiday and no time ("좋은
// 아침", "메리 크리스마스", "새해 복 많이 받으세요"): no time read inside one is
// reported.
constexpr std::string_view kUnreadNames[] = {
    "좋은 아침", "좋은 저녁", "좋은 밤", "메리 크리스마스", "즐거운 크리스마스", "새해 복 많이",
};

// The words that say every day, or each of a part of the day: "매일 8시에"
// is no one time, a clock time beside one is on each of those days.
constexpr std::string_view kEveryDay[] = {
    "매일", "매일 아침", "매일 저녁", "매일 밤", "평일", "평일에", "평일마다",
    "이틀에 한 번", "이틀마다", "격일로", "격일", "사흘마다", "2일마다", "3일마다",
};

}  // namespace

GrammarResult<RuleSet> build_rules_ko_main() {
    RuleSetBuilder b = make_rule_set_builder(Language::KO);
    VOKRA_TRY(build_rules_ko_numbers(b));
    VOKRA_TRY(build_rules_ko_datetime(b));
    VOKRA_TRY(build_rules_ko_cycle(b));
    VOKRA_TRY(build_rules_ko_duration(b));
    VOKRA_TRY(build_rules_ko_temperature(b));
    VOKRA_TRY(build_rules_ko_money(b));
    VOKRA_TRY(build_rules_ko_percentage(b));
    VOKRA_TRY(build_rules_ko_counted_large_units(b));
    VOKRA_TRY(build_rules_ko_spans_for_durations(b));
    // Korean writes particles, copulas and counters on the word of a value:
    // "3개를", "25도로", "5천 원을", "40도입니다" end at the value. A closed
    // list, so that a word merely starting with a number word stays a word.
    const std::string particles = "(?:" + std::string(kParticles) + ")*";
    // And what a quantity is worth or lasts ("만 원짜리", "3천 원어치",
    // "3일짜리"): the quantity is still the one said, and no time.
    const std::string worth = "짜리|어치";
    VOKRA_TRY(b.set_value_endings("(?:" + every_counter() + ")?(?:" + worth + ")?" + particles));
    // A year of four digits or of syllables from a thousand, or a day with
    // its counter, is a date ("1928년", "이천이십사 년", "15일"), and so is a
    // value before the particle 에 ("1928년에"); a duration says 동안 or 간.
    VOKRA_TRY(b.set_reading_cues({
        .time_after = "에",
        .time_words = "(?:\\d{4}|[일이]?천[일이삼사오육칠팔구십백]*) ?년|(?:\\d{1,2}|[일이삼사오육칠팔구십]+) ?일",
        .counted_after = "(?:" + worth + ")" + particles,
        .counters = "(?:" + every_counter() + ")" + particles,
        .year_before = "(?:[0-9]+|[일이삼사오육칠팔구십백천]+) ?년(?: ?의)?",
        // "첫 번째 금요일": the rules read 첫째 and 두 번째 with a weekday only
        // where they are written so; 번째 before a weekday they did not read
        // counts it, with the count before it. So do the n-th and the last
        // week before it ("마지막 주 금요일"), and the weeks before last and
        // after next, which the rules do not read ("지지난주 금요일").
        .counts_before = "(?:(?:첫|두|세|네|다섯|[0-9]+) ?)?번째|(?:마지막|(?:첫|둘|셋|넷|다섯)째|지지난|다다음) ?주",
        // "밤의 5시": the part of the day and the clock time are one.
        .part_clock_links = "의",
        // The particles a time linked by 의 may follow ("친구와의 주말", "서울에서의
        // 밤"): said with them, the word before says with whom or where, and
        // the time is no thing's of its own.
        .word_enders = "와|과|에서|으로|로|에|부터|까지|하고|랑|이랑|에게|한테",
        .time_links = "의",
        // "5시부터 6시": from one time to the other, which the rules read
        // only with 까지 after it.
        .span_links = "부터",
        .counted_from_before = "다음|전|지난",
        // "3일 후", "다음 날": counted from a moment they do not name ("다음 주"
        // is next week).
        .counted_on_from_before = "(?:후|뒤|전)(?:에)?|다음 ?날",
        // "시험 전날", "출발 전 금요일", "회의 후 저녁", "시험 당일": after a noun,
        // white space between, these say the day or time before or after it,
        // or its day, no day counted from today. After a word that ends with a
        // particle or a clause ("누나가 | 다음 날", "그리고 | 다음 날") they start
        // a time of their own.
        .counted_from_a_word_before =
            "(?<=\\p{Hangul} )(?<!\\p{P} )(?<!은 |는 |을 |를 |에 |에서 |도 |만 |가 |이 |로 |와 |과 |랑 |하고 |부터 |까지 |고 |서 |면 )"
            "(?:전날|다음 ?날|당일|이전|이후|전|후|뒤)",
        // A time said as left out ("금요일 빼고", "월요일 말고") is not what is
        // meant.
        .exclusions_after = "(?:을|를|은|는)? ?(?:빼고|제외하고|말고)",
        // "매 2시간", "2시간마다", "2시간 간격으로": how often, no distance
        // from a moment.
        .repeats_before = "매",
        .repeats_after = "마다|간격",
        // "하루에 두 번", "1일 3회": a rate, its unit first.
        .rate_links_after = "에",
        .list_joiners = "와|과|하고|그리고",
        // "뉴욕 시간으로 | 9시": on that place's clock.
        .zone_before = "\\p{Hangul}{2,} ?시간(?:으로는|으로|기준으로)",
    }));
    VOKRA_TRY(b.set_time_changing_words(kTimeChangingWords, kUnreadNames));
    VOKRA_TRY(b.add_words_of_every_day(kEveryDay));
    // Words beside a quantity that change it where the rules do not read
    // them with it: the quantity is not reported (a wrong value is worse than
    // none).
    VOKRA_TRY(b.set_value_changing_words({
        // A sign, and below freezing said before a number without its unit
        // ("영하 3" is minus three); and an hour past midnight counted on
        // from the day before, whose minutes a duration right after it would
        // take ("25시 | 40분" is twenty to two at night, which the rules do
        // not read with its minutes; no length of forty minutes). The hours
        // of a day are read with their minutes.
        .before = "마이너스|영하|(?:2[4-9]|２[４-９]) ?시",
        // And the percent sign or word, which the rules do not read: "30%로"
        // is no thirty; and 대 after an amount or a measure, the range it
        // starts ("만 원대", "20도대": no ten thousand won), where after a
        // bare count it counts cars ("세 대") and after a clock time it is
        // that hour ("5시대").
        .after = "분의|다스|반|k|e|(?:%|％|퍼센트)" + particles + "|(?:(?<=[원도점])|원|도|점) ?대",
        .joining = "중",
        .fraction_joining = "과|와|하고",
        // "2~3시간", "5-10분", "2, 3일", "만에서 이만 원", "두 내지 세 시간": a
        // range of counts, or either of two, that the rules do not read.
        .count_joining = ",|~|〜|-|–|에서|내지|또는|혹은|나|이나",
        .scales = kLocaleScaleWords,
        .eras = kLocaleEraNames,
    }));
    return std::move(b).build();
}

}  // namespace grammar::ko
