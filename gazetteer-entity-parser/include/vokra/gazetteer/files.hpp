#pragma once
// The two files of a parser folder, as bytes: the MessagePack parser file
// and the JSON "metadata.json". Readers accept a record as an array of its
// fields or as a map keyed by field name or number.

#include <string>
#include <string_view>

#include "vokra/common/error.hpp"
#include "vokra/gazetteer/errors.hpp"
#include "vokra/gazetteer/parser.hpp"

namespace vokra::gazetteer {

inline constexpr std::string_view kMetadataFilename = "metadata.json";
inline constexpr std::string_view kParserFilename = "parser";
inline constexpr std::string_view kParserVersion = "0.6.0";

// The MessagePack encoding, smallest forms, big-endian.
std::string write_parser(const Parser& parser);
// Reads one encoded Parser from the start; bytes after it are ignored.
common::Result<Parser, ReadError> read_parser(std::string_view bytes);

// Compact JSON, keys in declaration order.
std::string write_parser_config(const ParserConfig& config);
common::Result<ParserConfig, ReadError> read_parser_config(std::string_view text);

}  // namespace vokra::gazetteer
