#include "words.hpp"

namespace grammar::en {

GrammarResult<Scale> scale_of(std::string_view word) {
    if (word == "hundred") return Scale{100, 2};
    if (word == "thousand") return Scale{1'000, 3};
    if (word == "million") return Scale{1'000'000, 6};
    if (word == "billion") return Scale{1'000'000'000, 9};
    if (word == "trillion") return Scale{1'000'000'000'000, 12};
    return std::unexpected(rule_error());
}

}  // namespace grammar::en
