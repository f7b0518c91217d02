#pragma once
// Rules, the rule-set builder and the built rule set.
//
// A language adds a rule by naming it, listing its one to six patterns in
// order and giving its production:
//
//   VOKRA_TRY(b.rule("integer (0..99)")
//                   .text(R"(\d{1,2})")
//                   .produce([](const RegexMatch& m) -> GrammarResult<Dimension> { ... }));
//
// The texts of the text patterns are interned as they are compiled, in
// pattern order, and the rule name after them, so that the symbol numbers
// come out in the order the ranking models expect. A rule whose patterns are
// all text patterns goes to the terminal list (applied once per sentence),
// any other to the composition list (applied in passes); in_passes() puts a
// text-only rule in the composition list where a grammar wants that.

#include <algorithm>
#include <array>
#include <concepts>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "grammar/engine/boundary.hpp"
#include "grammar/engine/pattern.hpp"
#include "grammar/engine/position_list.hpp"
#include "grammar/engine/stash.hpp"
#include "grammar/engine/symbols.hpp"

namespace grammar {

struct RuleOutput {
    SmallVec<ParsedNode, 1> nodes;
    ParsingStatus status = ParsingStatus::Continue;
};

// What the running parse remembers of one rule between its applications.
// The stash only grows and productions and predicates read nothing but
// their matches, so every combination of values the rule was offered before
// either made a node the stash now holds or was refused for good: a later
// application needs to offer only the combinations holding a newer value,
// and a filter pattern needs to test only the values added since.
// The small fields a pass reads of every rule it meets come first, in one
// cache line with the memory's start: a sentence resets and reads them for
// each rule that may match, and most of those rules keep no passed list.
struct alignas(64) RuleMemory {
    static constexpr std::size_t kPatterns = 6;
    bool applied = false;
    // Bit i: passed[i] may hold entries.
    std::uint8_t filled = 0;
    // Bit i: text pattern i has matches in this parse's sentence. The
    // sentence does not change, so a later application looks such a pattern
    // up only once its filters have offered something new.
    std::uint8_t texts_found = 0;
    std::uint8_t unfollowed = 0;
    // The stash size at the last application: values at positions below it
    // were offered then.
    std::uint32_t seen_until = 0;
    // Per filter pattern: how many entries of its kind's position list were
    // tested, and (passed) the stash positions of those that passed,
    // ascending.
    std::array<std::uint32_t, kPatterns> tested{};
    // Per text pattern after a filter, not searched yet: the values of the
    // filter at positions below this one are followed by no byte a match of
    // the text starts with. Read where bit i of `unfollowed` is set.
    std::array<std::uint32_t, kPatterns> unfollowed_until{};
    std::array<PositionList, kPatterns> passed{};

    void reset() noexcept {
        applied = false;
        seen_until = 0;
        texts_found = 0;
        unfollowed = 0;
        tested.fill(0);
        for (std::size_t i = 0; filled != 0; ++i, filled >>= 1) {
            if ((filled & 1) != 0) passed[i].clear();
        }
    }
};

namespace detail {
struct ParseContext;
}

class Rule {
public:
    explicit Rule(Sym sym) : sym_(sym) {}
    virtual ~Rule() = default;
    Rule(const Rule&) = delete;
    Rule& operator=(const Rule&) = delete;

