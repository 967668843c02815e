// The level pass: what its claims fly and leave behind, the cover of its walk, and rows that are handed out again.

#include "Support/GameLogic/HomeTest.h"

#include "GameBase/GameEvent.h"
#include "GameLogic/Data/UIEventArgs.h"
#include "GameLogic/Passes/LevelPass/LevelPassDataHelper.h"
#include "GameLogic/Passes/LevelPass/UILevelPass.h"
#include "GameLogic/Passes/LevelPass/UILevelPassDialogs.h"
#include "GameMain/GameModule.h"
#include "GameProto/GenConfig/TbDRUIForm.h"
#include "Platform/Framework/UIComponent.h"
#include "Platform/Host/Input.h"
#include "Platform/Host/OffscreenHost.h"
#include "Platform/Render/Gpu.h"
#include "Platform/Render/GpuTextures.h"
#include "Platform/Render/SpriteCache.h"
#include "Platform/Render/WarmUp.h"
#include "Platform/Scene/Scene.h"
#include "Platform/Text/Localization.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/Canvas.h"
#include "Platform/Ui/EventSystem.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/Text.h"
#include "Support/Screenshot.h"
#include "Support/ThreadsAhead.h"

#include <gmock/gmock.h>

#include <thread>

namespace Testing {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

/// A player at level 3 of a pass of 12 levels. Row 1 pays 100 coins free and 5 diamonds for an ad; the other rows have
/// no ad reward.
class LevelPassScreen : public HomeTest {
protected:
    LevelPassScreen() {
        Serve();
        GameEvent::AddEventListener(Events::UIHighLightEvent, Owner::Run(), [this](const UIHighLightArgs& args) {
            if (args.IsLight && !args.IsRemove)
                lifted.push_back(args.LightType);
            else if (!args.IsLight)
                lowered.push_back(args.LightType);
        });
    }

    /// A bare home drawn by the host, the sprite cache's memory made whole first, as the loading screen does.
    void ShowHomeWithTheCacheWhole(OffscreenHost& host) {
        host.Attach();
        BuildUi(R"(<Node name="Home"><Image sprite="kit/white"/></Node>)");
        host.Capture();
        while (!host.Graphics().Preload(*SpriteCache::Current().Texture()))
            host.Capture();
        host.Capture();
    }

    /// The player and the pass; again after a `Reboot`.
    void Serve() {
        Connect();
        Push<S2C_PlayerInfo>(CMD_PlayerInfo, "Id: 7 Level: 3 LiveLimit: 5 Setting: 1048575 "
                                             "Counter { Coin: 1000 Diamond: 100 Live: 5 Exp: 130 }");
        std::string rows = "Rows { Level: 1 FreeReward { Counter { Coin: 100 } } AdsReward { Counter { Diamond: 5 } } "
                           "PayReward { Goods { key: 100101 value: 2 } } }";
        for (int level = 2; level <= 12; ++level)
            rows += fmt::format(" Rows {{ Level: {} FreeReward {{ Counter {{ Coin: 10 }} }} }}", level);
        Push<S2C_LevelPassInfo>(CMD_LevelPassInfo, rows + " LevelPassStatus: true");
    }

    Ref<UILevelPass> OpenPass(int lastAnimLevel = 3) {
        LevelPassDataHelper::SetLastAnimLevel(lastAnimLevel);
        const auto pass = Open<UILevelPass>(EUIFormType::UILevelPass);
        StepSeconds(0.2f);
        EXPECT_TRUE(pass) << "the level pass did not open";
        return pass;
    }

    static void Answer(LevelPassGetRewardType type, bool free, bool ads) {
        Push<S2C_LevelPassGetReward>(
            CMD_LevelPassGetReward,
            fmt::format("GetRewardType: {} Level: 1 Rows {{ Level: 1 FreeRewardStatus: {} AdsRewardStatus: {} "
                        "FreeReward {{ Counter {{ Coin: 100 }} }} AdsReward {{ Counter {{ Diamond: 5 }} }} }}",
                        LevelPassGetRewardType_Name(type), free, ads));
    }

