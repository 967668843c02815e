/*
 * Drives `NetworkManager` and `GameData` without a server. Replies are written as protobuf text,
 * and `Receive` parses them and fires them locally, which calls the listeners and lets `GameData`
 * cache the reply or merge it into one that it holds. In the other direction, a redirector takes
 * the outgoing messages and records their sequence numbers, by which replies are later matched to
 * claims. Both managers are reached through a single instance, so cases that share a test restart
 * the engine or remove cached data first.
 */
#include "GameBase/Utils.h"
#include "GameProto/Network/GameData.h"
#include "GameProto/Network/NetworkManager.h"
#include "Support/TestEngine.h"

#include <gmock/gmock.h>
#include <google/protobuf/text_format.h>

using namespace GameProto;
using testing::ElementsAre;

namespace {

class NetworkManagerTest : public Testing::EngineTest {
protected:
    /// Delivers a reply that is written in the library's text format.
    static void Receive(RouteType route, const std::string& text = {}) {
        // The route decides the type of the message, so the text has to use the field names of the
        // reply bound to it. Empty text gives a message with no field set.
        const auto packet = NetworkManager::Instance().CreateSvrMessage(route);
        ASSERT_TRUE(google::protobuf::TextFormat::ParseFromString(text, packet->message.get())) << text;
        NetworkManager::Instance().FireEventLocal(route, *packet->message);
    }
};

using GameDataTest = NetworkManagerTest;

TEST_F(NetworkManagerTest, ListenersMayChangeTheListWhileItIsWalked) {
    Lifetime first, removed, ended, late;
    std::vector<std::string> calls;
    // The name is captured by value because the listener outlives this call, while `calls` is
    // shared by reference.
    const auto note = [&calls](std::string name) { return [&calls, name](const S2C_Tick&) { calls.push_back(name); }; };
    NetworkManager::AddEvent(CMD_Tick, first, note("first"));
    NetworkManager::AddEvent(CMD_Tick, first, [&](const S2C_Tick&) {
        NetworkManager::RemoveEvent(CMD_Tick, first); // This one: it was added last.
        NetworkManager::RemoveAllEvent(removed);
        ended.Cancel();
        NetworkManager::AddEvent(CMD_Tick, late, note("late"));
    });
    NetworkManager::AddEvent(CMD_Tick, removed, note("removed"));
    NetworkManager::AddEvent(CMD_Tick, ended, note("ended"));

    // The first pass calls "first" and then the listener that changes the list. "removed" and
    // "ended" are still ahead at that point and must be skipped, and "late" must wait for the next
    // pass. In the second pass the changing listener is gone, which leaves "first" and "late".
    Receive(CMD_Tick);
    Receive(CMD_Tick);
    EXPECT_THAT(calls, ElementsAre("first", "first", "late"));
}

TEST_F(NetworkManagerTest, OnlyRoutesThatTheRedirectorWantsLeaveTheChannel) {
    struct Redirector : INetworkRedirector {
        std::vector<int> sequences;
        bool NeedRedirect(RouteType route) const override { return route == CMD_StoreBuy; }
        void SendMessage(RouteType, const NetMessage&, int sequence) override { sequences.push_back(sequence); }
    } redirector;
    Testing::LogCapture log;
    NetworkManager::Instance().StartOnlyLocal();
    NetworkManager::Instance().SetRedirector(&redirector);

    NetworkManager::SendMessage(CMD_StoreBuy, C2S_StoreBuy());
    NetworkManager::SendMessage(CMD_CosPutToken, C2S_CosPutToken());
    NetworkManager::SendMessage(CMD_StoreBuy, C2S_StoreBuy());
    // The message that was not redirected still used up number 2, so the second purchase goes out
    // as 3.
    EXPECT_THAT(redirector.sequences, ElementsAre(1, 3));
    EXPECT_THAT(log.lines, ElementsAre("call local.send is not valid:pb.C2S_CosPutToken"));
    EXPECT_EQ(NetworkManager::Instance().State(), NetworkState::Unkown);
}

TEST_F(NetworkManagerTest, AClaimIsSentOnceUntilItIsAnsweredOrItsOwnerEnds) {
    struct Redirector : INetworkRedirector {
        std::vector<int> sequences;
        bool NeedRedirect(RouteType) const override { return true; }
        void SendMessage(RouteType, const NetMessage&, int sequence) override { sequences.push_back(sequence); }
    } redirector;
    NetworkManager::Instance().SetRedirector(&redirector);
    // The slot makes two claims on the same route differ, since a claim is told apart by its
    // request as well as its route.
    const auto buy = [](int slot) {
        C2S_StoreBuy request;
        request.set_slotid(slot);
        return request;
    };
    // The sequence says which claim is answered, and 0 marks a push that answers none. Without
    // text the reply carries no error.
    const auto answer = [](int sequence, const std::string& text = {}) {
        S2C_StoreBuy reply;
        ASSERT_TRUE(google::protobuf::TextFormat::ParseFromString(text, &reply)) << text;
        NetworkManager::Instance().FireEventLocal(CMD_StoreBuy, reply, sequence);
    };
    std::vector<int> notSaved;
    NetworkManager::Instance().claimNotSaved.Connect(Owner::Run(), [&](RouteType route) { notSaved.push_back(route); });
    Lifetime opening;

    // A double tap, and a tap on another slot.
    EXPECT_TRUE(NetworkManager::SendClaim(opening, CMD_StoreBuy, buy(1)));
    // Refused while the same request is waiting for its reply. It uses up no number, so the claim
    // on the other slot goes out as 2.
    EXPECT_FALSE(NetworkManager::SendClaim(opening, CMD_StoreBuy, buy(1)));
    EXPECT_TRUE(NetworkManager::SendClaim(opening, CMD_StoreBuy, buy(2)));
    EXPECT_THAT(redirector.sequences, ElementsAre(1, 2));

    // A push answers nothing; the reply ends its claim before its listeners run, so that they may claim again.
    answer(0);
    EXPECT_TRUE(NetworkManager::IsClaiming(CMD_StoreBuy, buy(1)));
    bool claimingInListener = true;
    // Records what a listener sees while the reply is being delivered. It starts out true, so the
    // check fails if the listener never runs.
    NetworkManager::AddEvent(CMD_StoreBuy, opening, [&](const S2C_StoreBuy&) {
        claimingInListener = NetworkManager::IsClaiming(CMD_StoreBuy, buy(1));
    });
    // A refusal ends the claim just as a success would. It is not reported through
    // `claimNotSaved`, since only the two replies with `Server_Error` further down appear there.
    answer(1, "ErrCode: Diamond_Not_Enough");
    EXPECT_FALSE(claimingInListener);
    EXPECT_TRUE(NetworkManager::IsClaiming(CMD_StoreBuy, buy(2)));

    // The end of the opening ends its claims; so does a network that forgets what it had under way.
    opening.Cancel();
    EXPECT_FALSE(NetworkManager::IsClaiming(CMD_StoreBuy, buy(2)));
    // The cancelled lifetime can own a new claim, and the same request is accepted again as number
    // 3.
    EXPECT_TRUE(NetworkManager::SendClaim(opening, CMD_StoreBuy, buy(2)));
    NetworkManager::ForgetClaims();
    EXPECT_TRUE(NetworkManager::SendClaim(opening, CMD_StoreBuy, buy(2)));
    EXPECT_THAT(redirector.sequences, ElementsAre(1, 2, 3, 4));

    // Only a claim that could not be saved is told, once, and a reply to an ended one is told too.
    answer(4, "ErrCode: Server_Error");
    // The first reply with number 4 has used up the claim, so its repetition is not reported
    // again.
    answer(4, "ErrCode: Server_Error");
    EXPECT_TRUE(NetworkManager::SendClaim(opening, CMD_StoreBuy, buy(5)));
    opening.Cancel();
    // The owner ended before this reply came. The player's claim was still not saved, so this one
    // is reported too.
    answer(5, "ErrCode: Server_Error");
    // Both entries name the same route, so their number is what counts: one for claim 4 and one
    // for claim 5.
    EXPECT_THAT(notSaved, ElementsAre(CMD_StoreBuy, CMD_StoreBuy));
    NetworkManager::Instance().SetRedirector(nullptr);
}

TEST_F(NetworkManagerTest, MistakesOfTypeAndRouteAreNamed) {
    Testing::LogCapture log;
    // Correct although the names differ, because this route is bound to `S2C_HeadFrameInfo`. It
    // adds nothing to the log.
    NetworkManager::AddEvent(CMD_UpdateHeadFrameInfo, Owner::Run(), [](const S2C_HeadFrameInfo&) {});
    NetworkManager::AddEvent(CMD_StoreBuy, Owner::Run(), [](const S2C_BagInfo&) {});
    NetworkManager::Instance().FireEventLocal(CMD_GenerateLive, S2C_GenerateLive());
    EXPECT_THAT(log.lines, ElementsAre("CheckDefineError:S2C_BagInfo,CmdStoreBuy",
                                       "FireEventLocal No Handler: 2006 need BindTypes!"));
    // The listener of the wrong type was logged when it was added but kept all the same, so a real
    // reply now fails in the cast to its argument.
    EXPECT_THROW(Receive(CMD_StoreBuy), std::bad_cast);

    Receive(CMD_BagInfo);
    // The bag reply is in the cache, but asking for it as another type throws and does not return
    // a null or a wrongly cast message.
    EXPECT_THROW(GameData::Instance().GetMessage<S2C_Tick>(CMD_BagInfo), Error);
}

TEST_F(GameDataTest, DataIsReadyOnTheSecondReadyReplyAndBeforeItsListeners) {
    // Both orders are tried, because either reply may come last. The first one calls only its own
    // listener. The second completes the pair, so the ready listener runs before that reply's own
    // listener, which can then rely on the data.
    for (const auto& [first, second] : {std::pair{CMD_DataReady, CMD_LocalReady}, {CMD_LocalReady, CMD_DataReady}}) {
        Restart();
        std::string calls;
        GameData::Instance().AddReadyListener([&] { calls += "ready "; });
        NetworkManager::AddEvent(CMD_DataReady, Owner::Run(), [&](const S2C_DataReady&) { calls += "reply "; });
        NetworkManager::AddEvent(CMD_LocalReady, Owner::Run(), [&](const S2C_LocalReady&) { calls += "reply "; });
        Receive(first);
        Receive(second);
        EXPECT_EQ(calls, "reply ready reply ");
    }
}

TEST_F(GameDataTest, UpdatesAreMergedIntoTheCachedReply) {
    // Each row gives a cached reply, an update on another route, and the cached reply as it must
    // read afterwards. Counters merge field by field: `Coin: 0` replaces 5 because it was set,
    // while `Live` stays 3 because the update does not mention it. A tick adds, so 3 lives and
    // `LiveAdd: 2` make 5. List entries are found by their id and replaced whole, so the bag item
    // that arrives without a count loses its old 2. An update with an error code changes nothing.
    const struct {
        RouteType cachedRoute;
        const char* cached;
        RouteType updateRoute;
        const char* update;
        const char* merged;
    } cases[] = {
        {CMD_PlayerInfo, "Counter { Coin: 5 Live: 3 }", CMD_PlayerCounter, "Counter { Coin: 0 }",
         "Counter { Coin: 0 Live: 3 }"},
        {CMD_PlayerInfo, "Counter { Live: 3 }", CMD_Tick, "LiveAdd: 2", "Counter { Live: 5 }"},
        {CMD_PlayerInfo, "Lan: 'a'", CMD_PlayerChangeLanguage, "Lan: 'b'", R"(Lan: "b")"},
        {CMD_PlayerInfo, "Lan: 'a'", CMD_PlayerChangeLanguage, "ErrCode: Server_Error", R"(Lan: "a")"},
        {CMD_PlayerInfo, "Frame: 1", CMD_PlayerUnlockHead, "PlayerHeadId: 4", "Avatar: 4 Frame: 1"},
        {CMD_UpdateHeadFrameInfo, "UnlockFrame: 1", CMD_PlayerUnlockFrame, "PlayerFrameId: 4",
         "UnlockFrame: 1 UnlockFrame: 4"},
        {CMD_BagInfo, "Items { Id: 1 Count: 2 }", CMD_BagUpdate, "Items { Id: 7 Count: 1 } Items { Id: 1 }",
         "Items { Id: 1 } Items { Id: 7 Count: 1 }"},
        {CMD_DaySignInfo, "SignReward { key: 3 } AccumulateReward { key: 7 value { State: NotSignedNotBegin } }",
         CMD_DaySign, "Day: 3 SignedIn: 7",
         "SignedIn: 7 SignReward { key: 3 value { State: Signed } } AccumulateReward { key: 7 value { } }"},
        {CMD_MailListInfo, "Info { Mails { key: 4 } }", CMD_MailGetReward, "MailId: 4", "Info { }"},
        {CMD_HouseInfo, "Info { HouseItems { HouseId: 1 Accessories: 5 } }", CMD_HouseItemUpdate,
         "Item { HouseId: 1 Accessories: 6 }", "Info { HouseItems { HouseId: 1 Accessories: 6 } }"},
        {CMD_HumanInfo, "Info { HumanItems { HumanId: 1 } }", CMD_HumanItemUpdate, "Item { HumanId: 2 }",
         "Info { HumanItems { HumanId: 1 } HumanItems { HumanId: 2 } }"},
        {CMD_HumanInfo, "Info { BuyAccessoryList: 3 }", CMD_BuyHumanAcc, "AccId: 3", "Info { BuyAccessoryList: 3 }"},
        {CMD_StoreData, "InfoList { SlotId: 1 LeftNum: 2 }", CMD_StoreBuy, "itemInfo { SlotId: 1 LeftNum: 1 }",
         "InfoList { SlotId: 1 LeftNum: 1 }"},
        {CMD_StoreData, "InfoList { SlotId: 1 LeftNum: 2 }", CMD_StoreBuy, "ErrCode: Not_Ok itemInfo { SlotId: 1 }",
         "InfoList { SlotId: 1 LeftNum: 2 }"},
        {CMD_StoreData, "InfoList { SlotId: 1 ItemType: 2 ItemSec: 3 } InfoList { SlotId: 2 ItemSec: 3 }",
         CMD_StoreDailyItemRefresh, "DailyItemNextRefreshTime: 9 InfoList { SlotId: 5 }",
         "InfoList { SlotId: 2 ItemSec: 3 } InfoList { SlotId: 5 } DailyItemNextRefreshTime: 9"},
        {CMD_FashionPassInfo, "info { Level: 40 }", CMD_FashionPassClaimReward, "Level: 3 Vip: 1",
         "info { Level: 40 }"},
        {CMD_LevelPassInfo, "Rows { Level: 2 } Rows { Level: 3 }", CMD_LevelPassGetReward,
         "Rows { Level: 3 AdsRewardStatus: true }", "Rows { Level: 2 } Rows { Level: 3 AdsRewardStatus: true }"},
        {CMD_CollectionInfo, "Rows { Id: 1 status: StatusHave }", CMD_CollectionUpdate,
         "Rows { Id: 1 status: StatusRewarded } Rows { Id: 2 }",
         "Rows { Id: 1 status: StatusRewarded } Rows { Id: 2 }"},
        {CMD_ThirdAccountList, "Accounts { AccountType: LoginAccountType_Apple BindReward { Diamond: 5 } }",
         CMD_ThirdAccountUpdate, "AccountInfo { AccountType: LoginAccountType_Apple AccountId: 'me' }",
         R"(Accounts { AccountType: LoginAccountType_Apple AccountId: "me" })"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.update);
        // Drops what an earlier row left on the same route, so that the update really meets an
        // empty cache.
        GameData::Instance().RemoveData(test.cachedRoute);
        Receive(test.updateRoute, test.update);
        // An update that arrives before the full reply must not create a partial one, which later
        // readers would take for complete.
        EXPECT_EQ(GameData::Instance().GetData(test.cachedRoute), nullptr);

        Receive(test.cachedRoute, test.cached);
        Receive(test.updateRoute, test.update);
        // The text lists fields by their number and not in the order in which they were merged, so
        // the expected strings have to be written that way.
        EXPECT_EQ(GameData::Instance().GetData(test.cachedRoute)->message->ShortDebugString(), test.merged);
    }
}

TEST_F(GameDataTest, LookupsFollowEveryChangeAndKeptPartsStayValid) {
    GameData& data = GameData::Instance();
    Receive(CMD_BagInfo, "Items { Id: 1 Count: 2 }");
    EXPECT_EQ(data.GetBagGoodsCount(1), 2);
    Receive(CMD_BagUpdate, "Items { Id: 7 Count: 4 }");
    data.AddBagGoods(7, 1);
    // 4 from the update and 1 added locally. The count must follow both ways of changing the bag.
    EXPECT_EQ(data.GetBagGoodsCount(7), 5);
    Receive(CMD_BagInfo);
    // A full reply replaces the bag and is not merged into it, so the lookup must not remember
    // item 7.
    EXPECT_EQ(data.GetBagGoodsCount(7), 0);

    Receive(CMD_CollectionInfo, "Rows { Id: 1 }");
    // `row` is held across the next reply, which replaces the whole collection. It must keep its
    // own part alive, so that its id can still be read at the end.
    const auto row = data.GetCollectionItem(1);
    Receive(CMD_CollectionInfo, "Rows { Id: 2 }");
    EXPECT_FALSE(data.HasCollectionInfo(1));
    EXPECT_TRUE(data.HasCollectionPet(2));
    EXPECT_EQ(row->id(), 1);
}

TEST_F(GameDataTest, QuestionsAboutThePlayer) {
    GameData& data = GameData::Instance();
    // Asked before any reply has arrived, these have to answer without a cached message: level 1
    // counts as reached, a price of 0 can be paid and a level may be started.
    EXPECT_TRUE(GameData::IsLevelReached(1) && GameData::IsDiamondFull(0) && data.CanStartLevel());
    EXPECT_FALSE(GameData::IsLevelReached(2) || GameData::IsDiamondFull(1) || GameData::IsNoAdValid());

    Receive(CMD_PlayerInfo, "Counter { Live: 0 } LiveLimit: 5");
    // The doubled braces are how `fmt` writes a literal brace. Infinite lives run for another 60
    // seconds, so a level can be started with no lives left.
    Receive(CMD_ScrewInfo, fmt::format("Info {{ InfiniteLiveEndTime: {} }}", Utils::GetServerSeconds() + 60));
    EXPECT_TRUE(data.CanStartLevel());
    // Moves the server clock forward to the end time. The infinite lives are over once it is
    // reached, and the count of 0 decides again.
    Utils::SetServerSecondsOffset(60);
    EXPECT_FALSE(data.CanStartLevel());

    Receive(CMD_StoreData, "BuySlotIdList: [101, 103]");
    // The result is the first id in the list that has not been bought. 101 has been, `a` is no
    // number and is skipped, which leaves 102. When the whole list is bought, as in the next line,
    // the last id is returned, and a space after the comma does no harm.
    EXPECT_EQ(GameData::GetLastStoreId("101,a,102,103"), 102);
    EXPECT_EQ(GameData::GetLastStoreId("101, 103"), 103);
    EXPECT_EQ(GameData::GetLastStoreId(""), 0);

    Receive(CMD_ThirdAccountList, "Accounts { AccountType: 1 } Accounts { AccountType: 2 AccountId: 'me' }");
    EXPECT_TRUE(data.HasThirdAccountBinded(LoginAccountType_Unknown));
    EXPECT_FALSE(data.HasThirdAccountBinded(LoginAccountType_Apple));
}

} // namespace
