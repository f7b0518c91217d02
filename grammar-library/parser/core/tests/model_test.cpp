#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include <msgpack.hpp>

#include "grammar/parser/model.hpp"

namespace grammar {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A small MessagePack writer for hand-made (and broken) models.
class Pack {
public:
    Pack& array(std::uint32_t n) { return (p_.pack_array(n), *this); }
    Pack& map(std::uint32_t n) { return (p_.pack_map(n), *this); }
    Pack& uint(std::uint64_t v) { return (p_.pack_uint64(v), *this); }
    Pack& sint(std::int64_t v) { return (p_.pack_int64(v), *this); }
    // Always a float 32 (the library's packer writes integral floats as integers).
    Pack& f32(float v) {
        std::uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        return raw({0xca, static_cast<std::uint8_t>(bits >> 24), static_cast<std::uint8_t>(bits >> 16),
                    static_cast<std::uint8_t>(bits >> 8), static_cast<std::uint8_t>(bits)});
    }
    Pack& f64(double v) {
        std::uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        raw({0xcb});
        for (int i = 7; i >= 0; --i) raw({static_cast<std::uint8_t>(bits >> (8 * i))});
        return *this;
    }
    Pack& boolean(bool v) { return (v ? p_.pack_true() : p_.pack_false(), *this); }
    Pack& str(std::string_view s) { return (p_.pack_str(static_cast<std::uint32_t>(s.size())), p_.pack_str_body(s.data(), static_cast<std::uint32_t>(s.size())), *this); }
    Pack& sym(std::uint32_t s) { return array(1).uint(s); }
    Pack& raw(std::initializer_list<std::uint8_t> b) {
        for (auto x : b) buf_.write(reinterpret_cast<const char*>(&x), 1);
        return *this;
    }
    Bytes bytes() const { return Bytes(buf_.data(), buf_.data() + buf_.size()); }

private:
    msgpack::sbuffer buf_;
    msgpack::packer<msgpack::sbuffer> p_{buf_};
};

// The "after <time-of-day>" classifier of the worked example: rule 350, its
// children a pattern match (349) and a time of day (215, or 216 for the other
// true reading, 400 for "lunch").
Model after_time_of_day_model() {
    ClassInfo t;
    t.example_count = 2;
    t.unk_probalog = std::log(1.0f / 8);
    t.class_probalog = std::log(2.0f / 3);
    t.feat_probalog[{FeatureKind::ChildGrains, {5}}] = std::log(3.0f / 8);
    t.feat_probalog[{FeatureKind::ChildRules, {349, 215}}] = std::log(2.0f / 8);
    t.feat_probalog[{FeatureKind::ChildRules, {349, 216}}] = std::log(2.0f / 8);
    ClassInfo f;
    f.example_count = 1;
    f.unk_probalog = std::log(1.0f / 6);
    f.class_probalog = std::log(1.0f / 3);
    f.feat_probalog[{FeatureKind::ChildGrains, {5}}] = std::log(2.0f / 6);
    f.feat_probalog[{FeatureKind::ChildRules, {349, 400}}] = std::log(2.0f / 6);
    Model m;
    m.classifiers[350] = Classifier{t, f};
    return m;
}

NodeRef leaf(std::uint32_t sym, std::uint8_t grain = kNoGrain) { return Node::make(Sym{sym}, {0, 1}, grain, {}); }
NodeRef node(std::uint32_t sym, std::initializer_list<NodeRef> children, std::uint8_t grain = kNoGrain) {
    Children c;
    for (const auto& x : children) c.push_back(x);
    return Node::make(Sym{sym}, {0, 1}, grain, std::move(c));
}

TEST(RankingModel, WorkedScoreFromAWrittenModel) {
    const Bytes bytes = encode_ranking_model(after_time_of_day_model());
    // Key of rule 350, one classifier of two classes, class true first.
    const Bytes head = {0x91, 0x91, 0xcd, 0x01, 0x5e, 0x91, 0x82, 0x91, 0xc3, 0x94, 0x02, 0xca};
    ASSERT_GE(bytes.size(), head.size());
    EXPECT_EQ(Bytes(bytes.begin() + 2, bytes.begin() + 2 + head.size()), head);
    auto model = load_ranking_model(bytes);
    ASSERT_TRUE(model) << model.error().detail();
    EXPECT_EQ(*model, after_time_of_day_model());

    const NodeRef tree = node(350, {leaf(349), node(215, {leaf(7)}, 5)}, 5);
    const RankingExample ex = build_ranking_example(*tree);
    ASSERT_EQ(ex.features.size(), 2u);
    EXPECT_EQ(ex.features[0], (Feature{FeatureKind::ChildRules, {349, 215}}));
    EXPECT_EQ(ex.features[1], (Feature{FeatureKind::ChildGrains, {5}}));
    // The children have no classifier and add nothing.
    EXPECT_NEAR(score_example(*model, ex), -0.2595f, 5e-4f);
}

TEST(RankingModel, FeatureKeysAreWrittenInTheirShortForm) {
    Model m;
    ClassInfo t;
    t.example_count = 1;
    t.feat_probalog[{FeatureKind::ChildRules, {}}] = 0.0f;
    t.feat_probalog[{FeatureKind::ChildGrains, {5}}] = 0.0f;
    m.classifiers[3] = Classifier{t, std::nullopt};
    const Bytes bytes = encode_ranking_model(m);
    auto contains = [&](const Bytes& needle) {
        return std::search(bytes.begin(), bytes.end(), needle.begin(), needle.end()) != bytes.end();
    };
    EXPECT_TRUE(contains({0x92, 0x00, 0x91, 0x90, 0xca}));
    EXPECT_TRUE(contains({0x92, 0x01, 0x91, 0x91, 0x05, 0xca}));
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 4), (Bytes{0x91, 0x81, 0x91, 0x91}));
}

