#include "tavrin/mqtt_client.hpp"

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <iostream>
#include <map>
#include <mutex>
#include <thread>
#include <variant>

#include <fmt/format.h>
#include <mosquitto.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

#include "vokra/common/channel.hpp"
#include "vokra/common/log.hpp"
#include "vokra/common/text.hpp"
#include "vokra/common/thread.hpp"

namespace tavrin {

namespace log = vokra::common::log;
using Clock = std::chrono::steady_clock;

namespace {

constexpr std::string_view kClientModule = "tavrin_mqtt";
constexpr std::size_t kCommandQueueCapacity = 1024;
constexpr std::chrono::milliseconds kFirstRetryDelay{100};
constexpr std::chrono::milliseconds kMaxRetryDelay{2000};
// A broker that restarts is back within a few seconds: until then every
// retry comes after the first delay, so that commands said just after it
// returns are not lost to a back-off.
constexpr std::chrono::milliseconds kPromptRetries{5000};
// Once the retries have backed off, whether the broker's port accepts
// connections again is checked this often between them (a TCP connection
// that is closed at once, neither logged nor counted as a retry): a broker
// back after a long outage is rejoined within this time, not within the
// back-off, while one that stays down still gets one logged retry a back-off.
constexpr std::chrono::milliseconds kPortCheckPeriod{250};
// Messages kept for the connection to come back; beyond, the oldest go.
constexpr std::size_t kKeptCapacity = 256;
constexpr std::chrono::milliseconds kIdlePoll{500};
constexpr std::chrono::milliseconds kShutdownFlush{2000};
// Messages read one after the other, without waiting for the socket between
// them, before the commands and the timers have their turn again.
constexpr int kReadBurst = 64;
// Telling that a burst has ended takes one more read that finds the socket
// empty: a system call per message when messages come one at a time (a
// stream of audio frames). After a burst of one, socket events read one
// message each, with a whole burst again every kBurstRetry events in case
// messages have started to queue up.
constexpr int kBurstRetry = 8;
// Messages that come less than this apart (a flood, not a stream of audio
// frames) are read in batches this far apart: between two batches the
// thread waits for commands only, not for the socket. While nothing waits on
// the socket, the broker's write of a message wakes nobody: on loopback that
// wake-up is made in the broker's own write, a tenth of its time per message
// when this thread was woken for each, and the thread reads several
// messages a wake-up instead of one. A message of such a flood waits this
// long at most before it is read.
constexpr std::chrono::microseconds kFloodBatch{100};

std::atomic<std::uint64_t> g_client_counter{0};

void init_library() {
    static std::once_flag once;
    std::call_once(once, [] { mosquitto_lib_init(); });
}

std::string program_name() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return "vokra";
    std::string name = exe.filename().string();
    if (name.empty() || name == "." || name == ".." || !vokra::common::is_valid_utf8(name)) return "vokra";
    return name;
}

std::string host_name() {
    char buffer[256] = {};
    if (gethostname(buffer, 255) != 0) return "unknown";
    buffer[255] = '\0';
    std::string name(buffer, strnlen(buffer, 255));
    if (!vokra::common::is_valid_utf8(name)) return "unknown";
    return name;
}

std::string openssl_errors() {
    std::string out;
    while (unsigned long e = ERR_get_error()) {
        char buf[256];
        ERR_error_string_n(e, buf, sizeof buf);
        if (!out.empty()) out += "; ";
        out += buf;
    }
    return out;
}

vokra::common::Result<std::pair<std::string, int>, MqttError> split_address(std::string_view address) {
    auto bad = [&] {
        return std::unexpected(MqttError(MqttErrorKind::Start,
                                         fmt::format("invalid broker address '{}', expected host:port",
                                                     vokra::common::escape_control(address))));
    };
    auto colon = address.rfind(':');
    if (colon == std::string_view::npos || colon == 0) return bad();
    std::string_view host = address.substr(0, colon);
    std::string_view port_text = address.substr(colon + 1);
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    int port = 0;
    if (port_text.empty() || port_text.size() > 5) return bad();
    for (char c : port_text) {
        if (c < '0' || c > '9') return bad();
        port = port * 10 + (c - '0');
    }
    if (port == 0 || port > 65535 || host.empty()) return bad();
    return std::pair{std::string(host), port};
}

MqttError thread_ended() { return MqttError(MqttErrorKind::ClientThreadEnded, kClientThreadEndedText); }

MqttResult check_topic(std::string_view topic, bool filter) {
    auto invalid = [&](std::string_view why) {
        return std::unexpected(MqttError(
            MqttErrorKind::InvalidTopic,
            fmt::format("invalid MQTT topic {} '{}': {}", filter ? "filter" : "name",
                        vokra::common::escape_control(topic), why)));
    };
    if (topic.empty()) return invalid("empty");
    if (topic.size() > 65535) return invalid("longer than 65535 bytes");
    if (topic.find('\0') != std::string_view::npos) return invalid("holds NUL");
    if (!vokra::common::is_valid_utf8(topic)) return invalid("not UTF-8");
    // Every message published comes through here: the levels are looked at
    // only when the text holds a wildcard character at all, which a search
    // for each of the two characters tells at a fraction of the cost of a
    // loop asking both questions of every character.
    if (topic.find('+') == std::string_view::npos && topic.find('#') == std::string_view::npos) return {};
    std::size_t start = 0;
    bool wildcard = false;
    for (std::size_t i = 0;; ++i) {
        const bool last = i == topic.size();
        if (!last && topic[i] != '/') {
            wildcard = wildcard || topic[i] == '+' || topic[i] == '#';
            continue;
        }
        if (wildcard) {
            const std::string_view level = topic.substr(start, i - start);
            if (!filter) return invalid("wildcards are for filters only");
            if (level != "+" && level != "#") return invalid("'+' and '#' must fill a whole level");
            if (level == "#" && !last) return invalid("'#' must be the last level");
        }
        if (last) break;
        start = i + 1;
        wildcard = false;
    }
    return {};
}

}  // namespace

