#pragma once
// The TCP plumbing of the audio server: listening sockets bound from a
// "host:port" text, accepted connections shared between the threads that
// use them, and the sorting of accept failures into passing and lasting ones.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <string>
#include <string_view>

#include "vokra/common/error.hpp"
#include "vokra/common/io_error.hpp"

namespace vokra::broadcast_tcp_server {

// A system call's failure: "<what>: <strerror> (os error <n>)".
using common::IoError;

// Resolves "host:port" and binds a listening socket on the first address
// that accepts it (address reuse on, as a restarted server needs). Fails
// with the last bind error, or "could not resolve to any addresses".
common::Result<int> bind_tcp_listener(std::string_view address);

// "127.0.0.1:9000 (fd 5)".
std::string describe_listener(int fd);

// Small writes leave at once instead of waiting to be coalesced.
common::Result<void> set_no_delay(int fd);

// One accepted connection; the socket is closed when the last holder lets go.
class Connection {
public:
    explicit Connection(int fd);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    int fd() const noexcept { return fd_; }
    // "local 127.0.0.1:9000, peer 127.0.0.1:41234, fd 7" (taken at accept time).
    const std::string& description() const noexcept { return description_; }
    // Ends both directions: a send blocked on this socket returns with an error.
    void shutdown() noexcept;

private:
    int fd_;
    std::string description_;
};

// Accept failures that say nothing about the listening socket itself (the
// peer gave up, descriptors or memory ran short for a moment, a signal):
// the server logs them and keeps accepting.
bool is_transient_accept_error(int code) noexcept;

// Accepts one connection (close-on-exec). The error keeps errno in code().
common::Result<std::shared_ptr<Connection>, IoError> accept_connection(int listener);

// Sends the whole buffer without raising the broken-pipe signal; a signal
// interrupting the send is retried.
common::Result<void> send_all(int fd, const std::uint8_t* data, std::size_t size);

}  // namespace vokra::broadcast_tcp_server
