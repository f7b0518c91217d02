// Italian amounts of money: currency words, codes and signs, amounts with
// their cents, and approximate or exact amounts.

#include "grammar/engine/predicates.hpp"
#include "vokra/common/try.hpp"
#include "grammar/engine/value_ops.hpp"
#include "grammar/it/rules.hpp"

namespace grammar::it {

namespace {

using Num = FilterMatch<NumberPayload>;
using Int = FilterMatch<IntegerValue>;
using Money = FilterMatch<MoneyValue>;
using Unit = FilterMatch<MoneyUnit>;
using Text = RegexMatch;

bool is_cent(const MoneyValue& m) { return m.unit && *m.unit == "cent"; }
bool is_not_cent(const MoneyValue& m) { return !is_cent(m); }
bool whole_not_cent(const MoneyValue& m) { return is_not_cent(m) && whole_amount(m); }
bool not_group(const IntegerValue& i) { return !i.group; }

Dimension amount(const NumberPayload& n, std::string_view code) {
    return Dimension(MoneyValue{number_as_float(n), code, Precision::Exact});
}

struct Currency {
    std::string_view name;
    std::string_view regex;
    std::string_view code;
};
constexpr Currency kCurrencies[] = {
    {"$", R"(\$|dollar[oi])", "$"},
    {"EUR", "€|[e€]ur(?:o?s?|i)", "EUR"},
    {"£", "lir[ae]|pound|£", "£"},
    {"GBP", "gbp|(?:lir[ae] )?sterlin[ae](?: britannich?[ae]| ingles[ei])?", "GBP"},
    {"USD", R"(\$|us[d\$]|dollar[oi]? (?:american[oi]|u\.?s\.?a\.?|statunitens[ei]))", "USD"},
    {"AUD", R"(au[d\$]|dollar[oi] australian[oi])", "AUD"},
    {"CAD", "cad|dollar[oi] canades[ei]", "CAD"},
    {"HKD", "hkd|dollar[oi] di hong[- ]?kong", "HKD"},
    {"KR", "kr|coron[ae]", "KR"},
    {"DKK", "dkk|coron[ae] danes[ei]", "DKK"},
    {"NOK", "nok|coron[ae] norveges[ei]", "NOK"},
    {"SEK", "sek|coron[ae] svedes[ei]", "SEK"},
    {"CHF", "chf|franch?[oi] svizzer[oi]", "CHF"},
    {"RUB", "rub(?:l[oi])?", "RUB"},
    {"INR", "inr|rupi[ae]", "INR"},
    {"JPY", "jpy|yens?(?: giappones[ei])?", "JPY"},
    {"RMB|CNH|CNY", "cny|cnh|rmb|yuans?(?: cines[ei])?|renminbis?", "CNY"},
    {"¥", "¥", "¥"},
    {"KRW", "₩|krw|won(?: (?:sud[- ]?)?corean[oi])?", "KRW"},
    {"Bitcoin", "฿|bitcoins?", "฿"},
    {"cent", "cent(?:esim[oi]|s)?", "cent"},
};

// A number before one of these words counts it ("20 mila"): it is no cents.
bool scale_word_follows(std::string_view sentence, std::uint32_t offset) {
    return next_word_starts_with(sentence, offset, {"cent", "mil", "miliard"});
}

// A bare number after a whole amount is its cents only when it is a whole
// 1..99 that no scale word follows: "10 euro 50", but not "4,25 euro e 32
// persone" nor "3 euro 20 mila volte".
GrammarResult<Dimension> with_cents(const MoneyValue& base, const NumberPayload& n, std::uint32_t end,
                                    std::string_view sentence) {
    const auto* i = std::get_if<IntegerValue>(&n);
    if (i == nullptr || i->value < 1 || i->value > 99 || scale_word_follows(sentence, end)) {
        return std::unexpected(rule_error());
    }
    return Dimension(amount_plus_cents(base, static_cast<float>(i->value)));
}

auto precise(Precision p) {
    return [p](const MoneyValue& m) -> GrammarResult<Dimension> { return Dimension(MoneyValue{m.value, m.unit, p}); };
}

}  // namespace

GrammarResult<void> build_rules_it_money(RuleSetBuilder& b) {
    VOKRA_TRY(b.rule("intersect (X cents)").amount_of_money(is_not_cent).amount_of_money(is_cent).produce(
        [](const Money& a, const Money& c) -> GrammarResult<Dimension> {
            return Dimension(amount_plus_cents(*a, c->value));
        }));
    VOKRA_TRY(b.rule("intersect (and X cents)")
                    .amount_of_money(is_not_cent)
                    .text("e")
                    .amount_of_money(is_cent)
                    .produce([](const Money& a, const Text&, const Money& c) -> GrammarResult<Dimension> {
                        return Dimension(amount_plus_cents(*a, c->value));
                    }));
    const auto and_number = [](const Money& a, const Text&, const Num& n, std::string_view sentence) {
        return with_cents(*a, *n, n.byte_range().end, sentence);
    };
    VOKRA_TRY(b.rule("intersect (and X)").amount_of_money(whole_not_cent).text("e").number().produce(and_number));
    VOKRA_TRY(b.rule("intersect").amount_of_money(whole_not_cent).number().produce(
        [](const Money& a, const Num& n, std::string_view sentence) {
            return with_cents(*a, *n, n.byte_range().end, sentence);
        }));
    VOKRA_TRY(b.rule("intersect").amount_of_money(whole_not_cent).text("e").number().produce(and_number));
    for (const Currency& c : kCurrencies) {
        const std::string_view code = c.code;
        VOKRA_TRY(b.rule(c.name).text(c.regex).produce(
            [code](const Text&) -> GrammarResult<Dimension> { return Dimension(MoneyUnit{code}); }));
    }
    VOKRA_TRY(b.rule("<amount> <unit>").number().money_unit().produce(
        [](const Num& n, const Unit& u) -> GrammarResult<Dimension> { return amount(*n, u->code); }));
    VOKRA_TRY(b.rule("<unit> <amount>").money_unit().number().produce(
        [](const Unit& u, const Num& n) -> GrammarResult<Dimension> { return amount(*n, u->code); }));
    VOKRA_TRY(b.rule("<amount> of <unit>").integer(not_group).text("d[i']").money_unit().produce(
        [](const Int& n, const Text&, const Unit& u) -> GrammarResult<Dimension> {
            return Dimension(MoneyValue{static_cast<float>(n->value), u->code, Precision::Exact});
        }));
    const auto before = [](Precision p) { return [p](const Text&, const Money& m) { return precise(p)(*m); }; };
    const auto after = [](Precision p) { return [p](const Money& m, const Text&) { return precise(p)(*m); }; };
    VOKRA_TRY(b.rule("approx <amount-of-money>")
                    .text("verso|interno a|(?:approssim|indic|orient)ativamente|(?:all'in)?circa|quasi|più o meno|"
                          "pressappoco|suppergiù|grosso modo")
                    .amount_of_money()
                    .produce(before(Precision::Approximate)));
    VOKRA_TRY(b.rule("<amount-of-money> approx")
                    .amount_of_money()
                    .text("(?:all'in)?circa|più o meno")
                    .produce(after(Precision::Approximate)));
    VOKRA_TRY(b.rule("exactly <amount-of-money>")
                    .text("(?:esatt|precis)amente")
                    .amount_of_money()
                    .produce(before(Precision::Exact)));
    VOKRA_TRY(b.rule("exactly <amount-of-money>")
                    .amount_of_money()
                    .text("(?:esatt|precis)amente|(?:precis|esatt)[oiae]")
                    .produce(after(Precision::Exact)));
    return {};
}

}  // namespace grammar::it