MqttResult check_topic_name(std::string_view topic) { return check_topic(topic, false); }
MqttResult check_topic_filter(std::string_view filter) { return check_topic(filter, true); }

std::string mqtt_client_id() {
    static const std::string program = program_name();
    const std::uint64_t n = g_client_counter.fetch_add(1);
    return fmt::format("{}|{}-{}-{}", program, static_cast<long>(getpid()), host_name(), n);
}

namespace {
// The first connection never succeeded: the broker address or the broker
// itself is the likely fault, not a lost network.
[[noreturn]] void on_connect_failure(const std::string& broker) {
    log::error(kClientModule, "Unable to connect to the mqtt broker {}, ending the program.", broker);
    std::cerr.flush();
    std::fflush(nullptr);
    std::_Exit(1);
}
}  // namespace

void on_reconnect_failure() {
    log::error(kClientModule, "Unable to reconnect to the mqtt broker, ending the program.");
    std::cerr.flush();
    std::fflush(nullptr);
    // The network thread calls this while other threads run: leave without
    // running static destructors under their feet.
    std::_Exit(1);
}

// ---------------------------------------------------------------------------

using Command = std::variant<PublishCommand, SubscriptionRequest>;

struct MqttClient::Impl {
    // Probing: a TCP connection of our own checks, within the connect
    // time-out, that the broker can be reached at all, since the library's
    // connect blocks for as long as the system takes to give up.
    enum class State { Disconnected, Probing, Connecting, Connected };
    enum class Start { Pending, Connected, Background, Failed };

    MqttConnectionOptions options;
    std::string host;
    int port = 0;
    mosquitto* mosq = nullptr;
    SSL_CTX* ssl_ctx = nullptr;
    int wake_fd = -1;

    vokra::common::Sender<Command> sender;
    vokra::common::Receiver<Command> receiver;
    std::deque<Command> commands;  // taken from the queue, being handled
    std::deque<PublishCommand> kept;  // published while disconnected, sent on connection
    std::atomic<bool> stop{false};
    // Set while a wake-up is pending, so that a burst of commands costs one
    // write to the event descriptor.
    std::atomic<bool> wake_pending{false};
    std::thread thread;

    // Start-up hand-shake with the thread calling start().
    std::mutex start_mutex;
    std::condition_variable start_cv;
    Start start_outcome = Start::Pending;
    std::optional<MqttError> start_error;

    // Subscriptions asked for (counted by the calling threads) and those the
    // broker has acknowledged with a SUBACK (counted by the network thread,
    // once per subscription however often it is sent again).
    std::atomic<std::uint64_t> subscriptions_asked{0};
    std::mutex ack_mutex;
    std::condition_variable ack_cv;
    std::uint64_t subscriptions_acknowledged = 0;

    // Network-thread state.
    std::vector<SubscriptionRequest> subscriptions;
    // The subscriptions that the last topic received matched: a stream
    // (audio frames) comes on one topic, matched once instead of once a
    // message. Cleared when a subscription is added.
    std::optional<std::string> matched_topic;
    std::vector<std::size_t> matched;
    // Parallel to `subscriptions`: acknowledged once already.
    std::vector<bool> subscription_acknowledged;
    // Message ids of the SUBSCRIBE packets of this connection whose SUBACK
    // still counts, with the index of their subscription.
    std::map<int, std::size_t> awaited_acks;
    State state = State::Disconnected;
    bool starting = true;
    bool ever_connected = false;  // "connect" until the first success, "reconnect" after
    Clock::time_point attempt_started;
    Clock::time_point lost_since;
    Clock::time_point next_attempt;
    std::chrono::milliseconds retry_delay = kFirstRetryDelay;
    Clock::time_point next_port_check;
    bool checking_port = false;  // the current attempt is a check of the port
    bool port_checks = true;     // checks may run before the next retry
    std::string last_error;  // why the current attempt failed, when known
    bool tls_failed = false;  // the current attempt failed in TLS
    addrinfo* probe_addresses = nullptr;
    addrinfo* probe_next = nullptr;
    int probe_fd = -1;
    int probe_error = 0;

    ~Impl() {
        end_probe();
        if (mosq != nullptr) mosquitto_destroy(mosq);
        if (ssl_ctx != nullptr) SSL_CTX_free(ssl_ctx);
        if (wake_fd >= 0) ::close(wake_fd);
    }

