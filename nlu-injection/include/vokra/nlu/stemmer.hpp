#pragma once
// Stemming of injected entity values.

#include <expected>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "vokra/nlu/error.hpp"
#include "vokra/nlu/metadata.hpp"
#include "vokra/common/error.hpp"

namespace vokra::nlu {

class Stemmer {
public:
    virtual ~Stemmer() = default;
    virtual std::string stem(std::string_view word) const = 0;
};

// A table from normalised word forms to stems. A word missing from the table
// is its own stem, returned exactly as given.
class HashMapStemmer : public Stemmer {
public:
    explicit HashMapStemmer(std::unordered_map<std::string, std::string> stems) : stems_(std::move(stems)) {}
    std::string stem(std::string_view word) const override;

private:
    std::unordered_map<std::string, std::string> stems_;
};

struct EntityValue {
    std::string resolved_value;
    std::string raw_value;
    bool operator==(const EntityValue&) const = default;
};

// Each value's raw value tokenised, each token stemmed, joined by one space.
// Without a stemmer the first value fails with "found <usage> parser usage but
// no stemmer in NLU engine.".
common::Result<std::vector<EntityValue>, NluInjectionError> stem_values(const std::vector<EntityValue>& values,
                                                                       const Stemmer* stemmer,
                                                                       CustomEntityParserUsage usage);

// The values in order, each (resolved, raw) pair only at its first occurrence.
std::vector<EntityValue> unique_values(const std::vector<EntityValue>& values);

}  // namespace vokra::nlu
