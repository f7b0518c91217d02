/*
 * Copies a folder tree with its links resolved, and flushes files and folders to the disk. A link
 * that leads back into the tree becomes a real file or folder in the copy; loops, links leading
 * outside and special files end the copy with an error. copy_dir and copy_entry call each other
 * down the tree and share the ancestry stack, which must match the folders open at that moment. A
 * failed copy leaves what it has written, so removing the target is up to the caller.
 */
#include "vokra/injection/copy.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <vector>

#include "vokra/common/text.hpp"
#include "quoted_path.hpp"

namespace vokra::injection {

namespace fs = std::filesystem;
using vokra::common::Error;

namespace {

struct Copier {
    fs::path root;                   // the real path of the copied folder
    std::vector<fs::path> ancestry;  // real paths of the folders being copied, outermost first

    common::Result<void> copy_dir(const fs::path& source, const fs::path& real, const fs::path& target) {
        // Only folders still being copied are compared: a link in /m/a leading to /m finds /m on
        // the stack and fails, while two links to one sibling folder just copy it twice.
        for (const fs::path& open : ancestry)
            if (open == real) return std::unexpected(Error("symbolic link loop at " + quoted(source)));
        std::error_code ec;
        fs::directory_iterator it(source, ec), end;
        if (ec) return std::unexpected(Error("Can't read source directory " + quoted(source), Error(ec.message())));
        struct stat st {};
        // A target folder that already exists is accepted and filled, which lets a caller pass a
        // temporary folder it has just made.
        if (::stat(target.c_str(), &st) != 0 && !fs::create_directory(target, ec) && ec)
            return std::unexpected(Error("Can't create target directory " + quoted(target), Error(ec.message())));
        ancestry.push_back(real);
        for (; it != end; it.increment(ec)) {
            if (ec) break;
            // A failure returns without popping the stack; that is enough because the error ends
            // the whole copy.
            if (auto copied = copy_entry(it->path(), target / it->path().filename()); !copied) return copied;
        }
        if (ec) return std::unexpected(Error("Can't read source directory " + quoted(source), Error(ec.message())));
        ancestry.pop_back();
        return {};
    }

    common::Result<void> copy_entry(const fs::path& entry, const fs::path& target) {
        std::error_code ec;
        fs::path real = entry;
        if (fs::is_symlink(entry, ec)) {
            real = fs::canonical(entry, ec);
            if (ec == std::errc::too_many_symbolic_link_levels)
                return std::unexpected(Error("symbolic link loop at " + quoted(entry)));
            if (ec)
                return std::unexpected(Error("File not supported: not a file nor a dict",
                                             Error("can't follow the symbolic link " + quoted(entry), Error(ec.message()))));
            // A link to the root itself passes this test and is then caught by copy_dir as a loop.
            if (!lies_within(real, root))
                return std::unexpected(Error("symbolic link " + quoted(entry) + " leads outside the copied folder " +
                                             quoted(root)));
        } else if (ec) {
            return std::unexpected(Error("Can't read " + quoted(entry), Error(ec.message())));
        } else {
            // With no link to resolve, the real path is the parent's real path plus the name.
            // copy_dir pushes the parent before it calls here, so the stack is not empty.
            real = ancestry.back() / entry.filename();
        }
        fs::file_status st = fs::status(entry, ec);
        if (ec && ec != std::errc::no_such_file_or_directory)
            return std::unexpected(Error("Can't read " + quoted(entry), Error(ec.message())));
        if (fs::is_regular_file(st)) {
            // A full disk is told with the file it stopped at.
            fs::copy_file(entry, target, fs::copy_options::overwrite_existing, ec);
            if (ec)
                return std::unexpected(Error("Can't copy " + quoted(entry) + " to " + quoted(target), Error(ec.message())));
            fs::permissions(target, st.permissions(), ec);
            if (ec) return std::unexpected(Error("Can't set the permissions of " + quoted(target), Error(ec.message())));
            return {};
        }
        if (fs::is_directory(st)) return copy_dir(entry, real, target);
        return std::unexpected(Error("File not supported: not a file nor a dict"));
    }
};

}  // namespace

// Compares whole components, not characters: /a/bc is not within /a/b, since bc differs from b,
// while /a/b is within itself. The disk is not consulted, so links and ".." must be resolved
// beforehand.
bool lies_within(const fs::path& inner, const fs::path& outer) {
    auto o = outer.begin(), i = inner.begin();
    for (; o != outer.end(); ++o, ++i)
        if (i == inner.end() || *i != *o) return false;
    return true;
}

common::Result<void> copy_folder_tree(const fs::path& source, const fs::path& target) {
    std::error_code ec;
    fs::path real = fs::canonical(source, ec);
    if (ec) return std::unexpected(Error("Can't read source directory " + quoted(source), Error(ec.message())));
    Copier copier{real, {}};
    return copier.copy_dir(source, real, target);
}

// Content is flushed before the folder that holds it. With below false only the folder's own
// entries are flushed, which is what makes a rename or removal in it last.
common::Result<void> flush_to_disk(const fs::path& path, bool below) {
    auto failed = [&](const fs::path& p, int err) {
        return std::unexpected(Error("can't flush " + quoted(p) + " to disk",
                                     Error(std::error_code(err, std::system_category()).message())));
    };
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return failed(path, errno);
    if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) return {};  // links, devices, pipes hold no data of ours
    if (below && S_ISDIR(st.st_mode)) {
        std::error_code ec;
        fs::directory_iterator it(path, ec), end;
        for (; !ec && it != end; it.increment(ec))
            if (auto flushed = flush_to_disk(it->path()); !flushed) return flushed;
        if (ec) return failed(path, ec.value());
    }
    // O_NOFOLLOW makes the open fail if a link has taken the path's place since lstat.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return failed(path, errno);
    // errno is saved at once because close may overwrite it.
    const int synced = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    if (synced != 0) return failed(path, synced);
    return {};
}

}  // namespace vokra::injection
