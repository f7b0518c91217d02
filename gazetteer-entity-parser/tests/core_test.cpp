// Whitespace tokens, symbol tables, lookups and the derived stop words and
// edge cases.
#include "gazetteer_support.hpp"

using namespace gazetteer_test;

namespace {

// Collects tokens until the tokenizer gives none, so a test can compare the whole sequence at
// once, an empty one included.
std::vector<gz::TextToken> tokens_of(std::string_view text) {
    std::vector<gz::TextToken> out;
    auto tokenizer = gz::whitespace_tokenizer(text);
    while (auto t = tokenizer.next()) out.push_back(*t);
    return out;
}

}  // namespace

// Ranges count characters, not bytes. In the third case two spaces put "new" at 2 to 5, and the
// no-break space after it counts once although UTF-8 gives it two bytes, so "york" starts at 6.
TEST(WhitespaceTokenizer, SplitsOnUnicodeWhiteSpaceCountingCharacters) {
    using T = gz::TextToken;
    struct Case {
        std::string text;
        std::vector<gz::TextToken> tokens;
    };
    const std::vector<Case> cases = {
        {"", {}},
        {" \t\n\r\v\f", {}},
        {"  new\u00A0york  ", {T{{2, 5}, "new"}, T{{6, 10}, "york"}}},
        {"\u00E9 a", {T{{0, 1}, "\u00E9"}, T{{2, 3}, "a"}}},
        // Every other White_Space character separates, punctuation does not.
        {"a\u0085b\u1680c\u2000d\u200Ae\u2028f\u2029g\u202Fh\u205Fi\u3000j",
         {T{{0, 1}, "a"}, T{{2, 3}, "b"}, T{{4, 5}, "c"}, T{{6, 7}, "d"}, T{{8, 9}, "e"}, T{{10, 11}, "f"},
          T{{12, 13}, "g"}, T{{14, 15}, "h"}, T{{16, 17}, "i"}, T{{18, 19}, "j"}}},
        {"rock'n'roll, AC/DC!", {T{{0, 12}, "rock'n'roll,"}, T{{13, 19}, "AC/DC!"}}},
        // Zero-width space and the byte-order mark are not white space.
        {"a\u200Bb \uFEFFc", {T{{0, 3}, "a\u200Bb"}, T{{4, 6}, "\uFEFFc"}}},
        // Four-byte characters count once.
        {"\U0001F3B8 x", {T{{0, 1}, "\U0001F3B8"}, T{{2, 3}, "x"}}},
    };
    // The text is added to the failure message because all cases share this one check.
    for (const auto& c : cases) EXPECT_EQ(tokens_of(c.text), c.tokens) << c.text;
}

TEST(WhitespaceTokenizer, ToleratesMalformedBytes) {
    // A stray byte counts as one character and stays in its token.
    auto tokens = tokens_of("a\xFF b");
    // A fatal check, since the next lines index both tokens. "a" and the stray byte fill positions
    // 0 and 1, the space is 2, and "b" covers 3 to 4.
    ASSERT_EQ(tokens.size(), 2u);
    EXPECT_EQ(tokens[0].range, (gz::Range{0, 2}));
    EXPECT_EQ(tokens[1].range, (gz::Range{3, 4}));
}

TEST(SymbolTables, HandOutIndexesThatNeverComeBack) {
    gz::TokenSymbolTable tokens;
    EXPECT_EQ(tokens.add_symbol("new"), 0u);
    EXPECT_EQ(tokens.add_symbol("york"), 1u);
    EXPECT_EQ(tokens.add_symbol("new"), 0u);
    EXPECT_EQ(tokens.available_index, 2u);
    ASSERT_NE(tokens.find_index(1), nullptr);
    EXPECT_EQ(*tokens.find_index(1), "york");
    EXPECT_EQ(tokens.find_index(5), nullptr);
    // "new" gets 2 when added again, not its old 0, so an index left over somewhere cannot come to
    // mean another token. Removing an absent text changes nothing.
    tokens.remove_symbol("new");
    tokens.remove_symbol("absent");
    EXPECT_EQ(tokens.add_symbol("new"), 2u);
    // Byte order, a prefix first, bytes above 0x7F after ASCII.
    tokens.add_symbol("ne");
    tokens.add_symbol("\u00E9");
    tokens.add_symbol("Z");
    std::vector<std::string> order;
    for (const auto& [text, index] : tokens.string_to_index) order.push_back(text);
    EXPECT_EQ(order, (std::vector<std::string>{"Z", "ne", "new", "york", "\u00E9"}));

    gz::ResolvedSymbolTable resolved;
    EXPECT_EQ(resolved.add_symbol("Jazz"), 0u);
    EXPECT_EQ(resolved.add_symbol("Rock"), 1u);
    // Unlike the token table, this one gives a known text a new index. Two values may thus resolve
    // to the same text, and find_symbol returns a list.
    EXPECT_EQ(resolved.add_symbol("Jazz"), 2u);
    EXPECT_EQ(resolved.find_symbol("Jazz"), (std::vector<std::uint32_t>{0, 2}));
    EXPECT_TRUE(resolved.find_symbol("jazz").empty());
    // The result tells whether the index was present, so the second removal reports false.
    EXPECT_TRUE(resolved.remove_index(0));
    EXPECT_FALSE(resolved.remove_index(0));
    EXPECT_EQ(resolved.add_symbol("Pop"), 3u);
}

