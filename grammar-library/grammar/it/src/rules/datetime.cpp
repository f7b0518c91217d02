// Italian dates and times: intersections and the words that introduce a
// time, named days and months, and the days named from now; the families of
// datetime_*.cpp follow. The registration order fixes the symbol numbers the
// ranking model refers to.

#include <string_view>

#include "grammar/engine/neighbours.hpp"
#include "grammar/engine/predicates.hpp"
#include "grammar/engine/time_productions.hpp"
#include "grammar/engine/twelve_hour_clock.hpp"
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

// "ora" is now, and the noun hour after an article or a word that counts or
// picks one ("l'ora legale", "ogni ora", "a quell'ora", "un'altra ora"): the
// adverb takes neither. "d'ora in poi" is from now on.
constexpr std::string_view kBeforeTheHour[] = {"ogni", "altra", "prima", "ultima", "stessa", "nessuna", "qualche"};
bool says_the_hour(std::string_view sentence, std::uint32_t at) {
    const std::string_view before = word_before(sentence, at);
    if (before.ends_with("'")) return before != "d'";
    // After an elided article ("un'altra", "l'ultima"), its word.
    return is_one_of(without_elision(before), kBeforeTheHour);
}

GrammarResult<void> build_rules_it_time_words(RuleSetBuilder& b) {
    // --- intersections and introducing words ------------------------------------------------
    VOKRA_TRY(b.rule("intersect").time(pred::is_not_latent).time(pred::is_not_latent).produce(produce::intersect_weekday_first));
    // Two clock times joined by "e" are no one time: "alle 7 e 40 di sera"
    // is 19:40, read by the minute rules, never the 19:00 both hours share;
    // a part of the day and its hour are ("stasera, alle 8"). Nor is a clock
    // time and a day after "e", which lists them: "domani alle 9 e venerdì
    // alle 10" is two times, the 9 o'clock tomorrow's.
    VOKRA_TRY(b.rule("intersect by 'and' or ','")
                  .time(pred::is_not_latent)
                  .text("e|,")
                  .time(pred::is_not_latent)
                  .produce([](const produce::Time& a, const produce::Text& w,
                              const produce::Time& c) -> GrammarResult<Dimension> {
                      const auto clock = [](const produce::Time& t) {
                          return t->constraint && t->constraint->grain() >= Grain::Hour && t->form.kind() != FormKind::PartOfDay;
                      };
                      if (clock(a) && clock(c)) return std::unexpected(rule_error());
                      if (w.whole() == "e" && clock(a) && day_said_of(*a) == nullptr && c->constraint &&
                          c->constraint->grain() <= Grain::Day) {
                          return std::unexpected(rule_error());
                      }
                      return produce::intersect_weekday_first(a, w, c);
                  }));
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
                  .produce([](const produce::Text& w, std::string_view sentence) -> GrammarResult<Dimension> {
                      if (w.whole() == "ora" && says_the_hour(sentence, w.byte_range.start)) {
                          return std::unexpected(rule_error());
                      }
                      return produce::relative_cycle(Grain::Second, 0)(w);
                  }));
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

// "è" before a clock time makes it one only for the hours said without
// "le": "è l'una", "è mezzogiorno", "è mezzanotte". Elsewhere "è" says
// what a thing is ("la riunione è alle 14", "la festa è l'8 marzo").
struct ItIsOneOrNoon {
    GrammarResult<Dimension> operator()(const produce::Text& w, const produce::Time& t,
                                        std::string_view sentence) const {
        const std::string_view said = sentence.substr(t.byte_range().start);
        const bool one = w.whole().ends_with("'") && t->latent && said.starts_with("una");
        const bool noon_or_midnight = !w.whole().ends_with("'") && said.starts_with("mezz");
        if (!one && !noon_or_midnight) return std::unexpected(rule_error());
        return produce::time_not_latent(w, t);
    }
};

// "presto" before or after a morning on a day ("presto domattina",
// "domattina presto"): its first hours, 4 to 9.
bool is_morning(const TimeValue& t) {
    const auto* p = t.form.get_if<forms::PartOfDay>();
    return !t.latent && p != nullptr && p->value == PartOfDayForm::Morning;
}

}  // namespace

