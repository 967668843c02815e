#include "GameLogic/Archieve/LocalSave.h"

#include "GameBase/Utils.h"
#include "GameLogic/Data/Wiring.h"
#include "GameMain/Constant.h"
#include "GameMain/DeploymentSettings.h"
#include "GameProto/GenConfig/Enums.h"
#include "GameProto/Network/Http/HttpManager.h"
#include "GameProto/Network/Http/NetConstant.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/Files.h"
#include "Platform/Core/Log.h"
#include "Platform/Storage/KeyValueStore.h"

namespace GameLogic::LocalSave {
namespace {

namespace fs = std::filesystem;

PerRun<SaveFileAccess> saveFile;

const SaveFileAccess& SaveFile() {
    Wiring::EnsureWired();
    return *saveFile;
}
using Constant::Setting::GetLocalDBPath;
using Constant::Setting::GetLocalTmpDBPath;

constexpr char GuideFinishKey[] = "New_User_Guide_Finish";

/// Exists from the moment a swap is decided until it is complete, and holds the new GUID.
fs::path SwapNotePath() {
    return Engine::DataFolder() / "archieve.swap";
}

fs::path BackupPath() {
    return Engine::DataFolder() / "_backup";
}

fs::path SnapshotFolder() {
    return Engine::DataFolder() / "uploads";
}

/// The database's rollback journal. One left by a crash belongs to its file, and would ruin any other of that name.
fs::path JournalOf(fs::path database) {
    return database += "-journal";
}

void RemoveDatabase(const fs::path& path) {
    fs::remove(JournalOf(path));
    fs::remove(path);
}

void MoveDatabase(const fs::path& from, const fs::path& to) {
    if (fs::exists(JournalOf(from)))
        fs::rename(JournalOf(from), JournalOf(to));
    fs::rename(from, to);
    SyncFolder(Engine::DataFolder());
}

void StoreGuid(const std::string& guid) {
    if (!HttpManager::SetGuid(guid))
        throw Error("The device's identity cannot be stored in {}", Engine::DataFolder().string());
}

bool OpensUnder(const fs::path& path, const std::string& guid) {
    try {
        return SaveFile().playerSetting(path, DatabaseKey(guid)).has_value();
    } catch (const std::exception&) {
        return false;
    }
}

/// Each step looks at what is there, so this may be cut short and run again any number of times.
void FinishSwap() {
    if (!fs::exists(SwapNotePath()))
        return;
    const std::string guid = ReadFile(SwapNotePath());

    if (OpensUnder(GetLocalTmpDBPath(), guid)) {
        if (fs::exists(GetLocalDBPath())) {
            Log::Info("ChangeArchieve.backPath:{}", BackupPath().string());
            if (fs::remove(BackupPath()))
                fs::remove(JournalOf(BackupPath()));
            WriteFileAtomically(BackupPath() += ".guid", HttpManager::GetGuid());
            MoveDatabase(GetLocalDBPath(), BackupPath());
        }
        MoveDatabase(GetLocalTmpDBPath(), GetLocalDBPath());
    } else if (!fs::exists(GetLocalDBPath()) && fs::exists(BackupPath())) {
        // The download has been lost half way: back to the old save, whose GUID is still the device's.
        MoveDatabase(BackupPath(), GetLocalDBPath());
    }

    // The note must outlast a read that merely failed this once, so a save that opens under neither GUID keeps it.
    if (OpensUnder(GetLocalDBPath(), guid)) {
        SetMustGuideFinishMark();
        StoreGuid(guid);
    } else if (!OpensUnder(GetLocalDBPath(), HttpManager::GetGuid())) {
        throw Error("The save {} cannot be read after its download", GetLocalDBPath().string());
    }
    fs::remove(SwapNotePath());
    SyncFolder(Engine::DataFolder());
}

} // namespace

void SetSaveFileAccess(SaveFileAccess access) {
    *saveFile = std::move(access);
}

std::string DatabaseKey(const std::string& guid) {
    return Utils::MD5(guid + Deployment().databaseSalt);
}

bool Prepare() {
    FinishSwap();
    std::error_code ignored;
    fs::remove_all(SnapshotFolder(), ignored);

    const bool isNew = !HttpManager::IsValidGuid();
    if (isNew && fs::exists(GetLocalDBPath())) {
        throw Error("The save {} cannot be opened, because the device's identity is missing from the preferences "
                    "beside it. Restore those, or move the save away to start anew.",
                    GetLocalDBPath().string());
    }
    // Also when it is known: an earlier try may have left it in memory only.
    StoreGuid(isNew ? HttpManager::GetNewGuid() : HttpManager::GetGuid());
    return isNew;
}

bool HasMustGuideFinishMark() {
    return Preferences().GetInt(GuideFinishKey) > 0;
}

void SetMustGuideFinishMark() {
    Preferences().SetInt(GuideFinishKey, 1);
    Preferences().Save();
}

void ForgetPlayedSave() {
    Log::Warning("The player starts anew without the save {}", GetLocalDBPath().string());
    Preferences().Remove(GuideFinishKey);
    Preferences().Save();
}

void TryResetNewUserGuide() {
    if (HasMustGuideFinishMark())
        return;
    try {
        const auto setting = SaveFile().playerSetting(GetLocalDBPath(), DatabaseKey(HttpManager::GetGuid()));
        if (setting && Utils::GetBitValue(*setting, static_cast<int>(PlayerSetting::NewUserGuide)))
            return SetMustGuideFinishMark();
        RemoveDatabase(GetLocalDBPath());
    } catch (const std::exception& error) {
        return Log::Warning("The save is kept as it is: {}", error.what());
    }
    NetConstant::GetServerUrl(); // From here on this device stays with its server.
    Settings().RemoveAll();
}

Snapshot::Snapshot() : _path(SnapshotFolder() / HttpManager::GetNewGuid()) {
    fs::create_directories(SnapshotFolder());
    SaveFile().snapshot(GetLocalDBPath(), _path);
}

Snapshot::~Snapshot() {
    std::error_code ignored;
    fs::remove(_path, ignored);
}

void DiscardDownload() {
    FinishSwap();
    RemoveDatabase(GetLocalTmpDBPath());
}

void VerifyDownload(const std::string& guid) {
    if (!HttpManager::IsAcceptableGuid(guid))
        throw Error("The archive's GUID is empty or holds control characters");
    if (!SaveFile().playerSetting(GetLocalTmpDBPath(), DatabaseKey(guid)))
        throw Error("The downloaded archive holds no player");
}

void InstallDownload(const std::string& guid, const std::function<void()>& closeSave) {
    VerifyDownload(guid);
    // Written anew, because the downloader need not have made it durable or private.
    WriteFileAtomically(GetLocalTmpDBPath(), ReadFile(GetLocalTmpDBPath()));
    WriteFileAtomically(SwapNotePath(), guid);
    if (closeSave)
        closeSave();
    FinishSwap();
    if (fs::exists(GetLocalTmpDBPath()))
        throw Error("The downloaded archive could no longer be read");
}

} // namespace GameLogic::LocalSave
