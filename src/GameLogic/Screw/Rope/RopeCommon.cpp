/*
 * Fetches level pictures, saved snapshots and wool sprites, and works out a few times and curves.
 * Snapshots pass through a per-run table keyed by level. ReadPaintSnapshotsAhead fills it with
 * jobs for a work-ahead thread; GetPaintSnapshot and TakePaintSnapshot take a matching job out of
 * it, or else read the file themselves. These three first let ScreenshotManager finish writing, so
 * that no reader meets half a file. The remaining functions do not touch the table.
 */
#include "GameLogic/Screw/Rope/RopeCommon.h"

#include "GameLogic/Screw/Rope/PaintGrid.h"
#include "GameLogic/Screw/Rope/ScreenshotManager.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/GenConfig/TbScrewLevel.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/PerRun.h"
#include "Platform/Core/Random.h"
#include "Platform/Core/WorkAhead.h"
#include "Platform/Render/GpuTextures.h"
#include "Platform/Storage/KeyValueStore.h"

#include <limits>
#include <map>

namespace GameLogic::RopeCommon {
namespace {

/// Null for a file that is missing or unreadable. Safe on any thread.
std::optional<Bitmap> ReadSnapshot(const std::filesystem::path& path) {
    // The error_code overload does not throw, so a path that cannot be checked counts as missing.
    // A missing file leaves no log entry; one that fails to load does.
    if (std::error_code ignored; !std::filesystem::exists(path, ignored))
        return std::nullopt;
    try {
        return Bitmap::LoadPng(path);
    } catch (const std::exception& error) {
        Log::Error("LoadTextureByIO 读取文件不存在 = {}", error.what());
        return std::nullopt;
    }
}

using SnapshotReading = WorkAhead::Job<TexturePtr>;
// The width is part of the match and is compared exactly. Infinity equals itself, so a reading
// made without a width is found by a request without one.
struct SnapshotAhead {
    float widestDrawn = std::numeric_limits<float>::infinity();
    std::shared_ptr<SnapshotReading> reading;
};
/// By level.
PerRun<std::map<int, SnapshotAhead>> snapshotsAhead;

// The table holds the lasting reference to the job, the posted task just a weak one. Erasing or
// replacing the entry before the task starts therefore cancels the reading.
void ReadAhead(int level, float widestDrawn) {
    auto reading = std::make_shared<SnapshotReading>([path = GetSnapshotPath_C(level), widestDrawn]() -> TexturePtr {
        std::optional<Bitmap> read = ReadSnapshot(path);
        return read ? GpuTextures::PreparePicture(*std::move(read), widestDrawn) : nullptr;
    });
    // What nothing waits for any more is passed over.
    WorkAhead::Post([weak = std::weak_ptr(reading)] {
        if (const std::shared_ptr<SnapshotReading> job = weak.lock())
            job->Run();
    });
    (*snapshotsAhead)[level] = {widestDrawn, std::move(reading)};
}

/// What was read ahead of the level at that size, or none.
std::shared_ptr<SnapshotReading> TakeReading(int level, float widestDrawn) {
    // A reading is handed out once: its entry goes, and a second request reads the file again. A
    // request for another width leaves the entry in place.
    const auto ahead = snapshotsAhead->find(level);
    if (ahead == snapshotsAhead->end() || ahead->second.widestDrawn != widestDrawn)
        return nullptr;
    std::shared_ptr<SnapshotReading> reading = std::move(ahead->second.reading);
    snapshotsAhead->erase(ahead);
    return reading;
}

} // namespace

bool LoadLevelConfig(PaintDataPtr& data, int level, const std::function<void()>& action) {
    try {
        data = PsdExportData::Load(TableMgr::Table().TbScrewLevel().Get(level).PaintName);
    } catch (const std::exception& error) {
        Log::Error("关卡加载失败 e.message = {}", error.what());
        return false;
    }
    // Outside the try, so an exception from the action reaches the caller instead of being logged
    // as a failed load.
    if (action)
        action();
    return true;
}

void LoadLevelConfigAhead(int level) {
    if (const DRScrewLevel* row = TableMgr::Table().TbScrewLevel().GetOrDefault(level))
        PsdExportData::LoadAhead(row->PaintName);
}

float PaintTime(int cellCount) {
    constexpr float CellTime = 0.02f, DefaultMin = 0.5f, DefaultMax = 1;
    const float min = Settings().GetFloat("MinRopeAnimTime", DefaultMin);
    const float max = Settings().GetFloat("MaxRopeAnimTime", DefaultMax);
    const float time = static_cast<float>(cellCount) * CellTime;
    // With bounds 0.5 and 1, 10 cells take 0.5 s, 40 take 0.8 s and 100 take 1 s. Settings with a
    // negative minimum or crossed bounds are dropped as a pair, because std::clamp is undefined
    // when min exceeds max.
    return min >= 0 && min <= max ? std::clamp(time, min, max) : std::clamp(time, DefaultMin, DefaultMax);
}

std::filesystem::path GetSnapshotPath_C(int level) {
    return Engine::DataFolder() / "Gallery" / fmt::format("{}.png", level);
}

void ReadPaintSnapshotAhead(int level) {
    ReadPaintSnapshotsAhead(std::span(&level, 1));
}

void ReadPaintSnapshotsAhead(std::span<const int> levels, float widestDrawn) {
    // The files are whole before any thread reads them.
    ScreenshotManager::Instance().FinishWriting();
    // A level that stays listed at the same width keeps its job, so asking again does not restart
    // the reading.
    std::erase_if(*snapshotsAhead,
                  [&](const auto& entry) { return std::ranges::find(levels, entry.first) == levels.end(); });
    for (const int level : levels) {
        const auto known = snapshotsAhead->find(level);
        if (known == snapshotsAhead->end() || known->second.widestDrawn != widestDrawn)
            ReadAhead(level, widestDrawn);
    }
}

TexturePtr GetPaintSnapshot(int level) {
    ScreenshotManager::Instance().FinishWriting();
    const std::shared_ptr<SnapshotReading> reading = TakeReading(level, std::numeric_limits<float>::infinity());
    // A reading that found no file gives null here; the file is not tried a second time.
    return reading ? reading->Take() : LoadTextureByIO(GetSnapshotPath_C(level));
}

TexturePtr TakePaintSnapshot(int level, float widestDrawn) {
    ScreenshotManager::Instance().FinishWriting();
    const std::shared_ptr<SnapshotReading> reading = TakeReading(level, widestDrawn);
    if (reading)
        return reading->Take();
    std::optional<Bitmap> read = ReadSnapshot(GetSnapshotPath_C(level));
    // Prepared for the same width as the job would have used, but on the calling thread.
    return read ? GpuTextures::PreparePicture(*std::move(read), widestDrawn) : nullptr;
}

TexturePtr LoadTextureByIO(const std::filesystem::path& path) {
    std::optional<Bitmap> read = ReadSnapshot(path);
    return read ? Texture::FromBitmap(*std::move(read)) : nullptr;
}

void ClearPaint(Ref<Node> root) {
    if (const Ref<PaintGrid> grid = root ? root->GetComponent<PaintGrid>() : nullptr)
        grid->Show(Embroidery());
}

Rect GetScrewRect(const std::vector<Ref<Node>>& transList) {
    // Fewer than two nodes make at() throw. The corners may come in any order: (5, 1) and (2, 8)
    // give min (2, 1) and max (5, 8).
    const Vec2 a = transList.at(0)->Position(), b = transList.at(1)->Position();
    const Rect rect{glm::min(a, b), glm::max(a, b)};
    Log::Debug("World Space Rect: (x:{:.2f}, y:{:.2f}, width:{:.2f}, height:{:.2f})", rect.min.x, rect.min.y,
               rect.Width(), rect.Height());
    return rect;
}

SpritePtr BallSprite(ColorIndex color) {
    return Sprites::Find("wool", fmt::format("ball_{}", static_cast<int>(color)));
}

SpritePtr RopeSprite(ColorIndex color) {
    // Values below 1 fall back to rope_1; BallSprite has no such floor.
    return Sprites::Find("wool", fmt::format("rope_{}", std::max(static_cast<int>(color), 1)));
}

Vec2 CalculateCubicBezierPoint(float t, Vec2 p0, Vec2 p1, Vec2 p2) {
    const float u = 1 - t;
    // The weights add up to 1: at t = 0.5 they are 0.25, 0.5 and 0.25.
    return u * u * p0 + 2 * u * t * p1 + t * t * p2;
}

std::vector<Vec2> GetBeizerList(Vec2 startPoint, Vec2 controlPoint, Vec2 endPoint, int segmentNum) {
    // The start goes in directly, so the loop begins at 1; its last t is exactly 1 and lands on
    // endPoint. A segmentNum of 0 or less gives the start alone.
    std::vector<Vec2> points{startPoint};
    for (int i = 1; i <= segmentNum; ++i)
        points.push_back(
            CalculateCubicBezierPoint(static_cast<float>(i) / segmentNum, startPoint, controlPoint, endPoint));
    return points;
}

std::vector<Vec2> GetRandomPosByPos(Vec2 origin) {
    std::vector<Vec2> points;
    // Heights rise by 3 from 0 to 27, while x strays up to 10 to either side, the first point
    // included.
    for (int i = 0; i < 10; ++i)
        points.push_back(origin + Vec2(Random::Cosmetic().Range(-10.0f, 10.0f), 3 * i));
    return points;
}

} // namespace GameLogic::RopeCommon
