/*
 * Reveals a dialog's items one by one in list order, then shows the control that closes it. OnOpen
 * starts PlayAnimation for the current opening, which first hides everything and then brings each
 * item in after a delay. Content items are hidden by transparency and shifted, so their resting
 * places are noted in _originPositions before the shift, and OnClose puts them back from there.
 */
#include "GameLogic/Framework/Common/AnimationOfHTP.h"

#include "GameBase/NodeExtension.h"
#include "Platform/Tween/Tweens.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/Text.h"

namespace GameLogic {

void AnimationOfHTP::Describe(Fields& fields) {
    BaseDialog::Describe(fields);
    fields("AnimEnable", _animEnable)("Delay", _delay)("PlayDur", _playDur)("ContentDelta", _contentDelta);
    fields("continueGo", _continueGo)("Items", _items);
}

void AnimationOfHTP::OnInit(const UserData& userData) {
    BaseDialog::OnInit(userData);
    if (!_continueGo)
        return;
    if (const auto button = _continueGo->GetComponentInChildren<Button>(Inactive::Include)) {
        // Drops the handlers connected so far, so a click does nothing but close the dialog.
        button->onClick.DisconnectAll();
        button->onClick.Connect(this, [this] { CloseWithSound(true); });
    }
    if (const auto label = _continueGo->GetComponentInChildren<Text>(Inactive::Include))
        label->SetRaycastTarget(true);
}

void AnimationOfHTP::OnOpen(const UserData& userData) {
    BaseDialog::OnOpen(userData);
    // When switched off, nothing is hidden first, so the items and the continue control stay as
    // they are.
    if (_animEnable)
        Coroutine::Start(Opening(), PlayAnimation());
}

Task<> AnimationOfHTP::PlayAnimation() {
    if (_continueGo)
        _continueGo->SetActive(false);
    for (const auto& [target, type] : _items) {
        if (target && type == AnimationType::Content) {
            target->GetOrAddComponent<Platform::CanvasGroup>()->SetAlpha(0);
            // Noted before the shift, since OnClose restores this value. With the default delta,
            // an item resting at (0, 40) starts at (0, 140).
            _originPositions->emplace_back(target, target->LocalPosition());
            target->SetLocalPosition(target->LocalPosition() + _contentDelta);
        } else if (target) {
            target->SetActive(false);
        }
    }
    for (const AnimationItem& item : _items) {
        // An entry without a target still takes its delay. With three items and the default 0.3
        // seconds, they start at 0.3, 0.6 and 0.9.
        co_await Delay(_delay);
        if (item.Target && item.Type == AnimationType::Content)
            PlayAnimItem(item.Target);
        else if (item.Target)
            item.Target->SetActive(true);
    }
    // Does not wait for the last item's tweens, which may still be running when the control
    // appears.
    if (_continueGo)
        _continueGo->SetActive(true);
}

void AnimationOfHTP::PlayAnimItem(Ref<Node> target) {
    Tweens::Kill(target);
    Tweens::Fade(target->GetComponent<Platform::CanvasGroup>(), 1, _playDur).SetOwner(Opening());
    // Relies on the shift made in PlayAnimation: taking the delta off again leads back to the
    // resting place. The drift lasts twice as long as the fade, by default 1 second against 0.5.
    Tweens::LocalMove(target, target->LocalPosition() - _contentDelta, 2 * _playDur).SetOwner(Opening());
}

void AnimationOfHTP::OnClose(bool isShutdown, const UserData& userData) {
    // An item that is left on its way would start from there next time, and creep further with every opening.
    for (const auto& [target, origin] : *_originPositions) {
        if (target) {
            target->SetLocalPosition(origin);
            // Removes the transparency along with its component; the next animated opening adds a
            // new one.
            NodeExtension::DestroyComponentImmediate<Platform::CanvasGroup>(target);
        }
    }
    BaseDialog::OnClose(isShutdown, userData);
}

REGISTER_COMPONENT(AnimationOfHTP);

} // namespace GameLogic
