// The parser file and "metadata.json": exact bytes written, and the reading
// rules with their refusals.
#include <bit>
#include <functional>
#include <limits>
#include <map>

#include "gazetteer_support.hpp"
#include "vokra/gazetteer/files.hpp"

using namespace gazetteer_test;

namespace {

// Fills by hand a parser with one token and one resolved value, both at index 0, so that nearly
// every field holds something and its place in the bytes can be seen. The tables must agree with
// each other: token 0 leads to value 0, value 0 leads back to the token list {0}, and each
// available_index is 1, one past the index in use.
gz::Parser jazz_parser() {
    gz::Parser p;
    p.tokens_symbol_table.string_to_index = {{"jazz", 0}};
    p.tokens_symbol_table.available_index = 1;
    p.resolved_symbol_table.index_to_resolved = {{0, "Jazz"}};
    p.resolved_symbol_table.available_index = 1;
    p.token_to_resolved_values[0] = gz::IndexSet::from_unsorted({0});
    p.resolved_value_to_tokens[0] = gz::ValueTokens{0, {0}};
    p.injected_values.insert("Jazz");
    p.threshold = 0.5f;
    return p;
}

// The ten fields of an empty parser with threshold 0.7, as hex, with some
// replaced.
std::string parser_hex(std::map<int, std::string> replaced = {}, int count = 10) {
    // The position in this list is the field's place in the array form, and it is also the number
    // that stands for the field as a map key. Replacing entry 4, for example, changes n_stop_words
    // and nothing else.
    std::vector<std::string> fields = {"92 80 00", "92 80 00", "80", "80", "00",
                                       "90",       "90",       "90", "90", "CA 3F 33 33 33"};
    // A short array header is 0x90 plus the length, so ten fields give 9A and nine give 99. The
    // form holds for at most 15 elements, and count must not exceed the ten entries above.
    std::string out = fmt::format("{:02X}", 0x90 + count);
    // A replacement is put in as it stands, so it has to be the complete encoding of one value, or
    // a deliberately broken one. A count below ten drops fields from the end, the threshold first.
    for (int i = 0; i < count; ++i) out += " " + (replaced.contains(i) ? replaced[i] : fields[i]);
    return out;
}

}  // namespace

// These two literals pin the file format. A change in field order, number width or nesting shows
// up here even when writer and reader still agree with each other, which a round trip could not
// reveal.
TEST(ParserFile, WritesTheExactBytesOfSmallParsers) {
    gz::Parser empty;
    empty.threshold = 0.7f;
    // 9A opens the ten fields. Each symbol table is a pair of an empty map and its available index
    // (92 80 00), then come two empty maps, n_stop_words as 00, four empty lists and the threshold
    // as CA with four bytes.
    EXPECT_EQ(hex(gz::write_parser(empty)), "9A 92 80 00 92 80 00 80 80 00 90 90 90 90 CA 3F 33 33 33");
    // The token table is 92 81 A4 6A 61 7A 7A 00 01: a pair of the map {"jazz": 0} and the index
    // 1. The resolved table maps the other way, from 0 to "Jazz". After them, 81 00 91 00 is token
    // 0 with the value set {0}, and 81 00 92 00 91 00 is value 0 with the pair of 0 and the token
    // list {0}.
    EXPECT_EQ(hex(gz::write_parser(jazz_parser())),
              "9A 92 81 A4 6A 61 7A 7A 00 01 92 81 00 A4 4A 61 7A 7A 01 81 00 91 00 81 00 92 00 91 00 00 "
              "90 90 90 91 A4 4A 61 7A 7A CA 3F 00 00 00");
}

