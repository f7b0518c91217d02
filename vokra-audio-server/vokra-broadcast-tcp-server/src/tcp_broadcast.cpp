#include "vokra/broadcast_tcp_server/tcp_broadcast.hpp"

#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <thread>
#include <vector>

#include "vokra/audio/frame.hpp"
#include "vokra/audio/wav_frame.hpp"
#include "vokra/common/log.hpp"
#include "vokra/common/thread.hpp"

namespace vokra::broadcast_tcp_server {

namespace log = common::log;

std::size_t client_queue_capacity(std::size_t frame_size) {
    if (frame_size == 0) return 16;
    const auto samples = static_cast<std::size_t>(audio::kSampleRate) * kMaxClientLag.count();
    return std::max<std::size_t>(16, samples / frame_size);
}

namespace {

struct Client {
    std::shared_ptr<Connection> connection;
    common::Sender<audio::SharedFrame> frames;
};

}  // namespace

common::Error run_tcp_broadcaster(std::unique_ptr<audio::Source> source,
                                  common::Receiver<Registration> registrations, std::size_t queue_capacity) {
    std::vector<Client> clients;
    for (;;) {
        auto read = source->read();
        if (!read) return read.error();
        if (!*read) return common::Error("Source stopped. Bailing out.");
        audio::SharedFrame frame = std::move(**read);

        for (;;) {
            auto registration = registrations.try_recv();
            if (!registration) {
                if (registration.error() == common::RecvError::Disconnected)
                    return common::Error("Broadcaster's registration channel is disconnected");
                break;
            }
            std::shared_ptr<Connection> connection = std::move(*registration);
            if (clients.size() >= kMaxTcpClients) {
                log::warn(kTcpLog, "{} clients are served already: closing {}", clients.size(),
                          connection->description());
                connection->shutdown();
                continue;
            }
            auto [sender, receiver] = common::bounded<audio::SharedFrame>(queue_capacity);
            std::thread handler = common::spawn(
                "audio.tcp.handler", [connection, receiver = std::move(receiver)]() mutable {
                    serve_tcp_client(std::move(connection), std::move(receiver));
                });
            handler.detach();
            clients.push_back(Client{std::move(connection), std::move(sender)});
        }

        std::erase_if(clients, [&](Client& client) {
            auto sent = client.frames.try_send(frame);
            if (sent) return false;
            if (sent.error().kind == common::SendErrorKind::Full) {
                log::warn(kTcpLog, "Client {} is more than {} frames behind: disconnecting it",
                          client.connection->description(), queue_capacity);
                // Wakes its handler if it is blocked writing to the client.
                client.connection->shutdown();
            }
            return true;
        });
    }
}

void serve_tcp_client(std::shared_ptr<Connection> connection, common::Receiver<audio::SharedFrame> frames) {
    std::string reason;
    for (;;) {
        auto frame = frames.recv();
        if (!frame) {
            reason = "receiving on a closed channel";
            break;
        }
        std::vector<std::uint8_t> wav;
        wav.reserve(1024);
        if (auto written = audio::frame_to_wav(wav, **frame); !written) {
            reason = written.error().display();
            break;
        }
        frame->reset();
        if (auto sent = send_all(connection->fd(), wav.data(), wav.size()); !sent) {
            reason = sent.error().display();
            break;
        }
    }
    log::info(kTcpLog, "Thread handler for {} closing ({})", connection->description(), reason);
    // The queue is closed before the connection goes: the broadcaster's next
    // fan-out finds the client gone.
    frames.close();
}

common::Result<void> run_tcp_server(std::unique_ptr<audio::Source> source, const std::string& address,
                                    std::size_t queue_capacity) {
    auto listener = bind_tcp_listener(address);
    if (!listener) return std::unexpected(listener.error());
    return serve_tcp_listener(std::move(source), *listener, queue_capacity);
}

common::Result<void> serve_tcp_listener(std::unique_ptr<audio::Source> source, int listener,
                                        std::size_t queue_capacity, Acceptor accept) {
    log::info(kTcpLog, "Starting TCP server on {}", describe_listener(listener));
    auto [registrations, receiver] = common::bounded<Registration>(kMaxTcpClients);
    std::thread broadcaster = common::spawn(
        "audio.tcp.broadcaster",
        [source = std::move(source), receiver = std::move(receiver), queue_capacity]() mutable {
            auto ended = run_tcp_broadcaster(std::move(source), std::move(receiver), queue_capacity);
            log::debug(kTcpLog, "Broadcaster ended: {}", ended.display());
        });
    broadcaster.detach();

    for (;;) {
        auto accepted = accept(listener);
        if (!accepted) {
            log::info(kTcpLog, "Incoming connection: {}", accepted.error().display());
            if (!is_transient_accept_error(accepted.error().code())) {
                ::close(listener);
                return std::unexpected(accepted.error());
            }
            log::warn(kTcpLog, "Accepting a connection failed, going on: {}", accepted.error().display());
            // Out of descriptors or memory: give the system a moment instead of spinning.
            const int code = accepted.error().code();
            if (code == EMFILE || code == ENFILE || code == ENOBUFS || code == ENOMEM)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            continue;
        }
        std::shared_ptr<Connection> connection = std::move(*accepted);
        log::info(kTcpLog, "Incoming connection: {}", connection->description());
        if (auto nodelay = set_no_delay(connection->fd()); !nodelay)
            log::warn(kTcpLog, "{}", nodelay.error().display());
        auto sent = registrations.try_send(std::move(connection));
        if (!sent && sent.error().kind == common::SendErrorKind::Full) {
            // Connections come faster than the broadcaster takes them.
            log::warn(kTcpLog, "{} connections wait for the broadcaster already: closing {}", kMaxTcpClients,
                      sent.error().value->description());
            sent.error().value->shutdown();
            continue;
        }
        if (!sent) {
            ::close(listener);
            return std::unexpected(
                common::Error("Registration fails or broadcaster is dead", common::Error("sending on a closed channel")));
        }
    }
}

}  // namespace vokra::broadcast_tcp_server
