#include "vokra/bench/builtin_parser.hpp"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace vokra::bench {

const grammar::BuiltinEntityParser* builtin_parser(grammar::Language language) {
    static std::mutex mutex;
    static std::map<grammar::Language, std::unique_ptr<grammar::BuiltinEntityParser>> parsers;
    const std::scoped_lock lock(mutex);
    auto [slot, first] = parsers.try_emplace(language);
    if (!first) return slot->second.get();
    // The parser reads its language from a folder's metadata; the folder is
    // this process's own, so that two benchmarks started together do not
    // remove each other's.
    const std::string code(grammar::language_code(language));
    const auto dir = std::filesystem::temp_directory_path() /
                     ("bench-parser-" + code + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "metadata.json") << R"({"language": ")" << code << R"("})";
    auto parser = grammar::BuiltinEntityParser::from_path(dir);
    std::filesystem::remove_all(dir);
    if (parser) slot->second = std::make_unique<grammar::BuiltinEntityParser>(std::move(*parser));
    return slot->second.get();
}

}  // namespace vokra::bench
