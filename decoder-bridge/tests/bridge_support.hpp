#pragma once
// Helpers shared by the bridge's tests: a scratch directory per test and
// tone models written into it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "vokra/common/log.hpp"
#include "vokra/testing/scratch_dir.hpp"
#include "vokra/testing/tone_models.hpp"

namespace bridge_test {

namespace fs = std::filesystem;

using vokra::testing::ScratchDir;

using vokra::common::log::Capture;

inline void write_file(const fs::path& path, std::string_view text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

inline fs::path write_model(const fs::path& dir, const vokra::testing::ToneModelRecipe& recipe) {
    vokra::testing::write_tone_model(dir, recipe);
    return dir;
}

}  // namespace bridge_test