// Each case sits on one side of a boundary where the encoding grows: 127 fits in a single byte and
// 128 needs CC, a string header changes between 31 and 32 bytes, and a list or map header between
// 15 and 16 elements.
TEST(ParserFile, UsesTheSmallestFormOfEveryLengthAndNumber) {
    struct Case {
        const char* what;
        std::function<void(gz::Parser&)> build;
        std::string expected;  // hex that must appear in the encoding
    };
    // The value is captured by copy because the returned function is stored in the case table and
    // runs long after this call has ended.
    auto index = [](std::uint32_t v) { return [v](gz::Parser& p) { p.tokens_symbol_table.available_index = v; }; };
    // The n words are all equal, yet 15 of them are expected as a list of 15:
    // additional_stop_words keeps repeats. That lets one letter serve for every length.
    auto stop_words = [](std::size_t n, std::size_t length) {
        return [n, length](gz::Parser& p) { p.additional_stop_words.assign(n, std::string(length, 'a')); };
    };
    // The expected pieces include the bytes around the value under test. In "9A 92 80 7F 92" the
    // 7F stands between the empty map and the header of the next table, so the same byte elsewhere
    // in the file cannot satisfy the search.
    const std::vector<Case> cases = {
        {"index 127", index(127), "9A 92 80 7F 92"},
        {"index 128", index(128), "9A 92 80 CC 80 92"},
        {"index 65535", index(65535), "9A 92 80 CD FF FF 92"},
        {"index 65536", index(65536), "9A 92 80 CE 00 01 00 00 92"},
        {"31-byte string", stop_words(1, 31), "91 BF 61"},
        {"32-byte string", stop_words(1, 32), "91 D9 20 61"},
        {"15 elements", stop_words(15, 1), "9F A1 61"},
        {"16 elements", stop_words(16, 1), "DC 00 10 A1 61"},
        {"16 entries",
         [](gz::Parser& p) {
             // Padding to two digits keeps every name at three bytes. The first entry is then
             // "t00" with index 0, written A3 74 30 30 00 after the 16-entry header DE 00 10.
             for (int i = 0; i < 16; ++i) p.tokens_symbol_table.add_symbol(fmt::format("t{:02}", i));
         },
         "9A 92 DE 00 10 A3 74 30 30 00"},
    };
    for (const auto& c : cases) {
        gz::Parser p;
        c.build(p);
        // Only a fragment is compared, since the remaining fields are the same in every case and
        // the exact test above covers them.
        EXPECT_NE(hex(gz::write_parser(p)).find(c.expected), std::string::npos) << c.what;
    }
}

// The threshold is always a float 32, whatever its value, and reads back to
// the same bits.
TEST(ParserFile, WritesEveryThresholdAsAFloat32) {
    // Whole numbers are here because a writer seeking the smallest form could turn 1.0 into the
    // single byte 01. 0x1p64f lies beyond the range of 64-bit integers, and infinity and NaN have
    // no integer form at all.
    struct Case {
        float threshold;
        const char* bytes;
    } cases[] = {
        {0.0f, "CA 00 00 00 00"},
        {1.0f, "CA 3F 80 00 00"},
        {-2.0f, "CA C0 00 00 00"},
        {0x1p64f, "CA 5F 80 00 00"},
        {1e30f, "CA 71 49 F2 CA"},
        {std::numeric_limits<float>::infinity(), "CA 7F 80 00 00"},
        {std::numeric_limits<float>::quiet_NaN(), "CA 7F C0 00 00"},
    };
    for (const auto& c : cases) {
        gz::Parser p;
        p.threshold = c.threshold;
        const std::string file = gz::write_parser(p);
        // The fixed prefix holds the nine other fields of an untouched parser, so the comparison
        // covers the whole file and also shows that the threshold comes last.
        EXPECT_EQ(hex(file), std::string("9A 92 80 00 92 80 00 80 80 00 90 90 90 90 ") + c.bytes) << c.threshold;
        auto back = gz::read_parser(file);
        ASSERT_TRUE(back) << c.threshold << ": " << back.error().message();
        // The bits are compared because NaN is unequal to itself: with == the last case would fail
        // even after a perfect round trip.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(back->threshold), std::bit_cast<std::uint32_t>(c.threshold))
            << c.threshold;
    }
}

