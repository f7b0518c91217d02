// Word transitions put into one of the recogniser's finite-state grammars.
#pragma once

#include <sphinxbase/fsg_model.h>

#include <vector>

namespace vokra_kaldi::sphinx {

// Adds `links` to `fsg` as the library's fsg_model_trans_add would, called on
// each in turn: one link for each source, target and word, holding the best
// weight of its repeats, and the links between two states listed newest
// first. The library's call looks through every link between the same two
// states for one of the same word: the values of an entity all run between
// the same two states, so with thousands of values that search grew with
// their square (half of a model's load with 10,000). Here the repeats are
// found by sorting and each link is put in its place at once.
void add_links(fsg_model_t* fsg, const std::vector<fsg_link_t>& links);

}  // namespace vokra_kaldi::sphinx
