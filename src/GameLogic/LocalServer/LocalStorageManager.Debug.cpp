// The commands of the test panels.

#include "GameLogic/LocalServer/Rules.h"

#include "GameBase/StringUtils.h"
#include "GameLogic/Dressing/GameTask/GTaskMgr.h"
#include "GameProto/GenConfig/TbDressHouse.h"
#include "GameProto/GenConfig/TbDressTaskChapter.h"
#include "GameProto/GenConfig/TbDressTaskHouse.h"
#include "GameProto/GenConfig/TbDressTaskHuman.h"
#include "GameProto/GenConfig/TbHumanModel.h"
#include "GameProto/GenConfig/TbLevelAdvance.h"
#include "GameProto/GenConfig/TbScrewLevel.h"

namespace LocalStorage {
namespace {

/// What a jump between chapters and tasks changes, for the client's copy.
void SendDressPushes() {
    ResponseUtils::SendResponseDressTaskInfo();
    ResponseUtils::SendResponseHumanInfo();
    ResponseUtils::SendResponseHouseInfo();
}

} // namespace

void LocalStorageManager::TestDoor_SetCurrentLevel(int levelId) {
    // An id without a row is dropped before a transaction opens, so a mistyped level changes
    // nothing.
    const DRScrewLevel* level = Config().TbScrewLevel().GetOrDefault(levelId);
    if (!level)
        return;
    Transact([&] {
        // A normal level keeps the board id of the level before: nothing reads it for a level that is not a cycle.
        const int board = level->EnableCycle ? GetReuseLevelIdOfLoop(levelId) : _save.screwInfo->reuseLevel;
        LocalScrewInfo& progress = _save.screwInfo.Edit();
        progress.startLevelNum = 0;
        progress.levelId = levelId;
        // A jump to level 30 records 29 as finished, the state of a player who has just won their
        // way there.
        progress.lastFinishedLevelId = levelId - 1;
        progress.reuseLevel = board;
        // The features of the levels jumped over count as shown, as they would have been on the way; only one whose
        // goods could not be saved is offered after its level.
        for (const DRLevelAdvance& row : Config().TbLevelAdvance().DataList())
            if (row.Level < levelId && !Holds(progress.unlockList, row.Level))
                progress.unlockList.push_back(row.Level);
        ResponseUtils::SendResponseScrewInfo();
    });
}

void LocalStorageManager::TestDoor_SkipCurrentLevel() {
    // After the last level the next id has no row, so TestDoor_SetCurrentLevel returns without a
    // change.
    Transact([&] { TestDoor_SetCurrentLevel(GetCurLevelId() + 1); });
}

void LocalStorageManager::TestDoor_ClearSteaking() {
    Transact([&] {
        _save.screwInfo.Edit().winningStreak = 0;
        ResponseUtils::SendResponseScrewInfo();
    });
}

void LocalStorageManager::TestDoor_LevelChestResetData() {
    Transact([&] {
        // Forgets the claims of all levels at once; the push that follows brings the client's copy
        // into line.
        _save.screwInfo.Edit().claimLevelChests.clear();
        ResponseUtils::SendResponseScrewInfo();
    });
}

void LocalStorageManager::TestDoor_StoreBuy(int slotId) {
    // Only slots that exist in the store table reach the purchase.
    if (Config().TbStore().GetOrDefault(slotId))
        Transact([&] { OnStoreBuy(slotId, "Store->StoreBuy"); });
}

void LocalStorageManager::TestDoor_StoreResetData() {
    Transact([&] {
        StoreDailyResetData();
        ResponseUtils::SendResponseStoreDate();
    });
}

void LocalStorageManager::TestDoor_GotoChapterId(int chapterId) {
    const DRDressTaskChapter* chapter = Config().TbDressTaskChapter().GetOrDefault(chapterId);
    if (!chapter)
        return;
    Transact([&] {
        // A look that is already in the save goes back to its defaults. One that is not there
        // needs no reset, because DressTask_SetNewChapter below creates it with those defaults.
        const DRHumanModel* model = Config().TbHumanModel().GetOrDefault(chapter->ModelId);
        if (LocalHumanItem* item = GetHumanItem(chapter->ModelId); item && model)
            item->accessories = model->DefaultSkins;
        const DRDressHouse* house = Config().TbDressHouse().GetOrDefault(chapter->StudioId);
        // A chapter of the Human type leaves the furniture as the player arranged it.
        if (LocalHouseItem* item = GetHouseItem(chapter->StudioId);
            item && house && chapter->ChapterType != EDressChapterType::Human)
            item->accessories = house->DefaultFurnitures;

        const auto tasks = GTaskMgr::GetTaskListByChapterId(chapterId, 0);
        const int firstTaskId = tasks.empty() ? 0 : tasks.front()->Id;
        LocalDressTaskTable& progress = _save.dressTaskTable.Edit();
        // Ids stand for the order of play here: with a first task of 301, a finished 215 stays
        // while 301 and 402 are forgotten. A chapter without tasks gives 0, which clears all ids
        // from 0 up.
        std::erase_if(progress.finishTaskList, [&](int id) { return id >= firstTaskId; });
        // The target chapter is removed as well, since DressTask_ChapterFinish refuses a chapter
        // that is on this list.
        std::erase_if(progress.finishChapterList, [&](int id) { return id >= chapterId; });
        // Sets the opening state and the first task group. It is told not to push, because the
        // full pushes follow at once.
        DressTask_SetNewChapter(chapterId, false);
        SendDressPushes();
    });
}

void LocalStorageManager::TestDoor_GotoTaskId(int taskId) {
    const DRDressTask* task = Config().TbDressTask().GetOrDefault(taskId);
    if (!task)
        return;
    Transact([&] {
        // The jump to the chapter first wipes its finished tasks and its looks; the lines below
        // then build up progress inside it.
        TestDoor_GotoChapterId(task->ChapterId);
        LocalDressTaskTable& progress = _save.dressTaskTable.Edit();
        // Group numbers must rise in order of play: for a task of group 3, the tasks of groups 1
        // and 2 count as finished. Their effects on the house and the character are not applied,
        // unlike in TestDoor_FinishTasksBefore.
        for (const DRDressTask* other : GTaskMgr::GetTaskListByChapterId(task->ChapterId, 0))
            if (other->TaskGroup < task->TaskGroup)
                AppendOnce(progress.finishTaskList, other->Id);
        progress.curTaskGroupId = task->TaskGroup;
        // Only this task is open, so finishing it empties the list and DressTask_FinishTask moves
        // on to the next group or to the reveal.
        progress.curTaskList = {taskId};
        // Replaces the opening plot state that the chapter may have begun with, so the task can be
        // played at once.
        progress.curChapterState = ChapterState_Doing;
        SendDressPushes();
    });
}

void LocalStorageManager::TestDoor_FinishTasksBefore(int taskId) {
    const DRDressTask* task = Config().TbDressTask().GetOrDefault(taskId);
    if (!task)
        return;
    Transact([&] {
        TestDoor_GotoChapterId(task->ChapterId);
        LocalDressTaskTable& progress = _save.dressTaskTable.Edit();
        // Replays the chapter in list order up to the target, so later accessories are applied
        // over earlier ones as they would be in play. No costs are charged and no rewards are
        // paid.
        for (const DRDressTask* done : GTaskMgr::GetTaskListByChapterId(task->ChapterId, 0)) {
            if (done->Id == taskId)
                break;
            const DRDressTaskHuman* human = Config().TbDressTaskHuman().GetOrDefault(done->TaskExtend);
            const DRDressTaskHouse* house = Config().TbDressTaskHouse().GetOrDefault(done->TaskExtend);
            // The first skin on offer stands in for the player's choice. A task with no row or no
            // skins passes 0, which matters only to actions that use the choice.
            const std::vector<int>* offers = DRDressTaskExtends::IsHumanTask(*done) ? (human ? &human->Skins : nullptr)
                                             : DRDressTaskExtends::IsHouseTask(*done)
                                                 ? (house ? &house->Skins : nullptr)
                                                 : nullptr;
            AppendOnce(progress.finishTaskList, done->Id);
            ChangeHumanAndHouseAccIds(*done, offers && !offers->empty() ? offers->front() : 0);
            if (!StringUtils::IsBlank(done->HunanIdleName))
                ChangeHumanSpIdleAnimName(done->HunanIdleName);
        }
        // Accepting the group opens all of its tasks, including those that the replay has just
        // finished. For a group of 11, 12 and 13 and a target of 12, the next step takes 11 out
        // and leaves 12 and 13 open.
        DressTask_AcceptTaskGroup(task->TaskGroup);
        std::erase_if(progress.curTaskList, [&](int id) { return Holds(progress.finishTaskList, id); });
        progress.curChapterState = ChapterState_Doing;
        SendDressPushes();
    });
}

} // namespace LocalStorage
