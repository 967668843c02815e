// The level pass: what its claims fly and leave behind, the cover of its walk, and rows that are handed out again.

#include "HomeTest.h"

#include "GameBase/GameEvent.h"
#include "GameLogic/Data/UIEventArgs.h"
#include "GameLogic/Manager/LevelPassDataHelper.h"
#include "GameLogic/UI/UILevelPass/UILevelPass.h"
#include "GameLogic/UI/UILevelPass/UILevelPassDialogs.h"
#include "Platform/Scene/Scene.h"
#include "Platform/Text/Localization.h"
#include "Platform/Ui/Text.h"
#include "Support/Screenshot.h"

#include <gmock/gmock.h>

namespace Testing {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

/// A player at level 3 of a pass of 12 levels. Row 1 pays 100 coins free and 5 diamonds for an ad; the other rows have
/// no ad reward.
class LevelPassScreen : public HomeTest {
protected:
    // The player and the pass rows are pushed before any form opens, so each test finds level 3
    // and the twelve rows in place.
    LevelPassScreen() {
        Push<S2C_PlayerInfo>(CMD_PlayerInfo, "Id: 7 Level: 3 LiveLimit: 5 Setting: 1048575 "
                                             "Counter { Coin: 1000 Diamond: 100 Live: 5 Exp: 130 }");
        std::string rows = "Rows { Level: 1 FreeReward { Counter { Coin: 100 } } AdsReward { Counter { Diamond: 5 } } "
                           "PayReward { Goods { key: 100101 value: 2 } } }";
        // The doubled braces are how fmt writes one brace: level 2 gives "Rows { Level: 2
        // FreeReward { Counter { Coin: 10 } } }".
        for (int level = 2; level <= 12; ++level)
            rows += fmt::format(" Rows {{ Level: {} FreeReward {{ Counter {{ Coin: 10 }} }} }}", level);
        Push<S2C_LevelPassInfo>(CMD_LevelPassInfo, rows + " LevelPassStatus: true");
        // Only raises are recorded. A message that lowers or removes a highlight is passed over,
        // so a reward that flies leaves one entry, not two.
        GameEvent::AddEventListener(Events::UIHighLightEvent, Owner::Run(), [this](const UIHighLightArgs& args) {
            if (args.IsLight && !args.IsRemove)
                lifted.push_back(args.LightType);
        });
    }

    // The stored level must be set before the form opens, as the walk starts from it. The default
    // 3 is the player's own level and leaves nothing to walk; 1 leaves the walk to 3, which is
    // still running when this returns.
    Ref<UILevelPass> OpenPass(int lastAnimLevel = 3) {
        LevelPassDataHelper::SetLastAnimLevel(lastAnimLevel);
        const auto pass = Open<UILevelPass>(EUIFormType::UILevelPass);
        StepSeconds(0.2f);
        // A fatal ASSERT cannot be used in a function that returns a value, so a failed open is
        // reported here and the empty reference still goes back to the caller.
        EXPECT_TRUE(pass) << "the level pass did not open";
        return pass;
    }

    // Plays the server's reply for row 1. The two flags are the row's whole state after the claim,
    // so an answer to a later ad claim must pass free as true again.
    static void Answer(LevelPassGetRewardType type, bool free, bool ads) {
        Push<S2C_LevelPassGetReward>(
            CMD_LevelPassGetReward,
            fmt::format("GetRewardType: {} Level: 1 Rows {{ Level: 1 FreeRewardStatus: {} AdsRewardStatus: {} "
                        "FreeReward {{ Counter {{ Coin: 100 }} }} AdsReward {{ Counter {{ Diamond: 5 }} }} }}",
                        LevelPassGetRewardType_Name(type), free, ads));
    }

