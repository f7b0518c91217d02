#include "vokra/injection/inject_command.hpp"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <fstream>
#include <regex>
#include <sstream>
#include <system_error>
#include <vector>

#include <fmt/format.h>

#include "vokra/common/cli/injections.hpp"
#include "vokra/common/log.hpp"
#include "vokra/common/text.hpp"
#include "vokra/injection/copy.hpp"
#include "vokra/injection/lock.hpp"
#include "vokra/injection/prepare.hpp"
#include "vokra/injection/request.hpp"

namespace vokra::injection {

namespace fs = std::filesystem;
namespace cli = vokra::common::cli;
namespace log = vokra::common::log;
using vokra::common::debug_quoted;
using vokra::common::Error;

namespace {
constexpr std::string_view kInjectModule = "vokra_injection::commands::inject";

Error os_error(const std::error_code& ec) { return Error(ec.message()); }

// A model folder being injected in a copy beside it.
struct Staged {
    fs::path real;    // the model folder itself (links resolved)
    fs::path staged;  // its copy, injected
};

common::Result<Staged> stage(const fs::path& model) {
    std::error_code ec;
    fs::path real = fs::canonical(model, ec);
    if (ec) return std::unexpected(os_error(ec));
    auto staged = create_temporary_folder(real.parent_path(), "." + real.filename().string() + ".inj");
    if (!staged) return std::unexpected(staged.error());
    if (auto copied = copy_folder_tree(real, *staged); !copied) {
        fs::remove_all(*staged, ec);
        return std::unexpected(copied.error());
    }
    return Staged{real, *staged};
}

// The swaps of the injected copies into place, recorded in a journal file
// of the assistant folder once every copy is complete and on the disk: from
// then on the injection is committed, and a run killed among the swaps is
// finished by the next one, so that the speech model and the engine are
// never left one injected and the other not. A file works on every file
// system; the journal is written aside, flushed, renamed into place and the
// folder flushed before the first swap. Each record holds the device and
// inode of the injected copy (which tell whether its swap was done: the
// model's path then leads to it), its path and the model's path, fields
// ended by NUL bytes. Runs of earlier versions kept the record in this
// extended attribute of the assistant folder: it is still read.
constexpr const char* kLegacySwapsAttribute = "user.vokra.inject-swaps";

bool unsupported(int err) { return err == ENOTSUP || err == EOPNOTSUPP; }

struct Swap {
    dev_t device = 0;
    ino_t inode = 0;
    fs::path staged;
    fs::path real;
};

Error system_error(std::string message, int err) {
    return Error(std::move(message), Error(std::error_code(err, std::system_category()).message()));
}

fs::path journal_of(const fs::path& assistant_dir) { return assistant_dir / kSwapsJournal; }

// The journal's text; empty when there is none. One that exists but cannot
// be read is an error: the swaps it records would be left half done.
common::Result<std::string> read_journal(const fs::path& assistant_dir) {
    const fs::path path = journal_of(assistant_dir);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (errno == ENOENT) return cli::read_folder_attribute(assistant_dir, kLegacySwapsAttribute);
        return std::unexpected(system_error("can't read the swaps journal " + debug_quoted(path.string()), errno));
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

common::Result<std::vector<Swap>> read_swaps(const fs::path& assistant_dir) {
    std::vector<Swap> out;
    auto text = read_journal(assistant_dir);
    if (!text) return std::unexpected(text.error());
    std::vector<std::string> fields;
    for (std::size_t at = 0, end; (end = text->find('\0', at)) != std::string::npos; at = end + 1)
        fields.push_back(text->substr(at, end - at));
    for (std::size_t i = 0; i + 4 <= fields.size(); i += 4) {
        Swap swap;
        try {
            swap.device = static_cast<dev_t>(std::stoull(fields[i]));
            swap.inode = static_cast<ino_t>(std::stoull(fields[i + 1]));
        } catch (const std::exception&) {
            continue;
        }
        swap.staged = fields[i + 2];
        swap.real = fields[i + 3];
        out.push_back(std::move(swap));
    }
    return out;
}

// Writes the whole file aside and flushes it before it takes the path.
common::Result<void> write_file_durably(const fs::path& path, std::string_view text) {
    const fs::path aside = path.string() + ".new";
    const int fd = ::open(aside.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return std::unexpected(system_error("can't write " + debug_quoted(aside.string()), errno));
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int err = n < 0 ? errno : EIO;
            ::close(fd);
            ::unlink(aside.c_str());
            return std::unexpected(system_error("can't write " + debug_quoted(aside.string()), err));
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) {
        const int err = errno;
        ::close(fd);
        ::unlink(aside.c_str());
        return std::unexpected(system_error("can't flush " + debug_quoted(aside.string()), err));
    }
    ::close(fd);
    if (::rename(aside.c_str(), path.c_str()) != 0) {
        const int err = errno;
        ::unlink(aside.c_str());
        return std::unexpected(system_error("can't put " + debug_quoted(path.string()) + " in place", err));
    }
    return {};
}

// Records the swaps, or removes the record when there are none; either is
// on the disk when this returns.
common::Result<void> write_swaps(const fs::path& assistant_dir, const std::vector<Swap>& swaps) {
    if (assistant_dir.empty()) return {};
    const fs::path journal = journal_of(assistant_dir);
    auto failed = [&](const Error& cause) {
        return std::unexpected(Error("can't record the swaps of an injection in " + debug_quoted(journal.string()), cause));
    };
    if (swaps.empty()) {
        (void)::unlink((journal.string() + ".new").c_str());  // of a run killed as it wrote the journal
        if (::unlink(journal.c_str()) != 0 && errno != ENOENT)
            return failed(Error(std::error_code(errno, std::system_category()).message()));
        if (::removexattr(assistant_dir.c_str(), kLegacySwapsAttribute) != 0 && errno != ENODATA && !unsupported(errno))
            return failed(Error(std::error_code(errno, std::system_category()).message()));
    } else {
        std::string text;
        for (const Swap& swap : swaps) {
            for (const std::string& field : {std::to_string(swap.device), std::to_string(swap.inode),
                                             swap.staged.string(), swap.real.string()}) {
                text += field;
                text += '\0';
            }
        }
        if (auto written = write_file_durably(journal, text); !written) return failed(written.error());
    }
    if (auto flushed = flush_to_disk(assistant_dir, false); !flushed) return failed(flushed.error());
    return {};
}

bool leads_to(const fs::path& path, const Swap& swap) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && st.st_dev == swap.device && st.st_ino == swap.inode;
}

common::Result<void> exchange(const fs::path& a, const fs::path& b) {
    if (::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) != 0)
        return std::unexpected(
            system_error("can't swap " + debug_quoted(a.string()) + " with " + debug_quoted(b.string()), errno));
    return {};
}

// Does the recorded swaps not done yet, then removes the former models (now
// at the copies' paths) and the record.
common::Result<void> finish_swaps(const fs::path& assistant_dir, const std::vector<Swap>& swaps,
                                  const ModelInjector* injector = nullptr) {
    for (const Swap& swap : swaps) {
        if (leads_to(swap.real, swap)) continue;
        if (!leads_to(swap.staged, swap))
            return std::unexpected(Error("the injected copy " + debug_quoted(swap.staged.string()) + " of " +
                                         debug_quoted(swap.real.string()) + " is gone"));
        if (auto swapped = exchange(swap.staged, swap.real); !swapped) return swapped;
        if (injector != nullptr) injector->reached(SwapStep::Swapped);
    }
    for (const Swap& swap : swaps) {
        std::error_code ec;
        fs::remove_all(swap.staged, ec);  // now the former model
        if (ec) log::warn(kInjectModule, "can't remove the former model {}: {}", debug_quoted(swap.staged.string()), ec.message());
        // The swap is done: a folder that cannot be flushed only risks the
        // former model coming back after a power loss.
        if (auto flushed = flush_to_disk(swap.real.parent_path(), false); !flushed)
            log::warn(kInjectModule, "{}", flushed.error().display());
    }
    if (injector != nullptr) injector->reached(SwapStep::FormerRemoved);
    return write_swaps(assistant_dir, {});
}

// Puts every injected copy in place of its model, all or none: the copies
// are flushed, the swaps recorded, then done. A swap that fails undoes the
// ones before it.
common::Result<void> swap_into_place(const fs::path& assistant_dir, const std::vector<Staged>& staged,
                                     const ModelInjector& injector) {
    std::vector<Swap> swaps;
    for (const Staged& s : staged) {
        if (auto flushed = flush_to_disk(s.staged); !flushed) return flushed;
        struct stat st {};
        if (::lstat(s.staged.c_str(), &st) != 0)
            return std::unexpected(system_error("can't read " + debug_quoted(s.staged.string()), errno));
        swaps.push_back(Swap{st.st_dev, st.st_ino, s.staged, s.real});
    }
    if (auto recorded = write_swaps(assistant_dir, swaps); !recorded) return recorded;
    injector.reached(SwapStep::Journaled);
    for (std::size_t i = 0; i < swaps.size(); ++i) {
        if (auto swapped = exchange(swaps[i].staged, swaps[i].real); !swapped) {
            for (std::size_t j = i; j-- > 0;)
                if (auto undone = exchange(swaps[j].staged, swaps[j].real); !undone)
                    return std::unexpected(Error(swapped.error().message(), undone.error()));  // the record stays
            (void)write_swaps(assistant_dir, {});
            return swapped;
        }
        injector.reached(SwapStep::Swapped);
    }
    return finish_swaps(assistant_dir, swaps, &injector);
}

// The folders whose times an in-place injection must keep: the assistant's
// own, which dates its injections, and those holding the models (staging
// beside a model changes them). Their times are recorded on the assistant
// folder before anything changes, and the record is removed only once they
// are restored, so that a run killed at any point leaves what the next run
// (or clean) needs to restore them. An attribute, unlike a file, changes no
// folder's time as it comes and goes.
constexpr const char* kTimesAttribute = cli::kInjectTimesAttribute;
using cli::FolderTimes;

Error attribute_error(const fs::path& folder, int err) {
    return system_error("can't record the times of an injection on " + debug_quoted(folder.string()), err);
}

std::vector<FolderTimes> read_times(const fs::path& assistant_dir) { return cli::recorded_folder_times(assistant_dir); }

// Records the times, or removes the record when there are none. A file
// system without extended attributes keeps no record: the times are then
// only restored by a run that ends.
common::Result<void> write_times(const fs::path& assistant_dir, const std::vector<FolderTimes>& times) {
    if (times.empty()) {
        if (::removexattr(assistant_dir.c_str(), kTimesAttribute) != 0 && errno != ENODATA && !unsupported(errno))
            return std::unexpected(attribute_error(assistant_dir, errno));
        return {};
    }
    std::string text;
    for (const FolderTimes& t : times)
        text += fmt::format("{} {} {} {} {}\n", t.atime.tv_sec, t.atime.tv_nsec, t.mtime.tv_sec, t.mtime.tv_nsec,
                            t.folder.string());
    if (::setxattr(assistant_dir.c_str(), kTimesAttribute, text.data(), text.size(), 0) == 0) return {};
    if (!unsupported(errno)) return std::unexpected(attribute_error(assistant_dir, errno));
    log::warn(kInjectModule, "{} has no extended attributes: an interrupted injection would change its date",
              debug_quoted(assistant_dir.string()));
    return {};
}

common::Result<void> restore_times(const std::vector<FolderTimes>& times) {
    for (const FolderTimes& t : times) {
        const timespec both[2] = {t.atime, t.mtime};
        if (::utimensat(AT_FDCWD, t.folder.c_str(), both, 0) != 0 && errno != ENOENT)
            return std::unexpected(Error("can't restore the times of " + debug_quoted(t.folder.string()),
                                         Error(std::error_code(errno, std::system_category()).message())));
    }
    return {};
}

// ".<model folder name>.inj.<12 letters or digits>": a staging copy.
bool is_staging_copy(const fs::path& entry) {
    const std::string name = entry.filename().string();
    static const std::regex staging(R"(\..+\.inj\.[A-Za-z0-9]{12})");
    return std::regex_match(name, staging);
}

std::vector<fs::path> staging_copies_in(const fs::path& folder) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (is_staging_copy(e.path()) && e.is_directory(ec) && !e.is_symlink(ec)) out.push_back(e.path());
    return out;
}