TEST(RankingModel, ScoresOfMissingAndOneSidedClassifiers) {
    Model m;
    ClassInfo only;
    only.example_count = 3;
    m.classifiers[1] = Classifier{only, std::nullopt};  // true only
    m.classifiers[2] = Classifier{std::nullopt, only};  // false only
    m.classifiers[3] = Classifier{};                    // no class at all

    EXPECT_EQ(score_example(Model{}, build_ranking_example(*node(2, {leaf(2)}))), 0.0f);
    // A root without classifier scores 0 whatever lies below it.
    EXPECT_EQ(score_example(m, build_ranking_example(*node(9, {leaf(2)}))), 0.0f);
    EXPECT_NEAR(score_example(m, build_ranking_example(*node(1, {leaf(1)}))), 0.0f, 1e-6f);
    const float inf = -std::numeric_limits<float>::infinity();
    EXPECT_EQ(score_example(m, build_ranking_example(*node(1, {leaf(2)}))), inf);
    EXPECT_EQ(score_example(m, build_ranking_example(*leaf(3))), inf);
    // A child without classifier hides its own subtree only.
    EXPECT_EQ(score_example(m, build_ranking_example(*node(1, {node(9, {leaf(2)}), leaf(2)}))), inf);
    EXPECT_NEAR(score_example(m, build_ranking_example(*node(1, {node(9, {leaf(2)}), leaf(1)}))), 0.0f, 1e-6f);
}

// A classifier of both classes whose features are all unknown to it; the
// false class's own log-probability is given.
Classifier two_classes(float false_class) {
    ClassInfo t;
    t.example_count = 4;
    t.unk_probalog = -2.0f;
    t.class_probalog = -0.2f;
    ClassInfo f = t;
    f.unk_probalog = -1.0f;
    f.class_probalog = false_class;
    return Classifier{t, f};
}