    Sym rule_sym() const noexcept { return sym_; }
    // Matches the patterns, forms the runs of adjacent sub-matches, skips
    // those the stash already holds and turns the others into new parsed
    // nodes. A rule error of the production drops one run; any other error
    // is returned. The stash is not modified.
    virtual GrammarResult<RuleOutput> apply(const Stash& stash, std::string_view sentence) const = 0;
    // The same, offering only the combinations the rule has not seen in this
    // parse (see RuleMemory), which it updates: the nodes made are the ones
    // apply() would make, in the same order.
    virtual GrammarResult<RuleOutput> apply(const Stash& stash, std::string_view sentence,
                                            RuleMemory& memory) const {
        memory.applied = true;
        memory.seen_until = static_cast<std::uint32_t>(stash.size());
        return apply(stash, sentence);
    }
    // The same, appending the new nodes to `made` (the parse loop's list of
    // one pass) instead of returning them; on an error `made` is as before.
    // The context is what the running parse looked up once for every rule.
    virtual GrammarResult<ParsingStatus> apply_into(const Stash& stash, std::string_view sentence, RuleMemory& memory,
                                                    std::vector<ParsedNode>& made,
                                                    const detail::ParseContext&) const {
        auto out = apply(stash, sentence, memory);
        if (!out) return std::unexpected(std::move(out).error());
        for (auto& n : out->nodes) made.push_back(std::move(n));
        return out->status;
    }
    virtual std::size_t pattern_count() const noexcept = 0;
    // The stash kinds the rule reads, one bit per kind (bit k for kind k).
    // Between two passes that add no value of these kinds the rule can make
    // nothing new, and the parse loop does not apply it again. A rule that
    // cannot tell reads every kind.
    static constexpr std::uint32_t kEveryKind = ~std::uint32_t{0};
    virtual std::uint32_t stash_kinds_read() const noexcept { return kEveryKind; }
    // The expressions of the rule's text patterns (for a look-ahead pattern,
    // the main one). In a sentence where one of them cannot match, the rule
    // makes nothing, and the parse loop does not apply it.
    virtual std::vector<const Regex*> text_regexes() const { return {}; }
    // What the production makes of a run of the rule's patterns given here,
    // the conditions of the filter at `unfiltered` left out: `values[i]` for
    // the filter at i, `texts[i]` for the text pattern at i. Nothing where a
    // value is not of its filter's type, another filter refuses its value or
    // the production refuses the run.
    virtual std::optional<Dimension> produce_unfiltered(std::span<const ParsedNode* const> values,
                                                        std::span<const RegexMatch* const> texts,
                                                        std::size_t unfiltered, std::string_view sentence) const {
        (void)values;
        (void)texts;
        (void)unfiltered;
        (void)sentence;
        return std::nullopt;
    }

private:
    Sym sym_;
};

using RulePtr = std::unique_ptr<const Rule>;

// The words of a language that settle which reading of the same words is
// meant, where its rules read them in two ways and the order of the kinds
// asked for would otherwise decide. Expressions over the lower-cased text;
// an empty one reads nothing. They add no symbol.
struct ReadingCues {
    // Ends right before a value, white space between, and starts a word:
    // the value is a time ("il est", "um", "alle").
    std::string time_before{};
    // Starts right after a value, white space between allowed: the value is
    // a time (a particle: "에", "に").
    std::string time_after{};
    // The whole text of a value that is a date written with its own counter
    // ("2008 年", "15일"): a time.
    std::string time_words{};
    // The whole text of a number word that, before another word, is an
    // article ("une", "einen").
    std::string articles{};
    // A whole word right after a value, white space between allowed: the
    // number the value ends with counts it ("8 euros", "8 persone"), and the
    // value is no time ("c'est 8 euros" is no eight o'clock).
    std::string counted_after{};
    // Starts right after a number, white space between allowed, and ends a
    // word: a counter ("개", "명") with what may follow it. A number word
    // that is never reported alone (IntegerValue::never_alone) is reported
    // before one ("이 개").
    std::string counters{};
    // The whole text of a number word that, ending a sentence or a clause,
    // is the particle of a verb ("schalte das Licht ein").
    std::string particles{};
    // Starts right after a date, white space between allowed, and ends a
    // word: a word that joins the date to a year written after it ("of",
    // "de", "del"). See RuleSet::unread_year_after.
    std::string year_links{};
    // Ends right before a date, white space between allowed: a year written
    // before it with its counter ("1391 年 の", "1901년"), which the date
    // did not read (RuleSet::unread_year_before).
    std::string year_before{};
    // Ends right before a time, white space between allowed: a word that
    // counts the weekday or week after it where the language writes no
    // ordinal of its own ("第 三" of "第 三 火曜日"). See
    // RuleSet::counted_before.
    std::string counts_before{};
    // A word that joins two numbers into a range ("à" of "5 à 6"): a time
    // or a duration that starts with one, or right after one, with a number
    // written right before the word, is the end of a range the rules did not
    // read, not the moment meant (RuleSet::ends_unread_range); a time in
    // digits before one with digits after it is its start
    // (RuleSet::starts_unread_range).
    std::string range_joiners{};
    // Starts right after a date that states its month, past a comma or a
    // word of year_links, and ends a word: a year said in words ("nineteen
    // ninety nine"). Where the date did not read it, the date is not what
    // was said (RuleSet::unread_year_after).
    std::string spoken_years{};
    // The whole of what may stand between a part of the day and a clock time
    // beside it besides white space ("の" of "夜 の 5 時"): the two are said
    // of one moment, read together or not at all (RuleSet::links_part_and_clock).
    std::string part_clock_links{};
    // The words that open a span said from one time to another, each with
    // the words that join its two ends after it ("from" .. "to", "entre" ..
    // "y"). A time right after an opener, or starting with one, and right
    // before a joiner with a word after it is the first end of a span the
    // rules did not build: its second end was not read, or was read apart,
    // and neither end is the moment meant (RuleSet::opens_unbuilt_span).
    struct SpanWords {
        std::string openers{};
        std::string joiners{};
    };
    std::vector<SpanWords> spans{};
    // Starts right after a day's number, white space between, and ends a
    // word: a word that joins the day to its month said after it ("de",
    // "of"). A span of days said without their month before one and a word
    // is of a month the rules did not read, and a span of hours before one
    // and digits of a date the rules did not read (RuleSet::month_link_after).
    std::string month_links{};
    // Starts right after an ideograph and ends a word written in ideographs
    // ("に" of "秋田に", "さん" of "夏目さん"): the particles and the words
    // said after a name. Other kana right after an ideograph are the ending
    // of a verb or an adjective whose stem it is ("り" of "戻ります"). See
    // SentenceParse::piece_of_a_compound. Korean lists the particles written
    // on a word before a link ("와" of "친구와의"; RuleSet::ends_with_a_word_ender).
    std::string word_enders{};
    // The whole of what may stand between two times besides white space
    // that says them of one moment ("の" of "クリスマスの次の週", "의"): the
    // second is a part of the first or counted from it, and where the rules
    // did not read the two together neither is what was said
    // (RuleSet::links_times).
    std::string time_links{};
    // The words said after the first end of a span where no word opens it
    // ("から" of "5時から6時", "부터"): a time ending with one, or with one
    // and white space after it, and a time right after it are the span's two
    // ends, and where the rules did not read them together neither is what
    // was said (RuleSet::links_span_ends).
    std::string span_links{};
    // Starts a time counted from now ("다음 날", "전날", "다음 주"): right after
    // a time that is not, white space between, it is counted from that time
    // instead ("크리스마스 다음 날": the day after Christmas), which the rules
    // did not read, and neither is what was said (RuleSet::counts_from_before).
    std::string counted_from_before{};
    // Ends a time counted from now ("la settimana dopo", "il giorno
    // prima"): right before another time, white space between, it is
    // counted from that time instead ("la settimana dopo il 20"), which the
    // rules did not read, and neither is what was said
    // (RuleSet::counts_from_after); so is one right before any word, which
    // it is said of (RuleSet::counts_from_words_after).
    std::string counted_from_after{};
    // Starts or ends a time counted from now that names no moment it is
    // counted from ("3 days later", "trois jours plus tôt", "3日後", "the
    // next day", "翌日"): after another time in the same sentence, it is
    // counted from that time instead ("on May 5th and 3 days later": May
    // 8), which the rules did not read, and it is not what was said; right
    // after a time not counted from now, white space between at most,
    // neither is (RuleSet::counts_on_from_before).
    std::string counted_on_from_before{};
    // Said right after a word that names no time, glued to it in a language
    // written without spaces or white space between: the time it starts or
    // that follows it is counted from what that word names ("出発前の | 週末",
    // "旅行の後の | 月曜日", "시험 | 전날", "회의 후 | 저녁"), which the rules did
    // not read; they read the time as counted from now, or alone. Look-behinds
    // say what the word before may be (a noun, no particle), and a word of a
    // value the rules read ("午後の | 3時") counts nothing
    // (RuleSet::counted_from_a_word_before).
    std::string counted_from_a_word_before{};
    // Said right after a time, white space between, counts it from a time
    // said earlier and names none ("the night | before", "am Abend |
    // davor", "la notte | precedente"): a time that says no day is of that
    // other day, not today's (RuleSet::counted_from_earlier). Words that
    // may take what they count from after them ("before", "prima") are
    // listed where they end a clause.
    std::string counted_from_earlier{};
    // Ends right before a time that bounds a stretch ("before 3 pm", "until
    // 5"), white space between: a negation ("not", "pas", "nicht"). The
    // stretch meant is the other side of the bound, which the rules did not
    // read, and the bound is not reported (RuleSet::negates_before).
    std::string negations{};
    // The words that leave a time out of what is meant ("except", "sauf",
    // "außer"), right before it, white space between, or, in a language
    // that says them after it, right after it ("以外", "빼고"): the time is
    // what is not meant, and it is not reported (RuleSet::excludes). Those
    // before are phrases matched whole, asked of every time reported
    // (static storage); those after an expression.
    std::span<const std::string_view> exclusions_before{};
    std::string exclusions_after{};
    // The whole text of a phrase the rules read as hours of today though no
    // word of it says today ("after work", "después de comer"): joined to a
    // day of its own said beside it ("on friday"), the hours are that day's,
    // and where the rules met nowhere, neither is read apart
    // (RuleSet::hours_of_any_day).
    std::string any_day_hours{};
    // The plural words of the units ("days", "semanas", "Tagen"): a unit
    // counted from now said with one and no count ("the next days", "los
    // próximos días") is several of them, which no rule reads; the one unit
    // the rules read is not what was said (RuleSet::names_units).
    std::string plural_units{};
    // The definite articles, alone or joined to a preposition ("the", "la",
    // "am", "nel"), and the words right after a time that say what it is
    // the time of ("of", "de", "des", "della"). A time said with an article,
    // among its words or right before them ("the weekend | of the race",
    // "la | noche | de la fiesta"), with such a word after it that the rules
    // did not read, is that thing's time, not the one around now
    // (RuleSet::said_of_what_follows). The thing is named with an article,
    // in the word ("du", "della") or after it ("of the", "de la"): after a
    // bare "di" a verb says what to do ("alle 5 di chiamare"). An elided
    // article matches with its apostrophe ("l'"). The of-words are the
    // language's list of the words that say which cycle is meant (see
    // produce::cycle_said_which; static storage), matched as whole words.
    std::string definite_articles{};
    // The possessive words, which name a thing as an article does ("the
    // night | before my exam", "am Abend | vor meinem Flug"): after an
    // of-word or a word that counts a time from what follows, the thing
    // they start is named.
    std::string possessives{};
    std::span<const std::string_view> of_words{};
    // The words right after such a time that count it from what follows
    // ("the night | before the exam", "la sera | prima dell'esame", "am
    // Abend | vor dem Flug"), named as the of-words' things are: the time is
    // of the day of that thing, which the rules did not read, no part of
    // today (RuleSet::said_of_what_follows). Static storage, matched as
    // whole words.
    std::span<const std::string_view> counted_from_words{};
    // Whether the language writes its nouns with a capital (German): a word
    // so written right after an ordinal read as a day of a month, which no
    // time starts at, is the noun the ordinal counts ("am dritten | Versuch",
    // "im zweiten | Stock"), and the ordinal is no day
    // (RuleSet::noun_written_at).
    bool nouns_capitalized = false;
    // The words that say a length is how often something comes round, not
    // how far it is from a moment ("every", "toutes les", "alle", "cada",
    // "ogni"; said after it: "ごと", "おき", "마다"): right before a
    // duration, white space between (`repeats_before`), or right after it,
    // white space between at most (`repeats_after`). A time that counts
    // that duration from a moment ("every 2 hours | after 10 am" as noon)
    // is not what was said (RuleSet::repeats_length).
    std::string repeats_before{};
    std::string repeats_after{};
    // The words that make the unit or part of the day after them how much
    // each one is ("a", "per", "par", "por", "pro"), after a word of
    // `times_words` ("three times | a day", "trois fois | par jour") or a
    // quantity, a word it counts between at most ("7 hours | a night", "5
    // pills | a day", "20 euros | por noche"), white space between: the unit
    // is the rate's, no length and no time (RuleSet::unit_of_a_rate).
    std::string rate_words{};
    // Words that make a rate of a unit only ("al día", "alla settimana"):
    // before a part of the day they say when ("alla sera").
    std::string unit_rate_words{};
    std::string times_words{};
    // Starts right after such a unit, white space between: it is counted to
    // or from a moment ("a month | ago", "a day | after the party"), no
    // rate's.
    std::string rate_offsets{};
    // Where the language says the unit of a rate first and the count after
    // it ("1日2回", "하루에 두 번"): the particle that may link them ("に",
    // "에"). Set, the unit of one with a count of times right after it is the
    // rate's (RuleSet::says_rates_unit_first).
    std::string rate_links_after{};
    // The words that join the items of a list ("and", "et", "と"), between
    // two times: a clock time listed after one said of each day ("every
    // day at 8 am and | 8 pm") is of each day too (RuleSet::list_joiner_before).
    std::string list_joiners{};
    // The words that say on which zone's clock a time is, naming its place
    // or its people, which no rule reads: right after the time or from a
    // word of it on ("3 pm | london time", "15h | heure de paris", "15 Uhr |
    // deutscher Zeit", "15h | horário de brasília"), or right before it,
    // white space between or glued ("ロンドン時間の | 10時", "한국 시간으로 |
    // 10시"). A time said so is not of the sentence's zone
    // (RuleSet::zone_said_from, zone_said_before).
    std::string zone_after{};
    std::string zone_before{};
    // The words right after a temperature that say its sign or what it is
    // counted from, which no rule reads with it ("5 grados | negativos", "5
    // degrees | below the average", "5 Grad | im Minus"): the temperature
    // is not the number said (RuleSet::sign_said_after).
    std::string signs_after{};
    // The words right before the language's word for one that make it a
    // pronoun, no number ("this | one", "which | one", "cada | uno"):
    // RuleSet::one_said_as_a_pronoun.
    std::string pronoun_ones{};
    // The language says a currency by its name after the amount only ("3
    // won", never "won 3"), and by a sign or a code before it ("$3", "usd
    // 3"): a name before a number is another word ("we won | 3 games").
    bool currency_names_after = false;
    // The language says a clock time with its article or its clock word ("a
    // las dos", "alle due", "à deux heures"), the bare number after the
    // preposition only now and then: one with a word after it that no rule
    // reads counts that word ("a dos cuadras", "à deux pas", "a due passi"),
    // no clock time (RuleSet::says_hours_with_a_word).
    bool hours_said_with_a_word = false;
    // The language says a clock time with its article always ("a las dos",
    // "alle due"): a bare number after the preposition right after a thing
    // said with its article ("el volumen | a 5", "il volume | a 5") is where
    // that thing is set, no clock time (RuleSet::says_hours_with_their_article),
    // but for the things set to a clock time, whose words `clock_things`
    // holds ("la alarma | a 7").
    bool hours_said_with_their_article = false;
    std::string clock_things{};
    // The language says a clock hour with its word for an hour of length
    // ("à 8 heures", "às 8 horas", "a las 8 horas"): a length of hours right
    // after a word of `time_before` ("vers les | 8 heures", "por volta das |
    // 8 horas", "são as | 3 horas") is that hour said in a way the rules do
    // not read, no length (RuleSet::says_clock_hours_by_their_unit).
    bool clock_hours_by_their_unit = false;
    // Where the language says its hours without an article, the things set
    // to a level that is said after them with the clock's preposition ("le
    // volume | à huit", "le thermostat | à 20"): a bare number there, the
    // thing said with its article, is that level, no clock time
    // (RuleSet::is_level_thing).
    std::string level_things{};
    // The words for a street or a square, with the word that may link them
    // to a name ("calle", "rua", "via", "rue du", "straße des"): a date said
    // right after them, white space between, names the place ("calle | 5 de
    // mayo", "rua | 7 de setembro"), no day (RuleSet::names_a_street).
    std::string streets{};
    // The words for a street said after its name where the house number
    // comes first ("10 Downing Street", "5 Main St"): a time read of a number
    // right before that name and one of these words, white space between,
    // names the place, no time (RuleSet::street_named_after).
    std::string streets_after{};
    // Written right after a count and its unit, white space between allowed,
    // makes the count an ordinal ("目" of "3日目", the third day; "2年目", the
    // second year): the count is neither that day of a month nor that length
    // (RuleSet::ordinal_marker_after).
    std::string ordinal_markers{};
    // The words that say what a thing costs ("kostet", "cuesta", "costa"):
    // a number said right after one, white space between, is an amount
    // ("cuesta 2.50"), no clock time (RuleSet::said_as_a_price).
    std::string prices{};
};

struct CompiledReadingCues {
    std::optional<Regex> time_before;
    std::optional<Regex> time_after;
    std::optional<Regex> time_words;
    std::optional<Regex> articles;
    std::optional<Regex> counted_after;
    std::optional<Regex> counters;
    std::optional<Regex> particles;
    std::optional<Regex> year_links;
    std::optional<Regex> year_before;
    std::optional<Regex> counts_before;
    std::optional<Regex> range_joiners;
    std::optional<Regex> spoken_years;
    std::optional<Regex> span_links;
    std::optional<Regex> part_clock_links;
    std::vector<std::pair<Regex, Regex>> spans;
    std::optional<Regex> month_links;
    std::optional<Regex> word_enders;
    std::optional<Regex> time_links;
    std::optional<Regex> counted_from_before;
    std::optional<Regex> counted_from_after;
    std::optional<Regex> counted_on_from_before;
    std::optional<Regex> counted_from_a_word_before;
    std::optional<Regex> counted_from_earlier;
    std::optional<Regex> negations;
    std::span<const std::string_view> exclusions_before;
    std::optional<Regex> exclusions_after;
    std::optional<Regex> any_day_hours;
    std::optional<Regex> plural_units;
    std::optional<Regex> definite_articles;
    std::optional<Regex> possessives;
    std::span<const std::string_view> of_words;
    std::span<const std::string_view> counted_from_words;
    bool nouns_capitalized = false;
    std::optional<Regex> repeats_before;
    std::optional<Regex> repeats_after;
    std::optional<Regex> rate_words;
    std::optional<Regex> unit_rate_words;
    std::optional<Regex> times_words;
    std::optional<Regex> rate_offsets;
    std::optional<Regex> rate_links_after;
    std::optional<Regex> list_joiners;
    std::optional<Regex> zone_after;
    std::optional<Regex> zone_before;
    std::optional<Regex> signs_after;
    std::optional<Regex> pronoun_ones;
    bool currency_names_after = false;
    bool hours_said_with_a_word = false;
    bool hours_said_with_their_article = false;
    bool clock_hours_by_their_unit = false;
    std::optional<Regex> clock_things;
    std::optional<Regex> level_things;
    std::optional<Regex> streets;
    std::optional<Regex> streets_after;
    std::optional<Regex> ordinal_markers;
    std::optional<Regex> prices;
};

// The words of RuleSetBuilder::set_time_changing_words, as the rule set
// looks for them.
struct TimeChangingWords;
// A sentence as the rules read it, lower-cased, with its text as written.
class MappedText;

// The words of a language beside a quantity (a number, an ordinal, an
// amount, a percentage, a temperature, a duration) that change its value:
// where the rules do not read such a word with the value, the value is not
// what was said ("minus 5", "3 dozen", "2 over 3"), and it is not reported.
// Each is an expression over the lower-cased sentence, matched whole words.
struct ValueChangingWords {
    // Ends right before a value, white space between: a sign or a word of
    // negation, a fraction taken of what follows ("minus", "half a").
    std::string before{};
    // Starts right after a value, white space between: a scale word or
    // suffix, a denominator, an exponent ("dozen", "fifths", "lakh").
    std::string after{};
    // Between two quantities: together they are one value the rules do not
    // read ("1 over 3", "nueve con cuarenta"); neither is reported.
    std::string joining{};
    // Between a number and a fraction after it ("five and three quarters"):
    // a sum the rules do not read; neither is reported.
    std::string fraction_joining{};
    // Ends right before a value, white space between: a word of a larger
    // number the rules did not read with it ("billones" of "tres billones
    // cuatrocientos"). Unlike a sign, the value may start with such a word.
    std::string parts_before{};
    // Between a number and the count of a measure after it (a duration, an
    // amount, a temperature): "two or three minutes", "5 to 10 dollars",
    // "2-3 hours". The measure counts what both say; where the rules did
    // not read the two as one, neither is reported.
    std::string count_joining{};
    // Words that multiply the number right before them, white space between
    // at most: the scale words of the language's number formats ("million",
    // "Mrd.", 億), from its locales' data. A number, or an amount written
    // with its number last ("$5"), before one that the rules did not read
    // with it is not what was said ("2.5 bn"). A measure whose unit comes
    // after its number takes no scale word ("3시간만" is only three hours).
    std::span<const std::string_view> scales{};
    // The names of eras, right before or after a quantity ("300 BC",
    // "紀元前300年"): a count or a year of an era the rules do not read is
    // not the one of that number in ours. From the locales' data.
    std::span<const std::string_view> eras{};
    // Ends right before a value, white space between: an article that counts
    // one of what follows, in a language whose number words do not hold it
    // ("a" of "a third", "a dollar fifty"). An ordinal after it is the
    // denominator of a fraction, and an amount said with its currency first
    // is one of that currency and its cents: where the rules did not read the
    // article with the value, the value is not what was said.
    std::string one_articles{};
    // Phrases that end in a word of `before` and say no sign: a bound or an
    // approximation ("au moins", "al menos", "pelo menos": at least; "plus
    // ou moins", "más o menos": about). There that word neither changes the
    // value after it nor is read with it as its sign
    // (RuleSet::sign_ends_a_phrase).
    std::string phrases_ending_in_a_sign{};
};

struct CompiledValueChangingWords {
    std::optional<Regex> before;
    std::optional<Regex> after;
    // `after` from where a search starts, to where no ASCII letter follows
    // or a character of a script written without spaces ends: every match
    // of `after` that ends a word is one of these, and most places after a
    // value, where the next word starts with one of its one-letter
    // suffixes, are turned away by one search of it. Null where `after`
    // has a quicker test.
    std::optional<Regex> after_to_word_end;
    std::optional<Regex> joining;
    std::optional<Regex> fraction_joining;
    std::optional<Regex> parts_before;
    std::optional<Regex> count_joining;
    std::optional<Regex> scales;
    std::optional<Regex> eras;
    std::optional<Regex> one_articles;
    std::optional<Regex> phrases_ending_in_a_sign;
};

// The quantities a sentence's parse found, which the checks of
// RuleSet::value_is_changed_beside look at as neighbours of a value.
struct QuantitySpans {
    struct Span {
        std::uint32_t start;
        std::uint32_t end;
        DimensionKind kind;
        // Starts with a letter (a number word, not digits).
        bool word;
        // A number strictly between -1 and 1 that is no integer ("three
        // quarters"), but for a decimal said with its zero ("0.5", "zero
        // point five"): that is a number as whole as any.
        bool fraction;
        // One word, no white space inside ("割", "dozen").
        bool one_word;
        // The number one (an article as often: "un", "a").
        bool one;
        // One character ("一").
        bool one_char;
        // A number word never reported alone (IntegerValue::never_alone):
        // more often another word ("이", "세").
        bool never_alone;
        // In a script written without spaces (kana, kanji).
        bool spaceless;
        // Ends where its word ends ("조" of "조각" does not).
        bool whole_word;
        // The ordinal 1 or 2: no denominator ("primeiros").
        bool first_or_second;
        // Kanji number words ending in the zero that holds a place ("一万零").
        bool ends_in_zero;
        // A number held as a float, not as an integer: a fraction of any size
        // or a decimal ("three halves", "2.5"), no count of a scale ("4
        // hundred").
        bool float_number;
        // The value's position in the stash.
        std::uint32_t position;
        // The value of a whole number, or -1.
        std::int64_t integer = -1;
    };
    // By start, and the same spans by end.
    std::vector<Span> by_start;
    std::vector<Span> by_end;
    // The length of the longest span: those that can hold a place are found
    // from its start less this.
    std::uint32_t longest = 0;
    // Where the times of the parse start and end, with their stash
    // positions, by start and then end: a word that starts one reading a
    // whole measure after it ("à" of "à 9h") is that time's, no word joining
    // two counts.
    struct Time {
        std::uint32_t start;
        std::uint32_t end;
        std::uint32_t position;
        // A guess the rules hold for latent ("in 5" as 5 o'clock).
        bool guess;
        // The order of the list, in one number.
        std::uint64_t key() const noexcept { return std::uint64_t{start} << 32 | end; }
    };
    std::vector<Time> times;
    // For each time, the furthest end of it and those before it: whether a
    // time holds a stretch is one search, on a line of many.
    std::vector<std::uint32_t> times_reach;
    // Where the units of time said alone start and end ("day" of "the third
    // day"), in the same order.
    std::vector<Time> cycles;
};

// The word a rule of one value and one word reads right beside values of
// one kind, on one side ("<time> pm", "minus <number>"). Where that word
// stands beside a value that no reading took with it, the selection asks
// what the rule would have made of them ("13:00 am" is a time that cannot
// occur, so 13:00 alone is not what was said). Made from the rules when they
// are built.
struct WordBesideValue {
    const Rule* rule = nullptr;
    std::uint8_t kind = 0;
    bool after = false;
    // The word of a rule that sums two values of its kind ("<duration> and
    // <duration>", "<amount> y <cents>"), after the first: asked only
    // whether a bare number follows it (see RuleSet::joins_a_bare_number).
    bool sums = false;
    Sym word_sym{};
    std::optional<Regex> regex;
    BoundaryList boundaries;
};

// The word a rule of two values reads between them ("<minutes> vor
// <hour>", "<hour> y <minutes>"). Where it stands between two values
// reported apart, and the rule would have read them whole but for one of
// its filters ("fünf vor | halb neun": the hour is no full hour), the
// language says them as one phrase that no rule read, and neither piece is
// what was said. Made from the rules when they are built.
struct WordBetweenValues {
    const Rule* rule = nullptr;
    std::uint8_t first_kind = 0;
    std::uint8_t second_kind = 0;
    Sym word_sym{};
    std::optional<Regex> regex;
    BoundaryList boundaries;
};

// Those words, and for each byte the ones whose match may start with it:
// asked beside every reported time, most places start none.
struct WordsBetweenValues {
    explicit WordsBetweenValues(std::vector<WordBetweenValues> all);
    std::vector<WordBetweenValues> words;
    std::array<std::vector<std::uint16_t>, 256> by_first_byte;
};

// The words beside values, and for each kind and side the ones whose match
// may start (after the value) or end (before it) with each byte: a value
// asks only those that may stand at its edge.
struct WordsBesideValues {
    std::vector<WordBesideValue> words;
    // Indices into `words`, grouped by kind and side (kind * 2 + after), then
    // by byte; `first[group * 256 + byte]` is where a group's byte starts in
    // `indices` and the next entry where it ends.
    std::vector<std::uint16_t> indices;
    std::vector<std::uint32_t> first;
    // The texts of the words beside values of one kind that are lists of
    // texts, in a trie read from the value outwards: after a value from its
    // first byte on, before it backwards from its last. The places such words
    // start or end beside a value are found by one walk from it, where each
    // word would be tried at each place.
    struct TextTrie {
        struct Node {
            // Its children: edges[first .. first + count), by byte.
            std::uint32_t first = 0;
            std::uint32_t count = 0;
            // The words a text of which the path from the root spells:
            // words_ending[words_first .. words_first + words_count).
            std::uint32_t words_first = 0;
            std::uint32_t words_count = 0;
        };
        struct Edge {
            unsigned char byte;
            std::uint32_t node;
        };
        std::vector<Node> nodes;  // node 0 is the root
        std::vector<Edge> edges;
        std::vector<std::uint16_t> words_ending;

