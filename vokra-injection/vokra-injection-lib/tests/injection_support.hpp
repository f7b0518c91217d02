#pragma once
// A small assistant for the injection tests: "assistant.json", an "asr" and
// an "nlu_engine" folder holding one marker file each.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "vokra/common/cli/assistant.hpp"

namespace injection_test {

inline void write_file(const std::filesystem::path& p, const std::string& text) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

inline std::string read_file(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline vokra::common::cli::Assistant make_assistant(const std::filesystem::path& dir, bool with_nlu = true) {
    write_file(dir / "assistant.json", "{}");
    write_file(dir / "asr" / "model.txt", "asr v0");
    if (with_nlu) write_file(dir / "nlu_engine" / "engine.txt", "nlu v0");
    return *vokra::common::cli::Assistant::load(dir);
}

}  // namespace injection_test
