#include "vokra/broadcast_tcp_server/net.hpp"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include <fmt/format.h>

namespace vokra::broadcast_tcp_server {

namespace {

std::string address_text(const sockaddr_storage& addr) {
    char host[INET6_ADDRSTRLEN] = {};
    if (addr.ss_family == AF_INET) {
        const auto& a = reinterpret_cast<const sockaddr_in&>(addr);
        ::inet_ntop(AF_INET, &a.sin_addr, host, sizeof host);
        return fmt::format("{}:{}", host, ntohs(a.sin_port));
    }
    if (addr.ss_family == AF_INET6) {
        const auto& a = reinterpret_cast<const sockaddr_in6&>(addr);
        ::inet_ntop(AF_INET6, &a.sin6_addr, host, sizeof host);
        return fmt::format("[{}]:{}", host, ntohs(a.sin6_port));
    }
    return "?";
}

std::string local_address(int fd) {
    sockaddr_storage addr{};
    socklen_t len = sizeof addr;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) return "?";
    return address_text(addr);
}

std::string peer_address(int fd) {
    sockaddr_storage addr{};
    socklen_t len = sizeof addr;
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) return "?";
    return address_text(addr);
}

}  // namespace

common::Result<int> bind_tcp_listener(std::string_view address) {
    const std::string text(address);
    const auto colon = text.rfind(':');
    std::string host = colon == std::string::npos ? text : text.substr(0, colon);
    const std::string port = colon == std::string::npos ? std::string() : text.substr(colon + 1);
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    if (colon == std::string::npos || port.empty())
        return std::unexpected(common::Error("invalid socket address " + text));

    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE;
    addrinfo* found = nullptr;
    const int rc = ::getaddrinfo(host.empty() ? nullptr : host.c_str(), port.c_str(), &hints, &found);
    if (rc != 0) {
        if (rc == EAI_SYSTEM) return std::unexpected(IoError("failed to look up address " + text, errno));
        return std::unexpected(common::Error(fmt::format("failed to look up address {}: {}", text, ::gai_strerror(rc))));
    }
    std::optional<common::Error> last;
    for (addrinfo* ai = found; ai != nullptr; ai = ai->ai_next) {
        const int fd = ::socket(ai->ai_family, ai->ai_socktype | SOCK_CLOEXEC, ai->ai_protocol);
        if (fd < 0) {
            last = IoError("socket", errno);
            continue;
        }
        const int one = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        if (::bind(fd, ai->ai_addr, ai->ai_addrlen) == 0 && ::listen(fd, 128) == 0) {
            ::freeaddrinfo(found);
            return fd;
        }
        last = IoError("cannot listen on " + text, errno);
        ::close(fd);
    }
    ::freeaddrinfo(found);
    if (last) return std::unexpected(*last);
    return std::unexpected(common::Error("could not resolve to any addresses"));
}

std::string describe_listener(int fd) { return fmt::format("{} (fd {})", local_address(fd), fd); }

common::Result<void> set_no_delay(int fd) {
    const int one = 1;
    if (::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one) != 0)
        return std::unexpected(IoError("cannot set TCP_NODELAY", errno));
    return {};
}

Connection::Connection(int fd)
    : fd_(fd), description_(fmt::format("local {}, peer {}, fd {}", local_address(fd), peer_address(fd), fd)) {}

Connection::~Connection() { ::close(fd_); }

void Connection::shutdown() noexcept { ::shutdown(fd_, SHUT_RDWR); }

bool is_transient_accept_error(int code) noexcept {
    switch (code) {
        case EINTR:
        case EAGAIN:
        case ECONNABORTED:
        case ECONNRESET:
        case EPROTO:
        case EPERM:
        case EMFILE:
        case ENFILE:
        case ENOBUFS:
        case ENOMEM:
        case ENETDOWN:
        case ENETUNREACH:
        case ENOPROTOOPT:
        case EHOSTDOWN:
        case EHOSTUNREACH:
        case EOPNOTSUPP:
        case ETIMEDOUT:
            return true;
        default:
            return false;
    }
}

common::Result<std::shared_ptr<Connection>, IoError> accept_connection(int listener) {
    const int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) return std::unexpected(IoError("accept failed", errno));
    return std::make_shared<Connection>(fd);
}

common::Result<void> send_all(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR) continue;
            return std::unexpected(IoError("send failed", errno));
        }
        if (n == 0) return std::unexpected(common::Error("failed to write whole buffer"));
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return {};
}

}  // namespace vokra::broadcast_tcp_server
