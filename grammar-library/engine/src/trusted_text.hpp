#pragma once
// The sentence the current parse on this thread has already checked for
// well-formed UTF-8, so that the matchers need not check it once per pattern.
// Valid only while the parse that set it runs.

#include <string_view>

namespace grammar::detail {

class TrustedSentence {
public:
    explicit TrustedSentence(std::string_view sentence) : previous_(current()) { current() = sentence; }
    ~TrustedSentence() { current() = previous_; }
    TrustedSentence(const TrustedSentence&) = delete;
    TrustedSentence& operator=(const TrustedSentence&) = delete;

    static bool covers(std::string_view s) noexcept {
        const std::string_view t = current();
        return t.data() != nullptr && s.data() == t.data() && s.size() == t.size();
    }

private:
    static std::string_view& current() noexcept {
        [[gnu::tls_model("initial-exec")]] thread_local constinit std::string_view sentence;
        return sentence;
    }
    std::string_view previous_;
};

}  // namespace grammar::detail
