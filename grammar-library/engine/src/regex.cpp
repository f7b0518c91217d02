#include "grammar/engine/regex.hpp"

#include <fmt/format.h>

#include "vokra/common/log.hpp"
#include "vokra/common/regex.hpp"
#include "vokra/common/text.hpp"

namespace grammar {

struct Regex::Impl {
    std::string source;
    vokra::common::Regex compiled;
};

namespace {

constexpr std::string_view kWordMembers = R"(\p{Alphabetic}\p{M}\p{Nd}\p{Pc}\x{200C}\x{200D})";

Captures captures_of(const vokra::common::Regex::Match& m, std::size_t groups) {
    Captures caps;
    caps.reserve(groups);
    for (std::size_t g = 0; g < groups; ++g) {
        if (const auto range = m.group(g)) {
            caps.emplace_back(ByteRange{static_cast<std::uint32_t>(range->first), static_cast<std::uint32_t>(range->second)});
        } else {
            caps.emplace_back(std::nullopt);
        }
    }
    return caps;
}

}  // namespace

std::string translate_regex_source(std::string_view s) {
    std::string out;
    out.reserve(s.size() + 16);
    bool in_class = false;
    bool quoting = false;  // inside \Q ... \E
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (quoting) {
            if (c == '\\' && i + 1 < s.size() && s[i + 1] == 'E') {
                quoting = false;
                out += "\\E";
                ++i;
            } else {
                out += c;
            }
            continue;
        }
        if (c == '\\' && i + 1 < s.size()) {
            const char e = s[i + 1];
            ++i;
            switch (e) {
            case 'Q':
                quoting = true;
                out += "\\Q";
                break;
            case 'w':
                if (in_class) {
                    out += kWordMembers;
                } else {
                    out += '[';
                    out += kWordMembers;
                    out += ']';
                }
                break;
            case 'W':
                // Inside a class a negated union has no member form; the
                // engine's own Unicode \W is kept there.
                if (in_class) {
                    out += "\\W";
                } else {
                    out += "[^";
                    out += kWordMembers;
                    out += ']';
                }
                break;
            case 's':
                out += "\\p{White_Space}";
                break;
            case 'S':
                out += "\\P{White_Space}";
                break;
            default:
                out += '\\';
                out += e;
            }
            continue;
        }
        if (in_class) {
            if (c == '[' && i + 1 < s.size() && s[i + 1] == ':') {
                // POSIX class [:name:] inside a bracket expression.
                const auto close = s.find(":]", i + 2);
                if (close != std::string_view::npos) {
                    out.append(s.substr(i, close + 2 - i));
                    i = close + 1;
                    continue;
                }
            }
            if (c == ']') in_class = false;
            out += c;
            continue;
        }
        if (c == '[') {
            in_class = true;
            out += c;
            // A leading ']' (after an optional '^') is a literal member.
            if (i + 1 < s.size() && s[i + 1] == '^') {
                out += '^';
                ++i;
            }
            if (i + 1 < s.size() && s[i + 1] == ']') {
                out += ']';
                ++i;
            }
            continue;
        }
        out += c;
    }
    return out;
}

bool Regex::has_literal_capital(std::string_view source) noexcept {
    for (std::size_t i = 0; i < source.size(); ++i) {
        const char c = source[i];
        if (c == '\\') {
            // The escaped character, and the braced name of \p{..}, \P{..},
            // \x{..}, \N{..}, are not literals.
            ++i;
            if (i + 1 < source.size() && source[i + 1] == '{') {
                const auto close = source.find('}', i + 1);
                if (close == std::string_view::npos) return false;
                i = close;
            }
            continue;
        }
        if (c >= 'A' && c <= 'Z') return true;
    }
    return false;
}

GrammarResult<Regex> Regex::compile(std::string_view source, Case letter_case) {
    const vokra::common::Regex::Options options{.caseless = letter_case == Case::Insensitive,
                                                .dollar_end_only = true,
                                                .nesting_limit = kNestingLimit,
                                                .match_heap_limit_kib = kMatchHeapLimitKiB};
    auto compiled = vokra::common::Regex::compile(translate_regex_source(source), options);
    if (!compiled) {
        return std::unexpected(
            message_error(fmt::format("regex parse error: {} in expression {}", compiled.error().message, source)));
    }
    if (compiled->compiled_size() > kMaxCompiledBytes) {
        return std::unexpected(message_error(fmt::format("compiled regex exceeds size limit of {} bytes: {}", kMaxCompiledBytes, source)));
    }
    return Regex(std::make_shared<Impl>(Impl{std::string(source), std::move(*compiled)}));
}

std::size_t Regex::group_count() const noexcept { return impl_->compiled.group_count(); }
const std::string& Regex::source() const noexcept { return impl_->source; }

std::size_t Regex::next_char(std::string_view text, std::size_t at) noexcept {
    if (at >= text.size()) return text.size() + 1;
    ++at;
    while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
    return at;
}

bool Regex::valid_utf8(std::string_view text) noexcept { return vokra::common::is_valid_utf8(text); }

std::optional<Captures> Regex::find_at(std::string_view text, std::size_t from, Utf8 utf8) const {
    std::string stopped;
    const auto m = impl_->compiled.find_at(
        text, from, utf8 == Utf8::Check ? vokra::common::Regex::Utf8::Check : vokra::common::Regex::Utf8::Trusted,
        &stopped);
    if (!m) {
        if (!stopped.empty()) vokra::common::log::warn("grammar::regex", "search of {} stopped: {}", impl_->source, stopped);
        return std::nullopt;
    }
    return captures_of(*m, impl_->compiled.group_count());
}

SmallVec<std::uint32_t, 8> Regex::match_ends_at(std::string_view text, std::size_t start) const {
    SmallVec<std::uint32_t, 8> ends;
    for (const std::size_t end : impl_->compiled.match_ends(text, start, vokra::common::Regex::Utf8::Trusted)) {
        ends.push_back(static_cast<std::uint32_t>(end));
    }
    return ends;
}

std::optional<Captures> Regex::find_between(std::string_view text, std::size_t start, std::size_t end) const {
    const auto m = impl_->compiled.find_between(text, start, end, vokra::common::Regex::Utf8::Trusted);
    if (!m) return std::nullopt;
    return captures_of(*m, impl_->compiled.group_count());
}

GrammarResult<std::vector<std::vector<std::optional<std::string_view>>>> capture_groups_or_error(const Regex& re,
                                                                                        std::string_view text) {
    std::vector<std::vector<std::optional<std::string_view>>> all;
    re.for_each_match(text, [&](const Captures& caps) {
        std::vector<std::optional<std::string_view>> groups;
        groups.reserve(caps.size());
        for (const auto& g : caps) {
            if (g) {
                groups.emplace_back(text.substr(g->start, g->size()));
            } else {
                groups.emplace_back(std::nullopt);
            }
        }
        all.push_back(std::move(groups));
        return true;
    });
    return all;
}

}  // namespace grammar
