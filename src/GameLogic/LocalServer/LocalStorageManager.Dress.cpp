// The dress-up chapters, their tasks, and what those do to the house and the character.

#include "GameLogic/LocalServer/Rules.h"

#include "GameBase/StringUtils.h"
#include "GameLogic/Dressing/GameTask/DressTaskExtends.h"
#include "GameLogic/Dressing/GameTask/GTaskMgr.h"
#include "GameLogic/Dressing/House/HouseDataHelper.h"
#include "GameLogic/Dressing/Human/HumanDataHelper.h"
#include "GameProto/GenConfig/TbDressHouse.h"
#include "GameProto/GenConfig/TbDressTaskHouse.h"
#include "GameProto/GenConfig/TbHumanModel.h"

namespace LocalStorage {
namespace {

// A new player's house, character and task table are all seeded from this chapter.
constexpr int FirstChapterId = 1;

// Null for an id without a row, which includes a next chapter that is not in the table.
const DRDressTaskChapter* FindChapter(int chapterId) {
    return Config().TbDressTaskChapter().GetOrDefault(chapterId);
}

// The result tells ChangeHumanAndHouseAccIds whether to push the house. An action without a case
// changes nothing and returns false.
bool ApplyTask(LocalHouseItem& house, const DRDressTaskHouse& task, int selectAccId) {
    switch (task.HouseActionType) {
    case EHouseActionType::Select:
        return house.AddAcc(selectAccId);
    case EHouseActionType::Clean:
        // Cleaning ignores the player's choice: the piece to remove is found by its furniture type
        // within this house.
        return house.RemoveAcc(HouseDataHelper::GetFurnitureByType(task.FurnitureType, house.HouseId()));
    default:
        return false;
    }
}

bool ApplyTask(LocalHumanItem& human, const DRDressTaskHuman& task, int selectAccId) {
    switch (task.ActionType) {
    case EHumanActionType::Replace:
    case EHumanActionType::Select:
        return human.AddAcc(selectAccId);
    case EHumanActionType::Cover:
        // Covering applies the task's whole list of skins, so the selected id plays no part.
        return human.CoverAcc(task.Skins);
    case EHumanActionType::Clean:
        return human.RemoveAcc(HumanDataHelper::GetAccessoryByType(task.AccessoryType, human.HumanId()));
    default:
        return false;
    }
}

} // namespace

// Only chooses the current house, or 0 without a first chapter. The item with its default
// furniture is made by ChangeHouseByNewChapter when the chapter begins.
void LocalStorageManager::InitHouse() {
    const DRDressTaskChapter* first = FindChapter(FirstChapterId);
    _save.houseInfo.Renew().currentHouseId = first ? first->StudioId : 0;
}

void LocalStorageManager::InitHuman() {
    const DRDressTaskChapter* first = FindChapter(FirstChapterId);
    _save.humanInfo.Renew().currentHumanId = first ? first->ModelId : 0;
}

void LocalStorageManager::DressTask_Init() {
    // The table is renewed before DressTask_SetNewChapter, which then fills in the chapter, its
    // state and its tasks.
    _save.dressTaskTable.Renew().beautyModelState = SceneModelState_Show;
    DressTask_SetNewChapter(FirstChapterId, false);
}

// Finishing a chapter whose successor has no row leaves the state at ChapterEnd. This tries the
// step again, so such a player moves on once the tables hold a next chapter.
void LocalStorageManager::DressTask_CheckGoOnNewChapter() {
    const DRDressTaskChapter* chapter = FindChapter(_save.dressTaskTable->curChapterId);
    if (chapter && _save.dressTaskTable->curChapterState == ChapterState_ChapterEnd)
        DressTask_SetNewChapter(chapter->NextChapterId, false);
}

void LocalStorageManager::DressTask_SetNewChapter(int chapterId, bool sendFashion) {
    const DRDressTaskChapter* chapter = FindChapter(chapterId);
    // Returning before the first edit keeps the player in the current chapter with its state and
    // tasks intact.
    if (!chapter)
        return;
    LocalDressTaskTable& progress = _save.dressTaskTable.Edit();
    progress.curChapterId = chapterId;
    // Plot ids count from 1; a chapter without a starting plot goes straight to its tasks.
    progress.curChapterState = chapter->StartPlotId >= 1 ? ChapterState_StartPlot : ChapterState_Doing;
    ChangeHumanByNewChapter(chapter->ModelId, chapter->InitShowModel ? SceneModelState_Show : SceneModelState_Hide,
                            sendFashion);
    ChangeHouseByNewChapter(chapter->StudioId, sendFashion);
    // Must follow the change of curChapterId, because the group's tasks are looked up in the
    // current chapter.
    DressTask_AcceptTaskGroup(chapter->FirstTaskGroup);
}

void LocalStorageManager::ChangeHumanByNewChapter(int humanId, EBeautySceneModelState state, bool needSend) {
    LocalHumanInfo& human = _save.humanInfo.Edit();
    human.currentHumanId = humanId;
    human.currentModelState = state;
    // The special idle animation was set by a task for the character shown until now, so it does
    // not carry over into the new chapter.
    human.spIdleAnimName.clear();
    const DRHumanModel* model = Config().TbHumanModel().GetOrDefault(humanId);
    // Default skins are given only to a model that the save does not hold yet. One that returns in
    // a later chapter keeps what the player dressed it in.
    if (model && !_save.humanItems.Find(humanId))
        _save.humanItems.Edit(humanId).accessories = model->DefaultSkins;
    if (needSend) {
        ResponseUtils::SendResponseCurrentHumanUpdate();
        ResponseUtils::SendResponseHumanItemUpdate(humanId);
    }
}

void LocalStorageManager::ChangeHouseByNewChapter(int houseId, bool needSend) {
    _save.houseInfo.Edit().currentHouseId = houseId;
    const DRDressHouse* house = Config().TbDressHouse().GetOrDefault(houseId);
    // As with the character, a house that is already in the save keeps its furniture.
    if (house && !_save.houseItems.Find(houseId))
        _save.houseItems.Edit(houseId).accessories = house->DefaultFurnitures;
    if (needSend) {
        ResponseUtils::SendResponseCurrentHouseUpdate();
        ResponseUtils::SendResponseHouseItemUpdate(houseId);
    }
}

void LocalStorageManager::DressTask_AcceptTaskGroup(int taskGroupId) {
    LocalDressTaskTable& progress = _save.dressTaskTable.Edit();
    progress.curTaskGroupId = taskGroupId;
    // The list is replaced, not extended, so tasks still open from the former group are dropped. A
    // group without tasks leaves it empty.
    progress.curTaskList.clear();
    for (const DRDressTask* task : GTaskMgr::GetTaskListByChapterId(progress.curChapterId, taskGroupId))
        progress.curTaskList.push_back(task->Id);
}

S2C_DressTaskFinish LocalStorageManager::DressTask_FinishTask(int taskId, int selectAccId) {
    S2C_DressTaskFinish reply;
    reply.set_taskid(taskId);
    reply.set_selectaccid(selectAccId);
    // Makes the reward present before the first refusal, so a refused reply carries an empty one.
    reply.mutable_reward();
    const DRDressTask* task = Config().TbDressTask().GetOrDefault(taskId);
    if (!task)
        return Refused(reply, Param_Error, fmt::format("not find Task[{}] Config.", taskId));
    // Besides tasks of other groups, this refuses a repeated request, since a finished task has
    // left the open list.
    if (!Holds(_save.dressTaskTable->curTaskList, taskId))
        return Refused(reply, Not_Ok, fmt::format("Task[{}] is not open.", taskId));

    PlayerCounter coins;
    coins.set_coin(task->CostCoin);
    // Only the first goods entry is a cost; with an empty list the default pair stands in.
    const GameConfig::Pair goods = task->CostGoods.empty() ? GameConfig::Pair{} : task->CostGoods.front();
    // Coins and goods are both checked before either is taken, so a refusal costs the player
    // nothing.
    if (!CanAfford(coins) || GetGoodsCount(goods.Id) < goods.Value)
        return Refused(reply, Not_Ok, fmt::format("Task[{}] costs too much.", taskId));
    UseCounter(coins, {}, UsageChapterTask);
    if (goods.Value > 0)
        UseGoodsOfBag(goods.Id, goods.Value);
    *reply.mutable_reward() = DRDressTaskExtends::GetTaskReward(*task);
    AddReward(reply.reward(), UsageChapterTask, fmt::format("finish dress Task[{}]", taskId));

    // From here on the task is paid for and rewarded. It must be on the finished list before the
    // check of the whole chapter below, which reads that list.
    LocalDressTaskTable& progress = _save.dressTaskTable.Edit();
    RemoveOne(progress.curTaskList, taskId);
    AppendOnce(progress.finishTaskList, taskId);
    ChangeHumanAndHouseAccIds(*task, selectAccId);
    if (!StringUtils::IsBlank(task->HunanIdleName))
        ChangeHumanSpIdleAnimName(task->HunanIdleName);
    // In a group of 11 and 12, finishing 11 leaves 12 open and changes no state. Finishing 12
    // empties the list, and then either the chapter is complete and goes to its reveal, or the
    // next group opens.
    if (progress.curTaskList.empty()) {
        if (DressTask_IsFinishedAllChapterTask(progress.curChapterId))
            progress.curChapterState = ChapterState_Reveal;
        else
            DressTask_AcceptTaskGroup(task->NextGroup);
    }
    // Sent after the group and state have settled, so the client gets one update with the final
    // result.
    DressTask_SendDressTaskUpdate();
    return reply;
}

void LocalStorageManager::ChangeHumanAndHouseAccIds(const DRDressTask& task, int selectAccId) {
    // The chapter comes from the task, not from the player's progress, so the change reaches the
    // house or model that the task was made for.
    const DRDressTaskChapter& chapter = Config().TbDressTaskChapter().Get(task.ChapterId);
    if (DRDressTaskExtends::IsHouseTask(task)) {
        const DRDressTaskHouse* action = Config().TbDressTaskHouse().GetOrDefault(task.TaskExtend);
        LocalHouseItem* house = GetHouseItem(chapter.StudioId);
        // A missing row or an item that is not in the save skips the change, and the push follows
        // only if the action reports success.
        if (action && house && ApplyTask(*house, *action, selectAccId))
            ResponseUtils::SendResponseHouseItemUpdate(chapter.StudioId);
    } else if (DRDressTaskExtends::IsHumanTask(task)) {
        const DRDressTaskHuman* action = Config().TbDressTaskHuman().GetOrDefault(task.TaskExtend);
        LocalHumanItem* human = GetHumanItem(chapter.ModelId);
        if (action && human && ApplyTask(*human, *action, selectAccId))
            ResponseUtils::SendResponseHumanItemUpdate(chapter.ModelId);
    }
}

S2C_DressChapterFinish LocalStorageManager::DressTask_ChapterFinish(int chapterId, int bonusAddDiamond) {
    S2C_DressChapterFinish reply;
    reply.set_chapterid(chapterId);
    reply.set_bonusadddiamond(bonusAddDiamond);
    Reward& reward = *reply.mutable_reward();
    const DRDressTaskChapter* chapter = FindChapter(chapterId);
    if (!chapter)
        return Refused(reply, Param_Error, fmt::format("not find Chapter[{}] Config.", chapterId));
    // The second condition matters for a chapter without a successor: it stays current after it is
    // finished, and without this check its reward could be collected again.
    if (chapterId != _save.dressTaskTable->curChapterId || Holds(_save.dressTaskTable->finishChapterList, chapterId))
        return Refused(reply, Not_Ok, fmt::format("Chapter[{}] is not open.", chapterId));

    reward = DRDressTaskChapterExtends::GetChapterReward(*chapter);
    // A chapter reward of 50 diamonds with a bonus of 25 pays 75. A bonus of 0 or less is ignored,
    // and the sum is clamped instead of wrapping.
    if (bonusAddDiamond > 0)
        reward.mutable_counter()->set_diamond(Saturate(int64_t{reward.counter().diamond()} + bonusAddDiamond));
    AddReward(reward, UsageChapterTask, fmt::format("finish Chapter[{}]", chapterId));

    LocalDressTaskTable& progress = _save.dressTaskTable.Edit();
    // Cannot add a duplicate, because a chapter already on the list was refused above.
    progress.finishChapterList.push_back(chapterId);
    progress.curChapterState = ChapterState_ChapterEnd;
    // Overwrites the ChapterEnd state when the next chapter exists. Otherwise that state stays,
    // and DressTask_CheckGoOnNewChapter looks for it later.
    DressTask_SetNewChapter(chapter->NextChapterId, true);
    DressTask_SendDressTaskUpdate();
    return reply;
}

// Group 0 asks for the tasks of the whole chapter. A chapter without tasks counts as finished.
bool LocalStorageManager::DressTask_IsFinishedAllChapterTask(int chapterId) const {
    return std::ranges::all_of(GTaskMgr::GetTaskListByChapterId(chapterId, 0),
                               [&](const DRDressTask* task) { return DressTask_IsFinishedTask(*task); });
}

bool LocalStorageManager::DressTask_IsFinishedTask(const DRDressTask& task) const {
    return Holds(_save.dressTaskTable->finishTaskList, task.Id);
}

// Stores the state without pushing an update and without checking that it follows from the former
// one.
void LocalStorageManager::DressTask_SyncChapterState(EDressTaskChapterState state) {
    _save.dressTaskTable.Edit().curChapterState = state;
}

void LocalStorageManager::DressTask_SyncSceneModelState(EBeautySceneModelState state) {
    _save.dressTaskTable.Edit().beautyModelState = state;
}

// Sends the whole task table, not just the change, so the client can replace its copy.
void LocalStorageManager::DressTask_SendDressTaskUpdate() {
    S2C_DressTaskUpdate update;
    *update.mutable_taskinfo() = _save.dressTaskTable->ToProto();
    ResponseUtils::SendResponse(CMD_DressTaskUpdate, update);
}

S2C_DressTaskInfo LocalStorageManager::DressTask_GetInitProto() const {
    S2C_DressTaskInfo info;
    *info.mutable_taskinfo() = _save.dressTaskTable->ToProto();
    return info;
}

void LocalStorageManager::ChangeHumanSpIdleAnimName(const std::string& name) {
    _save.humanInfo.Edit().spIdleAnimName = name;
    ResponseUtils::SendResponseCurrentHumanUpdate();
}

void LocalStorageManager::ClearHumanSpIdleAnimName(int humanId) {
    // Acts only on the character that is on show, and only when a name is set, which spares the
    // save and the client an update that changes nothing.
    if (humanId == _save.humanInfo->currentHumanId && !StringUtils::IsBlank(_save.humanInfo->spIdleAnimName))
        ChangeHumanSpIdleAnimName({});
}

// Looks with Find first because Edit creates an entry that is missing, as ChangeHouseByNewChapter
// relies on. Callers must handle null; a result that is not null may be written through.
LocalHouseItem* LocalStorageManager::GetHouseItem(int houseId) {
    return _save.houseItems.Find(houseId) ? &_save.houseItems.Edit(houseId) : nullptr;
}

// Follows the same rule as GetHouseItem: asking for a model that the player does not have must not
// add it to the save.
LocalHumanItem* LocalStorageManager::GetHumanItem(int humanId) {
    return _save.humanItems.Find(humanId) ? &_save.humanItems.Edit(humanId) : nullptr;
}

} // namespace LocalStorage
