#include "grammar/engine/stash.hpp"

#include <algorithm>
#include <bit>

#include "vokra/common/check.hpp"

namespace grammar {

// A parse makes a stash per sentence and its caller frees it before the
// next: the lists of the last stash freed on a thread, emptied, serve the
// next one reserved there instead of being allocated anew.
struct Stash::Room {
    std::vector<ParsedNode> values;
    std::vector<ByteRange> ranges;
    std::array<std::vector<std::uint32_t>, kKinds> by_kind;
    std::vector<Slot> slots;
    std::vector<Earlier> earlier_same_key;
};

void Stash::drop_room(void* room) noexcept { delete static_cast<Room*>(room); }

namespace {

// The thread's room, made on first use and holding lists while `held`.
// Trivially destructible, so that it stays usable while the thread's other
// objects are destroyed: once the thread's cleanup has run, a stash frees
// its lists at once.
struct SpareRoom {
    void* room = nullptr;
    void (*drop)(void*) noexcept = nullptr;
    bool held = false;
    bool closed = false;
};
constinit thread_local SpareRoom spare_room;

struct SpareRoomCleanup {
    ~SpareRoomCleanup() {
        SpareRoom& s = spare_room;
        if (s.room != nullptr) s.drop(s.room);
        s.room = nullptr;
        s.held = false;
        s.closed = true;
    }
};
thread_local SpareRoomCleanup spare_room_cleanup;

}  // namespace

Stash::~Stash() {
    // A stash moved from, or never reserved, has no room to leave.
    if (values_.capacity() == 0) return;
    SpareRoom& s = spare_room;
    if (s.held || s.closed) return;
    if (s.room == nullptr) {
        s.room = new Room;
        s.drop = &drop_room;
        static_cast<void>(&spare_room_cleanup);
    }
    Room& r = *static_cast<Room*>(s.room);
    values_.clear();
    r.values = std::move(values_);
    ranges_.clear();
    r.ranges = std::move(ranges_);
    for (std::size_t k = 0; k < kKinds; ++k) {
        by_kind_[k].clear();
        r.by_kind[k] = std::move(by_kind_[k]);
    }
    slots_.clear();
    r.slots = std::move(slots_);
    earlier_same_key_.clear();
    r.earlier_same_key = std::move(earlier_same_key_);
    s.held = true;
}

void Stash::out_of_range() {
    vokra::common::invariant_broken("stash: position out of range");
}

namespace {

// A table this small stays in the cache whatever it is read in: its keys
// are hashed all over it, so that the many values of one start do not heap
// up in a few slots.
constexpr std::size_t kPlacedFrom = std::size_t{1} << 13;
// The most slots a probe of a table placed by start runs past a key's home
// before the keys are hashed anywhere instead.
constexpr std::size_t kLongestProbe = 64;

}  // namespace

inline std::size_t Stash::home(const RuleSpan& k) const noexcept {
    constexpr std::uint64_t kMix = 0x9E3779B97F4A7C15ull;
    std::uint64_t h = k.rule;
    // The keys of values without children all have an empty span: spread
    // over the whole table, not heaped at its first slots.
    if (start_scale_ == 0 || k.end == 0) {
        h = h * kMix + k.start;
        h = h * kMix + k.end;
        h *= kMix;
        return static_cast<std::size_t>(h ^ (h >> 29));
    }
    h = h * kMix + k.end;
    h *= kMix;
    return static_cast<std::size_t>((std::uint64_t{k.start} * start_scale_) >> 24) + static_cast<std::size_t>(h >> 59);
}

void Stash::place_by_start(std::size_t slots) const noexcept {
    if (text_bytes_ == 0 || slots < kPlacedFrom || spread_) {
        start_scale_ = 0;
        return;
    }
    start_scale_ = std::max<std::uint64_t>(1, (std::uint64_t{slots} << 24) / text_bytes_);
}

// Equal children cover the same span (equal nodes have equal ranges).
// In line: a key returned from a call is stored in pieces and read back
// whole, which stalls the read of each value pushed and each one tested.
inline Stash::RuleSpan Stash::rule_span(Sym rule_sym, const Children& children) noexcept {
    if (children.empty()) return {rule_sym.id, 0, 0};
    return {rule_sym.id, children[0]->byte_range.start, children[children.size() - 1]->byte_range.end};
}

namespace {

// Where the first child ends (0 without children): equal children end there too.
std::uint32_t first_end(const Children& children) noexcept {
    return children.empty() ? 0 : children[0]->byte_range.end;
}

}  // namespace

const Stash::Slot* Stash::find_slot(const RuleSpan& key) const noexcept {
    if (slots_.empty()) return nullptr;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = home(key) & mask;; i = (i + 1) & mask) {
        const Slot& s = slots_[i];
        if (s.last == kNone) return nullptr;
        if (s.key == key) return &s;
    }
}

