#include "GameLogic/Screw/ScrewSceneManager.h"

#include "GameLogic/Ads/AdManager.h"
#include "GameLogic/Camera/CameraStackTool.h"
#include "GameLogic/Data/Wiring.h"
#include "GameLogic/Framework/UIExtension/UIExtension.h"
#include "GameLogic/Framework/UiMgr/UiMgr.h"
#include "GameLogic/Guide/NewUserGuideManager.h"
#include "GameLogic/Manager/SceneTransition.h"
#include "GameLogic/Screw/Guide/ScrewLevelGuide.h"
#include "GameLogic/Screw/InputController.h"
#include "GameLogic/Screw/LevelDirector.h"
#include "GameLogic/Screw/LevelWarmUp.h"
#include "GameLogic/Screw/Rope/RopeManager.h"
#include "GameLogic/Screw/Rope/ScreenshotManager.h"
#include "GameLogic/Screw/ScrewLevel.h"
#include "GameLogic/Screw/UI/ScrewSceneUI.h"
#include "GameLogic/Sound/SoundHelper.h"
#include "GameLogic/Utility/ResourceHelper.h"
#include "GameMain/Constant.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/GenConfig/TbScrewLevel.h"
#include "GameProto/Network/GameData.h"
#include "GameProto/Network/NetworkManager.h"
#include "Platform/Animation/Animator.h"
#include "Platform/Animation/SkeletonAnimation.h"
#include "Platform/Core/Error.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Timer.h"
#include "Platform/Render/Camera.h"
#include "Platform/Render/Rendering.h"
#include "Platform/Ui/Canvas.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/TapRun.h"

