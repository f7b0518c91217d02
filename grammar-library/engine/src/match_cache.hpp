#pragma once
// The text-pattern matches of the current parse on this thread. The
// sentence does not change between the passes of one parse, so each text
// pattern of a composition rule is searched once and its matches are handed
// to every later pass. Valid only while the parse that set it runs.

#include <cstdint>
#include <string_view>
#include <vector>

#include "grammar/engine/pattern.hpp"

namespace grammar::detail {

class TextMatchCache {
public:
    explicit TextMatchCache(std::string_view sentence) : sentence_(sentence), previous_(current()) {
        // The outermost parse of a thread reuses the thread's slot table; a
        // parse started inside a production keeps its own.
        entries_ = previous_ == nullptr ? &pooled() : &own_;
        for (auto& e : *entries_) e.pattern = nullptr;
        current() = this;
    }
    ~TextMatchCache() { current() = previous_; }
    TextMatchCache(const TextMatchCache&) = delete;
    TextMatchCache& operator=(const TextMatchCache&) = delete;

    // The cache of the running parse when it is over exactly this sentence.
    static TextMatchCache* active_for(std::string_view s) noexcept {
        TextMatchCache* c = current();
        if (c == nullptr || s.data() != c->sentence_.data() || s.size() != c->sentence_.size()) return nullptr;
        return c;
    }

    // The stored matches of the pattern in `slot`, or null; `taken` tells
    // whether another pattern holds the slot.
    const PatternMatches<RegexMatch>* find(std::uint32_t slot, const void* pattern, bool& taken) const {
        taken = false;
        if (slot >= entries_->size()) return nullptr;
        const Entry& e = (*entries_)[slot];
        if (e.pattern == pattern) return &e.found;
        taken = e.pattern != nullptr;
        return nullptr;
    }
    const PatternMatches<RegexMatch>* store(std::uint32_t slot, const void* pattern,
                                            PatternMatches<RegexMatch> found) {
        if (slot >= entries_->size()) entries_->resize(std::size_t{slot} + 1);
        Entry& e = (*entries_)[slot];
        e.pattern = pattern;
        e.found = std::move(found);
        return &e.found;
    }

private:
    struct Entry {
        const void* pattern = nullptr;
        PatternMatches<RegexMatch> found;
    };
    static TextMatchCache*& current() noexcept {
        thread_local TextMatchCache* cache = nullptr;
        return cache;
    }
    static std::vector<Entry>& pooled() noexcept {
        thread_local std::vector<Entry> entries;
        return entries;
    }
    std::string_view sentence_;
    TextMatchCache* previous_;
    std::vector<Entry> own_;
    std::vector<Entry>* entries_ = nullptr;
};

}  // namespace grammar::detail
