/*
 * Turns a parser directory into a ready BuiltinEntityParser. from_path reads metadata.json, takes
 * the language named there and looks it up in a LanguageRegistry, whose entry supplies the rule
 * builder, the model bytes and the kinds to report; a gazetteer directory, when one is named, is
 * loaded last. A step that fails returns its error at once, so a caller gets a complete parser or
 * none. The overload without a registry shares one that is built on first use.
 */
#include "grammar/parser/builtin_entity_parser.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include <fmt/format.h>

#include "grammar/parser/languages.hpp"
#include "vokra/common/text.hpp"

namespace grammar {

namespace json = vokra::common::json;
using vokra::common::Error;

json::JsonResult<BuiltinParserMetadata> BuiltinParserMetadata::from_json(const json::Value& v) {
    // The 0 and 1 passed below are positions in this name list, so the list and the two reads must
    // change together.
    auto r = json::RecordReader::open(v, "BuiltinParserMetadata", {"language", "gazetteer_parser"});
    if (!r) return std::unexpected(r.error());
    BuiltinParserMetadata m;
    auto language = r->required<std::string>(0);
    if (!language) return std::unexpected(language.error());
    auto gazetteer = r->optional<std::string>(1);
    if (!gazetteer) return std::unexpected(gazetteer.error());
    m.language = std::move(*language);
    m.gazetteer_parser = std::move(*gazetteer);
    return m;
}

json::JsonResult<BuiltinParserMetadata> read_builtin_parser_metadata(std::string_view text) {
    return json::from_text<BuiltinParserMetadata>(text);
}

std::vector<BuiltinEntityKind> supported_entity_kinds(Language language) {
    std::vector<BuiltinEntityKind> out;
    for (OutputKind k : kAllOutputKinds) {
        const BuiltinEntityKind kind = to_builtin_entity_kind(k);
        if (supports_kind(language, kind)) out.push_back(kind);
    }
    return out;
}

LanguageRegistry builtin_language_registry() {
    LanguageRegistry r;
    for (Language l : kAllLanguages) {
        // The builder copies l because it runs after the loop has ended, when from_path asks for
        // that language; making the registry builds no rule set.
        r.add({l, [l] { return build_language_rules(l); }, embedded_ranking_model(l), extracted_kinds(l)});
    }
    return r;
}

namespace {

// A path between double quotes, backslashes and quotes escaped.
std::string quoted(const std::filesystem::path& path) {
    std::string out = "\"";
    for (char c : path.string()) {
        // Escaping the backslash too keeps one in the path from reading as the escape of the
        // character after it: a"b is shown as "a\"b".
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    out += '"';
    return vokra::common::escape_control(out);
}

vokra::common::Result<std::string> read_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::unexpected(Error(std::strerror(errno)));
    // The extra parentheses around the first iterator keep this a variable; without them the line
    // would declare a function. An empty file gives an empty string, which the metadata reader
    // refuses because it needs one JSON value.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::unexpected(Error(std::strerror(errno)));
    return text;
}

}  // namespace

vokra::common::Result<BuiltinEntityParser> BuiltinEntityParser::from_path(const std::filesystem::path& directory) {
    static const LanguageRegistry languages = builtin_language_registry();
    return from_path(directory, languages);
}

vokra::common::Result<BuiltinEntityParser> BuiltinEntityParser::from_path(const std::filesystem::path& directory,
                                                                          const LanguageRegistry& languages) {
    const std::filesystem::path metadata_path = directory / "metadata.json";
    auto text = read_text(metadata_path);
    if (!text) {
        return std::unexpected(Error("Cannot open builtin parser metadata file at path: " + quoted(metadata_path),
                                     std::move(text.error())));
    }
    auto metadata = read_builtin_parser_metadata(*text);
    if (!metadata) return std::unexpected(Error("Cannot deserialize builtin parser metadata", std::move(metadata.error())));
    auto language = language_from_identifier(metadata->language);
    if (!language) return std::unexpected(std::move(language.error()));

    // Dereferences language, so it may only be called after the check above; earlier errors go out
    // without this prefix.
    auto cannot_create = [&](auto cause) {
        return std::unexpected(
            Error(fmt::format("Cannot create Quenlith Parser for language {}", language_code(*language)), std::move(cause)));
    };
    const LanguageEntry* entry = languages.find(*language);
    if (entry == nullptr || !entry->build_rules) {
        return cannot_create(Error(fmt::format("no rule set for language {}", language_code(*language))));
    }
    auto rules = entry->build_rules();
    if (!rules) return cannot_create(std::move(rules.error()));
    auto model = load_ranking_model(entry->model_bytes);
    if (!model) return cannot_create(std::move(model.error()));

    std::vector<BuiltinEntityKind> kinds;
    // Walking kAllOutputKinds rather than the entry's list fixes the order whatever order the
    // registry uses, and a duplicate there adds nothing. The test is on the dimension, so output
    // kinds that share one are kept or dropped together.
    for (OutputKind k : kAllOutputKinds) {
        if (std::ranges::find(entry->extracted_kinds, dimension_kind(k)) != entry->extracted_kinds.end()) {
            kinds.push_back(to_builtin_entity_kind(k));
        }
    }
    BuiltinEntityParser out{GrammarParser{std::move(*rules), std::move(*model)}, std::nullopt, std::move(kinds),
                            *language};
    // The name is taken relative to the parser directory. A gazetteer that fails to load fails the
    // whole call, although the grammar part is already complete.
    if (metadata->gazetteer_parser) {
        auto gazetteer = BuiltinGazetteerParser::from_path(directory / *metadata->gazetteer_parser,
                                                           builtin_gazetteer_entity_kind_from_identifier);
        if (!gazetteer) return std::unexpected(std::move(gazetteer.error()));
        out.gazetteer_parser = std::move(*gazetteer);
    }
    return out;
}

}  // namespace grammar
