#pragma once
// The audio server's bus tests use the shared bus helpers.

#include "vokra/testing/bus.hpp"

namespace vokra::audio_server_tavrin::test {

using namespace std::chrono_literals;
using vokra::testing::Collector;
using vokra::testing::settle;

inline std::unique_ptr<tavrin::ProtocolHandler> connect(const std::string& address) {
    return vokra::testing::connect_handler(address);
}

}  // namespace vokra::audio_server_tavrin::test
