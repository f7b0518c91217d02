// A loaded model: the acoustic side and the search graph, immutable once made.
#pragma once

#include <memory>
#include <string>

#include "acoustic.hpp"
#include "graph.hpp"

namespace vokra_kaldi {

struct Model {
    AcousticModel acoustic;
    SearchGraph graph;
};

}  // namespace vokra_kaldi

struct vokra_kaldi_model {
    std::shared_ptr<const vokra_kaldi::Model> model;
};
