#pragma once
// Live audio from an audio server's TCP stream: WAV frames back to back.

#include <sys/socket.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "vokra/audio/source.hpp"

namespace vokra::audio::client {

struct SocketAddress {
    sockaddr_storage storage{};
    socklen_t length = 0;
    // "127.0.0.1:26300", "[::1]:26300".
    std::string text() const;
};

// "host:port" resolved; the first address found.
common::Result<SocketAddress> resolve_socket_address(const std::string& host_port);

class TcpSource final : public Source {
public:
    // Connects once and disconnects, to prove the audio server is there.
    static common::Result<TcpSource> create(const SocketAddress& address);

    TcpSource(TcpSource&& other) noexcept;
    TcpSource& operator=(TcpSource&& other) noexcept;
    TcpSource(const TcpSource&) = delete;
    TcpSource& operator=(const TcpSource&) = delete;
    ~TcpSource() override;

    // Connects (again: an open connection is dropped with a warning).
    Status start() override;
    Status stop() override;
    Status exit() override;
    common::Result<SourceState> state() override;
    // The next whole frame; no frame once the server has closed the
    // connection. A malformed frame is skipped with a warning; a stream
    // that is no longer framed (no "RIFF", a frame beyond the size limit)
    // or audio of another format fails every read until the next start.
    ReadResult read() override;
    TimedReadResult read_timeout(std::chrono::nanoseconds timeout) override;

private:
    explicit TcpSource(SocketAddress address) : address_(address) {}
    // A whole frame from `pending_`, if there is one.
    common::Result<std::optional<SharedFrame>> take_frame();
    // Without a time-out, reads wait as long as the connection does.
    TimedReadResult read_for(std::optional<std::chrono::nanoseconds> timeout);
    void close_connection();

    SocketAddress address_;
    int fd_ = -1;
    std::vector<std::uint8_t> pending_;
};

}  // namespace vokra::audio::client
