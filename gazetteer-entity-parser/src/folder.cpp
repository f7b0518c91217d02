// The parser folder: writing it, swapping a rewritten one into place, and
// loading it.
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include "file_io.hpp"
#include "vokra/common/log.hpp"
#include "vokra/gazetteer/files.hpp"

namespace vokra::gazetteer {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kLogModule = "vokra_gazetteer::parser";

ParserError dump_error(std::string message, IoError cause) {
    return ParserError(ParserErrorKind::Dump, std::move(message), std::move(cause));
}

ParserResult<void> write_folder(const Parser& parser, const fs::path& folder, bool sync) {
    // mkdir fails on an existing path, which enforces the rule that the folder must be new and
    // keeps the files below from overwriting another parser.
    if (::mkdir(folder.c_str(), 0777) != 0)
        return std::unexpected(dump_error("Error when creating persisting directory", last_os_error()));

    ParserConfig config = parser.make_config();
    auto metadata = detail::create_file(folder / kMetadataFilename);
    if (!metadata) return std::unexpected(dump_error("Error when creating metadata file", std::move(metadata.error())));
    // The first failure stays in `written` and skips the later steps; the File destructor then
    // closes the descriptor. The sync needs the open descriptor, so it precedes the close, and the
    // close is checked because some file systems report a failed write only there.
    auto written = metadata->write_all(write_parser_config(config));
    if (written && sync) written = metadata->sync();
    if (written) written = metadata->close();
    if (!written)
        return std::unexpected(dump_error("Error when serializing the parser's metadata", std::move(written.error())));

    // The name comes from the same config that was written to the metadata, which is where
    // from_folder looks it up.
    auto file = detail::create_file(folder / config.parser_filename);
    if (!file) return std::unexpected(dump_error("Error when creating the parser file", std::move(file.error())));
    written = file->write_all(write_parser(parser));
    if (written && sync) written = file->sync();
    if (written) written = file->close();
    if (!written) return std::unexpected(dump_error("Error when serializing the parser", std::move(written.error())));
    return {};
}

std::string random_suffix() {
    std::random_device device;
    std::uniform_int_distribution<std::uint32_t> bits;
    // Each draw is padded to eight hex digits, 42 giving 0000002a, so the suffix has 16
    // characters.
    return fmt::format("{:08x}{:08x}", bits(device), bits(device));
}

// Syncing a directory makes its entries, such as new or renamed files, durable. This is best
// effort: failures are not reported.
void sync_directory(const fs::path& directory) {
    int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool exists_no_follow(const fs::path& path) {
    struct stat st;
    // lstat looks at a symbolic link itself, so a link whose target is gone still counts as
    // existing.
    return ::lstat(path.c_str(), &st) == 0;
}

// Removes a folder with everything in it, or only the link when it is a
// symbolic link.
void remove_quietly(const fs::path& path) {
    // The error_code overload keeps a failed clean-up from throwing in place of the error the
    // caller is about to return.
    std::error_code ignored;
    fs::remove_all(path, ignored);
}

ParserError replace_error(const fs::path& folder, IoError cause) {
    return ParserError(ParserErrorKind::Replace,
                       fmt::format("Error when replacing the parser folder at {}", common::debug_quoted(folder.string())),
                       std::move(cause));
}

}  // namespace

ParserResult<void> Parser::dump(const fs::path& folder) const { return write_folder(*this, folder, false); }

ParserResult<void> Parser::rewrite(const fs::path& folder) const {
    // A path with a trailing slash has no file name: "models/city/" becomes "models/city" here, so
    // that name and parent below come out as "city" and "models".
    fs::path target = folder.has_filename() ? folder : folder.parent_path();
    fs::path parent = target.parent_path();
    // A bare name such as "city" has an empty parent, which could not be opened for the directory
    // sync.
    if (parent.empty()) parent = ".";
    std::string name = target.filename().string();
    // The new folder is a sibling of the target because rename works only within one file system.
    fs::path fresh = parent / fmt::format(".{}.new-{}", name, random_suffix());

    // The files are synced before any rename, so that a crash cannot leave the target name on a
    // folder whose contents never reached the disk.
    if (auto written = write_folder(*this, fresh, true); !written) {
        remove_quietly(fresh);
        return written;
    }
    sync_directory(fresh);

    if (!exists_no_follow(target)) {
        if (::rename(fresh.c_str(), target.c_str()) != 0) {
            // errno is saved before the clean-up, whose own system calls may overwrite it.
            IoError cause = last_os_error();
            remove_quietly(fresh);
            return std::unexpected(replace_error(target, std::move(cause)));
        }
        sync_directory(parent);
        return {};
    }

    // Swap the two entries in one step where the file system can; the
    // former folder then sits at the temporary name.
    fs::path former = fresh;
    if (::renameat2(AT_FDCWD, fresh.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) != 0) {
        // These codes are taken to mean that the exchange is not supported, so the two renames are
        // tried. Any other code is a real failure and leaves the target untouched.
        if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) {
            IoError cause = last_os_error();
            remove_quietly(fresh);
            return std::unexpected(replace_error(target, std::move(cause)));
        }
        // Two renames; the former folder goes back when the second fails.
        former = parent / fmt::format(".{}.old-{}", name, random_suffix());
        // The former folder has to move aside first, since rename does not replace a directory
        // that has contents.
        if (::rename(target.c_str(), former.c_str()) != 0) {
            IoError cause = last_os_error();
            remove_quietly(fresh);
            return std::unexpected(replace_error(target, std::move(cause)));
        }
        if (::rename(fresh.c_str(), target.c_str()) != 0) {
            // The cause is taken before the former folder is moved back, as that rename may change
            // errno.
            IoError cause = last_os_error();
            ::rename(former.c_str(), target.c_str());
            remove_quietly(fresh);
            return std::unexpected(replace_error(target, std::move(cause)));
        }
    }
    // The swap is synced before the former folder is deleted, so that the old data goes only after
    // the new entry has been sent to disk.
    sync_directory(parent);
    std::error_code removed;
    fs::remove_all(former, removed);
    // The new folder is already in place, so a leftover only earns a warning and the rewrite still
    // succeeds.
    if (removed)
        common::log::warn(kLogModule, "could not remove the former parser folder {}: {}", common::debug_quoted(former.string()),
                          removed.message());
    return {};
}

