/*
 * Runs two popups that reveal a newly unlocked function and fly its icon to the place where it is
 * entered. The first is a chain of tween sequences: a shaking padlock, the reveal, a wait for the
 * player's tap, the flight, and a guide opened from OnClose. The second is one coroutine that
 * needs no tap and closes itself after flying to a bottom tab. Both call OnSaveSetting after the
 * flight stage and before they close, and both still do so when the target is not in the scene.
 */
#include "GameLogic/Home/UnlockPopups.h"

#include "GameBase/NodeExtension.h"
#include "GameLogic/Anim/AnimManager.h"
#include "GameLogic/Data/UIEventArgs.h"
#include "GameLogic/Framework/UIExtension/UIExtension.h"
#include "GameLogic/Framework/UiMgr/UiMgr.h"
#include "GameLogic/Guide/NewUserGuideManager.h"
#include "GameLogic/Guide/UnlockFeatureGuide.h"
#include "GameLogic/Home/UIMainFunc.h"
#include "GameLogic/Sound/SoundHelper.h"
#include "GameLogic/Utility/ResourceHelper.h"
#include "GameMain/Constant.h"
#include "Platform/Animation/SkeletonAnimation.h"
#include "Platform/Core/Time.h"
#include "Platform/Scene/Scene.h"
#include "Platform/Tween/Tweens.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/Text.h"

