/*
 * Wraps a plain text as a grammar error of kind Message.
 */
#include "grammar/grammar_error.hpp"

namespace grammar {

GrammarError message_error(std::string message) {
    return GrammarError(GrammarErrorKind::Message, std::move(message));
}

}  // namespace grammar
