#pragma once
// The audio server's bus tests use the shared bus helpers.

#include "vokra/testing/bus.hpp"

namespace audio_server_test {

using namespace std::chrono_literals;
using vokra::testing::Collector;
using vokra::testing::settle;

inline std::unique_ptr<tavrin::ProtocolHandler> connect(const std::string& address) {
    return vokra::testing::connect_handler(address);
}

}  // namespace audio_server_test