Stash::Slot& Stash::slot_of(const RuleSpan& key) const noexcept {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = home(key) & mask;; i = (i + 1) & mask) {
        Slot& s = slots_[i];
        if (s.last == kNone || s.key == key) return s;
    }
}

namespace {

// Slots for a table that holds this many keys at most half full.
std::size_t slots_for(std::size_t keys) { return std::bit_ceil(std::max<std::size_t>(32, keys) * 2); }

}  // namespace

// Fills the table with `slots` empty slots. The empty slot is a constant:
// filled from a temporary, each slot's store would wait on the temporary's.
void Stash::empty_slots(std::size_t slots) const {
    static constexpr Slot kEmpty{};
    slots_.assign(slots, kEmpty);
}

// Keeps the table at most half full, so that every probe ends at an empty slot.
void Stash::grow() const {
    if (slots_.empty()) {
        empty_slots(slots_for(0));
        place_by_start(slots_.size());
        return;
    }
    rehash(slots_.size() * 2);
}

// Enters the keys again in a table of `slots` slots, placed as place_by_start
// says for it.
void Stash::rehash(std::size_t slots) const {
    std::vector<Slot> old = std::move(slots_);
    empty_slots(slots);
    place_by_start(slots_.size());
    for (const Slot& s : old) {
        if (s.last != kNone) slot_of(s.key) = s;
    }
}

bool Stash::holds(Sym rule_sym, const Children& children) const {
    const RuleSpan key = rule_span(rule_sym, children);
    return holds_any(rule_sym, ByteRange{key.start, key.end}, first_end(children),
                     [&](const Children& held) { return !node_children_ne(held, children); });
}

void Stash::reserve(std::size_t values, std::size_t text_bytes) {
    SpareRoom& s = spare_room;
    if (s.held && values_.capacity() == 0 && slots_.empty()) {
        Room& r = *static_cast<Room*>(s.room);
        values_ = std::move(r.values);
        ranges_ = std::move(r.ranges);
        for (std::size_t k = 0; k < kKinds; ++k) by_kind_[k] = std::move(r.by_kind[k]);
        slots_ = std::move(r.slots);
        earlier_same_key_ = std::move(r.earlier_same_key);
        s.held = false;
    }
    values_.reserve(values);
    ranges_.reserve(values);
    earlier_same_key_.reserve(values);
    // The table is sized for the values expected, not by the room a freed
    // stash left: that room is as large as the longest sentence parsed on
    // the thread, and clearing all of it would make every later sentence
    // pay for that one. A table of a few rules' values starts small.
    if (keys_ == 0) {
        text_bytes_ = text_bytes;
        spread_ = false;
        empty_slots(slots_for(index_all_ ? values : 0));
        place_by_start(slots_.size());
    }
}

void Stash::index_only(std::span<const std::uint32_t> rule_syms) {
    vokra::common::check_invariant(values_.empty(), "stash: the table's rules are chosen before any value");
    index_all_ = false;
    indexed_.clear();
    for (const std::uint32_t sym : rule_syms) indexed_.push_back(sym);
}

void Stash::index(std::uint32_t pos) const {
    const Node& root = *values_[pos].root_node;
    const RuleSpan key = rule_span(root.rule_sym, root.children);
    if ((keys_ + 1) * 2 > slots_.size()) grow();
    Slot* found = &slot_of(key);
    if (start_scale_ != 0) {
        // The probe's length: its slots from the key's home on.
        const std::size_t mask = slots_.size() - 1;
        const auto at = static_cast<std::size_t>(found - slots_.data());
        if (((at - home(key)) & mask) > kLongestProbe) {
            spread_ = true;
            rehash(slots_.size());
            found = &slot_of(key);
        }
    }
    Slot& s = *found;
    if (s.last == kNone) {
        s.key = key;
        ++keys_;
    }
    earlier_same_key_[pos] = Earlier{s.last, first_end(root.children)};
    s.last = pos;
}

void Stash::index_all() const {
    index_all_ = true;
    indexed_.clear();
    keys_ = 0;
    empty_slots(slots_for(values_.size()));
    place_by_start(slots_.size());
    for (std::uint32_t pos = 0; pos < values_.size(); ++pos) index(pos);
}

void Stash::push(ParsedNode&& node) {
    const auto pos = static_cast<std::uint32_t>(values_.size());
    vokra::common::check_invariant(pos != kNone, "stash: too many values");
    const std::uint8_t kind = value_kind(node.value);
    vokra::common::check_invariant(kind < kKinds, "stash: value without a kind");
    const bool indexed = indexes(node.root_node->rule_sym.id);
    ranges_.push_back(node.root_node->byte_range);
    values_.push_back(std::move(node));
    by_kind_[kind].push_back(pos);
    earlier_same_key_.push_back(Earlier{kNone, 0});
    if (indexed) index(pos);
}

}  // namespace grammar