TEST(RankingModel, TreeScorerAgreesWithTheExamples) {
    Model m = after_time_of_day_model();
    ClassInfo only;
    only.example_count = 3;
    m.classifiers[1] = Classifier{only, std::nullopt};
    m.classifiers[2] = Classifier{std::nullopt, only};
    m.classifiers[215] = two_classes(-1.7f);
    // A rule symbol far beyond those of any grammar is scored as well.
    m.classifiers[70000] = two_classes(-0.4f);
    const NodeRef shared = node(215, {leaf(7), leaf(1, 5)}, 5);
    const NodeRef trees[] = {
        node(350, {leaf(349), shared}, 5),
        node(350, {leaf(349), node(215, {shared, leaf(9)})}),
        node(1, {shared, node(350, {leaf(349), shared})}),
        node(1, {leaf(2)}),
        node(9, {shared}),
        shared,
        node(70000, {shared, leaf(349)}),
        node(70001, {shared}),
        node(4000, {node(70000, {shared})}),
    };
    TreeScorer scorer(m);
    for (int round = 0; round < 2; ++round) {  // the second round reads the kept subtree scores
        for (const NodeRef& tree : trees) {
            EXPECT_EQ(scorer.score(*tree), score_example(m, build_ranking_example(*tree)));
        }
    }
    const Model empty;
    TreeScorer empty_scorer(empty);
    EXPECT_EQ(empty_scorer.score(*trees[0]), 0.0f);
}

// The scores a scorer keeps of the nodes it has seen are its own: a scorer
// made after it on the same thread, or beside it, reads its own model.
TEST(RankingModel, EachScorerKeepsItsOwnScores) {
    const auto model_with = [](float false_class) {
        Model m;
        m.classifiers[215] = two_classes(false_class);
        return m;
    };
    const Model a = model_with(-1.7f);
    const Model b = model_with(-0.1f);
    // Many trees, each scored by every scorer below.
    std::vector<NodeRef> trees;
    for (std::uint32_t i = 0; i < 400; ++i) trees.push_back(node(215, {leaf(7 + i % 5), leaf(1, 5)}, 5));
    const auto expect_model = [&](TreeScorer& scorer, const Model& m) {
        for (const NodeRef& tree : trees) {
            ASSERT_EQ(scorer.score(*tree), score_example(m, build_ranking_example(*tree)));
        }
    };
    ASSERT_NE(score_example(a, build_ranking_example(*trees[0])), score_example(b, build_ranking_example(*trees[0])));
    {
        TreeScorer first(a);
        expect_model(first, a);
    }
    {
        TreeScorer next(b);
        expect_model(next, b);
        TreeScorer beside(a);
        expect_model(beside, a);
        expect_model(next, b);
    }
    // A parse far larger than any sentence, then the first model again over
    // trees the other scorers have read.
    std::vector<NodeRef> many;
    for (std::uint32_t i = 0; i < 9000; ++i) many.push_back(node(215, {leaf(7), leaf(1, 5)}, 5));
    {
        TreeScorer large(b);
        for (const NodeRef& tree : many) ASSERT_EQ(large.score(*tree), score_example(b, build_ranking_example(*tree)));
    }
    TreeScorer after(a);
    expect_model(after, a);
}

// A scored model keeps the tables its scorer made; a copy of it is a model
// of its own, which may still change before it is scored.
TEST(RankingModel, ACopyOfAScoredModelScoresItsOwnClassifiers) {
    Model original;
    original.classifiers[215] = two_classes(-1.7f);
    const NodeRef tree = node(215, {leaf(7), leaf(1, 5)}, 5);
    {
        TreeScorer scorer(original);
        ASSERT_EQ(scorer.score(*tree), score_example(original, build_ranking_example(*tree)));
    }
    Model copy = original;
    copy.classifiers[215] = two_classes(-0.1f);
    // Scored as the original, then given the copy's classifiers.
    Model assigned = original;
    {
        TreeScorer scorer(assigned);
        scorer.score(*tree);
    }
    assigned = copy;
    ASSERT_NE(score_example(copy, build_ranking_example(*tree)), score_example(original, build_ranking_example(*tree)));
    for (const Model* m : {&copy, &assigned, &original}) {
        TreeScorer scorer(*m);
        EXPECT_EQ(scorer.score(*tree), score_example(*m, build_ranking_example(*tree)));
    }
}

