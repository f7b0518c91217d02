#pragma once
// TCP on 127.0.0.1 for tests: a port nobody listens on, and a connection to
// a local port.

#include <chrono>
#include <cstdint>

namespace vokra::testing {

// A port that was free on 127.0.0.1 a moment ago.
std::uint16_t free_port();

// A port of 127.0.0.1 held bound and not listening while the object lives:
// every connection to it is refused, and no other process (another test's
// broker) can start listening on it meanwhile, as it could on a port found
// free or a stopped broker's.
class ClosedPort {
public:
    ClosedPort();
    ~ClosedPort();
    ClosedPort(const ClosedPort&) = delete;
    ClosedPort& operator=(const ClosedPort&) = delete;
    std::uint16_t port() const noexcept { return port_; }

private:
    int fd_ = -1;
    std::uint16_t port_ = 0;
};

// A connected socket to 127.0.0.1:port, or -1. With `patience`, a refused
// connection is tried again until then (a server that is still starting).
int connect_to(std::uint16_t port, std::chrono::milliseconds patience = std::chrono::milliseconds(0));

}  // namespace vokra::testing
