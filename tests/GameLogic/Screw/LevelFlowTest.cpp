// What the scripts in tests/scenarios cannot bring about: faults, and events that overtake each other.

#include "GameLogic/Dressing/GameTask/GTaskMgr.h"
#include "GameLogic/Dressing/House/HouseDataHelper.h"
#include "GameLogic/Dressing/House/HouseRender.h"
#include "GameLogic/Dressing/House/HouseRenderMgr.h"
#include "GameLogic/Dressing/Human/HumanDataHelper.h"
#include "GameLogic/Dressing/Human/HumanRenderMgr.h"
#include "GameLogic/Framework/UIExtension/UIExtension.h"
#include "GameLogic/Framework/UiMgr/UiMgr.h"
#include "GameLogic/Guide/NewUserGuideManager.h"
#include "GameLogic/LocalServer/Bridges.h"
#include "GameLogic/LocalServer/LocalStorageManager.h"
#include "GameLogic/LocalServer/NetworkRedrector.h"
#include "GameLogic/Manager/GameFuncMgr.h"
#include "GameLogic/Manager/SceneTransition.h"
#include "GameLogic/Procedure/GameEntry.h"
#include "GameLogic/Screw/BoardItem.h"
#include "GameLogic/Screw/LevelDirector.h"
#include "GameLogic/Screw/Rope/RopeManager.h"
#include "GameLogic/Screw/Rope/RopeTempOrder.h"
#include "GameLogic/Screw/ScrewLayer.h"
#include "GameLogic/Screw/ScrewLevel.h"
#include "GameLogic/Screw/ScrewLoader.h"
#include "GameLogic/Screw/ScrewSceneManager.h"
#include "GameLogic/Screw/UI/ScrewSceneUI.h"
#include "GameLogic/Screw/UI/UILevelFeatureUnlock.h"
#include "GameLogic/Screw/UI/UIScrewWinPanel.h"
#include "GameLogic/Settings/HeadFrameHelper.h"
#include "GameLogic/Settings/SettingDialogs.h"
#include "GameLogic/Store/UIStoreData.h"
#include "GameMain/GameModule.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/GenConfig/TbLevel.h"
#include "GameProto/GenConfig/TbScrewLevel.h"
#include "GameProto/Network/GameData.h"
#include "GameProto/Network/NetworkManager.h"
#include "Platform/Core/Files.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Timer.h"
#include "Platform/Framework/UIComponent.h"
#include "Platform/Host/Input.h"
#include "Platform/Host/OffscreenHost.h"
#include "Platform/Physics/Physics.h"
#include "Platform/Render/Camera.h"
#include "Platform/Render/Gpu.h"
#include "Platform/Render/GpuTextures.h"
#include "Platform/Render/Rendering.h"
#include "Platform/Scene/Scene.h"
#include "Platform/Text/Localization.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/Canvas.h"
#include "Platform/Ui/EventSystem.h"
#include "Platform/Ui/InputField.h"
#include "Platform/Ui/TapRun.h"
#include "Platform/Ui/Text.h"
#include "Support/GameLogic/ServicesTest.h"
#include "Support/GameLogic/TestDisk.h"
#include "Support/Pointer.h"
#include "Support/Screenshot.h"
#include "Support/ThreadsAhead.h"

#include <gmock/gmock.h>

#include <fstream>

namespace Testing {
namespace {

using namespace GameLogic;
using RopeCommon::LevelToolType;

/// The whole game, at home after the welcome.
class LevelFlowTest : public PointerTest {
protected:
    void SetUp() override {
        GameEntry::Start();
        TapWhenShown("Accept");
        TapWhenShown("Loading/Play");
        // Past the opening story, as its end would leave the chapter, and past the welcome.
        GTaskMgr::SyncChapterState(ChapterState_Doing);
        GameFuncMgr::FinishNewUserGuide();
        Step(5);
        Relaunch();
    }

    void Relaunch() {
        Restart();
        GameEntry::Start();
        AwaitForm(EUIFormType::UIMain);
        StepSeconds(1);
    }

    void TapWhenShown(std::string_view path) {
        ASSERT_TRUE(StepUntil([path] { return static_cast<bool>(Scene::Find(path)); }, 20)) << path;
        StepSeconds(0.5f);
        Tap(path);
    }

    static bool IsOpen(EUIFormType form) { return UIExtension::HasUIForm(form); }
    void AwaitForm(EUIFormType form) {
        ASSERT_TRUE(StepUntil([form] { return IsOpen(form); }));
    }

    void LeaveHome(int level) {
        LocalStorage::LocalStorageManager::Instance().TestDoor_SetCurrentLevel(level);
        Step(3);
        SceneTransition::SwitchMapScene();
        ASSERT_TRUE(StepUntil([] { return !IsOpen(EUIFormType::UIMain); }));
    }

    /// Leaves home by Play, with the finger down while `meanwhile` runs.
    void LeaveHomeByAPressOnPlay(int level, const std::function<void()>& meanwhile) {
        LocalStorage::LocalStorageManager::Instance().TestDoor_SetCurrentLevel(level);
        Step(3);
        const Vec2 play = CenterOf("Buttons/Play/Button_Play");
        Input::FeedPointerDown(play);
        Step();
        ASSERT_TRUE(EventSystem::IsTapOnItsWay());
        meanwhile();
        Input::FeedPointerUp(play);
        ASSERT_TRUE(StepUntil([] { return !IsOpen(EUIFormType::UIMain); }));
    }

    /// As a finger taps: pressed for about a tenth of a second.
    void TapAsAFinger(Vec2 at) {
        Input::FeedPointerDown(at);
        Step(6);
        Input::FeedPointerUp(at);
        Step(2);
    }

    /// At home before the level, the experience brings that player level, and its dialog is closed by a tap.
    void CloseALevelUpAtHome(int level, int exp, int playerLevel) {
        LocalStorage::LocalStorageManager::Instance().TestDoor_SetCurrentLevel(level);
        Step(3);
        C2LBridge::C2LHandler().AddExp(exp, UsageType::UsageCommon, "test");
        ASSERT_TRUE(StepUntil([] { return IsOpen(EUIFormType::UIPlayerLevelUp); }, 2));
        ASSERT_EQ(GameData::Instance().GetPlayerLevel(), playerLevel);
        StepSeconds(2.5f);
        TapAsAFinger({540, 300});
        ASSERT_TRUE(StepUntil([] { return !IsOpen(EUIFormType::UIPlayerLevelUp); }, 1));
    }

    void Enter(int level = 2) {
        LeaveHome(level);
        AwaitPlay();
    }

    void AwaitPlay() {
        ASSERT_TRUE(StepUntil(
            [] { return ScrewSceneManager::Instance() && Level().IsLevelComplete() && Level().Ropes()->IsAtRest(); }));
        StepSeconds(0.5f);
    }

    /// With ropes of a colour that no order of an early level takes.
    void Lose() {
        while (Level().Ropes()->CanAddRope(ColorIndex::DeepNavyBlue, Vec2(0)))
            Step();
        ASSERT_TRUE(StepUntil([] { return Level().Ropes()->InRevive(); }));
    }

    /// Changes a table of the game for the next launch.
    void EditTable(const std::string& table, std::string_view from, std::string_view to) {
        const std::string file = "Configs/ConfigsV1_merge_" + table + ".json";
        std::ifstream in(BuildFolder() / "assets" / file);
        std::string rows(std::istreambuf_iterator<char>(in), {});
        WriteAsset(file, rows.replace(rows.find(from), from.size(), to));
    }

    /// What the tap claims meets a full disk: it is not saved, and the claim's dialog says so.
    void TapOnAFullDisk(std::string_view path) {
        disk.FillUp();
        TapWhenShown(path);
        StepSeconds(1);
        ASSERT_TRUE(disk.Mend());
        EXPECT_EQ(TextAt("UIAlert(Clone)/Panel/Title/Label"), "Not Saved");
    }

    /// A claim that the game sends by itself meets a full disk: it is not saved. Returns the claim.
    C2S_LuckySpinDraw ClaimAFreeSpinOnAFullDisk() {
        C2S_LuckySpinDraw spin;
        spin.set_type(FreeSpin);
        disk.FillUp();
        EXPECT_TRUE(NetworkManager::SendClaim(Owner::Run(), CMD_LuckySpinDraw, spin));
        StepSeconds(1);
        EXPECT_TRUE(disk.Mend());
        return spin;
    }

    /// Opens the piggy bank with a win, then plays a level whose lucky orders put diamonds in it: how many.
    int GatherIntoThePiggyBank() {
        // The bank opens with a win.
        Enter(13);
        Level().SuccessFunc();
        TapWhenShown("Offer/CloseBtn");
        AwaitForm(EUIFormType::UIMain);
        Enter(14);
        for (int order = 0; order < 40; ++order)
            Level().FinishOrderAddDiamond(Vec2(0));
        return Level().LevelPiggyBankDiamond();
    }

    static ScrewSceneManager& Level() { return *ScrewSceneManager::Instance(); }

    /// Draws a frame, as the window does, once the threads ahead have finished what they were handed, however busy the
    /// machine: what the frame then decodes itself, which it returns, is what was not asked of them in time.
    static std::vector<std::string> DrawWithWorkAheadDone(OffscreenHost& host) {
        AwaitTilesHandedAhead();
        host.Capture();
        Rendering::TakeHeldFrame();
        return host.Graphics().Work().decoded;
    }

