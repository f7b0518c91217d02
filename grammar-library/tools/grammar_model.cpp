// grammar-model: trains a language's ranking model from its corpus, and
// checks and embeds a trained model in the program.
//
//   grammar-model train --language en grammar-library/grammar/en/tests/data/en_corpus.tsv
//       --out-dir grammar-library/models
//       (several corpus files train one model: pt_pt and pt_br lines for "pt")
//       writes <out-dir>/<name>.model (MessagePack) and <name>.fingerprint
//       (the symbol table the model was trained on); <name> is en, fr, pt, ...
//       The corpus format is described in grammar/parser/training.hpp.
//   grammar-model embed en models/en.model models/en.fingerprint model_en.cpp
//       fails when the fingerprint is not the one of the language's current
//       rule set, else writes the model as a byte array (used by the build).
//   grammar-model evaluate --language en --model grammar-library/models/en.model
//       grammar-library/grammar/en/tests/data/en_heldout.tsv
//       prints how many examples of a corpus the parser reports as expected
//       with the model, and with no model (every tree scored alike): the
//       rows of a value extraction reports, not the rows of what must not be
//       read nor those of the stash alone.
//   grammar-model symbols en > grammar-library/grammar/en/tests/data/en_symbols.txt
//       prints the symbol table of a language's current rule set, the golden
//       dump its tests compare with.

#include <CLI/CLI.hpp>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "grammar/parser/fingerprint.hpp"
#include "grammar/parser/grammar_parser.hpp"
#include "grammar/parser/languages.hpp"
#include "grammar/parser/training.hpp"
#include "vokra/common/text.hpp"

namespace {

std::optional<std::string> read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool write_file(const std::string& path, std::string_view bytes) {
    const std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) return false;
    }
    return std::rename(tmp.c_str(), path.c_str()) == 0;
}

std::optional<grammar::Language> language_of_model(std::string_view name) {
    for (grammar::Language l : grammar::kAllLanguages) {
        if (grammar::model_name(l) == name) return l;
    }
    return grammar::language_from_code(name);
}

// One model from several corpus files (the two Portuguese variants share a
// model): the examples of every file, in the order given.
int train(const std::string& language_text, const std::vector<std::string>& corpus_paths, const std::string& out_dir) {
    const auto language = grammar::language_from_code(language_text);
    if (!language) {
        fmt::print(stderr, "unknown language: {}\n", language_text);
        return 1;
    }
    std::optional<grammar::Corpus> corpus;
    std::vector<std::string> origin;  // the file of each example
    for (const auto& path : corpus_paths) {
        auto text = read_file(path);
        if (!text) {
            fmt::print(stderr, "cannot read {}\n", path);
            return 1;
        }
        auto part = grammar::read_corpus(*text, *language);
        if (!part) {
            fmt::print(stderr, "{}: {}\n", path, part.error().display());
            return 1;
        }
        origin.insert(origin.end(), part->examples.size(), path);
        if (!corpus) {
            corpus = std::move(*part);
        } else {
            for (auto& e : part->examples) corpus->examples.push_back(std::move(e));
        }
    }
    auto rules = grammar::build_language_rules(corpus->language);
    if (!rules) {
        fmt::print(stderr, "{}\n", rules.error().display());
        return 1;
    }
    auto outcome = grammar::train_ranking_model(*rules, *corpus);
    if (!outcome) {
        fmt::print(stderr, "{}\n", outcome.error().display());
        return 1;
    }
    for (std::size_t i : outcome->unmatched) {
        const auto& e = corpus->examples[i];
        fmt::print(stderr, "warning: {} line {}: no {} reading of \"{}\" over \"{}\" gives {}\n", origin[i], e.line,
                   grammar::dimension_kind_name(grammar::dimension_kind(e.kind)), vokra::common::escape_control(e.sentence),
                   vokra::common::escape_control(e.span), vokra::common::escape_control(e.value));
    }
    const std::vector<std::uint8_t> bytes = grammar::encode_ranking_model(outcome->model);
    const std::string name(grammar::model_name(corpus->language));
    const std::string model_path = out_dir + "/" + name + ".model";
    const std::string fingerprint_path = out_dir + "/" + name + ".fingerprint";
    if (!write_file(model_path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())) ||
        !write_file(fingerprint_path, grammar::fingerprint(rules->symbols()).text() + "\n")) {
        fmt::print(stderr, "cannot write {} or {}\n", model_path, fingerprint_path);
        return 1;
    }
    const auto trained = std::count_if(corpus->examples.begin(), corpus->examples.end(),
                                       [](const grammar::CorpusExample& e) { return e.trains(); });
    fmt::print("{}: {} examples ({} rows), {} unmatched; {} true and {} false nodes; {} classifiers, {} bytes\n",
               model_path, trained, corpus->examples.size(), outcome->unmatched.size(), outcome->true_nodes,
               outcome->false_nodes, outcome->model.classifiers.size(), bytes.size());
    return 0;
}

