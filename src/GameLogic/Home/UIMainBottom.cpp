#include "GameLogic/Home/UIMainBottom.h"

#include "GameBase/NodeExtension.h"
#include "GameLogic/Data/UIEventArgs.h"
#include "GameLogic/Dressing/GameTask/GTaskMgr.h"
#include "GameLogic/Framework/UIExtension/UIExtension.h"
#include "GameLogic/Framework/UiMgr/UiMgr.h"
#include "GameLogic/Guide/NewUserGuideManager.h"
#include "GameLogic/Home/UIMainAutoOpenMgr.h"
#include "GameLogic/Home/UIMainTopBar.h"
#include "GameLogic/Manager/GameFuncMgr.h"
#include "GameLogic/Sound/SoundHelper.h"
#include "GameMain/Constant.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/GenConfig/TbScrewLevel.h"
#include "GameProto/Network/GameData.h"
#include "GameProto/Network/NetworkManager.h"
#include "Platform/Animation/Animator.h"
#include "Platform/Animation/SkeletonAnimation.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/Canvas.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/Text.h"

namespace GameLogic {
namespace {

/// Longer than the gap between two dialogs that open by themselves.
constexpr float FingerReturnSeconds = 1;

/// A task of the chapter can be done now, and the tasks are open to the player: where home's one finger points.
bool TaskWaits() {
    return GameFuncMgr::IsCanEnterFunction(EGameFuncType::Task) && GTaskMgr::HasCanFinishBeautyTask(true);
}

} // namespace

void UIMainBottom::Describe(Fields& fields) {
    fields("buttonsRoot", _buttonsRoot)("playCanvasGroup", _playCanvasGroup)("playButton", _playButton)("taskButton",
                                                                                                        _taskButton);
    fields("playArrowObj", _playArrowObj)("playRootObj", _playRootObj);
    fields("playHardBg1", _badges[0].bg)("playHardTxt1", _badges[0].text);
    fields("playHardBg2", _badges[1].bg)("playHardTxt2", _badges[1].text);
    fields("playHardBg3", _badges[2].bg)("playHardTxt3", _badges[2].text);
    fields("taskAnimation", _taskAnimation)("taskRootObj", _taskRootObj)("taskCanvasGroup", _taskCanvasGroup);
    fields("taskArrowObj", _taskArrowObj)("taskRedPointObj", _taskRedPointObj)("taskLightObj", _taskLightObj);
    fields("taskFillImg", _taskFillImg)("taskPercentText", _taskPercentText);
    fields("taskSkeletonAnimation", _taskSkeletonAnimation);
    fields.Method("OnClickPlayBtn", this, &UIMainBottom::OnClickPlayBtn);
    fields.Method("OnClickTaskBtn", this, &UIMainBottom::OnClickTaskBtn);
}

void UIMainBottom::OnInit(const UserData&) {
    _taskAnimation->SetEnabled(false);
    _topBar =
        GetNode().GetComponentInParent<UIMain>()->GetNode().GetComponentInChildren<UIMainTopBar>(Inactive::Include);
}

void UIMainBottom::OnOpen(const UserData&) {
    _buttonsRoot->SetActive(true);
    _playRootObj->SetActive(true);
    _taskRootObj->SetActive(true);
    CheckTaskAnimationState();
    CheckTaskSkeletonState();
    CheckPlayAnimationState();
    CheckChapterReward();

    const auto checkTasks = [this] {
        CheckTaskAnimationState();
        CheckPlayAnimationState();
    };
    RefreshOn<S2C_ScrewInfo>(CMD_ScrewInfo, [this] { UpdateLevel(); });
    RefreshOn<S2C_LevelUpdate>(CMD_LevelUpdate, checkTasks);
    RefreshOn<S2C_DressTaskUpdate>(CMD_DressTaskUpdate, checkTasks);
    RefreshOn<S2C_DressChapterFinish>(CMD_DressChapterFinish, [this] {
        CheckTaskSkeletonState();
        CheckChapterReward();
    });
    NetworkManager::AddEvent(CMD_PlayerCounter, Opening(), [checkTasks](const S2C_PlayerCounter& reply) {
        if (reply.errcode() == 0 && reply.counter().has_coin())
            checkTasks();
    });
    GameEvent::AddEventListener(Events::UIMainVisibleEvent, Opening(),
                                [this](bool visible) { OnUIMainVisibleEventHandler(visible); });
    GameEvent::AddEventListener(Events::GameLanguageChangeNotify, Opening(), [this] { UpdateLevel(); });
    GameEvent::AddEventListener(Events::UpdateChapterState, Opening(), [this] { CheckChapterReward(); });
    GameEvent::AddEventListener(Events::UIHighLightEvent, Opening(),
                                [this](const UIHighLightArgs& args) { OnUiHighLightHandler(args); });
    const auto checkSoon = [this, checkTasks](const auto&) {
        Timer::After(Opening(), FingerReturnSeconds, checkTasks);
    };
    GameEvent::AddEventListener(Events::UGUIFormOpen, Opening(), [this](EUIFormType) {
        CheckTaskAnimationState();
        CheckPlayAnimationState();
    });
    GameEvent::AddEventListener(Events::UGUIFormClose, Opening(), checkSoon);
    GameEvent::AddEventListener(Events::NewUserGuideEnd, Opening(), checkSoon);
    HideDuringMustGuide({_playCanvasGroup, _taskCanvasGroup});
    WaitForFlights();
}

void UIMainBottom::OnClose(bool, const UserData&) {
    // Hidden only while the compulsory guide runs, which the next opening asks again.
    ShowGroups({_playCanvasGroup, _taskCanvasGroup});
    NodeExtension::RemoveHighLight(_playRootObj);
}

void UIMainBottom::OnUpdate(float, float) {
    WaitForFlights();
}

bool UIMainBottom::AwaitsFlights() const {
    // A reward that flies to Play lifts it until it has landed.
    const bool lifted = static_cast<bool>(_playRootObj->GetComponent<Canvas>());
    return lifted || _topBar->HoldsBack();
}

void UIMainBottom::WaitForFlights() {
    // The tasks show the purse too, whole.
    const bool awaits = AwaitsFlights();
    // Nor does Play leave before what home's chain has for this return from a level has come.
    _playButton->SetInteractable(!awaits && !UIMainAutoOpenMgr::Instance().HoldsPlay());
    _taskButton->SetInteractable(!awaits);
}

void UIMainBottom::CheckTaskAnimationState() {
    const GTaskMgr::ChapterProgress progress = GTaskMgr::GetChapterTaskFinishPercent();
    _taskFillImg->SetFillAmount(progress.Fraction());
    _taskPercentText->SetText(fmt::format("{0}/{1}", progress.finishCnt, progress.totalCnt));
    const bool canFinish = GTaskMgr::HasCanFinishBeautyTask(true);
    _taskAnimation->SetEnabled(canFinish);
    if (!canFinish)
        _taskAnimation->GetNode().SetLocalScale(1);
    if (_taskLightObj->ActiveSelf() != canFinish)
        _taskLightObj->SetActive(canFinish);
    if (_taskRedPointObj->ActiveSelf() != canFinish)
        _taskRedPointObj->SetActive(canFinish);
    // Like the play button's, the finger keeps away from a guide or a dialog, which bring their own. Before the tasks
    // open it would point at a button that only says so, beside the play button's finger.
    const bool isFree = NewUserGuideManager::IsFinishMustGuide() && UiMgr::IsFocusOnMainUI();
    _taskArrowObj->SetActive(TaskWaits() && GTaskMgr::IsShowFinger() && isFree);
}

void UIMainBottom::CheckTaskSkeletonState() {
    _taskSkeletonAnimation->SetTimeScale(1);
    _taskSkeletonAnimation->Initialize();
    _taskSkeletonAnimation->Play(GTaskMgr::GetCurChapterId() > 1 ? "idle" : "animation", true);
}

void UIMainBottom::OnUIMainVisibleEventHandler(bool bIsVisible) {
    _taskRootObj->SetActive(bIsVisible);
}

void UIMainBottom::CheckPlayAnimationState() {
    UpdateLevel();
    // The compulsory guide brings a finger of its own, and so may a dialog.
    const bool isFree = NewUserGuideManager::IsFinishMustGuide() && UiMgr::IsFocusOnMainUI();
    _playArrowObj->SetActive(GTaskMgr::IsShowFinger() && !TaskWaits() && isFree);
}

void UIMainBottom::CheckChapterReward() {
    _buttonsRoot->SetActive(!GTaskMgr::IsCanGetChapterReward());
}

void UIMainBottom::UpdateLevel() {
    const auto progress = GameData::Instance().GetScrewInfo();
    const DRScrewLevel* level = progress ? TableMgr::Table().TbScrewLevel().GetOrDefault(progress->levelid()) : nullptr;
    if (!level)
        return;
    int difficulty = static_cast<int>(HardType::Normal);
    for (const Badge& badge : _badges) {
        badge.bg->SetActive(level->Difficuty == static_cast<HardType>(difficulty++));
        badge.text->SetText(LocalizationSet::FormatStringByKey("level/level_num", level->ID));
    }
}

void UIMainBottom::OnUiHighLightHandler(const UIHighLightArgs& args) {
    const bool isMine = args.LightType == EHighLightType::PlayButton;
    if (args.IsRemove || (!args.IsLight && (isMine || args.LightType == EHighLightType::All)))
        NodeExtension::RemoveHighLight(_playRootObj);
    else if (args.IsLight && isMine)
        // Lifted over a dialog, it still hears a tap, to nod it: the lift lasts while a reward flies to it.
        NodeExtension::HighLight(_playRootObj, true, args.SortOrder, true, true);
}

void UIMainBottom::OnClickPlayBtn() {
    SoundHelper::PlayIconClick();
    UiMgr::TryPlayScrew();
}

void UIMainBottom::OnClickTaskBtn() {
    SoundHelper::PlayIconClick();
    // The hand that pointed at the button has done its work, as with any other entry.
    UIExtension::TryCloseUIFrom(EUIFormType::UnlockFeatureGuide);
    UIExtension::OpenUIForm(EUIFormType::UITaskPanel);
}

REGISTER_COMPONENT(UIMainBottom);

} // namespace GameLogic
