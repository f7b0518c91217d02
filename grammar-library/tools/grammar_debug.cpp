// grammar-debug: prints, for a sentence, a reference moment, a time zone and
// a language, the stash the language's rules build and every parse tree with
// its score under the language's embedded ranking model, then the selection:
// each stash value reported, or the check that refused it; or, with --symbols,
// the golden dump of the language's symbol table; or, with --extract, one
// JSON line of extracted entities for the sentence given, or for each line of
// standard input when none is (the reference moment is the wall clock when
// --reference is not given).
//
//   grammar-debug --language en --reference 2026-12-16T09:30:00 --zone Europe/Paris "at 7 o'clock"
//   grammar-debug --language en --symbols
//   grammar-debug --extract --language en "pay \$22.5 million"
//   echo "pay \$22.5 million" | grammar-debug --extract --language en

#include <CLI/CLI.hpp>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <string>

#include <fmt/format.h>

#include "grammar/engine/debug.hpp"
#include "grammar/engine/registry.hpp"
#include "grammar/parser/builtin_entity_parser.hpp"
#include "grammar/parser/extraction.hpp"
#include "grammar/parser/grammar_parser.hpp"
#include "grammar/parser/model.hpp"
#include "grammar/parser/selection_trace.hpp"
#include "grammar/parser/training.hpp"
#include "vokra/common/text.hpp"

namespace {

// The reference moment of --extract: the given local time in the zone, or
// the wall clock.
vokra::common::Result<grammar::Moment> reference_moment(const std::string& reference, const std::string& zone_name) {
    using vokra::common::Error;
    auto zone = grammar::TimeZone::locate(zone_name);
    if (!zone) return std::unexpected(Error("unknown time zone " + zone_name, std::move(zone.error())));
    if (reference.empty()) {
        const auto seconds = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
        auto m = grammar::Moment::from_instant(seconds.time_since_epoch().count(), 0, *zone);
        if (!m) return std::unexpected(Error("the wall clock is out of range"));
        return *m;
    }
    const auto local = grammar::parse_reference(reference);
    if (!local) return std::unexpected(Error("unreadable reference " + reference + " (YYYY-MM-DDTHH:MM:SS)"));
    // A date no calendar has is no matter of the time zone.
    const auto day = std::chrono::year_month_day{std::chrono::year{static_cast<int>(local->year)},
                                                 std::chrono::month{static_cast<unsigned>(local->month)},
                                                 std::chrono::day{static_cast<unsigned>(local->day)}};
    if (local->month < 1 || local->month > 12 || local->day < 1 || !day.ok() || local->hour > 23 ||
        local->minute > 59 || local->second > 59)
        return std::unexpected(Error("the reference " + reference +
                                     " is no date and time of the calendar (month 1 to 12, a day of that month, "
                                     "00:00:00 to 23:59:59)"));
    auto m = grammar::Moment::from_local(*local, *zone);
    if (!m) return std::unexpected(Error("the reference " + reference + " does not exist in " + zone_name));
    return *m;
}

// The selection of the sentence's stash, as the extraction makes it for the
// language's kinds: one line per stash value, reported or refused with the
// name of the check that refused it, or no candidate (a kind not asked for,
// or never reported alone).
vokra::common::Result<std::string> selection_view(const grammar::GrammarParser& parser, grammar::Language language,
                                                  const std::string& sentence, const grammar::Moment& reference) {
    using vokra::common::Error;
    auto parse = grammar::parse_sentence(parser.rule_set, sentence, grammar::parses_without_white_space(language));
    if (!parse) return std::unexpected(Error("cannot parse the sentence: " + parse.error().display()));
    const auto context = grammar::TimeContext::around(reference);
    if (!context) return std::unexpected(Error("the reference is out of range"));
    std::vector<grammar::OutputKind> kinds;
    for (const grammar::BuiltinEntityKind k : grammar::supported_entity_kinds(language)) {
        if (const auto o = grammar::to_output_kind(k)) kinds.push_back(*o);
    }
    grammar::SelectionTrace trace;
    const std::vector<grammar::ParserMatch> matches = grammar::select_matches(*parse, parser, *context, kinds, &trace);
    const auto& values = parse->stash.values();
    const auto position = [&](const grammar::ParsedNode* v) { return static_cast<std::size_t>(v - values.data()); };
    std::vector<std::string> fate(values.size(), "no candidate");
    for (const grammar::ParsedNode* v : trace.reported) fate[position(v)] = "reported";
    for (const grammar::SelectionRefusal& r : trace.refusals) {
        fate[position(r.value)] = fmt::format("refused by {}", grammar::check_name(r.check));
    }
    std::string out = fmt::format("selection {} matches\n", matches.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        const grammar::ByteRange r = parse->original_range(*values[i].root_node);
        out += fmt::format("#{} {} [{}..{}] \"{}\": {}\n", i, grammar::dimension_kind_name(values[i].value.kind()),
                           r.start, r.end, vokra::common::escape_control(parse->original_text(*values[i].root_node)),
                           fate[i]);
    }
    return out;
}

}  // namespace

// Every refused command line ends with this status, whatever the parser's
// own number for the refusal.
constexpr int kUsageStatus = 2;