    TestDisk disk;
};

TEST_F(LevelFlowTest, AStartThatFailsLeadsHomeAndTheNextOneWorks) {
    WriteAsset("Pictures/strawberry.json", "not a picture");
    WriteAsset("Levels/Level3.xml", "<Node name='NoLevel'/>");
    Relaunch();
    for (const int broken : {2, 3}) {
        LeaveHome(broken);
        AwaitForm(EUIFormType::UIMain);
        StepSeconds(0.2f);
    }
    Enter(5);
    const int lives = GameData::Instance().GetPlayerInfo()->counter().live();
    disk.FillUp();
    Level().SendStartLevel(true);
    AwaitForm(EUIFormType::UIMain);
    StepSeconds(1);
    EXPECT_TRUE(disk.Mend());
    EXPECT_EQ(TextAt("UIAlert(Clone)/Panel/Title/Label"), "Not Saved");
    EXPECT_EQ(GameData::Instance().GetPlayerInfo()->counter().live(), lives);
}

TEST_F(LevelFlowTest, ALossThatCouldNotBeSavedSaysSoAtHome) {
    Enter();
    Tap("Node/BackBtn");
    TapOnAFullDisk("Buttons/GiveUpBtn");
    EXPECT_TRUE(IsOpen(EUIFormType::UIMain));
}

TEST_F(LevelFlowTest, AWinThatWasNotSavedIsSentAgainWithThePiggyBanksDiamonds) {
    const int gathered = GatherIntoThePiggyBank();
    ASSERT_GT(gathered, 0);

    disk.FillUp();
    Level().SuccessFunc();
    StepSeconds(3);
    EXPECT_FALSE(IsOpen(EUIFormType::UIScrewWinPanel));
    EXPECT_EQ(GameData::Instance().GetPiggyBankInfo()->piggybankdiamond(), 0);
    disk.Mend();
    Tap("UIAlert(Clone)/Panel/Buttons/Confirm");
    AwaitForm(EUIFormType::UIScrewWinPanel);
    EXPECT_EQ(GameData::Instance().GetScrewInfo()->levelid(), 15);
    EXPECT_EQ(GameData::Instance().GetPiggyBankInfo()->piggybankdiamond(), gathered);
}

// However little room the disk has, the win panel shows the rewards that the win has paid, or "Not Saved" says that
// the win is not saved: never a win without its rewards.
TEST_F(LevelFlowTest, AWinIsSavedWithItsRewardsOrSaysThatItIsNot) {
    Log::SetConsoleLevel(LogLevel::Off);
    Restart();
    const TempFolder before;
    std::filesystem::copy(dataFolder.Path(), before.Path(), std::filesystem::copy_options::recursive);
    bool won = false;
    for (int room = 0; !won && room <= 256 * 1024; room += 2048) {
        SCOPED_TRACE(room);
        Restart();
        std::filesystem::remove_all(dataFolder.Path());
        std::filesystem::copy(before.Path(), dataFolder.Path(), std::filesystem::copy_options::recursive);
        GameEntry::Start();
        AwaitForm(EUIFormType::UIMain);
        StepSeconds(1);
        Enter();
        const int coins = GameData::Instance().GetPlayerInfo()->counter().coin();
        disk.LeaveRoom(room);
        Level().SuccessFunc();
        ASSERT_TRUE(StepUntil([] { return IsOpen(EUIFormType::UIScrewWinPanel) || IsOpen(EUIFormType::UIAlert); }));
        StepSeconds(1);
        disk.Mend();
        won = GameData::Instance().GetScrewInfo()->levelid() == 3;
        EXPECT_EQ(IsOpen(EUIFormType::UIScrewWinPanel), won);
        EXPECT_EQ(GameData::Instance().GetPlayerInfo()->counter().coin() > coins, won) << "the rewards go with the win";
        EXPECT_THAT(LocalStorage::LocalStorageManager::Instance().Save().screwInfo->unpaidWins, testing::IsEmpty());
        if (won) {
            const Ref<Node> coinCell =
                Scene::Find("UIScrewWinPanel(Clone)/Panel/Offer/Rewards/Coins", Inactive::Include);
            EXPECT_TRUE(coinCell && coinCell->ActiveSelf());
        } else {
            EXPECT_EQ(TextAt("UIAlert(Clone)/Panel/Title/Label"), "Not Saved");
        }
    }
    Log::SetConsoleLevel(LogLevel::Warning);
    EXPECT_TRUE(won);
}

TEST_F(LevelFlowTest, RewardsThatCouldNotBeSavedSaySoAndAreAskedForAgain) {
    Enter();
    LocalStorage::LocalStorageManager& server = LocalStorage::LocalStorageManager::Instance();
    ASSERT_TRUE(server.Transact([&] { server.FinishScrewLevelSuccess(2); })); // saved, and not yet paid
    Step(2);
    const int coins = GameData::Instance().GetPlayerInfo()->counter().coin();
    disk.FillUp();
    UIExtension::OpenUIForm(EUIFormType::UIScrewWinPanel, UIScrewWinPanel::Data{.curLevel = 2});
    ASSERT_TRUE(StepUntil([] { return IsOpen(EUIFormType::UIAlert); }));
    StepSeconds(1);
    ASSERT_TRUE(disk.Mend());
    EXPECT_EQ(TextAt("UIAlert(Clone)/Panel/Title/Label"), "Not Saved");
    EXPECT_EQ(TextAt("UIAlert(Clone)/Panel/Message"),
              "Your rewards could not be saved. Free some storage space, then tap OK to try again.");
    const Ref<Node> coinCell = Scene::Find("UIScrewWinPanel(Clone)/Panel/Offer/Rewards/Coins", Inactive::Include);
    ASSERT_TRUE(coinCell);
    EXPECT_FALSE(coinCell->ActiveSelf());

    Tap("UIAlert(Clone)/Panel/Buttons/Confirm");
    StepSeconds(1);
    EXPECT_TRUE(coinCell->ActiveSelf());
    // The win's experience reaches player level 2, whose reward comes with it.
    EXPECT_EQ(GameData::Instance().GetPlayerInfo()->counter().coin(),
              coins + TableMgr::Table().TbScrewLevel().Get(2).Counter.Coin +
                  TableMgr::Table().TbLevel().Get(2).Counter.Coin);
    EXPECT_THAT(server.Save().screwInfo->unpaidWins, testing::IsEmpty());
}

TEST_F(LevelFlowTest, ANewToolThatCouldNotBeSavedSaysSoAndComesWithTheNextStart) {
    const auto coils = [] { return GameData::Instance().GetBagGoodsCount(static_cast<int>(LevelToolType::Coil)); };
    ASSERT_EQ(coils(), 0);
    // The start is saved; what comes after it is not.
    bool failAfterStart = true;
    NetworkManager::AddEvent(CMD_ScrewLevelStart, Owner::Run(), [&](const S2C_ScrewLevelStart&) {
        if (std::exchange(failAfterStart, false))
            disk.FillUp();
    });
    int unlocks = 0;
    NetworkManager::AddEvent(CMD_ScrewLevelFeature, Owner::Run(), [&](const S2C_ScrewLevelFeature&) { ++unlocks; });
    LeaveHome(4);
    ASSERT_TRUE(StepUntil([] { return IsOpen(EUIFormType::UIAlert); }));
    StepSeconds(2);
    EXPECT_EQ(unlocks, 1);
    ASSERT_TRUE(disk.Mend());
    EXPECT_EQ(TextAt("UIAlert(Clone)/Panel/Title/Label"), "Not Saved");
    EXPECT_FALSE(IsOpen(EUIFormType::UILevelFeatureUnlock)) << "a tool that is not in the bag is announced";
    EXPECT_EQ(coils(), 0);
    Tap("UIAlert(Clone)/Panel/Buttons/Confirm");
    StepSeconds(2);
    EXPECT_FALSE(IsOpen(EUIFormType::UILevelFeatureUnlock)) << "offered again in the same visit";
    EXPECT_FALSE(IsOpen(EUIFormType::UIAlert));

    Relaunch();
    // Home greets what level 4 opens, and points at its button.
    UIExtension::TryCloseUIFrom(EUIFormType::UIMainFuncUnlock);
    Step(2);
    UIExtension::TryCloseUIFrom(EUIFormType::UnlockFeatureGuide);
    LeaveHome(4);
    TapWhenShown("Panel/ClaimBtn");
    ASSERT_TRUE(StepUntil([] { return !IsOpen(EUIFormType::UILevelFeatureUnlock); }));
    EXPECT_EQ(coils(), 2);
}

// The free goods of a new tool that could not be saved are offered at the next start of a level, also once their own
// level has been won.
TEST_F(LevelFlowTest, ANewToolThatCouldNotBeSavedComesWithTheNextLevelWhenItsOwnIsWon) {
    const auto coils = [] { return GameData::Instance().GetBagGoodsCount(static_cast<int>(LevelToolType::Coil)); };
    bool failAfterStart = true;
    NetworkManager::AddEvent(CMD_ScrewLevelStart, Owner::Run(), [&](const S2C_ScrewLevelStart&) {
        if (std::exchange(failAfterStart, false))
            disk.FillUp();
    });
    LeaveHome(4);
    ASSERT_TRUE(StepUntil([] { return IsOpen(EUIFormType::UIAlert); }));
    StepSeconds(2);
    ASSERT_TRUE(disk.Mend());
    Tap("UIAlert(Clone)/Panel/Buttons/Confirm");
    AwaitPlay();
    ASSERT_FALSE(IsOpen(EUIFormType::UILevelFeatureUnlock));
    Level().SuccessFunc();
    AwaitForm(EUIFormType::UIScrewWinPanel);
    ASSERT_EQ(GameData::Instance().GetScrewInfo()->levelid(), 5);
    ASSERT_EQ(coils(), 0);

    TapWhenShown("Offer/CloseBtn");
    // Home greets the player level that the win has reached, and what level 4 opens.
    AwaitForm(EUIFormType::UIPlayerLevelUp);
    UIExtension::CloseUIForm(EUIFormType::UIPlayerLevelUp);
    AwaitForm(EUIFormType::UIMainFuncUnlock);
    UIExtension::TryCloseUIFrom(EUIFormType::UIMainFuncUnlock);
    Step(2);
    UIExtension::TryCloseUIFrom(EUIFormType::UnlockFeatureGuide);
    SceneTransition::SwitchMapScene();
    ASSERT_TRUE(StepUntil([] { return !IsOpen(EUIFormType::UIMain); }));
    TapWhenShown("Panel/ClaimBtn");
    ASSERT_TRUE(StepUntil([] { return !IsOpen(EUIFormType::UILevelFeatureUnlock); }));
    EXPECT_EQ(coils(), 2);
    EXPECT_EQ(GameData::Instance().GetScrewInfo()->levelid(), 5);
}

TEST_F(LevelFlowTest, NothingThatHomeQueuedUnderAPressOnPlayOpensInTheLevel) {
    // Two of home's dialogs come by themselves as the finger is down on Play: the first waits for the release, the
    // second in the queue behind it. The release leaves home, and neither follows the player into the level.
    LeaveHomeByAPressOnPlay(2, [this] {
        UIExtension::OpenUIForm(EUIFormType::UIDaySign);
        EXPECT_EQ(UIExtension::OpenUIForm(EUIFormType::UIPiggyBank), UIExtension::Queued);
        StepSeconds(0.5f);
    });
    AwaitPlay();
    for (const EUIFormType form : {EUIFormType::UIDaySign, EUIFormType::UIPiggyBank})
        EXPECT_FALSE(UIExtension::IsExist(form)) << static_cast<int>(form);
    EXPECT_TRUE(GameModule::UI().CacheUIInfo().empty());
}

TEST_F(LevelFlowTest, PlayNodsUntilWhatTheLevelUpFliesToTheBarIsCountedIn) {
    // Left with the level-up's coins in the air, home would hand the level a bar that shows them at once, unflown.
    // The third player level, whose rewards are coins and diamonds, and no goods to fly to Play.
    CloseALevelUpAtHome(2, 130, 3);
    constexpr std::string_view HomeCoins = "UIMainTopBar/Coin/Image_CoinBg/Label";
    const std::string owned = std::to_string(GameData::Instance().GetPlayerInfo()->counter().coin());
    const Ref<Node> playButton = Scene::Find("Buttons/Play/Button_Play");
    const Vec2 play = CenterOf("Buttons/Play/Button_Play");
    int frames = 0;
    for (; TextAt(HomeCoins) != owned; Step(), ++frames) {
        ASSERT_TRUE(IsOpen(EUIFormType::UIMain) && !SceneTransition::Instance().InTransition())
            << "left with " << TextAt(HomeCoins) << " of " << owned << " coins shown";
        ASSERT_LT(frames, 200) << "the coins never came in";
        if (frames % 6 == 0) {
            TapAt(play);
            EXPECT_TRUE(TapNod::IsAnyPlaying() && playButton->GetComponent<TapNod>()) << frames << " frames in";
        }
    }
    EXPECT_GT(frames, 30) << "what the flights took";
    Step();
    EXPECT_TRUE(playButton->GetComponent<Button>()->Interactable()) << "counted in, Play takes taps again";
}

TEST_F(LevelFlowTest, PlayNodsWhileTheLevelUpsGoodsFlyToItAndWhatComesNextWaitsForThem) {
    // The second player level brings a hammer, which flies to Play, and level 9 a new entry of home's, announced once
    // the level-up has gone. A tap on Play during the flights nods it, and nothing comes over them to hide that.
    CloseALevelUpAtHome(9, 60, 2);
    StepSeconds(0.3f);
    const Ref<Node> playButton = Scene::Find("Buttons/Play/Button_Play");
    TapAsAFinger(CenterOf("Buttons/Play/Button_Play"));
    EXPECT_TRUE(TapNod::IsAnyPlaying() && playButton->GetComponent<TapNod>()) << "the tap went unseen";
    EXPECT_TRUE(IsOpen(EUIFormType::UIMain) && !SceneTransition::Instance().InTransition());
    EXPECT_FALSE(IsOpen(EUIFormType::UIMainFuncUnlock)) << "came over the flights";
    ASSERT_TRUE(StepUntil([] { return IsOpen(EUIFormType::UIMainFuncUnlock); }, 4));
    EXPECT_EQ(TextAt("UIMainTopBar/Coin/Image_CoinBg/Label"),
              std::to_string(GameData::Instance().GetPlayerInfo()->counter().coin()))
        << "came before the coins were in";
}

TEST_F(LevelFlowTest, APressOnPlayAsTheLevelUpComesIsTheDialogsAndLeavesItsCoinsToCome) {
    // Home stands whole when its chain puts up the level-up, and a finger lands on Play in the very next frame, too
    // soon to have seen it. The dialog, up already, keeps the press and nods, here and at a second tap: leaving would
    // leave the level-up unseen. Its coins are still to come all the while.
    LocalStorage::LocalStorageManager::Instance().TestDoor_SetCurrentLevel(2);
    Step(3);
    // A task's experience brings the second player level, whose dialog flies coins in.
    C2LBridge::C2LHandler().AddExp(1000, UsageType::UsageCommon, "test");
    ASSERT_TRUE(StepUntil([] { return IsOpen(EUIFormType::UIPlayerLevelUp); }, 2));
    ASSERT_GE(GameData::Instance().GetPlayerLevel(), 2);
    constexpr std::string_view HomeCoins = "UIMainTopBar/Coin/Image_CoinBg/Label";
    const std::string held = TextAt(HomeCoins);
    const Vec2 play = CenterOf("Buttons/Play/Button_Play");
    for (int tap = 0; tap < 2; ++tap) {
        Input::FeedPointerDown(play);
        Step();
        Input::FeedPointerUp(play);
        for (int frame = 0; frame < 6; ++frame) {
            Step();
            ASSERT_TRUE(IsOpen(EUIFormType::UIMain) && !SceneTransition::Instance().InTransition()) << "tap " << tap;
            ASSERT_EQ(TextAt(HomeCoins), held);
        }
    }
    EXPECT_TRUE(Scene::Find("UIPlayerLevelUp(Clone)/Panel")->GetComponent<TapNod>()) << "the dialog showed it was seen";
}

TEST_F(LevelFlowTest, ANoticeOfAFailureThatCameUnderAPressOnPlayIsToldInTheLevel) {
    // A claim that the game sent by itself could not be saved, and "Not Saved" comes as the finger is down on Play:
    // it waits for the release, and the player reads it over the level.
    LeaveHomeByAPressOnPlay(2, [this] {
        ClaimAFreeSpinOnAFullDisk();
        EXPECT_FALSE(IsOpen(EUIFormType::UIAlert)) << "it waits for the release";
    });
    AwaitPlay();
    EXPECT_EQ(TextAt("UIAlert(Clone)/Panel/Title/Label"), "Not Saved");
}

TEST_F(LevelFlowTest, AClaimThatWasNotSavedSaysSoLikeAWin) {
    const C2S_LuckySpinDraw spin = ClaimAFreeSpinOnAFullDisk();
    EXPECT_EQ(TextAt("UIAlert(Clone)/Panel/Title/Label"), "Not Saved");
    EXPECT_EQ(TextAt("UIAlert(Clone)/Panel/Message"),
              "This could not be saved, so nothing has changed. Free some storage space, then try again.");
    Tap("UIAlert(Clone)/Panel/Buttons/Confirm");
    StepSeconds(1);
    EXPECT_FALSE(IsOpen(EUIFormType::UIAlert));
    // Nothing was spent: the free spin is still there.
    ASSERT_TRUE(NetworkManager::SendClaim(Owner::Run(), CMD_LuckySpinDraw, spin));
    StepSeconds(1);
    EXPECT_FALSE(IsOpen(EUIFormType::UIAlert));
    EXPECT_EQ(GameData::Instance().GetLuckySpinInfo()->totalturncount(), 1);
}

TEST_F(LevelFlowTest, ALookBoughtOnAFullDiskIsNotSavedAndSaysSo) {
    LocalStorage::LocalStorageManager& server = LocalStorage::LocalStorageManager::Instance();
    PlayerCounter diamonds;
    diamonds.set_diamond(100);
    server.Transact([&] { server.AddCounter(diamonds, UsageType{}); });
    Step(2);
    const int before = GameData::Instance().GetPlayerInfo()->counter().diamond();
    UIExtension::OpenUIForm(EUIFormType::UISettingHead, UISettingHeadData{});
    TapWhenShown("Heads/Viewport/Content/1000009");
    TapOnAFullDisk("UISettingHead(Clone)/Panel/Buy");
    EXPECT_EQ(GameData::Instance().GetPlayerInfo()->counter().diamond(), before);
}

TEST_F(LevelFlowTest, ANameThatCouldNotBeSavedSaysNotSavedRatherThanThatTheNameIsRefused) {
    const std::string before = GameData::Instance().GetPlayerInfo()->name();
    UIExtension::OpenUIForm(EUIFormType::UISettingRename, UISettingRenameData{});
    ASSERT_TRUE(StepUntil([] { return IsOpen(EUIFormType::UISettingRename); }));
    StepSeconds(0.5f);
    NodeAt("UISettingRename(Clone)/Panel/Input")->GetComponent<InputField>()->SetText("Thistle");
    TapOnAFullDisk("UISettingRename(Clone)/Panel/Confirm");
    EXPECT_EQ(TextAt("UISettingRename(Clone)/Panel/Tip"), "");
    EXPECT_EQ(GameData::Instance().GetPlayerInfo()->name(), before);
    EXPECT_FALSE(IsOpen(EUIFormType::UILoading));
}

TEST_F(LevelFlowTest, NewDailyItemsThatCouldNotBeSavedAfterTheAdSaySo) {
    LocalStorage::LocalStorageManager::Instance().TestDoor_SetCurrentLevel(12); // where the store opens
    Step(3);
    UIExtension::OpenUIForm(EUIFormType::UIStore, UIStoreData().SetTabName(EStoreTab::Item));
    TapWhenShown("Daily/Header/Refresh");
    TapOnAFullDisk("Panel/Finished"); // the ad's
    EXPECT_EQ(GameData::Instance().GetStoreData()->dailyitemnextrefreshtime(), 0) << "no refresh was made";
}

TEST_F(LevelFlowTest, ATaskThatCouldNotBeSavedSaysSoAboveThePanelThatComesBack) {
    UIExtension::OpenUIForm(EUIFormType::UITaskPanel);
    disk.FillUp();
    TapWhenShown("101/Body/Face");
    ASSERT_TRUE(StepUntil([] { return IsOpen(EUIFormType::UIAlert) && IsOpen(EUIFormType::UITaskPanel); }));
    StepSeconds(0.5f);
    ASSERT_TRUE(disk.Mend());
    const auto depth = [](EUIFormType form) { return UIExtension::GetUIForm<UGuiForm>(form)->Depth(); };
    EXPECT_GT(depth(EUIFormType::UIAlert), depth(EUIFormType::UITaskPanel));
}

TEST_F(LevelFlowTest, APieceOfATaskThatCouldNotBeSavedIsTakenOffAgain) {
    LocalStorage::LocalStorageManager::Instance().TestDoor_FinishTasksBefore(104);
    Step(3);
    const auto clothes = [] {
        return *HumanRenderMgr::Instance()->HumanRender()->Accessories().Find(EHumanAccessoryType::Clothes);
    };
    const int saved = clothes();
    UIExtension::OpenUIForm(EUIFormType::UITaskPanel);
    TapWhenShown("104/Body/Face");
    TapWhenShown("Content/1002/Back");
    ASSERT_TRUE(StepUntil([&] { return clothes() == 1002; })) << "the piece is tried on";
    disk.FillUp();
    TapWhenShown("Tray/Confirm");
    ASSERT_TRUE(StepUntil([] { return IsOpen(EUIFormType::UIAlert) && IsOpen(EUIFormType::UITaskPanel); }));
    ASSERT_TRUE(disk.Mend());
    EXPECT_EQ(clothes(), saved);
}

TEST_F(LevelFlowTest, APieceChosenOnAFullDiskSaysNotSavedAndTheSavedOneComesBack) {
    LocalStorage::LocalStorageManager& server = LocalStorage::LocalStorageManager::Instance();
    server.TestDoor_FinishTasksBefore(106);
    PlayerCounter diamonds;
    diamonds.set_diamond(100);
    server.Transact([&] { server.AddCounter(diamonds, UsageType{}); });
    Relaunch(); // which shows the pieces that the tasks put on
    // Each choice offers one piece free, the one that its task put on; another is free once it has been bought.
    const struct {
        const char* screen;
        const char* marker;
        int free, bought;
        const char* close;
        std::function<int()> shown, saved;
    } changes[] = {
        {"Bottom/Human", "Markers/Clothes/Bg", 1002, 1003, "UIHumanDress(Clone)/Close",
         [] {
             const int* worn =
                 HumanRenderMgr::Instance()->HumanRender()->Accessories().Find(EHumanAccessoryType::Clothes);
             return worn ? *worn : 0;
         },
         [] {
             return HumanDataHelper::GetAccessoryByType(EHumanAccessoryType::Clothes,
                                                        HumanDataHelper::GetCurrentHumanId());
         }},
        {"Bottom/House", "Markers/Sofa/Bg", 1008, 1009, "UIHouseDress(Clone)/Close",
         [] { return HouseRenderMgr::Instance()->HouseRender->GetFurniture(EFurnitureType::Sofa); },
         [] {
             return HouseDataHelper::GetFurnitureByType(EFurnitureType::Sofa, HouseDataHelper::GetCurrentHouseId());
         }},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.screen);
        ASSERT_EQ(change.saved(), change.free);
        ASSERT_EQ(change.shown(), change.free);
        if (!IsOpen(EUIFormType::UITaskPanel))
            UIExtension::OpenUIForm(EUIFormType::UITaskPanel);
        // The close that brought the tasks back was the last tap: they take the next once the finger has rested.
        StepSeconds(static_cast<float>(TapRun::GapSeconds));
        TapWhenShown(change.screen);
        const auto choose = [&](int piece) {
            TapWhenShown(change.marker);
            TapWhenShown(fmt::format("Content/{}/Back", piece));
            ASSERT_TRUE(StepUntil([&] { return change.shown() == piece; })) << piece << " is tried on";
        };
        choose(change.bought);
        TapWhenShown("Tray/Confirm");
        TapWhenShown("UIBuyAccessory(Clone)/Panel/Buy");
        ASSERT_TRUE(StepUntil([&] { return change.saved() == change.bought; }));

        choose(change.free);
        TapOnAFullDisk("Tray/Confirm");
        EXPECT_EQ(change.saved(), change.bought);
        EXPECT_TRUE(StepUntil([&] { return change.shown() == change.bought; })) << "the saved piece comes back";
        // Nothing is left waiting: on a disk with room the same choice is saved, and stays on.
        Tap("UIAlert(Clone)/Panel/Buttons/Confirm");
        choose(change.free);
        TapWhenShown("Tray/Confirm");
        EXPECT_TRUE(StepUntil([&] { return change.saved() == change.free; }));
        StepSeconds(2);
        EXPECT_EQ(change.shown(), change.free);
        TapWhenShown(change.close);
    }
}

TEST_F(LevelFlowTest, APortraitOrALanguageChosenOnAFullDiskSaysNotSavedAndTheSavedOneShows) {
    const auto player = [] { return GameData::Instance().GetPlayerInfo(); };
    const auto selected = [](const std::vector<HeadItemData>& list) {
        const auto found = std::ranges::find(list, true, &HeadItemData::isSelect);
        return found == list.end() ? std::string() : std::to_string(found->Id);
    };
    const auto another = [](const std::vector<HeadItemData>& list, int worn) {
        const auto found =
            std::ranges::find_if(list, [&](const HeadItemData& item) { return !item.isLock && item.Id != worn; });
        return found == list.end() ? 0 : found->Id;
    };
    const auto languageShown = [] {
        for (const Ref<Node>& row : NodeAt("UISettingLanguage(Clone)/Panel")->Children())
            if (const Ref<Toggle> toggle = row->GetComponent<Toggle>(); toggle && toggle->IsOn())
                return row->Name();
        return std::string();
    };
    const struct {
        EUIFormType form;
        std::string tab;
        std::function<std::string()> pick;
        std::string send;
        std::function<std::string()> saved, shown;
    } changes[] = {
        {EUIFormType::UISettingHead, "",
         [&] {
             return fmt::format("Heads/Viewport/Content/{}", another(HeadFrameHelper::HeadList(), player()->avatar()));
         },
         "UISettingHead(Clone)/Panel/Confirm", [&] { return std::to_string(player()->avatar()); },
         [&] { return selected(HeadFrameHelper::HeadList()); }},
        {EUIFormType::UISettingHead, "FrameTab",
         [&] {
             return fmt::format("Frames/Viewport/Content/{}", another(HeadFrameHelper::FrameList(), player()->frame()));
         },
         "UISettingHead(Clone)/Panel/Confirm", [&] { return std::to_string(player()->frame()); },
         [&] { return selected(HeadFrameHelper::FrameList()); }},
        {EUIFormType::UISettingLanguage, "", [] { return std::string(); },
         "UISettingLanguage(Clone)/Panel/ChineseTraditional",
         [&] { return player()->lan().empty() ? Localization::CurrentLanguage() : player()->lan(); }, languageShown},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.send);
        if (change.form == EUIFormType::UISettingHead)
            UIExtension::OpenUIForm(change.form, UISettingHeadData{});
        else
            UIExtension::OpenUIForm(change.form, UISettingLanguageData{});
        AwaitForm(change.form);
        if (!change.tab.empty())
            TapWhenShown(change.tab);
        const std::string before = change.saved();
        if (const std::string pick = change.pick(); !pick.empty()) {
            TapWhenShown(pick);
            ASSERT_NE(change.shown(), before) << "the pick shows";
        }
        TapOnAFullDisk(change.send);
        EXPECT_EQ(change.saved(), before);
        EXPECT_EQ(change.shown(), before);
        EXPECT_FALSE(IsOpen(EUIFormType::UILoading));
        Tap("UIAlert(Clone)/Panel/Buttons/Confirm");
        StepSeconds(0.5f);
        UIExtension::CloseUIForm(change.form);
        StepSeconds(0.5f);
    }
    EXPECT_EQ(Localization::CurrentLanguage(), "English");
}

