/*
 * Checks the helpers beneath the game's screens: function unlocks, table values, activity windows,
 * prices, sounds, assets, lifetime and version tracking. A test usually replaces a config table
 * through SetRows, which restarts the engine and loads the tables again, so player and server
 * messages are sent after it. Those messages enter through FireEventLocal, as if the server had
 * sent them, and the static helpers are then asked for their answers. Tests about things that
 * outlast a run call Restart between two halves and compare what is left.
 */
#include "GameBase/ResourceManager.h"
#include "GameBase/Utils.h"
#include "GameLogic/Analytics/UserLTManager.h"
#include "GameLogic/Data/ActDataHelper.h"
#include "GameLogic/Data/TableConfigHelper.h"
#include "GameLogic/LuckySpin/LuckySpinRules.h"
#include "GameLogic/Manager/GameFuncMgr.h"
#include "GameLogic/Proxy/ProxyManager.h"
#include "GameLogic/Sound/SoundExtension.h"
#include "GameLogic/Sound/SoundHelper.h"
#include "GameLogic/Utility/ResourceHelper.h"
#include "GameLogic/Utility/StudioNameHelper.h"
#include "GameLogic/Utility/VersionDataHelp.h"
#include "GameMain/Constant.h"
#include "GameMain/GameModule.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/GenConfig/TbScrewExitConfig.h"
#include "GameProto/Network/GameData.h"
#include "GameProto/Network/NetworkManager.h"
#include "Platform/Core/Files.h"
#include "Platform/Core/Time.h"
#include "Platform/Framework/UIComponent.h"
#include "Platform/Ui/Image.h"
#include "Support/TestEngine.h"

#include <nlohmann/json.hpp>

#include <locale>

namespace GameLogic {
namespace {

using Func = EGameFuncType;
using Json = nlohmann::json;

constexpr int64_t Hour = 3600;

// Loads the shipped tables before the test body runs; SetRows loads them again after each change.
struct Foundation : Testing::EngineTest {
    Foundation() { TableMgr::Init(); }

    /// Replaces a table by copies of its first shipped row, each with some fields changed.
    void SetRows(const std::string& table, const std::string& changes) {
        const std::string file = "Configs/ConfigsV1_merge_" + table + ".json";
        // The sample comes from the source folder, not from an asset written earlier, so a second
        // call for the same table starts from the shipped row again.
        const Json sample = Json::parse(ReadFile(Testing::SourceFolder() / "assets" / file)).at(0);
        Json rows = Json::array();
        // Merges each change into its own copy of the row: fields that a change leaves out keep
        // the shipped first row's values. Two changes make two rows, [{}] one unchanged row and []
        // an empty table.
        for (const Json& change : Json::parse(changes))
            rows.emplace_back(sample).update(change);
        // The file is written before the restart so that the new run reads it. Files written
        // earlier stay in place, so several tables can be replaced one after another.
        WriteAsset(file, rows.dump());
        Restart();
        TableMgr::Init();
    }

    // Feeds in both progress values: the player level with its setting bits, and the puzzle level.
    // Each call replaces the whole state, so leaving out the mask clears bits set by an earlier
    // call.
    static void SetPlayer(int playerLevel, int puzzleLevel, int64_t settingMask = 0) {
        S2C_PlayerInfo player;
        player.set_level(playerLevel);
        player.set_setting(settingMask);
        NetworkManager::Instance().FireEventLocal(CMD_PlayerInfo, player);
        S2C_ScrewInfo progress;
        progress.mutable_info()->set_levelid(puzzleLevel);
        NetworkManager::Instance().FireEventLocal(CMD_ScrewInfo, progress);
    }

    /// Empty unless the form has been asked for.
    static std::any OpenData(EUIFormType form) {
        const auto* shown = GameModule::UI().GetUIInfo(static_cast<int>(form));
        return shown ? shown->userData : std::any();
    }

