#include "vokra/asr_injection/g2p.hpp"

#include <malloc.h>
#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <span>
#include <map>
#include <mutex>
#include <condition_variable>
#include <thread>

#include "pool.hpp"
#include "vokra/common/text.hpp"
#include "vokra/common/utf8.hpp"
#include "words_text.hpp"

namespace vokra::asr_injection {

namespace fs = std::filesystem;
namespace fst = vokra::fst;

namespace {

Result<fst::Fst> read_sorted(const fs::path& path) {
    auto f = fst::read_fst_file(path);
    if (!f) return std::unexpected(std::move(f.error()));
    // Composition needs the arcs sorted on the side it matches, whatever
    // order the file was written in.
    if (auto sorted = f->arc_sort(true); !sorted) return std::unexpected(std::move(sorted.error()));
    return std::move(*f);
}

struct PathCandidate {
    std::vector<std::int32_t> labels;
    float cost = 0.0f;
    std::int32_t state = -1;
    bool finished = false;
};

// Smaller when it compares less; a cost that is not a number goes last so
// that the order stays a strict weak one.
bool cheaper(const PathCandidate& a, const PathCandidate& b) {
    if (std::isnan(a.cost)) return false;
    if (std::isnan(b.cost)) return true;
    return a.cost < b.cost;
}

}  // namespace

// The letters' transducer and the model's, flattened: arcs of a state in one
// run, sorted on their input labels as the loaded transducers are.
struct G2pModel::Tables {
    struct Arc {
        std::int32_t ilabel;
        std::int32_t olabel;
        float weight;
        std::int32_t next;
    };
    struct Machine {
        std::int32_t start = -1;
        std::vector<std::uint32_t> first;  // per state, then the end
        std::vector<Arc> arcs;
        std::vector<float> final;  // infinite where a state is not final

