#pragma once
// The texts that expressions require (see Regex::required_texts), found in
// the sentence of the current parse on this thread by one scan, so that each
// search over that sentence tests its texts by a table lookup instead of a
// substring search per text. Every set of required texts of a compiled
// expression is numbered once per process; a set numbered after the scan
// began is not known to it, and a search needing it tests the sentence as
// before. A parse started inside another one keeps the outer sentence's
// scan: its own searches test their texts as before.

#include <string_view>

namespace grammar::detail {

class SentenceTexts {
public:
    explicit SentenceTexts(std::string_view sentence);
    ~SentenceTexts();
    SentenceTexts(const SentenceTexts&) = delete;
    SentenceTexts& operator=(const SentenceTexts&) = delete;

private:
    bool active_ = false;
};

}  // namespace grammar::detail