int evaluate(const std::string& language_text, const std::string& model_path, const std::string& corpus_path) {
    const auto language = grammar::language_from_code(language_text);
    if (!language) {
        fmt::print(stderr, "unknown language: {}\n", language_text);
        return 1;
    }
    auto text = read_file(corpus_path);
    auto model_bytes = read_file(model_path);
    if (!text || !model_bytes) {
        fmt::print(stderr, "cannot read {} or {}\n", corpus_path, model_path);
        return 1;
    }
    auto corpus = grammar::read_corpus(*text, *language);
    if (!corpus) {
        fmt::print(stderr, "{}\n", corpus.error().display());
        return 1;
    }
    auto model = grammar::load_ranking_model(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(model_bytes->data()), model_bytes->size()));
    if (!model) {
        fmt::print(stderr, "{}: {}\n", model_path, model.error().display());
        return 1;
    }
    for (const bool with_model : {true, false}) {
        auto rules = grammar::build_language_rules(corpus->language);
        if (!rules) {
            fmt::print(stderr, "{}\n", rules.error().display());
            return 1;
        }
        const grammar::GrammarParser parser{std::move(*rules), with_model ? *model : grammar::Model{}};
        auto agreement = grammar::ranking_agreement(parser, *corpus);
        if (!agreement) {
            fmt::print(stderr, "{}\n", agreement.error().display());
            return 1;
        }
        if (with_model) {
            for (std::size_t i : agreement->disagreeing) {
                const auto& e = corpus->examples[i];
                fmt::print("disagrees: corpus line {}: \"{}\" over \"{}\" should be {}\n", e.line,
                           vokra::common::escape_control(e.sentence), vokra::common::escape_control(e.span),
                           vokra::common::escape_control(e.value));
            }
        }
        fmt::print("{}: {} of {} examples agree ({:.1f}%)\n", with_model ? "with the model" : "with no model",
                   agreement->agreed, agreement->examples,
                   agreement->examples == 0 ? 0.0 : 100.0 * static_cast<double>(agreement->agreed) /
                                                        static_cast<double>(agreement->examples));
    }
    return 0;
}

int symbols(const std::string& name) {
    const auto language = language_of_model(name);
    if (!language) {
        fmt::print(stderr, "unknown model name: {}\n", name);
        return 1;
    }
    auto rules = grammar::build_language_rules(*language);
    if (!rules) {
        fmt::print(stderr, "{}\n", rules.error().display());
        return 1;
    }
    fmt::print("{}", grammar::dump_symbol_table(rules->symbols()));
    return 0;
}

