#pragma once
// The error of the decoder bridge: one vokra::common::Error with a kind.
// A failure that has more to say is a chain of these, each link with the
// kind of what it tells and the text callers print; the factories below are
// the only places those texts are written.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vokra/common/error.hpp"
#include "vokra/common/io_error.hpp"
#include "vokra/common/semver.hpp"
#include "vokra/common/text.hpp"

namespace vokra::decoder_bridge {

using common::Error;

// Text as a debug string: between double quotes, with \" \\ \n \r \t \0
// and \u{..} for other control characters.
using vokra::common::debug_quoted;
// A list of quoted texts: ["a", "b"].
std::string quoted_list(const std::vector<std::string>& items);

// A text meant for the library holds a NUL byte; an operating-system error.
using common::IoError;
using common::NulError;

enum class BridgeErrorKind : std::uint8_t {
    // Faults found in what comes from outside the bridge.
    InvalidUtf8,   // bytes that are not UTF-8: where the bad sequence starts and how long it is
    RegexSyntax,   // a regular expression that does not compile
    NotUtf8Text,   // a path or text that is not UTF-8; the message is the text itself
    // At the border with the decoding library.
    NulInText,          // a text for the library holds a NUL byte (caused by the NulError)
    LibraryTextNotUtf8, // a text from the library is not UTF-8 (caused by the InvalidUtf8 link)
    LibraryFault,       // the library gave something it should not have; said in words
    VersionMismatch,    // the linked library's version is outside the requirement
    VersionNotSemver,   // the linked library's version does not parse
    // What a model load or a decode gives up on.
    Ffi,                  // wraps a border fault
    LinkedLibrary,        // wraps a version fault
    Conversion,           // a path or text that is not UTF-8 (the text stays out of the chain)
    Unrecoverable,        // wraps Ffi, LinkedLibrary, Conversion or Internal
    Internal,             // a failure said in words
    // The model directory's configuration.
    RegexFailed,          // a post-processor's expression did not compile
    ConfigDeserialize,    // "config.json" is not the configuration
    ConfigPostprocessor,  // wraps RegexFailed
    IvectorParameters,    // "i/config.json" is not the i-vector parameters
    // The model directory's files.
    ResourceNotFound,  // the directory is not there
    ResourceIo,        // a file could not be opened
    MissingFiles,      // the files a model needs are not all there
    // The model, and the decoder made from it.
    Corrupted,            // files of both a static and a dynamic model
    VersionNotSupported,  // an inference-engine version this bridge does not know
    Configuration,        // wraps a configuration fault
    Ivector,              // wraps IvectorParameters
    BadResources,         // wraps a files fault
    DecoderModel,         // a decode failed because of its model
    BadParameter,         // the decoder was given (or reports) a value it cannot work with
};

class BridgeError : public Error {
public:
    BridgeErrorKind kind() const noexcept { return kind_; }
    // MissingFiles: the missing files; ResourceNotFound: the directory.
    const std::vector<std::string>& paths() const noexcept { return paths_; }

    // InvalidUtf8: "invalid utf-8 sequence of <n> bytes from index <i>", or
    // "incomplete utf-8 byte sequence from index <i>" when the text ends in
    // the middle of a sequence.
    static BridgeError invalid_utf8(std::size_t valid_up_to, std::optional<std::size_t> error_len);
    static BridgeError regex_syntax(std::string text);
    static BridgeError not_utf8_text(std::string text);

    static BridgeError nul_in_text(NulError e);
    static BridgeError library_text_not_utf8(BridgeError invalid_utf8);
    static BridgeError library_fault(std::string text);
    // requirement: its text form, e.g. "^0.24.3".
    static BridgeError version_mismatch(std::string_view requirement, const common::Version& current);
    static BridgeError version_not_semver(Error parse_error);

    static BridgeError ffi(BridgeError e);
    static BridgeError linked_library(BridgeError e);
    // The text is dropped: the message says it all.
    static BridgeError conversion(const BridgeError& not_utf8_text);
    static BridgeError unrecoverable(BridgeError e);
    static BridgeError internal(std::string text);

    static BridgeError regex_failed(BridgeError regex_syntax);
    static BridgeError config_deserialize(Error json_error);
    static BridgeError config_postprocessor(BridgeError regex_failed);
    static BridgeError ivector_parameters(Error json_error);

    static BridgeError resource_not_found(std::string path);
    static BridgeError resource_io(IoError e);
    static BridgeError missing_files(std::vector<std::string> paths);

    static BridgeError corrupted();
    static BridgeError version_not_supported(std::uint32_t given, std::uint32_t compatible);
    static BridgeError configuration(BridgeError e);
    static BridgeError ivector(BridgeError e);
    static BridgeError bad_resources(BridgeError e);
    static BridgeError decoder_model(BridgeError e);
    static BridgeError bad_parameter(std::string_view text);

private:
    BridgeError(BridgeErrorKind kind, std::string message) : Error(std::move(message)), kind_(kind) {}
    template <class Cause>
    BridgeError(BridgeErrorKind kind, std::string message, Cause cause)
        : Error(std::move(message), std::move(cause)), kind_(kind) {}

    BridgeErrorKind kind_;
    std::vector<std::string> paths_;
};

template <class T>
using BridgeResult = common::Result<T, BridgeError>;

// Checks bytes for UTF-8; the error (InvalidUtf8) describes the first bad sequence.
std::optional<BridgeError> check_utf8(std::string_view bytes);

}  // namespace vokra::decoder_bridge
