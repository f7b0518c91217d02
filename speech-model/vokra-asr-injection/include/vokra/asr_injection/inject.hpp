#pragma once
// Injection of a request into the working copy of an assistant's speech
// model: the request's steps, each applied in turn, then the model as it is
// left loaded by the decoding library as a check. The first error ends the
// request; files already rewritten stay. (The program's injection applies
// each step to the language-understanding engine as well, after the speech
// model.)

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

// The steps a request is applied in: additions that follow each other are
// one addition of all their values (one graph update and one engine
// injection, however many operations a request splits them into). An
// addition to the shipped assistant drops what was injected before and so
// starts a new step.
std::vector<tavrin::InjectionOperation> injection_steps(const tavrin::InjectionRequestMessage& request);

// One step into the speech model: with the request's lexicon when it has
// one, with generated pronunciations (in the request's cross language, if
// any) otherwise.
Result<void> inject_speech_step(const AsrInjectionResources& resources, const tavrin::InjectionOperation& step,
                                const tavrin::InjectionRequestMessage& request);

// Loads the model as an injection left it, so that the recogniser is never
// told to reload a model it cannot load ("the injected speech model cannot be
// loaded").
Result<void> check_injected_model(const AsrInjectionResources& resources);

// The whole request into the speech model: every step, then the check.
Result<void> inject_speech_model(const AsrInjectionResources& resources, const tavrin::InjectionRequestMessage& request);

// The speech-model half of one operation with the request's lexicon: every
// distinct word of the values must have an entry.
Result<void> inject_asr_with_lexicon(const AsrInjectionResources& resources, EntityValues values,
                                     const Lexicon& lexicon, bool add_from_vanilla);

// The speech-model half without lexicon: values trimmed and lower-cased, the
// words the model lacks get generated pronunciations.
Result<void> inject_asr_with_g2p(const AsrInjectionResources& resources, EntityValues values,
                                 std::optional<std::string_view> cross_language, bool add_from_vanilla);

}  // namespace vokra::asr_injection
