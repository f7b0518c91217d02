// grammar-debug: prints, for a sentence, a reference moment, a time zone and
// a language, the stash the language's rules build and every parse tree with
// its score under the language's embedded ranking model; or, with --symbols,
// the golden dump of the language's symbol table.
//
//   grammar-debug --language en --reference 2026-12-16T09:30:00 --zone Europe/Paris "at 7 o'clock"
//   grammar-debug --language en --symbols

#include <CLI/CLI.hpp>

#include <string>

#include <fmt/format.h>

#include "grammar/engine/debug.hpp"
#include "grammar/engine/registry.hpp"
#include "grammar/parser/builtin_entity_parser.hpp"
#include "grammar/parser/model.hpp"

int main(int argc, char** argv) {
    CLI::App app{"Prints the stash and parse trees of a sentence"};
    std::string language_text;
    std::string reference_text;
    std::string zone_text = "UTC";
    std::string sentence;
    app.add_option("--language", language_text, "language code (de, en, es, fr, it, pt_pt, pt_br, ja, ko)")
        ->required();
    bool symbols = false;
    app.add_flag("--symbols", symbols, "print the symbol table of the language's rule set instead");
    app.add_option("--reference", reference_text, "reference moment, local time YYYY-MM-DDTHH:MM:SS");
    app.add_option("--zone", zone_text, "time zone name (default UTC)");
    app.add_option("sentence", sentence, "the sentence");
    CLI11_PARSE(app, argc, argv);
    if (!symbols && (reference_text.empty() || sentence.empty())) {
        fmt::print(stderr, "a sentence and --reference are required (or --symbols)\n");
        return 2;
    }

    const auto language = grammar::language_from_code(language_text);
    if (!language) {
        fmt::print(stderr, "unknown language: {}\n", language_text);
        return 2;
    }

    // Every language with its rules and its embedded ranking model.
    const grammar::LanguageRegistry registry = grammar::builtin_language_registry();
    auto model = grammar::load_ranking_model(grammar::embedded_ranking_model(*language));
    if (!model) {
        fmt::print(stderr, "{}\n", model.error().display());
        return 1;
    }
    grammar::TreeScorer scorer(*model);
    auto score = [&](const grammar::ParsedNode& node) -> std::optional<double> {
        return scorer.score(*node.root_node);
    };

    auto out = symbols ? grammar::debug_symbols(registry, *language)
                       : grammar::debug_sentence(registry, *language, sentence, reference_text, zone_text, score);
    if (!out) {
        fmt::print(stderr, "{}\n", out.error().display());
        return 1;
    }
    fmt::print("{}", *out);
    return 0;
}
