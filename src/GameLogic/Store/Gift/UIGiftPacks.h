#pragma once

// The gift pack popups outside the store: the lives pack, the lucky bundle, the welcome gift and the picnic hamper.
// Each is a store offer found by its SKU row, shown with what it holds, its discount and a countdown.

#include "GameLogic/Framework/Forms/BaseDialog.h"
#include "GameLogic/Framework/Reward/RewardViews.h"
#include "GameLogic/Store/OfferDataHelpers.h"
#include "Platform/Scene/Templates.h"

#include <array>
#include <span>

namespace GameConfig {
struct DRStoreItem;
struct DRStoreSku;
} // namespace GameConfig

namespace Platform {
class Button;
class Image;
class Text;
} // namespace Platform

namespace GameLogic {

class UIGrayGroup;

/// One pack of a popup that offers several for money: its texts, its buy button, the root of its rewards, and the slot
/// that it shows. A template leaves out what its popup lacks: the welcome gift's packs have no former price, and the
/// lucky bundle's last pack no rewards.
struct GiftPack {
    Ref<Text> txtDiscount;
    Ref<Text> txtOldPrice;
    Ref<Text> txtNewPrice;
    Ref<Button> btnBuy;
    Ref<Node> rewardRoot;
    int slotId = 0;
};

/// What the gift pack popups share: the flag of an automatic opening, the "packpage_show" record, the open time kept
/// for the once-a-day opening, and a countdown that ticks each second while it is open.
class GiftPackDialog : public BaseDialog {
public:
    void Describe(Fields& fields) override;

protected:
    /// `saver` is none for a popup that keeps its open time otherwise.
    GiftPackDialog(const char* pageName, std::optional<GiftDataHelper::SaveOpenTime> saver)
        : _pageName(pageName), _saver(saver) {}

    void OnOpen(const UserData& userData) override;

    /// Keeps when the popup opened, for its once-a-day opening: after the record and before the fill.
    virtual void SaveOpenTime();
    virtual void RefreshView() = 0;
    virtual void OnTimeDownTick() = 0;
    void OnClickClose();

    bool IsAutoOpen() const { return *_bIsAutoOpen; }

    /// Packs 1 to N as "txtDiscount1", "txtOldPrice1" (when `withOldPrice`), "txtNewPrice1", "btnBuy1" and, for the
    /// first `withRewards` packs, "rewardRoot1"; at most four.
    static void DescribePacks(Fields& fields, std::span<GiftPack> packs, bool withOldPrice, int withRewards);
    /// Each pack's button buys what the pack shows, after the click.
    void BindPacks(std::span<GiftPack> packs);
    /// Shows the pack's offer of the SKU row, its price and its rewards from the prefab; keeps its slot. Null, and
    /// the slot 0, without an offer.
    static StoreDataHelper::Offer ShowPack(GiftPack& pack, const DRStoreSku* sku, const TemplateRef& rewardPrefab,
                                           bool withInfo);

public:
    /// The SKU row of a product key, or null.
    static const DRStoreSku* Sku(const std::string& productKey);
    /// Destroys the root's cells and makes one from the prefab for each reward of the offer, counters and goods.
    static void FillRewards(const Ref<Node>& root, const TemplateRef& prefab, const StoreItemInfo& offer,
                            bool withInfo);

private:
    const char* _pageName;
    std::optional<GiftDataHelper::SaveOpenTime> _saver;
    PerOpening<bool> _bIsAutoOpen{this};
    Timer _timeDownTimer;
};

/// One stage of the lives pack: its rewards, its price in diamonds, and "sold" once its stock is gone.
class UIGiftEnergyItem : public Component {
public:
    void Describe(Fields& fields) override;

    /// Fills the stage with the offer of the SKU row; without the row or its offer the stage keeps its template.
    void SetData(const DRStoreSku* sku, bool isAutoOpen);
    bool CanBuy() const { return _canBuy; }
    /// The slot this stage offers, or 0.
    int SlotId() const { return _slotId; }

private:
    void UpdateState(const StoreItemInfo& offer);
    void OnClickBuy();

    Ref<Text> _txtDiscount;
    Ref<Text> _txtOldPrice;
    Ref<Text> _txtNewPrice;
    Ref<Node> _objPrice;
    Ref<Node> _objSold;
    Ref<Button> _btnBuy;
    Ref<UIGrayGroup> _grayGroup;
    Ref<Node> _rewardRoot;
    TemplateRef _rewardPrefab;
    bool _canBuy = false;
    bool _bIsAutoOpen = false;
    int _slotId = 0;
};

/// The lives pack, for diamonds, with the time until the lives are full. It is never opened by itself: its entry
/// shows on a day on which it has been opened, and opening it tells the main screen so.
class UIGiftEnergy : public GiftPackDialog {
public:
    UIGiftEnergy() : GiftPackDialog("UIGiftEnergy", std::nullopt) {}
    void Describe(Fields& fields) override;

    /// Seconds until the lives are full, from the cached player info and tick; 0 when they are.
    static int64_t GetLiveRecoverTime();

