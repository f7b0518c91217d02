#pragma once
// Values chained from the slots of a table by a 64-bit hash, for the
// tables a thread reuses from one sentence to the next: cleared slot by
// slot, so that the large table a long line leaves costs the short sentences
// after it nothing.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace grammar {

template <class Value>
class HashedEntries {
public:
    void clear() {
        for (const Entry& e : entries_) slots_[slot(e.hash)] = kNone;
        entries_.clear();
    }
    // Whether `same` accepts one of the values entered with this hash,
    // asked of each until one is.
    template <class Same>
    bool any_of(std::uint64_t hash, Same&& same) const {
        return first_accepted(hash, same) != kNone;
    }
    // The first value entered with this hash that `same` accepts, or null.
    template <class Same>
    Value* find(std::uint64_t hash, Same&& same) {
        const std::uint32_t e = first_accepted(hash, same);
        return e == kNone ? nullptr : &entries_[e].value;
    }
    void add(std::uint64_t hash, Value value) {
        if (entries_.size() * 2 >= slots_.size()) grow();
        std::uint32_t& head = slots_[slot(hash)];
        entries_.push_back(Entry{hash, std::move(value), head});
        head = static_cast<std::uint32_t>(entries_.size() - 1);
    }

private:
    static constexpr std::uint32_t kNone = ~std::uint32_t{0};
    struct Entry {
        std::uint64_t hash;
        Value value;
        std::uint32_t next;
    };
    std::size_t slot(std::uint64_t hash) const noexcept { return (hash ^ (hash >> 29)) & (slots_.size() - 1); }
    // The entry of the first value entered with this hash that `same`
    // accepts (the latest entered first), or kNone.
    template <class Same>
    std::uint32_t first_accepted(std::uint64_t hash, Same& same) const {
        if (entries_.empty()) return kNone;
        for (std::uint32_t e = slots_[slot(hash)]; e != kNone; e = entries_[e].next) {
            if (entries_[e].hash == hash && same(entries_[e].value)) return e;
        }
        return kNone;
    }
    void grow() {
        slots_.assign(std::max<std::size_t>(64, slots_.size() * 2), kNone);
        for (std::uint32_t e = 0; e < entries_.size(); ++e) {
            std::uint32_t& head = slots_[slot(entries_[e].hash)];
            entries_[e].next = head;
            head = e;
        }
    }
    std::vector<Entry> entries_;
    std::vector<std::uint32_t> slots_;
};

}  // namespace grammar
