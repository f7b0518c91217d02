/*
 * Turns words into pronunciations by composing weighted transducers. A model comes from a set of
 * files that is kept in memory and read again when the files change; a word is then cut into
 * units, run through alignment, conversion and an optional mapping to another language's phonemes,
 * and its cheapest paths are spelled out. Lists of words are converted in parallel against one
 * shared model, which the conversion does not modify. The first error kept ends the whole list
 * without partial results.
 */
#include "vokra/asr_injection/g2p.hpp"

#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <mutex>

#include "pool.hpp"
#include "vokra/common/text.hpp"
#include "vokra/nlu/unicode.hpp"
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

// A path through the n-best result while it is being followed: the labels so far, their cost and
// the state reached. Once finished is set, the cost includes the final weight.
struct PathCandidate {
    std::vector<std::int32_t> labels;
    float cost = 0.0f;
    std::int32_t state = -1;
    bool finished = false;
};

// Smaller when it compares less; a cost that is not a number goes last so
// that the order stays a strict weak one.
bool cheaper(const PathCandidate& a, const PathCandidate& b) {
    // Two costs that are not numbers count as equal. Costs of NaN, 2 and 1 sort to 1, 2, NaN.
    if (std::isnan(a.cost)) return false;
    if (std::isnan(b.cost)) return true;
    return a.cost < b.cost;
}

}  // namespace

Result<G2pModel> G2pModel::read(const fs::path& models_dir, std::string_view language,
                                std::optional<std::string_view> crossed_language) {
    // With a crossed language the conversion files come from that language and only the mapping
    // comes from the own one. For language fr crossed with en, g2p.fst, align.fst and in_syms.txt
    // are read from en, map.fst and map_out_syms.txt from fr.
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
    // The parts are constant and shared, so copies of a model, such as those load hands out, refer
    // to the same tables. They are set after every read has succeeded.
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
    // Any failure of stat counts as a missing stamp, not just an absent file. Links are followed,
    // so the stamp is that of the target.
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return FileStamp{st.st_dev, st.st_ino, st.st_size, st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec,
                     st.st_ctim.tv_sec * 1000000000LL + st.st_ctim.tv_nsec};
}

struct LoadedSet {
    std::vector<FileStamp> stamps;
    G2pModel model;
};

// File times move in clock ticks of a few milliseconds: a file modified
// within the last second could be written again within the same tick,
// unseen. Sets with such a file are read every time.
bool settled(const std::vector<FileStamp>& stamps) {
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    // A modification time in the future counts as recent too, so such a set is not kept.
    const std::int64_t recent = now.tv_sec * 1000000000LL + now.tv_nsec - 1000000000LL;
    return std::all_of(stamps.begin(), stamps.end(), [&](const FileStamp& s) { return s.modified_ns < recent; });
}

}  // namespace

Result<G2pModel> G2pModel::load(const fs::path& models_dir, std::string_view language,
                                std::optional<std::string_view> crossed_language) {
    if (crossed_language && *crossed_language == language)
        return std::unexpected(Error("language and crossed language can't be the same"));
    // The English set takes a third of a second to read and sort, more than
    // converting a thousand words: the service reads it for its first
    // injection only.
    static std::mutex mutex;
    // The key is the list of file paths, so a language alone and the same language with a crossed
    // one have separate entries.
    static std::map<std::vector<std::string>, LoadedSet> loaded;
    const fs::path own = models_dir / std::string(language);
    const fs::path source = crossed_language ? models_dir / std::string(*crossed_language) : own;
    std::vector<fs::path> files{source / "g2p.fst", source / "align.fst", source / "in_syms.txt",
                                own / (crossed_language ? "map_out_syms.txt" : "out_syms.txt")};
    if (crossed_language) files.push_back(own / "map.fst");
    std::vector<std::string> key;
    std::vector<FileStamp> stamps;
    for (const fs::path& file : files) {
        key.push_back(file.native());
        // A missing file leaves the list of stamps short. Sets are kept with a full list, so a
        // short one matches none of them and leads to a read.
        if (auto stamp = stamp_of(file)) stamps.push_back(*stamp);
    }
    // The lock is held during the read as well: a second caller for the same set waits and can
    // then find it loaded, but callers for other sets wait too.
    std::lock_guard lock(mutex);
    auto found = loaded.find(key);
    if (found != loaded.end() && found->second.stamps == stamps) return found->second.model;
    auto model = read(models_dir, language, crossed_language);
    // A set read while one of its files was missing or being replaced is
    // used once and not kept.
    if (!model) {
        if (found != loaded.end()) loaded.erase(found);
        return model;
    }
    // The stamps are taken again after the read, because a file replaced in between could leave a
    // mixture of old and new content under the old stamps. When the set is not kept, an outdated
    // entry for it is dropped.
    std::vector<FileStamp> after;
    for (const fs::path& file : files)
        if (auto stamp = stamp_of(file)) after.push_back(*stamp);
    if (after.size() == files.size() && after == stamps && settled(stamps))
        loaded.insert_or_assign(key, LoadedSet{stamps, *model});
    else if (found != loaded.end()) loaded.erase(found);
    return model;
}

Result<std::optional<std::int32_t>> G2pModel::unit_key(const std::string& unit) const {
    auto key = input_->find_key(unit);
    // Both an error and a hit are final; only a clean miss goes on to the base letter.
    if (!key || *key) return key;
    // A letter the set lacks is read as its base letter when the set knows
    // that one ("é" as "e", a letter with a combining accent as the letter).
    const std::string folded = vokra::nlu::normalize_stem_key(unit);
    if (folded.empty() || folded == unit || folded.find('\0') != std::string::npos) return key;
    return input_->find_key(folded);
}

