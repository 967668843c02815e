/*
 * Chooses the save folder, creates it and locks it with flock, and finds the assets beside the
 * program. The constructor takes two locks in turn, on the file and then on the folder, and throws
 * when either fails. The open descriptors carry the locks until the destructor closes them.
 */
#include "Platform/Host/DataFolder.h"

#include "Platform/Core/Error.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace Platform {

namespace fs = std::filesystem;

namespace {

/// Opens `path` and holds it for this process alone; throws `unusable(reason)` when another holds it.
template <typename Unusable>
int HoldAlone(const fs::path& path, int flags, const Unusable& unusable) {
    // Without O_CLOEXEC a program started from this process would inherit the descriptor and could
    // keep the lock alive after the game ends.
    const int held = open(path.c_str(), flags | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (held < 0)
        throw unusable(std::strerror(errno));
    if (flock(held, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, since close may overwrite errno.
        const int reason = errno;
        close(held);
        throw unusable(reason == EWOULDBLOCK ? "the game is already running on it" : std::strerror(reason));
    }
    return held;
}

} // namespace

fs::path DataFolder::DefaultPath(std::string_view name) {
    // A relative or empty XDG_DATA_HOME is passed over in favour of HOME.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && fs::path(data).is_absolute())
        return fs::path(data) / name;
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local/share" / name;
    throw Error("There is no home folder to keep the game in; name a folder with --data-dir.");
}

DataFolder::DataFolder(const fs::path& path) : _path(fs::absolute(path)) {
    const auto unusable = [&](std::string_view reason) {
        return Error("Cannot use the data folder {}: {}.", _path.string(), reason);
    };
    std::error_code error;
    // True only when the folder was made just now, so the permissions of an existing one stay as
    // they are.
    if (fs::create_directories(_path, error))
        fs::permissions(_path, fs::perms::owner_all, error);
    if (error)
        throw unusable(error.message());

    // The file is what older builds hold; the folder is what no one can delete while the game has its save open.
    _lock = HoldAlone(_path / "lock", O_RDWR | O_CREAT, unusable);
    try {
        _folderLock = HoldAlone(_path, O_RDONLY | O_DIRECTORY, unusable);
    } catch (...) {
        // No destructor runs for a constructor that throws, so the first lock is released by hand.
        close(_lock);
        throw;
    }
}

DataFolder::~DataFolder() {
    close(_folderLock);
    close(_lock);
}

fs::path FindAssetFolder() {
    const fs::path folder = fs::read_symlink("/proc/self/exe").parent_path() / "assets";
    if (!fs::exists(folder / "Art/sprites.tsv"))
        throw Error("The game's assets are missing from {}.", folder.string());
    return folder;
}

} // namespace Platform
