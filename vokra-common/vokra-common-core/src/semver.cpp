/*
 * Parses and orders semantic versions and decides whether a version satisfies a caret requirement.
 * Both parsers cut the text into a numeric core and suffixes, then pass each number through one
 * strict helper and return the first error found. `matches` builds on the version ordering for its
 * lower bound and adds its own upper bound and pre-release rule.
 */
#include "vokra/common/semver.hpp"

#include <charconv>

#include <fmt/format.h>

#include "vokra/common/text.hpp"

namespace vokra::common {

namespace {

// Accepts plain decimal digits only: "0" passes, while "", "01", "+1" and "1x" fail. `what` names
// the component in the error text.
Result<std::uint64_t> parse_number(std::string_view part, std::string_view what) {
    if (part.empty()) return std::unexpected(Error(fmt::format("empty {} version number", what)));
    if (part.size() > 1 && part[0] == '0')
        return std::unexpected(Error(fmt::format("invalid leading zero in {} version number", what)));
    std::uint64_t v = 0;
    auto [p, ec] = std::from_chars(part.data(), part.data() + part.size(), v);
    if (ec == std::errc::result_out_of_range)
        return std::unexpected(Error(fmt::format("value of {} version number exceeds u64", what)));
    // `from_chars` stops quietly at the first foreign character, so the end pointer must be
    // checked as well; "1x" would otherwise yield 1.
    if (ec != std::errc() || p != part.data() + part.size())
        return std::unexpected(Error(fmt::format("unexpected character in {} version number", what)));
    return v;
}

// Checks dot-separated identifiers made of ASCII letters, digits and '-'. With the flag set,
// "rc.01" fails because "01" is purely numeric, but "rc.0" and "01a" pass. Build metadata is
// checked without the flag, so "01" is fine there.
bool valid_identifiers(std::string_view s, bool numeric_leading_zero_forbidden) {
    if (s.empty()) return false;
    for (std::string_view id : split(s, '.')) {
        if (id.empty()) return false;
        bool numeric = true;
        for (char c : id) {
            bool alnum = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
            if (!alnum) return false;
            if (!(c >= '0' && c <= '9')) numeric = false;
        }
        if (numeric_leading_zero_forbidden && numeric && id.size() > 1 && id[0] == '0') return false;
    }
    return true;
}

std::strong_ordering compare_pre(std::string_view a, std::string_view b) {
    if (a.empty() && b.empty()) return std::strong_ordering::equal;
    if (a.empty()) return std::strong_ordering::greater;  // a release outranks its pre-releases
    if (b.empty()) return std::strong_ordering::less;
    auto xs = split(a, '.');
    auto ys = split(b, '.');
    for (std::size_t i = 0; i < xs.size() && i < ys.size(); ++i) {
        auto is_num = [](std::string_view s) {
            return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
        };
        bool xn = is_num(xs[i]), yn = is_num(ys[i]);
        if (xn && yn) {
            // Digits are compared as text, so numbers of any length work without overflow. The
            // longer one is larger, as in "9" against "10"; equal lengths compare digit by digit.
            // This relies on there being no leading zeros.
            if (xs[i].size() != ys[i].size()) return xs[i].size() <=> ys[i].size();
            if (auto c = xs[i].compare(ys[i]); c != 0) return c <=> 0;
        } else if (xn != yn) {
            // A numeric identifier ranks below an alphanumeric one, so "1" sorts before "alpha".
            return xn ? std::strong_ordering::less : std::strong_ordering::greater;
        } else if (auto c = xs[i].compare(ys[i]); c != 0) {
            return c <=> 0;
        }
    }
    // All shared identifiers are equal here, so the longer list wins: "alpha" sorts before
    // "alpha.1".
    return xs.size() <=> ys.size();
}

}  // namespace

Result<Version> Version::parse(std::string_view text) {
    std::string_view s = trim_ascii(text);
    if (s.empty()) return std::unexpected(Error("empty string, expected a semver version"));
    Version v;
    // The build part must be cut off before looking for '-', since it may contain one itself:
    // "1.2.3+a-b" has build "a-b" and no pre-release.
    if (auto plus = s.find('+'); plus != std::string_view::npos) {
        v.build = std::string(s.substr(plus + 1));
        if (!valid_identifiers(v.build, false))
            return std::unexpected(Error(fmt::format("invalid build metadata in version \"{}\"", text)));
        s = s.substr(0, plus);
    }
    // Only the first '-' separates; later ones belong to the pre-release, so "1.0.0-a-b" gives
    // "a-b".
    if (auto dash = s.find('-'); dash != std::string_view::npos) {
        v.pre = std::string(s.substr(dash + 1));
        if (!valid_identifiers(v.pre, true))
            return std::unexpected(Error(fmt::format("invalid pre-release identifier in version \"{}\"", text)));
        s = s.substr(0, dash);
    }
    auto parts = split(s, '.');
    if (parts.size() != 3)
        return std::unexpected(
            Error(fmt::format("version \"{}\" must have three numbers: major.minor.patch", text)));
    auto major = parse_number(parts[0], "major");
    if (!major) return std::unexpected(major.error());
    auto minor = parse_number(parts[1], "minor");
    if (!minor) return std::unexpected(minor.error());
    auto patch = parse_number(parts[2], "patch");
    if (!patch) return std::unexpected(patch.error());
    v.major = *major;
    v.minor = *minor;
    v.patch = *patch;
    return v;
}

std::string Version::to_string() const {
    std::string s = fmt::format("{}.{}.{}", major, minor, patch);
    if (!pre.empty()) s += "-" + pre;
    if (!build.empty()) s += "+" + build;
    return s;
}

// Build metadata takes no part, so "1.0.0+a" and "1.0.0+b" are equivalent under this operator.
std::strong_ordering Version::operator<=>(const Version& o) const {
    if (auto c = major <=> o.major; c != 0) return c;
    if (auto c = minor <=> o.minor; c != 0) return c;
    if (auto c = patch <=> o.patch; c != 0) return c;
    return compare_pre(pre, o.pre);
}

// The caret is optional: "^1.2" and "1.2" parse alike. Omitted numbers become zero, but `parts_`
// remembers how many were written, because `matches` treats "0", "0.0" and "0.0.0" differently.
Result<CaretRequirement> CaretRequirement::parse(std::string_view text) {
    std::string_view s = trim_ascii(text);
    if (!s.empty() && s[0] == '^') s = trim_ascii(s.substr(1));
    CaretRequirement r;
    std::string_view core = s;
    std::string_view pre;
    if (auto dash = s.find('-'); dash != std::string_view::npos) {
        core = s.substr(0, dash);
        pre = s.substr(dash + 1);
    }
    auto parts = split(core, '.');
    if (parts.empty() || parts.size() > 3 || core.empty())
        return std::unexpected(Error(fmt::format("invalid version requirement \"{}\"", text)));
    std::uint64_t nums[3] = {0, 0, 0};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        auto n = parse_number(parts[i], i == 0 ? "major" : i == 1 ? "minor" : "patch");
        if (!n) return std::unexpected(n.error());
        nums[i] = *n;
    }
    // A pre-release belongs to one exact version, so "1.2-rc" is refused.
    if (!pre.empty() && parts.size() != 3)
        return std::unexpected(Error(fmt::format("invalid version requirement \"{}\"", text)));
    r.parts_ = static_cast<int>(parts.size());
    r.base_.major = nums[0];
    r.base_.minor = nums[1];
    r.base_.patch = nums[2];
    r.base_.pre = std::string(pre);
    return r;
}

bool CaretRequirement::matches(const Version& v) const {
    // A pre-release matches only if the requirement names one on the same three numbers:
    // "^1.2.3-rc.1" can accept 1.2.3-rc.2 but not 1.3.0-rc.1, and "^1.2.3" accepts neither.
    if (!v.pre.empty()) {
        if (base_.pre.empty() || v.major != base_.major || v.minor != base_.minor || v.patch != base_.patch)
            return false;
    }
    if (v < base_) return false;
    // The leftmost nonzero number written must stay fixed: "^1.2.3" accepts 1.9.0 but not 2.0.0,
    // "^0.2.3" accepts 0.2.9 but not 0.3.0, and "^0.0.3" accepts no patch but 3. If all written
    // numbers are zero, the last one is fixed: "0" accepts 0.7.1, and "0.0" accepts 0.0.5.
    if (base_.major > 0 || parts_ == 1) return v.major == base_.major;
    if (base_.minor > 0 || parts_ == 2) return v.major == 0 && v.minor == base_.minor;
    return v.major == 0 && v.minor == 0 && v.patch == base_.patch;
}

}  // namespace vokra::common