ParserResult<Parser> Parser::from_folder(const fs::path& folder) {
    // The cause is a generic parameter because opening fails with an IoError and decoding with a
    // ReadError.
    auto load_error = [](std::string message, auto cause) {
        return std::unexpected(ParserError(ParserErrorKind::Load, std::move(message), std::move(cause)));
    };
    auto metadata_file = detail::open_for_reading(folder / kMetadataFilename);
    if (!metadata_file) return load_error("Error when opening the metadata file", std::move(metadata_file.error()));
    auto metadata_text = metadata_file->read_all();
    // The close result is ignored: the text has been read, and a file open only for reading has
    // nothing left to flush.
    metadata_file->close();
    if (!metadata_text)
        return load_error("Error when deserializing the metadata",
                          ReadError(ReadErrorKind::Io, metadata_text.error().message()));
    auto config = read_parser_config(*metadata_text);
    if (!config) return load_error("Error when deserializing the metadata", std::move(config.error()));

    // The parser file's name is known only from the metadata, so the metadata must be read first.
    auto parser_file = detail::open_for_reading(folder / config->parser_filename);
    if (!parser_file) return load_error("Error when opening the parser file", std::move(parser_file.error()));
    auto bytes = parser_file->read_all();
    parser_file->close();
    if (!bytes)
        return load_error("Error when deserializing the parser", ReadError(ReadErrorKind::Io, bytes.error().message()));
    auto parser = read_parser(*bytes);
    if (!parser) return load_error("Error when deserializing the parser", std::move(parser.error()));
    return std::move(*parser);
}

}  // namespace vokra::gazetteer
