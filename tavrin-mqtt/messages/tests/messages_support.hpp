#pragma once
// Helpers of the message record tests.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <string_view>

#include "tavrin/messages/json_record.hpp"

namespace messages_test {

// The reader's error text without its position, or "accepted".
template <class T>
std::string refusal(std::string_view text) {
    auto r = tavrin::json::from_text<T>(text);
    if (r) return "accepted";
    return r.error().text();
}

// Reads the text, failing the test when it is refused.
template <class T>
T accept(std::string_view text) {
    auto r = tavrin::json::from_text<T>(text);
    EXPECT_TRUE(r) << text << ": " << (r ? "" : r.error().message());
    return r ? *r : T{};
}

// How the reader names the size type of ranges: u32 on the 32-bit boards.
inline constexpr std::string_view kSizeType = sizeof(std::size_t) == 8 ? "u64" : "u32";

// A score or confidence that is not a number.
inline constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

struct Refusal {
    std::string_view text;
    std::string_view error;
};

// Runs a table of payloads that the reader of T must refuse with the given texts.
template <class T, std::size_t N>
void expect_refusals(const Refusal (&cases)[N]) {
    for (const Refusal& c : cases) EXPECT_EQ(refusal<T>(c.text), c.error) << c.text;
}

}  // namespace messages_test
