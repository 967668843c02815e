// The chapter's end plot, and the way both of its plots open.

#include "GameLogic/Dressing/GameTask/GTaskMgr.h"
#include "GameLogic/Framework/UIExtension/UIExtension.h"
#include "GameLogic/Framework/UiMgr/UiMgr.h"
#include "GameLogic/Guide/NewUserGuideManager.h"

namespace GameLogic::GTaskMgr {

void OpenChapterPlot(UIPlotOpenData data, bool priority) {
    // An unfinished first guide skips the home check altogether. Otherwise home must have the
    // focus and no form may be loading.
    if (!NewUserGuideManager::IsFinishMustGuide() || (UiMgr::IsFocusOnMainUI() && !UiMgr::HasAnyLoadingUIForm()))
        UIExtension::OpenUIForm(EUIFormType::UIPlot, std::move(data), true, false);
    else
        Hooks().plotWhenHomeIsFree(std::move(data), priority);
}

void PlayChapterEndPlot(std::function<void()> finishCallBack) {
    const DRDressTaskChapter* chapter = GetChapter(GetCurChapterId());
    // On this early return finishCallBack is dropped without being run.
    if (!IsNeedPlayChapterEndPlot() || !chapter)
        return;
    OpenChapterPlot({chapter->EndPlotId,
                     [finishCallBack = std::move(finishCallBack)] {
                         // The state moves on before the callback runs, because a callback such as
                         // GetRewardIfDue tests for it. Until then the chapter stays in its
                         // end-plot state and can be resumed.
                         SyncChapterState(ChapterState_CanGetReward);
                         if (finishCallBack)
                             finishCallBack();
                     }},
                    true);
}

} // namespace GameLogic::GTaskMgr
