// Parser folders (writing, rewriting in place, loading) and the directories
// that group one parser per entity.
#include <sys/stat.h>

#include "gazetteer_support.hpp"
#include "vokra/gazetteer/files.hpp"
#include "vokra/gazetteer/gazetteer_parser.hpp"

using namespace gazetteer_test;
namespace fs = std::filesystem;

namespace {

// Names are sorted because a directory is listed in no particular order. Hidden names are
// included, so a temporary entry left behind would show up in the comparisons.
std::vector<std::string> entries(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// Returns the resolved values in the order in which run reports them. The check is an EXPECT
// followed by an if, because an ASSERT can only be used in a function that returns void. After a
// failed run the list is empty and the caller's comparison fails too.
std::vector<std::string> matches(const gz::Parser& p, std::string_view text) {
    std::vector<std::string> out;
    auto found = p.run(text);
    EXPECT_TRUE(found.has_value());
    if (found)
        for (const auto& v : *found) out.push_back(v.resolved_value);
    return out;
}

}  // namespace

TEST(ParserFolder, DumpWritesTwoFilesThatLoadBackToTheSameParser) {
    TempDir dir;
    gz::Parser p = make_parser({"the beatles", "new york"}, 0.5f, {"the"});
    ASSERT_TRUE(p.inject_new_values({{"Jazz Club", "jazz club"}}, false));
    ASSERT_TRUE(p.dump(dir / "music"));
    EXPECT_EQ(entries(dir / "music"), (std::vector<std::string>{"metadata.json", "parser"}));
    // The injected value does not appear in the metadata. It is kept in the parser file alone,
    // which is why the reload below has to match it.
    EXPECT_EQ(read_text(dir / "music" / "metadata.json"),
              R"({"version":"0.6.0","parser_filename":"parser","threshold":0.5,"stop_words":["the"],"edge_cases":[]})");
    struct stat st;
    ASSERT_EQ(::stat((dir / "music").c_str(), &st), 0);
    // The process mask can only be read by setting it, so it is set to 0 and put back at once.
    // Files created by another thread in between would get wider permissions.
    mode_t mask = ::umask(0);
    ::umask(mask);
    // The folder must have the permissions of an ordinary new directory, for example 0755 under a
    // mask of 022, so that other users can read a dumped parser as they could any other folder.
    EXPECT_EQ(st.st_mode & 0777, 0777 & ~mask);

    auto loaded = gz::Parser::from_folder(dir / "music");
    ASSERT_TRUE(loaded.has_value()) << loaded.error().display();
    // The equality covers all that the parser compares, while the matches below show that the
    // reloaded parser can also be run.
    EXPECT_EQ(*loaded, p);
    // The injected value is matched after injection and after the reload.
    EXPECT_EQ(matches(p, "play jazz club"), (std::vector<std::string>{"Jazz Club"}));
    EXPECT_EQ(matches(*loaded, "play jazz club"), (std::vector<std::string>{"Jazz Club"}));
}

TEST(ParserFolder, DumpRefusesAFolderThatExistsAndLeavesItUntouched) {
    TempDir dir;
    fs::create_directory(dir / "taken");
    write_text(dir / "taken" / "keep", "x");
    gz::Parser p;
    // Two ways for the creation to fail: the name is already taken, or the parent is absent. Both
    // give the same message, and the system's reason is in the cause.
    for (const fs::path& folder : {dir / "taken", dir / "missing" / "child"}) {
        auto r = p.dump(folder);
        ASSERT_FALSE(r.has_value());
        EXPECT_EQ(r.error().message(), "Error when creating persisting directory");
        EXPECT_EQ(r.error().kind(), gz::ParserErrorKind::Dump);
        ASSERT_NE(r.error().cause(), nullptr);
    }
    EXPECT_EQ(entries(dir / "taken"), (std::vector<std::string>{"keep"}));
    // A dump creates the last folder of the path only and does not make up missing parents.
    EXPECT_FALSE(fs::exists(dir / "missing"));
}

TEST(ParserFolder, RewriteReplacesAFolderOrALinkOnlyOnceTheNewOneIsComplete) {
    TempDir dir;
    gz::Parser before = make_parser({"new york"}, 0.5f);
    // The copy differs from the original by one injected value, so a load shows which of the two
    // parsers a folder holds.
    gz::Parser after = before;
    ASSERT_TRUE(after.inject_new_values({{"Jazz", "jazz"}}, false));

    // Over a folder, over nothing, and over a symbolic link (whose target
    // stays as it was).
    ASSERT_TRUE(before.dump(dir / "folder"));
    ASSERT_TRUE(before.dump(dir / "target"));
    // With a link, a rewrite that wrote through the path would change the target. The checks after
    // the loop need the target to hold the former parser still, and the link's own name to have
    // become a real folder.
    fs::create_directory_symlink(dir / "target", dir / "link");
    // "fresh" does not exist yet, so rewrite must also work as a first write, where dump and
    // rewrite come to the same result.
    for (const char* name : {"folder", "fresh", "link"}) {
        auto r = after.rewrite(dir / name);
        ASSERT_TRUE(r.has_value()) << name << ": " << r.error().display();
        EXPECT_FALSE(fs::is_symlink(dir / name)) << name;
        auto loaded = gz::Parser::from_folder(dir / name);
        ASSERT_TRUE(loaded.has_value()) << name;
        EXPECT_EQ(*loaded, after) << name;
        EXPECT_EQ(entries(dir / name), (std::vector<std::string>{"metadata.json", "parser"}));
    }
    EXPECT_EQ(*gz::Parser::from_folder(dir / "target"), before);
    // No temporary entry is left beside them.
    EXPECT_EQ(entries(dir.path()), (std::vector<std::string>{"folder", "fresh", "link", "target"}));
}

TEST(ParserFolder, AFailedRewriteKeepsTheFormerParser) {
    TempDir dir;
    gz::Parser before = make_parser({"new york"}, 0.5f);
    // The longest name a folder may have: the new folder beside it cannot be
    // created.
    std::string name(250, 'p');
    // A dump creates the folder under its own name, and 250 bytes fit in the 255 that Linux file
    // systems commonly allow. A sibling with a longer name goes past that limit, which makes the
    // rewrite fail without any change to permissions.
    ASSERT_TRUE(before.dump(dir / name));
    gz::Parser after = before;
    ASSERT_TRUE(after.inject_new_values({{"Jazz", "jazz"}}, false));
    auto r = after.rewrite(dir / name);
    ASSERT_FALSE(r.has_value());
    EXPECT_EQ(r.error().message(), "Error when creating persisting directory");
    auto loaded = gz::Parser::from_folder(dir / name);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(*loaded, before);
    // After the failure there is the old folder and nothing else: no partial copy and no second
    // name.
    EXPECT_EQ(entries(dir.path()), (std::vector<std::string>{name}));
}

TEST(ParserFolder, LoadingReportsWhichStepFailed) {
    // This threshold is 0.5 while the parser below is built with 0.7. The difference lets the
    // successful case show which of the two files decides.
    const std::string good_metadata =
        R"({"version":"0.6.0","parser_filename":"parser","threshold":0.5,"stop_words":[],"edge_cases":[]})";
    gz::Parser p = make_parser({"new york"}, 0.7f);
    const std::string parser_bytes = gz::write_parser(p);
    struct Case {
        const char* what;
        std::string metadata;  // "-": no file; "/": a directory
        std::string parser;
        std::string error;     // empty: loads
    };
    // The cases follow the order of loading: open the metadata, read it, open the parser file it
    // names, read that. On Linux a directory can be opened for reading and fails only when read,
    // so it is reported by the second step. The last case loads, which shows that neither the
    // version nor the copied threshold and stop words are checked against the parser.
    const std::vector<Case> cases = {
        {"no metadata", "-", parser_bytes, "Error when opening the metadata file -> caused by: No such file or directory"},
        {"metadata is a directory", "/", parser_bytes, "Error when deserializing the metadata -> caused by: Is a directory"},
        {"metadata not JSON", "{", parser_bytes, "Error when deserializing the metadata -> caused by: EOF while parsing"},
        {"metadata without edge_cases",
         R"({"version":"0.6.0","parser_filename":"parser","threshold":0.5,"stop_words":[]})", parser_bytes,
         "Error when deserializing the metadata -> caused by: missing field `edge_cases`"},
        {"metadata with trailing text", good_metadata + " x", parser_bytes,
         "Error when deserializing the metadata -> caused by: trailing characters"},
        {"parser file missing",
         R"({"version":"0.6.0","parser_filename":"other","threshold":0.5,"stop_words":[],"edge_cases":[]})",
         parser_bytes, "Error when opening the parser file -> caused by: No such file or directory"},
        {"parser file cut short", good_metadata, parser_bytes.substr(0, parser_bytes.size() / 2),
         "Error when deserializing the parser -> caused by: failed to fill whole buffer"},
        {"parser file of the wrong shape", good_metadata, "\x80",
         "Error when deserializing the parser -> caused by: missing field `tokens_symbol_table`"},
        {"another version, threshold and extra key",
         R"({"version":"9","parser_filename":"parser","threshold":0.1,"stop_words":["x"],"edge_cases":[],"more":1})",
         parser_bytes, ""},
    };
    TempDir dir;
    int n = 0;
    for (const auto& c : cases) {
        // Each case gets a numbered folder of its own, so nothing written for one can affect the
        // next.
        fs::path folder = dir / fmt::format("case{}", n++);
        fs::create_directory(folder);
        if (c.metadata == "/")
            fs::create_directory(folder / "metadata.json");
        else if (c.metadata != "-")
            write_text(folder / "metadata.json", c.metadata);
        // The parser file is written in every case, always under the name "parser". Metadata that
        // names "other" therefore fails on the opening, although a good parser lies beside it.
        write_text(folder / "parser", c.parser);
        auto loaded = gz::Parser::from_folder(folder);
        if (c.error.empty()) {
            ASSERT_TRUE(loaded.has_value()) << c.what << ": " << loaded.error().display();
            EXPECT_EQ(*loaded, p) << c.what;  // the threshold is the parser file's
            continue;
        }
        ASSERT_FALSE(loaded.has_value()) << c.what;
        EXPECT_EQ(loaded.error().kind(), gz::ParserErrorKind::Load);
        // A rfind that starts at position 0 tests for a prefix. The end of the chain stays open
        // because the JSON reader may add to its text.
        EXPECT_EQ(loaded.error().display().rfind(c.error, 0), 0u) << c.what << ": " << loaded.error().display();
    }
}

namespace {

enum class Kind { Album, Artist };

// Turns the identifier in the metadata into the type that the directory's parsers are labelled
// with. from_path calls it for its entries, and the error returned here becomes the error of the
// whole load.
vokra::common::Result<Kind> kind_of(const std::string& id) {
    if (id == "vokra/musicAlbum") return Kind::Album;
    if (id == "vokra/musicArtist") return Kind::Artist;
    return std::unexpected(vokra::common::Error("Unknown kind: " + id));
}

// A directory whose metadata is `metadata` and which holds a parser folder
// for each name in `parsers`.
void make_directory(const fs::path& dir, std::string_view metadata, const std::vector<std::string>& parsers) {
    // Creates one level only, so the parent must exist, and the parser folders can be dumped only
    // after this step.
    fs::create_directory(dir);
    write_text(dir / "metadata.json", metadata);
    // Each parser knows the single value "<name> value", which lets a test tell from a match which
    // folder was loaded. A failed ASSERT leaves this helper but not the test that called it.
    for (const auto& name : parsers) ASSERT_TRUE(make_parser({name + " value"}, 0.5f).dump(dir / name));
}

}  // namespace

TEST(GazetteerDirectory, LoadsOneParserPerEntryInFileOrder) {
    TempDir dir;
    // The three entries use an object, an array, and an object with its keys swapped and an extra
    // one. "city" comes twice with different folders, and both must be kept.
    make_directory(dir / "custom",
                   R"({"version":2,"parsers_metadata":[{"entity_identifier":"city","entity_parser":"a"},)"
                   R"(["genre","b"],{"entity_parser":"c","entity_identifier":"city","extra":[1]}]})",
                   {"a", "b", "c"});
    auto loaded = gz::GazetteerParser<>::from_path(dir / "custom");
    ASSERT_TRUE(loaded.has_value()) << loaded.error().display();
    std::vector<std::string> seen;
    for (const auto& e : loaded->entity_parsers) {
        // Each parser is run on its own resolved value, the only one it holds. The match, such as
        // "a value!", names the folder it came from, so a mix-up between entries would be visible.
        auto found = e.parser.run(e.parser.resolved_symbol_table.index_to_resolved.begin()->second);
        seen.push_back(e.entity_identifier + ":" + found->at(0).resolved_value);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"city:a value!", "genre:b value!", "city:c value!"}));

    // The version is left out here on purpose of the case: it is not required, and an empty list
    // gives a directory without parsers, not an error.
    make_directory(dir / "empty", R"( {"parsers_metadata":[]} )", {});
    auto empty = gz::GazetteerParser<>::from_path(dir / "empty");
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->entity_parsers.empty());

    make_directory(dir / "builtin",
                   R"({"parsers_metadata":[{"entity_identifier":"vokra/musicArtist","entity_parser":"artists"}]})",
                   {"artists"});
    // With a type other than the default, the function that converts identifiers is passed along
    // with the path.
    auto builtin = gz::GazetteerParser<Kind>::from_path(dir / "builtin", kind_of);
    ASSERT_TRUE(builtin.has_value());
    ASSERT_EQ(builtin->entity_parsers.size(), 1u);
    EXPECT_EQ(builtin->entity_parsers[0].entity_identifier, Kind::Artist);
}