        std::span<const Arc> leaving(std::int32_t state) const {
            return std::span(arcs).subspan(first[state], first[state + 1] - first[state]);
        }
        // The arcs of the state reading nothing: the first ones.
        std::span<const Arc> empty_input(std::int32_t state) const {
            const auto all = leaving(state);
            std::size_t n = 0;
            while (n < all.size() && all[n].ilabel == 0) ++n;
            return all.first(n);
        }
        // The arcs of the state reading `label`.
        std::span<const Arc> reading(std::int32_t state, std::int32_t label) const {
            const auto all = leaving(state);
            const auto [from, to] = std::equal_range(all.begin(), all.end(), Arc{label, 0, 0.0f, 0},
                                                     [](const Arc& a, const Arc& b) { return a.ilabel < b.ilabel; });
            return all.subspan(static_cast<std::size_t>(from - all.begin()), static_cast<std::size_t>(to - from));
        }
    };
    Machine align;
    Machine g2p;
    // Per model state, the most empty-input arcs a path from it can take in
    // a row (the back-off steps left): such an arc always lowers it.
    std::vector<std::uint8_t> backoffs;
};

namespace {

using Tables = G2pModel::Tables;

// The nodes of one layer of the search by their two states: open addressing
// on a table kept by the thread, emptied by moving to the next generation.
class LayerIndex {
public:
    // The node of the key, or `id` (entered now) when it had none.
    std::pair<std::int32_t, bool> find_or_add(std::uint64_t key, std::int32_t id) {
        if (2 * (used_ + 1) > slots_.size()) grow();
        for (std::size_t at = slot_of(key);; at = (at + 1) & (slots_.size() - 1)) {
            Slot& slot = slots_[at];
            if (slot.generation != generation_) {
                slot = {key, id, generation_};
                ++used_;
                return {id, true};
            }
            if (slot.key == key) return {slot.id, false};
        }
    }
    void clear() {
        used_ = 0;
        if (++generation_ == 0) {  // wrapped: no slot may look current
            for (Slot& slot : slots_) slot.generation = 0;
            generation_ = 1;
        }
    }

private:
    struct Slot {
        std::uint64_t key = 0;
        std::int32_t id = 0;
        std::uint32_t generation = 0;
    };
    std::size_t slot_of(std::uint64_t key) const {
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 20) & (slots_.size() - 1);
    }
    void grow() {
        std::vector<Slot> old(std::max<std::size_t>(1024, slots_.size() * 2));
        old.swap(slots_);
        const std::uint32_t current = generation_;
        generation_ = 1;
        used_ = 0;
        for (const Slot& slot : old)
            if (slot.generation == current) (void)find_or_add(slot.key, slot.id);
    }
    std::vector<Slot> slots_;
    std::size_t used_ = 0;
    std::uint32_t generation_ = 1;
};

Tables::Machine flatten(const fst::Fst& f) {
    Tables::Machine m;
    m.start = f.start();
    const int states = f.num_states();
    m.first.reserve(static_cast<std::size_t>(states) + 1);
    m.final.reserve(static_cast<std::size_t>(states));
    for (int s = 0; s < states; ++s) {
        m.first.push_back(static_cast<std::uint32_t>(m.arcs.size()));
        for (const ArcRecord& a : f.arcs(s)) m.arcs.push_back({a.ilabel, a.olabel, a.weight, a.nextstate});
        m.final.push_back(f.final_weight(s));
    }
    m.first.push_back(static_cast<std::uint32_t>(m.arcs.size()));
    return m;
}

// Arcs of equal input labels keep their order, as the transducers' own
// stable sort keeps them.
void sort_on_input(Tables::Machine& m) {
    for (std::size_t s = 0; s + 1 < m.first.size(); ++s)
        std::stable_sort(m.arcs.begin() + m.first[s], m.arcs.begin() + m.first[s + 1],
                         [](const Tables::Arc& a, const Tables::Arc& b) { return a.ilabel < b.ilabel; });
}

// The search below takes every letter arc as reading one letter and the
// model's empty-input arcs as steps that never come back to a state; sets
// that break either (or chain more than 253 such steps) keep the general
// composition.
std::shared_ptr<const Tables> flatten_tables(const fst::Fst& align, const fst::Fst& g2p) {
    auto t = std::make_shared<Tables>();
    t->align = flatten(align);
    t->g2p = flatten(g2p);
    sort_on_input(t->align);
    sort_on_input(t->g2p);
    for (const Tables::Arc& a : t->align.arcs)
        if (a.ilabel == 0) return nullptr;
    const std::size_t states = t->g2p.final.size();
    constexpr std::uint8_t kUnknown = 255, kOnPath = 254;
    t->backoffs.assign(states, kUnknown);
    std::vector<std::pair<std::int32_t, std::uint32_t>> stack;  // state, next arc to look at
    for (std::size_t root = 0; root < states; ++root) {
        if (t->backoffs[root] != kUnknown) continue;
        t->backoffs[root] = kOnPath;
        stack.emplace_back(static_cast<std::int32_t>(root), t->g2p.first[root]);
        while (!stack.empty()) {
            auto& [state, arc] = stack.back();
            const std::uint32_t end = t->g2p.first[static_cast<std::size_t>(state) + 1];
            if (arc < end && t->g2p.arcs[arc].ilabel == 0) {
                const std::int32_t next = t->g2p.arcs[arc++].next;
                const std::uint8_t seen = t->backoffs[static_cast<std::size_t>(next)];
                if (seen == kOnPath) return nullptr;  // a cycle
                if (seen == kUnknown) {
                    t->backoffs[static_cast<std::size_t>(next)] = kOnPath;
                    stack.emplace_back(next, t->g2p.first[static_cast<std::size_t>(next)]);
                }
                continue;
            }
            std::uint32_t most = 0;
            for (std::uint32_t a = t->g2p.first[static_cast<std::size_t>(state)]; a < end && t->g2p.arcs[a].ilabel == 0; ++a)
                most = std::max<std::uint32_t>(most, t->backoffs[static_cast<std::size_t>(t->g2p.arcs[a].next)] + 1u);
            if (most >= kOnPath) return nullptr;
            t->backoffs[static_cast<std::size_t>(state)] = static_cast<std::uint8_t>(most);
            stack.pop_back();
        }
    }
    return t;
}

}  // namespace

