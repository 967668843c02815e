// How a level ends or changes course: the win, the loss, the revive and the tools.

#include "GameLogic/Screw/ScrewSceneManager.h"

#include "GameLogic/Anim/AnimManager.h"
#include "GameLogic/Data/CounterExtension.h"
#include "GameLogic/Framework/UIExtension/UIExtension.h"
#include "GameLogic/Framework/UiMgr/UiMgr.h"
#include "GameLogic/Manager/SceneTransition.h"
#include "GameLogic/Screw/BoardItem.h"
#include "GameLogic/Screw/InputController.h"
#include "GameLogic/Screw/LevelDirector.h"
#include "GameLogic/Screw/Rope/RopeManager.h"
#include "GameLogic/Screw/Rope/RopeTempOrder.h"
#include "GameLogic/Screw/ScrewLevel.h"
#include "GameLogic/Screw/UI/ScrewSceneUI.h"
#include "GameLogic/Screw/UI/UIScrewExitMsg.h"
#include "GameLogic/Screw/UI/UIScrewWinPanel.h"
#include "GameLogic/Sound/SoundHelper.h"
#include "GameLogic/Store/OfferDataHelpers.h"
#include "GameProto/GenConfig/TbScrewLevel.h"
#include "GameProto/Network/GameData.h"
#include "GameProto/Network/NetworkManager.h"
#include "Platform/Animation/Animator.h"
#include "Platform/Animation/SkeletonAnimation.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Random.h"
#include "Platform/Core/Timer.h"
#include "Platform/Host/Input.h"
#include "Platform/Render/Camera.h"
#include "Platform/Tween/Tweens.h"
#include "Platform/Ui/EventSystem.h"

