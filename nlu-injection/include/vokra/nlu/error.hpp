/*
 * Defines an error that carries a kind and keeps its bare message apart from the full text, which
 * the base class receives with a prefix chosen by kind.
 */
#pragma once

#include <string>

#include "vokra/common/error.hpp"

namespace vokra::nlu {

// The error of the engine injection.
class NluInjectionError : public vokra::common::Error {
public:
    enum class Kind { EntityNotInjectable = 0, InternalInjectionError = 1 };

    // The base is initialised before text_, so message is still intact when the prefixed text is
    // built and is moved from only afterwards.
    NluInjectionError(Kind kind, std::string message)
        : vokra::common::Error(prefix(kind) + message), kind_(kind), text_(std::move(message)) {}
    template <class Cause>
    NluInjectionError(Kind kind, std::string message, Cause cause)
        : vokra::common::Error(prefix(kind) + message, std::move(cause)), kind_(kind), text_(std::move(message)) {}

    Kind kind() const { return kind_; }
    const std::string& text() const { return text_; }

private:
    static std::string prefix(Kind kind) {
        return kind == Kind::EntityNotInjectable ? "Entity is not injectable: " : "Internal injection error: ";
    }
    Kind kind_;
    std::string text_;
};

}  // namespace vokra::nlu
