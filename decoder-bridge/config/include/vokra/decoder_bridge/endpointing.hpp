#pragma once
// Endpointing rules: when the decoding library may consider an utterance
// ended. Five rules, written on one line as
// "must,trailing,cost,length:..." (five rules separated by ':', four fields
// separated by ',').

#include <expected>
#include <map>
#include <string>
#include <string_view>
#include "vokra/common/error.hpp"

namespace vokra::decoder_bridge {

struct EndpointingRule {
    bool must_contain_nonsilence = false;
    float min_trailing_silence = 0;
    float max_relative_cost = 0;
    float min_utterance_length = 0;

    bool operator==(const EndpointingRule&) const = default;
    // EndpointingRule { must_contain_nonsilence: false, min_trailing_silence: 4.0, ... }
    std::string debug() const;
};

struct EndpointingConfiguration {
    std::map<std::string, EndpointingRule> container;

    // The rule of that name; the name must be present (see has_all_rules).
    const EndpointingRule& rule(std::string_view name) const;
    // True when "rule1" to "rule5" are all present.
    bool has_all_rules() const;
    std::string debug() const;
};

struct EndpointingRulesError {
    enum class Kind { WrongFormat, BadRulesCount, BadParametersCount };
    enum class FloatError { Empty, Invalid };
    Kind kind;
    FloatError float_error = FloatError::Invalid;  // WrongFormat only
    // "BadRulesCount", "BadParametersCount", "WrongFormat(ParseFloatError { kind: Empty })".
    std::string debug() const;
};

// The five rules used when a model says nothing about endpointing.
inline constexpr std::string_view kDefaultEndpointingRules =
    "false,4.0,inf,0.0:true,0.5,2.0,0.0:true,1.0,8.0,0.0:true,2.0,inf,0.0:false,0.0,inf,10.0";

common::Result<EndpointingConfiguration, EndpointingRulesError> parse_endpointing_rules(std::string_view text);

// A 32-bit float in plain decimal notation ("1e1", "-inf", "+2", "NaN").
common::Result<float, EndpointingRulesError::FloatError> parse_f32(std::string_view text);

// Debug form of a float: shortest text that reads back, whole numbers with ".0", inf, NaN.
std::string debug_f32(float value);

}  // namespace vokra::decoder_bridge
