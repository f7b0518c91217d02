#include "grammar/parser/model.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>

#include <fmt/format.h>
#include <msgpack.hpp>

namespace grammar {

std::size_t FeatureHash::operator()(const Feature& f) const noexcept {
    std::size_t h = static_cast<std::size_t>(f.kind) * 0x9E3779B97F4A7C15ull;
    for (std::uint32_t x : f.items) h = (h ^ x) * 0x100000001B3ull + 0x9E3779B9u;
    return h;
}

namespace {

using Obj = msgpack::object;
template <class T>
using R = std::expected<T, ModelDecodeError>;

std::unexpected<ModelDecodeError> fail(std::string detail) { return std::unexpected(ModelDecodeError(std::move(detail))); }

// The value found, as decoding errors describe it.
std::string describe(const Obj& o) {
    switch (o.type) {
    case msgpack::type::NIL: return "unit value";
    case msgpack::type::BOOLEAN: return fmt::format("boolean `{}`", o.via.boolean);
    case msgpack::type::POSITIVE_INTEGER: return fmt::format("integer `{}`", o.via.u64);
    case msgpack::type::NEGATIVE_INTEGER: return fmt::format("integer `{}`", o.via.i64);
    case msgpack::type::FLOAT32:
    case msgpack::type::FLOAT64: return fmt::format("floating point `{}`", o.via.f64);
    case msgpack::type::STR: return fmt::format("string \"{}\"", std::string_view(o.via.str.ptr, o.via.str.size));
    case msgpack::type::BIN: return "byte array";
    case msgpack::type::ARRAY: return "sequence";
    case msgpack::type::MAP: return "map";
    default: return "extension";
    }
}

std::unexpected<ModelDecodeError> invalid_type(const Obj& o, std::string_view expected) {
    return fail(fmt::format("invalid type: {}, expected {}", describe(o), expected));
}

R<std::uint32_t> read_u32(const Obj& o) {
    if (o.type == msgpack::type::POSITIVE_INTEGER) {
        if (o.via.u64 > std::numeric_limits<std::uint32_t>::max()) {
            return fail(fmt::format("invalid value: integer `{}`, expected u32", o.via.u64));
        }
        return static_cast<std::uint32_t>(o.via.u64);
    }
    if (o.type == msgpack::type::NEGATIVE_INTEGER) {
        return fail(fmt::format("invalid value: integer `{}`, expected u32", o.via.i64));
    }
    return invalid_type(o, "u32");
}

R<float> read_f32(const Obj& o) {
    switch (o.type) {
    case msgpack::type::POSITIVE_INTEGER: return static_cast<float>(o.via.u64);
    case msgpack::type::NEGATIVE_INTEGER: return static_cast<float>(o.via.i64);
    case msgpack::type::FLOAT32:
    case msgpack::type::FLOAT64: return static_cast<float>(o.via.f64);
    default: return invalid_type(o, "f32");
    }
}

// The single element of a wrapper array.
R<const Obj*> unwrap(const Obj& o, std::uint32_t length = 1) {
    if (o.type != msgpack::type::ARRAY) return fail(fmt::format("wrong marker: expected an array, found {}", describe(o)));
    if (o.via.array.size != length) {
        return fail(fmt::format("wrong array length {}, expected {}", o.via.array.size, length));
    }
    return o.via.array.ptr;
}

R<std::uint32_t> read_sym(const Obj& o) {
    auto inner = unwrap(o);
    if (!inner) return std::unexpected(std::move(inner.error()));
    return read_u32(**inner);
}

// The fields of a record, given as an array or as a map keyed by name or
// position. fields[i] is null where the field is absent.
R<std::vector<const Obj*>> record_fields(const Obj& o, std::string_view record,
                                         std::initializer_list<std::string_view> names) {
    const std::size_t n = names.size();
    std::vector<const Obj*> fields(n, nullptr);
    const std::string struct_name = fmt::format("struct {}", record);
    if (o.type == msgpack::type::ARRAY) {
        if (o.via.array.size != n) {
            return fail(fmt::format("invalid length {}, expected {} with {} element{}", o.via.array.size,
                                    struct_name, n, n == 1 ? "" : "s"));
        }
        for (std::size_t i = 0; i < n; ++i) fields[i] = &o.via.array.ptr[i];
        return fields;
    }
    if (o.type != msgpack::type::MAP) return invalid_type(o, struct_name);
    for (std::uint32_t k = 0; k < o.via.map.size; ++k) {
        const Obj& key = o.via.map.ptr[k].key;
        std::optional<std::size_t> index;
        if (key.type == msgpack::type::STR || key.type == msgpack::type::BIN) {
            const std::string_view name = key.type == msgpack::type::STR
                                              ? std::string_view(key.via.str.ptr, key.via.str.size)
                                              : std::string_view(key.via.bin.ptr, key.via.bin.size);
            std::size_t i = 0;
            for (std::string_view field : names) {
                if (field == name) index = i;
                ++i;
            }
            if (!index) continue;  // not a field of the record: skipped with its value
        } else if (key.type == msgpack::type::POSITIVE_INTEGER) {
            if (key.via.u64 >= n) {
                return fail(fmt::format("invalid value: integer `{}`, expected field index 0 <= i < {}", key.via.u64, n));
            }
            index = static_cast<std::size_t>(key.via.u64);
        } else {
            return invalid_type(key, "field identifier");
        }
        if (fields[*index] != nullptr) {
            return fail(fmt::format("duplicate field `{}`", *(names.begin() + *index)));
        }
        fields[*index] = &o.via.map.ptr[k].val;
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (fields[i] == nullptr) return fail(fmt::format("missing field `{}`", *(names.begin() + i)));
    }
    return fields;
}

#define MODEL_TRY(...)                                                          \
    ({                                                                           \
        auto model_try_ = (__VA_ARGS__);                                         \
        if (!model_try_) return std::unexpected(std::move(model_try_.error()));  \
        std::move(*model_try_);                                                  \
    })

R<Feature> read_feature(const Obj& o) {
    const Obj* pair = MODEL_TRY(unwrap(o, 2));
    const Obj& tag = pair[0];
    Feature f;
    if (tag.type == msgpack::type::POSITIVE_INTEGER || tag.type == msgpack::type::NEGATIVE_INTEGER) {
        if (tag.type == msgpack::type::NEGATIVE_INTEGER || tag.via.u64 > 1) {
            return fail(fmt::format("invalid value: {}, expected variant index 0 <= i < 2", describe(tag)));
        }
        f.kind = static_cast<FeatureKind>(tag.via.u64);
    } else {
        return invalid_type(tag, "variant index 0 <= i < 2");
    }
    const Obj* list = MODEL_TRY(unwrap(pair[1]));
    if (list->type != msgpack::type::ARRAY) return invalid_type(*list, "a sequence");
    for (std::uint32_t i = 0; i < list->via.array.size; ++i) {
        const Obj& item = list->via.array.ptr[i];
        if (f.kind == FeatureKind::ChildRules) {
            f.items.push_back(MODEL_TRY(read_sym(item)));
        } else {
            const std::uint32_t g = MODEL_TRY(read_u32(item));
            if (g > 7) return fail(fmt::format("invalid value: integer `{}`, expected variant index 0 <= i < 8", g));
            f.items.push_back(g);
        }
    }
    return f;
}

R<ClassInfo> read_class_info(const Obj& o) {
    auto fields = MODEL_TRY(
        record_fields(o, "ClassInfo", {"example_count", "unk_probalog", "class_probalog", "feat_probalog"}));
    ClassInfo info;
    info.example_count = MODEL_TRY(read_u32(*fields[0]));
    info.unk_probalog = MODEL_TRY(read_f32(*fields[1]));
    info.class_probalog = MODEL_TRY(read_f32(*fields[2]));
    const Obj& feats = *fields[3];
    if (feats.type != msgpack::type::MAP) return invalid_type(feats, "a map");
    for (std::uint32_t i = 0; i < feats.via.map.size; ++i) {
        Feature f = MODEL_TRY(read_feature(feats.via.map.ptr[i].key));
        info.feat_probalog[std::move(f)] = MODEL_TRY(read_f32(feats.via.map.ptr[i].val));
    }
    return info;
}

R<Classifier> read_classifier(const Obj& o) {
    auto fields = MODEL_TRY(record_fields(o, "Classifier", {"classes"}));
    const Obj& classes = *fields[0];
    if (classes.type != msgpack::type::MAP) return invalid_type(classes, "a map");
    Classifier c;
    for (std::uint32_t i = 0; i < classes.via.map.size; ++i) {
        const Obj* key = MODEL_TRY(unwrap(classes.via.map.ptr[i].key));
        if (key->type != msgpack::type::BOOLEAN) return invalid_type(*key, "a boolean");
        ClassInfo info = MODEL_TRY(read_class_info(classes.via.map.ptr[i].val));
        (key->via.boolean ? c.true_class : c.false_class) = std::move(info);
    }
    return c;
}

R<Model> read_model(const Obj& o) {
    auto fields = MODEL_TRY(record_fields(o, "Model", {"classifiers"}));
    const Obj& map = *fields[0];
    if (map.type != msgpack::type::MAP) return invalid_type(map, "a map");
    Model m;
    m.classifiers.reserve(map.via.map.size);
    for (std::uint32_t i = 0; i < map.via.map.size; ++i) {
        const std::uint32_t rule = MODEL_TRY(read_sym(*MODEL_TRY(unwrap(map.via.map.ptr[i].key))));
        m.classifiers[rule] = MODEL_TRY(read_classifier(map.via.map.ptr[i].val));
    }
    return m;
}

struct ByteSink {
    std::vector<std::uint8_t>* out;
    void write(const char* data, std::size_t n) { out->insert(out->end(), data, data + n); }
};

// Always a float 32: the packer would write integral values as integers.
void pack_f32(msgpack::packer<ByteSink>& p, ByteSink& sink, float v) {
    (void)p;
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    const char buf[5] = {static_cast<char>(0xca), static_cast<char>(bits >> 24), static_cast<char>(bits >> 16),
                         static_cast<char>(bits >> 8), static_cast<char>(bits)};
    sink.write(buf, 5);
}

void pack_sym(msgpack::packer<ByteSink>& p, std::uint32_t sym) {
    p.pack_array(1);
    p.pack_uint32(sym);
}

void pack_class_info(msgpack::packer<ByteSink>& p, ByteSink& sink, const ClassInfo& info) {
    p.pack_array(4);
    p.pack_uint32(info.example_count);
    pack_f32(p, sink, info.unk_probalog);
    pack_f32(p, sink, info.class_probalog);
    std::vector<const std::pair<const Feature, float>*> feats;
    for (const auto& e : info.feat_probalog) feats.push_back(&e);
    std::sort(feats.begin(), feats.end(), [](auto* a, auto* b) { return a->first < b->first; });
    p.pack_map(static_cast<std::uint32_t>(feats.size()));
    for (const auto* e : feats) {
        p.pack_array(2);
        p.pack_uint32(static_cast<std::uint32_t>(e->first.kind));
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

namespace {
constexpr std::size_t kMaxNesting = 64;
}  // namespace

std::expected<Model, ModelDecodeError> load_ranking_model(std::span<const std::uint8_t> bytes) {
    msgpack::object_handle handle;
    try {
        std::size_t offset = 0;
        // Every element takes at least one byte: a count beyond the input's
        // length is refused before the reader allocates for it.
        const msgpack::unpack_limit limit(bytes.size(), bytes.size() / 2, bytes.size(), bytes.size(), bytes.size(),
                                          kMaxNesting);
        handle = msgpack::unpack(reinterpret_cast<const char*>(bytes.data()), bytes.size(), offset, nullptr, nullptr,
                                 limit);
    } catch (const msgpack::insufficient_bytes&) {
        return fail("failed to read MessagePack data: unexpected end of data");
    } catch (const std::exception& e) {
        return fail(fmt::format("failed to read MessagePack marker: {}", e.what()));
    }
    return read_model(handle.get());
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

std::vector<Feature> node_features(const Node& node) {
    Feature rules{FeatureKind::ChildRules, {}};
    Feature grains{FeatureKind::ChildGrains, {}};
    for (const auto& child : node.children) {
        rules.items.push_back(child->rule_sym.id);
        if (child->payload != kNoGrain) grains.items.push_back(child->payload);
    }
    std::vector<Feature> out;
    out.push_back(std::move(rules));
    if (!grains.items.empty()) out.push_back(std::move(grains));
    return out;
}

RankingExample build_ranking_example(const Node& root) {
    RankingExample ex{root.rule_sym, node_features(root), {}};
    ex.children.reserve(root.children.size());
    for (const auto& child : root.children) ex.children.push_back(build_ranking_example(*child));
    return ex;
}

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

float TreeScorer::score(const Node& root) {
    if (model_.classifiers.empty()) return 0.0f;
    return subtree(root);
}

float TreeScorer::subtree(const Node& n) {
    if (auto it = memo_.find(&n); it != memo_.end()) return it->second;
    const auto found = model_.classifiers.find(n.rule_sym.id);
    float value = 0.0f;
    if (found != model_.classifiers.end()) {
        const Classifier& c = found->second;
        value = -std::numeric_limits<float>::infinity();
        if (c.true_class) {
            // The node's features, in the scratch keys (ChildRules and
            // ChildGrains differ, so each counts once).
            rules_.items.clear();
            grains_.items.clear();
            for (const auto& child : n.children) {
                rules_.items.push_back(child->rule_sym.id);
                if (child->payload != kNoGrain) grains_.items.push_back(child->payload);
            }
            const std::pair<const Feature*, std::uint32_t> counted[2] = {{&rules_, 1u}, {&grains_, 1u}};
            const std::span<const std::pair<const Feature*, std::uint32_t>> features(counted,
                                                                                      grains_.items.empty() ? 1 : 2);
            const float s_true = score_class(*c.true_class, features);
            float total = std::exp(s_true);
            if (c.false_class) total += std::exp(score_class(*c.false_class, features));
            value = s_true - std::log(total);
        }
        for (const auto& child : n.children) value += subtree(*child);
    }
    memo_.emplace(&n, value);
    return value;
}

}  // namespace grammar
