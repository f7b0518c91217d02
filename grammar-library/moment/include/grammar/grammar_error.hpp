#pragma once
// The error of grammar productions and of the value operations they call.
// A rule error refuses one combination of matches (the engine drops it
// silently); a message error ends the rule's application.

#include <expected>
#include <string>
#include <string_view>

#include "vokra/common/error.hpp"

namespace grammar {

enum class GrammarErrorKind : unsigned char {
    Rule,     // "invalid rule": this combination makes no value
    Message,  // any other failure, with its own text
    // A rule error of a combination whose words are said of one another:
    // no value read inside them is what was said either.
    Phrase,
};

class GrammarError : public vokra::common::Error {
public:
    GrammarError(GrammarErrorKind kind, std::string message)
        : vokra::common::Error(std::move(message)), kind_(kind) {}

    GrammarErrorKind kind() const noexcept { return kind_; }
    bool is_rule_error() const noexcept { return kind_ == GrammarErrorKind::Rule || kind_ == GrammarErrorKind::Phrase; }
    bool refuses_the_phrase() const noexcept { return kind_ == GrammarErrorKind::Phrase; }

private:
    GrammarErrorKind kind_;
};

// The rule error; its text is "invalid rule". In line, its text of a known
// length: most joins a parse tries are refused with it, and a call that
// measured and copied the text cost more than the rest of the refusal.
inline GrammarError rule_error() {
    static constexpr std::string_view kText = "invalid rule";
    return GrammarError(GrammarErrorKind::Rule, std::string(kText));
}
// The rule error of a phrase whose words refuse every value inside them
// ("le lendemain du 20": the day after a bare number guessed as an hour);
// its text is "invalid rule" too. A value over more words than the
// combination, across its end, leaves them read ("le lendemain du 20 mars").
inline GrammarError phrase_error() {
    static constexpr std::string_view kText = "invalid rule";
    return GrammarError(GrammarErrorKind::Phrase, std::string(kText));
}
// A message error with the given text.
GrammarError message_error(std::string message);

template <class T>
using GrammarResult = vokra::common::Result<T, GrammarError>;

}  // namespace grammar
