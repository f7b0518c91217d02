/*
 * Checks how an assistant directory is loaded: which component paths are found in it, and which
 * error comes back when the path cannot be used. The tests build small directories under a scratch
 * directory, load them and compare paths, error kinds and texts.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "vokra/common/cli/assistant.hpp"
#include "vokra/testing/scratch_dir.hpp"

using namespace vokra::common::cli;
namespace fs = std::filesystem;

namespace {
struct Dir {
    vokra::testing::ScratchDir scratch;
    // Initialised from scratch, so it has to stay declared after it.
    fs::path root = scratch.path();
    void file(const std::string& name) const { std::ofstream(root / name) << "{}"; }
    void dir(const std::string& name) const { fs::create_directory(root / name); }
};
}  // namespace

TEST(Assistant, ComponentsPreferThePlainDirectory) {
    Dir d;
    // The asr component exists under both names and the plain one has to win; nlu exists only with
    // the "custom_" prefix, which is then used.
    d.file("assistant.json");
    d.dir("asr");
    d.dir("custom_asr");
    d.dir("custom_nlu");
    d.file("hotword");  // a file still counts
    auto a = Assistant::load(d.root);
    // The message is evaluated only on failure, so error() is not called on a loaded assistant.
    ASSERT_TRUE(a) << a.error().display();
    EXPECT_EQ(a->asr, d.root / "asr");
    EXPECT_EQ(a->nlu_engine, d.root / "custom_nlu");
    EXPECT_EQ(a->hotword, d.root / "hotword");
    EXPECT_FALSE(a->dialog);
    EXPECT_FALSE(a->snippets);
    EXPECT_EQ(a->assistant, d.root / "assistant.json");
    EXPECT_EQ(a->root_path, d.root);

    // The link lies beside the scratch directory, not in it, so the test removes it itself, before
    // an assertion can end the test early.
    fs::path link = d.root.string() + "-link";
    fs::create_directory_symlink(d.root, link);
    auto via_link = Assistant::load(link);
    fs::remove(link);
    ASSERT_TRUE(via_link);
    // Paths keep the link as it was given and are not resolved to the target.
    EXPECT_EQ(via_link->asr, link / "asr");
}

TEST(Assistant, ErrorsWithTheirTexts) {
    Dir d;
    d.file("plain");
    d.dir("empty");
    struct Case {
        fs::path path;
        AssistantError::Kind kind;
        std::string display;
    } cases[] = {
        {d.root / "empty", AssistantError::Kind::AssistantNotFound,
         "assistant.json file not found in assistant at path " + (d.root / "empty").string()},
        {d.root / "plain", AssistantError::Kind::NotDirectory,
         "assistant at path " + (d.root / "plain").string() + " isn't a directory"},
        {d.root / "missing", AssistantError::Kind::Io,
         "couldn't read assistant file at path " + (d.root / "missing").string() +
             " -> caused by: No such file or directory"},
    };
    // Kind and text are checked apart, as callers may depend on either.
    for (const auto& c : cases) {
        auto a = Assistant::load(c.path);
        ASSERT_FALSE(a);
        EXPECT_EQ(a.error().kind(), c.kind);
        EXPECT_EQ(a.error().display(), c.display);
    }
    EXPECT_EQ(AssistantError::invalid().display(), "assistant is invalid");
}
