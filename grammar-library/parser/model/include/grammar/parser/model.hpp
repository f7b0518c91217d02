#pragma once
// Ranking models: one two-class naive Bayes classifier per rule symbol,
// their MessagePack form, and the score of a parse tree (the sum over its
// nodes of ln P(true | the node's features)).

#include <atomic>
#include <cstdint>
#include <expected>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "grammar/engine/node.hpp"
#include "grammar/engine/symbols.hpp"
#include "grammar/engine/thread_kept.hpp"
#include "vokra/common/error.hpp"

namespace grammar {

enum class FeatureKind : std::uint8_t { ChildRules = 0, ChildGrains = 1 };

// ChildRules: the rule symbols of all children in child order (empty for a
// leaf). ChildGrains: the grain codes of the children that carry one.
struct Feature {
    FeatureKind kind = FeatureKind::ChildRules;
    std::vector<std::uint32_t> items;
    friend bool operator==(const Feature&, const Feature&) = default;
    friend auto operator<=>(const Feature&, const Feature&) = default;
};

struct FeatureHash {
    std::size_t operator()(const Feature& f) const noexcept;
};

struct ClassInfo {
    std::uint32_t example_count = 0;
    float unk_probalog = 0.0f;
    float class_probalog = 0.0f;
    std::unordered_map<Feature, float, FeatureHash> feat_probalog;
    friend bool operator==(const ClassInfo&, const ClassInfo&) = default;
};

// A classifier has zero, one or two classes.
struct Classifier {
    std::optional<ClassInfo> true_class;
    std::optional<ClassInfo> false_class;
    friend bool operator==(const Classifier&, const Classifier&) = default;
};

struct Model;

// A model's classifiers laid out for TreeScorer: one flat table of every
// class's feature log probabilities, keyed by rule, feature kind and items,
// where a node's feature is hashed once for both classes. Made from the
// model when it is first scored, and kept with it: the classifiers of a
// model that has been scored must not change. A copied or moved model makes
// its own; the tables take no part in comparing models.
class ScoringTables {
public:
    // The tables themselves, read by TreeScorer alone.
    struct Built;

    ScoringTables() noexcept;
    ScoringTables(const ScoringTables&) noexcept;
    ScoringTables& operator=(const ScoringTables&) noexcept;
    ~ScoringTables();
    friend bool operator==(const ScoringTables&, const ScoringTables&) noexcept { return true; }

    // The tables of `model`, the model that holds these; made at the first
    // call, on any thread.
    const Built& of(const Model& model) const;

private:
    mutable std::mutex making_;
    mutable std::atomic<const Built*> built_{nullptr};
    mutable std::unique_ptr<const Built> owned_;
};

struct Model {
    // Keyed by rule (or pattern) symbol; a rule without entry has no classifier.
    std::unordered_map<std::uint32_t, Classifier> classifiers;
    ScoringTables tables{};
    friend bool operator==(const Model&, const Model&) = default;
};

// Decoding failure: the text is always "error while decoding value"; the
// detail names the fault ("missing field `classes`", "invalid length 3,
// expected struct ClassInfo with 4 elements", ...).
class ModelDecodeError : public vokra::common::Error {
public:
    explicit ModelDecodeError(std::string detail)
        : vokra::common::Error("error while decoding value"), detail_(std::move(detail)) {}
    const std::string& detail() const noexcept { return detail_; }

private:
    std::string detail_;
};

// Decodes one MessagePack model. Records are read as arrays of their fields
// or as maps keyed by field name or position; bytes after the value are
// ignored.
vokra::common::Result<Model, ModelDecodeError> load_ranking_model(std::span<const std::uint8_t> bytes);

// The array form, with classifiers, classes and features in a fixed order
// (ascending symbol; true before false; ascending feature), every float as
// float 32 and every unsigned integer in its shortest form.
std::vector<std::uint8_t> encode_ranking_model(const Model& model);

// The scorer's view of one parse node and its subtree.
struct RankingExample {
    Sym rule;
    std::vector<Feature> features;  // ChildRules, then ChildGrains when not empty
    std::vector<RankingExample> children;
};

// The two features of one node, without descending.
std::vector<Feature> node_features(const Node& node);
RankingExample build_ranking_example(const Node& root);

// One class's unnormalised log score for a node's counted features.
float score_class(const ClassInfo& info, std::span<const std::pair<const Feature*, std::uint32_t>> counted);

// ln P(true) summed over the nodes whose ancestors all have classifiers; a
// rule without classifier scores 0 with its subtree, a classifier without
// class true gives minus infinity. 0 for a model without classifiers.
float score_example(const Model& model, const RankingExample& example);

// Scores the candidate trees of one parse. Candidate trees share their
// subtrees, so the score of each node's subtree is kept in the node for the
// scorer's lifetime, under the scorer's stamp, unique on the thread: a
// scorer made beside another, of another model, reads none of its scores.
// score(root) equals score_example(model, build_ranking_example(root)).
class TreeScorer {
public:
    explicit TreeScorer(const Model& model);
    explicit TreeScorer(Model&&) = delete;
    TreeScorer(const TreeScorer&) = delete;
    TreeScorer& operator=(const TreeScorer&) = delete;
    float score(const Node& root);

    struct Features {
        // The features of the node being scored.
        std::vector<std::uint32_t> rules;
        std::vector<std::uint32_t> grains;
        void release() {}
    };

private:
    float subtree(const Node& node);

    ThreadKept<Features> features_;
    std::uint32_t stamp_ = 1;
    const ScoringTables::Built* tables_ = nullptr;
};

}  // namespace grammar
