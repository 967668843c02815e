/*
 * Slides a tray in, starts a bag fly towards it and slides it out once the fly is over.
 * PlayCardFly readies the node and starts a coroutine, which shows the tray, waits if it was not
 * yet in, launches the fly and sets the hide timer. _isFirst is true while the tray is out or
 * leaving.
 */
#include "GameLogic/Anim/ActivityFlyOverlay.h"

#include "GameLogic/Anim/AnimManager.h"
#include "GameLogic/Sound/SoundHelper.h"
#include "Platform/Animation/Animator.h"
#include "Platform/Ui/Canvas.h"

namespace GameLogic {

void ActivityFlyOverlay::Describe(Fields& fields) {
    fields("canvas", _canvas)("animator", _animator)("rootObj", _rootObj);
    fields("moveTarget", _moveTarget)("beginPos", _beginPos);
}

void ActivityFlyOverlay::InitUI() {
    Rest();
    _rootObj->SetActive(false);
}

void ActivityFlyOverlay::Rest() {
    _isShow = false;
    _isFirst = true;
    StopAllCoroutines();
    _hide.Cancel();
    _moveTarget->SetLocalPosition(_beginPos);
}

void ActivityFlyOverlay::Show() {
    Slide(true);
}

void ActivityFlyOverlay::Hide() {
    Slide(false);
    _isShow = false;
}

void ActivityFlyOverlay::Slide(bool in) {
    // Asked again, it goes on with the slide that it is in instead of jumping back to its start.
    if (_isFirst != in)
        return;
    _isFirst = !in;
    _animator->Play(in ? "Enter" : "Exit");
    SoundHelper::PlayAudioWarehouse();
}

void ActivityFlyOverlay::PlayCardFly(Vec2 fromPos, int goodsId, std::function<void()> callback, int uiOrder,
                                     float dur) {
    _rootObj->SetActive(true);
    _animator->SetEnabled(true);
    if (_canvas)
        _canvas->SetSortingOrder(uiOrder > 0 ? uiOrder : _originalOrder);
    StartCoroutine(DoFlyAnimation(fromPos, goodsId, std::move(callback), uiOrder, dur));
}

Task<> ActivityFlyOverlay::DoFlyAnimation(Vec2 fromPos, int goodsId, std::function<void()> callback, int uiOrder,
                                          float dur) {
    co_await EndOfFrame();
    // Keeps the timer of an earlier fly from sliding the tray out during this one.
    _hide.Cancel();
    Show();
    if (!_isShow)
        co_await Delay(dur * 0.2f);
    _isShow = true;
    const float flight = dur * 0.6f;
    const auto fly = uiOrder < 1 ? &AnimManager::PlayBagFly : &AnimManager::PlayBagFlyUI;
    (AnimManager::Instance().*fly)(fromPos, flight, 0, false, std::move(callback), goodsId);
    // Another fly may have set its timer during the wait above. With dur 1.7 the wait is 0.34, the
    // flight 1.02, and the hide comes 1.22 after launch.
    _hide.Cancel();
    _hide = Timer::After(this, flight + 0.2f, [this] { Hide(); });
}

REGISTER_COMPONENT(UICardCollectionFly);
REGISTER_COMPONENT(UIFashionShowFly);

} // namespace GameLogic