// The times of the folders, taken now.
std::vector<FolderTimes> times_of(const std::vector<fs::path>& folders) {
    std::vector<FolderTimes> out;
    for (const fs::path& folder : folders) {
        if (std::any_of(out.begin(), out.end(), [&](const FolderTimes& t) { return t.folder == folder; })) continue;
        struct stat st {};
        if (::stat(folder.c_str(), &st) == 0) out.push_back({folder, st.st_atim, st.st_mtim});
    }
    return out;
}

// Keeps the folders' times from the moment it is made: they are recorded,
// and restored (and the record emptied) when it ends or by the next run.
class KeptTimes {
public:
    static common::Result<KeptTimes> keep(const cli::Assistant& assistant, const std::vector<fs::path>& folders) {
        std::vector<fs::path> all{assistant.root_path};
        all.insert(all.end(), folders.begin(), folders.end());
        KeptTimes kept(assistant.root_path, times_of(all));
        if (auto written = write_times(kept.assistant_dir_, kept.times_); !written)
            return std::unexpected(written.error());
        return kept;
    }
    KeptTimes(KeptTimes&& other) noexcept
        : assistant_dir_(std::move(other.assistant_dir_)), times_(std::move(other.times_)) {
        other.assistant_dir_.clear();
        other.times_.clear();
    }
    KeptTimes& operator=(KeptTimes&&) = delete;
    ~KeptTimes() {
        if (assistant_dir_.empty()) return;
        if (auto restored = restore_times(times_); !restored) {
            log::warn(kInjectModule, "{}", restored.error().display());
            return;  // the record stays for the next run
        }
        if (auto cleared = write_times(assistant_dir_, {}); !cleared) log::warn(kInjectModule, "{}", cleared.error().display());
    }

private:
    KeptTimes(fs::path assistant_dir, std::vector<FolderTimes> times)
        : assistant_dir_(std::move(assistant_dir)), times_(std::move(times)) {}
    fs::path assistant_dir_;
    std::vector<FolderTimes> times_;
};

