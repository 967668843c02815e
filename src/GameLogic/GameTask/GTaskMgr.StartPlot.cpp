// The chapter's start plot, which is also how a new player's story begins.

#include "GameLogic/GameTask/GTaskMgr.h"
#include "GameLogic/Plot/Core/UIPlotOpenData.h"
#include "GameLogic/UI/UIExtension/UIExtension.h"
#include "GameLogic/UI/UIScoreGuide/UIScoreGuide.h"

namespace GameLogic::GTaskMgr {
namespace {

/// Its start plot brings the rating prompt.
constexpr int RatingChapter = 2;

} // namespace

void PlayChapterStartPlot(std::function<void()> finishCallBack) {
    const DRDressTaskChapter* chapter = GetChapter(GetCurChapterId());
    if (!IsNeedPlayChapterStartPlot() || !chapter)
        return;
    UIPlotOpenData data{chapter->StartPlotId, [finishCallBack = std::move(finishCallBack)] {
                            SyncChapterState(ChapterState_Doing);
                            if (finishCallBack)
                                finishCallBack();
                        }};
    UIExtension::OpenUIForm(EUIFormType::UIPlot, std::move(data), true, false);
}

void CheckPlayStartPlotAndGoOn() {
    if (!IsNeedPlayChapterStartPlot())
        return;
    PlayChapterStartPlot([] {
        if (GetCurChapterId() == RatingChapter)
            UIScoreGuide::Show();
    });
}

} // namespace GameLogic::GTaskMgr
