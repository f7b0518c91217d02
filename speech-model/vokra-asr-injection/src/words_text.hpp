#pragma once
// Text operations of the injection: words are maximal runs of characters
// without the Unicode White_Space property, compared byte for byte.

#include <string>
#include <string_view>
#include <vector>

namespace vokra::asr_injection::text {

std::vector<std::string_view> split_words(std::string_view text);
// Without Unicode White_Space at either end.
std::string_view trim_unicode(std::string_view text);
// Extended grapheme clusters.
std::vector<std::string> grapheme_clusters(std::string_view text);
// The pieces between occurrences of the separator, empty pieces kept.
std::vector<std::string> split_on(std::string_view text, std::string_view separator);

}  // namespace vokra::asr_injection::text