    // A negative fadeSpeed means that a sound is on its way out. Leaving those out lets a test see
    // the new music alone while the old one still fades.
    static std::vector<std::string> Playing() {
        std::vector<std::string> assets;
        for (const PlayingSound& sound : GameModule::Sound().Playing()) {
            if (sound.fadeSpeed >= 0)
                assets.push_back(sound.asset);
        }
        return assets;
    }
};

TEST_F(Foundation, AFunctionIsShownBeforeItCanBeEntered) {
    SetRows("tbgamefunc", R"([{"Id":4,"Open":1,"UnlockCdt":1,"PreUnlockValue":5,"UnlockValue1":8},
                              {"Id":10,"Open":1,"UnlockCdt":2,"PreUnlockValue":30,"UnlockValue1":99},
                              {"Id":11,"Open":0,"UnlockCdt":0}, {"Id":37,"Open":1,"UnlockCdt":0}])");
    // UnlockCdt 1 goes by player level: Store is shown from 5 and entered from 8, so level 7 gives
    // one without the other. UnlockCdt 2 goes by puzzle level, and PreUnlockValue 30 decides both
    // answers; the 99 plays no part. Mail is closed by Open 0, Bag has no row, and LimitGift can
    // be entered though it is not shown.
    const struct {
        Func function;
        int playerLevel, puzzleLevel;
        bool shown, entered;
    } cases[] = {
        {Func::Store, 4, 50, false, false}, {Func::Store, 7, 1, true, false},     {Func::Store, 8, 1, true, true},
        {Func::Sign, 50, 29, false, false}, {Func::Sign, 1, 30, true, true},      {Func::Mail, 50, 50, false, false},
        {Func::Bag, 50, 50, false, false},  {Func::LimitGift, 1, 1, false, true},
    };
    for (const auto& [function, playerLevel, puzzleLevel, shown, entered] : cases) {
        SCOPED_TRACE(fmt::format("{} at {}, {}", EnumName(function), playerLevel, puzzleLevel));
        SetPlayer(playerLevel, puzzleLevel);
        EXPECT_EQ(GameFuncMgr::IsCanShowFunction(function), shown);
        EXPECT_EQ(GameFuncMgr::IsCanEnterFunction(function), entered);
    }
}

TEST_F(Foundation, AnUnlockPopupIsDueUntilItsBitIsSet) {
    SetRows("tbgamefunc", R"([{"Id":21,"Open":1,"Position":1,"PlayerSetting":11,"PreUnlockValue":9},
                              {"Id":10,"Open":1,"Position":2,"PlayerSetting":10,"PreUnlockValue":3},
                              {"Id":11,"Open":1,"Position":1,"PlayerSetting":0,"PreUnlockValue":3}])");
    // No progress has arrived yet, so nothing is due. Mail has PlayerSetting 0, thus no bit to
    // wait for, and counts as unlocked from the start.
    EXPECT_FALSE(GameFuncMgr::CheckUnlockSideFunc());
    EXPECT_TRUE(GameFuncMgr::IsSideFuncUnlock(Func::Mail));

    // Puzzle level 3 reaches Sign, but its bit 10 is set in the mask, so its popup has been seen.
    // LuckySpin needs level 9 and is not due yet.
    SetPlayer(1, 3, 1 << 10);
    EXPECT_FALSE(GameFuncMgr::CheckUnlockSideFunc());
    EXPECT_TRUE(GameFuncMgr::IsSideFuncUnlock(Func::Sign));

    // Level 9 with an empty mask makes both Sign and LuckySpin due. Both belong to the side list,
    // positions 1 and 2, so the bottom check finds nothing.
    SetPlayer(1, 9);
    EXPECT_TRUE(GameFuncMgr::CheckUnlockSideFunc());
    EXPECT_FALSE(GameFuncMgr::CheckUnlockBtmFunc());
    EXPECT_FALSE(GameFuncMgr::IsSideFuncUnlock(Func::Sign));

    // LuckySpin's row stands first and gets its popup; the pair that still waits afterwards is
    // Sign's.
    ASSERT_TRUE(GameFuncMgr::CheckAndTestOpenSideUnlockUI());
    EXPECT_EQ(GameFuncMgr::GetSideUnlockPair()->first, Func::Sign) << "One popup a call, in table order.";
    const auto popup = std::any_cast<FuncUnlockData>(OpenData(EUIFormType::UIMainFuncUnlock));
    // Opening the popup does not mark the function. The bit is set when the popup runs its save
    // action, so a popup that never does so stays due.
    EXPECT_FALSE(GameFuncMgr::IsSideFuncUnlock(Func::LuckySpin));
    popup.OnSaveSetting();
    EXPECT_TRUE(GameFuncMgr::IsSideFuncUnlock(Func::LuckySpin));
}

