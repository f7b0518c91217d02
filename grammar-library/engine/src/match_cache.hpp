#pragma once
// The text-pattern matches of the current parse on this thread. The
// sentence does not change between the passes of one parse, so each text
// pattern of a composition rule is searched once and its matches are handed
// to every later pass. Valid only while the parse that set it runs.

#include <string_view>
#include <unordered_map>

#include "grammar/engine/pattern.hpp"

namespace grammar::detail {

class TextMatchCache {
public:
    explicit TextMatchCache(std::string_view sentence) : sentence_(sentence), previous_(current()) {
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

    // The stored matches of a pattern (keyed by its address), or null.
    const PatternMatches<RegexMatch>* find(const void* pattern) const {
        auto it = entries_.find(pattern);
        return it == entries_.end() ? nullptr : &it->second;
    }
    const PatternMatches<RegexMatch>* store(const void* pattern, PatternMatches<RegexMatch> matches) {
        return &entries_.insert_or_assign(pattern, std::move(matches)).first->second;
    }

private:
    static TextMatchCache*& current() noexcept {
        thread_local TextMatchCache* cache = nullptr;
        return cache;
    }
    std::string_view sentence_;
    TextMatchCache* previous_;
    std::unordered_map<const void*, PatternMatches<RegexMatch>> entries_;
};

}  // namespace grammar::detail
