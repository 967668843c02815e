// The loop, the player's counters and lives, and the puzzle levels.

#include "SmallWorld.h"

#include "GameLogic/LocalServer/LocalStorageHelp.h"
#include "GameLogic/LocalServer/NetworkRedrector.h"
#include "GameMain/Constant.h"
#include "Platform/Core/Error.h"
#include "Support/TcpPeer.h"

namespace Testing {
namespace {

using testing::AnyOf;

// The fixtures for the loop and the economy add nothing to SmallWorld. They exist because TEST_F
// takes the suite name from the fixture class, and each test runs on a fresh fixture object.
class LocalLoop : public SmallWorld {};
class Economy : public SmallWorld {};
class Levels : public SmallWorld {
protected:
    // Returns a copy, so a value taken here stays as it was when later replies change what the
    // client holds.
    static ScrewInfo Progress() { return *Client().GetScrewInfo(); }
};

// A first launch on an empty save must send its replies in this exact order. ElementsAre fails on
// a missing, extra or swapped route, so a new initial reply has to be added here at its place.
TEST_F(LocalLoop, NewPlayerGetsTheInitialRepliesEndingWithLocalReady) {
    Launch();
    EXPECT_THAT(ReceivedRoutes(), ElementsAre(11200, 12008, 12012, 12010, 12400, 11004, 18602, 13250, 13270, 13311,
                                              13325, 13301, 12015, 12044, 18501, 12020, 18000, 18100, 11008));
    EXPECT_EQ(Counters().ShortDebugString(), "Exp: 0 Coin: 100 Heart: 0 Diamond: 100 Live: 5");
    EXPECT_EQ(Client().GetPlayerInfo()->registertime(), StartTime);
    EXPECT_EQ(Goods(702001), 2);
    EXPECT_EQ(Client().GetScrewInfo()->levelid(), 1);
}

// Pins the timing of the loop. Sending only queues a request, the first Step handles the whole
// queue, and the replies reach the client in the second Step.
TEST_F(LocalLoop, RequestIsHandledInOneFrameAndAnsweredInTheNext) {
    Launch();
    received.clear();
    NetworkManager::SendMessage(CMD_Tick, C2S_Tick());
    NetworkManager::SendMessage(CMD_UserFinishGuideUpdate, FromText<C2S_UserFinishGuideUpdate>("GuideId: 'first'"));
    NetworkManager::SendMessage(CMD_ScrewLevelStart, FromText<C2S_ScrewLevelStart>("LevelId: 1"));
    // The level start is still in the queue here, so the life it costs has not been taken yet.
    EXPECT_EQ(Server().Player().Live(), 5);
    Step();
    EXPECT_EQ(Server().Player().Live(), 4);
    EXPECT_THAT(received, IsEmpty());
    Step();
    EXPECT_THAT(ReceivedRoutes(), ElementsAre(11004, 12001, 18503));
    // The finished guide is checked through a second launch, which shows that it was saved and not
    // just held in memory.
    Launch();
    EXPECT_THAT(Last<S2C_UserFinishGuideInfo>(CMD_UserFinishGuideInfo).finishguideids(), ElementsAre("first"));
}

// A handler that throws must leave no trace in the player's data and must not block the requests
// queued behind it.
TEST_F(LocalLoop, HandlerThatThrowsIsUndoneAndTheQueueGoesOn) {
    Launch();
    // The unary plus turns the lambda into a plain function pointer. That works only without
    // captures, which is why the body reaches the server through a static accessor.
    NetworkRedrector::Instance().RegisterHandler(
        CMD_BagInfo, +[](const C2S_BagInfo&) -> S2C_BagInfo {
            Server().PayDiamonds(30, UsageCommon);
            throw std::logic_error("half way");
        });
    // This request waits in the queue until the sign-in below is sent and pumped, so both run in
    // the same session. The 30 diamonds paid before the throw come back, which leaves 100 and not
    // 70.
    NetworkManager::SendMessage(CMD_BagInfo, C2S_BagInfo());
    EXPECT_EQ(Code(CMD_DaySign, "Day: 1"), Ok);
    EXPECT_THAT(ReceivedRoutes(), ElementsAre(12010, 12001, 12401));
    EXPECT_EQ(Server().Player().Diamond(), 100);
    EXPECT_EQ(TakeFaults().size(), 1u);
}

TEST_F(LocalLoop, DayRollsOverOnceAtMidnight) {
    Launch();
    int days = 0;
    GameEvent::AddEventListener(Events::OnGameDailyResetNotify, Owner::Run(), [&] { ++days; });
    // The clock starts at noon, so half a day less one second is the last second before midnight,
    // when nothing may be sent yet.
    Pass(Day / 2 - 1);
    EXPECT_THAT(received, IsEmpty());
    Pass(1);
    EXPECT_THAT(ReceivedRoutes(), ElementsAre(12008, 12016, 13311, 13325));
    // One second past midnight must not raise the event again, so the count stays at 1.
    Pass(1);
    EXPECT_EQ(days, 1);
    // The day has already been rolled over, so a launch a minute later opens with the ordinary
    // player info and not with a daily reset.
    Launch(60);
    EXPECT_EQ(ReceivedRoutes().front(), CMD_PlayerInfo);
}

TEST_F(Economy, RewardOpensBoxesSkipsUnknownGoodsAndSaturates) {
    Launch();
    Give("Goods {key: 2 value: 3} Goods {key: 999 value: 1}");
    EXPECT_THAT(ReceivedRoutes(), ElementsAre(12011, 18102));
    // Each box holds 10 coins and one hammer. Two of them take the coins from 100 to 120 and the
    // hammers to 2, and the boxes themselves never stay in the bag.
    Give("Goods {key: 3 value: 2}");
    EXPECT_EQ(Counters().coin(), 120);
    // The parentheses around the vector are needed because the macro would otherwise split its
    // arguments at the commas inside the braces.
    EXPECT_THAT((std::vector{Goods(Hammer), Goods(Wool), Goods(Box), Goods(999)}), ElementsAre(2, 3, 0, 0));

    // The player already has 120 coins, 3 wool and 2 hammers, so adding 2147483647 to any of them
    // passes the range of int. The totals must stop at the maximum and not wrap to a negative
    // number.
    Give("Counter {Coin: 2147483647 Exp: -2147483648} Goods {key: 2 value: 2147483647} Goods {key: 3 value: "
         "2147483647}");
    for (const int total : {Counters().coin(), Counters().exp(), Goods(Wool), Goods(Hammer)})
        EXPECT_EQ(total, std::numeric_limits<int>::max());
}

// Opening such a box would never end, so the whole reward is dropped. The 5 coins that come with
// it bring no message either.
TEST_F(Economy, BoxThatContainsItselfIsReportedAndGrantsNothing) {
    WriteTable("TbBox", R"([{"Id": 3, "RewardGoods": [{"Id": 3, "Value": 1}]}])");
    Launch();
    Give("Counter {Coin: 5} Goods {key: 3 value: 1}");
    EXPECT_THAT(TakeFaults(), ElementsAre(testing::HasSubstr("box 3 contains itself")));
    EXPECT_THAT(received, IsEmpty());
}

TEST_F(Economy, GoodsAreTakenAllOrNone) {
    Launch();
    Give("Goods {key: 1 value: 3} Goods {key: 2 value: 2}");
    // The hammer could be paid but 5 wool cannot, as there are only 2. Nothing may be taken, so
    // all 3 hammers are left for the use below, which brings them to 2.
    C2LBridge::C2LHandler().UseGoods({{Hammer, 1}, {Wool, 5}}, UsageCommon, "");
    // Ticket updates set the amount and do not add to it: wool goes from 2 to 0 and the pass
    // points become 4.
    Server().GetR2LBridgeHandler().UpdateActivityTickets({{Wool, 0}, {PassPoint, 4}});
    EXPECT_EQ(Code(CMD_ScrewUseGoods, "GoodsId: 1"), Ok);
    EXPECT_THAT((std::vector{Goods(Hammer), Goods(Wool), Goods(PassPoint)}), ElementsAre(2, 0, 4));
    EXPECT_EQ(Code(CMD_ScrewUseGoods, "GoodsId: 2"), Goods_Not_Enough);
    EXPECT_THAT(ReceivedRoutes(), ElementsAre(18504));
}

// A life takes 100 seconds to recover. The countdown starts when the first life is spent, and
// later spending must not restart it.
TEST_F(Economy, LivesRecoverOneAtATimeAndKeepTheirPhase) {
    Launch();
    Send(CMD_ScrewLevelStart, "LevelId: 1");
    Pass(30);
    // A refresh costs a life like any other start. These four use up what the first start left,
    // and the fifth attempt is refused.
    for (int i = 0; i < 4; ++i)
        Send(CMD_ScrewLevelStart, "LevelId: 1 isRefresh: true");
    EXPECT_EQ(Code(CMD_ScrewLevelStart, "LevelId: 1"), Live_Not_Enough);
    EXPECT_EQ(Client().GetTick()->livecdendtime(), StartTime + LifeSeconds);

    // With the 30 seconds above this makes 99, one short of the first recovery.
    Pass(69);
    EXPECT_EQ(Counters().live(), 0);
    Pass(1);
    EXPECT_THAT(ReceivedRoutes(), ElementsAre(11004, 12001));
    EXPECT_EQ(Counters().live(), 1);

    // The game is closed from second 100 to second 350. Lives come back at 200 and 300, giving 3,
    // and the 50 seconds already run count towards the next one at 400.
    Launch(250);
    EXPECT_EQ(Counters().live(), 3);
    EXPECT_EQ(Client().GetTick()->livecdendtime(), Now() + 50);
    // There is time for ten lives, but only the two missing up to the limit of 5 are added. The
    // gift of 3 below is cut at the same limit.
    Pass(10 * LifeSeconds);
    EXPECT_EQ(Last<S2C_Tick>(CMD_Tick).liveadd(), 2);
    Give("Counter {Live: 3}");
    EXPECT_EQ(Counters().live(), 5);
}

TEST_F(Economy, UnlimitedLivesExtendAndMakeStartsFree) {
    Launch();
    Give("Goods {key: 4 value: 1}");
    Pass(100);
    // Each item is worth 600 seconds. The first runs to 600, and two more at second 100 add 1200
    // to that end and not to the present time, giving 1800.
    Give("Goods {key: 4 value: 2}");
    EXPECT_EQ(Client().GetScrewInfo()->infiniteliveendtime(), StartTime + 1800);
    // At second 1799 a start is still free. One second later the end is reached and the start
    // costs a life.
    Pass(1699);
    Send(CMD_ScrewLevelStart, "LevelId: 1");
    EXPECT_EQ(Counters().live(), 5);
    Pass(1);
    Send(CMD_ScrewLevelStart, "LevelId: 1");
    EXPECT_EQ(Counters().live(), 4);
}

TEST_F(Economy, LogIdsNeverRepeatAndOnlyFollowedGoodsAreLogged) {
    Launch();
    Give("Counter {Coin: 5} Goods {key: 2 value: 1}");
    // This empties the log before the restart. The next id must still be 2, so ids cannot be
    // derived from the rows that are left.
    Server().GetR2LBridgeHandler().LogBatchRemoveLogItemByMaxLogId(1, true);
    Launch();
    Give("Goods {key: 2 value: 1} Goods {key: 700105 value: 3}");
    Send(CMD_ScrewBuyTool, "configId: 1");
    std::vector<std::string> log;
    for (const auto& item : Server().Save().logBatchItemTables.All())
        log.push_back(
            fmt::format("{} {} {} {} {}", item.id, TextName(item.lType), item.dv, item.stock, item.goodDic.size()));
    // The tool costs 60 of the 100 diamonds, hence 60 spent and 40 in stock. The hammers it brings
    // get no goods entry of their own.
    EXPECT_THAT(log, ElementsAre("2 LogGoodsGet 0 0 2", "3 LogDiamondUse 60 40 0"));
}

TEST_F(Economy, VoidMarkGoesToTheNewestMatchingLogItem) {
    Launch();
    Server().Transact([] {
        // The items get ids 1 to 3, all with the value 4. The level mark for 4 goes to the second
        // item as the newest of its type, and the order mark for 5 matches none, so the third
        // stays unmarked.
        for (const LogType type : {LogPlayerLevel, LogPlayerLevel, LogShipOrder})
            Server().LogBatchAddLogItem(type, 4, 0, UsageCommon);
    });
    Server().GetR2LBridgeHandler().SetLogBatchLevelDel(4);
    Server().GetR2LBridgeHandler().SetLogBatchShipOrderDel(5);
    Launch();
    std::vector<int> marks;
    for (const auto& item : Server().Save().logBatchItemTables.All())
        marks.push_back(item.del);
    EXPECT_THAT(marks, ElementsAre(0, 1, 0));
}

TEST_F(Economy, CardsRaiseTheLimitOfLivesUpToTheirLastSecond) {
    WriteTable("TbGlobalConfig", R"([
        {"Id": "player_init_live_limit", "Key": "player_init_live_limit", "Value": "5"},
        {"Id": "weekly_card_max_energy", "Key": "weekly_card_max_energy", "Value": "1"},
        {"Id": "monthly_card_max_energy", "Key": "monthly_card_max_energy", "Value": "2"}])");
    Launch();
    EXPECT_EQ(LocalStorageHelp::PlayerLiveLimit(), 5);
    Server().GetR2LBridgeHandler().OnUserStatistics(
        FromText<S2C_UserStatistics>(fmt::format("WeeklyCardEndts: {} MonthlyCardEndts: {}", Now(), Now() + 1)));
    // In the first second both cards count: 5 + 1 + 2 = 8. The weekly card still holds in the very
    // second of its end and is gone in the next, leaving 7, and a second later the monthly card
    // follows.
    for (const int limit : {8, 7, 5}) {
        EXPECT_EQ(LocalStorageHelp::PlayerLiveLimit(), limit);
        Pass(1);
    }
}

TEST_F(Economy, LogGoesOutInBatchesAndStaysUntilAcknowledged) {
    TcpPeer peer;
    Deploy("", &peer);
    Launch();
    // Each gift makes one log item, so the ids run from 1 to 250.
    for (int i = 0; i < 250; ++i)
        Give("Counter {Coin: 1}");
    NetworkManager::Instance().Start("127.0.0.1", peer.Port());
    ASSERT_TRUE(WaitFor([] { return NetworkManager::Instance().SocketConnected(); }));
    NetworkManager::Instance().SetState(NetworkState::ConnectOk);

    auto& bridge = Server().GetR2LBridgeHandler();
    // Reconnecting sends the first batch, items 1 to 100. The two calls after it must neither
    // delete nor send anything.
    bridge.OnReconnect();
    bridge.LogBatchRemoveLogItemByMaxLogId(0, true);    // Nothing acknowledged: no next batch.
    bridge.LogBatchRemoveLogItemByMaxLogId(100, false); // Nor after an error.
    // Deletes everything up to id 200 and sends what remains, items 201 to 250. Those 50 stay in
    // the table until they are acknowledged in turn.
    bridge.LogBatchRemoveLogItemByMaxLogId(200, true);
    // The frames travel through a real socket, so the test has to wait for them. The exact list
    // below then also catches a batch too many.
    ASSERT_TRUE(WaitFor([&] { return peer.Count(CMD_LOG_BATCH) >= 2; }));
    std::vector<std::pair<int64_t, int>> batches;
    for (const auto& frame : peer.Received())
        if (C2S_LogBatch batch; frame.route == CMD_LOG_BATCH && Decode(batch, frame.payload))
            batches.emplace_back(batch.items(0).logid(), batch.items_size());
    EXPECT_THAT(batches, ElementsAre(testing::Pair(1, 100), testing::Pair(201, 50)));
    EXPECT_THAT(Sql("select count(*) from LogBatchItemTable"), ElementsAre("50"));
}

TEST_F(Levels, WinMovesOnGivesTheLifeBackAndPaintsTheGallery) {
    Launch();
    EXPECT_EQ(Ask<S2C_ScrewLevelStart>(CMD_ScrewLevelStart, "LevelId: 1").startlevelnum(), 1);
    // A refresh costs a life but does not count as another start, so the number stays 1.
    EXPECT_EQ(Ask<S2C_ScrewLevelStart>(CMD_ScrewLevelStart, "LevelId: 1 isRefresh: true").startlevelnum(), 1);
    EXPECT_EQ(Win(1), Ok);
    // The start and the refresh cost two lives. Win plays its own start and gets that life back,
    // which leaves 3.
    EXPECT_EQ(Counters().live(), 3);
    EXPECT_EQ(Progress().ShortDebugString(),
              "LevelId: 2 LastFinishedLevelId: 1 WinningStreak: 1 LevelMax: 1 ReuseLevelId: 0");
    EXPECT_EQ(Client().GetGalleryUpdateInfo()->rows(0).paints(0).ShortDebugString(),
              R"(LevelId: 1 Date: "2025.01.15")");

    EXPECT_EQ(Code(CMD_ScrewLevelStart, "LevelId: 1"), ScrewLevelIllegal);
    EXPECT_EQ(Ask<S2C_ScrewLevelStart>(CMD_ScrewLevelStart, "LevelId: 2").startlevelnum(), 1);
    // A finish without success is accepted, but it ends the winning streak and the life spent on
    // the start is lost.
    EXPECT_EQ(Code(CMD_ScrewLevelFinish, "LevelId: 2"), Ok);
    EXPECT_EQ(Progress().winningstreak(), 0);
    EXPECT_EQ(Counters().live(), 2);
}

TEST_F(Levels, WinOfAnEarlierOrUnknownLevelChangesNothing) {
    Launch();
    // A win ahead of the current level is accepted. The table has no level 4, so the player moves
    // from 3 straight to 5.
    EXPECT_EQ(Win(3), Ok);
    EXPECT_EQ(Progress().levelid(), 5);
    const auto before = DumpSave();
    for (const int levelId : {1, 3, 4, 90001}) {
        EXPECT_EQ(Code(CMD_ScrewLevelFinish, fmt::format("LevelId: {} Success: true", levelId)),
                  ScrewLevelFinishFailed);
        EXPECT_EQ(received.size(), 1u);
    }
    EXPECT_EQ(DumpSave(), before);
}

TEST_F(Levels, LastLevelCountsOnceAndAnUpdateMovesThePlayerOn) {
    Launch();
    Win(5);
    // There is no level to move on to, hence the error code. The win still counts: the life comes
    // back, the maximum becomes 6, the gallery gets its paint and the rewards can be claimed once.
    EXPECT_EQ(Win(6), ScrewLevelFinishFailed);
    EXPECT_EQ(Counters().live(), 5);
    EXPECT_EQ(Progress().levelmax(), 6);
    EXPECT_TRUE(Client().NoMoreLevel());
    EXPECT_EQ(Client().GetGalleryUpdateInfo()->rows(0).paints_size(), 2);
    EXPECT_EQ(Code(CMD_ScrewWinRewards, "LevelId: 6"), Ok);
    EXPECT_EQ(Win(6), ScrewLevelFinishFailed);
    EXPECT_EQ(Code(CMD_ScrewWinRewards, "LevelId: 6"), Not_Ok);

    // The only board of that size lies ahead, where no search looks.
    WriteTable("TbScrewLevel",
               R"([{"ID": 6}, {"ID": 7, "ScrewCount": 9, "EnableCycle": true}, {"ID": 8, "ScrewCount": 9}])");
    // The launch itself moves the player on once the table has a level after 6. No earlier board
    // has 9 screws, so level 7 has to borrow the board of level 8.
    Launch();
    EXPECT_EQ(Progress().levelid(), 7);
    EXPECT_EQ(Progress().reuselevelid(), 8);
    EXPECT_EQ(Ask<S2C_ScrewLevelStart>(CMD_ScrewLevelStart, "LevelId: 7").startlevelnum(), 1);
}

TEST_F(Levels, CycleLevelsLendEveryBoardBeforeAnyAgain) {
    WriteTable("TbScrewLevel", R"([
        {"ID": 1, "ScrewCount": 6}, {"ID": 2, "ScrewCount": 9}, {"ID": 9, "ScrewCount": 9},
        {"ID": 11, "ScrewCount": 9}, {"ID": 12, "ScrewCount": 9, "EnableCycle": true},
        {"ID": 13, "ScrewCount": 9, "EnableCycle": true}, {"ID": 14, "ScrewCount": 9, "EnableCycle": true},
        {"ID": 15, "ScrewCount": 9, "EnableCycle": true}, {"ID": 16, "ScrewCount": 7, "EnableCycle": true},
        {"ID": 17}])");
    Launch();
    std::vector<int> boards;
    LogCapture log;
    for (int levelId = 11; levelId <= 16; ++levelId) {
        Win(levelId);
        boards.push_back(Progress().reuselevelid());
    }
    // Level 12 draws board 2 or 9 and level 13 the other one, which is 11 minus the first as 2 + 9
    // = 11. Level 14 gets board 11, after which all three are open again. Level 16 finds no board
    // with 7 screws, so it gets -1 and a log entry, and level 17 does not cycle and gets 0.
    EXPECT_THAT(boards, ElementsAre(AnyOf(2, 9), 11 - boards[0], 11, AnyOf(2, 9, 11), -1, 0));
    EXPECT_TRUE(log.Contains("ScrewCount"));
}

