// The demonstration assistant page: the sentences its speech model hears,
// read from the grammar the assistant is written from, its rooms, and the
// words of the tone assistant's phrases.

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "parts.hpp"
#include "vokra/testing/speech_models.hpp"
#include "vokra/testing/tone_models.hpp"

namespace vokra::reference {

using vokra::common::Error;
using vokra::testing::ToneArc;
using vokra::testing::ToneGrammar;

namespace {

// The grammar with its chains of single words (states with one way in and
// one way out) joined into arcs of several words, the disambiguation
// symbol read as no word and an entity's graph as <name>.
class Patterns {
public:
    explicit Patterns(const ToneGrammar& g) {
        for (const ToneArc& a : g.arcs) {
            ++in_[a.to];
            out_[a.from].push_back(&a);
            sources_[a.to].insert(a.from);
        }
        for (const auto& [state, cost] : g.finals) finals_.insert(state);
    }

    // One line per way through the grammar up to the first state that
    // several states lead to; what follows that state is written as one
    // expression.
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        expand(0, "", out);
        return out;
    }

private:
    struct Group {
        int to;
        std::vector<std::string> words;
    };

    static std::string word(const std::string& w) {
        if (w.starts_with("#")) return "";
        if (!(w.starts_with("__") && w.ends_with("__") && w.size() > 4)) return w;
        // Appended, not "literal" + temporary, which g++ 12 at -O3 warns about falsely.
        std::string entity = "<";
        entity.append(w, 2, w.size() - 4);
        entity += '>';
        return entity;
    }

    bool chained(int state) const {
        auto in = in_.find(state);
        auto out = out_.find(state);
        return in != in_.end() && in->second == 1 && out != out_.end() && out->second.size() == 1 &&
               !finals_.contains(state);
    }

    // The arcs leaving `state`, chains joined, grouped by where they end.
    std::vector<Group> groups(int state) const {
        std::vector<Group> out;
        auto arcs = out_.find(state);
        if (arcs == out_.end()) return out;
        for (const ToneArc* a : arcs->second) {
            std::string words = word(a->word);
            int to = a->to;
            while (chained(to)) {
                const ToneArc* next = out_.at(to).front();
                const std::string w = word(next->word);
                words += words.empty() || w.empty() ? w : " " + w;
                to = next->to;
            }
            auto g = std::find_if(out.begin(), out.end(), [&](const Group& x) { return x.to == to; });
            if (g == out.end()) out.push_back(Group{to, {words}});
            else g->words.push_back(words);
        }
        return out;
    }

    // "a", "(a|b)", "[a]" when one of them is no word.
    static std::string choice(const std::vector<std::string>& words) {
        std::vector<std::string> said;
        for (const std::string& w : words)
            if (!w.empty()) said.push_back(w);
        std::string joined;
        for (const std::string& w : said) joined += (joined.empty() ? "" : "|") + w;
        if (said.size() < words.size()) return "[" + joined + "]";
        return said.size() == 1 ? joined : "(" + joined + ")";
    }

    static std::string then(const std::string& a, const std::string& b) {
        if (a.empty()) return b;
        if (b.empty()) return a;
        return a + " " + b;
    }

    std::string expression(int state) const {
        std::vector<std::string> alternatives;
        for (const Group& g : groups(state)) alternatives.push_back(then(choice(g.words), expression(g.to)));
        if (alternatives.empty()) return "";
        std::string joined;
        for (const std::string& a : alternatives) joined += (joined.empty() ? "" : " | ") + a;
        if (finals_.contains(state)) return "[" + joined + "]";
        return alternatives.size() == 1 ? joined : "(" + joined + ")";
    }

    void expand(int state, const std::string& prefix, std::vector<std::string>& out) const {
        auto sources = sources_.find(state);
        if (finals_.contains(state) || (sources != sources_.end() && sources->second.size() > 1)) {
            out.push_back(then(prefix, expression(state)));
            return;
        }
        for (const Group& g : groups(state)) expand(g.to, then(prefix, choice(g.words)), out);
    }

    std::map<int, int> in_;
    std::map<int, std::vector<const ToneArc*>> out_;
    std::map<int, std::set<int>> sources_;
    std::set<int> finals_;
};

}  // namespace

common::Result<void> add_demo_parts(Parts& parts) {
    const auto recipe = vokra::testing::home_command_recipe(vokra::testing::ToneModelKind::DynamicV1);
    std::string sentences;
    for (const std::string& line : Patterns(recipe.grammar).lines()) sentences += line + "\n";
    if (sentences.empty()) return std::unexpected(Error("the demonstration grammar gives no sentence"));
    parts["demo-sentences"] = "```\n" + sentences + "```\n";

    std::string rooms;
    for (const std::string& room : vokra::testing::home_rooms()) rooms += (rooms.empty() ? "" : ", ") + room;
    parts["demo-rooms"] = rooms + "\n";

    std::string words;
    const auto tones = vokra::testing::tone_model_recipe(vokra::testing::ToneModelKind::Static);
    for (const std::string& w : vokra::testing::tone_grammar_words(tones.grammar)) words += (words.empty() ? "" : ", ") + w;
    parts["demo-tone-words"] = words + "\n";

    std::string commands;
    for (const std::string& c : vokra::testing::home_commands()) commands += "- " + c + "\n";
    parts["demo-commands"] = commands;
    return {};
}

}  // namespace vokra::reference