Result<G2pModel> G2pModel::read(const fs::path& models_dir, std::string_view language,
                                std::optional<std::string_view> crossed_language) {
    const fs::path own = models_dir / std::string(language);
    const fs::path source = crossed_language ? models_dir / std::string(*crossed_language) : own;
    auto g2p = read_sorted(source / "g2p.fst");
    if (!g2p) return std::unexpected(std::move(g2p.error()));
    auto align = fst::read_fst_file(source / "align.fst");
    if (!align) return std::unexpected(std::move(align.error()));
    auto in = fst::read_symbol_table(source / "in_syms.txt");
    if (!in) return std::unexpected(std::move(in.error()));
    auto out = fst::read_symbol_table(own / (crossed_language ? "map_out_syms.txt" : "out_syms.txt"));
    if (!out) return std::unexpected(std::move(out.error()));
    G2pModel model;
    if (crossed_language) {
        auto map = read_sorted(own / "map.fst");
        if (!map) return std::unexpected(std::move(map.error()));
        model.mapping_ = std::make_shared<const fst::Fst>(std::move(*map));
    }
    if (!crossed_language) model.tables_ = flatten_tables(*align, *g2p);
    model.g2p_ = std::make_shared<const fst::Fst>(std::move(*g2p));
    model.align_ = std::make_shared<const fst::Fst>(std::move(*align));
    model.input_ = std::make_shared<const fst::SymbolTable>(std::move(*in));
    model.output_ = std::make_shared<const fst::SymbolTable>(std::move(*out));
    return model;
}

namespace {

// What tells a file's content changed without reading it: a file written
// anew or in place gets another inode, size or modification and change time.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    std::int64_t modified_ns = 0;
    std::int64_t changed_ns = 0;
    bool operator==(const FileStamp&) const = default;
};

std::optional<FileStamp> stamp_of(const fs::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return FileStamp{st.st_dev, st.st_ino, st.st_size, st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec,
                     st.st_ctim.tv_sec * 1000000000LL + st.st_ctim.tv_nsec};
}

struct LoadedSet {
    std::vector<FileStamp> stamps;
    G2pModel model;
    std::chrono::steady_clock::time_point used;
};

// A set unused this long is dropped: the English one holds some 85 MB, and
// most requests bring their own pronunciations.
constexpr std::chrono::seconds kUnusedFor{60};

// The sets read, and the thread that drops those unused for kUnusedFor
// (started with the first set kept, stopped at exit).
class LoadedSets {
public:
    std::mutex mutex;
    std::map<std::vector<std::string>, LoadedSet> sets;

    ~LoadedSets() {
        {
            std::lock_guard lock(mutex);
            stopping_ = true;
        }
        wake_.notify_all();
        if (dropper_.joinable()) dropper_.join();
    }

    // With the mutex held.
    void keep(const std::vector<std::string>& key, LoadedSet set) {
        sets.insert_or_assign(key, std::move(set));
        if (!dropper_.joinable()) dropper_ = std::thread([this] { drop_unused(); });
        wake_.notify_all();
    }

    // With the mutex held: the sets unused for `unused` taken out (their
    // memory goes once the requests holding copies are done with them).
    std::vector<G2pModel> take_unused(std::chrono::steady_clock::duration unused) {
        std::vector<G2pModel> taken;
        const auto now = std::chrono::steady_clock::now();
        for (auto it = sets.begin(); it != sets.end();) {
            if (now - it->second.used < unused) {
                ++it;
                continue;
            }
            taken.push_back(std::move(it->second.model));
            it = sets.erase(it);
        }
        return taken;
    }

private:
    void drop_unused() {
        std::unique_lock lock(mutex);
        while (!stopping_) {
            if (sets.empty()) {
                wake_.wait(lock);
                continue;
            }
            auto oldest = std::chrono::steady_clock::time_point::max();
            for (const auto& [key, set] : sets) oldest = std::min(oldest, set.used);
            wake_.wait_until(lock, oldest + kUnusedFor);
            if (stopping_) break;
            std::vector<G2pModel> taken = take_unused(kUnusedFor);
            if (taken.empty()) continue;
            lock.unlock();
            taken.clear();
            // The freed tables went back to the allocator, not to the system.
            ::malloc_trim(0);
            lock.lock();
        }
    }