    MqttResult setup();
    MqttResult setup_tls(const MqttTlsOptions& tls);
    void run();
    void attempt_connect();
    void probe_step();
    void probe_ready(int events);
    void probe_failed(int error);
    void end_probe();
    void connect_library();
    void connection_failed(std::string reason, MqttErrorKind kind);
    void finish_start(Start outcome, std::optional<MqttError> error = std::nullopt);
    void handle_connack(int rc);
    void handle_message(const mosquitto_message* message);
    void stop_receiving(Clock::time_point deadline);
    // Set once the subscriptions end at shutdown: messages still coming are
    // dropped.
    bool closing = false;
    // The unsubscriptions of the shutdown the broker has not acknowledged.
    std::size_t unsubscriptions_pending = 0;
    void handle_suback(int mid, int granted_count, const int* granted);
    void send_subscription(std::size_t index);
    void handle_command(Command command);
    void send_publish(const PublishCommand& p);
    void library_log(bool on);
    void drain_commands();
    // Waits for the socket, a command or a timer; returns the socket's
    // events, or -1 when the library should run anyway (TLS layer, timers).
    int wait_for_events(Clock::time_point now);
    int run_library(int events);
    Clock::time_point last_loop;
    // Socket events left that read one message only (see kBurstRetry).
    int single_reads = 0;
    // When the last read of the socket ended; while messages come as a
    // flood, when the socket is read again (see kFloodBatch).
    Clock::time_point read_ended;
    bool flood = false;
    Clock::time_point next_batch;
    // Waits until the next batch of a flood is due, serving commands and
    // writing what the library could not write yet; returns the socket's
    // events (without POLLIN when the flood has ended).
    int wait_for_batch(Clock::time_point now);
    void shutdown();
    // Whether the port is checked before the next retry: once the retries
    // are further apart than the checks.
    bool port_checks_due() const { return port_checks && !starting && retry_delay > kPortCheckPeriod; }
    void wake() {
        if (wake_pending.exchange(true)) return;
        std::uint64_t one = 1;
        [[maybe_unused]] auto n = ::write(wake_fd, &one, sizeof one);
    }
};

namespace {

MqttClient::Impl* impl_of(void* obj) { return static_cast<MqttClient::Impl*>(obj); }

void set_cork(int sock, bool on) {
    if (sock < 0) return;
    const int value = on ? 1 : 0;
    ::setsockopt(sock, IPPROTO_TCP, TCP_CORK, &value, sizeof value);
}

void clear_wake(int wake_fd, std::atomic<bool>& wake_pending) {
    std::uint64_t value;
    [[maybe_unused]] auto n = ::read(wake_fd, &value, sizeof value);
    wake_pending.store(false);
}

int verify_callback(int ok, X509_STORE_CTX* store) {
    if (ok == 0) {
        auto* ssl = static_cast<SSL*>(X509_STORE_CTX_get_ex_data(store, SSL_get_ex_data_X509_STORE_CTX_idx()));
        if (ssl != nullptr) {
            auto* impl = static_cast<MqttClient::Impl*>(SSL_CTX_get_app_data(SSL_get_SSL_CTX(ssl)));
            if (impl != nullptr) impl->tls_failed = true;
            if (impl != nullptr)
                impl->last_error = fmt::format("TLS certificate verification failed: {}",
                                               X509_verify_cert_error_string(X509_STORE_CTX_get_error(store)));
        }
    }
    return ok;
}

}  // namespace

