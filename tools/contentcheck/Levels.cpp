// The rules without which a level cannot be completed. Whether it can be won is for levelcheck to say.

#include "Checks.h"

#include "GameLogic/Screw/BoardItem.h"
#include "GameLogic/Screw/PsdExportData.h"
#include "GameLogic/Screw/ScrewLevel.h"
#include "GameLogic/Screw/UI/ScrewToolBtn.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/GenConfig/TbLevelAdvance.h"
#include "GameProto/GenConfig/TbScrewLevel.h"
#include "Platform/Physics/Physics.h"
#include "Platform/Scene/Scene.h"
#include "Platform/Scene/Templates.h"

namespace ContentCheck {
namespace {

constexpr int SetSize = ScrewConstant::SCREW_COUNT_PER_SET;
constexpr std::size_t MaxLayers = 15;
constexpr float ScrewWidth = 0.84f;
/// A cycle row borrows from a level at least this many ids before it.
constexpr int CycleDistance = 3;

bool IsIntro(const DRScrewLevel& row) {
    return row.PageIndex < 1;
}

int HoleCount(const Node& node) {
    return static_cast<int>(node.GetComponentsInChildren<HoleItem>(Inactive::Include).size());
}

void CheckPicture(const Place& place, const PsdExportData& picture) {
    std::set<int> steps;
    for (const SampleExportData& entry : picture.textures) {
        place.Require(entry.IsSpecialTexture() || steps.insert(entry.step).second, "two steps are {}", entry.step);
        for (const auto& [x, y, color] : entry.samples) {
            place.Require(x >= 0 && x < PsdExportData::Columns && y >= 0 && y < PsdExportData::Rows,
                          "the cell {} {} is outside the grid", x, y);
        }
    }
}

void CheckLayer(const Place& place, const Node& layer) {
    place.Require(HoleCount(layer) > 0, "{} is empty", layer.Path());
    std::vector<Ref<PolygonCollider>> outlines;
    std::vector<Vec2> holes;
    for (const Ref<BoardItem>& board : layer.GetComponentsInChildren<BoardItem>(Inactive::Include)) {
        const Ref<PolygonCollider> outline = board->GetComponent<PolygonCollider>();
        for (const Ref<PolygonCollider>& other : outlines)
            place.Require(!outline->Overlaps(*other), "{} overlaps {}", board->GetNode().Path(),
                          other->GetNode().Name());
        outlines.push_back(outline);
        for (const Ref<HoleItem>& hole : board->GetComponentsInChildren<HoleItem>(Inactive::Include)) {
            const Vec2 at = hole->GetNode().Position();
            const auto isNear = [at](Vec2 other) { return glm::distance(at, other) < ScrewWidth; };
            place.Require(outline->Contains(at), "{} is outside its board", hole->GetNode().Path());
            place.Require(std::ranges::none_of(holes, isNear), "{} touches another hole", hole->GetNode().Path());
            holes.push_back(at);
        }
    }
}

void CheckGroups(const Place& place, ScrewLevel& level, const LayerList& layers) {
    LayerList grouped;
    for (const LevelGroupConfig& group : level.Groups()) {
        int holes = 0;
        for (const Ref<ScrewLayer>& layer : group.layers)
            holes += HoleCount(grouped.emplace_back(layer)->GetNode());
        place.Require(holes % SetSize == 0, "a group has {} holes, which make no whole sets", holes);
    }
    for (std::size_t i = 0; i < grouped.size(); ++i)
        place.Require(grouped[i]->GetNode().Name() == fmt::format("Layer{}", i + 1), "the groups are out of order");
    place.Require(grouped.size() == layers.size(), "not every layer is in one group");
    place.Require(HoleCount(grouped.at(0)->GetNode()) >= SetSize * level.Config().firstLayerScrewSetCount,
                  "the first layer is too small for its FirstLayerScrewSetCount");
}

void CheckBoard(const Place& place, const DRScrewLevel& row, const Node& root) {
    const PaintDataPtr picture = PsdExportData::Load(row.PaintName);
    if (!picture)
        throw Error("the picture {} does not load", row.PaintName);
    CheckPicture(place, *picture);

    const int holes = HoleCount(root), steps = picture->GetRealPaintCount();
    place.Require(holes == row.ScrewCount, "ScrewCount is {} but there are {} holes", row.ScrewCount, holes);
    place.Require(holes == steps * (IsIntro(row) ? 1 : SetSize), "{} holes do not paint {} steps", holes, steps);

    const LayerList layers = root.GetComponentsInChildren<ScrewLayer>(Inactive::Include);
    place.Require(!layers.empty() && layers.size() <= MaxLayers, "it has {} layers", layers.size());
    for (const Ref<ScrewLayer>& layer : layers)
        CheckLayer(place, layer->GetNode());
    if (IsIntro(row))
        return;
    place.Require(steps >= 2, "a picture needs two steps");
    CheckGroups(place, *root.GetComponent<ScrewLevel>(), layers);
}

/// The lesson moves the third layer's screws to the holding row, where a slot must stay free.
void CheckClearLesson(const Place& place, const DRScrewLevel& row) {
    constexpr int MostScrews = 4;
    const Ref<Node> layer = Scene::Load(row.PrefabName)->Find("Layers/Layer3");
    place.Require(layer && HoleCount(*layer) <= MostScrews, "level {} needs a third layer of 1 to {} screws", row.ID,
                  MostScrews);
}

/// A lesson waits for a tap on its tool's button, so the button has to open in that very level.
void CheckToolLessons() {
    std::map<int, int> lockLevels;
    Templates::Check("ScrewScene", [&](const Node& root) {
        for (const Ref<ScrewToolBtn>& button : root.GetComponentsInChildren<ScrewToolBtn>(Inactive::Include))
            lockLevels[button->GoodId()] = button->LockLevel();
    });
    for (const DRLevelAdvance& unlock : TableMgr::Table().TbLevelAdvance().DataList()) {
        const Place place{fmt::format("TbLevelAdvance, row {}", unlock.ID)};
        const int tool = unlock.Goods.at(0).Id;
        place.Require(unlock.InLevel, "a tool is unlocked in its level");
        place.Require(lockLevels[tool] == unlock.Level, "its button opens at level {}", lockLevels[tool]);
        if (tool == static_cast<int>(RopeCommon::LevelToolType::Clear))
            place.Try([&] { CheckClearLesson(place, TableMgr::Table().TbScrewLevel().Get(unlock.Level)); });
    }
}

} // namespace

void CheckLevels() {
    const auto& rows = TableMgr::Table().TbScrewLevel().DataList();
    int page = 0;
    for (const DRScrewLevel& row : rows) {
        const Place place{fmt::format("TbScrewLevel, row {} ({}, {})", row.ID, row.PrefabName, row.PaintName)};
        if (!row.EnableCycle) {
            place.Require(row.PageIndex == page || row.PageIndex == page + 1, "gallery pages run on without gaps");
            page = row.PageIndex;
        }
        place.Require(IsIntro(row) || (row.Counter.Coin > 0 && row.Counter.Diamond > 0), "it pays too little");
        if (!row.EnableCycle) {
            place.Try([&] { CheckBoard(place, row, *Scene::Load(row.PrefabName)); });
            continue;
        }
        bool hasBoard = false;
        for (const DRScrewLevel& other : rows) {
            if (other.EnableCycle || other.ScrewCount != row.ScrewCount)
                continue;
            place.Require(!IsIntro(other), "it could be given the intro level {}", other.ID);
            place.Require(other.Difficuty == row.Difficuty, "it could be given level {}, of another difficulty",
                          other.ID);
            hasBoard |= other.ID <= row.ID - CycleDistance;
        }
        place.Require(hasBoard, "no earlier level has {} screws", row.ScrewCount);
    }
    CheckToolLessons();
}

} // namespace ContentCheck
