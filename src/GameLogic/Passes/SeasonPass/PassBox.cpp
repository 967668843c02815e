/*
 * Shows how many endless rewards wait and passes taps on to a listener, which does the claiming.
 * RefreshView derives what shows from one count. A claim hides the button at once, and the
 * server's claim reply triggers a refresh that settles the view.
 */
#include "GameLogic/Passes/SeasonPass/PassBox.h"

#include "GameLogic/Passes/SeasonPass/FashionDataHelper.h"
#include "GameLogic/Passes/SeasonPass/PassParts.h"
#include "GameProto/GenConfig/TbFashionPass.h"
#include "GameProto/Network/NetworkManager.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/Layout.h"
#include "Platform/Ui/Text.h"

namespace GameLogic {

using namespace PassParts;

void PassBox::Describe(Fields& fields) {
    fields("NumRoot", _numRoot)("TxtNum", _txtNum)("BtnClaim", _btnClaim)("BoxRoot", _boxRoot);
    fields("BoxLight", _boxLight)("boxTitleRect", _boxTitleRect);
    fields.Method("OnClaimClicked", this, &PassBox::OnClaimClicked);
    fields.Method("OnInfoClicked", this, &PassBox::OnInfoClicked);
}

void PassBox::OnStart() {
    if (_boxTitleRect)
        LayoutRebuilder::ForceRebuildLayoutImmediate(*_boxTitleRect);
    NetworkManager::AddEvent(CMD_FashionPassClaimReward, this,
                             [this](const S2C_FashionPassClaimReward&) { RefreshView(); });
}

// The handler registered in OnStart captures `this`, so it must not outlive the box.
void PassBox::OnDestroy() {
    NetworkManager::RemoveAllEvent(this);
}

void PassBox::RefreshView() {
    // The count is negative before the last normal level, which is why the tests below ask for
    // more than 0 and not merely for a value other than 0.
    const int n = FashionPassHelper::GetFashionPassInfo_C() ? FashionPassHelper::GetEndlessRewardCount_C() : 0;
    SetShown(_btnClaim, n > 0);
    SetShown(_numRoot, n > 0);
    if (_boxLight)
        _boxLight->SetEnabled(n > 0);
    // The count is hidden by a claim and must come back once rewards wait again: the box outlives an opening.
    if (_txtNum) {
        _txtNum->GetNode().SetActive(n > 0);
        _txtNum->SetText(std::to_string(n));
    }
}

void PassBox::OnClaimClicked() {
    // The listener is told first and the button hidden afterwards, so a refresh made during the
    // call cannot bring it back. It stays hidden until the next RefreshView.
    if (Listener)
        Listener->OnLoopClaim();
    SetShown(_btnClaim, false);
    if (_txtNum)
        _txtNum->GetNode().SetActive(false);
}

void PassBox::OnInfoClicked() {
    if (Listener && _boxRoot)
        Listener->OnLoopInfo(_boxRoot->Position());
}

REGISTER_COMPONENT(PassBox);

} // namespace GameLogic
