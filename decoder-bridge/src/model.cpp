/*
 * Loads a speech model from a folder into a library handle that AsrModel owns. AsrModel::load
 * decides by the files present between the static form, which has a ready graph, and the dynamic
 * form, which has a lexicon, a root and a user lexicon instead. Both loaders then convert the
 * paths, test that the files open, read the configuration and the optional i-vector settings, and
 * call the library last. A refusal before that call therefore has no handle to release, and a null
 * handle from the library becomes an error.
 */
#include "vokra/decoder_bridge/model.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <optional>

#include "vokra/common/log.hpp"

namespace vokra::decoder_bridge {

namespace fs = std::filesystem;
namespace log = common::log;

namespace {

constexpr std::string_view kModelModule = "vokra_kaldi::decode::model";
constexpr std::string_view kUtilsModule = "vokra_kaldi::decode::resources::utils";

// A path with a NUL is refused because c_str() would end there: "a\0b" would be tested as "a".
// Every stat failure counts as absent, a denied one too, which is why load() looks for EACCES
// first.
bool path_exists(const fs::path& p) {
    if (p.native().find('\0') != std::string::npos) return false;
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0;
}

// A model the library cannot open would be refused for what it holds ("not
// a transducer file"), and a folder that cannot be searched would seem to
// lack its files: their own cause is told, with the path.
BridgeResult<void> check_readable(std::initializer_list<const fs::path*> paths) {
    for (const fs::path* p : paths) {
        // Opening the file is the test itself, so the answer holds for the rights of this process.
        // O_CLOEXEC keeps the short-lived descriptor out of a program started meanwhile by another
        // thread.
        const int fd = ::open(p->c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return std::unexpected(
                BridgeError::bad_resources(BridgeError::resource_io(IoError("cannot read " + debug_quoted(p->native()), errno))));
        ::close(fd);
    }
    return {};
}

std::vector<std::string> texts(const std::vector<fs::path>& paths) {
    std::vector<std::string> out;
    for (const auto& p : paths) out.push_back(p.native());
    return out;
}

// A path for the library: UTF-8 and free of NUL bytes.
BridgeResult<std::string> c_path(const fs::path& p) {
    // The library takes C strings, so a path with a NUL would reach it cut short and could name
    // another file.
    if (auto nul = p.native().find('\0'); nul != std::string::npos)
        return std::unexpected(
            BridgeError::unrecoverable(BridgeError::ffi(BridgeError::nul_in_text(NulError(nul, p.native())))));
    // check_utf8 returns the fault it found, so a set result means bad text.
    if (check_utf8(p.native()))
        return std::unexpected(
            BridgeError::unrecoverable(BridgeError::conversion(BridgeError::not_utf8_text(p.native()))));
    return p.native();
}

// "i/config.json", when it can be opened, as the library's record.
BridgeResult<std::unique_ptr<IvectorRecord>> load_ivector(const fs::path& file, const fs::path& dir) {
    std::ifstream in(file);
    // A file that does not open, for whatever reason, means a model without i-vectors: a success
    // holding a null record, which the loaders hand to the library as nullptr. A file that opens
    // but cannot be read as parameters is an error.
    if (!in) return std::unique_ptr<IvectorRecord>();
    auto params = read_ivector_parameters(in);
    if (!params) return std::unexpected(BridgeError::ivector(std::move(params.error())));
    auto resolved = resolve_ivector_file_names(std::move(*params), dir);
    if (!resolved)
        return std::unexpected(BridgeError::unrecoverable(BridgeError::conversion(std::move(resolved.error()))));
    auto record = to_library_record(*resolved);
    if (!record) return std::unexpected(BridgeError::unrecoverable(BridgeError::ffi(std::move(record.error()))));
    return std::move(*record);
}

// The stream must already be open. What a missing file means is left to the callers: the static
// loader falls back to defaults, the dynamic one fails.
BridgeResult<ModelConfig> read_and_resolve(std::istream& in, const fs::path& dir) {
    auto config = read_model_config(in);
    if (!config) return std::unexpected(BridgeError::configuration(std::move(config.error())));
    auto resolved = resolve_entity_paths(std::move(*config), dir);
    if (!resolved)
        return std::unexpected(BridgeError::unrecoverable(BridgeError::conversion(std::move(resolved.error()))));
    return std::move(*resolved);
}

// A model the library could not create is refused here rather than crashing later.
BridgeResult<void> check_handle(const vokra_kaldi_model* handle, const fs::path& dir) {
    if (handle != nullptr) return {};
    return std::unexpected(BridgeError::unrecoverable(BridgeError::internal(
        "libvokra_kaldi could not create the model of " + debug_quoted(dir.native()) + " (see its log messages)")));
}

}  // namespace

// The entries are matched to the members by position, so two swapped paths would still compile.
// Nothing is looked up on disk here.
StaticResources StaticResources::in(const fs::path& dir) {
    return {dir / "a.vokra", dir / "w.vokra", dir / "b.vokra", dir / "config.json", dir / "i" / "config.json", dir};
}

DynamicResources DynamicResources::in(const fs::path& dir) {
    return {dir / "a.vokra",     dir / "w.vokra",          dir / "l.vokra", dir / "r.vokra",
            dir / "u.vokra",     dir / "config.json",      dir / "i" / "config.json", dir};
}

// Goes through the whole list before failing, so that the error names each missing file and not
// just the first.
BridgeResult<void> check_mandatory_files(const std::vector<fs::path>& paths) {
    log::trace(kUtilsModule, "checking if mandatory files are present {}", quoted_list(texts(paths)));
    std::vector<fs::path> missing;
    for (const auto& p : paths)
        if (!path_exists(p)) missing.push_back(p);
    if (missing.empty()) return {};
    log::trace(kUtilsModule, "the following file(s) were not found: {}", quoted_list(texts(missing)));
    return std::unexpected(BridgeError::missing_files(texts(missing)));
}

BridgeResult<AsrModel> AsrModel::load(const fs::path& dir) {
    // In a folder that may not be searched, stat fails for any file, and "a.vokra" serves as the
    // probe because both forms of model need it. Other causes, such as ENOENT, fall through to the
    // checks below.
    if (struct stat st {}; ::stat((dir / "a.vokra").c_str(), &st) != 0 && errno == EACCES)
        return std::unexpected(BridgeError::bad_resources(
            BridgeError::resource_io(IoError("cannot search " + debug_quoted(dir.native()), EACCES))));
    const StaticResources s = StaticResources::in(dir);
    const DynamicResources d = DynamicResources::in(dir);
    // A graph beside a lexicon or a root leaves open which form is meant, so the folder is
    // refused. A "u.vokra" beside the graph does not count.
    if (path_exists(s.graph) && (path_exists(d.lexicon) || path_exists(d.root)))
        return std::unexpected(BridgeError::corrupted());
    // The error of this check is dropped, as it only means that the static form does not apply. A
    // folder with just "a.vokra" and "w.vokra" is then held against the dynamic list, and the
    // error names "l.vokra", "r.vokra" and "u.vokra", not "b.vokra".
    if (path_exists(dir) && check_mandatory_files({s.acoustic, s.words, s.graph})) {
        log::debug(kModelModule, "Loading static ASR model");
        return load_static(s);
    }
    // Gives a missing folder its own error in place of a list of five missing files.
    if (!path_exists(dir))
        return std::unexpected(BridgeError::bad_resources(BridgeError::resource_not_found(dir.native())));
    if (auto ok = check_mandatory_files({d.acoustic, d.words, d.lexicon, d.root, d.user_lexicon}); !ok)
        return std::unexpected(BridgeError::bad_resources(std::move(ok.error())));
    log::debug(kModelModule, "Loading dynamic ASR model");
    return load_dynamic(d);
}

BridgeResult<AsrModel> AsrModel::load_static(const StaticResources& r) {
    std::string words, acoustic, graph;
    // Each pair holds a local string and the path that fills it. The strings live until the
    // function returns, so the c_str() pointers given to the library are valid throughout its
    // call.
    for (auto [out, path] : {std::pair{&words, &r.words}, {&acoustic, &r.acoustic}, {&graph, &r.graph}}) {
        auto p = c_path(*path);
        if (!p) return std::unexpected(std::move(p.error()));
        *out = std::move(*p);
    }
    // Comes after c_path, which has ruled out NUL bytes, so open() sees the whole path.
    if (auto readable = check_readable({&r.words, &r.acoustic, &r.graph}); !readable)
        return std::unexpected(std::move(readable.error()));
    ModelConfig config;
    if (std::ifstream in(r.config); in) {
        auto c = read_and_resolve(in, r.dir);
        if (!c) return std::unexpected(std::move(c.error()));
        config = std::move(*c);
    } else {
        config = default_model_config();
    }
    // The record must stay alive until the create call returns, as the library is given a pointer
    // obtained from it.
    auto ivector = load_ivector(r.ivector, r.dir);
    if (!ivector) return std::unexpected(std::move(ivector.error()));
    vokra_kaldi_model* handle = nnet3model_create_static(*ivector ? (*ivector)->get() : nullptr, words.c_str(),
                                                         acoustic.c_str(), graph.c_str());
    if (auto ok = check_handle(handle, r.dir); !ok) return std::unexpected(std::move(ok.error()));
    return AsrModel(std::move(config), handle);
}

BridgeResult<AsrModel> AsrModel::load_dynamic(const DynamicResources& r) {
    std::string words, acoustic, lexicon, root, user;
    for (auto [out, path] : {std::pair{&words, &r.words}, {&acoustic, &r.acoustic}, {&lexicon, &r.lexicon},
                             {&root, &r.root}, {&user, &r.user_lexicon}}) {
        auto p = c_path(*path);
        if (!p) return std::unexpected(std::move(p.error()));
        *out = std::move(*p);
    }
    if (auto readable = check_readable({&r.words, &r.acoustic, &r.lexicon, &r.root, &r.user_lexicon}); !readable)
        return std::unexpected(std::move(readable.error()));
    std::ifstream in(r.config);
    if (!in) {
        // A failed ifstream need not set errno. ENOENT stands in for zero, since an error with
        // code 0 would read as success.
        const std::error_code code(errno != 0 ? errno : ENOENT, std::generic_category());
        return std::unexpected(BridgeError::bad_resources(BridgeError::resource_io(IoError(code))));
    }
    auto config = read_and_resolve(in, r.dir);
    if (!config) return std::unexpected(std::move(config.error()));
    in.close();
    auto ivector = load_ivector(r.ivector, r.dir);
    if (!ivector) return std::unexpected(std::move(ivector.error()));

    std::vector<std::string> entity_paths;
    std::vector<vokra_kaldi_entity> entities;
    entity_paths.reserve(config->entities_fst_map.size());
    for (const EntityFst& e : config->entities_fst_map) {
        if (auto nul = e.path.find('\0'); nul != std::string::npos)
            return std::unexpected(
                BridgeError::unrecoverable(BridgeError::ffi(BridgeError::nul_in_text(NulError(nul, e.path)))));
        entity_paths.push_back(e.path);
    }
    // The pointers are taken only after the last push_back. Short strings keep their text inside
    // the object, so a vector that grew in between would leave earlier pointers dangling. Index i
    // names the same entity in both lists.
    for (std::size_t i = 0; i < entity_paths.size(); ++i)
        entities.push_back(vokra_kaldi_entity{entity_paths[i].c_str(), config->entities_fst_map[i].number});

    const std::uint32_t version = config->inference_engine.version;
    log::info(kModelModule, "Loading model v{}", version);
    const vokra_kaldi_ivector_params* iv = *ivector ? (*ivector)->get() : nullptr;
    // data() of an empty vector may be null or not, so an empty list is given as nullptr
    // explicitly.
    const vokra_kaldi_entity* entity_array = entities.empty() ? nullptr : entities.data();
    const auto count = static_cast<std::uint32_t>(entities.size());
    vokra_kaldi_model* handle = nullptr;
    // Only the version 2 call takes the user lexicon. The version is known only once the
    // configuration is read, so load() has asked for "u.vokra" in either case. Other versions,
    // such as 0 or 3, are refused before any handle is created.
    if (version == 2) {
        handle = nnet3model_create_dynamic_v2(iv, words.c_str(), acoustic.c_str(), lexicon.c_str(), root.c_str(),
                                              user.c_str(), entity_array, count, config->cache_size_dynamic);
    } else if (version == 1) {
        handle = nnet3model_create_dynamic_v1(iv, words.c_str(), acoustic.c_str(), lexicon.c_str(), root.c_str(),
                                              entity_array, count, config->cache_size_dynamic);
    } else {
        return std::unexpected(BridgeError::version_not_supported(version, 2));
    }
    if (auto ok = check_handle(handle, r.dir); !ok) return std::unexpected(std::move(ok.error()));
    return AsrModel(std::move(*config), handle);
}

// The source's handle becomes null, so the library's model is destroyed once, and Decoder::create
// refuses the emptied model.
AsrModel::AsrModel(AsrModel&& other) noexcept
    : config_(std::move(other.config_)), handle_(std::exchange(other.handle_, nullptr)) {}

// Releases the model held so far before taking the other one. The self test keeps an object from
// destroying the very handle it is about to keep.
AsrModel& AsrModel::operator=(AsrModel&& other) noexcept {
    if (this != &other) {
        if (handle_ != nullptr) nnet3model_destroy(handle_);
        config_ = std::move(other.config_);
        handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
}

AsrModel::~AsrModel() {
    if (handle_ != nullptr) nnet3model_destroy(handle_);
}

}  // namespace vokra::decoder_bridge
