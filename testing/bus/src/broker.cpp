/*
 * Runs mosquitto as a child process for a test and follows its log to learn what it has done.
 * Construction makes a temporary directory, picks two ports, creates certificates if TLS is
 * wanted, writes the configuration and launches the broker; a restart reuses all of these.
 * ChildProcess owns the pid, with -1 for no process, so stopping one that has already been reaped
 * does nothing. The child's output goes to broker.log, which both the launch and the waits for
 * clients read, so the log settings in the configuration are part of how this code works.
 */
#include "vokra/testing/broker.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <thread>

#include "vokra/testing/wait.hpp"

namespace vokra::testing {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// The exception type and text both matter: the Broker constructor catches std::runtime_error and
// searches the message to decide whether to try other ports.
[[noreturn]] void fail(const std::string& what) { throw std::runtime_error("private broker: " + what); }

// A file that cannot be opened gives an empty string, not an error.
std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces any earlier content. The mode is set explicitly because the umask could otherwise
// remove read permission for other users.
void write_file(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) fail("could not write " + path.string());
    out.close();
    ::chmod(path.c_str(), 0644);
}

// Two distinct free ports on 127.0.0.1, held open together while chosen.
std::pair<std::uint16_t, std::uint16_t> free_ports() {
    int socks[2];
    std::uint16_t ports[2];
    for (int i = 0; i < 2; ++i) {
        socks[i] = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (socks[i] < 0) fail(std::string("socket: ") + std::strerror(errno));
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the kernel choose a free port; getsockname below reads back which one it
        // was.
        addr.sin_port = 0;
        if (::bind(socks[i], reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
            fail(std::string("bind: ") + std::strerror(errno));
        socklen_t len = sizeof addr;
        ::getsockname(socks[i], reinterpret_cast<sockaddr*>(&addr), &len);
        ports[i] = ntohs(addr.sin_port);
    }
    ::close(socks[0]);
    ::close(socks[1]);
    return {ports[0], ports[1]};
}

// Tests only that a TCP connection is taken. For the TLS listener this involves no handshake, so
// it says nothing about the certificates.
bool port_accepts(std::uint16_t port) {
    int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0) return false;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(port);
    bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    ::close(s);
    return ok;
}

// The sbin directories are often absent from a normal user's PATH, so they are tried by full path.
// The bare name leaves the search to execvp; if that fails too, the child exits with 127 and
// launch reports it.
std::string find_mosquitto() {
    for (const char* candidate : {"/usr/sbin/mosquitto", "/usr/local/sbin/mosquitto", "/usr/bin/mosquitto"})
        if (::access(candidate, X_OK) == 0) return candidate;
    return "mosquitto";
}

}  // namespace

// ---- ChildProcess -----------------------------------------------------------

ChildProcess ChildProcess::spawn(const std::vector<std::string>& argv, const fs::path& stdout_file,
                                 const fs::path& stderr_file) {
    if (argv.empty()) fail("empty command");
    // The argument array and the path strings are built before fork. In a process with several
    // threads, the child may only make async-signal-safe calls until exec, and allocating memory
    // there could deadlock. The pointers refer to the strings in argv, which outlive the call.
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const std::string out = stdout_file.empty() ? "/dev/null" : stdout_file.string();
    const std::string err = stderr_file.empty() ? "/dev/null" : stderr_file.string();
    pid_t pid = ::fork();
    if (pid < 0) fail(std::string("fork: ") + std::strerror(errno));
    // The death signal is tied to the thread that called fork, not to the whole process: a child
    // spawned from a short-lived thread is killed when that thread ends.
    if (pid == 0) {
        // Do not outlive a test process that ends without stopping us.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        int in_fd = ::open("/dev/null", O_RDONLY);
        int out_fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // When both streams name the same file they share one descriptor and so one write
        // position. Opened twice, each would write from its own offset and overwrite the other's
        // text.
        int err_fd = out == err ? out_fd : ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // _exit leaves without running the exit handlers or flushing the stdio buffers copied from
        // the parent. The parent sees 126 when a file could not be opened and 127 when exec
        // failed.
        if (in_fd < 0 || out_fd < 0 || err_fd < 0) ::_exit(126);
        ::dup2(in_fd, 0);
        ::dup2(out_fd, 1);
        ::dup2(err_fd, 2);
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
    return ChildProcess(pid);
}

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
    if (this != &other) {
        // The process held so far is killed and reaped first, since its pid is about to be
        // overwritten and nothing else could stop it.
        if (running()) stop(SIGKILL);
        pid_ = std::exchange(other.pid_, -1);
    }
    return *this;
}

