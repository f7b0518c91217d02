/*
 * Turns the operator's decoder settings from text into typed values and writes them over a model's
 * configuration. Reading resolves each key, parses its text, checks the range where there is one,
 * and stops at the first failure, so a partly filled record is never returned. Applying touches
 * just the values that are present and leaves the model's own in place for the rest. An absent
 * value therefore has to stay distinct from a zero or a false all the way through.
 */
#include "vokra/asr/overrides.hpp"

#include <cmath>

#include <fmt/format.h>

#include "vokra/common/log.hpp"

namespace vokra::asr {

namespace cli = vokra::common::cli;
namespace vlog = vokra::common::log;
using vokra::common::Error;

namespace {
constexpr const char* kOverridesModule = "vokra_asr_lib::parameters_overriding";

// The parser's message, and what the option takes.
Error failed_to_parse(std::string_view text, std::string_view accepted) {
    return Error(fmt::format("Failed to parse {}: {} is expected", text, accepted));
}
constexpr std::string_view kDecimal = "a decimal number (13.0)";
constexpr std::string_view kPositiveDecimal = "a decimal number above 0 (13.0)";
constexpr std::string_view kWholeNumber = "a whole number from 0 to 4294967295";
constexpr std::string_view kTrueOrFalse = "true or false";
constexpr std::string_view kRules =
    "five rules separated by \":\", each of four values separated by \",\" "
    "(false,4.0,inf,0.0:true,0.5,2.0,0.0:true,1.0,8.0,0.0:true,2.0,inf,0.0:false,0.0,inf,10.0)";
}  // namespace

// Tests presence, not value: use_final_probs set to false is still an override.
bool DecoderOverrides::empty() const {
    return !beam_size && !max_active && !min_active && !lattice_beam_size && !acoustic_scale && !use_final_probs &&
           !endpointing;
}

// Examples: 13.0 gives "13", 0.1 gives "0.1", and 0.00001, which fmt would show as "1e-05", gives
// "0.00001". Infinity and NaN come out as "inf" and "nan".
std::string plain_f32(float value) {
    if (!std::isfinite(value)) return fmt::format("{}", value);
    // Large floats are all whole numbers and leave here written out in full, so the exponent
    // handling below concerns small fractions.
    if (value == std::trunc(value)) return fmt::format("{:.0f}", value);
    std::string shortest = fmt::format("{}", value);
    if (shortest.find('e') == std::string::npos) return shortest;
    // Shortest digits, written out without an exponent.
    std::string fixed = fmt::format("{:.{}f}", value, 45);
    while (!fixed.empty() && fixed.back() == '0') fixed.pop_back();
    // Takes the fewest decimals that read back as the same float. For 0.00001 the first four
    // precisions give zeros, which read as 0, and the fifth matches. 45 places suffice: the
    // smallest step between floats is about 1.4e-45, and rounding there moves a value by less than
    // half of that.
    for (int precision = 1; precision <= 45; ++precision) {
        std::string candidate = fmt::format("{:.{}f}", value, precision);
        if (std::strtof(candidate.c_str(), nullptr) == value) return candidate;
    }
    return fixed;
}

// Changes the configuration in place and returns the same object. The endpointing rules sit beside
// the decoder settings in it, not among them.
vokra::decoder_bridge::ModelConfig& apply_decoder_overrides(vokra::decoder_bridge::ModelConfig& config,
                                                   const DecoderOverrides& overrides) {
    auto& dc = config.decoder_config;
    if (overrides.beam_size) {
        vlog::info(kOverridesModule, "Overriding beam_size: {}", plain_f32(*overrides.beam_size));
        dc.beam_size = *overrides.beam_size;
    }
    if (overrides.max_active) {
        vlog::info(kOverridesModule, "Overriding max_active : {}", *overrides.max_active);
        dc.max_active = *overrides.max_active;
    }
    if (overrides.min_active) {
        vlog::info(kOverridesModule, "Overriding min_active: {}", *overrides.min_active);
        dc.min_active = *overrides.min_active;
    }
    if (overrides.lattice_beam_size) {
        vlog::info(kOverridesModule, "Overriding lattice_beam_size: {}", plain_f32(*overrides.lattice_beam_size));
        dc.lattice_beam_size = *overrides.lattice_beam_size;
    }
    if (overrides.acoustic_scale) {
        vlog::info(kOverridesModule, "Overriding acoustic_scale: {}", plain_f32(*overrides.acoustic_scale));
        dc.acoustic_scale = *overrides.acoustic_scale;
    }
    if (overrides.use_final_probs) {
        vlog::info(kOverridesModule, "Overriding use_final_probs: {}", *overrides.use_final_probs);
        dc.use_final_probs = *overrides.use_final_probs;
    }
    if (overrides.endpointing) {
        vlog::info(kOverridesModule, "Overriding endpointing: {}", overrides.endpointing->debug());
        config.endpointing_rules = *overrides.endpointing;
    }
    return config;
}

// The outer result carries a failure, the inner optional an option that was not set. This checks
// the form of the text alone; the range is left to read_decoder_overrides.
common::Result<std::optional<float>> resolve_f32_option(const cli::CliContext& ctx, std::string_view key) {
    auto text = cli::resolve_option(ctx, key);
    if (!text) return std::unexpected(Error(text.error()));
    if (!*text) return std::nullopt;
    auto value = vokra::decoder_bridge::parse_f32(**text);
    if (!value) return std::unexpected(cli::invalid_option_value(key, failed_to_parse(**text, kDecimal)));
    return *value;
}

common::Result<std::optional<std::uint32_t>> resolve_u32_option(const cli::CliContext& ctx,
                                                                      std::string_view key) {
    auto text = cli::resolve_option(ctx, key);
    if (!text) return std::unexpected(Error(text.error()));
    if (!*text) return std::nullopt;
    auto value = cli::parse_u32_setting(**text);
    if (!value) return std::unexpected(cli::invalid_option_value(key, failed_to_parse(**text, kWholeNumber)));
    return *value;
}

// The order of the reads decides which error is reported when several settings are bad.
common::Result<std::optional<DecoderOverrides>> read_decoder_overrides(const cli::CliContext& ctx) {
    DecoderOverrides o;
    // A beam or a scale of 0 or below (or not finite) leaves the decoder
    // nothing to search: refused at start, not found out in every session.
    auto f32 = [&](std::string_view key, std::optional<float>& out) -> common::Result<void> {
        auto v = resolve_f32_option(ctx, key);
        if (!v) return std::unexpected(v.error());
        // Asking for a finite value above 0 and negating that refuses NaN and infinity along with
        // 0 and negatives. A beam_size of 0 is reported as "0 is out of range: a decimal number
        // above 0 (13.0) is expected".
        if (*v && !(std::isfinite(**v) && **v > 0.0f))
            return std::unexpected(cli::invalid_option_value(
                key, Error(fmt::format("{} is out of range: {} is expected", plain_f32(**v), kPositiveDecimal))));
        out = *v;
        return {};
    };
    // No range check beyond the type's own, so 0 is accepted here.
    auto u32 = [&](std::string_view key, std::optional<std::uint32_t>& out) -> common::Result<void> {
        auto v = resolve_u32_option(ctx, key);
        if (!v) return std::unexpected(v.error());
        out = *v;
        return {};
    };
    if (auto r = f32("beam_size", o.beam_size); !r) return std::unexpected(r.error());
    if (auto r = u32("max_active", o.max_active); !r) return std::unexpected(r.error());
    if (auto r = u32("min_active", o.min_active); !r) return std::unexpected(r.error());
    if (auto r = f32("lattice_beam_size", o.lattice_beam_size); !r) return std::unexpected(r.error());
    if (auto r = f32("acoustic_scale", o.acoustic_scale); !r) return std::unexpected(r.error());

    auto final_probs = cli::resolve_option(ctx, "use_final_probs");
    if (!final_probs) return std::unexpected(Error(final_probs.error()));
    // The command line is asked first, so the flag wins over a configured "false". The matches
    // pointer may be null, in which case the resolved text decides.
    if (ctx.matches && ctx.matches->count("use_final_probs") > 0) {
        // The flag has no value: given on the command line it switches final probabilities on.
        o.use_final_probs = true;
    } else if (*final_probs) {
        // The match is exact: "True" or "1" is refused.
        if (**final_probs == "true")
            o.use_final_probs = true;
        else if (**final_probs == "false")
            o.use_final_probs = false;
        else
            return std::unexpected(
                cli::invalid_option_value("use_final_probs", failed_to_parse(**final_probs, kTrueOrFalse)));
    }

    auto rules = cli::resolve_option(ctx, "endpointing");
    if (!rules) return std::unexpected(Error(rules.error()));
    if (*rules) {
        auto parsed = vokra::decoder_bridge::parse_endpointing_rules(**rules);
        if (!parsed) return std::unexpected(cli::invalid_option_value("endpointing", failed_to_parse(**rules, kRules)));
        o.endpointing = std::move(*parsed);
    }
    // An empty record is returned as absent, so callers need a single test to know whether there
    // is anything to apply.
    if (o.empty()) return std::nullopt;
    return o;
}

}  // namespace vokra::asr
