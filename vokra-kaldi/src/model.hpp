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

namespace sphinx {
class Model;
}

}  // namespace vokra_kaldi

// One of the two: a model of the tone back end, or of the recogniser's.
struct vokra_kaldi_model {
    std::shared_ptr<const vokra_kaldi::Model> model;
    std::shared_ptr<vokra_kaldi::sphinx::Model> sphinx;
};
