/*
 * Checks the limited-gift popup against gifts that the tests push as server messages. The
 * constructor finishes the consent flow and stocks the store offer that the gifts sell; a test
 * then calls SetGifts before it opens the popup. Results are read back from scene nodes by path
 * and from the recorded events, after frames have been stepped for scrolls and clocks.
 */
#include "GameBase/Utils.h"
#include "GameLogic/Ads/AdManager.h"
#include "GameLogic/Store/LimitGift/UILimitGift.h"
#include "Platform/Core/Time.h"
#include "Platform/Ui/Button.h"
#include "Support/GameLogic/HomeTest.h"
#include "Support/Pointer.h"
#include "Support/Screenshot.h"

namespace Testing {
namespace {

using GameLogic::UILimitGift;
using GameLogic::UILimitGiftData;

/// Limited gifts for the pouch of the store (slot 2201).
class LimitGift : public HomeTest {
protected:
    LimitGift() {
        AdManager::Instance().Init();
        EXPECT_TRUE(StepUntil([] { return AdManager::Instance().IsConsentFlowFinished(); }));
        // The gifts name this offer by its slot in ShopId, and its CostMoney gives the $1.99 on
        // the pay button.
        Push<S2C_StoreData>(
            CMD_StoreData,
            "InfoList { SlotId: 2201 ItemId: 220101 CostType: StoreCost_Money CostMoney: 1.99 ItemType: 2 "
            "LeftNum: 1 Reward { Counter { Diamond: 200 } Goods { key: 100101 value: 1 } } }");
    }

