// The pronunciation graph update through the decoding library and the speech
// model update by injection model version (entity graphs of version 1).

#include <fstream>
#include <sstream>
#include <unordered_set>

#include <fmt/format.h>

#include "timed.hpp"
#include "vokra/asr_injection/speech_model.hpp"
#include "vokra/common/text.hpp"
#include "vokra/decoder_bridge/pronunciations.hpp"
#include "vokra/decoder_bridge/version.hpp"
#include "words_text.hpp"

namespace vokra::asr_injection {

namespace fs = std::filesystem;
namespace fst = vokra::fst;
namespace log = vokra::common::log;

// The path goes into the message as it stands, so quoting is up to the caller, as in
// update_speech_model.
InjectionError InjectionError::file_not_found(std::string path) {
    return InjectionError(Kind::FileNotFound, "File not found: " + std::move(path));
}

// The message stays general; the actual reason travels as the cause and is lost if only the top
// message is shown.
InjectionError InjectionError::unrecoverable(vokra::common::Error cause) {
    InjectionError out(Kind::Unrecoverable, "An unrecoverable error occurred");
    out.set_cause(std::move(cause));
    return out;
}

namespace {

// A text for the library: no NUL byte (and, for paths, UTF-8).
common::Result<std::string, InjectionError> library_text(std::string_view text, bool path) {
    // A C string ends at its first NUL, so such a text is refused, with the position of the NUL,
    // and never cut short.
    if (auto nul = text.find('\0'); nul != std::string_view::npos)
        return std::unexpected(InjectionError::unrecoverable(vokra::decoder_bridge::NulError(nul, std::string(text))));
    // check_utf8 yields a value when the text is bad, so a true result is the failure.
    if (path && vokra::decoder_bridge::check_utf8(text))
        return std::unexpected(
            InjectionError::unrecoverable(vokra::decoder_bridge::BridgeError::not_utf8_text(std::string(text))));
    return std::string(text);
}

// Every pair must have reached the lexicon: the decoding library leaves out,
// with a warning only, a pronunciation that is empty or uses a phone the
// model does not have, and a word left without any pronunciation would make
// the model fail to load in the recogniser.
Result<void> check_pronunciations_taken(const fs::path& lexicon_path, const std::vector<PronunciationPair>& pairs) {
    // With no pairs the lexicon is not opened, in line with update_pronunciation_graph, which
    // writes nothing in that case.
    if (pairs.empty()) return {};
    std::ifstream in(lexicon_path);
    if (!in) return std::unexpected(Error("cannot read the lexicon " + vokra::common::debug_quoted(lexicon_path.native())));
    // Each entry is the word, a tab and the phones joined by single spaces: a line "paris   p a  r
    // i" is kept as "paris\tp a r i". Reading by fields leaves no tab inside a word or phone of
    // the lexicon, so the tab marks clearly where the word ends.
    std::unordered_set<std::string> present;
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string word, phones;
        if (!(fields >> word)) continue;
        for (std::string phone; fields >> phone;) phones += (phones.empty() ? "" : " ") + phone;
        present.insert(word + '\t' + phones);
    }
    for (const auto& [word, pronunciation] : pairs) {
        // Brought to the same spacing as the lexicon lines, otherwise a pronunciation with a
        // double space would count as not taken.
        std::istringstream fields(pronunciation);
        std::string phones;
        for (std::string phone; fields >> phone;) phones += (phones.empty() ? "" : " ") + phone;
        // An empty pronunciation fails even if the lexicon has a line with that word alone,
        // because such a line is stored with empty phones and would match.
        if (!phones.empty() && present.contains(word + '\t' + phones)) continue;
        return std::unexpected(Error(fmt::format(
            "The pronunciation \"{}\" of the word {} is empty or uses a phone the speech model does not have",
            vokra::common::escape_control(pronunciation), vokra::common::escape_control(word))));
    }
    return {};
}

}  // namespace

