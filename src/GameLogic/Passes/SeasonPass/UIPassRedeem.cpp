/*
 * Takes a reward from the opening's data and keeps it until ShowReward or a tap drops it. Both
 * taps clear the reward and then close with the sound, while OnRewardClose closes without clearing
 * it.
 */
#include "GameLogic/Passes/SeasonPass/UIPassRedeem.h"
#include "GameLogic/Passes/SeasonPass/PassParts.h"

namespace GameLogic {

using namespace PassParts;

void UIPassRedeem::Describe(Fields& fields) {
    BaseDialog::Describe(fields);
    fields.Method("OnClickCloseBtn", this, &UIPassRedeem::OnClickCloseBtn);
    fields.Method("OnClickContinueBtn", this, &UIPassRedeem::OnClickContinueBtn);
    fields.Method("OnRewardClose", this, &UIPassRedeem::OnRewardClose);
}

void UIPassRedeem::OnOpen(const UserData& userData) {
    BaseDialog::OnOpen(userData);
    *_reward = TakeData<Reward>(userData);
}

void UIPassRedeem::OnClickCloseBtn() {
    // Cleared first, so RewardBody is already empty while the dialog closes.
    _reward->reset();
    CloseWithSound();
}

void UIPassRedeem::OnClickContinueBtn() {
    _reward->reset();
    CloseWithSound();
}

REGISTER_COMPONENT(UIPassRedeem);

} // namespace GameLogic
