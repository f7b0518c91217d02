// A configuration file in each format the programs read: the first byte
// picks the format, the rest is the file.
#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "vokra/common/cli/config.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static constexpr std::array<const char*, 5> kExtensions = {"toml", "json", "yaml", "ini", "hjson"};
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("vokra-fuzz-config-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    const auto path = dir / (std::string("vokra.") + kExtensions[data[0] % kExtensions.size()]);
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    }
    (void)vokra::common::cli::read_configuration_file(path.string());
    return 0;
}
