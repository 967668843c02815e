#pragma once

#include "GameLogic/Framework/Common/UIAlert.h"

namespace Platform {
class Image;
}

namespace GameLogic {

struct BuyData {
    UIAlertMode AlertMode = UIAlertMode::TEXT_CONFIRM_CANCEL_CLOSE;
    int GoodsId = 0;
    int BuyCount = 0;
    std::function<void()> ConfirmAction;
    std::function<void()> CancelAction;
    std::function<void()> CloseAction;
    /// Carried for the caller.
    std::string Reason;
    /// As in `UIAlertData`.
    std::string DontShowAgainKey;
};

/// Asks before goods are bought for diamonds; the confirm action does the buying. It opens with a `BuyData`.
class UIBuyAlert : public AlertDialog<BuyData> {
public:
    void Describe(Fields& fields) override;

protected:
    void AfterScaleAnimation(const UserData& userData) override;
    void OnClosed() override;

private:
    void RefreshView() override;

    Ref<Text> _msgText1;
    Ref<Text> _msgText2;
    Ref<Text> _goodsCountText;
    Ref<Image> _iconGoods;

    /// This opening has lifted the diamond counter above the dim.
    PerOpening<bool> _raisedDiamonds{this, Forgotten::AtClose};
};

} // namespace GameLogic