TEST_F(LevelFlowTest, AQuitInTheFrameOfTheWinLosesNoReward) {
    Enter();
    const int coins = GameData::Instance().GetPlayerInfo()->counter().coin();
    Level().SuccessFunc();
    Relaunch();
    EXPECT_EQ(GameData::Instance().GetScrewInfo()->levelid(), 3);
    // The win's experience reaches player level 2, whose reward comes with it.
    EXPECT_EQ(GameData::Instance().GetPlayerLevel(), 2);
    EXPECT_EQ(GameData::Instance().GetPlayerInfo()->counter().coin(),
              coins + TableMgr::Table().TbScrewLevel().Get(2).Counter.Coin +
                  TableMgr::Table().TbLevel().Get(2).Counter.Coin);
}

TEST_F(LevelFlowTest, TheWinPanelCanBeLeftWhenEveryRewardIsRefused) {
    Enter();
    // The level is not won, so there is nothing to pay.
    UIExtension::OpenUIForm(EUIFormType::UIScrewWinPanel, UIScrewWinPanel::Data{.curLevel = 2});
    TapWhenShown("Offer/AdBtn");
    TapWhenShown("Panel/Finished");
    StepSeconds(2);
    ASSERT_TRUE(IsOpen(EUIFormType::UIScrewWinPanel));
    Tap("Offer/CloseBtn");
    AwaitForm(EUIFormType::UIMain);
}