TEST_F(Foundation, AFunctionOpensTheFormThatItNamesExactly) {
    SetRows("tbgamefunc", R"([{"Id":10,"Open":1,"PreUnlockValue":3,"ParamStr":"UIDaySign"},
                              {"Id":11,"Open":1,"UnlockCdt":0,"ParamStr":"uimail"},
                              {"Id":43,"Open":1,"UnlockCdt":0,"ParamStr":""}])");
    SetPlayer(1, 2);
    // Each of the three fails for its own reason: Sign needs level 3 and has 2, "uimail" differs
    // from the form's name in case, and an empty name stands for no form.
    for (const Func function : {Func::Sign, Func::Mail, Func::CommuFB})
        EXPECT_FALSE(GameFuncMgr::TestOpenFunction(function)) << EnumName(function);

    SetPlayer(1, 3);
    // The last argument is handed to the form as its user data.
    ASSERT_TRUE(GameFuncMgr::TestOpenFunction(Func::Sign, true, 7));
    EXPECT_EQ(std::any_cast<int>(OpenData(EUIFormType::UIDaySign)), 7);
}

TEST_F(Foundation, AFunctionWhoseFormIsMissingOpensNothingAndSaysSo) {
    // The lucky spin's form loses its row; the mail's row names no template.
    SetRows("tbgamefunc", R"([{"Id":21,"Open":1,"UnlockCdt":0,"ParamStr":"UILuckySpin"},
                              {"Id":11,"Open":1,"UnlockCdt":0,"ParamStr":"UIMail"},
                              {"Id":12,"Open":1,"UnlockCdt":0,"ParamStr":"UICDKey"}])");
    // The form table is edited by hand, because SetRows would fill it with copies of a single row
    // and the other forms would be lost.
    const std::string forms = ReadFile(Testing::SourceFolder() / "assets/Configs/ConfigsV1_merge_tbdruiform.json");
    Json rows = Json::parse(forms);
    for (Json& row : rows)
        if (row.at("AssetName") == "UIMail")
            row["AssetName"] = "UIMailThatIsNotThere";
    // Rows are copied into a new array without the lucky spin's, which avoids erasing from the
    // array during the loop.
    Json kept = Json::array();
    for (const Json& row : rows)
        if (row.at("AssetName") != "UILuckySpin")
            kept.push_back(row);
    WriteAsset("Configs/ConfigsV1_merge_tbdruiform.json", kept.dump());
    // SetRows has already restarted once, but that was before this file was written; the form
    // table needs a restart of its own.
    Restart();
    TableMgr::Init();
    SetPlayer(1, 1);
    EXPECT_FALSE(GameFuncMgr::TestOpenFunction(Func::LuckySpin, true));
    EXPECT_FALSE(GameFuncMgr::TestOpenFunction(Func::Mail, true));
    // The failed opening must leave no entry behind, or the form would look as if it were on its
    // way.
    EXPECT_FALSE(OpenData(EUIFormType::UIMail).has_value());
    // CDKey's form is untouched. It opens under the same conditions, which shows that the two
    // refusals come from the missing form and template.
    EXPECT_TRUE(GameFuncMgr::TestOpenFunction(Func::CDKey, true));
    EXPECT_FALSE(GameFuncMgr::TestOpenFunction(Func::CDKey, true)) << "It is already on its way.";
}

