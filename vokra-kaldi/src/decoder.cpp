/*
 * Turns audio arriving in chunks of any size into words with times and confidences. decode() cuts
 * the samples into windows, and process_window() labels each one, extends the current run and
 * commits phones from it; each phone moves the token list through consume_phone(), closure() and
 * prune(), in that order. After each window the endpoint rules may stop decode() early. best()
 * changes nothing, so it can be called for a partial result at any time, and it walks the trace
 * chain back from the cheapest token. start() must follow finalize() before more audio is
 * accepted.
 */
#include "decoder.hpp"

#include <algorithm>
#include <cmath>
#include <deque>

#include "log.hpp"

namespace vokra_kaldi {

namespace {
// Cost of a detected phone that no path of the graph can take: it is
// skipped rather than ending the search.
constexpr float kSkipCost = 10.0f;
// Run lengths become seconds through this factor alone, so the detector's window_size() has to
// span the same amount of audio for times and endpoint thresholds to hold.
constexpr double kWindowSeconds = 0.01;
}  // namespace

OnlineDecoder::OnlineDecoder(std::shared_ptr<const Model> model, uint32_t max_active, float beam)
    : model_(std::move(model)), max_active_(max_active == 0 ? 1 : max_active), beam_(beam) {
    const std::size_t n = model_->graph.num_states();
    // One slot per graph state. The stamps start at 0 and reset() raises generation_ first, so no
    // slot looks valid before relax() has filled it.
    slot_.assign(n, 0);
    slot_stamp_.assign(n, 0);
    reset();
}

void OnlineDecoder::start() { reset(); }

// Clears everything that belongs to one utterance. Endpoint rules, the final-probability setting
// and the detector with its rate survive, so they carry over to the next one.
void OnlineDecoder::reset() {
    finalized_ = false;
    pending_.clear();
    windows_ = 0;
    trailing_silence_ = 0;
    heard_ = false;
    runs_.clear();
    phones_.clear();
    traces_.clear();
    active_.clear();
    skip_cost_ = 0;
    const SearchGraph& g = model_->graph;
    ++generation_;
    // A graph without a start state leaves active_ empty: phones then only add skip cost, and
    // best() returns an empty hypothesis.
    if (g.start >= 0) {
        // Trace -1 marks the end of the backpointer chain that best() follows.
        relax(&active_, g.start, Token{0.0f, -1});
        closure();
        prune();
    }
    update_relative_cost();
}

// Keeps at most one token per state, the cheapest, and the earlier one on a tie. Returns true when
// the list changed, which closure() uses to decide what to expand again. The list must be the one
// built under the current generation_, since slot_ holds positions in it.
bool OnlineDecoder::relax(std::vector<std::pair<int32_t, Token>>* list, int32_t state, Token token) {
    const auto s = static_cast<std::size_t>(state);
    if (slot_stamp_[s] == generation_) {
        auto& entry = (*list)[static_cast<std::size_t>(slot_[s])];
        if (token.cost < entry.second.cost) {
            entry.second = token;
            return true;
        }
        return false;
    }
    slot_stamp_[s] = generation_;
    slot_[s] = static_cast<int32_t>(list->size());
    list->emplace_back(state, token);
    return true;
}

void OnlineDecoder::consume_phone(int phone, int32_t index) {
    const SearchGraph& g = model_->graph;
    std::vector<std::pair<int32_t, Token>> next;
    // Raising the generation voids every slot at once, without a pass over all states. It is also
    // needed because prune() has moved the entries of active_ since the slots were written.
    ++generation_;
    for (const auto& [state, token] : active_) {
        for (uint32_t a = g.arc_begin[state]; a < g.arc_begin[state + 1]; ++a) {
            const GraphArc& arc = g.arcs[a];
            if (arc.phone != phone) continue;
            int32_t trace = token.trace;
            if (arc.word != 0) {
                // The entry is added before relax() decides, so a losing path leaves an unused one
                // behind. Indices stay valid because entries are removed only by reset().
                traces_.push_back(Trace{arc.word, index, token.trace});
                trace = static_cast<int32_t>(traces_.size() - 1);
            }
            relax(&next, arc.next, Token{token.cost + arc.cost, trace});
        }
    }
    // active_ is left untouched here, so the search goes on from the same states with the next
    // phone.
    if (next.empty()) {
        skip_cost_ += kSkipCost;
        if (!active_.empty())
            VK_LOG(kVerbose + 1, "phone " + model_->acoustic.phones[phone - 1].symbol + " fits no path; skipped");
        return;
    }
    // The slots written for next still match after the move, and closure() relies on that to
    // extend the same list.
    active_ = std::move(next);
    closure();
    prune();
    update_relative_cost();
}

// Follows arcs that consume no phone, adding the states they reach to active_. It has to run
// before prune(), which reorders the list and makes slot_ stale.
void OnlineDecoder::closure() {
    const SearchGraph& g = model_->graph;
    std::deque<std::size_t> queue;
    for (std::size_t i = 0; i < active_.size(); ++i) queue.push_back(i);
    // Bounded, so that a graph with negative epsilon cycles cannot hang us.
    std::size_t budget = 64 * (active_.size() + 16) + g.arcs.size();
    // A word on such an arc is tied to the phone that comes next, as the current one is already in
    // phones_.
    const auto first_phone = static_cast<int32_t>(phones_.size());
    while (!queue.empty() && budget-- > 0) {
        const std::size_t i = queue.front();
        queue.pop_front();
        // Copied rather than referenced, because relax() may grow active_ and move its storage.
        const auto [state, token] = active_[i];
        for (uint32_t a = g.arc_begin[state]; a < g.arc_begin[state + 1]; ++a) {
            const GraphArc& arc = g.arcs[a];
            if (arc.phone != 0) continue;
            int32_t trace = token.trace;
            if (arc.word != 0) {
                traces_.push_back(Trace{arc.word, first_phone, token.trace});
                trace = static_cast<int32_t>(traces_.size() - 1);
            }
            if (relax(&active_, arc.next, Token{token.cost + arc.cost, trace}))
                queue.push_back(static_cast<std::size_t>(slot_[static_cast<std::size_t>(arc.next)]));
        }
    }
}

// Drops tokens beyond the beam, then caps the count. With a best cost of 3 and a beam of 8, a
// token at 11 stays and one at 11.5 goes.
void OnlineDecoder::prune() {
    if (active_.empty()) return;
    float best = SearchGraph::kInfinity;
    for (const auto& e : active_) best = std::min(best, e.second.cost);
    const float limit = best + beam_;
    active_.erase(std::remove_if(active_.begin(), active_.end(), [&](const auto& e) { return e.second.cost > limit; }),
                  active_.end());
    if (active_.size() > max_active_) {
        // Equal costs are split by state number, so which tokens survive the cap does not depend
        // on their order in the list.
        std::nth_element(active_.begin(), active_.begin() + max_active_, active_.end(),
                         [](const auto& x, const auto& y) {
                             return x.second.cost < y.second.cost ||
                                    (x.second.cost == y.second.cost && x.first < y.first);
                         });
        active_.resize(max_active_);
    }
    // Keep the order independent of how the tokens arrived.
    std::sort(active_.begin(), active_.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
}

// Measures how much worse stopping now would be than the best token: 0 means the cheapest path can
// end here for free, kInfinity that no active state is final.
void OnlineDecoder::update_relative_cost() {
    float best = SearchGraph::kInfinity;
    float best_final = SearchGraph::kInfinity;
    for (const auto& [state, token] : active_) {
        best = std::min(best, token.cost);
        best_final = std::min(best_final, token.cost + model_->graph.final_cost[static_cast<std::size_t>(state)]);
    }
    relative_cost_ = std::isinf(best_final) ? SearchGraph::kInfinity : best_final - best;
}

// Rules are tried in order and the lowest-numbered match wins; its number counts from 1, leaving 0
// for no match.
int OnlineDecoder::check_endpoint() const {
    const float trailing = static_cast<float>(double(trailing_silence_) * kWindowSeconds);
    const float length = static_cast<float>(double(windows_) * kWindowSeconds);
    for (std::size_t i = 0; i < rules_.size(); ++i) {
        const EndpointRule& r = rules_[i];
        if (!r.set) continue;
        if (r.must_contain_nonsilence && !heard_) continue;
        if (trailing < r.min_trailing_silence) continue;
        if (!(relative_cost_ <= r.max_relative_cost)) continue;
        if (length < r.min_utterance_length) continue;
        return static_cast<int>(i) + 1;
    }
    return 0;
}

// The clarity of a tone is that of the windows wholly inside it: the same
// audio gets the same confidence whatever its offset from the window grid.
double OnlineDecoder::Run::clarity() const {
    // Windows of 0.4, 0.9 and 0.5 give (1.8 - 0.4 - 0.5) / 1 = 0.9. With one or two windows none
    // is surely inside, so the plain mean is used.
    if (length >= 3) return (clarity_sum - first_clarity - last_clarity) / double(length - 2);
    return length > 0 ? clarity_sum / double(length) : 0.0;
}

void OnlineDecoder::process_window(const float* window) {
    const WindowLabel label = detector_->classify(window);
    ++windows_;
    // Silence gets runs too, so the same tone before and after a pause forms two runs. windows_
    // already counts this window, hence the -1.
    if (runs_.empty() || runs_.back().phone != label.phone) runs_.push_back(Run{label.phone, windows_ - 1});
    Run& run = runs_.back();
    ++run.length;
    if (label.phone == 0) {
        ++trailing_silence_;
        return;
    }
    trailing_silence_ = 0;
    heard_ = true;
    run.clarity_sum += label.clarity;
    if (run.length == 1) run.first_clarity = label.clarity;
    run.last_clarity = label.clarity;
    const int duration = model_->acoustic.phones[static_cast<std::size_t>(label.phone - 1)].duration_windows;
    // Rounds length / duration to the nearest integer, halves up. For a duration of 10, 4 windows
    // give 0 phones, 5 give 1 and 15 give 2.
    const auto wanted = static_cast<int>((run.length * 2 + duration) / (2 * duration));
    const int run_index = static_cast<int>(runs_.size() - 1);
    while (runs_[static_cast<std::size_t>(run_index)].committed < wanted) {
        Run& r = runs_[static_cast<std::size_t>(run_index)];
        // The phone must be stored before consume_phone() runs, since closure() reads the size of
        // phones_.
        phones_.push_back(PhoneRef{run_index, r.committed});
        ++r.committed;
        consume_phone(label.phone, static_cast<int32_t>(phones_.size() - 1));
    }
}

int OnlineDecoder::decode(const float* samples, std::size_t count, bool endpointing, double sample_rate) {
    if (finalized_) {
        VK_LOG(kWarning, "audio fed after the end of decoding is ignored");
        return 0;
    }
    // The negated comparison also rejects NaN.
    if (!(sample_rate >= 1000.0) || !std::isfinite(sample_rate)) {
        VK_LOG(kError, "unusable sample rate " + std::to_string(sample_rate));
        return -1;
    }
    if (count > 0 && samples == nullptr) {
        VK_LOG(kError, "no samples given");
        return -1;
    }
    if (!detector_ || detector_rate_ != sample_rate) {
        if (sample_rate != model_->acoustic.sample_rate)
            VK_LOG(kWarning, "audio at " + std::to_string(sample_rate) + " Hz for a model of " +
                                 std::to_string(model_->acoustic.sample_rate) + " Hz");
        detector_ = std::make_unique<ToneDetector>(model_->acoustic, sample_rate);
        detector_rate_ = sample_rate;
        // Samples held from the old rate cannot be joined with new ones in a single window.
        pending_.clear();
    }
    bool any_rule = false;
    for (const auto& r : rules_) any_rule = any_rule || r.set;
    endpointing = endpointing && any_rule;

    const std::size_t n = detector_->window_size();
    std::size_t i = 0;
    auto after_window = [&]() -> int {
        if (!endpointing) return 0;
        const int rule = check_endpoint();
        if (rule != 0) pending_.clear();
        return rule;
    };
    // Completes the held window first. With n = 160, 100 samples held and 500 given, 60 finish it,
    // two whole windows follow, and the last 120 are held for the next call.
    if (!pending_.empty()) {
        const std::size_t take = std::min(n - pending_.size(), count);
        pending_.insert(pending_.end(), samples, samples + take);
        i = take;
        if (pending_.size() == n) {
            std::vector<float> window;
            window.swap(pending_);
            process_window(window.data());
            if (int rule = after_window()) return rule;
        }
    }
    for (; i + n <= count; i += n) {
        process_window(samples + i);
        if (int rule = after_window()) return rule;
    }
    if (i < count) pending_.insert(pending_.end(), samples + i, samples + count);
    return 0;
}

Hypothesis OnlineDecoder::best() const {
    Hypothesis h;
    if (active_.empty()) return h;
    const SearchGraph& g = model_->graph;
    const std::pair<int32_t, Token>* chosen = nullptr;
    float chosen_cost = SearchGraph::kInfinity;
    // Final costs count only once decoding has ended. If no active state is final, chosen stays
    // null and the cheapest token is taken instead.
    if (finalized_ && use_final_probs_) {
        for (const auto& e : active_) {
            const float c = e.second.cost + g.final_cost[static_cast<std::size_t>(e.first)];
            if (c < chosen_cost) {
                chosen_cost = c;
                chosen = &e;
            }
        }
    }
    if (chosen == nullptr) {
        for (const auto& e : active_) {
            if (e.second.cost < chosen_cost) {
                chosen_cost = e.second.cost;
                chosen = &e;
            }
        }
    }
    std::vector<const Trace*> path;
    for (int32_t t = chosen->second.trace; t >= 0; t = traces_[static_cast<std::size_t>(t)].previous)
        path.push_back(&traces_[static_cast<std::size_t>(t)]);
    std::reverse(path.begin(), path.end());

    auto phone_clarity = [&](std::size_t p) { return runs_[static_cast<std::size_t>(phones_[p].run)].clarity(); };
    // Splits a run evenly among its phones. A run starting at window 20, 25 long with 2 phones,
    // puts the first at 0.20 to 0.325 s and the second at 0.325 to 0.45 s.
    auto phone_bounds = [&](std::size_t p, bool end) {
        const PhoneRef& ref = phones_[p];
        const Run& r = runs_[static_cast<std::size_t>(ref.run)];
        const int64_t k = ref.index + (end ? 1 : 0);
        const double w = double(r.start_window) + double(k) * double(r.length) / double(r.committed);
        return static_cast<float>(w * kWindowSeconds);
    };

    double acoustic = skip_cost_;
    // Every path shares the same phone sequence, so this sum cannot change which path wins and is
    // added only to the score. The floor keeps the logarithm finite at zero clarity.
    for (std::size_t p = 0; p < phones_.size(); ++p) acoustic -= std::log(std::max(phone_clarity(p), 1e-3));

    for (std::size_t i = 0; i < path.size(); ++i) {
        DecodedWord w;
        auto found = g.words.find(path[i]->word);
        w.word = found == g.words.end() ? std::string() : found->second;
        w.confidence = 0;
        // Without any phone, a word sits at the end of the audio heard so far, with zero
        // confidence.
        w.start = w.end = static_cast<float>(double(windows_) * kWindowSeconds);
        if (!phones_.empty()) {
            std::size_t first = static_cast<std::size_t>(std::max(0, path[i]->first_phone));
            std::size_t last = i + 1 < path.size() ? static_cast<std::size_t>(std::max(0, path[i + 1]->first_phone - 1))
                                                   : phones_.size() - 1;
            // A word tied to a phone that never came falls back to the last one, and two words
            // starting on the same phone both cover it.
            first = std::min(first, phones_.size() - 1);
            last = std::max(first, std::min(last, phones_.size() - 1));
            double sum = 0;
            for (std::size_t p = first; p <= last; ++p) sum += phone_clarity(p);
            w.confidence = static_cast<float>(sum / double(last - first + 1));
            w.start = phone_bounds(first, false);
            w.end = phone_bounds(last, true);
        }
        h.words.push_back(std::move(w));
    }
    h.likelihood = static_cast<float>(-(double(chosen_cost) + acoustic));
    return h;
}

}  // namespace vokra_kaldi
