// Local epsilon removal: merges an arc with the arcs or the final weight of
// the state it enters, only in the patterns where the transducer can never
// grow. Removed arcs are redirected to a sink state instead of being deleted,
// so that arc positions stay stable during the pass; the final trim drops the
// sink and every state left without a way in or out.

#include <fst/connect.h>

#include <cstddef>
#include <vector>

#include "handles.hpp"

namespace vokra_fst_sys {
namespace {

using StateId = Arc::StateId;
using MutableFst = fst::MutableFst<Arc>;

bool carries(int label) { return label != 0; }

bool can_combine(const Arc& a, const Arc& b) {
    return !(carries(a.ilabel) && carries(b.ilabel)) && !(carries(a.olabel) && carries(b.olabel));
}

Arc combine(const Arc& a, const Arc& b) {
    return Arc(carries(a.ilabel) ? a.ilabel : b.ilabel, carries(a.olabel) ? a.olabel : b.olabel,
               fst::Times(a.weight, b.weight), b.nextstate);
}

class RemoveEpsLocalClass {
public:
    explicit RemoveEpsLocalClass(MutableFst* f) : fst_(f) {
        if (fst_->Start() == fst::kNoStateId) return;
        sink_state_ = fst_->AddState();
        CountArcs();
        const StateId num_states = fst_->NumStates();
        for (StateId s = 0; s < num_states; ++s) {
            for (std::size_t pos = 0; pos < fst_->NumArcs(s); ++pos) {
                const Arc a = ArcAt(s, pos);
                const StateId t = a.nextstate;
                if (t == s || t == sink_state_) continue;
                if (num_arcs_in_[t] == 1 && num_arcs_out_[t] > 1) {
                    RemoveEpsPattern1(s, pos);
                } else if (num_arcs_out_[t] == 1) {
                    RemoveEpsPattern2(s, pos);
                }
            }
        }
        CheckNumArcs();
        // The counts are done with: their room is given back before the
        // trim, which is the pass's peak of memory.
        std::vector<int>().swap(num_arcs_in_);
        std::vector<int>().swap(num_arcs_out_);
        fst::Connect(fst_);
    }

private:
    Arc ArcAt(StateId s, std::size_t pos) const {
        fst::ArcIterator<MutableFst> it(*fst_, s);
        it.Seek(pos);
        return it.Value();
    }

    void ReplaceArc(StateId s, std::size_t pos, const Arc& arc) {
        fst::MutableArcIterator<MutableFst> it(fst_, s);
        it.Seek(pos);
        it.SetValue(arc);
    }

    bool IsFinal(StateId s) const { return fst_->Final(s) != Weight::Zero(); }

    void AddArcCounted(StateId s, const Arc& arc) {
        fst_->AddArc(s, arc);
        ++num_arcs_out_[s];
        ++num_arcs_in_[arc.nextstate];
    }

    // Redirects the arc at (s, pos) to the sink and takes it out of the counts.
    void KillArc(StateId s, std::size_t pos, Arc arc) {
        --num_arcs_out_[s];
        --num_arcs_in_[arc.nextstate];
        arc.nextstate = sink_state_;
        ReplaceArc(s, pos, arc);
    }

    void CountArcs() {
        num_arcs_in_.assign(fst_->NumStates(), 0);
        num_arcs_out_.assign(fst_->NumStates(), 0);
        ++num_arcs_in_[fst_->Start()];
        for (StateId s = 0; s < fst_->NumStates(); ++s) {
            if (IsFinal(s)) ++num_arcs_out_[s];
            for (fst::ArcIterator<MutableFst> it(*fst_, s); !it.Done(); it.Next()) {
                ++num_arcs_in_[it.Value().nextstate];
                ++num_arcs_out_[s];
            }
        }
    }