int main(int argc, char** argv) {
    CLI::App app{
        "Extracts the entities of sentences (numbers, amounts of money, temperatures, durations, dates and times),\n"
        "one JSON line per sentence; for debugging the rules, prints the stash and parse trees of a sentence"};
    // Installed under another name, the tool answers by the name it was run as.
    const std::string name = argc > 0 ? std::filesystem::path(argv[0]).filename().string() : "grammar-debug";
    app.name(name);
    app.set_version_flag("-V,--version", name + " " + VOKRA_VERSION);
    app.footer(
        "Modes:\n"
        "  --language L --extract [--reference T] [--zone Z] [SENTENCE]\n"
        "      one JSON line of entities for the sentence, or for each line of standard input\n"
        "      when no sentence is given; the reference is the wall clock when not given\n"
        "Debugging the rules:\n"
        "  --language L --reference T [--zone Z] SENTENCE   stash and parse trees of the sentence\n"
        "  --language L --symbols                           symbol table of the language's rules");
    std::string language_text;
    std::string reference_text;
    std::string zone_text = "UTC";
    std::string sentence;
    app.add_option("--language", language_text, "language code (de, en, es, fr, it, pt_pt, pt_br, ja, ko)")
        ->required();
    bool symbols = false;
    app.add_flag("--symbols", symbols, "print the symbol table of the language's rule set instead");
    bool extract = false;
    app.add_flag("--extract", extract,
                 "print one JSON line of entities for the sentence, or for each line of standard input");
    app.add_option("--reference", reference_text, "reference moment, local time YYYY-MM-DDTHH:MM:SS");
    app.add_option("--zone", zone_text, "time zone name (default UTC)");
    const CLI::Option* sentence_option = app.add_option("sentence", sentence, "the sentence");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e) == 0 ? 0 : kUsageStatus;
    }
    if (symbols && (extract || sentence_option->count() > 0)) {
        fmt::print(stderr, "--symbols takes no sentence and no --extract\n");
        return kUsageStatus;
    }
    if (!symbols && !extract && (reference_text.empty() || sentence.empty())) {
        fmt::print(stderr, "a sentence and --reference are required (or --symbols, or --extract)\n");
        return kUsageStatus;
    }

    const auto language = grammar::language_from_code(language_text);
    if (!language) {
        fmt::print(stderr, "unknown language: {}\n", language_text);
        return kUsageStatus;
    }

    // Every language with its rules and its embedded ranking model.
    const grammar::LanguageRegistry registry = grammar::builtin_language_registry();
    auto model = grammar::load_ranking_model(grammar::embedded_ranking_model(*language));
    if (!model) {
        fmt::print(stderr, "{}\n", model.error().display());
        return 1;
    }
    if (symbols) {
        const auto dump = grammar::debug_symbols(registry, *language);
        if (!dump) {
            fmt::print(stderr, "{}\n", dump.error().display());
            return 1;
        }
        fmt::print("{}", *dump);
        return 0;
    }
    const auto reference = reference_moment(reference_text, zone_text);
    if (!reference) {
        fmt::print(stderr, "{}\n", reference.error().display());
        return kUsageStatus;
    }
    const grammar::LanguageEntry* entry = registry.find(*language);
    if (entry == nullptr || !entry->build_rules) {
        fmt::print(stderr, "no rule set for language {}\n", language_text);
        return 1;
    }
    auto rules = entry->build_rules();
    if (!rules) {
        fmt::print(stderr, "{}\n", rules.error().display());
        return 1;
    }
    grammar::GrammarParser grammar_parser{std::move(*rules), std::move(*model)};
    if (extract) {
        const grammar::BuiltinEntityParser parser{std::move(grammar_parser), std::nullopt,
                                                  grammar::supported_entity_kinds(*language), *language};
        if (sentence_option->count() > 0) {
            fmt::print("{}\n", grammar::extraction_json_line(parser, sentence, *reference));
            return 0;
        }
        // Standard input is read through C++ streams only: unsynchronised
        // with C's, they read it in blocks rather than a character at a time.
        std::ios::sync_with_stdio(false);
        std::string line;
        while (std::getline(std::cin, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            fmt::print("{}\n", grammar::extraction_json_line(parser, line, *reference));
            // Each answer is on its way before the tool waits for the next
            // line; while lines wait already, answers go out together, a
            // write per buffer rather than per line.
            if (std::cin.rdbuf()->in_avail() <= 0) std::fflush(stdout);
        }
        return 0;
    }
    grammar::TreeScorer scorer(grammar_parser.model);
    auto score = [&](const grammar::ParsedNode& node) -> std::optional<double> {
        return scorer.score(*node.root_node);
    };
    auto out = grammar::debug_sentence(registry, *language, sentence, reference_text, zone_text, score);
    if (!out) {
        fmt::print(stderr, "{}\n", out.error().display());
        return 1;
    }
    const auto selection = selection_view(grammar_parser, *language, sentence, *reference);
    if (!selection) {
        fmt::print(stderr, "{}\n", selection.error().display());
        return 1;
    }
    fmt::print("{}{}", *out, *selection);
    return 0;
}
