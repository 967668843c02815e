// The rules without which a level cannot be completed. Whether it can be won is for levelcheck to say.

#include "Checks.h"

#include "GameLogic/Data/TableConfigHelper.h"
#include "GameLogic/Guide/NewUserGuideConfig.h"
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

// Outside the intro levels each step of the picture takes this many screws, so holes are counted
// in multiples of it.
constexpr int SetSize = ScrewConstant::SCREW_COUNT_PER_SET;
constexpr std::size_t MaxLayers = 15;
// The least distance between the centres of two holes in a layer: at 0.9 they pass, at 0.8 they
// are reported as touching.
constexpr float ScrewWidth = 0.84f;
/// A cycle row borrows from a level at least this many ids before it.
constexpr int CycleDistance = 3;
/// The intro levels, which come first because a win moves on to the next row.
constexpr int IntroIds[] = {static_cast<int>(RopeCommon::SpecialLevel::level1),
                            static_cast<int>(RopeCommon::SpecialLevel::level2),
                            static_cast<int>(RopeCommon::SpecialLevel::level3)};
/// The first level's tutorial lifts an order of this colour, which must be among the first two.
constexpr ColorIndex TutorialColor = ColorIndex::Brown;
// An ID and not a place in the table, where the intro levels stand first.
constexpr int TutorialLevel = 1;

// Gallery pages count from 1, so a page below that marks an intro level.
bool IsIntro(const DRScrewLevel& row) {
    return row.PageIndex < 1;
}

// Counts holes on inactive nodes as well, so a part that starts hidden still adds to the total.
int HoleCount(const Node& node) {
    return static_cast<int>(node.GetComponentsInChildren<HoleItem>(Inactive::Include).size());
}

void CheckPicture(const Place& place, const PsdExportData& picture) {
    std::set<int> steps;
    for (const SampleExportData& entry : picture.textures) {
        // Special textures are let through before their step reaches the set, so they may repeat a
        // number. Among the others, steps 1, 2 and 2 give one finding.
        place.Require(entry.IsSpecialTexture() || steps.insert(entry.step).second, "two steps are {}", entry.step);
        for (const auto& [x, y, color] : entry.samples) {
            // Cells count from 0, so an x equal to Columns is already outside.
            place.Require(x >= 0 && x < PsdExportData::Columns && y >= 0 && y < PsdExportData::Rows,
                          "the cell {} {} is outside the grid", x, y);
        }
    }
}

// Boards and holes are compared only within this one layer; those of different layers may lie over
// each other.
void CheckLayer(const Place& place, const Node& layer) {
    place.Require(HoleCount(layer) > 0, "{} is empty", layer.Path());
    std::vector<Ref<PolygonCollider>> outlines;
    std::vector<Vec2> holes;
    for (const Ref<BoardItem>& board : layer.GetComponentsInChildren<BoardItem>(Inactive::Include)) {
        const Ref<PolygonCollider> outline = board->GetComponent<PolygonCollider>();
        // Looks only at the boards before this one, so each pair is tested once and a board is
        // never compared with itself.
        for (const Ref<PolygonCollider>& other : outlines)
            place.Require(!outline->Overlaps(*other), "{} overlaps {}", board->GetNode().Path(),
                          other->GetNode().Name());
        outlines.push_back(outline);
        for (const Ref<HoleItem>& hole : board->GetComponentsInChildren<HoleItem>(Inactive::Include)) {
            const Vec2 at = hole->GetNode().Position();
            // `holes` runs on across the boards of the layer, so holes on two neighbouring boards
            // have to keep the distance too.
            const auto isNear = [at](Vec2 other) { return glm::distance(at, other) < ScrewWidth; };
            place.Require(outline->Contains(at), "{} is outside its board", hole->GetNode().Path());
            place.Require(std::ranges::none_of(holes, isNear), "{} touches another hole", hole->GetNode().Path());
            holes.push_back(at);
        }
    }
}

// The groups, read one after the other, have to give each layer once and in order: Layer1, Layer2
// and so on.
void CheckGroups(const Place& place, ScrewLevel& level, const LayerList& layers) {
    LayerList grouped;
    for (const LevelGroupConfig& group : level.Groups()) {
        int holes = 0;
        // `emplace_back` returns the layer that it has just stored, so one statement both extends
        // the list of all grouped layers and counts the holes of this group.
        for (const Ref<ScrewLayer>& layer : group.layers)
            holes += HoleCount(grouped.emplace_back(layer)->GetNode());
        // A remainder would leave screws that cannot complete a set: if a set were 3, 9 holes
        // would pass and 10 would not.
        place.Require(holes % SetSize == 0, "a group has {} holes, which make no whole sets", holes);
    }
    // Index 0 has to be Layer1, index 1 Layer2. A layer listed twice breaks this count at its
    // second place, while one left out at the end shows only in the sizes compared below.
    for (std::size_t i = 0; i < grouped.size(); ++i)
        place.Require(grouped[i]->GetNode().Name() == fmt::format("Layer{}", i + 1), "the groups are out of order");
    place.Require(grouped.size() == layers.size(), "not every layer is in one group");
    // `at` throws when the groups hold no layer at all, and the Try around CheckBoard turns that
    // into a finding.
    place.Require(HoleCount(grouped.at(0)->GetNode()) >= SetSize * level.Config().firstLayerScrewSetCount,
                  "the first layer is too small for its FirstLayerScrewSetCount");
}

