/*
 * Opens ten offer popups on two screen shapes and in two languages, and checks that the texts
 * shown fit their boxes. ShippedOffer builds store offers from the shipped tables, and SetUpPlayer
 * pushes them with the gift, piggy bank and limited-gift data. The test reboots for each screen,
 * sets the player up anew, then opens, measures, photographs and closes one popup at a time.
 */
#include "GameBase/Utils.h"
#include "GameLogic/LocalServer/LocalStorageManager.h"
#include "GameLogic/LocalServer/Rows/StoreRows.h"
#include "GameLogic/Store/LimitGift/UILimitGift.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/GenConfig/TbStore.h"
#include "GameProto/GenConfig/TbStoreItem.h"
#include "Platform/Render/Camera.h"
#include "Platform/Text/Localization.h"
#include "Platform/Ui/Text.h"
#include "Support/GameLogic/HomeTest.h"
#include "Support/Screenshot.h"

namespace Testing {
namespace {

using LocalStorage::LocalStorageManager;
using LocalStorage::LocalStoreItemInfo;

/// The slots of the shipped offers that the popups show.
constexpr int ShownSlots[] = {2201, 2202, 2203, 2301, 2302, 2303, 2401, 2402, 2403,
                              2404, 2501, 2601, 2701, 2702, 2801, 2802, 2803, 2901};

/// The store offer of a slot as the local server puts it on sale, from the first price step of the shipped rows.
StoreItemInfo ShippedOffer(int slotId) {
    const DRStore* store = TableMgr::Table().TbStore().GetOrDefault(slotId);
    const auto& items = TableMgr::Table().TbStoreItem().DataList();
    // Takes the first row of the slot in table order, so the order of the rows decides which price
    // step is shown.
    const auto item = std::ranges::find(items, slotId, &DRStoreItem::SlotId);
    // Both lookups can come back empty, so they are checked before either row is read, and the
    // error names the slot.
    if (!store || item == items.end())
        throw std::runtime_error(fmt::format("no shipped offer in slot {}", slotId));
    LocalStoreItemInfo offer;
    offer.InitByDrData(*store, *item);
    // The cost comes from the local server's own reading of the row, so that type, amount, money
    // and goods agree with what it would sell.
    const auto cost = LocalStorageManager::StoreItemGetCostInfo(*item);
    offer.costType = cost.type;
    offer.costCnt = cost.count;
    offer.costMoney = cost.money;
    offer.costGoodsId = cost.goodsId;
    offer.leftNum = offer.totalNum = 1;
    return offer.ToProto();
}

/// Every offer popup with the shipped offers, as a player sees them on the day that they all run.
class OfferPopups : public HomeTest {
protected:
    void SetUpPlayer() {
        Connect();
        ReachLevel(25);
        SetCounters("Live: 3 Diamond: 500 Coin: 2000");
        S2C_StoreData store;
        for (const int slot : ShownSlots)
            *store.add_infolist() = ShippedOffer(slot);
        // The message is already built, so it is fired as it is, where the calls to Push below
        // start from text.
        NetworkManager::Instance().FireEventLocal(CMD_StoreData, store);

        const int64_t now = Utils::GetServerSeconds();
        std::string daily;
        for (const int slot : {2201, 2202, 2203})
            daily += fmt::format("DailyGiftInfos {{ SlotId: {} ShowTs: {} }} ", slot, now - 60);
        // In the format, {0} is the common end, one second short of three days away, {1} the daily
        // gifts and {2} the common start, a minute ago.
        Push<S2C_PlayerGiftData>(
            CMD_PlayerGiftData,
            fmt::format("GiftInfo {{ NewPlayerEndTs: {0} {1} TravelInfo {{ ShowTs: {2} EndTs: {0} }} "
                        "StarterPackInfo {{ ShowTs: {2} EndTs: {0} }} }}",
                        now + 3 * 86400 - 1, daily, now - 60));
        Push<S2C_PiggyBankInfo>(CMD_PiggyBankInfo,
                                fmt::format("PiggyBankInfo {{ PiggyBankDiamond: 420 CanBuyPiggyBank: true StartTime: "
                                            "{} EndTime: {} Round: 1 }}",
                                            now - 60, now + 20 * 3600));
        std::string gifts;
        // The gifts get ids 1 to 3 and end a second apart: slot 2201 ends 18001 seconds from now
        // and 2202 after 18002. No two ends are equal, so their order is fixed.
        for (const int slot : {2201, 2202, 2203})
            gifts += fmt::format("GiftList {{ Id: {} ShopId: {} StartTime: {} EndTime: {} }} ", slot - 2200, slot,
                                 now - 60, now + slot - 2200 + 5 * 3600);
        Push<S2C_LimitGiftData>(CMD_LimitGiftData, gifts);
    }

