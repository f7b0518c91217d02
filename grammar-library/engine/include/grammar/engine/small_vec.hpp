/*
 * Elements sit in an inline buffer until more than N are needed, then all of them move to one heap
 * block. Element access goes through ptr(), which picks the buffer in use, so the rest of the code
 * need not know which it is. Growth goes through reserve(), while clear() ends element lifetimes
 * and release() frees the block, in that order.
 */
#pragma once
// A vector that keeps its first N elements inline, so that the common short
// lists of the engine (children, capture groups, rule results) allocate nothing.

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <new>
#include <utility>

namespace grammar {

template <class T, std::size_t N>
class SmallVec {
public:
    SmallVec() = default;
    // `n` elements, each value-initialised.
    explicit SmallVec(std::size_t n) { resize(n); }
    SmallVec(std::initializer_list<T> init) {
        for (const auto& v : init) push_back(v);
    }
    SmallVec(const SmallVec& o) {
        reserve(o.size_);
        for (const auto& v : o) push_back(v);
    }
    SmallVec(SmallVec&& o) noexcept { take(std::move(o)); }
    SmallVec& operator=(const SmallVec& o) {
        if (this != &o) {
            clear();
            // clear() kept the capacity, so a block that is already large enough is reused here.
            reserve(o.size_);
            for (const auto& v : o) push_back(v);
        }
        return *this;
    }
    SmallVec& operator=(SmallVec&& o) noexcept {
        if (this != &o) {
            clear();
            // take() overwrites heap_ without freeing it, so the old block must go first.
            release();
            take(std::move(o));
        }
        return *this;
    }
    ~SmallVec() {
        clear();
        release();
    }

    std::size_t size() const noexcept { return size_; }
    bool empty() const noexcept { return size_ == 0; }
    T* data() noexcept { return ptr(); }
    const T* data() const noexcept { return ptr(); }
    T* begin() noexcept { return ptr(); }
    T* end() noexcept { return ptr() + size_; }
    const T* begin() const noexcept { return ptr(); }
    const T* end() const noexcept { return ptr() + size_; }
    T& operator[](std::size_t i) noexcept { return ptr()[i]; }
    const T& operator[](std::size_t i) const noexcept { return ptr()[i]; }
    T& back() noexcept { return ptr()[size_ - 1]; }
    const T& front() const noexcept { return ptr()[0]; }
    const T& back() const noexcept { return ptr()[size_ - 1]; }

    void reserve(std::size_t n) {
        if (n <= cap_) return;
        T* fresh = static_cast<T*>(::operator new(n * sizeof(T), std::align_val_t(alignof(T))));
        for (std::size_t i = 0; i < size_; ++i) {
            ::new (fresh + i) T(std::move(ptr()[i]));
            ptr()[i].~T();
        }
        // ptr() still had to read the old storage in the loop above, so heap_ changes only after
        // the last element has moved.
        release();
        heap_ = fresh;
        cap_ = n;
    }
    template <class... A>
    T& emplace_back(A&&... a) {
        // Doubling keeps appends cheap on average: with N = 4, the fifth element moves the list to
        // a block of 8, the ninth to one of 16.
        if (size_ == cap_) reserve(cap_ * 2);
        T* slot = ptr() + size_;
        ::new (slot) T(std::forward<A>(a)...);
        ++size_;
        return *slot;
    }
    // Growth is to exactly n, not doubled: with N = 4, resize(5) gives a capacity of 5. Shrinking
    // destroys from the back and keeps the storage.
    void resize(std::size_t n) {
        reserve(n);
        while (size_ > n) ptr()[--size_].~T();
        for (; size_ < n; ++size_) ::new (ptr() + size_) T();
    }
    void push_back(const T& v) { emplace_back(v); }
    void push_back(T&& v) { emplace_back(std::move(v)); }
    void clear() noexcept {
        for (std::size_t i = 0; i < size_; ++i) ptr()[i].~T();
        size_ = 0;
    }

private:
    T* ptr() noexcept { return heap_ ? heap_ : reinterpret_cast<T*>(inline_); }
    const T* ptr() const noexcept { return heap_ ? heap_ : reinterpret_cast<const T*>(inline_); }
    // Runs no destructors: elements must already be destroyed or moved out.
    void release() noexcept {
        if (heap_) ::operator delete(heap_, std::align_val_t(alignof(T)));
        heap_ = nullptr;
        cap_ = N;
    }
    // Expects this vector to be empty with no heap block. A heap block changes owner without
    // touching its elements, but inline elements are moved one by one, so pointers to them do not
    // carry over. Either way `o` ends empty and reusable.
    void take(SmallVec&& o) noexcept {
        if (o.heap_) {
            heap_ = o.heap_;
            cap_ = o.cap_;
            size_ = o.size_;
            o.heap_ = nullptr;
            o.cap_ = N;
            o.size_ = 0;
        } else {
            for (std::size_t i = 0; i < o.size_; ++i) {
                ::new (ptr() + i) T(std::move(o.ptr()[i]));
                o.ptr()[i].~T();
            }
            size_ = o.size_;
            o.size_ = 0;
        }
    }

    alignas(T) unsigned char inline_[N * sizeof(T)];
    T* heap_ = nullptr;
    std::size_t size_ = 0;
    std::size_t cap_ = N;
};

}  // namespace grammar
