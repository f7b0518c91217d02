// Time to inject values into a custom entity's gazetteer parser, split into
// the phases of an injection: loading the parser, stemming the values,
// injecting them, writing the parser back. Prints one line per case.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "vokra/gazetteer/parser.hpp"
#include "vokra/nlu/injection.hpp"
#include "vokra/nlu/stemmer.hpp"
#include "vokra/testing/nlu_engine_dir.hpp"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Spells i in decimal, lowest digit first, one two-letter syllable per digit, so different numbers
// give different words: 12 gives "mi" then "lo", "milo". The loop tests at its end so that 0 still
// gives "ka".
std::string word(std::size_t i) {
    static const char* syllables[] = {"ka", "lo", "mi", "ne", "su", "ta", "ri", "po", "ve", "du"};
    std::string w;
    do {
        w += syllables[i % 10];
        i /= 10;
    } while (i != 0);
    return w;
}

// Value i depends only on offset + i, so ranges that do not overlap share no value. At 0 the words
// come from 0 and 0 * 7 + 3 = 3: "the ka ne song".
std::vector<std::string> values(std::size_t n, std::size_t offset) {
    std::vector<std::string> out;
    out.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        out.push_back("the " + word(offset + i) + " " + word((offset + i) * 7 + 3) + " song");
    return out;
}

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

}  // namespace

int main() {
    // mkdtemp writes the name it picks over the X's, so this has to be a writable array.
    char tmpl[] = "/tmp/vokra-bench-injection-XXXXXX";
    fs::path root = mkdtemp(tmpl);
    vokra::nlu::HashMapStemmer stemmer({{"songs", "song"}, {"the", "the"}});
    std::printf("%-9s %-9s %10s %10s %10s %10s %10s\n", "shipped", "injected", "load ms", "stem ms", "inject ms",
                "write ms", "total ms");
    for (std::size_t shipped : {std::size_t{0}, std::size_t{10000}}) {
        for (std::size_t injected : {std::size_t{100}, std::size_t{1000}, std::size_t{10000}}) {
            fs::path dir = root / (std::to_string(shipped) + "-" + std::to_string(injected));
            // Written before the first clock reading, so building the parser on disk is in no
            // phase.
            vokra::testing::write_nlu_engine_dir(dir, {.custom_entities = {{"song", values(shipped, 0)}}});
            fs::path parser_dir = dir / "custom_entity_parser" / "parser" / "parser_1";

            auto t0 = Clock::now();
            auto parser = vokra::gazetteer::Parser::from_folder(parser_dir);
            auto t1 = Clock::now();
            std::vector<vokra::nlu::EntityValue> base;
            // Shipped values stop at offset 9,999, so starting at 1,000,000 makes every injected
            // value new to the parser. Generating them falls within the stemming time.
            for (const auto& v : values(injected, 1000000)) base.push_back({v, v});
            auto stemmed = vokra::nlu::stem_values(base, &stemmer, vokra::nlu::CustomEntityParserUsage::WithStems);
            auto t2 = Clock::now();
            std::vector<vokra::gazetteer::GazetteerValue> pairs;
            for (auto& v : *stemmed) pairs.push_back({std::move(v.resolved_value), std::move(v.raw_value)});
            if (!parser || !parser->inject_new_values(std::move(pairs), false)) return 1;
            auto t3 = Clock::now();
            // Overwrites the folder it was loaded from; each case has its own, so none starts with
            // another's injected values.
            if (!parser->rewrite(parser_dir)) return 1;
            auto t4 = Clock::now();
            std::printf("%-9zu %-9zu %10.1f %10.1f %10.1f %10.1f %10.1f\n", shipped, injected, ms(t1 - t0), ms(t2 - t1),
                        ms(t3 - t2), ms(t4 - t3), ms(t4 - t0));
        }
    }
    fs::remove_all(root);
    return 0;
}
