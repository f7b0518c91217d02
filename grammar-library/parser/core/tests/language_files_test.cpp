// What a language needs besides its row in the language table: its directory
// under grammar/, its ranking model, its training corpus and its number-word
// table. A directory without a row, or a row without its files, is reported
// by the check below, once over the tree and once over a made-up language.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "grammar/engine/registry.hpp"
#include "grammar/parser/languages.hpp"
#include "vokra/common/text.hpp"
#include "vokra/testing/scratch_dir.hpp"

namespace grammar {
namespace {

namespace fs = std::filesystem;

// One row of the language table as the files see it: the language's code in
// file names ("pt_br") and its directory (the model's name, "pt").
struct LanguageRow {
    std::string code;
    std::string directory;
};

std::vector<LanguageRow> table_rows() {
    std::vector<LanguageRow> rows;
    for (Language l : kAllLanguages) {
        rows.push_back({vokra::common::ascii_lower(language_code(l)), std::string(model_name(l))});
    }
    return rows;
}

// What is missing under the grammar library's directory `library`, one line
// per missing piece.
std::vector<std::string> missing_pieces(const fs::path& library, const std::vector<LanguageRow>& rows) {
    std::vector<std::string> missing;
    std::set<std::string> directories;
    for (const LanguageRow& row : rows) {
        directories.insert(row.directory);
        const fs::path dir = library / "grammar" / row.directory;
        const fs::path data = dir / "tests" / "data";
        if (!fs::exists(dir / "CMakeLists.txt")) missing.push_back(row.code + ": the directory grammar/" + row.directory);
        for (const char* extension : {".model", ".fingerprint"}) {
            const fs::path model = library / "models" / (row.directory + extension);
            if (!fs::exists(model)) missing.push_back(row.code + ": models/" + model.filename().string());
        }
        if (!fs::exists(data / (row.code + "_corpus.tsv"))) missing.push_back(row.code + ": its corpus");
        // One table for the directory, or one for each variant sharing it.
        if (!fs::exists(data / "number_words.tsv") && !fs::exists(data / ("number_words_" + row.code + ".tsv")))
            missing.push_back(row.code + ": its number-word table");
    }
    for (const auto& entry : fs::directory_iterator(library / "grammar")) {
        const std::string name = entry.path().filename().string();
        if (entry.is_directory() && fs::exists(entry.path() / "CMakeLists.txt") && !directories.contains(name))
            missing.push_back("grammar/" + name + ": a row in the language table");
    }
    return missing;
}

TEST(LanguageFiles, EveryLanguageOfTheTableHasItsDirectoryModelCorpusAndNumberWords) {
    EXPECT_EQ(missing_pieces(GRAMMAR_LIBRARY_DIR, table_rows()), std::vector<std::string>{});
}

TEST(LanguageFiles, AMadeUpLanguageIsToldWhatItLacks) {
    vokra::testing::ScratchDir scratch;
    const fs::path library = scratch.path();
    auto touch = [&](const fs::path& file) {
        fs::create_directories(library / file.parent_path());
        std::ofstream(library / file) << "";
    };
    // "xx" has everything; "yy" has its directory and corpus only; "zz" is a
    // directory with no row; "qq" a row with no directory.
    touch("grammar/xx/CMakeLists.txt");
    touch("models/xx.model");
    touch("models/xx.fingerprint");
    touch("grammar/xx/tests/data/xx_corpus.tsv");
    touch("grammar/xx/tests/data/number_words.tsv");
    touch("grammar/yy/CMakeLists.txt");
    touch("grammar/yy/tests/data/yy_corpus.tsv");
    touch("grammar/zz/CMakeLists.txt");
    fs::create_directories(library / "grammar" / "notes");  // no CMakeLists.txt: not a language

    const std::vector<std::string> missing =
        missing_pieces(library, {{"xx", "xx"}, {"yy", "yy"}, {"qq", "qq"}});
    const std::set<std::string> got(missing.begin(), missing.end());
    EXPECT_EQ(got, (std::set<std::string>{
                       "yy: models/yy.model",
                       "yy: models/yy.fingerprint",
                       "yy: its number-word table",
                       "qq: the directory grammar/qq",
                       "qq: models/qq.model",
                       "qq: models/qq.fingerprint",
                       "qq: its corpus",
                       "qq: its number-word table",
                       "grammar/zz: a row in the language table",
                   }));
}

}  // namespace
}  // namespace grammar