TEST_F(Foundation, AnEntrysRedPointNameAndCountdownFollowItsFunction) {
    SetRows("tbgamefunc", R"([{"Id":21,"Open":1,"UnlockCdt":0,"NameLocalId":"function/spin"},
                              {"Id":10,"Open":1,"UnlockCdt":0,"NameLocalId":"","Style":1},
                              {"Id":56,"Open":1,"UnlockCdt":0,"UnlockValue1":0,"PreUnlockValue":0}])");
    SetPlayer(1, 1);
    EXPECT_TRUE(GameFuncMgr::IsNeedShowRedPoint(Func::LuckySpin)) << "Never opened.";
    // Storing the current time stands for a visit today, and that clears the red point.
    GameModule::Setting().SetInt(LuckySpinRules::RedPointKey, static_cast<int>(Utils::GetServerSeconds()));
    EXPECT_FALSE(GameFuncMgr::IsNeedShowRedPoint(Func::LuckySpin));

    S2C_FashionPassInfo pass;
    // The pass ends an hour from now, so it is running when it is asked about.
    pass.mutable_info()->set_endts(Utils::GetServerSeconds() + Hour);
    NetworkManager::Instance().FireEventLocal(CMD_FashionPassInfo, pass);
    EXPECT_TRUE(GameFuncMgr::IsNeedShowRedPoint(Func::FashionPass)) << "Level 0 waits to be claimed.";
    pass.mutable_info()->add_claimedfreelevels(0);
    // Claiming level 0 changes just the local message; the game learns of it when the message is
    // sent again.
    NetworkManager::Instance().FireEventLocal(CMD_FashionPassInfo, pass);
    EXPECT_FALSE(GameFuncMgr::IsNeedShowRedPoint(Func::FashionPass));

    // A row with an empty name key falls back to the function's enum name, while a function
    // without a row gets an empty text.
    EXPECT_EQ(GameFuncMgr::GetFunctionName(Func::Sign), "Sign");
    EXPECT_EQ(GameFuncMgr::GetFunctionName(Func::Store), "");
    EXPECT_EQ(GameFuncMgr::GetTimeRemainSeconds(GameFuncMgr::GetData(Func::LuckySpin)), 0) << "No timer style.";
    // Style 1 counts down to the end of the day.
    EXPECT_EQ(GameFuncMgr::GetTimeRemainSeconds(GameFuncMgr::GetData(Func::Sign)), Utils::GetTodayRemainingSeconds());
}

TEST_F(Foundation, GlobalValuesAreReadAsNumbersWhateverTheDevicesFormat) {
    SetRows("tbglobalconfig", R"([{"Id":"1","Key":"guidebegin_noopearatime","Value":"1.5"},
                                  {"Id":"2","Key":"tick_seconds","Value":"abc"},
                                  {"Id":"3","Key":"ui_main_task_tip_show_seconds","Value":"1"}])");
    // A device that writes one and a half as 1,5.
    struct Comma : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
    };
    // The locale takes ownership of the new facet and deletes it. The call returns the locale that
    // it replaced, which is put back before any expectation runs, so the comma cannot leak into
    // later tests.
    const std::locale device = std::locale::global(std::locale(std::locale::classic(), new Comma));
    const float idle = TableConfigHelper::GetWaitIdleTime();
    std::locale::global(device);

    EXPECT_EQ(idle, 1.5f);
    // Text that is no number reads as 0, and so does a key without a row. A missing text value is
    // empty.
    EXPECT_EQ(TableConfigHelper::GetTickSpan(), 0);
    EXPECT_EQ(TableConfigHelper::GetTipArrowShowSeconds(), 0);
    EXPECT_EQ(TableConfigHelper::GetShopId_GiftLevelPass(), "");
    // The row holds 1, yet 2 comes back: this getter does not pass such a small value on.
    EXPECT_EQ(TableConfigHelper::GetUIMainTaskTipShowSeconds(), 2);
}

TEST_F(Foundation, ExitStepsOfLockedFunctionsAreSkipped) {
    SetRows("tbgamefunc", R"([{"Id":64,"Open":1,"PreUnlockValue":13}])");
    SetPlayer(1, 12);
    // At puzzle level 12 the piggy bank, due from 13, is still locked. Asking from step 1
    // therefore leads on to step 2, and one level later step 1 itself is returned.
    EXPECT_EQ(TableConfigHelper::GetExitConfig(true, 1)->Step, 2);
    EXPECT_TRUE(TableConfigHelper::IsLastExitConfig(false, 1));
    SetPlayer(1, 13);
    EXPECT_EQ(TableConfigHelper::GetExitConfig(true, 1)->SpecialKey, Func::PiggyBank);
}

