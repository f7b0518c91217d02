#pragma once
// A gazetteer entity parser directory: one "metadata.json" naming each
// entity and the sub-directory of its parser folder, loaded into a list of
// (identifier, Parser) entries in file order.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "vokra/common/error.hpp"
#include "vokra/common/json.hpp"
#include "vokra/gazetteer/parser.hpp"

namespace vokra::gazetteer {

struct EntityParserMetadata {
    std::string entity_identifier;  // custom entity name or built-in identifier
    std::string entity_parser;      // sub-directory, relative to the directory
    static common::json::JsonResult<EntityParserMetadata> from_json(const common::json::Value& v);
};

struct GazetteerParserMetadata {
    std::vector<EntityParserMetadata> parsers_metadata;
    static common::json::JsonResult<GazetteerParserMetadata> from_json(const common::json::Value& v);
};

// Reads the text of a directory's "metadata.json".
common::json::JsonResult<GazetteerParserMetadata> read_gazetteer_parser_metadata(std::string_view text);

template <class Id>
struct EntityParser {
    Id entity_identifier;
    Parser parser;
};

namespace detail {
// Loads the directory's parsers in file order, handing each entry's
// identifier text and parser to `add`; the first error of the load or of
// `add` ends it.
common::Result<void, common::Error> load_gazetteer_directory(
    const std::filesystem::path& directory,
    const std::function<common::Result<void, common::Error>(const std::string& identifier, Parser parser)>& add);
}  // namespace detail

template <class Id = std::string>
struct GazetteerParser {
    // In the order of the metadata; identifiers need not be unique.
    std::vector<EntityParser<Id>> entity_parsers;

    // Custom form: identifiers kept as written.
    static common::Result<GazetteerParser, common::Error> from_path(const std::filesystem::path& directory)
        requires std::is_same_v<Id, std::string>
    {
        return from_path(directory, [](const std::string& id) -> common::Result<std::string, common::Error> {
            return id;
        });
    }

    // Any identifier type: `convert(const std::string&)` returns a
    // common::Result<Id, E> with E derived from common::Error; it runs after
    // the entry's parser loaded, and its error is returned as it is.
    template <class Convert>
    static common::Result<GazetteerParser, common::Error> from_path(const std::filesystem::path& directory,
                                                                    Convert&& convert) {
        GazetteerParser out;
        auto loaded = detail::load_gazetteer_directory(
            directory,
            [&](const std::string& identifier, Parser parser) -> common::Result<void, common::Error> {
                auto id = convert(identifier);
                if (!id) return std::unexpected(common::Error(std::move(id.error())));
                out.entity_parsers.push_back(EntityParser<Id>{std::move(*id), std::move(parser)});
                return {};
            });
        if (!loaded) return std::unexpected(std::move(loaded.error()));
        return out;
    }
};

}  // namespace vokra::gazetteer