namespace GameLogic {
namespace {

// Serves twice: its key registers the opening sound ahead, and calling it plays the sound.
constexpr SoundHelper::Effect PlayUnlockSound{"audio_function_unlock"};

// The padlock swings to either side, further each time.
constexpr float SwingSeconds = 0.03f;
// With the growth of 3 over 7 rounds the angles run 15, 18, 21 and so on up to 33.
constexpr float FirstSwing = 15;
constexpr float SwingGrowth = 3;
constexpr int SwingRounds = 7;
constexpr float LockScale = 0.8f;
/// The padlock swells over its last six swings.
constexpr float SwellSeconds = 6 * SwingSeconds;

constexpr float IconFlightSeconds = 0.4f;
constexpr float TabFlightSeconds = 1;
/// A flight whose target is destroyed never lands.
constexpr float TabFlightLimit = 3;

// Shared by both popups. A function without a row gets a null sprite.
void ShowFunction(EGameFuncType function, Image& icon, Text& name) {
    const DRGameFunc* row = GameFuncMgr::GetData(function);
    icon.SetSprite(row ? ResourceHelper::LoadFuncSprite(row->BigIcon) : nullptr);
    name.SetText(GameFuncMgr::GetFunctionName(row));
}

} // namespace

void UIMainFuncUnlock::RegisterAhead() {
    UIExtension::RegisterOpeningSound(EUIFormType::UIMainFuncUnlock, PlayUnlockSound.key);
}

void UIMainBtmUnlock::RegisterAhead() {
    UIExtension::RegisterOpeningSound(EUIFormType::UIMainBtmUnlock, PlayUnlockSound.key);
}

void UIMainFuncUnlock::Describe(Fields& fields) {
    UGuiForm::Describe(fields);
    fields("titleRect", _titleRect)("featureMask", _featureMask)("lockIcon", _lockIcon);
    fields("featureIconRect", _featureIconRect)("featureIconBg", _featureIconBg)("featureIconImg", _featureIconImg);
    fields("closeBtn", _closeBtn)("closeCG", _closeCG)("unlockEffect", _unlockEffect)("tipTxt", _tipTxt);
    fields("starObj", _starObj);
    fields.Method("ClickCloseBtnEvent", this, &UIMainFuncUnlock::ClickCloseBtnEvent);
}

void UIMainFuncUnlock::OnOpen(const UserData& userData) {
    UGuiForm::OnOpen(userData);
    const auto* data = DataAs<FuncUnlockData>(userData);
    // Off only until the reveal has ended: a tap before shows that it was seen.
    _closeBtn->SetSignsRefusedTaps(true);
    // Without data there is nothing to reveal, so the button works at once and a tap just closes
    // the form.
    _closeBtn->SetInteractable(!data);
    if (!data)
        return;
    *_data = *data;
    RefreshView();
    PlayUnlockSound();
    PlayAnim();
}

// Puts back everything that an earlier run of the reveal and flight hid, moved or scaled, so the
// form can be shown again. The title starts at zero width and the hint at zero alpha because
// AnimCallback animates both up from there.
void UIMainFuncUnlock::RefreshView() {
    for (const Ref<Node>& node : {_featureIconRect, _featureMask, _lockIcon, _starObj})
        node->SetActive(true);
    _tipTxt->GetNode().SetActive(true);
    _unlockEffect->SetActive(false);
    _titleRect->SetLocalScale({0, 1});
    _featureIconRect->SetAnchoredPosition({0, 0});
    _featureIconRect->SetLocalScale(1);
    _featureIconBg->SetEnabled(false);
    _closeCG->SetAlpha(0);
    NodeExtension::SetTransformValue(_lockIcon, LockScale, 0);
    ShowFunction((*_data)->FuncType, *_featureIconImg, *_tipTxt);
}

void UIMainFuncUnlock::PlayAnim() {
    GameEvent::Send(Events::UIMainFuncPlayAnim, {(*_data)->FuncType, true});
    const Sequence shake = Tweens::Sequence(Opening());
    // Each round is four turns of 0.03 s: left, centre, right, centre. Seven rounds take 0.84 s.
    for (int round = 0; round < SwingRounds; ++round) {
        const float swing = FirstSwing + SwingGrowth * static_cast<float>(round);
        for (const float angle : {-swing, 0.0f, swing, 0.0f})
            shake.Append(Tweens::Rotate(_lockIcon, angle, SwingSeconds));
    }
    // Must follow the loop, since it counts back from the full duration: the swell starts at 0.84
    // - 0.18 = 0.66 s and ends with the last turn.
    shake.Insert(shake.Duration() - SwellSeconds, Tweens::Scale(_lockIcon, 1, SwellSeconds));
    shake.OnComplete([this] { AnimCallback(); });
}

// Swaps the padlock for the revealed icon. The steps add up to 1.4 s, and only the last one
// enables the button, so a tap is accepted about 2.24 s after the shake began. The hint has fully
// faded in 0.55 s before that.
void UIMainFuncUnlock::AnimCallback() {
    _lockIcon->SetActive(false);
    _featureMask->SetActive(false);
    _unlockEffect->SetActive(true);
    Tweens::Sequence(Opening())
        .AppendInterval(0.05f)
        .Append(Tweens::ScaleX(_titleRect, 1, 0.2f))
        .AppendInterval(0.05f)
        .Append(Tweens::Scale(_featureIconRect, 1.4f, 0.15f).SetEase(Ease::OutCubic))
        .Append(Tweens::Scale(_featureIconRect, 1, 0.15f).SetEase(Ease::OutBack))
        .AppendInterval(0.05f)
        .Append(Tweens::Fade(_closeCG, 1, 0.2f))
        .AppendInterval(0.55f)
        .AppendCallback([this] { _closeBtn->SetInteractable(true); });
}

// Returns true only for a tap during the reveal, when the button is still off but signs refused
// taps. After an accepted tap the button is off as well, and the cleared sign is what tells the
// two states apart.
bool UIMainFuncUnlock::OnRefusedTap() {
    // Taken, or flying: no tap is early then.
    if (!*_data || _closeBtn->Interactable() || !_closeBtn->SignsRefusedTaps())
        return false;
    // The new entry's icon, which the player looks at, and the hint to tap once it shows: a line of text nods too
    // little to be seen by itself.
    _featureIconRect->GetOrAddComponent<TapNod>()->Play();
    // The hint is at zero alpha until its fade begins, and until then the icon nods alone.
    if (_closeCG->Alpha() > 0)
        _closeCG->GetNode().GetOrAddComponent<TapNod>()->Play();
    return true;
}

void UIMainFuncUnlock::ClickCloseBtnEvent() {
    // Once: what follows is the flight, and a tap on its way is no early one.
    _closeBtn->SetSignsRefusedTaps(false);
    // Keeps a second tap from starting another flight, which would run FinishFlight twice.
    _closeBtn->SetInteractable(false);
    if (!*_data) {
        Close();
        return;
    }
    _starObj->SetActive(false);
    _tipTxt->GetNode().SetActive(false);
    _closeCG->SetAlpha(0);

    const std::string path = UIMainFunc::EntryPath((*_data)->FuncType);
    // The entry may be absent, either because the function has no path or because the scene lacks
    // the node. The icon then shrinks where it is, and the rest of the sequence runs as usual.
    const Ref<Node> entry = path.empty() ? nullptr : Scene::Find(path);
    const Sequence flight = Tweens::Sequence(Opening())
                                .Append(Tweens::ScaleX(_titleRect, 0, 0.1f))
                                .AppendInterval(0.01f)
                                .Append(Tweens::Scale(_featureIconRect, 0.5f, IconFlightSeconds));
    // Joined to the shrinking, so both take the same 0.4 s. The target position is read once,
    // here; an entry that moves later is not followed.
    if (entry)
        flight.Join(Tweens::Move(_featureIconRect, entry->Position(), IconFlightSeconds).SetEase(Ease::InBack));
    // The entry is tested when this last callback runs, about 0.61 s after the tap, and not at the
    // start of the flight.
    flight.AppendCallback([this] { _featureIconBg->SetEnabled(true); })
        .AppendInterval(0.1f)
        .AppendCallback([this, entry] { FinishFlight(static_cast<bool>(entry)); });
}

// The setting is saved before the event goes out, so receivers run after OnSaveSetting. The event
// with false answers the one with true from PlayAnim, and is sent only if there is an entry.
void UIMainFuncUnlock::FinishFlight(bool entryExists) {
    if ((*_data)->OnSaveSetting)
        (*_data)->OnSaveSetting();
    _featureIconRect->SetActive(false);
    if (entryExists)
        GameEvent::Send(Events::UIMainFuncPlayAnim, {(*_data)->FuncType, false});
    Close();
}

void UIMainFuncUnlock::OnClose(bool isShutdown, const UserData& userData) {
    // Copied before the base class closes the form, because the guides below need the data
    // afterwards.
    const std::optional<FuncUnlockData> data = *_data;
    UGuiForm::OnClose(isShutdown, userData);
    if (!data || isShutdown)
        return;
    if (data->FuncType == EGameFuncType::FashionPass)
        NewUserGuideManager::Instance().StartFashionPassGuide();
    UIExtension::OpenUIForm(EUIFormType::UnlockFeatureGuide,
                            UnlockFeatureGuide::Data{UIMainFunc::EntryPath(data->FuncType), data->FuncType});
}

void UIMainBtmUnlock::Describe(Fields& fields) {
    BaseDialog::Describe(fields);
    fields("unLockAnim", _unLockAnim)("iconRootObj", _iconRootObj)("iconImg", _iconImg)("nameText", _nameText);
    fields("flyRect", _flyRect);
}

void UIMainBtmUnlock::OnOpen(const UserData& userData) {
    BaseDialog::OnOpen(userData);
    const auto* data = DataAs<FuncUnlockData>(userData);
    // Unlike the other popup this one has no button to fall back on, so it closes itself when the
    // data or the function's row is missing.
    if (!data || !GameFuncMgr::GetData(data->FuncType)) {
        Close();
        return;
    }
    _unLockAnim->Initialize();
    _iconRootObj->SetActive(false);
    ShowFunction(data->FuncType, *_iconImg, *_nameText);
    Coroutine::Start(Opening(), DoAnimation(*data));
}

// The data is taken by value because the coroutine goes on long after OnOpen has returned; a
// reference would depend on the caller's user data lasting through the waits. The animation starts
// at 1 s, the sound at 2 s, the icon shows at 2.1 s and the tab is looked up at 2.9 s.
Task<> UIMainBtmUnlock::DoAnimation(FuncUnlockData data) {
    co_await Delay(1);
    _unLockAnim->Play("animation");
    co_await Delay(1);
    PlayUnlockSound();
    co_await Delay(0.1f);
    _iconRootObj->SetActive(true);
    co_await Delay(0.8f);

    const UIMainBottomPlayAnimArgs tabArgs{data.FuncType};
    const Ref<Node> tab = Scene::Find(fmt::format("BottomTabArea/Items/{}", EnumName(data.FuncType)));
    if (tab) {
        GameEvent::Send(Events::UIMainBottomResetAnim, tabArgs);
        // One above this dialog's depth, so that the tab is seen over it while the icon flies in.
        // RemoveHighLight below undoes this once the tab's own animation has had 0.1 s.
        NodeExtension::HighLightUI(tab, true, Depth() + 1);
        _iconRootObj->SetActive(false);
        co_await FlyTo(tab);
    }
    if (data.OnSaveSetting)
        data.OnSaveSetting();
    if (tab) {
        GameEvent::Send(Events::UIMainBottomPlayAnim, tabArgs);
        co_await Delay(0.1f);
        NodeExtension::RemoveHighLight(tab);
        UiMgr::ShowTransparentLoading(1);
    }
    Close();
}

Task<> UIMainBtmUnlock::FlyTo(Ref<Node> tab) {
    // Shared with the callback, which may still fire after the time limit has ended this
    // coroutine; a plain local would be gone by then.
    const auto landed = std::make_shared<bool>(false);
    // When no flight starts, the callback is not waited for and the caller goes straight on.
    if (!AnimManager::Instance().PlayUnLockFuncFly(_flyRect, tab, TabFlightSeconds, 0, false,
                                                   [landed] { *landed = true; }))
        co_return;
    const double limit = Time::Now() + TabFlightLimit;
    // Checked once a frame. A normal flight lands after 1 s, well inside the limit of 3, and
    // running into the limit lets the popup save and close all the same.
    while (!*landed && Time::Now() < limit)
        co_await NextFrame();
}

REGISTER_COMPONENT(UIMainFuncUnlock);
REGISTER_COMPONENT(UIMainBtmUnlock);

} // namespace GameLogic
