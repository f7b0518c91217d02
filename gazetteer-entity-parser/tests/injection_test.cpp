// Injection of new values: ranks, tokens, the removal of earlier injections
// and the derived sets.
#include "gazetteer_support.hpp"
#include "vokra/gazetteer/files.hpp"

using namespace gazetteer_test;

namespace {

// "resolved(rank): token token" for every resolved value, by index.
std::map<std::uint32_t, std::string> contents(const gz::Parser& p) {
    std::map<std::uint32_t, std::string> out;
    for (const auto& [r, text] : p.resolved_symbol_table.index_to_resolved) {
        auto entry = p.resolved_value_to_tokens.find(r);
        if (entry == p.resolved_value_to_tokens.end()) {
            out[r] = text + ": no tokens";
            continue;
        }
        std::string line = fmt::format("{}({}):", text, entry->second.rank);
        for (std::uint32_t t : entry->second.tokens) {
            const std::string* token = p.tokens_symbol_table.find_index(t);
            line += " " + (token ? *token : "?");
            EXPECT_TRUE(p.token_to_resolved_values.at(t).contains(r)) << line;
        }
        out[r] = line;
    }
    return out;
}

using Contents = std::map<std::uint32_t, std::string>;

gz::Parser shipped() { return make_parser({"the beatles", "the who", "jazz"}, 0.5f); }

}  // namespace

TEST(Injection, NewValuesTakeTheLowestRanksInListOrder) {
    gz::Parser p = shipped();
    ASSERT_TRUE(p.inject_new_values({{"Rock", "rock"}, {"Rock", "rock"}, {"New", "new new york"}}, false));
    EXPECT_EQ(contents(p), (Contents{{0, "the beatles!(3): the beatles"},
                                     {1, "the who!(4): the who"},
                                     {2, "jazz!(5): jazz"},
                                     {3, "Rock(0): rock"},
                                     {4, "Rock(1): rock"},
                                     {5, "New(2): new new york"}}));
    // A repeated token is listed twice, its set holds the value once.
    std::uint32_t new_token = p.tokens_symbol_table.string_to_index.at("new");
    EXPECT_EQ(p.token_to_resolved_values.at(new_token).items(), (std::vector<std::uint32_t>{5}));
    EXPECT_EQ(p.injected_values, (gz::StringHashSet{"Rock", "New"}));

    // A later batch goes before the earlier one.
    ASSERT_TRUE(p.inject_new_values({{"Pop", "pop"}}, false));
    EXPECT_EQ(contents(p).at(6), "Pop(0): pop");
    EXPECT_EQ(contents(p).at(3), "Rock(1): rock");
    EXPECT_EQ(contents(p).at(0), "the beatles!(4): the beatles");
}

TEST(Injection, AnEmptyListKeepsRanksAndStillRebuildsTheDerivedSets) {
    gz::Parser p = shipped();
    Contents before = contents(p);
    p.n_stop_words = 1;
    ASSERT_TRUE(p.inject_new_values({}, false));
    EXPECT_EQ(contents(p), before);
    EXPECT_EQ(p.stop_words, (gz::IndexHashSet{p.tokens_symbol_table.string_to_index.at("the")}));
}

TEST(Injection, FromVanillaTakesOutEveryEarlierInjectionAndOnlyThose) {
    gz::Parser p = shipped();
    Contents vanilla = contents(p);
    // Nothing injected yet: a plain addition.
    ASSERT_TRUE(p.inject_new_values({{"Rock", "rock the"}}, true));
    EXPECT_EQ(contents(p).at(3), "Rock(0): rock the");
    ASSERT_TRUE(p.inject_new_values({{"Blues", "blues"}}, false));

    ASSERT_TRUE(p.inject_new_values({{"Soul", "soul"}}, true));
    EXPECT_EQ(contents(p), (Contents{{0, "the beatles!(3): the beatles"},
                                     {1, "the who!(4): the who"},
                                     {2, "jazz!(5): jazz"},
                                     {5, "Soul(0): soul"}}));
    // Tokens only the removed values used are gone; a shared token keeps its
    // index and loses only the removed value.
    const auto& index = p.tokens_symbol_table.string_to_index;
    EXPECT_FALSE(index.contains("rock"));
    EXPECT_FALSE(index.contains("blues"));
    EXPECT_EQ(index.at("the"), 0u);
    EXPECT_EQ(p.token_to_resolved_values.at(0).items(), (std::vector<std::uint32_t>{0, 1}));
    EXPECT_EQ(p.token_to_resolved_values.size(), index.size());
    // The record of injected texts only grows.
    EXPECT_EQ(p.injected_values, (gz::StringHashSet{"Rock", "Blues", "Soul"}));

    // An empty from-vanilla list leaves the parser as shipped (ranks stay
    // shifted); a removed token that comes back gets a new index.
    ASSERT_TRUE(p.inject_new_values({}, true));
    EXPECT_EQ(p.resolved_symbol_table.index_to_resolved.size(), vanilla.size());
    std::uint32_t available = p.tokens_symbol_table.available_index;
    ASSERT_TRUE(p.inject_new_values({{"Rock", "rock"}}, false));
    EXPECT_EQ(p.tokens_symbol_table.string_to_index.at("rock"), available);
}

