/*
 * Looks up the integer or float inside a Dimension and renders dimension values as debug text. The
 * text starts at debug_text(const Dimension&), which visits the variant with DimensionText; the
 * overload for the held type writes its name and fields and hands optionals, precisions and times
 * to the smaller helpers. A time goes on to the text of its form, so that output nests. Nothing is
 * cached or shared: each call reads its argument and builds a new string.
 */
#include "grammar/dimension.hpp"

#include <fmt/format.h>

namespace grammar {

// Looks through two variants, first for a number and then for an integer in it, so null means
// either some other dimension or a float. The pointer leads into this Dimension and must not
// outlive it or the value it holds.
const IntegerValue* Dimension::integer() const noexcept {
    const auto* number = std::get_if<NumberPayload>(&value_);
    return number ? std::get_if<IntegerValue>(number) : nullptr;
}

// No conversion takes place: a number held as the integer 3 gives null here, so a caller that
// accepts both kinds has to ask integer() as well.
const FloatValue* Dimension::float_number() const noexcept {
    const auto* number = std::get_if<NumberPayload>(&value_);
    return number ? std::get_if<FloatValue>(number) : nullptr;
}

// The views returned refer to string literals and stay valid for the whole run. "?" is reached
// only by a value outside the listed kinds.
std::string_view dimension_kind_name(DimensionKind kind) noexcept {
    switch (kind) {
        case DimensionKind::Number: return "Number";
        case DimensionKind::AmountOfMoney: return "AmountOfMoney";
        case DimensionKind::Ordinal: return "Ordinal";
        case DimensionKind::Temperature: return "Temperature";
        case DimensionKind::MoneyUnit: return "MoneyUnit";
        case DimensionKind::Time: return "Time";
        case DimensionKind::Duration: return "Duration";
        case DimensionKind::Percentage: return "Percentage";
        case DimensionKind::Cycle: return "Cycle";
        case DimensionKind::UnitOfDuration: return "UnitOfDuration";
        case DimensionKind::RelativeMinute: return "RelativeMinute";
    }
    return "?";
}

std::string_view debug_text(Precision p) noexcept {
    return p == Precision::Exact ? "Exact" : "Approximate";
}

namespace {

// Keeps an absent flag apart from a false one: "None" against "Some(false)".
std::string opt_text(const std::optional<bool>& v) {
    return v ? fmt::format("Some({})", *v) : std::string("None");
}

// fmt prints a uint8_t as a number, not as a character: 3 gives "Some(3)".
std::string opt_text(const std::optional<std::uint8_t>& v) {
    return v ? fmt::format("Some({})", *v) : std::string("None");
}

// The quotes tell a held text from an absent one: a unit spelled None would read Some("None").
std::string opt_text(const std::optional<std::string_view>& v) {
    return v ? fmt::format("Some(\"{}\")", *v) : std::string("None");
}

std::string_view bound_name(Bound b) {
    switch (b) {
        case Bound::End: return "End";
        case Bound::EndOnlyInterval: return "EndOnlyInterval";
        case Bound::Start: return "Start";
    }
    return "?";
}

// std::visit needs a call for each alternative of the variant, so a new one that no overload
// accepts stops the build here. In the format strings a doubled brace prints as one.
struct DimensionText {
    std::string operator()(const NumberPayload& n) const {
        if (const auto* i = std::get_if<IntegerValue>(&n)) {
            return fmt::format(
                "Number(Integer {{ value: {}, grain: {}, group: {}, prefixed: {}, suffixed: {}, "
                "combination: {}, precision: {}, never_alone: {} }})",
                i->value, opt_text(i->grain), i->group, i->prefixed, i->suffixed,
                opt_text(i->combination), debug_text(i->precision), i->never_alone);
        }
        // Reached only when the number is no integer; std::get throws if it is not a float either,
        // so a third kind of number would need its own branch above.
        const auto& f = std::get<FloatValue>(n);
        return fmt::format(
            "Number(Float {{ value: {}, prefixed: {}, suffixed: {}, combination: {}, "
            "precision: {} }})",
            f.value, f.prefixed, f.suffixed, opt_text(f.combination), debug_text(f.precision));
    }
    std::string operator()(const MoneyValue& m) const {
        return fmt::format("AmountOfMoney(MoneyValue {{ value: {}, unit: {}, precision: {} }})",
                           m.value, opt_text(m.unit), debug_text(m.precision));
    }
    std::string operator()(const OrdinalNumber& o) const {
        return fmt::format("Ordinal(OrdinalNumber {{ value: {}, prefixed: {}, grain: {} }})",
                           o.value, o.prefixed, opt_text(o.grain));
    }
    std::string operator()(const TemperatureReading& t) const {
        return fmt::format(
            "Temperature(TemperatureReading {{ value: {}, unit: {}, latent: {} }})", t.value,
            opt_text(t.unit), t.latent);
    }
    std::string operator()(const MoneyUnit& u) const {
        return fmt::format("MoneyUnit(\"{}\")", u.code);
    }
    std::string operator()(const TimeValue& t) const {
        return fmt::format("Time({})", debug_text(t));
    }
    std::string operator()(const DurationAmount& d) const {
        return fmt::format(
            "Duration(DurationAmount {{ period: {}, precision: {}, prefixed: {}, suffixed: {}, "
            "combination: {} }})",
            debug_text(d.period), debug_text(d.precision), d.prefixed, d.suffixed,
            opt_text(d.combination));
    }
    std::string operator()(const Percentage& p) const {
        return fmt::format("Percentage({})", p.value);
    }
    std::string operator()(const CycleValue& c) const {
        return fmt::format("Cycle(CycleValue {{ marker: {}, grain: {} }})", c.marker,
                           grain_name(c.grain));
    }
    std::string operator()(const UnitOfDuration& u) const {
        return fmt::format("UnitOfDuration({})", grain_name(u.grain));
    }
    std::string operator()(const RelativeMinute& r) const {
        return fmt::format("RelativeMinute({})", r.minutes);
    }
};

}  // namespace

// Anything but After prints as "Before".
std::string debug_text(const BoundedDirection& d) {
    return fmt::format("BoundedDirection {{ bound: {}, direction: {} }}", bound_name(d.bound),
                       d.direction == Direction::After ? "After" : "Before");
}

// Shows only the grain of the constraint, not what it matches: the 3rd and the 4th of the month
// give the same text. said_weekdays is left out as well, so equal texts do not prove equal times;
// same_time and identical_times compare those. A time without a constraint prints grain None, as
// there is nothing to ask for a grain, and the report mode appears as its enumerator's number.
std::string debug_text(const TimeValue& t) {
    return fmt::format(
        "TimeValue {{ grain: {}, form: {}, direction: {}, precision: {}, latent: {}, "
        "report_mode: {} }}",
        t.constraint ? grain_name(t.constraint->grain()) : std::string_view("None"),
        debug_text(t.form),
        t.direction ? fmt::format("Some({})", debug_text(*t.direction)) : std::string("None"),
        debug_text(t.precision), t.latent, static_cast<int>(t.report_mode));
}

std::string debug_text(const Dimension& d) { return std::visit(DimensionText{}, d.variant()); }

}  // namespace grammar
