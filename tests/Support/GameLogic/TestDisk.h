#pragma once

#include <chrono>
#include <cstdint>
#include <limits>

namespace Testing {

/// While it lives, every SQLite file opened is on a disk that can be made to fail. Syncs are counted and can fail, but
/// do not wait for the real disk.
class TestDisk {
public:
    static constexpr int ForGood = std::numeric_limits<int>::max();

    TestDisk();
    ~TestDisk();
    TestDisk(const TestDisk&) = delete;

    /// From the `nth` coming write, sync, truncation or deletion on, counted from 1, `count` of them fail.
    void Fail(int nth, int count = 1);
    /// The same for good, as a disk without room.
    void FillUp();
    /// From now on files may grow by `bytes` in all, as on a disk that is nearly full; a deleted file's bytes come
    /// back.
    void LeaveRoom(std::int64_t bytes);
    /// Returns whether anything has failed since `Fail`, `FillUp` or `LeaveRoom`.
    bool Mend();
    /// Until `Mend`, a deletion happens but the sync of its folder fails.
    void FailFolderSyncs();
    /// Undoes the latest deletion unless its folder was synced, as a power cut may.
    void CutPower();
    /// From now on every sync takes `wait`, as a real disk's does, so that a commit lasts long enough to be cut into.
    void SlowSyncs(std::chrono::microseconds wait);
    /// Until `ReleaseSyncs`, every sync waits, so that a commit stays on its way for as long as the test needs.
    void HoldSyncs();
    /// Returns once a sync is waiting to be released.
    void AwaitHeldSync();
    void ReleaseSyncs();
};

} // namespace Testing