/// The tutorial points at the first sets, which must be all of the first layer and have colours that the picture
/// asks for.
void CheckTutorial(const Place& place, const DRScrewLevel& row, const Node& root, const PsdExportData& picture) {
    const ScrewLevel& level = *root.GetComponent<ScrewLevel>();
    const int sets = level.Config().firstLayerScrewSetCount;
    place.Require(row.GuideName == EnumName(NewUserGuideType::ScrewGuideFirst), "its GuideName is not ScrewGuideFirst");
    place.Require(row.Difficuty < HardType::Hard, "the tutorial cannot be a hard level");
    const Ref<Node> first = root.Find("Layers/Layer1");
    // CheckGroups is content with at least this many holes; the tutorial needs the exact number.
    // With 2 sets of 3, say, 9 holes would pass there and fail here.
    place.Require(first && HoleCount(*first) == SetSize * sets, "its first layer does not hold exactly {} screws",
                  SetSize * sets);
    const std::vector<ColorIndex>& colors = level.FirstLayerColors();
    place.Require(std::ssize(colors) == sets, "it has {} first colours for {} first sets", colors.size(), sets);
    std::vector<ColorIndex> steps;
    for (const SampleExportData& entry : picture.textures) {
        if (!entry.IsSpecialTexture())
            steps.push_back(entry.color);
    }
    // Each first colour uses up one step, so a colour that comes twice needs two steps. Brown and
    // Brown against a single Brown step give a finding for the second.
    for (const ColorIndex color : colors) {
        const auto step = std::ranges::find(steps, color);
        place.Require(step != steps.end(), "no step is left for the first colour {}", EnumName(color));
        if (step != steps.end())
            steps.erase(step);
    }
    // Limited to the length of the list, as an iterator moved past the end is undefined. With one
    // colour only that one is searched, and with none the search fails and is reported.
    const auto firstTwo = colors.begin() + std::min<std::ptrdiff_t>(2, std::ssize(colors));
    place.Require(std::find(colors.begin(), firstTwo, TutorialColor) != firstTwo,
                  "{} is not among its first two colours", EnumName(TutorialColor));
}

/// An intro level deals nothing: each hole gives its screw the colour of one step.
void CheckIntro(const Place& place, const Node& root, const PsdExportData& picture) {
    place.Require(root.GetComponent<ScrewLevel>()->Config().useHoleColor, "an intro level needs UseHoleColor");
    // Multisets compare how often each colour occurs but not the order: holes of A, B, A match
    // steps of A, A, B, but not steps of A, B.
    std::multiset<ColorIndex> holes, steps;
    for (const Ref<HoleItem>& hole : root.GetComponentsInChildren<HoleItem>(Inactive::Include))
        holes.insert(hole->ScrewColor());
    for (const SampleExportData& entry : picture.textures) {
        if (!entry.IsSpecialTexture())
            steps.insert(entry.color);
    }
    place.Require(holes == steps, "the colours of its holes are not those of its steps");
}

void CheckBoard(const Place& place, const DRScrewLevel& row, const Node& root) {
    const PaintDataPtr picture = PsdExportData::Load(row.PaintName);
    // Thrown and not merely reported, because everything below needs the picture. The Try in
    // CheckLevels makes it a finding of the same row.
    if (!picture)
        throw Error("the picture {} does not load", row.PaintName);
    CheckPicture(place, *picture);

    const int holes = HoleCount(root), steps = picture->GetRealPaintCount();
    place.Require(holes == row.ScrewCount, "ScrewCount is {} but there are {} holes", row.ScrewCount, holes);
    // An intro step takes one screw, any other a whole set. If a set were 3, a picture of 10 steps
    // would need 10 holes in an intro level and 30 elsewhere.
    place.Require(holes == steps * (IsIntro(row) ? 1 : SetSize), "{} holes do not paint {} steps", holes, steps);

    const LayerList layers = root.GetComponentsInChildren<ScrewLayer>(Inactive::Include);
    place.Require(!layers.empty() && layers.size() <= MaxLayers, "it has {} layers", layers.size());
    for (const Ref<ScrewLayer>& layer : layers)
        CheckLayer(place, layer->GetNode());
    // Intro levels end here: the rules about two steps, groups and the tutorial do not apply to
    // them.
    if (IsIntro(row))
        return CheckIntro(place, root, *picture);
    place.Require(steps >= 2, "a picture needs two steps");
    CheckGroups(place, *root.GetComponent<ScrewLevel>(), layers);
    if (row.ID == TutorialLevel)
        CheckTutorial(place, row, root, *picture);
}