    // The entered state t has one way in (this arc) and several ways out.
    void RemoveEpsPattern1(StateId s, std::size_t pos) {
        const Arc a = ArcAt(s, pos);
        const StateId t = a.nextstate;
        Weight removed = Weight::Zero();
        Weight kept = Weight::Zero();
        std::vector<Arc> to_add;
        for (std::size_t j = 0; j < fst_->NumArcs(t); ++j) {
            const Arc b = ArcAt(t, j);
            if (b.nextstate == sink_state_) continue;
            if (can_combine(a, b)) {
                to_add.push_back(combine(a, b));
                removed = fst::Plus(removed, b.weight);
                KillArc(t, j, b);
            } else {
                kept = fst::Plus(kept, b.weight);
            }
        }
        if (IsFinal(t)) {
            const Weight final_t = fst_->Final(t);
            if (!carries(a.ilabel) && !carries(a.olabel)) {
                removed = fst::Plus(removed, final_t);
                if (!IsFinal(s)) ++num_arcs_out_[s];
                fst_->SetFinal(s, fst::Plus(fst_->Final(s), fst::Times(a.weight, final_t)));
                --num_arcs_out_[t];
                fst_->SetFinal(t, Weight::Zero());
            } else {
                kept = fst::Plus(kept, final_t);
            }
        }
        if (removed != Weight::Zero()) {
            if (kept == Weight::Zero()) {
                KillArc(s, pos, a);
            } else {
                Reweight(s, pos, fst::Divide(kept, fst::Plus(removed, kept)));
            }
        }
        for (const Arc& arc : to_add) AddArcCounted(s, arc);
    }

    // The entered state t has one way out: an arc or its final weight.
    void RemoveEpsPattern2(StateId s, std::size_t pos) {
        const Arc a = ArcAt(s, pos);
        const StateId t = a.nextstate;
        const bool can_empty = num_arcs_in_[t] == 1;
        if (!IsFinal(t)) {
            std::size_t j = 0;
            while (j < fst_->NumArcs(t) && ArcAt(t, j).nextstate == sink_state_) ++j;
            if (j == fst_->NumArcs(t)) return;  // cannot happen while the counts hold
            const Arc b = ArcAt(t, j);
            if (!can_combine(a, b)) return;
            if (can_empty) KillArc(t, j, b);
            AddArcCounted(s, combine(a, b));
        } else {
            if (carries(a.ilabel) || carries(a.olabel)) return;
            const Weight final_t = fst_->Final(t);
            if (!IsFinal(s)) ++num_arcs_out_[s];
            fst_->SetFinal(s, fst::Plus(fst_->Final(s), fst::Times(a.weight, final_t)));
            if (can_empty) {
                --num_arcs_out_[t];
                fst_->SetFinal(t, Weight::Zero());
            }
        }
        KillArc(s, pos, a);
    }

    // Makes the arc at (s, pos) heavier by r and every way out of its
    // destination lighter by r, so every path keeps its weight.
    void Reweight(StateId s, std::size_t pos, Weight r) {
        Arc a = ArcAt(s, pos);
        a.weight = fst::Times(a.weight, r);
        ReplaceArc(s, pos, a);
        const StateId t = a.nextstate;
        for (std::size_t j = 0; j < fst_->NumArcs(t); ++j) {
            Arc b = ArcAt(t, j);
            if (b.nextstate == sink_state_) continue;
            b.weight = fst::Divide(b.weight, r);
            ReplaceArc(t, j, b);
        }
        if (IsFinal(t)) fst_->SetFinal(t, fst::Divide(fst_->Final(t), r));
    }

    // The counts must balance to zero against the live arcs; anything else is
    // a fault of this pass, reported through the transducer's error property.
    void CheckNumArcs() {
        --num_arcs_in_[fst_->Start()];
        for (StateId s = 0; s < fst_->NumStates(); ++s) {
            if (s == sink_state_) continue;
            if (IsFinal(s)) --num_arcs_out_[s];
            for (fst::ArcIterator<MutableFst> it(*fst_, s); !it.Done(); it.Next()) {
                const StateId d = it.Value().nextstate;
                if (d == sink_state_) continue;
                --num_arcs_in_[d];
                --num_arcs_out_[s];
            }
        }
        for (StateId s = 0; s < fst_->NumStates(); ++s) {
            if (num_arcs_in_[s] != 0 || num_arcs_out_[s] != 0) {
                FSTERROR() << "RemoveEpsLocal: arc counts do not balance at state " << s;
                fst_->SetProperties(fst::kError, fst::kError);
                return;
            }
        }
    }

    MutableFst* fst_;
    StateId sink_state_ = fst::kNoStateId;
    std::vector<int> num_arcs_in_;
    std::vector<int> num_arcs_out_;
};

}  // namespace

void remove_eps_local(MutableFst* f) { RemoveEpsLocalClass pass(f); }

}  // namespace vokra_fst_sys