int embed(const std::string& name, const std::string& model_path, const std::string& fingerprint_path,
          const std::string& output) {
    const auto language = language_of_model(name);
    if (!language) {
        fmt::print(stderr, "unknown model name: {}\n", name);
        return 1;
    }
    auto model = read_file(model_path);
    auto recorded = read_file(fingerprint_path);
    if (!model || !recorded) {
        fmt::print(stderr, "cannot read {} or {}\n", model_path, fingerprint_path);
        return 1;
    }
    auto rules = grammar::build_language_rules(*language);
    if (!rules) {
        fmt::print(stderr, "{}\n", rules.error().display());
        return 1;
    }
    if (auto ok = grammar::check_fingerprint(rules->symbols(), *recorded); !ok) {
        fmt::print(stderr, "{}: {}\n  retrain with: grammar-model train <corpus of {}> --out-dir <models directory>\n",
                   model_path, ok.error().display(), name);
        return 1;
    }
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(model->data()), model->size());
    if (auto decoded = grammar::load_ranking_model(bytes); !decoded) {
        fmt::print(stderr, "{}: {} ({})\n", model_path, decoded.error().display(), decoded.error().detail());
        return 1;
    }
    std::string out = fmt::format(
        "// Generated by grammar-model from {}; do not edit.\n#include <cstdint>\n#include <span>\n\n"
        "namespace grammar::embedded {{\n\nnamespace {{\nconst std::uint8_t kBytes[] = {{",
        name + ".model");
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        out += fmt::format("{}0x{:02x},", i % 16 == 0 ? "\n    " : " ", bytes[i]);
    }
    out += fmt::format("\n}};\n}}  // namespace\n\nstd::span<const std::uint8_t> model_{}() {{ return kBytes; }}\n\n"
                       "}}  // namespace grammar::embedded\n",
                       name);
    if (!write_file(output, out)) {
        fmt::print(stderr, "cannot write {}\n", output);
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Trains and embeds the ranking models of the built-in entity parser"};
    app.require_subcommand(1);

    std::string corpus_path;
    std::string language;
    std::string out_dir = ".";
    auto* train_cmd = app.add_subcommand("train", "train a model from a language's corpus");
    train_cmd->add_option("--language", language, "language code (de, en, es, fr, it, pt_pt, pt_br, ja, ko)")
        ->required();
    std::vector<std::string> corpus_paths;
    train_cmd->add_option("corpus", corpus_paths, "corpus files (tab-separated); one model from all of them")
        ->required();
    train_cmd->add_option("--out-dir", out_dir, "directory of the models (default: current directory)");

    std::string name;
    std::string model_path;
    std::string fingerprint_path;
    std::string output;
    auto* embed_cmd = app.add_subcommand("embed", "check a model against its rule set and write it as C++");
    embed_cmd->add_option("name", name, "model name: de, en, es, fr, it, pt, ja, ko")->required();
    embed_cmd->add_option("model", model_path, "model file")->required();
    embed_cmd->add_option("fingerprint", fingerprint_path, "fingerprint file")->required();
    embed_cmd->add_option("output", output, "C++ file to write")->required();
    std::string evaluated_model;
    auto* evaluate_cmd = app.add_subcommand("evaluate", "how often the parser reports a corpus's expected values");
    evaluate_cmd->add_option("--language", language, "language code (de, en, es, fr, it, pt_pt, pt_br, ja, ko)")
        ->required();
    evaluate_cmd->add_option("--model", evaluated_model, "model file")->required();
    evaluate_cmd->add_option("corpus", corpus_path, "corpus file (tab-separated)")->required();
    auto* symbols_cmd = app.add_subcommand("symbols", "print the symbol table of a language's rule set");
    symbols_cmd->add_option("name", name, "model name: de, en, es, fr, it, pt, ja, ko")->required();
    CLI11_PARSE(app, argc, argv);

    if (train_cmd->parsed()) return train(language, corpus_paths, out_dir);
    if (evaluate_cmd->parsed()) return evaluate(language, evaluated_model, corpus_path);
    if (symbols_cmd->parsed()) return symbols(name);
    return embed(name, model_path, fingerprint_path, output);
}
