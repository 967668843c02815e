/*
 * Runs the home screen from its opening until the player leaves it. `OnOpen` hooks the listeners
 * and shows the screen with touches refused, and leaves the heavier work to a coroutine: it
 * prepares the forms that home leads to, starts the chain of automatic popups, and then gets the
 * level loader ready. One timer lets touches in again, and each new refusal cancels it.
 * `CloseFunc` plays the exit, runs the caller's action and then closes the form. The base class of
 * home's children keeps their groups hidden until the `Must` guide ends.
 */
#include "GameLogic/Home/UIMain.h"

#include "GameBase/EnumNames.h"
#include "GameLogic/Analytics/VemtRecord.h"
#include "GameLogic/Dressing/GameTask/GTaskMgr.h"
#include "GameLogic/Framework/UIExtension/UIExtension.h"
#include "GameLogic/Guide/NewUserGuideManager.h"
#include "GameLogic/Home/UIMainAutoOpenMgr.h"
#include "GameLogic/Manager/GameFuncMgr.h"
#include "GameLogic/Screw/ScrewLoader.h"
#include "GameLogic/Sound/SoundHelper.h"
#include "GameMain/Constant.h"
#include "GameProto/GenConfig/TbDRUIForm.h"
#include "GameProto/Network/NetworkManager.h"
#include "Platform/Animation/Animator.h"
#include "Platform/Render/Rendering.h"
#include "Platform/Render/WarmUp.h"
#include "Platform/Ui/Canvas.h"

