/*
 * Builds the engine folder as JSON trees dumped to text, from the top down: engine description,
 * language resources, built-in entity parser, custom entity parser. Both entity parsers pass their
 * entity map to the same gazetteer writer, which makes one parser per entity and then the metadata
 * listing them. The JSON names directories relative to the file that holds the name, so a name set
 * in a value has to match the path written for it. The first failure throws and leaves what was
 * written so far.
 */
#include "vokra/testing/nlu_engine_dir.hpp"

#include <fstream>
#include <stdexcept>

#include "vokra/common/json.hpp"
#include "vokra/gazetteer/parser.hpp"

namespace vokra::testing {

namespace fs = std::filesystem;
namespace json = vokra::common::json;

namespace {

void write_file(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << text;
    // A failed open leaves the stream failed through the write, so this one test covers both.
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

// Numbers follow the map's sorted order: entities "b" and "a" give parser_1 for "a" and parser_2
// for "b". An empty map gives no parser, only a metadata.json with an empty list.
void write_gazetteer_directory(const fs::path& dir, const std::map<std::string, std::vector<std::string>>& entities,
                               float threshold) {
    json::Value list = json::Value::array();
    int n = 0;
    for (const auto& [identifier, values] : entities) {
        std::string sub = "parser_" + std::to_string(++n);
        vokra::gazetteer::Parser parser;
        parser.threshold = threshold;
        std::vector<vokra::gazetteer::GazetteerValue> shipped;
        for (const auto& v : values) shipped.push_back({v, v});
        if (!parser.inject_new_values(std::move(shipped), false))
            throw std::runtime_error("cannot build the parser of " + identifier);
        // Shipped values: nothing counts as injected.
        parser.injected_values.clear();
        parser.injected_indexes.reset();
        // Needed before the parser is written, since write_file creates this directory only after
        // the loop.
        fs::create_directories(dir);
        if (!parser.rewrite(dir / sub)) throw std::runtime_error("cannot write the parser of " + identifier);
        json::Value entry = json::Value::object();
        entry.set("entity_identifier", identifier);
        entry.set("entity_parser", sub);
        list.push(std::move(entry));
    }
    json::Value metadata = json::Value::object();
    metadata.set("parsers_metadata", std::move(list));
    write_file(dir / "metadata.json", metadata.dump());
}

}  // namespace

void write_nlu_engine_dir(const fs::path& dir, const EngineSpec& spec) {
    json::Value entities = json::Value::object();
    // Only the names go into the dataset; the values reach the disk with the custom gazetteer
    // parsers at the end.
    for (const auto& [name, values] : spec.custom_entities) {
        json::Value e = json::Value::object();
        e.set("automatically_extensible", false);
        entities.set(name, std::move(e));
    }
    json::Value dataset = json::Value::object();
    dataset.set("language_code", spec.language);
    dataset.set("entities", std::move(entities));
    dataset.set("slot_name_mappings", json::Value::object());
    json::Value engine = json::Value::object();
    engine.set("dataset_metadata", std::move(dataset));
    engine.set("intent_parsers", json::Value::array());
    engine.set("model_version", "0.20.0");
    engine.set("training_package_version", "0.20.0");
    engine.set("builtin_entity_parser", "builtin_entity_parser");
    engine.set("custom_entity_parser", "custom_entity_parser");
    write_file(dir / "nlu_engine.json", engine.dump());

    json::Value resources = json::Value::object();
    resources.set("language", spec.language);
    // Without stems the key is left out and no table is written; an empty list still gives the key
    // and an empty file.
    if (spec.stems) {
        resources.set("stems", "stems");
        std::string text;
        for (const auto& line : *spec.stems) text += line + "\n";
        write_file(dir / "resources" / spec.language / "stemming" / "stems.txt", text);
    }
    write_file(dir / "resources" / spec.language / "metadata.json", resources.dump());

    json::Value builtin = json::Value::object();
    builtin.set("language", spec.language);
    // No gazetteer part is an explicit null, not a missing key.
    if (spec.builtin_gazetteer_entities.empty()) {
        builtin.set("gazetteer_parser", nullptr);
    } else {
        builtin.set("gazetteer_parser", "gazetteer_entity_parser");
        write_gazetteer_directory(dir / "builtin_entity_parser" / "gazetteer_entity_parser",
                                  spec.builtin_gazetteer_entities, spec.threshold);
    }
    write_file(dir / "builtin_entity_parser" / "metadata.json", builtin.dump());

    json::Value custom = json::Value::object();
    custom.set("language", spec.language);
    custom.set("parser_directory", "parser");
    custom.set("parser_usage", static_cast<std::int64_t>(spec.parser_usage));
    write_file(dir / "custom_entity_parser" / "metadata.json", custom.dump());
    // Runs without custom entities too, so the "parser" directory named above exists in that case
    // as well.
    write_gazetteer_directory(dir / "custom_entity_parser" / "parser", spec.custom_entities, spec.threshold);
}

}  // namespace vokra::testing
