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
#include "Platform/Storage/KeyValueStore.h"

namespace GameLogic::RopeCommon {
namespace {

/// Null for a file that is missing or unreadable. Safe on any thread.
std::optional<Bitmap> ReadSnapshot(const std::filesystem::path& path) {
    if (std::error_code ignored; !std::filesystem::exists(path, ignored))
        return std::nullopt;
    try {
        return Bitmap::LoadPng(path);
    } catch (const std::exception& error) {
        Log::Error("LoadTextureByIO 读取文件不存在 = {}", error.what());
        return std::nullopt;
    }
}

struct SnapshotAhead {
    int level = 0;
    std::shared_ptr<WorkAhead::Job<std::optional<Bitmap>>> reading;
};
PerRun<SnapshotAhead> snapshotAhead;

} // namespace

bool LoadLevelConfig(PaintDataPtr& data, int level, const std::function<void()>& action) {
    try {
        data = PsdExportData::Load(TableMgr::Table().TbScrewLevel().Get(level).PaintName);
    } catch (const std::exception& error) {
        Log::Error("关卡加载失败 e.message = {}", error.what());
        return false;
    }
    if (action)
        action();
    return true;
}

float PaintTime(int cellCount) {
    constexpr float CellTime = 0.02f, DefaultMin = 0.5f, DefaultMax = 1;
    const float min = Settings().GetFloat("MinRopeAnimTime", DefaultMin);
    const float max = Settings().GetFloat("MaxRopeAnimTime", DefaultMax);
    const float time = static_cast<float>(cellCount) * CellTime;
    return min >= 0 && min <= max ? std::clamp(time, min, max) : std::clamp(time, DefaultMin, DefaultMax);
}

std::filesystem::path GetSnapshotPath_C(int level) {
    return Engine::DataFolder() / "Gallery" / fmt::format("{}.png", level);
}

void ReadPaintSnapshotAhead(int level) {
    // The file is whole before any thread reads it.
    ScreenshotManager::Instance().FinishWriting();
    auto reading = std::make_shared<WorkAhead::Job<std::optional<Bitmap>>>(
        [path = GetSnapshotPath_C(level)] { return ReadSnapshot(path); });
    WorkAhead::Post([reading] { reading->Run(); });
    *snapshotAhead = {level, std::move(reading)};
}

TexturePtr GetPaintSnapshot(int level) {
    ScreenshotManager::Instance().FinishWriting();
    SnapshotAhead ahead = std::exchange(*snapshotAhead, {});
    if (!ahead.reading || ahead.level != level)
        return LoadTextureByIO(GetSnapshotPath_C(level));
    std::optional<Bitmap> read = ahead.reading->Take();
    return read ? Texture::FromBitmap(*std::move(read)) : nullptr;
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
    const Vec2 a = transList.at(0)->Position(), b = transList.at(1)->Position();
    const Rect rect{glm::min(a, b), glm::max(a, b)};
    Log::Debug("World Space Rect: (x:{:.2f}, y:{:.2f}, width:{:.2f}, height:{:.2f})", rect.min.x, rect.min.y,
               rect.Width(), rect.Height());
    return rect;
}

SpritePtr BallSprite(ColorIndex color) {
    return Sprites::Find("wool", fmt::format("ball_{}", static_cast<int>(color)));
}

Vec2 CalculateCubicBezierPoint(float t, Vec2 p0, Vec2 p1, Vec2 p2) {
    const float u = 1 - t;
    return u * u * p0 + 2 * u * t * p1 + t * t * p2;
}

std::vector<Vec2> GetBeizerList(Vec2 startPoint, Vec2 controlPoint, Vec2 endPoint, int segmentNum) {
    std::vector<Vec2> points{startPoint};
    for (int i = 1; i <= segmentNum; ++i)
        points.push_back(
            CalculateCubicBezierPoint(static_cast<float>(i) / segmentNum, startPoint, controlPoint, endPoint));
    return points;
}

std::vector<Vec2> GetRandomPosByPos(Vec2 origin) {
    std::vector<Vec2> points;
    for (int i = 0; i < 10; ++i)
        points.push_back(origin + Vec2(Random::Cosmetic().Range(-10.0f, 10.0f), 3 * i));
    return points;
}

} // namespace GameLogic::RopeCommon
