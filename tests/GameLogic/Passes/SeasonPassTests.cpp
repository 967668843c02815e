// The season pass screen: what each row offers, the claims it sends, the endless box, the replay of level-ups and the
// dialogs around it.

#include "Support/GameLogic/HomeTest.h"

#include "GameBase/GameEvent.h"
#include "GameLogic/Data/UIEventArgs.h"
#include "GameLogic/Passes/LevelPass/UILevelPassItem.h"
#include "GameLogic/Passes/SeasonPass/PassKeys.h"
#include "GameLogic/Passes/SeasonPass/UIPass.h"
#include "GameLogic/Passes/SeasonPass/UIPassDoublePoints.h"
#include "GameLogic/Passes/SeasonPass/UIPassHowToPlay.h"
#include "GameLogic/Passes/SeasonPass/UIPassRedeem.h"
#include "GameLogic/Passes/SeasonPass/UIPassReward.h"
#include "GameLogic/Passes/SeasonPass/UIPassVipExpired.h"
#include "GameLogic/Passes/SeasonPass/UIPassportPromotion.h"
#include "GameLogic/Passes/SeasonPass/UIPassportStart.h"
#include "GameLogic/Passes/SeasonPass/UISeasonPassFly.h"
#include "GameMain/GameModule.h"
#include "Platform/Framework/UIComponent.h"
#include "Platform/Ui/Canvas.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/Text.h"
#include "Support/GameLogic/LocalServerTest.h"
#include "Support/Screenshot.h"

#include <gmock/gmock.h>

