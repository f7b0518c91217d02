#pragma once
// Unwraps a GrammarResult inside a function that itself returns a
// GrammarResult: an error is passed on unchanged, otherwise the expression
// gives the value.  auto n = GRAMMAR_TRY(read_integer(m.text(1)));

#include <expected>
#include <utility>

#include "grammar/grammar_error.hpp"

#define GRAMMAR_TRY(...)                                                    \
    ({                                                                       \
        auto grammar_try_result_ = (__VA_ARGS__);                            \
        if (!grammar_try_result_.has_value())                                \
            return std::unexpected(std::move(grammar_try_result_).error());  \
        std::move(grammar_try_result_).value();                              \
    })
