// Our side of the n-gram benchmark's side-by-side run, as a program of its
// own so that its resident memory holds what a trainer maps and no more (not
// the benchmark library): `bench-ngram-train FILE [COUNT_FILE]` streams the
// counted corpus FILE ("count word word ...") through the builder (order 3,
// no pruning) and writes the model as the recogniser takes it, its grammar
// transducer G.fst and its words table words.txt, beside FILE.

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <expected>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "ngram_builder/grammar.hpp"
#include "ngram_builder/ngram_builder.hpp"
#include "vokra/fst/fst.hpp"

namespace {

// A counted corpus streamed through the builder (order 3, no pruning); the
// builder goes as soon as it has given its model. The error is the exit
// status: 2 for a line that is not a counted sentence, 1 for the builder's.
std::expected<ngram_builder::NgramModel, int> stream_model(std::istream& in) {
    auto builder = ngram_builder::NgramBuilder::create(3, {0, 0, 0});
    std::string line;
    std::vector<std::string_view> words;
    while (std::getline(in, line)) {
        words.clear();
        std::string_view rest = line;
        std::int32_t count = 0;
        const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), count);
        if (ec != std::errc()) return std::unexpected(2);
        rest.remove_prefix(static_cast<std::size_t>(end - rest.data()));
        while (!rest.empty()) {
            const std::size_t start = rest.find_first_not_of(' ');
            if (start == std::string_view::npos) break;
            rest.remove_prefix(start);
            const std::size_t stop = std::min(rest.find(' '), rest.size());
            words.push_back(rest.substr(0, stop));
            rest.remove_prefix(stop);
        }
        if (!builder->add_sentence(count, words)) return std::unexpected(1);
    }
    auto model = builder->finish();
    if (!model) return std::unexpected(1);
    return std::move(*model);
}

// Streams a counted corpus file through the builder: the whole training as a
// process of its own. The number of n-grams goes to standard output, or to
// `count_path` when given.
int train_file(const char* path, const char* count_path) {
    std::ifstream in(path);
    if (!in) return 2;
    auto model = stream_model(in);
    if (!model) return model.error();
    // The model as the recogniser takes it: its grammar transducer over a
    // words table, both written beside the corpus.
    const std::filesystem::path dir = std::filesystem::path(path).parent_path();
    {
        std::ofstream table(dir / "words.txt");
        table << "<eps> 0\n";
        const auto& list = model->log_probs.words().list;
        for (std::size_t i = 0; i < list.size(); ++i) table << list[i] << ' ' << i + 1 << '\n';
        if (!table) return 1;
    }
    auto symbols = vokra::fst::read_symbol_table(dir / "words.txt");
    if (!symbols) return 1;
    // The model is given up to the compilation, as a program that only
    // writes the transducer would.
    const std::size_t ngrams = model->log_probs.size();
    auto grammar = ngram_builder::compile_ngram_grammar(std::move(*model), *symbols);
    if (!grammar || !vokra::fst::write_fst_file(*grammar, dir / "G.fst") ||
        !vokra::fst::write_symbol_table(*symbols, dir / "words.txt")) {
        return 1;
    }
    if (count_path == nullptr) {
        std::printf("%zu n-grams\n", ngrams);
        return 0;
    }
    std::ofstream(count_path) << ngrams << '\n';
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s COUNTED_CORPUS [COUNT_FILE]\n", argv[0]);
        return 2;
    }
    return train_file(argv[1], argc == 3 ? argv[2] : nullptr);
}