TEST(ParserFile, ADumpReadsBackToAnEqualParser) {
    // The values bring in a token repeated within one value, tokens shared between values, and
    // letters that take more than one byte in UTF-8, where a string's length in bytes differs from
    // its number of characters.
    gz::Parser p = make_parser({"the rolling stones", "the who", "new new york", "é à ü"}, 0.6f, {"the", "of"}, 1);
    // The second pair has a blank text, so the round trip also covers an injected value that has
    // no words to match.
    ASSERT_TRUE(p.inject_new_values({{"Jazz", "jazz"}, {"Empty", " "}}, false));
    p.resolved_value_to_tokens[99] = gz::ValueTokens{7, {}};  // kept although no table agrees
    auto back = gz::read_parser(gz::write_parser(p));
    ASSERT_TRUE(back.has_value()) << back.error().message();
    EXPECT_EQ(*back, p);
    // injected_indexes is not one of the ten fields in the file, so the reader has to work it out
    // from what it has read. Two entries are expected, which means the value with the blank text
    // counts too.
    ASSERT_TRUE(back->injected_indexes.has_value());
    EXPECT_EQ(back->injected_indexes->size(), 2u);

    // Bytes after the parser are not read.
    auto trailing = gz::read_parser(gz::write_parser(p) + "garbage");
    ASSERT_TRUE(trailing.has_value());
    EXPECT_EQ(*trailing, p);
}

