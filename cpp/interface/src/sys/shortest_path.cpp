// The n shortest paths, with the library's automatic queue (which brings in
// its strongly-connected-component and queue templates: apart from the other
// operations so that no unit compiles all of them).

#include <fst/arcfilter.h>
#include <fst/queue.h>
#include <fst/shortest-path.h>

#include <vector>

#include "handles.hpp"

using namespace vokra_fst_sys;

extern "C" {

void fst_shortest_path(FstHandle input, FstHandle output, int n, bool unique, bool first_path) {
    const VectorFst& in = *unwrap(input);
    std::vector<Weight> distance;
    fst::AnyArcFilter<Arc> filter;
    fst::AutoQueue<Arc::StateId> queue(in, &distance, filter);
    const fst::ShortestPathOptions<Arc, fst::AutoQueue<Arc::StateId>, fst::AnyArcFilter<Arc>> opts(
        &queue, filter, n, unique, false, fst::kDelta, first_path, Weight::Zero(), fst::kNoStateId);
    fst::ShortestPath(in, unwrap(output), &distance, opts);
}

}  // extern "C"
