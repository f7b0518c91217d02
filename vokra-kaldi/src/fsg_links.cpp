#include "fsg_links.hpp"

#include <sphinxbase/glist.h>
#include <sphinxbase/listelem_alloc.h>

#include <cstdint>
#include <unordered_map>

namespace vokra_kaldi::sphinx {

namespace {

std::uint64_t pair_key(int32 from, int32 to) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(from)) << 32) | static_cast<std::uint32_t>(to);
}

// A link from the grammar's own allocator, freed with the grammar.
fsg_link_t* new_link(fsg_model_t* fsg) {
    static char file[] = __FILE__;
    return static_cast<fsg_link_t*>(__listelem_malloc__(fsg->link_alloc, file, __LINE__));
}

}  // namespace

void add_links(fsg_model_t* fsg, const std::vector<fsg_link_t>& links) {
    // The distinct links of each pair of states, in the order they first
    // came; the pairs in the order they first came (the order in which the
    // library would have entered them into a state's table).
    std::vector<std::vector<fsg_link_t>> pairs;
    std::unordered_map<std::uint64_t, std::size_t> pair_of;
    std::vector<std::unordered_map<int32, std::size_t>> word_of;  // per pair: word -> index
    for (const fsg_link_t& link : links) {
        const auto [at, added] = pair_of.try_emplace(pair_key(link.from_state, link.to_state), pairs.size());
        if (added) {
            pairs.emplace_back();
            word_of.emplace_back();
        }
        std::vector<fsg_link_t>& list = pairs[at->second];
        const auto [word, new_word] = word_of[at->second].try_emplace(link.wid, list.size());
        if (new_word) {
            list.push_back(link);
        } else if (list[word->second].logs2prob < link.logs2prob) {
            list[word->second].logs2prob = link.logs2prob;
        }
    }
    // The library puts each new link at the head of its pair's list: the
    // newest is added through it (which enters the pair), the others after
    // it from the oldest on, so that the list ends newest first.
    for (const std::vector<fsg_link_t>& list : pairs) {
        const fsg_link_t& newest = list.back();
        fsg_model_trans_add(fsg, newest.from_state, newest.to_state, newest.logs2prob, newest.wid);
        gnode_t* head = fsg_model_trans(fsg, newest.from_state, newest.to_state);
        for (std::size_t i = 0; i + 1 < list.size(); ++i) {
            fsg_link_t* link = new_link(fsg);
            *link = list[i];
            glist_insert_ptr(head, link);
        }
    }
}

}  // namespace vokra_kaldi::sphinx