        // The node of the edge from `n` by `byte`, or none.
        const Node* child(const Node& n, unsigned char byte) const {
            const Edge* const e =
                std::ranges::find(edges.data() + n.first, edges.data() + n.first + n.count, byte, &Edge::byte);
            return e == edges.data() + n.first + n.count ? nullptr : &nodes[e->node];
        }
        // Calls `visit(word, from)` for each word a text of which spans
        // text[from, end), from no further back than `reach`, the nearest
        // start first and the words of one start in their order.
        template <class Visit>
        void each_before(std::string_view text, std::uint32_t end, std::uint32_t reach, Visit&& visit) const {
            if (nodes.empty()) return;
            const Node* node = &nodes[0];
            for (std::uint32_t from = end; from > reach;) {
                node = child(*node, static_cast<unsigned char>(text[--from]));
                if (node == nullptr) return;
                for (std::uint32_t k = node->words_first; k < node->words_first + node->words_count; ++k) {
                    visit(words_ending[k], from);
                }
            }
        }
        // Calls `visit(word)` for each word a text of which starts at
        // text[at], once each and in the order of the words.
        template <class Visit>
        void each_from(std::string_view text, std::size_t at, Visit&& visit) const {
            if (nodes.empty()) return;
            SmallVec<std::uint16_t, 16> found;
            const Node* node = &nodes[0];
            for (std::size_t to = at; to < text.size();) {
                node = child(*node, static_cast<unsigned char>(text[to++]));
                if (node == nullptr) break;
                for (std::uint32_t k = node->words_first; k < node->words_first + node->words_count; ++k) {
                    found.push_back(words_ending[k]);
                }
            }
            std::sort(found.begin(), found.end());
            for (std::size_t k = 0; k < found.size(); ++k) {
                if (k == 0 || found[k] != found[k - 1]) visit(found[k]);
            }
        }
    };
    // By kind: the words after values whose texts start beyond ASCII (in a
    // script of characters of three bytes most words share a first byte, and
    // the texts tell them apart; such a word is in `indices` only under the
    // ASCII bytes its texts start with), and the words before values that
    // are lists of texts (in none of the lists above).
    std::vector<TextTrie> after_by_texts;
    std::vector<TextTrie> before_by_texts;

