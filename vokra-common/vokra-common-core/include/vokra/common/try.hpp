#pragma once
// Passing an error on: inside a function returning std::expected, a failed
// result returns its error (converted to the caller's error type), otherwise
// the value is kept.
//
//   VOKRA_TRY(b.rule("integer").text("\\d+").produce(...));   // value unused
//   VOKRA_TRY_ASSIGN(const auto n, read_integer(m.text(1)));  // declares n
//   VOKRA_TRY_ASSIGN(record.name, r.required<std::string>(0)); // assigns
//
// Both are statements. VOKRA_TRY_ASSIGN expands to more than one statement
// (its left side may be a declaration), so it is written in a block, never as
// the lone body of an if or a loop.

#include <expected>
#include <utility>

#define VOKRA_TRY(...)                                                                  \
    do {                                                                                \
        auto vokra_try_result_ = (__VA_ARGS__);                                         \
        if (!vokra_try_result_.has_value()) return std::unexpected(std::move(vokra_try_result_).error()); \
    } while (false)

#define VOKRA_TRY_CONCAT_INNER_(a, b) a##b
#define VOKRA_TRY_CONCAT_(a, b) VOKRA_TRY_CONCAT_INNER_(a, b)
#define VOKRA_TRY_ASSIGN_(tmp, lhs, ...)                                        \
    auto tmp = (__VA_ARGS__);                                                   \
    if (!tmp.has_value()) return std::unexpected(std::move(tmp).error());       \
    lhs = std::move(tmp).value()
#define VOKRA_TRY_ASSIGN(lhs, ...) VOKRA_TRY_ASSIGN_(VOKRA_TRY_CONCAT_(vokra_try_, __LINE__), lhs, __VA_ARGS__)
