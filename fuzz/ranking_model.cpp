// A ranking model of the built-in entity parser (MessagePack).
#include <cstddef>
#include <cstdint>
#include <span>

#include "grammar/parser/model.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)grammar::load_ranking_model(std::span<const std::uint8_t>(data, size));
    return 0;
}
