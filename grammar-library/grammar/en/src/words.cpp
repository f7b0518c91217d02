/*
 * Helpers that turn a scale word into its value, look at the text just before a match, and move a
 * twelve onto the 12-hour clock. The text checks take the whole sentence and an offset and only
 * read backwards from it. Failures of a word lookup or of building a time go back to the caller as
 * the error result.
 */
#include "words.hpp"

#include <algorithm>
#include <cctype>

#include "grammar/engine/neighbours.hpp"
#include "grammar/time_values.hpp"
#include "vokra/common/try.hpp"

namespace grammar::en {

// The power found for the word becomes the grain, and the value is built by repeated
// multiplication: "million" gives 6, so 1 is multiplied by ten six times to 1000000. An unknown
// word returns the lookup's error.
GrammarResult<Scale> scale_of(std::string_view word) {
    VOKRA_TRY_ASSIGN(const std::int64_t power, lookup_number_word(kScalePowers, word));
    Scale s{1, static_cast<std::uint8_t>(power)};
    for (std::int64_t e = 0; e < power; ++e) s.value *= 10;
    return s;
}

bool previous_word_is(std::string_view sentence, std::uint32_t offset, std::span<const std::string_view> words) {
    std::size_t end = std::min<std::size_t>(offset, sentence.size());
    while (end > 0 && (sentence[end - 1] == ' ' || sentence[end - 1] == '\t')) --end;
    // Only letters belong to the word, so "twenty-five " yields "five", and a digit or punctuation
    // mark right before the gap leaves it empty.
    std::size_t start = end;
    while (start > 0 && std::isalpha(static_cast<unsigned char>(sentence[start - 1])) != 0) --start;
    const std::string_view word = sentence.substr(start, end - start);
    return std::ranges::find(words, word) != words.end();
}

bool after_a_count(std::string_view sentence, std::uint32_t start) {
    // Any unit counted: "two hours past noon", "three days past the 5th".
    static constexpr std::string_view kMinuteWords[] = {
        "sec",  "secs",  "second", "seconds", "min",   "mins",   "minute", "minutes", "quarter", "quarters",
        "hour", "hours", "hr",     "hrs",     "day",   "days",   "week",   "weeks",   "month",   "months",
        "year", "years"};
    std::size_t end = std::min<std::size_t>(start, sentence.size());
    while (end > 0 && (sentence[end - 1] == ' ' || sentence[end - 1] == '\t')) --end;
    // previous_word_is gathers letters only, so a count in digits, as in "15 past", has to be
    // caught here.
    if (end > 0 && std::isdigit(static_cast<unsigned char>(sentence[end - 1])) != 0) return true;
    return previous_word_is(sentence, start, kNumberWordsBeforeACount) || previous_word_is(sentence, start, kMinuteWords);
}

bool said_as_a_verb(std::string_view sentence, std::uint32_t at) {
    static constexpr std::string_view kBeforeAVerb[] = {
        "will", "would", "should", "could", "can", "may", "might", "must", "shall", "won't", "wouldn't",
        "shouldn't", "couldn't", "can't", "cannot", "do", "does", "did", "don't", "doesn't", "didn't", "to",
        "it", "they", "we", "you", "i",
    };
    const std::string_view before = word_before(sentence, at);
    // The endings cover contractions such as "they'll" and "she'd" without listing each one.
    return is_one_of(before, kBeforeAVerb) || before.ends_with("'ll") || before.ends_with("'d");
}

GrammarResult<TimeValue> twelve_on_the_twelve_hour_clock(const TimeValue& t) {
    const auto* tod = t.form.get_if<forms::TimeOfDay>();
    if (tod == nullptr || tod->value.full_hour != 12 || tod->value.is_12_clock) return t;
    const TimeOfDayForm& f = tod->value;
    // The form is rebuilt at the same detail, so 12:30 keeps its minute and changes only its
    // clock.
    GrammarResult<TimeValue> twelve = f.kind == TimeOfDayForm::Kind::Hour ? make_hour(12, true)
                                      : f.kind == TimeOfDayForm::Kind::HourMinute
                                          ? make_hour_minute(12, f.minute, true)
                                          : make_hour_minute_second(12, f.minute, f.second, true);
    if (!twelve) return twelve;
    // The value is newly made, so these marks must be copied over from t.
    twelve->latent = t.latent;
    twelve->precision = t.precision;
    return twelve;
}

}  // namespace grammar::en
