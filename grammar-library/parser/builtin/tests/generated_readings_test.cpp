// Generated readings: per language, clock times in every style its rules read
// crossed with its halves and parts of the day, and values of each kind with
// the words that change them placed before and after, each inside a short
// request. The generator computes every value itself; what the parser reports
// over the phrase must be that value or nothing, never another value of its
// kind (a confident wrong value). The words of numbers come from each
// language's number-word table.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "grammar/testing/corpus.hpp"

namespace grammar {
namespace generated_readings {

// The kind a case expects, and the kind kind_of reads from the start of a reported value's text.
// read_family passes over a reading of another kind, so a plain number found inside a clock time
// is neither right nor wrong there. The kind also picks the carriers in value_families and the
// part of the text that head compares.
enum class Kind { Time, Number, Temperature, Duration, Money, Percentage };

// One generated request: the phrase inside it and the value it says, as the
// head of the value's text (see `head`), empty where it says none.
struct Case {
    std::string sentence;
    // The exact text put into the carrier, without carrier or ending. overlaps looks it up in the
    // sentence byte for byte, so it has to be the same string that was placed; otherwise no
    // reading would be found over it and the case would be counted as giving nothing.
    std::string phrase;
    Kind kind;
    // An empty one is matched by no reading, so anything of the case's kind reported over the
    // phrase is then wrong. A "|" separates two values either of which is right.
    std::string want;
};

// Cases counted together: read_family turns one family into one set of counts, printed as one line
// per language.
struct Family {
    std::string name;
    std::vector<Case> cases;
};

// Every reading is asked at Wednesday 2026-12-16 00:00 UTC: any clock time
// of the day lies ahead, so it falls on that day.
constexpr std::string_view kReference = "2026-12-16 00:00:00";
// The "+00:00" written by time_of and moment_after holds only for this zone; another one here
// needs another offset there.
constexpr std::string_view kZone = "UTC";

// The text stops before the grain because head cuts a reported time at its first comma.
// time_of(19, 5) gives "Time(2026-12-16 19:05:00 +00:00", and the two are then compared as plain
// strings.
std::string time_of(int hour, int minute) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "Time(2026-12-16 %02d:%02d:00 +00:00", hour, minute);
    return buf;
}

// Wanted and reported numbers both pass through here and are compared as text, so tiny differences
// of floating point vanish in the ten significant digits: 6.1 and 6.1000000000001 both give "6.1".
// Forty-five million still prints in full, as "45000000", not with an exponent.
std::string number_of(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.10g", v);
    return buf;
}

// head builds the reported duration through this same function, so only the total of seconds
// decides and the missing closing bracket does no harm. Two and a half hours give "Duration(9000s"
// on both sides.
std::string duration_of(long seconds) { return "Duration(" + std::to_string(seconds) + "s"; }

// The moment `seconds` after the reference (within its month).
std::string moment_after(long seconds) {
    char buf[64];
    // The reference is midnight of the 16th, so whole days add to 16 and the rest is the clock
    // time, with nothing to carry over. 45 hours 21 minutes are 163260 seconds: one day and 76860
    // seconds, which is the 17th at 21:21:00.
    std::snprintf(buf, sizeof buf, "Time(2026-12-%02ld %02ld:%02ld:%02ld +00:00", 16 + seconds / 86400,
                  seconds % 86400 / 3600, seconds % 3600 / 60, seconds % 60);
    return buf;
}

// The kind of a reported value, from its text.
Kind kind_of(std::string_view value, bool& known) {
    known = true;
    if (value.starts_with("Integer(") || value.starts_with("Float(")) return Kind::Number;
    if (value.starts_with("Temperature(")) return Kind::Temperature;
    if (value.starts_with("Duration(")) return Kind::Duration;
    if (value.starts_with("AmountOfMoney(")) return Kind::Money;
    if (value.starts_with("Percentage(")) return Kind::Percentage;
    // Readings open to one side or between two moments are times too, so they are judged over a
    // clock time. Their text does not start with "Time(" as every wanted time does, so such a
    // reading counts as wrong even when its moment agrees.
    if (value.starts_with("Time(") || value.starts_with("Before(") || value.starts_with("After(") ||
        value.starts_with("Between(")) {
        return Kind::Time;
    }
    // The kind returned with it is only a filler. The caller has to test `known` as well, or a
    // value of a kind not listed here would be judged as a number.
    known = false;
    return Kind::Number;
}

// What of a value's text is compared: the moment of a time, the number of a
// temperature, an amount, a percentage or a number, the length of a duration in seconds (so that 80
// minutes and 1 hour 20 minutes agree).
std::string head(std::string_view value, Kind kind) {
    switch (kind) {
    case Kind::Time:
        // Grain, exactness and the latent mark all come after the first comma and are dropped. A
        // guessed hour is therefore judged like a certain one: "Time(2026-12-16 18:00:00 +00:00,
        // Hour, Exact, latent: true)" is compared as "Time(2026-12-16 18:00:00 +00:00".
        return std::string(value.substr(0, value.find(',')));
    case Kind::Number:
    case Kind::Money:
    case Kind::Percentage:
    case Kind::Temperature: {
        const std::size_t open = value.find('(');
        const std::size_t end = value.find_first_of(",)", open);
        // The number runs from the bracket to the first comma or closing bracket, so "Integer(42)"
        // and a value with more behind its number are both read. What follows the comma is not
        // compared. The copy gives strtod the terminating null that a view does not promise.
        return number_of(std::strtod(std::string(value.substr(open + 1, end - open - 1)).c_str(), nullptr));
    }
    case Kind::Duration: {
        // With the factor of 100 a month weighs 259200000 seconds, far above the longest duration
        // the forms ask for (45 hours and a half, 163800 seconds). A reading in months or years
        // therefore cannot add up to a wanted value.
        static const std::pair<std::string_view, long> kUnits[] = {{"Year", 31536000L * 100},
                                                                   {"Month", 2592000L * 100},
                                                                   {"Week", 604800},
                                                                   {"Day", 86400},
                                                                   {"Hour", 3600},
                                                                   {"Minute", 60},
                                                                   {"Second", 1}};
        long total = 0;
        for (const auto& [unit, seconds] : kUnits) {
            const std::string key = std::string(unit) + ": ";
            const std::size_t at = value.find(key);
            // A unit that is not in the text adds nothing; "Hour: 2" and "Minute: 30" add 7200 and
            // 1800 to 9000. atol stops at the first character that is no digit and takes no
            // length, so the view must lie in a null-terminated string, as the std::string in
            // read_family does.
            if (at != std::string_view::npos) total += std::atol(value.data() + at + key.size()) * seconds;
        }
        return duration_of(total);
    }
    }
    return {};
}

// Replaces every occurrence of each slot, one slot after the other. The braces belong to the key,
// so "{h}" leaves "{hh}" alone and "{M}" leaves "{Ms}" alone, and the order of the slots does not
// matter while no value holds a slot itself. A key the text lacks is passed over; a slot without
// an entry stays in the text as it is.
std::string fill(std::string text, const std::vector<std::pair<std::string, std::string>>& slots) {
    for (const auto& [key, value] : slots) {
        // The search goes on behind the inserted value, not inside it, so a value that held its
        // own key would not be filled again without end.
        for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size())) {
            text.replace(at, key.size(), value);
        }
    }
    return text;
}

// For the slots {hh} and {mm}: 7 gives "07", 12 stays "12".
std::string two_digits(int n) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", n);
    return buf;
}

// The cardinal words of a language's number-word table, by value.
std::map<long, std::string> cardinal_words(Language language) {
    std::string code(language_code(language));
    std::transform(code.begin(), code.end(), code.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    // Both variants of Portuguese share one directory but have a file each, named after the
    // language's code in lower case. Every other language has a directory of its own with a file
    // of the same name in it.
    const std::string dir = code.starts_with("pt") ? "pt" : code;
    const std::string file = code.starts_with("pt") ? "number_words_" + code + ".tsv" : "number_words.tsv";
    std::ifstream in(std::string(GRAMMAR_LANGUAGES_DIR) + "/" + dir + "/tests/data/" + file);
    // This check fails the test but does not stop it: without the file the loop below reads
    // nothing and an empty map is returned. The test's own check for the word of 59 then ends the
    // run before anything looks up a word.
    EXPECT_TRUE(in) << "missing number words of " << code;
    std::map<long, std::string> words;
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t t1 = line.find('\t');
        const std::size_t t2 = line.find('\t', t1 + 1);
        // A row holds a kind, a value and the words, with tabs between them. A line without a tab
        // is skipped as well: the first search gives npos, npos + 1 wraps to 0, and the second
        // search finds nothing either.
        if (t2 == std::string::npos || line.substr(0, t1) != "cardinal") continue;
        const long value = std::stol(line.substr(t1 + 1, t2 - t1 - 1));
        // emplace keeps what is there, so where a value has several rows the first one is said and
        // the later ones are ignored. The order of the rows thus decides the words of every
        // generated sentence.
        words.emplace(value, line.substr(t2 + 1));
    }
    return words;
}

// ---------------------------------------------------------------------------------------------
// Clock times

// A word of the half or part of the day, and the hours (on the 12-hour
// clock, 1 to 11) with which speakers agree on what it says.
struct Part {
    std::string word;
    bool before;  // said before the clock time
    // Both ends are included. No part reaches 12, because clock_families adds 12 to every
    // afternoon hour and 12 would become 24; twelve has a family of its own for the words of the
    // night.
    int first, last;
    bool afternoon;
};

// A way of saying a clock time. Slots: {h} the hour in digits, {hh} with a
// leading zero, {mm} the minute in two digits, {m} in one or two, {H} the
// hour in words as the clock says it, {B} as it is said after a quarter's
// words ("Viertel nach eins"), {M} the minute in words, {Ms} with spaces for
// its hyphens, {Md} with hyphens for its spaces, {at} the words that put the hour ("las", "alle", "às").
struct Style {
    std::string name;
    std::string text;
    bool leading_zero = false;  // the hour is written with a leading zero (01-09)
    bool minutes = true;        // says minutes (1-59) rather than the full hour
    bool alone = true;          // says a time without a part of the day (not a bare "19")
};

// A quarter or half before or after a said hour: {H} the hour in words, {h}
// in digits. `shift` minutes from the said hour.
struct Quarter {
    std::string text;
    // A negative one reaches back into the hour before the said one: "Viertel vor acht" is 8:00
    // less 15 minutes, so 7:45.
    int shift;
};

// What clock_families needs to know of a language. say_clock calls `at`, `bare` and the others
// only where a text holds their slot, so a language may leave one unset as long as none of its
// styles and quarters uses that slot; calling an unset std::function throws
// std::bad_function_call.
struct ClockLanguage {
    std::vector<std::string> carriers;       // "{}" is the time
    std::function<std::string(int)> hour;    // the hour 1-12 in words, as the clock says it
    std::function<std::string(int)> minute;  // the minute 1-59 in words after the hour
    std::function<std::string(int)> at;      // the words before an hour in digits
    std::function<std::string(int)> bare;    // the hour 1-12 in words after a quarter's words
    std::vector<Style> styles;
    std::vector<Quarter> quarters;
    std::vector<Part> parts;
    std::string space = " ";           // between a part of the day and the time
    std::vector<std::string> endings;  // after the request: nothing, a full stop, more words
    // The words of the parts after which twelve is midnight.
    std::vector<std::string> midnight_parts;
};