TEST(RankingModel, NodeFeatures) {
    EXPECT_EQ(node_features(*leaf(4)), (std::vector<Feature>{{FeatureKind::ChildRules, {}}}));
    EXPECT_EQ(node_features(*node(4, {leaf(1), leaf(2, 4), leaf(3)})),
              (std::vector<Feature>{{FeatureKind::ChildRules, {1, 2, 3}}, {FeatureKind::ChildGrains, {4}}}));
    EXPECT_EQ(node_features(*node(4, {leaf(1), leaf(2)})).size(), 1u);
}

// A ClassInfo in array form with no features.
Pack& class_info(Pack& p) { return p.array(4).uint(1).f32(-1.0f).f32(0.0f).map(0); }

TEST(RankingModel, DecoderErrors) {
    struct Case {
        const char* name;
        Bytes bytes;
        std::string detail;  // empty: any reader detail
    };
    const std::vector<Case> cases = {
        {"empty top array", Pack().array(0).bytes(), "invalid length 0, expected struct Model with 1 element"},
        {"model not a record", Pack().uint(5).bytes(), "invalid type: integer `5`, expected struct Model"},
        {"classifiers not a map", Pack().array(1).array(0).bytes(), "invalid type: sequence, expected a map"},
        {"map without classifiers", Pack().map(1).str("other").uint(1).bytes(), "missing field `classifiers`"},
        {"field named twice", Pack().map(2).str("classifiers").map(0).str("classifiers").map(0).bytes(),
         "duplicate field `classifiers`"},
        {"field index beyond", Pack().map(1).uint(1).map(0).bytes(),
         "invalid value: integer `1`, expected field index 0 <= i < 1"},
        {"empty classifier", Pack().array(1).map(1).array(1).sym(7).array(0).bytes(),
         "invalid length 0, expected struct Classifier with 1 element"},
        {"class key not a boolean",
         class_info(Pack().array(1).map(1).array(1).sym(7).array(1).map(1).array(1).uint(1)).bytes(),
         "invalid type: integer `1`, expected a boolean"},
        {"class info of three", Pack().array(1).map(1).array(1).sym(7).array(1).map(1).array(1).boolean(true)
                                    .array(3).uint(1).f32(0).f32(0).bytes(),
         "invalid length 3, expected struct ClassInfo with 4 elements"},
        {"class info map missing a field",
         Pack().array(1).map(1).array(1).sym(7).array(1).map(1).array(1).boolean(true)
             .map(3).str("example_count").uint(1).str("unk_probalog").f32(0).str("class_probalog").f32(0).bytes(),
         "missing field `feat_probalog`"},
        {"class info index beyond",
         Pack().array(1).map(1).array(1).sym(7).array(1).map(1).array(1).boolean(true).map(1).uint(4).uint(0).bytes(),
         "invalid value: integer `4`, expected field index 0 <= i < 4"},
        {"feature tag 2",
         Pack().array(1).map(1).array(1).sym(7).array(1).map(1).array(1).boolean(true)
             .array(4).uint(1).f32(0).f32(0).map(1).array(2).uint(2).array(1).array(0).f32(0).bytes(),
         "invalid value: integer `2`, expected variant index 0 <= i < 2"},
        {"feature list not a list",
         Pack().array(1).map(1).array(1).sym(7).array(1).map(1).array(1).boolean(true)
             .array(4).uint(1).f32(0).f32(0).map(1).array(2).uint(0).array(1).uint(3).f32(0).bytes(),
         "invalid type: integer `3`, expected a sequence"},
        {"negative count", Pack().array(1).map(1).array(1).sym(7).array(1).map(1).array(1).boolean(true)
                               .array(4).sint(-1).f32(0).f32(0).map(0).bytes(),
         "invalid value: integer `-1`, expected u32"},
        {"float count", Pack().array(1).map(1).array(1).sym(7).array(1).map(1).array(1).boolean(true)
                            .array(4).f32(1).f32(0).f32(0).map(0).bytes(),
         "invalid type: floating point `1.0`, expected u32"},
        {"symbol wrapper of two", Pack().array(1).map(1).array(1).array(2).uint(1).uint(2).array(1).map(0).bytes(), ""},
        {"feature key of three",
         Pack().array(1).map(1).array(1).sym(7).array(1).map(1).array(1).boolean(true)
             .array(4).uint(1).f32(0).f32(0).map(1).array(3).uint(0).uint(0).uint(0).f32(0).bytes(),
         ""},
        {"truncated", Pack().array(1).map(2).bytes(), ""},
        {"reserved marker", Pack().array(1).raw({0xc1}).bytes(), ""},
        {"extension", Pack().array(1).raw({0xd4, 0x01, 0x00}).bytes(), ""},
        // A count the input cannot hold is refused, not allocated for.
        {"array count beyond the input", Pack().raw({0xdd, 0x59, 0x59, 0x59, 0x59}).bytes(), ""},
        {"map count beyond the input", Pack().array(1).raw({0xdf, 0x59, 0x59, 0x59, 0x59}).bytes(), ""},
    };
    for (const Case& c : cases) {
        auto r = load_ranking_model(c.bytes);
        ASSERT_FALSE(r) << c.name;
        EXPECT_EQ(r.error().display(), "error while decoding value") << c.name;
        if (!c.detail.empty()) {
            EXPECT_EQ(r.error().detail(), c.detail) << c.name;
        }
    }
}

