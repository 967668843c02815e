#pragma once

#include "GameLogic/Framework/Forms/BaseDialog.h"

#include <vector>

namespace Platform {
class Text;
}

namespace GameLogic {

class UIRewardBase;

/// The one starter pack, for money: its diamonds and goods, whether it was bought, its discount and its time left.
class UIGiftStarterPack : public BaseDialog {
public:
    static constexpr int StarterPackItemId = 290101;

    void Describe(Fields& fields) override;

protected:
    void OnOpen(const UserData& userData) override;

private:
    void RefreshView();
    void OnTimeDownTick();
    void OnClickClose();
    void OnClickBuy();

    Ref<Text> _txtOldPrice;
    Ref<Text> _txtNewPrice;
    Ref<Text> _txtRewardCoin;
    std::vector<Ref<UIRewardBase>> _rewardItems;
    Ref<Text> _avaiableTxt;
    Ref<Text> _timeTxt;
    Ref<Text> _discoundTxt;

    int _storeItemId = StarterPackItemId;
    PerOpening<bool> _bIsAutoOpen{this};
    Timer _timeDownTimer;
};

} // namespace GameLogic