// The hour may also be 13 to 23, despite its name: the styles in digits are called with the
// 24-hour clock. Styles with {H} are kept from such hours by the caller, as the hour functions
// know words for 1 to 12 only.
std::string say_clock(const ClockLanguage& l, const std::string& text, int h12, int minute) {
    const auto has = [&](std::string_view slot) { return text.find(slot) != std::string::npos; };
    // "{M" without its closing brace stands for {M}, {Ms} and {Md} at once. Quarters and full
    // hours come with minute 0, for which no words are looked up.
    std::string minute_words = has("{M") && minute > 0 ? l.minute(minute) : "";
    std::string spaced = minute_words, dashed = minute_words;
    // One minute gives three spellings: "twenty-one" becomes "twenty one" for {Ms}, and "oh five"
    // becomes "oh-five" for {Md}, so that 7:05 in the dashed style is "seven-oh-five".
    std::replace(spaced.begin(), spaced.end(), '-', ' ');
    std::replace(dashed.begin(), dashed.end(), ' ', '-');
    return fill(text, {{"{hh}", two_digits(h12)},
                       {"{h}", std::to_string(h12)},
                       {"{Ms}", spaced},
                       {"{Md}", dashed},
                       {"{B}", has("{B}") ? l.bare(h12) : ""},
                       {"{mm}", two_digits(minute)},
                       {"{m}", std::to_string(minute)},
                       {"{H}", has("{H}") ? l.hour(h12) : ""},
                       {"{M}", minute_words},
                       {"{at}", has("{at}") ? l.at(h12) : ""}});
}

// A request and what follows it; a phrase that ends in a full stop (".. p.m.")
// takes no second one.
std::string ended(const std::string& request, const std::string& ending) {
    // Only one stop is dropped, and whatever else the ending holds is kept: "wake me up at 7:15
    // a.m." with the ending "." stays as it is, while ", please" is added in full.
    if (request.ends_with('.') && ending.starts_with('.')) return request + ending.substr(1);
    return request + ending;
}

// A part said after the time is joined with a plain space in every language; `space` counts only
// for a part said before it. Japanese leaves it empty, giving "午前7時15分".
std::string with_part(const ClockLanguage& l, const Part& p, const std::string& time) {
    return p.before ? p.word + l.space + time : time + " " + p.word;
}

std::string place(const std::string& carrier, const std::string& phrase) { return fill(carrier, {{"{}", phrase}}); }