MqttResult MqttClient::Impl::setup_tls(const MqttTlsOptions& tls) {
    auto fail = [](std::string text) { return std::unexpected(MqttError(MqttErrorKind::Tls, std::move(text))); };
    ssl_ctx = SSL_CTX_new(TLS_client_method());
    if (ssl_ctx == nullptr) return fail("could not create a TLS context: " + openssl_errors());
    SSL_CTX_set_min_proto_version(ssl_ctx, TLS1_2_VERSION);
    SSL_CTX_set_app_data(ssl_ctx, this);
    if (!tls.disable_root_store && SSL_CTX_set_default_verify_paths(ssl_ctx) != 1)
        return fail("could not load the system root certificates: " + openssl_errors());
    for (const std::string& file : tls.cafile)
        if (SSL_CTX_load_verify_locations(ssl_ctx, file.c_str(), nullptr) != 1)
            return fail(fmt::format("could not load CA file {}: {}", file, openssl_errors()));
    for (const std::string& dir : tls.capath) {
        std::error_code ec;
        std::filesystem::directory_iterator it(dir, ec);
        if (ec) return fail(fmt::format("could not read CA directory {}: {}", dir, ec.message()));
        for (const auto& entry : it) {
            if (!entry.is_regular_file(ec) || entry.path().extension() != ".pem") continue;
            if (SSL_CTX_load_verify_locations(ssl_ctx, entry.path().c_str(), nullptr) != 1)
                return fail(fmt::format("could not load CA file {}: {}", entry.path().string(), openssl_errors()));
        }
    }
    if (tls.client_auth) {
        const auto& [cert, key] = *tls.client_auth;
        if (SSL_CTX_use_certificate_chain_file(ssl_ctx, cert.c_str()) != 1)
            return fail(fmt::format("could not load client certificate {}: {}", cert, openssl_errors()));
        if (SSL_CTX_use_PrivateKey_file(ssl_ctx, key.c_str(), SSL_FILETYPE_PEM) != 1)
            return fail(fmt::format("could not load client key {}: {}", key, openssl_errors()));
        if (SSL_CTX_check_private_key(ssl_ctx) != 1)
            return fail(fmt::format("client key {} does not match certificate {}", key, cert));
    }
    SSL_CTX_set_verify(ssl_ctx, SSL_VERIFY_PEER, verify_callback);
    X509_VERIFY_PARAM* param = SSL_CTX_get0_param(ssl_ctx);
    X509_VERIFY_PARAM_set_hostflags(param, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
    // A host name is matched with the certificate's DNS names, an address
    // with its IP entries (a certificate for 127.0.0.1 names it as an IP).
    const bool is_address = X509_VERIFY_PARAM_set1_ip_asc(param, tls.hostname.c_str()) == 1;
    if (!is_address && X509_VERIFY_PARAM_set1_host(param, tls.hostname.c_str(), tls.hostname.size()) != 1)
        return fail(fmt::format("invalid TLS host name '{}'", vokra::common::escape_control(tls.hostname)));
    // Our context does all verification, for the configured host name; the
    // library's own check would compare with the address connected to.
    if (mosquitto_int_option(mosq, MOSQ_OPT_SSL_CTX_WITH_DEFAULTS, 0) != MOSQ_ERR_SUCCESS ||
        mosquitto_void_option(mosq, MOSQ_OPT_SSL_CTX, ssl_ctx) != MOSQ_ERR_SUCCESS ||
        mosquitto_tls_insecure_set(mosq, true) != MOSQ_ERR_SUCCESS)
        return fail("the MQTT library refused the TLS context");
    return {};
}

MqttResult MqttClient::Impl::setup() {
    auto address = split_address(options.broker_address);
    if (!address) return std::unexpected(address.error());
    host = address->first;
    port = address->second;

    wake_fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (wake_fd < 0)
        return std::unexpected(MqttError(MqttErrorKind::Start, fmt::format("eventfd: {}", std::strerror(errno))));

    init_library();
    mosq = mosquitto_new(options.client_id.c_str(), options.clean_session, this);
    if (mosq == nullptr)
        return std::unexpected(MqttError(MqttErrorKind::Start,
                                         fmt::format("could not create the MQTT client: {}", std::strerror(errno))));
    mosquitto_int_option(mosq, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V311);
    mosquitto_int_option(mosq, MOSQ_OPT_TCP_NODELAY, 1);
    if (options.username || options.password) {
        int rc = mosquitto_username_pw_set(mosq, options.username ? options.username->c_str() : nullptr,
                                           options.password ? options.password->c_str() : nullptr);
        if (rc != MOSQ_ERR_SUCCESS)
            return std::unexpected(MqttError(MqttErrorKind::Start,
                                             fmt::format("invalid MQTT credentials: {}", mosquitto_strerror(rc))));
    }
    if (options.tls)
        if (auto r = setup_tls(*options.tls); !r) return r;

    mosquitto_connect_callback_set(mosq, [](mosquitto*, void* obj, int rc) { impl_of(obj)->handle_connack(rc); });
    mosquitto_message_callback_set(
        mosq, [](mosquitto*, void* obj, const mosquitto_message* m) { impl_of(obj)->handle_message(m); });
    mosquitto_subscribe_callback_set(mosq, [](mosquitto*, void* obj, int mid, int count, const int* granted) {
        impl_of(obj)->handle_suback(mid, count, granted);
    });
    mosquitto_unsubscribe_callback_set(mosq, [](mosquitto*, void* obj, int) {
        auto* impl = impl_of(obj);
        if (impl->unsubscriptions_pending > 0) --impl->unsubscriptions_pending;
    });
    library_log(true);

    auto [tx, rx] = vokra::common::bounded<Command>(kCommandQueueCapacity);
    sender = std::move(tx);
    receiver = std::move(rx);
    return {};
}

// The library formats a line for every packet sent or received whenever a
// log callback is set. Its lines are wanted while connecting (the errors say
// why an attempt failed), over TLS (where errors can come at any time) and
// when tracing; on an established plain connection they only cost time.
void MqttClient::Impl::library_log(bool on) {
    if (!on) {
        mosquitto_log_callback_set(mosq, nullptr);
        return;
    }
    mosquitto_log_callback_set(mosq, [](mosquitto*, void* obj, int level, const char* text) {
        if (level == MOSQ_LOG_ERR && text != nullptr) {
            auto* impl = impl_of(obj);
            if (impl->last_error.empty()) impl->last_error = text;
        }
        if (text != nullptr && log::maybe_enabled(log::Level::Trace))
            log::trace(kClientModule, "mosquitto: {}", vokra::common::escape_control(text));
    });
}

void MqttClient::Impl::finish_start(Start outcome, std::optional<MqttError> error) {
    starting = false;
    {
        std::lock_guard lock(start_mutex);
        start_outcome = outcome;
        start_error = std::move(error);
    }
    start_cv.notify_all();
}

void MqttClient::Impl::attempt_connect() {
    library_log(true);
    last_error.clear();
    tls_failed = false;
    attempt_started = Clock::now();
    log::debug(kClientModule, "Connecting to the MQTT broker {}", options.broker_address);
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    const std::string service = std::to_string(port);
    if (int rc = getaddrinfo(host.c_str(), service.c_str(), &hints, &probe_addresses); rc != 0) {
        probe_addresses = nullptr;
        const std::string reason = fmt::format("cannot resolve {}: {}", host, gai_strerror(rc));
        if (starting) {
            finish_start(Start::Failed,
                         MqttError(MqttErrorKind::Connection, fmt::format("could not connect to the MQTT broker {}: {}",
                                                                          options.broker_address, reason)));
            stop = true;
            return;
        }
        connection_failed(reason, MqttErrorKind::Connection);
        return;
    }
    probe_next = probe_addresses;
    probe_error = ECONNREFUSED;
    state = State::Probing;
    probe_step();
}

void MqttClient::Impl::end_probe() {
    if (probe_fd >= 0) ::close(probe_fd);
    probe_fd = -1;
    if (probe_addresses != nullptr) freeaddrinfo(probe_addresses);
    probe_addresses = probe_next = nullptr;
}

// Tries the addresses in turn until one accepts or is pending.
void MqttClient::Impl::probe_step() {
    while (probe_next != nullptr) {
        const addrinfo* a = probe_next;
        probe_next = probe_next->ai_next;
        int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) {
            probe_error = errno;
            continue;
        }
        if (::connect(fd, a->ai_addr, a->ai_addrlen) == 0) {
            ::close(fd);
            end_probe();
            connect_library();
            return;
        }
        if (errno == EINPROGRESS) {
            probe_fd = fd;
            return;
        }
        probe_error = errno;
        ::close(fd);
    }
    probe_failed(probe_error);
}

