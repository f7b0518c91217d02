#define PCRE2_CODE_UNIT_WIDTH 8
#include "vokra/common/regex/regex.hpp"

#include <pcre2.h>

#include <array>
#include <mutex>

#include "vokra/common/check.hpp"
#include "vokra/common/text.hpp"
#include "vokra/common/utf8.hpp"

namespace vokra::common::regex {

struct Regex::Impl {
    pcre2_code* code = nullptr;
    std::size_t groups = 1;  // group 0 included
    std::size_t heap_limit_kib = 0;
    std::string pattern;
    std::uint32_t flags = 0;
    // The expression compiled for the automaton search, on first use: the
    // normal compile makes a repetition possessive where that cannot change
    // the leftmost-first match, which would hide the shorter ends.
    mutable std::once_flag every_end_once;
    mutable pcre2_code* every_end = nullptr;
    // The expression compiled anchored, with JIT where the platform has it:
    // whether any match starts at a place is asked before the automaton
    // search, which is many times slower and finds nothing at most places.
    mutable pcre2_code* anchored = nullptr;
    // Whether JIT compiled `code` and `anchored`: their searches then go to
    // the compiled code directly, past the checks of the general entry
    // point, which the many short searches of a sentence would each pay.
    bool code_jitted = false;
    mutable bool anchored_jitted = false;
    // The expression compiled to start where the search starts and end
    // where the text given to it ends, every repetition free to give back:
    // whether a match spans a given stretch is one search, where the
    // automaton would list every end from the start.
    mutable std::once_flag between_once;
    mutable pcre2_code* between = nullptr;
    mutable bool between_jitted = false;
    ~Impl() {
        pcre2_code_free(code);
        pcre2_code_free(every_end);
        pcre2_code_free(anchored);
        pcre2_code_free(between);
    }
};

namespace {

// A search of well-formed text (checked by the caller, or trusted).
int search(pcre2_code* code, bool jitted, std::string_view text, std::size_t from, std::uint32_t options,
           pcre2_match_data* data, pcre2_match_context* context) {
    const auto* subject = reinterpret_cast<PCRE2_SPTR>(text.data());
    if (jitted) return pcre2_jit_match(code, subject, text.size(), from, options, data, context);
    return pcre2_match(code, subject, text.size(), from, options | PCRE2_NO_UTF_CHECK, data, context);
}

// Scratch space of one thread: match data large enough for the widest
// expression seen so far, a JIT stack, and two match contexts that use it:
// one with the engine's default limits, one whose heap limit is set for
// each search of an expression that has its own.
struct ThreadScratch {
    pcre2_match_data* data = nullptr;
    std::uint32_t pairs = 0;
    // The room for the ends of one automaton search, of a fixed size: how
    // many it holds decides which ends are listed (the longest).
    static constexpr std::uint32_t kMostEnds = 32;
    pcre2_match_data* ends = nullptr;
    pcre2_jit_stack* jit_stack = nullptr;
    pcre2_match_context* context = nullptr;
    pcre2_match_context* limited = nullptr;