namespace Testing {
namespace {

using testing::ElementsAre;

// Parent of the rows, which are named by their level, and of the endless box, named PassBox. `At`
// builds its paths from here, so `At(2, "Free/Claim")` is the claim button of level 2.
constexpr const char* List = "UIPass(Clone)/Panel/Adaptive/List/Viewport/Content";
constexpr const char* Header = "UIPass(Clone)/Panel/Adaptive/Middle/UIPassProgress";

/// Six levels and the loop. Level 2 has two free rewards and no ad reward, and a box on its VIP side; every other
/// level has one free reward, one ad reward and diamonds or a tool on the VIP side.
class SeasonPass : public HomeTest {
protected:
    // The table is written before the `Reboot`, so that the game which comes up reads these rows
    // instead of the stock ones. `Connect` and the listeners follow, as they belong to that new
    // run. Pass state is left out on purpose of the setup: a test calls `State` before it opens
    // the pass.
    SeasonPass() {
        std::string rows;
        for (int level = 0; level <= 5; ++level) {
            const bool two = level == 2;
            // Level 3, for example, needs 30 points and gives 13 coins free, 5 diamonds for the ad
            // and 30 diamonds on the VIP side. Level 4 has no VIP diamonds but one of goods
            // 100101. A count of 0 or an empty goods list stands for no such reward, which is how
            // level 2 comes to have no ad reward.
            rows += fmt::format(
                R"({{"Id": {}, "FashionPoint": {}, "FreeCounter": {{"Coin": {}}}, "FreeGoods": [{}],
                     "AdCounter": {{"Diamond": {}}}, "PayCounter": {{"Diamond": {}}}, "PayGoods": [{}]}},)",
                level, level * 10, 10 + level, two ? R"({"Id": 100201, "Value": 1})" : "", two ? 0 : 5,
                level % 2 ? 30 : 0,
                level == 2  ? R"({"Id": 100602, "Value": 1})"
                : level % 2 ? ""
                            : R"({"Id": 100101, "Value": 1})");
        }
        // The loop row goes last and without a comma: the six rows before it each end in one, so
        // together they make a valid JSON list once the brackets are put round them.
        rows += R"({"Id": 6, "FashionPoint": 40, "IsLoop": true, "PayGoods": [{"Id": 100601, "Value": 1}]})";
        WriteAsset(TablePath("TbFashionPass"), FillRows("TbFashionPass", "[" + rows + "]"));
        Reboot();
        Connect();
        GameEvent::AddEventListener(Events::UGClickBtn, Owner::Run(),
                                    [this](const std::string& button) { clicks.push_back(button); });
        // Keeps the lifts alone. An event that lowers a highlight or removes one is left out, so a
        // test can compare the list with exactly what flew.
        GameEvent::AddEventListener(Events::UIHighLightEvent, Owner::Run(), [this](const UIHighLightArgs& args) {
            if (args.IsLight && !args.IsRemove)
                lifted.push_back(args.LightType);
        });
    }

    /// A season with two days left, at `level` with `keys` rosettes in the bag, 5 of them into the level.
    static void State(int level, int keys, const std::string& more = {}) {
        // The times are set from the server's clock, so the season has begun 100 seconds ago
        // whenever the test runs. `more` is pasted into the message as further fields in protobuf
        // text, such as the claimed levels or `VipLevel: 1`; left empty, nothing is claimed and
        // the VIP track is locked.
        const int64_t now = Utils::GetServerSeconds();
        Push<S2C_FashionPassInfo>(CMD_FashionPassInfo,
                                  fmt::format("info {{ PassId: \"s\" StartTs: {} EndTs: {} Level: {} CurLevelPoint: 5 "
                                              "NextLevelPoint: 10 LastLinkedItemNum: {} {} }}",
                                              now - 100, now + 2 * 86400, level, keys, more));
        // The points stand in two places, the pass info and the bag, and both get the same `keys`
        // so that they agree. With 35 keys at level 3, 30 went into reaching the level and 5 count
        // towards the next.
        Push<S2C_BagInfo>(CMD_BagInfo, fmt::format("Items {{ Id: 700105 Count: {} }}", keys));
    }

    /// Opens the pass with the replay of level-ups already seen, unless `keyAnim` says otherwise.
    Ref<UIPass> OpenPass(std::optional<int> keyAnim = {}) {
        // Must come before the form opens, which compares this mark with the points held. Equal
        // numbers leave nothing to replay; a lower one, such as 0 against 35, starts the replay.
        // The default reads the points of the last `State`, so that has to be pushed first.
        UIPass::SetKeyAnim(keyAnim.value_or(FashionPassHelper::GetFashionPassPoint()));
        const auto pass = Open<UIPass>(EUIFormType::UIPass);
        StepSeconds(1);
        EXPECT_TRUE(pass) << "the season pass did not open";
        return pass;
    }

    static std::string At(int level, std::string_view part) { return fmt::format("{}/{}/{}", List, level, part); }
    /// Whether the row shows the part, wherever the list has scrolled to.
    static bool Shown(int level, std::string_view part) {
        // Goes through the form's own items instead of a path from the root. The walk climbs from
        // the part to the row and stops at the first inactive node. The row's own state is not
        // asked, so a row that is switched off can still answer true. The pass must be open, and a
        // level outside the items makes `at` throw.
        const Ref<Node> row = UIExtension::GetUIForm<UIPass>(EUIFormType::UIPass)->Items().at(level)->GetNode();
        for (Ref<Node> node = row->FindDescendant(part, Inactive::Include); node; node = node->Parent()) {
            if (node == row)
                return true;
            if (!node->ActiveSelf())
                return false;
        }
        // Reached when the row has no such part. An effect that has already removed itself
        // therefore counts as not shown, and so does a misspelt name: an expectation of false is
        // worth pairing with one of true elsewhere.
        return false;
    }
    /// Scrolls the list until the row is in view.
    void Reach(int level) {
        const Ref<UIPass> pass = UIExtension::GetUIForm<UIPass>(EUIFormType::UIPass);
        pass->ScrollToView(pass->Items().at(level)->GetNode());
        // Gives the scroll time to come to rest before a test taps or reads the row.
        StepSeconds(0.7f);
    }

    // Button reports in the order they came, from the start of the test. `ElementsAre` on this
    // list thus also fails on a report too many.
    std::vector<std::string> clicks;
    std::vector<EHighLightType> lifted;
};

