#pragma once
// TCP mode of the audio server: every captured frame goes, as one WAV file,
// to every connected client. The stream is WAV frames back to back, nothing
// else; a reader cuts it by the RIFF size (+ 8). The broadcaster thread reads
// the source and hands each client's thread a reference to the frame through
// a bounded queue: a client that falls that far behind is disconnected with a
// warning, so it never holds up the others nor grows the server's memory.

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "vokra/audio/source.hpp"
#include "vokra/broadcast_tcp_server/net.hpp"
#include "vokra/common/channel.hpp"
#include "vokra/common/error.hpp"

namespace vokra::broadcast_tcp_server {

inline constexpr std::string_view kTcpLog = "vokra_broadcast_tcp_server";

// How much audio a client may have waiting before it is disconnected.
inline constexpr std::chrono::seconds kMaxClientLag{5};
// Clients served at once: each has a thread of its own, so a peer that
// opens connections without end would otherwise exhaust the board. Beyond
// this a new connection is closed at once, with a warning.
inline constexpr std::size_t kMaxTcpClients = 16;
// Frames a client's queue holds for a frame size (at least 16).
std::size_t client_queue_capacity(std::size_t frame_size);

using Registration = std::shared_ptr<Connection>;

// Body of the thread "audio.tcp.broadcaster": reads the source, takes the
// connections registered meanwhile (a thread "audio.tcp.handler" each) and
// fans the frame out. Returns the error that ended it: the source's error,
// "Source stopped. Bailing out." or "Broadcaster's registration channel is
// disconnected".
common::Error run_tcp_broadcaster(std::unique_ptr<audio::Source> source,
                                  common::Receiver<Registration> registrations, std::size_t queue_capacity);

// Body of one thread "audio.tcp.handler": writes each frame received as a
// WAV file to the connection until the queue closes or a send fails, then
// logs "Thread handler for <connection> closing (<reason>)".
void serve_tcp_client(std::shared_ptr<Connection> connection, common::Receiver<audio::SharedFrame> frames);

// The TCP server on the calling thread: binds the address, starts the
// broadcaster with the source and accepts clients for ever. Passing accept
// failures are logged and survived; only a lasting one, a bind failure or a
// dead broadcaster ("Registration fails or broadcaster is dead") ends it.
common::Result<void> run_tcp_server(std::unique_ptr<audio::Source> source, const std::string& address,
                                    std::size_t queue_capacity);

// How a connection is taken from the listening socket (accept_connection,
// or a stand-in that fails on purpose).
using Acceptor = std::function<common::Result<std::shared_ptr<Connection>, IoError>(int listener)>;

// The same over a socket already listening (owned from now on).
common::Result<void> serve_tcp_listener(std::unique_ptr<audio::Source> source, int listener,
                                        std::size_t queue_capacity, Acceptor accept = accept_connection);

}  // namespace vokra::broadcast_tcp_server
