#include "grammar/parser/training.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <map>
#include <set>
#include <unordered_map>

#include <fmt/format.h>

#include "grammar/engine/parse.hpp"
#include "grammar/parser/grammar_parser.hpp"
#include "grammar/parser/slot.hpp"
#include "vokra/common/json.hpp"
#include "vokra/common/text.hpp"

namespace grammar {

namespace json = vokra::common::json;
using vokra::common::Error;

std::optional<LocalDateTime> parse_reference(std::string_view t) {
    // YYYY-MM-DD?HH:MM:SS
    if (t.size() != 19 || t[4] != '-' || t[7] != '-' || (t[10] != 'T' && t[10] != ' ') || t[13] != ':' ||
        t[16] != ':') {
        return std::nullopt;
    }
    auto num = [&](std::size_t at, std::size_t len) -> std::optional<int> {
        int v = 0;
        const char* b = t.data() + at;
        auto r = std::from_chars(b, b + len, v);
        if (r.ec != std::errc{} || r.ptr != b + len) return std::nullopt;
        return v;
    };
    auto y = num(0, 4), mo = num(5, 2), d = num(8, 2), h = num(11, 2), mi = num(14, 2), s = num(17, 2);
    if (!y || !mo || !d || !h || !mi || !s) return std::nullopt;
    return LocalDateTime{*y, *mo, *d, *h, *mi, *s, 0};
}

namespace {

struct ExampleJson {
    std::string sentence;
    std::string kind;
    std::optional<std::string> reference;
    std::optional<std::string> zone;
    tavrin::SlotValue value;

    static json::Result<ExampleJson> from_json(const json::Value& v) {
        auto r = json::RecordReader::open(v, "CorpusExample", {"sentence", "kind", "value", "reference", "zone"},
                                          {.allow_array = false});
        if (!r) return std::unexpected(r.error());
        ExampleJson e;
        auto sentence = r->required<std::string>(0);
        if (!sentence) return std::unexpected(sentence.error());
        auto kind = r->required<std::string>(1);
        if (!kind) return std::unexpected(kind.error());
        auto value = r->required<tavrin::SlotValue>(2);
        if (!value) return std::unexpected(value.error());
        auto reference = r->optional<std::string>(3);
        if (!reference) return std::unexpected(reference.error());
        auto zone = r->optional<std::string>(4);
        if (!zone) return std::unexpected(zone.error());
        return ExampleJson{std::move(*sentence), std::move(*kind), std::move(*reference), std::move(*zone),
                           std::move(*value)};
    }
};

struct CorpusJson {
    std::string language;
    std::optional<std::string> reference;
    std::optional<std::string> zone;
    std::vector<ExampleJson> examples;

