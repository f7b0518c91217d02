#include "grammar/grammar_error.hpp"

namespace grammar {

GrammarError rule_error() { return GrammarError(GrammarErrorKind::Rule, "invalid rule"); }

GrammarError message_error(std::string message) {
    return GrammarError(GrammarErrorKind::Message, std::move(message));
}

}  // namespace grammar
