/*
 * Applies an injection request to a speech model: the request's operations are reduced to steps,
 * each step gathers the words of its values, finds their pronunciations and hands both to
 * update_speech_model. Pronunciations come from the request's lexicon if it has one, otherwise
 * from grapheme-to-phoneme models, optionally crossed with a second language, with numbers handled
 * apart. Both routes check the entities and values before collecting words and end in the same
 * list of word and pronunciation pairs. Once all steps have succeeded, the resulting model is
 * loaded once as a check.
 */
#include "vokra/asr_injection/inject.hpp"

#include <algorithm>
#include <iterator>

#include <fmt/format.h>

#include "timed.hpp"
#include "vokra/asr_injection/g2p.hpp"
#include "vokra/asr_injection/numbers.hpp"
#include "vokra/asr_injection/speech_model.hpp"
#include "vokra/common/text.hpp"
#include "vokra/decoder_bridge/model.hpp"
#include "words_text.hpp"

namespace vokra::asr_injection {

namespace log = vokra::common::log;

namespace {

// "Value "…" of entity …" for the first value holding the word.
std::string value_holding(const EntityValues& values, const std::string& word) {
    // Compares whole words after the same splitting used elsewhere, so "york" is found in "new
    // york" but not in "yorkshire". The search ends at the first match, and the neutral "A value"
    // stands in if nothing matches, so the message can still be built.
    std::string source;
    for (const auto& [entity, entity_values] : values) {
        for (const tavrin::EntityValue& value : entity_values) {
            const auto value_words = text::split_words(value.value);
            if (std::find(value_words.begin(), value_words.end(), word) == value_words.end()) continue;
            source = fmt::format("Value {} of entity {}", vokra::common::debug_quoted(value.value), entity);
            break;
        }
        if (!source.empty()) break;
    }
    return source.empty() ? "A value" : source;
}

// Shared by the number and the letter routes, so both refusals read the same up to the cause.
std::string unpronounceable_text(const EntityValues& values, const std::string& word) {
    return fmt::format("{} cannot be injected: no pronunciation can be made for the word {}", value_holding(values, word),
                       vokra::common::debug_quoted(word));
}

// The refusal of a new word for which no pronunciation could be made, naming
// the value it comes from and the letters the language's model lacks.
Error unpronounceable(const EntityValues& values, const std::string& word, const G2pModel& letters,
                      std::string_view language) {
    std::string why;
    // If the model cannot tell which units it lacks, or lacks none, the reason stays empty and the
    // message ends after the word. Otherwise the units are joined with commas and named together
    // with the language.
    if (auto unknown = letters.unknown_units(word, ""); unknown && !unknown->empty()) {
        for (const std::string& unit : *unknown) why += (why.empty() ? "" : ", ") + vokra::common::debug_quoted(unit);
        why = fmt::format(": the grapheme-to-phoneme model of language {} does not know {}", language, why);
    }
    return Error(unpronounceable_text(values, word) + why);
}

// Refuses a pronunciation of more than kMaxPronunciationPhones phones,
// counted without reading further than the first one too many.
Result<void> check_pronunciation_length(const std::string& word, std::string_view pronunciation) {
    std::size_t phones = 0;
    bool in_phone = false;
    for (char c : pronunciation) {
        const bool space = c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
        // A phone is counted at its first character only, so runs of spaces and long phone names
        // do not inflate the count: "a  bc d" counts 3. The increment sits last in the condition
        // so that it happens only at such a start. Exactly the limit passes; one more is refused
        // at once.
        if (!space && !in_phone && ++phones > kMaxPronunciationPhones)
            return std::unexpected(Error(fmt::format("The pronunciation of the word {} in the provided lexicon has more "
                                                     "than {} phones",
                                                     vokra::common::escape_control(word), kMaxPronunciationPhones)));
        in_phone = !space;
    }
    return {};
}

}  // namespace

// Joins neighbouring Add operations into one step so that the model is updated once for them, and
// keeps every other operation as its own step. Add, Add, AddFromVanilla, Add becomes three steps:
// the first two joined, then the restart, then the last Add. An Add is never moved across another
// kind, since a restart from vanilla must not swallow or lose values.
std::vector<tavrin::InjectionOperation> injection_steps(const tavrin::InjectionRequestMessage& request) {
    std::vector<tavrin::InjectionOperation> steps;
    for (const tavrin::InjectionOperation& operation : request.operations) {
        if (steps.empty() || operation.kind != tavrin::InjectionKind::Add || steps.back().kind != tavrin::InjectionKind::Add) {
            steps.push_back(operation);
            continue;
        }
        // Values of an entity present in both operations are appended in request order, duplicates
        // included; an entity seen for the first time gets a new list.
        for (const auto& [entity, values] : operation.values) {
            auto& into = steps.back().values[entity];
            into.insert(into.end(), values.begin(), values.end());
        }
    }
    return steps;
}

Result<void> inject_speech_step(const AsrInjectionResources& resources, const tavrin::InjectionOperation& step,
                                const tavrin::InjectionRequestMessage& request) {
    const bool from_vanilla = step.kind == tavrin::InjectionKind::AddFromVanilla;
    EntityValues values(step.values.begin(), step.values.end());
    // A lexicon takes precedence: when one is given, the request's cross language is not used.
    if (!request.lexicon.empty())
        return inject_asr_with_lexicon(resources, std::move(values),
                                       Lexicon(request.lexicon.begin(), request.lexicon.end()), from_vanilla);
    std::optional<std::string_view> cross_language;
    // Only a view into the request, which outlives the call below.
    if (request.cross_language) cross_language = *request.cross_language;
    return inject_asr_with_g2p(resources, std::move(values), cross_language, from_vanilla);
}

// Loads the model just to see that it can be loaded; the loaded object is dropped on return.
Result<void> check_injected_model(const AsrInjectionResources& resources) {
    auto loaded =
        timed(kLog, "speech model check", [&] { return vokra::decoder_bridge::AsrModel::load(resources.model_dir); });
    if (!loaded) return std::unexpected(Error("the injected speech model cannot be loaded", std::move(loaded.error())));
    return {};
}

// Steps run in request order, because a later one builds on the model left by the one before. The
// first failure ends the call, without the load check.
Result<void> inject_speech_model(const AsrInjectionResources& resources, const tavrin::InjectionRequestMessage& request) {
    for (const tavrin::InjectionOperation& step : injection_steps(request))
        if (auto done = inject_speech_step(resources, step, request); !done) return done;
    return check_injected_model(resources);
}

// Every collected word must have at least one pronunciation in the lexicon; a gap is an error and
// is not filled by a grapheme-to-phoneme model. All pairs are built before the model is updated,
// so a missing or overlong entry is refused before that update.
Result<void> inject_asr_with_lexicon(const AsrInjectionResources& resources, EntityValues values,
                                     const Lexicon& lexicon, bool add_from_vanilla) {
    log::info(kLog, "ASR Injections started");
    if (auto ok = check_entities_exist(resources, values); !ok) return ok;
    if (auto ok = check_values_injectable(resources, values); !ok) return ok;
    auto collected = timed(kLog, "prepare_injections", [&] { return collect_all_words(resources, values); });
    if (!collected) return std::unexpected(std::move(collected.error()));
    log::debug(kLog, "Reading pronunciations from provided lexicon");
    std::vector<PronunciationPair> pairs;
    for (const std::string& word : collected->words) {
        auto entry = lexicon.find(word);
        if (entry == lexicon.end()) return std::unexpected(Error("Word " + word + " is not in the provided lexicon"));
        if (entry->second.empty())
            return std::unexpected(Error("Word " + word + " has no pronunciation in the provided lexicon"));
        // Each pronunciation becomes a pair of its own: a word with two of them gives two pairs.
        for (const std::string& pronunciation : entry->second) {
            if (auto ok = check_pronunciation_length(word, pronunciation); !ok) return ok;
            pairs.emplace_back(word, pronunciation);
        }
    }
    if (auto ok = update_speech_model(resources, values, collected->table, pairs, add_from_vanilla); !ok) return ok;
    log::info(kLog, "ASR injections done");
    return {};
}

// Works on the words collect_new_words returns, and later passes on the values from that same
// result, not the ones received.
Result<void> inject_asr_with_g2p(const AsrInjectionResources& resources, EntityValues values,
                                 std::optional<std::string_view> cross_language, bool add_from_vanilla) {
    log::info(kLog, "ASR Injections started");
    if (auto ok = check_entities_exist(resources, values); !ok) return ok;
    if (auto ok = check_values_injectable(resources, values); !ok) return ok;
    auto collected = timed(kLog, "prepare_injections", [&] { return collect_new_words(resources, values); });
    if (!collected) return std::unexpected(std::move(collected.error()));

    log::info(kLog, "Generating missing words pronunciations");
    StepTimer g2p_step(kLog, "g2p");
    const std::string& language = resources.config.language;
    // Loaded even when a cross language is given, because the crossed set-up takes the native
    // model as one of its two parts.
    auto native = G2pModel::load(resources.g2p_models_dir, language, std::nullopt);
    if (!native) return std::unexpected(Error("can't instantiate g2p with language " + language, std::move(native.error())));
    // A word of digits is said as a number: its pronunciations are those of
    // its number words, where the set carries them for the language.
    auto number_words = load_number_words(resources.g2p_models_dir, language);
    if (!number_words) return std::unexpected(std::move(number_words.error()));
    std::vector<std::string> words;
    std::vector<WordPronunciations> numbers;
    for (const std::string& word : collected->words) {
        // Without number words for the language, every word goes to the letter route. With them, a
        // word that has spoken forms goes to the numbers list and the rest stay in words; both
        // lists keep the collected order, which the merge below needs.
        auto forms = *number_words ? spoken_forms(language, word) : std::nullopt;
        if (!forms) {
            words.push_back(word);
            continue;
        }
        auto made = number_pronunciations(**number_words, *forms);
        if (!made) return std::unexpected(Error(unpronounceable_text(collected->values, word), std::move(made.error())));
        numbers.emplace_back(word, std::move(*made));
    }
    Result<std::vector<WordPronunciations>> generated;
    // Declared outside the branch because it must outlive it: on the crossed route the native
    // model is moved in here, and a refusal further down still has to ask that model about unknown
    // letters.
    std::optional<CrossG2p> cross;
    if (cross_language) {
        auto crossed = G2pModel::load(resources.g2p_models_dir, language, *cross_language);
        if (!crossed)
            return std::unexpected(Error("can't instantiate g2p language " + language + " crossed with " +
                                             std::string(*cross_language),
                                         std::move(crossed.error())));
        cross.emplace(language, std::string(*cross_language), 3, 3, std::move(*native), std::move(*crossed), true);
        generated = cross_phonetize_words(std::move(words), *cross, "");
    } else {
        generated = phonetize_words(std::move(words), *native, 1, true, "");
    }
    if (!generated) return std::unexpected(std::move(generated.error()));
    g2p_step.done();
    // A word the models could not pronounce comes back with an empty list. The first such word
    // refuses the whole step before the speech model is updated. The model to ask is the one
    // inside cross if that exists, since native has been moved from by then.
    for (const auto& [word, pronunciations] : *generated) {
        if (!pronunciations.empty()) continue;
        const G2pModel& letters = cross ? cross->native_model : *native;
        return std::unexpected(unpronounceable(collected->values, word, letters, language));
    }

    // Both lists follow the words' order: together they keep it.
    std::vector<WordPronunciations> all;
    all.reserve(generated->size() + numbers.size());
    // std::merge needs both inputs sorted by the comparison it is given, here the word. With the
    // words 42, new and york, the numbers list holds 42 and the generated list new and york, and
    // the result is again 42, new, york. The entries are moved, so neither list is usable
    // afterwards.
    std::merge(std::make_move_iterator(generated->begin()), std::make_move_iterator(generated->end()),
               std::make_move_iterator(numbers.begin()), std::make_move_iterator(numbers.end()), std::back_inserter(all),
               [](const WordPronunciations& a, const WordPronunciations& b) { return a.first < b.first; });
    std::vector<PronunciationPair> pairs;
    // Flattens the lists into pairs. The word is copied because several pairs may share it, while
    // each pronunciation is used once and can be moved.
    for (auto& [word, pronunciations] : all)
        for (auto& pronunciation : pronunciations) pairs.emplace_back(word, std::move(pronunciation));
    if (auto ok = update_speech_model(resources, collected->values, collected->table, pairs, add_from_vanilla); !ok)
        return ok;
    log::info(kLog, "ASR injections done");
    return {};
}

}  // namespace vokra::asr_injection