TEST(ParserFile, ReadsTheMapFormAndLenientEncodings) {
    gz::Parser empty;
    empty.threshold = 0.7f;
    // Names and values run in the same order, and entry i of one belongs to entry i of the other.
    // The cases below also use i itself as the numeric key.
    std::vector<std::string> names = {"tokens_symbol_table", "resolved_symbol_table", "token_to_resolved_values",
                                      "resolved_value_to_tokens", "n_stop_words", "additional_stop_words",
                                      "stop_words", "edge_cases", "injected_values", "threshold"};
    std::vector<std::string> values = {"92 80 00", "92 80 00", "80", "80", "00", "90", "90", "90", "90", "CA 3F 33 33 33"};
    // Builds the parser as a map of ten entries, asking key(i) for the encoded key each time. The
    // text in extra goes after them and must hold exactly extra_entries key and value pairs,
    // because the header states the count before any entry is read.
    auto map_form = [&](std::function<std::string(int)> key, std::string extra = "", int extra_entries = 0) {
        // A short map header is 0x80 plus the count: 8A for the ten fields, 8B with one foreign
        // entry. At most 15 entries fit this form.
        std::string out = fmt::format("{:02X}", 0x80 + 10 + extra_entries);
        // Appended piece by piece: g++ 12 at -O3 warns falsely about a literal
        // plus a temporary string.
        for (int i = 0; i < 10; ++i) {
            out += ' ';
            out += key(i);
            out += ' ';
            out += values[i];
        }
        return out + extra;
    };
    struct Case {
        const char* what;
        std::string bytes;
        std::function<void(gz::Parser&)> expect;  // changes from the empty parser
    };
    // For encodings that differ only in form and must read as the plain empty parser.
    auto same = [](gz::Parser&) {};
    // The foreign value is [{"x": nil}, [true, 0.0, []]]. The reader has to skip it through all
    // its levels, because stopping too early would leave it reading the rest as the next key.
    const std::vector<Case> cases = {
        {"keyed by names", map_form([&](int i) { return str_hex(names[i]); }), same},
        {"keyed by numbers", map_form([](int i) { return fmt::format("{:02X}", i); }), same},
        {"names and numbers", map_form([&](int i) { return i % 2 ? str_hex(names[i]) : fmt::format("{:02X}", i); }),
         same},
        {"names as byte strings",
         map_form([&](int i) { return fmt::format("C4 {:02X} ", names[i].size()) + hex(names[i]); }), same},
        {"a foreign field with a nested value",
         map_form([&](int i) { return str_hex(names[i]); },
                  fmt::format(" {} 92 81 A1 78 C0 93 C3 CB 00 00 00 00 00 00 00 00 90", str_hex("comment")), 1),
         same},
        {"symbol table in map form",
         parser_hex({{0, "82 " + str_hex("available_index") + " 05 00 81 A1 61 02"}}),
         [](gz::Parser& p) {
             // The table's map gives available_index by name first and then string_to_index by its
             // number 0, so neither the order of the fields nor one style of key may be assumed.
             p.tokens_symbol_table.available_index = 5;
             p.tokens_symbol_table.string_to_index = {{"a", 2}};
         }},
        {"index as int 8", parser_hex({{0, "92 80 D0 05"}}), [](gz::Parser& p) { p.tokens_symbol_table.available_index = 5; }},
        {"index as uint 64", parser_hex({{1, "92 80 CF 00 00 00 00 FF FF FF FF"}}),
         [](gz::Parser& p) { p.resolved_symbol_table.available_index = 4294967295u; }},
        {"threshold as integer 1", parser_hex({{9, "01"}}), [](gz::Parser& p) { p.threshold = 1.0f; }},
        {"threshold as float 64", parser_hex({{9, "CB 3F E0 00 00 00 00 00 00"}}), [](gz::Parser& p) { p.threshold = 0.5f; }},
        {"string as byte string", parser_hex({{5, "91 C4 03 74 68 65"}}),
         [](gz::Parser& p) { p.additional_stop_words = {"the"}; }},
        {"a repeated key keeps its last value", parser_hex({{0, "92 82 A1 61 01 A1 61 02 03"}}),
         [](gz::Parser& p) {
             // The bytes give "a" twice, first with 1 and then with 2. The later one wins, and the
             // 03 after the map is the available index.
             p.tokens_symbol_table.string_to_index = {{"a", 2}};
             p.tokens_symbol_table.available_index = 3;
         }},
        {"repeated set elements collapse, list elements stay",
         parser_hex({{2, "81 00 93 02 01 02"}, {3, "81 01 92 00 93 04 04 05"}, {6, "92 07 07"}}),
         [](gz::Parser& p) {
             // The bytes list 2, 1, 2. As a set they become {1, 2}, so order and repeats in the
             // file do not matter here.
             p.token_to_resolved_values[0] = gz::IndexSet::from_unsorted({1, 2});
             // The tokens of a resolved value are a list, so 4, 4, 5 must come back unchanged.
             // Treating them as a set would lose a word that occurs twice in a value.
             p.resolved_value_to_tokens[1] = gz::ValueTokens{0, {4, 4, 5}};
             p.stop_words = {7};
         }},
    };
    for (const auto& c : cases) {
        auto read = gz::read_parser(unhex(c.bytes));
        ASSERT_TRUE(read.has_value()) << c.what << ": " << read.error().message();
        // Each case starts from the empty parser and changes only the fields it names, so the
        // comparison also catches a reader that disturbs some other field.
        gz::Parser expected = empty;
        c.expect(expected);
        EXPECT_EQ(*read, expected) << c.what;
    }
}