    static json::Result<CorpusJson> from_json(const json::Value& v) {
        auto r = json::RecordReader::open(v, "Corpus", {"language", "reference", "zone", "examples"},
                                          {.allow_array = false});
        if (!r) return std::unexpected(r.error());
        CorpusJson c;
        auto language = r->required<std::string>(0);
        if (!language) return std::unexpected(language.error());
        auto reference = r->optional<std::string>(1);
        if (!reference) return std::unexpected(reference.error());
        auto zone = r->optional<std::string>(2);
        if (!zone) return std::unexpected(zone.error());
        auto examples = r->required<std::vector<ExampleJson>>(3);
        if (!examples) return std::unexpected(examples.error());
        return CorpusJson{std::move(*language), std::move(*reference), std::move(*zone), std::move(*examples)};
    }
};

bool floats_match(double a, double b) { return static_cast<float>(a) == static_cast<float>(b); }

// Nodes of a tree, each once.
void collect(const Node& n, std::set<const Node*>& out) {
    if (!out.insert(&n).second) return;
    for (const auto& c : n.children) collect(*c, out);
}

struct ClassCounts {
    std::uint32_t examples = 0;
    std::map<Feature, std::uint32_t> features;
};

}  // namespace

vokra::common::Result<Corpus> read_corpus(std::string_view json_text) {
    auto parsed = json::from_text<CorpusJson>(json_text);
    if (!parsed) return std::unexpected(Error("Cannot read the training corpus", std::move(parsed.error())));
    Corpus corpus;
    auto language = language_from_identifier(parsed->language);
    if (!language) return std::unexpected(Error("Cannot read the training corpus", std::move(language.error())));
    corpus.language = *language;
    for (std::size_t i = 0; i < parsed->examples.size(); ++i) {
        ExampleJson& e = parsed->examples[i];
        CorpusExample out;
        out.sentence = std::move(e.sentence);
        auto fail = [&](std::string what) {
            return std::unexpected(Error(fmt::format("Corpus example {} (\"{}\"): {}", i,
                                                     vokra::common::escape_control(out.sentence), what)));
        };
        auto kind = builtin_entity_kind_from_identifier(e.kind);
        if (!kind) return fail(kind.error().message());
        auto output = to_output_kind(*kind);
        if (!output) return fail(fmt::format("{} is no grammar entity kind", e.kind));
        out.kind = *output;
        const std::optional<std::string>& ref = e.reference ? e.reference : parsed->reference;
        const std::optional<std::string>& zone = e.zone ? e.zone : parsed->zone;
        if (!ref) return fail("no reference moment");
        if (!zone) return fail("no zone");
        auto local = parse_reference(*ref);
        if (!local) return fail(fmt::format("unreadable reference \"{}\"", vokra::common::escape_control(*ref)));
        out.reference = *local;
        out.zone = *zone;
        out.value = std::move(e.value);
        corpus.examples.push_back(std::move(out));
    }
    return corpus;
}

bool slot_values_match(const tavrin::SlotValue& expected, const tavrin::SlotValue& actual) {
    if (expected.kind != actual.kind || expected.payload.index() != actual.payload.index()) return false;
    return std::visit(
        [&](const auto& e) -> bool {
            using T = std::decay_t<decltype(e)>;
            const T& a = std::get<T>(actual.payload);
            if constexpr (std::is_same_v<T, tavrin::NumberValue> || std::is_same_v<T, tavrin::PercentageValue>) {
                return floats_match(e.value, a.value);
            } else {
                return e == a;
            }
        },
        expected.payload);
}

vokra::common::Result<TrainingOutcome> train_ranking_model(const RuleSet& rules, const Corpus& corpus) {
    TrainingOutcome outcome;
    // Counts per rule symbol: [false, true].
    std::map<std::uint32_t, std::array<ClassCounts, 2>> counts;
    const Model empty;
    std::map<std::string, TimeZone> zones;
    for (std::size_t i = 0; i < corpus.examples.size(); ++i) {
        const CorpusExample& ex = corpus.examples[i];
        auto fail = [&](std::string what) {
            return std::unexpected(Error(
                fmt::format("Corpus example {} (\"{}\"): {}", i, vokra::common::escape_control(ex.sentence), what)));
        };
        auto zone_it = zones.find(ex.zone);
        if (zone_it == zones.end()) {
            auto zone = TimeZone::locate(ex.zone);
            if (!zone) return fail(zone.error().display());
            zone_it = zones.emplace(ex.zone, *zone).first;
        }
        auto reference = Moment::from_local(ex.reference, zone_it->second);
        if (!reference) return fail("the reference moment does not exist in its zone");
        auto context = TimeContext::around(*reference);
        if (!context) return fail("no time context around the reference moment");
        auto parse = parse_sentence(rules, ex.sentence, parses_without_white_space(corpus.language));
        if (!parse) return fail(parse.error().display());

        const OutputKind kinds[] = {ex.kind};
        const auto candidates = filter_and_sort(build_candidates(*parse, rules, empty), kinds);
        std::vector<bool> positive(candidates.size(), false);
        for (std::size_t c = 0; c < candidates.size(); ++c) {
            ResolvedValue v = resolve_value(candidates[c].node->value.clone(), *context);
            if (v.is_none()) continue;
            positive[c] = slot_values_match(ex.value, to_slot_value(v).first);
        }
        std::set<const Node*> labelled[2];
        bool any = false;
        for (std::size_t c = 0; c < candidates.size(); ++c) {
            if (!positive[c]) continue;
            any = true;
            collect(*candidates[c].node->root_node, labelled[1]);
        }
        if (!any) {
            outcome.unmatched.push_back(i);
            continue;
        }
        for (std::size_t c = 0; c < candidates.size(); ++c) {
            if (positive[c]) continue;
            const bool competes = std::any_of(candidates.begin(), candidates.end(), [&](const Candidate& p) {
                return positive[&p - candidates.data()] && p.byte_range == candidates[c].byte_range;
            });
            if (competes) collect(*candidates[c].node->root_node, labelled[0]);
        }
        for (int label = 0; label < 2; ++label) {
            for (const Node* n : labelled[label]) {
                ClassCounts& cc = counts[n->rule_sym.id][label];
                ++cc.examples;
                for (Feature& f : node_features(*n)) ++cc.features[std::move(f)];
            }
            (label == 1 ? outcome.true_nodes : outcome.false_nodes) += labelled[label].size();
        }
    }

    for (const auto& [sym, classes] : counts) {
        std::set<Feature> vocabulary;
        std::uint64_t total = 0;
        for (const ClassCounts& cc : classes) {
            total += cc.examples;
            for (const auto& [f, _] : cc.features) vocabulary.insert(f);
        }
        const double v = static_cast<double>(vocabulary.size());
        Classifier classifier;
        for (int label = 0; label < 2; ++label) {
            const ClassCounts& cc = classes[label];
            if (cc.examples == 0) continue;
            double n_total = 0;
            for (const auto& [f, n] : cc.features) n_total += n;
            ClassInfo info;
            info.example_count = cc.examples;
            info.class_probalog = static_cast<float>(std::log(static_cast<double>(cc.examples) / static_cast<double>(total)));
            info.unk_probalog = static_cast<float>(std::log(1.0 / (n_total + v)));
            for (const auto& [f, n] : cc.features) {
                info.feat_probalog[f] = static_cast<float>(std::log((n + 1.0) / (n_total + v)));
            }
            (label == 1 ? classifier.true_class : classifier.false_class) = std::move(info);
        }
        outcome.model.classifiers[sym] = std::move(classifier);
    }
    return outcome;
}

}  // namespace grammar
