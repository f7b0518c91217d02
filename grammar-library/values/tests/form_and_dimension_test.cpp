/*
 * Checks the debug notation of forms and dimensions, what clone() copies and what it shares, and
 * the number behind a dimension's kind. Nested forms must come out of a clone as separate objects,
 * while a time's constraint stays one object held by both sides. Much of the comparison goes
 * through debug_text, so a field that the text left out would go unnoticed there. Where ownership
 * matters, the source is destroyed before the copy is read.
 */
#include <gtest/gtest.h>

#include "grammar/dimension.hpp"
#include "grammar/form.hpp"

namespace grammar {
namespace {

// Whole strings are compared, so spacing, field order and names are all fixed. An absent month and
// day prints as None and a present one as Some(...). A part of a form prints its inner form in
// place: month 3 with Start gives inner_form: Month(3).
TEST(FormDebugText, MatchesTheNotationQuotedInMessages) {
    struct Case {
        Form form;
        const char* text;
    };
    const Case cases[] = {
        {Form::day_of_month(), "DayOfMonth"},
        {Form{forms::Meal{}}, "Meal"},
        {Form::empty(), "Empty"},
        {Form::year(2019), "Year(2019)"},
        {Form::year(-44), "Year(-44)"},
        {Form::cycle(Grain::Week), "Cycle(Week)"},
        {Form::part_of_day(PartOfDayForm::Morning), "PartOfDay(Morning)"},
        {Form::day_of_week(false), "DayOfWeek { not_immediate: false }"},
        {Form::month_day(std::nullopt), "MonthDay(None)"},
        {Form::month_day(MonthDayForm{3, 14}),
         "MonthDay(Some(MonthDayForm { month: 3, day_of_month: 14 }))"},
        {Form::year_month_day(YearMonthDayForm{2019, 3, 14}),
         "YearMonthDay(Some(YearMonthDayForm { year: 2019, month: 3, day_of_month: 14 }))"},
        {Form::time_of_day(TimeOfDayForm::hour(5, true)),
         "TimeOfDay(Hour { full_hour: 5, is_12_clock: true })"},
        {Form::time_of_day(TimeOfDayForm::hour_minute(17, 5, false)),
         "TimeOfDay(HourMinute { full_hour: 17, minute: 5, is_12_clock: false })"},
        {Form::time_of_day(TimeOfDayForm::hour_minute_second(1, 2, 3, false)),
         "TimeOfDay(HourMinuteSecond { full_hour: 1, minute: 2, second: 3, is_12_clock: false })"},
        {Form::part_of_form(Form::month(3), Position::Start),
         "PartOfForm(PartOfForm { inner_form: Month(3), position: Start })"},
    };
    for (const auto& c : cases) EXPECT_EQ(debug_text(c.form), c.text);
}

TEST(FormClone, NestedPartOfFormIsCopiedDeeply) {
    // Declared outside the block so that it outlives the original; a copy that still pointed at
    // the original's inner forms would be read after they are destroyed.
    auto copy = std::make_unique<Form>();
    const std::string expected =
        "PartOfForm(PartOfForm { inner_form: PartOfForm(PartOfForm { inner_form: "
        "DayOfWeek { not_immediate: true }, position: End }), position: Middle })";
    {
        Form original = Form::part_of_form(
            Form::part_of_form(Form::day_of_week(true), Position::End), Position::Middle);
        *copy = original.clone();
        // Two levels are compared by address, since a clone that copied only the outer one would
        // print the same text while sharing the innermost form.
        const auto* outer_a = original.get_if<forms::PartOfForm>();
        const auto* outer_b = copy->get_if<forms::PartOfForm>();
        ASSERT_TRUE(outer_a && outer_b);
        EXPECT_NE(&outer_a->inner_form(), &outer_b->inner_form());
        const auto* inner_a = outer_a->inner_form().get_if<forms::PartOfForm>();
        const auto* inner_b = outer_b->inner_form().get_if<forms::PartOfForm>();
        ASSERT_TRUE(inner_a && inner_b);
        EXPECT_NE(&inner_a->inner_form(), &inner_b->inner_form());
    }
    // The original is gone; the copy still reads whole (the sanitizers watch this).
    EXPECT_EQ(debug_text(*copy), expected);
    EXPECT_EQ(copy->kind(), FormKind::PartOfForm);
}

// A constraint with fixed grains and an empty walker; the test needs only its identity and its
// owner count.
class CountingConstraint final : public TimeConstraint {
public:
    Grain grain() const override { return Grain::Hour; }
    Grain period_grain() const override { return Grain::Day; }
    BiWalker to_walker(const Interval&, const TimeContext&) const override { return {}; }
};

TEST(DimensionClone, TimeSharesTheConstraintAndCopiesTheRest) {
    auto constraint = std::make_shared<const CountingConstraint>();
    // A weak_ptr watches the owner count without adding to it. The shared_ptr is moved into t and
    // from there into the original, so the test itself keeps no share that would raise the counts
    // below.
    std::weak_ptr<const TimeConstraint> watch = constraint;
    auto copy = std::make_unique<Dimension>(TimeValue{});
    {
        TimeValue t;
        t.constraint = std::move(constraint);
        t.form = Form::part_of_form(Form::month(2), Position::End);
        t.direction = BoundedDirection{Bound::EndOnlyInterval, Direction::Before};
        t.precision = Precision::Approximate;
        t.latent = true;
        t.report_mode = ReportMode::NeverAlone;
        Dimension original(std::move(t));
        *copy = original.clone();
        // The original and the copy hold one share each; a clone that duplicated the constraint
        // would leave 1 here. At the end of the block the original's share goes and the copy's
        // alone remains.
        EXPECT_EQ(watch.use_count(), 2);
        const auto* a = original.get_if<TimeValue>();
        const auto* b = copy->get_if<TimeValue>();
        EXPECT_EQ(a->constraint.get(), b->constraint.get());
        EXPECT_NE(&a->form.get_if<forms::PartOfForm>()->inner_form(),
                  &b->form.get_if<forms::PartOfForm>()->inner_form());
    }
    EXPECT_EQ(watch.use_count(), 1);
    const auto* t = copy->get_if<TimeValue>();
    EXPECT_EQ(copy->kind(), DimensionKind::Time);
    EXPECT_EQ((t->direction), (BoundedDirection{Bound::EndOnlyInterval, Direction::Before}));
    EXPECT_EQ(t->precision, Precision::Approximate);
    EXPECT_TRUE(t->latent);
    EXPECT_EQ(t->report_mode, ReportMode::NeverAlone);
    EXPECT_EQ(debug_text(t->form), "PartOfForm(PartOfForm { inner_form: Month(2), position: End })");
    copy.reset();
    EXPECT_TRUE(watch.expired());
}

TEST(DimensionClone, DurationKeepsAbsentGrainsAbsent) {
    DurationAmount d;
    d.period.set(Grain::Hour, 2);
    // A count of zero is present, not absent: present_count() is 2 with Hour at 2 and Minute at 0,
    // and the text prints Minute: 0. Code that took zero for missing would lose this entry.
    d.period.set(Grain::Minute, 0);
    d.combination = false;
    Dimension original(d);
    Dimension copy = original.clone();
    const auto& p = copy.get_if<DurationAmount>()->period;
    EXPECT_EQ(p.present_count(), 2);
    EXPECT_EQ(p.get(Grain::Hour), 2);
    EXPECT_TRUE(p.has(Grain::Minute));
    EXPECT_EQ(p.get(Grain::Minute), 0);
    for (Grain g : {Grain::Year, Grain::Quarter, Grain::Month, Grain::Week, Grain::Day,
                    Grain::Second}) {
        EXPECT_FALSE(p.has(g)) << grain_name(g);
    }
    EXPECT_EQ(debug_text(copy),
              "Duration(DurationAmount { period: Period { Hour: 2, Minute: 0 }, precision: Exact, "
              "prefixed: false, suffixed: false, combination: Some(false) })");
}

TEST(DimensionClone, KeepsEveryStateOfOptionalBooleansAndPrecision) {
    // The three states are unset, false and true. Unset must not collapse into false:
    // duration_add, for one, gives true for true with unset but false for true with false.
    for (std::optional<bool> combination : {std::optional<bool>{}, std::optional<bool>{false},
                                            std::optional<bool>{true}}) {
        IntegerValue few{.value = 3, .combination = combination,
                         .precision = Precision::Approximate};
        Dimension copy = Dimension(few).clone();
        ASSERT_NE(copy.integer(), nullptr);
        EXPECT_EQ(copy.integer()->combination, combination);
        EXPECT_EQ(copy.integer()->precision, Precision::Approximate);
        EXPECT_EQ(copy.kind(), DimensionKind::Number);

        FloatValue f{.value = 1.5f, .combination = combination};
        EXPECT_EQ(Dimension(f).clone().float_number()->combination, combination);
    }
}

TEST(DimensionKinds, CodesFollowTheStashNumbering) {
    struct Case {
        Dimension value;
        DimensionKind kind;
        int code;
    };
    // An integer and a float share DimensionKind::Number and code 0, so the kind alone does not
    // tell which of integer() and float_number() will answer. The codes are written as literals so
    // that reordering the enumerators shows up here.
    const Case cases[] = {
        {IntegerValue{.value = 1}, DimensionKind::Number, 0},
        {FloatValue{.value = 1.0f}, DimensionKind::Number, 0},
        {MoneyValue{.value = 2.0f, .unit = "EUR"}, DimensionKind::AmountOfMoney, 1},
        {OrdinalNumber{.value = 3}, DimensionKind::Ordinal, 2},
        {TemperatureReading{.value = 20.0f}, DimensionKind::Temperature, 3},
        {MoneyUnit{"USD"}, DimensionKind::MoneyUnit, 4},
        {TimeValue{}, DimensionKind::Time, 5},
        {DurationAmount{}, DimensionKind::Duration, 6},
        {Percentage{50.0f}, DimensionKind::Percentage, 7},
        {CycleValue{true, Grain::Week}, DimensionKind::Cycle, 8},
        {UnitOfDuration{Grain::Hour}, DimensionKind::UnitOfDuration, 9},
        {RelativeMinute{-15}, DimensionKind::RelativeMinute, 10},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.value.kind(), c.kind) << debug_text(c.value);
        EXPECT_EQ(static_cast<int>(c.value.kind()), c.code);
        Dimension copy = c.value.clone();
        EXPECT_EQ(debug_text(copy), debug_text(c.value));
    }
}

}  // namespace
}  // namespace grammar
