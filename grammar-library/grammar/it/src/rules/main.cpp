// The Italian rule set: numbers, dates and times, cycles, durations,
// temperatures, money and, last, percentages.

#include "grammar/engine/predicates.hpp"
#include "vokra/common/try.hpp"
#include "grammar/engine/value_ops.hpp"
#include "grammar/it/rules.hpp"
#include "grammar/time_values.hpp"

namespace grammar::it {

namespace {

using Num = FilterMatch<NumberPayload>;
using Int = FilterMatch<IntegerValue>;
using Ord = FilterMatch<OrdinalNumber>;
using Cyc = FilterMatch<CycleValue>;
using Time = FilterMatch<TimeValue>;
using Temp = FilterMatch<TemperatureReading>;
using Text = RegexMatch;

constexpr std::string_view kOf = "d(?:['i]|el(?:l['ao])?)";
constexpr std::string_view kNextAfter = "prossim[oa]|seguent[ei]|che viene|dopo|successiv[oa]";

GrammarResult<void> add_cycles(RuleSetBuilder& b) {
    const auto unit = [](Grain g) {
        return [g](const Text&) -> GrammarResult<Dimension> { return Dimension(CycleValue{false, g}); };
    };
    VOKRA_TRY(b.rule("second (cycle)").text("second[oi]").produce(unit(Grain::Second)));
    VOKRA_TRY(b.rule("minute (cycle)").text("minut[oi]").produce(unit(Grain::Minute)));
    VOKRA_TRY(b.rule("hour (cycle)").text("or[ae]").produce(unit(Grain::Hour)));
    VOKRA_TRY(b.rule("day (cycle)").text("giorn[oi]").produce(unit(Grain::Day)));
    VOKRA_TRY(b.rule("week (cycle)").text("settiman[ae]").produce(unit(Grain::Week)));
    VOKRA_TRY(b.rule("month (cycle)").text("mes[ei]").in_passes().produce(unit(Grain::Month)));
    VOKRA_TRY(b.rule("year (cycle)").text("ann[oi]").in_passes().produce(unit(Grain::Year)));

    const auto word_cycle = [](std::int64_t n) {
        return [n](const Text&, const Cyc& c) { return as_time_value(cycle_nth(c->grain, n)); };
    };
    const auto cycle_word = [](std::int64_t n) {
        return [n](const Cyc& c, const Text&) { return as_time_value(cycle_nth(c->grain, n)); };
    };
    VOKRA_TRY(b.rule("this / in the <cycle>").text("quest[oa']|in").cycle().produce(word_cycle(0)));
    VOKRA_TRY(b.rule("<cycle> last").text("scors[oa]|passat[oa]").cycle().produce(word_cycle(-1)));
    VOKRA_TRY(b.rule("last <cycle>").cycle().text("scors[oa]|passat[oa]").produce(cycle_word(-1)));
    VOKRA_TRY(b.rule("the next <cycle>").text("(?:il |la )prossim[oa]").cycle().produce(word_cycle(1)));
    VOKRA_TRY(b.rule("next <cycle>").text("prossim[oa]").cycle().produce(word_cycle(1)));
    VOKRA_TRY(b.rule("<cycle> next").cycle().text(kNextAfter).produce(cycle_word(1)));
    VOKRA_TRY(b.rule("the <cycle> next").text("il|l['ao]").cycle().text(kNextAfter).produce(
        [](const Text&, const Cyc& c, const Text&) { return as_time_value(cycle_nth(c->grain, 1)); }));
    const auto count = pred::integer_between(2, 9999);
    VOKRA_TRY(b.rule("n <cycle> before").integer(count).cycle().text("prima").produce(
        [](const Int& n, const Cyc& c, const Text&) { return as_time_value(cycle_nth(c->grain, -n->value)); }));
    VOKRA_TRY(b.rule("n <cycle> after").integer(count).cycle().text("dopo").produce(
        [](const Int& n, const Cyc& c, const Text&) { return as_time_value(cycle_nth(c->grain, n->value)); }));
    const auto nth_of = [](const Ord& o, const Cyc& c, const Time& t) {
        return as_time_value(cycle_nth_after_not_immediate(c->grain, o->value - 1, *t));
    };
    VOKRA_TRY(b.rule("<ordinal> <cycle> of <time>").ordinal().cycle().text(kOf).time().produce(
        [nth_of](const Ord& o, const Cyc& c, const Text&, const Time& t) { return nth_of(o, c, t); }));
    VOKRA_TRY(b.rule("the <ordinal> <cycle> of <time>").text("il|l['ao]").ordinal().cycle().text(kOf).time().produce(
        [nth_of](const Text&, const Ord& o, const Cyc& c, const Text&, const Time& t) { return nth_of(o, c, t); }));
    VOKRA_TRY(b.rule("the <cycle> of <time>").text("il|l['ao]").cycle().text(kOf).time().produce(
        [](const Text&, const Cyc& c, const Text&, const Time& t) {
            return as_time_value(cycle_nth_after_not_immediate(c->grain, 0, *t));
        }));
    VOKRA_TRY(b.rule("the day after the <time>")
                    .text("(?:l'indomani|il giorno dopo) (?:di|del(?:l[ao'])?)")
                    .time()
                    .produce([](const Text&, const Time& t) {
                        return as_time_value(cycle_nth_after_not_immediate(Grain::Day, 1, *t));
                    }));
    // Written with groups that capture nothing, so that its optional part
    // never leaves a group unset.
    VOKRA_TRY(b.rule("the day before the <time>")
                    .text("(?:la vigilia|il giorno prima) (?:di|del(?:l(?:a|o|'))?)")
                    .time()
                    .produce([](const Text&, const Time& t) {
                        return as_time_value(cycle_nth_after_not_immediate(Grain::Day, -1, *t));
                    }));
    return {};
}

auto temperature_unit(std::string_view unit) {
    return [unit](const Temp& t, const Text&) -> GrammarResult<Dimension> {
        return Dimension(TemperatureReading{t->value, unit, false});
    };
}

GrammarResult<void> add_temperatures(RuleSetBuilder& b) {
    VOKRA_TRY(b.rule("number as temp").number().produce([](const Num& n) -> GrammarResult<Dimension> {
        return Dimension(TemperatureReading{number_as_float(*n), std::nullopt, true});
    }));
    VOKRA_TRY(b.rule("<latent temp> degrees").temperature().text("(?:grad[oi]?)|°").produce(temperature_unit("degree")));
    VOKRA_TRY(b.rule("<temp> Celsius")
                    .temperature()
                    .text(R"(c(?:entigrad[oi]|el[cs]ius|\.)?)")
                    .produce(temperature_unit("celsius")));
    VOKRA_TRY(b.rule("<temp> Fahrenheit")
                    .temperature()
                    .text(R"(f(?:ah?reh?n(?:h?eit)?)?\.?)")
                    .produce(temperature_unit("fahrenheit")));
    VOKRA_TRY(b.rule("<temp> Kelvin").temperature().text(R"(k(?:elvin|\.)?)").produce(temperature_unit("kelvin")));
    VOKRA_TRY(b.rule("<latent temp> temp below zero")
                    .temperature()
                    .text("(?:grad[oi] |° )?(?:sotto (?:lo )?zero)")
                    .produce([](const Temp& t, const Text&) -> GrammarResult<Dimension> {
                        return Dimension(TemperatureReading{-t->value, t->unit, false});
                    }));
    return {};
}

GrammarResult<void> add_percentage(RuleSetBuilder& b) {
    return b.rule("<number> per cent").number().text("%|per ?cento?").produce(
        [](const Num& n, const Text&) -> GrammarResult<Dimension> { return Dimension(Percentage{number_as_float(*n)}); });
}

}  // namespace

GrammarResult<RuleSet> build_rules_it_main() {
    RuleSetBuilder b = make_rule_set_builder(Language::IT);
    VOKRA_TRY(build_rules_it_numbers(b));
    VOKRA_TRY(build_rules_it_datetime(b));
    VOKRA_TRY(add_cycles(b));
    VOKRA_TRY(build_rules_it_duration(b));
    VOKRA_TRY(add_temperatures(b));
    VOKRA_TRY(build_rules_it_money(b));
    VOKRA_TRY(add_percentage(b));
    return std::move(b).build();
}

}  // namespace grammar::it