TEST_F(LevelFlowTest, TheChestOfAWinTakesNoTapMeantForContinueAndContinueTakesOneTheFrameTheChestHasGone) {
    Enter(5); // its win completes the first chest
    Level().SuccessFunc();
    AwaitForm(EUIFormType::UIScrewWinPanel);
    const Ref<Node> closeBtn = Scene::Find("UIScrewWinPanel(Clone)/Panel/Offer/CloseBtn", Inactive::Include);
    ASSERT_TRUE(closeBtn);
    const Vec2 continueAt = EventSystem::ScreenCenterOf(*closeBtn);

    // Continue waits behind the chest's progress, and the chest opens over it.
    AwaitForm(EUIFormType::UILevelChestReward);
    EXPECT_FALSE(closeBtn->ActiveInHierarchy());
    TapAsAFinger(continueAt);
    EXPECT_TRUE(IsOpen(EUIFormType::UIScrewWinPanel));
    EXPECT_TRUE(IsOpen(EUIFormType::UILevelChestReward));

    // The chest goes on with a tap in the frame that it offers to.
    ASSERT_TRUE(StepUntil([] { return static_cast<bool>(Scene::Find("UILevelChestReward(Clone)/Continue")); }));
    TapAsAFinger(continueAt);
    EXPECT_FALSE(Scene::Find("UILevelChestReward(Clone)/Continue"));
    ASSERT_TRUE(StepUntil([] { return !IsOpen(EUIFormType::UILevelChestReward); }, 3));

    // Continue takes a tap from the first frame after the chest has gone, while it still pops in.
    EXPECT_TRUE(closeBtn->ActiveInHierarchy());
    TapAsAFinger(continueAt);
    AwaitForm(EUIFormType::UIMain);
}

