/*
 * Opens countdown dialogs whose skip is paid for in diamonds and checks the price, the payment,
 * the closing at the end of the time, the ad button and the tick that stops the question for the
 * day. The tests build their data with one helper, whose confirm action records a price in a list
 * on the fixture, so an empty list means that nothing was paid. Where a test closes a dialog
 * itself, it settles before it opens the next.
 */
#include "GameLogic/Data/TableConfigHelper.h"
#include "GameLogic/Framework/Common/UICountdownDialog.h"
#include "GameMain/GameModule.h"
#include "Platform/Storage/KeyValueStore.h"
#include "Support/GameLogic/HomeTest.h"
#include "Support/Screenshot.h"

namespace Testing {
namespace {

constexpr const char* SkipKey = "skip_test_not_today";

class CountdownDialog : public HomeTest {
protected:
    /// A countdown with that much left, whose skip is paid for with diamonds as a feature would pay.
    CountdownData Skip(int64_t secondsLeft, int cap = 0) {
        // The end is an absolute server second, so the dialog counts down on its own from here.
        // The confirm action prices the seconds given to this call, not those left at the tap:
        // Skip(600) records 8 however long the dialog has stood open.
        return {.Title = "Bake the pie",
                .Content = "Take it out of the oven now?",
                .IsShowToggle = true,
                .ToggleKey = SkipKey,
                .Time = Utils::GetServerSeconds() + secondsLeft,
                .ConfirmAction = [this, secondsLeft, cap] { paid.push_back(PriceFor(secondsLeft, cap)); },
                .CfgBuyPrice = cap};
    }
    // A cap of zero or less means no cap. At 600 seconds the table gives 8, so cap 5 lowers it to
    // 5 and cap 20 leaves it at 8.
    static int PriceFor(int64_t secondsLeft, int cap) {
        const int price = TableConfigHelper::GetCDPrice(secondsLeft);
        return cap > 0 && cap < price ? cap : price;
    }
    Ref<UICountdownDialog> OpenSkip(CountdownData data) {
        return Open<UICountdownDialog>(EUIFormType::UICountdownDialog, std::move(data));
    }

    // Grows over all the openings of one test and is not cleared between them, so later checks
    // count the earlier payments too.
    std::vector<int> paid;
};

TEST_F(CountdownDialog, ThePriceFollowsTheTimeLeftUnderTheCap) {
    // The brackets end at 1 minute for 1, 5 for 3, 15 for 8 ... and a day for 150.
    struct Case {
        int64_t secondsLeft;
        int cap;
        const char* price;
    } const cases[] = {{600, 0, "8"}, {600, 5, "5"}, {600, 20, "8"}, {3 * 86400, 0, "150"}, {30, 0, "1"}};
    for (const Case& c : cases) {
        OpenSkip(Skip(c.secondsLeft, c.cap));
        EXPECT_EQ(TextAt("Buttons/Confirm/Price"), c.price) << c.secondsLeft << " capped at " << c.cap;
        UIExtension::CloseUIForm(EUIFormType::UICountdownDialog);
        Settle();
    }
    OpenSkip(Skip(65));
    EXPECT_EQ(TextAt("UICountdownDialog(Clone)/Panel/Clock/Label"), "00:01:05");
    EXPECT_EQ(TextAt("UICountdownDialog(Clone)/Panel/Title/Label"), "Bake the pie");
    // 65 seconds less 6 leaves about 59, which moves the price from the 5 minute bracket to the 1
    // minute one while the dialog is open.
    StepSeconds(6);
    EXPECT_EQ(TextAt("Buttons/Confirm/Price"), "1") << "under a minute left";
}

TEST_F(CountdownDialog, PaysWithDiamondsOnlyWhenThePlayerHasThem) {
    // The price is 8, so 7 falls short by one and 8 is exactly enough.
    SetCounters("Diamond: 7");
    CountdownData data = Skip(600);
    data.AdAction = [] {};
    OpenSkip(data);
    Screenshot("countdown_skip");
    Tap("Buttons/Confirm");
    EXPECT_TRUE(paid.empty());
    EXPECT_EQ(TextAt("UIToast"), "Not enough diamonds");
    EXPECT_TRUE(IsOpen(EUIFormType::UICountdownDialog));

    SetCounters("Diamond: 8");
    Tap("Buttons/Confirm");
    Settle();
    EXPECT_EQ(paid, std::vector<int>{8});
    EXPECT_FALSE(IsOpen(EUIFormType::UICountdownDialog));
}

TEST_F(CountdownDialog, ACountdownThatHasEndedClosesTheDialog) {
    OpenSkip(Skip(0));
    EXPECT_FALSE(IsOpen(EUIFormType::UICountdownDialog));
    EXPECT_TRUE(paid.empty());

    OpenSkip(Skip(2));
    StepSeconds(2.5f);
    Settle();
    EXPECT_FALSE(IsOpen(EUIFormType::UICountdownDialog));
}

TEST_F(CountdownDialog, TheAdButtonNeedsAnActionAndAPlacement) {
    CountdownData data = Skip(600);
    OpenSkip(data);
    EXPECT_FALSE(IsShown("Buttons/Ad"));
    UIExtension::CloseUIForm(EUIFormType::UICountdownDialog);
    Settle();

    int watched = 0;
    data.AdAction = [&] { ++watched; };
    OpenSkip(data);
    ASSERT_TRUE(IsShown("Buttons/Ad"));
    Tap("Buttons/Ad");
    EXPECT_TRUE(IsOpen(EUIFormType::UICountdownDialog)) << "no placement: only the click";
    EXPECT_EQ(watched, 0);
}

TEST_F(CountdownDialog, TickedTodayItConfirmsUnseenUntilTheDayChanges) {
    SetCounters("Diamond: 100");
    // Ticked on a later opening than the first.
    OpenSkip(Skip(600));
    UIExtension::CloseUIForm(EUIFormType::UICountdownDialog);
    Settle();
    OpenSkip(Skip(600));
    Tap("UICountdownDialog(Clone)/Panel/NotToday");
    EXPECT_EQ(GameModule::Setting().GetString(SkipKey), std::to_string(Utils::GetServerSeconds()));
    UIExtension::CloseUIForm(EUIFormType::UICountdownDialog);
    Settle();

    OpenSkip(Skip(600));
    EXPECT_FALSE(IsOpen(EUIFormType::UICountdownDialog));
    EXPECT_EQ(paid, std::vector<int>{8});

    // Confirming unseen still checks the diamonds: 2 do not cover 8, so the list keeps its one
    // entry.
    SetCounters("Diamond: 2");
    OpenSkip(Skip(600));
    EXPECT_EQ(paid.size(), 1u);
    EXPECT_EQ(TextAt("UIToast"), "Not enough diamonds");

    // Ticked yesterday: the question is asked again.
    GameModule::Setting().SetString(SkipKey, std::to_string(Utils::GetServerSeconds() - 86400));
    // A stamp 86400 seconds old falls on the day before, at whatever hour the test runs.
    OpenSkip(Skip(600));
    EXPECT_TRUE(IsOpen(EUIFormType::UICountdownDialog));
    EXPECT_TRUE(IsShown("UICountdownDialog(Clone)/Panel/NotToday"));
}

} // namespace
} // namespace Testing
