// Injection of new values into a parser.
#include <fmt/format.h>

#include "vokra/gazetteer/parser.hpp"

namespace vokra::gazetteer {

namespace {

// Injected values are tracked by resolved index, so that a value the parser
// was shipped with stays when the same text was injected too. A parser whose
// file has no such record falls back, once, to every index whose text was
// injected: the only knowledge its file holds.
IndexSet& tracked_injections(Parser& parser) {
    if (!parser.injected_indexes) {
        std::vector<std::uint32_t> found;
        if (!parser.injected_values.empty()) {
            for (const auto& [index, text] : parser.resolved_symbol_table.index_to_resolved)
                if (parser.injected_values.contains(text)) found.push_back(index);
        }
        parser.injected_indexes = IndexSet::from_unsorted(std::move(found));
    }
    return *parser.injected_indexes;
}

// Takes out every value earlier injections added, and the tokens that no
// remaining value uses. Index counters do not move back.
ParserResult<void> remove_injected_values(Parser& parser) {
    IndexSet& injected = tracked_injections(parser);
    IndexHashSet tokens_to_remove;
    for (std::uint32_t r : injected) {
        if (!parser.resolved_symbol_table.remove_index(r)) continue;
        auto entry = parser.resolved_value_to_tokens.find(r);
        // A value whose raw text held no token has no entry: nothing links to it.
        if (entry == parser.resolved_value_to_tokens.end()) continue;
        std::vector<std::uint32_t> tokens = std::move(entry->second.tokens);
        parser.resolved_value_to_tokens.erase(entry);
        for (std::uint32_t t : tokens) {
            auto values = parser.get_resolved_values(t);
            if (!values) return std::unexpected(std::move(values.error()));
            (*values)->erase(r);
            if ((*values)->empty()) tokens_to_remove.insert(t);
        }
    }
    injected.clear();
    if (tokens_to_remove.empty()) return {};
    // One pass over the token table instead of a scan per removed token.
    auto& table = parser.tokens_symbol_table.string_to_index;
    for (auto it = table.begin(); it != table.end();) {
        if (tokens_to_remove.contains(it->second))
            it = table.erase(it);
        else
            ++it;
    }
    for (std::uint32_t t : tokens_to_remove) parser.token_to_resolved_values.erase(t);
    return {};
}

}  // namespace

ParserResult<void> Parser::inject_new_values(std::vector<GazetteerValue> values, bool from_vanilla) {
    if (from_vanilla) {
        if (auto removed = remove_injected_values(*this); !removed) return removed;
    }
    IndexSet& injected = tracked_injections(*this);

    // Earlier values rank after the new ones.
    auto n = static_cast<std::uint32_t>(values.size());
    if (n > 0) {
        for (const auto& [r, text] : resolved_symbol_table.index_to_resolved) {
            auto entry = resolved_value_to_tokens.find(r);
            if (entry != resolved_value_to_tokens.end()) entry->second.rank += n;
        }
    }

    for (std::size_t i = 0; i < values.size(); ++i) {
        GazetteerValue& value = values[i];
        std::uint32_t r = resolved_symbol_table.add_symbol(value.resolved_value);
        WhitespaceTokenizer tokens(value.raw_value);
        while (auto token = tokens.next()) {
            std::uint32_t t = tokens_symbol_table.add_symbol(std::move(token->text));
            token_to_resolved_values[t].insert(r);
            auto [entry, created] = resolved_value_to_tokens.try_emplace(r);
            if (created) entry->second.rank = static_cast<std::uint32_t>(i);
            entry->second.tokens.push_back(t);
        }
        injected_values.insert(std::move(value.resolved_value));
        injected.insert(r);
    }

    compute_stop_words();
    compute_edge_cases();
    return {};
}

}  // namespace vokra::gazetteer
