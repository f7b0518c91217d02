#pragma once
// French clock readings shared by the date-and-time files: an hour written
// "h" after digits is on the 24-hour clock, and a part of the day said with
// a time of day picks its half of the day.

#include "grammar/engine/time_productions.hpp"
#include "grammar/engine/twelve_hour_clock.hpp"

namespace grammar::fr {

// "<hour> heures", confirmed. Written "h" right after digits ("8h", "8 h"),
// the hour is on the 24-hour clock ("à 8h" said at 10:00 is 08:00 the next
// day); with the word ("huit heures", "8 heures") it may be either half of
// the day.
struct HourWithItsWord {
    GrammarResult<Dimension> operator()(const produce::Time& t, const produce::Text& word) const;
};
inline constexpr HourWithItsWord hour_with_its_word{};

// Both times at once, as `produce::intersect`; where one is a part of the
// day, alone or on a day ("ce soir", "demain matin", "de l'après-midi"), a
// time of day in digits beside it is re-read on the 12-hour clock, so that
// the part picks its half ("à 8h ce soir" is 20:00, "3h de l'après-midi"
// 15:00).
struct IntersectInPartOfDay {
    static constexpr bool kReadsValuesOnly = true;
    GrammarResult<Dimension> operator()(const produce::Time& a, const produce::Time& b) const;
    // Bare numbers read as hours beside a month are its days ("de 4-23 mois
    // prochain").
    GrammarResult<Dimension> operator()(const produce::Time& a, const produce::Time& b, std::string_view sentence) const {
        // Nor is a bare number right before a month's name an hour ("de
        // lundi à 3 novembre").
        if (produce::hour_is_a_day_of_the_month_after(a, b, sentence)) return std::unexpected(rule_error());
        if (produce::joins_hours_to_a_period_without_day(*a, *b)) {
            const bool hours_first = b->constraint->grain() <= Grain::Month;
            const produce::Time& hours = hours_first ? a : b;
            // Otherwise the hours name no day of the period ("en juin de 9h à
            // 11h"): its first day at those hours is no day anyone said.
            auto days = produce::days_said_as_hours(*hours, hours.byte_range(), hours_first ? *b : *a, sentence);
            if (!days) return std::unexpected(rule_error());
            return Dimension(std::move(*days));
        }
        return (*this)(a, b);
    }
    GrammarResult<Dimension> operator()(const produce::Time& a, const produce::Text&, const produce::Time& b,
                                        std::string_view sentence) const {
        return (*this)(a, b, sentence);
    }
};
inline constexpr IntersectInPartOfDay intersect_in_part_of_day{};

}  // namespace grammar::fr
