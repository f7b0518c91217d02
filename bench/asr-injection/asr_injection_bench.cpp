// Time to inject new entity values, with generated pronunciations, into a
// version-1 speech model and a language-understanding engine, split into the
// phases of one operation: the words table (read, extend, write), the
// pronunciations (model load and parallel conversion), the pronunciation
// graph (library augmentation), the entity graph (paths, optimisation,
// write) and the engine's gazetteer parser. A second fresh copy takes the
// whole request in one call. Prints one line per size.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "vokra/asr_injection/g2p.hpp"
#include "vokra/asr_injection/inject.hpp"
#include "vokra/asr_injection/speech_model.hpp"
#include "vokra/nlu/injection.hpp"
#include "vokra/testing/engine_folder.hpp"
#include "vokra/testing/g2p_models.hpp"
#include "vokra/testing/tone_models.hpp"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace vokra::asr_injection;

namespace {

// Words spelled with the tone phones' letters, distinct for distinct numbers.
std::string word(std::size_t i) {
    static const char* syllables[] = {"ka", "lo", "mi", "ne", "su", "ta", "ki", "no", "se", "tu"};
    std::string w;
    do {
        w += syllables[i % 10];
        i /= 10;
    } while (i != 0);
    return w;
}

// Every value has one word, every second value a second one: 1.5 words a value.
EntityValues room_values(std::size_t n) {
    EntityValues values;
    auto& list = values["room"];
    for (std::size_t i = 0; i < n; ++i) {
        std::string v = word(100000 + i);
        if (i % 2 == 1) v += " " + word(5000000 + i);
        list.push_back({v, 1});
    }
    return values;
}

struct Setup {
    fs::path model;
    fs::path engine;
    AsrInjectionResources resources;
};

Setup prepare(const fs::path& dir, const vokra::testing::ToneModelRecipe& recipe, const fs::path& g2p) {
    Setup s{dir / "model", dir / "engine", {}};
    vokra::testing::write_tone_model(s.model, recipe);
    vokra::testing::write_engine_folder(s.engine, {.custom_entities = {{"room", {"kitchen", "bedroom"}}}});
    auto r = load_asr_injection_resources(s.model, g2p);
    if (!r) {
        std::fprintf(stderr, "%s\n", r.error().display().c_str());
        std::exit(1);
    }
    s.resources = std::move(*r);
    return s;
}

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

template <class R>
void check(const R& r, const char* what) {
    if (!r) {
        std::fprintf(stderr, "%s: %s\n", what, r.error().display().c_str());
        std::exit(1);
    }
}

}  // namespace

int main() {
    char tmpl[] = "/tmp/vokra-bench-asr-injection-XXXXXX";
    const fs::path root = mkdtemp(tmpl);
    const auto recipe = vokra::testing::tone_model_recipe(vokra::testing::ToneModelKind::DynamicV1);
    const fs::path g2p = root / "g2p";
    std::vector<vokra::testing::G2pRule> rules;
    for (const auto& phone : recipe.phones) rules.push_back({phone.symbol, phone.symbol});
    vokra::testing::write_g2p_set(g2p, "en", rules);

    std::printf("%-7s %-6s %9s %9s %9s %9s %9s %9s %10s\n", "values", "words", "table ms", "g2p ms", "lexicon ms",
                "graph ms", "engine ms", "sum ms", "request ms");
    for (std::size_t n : {std::size_t{100}, std::size_t{1000}, std::size_t{10000}}) {
        const EntityValues values = room_values(n);
        Setup s = prepare(root / ("phases-" + std::to_string(n)), recipe, g2p);

        const auto t0 = Clock::now();
        auto collected = collect_new_words(s.resources, values);
        check(collected, "words table");
        const auto t1 = Clock::now();
        auto model = G2pModel::load(g2p, "en", std::nullopt);
        check(model, "g2p load");
        auto generated = phonetize_words({collected->words.begin(), collected->words.end()}, *model, 1, true, "");
        check(generated, "g2p");
        std::vector<PronunciationPair> pairs;
        for (auto& [w, prons] : *generated)
            for (auto& p : prons) pairs.emplace_back(w, p);
        const auto t2 = Clock::now();
        auto lexicon = update_pronunciation_graph(
            {s.resources.a_path, s.resources.l_path, s.resources.w_path, s.resources.inj_path}, true, pairs, std::nullopt);
        check(lexicon, "pronunciation graph");
        const auto t3 = Clock::now();
        auto graph = update_entity_graph_v1(s.resources, "room", collected->values.at("room"), collected->table);
        check(graph, "entity graph");
        const auto t4 = Clock::now();
        vokra::nlu::NluInjectionRequest nlu{.engine_dir = s.engine};
        for (const auto& v : values.at("room")) nlu.entity_values["room"].push_back(v.value);
        auto engine = vokra::nlu::inject_nlu_engine(std::move(nlu));
        check(engine, "engine");
        const auto t5 = Clock::now();

        Setup whole = prepare(root / ("request-" + std::to_string(n)), recipe, g2p);
        tavrin::InjectionRequestMessage request;
        request.operations.push_back({tavrin::InjectionKind::Add, {values.begin(), values.end()}});
        const auto r0 = Clock::now();
        check(inject_entity_values(std::move(whole.resources), whole.engine, request), "request");
        const auto r1 = Clock::now();

        std::printf("%-7zu %-6zu %9.1f %9.1f %9.1f %9.1f %9.1f %9.1f %10.1f\n", n, collected->words.size(), ms(t1 - t0),
                    ms(t2 - t1), ms(t3 - t2), ms(t4 - t3), ms(t5 - t4), ms(t5 - t0), ms(r1 - r0));
    }
    fs::remove_all(root);
    return 0;
}