TEST_F(SeasonPass, EachRowOffersWhatItsClaimsAndTheLevelAllow) {
    // Gives one row for each case: 0 has both rewards taken, 1 has its ad reward left, 2 and 3 are
    // reached and unclaimed, without and with an ad reward, and 4 is the level being worked
    // towards.
    State(3, 35, "ClaimedFreeLevels: [0, 1] ClaimedAdsLevels: [0]");
    const Ref<UIPass> pass = OpenPass();
    // Levels 0 to 5. The loop row of the table is not among the items; it is shown as the endless
    // box.
    ASSERT_EQ(pass->Items().size(), 6u);
    EXPECT_EQ(TextAt(fmt::format("{}/Bar/Label", Header)), "5/10");
    // The badge names the level being worked towards, 3 + 1, while the bar beside it shows the 5
    // of 10 points gathered for it.
    EXPECT_EQ(TextAt(fmt::format("{}/Badge/Level", Header)), "4");
    EXPECT_EQ(TextAt(fmt::format("{}/Activate/Price", Header)), "$4.99");
    // Two days were left when `State` ran, but `OpenPass` has let at least a second go by, so the
    // whole hours left are 47: one day and 23 hours.
    EXPECT_EQ(TextAt(fmt::format("{}/Timer", Header)), "1d 23h");

    struct Row {
        int level;
        bool claim, adClaim, adLock, tick, secondCell;
        float fill;
    };
    // Row 4 is filled by half because 5 of its 10 points are there. Its ad lock shows although it
    // has no claim yet, whereas row 2 has no ad lock, having no ad reward. The second cell is
    // missing from row 1 alone, where the free reward is gone and one reward remains.
    for (const Row& row : {Row{0, false, false, false, true, true, 1}, Row{1, false, true, false, false, false, 1},
                           Row{2, true, false, false, false, true, 1}, Row{3, true, false, true, false, true, 1},
                           Row{4, false, false, true, false, true, 0.5f}}) {
        SCOPED_TRACE(row.level);
        EXPECT_EQ(Shown(row.level, "Free/Claim"), row.claim);
        EXPECT_EQ(Shown(row.level, "Free/AdClaim"), row.adClaim);
        EXPECT_EQ(Shown(row.level, "Free/AdLock"), row.adLock);
        EXPECT_EQ(Shown(row.level, "Free/Tick"), row.tick);
        EXPECT_TRUE(Shown(row.level, "Free/Cells/Cell1"));
        EXPECT_EQ(Shown(row.level, "Free/Cells/Cell2"), row.secondCell);
        EXPECT_FLOAT_EQ(pass->Items()[row.level]
                            ->GetNode()
                            .FindDescendant("Line/Fill", Inactive::Include)
                            ->GetComponent<Image>()
                            ->FillAmount(),
                        row.fill);
        EXPECT_EQ(Shown(row.level, "Line/Glow"), row.level == 4) << "only the level worked towards has the line";
        EXPECT_TRUE(Shown(row.level, "Vip/Lock"));
        EXPECT_FALSE(Shown(row.level, "Vip/Claim"));
        // Level 0 carries a star where the others carry their number.
        EXPECT_EQ(Shown(row.level, "Line/Star"), row.level == 0);
        EXPECT_EQ(Shown(row.level, "Line/Node/Number"), row.level > 0);
    }
    // After its free reward, row 1 shows only the ad reward that is left.
    Reach(1);
    // The first cell held the 11 coins of the free reward; now it holds the ad's diamonds, so the
    // cells are filled afresh from what is left and not just hidden.
    EXPECT_EQ(NodeAt(At(1, "Free/Cells/Cell1"))->GetComponent<UILevelPassRewardItem>()->Data()->type,
              RewardType::Diamond);

    // The season's end closes the form.
    GameEvent::Send(Events::SeasonPassActivityOver);
    Settle();
    EXPECT_FALSE(IsOpen(EUIFormType::UIPass));
}

