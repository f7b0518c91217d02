// The speech model's "config.json" and the endpointing rules text it may
// carry, as found in an assistant or injected model directory.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "vokra/decoder_bridge/config.hpp"
#include "vokra/decoder_bridge/endpointing.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::istringstream config(text);
    (void)vokra::decoder_bridge::read_model_config(config);
    std::istringstream ivector(text);
    (void)vokra::decoder_bridge::read_ivector_parameters(ivector);
    (void)vokra::decoder_bridge::parse_endpointing_rules(text);
    (void)vokra::decoder_bridge::parse_f32(text);
    return 0;
}