// Converts and checks every path and text first and then makes one call to the decoding library,
// so bad input is refused before that call writes anything. The order of model_paths is passed on
// unchanged. lexicon_path is given for version 2 only.
common::Result<void, InjectionError> update_pronunciation_graph(const std::array<fs::path, 4>& model_paths,
                                                               bool augmentation_flag,
                                                               const std::vector<PronunciationPair>& extra_lexicon,
                                                               const std::optional<fs::path>& lexicon_path) {
    // Comes before the test for an empty list, so a library of the wrong version is reported even
    // when there is nothing to add.
    if (auto ok = vokra::decoder_bridge::check_library_version(); !ok)
        return std::unexpected(InjectionError::unrecoverable(std::move(ok.error())));
    vokra::decoder_bridge::install_log_handler();
    // Success without calling add_pronunciations: the model files stay as they are.
    if (extra_lexicon.empty()) {
        log::debug(kLogKaldi, "extra_lexicon is empty");
        return {};
    }
    std::array<std::string, 4> paths;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        auto p = library_text(model_paths[i].native(), true);
        if (!p) return std::unexpected(std::move(p.error()));
        paths[i] = std::move(*p);
    }
    std::vector<std::pair<std::string, std::string>> texts;
    texts.reserve(extra_lexicon.size());
    for (const auto& [word, pronunciation] : extra_lexicon) {
        auto strings = fst::pronunciation_to_c_strings(word, pronunciation);
        if (!strings) {
            // The error carries word and pronunciation joined by a space, so that the whole pair
            // can be seen.
            return std::unexpected(InjectionError::unrecoverable(
                vokra::decoder_bridge::NulError(strings.error().position(), word + " " + pronunciation)));
        }
        texts.push_back(std::move(*strings));
    }
    std::optional<std::string> lexicon;
    if (lexicon_path) {
        auto p = library_text(lexicon_path->native(), true);
        if (!p) return std::unexpected(std::move(p.error()));
        lexicon = std::move(*p);
    }
    // The library logs why it failed; the failure itself ends the step, so
    // that an unwritten graph is not reported later as pronunciations the
    // model does not take.
    const std::int32_t status =
        vokra::decoder_bridge::add_pronunciations(paths, texts, augmentation_flag, lexicon);
    // Any status but 0 is a failure. Without a lexicon path the message names the second model
    // path, which is l_path in the array built by update_speech_model.
    if (status != 0)
        return std::unexpected(InjectionError::unrecoverable(vokra::common::Error(fmt::format(
            "the decoding library could not write the pronunciations into {} (status {}, its log says why)",
            vokra::common::debug_quoted(lexicon ? *lexicon : paths[1]), status))));
    return {};
}

// Adds one chain of arcs per value to the entity's graph and writes it back over the same file.
// For "new york city" three states are added after start. The states after "new" and "york" also
// get an arc to a shared exit state, so a value can be left early at the cost of exit_weight. The
// file is written last, so an earlier error leaves it untouched.
Result<void> update_entity_graph_v1(const AsrInjectionResources& resources, std::string_view entity,
                                    const std::vector<tavrin::EntityValue>& values, const fst::SymbolTable& words) {
    const std::string name(entity);
    auto file = resources.config.entity_name_to_filename.find(name);
    if (file == resources.config.entity_name_to_filename.end())
        return std::unexpected(
            Error("The field " + name + " is not found in 'entity_name_to_filename' in the config file"));
    const fs::path path = resources.model_dir / file->second;
    StepTimer step(kLogV1, "Entity " + name);
    auto graph = fst::read_fst_file(path);
    if (!graph) return std::unexpected(std::move(graph.error()));
    auto disambigs = resources.config.entity_name_to_disambigs.find(name);
    if (disambigs == resources.config.entity_name_to_disambigs.end())
        return std::unexpected(Error("Entity_name " + name + " not in mapping"));
    // Set per entity in the config, and used below for each arc that leaves a value before its
    // last word.
    const float exit_weight = disambigs->second.empty.second;

    // New chains start at the existing start state, beside what the graph already accepts. A
    // negative number means that there is none.
    int start = graph->start();
    if (start < 0) {
        // A graph without start state gets one, so that the values have a place to begin.
        start = graph->add_state();
        graph->set_start(start);
    }
    // One exit serves all values of this call. If each value is a single word, no arc leads to it.
    const int exit = graph->add_state();
    for (const tavrin::EntityValue& value : values) {
        const auto value_words = text::split_words(value.value);
        int current = start;
        for (std::size_t i = 0; i < value_words.size(); ++i) {
            // Two layers: the outer result fails when the lookup itself fails, the inner one is
            // empty when the word is absent. A table from collect_all_words for the same values
            // holds each of these words, as it splits them the same way.
            auto key = words.find_key(value_words[i]);
            if (!key) return std::unexpected(std::move(key.error()));
            if (!*key) return std::unexpected(Error("Word " + std::string(value_words[i]) + " not found in the symbol table"));
            const int next = graph->add_state();
            // Input and output label are the same word key, so the graph passes on the words it
            // accepts. Every word gets a state of its own: "new york" and "new jersey" give two
            // separate arcs for "new".
            graph->add_arc(current, **key, **key, 0.0f, next);
            current = next;
            // Label 0 is epsilon, so leaving early consumes no word. The last word needs no such
            // arc, since its state becomes final below.
            if (i + 1 < value_words.size()) graph->add_arc(current, 0, 0, exit_weight, exit);
        }
        graph->set_final(current, 0.0f);
    }
    // Weight 0, because the cost of leaving early is already on the arc that leads here.
    graph->set_final(exit, 0.0f);
    // The graph must be optimised before it is written; a failure here keeps the old file.
    if (auto ok = graph->optimize(); !ok) return std::unexpected(std::move(ok.error()));
    if (auto ok = fst::write_fst_file(*graph, path); !ok) return std::unexpected(std::move(ok.error()));
    step.done();
    return {};
}

