/*
 * Manages the copies of a form that is part of another form, and renders forms as debug text.
 * PartOfForm owns its inner Form on the heap, so copying one copies the whole chain below it.
 * debug_text(const Form&) visits the variant with FormText, which calls it again for an inner
 * form, so the text nests as deep as the form does.
 */
#include "grammar/form.hpp"

#include <fmt/format.h>

namespace grammar {

namespace forms {

// The inner form sits behind a pointer because a Form can itself hold a PartOfForm; held by value,
// the type would contain itself.
PartOfForm::PartOfForm(Form inner, Position p)
    : position(p), inner_(std::make_unique<Form>(std::move(inner))) {}

// Makes a deep copy, so the two objects never share an inner form. It reads through other.inner_,
// which must therefore not be null.
PartOfForm::PartOfForm(const PartOfForm& other)
    : position(other.position), inner_(std::make_unique<Form>(*other.inner_)) {}

PartOfForm& PartOfForm::operator=(const PartOfForm& other) {
    if (this != &other) {
        // The new copy is complete before the old inner form is released and before position
        // changes, so a copy that throws leaves this object as it was.
        inner_ = std::make_unique<Form>(*other.inner_);
        position = other.position;
    }
    return *this;
}

// Defined where Form is a complete type, which unique_ptr needs to delete it.
PartOfForm::~PartOfForm() = default;

}  // namespace forms

std::string_view debug_text(PartOfDayForm p) noexcept {
    switch (p) {
        case PartOfDayForm::Morning: return "Morning";
        case PartOfDayForm::Afternoon: return "Afternoon";
        case PartOfDayForm::Evening: return "Evening";
        case PartOfDayForm::Night: return "Night";
        // None is a value of its own and prints as such; "?" stands for a number outside the
        // enumeration.
        case PartOfDayForm::None: return "None";
    }
    return "?";
}

std::string_view debug_text(Position p) noexcept {
    switch (p) {
        case Position::Start: return "Start";
        case Position::Middle: return "Middle";
        case Position::End: return "End";
    }
    return "?";
}

// The kind decides which fields are read, so an Hour shows no minute even if one is set. A
// HourMinute with full_hour 15 and minute 30 on the 24-hour clock gives "HourMinute { full_hour:
// 15, minute: 30, is_12_clock: false }".
std::string debug_text(const TimeOfDayForm& t) {
    switch (t.kind) {
        case TimeOfDayForm::Kind::Hour:
            return fmt::format("Hour {{ full_hour: {}, is_12_clock: {} }}", t.full_hour,
                               t.is_12_clock);
        case TimeOfDayForm::Kind::HourMinute:
            return fmt::format("HourMinute {{ full_hour: {}, minute: {}, is_12_clock: {} }}",
                               t.full_hour, t.minute, t.is_12_clock);
        case TimeOfDayForm::Kind::HourMinuteSecond:
            return fmt::format(
                "HourMinuteSecond {{ full_hour: {}, minute: {}, second: {}, is_12_clock: {} }}",
                t.full_hour, t.minute, t.second, t.is_12_clock);
    }
    return "?";
}

namespace {

struct FormText {
    std::string operator()(const forms::Cycle& f) const {
        return fmt::format("Cycle({})", grain_name(f.grain));
    }
    std::string operator()(const forms::Year& f) const { return fmt::format("Year({})", f.year); }
    std::string operator()(const forms::Month& f) const {
        return fmt::format("Month({})", f.month);
    }
    // Prints the name alone, so the text does not tell which day is meant.
    std::string operator()(const forms::DayOfMonth&) const { return "DayOfMonth"; }
    std::string operator()(const forms::MonthDay& f) const {
        // The form may carry no month and day; this test has to come before value is read.
        if (!f.value) return "MonthDay(None)";
        return fmt::format("MonthDay(Some(MonthDayForm {{ month: {}, day_of_month: {} }}))",
                           f.value->month, f.value->day_of_month);
    }
    std::string operator()(const forms::YearMonthDay& f) const {
        if (!f.value) return "YearMonthDay(None)";
        return fmt::format(
            "YearMonthDay(Some(YearMonthDayForm {{ year: {}, month: {}, day_of_month: {} }}))",
            f.value->year, f.value->month, f.value->day_of_month);
    }
    std::string operator()(const forms::TimeOfDay& f) const {
        return fmt::format("TimeOfDay({})", debug_text(f.value));
    }
    std::string operator()(const forms::DayOfWeek& f) const {
        return fmt::format("DayOfWeek {{ not_immediate: {} }}", f.not_immediate);
    }
    std::string operator()(const forms::PartOfDay& f) const {
        return fmt::format("PartOfDay({})", debug_text(f.value));
    }
    // Leaves out week_end, so a week-end and another part of the week read the same.
    std::string operator()(const forms::PartOfWeek&) const { return "PartOfWeek"; }
    std::string operator()(const forms::PartOfMonth&) const { return "PartOfMonth"; }
    std::string operator()(const forms::PartOfYear&) const { return "PartOfYear"; }
    // Recurses through debug_text(const Form&): the start of March gives "PartOfForm(PartOfForm {
    // inner_form: Month(3), position: Start })".
    std::string operator()(const forms::PartOfForm& f) const {
        return fmt::format("PartOfForm(PartOfForm {{ inner_form: {}, position: {} }})",
                           debug_text(f.inner_form()), debug_text(f.position));
    }
    std::string operator()(const forms::Meal&) const { return "Meal"; }
    std::string operator()(const forms::Celebration&) const { return "Celebration"; }
    std::string operator()(const forms::Empty&) const { return "Empty"; }
};

}  // namespace

std::string debug_text(const Form& form) { return std::visit(FormText{}, form.variant()); }

}  // namespace grammar
