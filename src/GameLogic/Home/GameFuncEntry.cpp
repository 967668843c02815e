/*
 * Draws the buttons of game functions from one table row each, and opens the function when one is
 * tapped. `SetDataProvider` stores the row, and `RefreshView` then derives the icon, effect, grey
 * state, name and collapse from it. The variants add a lock or a countdown around the base steps.
 * `Dispose` drops the row, after which a tap does nothing until another is set. The badge with
 * four markers stands apart from the entries.
 */
#include "GameLogic/Home/GameFuncEntry.h"

#include "GameBase/Utils.h"
#include "GameLogic/Data/UIEventArgs.h"
#include "GameLogic/Framework/Widgets/UIGray.h"
#include "GameLogic/Localization/LocalizationSet.h"
#include "GameLogic/Manager/GameFuncMgr.h"
#include "GameLogic/Sound/SoundHelper.h"
#include "GameLogic/Utility/ResourceHelper.h"
#include "GameMain/Constant.h"
#include "Platform/Animation/SkeletonAnimation.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/Text.h"

namespace GameLogic {

// GameFuncEntryEffect

void GameFuncEntryEffect::SetDataProvider(Ref<IGameFuncEntryEffectHandler> handler, std::string name,
                                          GameFuncEffectType type, int interval) {
    _handler = handler;
    _effectName = std::move(name);
    _effectType = type;
    _effectInterval = interval;
    // `Default` builds nothing, which lets `Dispose` use this method to clear the fields.
    if (type != GameFuncEffectType::Default)
        RefreshView();
    _isInit = true;
}

void GameFuncEntryEffect::RefreshView() {
    CreateEffect();
    PlaySkeletonAnimation();
    // With interval 5 the effect plays now and again after 5, 10 and 15 seconds; with 0 it plays
    // once. The old timer is cancelled even when no new one follows.
    _effectLoopTimer.Cancel();
    if (const auto period = static_cast<float>(_effectInterval); _effectSke && period >= 1)
        _effectLoopTimer = Timer::Repeat(this, period, period, [this] { PlaySkeletonAnimation(); });
    // Only a `Replace` effect that was really built hides the icon. If its template fails to load,
    // the icon stays visible.
    if (const Ref<Node> icon = _handler ? _handler->GetIconRect() : nullptr)
        icon->SetActive(_effectType != GameFuncEffectType::Replace || !_effectInsObj);
}

void GameFuncEntryEffect::CreateEffect() {
    if (_effectName.empty())
        return;
    // Every refresh builds the effect anew, so the former instance goes first, or two would lie
    // over each other.
    if (_effectInsObj)
        _effectInsObj->Destroy();
    _effectInsObj = ResourceHelper::LoadPrefab(_effectName, GetNode(), true, true);
    _effectSke = _effectInsObj ? _effectInsObj->GetComponentInChildren<SkeletonAnimation>(Inactive::Include) : nullptr;
}

void GameFuncEntryEffect::PlaySkeletonAnimation() {
    if (_effectSke)
        _effectSke->Play("animation");
}

void GameFuncEntryEffect::Dispose() {
    _effectLoopTimer.Cancel();
    SetDataProvider({}, {}, GameFuncEffectType::Default, 0);
    // `SetDataProvider` has just set this flag, so it is cleared after that call. Otherwise the
    // entry's next refresh would take the effect for ready and set none up.
    _isInit = false;
    _effectSke = {};
    if (const Ref<Node> effect = std::exchange(_effectInsObj, {}))
        effect->Destroy();
}

// GameFuncEntryBase

void GameFuncEntryBase::Describe(Fields& fields) {
    fields("redPointObj", _redPointObj)("effectMgr", _effectMgr)("iconImage", _iconImage)("nameText", _nameText);
    fields("renderRoot", _renderRoot);
    // The method is virtual, so a call through this pointer reaches the override of a derived
    // entry, such as the lock test in `GameFuncEntryDlg`.
    fields.Method("OnClickBtn", this, &GameFuncEntryBase::OnClickBtn);
}

void GameFuncEntryBase::RefreshView() {
    if (!_data)
        return;
    _iconImage->SetSprite(ResourceHelper::LoadFuncSprite(GetIconPath()));
    _iconImage->SetEnabled(_iconImage->Sprite() != nullptr);
    // Set up once until `Dispose`: later refreshes of the entry leave the running effect alone.
    if (_effectMgr && !_effectMgr->IsInit() && _data->EffectType != GameFuncEffectType::Default)
        _effectMgr->SetDataProvider(this, _data->EffectName, _data->EffectType, _data->EffectInterval);
    // Works out `_showGray`, which `RefreshName` reads, so the two calls cannot change places.
    CheckGray();
    RefreshName();
    HideOrShowEntryForAnim(!GameFuncMgr::IsSideFuncUnlock(_data->Id));
}

std::string GameFuncEntryBase::GetIconPath() const {
    return _data && !_data->BigIcon.empty() ? _data->BigIcon : "ic_sign";
}

void GameFuncEntryBase::CheckGray() {
    _showGray = GameFuncMgr::IsCanShowFunction(_data) && !GameFuncMgr::IsCanEnterFunction(_data);
    GetNode().GetOrAddComponent<UIGray>()->SetGray(_showGray);
}

void GameFuncEntryBase::RefreshName() {
    if (!_data || !_nameText)
        return;
    // Grey wins over the style: a grey Timer row shows the `comm_soon` text, while an open one
    // leaves the name empty for the countdown.
    if (_showGray)
        _nameText->SetText(LocalizationSet::FormatStringByKey("comm_soon"));
    else
        _nameText->SetText(_data->Style == EGameFuncStyle::Timer ? "" : GameFuncMgr::GetFunctionName(_data));
}

void GameFuncEntryBase::UpdateRedPoint() {
    if (_redPointObj && _data)
        _redPointObj->SetActive(GameFuncMgr::IsNeedShowRedPoint(_data));
}

void GameFuncEntryBase::OnClickBtn() {
    if (!_data)
        return;
    const DRGameFunc& row = *_data;
    SoundHelper::PlayIconClick();
    if (GameFuncMgr::IsCanEnterFunction(row))
        GameFuncMgr::TestOpenFunction(row, false, GetOpenFunctionUserData());
    else
        GameFuncMgr::TestOpenFunctionPreview(row);
    // Read only after the opening, so that a `Dispose` meanwhile leaves nothing to call. The copy
    // keeps the function alive while it runs, even if it disposes the entry or sets another
    // action.
    if (const ClickAction action = _onClickAction)
        action(row);
}

bool GameFuncEntryBase::CompareFuncType(EGameFuncType type) const {
    return _data && _data->Id == type;
}

void GameFuncEntryBase::HideOrShowEntryForAnim(bool isHideOrShow) {
    // Only the width goes to 0; the node stays active.
    _renderRoot->SetLocalScale({isHideOrShow ? 0 : 1, 1});
}

Ref<Node> GameFuncEntryBase::GetIconRect() const {
    return _iconImage ? &_iconImage->GetNode() : nullptr;
}

void GameFuncEntryBase::Dispose() {
    _data = nullptr;
    _onClickAction = {};
    if (_effectMgr)
        _effectMgr->Dispose();
}

void GameFuncEntryBase::AddEvent() {
    // The flag makes repeated calls harmless: the listener is added once, and taken off only if it
    // was added.
    if (!std::exchange(_isAddEvent, true))
        GameEvent::AddEventListener(Events::UIHighLightEvent, this, &GameFuncEntryBase::OnUiHighLightHandler);
}

void GameFuncEntryBase::RemoveEvent() {
    if (std::exchange(_isAddEvent, false))
        GameEvent::RemoveEventListener(Events::UIHighLightEvent, this, &GameFuncEntryBase::OnUiHighLightHandler);
}

// GameFuncEntryDlg

void GameFuncEntryDlg::Describe(Fields& fields) {
    GameFuncEntryBase::Describe(fields);
    fields("temporaryLockObj", _temporaryLockObj);
}

void GameFuncEntryDlg::SetDataProvider(const DRGameFunc& data) {
    GameFuncEntryBase::SetDataProvider(data);
    // A new row starts unlocked, whatever lock the last one left.
    SetTemporaryLock(false);
}

void GameFuncEntryDlg::SetTemporaryLock(bool locked) {
    _isTemporaryLock = locked;
    if (_temporaryLockObj)
        _temporaryLockObj->SetActive(locked);
}

void GameFuncEntryDlg::OnClickBtn() {
    // A locked entry ignores the tap altogether: no sound, no opening and no click action.
    if (!_isTemporaryLock)
        GameFuncEntryBase::OnClickBtn();
}

// GameFuncEntryTimer

void GameFuncEntryTimer::Describe(Fields& fields) {
    GameFuncEntryBase::Describe(fields);
    fields("timeText", _timeText);
}

void GameFuncEntryTimer::RefreshView() {
    // The base refresh comes first, since it works out the grey state tested below. The countdown
    // is then stopped and blanked, so that an entry that has turned grey keeps no old time.
    GameFuncEntryBase::RefreshView();
    StopTimeDown();
    _timeText->SetText("");
    if (Data() && !ShowGray() && Data()->Style == EGameFuncStyle::Timer) {
        BeginTimeDown();
        // The timer first ticks after a second; this call fills the text until then.
        OnTimerDown();
    }
}

void GameFuncEntryTimer::BeginTimeDown() {
    StopTimeDown();
    _timer = Timer::Repeat(this, 1, 1, [this] { OnTimerDown(); });
}

void GameFuncEntryTimer::OnTimerDown() {
    _timeText->SetText(Utils::FormatSeconds(GameFuncMgr::GetTimeRemainSeconds(Data()), true));
}

void GameFuncEntryTimer::Dispose() {
    GameFuncEntryBase::Dispose();
    // A tick reads the row, which is null by now, so the countdown must not outlive it.
    StopTimeDown();
}

// GameEntryMixPoint

void GameEntryMixPoint::Describe(Fields& fields) {
    fields("redPoint", _redPoint)("greenPoint", _greenPoint)("greenCount", _greenCount)("archieve", _archieve);
    fields("txtCount", _txtCount)("PointType", _pointType);
}

void GameEntryMixPoint::SetPointType(MixPointType pointType) {
    // Kept for `PointType`. All four markers are set on each call, so the former one goes off as
    // the new one comes on.
    _pointType = pointType;
    _redPoint->SetActive(pointType == MixPointType::Red);
    _greenPoint->SetActive(pointType == MixPointType::Green);
    _greenCount->SetActive(pointType == MixPointType::Count);
    _archieve->SetActive(pointType == MixPointType::Archieve);
}

void GameEntryMixPoint::SetCount(int cnt) {
    // The type stays as it is: showing the count marker takes `SetPointType` with `Count`.
    _txtCount->SetText(std::to_string(cnt));
}

REGISTER_COMPONENT(GameFuncEntryEffect);
REGISTER_COMPONENT(GameFuncEntrySimple);
REGISTER_COMPONENT(GameFuncEntrySmall);
REGISTER_COMPONENT(GameFuncEntryDlg);
REGISTER_COMPONENT(GameFuncEntryTimer);
REGISTER_COMPONENT(GameEntryMixPoint);

} // namespace GameLogic
