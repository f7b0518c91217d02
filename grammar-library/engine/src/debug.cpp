/*
 * Renders a rule set's symbols, or a parsed sentence, as text that is returned rather than
 * printed. Both debug entry points first build the language's rules through the registry and pass
 * a failure on as their own error. debug_sentence then parses, writes a header and appends
 * dump_parse, which lists the stash values in order, each followed by its node tree.
 */
#include "grammar/engine/debug.hpp"

#include <fmt/format.h>

#include "vokra/common/text.hpp"

namespace grammar {

namespace {

// Appends one line for `n`, then its subtree in pre-order, so a parent comes right before its
// first child.
void tree_lines(const Node& n, const SymbolTable& symbols, const MappedText& text, int depth, std::string& out) {
    const ByteRange r = text.original_range(n.byte_range);
    // The empty string padded to `depth * 2` makes the indent: depth 1 gives two spaces, depth 3
    // gives six.
    out += fmt::format("{:{}}{} [{}..{}] \"{}\"", "", depth * 2, vokra::common::escape_control(symbols.text(n.rule_sym)),
                       r.start, r.end, vokra::common::escape_control(text.original_slice(n.byte_range)));
    if (n.payload != kNoGrain) {
        // A payload that maps to no grain adds nothing to the line.
        if (auto g = grain_from_code(n.payload)) out += fmt::format(" grain {}", grain_name(*g));
    }
    out += '\n';
    for (const auto& c : n.children) tree_lines(*c, symbols, text, depth + 1, out);
}

}  // namespace

// `symbols` must belong to the rule set that produced `parse`, since the nodes carry symbol ids
// that are looked up in it.
std::string dump_parse(const SentenceParse& parse, const SymbolTable& symbols, const NodeScorer& scorer) {
    std::string out;
    const auto& values = parse.stash.values();
    for (std::size_t i = 0; i < values.size(); ++i) {
        const auto& pn = values[i];
        const ByteRange r = parse.original_range(*pn.root_node);
        out += fmt::format("#{} {} {} [{}..{}] \"{}\"", i, dimension_kind_name(pn.value.kind()),
                           vokra::common::escape_control(debug_text(pn.value)), r.start, r.end,
                           vokra::common::escape_control(parse.original_text(*pn.root_node)));
        // The scorer may be empty, and it may have no score for a value; either way the suffix is
        // left out.
        if (scorer) {
            if (auto s = scorer(pn)) out += fmt::format(" (score {})", *s);
        }
        out += '\n';
        std::string tree;
        // Starting at depth 1 sets the tree under its unindented "#i" line.
        tree_lines(*pn.root_node, symbols, parse.text, 1, tree);
        out += tree;
    }
    return out;
}

namespace {

GrammarResult<RuleSet> build_registered(const LanguageRegistry& registry, Language language) {
    const LanguageEntry* entry = registry.find(language);
    // An entry registered without a builder counts as an unknown language.
    if (entry == nullptr || !entry->build_rules) {
        return std::unexpected(message_error(fmt::format("no rule set for language {}", language_code(language))));
    }
    return entry->build_rules();
}

}  // namespace

GrammarResult<std::string> debug_symbols(const LanguageRegistry& registry, Language language) {
    auto rules = build_registered(registry, language);
    if (!rules) return std::unexpected(std::move(rules).error());
    return dump_symbol_table(rules->symbols());
}

// `reference` and `zone` are only echoed in the header; neither the parse nor the scorer receives
// them.
GrammarResult<std::string> debug_sentence(const LanguageRegistry& registry, Language language,
                                          std::string_view sentence, std::string_view reference,
                                          std::string_view zone, const NodeScorer& scorer) {
    auto rules = build_registered(registry, language);
    if (!rules) return std::unexpected(std::move(rules).error());
    auto parse = parse_sentence(*rules, sentence, parses_without_white_space(language));
    if (!parse) return std::unexpected(std::move(parse).error());
    std::string out = fmt::format("language {}\nreference {} ({})\nsentence \"{}\"\nrules {} terminal, {} composition, {} symbols\n",
                                  language_code(language), vokra::common::escape_control(reference),
                                  vokra::common::escape_control(zone),
                                  vokra::common::escape_control(sentence), rules->terminal_rules().size(),
                                  rules->composition_rules().size(), rules->symbols().size());
    out += fmt::format("stash {} values\n", parse->stash.size());
    out += dump_parse(*parse, rules->symbols(), scorer);
    return out;
}

}  // namespace grammar
