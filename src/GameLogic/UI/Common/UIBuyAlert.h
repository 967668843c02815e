#pragma once

#include "GameLogic/UI/Common/UIAlert.h"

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
class UIBuyAlert : public BaseDialog {
public:
    void Describe(Fields& fields) override;

protected:
    void OnOpen(const UserData& userData) override;
    void AfterScaleAnimation(const UserData& userData) override;
    void OnClosed() override;

private:
    void RefreshView();
    void OnClickCloseBtn() { Answer(&BuyData::CloseAction); }
    void OnClickConfirmBtn() { Answer(&BuyData::ConfirmAction); }
    void OnClickCancelBtn() { Answer(&BuyData::CancelAction); }
    void Answer(std::function<void()> BuyData::*action);

    Ref<Node> _closeBtnObj;
    Ref<Node> _confirmBtnObj;
    Ref<Node> _cancelBtnObj;
    Ref<Text> _msgText1;
    Ref<Text> _msgText2;
    Ref<Text> _goodsCountText;
    Ref<Image> _iconGoods;
    Ref<Toggle> _toggleDontShowAgain;

    BuyData _data;
    bool _raisedDiamonds = false;
};

} // namespace GameLogic
