// The chapter's start and end plots.

#include "GameLogic/GameTask/GTaskMgr.h"
#include "GameBase/MainThreadDispatcher.h"
#include "GameLogic/GameTask/HomeModels.h"
#include "GameLogic/Guide/NewUserGuideManager.h"
#include "GameLogic/Plot/Core/UIPlotOpenData.h"
#include "GameLogic/UI/UIExtension/UIExtension.h"
#include "GameLogic/UI/UIMain/UIMainAutoOpenMgr.h"
#include "GameLogic/UI/UIScoreGuide/UIScoreGuide.h"
#include "GameLogic/UI/UiMgr/UiMgr.h"

namespace GameLogic::GTaskMgr {
namespace {

/// The new chapter's house and character appear behind its start plot.
constexpr float RefreshBehindPlotSeconds = 0.5f;
/// Its start plot brings the rating prompt.
constexpr int RatingChapter = 2;

/// Opens the plot now when the home screen is free or the first guide still runs, else queues it in the chain.
void OpenOrCachePlot(UIPlotOpenData data, bool priority) {
    if (!NewUserGuideManager::IsFinishMustGuide() || (UiMgr::IsFocusOnMainUI() && !UiMgr::HasAnyLoadingUIForm()))
        UIExtension::OpenUIForm(EUIFormType::UIPlot, std::move(data), true, false);
    else
        UIMainAutoOpenMgr::Instance().CachePlot(std::move(data), priority);
}

} // namespace

void PlayChapterStartPlot(std::function<void()> finishCallBack) {
    const DRDressTaskChapter* chapter = GetChapter(GetCurChapterId());
    if (!IsNeedPlayChapterStartPlot() || !chapter)
        return;
    OpenOrCachePlot({chapter->StartPlotId,
                     [finishCallBack = std::move(finishCallBack)] {
                         SyncChapterState(ChapterState_Doing);
                         if (finishCallBack)
                             finishCallBack();
                         HomeModels::UpdateHumanVisible();
                     }},
                    false);
    MainThreadDispatcher::EnqueueWaitSeconds(HomeModels::Refresh, RefreshBehindPlotSeconds);
}

void PlayChapterEndPlot(std::function<void()> finishCallBack) {
    const DRDressTaskChapter* chapter = GetChapter(GetCurChapterId());
    if (!IsNeedPlayChapterEndPlot() || !chapter)
        return;
    OpenOrCachePlot({chapter->EndPlotId,
                     [finishCallBack = std::move(finishCallBack)] {
                         SyncChapterState(ChapterState_CanGetReward);
                         if (finishCallBack)
                             finishCallBack();
                     }},
                    true);
}

void CheckPlayStartPlotAndGoOn() {
    if (IsNeedPlayChapterStartPlot()) {
        PlayChapterStartPlot([] {
            if (GetCurChapterId() == RatingChapter)
                UIScoreGuide::Show();
        });
        return;
    }
    HomeModels::Refresh();
}

} // namespace GameLogic::GTaskMgr
