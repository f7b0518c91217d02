#pragma once
// The white space of the sentence of the current parse on this thread, read
// once, so that the gap test between two offsets (asked for nearly every
// pair of matches a rule meets) is a table lookup instead of a decode of the
// characters between them. A parse started inside another one keeps the
// outer sentence's table: its own tests decode as before.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace grammar::detail {

class SentenceGaps {
public:
    explicit SentenceGaps(std::string_view sentence);
    ~SentenceGaps();
    SentenceGaps(const SentenceGaps&) = delete;
    SentenceGaps& operator=(const SentenceGaps&) = delete;

    // An offset that is not on a character boundary.
    static constexpr std::uint32_t kInside = ~std::uint32_t{0};

    // For each offset 0..size of `text`, where the white space that starts
    // there ends (the offset itself when none does), or kInside; null unless
    // `text` is the sentence of the table.
    static const std::uint32_t* run_ends(std::string_view text) noexcept;

    // The gap test by the table: text[from, to) is white space only.
    // Both offsets must be character boundaries of the table's sentence.
    static bool white_space_only(const std::uint32_t* ends, std::uint32_t from, std::uint32_t to) noexcept {
        return from <= to && ends[from] >= to;
    }

    // A set of offsets 0..size of a sentence: this many 64-bit words.
    static std::size_t words(std::size_t size) noexcept { return size / 64 + 1; }
    static bool holds(const std::uint64_t* set, std::uint32_t offset) noexcept {
        return ((set[offset >> 6] >> (offset & 63)) & 1) != 0;
    }
    // Adds to `ends` every offset a match ending there is adjacent to a
    // match starting at `start` from: `start` and, going back, each start
    // of a white-space character before it. Returns the first offset added.
    static std::uint32_t add_ends_before(std::uint64_t* ends, std::string_view sentence, const std::uint32_t* gaps,
                                         std::uint32_t start) noexcept {
        std::uint32_t at = start;
        for (;;) {
            ends[at >> 6] |= std::uint64_t{1} << (at & 63);
            if (at == 0) return at;
            std::uint32_t before = at - 1;
            while (before > 0 && (static_cast<unsigned char>(sentence[before]) & 0xC0) == 0x80) --before;
            // Not white space, or white space that stops before `start`.
            if (gaps[before] == kInside || gaps[before] < start) return at;
            at = before;
        }
    }

private:
    bool active_ = false;
};

}  // namespace grammar::detail
