// A gazetteer parser file (MessagePack) as found in an assistant or user
// directory.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "vokra/gazetteer/files.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)vokra::gazetteer::read_parser(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
