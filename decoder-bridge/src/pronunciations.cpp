/*
 * Hands words and their pronunciations to the library's injection call as C strings and returns
 * its status unchanged.
 */
#include "vokra/decoder_bridge/pronunciations.hpp"

#include <vector>

#include "vokra_kaldi.h"

namespace vokra::decoder_bridge {

std::int32_t add_pronunciations(const std::array<std::string, 4>& model_files,
                                std::span<const std::pair<std::string, std::string>> pairs, bool augment,
                                const std::optional<std::string>& lexicon) {
    std::vector<vokra_kaldi_pron_pair> c_pairs;
    c_pairs.reserve(pairs.size());
    // The entries only borrow the texts of `pairs`. Binding by reference matters: with a copy per
    // round, the pointers would dangle as soon as the round ended.
    for (const auto& [word, pronunciation] : pairs) c_pairs.push_back({word.c_str(), pronunciation.c_str()});
    return injection_augment_hcl_from_pron_string(model_files[0].c_str(), model_files[1].c_str(),
                                                  model_files[2].c_str(), model_files[3].c_str(), c_pairs.data(),
                                                  static_cast<uint32_t>(c_pairs.size()), augment ? 1 : 0,
                                                  lexicon ? lexicon->c_str() : nullptr);
}

}  // namespace vokra::decoder_bridge
