/*
 * Turns the two JSON configuration files into plain records, completes their file names and runs
 * the regex replacements. A stream is parsed into a JSON value, small readers check it record by
 * record, and the first fault travels up as a JSON error that the public functions wrap in a
 * BridgeError. read_model_config also prepares the post-processors, without which run refuses to
 * work. File names stay as written until the resolve functions join them to the model directory;
 * to_library_record comes last and copies the i-vector names into an object that keeps them alive
 * for the C pointers.
 */
#include "vokra/decoder_bridge/config.hpp"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>
#include <sstream>

#include <fmt/format.h>

#include "vokra/common/json.hpp"
#include "vokra/common/regex/regex.hpp"
#include "vokra/common/text.hpp"
#include "vokra/common/try.hpp"
#include "vokra/common/utf8.hpp"

namespace vokra::decoder_bridge {

namespace json = common::json;
using json::JsonResult;
using json::RecordReader;
using json::Value;


namespace {

// Any JSON number, to the nearest 32-bit float; beyond the range: infinity.
struct F32 {
    float value;
    // Goes through double so that the range can be tested before narrowing.
    static JsonResult<F32> from_json(const Value& v) {
        if (!v.is_number()) return std::unexpected(json::invalid_type(v, "f32"));
        const double d = v.as_double();
        // Half a unit above the largest float still rounds down to it.
        constexpr double kLimit = 3.4028235677973366e38;
        // The limit is a tie, which rounds to infinity, hence >= and not >. So 1e39 becomes
        // infinity, while 3.4028235e38 lies below the limit and the cast rounds it to the largest
        // float.
        if (d >= kLimit) return F32{std::numeric_limits<float>::infinity()};
        if (d <= -kLimit) return F32{-std::numeric_limits<float>::infinity()};
        return F32{static_cast<float>(d)};
    }
};

// Reads through F32 and unwraps it. The index i counts into the name list given to
// RecordReader::open, so that list and the indices used after it must change together.
JsonResult<float> required_f32(const RecordReader& r, std::size_t i) {
    auto v = r.required<F32>(i);
    if (!v) return std::unexpected(std::move(v.error()));
    return v->value;
}

JsonResult<InferenceEngine> read_engine(const Value& v) {
    InferenceEngine e;
    auto r = RecordReader::open(v, "InferenceEngine", {"version"});
    if (!r) return std::unexpected(std::move(r.error()));
    VOKRA_TRY_ASSIGN(e.version, r->required<std::uint32_t>(0));
    return e;
}

// Pairs MbrConfig with a from_json, which the plain record in the header lacks, so that it can be
// read as an optional field.
struct MbrJson {
    MbrConfig value;
    static JsonResult<MbrJson> from_json(const Value& v) {
        auto r = RecordReader::open(v, "MbrConfig", {"unkThreshold", "unkProba"});
        if (!r) return std::unexpected(std::move(r.error()));
        MbrJson m;
        VOKRA_TRY_ASSIGN(m.value.unk_threshold, required_f32(*r, 0));
        VOKRA_TRY_ASSIGN(m.value.unk_proba, required_f32(*r, 1));
        return m;
    }
};

JsonResult<DecoderConfig> read_decoder_config(const Value& v) {
    auto r = RecordReader::open(v, "DecoderConfig",
                                {"beamSize", "maxActive", "minActive", "latticeBeamSize", "acousticScale",
                                 "useFinalProbs", "mbrConfig"});
    if (!r) return std::unexpected(std::move(r.error()));
    DecoderConfig c;
    VOKRA_TRY_ASSIGN(c.beam_size, required_f32(*r, 0));
    VOKRA_TRY_ASSIGN(c.max_active, r->required<std::uint32_t>(1));
    VOKRA_TRY_ASSIGN(c.min_active, r->required<std::uint32_t>(2));
    VOKRA_TRY_ASSIGN(c.lattice_beam_size, required_f32(*r, 3));
    VOKRA_TRY_ASSIGN(c.acoustic_scale, required_f32(*r, 4));
    VOKRA_TRY_ASSIGN(c.use_final_probs, r->required<bool>(5));
    std::optional<MbrJson> mbr;
    VOKRA_TRY_ASSIGN(mbr, r->optional<MbrJson>(6));
    // Without the field, mbr_config stays empty and debug prints None.
    if (mbr) c.mbr_config = mbr->value;
    return c;
}

JsonResult<EndpointingRule> read_rule(const Value& v) {
    auto r = RecordReader::open(v, "EndpointingRule",
                                {"mustContainNonsilence", "minTrailingSilence", "maxRelativeCost", "minUtteranceLength"});
    if (!r) return std::unexpected(std::move(r.error()));
    EndpointingRule rule;
    VOKRA_TRY_ASSIGN(rule.must_contain_nonsilence, r->required<bool>(0));
    VOKRA_TRY_ASSIGN(rule.min_trailing_silence, required_f32(*r, 1));
    // JSON has no word for infinity, but a number such as 1e39 gets there through F32.
    VOKRA_TRY_ASSIGN(rule.max_relative_cost, required_f32(*r, 2));
    VOKRA_TRY_ASSIGN(rule.min_utterance_length, required_f32(*r, 3));
    return rule;
}

// Takes an object keyed by rule name and stores the rules under the plain names "rule1" to
// "rule5".
JsonResult<EndpointingConfiguration> read_endpointing(const Value& v) {
    if (!v.is_object()) return std::unexpected(json::invalid_type(v, "a map"));
    EndpointingConfiguration config;
    for (const auto& [key, value] : v.as_object()) {
        EndpointingRule rule;
        // The body is read before the name is checked, so when both are wrong the fault in the
        // body is reported.
        VOKRA_TRY_ASSIGN(rule, read_rule(value));
        if (!key.starts_with("rule"))
            return std::unexpected(
                json::custom(value, "a rule name should starts with 'rule' followed by the rule number e.g. 'rule4'"));
        // The prefix test above guarantees four characters, so substr cannot throw; the name
        // "rule" alone leaves an empty text for parse_i32 to judge.
        std::string_view digits = std::string_view(key).substr(4);
        if (!digits.empty() && digits[0] == '+') digits.remove_prefix(1);
        // No second sign: "rule+-1" is no rule number.
        if (!digits.empty() && digits[0] == '-')
            return std::unexpected(json::custom(value, "invalid digit found in string"));
        auto parsed = vokra::common::parse_i32(digits);
        if (!parsed) return std::unexpected(json::custom(value, parsed.error().display()));
        const std::int32_t number = *parsed;
        // Both "rule0" and "rule6" are refused. The count below relies on this range.
        if (number < 1 || number > 5)
            return std::unexpected(
                json::custom(value, fmt::format("rules number should be within range 0-{} but is {}", 5, number)));
        // "rule01" and "rule+1" name rule 1: the decoder fetches rules by their plain names.
        config.container.insert_or_assign(fmt::format("rule{}", number), rule);
    }
    // The keys are distinct and lie within 1 to 5, so five entries mean that all the rules are
    // there, as EndpointingConfiguration::rule requires. Two spellings count once, the later one
    // winning: "rule1", "rule01", "rule2", "rule3" and "rule4" make four and fail.
    if (config.container.size() < 5)
        return std::unexpected(json::custom(
            v, fmt::format("should have {} rule(s). Only {} have been found", 5, config.container.size())));
    return config;
}

// Expects an object with the single key "Regex" whose value holds the fields. The result is not
// compiled yet; that is left to prepare.
JsonResult<Postprocessor> read_postprocessor(const Value& v) {
    static constexpr std::string_view kVariants[] = {"Regex"};
    // The bare string "Regex" names a known kind but has no body, so it gets a different error
    // from an unknown name.
    if (v.is_string()) {
        if (v.as_string() == "Regex")
            return std::unexpected(json::invalid_type(v, "struct variant Postprocessor::Regex"));
        return std::unexpected(json::unknown_variant(v, v.as_string(), kVariants));
    }
    if (!v.is_object()) return std::unexpected(json::invalid_type(v, "enum Postprocessor"));
    const auto& members = v.as_object();
    // Also stops an empty object, for which front() below would be undefined.
    if (members.size() != 1)
        return std::unexpected(json::invalid_length(v, members.size(), "map with a single key"));
    const auto& [name, body] = members.front();
    if (name != "Regex") return std::unexpected(json::unknown_variant(body, name, kVariants));
    auto r = RecordReader::open(body, "Regex", {"pattern", "replacement", "flags"});
    if (!r) return std::unexpected(std::move(r.error()));
    Postprocessor p;
    VOKRA_TRY_ASSIGN(p.pattern, r->required<std::string>(0));
    VOKRA_TRY_ASSIGN(p.replacement, r->required<std::string>(1));
    VOKRA_TRY_ASSIGN(p.flags, r->optional<std::string>(2));
    return p;
}

// Reads pairs such as [[3, "a.fst"]]. Order is kept, and a number that occurs twice stays as two
// entries.
JsonResult<std::vector<EntityFst>> read_entities(const Value& v) {
    if (!v.is_array()) return std::unexpected(json::invalid_type(v, "a sequence"));
    std::vector<EntityFst> out;
    for (const Value& e : v.as_array()) {
        if (!e.is_array()) return std::unexpected(json::invalid_type(e, "a tuple of size 2"));
        // Must come before the elements 0 and 1 are read.
        if (e.as_array().size() != 2) return std::unexpected(json::invalid_length(e, e.as_array().size(), "a tuple of size 2"));
        EntityFst entry;
        VOKRA_TRY_ASSIGN(entry.number, json::read<std::uint32_t>(e.as_array()[0]));
        VOKRA_TRY_ASSIGN(entry.path, json::read<std::string>(e.as_array()[1]));
        out.push_back(std::move(entry));
    }
    return out;
}

JsonResult<ModelConfig> read_model_config_value(const Value& v) {
    auto r = RecordReader::open(v, "ModelConfig",
                                {"inferenceEngine", "decoderConfig", "endpointingRules", "postprocessors",
                                 "cacheSizeDynamic", "entitiesFstMap"});
    if (!r) return std::unexpected(std::move(r.error()));
    ModelConfig c;
    // When the field is absent, the version keeps its default of 1 from InferenceEngine.
    if (const Value* e = r->get(0); e != nullptr) {
        VOKRA_TRY_ASSIGN(c.inference_engine, read_engine(*e));
    }
    // Required fields are checked in turn, so with several missing the error names the first in
    // this order.
    if (r->get(1) == nullptr) return std::unexpected(json::missing_field(v, "decoderConfig"));
    VOKRA_TRY_ASSIGN(c.decoder_config, read_decoder_config(*r->get(1)));
    if (r->get(2) == nullptr) return std::unexpected(json::missing_field(v, "endpointingRules"));
    VOKRA_TRY_ASSIGN(c.endpointing_rules, read_endpointing(*r->get(2)));
    if (r->get(3) == nullptr) return std::unexpected(json::missing_field(v, "postprocessors"));
    if (!r->get(3)->is_array()) return std::unexpected(json::invalid_type(*r->get(3), "a sequence"));
    // The list itself is required but may be empty, which means no post-processing.
    for (const Value& p : r->get(3)->as_array()) {
        Postprocessor post;
        VOKRA_TRY_ASSIGN(post, read_postprocessor(p));
        c.postprocessors.push_back(std::move(post));
    }
    VOKRA_TRY_ASSIGN(c.cache_size_dynamic, r->or_default<std::uint32_t>(4, 0));
    if (const Value* e = r->get(5); e != nullptr) {
        VOKRA_TRY_ASSIGN(c.entities_fst_map, read_entities(*e));
    }
    return c;
}

JsonResult<Value> parse_stream(std::istream& file) {
    // Stream buffer iterators take the bytes as they are, whitespace included, up to the end of
    // the stream.
    std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    return json::parse(text);
}

bool is_utf8(const std::filesystem::path& p) { return !check_utf8(p.native()).has_value(); }

}  // namespace

// ---- regular expressions ---------------------------------------------------

struct CompiledRegex {
    // Defined here so that the header needs no regex include; its shared_ptr works with the
    // incomplete type.
    vokra::common::regex::Regex regex;
};

BridgeResult<void> RegexPostprocessor::prepare() {
    vokra::common::regex::Regex::Options options;
    // Just the letter i is looked for and other letters have no effect: "mi" means the same as
    // "i".
    options.caseless = flags && flags->find('i') != std::string::npos;
    auto regex = vokra::common::regex::Regex::compile(pattern, options);
    if (!regex) {
        return std::unexpected(BridgeError::regex_failed(BridgeError::regex_syntax(
            fmt::format("regex parse error at offset {}: {}", regex.error().offset, regex.error().message))));
    }
    // Set on success alone, so a failed call leaves an earlier compiled expression in place.
    // Copies of the post-processor share this one const object.
    this->compiled = std::make_shared<const CompiledRegex>(CompiledRegex{std::move(*regex)});
    return {};
}

namespace {

// Compares ASCII ranges directly, so the locale has no influence and bytes of non-ASCII letters
// end an unbraced name.
bool is_name_char(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

// Appends `replacement` with "$n", "$name", "${name}" and "$$" expanded.
void expand(std::string& out, std::string_view replacement, std::string_view subject,
            const vokra::common::regex::Regex& regex, const vokra::common::regex::Regex::Match& match) {
    // Appends the text of one group, given by number or name. An unknown name or a group without a
    // range adds nothing, and that is not an error.
    auto group_text = [&](std::string_view name) {
        std::optional<std::size_t> index;
        bool numeric = !name.empty();
        for (char c : name) numeric = numeric && c >= '0' && c <= '9';
        if (numeric) {
            std::size_t n = 0;
            auto [p, ec] = std::from_chars(name.data(), name.data() + name.size(), n);
            // A number too large for size_t ends here and expands to nothing.
            if (ec != std::errc()) return;
            index = n;
        } else {
            index = regex.group_number(name);
        }
        if (!index) return;
        const auto range = match.group(*index);
        if (!range) return;
        out.append(subject.substr(range->first, range->second - range->first));
    };
    std::size_t i = 0;
    while (i < replacement.size()) {
        const auto dollar = replacement.find('$', i);
        if (dollar == std::string_view::npos) {
            out.append(replacement.substr(i));
            return;
        }
        out.append(replacement.substr(i, dollar - i));
        i = dollar + 1;
        // Steps over both signs, so the second cannot start a reference: "$$1" gives the text
        // "$1".
        if (i < replacement.size() && replacement[i] == '$') {
            out += '$';
            ++i;
            continue;
        }
        if (i < replacement.size() && replacement[i] == '{') {
            const auto close = replacement.find('}', i + 1);
            // For "${" without an end, or "${}", just the dollar is written. i still points at the
            // brace, which the next round copies as ordinary text.
            if (close == std::string_view::npos || close == i + 1) {
                out += '$';
                continue;
            }
            group_text(replacement.substr(i + 1, close - i - 1));
            i = close + 1;
            continue;
        }
        // Takes the longest run of name characters: "$1a" asks for a group named "1a", whereas
        // "${1}a" is group 1 followed by an a.
        std::size_t end = i;
        while (end < replacement.size() && is_name_char(replacement[end])) ++end;
        // A dollar at the end or before a character such as "-" stands for itself. i is already
        // past it, so the loop moves on.
        if (end == i) {
            out += '$';
            continue;
        }
        group_text(replacement.substr(i, end - i));
        i = end;
    }
}

}  // namespace

BridgeResult<std::string> RegexPostprocessor::run(std::string_view text) const {
    if (!compiled)
        return std::unexpected(BridgeError::internal("Postprocessor::Regex::run() called without prepare()"));
    const vokra::common::regex::Regex& regex = compiled->regex;
    // Without a dollar there is nothing to expand, so the replacement can be appended directly.
    const bool literal = replacement.find('$') == std::string::npos;
    std::string out;
    // copied is the end of the input already dealt with in out; start is where the next search
    // begins. They differ after an empty match, when the search moves on but the skipped character
    // is still to be copied.
    std::size_t copied = 0;
    std::size_t start = 0;
    std::optional<std::size_t> last_end;
    // A text that is not UTF-8 has no match: it is returned as it came.
    auto utf8 = vokra::common::regex::Regex::Utf8::Check;
    // The bound includes the end of the text, so an empty match is found there, even in an empty
    // text.
    while (start <= text.size()) {
        const auto m = regex.find_at(text, start, utf8);
        if (!m) break;
        // The first search has checked the whole text, which does not change, so later searches
        // need not repeat it.
        utf8 = vokra::common::regex::Regex::Utf8::Trusted;
        const auto [b, e] = *m->group(0);
        // With pattern "a*", replacement "-" and text "baac", the matches are empty at 0, "aa"
        // from 1 to 3, and empty at 4. The empty one at 3 touches the end of "aa" and is skipped,
        // so the result is "-b-c-".
        if (b == e && last_end && *last_end == b) {
            // An empty match right where the previous one ended is no new match.
            if (b >= text.size()) break;
            // Moves by a whole character, as a search must not begin inside a UTF-8 sequence.
            start = b + common::utf8_step(text, b).length;
            continue;
        }
        out.append(text.substr(copied, b - copied));
        if (literal)
            out += replacement;
        else
            expand(out, replacement, text, regex, *m);
        copied = e;
        last_end = e;
        if (b == e) {
            if (e >= text.size()) break;
            // Without this step, the same empty match would be found again at e.
            start = e + common::utf8_step(text, e).length;
        } else {
            start = e;
        }
    }
    // Adds the rest after the last match; with no match, copied is still 0 and the whole text
    // comes back.
    out.append(text.substr(copied));
    return out;
}

// ---- records ---------------------------------------------------------------

std::string MbrConfig::debug() const {
    return fmt::format("MbrConfig {{ unk_threshold: {}, unk_proba: {} }}", debug_f32(unk_threshold),
                       debug_f32(unk_proba));
}

std::string DecoderConfig::debug() const {
    return fmt::format(
        "DecoderConfig {{ beam_size: {}, max_active: {}, min_active: {}, lattice_beam_size: {}, acoustic_scale: {}, "
        "use_final_probs: {}, mbr_config: {} }}",
        debug_f32(beam_size), max_active, min_active, debug_f32(lattice_beam_size), debug_f32(acoustic_scale),
        use_final_probs, mbr_config ? "Some(" + mbr_config->debug() + ")" : std::string("None"));
}

BridgeResult<ModelConfig> read_model_config(std::istream& file) {
    auto value = parse_stream(file);
    if (!value) return std::unexpected(BridgeError::config_deserialize(std::move(value.error())));
    auto config = read_model_config_value(*value);
    // Broken JSON and JSON of the wrong shape give the same error kind; a bad expression below
    // gets its own.
    if (!config) return std::unexpected(BridgeError::config_deserialize(std::move(config.error())));
    // The first expression that does not compile fails the whole load, so a returned configuration
    // has all its post-processors ready to run.
    for (Postprocessor& p : config->postprocessors) {
        if (auto ok = p.prepare(); !ok)
            return std::unexpected(BridgeError::config_postprocessor(std::move(ok.error())));
    }
    return std::move(*config);
}

BridgeResult<ModelConfig> resolve_entity_paths(ModelConfig config,
                                                                 const std::filesystem::path& model_dir) {
    for (EntityFst& e : config.entities_fst_map) {
        // This marker is not a file name and must stay unchanged.
        if (e.path == "__root__") continue;
        // An absolute path replaces model_dir under the rules of operator/. With a relative
        // directory a second call would add it again: "m/a.fst" would become "m/m/a.fst".
        const std::filesystem::path full = model_dir / e.path;
        if (!is_utf8(full)) return std::unexpected(BridgeError::not_utf8_text(full.native()));
        e.path = full.native();
    }
    return config;
}

BridgeResult<OnlineIvectorExtractionParameters> read_ivector_parameters(std::istream& file) {
    auto value = parse_stream(file);
    if (!value) return std::unexpected(BridgeError::ivector_parameters(std::move(value.error())));
    // The lambda returns a JSON error, so faults in the many fields leave it early and are wrapped
    // at one place below.
    auto read = [](const Value& v) -> JsonResult<OnlineIvectorExtractionParameters> {
        auto r = RecordReader::open(
            v, "OnlineIvectorExtractionParameters",
            {"lda_matrix_filename", "global_cmvn_stats_filename", "splice_config_filename",
             "online_cmvn_config_filename", "diag_ubm_filename", "ivector_extractor_filename",
             "online_ivector_period", "num_gselect", "min_post", "posterior_scale", "max_count",
             "max_remembered_frames"});
        if (!r) return std::unexpected(std::move(r.error()));
        OnlineIvectorExtractionParameters p;
        // The order must match the first six names given to open. All are strings, so a swap would
        // put a path into the wrong field without any error.
        std::string* names[] = {&p.lda_matrix_filename,         &p.global_cmvn_stats_filename,
                                &p.splice_config_filename,      &p.online_cmvn_config_filename,
                                &p.diag_ubm_filename,           &p.ivector_extractor_filename};
        for (std::size_t i = 0; i < 6; ++i) {
            VOKRA_TRY_ASSIGN(*names[i], r->required<std::string>(i));
        }
        VOKRA_TRY_ASSIGN(p.online_ivector_period, r->required<std::int32_t>(6));
        VOKRA_TRY_ASSIGN(p.num_gselect, r->required<std::int32_t>(7));
        VOKRA_TRY_ASSIGN(p.min_post, required_f32(*r, 8));
        VOKRA_TRY_ASSIGN(p.posterior_scale, required_f32(*r, 9));
        VOKRA_TRY_ASSIGN(p.max_count, required_f32(*r, 10));
        VOKRA_TRY_ASSIGN(p.max_remembered_frames, required_f32(*r, 11));
        return p;
    };
    auto params = read(*value);
    if (!params) return std::unexpected(BridgeError::ivector_parameters(std::move(params.error())));
    return std::move(*params);
}

BridgeResult<OnlineIvectorExtractionParameters> resolve_ivector_file_names(
    OnlineIvectorExtractionParameters params, const std::filesystem::path& model_dir) {
    if (!is_utf8(model_dir)) return std::unexpected(BridgeError::not_utf8_text(model_dir.native()));
    const std::string root = model_dir.native();
    constexpr std::string_view kRoot = "${ROOT}";
    for (std::string* name : {&params.lda_matrix_filename, &params.global_cmvn_stats_filename,
                              &params.splice_config_filename, &params.online_cmvn_config_filename,
                              &params.diag_ubm_filename, &params.ivector_extractor_filename}) {
        // A name that starts with the marker has each occurrence replaced; one that holds it
        // further on is joined to the directory as it stands.
        if (name->starts_with(kRoot)) {
            std::string out;
            std::size_t i = 0;
            // With root "/m", "${ROOT}/x" matches at 0, adds "/m", sets i to 7, finds no more and
            // then appends "/x". The search runs over the old name, so a marker inside root itself
            // is not expanded again.
            for (auto at = name->find(kRoot); at != std::string::npos; at = name->find(kRoot, i)) {
                out.append(*name, i, at - i);
                out += root;
                i = at + kRoot.size();
            }
            out.append(*name, i);
            *name = std::move(out);
        } else {
            *name = (model_dir / *name).native();
        }
    }
    return params;
}

BridgeResult<std::unique_ptr<IvectorRecord>> to_library_record(
    const OnlineIvectorExtractionParameters& p) {
    // The constructor is private, so make_unique cannot call it; this function is a friend.
    std::unique_ptr<IvectorRecord> record(new IvectorRecord());
    const std::string* names[] = {&p.lda_matrix_filename,    &p.global_cmvn_stats_filename,
                                  &p.splice_config_filename, &p.online_cmvn_config_filename,
                                  &p.diag_ubm_filename,      &p.ivector_extractor_filename};
    for (std::size_t i = 0; i < 6; ++i) {
        // A C string ends at its first NUL, so the library would see a shortened file name.
        if (auto nul = names[i]->find('\0'); nul != std::string::npos)
            return std::unexpected(BridgeError::nul_in_text(NulError(nul, *names[i])));
        record->names_[i] = *names[i];
    }
    auto& r = record->params_;
    // Pointers are taken after the copies are done, since assigning a string may move its buffer.
    // They hold as long as the record lives and stays where it is, which is why it is on the heap
    // and cannot be copied or moved.
    r.lda_matrix_filename = record->names_[0].c_str();
    r.global_cmvn_stats_filename = record->names_[1].c_str();
    r.splice_config_filename = record->names_[2].c_str();
    r.online_cmvn_config_filename = record->names_[3].c_str();
    r.diag_ubm_filename = record->names_[4].c_str();
    r.ivector_extractor_filename = record->names_[5].c_str();
    r.online_ivector_period = p.online_ivector_period;
    r.num_gselect = p.num_gselect;
    r.min_post = p.min_post;
    r.posterior_scale = p.posterior_scale;
    r.max_count = p.max_count;
    r.max_remembered_frames = p.max_remembered_frames;
    return record;
}

ModelConfig default_model_config() {
    ModelConfig c;
    c.inference_engine.version = 1;
    // The values are given by position, so reordering the members of DecoderConfig would change
    // their meaning: beam 10, at most 2000 and at least 200 active, lattice beam 5.
    c.decoder_config = DecoderConfig{10.0f, 2000, 200, 5.0f, 0.83f, false, std::nullopt};
    // The result is used unchecked, so the constant must remain a text that parses.
    c.endpointing_rules = *parse_endpointing_rules(kDefaultEndpointingRules);
    return c;
}

}  // namespace vokra::decoder_bridge