    explicit WordsBesideValues(std::vector<WordBesideValue> all);
    std::span<const std::uint16_t> at(std::uint8_t kind, bool after, unsigned char byte) const {
        const std::size_t place = (std::size_t{kind} * 2 + (after ? 1 : 0)) * 256 + byte;
        if (place + 1 >= first.size()) return {};
        return std::span(indices).subspan(first[place], first[place + 1] - first[place]);
    }
    // Calls `visit` with the index of each word that may stand after a
    // value of `kind` and start at text[at], in the order of the words.
    template <class Visit>
    void each_after(std::uint8_t kind, std::string_view text, std::size_t at, Visit&& visit) const {
        const auto byte = static_cast<unsigned char>(text[at]);
        const std::span<const std::uint16_t> listed = this->at(kind, true, byte);
        if (byte < 0x80 || kind >= after_by_texts.size() || after_by_texts[kind].nodes.empty()) {
            for (const std::uint16_t i : listed) visit(i);
            return;
        }
        auto l = listed.begin();
        after_by_texts[kind].each_from(text, at, [&](std::uint16_t i) {
            while (l != listed.end() && *l < i) visit(*l++);
            visit(i);
        });
        while (l != listed.end()) visit(*l++);
    }
};

class RuleSet {
public:
    RuleSet(SymbolTable symbols, std::vector<RulePtr> composition, std::vector<RulePtr> terminal,
            BoundaryList match_boundaries)
        : symbols_(std::move(symbols)),
          composition_(std::move(composition)),
          terminal_(std::move(terminal)),
          match_boundaries_(std::move(match_boundaries)) {
        composition_kinds_.reserve(composition_.size());
        std::vector<std::vector<const Regex*>> composition_texts, terminal_texts;
        for (const auto& r : composition_) {
            composition_kinds_.push_back(r->stash_kinds_read());
            composition_texts.push_back(r->text_regexes());
        }
        composition_words_ = (composition_.size() + 63) / 64;
        composition_readers_.assign(kKindBits * composition_words_, 0);
        composition_needing_.assign(kKindBits * composition_words_, 0);
        for (std::size_t i = 0; i < composition_kinds_.size(); ++i) {
            for (std::uint32_t k = 0; k < kKindBits; ++k) {
                if (((composition_kinds_[i] >> k) & 1) == 0) continue;
                composition_readers_[k * composition_words_ + i / 64] |= std::uint64_t{1} << (i % 64);
                if (composition_kinds_[i] != Rule::kEveryKind) {
                    composition_needing_[k * composition_words_ + i / 64] |= std::uint64_t{1} << (i % 64);
                    composition_kinds_needed_ |= std::uint32_t{1} << k;
                }
            }
        }
        for (const auto& r : terminal_) terminal_texts.push_back(r->text_regexes());
        composition_texts_ = TextScreen(composition_texts);
        terminal_texts_ = TextScreen(terminal_texts);
    }
    RuleSet(RuleSet&&) noexcept = default;
    RuleSet& operator=(RuleSet&&) noexcept = default;

