// gazetteer-parse: loads a gazetteer parser folder and prints the matches of
// a sentence as a JSON array of {"resolved_value", "range", "raw_value"}.
#include <cstdio>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "vokra/common/json.hpp"
#include "vokra/gazetteer/parser.hpp"

// Standard output receives the array only after loading and matching have both succeeded; a
// failure of either goes to standard error with exit code 1.
int main(int argc, char** argv) {
    CLI::App app{"Prints the matches of a sentence against a gazetteer parser folder."};
    std::string folder;
    std::vector<std::string> words;
    app.add_option("parser", folder, "the parser folder (\"metadata.json\" and the parser file)")->required();
    app.add_option("sentence", words, "the sentence; several arguments are joined with spaces")->required();
    // The macro returns from main itself on bad arguments or a help request, with the exit code
    // CLI11 chooses.
    CLI11_PARSE(app, argc, argv);

    // The printed ranges refer to this joined text: new big york as three arguments gives "york"
    // the range 8 to 12, just as one quoted argument does.
    std::string sentence;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i > 0) sentence += ' ';
        sentence += words[i];
    }

    auto parser = vokra::gazetteer::Parser::from_folder(folder);
    if (!parser) {
        std::fprintf(stderr, "error: %s\n", parser.error().display().c_str());
        return 1;
    }
    auto matches = parser->run(sentence);
    if (!matches) {
        std::fprintf(stderr, "error: %s\n", matches.error().display().c_str());
        return 1;
    }
    std::string out;
    vokra::common::json::Writer w(out);
    // Opened before the loop, so no matches still gives a valid [].
    w.begin_array();
    for (const auto& m : *matches) {
        w.begin_object();
        w.member("resolved_value", m.resolved_value);
        w.key("range").begin_object();
        w.member("start", static_cast<std::uint64_t>(m.range.start));
        w.member("end", static_cast<std::uint64_t>(m.range.end));
        w.end_object();
        w.member("raw_value", m.raw_value);
        w.end_object();
    }
    w.end_array();
    std::printf("%s\n", out.c_str());
    return 0;
}