ChildProcess::~ChildProcess() {
    if (running()) stop(SIGKILL);
}

// An exit status is handed out once. After that there is no pid, and a further call returns
// nothing, just as for a process still running; running() tells the two apart. A process ended by
// SIGKILL gives 128 + 9 = 137.
std::optional<int> ChildProcess::wait_for(std::chrono::milliseconds timeout) {
    if (pid_ <= 0) return std::nullopt;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        int status = 0;
        pid_t r = ::waitpid(pid_, &status, WNOHANG);
        if (r == pid_) {
            // Forgotten as soon as it is reaped, because the kernel may give the number to another
            // process and a later stop would signal that one.
            pid_ = -1;
            if (WIFEXITED(status)) return WEXITSTATUS(status);
            if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
            return -1;
        }
        if (r < 0 && errno != EINTR) {
            pid_ = -1;
            return -1;
        }
        // Checked after waitpid, so a timeout of zero still looks once; launch relies on this.
        if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(5ms);
    }
}

// Allows ten seconds for the signal to work, then turns to SIGKILL.
void ChildProcess::stop(int signal) {
    if (pid_ <= 0) return;
    ::kill(pid_, signal);
    if (!wait_for(10s)) {
        ::kill(pid_, SIGKILL);
        wait_for(10s);
    }
}

int run_command(const std::vector<std::string>& argv, std::string* output, std::chrono::milliseconds timeout) {
    char name[] = "/tmp/vokra-run-XXXXXX";
    int fd = ::mkstemp(name);
    if (fd < 0) fail(std::string("mkstemp: ") + std::strerror(errno));
    ::close(fd);
    // The child opens the file by name, so the descriptor from mkstemp is not needed. Both streams
    // go there, which puts error text in `output` too.
    auto child = ChildProcess::spawn(argv, name, name);
    auto status = child.wait_for(timeout);
    // Read before the timeout is dealt with, so a command that hangs still yields what it has
    // written so far; its result is then -1.
    if (output != nullptr) *output = read_file(name);
    ::unlink(name);
    if (!status) {
        child.stop(SIGKILL);
        return -1;
    }
    return *status;
}

// ---- Broker -----------------------------------------------------------------