    const SymbolTable& symbols() const noexcept { return symbols_; }
    const std::vector<RulePtr>& composition_rules() const noexcept { return composition_; }
    const std::vector<RulePtr>& terminal_rules() const noexcept { return terminal_; }
    // The stash kinds each composition rule reads (Rule::stash_kinds_read).
    const std::vector<std::uint32_t>& composition_kinds() const noexcept { return composition_kinds_; }
    // The composition rules that read the stash kind of bit `kind` (a rule
    // of Rule::kEveryKind reads them all), as bit i % 64 of word i / 64 of
    // composition_words() words: a pass after the first looks at those of
    // the kinds just gained alone.
    std::span<const std::uint64_t> composition_readers(std::uint32_t kind) const noexcept {
        return std::span(composition_readers_).subspan(kind * composition_words_, composition_words_);
    }
    // Those of them that do not read every kind, alike: each filters values
    // of that kind, and while the stash holds none, it makes nothing.
    std::span<const std::uint64_t> composition_needing(std::uint32_t kind) const noexcept {
        return std::span(composition_needing_).subspan(kind * composition_words_, composition_words_);
    }
    // The kinds some rule needs so, as bits.
    std::uint32_t composition_kinds_needed() const noexcept { return composition_kinds_needed_; }
    std::size_t composition_words() const noexcept { return composition_words_; }
    // The text expressions of each rule (Rule::text_regexes), by list: a
    // rule one of whose expressions cannot match in a sentence makes nothing.
    const TextScreen& composition_texts() const noexcept { return composition_texts_; }
    const TextScreen& terminal_texts() const noexcept { return terminal_texts_; }
    // The boundaries the candidate selection applies to stash values.
    const BoundaryList& match_boundaries() const noexcept { return match_boundaries_; }
    // Whether a value over text[start, end) may be reported: its ends lie on
    // the match boundaries, or the word goes on after it with an ending the
    // language writes on its values (a particle, a counter: "3개를",
    // "25도로") up to a boundary. A value of one letter takes no ending:
    // such a word is more often a word of its own than the value ("일을").
    bool value_range_is_reportable(std::string_view text, std::uint32_t start, std::uint32_t end) const;
    void set_value_endings(std::shared_ptr<const Regex> endings) noexcept { value_endings_ = std::move(endings); }
    // Whether the words around text[start, end) call it a time, where the
    // rules read the same words as a time and as something else ("il est
    // 8h30", "1928년에", "2008 年"): see ReadingCues.
    bool calls_for_time(std::string_view text, std::uint32_t start, std::uint32_t end) const;
    // Whether a word of ReadingCues::time_before ends right before
    // text[start..], white space between.
    bool time_called_before(std::string_view text, std::uint32_t start) const;
    // Whether a word that says the value after it is a moment
    // (ReadingCues::time_before) ends right before text[start..] and starts
    // before `before`: the first end of a span that starts inside such words
    // ("a las 7 | a las 9" read as "las 7 a las 9") is said as a moment.
    bool time_cue_from_before(std::string_view text, std::uint32_t start, std::uint32_t before) const;
    // Whether a word of ReadingCues::time_before starts text[at..], white
    // space after it ("um | 8", "à | 8h"): a time that starts so was made a
    // moment by that word.
    bool starts_with_time_cue(std::string_view text, std::uint32_t at) const;
    // Whether the language writes a particle after a time (ReadingCues::
    // time_after), and whether text[r] is one, whole.
    bool has_time_particle() const noexcept { return reading_cues_ && reading_cues_->time_after.has_value(); }
    bool is_time_particle(std::string_view text, ByteRange r) const;
    // Whether a word of ReadingCues::ordinal_markers starts at text[end),
    // past white space: the count ending there is an ordinal.
    bool ordinal_marker_after(std::string_view text, std::uint32_t end) const;
    // Whether text[start, end) is an article before another word ("une
    // minuterie", "einen Timer") or a count in digits ("ein 5 Sterne
    // Hotel"): no number, though the word also counts one.
    bool is_article(std::string_view text, std::uint32_t start, std::uint32_t end) const;
    // Whether text[start, end) is one of ReadingCues::definite_articles.
    bool is_definite_article(std::string_view text, std::uint32_t start, std::uint32_t end) const;
    // Whether the language has any (a day of the month said in words takes
    // one: "on the second").
    bool has_definite_articles() const noexcept { return reading_cues_ && reading_cues_->definite_articles; }
    // Whether a word right after text[.., end) says what the number before
    // it counts ("8 euros", "8 personnes"): no time ends there.
    bool counts_a_thing(std::string_view text, std::uint32_t end) const;
    // Whether a word of ReadingCues::times_words starts after text[.., end),
    // white space between: the number before it says how often ("3 times",
    // "3 fois").
    bool counts_how_often(std::string_view text, std::uint32_t end) const;
    // Whether a counter of the language follows a number over
    // text[start, end): see ReadingCues::counters.
    bool is_counted(std::string_view text, std::uint32_t start, std::uint32_t end) const;
    // Whether such a counter starts right at `end`, glued to the digits
    // before it ("4명"): the number counts what it names.
    bool counter_glued_at(std::string_view text, std::uint32_t end) const;
    // Whether text[start, end) is a verb's particle with no word after it
    // ("schalte das Licht ein", "trag es ein."): no number either.
    bool is_particle(std::string_view text, std::uint32_t start, std::uint32_t end) const;
    // Whether a year the date over text[.., end) did not read is written
    // right after it: four digits; two ("15 April of 87", "August 99")
    // after a date that `states_month`, after its day, joined to it by a
    // comma, a slash, an apostrophe or a word of ReadingCues::year_links, or
    // above 31 after a month alone; any number after a time `of_years` ("en
    // el año 247"). Digits that go on as a clock time, a decimal or another
    // date ("2015.3", "20:15", "11/22"), or count the word after them, are
    // no year.
    // Whether a year of ReadingCues::year_before ends right before
    // text[start, ..).
    bool unread_year_before(std::string_view text, std::uint32_t start) const;
    // Whether a word of ReadingCues::year_links starts text[start, ..) and
    // ends a word ("del" of "del 11").
    bool starts_with_year_link(std::string_view text, std::uint32_t start) const;
    bool has_year_before_cue() const noexcept { return reading_cues_ && reading_cues_->year_before.has_value(); }
    // Whether a word of ReadingCues::counts_before ends right before
    // text[start, ..).
    bool counted_before(std::string_view text, std::uint32_t start) const;
    // Where that word starts; none where no word of them ends there.
    std::optional<std::uint32_t> count_start_before(std::string_view text, std::uint32_t start) const;
    // Whether a time at text[start, ..) starts with, or right after, a word
    // of ReadingCues::range_joiners that has digits right before it, as
    // many as a time ends in (one, two or four).
    bool ends_unread_range(std::string_view text, std::uint32_t start) const {
        return unread_range_digits(text, start).has_value();
    }
    // Those digits, where ends_unread_range holds.
    std::optional<ByteRange> unread_range_digits(std::string_view text, std::uint32_t start) const;
    // Where a word of ReadingCues::range_joiners that starts at `at` ends,
    // white space after it; none where no such word starts there.
    std::optional<std::uint32_t> range_joiner_at(std::string_view text, std::uint32_t at) const;
    // Whether a time ending in digits at `end` is followed by a word of
    // ReadingCues::range_joiners and digits: the start of a range the rules
    // did not read ("4:00 au 7 heures"), not the moment meant.
    bool starts_unread_range(std::string_view text, std::uint32_t end) const;
    // Where a time text[start, end) opens a span the rules did not build
    // (ReadingCues::spans): the joiner after it, or inside it where the two
    // ends were read as one `open_ended` interval, and the start of the word
    // after the joiner, where the span's second end was said. A joiner at
    // one of `own_words` starts a time of its own and joins nothing.
    struct UnbuiltSpan {
        std::uint32_t joiner = 0;
        std::uint32_t second = 0;
    };
    // The places where a word starts a time of its own (sorted), but for
    // one taken as a span's second end (`but`): no copy of a long line's
    // list without it is made.
    struct OwnWords {
        OwnWords(std::span<const std::uint32_t> starts, std::uint32_t but = UINT32_MAX) : starts(starts), but(but) {}
        OwnWords(const std::vector<std::uint32_t>& starts) : starts(starts) {}
        bool hold(std::uint32_t at) const { return at != but && std::ranges::binary_search(starts, at); }
        std::span<const std::uint32_t> starts;
        std::uint32_t but = UINT32_MAX;
    };
    // With `length_after`, a duration said right after the time is the
    // span's second end, said as its length ("from 10 am for 3 hours").
    // With `no_day_of_number`, an opener after a number is one still: the
    // time names no day the number could be ("5 de lunes").
    std::optional<UnbuiltSpan> opens_unbuilt_span(std::string_view text, std::uint32_t start, std::uint32_t end,
                                                  OwnWords own_words, bool open_ended,
                                                  bool length_after = false, bool no_day_of_number = false) const;
    // Where the word after a word of ReadingCues::spans' openers that
    // follows text[.., end), white space between, starts ("between" of
    // "Feb between 2-7"); none for none.
    std::optional<std::uint32_t> span_opener_after(std::string_view text, std::uint32_t end) const;
    // Where the word after a word of ReadingCues::month_links that follows
    // text[.., end) starts, white space between, when it starts with a
    // letter or a digit; none for none.
    std::optional<std::uint32_t> month_link_after(std::string_view text, std::uint32_t end) const;
    // Whether text[start..end), between a part of the day and a clock time,
    // holds only white space or a word of ReadingCues::part_clock_links with
    // white space around it: the part and the clock time are said of one
    // moment.
    bool links_part_and_clock(std::string_view text, std::uint32_t start, std::uint32_t end) const;
    // Whether text[start..end), between a day of the month and a time after
    // it, is a word of ReadingCues::month_links with only white space around
    // it.
    bool links_day_and_month(std::string_view text, std::uint32_t start, std::uint32_t end) const;
    bool has_month_links() const noexcept { return reading_cues_ && reading_cues_->month_links.has_value(); }
    // Whether text[start..end), between two times, is a word of
    // ReadingCues::time_links with only white space around it.
    bool links_times(std::string_view text, std::uint32_t start, std::uint32_t end) const;
    // Whether the language has cues of times said of one another
    // (ReadingCues::time_links, counted_from_before, counted_from_after,
    // counted_on_from_before).
    bool reads_times_said_of_one_another() const noexcept {
        return reading_cues_ && (reading_cues_->time_links || reading_cues_->span_links ||
                                 reading_cues_->counted_from_before || reading_cues_->counted_from_after ||
                                 reading_cues_->counted_on_from_before);
    }
    // Whether the language has cues of a time said of words beside it
    // (ReadingCues::time_links, counted_from_after): of a time alone.
    bool reads_times_said_of_words() const noexcept {
        return reading_cues_ && (reading_cues_->time_links || reading_cues_->counted_from_after);
    }
    // Whether a time text[a) and a time text[b) after it are the two ends of
    // a span said with a word of ReadingCues::span_links after the first,
    // inside it or between the two, white space around.
    bool links_span_ends(std::string_view text, ByteRange a, ByteRange b) const;
    // Whether a word of ReadingCues::repeats_before ends right before the
    // duration over text[range), or one of ReadingCues::repeats_after starts
    // right after it: the duration is how often, no distance from a moment.
    bool repeats_length(std::string_view text, ByteRange range) const;
    // Whether the unit or part of the day over text[range), one word after
    // a word of ReadingCues::rate_words that starts the range or ends right
    // before it, is a rate's: a count of times or a quantity ends right
    // before that word, or a word right after such a quantity, and no word
    // of ReadingCues::rate_offsets follows the unit.
    // `part_of_day`: the range is a part of the day, which only the words of
    // ReadingCues::rate_words make a rate's unit.
    bool unit_of_a_rate(std::string_view text, ByteRange range, const QuantitySpans& spans, bool part_of_day) const;
    bool has_rate_words() const noexcept { return reading_cues_ && reading_cues_->rate_words.has_value(); }
    // False where `text` holds no word of ReadingCues::rate_words or
    // unit_rate_words: then no unit of it is a rate's by unit_of_a_rate.
    bool may_say_a_rate(std::string_view text) const;
    // Where the language says a rate's unit before its count: the end of a
    // word of ReadingCues::rate_links_after at text[at), `at` where none.
    bool says_rates_unit_first() const noexcept {
        return reading_cues_ && reading_cues_->rate_links_after.has_value();
    }
    std::uint32_t rate_link_after(std::string_view text, std::uint32_t at) const;
    // Where a word of ReadingCues::rate_links_after that ends at `end`
    // starts, `end` where none.
    std::uint32_t rate_link_before(std::string_view text, std::uint32_t end) const;
    // Whether a counter ("번", "회") starts at text[at), white space before
    // it allowed.
    bool counter_at(std::string_view text, std::uint32_t at) const;
    // Where a word of ReadingCues::list_joiners that ends right before
    // text[start), white space between or glued, starts; none where none.
    std::optional<std::uint32_t> list_joiner_before(std::string_view text, std::uint32_t start) const;
    // Whether a word of ReadingCues::list_joiners may lie inside text[range):
    // most ranges list nothing, and their times are not looked at for one.
    bool may_list_inside(std::string_view text, ByteRange range) const;
    // Where a word of ReadingCues::list_joiners that starts right after
    // text[..end), white space between or glued, ends; none where none.
    std::optional<std::uint32_t> list_joiner_after(std::string_view text, std::uint32_t end) const;
    // Where words of ReadingCues::zone_after that start at text[at) end, the
    // furthest; none where none.
    std::optional<std::uint32_t> zone_said_from(std::string_view text, std::uint32_t at) const;
    // Whether a word of ReadingCues::signs_after starts right after
    // text[.., end), white space between.
    bool sign_said_after(std::string_view text, std::uint32_t end) const;
    // Whether a word of ReadingCues::pronoun_ones ends right before
    // text[start, ..), white space between.
    bool one_said_as_a_pronoun(std::string_view text, std::uint32_t start) const;
    // Whether a word of ReadingCues::streets ends right before
    // text[start, ..), white space between; whether the language has any.
    bool names_a_street(std::string_view text, std::uint32_t start) const;
    bool names_streets() const noexcept { return reading_cues_ && reading_cues_->streets; }
    // Whether one word and then a word of ReadingCues::streets_after follow
    // text[.., end), white space before each; whether the language has any.
    bool street_named_after(std::string_view text, std::uint32_t end) const;
    bool names_streets_after() const noexcept { return reading_cues_ && reading_cues_->streets_after; }
    // Whether a word of ReadingCues::prices ends right before text[start,
    // ..), white space between.
    bool said_as_a_price(std::string_view text, std::uint32_t start) const;
    // Whether words of ReadingCues::zone_after or zone_before may be
    // anywhere in `text`: most sentences name no zone, and their times are
    // not looked at for one.
    bool may_say_a_zone(std::string_view text) const;
    // Whether those words start with a word of their own, the same for
    // every place ("heure de", "hora"), where others start with the place.
    bool zone_word_first() const noexcept {
        return reading_cues_ && reading_cues_->zone_after && reading_cues_->zone_after->start_bytes() != nullptr;
    }
    // Whether words of ReadingCues::zone_before end right before text[start),
    // white space between or glued.
    bool zone_said_before(std::string_view text, std::uint32_t start) const;
    bool says_hours_with_a_word() const noexcept { return reading_cues_ && reading_cues_->hours_said_with_a_word; }
    bool says_hours_with_their_article() const noexcept {
        return reading_cues_ && reading_cues_->hours_said_with_their_article;
    }
    bool says_clock_hours_by_their_unit() const noexcept {
        return reading_cues_ && reading_cues_->clock_hours_by_their_unit;
    }
    // Whether text[start, end) is a word of ReadingCues::clock_things.
    bool is_clock_thing(std::string_view text, std::uint32_t start, std::uint32_t end) const;
    // Whether text[start, end) is a word of ReadingCues::level_things.
    bool is_level_thing(std::string_view text, std::uint32_t start, std::uint32_t end) const;
    bool has_level_things() const noexcept { return reading_cues_ && reading_cues_->level_things; }
    bool says_currency_names_after() const noexcept {
        return reading_cues_ && reading_cues_->currency_names_after;
    }
    bool has_repetition_words() const noexcept {
        return reading_cues_ && (reading_cues_->repeats_before || reading_cues_->repeats_after);
    }
    // Whether a word of ReadingCues::counted_from_before starts at text[at].
    bool counts_from_before(std::string_view text, std::uint32_t at) const;
    // Whether the language has such words: it says what a count is counted
    // from before the count, so a duration counted from now right after a
    // time ("크리스마스 | 이틀 후") is counted from that time.
    bool counts_from_times_before() const noexcept { return reading_cues_ && reading_cues_->counted_from_before; }
    // Where words of ReadingCues::counted_on_from_before stand in the time
    // over text[range), on the language's word edges: at its end, else at
    // its start, else nowhere.
    enum class CueEdge : std::uint8_t { None, Start, End };
    CueEdge counts_on_from_before(std::string_view text, ByteRange range) const;
    // Where a word of ReadingCues::counted_from_a_word_before starts that
    // starts the time over text[range), or that ends right before it, white
    // space between at most; none where none does.
    std::optional<std::uint32_t> counted_from_a_word_before(std::string_view text, ByteRange range) const;
    // Whether the language has such words.
    bool counts_from_a_word_before() const noexcept {
        return reading_cues_ && reading_cues_->counted_from_a_word_before;
    }
    // Whether a word of ReadingCues::counted_from_earlier starts right after
    // text[.., end), white space between.
    bool counted_from_earlier(std::string_view text, std::uint32_t end) const;
    // Whether the language's nouns are written with a capital
    // (ReadingCues::nouns_capitalized) and the word at text[at] (an offset
    // of the lower-cased text) is so written.
    bool noun_written_at(const MappedText& text, std::uint32_t at) const;
    // Whether the language writes its nouns with a capital, so that a word
    // written in lower case is none.
    bool writes_nouns_capitalized() const { return reading_cues_ && reading_cues_->nouns_capitalized; }
    // Whether the word at text[at] is written as a name in a language that
    // writes its nouns in lower case: a capital and then a small letter,
    // after a word of the same sentence ("à Anne avant", not "Année" first).
    bool name_written_at(const MappedText& text, std::uint32_t at) const;
    // Whether the word that ends at text[end) is one of
    // ReadingCues::counted_from_after.
    bool counts_from_after(std::string_view text, std::uint32_t end) const;
    // Whether the word that ends at text[end) is one of
    // ReadingCues::counted_from_after and a word follows it, blanks between:
    // said of what follows ("dix minutes après | le film", "dieci minuti dopo
    // | natale"), the time is counted from there, not from now.
    bool counts_from_words_after(std::string_view text, std::uint32_t end) const;
    // Where the words after a time over text[range) start, past a word of
    // ReadingCues::of_words or counted_from_words right after it, when the
    // time is said with one of ReadingCues::definite_articles, and whether
    // that word was one of counted_from_words; none otherwise.
    struct WhatFollows {
        std::uint32_t start;
        bool counted_from;
    };
    std::optional<WhatFollows> said_of_what_follows(std::string_view text, ByteRange range) const;
    // Where the thing starts that the words right after text[end) count a
    // time from: a word of ReadingCues::counted_from_words, blanks before
    // it, and a thing named as said_of_what_follows names it ("ten minutes
    // | before the meeting", "zwei Wochen | nach meiner Hochzeit"); none
    // otherwise.
    std::optional<std::uint32_t> thing_counted_from_after(std::string_view text, std::uint32_t end) const;
    // Whether `word` is one of ReadingCues::of_words.
    bool is_of_word(std::string_view word) const;
    // Whether `word` is one of ReadingCues::counted_from_words ("before",
    // "après", "vor", "dopo").
    bool is_counted_from_word(std::string_view word) const;
    // Whether the language has such words.
    bool counts_from_what_follows() const { return reading_cues_ && !reading_cues_->counted_from_words.empty(); }
    // Whether a word of ReadingCues::time_links ends right before text[at),
    // blanks between at most, with a word right before it ("会議の |
    // 5分前", "회의의 | 10분 후"): what starts at `at` is said of that word.
    bool linked_to_a_word_before(std::string_view text, std::uint32_t at) const {
        return word_linked_before(text, at).has_value();
    }
    // Where that word ends; none where no link ends there.
    std::optional<std::uint32_t> word_linked_before(std::string_view text, std::uint32_t at) const;
    // Whether the word right before text[start, ..), white space between, is
    // one of ReadingCues::negations.
    bool negates_before(std::string_view text, std::uint32_t start) const;
    // Whether a phrase of ReadingCues::exclusions_before ends right before
    // text[range) (white space between) or words of
    // ReadingCues::exclusions_after start right after it.
    bool excludes(std::string_view text, ByteRange range) const;
    // Whether text[range) is a phrase of ReadingCues::any_day_hours.
    bool hours_of_any_day(std::string_view text, ByteRange range) const;
    // Whether a word of ReadingCues::plural_units lies whole in text[range).
    bool names_units(std::string_view text, ByteRange range) const;
    bool unread_year_after(std::string_view text, std::uint32_t end, bool states_month, bool states_day,
                           bool of_years) const;
    // Whether a year of ReadingCues::spoken_years starts after
    // text[.., end), past white space and a comma or a word of
    // ReadingCues::year_links.
    bool spoken_year_after(std::string_view text, std::uint32_t end) const;
    // Whether a word of ReadingCues::word_enders starts at text[at].
    bool ends_a_word_of_ideographs(std::string_view text, std::uint32_t at) const;
    // Whether a word of ReadingCues::word_enders ends at text[.., end): a
    // particle after a word ("彼女と", "친구와").
    bool ends_with_a_word_ender(std::string_view text, std::uint32_t end) const;
    void set_reading_cues(std::shared_ptr<const CompiledReadingCues> cues) noexcept {
        reading_cues_ = std::move(cues);
    }
    // Where the words of the language's list that change the value of a
    // time (a part of the day, a 12-hour marker) lie against a time over
    // text[start, end): Unread when one is right beside it (white space at
    // most between) or partly inside it, so that the time is not what was
    // said ("12 Uhr nachts" is not noon), or when a slash joins it to digits
    // it did not take ("August/10/2012": a date read in part); else Read
    // when one lies wholly inside it; else None. With `beside`, every word
    // right beside it is added there.
    enum class TimeWords : std::uint8_t { None, Read, Unread };
    TimeWords time_changing_words_at(std::string_view text, std::uint32_t start, std::uint32_t end,
                                     std::vector<ByteRange>* beside = nullptr) const;
    // Whether text[word) is a word said after a range's start (the range
    // closers of set_time_changing_words).
    bool closes_a_range(std::string_view text, ByteRange word) const;
    // Whether text[word) is a word that says every day
    // (RuleSetBuilder::add_words_of_every_day).
    bool says_every_day(std::string_view text, ByteRange word) const;
    // Whether `text` holds such a word anywhere: where it holds none, no
    // word beside a time of it says every day, and the words beside each
    // time need not be found to tell.
    bool may_say_every_day(std::string_view text) const;
    // Whether text[word) is a name no time is read from (the unread names of
    // set_time_changing_words).
    bool is_unread_name(std::string_view text, ByteRange word) const;
    void set_time_changing_words(std::shared_ptr<const TimeChangingWords> words) noexcept {
        time_changing_words_ = std::move(words);
    }
    // Whether a day said in digits that the rules did not read lies right
    // beside text[start, end): after it or before it, through white space
    // or a comma and one of the language's words that name a day by its
    // number ("8pm on 15", "alle sette del 15", "on 15 at 8:00"), or, with
    // no such word, a date of digits and separators ("04/21/2016, 8pm").
    // A clock time said with such a day is not a time of the reference day.
    // It holds too for a day's number, a word of ReadingCues::month_links and
    // a word right before the time, white space between ("23 de Out às
    // sete"): a date, whose month the rules may not read, that the time is
    // said of.
    bool beside_an_unread_day(std::string_view text, std::uint32_t start, std::uint32_t end) const;
    // Whether a day's number and a word of ReadingCues::month_links stand
    // right before the word at text[word..], white space between.
    bool day_and_month_link_before(std::string_view text, std::uint32_t word) const;
    // The end of the longest of the language's words that name a day by its
    // number (set_day_number_words) starting at text[at, ..) as a whole
    // word; `at` when none does.
    std::uint32_t day_number_word_end(std::string_view text, std::uint32_t at) const;
    // Whether one of those words ends at text[.., end) as a whole word.
    bool day_number_word_ends_at(std::string_view text, std::uint32_t end) const;
    // Whether the digits that end text[start, end) go on after a dash with
    // one or two more that start no date of their own, after a slash with a
    // word, or after a comma with more digits ("il 4-22", "lunedì 8-9am",
    // "2/oct", "245,17"): a time read from them was read from a piece of
    // what was said. Its number readings stand ("pages 10-12").
    static bool digits_go_on(std::string_view text, std::uint32_t start, std::uint32_t end);
    // Where text[start, end) starts or ends inside digits joined by a slash,
    // a dot or a colon ("2" of "2:00", "2022" of "23.04.2022", "5." of
    // "5.50"): the place of the cut, the range's end (or the joining mark it
    // ends with) or its start (the end where both are cut).
    static std::optional<std::uint32_t> joined_digits_cut(std::string_view text, std::uint32_t start,
                                                          std::uint32_t end);
    void set_day_number_words(std::shared_ptr<const std::vector<std::string>> words) noexcept {
        day_number_words_ = std::move(words);
    }
    // Whether a fraction word of the language's ValueChangingWords (its
    // `after` words: "fifths", "quarter") comes right after text[.., end),
    // white space between at most.
    bool fraction_word_after(std::string_view text, std::uint32_t end) const;
    // Whether text[from, to) is a word that sums two quantities (the
    // `fraction_joining` words of ValueChangingWords: "and", "와"), white
    // space around it at most, glued to what comes before or not.
    bool sum_word_between(std::string_view text, std::uint32_t from, std::uint32_t to) const;
    // Where such a word starts right after text[.., end), white space
    // between at most: the range of the longest one ("and a quarter" of
    // "3 dollars and a quarter"), whose words are said of the quantity.
    std::optional<ByteRange> fraction_word_range_after(std::string_view text, std::uint32_t end) const;
    // Whether something right beside a quantity over text[start, end) (white
    // space between at most) changes its value without the rules having read
    // it: a sign, digits, a decimal mark or an exponent glued to it ("-x",
    // "1.3e6", "2^5", "192.168.1.2"), a word of the language's
    // ValueChangingWords, or another quantity it is one value with ("2 1/4",
    // "1 234 567", "cinq huitièmes", "1 year 2 months").
    // Whether text[start, ..) starts with a word of
    // ValueChangingWords::before that ends one of its
    // `phrases_ending_in_a_sign` started before it ("moins" of "au moins 10
    // euros", of "plus ou moins 10 euros"): a reading of a value from that
    // word reads the phrase's last word as a sign.
    bool sign_ends_a_phrase(std::string_view text, std::uint32_t start) const;
    // Whether `text` may hold one of those phrases at all.
    bool may_end_a_phrase_in_a_sign(std::string_view text) const;
    bool value_is_changed_beside(std::string_view text, std::uint32_t start, std::uint32_t end,
                                 DimensionKind kind, const QuantitySpans& spans) const;
    // Whether a word of the language's ValueChangingWords::one_articles ends
    // right before text[start, ..), white space between.
    bool counted_by_an_article(std::string_view text, std::uint32_t start) const;
    // Whether text[start, end) is a word of ValueChangingWords::count_joining
    // ("or" of "5 or 6 am"), whole.
    bool is_count_joiner(std::string_view text, std::uint32_t start, std::uint32_t end) const;
    // Whether the quantity over text[start, end), a number or a measure, is
    // joined by a word of ValueChangingWords::count_joining to a measure
    // after it or a number before it that the rules did not read with it
    // ("two or three minutes"): the check value_is_changed_beside makes of
    // it, for a time that ends in that number or starts with that measure.
    // With `after_only`, only a bare count after the measure is looked for
    // ("an hour | or two"), as of a measure that ends a time.
    bool joins_a_counted_measure(std::string_view text, std::uint32_t start, std::uint32_t end, DimensionKind kind,
                                 const QuantitySpans& spans, bool after_only = false) const;
    void set_value_changing_words(std::shared_ptr<const CompiledValueChangingWords> words) noexcept {
        value_changing_words_ = std::move(words);
    }
    // A reading a rule of one value and one word would make, where its word
    // lies, of which value (an index), and whether that word stands on the
    // language's word edges (a rule's word may be glued to its value: "말"
    // of "월말", not of "말씀").
    struct ReadingWithWord {
        Dimension value;
        ByteRange word;
        std::uint32_t of = 0;
        bool whole_word = false;
    };
    // The readings the rules of one value and one word would make of values
    // of the parse over one range, all of one kind, and their word right
    // beside it (white space between at most), their filter's conditions
    // left out. Appended to `out`. The words are found once for all the
    // values.
    void readings_with_words_beside(std::string_view text, std::span<const ParsedNode* const> values,
                                    std::vector<ReadingWithWord>& out) const;
    // Whether a word of a rule that sums two values of `kind` (durations,
    // amounts) stands right after the value over text[start, end), or
    // nothing but blanks, with a number after it that no value of
    // that kind reads and that counts no word the language counts after a
    // number ("2 hours and 15", "12 euros y 40", "1 Stunde 20"): the sum's
    // second part, its unit left unsaid, is part of the value. The range of
    // that number, or none.
    // `spans` are the quantities of `stash`.
    std::optional<ByteRange> joins_a_bare_number(std::string_view text, const Stash& stash, const QuantitySpans& spans,
                                                 DimensionKind kind, std::uint32_t start, std::uint32_t end) const;
    // The symbols of the rules that share their name with another rule whose
    // patterns read the same, pattern by pattern (sorted): only they can
    // make a node equal to one the stash holds in a parse, which offers a
    // rule each run once.
    const std::vector<std::uint32_t>& twin_symbols() const noexcept { return twin_symbols_; }
    void set_twin_symbols(std::vector<std::uint32_t> syms) noexcept { twin_symbols_ = std::move(syms); }
    void set_words_beside_values(std::shared_ptr<const WordsBesideValues> words) noexcept {
        words_beside_values_ = std::move(words);
    }
    // Whether a rule of two values reads a phrase from the end of the
    // value reported over `first` into the one over `second` (its word the
    // first of `second`, its second value starting and ending inside it; or
    // its word between the two after a bare hour the rule refused as a
    // guess, and its second value starting the time over `second`) that it
    // would have made but for a filter refusing a clock time, and
    // reads the words at one edge as another kind of value than the one
    // reported there, `first_kind` or `second_kind` ("fünf" of "um fünf |
    // vor halb neun" as minutes, not as the clock's hour): the two are
    // pieces of one phrase the rules did not read (see WordBetweenValues).
    // `stash` is the parse's, `spans` its quantities.
    bool reads_across(std::string_view text, const Stash& stash, const QuantitySpans& spans, ByteRange first,
                      std::uint8_t first_kind, ByteRange second, std::uint8_t second_kind) const;
    void set_words_between_values(std::shared_ptr<const WordsBetweenValues> words) noexcept {
        words_between_values_ = std::move(words);
    }

private:
    // Whether a word of `cue` starts after text[.., end), white space
    // between, on the match boundaries.
    bool cue_word_after(const std::optional<Regex>& cue, std::string_view text, std::uint32_t end) const;

