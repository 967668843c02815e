/*
 * Registers a copy of SQLite's default file system as the new default, with its own open and
 * delete. Files opened through it get a patched method table whose writes, truncations and syncs
 * consult the shared fault state before or instead of the real disk. That state belongs to the
 * whole process, so only one `TestDisk` may live at a time. The mutex covers just the holding of
 * syncs.
 */
#include "Support/GameLogic/TestDisk.h"

#include "Platform/Core/Files.h"

#include <sqlite3.h>

#include <algorithm>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace Testing {
namespace {

struct Methods {
    sqlite3_io_methods patched; // First, so that a file's methods lead back here.
    const sqlite3_io_methods* real;
};

// The default value means that nothing fails. It is always assigned as a whole, so each new
// setting replaces the one before and clears `happened`.
struct Faults {
    int untilFirst = 0;
    int left = 0;
    int code = SQLITE_IOERR;
    bool inFolderSyncs = false;
    /// The bytes that files may still grow by, when the disk is nearly full.
    std::optional<sqlite3_int64> room;
    bool happened = false;
};

struct DeletedFile {
    std::string path;
    std::string content;
};

sqlite3_vfs* realDisk = nullptr;
sqlite3_vfs testDisk;
// Open files point into these entries, which a std::map never moves when others are added.
std::map<const sqlite3_io_methods*, Methods> methodsByReal;
Faults faults;
std::optional<DeletedFile> unsyncedDeletion;
std::chrono::microseconds syncWait{0};
std::mutex holdMutex;
std::condition_variable released;
bool syncsHeld = false;
int syncsWaiting = 0;

void SetSyncsHeld(bool held) {
    {
        const std::lock_guard lock(holdMutex);
        syncsHeld = held;
    }
    released.notify_all();
}

// Counts one operation. After Fail(3, 2) the first two pass, the third and fourth fail, and from
// the fifth on all pass again.
int Attempt() {
    if (faults.left == 0 || --faults.untilFirst > 0)
        return SQLITE_OK;
    --faults.left;
    faults.happened = true;
    return faults.code;
}

const sqlite3_io_methods& Real(sqlite3_file* file) {
    return *reinterpret_cast<const Methods*>(file->pMethods)->real;
}

int Open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    const int result = realDisk->xOpen(realDisk, name, file, flags, outFlags);
    // A failed open may leave no method table to copy.
    if (result != SQLITE_OK)
        return result;
    Methods& methods = methodsByReal[file->pMethods] = {*file->pMethods, file->pMethods};
    methods.patched.xWrite = [](sqlite3_file* file, const void* bytes, int size, sqlite3_int64 offset) {
        if (faults.room) {
            sqlite3_int64 length = 0;
            Real(file).xFileSize(file, &length);
            // Only bytes past the end take room: 50 bytes at offset 80 of a 100-byte file grow it
            // by 30, and an overwrite within it costs nothing.
            const sqlite3_int64 growth = std::max<sqlite3_int64>(0, offset + size - length);
            if (growth > *faults.room) {
                faults.happened = true;
                // Here nothing is written at all, unlike with a counted fault.
                return SQLITE_FULL;
            }
            *faults.room -= growth;
        }
        const int fault = Attempt();
        // A write that fails may still have left part of itself.
        const int written = Real(file).xWrite(file, bytes, fault ? (size + 1) / 2 : size, offset);
        return fault ? fault : written;
    };
    methods.patched.xTruncate = [](sqlite3_file* file, sqlite3_int64 size) {
        const int fault = Attempt();
        return fault ? fault : Real(file).xTruncate(file, size);
    };
    methods.patched.xSync = [](sqlite3_file*, int) {
        {
            std::unique_lock lock(holdMutex);
            ++syncsWaiting;
            // Wakes `AwaitHeldSync`, which shares this condition variable; that is why every
            // notification goes to all waiters.
            released.notify_all();
            released.wait(lock, [] { return !syncsHeld; });
            --syncsWaiting;
        }
        // Sleeps outside the lock, so that other threads can hold or release syncs meanwhile.
        std::this_thread::sleep_for(syncWait);
        return Attempt();
    };
    file->pMethods = &methods.patched;
    return SQLITE_OK;
}

int Delete(sqlite3_vfs*, const char* name, int syncFolder) {
    // Deleting needs no space, so on a full disk it succeeds and is not counted.
    if (const int fault = faults.code == SQLITE_FULL ? SQLITE_OK : Attempt())
        return fault;
    unsyncedDeletion.reset();
    if (std::error_code absent; faults.room)
        if (const auto length = std::filesystem::file_size(name, absent); !absent)
            *faults.room += static_cast<sqlite3_int64>(length);
    // The content has to be read before the file goes. Each deletion replaces the record of the
    // one before, so only the latest can be undone.
    if (!syncFolder && std::filesystem::exists(name))
        unsyncedDeletion = {name, Platform::ReadFile(name)};
    // Passes 0, so the real folder is never synced; a requested sync is only simulated below.
    const int result = realDisk->xDelete(realDisk, name, 0);
    if (result != SQLITE_OK || !syncFolder || !faults.inFolderSyncs)
        return result;
    faults.happened = true;
    // The file is already gone when this error is returned.
    return SQLITE_IOERR_DIR_FSYNC;
}

} // namespace

TestDisk::TestDisk() {
    realDisk = sqlite3_vfs_find(nullptr);
    testDisk = *realDisk;
    testDisk.zName = "test";
    testDisk.xOpen = Open;
    testDisk.xDelete = Delete;
    sqlite3_vfs_register(&testDisk, 1);
    faults = {};
    syncWait = {};
}

// Releases held syncs first, so that no thread stays blocked in one, then makes the real disk the
// default again.
TestDisk::~TestDisk() {
    SetSyncsHeld(false);
    faults = {};
    syncWait = {};
    sqlite3_vfs_unregister(&testDisk);
    sqlite3_vfs_register(realDisk, 1);
}

void TestDisk::Fail(int nth, int count) {
    faults = {.untilFirst = nth, .left = count};
}

void TestDisk::FillUp() {
    faults = {.untilFirst = 1, .left = ForGood, .code = SQLITE_FULL};
}

// `left` stays 0, so only growth beyond the room can fail.
void TestDisk::LeaveRoom(std::int64_t bytes) {
    faults = {.room = bytes};
}

void TestDisk::FailFolderSyncs() {
    faults = {.inFolderSyncs = true};
}

// Takes the record out as it restores the file, so a second call does nothing.
void TestDisk::CutPower() {
    if (const auto file = std::exchange(unsyncedDeletion, std::nullopt))
        Platform::WriteFileAtomically(file->path, file->content);
}

void TestDisk::SlowSyncs(std::chrono::microseconds wait) {
    syncWait = wait;
}

void TestDisk::HoldSyncs() {
    SetSyncsHeld(true);
}

// The commit must run on another thread, since this one blocks until its sync arrives.
void TestDisk::AwaitHeldSync() {
    std::unique_lock lock(holdMutex);
    released.wait(lock, [] { return syncsWaiting > 0; });
}

void TestDisk::ReleaseSyncs() {
    SetSyncsHeld(false);
}

// Resets the faults but leaves slowed or held syncs as they are.
bool TestDisk::Mend() {
    return std::exchange(faults, {}).happened;
}

} // namespace Testing
