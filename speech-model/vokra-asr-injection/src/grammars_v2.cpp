// Entity grammars of injection model version 2: the values recorded in the
// entity's added file, then an n-gram grammar retrained from the vanilla
// corpus plus every added value, or a value-list grammar grown by one path
// per value.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <limits>
#include <cmath>
#include <fstream>
#include <sstream>
#include <system_error>

#include <fmt/format.h>

#include "ngram_builder/grammar.hpp"
#include "ngram_builder/ngram_builder.hpp"
#include "timed.hpp"
#include "vokra/asr_injection/speech_model.hpp"
#include "vokra/common/text.hpp"
#include "vokra/decoder_bridge/errors.hpp"
#include "words_text.hpp"

namespace vokra::asr_injection {

namespace fs = std::filesystem;
namespace fst = vokra::fst;

namespace {

// Wraps an errno value as an IoError. Callers pass errno straight after the failing call, since
// another library call could overwrite it.
Error system_error(int code) { return vokra::decoder_bridge::IoError(std::error_code(code, std::generic_category())); }

// Binary mode keeps the bytes as stored, so a '\r' before a line end reaches the callers, which
// strip it themselves. An empty file gives an empty string, not an error: only the string stream
// is marked failed then, and only the input stream is tested.
Result<std::string> read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::unexpected(system_error(errno));
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::unexpected(system_error(errno ? errno : EIO));
    return std::move(text).str();
}

// Writes the whole content into a fresh file beside the target and renames
// it into place, so a failure never leaves the target half-written.
Result<void> replace_file(const fs::path& path, std::string_view content) {
    // The temporary file sits in the target's own directory because rename cannot cross file
    // systems. For a target /m/added.txt the template is /m/.added.txt.tmpXXXXXX; mkstemp replaces
    // the six X characters in place, so from then on this string holds the real name used by
    // rename and unlink.
    std::string temporary = (path.parent_path() / ("." + path.filename().native() + ".tmpXXXXXX")).native();
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) return std::unexpected(system_error(errno));
    // mkstemp creates the file readable by its owner only; the mode is widened so that other users
    // can read the replaced file. From here on the first error is kept in a variable instead of
    // returned, so that the descriptor is always closed and the temporary file removed.
    int error = ::fchmod(fd, 0644) == 0 ? 0 : errno;
    // write may accept fewer bytes than asked, so the loop resumes at the offset reached: if 4096
    // of 10000 bytes go through, the next call starts at 4096 with 5904 left. Empty content skips
    // the loop and gives an empty file.
    for (std::size_t at = 0; error == 0 && at < content.size();) {
        const ssize_t n = ::write(fd, content.data() + at, content.size() - at);
        if (n < 0 && errno == EINTR) continue;
        // A return of 0 sets no errno, so it is reported as EIO; without this the loop would spin
        // without advancing.
        if (n <= 0) error = n < 0 ? errno : EIO;
        else at += static_cast<std::size_t>(n);
    }
    // close can report a delayed write failure, so its result counts, but it must not hide an
    // earlier error. The rename below runs only if every step before it succeeded.
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && ::rename(temporary.c_str(), path.c_str()) != 0) error = errno;
    if (error != 0) {
        ::unlink(temporary.c_str());
        return std::unexpected(system_error(error));
    }
    return {};
}

// The values appended to the added file (add), or the file restarted with
// them (add from vanilla). Either way the file must exist beforehand.
Result<void> record_added_values(const fs::path& added, const std::vector<tavrin::EntityValue>& values,
                                 bool add_from_vanilla) {
    std::string content;
    // When starting over from vanilla, the old content is not read, only its presence is checked,
    // and the new values become the whole file. Otherwise they go after what earlier injections
    // recorded.
    if (add_from_vanilla) {
        std::error_code ec;
        if (!fs::is_regular_file(added, ec))
            return std::unexpected(system_error(ec ? ec.value() : ENOENT));
    } else {
        auto existing = read_file(added);
        if (!existing) return std::unexpected(std::move(existing.error()));
        content = std::move(*existing);
    }
    // One line per value, count first: a count of 3 and the value "new york" give "3 new york".
    // This is the line format read_text_corpus parses.
    for (const tavrin::EntityValue& v : values) content += fmt::format("{} {}\n", v.count, v.value);
    return replace_file(added, content);
}

}  // namespace