    std::condition_variable wake_;
    std::thread dropper_;
    bool stopping_ = false;
};

LoadedSets& loaded_sets() {
    static LoadedSets sets;
    return sets;
}

// File times move in clock ticks of a few milliseconds: a file modified
// within the last second could be written again within the same tick,
// unseen. Sets with such a file are read every time.
bool settled(const std::vector<FileStamp>& stamps) {
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const std::int64_t recent = now.tv_sec * 1000000000LL + now.tv_nsec - 1000000000LL;
    return std::all_of(stamps.begin(), stamps.end(), [&](const FileStamp& s) { return s.modified_ns < recent; });
}

}  // namespace

Result<G2pModel> G2pModel::load(const fs::path& models_dir, std::string_view language,
                                std::optional<std::string_view> crossed_language) {
    if (crossed_language && *crossed_language == language)
        return std::unexpected(Error("language and crossed language can't be the same"));
    // The English set takes a third of a second to read and sort, more than
    // converting a thousand words: it is kept for the requests that follow,
    // until unused for a while.
    LoadedSets& cache = loaded_sets();
    auto& loaded = cache.sets;
    const fs::path own = models_dir / std::string(language);
    const fs::path source = crossed_language ? models_dir / std::string(*crossed_language) : own;
    std::vector<fs::path> files{source / "g2p.fst", source / "align.fst", source / "in_syms.txt",
                                own / (crossed_language ? "map_out_syms.txt" : "out_syms.txt")};
    if (crossed_language) files.push_back(own / "map.fst");
    std::vector<std::string> key;
    std::vector<FileStamp> stamps;
    for (const fs::path& file : files) {
        key.push_back(file.native());
        if (auto stamp = stamp_of(file)) stamps.push_back(*stamp);
    }
    std::lock_guard lock(cache.mutex);
    auto found = loaded.find(key);
    if (found != loaded.end() && found->second.stamps == stamps) {
        found->second.used = std::chrono::steady_clock::now();
        return found->second.model;
    }
    auto model = read(models_dir, language, crossed_language);
    // A set read while one of its files was missing or being replaced is
    // used once and not kept.
    if (!model) {
        if (found != loaded.end()) loaded.erase(found);
        return model;
    }
    std::vector<FileStamp> after;
    for (const fs::path& file : files)
        if (auto stamp = stamp_of(file)) after.push_back(*stamp);
    if (after.size() == files.size() && after == stamps && settled(stamps))
        cache.keep(key, LoadedSet{stamps, *model, std::chrono::steady_clock::now()});
    else if (found != loaded.end()) loaded.erase(found);
    return model;
}

Result<std::optional<std::int32_t>> G2pModel::unit_key(const std::string& unit) const {
    auto key = input_->find_key(unit);
    if (!key || *key) return key;
    // A letter the set lacks is read as its base letter when the set knows
    // that one ("é" as "e", a letter with a combining accent as the letter).
    const std::string folded = vokra::common::fold_accents_and_case(unit);
    if (folded.empty() || folded == unit || folded.find('\0') != std::string::npos) return key;
    return input_->find_key(folded);
}

Result<std::vector<std::string>> G2pModel::unknown_units(std::string_view word, std::string_view separator) const {
    const std::string lowered = vokra::common::unicode_lower(word);
    std::vector<std::string> unknown;
    for (std::string& unit :
         separator.empty() ? text::grapheme_clusters(lowered) : text::split_on(lowered, separator)) {
        auto key = unit_key(unit);
        if (!key) return std::unexpected(std::move(key.error()));
        if (!*key && std::find(unknown.begin(), unknown.end(), unit) == unknown.end()) unknown.push_back(std::move(unit));
    }
    return unknown;
}

