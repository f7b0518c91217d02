/*
 * Deletes injection folders that are no longer wanted. One pass clears the injections root of
 * every entry but the current assistant's folder; the other works inside that folder, removing the
 * dated entries past a given count, newest kept, and then the entries without a date. Both read
 * the whole listing into a vector before they delete. An entry that could not be read travels in
 * that vector as an error and ends the removal when its turn comes, with the earlier entries
 * already gone.
 */
#include "vokra/injection/clean.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "vokra/common/log.hpp"
#include "vokra/common/text.hpp"
#include "quoted_path.hpp"

namespace vokra::injection {

namespace fs = std::filesystem;
namespace cli = vokra::common::cli;
namespace log = vokra::common::log;
using vokra::common::Error;

namespace {
constexpr std::string_view kCleanModule = "vokra_injection_lib::clean";

std::string debug_text(const ListingResult& entry) {
    return entry ? "Ok(" + quoted(*entry) + ")" : "Err(" + entry.error().message() + ")";
}

// Only a failure to open the folder fails the call; a failure later in the walk becomes the last
// entry, after those already read.
common::Result<std::vector<ListingResult>> list(const fs::path& dir) {
    std::error_code ec;
    fs::directory_iterator it(dir, ec), end;
    if (ec) return std::unexpected(Error("can't read injections dir at path " + quoted(dir), Error(ec.message())));
    std::vector<ListingResult> entries;
    for (; it != end; it.increment(ec)) {
        if (ec) {
            entries.push_back(std::unexpected(ec));
            break;
        }
        entries.push_back(it->path());
    }
    // A failed increment sets the iterator to its end, so the loop stops without seeing ec and the
    // error is added here. The test on the last entry keeps it from being added twice.
    if (ec && (entries.empty() || entries.back())) entries.push_back(std::unexpected(ec));
    return entries;
}

// A folder (links followed) is removed as a link or with its content;
// anything else is unlinked. `dir_message` names the failure of a folder.
common::Result<void> remove_one(const fs::path& path, std::string_view dir_message) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
        // is_directory follows links, hence this second test: for a link only the link goes, and
        // the folder it leads to keeps its content.
        if (fs::is_symlink(path, ec))
            fs::remove(path, ec);
        else
            fs::remove_all(path, ec);
        if (ec) return std::unexpected(Error(std::string(dir_message) + quoted(path), Error(ec.message())));
        return {};
    }
    // A path that is already gone is no error: remove returns false and leaves ec clear.
    fs::remove(path, ec);
    if (ec) return std::unexpected(Error("failed to delete file " + quoted(path), Error(ec.message())));
    return {};
}
}  // namespace

common::Result<void> clean_old_injections_dirs(const cli::InjectionContext& context) {
    auto name = cli::injections_dirname(context.assistant);
    if (!name) return std::unexpected(name.error());
    auto entries = list(context.injections_root);
    if (!entries) return std::unexpected(entries.error());
    for (const ListingResult& entry : *entries) {
        if (!entry) return std::unexpected(Error(entry.error().message()));
        if (entry->filename() == *name) continue;
        log::debug(kCleanModule, "removing: {}", quoted(*entry));
        if (auto removed = remove_one(*entry, "failed to delete dir "); !removed) return removed;
    }
    return {};
}

common::Result<void> clean_current_assistant_injections_dirs(const cli::InjectionContext& context,
                                                                   std::uint32_t keep_nfirst,
                                                                   const std::optional<fs::path>& also_keep) {
    auto dir = cli::current_injections_dir(context);
    if (!dir) return std::unexpected(dir.error());
    log::debug("vokra_injection_lib::injectable", "cleaning current assistant injections dirs in {}", quoted(*dir));
    auto entries = list(*dir);
    if (!entries) return std::unexpected(entries.error());

    struct Model {
        ListingResult entry;
        cli::UtcTime date;
    };
    std::vector<Model> models;
    std::vector<ListingResult> others;
    for (ListingResult& entry : *entries) {
        std::optional<cli::UtcTime> date;
        // An unreadable entry gets no date and lands among the others, so its error comes out only
        // after the old dated folders are removed.
        if (entry) date = cli::injection_date_of(*entry);
        if (date)
            models.push_back(Model{std::move(entry), *date});
        else
            others.push_back(std::move(entry));
    }
    std::stable_sort(models.begin(), models.end(), [](const Model& a, const Model& b) { return a.date > b.date; });
    if (log::enabled(log::Level::Trace, kCleanModule)) {
        std::string text;
        for (const Model& m : models)
            text += (text.empty() ? "" : ", ") + fmt::format("({}, {})", debug_text(m.entry), cli::format_iso8601(m.date));
        log::trace(kCleanModule, "models: [{}]", text);
        text.clear();
        for (const ListingResult& o : others) text += (text.empty() ? "" : ", ") + debug_text(o);
        log::trace(kCleanModule, "others: [{}]", text);
    }

    std::vector<ListingResult> old_models;
    // With five dated folders and keep_nfirst 3, indexes 3 and 4 are removed; a count above the
    // number of folders makes the loop empty. also_keep is matched by file name and comes on top
    // of the count: if it sits at index 4, four folders stay.
    for (std::size_t i = std::min<std::size_t>(keep_nfirst, models.size()); i < models.size(); ++i)
        if (!also_keep || models[i].entry->filename() != also_keep->filename()) old_models.push_back(models[i].entry);
    if (auto removed = remove_entries(old_models); !removed) return removed;
    return remove_entries(others);
}

common::Result<void> remove_entries(const std::vector<ListingResult>& entries) {
    for (const ListingResult& entry : entries) {
        if (!entry) return std::unexpected(Error(entry.error().message()));
        log::debug(kCleanModule, "removing: {}", quoted(*entry));
        if (auto removed = remove_one(*entry, "failed to delete injection dir "); !removed) return removed;
    }
    return {};
}

}  // namespace vokra::injection