    ThreadScratch() {
        context = pcre2_match_context_create(nullptr);
        limited = pcre2_match_context_create(nullptr);
        jit_stack = pcre2_jit_stack_create(32 * 1024, 2 * 1024 * 1024, nullptr);
        check_invariant(context != nullptr && limited != nullptr && jit_stack != nullptr, "regex: no memory for a match context");
        pcre2_jit_stack_assign(context, nullptr, jit_stack);
        pcre2_jit_stack_assign(limited, nullptr, jit_stack);
    }
    ~ThreadScratch() {
        pcre2_match_data_free(data);
        pcre2_match_data_free(ends);
        pcre2_jit_stack_free(jit_stack);
        pcre2_match_context_free(limited);
        pcre2_match_context_free(context);
    }
    pcre2_match_context* context_for(std::size_t heap_limit_kib) {
        if (heap_limit_kib == 0) return context;
        pcre2_set_heap_limit(limited, static_cast<std::uint32_t>(heap_limit_kib));
        return limited;
    }
    pcre2_match_data* ends_data() {
        if (ends == nullptr) {
            ends = pcre2_match_data_create(kMostEnds, nullptr);
            check_invariant(ends != nullptr, "regex: no memory for match data");
        }
        return ends;
    }
    pcre2_match_data* match_data(std::uint32_t wanted) {
        if (wanted > pairs) {
            pcre2_match_data_free(data);
            pairs = wanted < 8 ? 8 : wanted;
            data = pcre2_match_data_create(pairs, nullptr);
            check_invariant(data != nullptr, "regex: no memory for match data");
        }
        return data;
    }
};

ThreadScratch& scratch() {
    thread_local ThreadScratch s;
    return s;
}

std::string engine_message(int code) {
    std::array<PCRE2_UCHAR, 256> buf{};
    pcre2_get_error_message(code, buf.data(), buf.size());
    return reinterpret_cast<const char*>(buf.data());
}

}  // namespace

Result<Regex, Regex::CompileError> Regex::compile(std::string_view pattern, const Options& options) {
    pcre2_compile_context* cctx = pcre2_compile_context_create(nullptr);
    check_invariant(cctx != nullptr, "regex: no memory for a compile context");
    pcre2_set_parens_nest_limit(cctx, options.nesting_limit);
    std::uint32_t flags = PCRE2_UTF | PCRE2_UCP;
    if (options.caseless) flags |= PCRE2_CASELESS;
    if (options.dollar_end_only) flags |= PCRE2_DOLLAR_ENDONLY;
    int err = 0;
    PCRE2_SIZE err_offset = 0;
    pcre2_code* code =
        pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), flags, &err, &err_offset, cctx);
    pcre2_compile_context_free(cctx);
    if (code == nullptr) return std::unexpected(CompileError{engine_message(err), err_offset});
    auto impl = std::make_shared<Impl>();
    impl->code = code;
    impl->heap_limit_kib = options.match_heap_limit_kib;
    impl->pattern = std::string(pattern);
    impl->flags = flags;
    std::uint32_t captures = 0;
    pcre2_pattern_info(code, PCRE2_INFO_CAPTURECOUNT, &captures);
    impl->groups = captures + 1;
    // Without JIT the interpreter matches the same; JIT is only faster.
    impl->code_jitted = pcre2_jit_compile(code, PCRE2_JIT_COMPLETE) == 0;
    return Regex(std::move(impl));
}

std::size_t Regex::group_count() const noexcept { return impl_->groups; }

std::size_t Regex::compiled_size() const noexcept {
    std::size_t size = 0;
    pcre2_pattern_info(impl_->code, PCRE2_INFO_SIZE, &size);
    return size;
}

std::optional<std::size_t> Regex::group_number(std::string_view name) const {
    const std::string terminated(name);
    const int n = pcre2_substring_number_from_name(impl_->code, reinterpret_cast<PCRE2_SPTR>(terminated.c_str()));
    if (n < 0) return std::nullopt;
    return static_cast<std::size_t>(n);
}

std::optional<std::pair<std::size_t, std::size_t>> Regex::Match::group(std::size_t index) const noexcept {
    if (index >= set_ || offsets_[2 * index] == PCRE2_UNSET) return std::nullopt;
    return std::pair<std::size_t, std::size_t>{offsets_[2 * index], offsets_[2 * index + 1]};
}

std::optional<Regex::Match> Regex::find_at(std::string_view text, std::size_t from, Utf8 utf8,
                                           std::string* stopped) const {
    if (from > text.size()) return std::nullopt;
    if (utf8 == Utf8::Check && !is_valid_utf8(text)) return std::nullopt;
    if (!is_utf8_boundary(text, from)) return std::nullopt;
    ThreadScratch& s = scratch();
    pcre2_match_data* data = s.match_data(static_cast<std::uint32_t>(impl_->groups));
    // The text is known to be well-formed here: the engine need not check
    // it again on every search of an iteration.
    const int rc = search(impl_->code, impl_->code_jitted, text, from, 0, data, s.context_for(impl_->heap_limit_kib));
    if (rc == PCRE2_ERROR_NOMATCH) return std::nullopt;
    if (rc < 0) {
        // A matching limit (heap, backtracking, JIT stack): no match can be
        // given for this search.
        if (stopped != nullptr) *stopped = engine_message(rc);
        return std::nullopt;
    }
    return Match(pcre2_get_ovector_pointer(data), static_cast<std::size_t>(rc));
}

namespace {

// Whether a search may start at `at` in `text`: inside the text, on the first
// byte of a character, in well-formed text when it is to be checked.
bool searchable(std::string_view text, std::size_t at, Regex::Utf8 utf8) {
    if (at > text.size()) return false;
    if (utf8 == Regex::Utf8::Check && !is_valid_utf8(text)) return false;
    return is_utf8_boundary(text, at);
}

// The expression compiled again with more options, for the searches that
// need them; JIT-compiled too when `jitted` is given (and then set), null
// when the engine refuses it.
pcre2_code* compile_variant(const Regex::Impl& impl, std::uint32_t options, bool* jitted) {
    int err = 0;
    PCRE2_SIZE err_offset = 0;
    pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(impl.pattern.data()), impl.pattern.size(),
                                     impl.flags | options, &err, &err_offset, nullptr);
    if (code != nullptr && jitted != nullptr) *jitted = pcre2_jit_compile(code, PCRE2_JIT_COMPLETE) == 0;
    return code;
}

}  // namespace

