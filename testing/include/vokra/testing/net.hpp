#pragma once
// TCP on 127.0.0.1 for tests: a port nobody listens on, and a connection to
// a local port.

#include <chrono>
#include <cstdint>

namespace vokra::testing {

// A port that was free on 127.0.0.1 a moment ago.
std::uint16_t free_port();

// A connected socket to 127.0.0.1:port, or -1. With `patience`, a refused
// connection is tried again until then (a server that is still starting).
int connect_to(std::uint16_t port, std::chrono::milliseconds patience = std::chrono::milliseconds(0));

}  // namespace vokra::testing