TEST_F(Levels, EachWinPaysOnceAlsoAcrossARestart) {
    Launch();
    EXPECT_EQ(Code(CMD_ScrewWinRewards, "LevelId: 1"), Not_Ok);
    Win(1);
    Win(3);
    for (const ErrCodes code : {Ok, Not_Ok})
        EXPECT_EQ(Code(CMD_ScrewWinRewards, "LevelId: 1"), code);
    // The restart shows that a claim is saved with the player and not just remembered by the
    // session.
    Launch();
    EXPECT_EQ(Code(CMD_ScrewWinRewards, "LevelId: 1"), Not_Ok);
    // A refused rate must not use up the claim, as the same level is paid with a rate of 20 right
    // after. The plain and the ad reward are separate claims, each paid once.
    EXPECT_EQ(Code(CMD_ScrewWinAdRewards, "LevelId: 1 DiamondRate: 0"), Not_Ok);
    for (const ErrCodes code : {Ok, Not_Ok})
        EXPECT_EQ(Code(CMD_ScrewWinAdRewards, "LevelId: 1 DiamondRate: 20"), code);
    EXPECT_EQ(Code(CMD_ScrewWinRewards, "LevelId: 404"), Not_Ok);
    EXPECT_EQ(Code(CMD_ScrewWinAdRewards, "LevelId: 3 DiamondRate: 20"), Not_Ok); // It has no diamonds.
    EXPECT_EQ(Counters().coin(), 110);
    EXPECT_EQ(Counters().diamond(), 140);
}