// Times as they are said around the clock and the day, registered after
// every other family so that no earlier symbol moves.
GrammarResult<void> build_rules_it_said_times(RuleSetBuilder& b) {
    const WordBoundariesScope whole_words(b, whole_word_boundaries());
    const auto time_of_day = pred::form_is(FormKind::TimeOfDay);
    VOKRA_TRY(b.rule("sono le <time-of-day>")
                  .text("(?:sono|erano|saranno)(?: quasi| già| appena| ormai)? le")
                  .time(time_of_day)
                  .produce(produce::time_not_latent));
    VOKRA_TRY(b.rule("sono le <time-of-day>")
                  .text("(?:è|era|sarà)(?: l')?")
                  .time(time_of_day)
                  .produce(ItIsOneOrNoon{}));
    // "alle nove e tre quarti" is 9:45, as "alle nove e un quarto" is 9:15.
    VOKRA_TRY(b.rule("and three quarters (relative minutes)").text("e (?:3|tre) quarti").produce(
        produce::relative_minutes(45)));
    // "per le otto e quaranta", "una sveglia per le 7": the time asked
    // for. "le" is also the article ("per le 3 persone"): a bare hour is one
    // only where nothing follows it, or a word that goes on with a clock
    // time.
    static constexpr std::string_view kAfterHour[] = {
        "e",    "meno", "di",  "del",   "della", "in",  "am",      "pm",   "a",        "p",
        "ore",  "oggi", "domani", "stasera", "stamattina", "stanotte", "circa", "precise", "esatte", "o",
    };
    VOKRA_TRY(b.rule("for <time-of-day>")
                  .text("per (?:le|l')")
                  .time(time_of_day)
                  .produce([](const produce::Text& w, const produce::Time& t, std::string_view sentence) -> GrammarResult<Dimension> {
                      const std::string_view next = word_after(sentence, t.byte_range().end);
                      if (t->latent && !next.empty() && !is_one_of(next, kAfterHour)) {
                          return std::unexpected(rule_error());
                      }
                      return produce::time_not_latent(w, t);
                  }));
    // Clock times take their article after the interval words ("dalle 5
    // alle 6", "tra le 4 e le 5"), and "di" ties a time to its day ("tra le
    // 4 e le 5 di oggi"). The plural article is that of the hours (le ore):
    // the days of a month take the singular ("dal 9 all'11"), and an elided
    // one is either.
    const auto of_hours = [](const produce::Text& from, const produce::Time& a, const produce::Text& to,
                             const produce::Time& c, std::string_view sentence) -> GrammarResult<Dimension> {
        auto span = produce::time_of_day_span(false)(from, a, to, c, sentence);
        const auto plural = [](std::string_view w) { return w.ends_with("le"); };
        return plural(from.whole()) || plural(to.whole()) ? produce::said_as_hours(std::move(span)) : span;
    };
    VOKRA_TRY(b.rule("from <time-of-day> - <time-of-day> (interval)")
                  .text("dalle|dall'")
                  .time(time_of_day)
                  .text("(?:fino )?(?:alle|all')")
                  .time(time_of_day)
                  .produce(of_hours));
    VOKRA_TRY(b.rule("between <time-of-day> and <time-of-day> (interval)")
                  .text("(?:tra|fra) (?:le|l')")
                  .time(time_of_day)
                  .text("e (?:le|l')")
                  .time(time_of_day)
                  .produce(of_hours));
    // "ora di pranzo" is lunch time, not now at lunch: "now" ties to nothing.
    // Hours take their article after the words of approximation and of
    // open ends too: "verso le 11", "prima delle 18", "dopo le 17".
    VOKRA_TRY(b.rule("around <time-of-day>")
                  .text("(?:verso|intorno a) (?:le|l')|intorno all(?:e|')|verso l'")
                  .time(time_of_day)
                  .produce(produce::time_precision(Precision::Approximate).not_latent()));
    VOKRA_TRY(b.rule("before <time-of-day>").text("prima dell(?:e|')|entro (?:le|l')").time(time_of_day).produce(
        produce::open_interval(Bound::Start, Direction::Before).not_latent()));
    VOKRA_TRY(b.rule("after <time-of-day>").text("dopo (?:le|l')").time(time_of_day).produce(
        produce::open_interval(Bound::EndOnlyInterval, Direction::After).not_latent()));
    VOKRA_TRY(b.rule("intersect by 'of'")
                  .time(pred::is_not_latent, pred::form_is_not(FormKind::Cycle))
                  .text("di")
                  .time(pred::is_not_latent)
                  .produce(produce::intersect));
    // The afternoon said after an hour runs on to 20:00 ("alle 7:00 di
    // pomeriggio" is 19:00, which the afternoon's own hours end at).
    VOKRA_TRY(b.rule("<time-of-day> in the afternoon")
                  .time(time_of_day)
                  .text("(?:di|del|nel) pomeriggio")
                  .produce(produce::within_hours(12, 20)));
    // "pm" or "am" after a time, as written in messages: the half of the
    // day it names, whatever clock the digits were read on.
    VOKRA_TRY(b.rule("<time-of-day> am|pm")
                  .time(time_of_day)
                  .text(R"(([ap])\.? ?m\.?)")
                  .produce(produce::in_written_half_of_day));
    // The beginning, middle or end of a day ("alla fine di domani") are the
    // hours of "inizio", "metà" and "fine giornata" on that day.
    VOKRA_TRY(b.rule("inizio di <day>").text("(?:all'|a )?inizio d(?:i|el)").time(pred::is_one_day).produce(
        produce::hours_of_day(6, 10, PartOfDayForm::Morning)));
    VOKRA_TRY(b.rule("metà di <day>").text("(?:a )?met[àa] d(?:i|el)").time(pred::is_one_day).produce(
        produce::hours_of_day(11, 16, PartOfDayForm::None)));
    VOKRA_TRY(b.rule("fine di <day>").text("(?:alla |a )?fine d(?:i|el)").time(pred::is_one_day).produce(
        produce::hours_of_day(17, 21, PartOfDayForm::Evening)));
    VOKRA_TRY(b.rule("presto <morning>").text("presto|di buon'ora").time(is_morning).produce(
        produce::hours_of_day(4, 9, PartOfDayForm::Morning)));
    VOKRA_TRY(b.rule("<morning> presto").time(is_morning).text("presto|di buon'ora").produce(
        produce::hours_of_day(4, 9, PartOfDayForm::Morning)));
    return {};
}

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
