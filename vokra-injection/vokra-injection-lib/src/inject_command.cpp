#include "vokra/injection/inject_command.hpp"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

#include "vokra/common/log.hpp"
#include "vokra/common/text.hpp"
#include "vokra/injection/copy.hpp"
#include "vokra/injection/prepare.hpp"
#include "vokra/injection/request.hpp"

namespace vokra::injection {

namespace fs = std::filesystem;
namespace cli = vokra::common::cli;
namespace log = vokra::common::log;
using vokra::common::debug_quoted;
using vokra::common::Error;

namespace {
constexpr std::string_view kModule = "vokra_injection::commands::inject";

Error os_error(const std::error_code& ec) { return Error(ec.message()); }

// Removes what is at the backup path: a link as a link, anything else as a
// folder with its content (a regular file fails, it can't be listed).
std::expected<void, Error> remove_backup(const fs::path& path) {
    std::error_code ec;
    if (fs::is_symlink(path, ec)) {
        fs::remove(path, ec);
        return ec ? std::unexpected(os_error(ec)) : std::expected<void, Error>{};
    }
    fs::directory_iterator probe(path, ec);
    if (ec) return std::unexpected(os_error(ec));
    fs::remove_all(path, ec);
    return ec ? std::unexpected(os_error(ec)) : std::expected<void, Error>{};
}

// A model folder being injected in a copy beside it.
struct Staged {
    fs::path real;    // the model folder itself (links resolved)
    fs::path staged;  // its copy, injected
};

std::expected<Staged, Error> stage(const fs::path& model) {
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

// Exchanges the injected copy with the model folder in one step.
std::expected<void, Error> swap_into_place(const Staged& s) {
    if (::renameat2(AT_FDCWD, s.staged.c_str(), AT_FDCWD, s.real.c_str(), RENAME_EXCHANGE) != 0)
        return std::unexpected(Error(std::error_code(errno, std::system_category()).message()));
    std::error_code ec;
    fs::remove_all(s.staged, ec);  // now the former model
    return {};
}

// The times of the folders that hold the models: staging beside a model
// must not change them, since they date the assistant's injections.
class ParentTimes {
public:
    void remember(const fs::path& folder) {
        for (const auto& [path, st] : saved_)
            if (path == folder) return;
        struct stat st {};
        if (::stat(folder.c_str(), &st) == 0) saved_.emplace_back(folder, st);
    }
    ~ParentTimes() {
        for (const auto& [path, st] : saved_) {
            timespec times[2] = {st.st_atim, st.st_mtim};
            (void)::utimensat(AT_FDCWD, path.c_str(), times, 0);
        }
    }

private:
    std::vector<std::pair<fs::path, struct stat>> saved_;
};

void discard(const std::vector<Staged>& staged) {
    std::error_code ec;
    for (const Staged& s : staged) fs::remove_all(s.staged, ec);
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

std::expected<void, Error> backup_copy(const fs::path& source, const fs::path& target) {
    std::error_code ec;
    if (!fs::exists(source, ec)) return std::unexpected(Error("source path does not exist"));
    if (fs::exists(fs::symlink_status(target, ec))) return std::unexpected(Error("target path exists"));
    fs::path real_source = fs::canonical(source, ec);
    if (ec) return std::unexpected(os_error(ec));
    if (lies_within(fs::weakly_canonical(target, ec), real_source))
        return std::unexpected(Error("cannot copy to a path prefixed by the source path"));
    if (::mkdir(target.c_str(), 0777) != 0)
        return std::unexpected(Error(std::error_code(errno, std::system_category()).message()));
    fs::recursive_directory_iterator it(source, ec), end;
    if (ec) return std::unexpected(os_error(ec));
    for (; it != end; it.increment(ec)) {
        if (ec) break;
        const fs::path to = target / fs::relative(it->path(), source, ec);
        if (ec) continue;
        if (it->is_directory(ec) && !it->is_symlink(ec))
            fs::create_directory(to, ec);
        else
            fs::copy_file(it->path(), to, fs::copy_options::overwrite_existing, ec);
    }
    return {};
}

std::expected<void, Error> inject_command(const cli::Assistant& assistant, const fs::path& g2p_models_dir,
                                          const InjectOptions& options, const ModelInjector& injector) {
    if (options.inplace.empty()) {
        log::debug(kModule, "extension is empty skip backup");
    } else {
        std::error_code ec;
        const fs::path cwd = fs::current_path(ec);
        if (ec) return std::unexpected(os_error(ec));
        const fs::path backup = assistant_backup_path(cwd, assistant.root_path, options.inplace);
        log::debug(kModule, "backup assistant {} to {}", assistant.root_path.string(), backup.string());
        // Replacing the backup must never touch the assistant itself, even when
        // both names lead to the same folder. A link at the backup path is
        // only unlinked.
        if (!fs::is_symlink(backup, ec) && !assistant.root_path.empty()) {
            std::error_code ec2;
            const fs::path real_backup = fs::weakly_canonical(backup, ec);
            const fs::path real_assistant = fs::weakly_canonical(assistant.root_path, ec2);
            if (!ec && !ec2 && lies_within(real_assistant, real_backup))
                return std::unexpected(Error("backup path " + debug_quoted(backup.string()) +
                                             " is the assistant directory or holds it, refusing to replace it"));
        }
        struct stat st {};
        if (::stat(backup.c_str(), &st) == 0)
            if (auto removed = remove_backup(backup); !removed) return removed;
        if (auto copied = backup_copy(assistant.root_path, backup); !copied)
            return std::unexpected(Error("backup failed", copied.error()));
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
    if (auto checked = check_request_names(*request); !checked) return checked;

    // Each existing model folder is injected in a copy; one that is missing
    // is handed over as it is, for the injection to report.
    ParentTimes parent_times;
    std::vector<Staged> staged;
    auto prepare = [&](const std::optional<fs::path>& model) -> std::expected<std::optional<fs::path>, Error> {
        if (!model) return std::optional<fs::path>{};
        struct stat st {};
        if (::stat(model->c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return model;
        std::error_code ec;
        parent_times.remember(fs::canonical(*model, ec).parent_path());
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
    if (auto injected = injector(*asr, *nlu, g2p_models_dir, *request); !injected) {
        discard(staged);
        return injected;
    }
    for (std::size_t i = 0; i < staged.size(); ++i)
        if (auto swapped = swap_into_place(staged[i]); !swapped) {
            discard(std::vector<Staged>(staged.begin() + static_cast<std::ptrdiff_t>(i), staged.end()));
            return swapped;
        }
    return {};
}

}  // namespace vokra::injection
