#pragma once
// A bounded map with a recency order: inserting beyond the capacity removes
// the entry used least recently; get refreshes an entry.

#include <cstddef>
#include <list>
#include <unordered_map>
#include <utility>

namespace vokra::nlu {

template <class K, class V, class Hash = std::hash<K>>
class ExtractionCache {
public:
    explicit ExtractionCache(std::size_t capacity) : capacity_(capacity) {}

    const V* get(const K& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return nullptr;
        order_.splice(order_.begin(), order_, it->second);
        return &it->second->second;
    }

    void insert(K key, V value) {
        if (auto it = index_.find(key); it != index_.end()) {
            it->second->second = std::move(value);
            order_.splice(order_.begin(), order_, it->second);
            return;
        }
        order_.emplace_front(std::move(key), std::move(value));
        index_.emplace(order_.front().first, order_.begin());
        while (order_.size() > capacity_) {
            index_.erase(order_.back().first);
            order_.pop_back();
        }
    }

    std::size_t size() const { return order_.size(); }
    std::size_t capacity() const { return capacity_; }

private:
    using Entry = std::pair<K, V>;
    std::size_t capacity_;
    std::list<Entry> order_;  // most recently used first
    std::unordered_map<K, typename std::list<Entry>::iterator, Hash> index_;
};

}  // namespace vokra::nlu