void discard(const std::vector<Staged>& staged) {
    std::error_code ec;
    for (const Staged& s : staged) fs::remove_all(s.staged, ec);
}

// ".<backup name>.new.<12 letters or digits>": a backup being written.
bool is_backup_in_progress(const fs::path& entry, const fs::path& backup) {
    const std::string name = entry.filename().string();
    const std::string prefix = "." + backup.filename().string() + ".new.";
    if (!name.starts_with(prefix) || name.size() != prefix.size() + 12) return false;
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

// Writes a new backup of the assistant beside the backup path, flushes it
// and only then puts it in place of the previous backup (a link there is
// replaced as a link), so that a copy that fails (a full disk) leaves the
// previous backup as it was. Backups in progress left by killed runs go
// first. Replacing the backup never touches the assistant itself, even when
// both names lead to the same folder, and nothing is written inside it.
common::Result<void> replace_backup(const fs::path& assistant_dir, const fs::path& backup) {
    std::error_code ec;
    const bool link = fs::is_symlink(backup, ec);
    if (!link && !assistant_dir.empty()) {
        std::error_code ec2;
        const fs::path real_backup = fs::weakly_canonical(backup, ec);
        const fs::path real_assistant = fs::weakly_canonical(assistant_dir, ec2);
        if (!ec && !ec2 && lies_within(real_assistant, real_backup))
            return std::unexpected(Error("backup path " + debug_quoted(backup.string()) +
                                         " is the assistant directory or holds it, refusing to replace it"));
        if (!ec && !ec2 && lies_within(real_backup, real_assistant))
            return std::unexpected(Error("backup failed", Error("cannot copy to a path prefixed by the source path")));
    }
    struct stat st {};
    const bool present = ::lstat(backup.c_str(), &st) == 0;
    // Something else than a folder or a link is not a backup to replace.
    if (present && !S_ISLNK(st.st_mode) && !S_ISDIR(st.st_mode))
        return std::unexpected(Error("backup path " + debug_quoted(backup.string()) + " is not a folder",
                                     Error(std::error_code(ENOTDIR, std::system_category()).message())));
    const fs::path parent = backup.parent_path();
    for (const auto& entry : fs::directory_iterator(parent, ec))
        if (is_backup_in_progress(entry.path(), backup)) {
            std::error_code ignored;
            fs::remove_all(entry.path(), ignored);
        }
    auto made = create_temporary_folder(parent, "." + backup.filename().string() + ".new");
    if (!made) return std::unexpected(Error("backup failed", made.error()));
    const fs::path fresh = *made;
    ::rmdir(fresh.c_str());  // the copy makes it again
    auto drop_fresh = [&] {
        std::error_code ignored;
        fs::remove_all(fresh, ignored);
    };
    if (auto copied = backup_copy(assistant_dir, fresh); !copied) {
        drop_fresh();
        return std::unexpected(Error("backup failed", copied.error()));
    }
    if (auto flushed = flush_to_disk(fresh); !flushed) {
        drop_fresh();
        return std::unexpected(Error("backup failed", flushed.error()));
    }
    if (present) {
        if (auto swapped = exchange(fresh, backup); !swapped) {
            drop_fresh();
            return swapped;
        }
        drop_fresh();  // now the previous backup
    } else if (::rename(fresh.c_str(), backup.c_str()) != 0) {
        const int err = errno;
        drop_fresh();
        return std::unexpected(system_error("can't rename " + debug_quoted(fresh.string()) + " to " +
                                                debug_quoted(backup.string()),
                                            err));
    }
    if (auto flushed = flush_to_disk(parent, false); !flushed) log::warn(kInjectModule, "{}", flushed.error().display());
    return {};
}
}  // namespace