TEST_F(LevelFlowTest, TheAdOfTheWinTakesNoTapMeantForTheChestAsItPopsInAgain) {
    const auto isAdShown = [] { return static_cast<bool>(Scene::Find("PlaceholderAd")); };
    Enter(5); // its win completes the first chest
    Level().SuccessFunc();
    AwaitForm(EUIFormType::UIScrewWinPanel);
    const Ref<Node> adBtn = Scene::Find("UIScrewWinPanel(Clone)/Panel/Offer/AdBtn", Inactive::Include);
    ASSERT_TRUE(adBtn);
    AwaitForm(EUIFormType::UILevelChestReward);
    ASSERT_TRUE(StepUntil([] { return static_cast<bool>(Scene::Find("UILevelChestReward(Clone)/Continue")); }));
    // The chest's whole screen goes on; the player taps where the ad's button is about to come back.
    const Vec2 adAt = EventSystem::ScreenCenterOf(*adBtn);
    TapAsAFinger(adAt);
    ASSERT_TRUE(StepUntil([] { return !IsOpen(EUIFormType::UILevelChestReward); }, 3));

    // Taps at the same place as the button pops in again and after, as a hurried player goes on tapping, a quarter of a
    // second apart, each nod it, and start no ad.
    ASSERT_TRUE(adBtn->ActiveInHierarchy());
    for (int tap = 0; tap < 8; ++tap) {
        StepSeconds(tap == 0 ? 0.1f : 0.25f);
        TapAsAFinger(adAt);
        const Ref<TapNod> nod = adBtn->GetComponent<TapNod>();
        EXPECT_TRUE(nod && nod->Swell() != 0) << "tap " << tap << " shows that it was seen";
        EXPECT_FALSE(isAdShown()) << "tap " << tap;
    }
    StepSeconds(0.5f);
    EXPECT_FALSE(isAdShown());
    EXPECT_TRUE(IsOpen(EUIFormType::UIScrewWinPanel));

    // Once the finger has rested a moment, it takes the next.
    StepSeconds(0.2f);
    TapAsAFinger(adAt);
    EXPECT_TRUE(StepUntil(isAdShown, 2));
}

TEST_F(LevelFlowTest, TheWayToTheChestShowsAtOnceWhenTheStarSetsOut) {
    Enter();
    Level().SuccessFunc();
    AwaitForm(EUIFormType::UIScrewWinPanel);
    const Ref<CanvasGroup> chest =
        Scene::Find("UIScrewWinPanel(Clone)/Panel/Chest", Inactive::Include)->GetComponent<CanvasGroup>();
    ASSERT_TRUE(StepUntil([&] { return chest->Alpha() > 0; }));
    EXPECT_EQ(chest->Alpha(), 1);
}

TEST_F(LevelFlowTest, TheFreeDoublingsFingerComesWithThePanel) {
    Enter();
    Settings().SetBool(UIScrewWinPanel::ScrewLevelWinFreeAd, false);
    UIExtension::OpenUIForm(EUIFormType::UIScrewWinPanel, UIScrewWinPanel::Data{.curLevel = 1});
    AwaitForm(EUIFormType::UIScrewWinPanel);
    const Ref<Node> panel = Scene::Find("UIScrewWinPanel(Clone)/Panel", Inactive::Include);
    const Ref<Node> finger = Scene::Find("UIScrewWinPanel(Clone)/Panel/Offer/Finger", Inactive::Include);
    ASSERT_TRUE(panel && finger);
    EXPECT_FALSE(finger->ActiveSelf()) << "while the picture flies in";
    ASSERT_TRUE(StepUntil([&] { return panel->ActiveSelf(); }, 2));
    EXPECT_TRUE(finger->ActiveSelf());
    UIExtension::CloseUIForm(EUIFormType::UIScrewWinPanel);
    AwaitForm(EUIFormType::UIMain);

    // Only the very first panel doubles for free.
    Enter();
    UIExtension::OpenUIForm(EUIFormType::UIScrewWinPanel, UIScrewWinPanel::Data{.curLevel = 1});
    AwaitForm(EUIFormType::UIScrewWinPanel);
    ASSERT_TRUE(StepUntil([] { return static_cast<bool>(Scene::Find("UIScrewWinPanel(Clone)/Panel")); }, 2));
    EXPECT_FALSE(Scene::Find("UIScrewWinPanel(Clone)/Panel/Offer/Finger", Inactive::Include)->ActiveSelf());
}

TEST_F(LevelFlowTest, TheWinPanelShowsItsPictureOnlyWhenThereIsASnapshot) {
    Enter();
    // Level 1 has never been won here: there is no picture of it.
    UIExtension::OpenUIForm(EUIFormType::UIScrewWinPanel, UIScrewWinPanel::Data{.curLevel = 1});
    AwaitForm(EUIFormType::UIScrewWinPanel);
    EXPECT_FALSE(Scene::Find("UIScrewWinPanel(Clone)/Picture/Cloth"));
    UIExtension::CloseUIForm(EUIFormType::UIScrewWinPanel);
    AwaitForm(EUIFormType::UIMain);

    Enter();
    Level().SuccessFunc();
    AwaitForm(EUIFormType::UIScrewWinPanel);
    EXPECT_TRUE(Scene::Find("UIScrewWinPanel(Clone)/Picture/Cloth"));
}

TEST_F(LevelFlowTest, TheWayHomeSetsOutAMomentAfterTheWinPanelCloses) {
    Enter();
    Level().SuccessFunc();
    AwaitForm(EUIFormType::UIScrewWinPanel);
    StepSeconds(1);
    UIExtension::CloseUIForm(EUIFormType::UIScrewWinPanel);
    const double closed = Time::Now();
    ASSERT_TRUE(StepUntil([] { return SceneTransition::IsDressUpScene(); }, 1));
    EXPECT_GE(Time::Now() - closed, 0.02);
    EXPECT_LT(Time::Now() - closed, 0.02 + FrameSeconds);
}

TEST_F(LevelFlowTest, TheWinPanelAsksForItsInterstitialAMomentAfterItsClose) {
    Enter(); // below the interstitials' level: the ad service refuses at once, and the panel closes
    Level().SuccessFunc();
    AwaitForm(EUIFormType::UIScrewWinPanel);
    StepSeconds(1);
    NodeAt("UIScrewWinPanel(Clone)")->GetComponent<UIScrewWinPanel>()->Close();
    EXPECT_TRUE(IsOpen(EUIFormType::UIScrewWinPanel));
    const double closed = Time::Now();
    ASSERT_TRUE(StepUntil([] { return !IsOpen(EUIFormType::UIScrewWinPanel); }, 1));
    EXPECT_GE(Time::Now() - closed, 0.01);
    EXPECT_LT(Time::Now() - closed, 0.01 + FrameSeconds);
}

TEST_F(LevelFlowTest, TheChestsRewardsShowTheLevelsCountersAndTheirFlightsLiftThem) {
    Enter(5); // its win completes the first chest: coins, diamonds and a tool
    Level().SuccessFunc();
    AwaitForm(EUIFormType::UILevelChestReward);
    constexpr std::string_view Bar = "UIScrewTopBar(Clone)/Top/UIMainTopBar/";
    const auto overTheChest = [Bar](std::string_view counter) {
        const Ref<Node> item = Scene::Find(fmt::format("{}{}", Bar, counter));
        const Ref<Canvas> lift = item ? item->GetComponent<Canvas>() : nullptr;
        return lift && lift->SortingOrder() > UiMgr::GetFormDepth(EUIFormType::UILevelChestReward);
    };
    EXPECT_FALSE(Scene::Find(fmt::format("{}Coin", Bar))) << "while the box is on its way";
    ASSERT_TRUE(StepUntil([] { return NodeAt("UILevelChestReward(Clone)/Panel/Rewards")->ChildCount() > 0; }));
    // The bar shows them beneath the chest's dim as the rewards appear; only a flight lifts them over it.
    EXPECT_TRUE(Scene::Find(fmt::format("{}Coin", Bar)));
    EXPECT_TRUE(Scene::Find(fmt::format("{}Diamond", Bar)));
    EXPECT_FALSE(overTheChest("Coin"));
    EXPECT_FALSE(overTheChest("Diamond"));

    ASSERT_TRUE(StepUntil([] { return static_cast<bool>(Scene::Find("UILevelChestReward(Clone)/Continue")); }));
    Tap("UILevelChestReward(Clone)/Continue");
    Step();
    EXPECT_TRUE(overTheChest("Coin"));
    EXPECT_TRUE(overTheChest("Diamond"));
    ASSERT_TRUE(StepUntil([] { return !IsOpen(EUIFormType::UILevelChestReward); }, 3));
    // They go once what landed on them is counted in, not in the middle of it.
    EXPECT_TRUE(StepUntil(
        [Bar] { return !Scene::Find(fmt::format("{}Coin", Bar)) && !Scene::Find(fmt::format("{}Diamond", Bar)); }, 1));
}