TEST(ParserFile, RefusesMalformedFilesWithTheirErrorTexts) {
    using K = gz::ReadErrorKind;
    // Both the kind and the wording are part of what callers see, so both are pinned, except where
    // the wording belongs to the MessagePack reader.
    struct Case {
        const char* what;
        std::string bytes;
        K kind;
        std::string message;  // empty: the MessagePack reader's own text
    };
    // Cuts are counted in hex characters, three to a byte but for the last. The first 20
    // characters are 7 bytes, which end after the two symbol tables although the header promises
    // ten fields; 17 characters are 6 bytes, which end two letters into a four-letter string. A
    // key of 10 is refused while an unknown name is skipped, and key 3 is refused as an int 8
    // although an index value may have that form.
    const std::vector<Case> cases = {
        {"empty file", "", K::Io, "failed to fill whole buffer"},
        {"cut inside a record", parser_hex().substr(0, 20), K::Io, "failed to fill whole buffer"},
        {"cut inside a string", parser_hex({{0, "92 81 A4 6A 61"}}).substr(0, 17), K::Io, "failed to fill whole buffer"},
        {"nine elements", parser_hex({}, 9), K::InvalidLength, "invalid length 9, expected struct Parser with 10 elements"},
        {"nil as parser", "C0", K::InvalidType, "invalid type: unit value, expected struct Parser"},
        {"string as parser", "A3 61 62 63", K::InvalidType, "invalid type: string \"abc\", expected struct Parser"},
        {"float as parser", "CA 3F 00 00 00", K::InvalidType, "invalid type: floating point `0.5`, expected struct Parser"},
        {"reserved marker", "C1", K::MessagePack, ""},
        {"extension as parser", "D4 01 00", K::MessagePack, ""},
        {"extension in a foreign field", "81 A1 78 91 D4 01 00", K::MessagePack, ""},
        {"key number 10", "81 0A 00", K::InvalidValue, "invalid value: integer `10`, expected field index 0 <= i < 10"},
        {"key 3 as int 8", "81 D0 03 00", K::InvalidType, "invalid type: integer `3`, expected field identifier"},
        {"key nil", "81 C0 00", K::InvalidType, "invalid type: unit value, expected field identifier"},
        {"key array", "81 90 00", K::InvalidType, "invalid type: sequence, expected field identifier"},
        {"empty map", "80", K::MissingField, "missing field `tokens_symbol_table`"},
        {"map without threshold", "81 00 92 80 00", K::MissingField, "missing field `resolved_symbol_table`"},
        {"named twice", "82 00 92 80 00 " + str_hex("tokens_symbol_table") + " 92 80 00", K::DuplicateField,
         "duplicate field `tokens_symbol_table`"},
        {"token table as boolean", parser_hex({{0, "C3"}}), K::InvalidType,
         "invalid type: boolean `true`, expected struct TokenSymbolTable"},
        {"token table of one element", parser_hex({{0, "91 80"}}), K::InvalidLength,
         "invalid length 1, expected struct TokenSymbolTable with 2 elements"},
        {"token table key 2", parser_hex({{0, "81 02 00"}}), K::InvalidValue,
         "invalid value: integer `2`, expected field index 0 <= i < 2"},
        {"empty token table map", parser_hex({{0, "80"}}), K::MissingField, "missing field `string_to_index`"},
        {"empty resolved table map", parser_hex({{1, "80"}}), K::MissingField, "missing field `index_to_resolved`"},
        {"resolved table as array", parser_hex({{1, "C0"}}), K::InvalidType,
         "invalid type: unit value, expected struct ResolvedSymbolTable"},
        {"pair of one element", parser_hex({{3, "81 00 91 00"}}), K::InvalidLength,
         "invalid length 1, expected a tuple of size 2"},
        {"pair as nil", parser_hex({{3, "81 00 C0"}}), K::InvalidType, "invalid type: unit value, expected a tuple of size 2"},
        {"negative index", parser_hex({{0, "92 80 FF"}}), K::InvalidValue, "invalid value: integer `-1`, expected u32"},
        {"index too large", parser_hex({{0, "92 80 CF 00 00 00 01 00 00 00 00"}}), K::InvalidValue,
         "invalid value: integer `4294967296`, expected u32"},
        {"index as string", parser_hex({{0, "92 80 A1 31"}}), K::InvalidType, "invalid type: string \"1\", expected u32"},
        {"negative n_stop_words", parser_hex({{4, "D0 FE"}}), K::InvalidValue, "invalid value: integer `-2`, expected usize"},
        {"token as integer", parser_hex({{0, "92 81 01 00 00"}}), K::InvalidType, "invalid type: integer `1`, expected a string"},
        {"byte string not UTF-8", parser_hex({{5, "91 C4 01 FF"}}), K::InvalidValue,
         "invalid value: byte array, expected a string"},
        {"string not UTF-8", parser_hex({{5, "91 A1 FF"}}), K::MessagePack, ""},
        {"threshold nil", parser_hex({{9, "C0"}}), K::InvalidType, "invalid type: unit value, expected f32"},
        {"threshold string", parser_hex({{9, "A0"}}), K::InvalidType, "invalid type: string \"\", expected f32"},
        {"map field as array", parser_hex({{2, "90"}}), K::InvalidType, "invalid type: sequence, expected a map"},
        {"token map as array", parser_hex({{0, "92 90 00"}}), K::InvalidType, "invalid type: sequence, expected a map"},
        {"set as map", parser_hex({{6, "80"}}), K::InvalidType, "invalid type: map, expected a sequence"},
        {"value set as integer", parser_hex({{2, "81 00 00"}}), K::InvalidType,
         "invalid type: integer `0`, expected a sequence"},
    };
    for (const auto& c : cases) {
        auto read = gz::read_parser(unhex(c.bytes));
        // This must stop the test, because the next lines read the error, and a successful result
        // holds none.
        ASSERT_FALSE(read.has_value()) << c.what;
        EXPECT_EQ(read.error().kind(), c.kind) << c.what << ": " << read.error().message();
        if (!c.message.empty()) {
            EXPECT_EQ(read.error().message(), c.message) << c.what;
        }
    }
}