// As a save of a version that could keep a win without the claim of its rewards, which nobody asked for again.
TEST_F(Levels, WinsLeftUnpaidArePaidOnceByTheNextStartWhereverItsCommitFails) {
    Launch();
    Win(1);
    Win(2);
    Restart();
    const auto unpaid = DumpSave();
    int nth = 1;
    // Makes the first write of the launch fail, then the second, and so on. A launch must fail
    // exactly when a write did, and each failed one must leave the save as it was, so that no
    // reward is paid in part. The loop ends when the launch has fewer writes than nth.
    for (;; ++nth) {
        disk.Fail(nth);
        const bool started = TryLaunch();
        // Mend has to run after the launch, because it tells whether the failure struck and also
        // repairs the disk for the next round.
        ASSERT_EQ(started, !disk.Mend()) << "write " << nth;
        if (started)
            break;
        Restart();
        ASSERT_EQ(DumpSave(), unpaid) << "write " << nth;
    }
    // If the very first launch had succeeded, no write would have been tested at all.
    EXPECT_GT(nth, 1);
    EXPECT_EQ(Counters().coin(), 120);
    EXPECT_EQ(Counters().diamond(), 104);
    EXPECT_THAT(Server().Save().screwInfo->unpaidWins, IsEmpty());
    EXPECT_EQ(Code(CMD_ScrewWinRewards, "LevelId: 1"), Not_Ok);
    Launch();
    EXPECT_EQ(Counters().coin(), 120);
    EXPECT_EQ(Counters().diamond(), 104);
}

