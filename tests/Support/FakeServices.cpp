/*
 * Transfers record the session token and then let frames pass before they finish, so the engine
 * must keep stepping for a task to end. The whole object passes through memory in either
 * direction.
 */
#include "Support/FakeServices.h"

#include "Platform/Core/Files.h"

namespace Testing {

using namespace Platform;

Task<StorageResult> FolderObjectStorage::Upload(std::filesystem::path file, StoredObject object) {
    tokens.push_back(object.sessionToken);
    co_await Frames(2);
    WriteFileAtomically(_folder / object.bucket / object.key, ReadFile(file));
    co_return StorageResult();
}

Task<StorageResult> FolderObjectStorage::Download(StoredObject object, std::filesystem::path file, Progress progress) {
    tokens.push_back(object.sessionToken);
    const std::filesystem::path source = _folder / object.bucket / object.key;
    if (!std::filesystem::exists(source)) {
        // A missing object ends the task as a result carrying 404, without a progress call or a
        // file written.
        const StorageResult missing{StorageResult::Outcome::ServerError, 1, "No such object.", 404};
        co_return missing;
    }
    const std::string bytes = ReadFile(source);
    // An object of 10 bytes reports 5 of 10, then 10 of 10.
    for (const size_t length : {bytes.size() / 2, bytes.size()}) {
        co_await NextFrame();
        WriteFileAtomically(file, bytes.substr(0, length));
        progress(static_cast<int64_t>(length), std::ssize(bytes));
    }
    co_await NextFrame();
    co_return StorageResult();
}

} // namespace Testing
