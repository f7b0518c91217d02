/*
 * Reads and writes ranking models and scores parse trees with them by two routes that must agree.
 * Decoding turns the bytes into events, checks the last one, then descends through nested record
 * and map readers; encoding writes the same nesting back in sorted order. score_example walks a
 * RankingExample tree and looks features up in the model's own maps, while TreeScorer walks parse
 * nodes against flat tables that ScoringTables::of builds once per model, and leaves subtree
 * scores in the nodes. Both routes add the same floats in the same order, so a change to the
 * arithmetic of one belongs in the other too.
 */
#include "grammar/parser/model.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include <fmt/format.h>
#include <msgpack.hpp>

#include "vokra/common/msgpack/msgpack.hpp"
#include "vokra/common/try.hpp"

namespace grammar {

// Has to agree with Feature's defaulted equality, so it covers kind and items and nothing else.
// The kind seeds the value, which sets equal item lists of different kinds apart; multiplying
// after each item makes the order of items count.
std::size_t FeatureHash::operator()(const Feature& f) const noexcept {
    std::size_t h = static_cast<std::size_t>(f.kind) * 0x9E3779B97F4A7C15ull;
    for (std::uint32_t x : f.items) h = (h ^ x) * 0x100000001B3ull + 0x9E3779B9u;
    return h;
}

namespace {

// Never reserve more than this from a length read in the bytes.
constexpr std::size_t kMaxReserve = 4096;

namespace mp = vokra::common::msgpack;
template <class T>
using R = mp::ReadResult<T>;

// A refusal of the model's own shapes; a decoding failure keeps only the text.
std::unexpected<mp::ReadError> fail(std::string detail) {
    return std::unexpected(mp::ReadError(mp::ReadErrorKind::InvalidValue, std::move(detail)));
}

// The opening of a wrapper array of `length` elements (a newtype or a tuple).
R<void> open_wrapper(mp::Reader& in, std::uint32_t length = 1) {
    VOKRA_TRY_ASSIGN(const mp::Event* e, in.next());
    if (e->tag != mp::Tag::Array) return fail(fmt::format("wrong marker: expected an array, found {}", mp::describe(*e)));
    if (e->size != length) return fail(fmt::format("wrong array length {}, expected {}", e->size, length));
    return {};
}

// A symbol travels as a one-element array, so symbol 5 is [5] and not a bare 5; pack_sym writes
// the same form.
R<std::uint32_t> read_sym(mp::Reader& in) {
    VOKRA_TRY(open_wrapper(in));
    return in.u32();
}

// Layout is [kind, [[item, ...]]]. ChildRules of symbols 7 and 9 is [0, [[[7], [9]]]], and
// ChildGrains of grain 3 is [1, [[3]]]. The kind has to be read first, since it decides whether an
// item is a wrapped symbol or a plain integer.
R<Feature> read_feature(mp::Reader& in) {
    VOKRA_TRY(open_wrapper(in, 2));
    Feature f;
    VOKRA_TRY_ASSIGN(const std::uint64_t kind, in.unsigned_integer(1, "variant index 0 <= i < 2"));
    f.kind = static_cast<FeatureKind>(kind);
    VOKRA_TRY(open_wrapper(in));
    VOKRA_TRY_ASSIGN(const std::uint32_t n, in.sequence_length());
    // The length comes from the input, so it only sizes the first allocation up to the cap: a
    // claimed length of 1000000 reserves 4096, and push_back grows the vector for items that are
    // really there.
    f.items.reserve(std::min<std::uint32_t>(n, kMaxReserve));
    for (std::uint32_t i = 0; i < n; ++i) {
        if (f.kind == FeatureKind::ChildRules) {
            VOKRA_TRY_ASSIGN(const std::uint32_t rule, read_sym(in));
            f.items.push_back(rule);
        } else {
            VOKRA_TRY_ASSIGN(const std::uint32_t g, in.u32());
            // Grain codes run from 0 to 7; an 8 fails the whole load.
            if (g > 7) return fail(fmt::format("invalid value: integer `{}`, expected variant index 0 <= i < 8", g));
            f.items.push_back(g);
        }
    }
    return f;
}

// The position of a name here is the field index that read_class_info switches on, and also the
// order in which pack_class_info writes the values. The three have to change together.
constexpr std::string_view kClassInfoFields[] = {"example_count", "unk_probalog", "class_probalog", "feat_probalog"};
constexpr std::string_view kClassifierFields[] = {"classes"};
constexpr std::string_view kModelFields[] = {"classifiers"};

// Our records have all their fields, in the array form exactly these.
mp::RecordShape shape(std::string_view name, std::span<const std::string_view> fields) {
    return {name, fields, fields.size(), true};
}

R<ClassInfo> read_class_info(mp::Reader& in) {
    ClassInfo info;
    VOKRA_TRY(in.record(shape("ClassInfo", kClassInfoFields), [&](std::size_t field) -> R<void> {
        switch (field) {
        case 0: {
            VOKRA_TRY_ASSIGN(info.example_count, in.u32());
            return {};
        }
        case 1: {
            VOKRA_TRY_ASSIGN(info.unk_probalog, in.f32());
            return {};
        }
        case 2: {
            VOKRA_TRY_ASSIGN(info.class_probalog, in.f32());
            return {};
        }
        default:
            info.feat_probalog.clear();
            return in.map([&]() -> R<void> {
                VOKRA_TRY_ASSIGN(Feature f, read_feature(in));
                // If the same feature comes twice in the map, the later value replaces the earlier
                // one, as there is one slot per feature.
                VOKRA_TRY_ASSIGN(info.feat_probalog[std::move(f)], in.f32());
                return {};
            });
        }
    }));
    return info;
}

R<Classifier> read_classifier(mp::Reader& in) {
    Classifier c;
    VOKRA_TRY(in.record(shape("Classifier", kClassifierFields), [&](std::size_t) -> R<void> {
        // Classes come only from the map read next; nothing set earlier in this record survives.
        // The field index is ignored because the record has a single field.
        c = Classifier{};
        return in.map([&]() -> R<void> {
            VOKRA_TRY(open_wrapper(in));
            VOKRA_TRY_ASSIGN(const bool cls, in.boolean());
            // The map key is a wrapped boolean, [true] or [false], and the value is the class
            // itself. A class missing from the map leaves its optional empty, which the scorers
            // treat differently from a class with no features.
            VOKRA_TRY_ASSIGN(ClassInfo info, read_class_info(in));
            (cls ? c.true_class : c.false_class) = std::move(info);
            return {};
        });
    }));
    return c;
}

R<Model> read_model(mp::Reader& in) {
    Model m;
    VOKRA_TRY(in.record(shape("Model", kModelFields), [&](std::size_t) -> R<void> {
        m.classifiers.clear();
        return in.map([&]() -> R<void> {
            VOKRA_TRY(open_wrapper(in));
            VOKRA_TRY_ASSIGN(const std::uint32_t rule, read_sym(in));
            VOKRA_TRY_ASSIGN(m.classifiers[rule], read_classifier(in));
            return {};
        });
    }));
    return m;
}

// The stream type msgpack::packer needs: a write(data, size) member and no more. It holds a
// pointer, so bytes written through the packer and bytes written to the sink directly end up in
// the same vector, in call order. The vector must outlive it.
struct ByteSink {
    std::vector<std::uint8_t>* out;
    void write(const char* data, std::size_t n) { out->insert(out->end(), data, data + n); }
};

void pack_f32(msgpack::packer<ByteSink>& p, ByteSink& sink, float v) {
    (void)p;
    // Bypasses the packer and appends to the sink the packer also writes to, so the value lands
    // right after whatever was packed last.
    const auto bytes = mp::f32_bytes(v);
    sink.write(bytes.data(), bytes.size());
}

void pack_sym(msgpack::packer<ByteSink>& p, std::uint32_t sym) {
    p.pack_array(1);
    p.pack_uint32(sym);
}

// Writes the array form read_class_info accepts, with the fields in the order of kClassInfoFields.
void pack_class_info(msgpack::packer<ByteSink>& p, ByteSink& sink, const ClassInfo& info) {
    p.pack_array(4);
    p.pack_uint32(info.example_count);
    pack_f32(p, sink, info.unk_probalog);
    pack_f32(p, sink, info.class_probalog);
    std::vector<const std::pair<const Feature, float>*> feats;
    for (const auto& e : info.feat_probalog) feats.push_back(&e);
    // The map's iteration order is unspecified, so sorting is what makes equal models encode to
    // equal bytes. Feature orders by kind and then by items lexicographically: ChildRules {9}
    // comes before ChildGrains {1}, and {2, 9} before {3}. Pointers to the entries are sorted,
    // which avoids copying the item vectors.
    std::sort(feats.begin(), feats.end(), [](auto* a, auto* b) { return a->first < b->first; });
    p.pack_map(static_cast<std::uint32_t>(feats.size()));
    for (const auto* e : feats) {
        p.pack_array(2);
        p.pack_uint32(static_cast<std::uint32_t>(e->first.kind));
        // The inner one-element array is the wrapper read_feature opens between the kind and the
        // items. ChildRules {7, 9} thus becomes the bytes 92 00 91 92 91 07 91 09.
        p.pack_array(1);
        p.pack_array(static_cast<std::uint32_t>(e->first.items.size()));
        for (std::uint32_t x : e->first.items) {
            if (e->first.kind == FeatureKind::ChildRules) {
                pack_sym(p, x);
            } else {
                p.pack_uint32(x);
            }
        }
        pack_f32(p, sink, e->second);
    }
}

}  // namespace

vokra::common::Result<Model, ModelDecodeError> load_ranking_model(std::span<const std::uint8_t> bytes) {
    const std::vector<mp::Event> events =
        mp::parse_events(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    // The whole value is read before any of it is interpreted, so a file cut
    // short or holding a reserved byte says so whatever else is wrong in it.
    if (events.empty() || events.back().tag == mp::Tag::Truncated)
        return std::unexpected(ModelDecodeError("failed to read MessagePack data: unexpected end of data"));
    if (events.back().tag == mp::Tag::Reserved)
        return std::unexpected(ModelDecodeError("failed to read MessagePack marker: parse error"));
    mp::Reader in(events);
    auto model = read_model(in);
    // Only the message of the reader's error is kept, and becomes the detail of the
    // ModelDecodeError.
    if (!model) return std::unexpected(ModelDecodeError(model.error().message()));
    return std::move(*model);
}

std::vector<std::uint8_t> encode_ranking_model(const Model& model) {
    std::vector<std::uint8_t> out;
    ByteSink sink{&out};
    msgpack::packer<ByteSink> p(sink);
    std::vector<std::uint32_t> rules;
    for (const auto& [rule, _] : model.classifiers) rules.push_back(rule);
    std::sort(rules.begin(), rules.end());
    p.pack_array(1);
    p.pack_map(static_cast<std::uint32_t>(rules.size()));
    for (std::uint32_t rule : rules) {
        const Classifier& c = model.classifiers.at(rule);
        p.pack_array(1);
        pack_sym(p, rule);
        p.pack_array(1);
        // A MessagePack map states its count before its entries, so this number must equal the
        // classes the loop below writes. A classifier without classes is still written, as an
        // empty map: dropping it would turn its score from minus infinity into 0 after a reload.
        p.pack_map((c.true_class ? 1u : 0u) + (c.false_class ? 1u : 0u));
        for (bool cls : {true, false}) {
            const auto& info = cls ? c.true_class : c.false_class;
            if (!info) continue;
            p.pack_array(1);
            if (cls) {
                p.pack_true();
            } else {
                p.pack_false();
            }
            pack_class_info(p, sink, *info);
        }
    }
    return out;
}

// Children with rules 7, 9, 7 of which only the second carries a grain, 3, give ChildRules {7, 9,
// 7} and ChildGrains {3}. The grain list does not say which child a grain came from.
std::vector<Feature> node_features(const Node& node) {
    Feature rules{FeatureKind::ChildRules, {}};
    Feature grains{FeatureKind::ChildGrains, {}};
    for (const auto& child : node.children) {
        rules.items.push_back(child->rule_sym.id);
        if (child->payload != kNoGrain) grains.items.push_back(child->payload);
    }
    std::vector<Feature> out;
    // Added even when empty, so a leaf still has one feature, and a classifier can learn a
    // probability for having no children.
    out.push_back(std::move(rules));
    if (!grains.items.empty()) out.push_back(std::move(grains));
    return out;
}

// Copies the whole tree recursively: a subtree shared by two parents appears under each of them.
// TreeScorer avoids that cost by reading the nodes themselves.
RankingExample build_ranking_example(const Node& root) {
    RankingExample ex{root.rule_sym, node_features(root), {}};
    ex.children.reserve(root.children.size());
    for (const auto& child : root.children) ex.children.push_back(build_ranking_example(*child));
    return ex;
}

// A feature the class does not know contributes unk_probalog. With a known feature at -0.5, an
// unknown one with unk_probalog -3 and class_probalog -0.7, each counted once, the sum is -0.5 - 3
// - 0.7 = -4.2.
float score_class(const ClassInfo& info, std::span<const std::pair<const Feature*, std::uint32_t>> counted) {
    float s = 0.0f;
    for (const auto& [feature, count] : counted) {
        const auto it = info.feat_probalog.find(*feature);
        const float v = it != info.feat_probalog.end() ? it->second : info.unk_probalog;
        s += static_cast<float>(count) * v;
    }
    return s + info.class_probalog;
}

namespace {

float score_node(const Model& model, const RankingExample& ex) {
    const auto it = model.classifiers.find(ex.rule.id);
    if (it == model.classifiers.end()) return 0.0f;
    const Classifier& c = it->second;
    std::vector<std::pair<const Feature*, std::uint32_t>> counted;
    for (const Feature& f : ex.features) {
        // Counts equal features by value. Those from node_features differ in kind and so count
        // once each; a higher count arises only for an example put together in another way. The
        // stored pointers refer into ex.features and are used only within this call.
        auto same = std::find_if(counted.begin(), counted.end(), [&](const auto& e) { return *e.first == f; });
        if (same != counted.end()) {
            ++same->second;
        } else {
            counted.emplace_back(&f, 1u);
        }
    }
    float value = -std::numeric_limits<float>::infinity();
    if (c.true_class) {
        const float s_true = score_class(*c.true_class, counted);
        // Normalises over the classes present. With log scores -1 for true and -2 for false, total
        // is 0.368 + 0.135 = 0.503 and the value is -1 - ln 0.503, about -0.31. With no false
        // class the total is exp(s_true) alone, so the node adds about 0.
        float total = std::exp(s_true);
        if (c.false_class) total += std::exp(score_class(*c.false_class, counted));
        value = s_true - std::log(total);
    }
    for (const RankingExample& child : ex.children) value += score_node(model, child);
    return value;
}

}  // namespace

float score_example(const Model& model, const RankingExample& example) {
    if (model.classifiers.empty()) return 0.0f;
    return score_node(model, example);
}

// Per rule, its classes (index 0 true, 1 false); per feature of a rule's
// classes, its log probabilities, in one open-addressing table of a power of
// two entries, at most half full.
struct ScoringTables::Built {
    struct Rule {
        // A rule with a classifier (of any classes).
        bool listed = false;
        // Index 0 is the true class and 1 the false class, here and in Entry; present tells an
        // absent class from one whose probabilities happen to be 0.
        bool present[2] = {false, false};
        float unk_probalog[2] = {0.0f, 0.0f};
        float class_probalog[2] = {0.0f, 0.0f};
    };
    // One feature of one rule, shared by both classes. Its items are the items_count values from
    // items_from on in the common items vector, and the full hash is kept so that most mismatches
    // are settled without comparing items.
    struct Entry {
        std::uint64_t hash = 0;
        std::uint32_t rule = 0;
        std::uint32_t items_from = 0;
        std::uint32_t items_count = 0;
        FeatureKind kind = FeatureKind::ChildRules;
        bool present[2] = {false, false};  // an empty entry: neither
        float probalog[2] = {0.0f, 0.0f};
    };
    // By rule symbol: a table indexed by the symbol for the symbols of a
    // grammar, looked up once for every node scored; a map for any larger.
    static constexpr std::uint32_t kIndexedRules = std::uint32_t{1} << 16;
    std::vector<Rule> indexed_rules;
    std::unordered_map<std::uint32_t, Rule> other_rules;
    bool no_rules = true;
    const Rule* rule(std::uint32_t id) const noexcept {
        // Rows between listed symbols exist but are not listed, hence the flag test. A small
        // symbol past the end of the vector falls through to the map, which holds only large ones,
        // and is not found.
        if (id < indexed_rules.size()) return indexed_rules[id].listed ? &indexed_rules[id] : nullptr;
        if (other_rules.empty()) return nullptr;
        const auto found = other_rules.find(id);
        return found == other_rules.end() ? nullptr : &found->second;
    }
    std::vector<Entry> entries;
    std::vector<std::uint32_t> items;

    // Used both to fill the table and to search it, so the two cannot drift apart. Rule and kind
    // share the seed without overlap: rule 5 with kind 1 gives 0x501. The final shift folds high
    // bits into the low ones, as the slot index is taken from the low bits only.
    static std::uint64_t hash(std::uint32_t rule, FeatureKind kind, std::span<const std::uint32_t> items) noexcept {
        std::uint64_t h = (std::uint64_t{rule} << 8 | static_cast<std::uint8_t>(kind)) * 0x9E3779B97F4A7C15ull;
        for (std::uint32_t x : items) h = (h ^ x) * 0x100000001B3ull + 0x9E3779B9u;
        return h ^ (h >> 29);
    }
    bool holds(const Entry& e, std::uint64_t h, std::uint32_t rule, FeatureKind kind,
               std::span<const std::uint32_t> wanted) const {
        // The length test also guards the loop below, which reads as many stored items as are
        // wanted.
        if (e.hash != h || e.rule != rule || e.kind != kind || e.items_count != wanted.size()) return false;
        // A node has a few children: compared here rather than by a call.
        const std::uint32_t* stored = items.data() + e.items_from;
        for (std::size_t k = 0; k < wanted.size(); ++k) {
            if (stored[k] != wanted[k]) return false;
        }
        return true;
    }
    // Linear probing from the hashed slot, wrapping at the end. The masks work because the size is
    // a power of two, and the loop ends because the table is at most half full, so an empty entry
    // is always reached.
    const Entry* find(std::uint32_t rule, FeatureKind kind, std::span<const std::uint32_t> wanted) const {
        const std::uint64_t h = hash(rule, kind, wanted);
        const std::size_t mask = entries.size() - 1;
        for (std::size_t i = h & mask;; i = (i + 1) & mask) {
            const Entry& e = entries[i];
            if (!e.present[0] && !e.present[1]) return nullptr;
            if (holds(e, h, rule, kind, wanted)) return &e;
        }
    }
};

// The constructor and destructor are defined here, where Built is complete, because unique_ptr
// needs the full type to delete it.
ScoringTables::ScoringTables() noexcept = default;

// Copies nothing, so the new object starts without tables. As no move constructor is declared,
// moving a Model comes here as well.
ScoringTables::ScoringTables(const ScoringTables&) noexcept {}

// The old tables describe classifiers that are being replaced, so they are dropped and rebuilt on
// the next call of `of`. References obtained earlier, including the one a TreeScorer keeps, are no
// longer valid afterwards.
ScoringTables& ScoringTables::operator=(const ScoringTables&) noexcept {
    built_.store(nullptr);
    owned_.reset();
    return *this;
}

ScoringTables::~ScoringTables() = default;

const ScoringTables::Built& ScoringTables::of(const Model& model) const {
    if (const Built* built = built_.load(std::memory_order_acquire)) return *built;
    const std::lock_guard lock(making_);
    // Another thread may have finished the tables while this one waited for the lock. Relaxed
    // order is enough, as the mutex already orders the two threads.
    if (const Built* built = built_.load(std::memory_order_relaxed)) return *built;
    auto made = std::make_unique<Built>();
    std::size_t features = 0;
    for (const auto& [rule, c] : model.classifiers) {
        Built::Rule r;
        r.listed = true;
        for (int cls = 0; cls < 2; ++cls) {
            const auto& info = cls == 0 ? c.true_class : c.false_class;
            if (!info) continue;
            r.present[cls] = true;
            r.unk_probalog[cls] = info->unk_probalog;
            r.class_probalog[cls] = info->class_probalog;
            // A feature known to both classes is counted twice though it takes one entry, so this
            // is an upper bound on the entries.
            features += info->feat_probalog.size();
        }
        if (rule < Built::kIndexedRules) {
            // Grows the vector to the largest symbol seen: symbol 40 in an empty table makes 41
            // rows, of which 0 to 39 stay unlisted until their own classifier comes.
            if (rule >= made->indexed_rules.size()) made->indexed_rules.resize(std::size_t{rule} + 1);
            made->indexed_rules[rule] = r;
        } else {
            made->other_rules.emplace(rule, r);
        }
        made->no_rules = false;
    }
    // With 6 true and 5 false features, 16 is below 22 and the size becomes 32. A model without
    // features still gets 16 empty entries, which `find` needs to stop.
    std::size_t size = 16;
    while (size < 2 * features) size *= 2;
    made->entries.resize(size);
    const std::size_t mask = size - 1;
    for (const auto& [rule, c] : model.classifiers) {
        for (int cls = 0; cls < 2; ++cls) {
            const auto& info = cls == 0 ? c.true_class : c.false_class;
            if (!info) continue;
            for (const auto& [feature, probalog] : info->feat_probalog) {
                const std::uint64_t h = Built::hash(rule, feature.kind, feature.items);
                std::size_t i = h & mask;
                while (true) {
                    Built::Entry& e = made->entries[i];
                    if (!e.present[0] && !e.present[1]) {
                        // items_from is the length of the items vector before this feature's items
                        // are appended, so the entry has to be made before the insert.
                        e = Built::Entry{h, rule, static_cast<std::uint32_t>(made->items.size()),
                                         static_cast<std::uint32_t>(feature.items.size()), feature.kind};
                        made->items.insert(made->items.end(), feature.items.begin(), feature.items.end());
                    } else if (!made->holds(e, h, rule, feature.kind, feature.items)) {
                        i = (i + 1) & mask;
                        continue;
                    }
                    // The other class may have the same feature.
                    e.present[cls] = true;
                    e.probalog[cls] = probalog;
                    break;
                }
            }
        }
    }
    owned_ = std::move(made);
    // Published last, with release order: a thread that sees the pointer through the acquire load
    // above also sees the finished tables.
    built_.store(owned_.get(), std::memory_order_release);
    return *owned_;
}

// Keeps a pointer into the model, which must therefore outlive the scorer and not be assigned to
// in the meantime.
TreeScorer::TreeScorer(const Model& model) : tables_(&model.tables.of(model)) {
    // Nodes never leave their thread, so the thread's count of scorers
    // tells its scorers apart; 0 marks a node no scorer has read.
    thread_local std::uint32_t scorers = 0;
    // The count wraps to 0 after the largest 32-bit value; 0 would match nodes nobody has scored
    // and return whatever score they hold, so it is skipped.
    if (++scorers == 0) scorers = 1;
    stamp_ = scorers;
}

float TreeScorer::score(const Node& root) {
    if (tables_->no_rules) return 0.0f;
    return subtree(root);
}

// The result depends on the node's rule and its descendants, not on its parent or its own payload,
// so one stored score serves under any parent. Nodes must not change between scores by the same
// scorer. Another scorer overwrites the stamp, which costs a recomputation and not a wrong result.
float TreeScorer::subtree(const Node& n) {
    if (n.scored_by_ == stamp_) return n.score_;
    float value = 0.0f;
    if (const ScoringTables::Built::Rule* found = tables_->rule(n.rule_sym.id)) {
        const ScoringTables::Built::Rule& rule = *found;
        value = -std::numeric_limits<float>::infinity();
        if (rule.present[0]) {
            // The node's two features (ChildRules and ChildGrains differ,
            // so each counts once), each hashed once for both classes.
            std::vector<std::uint32_t>& rules = features_->rules;
            std::vector<std::uint32_t>& grains = features_->grains;
            rules.clear();
            grains.clear();
            for (const auto& child : n.children) {
                rules.push_back(child->rule_sym.id);
                if (child->payload != kNoGrain) grains.push_back(child->payload);
            }
            const std::uint32_t id = n.rule_sym.id;
            const auto* by_rules = tables_->find(id, FeatureKind::ChildRules, rules);
            // A null by_grains has two meanings, no grains at all or grains the model does not
            // know; class_score tells them apart by testing grains again.
            const auto* by_grains = grains.empty() ? nullptr : tables_->find(id, FeatureKind::ChildGrains, grains);
            // As score_class adds them: each feature once, then the class.
            const auto class_score = [&](int cls) {
                const auto probalog = [&](const ScoringTables::Built::Entry* e) {
                    // An entry may belong to the other class alone; this class then uses its own
                    // unknown-feature value.
                    return e != nullptr && e->present[cls] ? e->probalog[cls] : rule.unk_probalog[cls];
                };
                float s = 0.0f;
                s += probalog(by_rules);
                if (!grains.empty()) s += probalog(by_grains);
                return s + rule.class_probalog[cls];
            };
            const float s_true = class_score(0);
            float total = std::exp(s_true);
            if (rule.present[1]) total += std::exp(class_score(1));
            value = s_true - std::log(total);
        }
        // Runs after both class scores are done because the recursion clears and refills the same
        // rules and grains buffers. It sits inside the classifier test, so a rule without one ends
        // the descent with 0.
        for (const auto& child : n.children) value += subtree(*child);
    }
    n.scored_by_ = stamp_;
    n.score_ = value;
    return value;
}

}  // namespace grammar
