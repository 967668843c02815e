/*
 * Stitches a level's finished picture on the calling thread and leaves compressing and saving it
 * to a background task held in `_writing`. StartShot collects the previous task before it launches
 * another, so at most one write runs at a time. PreloadAllTexture only queues such shots on a
 * tween sequence.
 */
#include "GameLogic/Screw/Rope/ScreenshotManager.h"

#include "GameLogic/Screw/Rope/PaintGrid.h"
#include "GameLogic/Screw/Rope/RopeCommon.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/GenConfig/TbScrewLevel.h"
#include "GameProto/Network/GameData.h"
#include "Platform/Core/Log.h"
#include "Platform/Tween/Tweens.h"

namespace GameLogic {
namespace {

constexpr int CellPixels = 10;
constexpr float ShotInterval = 0.1f;

bool HasSnapshot(int level) {
    std::error_code ignored;
    // With the error code, a failed query returns false instead of throwing, and the level counts
    // as having no snapshot.
    return std::filesystem::exists(RopeCommon::GetSnapshotPath_C(level), ignored);
}

// Runs on the background thread. An exception that escaped from here would be rethrown by
// `_writing.get()` in FinishWriting.
void Write(const Bitmap& picture, const std::filesystem::path& path, int configLevel) {
    try {
        picture.SavePng(path);
        Log::Debug("截图已保存至: {} 所属配置关卡：{}", path.string(), configLevel);
    } catch (const std::exception& error) {
        Log::Info("A snapshot was not saved: {}", error.what());
    }
}

} // namespace

void ScreenshotManager::StartShot(int level, int configLevel) {
    // Comes before HasSnapshot, so that the file test cannot meet a file that is still being
    // written.
    FinishWriting();
    const DRScrewLevel* row = TableMgr::Table().TbScrewLevel().GetOrDefault(configLevel);
    if (!row || row->EnableCycle || HasSnapshot(level))
        return;

    try {
        Bitmap picture = Embroidery::Finished(*PsdExportData::Load(row->PaintName)).ToBitmap(CellPixels);
        _writing = std::async(std::launch::async, Write, std::move(picture), RopeCommon::GetSnapshotPath_C(level),
                              configLevel);
    } catch (const std::exception& error) {
        Log::Info("No snapshot of level {}: {}", level, error.what());
    }
}

void ScreenshotManager::FinishWriting() {
    // `get()` needs a valid future and leaves it invalid, so a second call, or one before any
    // shot, returns at once.
    if (_writing.valid())
        _writing.get();
}

void ScreenshotManager::PreloadAllTexture() {
    const auto screwInfo = GameData::Instance().GetScrewInfo();
    if (!screwInfo)
        return;

    const Sequence shots = Tweens::Sequence(this);
    for (int level = 1; level <= screwInfo->levelmax(); ++level) {
        if (!HasSnapshot(level))
            shots.AppendCallback([this, level] { StartShot(level, level); }).AppendInterval(ShotInterval);
    }
}

} // namespace GameLogic