TEST_F(Levels, UnlocksChestsAndPagesPayOnce) {
    Launch();
    // The launch at the end of the first round makes the second round run on saved data, so the
    // refusals prove that the claims were stored.
    for (const bool first : {true, false}) {
        EXPECT_EQ(Code(CMD_ScrewLevelFeature, "LevelId: 2"), first ? Ok : Not_Ok);
        EXPECT_EQ(Code(CMD_ScrewLevelChest, "LevelId: 2"), first ? Ok : Not_Ok);
        EXPECT_EQ(Code(CMD_ClaimGalleryReward, "PageIndex: 1"), first ? Ok : ClaimGalleryRewardFaild);
        Launch();
    }
    EXPECT_EQ(Code(CMD_ScrewLevelFeature, "LevelId: 1"), Not_Ok);
    EXPECT_EQ(Code(CMD_ScrewLevelChest, "LevelId: 404"), Not_Ok);
    EXPECT_THAT((std::vector{Goods(Hammer), Counters().coin(), Counters().diamond()}), ElementsAre(3, 150, 107));
}

TEST_F(Levels, ToolsAndRevivesTakeTheirWholePriceOrNothing) {
    struct Case {
        RouteType route;
        const char* request;
        ErrCodes code;
        int coins, diamonds, hammers;
    };
    // The rows share one player, so each depends on the balance left by the row before. The second
    // revive is refused with 40 coins against a price of 60, although the 60 diamonds would cover
    // its 40, and takes neither. Tool 2 costs 70 coins: it fails at 40 and succeeds once the chest
    // has raised them to 90, leaving 20.
    const Case cases[] = {
        {CMD_ScrewRevive, "ExitType: 1", Diamond_Not_Enough, 100, 100, 0},
        {CMD_ScrewRevive, "ExitType: 2 Step: 1", Ok, 40, 60, 0},
        {CMD_ScrewRevive, "ExitType: 2 Step: 1", Diamond_Not_Enough, 40, 60, 0},
        {CMD_ScrewBuyTool, "configId: 2", ScrewBuyToolFailed, 40, 60, 0},
        {CMD_ScrewBuyTool, "configId: 1", Ok, 40, 0, 2},
        {CMD_ScrewBuyTool, "configId: 1", ScrewBuyToolFailed, 40, 0, 2},
        {CMD_ScrewBuyTool, "configId: 3", Ok, 40, 0, 3},
        {CMD_ScrewBuyTool, "configId: 404", ScrewBuyToolFailed, 40, 0, 3},
        {CMD_ScrewLevelChest, "LevelId: 2", Ok, 90, 0, 3},
        {CMD_ScrewBuyTool, "configId: 2", Ok, 20, 0, 4},
    };
    Launch();
    for (const Case& c : cases) {
        // Adds the index of the row to a failure message.
        SCOPED_TRACE(&c - cases);
        EXPECT_EQ(Code(c.route, c.request), c.code);
        EXPECT_THAT((std::vector{Counters().coin(), Counters().diamond(), Goods(Hammer)}),
                    ElementsAre(c.coins, c.diamonds, c.hammers));
    }
}

