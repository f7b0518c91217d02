/*
 * Adds new values to the gazetteer parsers stored in an engine folder. Each entity of a request is
 * first mapped to one parser folder, and the folder names read from the engine's JSON files are
 * checked on the way. Language resources are then taken from the request or loaded from the
 * engine, because custom entities may need their values stemmed. The values become pairs of
 * resolved and raw text, and in the last stage each parser is loaded, extended and written back to
 * its own folder. Failures of an injection are reported as NluInjectionError, with the lower-level
 * error attached as cause where there is one.
 */
#include "vokra/nlu/injection.hpp"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>

#include <fmt/format.h>

#include "vokra/common/io_error.hpp"
#include "vokra/common/log.hpp"
#include "vokra/common/text.hpp"
#include "vokra/common/utf8.hpp"
#include "vokra/gazetteer/gazetteer_parser.hpp"
#include "vokra/gazetteer/parser.hpp"
#include "vokra/nlu/kinds.hpp"
#include "vokra/nlu/metadata.hpp"

namespace vokra::nlu {

namespace fs = std::filesystem;
namespace vlog = vokra::common::log;
using vokra::common::Error;
using Kind = NluInjectionError::Kind;

namespace {

constexpr std::string_view kInjectionModule = "vokra_nlu_lib::injection::injection";

common::Result<std::string> read_text(const fs::path& path) {
    // Binary mode hands over the bytes as they are on disk, with no newline translation.
    std::ifstream in(path, std::ios::binary);
    // The system error is picked up directly after the failed open, before another call can
    // replace it.
    if (!in) return std::unexpected(vokra::common::IoError::last_os_error());
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// This form is for a rule broken by the data itself; the overload below also keeps the error of a
// lower layer as the cause.
NluInjectionError internal(std::string message) { return NluInjectionError(Kind::InternalInjectionError, std::move(message)); }
template <class Cause>
NluInjectionError internal(std::string message, Cause cause) {
    return NluInjectionError(Kind::InternalInjectionError, std::move(message), std::move(cause));
}
// An entity name of a request, as messages show it (a request may carry
// megabytes of name).
std::string shown(std::string_view entity) { return vokra::common::shown_value(entity); }

// Marks failures tied to an entity name in the request, so that a caller can tell them by kind
// from unreadable or malformed engine files.
NluInjectionError not_injectable(std::string message) {
    return NluInjectionError(Kind::EntityNotInjectable, std::move(message));
}

// Names read from the engine's files become folders that are replaced on
// disk: only a single plain folder name is accepted, so that a file can
// never point the rewrite outside the engine folder.
common::Result<void, NluInjectionError> check_folder_name(const std::string& name, std::string_view what,
                                                         const fs::path& file) {
    // Rejecting '/' covers absolute names too: joining "/x" to a path with operator/ drops the
    // left side and yields "/x". A NUL byte is refused because system calls take paths as C
    // strings and would stop reading there. "." and ".." hold no slash, so they need their own
    // tests.
    bool plain = !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
                 name.find('\0') == std::string::npos;
    if (plain) return {};
    return std::unexpected(internal(fmt::format("invalid {} name \"{}\" in {}: a single folder name inside the engine "
                                                "folder is expected",
                                                what, vokra::common::escape_control(name), quoted(file))));
}

// Reads one metadata file, with the injection's messages for open and
// format failures.
template <class T, class Read>
common::Result<T, NluInjectionError> read_metadata(const fs::path& path, std::string_view what, Read read) {
    // The reader is passed in as a callable, so one function serves metadata types that are parsed
    // in different namespaces. The value of `what` appears in both messages and should name the
    // kind of parser.
    auto text = read_text(path);
    if (!text)
        return std::unexpected(
            internal(fmt::format("could not open {} metadata file in {}", what, quoted(path)), text.error()));
    auto record = read(*text);
    if (!record)
        return std::unexpected(
            internal(fmt::format("invalid {} metadata format in {}", what, quoted(path)), record.error()));
    return std::move(*record);
}

// Result of the path lookup: the names of the engine's custom entities, the stemming mode they
// share, and the parser folder of each requested entity. The later stages take their folders and
// modes from here and do not look at the parser metadata again.
struct ParserDirectories {
    std::set<std::string> custom_entities;
    CustomEntityParserUsage usage = CustomEntityParserUsage::WithoutStems;
    std::map<std::string, fs::path> by_entity;
};

// Linear search in which the first entry with the identifier wins. The pointer refers into `m`, so
// it is valid only while that metadata is alive and unchanged; null means no such entry.
const vokra::gazetteer::EntityParserMetadata* find_entry(const vokra::gazetteer::GazetteerParserMetadata& m,
                                                         const std::string& identifier) {
    for (const auto& e : m.parsers_metadata)
        if (e.entity_identifier == identifier) return &e;
    return nullptr;
}

// Follows the chain of metadata files from nlu_engine.json through the two parser folders to the
// gazetteer metadata, then looks up each requested entity. A name is checked before it is joined
// to a path and opened. Nothing is written here, so a request with one bad entity is refused
// before a parser has been touched.
common::Result<ParserDirectories, NluInjectionError> resolve_parser_directories(const NluInjectionRequest& request) {
    const fs::path& engine = request.nlu_engine_dir;
    fs::path model_path = engine / "nlu_engine.json";
    auto text = read_text(model_path);
    if (!text)
        return std::unexpected(internal("could not open nlu engine model file in " + quoted(model_path), text.error()));
    auto model = read_nlu_engine_model(*text);
    if (!model) return std::unexpected(internal("invalid nlu engine model file in " + quoted(model_path), model.error()));
    // Only the validity of the code matters at this point; the parsed language itself is not kept.
    if (!language_from_str(model->dataset_metadata.language_code))
        return std::unexpected(internal("invalid nlu engine language"));

    ParserDirectories out;
    // Just the names are needed: they decide below whether an entity is looked up as custom or
    // builtin, and later whether its values go through the usage modes.
    for (const auto& [name, entity] : model->dataset_metadata.entities) out.custom_entities.insert(name);
    if (auto ok = check_folder_name(model->builtin_entity_parser, "builtin entity parser", model_path); !ok)
        return std::unexpected(ok.error());
    if (auto ok = check_folder_name(model->custom_entity_parser, "custom entity parser", model_path); !ok)
        return std::unexpected(ok.error());
    fs::path builtin_dir = engine / model->builtin_entity_parser;
    fs::path custom_dir = engine / model->custom_entity_parser;

    fs::path builtin_metadata_path = builtin_dir / "metadata.json";
    auto builtin = read_metadata<BuiltinParserMetadata>(builtin_metadata_path, "builtin entity parser",
                                                        [](const std::string& t) {
                                                            return grammar::read_builtin_parser_metadata(t);
                                                        });
    if (!builtin) return std::unexpected(builtin.error());
    // These two are set together or not at all. The lookup below tests only the metadata and then
    // dereferences the folder, so keep them in step.
    std::optional<fs::path> builtin_gazetteer_dir;
    std::optional<vokra::gazetteer::GazetteerParserMetadata> builtin_gazetteer;
    // A builtin parser may come without a gazetteer part. That is no error by itself; it matters
    // only when the request names a builtin gazetteer entity.
    if (builtin->gazetteer_parser) {
        if (auto ok = check_folder_name(*builtin->gazetteer_parser, "gazetteer parser", builtin_metadata_path); !ok)
            return std::unexpected(ok.error());
        builtin_gazetteer_dir = builtin_dir / *builtin->gazetteer_parser;
        auto g = read_metadata<vokra::gazetteer::GazetteerParserMetadata>(
            *builtin_gazetteer_dir / "metadata.json", "gazetteer parser",
            [](const std::string& t) { return vokra::gazetteer::read_gazetteer_parser_metadata(t); });
        if (!g) return std::unexpected(g.error());
        builtin_gazetteer = std::move(*g);
    }

    fs::path custom_metadata_path = custom_dir / "metadata.json";
    auto custom = read_metadata<CustomEntityParserMetadata>(custom_metadata_path, "custom entity parser",
                                                            [](const std::string& t) {
                                                                return read_custom_entity_parser_metadata(t);
                                                            });
    if (!custom) return std::unexpected(custom.error());
    if (auto ok = check_folder_name(custom->parser_directory, "parser directory", custom_metadata_path); !ok)
        return std::unexpected(ok.error());
    // One usage applies to all custom entities of the engine, since it is read from the metadata
    // of the custom parser as a whole.
    out.usage = custom->parser_usage;
    fs::path custom_gazetteer_dir = custom_dir / custom->parser_directory;
    auto custom_gazetteer = read_metadata<vokra::gazetteer::GazetteerParserMetadata>(
        custom_gazetteer_dir / "metadata.json", "gazetteer parser",
        [](const std::string& t) { return vokra::gazetteer::read_gazetteer_parser_metadata(t); });
    if (!custom_gazetteer) return std::unexpected(custom_gazetteer.error());

    for (const auto& [entity, values] : request.entity_values) {
        fs::path dir;
        const vokra::gazetteer::EntityParserMetadata* entry = nullptr;
        // The order of the branches sets the precedence: a custom entity wins over a builtin one
        // with the same identifier. Grammar entities are recognised only to give a more exact
        // message than the one for unknown names.
        if (out.custom_entities.contains(entity)) {
            entry = find_entry(*custom_gazetteer, entity);
            if (entry == nullptr) return std::unexpected(not_injectable("could not find entity '" + shown(entity) + "' in engine"));
            dir = custom_gazetteer_dir;
        } else if (gazetteer_entity_kind_from_identifier(entity)) {
            if (!builtin_gazetteer)
                return std::unexpected(not_injectable("could not find gazetteer entity '" + shown(entity) + "' in engine"));
            entry = find_entry(*builtin_gazetteer, entity);
            if (entry == nullptr) return std::unexpected(not_injectable("could not find entity '" + shown(entity) + "' in engine"));
            dir = *builtin_gazetteer_dir;
        } else if (grammar_entity_kind_from_identifier(entity)) {
            return std::unexpected(not_injectable("Entity injection is not allowed for grammar entities: '" + shown(entity) + "'"));
        } else {
            return std::unexpected(not_injectable("Unknown entity: '" + shown(entity) + "'"));
        }
        // The last folder name comes from the gazetteer metadata and becomes the target of the
        // rewrite, so it gets the same check as the names above it. For a custom entity the path
        // is engine / custom parser / parser directory / entity parser.
        if (auto ok = check_folder_name(entry->entity_parser, "entity parser", dir / "metadata.json"); !ok)
            return std::unexpected(ok.error());
        out.by_entity.emplace(entity, dir / entry->entity_parser);
    }
    return out;
}

// Resources supplied with the request are used as they are, which skips the loading from disk.
// Otherwise they are built from the engine folder for this injection.
common::Result<std::shared_ptr<const SharedResources>, NluInjectionError> resources_for(const NluInjectionRequest& request) {
    if (request.shared_resources) return request.shared_resources;
    // The steps sit in a lambda with the plain Error type so that each of their failures can be
    // wrapped once, below, in the same injection message.
    auto load = [&]() -> common::Result<std::shared_ptr<const SharedResources>> {
        fs::path path = request.nlu_engine_dir / "nlu_engine.json";
        auto text = read_text(path);
        if (!text) return std::unexpected(Error("Could not open nlu engine file " + quoted(path), text.error()));
        auto model = read_nlu_engine_model(*text);
        if (!model) return std::unexpected(Error("Could not deserialize nlu engine json file", model.error()));
        auto language = language_from_str(model->dataset_metadata.language_code);
        if (!language) return std::unexpected(language.error());
        // Resource folders are named by the lowercase language code, whatever case language_code
        // returns.
        fs::path resources = request.nlu_engine_dir / "resources" / common::unicode_lower(language_code(*language));
        // The parser names are joined without a check here. This relies on inject_nlu_engine
        // calling resolve_parser_directories first, which checks the same two fields.
        return load_shared_resources(resources, request.nlu_engine_dir / model->builtin_entity_parser,
                                     request.nlu_engine_dir / model->custom_entity_parser);
    };
    auto loaded = load();
    if (!loaded)
        return std::unexpected(internal("Could not load shared resources from " + quoted(request.nlu_engine_dir), loaded.error()));
    return *loaded;
}

}  // namespace

// Loads the language resources and both entity parsers before the shared object is created, so a
// failure in one of them returns its error and no half-filled object gets out.
common::Result<std::shared_ptr<const SharedResources>> load_shared_resources(const fs::path& resources_dir,
                                                                                   const fs::path& builtin_parser_dir,
                                                                                   const fs::path& custom_parser_dir) {
    auto language = load_language_resources(resources_dir);
    if (!language) return std::unexpected(language.error());
    auto builtin = CachingBuiltinEntityParser::from_path(builtin_parser_dir);
    if (!builtin) return std::unexpected(builtin.error());
    auto custom = CachingCustomEntityParser::from_path(custom_parser_dir);
    if (!custom) return std::unexpected(custom.error());
    auto shared = std::make_shared<SharedResources>();
    // The cast selects the base part, so this assignment fills the language resources and leaves
    // the two parser members to the lines below.
    static_cast<LanguageResources&>(*shared) = std::move(*language);
    shared->builtin_entity_parser = std::move(*builtin);
    shared->custom_entity_parser = std::move(*custom);
    return shared;
}

// Runs the stages in a fixed order: resolve folders, get resources, normalise all values, then
// rewrite parsers. Normalising everything first means that a missing stemmer is reported while the
// files on disk are still unchanged.
common::Result<void, NluInjectionError> inject_nlu_engine(NluInjectionRequest request) {
    vlog::info(kInjectionModule, "Starting injection...");
    vlog::info(kInjectionModule, "Retrieving parsers paths...");
    auto dirs = resolve_parser_directories(request);
    if (!dirs) return std::unexpected(dirs.error());

    auto resources = resources_for(request);
    if (!resources) return std::unexpected(resources.error());
    // Borrowed pointer, kept alive by `resources` until the function returns. It is null when the
    // language resources name no stems file, which stem_values reports if stems are needed.
    const Stemmer* stemmer = (*resources)->stemmer.get();
    vlog::info(kInjectionModule, "Normalizing injected values...");

    std::map<std::string, std::vector<EntityValue>> normalised;
    for (const auto& [entity, values] : request.entity_values) {
        std::vector<EntityValue> base;
        base.reserve(values.size());
        // The resolved value keeps the caller's spelling, while the raw value is lowercased:
        // "Paris" becomes the pair ("Paris", "paris").
        for (const auto& v : values) base.push_back(EntityValue{v, common::unicode_lower(v)});
        // Builtin gazetteer entities take the lowercased pairs directly, with neither stemming nor
        // removal of duplicates.
        if (!dirs->custom_entities.contains(entity)) {
            normalised.emplace(entity, std::move(base));
            continue;
        }
        std::vector<EntityValue> pairs;
        switch (dirs->usage) {
            // Duplicates are whole pairs. "Paris" given twice leaves one pair, but "Paris" and
            // "PARIS" leave two, as their resolved values differ.
            case CustomEntityParserUsage::WithoutStems: pairs = unique_values(base); break;
            case CustomEntityParserUsage::WithStems: {
                auto stemmed = stem_values(base, stemmer, dirs->usage);
                if (!stemmed) return std::unexpected(stemmed.error());
                pairs = std::move(*stemmed);
                break;
            }
            case CustomEntityParserUsage::WithAndWithoutStems: {
                auto stemmed = stem_values(base, stemmer, dirs->usage);
                if (!stemmed) return std::unexpected(stemmed.error());
                // Unstemmed pairs come first, then the stemmed ones, and equal pairs collapse to
                // the earlier one. If the stems map "lights" to "light", "Lights" gives raw values
                // "lights" and "light", while "Light" gives "light" twice and keeps one.
                pairs = base;
                pairs.insert(pairs.end(), stemmed->begin(), stemmed->end());
                pairs = unique_values(pairs);
                break;
            }
        }
        normalised.emplace(entity, std::move(pairs));
    }

    for (auto& [entity, pairs] : normalised) {
        // The lookup cannot miss: both maps are filled from the same request entries.
        const fs::path& dir = dirs->by_entity.at(entity);
        vlog::info(kInjectionModule, "Injecting values for entity '{}'", entity);
        auto parser = vokra::gazetteer::Parser::from_folder(dir);
        if (!parser) return std::unexpected(internal("could not load gazetteer parser in " + quoted(dir), parser.error()));
        std::vector<vokra::gazetteer::GazetteerValue> values;
        values.reserve(pairs.size());
        // The strings are moved out, so the pairs of this entity must not be read after this loop.
        for (auto& p : pairs) values.push_back({std::move(p.resolved_value), std::move(p.raw_value)});
        if (auto injected = parser->inject_new_values(std::move(values), request.from_vanilla); !injected)
            return std::unexpected(
                internal("could not inject values for entity '" + entity + "'", injected.error()));
        // Written beside the old folder and swapped into place: a failed
        // write leaves the parser that was there.
        if (auto written = parser->rewrite(dir); !written)
            return std::unexpected(internal("failed to dump gazetteer parser in " + quoted(dir), written.error()));
    }
    vlog::info(kInjectionModule, "Injection performed with success !");
    return {};
}

}  // namespace vokra::nlu