// Gives one threshold per n-gram order by repeating the last one: {0, 1} with order 4 becomes {0,
// 1, 1, 1}. An empty list becomes all zeros, and a list already longer than the order is returned
// uncut.
std::vector<std::uint32_t> pruning_thresholds_for(std::vector<std::uint32_t> thresholds, std::uint32_t order) {
    if (thresholds.empty()) return std::vector<std::uint32_t>(order, 0);
    while (thresholds.size() < order) thresholds.push_back(thresholds.back());
    return thresholds;
}

// Parses lines of a count followed by words: "12 turn on the light" gives a sentence of count 12
// with four words. Empty text gives an empty corpus, but a blank line inside the text is an error,
// as is a first token that is not an integer. The first bad line stops the parse.
Result<ngram_builder::Corpus> read_text_corpus(std::string_view text) {
    ngram_builder::Corpus corpus;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(at, end - at);
        // Steps over the newline. Text ending in '\n' leaves the position exactly at the size, so
        // no extra empty line is seen; a last line without '\n' goes one past it, which also ends
        // the loop.
        at = end + 1;
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (!vokra::common::is_valid_utf8(line)) return std::unexpected(Error("stream did not contain valid UTF-8"));
        const auto tokens = text::split_words(line);
        if (tokens.empty()) return std::unexpected(Error("Malformed line in text corpus"));
        auto count = vokra::common::parse_i32(tokens.front());
        if (!count) return std::unexpected(std::move(count.error()));
        ngram_builder::Sentence sentence;
        sentence.count = *count;
        for (std::size_t i = 1; i < tokens.size(); ++i) {
            corpus.vocabulary.add_word(tokens[i]);
            sentence.words.emplace_back(tokens[i]);
        }
        // A line holding only a count is accepted but adds no sentence.
        if (!sentence.words.empty()) corpus.sentences.push_back(std::move(sentence));
    }
    return corpus;
}

