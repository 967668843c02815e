// The chapter's moves that the client makes itself: plots, the reveal, the reward and the story list.

#include "GameLogic/Dressing/GameTask/GTaskMgr.h"
#include "GameLogic/Analytics/VemtRecord.h"
#include "GameLogic/Dressing/GameTask/HomeModels.h"
#include "GameLogic/Dressing/GameTask/UIChapterFinishReward.h"
#include "GameLogic/Framework/UIExtension/UIExtension.h"
#include "GameLogic/Framework/UiMgr/UiMgr.h"
#include "GameMain/GameModule.h"
#include "GameProto/Network/GameData.h"
#include "GameProto/Network/NetworkManager.h"
#include "Platform/Framework/UIComponent.h"

namespace GameLogic::GTaskMgr {
namespace {

constexpr float ClaimCoverSeconds = 2;

bool HasProgress() {
    const auto reply = GameData::Instance().GetDressTaskInfo();
    return reply && reply->has_taskinfo();
}

EDressTaskChapterState State() {
    return HasProgress() ? GameData::Instance().GetDressTaskInfo()->taskinfo().curchapterstate() : ChapterState_None;
}

bool IsHomeFree() {
    return UiMgr::IsFocusOnMainUI() && !UiMgr::HasAnyLoadingUIForm();
}

/// The reward form is shown, on its way or waiting its turn.
bool IsRewardFormPending() {
    return UIExtension::IsExist(EUIFormType::UIChapterFinishReward) ||
           GameModule::UI().GetUIInfoFromCache(static_cast<int>(EUIFormType::UIChapterFinishReward));
}

void ClaimReward(int chapterId, int bonusDiamondCount) {
    C2S_DressChapterFinish request;
    request.set_chapterid(chapterId);
    request.set_bonusadddiamond(bonusDiamondCount);
    // The chapter's reply is heard for the whole run.
    if (!NetworkManager::SendClaim(Owner::Run(), CMD_DressChapterFinish, request))
        return;
    UiMgr::BlockUIMainWaitSecond();
    UiMgr::ShowTransparentLoading(ClaimCoverSeconds, UiMgr::NoButton, {}, true, 0);
}

void GetRewardIfDue() {
    if (IsCanGetChapterReward())
        GetCurChapterReward();
}

} // namespace

void CheckBeautyChapterAnim() {
    switch (State()) {
    case ChapterState_StartPlot:
        PlayChapterStartPlot();
        break;
    case ChapterState_CanGetReward:
        GetCurChapterReward();
        break;
    case ChapterState_EndPlot:
        PlayChapterEndPlot(GetRewardIfDue);
        break;
    case ChapterState_Reveal:
        StartChapterReveal();
        break;
    default:
        break;
    }
}

void StartChapterReveal() {
    if (!IsNeedChapterReveal())
        return;
    VemtRecord::Record_chapter_done(GetCurChapterId());
    UIExtension::OpenUIForm(EUIFormType::UIChapterReveal);
}

void ChapterRevealEnd() {
    const DRDressTaskChapter* chapter = GetChapter(GetCurChapterId());
    // In the reveal state the row exists; without it the chapter could never end, so it goes on to the reward.
    if (chapter && DRDressTaskChapterExtends::HasEndPlot(*chapter)) {
        SyncChapterState(ChapterState_EndPlot);
        if (IsNeedPlayChapterEndPlot())
            PlayChapterEndPlot(GetRewardIfDue);
        return;
    }
    SyncChapterState(ChapterState_CanGetReward);
    GetRewardIfDue();
}

bool GetCurChapterReward() {
    if (!HasProgress() || GetCurChapterId() <= 0 || State() != ChapterState_CanGetReward)
        return false;
    const DRDressTaskChapter* chapter = GetChapter(GetCurChapterId());
    if (!chapter)
        return false;
    // A second opening would offer a reward that the first one's close has already claimed.
    if (IsRewardFormPending())
        return true;
    const int chapterId = chapter->Id;
    auto data = UIChapterFinishRewardData::Create(chapterId, DRDressTaskChapterExtends::GetChapterReward(*chapter),
                                                  [chapterId](int bonus) { ClaimReward(chapterId, bonus); });
    UIExtension::OpenUIForm(EUIFormType::UIChapterFinishReward, std::move(data), true, false);
    return true;
}

void OpenUIStory(const DRDressTaskChapter& chapter) {
    const int cur = GetCurChapterId();
    if (cur == chapter.Id)
        return;
    if (IsHomeFree())
        Hooks().openStory(cur, CheckPlayStartPlotAndGoOn);
    else
        Hooks().storyWhenHomeIsFree(cur);
}

void HideMainBeautyModel() {
    if (!HasProgress())
        return;
    SyncModeState(SceneModelState_Hide);
    HomeModels::UpdateHumanVisible();
}

} // namespace GameLogic::GTaskMgr
