// The English corpus at stash level: for every line, the parse of the
// sentence at the line's reference moment holds a value of the expected kind
// over the expected span whose resolved value is the expected one.

#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "en_fixture.hpp"
#include "vokra/common/text.hpp"

namespace grammar::en {
namespace {

struct Entry {
    int line = 0;
    std::string family, sentence, reference, zone, kind, span, value;
};

std::vector<Entry> read_corpus() {
    std::vector<Entry> out;
    std::ifstream in(std::string(GRAMMAR_EN_TEST_DATA) + "/en_corpus.tsv");
    EXPECT_TRUE(in) << "missing corpus";
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        if (line.empty() || line.front() == '#') continue;
        const auto f = vokra::common::split(line, '\t');
        if (f.size() != 7) {
            ADD_FAILURE() << "corpus line " << n << " has " << f.size() << " fields";
            continue;
        }
        out.push_back(Entry{n, std::string(f[0]), std::string(f[1]), std::string(f[2]), std::string(f[3]),
                            std::string(f[4]), std::string(f[5]), std::string(f[6])});
    }
    return out;
}

std::optional<TimeContext> context_of(const Entry& e) {
    auto zone = e.zone == "UTC" ? vokra::common::Result<TimeZone>(TimeZone::utc()) : TimeZone::locate(e.zone);
    if (!zone) return std::nullopt;
    LocalDateTime l;
    long long year = 0;
    if (std::sscanf(e.reference.c_str(), "%lld-%d-%d %d:%d:%d", &year, &l.month, &l.day, &l.hour, &l.minute,
                    &l.second) != 6) {
        return std::nullopt;
    }
    l.year = year;
    auto m = Moment::from_local(l, *zone);
    if (!m) return std::nullopt;
    return TimeContext::around(*m);
}

TEST(EnglishCorpus, EveryFamilyLeavesItsValueInTheStash) {
    const auto corpus = read_corpus();
    std::map<std::string, int> per_family;
    for (const auto& e : corpus) {
        const auto context = context_of(e);
        ASSERT_TRUE(context) << "corpus line " << e.line << ": bad reference or zone";
        const auto p = testing::parse(e.sentence);
        std::vector<std::string> seen;
        bool found = false;
        for (const auto& v : p.stash.values()) {
            if (dimension_kind_name(v.value.kind()) != e.kind) continue;
            if (p.original_text(*v.root_node) != e.span) continue;
            const std::string resolved = debug_text(resolve_value(v.value, *context));
            if (resolved == e.value) found = true;
            seen.push_back(resolved);
        }
        EXPECT_TRUE(found) << "corpus line " << e.line << " (" << e.family << "): '" << e.sentence << "' should hold "
                           << e.kind << " " << e.value << " over '" << e.span
                           << "'; values there: " << ::testing::PrintToString(seen);
        ++per_family[e.family];
    }
    // Every family of the English rules is in the corpus.
    for (const char* family : {"number", "ordinal", "money", "temperature", "percentage", "duration"}) {
        EXPECT_GT(per_family[family], 0) << family;
    }
}

}  // namespace
}  // namespace grammar::en