    std::vector<EHighLightType> lifted;
    std::vector<EHighLightType> lowered;
};

TEST_F(LevelPassScreen, AClaimFliesWhatItTookAndNothingElse) {
    // The free reward alone: its coins; then the ad reward alone, from the cells that showed only it.
    const Ref<UILevelPass> pass = OpenPass();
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
    Step();
    Tap("UILevelPass(Clone)/Panel/List/Viewport/Content/1/Free/AdClaim");
    pass->OnGetPassReward(1, LevelPassGetRewardType::Ads);
    EXPECT_EQ(Sent(CMD_LevelPassGetReward), 2);
    Answer(LevelPassGetRewardType::Ads, true, true);
    EXPECT_THAT(lifted, ElementsAre(EHighLightType::Diamond));
    EXPECT_TRUE(IsShown("UILevelPass(Clone)/Panel/List/Viewport/Content/1/Free/Claimed"));
}

TEST_F(LevelPassScreen, APassClosedWhileItsCoinsFlyStillLowersTheTopBar) {
    OpenHome();
    Settle();
    lowered.clear();
    const Ref<UILevelPass> pass = OpenPass();
    Tap("UILevelPass(Clone)/Panel/List/Viewport/Content/1/Free/Claim");
    Settle();
    Tap("UILevelPassFreeSelection(Clone)/Panel/Free/Go");
    Settle();
    Answer(LevelPassGetRewardType::Free, true, false);
    ASSERT_THAT(lifted, ElementsAre(EHighLightType::Coin));
    EXPECT_THAT(lowered, ElementsAre());
    pass->Close();
    StepSeconds(3);
    EXPECT_THAT(lowered, ElementsAre(EHighLightType::Coin));
    EXPECT_FALSE(NodeAt("UIMainTopBar/Coin")->GetComponent<Canvas>());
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
    const auto effects = [side] { return static_cast<bool>(side->Find("AfterReward")); };
    EXPECT_TRUE(effects());
    StepSeconds(1.5f);
    EXPECT_FALSE(effects());
    EXPECT_FALSE(UiMgr::IsLoading());
}

TEST_F(LevelPassScreen, WhatHomeDecodesAheadLeavesItsFirstFrameNothingToFill) {
    // Home decodes what the pass's template and its tables name while it is looked at, a part a few frames, and the
    // frames fill it in; the frame that first shows the pass then gives no sprite a new place, its box's included.
    OffscreenHost host;
    host.Attach();
    // The frames fill in what was decoded ahead when they draw from the sprite cache.
    BuildUi(R"(<Node name="Home"><Image sprite="kit/white"/></Node>)");
    host.Capture();
    WarmUp::DecodeWhileIdle({UIExtension::FindRow(EUIFormType::UILevelPass)->AssetName},
                            UIExtension::TableSprites(EUIFormType::UILevelPass));
    // However slowly the threads decode: the parts are asked for one after another, so that between two of them none
    // is waiting.
    for (int frame = 0; frame < 60 || (frame < 2000 && !WarmUp::DoneWhileIdle()); ++frame) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        Step();
        host.Capture();
    }
    const SpriteCache& cache = SpriteCache::Current();
    ASSERT_FALSE(cache.Places().empty());

    LevelPassDataHelper::SetLastAnimLevel(3);
    UIExtension::OpenUIForm(EUIFormType::UILevelPass);
    Step();
    const Ref<UIFormLogic> pass = UIExtension::GetUIForm(EUIFormType::UILevelPass);
    ASSERT_TRUE(pass);
    // A picture of its own may still be being decoded: it is drawn once that is done.
    for (int frame = 0; pass->IsWithheld() && frame < UIComponent::MostWithheldFrames; ++frame) {
        host.Capture();
        Step();
    }
    host.Capture();
    EXPECT_EQ(host.Graphics().Work().places, 0);
    const std::vector<const AtlasTile*> shown = cache.ShownLast();
    EXPECT_TRUE(std::ranges::any_of(shown, [](const AtlasTile* tile) {
        return tile->file.parent_path().filename() == "levelpass" && tile->file.stem() == "box";
    })) << "the box's skeleton is drawn";
}

