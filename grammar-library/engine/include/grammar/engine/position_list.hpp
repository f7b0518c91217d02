#pragma once
// A growing list of stash positions. Appending is a compare and a store in
// the caller, growing a call out of line: a rule applied a few hundred
// times a parse appends to its lists in its tightest loop.

#include <cstdint>
#include <cstring>
#include <utility>

namespace grammar {

class PositionList {
public:
    PositionList() = default;
    PositionList(PositionList&& o) noexcept
        : data_(std::exchange(o.data_, nullptr)), size_(std::exchange(o.size_, 0)), cap_(std::exchange(o.cap_, 0)) {}
    PositionList& operator=(PositionList&& o) noexcept {
        if (this != &o) {
            delete[] data_;
            data_ = std::exchange(o.data_, nullptr);
            size_ = std::exchange(o.size_, 0);
            cap_ = std::exchange(o.cap_, 0);
        }
        return *this;
    }
    PositionList(const PositionList&) = delete;
    PositionList& operator=(const PositionList&) = delete;
    ~PositionList() { delete[] data_; }

    std::uint32_t size() const noexcept { return size_; }
    bool empty() const noexcept { return size_ == 0; }
    const std::uint32_t* data() const noexcept { return data_; }
    const std::uint32_t* begin() const noexcept { return data_; }
    const std::uint32_t* end() const noexcept { return data_ + size_; }
    std::uint32_t operator[](std::uint32_t i) const noexcept { return data_[i]; }

    void push_back(std::uint32_t position) {
        if (size_ == cap_) grow();
        data_[size_++] = position;
    }
    // Keeps the room.
    void clear() noexcept { size_ = 0; }

private:
    [[gnu::noinline]] void grow() {
        const std::uint32_t cap = cap_ == 0 ? 16 : cap_ * 2;
        auto* fresh = new std::uint32_t[cap];
        if (size_ > 0) std::memcpy(fresh, data_, sizeof(std::uint32_t) * size_);
        delete[] data_;
        data_ = fresh;
        cap_ = cap;
    }

    std::uint32_t* data_ = nullptr;
    std::uint32_t size_ = 0;
    std::uint32_t cap_ = 0;
};

}  // namespace grammar
