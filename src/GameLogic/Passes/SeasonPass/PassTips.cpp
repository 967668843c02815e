/*
 * Shows a text bubble at a node or a screen point and closes it after a given time. The show
 * methods fill and place the bubble, then switch it on and start the timed hide. That one hide
 * timer is shared, so a newer call replaces the older deadline.
 */
#include "GameLogic/Passes/SeasonPass/PassTips.h"

#include "GameLogic/Camera/CameraHelper.h"
#include "GameLogic/Data/CounterExtension.h"
#include "GameLogic/Framework/Reward/RewardViews.h"
#include "GameLogic/Passes/SeasonPass/PassParts.h"
#include "Platform/Ui/Text.h"

namespace GameLogic {

using namespace PassParts;

namespace {

constexpr float TipsLift = 100;

} // namespace

void PassTips::Describe(Fields& fields) {
    fields("Back", _back)("tipObj", _tipObj)("rewardObj", _rewardObj)("Txt", _txt)("rewardUIs", _rewardUIs);
}

void PassTips::Show() {
    GetNode().SetActive(true);
}

// Leaves a pending timed hide running; HideImmediate cancels that as well.
void PassTips::Hide() {
    GetNode().SetActive(false);
}

bool PassTips::IsShown() const {
    return GetNode().ActiveSelf();
}

void PassTips::HideImmediate() {
    _hide.Cancel();
    Hide();
}

void PassTips::LazyHide(float delay) {
    _hide.Cancel();
    _hide = Timer::After(this, delay, [this] { Hide(); });
}

// For left, the bubble's x scale of -1 times the text's -1 gives 1, so the letters are not
// reversed.
void PassTips::Mirror(bool left) {
    const float x = left ? -1.0f : 1.0f;
    GetNode().SetLocalScale({x, 1});
    // The text turns with the bubble, and is turned back so as to read.
    if (_txt)
        _txt->GetNode().SetLocalScale({x, 1});
}

// Does not touch _tipObj or _rewardObj, so whichever was on stays on; a null target leaves the
// bubble where it was.
void PassTips::ShowTextAt(std::string_view text, bool left, Ref<Node> target, float showTime) {
    if (_txt)
        _txt->SetText(std::string(text));
    Mirror(left);
    if (target)
        GetNode().SetPosition(target->Position());
    Show();
    LazyHide(showTime);
}

void PassTips::ShowBubbleAt(std::string_view text, bool left, Ref<Node> target, float showTime) {
    ShowTextAt(text, left, target, showTime);
    SetShown(_tipObj, true);
    SetShown(_rewardObj, false);
}

void PassTips::ShowBubbleAt(std::string_view text, bool left, Ref<Node> target, float showTime, const Reward*) {
    ShowBubbleAt(text, left, target, showTime);
}

void PassTips::ShowTextAt(std::string_view text, bool left, Vec2 screenPosition, float showTime) {
    if (_txt)
        _txt->SetText(std::string(text));
    SetShown(_tipObj, true);
    SetShown(_rewardObj, false);
    Mirror(left);
    if (const Ref<Node> parent = GetNode().Parent())
        GetNode().SetLocalPosition(CameraHelper::ScreenToLocal_2D(*parent, screenPosition) + Vec2(0, TipsLift));
    Show();
    LazyHide(showTime);
}

// Null leaves the reward cells as they were.
void PassTips::RefreshReward(const Reward* reward) {
    if (!reward)
        return;
    UIRewardMgr::ShowRewards(_rewardUIs, CounterExtension::ToRewardItems(*reward, false));
}

REGISTER_COMPONENT(PassTips);

} // namespace GameLogic