/// The lesson moves the third layer's screws to the holding row, where a slot must stay free.
void CheckClearLesson(const Place& place, const DRScrewLevel& row) {
    // Only this upper limit is tested here; an empty layer is what CheckLayer reports.
    constexpr int MostScrews = 4;
    const Ref<Node> layer = Scene::Load(row.PrefabName)->Find("Layers/Layer3");
    place.Require(layer && HoleCount(*layer) <= MostScrews, "level {} needs a third layer of 1 to {} screws", row.ID,
                  MostScrews);
}

/// A lesson waits for a tap on its tool's button, so the button has to open in that very level.
void CheckToolLessons() {
    // Filled from the buttons in the scene, hidden ones included. A tool without a button reads as
    // 0 from the map, which differs from any level above 0 and so is reported.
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
        // Of the tools, only this one has a lesson that depends on how the level's board is built.
        if (tool == static_cast<int>(RopeCommon::LevelToolType::Clear))
            place.Try([&] { CheckClearLesson(place, TableMgr::Table().TbScrewLevel().Get(unlock.Level)); });
    }
}

} // namespace

// Checks the order of the intro rows first, then each row with its board, and at last the lessons
// that tie tools to levels.
void CheckLevels() {
    const auto& rows = TableMgr::Table().TbScrewLevel().DataList();
    int page = 0;
    // Runs to the longer of the two, so a table too short for the intro levels is reported as
    // well. With only 2 rows, index 2 is past the end and its finding names row 0.
    for (std::size_t i = 0; i < std::max(rows.size(), std::size(IntroIds)); ++i) {
        const bool shouldBeIntro = i < std::size(IntroIds);
        const Place place{fmt::format("TbScrewLevel, row {}", i < rows.size() ? rows[i].ID : 0)};
        // The bounds test has to stay first, since the other operands read `rows[i]`. Beyond the
        // intro levels only the page counts, not the ID.
        place.Require(i < rows.size() && shouldBeIntro == IsIntro(rows[i]) &&
                          (!shouldBeIntro || rows[i].ID == IntroIds[i]),
                      "the intro levels {} to {}, and only they, come first with PageIndex 0", IntroIds[0],
                      IntroIds[std::size(IntroIds) - 1]);
    }
    Place{"TbScrewLevel"}.Require(std::ranges::count(rows, TutorialLevel, &DRScrewLevel::ID) == 1,
                                  "there is no level {}", TutorialLevel);
    for (const DRScrewLevel& row : rows) {
        const Place place{fmt::format("TbScrewLevel, row {} ({}, {})", row.ID, row.PrefabName, row.PaintName)};
        if (!row.EnableCycle) {
            // The page may stay or rise by one: 0, 0, 1, 1, 2 passes. After a jump from 0 to 2 the
            // count goes on from 2, so one gap gives one finding. Cycle rows take no part in this.
            place.Require(row.PageIndex == page || row.PageIndex == page + 1, "gallery pages run on without gaps");
            page = row.PageIndex;
        }
        place.Require(IsIntro(row) || TableConfigHelper::GetGalleryRewardByPageIndex(row.PageIndex),
                      "its gallery page {} has no reward", row.PageIndex);
        place.Require(IsIntro(row) || (row.Counter.Coin > 0 && row.Counter.Diamond > 0), "it pays too little");
        if (!row.EnableCycle) {
            // The scene is loaded inside the Try, so an error thrown by the load is a finding of
            // this row and the next rows are still checked.
            place.Try([&] { CheckBoard(place, row, *Scene::Load(row.PrefabName)); });
            continue;
        }
        // Every level with the same ScrewCount and a board of its own is a candidate for this
        // cycle row. So each of them must suit it: none may be an intro level or differ in
        // difficulty.
        bool hasBoard = false;
        for (const DRScrewLevel& other : rows) {
            if (other.EnableCycle || other.ScrewCount != row.ScrewCount)
                continue;
            place.Require(!IsIntro(other), "it could be given the intro level {}", other.ID);
            place.Require(other.Difficuty == row.Difficuty, "it could be given level {}, of another difficulty",
                          other.ID);
            // One candidate far enough back is enough. For row 20 a level with ID 17 or lower
            // counts; one with ID 18 is held to the rules above but does not satisfy this one.
            hasBoard |= other.ID <= row.ID - CycleDistance;
        }
        place.Require(hasBoard, "no earlier level has {} screws", row.ScrewCount);
    }
    CheckToolLessons();
}

} // namespace ContentCheck
