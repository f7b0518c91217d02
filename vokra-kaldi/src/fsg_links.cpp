#include "fsg_links.hpp"

#include <sphinxbase/glist.h>
#include <sphinxbase/listelem_alloc.h>

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <tuple>

namespace vokra_kaldi::sphinx {

namespace {

// A link from the grammar's own allocator, freed with the grammar.
fsg_link_t* new_link(fsg_model_t* fsg) {
    static char file[] = __FILE__;
    return static_cast<fsg_link_t*>(__listelem_malloc__(fsg->link_alloc, file, __LINE__));
}

}  // namespace

void add_links(fsg_model_t* fsg, const std::vector<fsg_link_t>& links) {
    // The links in order of source, target, word and arrival: the repeats
    // of a link lie together, the first of them where it arrived.
    std::vector<std::size_t> order(links.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    const auto key = [&](std::size_t i) {
        return std::make_tuple(links[i].from_state, links[i].to_state, links[i].wid, i);
    };
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return key(a) < key(b); });
    struct Distinct {
        fsg_link_t link;
        std::size_t arrived;       // of its first
        std::size_t pair_arrived;  // of the first link between its two states
    };
    std::vector<Distinct> distinct;
    for (std::size_t i = 0; i < order.size();) {
        Distinct d{links[order[i]], order[i], 0};
        for (++i; i < order.size() && links[order[i]].from_state == d.link.from_state &&
                  links[order[i]].to_state == d.link.to_state && links[order[i]].wid == d.link.wid;
             ++i)
            d.link.logs2prob = std::max(d.link.logs2prob, links[order[i]].logs2prob);
        distinct.push_back(d);
    }
    // A pair's links lie together too.
    for (std::size_t i = 0; i < distinct.size();) {
        std::size_t end = i, first = distinct[i].arrived;
        for (; end < distinct.size() && distinct[end].link.from_state == distinct[i].link.from_state &&
               distinct[end].link.to_state == distinct[i].link.to_state;
             ++end)
            first = std::min(first, distinct[end].arrived);
        for (; i < end; ++i) distinct[i].pair_arrived = first;
    }
    // The pairs in the order they first came (the order in which the
    // library would have entered them into a state's table), each pair's
    // links in the order they first came.
    std::sort(distinct.begin(), distinct.end(), [](const Distinct& a, const Distinct& b) {
        return std::tie(a.pair_arrived, a.arrived) < std::tie(b.pair_arrived, b.arrived);
    });
    // The library puts each new link at the head of its pair's list: the
    // newest is added through it (which enters the pair), the others after
    // it from the oldest on, so that the list ends newest first.
    for (std::size_t i = 0; i < distinct.size();) {
        std::size_t end = i;
        while (end < distinct.size() && distinct[end].pair_arrived == distinct[i].pair_arrived) ++end;
        const fsg_link_t& newest = distinct[end - 1].link;
        fsg_model_trans_add(fsg, newest.from_state, newest.to_state, newest.logs2prob, newest.wid);
        gnode_t* head = fsg_model_trans(fsg, newest.from_state, newest.to_state);
        for (; i + 1 < end; ++i) {
            fsg_link_t* link = new_link(fsg);
            *link = distinct[i].link;
            glist_insert_ptr(head, link);
        }
        i = end;
    }
}

}  // namespace vokra_kaldi::sphinx
