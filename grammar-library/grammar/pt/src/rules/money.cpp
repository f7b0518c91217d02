// Portuguese amounts of money: currency words and signs, amounts with their
// cents, and approximate or exact amounts.

#include "grammar/engine/predicates.hpp"
#include "grammar/engine/value_ops.hpp"
#include "grammar/pt/rules.hpp"
#include "vokra/common/try.hpp"

namespace grammar::pt {

namespace {

using Num = FilterMatch<NumberPayload>;
using Money = FilterMatch<MoneyValue>;
using Unit = FilterMatch<MoneyUnit>;
using Text = RegexMatch;

bool is_cent(const MoneyValue& m) { return m.unit && *m.unit == "cent"; }
bool is_not_cent(const MoneyValue& m) { return !is_cent(m); }

Dimension amount(const NumberPayload& n, std::string_view code) {
    return Dimension(MoneyValue{number_as_float(n), code, Precision::Exact});
}

struct Currency {
    std::string_view name;
    std::string_view regex;
    std::string_view code;
};
constexpr Currency kCurrencies[] = {
    {"$", R"(\$|d[oó]lar(?:es)?)", "$"},
    {"EUR", "€|euros?", "EUR"},
    {"£", "£|libras?", "£"},
    {"GBP", "gbp|libras? esterlinas?", "GBP"},
    {"USD", "d[oó]lar(?:es)? americanos?", "USD"},
    {"CAD", "d[oó]lar(?:es)? canadenses?", "CAD"},
    {"AUD", "d[oó]lar(?:es) australianos?", "AUD"},
    {"Bitcoin", "฿|bitcoins?", "฿"},
    {"GBP", "libras? inglesas?", "GBP"},
    {"JPY", "jpy|[yi]en(?:es)?(?: japoneses?)?", "JPY"},
    {"¥", "¥", "¥"},
    {"KRW", "wons?|₩", "KRW"},
    {"INR", "r[uú]pias?", "INR"},
    {"CHF", "francos? suíços?", "CHF"},
    {"cent", "centavos?", "cent"},
};

// A number before one of these words counts it ("20 mil"): it is no cents.
bool scale_word_follows(std::string_view sentence, std::uint32_t offset) {
    return next_word_starts_with(sentence, offset, {"mil", "bilh", "bili", "trilh"});
}

bool sign_or_code(std::string_view unit) {
    for (std::string_view sign : {"$", "€", "£", "¥", "₩", "฿"}) {
        if (unit.find(sign) != std::string_view::npos) return true;
    }
    return unit.size() <= 3;
}

auto precise(Precision p) {
    return [p](const Text&, const Money& m) -> GrammarResult<Dimension> {
        return Dimension(MoneyValue{m->value, m->unit, p});
    };
}

}  // namespace

GrammarResult<void> build_rules_pt_money(RuleSetBuilder& b) {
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
    // A bare number after an amount is its cents only when the amount is
    // whole and the number a whole 1..99 that no scale word follows:
    // "10 euros 50", but not "10 euros 2020", "4,25 euros 32" nor
    // "3 euros 20 mil vezes".
    VOKRA_TRY(b.rule("intersect").amount_of_money(is_not_cent).number().produce(
        [](const Money& a, const Num& n, std::string_view sentence) -> GrammarResult<Dimension> {
            const auto* i = std::get_if<IntegerValue>(&*n);
            if (!whole_amount(*a) || i == nullptr || i->value < 1 || i->value > 99 ||
                scale_word_follows(sentence, n.byte_range().end)) {
                return std::unexpected(rule_error());
            }
            return Dimension(amount_plus_cents(*a, static_cast<float>(i->value)));
        }));
    for (const Currency& c : kCurrencies) {
        const std::string_view code = c.code;
        VOKRA_TRY(b.rule(c.name).text(c.regex).produce(
            [code](const Text&) -> GrammarResult<Dimension> { return Dimension(MoneyUnit{code}); }));
    }
    VOKRA_TRY(b.rule("<amount> <unit>").number().money_unit().produce(
        [](const Num& n, const Unit& u) -> GrammarResult<Dimension> { return amount(*n, u->code); }));
    VOKRA_TRY(b.rule("<amount> of <unit>").number().text("de").money_unit().produce(
        [](const Num& n, const Text&, const Unit& u) -> GrammarResult<Dimension> { return amount(*n, u->code); }));
    // Only a sign or a code stands before its amount ("€ 10", "R$ 12,50",
    // "gbp 30"); a currency word there is the unit of the amount before it,
    // and the number after it is another number ("3 euros 20 mil vezes" is
    // no 20,000 euros).
    VOKRA_TRY(b.rule("<unit> <amount>").money_unit().number().produce(
        [](const Unit& u, const Num& n, std::string_view sentence) -> GrammarResult<Dimension> {
            const ByteRange r = u.byte_range();
            if (!sign_or_code(sentence.substr(r.start, r.size()))) return std::unexpected(rule_error());
            return amount(*n, u->code);
        }));
    VOKRA_TRY(b.rule("about <amount-of-money>").text("cerca de").amount_of_money().produce(precise(Precision::Approximate)));
    VOKRA_TRY(b.rule("exactly <amount-of-money>").text("exatamente").amount_of_money().produce(precise(Precision::Exact)));
    return {};
}

GrammarResult<void> build_rules_pt_money_words(RuleSetBuilder& b) {
    // The Brazilian real ("R$ 12,50", "50 reais"), which would otherwise read
    // as dollars from the "$" in its sign.
    VOKRA_TRY(b.rule("BRL").text(R"(r\$|reais|real)").produce(
        [](const Text&) -> GrammarResult<Dimension> { return Dimension(MoneyUnit{"BRL"}); }));
    // Cents of the euro as Portugal names them.
    VOKRA_TRY(b.rule("cent").text("c[eê]ntimos?").produce(
        [](const Text&) -> GrammarResult<Dimension> { return Dimension(MoneyUnit{"cent"}); }));
    return {};
}

}  // namespace grammar::pt