TEST_F(Foundation, AnActivityWindowOpensOnlyWhenItIsWorthIt) {
    const auto open = [](int64_t oldStart, int64_t oldEnd) {
        return TableConfigHelper::TryStartNewActivity(GameConfig::ActivityType::FashionPass, oldStart, oldEnd);
    };
    // The crontab starts with seconds, so this is 10:00:00 each day, for 10800 s (3 hours) and
    // with at least 86400 s (a day) between two activities.
    SetRows("tbactivity", R"([{"Crontab":"0 0 10 * * *","Duration":10800,"Interval":86400}])");
    // The test clock starts at 12:00, two hours into a window that runs from 10:00 to 13:00.
    const int64_t start = StartTime - 2 * Hour;

    EXPECT_EQ(open(0, 0).value().startTime, start);
    // The old activity ended 45 hours before this start, more than the 24 that the interval asks
    // for.
    EXPECT_EQ(open(start - 48 * Hour, start - 45 * Hour).value().endTime, start + 3 * Hour);
    EXPECT_FALSE(open(start - 48 * Hour, StartTime)) << "The old one still runs.";
    // Here the old activity ended just 21 hours before this start, less than the interval.
    EXPECT_FALSE(open(start - 24 * Hour, start - 21 * Hour)) << "The gap must exceed the interval.";
    // 3600 - 600 = 3000 s later it is 12:50. The window is open for ten more minutes, too short to
    // start an activity even for a player who has had none.
    WallClock::Shift(Hour - 600);
    EXPECT_FALSE(open(0, 0));

    SetRows("tbactivity", R"([{"Crontab":"soon"}])");
    const Testing::LogCapture log;
    // A crontab that cannot be read gives no window and a log entry instead of an exception.
    EXPECT_FALSE(open(0, 0));
    EXPECT_TRUE(log.Contains("Crontab"));
}

TEST_F(Foundation, TheLastPriceHoldsAndMissingPricesNameTheirTable) {
    SetRows("tbcdconfig", R"([{"Id":1,"Seconds":60,"Price":5},{"Id":2,"Seconds":300,"Price":20}])");
    SetRows("tbspinconfig", R"([{"DiamondPrices":[10,30]}])");
    // A row's price holds up to and including its seconds: 60 costs 5 and 61 already 20. Nothing
    // left to wait for costs 0, and 10000 lies past the last row and keeps its price.
    for (const auto& [seconds, price] : {std::pair{-30, 0}, {60, 5}, {61, 20}, {10000, 20}})
        EXPECT_EQ(TableConfigHelper::GetCDPrice(seconds), price);
    // Spins count from 1: the first costs 10, and the seventh, past the end of the list, costs the
    // last price of 30. Spin 0 has no place in the list and throws.
    EXPECT_EQ(TableConfigHelper::GetLuckySpinCostDiamond(1), 10);
    EXPECT_EQ(TableConfigHelper::GetLuckySpinCostDiamond(7), 30);
    EXPECT_THROW(TableConfigHelper::GetLuckySpinCostDiamond(0), TableError);

    // Without rows there would be no price to ask for: the load refuses such a table.
    for (const char* table : {"tbcdconfig", "tbspinconfig"}) {
        EXPECT_THAT([&] { SetRows(table, "[]"); },
                    testing::ThrowsMessage<TableError>(testing::HasSubstr(fmt::format("{}.json: ", table))));
        // Puts a valid row back. The empty file would otherwise stay and make the next table's
        // load fail with the wrong name in the message.
        SetRows(table, "[{}]");
    }
}

TEST_F(Foundation, ActivitiesWithoutANextStartDoNotHideTheEarliest) {
    S2C_ActivityList list;
    // A next time of 0 means that no start is planned. Taken as a time it would be the smallest
    // and win; skipped, it leaves 500 s as the nearest.
    for (const int64_t nextTime : {StartTime + 500, int64_t{0}, StartTime + 900, int64_t{0}})
        list.add_items()->set_nexttime(nextTime);
    NetworkManager::Instance().FireEventLocal(CMD_ActivityList, list);
    EXPECT_EQ(ActDataHelper::GetNearNextNewActivity(), 500);
}

