/*
 * Flies goods icons to one shared bag that slides in for them and leaves after the last. The
 * static calls look up the registered bag and start a coroutine on it, which brings the bag in,
 * launches the icon through `AnimManager` and sets the timer for the exit. Overlapping flights
 * share the two state flags and that one timer, so a later flight keeps the bag out instead of
 * replaying its entry.
 */
#include "GameLogic/Home/UIMainBagFly.h"

#include "GameLogic/Anim/AnimManager.h"
#include "GameLogic/Camera/CameraHelper.h"
#include "GameLogic/Sound/SoundHelper.h"
#include "Platform/Animation/Animator.h"
#include "Platform/Ui/Canvas.h"

namespace GameLogic {
namespace {

constexpr float UiFlySeconds = 1.7f;
// Shares of the whole duration.
constexpr float EntryShare = 0.2f;
// For 1.7 seconds, the entry gets 0.34 and the flight 1.02.
constexpr float FlightShare = 0.6f;
constexpr float LingerSeconds = 0.2f;

PerRun<Ref<UIMainBagFly>> registered;

} // namespace

void UIMainBagFly::Describe(Fields& fields) {
    fields("canvas", _canvas)("animator", _animator)("rootObj", _rootObj)("moveTarget", _moveTarget);
    fields("beginPos", _beginPos);
}

Ref<UIMainBagFly> UIMainBagFly::Instance() {
    return *registered;
}

void UIMainBagFly::OnInit() {
    if (Instance())
        return;
    *registered = this;
    _rootObj->SetActive(false);
    _moveTarget->SetAnchoredPosition(_beginPos);
}

void UIMainBagFly::OnDispose() {
    // A second bag, which `OnInit` turned away, must not unregister the first.
    if (Instance().Get() == this)
        *registered = {};
    _flights.Cancel();
    _isOut = _isShow = false;
    _animator->Stop();
    _moveTarget->SetAnchoredPosition(_beginPos);
}

void UIMainBagFly::PlayUIFly(const Node& from, int goodsId, Action callback, int uiOrder) {
    PlayFly(CameraHelper::GetScreenPosition_2D(from), goodsId, std::move(callback), uiOrder, UiFlySeconds);
}

void UIMainBagFly::PlayFly(Vec2 fromPos, int goodsId, Action callback, int uiOrder, float dur) {
    if (const Ref<UIMainBagFly> bag = Instance())
        Coroutine::Start(bag->_flights, bag->PlayBagFly(fromPos, goodsId, std::move(callback), uiOrder, dur));
}

Task<> UIMainBagFly::PlayBagFly(Vec2 fromPos, int goodsId, Action callback, int uiOrder, float dur) {
    _rootObj->SetActive(true);
    _canvas->SetSortingOrder(uiOrder > 0 ? uiOrder : _originalOrder);
    co_await EndOfFrame();
    // An exit still pending from an earlier flight would otherwise take the bag away during the
    // wait below.
    _hide.Cancel();
    Show();
    if (!_isShow)
        co_await Delay(dur * EntryShare);
    _isShow = true;

    const float flight = dur * FlightShare;
    if (uiOrder < 1)
        AnimManager::Instance().PlayBagFly(fromPos, flight, 0, false, callback, goodsId);
    else
        AnimManager::Instance().PlayBagFlyUI(fromPos, flight, 0, false, callback, goodsId);
    _hide.Cancel();
    // Counted from the latest launch: 1.02 + 0.2 = 1.22 seconds for a flight of `PlayUIFly`.
    _hide = Timer::After(_flights, flight + LingerSeconds, [this] { Hide(); });
}

void UIMainBagFly::Show() {
    if (std::exchange(_isOut, true))
        return;
    _animator->Play("UIBagFly_Enter");
    SoundHelper::PlayAudioWarehouse();
}

void UIMainBagFly::Hide() {
    // With both cleared, the next flight plays the entry and waits for it again.
    _isOut = _isShow = false;
    _animator->Play("UIBagFly_Exit");
    SoundHelper::PlayAudioWarehouse();
}

REGISTER_COMPONENT(UIMainBagFly);

} // namespace GameLogic
