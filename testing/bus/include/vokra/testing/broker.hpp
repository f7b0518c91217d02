#pragma once
// A private MQTT broker for tests: a mosquitto process on 127.0.0.1 with
// random free ports and a configuration written at test time, optionally
// with a password file and a TLS listener whose certificates openssl makes
// at test time. It is stopped by its pid, and can be killed and started
// again on the same ports. Failures throw, which fails the running test.

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vokra::testing {

// A child process started with fork and exec, killed and reaped with the
// object unless it has ended.
class ChildProcess {
public:
    // Standard output and error go to the given files (or are discarded).
    static ChildProcess spawn(const std::vector<std::string>& argv, const std::filesystem::path& stdout_file = {},
                              const std::filesystem::path& stderr_file = {});

    ChildProcess() = default;
    ChildProcess(ChildProcess&& other) noexcept : pid_(std::exchange(other.pid_, -1)) {}
    ChildProcess& operator=(ChildProcess&& other) noexcept;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess();

    pid_t pid() const { return pid_; }
    bool running() const { return pid_ > 0; }
    // Waits for the end: the exit status, 128 + signal for a killed process,
    // or nothing when it is still running after `timeout`.
    std::optional<int> wait_for(std::chrono::milliseconds timeout);
    // Sends the signal and reaps the process.
    void stop(int signal);

private:
    explicit ChildProcess(pid_t pid) : pid_(pid) {}
    pid_t pid_ = -1;
};

// Runs a command to its end (at most `timeout`) and returns its exit status;
// its standard output is stored in `output` when given.
int run_command(const std::vector<std::string>& argv, std::string* output = nullptr,
                std::chrono::milliseconds timeout = std::chrono::seconds(30));

struct BrokerOptions {
    // When not empty, a password file with these users is made and
    // anonymous clients are refused.
    std::vector<std::pair<std::string, std::string>> users{};
    // Adds a TLS listener with a certificate for `tls_host_name`.
    bool tls = false;
    bool require_client_certificate = false;
    std::string tls_host_name = "broker.vokra.test";
};

// The PEM files of a TLS broker, made with openssl.
struct TlsFiles {
    std::filesystem::path ca_cert;
    std::filesystem::path server_cert;
    std::filesystem::path server_key;
    std::filesystem::path client_cert;  // signed by the same CA
    std::filesystem::path client_key;
    std::filesystem::path other_ca_cert;  // a CA that signed nothing here
};

class Broker {
public:
    explicit Broker(BrokerOptions options = {});
    ~Broker();
    Broker(const Broker&) = delete;
    Broker& operator=(const Broker&) = delete;

    std::uint16_t port() const { return port_; }
    // "127.0.0.1:<port>", and the same for the TLS listener.
    std::string address() const;
    std::string tls_address() const;
    const TlsFiles& tls_files() const { return tls_files_; }
    const std::filesystem::path& dir() const { return dir_; }
    pid_t pid() const { return process_.pid(); }
    bool running() const { return process_.running(); }

    // Ends the broker with SIGTERM, or at once with SIGKILL.
    void stop();
    void kill();
    // Starts it again on the same ports and waits until it listens.
    void restart();

    // Arguments for mosquitto_pub and mosquitto_sub on the plain listener,
    // with the first user's credentials when there are users.
    std::vector<std::string> client_args() const;
    // Publishes one message with mosquitto_pub; returns its exit status.
    int publish(const std::string& topic, const std::string& payload) const;
    // The broker's own log, for failure messages.
    std::string log_text() const;
    // True once some client's subscription to exactly `topic` has been taken
    // (the broker logs each one): a program started by a test has subscribed.
    bool wait_for_subscription(const std::string& topic,
                               std::chrono::milliseconds limit = std::chrono::seconds(30)) const;
    // True once every client that subscribed to exactly `topic` has left:
    // the broker has then handled everything they sent, and passed it on
    // before whatever comes to it later.
    bool wait_for_departure(const std::string& topic,
                            std::chrono::milliseconds limit = std::chrono::seconds(30)) const;

private:
    void write_config();
    void make_tls_files();
    void launch();

    BrokerOptions options_;
    std::filesystem::path dir_;
    std::uint16_t port_ = 0;
    std::uint16_t tls_port_ = 0;
    TlsFiles tls_files_;
    ChildProcess process_;
};

}  // namespace vokra::testing
