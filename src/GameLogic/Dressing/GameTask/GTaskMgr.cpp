/*
 * Answers questions about the player's dress-up chapters by joining two sources: the progress in
 * the last server reply and the rows of the config tables. The queries reach the reply through
 * Progress(), which is null until one with task info has arrived, and each falls back to a
 * harmless answer then. SyncChapterState and SyncModeState write into that same reply, so later
 * queries see the change at once, and pass it to the registered hooks to be saved.
 */
#include "GameLogic/Dressing/GameTask/GTaskMgr.h"

#include "GameLogic/Data/CounterExtension.h"
#include "GameLogic/Data/Wiring.h"
#include "GameMain/Constant.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/Network/GameData.h"
#include "Platform/Core/PerRun.h"
#include "Platform/Storage/KeyValueStore.h"

#include <unordered_map>

namespace GameLogic::GTaskMgr {
namespace {

constexpr auto StoryLogOpenedKey = "RP_StoryLogShowRedPoint";

/// Each chapter's type as first read; rows do not change during a run.
PerRun<std::unordered_map<int, EDressChapterType>> _cacheChapterTypes;

// Points into the reply held by GameData, not at a copy, which is what lets the Sync functions
// change it. Fetch it anew for each use, since a later reply may replace it.
DressTaskInfo* Progress() {
    const auto reply = GameData::Instance().GetDressTaskInfo();
    return reply && reply->has_taskinfo() ? reply->mutable_taskinfo() : nullptr;
}

// False for whatever state is asked while there is no progress.
bool IsInState(EDressTaskChapterState state) {
    return Progress() && Progress()->curchapterstate() == state;
}

const DRDressTaskChapter* FindChapter(int chapterId) {
    return TableMgr::Table().TbDressTaskChapter().GetOrDefault(chapterId);
}

PerRun<ChapterHooks> hooks;

} // namespace

// Replaces the whole set, so a hook left out of `given` becomes empty.
void SetHooks(ChapterHooks given) {
    *hooks = std::move(given);
}

// Wiring is ensured before the hooks are read, so callers need no set-up step of their own.
const ChapterHooks& Hooks() {
    Wiring::EnsureWired();
    return *hooks;
}

int GetCurChapterId() {
    return Progress() ? Progress()->curchapterid() : 1;
}

// Before any progress, GetChapter(0) therefore looks up chapter 1.
const DRDressTaskChapter* GetChapter(int chapterId) {
    return FindChapter(chapterId < 1 ? GetCurChapterId() : chapterId);
}

EDressChapterType GetChapterType(int chapterId) {
    std::unordered_map<int, EDressChapterType>& cache = *_cacheChapterTypes;
    if (cache.empty())
        cache.reserve(8);
    if (const auto found = cache.find(chapterId); found != cache.end())
        return found->second;
    // Looks up the id as given: unlike GetChapter, 0 does not stand for the current chapter here.
    const DRDressTaskChapter* chapter = FindChapter(chapterId);
    // A missing row is asked for again next time.
    if (!chapter)
        return EDressChapterType::None;
    cache.emplace(chapterId, chapter->ChapterType);
    return chapter->ChapterType;
}

bool IsFinishedChapter(int chapterId) {
    return Progress() && Contains(Progress()->finishchapterlist(), chapterId);
}

bool IsFinishedTask(const DRDressTask& task) {
    return Progress() && Contains(Progress()->finishtasklist(), task.Id);
}

// Compares counts: 4 finished of 5 is false. A chapter without tasks in the table counts as
// finished, 0 against 0, even before progress arrives.
bool IsFinishedAllChapterTask(int chapterId) {
    return GetFinishedTaskList(chapterId).size() == GetTaskListByChapterId(chapterId, 0).size();
}

// An empty task list alone is not enough, as the next chapter may still follow; the end is
// recognised by NextChapterId having no row. Without progress the answer is false.
bool AllBeautyTaskFinished() {
    if (!Progress() || !Progress()->curtasklist().empty())
        return false;
    const DRDressTaskChapter* chapter = FindChapter(GetCurChapterId());
    return !chapter || !FindChapter(chapter->NextChapterId);
}

bool IsNeedPlayChapterStartPlot() {
    return IsInState(ChapterState_StartPlot);
}

bool IsNeedPlayChapterEndPlot() {
    return IsInState(ChapterState_EndPlot);
}

bool IsNeedAutoTaskPanel() {
    return IsInState(ChapterState_Doing);
}

bool IsNeedChapterReveal() {
    return GetCurChapterId() > 0 && IsInState(ChapterState_Reveal);
}

bool IsCanGetChapterReward() {
    return GetCurChapterId() > 0 && IsInState(ChapterState_CanGetReward);
}

// Also true without progress, since none of the four states then holds.
bool IsCanDoingTask() {
    return GetCurChapterId() <= 0 || !(IsNeedPlayChapterStartPlot() || IsNeedChapterReveal() ||
                                       IsNeedPlayChapterEndPlot() || IsCanGetChapterReward());
}

bool IsShowFinger() {
    return GetCurChapterId() < 2;
}

// Keeps the order of the reply, on which GetCurrentFirstTaskId relies. Ids without a row are left
// out.
std::vector<const DRDressTask*> GetBeautyTaskList() {
    std::vector<const DRDressTask*> tasks;
    if (const DressTaskInfo* progress = Progress())
        for (const int id : progress->curtasklist())
            if (const DRDressTask* task = TableMgr::Table().TbDressTask().GetOrDefault(id))
                tasks.push_back(task);
    return tasks;
}

std::vector<const DRDressTask*> GetTaskListByChapterId(int chapterId, int taskGroupId) {
    return TableMgr::Table().TbDressTask().FindAll([&](const DRDressTask& task) {
        return task.ChapterId == chapterId && (taskGroupId <= 0 || task.TaskGroup == taskGroupId);
    });
}

// Filters the chapter's rows rather than the finished ids, so the result keeps table order and
// ignores finished tasks of other chapters.
std::vector<const DRDressTask*> GetFinishedTaskList(int chapterId) {
    auto tasks = GetTaskListByChapterId(chapterId, 0);
    std::erase_if(tasks, [](const DRDressTask* task) { return !IsFinishedTask(*task); });
    return tasks;
}

int GetCurrentFirstTaskId() {
    const auto tasks = GetBeautyTaskList();
    return tasks.empty() ? 0 : tasks.front()->Id;
}

ChapterProgress GetChapterTaskFinishPercent() {
    if (!Progress())
        return {};
    // The total is raised to at least 1 so that Fraction() never divides by zero: a chapter
    // without tasks gives 0 of 1.
    return {static_cast<int>(GetFinishedTaskList(GetCurChapterId()).size()),
            std::max(1, static_cast<int>(GetTaskListByChapterId(GetCurChapterId(), 0).size()))};
}

// A task without a goods cost passes that part. If 3 are needed and 2 owned, the result is false
// with matchGoods, but without it the coins alone decide.
bool IsCanFinishTask(const DRDressTask& task, bool matchGoods) {
    const auto goods = matchGoods ? BeautyIsCostGoods(task) : std::nullopt;
    return Progress() && GameData::IsCoinFull(task.CostCoin) && (!goods || goods->IsFull());
}

bool HasCanFinishBeautyTask(bool matchGoods) {
    return std::ranges::any_of(GetBeautyTaskList(), [&](auto* task) { return IsCanFinishTask(*task, matchGoods); });
}

bool IsShowRedPoint() {
    return HasCanFinishBeautyTask(true);
}

std::vector<RewardItem> GetBeautyChapterFinishRewardList() {
    const DRDressTaskChapter* chapter = FindChapter(GetCurChapterId());
    if (!chapter)
        return {};
    return CounterExtension::ToRewardItems(DRDressTaskChapterExtends::GetChapterReward(*chapter));
}

// The order matters: the copy and the save are updated before the event goes out, so listeners
// that query the state find the new one. The save and the event happen even without progress.
void SyncChapterState(EDressTaskChapterState state) {
    if (DressTaskInfo* progress = Progress())
        progress->set_curchapterstate(state);
    Hooks().saveChapterState(state);
    GameEvent::Send(Events::UpdateChapterState);
}

// Sends no event, so a caller that changes the model's state must update the scene itself, as
// HideMainBeautyModel does.
void SyncModeState(EBeautySceneModelState state) {
    if (DressTaskInfo* progress = Progress())
        progress->set_beautymodelstate(state);
    Hooks().saveModelState(state);
}

void StoryLogOpen() {
    Settings().SetInt(StoryLogOpenedKey, 1);
}

// A stored 0 counts as not yet opened; StoryLogOpen writes 1.
bool StoryLogShowRedPoint() {
    return Settings().GetInt(StoryLogOpenedKey) == 0;
}

} // namespace GameLogic::GTaskMgr
