#pragma once
// What the Japanese rule files share: the reading of digits as Japanese text
// writes them, when a "-" is a hyphen rather than a minus sign, and the
// parts of the date-and-time family, which build_rules_ja_datetime
// registers in this order.

#include <cstdint>
#include <string>
#include <string_view>

#include "grammar/engine/boundary.hpp"
#include "grammar/engine/productions.hpp"
#include "grammar/engine/rule.hpp"
#include "grammar/time_constraints.hpp"

namespace grammar::ja {

// A digit as Japanese text writes it: ASCII, full-width or the kanji zero 〇.
inline bool written_digit(char32_t c) {
    return (c >= U'0' && c <= U'9') || (c >= 0xFF10 && c <= 0xFF19) || c == 0x3007;
}

// The text with full-width digits and 〇 turned into ASCII digits.
std::string normalize_digits(std::string_view text);

// True when the "-" at `offset` is joined to a number, a Latin word or a
// separator before it ("10-12", "b-12"): a hyphen, not a minus sign. Kana and
// kanji before it do not join ("気温-5度" is minus five).
bool sign_is_hyphen(std::string_view sentence, std::uint32_t offset);

// The text after `at`, past the blanks, ASCII or ideographic, a recogniser
// or a writer puts between words.
inline std::string_view rest_after_blanks(std::string_view sentence, std::size_t at) {
    std::string_view rest = sentence.substr(at < sentence.size() ? at : sentence.size());
    while (rest.starts_with(" ") || rest.starts_with("\u3000")) rest.remove_prefix(rest.front() == ' ' ? 1 : 3);
    return rest;
}

// Whether the number over sentence[number) is written bare, in digits or in
// kanji digits and 十 (not 3個), with no count word or larger number after it,
// blanks between skipped: only such a number continues a value before it as
// its cents or its minutes ("5ドル20", "8時7"), where "5ドル20個" and "8時7時半"
// say a count and an hour of their own.
bool bare_number(std::string_view sentence, ByteRange number);

// Whether a number ends right before `at`, in digits or kanji numerals, or
// 数 or 何 ("3か月", "数ヶ月", "何か月"): only after one is か, カ or ヶ before
// 月 the counter of months. After any other word か is the particle "or"
// ("9時か月曜日": 9 o'clock or Monday), and 月 starts a word of its own.
bool number_before(std::string_view sentence, std::uint32_t at);

// A month as a cycle or a unit of duration, written with its counter after
// a number or as 月 alone (see number_before).
template <class Production>
auto counted_month(Production produce) {
    return [produce](const produce::Text& w, std::string_view sentence) -> GrammarResult<Dimension> {
        if (!w.whole().starts_with("月") && !number_before(sentence, w.byte_range.start)) {
            return std::unexpected(rule_error());
        }
        return produce(w);
    };
}

// Whether 後 or 前 follows `end`: a count of days or weeks before it is the
// length of an offset ("2週間後": two weeks from now), not a stretch of time.
inline bool offset_word_follows(std::string_view sentence, std::uint32_t end) {
    const std::string_view rest = rest_after_blanks(sentence, end);
    return rest.starts_with("後") || rest.starts_with("前");
}

// Whether a word follows `end`, blanks between, that makes the count of days
// or hours before it a length or a count of periods, no date and no clock
// time: the time since ("10日ぶり": the first time in ten days), every
// other one ("2日おき") or a class period ("2時限"). A day with 目 is also
// said of a date, and is left to it.
inline bool count_word_follows(std::string_view sentence, std::uint32_t end, bool hours) {
    const std::string_view rest = rest_after_blanks(sentence, end);
    if (rest.starts_with("ぶり") || rest.starts_with("おき")) return true;
    return hours && (rest.starts_with("限") || rest.starts_with("目"));
}

// Whether 中 follows `end`, blanks between, with no に after it: after a
// count of one day it says all through that day ("一日中寝てた": all day
// long), no date. "1日中に" is within the 1st.
inline bool all_day_follows(std::string_view sentence, std::uint32_t end) {
    const std::string_view rest = rest_after_blanks(sentence, end);
    constexpr std::string_view kThrough = "中";
    return rest.starts_with(kThrough) && !rest.substr(kThrough.size()).starts_with("に");
}

// Whether a day said by its word (今日, 明日, 昨日, その日) ends right before
// `start`, blanks and a topic particle (は, も) between: 一日 after it, in
// kanji, is the whole of that day ("今日一日どうだった": how was your day,
// "今日も一日頑張ろう"), no 1st of a month.
inline bool day_word_before(std::string_view sentence, std::uint32_t start) {
    std::string_view before = sentence.substr(0, start < sentence.size() ? start : sentence.size());
    const auto drop_blanks = [&] {
        while (before.ends_with(" ") || before.ends_with("\u3000")) before.remove_suffix(before.back() == ' ' ? 1 : 3);
    };
    drop_blanks();
    if (before.ends_with("は") || before.ends_with("も")) {
        before.remove_suffix(3);
        drop_blanks();
    }
    for (const std::string_view day : {"今日", "明日", "昨日", "本日", "当日", "その日", "この日", "あの日", "きょう",
                                       "あした", "あす", "きのう"}) {
        if (before.ends_with(day)) return true;
    }
    return false;
}

// Whether 一 ends right at `at`, before 昨: 一昨 says the one before last
// ("一昨年" the year before last, "一昨晩"), which no rule reads but 一昨日;
// neither 一 nor the last one (昨年) was said.
inline bool before_last_at(std::string_view sentence, std::uint32_t at) {
    constexpr std::string_view kOne = "一";
    return at >= kOne.size() && at <= sentence.size() && sentence.substr(at - kOne.size(), kOne.size()) == kOne;
}

// Whether 一時, an hour written 一 over sentence[hour) and 時 up to `end`,
// is the word for "for a time", which goes on into the ideographs after it
// (一時停止 pause, 一時的 temporary, 一時保存): no one o'clock. An ideograph
// that goes on with a clock time (半, 頃, 過ぎ, 前, 以降, 丁度, 台, 迄, 間, the
// minutes in kanji numerals) keeps it; so do the digits of "1時".
inline bool word_for_a_while(std::string_view sentence, ByteRange hour, std::uint32_t end) {
    if (hour.end > sentence.size() || sentence.substr(hour.start, hour.end - hour.start) != "一") return false;
    const std::string_view rest = rest_after_blanks(sentence, end);
    if (rest.empty()) return false;
    const char32_t next = decode_at(rest, 0).cp;
    static constexpr std::u32string_view kGoingOnWithAClock = U"半頃過前以丁台迄間分秒〇零一二三四五六七八九十";
    return is_han(next) && kGoingOnWithAClock.find(next) == std::u32string_view::npos;
}

// Whether now ("今"), over sentence[start, end) of a time, is followed right
// after `after` by a number: a count from now ("今から2週先", "今後4営業日"),
// of which "from now on" is not what was said.
inline bool now_before_a_count(std::string_view sentence, ByteRange now, std::uint32_t after) {
    if (now.end > sentence.size() || sentence.substr(now.start, now.end - now.start) != "今") return false;
    const std::string_view rest = rest_after_blanks(sentence, after);
    if (!rest.empty() && rest.front() >= '0' && rest.front() <= '9') return true;
    for (const std::string_view digit : {"０", "１", "２", "３", "４", "５", "６", "７", "８", "９", "一", "二", "三",
                                         "四", "五", "六", "七", "八", "九", "十", "数"}) {
        if (rest.starts_with(digit)) return true;
    }
    return false;
}

// Whether every count from now in the time is of the current cycle
// ("今日", "今月上旬", "今月の10日"; not "明日", "来月" nor "3分後"). Only such a
// time is one that "この" or "今" picks, or that a cycle counted from now
// moves ("来年の今日"): 明後日 has one occurrence of its own.
bool counts_only_the_current(const TimeConstraint& c);

// Whether the time holds a stretch of times (the week-end, the evening, a
// season): no moment a count moves, for the count would be taken from its
// end.
bool holds_a_stretch(const TimeConstraint& c);

// Intersections, weekday and month names, holidays, the days around today
// and the ends of a day and a week.
GrammarResult<void> build_rules_ja_days(RuleSetBuilder& b);
// Parts of a month and a year, weekdays of relative weeks, next and last,
// the n-th and last of a time, years and days of the month.
GrammarResult<void> build_rules_ja_calendar(RuleSetBuilder& b);
// Clock times, minutes around an hour, parts of the day and meals, and a
// part of the day joined to a day or a clock time.
GrammarResult<void> build_rules_ja_clock(RuleSetBuilder& b);
// Seasons, week-ends, approximate and sharp times, intervals, limits, since,
// after, before and until, and dates in era years.
GrammarResult<void> build_rules_ja_spans(RuleSetBuilder& b);

}  // namespace grammar::ja