// Cuts and looks up the word just as phonetize does, so it names the units that would leave the
// word without a pronunciation. Each is listed once, in lower case and in order of first
// appearance.
Result<std::vector<std::string>> G2pModel::unknown_units(std::string_view word, std::string_view separator) const {
    const std::string lowered = text::to_lower(word);
    std::vector<std::string> unknown;
    for (std::string& unit :
         separator.empty() ? text::grapheme_clusters(lowered) : text::split_on(lowered, separator)) {
        auto key = unit_key(unit);
        if (!key) return std::unexpected(std::move(key.error()));
        if (!*key && std::find(unknown.begin(), unknown.end(), unit) == unknown.end()) unknown.push_back(std::move(unit));
    }
    return unknown;
}

// One output symbol may hold several phonemes joined by |: "k|s" becomes "k s" and "_|t" becomes
// "t". A symbol of nothing but fillers gives an empty optional, while a label missing from the
// table is an error.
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
    const std::string lowered = text::to_lower(word);
    const std::vector<std::string> units =
        separator.empty() ? text::grapheme_clusters(lowered) : text::split_on(lowered, separator);

    // The word becomes a chain with one state more than it has units: three units give states 0 to
    // 3, with 3 final.
    fst::Fst acceptor;
    acceptor.set_start(acceptor.add_state());
    for (std::size_t i = 0; i < units.size(); ++i) {
        const int state = acceptor.add_state();
        auto key = unit_key(units[i]);
        if (!key) return std::unexpected(std::move(key.error()));
        // A unit without a key adds no arc, though its state exists. The chain is then broken, the
        // final state cannot be reached and the word ends with an empty list.
        if (*key) acceptor.add_arc(state - 1, **key, **key, 0.0f, state);
    }
    acceptor.set_final(static_cast<int>(units.size()), 0.0f);

    auto aligned = fst::Fst::compose(acceptor, *align_);
    if (!aligned) return std::unexpected(std::move(aligned.error()));
    // Composition matches the output side of the left operand with the input side of the right
    // one. The conversion transducer was sorted by input when it was read, so this side is sorted
    // by output.
    if (auto ok = aligned->arc_sort(false); !ok) return std::unexpected(std::move(ok.error()));
    auto composed = fst::Fst::compose(*aligned, *g2p_);
    if (!composed) return std::unexpected(std::move(composed.error()));
    if (mapping_) {
        auto mapped = fst::Fst::compose(*composed, *mapping_);
        if (!mapped) return std::unexpected(std::move(mapped.error()));
        composed = std::move(mapped);
    }
    // From here on just the phoneme side counts, so paths that differ only in how the letters were
    // aligned carry the same labels.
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

    // Follows all paths of the result at once, one arc per round, until each has finished. A
    // candidate at a state that is neither final nor has arcs drops out.
    std::vector<PathCandidate> current{PathCandidate{{}, 0.0f, best->start(), false}};
    for (bool unfinished = true; unfinished;) {
        std::vector<PathCandidate> next;
        for (const PathCandidate& c : current) {
            if (best->is_final(c.state)) {
                PathCandidate done = c;
                // Finished candidates are carried along through later rounds, so the final weight
                // is added just the first time: 1.5 with a final weight of 0.5 becomes 2.0 and
                // stays there.
                if (!c.finished) done.cost = c.cost + best->final_weight(c.state);
                done.finished = true;
                next.push_back(std::move(done));
            }
            // A final state may still have arcs, so an unfinished candidate there gives a finished
            // copy and also its continuations.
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
        std::string pronunciation;
        bool any = false;
        for (std::int32_t label : c.labels) {
            auto phonemes = label_to_phonemes(label);
            if (!phonemes) return std::unexpected(std::move(phonemes.error()));
            if (!*phonemes) continue;
            if (any) pronunciation += ' ';
            pronunciation += **phonemes;
            any = true;
        }
        // A path of fillers alone gives no entry, so there can be fewer than n results. Paths with
        // different labels can also spell the same text, such as "k|s" and "k" followed by "s";
        // such repeats stay in the list.
        if (any) result.push_back(std::move(pronunciation));
    }
    return result;
}

namespace {

// One run's error slot and stop flag: the first failing word that gets the
// lock keeps its error; every failure stops further words.
class RunErrors {
public:
    void fail(Error error) {
        // The flag is set before the lock is tried, so other workers stop even when this error is
        // dropped. Words already being converted run to their end.
        stop_.store(true);
        std::unique_lock lock(mutex_, std::try_to_lock);
        if (lock.owns_lock() && !error_) error_ = std::move(error);
    }
    bool stopped() const { return stop_.load(); }
    // Takes no lock, so it is meant for the time after the parallel run has ended.
    std::optional<Error>& error() { return error_; }

private:
    std::mutex mutex_;
    std::optional<Error> error_;
    std::atomic<bool> stop_{false};
};

template <class Convert>
Result<std::vector<WordPronunciations>> run_words(std::vector<std::string> words, Convert convert) {
    // Each word writes to the slot of its own index, so the slots need no lock and the results
    // keep the order of the input whichever thread finishes first.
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
    // Has to come before the slots are read: after a failure the skipped words have left theirs
    // empty.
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
        // Sorting by text puts equal entries side by side for unique to remove, and gives up the
        // order by cost. Native "k a", "a" with crossed "a" becomes "a", "k a".
        std::stable_sort(merged.begin(), merged.end());
        merged.erase(std::unique(merged.begin(), merged.end()), merged.end());
        return merged;
    });
}

}  // namespace vokra::asr_injection