    // Highlight types in the order they went up. It grows through the whole test, so a test with
    // two claims clears it in between.
    std::vector<EHighLightType> lifted;
};

TEST_F(LevelPassScreen, AClaimFliesWhatItTookAndNothingElse) {
    // The free reward alone: its coins; then the ad reward alone, from the cells that showed only it.
    const Ref<UILevelPass> pass = OpenPass();
    // Row 1 has both a free and an ad reward, so this tap brings up the choice between them; the
    // claim goes out only with Go.
    Tap("UILevelPass(Clone)/Panel/List/Viewport/Content/1/Free/Claim");
    Settle();
    Tap("UILevelPassFreeSelection(Clone)/Panel/Free/Go");
    Settle();
    EXPECT_EQ(Sent(CMD_LevelPassGetReward), 1);
    Answer(LevelPassGetRewardType::Free, true, false);
    EXPECT_THAT(lifted, ElementsAre(EHighLightType::Coin));
    EXPECT_TRUE(IsShown("UILevelPass(Clone)/Panel/List/Viewport/Content/1/Free/AdClaim"));

    // No ad plays here, so the test sends what its reward would.
    lifted.clear();
    Tap("UILevelPass(Clone)/Panel/List/Viewport/Content/1/Free/AdClaim");
    pass->OnGetPassReward(1, LevelPassGetRewardType::Ads);
    // The count runs from the start of the test: one claim for the coins and one for the diamonds.
    EXPECT_EQ(Sent(CMD_LevelPassGetReward), 2);
    Answer(LevelPassGetRewardType::Ads, true, true);
    EXPECT_THAT(lifted, ElementsAre(EHighLightType::Diamond));
    EXPECT_TRUE(IsShown("UILevelPass(Clone)/Panel/List/Viewport/Content/1/Free/Claimed"));
}

TEST_F(LevelPassScreen, BothAtOnceFlyBothAndTheEffectOfEachClaimLeavesByItself) {
    const Ref<UILevelPass> pass = OpenPass();
    pass->OnClickItemGetReward(
        NodeAt("UILevelPass(Clone)/Panel/List/Viewport/Content/1")->GetComponent<UILevelPassItem>(),
        LevelPassGetRewardType::Pay);
    pass->OnGetPassReward(1, LevelPassGetRewardType::FreeWithAds);
    Answer(LevelPassGetRewardType::FreeWithAds, true, true);
    EXPECT_THAT(lifted, ElementsAre(EHighLightType::Coin, EHighLightType::Diamond));
    const Ref<Node> side = NodeAt("UILevelPass(Clone)/Panel/List/Viewport/Content/1/Free");
    // The child is looked up anew at each call, so the second check asks the row itself and not a
    // reference kept from the first.
    const auto effects = [side] { return static_cast<bool>(side->Find("AfterReward")); };
    EXPECT_TRUE(effects());
    StepSeconds(1.5f);
    EXPECT_FALSE(effects());
    EXPECT_FALSE(UiMgr::IsLoading());
}

TEST_F(LevelPassScreen, ARowHandedOutAgainSendsOneClaimATap) {
    OpenPass();
    const Ref<RecyclableScrollRect> list =
        NodeAt("UILevelPass(Clone)/Panel/List")->GetComponent<RecyclableScrollRect>();
    // Each round refills from the end and then from the start, so cells pass between rows. If a
    // cell gained one more click handler each time it was handed out, the single tap below would
    // send several claims.
    for (const int round : {0, 1, 2}) {
        list->RefillCellsFromEnd(0);
        Step();
        list->RefillCells(round);
        Step();
    }
    // Back to the top, so that row 2 is in view. It has no ad reward, and its tap sends the claim
    // without the choice dialog.
    list->RefillCells(0);
    StepSeconds(0.3f);
    Tap("UILevelPass(Clone)/Panel/List/Viewport/Content/2/Free/Claim");
    EXPECT_EQ(Sent(CMD_LevelPassGetReward), 1);
}

TEST_F(LevelPassScreen, TheWalkAfterNewLevelsHoldsTheCoverOnlyWhileItRuns) {
    // Counted from level 1 to 3: the cover holds while the rows fill, and goes however the walk ends.
    OpenPass(1);
    EXPECT_TRUE(UiMgr::IsLoading());
    StepSeconds(5);
    EXPECT_FALSE(UiMgr::IsLoading());
    EXPECT_EQ(LevelPassDataHelper::GetLastAnimLevel(), 3);
    EXPECT_EQ(TextAt("UILevelPass(Clone)/Panel/Header/Star/Number"), "3");

    // The second half opens the pass again with the stored level put back to 1, so a new walk is
    // due, and closes it while that walk runs.
    UIExtension::CloseUIForm(EUIFormType::UILevelPass);
    Settle();
    OpenPass(1);
    EXPECT_TRUE(UiMgr::IsLoading());
    UIExtension::CloseUIForm(EUIFormType::UILevelPass);
    Settle();
    EXPECT_FALSE(UiMgr::IsLoading()) << "a walk cut short by the close leaves no cover";
    EXPECT_EQ(LevelPassDataHelper::GetLastAnimLevel(), 1) << "and plays again next time";
}

TEST_F(LevelPassScreen, TheRevealIgnoresContinueUntilItHasPlayedThenHandsOnItsClose) {
    int closed = 0;
    const auto reveal =
        Open<UILevelPassReward>(EUIFormType::UILevelPassReward, UILevelPassRewardData::Create([&] { ++closed; }));
    ASSERT_TRUE(reveal);
    EXPECT_TRUE(reveal->IsBreakClick());
    // Called on the form rather than tapped, so it is the handler itself that has to ignore the
    // early click.
    reveal->OnClickContinueBtn();
    EXPECT_TRUE(IsOpen(EUIFormType::UILevelPassReward));
    StepSeconds(0.3f);
    Tap("UILevelPassReward(Clone)/Continue");
    Settle();
    EXPECT_FALSE(IsOpen(EUIFormType::UILevelPassReward));
    EXPECT_EQ(closed, 1);
}

TEST_F(LevelPassScreen, EveryTextFitsInBothLanguages) {
    const EUIFormType forms[] = {EUIFormType::UILevelPass, EUIFormType::UILevelPassActive, EUIFormType::UILevelPassTip,
                                 EUIFormType::UILevelPassFreeSelection, EUIFormType::UILevelUpTip};
    for (const auto language : {Localization::English, Localization::ChineseTraditional}) {
        Localization::SetLanguage(language);
        for (const EUIFormType form : forms) {
            // The pass goes through OpenPass so that no walk changes its rows while the texts are
            // measured.
            const Ref<UGuiForm> shown = form == EUIFormType::UILevelPass ? OpenPass() : Open(form);
            ASSERT_TRUE(shown);
            Settle();
            // An empty text passes without a layout check; any other must fit its box.
            for (const Ref<Text>& text : shown->GetNode().GetComponentsInChildren<Text>())
                EXPECT_TRUE(text->GetText().empty() || text->Layout().fits) << text->DebugName();
            if (form == EUIFormType::UILevelPassActive)
                EXPECT_EQ(TextAt("UILevelPassActive(Clone)/Panel/Buy/Label"), "6.99");
        }
        // Taken before the loop below closes the forms. They are opened afresh for the second
        // language, so their texts are built in it.
        Screenshot(language == Localization::English ? "level_pass_dialogs" : "level_pass_dialogs_zh", 0.5f);
        for (const EUIFormType form : forms)
            UIExtension::CloseUIForm(form);
        Settle();
    }
}

} // namespace
} // namespace Testing
