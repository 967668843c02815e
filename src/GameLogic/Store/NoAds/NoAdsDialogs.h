#pragma once

#include "GameLogic/Framework/Forms/BaseDialog.h"

#include <string>
#include <vector>

namespace Platform {
class Text;
}

namespace GameLogic {

class UIRewardBase;

/// Tells the player once that ads are coming, and leads to the offer that removes them.
class UIAdPreview : public BaseDialog {
public:
    static constexpr const char* SaveOpenKey = "UIAdPreviewOpen";

    /// The no-ads offer may be shown and the preview has not been.
    static bool IsNeedAutoOpen();
    static bool HasOpenRecord();
    static void SaveOpenRecord();

    void Describe(Fields& fields) override;

protected:
    void OnOpen(const UserData& userData) override;

private:
    void OnClickCloseBtn();
    void OnClickAdsBtn();
};

/// The offer that removes interstitial and banner ads, with what else it gives. Opened with `true` by the main screen's
/// chain, with nothing or `false` by the player.
class UIGiftNoAd : public BaseDialog {
public:
    void Describe(Fields& fields) override;

protected:
    void OnInit(const UserData& userData) override;
    void OnOpen(const UserData& userData) override;

private:
    void RefreshView();
    void OnClickClose();
    void OnClickPay();

    Ref<Text> _txtOldPrice;
    Ref<Text> _txtNewPrice;
    Ref<Text> _txtRewardCoin;
    std::vector<Ref<UIRewardBase>> _rewardItems;

    /// The store-SKU row of the offer, read once.
    std::string _productKey;
    PerOpening<bool> _bIsAutoOpen{this};
};

} // namespace GameLogic
