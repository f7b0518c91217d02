// The C entry points. Nothing thrown inside the library crosses this line:
// every failure is logged and turned into a null handle or a neutral value.

#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>
#include <memory>
#include <new>
#include <set>
#include <stdexcept>
#include <sstream>
#include <string>
#include <unordered_set>
#include <vector>

#include "decoder.hpp"
#include "graph.hpp"
#include "log.hpp"
#include "model.hpp"
#include "sphinx.hpp"
#include "vokra_kaldi.h"

namespace vokra_kaldi {
void set_handler(vokra_kaldi_log_handler handler);
}

using namespace vokra_kaldi;

namespace {

// Runs an entry point's body and swaps an exception for the fallback after logging it. The return
// type comes from the lambda alone, so a bare nullptr or -1 converts to it. Lambdas that return
// both nullptr and a handle must spell out their return type, because deduction would see two
// different types.
template <class F>
auto guarded(const char* what, F&& f, decltype(f()) fallback) -> decltype(f()) {
    try {
        return f();
    } catch (const std::exception& e) {
        emit(kError, what, 0, std::string("internal failure: ") + e.what());
    } catch (...) {
        emit(kError, what, 0, "internal failure");
    }
    return fallback;
}

// True means the path is null and the error has already been logged, so callers just return. An
// empty string counts as given and is left for the file readers to refuse.
bool missing(const char* text, const char* what) {
    if (text != nullptr) return false;
    VK_LOG(kError, std::string("no ") + what + " path given");
    return true;
}

// Messages at every severity, so that hosts can check how they relay them.
void emit_fault_logs(const AcousticModel& am) {
    // The range starts at -4, one below the lowest severity the C header lists, so a host also
    // meets a value it has no name for.
    if (am.has_fault("log_severities"))
        for (int s = -4; s <= 2; ++s) emit(s, "fault", 0, "message at severity " + std::to_string(s));
    // The byte 0xff can't occur in valid UTF-8, which makes this message a test of hosts that
    // decode log text strictly.
    if (am.has_fault("log_non_utf8")) emit(kWarning, "fault", 0, "bad byte \xff here");
}

// Reports on the parameters but can't fail a model load: a missing file name is a warning, and a
// null pointer means no i-vectors were asked for.
void check_ivector(const vokra_kaldi_ivector_params* iv) {
    if (iv == nullptr) return;
    const char* names[] = {iv->lda_matrix_filename,     iv->global_cmvn_stats_filename, iv->splice_config_filename,
                           iv->online_cmvn_config_filename, iv->diag_ubm_filename,     iv->ivector_extractor_filename};
    for (const char* n : names)
        if (n == nullptr) VK_LOG(kWarning, "i-vector parameters with a missing file name");
    // The tone back end has no speaker adaptation: the parameters are noted only.
    VK_LOG(kVerbose, "i-vector period " + std::to_string(iv->online_ivector_period) + " (unused by the tone back end)");
}

// Last step for a tone model, reached once the acoustic model and the graph have both loaded. It
// takes ownership, so returning null here also frees the model.
vokra_kaldi_model* finish_model(std::unique_ptr<Model> model) {
    emit_fault_logs(model->acoustic);
    if (model->acoustic.has_fault("null_model")) {
        VK_LOG(kError, "model creation fails on purpose (fault null_model)");
        return nullptr;
    }
    VK_LOG(kInfo, "model ready: " + std::to_string(model->graph.num_states()) + " graph states, " +
                      std::to_string(model->acoustic.phones.size()) + " phones");
    // A handle carries either a tone model or a sphinx model, and the other pointer stays null.
    // The entry points look at that to choose the back end. The model is shared and const because
    // several decoders may use it at once.
    return new vokra_kaldi_model{std::shared_ptr<const Model>(std::move(model)), nullptr};
}

// Counterpart of finish_model for the sphinx back end. It receives a word grammar and lexicon
// paths in place of a compiled phone graph, and fills the second pointer of the handle.
vokra_kaldi_model* finish_sphinx_model(const char* acoustic_path, WordGrammar grammar,
                                       const std::vector<std::string>& lexicons) {
    std::string error;
    auto model = sphinx::create_model(acoustic_path, std::move(grammar), lexicons, &error);
    if (!model) {
        VK_LOG(kError, error);
        return nullptr;
    }
    return new vokra_kaldi_model{nullptr, std::move(model)};
}

// Shared body of both dynamic constructors; user_lexicon_path is null for version 1. Any exception
// from here is caught by the guarded call around it.
vokra_kaldi_model* create_dynamic(const vokra_kaldi_ivector_params* ivector, const char* words_path,
                                  const char* acoustic_path, const char* lexicon_path, const char* root_path,
                                  const char* user_lexicon_path, const vokra_kaldi_entity* entities,
                                  uint32_t entity_count, uint32_t cache_size) {
    if (missing(words_path, "words") || missing(acoustic_path, "acoustic model") || missing(lexicon_path, "lexicon") ||
        missing(root_path, "root grammar"))
        return nullptr;
    // A null entity pointer is fine with a count of 0, since the loops below then never touch it.
    if (entity_count > 0 && entities == nullptr) {
        VK_LOG(kError, "entity count without entities");
        return nullptr;
    }
    // The back end has to be settled before read_acoustic_model runs, because that reader refuses
    // everything but the tone format. This branch uses neither the i-vector parameters nor the
    // cache size.
    if (sphinx::names_backend(acoustic_path)) {
        std::vector<EntityGraph> graphs;
        for (uint32_t i = 0; i < entity_count; ++i) {
            if (entities[i].path == nullptr) {
                VK_LOG(kError, "entity without path");
                return nullptr;
            }
            graphs.push_back(EntityGraph{entities[i].path, entities[i].number});
        }
        std::vector<std::string> lexicons{lexicon_path};
        if (user_lexicon_path != nullptr) lexicons.emplace_back(user_lexicon_path);
        WordGrammar grammar;
        std::string error;
        // The word grammar is built from the symbol table, the root and the entities only. The
        // lexicons go to the model creation step instead, unlike the tone path, where the graph
        // builder takes them.
        if (!build_dynamic_word_grammar(words_path, root_path, graphs, &grammar, &error)) {
            VK_LOG(kError, error);
            return nullptr;
        }
        return finish_sphinx_model(acoustic_path, std::move(grammar), lexicons);
    }
    auto model = std::make_unique<Model>();
    std::string error;
    if (!read_acoustic_model(acoustic_path, &model->acoustic, &error)) {
        VK_LOG(kError, error);
        return nullptr;
    }
    check_ivector(ivector);
    // The main lexicon comes first and the user lexicon, when there is one, second. Both branches
    // keep this order.
    std::vector<std::string> lexicons{lexicon_path};
    if (user_lexicon_path != nullptr) lexicons.emplace_back(user_lexicon_path);
    std::vector<EntityGraph> graphs;
    for (uint32_t i = 0; i < entity_count; ++i) {
        if (entities[i].path == nullptr) {
            VK_LOG(kError, "entity without path");
            return nullptr;
        }
        graphs.push_back(EntityGraph{entities[i].path, entities[i].number});
    }
    VK_LOG(kVerbose, "cache size " + std::to_string(cache_size));
    // Needs the acoustic model already read, as it is handed over together with the lexicons. The
    // graph is written straight into the model, which is dropped if this fails.
    if (!build_dynamic_graph(model->acoustic, words_path, lexicons, root_path, graphs, &model->graph, &error)) {
        VK_LOG(kError, error);
        return nullptr;
    }
    return finish_model(std::move(model));
}

// Allocates with malloc because carray_destroy releases texts with free; memory from new would not
// match. The extra byte copies the terminating NUL.
char* copy_text(const std::string& s) {
    char* out = static_cast<char*>(std::malloc(s.size() + 1));
    if (out == nullptr) throw std::bad_alloc();
    std::memcpy(out, s.c_str(), s.size() + 1);
    return out;
}

// Copes with a partly built array: a null list is ignored and null entries are skipped. The
// const_cast is needed because the C structs expose their texts as const while this library owns
// them.
void free_words(vokra_kaldi_word_array* words) {
    if (words == nullptr) return;
    for (uint32_t i = 0; i < words->count; ++i) {
        if (words->items[i] == nullptr) continue;
        std::free(const_cast<char*>(words->items[i]->word));
        std::free(words->items[i]);
    }
    std::free(words->items);
    std::free(words);
}

// Frees one result with its text and words. A text still null after a failed allocation is
// harmless, as free accepts null.
void free_recognition(vokra_kaldi_recognition* r) {
    if (r == nullptr) return;
    std::free(const_cast<char*>(r->text));
    free_words(r->words);
    std::free(r);
}

// Zeroed memory gives null pointers and zero counts, which is what lets cleanup walk a half-filled
// structure. A request for 0 items is raised to 1, since calloc may answer a zero size with null
// and that would look like running out of memory.
template <class T>
T* alloc_zero(std::size_t n = 1) {
    void* p = std::calloc(n == 0 ? 1 : n, sizeof(T));
    if (p == nullptr) throw std::bad_alloc();
    return static_cast<T*>(p);
}

// Builds the result array, applying the deliberate faults the model asks for.
vokra_kaldi_result_array* make_results(const vokra_kaldi_decoder& d, Hypothesis h, bool with_words,
                                       int max_results) {
    static const AcousticModel kNoFaults;
    const AcousticModel& am = d.decoder ? d.decoder->model().acoustic : kNoFaults;
    if (am.has_fault("null_result")) {
        VK_LOG(kError, "results withheld on purpose (fault null_result)");
        return nullptr;
    }
    auto* array = alloc_zero<vokra_kaldi_result_array>();
    array->items = alloc_zero<vokra_kaldi_recognition*>(1);
    array->capacity = 1;
    // An empty array is a valid answer and differs from null, which means failure. A positive
    // max_results of 1 or 10 gives the same outcome, because one hypothesis is all that is passed
    // in.
    if (am.has_fault("empty_results") || max_results <= 0) return array;
    try {
        std::string separator = " ";
        std::string text;
        if (am.has_fault("padded_text")) {
            separator = "  ";
            text = "  ";
        }
        // The words are kept apart from the joined text so that a fault can change one without the
        // other. Without faults, joining these words with single blanks gives exactly the text.
        std::vector<std::string> token_words;
        for (std::size_t i = 0; i < h.words.size(); ++i) {
            if (i > 0) text += separator;
            text += h.words[i].word;
            token_words.push_back(h.words[i].word);
        }
        if (am.has_fault("non_utf8_text") && !h.words.empty())
            text.insert(text.find(h.words[0].word) + h.words[0].word.size(), "\xff");
        // These are the first two bytes of a three-byte UTF-8 sequence, so the word ends in a
        // cut-off character.
        if (am.has_fault("non_utf8_word") && !token_words.empty()) token_words[0] += "\xe2\x82";
        if (am.has_fault("token_mismatch") && !token_words.empty()) token_words.back() += "x";

        auto* r = alloc_zero<vokra_kaldi_recognition>();
        // The item is hung into the array and counted before its fields are filled. If a later
        // allocation throws, the catch block can then reach and free it.
        array->items[0] = r;
        array->count = 1;
        r->text = copy_text(text);
        r->likelihood = h.likelihood;
        if (with_words && !am.has_fault("no_words")) {
            r->words = alloc_zero<vokra_kaldi_word_array>();
            // With no words this still allocates one slot, while capacity and count both stay 0.
            r->words->items = alloc_zero<vokra_kaldi_word*>(h.words.size());
            r->words->capacity = static_cast<uint32_t>(h.words.size());
            for (std::size_t i = 0; i < h.words.size(); ++i) {
                auto* w = alloc_zero<vokra_kaldi_word>();
                r->words->items[i] = w;
                // Raised one by one, after the slot is set, so free_words visits exactly the
                // entries that exist if copy_text throws for one of them.
                r->words->count = static_cast<uint32_t>(i + 1);
                w->word = copy_text(token_words[i]);
                w->confidence = h.words[i].confidence;
                w->start = h.words[i].start;
                w->end = h.words[i].end;
            }
        }
    } catch (...) {
        // Releases everything built so far, then passes the exception on to guarded, which logs it
        // and returns null to the host.
        carray_destroy(array);
        throw;
    }
    return array;
}

// Tests sphinx first, as the other entry points do, since d.decoder is null for that back end.
Hypothesis best_of(vokra_kaldi_decoder& d) { return d.sphinx ? d.sphinx->best() : d.decoder->best(); }

// True for whatever stat can find at the path, a directory included; it does not show that the
// lexicon can be read.
bool file_exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// "/models/w.vokra" gives "/models", "/w.vokra" gives "/", and a bare "w.vokra" gives ".", so a
// file name can be appended to the result in each case.
std::string directory_of(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string base_name(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

extern "C" {

void set_kaldi_log_handler(vokra_kaldi_log_handler handler) { set_handler(handler); }

// Builds a model from a ready graph, with no lexicon or entities. The lambda captures by
// reference, which is fine because guarded runs it before returning.
vokra_kaldi_model* nnet3model_create_static(const vokra_kaldi_ivector_params* ivector, const char* words_path,
                                            const char* acoustic_path, const char* graph_path) {
    return guarded(
        "nnet3model_create_static",
        [&]() -> vokra_kaldi_model* {
            if (missing(words_path, "words") || missing(acoustic_path, "acoustic model") ||
                missing(graph_path, "graph"))
                return nullptr;
            if (sphinx::names_backend(acoustic_path)) {
                WordGrammar grammar;
                std::string error;
                if (!read_static_word_grammar(words_path, graph_path, &grammar, &error)) {
                    VK_LOG(kError, error);
                    return nullptr;
                }
                // The empty list tells the sphinx model that no lexicon comes with a static graph.
                return finish_sphinx_model(acoustic_path, std::move(grammar), {});
            }
            auto model = std::make_unique<Model>();
            std::string error;
            // The order matters: the graph builder uses the acoustic model, and || stops before it
            // if reading failed. Either failure leaves its reason in error, so one log line serves
            // both.
            if (!read_acoustic_model(acoustic_path, &model->acoustic, &error) ||
                !build_static_graph(model->acoustic, words_path, graph_path, &model->graph, &error)) {
                VK_LOG(kError, error);
                return nullptr;
            }
            check_ivector(ivector);
            return finish_model(std::move(model));
        },
        nullptr);
}

vokra_kaldi_model* nnet3model_create_dynamic_v1(const vokra_kaldi_ivector_params* ivector, const char* words_path,
                                                const char* acoustic_path, const char* lexicon_path,
                                                const char* root_path, const vokra_kaldi_entity* entities,
                                                uint32_t entity_count, uint32_t cache_size) {
    return guarded(
        "nnet3model_create_dynamic_v1",
        [&] {
            return create_dynamic(ivector, words_path, acoustic_path, lexicon_path, root_path, nullptr, entities,
                                  entity_count, cache_size);
        },
        static_cast<vokra_kaldi_model*>(nullptr));
}

vokra_kaldi_model* nnet3model_create_dynamic_v2(const vokra_kaldi_ivector_params* ivector, const char* words_path,
                                                const char* acoustic_path, const char* lexicon_path,
                                                const char* root_path, const char* user_lexicon_path,
                                                const vokra_kaldi_entity* entities, uint32_t entity_count,
                                                uint32_t cache_size) {
    return guarded(
        "nnet3model_create_dynamic_v2",
        [&]() -> vokra_kaldi_model* {
            // Version 2 insists on a user lexicon. Without this check a null path would quietly
            // build the same model as version 1.
            if (missing(user_lexicon_path, "user lexicon")) return nullptr;
            return create_dynamic(ivector, words_path, acoustic_path, lexicon_path, root_path, user_lexicon_path,
                                  entities, entity_count, cache_size);
        },
        nullptr);
}

// Deletes the handle and its share of the model. Decoders hold their own share, so the model
// itself goes away with the last of them; null is accepted by delete.
void nnet3model_destroy(vokra_kaldi_model* model) { delete model; }

vokra_kaldi_decoder* nnet3online_create(uint32_t max_active, uint32_t min_active, const vokra_kaldi_model* model,
                                        float beam_size, float lattice_beam_size, float acoustic_scale) {
    return guarded(
        "nnet3online_create",
        [&]() -> vokra_kaldi_decoder* {
            // A handle must hold one of the two models; an empty one is refused like a null one.
            if (model == nullptr || (!model->model && !model->sphinx)) {
                VK_LOG(kError, "no model given");
                return nullptr;
            }
            // The sphinx decoder is created from the model alone, so the beam and active-state
            // limits passed in have no effect on this branch.
            if (model->sphinx) {
                std::string error;
                auto decoder = sphinx::Decoder::create(model->sphinx, &error);
                if (!decoder) {
                    VK_LOG(kError, error);
                    return nullptr;
                }
                return new vokra_kaldi_decoder{nullptr, std::move(decoder)};
            }
            if (model->model->acoustic.has_fault("null_decoder")) {
                VK_LOG(kError, "decoder creation fails on purpose (fault null_decoder)");
                return nullptr;
            }
            VK_LOG(kVerbose, "decoder: max_active " + std::to_string(max_active) + ", min_active " +
                                 std::to_string(min_active) + ", lattice beam " + std::to_string(lattice_beam_size) +
                                 ", acoustic scale " + std::to_string(acoustic_scale));
            // A beam that is NaN, infinite, zero or negative is replaced by 10. For example, 13.5
            // is kept while -1 becomes 10.
            const float beam = std::isfinite(beam_size) && beam_size > 0 ? beam_size : 10.0f;
            // The decoder receives the shared pointer, not the handle, which lets the host destroy
            // the model handle while decoding goes on.
            return new vokra_kaldi_decoder{std::make_unique<OnlineDecoder>(model->model, max_active, beam), nullptr};
        },
        nullptr);
}

int32_t nnet3online_set_use_final_probs(vokra_kaldi_decoder* decoder, uint8_t use_final_probs) {
    if (decoder == nullptr) return -1;
    if (decoder->sphinx) decoder->sphinx->set_use_final_probs(use_final_probs != 0);
    else decoder->decoder->set_use_final_probs(use_final_probs != 0);
    return 0;
}

int32_t nnet3online_set_endpointing_rule(vokra_kaldi_decoder* decoder, int32_t rule, uint8_t must_contain_nonsilence,
                                         float min_trailing_silence, float max_relative_cost,
                                         float min_utterance_length) {
    if (decoder == nullptr) return -1;
    // Rule numbers start at 1 because decode returns the number of the rule that fired and uses 0
    // for "go on feeding".
    if (rule < 1 || rule > 5) {
        VK_LOG(kError, "no endpointing rule " + std::to_string(rule));
        return -1;
    }
    EndpointRule r;
    // Marks the rule as configured, as opposed to one the host never set. The durations and the
    // cost are passed on unchecked.
    r.set = true;
    r.must_contain_nonsilence = must_contain_nonsilence != 0;
    r.min_trailing_silence = min_trailing_silence;
    r.max_relative_cost = max_relative_cost;
    r.min_utterance_length = min_utterance_length;
    if (decoder->sphinx) decoder->sphinx->set_rule(rule, r);
    else decoder->decoder->set_rule(rule, r);
    return 0;
}

int32_t nnet3online_start_decoding(vokra_kaldi_decoder* decoder) {
    if (decoder == nullptr) return -1;
    return guarded(
        "nnet3online_start_decoding",
        [&] {
            if (decoder->sphinx) decoder->sphinx->start();
            else decoder->decoder->start();
            return 0;
        },
        -1);
}

// A null decoder gives 0, which is no usable rate, so a host can tell it from a real answer.
float nnet3online_sample_rate(const vokra_kaldi_decoder* decoder) {
    if (decoder == nullptr) return 0.0f;
    return static_cast<float>(decoder->sphinx ? decoder->sphinx->sample_rate() : decoder->decoder->sample_rate());
}

int32_t nnet3online_decode(vokra_kaldi_decoder* decoder, uint32_t count, const float* samples, uint8_t endpointing,
                           float sample_rate) {
    // Checked outside guarded, with its own message, since the lambda dereferences the decoder at
    // once.
    if (decoder == nullptr) {
        VK_LOG(kError, "no decoder given");
        return -1;
    }
    return guarded(
        "nnet3online_decode",
        [&] {
            // Has to return before the fault check below, which reads the tone decoder's model and
            // would dereference null here. The value is passed through unchanged: 0, a rule number
            // or -1.
            if (decoder->sphinx) return decoder->sphinx->decode(samples, count, endpointing != 0, sample_rate);
            if (decoder->decoder->model().acoustic.has_fault("decode_throws"))
                throw std::runtime_error("decoding fails on purpose (fault decode_throws)");
            return decoder->decoder->decode(samples, count, endpointing != 0, sample_rate);
        },
        -1);
}

// A null decoder reads as 0 frames, the same as one that has decoded nothing yet.
int32_t nnet3online_num_frames_decoded(const vokra_kaldi_decoder* decoder) {
    if (decoder == nullptr) return 0;
    return decoder->sphinx ? decoder->sphinx->frames_decoded() : decoder->decoder->frames_decoded();
}

int32_t nnet3online_finalize_decoding(vokra_kaldi_decoder* decoder) {
    if (decoder == nullptr) return -1;
    return guarded(
        "nnet3online_finalize_decoding",
        [&] {
            // The tone path is kept out of reach of sphinx decoders here too. An exception from
            // either finalize ends as -1, after which the results must not be used.
            if (decoder->sphinx) {
                decoder->sphinx->finalize();
                return 0;
            }
            if (decoder->decoder->model().acoustic.has_fault("finalize_throws"))
                throw std::runtime_error("finalizing fails on purpose (fault finalize_throws)");
            decoder->decoder->finalize();
            return 0;
        },
        -1);
}

// Doesn't require finalize to have run, so it also serves partial results. Null means failure,
// while a max_results of 0 or less gives an array with no items.
vokra_kaldi_result_array* nnet3online_get_decoding_results(vokra_kaldi_decoder* decoder, int32_t max_results,
                                                           int32_t with_words) {
    if (decoder == nullptr) return nullptr;
    return guarded(
        "nnet3online_get_decoding_results",
        [&] { return make_results(*decoder, best_of(*decoder), with_words != 0, max_results); },
        static_cast<vokra_kaldi_result_array*>(nullptr));
}

vokra_kaldi_result_array* nnet3online_get_decoding_results_mbr(vokra_kaldi_decoder* decoder, int32_t with_words,
                                                               float unk_threshold, float unk_proba) {
    if (decoder == nullptr) return nullptr;
    return guarded(
        "nnet3online_get_decoding_results_mbr",
        [&] {
            // Works on a copy of the hypothesis, so the replacements below reach this one answer
            // and not later calls.
            Hypothesis h = best_of(*decoder);
            for (DecodedWord& w : h.words) {
                // Strictly below: with a threshold of 0.5 and unk_proba 0.3, a word at 0.4 becomes
                // "<unk>" with 0.3, while one at exactly 0.5 is kept. Start and end times stay as
                // they were.
                if (w.confidence < unk_threshold) {
                    w.word = "<unk>";
                    w.confidence = unk_proba;
                }
            }
            // The replacement comes before this call, so the joined text shows "<unk>" as well as
            // the word list.
            return make_results(*decoder, std::move(h), with_words != 0, 1);
        },
        static_cast<vokra_kaldi_result_array*>(nullptr));
}

// Walks count, not capacity, so unused slots are not visited. Results from either results call are
// released here, and the texts inside must not be used afterwards.
void carray_destroy(vokra_kaldi_result_array* results) {
    if (results == nullptr) return;
    for (uint32_t i = 0; i < results->count; ++i) free_recognition(results->items[i]);
    std::free(results->items);
    std::free(results);
}

void nnet3online_destroy(vokra_kaldi_decoder* decoder) { delete decoder; }

// Adds pronunciations by reading the lexicon into memory, appending the new pairs and writing all
// of it back. Pairs with unknown phones are skipped with a warning, while a null text or a file
// error ends the call with 1 before the lexicon is replaced.
int32_t injection_augment_hcl_from_pron_string(const char* path1, const char* path2, const char* words_path,
                                               const char* path4, const vokra_kaldi_pron_pair* pairs,
                                               uint32_t pair_count, uint8_t augment, const char* lexicon_path) {
    return guarded(
        "injection_augment_hcl_from_pron_string",
        [&]() -> int32_t {
            if (missing(words_path, "words")) return 1;
            if (pair_count > 0 && pairs == nullptr) {
                VK_LOG(kError, "pronunciation count without pronunciations");
                return 1;
            }
            // The words table locates the model: its directory supplies the default acoustic model
            // and lexicon when the other paths don't name them.
            const std::string model_dir = directory_of(words_path);
            std::string acoustic = model_dir + "/a.vokra";
            std::string lexicon = model_dir + "/l.vokra";
            // Recognises the files by base name, so the host may pass these three in any order.
            // Null entries and other names are ignored, and if two share a name the later one
            // wins.
            for (const char* p : {path1, path2, path4}) {
                if (p == nullptr) continue;
                if (base_name(p) == "a.vokra") acoustic = p;
                if (base_name(p) == "l.vokra") lexicon = p;
            }
            // An explicit lexicon overrides both the default and a path recognised above.
            if (lexicon_path != nullptr) lexicon = lexicon_path;
            // The phones a new pronunciation may use are the model's.
            std::set<std::string> known_phones;
            std::string error;
            // Both back ends end with the same set of phone symbols, so the checks further down
            // don't depend on which one is in use.
            if (sphinx::names_backend(acoustic)) {
                if (!sphinx::model_phones(acoustic, &known_phones, &error)) {
                    VK_LOG(kError, error);
                    return 1;
                }
            } else {
                AcousticModel am;
                if (!read_acoustic_model(acoustic, &am, &error)) {
                    VK_LOG(kError, error);
                    return 1;
                }
                for (const auto& entry : am.phone_ids) known_phones.insert(entry.first);
            }
            if (!file_exists(lexicon)) {
                VK_LOG(kError, "no lexicon at " + lexicon);
                return 1;
            }
            std::vector<std::pair<std::string, std::string>> entries;
            if (!read_lexicon(lexicon, &entries)) {
                VK_LOG(kError, "cannot read lexicon " + lexicon);
                return 1;
            }
            // Pairs already in the lexicon are not added twice; a set keeps
            // the check linear in the number of pairs.
            std::unordered_set<std::string> present;
            // Word and phones are joined by a tab, the same separator the file uses. New words
            // can't contain a tab, so two different pairs can't produce the same key.
            for (const auto& e : entries) present.insert(e.first + '\t' + e.second);
            VK_LOG(kVerbose, std::string("augmenting ") + lexicon + (augment ? "" : " (augmentation flag off)"));
            std::size_t added = 0;
            for (uint32_t i = 0; i < pair_count; ++i) {
                if (pairs[i].word == nullptr || pairs[i].pronunciation == nullptr) {
                    VK_LOG(kError, "pronunciation pair with a missing text");
                    return 1;
                }
                const std::string word = pairs[i].word;
                std::istringstream in(pairs[i].pronunciation);
                std::string phones;
                // A word with a blank, tab or line break would break the one-entry-per-line
                // format, so it is skipped like an unknown phone.
                bool ok = !word.empty() && word.find_first_of(" \t\r\n") == std::string::npos;
                // Rebuilds the pronunciation with single blanks, so "  a   b " becomes "a b" and
                // matches an existing entry written that way. The loop ends at the first unknown
                // phone.
                for (std::string p; ok && in >> p;) {
                    if (known_phones.count(p) == 0) ok = false;
                    phones += (phones.empty() ? "" : " ") + p;
                }
                // An empty or blank pronunciation passes the loop with ok still true, hence the
                // separate test. Skipping doesn't change the return value.
                if (!ok || phones.empty()) {
                    VK_LOG(kWarning, "pronunciation '" + std::string(pairs[i].pronunciation) + "' of '" + word +
                                         "' is not made of known phones; skipped");
                    continue;
                }
                // insert reports false for a known pair, which also catches a pair given twice in
                // the same call.
                if (!present.insert(word + '\t' + phones).second) continue;
                entries.emplace_back(word, phones);
                ++added;
            }
            // Write beside the lexicon, then move into place: a crash never
            // leaves half a lexicon behind.
            const std::string temporary = lexicon + ".tmp";
            {
                // The inner block closes the stream before the rename. The temporary name only
                // adds a suffix, which keeps it in the lexicon's directory, where a rename needs
                // no copy.
                std::ofstream out(temporary, std::ios::trunc);
                for (const auto& e : entries) out << e.first << '\t' << e.second << '\n';
                // Forces buffered data out so that a full disk shows up in the test below and not
                // after the old lexicon has been replaced.
                out.flush();
                if (!out) {
                    VK_LOG(kError, "cannot write " + temporary);
                    std::remove(temporary.c_str());
                    return 1;
                }
            }
            // On POSIX systems rename replaces the target in one step, so a reader sees either the
            // old lexicon or the new one.
            if (std::rename(temporary.c_str(), lexicon.c_str()) != 0) {
                VK_LOG(kError, "cannot replace " + lexicon);
                std::remove(temporary.c_str());
                return 1;
            }
            // Success may mean 0 added, when each pair was already present or skipped; the lexicon
            // is rewritten even then.
            VK_LOG(kInfo, std::to_string(added) + " pronunciation(s) added to " + lexicon);
            return 0;
        },
        1);
}

}  // extern "C"
