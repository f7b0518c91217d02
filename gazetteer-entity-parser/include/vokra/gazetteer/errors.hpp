#pragma once
// Errors of the gazetteer entity parser. All are vokra::common::Error values
// with a kind; causes keep their dynamic type.

#include <cstdint>
#include <string>
#include <system_error>

#include "vokra/common/error.hpp"
#include "vokra/common/io_error.hpp"
#include "vokra/common/text.hpp"

namespace vokra::gazetteer {

// A failed system call, or a file that ended (or refused bytes) too early.
using common::IoError;
// The failed system call of errno, told without its number as the parser's
// error texts are.
IoError last_os_error();

// Why a parser file or a "metadata.json" could not be read.
enum class ReadErrorKind : std::uint8_t {
    Io,              // the file could not be read or ended inside a value
    Json,            // the JSON reader refused the text (syntax or data)
    MessagePack,     // extension type, reserved marker or invalid UTF-8 string
    InvalidType,     // a value of the wrong kind
    InvalidValue,    // a number out of range, a byte string that is not UTF-8
    InvalidLength,   // an array too short for a record or pair
    MissingField,
    DuplicateField,
};

class ReadError : public common::Error {
public:
    ReadError(ReadErrorKind kind, std::string message) : common::Error(std::move(message)), kind_(kind) {}
    ReadErrorKind kind() const noexcept { return kind_; }

private:
    ReadErrorKind kind_;
};

enum class ParserErrorKind : std::uint8_t {
    Lookup,     // the parser's tables disagree (missing index)
    Match,      // matching a text failed
    Inject,     // injecting values failed
    Dump,       // writing a parser folder failed
    Load,       // loading a parser folder failed
    Replace,    // swapping a rewritten parser folder into place failed
    Directory,  // loading a directory of parsers failed
};

class ParserError : public common::Error {
public:
    ParserError(ParserErrorKind kind, std::string message) : common::Error(std::move(message)), kind_(kind) {}
    template <class Cause>
    ParserError(ParserErrorKind kind, std::string message, Cause cause)
        : common::Error(std::move(message), std::move(cause)), kind_(kind) {}
    ParserErrorKind kind() const noexcept { return kind_; }

private:
    ParserErrorKind kind_;
};

// A path between double quotes, with quotes, backslashes and control
// characters escaped, as messages show paths.

}  // namespace vokra::gazetteer