    SymbolTable symbols_;
    std::vector<RulePtr> composition_;
    std::vector<RulePtr> terminal_;
    BoundaryList match_boundaries_;
    std::shared_ptr<const Regex> value_endings_;
    std::shared_ptr<const CompiledReadingCues> reading_cues_;
    std::shared_ptr<const TimeChangingWords> time_changing_words_;
    std::shared_ptr<const std::vector<std::string>> day_number_words_;
    std::shared_ptr<const CompiledValueChangingWords> value_changing_words_;
    std::shared_ptr<const WordsBesideValues> words_beside_values_;
    std::shared_ptr<const WordsBetweenValues> words_between_values_;
    std::vector<std::uint32_t> twin_symbols_;
    static constexpr std::uint32_t kKindBits = 32;
    std::vector<std::uint32_t> composition_kinds_;
    std::size_t composition_words_ = 0;
    std::vector<std::uint64_t> composition_readers_;
    std::vector<std::uint64_t> composition_needing_;
    std::uint32_t composition_kinds_needed_ = 0;
    TextScreen composition_texts_;
    TextScreen terminal_texts_;
};

template <class... Ps>
class RuleDef;

namespace detail {
class RuleDraft;
}

// Each word of `firsts` followed by a space and each word of `seconds`: the
// names a language lists whole where the rules read neither word with the
// other ("este março", "setembro passado").
std::vector<std::string> word_pairs(std::span<const std::string_view> firsts,
                                    std::span<const std::string_view> seconds);

class RuleSetBuilder {
public:
    RuleSetBuilder(BoundaryList word_boundaries, BoundaryList match_boundaries);
    ~RuleSetBuilder();
    RuleSetBuilder(const RuleSetBuilder&) = delete;
    RuleSetBuilder& operator=(const RuleSetBuilder&) = delete;

