/*
 * Checks the dressing tasks and their chapters against the rows, prefabs and icons they refer to,
 * and reports a breach at the row that has it. CheckDressTasks finds a task's chapter and hands
 * both to the checker for characters or for houses, which turns the choices of a Select into a
 * list of Offers for CheckChoice. CheckChapters follows the links between groups and between
 * chapters to find dead ends and rings. Nothing is kept between calls; all of it reads the loaded
 * tables, so TableMgr must be set up first.
 */
#include "Checks.h"

#include "GameLogic/Dressing/GameTask/DressTaskExtends.h"
#include "GameLogic/Dressing/House/HouseRender.h"
#include "GameLogic/Utility/ResourceHelper.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/GenConfig/TbDressHouse.h"
#include "GameProto/GenConfig/TbHumanModel.h"
#include "GameProto/GenConfig/TbPlot.h"
#include "Platform/Scene/Templates.h"

#include <set>

namespace ContentCheck {
namespace {

using TableMgr::Table;

Place TaskRow(const DRDressTask& task) {
    return {fmt::format("TbDressTask, row {}", task.Id)};
}

/// What the chapter's character or house has on from the start: a choice must offer something else.
std::set<int> Worn(const DRDressTaskChapter& chapter, bool human) {
    // An unknown model or studio gives an empty set, so that no offer counts as worn. The missing
    // row is not reported here but by the checks of the chapter and of the task.
    if (human) {
        const DRHumanModel* model = Table().TbHumanModel().GetOrDefault(chapter.ModelId);
        return model ? std::set<int>(model->DefaultSkins.begin(), model->DefaultSkins.end()) : std::set<int>{};
    }
    const DRDressHouse* house = Table().TbDressHouse().GetOrDefault(chapter.StudioId);
    return house ? std::set<int>(house->DefaultFurnitures.begin(), house->DefaultFurnitures.end()) : std::set<int>{};
}

// Group numbers count within a chapter, so both keys are needed: group 2 of chapter 1 and group 2
// of chapter 3 are different groups. An unknown group gives an empty list, which callers use to
// tell that a link leads nowhere.
std::vector<const DRDressTask*> TasksOfGroup(int chapterId, int group) {
    return Table().TbDressTask().FindAll(
        [&](const DRDressTask& task) { return task.ChapterId == chapterId && task.TaskGroup == group; });
}

// The common form of an accessory and a piece of furniture, with the type enum cast to int, so
// that CheckChoice can serve both tables.
struct Offer {
    int id = 0;
    int type = 0;
    bool free = false;
};

/// A choice's offers of its own type, free ones and worn ones.
void CheckChoice(const Place& place, const std::vector<Offer>& offers, int type, const std::set<int>& worn) {
    // Offers of another type are allowed but do not count: types 3, 3 and 5 in a choice of type 3
    // give 2 and pass, while 3, 5 and 5 give 1 and fail.
    const auto ofType = std::ranges::count(offers, type, &Offer::type);
    place.Require(ofType >= 2, "a choice offers {} of its own kind, not two or more", ofType);
    place.Require(std::ranges::any_of(offers, &Offer::free), "a choice offers nothing free");
    for (const Offer& offer : offers)
        place.Require(!worn.contains(offer.id), "a choice offers {}, which is worn from the start", offer.id);
}

void CheckHumanTask(const Place& place, const DRDressTask& task, const DRDressTaskChapter& chapter) {
    const DRDressTaskHuman* row = DRDressTaskExtends::GetHumanRow(task);
    // A failed Require does not end the check, which is why the row is tested again below. The
    // chapter is checked in between, so that one run names both faults.
    place.Require(row, "there is no TbDressTaskHuman row {}", task.TaskExtend);
    place.Require(chapter.ModelId > 0 && chapter.ChapterType != EDressChapterType::House,
                  "a task of the character in chapter {}, which shows none", chapter.Id);
    if (!row)
        return;
    place.Require(row->ActionType != EHumanActionType::Default && row->ActionType != EHumanActionType::Reveal,
                  "a task may not be a {} action", EnumName(row->ActionType));
    place.Require(row->ActionType != EHumanActionType::Replace || !row->Skins.empty(), "a Replace names no Skins");
    // Other actions offer no choice, so the rules on offers do not apply to them.
    if (row->ActionType != EHumanActionType::Select)
        return;
    std::vector<Offer> offers;
    for (const int id : row->Skins) {
        // An unknown id is reported and left out of the offers. It can thus bring a second fault:
        // two skins of which one is unknown also fail as a choice with 1 of its own kind.
        const DRHumanAcc* acc = Table().TbHumanAcc().GetOrDefault(id);
        place.Require(acc, "there is no accessory {}", id);
        if (acc)
            offers.push_back({id, static_cast<int>(acc->AccType), !acc->NeedBuy});
    }
    CheckChoice(place, offers, static_cast<int>(row->AccessoryType), Worn(chapter, true));
}

void CheckHouseTask(const Place& place, const DRDressTask& task, const DRDressTaskChapter& chapter) {
    const DRDressTaskHouse* row = DRDressTaskExtends::GetHouseRow(task);
    place.Require(row, "there is no TbDressTaskHouse row {}", task.TaskExtend);
    // The house is looked up before the row is tested, so that a missing house is reported even
    // when the task's own row is missing too.
    const DRDressHouse* house = Table().TbDressHouse().GetOrDefault(chapter.StudioId);
    place.Require(house && chapter.ChapterType != EDressChapterType::Human,
                  "a task of the house in chapter {}, which has none", chapter.Id);
    if (!row)
        return;
    place.Require(row->HouseActionType != EHouseActionType::Default && row->HouseActionType != EHouseActionType::Reveal,
                  "a task may not be a {} action", EnumName(row->HouseActionType));
    // A task without a mount name needs no mount. Otherwise the prefab is loaded and searched by
    // node name, inactive nodes included, since a mount may be switched off in the prefab.
    if (house && !row->TaskMountName.empty()) {
        place.Try([&] {
            Templates::Check(house->Prefab, [&](const Node& root) {
                const auto mounts = root.GetComponentsInChildren<HouseTaskMount>(Inactive::Include);
                place.Require(
                    std::ranges::any_of(
                        mounts, [&](const auto& mount) { return mount->GetNode().Name() == row->TaskMountName; }),
                    "the house {} has no task mount {}", house->Prefab, row->TaskMountName);
            });
        });
    }
    if (row->HouseActionType != EHouseActionType::Select)
        return;
    std::vector<Offer> offers;
    for (const int id : row->Skins) {
        const DRDressFurniture* piece = Table().TbDressFurniture().GetOrDefault(id);
        place.Require(piece, "there is no furniture {}", id);
        if (piece)
            offers.push_back({id, static_cast<int>(piece->FurnitureType), !piece->NeedBuy});
    }
    CheckChoice(place, offers, static_cast<int>(row->FurnitureType), Worn(chapter, false));
}

/// The group, from `group` on through the tasks' next groups, that comes back to one before it; 0 for none.
int GroupThatComesBack(int chapterId, int group, std::set<int>& path) {
    // A NextGroup of 0 or less ends the road, so this is the normal way out of the recursion.
    if (group <= 0)
        return 0;
    // The path holds the groups between the start and here, so a group that is already in it
    // closes a ring. With 1 leading to 2, 2 to 3 and 3 back to 2, the second insert of 2 fails and
    // 2 is returned through all the callers.
    if (!path.insert(group).second)
        return group;
    for (const DRDressTask* task : TasksOfGroup(chapterId, group)) {
        if (const int back = GroupThatComesBack(chapterId, task->NextGroup, path))
            return back;
    }
    // Leaving the group takes it off the path again. Without this, two tasks of one group that
    // lead to the same next group would pass for a ring. When a ring is found the path is left as
    // it is, so a caller needs a fresh set for another search.
    path.erase(group);
    return 0;
}

} // namespace

void CheckChapters() {
    const auto& chapters = Table().TbDressTaskChapter();
    for (const DRDressTaskChapter& chapter : chapters.DataList()) {
        const Place place{fmt::format("TbDressTaskChapter, row {}", chapter.Id)};
        // A 0 stands for no next chapter, as it does for no plot below; a model id under 1 stands
        // for no character.
        place.Require(chapter.NextChapterId == 0 || chapters.GetOrDefault(chapter.NextChapterId),
                      "there is no next chapter {}", chapter.NextChapterId);
        for (const int plot : {chapter.StartPlotId, chapter.EndPlotId})
            place.Require(plot == 0 || Table().TbPlot().GetOrDefault(plot), "there is no plot {}", plot);
        place.Require(chapter.ModelId < 1 || Table().TbHumanModel().GetOrDefault(chapter.ModelId),
                      "there is no character {}", chapter.ModelId);
        place.Require(!TasksOfGroup(chapter.Id, chapter.FirstTaskGroup).empty(), "its first group {} has no tasks",
                      chapter.FirstTaskGroup);
        std::set<int> path;
        if (const int back = GroupThatComesBack(chapter.Id, chapter.FirstTaskGroup, path))
            place.Require(false, "its task groups come back to group {}, so that it never ends", back);
    }
    // From the first, each chapter leads to a later one or ends the story.
    std::set<int> seen;
    // The walk starts at the first row of the table. A next chapter that does not exist gives null
    // and ends the walk quietly, as the loop above has already reported it.
    for (const DRDressTaskChapter* chapter = chapters.DataList().empty() ? nullptr : &chapters.DataList().front();
         chapter; chapter = chapters.GetOrDefault(chapter->NextChapterId)) {
        // The break is what ends the walk on a ring; a fault alone would let it go round forever.
        if (!seen.insert(chapter->Id).second) {
            Place{fmt::format("TbDressTaskChapter, row {}", chapter->Id)}.Require(
                false, "the chapters come back to this one, so that the story never ends");
            break;
        }
    }
}

void CheckDressTasks() {
    for (const DRDressTask& task : Table().TbDressTask().DataList()) {
        const Place place = TaskRow(task);
        place.Require(ResourceHelper::LoadSprite(task.IconAtlas, task.Icon) != nullptr, "there is no icon {}/{}",
                      task.IconAtlas, task.Icon);
        const DRDressTaskChapter* chapter = Table().TbDressTaskChapter().GetOrDefault(task.ChapterId);
        place.Require(chapter, "there is no chapter {}", task.ChapterId);
        // The checks below read the chapter's model, studio and groups, so a task without a
        // chapter can go no further.
        if (!chapter)
            continue;
        if (task.NextGroup > 0)
            place.Require(!TasksOfGroup(task.ChapterId, task.NextGroup).empty(),
                          "the next group {} has no tasks in chapter {}", task.NextGroup, task.ChapterId);
        if (DRDressTaskExtends::IsHumanTask(task))
            CheckHumanTask(place, task, *chapter);
        else if (DRDressTaskExtends::IsHouseTask(task))
            CheckHouseTask(place, task, *chapter);
        else
            place.Require(false, "a task is of the character or of the house");
    }
    // A piece that is marked for buying must cost at least 1; the cost of a piece that is not for
    // buying is ignored.
    for (const DRHumanAcc& acc : Table().TbHumanAcc().DataList())
        Place{fmt::format("TbHumanAcc, row {}", acc.Id)}.Require(!acc.NeedBuy || acc.Cost >= 1,
                                                                 "it is bought, for {} diamonds", acc.Cost);
    for (const DRDressFurniture& piece : Table().TbDressFurniture().DataList())
        Place{fmt::format("TbDressFurniture, row {}", piece.Id)}.Require(!piece.NeedBuy || piece.Cost >= 1,
                                                                         "it is bought, for {} diamonds", piece.Cost);
}

} // namespace ContentCheck