TEST_F(SeasonPass, FreeClaimsAskTheTimeFromLevelTwoAndChooseOnlyWithAnAdReward) {
    State(3, 35, "ClaimedFreeLevels: [0] ClaimedAdsLevels: [0]");
    OpenPass();
    Reach(1);

    // Level 1 claims without asking the time; its free and ad rewards are offered side by side.
    Tap(At(1, "Free/Claim"));
    Settle();
    // Nothing has been sent so far: the tap opens the choice, and its Go button sends the claim.
    ASSERT_TRUE(IsOpen(EUIFormType::UILevelPassFreeSelection));
    Tap("UILevelPassFreeSelection(Clone)/Panel/Free/Go");
    Settle();
    EXPECT_EQ(LastSent(CMD_FashionPassClaimReward), "Level: 1");

    // Level 2 has two free rewards and no ad reward: nothing to choose, and the second free reward is no ad prize.
    Tap(At(2, "Free/Claim"));
    // Read before any `Settle`, so the one claim counted is still that of level 1. The claim of
    // level 2 goes out during the `Settle` below, and the loading cover must be gone by then too.
    EXPECT_EQ(Sent(CMD_FashionPassClaimReward), 1) << "it waits for the time";
    Settle();
    EXPECT_FALSE(IsOpen(EUIFormType::UILevelPassFreeSelection));
    EXPECT_EQ(Sent(CMD_FashionPassClaimReward), 2);
    EXPECT_EQ(LastSent(CMD_FashionPassClaimReward), "Level: 2");
    EXPECT_FALSE(UiMgr::IsLoading());

    // Once claimed, it is done: a level without an ad reward offers no ad.
    State(3, 35, "ClaimedFreeLevels: [0, 1, 2] ClaimedAdsLevels: [0]");
    // The reply names the level and its 10 + 2 = 12 coins. That level 2 counts as claimed is told
    // by the info pushed just before, so the two are sent in this order.
    Push<S2C_FashionPassClaimReward>(CMD_FashionPassClaimReward, "Level: 2 Reward { Counter { Coin: 12 } }");
    Settle();
    EXPECT_TRUE(Shown(2, "Free/Tick"));
    EXPECT_FALSE(Shown(2, "Free/AdClaim"));
    // The path "." stands for the row itself. The handler is called directly because the claim
    // button is no longer there to tap; the count of claims must stay at 2.
    NodeAt(At(2, "."))->GetComponent<PassRewardItem>()->OnFreeClaimClicked();
    Settle();
    EXPECT_EQ(Sent(CMD_FashionPassClaimReward), 2);
    EXPECT_THAT(clicks, ElementsAre("ClickClaimBtn", "ClickClaimBtn", "ClickClaimBtn"));
    // The reply brought up the reward form, which is put away before the pass is tapped again.
    UIExtension::CloseUIForm(EUIFormType::UISimpleReward);

    // A level out of reach says so.
    Reach(4);
    Tap(At(4, "Free"));
    EXPECT_EQ(TextAt("UIPass(Clone)/Panel/Adaptive/Tips/Back/Tip/Text"), "Reach this level to claim the reward.");
}

TEST_F(SeasonPass, EndlessBoxShowsItsCountAgainAfterAClaim) {
    // The last plain level is 5, so at level 8 the loop has been completed for levels 6, 7 and 8,
    // and the box counts 8 - 5 = 3.
    State(8, 115);
    OpenPass();
    const std::string box = fmt::format("{}/PassBox/Plate", List);
    EXPECT_EQ(TextAt(box + "/Box/Count/Label"), "3");
    Tap(box + "/Claim");
    // The box has no level of its own and is claimed as level -1 on the VIP side, unlike the rows'
    // free claims, which send their level and no `Vip`.
    EXPECT_EQ(LastSent(CMD_FashionPassClaimReward), "Level: -1 Vip: 1");
    // No reply has come yet: button and count go away with the tap itself, so a second tap finds
    // nothing to claim.
    EXPECT_FALSE(IsShown(box + "/Claim"));
    EXPECT_FALSE(IsShown(box + "/Box/Count/Label"));

    // The box lives on across openings, so a new endless level must bring its count back.
    State(9, 155, "EndlessRewardLevel: 8");
    Push<S2C_FashionPassClaimReward>(CMD_FashionPassClaimReward, "Level: 3 Vip: 1 Reward { Counter { Coin: 9 } }");
    UIExtension::CloseUIForm(EUIFormType::UISimpleReward);
    UIExtension::CloseUIForm(EUIFormType::UIPass);
    Settle();
    OpenPass();
    EXPECT_EQ(TextAt(box + "/Box/Count/Label"), "1");
    EXPECT_TRUE(IsShown(box + "/Claim"));
}

