/*
 * Checks escaping and shortening of text for logs, integer parsing, thread naming and semantic
 * versions, mostly through tables of inputs and expected results. Parsers return a result that
 * holds either a value or an error, so tests assert which one it is before reading it. Table loops
 * add the input to their failure messages, because one failing line serves many cases.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

#include "vokra/common/semver.hpp"
#include "vokra/common/text.hpp"
#include "vokra/common/thread.hpp"

using namespace vokra::common;

TEST(Text, EscapeControlKeepsTerminalEscapesOutOfLogs) {
    // The backslash is doubled too, so an escaped newline can't be confused with a backslash and
    // an n that were in the text.
    EXPECT_EQ(escape_control("a\x1b[31mred\n\\"), "a\\u001b[31mred\\n\\\\");
    EXPECT_EQ(escape_control("caf\xc3\xa9"), "caf\xc3\xa9");
    // A C1 escape introducer, the line separator and a right-to-left override.
    EXPECT_EQ(escape_control("a\xc2\x9b" "31mb\xe2\x80\xa8" "c\xe2\x80\xae" "d"), "a\\u009b31mb\\u2028c\\u202ed");
    EXPECT_EQ(escape_control("\xc2\xa0\xe2\x80\x8b\xff"), "\xc2\xa0\xe2\x80\x8b\xff");  // printable, invisible or invalid: kept
    // The quoted form writes code points in braces without padding, where escape_control writes
    // four digits. The literals are split because a hex escape takes in all the hex digits after
    // it, and b, c and d are hex digits.
    EXPECT_EQ(debug_quoted("a\xc2\x9b" "b\xe2\x80\xa8" "c\xe2\x80\xae" "d\xc3\xa9"), "\"a\\u{9b}b\\u{2028}c\\u{202e}d\xc3\xa9\"");
}

// Values from requests reach log lines through shown_value: cut by
// characters, never inside a UTF-8 sequence, escaped after the cut.
TEST(Text, ShownValueCutsLongValuesAtACharacter) {
    // Forty characters is the longest value shown whole; a 41st brings the dots. In the last case
    // the cut keeps a, the newline, b and 37 letters, which is 40, and only then does the newline
    // grow into two characters.
    const std::string forty(40, 'a');
    struct Case {
        std::string value;
        std::string shown;
    } cases[] = {
        {"", ""},
        {"kitchen", "kitchen"},
        {forty, forty},
        {forty + "b", forty + "..."},
        {std::string(1'000'000, 'x'), std::string(40, 'x') + "..."},
        // 39 ASCII letters then "é" (2 bytes) ends at the 40th character.
        {std::string(39, 'a') + "\xc3\xa9\xc3\xa9", std::string(39, 'a') + "\xc3\xa9..."},
        {"a\nb" + forty, "a\\nb" + std::string(37, 'a') + "..."},
    };
    for (const auto& c : cases) {
        // Shortened so that a failure in the million-character case doesn't flood the output.
        SCOPED_TRACE(c.value.substr(0, 50));
        EXPECT_EQ(shown_value(c.value), c.shown);
    }
}

TEST(Text, ParseI32TakesOneSignedDecimalAndNamesWhatIsWrong) {
    // An empty value means the text must be refused with exactly this error.
    struct Case {
        std::string_view text;
        std::optional<std::int32_t> value;
        std::string_view error;
    };
    // A bad character outranks overflow: the long run of nines ending in x is an invalid digit,
    // while the same run without it is too large. Each limit is tried at its last good value and
    // one past it.
    const Case cases[] = {
        {"7", 7, ""},
        {"+7", 7, ""},
        {"-12", -12, ""},
        {"007", 7, ""},
        {"2147483647", 2147483647, ""},
        {"-2147483648", std::numeric_limits<std::int32_t>::min(), ""},
        {"", {}, "cannot parse integer from empty string"},
        {"+", {}, "invalid digit found in string"},
        {"+-1", {}, "invalid digit found in string"},
        {" 7", {}, "invalid digit found in string"},
        {"7x", {}, "invalid digit found in string"},
        {"99999999999999999999999x", {}, "invalid digit found in string"},
        {"2147483648", {}, "number too large to fit in target type"},
        {"99999999999999999999999", {}, "number too large to fit in target type"},
        {"-2147483649", {}, "number too small to fit in target type"},
    };
    for (const Case& c : cases) {
        const auto parsed = parse_i32(c.text);
        if (c.value) {
            ASSERT_TRUE(parsed) << c.text << ": " << parsed.error().display();
            EXPECT_EQ(*parsed, *c.value) << c.text;
        } else {
            ASSERT_FALSE(parsed) << c.text;
            EXPECT_EQ(parsed.error().display(), c.error) << c.text;
        }
    }
}

TEST(Thread, SpawnSetsTheName) {
    std::string seen;
    // The name has 18 characters, more than the 15 that a Linux kernel thread name holds, yet it
    // must come back whole.
    auto t = spawn("asr.event_receiver", [&] { seen = current_thread_name(); });
    // The join also makes the thread's write to the string visible before it is read here.
    t.join();
    EXPECT_EQ(seen, "asr.event_receiver");
}

TEST(Semver, ParseAndWrite) {
    auto v = Version::parse("1.2.3-rc.1+build.5");
    ASSERT_TRUE(v) << v.error().display();
    EXPECT_EQ(v->major, 1u);
    EXPECT_EQ(v->pre, "rc.1");
    EXPECT_EQ(v->to_string(), "1.2.3-rc.1+build.5");
    // Refused in turn: nothing, a part too few, a part too many, a leading zero, a letter, an
    // empty pre-release and a pre-release number with a leading zero.
    for (const char* bad : {"", "1.2", "1.2.3.4", "01.2.3", "1.x.3", "1.2.3-", "1.2.3-01"})
        EXPECT_FALSE(Version::parse(bad)) << bad;
}

TEST(Semver, OrderingFollowsPrecedence) {
    // Dereferences without a check, so pass it well-formed versions only.
    auto v = [](const char* s) { return *Version::parse(s); };
    EXPECT_LT(v("1.0.0-alpha"), v("1.0.0-alpha.1"));
    EXPECT_LT(v("1.0.0-alpha.1"), v("1.0.0-alpha.beta"));
    // Numeric parts compare as numbers; as text, 11 would sort before 2.
    EXPECT_LT(v("1.0.0-beta.2"), v("1.0.0-beta.11"));
    EXPECT_LT(v("1.0.0-rc.1"), v("1.0.0"));
    // Build metadata takes no part in equality although to_string writes it, so equal versions can
    // print differently.
    EXPECT_EQ(v("1.0.0+a"), v("1.0.0+b"));
}

TEST(Semver, CaretRequirement) {
    // The leftmost nonzero part must stay the same: ^0.24.3 stops before 0.25.0 and ^0.0.3 refuses
    // even 0.0.4. A pre-release inside the range, such as 0.24.4-rc.1, is refused unless the
    // requirement names a pre-release of the same version itself.
    struct Case {
        const char* req;
        const char* version;
        bool matches;
    } cases[] = {
        {"^0.24.3", "0.24.3", true},  {"^0.24.3", "0.24.9", true},  {"^0.24.3", "0.25.0", false},
        {"^0.24.3", "0.24.2", false}, {"^1.2.3", "1.9.0", true},    {"^1.2.3", "2.0.0", false},
        {"^0.0.3", "0.0.4", false},   {"^0.24.3", "0.24.4-rc.1", false}, {"^1", "1.5.0", true},
        {"^0.24.3-rc.1", "0.24.3-rc.2", true},
    };
    for (const auto& c : cases) {
        auto r = CaretRequirement::parse(c.req);
        ASSERT_TRUE(r) << c.req;
        EXPECT_EQ(r->matches(*Version::parse(c.version)), c.matches) << c.req << " vs " << c.version;
    }
}
