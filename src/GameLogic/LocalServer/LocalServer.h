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

    /// Opens the save with its key, seeding a player when it has none, and queues the initial replies. A start that
    /// fails has written nothing and may be tried again: it returns false and raises `startFailed`.
    bool Init(const std::string& key, int64_t remoteUserId);
    bool InitSuccess() const { return _initSuccess; }
    /// Why the last start failed.
    const std::string& InitError() const { return _initError; }

    /// Saves, closes the file, and drops all state and whatever is queued.
    void CloseAndReset();

    Signal<const std::string&> startFailed;

protected:
    void OnLoad() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Start(const std::string& key, int64_t remoteUserId, std::string& step);
    void CheckPerSeconds(int64_t now);
    void SaveBeforeLeaving();
    void Close();

    std::unique_ptr<DataService> _dbService;
    bool _initSuccess = false;
    std::string _initError;
    int64_t _lastTimestamp = 0;
    /// The last second whose work was saved. A new day is measured from here, so a failed rollover is tried again.
    int64_t _settledTimestamp = 0;
};

} // namespace LocalStorage