    /// The texts of the open form that are shown and do not fit their boxes.
    static std::vector<std::string> TextsThatOverflow(EUIFormType form) {
        std::vector<std::string> overflowing;
        for (const Ref<Text>& text : UIExtension::GetUIForm(form)->GetNode().GetComponentsInChildren<Text>()) {
            // Hidden texts are passed over, since a player doesn't see them. The node's name and
            // the text go into the list so that a failure says what is too long.
            if (text->GetNode().ActiveInHierarchy() && !text->Layout().fits)
                overflowing.push_back(fmt::format("{} \"{}\"", text->DebugName(), text->GetText()));
        }
        return overflowing;
    }
};

TEST_F(OfferPopups, HoldTheirTextsOnPhoneAndTabletInBothLanguages) {
    const struct {
        const char* name;
        EUIFormType form;
    } popups[] = {
        {"ad_preview", EUIFormType::UIAdPreview},    {"no_ads", EUIFormType::UIGiftNoAd},
        {"starter", EUIFormType::UIGiftStarterPack}, {"new_player", EUIFormType::UIGiftNewPlayer},
        {"luck", EUIFormType::UIGiftLuck},           {"travel", EUIFormType::UIGiftTravelPack},
        {"energy", EUIFormType::UIGiftEnergy},       {"piggy", EUIFormType::UIPiggyBank},
        {"daily", EUIFormType::UIGiftDaily},         {"limit", EUIFormType::UILimitGift},
    };
    // The shots are 720 x 1280 and 768 x 1024.
    const struct {
        const char* name;
        Vec2 shape;
        float width;
    } screens[] = {{"phone", Phone, 720}, {"tablet", Tablet, 768}};
    for (const auto& screen : screens) {
        Reboot(screen.shape);
        // The reboot takes the connection and the pushed data with it, so the player is set up
        // after it.
        SetUpPlayer();
        for (const std::string_view language : {Localization::English, Localization::ChineseTraditional}) {
            Localization::SetLanguage(language);
            for (const auto& popup : popups) {
                SCOPED_TRACE(fmt::format("{} {} {}", popup.name, screen.name, language));
                ASSERT_TRUE(Open(popup.form, true));
                StepSeconds(1);
                EXPECT_THAT(TextsThatOverflow(popup.form), testing::IsEmpty());
                if (popup.form == EUIFormType::UILimitGift) {
                    // The list clips its pages, and the page's title ribbon stands above its panel.
                    const Rect clip = Scene::Find("UILimitGift(Clone)/Panel/List/Viewport")->WorldRect();
                    const Rect title = Scene::Find("UILimitGift(Clone)/Panel/List/Viewport/Content")
                                           ->Child(0)
                                           ->Find("Panel/Title")
                                           ->WorldRect();
                    // Both are upright rectangles, so the title lies inside when its two opposite
                    // corners do.
                    EXPECT_TRUE(clip.Contains(title.min) && clip.Contains(title.max)) << "the title is cut off";
                }
                // The scale brings the shot to the wanted width: a screen 1080 wide would be
                // scaled by 720 / 1080, or two thirds, for the phone.
                Screenshot(fmt::format("offers_{}_{}_{}", popup.name, screen.name,
                                       language == Localization::English ? "en" : "zh"),
                           screen.width / static_cast<float>(Screen::Width()));
                UIExtension::CloseUIForm(popup.form);
                Settle();
            }
        }
    }
}

} // namespace
} // namespace Testing
