#pragma once

#include "GameBase/SceneSingleton.h"
#include "Platform/Core/Signal.h"

#include <memory>

namespace LocalStorage {

class DataService;

/// The game server that runs on the device: it owns the save, answers every route above 10000, and tells the rules
/// when a second, a day or a week has passed. docs/SAVE.md tells how it keeps the save whole.
class LocalServer : public SceneSingleton<LocalServer> {
public:
    LocalServer();
    ~LocalServer() override;

    /// Whether this device has had a save, so that a missing or empty one has been lost, not yet made.
    enum class SaveHistory { MayBeNew, Played };

    /// Opens the save with its key, seeding a player when the file holds nothing yet, and queues the initial replies.
    /// A start that fails has written nothing and may be tried again: it returns false and raises `startFailed`. A
    /// save that lacks a row that every started save has is damaged, and so is a missing or empty one that has
    /// `Played`: neither is made afresh.
    bool Init(const std::string& key, int64_t remoteUserId, SaveHistory history = SaveHistory::MayBeNew);
    bool InitSuccess() const { return _initSuccess; }
    /// Why the last start failed.
    const std::string& InitError() const { return _initError; }
    /// Whether it failed because a save that the device has had is missing or empty.
    bool SaveIsLost() const { return _saveIsLost; }

    /// Saves, closes the file, and drops all state and whatever is queued.
    void CloseAndReset();

    Signal<const std::string&> startFailed;

protected:
    void OnLoad() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Start(const std::string& key, int64_t remoteUserId, SaveHistory history, std::string& step);
    void CheckPerSeconds(int64_t now);
    void SaveBeforeLeaving();
    void Close();

    std::unique_ptr<DataService> _dbService;
    bool _initSuccess = false;
    std::string _initError;
    bool _saveIsLost = false;
    int64_t _lastTimestamp = 0;
    /// The latest second whose work was saved. A new day is measured from here, so a failed rollover is tried again,
    /// and a clock that is set back brings no day round twice.
    int64_t _settledTimestamp = 0;
    /// The same for the work that has run, whether or not it has reached the disk yet.
    int64_t _countedTimestamp = 0;
};

} // namespace LocalStorage