TEST(Injection, FromVanillaKeepsAShippedValueThatWasAlsoInjected) {
    gz::Parser p = shipped();
    ASSERT_TRUE(p.inject_new_values({{"jazz!", "jazz"}}, false));
    EXPECT_EQ(p.resolved_symbol_table.find_symbol("jazz!"), (std::vector<std::uint32_t>{2, 3}));

    // Also across a write and a read of the parser file, as the engine
    // injection loads, injects and writes back every time.
    auto reloaded = gz::read_parser(gz::write_parser(p));
    ASSERT_TRUE(reloaded.has_value());
    for (gz::Parser* parser : {&p, &*reloaded}) {
        ASSERT_TRUE(parser->inject_new_values({}, true));
        EXPECT_EQ(parser->resolved_symbol_table.find_symbol("jazz!"), (std::vector<std::uint32_t>{2}));
        EXPECT_EQ(contents(*parser).at(2), "jazz!(3): jazz");
        // A second from-vanilla finds nothing more to take out.
        ASSERT_TRUE(parser->inject_new_values({}, true));
        EXPECT_EQ(parser->resolved_symbol_table.index_to_resolved.size(), 3u);
    }
}

TEST(Injection, AValueWithoutTokensNeverBlocksALaterFromVanilla) {
    gz::Parser p = shipped();
    ASSERT_TRUE(p.inject_new_values({{"Blank", " \t"}, {"Rock", "rock"}}, false));
    EXPECT_EQ(contents(p).at(3), "Blank: no tokens");
    EXPECT_EQ(contents(p).at(4), "Rock(1): rock");  // the empty value used rank 0
    auto reloaded = gz::read_parser(gz::write_parser(p));
    ASSERT_TRUE(reloaded.has_value());
    for (gz::Parser* parser : {&p, &*reloaded}) {
        auto r = parser->inject_new_values({{"Soul", "soul"}}, true);
        ASSERT_TRUE(r.has_value()) << r.error().display();
        EXPECT_FALSE(parser->resolved_symbol_table.index_to_resolved.contains(3));
        EXPECT_FALSE(parser->resolved_symbol_table.index_to_resolved.contains(4));
        EXPECT_EQ(contents(*parser).at(5), "Soul(0): soul");
    }
}

TEST(Injection, AParserWithoutIndexRecordFallsBackToTheInjectedTexts) {
    // A file from before injected indexes were recorded: its injected texts
    // are all the knowledge there is.
    gz::Parser p = shipped();
    ASSERT_TRUE(p.inject_new_values({{"Rock", "rock"}}, false));
    p.injected_indexes.reset();
    ASSERT_TRUE(p.inject_new_values({}, true));
    EXPECT_EQ(p.resolved_symbol_table.index_to_resolved.size(), 3u);
    ASSERT_TRUE(p.injected_indexes.has_value());
    EXPECT_TRUE(p.injected_indexes->empty());
}

TEST(Injection, InjectedValuesCanMakeStopWordsAndEdgeCases) {
    gz::Parser p = make_parser({"the"}, 0.5f, {}, 1);
    EXPECT_EQ(p.edge_cases, (gz::IndexHashSet{0}));  // its only token is the top one
    ASSERT_TRUE(p.inject_new_values({{"A", "a b"}, {"B", "b c"}, {"C", "b d"}}, false));
    std::uint32_t b = p.tokens_symbol_table.string_to_index.at("b");
    EXPECT_EQ(p.stop_words, (gz::IndexHashSet{b}));
    EXPECT_TRUE(p.edge_cases.empty());
    ASSERT_TRUE(p.inject_new_values({{"D", "b"}}, false));
    EXPECT_EQ(p.edge_cases, (gz::IndexHashSet{p.resolved_symbol_table.find_symbol("D").at(0)}));
}

TEST(Injection, AnInconsistentParserFailsAndKeepsItsRemovalsSoFar) {
    gz::Parser p = shipped();
    ASSERT_TRUE(p.inject_new_values({{"Rock", "rock"}, {"Pop", "pop"}}, false));
    std::uint32_t pop = p.tokens_symbol_table.string_to_index.at("pop");
    p.token_to_resolved_values.erase(pop);
    auto r = p.inject_new_values({{"Soul", "soul"}}, true);
    ASSERT_FALSE(r.has_value());
    EXPECT_EQ(r.error().display(), fmt::format("Cannot find token index {} in `token_to_resolved_values`", pop));
    EXPECT_FALSE(p.resolved_symbol_table.index_to_resolved.contains(3));  // Rock went first
    EXPECT_TRUE(p.resolved_symbol_table.find_symbol("Soul").empty());
}
