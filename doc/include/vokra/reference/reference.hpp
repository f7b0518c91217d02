#pragma once
// The parts of the reference pages under doc/ that the code holds: the
// topics each program publishes and subscribes to with their payloads, the
// settings and their defaults, the injection request's operations and
// limits, what the demonstration assistant hears. A page keeps each part
// between the lines "<!-- generated: NAME -->" and "<!-- end: NAME -->";
// the rest of the page is written by hand.

#include <expected>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "vokra/common/error.hpp"

namespace vokra::reference {

// The pages, file names under doc/.
inline constexpr std::string_view kPages[] = {"bus.md", "settings.md", "injection-request.md", "demo-assistant.md"};

// Every generated part, by name. Fails when the code's lists and the
// descriptions kept beside them here disagree (a field or setting without
// one, or one describing what the code no longer has).
common::Result<std::map<std::string, std::string>> generated_parts();

// The page with each generated part replaced by `parts`' text. Fails on a
// part that is opened and not closed, or whose name `parts` lacks.
common::Result<std::string> regenerate(std::string_view page,
                                                             const std::map<std::string, std::string>& parts);

// The example payload of one record of the bus page, with a check that a
// text reads back as the record the example was written from.
struct PayloadExample {
    std::string record;
    std::string json;
    std::function<common::Result<bool>(std::string_view)> reads_back;
};
std::vector<PayloadExample> payload_examples();

// The configuration keys a section of the settings file may hold: every
// program's own options with the shared ones ("vokra-common": the shared
// ones), without those read from the command line only.
std::vector<std::string> settings_keys(std::string_view section);

// The text of every fenced block of `language` ("toml", "json") in a page.
std::vector<std::string> fenced_blocks(std::string_view page, std::string_view language);

}  // namespace vokra::reference