namespace GameLogic {
namespace {

constexpr float TouchBlockSeconds = 0.5f;
constexpr float AutoOpenDelay = 0.3f;
constexpr float LevelPreloadDelay = 0.1f;
/// Lets the new day's replies reach the cache first.
constexpr float DayChangeDelay = 0.01f;

/// What the top bar and home's own buttons open, beside the game functions of its columns; the store first, whose first
/// view home keeps in the sprite cache.
constexpr EUIFormType OwnEntries[] = {EUIFormType::UIStore, EUIFormType::UILevelPass, EUIFormType::UIMoreLive,
                                      EUIFormType::UISetting};
/// Those of them whose templates, or the list rows they make, take long to build: home builds them while it is looked
/// at.
constexpr EUIFormType BuiltAhead[] = {EUIFormType::UIStore, EUIFormType::UILevelPass};

// Raycast blocking is left as it was.
void ShowGroup(CanvasGroup& group, bool shown) {
    group.SetAlpha(shown ? 1 : 0);
    group.SetInteractable(shown);
}

} // namespace

void UIMainChildrenBase::ShowGroups(const std::vector<Ref<CanvasGroup>>& groups) {
    for (const Ref<CanvasGroup>& group : groups)
        ShowGroup(*group, true);
}

void UIMainChildrenBase::HideDuringMustGuide(std::vector<Ref<CanvasGroup>> groups) {
    for (const Ref<CanvasGroup>& group : groups)
        ShowGroup(*group, NewUserGuideManager::IsFinishMustGuide());
    // The listener outlives this call, so it captures its own copy of the list. Other guides end
    // with the same event, hence the test for `Must`.
    GameEvent::AddEventListener(Events::NewUserGuideEnd, Opening(), [groups](const NewUserGuideData& guide) {
        if (guide.guideType == NewUserGuideType::Must)
            for (const Ref<CanvasGroup>& group : groups)
                ShowGroup(*group, true);
    });
}

void UIMainTop::OnOpen(const UserData&) {
    HideDuringMustGuide({_canvasGroup});
}

void UIMainTop::Describe(Fields& fields) {
    fields("canvasGroup", _canvasGroup);
}

void UIMain::Describe(Fields& fields) {
    UGuiForm::Describe(fields);
    fields("animator", _animator);
}

void UIMain::DecodeEntriesAhead() {
    std::vector<EUIFormType> forms(std::begin(OwnEntries), std::end(OwnEntries));
    for (const EGameFuncPos position : {EGameFuncPos::Left, EGameFuncPos::Right, EGameFuncPos::BottomTab}) {
        for (const DRGameFunc* row : GameFuncMgr::GetUnlockFunctionList(position)) {
            const std::optional<EUIFormType> form = Utils::TryParseEnum<EUIFormType>(row->ParamStr);
            // A row's `ParamStr` need not name a form; such a row is skipped, as is one that
            // cannot be entered yet. A row that names `UIStore` adds nothing, since that form is
            // already in the list.
            if (form && GameFuncMgr::IsCanEnterFunction(row) && std::ranges::count(forms, *form) == 0)
                forms.push_back(*form);
        }
    }
    std::vector<std::string> templates, sprites;
    for (const EUIFormType form : forms) {
        // A form without a table row gives no template, but its sprites are still collected.
        if (const DRUIForm* row = UIExtension::FindRow(form))
            templates.push_back(row->AssetName);
        std::ranges::move(UIExtension::TableSprites(form), std::back_inserter(sprites));
    }
    WarmUp::DecodeWhileIdle(std::move(templates), sprites);
}

void UIMain::OnInit(const UserData& userData) {
    UGuiForm::OnInit(userData);
    VemtRecord::Record_home_show();
}

void UIMain::OnOpen(const UserData& userData) {
    UGuiForm::OnOpen(userData);
    // The listeners belong to this opening rather than to the form, so that opening it again does
    // not leave a second set behind.
    GameEvent::AddEventListener(Events::UIMainVisibleEvent, Opening(),
                                [this](bool visible) { OnUIMainVisibleEventHandler(visible); });
    GameEvent::AddEventListener(Events::UIMainBlockWaitSeconds, Opening(), [this] { OnUIMainBlockWaitSeconds(); });
    GameEvent::AddEventListener(Events::OnGameDailyResetNotify, Opening(), [this] { OnDayChanged(); });
    Coroutine::Start(Opening(), FinishOpening());

    // A reply with an error code leaves the cached gifts as they were.
    NetworkManager::AddEvent(CMD_LimitGiftUpdate, Opening(), [](const S2C_LimitGiftUpdate& reply) {
        if (reply.errcode() == 0)
            UIMainAutoOpenMgr::Instance().CacheLimitGift(reply);
    });
    NetworkManager::AddEvent(CMD_LimitGiftFinish, Opening(), [](const S2C_LimitGiftFinish& reply) {
        if (reply.errcode() == 0)
            UIMainAutoOpenMgr::Instance().RemoveCacheLimitGift(reply.limitgiftid());
    });
    // The first state goes through the same path as the event: enter animation, full alpha, and no
    // touches for the first 0.5 seconds.
    OnUIMainVisibleEventHandler(true);
    // The way home from a level keeps the level's last picture in the window until now.
    Rendering::ShowPicture();
}

Task<> UIMain::FinishOpening() {
    // Nothing below delays the opening itself. The popup chain starts 0.3 seconds later at the
    // earliest, and the level loader another 0.1 seconds on, so not before 0.4.
    co_await Delay(AutoOpenDelay);
    DecodeEntriesAhead();
    SoundHelper::PrepareHomeSounds();
    // The popups' sounds are prepared only when an unlock popup is due, and before the chain
    // starts.
    if (GameFuncMgr::IsUnlockPopupDue()) {
        for (const EUIFormType popup : {EUIFormType::UIMainFuncUnlock, EUIFormType::UIMainBtmUnlock})
            UIExtension::PrepareOpeningSounds(popup);
    }
    for (const EUIFormType form : BuiltAhead)
        UIExtension::BuildAhead(form);
    UIMainAutoOpenMgr::Instance().OnEnter([] {
        UIMainAutoOpenMgr& chain = UIMainAutoOpenMgr::Instance();
        chain.SetPlayerNewLevel(chain.TakePendingPlayerLevel());
        if (NewUserGuideManager::IsFinishMustGuide())
            GTaskMgr::CheckBeautyChapterAnim();
    });
    co_await Delay(LevelPreloadDelay);
    // There may be no loader, and one that already has a mini is not initialised again here.
    if (const Ref<ScrewLoader> loader = ScrewLoader::Instance(); loader && !loader->HasMini())
        loader->InitScrew();
}

// `IfMade` keeps the close from creating a chain only to stop it.
void UIMain::OnClose(bool isShutdown, const UserData& userData) {
    // The chain stops first, so that this form's own close starts no check.
    if (const Ref<UIMainAutoOpenMgr> chain = UIMainAutoOpenMgr::IfMade())
        chain->OnExit();
    UGuiForm::OnClose(isShutdown, userData);
}

void UIMain::PlayMainAnim(bool isEnter) {
    _animator->Play(isEnter ? "EnterAnim" : "ExitAnim");
}

void UIMain::CloseFunc(std::function<void()> action) {
    const float seconds = _animator->CurrentLength();
    // Must be false before the wait begins: a block event during the exit then only refuses
    // touches and starts no timer that would let them in again.
    _isShown = false;
    RefuseTouches();
    // Home is on its way out: a tap then is no early one.
    CanvasGroup()->SetSignsRefusedTaps(false);
    PlayMainAnim(false);
    // The action must run even if the form is closed from elsewhere meanwhile: the scene change waits for it.
    Timer::After(this, seconds, [this, action = std::move(action), serialId = Form()->serialId] {
        if (action)
            action();
        // The action may have closed the form, or it may have been opened again during the wait.
        // If opening 7 started the exit and opening 8 is now on screen, the action still runs but
        // 8 stays open.
        if (IsOpen() && Form()->serialId == serialId)
            UIExtension::CloseUIForm(*this);
    });
}

void UIMain::OnUIMainVisibleEventHandler(bool bIsVisible) {
    // Set before the last call below, which reads it to decide whether touches may come back. A
    // hidden home refuses them until it is shown again.
    _isShown = bIsVisible;
    PlayMainAnim(bIsVisible);
    CanvasGroup()->SetAlpha(bIsVisible ? 1 : 0);
    OnUIMainBlockWaitSeconds();
}

// Each call starts the wait afresh. If home is shown at 0 seconds and this event comes at 0.3,
// touches are let in at 0.8, not at 0.5.
void UIMain::OnUIMainBlockWaitSeconds() {
    RefuseTouches();
    if (_isShown)
        _allowTouches = Timer::After(Opening(), TouchBlockSeconds, [this] { CanvasGroup()->SetBlocksRaycasts(true); });
}

void UIMain::RefuseTouches() {
    // A timer left pending would turn touches on again in the middle of a later block or of the
    // exit.
    _allowTouches.Cancel();
    CanvasGroup()->SetBlocksRaycasts(false);
}

void UIMain::OnDayChanged() {
    // Tied to the opening, so if home closes within the delay no refresh is sent.
    Timer::After(Opening(), DayChangeDelay, [] { GameEvent::Send(Events::UIMainFuncRefreshAllEntry); });
}

REGISTER_COMPONENT(UIMainTop);
REGISTER_COMPONENT(UIMain);

} // namespace GameLogic
