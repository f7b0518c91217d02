/*
 * Collects the generated texts in a map by part name and writes them into pages between pairs of
 * marker comments. Each add function puts its entries into the map, and the first one to fail ends
 * the collection with its error. The page rewriter then looks up every opening marker's name in
 * that map, replaces what stands before the matching closing marker and keeps both markers, so its
 * result can be regenerated again. The other functions format JSON and table cells for the parts,
 * and pull fenced code blocks out of a page.
 */
#include "vokra/reference/reference.hpp"

#include <algorithm>

#include "parts.hpp"

namespace vokra::reference {

namespace json = vokra::common::json;
using vokra::common::Error;

namespace {

constexpr std::string_view kOpen = "<!-- generated: ";
constexpr std::string_view kClose = "<!-- end: ";
constexpr std::string_view kEnd = " -->";

// Appends at the current position without padding the first line, because the caller has already
// written the key or the indentation. Only the inner lines and the closing bracket are indented
// here.
void pretty(const json::Value& v, int indent, std::string& out) {
    const std::string pad(static_cast<std::size_t>(indent) + 2, ' ');
    if (v.is_object() && !v.as_object().empty()) {
        out += "{\n";
        bool first = true;
        for (const auto& [key, member] : v.as_object()) {
            out += (first ? "" : ",\n") + pad + json::Value(key).dump() + ": ";
            pretty(member, indent + 2, out);
            first = false;
        }
        out += '\n';
        out.append(static_cast<std::size_t>(indent), ' ');
        out += '}';
        return;
    }
    // An array is broken over lines when an element is an object, even an empty one, or a
    // non-empty array. So [1, 2] stays on one line and [[1], [2]] does not.
    const bool nested = v.is_array() && std::any_of(v.as_array().begin(), v.as_array().end(), [](const json::Value& e) {
                            return e.is_object() || (e.is_array() && !e.as_array().empty());
                        });
    if (nested) {
        out += "[\n";
        bool first = true;
        for (const json::Value& e : v.as_array()) {
            out += (first ? "" : ",\n") + pad;
            pretty(e, indent + 2, out);
            first = false;
        }
        out += '\n';
        out.append(static_cast<std::size_t>(indent), ' ');
        out += ']';
        return;
    }
    std::string compact = v.dump();
    // One line, with the usual space after each separator.
    std::string spaced;
    bool in_string = false;
    for (std::size_t i = 0; i < compact.size(); ++i) {
        const char c = compact[i];
        spaced += c;
        if (c == '"' && (i == 0 || compact[i - 1] != '\\')) in_string = !in_string;
        // Separators inside strings are left alone: ["a,b",1] becomes ["a,b", 1].
        if (!in_string && (c == ',' || c == ':')) spaced += ' ';
    }
    out += spaced;
}

}  // namespace

std::string table_cell(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '|')
            out += "\\|";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
    return out;
}

std::string pretty_json(const json::Value& value) {
    std::string out;
    pretty(value, 0, out);
    return out;
}

common::Result<std::map<std::string, std::string>> generated_parts() {
    Parts parts;
    for (auto add : {add_bus_parts, add_settings_parts, add_injection_parts, add_demo_parts})
        if (auto added = add(parts); !added) return std::unexpected(added.error());
    return parts;
}

common::Result<std::string> regenerate(std::string_view page, const std::map<std::string, std::string>& parts) {
    std::string out;
    std::size_t at = 0;
    while (true) {
        const std::size_t open = page.find(kOpen, at);
        if (open == std::string_view::npos) break;
        const std::size_t name_end = page.find(kEnd, open);
        if (name_end == std::string_view::npos) return std::unexpected(Error("a generated part without its name's end"));
        const std::string name(page.substr(open + kOpen.size(), name_end - open - kOpen.size()));
        // The closing marker is searched for with the part's own name, so one that belongs to
        // another part does not match.
        const std::string close = std::string(kClose) + name + std::string(kEnd);
        const std::size_t closing = page.find(close, name_end);
        if (closing == std::string_view::npos)
            return std::unexpected(Error("the generated part " + name + " is not closed (" + close + ")"));
        auto part = parts.find(name);
        if (part == parts.end()) return std::unexpected(Error("no generated part is named " + name));
        const std::size_t body = name_end + kEnd.size() + 1;  // after the line that opens it
        out += page.substr(at, body - at);
        out += part->second;
        // Resuming at the closing marker drops the old body, and the marker itself is copied by
        // the next round or by the final append.
        at = closing;
    }
    out += page.substr(at);
    return out;
}

std::vector<std::string> fenced_blocks(std::string_view page, std::string_view language) {
    std::vector<std::string> out;
    const std::string open = "```" + std::string(language) + "\n";
    std::size_t at = 0;
    while ((at = page.find(open, at)) != std::string_view::npos) {
        const std::size_t start = at + open.size();
        // Starts at the newline that ends the opening line, so an empty block is found too: end is
        // then start - 1 and the length below is 0.
        const std::size_t end = page.find("\n```", start - 1);
        if (end == std::string_view::npos) break;
        out.emplace_back(page.substr(start, end + 1 - start));
        // Steps over the newline and the three backticks, or with an empty language the closing
        // fence would be taken for the next opening one.
        at = end + 4;
    }
    return out;
}

}  // namespace vokra::reference