TEST_F(LevelFlowTest, TheWinPanelHandsUnlimitedLivesToTheBar) {
    Enter();
    const RewardItem lives{RewardType::InfiniteLive, 100401, 1};
    UIExtension::OpenUIForm(EUIFormType::UIScrewWinPanel, UIScrewWinPanel::Data{.curLevel = 2, .rewards = {lives}});
    TapWhenShown("Offer/CloseBtn");
    EXPECT_TRUE(Scene::Find("UIMainTopBar/Live"));
    AwaitForm(EUIFormType::UIMain);
}

TEST_F(LevelFlowTest, AGuideThatNeedsHomeWaitsUntilTheDialogOverItHasClosed) {
    WriteAsset("Data/NewUserGuideConfig.xml",
               "<Config><GuideData guideId='FashioPass' guideType='FashioPass'><steps/></GuideData></Config>");
    Relaunch();
    UIExtension::OpenUIForm(EUIFormType::UIMoreLive);
    StepSeconds(1);
    NewUserGuideManager& guides = NewUserGuideManager::Instance();
    EXPECT_TRUE(guides.TryStartFunctionalGuide(NewUserGuideType::FashioPass, true));
    StepSeconds(2);
    EXPECT_FALSE(guides.Guiding());
    UIExtension::TryCloseUIFrom(EUIFormType::UIMoreLive);
    EXPECT_TRUE(StepUntil([&] { return guides.Guiding(); }));
}

TEST_F(LevelFlowTest, ARestartEndsWhatTheLastAttemptHadUnderWay) {
    Enter();
    int lateCalls = 0;
    Level().ReviveFunc([&] { ++lateCalls; });
    Level().UseGoodFunc(LevelToolType::Refresh, [&] { ++lateCalls; });
    Level().SceneUI()->UpdateExp(0.5f, Vec2(0));
    Level().SendStartLevel(true);
    StepSeconds(4);
    EXPECT_EQ(lateCalls, 0);
    EXPECT_EQ(TextAt("Node/Progress/Label"), "0%");
    EXPECT_TRUE(Level().Ropes()->CanClickUI());
    EXPECT_EQ(Level().Statistics().refreshCount, 1);
}

TEST_F(LevelFlowTest, TheProgressBarFillsWhilePaintingsEndFasterThanItWaitsForItsStar) {
    Enter();
    // A quick player's orders, painted a second apart: no report may put off the fill of the one before.
    for (int step = 1; step <= 4; ++step) {
        Level().SceneUI()->UpdateExp(0.1f * static_cast<float>(step), Vec2(0));
        StepSeconds(1);
    }
    EXPECT_NE(TextAt("Node/Progress/Label"), "0%");
    StepSeconds(2.5f);
    EXPECT_EQ(TextAt("Node/Progress/Label"), "40%");
}

TEST_F(LevelFlowTest, TheProgressBarsCountGoesOnFromItsFillAsAWholeNumber) {
    Enter();
    // A third shows as 34%, raised to the next whole number; the next order's count goes on from the fill's 33.
    Level().SceneUI()->UpdateExp(1.0f / 3, Vec2(0));
    StepSeconds(2.5f);
    ASSERT_EQ(TextAt("Node/Progress/Label"), "34%");
    Level().SceneUI()->UpdateExp(0.39f, Vec2(0));
    std::vector<int> shown;
    for (int frame = 0; frame < 60; ++frame) {
        StepSeconds(0.05f);
        const int percent = std::stoi(TextAt("Node/Progress/Label"));
        if (shown.empty() || shown.back() != percent)
            shown.push_back(percent);
    }
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown[0], 34) << "through the star's wait";
    EXPECT_EQ(shown[1], 33);
    EXPECT_EQ(shown.back(), 39);
}

TEST_F(LevelFlowTest, TheHudsTopRisesOverItsListOnlyWhileTheListShows) {
    Enter();
    const auto orderOf = [](std::string_view path) {
        return Scene::Find(path)->GetComponent<Canvas>()->SortingOrder();
    };
    const auto aboveBottom = [&](std::string_view path) { return orderOf(path) - orderOf("UILayer/Bottom"); };
    // The start folds the list and then gives all three parts the level's top layer.
    EXPECT_EQ(aboveBottom("UILayer/Top"), 0);
    EXPECT_EQ(aboveBottom("UILayer/SettingMask"), 0);
    Level().SceneUI()->ShowBtnList(true, false);
    EXPECT_EQ(aboveBottom("UILayer/Top"), 210);
    EXPECT_EQ(aboveBottom("UILayer/SettingMask"), 200);
    Level().SceneUI()->ShowBtnList(false, false);
    EXPECT_EQ(aboveBottom("UILayer/Top"), 1);

    // The hammer's wait puts the three parts at one order; the list's next move sets them apart again.
    Level().SceneUI()->SetUIDepth(100);
    EXPECT_EQ(aboveBottom("UILayer/Top"), 0);
    EXPECT_EQ(aboveBottom("UILayer/SettingMask"), 0);
    Level().SceneUI()->ShowBtnList(true, false);
    EXPECT_EQ(aboveBottom("UILayer/Top"), 210);
}

TEST_F(LevelFlowTest, LeavingEndsWhatTheAttemptHadUnderWay) {
    Enter();
    int lateCalls = 0;
    Level().ReviveFunc([&] { ++lateCalls; });
    Level().UseGoodFunc(LevelToolType::Clear, [&] { ++lateCalls; });
    SceneTransition::SwitchDressUpScene();
    AwaitForm(EUIFormType::UIMain);
    StepSeconds(3);
    EXPECT_EQ(lateCalls, 0);
}

TEST_F(LevelFlowTest, TheWinPanelAsksForOneInterstitialAndWaitsForItHoweverManyRewardsFly) {
    WriteFileAtomically(dataFolder.Path() / "deployment.json", R"({"placeholderInterstitials": true})");
    WriteFileAtomically(dataFolder.Path() / "remote_config.json", R"({"ad_interstitial_limit_level_android": 1})");
    Relaunch();
    Enter();
    Level().SuccessFunc();
    TapWhenShown("Offer/CloseBtn");
    // Every reward has landed meanwhile.
    StepSeconds(3);
    EXPECT_TRUE(IsOpen(EUIFormType::UIScrewWinPanel));
    TapWhenShown("PlaceholderAd/Canvas/Dialog/Panel/Close");
    AwaitForm(EUIFormType::UIMain);
    EXPECT_EQ(AnalyticsFile(dataFolder.Path(), "events").Find("ad_should_show").size(), 1u);
}

TEST_F(LevelFlowTest, ATutorialLeftHalfwayLetsGoOfTheGameAndComesAgain) {
    NewUserGuideManager& guides = NewUserGuideManager::Instance();
    Enter(1);
    ASSERT_TRUE(guides.Guiding() && Level().ScrewSceneListener());
    SceneTransition::SwitchDressUpScene();
    AwaitForm(EUIFormType::UIMain);
    EXPECT_FALSE(guides.Guiding() || Level().ScrewSceneListener());
    EXPECT_TRUE(guides.NeedScrewGuide(1));
}

TEST_F(LevelFlowTest, TapsStayBlockedUntilTheToolHasActedHoweverShortItsEffect) {
    WriteAsset("Animations/Level/RefreshEffect.xml", "<Skeleton><Animation name='Refresh' length='0.2'/></Skeleton>");
    Relaunch();
    Enter();
    bool hasActed = false;
    Level().UseGoodFunc(LevelToolType::Refresh, [&] { hasActed = true; });
    ASSERT_TRUE(StepUntil([] { return Level().Ropes()->CanClickUI(); }));
    EXPECT_TRUE(hasActed);
}

TEST_F(LevelFlowTest, ALossBehindTheExitDialogIsOfferedOnlyIfThePlayerStays) {
    for (const bool stays : {false, true}) {
        Enter();
        Tap("Node/BackBtn");
        Lose();
        StepSeconds(1);
        Tap(stays ? "Buttons/PlayBtn" : "Buttons/GiveUpBtn");
        StepSeconds(2);
        EXPECT_EQ(IsOpen(EUIFormType::UIScrewExitMsg), stays);
        EXPECT_EQ(IsOpen(EUIFormType::UIMain), !stays);
        // Home greets the tasks, which open with level 2, and points at their button.
        UIExtension::TryCloseUIFrom(EUIFormType::UIMainFuncUnlock);
        Step(2);
        UIExtension::TryCloseUIFrom(EUIFormType::UnlockFeatureGuide);
    }
}

TEST_F(LevelFlowTest, CancellingTheHammerSparesABoardBehindTheButton) {
    Enter();
    int blows = 0;
    Level().UseHammerTool([&](const auto&) { ++blows; });
    StepSeconds(0.5f);

    const Ref<ScrewLevel> board = Level().Director()->CurrentLevel();
    const Vec2 screw = board->GetVisibleLayerRemainScrews(true).at(0)->GetNode().Position();
    NodeAt("Strip/ToolCloseBtn")->SetPosition(screw);
    Tap("Strip/ToolCloseBtn");
    StepSeconds(0.5f);
    EXPECT_EQ(blows, 0);
    EXPECT_FALSE(Scene::Find("Strip/ToolCloseBtn"));
}

