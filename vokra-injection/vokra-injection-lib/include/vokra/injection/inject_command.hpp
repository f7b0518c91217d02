#pragma once
// The inject command: one injection from a request file into the installed
// assistant's own speech model and engine, after an optional backup copy of
// the assistant in the working directory, holding the assistant's lock
// (lock.hpp) from start to end. The models are injected in copies
// beside them and each copy is swapped into place only when the whole
// injection succeeded, so a failed or interrupted command leaves them as
// they were. The folders' times are kept through a record in an extended
// attribute of the assistant folder, present only while a run is under way
// or after one was killed.

#include <expected>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "tavrin/messages/injection.hpp"
#include "vokra/common/cli/assistant.hpp"
#include "vokra/common/error.hpp"

namespace vokra::injection {

struct InjectOptions {
    std::string inplace = "bk";  // backup suffix; empty: no backup
    std::string request_json_path;
};

// Injects a request into a speech model (when given: its resources are
// loaded from it with the grapheme-to-phoneme models) and an engine folder
// (when given), in place. The real one is SpeechModelAndEngine (step.hpp);
// tests give fakes.
// The steps of putting the injected copies in place, once they are whole.
enum class SwapStep : std::uint8_t {
    Journaled,       // the swaps are recorded and on the disk: the injection is committed
    Swapped,         // one more copy is in place of its model (told once a copy)
    FormerRemoved,   // the former models are gone; the record goes next
};

class ModelInjector {
public:
    virtual ~ModelInjector() = default;
    virtual common::Result<void> inject_in_place(
        const std::optional<std::filesystem::path>& asr_dir, const std::optional<std::filesystem::path>& nlu_engine_dir,
        const std::filesystem::path& g2p_models_dir, const tavrin::InjectionRequestMessage& request) const = 0;
    // Told as the copies are put in place (tests stop a run there).
    virtual void reached(SwapStep) const {}
};

// The file in the assistant folder that records the swaps of a committed
// injection until they are done, so that the next run (or clean) finishes
// them after a kill.
inline constexpr const char* kSwapsJournal = ".vokra-inject-swaps";

// <cwd>/<last name of the assistant directory, its extension set to suffix>.
std::filesystem::path assistant_backup_path(const std::filesystem::path& cwd, const std::filesystem::path& root_path,
                                            std::string_view suffix);

// Copies a directory tree as a backup: the target must not exist nor lie
// inside the source. Folders are recreated, everything else is copied as a
// file; the first entry that cannot be read or copied fails the backup,
// naming its path.
common::Result<void> backup_copy(const std::filesystem::path& source,
                                                      const std::filesystem::path& target);

// What an inject command killed before its end leaves is mended here: an
// injection it had committed (its copies complete, their swaps recorded) is
// swapped into place whole, one it had not is dropped with its staging
// copies beside the models, and the times it recorded of the assistant
// folder (which date the assistant's injections) and of the models' folders
// are restored. Every run on the assistant (the inject and clean commands,
// the service at start and before each injection) runs it first, holding
// the assistant's lock; without a record, staging copies of earlier runs are
// removed and the folders keep their times. True when something was mended.
common::Result<bool> recover_interrupted_inject(const vokra::common::cli::Assistant& assistant);

common::Result<void> inject_command(const vokra::common::cli::Assistant& assistant,
                                                         const std::filesystem::path& g2p_models_dir,
                                                         const InjectOptions& options, const ModelInjector& injector);

}  // namespace vokra::injection