    /// Buys a stage's offer: diamonds, or the store when they are lacking. Only the reply for that slot is heard.
    void Buy(int slotId);

protected:
    void OnInit(const UserData& userData) override;
    void OnOpen(const UserData& userData) override;
    /// Through the entry refresh, which also tells the main screen when the entry is due to show.
    void SaveOpenTime() override { NeedRefreshGiftIcon(); }
    void RefreshView() override;
    void OnTimeDownTick() override;

private:
    void NeedRefreshGiftIcon();
    void OnStoreBuyHandler(const S2C_StoreBuy& reply);

    Ref<UIGiftEnergyItem> _stage1;
    Ref<UIGiftEnergyItem> _stage2;
    Ref<UIGiftEnergyItem> _stage3;
    Ref<Text> _txtCd;
    std::string _timeKey;

    struct Buying {
        int slotId = 0;
    };
    PerOpening<Buying> _buying{this};
};

/// Packs for money, each with its discount label and the first ones with their rewards: the lucky bundle, the welcome
/// gift and the hamper. At most four.
class GiftPackList : public GiftPackDialog {
public:
    void Describe(Fields& fields) override;

protected:
    /// How many packs there are, whether they show a former price, how many list their rewards, and whether a goods
    /// reward carries its info button.
    struct Layout {
        int packs = 0;
        bool withOldPrice = false;
        int withRewards = 0;
        bool withInfo = false;
    };
    GiftPackList(const char* pageName, GiftDataHelper::SaveOpenTime saver, Layout layout)
        : GiftPackDialog(pageName, saver), _layout(layout) {}

    void OnInit(const UserData& userData) override;
    /// Packs 1 to N, each from its SKU row.
    void RefreshView() override;

    /// The SKU row of pack 1 to N; null for any other index.
    virtual const DRStoreSku* PackSku(int index) const = 0;
    /// The discount label of a pack, from its store item row.
    virtual std::string DiscountText(const DRStoreItem& row) const = 0;

    Ref<Text> _txtCd;

private:
    std::span<GiftPack> Packs() { return std::span(_packs).first(_layout.packs); }
    void SetData(GiftPack& pack, const DRStoreSku* sku);

    Layout _layout;
    TemplateRef _rewardPrefab;
    std::array<GiftPack, 4> _packs;
};

/// The lucky bundle: four packs for money, the first three with their rewards, until the end of the day.
class UIGiftLuck : public GiftPackList {
public:
    UIGiftLuck()
        : GiftPackList("UIGiftLuck", GiftDataHelper::SaveOpenUIGiftLuckTime,
                       {.packs = 4, .withOldPrice = true, .withRewards = 3, .withInfo = true}) {}

protected:
    const DRStoreSku* PackSku(int index) const override;
    std::string DiscountText(const DRStoreItem& row) const override;
    void OnTimeDownTick() override;
};

/// One reward of a welcome or hamper pack: the reward cell, whose template writes infinite lives and diamonds in
/// count texts of their own.
class GiftNewPlayerReward : public UIRewardBase {
public:
    /// Fields: icon, normalText, infiniteText, diamondText.
    void Describe(Fields& fields) override;
    void SetData(int type, int id, int count) { SetDataProvider(static_cast<RewardType>(type), id, count); }
};

/// Three packs for money with their rewards and a discount, and the time left: the welcome gift and the hamper. Their
/// reward cells are `GiftNewPlayerReward`s, filled as any reward cell.
class GiftPackTrio : public GiftPackList {
protected:
    GiftPackTrio(const char* pageName, GiftDataHelper::SaveOpenTime saver)
        : GiftPackList(pageName, saver, {.packs = 3, .withOldPrice = false, .withRewards = 3, .withInfo = false}) {}

    /// The packs, then the countdown.
    void RefreshView() override;
    std::string DiscountText(const DRStoreItem& row) const override;
    void OnTimeDownTick() override;
    virtual int64_t RemainSeconds() const = 0;
};

class UIGiftNewPlayer : public GiftPackTrio {
public:
    UIGiftNewPlayer() : GiftPackTrio("UIGiftNewPlayer", GiftDataHelper::SaveOpenUINewPlayerTime) {}

protected:
    const DRStoreSku* PackSku(int index) const override;
    int64_t RemainSeconds() const override { return GiftDataHelper::GetGiftNewPlayerRemainSecond(); }
};

/// The hamper offers three packs in its first round and three others in every later one.
class UIGiftTravelPack : public GiftPackTrio {
public:
    UIGiftTravelPack() : GiftPackTrio("UIGiftTravelPack", GiftDataHelper::SaveOpenUITravelPackTime) {}

    /// The product key of pack 1 to 3 in the round; empty for any other index.
    static std::string GetShopId_GiftTravelPack(int index, int round);

protected:
    void OnOpen(const UserData& userData) override;
    const DRStoreSku* PackSku(int index) const override;
    int64_t RemainSeconds() const override { return GiftDataHelper::GetGiftTravelPackRemainSecond(); }

private:
    /// The round of travel packs that the opening offers.
    PerOpening<int> _curRound{this};
};

} // namespace GameLogic
