#pragma once

#include "GameLogic/Screw/UI/UIScrewTopBar.h"

namespace Platform {
class Image;
class SkeletonAnimation;
class Text;
} // namespace Platform

namespace GameConfig {
struct DRScrewBuyTool;
}

namespace pb {
class S2C_ScrewBuyTool;
class S2C_StoreBuy;
} // namespace pb

namespace GameLogic {

class UIMoreLiveBanner;

/// One pack of the tool dialog: so many of the tool, for a price or for an ad.
class ScrewBuyToolItem : public Component {
public:
    /// Shows the pack, unless it is one for an ad and no more of those are allowed.
    void InitItem(const DRScrewBuyTool& config);
    void Describe(Fields& fields) override;

private:
    void ClickBuyBtnEvent();
    void OnClickAdBtn();

    Ref<Image> _toolImg;
    Ref<Text> _toolNum;
    Ref<Node> _buyBtn;
    Ref<Node> _adBtn;
    Ref<Text> _buyTxt;
    Ref<Node> _diamondGo;

    const DRScrewBuyTool* _config = nullptr;
};

/// Sells the tool whose button was tapped with none left in the bag.
class UIScrewBuyTool : public BaseDialog {
public:
    struct Data {
        int goodId = 0;
        /// Runs when the popup with the bought goods closes.
        std::function<void()> callback{};
    };

    // For the items. From either until its outcome the dialog ignores taps, so that nothing is paid twice.
    void BuyPack(const DRScrewBuyTool& pack);
    void WatchAdForPack(const DRScrewBuyTool& pack);

    void Describe(Fields& fields) override;

protected:
    void OnInit(const UserData& userData) override;
    void OnOpen(const UserData& userData) override;
    void OnClose(bool isShutdown, const UserData& userData) override;
    void AfterScaleAnimation(const UserData& userData) override;

private:
    enum class State { Offering, WatchingAd, Buying };

    Ref<ScrewBuyToolItem> GetItemByIndex(std::size_t index);
    void RefreshBanners();
    void DisposeBanners();
    void SendBuyTool(const DRScrewBuyTool& pack);
    void ScrewBuyToolEvent(const pb::S2C_ScrewBuyTool& reply);
    void OnStoreBuy(const pb::S2C_StoreBuy& reply);
    void OnClickCloseBtn();

    Ref<Node> _itemRoot;
    Ref<Text> _goodName;
    Ref<SkeletonAnimation> _toolAnimation;
    Ref<UIMoreLiveBanner> _uiMoreLiveBanner;
    Ref<UIMoreLiveBanner> _starterPackUIMoreLiveBanner;

    struct Shown {
        Data data;
        State state = State::Offering;
    };

    PerOpening<Shown> _shown{this};
    std::vector<Ref<ScrewBuyToolItem>> _itemList;
    TopBarLoan _counters;
};

} // namespace GameLogic
