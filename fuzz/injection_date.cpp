// The date of an injection status message, as any peer on the bus sends it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tavrin/messages/injection.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)tavrin::parse_date_time(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
