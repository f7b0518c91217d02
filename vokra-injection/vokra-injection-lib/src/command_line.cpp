/*
 * Declares the program's options and subcommands, turns the parsed values into Settings, and
 * carries out the clean command. Options are declared under a key and resolved later by the same
 * key, so the two must agree. Resolving stops at the first bad value, except that an assistant
 * that fails to load is kept as an error within the settings. A clean run takes the assistant's
 * lock and mends an interrupted inject before it looks at the injection folders, then deletes
 * either the whole root or only what is old.
 */
#include "vokra/injection/command_line.hpp"

#include <limits>

#include <fmt/format.h>
#include <system_error>

#include "vokra/common/cli/injections.hpp"
#include "vokra/common/log.hpp"
#include "vokra/common/text.hpp"
#include "vokra/injection/clean.hpp"
#include "vokra/injection/lock.hpp"

namespace vokra::injection {

namespace fs = std::filesystem;
namespace cli = vokra::common::cli;
namespace log = vokra::common::log;
using vokra::common::debug_quoted;
using vokra::common::Error;

void declare_options(CLI::App& app, cli::CommandLine& cl, Subcommands& sub) {
    app.description("A CLI tool to manage words injection into Vokra ASR models");
    app.set_version_flag("-V,--version", std::string(kProgramName) + " " + kVersion);

    cl.option("model", "-m,--model", "Path to ASR model", std::nullopt, false, "DIR");
    cl.option("g2p_models", "-g,--g2p-models", "Path to the directory that contains G2P models",
              cli::install_paths().g2p_models_dir, false, "DIR");
    cl.option("keep_nfirst", "-n,--keep-nfirst", "Will keep <NFIRST> injected models when a clean is performed",
              std::string("3"), false, "NFIRST");

    sub.inject = app.add_subcommand("inject", "Run an injection on a given model");
    // default_str sets only what the help shows; without the option, inplace keeps the value it
    // already holds.
    sub.inject->add_option("-i,--in-place", sub.inject_options.inplace, "Perform a backup if an extension is given")
        ->type_name("SUFFIX")
        ->default_str("bk");
    sub.inject->add_option("FILE", sub.inject_options.request_json_path, "Path to Tavrin request json")
        ->required()
        ->type_name("FILE");
    sub.clean = app.add_subcommand("clean", "Will delete old injected models while keeping latest injected model");
    sub.clean->add_flag("--all", sub.delete_all, "If set, this will delete all injected models");
    // No subcommand at all is accepted too, but inject and clean cannot be given together.
    app.require_subcommand(0, 1);

    cli::add_shared_options(cl);
}

namespace {
// A model folder the settings name must be there: a request would otherwise
// find out at each injection.
common::Result<void> check_model_dir(std::string_view key, const fs::path& dir) {
    std::error_code ec;
    // Both tests follow links: a link to a folder passes, and a dangling link is told as not
    // found.
    if (fs::is_directory(dir, ec)) return {};
    const bool there = fs::exists(dir, ec);
    return std::unexpected(cli::invalid_option_value(
        key, Error(fmt::format("{} is no directory: {}", debug_quoted(dir.string()),
                               there ? "a file is in its place" : "not found"))));
}
}  // namespace

common::Result<Settings> resolve_settings(const cli::Matches& matches) {
    // The 3 never reaches the caller: keep_nfirst is either resolved and overwritten below or the
    // call fails.
    Settings s{cli::load_configuration(matches, kProgramName), cli::Assistant{}, {}, 3, std::nullopt};
    if (auto checked = cli::check_settings(s.context); !checked) return std::unexpected(Error(checked.error()));

    // The values first, in the order of the help, then what they name on disk.
    auto g2p = cli::resolve_required(s.context, "g2p_models");
    if (!g2p) return std::unexpected(Error(g2p.error()));
    s.g2p_models = *g2p;
    auto keep = cli::resolve_required(s.context, "keep_nfirst");
    if (!keep) return std::unexpected(Error(keep.error()));
    // Zero is accepted, and a clean then keeps no dated folder; the upper bound is the largest
    // value the 32-bit field can hold.
    auto parsed = cli::parse_count_setting("keep_nfirst", *keep, 0, std::numeric_limits<std::uint32_t>::max());
    if (!parsed) return std::unexpected(Error(parsed.error()));
    s.keep_nfirst = *parsed;

    if (auto path = cli::resolve_option(s.context, "assistant"); path && *path) {
        // A load failure is stored rather than returned, so the model folders named below are
        // still checked and set, on an assistant that is otherwise default-constructed.
        if (auto loaded = cli::Assistant::load(**path))
            s.assistant = std::move(*loaded);
        else
            s.assistant_error = std::move(loaded.error());
    } else if (path) {
        log::error("vokra_injection", "broken invariant: the option assistant has no value");
        std::exit(101);
    }

    auto asr_model = cli::resolve_option(s.context, "asr_model");
    if (!asr_model) return std::unexpected(Error(asr_model.error()));
    // The model option, when the user gives it, names the speech model.
    if (auto model = matches.get("model"); model && model->occurrences > 0 && !model->values.empty()) {
        if (auto there = check_model_dir("model", model->values.back()); !there) return std::unexpected(there.error());
        s.assistant.asr = fs::path(model->values.back());
    } else if (*asr_model) {
        if (auto there = check_model_dir("asr_model", **asr_model); !there) return std::unexpected(there.error());
        s.assistant.asr = fs::path(**asr_model);
    }
    auto nlu_engine = cli::resolve_option(s.context, "nlu_engine");
    if (!nlu_engine) return std::unexpected(Error(nlu_engine.error()));
    // Like the speech model above, the engine must be set after the assistant is loaded: the load
    // replaces the whole assistant and would wipe out a folder set earlier.
    if (*nlu_engine) {
        if (auto there = check_model_dir("nlu_engine", **nlu_engine); !there) return std::unexpected(there.error());
        s.assistant.nlu_engine = fs::path(**nlu_engine);
    }
    return s;
}

common::Result<void> run_clean_command(const cli::CliContext& context, const cli::Assistant& assistant,
                                             std::uint32_t keep_nfirst, bool delete_all) {
    auto user_dir = cli::resolve_required(context, "user_dir");
    if (!user_dir) return std::unexpected(Error(user_dir.error()));
    const cli::InjectionContext injection_context = cli::new_injection_context(assistant, *user_dir);
    const fs::path& root = injection_context.injections_root;
    // Runs on the assistant take turns; then, before the assistant's stamp
    // decides which injections are current, what a killed inject left is mended.
    auto lock = AssistantLock::take(assistant);
    if (!lock) return std::unexpected(lock.error());
    if (auto recovered = recover_interrupted_inject(assistant); !recovered)
        return std::unexpected(Error("failed to recover from an interrupted inject command", recovered.error()));
    // No injection was ever made: nothing to clean, which is no failure.
    std::error_code missing;
    // symlink_status does not follow links, so a dangling link in the root's place counts as
    // present and is not passed over as nothing to clean.
    if (!fs::exists(fs::symlink_status(root, missing))) {
        log::info("vokra_injection::commands::clean", "nothing to clean: no injections dir {}",
                  debug_quoted(root.string()));
        return {};
    }
    // The root itself goes here, with the entries of every assistant in it, and keep_nfirst plays
    // no part.
    if (delete_all) {
        log::info("vokra_injection::commands::clean", "cleaning injections dir {}", debug_quoted(root.string()));
        std::error_code ec;
        const fs::file_status st = fs::symlink_status(root, ec);
        if (!ec) {
            // When the root is a link, only the link is removed; the folder it leads to keeps its
            // content.
            if (fs::is_symlink(st))
                fs::remove(root, ec);
            else
                fs::remove_all(root, ec);
        }
        if (ec)
            return std::unexpected(
                Error("failed to delete injections dir " + debug_quoted(root.string()), Error(ec.message())));
        return {};
    }
    if (auto cleaned = clean_old_injections_dirs(injection_context); !cleaned)
        return std::unexpected(Error("failed to clean old injections dirs", cleaned.error()));
    // Listing a missing folder would fail, so its absence ends the run here as a success. When the
    // folder's path cannot be worked out, this condition is false and the clean below, which asks
    // for the same path, returns that error.
    if (auto current = cli::current_injections_dir(injection_context);
        current && !fs::exists(fs::symlink_status(*current, missing))) {
        log::info("vokra_injection::commands::clean", "nothing left to clean: the assistant has no injections dir {}",
                  debug_quoted(current->string()));
        return {};
    }
    if (auto cleaned = clean_current_assistant_injections_dirs(injection_context, keep_nfirst); !cleaned)
        return std::unexpected(Error("failed to clean current assistant injections dirs", cleaned.error()));
    return {};
}

}  // namespace vokra::injection
