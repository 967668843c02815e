/*
 * Turns the JSON of a level's picture into entries of grid cells and refuses values that painting
 * could not use. `Parse` works from the text alone and touches no shared state. `Load` looks first
 * for a picture that is still held somewhere, then for the one that `LoadAhead` has set going on
 * another thread, and last reads the asset itself. The two loaders share weak references to the
 * loaded pictures and a single slot for the coming one, which `Load` empties when it takes the
 * reading.
 */
#include "GameLogic/Screw/PsdExportData.h"

#include "Platform/Core/Error.h"
#include "Platform/Core/Files.h"
#include "Platform/Core/PerRun.h"
#include "Platform/Core/WorkAhead.h"
#include "Platform/Resource/Assets.h"

#include <nlohmann/json.hpp>

#include <map>
#include <set>

namespace GameLogic {
namespace {

/// 0 when absent. The library's own conversion would cut a number that does not fit.
int ReadInt(const nlohmann::json& json, const char* key) {
    // Read as a double so that the value can be checked before the cast: 3.0 gives 3, while 2.5
    // and 3000000000 throw.
    const double number = json.value(key, 0.0);
    if (number != std::trunc(number) || std::abs(number) > std::numeric_limits<int>::max())
        throw Error("{} cannot be {}", key, number);
    return static_cast<int>(number);
}

PixelSample ReadSample(const nlohmann::json& json) {
    PixelSample sample{ReadInt(json, "gridX"), ReadInt(json, "gridY")};
    if (sample.gridX < 0 || sample.gridX >= PsdExportData::Columns || sample.gridY < 0 ||
        sample.gridY >= PsdExportData::Rows)
        throw Error("the cell ({}, {}) lies outside the grid", sample.gridX, sample.gridY);
    // A missing component counts as 0, and a sample without a colour keeps the clear default.
    if (const auto color = json.find("color"); color != json.end())
        sample.color = {color->value("x", 0.f), color->value("y", 0.f), color->value("z", 0.f), color->value("w", 0.f)};
    return sample;
}

SampleExportData ReadEntry(const nlohmann::json& json) {
    SampleExportData entry;
    entry.textureName = json.value("textureName", "");
    entry.sampleCount = ReadInt(json, "sampleCount");
    entry.specialKey = static_cast<PaintSpecialKey>(ReadInt(json, "specialKey"));
    entry.color = static_cast<ColorIndex>(ReadInt(json, "color"));
    entry.step = ReadInt(json, "step");
    if (const auto samples = json.find("samples"); samples != json.end()) {
        for (const nlohmann::json& sample : *samples)
            entry.samples.push_back(ReadSample(sample));
    }
    // With three samples a count of 2 passes and one of 4 throws, so a reader of the first
    // `sampleCount` samples stays within the list.
    if (entry.sampleCount < 0 || entry.sampleCount > std::ssize(entry.samples))
        throw Error("step {} counts {} samples but has {}", entry.step, entry.sampleCount, entry.samples.size());
    // A number that names no colour is refused in every entry. `Unknown` passes in special ones,
    // since the cells of `InitBackground` bring their own colours.
    if (EnumName(entry.color).empty() || (entry.color == ColorIndex::Unknown && !entry.IsSpecialTexture()))
        throw Error("step {} has no wool colour", entry.step);
    return entry;
}

using Reading = WorkAhead::Job<PaintDataPtr>;

/// The pictures loaded and still held, by name.
PerRun<std::map<std::string, std::weak_ptr<const PsdExportData>, std::less<>>> inUse;

/// The picture that a thread ahead reads for the coming `Load`.
struct ReadAhead {
    std::string name;
    // The lasting owner of the job: the queue holds it weakly, so replacing or emptying the slot
    // drops a reading that has not begun.
    std::shared_ptr<Reading> reading;
};
PerRun<ReadAhead> readAhead;

} // namespace

int PsdExportData::GetRealPaintCount() const {
    return static_cast<int>(std::ranges::count(textures, PaintSpecialKey::Null, &SampleExportData::specialKey));
}

PsdExportData PsdExportData::Parse(std::string_view json, std::string_view source) {
    try {
        PsdExportData picture;
        const auto root = nlohmann::json::parse(json);
        // The numbers of real steps so far. Special entries are neither checked against it nor
        // added, so theirs may repeat.
        std::set<int> steps;
        for (const nlohmann::json& item : root.at("textures")) {
            const SampleExportData& entry = picture.textures.emplace_back(ReadEntry(item));
            // Painting knows a step by its number, so the second of two could never be painted.
            if (!entry.IsSpecialTexture() && !steps.insert(entry.step).second)
                throw Error("there are two steps {}", entry.step);
        }
        return picture;
    } catch (const std::exception& error) {
        // Also wraps what `ReadEntry` and the JSON library throw, so that each message names its
        // picture.
        throw Error("Picture {}: {}", source, error.what());
    }
}

PaintDataPtr PsdExportData::Load(std::string_view paintName) {
    // Not among the cached assets: a level is seldom played twice, and the pictures would pile up.
    std::weak_ptr<const PsdExportData>& known = (*inUse)[std::string(paintName)];
    // Callers that overlap share one object. Once the last of them lets go, the lock fails and the
    // picture is read again.
    if (PaintDataPtr picture = known.lock())
        return picture;
    PaintDataPtr picture;
    if (readAhead->reading && readAhead->name == paintName) {
        // The slot is emptied before `Take`, so it is free for another reading even if that call
        // throws.
        const std::shared_ptr<Reading> reading = std::exchange(*readAhead, {}).reading;
        picture = reading->Take();
    } else {
        const std::optional<std::string> json = Assets::Read(paintName, ".json");
        if (!json)
            throw Error("There is no picture \"{}\"", paintName);
        picture = std::make_shared<const PsdExportData>(Parse(*json, paintName));
    }
    known = picture;
    return picture;
}

void PsdExportData::LoadAhead(std::string_view paintName) {
    if (const auto known = inUse->find(paintName); known != inUse->end() && !known->second.expired())
        return;
    // Posting the same picture again would throw away the work already done on it.
    if (readAhead->reading && readAhead->name == paintName)
        return;
    const AssetFile* file = Assets::Find(paintName, ".json");
    if (!file) {
        *readAhead = {};
        return;
    }
    // The job runs later and on another thread, so it owns copies of the path and the name; the
    // text behind `paintName` may be gone by then.
    auto reading = std::make_shared<Reading>([path = file->path, name = std::string(paintName)] {
        return std::make_shared<const PsdExportData>(Parse(ReadFile(path), name));
    });
    // What nothing waits for any more is passed over.
    WorkAhead::Post([weak = std::weak_ptr(reading)] {
        if (const std::shared_ptr<Reading> job = weak.lock())
            job->Run();
    });
    *readAhead = {std::string(paintName), std::move(reading)};
}

} // namespace GameLogic
