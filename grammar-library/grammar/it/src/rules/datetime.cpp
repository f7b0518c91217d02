// Italian dates and times: intersections and the words that introduce a
// time, named days and months, and the days named from now; the families of
// datetime_*.cpp follow. The registration order fixes the symbol numbers the
// ranking model refers to.

#include <string_view>

#include "grammar/engine/predicates.hpp"
#include "grammar/engine/time_productions.hpp"
#include "grammar/it/rules.hpp"
#include "vokra/common/try.hpp"

namespace grammar::it {

namespace {

constexpr std::string_view kDays[] = {
    R"(lun(?:ed[íìi]|\.)?)", R"(mar(?:ted[íìi]|\.)?)", R"(mer(?:coled[íìi]|\.)?)", R"(gio(?:ved[íìi]|v?\.)?)",
    R"(ven(?:erd[íìi]|\.)?)", R"(sab(?:at[oi]|\.)?)",   R"(dom(?:enic(?:a|he)|\.)?)",
};
constexpr std::string_view kMonths[] = {
    R"(gennaio|genn?\.?)", R"(febbraio|feb\.?)", R"(marzo|mar\.?)",     R"(aprile|apr\.?)",
    R"(maggio|mag\.?)",    R"(giugno|giu\.?)",   R"(luglio|lug\.?)",    R"(agosto|ago\.?)",
    R"(settembre|sett?\.?)", R"(ottobre|ott\.?)", R"(novembre|nov\.?)", R"(dicembre|dic\.?)",
};

GrammarResult<void> build_rules_it_time_words(RuleSetBuilder& b) {
    // --- intersections and introducing words ------------------------------------------------
    VOKRA_TRY(b.rule("intersect").time(pred::is_not_latent).time(pred::is_not_latent).produce(produce::intersect));
    VOKRA_TRY(b.rule("intersect by 'and' or ','")
                  .time(pred::is_not_latent)
                  .text("e|,")
                  .time(pred::is_not_latent)
                  .produce(produce::intersect));
    VOKRA_TRY(b.rule("intersect by 'of'")
                  .time(pred::is_not_latent)
                  .text("del(?:l['oa])?")
                  .time(pred::is_not_latent)
                  .produce(produce::intersect));
    VOKRA_TRY(b.rule("intersect by 'but/for example/rather'")
                  .time(pred::is_not_latent)
                  .text("ma")
                  .time(pred::is_not_latent)
                  .produce(produce::intersect));
    // The time after these words is never latent: it comes back unchanged.
    VOKRA_TRY(b.rule("in <named-month>").text("(?:ad?|in)").time(pred::form_is(FormKind::Month)).produce(
        produce::time_not_latent));
    VOKRA_TRY(b.rule("for <time>")
                  .text("per")
                  .time(pred::is_not_latent, pred::form_is_not(FormKind::TimeOfDay))
                  .produce(produce::time_not_latent));

    // --- named days and months ------------------------------------------------------------------
    VOKRA_TRY(produce::add_named_days(b, kDays));
    VOKRA_TRY(produce::add_named_months(b, kMonths));

    // --- now and the days around it ---------------------------------------------------------------
    VOKRA_TRY(b.rule("now")
                  .text("ora|adesso|subito|in questo (?:momento esatto|preciso istante)")
                  .produce(produce::relative_cycle(Grain::Second, 0)));
    VOKRA_TRY(b.rule("today").text("oggi|in questo momento|in questa giornata").produce(
        produce::relative_cycle(Grain::Day, 0)));
    VOKRA_TRY(b.rule("tomorrow")
                  .text("(?:l' ?in)?domani|il giorno (?:seguente|dopo|successivo)")
                  .produce(produce::relative_cycle(Grain::Day, 1)));
    VOKRA_TRY(b.rule("yesterday").text("ieri|la vigilia|il giorno pr(?:ima|ecedente)").produce(
        produce::relative_cycle(Grain::Day, -1)));
    VOKRA_TRY(b.rule("the day before yesterday")
                  .text("(?:l' ?)?altro ?ieri|ieri l'altro|avant'? ?ieri")
                  .produce(produce::relative_cycle(Grain::Day, -2)));
    VOKRA_TRY(b.rule("the day after tomorrow").text("dopo ?domani").produce(produce::relative_cycle(Grain::Day, 2)));
    return {};
}

}  // namespace

GrammarResult<void> build_rules_it_datetime(RuleSetBuilder& b) {
    // Number words are written as one word and their patterns may match
    // inside one; date words stand whole ("sett" is no month inside
    // "settanta", "ora" no moment inside "ancora").
    const WordBoundariesScope whole_words(b, whole_word_boundaries());
    VOKRA_TRY(build_rules_it_time_words(b));
    VOKRA_TRY(build_rules_it_days(b));
    VOKRA_TRY(build_rules_it_clock(b));
    VOKRA_TRY(build_rules_it_parts_of_day(b));
    return build_rules_it_intervals(b);
}

}  // namespace grammar::it