TEST(RankingModel, DecoderAcceptsTheMapFormAndLooseNumbers) {
    // Map form with an unknown key, a byte-string key, position keys, wide
    // integers and a float 64; later duplicate map entries replace earlier
    // ones; bytes after the value are ignored.
    Pack p;
    p.map(2).str("note").str("skipped").str("classifiers").map(2);
    p.array(1).array(1).raw({0xce, 0, 0, 0, 7});  // symbol 7 as uint 32
    p.array(1).map(1).array(1).boolean(false);
    class_info(p);
    p.array(1).sym(7);  // the same rule again: this one counts
    p.map(1).uint(0).map(1).array(1).boolean(true);
    p.map(4).uint(3).map(1).array(2).uint(1).array(1).array(1).uint(5).f64(-0.5);
    p.uint(0).raw({0xcd, 0, 9}).str("unk_probalog").sint(-2).str("class_probalog").f64(0.0);
    p.raw({0xc3, 0xc3});
    auto r = load_ranking_model(p.bytes());
    ASSERT_TRUE(r) << r.error().detail();
    ASSERT_EQ(r->classifiers.size(), 1u);
    const Classifier& c = r->classifiers.at(7);
    EXPECT_FALSE(c.false_class);
    ASSERT_TRUE(c.true_class);
    EXPECT_EQ(c.true_class->example_count, 9u);
    EXPECT_EQ(c.true_class->unk_probalog, -2.0f);
    EXPECT_EQ(c.true_class->feat_probalog.at(Feature{FeatureKind::ChildGrains, {5}}), -0.5f);

    // The array form of the same model reads to the same value.
    Model expected;
    expected.classifiers[7].true_class = c.true_class;
    EXPECT_EQ(*load_ranking_model(encode_ranking_model(expected)), *r);
    // An empty model.
    auto empty = load_ranking_model(Bytes{0x91, 0x80});
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->classifiers.empty());
}

}  // namespace
}  // namespace grammar
