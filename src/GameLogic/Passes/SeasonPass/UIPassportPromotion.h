#pragma once

// The VIP track's offer.

#include "GameLogic/Framework/Forms/BaseDialog.h"
#include "Platform/Ui/Text.h"

namespace GameConfig {
struct DRStoreItem;
} // namespace GameConfig

namespace GameLogic {

/// Forms 845 and 846: the VIP track's offer, opened from the pass ("pass") or from its endless box ("endless"). There
/// are no payments, so its button shows the price and says so.
class UIPassportPromotion : public BaseDialog {
public:
    /// The pass's offer in the store, or null.
    static const GameConfig::DRStoreItem* PassPack();
    /// Its price as the buttons show it, "4.99"; empty without one.
    static std::string PriceText();

    const std::string& EnterParam() const { return _shown->enterParam; }

    virtual void RefreshView() {}
    virtual void OnClickBuyBtn();
    virtual void OnClickCloseBtn();
    void OnClickPrivacyBtn();
    void OnClickTermsBtn() {}
    void OnClickTerms2Btn() {}

    /// Fields: T_Title, T_SubTitle, T_Content, T_Desc, T_BtnText, T_liveCount, T_diamondCount.
    void Describe(Fields& fields) override;

protected:
    void OnOpen(const UserData& userData) override;

private:
    Ref<Text> _title, _subTitle, _content, _desc, _btnText, _liveCount, _diamondCount;
    struct Shown {
        /// Where the offer was opened from, as its purchase records it.
        std::string enterParam = "pass";
    };
    PerOpening<Shown> _shown{this};
};

} // namespace GameLogic