fs::path assistant_backup_path(const fs::path& cwd, const fs::path& root_path, std::string_view suffix) {
    fs::path root = root_path;
    if (root.filename().empty()) root = root.parent_path();
    std::string name = root.filename().string();
    const auto dot = name.rfind('.');
    if (dot != std::string::npos && dot != 0)
        name = name.substr(0, dot + 1) + std::string(suffix);
    else
        name += "." + std::string(suffix);
    return cwd / name;
}

common::Result<void> backup_copy(const fs::path& source, const fs::path& target) {
    std::error_code ec;
    if (!fs::exists(source, ec)) return std::unexpected(Error("source path does not exist"));
    if (fs::exists(fs::symlink_status(target, ec))) return std::unexpected(Error("target path exists"));
    fs::path real_source = fs::canonical(source, ec);
    if (ec) return std::unexpected(os_error(ec));
    if (lies_within(fs::weakly_canonical(target, ec), real_source))
        return std::unexpected(Error("cannot copy to a path prefixed by the source path"));
    if (::mkdir(target.c_str(), 0777) != 0)
        return std::unexpected(Error("can't create folder " + debug_quoted(target.string()),
                                     Error(std::error_code(errno, std::system_category()).message())));
    // A backup missing a file (a full disk, an unreadable entry) is no
    // backup: the first failure ends the copy as an error.
    auto failed = [](std::string what, const fs::path& path, const std::error_code& cause) {
        return std::unexpected(Error(what + " " + debug_quoted(path.string()), os_error(cause)));
    };
    fs::recursive_directory_iterator it(source, ec), end;
    if (ec) return failed("can't read", source, ec);
    for (; it != end; it.increment(ec)) {
        if (ec) return failed("can't read", it->path(), ec);
        const fs::path to = target / fs::relative(it->path(), source, ec);
        if (ec) return failed("can't read", it->path(), ec);
        if (it->is_directory(ec) && !it->is_symlink(ec))
            fs::create_directory(to, ec);
        else if (!ec)
            fs::copy_file(it->path(), to, fs::copy_options::overwrite_existing, ec);
        if (ec) return failed("can't copy " + debug_quoted(it->path().string()) + " to", to, ec);
    }
    if (ec) return failed("can't read", source, ec);
    return {};
}

