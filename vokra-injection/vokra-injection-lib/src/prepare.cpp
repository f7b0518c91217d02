/*
 * Builds a new injection in a temporary folder and gives it its final name only once it is
 * complete. prepare_injection copies the last speech and NLU models it finds into that folder,
 * lets the given step change the copies, flushes them to disk and then renames the folder. A
 * failed copy, step or flush removes the temporary folder, so the source models are not what the
 * step works on and a half-made result doesn't take the final name.
 */
#include "vokra/injection/prepare.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <random>
#include <system_error>

#include "vokra/common/log.hpp"
#include "vokra/common/text.hpp"
#include "vokra/injection/copy.hpp"
#include "quoted_path.hpp"

namespace vokra::injection {

namespace fs = std::filesystem;
namespace cli = vokra::common::cli;
namespace log = vokra::common::log;
using vokra::common::Error;

namespace {
constexpr std::string_view kPrepareModule = "vokra_injection_lib::prepare";
constexpr std::string_view kInjectableModule = "vokra_injection_lib::injectable";

// Any stat failure counts as absent, a dangling link included; the mkdir that follows in
// prepare_injection then reports the real cause.
bool present(const fs::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0;
}

Error os_error(int err) { return Error(std::error_code(err, std::system_category()).message()); }

std::string random_suffix() {
    static constexpr std::string_view kChars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    // One generator per thread, so concurrent calls share no state and need no lock.
    thread_local std::mt19937_64 gen{std::random_device{}()};
    // Both bounds are inclusive, hence the minus one: the 62 characters have indexes 0 to 61.
    std::uniform_int_distribution<std::size_t> pick(0, kChars.size() - 1);
    std::string s(12, ' ');
    for (char& c : s) c = kChars[pick(gen)];
    return s;
}
}  // namespace

// Returns an absolute path when the parent is relative, so a later change of working folder
// doesn't affect it. The parent must already exist, since mkdir creates one level only.
common::Result<fs::path> create_temporary_folder(const fs::path& parent, const std::string& prefix) {
    fs::path base = parent;
    if (base.is_relative()) {
        std::error_code ec;
        base = fs::current_path(ec) / base;
        if (ec) return std::unexpected(Error("can't read the working folder to place " + quoted(parent) + " in", Error(ec.message())));
    }
    for (std::uint32_t attempt = 0; attempt < (1u << 31); ++attempt) {
        fs::path candidate = base / (prefix + "." + random_suffix());
        // mkdir both tests the name and claims it in one step, so two runs can't get the same
        // folder. A taken name leads to a new random suffix; any other error ends the search, as
        // another name wouldn't help.
        if (::mkdir(candidate.c_str(), 0777) == 0) return candidate;
        if (errno != EEXIST) return std::unexpected(Error("can't create folder " + quoted(candidate), os_error(errno)));
    }
    return std::unexpected(Error("too many temporary directories already exist"));
}

common::Result<cli::Injection> prepare_injection(const fs::path& injections_root,
                                                       const cli::InjectionContext& context,
                                                       const InjectionStep& step) {
    auto name = cli::injections_dirname(context.assistant);
    if (!name) return std::unexpected(name.error());
    const fs::path assistant_dir = injections_root / *name;
    // Remembered so that a failed step removes the assistant's folder only if this call made it.
    bool created_assistant_dir = false;
    if (!present(assistant_dir)) {
        if (::mkdir(assistant_dir.c_str(), 0777) != 0)
            return std::unexpected(Error("can't create folder " + quoted(assistant_dir), os_error(errno)));
        created_assistant_dir = true;
    }

    // This one reading gives both the folder name and the time stored in the returned injection,
    // so the two agree.
    const cli::UtcTime now = std::chrono::time_point_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now());
    const std::string prefix = "inj_" + cli::format_date_stamp(now);
    auto tmp = create_temporary_folder(assistant_dir, prefix);
    if (!tmp) return std::unexpected(tmp.error());

    for (cli::ModelComponent component : {cli::ModelComponent::Asr, cli::ModelComponent::Nlu}) {
        auto source = cli::last_model_of(component, assistant_dir, context.assistant);
        // A component without a model is skipped, not refused. If neither has one, the step gets
        // an empty folder and decides what that means.
        if (!source) {
            log::debug(kInjectableModule, "can't find last model of the {} component, skipping copy",
                       cli::model_component_name(component));
            continue;
        }
        const fs::path target = *tmp / cli::model_component_folder(component);
        log::debug(kPrepareModule, "copying {} into temporary dir {}", quoted(*source), quoted(target));
        if (auto copied = copy_folder_tree(*source, target); !copied) {
            std::error_code ignored;
            fs::remove_all(*tmp, ignored);
            return std::unexpected(copied.error());
        }
    }

    cli::Injection injection{*tmp, now};
    if (auto stepped = step.inject_into(injection); !stepped) {
        std::error_code ec;
        fs::remove_all(*tmp, ec);
        // remove, unlike remove_all, deletes only an empty folder, so another run's injection in
        // it can't be lost. If the cleanup fails, its error is returned in place of the step's.
        if (!ec && created_assistant_dir) fs::remove(assistant_dir, ec);
        if (ec)
            return std::unexpected(Error("can't remove the unfinished injection " + quoted(*tmp), Error(ec.message())));
        return std::unexpected(stepped.error());
    }
    log::info(kPrepareModule, "injection succeed");

    // The final name is the temporary one without its random suffix: inj_STAMP.Ab3... becomes
    // inj_STAMP in the same parent, which keeps the rename within one folder.
    const fs::path final_dir = tmp->parent_path() / prefix;
    // Flushed before the rename: otherwise a power loss could leave the final name on files whose
    // contents never reached the disk.
    if (auto flushed = flush_to_disk(*tmp); !flushed) {
        std::error_code ignored;
        fs::remove_all(*tmp, ignored);
        return std::unexpected(flushed.error());
    }
    log::debug(kPrepareModule, "renaming tmp dir {} to {}", quoted(*tmp), quoted(final_dir));
    if (::rename(tmp->c_str(), final_dir.c_str()) != 0)
        return std::unexpected(Error("can't rename " + quoted(*tmp) + " to " + quoted(final_dir), os_error(errno)));
    // The injection is in place: a folder that cannot be flushed only risks
    // losing it to a power loss.
    if (auto flushed = flush_to_disk(assistant_dir, false); !flushed) log::warn(kPrepareModule, "{}", flushed.error().display());
    // Built anew with the final path, because the one given to the step points to a folder that no
    // longer exists under that name.
    return cli::Injection{final_dir, now};
}

}  // namespace vokra::injection