// DF announces a 32-bit entry count, here 4294967295, for the third field. The one entry present
// maps token 0 to an empty set, and then the input ends.
TEST(ParserFile, AHugeDeclaredLengthFailsOnTheMissingData) {
    // A map that claims four billion entries ends after one: the read fails
    // on the data, without reserving room for the claim.
    auto read = gz::read_parser(unhex("9A 92 80 00 92 80 00 DF FF FF FF FF 00 90"));
    ASSERT_FALSE(read.has_value());
    EXPECT_EQ(read.error().message(), "failed to fill whole buffer");
}

TEST(Metadata, IsWrittenCompactWithTheParsersStopWordsAndEdgeCases) {
    gz::Parser plain;
    plain.threshold = 0.5f;
    // An empty parser still writes both lists, as []. The reader treats an absent edge_cases as an
    // error, so leaving out empty lists would make the file unreadable.
    EXPECT_EQ(gz::write_parser_config(plain.make_config()),
              R"({"version":"0.6.0","parser_filename":"parser","threshold":0.5,"stop_words":[],"edge_cases":[]})");

    // Both words of "the who" are stop words, which makes that value an edge case. The second
    // value keeps other words besides "the" and so is not one.
    gz::Parser p = make_parser({"the who", "the \"band\"\tx"}, 0.7f, {"the", "who"});
    p.stop_words.insert(77);  // carried by no token
    p.edge_cases.insert(88);  // no resolved value
    gz::ParserConfig config = p.make_config();
    // The parser holds stop words and edge cases as indexes, while the config holds the texts they
    // stand for. Indexes 77 and 88 have no text and drop out without an error.
    EXPECT_EQ(config.stop_words, (std::set<std::string>{"the", "who"}));
    EXPECT_EQ(config.edge_cases, (std::set<std::string>{"the who!"}));
    // The threshold appears as 0.7, the short decimal that reads back to the same float. Widening
    // it to double first would print 0.699999988 and more digits.
    EXPECT_EQ(gz::write_parser_config(config),
              R"({"version":"0.6.0","parser_filename":"parser","threshold":0.7,"stop_words":["the","who"],)"
              R"("edge_cases":["the who!"]})");
    // The parser file keeps what the description drops.
    auto back = gz::read_parser(gz::write_parser(p));
    ASSERT_TRUE(back.has_value());
    EXPECT_TRUE(back->stop_words.contains(77));
    EXPECT_TRUE(back->edge_cases.contains(88));

    gz::ParserConfig odd{"0.6.0", "a\"b\\c\x01\b\f\n\r\t", 1e-10f, {}, {}};
    EXPECT_EQ(gz::write_parser_config(odd),
              R"({"version":"0.6.0","parser_filename":"a\"b\\c\u0001\b\f\n\r\t","threshold":1e-10,)"
              R"("stop_words":[],"edge_cases":[]})");
}

