// A gazetteer parser file (MessagePack) as found in an assistant or user
// directory. A file that reads is then used as the service uses it: run on
// a sentence of its own tokens, given a value by injection and run again,
// and written back; what it writes reads again as the same parser.
//
// With VOKRA_FUZZ_SEED_DIR set, parser files written by the library's own
// writer are put there before the corpus is read (scripts/fuzz points it at
// this target's corpus).
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "vokra/common/utf8.hpp"
#include "vokra/gazetteer/files.hpp"

namespace gz = vokra::gazetteer;

namespace {

[[noreturn]] void fail(const std::string& why) {
    std::fprintf(stderr, "gazetteer parser: %s\n", why.c_str());
    std::abort();
}

void run_on_own_tokens(const gz::Parser& parser) {
    std::string sentence;
    std::size_t n = 0;
    for (const auto& entry : parser.tokens_symbol_table.string_to_index) {
        if (++n > 64) break;
        sentence += entry.first;
        sentence += ' ';
    }
    sentence += "and the rest";
    auto found = parser.run(sentence);
    if (!found) return;
    const std::size_t chars = vokra::common::utf8_length(sentence);
    std::size_t previous_end = 0;
    for (const auto& v : *found) {
        if (v.range.start >= v.range.end || v.range.end > chars || v.range.start < previous_end) {
            fail("match " + std::to_string(v.range.start) + ".." + std::to_string(v.range.end) + " of a sentence of " +
                 std::to_string(chars) + " characters, after one ending at " + std::to_string(previous_end));
        }
        previous_end = v.range.end;
    }
}

void write_seeds(const char* dir) {
    const std::vector<std::vector<std::string>> lists = {
        {"the beatles", "the rolling stones", "daft punk", "the stones", "punk"},
        {"kitchen lamp", "bed lamp", "lamp", "the big kitchen light"},
    };
    for (std::size_t i = 0; i < lists.size(); ++i) {
        gz::Parser parser;
        parser.threshold = 0.6f;
        parser.n_stop_words = i;
        parser.additional_stop_words = {"the"};
        std::vector<gz::GazetteerValue> values;
        for (const auto& raw : lists[i]) values.push_back({raw + "!", raw});
        if (!parser.inject_new_values(std::move(values), false)) fail("cannot make a seed");
        if (i == 0) {
            // A shipped parser: nothing counts as injected.
            parser.injected_values.clear();
            parser.injected_indexes.reset();
        }
        std::ofstream(std::string(dir) + "/seed-written-" + std::to_string(i), std::ios::binary)
            << gz::write_parser(parser);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (const char* dir = std::getenv("VOKRA_FUZZ_SEED_DIR")) write_seeds(dir);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto read = gz::read_parser(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!read) return 0;
    gz::Parser parser = std::move(*read);

    const std::string written = gz::write_parser(parser);
    auto again = gz::read_parser(written);
    if (!again) fail("what it writes does not read again: " + again.error().display());
    // Hash maps are written in their iteration order, so the bytes may
    // differ; the parser may not. The threshold is compared by its bits (a
    // file may hold a NaN).
    gz::Parser a = parser;
    gz::Parser b = std::move(*again);
    if (std::bit_cast<std::uint32_t>(a.threshold) != std::bit_cast<std::uint32_t>(b.threshold)) {
        fail("the threshold reads again as another");
    }
    a.threshold = b.threshold = 0.0f;
    if (!(a == b)) fail("what it writes reads as another parser");

    run_on_own_tokens(parser);
    if (parser.inject_new_values({{"fuzz lamp!", "fuzz lamp"}}, false)) run_on_own_tokens(parser);
    return 0;
}