void MqttClient::Impl::probe_ready(int events) {
    if (events == 0) return;
    int error = 0;
    socklen_t len = sizeof error;
    if (::getsockopt(probe_fd, SOL_SOCKET, SO_ERROR, &error, &len) != 0) error = errno;
    ::close(probe_fd);
    probe_fd = -1;
    if (error == 0) {
        end_probe();
        connect_library();
        return;
    }
    probe_error = error;
    probe_step();
}

// The broker cannot be reached at all: waited for, like a lost one.
void MqttClient::Impl::probe_failed(int error) {
    end_probe();
    state = State::Disconnected;
    if (checking_port && !starting) {
        checking_port = false;
        next_port_check = Clock::now() + kPortCheckPeriod;
        return;
    }
    const std::string reason = std::strerror(error);
    if (starting) {
        log::warn(kClientModule, "Could not connect to the MQTT broker {}: {}; trying again", options.broker_address,
                  reason);
        lost_since = Clock::now();
        next_attempt = Clock::now() + retry_delay;
        finish_start(Start::Background);
        return;
    }
    connection_failed(reason, MqttErrorKind::Connection);
}

void MqttClient::Impl::connect_library() {
    int rc = mosquitto_connect(mosq, host.c_str(), port, static_cast<int>(options.keep_alive.count()));
    const int error = errno;
    if (rc == MOSQ_ERR_SUCCESS) {
        state = State::Connecting;
        return;
    }
    std::string reason = rc == MOSQ_ERR_ERRNO ? std::strerror(error) : mosquitto_strerror(rc);
    if (!last_error.empty()) reason = last_error;
    if (starting) {
        // A broker that is not there yet is waited for like a lost one; any
        // other failure (name resolution, TLS, a connection cut during the
        // handshake) is the caller's to see.
        const bool unreachable = rc == MOSQ_ERR_ERRNO && last_error.empty() && !tls_failed &&
                                 (error == ECONNREFUSED || error == EHOSTUNREACH || error == ENETUNREACH ||
                                  error == ETIMEDOUT || error == EHOSTDOWN || error == ENETDOWN);
        if (unreachable) {
            log::warn(kClientModule, "Could not connect to the MQTT broker {}: {}; trying again",
                      options.broker_address, reason);
            lost_since = Clock::now();
            state = State::Disconnected;
            next_attempt = Clock::now() + retry_delay;
            finish_start(Start::Background);
            return;
        }
        finish_start(Start::Failed,
                     MqttError(rc == MOSQ_ERR_TLS || tls_failed ? MqttErrorKind::Tls : MqttErrorKind::Connection,
                               fmt::format("could not connect to the MQTT broker {}: {}", options.broker_address,
                                           reason)));
        stop = true;
        return;
    }
    connection_failed(std::move(reason), rc == MOSQ_ERR_TLS ? MqttErrorKind::Tls : MqttErrorKind::Connection);
}

void MqttClient::Impl::connection_failed(std::string reason, MqttErrorKind kind) {
    if (starting) {
        finish_start(Start::Failed, MqttError(kind, fmt::format("could not connect to the MQTT broker {}: {}",
                                                                options.broker_address, reason)));
        stop = true;
        return;
    }
    const auto now = Clock::now();
    // The port accepted but the connection failed after all (a broker
    // that accepts and drops): a retry, and no more checks before the next.
    if (checking_port) port_checks = false;
    checking_port = false;
    next_port_check = now + kPortCheckPeriod;
    if (state == State::Connected) {
        log::warn(kClientModule, "Lost the connection to the MQTT broker {}: {}", options.broker_address, reason);
        lost_since = now;
        retry_delay = kFirstRetryDelay;
    } else {
        retry_delay = now - lost_since < kPromptRetries ? kFirstRetryDelay : std::min(retry_delay * 2, kMaxRetryDelay);
    }
    state = State::Disconnected;
    next_attempt = now + retry_delay;
    // Every retry is told, with the time left before the program gives up,
    // so that a broker that refuses connections is not met with silence.
    const auto left = std::chrono::duration_cast<std::chrono::seconds>(options.reconnect_give_up - (now - lost_since));
    log::info(kClientModule, "Could not {} to the MQTT broker {}: {}; next try in {} ms, giving up in {} s",
              ever_connected ? "reconnect" : "connect", options.broker_address, reason,
              std::chrono::duration_cast<std::chrono::milliseconds>(retry_delay).count(),
              std::max<std::int64_t>(0, left.count()));
}

void MqttClient::Impl::handle_connack(int rc) {
    if (rc != 0) {
        last_error = fmt::format("the broker refused the connection: {}", mosquitto_connack_string(rc));
        return;  // the broker closes the connection; the loop sees it
    }
    state = State::Connected;
    library_log(options.tls.has_value() ||
                (log::maybe_enabled(log::Level::Trace) && log::enabled(log::Level::Trace, kClientModule)));
    const bool again = ever_connected;
    ever_connected = true;
    retry_delay = kFirstRetryDelay;
    checking_port = false;
    port_checks = true;
    log::info(kClientModule, "Connected to the MQTT broker {}", options.broker_address);
    // The broker may not have kept our subscriptions: make them all again.
    // Acknowledgements awaited on the lost connection never come.
    awaited_acks.clear();
    for (std::size_t i = 0; i < subscriptions.size(); ++i) send_subscription(i);
    if (!kept.empty()) log::info(kClientModule, "Sending {} message(s) kept while the broker was away", kept.size());
    for (; !kept.empty(); kept.pop_front()) send_publish(kept.front());
    if (starting) finish_start(Start::Connected);
    if (again && options.reconnected) options.reconnected();
}

