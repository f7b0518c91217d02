/*
 * Gives each time grain its name, as error and debug texts print it; a value outside the
 * enumeration gives a question mark.
 */
#include "grammar/grain.hpp"

namespace grammar {

std::string_view grain_name(Grain g) noexcept {
    switch (g) {
        case Grain::Year: return "Year";
        case Grain::Quarter: return "Quarter";
        case Grain::Month: return "Month";
        case Grain::Week: return "Week";
        case Grain::Day: return "Day";
        case Grain::Hour: return "Hour";
        case Grain::Minute: return "Minute";
        case Grain::Second: return "Second";
    }
    return "?";
}

}  // namespace grammar
