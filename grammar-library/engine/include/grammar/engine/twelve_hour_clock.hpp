#pragma once
// Times of day read again on the 12-hour clock: digits a language reads on
// the 24-hour clock ("8h30", "7:56:30") may still be said with a word that
// names the half of the day ("du soir", "pm").

#include "grammar/engine/productions.hpp"
#include "grammar/time_values.hpp"

namespace grammar {

// A time of day read again on the clock asked, its precision kept; any
// other time is unchanged.
GrammarResult<TimeValue> on_clock(const TimeValue& t, bool twelve_hour);

// The time of day re-read on the 12-hour clock: an hour from 1 to 12 on the
// 24-hour clock may then be either half of the day. Any other time is
// unchanged.
GrammarResult<TimeValue> on_twelve_hour_clock(const TimeValue& t);

// A span from one bare clock time to a later one, both below noon and
// written on the 24-hour clock ("de 7h à 9h"), said with a part of the day
// ("demain soir"): re-read on the 12-hour clock where the part then holds
// it whole, so that the part places both ends (19:00-21:00) as it places a
// single clock time. Any other span, or one the part would not hold whole,
// is unchanged; a meal's hours name no half of the day.
TimeValue span_in_part_of_day(const TimeValue& span, const TimeValue& part);

}  // namespace grammar

namespace grammar::produce {

// A time of day and the written "am" or "pm" after it, group 1 of the text
// "a" or "p": the time in that half of the day, re-read on the 12-hour clock
// first ("7:56:30 pm" is 19:56:30 where digits are on the 24-hour clock).
struct InWrittenHalfOfDay {
    GrammarResult<Dimension> operator()(const Time& t, const Text& half) const;
};
inline constexpr InWrittenHalfOfDay in_written_half_of_day{};

}  // namespace grammar::produce