void MqttClient::Impl::send_subscription(std::size_t index) {
    const SubscriptionRequest& s = subscriptions[index];
    int mid = 0;
    int r = mosquitto_subscribe(mosq, &mid, s.filter.c_str(), s.qos);
    if (r != MOSQ_ERR_SUCCESS) {
        log::error(kClientModule, "Could not subscribe to '{}': {}", vokra::common::escape_control(s.filter),
                   mosquitto_strerror(r));
        return;
    }
    if (!subscription_acknowledged[index]) awaited_acks[mid] = index;
}

void MqttClient::Impl::handle_suback(int mid, int granted_count, const int* granted) {
    const auto it = awaited_acks.find(mid);
    if (it == awaited_acks.end()) return;  // a subscription made again after a reconnection
    const std::size_t index = it->second;
    awaited_acks.erase(it);
    // 0x80 in the granted list: the broker refused this filter.
    if (granted_count > 0 && granted != nullptr && granted[0] == 0x80)
        log::warn(kClientModule, "The broker refused the subscription to '{}'",
                  vokra::common::escape_control(subscriptions[index].filter));
    subscription_acknowledged[index] = true;
    {
        std::lock_guard lock(ack_mutex);
        ++subscriptions_acknowledged;
    }
    ack_cv.notify_all();
}

void MqttClient::Impl::handle_message(const mosquitto_message* m) {
    if (closing) return;
    std::string_view topic(m->topic);
    if (static_cast<std::size_t>(m->payloadlen) + topic.size() > options.max_packet_size) {
        log::warn(kClientModule, "Dropping a message of {} bytes on '{}': larger than the maximum packet size",
                  m->payloadlen, vokra::common::escape_control(topic));
        return;
    }
    if (matched_topic != topic) {
        matched.clear();
        for (std::size_t i = 0; i < subscriptions.size(); ++i) {
            bool match = false;
            if (mosquitto_topic_matches_sub(subscriptions[i].filter.c_str(), m->topic, &match) == MOSQ_ERR_SUCCESS &&
                match)
                matched.push_back(i);
        }
        matched_topic = topic;
    }
    ReceivedMessage message{topic, {static_cast<const std::uint8_t*>(m->payload), static_cast<std::size_t>(m->payloadlen)}};
    for (const std::size_t i : matched) {
        const SubscriptionRequest& s = subscriptions[i];
        try {
            s.callback(message);
        } catch (const std::exception& e) {
            log::error(kClientModule, "A handler of '{}' failed: {}", vokra::common::escape_control(s.filter),
                       vokra::common::escape_control(e.what()));
        }
    }
}

void MqttClient::Impl::send_publish(const PublishCommand& p) {
    int rc = mosquitto_publish(mosq, nullptr, p.topic.c_str(), static_cast<int>(p.payload.size()), p.payload.data(),
                               p.qos, p.retain);
    if (rc != MOSQ_ERR_SUCCESS)
        log::warn(kClientModule, "Could not publish on '{}': {}", vokra::common::escape_control(p.topic),
                  mosquitto_strerror(rc));
}

void MqttClient::Impl::handle_command(Command command) {
    if (auto* p = std::get_if<PublishCommand>(&command)) {
        if (state == State::Connected) {
            send_publish(*p);
            return;
        }
        if (!p->kept) {
            log::debug(kClientModule, "Not connected: dropping a message for '{}'", vokra::common::escape_control(p->topic));
            return;
        }
        if (kept.size() >= kKeptCapacity) {
            log::warn(kClientModule, "{} messages already wait for the broker: dropping the oldest, for '{}'", kept.size(),
                      vokra::common::escape_control(kept.front().topic));
            kept.pop_front();
        }
        log::debug(kClientModule, "Not connected: keeping a message for '{}'", vokra::common::escape_control(p->topic));
        kept.push_back(std::move(*p));
        return;
    }
    subscriptions.push_back(std::move(std::get<SubscriptionRequest>(command)));
    matched_topic.reset();
    subscription_acknowledged.push_back(false);
    // Not connected: the subscription is sent with all others on connection.
    if (state == State::Connected) send_subscription(subscriptions.size() - 1);
}

// Everything queued is taken at once: a publisher waiting on the full queue
// is woken once per batch, not once per message. One batch a turn, so that
// a publisher that never stops does not keep the socket from being read.
//
// Each message is one write of the library's; several taken together are
// corked so that they leave in as few TCP segments as they fill, which the
// broker reads and acknowledges at the cost of one. The cork is pulled once
// the batch is written: nothing is held back beyond it.
void MqttClient::Impl::drain_commands() {
    receiver.try_recv_all(commands);
    const int sock = commands.size() > 1 && state == State::Connected ? mosquitto_socket(mosq) : -1;
    set_cork(sock, true);
    for (Command& command : commands) handle_command(std::move(command));
    set_cork(sock, false);
    commands.clear();
}

