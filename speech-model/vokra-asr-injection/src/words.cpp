// The entity check, the refusal of what would corrupt a model, and the words
// symbol table.

#include <cstdint>
#include <limits>

#include <fmt/format.h>

#include "timed.hpp"
#include "vokra/asr_injection/speech_model.hpp"
#include "vokra/common/text.hpp"
#include "vokra/common/utf8.hpp"
#include "words_text.hpp"

namespace vokra::asr_injection {

namespace log = vokra::common::log;
namespace fst = vokra::fst;

namespace {

// C0 and C1 control characters and DEL, read from UTF-8.
bool holds_control_character(std::string_view text) {
    // Going byte by byte is enough: in valid UTF-8 the bytes below 0x80 stand only for themselves,
    // and 0xC2 only starts a two-byte character.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F) return true;
        // C1 characters are 0xC2 followed by 0x80 to 0x9F. 0xC2 0x85 is refused, while 0xC2 0xA0,
        // the no-break space, is let through.
        if (c == 0xC2 && i + 1 < text.size()) {
            const auto next = static_cast<unsigned char>(text[i + 1]);
            if (next >= 0x80 && next <= 0x9F) return true;
        }
    }
    return false;
}

// Characters (code points; a bad sequence counts as one).
std::size_t characters(std::string_view text) {
    // "zoë" takes four bytes but counts as three, so accented words are not held to a tighter
    // limit than plain ones.
    std::size_t n = 0;
    for (std::size_t at = 0; at < text.size(); at += vokra::common::utf8_step(text, at).length) ++n;
    return n;
}

// The first characters of a text too long to be shown whole.

Result<void> refuse_word(std::string_view word, std::string_view entity) {
    // Refuses one word, with the reason in the error. Control characters and bad UTF-8 are looked
    // for before the length is counted, so characters sees only valid text here.
    if (is_reserved_symbol(word))
        return std::unexpected(Error(fmt::format("Word {} of entity {} is a reserved symbol of the speech model", word, entity)));
    if (holds_control_character(word) || !vokra::common::is_valid_utf8(word))
        return std::unexpected(Error(fmt::format("Word {} of entity {} holds a control character or is not UTF-8",
                                                 vokra::common::escape_control(word), entity)));
    // Making a pronunciation costs memory in proportion to the word's length.
    if (characters(word) > kMaxWordCharacters)
        return std::unexpected(Error(fmt::format("Word {} of entity {} is longer than {} characters",
                                                 vokra::common::shown_value(word), entity, kMaxWordCharacters)));
    return {};
}

}  // namespace

// Compares exactly, case included; check_values_injectable therefore also tests the lower-cased
// text.
bool is_reserved_symbol(std::string_view word) {
    // "__name__" stands for the grammar of entity "name" (the root grammar
    // too), and "<sil>" is the recogniser's own silence word: a value taking
    // either name would make the graphs refer to themselves or clash with
    // the silence model.
    const bool graph_name = word.size() > 4 && word.starts_with("__") && word.ends_with("__");
    // The size test asks for at least one character between the underscores: "__x__" is reserved,
    // "____" is not. The whole "#" prefix is taken, so "#1" and "#tag" are refused just as "#0"
    // is.
    return word == "<eps>" || word == "<s>" || word == "</s>" || word == "<unk>" || word == "<sil>" ||
           word.starts_with('#') || graph_name;
}

// Stops at the first entity the config does not know and lists the known ones in the error.
// Entities without values are checked too.
Result<void> check_entities_exist(const AsrInjectionResources& resources, const EntityValues& values) {
    const auto& files = resources.config.entity_name_to_filename;
    for (const auto& [entity, ignored] : values) {
        if (files.contains(entity)) continue;
        std::string available;
        // The opening quote comes with the separator, giving "a", "b" without a comma at the
        // front.
        for (const auto& [name, file] : files) available += (available.empty() ? "\"" : ", \"") + name + "\"";
        return std::unexpected(Error("Entity " + vokra::common::shown_value(entity) +
                                     " doesn't exist. The entities available in the assistant are: [" + available + "]"));
    }
    return {};
}

