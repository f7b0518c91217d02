#pragma once
// Errors of the decoder bridge. Each is a vokra::common::Error whose
// message() is its own display text and whose cause() is the inner error,
// with a kind to tell the variants apart.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "vokra/common/error.hpp"
#include "vokra/common/io_error.hpp"
#include "vokra/common/text.hpp"
#include "vokra/common/semver.hpp"

namespace vokra::decoder_bridge {

using common::Error;

// Text as a debug string: between double quotes, with \" \\ \n \r \t \0
// and \u{..} for other control characters.
using vokra::common::debug_quoted;
// A list of quoted texts: ["a", "b"].
std::string quoted_list(const std::vector<std::string>& items);

// ---- payloads from outside the bridge -----------------------------------

// Bytes that are not UTF-8: where the valid part ends and how long the bad
// sequence is (none when the text ends in the middle of a sequence).
class Utf8Error : public Error {
public:
    Utf8Error(std::size_t valid_up_to, std::optional<std::size_t> error_len);
    std::size_t valid_up_to() const { return valid_up_to_; }
    std::optional<std::size_t> error_len() const { return error_len_; }

private:
    std::size_t valid_up_to_;
    std::optional<std::size_t> error_len_;
};

// Checks bytes for UTF-8; the error describes the first bad sequence.
std::optional<Utf8Error> check_utf8(std::string_view bytes);

// A text meant for the library holds a NUL byte; an operating-system error.
using common::IoError;
using common::NulError;

// A regular expression that does not compile.
class RegexError : public Error {
public:
    using Error::Error;
};

// ---- the bridge's own kinds ----------------------------------------------

class ConversionError : public Error {
public:
    explicit ConversionError(std::string text) : Error(std::move(text)) {}
    const std::string& text() const { return message(); }
};

class FfiError : public Error {
public:
    enum class Kind { Nul, Conversion, Custom };
    static FfiError nul(NulError e);
    static FfiError conversion(Utf8Error e);
    static FfiError custom(std::string text);
    Kind kind() const { return kind_; }

private:
    FfiError(Kind kind, std::string message) : Error(std::move(message)), kind_(kind) {}
    Kind kind_;
};

class VersionError : public Error {
public:
    enum class Kind { Mismatch, SemVer };
    // requirement: its text form, e.g. "^0.24.3".
    static VersionError mismatch(std::string requirement, common::Version current);
    static VersionError semver(Error parse_error);
    Kind kind() const { return kind_; }
    const std::string& requirement() const { return requirement_; }
    const std::optional<common::Version>& current() const { return current_; }

private:
    VersionError(Kind kind, std::string message) : Error(std::move(message)), kind_(kind) {}
    Kind kind_;
    std::string requirement_;
    std::optional<common::Version> current_;
};

class UnrecoverableError : public Error {
public:
    enum class Kind { Ffi, LinkedLibrary, Conversion, Other };
    static UnrecoverableError ffi(FfiError e);
    static UnrecoverableError linked_library(VersionError e);
    static UnrecoverableError conversion(ConversionError e);
    static UnrecoverableError other(std::string text);
    Kind kind() const { return kind_; }

private:
    UnrecoverableError(Kind kind, std::string message) : Error(std::move(message)), kind_(kind) {}
    Kind kind_;
};

class PostprocessorError : public Error {
public:
    enum class Kind { RegexFailed };
    static PostprocessorError regex_failed(RegexError e);
    Kind kind() const { return Kind::RegexFailed; }

private:
    explicit PostprocessorError(std::string message) : Error(std::move(message)) {}
};

class ModelConfigError : public Error {
public:
    enum class Kind { Deserialize, Postprocessor };
    static ModelConfigError deserialize(Error json_error);
    static ModelConfigError postprocessor(PostprocessorError e);
    Kind kind() const { return kind_; }

private:
    ModelConfigError(Kind kind, std::string message) : Error(std::move(message)), kind_(kind) {}
    Kind kind_;
};

class IvectorError : public Error {
public:
    explicit IvectorError(Error json_error);
};

class ResourcesError : public Error {
public:
    enum class Kind { NotFound, Io, MissingFiles };
    static ResourcesError not_found(std::string path);
    static ResourcesError io(IoError e);
    static ResourcesError missing_files(std::vector<std::string> paths);
    Kind kind() const { return kind_; }
    const std::vector<std::string>& paths() const { return paths_; }

private:
    ResourcesError(Kind kind, std::string message) : Error(std::move(message)), kind_(kind) {}
    Kind kind_;
    std::vector<std::string> paths_;
};

class ModelError : public Error {
public:
    enum class Kind { Corrupted, VersionNotSupported, Configuration, Ivector, BadResources, Unrecoverable };
    static ModelError corrupted();
    static ModelError version_not_supported(std::uint32_t given, std::uint32_t compatible);
    static ModelError configuration(ModelConfigError e);
    static ModelError ivector(IvectorError e);
    static ModelError bad_resources(ResourcesError e);
    static ModelError unrecoverable(UnrecoverableError e);
    Kind kind() const { return kind_; }

private:
    ModelError(Kind kind, std::string message) : Error(std::move(message)), kind_(kind) {}
    Kind kind_;
};

class DecoderError : public Error {
public:
    enum class Kind { Model, BadParameter, Unrecoverable };
    static DecoderError model(ModelError e);
    static DecoderError bad_parameter(std::string text);
    static DecoderError unrecoverable(UnrecoverableError e);
    Kind kind() const { return kind_; }

private:
    DecoderError(Kind kind, std::string message) : Error(std::move(message)), kind_(kind) {}
    Kind kind_;
};

}  // namespace vokra::decoder_bridge