TEST_F(LevelPassScreen, APassOpenedColdIsDrawnOnceItsSpritesAreInPlaceAndItsFirstFrameDecodesNone) {
    // Nothing is decoded ahead for it: its opening asks, and the frames meanwhile show home alone. The sprite cache's
    // memory is made whole first, as the loading screen does.
    OffscreenHost host;
    ShowHomeWithTheCacheWhole(host);
    const SpriteCache& cache = SpriteCache::Current();
    const std::vector<const AtlasTile*> home = cache.ShownLast();
    LevelPassDataHelper::SetLastAnimLevel(3);
    UIExtension::OpenUIForm(EUIFormType::UILevelPass);
    Step();
    const Ref<UIFormLogic> pass = UIExtension::GetUIForm(EUIFormType::UILevelPass);
    ASSERT_TRUE(pass);
    ASSERT_TRUE(pass->IsWithheld()) << "its sprites are still being decoded";
    int frames = 0;
    for (; pass->IsWithheld(); ++frames) {
        ASSERT_LT(frames, UIComponent::MostWithheldFrames);
        AwaitTilesHandedAhead();
        host.Capture();
        EXPECT_THAT(host.Graphics().Work().decoded, testing::IsEmpty()) << "frame " << frames;
        EXPECT_THAT(cache.ShownLast(), testing::UnorderedElementsAreArray(home)) << "frame " << frames;
        Step();
    }
    host.Capture();
    EXPECT_THAT(host.Graphics().Work().decoded, testing::IsEmpty());
    EXPECT_GT(cache.ShownLast().size(), home.size());
}

TEST_F(LevelPassScreen, APressOnAPassNotDrawnYetClicksNothingUnseen) {
    OffscreenHost host;
    ShowHomeWithTheCacheWhole(host);
    LevelPassDataHelper::SetLastAnimLevel(3);
    // Opened by a tap, it takes taps from its first frame.
    const Ref<Button> entry = NodeAt("Home")->AddComponent<Button>();
    entry->onClick.Connect(entry, [] { UIExtension::OpenUIForm(EUIFormType::UILevelPass); });
    EventSystem::ExecuteClick(*NodeAt("Home"));
    Step();
    const Ref<UIFormLogic> pass = UIExtension::GetUIForm(EUIFormType::UILevelPass);
    ASSERT_TRUE(pass);
    ASSERT_TRUE(pass->IsWithheld()) << "its sprites are still being decoded";
    const Vec2 close = CenterOf("UILevelPass(Clone)/Panel/Close");
    Input::FeedPointerDown(close);
    Input::FeedPointerUp(close);
    Step(UIComponent::MostWithheldFrames + 2);
    EXPECT_FALSE(pass->IsWithheld());
    EXPECT_TRUE(UIExtension::HasUIForm(EUIFormType::UILevelPass)) << "the close that the player could not see";
    // Once drawn, it takes taps as ever.
    Tap("UILevelPass(Clone)/Panel/Close");
    Step(30);
    EXPECT_FALSE(UIExtension::HasUIForm(EUIFormType::UILevelPass));
}

TEST_F(LevelPassScreen, APassBuiltAheadShowsTheRowsOfOneBuiltInItsFrameAndBuildsNoneThen) {
    // What each shown row shows: the path of every part in view, and its text.
    const auto shownRows = [] {
        std::vector<std::string> shown;
        const std::function<void(const Node&, const std::string&)> walk = [&](const Node& node,
                                                                              const std::string& path) {
            if (!node.ActiveInHierarchy())
                return;
            const Ref<Text> text = node.GetComponent<Text>();
            shown.push_back(path + (text ? " " + text->GetText() : std::string()));
            for (const auto& child : node.ChildList())
                walk(*child, path + "/" + child->Name());
        };
        const Ref<Node> content = NodeAt("UILevelPass(Clone)/Panel/List/Viewport/Content");
        for (const auto& row : content->ChildList())
            walk(*row, row->Name());
        std::ranges::sort(shown);
        return shown;
    };
    OpenPass();
    const std::vector<std::string> builtInTheFrame = shownRows();
    ASSERT_FALSE(builtInTheFrame.empty());

    Reboot();
    Serve();
    UIExtension::BuildAhead(EUIFormType::UILevelPass);
    Ref<RecyclableScrollRect> list;
    const std::string& group = UIExtension::FindRow(EUIFormType::UILevelPass)->UIGroupName;
    for (const auto& form : GameModule::UI().GetUIGroup(group)->GetNode().ChildList()) {
        if (form->Name() == "UILevelPass(Clone)")
            list = form->GetComponentInChildren<RecyclableScrollRect>(Inactive::Include);
    }
    ASSERT_TRUE(list) << "the pass is not built ahead";
    const int builtAhead = list->Pool().KeptCount();
    OpenPass();
    const int shown = NodeAt("UILevelPass(Clone)/Panel/List/Viewport/Content")->ChildCount();
    EXPECT_EQ(list->Pool().KeptCount(), builtAhead - shown) << "the opening built rows of its own";
    EXPECT_EQ(shownRows(), builtInTheFrame);
}