// Only reads, whereas collect_all_words and collect_new_words write the symbol table. Run it
// before them, so that a refused value leaves the table as it was.
Result<void> check_values_injectable(const AsrInjectionResources& resources, const EntityValues& values) {
    const bool version_2 = resources.config.injections_engine.version == 2;
    for (const auto& [entity, entity_values] : values) {
        // An entity that has no state in the version 2 config passes this test.
        if (version_2 && resources.entity_states) {
            auto state = resources.entity_states->find(entity);
            if (state != resources.entity_states->end() && state->second.ngram && state->second.order == 0)
                return std::unexpected(Error("Entity " + entity + " has an n-gram order of 0 in config_inj_v2"));
        }
        for (const tavrin::EntityValue& value : entity_values) {
            // Values are kept one a line in the version-2 added files.
            if (characters(value.value) > kMaxValueCharacters)
                return std::unexpected(Error(fmt::format("Value {} of entity {} is longer than {} characters",
                                                         vokra::common::shown_value(value.value), entity, kMaxValueCharacters)));
            if (value.value.find_first_of("\r\n") != std::string::npos)
                return std::unexpected(Error(fmt::format("Value {} of entity {} holds a line break",
                                                         vokra::common::shown_value(value.value), entity)));
            // The count has to fit a signed 32-bit integer: 2147483647 is accepted, 2147483648 is
            // not. Version 1 is exempt, since update_entity_graph_v1 makes no use of counts.
            if (version_2 && value.count > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max()))
                return std::unexpected(Error(fmt::format("Count {} of value {} of entity {} is above {}", value.count,
                                                         vokra::common::shown_value(value.value), entity,
                                                         std::numeric_limits<std::int32_t>::max())));
            for (std::string_view word : text::split_words(value.value))
                if (auto ok = refuse_word(word, entity); !ok) return ok;
            // The generation form lower-cases first; a reserved symbol must not appear that way either.
            const std::string lowered = vokra::common::unicode_lower(value.value);
            // "<UNK>" passes the first loop and is caught here as "<unk>".
            for (std::string_view word : text::split_words(lowered))
                if (auto ok = refuse_word(word, entity); !ok) return ok;
        }
    }
    return {};
}

// Adds the words the table lacks and saves it. The returned set holds each distinct word of the
// values, known before or not, with its case kept. The returned table has the same content as the
// file, so graphs built with its keys agree with the saved table.
Result<AllWords> collect_all_words(const AsrInjectionResources& resources, const EntityValues& values) {
    auto table = fst::read_symbol_table(resources.w_path);
    if (!table) return std::unexpected(std::move(table.error()));
    WordSet words;
    for (const auto& [entity, entity_values] : values) {
        for (const tavrin::EntityValue& value : entity_values) {
            for (std::string_view word : text::split_words(value.value)) {
                words.emplace(word);
                auto known = table->contains_symbol(word);
                if (!known) return std::unexpected(std::move(known.error()));
                // The table grows as the loop runs, so a new word that occurs twice is added once
                // and found the second time.
                if (*known) continue;
                if (auto added = table->add_symbol(word); !added) return std::unexpected(std::move(added.error()));
            }
        }
    }
    if (auto written = fst::write_symbol_table(*table, resources.w_path); !written)
        return std::unexpected(std::move(written.error()));
    log::info(kLogCore, "Number of different words to inject: {}", words.size());
    return AllWords{std::move(words), std::move(*table)};
}

// Works like collect_all_words but on trimmed, lower-cased values, which it returns with their
// counts. The set holds only words that were not in the table at the start.
Result<NewWords> collect_new_words(const AsrInjectionResources& resources, const EntityValues& values) {
    auto table = fst::read_symbol_table(resources.w_path);
    if (!table) return std::unexpected(std::move(table.error()));
    EntityValues normalised;
    WordSet words;
    for (const auto& [entity, entity_values] : values) {
        // Creates the entry even when no value follows, so every entity given is still present in
        // the result.
        auto& list = normalised[entity];
        for (const tavrin::EntityValue& value : entity_values) {
            // "  New York " becomes "new york". Only the ends are trimmed; spacing between words
            // stays.
            std::string lowered = vokra::common::unicode_lower(text::trim_unicode(value.value));
            for (std::string_view word : text::split_words(lowered)) {
                auto known = table->contains_symbol(word);
                if (!known) return std::unexpected(std::move(known.error()));
                if (*known) continue;
                // Must follow the test above: a word is recorded at its first appearance and
                // skipped later, because the table then knows it.
                words.emplace(word);
                if (auto added = table->add_symbol(word); !added) return std::unexpected(std::move(added.error()));
            }
            // Comes after the word loop, because the words are views into lowered and the move
            // would invalidate them. A value that is empty after trimming is dropped.
            if (!lowered.empty()) list.push_back(tavrin::EntityValue{std::move(lowered), value.count});
        }
    }
    // Saved before the result is returned, even if no word was new; a failed write gives the
    // caller an error and no table.
    if (auto written = fst::write_symbol_table(*table, resources.w_path); !written)
        return std::unexpected(std::move(written.error()));
    log::info(kLogCore, "Number of new words: {}", words.size());
    return NewWords{std::move(normalised), std::move(words), std::move(*table)};
}

}  // namespace vokra::asr_injection
