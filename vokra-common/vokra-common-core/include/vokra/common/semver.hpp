#pragma once
// Semantic versions in the 2.0.0 text form, and caret requirements.

#include <compare>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "vokra/common/error.hpp"

namespace vokra::common {

struct Version {
    std::uint64_t major = 0;
    std::uint64_t minor = 0;
    std::uint64_t patch = 0;
    std::string pre{};    // dot-separated identifiers, without the '-'
    std::string build{};  // without the '+'; ignored by comparisons

    // "1.2.3", "1.2.3-rc.1+build.5"; errors name what is wrong.
    static Result<Version> parse(std::string_view text);
    std::string to_string() const;

    // Precedence order of the standard (build metadata ignored).
    std::strong_ordering operator<=>(const Version& other) const;
    bool operator==(const Version& other) const { return (*this <=> other) == 0; }
};

// A caret requirement "^1.2.3" (the caret is optional): versions at least the
// given one, below the next change of its leftmost non-zero part. A version
// with a pre-release matches only when the requirement names one of the same
// major.minor.patch.
class CaretRequirement {
public:
    static Result<CaretRequirement> parse(std::string_view text);
    bool matches(const Version& v) const;
    const Version& base() const { return base_; }

private:
    Version base_;
    int parts_ = 3;  // how many of major.minor.patch were given
};

}  // namespace vokra::common