int MqttClient::Impl::wait_for_events(Clock::time_point now) {
    pollfd fds[2] = {{wake_fd, POLLIN, 0}, {-1, 0, 0}};
    int count = 1;
    auto timeout = kIdlePoll;
    if (state == State::Probing) {
        fds[1] = {probe_fd, POLLOUT, 0};
        timeout = std::clamp(std::chrono::duration_cast<std::chrono::milliseconds>(
                                 attempt_started + options.connect_timeout - now),
                             std::chrono::milliseconds(0), kIdlePoll);
        if (::poll(fds, 2, static_cast<int>(timeout.count())) > 0 && (fds[0].revents & POLLIN))
            clear_wake(wake_fd, wake_pending);
        return fds[1].revents;
    }
    if (flood && state != State::Connected) flood = false;
    if (flood) {
        const int events = wait_for_batch(now);
        return Clock::now() - last_loop >= kIdlePoll ? -1 : events;
    }
    if (state != State::Disconnected) {
        int sock = mosquitto_socket(mosq);
        if (sock >= 0) {
            fds[1] = {sock, static_cast<short>(POLLIN | (mosquitto_want_write(mosq) ? POLLOUT : 0)), 0};
            count = 2;
        }
        if (state == State::Connecting)
            timeout = std::min(timeout, std::chrono::duration_cast<std::chrono::milliseconds>(
                                            attempt_started + options.connect_timeout - now));
    } else {
        auto next = next_attempt;
        if (port_checks_due()) next = std::min(next, next_port_check);
        timeout = std::min(timeout, std::chrono::duration_cast<std::chrono::milliseconds>(next - now));
    }
    if (timeout.count() < 0) timeout = std::chrono::milliseconds(0);
    const int ready = ::poll(fds, count, static_cast<int>(timeout.count()));
    if (ready > 0 && (fds[0].revents & POLLIN)) clear_wake(wake_fd, wake_pending);
    // The library keeps the connection alive and finishes TLS records it
    // has buffered only when it runs; let it run on socket activity and at
    // least every idle period.
    if (options.tls.has_value() || Clock::now() - last_loop >= kIdlePoll) return -1;
    return count == 2 ? fds[1].revents : 0;
}

int MqttClient::Impl::wait_for_batch(Clock::time_point now) {
    pollfd fds[2] = {{wake_fd, POLLIN, 0},
                     {mosquitto_socket(mosq), static_cast<short>(mosquitto_want_write(mosq) ? POLLOUT : 0), 0}};
    if (now < next_batch) {
        const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(next_batch - now).count();
        const timespec wait{static_cast<time_t>(left / 1'000'000'000), static_cast<long>(left % 1'000'000'000)};
        if (::ppoll(fds, fds[1].events != 0 ? 2 : 1, &wait, nullptr) > 0) {
            if (fds[0].revents & POLLIN) clear_wake(wake_fd, wake_pending);
            return fds[1].revents;  // the batch is still due when it was
        }
    }
    fds[1].events = static_cast<short>(fds[1].events | POLLIN);
    if (::poll(fds, 2, 0) > 0 && (fds[0].revents & POLLIN)) clear_wake(wake_fd, wake_pending);
    // Nothing came since the last batch: the flood has ended, and the next
    // message is waited for on the socket again.
    if (!(fds[1].revents & POLLIN)) flood = false;
    return fds[1].revents;
}

int MqttClient::Impl::run_library(int events) {
    if (events == -1) {
        last_loop = Clock::now();
        return mosquitto_loop(mosq, 0, 1);
    }
    // Plain TCP: read and write as the socket says, without another wait.
    // The library reads one packet a call and leaves errno at EAGAIN once
    // the socket is empty: a burst is read without a wait per message.
    int rc = MOSQ_ERR_SUCCESS;
    if (events & (POLLIN | POLLHUP | POLLERR)) {
        // A batch of a flood, or a message that came hard on the last read.
        flood = flood || Clock::now() - read_ended < kFloodBatch;
        bool emptied = false;
        if (single_reads > 0 && !flood) {
            --single_reads;
            rc = mosquitto_loop_read(mosq, 1);
        } else {
            int read = 0;
            for (; read < kReadBurst && rc == MOSQ_ERR_SUCCESS; ++read) {
                errno = 0;
                rc = mosquitto_loop_read(mosq, 1);
                if (errno == EAGAIN || errno == EWOULDBLOCK) {
                    emptied = true;
                    break;
                }
            }
            if (read == 1 && !flood) single_reads = kBurstRetry - 1;
        }
        read_ended = Clock::now();
        // Behind a flood, the next batch is read at once.
        next_batch = emptied ? read_ended + kFloodBatch : read_ended;
    }
    if (rc == MOSQ_ERR_SUCCESS && (events & POLLOUT) && mosquitto_want_write(mosq))
        rc = mosquitto_loop_write(mosq, 1);
    return rc;
}

void MqttClient::Impl::run() {
    attempt_connect();
    while (!stop.load()) {
        auto now = Clock::now();
        if (state == State::Disconnected) {
            if (now - lost_since >= options.reconnect_give_up) {
                if (options.reconnect_failure)
                    options.reconnect_failure();
                else if (!ever_connected)
                    on_connect_failure(options.broker_address);
                else
                    on_reconnect_failure();
                break;  // only a test's callback returns
            }
            if (now >= next_attempt) {
                checking_port = false;
                port_checks = true;
                attempt_connect();
                if (stop.load()) break;
            } else if (port_checks_due() && now >= next_port_check) {
                checking_port = true;
                attempt_connect();
                if (stop.load()) break;
            }
        } else if (state == State::Probing && now - attempt_started >= options.connect_timeout) {
            probe_failed(ETIMEDOUT);
            continue;
        } else if (state == State::Connecting && now - attempt_started >= options.connect_timeout) {
            connection_failed(last_error.empty()
                                  ? fmt::format("no answer within {} ms", options.connect_timeout.count())
                                  : last_error,
                              tls_failed ? MqttErrorKind::Tls : MqttErrorKind::Connection);
            continue;
        }
        if (!starting) drain_commands();
        const int events = wait_for_events(Clock::now());
        if (state == State::Probing) {
            probe_ready(events);
            continue;
        }
        if (state != State::Disconnected && events != 0) {
            int rc = run_library(events);
            if (rc != MOSQ_ERR_SUCCESS) {
                std::string reason = !last_error.empty()      ? last_error
                                     : rc == MOSQ_ERR_ERRNO   ? std::string(std::strerror(errno))
                                                              : std::string(mosquitto_strerror(rc));
                connection_failed(std::move(reason),
                                  rc == MOSQ_ERR_TLS || tls_failed ? MqttErrorKind::Tls : MqttErrorKind::Connection);
            }
        }
    }
    shutdown();
}

