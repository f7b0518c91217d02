#define PCRE2_CODE_UNIT_WIDTH 8
#include "grammar/engine/regex.hpp"

#include <pcre2.h>

#include <fmt/format.h>

#include <array>
#include <cstdlib>

#include "vokra/common/check.hpp"
#include "vokra/common/log.hpp"
#include "vokra/common/text.hpp"
#include "vokra/common/utf8.hpp"

namespace grammar {

struct Regex::Impl {
    std::string source;
    pcre2_code* code = nullptr;
    std::size_t groups = 1;  // group 0 included
    bool jit = false;
    ~Impl() { pcre2_code_free(code); }
};

namespace {

constexpr std::string_view kWordMembers = R"(\p{Alphabetic}\p{M}\p{Nd}\p{Pc}\x{200C}\x{200D})";

// Scratch space of one thread: match data large enough for the widest
// expression seen so far, a JIT stack and a match context that uses it.
struct ThreadScratch {
    pcre2_match_data* data = nullptr;
    std::uint32_t pairs = 0;
    pcre2_jit_stack* jit_stack = nullptr;
    pcre2_match_context* context = nullptr;

    ThreadScratch() {
        context = pcre2_match_context_create(nullptr);
        jit_stack = pcre2_jit_stack_create(32 * 1024, 2 * 1024 * 1024, nullptr);
        vokra::common::check_invariant(context != nullptr && jit_stack != nullptr, "regex: no memory for a match context");
        pcre2_jit_stack_assign(context, nullptr, jit_stack);
        pcre2_set_heap_limit(context, Regex::kMatchHeapLimitKiB);
    }
    ~ThreadScratch() {
        pcre2_match_data_free(data);
        pcre2_jit_stack_free(jit_stack);
        pcre2_match_context_free(context);
    }
    pcre2_match_data* match_data(std::uint32_t wanted) {
        if (wanted > pairs) {
            pcre2_match_data_free(data);
            pairs = wanted < 8 ? 8 : wanted;
            data = pcre2_match_data_create(pairs, nullptr);
            vokra::common::check_invariant(data != nullptr, "regex: no memory for match data");
        }
        return data;
    }
};

ThreadScratch& scratch() {
    thread_local ThreadScratch s;
    return s;
}

std::string pcre2_message(int code) {
    std::array<PCRE2_UCHAR, 256> buf{};
    pcre2_get_error_message(code, buf.data(), buf.size());
    return reinterpret_cast<const char*>(buf.data());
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
    const std::string translated = translate_regex_source(source);
    pcre2_compile_context* cctx = pcre2_compile_context_create(nullptr);
    vokra::common::check_invariant(cctx != nullptr, "regex: no memory for a compile context");
    pcre2_set_parens_nest_limit(cctx, kNestingLimit);
    int err = 0;
    PCRE2_SIZE err_offset = 0;
    pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(translated.data()), translated.size(),
                                     PCRE2_UTF | PCRE2_UCP | PCRE2_DOLLAR_ENDONLY |
                                         (letter_case == Case::Insensitive ? PCRE2_CASELESS : 0u),
                                     &err, &err_offset, cctx);
    pcre2_compile_context_free(cctx);
    if (code == nullptr) {
        return std::unexpected(message_error(fmt::format("regex parse error: {} in expression {}", pcre2_message(err), source)));
    }
    auto impl = std::make_shared<Impl>();
    impl->source = std::string(source);
    impl->code = code;
    std::size_t size = 0;
    pcre2_pattern_info(code, PCRE2_INFO_SIZE, &size);
    if (size > kMaxCompiledBytes) {
        return std::unexpected(message_error(fmt::format("compiled regex exceeds size limit of {} bytes: {}", kMaxCompiledBytes, source)));
    }
    std::uint32_t captures = 0;
    pcre2_pattern_info(code, PCRE2_INFO_CAPTURECOUNT, &captures);
    impl->groups = captures + 1;
    impl->jit = pcre2_jit_compile(code, PCRE2_JIT_COMPLETE) == 0;
    return Regex(std::move(impl));
}

std::size_t Regex::group_count() const noexcept { return impl_->groups; }
const std::string& Regex::source() const noexcept { return impl_->source; }

std::size_t Regex::next_char(std::string_view text, std::size_t at) noexcept {
    if (at >= text.size()) return text.size() + 1;
    ++at;
    while (at < text.size() && !vokra::common::is_utf8_boundary(text, at)) ++at;
    return at;
}

bool Regex::valid_utf8(std::string_view text) noexcept { return vokra::common::is_valid_utf8(text); }

std::optional<Captures> Regex::find_at(std::string_view text, std::size_t from, Utf8 utf8) const {
    if (from > text.size()) return std::nullopt;
    if (utf8 == Utf8::Check && !valid_utf8(text)) return std::nullopt;
    if (!vokra::common::is_utf8_boundary(text, from)) return std::nullopt;
    ThreadScratch& s = scratch();
    pcre2_match_data* data = s.match_data(static_cast<std::uint32_t>(impl_->groups));
    // The text is known to be well-formed here: the engine need not check
    // it again on every search of an iteration.
    const int rc = pcre2_match(impl_->code, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), from,
                               PCRE2_NO_UTF_CHECK, data, s.context);
    if (rc == PCRE2_ERROR_NOMATCH) return std::nullopt;
    if (rc < 0) {
        // A matching limit (heap, backtracking, JIT stack): no match can be
        // given for this search.
        vokra::common::log::warn("grammar::regex", "search of {} stopped: {}", impl_->source, pcre2_message(rc));
        return std::nullopt;
    }
    const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(data);
    Captures caps;
    caps.reserve(impl_->groups);
    // rc counts up to the highest group that was set; the rest are unset.
    for (std::size_t g = 0; g < impl_->groups; ++g) {
        if (g >= static_cast<std::size_t>(rc) || ov[2 * g] == PCRE2_UNSET) {
            caps.emplace_back(std::nullopt);
        } else {
            caps.emplace_back(ByteRange{static_cast<std::uint32_t>(ov[2 * g]), static_cast<std::uint32_t>(ov[2 * g + 1])});
        }
    }
    return caps;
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
