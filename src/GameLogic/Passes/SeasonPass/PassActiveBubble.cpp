/*
 * Shows a small panel of rewards and takes it down again with a single delayed call. Each show
 * replaces the pending hide, so the latest one decides when the bubble goes. Filling it with
 * rewards is a separate step that neither shows it nor touches the timer.
 */
#include "GameLogic/Passes/SeasonPass/PassActiveBubble.h"

#include "GameLogic/Camera/CameraHelper.h"
#include "GameLogic/Framework/Reward/RewardViews.h"
#include "GameLogic/Framework/UIExtension/UIExtension.h"
#include "GameLogic/Passes/SeasonPass/FashionDataHelper.h"
#include "Platform/Ui/Image.h"

namespace GameLogic {

void PassActiveBubble::Describe(Fields& fields) {
    fields("Back", _back)("Content", _content)("rewardUIs", _rewardUIs);
    fields.Method("OnActivateClicked", this, &PassActiveBubble::OnActivateClicked);
}

void PassActiveBubble::Show(float delayHide) {
    GetNode().SetActive(true);
    // Without this, the timer of an earlier show would hide the bubble too soon.
    _hide.Cancel();
    _hide = Timer::After(this, delayHide, [this] { Hide(); });
}

void PassActiveBubble::ShowAtWorldPos(Vec2 position, float delayHide) {
    Show(delayHide);
    GetNode().SetPosition(position);
}

void PassActiveBubble::ShowAt(Ref<Node> target, float delayHide) {
    Show(delayHide);
    // The position is worked out in the parent's space, so it needs a parent as well as a target.
    if (target && GetNode().Parent())
        GetNode().SetLocalPosition(CameraHelper::GetLocalPosition_2D(*GetNode().Parent(), *target));
}

void PassActiveBubble::HideImmediate() {
    if (!GetNode().ActiveSelf())
        return;
    _hide.Cancel();
    Hide();
}

void PassActiveBubble::Hide() {
    GetNode().SetActive(false);
}

void PassActiveBubble::SetRewards(const std::vector<RewardItem>& list) {
    UIRewardMgr::ShowRewards(_rewardUIs, list);
    AdjustContentSize(static_cast<int>(list.size()));
}

void PassActiveBubble::AdjustContentSize(int count) {
    if (!_back)
        return;
    // Five rewards give 300 + 100 * 3 = 600; the height is kept as it is.
    const float width = count < 3 ? BaseWidth : BaseWidth + WidthPerReward * static_cast<float>(count - 2);
    Node& back = _back->GetNode();
    back.SetSizeDelta({width, back.SizeDelta().y});
}

void PassActiveBubble::OnActivateClicked() {
    // Level 0 is also the answer before any pass state has arrived, so that case leads to the
    // unlock form too. Levels other than 0 and 1 open nothing.
    switch (FashionPassHelper::GetVipLevel()) {
    case 1:
        UIExtension::OpenUIForm(EUIFormType::UIPassUpgrade, std::string("endless"));
        break;
    case 0:
        UIExtension::OpenUIForm(EUIFormType::UIPassUnlock, std::string("endless"));
        break;
    default:
        break;
    }
}

REGISTER_COMPONENT(PassActiveBubble);

} // namespace GameLogic
