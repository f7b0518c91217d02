/*
 * Loads a directory of parsers in two stages. The text of metadata.json is first decoded as a
 * whole into a list of entries, so a malformed entry fails before any parser is loaded. Each
 * entry's folder is then read by Parser::from_folder, and the result goes to the caller's callback
 * before the next folder is opened. Failures of the loading itself are wrapped as Directory errors
 * that keep their cause.
 */
#include "vokra/gazetteer/gazetteer_parser.hpp"

#include <fmt/format.h>

#include "file_io.hpp"

namespace vokra::gazetteer {

namespace json = common::json;

json::JsonResult<EntityParserMetadata> EntityParserMetadata::from_json(const json::Value& v) {
    // The numbers passed to `required` are positions in this list of names, so the two must change
    // together: 0 is entity_identifier and 1 is entity_parser.
    auto record = json::RecordReader::open(v, "EntityParserMetadata", {"entity_identifier", "entity_parser"});
    if (!record) return std::unexpected(std::move(record.error()));
    EntityParserMetadata out;
    auto identifier = record->required<std::string>(0);
    if (!identifier) return std::unexpected(std::move(identifier.error()));
    out.entity_identifier = std::move(*identifier);
    auto parser = record->required<std::string>(1);
    if (!parser) return std::unexpected(std::move(parser.error()));
    out.entity_parser = std::move(*parser);
    return out;
}

json::JsonResult<GazetteerParserMetadata> GazetteerParserMetadata::from_json(const json::Value& v) {
    auto record = json::RecordReader::open(v, "GazetteerParserMetadata", {"parsers_metadata"});
    if (!record) return std::unexpected(std::move(record.error()));
    auto entries = record->required<std::vector<EntityParserMetadata>>(0);
    if (!entries) return std::unexpected(std::move(entries.error()));
    return GazetteerParserMetadata{std::move(*entries)};
}

json::JsonResult<GazetteerParserMetadata> read_gazetteer_parser_metadata(std::string_view text) {
    return json::from_text<GazetteerParserMetadata>(text);
}

namespace detail {

common::Result<void, common::Error> load_gazetteer_directory(
    const std::filesystem::path& directory,
    const std::function<common::Result<void, common::Error>(const std::string& identifier, Parser parser)>& add) {
    auto metadata_path = directory / "metadata.json";
    auto file = open_for_reading(metadata_path);
    if (!file)
        return std::unexpected(ParserError(
            ParserErrorKind::Directory,
            fmt::format("Cannot open metadata file for gazetteer parser at path: {}", common::debug_quoted(metadata_path.string())),
            std::move(file.error())));
    auto text = file->read_all();
    // Closed before the result is checked, so the descriptor is released on both paths and is not
    // held while the parsers load.
    file->close();
    if (!text)
        return std::unexpected(ParserError(ParserErrorKind::Directory, "Cannot deserialize gazetteer parser metadata",
                                           std::move(text.error())));
    auto metadata = read_gazetteer_parser_metadata(*text);
    if (!metadata)
        return std::unexpected(ParserError(ParserErrorKind::Directory, "Cannot deserialize gazetteer parser metadata",
                                           std::move(metadata.error())));
    // An empty list succeeds without a call to `add`. If the third folder fails, the first two
    // have already been handed over; GazetteerParser::from_path then drops its partly filled
    // result.
    for (const EntityParserMetadata& entry : metadata->parsers_metadata) {
        auto parser = Parser::from_folder(directory / entry.entity_parser);
        if (!parser)
            return std::unexpected(ParserError(ParserErrorKind::Directory,
                                               "Cannot create entity parser from path: " + entry.entity_parser,
                                               std::move(parser.error())));
        // The parser is moved into the callback, which becomes its owner. An error from `add` goes
        // back unwrapped, so the caller's own conversion error keeps its message.
        if (auto added = add(entry.entity_identifier, std::move(*parser)); !added) return added;
    }
    return {};
}

}  // namespace detail

}  // namespace vokra::gazetteer
