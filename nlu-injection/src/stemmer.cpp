/*
 * Replaces words by their stems from a lookup table and prepares entity values for the parsers,
 * either by stemming their raw text or by removing repeated pairs.
 */
#include "vokra/nlu/stemmer.hpp"

#include <set>

#include "vokra/nlu/tokenize.hpp"
#include "vokra/common/utf8.hpp"

namespace vokra::nlu {

std::string HashMapStemmer::stem(std::string_view word) const {
    // The lookup uses a form without accents and case, but a word that is not found comes back
    // exactly as it was passed in.
    auto it = stems_.find(common::fold_accents_and_case(word));
    if (it == stems_.end()) return std::string(word);
    return it->second;
}

// Gives one pair per input, in the same order, and changes only the raw value. Tokens are joined
// by single spaces, so "new-york, ny" becomes "new york ny" when no stem applies.
common::Result<std::vector<EntityValue>, NluInjectionError> stem_values(const std::vector<EntityValue>& values,
                                                                       const Stemmer* stemmer,
                                                                       CustomEntityParserUsage usage) {
    std::vector<EntityValue> out;
    out.reserve(values.size());
    for (const EntityValue& v : values) {
        // Tested inside the loop, so an empty list succeeds even without a stemmer.
        if (stemmer == nullptr)
            return std::unexpected(NluInjectionError(
                NluInjectionError::Kind::InternalInjectionError,
                "found " + std::string(usage_name(usage)) + " parser usage but no stemmer in NLU engine."));
        std::string raw;
        bool first = true;
        for (const TextToken& t : tokenize(v.raw_value)) {
            if (!first) raw += ' ';
            first = false;
            raw += stemmer->stem(t.value);
        }
        out.push_back(EntityValue{v.resolved_value, std::move(raw)});
    }
    return out;
}

std::vector<EntityValue> unique_values(const std::vector<EntityValue>& values) {
    // The views refer to strings in `values`, which stays unchanged during the loop, while `out`
    // receives copies. The first of several equal pairs is kept, so the order is preserved.
    std::set<std::pair<std::string_view, std::string_view>> seen;
    std::vector<EntityValue> out;
    for (const EntityValue& v : values)
        if (seen.emplace(v.resolved_value, v.raw_value).second) out.push_back(v);
    return out;
}

}  // namespace vokra::nlu