// Both versions go through the same order: add the pronunciations, check that they reached the
// lexicon, then build the entity graphs. Version 1 checks l_path and edits the existing graphs;
// version 2 gives u_path to the library as the lexicon, checks that file and builds grammars from
// the entity states. Nothing is rolled back: in version 1 an error at the second entity leaves the
// first one already updated.
Result<void> update_speech_model(const AsrInjectionResources& resources, const EntityValues& values,
                                 fst::SymbolTable& words, const std::vector<PronunciationPair>& pairs,
                                 bool add_from_vanilla) {
    // l_path must stay second, as update_pronunciation_graph names that entry in its error when no
    // lexicon is given.
    const std::array<fs::path, 4> model_paths{resources.a_path, resources.l_path, resources.w_path, resources.inj_path};
    const std::int32_t version = resources.config.injections_engine.version;
    if (version == 1) {
        // Refused before the first write, so the model is unchanged.
        if (add_from_vanilla)
            return std::unexpected(Error("Operation AddFromVanilla is not supported by Injection Model Version == 1"));
        log::debug(kLogV1, "Updating pronunciations' graph");
        auto graph = timed(kLogV1, "pronunciations' graph", [&] {
            return update_pronunciation_graph(model_paths, resources.augmentation_flag, pairs, std::nullopt);
        });
        if (!graph) return std::unexpected(std::move(graph.error()));
        // Must come before the entity graphs, so that a pronunciation the library left out stops
        // the update while those are still unchanged.
        if (auto ok = check_pronunciations_taken(resources.l_path, pairs); !ok) return ok;
        log::debug(kLogV1, "Updating entities' graph");
        auto entities = timed(kLogV1, "entities' graphs", [&]() -> Result<void> {
            for (const auto& [entity, entity_values] : values)
                if (auto ok = update_entity_graph_v1(resources, entity, entity_values, words); !ok) return ok;
            return {};
        });
        if (!entities) return entities;
        log::info(kLogCore, "Injections performed with success");
        return {};
    }
    if (version == 2) {
        std::error_code ec;
        // Asked here because load_model_file_set does not list this file as mandatory. An error
        // while looking counts as not found.
        if (!fs::exists(resources.u_path, ec))
            return std::unexpected(InjectionError::file_not_found(vokra::common::debug_quoted(resources.u_path.native())));
        log::info(kLogV2, "Updating pronunciations' graph");
        auto graph = timed(kLogV2, "pronunciations' graph", [&] {
            return update_pronunciation_graph(model_paths, resources.augmentation_flag, pairs, resources.u_path);
        });
        if (!graph) return std::unexpected(std::move(graph.error()));
        if (auto ok = check_pronunciations_taken(resources.u_path, pairs); !ok) return ok;
        log::info(kLogV2, "Updating entities' graph");
        if (!resources.entity_states) return std::unexpected(Error("Config.json in inj_v2 folder not parsed"));
        // The n-gram grammars add "<s>", "</s>" and "#0" to the table when it
        // lacks them; the graphs must not name labels the table does not hold.
        std::vector<std::string_view> lacking;
        // Noted before the grammars are built; afterwards a symbol they added could not be told
        // from one that was there already.
        for (std::string_view symbol : {"<s>", "</s>", "#0"}) {
            auto known = words.contains_symbol(symbol);
            if (!known) return std::unexpected(std::move(known.error()));
            if (!*known) lacking.push_back(symbol);
        }
        auto entities = timed(kLogV2, "entities' graph", [&] {
            return build_entity_grammars_v2(resources.model_dir, resources.config, *resources.entity_states, values,
                                            words, add_from_vanilla);
        });
        if (!entities) return entities;
        // The table is saved again only if it gained one of the lacking symbols. If only "#0" was
        // lacking and the grammars added it, w_path is rewritten; if nothing was lacking, the file
        // is left alone. A lookup that fails here counts as not added.
        bool grown = false;
        for (std::string_view symbol : lacking) grown = grown || words.contains_symbol(symbol).value_or(false);
        if (grown)
            if (auto ok = fst::write_symbol_table(words, resources.w_path); !ok) return std::unexpected(std::move(ok.error()));
        log::info(kLogCore, "Injections performed with success");
        return {};
    }
    // Reached for any version other than 1 and 2, so a version added to
    // kSupportedInjectionVersions also needs a branch above.
    return std::unexpected(Error(fmt::format("Injection model version not supported : {}", version)));
}

}  // namespace vokra::asr_injection