TEST_F(SeasonPass, VipSideIsLockedAndItsOfferTakesNoPayment) {
    State(3, 35);
    OpenPass();
    Reach(1);
    Tap(At(1, "Vip"));
    EXPECT_EQ(TextAt("UIPass(Clone)/Panel/Adaptive/Tips/Back/Tip/Text"), "Unlock the VIP Pass to claim this reward.");

    // A box shows what it holds: 25 diamonds, 200 coins and two tools.
    Tap(At(2, "Vip"));
    const std::string bubble = "UIPass(Clone)/Panel/Adaptive/Bubble/Body";
    EXPECT_FLOAT_EQ(NodeAt(bubble)->SizeDelta().x, 500);
    // The fourth cell is the last of the box's four rewards, so its being shown means that the
    // bubble laid out all of them.
    EXPECT_TRUE(IsShown(bubble + "/Content/Reward4"));

    Tap(bubble + "/Activate");
    Settle();
    const auto offer = UIExtension::GetUIForm<UIPassportPromotion>(EUIFormType::UIPassUnlock);
    ASSERT_TRUE(offer);
    // The offer is told where it was opened from: "endless" from the bubble of a box, "pass" from
    // the header's button further down. It is closed in between so that the second opening brings
    // its own value.
    EXPECT_EQ(offer->EnterParam(), "endless");
    EXPECT_EQ(TextAt("UIPassUnlock(Clone)/Panel/Buy/Label"), "$4.99");
    Tap("UIPassUnlock(Clone)/Panel/Buy");
    EXPECT_EQ(TextAt("UIToast/Content/Line"), "Purchases are not available.");
    EXPECT_EQ(Sent(CMD_StoreBuy), 0);
    Tap("UIPassUnlock(Clone)/Panel/Close");
    Settle();

    Tap(fmt::format("{}/Activate", Header));
    Settle();
    EXPECT_EQ(UIExtension::GetUIForm<UIPassportPromotion>(EUIFormType::UIPassUnlock)->EnterParam(), "pass");
    // One report in the whole test, although both the bubble's and the header's Activate were
    // tapped.
    EXPECT_THAT(clicks, ElementsAre("BtnActivate"));
}

TEST_F(SeasonPass, TheVipTrackOpeningWhileShownUnlocksEveryRow) {
    State(3, 35);
    OpenPass();
    // The same season pushed again with the VIP track open, while the pass is on screen. This
    // change is what brings up the reward popup; the header's button goes at once, the locks
    // later.
    State(3, 35, "VipLevel: 1");
    Settle();
    ASSERT_TRUE(IsOpen(EUIFormType::UIPassReward));
    EXPECT_FALSE(IsShown(fmt::format("{}/Activate", Header)));
    EXPECT_TRUE(Shown(1, "Vip/Lock")) << "the locks wait for the popup";

    // Its close tells the pass, which opens each lock in turn and then offers the VIP claims.
    StepSeconds(1.6f);
    UIExtension::GetUIForm<UIPassReward>(EUIFormType::UIPassReward)->OnClickContinueBtn();
    Step();
    EXPECT_FALSE(IsOpen(EUIFormType::UIPassReward)) << "nothing flies, so it closes at once";
    // The two waits look at the same sequence twice: after 0.6 seconds the lock effect of row 3 is
    // playing, and 2 seconds later the effects are over and the reached levels 0 to 3 offer their
    // VIP claims.
    StepSeconds(0.6f);
    EXPECT_TRUE(Shown(3, "Vip/Lock/PassLock")) << "a row in view opens its lock";
    StepSeconds(2);
    for (const int level : {0, 1, 2, 3}) {
        SCOPED_TRACE(level);
        EXPECT_FALSE(Shown(level, "Vip/Lock"));
        EXPECT_TRUE(Shown(level, "Vip/Claim"));
    }
    EXPECT_FALSE(Shown(4, "Vip/Claim")) << "not yet reached";
    EXPECT_FALSE(Shown(3, "Vip/Lock/PassLock")) << "the effect removes itself";
}

TEST_F(SeasonPass, NewLevelsAreReplayedOnceAndRemembered) {
    State(3, 35);
    OpenPass(0);
    const Ref<UIPass> pass = UIExtension::GetUIForm<UIPass>(EUIFormType::UIPass);
    EXPECT_TRUE(pass->IsReplaying());
    int bursts = 0;
    // The limit of 300 frames turns a replay that does not end into a failed expectation below
    // instead of a hanging test.
    for (int frame = 0; frame < 300 && pass->IsReplaying(); ++frame) {
        Step();
        // A burst removes itself, so the count is taken every frame and the highest kept; looking
        // once at the end would find none.
        bursts = std::max(bursts, NodeAt(fmt::format("{}/Badge/Burst", Header))->ChildCount());
    }
    EXPECT_FALSE(pass->IsReplaying());
    EXPECT_GE(bursts, 1);
    // The replay stores the points it has reached, which is what keeps it from playing again at
    // the next opening.
    EXPECT_EQ(UIPass::KeyAnim(), 35);
    EXPECT_EQ(TextAt(fmt::format("{}/Bar/Label", Header)), "5/10");
    StepSeconds(1);
    EXPECT_EQ(NodeAt(fmt::format("{}/Badge/Burst", Header))->ChildCount(), 0) << "each burst removes itself";

    UIExtension::CloseUIForm(EUIFormType::UIPass);
    Settle();
    // 35 equals the points held, so there is nothing between the mark and the present state to
    // replay.
    OpenPass(35);
    EXPECT_FALSE(pass->IsReplaying());
}

