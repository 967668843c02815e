#pragma once

// A reward of the pass, held until it is shown.

#include "GameLogic/Framework/Forms/BaseDialog.h"
#include "GameProto/Network/Messages.h"

namespace GameLogic {

/// Holds a reward until it is shown; only `OnRewardClose` closes it.
class UIPassRedeem : public BaseDialog {
public:
    const std::optional<Reward>& RewardBody() const { return *_reward; }
    void ShowReward() { _reward->reset(); }
    void OnRewardClose() { Close(); }
    void OnClickCloseBtn();
    void OnClickContinueBtn();
    void Describe(Fields& fields) override;

protected:
    void OnOpen(const UserData& userData) override;

private:
    /// The opening's reward, until it is shown or dismissed.
    PerOpening<std::optional<Reward>> _reward{this};
};

} // namespace GameLogic