TEST_F(LevelPassScreen, ARowHandedOutAgainSendsOneClaimATap) {
    OpenPass();
    const Ref<RecyclableScrollRect> list =
        NodeAt("UILevelPass(Clone)/Panel/List")->GetComponent<RecyclableScrollRect>();
    for (const int round : {0, 1, 2}) {
        list->RefillCellsFromEnd(0);
        Step();
        list->RefillCells(round);
        Step();
    }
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

    UIExtension::CloseUIForm(EUIFormType::UILevelPass);
    Settle();
    OpenPass(1);
    EXPECT_TRUE(UiMgr::IsLoading());
    UIExtension::CloseUIForm(EUIFormType::UILevelPass);
    Settle();
    EXPECT_FALSE(UiMgr::IsLoading()) << "a walk cut short by the close leaves no cover";
    EXPECT_EQ(LevelPassDataHelper::GetLastAnimLevel(), 1) << "and plays again next time";
}

TEST_F(LevelPassScreen, EachRowOffersWhatItsClaimsAndTheLevelAllow) {
    // Level 3 with 10 of the 90 experience to level 4; the pay track is locked. Row 1 is open with an ad reward, row 2
    // is open without one, row 3 has its free reward taken and its ad reward not, row 4 is out of reach.
    Push<S2C_LevelPassInfo>(
        CMD_LevelPassInfo,
        "Rows { Level: 3 FreeRewardStatus: true FreeReward { Counter { Coin: 100 } } AdsReward { Counter { Diamond: 5 "
        "} } } Rows { Level: 1 FreeReward { Counter { Coin: 10 } } AdsReward { Counter { Diamond: 5 } } } "
        "Rows { Level: 2 FreeReward { Counter { Coin: 10 } } } Rows { Level: 4 FreeReward { Counter { Coin: 10 } } } "
        "Rows { Level: 5 FreeReward { Counter { Coin: 10 } } } LevelPassStatus: true");
    OpenPass();
    const auto at = [](int level, std::string_view part) {
        return fmt::format("UILevelPass(Clone)/Panel/List/Viewport/Content/{}/{}", level, part);
    };
    const auto fill = [&](int level, std::string_view half) {
        return NodeAt(at(level, fmt::format("Line/{}", half)))->GetComponent<Image>()->FillAmount();
    };
    struct Row {
        int level;
        bool claim, adClaim, adCover, secondCell, reached;
        float up, down;
    };
    const float progress = 10.f / 90;
    for (const Row& row :
         {Row{1, true, false, true, true, true, 1, 1}, Row{2, true, false, false, false, true, 1, 1},
          Row{3, false, true, false, false, true, 1, 2 * progress}, Row{4, false, false, false, false, false, 0, 0}}) {
        SCOPED_TRACE(row.level);
        EXPECT_FALSE(IsShown(at(row.level, "Free/Claimed")));
        EXPECT_EQ(IsShown(at(row.level, "Free/Claim")), row.claim);
        EXPECT_EQ(IsShown(at(row.level, "Free/AdClaim")), row.adClaim);
        EXPECT_EQ(IsShown(at(row.level, "Free/AdCover")), row.adCover);
        EXPECT_TRUE(IsShown(at(row.level, "Free/Cells/Cell1")));
        EXPECT_EQ(IsShown(at(row.level, "Free/Cells/Cell2")), row.secondCell);
        EXPECT_EQ(IsShown(at(row.level, "Line/Finish")), row.reached);
        EXPECT_EQ(IsShown(at(row.level, "Line/Normal")), !row.reached);
        EXPECT_NEAR(fill(row.level, "Up"), row.up, 1e-4f);
        EXPECT_NEAR(fill(row.level, "Down"), row.down, 1e-4f);
        EXPECT_TRUE(IsShown(at(row.level, "Pay/Lock")));
        EXPECT_FALSE(IsShown(at(row.level, "Pay/Claim")));
    }

    // The player's row marks its node; the next row shows the line running on towards it.
    EXPECT_TRUE(IsShown(at(3, "Line/Current")));
    EXPECT_TRUE(IsShown(at(4, "Line/Current")));
    EXPECT_TRUE(IsShown(at(4, "Line/Glow")));
    EXPECT_FALSE(IsShown(at(2, "Line/Current")));
    EXPECT_FALSE(IsShown(at(2, "Line/Glow")));

    // A reached row without an ad reward claims its free reward at once; once taken, its side no longer reacts.
    Tap(at(2, "Free/Claim"));
    Settle();
    EXPECT_EQ(Sent(CMD_LevelPassGetReward), 1);
    EXPECT_FALSE(IsOpen(EUIFormType::UILevelPassFreeSelection));
    Push<S2C_LevelPassGetReward>(CMD_LevelPassGetReward,
                                 "GetRewardType: Free Level: 2 Rows { Level: 2 FreeRewardStatus: true "
                                 "FreeReward { Counter { Coin: 10 } } }");
    Settle();
    EXPECT_TRUE(IsShown(at(2, "Free/Claimed")));
    EXPECT_FALSE(IsShown(at(2, "Free/Claim")));
    Tap(at(2, "Free"));
    Settle();
    EXPECT_EQ(Sent(CMD_LevelPassGetReward), 1);
    EXPECT_FALSE(IsOpen(EUIFormType::UILevelPassFreeSelection));

    // A row out of reach says when it can be claimed; its locked pay side offers the pay track.
    Tap(at(4, "Free"));
    Settle();
    EXPECT_EQ(TextAt("UIToast/Content/Line"), "Reach level 4 to claim this reward.");
    Tap(at(4, "Pay"));
    Settle();
    EXPECT_TRUE(IsOpen(EUIFormType::UILevelPassActive));
    EXPECT_EQ(Sent(CMD_LevelPassGetReward), 1);
}

