#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine_support.hpp"
#include "grammar/engine/parse.hpp"
#include "grammar/engine/predicates.hpp"
#include "grammar/engine/productions.hpp"
#include "grammar/engine/rule.hpp"
#include "grammar/resolve.hpp"
#include "grammar/testing/stash_readings.hpp"
#include "vokra/common/try.hpp"

namespace grammar {
namespace {

using engine_test::kDetailed;

constexpr produce::Currency kCurrencies[] = {
    {"EUR", "euros?|€", "EUR"},
    {"cent", "cents?", "cent"},
    {"unnamed", "bucks?", ""},
    {"$", R"(\$|dollars?)", "$"},
};
constexpr NumberWord kOrdinals[] = {{"first", 1}, {"second", 2}, {"hundredth", 100}};

// A small grammar made only of the shared productions, with German-style
// separators ("1.234,5").
RuleSet quantity_kit_grammar() {
    RuleSetBuilder b(kDetailed, {});
    const auto add = [](GrammarResult<void> r) { EXPECT_TRUE(r) << (r ? "" : r.error().display()); };
    add(b.rule("integer (numeric)").text(R"((\d{1,18}))").produce(produce::digits_alone));
    add(b.rule("integer with thousands separator .").text(R"((\d{1,3}(\.\d\d\d){1,5}))").produce(
        produce::grouped_digits('.').alone()));
    add(b.rule("decimal number").text(R"((\d*,\d+))").produce(produce::decimal_digits(',').alone()));
    add(b.rule("decimal with thousands separator").text(R"((\d+(\.\d\d\d)+,\d+))").produce(
        produce::grouped_decimal_digits('.', ',')));
    add(b.rule("minus").text("-|minus").number(pred::not_prefixed).produce(produce::negative));
    add(b.rule("thousand").text("thousand").produce(produce::constant(1000, 3)));
    add(b.rule("number thousands").number(scale_count).text("thousand").produce(produce::scaled(3)));
    add(b.rule("million").text("(?:(half) a )?million").produce(produce::scale_word(1000000, 6)));
    add(b.rule("number millions").number(scale_count).text("million( and a half)?").produce(produce::scaled(6)));
    add(b.rule("intersect").number(pred::integer_grain_above(1)).number().produce(produce::composed));
    add(b.rule("ordinal words").text("(first|second|hundredth)").produce(produce::table_ordinal(kOrdinals)));
    add(b.rule("thousands ordinal").integer(pred::integer_between(1000, 999999)).ordinal().produce(
        produce::thousands_then_ordinal));
    add(b.rule("intersect (X cents)").amount_of_money(pred::not_in_cents).amount_of_money(pred::in_cents).produce(
        produce::plus_cents));
    add(b.rule("intersect").amount_of_money(pred::whole_not_in_cents).number().produce(
        [](const produce::Money& a, const produce::Num& n, std::string_view sentence) {
            return produce::bare_cents(*a, n, sentence, {"thousand"});
        }));
    static constexpr std::string_view kGoingOn[] = {"to", "for"};
    add(b.rule("intersect (and X)").amount_of_money(pred::whole_not_in_cents).text("and").integer().produce(
        [](const produce::Money& a, const produce::Text&, const produce::Int& n, std::string_view sentence) {
            return produce::joined_cents(*a, n, sentence, {"thousand"}, kGoingOn);
        }));
    add(produce::add_currency_units(b, kCurrencies));
    add(b.rule("<amount> <unit>").number().money_unit().produce(produce::amount_in_unit));
    add(b.rule("about <amount>").text("about").amount_of_money().produce(produce::with_precision(Precision::Approximate)));
    add(b.rule("hour").text("hours?").produce(produce::unit_of(Grain::Hour)));
    add(b.rule("<number> <unit>").number(pred::not_negative).unit_of_duration().produce(produce::count_of_unit));
    add(b.rule("<duration> <integer>").duration(pred::not_prefixed).integer(pred::non_negative_integer).produce(
        produce::duration_then_count));
    add(b.rule("second").text("seconds?").produce(produce::unit_of(Grain::Second)));
    add(b.rule("minute").text("minutes?").produce(produce::unit_of(Grain::Minute)));
    add(produce::add_duration_sums(b, "<duration> and <duration>", "and"));
    add(b.rule("and a half").integer().unit_of_duration().text("and a half").produce(
        produce::unit_and_fraction(UnitFraction::Half)));
    add(b.rule("and half").integer().unit_of_duration().text("and half").produce(
        produce::unit_and_fraction(UnitFraction::Half).dropping_second_fractions()));
    add(b.rule("hours and a half").integer().text("and a half hours").produce(produce::hours_and_a_half));
    add(b.rule("decimal hours").text(R"((\d+)\.(\d+))").text("h").produce(produce::decimal_hours));
    add(b.rule("h and minutes").integer().text("h").integer(pred::integer_between(0, 59)).produce(
        produce::hours_and_minutes));
    add(b.rule("number as temp").number().produce(produce::number_as_temperature));
    add(b.rule("<temp> celsius").temperature().text("celsius").produce(produce::temperature_unit("celsius")));
    add(b.rule("<temp> degrees").temperature(pred::temperature_is_latent).text("degrees").produce(
        produce::TemperatureUnit{"degree", true}));
    add(b.rule("<temp> below zero").temperature().text("below zero").produce(produce::below_zero));
    add(b.rule("below <temp>").text("below").temperature(pred::temperature_is_not_latent).produce(
        produce::signed_below_zero(true)));
    add(b.rule("above <temp>").text("above").temperature(pred::temperature_is_not_latent).produce(
        produce::signed_above_zero));
    add(b.rule("<number> percent").number().text("percent").produce(produce::percentage));
    return std::move(b).build();
}

const RuleSet& quantity_grammar() {
    static const RuleSet rules = quantity_kit_grammar();
    return rules;
}

// "span = value" texts of the stash values of a sentence, resolved (none
// of them depends on the moment).
std::vector<std::string> quantity_readings(std::string_view sentence) {
    static const TimeContext context = *TimeContext::around(*Moment::from_instant(0, 0, TimeZone::utc()));
    return testing::stash_readings(quantity_grammar(), sentence, context);
}

TEST(SharedProductions, ReadWhatTheLanguagesShare) {
    struct Case {
        const char* sentence;
        std::vector<std::string> wanted;
        std::vector<std::string> unwanted;
    };
    const Case cases[] = {
        // Digits joined to more digits by a separator are no number alone.
        {"1.234,5", {"1.234,5 = Float(1234.5)"}, {"234 = Integer(234)", "1.234 = Integer(1234)", "5 = Integer(5)"}},
        {"1.000 and 3,5", {"1.000 = Integer(1000)", "3,5 = Float(3.5)"}, {"000 = Integer(0)"}},
        // A hyphen joined to a word is no minus.
        {"10-12", {"10 = Integer(10)", "12 = Integer(12)"}, {"-12 = Integer(-12)"}},
        {"minus 4", {"minus 4 = Integer(-4)"}, {}},
        {"2,5 thousand", {"2,5 thousand = Integer(2500)"}, {}},
        // Digits of any size count a scale word; a number word of a
        // thousand or more ("thousand 5") holds a scale of its own and
        // counts none.
        {"1318 million", {"1318 million = Integer(1318000000)"}, {}},
        {"1.318 thousand", {"1.318 thousand = Integer(1318000)"}, {}},
        {"999 thousand", {"999 thousand = Integer(999000)"}, {}},
        {"thousand 5 thousand", {"5 thousand = Integer(5000)"}, {"thousand 5 thousand = Integer(1005000)"}},
        // "and a half" after a scale word is half of that scale.
        {"3 million and a half", {"3 million and a half = Integer(3500000)"}, {}},
        {"2,5 million and a half", {"2,5 million and a half = Integer(3000000)"}, {}},
        {"1318 million and a half", {"1318 million and a half = Integer(1318500000)"}, {}},
        {"half a million", {"half a million = Integer(500000)"}, {"million = Integer(1000000)"}},
        {"million", {"million = Integer(1000000)"}, {}},
        // The integer before a multiplier ordinal leaves room for it.
        {"2000 hundredth", {"2000 hundredth = Ordinal(2100)"}, {}},
        {"2500 hundredth", {}, {"2500 hundredth = Ordinal(2600)"}},
        // Cents: a whole amount and a whole 1..99 that no scale word follows.
        {"3 euros 50", {"3 euros 50 = AmountOfMoney(3.5, Exact, \"EUR\")"}, {}},
        {"3 euros 50 cents", {"3 euros 50 cents = AmountOfMoney(3.5, Exact, \"EUR\")"}, {}},
        {"3 euros 20 thousand", {}, {"3 euros 20 = AmountOfMoney(3.2, Exact, \"EUR\")"}},
        {"3,5 euros 2", {"3,5 euros = AmountOfMoney(3.5, Exact, \"EUR\")"}, {"3,5 euros 2 = AmountOfMoney(3.52, Exact, \"EUR\")"}},
        {"3 euros 150", {}, {"3 euros 150 = AmountOfMoney(4.5, Exact, \"EUR\")"}},
        // The cents after a joining word, where nothing follows them or a word
        // that goes on with the sentence; another word may be what they count.
        {"3 euros and 50", {"3 euros and 50 = AmountOfMoney(3.5, Exact, \"EUR\")"}, {}},
        {"send 3 euros and 50 to Ann", {"3 euros and 50 = AmountOfMoney(3.5, Exact, \"EUR\")"}, {}},
        {"3 euros and 50, please", {"3 euros and 50 = AmountOfMoney(3.5, Exact, \"EUR\")"}, {}},
        {"3 euros and 2 apples", {}, {"3 euros and 2 = AmountOfMoney(3.02, Exact, \"EUR\")"}},
        {"3 euros and 20 thousand", {}, {"3 euros and 20 = AmountOfMoney(3.2, Exact, \"EUR\")"}},
        // Other countries' dollar signs keep their currency; the plain sign
        // is the language's own dollar.
        {"5 c$", {"5 c$ = AmountOfMoney(5, Exact, \"CAD\")"}, {"5 c$ = AmountOfMoney(5, Exact, \"$\")"}},
        {"5 cad$", {"5 cad$ = AmountOfMoney(5, Exact, \"CAD\")"}, {}},
        {"5 hk$", {"5 hk$ = AmountOfMoney(5, Exact, \"HKD\")"}, {}},
        {"5 mxn$", {"5 mxn$ = AmountOfMoney(5, Exact, \"MXN\")"}, {}},
        {"5 nzd$", {"5 nzd$ = AmountOfMoney(5, Exact, \"NZD\")"}, {}},
        {"5 $", {"5 $ = AmountOfMoney(5, Exact, \"$\")"}, {}},
        {"5 dollars", {"5 dollars = AmountOfMoney(5, Exact, \"$\")"}, {}},
        // An empty currency code names no currency.
        {"about 5 bucks", {"about 5 bucks = AmountOfMoney(5, Approximate, None)"}, {}},
        // A decimal count of a unit keeps its whole part; a bare count after
        // a duration is in its next finer grain.
        {"2,5 hours", {"2,5 hours = Duration(Period { Hour: 2, Minute: 30 }, Exact)"}, {}},
        {"2 hours 30", {"2 hours 30 = Duration(Period { Hour: 2, Minute: 30 }, Exact)"}, {}},
        // A half of a unit counts in its next finer grain; seconds have none,
        // so their half is refused, or dropped where the language says so.
        {"2 hours and a half", {"2 hours and a half = Duration(Period { Hour: 2, Minute: 30 }, Exact)"}, {}},
        {"2 seconds and a half", {}, {"2 seconds and a half = Duration(Period { Second: 2 }, Exact)"}},
        {"2 seconds and half", {"2 seconds and half = Duration(Period { Second: 2 }, Exact)"}, {}},
        {"2 and a half hours", {"2 and a half hours = Duration(Period { Minute: 150 }, Exact)"}, {}},
        {"2.5 h", {"2.5 h = Duration(Period { Minute: 150 }, Exact)"}, {}},
        {"2 h 15", {"2 h 15 = Duration(Period { Hour: 2, Minute: 15 }, Exact)"}, {}},
        {"2 hours and 30 minutes", {"2 hours and 30 minutes = Duration(Period { Hour: 2, Minute: 30 }, Exact)"}, {}},
        {"2 hours 30 minutes", {"2 hours 30 minutes = Duration(Period { Hour: 2, Minute: 30 }, Exact)"}, {}},
        // A bare number is a latent temperature until a unit names it; a
        // unit may keep it latent ("20 degrees" may be an angle).
        {"20", {"20 = Temperature(20, None, latent: true)"}, {}},
        {"20 celsius", {"20 celsius = Temperature(20, \"celsius\", latent: false)"}, {}},
        {"20 degrees", {"20 degrees = Temperature(20, \"degree\", latent: true)"}, {}},
        {"5 celsius below zero", {"5 celsius below zero = Temperature(-5, \"celsius\", latent: false)"}, {}},
        // A word that places a reading below or above zero leaves one
        // already there as it is.
        {"below 5 celsius", {"below 5 celsius = Temperature(-5, \"celsius\", latent: false)"}, {}},
        {"below -5 celsius", {"below -5 celsius = Temperature(-5, \"celsius\", latent: false)"},
         {"below -5 celsius = Temperature(5, \"celsius\", latent: false)"}},
        {"above -5 celsius", {"above -5 celsius = Temperature(5, \"celsius\", latent: false)"}, {}},
        {"above 5 celsius", {"above 5 celsius = Temperature(5, \"celsius\", latent: false)"}, {}},
        {"12,5 percent", {"12,5 percent = Percentage(12.5)"}, {}},
    };
    for (const Case& c : cases) {
        const auto got = quantity_readings(c.sentence);
        for (const auto& w : c.wanted) {
            EXPECT_NE(std::find(got.begin(), got.end(), w), got.end())
                << c.sentence << ": wanted " << w << "; got " << ::testing::PrintToString(got);
        }
        for (const auto& u : c.unwanted) {
            EXPECT_EQ(std::find(got.begin(), got.end(), u), got.end())
                << c.sentence << ": unwanted " << u << "; got " << ::testing::PrintToString(got);
        }
    }
}

}  // namespace
}  // namespace grammar
