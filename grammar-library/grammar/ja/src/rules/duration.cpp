// Japanese durations: the unit words written after a count (秒, 分, 時間, 日,
// 週間, ヶ月, 年), the halves 半年 半月 半日, counted durations (3時間, あと5分,
// 2時間半), durations turned into times (5分後, 3日前, クリスマスの3日後),
// sums (1時間30分), approximate (約3時間, 数日) and exact (ちょうど3時間) ones.

#include <cstdint>
#include <limits>

#include "grammar/engine/predicates.hpp"
#include "grammar/engine/productions.hpp"
#include "grammar/engine/time_productions.hpp"
#include "grammar/engine/value_ops.hpp"
#include "grammar/ja/rules.hpp"
#include "rules/japanese.hpp"
#include "grammar/time_values.hpp"
#include "vokra/common/try.hpp"

namespace grammar::ja {

using namespace produce::matches;

namespace {

constexpr std::string_view kExactly = "きっちり|ぴったり|ちょうど|丁度";

// Who may take part in a sum: the first duration is never itself a sum, so
// that a chain A B C is read one way only, A + (B + C).
bool sum_head(const DurationAmount& d) { return !d.suffixed && !d.combination.has_value(); }
bool sum_tail_after_addition(const DurationAmount& d) { return !d.prefixed && d.combination.has_value(); }
bool plain_sum_tail(const DurationAmount& d) { return !d.prefixed && !d.combination.has_value(); }

bool is_celebration(const TimeValue& t) { return t.form.kind() == FormKind::Celebration; }
bool is_not_celebration(const TimeValue& t) { return !is_celebration(t); }

}  // namespace

GrammarResult<void> build_rules_ja_duration(RuleSetBuilder& b) {
    // --- unit words and halves ------------------------------------------------------------------------
    VOKRA_TRY(b.rule("second (unit-of-duration)").text("秒間?").produce(produce::unit_of(Grain::Second)));
    VOKRA_TRY(b.rule("minute (unit-of-duration)").text("分間?").produce(produce::unit_of(Grain::Minute)));
    VOKRA_TRY(b.rule("hour (unit-of-duration)").text("時間").produce(produce::unit_of(Grain::Hour)));
    VOKRA_TRY(b.rule("day (unit-of-duration)").text("日間?").produce(produce::unit_of(Grain::Day)));
    VOKRA_TRY(b.rule("week (unit-of-duration)").text("週間").produce(produce::unit_of(Grain::Week)));
    VOKRA_TRY(b.rule("month (unit-of-duration)").text("(?:カ|ヶ|か)月間?").produce(counted_month(produce::unit_of(Grain::Month))));
    VOKRA_TRY(b.rule("year (unit-of-duration)").text("年間?").produce(produce::unit_of(Grain::Year)));
    VOKRA_TRY(b.rule("half a year").text("半年").produce(produce::fixed_duration(Grain::Month, 6)));
    VOKRA_TRY(b.rule("half a month").text("半月").produce(produce::fixed_duration(Grain::Day, 15)));
    VOKRA_TRY(b.rule("half a day").text("半日").produce(produce::fixed_duration(Grain::Hour, 12)));

    // --- counted durations ----------------------------------------------------------------------------
    const auto non_negative = pred::integer_between(0, std::numeric_limits<std::int64_t>::max());
    // A decimal count keeps its whole part and counts the fraction in finer
    // grains: 2.5時間 is two hours and a half, not five hours.
    // 十分 before な or に is "enough" ("十分な時間", "もう十分に"): no ten
    // minutes.
    const auto enough = [](ByteRange number, const DurUnit& u, std::string_view sentence) {
        if (sentence.substr(number.start, number.size()) != "十" || u->grain != Grain::Minute) return false;
        const std::string_view after = sentence.substr(u.byte_range().end);
        return after.starts_with("な") || after.starts_with("に");
    };
    VOKRA_TRY(b.rule("<integer> <unit-of-duration>")
                  .number(pred::number_between(0.0, std::numeric_limits<double>::infinity()))
                  .unit_of_duration()
                  .produce([enough](const Num& n, const DurUnit& u, std::string_view sentence) -> GrammarResult<Dimension> {
                      if (enough(n.node->byte_range, u, sentence)) return std::unexpected(rule_error());
                      return produce::count_of_unit(n, u);
                  }));
    VOKRA_TRY(b.rule("<integer> more <unit-of-duration>")
                  .text("もう|後|あと")
                  .integer(non_negative)
                  .unit_of_duration()
                  .produce([enough](const Text& w, const Int& n, const DurUnit& u,
                                    std::string_view sentence) -> GrammarResult<Dimension> {
                      if (enough(n.byte_range(), u, sentence)) return std::unexpected(rule_error());
                      return produce::count_of_unit(w, n, u);
                  }));
    VOKRA_TRY(b.rule("<integer> less <unit-of-duration>")
                  .integer(non_negative)
                  .unit_of_duration()
                  .text("短く")
                  .produce(produce::count_of_unit));
    VOKRA_TRY(b.rule("<integer> <unit-of-duration> and a half")
                  .integer(non_negative)
                  .unit_of_duration()
                  .text("半")
                  .produce(produce::unit_and_fraction(UnitFraction::Half)));

    // --- durations as times ---------------------------------------------------------------------------
    // The で of the copula (です, でした, でしょう) or of では says what the
    // duration is, not when: "3時間です" is three hours, no time from now.
    VOKRA_TRY(b.rule("in <duration>").duration().text("で(?![すしは])|後").produce(produce::from_now));
    VOKRA_TRY(b.rule("before <duration>").duration().text("前").time().produce(produce::before_time));
    VOKRA_TRY(b.rule("in <duration> <part-of-day>")
                  .duration()
                  .text("後の?")
                  .time()
                  .produce([](const Dur& d, const Text& w, const Time& t) -> GrammarResult<Dimension> {
                      // 2日後の朝 is the morning of the day two days on, and
                      // 2日後の7時 its 7 o'clock: the day is narrowed, not the
                      // next morning shifted (which keeps only its day). So
                      // with weeks, months and years, counted from today to
                      // a day as days are ("2週間後の7時": 7 o'clock of the day
                      // two weeks on), and with hours and minutes, counted
                      // to a moment ("15分後の9時" is the moment 15 minutes on,
                      // in the 9 o'clock hour, never 9:15). A day said after
                      // a count of days is the day counted, named again
                      // ("3日後の水曜日", "5日後の8月2日"): that day, or none
                      // where it is another, never the day moved on; so is a
                      // date after any count, and a month or a year of the
                      // calendar after no longer a unit than its own ("5日後
                      // の8月" is no 6 August). A weekday after weeks or longer
                      // is the one of the week counted ("2週間後の金曜日"), a
                      // year after months the one counted ("1年後の6月"), and
                      // a time counted from now (3日後の来週) is moved as a
                      // whole. The night of that day runs into the next one:
                      // the rules of a day's night read it. A time counted
                      // from now itself (3日後 20分後) is no time of that day.
                      if (produce::is_shifted_from_now(*t)) return std::unexpected(rule_error());
                      const bool in_days = d->period.has(Grain::Day) || d->period.has(Grain::Week) ||
                                           d->period.has(Grain::Month) || d->period.has(Grain::Year);
                      if (!in_days && t->constraint) {
                          if (t->constraint->grain() <= Grain::Day) return std::unexpected(rule_error());
                          VOKRA_TRY_ASSIGN(const Dimension moment, produce::from_now(w, d));
                          return Dimension(time_intersect(*moment.get_if<TimeValue>(), *t));
                      }
                      const std::optional<Grain> unit = d->period.coarsest_grain();
                      const Grain grain = t->constraint ? t->constraint->grain() : Grain::Day;
                      const bool names_the_day =
                          t->constraint &&
                          ((grain == Grain::Day && (d->period.has(Grain::Day) || fixes_day_of_month(*t->constraint))) ||
                           (grain < Grain::Day && unit && *unit >= grain && !holds_count_from_origin(*t->constraint)));
                      if (d->period.present_count() == 1 && in_days && t->constraint &&
                          (grain > Grain::Day || names_the_day)) {
                          const auto* part = t->form.get_if<forms::PartOfDay>();
                          if (part != nullptr && part->value == PartOfDayForm::Night) {
                              return std::unexpected(rule_error());
                          }
                          if (d->period.has(Grain::Day)) {
                              VOKRA_TRY_ASSIGN(const Dimension day, produce::from_now(w, d));
                              return Dimension(time_intersect(*day.get_if<TimeValue>(), *t));
                          }
                          VOKRA_TRY_ASSIGN(const TimeValue today, cycle_nth(Grain::Day, 0));
                          VOKRA_TRY_ASSIGN(const TimeValue day, duration_after(*d, today));
                          return Dimension(time_intersect(day, *t));
                      }
                      // A stretch moved would be counted from its end ("2年後の夏"
                      // is no day after the summer).
                      if (t->constraint && holds_a_stretch(*t->constraint)) return std::unexpected(rule_error());
                      VOKRA_TRY_ASSIGN(auto base, time_nth(*t, 0, false));
                      return as_time_value(duration_after(*d, base));
                  }));

    // --- sums -----------------------------------------------------------------------------------------
    VOKRA_TRY(b.rule("<duration> and <duration-after-addition>")
                  .duration(sum_head)
                  .text("と")
                  .duration(sum_tail_after_addition)
                  .produce(produce::duration_sum));
    VOKRA_TRY(b.rule("<duration> <duration-after-addition>")
                  .duration(sum_head)
                  .duration(sum_tail_after_addition)
                  .produce(produce::duration_sum));
    VOKRA_TRY(b.rule("<duration> and <duration>").duration(sum_head).text("と").duration(plain_sum_tail).produce(produce::duration_sum));
    VOKRA_TRY(b.rule("<duration> <duration>").duration(sum_head).duration(plain_sum_tail).produce(produce::duration_sum));

    // --- times counted from now or from another time ---------------------------------------------------
    // 今から2週間後 is read whole, as two weeks after now; the time two weeks
    // from now is no base for 後 or 前.
    VOKRA_TRY(b.rule("<duration> from now").text("今から").duration().produce(
        [](const Text& w, const Dur& d, std::string_view sentence) -> GrammarResult<Dimension> {
            if (offset_word_follows(sentence, d.node->byte_range.end)) return std::unexpected(rule_error());
            return produce::from_now(w, d);
        }));
    VOKRA_TRY(b.rule("<duration> ago").duration().text("前(?:の|に)?").produce(produce::ago));
    // A weekday, with its clock time or not, is counted from its coming
    // occurrence ("月曜日の18時から2日後": two days after the coming Monday's
    // 18:00), as every language's counts from a time are; moved as it walks,
    // it would be the Monday gone by where the count lands after now.
    const auto from_its_occurrence = [](const TimeValue& t) -> GrammarResult<TimeValue> {
        if (produce::recurrence(t) == Grain::Week) return time_nth(t, 0, false);
        return t;
    };
    const auto after = [from_its_occurrence](const Time& t, const Text&, const Dur& d,
                                             const Text&) -> GrammarResult<Dimension> {
        VOKRA_TRY_ASSIGN(const TimeValue from, from_its_occurrence(*t));
        return as_time_value(duration_after(*d, from));
    };
    const auto before = [from_its_occurrence](const Time& t, const Text&, const Dur& d,
                                              const Text&) -> GrammarResult<Dimension> {
        VOKRA_TRY_ASSIGN(const TimeValue from, from_its_occurrence(*t));
        return as_time_value(duration_before(*d, from));
    };
    VOKRA_TRY(b.rule("<duration> after <time>").time(is_celebration).text("の").duration().text("後に?").produce(after));
    // "明日から二日で" is two days after tomorrow, as "明日から二日後".
    VOKRA_TRY(b.rule("<duration> after <time>")
                  .time(is_not_celebration)
                  .text("から")
                  .duration()
                  .text("後に?|で")
                  .produce(after));
    VOKRA_TRY(b.rule("<duration> before <time>").time(is_celebration).text("の").duration().text("前に?").produce(before));
    VOKRA_TRY(b.rule("<duration> before <time>")
                  .time(is_not_celebration)
                  .text("から")
                  .duration()
                  .text("前に?")
                  .produce(before));

    // --- framed, approximate and exact durations --------------------------------------------------------
    VOKRA_TRY(b.rule("for <duration>").duration().text("の間に?").produce(
        [](const Dur& d, const Text&) -> GrammarResult<Dimension> { return Dimension(*d); }));
    VOKRA_TRY(b.rule("about <duration>").text("だいたい|約|およそ").duration().produce(
        produce::with_precision(Precision::Approximate)));
    VOKRA_TRY(b.rule("<duration> about").duration().text("くらい|ぐらい|ほど|位|程").produce(
        produce::with_precision(Precision::Approximate)));
    // 数日: a few days, read as three.
    const auto a_few = [](Grain grain) -> GrammarResult<Dimension> {
        DurationAmount d;
        d.period = Period(grain, 3);
        return produce::with_precision(Precision::Approximate).of(d);
    };
    VOKRA_TRY(b.rule("<duration> (approximate)").text("数").cycle().produce(
        [a_few](const Text&, const Cyc& c) { return a_few(c->grain); }));
    // The same before the unit words a count takes (数時間, 数日間, 数週間),
    // which the cycle words end inside of.
    VOKRA_TRY(b.rule("<duration> (approximate)").text("数").unit_of_duration().produce(
        [a_few](const Text&, const DurUnit& u) { return a_few(u->grain); }));
    const auto exact = produce::with_precision(Precision::Exact);
    VOKRA_TRY(b.rule("exactly <duration>").text(kExactly).duration().produce(exact));
    VOKRA_TRY(b.rule("exactly <duration>").duration().text(kExactly).produce(exact));
    VOKRA_TRY(b.rule("exactly <duration>").text(kExactly).duration().text("に").produce(
        [exact](const Text&, const Dur& d, const Text&) { return exact.of(*d); }));
    VOKRA_TRY(b.rule("exactly <duration>").duration().text(kExactly).text("に").produce(
        [exact](const Dur& d, const Text&, const Text&) { return exact.of(*d); }));
    VOKRA_TRY(b.rule("exactly <duration>").duration().text("まるまる").produce(exact));
    // Counted from the time said before it, never from now: 昨日の2日前 is
    // three days ago, 金曜日の3日後 the Monday after it.
    VOKRA_TRY(b.rule("<duration> after <time>").time(pred::is_not_latent).text("の").duration().text("後に?").produce(
        produce::after_time));
    VOKRA_TRY(b.rule("<duration> before <time>").time(pred::is_not_latent).text("の").duration().text("前に?").produce(
        produce::before_time));
    return {};
}

}  // namespace grammar::ja
