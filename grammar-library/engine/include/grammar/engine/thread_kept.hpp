#pragma once
// An object a thread keeps from one use to the next, so that the lists and
// tables it holds keep their room: the work done for each sentence would
// otherwise allocate them anew. A use made while another one on the thread
// holds the object gets a fresh one of its own.

#include <memory>

namespace grammar {

// T::release() is called when a use gives the thread's object back: it
// clears what the next use must not see and drops room that is not worth
// keeping.
template <class T>
class ThreadKept {
public:
    ThreadKept() {
        Kept& k = kept();
        if (k.busy) {
            own_ = std::make_unique<T>();
            value_ = own_.get();
            return;
        }
        k.busy = true;
        value_ = &k.value;
    }
    ~ThreadKept() {
        if (own_) return;
        value_->release();
        kept().busy = false;
    }
    ThreadKept(const ThreadKept&) = delete;
    ThreadKept& operator=(const ThreadKept&) = delete;

    T& operator*() noexcept { return *value_; }
    T* operator->() noexcept { return value_; }

private:
    struct Kept {
        T value{};
        bool busy = false;
    };
    static Kept& kept() {
        thread_local Kept k;
        return k;
    }
    // Made only for a use beside the thread's own: most uses would
    // otherwise make and drop a whole object they never touch.
    std::unique_ptr<T> own_;
    T* value_ = nullptr;
};

}  // namespace grammar
