// grammar-debug: prints, for a sentence, a reference moment, a time zone and
// a language, the stash the language's rules build and every parse tree; or,
// with --symbols, the golden dump of the language's symbol table.
//
//   grammar-debug --language en --reference 2026-12-16T09:30:00 --zone Europe/Paris "at 7 o'clock"
//   grammar-debug --language en --symbols

#include <CLI/CLI.hpp>

#include <string>

#include <fmt/format.h>

#include "grammar/en/rules.hpp"
#include "grammar/engine/debug.hpp"
#include "grammar/engine/registry.hpp"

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

    // The language rule sets register here as they are added to the library.
    grammar::LanguageRegistry registry;
    registry.add(grammar::en::language_entry());

    auto out = symbols ? grammar::debug_symbols(registry, *language)
                       : grammar::debug_sentence(registry, *language, sentence, reference_text, zone_text);
    if (!out) {
        fmt::print(stderr, "{}\n", out.error().display());
        return 1;
    }
    fmt::print("{}", *out);
    return 0;
}
