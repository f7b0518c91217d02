/*
 * Builds BridgeError values, each pairing a kind with a fixed or formatted message. Many factories
 * also move a lower-level error in as the cause, so nested calls form a chain from the broad
 * failure down to its origin. Two of them store the affected paths as well, and check_utf8 turns a
 * fault found in raw bytes into one of these errors.
 */
#include "vokra/decoder_bridge/errors.hpp"

#include <fmt/format.h>

#include "vokra/common/utf8.hpp"

namespace vokra::decoder_bridge {

using Kind = BridgeErrorKind;

// The separator goes before every item but the first, so an empty list gives "[]" and one item has
// no comma.
std::string quoted_list(const std::vector<std::string>& items) {
    std::string out = "[";
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i != 0) out += ", ";
        out += debug_quoted(items[i]);
    }
    return out + "]";
}

// A missing error_len means the bytes ended in the middle of a character. With valid_up_to 3 and
// error_len 1 the text is "invalid utf-8 sequence of 1 bytes from index 3".
BridgeError BridgeError::invalid_utf8(std::size_t valid_up_to, std::optional<std::size_t> error_len) {
    return {Kind::InvalidUtf8,
            error_len ? fmt::format("invalid utf-8 sequence of {} bytes from index {}", *error_len, valid_up_to)
                      : fmt::format("incomplete utf-8 byte sequence from index {}", valid_up_to)};
}

// Returns nullopt when the bytes are valid UTF-8. Only the first fault is reported, and its offset
// becomes valid_up_to.
std::optional<BridgeError> check_utf8(std::string_view bytes) {
    const auto fault = common::first_utf8_fault(bytes);
    if (!fault) return std::nullopt;
    // A truncated sequence passes no length, which selects the "incomplete" wording in
    // invalid_utf8.
    if (fault->truncated) return BridgeError::invalid_utf8(fault->offset, std::nullopt);
    return BridgeError::invalid_utf8(fault->offset, fault->length);
}

BridgeError BridgeError::regex_syntax(std::string text) { return {Kind::RegexSyntax, std::move(text)}; }
BridgeError BridgeError::not_utf8_text(std::string text) { return {Kind::NotUtf8Text, std::move(text)}; }

BridgeError BridgeError::nul_in_text(NulError e) { return {Kind::NulInText, "Conversion to string ", std::move(e)}; }
BridgeError BridgeError::library_text_not_utf8(BridgeError invalid_utf8) {
    // The message copies the cause's text, so it must be built before invalid_utf8 is moved from
    // on the next line.
    std::string message = "conversion to UTF-8 string failed: " + invalid_utf8.message();
    return {Kind::LibraryTextNotUtf8, std::move(message), std::move(invalid_utf8)};
}
BridgeError BridgeError::library_fault(std::string text) { return {Kind::LibraryFault, std::move(text)}; }

// The package that states the requirement in the mismatch text.
static constexpr std::string_view kBridgePackage = "decoder-bridge";

// Both versions appear only inside the message text; no cause is attached, so callers can't read
// them back as separate values.
BridgeError BridgeError::version_mismatch(std::string_view requirement, const common::Version& current) {
    return {Kind::VersionMismatch, fmt::format("libvokra_kaldi version is {} but {} requires {}", current.to_string(),
                                               kBridgePackage, requirement)};
}
BridgeError BridgeError::version_not_semver(Error parse_error) {
    return {Kind::VersionNotSemver, "Version isn't semver compatible", std::move(parse_error)};
}

BridgeError BridgeError::ffi(BridgeError e) { return {Kind::Ffi, "An FFI error occurred", std::move(e)}; }
BridgeError BridgeError::linked_library(BridgeError e) {
    return {Kind::LinkedLibrary, "Linked version mismatch", std::move(e)};
}
// The argument is not kept: the result has no cause, and the chain ends here.
BridgeError BridgeError::conversion(const BridgeError&) {
    return {Kind::Conversion, "Can't convert into UTF-8 string"};
}
BridgeError BridgeError::unrecoverable(BridgeError e) {
    return {Kind::Unrecoverable, "An unrecoverable error occurred", std::move(e)};
}
BridgeError BridgeError::internal(std::string text) { return {Kind::Internal, std::move(text)}; }

// The parameter name tells which error is expected as the cause, but its type accepts a
// BridgeError of whatever kind, so callers must pass the right one.
BridgeError BridgeError::regex_failed(BridgeError regex_syntax) {
    return {Kind::RegexFailed, "Regex postprocessor failed to load", std::move(regex_syntax)};
}
BridgeError BridgeError::config_deserialize(Error json_error) {
    return {Kind::ConfigDeserialize, "Configuration can't be deserialized", std::move(json_error)};
}
// Adds one more level: given a RegexFailed error that wraps a RegexSyntax one, the chain becomes
// ConfigPostprocessor, RegexFailed, RegexSyntax.
BridgeError BridgeError::config_postprocessor(BridgeError regex_failed) {
    return {Kind::ConfigPostprocessor, "An error occurred with postprocessor(s)", std::move(regex_failed)};
}
BridgeError BridgeError::ivector_parameters(Error json_error) {
    return {Kind::IvectorParameters, "A problem occurred with Ivector parameters", std::move(json_error)};
}

// Builds a named object instead of returning braces, because paths_ is filled after construction.
// The message quotes the path first, since the move then takes its contents.
BridgeError BridgeError::resource_not_found(std::string path) {
    BridgeError out(Kind::ResourceNotFound, "Resource not found at path: " + debug_quoted(path));
    out.paths_.push_back(std::move(path));
    return out;
}
BridgeError BridgeError::resource_io(IoError e) { return {Kind::ResourceIo, "An I/O error occurred", std::move(e)}; }
BridgeError BridgeError::missing_files(std::vector<std::string> paths) {
    // The message must be formatted before paths is moved into paths_. Both keep the caller's
    // order.
    BridgeError out(Kind::MissingFiles, "Missing following file(s) " + quoted_list(paths));
    out.paths_ = std::move(paths);
    return out;
}

BridgeError BridgeError::corrupted() { return {Kind::Corrupted, "Model seems corrupted"}; }
// given is the model's own version and compatible the highest one accepted; swapping the two would
// still compile, as both have the same type.
BridgeError BridgeError::version_not_supported(std::uint32_t given, std::uint32_t compatible) {
    return {Kind::VersionNotSupported,
            fmt::format("Model version {} not supported. Support up to {}", given, compatible)};
}
BridgeError BridgeError::configuration(BridgeError e) {
    return {Kind::Configuration, "A problem occurred with model configuration", std::move(e)};
}
BridgeError BridgeError::ivector(BridgeError e) {
    return {Kind::Ivector, "A problem occurred with ivector parameters", std::move(e)};
}
BridgeError BridgeError::bad_resources(BridgeError e) {
    return {Kind::BadResources, "A problem occurred with resources", std::move(e)};
}
BridgeError BridgeError::decoder_model(BridgeError e) {
    return {Kind::DecoderModel, "Decoder failed because of a model error", std::move(e)};
}
// The text is copied into the message, so the caller's view need not outlive this call.
BridgeError BridgeError::bad_parameter(std::string_view text) {
    return {Kind::BadParameter, fmt::format("A bad parameter was passed: {}", text)};
}

}  // namespace vokra::decoder_bridge