TEST(ParserCore, LookupsReportMissingEntries) {
    gz::Parser p = make_parser({"new york"}, 0.5f);
    auto tokens = p.get_tokens(0);
    ASSERT_TRUE(tokens.has_value());
    EXPECT_EQ((*tokens)->tokens, (std::vector<std::uint32_t>{0, 1}));
    auto missing = p.get_tokens(7);
    ASSERT_FALSE(missing.has_value());
    EXPECT_EQ(missing.error().message(), "Cannot find resolved value index 7 in `resolved_value_to_tokens`");
    EXPECT_EQ(missing.error().kind(), gz::ParserErrorKind::Lookup);

    // p is not const here, so the returned set can be changed, and the check through the table
    // shows that it is the stored set and not a copy.
    auto set = p.get_resolved_values(1);
    ASSERT_TRUE(set.has_value());
    (*set)->insert(5);  // the caller may change it
    EXPECT_TRUE(p.token_to_resolved_values.at(1).contains(5));
    // as_const selects the const overload, so the missing entry is checked on that path too.
    auto absent = std::as_const(p).get_resolved_values(9);
    ASSERT_FALSE(absent.has_value());
    EXPECT_EQ(absent.error().message(), "Cannot find token index 9 in `token_to_resolved_values`");
}

TEST(ParserCore, StopWordsAreTheMostSharedTokensPlusTheAdditionalOnes) {
    struct Case {
        const char* what;
        std::vector<std::string> values;
        std::size_t n_stop_words;
        std::vector<std::string> additional;
        std::set<std::string> stop_words;
        std::set<std::string> edge_cases;  // resolved values
    };
    // The expected edge cases are resolved values, here the raw text with "!" added. In the first
    // case "the who" is no edge case, because "the" is not a stop word there. In the fourth, the
    // limit of 10 exceeds the two tokens, so both become stop words and both values edge cases.
    const std::vector<Case> cases = {
        {"only additional words", {"the beatles", "the who"}, 0, {"who"}, {"who"}, {}},
        {"the most shared token",
         {"the beatles", "the who", "the rolling stones"}, 1, {}, {"the"}, {}},
        {"a value made of stop words",
         {"the beatles", "the who", "the rolling stones", "the"}, 1, {}, {"the"}, {"the!"}},
        {"more stop words than tokens",
         {"new york", "york"}, 10, {}, {"new", "york"}, {"new york!", "york!"}},
        {"an additional word that is no token", {"new york"}, 0, {"of"}, {"of"}, {}},
    };
    for (const auto& c : cases) {
        gz::Parser p = make_parser(c.values, 0.5f, c.additional, c.n_stop_words);
        std::set<std::string> stop_words, edge_cases;
        // Both lookups go from index to text, so the expectations need not depend on the order in
        // which indexes were given out.
        for (std::uint32_t t : p.stop_words) stop_words.insert(*p.tokens_symbol_table.find_index(t));
        for (std::uint32_t r : p.edge_cases) edge_cases.insert(p.resolved_symbol_table.index_to_resolved.at(r));
        EXPECT_EQ(stop_words, c.stop_words) << c.what;
        EXPECT_EQ(edge_cases, c.edge_cases) << c.what;
    }
}

TEST(ParserCore, AnAdditionalStopWordBecomesATokenWithAnEmptySet) {
    gz::Parser p = make_parser({"new york"}, 0.5f, {"of"}, 1);
    auto of = p.tokens_symbol_table.string_to_index.find("of");
    ASSERT_NE(of, p.tokens_symbol_table.string_to_index.end());
    // "new" and "york" hold 0 and 1, so the additional word gets the next index.
    EXPECT_EQ(of->second, 2u);
    EXPECT_TRUE(p.token_to_resolved_values.at(2).empty());
    // Its empty set puts it last in the next rebuild: the one shared stop
    // word is still a real token.
    p.compute_stop_words();
    // Still one shared token plus "of". If "of" had taken the shared place, only one stop word
    // would remain.
    EXPECT_EQ(p.stop_words.size(), 2u);
    EXPECT_TRUE(p.stop_words.contains(2));
    // The rebuild found "of" under its existing index; a new one would have moved the counter to
    // 4.
    EXPECT_EQ(p.tokens_symbol_table.available_index, 3u);
}

TEST(ParserCore, EdgeCasesCountEmptyTokenListsAndSkipValuesWithoutEntry) {
    gz::Parser p = make_parser({"rock"}, 0.5f);
    // Value 5 has an entry without tokens, so no token of it fails to be a stop word and it counts
    // as an edge case, even without a text. Value 6 has a text but no entry and is passed over.
    p.resolved_value_to_tokens[5] = gz::ValueTokens{3, {}};
    p.resolved_symbol_table.index_to_resolved[6] = "no tokens";
    p.compute_edge_cases();
    EXPECT_EQ(p.edge_cases, (gz::IndexHashSet{5}));
}