TEST_F(SeasonPass, VipRewardPopupFliesOnceAndWaitsForTheHighlights) {
    bool closed = false;
    UIExtension::OpenUIForm(EUIFormType::UIPassReward,
                            UIPassRewardData::Create({{.type = RewardType::Coin, .cnt = 100},
                                                      {.type = RewardType::Goods, .id = 100101, .cnt = 1}},
                                                     1, [&closed] { closed = true; }));
    Step();
    Step();
    const auto popup = UIExtension::GetUIForm<UIPassReward>(EUIFormType::UIPassReward);
    ASSERT_TRUE(popup);
    // Called after two frames, within the time in which the popup takes no tap. It must neither
    // fly anything nor use up the one flight checked below.
    popup->OnClickContinueBtn();
    EXPECT_TRUE(lifted.empty()) << "the first half second takes no tap";
    StepSeconds(1.6f);
    Screenshot("season_pass_vip_reward");
    EXPECT_EQ(NodeAt("UIPassReward(Clone)/Rewards/Content")->ChildCount(), 2) << "a coin cell and a goods cell";
    popup->OnClickContinueBtn();
    // A second tap while the rewards fly must not send them again: the list holds one lift for the
    // coins and one, at the play button, for the goods.
    popup->OnClickContinueBtn();
    EXPECT_THAT(lifted, ElementsAre(EHighLightType::Coin, EHighLightType::PlayButton));
    // The popup stays while the highlights are up: still open one second after the tap, closed at
    // 1.4 seconds, and its callback has run by then.
    StepSeconds(1);
    EXPECT_TRUE(IsOpen(EUIFormType::UIPassReward));
    StepSeconds(0.4f);
    EXPECT_FALSE(IsOpen(EUIFormType::UIPassReward));
    EXPECT_TRUE(closed);
}

TEST_F(SeasonPass, NoticesCloseAndKeepTheirData) {
    // The forms that nothing opens yet open and close by their buttons.
    for (const auto& [form, button] : {std::pair{EUIFormType::UIPassDoublePoints, "UIPassDoublePoints(Clone)/Panel/Ok"},
                                       std::pair{EUIFormType::UIPassNewFrame, "UIPassNewFrame(Clone)/Panel/Ok"},
                                       std::pair{EUIFormType::UIPassTaskLogs, "UIPassTaskLogs(Clone)/Panel/Ok"},
                                       std::pair{EUIFormType::UIPassHowToPlay, "UIPassHowToPlay(Clone)/Panel/Ok"}}) {
        SCOPED_TRACE(button);
        ASSERT_TRUE(Open(form));
        Screenshot(fmt::format("season_pass_{}", EnumName(form)));
        Tap(button);
        Settle();
        EXPECT_FALSE(IsOpen(form));
    }
    // Opened without a parameter, the promotion takes "pass" as its entry.
    const auto promotion = Open<UIPassportPromotion>(EUIFormType::UIPassUpgrade);
    EXPECT_EQ(promotion->EnterParam(), "pass");

    int expired = 0;
    // Opened by name and group, with the callback inside the form's data; the Ok button has to run
    // it exactly once.
    GameModule::UI().OpenUIForm("UIPassVipExpired", "Dialog", 0, false, UIPassVipExpiredData::Get([&] { ++expired; }));
    Settle();
    Tap("UIPassVipExpired(Clone)/Panel/Ok");
    Settle();
    EXPECT_EQ(expired, 1);

    GameModule::UI().OpenUIForm("UIPassRedeem", "Dialog", 0, false, FromText<Reward>("Counter { Coin: 5 }"));
    Settle();
    const auto redeem = Scene::Find("UIPassRedeem(Clone)")->GetComponent<UIPassRedeem>();
    // The reward handed over at the opening is kept by the form and can be read back until
    // `OnRewardClose` closes it.
    EXPECT_EQ(redeem->RewardBody()->counter().coin(), 5);
    redeem->OnRewardClose();
    Settle();
    EXPECT_FALSE(Scene::Find("UIPassRedeem(Clone)"));
}