std::vector<std::size_t> Regex::match_ends(std::string_view text, std::size_t start, Utf8 utf8) const {
    std::vector<std::size_t> ends;
    if (!searchable(text, start, utf8)) return ends;
    std::call_once(impl_->every_end_once, [&] {
        impl_->every_end = compile_variant(*impl_, PCRE2_NO_AUTO_POSSESS, nullptr);
        impl_->anchored = compile_variant(*impl_, PCRE2_ANCHORED, &impl_->anchored_jitted);
    });
    if (impl_->every_end == nullptr) return ends;
    if (impl_->anchored != nullptr) {
        // No way to match from `start` at all: no end either. A search that
        // hits a limit tells nothing, and the automaton decides.
        ThreadScratch& s = scratch();
        const int found = search(impl_->anchored, impl_->anchored_jitted, text, start, 0,
                                 s.match_data(static_cast<std::uint32_t>(impl_->groups)),
                                 s.context_for(impl_->heap_limit_kib));
        if (found == PCRE2_ERROR_NOMATCH) return ends;
    }
    // The automaton search follows every alternative at once and reports
    // each match it ends, longest first.
    pcre2_match_data* data = scratch().ends_data();
    // Room for the alternatives followed at once; an expression that follows
    // more of them (a long list repeated, "(?:을|를|이|...)*") is tried again
    // with more room rather than found to match nothing. The thread keeps
    // the room it grew to, so that such an expression pays for it once.
    constexpr std::size_t kFirstRoom = 512, kMostRoom = 512 * 512;
    thread_local std::vector<int> workspace(kFirstRoom);
    const auto run = [&] {
        return pcre2_dfa_match(impl_->every_end, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), start,
                               PCRE2_ANCHORED | PCRE2_NO_UTF_CHECK, data, scratch().context_for(impl_->heap_limit_kib),
                               workspace.data(), workspace.size());
    };
    int rc = run();
    while (rc == PCRE2_ERROR_DFA_WSSIZE && workspace.size() < kMostRoom) {
        workspace.assign(workspace.size() * 8, 0);
        rc = run();
    }
    if (rc >= 0) {
        const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(data);
        // 0: more matches than the vector holds; the longest are there.
        const int stored = rc == 0 ? static_cast<int>(ThreadScratch::kMostEnds) : rc;
        for (int i = 0; i < stored; ++i) ends.push_back(ov[2 * i + 1]);
    }
    return ends;
}

bool Regex::matches_between(std::string_view text, std::size_t start, std::size_t end, Utf8 utf8) const {
    if (start > end || end > text.size() || !searchable(text, start, utf8) || !is_utf8_boundary(text, end)) {
        return false;
    }
    std::call_once(impl_->between_once, [&] {
        impl_->between = compile_variant(*impl_, PCRE2_ANCHORED | PCRE2_ENDANCHORED | PCRE2_NO_AUTO_POSSESS,
                                         &impl_->between_jitted);
    });
    if (impl_->between == nullptr) return false;
    ThreadScratch& s = scratch();
    return search(impl_->between, impl_->between_jitted, text.substr(0, end), start, 0,
                  s.match_data(static_cast<std::uint32_t>(impl_->groups)), s.context_for(impl_->heap_limit_kib)) >= 0;
}

std::optional<Regex::Match> Regex::find_between(std::string_view text, std::size_t start, std::size_t end,
                                                Utf8 utf8) const {
    if (start > end || end > text.size() || !searchable(text, start, utf8)) return std::nullopt;
    ThreadScratch& s = scratch();
    pcre2_match_data* data = s.match_data(static_cast<std::uint32_t>(impl_->groups));
    const int rc = pcre2_match(impl_->code, reinterpret_cast<PCRE2_SPTR>(text.data()), end, start,
                               PCRE2_ANCHORED | PCRE2_ENDANCHORED | PCRE2_NO_UTF_CHECK, data,
                               s.context_for(impl_->heap_limit_kib));
    if (rc < 0) return std::nullopt;
    return Match(pcre2_get_ovector_pointer(data), static_cast<std::size_t>(rc));
}

}  // namespace vokra::common::regex
