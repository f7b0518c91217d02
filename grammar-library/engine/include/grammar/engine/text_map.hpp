#pragma once
// A sentence rewritten before matching (full Unicode lower-casing, or white
// space removed), together with the map from byte offsets of the rewritten
// text back to byte offsets of the original sentence, so that ranges and
// texts are cut from the original even where a character changes length.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "grammar/engine/regex.hpp"

namespace grammar {

class MappedText {
public:
    // The identity mapping of `original`.
    static MappedText identity(std::string_view original);
    // Full Unicode lower-casing (one character may become several; a capital
    // sigma becomes the final form at the end of a word), each run of white
    // space, tab or line break one space (a lone space beyond ASCII stays),
    // each mark typed for an ASCII one (’ for ', – for -, ᵉ for e) that one. Invalid
    // UTF-8 input is taken as is.
    static MappedText lowercase(std::string_view original);
    // The text without its Unicode White_Space characters.
    static MappedText remove_white_space(std::string_view original);
    // White space removed, then lower-cased (the typed marks as above).
    static MappedText lowercase_without_white_space(std::string_view original);

    const std::string& text() const noexcept { return text_; }
    const std::string& original() const noexcept { return original_; }
    // Whether the text was found well-formed UTF-8 while it was made, so
    // that a reader need not check it again; false tells nothing.
    bool valid_utf8() const noexcept { return valid_utf8_; }

    // The original offset of the character that starts at `offset` of the
    // rewritten text (the original's end for the text's end).
    std::uint32_t original_start(std::uint32_t offset) const;
    // The original offset just after the character that ends at `offset`.
    std::uint32_t original_end(std::uint32_t offset) const;
    ByteRange original_range(ByteRange r) const { return {original_start(r.start), original_end(r.end)}; }
    std::string_view original_slice(ByteRange r) const;

private:
    // Lower-cases `original`, without its white space when asked (or with
    // its runs of white space folded), into `m` when it is well-formed UTF-8
    // and no character beyond ASCII changes; false otherwise, `m` then
    // unspecified.
    static bool lowercase_plain(std::string_view original, bool drop_white_space, MappedText& m);
    static MappedText lowercase_by_icu(std::string_view original);
    // Each run of white space, tab or line break of `original` one space, and
    // each mark typed for an ASCII one (’ for ', – for -, ᵉ for e) that one.
    static MappedText fold_typing(std::string_view original);
    // `outer`, a rewriting of `inner`'s text, mapped to `inner`'s original.
    static MappedText composed(const MappedText& inner, MappedText outer);
    // Appends original[at, at + len) as it is, each byte mapped to itself.
    void append_as_written(std::string_view original, std::uint32_t at, std::uint32_t len);
    // Appends `c`, written for the original's [start, end).
    void append_for(char c, std::uint32_t start, std::uint32_t end);

    std::string original_;
    std::string text_;
    // For each byte of text_ plus its end: [start, end) of the original
    // character that produced it.
    std::vector<std::uint32_t> start_of_;
    std::vector<std::uint32_t> end_of_;
    bool valid_utf8_ = false;
};

}  // namespace grammar
