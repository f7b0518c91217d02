// Sentences per second on one core through each language's rule set
// (lower-casing, terminal rules, passes: the rule pass only, labelled so),
// beside the whole extraction of the same sentence (the rule pass, candidates,
// scoring with the embedded model, selection, resolution, slot values), and
// the time to build each rule set. Every sentence of the table below is
// benchmarked as "<LANGUAGE>/<family>" (rule pass) and
// "<LANGUAGE>/<family>/WholeExtraction"; every language in the table also
// gets "<LANGUAGE>/BuildRuleSet". One language alone:
//   bench-grammar --benchmark_filter='^EN/'
// A language adds its sentences as lines of the table; nothing else changes.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "grammar/engine/parse.hpp"
#include "grammar/engine/registry.hpp"
#include "grammar/parser/extraction.hpp"
#include "grammar/parser/languages.hpp"
#include "vokra/bench/builtin_parser.hpp"

namespace {

using grammar::Language;

struct Sentence {
    Language language;
    std::string_view family;
    std::string_view text;
};

const Sentence kSentences[] = {
    {Language::EN, "TenWordsPlain", "Please tell me what the weather looks like right now"},
    {Language::EN, "TenWordsNumbersMoneyDurations", "Send Bob twenty-one dollars and 50 cents in 3 days"},
    {Language::EN, "TwentyWordsPlain",
     "Please I would like you to play soft relaxing music in the living room while I cook the dinner tonight"},
    {Language::EN, "TwentyWordsNumbersMoneyDurations",
     "Set the heating to 21 degrees celsius for two and a half hours and then transfer 1,500 euros about 3k"},
    {Language::EN, "TenWordsDatesTimes", "Remind me next Friday at 7:30 pm to call mom"},
    {Language::EN, "TenWordsDateThenTomorrow", "Call Anna on May 4th at 2 pm tomorrow at 9 am"},
    {Language::EN, "TenWordsDayAfterTomorrowThenDate", "The day after tomorrow at 7 on June 5th at 2 pm"},
    {Language::EN, "TwentyWordsDatesTimes",
     "Please schedule the meeting between 9 and 11 am next Tuesday and remind me on the morning of December 3rd"},

    {Language::FR, "TenWordsPlain", "Dis-moi quel temps il fait dehors en ce moment précis"},
    {Language::FR, "TenWordsNumbersMoneyDurations", "Paie vingt-deux euros et 50 centimes dans 3 jours stp"},
    {Language::FR, "TenWordsDatesTimes", "Rappelle-moi vendredi prochain à 19h30 d'appeler maman pour son anniversaire"},
    {Language::FR, "TenWordsDateThenNow", "Appelle le garage le 4 mai à 14h maintenant s'il te plaît"},
    {Language::FR, "TwentyWordsPlain",
     "Je voudrais que tu mettes une musique douce et relaxante dans le salon pendant que je prépare le dîner"},
    {Language::FR, "TwentyWordsNumbersMoneyDurations",
     "Règle le chauffage sur 21 degrés pendant deux heures et demie puis vire 1.500 euros environ à trois amis"},

    {Language::DE, "TenWordsPlain", "Bitte sag mir wie das Wetter gerade draußen bei uns aussieht"},
    {Language::DE, "TenWordsNumbersMoneyTemperatures", "Schick Bob einundzwanzig Euro und stell die Heizung auf 22 Grad"},
    {Language::DE, "TenWordsLongNumbersAndMoney",
     "Überweise dreihundertfünfundzwanzig Euro 50 Cent und ungefähr 3,5 Millionen Dollar heute"},
    {Language::DE, "TenWordsNumbersMoneyDurations", "Zahl zweiundzwanzig Euro und 50 Cent in drei Tagen bitte"},
    {Language::DE, "TenWordsDatesTimes", "Erinnere mich nächsten Freitag um halb acht an den Termin"},
    {Language::DE, "TenWordsDateThenTomorrow", "Ruf Anna am 4. Mai um 14 Uhr morgen um 9 Uhr an"},
    // The weekend beside a weekday of the week: no join of the two can hold.
    {Language::DE, "TenWordsWeekendThenWeekday", "Wir grillen am Wochenende am Donnerstag um 18 Uhr"},

    {Language::ES, "TenWordsPlain", "Dime qué tiempo hace ahora mismo en la calle hoy"},
    {Language::ES, "TenWordsNumbersMoneyDurations", "Paga veintidós euros y 50 céntimos dentro de 3 días"},
    {Language::ES, "TenWordsDatesTimes", "Recuérdame el próximo viernes a las 7:30 de la tarde"},

    {Language::IT, "TenWordsPlain", "Dimmi che tempo fa fuori in questo momento per favore"},
    {Language::IT, "TenWordsNumbersMoneyDurations", "Paga ventuno euro e 50 centesimi tra 3 giorni grazie"},
    {Language::IT, "TenWordsDatesTimes", "Per favore ricordami venerdì prossimo alle 19:30 di chiamare la mamma"},
    // A date with its clock time and a word that is a time of its own after
    // it: the rules join the two into a time that meets nowhere.
    {Language::IT, "TenWordsDateThenNow", "Fissa la visita dal dentista il 14 aprile alle 11 subito"},
    {Language::IT, "TenWordsDateThenTomorrow", "Segna la riunione il 3 giugno alle 16 domani alle 9"},
    // Four times side by side, joined by the rules in dozens of orders that
    // meet nowhere.
    {Language::IT, "FourTimesSideBySide", "il 5 aprile alle 10 a mezzanotte questo weekend dalle 9 alle 11"},

    {Language::PT_PT, "TenWordsPlain", "Diz-me que tempo está a fazer lá fora neste momento"},
    {Language::PT_PT, "TenWordsNumbersMoneyDurations", "Paga vinte e dois euros e 50 cêntimos daqui a 3 dias"},
    {Language::PT_BR, "TenWordsPlain", "Me diz como está o tempo lá fora agora mesmo"},
    {Language::PT_BR, "TenWordsNumbersMoneyDurations", "Paga R$ 12,50 e liga o timer de duas horas e meia"},
    {Language::PT_PT, "TenWordsDatesTimes", "Marca a reunião para sexta-feira 25/12 às 14:30 por favor"},
    {Language::PT_BR, "TenWordsDatesTimes", "Me lembra amanhã 8h30 e na terça-feira às 17:45 também"},

    // Japanese is written without spaces: about twenty-five characters.
    {Language::JA, "TwentyFiveCharsPlain", "明日の天気と今の気温を教えてくれるとうれしいです"},
    {Language::JA, "TwentyFiveCharsNumbersMoneyDurations", "二千五百円を送って3時間半後に25度に設定してね"},
    {Language::JA, "TwentyFiveCharsDigitsMoneyDurations", "約1.5万円で30分ほど充電して、音量は50%にして"},
    {Language::JA, "TenWordsDatesTimes", "来週の金曜日の午後7時半に母に電話するようリマインドして"},
    {Language::JA, "TenWordsTwoDatesTimes", "明日の朝7時と来週の金曜日の15時30分にリマインドして"},
    // The same requests as a recogniser writes them, a space between words:
    // the same values are read, through the same rules.
    {Language::JA, "WordsSpacedPlain", "明日 の 天気 と 今 の 気温 を 教えて くれる と うれしい です"},
    {Language::JA, "WordsSpacedNumbersMoneyDurations", "二千五百 円 を 送って 3 時間 半 後 に 25 度 に 設定 して ね"},
    {Language::JA, "WordsSpacedDigitsMoneyDurations", "約 1.5 万 円 で 30 分 ほど 充電 して 、 音量 は 50 % に して"},
    {Language::JA, "WordsSpacedDatesTimes", "来週 の 金曜日 の 午後 7 時 半 に 母 に 電話 する よう リマインド して"},
    {Language::JA, "WordsSpacedTwoDatesTimes", "明日 の 朝 7 時 と 来週 の 金曜日 の 15 時 30 分 に リマインド して"},

    {Language::KO, "TenWordsPlain", "혹시 지금 바깥 날씨가 어떤지 좀 알려 줄 수 있어요"},
    {Language::KO, "TenWordsNumbersMoneyDurations", "삼만 오천 원 보내고 두 시간 반 후에 알려 줘"},
    {Language::KO, "TenWordsTemperaturesCycles", "다음 주부터 난방을 섭씨 이십삼 도 정도로 약 3일 맞춰 줘"},
    {Language::KO, "TenWordsDatesTimes", "다음 주 금요일 오후 3시 30분에 회의 있다고 꼭 알려 줘"},
};

void parse(benchmark::State& state, Language language, std::string_view sentence) {
    auto rules = grammar::build_language_rules(language);
    if (!rules) {
        state.SkipWithError("the rule set does not build");
        return;
    }
    const bool without_white_space = grammar::parses_without_white_space(language);
    for (auto _ : state) {
        auto parsed = grammar::parse_sentence(*rules, sentence, without_white_space);
        benchmark::DoNotOptimize(parsed);
    }
    state.counters["sentences/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel("rule pass only");
}

void extract(benchmark::State& state, Language language, std::string_view sentence) {
    const auto* parser = vokra::bench::builtin_parser(language);
    if (parser == nullptr) {
        state.SkipWithError("the built-in parser does not build");
        return;
    }
    static const grammar::Moment reference =
        *grammar::Moment::from_local({2026, 12, 16, 9, 30, 0}, grammar::TimeZone::utc());
    const std::string text(sentence);
    for (auto _ : state) {
        auto found = grammar::extract_grammar_entities(*parser, text, std::nullopt, reference);
        benchmark::DoNotOptimize(found);
    }
    state.counters["sentences/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void build(benchmark::State& state, Language language) {
    for (auto _ : state) {
        auto rules = grammar::build_language_rules(language);
        benchmark::DoNotOptimize(rules);
    }
}

void register_benchmarks() {
    std::vector<Language> languages;
    for (const Sentence& s : kSentences) {
        const std::string name = std::string(grammar::language_code(s.language)) + "/" + std::string(s.family);
        benchmark::RegisterBenchmark(name.c_str(), parse, s.language, s.text);
        benchmark::RegisterBenchmark((name + "/WholeExtraction").c_str(), extract, s.language, s.text);
        if (std::find(languages.begin(), languages.end(), s.language) == languages.end()) {
            languages.push_back(s.language);
        }
    }
    for (Language l : languages) {
        const std::string name = std::string(grammar::language_code(l)) + "/BuildRuleSet";
        benchmark::RegisterBenchmark(name.c_str(), build, l)->Unit(benchmark::kMillisecond);
    }
}

}  // namespace

int main(int argc, char** argv) {
    register_benchmarks();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