TEST_F(Levels, TestPanelJumpsAreSaved) {
    Launch();
    // An unknown level is ignored, and the jump to 5 right after it works as usual.
    Server().TestDoor_SetCurrentLevel(404);
    Server().TestDoor_SetCurrentLevel(5);
    Pump();
    const int board = Progress().reuselevelid();
    EXPECT_THAT(board, AnyOf(1, 2));
    Server().TestDoor_SetCurrentLevel(2);
    Pump();
    EXPECT_EQ(Progress().reuselevelid(), board); // A normal level plays its own board whatever the id says.
    Server().TestDoor_SkipCurrentLevel();
    Server().TestDoor_SkipCurrentLevel(); // There is no level 4.
    Server().TestDoor_GotoTaskId(13);
    Server().TestDoor_StoreBuy(1); // For money, which the route refuses.
    // Clears the list of bought slots only. The diamonds above the initial 100 stay, as the 220
    // below shows.
    Server().TestDoor_StoreResetData();
    Send(CMD_ScrewLevelChest, "LevelId: 2");
    Server().TestDoor_LevelChestResetData();
    // The checks below read what this launch loads, so a jump that changed only the running
    // session would fail them.
    Launch();
    EXPECT_EQ(Counters().diamond(), 220);
    EXPECT_THAT(Client().GetStoreData()->buyslotidlist(), IsEmpty());
    EXPECT_THAT(Progress().claimlevelchests(), IsEmpty());
    EXPECT_EQ(Progress().levelid(), 3);
    EXPECT_EQ(Progress().lastfinishedlevelid(), 2);
    // Going to task 13 counts the tasks before it, 11 and 12, as finished.
    EXPECT_THAT(Client().GetDressTaskInfo()->taskinfo().finishtasklist(), ElementsAre(11, 12));
    EXPECT_THAT(Client().GetDressTaskInfo()->taskinfo().curtasklist(), ElementsAre(13));
}

} // namespace
} // namespace Testing
