#pragma once
// Pronunciations written into an injectable speech model on disk by the
// decoding library.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>

namespace vokra::decoder_bridge {

// Adds the (word, pronunciation) pairs to the model whose "a.vokra",
// "l.vokra", "w.vokra" and "inj.vokra" are `model_files`, in that order: to
// `lexicon` when it is given, else to "l.vokra". The texts are handed over
// as they are (no NUL inside; the caller checks). Returns the library's
// status, 0 on success; on a failure the library has logged why.
std::int32_t add_pronunciations(const std::array<std::string, 4>& model_files,
                                std::span<const std::pair<std::string, std::string>> pairs, bool augment,
                                const std::optional<std::string>& lexicon);

}  // namespace vokra::decoder_bridge
