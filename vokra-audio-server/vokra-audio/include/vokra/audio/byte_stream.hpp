#pragma once
// Readable byte streams that WAV data comes from: memory, files and
// connected sockets (with a time limit, since a peer may stall).

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "vokra/common/error.hpp"

namespace vokra::audio {

class ByteReader {
public:
    virtual ~ByteReader() = default;
    // Reads at most buf.size() bytes; 0 means the stream has ended.
    virtual common::Result<std::size_t> read_some(std::span<std::uint8_t> buf) = 0;
    // Bounds the time that reads may wait from now on (streams that can
    // wait: sockets); nullopt lifts the bound. Others ignore it.
    virtual void set_deadline(std::optional<std::chrono::steady_clock::time_point> deadline) {
        (void)deadline;
    }
};

// Reads from a byte buffer it owns.
class MemoryReader final : public ByteReader {
public:
    explicit MemoryReader(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
    common::Result<std::size_t> read_some(std::span<std::uint8_t> buf) override;

private:
    std::vector<std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

// Reads a file; closes it when destroyed.
class FileReader final : public ByteReader {
public:
    static common::Result<std::unique_ptr<FileReader>> open(const std::filesystem::path& path);
    ~FileReader() override;
    common::Result<std::size_t> read_some(std::span<std::uint8_t> buf) override;

    explicit FileReader(int fd) : fd_(fd) {}
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

private:
    int fd_;
};

// Reads a connected socket that it owns and closes when destroyed. A read
// that finds no data before the deadline fails.
class SocketReader final : public ByteReader {
public:
    explicit SocketReader(int fd) : fd_(fd) {}
    ~SocketReader() override;
    SocketReader(const SocketReader&) = delete;
    SocketReader& operator=(const SocketReader&) = delete;

    common::Result<std::size_t> read_some(std::span<std::uint8_t> buf) override;
    void set_deadline(std::optional<std::chrono::steady_clock::time_point> deadline) override {
        deadline_ = deadline;
    }
    int fd() const noexcept { return fd_; }

private:
    int fd_;
    std::optional<std::chrono::steady_clock::time_point> deadline_;
};

}  // namespace vokra::audio