common::Result<bool> recover_interrupted_inject(const cli::Assistant& assistant) {
    if (assistant.root_path.empty()) return false;
    const fs::path& assistant_dir = assistant.root_path;
    // A run killed after it committed its injection: the injection lands.
    bool finished = false;
    auto recorded = read_swaps(assistant_dir);
    if (!recorded) return std::unexpected(recorded.error());
    if (const std::vector<Swap>& swaps = *recorded; !swaps.empty()) {
        log::info(kInjectModule, "finishing the injection of an interrupted run into {}", debug_quoted(assistant_dir.string()));
        if (auto done = finish_swaps(assistant_dir, swaps); !done) return std::unexpected(done.error());
        finished = true;
    }
    std::vector<FolderTimes> times = read_times(assistant_dir);
    std::vector<fs::path> folders;
    for (const FolderTimes& t : times) folders.push_back(t.folder);
    if (times.empty()) {
        // No run was cut short, but staging copies of runs made before the
        // times were recorded may still lie beside the models.
        folders = {assistant.root_path};
        for (const auto* model : {&assistant.asr, &assistant.nlu_engine}) {
            std::error_code ec;
            if (*model) folders.push_back(fs::weakly_canonical(**model, ec).parent_path());
        }
        bool any = false;
        for (const fs::path& folder : folders) any = any || !staging_copies_in(folder).empty();
        if (!any) return finished;
        times = times_of(folders);
        if (auto written = write_times(assistant_dir, times); !written) return std::unexpected(written.error());
    }
    for (const fs::path& folder : folders) {
        for (const fs::path& copy : staging_copies_in(folder)) {
            log::info(kInjectModule, "removing the staging copy {} of an interrupted injection", debug_quoted(copy.string()));
            std::error_code ec;
            fs::remove_all(copy, ec);
            if (ec)
                return std::unexpected(Error("can't remove " + debug_quoted(copy.string()), Error(ec.message())));
        }
    }
    if (auto restored = restore_times(times); !restored) return std::unexpected(restored.error());
    if (auto cleared = write_times(assistant_dir, {}); !cleared) return std::unexpected(cleared.error());
    return true;
}

