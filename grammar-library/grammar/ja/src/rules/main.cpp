// The Japanese rule set: the family builders in their fixed order. Japanese
// sentences reach the rules without white space and with no word-boundary
// check, so every pattern matches wherever its expression does.

#include "grammar/ja/rules.hpp"
#include "vokra/common/try.hpp"

namespace grammar::ja {

namespace {

// Words that change the time beside them (a part of the night no rule
// reads): a time they touch that the rules do not read with them is not
// reported ("明日 の 深夜" is not the whole of tomorrow). The words are
// joined as the rules read them, so the particle の before a word is part of
// its line. One line a word.
constexpr std::string_view kTimeChangingWords[] = {
    // The halves of the day: read with the clock time after them ("午後
    // 3時"); a clock time beside one the rules gave to another time is not
    // on the half it names.
    "午前", "午後",
    // The time of day now, on the day said beside it: "明日の同じ時間" is
    // no whole day.
    "同じ時間", "の同じ時間", "この時間", "のこの時間", "同じ時刻", "の同じ時刻",
    "深夜", "の深夜",
    "未明", "の未明",
    "夜明け", "の夜明け",
    // The whole night ("夜通し"): how long something went on through it,
    // which the rules do not read, not tonight.
    "夜通し", "夜もすがら",
    // A certain night or morning no one names ("ある夜", "ある晩"): no time
    // to come.
    "ある夜", "ある晩", "ある朝", "ある夕方", "ある日",
    "夜更け", "の夜更け",
    // The last or first week of a year or a month is no part of it the
    // rules read: the year or month alone is not what was said.
    "の最後の週", "の最初の週", "の最終週",
    // The thirds and halves of a month or a year where the rules do not read
    // them ("7月の下旬", "2017年の後半"): the month or the year alone is not
    // what was said.
    "の上旬", "の初旬", "の中旬", "の下旬", "の前半", "の後半",
    "上半期", "下半期", "の上半期", "の下半期",
    // The decade a year starts ("1990年代"), the fiscal or school year
    // named by one ("2016年度", from April), and what is left of a time
    // ("今週の残り"): no year or whole of it.
    "年代", "年度", "の残り",
    // Its start, where the rules do not read it ("来週の初め"): no whole week.
    "の初め", "の始め", "の頭",
    // And said right after the time, with the particle after it ("今年初め
    // に"): not "初めて", said of a first occasion.
    "初めに", "初めの", "初めは", "初めまで", "初めごろ", "初め頃",
    // The week a day is in ("18日の週に"): no day of it. Not its weekend.
    "日の週に", "日の週は", "日の週を", "日の週の", "日の週で",
    // A year followed by 後 is after that year, not the year itself
    // ("2018年後"); a count of years before 後 is read with it ("3年後").
    "年後",
    // Words that start with 今 and do not mean now: hereafter, where the
    // rules did not read the stretch after it ("今後4営業日"), and this
    // century, which no rule reads.
    "今後", "今世紀",
    // "or more", "or less" and "less than" beside a time make it a limit no
    // rule reads ("3日未満" is less than three days, no 3rd).
    "以上", "以下", "未満",
    // So does "in a row" ("3日連続": three days running, no 3rd).
    "連続",
    // The time or the stretch before it, said of it after a conjunction
    // ("2015年1月1日またはその前"): a bound no rule reads, whose end the time
    // is, no moment of it. Not the stretch after it: the time is where that
    // starts.
    "またはその前", "またはそれ以前", "およびその前", "およびそれ以前", "及びその前", "及びそれ以前",
    "もしくはその前", "もしくはそれ以前", "とその前", "とそれ以前",
    // Days counted from today written in kana, which the rules read only in
    // kanji, and a day named by what was said before: a time said of one
    // ("あさっての正午", "その日の夜") is on that day, not on the day the
    // time alone falls on.
    "あした", "あしたの", "あす", "あすの", "きょう", "きょうの", "きのう", "きのうの",
    "あさって", "あさっての", "しあさって", "しあさっての", "おととい", "おとといの", "おとつい", "おとついの",
    "おととし", "おととしの",
    // The one before last (一昨), which the rules read only of a day (一昨日):
    // a time said of the year or the night before last is of neither.
    "一昨年", "一昨年の", "一昨晩", "一昨晩の", "一昨夜", "一昨夜の",
    "その日", "その日の", "同じ日の", "その週の", "その月の",
    // Named stretches of the year the rules do not read: a day said of one
    // ("正月の30日", "お盆の15日") is its day, not one of this month.
    "正月の", "お盆の", "ゴールデンウィークの", "年末年始の",
    // Hours past midnight counted on from the day before ("15日の25時" is
    // 1:00 on the 16th): the rules read none, so the day beside them is not
    // what was said.
    "25時", "26時", "27時", "28時", "29時",
    "の25時", "の26時", "の27時", "の28時", "の29時",
    "２５時", "２６時", "２７時", "２８時", "２９時",
    "の２５時", "の２６時", "の２７時", "の２８時", "の２９時",
    // Time zones, which no rule reads: a time beside one is not the time
    // here. Their names and abbreviations come from the locales' data.
#include "../data/time_zone_words.inc"
    // Not in that data: the local time of the place spoken of, the zone of
    // Japan as it is said ("現地時間の10時", "日本時間の15時"), and the
    // abbreviation of universal time written in Latin letters.
    "現地時間", "日本時間", "utc",
    // Eras, which no rule reads: a year said in one is not that year of ours.
#include "../data/era_words.inc"
    // Holiday names of the language's calendar that the rules do not read
    // but that hold a time they read (none today: the rules read them all).
#include "../data/holiday_names.inc"    // Greetings, which hold a time word and say no time ("よい一日を" is no
    // first of January, "良い週末を" no weekend of ours).
    "良い一日", "よい一日", "いい一日", "素敵な一日",
    "良い週末", "よい週末", "いい週末", "素敵な週末",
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

// The words that say every day, or each of a part of the day: "毎日8時に"
// is no one time, a clock time beside one is on each of those days.
constexpr std::string_view kEveryDay[] = {
    "毎日", "毎朝", "毎晩", "毎夜", "平日",
    "1日おきに", "一日おきに", "1日おき", "一日おき", "隔日", "2日ごとに", "二日ごとに", "3日ごとに", "三日ごとに",
};

}  // namespace

GrammarResult<RuleSet> build_rules_ja_main() {
    RuleSetBuilder b = make_rule_set_builder(Language::JA);
    VOKRA_TRY(build_rules_ja_numbers(b));
    VOKRA_TRY(build_rules_ja_datetime(b));
    VOKRA_TRY(build_rules_ja_cycle(b));
    VOKRA_TRY(build_rules_ja_duration(b));
    VOKRA_TRY(build_rules_ja_temperature(b));
    VOKRA_TRY(build_rules_ja_money(b));
    VOKRA_TRY(build_rules_ja_percentage(b));
    // A year of four digits or a day with its counter is a date ("2008 年",
    // "十二 日"), and so is a value before the particle に ("3日に"); a
    // duration says 年間 or 日間.
    VOKRA_TRY(b.set_reading_cues({
        .time_after = "に",
        .time_words = "(?:\\d{4}|[一二]千[〇一二三四五六七八九十百]*) ?年|(?:\\d{1,2}|[〇一二三四五六七八九十]+) ?日",
        // A number right before 月 or 日 is a month's or a day's, never the
        // minutes of the clock time before it ("9時 6月2日"). A count of times
        // after a day says how often in it ("1日2回" is twice a day, no 1st
        // of a month), and the words written on after it are its own; the
        // n-th time ("2回目") is a time of its own. They are read to the end
        // of the clause, not of the line: a line of sentences without spaces
        // is one word to \S.
        .counted_after = "月|日|に? ?(?:[0-9０-９]+|[一二三四五六七八九十]+) ?回(?!目)[^\\s、。]*",
        .year_before = "(?:[0-9０-９]+|[〇一二三四五六七八九十百千]+|元) ?年(?: ?の)?",
        // So do the n-th ("2番目の"), and the week before last, which the
        // rules do not read ("先々週の金曜日").
        .counts_before = "第 ?(?:[0-9０-９]+|[一二三四五六七八九十]+)(?: ?の)?|(?:[0-9０-９]+|[一二三四五六七八九十]+) ?番目 ?の|"
                         "最初 ?の|最後 ?の|最終|先 ?の|先々 ?週 ?の",
        // "夜 の 5 時": the part of the day and the clock time are one.
        .part_clock_links = "の",
        // The particles, and the words said after a name ("秋山さん").
        .word_enders = "[はがをにでとのへもやかねよ]|さん|さま|ちゃん|くん",
        .time_links = "の",
        // "5時から6時": from one time to the other, which the rules read
        // only with まで after it.
        .span_links = "から",
        // "3日後", "2時間前に", "翌日", "次の週": counted from a moment they do
        // not name.
        .counted_on_from_before = "[後前](?:の|に)?|翌|次の",
        // "出発前の週末", "旅行の後の月曜日", "出発翌日の朝", "寝る前の夜": after a
        // noun or a verb, glued to it or linked by の, 前, 後 and 以降 say before
        // and after it, 翌 the day after it and 当日 its day, no last weekend,
        // Monday to come or today. After a particle or a mark ("私は前の金曜日",
        // "は、前年") they start a time of their own, and "この前の" is the last
        // one. The scripts' classes hold the marks they share ("、"): they are
        // left out.
        .counted_from_a_word_before =
            "(?<!\\p{P})(?:(?<=[\\p{Han}\\p{Katakana}ー])|(?<=\\p{Hiragana})(?<![はがをにでとのへもやかねよ]))"
            "(?:後|前|翌|以降|当日)(?: ?の)?|"
            "(?<!\\p{P})(?:(?<=[\\p{Han}\\p{Katakana}ー])|(?<=\\p{Hiragana})(?<![こはがをにでとのへもやかねよ]))"
            "の ?(?:後|前|以降|当日)(?: ?の)?",
        // A time said as left out ("金曜日以外", "月曜日じゃなくて") is not what is
        // meant.
        .exclusions_after = "以外|を?除いて|を?除き|を?除く|じゃなくて|ではなく",
        // Hours the rules read as today's, no word of them saying so.
        .any_day_hours = "(?:昼食後|ランチタイム後)に?|仕事の?後に?",
        // "2時間ごとに", "2時間おきに", "2時間毎に": how often, no distance from a moment.
        .repeats_after = "ごと|おき|毎に",
        // "1日2回", "週に1回": a rate, its unit first.
        .rate_links_after = "に",
        .list_joiners = "と|や",
        // "ニューヨーク時間の | 9時": on that place's clock.
        .zone_before = "(?:(?:(?![〇一二三四五六七八九十百千万])\\p{Han}){2}|[\\p{Katakana}ー]+)時間(?:の|で|では)?",
        // "3日目", "2年目": the third day, the second year.
        .ordinal_markers = "目",
    }));
    // The words said after the start of a stretch ("今から", "10時以来"): a
    // time before one that the rules did not read with it is where the
    // stretch starts, not the moment meant ("今から2週先の日曜日" is no now).
    static constexpr std::string_view kRangeClosers[] = {"から", "以来"};
    // A word that changes the time after it alone: 翌 before a time no rule
    // reads with it ("翌朝") makes it the next day's, and a time before it
    // ("6月9日 翌日") is not changed. Read, it says the next day or cycle
    // ("翌日", "翌2時").
    static constexpr std::string_view kNextOfWhatFollows[] = {"翌"};
    VOKRA_TRY(b.set_time_changing_words(kTimeChangingWords, {}, kNextOfWhatFollows, kRangeClosers));
    VOKRA_TRY(b.add_words_of_every_day(kEveryDay));
    // Words beside a quantity that change it where the rules do not read
    // them with it: the quantity is not reported (a wrong value is worse than
    // none).
    VOKRA_TRY(b.set_value_changing_words({
        // A sign, and below freezing said before a number without its unit
        // ("氷点下3" is minus three); and an hour past midnight counted on
        // from the day before, whose minutes a duration right after it would
        // take ("25時 | 40分" is twenty to two at night, which the rules do
        // not read with its minutes; no length of forty minutes). The hours
        // of a day are read with their minutes.
        .before = "マイナス|－|−|氷点下|零下|(?:2[4-9]|２[４-９]|二十[四五六七八九]) ?時",
        // The smaller units of a currency the rules do not read (角, 銭,
        // セント, and 厘 of a rate), after the number or after an amount
        // with と or nothing between: "5元3角" is not five yuan.
        // And a half the rules did not add ("3秒半": no three seconds), also
        // after a unit written in katakana ("2リットル半"); and the decade or
        // the span of ages a count starts ("90年代", "30代"): no ninety years
        // or thirty; so is 台 after an amount or a measure, the range it
        // starts ("1万円台", "20度台": no ten thousand yen, no twenty
        // degrees), where after a bare count it counts machines ("3台") and
        // after a clock time it is that hour ("5時台").
        .after = "ダース|分の|k|m|e|角|銭|厘|セント|と? ?(?:[0-9０-９]+|[〇一二三四五六七八九十]+) ?(?:角|銭|厘|セント)|半|"
                 "[ァ-ヺー]+ ?半|代|(?<=[円度点％%ドルユーロ])台",
        // A comma before a group of three digits may group them ("5、450"
        // is 5450 as often as five and 450): neither number is reported.
        .joining = "/|／|、(?= ?[0-9０-９]{3}(?![0-9０-９]))",
        .fraction_joining = "と",
        // "2、3日", "2～3時間", "10から20ドル", "2か3分": a range of counts, or
        // either of two, that the rules do not read.
        .count_joining = "、|～|〜|~|-|–|から|か|ないし|または|もしくは",
        .scales = kLocaleScaleWords,
        .eras = kLocaleEraNames,
    }));
    return std::move(b).build();
}

}  // namespace grammar::ja