// A socket closed with messages unread in it is reset, not closed, and the
// broker then drops what it had not read of ours: the last messages sent
// before the end. So the subscriptions end first and what the broker still
// sends is read and dropped, until it has acknowledged them all (it read
// what we sent before them, and sends nothing of them after) and the line
// is quiet for a moment. A loaded machine may keep the broker silent longer
// than that moment while its messages are on their way: the acknowledgements
// say when they have all come.
void MqttClient::Impl::stop_receiving(Clock::time_point deadline) {
    if (subscriptions.empty()) return;
    closing = true;
    unsubscriptions_pending = 0;
    for (const SubscriptionRequest& s : subscriptions) {
        if (mosquitto_unsubscribe(mosq, nullptr, s.filter.c_str()) == MOSQ_ERR_SUCCESS) ++unsubscriptions_pending;
    }
    constexpr auto kQuiet = std::chrono::milliseconds(10);
    auto last_read = Clock::now();
    while (Clock::now() < deadline && (unsubscriptions_pending > 0 || Clock::now() - last_read < kQuiet)) {
        pollfd fd{mosquitto_socket(mosq), static_cast<short>(POLLIN | (mosquitto_want_write(mosq) ? POLLOUT : 0)), 0};
        if (fd.fd < 0 || ::poll(&fd, 1, static_cast<int>(kQuiet.count())) < 0) break;
        if (fd.revents & POLLOUT) {
            if (mosquitto_loop_write(mosq, 1) != MOSQ_ERR_SUCCESS) break;
        }
        if (fd.revents & (POLLIN | POLLHUP | POLLERR)) {
            if (mosquitto_loop_read(mosq, 1) != MOSQ_ERR_SUCCESS) break;
            last_read = Clock::now();
        }
    }
}

void MqttClient::Impl::shutdown() {
    if (state == State::Connected) {
        while (receiver.size() > 0) drain_commands();
        const auto deadline = Clock::now() + kShutdownFlush;
        while (mosquitto_want_write(mosq) && Clock::now() < deadline) {
            pollfd fd{mosquitto_socket(mosq), POLLOUT, 0};
            if (fd.fd < 0 || ::poll(&fd, 1, 100) < 0) break;
            if (mosquitto_loop(mosq, 0, 1) != MOSQ_ERR_SUCCESS) break;
        }
        stop_receiving(deadline);
        mosquitto_disconnect(mosq);
        mosquitto_loop(mosq, 0, 1);
    }
    state = State::Disconnected;
    receiver.close();
}

// ---------------------------------------------------------------------------

MqttClient::MqttClient(std::shared_ptr<Impl> impl) : impl_(std::move(impl)) {}

vokra::common::Result<std::shared_ptr<MqttClient>, MqttError> MqttClient::start(const MqttConnectionOptions& options) {
    auto impl = std::make_shared<Impl>();
    impl->options = options;
    if (auto r = impl->setup(); !r) return std::unexpected(r.error());
    impl->thread = vokra::common::spawn("mqtt", [impl] { impl->run(); });
    Impl::Start outcome;
    {
        std::unique_lock lock(impl->start_mutex);
        impl->start_cv.wait(lock, [&] { return impl->start_outcome != Impl::Start::Pending; });
        outcome = impl->start_outcome;
    }
    if (outcome == Impl::Start::Failed) {
        impl->stop = true;
        impl->wake();
        impl->thread.join();
        return std::unexpected(std::move(*impl->start_error));
    }
    return std::shared_ptr<MqttClient>(new MqttClient(std::move(impl)));
}

MqttClient::~MqttClient() {
    impl_->stop = true;
    impl_->wake();
    if (impl_->thread.get_id() == std::this_thread::get_id())
        impl_->thread.detach();  // released from one of our own callbacks
    else if (impl_->thread.joinable())
        impl_->thread.join();
}

void MqttClient::close() {
    impl_->stop = true;
    impl_->wake();
    if (impl_->thread.joinable()) impl_->thread.join();
}

MqttResult MqttClient::publish(PublishCommand command) {
    if (command.payload.size() + command.topic.size() > impl_->options.max_packet_size)
        return std::unexpected(MqttError(
            MqttErrorKind::PayloadTooLarge,
            fmt::format("a message of {} bytes is larger than the maximum packet size of {} bytes",
                        command.payload.size(), impl_->options.max_packet_size)));
    if (auto r = impl_->sender.send(std::move(command)); !r) return std::unexpected(thread_ended());
    impl_->wake();
    return {};
}

MqttResult MqttClient::subscribe(SubscriptionRequest request) {
    // Counted before it is queued, so that a wait_subscribed() racing with
    // the network thread never sees the acknowledgement before the request.
    impl_->subscriptions_asked.fetch_add(1);
    if (auto r = impl_->sender.send(std::move(request)); !r) {
        impl_->subscriptions_asked.fetch_sub(1);
        return std::unexpected(thread_ended());
    }
    impl_->wake();
    return {};
}

bool MqttClient::wait_subscribed(std::chrono::milliseconds timeout) const {
    const std::uint64_t asked = impl_->subscriptions_asked.load();
    std::unique_lock lock(impl_->ack_mutex);
    return impl_->ack_cv.wait_for(lock, timeout, [&] { return impl_->subscriptions_acknowledged >= asked; });
}

const std::string& MqttClient::broker_address() const { return impl_->options.broker_address; }

}  // namespace tavrin