TEST_F(LevelFlowTest, TheHammerTakesABoardThatHasLostItsScrews) {
    Enter();
    int blows = 0;
    Level().UseHammerTool([&](const auto& screws) {
        ++blows;
        EXPECT_TRUE(screws.empty());
    });
    StepSeconds(0.5f);
    // Of a layer that other boards keep in play.
    const Ref<LevelDirector> director = Level().Director();
    const Ref<ScrewLayer> top = director->CurrentLevel()->GetScrewLayers().front();
    ASSERT_GT(top->BoardItems().size(), 1);
    const Ref<BoardItem> board = top->BoardItems().front();
    for (const Ref<ScrewItem>& screw : WorkingScrews(board->ScrewItems()))
        screw->Break(true);
    TapAt(director->ScrewCamera()->WorldToScreen(board->Collider()->Bounds().Center()));
    StepSeconds(0.5f);
    EXPECT_EQ(blows, 1);
}

TEST_F(LevelFlowTest, ASecondTapOfADoubleTapOnTheHammerLeavesItWaitingForABoard) {
    LeaveHome(8);
    TapWhenShown("Panel/ClaimBtn");
    ASSERT_TRUE(StepUntil([] { return !IsOpen(EUIFormType::UILevelFeatureUnlock); }));
    StepSeconds(1);
    const Vec2 hammer = CenterOf("Bottom/HammerBtn");
    TapAt(hammer);
    Step(6);
    const Ref<Node> taker = EventSystem::ClickTarget(hammer);
    ASSERT_TRUE(taker && taker->IsInside(*NodeAt("Strip/ToolCloseBtn")));
    TapAt(hammer);
    StepSeconds(1);
    EXPECT_TRUE(Scene::Find("Strip/ToolCloseBtn"));
    // A tap of its own still cancels.
    Tap("Strip/ToolCloseBtn");
    StepSeconds(0.5f);
    EXPECT_FALSE(Scene::Find("Strip/ToolCloseBtn"));
}

TEST_F(LevelFlowTest, TheWindowShowsALevelFirstWithItsBoards) {
    LocalStorage::LocalStorageManager::Instance().TestDoor_SetCurrentLevel(2);
    Step(3);
    SceneTransition::SwitchMapScene();
    int framesShown = 0;
    ASSERT_TRUE(StepUntil([&] {
        const Ref<ScrewSceneManager> level = ScrewSceneManager::Instance();
        const bool shown =
            level && level->ScrewCanvas()->GetComponent<CanvasGroup>()->Alpha() > 0 && !Rendering::IsPictureHeld();
        framesShown += shown;
        EXPECT_TRUE(!shown || level->IsLevelComplete()) << "frame " << framesShown << " of the level has no boards";
        return shown && framesShown > 1;
    }));
}

TEST_F(LevelFlowTest, TheWindowShowsALevelLastWithItsBoards) {
    LocalStorage::LocalStorageManager::Instance().TestDoor_SetCurrentLevel(2);
    Step(3);
    SceneTransition::SwitchMapScene();
    ASSERT_TRUE(
        StepUntil([] { return ScrewSceneManager::Instance() && ScrewSceneManager::Instance()->IsLevelComplete(); }));
    StepSeconds(1);
    SceneTransition::SwitchDressUpScene();
    // The boards go as the level is left, before its exit animation: no frame may show the level without them.
    ASSERT_TRUE(StepUntil([] {
        const Ref<ScrewSceneManager> level = ScrewSceneManager::Instance();
        const bool shown =
            level && level->ScrewCanvas()->GetComponent<CanvasGroup>()->Alpha() > 0 && !Rendering::IsPictureHeld();
        EXPECT_TRUE(!shown || level->IsLevelComplete()) << "the level shows with its boards taken away";
        return IsOpen(EUIFormType::UIMain);
    }));
}

TEST_F(LevelFlowTest, TheWindowKeepsTheWinPanelUntilHomeComes) {
    Enter();
    Level().SuccessFunc();
    TapWhenShown("Offer/CloseBtn");
    int framesShown = 0;
    ASSERT_TRUE(StepUntil([&] {
        // Each step draws a frame, as the window does: a held picture lasts only its frames.
        if (Rendering::TakeHeldFrame())
            return false;
        ++framesShown;
        const bool isLevelShown = Level().ScrewCanvas()->GetComponent<CanvasGroup>()->Alpha() > 0;
        EXPECT_TRUE(!isLevelShown || IsOpen(EUIFormType::UIScrewWinPanel))
            << "frame " << framesShown << " after Continue shows the finished level without its panel";
        return IsOpen(EUIFormType::UIMain);
    }));
}

TEST_F(LevelFlowTest, ALevelsFirstFramesFindAllTheyShowDecodedAhead) {
    // The largest level: its screen and boards come to more than the threads ahead are handed at once, and the frame
    // that deals them shows only its top layers.
    constexpr int Largest = 60;
    OffscreenHost host;
    host.Attach();
    const auto draw = [&] { return DrawWithWorkAheadDone(host); };
    LocalStorage::LocalStorageManager::Instance().TestDoor_SetCurrentLevel(Largest);
    for (int frame = 0; frame < 30; ++frame) {
        Step();
        draw();
    }
    SceneTransition::SwitchMapScene();
    int levelFrames = 0;
    std::optional<int> dealt;
    ASSERT_TRUE(StepUntil([&] {
        const std::vector<std::string> decoded = draw();
        const Ref<ScrewSceneManager> level = ScrewSceneManager::Instance();
        if (!level || level->ScrewCanvas()->GetComponent<CanvasGroup>()->Alpha() == 0)
            return false;
        ++levelFrames;
        EXPECT_THAT(decoded, testing::IsEmpty()) << "frame " << levelFrames << " of the level";
        if (!dealt && level->IsLevelComplete())
            dealt = levelFrames;
        // Its boards' frame, and the banner and the orders that follow them.
        return dealt && levelFrames > *dealt + 60;
    }));
    EXPECT_EQ(ScrewSceneManager::Instance()->CurLevel(), Largest);
}

TEST_F(LevelFlowTest, TheStoresFirstFramesFindAllTheyShowDecodedAhead) {
    // Home decodes what its dialogs show while it is looked at, into room that the cache has to spare; the dialogs
    // opened first take room of their own.
    OffscreenHost host;
    host.Attach();
    for (int frame = 0; frame < 120; ++frame) {
        Step();
        DrawWithWorkAheadDone(host);
    }
    for (const EUIFormType form :
         {EUIFormType::UISetting, EUIFormType::UIMail, EUIFormType::UIMoreLive, EUIFormType::UIStore}) {
        UIExtension::OpenUIForm(form);
        for (int frame = 0; frame < 40; ++frame) {
            Step();
            const std::vector<std::string> decoded = DrawWithWorkAheadDone(host);
            // Its opening; what home shows behind it later is home's.
            if (form == EUIFormType::UIStore && frame < 10)
                EXPECT_THAT(decoded, testing::IsEmpty()) << "frame " << frame << " of the store";
        }
        ASSERT_TRUE(IsOpen(form));
        UIExtension::CloseUIForm(form);
    }
}

/// Keeps each level start from the local server for `seconds`, as a loaded host does.
class HeldBackStarts final : public INetworkRedirector {
public:
    explicit HeldBackStarts(float seconds) : _seconds(seconds) { NetworkManager::Instance().SetRedirector(this); }
    ~HeldBackStarts() override {
        NetworkManager::Instance().SetRedirector(&LocalStorage::NetworkRedrector::Instance());
    }

    bool NeedRedirect(RouteType route) const override {
        return LocalStorage::NetworkRedrector::Instance().NeedRedirect(route);
    }
    void SendMessage(RouteType route, const NetMessage& message, int sequence) override {
        if (route != CMD_ScrewLevelStart)
            return LocalStorage::NetworkRedrector::Instance().SendMessage(route, message, sequence);
        std::shared_ptr<NetMessage> copy(message.New());
        copy->CopyFrom(message);
        Timer::After(Owner::Run(), _seconds, [route, copy, sequence] {
            LocalStorage::NetworkRedrector::Instance().SendMessage(route, *copy, sequence);
        });
    }

private:
    float _seconds;
};

TEST_F(LevelFlowTest, ASlowStartShowsTheLevelsOwnPictureAndNeverTheLastOnes) {
    Enter(2);
    SceneTransition::SwitchDressUpScene();
    AwaitForm(EUIFormType::UIMain);
    StepSeconds(1);

    // Well past the frames for which the window holds home's last picture.
    const HeldBackStarts heldBack(1);
    LeaveHome(3);
    int framesShown = 0;
    ASSERT_TRUE(StepUntil([&] {
        // Each step draws a frame, as the window does: a held picture lasts only its frames.
        Rendering::TakeHeldFrame();
        const bool shown =
            Level().ScrewCanvas()->GetComponent<CanvasGroup>()->Alpha() > 0 && !Rendering::IsPictureHeld();
        if (shown) {
            ++framesShown;
            std::vector<std::string> texts;
            for (const Ref<Text> text : Level().Ropes()->GetNode().GetComponentsInChildren<Text>())
                texts.push_back(text->GetText());
            EXPECT_THAT(texts, testing::Contains("Level 3")) << "frame " << framesShown;
            EXPECT_THAT(texts, testing::Not(testing::Contains("Level 2"))) << "frame " << framesShown;
        }
        return Level().IsLevelComplete();
    }));
    EXPECT_GT(framesShown, 0) << "the start was not held back past the screen's hold";
}

TEST_F(LevelFlowTest, ACoilIsNotSpentOnARowThatHasAllItsSlots) {
    LeaveHome(4);
    TapWhenShown("Panel/ClaimBtn");
    ASSERT_TRUE(StepUntil([] { return !IsOpen(EUIFormType::UILevelFeatureUnlock); }));
    StepSeconds(1);
    const Ref<RopeTempOrder> row = Level().Ropes()->TempOrder();
    while (row->CanAddSlot())
        row->OnUnlockTmp();
    StepSeconds(1);
    const int coils = GameData::Instance().GetBagGoodsCount(static_cast<int>(LevelToolType::Coil));
    Tap("Bottom/CoilBtn");
    StepSeconds(1.5f);
    EXPECT_EQ(GameData::Instance().GetBagGoodsCount(static_cast<int>(LevelToolType::Coil)), coils);
    EXPECT_TRUE(Level().Ropes()->CanClickUI());
}

