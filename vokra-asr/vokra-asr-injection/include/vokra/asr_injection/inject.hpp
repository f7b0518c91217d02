#pragma once
// Injection of one request into the working copy of an assistant's models:
// for every operation, in request order, the speech model (when resources are
// given) then the language-understanding engine (when its directory is
// given). The first error ends the request; files already rewritten stay.
// A request that changed the speech model succeeds only once the model,
// as it is left, has been loaded by the decoding library.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "tavrin/messages/injection.hpp"
#include "vokra/asr_injection/resources.hpp"

namespace vokra::asr_injection {

// Entity name -> its values (text and count), in request order.
using EntityValues = std::map<std::string, std::vector<tavrin::EntityValue>>;
// Word -> its pronunciations (phone symbols separated by one blank).
using Lexicon = std::unordered_map<std::string, std::vector<std::string>>;

// Applies the request. The resources and the engine directory are taken over.
Result<void> inject_entity_values(std::optional<AsrInjectionResources> resources,
                                  std::optional<std::filesystem::path> nlu_engine_dir,
                                  const tavrin::InjectionRequestMessage& request);

// The speech-model half of one operation with the request's lexicon: every
// distinct word of the values must have an entry.
Result<void> inject_asr_with_lexicon(const AsrInjectionResources& resources, EntityValues values,
                                     const Lexicon& lexicon, bool add_from_vanilla);

// The speech-model half without lexicon: values trimmed and lower-cased, the
// words the model lacks get generated pronunciations.
Result<void> inject_asr_with_g2p(const AsrInjectionResources& resources, EntityValues values,
                                 std::optional<std::string_view> cross_language, bool add_from_vanilla);

}  // namespace vokra::asr_injection
