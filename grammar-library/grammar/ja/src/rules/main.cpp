// The Japanese rule set: the family builders in their fixed order. Japanese
// sentences reach the rules without white space and with no word-boundary
// check, so every pattern matches wherever its expression does.

#include "grammar/ja/rules.hpp"
#include "vokra/common/try.hpp"

namespace grammar::ja {

namespace {

// Words that change the time beside them (a part of the night no rule
// reads): a time they touch that the rules do not read with them is not
// reported ("明日 の 深夜" is not the whole of tomorrow). The words are
// joined as the rules read them, so the particle の before a word is part of
// its line. One line a word.
constexpr std::string_view kTimeChangingWords[] = {
    "深夜", "の深夜",
    "未明", "の未明",
    "夜明け", "の夜明け",
    "夜更け", "の夜更け",
};

}  // namespace

GrammarResult<RuleSet> build_rules_ja_main() {
    RuleSetBuilder b = make_rule_set_builder(Language::JA);
    VOKRA_TRY(build_rules_ja_numbers(b));
    VOKRA_TRY(build_rules_ja_datetime(b));
    VOKRA_TRY(build_rules_ja_cycle(b));
    VOKRA_TRY(build_rules_ja_duration(b));
    VOKRA_TRY(build_rules_ja_temperature(b));
    VOKRA_TRY(build_rules_ja_money(b));
    VOKRA_TRY(build_rules_ja_percentage(b));
    // A year of four digits or a day with its counter is a date ("2008 年",
    // "十二 日"), and so is a value before the particle に ("3日に"); a
    // duration says 年間 or 日間.
    VOKRA_TRY(b.set_reading_cues({
        .time_after = "に",
        .time_words = "(?:\\d{4}|[一二]千[〇一二三四五六七八九十百]*) ?年|(?:\\d{1,2}|[〇一二三四五六七八九十]+) ?日",
        .year_before = "(?:[0-9０-９]+|[〇一二三四五六七八九十百千]+|元) ?年(?: ?の)?",
        .counts_before = "第 ?(?:[0-9０-９]+|[一二三四五六七八九十]+)",
    }));
    VOKRA_TRY(b.set_time_changing_words(kTimeChangingWords));
    // Words beside a quantity that change it where the rules do not read
    // them with it: the quantity is not reported (a wrong value is worse than
    // none).
    VOKRA_TRY(b.set_value_changing_words({
        .before = "マイナス|－|−",
        .after = "ダース|分の|k|m|e",
        .joining = "/|／",
        .fraction_joining = "と",
    }));
    return std::move(b).build();
}

}  // namespace grammar::ja
