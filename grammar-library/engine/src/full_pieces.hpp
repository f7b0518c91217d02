#pragma once
// The pieces of a parse's stash (see sentence_pieces) kept from one pass to
// the next, so that the test after each pass of which pieces are full reads
// the pieces and the values the pass added, not every value of the line
// and a table as long as the line.

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "grammar/engine/parse.hpp"

namespace grammar::detail {

class FullPieces {
public:
    // The stretches of the pieces of `ranges` that hold more than
    // MAX_STASH_VALUES values, by start; false when no other piece is left.
    // `ranges` are those of the stash: the ones asked before, and after them
    // what was added since.
    bool full(std::span<const ByteRange> ranges, std::vector<ByteRange>& out) {
        const std::span<const ByteRange> added = ranges.subspan(std::min(seen_, ranges.size()));
        empty_ = empty_ || std::ranges::any_of(added, [](const ByteRange& r) { return r.end <= r.start; });
        // An empty range joins a piece by its place in the list.
        if (empty_) return from_list(ranges, out);
        if (seen_ == 0) {
            from_list(ranges, out, &pieces_);
        } else {
            fresh_.assign(added.begin(), added.end());
            std::ranges::sort(fresh_, {}, &ByteRange::start);
            merge();
            out.clear();
            for (const Piece& p : pieces_) {
                if (p.values > MAX_STASH_VALUES) out.push_back(ByteRange{p.start, p.end});
            }
        }
        seen_ = ranges.size();
        return out.size() < pieces_.size();
    }

    struct Piece {
        std::uint32_t start;
        std::uint32_t end;
        std::uint32_t values;
    };

    // The same read from the whole list alone; the pieces too, when asked.
    static bool from_list(std::span<const ByteRange> ranges, std::vector<ByteRange>& out,
                          std::vector<Piece>* all = nullptr) {
        SentencePieces pieces;
        sentence_pieces(ranges, pieces);
        std::vector<Piece> own;
        std::vector<Piece>& of = all != nullptr ? *all : own;
        of.assign(pieces.count, Piece{~std::uint32_t{0}, 0, 0});
        for (std::size_t i = 0; i < ranges.size(); ++i) {
            Piece& p = of[pieces.piece_of[i]];
            ++p.values;
            p.start = std::min(p.start, ranges[i].start);
            p.end = std::max(p.end, ranges[i].end);
        }
        out.clear();
        for (const Piece& p : of) {
            if (p.values > MAX_STASH_VALUES) out.push_back(ByteRange{p.start, p.end});
        }
        return out.size() < pieces.count;
    }

private:
    // The pieces and the new ranges, both by start, read as one list: what
    // starts before the end of the piece being read joins it.
    void merge() {
        merged_.clear();
        auto p = pieces_.begin();
        auto r = fresh_.begin();
        while (p != pieces_.end() || r != fresh_.end()) {
            Piece next;
            if (r == fresh_.end() || (p != pieces_.end() && p->start <= r->start)) {
                next = *p++;
            } else {
                next = Piece{r->start, r->end, 1};
                ++r;
            }
            if (!merged_.empty() && next.start < merged_.back().end) {
                merged_.back().end = std::max(merged_.back().end, next.end);
                merged_.back().values += next.values;
            } else {
                merged_.push_back(next);
            }
        }
        pieces_.swap(merged_);
    }

    std::vector<Piece> pieces_;
    std::vector<Piece> merged_;
    std::vector<ByteRange> fresh_;
    std::size_t seen_ = 0;
    bool empty_ = false;
};

}  // namespace grammar::detail