TEST(GazetteerDirectory, ReportsTheFirstFailingStep) {
    TempDir dir;
    struct Case {
        const char* what;
        std::string metadata;  // "-": no file
        std::vector<std::string> parsers;
        bool builtin;
        std::string error;  // the start of the displayed chain
    };
    // Loading stops at the first entry that fails: with "two" and "three" both absent, only "two"
    // is named. For one entry the folder is loaded before its identifier is converted, so a
    // missing folder hides an unknown kind, as the last case shows.
    const std::vector<Case> cases = {
        {"no metadata", "-", {}, false, "Cannot open metadata file for gazetteer parser at path: \"{dir}/metadata.json\" -> caused by: No such file or directory"},
        {"not JSON", "[", {}, false, "Cannot deserialize gazetteer parser metadata -> caused by: EOF while parsing"},
        {"missing key", R"({"parsers":[]})", {}, false,
         "Cannot deserialize gazetteer parser metadata -> caused by: missing field `parsers_metadata`"},
        {"short array", "[]", {}, false,
         "Cannot deserialize gazetteer parser metadata -> caused by: invalid length 0, expected struct "
         "GazetteerParserMetadata with 1 element"},
        {"short entry", R"({"parsers_metadata":[["city"]]})", {}, false,
         "Cannot deserialize gazetteer parser metadata -> caused by: invalid length 1, expected struct "
         "EntityParserMetadata with 2 elements"},
        {"repeated key", R"({"parsers_metadata":[],"parsers_metadata":[]})", {}, false,
         "Cannot deserialize gazetteer parser metadata -> caused by: duplicate field `parsers_metadata`"},
        {"second of three missing", R"({"parsers_metadata":[["a","one"],["b","two"],["c","three"]]})", {"one"}, false,
         "Cannot create entity parser from path: two -> caused by: Error when opening the metadata file -> caused "
         "by: No such file or directory"},
        {"unknown built-in kind", R"({"parsers_metadata":[["vokra/musicTrack","one"]]})", {"one"}, true,
         "Unknown kind: vokra/musicTrack"},
        {"broken folder before unknown kind", R"({"parsers_metadata":[["vokra/musicTrack","none"]]})", {}, true,
         "Cannot create entity parser from path: none -> caused by: Error when opening the metadata file"},
    };
    int n = 0;
    for (const auto& c : cases) {
        fs::path d = dir / fmt::format("case{}", n++);
        if (c.metadata == "-")
            fs::create_directory(d);
        else
            make_directory(d, c.metadata, c.parsers);
        std::string error = c.error;
        // The temporary path is known only while the test runs, so the table carries the mark
        // {dir}, five characters long, which is replaced here.
        if (auto at = error.find("{dir}"); at != std::string::npos) error.replace(at, 5, d.string());
        // The error is read without asking first whether the load failed, so a case that loads has
        // no place in this table.
        auto shown = c.builtin ? gz::GazetteerParser<Kind>::from_path(d, kind_of).error().display()
                               : gz::GazetteerParser<>::from_path(d).error().display();
        EXPECT_EQ(shown.rfind(error, 0), 0u) << c.what << ": " << shown;
    }
}