TEST_F(Foundation, AnActivitysStagesAreSortedAndReadOnce) {
    ActivityInfo activity;
    // This stage lacks its map size, so reading throws. Nothing is kept from the failure: the
    // complete config that follows is read normally.
    activity.set_config(R"([{"Id":2}])");
    EXPECT_THROW(ActDataHelper::ConvertTreasureHuntCfg(activity), TableError);
    activity.set_config(R"([{"Id":2,"MapWidth":4,"MapHeight":4},{"Id":1,"MapWidth":3,"MapHeight":3}])");
    // Stage 1 is written second but comes out in front, sorted by Id.
    EXPECT_EQ(ActDataHelper::ConvertTreasureHuntCfg(activity)->front().MapWidth, 3);
    // The stages were kept from the first good read, so the text set now is not parsed and causes
    // no error.
    activity.set_config("broken");
    EXPECT_EQ(ActDataHelper::ConvertTreasureHuntCfg(activity)->size(), 2u);
}

TEST_F(Foundation, OnlyTheSameSoundIsHeldBackAndOnlyBriefly) {
    // The same click is refused two steps after it played and allowed again two steps later. The
    // reward sound right behind it passes, since the wait belongs to one sound and not to all of
    // them.
    EXPECT_NE(SoundHelper::PlayIconClick(), SoundHelper::NoSound);
    Step(2);
    EXPECT_EQ(SoundHelper::PlayIconClick(), SoundHelper::NoSound);
    Step(2);
    EXPECT_NE(SoundHelper::PlayIconClick(), SoundHelper::NoSound);
    EXPECT_NE(SoundHelper::PlayAudioReward(), SoundHelper::NoSound);
    EXPECT_EQ(SoundHelper::PlaySound("audio_without_a_row"), SoundHelper::NoSound);
}

TEST_F(Foundation, AScreenHandsTheMusicBack) {
    SoundHelper::PlayMapMusic();
    const auto levelMusic = Playing();
    ASSERT_EQ(levelMusic.size(), 1u);

    // The screen's music takes the place of the level's, which may still be fading out and is then
    // not counted by Playing.
    SoundHelper::OpenPlayerSound(102);
    ASSERT_EQ(Playing().size(), 1u);
    EXPECT_NE(Playing(), levelMusic);
    // The serial id belongs to one playback. If it is unchanged after a second open and one close,
    // the music neither restarted nor stopped: opens of the same sound nest.
    const int serialId = GameModule::Sound().Playing().back().serialId;
    SoundHelper::OpenPlayerSound(102);
    SoundHelper::ClosePlayerSound();
    EXPECT_EQ(GameModule::Sound().Playing().back().serialId, serialId);

    // The second close matches the first open and brings the level's music back. The third has
    // nothing left to close and must not disturb it.
    SoundHelper::ClosePlayerSound();
    SoundHelper::ClosePlayerSound();
    EXPECT_EQ(Playing(), levelMusic);

    SetRows("tbscene", R"([{"ScentType":0}])"); // Neither scene has a row, nor any sound.
    SetRows("tbsound", "[]");
    SoundHelper::PushPlayMusicIDStack(101);
    SoundHelper::ClearPlayMusicIDStack();
    // An emptied stack answers -1 instead of failing. The missing rows show that push and clear
    // cope with an id that has no sound.
    EXPECT_EQ(SoundHelper::PopPlayMusicIDStack(), -1);
}

TEST_F(Foundation, ThePlayersMuteOutlastsTheRunAndATemporaryOneDoesNot) {
    ProxyManager::Instance().InitProxy("guid");
    SoundExtension::Mute(SettingMusicType::Sound, true);
    // The temporary mute silences the music without touching the player's own setting, so the
    // reset can bring it back.
    SoundExtension::TemporaryMuteMusic();
    EXPECT_TRUE(SoundExtension::IsMuted("Music"));
    SoundExtension::ResetTemporaryMuteMusic();
    EXPECT_FALSE(SoundExtension::IsMuted("Music"));
    // Left in place on purpose: the restart has to drop this mute by itself while the player's
    // mute of the sounds is kept.
    SoundExtension::TemporaryMuteMusic();

    Restart();
    SoundExtension::ApplyLaunchSettings();
    ProxyManager::Instance().InitProxy("guid");
    EXPECT_TRUE(SoundExtension::IsMuted("Sound"));
    EXPECT_FALSE(SoundExtension::IsMuted("Music"));
}

