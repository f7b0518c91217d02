/*
 * Loads the language resources of an engine: stems, gazetteers, word clusters and stop words. The
 * metadata file in the resource folder names the files to load, and each is read whole, checked as
 * UTF-8 and parsed into a container. A kind missing from the metadata is skipped and leaves its
 * member as it was constructed. The first file that cannot be read or parsed ends the load with an
 * error.
 */
#include "vokra/nlu/resources.hpp"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "vokra/common/io_error.hpp"
#include "vokra/common/log.hpp"
#include "vokra/common/text.hpp"

namespace vokra::nlu {

namespace fs = std::filesystem;
namespace json = vokra::common::json;
namespace vlog = vokra::common::log;
using vokra::common::Error;

namespace {

constexpr std::string_view kResourcesModule = "vokra_nlu_lib::resources::loading";

// Splits into lines ending at "\n", "\r" or "\r\n", skipping empty ones.
std::vector<std::string_view> delimited_lines(std::string_view text) {
    // The views point into `text`, so the caller has to keep that text alive while using them.
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    // The loop runs one step past the end so that a last line without a newline is also added. For
    // "a\r\n\nb" it adds "a" at index 1, jumps over the "\n" of the pair, finds nothing between
    // the two line ends, and adds "b" at index 5.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != '\n' && text[i] != '\r') continue;
        if (i > start) lines.push_back(text.substr(start, i - start));
        // The length test comes first, which also keeps the final step from reading beyond the
        // text.
        if (i + 1 < text.size() && text[i] == '\r' && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    return lines;
}

common::Result<std::string> read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::unexpected(vokra::common::IoError::last_os_error());
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

Error invalid_utf8() { return Error("stream did not contain valid UTF-8"); }

}  // namespace

std::string quoted(const fs::path& path) { return vokra::common::debug_quoted(path.string()); }

std::string with_txt_extension(std::string_view name) {
    fs::path p{std::string(name)};
    // An existing extension is replaced, not extended: "words" and "words.bin" both become
    // "words.txt".
    p.replace_extension("txt");
    return p.string();
}

json::JsonResult<ResourcesMetadata> ResourcesMetadata::from_json(const json::Value& v) {
    auto r = json::RecordReader::open(v, "ResourcesMetadata",
                                      {"language", "gazetteers", "word_clusters", "stems", "stop_words"});
    if (!r) return std::unexpected(r.error());
    ResourcesMetadata m;
    // The language is the one member that must be present. The others are read as optional, where
    // the outer result carries a read error and the inner optional tells whether a value was
    // given.
    auto language = r->required<std::string>(0);
    if (!language) return std::unexpected(language.error());
    m.language = *language;
    auto gazetteers = r->optional<std::vector<std::string>>(1);
    if (!gazetteers) return std::unexpected(gazetteers.error());
    m.gazetteers = *gazetteers;
    auto clusters = r->optional<std::vector<std::string>>(2);
    if (!clusters) return std::unexpected(clusters.error());
    m.word_clusters = *clusters;
    auto stems = r->optional<std::string>(3);
    if (!stems) return std::unexpected(stems.error());
    m.stems = *stems;
    auto stop_words = r->optional<std::string>(4);
    if (!stop_words) return std::unexpected(stop_words.error());
    m.stop_words = *stop_words;
    return m;
}

// In each line the first field is the stem and the rest are its word forms:
// "light,lights,lighting" maps both "lights" and "lighting" to "light". A line with a single field
// adds nothing, and a form listed again takes the stem of the later line.
common::Result<std::unordered_map<std::string, std::string>> parse_stems(std::string_view text) {
    // Checking the whole text once is enough, because the separators are ASCII bytes and cannot
    // fall inside a multi-byte character.
    if (!vokra::common::is_valid_utf8(text)) return std::unexpected(invalid_utf8());
    std::unordered_map<std::string, std::string> stems;
    for (std::string_view line : delimited_lines(text)) {
        auto fields = vokra::common::split(line, ',');
        for (std::size_t i = 1; i < fields.size(); ++i) stems.insert_or_assign(std::string(fields[i]), std::string(fields[0]));
    }
    return stems;
}

// Maps the first tab-separated field of a line to the second; further fields are ignored, and a
// repeated word takes the later cluster.
common::Result<WordClusterer> parse_word_clusters(std::string_view text) {
    if (!vokra::common::is_valid_utf8(text)) return std::unexpected(invalid_utf8());
    WordClusterer clusters;
    std::size_t expected_fields = 0;
    std::size_t line_number = 0;
    for (std::string_view line : delimited_lines(text)) {
        ++line_number;
        auto fields = vokra::common::split(line, '\t');
        // The first line sets the field count for the file, with zero meaning not set yet. After a
        // line of two fields, a line of one is refused with "found record with 1 fields, but the
        // previous record has 2 fields".
        if (expected_fields == 0) expected_fields = fields.size();
        if (fields.size() != expected_fields)
            return std::unexpected(Error(fmt::format("found record with {} fields, but the previous record has {} fields",
                                                     fields.size(), expected_fields)));
        // Catches a file whose first line already lacks a cluster, which the count comparison
        // accepts because there is nothing earlier to differ from. The number reported counts
        // non-empty lines.
        if (fields.size() < 2)
            return std::unexpected(Error(fmt::format("line {} holds no cluster", line_number)));
        clusters.insert_or_assign(std::string(fields[0]), std::string(fields[1]));
    }
    return clusters;
}

// Splits at "\n" alone and strips one trailing "\r", so a "\r" inside a line stays part of the
// entry, unlike in delimited_lines. "the\r\n\nof" gives "of" and "the"; the set sorts entries and
// merges repeats.
common::Result<std::set<std::string>> parse_lines(std::string_view text) {
    if (!vokra::common::is_valid_utf8(text)) return std::unexpected(invalid_utf8());
    std::set<std::string> entries;
    for (std::string_view line : vokra::common::split(text, '\n')) {
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!line.empty()) entries.emplace(line);
    }
    return entries;
}

common::Result<LanguageResources> load_language_resources(const fs::path& dir) {
    fs::path metadata_path = dir / "metadata.json";
    auto metadata_text = read_file(metadata_path);
    if (!metadata_text) return std::unexpected(metadata_text.error());
    auto metadata = json::from_text<ResourcesMetadata>(*metadata_text);
    if (!metadata)
        return std::unexpected(
            Error(fmt::format("Cannot deserialize resources metadata file '{}'", quoted(metadata_path)), metadata.error()));

    LanguageResources res;
    // Without a stems entry the stemmer stays null, and the load still succeeds. Whether that is
    // acceptable depends on the parser usage, which is tested in stem_values.
    if (metadata->stems) {
        fs::path path = dir / "stemming" / with_txt_extension(*metadata->stems);
        vlog::info(kResourcesModule, "Loading stemmer ({}) ...", quoted(path));
        auto text = read_file(path);
        if (!text) return std::unexpected(Error("Cannot open stems file " + quoted(path), text.error()));
        auto stems = parse_stems(*text);
        if (!stems) return std::unexpected(Error("Cannot read stems file " + quoted(path), stems.error()));
        res.stemmer = std::make_shared<HashMapStemmer>(std::move(*stems));
        vlog::info(kResourcesModule, "Stemmer loaded");
    }
    // A missing list becomes an empty one, so the loop does nothing. Entries are stored under the
    // name from the metadata, without folder or extension.
    for (const std::string& name : metadata->gazetteers.value_or(std::vector<std::string>{})) {
        fs::path path = dir / "gazetteers" / with_txt_extension(name);
        vlog::info(kResourcesModule, "Loading gazetteer '{}' ({}) ...", name, quoted(path));
        auto text = read_file(path);
        if (!text) return std::unexpected(Error("Cannot open gazetteer file " + quoted(path), text.error()));
        auto entries = parse_lines(*text);
        if (!entries) return std::unexpected(Error("Cannot read gazetteer file " + quoted(path), entries.error()));
        res.gazetteers.insert_or_assign(name, std::make_shared<const Gazetteer>(std::move(*entries)));
        vlog::info(kResourcesModule, "Gazetteer '{}' loaded", name);
    }
    // Same steps as for gazetteers, but with the stricter cluster parser, so one uneven line makes
    // the whole load fail.
    for (const std::string& name : metadata->word_clusters.value_or(std::vector<std::string>{})) {
        fs::path path = dir / "word_clusters" / with_txt_extension(name);
        vlog::info(kResourcesModule, "Loading word clusters '{}' ({}) ...", name, quoted(path));
        auto text = read_file(path);
        if (!text) return std::unexpected(Error("Cannot open word clusters file " + quoted(path), text.error()));
        auto clusters = parse_word_clusters(*text);
        if (!clusters) return std::unexpected(Error("Cannot read word clusters file " + quoted(path), clusters.error()));
        res.word_clusterers.insert_or_assign(name, std::make_shared<const WordClusterer>(std::move(*clusters)));
        vlog::info(kResourcesModule, "Word clusters '{}' loaded", name);
    }
    if (metadata->stop_words) {
        // Stop words lie directly in the resource folder, while the other kinds have subfolders of
        // their own.
        fs::path path = dir / with_txt_extension(*metadata->stop_words);
        vlog::info(kResourcesModule, "Loading stop words ({}) ...", quoted(path));
        auto text = read_file(path);
        if (!text) return std::unexpected(Error("Cannot open word stop words file " + quoted(path), text.error()));
        auto entries = parse_lines(*text);
        if (!entries) return std::unexpected(entries.error());
        res.stop_words = std::move(*entries);
        vlog::info(kResourcesModule, "Stop words loaded");
    }
    return res;
}

}  // namespace vokra::nlu