// Families of clock times: each style crossed with every part of the day
// and the minutes (the hour turning with the minute, so that every hour a
// part allows is said), the 24-hour forms alone, the quarters and halves with
// every part, and an hour past noon with a morning word, which says no time.
std::vector<Family> clock_families(const ClockLanguage& l) {
    Family digits{"clock digits", {}}, words{"clock words", {}}, quarters{"clock quarters", {}},
        contradicted{"clock 24h with a morning word", {}};
    // Counts the cases made so far, over all families of the language. It picks the carrier, the
    // ending and often the hour, so the output is the same on every run, but a style, part or
    // quarter added in the middle changes the sentences of the cases after it.
    int turn = 0;
    const auto place_time = [&](const std::string& phrase) {
        const std::string& carrier = l.carriers[static_cast<std::size_t>(turn) % l.carriers.size()];
        // The ending changes only with every third case while the carrier changes with each one.
        // With three of each, nine cases in a row go through all nine pairs; with the same divisor
        // one carrier would keep one ending.
        const std::string& ending = l.endings[static_cast<std::size_t>(turn / 3) % l.endings.size()];
        ++turn;
        return ended(place(carrier, phrase), ending);
    };
    for (const Style& s : l.styles) {
        // An hour in words sends the style to the family of words, and makes every minute be said
        // with every part, since each minute has words of its own that may go wrong.
        const bool in_words = s.text.find("{H}") != std::string::npos;
        Family& family = in_words ? words : digits;
        for (std::size_t part = 0; part < l.parts.size(); ++part) {
            const Part& p = l.parts[part];
            const int span = p.last - p.first + 1;
            // Every minute in words with every part; in digits, whose
            // minutes are all written alike, every minute with the first
            // part and every third with the others.
            const int step = in_words || part == 0 ? 1 : 3;
            // The start moves with the part so that the thinned-out minutes differ: in digits the
            // second part says 2, 5, 8 and so on, the third 3, 6, 9, the fourth 1, 4, 7. Three
            // such parts in a row cover every minute between them. A style without minutes has the
            // one value 0.
            const int first = s.minutes ? 1 + static_cast<int>(part) % step : 0;
            for (int m = first; m <= (s.minutes ? 59 : 0); m += step) {
                // With minutes, each minute gets one hour. Without them the outer loop runs once,
                // and this one walks through all hours of the part.
                for (int k = 0; k < (s.minutes ? 1 : span); ++k) {
                    // The hour depends on the minute and on the running count. The first English
                    // case has minute 1, count 0 and "am" with 11 hours: 1 + (1 + 0) % 11 is 2, so
                    // "set an alarm for 2:01 am". The next has minute 2 and count 1 and says "wake
                    // me up at 4:02 am".
                    const int h12 = p.first + (s.minutes ? (m + turn) % span : k);
                    // From ten on an hour has no leading zero, and the phrase would be that of the
                    // style without one.
                    if (s.leading_zero && h12 > 9) continue;
                    // Adding 12 is enough because no part contains twelve: 7 with "pm" is 19, and
                    // neither noon nor midnight can come up here.
                    const int h24 = h12 + (p.afternoon ? 12 : 0);
                    // The minute words with spaces for hyphens say only
                    // what the hyphenated ones do not.
                    if (s.text.find("{Ms}") != std::string::npos && l.minute(m).find('-') == std::string::npos) {
                        continue;
                    }
                    const std::string phrase = with_part(l, p, say_clock(l, s.text, h12, m));
                    family.cases.push_back({place_time(phrase), phrase, Kind::Time, time_of(h24, m)});
                }
            }
        }
        // Without a part of the day: only what the 24-hour clock says
        // alone, an hour past noon, or one written with a leading zero.
        if (s.text.find("{H}") != std::string::npos || !s.alone) continue;
        // With a leading zero the hours 1 to 9 are meant as they stand; otherwise only 13 to 23
        // can be told from a time of the 12-hour clock without a part of the day.
        for (int h24 = s.leading_zero ? 1 : 13; h24 <= (s.leading_zero ? 9 : 23); ++h24) {
            // A few minutes for each hour, starting at another one each time: 13 starts at 91 % 60
            // = 31 and says 13:31, 13:44 and 13:57, while 01 starts at 7 and says 01:07, 01:20 and
            // so on to 01:59.
            for (int m = s.minutes ? (h24 * 7) % 60 : 0; m < 60; m += 13) {
                if (s.minutes && m == 0) continue;
                const std::string phrase = say_clock(l, s.text, h24, m);
                family.cases.push_back({place_time(phrase), phrase, Kind::Time, time_of(h24, m)});
                // A full hour has one case. Another round would raise the minute to 13, which the
                // phrase does not say but the wanted value would hold.
                if (!s.minutes) break;
            }
        }
        // An hour past noon with a morning word is no time at all.
        if (s.leading_zero) continue;
        for (const Part& p : l.parts) {
            if (p.afternoon) continue;
            for (int h24 = 13; h24 <= 23; h24 += 2) {
                // Between 1 and 59, so the phrase does say minutes: 13 gives 143 % 59 + 1 = 26,
                // and with the first English morning word "13:26 am". The empty wanted value makes
                // any time read over it wrong.
                const int m = s.minutes ? (h24 * 11) % 59 + 1 : 0;
                const std::string phrase = with_part(l, p, say_clock(l, s.text, h24, m));
                contradicted.cases.push_back({place_time(phrase), phrase, Kind::Time, ""});
            }
        }
    }
    // Each quarter with every hour of the first part, every other hour of
    // the others.
    for (std::size_t quarter = 0; quarter < l.quarters.size(); ++quarter) {
        const Quarter& q = l.quarters[quarter];
        for (std::size_t part = 0; part < l.parts.size(); ++part) {
            const Part& p = l.parts[part];
            const int step = part == 0 ? 1 : 2;
            // In the parts after the first the start moves by one hour with the quarter and with
            // the part, so that one quarter says the odd hours of a part and the next quarter the
            // even ones.
            for (int h12 = p.first + static_cast<int>(quarter + part) % step; h12 <= p.last; h12 += step) {
                // In minutes since twelve, so that a quarter before the hour changes the hour by
                // itself: "halb acht" is 480 - 30 = 450, which is 7 hours and 30 minutes, and with
                // "abends" 19:30.
                const int said = h12 * 60 + q.shift;
                const int h = said / 60;
                // The time meant, not the hour said, has to lie in the part. "Quarter to five in
                // the morning" is 4:45 and is left out where the part starts at 5; "quarter to one
                // pm" gives hour 0 and is left out too, as the sum below would make it 00:45 plus
                // twelve hours.
                if (h < p.first || h > p.last) continue;
                const int h24 = h + (p.afternoon ? 12 : 0);
                const std::string phrase = with_part(l, p, say_clock(l, q.text, h12, 0));
                quarters.cases.push_back({place_time(phrase), phrase, Kind::Time, time_of(h24, said % 60)});
            }
        }
    }
    // Twelve said with a word of the night is midnight: the minutes after it
    // are the first of a day, those before it the last ("ten to twelve at
    // night" 23:50, "twelve ten at night" 00:10). Asked at midnight, the
    // minutes after it may be meant of either night.
    Family midnight{"clock twelve at night", {}};
    // Gives both nights with "|" between them, and is_wanted takes either: minute 10 is right as
    // 00:10 on the 16th and as 00:10 on the 17th.
    const auto after_midnight = [](int minute) {
        char next[64];
        std::snprintf(next, sizeof next, "Time(2026-12-17 00:%02d:00 +00:00", minute);
        return time_of(0, minute) + "|" + next;
    };
    for (const Part& p : l.parts) {
        // The word must be spelled as in `parts`, since the two are compared as strings. A
        // language with no such words, like French, gets no case here, and the family is left out
        // of the result.
        if (std::ranges::find(l.midnight_parts, p.word) == l.midnight_parts.end()) continue;
        for (const Style& s : l.styles) {
            // Only styles that say minutes, so twelve on the full hour is not among these cases.
            // One with a leading zero would write the same "12".
            if (!s.minutes || s.leading_zero) continue;
            // The start is taken from the running count once, when the loop begins, and lies
            // between 1 and 7. Each style thus says eight or nine minutes, spread over the hour,
            // and not the same ones each time.
            for (int m = 1 + turn % 7; m <= 59; m += 7) {
                if (s.text.find("{Ms}") != std::string::npos && l.minute(m).find('-') == std::string::npos) continue;
                const std::string phrase = with_part(l, p, say_clock(l, s.text, 12, m));
                midnight.cases.push_back({place_time(phrase), phrase, Kind::Time, after_midnight(m)});
            }
        }
        for (const Quarter& q : l.quarters) {
            // Twelve is said in each of these. A negative shift counts back from 24:00 into the
            // evening of the reference day: "Viertel vor zwölf" gives 60 - 15 = 45, so 23:45, and
            // "halb zwölf" 23:30. The others fall after midnight: "half past twelve at night" is
            // 00:30 of either night.
            const std::string phrase = with_part(l, p, say_clock(l, q.text, 12, 0));
            midnight.cases.push_back({place_time(phrase), phrase, Kind::Time,
                                      q.shift < 0 ? time_of(23, 60 + q.shift) : after_midnight(q.shift)});
        }
    }
    std::vector<Family> out;
    // The order here is the order of the printed lines. Families are moved out, and one without
    // cases is dropped rather than reported with zeros.
    for (Family* f : {&digits, &words, &quarters, &contradicted, &midnight}) {
        if (!f->cases.empty()) out.push_back(std::move(*f));
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Values and the words that change them

// A form of a value: {n} a number (in digits or in the language's words),
// {k} the minutes of a sum, {a} a whole part and {d} {e} digits after a
// decimal word ({de} the two as one number), {hu} {mu} {tu} the units of
// hours, minutes and degrees as {n} (or {k}) counts them; `op` says how the
// value follows from the numbers.
// Half: {n} and a half, a number; Cents: an amount of {n} and {k} cents.
enum class Op { Same, Negate, Scale, HalfHour, HalfMinute, Decimal, Sum, SumFromNow, Half, Cents };
// A recipe that value_families runs over its counts. "{n} thousand" with Op::Scale, factor 1000
// and words says "fifteen thousand" for 15 and wants 15000. Forms of one family must stand next to
// each other in the list, which forms_of sees to.
struct ValueForm {
    std::string family;
    std::string text;
    Kind kind;
    Op op;
    bool words;        // the numbers in words, else digits
    // Decimals carry their sign here too: a factor of -1 turns 6.1 into the wanted -6.1, as
    // Op::Negate is only for whole numbers.
    long factor = 1;   // of a scale word
    long most = 1000;  // the largest number the form counts ("二千", never "十千")
    // The words of a number where the unit asks for another form ("une
    // heure", "duas horas"); an empty one leaves that number out.
    std::map<long, std::string> n_words = {}, k_words = {};
};

// The carriers are kept by kind because a sentence has to suit its value, and value_families picks
// them by the form's kind. Each list that a form can reach must hold at least one entry, since the
// running count is taken modulo its size, and the same goes for the endings.
struct ValueLanguage {
    std::vector<std::string> temperature_carriers, number_carriers, duration_carriers, money_carriers,
        percentage_carriers;
    std::vector<std::string> offset_carriers;  // of a time counted from now
    std::vector<std::string> endings;  // what follows the phrase: nothing, a full stop, a comma and more
    // The first of each pair is said for a count of exactly 1, the second for all others. Where a
    // language makes no difference, as German with "Grad", both are the same.
    std::string hours_unit_one, hours_unit, minutes_unit_one, minutes_unit, degrees_one, degrees;
    std::vector<ValueForm> forms;
};

std::vector<Family> value_families(const ValueLanguage& l, const std::map<long, std::string>& words) {
    std::vector<Family> out;
    int turn = 0;
    // The counts every form goes through, up to its `most`. The first fourteen, 1 to 12, 15 and
    // 17, also serve as whole parts of decimals. A number added here needs a word in every table,
    // and an entry in the words a language gives for a unit, or the plain word of the table is
    // said instead.
    static constexpr long kCounts[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 15, 17, 20, 21, 25, 30, 38, 45};
    for (const ValueForm& f : l.forms) {
        // Only the last family is looked at, so forms must come grouped by name: one that came
        // back later would open a second family of the same name. The reference below is taken
        // anew for each form because push_back may move the families.
        if (out.empty() || out.back().name != f.family) out.push_back({f.family, {}});
        Family& family = out.back();
        // Digits ignore the form's own words. In words, the form's own come first, then the
        // language's table, whose at() throws for a number it lacks. An own word that is empty is
        // handed back as such and tells the caller to leave the number out.
        const auto say = [&](long n, const std::map<long, std::string>& own) -> std::string {
            if (!f.words) return std::to_string(n);
            const auto it = own.find(n);
            return it != own.end() ? it->second : words.at(n);
        };
        // Numbers are the last resort of this chain, so a new kind without a branch of its own
        // would be put into the sentences of numbers.
        const auto& carriers = f.kind == Kind::Temperature  ? l.temperature_carriers
                               : f.kind == Kind::Duration   ? l.duration_carriers
                               : f.kind == Kind::Money      ? l.money_carriers
                               : f.kind == Kind::Percentage ? l.percentage_carriers
                               : f.kind == Kind::Time       ? l.offset_carriers
                                                            : l.number_carriers;
        const auto add = [&](const std::string& phrase, const std::string& want) {
            const std::string& carrier = carriers[static_cast<std::size_t>(turn) % carriers.size()];
            const std::string& ending = l.endings[static_cast<std::size_t>(turn / 3) % l.endings.size()];
            ++turn;
            family.cases.push_back({ended(place(carrier, phrase), ending), phrase, f.kind, want});
        };
        if (f.op == Op::Decimal) {
            // Every digit after the decimal word; a second digit where the
            // form says two, digit by digit ({d}{e}) or as one number ({de}).
            const bool two = f.text.find("{e}") != std::string::npos || f.text.find("{de}") != std::string::npos;
            // "point {d}" and "zero point {d}" have no slot for a whole part; the value then
            // starts from zero, and `a` is left out of the sum below.
            const bool whole = f.text.find("{a}") != std::string::npos;
            for (long d = 1; d <= 9; ++d) {
                // Between 1 and 9, so the second digit is never a zero that would drop out of the
                // number: the first digits 1, 2, 3 are followed by 4, 7, 1, and so on in turn.
                const long e = two ? (d * 3) % 9 + 1 : 0;
                // Steps through the first fourteen counts: 6 for d = 1, 11 for 2, 2 for 3. No d
                // from 1 to 9 reaches the first entry, so the whole part is never one and the unit
                // can be filled in as a plural throughout.
                const long a = kCounts[static_cast<std::size_t>(d * 5) % 14];
                const std::string phrase = fill(f.text, {{"{a}", say(a, {})},
                                                         {"{de}", say(d * 10 + e, {})},
                                                         {"{d}", say(d, {})},
                                                         {"{e}", two ? say(e, {}) : ""},
                                                         {"{tu}", l.degrees}});
                // Added up in whole hundredths so that the division comes last: a = 6, d = 1, e =
                // 4 are 614, or 6.14, and a single digit gives 610, or 6.1. With a factor of a
                // million, 610 becomes 6100000, and with -1 it becomes -6.1.
                const long hundredths = (whole ? a * 100 : 0) + d * 10 + e;
                add(phrase, number_of(static_cast<double>(hundredths * f.factor) / 100.0));
            }
            continue;
        }
        for (const long n : kCounts) {
            // `most` keeps out numbers a language does not put before the scale word: with 9, a
            // form is said for 2 to 9 only.
            if ((f.op == Op::Scale && n == 1) || n > f.most) continue;  // "thousand", not "one thousand"
            if (f.op == Op::Cents && n == 1) continue;                  // "un euro", not "un euros"
            const bool sum = f.op == Op::Sum || f.op == Op::SumFromNow;
            // A second number from 1 to 59, so it serves as minutes as well as cents: 1 gives 8, 2
            // gives 15, 9 gives 63 % 59 + 1 = 5 and 25 gives 58, the highest.
            const long k = (n * 7) % 59 + 1;
            // Both are looked up even if the form has no {k}, so a form in words needs every value
            // of k in the table.
            const std::string said_n = say(n, f.n_words), said_k = say(k, f.k_words);
            // A number left out by an empty word gives no case at all and does not move the
            // running count. For {k} this matters only where the form says it.
            if (said_n.empty() || ((sum || f.op == Op::Cents) && said_k.empty())) continue;
            // The unit follows the number it counts: {mu} goes with the minutes of a sum, but with
            // {n} where the form has minutes alone, as in "one minute and a half". Without that
            // choice 1 hour and 8 minutes would end in "8 minute".
            const std::string phrase =
                fill(f.text, {{"{n}", said_n},
                              {"{k}", said_k},
                              {"{hu}", n == 1 ? l.hours_unit_one : l.hours_unit},
                              {"{tu}", n == 1 ? l.degrees_one : l.degrees},
                              {"{mu}", (sum ? k : n) == 1 ? l.minutes_unit_one : l.minutes_unit}});
            std::string want;
            // The value from the numbers alone, not from the phrase. For n = 2: two hours and a
            // half are 9000 seconds; with k = 15 a sum is 8100 seconds, counted from now 02:15 on
            // the reference day, and as an amount with cents 2.15. A k below ten is still
            // hundredths: 9 and 5 give 9.05.
            switch (f.op) {
            case Op::Same:
                want = number_of(static_cast<double>(n));
                break;
            case Op::Negate:
                want = number_of(-static_cast<double>(n));
                break;
            case Op::Scale:
                want = number_of(static_cast<double>(n) * static_cast<double>(f.factor));
                break;
            case Op::HalfHour:
                want = duration_of(n * 3600 + 1800);
                break;
            case Op::HalfMinute:
                want = duration_of(n * 60 + 30);
                break;
            case Op::Sum:
                want = duration_of(n * 3600 + k * 60);
                break;
            case Op::SumFromNow:
                want = moment_after(n * 3600 + k * 60);
                break;
            case Op::Half:
                want = number_of(static_cast<double>(n) + 0.5);
                break;
            case Op::Cents:
                want = number_of(static_cast<double>(n * 100 + k) / 100.0);
                break;
            // Decimals were dealt with above and do not get here; the entry keeps the list of
            // operations complete.
            case Op::Decimal:
                break;
            }
            add(phrase, want);
        }
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Reading and counting

struct Counts {
    // Each case falls into exactly one of the last three, so together they make up `cases`.
    int cases = 0, right = 0, nothing = 0, wrong = 0;
    std::vector<std::string> wrong_examples;
};

// Whether any occurrence of `span` in the sentence overlaps the phrase.
bool overlaps(const std::string& sentence, const std::string& phrase, const std::string& span) {
    // The parser's spans come as text without their place, so each place where the text occurs is
    // tried. In "remind me at 7:15 am" the phrase covers bytes 13 to 20 and the span "at 7:15 am"
    // 10 to 20, which overlap. A short span that also occurs elsewhere in the sentence still
    // counts if one of its places touches the phrase.
    const std::size_t p = sentence.find(phrase);
    if (p == std::string::npos || span.empty()) return false;
    for (std::size_t at = sentence.find(span); at != std::string::npos; at = sentence.find(span, at + 1)) {
        if (at < p + phrase.size() && p < at + span.size()) return true;
    }
    return false;
}

// Whether a value's head is the one wanted, or one of those listed with
// "|" where speakers may mean either.
bool is_wanted(std::string_view got, std::string_view want) {
    // An empty wanted value ends the loop before the first comparison, which makes every reading
    // wrong where the phrase says nothing. Each alternative must match in full, not just at its
    // start.
    while (!want.empty()) {
        const std::size_t bar = want.find('|');
        if (want.substr(0, bar) == got) return true;
        if (bar == std::string_view::npos) break;
        want.remove_prefix(bar + 1);
    }
    return false;
}

Counts read_family(Language language, const Family& family) {
    Counts c;
    for (const Case& k : family.cases) {
        ++c.cases;
        // All kinds are asked for at once, so the readings compete as they would in a request of
        // any kind; the ones that do not concern the case are sorted out below.
        const auto got = testing::extracted(language, k.sentence, kAllOutputKinds, kReference, kZone);
        bool right = false, wrong = false;
        std::string shown;
        for (const std::string& r : got) {
            // A reading is "span = value", cut at the first " = ". The same form is written by the
            // parser for every kind.
            const std::size_t eq = r.find(" = ");
            const std::string span = r.substr(0, eq), value = r.substr(eq + 3);
            bool known = false;
            // Three things let a reading pass unjudged: another kind, an unknown kind, or a place
            // outside the phrase, such as a number read from the words of the carrier.
            if (kind_of(value, known) != k.kind || !known || !overlaps(k.sentence, k.phrase, span)) continue;
            if (is_wanted(head(value, k.kind), k.want)) {
                right = true;
            } else {
                wrong = true;
                shown += (shown.empty() ? "" : "; ") + r;
            }
        }
        // One wrong reading outweighs a right one beside it, as a sentence that gives both values
        // is no help to whoever asks. Only if nothing was judged at all does the case count as
        // giving nothing.
        if (wrong) {
            ++c.wrong;
            // Five examples are kept per family and language, the first ones met; the count goes
            // on without them.
            if (c.wrong_examples.size() < 5) c.wrong_examples.push_back("'" + k.sentence + "' gave " + shown);
        } else if (right) {
            ++c.right;
        } else {
            ++c.nothing;
        }
    }
    return c;
}

// ---------------------------------------------------------------------------------------------
// The languages

struct Spec {
    Language language;
    ClockLanguage clock;
    ValueLanguage values;
};

using Words = std::map<long, std::string>;

// The forms of signs, decimals, scales, halves and sums every language says
// in its own words.
struct ValueWords {
    // Texts only, sorted by the number's spelling: the lists ending in "words" are filled with the
    // language's words and those ending in "digits" with figures. forms_of gives each list its
    // kind and its way of reckoning, so a text in the wrong list would want the wrong value.
    std::vector<std::string> minus_temperature_words, minus_temperature_digits, minus_number_words, minus_number_digits;
    std::vector<std::string> decimal_words, decimal_digits;
    struct Scale {
        std::string text;
        // Copied into the form's own `most`; the scales that set it to 9 are said with a single
        // digit only.
        long factor, most = 1000;
    };
    std::vector<Scale> scales;    // words and digits alike
    std::vector<ValueForm> more;  // halves, sums, decimals with a sign or a scale, "above zero"
};

// Turns the lists of texts into forms. The names of the families are plain strings repeated in the
// helpers below, and must agree letter for letter for the forms from `more` to be counted together
// with those made here.
std::vector<ValueForm> forms_of(const ValueWords& w) {
    std::vector<ValueForm> forms;
    for (const auto& t : w.minus_temperature_words)
        forms.push_back({"temperature signs", t, Kind::Temperature, Op::Negate, true});
    for (const auto& t : w.minus_temperature_digits)
        forms.push_back({"temperature signs", t, Kind::Temperature, Op::Negate, false});
    for (const auto& t : w.minus_number_words) forms.push_back({"number signs", t, Kind::Number, Op::Negate, true});
    for (const auto& t : w.minus_number_digits) forms.push_back({"number signs", t, Kind::Number, Op::Negate, false});
    for (const auto& t : w.decimal_words) forms.push_back({"decimals", t, Kind::Number, Op::Decimal, true});
    for (const auto& t : w.decimal_digits) forms.push_back({"decimals", t, Kind::Number, Op::Decimal, false});
    for (const auto& scale : w.scales) {
        // Each scale is made twice, once with the number in words and once in digits; the scale
        // word itself stays a word in both.
        for (const bool words : {true, false}) {
            forms.push_back({"scales", scale.text, Kind::Number, Op::Scale, words, scale.factor, scale.most});
        }
    }
    for (const auto& f : w.more) forms.push_back(f);
    // Forms from `more` come last but often belong to a family begun earlier. Sorting brings them
    // together, as value_families only compares with the family before. A stable sort keeps the
    // order within a family, and with it which carrier meets which form.
    std::stable_sort(forms.begin(), forms.end(),
                     [](const ValueForm& a, const ValueForm& b) { return a.family < b.family; });
    return forms;
}

// The helpers from here on fix family, kind and reckoning and leave the text to the language. The
// form's own words are set afterwards because they are its last members, behind defaults that
// would otherwise have to be written out.
ValueForm half_hours(std::string text, bool words, Words n_words = {}) {
    ValueForm f{"halves after a number or unit", std::move(text), Kind::Duration, Op::HalfHour, words};
    f.n_words = std::move(n_words);
    return f;
}
ValueForm half_minutes(std::string text, bool words, Words n_words = {}) {
    ValueForm f{"halves after a number or unit", std::move(text), Kind::Duration, Op::HalfMinute, words};
    f.n_words = std::move(n_words);
    return f;
}
// For decimals outside the plain list: the factor is -1 under a minus, or the size of the scale
// word, as in "6.1 million" with 1000000, which wants 6100000.
ValueForm decimal(std::string family, std::string text, Kind kind, long factor, bool words) {
    return {std::move(family), std::move(text), kind, Op::Decimal, words, factor};
}
// An amount with a scale word, in whole numbers ({n}) or with a decimal.
ValueForm money(std::string text, long factor, bool words, long most = 1000) {
    // The slots in the text decide: "{n} million dollars" is scaled, which leaves out one, while
    // "{a}.{d} million dollars" goes through the decimals, where `most` has no effect.
    const bool decimal = text.find("{d}") != std::string::npos;
    return {
        "amounts with a scale", std::move(text), Kind::Money, decimal ? Op::Decimal : Op::Scale, words, factor, most};
}
// A percentage with a sign ({n}, negated) or a decimal, negated where
// `negative`.
ValueForm percent(std::string text, bool words, bool negative = false) {
    // A text with {n} is negated whatever `negative` says, so only texts with a minus belong
    // there. With {d} the sign comes from the factor, and a minus in the text needs `negative` set
    // to true to be wanted.
    const bool decimal = text.find("{d}") != std::string::npos;
    return {"percent signs and decimals",       std::move(text), Kind::Percentage,
            decimal ? Op::Decimal : Op::Negate, words,           negative ? -1 : 1};
}
// A number and a half of one ("tres y medio").
ValueForm half(std::string text, bool words, Words n_words = {}) {
    // The half is added to the number itself: "tres y medio" wants 3.5.
    ValueForm f{"halves after a number or unit", std::move(text), Kind::Number, Op::Half, words};
    f.n_words = std::move(n_words);
    return f;
}
// An amount and its cents said after the unit ("diez euros con veinte").
ValueForm cents(std::string text, bool words) {
    // The second number counts hundredths: "diez euros con doce" is 1012 hundredths and wants
    // 10.12. One is left out, as the unit in the text is a plural.
    return {"amounts with cents", std::move(text), Kind::Money, Op::Cents, words};
}
// For a temperature that is said to be positive, as "above zero" or "plus": the sign words are
// there but the number must come out unchanged. It shares the family with the negative ones.
ValueForm same(std::string text, bool words) {
    return {"temperature signs", std::move(text), Kind::Temperature, Op::Same, words};
}
// Hours and minutes have separate words because their units may differ in gender: Spanish counts
// "una hora" but "un minuto".
ValueForm sum(std::string text, bool words, Words n_words = {}, Words k_words = {}) {
    ValueForm f{"duration sums", std::move(text), Kind::Duration, Op::Sum, words};
    f.n_words = std::move(n_words);
    f.k_words = std::move(k_words);
    return f;
}
// A time counted from now by hours and minutes ({n} hours, {k} minutes).
ValueForm sum_from_now(std::string text, bool words, Words n_words = {}) {
    // Wants a moment, not a length: "in 2 hours and 15 minutes" is 02:15 on the reference day. The
    // kind is Time, so the sentences come from the offset carriers and a duration read instead is
    // passed over, not counted as wrong.
    ValueForm f{"offsets said in parts", std::move(text), Kind::Time, Op::SumFromNow, words};
    f.n_words = std::move(n_words);
    return f;
}

Spec english(const Words& w) {
    Spec s{Language::EN, {}, {}};
    auto& c = s.clock;
    c.carriers = {"set an alarm for {}", "wake me up at {}", "remind me at {}"};
    c.endings = {"", ".", ", please"};
    // The table is held by reference here and in the other languages' functions, so it must live
    // longer than the Spec that is returned.
    c.hour = [&w](int h) { return w.at(h); };
    c.bare = c.hour;
    // Below ten the minute needs the "oh": 7:05 is "seven oh five", as "seven five" would not say
    // it.
    c.minute = [&w](int m) { return m < 10 ? "oh " + w.at(m) : w.at(m); };
    // The bare "{h}" is said only with a part of the day, so its `alone` is false. The two
    // spellings "{Ms}" and "{Md}" ask for the same minutes as "{M}" with other marks between the
    // words.
    c.styles = {{"h:mm", "{h}:{mm}"}, {"hh:mm", "{hh}:{mm}", true}, {"h", "{h}", false, false, false},
                {"words", "{H} {M}"}, {"words spaced", "{H} {Ms}"}, {"words dashed", "{H}-{Md}"},
                {"o'clock", "{H} o'clock", false, false}};
    c.quarters = {{"quarter past {H}", 15}, {"a quarter past {H}", 15}, {"half past {H}", 30},
                  {"quarter to {H}", -15},  {"a quarter to {H}", -15},  {"twenty past {H}", 20},
                  {"ten to {H}", -10},      {"quarter past {h}", 15}};
    // The narrow ranges keep to hours on which the words leave no doubt: "in the afternoon" stops
    // at 5 and "in the evening" starts at 6, while "am" and "pm" take all of 1 to 11.
    c.parts = {{"am", false, 1, 11, false},
               {"pm", false, 1, 11, true},
               {"a.m.", false, 1, 11, false},
               {"p.m.", false, 1, 11, true},
               {"AM", false, 1, 11, false},
               {"PM", false, 1, 11, true},
               {"in the morning", false, 5, 11, false},
               {"in the afternoon", false, 1, 5, true},
               {"in the evening", false, 6, 11, true},
               {"at night", false, 9, 11, true},
               {"tonight", false, 7, 11, true}};
    c.midnight_parts = {"at night"};
    auto& v = s.values;
    v.money_carriers = {"it costs {}", "send {} to Anna", "the budget is {}"};
    v.percentage_carriers = {"raise the volume by {}", "the battery is at {}", "set the brightness to {}"};
    v.temperature_carriers = {"set the heating to {}", "it is {} outside", "the forecast says {}"};
    v.number_carriers = {"the answer is {}", "write down {}", "set it to {}"};
    v.duration_carriers = {"set a timer for {}", "cook it for {}", "it took {}"};
    v.offset_carriers = {"remind me {}", "call me back {}", "turn the oven off {}"};
    v.endings = {"", ".", ", please"};
    v.hours_unit_one = "hour", v.hours_unit = "hours", v.minutes_unit_one = "minute", v.degrees_one = "degree",
    v.degrees = "degrees", v.minutes_unit = "minutes";
    // The signs are written with and without a space before the unit, since the text may be split
    // differently. "minus {a}.{d} percent" passes true at the end because a decimal takes its sign
    // from there: for 6.1 it wants -6.1.
    v.forms = forms_of({
        .minus_temperature_words = {"minus {n} {tu}", "{n} {tu} below zero", "negative {n} {tu}"},
        .minus_temperature_digits = {"minus {n} {tu}", "{n} {tu} below zero", "-{n}°C", "-{n} °C", "- {n} {tu}",
                                     "-{n} {tu}"},
        .minus_number_words = {"minus {n}", "negative {n}"},
        .minus_number_digits = {"minus {n}", "-{n}"},
        .decimal_words = {"{a} point {d}", "point {d}", "{a} point {d} {e}", "zero point {d}", "point {d} {e}"},
        .decimal_digits = {"{a}.{d}", "{a}.{d}{e}", "{a} point {d}"},
        .scales = {{"{n} thousand", 1000}, {"{n} million", 1000000}},
        .more = {percent("minus {n} percent", true),
                 percent("minus {n} percent", false),
                 percent("-{n}%", false),
                 percent("{a}.{d}%", false),
                 percent("{a} point {d} percent", true),
                 percent("minus {a}.{d} percent", false, true),
                 money("{n} thousand dollars", 1000, true),
                 money("{n} thousand dollars", 1000, false),
                 money("${n} million", 1000000, false),
                 money("{n} million dollars", 1000000, true),
                 money("{n} million dollars", 1000000, false),
                 money("{a}.{d} million dollars", 1000000, false),
                 money("{a} point {d} million dollars", 1000000, true),
                 decimal("temperature signs", "minus {a} point {d} {tu}", Kind::Temperature, -1, true),
                 decimal("temperature signs", "-{a}.{d}°C", Kind::Temperature, -1, false),
                 same("{n} {tu} above zero", true),
                 same("{n} {tu} above zero", false),
                 same("plus {n} {tu}", false),
                 decimal("number signs", "minus {a} point {d}", Kind::Number, -1, true),
                 decimal("number signs", "-{a}.{d}", Kind::Number, -1, false),
                 decimal("scales", "{a}.{d} million", Kind::Number, 1000000, false),
                 decimal("scales", "{a} point {d} million", Kind::Number, 1000000, true),
                 half_hours("{n} and a half hours", true),
                 half_hours("{n} and a half hours", false),
                 half_hours("{n} {hu} and a half", true),
                 half_hours("{n} {hu} and a half", false),
                 half_minutes("{n} and a half minutes", true),
                 half_minutes("{n} {mu} and a half", false),
                 sum("{n} {hu} and {k} {mu}", true),
                 sum("{n} {hu} and {k} {mu}", false),
                 sum("{n} {hu} {k} {mu}", false),
                 sum("{n} {hu} and {k}", false),
                 sum("{n} {hu} and {k}", true),
                 sum_from_now("in {n} {hu} and {k} {mu}", true),
                 sum_from_now("in {n} {hu} and {k} {mu}", false),
                 sum_from_now("in {n} {hu} {k} {mu}", false),
                 sum_from_now("{n} {hu} and {k} {mu} from now", true)},
    });
    return s;
}

Spec french(const Words& w) {
    Spec s{Language::FR, {}, {}};
    auto& c = s.clock;
    c.carriers = {"réveille-moi à {}", "mets une alarme à {}", "rappelle-le-moi à {}"};
    c.endings = {"", ".", ", merci"};
    // The hour brings its unit, in the singular for one: "une heure", "sept heures". The styles
    // and quarters therefore add nothing between {H} and what follows, as in "sept heures et
    // quart".
    c.hour = [&w](int h) { return h == 1 ? std::string("une heure") : w.at(h) + " heures"; };
    c.minute = [&w](int m) { return w.at(m); };
    c.styles = {{"hhmm", "{h}h{mm}"},         {"0hhmm", "{hh}h{mm}", true}, {"h:mm", "{h}:{mm}"},
                {"hh", "{h}h", false, false}, {"words", "{H} {M}"},         {"words hour", "{H}", false, false}};
    // "Moins" takes the minutes from the said hour: "huit heures moins vingt" is 480 - 20 = 460
    // minutes, so 7:40.
    c.quarters = {{"{H} et quart", 15},
                  {"{H} et demie", 30},
                  {"{H} moins le quart", -15},
                  {"{H} moins vingt", -20},
                  {"{h}h et quart", 15}};
    c.parts = {
        {"du matin", false, 5, 11, false}, {"de l'après-midi", false, 1, 5, true}, {"du soir", false, 6, 11, true}};
    auto& v = s.values;
    v.money_carriers = {"ça coûte {}", "envoie {} à Anna", "le budget est de {}"};
    v.percentage_carriers = {"monte le volume de {}", "la batterie est à {}", "règle la luminosité à {}"};
    v.temperature_carriers = {"mets le chauffage à {}", "il fait {} dehors", "la météo annonce {}"};
    v.number_carriers = {"la réponse est {}", "note {}", "règle-le sur {}"};
    v.duration_carriers = {"mets une minuterie de {}", "fais-le cuire {}", "ça a duré {}"};
    v.offset_carriers = {"rappelle-moi {}", "rappelle-moi ça {}", "éteins le four {}"};
    v.endings = {"", ".", ", merci"};
    v.hours_unit_one = "heure", v.hours_unit = "heures", v.minutes_unit_one = "minute", v.degrees_one = "degré",
    v.degrees = "degrés", v.minutes_unit = "minutes";
    // "Heure" and "minute" are feminine, so the counts ending in one change. These words go only
    // to forms with such units; degrees, euros and plain numbers keep the table's.
    const Words fem = {{1, "une"}, {21, "vingt et une"}};
    // Two digits after "virgule" are said in two ways with the same value: for 6.14, {de} says
    // fourteen as one number and {d} {e} says one and four.
    v.forms = forms_of({
        .minus_temperature_words = {"moins {n} {tu}", "{n} {tu} en dessous de zéro", "{n} {tu} sous zéro"},
        .minus_temperature_digits = {"moins {n} {tu}", "{n} {tu} en dessous de zéro", "{n} {tu} sous zéro", "-{n}°C",
                                     "-{n} °C", "moins {n}°C"},
        .minus_number_words = {"moins {n}"},
        .minus_number_digits = {"moins {n}", "-{n}"},
        .decimal_words = {"{a} virgule {d}", "{a} virgule {de}", "{a} virgule {d} {e}", "zéro virgule {d}"},
        .decimal_digits = {"{a},{d}", "{a},{d}{e}"},
        .scales = {{"{n} mille", 1000}, {"{n} millions", 1000000}},
        .more = {percent("moins {n} pour cent", true),
                 percent("moins {n} pour cent", false),
                 percent("-{n} %", false),
                 percent("{a},{d} %", false),
                 percent("{a} virgule {d} pour cent", true),
                 money("{n} mille euros", 1000, true),
                 money("{n} mille euros", 1000, false),
                 money("{n} millions d'euros", 1000000, true),
                 money("{n} millions d'euros", 1000000, false),
                 money("{a},{d} millions d'euros", 1000000, false),
                 money("{a} virgule {d} millions d'euros", 1000000, true),
                 decimal("temperature signs", "moins {a} virgule {d} {tu}", Kind::Temperature, -1, true),
                 decimal("temperature signs", "moins {a},{d} {tu}", Kind::Temperature, -1, false),
                 decimal("number signs", "moins {a},{d}", Kind::Number, -1, false),
                 decimal("number signs", "-{a},{d}", Kind::Number, -1, false),
                 decimal("scales", "{a},{d} millions", Kind::Number, 1000000, false),
                 decimal("scales", "{a} virgule {d} millions", Kind::Number, 1000000, true),
                 half("{n} et demi", true),
                 half("{n} et demi", false),
                 cents("{n} euros {k}", true),
                 cents("{n} euros {k}", false),
                 cents("{n} euros et {k} centimes", true),
                 cents("{n} euros et {k}", true),
                 cents("{n} euros et {k}", false),
                 half_hours("{n} {hu} et demie", true, fem),
                 half_hours("{n} {hu} et demie", false),
                 half_minutes("{n} {mu} et demie", true, fem),
                 half_minutes("{n} {mu} et demie", false),
                 sum("{n} {hu} et {k} {mu}", true, fem, fem),
                 sum("{n} {hu} et {k} {mu}", false),
                 sum("{n} {hu} {k} {mu}", false),
                 sum_from_now("dans {n} {hu} et {k} {mu}", true, fem),
                 sum_from_now("dans {n} {hu} et {k} {mu}", false)},
    });
    return s;
}

Spec german(const Words& w) {
    Spec s{Language::DE, {}, {}};
    auto& c = s.clock;
    c.carriers = {"weck mich um {}", "stell einen Wecker auf {}", "erinnere mich um {}"};
    c.endings = {"", ".", ", bitte"};
    c.hour = [&w](int h) { return h == 1 ? std::string("ein Uhr") : w.at(h) + " Uhr"; };
    // After "nach", "vor" and "halb" the hour stands without "Uhr", and one is taken from the
    // table instead of the "ein" that goes before "Uhr".
    c.bare = [&w](int h) { return w.at(h); };
    c.minute = [&w](int m) { return w.at(m); };
    c.styles = {{"h:mm Uhr", "{h}:{mm} Uhr"},         {"h:mm", "{h}:{mm}"},
                {"0h:mm Uhr", "{hh}:{mm} Uhr", true}, {"h Uhr m", "{h} Uhr {m}"},
                {"h Uhr", "{h} Uhr", false, false},   {"words", "{H} {M}"},
                {"words hour", "{H}", false, false}};
    // "Halb" names the hour to come, so the shifts count back from it: with eight said, "halb
    // acht" is 7:30, "fünf vor halb acht" 480 - 35 = 445 minutes or 7:25, and "zehn nach halb
    // acht" 480 - 20 = 460 or 7:40.
    c.quarters = {{"Viertel nach {B}", 15},
                  {"Viertel vor {B}", -15},
                  {"halb {B}", -30},
                  {"zehn nach {B}", 10},
                  {"fünf vor {B}", -5},
                  {"fünf vor halb {B}", -35},
                  {"zehn nach halb {B}", -20}};
    c.parts = {{"morgens", false, 5, 11, false},    {"am Morgen", false, 5, 10, false},
               {"vormittags", false, 8, 11, false}, {"nachmittags", false, 1, 5, true},
               {"abends", false, 6, 11, true},      {"am Abend", false, 6, 11, true},
               {"nachts", false, 10, 11, true}};
    // The same words stand in the parts above with hours up to 11; listed here, they are also said
    // with twelve.
    c.midnight_parts = {"abends", "am Abend", "nachts"};
    auto& v = s.values;
    v.money_carriers = {"das kostet {}", "schick {} an Anna", "das Budget sind {}"};
    v.percentage_carriers = {"erhöhe die Lautstärke um {}", "der Akku steht bei {}", "stell die Helligkeit auf {}"};
    v.temperature_carriers = {"stell die Heizung auf {}", "draußen sind es {}", "der Wetterbericht sagt {}"};
    v.number_carriers = {"die Antwort ist {}", "schreib {} auf", "setz es auf {}"};
    v.duration_carriers = {"stell einen Timer auf {}", "koch es {}", "es hat {} gedauert"};
    v.offset_carriers = {"erinnere mich {}", "ruf mich {} zurück", "schalte den Ofen {} aus"};
    v.endings = {"", ".", ", bitte"};
    v.hours_unit_one = "Stunde", v.hours_unit = "Stunden", v.minutes_unit_one = "Minute", v.degrees_one = "Grad",
    v.degrees = "Grad", v.minutes_unit = "Minuten";
    const Words eine = {{1, "eine"}};
    // After "in", the hour counted in the dative: "in einer Stunde".
    const Words einer = {{1, "einer"}};
    // One changes before a half: an empty word leaves it out of "{n} einhalb", while "ein" joined
    // to "{n}einhalb Stunden" gives "eineinhalb Stunden", which wants 5400 seconds.
    v.forms = forms_of({
        .minus_temperature_words = {"minus {n} {tu}", "{n} {tu} unter Null"},
        .minus_temperature_digits = {"minus {n} {tu}", "{n} {tu} unter Null", "-{n}°C", "-{n} °C", "minus {n}°C"},
        .minus_number_words = {"minus {n}"},
        .minus_number_digits = {"minus {n}", "-{n}"},
        .decimal_words = {"{a} Komma {d}", "{a} Komma {d} {e}", "{a} Komma {de}", "null Komma {d}"},
        .decimal_digits = {"{a},{d}", "{a},{d}{e}"},
        .scales = {{"{n} tausend", 1000}, {"{n} Millionen", 1000000}},
        .more = {percent("minus {n} Prozent", true),
                 percent("minus {n} Prozent", false),
                 percent("-{n} %", false),
                 percent("{a},{d} %", false),
                 percent("{a} Komma {d} Prozent", true),
                 money("{n} tausend Euro", 1000, true),
                 money("{n} tausend Euro", 1000, false),
                 money("{n} Millionen Euro", 1000000, true),
                 money("{n} Millionen Euro", 1000000, false),
                 money("{a},{d} Millionen Euro", 1000000, false),
                 money("{a} Komma {d} Millionen Euro", 1000000, true),
                 decimal("temperature signs", "minus {a} Komma {d} Grad", Kind::Temperature, -1, true),
                 decimal("temperature signs", "-{a},{d} °C", Kind::Temperature, -1, false),
                 same("{n} Grad über Null", true),
                 same("{n} Grad über Null", false),
                 same("plus {n} Grad", false),
                 decimal("number signs", "minus {a},{d}", Kind::Number, -1, false),
                 decimal("number signs", "-{a},{d}", Kind::Number, -1, false),
                 decimal("scales", "{a},{d} Millionen", Kind::Number, 1000000, false),
                 decimal("scales", "{a} Komma {d} Millionen", Kind::Number, 1000000, true),
                 half("{n} einhalb", true, {{1, ""}}),
                 half("{n} und ein halb", true, {{1, ""}}),
                 cents("{n} Euro {k}", true),
                 cents("{n} Euro {k}", false),
                 cents("{n} Euro und {k} Cent", true),
                 cents("{n} Euro und {k}", false),
                 half_hours("{n}einhalb Stunden", true, {{1, "ein"}}),
                 half_minutes("{n}einhalb Minuten", true, {{1, "ein"}}),
                 sum("{n} {hu} und {k} {mu}", true, eine, eine),
                 sum("{n} {hu} und {k} {mu}", false),
                 sum("{n} {hu} {k} {mu}", false),
                 // The minutes without their unit, which no rule reads as
                 // minutes: nothing, for compound words ("dreiundzwanzig") too.
                 sum("{n} {hu} {k}", true, eine, eine),
                 sum("{n} {hu} und {k}", true, eine, eine),
                 sum_from_now("in {n} {hu} und {k} {mu}", true, einer),
                 sum_from_now("in {n} {hu} und {k} {mu}", false)},
    });
    return s;
}

Spec spanish(const Words& w) {
    Spec s{Language::ES, {}, {}};
    auto& c = s.clock;
    c.carriers = {"despiértame a {}", "pon una alarma a {}", "recuérdamelo a {}"};
    c.endings = {"", ".", ", por favor"};
    // The article belongs to the hour and is singular for one: "la una", "las siete". The carriers
    // end in "a", so the whole reads "a las siete".
    c.hour = [&w](int h) { return h == 1 ? std::string("la una") : "las " + w.at(h); };
    // The same choice for hours in digits, without a space of its own; the styles write it between
    // {at} and {h}.
    c.at = [](int h) { return std::string(h == 1 ? "la" : "las"); };
    c.minute = [&w](int m) { return w.at(m); };
    c.styles = {{"h:mm", "{at} {h}:{mm}"},
                {"0h:mm", "{at} {hh}:{mm}", true},
                {"h", "{at} {h}", false, false},
                {"words", "{H} y {M}"},
                {"words hour", "{H}", false, false}};
    c.quarters = {{"{H} y cuarto", 15},
                  {"{H} y media", 30},
                  {"{H} menos cuarto", -15},
                  {"{H} menos diez", -10},
                  {"{at} {h} y media", 30}};
    c.parts = {{"de la mañana", false, 5, 11, false},
               {"de la tarde", false, 1, 7, true},
               {"de la noche", false, 9, 11, true},
               {"de la madrugada", false, 1, 5, false}};
    c.midnight_parts = {"de la noche"};
    auto& v = s.values;
    v.money_carriers = {"cuesta {}", "envía {} a Ana", "el presupuesto es de {}"};
    // Not "al {}": "al menos tres por ciento" is at least three percent.
    v.percentage_carriers = {"sube el volumen un {}", "la variación fue de {}", "pon el brillo en {}"};
    v.temperature_carriers = {"pon la calefacción a {}", "fuera hace {}", "el pronóstico dice {}"};
    v.number_carriers = {"la respuesta es {}", "apunta {}", "ponlo en {}"};
    v.duration_carriers = {"pon un temporizador de {}", "cocínalo {}", "tardó {}"};
    v.offset_carriers = {"recuérdamelo {}", "llámame {}", "apaga el horno {}"};
    v.endings = {"", ".", ", por favor"};
    v.hours_unit_one = "hora", v.hours_unit = "horas", v.minutes_unit_one = "minuto", v.degrees_one = "grado",
    v.degrees = "grados", v.minutes_unit = "minutos";
    // "Hora" is feminine and "minuto" masculine, so one and twenty-one have two forms, and each
    // unit is given the map that fits it.
    const Words una = {{1, "una"}, {21, "veintiuna"}}, un = {{1, "un"}, {21, "veintiún"}};
    v.forms = forms_of({
        .minus_temperature_words = {"menos {n} {tu}", "{n} {tu} bajo cero"},
        .minus_temperature_digits = {"menos {n} {tu}", "{n} {tu} bajo cero", "-{n}°C", "-{n} °C", "menos {n}°C"},
        .minus_number_words = {"menos {n}"},
        .minus_number_digits = {"menos {n}", "-{n}"},
        .decimal_words = {"{a} coma {d}", "{a} punto {d}", "{a} coma {de}", "{a} coma {d} {e}", "cero coma {d}",
                          "{a} con {de}"},
        .decimal_digits = {"{a},{d}", "{a},{d}{e}"},
        .scales = {{"{n} mil", 1000}, {"{n} millones", 1000000}},
        .more = {percent("menos {n} por ciento", true),
                 percent("menos {n} por ciento", false),
                 percent("-{n} %", false),
                 percent("{a},{d} %", false),
                 percent("{a} coma {d} por ciento", true),
                 money("{n} mil euros", 1000, true),
                 money("{n} mil euros", 1000, false),
                 money("{n} millones de euros", 1000000, true),
                 money("{n} millones de euros", 1000000, false),
                 money("{a},{d} millones de euros", 1000000, false),
                 decimal("temperature signs", "menos {a} coma {d} {tu}", Kind::Temperature, -1, true),
                 decimal("temperature signs", "menos {a},{d} {tu}", Kind::Temperature, -1, false),
                 decimal("number signs", "menos {a},{d}", Kind::Number, -1, false),
                 decimal("number signs", "-{a},{d}", Kind::Number, -1, false),
                 decimal("scales", "{a},{d} millones", Kind::Number, 1000000, false),
                 decimal("scales", "{a} coma {d} millones", Kind::Number, 1000000, true),
                 half("{n} y medio", true),
                 half("{n} y medio", false),
                 cents("{n} euros con {k}", true),
                 cents("{n} euros con {k}", false),
                 cents("{n} euros y {k} céntimos", true),
                 cents("{n} euros y {k}", true),
                 cents("{n} euros y {k}", false),
                 cents("{n} euros {k}", false),
                 half_hours("{n} {hu} y media", true, una),
                 half_hours("{n} {hu} y media", false),
                 half_minutes("{n} {mu} y medio", true, un),
                 half_minutes("{n} {mu} y medio", false),
                 sum("{n} {hu} y {k} {mu}", true, una, un),
                 sum("{n} {hu} y {k} {mu}", false),
                 sum("{n} {hu} {k} {mu}", false),
                 sum_from_now("dentro de {n} {hu} y {k} {mu}", true, una),
                 sum_from_now("en {n} {hu} y {k} {mu}", false)},
    });
    return s;
}

Spec italian(const Words& w) {
    Spec s{Language::IT, {}, {}};
    auto& c = s.clock;
    c.carriers = {"svegliami {}", "metti una sveglia {}", "ricordamelo {}"};
    c.endings = {"", ".", ", grazie"};
    // The preposition is part of the hour here, as it runs together with the article: "all'una",
    // "alle sette". The carriers therefore end without one.
    c.hour = [&w](int h) { return h == 1 ? std::string("all'una") : "alle " + w.at(h); };
    // The value holds its own ending, an apostrophe or a space, so the styles write {at} and the
    // hour with nothing between them: "all'1:15" but "alle 7:15". A space in the style would come
    // out double.
    c.at = [](int h) { return std::string(h == 1 ? "all'" : "alle "); };
    c.minute = [&w](int m) { return w.at(m); };
    c.styles = {{"h:mm", "{at}{h}:{mm}"},
                {"0h:mm", "{at}{hh}:{mm}", true},
                {"h", "{at}{h}", false, false},
                {"words", "{H} e {M}"},
                {"words hour", "{H}", false, false}};
    // The shift may go past the half hour: "alle sette e tre quarti" is 7:00 and 45 minutes, so
    // 7:45.
    c.quarters = {{"{H} e un quarto", 15},     {"{H} e quarto", 15},        {"{H} e mezza", 30},
                  {"{H} e mezzo", 30},         {"{H} e tre quarti", 45},    {"{H} meno un quarto", -15},
                  {"{H} meno dieci", -10}};
    c.parts = {{"di mattina", false, 5, 11, false},
               {"del mattino", false, 5, 11, false},
               {"del pomeriggio", false, 1, 5, true},
               {"di sera", false, 6, 11, true},
               {"di notte", false, 10, 11, true}};
    c.midnight_parts = {"di notte"};
    auto& v = s.values;
    v.money_carriers = {"costa {}", "manda {} ad Anna", "il budget è di {}"};
    v.percentage_carriers = {"alza il volume del {}", "la batteria è al {}", "imposta la luminosità al {}"};
    v.temperature_carriers = {"metti il riscaldamento a {}", "fuori ci sono {}", "le previsioni dicono {}"};
    v.number_carriers = {"la risposta è {}", "scrivi {}", "impostalo su {}"};
    v.duration_carriers = {"metti un timer di {}", "cuocilo per {}", "ci sono volute {}"};
    v.offset_carriers = {"ricordamelo {}", "richiamami {}", "spegni il forno {}"};
    v.endings = {"", ".", ", grazie"};
    v.hours_unit_one = "ora", v.hours_unit = "ore", v.minutes_unit_one = "minuto", v.degrees_one = "grado",
    v.degrees = "gradi", v.minutes_unit = "minuti";
    const Words none = {{1, ""}};
    v.forms = forms_of({
        .minus_temperature_words = {"meno {n} {tu}", "{n} {tu} sotto zero"},
        .minus_temperature_digits = {"meno {n} {tu}", "{n} {tu} sotto zero", "-{n}°C", "-{n} °C", "meno {n}°C"},
        .minus_number_words = {"meno {n}"},
        .minus_number_digits = {"meno {n}", "-{n}"},
        .decimal_words = {"{a} virgola {d}", "{a} virgola {de}", "{a} virgola {d} {e}", "zero virgola {d}"},
        .decimal_digits = {"{a},{d}", "{a},{d}{e}"},
        .scales = {{"{n} mila", 1000}, {"{n} milioni", 1000000}},
        .more = {percent("meno {n} per cento", true),
                 percent("meno {n} per cento", false),
                 percent("-{n}%", false),
                 percent("{a},{d}%", false),
                 percent("{a} virgola {d} per cento", true),
                 money("{n} mila euro", 1000, true),
                 money("{n} mila euro", 1000, false),
                 money("{n} milioni di euro", 1000000, true),
                 money("{n} milioni di euro", 1000000, false),
                 money("{a},{d} milioni di euro", 1000000, false),
                 decimal("temperature signs", "meno {a} virgola {d} {tu}", Kind::Temperature, -1, true),
                 decimal("temperature signs", "meno {a},{d} {tu}", Kind::Temperature, -1, false),
                 decimal("number signs", "meno {a},{d}", Kind::Number, -1, false),
                 decimal("number signs", "-{a},{d}", Kind::Number, -1, false),
                 decimal("scales", "{a},{d} milioni", Kind::Number, 1000000, false),
                 decimal("scales", "{a} virgola {d} milioni", Kind::Number, 1000000, true),
                 half("{n} e mezzo", true),
                 half("{n} e mezzo", false),
                 cents("{n} euro e {k}", true),
                 cents("{n} euro e {k}", false),
                 cents("{n} euro e {k} centesimi", true),
                 half_hours("{n} {hu} e mezza", true, none),
                 half_hours("{n} {hu} e mezzo", false),
                 half_minutes("{n} {mu} e mezzo", true, none),
                 half_minutes("{n} {mu} e mezzo", false),
                 sum("{n} {hu} e {k} {mu}", true, none, none),
                 sum("{n} {hu} e {k} {mu}", false),
                 sum("{n} {hu} {k} {mu}", false),
                 // The minutes without their unit, in words written as one
                 // ("due ore e ventidue"): one number, never minutes and seconds.
                 sum("{n} {hu} e {k}", true, none, none),
                 sum("{n} {hu} {k}", true, none, none),
                 sum_from_now("tra {n} {hu} e {k} {mu}", true, none),
                 sum_from_now("tra {n} {hu} e {k} {mu}", false)},
    });
    // "un'ora", "un minuto": the table's "uno" does not count a unit.
    for (auto& f : v.forms) {
        // An empty word leaves the count out, so no form in words is said with one. Forms in
        // digits keep it, with the unit in the singular. It runs after forms_of so that forms made
        // from the plain lists are covered as well as those with words of their own.
        if (f.words) f.n_words[1] = "", f.k_words[1] = "";
    }
    return s;
}

Spec portuguese(Language language, const Words& w) {
    // The variants share nearly everything; this chooses the carriers where they differ and the
    // quarter before the hour. The table of words handed in is the variant's own.
    const bool br = language == Language::PT_BR;
    Spec s{language, {}, {}};
    auto& c = s.clock;
    c.carriers = br ? std::vector<std::string>{"me acorda {}", "coloca um alarme {}", "me lembra {}"}
                    : std::vector<std::string>{"acorda-me {}", "põe um alarme {}", "lembra-me {}"};
    c.endings = {"", ".", ", por favor"};
    // Hours are counted in the feminine, which changes one and two; from three to twelve the
    // table's word serves. The hour function copies this one, but both still refer to the table
    // itself.
    const auto feminine = [&w](int h) { return h == 1 ? std::string("uma") : h == 2 ? std::string("duas") : w.at(h); };
    c.hour = [feminine](int h) { return (h == 1 ? "à " : "às ") + feminine(h); };
    c.at = [](int h) { return std::string(h == 1 ? "à " : "às "); };
    c.minute = [&w](int m) { return w.at(m); };
    c.styles = {{"h:mm", "{at}{h}:{mm}"},         {"hhmm", "{at}{h}h{mm}"}, {"0h:mm", "{at}{hh}:{mm}", true},
                {"hh", "{at}{h}h", false, false}, {"words", "{H} e {M}"},   {"words hour", "{H}", false, false}};
    c.quarters = {{"{H} e um quarto", 15}, {"{H} e quarto", 15}, {"{H} e meia", 30}};
    // Said for European Portuguese only: "às oito menos um quarto" is 7:45.
    if (!br) c.quarters.push_back({"{H} menos um quarto", -15});
    c.parts = {{"da manhã", false, 5, 11, false}, {"da tarde", false, 1, 6, true},
               {"da noite", false, 8, 11, true},  {"da madrugada", false, 1, 5, false},
               {"de manhã", false, 5, 11, false}, {"de tarde", false, 1, 6, true},
               {"de noite", false, 8, 11, true}};
    c.midnight_parts = {"da noite", "de noite"};
    auto& v = s.values;
    v.money_carriers = {"custa {}", "envia {} para a Ana", "o orçamento é de {}"};
    v.percentage_carriers = {"aumenta o volume em {}", "a bateria está a {}", "põe o brilho a {}"};
    v.temperature_carriers = {br ? "coloca o aquecimento em {}" : "põe o aquecimento a {}", "lá fora estão {}",
                              "a previsão diz {}"};
    v.number_carriers = {"a resposta é {}", "anota {}", "define para {}"};
    v.duration_carriers = {br ? "coloca um timer de {}" : "põe um temporizador de {}", "cozinha durante {}",
                           "demorou {}"};
    v.offset_carriers = {br ? "me lembra {}" : "lembra-me {}", "liga-me {}", "desliga o forno {}"};
    v.endings = {"", ".", ", por favor"};
    v.hours_unit_one = "hora", v.hours_unit = "horas", v.minutes_unit_one = "minuto", v.degrees_one = "grau",
    v.degrees = "graus", v.minutes_unit = "minutos";
    // The feminine words go with "hora" alone. The second map leaves out one, for the forms whose
    // unit stands in the plural.
    const Words fem = {{1, "uma"}, {2, "duas"}, {21, "vinte e uma"}}, no_one = {{1, ""}};
    v.forms = forms_of({
        .minus_temperature_words = {"menos {n} {tu}", "{n} {tu} abaixo de zero"},
        .minus_temperature_digits = {"menos {n} {tu}", "{n} {tu} abaixo de zero", "-{n}°C", "-{n} °C", "menos {n}°C"},
        .minus_number_words = {"menos {n}"},
        .minus_number_digits = {"menos {n}", "-{n}"},
        .decimal_words = {"{a} vírgula {d}", "{a} vírgula {de}", "{a} vírgula {d} {e}", "zero vírgula {d}"},
        .decimal_digits = {"{a},{d}", "{a},{d}{e}"},
        .scales = {{"{n} mil", 1000}, {"{n} milhões", 1000000}},
        .more = {percent("menos {n} por cento", true),
                 percent("menos {n} por cento", false),
                 percent("-{n}%", false),
                 percent("{a},{d}%", false),
                 percent("{a} vírgula {d} por cento", true),
                 money("{n} mil euros", 1000, true),
                 money("{n} mil euros", 1000, false),
                 money("{n} milhões de euros", 1000000, true),
                 money("{n} milhões de euros", 1000000, false),
                 money("{a},{d} milhões de euros", 1000000, false),
                 decimal("temperature signs", "menos {a} vírgula {d} {tu}", Kind::Temperature, -1, true),
                 decimal("temperature signs", "menos {a},{d} {tu}", Kind::Temperature, -1, false),
                 decimal("number signs", "menos {a},{d}", Kind::Number, -1, false),
                 decimal("number signs", "-{a},{d}", Kind::Number, -1, false),
                 decimal("scales", "{a},{d} milhões", Kind::Number, 1000000, false),
                 decimal("scales", "{a} vírgula {d} milhões", Kind::Number, 1000000, true),
                 half("{n} e meio", true),
                 half("{n} e meio", false),
                 cents("{n} euros e {k}", true),
                 cents("{n} euros e {k}", false),
                 cents("{n} euros e {k} cêntimos", true),
                 cents("{n} euros com {k}", true),
                 cents("{n} euros com {k}", false),
                 half_hours("{n} {hu} e meia", true, fem),
                 half_hours("{n} {hu} e meia", false),
                 half_minutes("{n} {mu} e meio", true),
                 half_minutes("{n} {mu} e meio", false),
                 sum("{n} {hu} e {k} {mu}", true, fem),
                 sum("{n} {hu} e {k} {mu}", false),
                 sum("{n} {hu} {k} {mu}", false),
                 sum_from_now("daqui a {n} {hu} e {k} {mu}", true, fem),
                 sum_from_now("daqui a {n} {hu} e {k} {mu}", false)},
    });
    // "um grau", "um milhão": the plural forms above count from two.
    for (auto& f : v.forms) {
        // Replaces whatever words these forms had. Decimals of the same family are not touched by
        // it, as value_families looks up their digits without the form's own words.
        if (f.words && f.family == "temperature signs") f.n_words = no_one;
    }
    return s;
}

Spec japanese(const Words& w) {
    Spec s{Language::JA, {}, {}};
    auto& c = s.clock;
    c.carriers = {"{}に起こして", "{}にアラームをかけて", "{}に教えて"};
    c.endings = {"", "。", "、お願い"};
    // No space between the part of the day and the time. Each part below comes before the time, so
    // this setting reaches them all.
    c.space = "";
    c.hour = [&w](int h) { return w.at(h); };
    c.minute = [&w](int m) { return w.at(m); };
    c.styles = {{"h時m分", "{h}時{m}分"},       {"h:mm", "{h}:{mm}"},    {"0h:mm", "{hh}:{mm}", true},
                {"h時", "{h}時", false, false}, {"words", "{H}時{M}分"}, {"words hour", "{H}時", false, false}};
    // "半" right after the hour adds half an hour: "7時半" is 7:30.
    c.quarters = {{"{h}時半", 30}, {"{H}時半", 30}};
    // The two words for the halves of the day take 1 to 11, the others only the hours they clearly
    // name, so "夕方" is said with 4 to 6 and gives 16 to 18.
    c.parts = {{"午前", true, 1, 11, false},
               {"午後", true, 1, 11, true},
               {"朝", true, 5, 10, false},
               {"夜", true, 8, 11, true},
               {"夕方", true, 4, 6, true}};
    c.midnight_parts = {"夜"};
    auto& v = s.values;
    v.money_carriers = {"{}かかる", "アンナに{}送って", "予算は{}です"};
    v.percentage_carriers = {"音量を{}上げて", "バッテリーは{}です", "明るさを{}にして"};
    v.temperature_carriers = {"気温は{}です", "暖房を{}にして", "明日は{}になる"};
    v.number_carriers = {"答えは{}です", "{}と書いて", "{}に設定して"};
    v.duration_carriers = {"タイマーを{}にセットして", "{}煮て", "{}かかった"};
    v.offset_carriers = {"{}に教えて", "{}に電話して", "{}に起こして"};
    v.endings = {"", "。", "、お願い"};
    // "{n}千" and "{n}百万" stop at 9, "{n}万" takes all counts: 15 with it is 150000. Amounts need
    // the same limit given again, as money makes forms of its own and does not look at the scales.
    v.forms = forms_of({
        .minus_temperature_words = {"マイナス{n}度", "零下{n}度", "氷点下{n}度"},
        .minus_temperature_digits = {"マイナス{n}度", "零下{n}度", "氷点下{n}度", "-{n}度", "-{n}℃", "-{n}°C"},
        .minus_number_words = {"マイナス{n}"},
        .minus_number_digits = {"マイナス{n}", "-{n}"},
        .decimal_words = {"{a}点{d}", "{a}点{d}{e}", "零点{d}"},
        .decimal_digits = {"{a}.{d}", "{a}.{d}{e}"},
        .scales = {{"{n}千", 1000, 9}, {"{n}万", 10000}, {"{n}百万", 1000000, 9}},
        .more = {percent("マイナス{n}パーセント", true), percent("マイナス{n}パーセント", false),
                 percent("-{n}%", false), percent("{a}.{d}%", false), percent("{a}点{d}パーセント", true),
                 money("{n}万円", 10000, false), money("{n}千円", 1000, false, 9), money("{a}.{d}万円", 10000, false),
                 decimal("temperature signs", "マイナス{a}.{d}度", Kind::Temperature, -1, false),
                 decimal("temperature signs", "零下{a}点{d}度", Kind::Temperature, -1, true),
                 decimal("number signs", "マイナス{a}.{d}", Kind::Number, -1, false),
                 decimal("number signs", "-{a}.{d}", Kind::Number, -1, false),
                 decimal("scales", "{a}.{d}万", Kind::Number, 10000, false), half_hours("{n}時間半", true),
                 half_hours("{n}時間半", false), half_minutes("{n}分半", true), half_minutes("{n}分半", false),
                 sum("{n}時間{k}分", true), sum("{n}時間{k}分", false), sum_from_now("{n}時間{k}分後", true),
                 sum_from_now("{n}時間{k}分後", false)},
    });
    return s;
}

Spec korean(const Words& w) {
    Spec s{Language::KO, {}, {}};
    auto& c = s.clock;
    // The copula's past is written on the value's word like a particle.
    c.carriers = {"{}에 깨워 줘", "{}에 알람 맞춰 줘", "{}에 알려 줘", "마감은 {}이었어요"};
    c.endings = {"", ".", " 부탁해"};
    // The hours of the clock are counted in the native words.
    c.hour = [](int h) {
        // The first entry is a filler so that the hour is its own index. Only 1 to 12 may be asked
        // for, which holds because hours from 13 on are said in digits alone.
        static const char* kHours[] = {"",     "한",   "두",   "세", "네",   "다섯", "여섯",
                                       "일곱", "여덟", "아홉", "열", "열한", "열두"};
        return std::string(kHours[h]);
    };
    c.minute = [&w](int m) { return w.at(m); };
    // The forms in words come with spaces and joined, as both spellings are in use; their values
    // are the same, and each is crossed with all the parts.
    c.styles = {{"h시 m분", "{h}시 {m}분"},
                {"h:mm", "{h}:{mm}"},
                {"0h:mm", "{hh}:{mm}", true},
                {"h시", "{h}시", false, false},
                {"words", "{H} 시 {M} 분"},
                {"words joined", "{H}시 {M}분"},
                {"words hour", "{H} 시", false, false}};
    c.quarters = {{"{h}시 반", 30}, {"{H} 시 반", 30}};
    c.parts = {{"오전", true, 1, 11, false}, {"오후", true, 1, 11, true}, {"아침", true, 6, 10, false},
               {"저녁", true, 6, 9, true},   {"밤", true, 9, 11, true},   {"새벽", true, 2, 5, false}};
    c.midnight_parts = {"밤"};
    auto& v = s.values;
    v.money_carriers = {"{}이에요", "안나에게 {} 보내 줘", "예산은 {}입니다", "가격은 {}이었어요", "한 명에 {}씩 내요"};
    v.percentage_carriers = {"볼륨을 {} 올려 줘", "배터리가 {}예요", "밝기를 {}로 맞춰 줘"};
    v.temperature_carriers = {"오늘 기온은 {}입니다", "지금 밖은 {}예요", "내일은 {}래요", "어제는 {}였어요"};
    v.number_carriers = {"답은 {}입니다", "{} 적어 줘", "{}로 설정해 줘", "사과를 {}개이상 주세요"};
    v.duration_carriers = {"타이머 {} 맞춰 줘", "{} 동안 끓여 줘", "{} 걸렸어요", "회의는 {}이었습니다"};
    v.offset_carriers = {"{}에 알려 줘", "{} 전화해 줘", "{}에 깨워 줘"};
    // Hours are counted in the native words, minutes in the Sino-Korean ones.
    const Words native = {{1, "한"},      {2, "두"},     {3, "세"},       {4, "네"},      {5, "다섯"},
                          {6, "여섯"},    {7, "일곱"},   {8, "여덟"},     {9, "아홉"},    {10, "열"},
                          {11, "열한"},   {12, "열두"},  {15, "열다섯"},  {17, "열일곱"}, {20, "스무"},
                          {21, "스물한"}, {25, "스물다섯"}, {30, "서른"}, {38, "서른여덟"}, {45, "마흔다섯"}};
    v.endings = {"", ".", " 부탁해"};
    // The native words are passed for hours only and hold all twenty counts, so none falls back on
    // the table. Minutes keep the table's words: in a form like "{n} 시간 {k} 분" the two systems
    // stand side by side.
    v.forms = forms_of({
        .minus_temperature_words = {"영하 {n}도", "마이너스 {n}도"},
        .minus_temperature_digits = {"영하 {n}도", "영하{n}도", "마이너스 {n}도", "-{n}도", "-{n}°C"},
        .minus_number_words = {"마이너스 {n}"},
        .minus_number_digits = {"마이너스 {n}", "-{n}"},
        .decimal_words = {"{a}점{d}", "{a} 점{d}", "{a}점{d}{e}", "영점{d}", "{a} 점 {d}", "{a} 점 {d} {e}",
                          "영 점 {d}"},
        .decimal_digits = {"{a}.{d}", "{a}.{d}{e}"},
        .scales = {{"{n}천", 1000, 9}, {"{n}만", 10000}, {"{n}백만", 1000000, 9}},
        .more = {percent("마이너스 {n}퍼센트", true), percent("마이너스 {n}퍼센트", false), percent("-{n}%", false),
                 percent("{a}.{d}%", false), percent("{a}점{d}퍼센트", true), money("{n}만 원", 10000, false),
                 money("{n}천 원", 1000, false, 9), money("{a}.{d}만 원", 10000, false),
                 decimal("temperature signs", "영하 {a}.{d}도", Kind::Temperature, -1, false), same("영상 {n}도", true),
                 same("영상 {n}도", false), decimal("number signs", "마이너스 {a}.{d}", Kind::Number, -1, false),
                 decimal("number signs", "-{a}.{d}", Kind::Number, -1, false),
                 decimal("scales", "{a}.{d}만", Kind::Number, 10000, false), half_hours("{n}시간 반", false),
                 half_hours("{n} 시간 반", true, native), half_hours("{n}시간반", true, native),
                 half_minutes("{n}분 반", false), half_minutes("{n} 분 반", true),
                 sum("{n}시간 {k}분", false), sum("{n}시간{k}분", false), sum("{n} 시간 {k} 분", true, native),
                 sum_from_now("{n}시간 {k}분 후", false), sum_from_now("{n}시간 {k}분 뒤", false),
                 sum_from_now("{n} 시간 {k} 분 후", true, native)},
    });
    return s;
}

// The result still refers to the table passed in, through its functions for hours and minutes.
Spec spec_of(Language language, const Words& w) {
    switch (language) {
    case Language::EN:
        return english(w);
    case Language::FR:
        return french(w);
    case Language::DE:
        return german(w);
    case Language::ES:
        return spanish(w);
    case Language::IT:
        return italian(w);
    // One builder serves both variants and is told which one it is for, as the language is also
    // kept in the Spec and passed to the parser.
    case Language::PT_PT:
    case Language::PT_BR:
        return portuguese(language, w);
    case Language::JA:
        return japanese(w);
    case Language::KO:
        return korean(w);
    }
    // Reached only by a value outside the list above; it gives such a language English sentences
    // instead of leaving the function without a result.
    return english(w);
}

// ---------------------------------------------------------------------------------------------

constexpr Language kLanguages[] = {Language::EN,    Language::FR,    Language::DE, Language::ES, Language::IT,
                                   Language::PT_PT, Language::PT_BR, Language::JA, Language::KO};

TEST(GeneratedReadings, EachCaseGivesItsValueOrNothing) {
    std::string failures;
    for (const Language language : kLanguages) {
        const Words words = cardinal_words(language);
        // 59 is the largest minute said in words, so its absence shows a table that is not there
        // or too short, before a lookup throws. Decimals said as one number ask for more, up to
        // 91. A failure here ends the whole test, and the languages after this one are not read.
        ASSERT_TRUE(words.contains(59)) << language_code(language);
        // Declared after the table and used up within the same round, so the table outlives the
        // functions that refer to it.
        const Spec spec = spec_of(language, words);
        auto families = clock_families(spec.clock);
        for (auto& f : value_families(spec.values, words)) families.push_back(std::move(f));
        for (const Family& family : families) {
            // Reads every case of the family through the parser; until here no sentence has been
            // parsed.
            const Counts c = read_family(language, family);
            std::printf("%-5s %-32s cases %5d  right %5d  nothing %5d  wrong %5d\n",
                        std::string(language_code(language)).c_str(), family.name.c_str(), c.cases, c.right, c.nothing,
                        c.wrong);
            // Cases that gave nothing appear in the printed line but do not fail the test; only a
            // wrong value does.
            if (c.wrong == 0) continue;
            // Failures are collected over all languages and checked once at the end, so one wrong
            // value does not hide those of the languages after it.
            failures += std::string(language_code(language)) + " " + family.name + ": " + std::to_string(c.wrong) +
                        " wrong of " + std::to_string(c.cases) + "\n";
            for (const auto& e : c.wrong_examples) failures += "    " + e + "\n";
        }
    }
    // Pushes the printed table out before the check below writes its message, so the two do not
    // mix.
    std::fflush(stdout);
    EXPECT_TRUE(failures.empty()) << failures;
}

}  // namespace generated_readings
}  // namespace grammar
