/*
 * Opens the save on the device, drives its rules while the game runs and closes it again. Init
 * lets Start load, check, seed and announce the save as one unit of work, and turns an exception
 * into a closed server and a signal. From then on each frame handles queued requests, collects
 * changes, runs the time rules if the clock shows another second, and starts a write. The success
 * flag keeps frames and pauses away from a closed save, and the timestamps decide whether a second
 * or a day is new.
 */
#include "GameLogic/LocalServer/LocalServer.h"

#include "GameLogic/Analytics/VemtRecord.h"
#include "GameLogic/LocalServer/NetworkRedrector.h"
#include "GameLogic/LocalServer/Rules.h"
#include "GameLogic/LocalServer/SaveCheck.h"
#include "GameMain/Constant.h"
#include "Platform/Core/Engine.h"

namespace LocalStorage {

LocalServer::LocalServer() = default;
LocalServer::~LocalServer() = default;

void LocalServer::OnLoad() {
    // The pause flag is not looked at, so either value leads to a save.
    Engine::PauseChanged().Connect(this, [this](bool) { SaveBeforeLeaving(); });
    Engine::Quitting().Connect(this, [this] { SaveBeforeLeaving(); });
}

// There may be no next frame, and a win that was reported in this one is still in the queue.
void LocalServer::SaveBeforeLeaving() {
    // A pause can arrive before a start has succeeded or after the server was closed, when there
    // is no open save to write.
    if (!_initSuccess)
        return;
    NetworkRedrector::Instance().HandleRequests();
    LocalStorageManager::Instance().SaveEverything();
}

void LocalServer::OnDestroy() {
    CloseAndReset();
}

bool LocalServer::Init(const std::string& key, int64_t remoteUserId, SaveHistory history) {
    // A second call while the server is open changes nothing, and its key, user id and history are
    // ignored.
    if (_initSuccess)
        return true;
    // Start writes its progress here, outside the try block, so that the handler can report how
    // far it got. It is still empty if the file could not be opened.
    std::string step;
    _saveIsLost = false;
    try {
        Start(key, remoteUserId, history, step);
    } catch (const std::exception& error) {
        // Closing comes before the signal, so a listener that calls Init again starts from a
        // closed server.
        Close();
        _initError = error.what();
        VemtRecord::Record_localserver_init_fail(step);
        Log::Error("LocalServer.Init error:{} ({})", _initError, step);
        // Listeners get a copy, because a retry from inside one of them rewrites _initError while
        // others may still be reading the text.
        startFailed(std::string(_initError));
        return false;
    }
    _initSuccess = true;
    _initError.clear();

    // This work runs after the start has been committed. If it fails, the failure is recorded, but
    // the server stays open and Init still returns true.
    auto& manager = LocalStorageManager::Instance();
    if (!manager.Transact([&] { manager.OnAfterLaunch(); }))
        VemtRecord::Record_localserver_init_fail("LocalServer.Init:OnAfterLaunch");
    return true;
}

void LocalServer::Start(const std::string& key, int64_t remoteUserId, SaveHistory history, std::string& step) {
    constexpr auto LoadStep = "LocalServer.Init:LoadTables";
    auto& manager = LocalStorageManager::Instance();
    NetworkManager::Instance().SetRedirector(&NetworkRedrector::Instance());
    const std::filesystem::path path = Constant::Setting::GetLocalDBPath();
    const bool played = history == SaveHistory::Played;
    if (played) {
        // Only a file that is surely absent or has zero bytes counts as lost. If the path cannot
        // be examined, the flag stays false and opening the file decides what happens.
        std::error_code unreadable;
        const bool missing = !std::filesystem::exists(path, unreadable) && !unreadable;
        _saveIsLost = missing || (std::filesystem::file_size(path, unreadable) == 0 && !unreadable);
        if (_saveIsLost)
            throw SaveError(
                fmt::format("{} is {}, though this device has played", path.string(), missing ? "missing" : "empty"));
    }
    _dbService = std::make_unique<DataService>(path, played ? DataService::OpenMode::MustExist
                                                            : DataService::OpenMode::CreateIfMissing);
    if (_dbService->IsNew())
        Log::Debug("Database not in Persistent path");
    Log::Debug("Final PATH: {}", _dbService->DbPath().string());
    _dbService->CheckIntegrity();
    manager.Init(*_dbService, key);
    // Starting from now means that the first frame within this same second does not run the
    // per-second rules.
    _lastTimestamp = _settledTimestamp = Now();

    // The whole start is one unit of work: one that fails or is interrupted leaves the file as it was.
    manager.Work().Run([&] {
        step = "LocalServer.Init:CheckTables";
        _dbService->CheckTables();
        step = LoadStep;
        manager.Work().Load();
        // A new save holds nothing at all. Giving one that has lost a row a fresh one would undo the player's
        // progress, and a fresh economy log would write over the entries that the game server has not seen.
        const bool isNewUser = !played && !_dbService->HasRows();
        // The checks come before LoadTables and OnLaunch, so rules do not run on damaged rows.
        // Throwing from here abandons the whole unit of work.
        if (!isNewUser) {
            if (const std::string lost = SaveCheck::MissingRow(manager.Save()); !lost.empty())
                throw SaveError(fmt::format("{} is damaged: it has no {}", path.string(), lost));
            if (const std::string impossible = SaveCheck::ImpossibleValue(manager.Save()); !impossible.empty())
                throw SaveError(fmt::format("{} is damaged: {}", path.string(), impossible));
        }
        if (isNewUser) {
            step = "LocalServer.Init:InitDataForNewUser";
            manager.InitDataForNewUser(remoteUserId);
            // Reported only once the new player has been committed; a start that fails later in
            // this block reports nothing.
            manager.Work().AfterCommit(
                [=] { VemtRecord::Record_launch_progress("localinit", std::to_string(remoteUserId)); });
        }
        step = LoadStep;
        manager.LoadTables(isNewUser);
        step = "LocalServer.Init:OnLaunch";
        manager.OnLaunch();
        step = "LocalServer.Init:SendInitPackets";
        manager.SendInitPackets();
    });
    // The start has counted the days up to the later of now and the last one counted.
    _settledTimestamp = std::max(_settledTimestamp, manager.Save().player->lastDayChangeAt);
    // With a clock at 1,000 and a last day change at 5,000, both stamps begin at 5,000, so no day
    // is counted until the clock has passed that point.
    _countedTimestamp = _settledTimestamp;
}

void LocalServer::Update() {
    if (!_initSuccess)
        return;
    NetworkRedrector::Instance().Update();
    LocalStorageManager::Instance().CheckDirty();
    // A listener may have closed the server just now.
    if (const int64_t now = Now(); _initSuccess && std::exchange(_lastTimestamp, now) != now)
        CheckPerSeconds(now);
    // Comes last, so that the write can take in what this frame's requests and time rules have
    // changed.
    LocalStorageManager::Instance().Work().StartWriting();
}

// Runs once for each change of the clock that a frame notices. Seconds in between are not made up:
// after a gap of ten seconds OnSecondChanged is called once, and after a gap of several days so is
// OnDayChanged.
void LocalServer::CheckPerSeconds(int64_t now) {
    auto& manager = LocalStorageManager::Instance();
    manager.TransactInBackground(
        [&] {
            manager.OnSecondChanged();
            manager.Work().AfterCommit([this, now] { _settledTimestamp = std::max(_settledTimestamp, now); });
            // Measured from the counted stamp, not the settled one, because the write of an
            // earlier second may still be under way and its day must not come round again. When
            // the work fails, the last argument sets the stamp back, and the next second finds the
            // same day still to be counted.
            if (Utils::IsLaterDay(_countedTimestamp, now)) {
                manager.OnDayChanged(false);
                if (!Utils::InSameWeek(_countedTimestamp, now))
                    manager.OnWeekChanged(false);
            }
            _countedTimestamp = std::max(_countedTimestamp, now);
        },
        [this] { _countedTimestamp = _settledTimestamp; });
}

void LocalServer::CloseAndReset() {
    // Saving needs the manager and the open file, so it must come before Close.
    LocalStorageManager::Instance().SaveEverything();
    Close();
    NetworkRedrector::Instance().Clear();
}

// The manager was given a reference to the data service, so it lets go of its state before the
// service is destroyed. Nothing is saved here, which is why a failed start can use it too.
void LocalServer::Close() {
    _initSuccess = false;
    LocalStorageManager::Instance().Reset();
    _dbService.reset();
}

} // namespace LocalStorage