namespace GameLogic {

using RopeCommon::LevelToolType;

namespace {

constexpr float WinPanelDelay = 1.5f;
constexpr float ReviveSeconds = 2;
constexpr float PiggyFlySeconds = 1;
/// The level that teaches Clear has a layer whose screws are there to crowd the holding row.
constexpr auto ClearLessonLayer = "Layers/Layer3";

struct ToolEffect {
    Ref<SkeletonAnimation> animation;
    Vec2 position{0};
    float actionMoment = 0;
    /// For a tool without an animation.
    float endMoment = 0;
};

} // namespace

// Win and loss

void ScrewSceneManager::OnScrewFinished() {
    _ropeManager->OnScrewFinished();
    _screwSceneUI->OnScrewFinished();
    UIExtension::TryCloseUIFrom(EUIFormType::UIScrewExitMsg);
    UIExtension::TryCloseUIFrom(EUIFormType::UIScrewBuyTool);
}

void ScrewSceneManager::SuccessFunc() {
    SendWin();
    RecordLevelSuccess();
}

void ScrewSceneManager::SendWin() {
    if (_levelPiggyBankDiamond > 0) {
        C2S_GetDiamondForPiggy request;
        request.set_levelid(_curLevel);
        request.set_num(_levelPiggyBankDiamond);
        NetworkManager::SendMessage(CMD_GetDiamondForPiggy, request);
    }
    SendLevelFinish(true);
}

void ScrewSceneManager::FailFunc() {
    if (!std::exchange(_isGivenUp, true))
        SendLevelFinish(false);
}

void ScrewSceneManager::SendLevelFinish(bool success) {
    C2S_ScrewLevelFinish request;
    request.set_levelid(_curLevel);
    request.set_success(success);
    if (!success) {
        // A claim, so that a loss that could not be saved says so, as every claim does; a win asks to be sent again.
        NetworkManager::SendClaim(_visit, CMD_ScrewLevelFinish, request);
        return;
    }
    NetworkManager::SendMessage(CMD_ScrewLevelFinish, request);
    // In the same frame, so that a player who quits before the win panel opens has been paid.
    UIScrewWinPanel::RequestRewards(_curLevel);
}

void ScrewSceneManager::LevelFinishFunc(const S2C_ScrewLevelFinish& reply) {
    if (reply.errcode() != 0)
        Log::Error("LevelFinishFunc errcode = {}", TextName(reply.errcode()));
    if (!reply.success())
        return SceneTransition::SwitchDressUpScene();
    if (reply.errcode() == Server_Error) {
        // The win is not in the save, so there is nothing to celebrate yet; nor are the piggy bank's diamonds.
        const auto retry = [self = Instance()] { self->SendWin(); };
        return UiMgr::ShowNotSaved(LocalizationSet::FormatStringByKey("level/save_failed"), retry,
                                   [] { SceneTransition::SwitchDressUpScene(); });
    }
    // The win panel shows the finished picture as it opens: its file is read while the last stitches settle.
    RopeCommon::ReadPaintSnapshotAhead(reply.levelid());
    const auto progress = GameData::Instance().GetScrewInfo();
    const auto data = std::make_shared<UIScrewWinPanel::Data>();
    data->curLevel = reply.levelid();
    data->realLevel = progress ? progress->levelmax() : reply.levelid();
    data->starSceenPos = _screwCamera->WorldToScreen(_screwSceneUI->GetStarPos());
    data->rewardsHeldBy = Owner(_attempt);
    NetworkManager::AddEvent(CMD_ScrewWinRewards, _attempt, [data](const S2C_ScrewWinRewards& paid) {
        data->rewards = CounterExtension::ToRewardItems(paid.reward());
        // Paid now, and flown in only by the panel, which takes the hold over as it shows them.
        for (const RewardItem& reward : data->rewards)
            UIScrewWinPanel::HoldForItsFlight(data->rewardsHeldBy, reward);
    });
    Timer::After(_attempt, WinPanelDelay, [data] { UIExtension::OpenUIForm(EUIFormType::UIScrewWinPanel, *data); });
}

Vec2 ScrewSceneManager::PlayPaintAnim() {
    return _ropeManager->PlayPaintAnim();
}

void ScrewSceneManager::OfferRevive(int level, Action reviveAction, Action failAction) {
    Coroutine::Start(_attempt, OpenLossDialog(level, std::move(reviveAction), std::move(failAction)));
}

/// The same form may be asking whether to leave just now; the loss waits for the answer.
Task<> ScrewSceneManager::OpenLossDialog(int level, Action reviveAction, Action failAction) {
    co_await WaitUntil([] { return !UIExtension::IsExist(EUIFormType::UIScrewExitMsg); });
    if (_isGivenUp || _isStarting)
        co_return;
    const UIScrewExitMsg::Data data{.level = level,
                                    .isFail = true,
                                    .reviveAction = reviveAction,
                                    .failAction = failAction,
                                    .goodType = GoodsMainType::Clear};
    UIExtension::OpenUIForm(EUIFormType::UIScrewExitMsg, data);
}

void ScrewSceneManager::ReviveFunc(Action action) {
    _reviveAnimator->GetNode().SetActive(true);
    _reviveAnimator->Play("ReviveAnim");
    Timer::After(_attempt, ReviveSeconds, [this, action] {
        _reviveAnimator->GetNode().SetActive(false);
        ++_statistics.reviveCount;
        action();
    });
}

void ScrewSceneManager::FinishOrderAddDiamond(Vec2 orderPos) {
    if (!PiggyBankDataHelper::IsCanShowPiggyBank() || Random::Shared().Range(0, 100) > _dRScrewLevel->AddDiamondRate)
        return;
    _piggyBankObj->SetActive(true);
    _levelPiggyBankDiamond += _dRScrewLevel->AddDiamond;
    ++_orderAnimNum;
    const auto landed = [this, attempt = Owner(_attempt)] {
        if (attempt.IsAlive() && --_orderAnimNum <= 0)
            _piggyBankObj->SetActive(false);
    };
    if (!AnimManager::Instance().PlayGeneralFly(GeneralFlyAnimType::PiggyBank, _piggyBankObj, orderPos, PiggyFlySeconds,
                                                0, false, landed))
        landed();
}

// Tools

void ScrewSceneManager::UseGoodFunc(LevelToolType type, Action action) {
    ToolEffect effect;
    if (type == LevelToolType::Coil)
        effect = {.endMoment = 1};
    else if (type == LevelToolType::Clear)
        effect = {_clearEffect, _ropeManager->TempOrder()->GetNode().Position(), 0.7f};
    else if (type == LevelToolType::Hammer)
        effect = {_hammerEffect, _boardPos, 1};
    else if (type == LevelToolType::Refresh)
        effect = {_refreshEffect, LevelCentre(), 2.2f};

    ShowGuideFinger(false);
    HideToolEffects();
    if (effect.animation) {
        effect.animation->GetNode().SetActive(true);
        effect.animation->GetNode().SetPosition(effect.position);
        effect.endMoment = effect.animation->Play(EnumName(type));
    }
    _toolMask->SetActive(true);
    _ropeManager->UseToolFunc(type, true);
    if (type == LevelToolType::Refresh)
        SoundHelper::PlayToolSound(static_cast<int>(type));

    _toolEffectSeq = Tweens::Sequence(_attempt);
    _toolEffectSeq.InsertCallback(effect.actionMoment, [type, action] {
        action();
        if (type == LevelToolType::Hammer || type == LevelToolType::Clear)
            SoundHelper::PlayToolSound(static_cast<int>(type));
    });
    // However short the animation, taps stay blocked until the tool has acted.
    _toolEffectSeq.InsertCallback(std::max(effect.endMoment, effect.actionMoment), [this, type] {
        HideToolEffects();
        _ropeManager->UseToolFunc(type, false);
    });
}

void ScrewSceneManager::HideToolEffects() {
    _toolEffectSeq.Kill();
    _toolMask->SetActive(false);
    for (const Ref<SkeletonAnimation>& effect : {_clearEffect, _hammerEffect, _refreshEffect}) {
        if (effect)
            effect->GetNode().SetActive(false);
    }
}

Vec2 ScrewSceneManager::LevelCentre() const {
    return _ropeManager->GetScrewAreaRect().Center();
}

void ScrewSceneManager::UseHammerTool(BoardChoice setAct) {
    const Ref<ScrewLevel> level = _director->CurrentLevel();
    const int underBoards = level ? level->GetMinVisibleLayerMask() - 1 : 0;
    if (underBoards < 1)
        return;
    _setHammerColorListAct = std::move(setAct);
    _director->SetJudgeUI(false);
    InputController::Instance()->SetEditState(ScrewEditState::Board);
    SetUIDepth(BottomLayer);
    _screwSceneUI->ShowToolMask(true, underBoards, [this] {
        ShowGuideFinger(false);
        CancelUseHammer();
    });
}

void ScrewSceneManager::OnBoardClicked(Ref<BoardItem> board, const std::vector<HammerScrewInfo>& screwInfos) {
    // A board without screws is taken too: it may still lie over screws of the layers below.
    if (!board)
        return;
    // Presses pass through the UI to the boards just now, but one on Cancel does not mean the board behind it.
    if (EventSystem::ClickTarget(Input::PointerPosition()))
        return;
    _boardPos = board->GetNode().Position();
    const BoardChoice choose = _setHammerColorListAct;
    CancelUseHammer();
    if (choose)
        choose(screwInfos);
}

void ScrewSceneManager::CancelUseHammer() {
    _setHammerColorListAct = {};
    _screwSceneUI->ShowToolMask(false);
    SetUIDepth(TopLayer);
    InputController::Instance()->SetEditState(ScrewEditState::Screw);
    _director->SetJudgeUI(true);
}

void ScrewSceneManager::SetUIDepth(int layer) {
    _ropeManager->SetUIDepth(layer);
    _screwSceneUI->SetUIDepth(layer);
}

// The lessons of newly unlocked tools

void ScrewSceneManager::ScrewUnlockFeatureEvent(int goodId) {
    if (goodId == static_cast<int>(LevelToolType::Hammer))
        _isHammerGuide = true;
    else if (goodId == static_cast<int>(LevelToolType::Clear))
        PrepareClearLesson();
}

void ScrewSceneManager::PrepareClearLesson() {
    const Ref<Node> found = _director->LevelRoot()->FindDescendant(ClearLessonLayer, Inactive::Include);
    const Ref<ScrewLayer> layer = found ? found->GetComponent<ScrewLayer>() : nullptr;
    if (!layer)
        return Log::Error("Level {} has no {} to teach Clear with", _curLevel, ClearLessonLayer);

    // A quick player may have filled slots already, and Clear cannot be used on a full row.
    const Ref<RopeTempOrder> row = _ropeManager->TempOrder();
    const int room = row->ActiveSlotCount() - row->RopeCount() - 1;
    std::vector<ColorIndex> colors;
    for (const Ref<ScrewItem>& screw : layer->GetRemainScrews()) {
        if (std::ssize(colors) >= room)
            break;
        colors.push_back(screw->ColorIndex());
        screw->Break(false);
    }
    layer->CheckScrewState();
    _ropeManager->SetTempOrder(colors);
}

void ScrewSceneManager::ScrewClickToolBtnEvent() {
    ShowGuideFinger(false);
    if (!std::exchange(_isHammerGuide, false))
        return;
    // A free screw is sure to lie on a board, which the level's centre is not.
    const ScrewList free = _director->CurrentLevel()->GetVisibleLayerRemainScrews(true);
    ShowGuideFinger(true, free.empty() ? LevelCentre() : free.front()->GetNode().Position());
}

} // namespace GameLogic
