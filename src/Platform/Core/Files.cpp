/*
 * Reads whole files, bounded files and parts of files, and replaces files through a draft that is
 * renamed into place. Every function opens its file through `Descriptor`, which closes it on all
 * paths, exceptions included. Reads and writes loop over partial transfers and retry when a signal
 * interrupts them; other failures become an `Error` built from `errno`, except in `SyncFolder`,
 * which is best effort.
 */
#include "Platform/Core/Files.h"

#include "Platform/Core/Error.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>

namespace Platform {
namespace {

// Owns one descriptor, negative when the open failed, so callers must check it. Copying is barred
// because two owners would close the same number twice.
class Descriptor {
public:
    // The mode 0600 matters only when the flags create the file. `O_CLOEXEC` keeps the descriptor
    // from programs the process starts.
    Descriptor(const std::filesystem::path& path, int flags) : _fd(open(path.c_str(), flags | O_CLOEXEC, 0600)) {}
    Descriptor(const Descriptor&) = delete;
    ~Descriptor() {
        if (_fd >= 0)
            close(_fd);
    }

    operator int() const { return _fd; }

private:
    int _fd;
};

bool WriteAll(int fd, std::string_view content) {
    while (!content.empty()) {
        const ssize_t written = write(fd, content.data(), content.size());
        if (written < 0 && errno != EINTR)
            return false;
        // An interrupted write returns -1, which counts as 0 bytes, so the same rest is tried
        // again. Of 10 bytes, a write of 4 leaves 6 for the next round.
        content.remove_prefix(std::max<ssize_t>(written, 0));
    }
    return true;
}

std::string ReadAt(int file, const std::filesystem::path& path, std::uint64_t offset, std::size_t count) {
    // The whole `count` is allocated up front, however short the file, and trimmed at the end to
    // what was read.
    std::string content(count, '\0');
    std::size_t filled = 0;
    while (filled < count) {
        const ssize_t read = pread(file, content.data() + filled, count - filled, static_cast<off_t>(offset + filled));
        if (read == 0)
            break;
        if (read > 0)
            filled += static_cast<std::size_t>(read);
        else if (errno != EINTR)
            throw Error("Cannot read {}: {}", path.string(), std::strerror(errno));
    }
    content.resize(filled);
    return content;
}

} // namespace

std::string ReadFile(const std::filesystem::path& path) {
    const Descriptor file(path, O_RDONLY);
    std::string content;
    char chunk[1 << 16];
    // A failed open skips the loop and reaches the throw below with the `errno` of `open` intact.
    while (file >= 0) {
        const ssize_t count = read(file, chunk, sizeof chunk);
        if (count == 0)
            return content;
        if (count > 0)
            content.append(chunk, count);
        else if (errno != EINTR)
            break;
    }
    throw Error("Cannot read {}: {}", path.string(), std::strerror(errno));
}

std::string ReadSmallFile(const std::filesystem::path& path, std::size_t maxBytes) {
    // Opened without blocking, so that a pipe of that name cannot hold the start up; a plain file reads as ever.
    const Descriptor file(path, O_RDONLY | O_NONBLOCK);
    struct stat about {};
    // Asks the open descriptor rather than the path, so the checks and the read concern the same
    // file even if the name is replaced meanwhile.
    if (file < 0 || fstat(file, &about) != 0)
        throw Error("Cannot read {}: {}", path.string(), std::strerror(errno));
    if (!S_ISREG(about.st_mode))
        throw Error("Cannot read {}: it is not a plain file", path.string());
    if (static_cast<std::uintmax_t>(about.st_size) > maxBytes)
        throw Error("Cannot read {}: it is larger than {} bytes", path.string(), maxBytes);
    // The file may grow while it is read; what lies past the limit is refused all the same.
    std::string content = ReadAt(file, path, 0, maxBytes + 1);
    // One byte beyond the limit was requested: with a limit of 100, a result of 101 bytes shows
    // that the file has grown.
    if (content.size() > maxBytes)
        throw Error("Cannot read {}: it is larger than {} bytes", path.string(), maxBytes);
    return content;
}

std::string ReadFilePart(const std::filesystem::path& path, std::uint64_t offset, std::size_t count) {
    const Descriptor file(path, O_RDONLY);
    if (file < 0)
        throw Error("Cannot read {}: {}", path.string(), std::strerror(errno));
    return ReadAt(file, path, offset, count);
}

void WriteFileAtomically(const std::filesystem::path& path, std::string_view content) {
    std::error_code ignored;
    // A failure here is not lost: without the folder, opening the draft fails and is reported.
    std::filesystem::create_directories(path.parent_path(), ignored);
    // Each write drafts under a name of its own, so that two writers of one file, in this process or another, never
    // truncate or move each other's draft; the last rename wins whole.
    static std::atomic<unsigned> drafts = 0;
    // The draft sits beside its target, as in `save.4321.1.new` for `save`, because a rename
    // cannot cross file systems.
    const std::string draft = path.string() + "." + std::to_string(getpid()) + "." + std::to_string(++drafts) + ".new";
    const Descriptor file(draft, O_WRONLY | O_CREAT | O_TRUNC);
    // The order matters: the content reaches the disk before the rename gives it the final name.
    // The chain stops at the first failure, whose `errno` the message then uses.
    if (file < 0 || !WriteAll(file, content) || fsync(file) != 0 || rename(draft.c_str(), path.c_str()) != 0) {
        // Built before `unlink`, which may overwrite `errno`.
        const Error error("Cannot write {}: {}", path.string(), std::strerror(errno));
        unlink(draft.c_str());
        throw error;
    }
    SyncFolder(path.parent_path());
}

void SyncFolder(const std::filesystem::path& folder) {
    if (const Descriptor handle(folder, O_RDONLY | O_DIRECTORY); handle >= 0)
        fsync(handle);
}

} // namespace Platform
