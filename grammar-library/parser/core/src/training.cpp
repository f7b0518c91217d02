/*
 * Turns a tab-separated corpus into a naive Bayes ranking model, and measures how often a parser
 * reads the corpus as it claims. The text is first checked line by line into examples. Training
 * then parses each example marked for it, labels the nodes of its candidate trees true or false,
 * and converts the counts per rule into log-probabilities. The agreement check runs a finished
 * parser over the ranked examples and compares spans and values. Both record misses as indices
 * into `corpus.examples`, so the outcome is only meaningful beside the same corpus.
 */
#include "grammar/parser/training.hpp"

#include "grammar/engine/text_map.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <map>
#include <set>
#include <unordered_map>

#include <fmt/format.h>

#include "grammar/engine/parse.hpp"
#include "grammar/engine/text_map.hpp"
#include "grammar/parser/grammar_parser.hpp"
#include "vokra/common/text.hpp"

namespace grammar {

using vokra::common::Error;

// The length test comes first, because the separator tests index up to t[16]. Calendar ranges are
// not checked here, so month 13 still yields a value.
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
        // from_chars stops at the first character it cannot use and still reports success: "1x"
        // would give 1 without the test on r.ptr.
        if (r.ec != std::errc{} || r.ptr != b + len) return std::nullopt;
        return v;
    };
    auto y = num(0, 4), mo = num(5, 2), d = num(8, 2), h = num(11, 2), mi = num(14, 2), s = num(17, 2);
    if (!y || !mo || !d || !h || !mi || !s) return std::nullopt;
    return LocalDateTime{*y, *mo, *d, *h, *mi, *s, 0};
}

namespace {

// Nodes of a tree, each once.
void collect(const Node& n, std::set<const Node*>& out) {
    // Nodes are told apart by address. One already in the set brought its whole subtree with it,
    // so the walk can stop here; a subtree shared by several candidates counts once per label and
    // example.
    if (!out.insert(&n).second) return;
    for (const auto& c : n.children) collect(*c, out);
}

// Counts for one label of one rule. `examples` counts tree nodes, not sentences, so one sentence
// can add several.
struct ClassCounts {
    std::uint32_t examples = 0;
    std::map<Feature, std::uint32_t> features;
};

// Compares the name of the dimension behind each output kind; if two kinds share a name, the first
// in kAllOutputKinds wins.
std::optional<OutputKind> output_kind_named(std::string_view name) {
    for (OutputKind k : kAllOutputKinds) {
        if (dimension_kind_name(dimension_kind(k)) == name) return k;
    }
    return std::nullopt;
}

// Relies on the enumerators running from 0 to kDimensionKindCount - 1 without gaps.
std::optional<DimensionKind> dimension_kind_named(std::string_view name) {
    for (int k = 0; k < kDimensionKindCount; ++k) {
        if (dimension_kind_name(static_cast<DimensionKind>(k)) == name) return static_cast<DimensionKind>(k);
    }
    return std::nullopt;
}

}  // namespace

// The first bad line ends the reading with an error, and no partial corpus is returned. Blank
// lines and `#` lines are skipped but still counted, so reported numbers match the text.
vokra::common::Result<Corpus> read_corpus(std::string_view text, Language language) {
    Corpus corpus;
    corpus.language = language;
    std::size_t line_number = 0;
    for (std::string_view line : vokra::common::split(text, '\n')) {
        ++line_number;
        // With CRLF input the '\r' would otherwise stick to the last field, turning "none" into an
        // ordinary value.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        auto fail = [&](std::string what) {
            return std::unexpected(Error(fmt::format("corpus line {}: {}", line_number, what)));
        };
        const auto f = vokra::common::split(line, '\t');
        if (f.size() != 7 && f.size() != 8) return fail(fmt::format("{} fields instead of 7 or 8", f.size()));
        CorpusExample e;
        e.line = line_number;
        e.family = std::string(f[0]);
        e.sentence = std::string(f[1]);
        auto local = parse_reference(f[2]);
        if (!local) return fail(fmt::format("unreadable reference \"{}\"", vokra::common::escape_control(f[2])));
        e.reference = *local;
        e.zone = std::string(f[3]);
        if (f[4] == "*") {
            e.every_kind = true;
            e.reported_kind = false;
        } else if (auto kind = output_kind_named(f[4])) {
            e.kind = *kind;
            e.dimension = dimension_kind(*kind);
        } else if (auto dimension = dimension_kind_named(f[4])) {
            e.dimension = *dimension;
            e.reported_kind = false;
        } else {
            return fail(fmt::format("\"{}\" is no value kind", vokra::common::escape_control(f[4])));
        }
        if (f[5] != "*") {
            e.span = std::string(f[5]);
            // Searching for an empty string succeeds at position 0, hence the separate test. An
            // empty span is kept to mean that the field was "*".
            if (e.sentence.find(e.span) == std::string::npos || e.span.empty()) {
                return fail(
                    fmt::format("the span \"{}\" is not in the sentence", vokra::common::escape_control(e.span)));
            }
        }
        if (f[6] == "none") {
            e.claim = CorpusClaim::ReadsNothing;
        } else if (f[6].starts_with("not ")) {
            // The prefix includes its space: "not 5" gives the refused value "5".
            e.claim = CorpusClaim::DoesNotRead;
            e.value = std::string(f[6].substr(4));
        } else {
            e.value = std::string(f[6]);
        }
        if (f.size() == 8) {
            for (std::string_view mark : vokra::common::split(f[7], ',')) {
                if (mark == "stash") {
                    e.stash_only = true;
                } else if (mark == "only") {
                    e.only = true;
                } else if (mark == "all") {
                    e.all_kinds = true;
                } else {
                    return fail(fmt::format("\"{}\" is no mark", vokra::common::escape_control(mark)));
                }
            }
        }
        // These checks combine several fields and marks, so they have to follow all the field
        // parsing. A "none" claim may leave both kind and span as "*".
        if (e.claim == CorpusClaim::Reads && (e.span.empty() || e.every_kind)) {
            return fail("a value read is read over a span, as one kind");
        }
        if (e.claim == CorpusClaim::DoesNotRead && e.every_kind) return fail("a value refused is one of a kind");
        if ((e.only || e.all_kinds) && (e.claim != CorpusClaim::Reads || !e.reported_kind || e.stash_only)) {
            return fail("`only` and `all` mark a value extraction reports");
        }
        corpus.examples.push_back(std::move(e));
    }
    return corpus;
}