TEST_F(LevelFlowTest, AToolThatCouldNotBeSavedSaysSoAndStaysInTheBag) {
    LeaveHome(4);
    TapWhenShown("Panel/ClaimBtn");
    ASSERT_TRUE(StepUntil([] { return !IsOpen(EUIFormType::UILevelFeatureUnlock); }));
    StepSeconds(1);
    const auto coils = [] { return GameData::Instance().GetBagGoodsCount(static_cast<int>(LevelToolType::Coil)); };
    const int before = coils();
    const Ref<RopeTempOrder> row = Level().Ropes()->TempOrder();
    ASSERT_TRUE(row->CanAddSlot());
    TapOnAFullDisk("Bottom/CoilBtn");
    EXPECT_EQ(coils(), before);
    EXPECT_TRUE(row->CanAddSlot()) << "no slot was added";
    Tap("UIAlert(Clone)/Panel/Buttons/Confirm");
    StepSeconds(1);
    EXPECT_TRUE(Level().Ropes()->CanClickUI());
    // Once there is room, the same tap uses the tool.
    Tap("Bottom/CoilBtn");
    StepSeconds(1.5f);
    EXPECT_EQ(coils(), before - 1);
}

// The hammer's lesson shades the level but for the hammer: a tap on Home, before the hammer is taken and while it waits
// for its board, opens nothing, but Home nods, and first the finger on the hammer jabs at it.
TEST_F(LevelFlowTest, TheHammersLessonOpensNothingUnderATapOnHomeButNodsIt) {
    LeaveHome(8);
    TapWhenShown("Panel/ClaimBtn");
    ASSERT_TRUE(StepUntil([] { return !IsOpen(EUIFormType::UILevelFeatureUnlock); }));
    StepSeconds(1);
    const Ref<Node> home = NodeAt("Node/BackBtn");
    const Ref<Node> finger = NodeAt("ScrewScene/Canvas/Finger");
    const Vec2 rest = finger->LocalPosition();
    for (const bool hammerTaken : {false, true}) {
        TapAt(CenterOf("Node/BackBtn"));
        StepSeconds(0.1f);
        const Ref<TapNod> nod = home->GetComponent<TapNod>();
        EXPECT_TRUE(nod && std::abs(nod->Swell()) > 0.02f) << hammerTaken;
        if (!hammerTaken)
            EXPECT_GT(glm::distance(finger->LocalPosition(), rest), 15) << "the finger jabs at the hammer";
        StepSeconds(1);
        EXPECT_FALSE(IsOpen(EUIFormType::UIScrewExitMsg)) << hammerTaken;
        if (!hammerTaken) {
            EXPECT_EQ(finger->LocalPosition(), rest);
            Tap("Bottom/HammerBtn");
            StepSeconds(0.5f);
        }
    }
    EXPECT_TRUE(Scene::Find("Strip/ToolCloseBtn")) << "the hammer still waits for its board";
}

TEST_F(LevelFlowTest, TheClearLessonFinishesTheLayerThatItEmpties) {
    LeaveHome(6);
    AwaitForm(EUIFormType::UILevelFeatureUnlock);
    StepSeconds(1);
    EXPECT_EQ(Level().Ropes()->TempOrder()->RopeCount(), 3);
    EXPECT_TRUE(NodeAt("Layers/Layer3")->GetComponent<ScrewLayer>()->IsCompleteState());
}

TEST_F(LevelFlowTest, TheLastLevelIsWonLikeAnyOther) {
    Enter(TableMgr::Table().TbScrewLevel().DataList().back().ID);
    const int coins = GameData::Instance().GetPlayerInfo()->counter().coin();
    Level().SuccessFunc();
    AwaitForm(EUIFormType::UIScrewWinPanel);
    Step(5);
    EXPECT_GT(GameData::Instance().GetPlayerInfo()->counter().coin(), coins);
    EXPECT_TRUE(GameData::Instance().NoMoreLevel());
}

TEST_F(LevelFlowTest, TheCharacterWearsWhatIsSavedAtHomeAndIsGoneInALevel) {
    const auto render = [] { return HumanRenderMgr::Instance()->HumanRender(); };
    ASSERT_TRUE(render());
    EXPECT_TRUE(render()->GetNode().ActiveInHierarchy());
    HumanDataHelper::AddAcc(1, 1009);
    HumanDataHelper::AddAcc(1, 1011);
    Step(3);
    EXPECT_FALSE(render()->Accessories().Contains(EHumanAccessoryType::Bag)); // the render reads the save once
    Relaunch();
    ASSERT_TRUE(render());
    EXPECT_EQ(*render()->Accessories().Find(EHumanAccessoryType::Pants), 1009);
    EXPECT_EQ(*render()->Accessories().Find(EHumanAccessoryType::Bag), 1011);
    EXPECT_EQ(*render()->Accessories().Find(EHumanAccessoryType::Hair), 1005);

    Enter();
    EXPECT_FALSE(render());
    UIExtension::OpenUIForm(EUIFormType::UIScrewWinPanel, UIScrewWinPanel::Data{.curLevel = 2});
    TapWhenShown("Offer/CloseBtn");
    AwaitForm(EUIFormType::UIMain);
    ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(render()); }));
    EXPECT_EQ(*render()->Accessories().Find(EHumanAccessoryType::Bag), 1011);
}

TEST_F(LevelFlowTest, AFeatureOfTheHomeSceneIsAnnouncedThereAndOnlyOnce) {
    EditTable("tbleveladvance", R"("Level": 4, "InLevel": true)", R"("Level": 1, "InLevel": false)");
    Relaunch();
    TapWhenShown("Panel/ClaimBtn");
    StepSeconds(2);
    EXPECT_FALSE(IsOpen(EUIFormType::UILevelFeatureUnlock));
    EXPECT_EQ(GameData::Instance().GetBagGoodsCount(100101), 2);
    EXPECT_FALSE(UILevelFeatureUnlock::ShowUnlock());
}

TEST_F(LevelFlowTest, LuckyOrdersFillThePiggyBankWithTheWin) {
    const int gathered = GatherIntoThePiggyBank();
    EXPECT_GT(gathered, 0);
    EXPECT_TRUE(Scene::Find("Node/PiggyBank"));
    StepSeconds(3);
    EXPECT_FALSE(Scene::Find("Node/PiggyBank"));

    Tap("Node/BackBtn");
    TapWhenShown("Buttons/GiveUpBtn");
    EXPECT_EQ(TextAt("Card/Piggy/Label"), std::to_string(std::max(gathered, 100)));
    Screenshot("level_exit_piggy");
    TapWhenShown("Buttons/PlayBtn");
    Level().SuccessFunc();
    Step(5);
    EXPECT_EQ(GameData::Instance().GetPiggyBankInfo()->piggybankdiamond(), gathered);
}

class IntroLevelTest : public LevelFlowTest {
protected:
    void Open(int level) {
        finishes = 0;
        ScrewLoader::Instance()->InitMini(level, [this] { ++finishes; });
        // The story would hide these.
        UIExtension::TryCloseUIFrom(EUIFormType::UIMain);
        if (const Ref<HouseRenderMgr> houses = HouseRenderMgr::Instance())
            houses->SetRenderVisible(false);
        StepSeconds(1);
    }

    void TapAllScrews() {
        const Ref<LevelDirector> director = LevelDirector::Instance();
        for (int tries = 0; tries < 50 && director->GetRemainScrewCount() > 0; ++tries) {
            for (const Ref<ScrewItem> screw : director->CurrentLevel()->GetVisibleLayerRemainScrews(true)) {
                for (int tap = 0; tap < 2; ++tap)
                    TapAt(director->ScrewCamera()->WorldToScreen(screw->GetNode().Position()));
            }
            StepSeconds(0.3f);
        }
    }

    int finishes = 0;
};

TEST_F(IntroLevelTest, EachPaintsItsPictureAndRevealsItsObject) {
    const std::pair<int, std::string> levels[] = {{90001, "Cloth"}, {90002, "Flower"}, {90003, "Key"}};
    for (const auto& [level, object] : levels) {
        Open(level);
        EXPECT_FALSE(ScrewSceneManager::Instance());
        EXPECT_TRUE(Scene::Find("ScrewMiniScene/Canvas/Finger"));
        Screenshot("intro_" + object);
        TapAllScrews();
        ASSERT_TRUE(StepUntil([this] { return finishes > 0; }));
        EXPECT_TRUE(Scene::Find("Paint/" + object));
        Screenshot("intro_" + object + "_end");
        StepSeconds(2);
        EXPECT_EQ(finishes, 1);
    }
    EXPECT_EQ(GameData::Instance().GetScrewInfo()->levelid(), 1);

    // The full level is built anew afterwards.
    Enter();
    EXPECT_FALSE(ScrewLoader::Instance()->HasMini());
}

TEST_F(IntroLevelTest, TheHomeScreenLeavesARunningIntroAlone) {
    Open(90001);
    UIExtension::OpenUIForm(EUIFormType::UIMain);
    StepSeconds(1);
    EXPECT_TRUE(ScrewLoader::Instance()->HasMini());
    EXPECT_TRUE(Scene::Find("ScrewMiniScene/Canvas/Finger"));
}

TEST_F(IntroLevelTest, AFaultyPictureDoesNotHoldUpTheStory) {
    WriteAsset("Pictures/key.json", "not a picture");
    Relaunch();
    Open(90003);
    EXPECT_EQ(finishes, 1);

    Open(90001);
    LevelDirector::Instance()->CurrentLevel()->GetVisibleLayerRemainScrews(true).at(0)->SetColorIndex(
        ColorIndex::DeepNavyBlue);
    TapAllScrews();
    EXPECT_TRUE(StepUntil([this] { return finishes == 1; }));
}

} // namespace
} // namespace Testing
