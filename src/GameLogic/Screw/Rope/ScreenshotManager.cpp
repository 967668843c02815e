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
    return std::filesystem::exists(RopeCommon::GetSnapshotPath_C(level), ignored);
}

} // namespace

void ScreenshotManager::StartShot(int level, int configLevel) {
    const DRScrewLevel* row = TableMgr::Table().TbScrewLevel().GetOrDefault(configLevel);
    if (!row || row->EnableCycle || HasSnapshot(level))
        return;

    const std::filesystem::path path = RopeCommon::GetSnapshotPath_C(level);
    try {
        Embroidery::Finished(*PsdExportData::Load(row->PaintName)).ToBitmap(CellPixels).SavePng(path);
        Log::Debug("截图已保存至: {} 所属配置关卡：{}", path.string(), configLevel);
    } catch (const std::exception& error) {
        Log::Info("No snapshot of level {}: {}", level, error.what());
    }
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