TEST_F(LevelPassScreen, TheRevealRefusesContinueWithANodUntilItHasPlayedThenHandsOnItsClose) {
    int closed = 0;
    const auto reveal =
        Open<UILevelPassReward>(EUIFormType::UILevelPassReward, UILevelPassRewardData::Create([&] { ++closed; }));
    ASSERT_TRUE(reveal);
    EXPECT_TRUE(reveal->IsBreakClick());
    reveal->OnClickContinueBtn();
    EXPECT_TRUE(IsOpen(EUIFormType::UILevelPassReward));
    Step(6);
    const Ref<TapNod> nod = NodeAt("UILevelPassReward(Clone)/Continue/Hint")->GetComponent<TapNod>();
    EXPECT_TRUE(nod && std::abs(nod->Swell()) > 0.02f) << "its hint shows that the tap was seen";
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
            const Ref<UGuiForm> shown = form == EUIFormType::UILevelPass ? OpenPass() : Open(form);
            ASSERT_TRUE(shown);
            Settle();
            for (const Ref<Text>& text : shown->GetNode().GetComponentsInChildren<Text>())
                EXPECT_TRUE(text->GetText().empty() || text->Layout().fits) << text->DebugName();
            if (form == EUIFormType::UILevelPassActive)
                EXPECT_EQ(TextAt("UILevelPassActive(Clone)/Panel/Buy/Label"), "$6.99");
        }
        Screenshot(language == Localization::English ? "level_pass_dialogs" : "level_pass_dialogs_zh", 0.5f);
        for (const EUIFormType form : forms)
            UIExtension::CloseUIForm(form);
        Settle();
    }
}

} // namespace
} // namespace Testing
