// The chapter's start plot, which is also how a new player's story begins.

#include "GameLogic/Dressing/GameTask/GTaskMgr.h"
#include "GameBase/MainThreadDispatcher.h"
#include "GameLogic/Data/UIPlotOpenData.h"
#include "GameLogic/Dressing/GameTask/HomeModels.h"
#include "GameLogic/Settings/UIScoreGuide.h"

namespace GameLogic::GTaskMgr {
namespace {

/// Its start plot brings the rating prompt.
constexpr int RatingChapter = 2;
/// The new chapter's house and character appear behind its start plot.
constexpr float RefreshBehindPlotSeconds = 0.5f;

} // namespace

void PlayChapterStartPlot(std::function<void()> finishCallBack) {
    const DRDressTaskChapter* chapter = GetChapter(GetCurChapterId());
    if (!IsNeedPlayChapterStartPlot() || !chapter)
        return;
    UIPlotOpenData data{chapter->StartPlotId, [finishCallBack = std::move(finishCallBack)] {
                            SyncChapterState(ChapterState_Doing);
                            if (finishCallBack)
                                finishCallBack();
                            HomeModels::UpdateHumanVisible();
                        }};
    OpenChapterPlot(std::move(data), false);
    MainThreadDispatcher::EnqueueWaitSeconds(HomeModels::Refresh, RefreshBehindPlotSeconds);
}

void CheckPlayStartPlotAndGoOn() {
    if (!IsNeedPlayChapterStartPlot()) {
        HomeModels::Refresh();
        return;
    }
    PlayChapterStartPlot([] {
        if (GetCurChapterId() == RatingChapter)
            UIScoreGuide::Show();
    });
}

} // namespace GameLogic::GTaskMgr