Result<std::optional<std::string>> G2pModel::label_to_phonemes(std::int32_t label) const {
    if (!symbol_table_member_key(output_->handle(), label))
        return std::unexpected(Error("Symbol ID " + std::to_string(label) + " out of range"));
    const std::string symbol = output_->find_symbol(label);
    if (!vokra::common::is_valid_utf8(symbol)) return std::unexpected(Error("Can't create ffi::CStr from c_str"));
    std::string joined;
    bool any = false;
    for (const std::string& piece : text::split_on(symbol, "|")) {
        if (piece == "<eps>" || piece == "_") continue;
        if (any) joined += ' ';
        joined += piece;
        any = true;
    }
    if (!any) return std::optional<std::string>();
    return std::optional<std::string>(std::move(joined));
}

Result<std::vector<std::string>> G2pModel::phonetize(std::string_view word, std::int32_t n, bool unique,
                                                     std::string_view separator) const {
    const std::string lowered = vokra::common::unicode_lower(word);
    const std::vector<std::string> units =
        separator.empty() ? text::grapheme_clusters(lowered) : text::split_on(lowered, separator);
    std::vector<std::optional<std::int32_t>> keys;
    keys.reserve(units.size());
    for (const std::string& unit : units) {
        auto key = unit_key(unit);
        if (!key) return std::unexpected(std::move(key.error()));
        keys.push_back(*key);
    }
    if (n == 1 && tables_) return best_path(keys);

    fst::Fst acceptor;
    acceptor.set_start(acceptor.add_state());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const int state = acceptor.add_state();
        if (keys[i]) acceptor.add_arc(state - 1, *keys[i], *keys[i], 0.0f, state);
    }
    acceptor.set_final(static_cast<int>(keys.size()), 0.0f);

    auto aligned = fst::Fst::compose(acceptor, *align_);
    if (!aligned) return std::unexpected(std::move(aligned.error()));
    if (auto ok = aligned->arc_sort(false); !ok) return std::unexpected(std::move(ok.error()));
    auto composed = fst::Fst::compose(*aligned, *g2p_);
    if (!composed) return std::unexpected(std::move(composed.error()));
    if (mapping_) {
        auto mapped = fst::Fst::compose(*composed, *mapping_);
        if (!mapped) return std::unexpected(std::move(mapped.error()));
        composed = std::move(mapped);
    }
    if (auto ok = composed->project(true); !ok) return std::unexpected(std::move(ok.error()));
    // The single best path is found through empty transitions as well;
    // removing them first costs more than the search and is only needed to
    // tell several paths apart.
    if (n != 1)
        if (auto ok = composed->rm_epsilon(); !ok) return std::unexpected(std::move(ok.error()));
    auto best = composed->shortest_path(n, unique);
    if (!best) return std::unexpected(std::move(best.error()));
    std::vector<std::string> result;
    if (best->num_states() == 0) return result;

    std::vector<PathCandidate> current{PathCandidate{{}, 0.0f, best->start(), false}};
    for (bool unfinished = true; unfinished;) {
        std::vector<PathCandidate> next;
        for (const PathCandidate& c : current) {
            if (best->is_final(c.state)) {
                PathCandidate done = c;
                if (!c.finished) done.cost = c.cost + best->final_weight(c.state);
                done.finished = true;
                next.push_back(std::move(done));
            }
            if (c.finished) continue;
            for (const ArcRecord& arc : best->arcs(c.state)) {
                PathCandidate step{c.labels, c.cost + arc.weight, arc.nextstate, false};
                step.labels.push_back(arc.olabel);
                next.push_back(std::move(step));
            }
        }
        current = std::move(next);
        unfinished = std::any_of(current.begin(), current.end(), [](const PathCandidate& c) { return !c.finished; });
    }
    std::sort(current.begin(), current.end(), cheaper);

    for (const PathCandidate& c : current) {
        auto pronunciation = pronounce(c.labels);
        if (!pronunciation) return std::unexpected(std::move(pronunciation.error()));
        result.insert(result.end(), pronunciation->begin(), pronunciation->end());
    }
    return result;
}

