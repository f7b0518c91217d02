#include "vokra/testing/net.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>

namespace vokra::testing {

namespace {

sockaddr_in loopback(std::uint16_t port) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(port);
    return addr;
}

// A socket bound to a port of 127.0.0.1 the system picks, not listening,
// and that port; -1 and errno set when none could be bound.
int bound_socket(std::uint16_t& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_in addr = loopback(0);
    socklen_t len = sizeof addr;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    port = ntohs(addr.sin_port);
    return fd;
}

}  // namespace

std::uint16_t free_port() {
    std::uint16_t port = 0;
    const int fd = bound_socket(port);
    if (fd < 0) return 0;
    ::close(fd);
    return port;
}

ClosedPort::ClosedPort() {
    // Without SO_REUSEADDR: a listener that sets it cannot bind the port
    // while this socket holds it.
    fd_ = bound_socket(port_);
    if (fd_ < 0) throw std::runtime_error("binding a port of 127.0.0.1: " + std::string(std::strerror(errno)));
}

ClosedPort::~ClosedPort() {
    if (fd_ >= 0) ::close(fd_);
}

int connect_to(std::uint16_t port, std::chrono::milliseconds patience) {
    const auto until = std::chrono::steady_clock::now() + patience;
    while (true) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return -1;
        const sockaddr_in addr = loopback(port);
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0) {
            // A port of the ephemeral range that nothing listens on yet may
            // be given to this very socket as its own: the connection is to
            // itself, and it holds the port the program waited on cannot
            // bind.
            sockaddr_in local{};
            socklen_t len = sizeof local;
            const bool itself = ::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &len) == 0 &&
                                local.sin_port == addr.sin_port && local.sin_addr.s_addr == addr.sin_addr.s_addr;
            if (!itself) return fd;
        }
        ::close(fd);
        if (std::chrono::steady_clock::now() >= until) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}  // namespace vokra::testing