    // Starts the definition of a rule (see the top of this header).
    RuleDef<> rule(std::string_view name);

    Sym intern_rule_name(std::string_view text) { return symbols_.intern(text); }
    // A fresh match slot for a text pattern being compiled.
    std::uint32_t take_match_slot() noexcept { return match_slots_++; }
    // The match slot of the text patterns with this key: patterns of equal
    // keys find the same matches, which a parse then searches for once.
    std::uint32_t match_slot_for(std::string key) {
        const auto [it, added] = match_slot_keys_.try_emplace(std::move(key), match_slots_);
        if (added) ++match_slots_;
        return it->second;
    }
    const BoundaryList& word_boundaries() const noexcept { return word_boundaries_; }
    // The word boundaries of the text patterns compiled from now on; gives
    // back the ones it replaces (see WordBoundariesScope).
    BoundaryList replace_word_boundaries(BoundaryList boundaries) {
        std::swap(word_boundaries_, boundaries);
        return boundaries;
    }
    const SymbolTable& symbols() const noexcept { return symbols_; }
    // The endings a language writes on the word of a value (see
    // RuleSet::value_range_is_reportable); the expression adds no symbol.
    GrammarResult<void> set_value_endings(std::string_view source);
    // The words that settle a reading (see ReadingCues).
    GrammarResult<void> set_reading_cues(const ReadingCues& cues);
    // The words (or phrases) of the language that change the value of a time
    // beside them: parts of the day, 12-hour markers, "end of". Where the
    // rules read a word with the time it changes, the value holds it; where
    // they do not, the time it touches is not reported
    // (RuleSet::time_changing_words_at). Written in lower case,
    // matched whole; they add no symbol.
    GrammarResult<void> set_time_changing_words(std::span<const std::string_view> words);
    // The words before a day's number that make it the day of a clock time
    // beside it ("on" of "8pm on 15", "del" of "alle sette del 15"; see
    // RuleSet::beside_an_unread_day). Lower case, matched whole; they add
    // no symbol.
    GrammarResult<void> set_day_number_words(std::span<const std::string_view> words);
    // The same words, and the names of holidays and named days the rules do
    // not read ("cyber monday", "réveillon de noël"): a time read from a
    // word inside such a name ("monday", "noël") is not what was said, so
    // neither it nor a time inside it is reported; a rule that reads the
    // whole name reads it as usual.
    GrammarResult<void> set_time_changing_words(std::span<const std::string_view> words,
                                                std::span<const std::string_view> unread_names);
    // And the words that open a range of times ("dalle", "from"): a time
    // after one that the rules did not read with it is one end of the range,
    // not the moment meant; a time before one is not changed by it ("dalle 9
    // alle 11 lunedì dalle 14 ..." holds the whole first span).
    GrammarResult<void> set_time_changing_words(std::span<const std::string_view> words,
                                                std::span<const std::string_view> unread_names,
                                                std::span<const std::string_view> range_openers);
    // And the words said after the start of a range, where a language puts
    // them after the time ("から" of "今から"): a time before one that the
    // rules did not read with it is the range's start, not the moment
    // meant; a time after one is not changed by it ("今から 5時間以内").
    GrammarResult<void> set_time_changing_words(std::span<const std::string_view> words,
                                                std::span<const std::string_view> unread_names,
                                                std::span<const std::string_view> range_openers,
                                                std::span<const std::string_view> range_closers);
    // And the words that say every day, or each of a part of the day ("every
    // day", "tous les matins", "毎日"): a clock time or a part of the day
    // beside one that the rules did not read with it is on each of those
    // days, no one day of its own, and is not reported. A date or a bound
    // beside one ("daily until Christmas") is not changed by it. Called
    // after the other words; lower case, matched whole.
    GrammarResult<void> add_words_of_every_day(std::span<const std::string_view> words);
    // The words that change a quantity beside them (see ValueChangingWords);
    // they add no symbol.
    GrammarResult<void> set_value_changing_words(const ValueChangingWords& words);

    enum class List { Terminal, Composition };
    void add_rule(RulePtr rule, List list);
    // A rule of this symbol reads what another rule of it reads.
    void note_twin(Sym rule_sym) { twin_symbols_.push_back(rule_sym.id); }
    // A word a composition rule reads beside a value (see WordBesideValue).
    GrammarResult<void> add_word_beside_value(WordBesideValue word, std::string_view source);
    // A word a composition rule reads between two values (see WordBetweenValues).
    GrammarResult<void> add_word_between_values(WordBetweenValues word, std::string_view source);

    // The finished rule set; the builder is spent.
    RuleSet build() &&;

private:
    SymbolTable symbols_;
    std::vector<RulePtr> composition_;
    std::vector<RulePtr> terminal_;
    BoundaryList word_boundaries_;
    BoundaryList match_boundaries_;
    std::shared_ptr<const Regex> value_endings_;
    std::shared_ptr<const CompiledReadingCues> reading_cues_;
    std::shared_ptr<const TimeChangingWords> time_changing_words_;
    // What the time-changing words were made of, each with its side, kept
    // so that the words of every day join the list made before them.
    std::vector<std::pair<std::string, std::uint8_t>> time_changing_inputs_;
    std::shared_ptr<const std::vector<std::string>> day_number_words_;
    std::shared_ptr<const CompiledValueChangingWords> value_changing_words_;
    std::vector<WordBesideValue> words_beside_values_;
    std::vector<WordBetweenValues> words_between_values_;
    std::vector<std::uint32_t> twin_symbols_;
    std::uint32_t match_slots_ = 0;
    std::unordered_map<std::string, std::uint32_t> match_slot_keys_;
    bool composition_busy_ = false;
    bool terminal_busy_ = false;
    // The rule under definition.
    std::unique_ptr<detail::RuleDraft> draft_;
};

inline Sym intern_rule_name(RuleSetBuilder& b, std::string_view text) { return b.intern_rule_name(text); }

// The builder's word boundaries replaced while the scope lives: a family
// whose words must stand whole in a language whose other patterns may match
// inside a word (Italian dates among Italian number words).
class WordBoundariesScope {
public:
    WordBoundariesScope(RuleSetBuilder& b, BoundaryList boundaries)
        : b_(b), saved_(b.replace_word_boundaries(std::move(boundaries))) {}
    ~WordBoundariesScope() { b_.replace_word_boundaries(std::move(saved_)); }
    WordBoundariesScope(const WordBoundariesScope&) = delete;
    WordBoundariesScope& operator=(const WordBoundariesScope&) = delete;

private:
    RuleSetBuilder& b_;
    BoundaryList saved_;
};

namespace detail {

template <class P>
inline constexpr bool is_text_pattern_v =
    std::is_same_v<P, RegexPattern> || std::is_same_v<P, RegexNegLookaheadPattern>;

// One match of a run as the engine hands it to a production: a text
// pattern's match, or the stash value that passed a filter (read in place).
struct RunMatch {
    const RegexMatch* text;
    const ParsedNode* value;
};

// A rule's production behind one indirect call, which unpacks the run's
// matches into the production's typed arguments. The rest of applying a
// rule (matching the patterns, walking the runs, the duplicate test, making
// the node) is compiled once, in the engine, for every rule.
class Production {
public:
    using Call = GrammarResult<Dimension> (*)(const void* object, const RunMatch* run, std::string_view sentence);
    using Destroy = void (*)(void* object);

    // Takes the production object (made with new) and the functions that
    // call it and delete it.
    Production(void* object, Call call, Destroy destroy) noexcept : object_(object), call_(call), destroy_(destroy) {}
    Production(Production&& o) noexcept;
    Production& operator=(Production&&) = delete;
    ~Production();

