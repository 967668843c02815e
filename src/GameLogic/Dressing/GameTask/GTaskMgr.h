#pragma once

#include "GameLogic/Data/RewardItem.h"
#include "GameLogic/Data/UIPlotOpenData.h"
#include "GameLogic/Dressing/GameTask/DressTaskExtends.h"

#include <functional>

/// The dress-up chapters as the client last received them. Until it has, the player is in chapter 1, with no task
/// open or done and nothing to be shown.
namespace GameLogic::GTaskMgr {

/// What the chapters' flow asks of the folders above it: the local server keeps the chapter's state, the story opens
/// at a chapter, home holds a chapter or a plot back until it is free. They register it (`Data/Wiring.h`).
struct ChapterHooks {
    std::function<void(EDressTaskChapterState state)> saveChapterState;
    std::function<void(EBeautySceneModelState state)> saveModelState;
    /// Opens the story's list at `chapterId`; `onClickPlay` runs when it is left by its play or close button.
    std::function<void(int chapterId, std::function<void()> onClickPlay)> openStory;
    /// Home opens the story at `chapterId` once it is free.
    std::function<void(int chapterId)> storyWhenHomeIsFree;
    /// Home opens the plot once it is free.
    std::function<void(UIPlotOpenData data, bool priority)> plotWhenHomeIsFree;
};
void SetHooks(ChapterHooks hooks);
/// What was registered, for the chapters' own files.
const ChapterHooks& Hooks();

int GetCurChapterId();
/// An id below 1 means the current chapter. Null without a row.
const DRDressTaskChapter* GetChapter(int chapterId);
/// `None` without a row.
EDressChapterType GetChapterType(int chapterId);
bool IsFinishedChapter(int chapterId);
bool IsFinishedTask(const DRDressTask& task);
bool IsFinishedAllChapterTask(int chapterId);
/// No task is open and no chapter follows.
bool AllBeautyTaskFinished();

// The state of the current chapter.
bool IsNeedPlayChapterStartPlot();
bool IsNeedPlayChapterEndPlot();
bool IsNeedAutoTaskPanel();
bool IsNeedChapterReveal();
bool IsCanGetChapterReward();
/// False while a plot, the reveal or the reward waits to be shown.
bool IsCanDoingTask();
/// The guiding finger shows only in the first chapter.
bool IsShowFinger();

/// The open tasks.
std::vector<const DRDressTask*> GetBeautyTaskList();
/// In table order; a group below 1 means the whole chapter.
std::vector<const DRDressTask*> GetTaskListByChapterId(int chapterId, int taskGroupId);
std::vector<const DRDressTask*> GetFinishedTaskList(int chapterId);
/// 0 when no task is open.
int GetCurrentFirstTaskId();

struct ChapterProgress {
    int finishCnt = 0;
    int totalCnt = 1; ///< Never below 1.

    float Fraction() const { return static_cast<float>(finishCnt) / static_cast<float>(totalCnt); }
};
ChapterProgress GetChapterTaskFinishPercent();

inline int GetBeautyTaskCostCoin(const DRDressTask& task) {
    return DRDressTaskExtends::GetCostCoin(task);
}
inline std::optional<GoodsCost> BeautyIsCostGoods(const DRDressTask& task) {
    return DRDressTaskExtends::IsCostGoods(task);
}
/// Whether the player has the coins and, with `matchGoods`, the goods.
bool IsCanFinishTask(const DRDressTask& task, bool matchGoods);
bool HasCanFinishBeautyTask(bool matchGoods);
bool IsShowRedPoint();
std::vector<RewardItem> GetBeautyChapterFinishRewardList();

/// The states that belong to presentation are the client's to set. These write both its copy and the save.
void SyncChapterState(EDressTaskChapterState state);
void SyncModeState(EBeautySceneModelState state);

// The moves of the chapter that belong to presentation. Each does nothing without progress or without the rows it
// needs, and leaves the state as it was.

/// Resumes a chapter that was left waiting for its plot, reveal or reward.
void CheckBeautyChapterAnim();
/// Plays the start plot, then opens the chapter's tasks and runs `finishCallBack`. Only in the start-plot state.
void PlayChapterStartPlot(std::function<void()> finishCallBack = {});
/// The start plot when it is due, else the chapter's house and character are shown afresh.
void CheckPlayStartPlotAndGoOn();
/// A chapter's plot opens now when the home screen is free or the first guide still runs, else it waits in the chain;
/// end plots (`priority`) go before start plots.
void OpenChapterPlot(UIPlotOpenData data, bool priority);
/// Plays the end plot, then moves the chapter to its reward and runs `finishCallBack`. Only in the end-plot state.
void PlayChapterEndPlot(std::function<void()> finishCallBack = {});
/// Only once every task of the chapter is done.
void StartChapterReveal();
/// The reveal screens have finished: on to the end plot, or to the reward.
void ChapterRevealEnd();
/// Opens the chapter's reward, whose close claims it. False when it cannot be claimed now.
bool GetCurChapterReward();
/// Shows the next chapter's card on the story list, now or once the home screen is free. Nothing when `chapter`, just
/// claimed, is still the current one: it was the last.
void OpenUIStory(const DRDressTaskChapter& chapter);
/// Takes the character off the home scene.
void HideMainBeautyModel();

/// The story log has a red point until it is first opened.
void StoryLogOpen();
bool StoryLogShowRedPoint();

} // namespace GameLogic::GTaskMgr