// The pronunciation of a path's output labels; none when they hold no phoneme.
Result<std::vector<std::string>> G2pModel::pronounce(const std::vector<std::int32_t>& labels) const {
    std::string pronunciation;
    bool any = false;
    for (std::int32_t label : labels) {
        auto phonemes = label_to_phonemes(label);
        if (!phonemes) return std::unexpected(std::move(phonemes.error()));
        if (!*phonemes) continue;
        if (any) pronunciation += ' ';
        pronunciation += **phonemes;
        any = true;
    }
    std::vector<std::string> result;
    if (any) result.push_back(std::move(pronunciation));
    return result;
}

// The cheapest path through the word's letters, the letters' transducer and
// the model at once, without building their composition. Every letter arc
// reads one letter, so the paths form layers, one per letter read; within a
// layer only the model's empty-input (back-off) arcs lead on, each to a state
// with fewer such steps left. So the layers are settled in order, and within
// one the states from most back-off steps left to fewest, each cost final
// when its state is taken. Costs add up in the order the composition adds
// them and only a strictly lower cost replaces one, so the path is the one
// the composition's shortest path gives.
Result<std::vector<std::string>> G2pModel::best_path(const std::vector<std::optional<std::int32_t>>& keys) const {
    const Tables& t = *tables_;
    if (t.align.start < 0 || t.g2p.start < 0) return std::vector<std::string>{};
    // An unknown letter leaves the word without any path.
    if (std::any_of(keys.begin(), keys.end(), [](const auto& k) { return !k; })) return std::vector<std::string>{};
    struct Node {
        std::int32_t align;
        std::int32_t g2p;
        float cost;
        std::int32_t parent;
        std::int32_t label;
    };
    // Kept by the thread from word to word: a word takes a few thousand nodes.
    thread_local std::vector<Node> nodes;
    thread_local LayerIndex layer;  // (letters' state, model state) -> node
    thread_local std::vector<std::vector<std::int32_t>> by_steps;        // back-off steps left -> nodes
    thread_local std::vector<std::int32_t> settled;
    nodes.clear();
    layer.clear();
    for (auto& bucket : by_steps) bucket.clear();
    auto reach = [&](std::int32_t align, std::int32_t g2p, float cost, std::int32_t parent, std::int32_t label) {
        const std::uint64_t key = (std::uint64_t(std::uint32_t(align)) << 32) | std::uint32_t(g2p);
        const auto [id, added] = layer.find_or_add(key, static_cast<std::int32_t>(nodes.size()));
        if (added) {
            nodes.push_back({align, g2p, cost, parent, label});
            const std::uint8_t steps = t.backoffs[static_cast<std::size_t>(g2p)];
            if (by_steps.size() <= steps) by_steps.resize(steps + 1u);
            by_steps[steps].push_back(id);
        } else if (cost < nodes[static_cast<std::size_t>(id)].cost) {
            Node& node = nodes[static_cast<std::size_t>(id)];
            node.cost = cost;
            node.parent = parent;
            node.label = label;
        }
    };
    reach(t.align.start, t.g2p.start, 0.0f, -1, 0);
    for (std::size_t letter = 0;; ++letter) {
        settled.clear();
        for (std::size_t steps = by_steps.size(); steps-- > 0;) {
            for (std::size_t i = 0; i < by_steps[steps].size(); ++i) {
                const std::int32_t id = by_steps[steps][i];
                settled.push_back(id);
                const Node node = nodes[static_cast<std::size_t>(id)];
                for (const Tables::Arc& arc : t.g2p.empty_input(node.g2p))
                    reach(node.align, arc.next, node.cost + arc.weight, id, arc.olabel);
            }
            by_steps[steps].clear();
        }
        layer.clear();
        if (letter == keys.size()) break;
        for (const std::int32_t id : settled) {
            const Node node = nodes[static_cast<std::size_t>(id)];
            for (const Tables::Arc& chunk : t.align.reading(node.align, *keys[letter])) {
                if (chunk.olabel == 0) {
                    reach(chunk.next, node.g2p, node.cost + chunk.weight, id, 0);
                    continue;
                }
                for (const Tables::Arc& arc : t.g2p.reading(node.g2p, chunk.olabel))
                    reach(chunk.next, arc.next, node.cost + (chunk.weight + arc.weight), id, arc.olabel);
            }
        }
    }
    std::int32_t best = -1;
    float best_cost = std::numeric_limits<float>::infinity();
    for (const std::int32_t id : settled) {
        const Node& node = nodes[static_cast<std::size_t>(id)];
        const float align_final = t.align.final[static_cast<std::size_t>(node.align)];
        const float g2p_final = t.g2p.final[static_cast<std::size_t>(node.g2p)];
        if (std::isinf(align_final) || std::isinf(g2p_final)) continue;
        const float cost = node.cost + (align_final + g2p_final);
        if (cost < best_cost) {
            best_cost = cost;
            best = id;
        }
    }
    if (best < 0) return std::vector<std::string>{};
    std::vector<std::int32_t> labels;
    for (std::int32_t id = best; id >= 0; id = nodes[static_cast<std::size_t>(id)].parent)
        labels.push_back(nodes[static_cast<std::size_t>(id)].label);
    std::reverse(labels.begin(), labels.end());
    return pronounce(labels);
}

