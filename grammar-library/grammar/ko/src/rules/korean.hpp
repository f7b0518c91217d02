#pragma once
// What the Korean rule files share.

#include <cstdint>
#include <string>
#include <string_view>

#include "grammar/engine/productions.hpp"

namespace grammar::ko {

// The syllables a Sino-Korean numeral is written with.
inline constexpr std::string_view kSinoSyllables = "일이삼사오육칠팔구십백천만억조";

// Whether a number counts units or names an hour: 공 and 빵 are the zero of
// digits read one by one ("공일공"), never a count ("공연" a show, "공주" a
// princess, "공시" a notice), which says 영 or 0.
inline bool counts(const IntegerValue& v) noexcept { return v.value != 0 || !v.never_alone; }

// The counters written after a number ("3개", "두 개", "삼 층"). Those of
// the native numerals ("두 개", "세 병") follow a digit syllable said apart
// only where it is the word it spells ("이 개" this dog, "이 병" this
// bottle); those of the Sino-Korean ones count it ("삼 층", "이 인분").
inline constexpr std::string_view kNativeCounters =
    "개|명|번|살|잔|장|마리|권|병|그릇|벌|켤레|송이|곳|조각|척|가지";
inline constexpr std::string_view kSinoCounters = "층|인분|배|회|쪽";
// The words the rules of durations read after a count ("3일 동안", "3일 후",
// "3일 전"), where 일 before them is the counter of days; 부터 and 이후 are
// left out: after a day of the month they bound it ("삼일부터", "15일 이후").
inline constexpr std::string_view kDayCountsAfter = "동안|사이에|후|뒤|전|되면|지나|있다가";
inline std::string every_counter() { return std::string(kNativeCounters) + "|" + std::string(kSinoCounters); }
// The particles and copulas written on the word of a value; those after a
// final consonant grouped under their 이: the endings are matched by an
// automaton that follows every alternative at once.
inline constexpr std::string_view kParticles =
    "을|를|가|은|는|에|에서|에게|한테|로|으로|도|만|만큼|까지|부터|와|과|의|랑|하고|보다|처럼|쯤|정도"
    // Bounds and shares of a quantity ("5개이상", "만 원씩"): the quantity
    // is still the one said.
    "|씩|가량|밖에|뿐|조차|마저|라도|나|든지|거나|미만|초과"
    // After a final consonant the copula and the endings on it start with
    // 이; after a vowel they drop it.
    "|이(?:랑|상|하|내|나|든지|거나|라도|다|에요|야|고|며|라고|라는|래요|면|라면|지만|라서|어서|죠|지|네요"
    // 이였 is how the past is often written after a consonant.
    "|(?:었|였)(?:다|어요|어|습니다|고|는데|지만|죠|네요|던))?"
    "|입니다|인(?:데|가요|가)?|예요|야|라고|라는|래요|요|면|라면|지만|라서|여서|죠|네요"
    "|였(?:다|어요|어|습니다|고|는데|지만|죠|네요|던)";

// A weekday's word ("금요일", "금욜"), its syllable in group 1.
inline constexpr std::string_view kWeekdayWord = "(월|화|수|목|금|토|일)(요일|욜)";

// Whether a text ends on a number written in digits or Sino-Korean
// syllables ("12", "십이"), the counter after it taken off.
bool ends_on_a_number(std::string_view text);
// Whether a number's words end in a native numeral ("하나", "스물 다섯", "두").
bool ends_in_native_numeral(std::string_view words);
// Whether a word is a native numeral whole ("두", "세", "다섯"), or a native
// word for a count of days ("하루", "이틀", "사흘").
bool is_native_numeral(std::string_view word);
bool is_a_count_of_days(std::string_view word);
// The native numerals in the form they take alone, before no counter
// ("한", "두", "세", "네", "스무" before one).
inline constexpr std::string_view kNumeralsOwnForms[] = {"하나", "둘", "셋", "넷", "스물"};
// Whether a number's words end in one of them ("하나", "열둘").
inline bool ends_in_a_numerals_own_form(std::string_view words) {
    for (const std::string_view alone : kNumeralsOwnForms) {
        if (words.ends_with(alone)) return true;
    }
    return false;
}
// Whether a text is a number written in Sino-Korean syllables only ("삼",
// "이십"), no digit.
inline bool said_in_sino_syllables(std::string_view text) {
    constexpr std::size_t kSyllable = 3;
    if (text.empty() || text.size() % kSyllable != 0) return false;
    for (std::size_t i = 0; i < text.size(); i += kSyllable) {
        if (kSinoSyllables.find(text.substr(i, kSyllable)) == std::string_view::npos) return false;
    }
    return true;
}

// Whether a text ends on a number and the counter 일 ("12일", "5월 십일"):
// a day of the month as well as a count of days.
bool counts_in_day_numbers(std::string_view text);

// Whether the day's number or count of days over [start, end) ("12일")
// follows another day and 부터 with no 까지 or 동안 after it, nor after its
// weekday ("5월 10일부터 12일"): the end of a span the rules did not build, a
// day of the first day's month, neither the next such day nor twelve days.
bool ends_a_span_of_days(std::string_view sentence, std::uint32_t start, std::uint32_t end);

// Whether a month ("4월", "시월") ends right before `at`, spaces aside: a
// number and 일 after it are its day ("4월 27일 이후" is after 27 April), no
// count of days.
bool said_after_a_month(std::string_view sentence, std::uint32_t at);

// Whether a word that says a count of days starts at `at`, right after a
// day's 일 (일간, or one of kDayCountsAfter glued or after a space): that
// 일 is the counter of days ("이십구일 후" is 29 days on), no day of the
// month.
bool days_counted_after(std::string_view sentence, std::uint32_t at);

// Whether a time took its particle (에, 때: "7시에", "점심때"), which ends its
// phrase: a time after it is said of something else ("7시에 저녁 약속").
bool took_its_particle(const produce::Time& t, std::string_view sentence);

}  // namespace grammar::ko
