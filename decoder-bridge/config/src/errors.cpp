#include "vokra/decoder_bridge/errors.hpp"

#include <cstring>

#include <fmt/format.h>

#include "vokra/common/utf8.hpp"

namespace vokra::decoder_bridge {

std::string quoted_list(const std::vector<std::string>& items) {
    std::string out = "[";
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i != 0) out += ", ";
        out += debug_quoted(items[i]);
    }
    return out + "]";
}

Utf8Error::Utf8Error(std::size_t valid_up_to, std::optional<std::size_t> error_len)
    : Error(error_len ? fmt::format("invalid utf-8 sequence of {} bytes from index {}", *error_len, valid_up_to)
                      : fmt::format("incomplete utf-8 byte sequence from index {}", valid_up_to)),
      valid_up_to_(valid_up_to),
      error_len_(error_len) {}

std::optional<Utf8Error> check_utf8(std::string_view bytes) {
    const auto fault = common::first_utf8_fault(bytes);
    if (!fault) return std::nullopt;
    if (fault->truncated) return Utf8Error(fault->offset, std::nullopt);
    return Utf8Error(fault->offset, fault->length);
}

FfiError FfiError::nul(NulError e) {
    FfiError out(Kind::Nul, "Conversion to string ");
    out.set_cause(std::move(e));
    return out;
}
FfiError FfiError::conversion(Utf8Error e) {
    FfiError out(Kind::Conversion, "conversion to UTF-8 string failed: " + e.message());
    out.set_cause(std::move(e));
    return out;
}
FfiError FfiError::custom(std::string text) { return FfiError(Kind::Custom, std::move(text)); }

// The package that states the requirement in the mismatch text.
static constexpr std::string_view kBridgePackage = "decoder-bridge";

VersionError VersionError::mismatch(std::string requirement, common::Version current) {
    VersionError out(Kind::Mismatch, fmt::format("libvokra_kaldi version is {} but {} requires {}",
                                                 current.to_string(), kBridgePackage, requirement));
    out.requirement_ = std::move(requirement);
    out.current_ = std::move(current);
    return out;
}
VersionError VersionError::semver(Error parse_error) {
    VersionError out(Kind::SemVer, "Version isn't semver compatible");
    out.set_cause(std::move(parse_error));
    return out;
}

UnrecoverableError UnrecoverableError::ffi(FfiError e) {
    UnrecoverableError out(Kind::Ffi, "An FFI error occurred");
    out.set_cause(std::move(e));
    return out;
}
UnrecoverableError UnrecoverableError::linked_library(VersionError e) {
    UnrecoverableError out(Kind::LinkedLibrary, "Linked version mismatch");
    out.set_cause(std::move(e));
    return out;
}
UnrecoverableError UnrecoverableError::conversion(ConversionError) {
    // The text stays out of the chain: the message says it all.
    return UnrecoverableError(Kind::Conversion, "Can't convert into UTF-8 string");
}
UnrecoverableError UnrecoverableError::other(std::string text) { return UnrecoverableError(Kind::Other, std::move(text)); }

PostprocessorError PostprocessorError::regex_failed(RegexError e) {
    PostprocessorError out("Regex postprocessor failed to load");
    out.set_cause(std::move(e));
    return out;
}

ModelConfigError ModelConfigError::deserialize(Error json_error) {
    ModelConfigError out(Kind::Deserialize, "Configuration can't be deserialized");
    out.set_cause(std::move(json_error));
    return out;
}
ModelConfigError ModelConfigError::postprocessor(PostprocessorError e) {
    ModelConfigError out(Kind::Postprocessor, "An error occurred with postprocessor(s)");
    out.set_cause(std::move(e));
    return out;
}

IvectorError::IvectorError(Error json_error) : Error("A problem occurred with Ivector parameters") {
    set_cause(std::move(json_error));
}

ResourcesError ResourcesError::not_found(std::string path) {
    ResourcesError out(Kind::NotFound, "Resource not found at path: " + debug_quoted(path));
    out.paths_.push_back(std::move(path));
    return out;
}
ResourcesError ResourcesError::io(IoError e) {
    ResourcesError out(Kind::Io, "An I/O error occurred");
    out.set_cause(std::move(e));
    return out;
}
ResourcesError ResourcesError::missing_files(std::vector<std::string> paths) {
    ResourcesError out(Kind::MissingFiles, "Missing following file(s) " + quoted_list(paths));
    out.paths_ = std::move(paths);
    return out;
}

ModelError ModelError::corrupted() { return ModelError(Kind::Corrupted, "Model seems corrupted"); }
ModelError ModelError::version_not_supported(std::uint32_t given, std::uint32_t compatible) {
    return ModelError(Kind::VersionNotSupported,
                      fmt::format("Model version {} not supported. Support up to {}", given, compatible));
}
ModelError ModelError::configuration(ModelConfigError e) {
    ModelError out(Kind::Configuration, "A problem occurred with model configuration");
    out.set_cause(std::move(e));
    return out;
}
ModelError ModelError::ivector(IvectorError e) {
    ModelError out(Kind::Ivector, "A problem occurred with ivector parameters");
    out.set_cause(std::move(e));
    return out;
}
ModelError ModelError::bad_resources(ResourcesError e) {
    ModelError out(Kind::BadResources, "A problem occurred with resources");
    out.set_cause(std::move(e));
    return out;
}
ModelError ModelError::unrecoverable(UnrecoverableError e) {
    ModelError out(Kind::Unrecoverable, "An unrecoverable error occurred");
    out.set_cause(std::move(e));
    return out;
}

DecoderError DecoderError::model(ModelError e) {
    DecoderError out(Kind::Model, "Decoder failed because of a model error");
    out.set_cause(std::move(e));
    return out;
}
DecoderError DecoderError::bad_parameter(std::string text) {
    return DecoderError(Kind::BadParameter, "A bad parameter was passed: " + text);
}
DecoderError DecoderError::unrecoverable(UnrecoverableError e) {
    DecoderError out(Kind::Unrecoverable, "An unrecoverable error occurred");
    out.set_cause(std::move(e));
    return out;
}

}  // namespace vokra::decoder_bridge