Broker::Broker(BrokerOptions options) : options_(std::move(options)) {
    std::string pattern = (fs::temp_directory_path() / "vokra-broker-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so `pattern` holds the real directory name
    // afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) fail(std::string("mkdtemp: ") + std::strerror(errno));
    dir_ = pattern;
    ::chmod(dir_.c_str(), 0755);
    // No destructor runs for an object whose constructor throws, so the directory is removed here.
    // process_ is already a complete member and still kills its own child.
    try {
        std::tie(port_, tls_port_) = free_ports();
        // Done once, outside the retry loop: the certificates name a host and an address but no
        // port.
        if (options_.tls) make_tls_files();
        // A port found free can be taken by another process before the broker
        // binds it (tests start brokers side by side): take new ones then.
        for (int attempt = 1;; ++attempt) {
            // Written again for each attempt because the ports are part of it.
            write_config();
            try {
                launch();
                break;
            } catch (const std::runtime_error& e) {
                // The searched text comes from the broker's log, which launch puts into its
                // exception. Other failures are passed on at once, and a port conflict after the
                // fifth attempt.
                if (attempt == 5 || std::string_view(e.what()).find("Address already in use") == std::string_view::npos) {
                    throw;
                }
                std::tie(port_, tls_port_) = free_ports();
            }
        }
    } catch (...) {
        std::error_code ec;
        fs::remove_all(dir_, ec);
        throw;
    }
}

Broker::~Broker() {
    // The broker goes first, as it still uses files in the directory. The error_code form of
    // remove_all keeps a failed removal from throwing out of a destructor.
    process_.stop(SIGTERM);
    std::error_code ec;
    fs::remove_all(dir_, ec);
}

std::string Broker::address() const { return "127.0.0.1:" + std::to_string(port_); }
std::string Broker::tls_address() const { return "127.0.0.1:" + std::to_string(tls_port_); }

void Broker::make_tls_files() {
    const std::string host = options_.tls_host_name;
    tls_files_ = TlsFiles{dir_ / "ca.crt",     dir_ / "server.crt", dir_ / "server.key",
                          dir_ / "client.crt", dir_ / "client.key", dir_ / "other-ca.crt"};
    const std::string ec_key = "ec";
    auto openssl = [&](std::vector<std::string> args) {
        args.insert(args.begin(), "openssl");
        std::string out;
        if (run_command(args, &out) != 0) fail("openssl failed: " + out);
    };
    // With "req -x509" this makes a key and a self-signed certificate; with "req" alone, a key and
    // a signing request. -nodes leaves the key unencrypted, so no passphrase is asked for when it
    // is loaded.
    auto new_key = [&](std::vector<std::string> head, const fs::path& key, std::vector<std::string> tail) {
        std::vector<std::string> args = std::move(head);
        for (auto s : {"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout"})
            args.push_back(s);
        args.push_back(key.string());
        args.insert(args.end(), tail.begin(), tail.end());
        openssl(std::move(args));
    };
    new_key({"req", "-x509"}, dir_ / "ca.key",
            {"-out", tls_files_.ca_cert.string(), "-days", "2", "-subj", "/CN=vokra test CA"});
    new_key({"req", "-x509"}, dir_ / "other-ca.key",
            {"-out", tls_files_.other_ca_cert.string(), "-days", "2", "-subj", "/CN=vokra other CA"});
    // The broker's name, and the address the tests connect to.
    write_file(dir_ / "server.ext", "subjectAltName=DNS:" + host + ",IP:127.0.0.1\n");
    write_file(dir_ / "client.ext", "extendedKeyUsage=clientAuth\n");
    // Everything is derived from `name`: "server" reads server.ext and makes server.key,
    // server.csr and server.crt. These names must match the paths in tls_files_, and the .ext file
    // and the CA must exist beforehand.
    auto signed_cert = [&](const std::string& name, const std::string& subject) {
        new_key({"req"}, dir_ / (name + ".key"), {"-out", (dir_ / (name + ".csr")).string(), "-subj", subject});
        openssl({"x509", "-req", "-in", (dir_ / (name + ".csr")).string(), "-CA", tls_files_.ca_cert.string(),
                 "-CAkey", (dir_ / "ca.key").string(), "-CAcreateserial", "-out", (dir_ / (name + ".crt")).string(),
                 "-days", "2", "-extfile", (dir_ / (name + ".ext")).string()});
    };
    signed_cert("server", "/CN=" + host);
    signed_cert("client", "/CN=vokra test client");
    for (const auto& entry : fs::directory_iterator(dir_)) ::chmod(entry.path().c_str(), 0644);
}

void Broker::write_config() {
    std::ostringstream c;
    // Started as root, mosquitto would otherwise switch to an unprivileged user. Without
    // persistence, retained messages and sessions do not survive a restart. The subscribe log type
    // produces the lines that wait_for_subscription looks for.
    c << "user root\n"
      << "persistence false\n"
      << "include_dir " << VOKRA_MOSQUITTO_CONF_DIR << "\n"  // the settings users are given
      << "log_dest stderr\n"
      << "log_type error\nlog_type warning\nlog_type notice\nlog_type information\nlog_type subscribe\n"
      << "listener " << port_ << " 127.0.0.1\n";
    // Mosquitto applies these options to the listener named last, so they must follow the TLS
    // listener line; placed earlier they would change the plain one.
    if (options_.tls) {
        c << "listener " << tls_port_ << " 127.0.0.1\n"
          << "cafile " << tls_files_.ca_cert.string() << "\n"
          << "certfile " << tls_files_.server_cert.string() << "\n"
          << "keyfile " << tls_files_.server_key.string() << "\n"
          << "require_certificate " << (options_.require_client_certificate ? "true" : "false") << "\n";
    }
    if (options_.users.empty()) {
        c << "allow_anonymous true\n";
    } else {
        const fs::path passwords = dir_ / "passwords";
        // mosquitto_passwd without -c expects the file to exist. Emptying it also drops the
        // entries of an earlier attempt.
        write_file(passwords, "");
        for (const auto& [user, password] : options_.users) {
            std::string out;
            if (run_command({"mosquitto_passwd", "-b", passwords.string(), user, password}, &out) != 0)
                fail("mosquitto_passwd failed: " + out);
        }
        ::chmod(passwords.c_str(), 0644);
        c << "allow_anonymous false\n"
          << "password_file " << passwords.string() << "\n";
    }
    write_file(dir_ / "mosquitto.conf", c.str());
}

void Broker::launch() {
    // Each run writes its log anew. It is emptied here, before the broker
    // starts, so that what it holds from now on is this run's: emptied only
    // by the new broker, the last run's lines could still be read once it
    // started, and a place in them kept to look past misses this run's
    // words once its log grows longer than the last one.
    write_file(dir_ / "broker.log", "");
    process_ = ChildProcess::spawn({find_mosquitto(), "-c", (dir_ / "mosquitto.conf").string()}, dir_ / "broker.log",
                                   dir_ / "broker.log");
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (true) {
        // Looking for an early end first reports a failed bind at once, with the log, instead of
        // after ten seconds.
        if (auto status = process_.wait_for(0ms))
            fail("mosquitto ended with status " + std::to_string(*status) + ":\n" + log_text());
        // Another test's broker may hold the port ours was given, and accept
        // on it while ours fails to bind: only a broker that says it runs
        // has its listeners.
        if (log_text().find(" running") != std::string::npos && port_accepts(port_) &&
            (!options_.tls || port_accepts(tls_port_))) {
            return;
        }
        if (std::chrono::steady_clock::now() >= deadline) fail("mosquitto does not listen:\n" + log_text());
        std::this_thread::sleep_for(10ms);
    }
}

void Broker::stop() { process_.stop(SIGTERM); }
void Broker::kill() { process_.stop(SIGKILL); }

// Also works after stop or kill, when there is nothing left to end. Unlike the constructor it does
// not change ports if one has been taken: launch throws, since clients hold the old address.
void Broker::restart() {
    process_.stop(SIGTERM);
    launch();
}

std::vector<std::string> Broker::client_args() const {
    std::vector<std::string> args = {"-h", "127.0.0.1", "-p", std::to_string(port_)};
    if (!options_.users.empty()) {
        args.insert(args.end(), {"-u", options_.users.front().first, "-P", options_.users.front().second});
    }
    return args;
}

int Broker::publish(const std::string& topic, const std::string& payload) const {
    std::vector<std::string> args = {"mosquitto_pub"};
    auto extra = client_args();
    args.insert(args.end(), extra.begin(), extra.end());
    args.insert(args.end(), {"-t", topic});
    // mosquitto_pub has a flag of its own, -n, for a message of zero length.
    if (payload.empty()) {
        args.push_back("-n");
    } else {
        args.insert(args.end(), {"-m", payload});
    }
    return run_command(args);
}

std::string Broker::log_text() const { return read_file(dir_ / "broker.log"); }

namespace {
// The ids of the clients that subscribed to exactly `topic`: a
// subscription line reads "<time>: <client id> <qos> <topic>".
std::vector<std::string> subscribers(const std::string& log_text, const std::string& topic) {
    std::vector<std::string> ids;
    std::istringstream log(log_text);
    for (std::string line; std::getline(log, line);) {
        // The space before the topic keeps "x/a/b" from matching "a/b". The size check leaves room
        // for the digit and the spaces around it, so that qos - 1 cannot wrap below zero.
        if (!line.ends_with(" " + topic) || line.size() < topic.size() + 3) continue;
        // For the topic "a/b" and the line "17: cli 1 a/b", 13 characters long, this is 13 - 3 - 2
        // = 8, the digit 1. The id then starts at 2 + 2 = 4 and has 7 - 4 = 3 characters: "cli".
        const std::size_t qos = line.size() - topic.size() - 2;
        if (line[qos] < '0' || line[qos] > '2' || line[qos - 1] != ' ') continue;
        const std::size_t id = line.find(": ");
        if (id == std::string::npos || id + 2 > qos - 1) continue;
        ids.push_back(line.substr(id + 2, qos - 1 - (id + 2)));
    }
    return ids;
}
}  // namespace

// A client that has subscribed and already left still counts. Subscriptions from before a restart
// do not, because launch empties the log.
bool Broker::wait_for_subscription(const std::string& topic, std::chrono::milliseconds limit) const {
    return eventually([&] { return !subscribers(log_text(), topic).empty(); }, limit);
}

bool Broker::wait_for_departure(const std::string& topic, std::chrono::milliseconds limit) const {
    // The broker logs the end of each connection, whether the client said
    // goodbye ("Client <id> disconnected...") or its socket just closed.
    return eventually(
        [&] {
            const std::string log = log_text();
            const auto ids = subscribers(log, topic);
            // The test for an empty list is needed because all_of is true for no elements: without
            // it the wait would succeed before anyone had subscribed.
            return !ids.empty() && std::all_of(ids.begin(), ids.end(), [&](const std::string& id) {
                return log.find("Client " + id + " disconnected") != std::string::npos ||
                       log.find("Client " + id + " closed its connection") != std::string::npos;
            });
        },
        limit);
}

}  // namespace vokra::testing