    GrammarResult<Dimension> operator()(const RunMatch* run, std::string_view sentence) const {
        return call_(object_, run, sentence);
    }

private:
    void* object_;
    Call call_;
    Destroy destroy_;
};

// The argument a production takes for a pattern of type P.
template <class P>
decltype(auto) production_argument(const RunMatch& m) {
    if constexpr (is_text_pattern_v<P>) {
        return static_cast<const RegexMatch&>(*m.text);
    } else {
        return typename P::Match{*P::Traits::find(m.value->value), m.value->root_node};
    }
}

template <class Prod, class... Ps, std::size_t... Is>
GrammarResult<Dimension> call_production(const Prod& prod, const RunMatch* run, std::string_view sentence,
                                         std::index_sequence<Is...>) {
    if constexpr (std::is_invocable_v<const Prod&, const typename Ps::Match&..., std::string_view>) {
        return prod(production_argument<Ps>(run[Is])..., sentence);
    } else {
        (void)sentence;
        return prod(production_argument<Ps>(run[Is])...);
    }
}

template <class Prod, class... Ps>
GrammarResult<Dimension> call_production(const void* object, const RunMatch* run, std::string_view sentence) {
    return call_production<Prod, Ps...>(*static_cast<const Prod*>(object), run, sentence,
                                        std::index_sequence_for<Ps...>{});
}

template <class Prod>
void delete_production(void* object) {
    delete static_cast<Prod*>(object);
}

// A rule pattern of any kind; defined in the engine.
struct AnyPattern;
// The filters of a builder that keep the same values; defined in the engine.
struct FilterClasses;
// The rules of a builder that may make equal nodes; defined in the engine.
struct RuleTwins;

// What makes two filter predicates the same test: the same function, a
// function object of the same type without state, equal values of a type
// that compares them, or equal bytes of a plain type whose every byte is
// part of its value (a struct of integers and enumerations, a lambda that
// captures such values: a predicate reads nothing but its state and the
// value tested). Filters of one kind whose predicates are the same tests in
// the same order keep the same stash values: a parse tests each value once
// for all of them. A predicate of any other type (one holding a double or a
// string) has no identity, and its filter keeps its own values.
struct PredicateIdentity {
    const std::type_info* type = nullptr;
    std::shared_ptr<const void> value;
    bool (*same)(const void* a, const void* b) = nullptr;
};

template <class P>
bool same_predicate_value(const void* a, const void* b) {
    return *static_cast<const P*>(a) == *static_cast<const P*>(b);
}

inline bool same_stateless_predicate(const void*, const void*) { return true; }

template <class P>
bool same_predicate_bytes(const void* a, const void* b) {
    return std::memcmp(a, b, sizeof(P)) == 0;
}

template <class P>
PredicateIdentity predicate_identity(const P& p) {
    if constexpr (std::is_pointer_v<P> && std::is_function_v<std::remove_pointer_t<P>>) {
        return {&typeid(P), std::make_shared<const P>(p), &same_predicate_value<P>};
    } else if constexpr (std::is_empty_v<P>) {
        return {&typeid(P), nullptr, &same_stateless_predicate};
    } else if constexpr (std::equality_comparable<P> && std::copy_constructible<P>) {
        return {&typeid(P), std::make_shared<const P>(p), &same_predicate_value<P>};
    } else if constexpr (std::is_trivially_copyable_v<P> && std::has_unique_object_representations_v<P>) {
        return {&typeid(P), std::make_shared<const P>(p), &same_predicate_bytes<P>};
    } else {
        return {};
    }
}

// The rule a builder has under definition, whatever the types of its
// patterns: RuleDef only adds the types, so that a rule file compiles none
// of this. Each rule started gets a new serial number; a RuleDef of an
// earlier rule that goes on after a later one started breaks an invariant.
class RuleDraft {
public:
    explicit RuleDraft(RuleSetBuilder& b);
    ~RuleDraft();
    RuleDraft(const RuleDraft&) = delete;
    RuleDraft& operator=(const RuleDraft&) = delete;

    // Starts a rule; returns its serial number.
    std::uint32_t start(std::string_view name);
    void add_text(std::uint32_t serial, std::string_view source, RefusedEnd refused_end);
    void add_text_not_followed_by(std::uint32_t serial, std::string_view source, std::string_view lookahead);
    // Instantiated in the engine for every filter kind.
    template <FilterKind K>
    void add_filter(std::uint32_t serial, FilterPattern<K> pattern, std::span<const PredicateIdentity> identities);
    void place_in_passes(std::uint32_t serial);
    // Interns the rule name and appends the rule to its list, or returns the
    // first error of the patterns.
    // `keeps_value`: the production gives the value of its one filter as it
    // is (a preposition before a time): its words change no value beside
    // them. `reads_values_only`: it reads of its filters' matches their
    // values and byte ranges alone, never their trees (see
    // reads_values_only).
    GrammarResult<void> finish(std::uint32_t serial, Production production, bool keeps_value,
                               bool reads_values_only);

private:
    void check(std::uint32_t serial) const;

    RuleSetBuilder* b_;
    std::uint32_t serial_ = 0;
    bool open_ = false;
    std::string name_;
    std::vector<AnyPattern> patterns_;
    // Per pattern: the identities of a filter's predicates.
    std::vector<std::vector<PredicateIdentity>> identities_;
    std::unique_ptr<FilterClasses> classes_;
    std::unique_ptr<RuleTwins> twins_;
    std::optional<GrammarError> error_;
    bool in_passes_ = false;
};

// The out-of-line ends of RuleDef's calls. Each rule would otherwise add
// their code to the one function that registers a language's rules, whose
// size the optimiser pays for more than linearly.
template <FilterKind K, class... Preds>
[[gnu::noinline]] void add_filter(RuleDraft& draft, std::uint32_t serial, Preds&&... preds) {
    const PredicateIdentity identities[] = {predicate_identity<std::decay_t<Preds>>(preds)...};
    draft.add_filter<K>(serial, FilterPattern<K>::of(std::forward<Preds>(preds)...), identities);
}

// A production that says `kKeepsTheValue` gives the value it reads as it
// is, its flags aside.
template <class P>
inline constexpr bool keeps_the_value = requires { requires P::kKeepsTheValue; };

// A production that says `kReadsValuesOnly` reads of the matches of its
// filters their values and byte ranges alone (and the sentence), never the
// nodes under them: two matches of one value over one range, whatever
// their trees, give it the same result.
template <class P>
inline constexpr bool reads_values_only = requires { requires P::kReadsValuesOnly; };

template <class... Ps, class Prod>
[[gnu::noinline]] GrammarResult<void> finish_rule(RuleDraft& draft, std::uint32_t serial, Prod&& prod) {
    using P = std::decay_t<Prod>;
    return draft.finish(serial,
                        Production(new P(std::forward<Prod>(prod)), &call_production<P, Ps...>, &delete_production<P>),
                        keeps_the_value<P>, reads_values_only<P>);
}

}  // namespace detail

// One rule under definition. Each pattern call compiles (and interns) its
// pattern at once; the first failure is kept and returned by produce(). The
// definition itself is kept by the builder (detail::RuleDraft); the pattern
// types Ps only serve the checks of the production.
template <class... Ps>
class RuleDef {
public:
    RuleDef(detail::RuleDraft& draft, std::uint32_t serial) : draft_(&draft), serial_(serial) {}

    // A regular expression over the sentence; with RefusedEnd::TakeLongestAtBoundary
    // a match that ends inside a word takes another end where it can (see
    // RefusedEnd).
    RuleDef<Ps..., RegexPattern> text(std::string_view source, RefusedEnd refused_end = RefusedEnd::Refuse) && {
        static_assert(sizeof...(Ps) < 6, "a rule has at most six patterns");
        draft_->add_text(serial_, source, refused_end);
        return {*draft_, serial_};
    }

    // A regular expression whose matches are dropped when `lookahead`
    // matches right after them.
    RuleDef<Ps..., RegexNegLookaheadPattern> text_not_followed_by(std::string_view source,
                                                                  std::string_view lookahead) && {
        static_assert(sizeof...(Ps) < 6, "a rule has at most six patterns");
        draft_->add_text_not_followed_by(serial_, source, lookahead);
        return {*draft_, serial_};
    }

    // The stash values of kind K that pass every predicate.
    template <FilterKind K, class... Preds>
    RuleDef<Ps..., FilterPattern<K>> filter(Preds&&... preds) && {
        static_assert(sizeof...(Ps) < 6, "a rule has at most six patterns");
        if constexpr (sizeof...(Preds) == 0) {
            draft_->add_filter<K>(serial_, {}, {});
        } else {
            detail::add_filter<K>(*draft_, serial_, std::forward<Preds>(preds)...);
        }
        return {*draft_, serial_};
    }
    template <class... P> auto number(P&&... p) && { return std::move(*this).template filter<FilterKind::Number>(std::forward<P>(p)...); }
    template <class... P> auto integer(P&&... p) && { return std::move(*this).template filter<FilterKind::Integer>(std::forward<P>(p)...); }
    template <class... P> auto amount_of_money(P&&... p) && { return std::move(*this).template filter<FilterKind::AmountOfMoney>(std::forward<P>(p)...); }
    template <class... P> auto ordinal(P&&... p) && { return std::move(*this).template filter<FilterKind::Ordinal>(std::forward<P>(p)...); }
    template <class... P> auto temperature(P&&... p) && { return std::move(*this).template filter<FilterKind::Temperature>(std::forward<P>(p)...); }
    template <class... P> auto money_unit(P&&... p) && { return std::move(*this).template filter<FilterKind::MoneyUnit>(std::forward<P>(p)...); }
    template <class... P> auto time(P&&... p) && { return std::move(*this).template filter<FilterKind::Time>(std::forward<P>(p)...); }
    template <class... P> auto duration(P&&... p) && { return std::move(*this).template filter<FilterKind::Duration>(std::forward<P>(p)...); }
    template <class... P> auto cycle(P&&... p) && { return std::move(*this).template filter<FilterKind::Cycle>(std::forward<P>(p)...); }
    template <class... P> auto unit_of_duration(P&&... p) && { return std::move(*this).template filter<FilterKind::UnitOfDuration>(std::forward<P>(p)...); }
    template <class... P> auto relative_minute(P&&... p) && { return std::move(*this).template filter<FilterKind::RelativeMinute>(std::forward<P>(p)...); }

    // Places a text-only rule in the composition list.
    RuleDef in_passes() && {
        draft_->place_in_passes(serial_);
        return *this;
    }

    // Finishes the rule: interns its name and appends it to its list. The
    // production takes one argument per pattern (const RegexMatch& for a
    // text pattern, const FilterMatch<T>& for a filter), optionally followed
    // by the sentence (std::string_view), and returns a
    // GrammarResult<Dimension>.
    template <class Prod>
    GrammarResult<void> produce(Prod prod) && {
        static_assert(sizeof...(Ps) >= 1, "a rule has at least one pattern");
        static_assert(std::is_invocable_r_v<GrammarResult<Dimension>, const Prod&, const typename Ps::Match&...> ||
                          std::is_invocable_r_v<GrammarResult<Dimension>, const Prod&, const typename Ps::Match&...,
                                                std::string_view>,
                      "the production must take one match per pattern (and optionally the sentence) and return "
                      "GrammarResult<Dimension>");
        return detail::finish_rule<Ps...>(*draft_, serial_, std::move(prod));
    }

private:
    detail::RuleDraft* draft_;
    std::uint32_t serial_;
};

inline RuleDef<> RuleSetBuilder::rule(std::string_view name) { return {*draft_, draft_->start(name)}; }

}  // namespace grammar