namespace {

// What brackets an entity's grammar: the ids of its opening and closing symbols in the word table,
// and the weight put on the arcs that leave a value before its last word.
struct Disambigs {
    int start;
    int end;
    float empty_weight;
};

Result<Disambigs> disambigs_of(const InjectionsConfig& config, const std::string& entity, const fst::SymbolTable& words) {
    auto entry = config.entity_name_to_disambigs.find(entity);
    if (entry == config.entity_name_to_disambigs.end())
        return std::unexpected(Error("Entity_name " + entity + " not in mapping"));
    auto start = words.find_key(entry->second.start);
    // The lookup has two levels: the outer result fails when the search itself fails, the inner
    // optional is empty when the symbol is absent. Both are refused, with different messages, and
    // the double dereference at the end relies on that.
    if (!start) return std::unexpected(std::move(start.error()));
    if (!*start) return std::unexpected(Error("Disambig start for entity " + entity + " not found in symbol table"));
    auto end = words.find_key(entry->second.end);
    if (!end) return std::unexpected(std::move(end.error()));
    if (!*end) return std::unexpected(Error("Disambig end for entity " + entity + " not found in symbol table"));
    return Disambigs{**start, **end, entry->second.empty.second};
}

// Two states and one arc carrying the symbol on input.
fst::Fst symbol_arc(int symbol) {
    fst::Fst out;
    const int a = out.add_state();
    const int b = out.add_state();
    out.set_start(a);
    out.set_final(b, tropical_weight_one());
    out.add_arc(a, symbol, 0, tropical_weight_one(), b);
    return out;
}

// Retrains the whole grammar from text on each call, so nothing is taken from the graph currently
// at graph_path. The added file must already hold the new values, which is why the caller records
// them first.
Result<void> build_ngram_grammar(const fs::path& inj, const fs::path& graph_path, const std::string& entity,
                                 const InjectionsConfig& config, const InjectionsEntityState& state,
                                 fst::SymbolTable& words) {
    auto vanilla = read_file(inj / state.vanilla);
    if (!vanilla) return std::unexpected(std::move(vanilla.error()));
    auto added = read_file(inj / state.added);
    if (!added) return std::unexpected(Error("file not found", std::move(added.error())));
    // The added lines follow the vanilla text directly, as one corpus.
    std::string text = std::move(*vanilla);
    // Copies the added text line by line, dropping a '\r' at a line's end and closing each line
    // with '\n', even a last one that had none.
    for (std::string_view rest = *added; !rest.empty();) {
        std::size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        text.append(line.ends_with('\r') ? line.substr(0, line.size() - 1) : line);
        text += '\n';
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    auto corpus = read_text_corpus(text);
    if (!corpus) return std::unexpected(std::move(corpus.error()));

    auto builder = ngram_builder::NgramBuilder::create(state.order, pruning_thresholds_for(state.pruning_thresholds, state.order));
    if (!builder) return std::unexpected(std::move(builder.error()));
    auto model = builder->train(std::move(*corpus));
    if (!model) return std::unexpected(std::move(model.error()));
    auto grammar = ngram_builder::compile_ngram_grammar(*model, words);
    if (!grammar) return std::unexpected(std::move(grammar.error()));

    auto symbols = disambigs_of(config, entity, words);
    if (!symbols) return std::unexpected(std::move(symbols.error()));
    // Builds start symbol, grammar, end symbol by concatenation, so the order of the calls is the
    // order on every path. Both symbol arcs output 0, the epsilon label, so the brackets show on
    // the input side only.
    fst::Fst wrapped = symbol_arc(symbols->start);
    if (auto ok = wrapped.concat(*grammar); !ok) return std::unexpected(std::move(ok.error()));
    if (auto ok = wrapped.concat(symbol_arc(symbols->end)); !ok) return std::unexpected(std::move(ok.error()));
    if (auto ok = fst::write_fst_file(wrapped, graph_path); !ok) return std::unexpected(std::move(ok.error()));
    return {};
}

// Reads the graph from source and writes the grown one to graph_path. The two are the same file
// when adding to the current grammar, so new paths join those of earlier injections; with the
// vanilla graph as source, earlier additions are left out.
Result<void> update_value_list_grammar(const fs::path& source, const fs::path& graph_path, const std::string& entity,
                                       const InjectionsConfig& config, const std::vector<tavrin::EntityValue>& values,
                                       const fst::SymbolTable& words) {
    auto graph = fst::read_fst_file(source);
    if (!graph) return std::unexpected(std::move(graph.error()));
    auto symbols = disambigs_of(config, entity, words);
    if (!symbols) return std::unexpected(std::move(symbols.error()));
    const float one = tropical_weight_one();
    int root = graph->start();
    // A negative start means the graph has no start state, as with an empty one; a root is then
    // created for the new paths to hang from.
    if (root < 0) {
        root = graph->add_state();
        graph->set_start(root);
    }
    // One final state shared by all values, where paths that stop before a value's last word end.
    const int exit = graph->add_state();
    for (const tavrin::EntityValue& value : values) {
        // Each value gets its own chain from the root: start symbol, one arc per word, end symbol,
        // final state. Shared prefixes are not looked for here. A value that splits into no words
        // would give just the start and end symbols.
        const int opened = graph->add_state();
        graph->add_arc(root, symbols->start, 0, one, opened);
        const auto value_words = text::split_words(value.value);
        int current = opened;
        for (std::size_t i = 0; i < value_words.size(); ++i) {
            auto key = words.find_key(value_words[i]);
            if (!key) return std::unexpected(std::move(key.error()));
            if (!*key) return std::unexpected(Error("Word " + std::string(value_words[i]) + " not found in symbol table"));
            const int next = graph->add_state();
            graph->add_arc(current, **key, **key, one, next);
            // For "new york city", the states after "new" and "york" each get an epsilon arc to
            // the exit, while the state after "city" gets none and goes on through the end symbol.
            // Paths through the exit therefore carry no end symbol.
            if (i + 1 < value_words.size()) graph->add_arc(next, 0, 0, symbols->empty_weight, exit);
            current = next;
        }
        const int closed = graph->add_state();
        graph->add_arc(current, symbols->end, 0, one, closed);
        graph->set_final(closed, one);
    }
    graph->set_final(exit, one);
    if (auto ok = graph->optimize(); !ok) return std::unexpected(std::move(ok.error()));

    // Every arc of a state weighs log10 of the state's number of arcs.
    for (int s = 0; s < graph->num_states(); ++s) {
        // Runs after optimize because that call can change the states and their arc counts. It
        // replaces every arc weight, those set above and those read from the source alike: a state
        // with one arc gives it 0, two arcs get about 0.301 each, ten arcs get 1. Final weights
        // are untouched.
        const int n = graph->num_arcs(s);
        if (n == 0) continue;
        const float weight = std::log10(static_cast<float>(n));
        fst::MutableArcIteratorPtr it(fst_mutable_arc_iterator_new(graph->handle(), s));
        for (; !fst_mutable_arc_iterator_done(it.get()); fst_mutable_arc_iterator_next(it.get())) {
            fst::ArcPtr arc(fst_mutable_arc_iterator_value(it.get()));
            fst_arc_set_weight(arc.get(), weight);
            // The value is written back through the iterator so that the new weight is stored in
            // the graph.
            fst_mutable_arc_iterator_set_value(it.get(), arc.get());
        }
    }
    if (auto ok = fst::write_fst_file(*graph, graph_path); !ok) return std::unexpected(std::move(ok.error()));
    return {};
}

}  // namespace

// Handles the entities one after another and stops at the first failure; grammars already written
// for earlier entities stay in place.
Result<void> build_entity_grammars_v2(const fs::path& model_dir, const InjectionsConfig& config,
                                      const InjectionsEntityStates& states, const EntityValues& values,
                                      fst::SymbolTable& words, bool add_from_vanilla) {
    const fs::path inj = model_dir / "inj_v2";
    for (const auto& [entity, entity_values] : values) {
        auto file = config.entity_name_to_filename.find(entity);
        if (file == config.entity_name_to_filename.end())
            return std::unexpected(
                Error("The field " + entity + " is not found in 'entity_name_to_filename' the config file"));
        const fs::path graph_path = model_dir / file->second;
        auto state = states.find(entity);
        if (state == states.end()) return std::unexpected(Error("Entity " + entity + " not found in config_inj_v2"));
        // Tested before anything is recorded, so an entity refused here leaves its added file as
        // it was.
        if (state->second.ngram && state->second.order == 0)
            return std::unexpected(Error("Entity " + entity + " has an n-gram order of 0 in config_inj_v2"));
        // Must come before the build: the n-gram branch reads its values back from this file and
        // is not handed them directly. Value-list entities are recorded too, though their graph is
        // grown from the values in memory.
        if (auto ok = record_added_values(inj / state->second.added, entity_values, add_from_vanilla); !ok) return ok;
        StepTimer step(kLogV2, "Entity " + entity);
        auto built = state->second.ngram
                         ? build_ngram_grammar(inj, graph_path, entity, config, state->second, words)
                         : update_value_list_grammar(add_from_vanilla ? inj / state->second.vanilla : graph_path,
                                                     graph_path, entity, config, entity_values, words);
        if (!built) return built;
        step.done();
    }
    return {};
}

}  // namespace vokra::asr_injection
