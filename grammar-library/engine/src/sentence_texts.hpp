#pragma once
// The texts that expressions require (see Regex::required_texts), found in
// the sentence of the current parse on this thread by one scan, so that each
// search over that sentence tests its texts by a table lookup instead of a
// substring search per text. Every required text of every compiled
// expression is numbered once per process; a text numbered after the scan
// began is not known to it, and a search needing it tests the sentence as
// before. A parse started inside another one keeps the outer sentence's
// scan: its own searches test their texts as before.

#include <cstdint>
#include <span>
#include <string_view>

namespace grammar::detail {

class SentenceTexts {
public:
    explicit SentenceTexts(std::string_view sentence);
    ~SentenceTexts();
    SentenceTexts(const SentenceTexts&) = delete;
    SentenceTexts& operator=(const SentenceTexts&) = delete;

    enum class Held : std::uint8_t { Yes, No, Unknown };
    // Whether text[from..] holds one of the numbered texts, when `text` is
    // the scanned sentence and every number is known to the scan.
    static Held any_after(std::string_view text, std::size_t from, std::span<const std::uint32_t> ids) noexcept;
    // As any_after, and when held, the earliest offset at or after `from`
    // where one of the texts may start: its first occurrence, or `from`
    // when it occurs both before and after `from`.
    static Held first_after(std::string_view text, std::size_t from, std::span<const std::uint32_t> ids,
                            std::size_t& earliest) noexcept;

private:
    bool active_ = false;
};

}  // namespace grammar::detail