// A zone, reference or parse failure aborts the training. An example without a matching candidate
// is only listed in `unmatched` and adds no counts.
vokra::common::Result<TrainingOutcome> train_ranking_model(const RuleSet& rules, const Corpus& corpus) {
    TrainingOutcome outcome;
    // Counts per rule symbol: [false, true].
    std::map<std::uint32_t, std::array<ClassCounts, 2>> counts;
    // Ranking with a model of no classifiers keeps the training independent of any earlier model.
    const Model empty;
    std::map<std::string, TimeZone> zones;
    for (std::size_t i = 0; i < corpus.examples.size(); ++i) {
        const CorpusExample& ex = corpus.examples[i];
        if (!ex.trains()) continue;
        auto fail = [&](std::string what) {
            return std::unexpected(Error(
                fmt::format("corpus line {} (\"{}\"): {}", ex.line, vokra::common::escape_control(ex.sentence), what)));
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
        auto parse = parse_sentence(rules, ex.sentence, joins_words(corpus.language, ex.sentence));
        if (!parse) return fail(parse.error().display());

        const OutputKind kinds[] = {ex.kind};
        const auto candidates = ranked_candidates(*parse, rules, empty, kinds);
        std::vector<bool> positive(candidates.size(), false);
        for (std::size_t c = 0; c < candidates.size(); ++c) {
            ResolvedValue v = resolve_value(candidates[c].node->value.clone(), *context);
            // Such a candidate stays negative, and still counts as a false reading if it covers
            // the same range as a positive one.
            if (v.is_none()) continue;
            // Both text and value must match. If "five o'clock" is expected as 5, a reading of the
            // same words as 17 is negative.
            positive[c] = parse->original_text(*candidates[c].node->root_node) == ex.span && debug_text(v) == ex.value;
        }
        // Indexed by label, 0 for false and 1 for true. A node shared by a right and a wrong tree
        // lands in both sets and is counted for both.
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
            // Only wrong readings over exactly the range of a right one are counted; shorter or
            // longer ones teach nothing. The index is recovered from the address of `p`, so the
            // lambda must take it by reference.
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

    // Add-one smoothing over the features of both classes. Say a rule has 2 true nodes with
    // feature counts 2, 1, 1, and 1 false node with counts 1, 1, making 4 distinct features in
    // all. The true class then gets log(2/3) as its prior, log(3/8) for the feature seen twice and
    // log(1/8) for an unknown one, as 4 + 4 = 8. The false class divides by 2 + 4 = 6.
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
            // A label never seen for this rule leaves its class unset, which also avoids taking
            // log(0) for the prior.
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

// A reading that differs from the corpus is counted, not treated as an error; a bad zone, a bad
// reference or a failed parse ends the check.
vokra::common::Result<RankingAgreement> ranking_agreement(const GrammarParser& parser, const Corpus& corpus) {
    RankingAgreement out;
    for (std::size_t i = 0; i < corpus.examples.size(); ++i) {
        const CorpusExample& e = corpus.examples[i];
        if (!e.ranked()) continue;
        auto zone = TimeZone::locate(e.zone);
        if (!zone) return std::unexpected(Error(fmt::format("corpus line {}: unknown zone", e.line), std::move(zone.error())));
        const auto reference = Moment::from_local(e.reference, *zone);
        // An absent reference and an absent context both end up as nullopt and share one error.
        const auto context = reference ? TimeContext::around(*reference) : std::nullopt;
        if (!context) return std::unexpected(Error(fmt::format("corpus line {}: the reference does not exist", e.line)));
        const OutputKind kinds[] = {e.kind};
        // A language written without spaces reads the sentence with its
        // words joined, as extraction does.
        const std::string& sentence = e.sentence;
        auto matches = parser.parse(sentence, *context, kinds, joins_words(corpus.language, sentence));
        if (!matches) return std::unexpected(Error(fmt::format("corpus line {}", e.line), Error(matches.error().display())));
        bool agreed = false;
        // One match with the expected span and value is enough; further matches do not count
        // against the example.
        for (const ParserMatch& m : *matches) {
            if (std::string_view(sentence).substr(m.byte_range.start, m.byte_range.size()) == e.span &&
                debug_text(m.value) == e.value) {
                agreed = true;
            }
        }
        // Examples that are not ranked never get here, so `examples` equals `agreed` plus the size
        // of `disagreeing`.
        ++out.examples;
        if (agreed) {
            ++out.agreed;
        } else {
            out.disagreeing.push_back(i);
        }
    }
    return out;
}

}  // namespace grammar