common::Result<void> inject_command(const cli::Assistant& assistant, const fs::path& g2p_models_dir,
                                          const InjectOptions& options, const ModelInjector& injector) {
    auto lock = AssistantLock::take(assistant);
    if (!lock) return std::unexpected(lock.error());
    if (auto recovered = recover_interrupted_inject(assistant); !recovered) return std::unexpected(recovered.error());
    if (options.inplace.empty()) {
        log::debug(kInjectModule, "extension is empty skip backup");
    } else {
        std::error_code ec;
        const fs::path cwd = fs::current_path(ec);
        if (ec) return std::unexpected(os_error(ec));
        const fs::path backup = assistant_backup_path(cwd, assistant.root_path, options.inplace);
        log::debug(kInjectModule, "backup assistant {} to {}", assistant.root_path.string(), backup.string());
        if (auto replaced = replace_backup(assistant.root_path, backup); !replaced) return replaced;
    }

    std::ifstream file(options.request_json_path, std::ios::binary);
    if (!file)
        return std::unexpected(Error("can't open injection request file at path " + options.request_json_path,
                                     Error(std::error_code(errno, std::system_category()).message())));
    std::ostringstream text;
    text << file.rdbuf();
    auto request = tavrin::deserialize_injection_request(text.str());
    if (!request)
        return std::unexpected(
            Error("can't parse injection request file at path " + options.request_json_path, request.error()));
    if (auto checked = check_request(*request); !checked) return checked;

    // Each existing model folder is injected in a copy; one that is missing
    // is handed over as it is, for the injection to report.
    auto is_folder = [](const std::optional<fs::path>& model) {
        struct stat st {};
        return model && ::stat(model->c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    };
    std::vector<fs::path> parents;
    for (const auto* model : {&assistant.asr, &assistant.nlu_engine}) {
        std::error_code ec;
        if (is_folder(*model)) parents.push_back(fs::canonical(**model, ec).parent_path());
    }
    auto kept_times = KeptTimes::keep(assistant, parents);
    if (!kept_times) return std::unexpected(kept_times.error());
    std::vector<Staged> staged;
    auto prepare = [&](const std::optional<fs::path>& model) -> common::Result<std::optional<fs::path>> {
        if (!model) return std::optional<fs::path>{};
        if (!is_folder(model)) return model;
        auto s = stage(*model);
        if (!s) return std::unexpected(s.error());
        staged.push_back(*s);
        return std::optional<fs::path>(s->staged);
    };
    auto asr = prepare(assistant.asr);
    if (!asr) return std::unexpected(asr.error());
    auto nlu = prepare(assistant.nlu_engine);
    if (!nlu) {
        discard(staged);
        return std::unexpected(nlu.error());
    }
    if (auto injected = injector.inject_in_place(*asr, *nlu, g2p_models_dir, *request); !injected) {
        discard(staged);
        return injected;
    }
    if (auto swapped = swap_into_place(assistant.root_path, staged, injector); !swapped) {
        // A recorded swap is the next run's to finish.
        if (auto recorded = read_swaps(assistant.root_path); recorded && recorded->empty()) discard(staged);
        return swapped;
    }
    return {};
}

}  // namespace vokra::injection
