#pragma once
// Small helpers shared by the gazetteer parser tests.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "vokra/gazetteer/parser.hpp"
#include "vokra/testing/scratch_dir.hpp"

namespace gazetteer_test {

namespace gz = vokra::gazetteer;

// "9A 92 80" for the bytes 0x9A 0x92 0x80.
inline std::string hex(std::string_view bytes) {
    std::string out;
    for (char c : bytes) {
        if (!out.empty()) out += ' ';
        out += fmt::format("{:02X}", static_cast<unsigned char>(c));
    }
    return out;
}

inline std::string unhex(std::string_view text) {
    std::string out;
    std::string digits;
    for (char c : text) {
        if (c == ' ') continue;
        digits += c;
        if (digits.size() == 2) {
            out += static_cast<char>(std::stoi(digits, nullptr, 16));
            digits.clear();
        }
    }
    return out;
}

// A MessagePack fixstr or str 8 holding `s`, as hex.
inline std::string str_hex(std::string_view s) {
    std::string head = s.size() < 32 ? fmt::format("{:02X}", 0xA0 + s.size()) : fmt::format("D9 {:02X}", s.size());
    return s.empty() ? head : head + " " + hex(s);
}

// A shipped parser holding `raw_values`, each resolved as "<raw>!", ranked
// in list order, with the given threshold and stop words.
inline gz::Parser make_parser(const std::vector<std::string>& raw_values, float threshold,
                              std::vector<std::string> additional_stop_words = {}, std::size_t n_stop_words = 0) {
    gz::Parser parser;
    parser.threshold = threshold;
    parser.n_stop_words = n_stop_words;
    parser.additional_stop_words = std::move(additional_stop_words);
    std::vector<gz::GazetteerValue> values;
    for (const auto& raw : raw_values) values.push_back({raw + "!", raw});
    auto r = parser.inject_new_values(std::move(values), false);
    EXPECT_TRUE(r.has_value());
    // A shipped parser: nothing counts as injected.
    parser.injected_values.clear();
    parser.injected_indexes.reset();
    return parser;
}

using TempDir = vokra::testing::ScratchDir;

inline void write_text(const std::filesystem::path& path, std::string_view text) {
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

inline std::string read_text(const std::filesystem::path& path) {
    std::string out;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return out;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    std::fclose(f);
    return out;
}

}  // namespace gazetteer_test