    /// Gifts 7, 8, 9 ... that end after these seconds.
    static void SetGifts(std::initializer_list<int> endsIn) {
        // Each gift started a minute ago, so whether it runs depends on its end alone.
        // SetGifts({-5, 3600}) makes gift 7, which ended five seconds ago, and gift 8, which runs
        // for another hour.
        const int64_t now = Utils::GetServerSeconds();
        std::string text;
        int id = 7;
        for (const int seconds : endsIn)
            text += fmt::format("GiftList {{ Id: {} ShopId: 2201 StartTime: {} EndTime: {} }} ", id++, now - 60,
                                now + seconds);
        Push<S2C_LimitGiftData>(CMD_LimitGiftData, text);
    }
    static Ref<UILimitGift> Popup() { return UIExtension::GetUIForm<UILimitGift>(EUIFormType::UILimitGift); }
    static bool Shown(std::string_view path) { return IsShown(fmt::format("UILimitGift(Clone)/Toolbar/{}", path)); }
    static Ref<RecyclableScrollRect> List() {
        return NodeAt("UILimitGift(Clone)/Panel/List")->GetComponent<RecyclableScrollRect>();
    }
    // Looks for the first dot that is on. With none on it gives -1, which is no page, so a
    // comparison then fails.
    static int DotOn() {
        const Ref<Node> dots = NodeAt("UILimitGift(Clone)/Toolbar/Dots");
        for (int index = 0; index < dots->ChildCount(); ++index) {
            if (dots->Child(index)->GetComponent<Toggle>()->IsOn())
                return index;
        }
        return -1;
    }
};

TEST_F(LimitGift, AGiftThatHasEndedClosesThePopupAtOnceAndRecordsNothing) {
    // Gift 8 still has an hour, so the popup closes because the gift that it was asked for has
    // ended, not because there is none to show.
    SetGifts({-5, 3600});
    Open(EUIFormType::UILimitGift, UILimitGiftData::Create(7, true, {}));
    EXPECT_FALSE(IsOpen(EUIFormType::UILimitGift));
    EXPECT_TRUE(events.Find("limit_gift_ui_open_auto").empty());
    EXPECT_TRUE(events.Find("limit_gift_ui_open_click").empty());
}

TEST_F(LimitGift, OneGiftHasNoToolbarAndRefusesDrags) {
    int closed = 0;
    SetGifts({3600});
    // True goes with an automatic opening, recorded as limit_gift_ui_open_auto; the paging test
    // opens without data and is recorded as limit_gift_ui_open_click.
    Open(EUIFormType::UILimitGift, UILimitGiftData::Create(7, true, [&] { ++closed; }));
    ASSERT_TRUE(IsOpen(EUIFormType::UILimitGift));
    EXPECT_EQ(events.Find("limit_gift_ui_open_auto").at(0)["gift_id"], 7);
    EXPECT_FALSE(IsShown("UILimitGift(Clone)/Toolbar"));
    const float before = List()->Content()->AnchoredPosition().x;
    Drag(CenterOf("UILimitGift(Clone)/Panel/List"), CenterOf("UILimitGift(Clone)/Panel/List") - Vec2(300, 0));
    EXPECT_EQ(List()->Content()->AnchoredPosition().x, before);
    EXPECT_EQ(TextAt("UILimitGift(Clone)/Panel/List/Viewport/Content/LimitGiftPage/Panel/Pay/Label"), "$1.99");
    Screenshot("limit_gift");

    Tap("UILimitGift(Clone)/Panel/List/Viewport/Content/LimitGiftPage/Panel/Close");
    Settle();
    EXPECT_FALSE(IsOpen(EUIFormType::UILimitGift));
    EXPECT_EQ(closed, 1) << "the chain's action, so that it shows the next";
}

TEST_F(LimitGift, PagesThroughThreeGiftsByButtonsAndDrags) {
    SetGifts({3600, 7200, 10800});
    Open(EUIFormType::UILimitGift);
    EXPECT_EQ(events.Find("limit_gift_ui_open_click").at(0)["gift_id"], 7) << "the first listed, the soonest to end";
    const struct { bool left, right; } atPage[] = {{false, true}, {true, true}, {true, false}};
    const auto expectPage = [&](int page) {
        SCOPED_TRACE(page);
        EXPECT_EQ(Popup()->CurViewIndex(), page);
        EXPECT_EQ(Shown("Left"), atPage[page].left);
        EXPECT_EQ(Shown("Right"), atPage[page].right);
        EXPECT_EQ(DotOn(), page);
    };
    EXPECT_EQ(NodeAt("UILimitGift(Clone)/Toolbar/Dots")->ChildCount(), 3);
    expectPage(0);

    Tap("UILimitGift(Clone)/Toolbar/Right");
    EXPECT_TRUE(Popup()->IsBreakClick());
    // The handler is called directly, so the click reaches the popup without passing through touch
    // input. The index already stands at 1 when the scroll begins, and would be 2 if this click
    // counted.
    Popup()->GetNode().Find("Toolbar/Right")->GetComponent<Button>()->onClick();
    EXPECT_EQ(Popup()->CurViewIndex(), 1) << "a click during the scroll is ignored";
    StepSeconds(0.4f);
    EXPECT_FALSE(Popup()->IsBreakClick());
    EXPECT_EQ(List()->FirstVisibleIndex(), 1);
    expectPage(1);

    Tap("UILimitGift(Clone)/Toolbar/Right");
    StepSeconds(0.4f);
    expectPage(2);
    Screenshot("limit_gift_pages");

    const Vec2 middle = CenterOf("UILimitGift(Clone)/Panel/List");
    Drag(middle, middle + Vec2(200, 0));
    StepSeconds(0.4f);
    expectPage(1);
    Drag(middle, middle - Vec2(200, 0));
    StepSeconds(0.4f);
    expectPage(2);
}

TEST_F(LimitGift, APageCountsDownToZeroAndNoFurther) {
    SetGifts({3});
    Open(EUIFormType::UILimitGift);
    const std::string clock =
        "UILimitGift(Clone)/Panel/List/Viewport/Content/LimitGiftPage/Panel/Clock/Countdown/Label";
    EXPECT_EQ(TextAt(clock), Utils::FormatSeconds(3, true));
    // The gift has 3 seconds left, so a shift of 8 goes about 5 past its end, where a count
    // without a floor would be negative. The frames after it cover more than a second, which gives
    // the label time to be renewed.
    WallClock::Shift(8);
    StepSeconds(1.1f);
    EXPECT_EQ(TextAt(clock), "00:00:00");
}

} // namespace
} // namespace Testing