TEST_F(SeasonPass, CountdownToTheMonthRunsItsEndOnce) {
    const Ref<Node> root =
        BuildUi(R"(<Node><TimeDown timeDownText="@Label"/><Node name="Label"><Text/></Node></Node>)");
    const Ref<TimeDown> countdown = root->GetComponent<TimeDown>();
    int ends = 0;
    countdown->StartTimer(2, [&ends] { ++ends; });
    // The first second is taken off at the start, so a timer of 2 reads 1 at once, and its end
    // comes after about one second more.
    EXPECT_EQ(countdown->Time(), 1);
    EXPECT_EQ(ends, 0);
    StepSeconds(1.05f);
    const int64_t toMonth = Utils::GetTimestampMonthEnd(Utils::GetServerSeconds());
    // Having run out, the countdown goes on with the seconds left to the end of the month. The
    // tolerance of 1 covers a second that turns over between the two readings.
    EXPECT_NEAR(static_cast<double>(countdown->Time()), static_cast<double>(toMonth), 1);
    StepSeconds(1);
    // Checked a further second on, so that an end which ran again on the next tick would be
    // counted as 2.
    EXPECT_EQ(ends, 1);
    countdown->StopTimer();

    // The season notice counts to the same moment.
    GameModule::UI().OpenUIForm("UIPassportStart", "Dialog");
    Settle();
    Screenshot("season_pass_start");
    const auto notice = Scene::Find("UIPassportStart(Clone)")->GetComponent<UIPassportStart>();
    // About two seconds have passed since `toMonth` was read, so the notice is expected near
    // `toMonth - 2`, with 2 either way for the frames spent on opening it.
    EXPECT_NEAR(static_cast<double>(notice->Countdown()->Time()), static_cast<double>(toMonth) - 2, 2);
}

TEST_F(SeasonPass, KeyIndicatorsLiftTheirTargetOnlyWhilePlaying) {
    const Ref<Node> root =
        BuildUi(R"(<Node><Node name="K" use="Pass/PassKey"/><Node name="P" use="Pass/PropKey"/></Node>)");
    const Ref<PassKey> key = root->Find("K")->GetComponent<PassKey>();
    const Ref<PropKey> prop = root->Find("P")->GetComponent<PropKey>();
    EXPECT_FALSE(key->GetNode().ActiveSelf());
    EXPECT_FALSE(prop->GetNode().ActiveSelf());
    key->PlayKeyChange(10);
    prop->PlayKeyChange(10, false);
    EXPECT_TRUE(root->Find("P/FashionShow")->ActiveSelf());
    StepSeconds(0.7f);
    // While the change plays, the key has a canvas of its own, which lets it be drawn above its
    // surroundings. It must be gone by 2.9 seconds, or the key would stay lifted.
    EXPECT_TRUE(root->Find("K/Key")->GetComponent<Canvas>());
    StepSeconds(2.2f);
    EXPECT_FALSE(root->Find("K/Key")->GetComponent<Canvas>());
    // The prop's show is put away by a refresh, which is called here by hand.
    prop->RefreshView();
    EXPECT_FALSE(root->Find("P/FashionShow")->ActiveSelf());

    const Ref<Node> tray = BuildUi(R"(<Node use="Flies/UISeasonPassFly"/>)");
    Step();
    EXPECT_EQ(UISeasonPassFly::Instance(), tray->GetComponent<UISeasonPassFly>());
    const Ref<UISeasonPassFly> fly = tray->GetComponent<UISeasonPassFly>();
    // A task is left waiting so that the disposal has something to clear. `fly` keeps the
    // component at hand, as `Instance` gives nothing between `OnDispose` and the next `OnInit`.
    fly->QueueTask(3);
    fly->OnDispose();
    EXPECT_FALSE(UISeasonPassFly::Instance());
    EXPECT_EQ(fly->QueuedTasks(), 0u);
    fly->OnInit();
    EXPECT_TRUE(UISeasonPassFly::Instance());
}

} // namespace
} // namespace Testing
