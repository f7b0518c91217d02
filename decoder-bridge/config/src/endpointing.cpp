/*
 * Parses a colon-separated text of five rules into a map keyed "rule1" to "rule5", and prints
 * floats, rules, the configuration and parse errors as debug text. parse_endpointing_rules splits
 * the text, passes the numbers of each rule to parse_f32 and stops at the first error, so a caller
 * gets a full configuration or none. Lookups by name rely on those generated keys.
 */
#include "vokra/decoder_bridge/endpointing.hpp"

#include <cmath>
#include <cstdlib>
#include <string>

#include <fmt/format.h>

#include "vokra/common/text.hpp"

namespace vokra::decoder_bridge {

// 5 formats as "5" and becomes "5.0", while 0.5 and 1e+20 already hold a '.' or an 'e' and stay
// unchanged. NaN and the infinities return early, or they would gain ".0" too.
std::string debug_f32(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    std::string s = fmt::format("{}", value);
    if (s.find_first_of(".e") == std::string::npos) s += ".0";
    return s;
}

std::string EndpointingRule::debug() const {
    return fmt::format(
        "EndpointingRule {{ must_contain_nonsilence: {}, min_trailing_silence: {}, max_relative_cost: {}, "
        "min_utterance_length: {} }}",
        must_contain_nonsilence, debug_f32(min_trailing_silence), debug_f32(max_relative_cost),
        debug_f32(min_utterance_length));
}

// Precondition: the name is a key of container, as "rule1" to "rule5" are after a successful
// parse. The reference points into the map and lasts only as long as that entry.
const EndpointingRule& EndpointingConfiguration::rule(std::string_view name) const {
    return container.find(std::string(name))->second;
}

bool EndpointingConfiguration::has_all_rules() const {
    for (const char* n : {"rule1", "rule2", "rule3", "rule4", "rule5"})
        if (container.count(n) == 0) return false;
    return true;
}

std::string EndpointingConfiguration::debug() const {
    std::string out = "EndpointingConfiguration { container: {";
    bool first = true;
    for (const auto& [name, r] : container) {
        out += first ? "" : ", ";
        first = false;
        out += fmt::format("\"{}\": {}", name, r.debug());
    }
    return out + "} }";
}

std::string EndpointingRulesError::debug() const {
    switch (kind) {
        case Kind::BadRulesCount: return "BadRulesCount";
        case Kind::BadParametersCount: return "BadParametersCount";
        case Kind::WrongFormat: break;
    }
    // float_error is read only for WrongFormat; the other kinds have returned by now.
    return fmt::format("WrongFormat(ParseFloatError {{ kind: {} }})",
                       float_error == FloatError::Empty ? "Empty" : "Invalid");
}

// Checks the whole text against a decimal grammar first, because strtof alone would skip leading
// spaces, accept hex and ignore trailing characters. "-1.5e3" passes; "+", "1e" and "0x10" are
// Invalid.
common::Result<float, EndpointingRulesError::FloatError> parse_f32(std::string_view text) {
    using FE = EndpointingRulesError::FloatError;
    if (text.empty()) return std::unexpected(FE::Empty);
    std::string_view rest = text;
    bool negative = false;
    if (rest[0] == '+' || rest[0] == '-') {
        negative = rest[0] == '-';
        rest.remove_prefix(1);
        if (rest.empty()) return std::unexpected(FE::Invalid);
    }
    if (rest == "inf") return negative ? -HUGE_VALF : HUGE_VALF;
    if (rest == "NaN") return std::nanf("");
    std::size_t i = 0, digits = 0;
    while (i < rest.size() && rest[i] >= '0' && rest[i] <= '9') ++i, ++digits;
    if (i < rest.size() && rest[i] == '.') {
        ++i;
        while (i < rest.size() && rest[i] >= '0' && rest[i] <= '9') ++i, ++digits;
    }
    // Digits on both sides of the point count together, so "5." and ".5" pass but "." fails.
    if (digits == 0) return std::unexpected(FE::Invalid);
    if (i < rest.size() && (rest[i] == 'e' || rest[i] == 'E')) {
        ++i;
        if (i < rest.size() && (rest[i] == '+' || rest[i] == '-')) ++i;
        std::size_t exp_digits = 0;
        while (i < rest.size() && rest[i] >= '0' && rest[i] <= '9') ++i, ++exp_digits;
        if (exp_digits == 0) return std::unexpected(FE::Invalid);
    }
    if (i != rest.size()) return std::unexpected(FE::Invalid);
    // strtof needs a terminating null, which a string_view doesn't guarantee. A value too large
    // for float, such as "1e99", comes back as infinity, not as an error.
    const std::string copy(text);
    return std::strtof(copy.c_str(), nullptr);
}

common::Result<EndpointingConfiguration, EndpointingRulesError> parse_endpointing_rules(std::string_view text) {
    using Kind = EndpointingRulesError::Kind;
    const auto rules = common::split(text, ':');
    if (rules.size() != 5) return std::unexpected(EndpointingRulesError{Kind::BadRulesCount});
    EndpointingConfiguration config;
    for (std::size_t i = 0; i < rules.size(); ++i) {
        const auto params = common::split(rules[i], ',');
        if (params.size() != 4) return std::unexpected(EndpointingRulesError{Kind::BadParametersCount});
        EndpointingRule rule;
        // Anything but "true", in whatever letter case, counts as false and raises no error.
        rule.must_contain_nonsilence = common::ascii_lower(params[0]) == "true";
        // The order must match the text: "false,5.0,inf,0.0" sets the three fields to 5.0,
        // infinity and 0.0.
        float* fields[] = {&rule.min_trailing_silence, &rule.max_relative_cost, &rule.min_utterance_length};
        for (std::size_t k = 0; k < 3; ++k) {
            auto value = parse_f32(params[k + 1]);
            if (!value) return std::unexpected(EndpointingRulesError{Kind::WrongFormat, value.error()});
            *fields[k] = *value;
        }
        config.container.emplace(fmt::format("rule{}", i + 1), rule);
    }
    return config;
}

}  // namespace vokra::decoder_bridge
