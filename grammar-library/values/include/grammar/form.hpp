#pragma once
// What kind of time expression a time value came from, as said. Rules test
// the form to decide what may combine ("<day-of-month> <named-month>" wants a
// DayOfMonth or MonthDay form).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "grammar/grain.hpp"

namespace grammar {

struct MonthDayForm {
    std::uint32_t month = 1;
    std::uint32_t day_of_month = 1;
    friend bool operator==(const MonthDayForm&, const MonthDayForm&) = default;
};

struct YearMonthDayForm {
    std::int32_t year = 0;
    std::uint32_t month = 1;
    std::uint32_t day_of_month = 1;
    friend bool operator==(const YearMonthDayForm&, const YearMonthDayForm&) = default;
};

// A clock time as said: an hour, an hour and minute, or an hour, minute and
// second, on the 12- or the 24-hour clock. `minute` and `second` are 0 where
// the kind does not have them.
struct TimeOfDayForm {
    enum class Kind : std::uint8_t { Hour = 0, HourMinute = 1, HourMinuteSecond = 2 };
    Kind kind = Kind::Hour;
    std::uint32_t full_hour = 0;
    std::uint32_t minute = 0;
    std::uint32_t second = 0;
    bool is_12_clock = false;
    // Said by a word that names its half of the day ("noon", "midi"), not a
    // number either half may hold: no part of the day moves it.
    bool names_its_half = false;

    static TimeOfDayForm hour(std::uint32_t h, bool is_12_clock) {
        return {Kind::Hour, h, 0, 0, is_12_clock, false};
    }
    // A whole hour named by its word, on the 24-hour clock ("noon", "midnight").
    static TimeOfDayForm named_hour(std::uint32_t h) { return {Kind::Hour, h, 0, 0, false, true}; }
    static TimeOfDayForm hour_minute(std::uint32_t h, std::uint32_t m, bool is_12_clock) {
        return {Kind::HourMinute, h, m, 0, is_12_clock, false};
    }
    static TimeOfDayForm hour_minute_second(std::uint32_t h, std::uint32_t m, std::uint32_t s,
                                            bool is_12_clock) {
        return {Kind::HourMinuteSecond, h, m, s, is_12_clock, false};
    }
    friend bool operator==(const TimeOfDayForm&, const TimeOfDayForm&) = default;
};

enum class PartOfDayForm : std::uint8_t { Morning = 0, Afternoon = 1, Evening = 2, Night = 3, None = 4 };

enum class Position : std::uint8_t { Start = 0, Middle = 1, End = 2 };

class Form;

namespace forms {
struct Cycle { Grain grain; };
struct Year { std::int32_t year; };
struct Month { std::uint32_t month; };
struct DayOfMonth {};
struct MonthDay { std::optional<MonthDayForm> value; };
struct YearMonthDay { std::optional<YearMonthDayForm> value; };
struct TimeOfDay { TimeOfDayForm value; };
struct DayOfWeek { bool not_immediate; };
struct PartOfDay { PartOfDayForm value; };
// The week-end is told from the other parts of a week: hours said with it
// fall on its days, not on the evening it starts.
struct PartOfWeek { bool week_end = false; };
struct PartOfMonth {};
struct PartOfYear {};
// A part (start, middle, end) of another form. The inner form is owned and
// deep-copied with its holder.
struct PartOfForm {
    PartOfForm(Form inner, Position position);
    PartOfForm(const PartOfForm& other);
    PartOfForm(PartOfForm&&) noexcept = default;
    PartOfForm& operator=(const PartOfForm& other);
    PartOfForm& operator=(PartOfForm&&) noexcept = default;
    ~PartOfForm();

    const Form& inner_form() const { return *inner_; }
    Position position;

private:
    std::unique_ptr<Form> inner_;
};
struct Meal {};
struct Celebration {};
struct Empty {};
}  // namespace forms

// The variant codes, in the order of the alternatives.
enum class FormKind : std::uint8_t {
    Cycle = 0,
    Year = 1,
    Month = 2,
    DayOfMonth = 3,
    MonthDay = 4,
    YearMonthDay = 5,
    TimeOfDay = 6,
    DayOfWeek = 7,
    PartOfDay = 8,
    PartOfWeek = 9,
    PartOfMonth = 10,
    PartOfYear = 11,
    PartOfForm = 12,
    Meal = 13,
    Celebration = 14,
    Empty = 15,
};

class Form {
public:
    using Variant =
        std::variant<forms::Cycle, forms::Year, forms::Month, forms::DayOfMonth, forms::MonthDay,
                     forms::YearMonthDay, forms::TimeOfDay, forms::DayOfWeek, forms::PartOfDay,
                     forms::PartOfWeek, forms::PartOfMonth, forms::PartOfYear, forms::PartOfForm,
                     forms::Meal, forms::Celebration, forms::Empty>;

    Form() : value_(forms::Empty{}) {}
    template <class T>
        requires std::is_constructible_v<Variant, T&&>
    Form(T&& alternative) : value_(std::forward<T>(alternative)) {}

    // Copying a form is a deep copy (see clone).
    Form(const Form&) = default;
    Form(Form&&) noexcept = default;
    Form& operator=(const Form&) = default;
    Form& operator=(Form&&) noexcept = default;

    static Form empty() { return Form{forms::Empty{}}; }
    static Form cycle(Grain g) { return Form{forms::Cycle{g}}; }
    static Form year(std::int32_t y) { return Form{forms::Year{y}}; }
    static Form month(std::uint32_t m) { return Form{forms::Month{m}}; }
    static Form day_of_month() { return Form{forms::DayOfMonth{}}; }
    static Form month_day(std::optional<MonthDayForm> v) { return Form{forms::MonthDay{v}}; }
    static Form year_month_day(std::optional<YearMonthDayForm> v) {
        return Form{forms::YearMonthDay{v}};
    }
    static Form time_of_day(TimeOfDayForm v) { return Form{forms::TimeOfDay{v}}; }
    static Form day_of_week(bool not_immediate) { return Form{forms::DayOfWeek{not_immediate}}; }
    static Form part_of_day(PartOfDayForm v) { return Form{forms::PartOfDay{v}}; }
    static Form part_of_form(Form inner, Position p) {
        return Form{forms::PartOfForm{std::move(inner), p}};
    }

    FormKind kind() const noexcept { return static_cast<FormKind>(value_.index()); }
    template <class T>
    const T* get_if() const noexcept { return std::get_if<T>(&value_); }
    template <class T>
    bool is() const noexcept { return std::holds_alternative<T>(value_); }
    const Variant& variant() const noexcept { return value_; }

    // A deep copy: a PartOfForm gets newly allocated inner forms.
    Form clone() const { return *this; }

private:
    Variant value_;
};

// Debug texts, as quoted in error messages: Year(2019), Cycle(Week),
// DayOfWeek { not_immediate: false },
// MonthDay(Some(MonthDayForm { month: 3, day_of_month: 14 })),
// PartOfForm(PartOfForm { inner_form: Month(3), position: Start }).
std::string debug_text(const Form& form);
std::string debug_text(const TimeOfDayForm& tod);
std::string_view debug_text(PartOfDayForm p) noexcept;
std::string_view debug_text(Position p) noexcept;

}  // namespace grammar