TEST_F(Foundation, AMissingAssetIsNoErrorAndChangesNothing) {
    WriteAsset("Templates/Spark.xml", R"(<Node name="Spark" pos="5 5"><Image/></Node>)");
    // The restart lets the new run find the template just written.
    Restart();
    // Under a parent the loaded node is moved to the parent's origin; without one it keeps the
    // template's 5, 5.
    const Ref<Node> spark = ResourceHelper::LoadPrefab("Spark", Node::Create("Parent"));
    EXPECT_EQ(spark->LocalPosition(), Vec2(0, 0));
    EXPECT_EQ(ResourceHelper::LoadPrefab("Spark")->LocalPosition(), Vec2(5, 5));

    const Ref<Image> image = spark->GetComponent<Image>();
    EXPECT_TRUE(ResourceHelper::SetGoodsIconSprite(image, 100301));
    // An unknown icon returns false and leaves the sprite as it was, as does the unknown portrait
    // below. The sprite's name then still shows the first icon.
    EXPECT_FALSE(ResourceHelper::SetGoodsIconSprite(image, 77));
    ResourceHelper::SetBeautySprite(image, "nobody", true);
    EXPECT_EQ(image->Sprite()->name, "atlas_ic_goods/100301");

    // A missing texture or a missing image makes the call do nothing, so the icon stays.
    ResourceManager::Instance().SetImage(image, nullptr);
    ResourceManager::Instance().SetImage(nullptr, Texture::FromBitmap(Bitmap(8, 4)));
    EXPECT_EQ(image->Sprite()->name, "atlas_ic_goods/100301");
    // The sprite made from a plain texture takes that texture's size and has its pivot at the
    // corner 0, 0.
    ResourceManager::Instance().SetImage(image, Texture::FromBitmap(Bitmap(8, 4)));
    EXPECT_EQ(image->Sprite()->size, Vec2(8, 4));
    EXPECT_EQ(image->Sprite()->pivot, Vec2(0, 0));

    EXPECT_FALSE(ResourceHelper::LoadPrefab(""));
    EXPECT_FALSE(ResourceHelper::LoadMaterial("Velvet"));
    EXPECT_TRUE(ResourceHelper::LoadMaterial("Additive"));
}

TEST_F(Foundation, LifetimeCountsCalendarDays) {
    UserLTManager& lifetime = UserLTManager::Instance();
    lifetime.RecordActivateTime();
    EXPECT_EQ(Preferences().GetString("ActivateDate"), "01/15/2025 12:00:00");
    // Twelve hours less a second lead from noon to 23:59:59, still day 1. Two more seconds pass
    // midnight and make it day 2, although barely half of 24 hours have gone by.
    WallClock::Shift(12 * Hour - 1);
    EXPECT_EQ(lifetime.LT(), 1);
    WallClock::Shift(2);
    EXPECT_EQ(lifetime.LT(), 2);
    // Month 13 and day 45 do not exist. A date that cannot be read counts as the first day.
    Preferences().SetString("ActivateDate", "13/45/2024 12:00:00");
    EXPECT_EQ(lifetime.LT(), 1);
}

TEST_F(Foundation, AnUpdateIsNoticedOnce) {
    SetAppVersion("1.2.3");
    // The first launch has no earlier version to compare with, so it is no upgrade.
    EXPECT_FALSE(VersionDataHelp::IsUpgradeUser());
    // A name of blanks counts as empty and is replaced by a made-up one. The last line asks again
    // with the same id after a restart and must get the same name.
    const std::string madeUpName = StudioNameHelper::GetStudioNameSafety(" ", 77);

    // A version change is noticed between launches, so the new version is set on a fresh run.
    Restart();
    SetAppVersion("1.3.0");
    EXPECT_TRUE(VersionDataHelp::IsUpgradeUser());
    EXPECT_EQ(VersionDataHelp::GetLastLaunchVersion(true), 0);
    // The parts are joined into one number: 1.2.3 becomes 123.
    EXPECT_EQ(VersionDataHelp::GetLastLaunchVersion(false), 123);
    UserLTManager::Instance().CheckVersionTime();
    WallClock::Shift(Hour);
    // The same version is checked again at 13:00. The update time stays at 12:00, where the first
    // check recorded it.
    UserLTManager::Instance().CheckVersionTime();
    EXPECT_EQ(UserLTManager::Instance().LastUpdateDateTime().hour, 12);
    EXPECT_EQ(StudioNameHelper::GetStudioNameSafety("", 77), madeUpName);
}

} // namespace
} // namespace GameLogic
