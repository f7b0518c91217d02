#pragma once
// The pieces of a parse's stash (see sentence_pieces) kept up to date as
// values are added, so that the test after each pass of which pieces are
// full costs what the pass added, not what the whole line holds.

#include <cstdint>
#include <iterator>
#include <map>
#include <span>
#include <vector>

#include "grammar/engine/parse.hpp"

namespace grammar::detail {

class FullPieces {
public:
    // Starts from every range so far; later ones come through add().
    void start(std::span<const ByteRange> ranges) {
        pieces_.clear();
        started_ = true;
        changed_ = true;
        for (const ByteRange& r : ranges) add(r);
    }
    bool started() const noexcept { return started_; }

    void add(ByteRange r) {
        if (r.end <= r.start) {
            // An empty range joins a piece by its place in the list: the
            // pieces are then read from the whole list (see full()).
            empty_ = true;
            return;
        }
        if (empty_) return;
        // The first piece that may overlap r: the one before the first
        // that starts after r's start, when it reaches past that start.
        auto it = pieces_.upper_bound(r.start);
        if (it != pieces_.begin() && std::prev(it)->second.end > r.start) --it;
        if (it != pieces_.end() && it->first <= r.start && it->second.end >= r.end) {
            // Inside one piece: the common case.
            note(++it->second.values);
            return;
        }
        Piece merged{r.end, 1};
        std::uint32_t start = r.start;
        while (it != pieces_.end() && it->first < r.end) {
            start = std::min(start, it->first);
            merged.end = std::max(merged.end, it->second.end);
            merged.values += it->second.values;
            it = pieces_.erase(it);
        }
        pieces_.emplace_hint(it, start, merged);
        note(merged.values);
    }

    // The stretches of the pieces that hold more than MAX_STASH_VALUES
    // values, by start; false when no other piece is left. `ranges` are
    // every range added, read only when an empty one was.
    bool full(std::span<const ByteRange> ranges, std::vector<ByteRange>& out) {
        if (empty_) return from_list(ranges, out);
        if (changed_) {
            out.clear();
            for (const auto& [start, p] : pieces_) {
                if (p.values > MAX_STASH_VALUES) out.push_back(ByteRange{start, p.end});
            }
            changed_ = false;
        }
        return out.size() < pieces_.size();
    }

    // The same read from the list of ranges alone.
    static bool from_list(std::span<const ByteRange> ranges, std::vector<ByteRange>& out) {
        SentencePieces pieces;
        sentence_pieces(ranges, pieces);
        std::vector<std::uint32_t> values(pieces.count, 0);
        std::vector<ByteRange> extent(pieces.count, ByteRange{~std::uint32_t{0}, 0});
        for (std::size_t i = 0; i < ranges.size(); ++i) {
            const std::uint32_t p = pieces.piece_of[i];
            ++values[p];
            extent[p].start = std::min(extent[p].start, ranges[i].start);
            extent[p].end = std::max(extent[p].end, ranges[i].end);
        }
        out.clear();
        for (std::uint32_t p = 0; p < pieces.count; ++p) {
            if (values[p] > MAX_STASH_VALUES) out.push_back(extent[p]);
        }
        return out.size() < pieces.count;
    }

private:
    struct Piece {
        std::uint32_t end;
        std::uint32_t values;
    };
    // A piece over the limit is reported: the list of full ones is made anew.
    void note(std::uint32_t values) noexcept {
        if (values > MAX_STASH_VALUES) changed_ = true;
    }

    std::map<std::uint32_t, Piece> pieces_;
    bool started_ = false;
    bool empty_ = false;
    bool changed_ = false;
};

}  // namespace grammar::detail