TEST(Metadata, ReadsObjectAndArrayFormsAndRefusesMalformedOnes) {
    // Both word lists are sets, so the accepted texts may give them as b, a or as a, b, a and
    // still equal this value.
    const gz::ParserConfig expected{"0.6.0", "parser", 0.5f, {"a", "b"}, {"x"}};
    const std::vector<std::pair<const char*, std::string>> accepted = {
        {"object", R"({"version":"0.6.0","parser_filename":"parser","threshold":0.5,"stop_words":["b","a"],"edge_cases":["x"]})"},
        {"array", R"( ["0.6.0","parser",0.5,["a","b","a"],["x"]] )"},
        {"foreign key", R"({"extra":{"deep":[1,2]},"edge_cases":["x"],"stop_words":["a","b"],"threshold":0.5,)"
                        R"("parser_filename":"parser","version":"0.6.0"})"},
    };
    for (const auto& [what, text] : accepted) {
        auto read = gz::read_parser_config(text);
        ASSERT_TRUE(read.has_value()) << what << ": " << read.error().message();
        EXPECT_EQ(*read, expected) << what;
    }
    // JSON writers often drop the fraction of a whole number, so a plain 1 has to be taken as a
    // threshold.
    auto integer = gz::read_parser_config(R"(["v","p",1,[],[]])");
    ASSERT_TRUE(integer.has_value());
    EXPECT_EQ(integer->threshold, 1.0f);

    // The repeated version is reported although other fields are missing as well: duplicates are
    // noticed while reading, absent fields only at the end. Text after the object is refused here,
    // unlike bytes after the parser in the parser file.
    const std::vector<std::pair<std::string, std::string>> refused = {
        {"{}", "missing field `version`"},
        {R"({"version":"a","parser_filename":"p","threshold":0.5,"stop_words":[]})", "missing field `edge_cases`"},
        {R"({"version":"a","version":"b"})", "duplicate field `version`"},
        {R"({"version":"a","parser_filename":"p","threshold":null,"stop_words":[],"edge_cases":[]})", "expected f32"},
        {R"({"version":1,"parser_filename":"p","threshold":0.5,"stop_words":[],"edge_cases":[]})", "expected a string"},
        {R"({"version":"a","parser_filename":"p","threshold":0.5,"stop_words":[1],"edge_cases":[]})", "expected a string"},
        {R"({"version":"a","parser_filename":"p","threshold":0.5,"stop_words":{},"edge_cases":[]})", "expected a sequence"},
        {R"(["a","p",0.5,[]])", "invalid length 4, expected struct ParserConfig with 5 elements"},
        {R"(["a","p",0.5,[],[],[]])", ""},  // refused; the JSON layer words it
        {R"("text")", "expected struct ParserConfig"},
        {R"({"version":"a","parser_filename":"p","threshold":0.5,"stop_words":[],"edge_cases":[]} x)", "trailing characters"},
        {"", "EOF while parsing"},
    };
    for (const auto& [text, message] : refused) {
        auto read = gz::read_parser_config(text);
        ASSERT_FALSE(read.has_value()) << text;
        // Every refusal has the one kind Json, even a missing or repeated field, for which the
        // parser file has kinds of its own. Code that tells these apart has only the message to go
        // by.
        EXPECT_EQ(read.error().kind(), gz::ReadErrorKind::Json);
        // The message is searched for the phrase instead of being compared whole, which leaves
        // room for text around it.
        EXPECT_NE(read.error().message().find(message), std::string::npos) << text << " -> " << read.error().message();
    }
}