namespace {

// One run's error slot and stop flag: the first failing word that gets the
// lock keeps its error; every failure stops further words.
class RunErrors {
public:
    void fail(Error error) {
        stop_.store(true);
        std::unique_lock lock(mutex_, std::try_to_lock);
        if (lock.owns_lock() && !error_) error_ = std::move(error);
    }
    bool stopped() const { return stop_.load(); }
    std::optional<Error>& error() { return error_; }

private:
    std::mutex mutex_;
    std::optional<Error> error_;
    std::atomic<bool> stop_{false};
};

template <class Convert>
Result<std::vector<WordPronunciations>> run_words(std::vector<std::string> words, Convert convert) {
    std::vector<std::optional<std::vector<std::string>>> lists(words.size());
    RunErrors errors;
    parallel_for(words.size(), [&](std::size_t i) {
        if (errors.stopped()) return;
        auto list = convert(words[i]);
        if (!list) {
            errors.fail(std::move(list.error()));
            return;
        }
        lists[i] = std::move(*list);
    });
    if (errors.error()) return std::unexpected(std::move(*errors.error()));
    std::vector<WordPronunciations> out;
    out.reserve(words.size());
    for (std::size_t i = 0; i < words.size(); ++i) out.emplace_back(std::move(words[i]), std::move(*lists[i]));
    return out;
}

}  // namespace

Result<std::vector<WordPronunciations>> phonetize_words(std::vector<std::string> words, const G2pModel& model,
                                                        std::int32_t n, bool unique, std::string_view separator) {
    return run_words(std::move(words),
                     [&](const std::string& word) { return model.phonetize(word, n, unique, separator); });
}

Result<std::vector<WordPronunciations>> cross_phonetize_words(std::vector<std::string> words, const CrossG2p& cross,
                                                              std::string_view separator) {
    return run_words(std::move(words), [&](const std::string& word) -> Result<std::vector<std::string>> {
        auto native = cross.native_model.phonetize(word, cross.native_count, cross.unique, separator);
        if (!native) return std::unexpected(Error("phonetize word " + word, std::move(native.error())));
        auto crossed = cross.crossed_model.phonetize(word, cross.crossed_count, cross.unique, separator);
        if (!crossed) return std::unexpected(Error("cross phonetize word " + word, std::move(crossed.error())));
        std::vector<std::string> merged = std::move(*native);
        merged.insert(merged.end(), std::make_move_iterator(crossed->begin()), std::make_move_iterator(crossed->end()));
        std::stable_sort(merged.begin(), merged.end());
        merged.erase(std::unique(merged.begin(), merged.end()), merged.end());
        return merged;
    });
}


std::size_t G2pModel::drop_unused(std::chrono::steady_clock::duration unused) {
    LoadedSets& cache = loaded_sets();
    std::vector<G2pModel> taken;
    {
        std::lock_guard lock(cache.mutex);
        taken = cache.take_unused(unused);
    }
    return taken.size();
}

}  // namespace vokra::asr_injection