namespace GameLogic {

using RopeCommon::LevelState;
using RopeCommon::LevelToolType;

namespace {

struct HomeHooks {
    std::function<void()> levelShown;
    std::function<void()> levelClosing;
};
PerRun<HomeHooks> homeHooks;

const HomeHooks& Home() {
    Wiring::EnsureWired();
    return *homeHooks;
}

constexpr int LevelMusicId = 101;
constexpr float HardBannerSeconds = 2.5f;
/// A level's screen comes three frames before its boards; a start whose reply waits longer shows it without them, with
/// its own picture.
constexpr int HeldFramesAtMost = 10;
/// The player gets a look at the board before a dialog or a tutorial covers it.
constexpr float FirstLookSeconds = 0.2f;
/// The win panel closes 0.02 s before the level is left: a frame or two at any rate a display runs.
constexpr int HeldFramesBeforeLeaving = 10;
/// Home's main screen opens two or three frames after the level is left; one that takes longer shows as it comes.
constexpr int HeldFramesOnLeaving = 10;
/// The level's exit animation (0.2 s) over boards already taken away: more frames than it takes at any rate a display
/// runs, so that its end, which holds the picture anew, comes first.
constexpr int HeldFramesWhileLeaving = 60;
/// What the boards give up so that the tools can stand above a banner ad.
constexpr float BannerInset = 84;

PerRun<Ref<ScrewSceneManager>> instance;

struct DifficultyLook {
    const char* backdrop;
    /// Null for a level that is not announced.
    const char* bannerState;
};

DifficultyLook LookOf(HardType difficulty) {
    switch (difficulty) {
    case HardType::Hard:
        return {"level_hard", "Hard"};
    case HardType::SuperHard:
        return {"level_super_hard", "SuperHard"};
    default:
        return {"level_normal", nullptr};
    }
}

} // namespace

void ScrewSceneManager::SetHomeHooks(std::function<void()> levelShown, std::function<void()> levelClosing) {
    *homeHooks = {std::move(levelShown), std::move(levelClosing)};
}

REGISTER_COMPONENT(ScrewSceneManager);

Ref<ScrewSceneManager> ScrewSceneManager::Instance() {
    return *instance;
}

void ScrewSceneManager::Describe(Fields& fields) {
    fields("animator", _animator)("cameraStack", _cameraStack)("screwSceneUI", _screwSceneUI);
    fields("ropeManager", _ropeManager)("director", _director)("backdrop", _backdrop);
    fields("screwCamera", _screwCamera)("screwCanvas", _screwCanvas)("screwCanvasGroup", _screwCanvasGroup);
    fields("toolMask", _toolMask)("clearEffect", _clearEffect)("hammerEffect", _hammerEffect);
    fields("refreshEffect", _refreshEffect)("fingerRect", _fingerRect)("hardAnimator", _hardAnimator);
    fields("reviveAnimator", _reviveAnimator)("piggyBankObj", _piggyBankObj)("levelGuide", _levelGuide);
}

void ScrewSceneManager::OnAwake() {
    if (!*instance)
        *instance = this;
    _director->SetListener(this);
    _ropeManager->SetListener(this);
    GameEvent::AddEventListener(Events::ScrewStartLevelEvent, this, &ScrewSceneManager::ScrewStartLevelEvent);
    GameEvent::AddEventListener(Events::ScrewExitLevelEvent, this, &ScrewSceneManager::ScrewExitLevelEvent);
    ShowScrewCanvas(false);
}

void ScrewSceneManager::ShowScrewCanvas(bool isShow) {
    _screwCanvasGroup->SetAlpha(isShow ? 1 : 0);
    _screwCanvasGroup->SetInteractable(isShow);
    _screwCanvasGroup->SetBlocksRaycasts(isShow);
}

// Starting

void ScrewSceneManager::ScrewStartLevelEvent() {
    _visit.Cancel();
    _isStarting = false;
    ListenDuringVisit();
    _cameraStack->InsertToCameraStack(0);

    const auto progress = GameData::Instance().GetScrewInfo();
    _curLevel = progress ? progress->levelid() : 0;
    _dRScrewLevel = TableMgr::Table().TbScrewLevel().GetOrDefault(_curLevel);
    if (!_dRScrewLevel) {
        Log::Error("There is no level {}", _curLevel);
        return GiveUpStart();
    }
    _curConfigLevel = _dRScrewLevel->EnableCycle ? progress->reuselevelid() : _curLevel;
    _statistics.winStreak = progress->winningstreak();
    _isLevelComplete = false;
    _canPaint = true;

    DressScene();
    // Until the frame that deals the boards, the window goes on showing home's last picture, while the frames before
    // fill in the screen's sprites: the level's first frame shows its boards.
    Rendering::HoldPicture(HeldFramesAtMost);
    SendStartLevel(false);
    Coroutine::Start(_visit, PlayEnterAnim());
}

void ScrewSceneManager::ListenDuringVisit() {
    NetworkManager::AddEvent(CMD_ScrewLevelStart, _visit,
                             [this](const S2C_ScrewLevelStart& reply) { StartLevelFunc(reply); });
    NetworkManager::AddEvent(CMD_ScrewLevelFinish, _visit,
                             [this](const S2C_ScrewLevelFinish& reply) { LevelFinishFunc(reply); });
    NetworkManager::AddEvent(CMD_GetDiamondForPiggy, _visit, [](const S2C_GetDiamondForPiggy& reply) {
        if (reply.errcode() != 0)
            Log::Error("GetDiamondForPiggyHandler errcode = {}", TextName(reply.errcode()));
    });
    GameEvent::AddEventListener(Events::GuideStartPaintEvent, _visit, [this] { _canPaint = true; });
    GameEvent::AddEventListener(Events::GuideScrewToolEvent, _visit,
                                [this](int advanceId) { _levelGuide->TryGuideTool(advanceId); });
    GameEvent::AddEventListener(Events::ScrewUnlockFeatureEvent, _visit,
                                [this](int goodId) { ScrewUnlockFeatureEvent(goodId); });
    GameEvent::AddEventListener(Events::ScrewClickToolBtnEvent, _visit, [this] { ScrewClickToolBtnEvent(); });
}

void ScrewSceneManager::DressScene() {
    ResourceHelper::SetSprite(_backdrop, "backdrop", LookOf(_dRScrewLevel->Difficuty).backdrop);
    const bool hasBanner = AdManager::Instance().HasBannerInScrew();
    _ropeManager->GetNode().SetOffsets({0, hasBanner ? BannerInset : 0}, {0, 0});
    _screwSceneUI->MakeRoomForBanner(hasBanner);
}

void ScrewSceneManager::SendStartLevel(bool isRestart) {
    if (_isStarting || !_dRScrewLevel)
        return;
    if (!GameData::Instance().CanStartLevel()) {
        UIExtension::OpenUIForm(EUIFormType::UIMoreLive);
        if (!isRestart)
            GiveUpStart();
        return;
    }
    _isStarting = true;
    _isLevelComplete = false;
    UIExtension::TryCloseUIFrom(EUIFormType::UIScrewExitMsg);
    SoundHelper::PlayMusic(LevelMusicId);

    const auto request = [this, isRestart] {
        C2S_ScrewLevelStart message;
        message.set_levelid(_curLevel);
        message.set_isrefresh(isRestart);
        // A claim, as a start takes a life: one that could not be saved says so, as every claim does.
        if (!NetworkManager::SendClaim(_visit, CMD_ScrewLevelStart, message))
            _isStarting = false;
    };
    if (isRestart) {
        RecordLevelEnd(LevelState::refresh);
        AdManager::Instance().ShowInterstitialAdInScrew(_visit, AdPlacement::LevelRestart, request, request, false);
    } else if (!RopeCommon::LoadLevelConfig(_paintData, _curConfigLevel, [this, &request] {
                   // The screen may show before the reply deals the boards: it shows this level's own picture, tag
                   // and progress, never what the last visit left in it.
                   _ropeManager->Init(_curLevel, _paintData);
                   request();
               })) {
        OnLevelLoadFailed();
    } else {
        LevelWarmUp::DecodeColours(*_paintData);
    }
}

void ScrewSceneManager::StartLevelFunc(const S2C_ScrewLevelStart& reply) {
    _isStarting = false;
    if (reply.errcode() != 0) {
        Log::Error("The start of level {} was refused: {}", _curLevel, TextName(reply.errcode()));
        // "Not Saved" says why a start that could not be saved leads home.
        return reply.errcode() == Server_Error ? GiveUpStart() : OnLevelLoadFailed();
    }
    EndAttempt();
    _levelPiggyBankDiamond = 0;
    _director->LoadLevel(_curConfigLevel, _paintData);
    _ropeManager->Init(_curLevel, _paintData);
    _screwSceneUI->Init(_curLevel);
    CancelUseHammer();
    _levelGuide->Init();
    RecordLevelStart(reply);
    ScreenshotManager::Instance().StartShot(_curLevel, _curConfigLevel);
}

void ScrewSceneManager::EndAttempt() {
    _attempt.Cancel();
    _isHammerGuide = _isGivenUp = false;
    _orderAnimNum = 0;
    HideToolEffects();
    ShowGuideFinger(false);
    _hardAnimator->GetNode().SetActive(false);
    _reviveAnimator->GetNode().SetActive(false);
    _piggyBankObj->SetActive(false);
}

void ScrewSceneManager::OnLevelLoadFailed() {
    UiMgr::ToastKey("level/start_failed");
    GiveUpStart();
}

/// In the next frame, as the switch that brought the player here may not have ended yet.
void ScrewSceneManager::GiveUpStart() {
    Rendering::ShowPicture();
    Timer::NextFrame(_visit, [] { SceneTransition::SwitchDressUpScene(); });
}

Task<> ScrewSceneManager::PlayEnterAnim() {
    // Taps that go on from home's Play land on the tools as the level comes, and would open a locked tool's toast or
    // the store of one, under what the level's start opens by itself, such as a new tool's dialog.
    _screwSceneUI->HoldTools(true);
    ShowScrewCanvas(true);
    co_await Delay(_animator->Play("EnterAnim"));
    AdManager::Instance().ShowBannerAdInScrew();
    co_await WaitUntil([this] { return _isLevelComplete; });
    co_await Delay(FirstLookSeconds);
    Home().levelShown();
    Coroutine::Start(_visit, FreeToolsOnceTapsRest());
    NewUserGuideManager& guides = NewUserGuideManager::Instance();
    guides.TryStartScrewGuide(_curLevel);
    _canPaint = !(GetIsGuideLevel() && guides.Guiding());
}

Task<> ScrewSceneManager::FreeToolsOnceTapsRest() {
    co_await TapRun::UntilOver(0);
    _screwSceneUI->HoldTools(false);
}

void ScrewSceneManager::OnLevelInitCompleted() {
    _screwlevelScale = _director->CurrentLevel()->ScrewLevelScale();
    _isLevelComplete = true;
    Rendering::ShowPicture();
    Coroutine::Start(_attempt, PlayHardAnim());
}

Task<> ScrewSceneManager::PlayHardAnim() {
    if (const char* state = LookOf(_dRScrewLevel->Difficuty).bannerState) {
        // It comes in some frames after the boards, and the orders after it. The sprite cache has started over for the
        // level by the boards' frame, and let go of what it held for them before, so the decoding starts in the next.
        Timer::NextFrame(_attempt, [sign = _hardAnimator->GetNode().Find(state), picture = _paintData] {
            if (picture)
                LevelWarmUp::DecodeColours(*picture);
            if (sign)
                LevelWarmUp::DecodeSign(*sign);
        });
        _hardAnimator->GetNode().SetActive(true);
        _hardAnimator->Play(state);
        co_await Delay(HardBannerSeconds);
        _hardAnimator->GetNode().SetActive(false);
    }
    _ropeManager->InitAnim();
}

// Playing

bool ScrewSceneManager::OnScrewClicked(Ref<ScrewItem> screw, Action, Action removeAction) {
    const Ref<ScrewItem> taught = _screwSceneListener ? _screwSceneListener->GetCurGuideScrewItem() : nullptr;
    if (taught && taught != screw)
        return false;
    SoundHelper::ClickScrewEffect();
    if (!_ropeManager->OnScrewClicked(screw))
        return false;
    removeAction();
    // The screw has gone already: a fault here is reported, and the tap still counts.
    Guarded(this, [this] {
        if (const Ref<ScrewLevel> level = _director->CurrentLevel())
            level->AdjustBoxColorLayerCountOnScrewRemoved();
    });
    return true;
}

std::vector<ColorIndex> ScrewSceneManager::GetCurrentBoxColors() {
    return _ropeManager->GetCurrentBoxColors();
}

std::vector<BoxScrewInfo> ScrewSceneManager::GetCurrentBoxScrewInfo() {
    return _ropeManager->GetCurrentBoxScrewInfo();
}

Rect ScrewSceneManager::GetScrewAreaRect() {
    return _ropeManager->GetScrewAreaRect();
}

void ScrewSceneManager::UpdateExp(float rate, Vec2 startPos) {
    _screwSceneUI->UpdateExp(rate, startPos);
}

void ScrewSceneManager::RefreshToolList() {
    _screwSceneUI->RefreshToolList();
}

void ScrewSceneManager::ShowToast(const std::string& text) {
    UiMgr::Toast(text);
}

void ScrewSceneManager::ShowRewardedAd(const std::string& placement, Action onReward) {
    AdManager::Instance().ShowRewardedAdInScrew(_attempt, placement, std::move(onReward));
}

void ScrewSceneManager::ShowGuideFinger(bool isShow, Vec2 position) {
    // A jab under way would take it back to where it was.
    _fingerBeckoning.Stop();
    if (isShow)
        _fingerRect->SetPosition(position);
    _fingerRect->SetActive(isShow);
}

void ScrewSceneManager::BeckonGuideFinger() {
    if (_fingerRect->ActiveInHierarchy())
        _fingerBeckoning.Play(_fingerRect, GuidePointer::HandReach(), _attempt);
}

void ScrewSceneManager::SetToolBtnById(int goodId, const Action& callback) {
    _screwSceneUI->SetToolBtnById(goodId, callback);
}

// Leaving

void ScrewSceneManager::TakePaintBack() {
    // Its boards went with the win: alone, between the panel and home, the finished level would read as a stall. The
    // window keeps the panel as last seen until the leaving holds the picture anew, and so until home has come.
    Rendering::HoldPicture(HeldFramesBeforeLeaving);
    _ropeManager->TakePaintBack();
}

void ScrewSceneManager::ScrewExitLevelEvent(const Action& onLeft) {
    UIExtension::TryCloseUIFrom(EUIFormType::UIScrewExitMsg);
    _visit.Cancel();
    EndAttempt();
    _isLevelComplete = false;
    _dRScrewLevel = nullptr;
    // The boards and the holding row go before the exit animation plays: the window keeps the level as it was last
    // seen, so that no frame shows it empty, or its holding row back at its first slots.
    Rendering::HoldPicture(HeldFramesWhileLeaving);
    _ropeManager->OnDispose();
    _director->CleanLevel();
    Coroutine::Start(_visit, PlayExitAnim(onLeft));
}

Task<> ScrewSceneManager::PlayExitAnim(Action onLeft) {
    AdManager::Instance().HideBannerAd();
    Home().levelClosing();
    _screwCanvasGroup->SetInteractable(false);
    co_await Delay(_animator->Play("ExitAnim"));
    // Nothing of the level may show under home, nor the empty screen between the two: the window keeps the level's
    // last picture until home's main screen has opened.
    ShowScrewCanvas(false);
    _cameraStack->RemoveFromCameraStack();
    Rendering::HoldPicture(HeldFramesOnLeaving);
    if (onLeft)
        onLeft();
}

// Statistics

int* ScrewSceneManager::CountOf(VemtRecord::ToolCounts& counts, int goodId) {
    switch (static_cast<LevelToolType>(goodId)) {
    case LevelToolType::Coil:
        return &counts.coil;
    case LevelToolType::Clear:
        return &counts.clean;
    case LevelToolType::Hammer:
        return &counts.hammer;
    case LevelToolType::Refresh:
        return &counts.box;
    default:
        return nullptr;
    }
}

void ScrewSceneManager::RecordLevelStart(const S2C_ScrewLevelStart& reply) {
    // Revives and restarts are counted across the restarts of a visit.
    const bool isRestart = reply.isrefresh();
    _statistics = {.level = _curLevel,
                   .winStreak = _statistics.winStreak,
                   .levelConfig = _curConfigLevel,
                   .reviveCount = isRestart ? _statistics.reviveCount : 0,
                   .refreshCount = isRestart ? _statistics.refreshCount + 1 : 0};
    _startTime = WallClock::UnixSeconds();
    const char* state = isRestart ? "refresh" : reply.startlevelnum() > 1 ? "restart" : "new";
    VemtRecord::Record_level_start(_curLevel, _statistics.winStreak, _curConfigLevel, _statistics.refreshCount, state);
}

VemtRecord::LevelRecord ScrewSceneManager::CurrentRecord() const {
    VemtRecord::LevelRecord record = _statistics;
    record.secondsSpent = WallClock::UnixSeconds() - _startTime;
    record.screwsLeft = _director->GetRemainScrewCount();
    record.layersLeft = _director->GetRemainLayerCount();
    return record;
}

void ScrewSceneManager::RecordLevelEnd(LevelState state) const {
    VemtRecord::Record_level_end(EnumName(state), CurrentRecord());
}

void ScrewSceneManager::RecordLevelSuccess() const {
    RecordLevelEnd(LevelState::success);
    VemtRecord::Record_level_success(CurrentRecord());
}

void ScrewSceneManager::RecordLevelFail() const {
    RecordLevelEnd(LevelState::fail);
    VemtRecord::Record_level_fail(CurrentRecord());
}

void ScrewSceneManager::RecordLevelExit() const {
    RecordLevelEnd(LevelState::exit);
    VemtRecord::Record_level_exit(CurrentRecord());
}

} // namespace GameLogic
