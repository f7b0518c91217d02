/*
 * Tests which model directory is chosen when an assistant, a model option and injected models
 * compete. A single test builds the folders step by step in a scratch directory and asks again
 * after each step, so the checks depend on their order: each injection stays in place for those
 * that follow.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "vokra/asr/model_selection.hpp"
#include "vokra/common/cli/injections.hpp"
#include "vokra/common/log.hpp"
#include "vokra/testing/permissions.hpp"
#include "vokra/testing/scratch_dir.hpp"

using namespace vokra::asr;
namespace cli = vokra::common::cli;
namespace fs = std::filesystem;

TEST(ModelSelection, InjectionWinsOverTheAssistantAndTheModelOption) {
    vokra::testing::ScratchDir scratch;
    const fs::path& root = scratch.path();
    fs::create_directories(root / "assistant" / "asr");
    // A second folder with a similar name, which must not be taken for the model.
    fs::create_directories(root / "assistant" / "custom_asr");
    std::ofstream(root / "assistant" / "assistant.json") << "{}";
    auto assistant = *cli::Assistant::load(root / "assistant");
    fs::path injections = root / "injections";

    // The injections folder does not exist yet; that counts as no injection and not as an error.
    EXPECT_EQ(*select_model_dir(assistant, injections), root / "assistant" / "asr");
    auto with_option = with_asr_model(assistant, root / "model");
    EXPECT_EQ(*select_model_dir(with_option, injections), root / "model");

    fs::path dir = *cli::current_injections_dir(cli::InjectionContext{assistant, {}, injections});
    fs::create_directories(dir / "20200101T000000000000000" / "asr");
    // The injection wins even over the model option, which had itself replaced the assistant's
    // model.
    EXPECT_EQ(*select_model_dir(with_option, injections), dir / "20200101T000000000000000" / "asr");

    // An injection written without "asr" is loaded as a model by itself, with a warning.
    fs::create_directories(dir / "20210101T000000000000000");
    vokra::common::log::Capture capture("warn");
    // Both injections exist by now, and the one with the later timestamp in its name is taken.
    EXPECT_EQ(*select_model_dir(assistant, injections), dir / "20210101T000000000000000");
    EXPECT_TRUE(capture.contains("doesn't contain any asr directory"));

    // With nothing to choose from, the call succeeds with an empty value, so the outer result is
    // dereferenced first.
    EXPECT_FALSE(*select_model_dir(cli::Assistant{}, injections));

    // Injections that are there but cannot be read are no "no injection".
    for (const fs::path& folder : {injections, dir}) {
        SCOPED_TRACE(folder);
        fs::permissions(folder, fs::perms::none);
        vokra::testing::WithoutPermissionOverride unprivileged;
        auto selected = select_model_dir(assistant, injections);
        ASSERT_FALSE(selected);
        EXPECT_EQ(selected.error().display(),
                  "the injections folder \"" + folder.string() + "\" cannot be read: Permission denied");
        // Access is given back before the next turn, which needs to reach the other folder, and
        // before the final removal.
        fs::permissions(folder, fs::perms::owner_all);
    }
    fs::remove_all(root);
}
