/*
 * Pins down the wire bytes, JSON text and printed names of the protocol messages, and the table
 * that ties a route to its request and reply types. The expected bytes are written out by hand, so
 * that a changed field number or type shows up here before it reaches a peer. The tests work on
 * plain messages and need neither an engine nor a connection.
 */
#include "GameProto/Network/Routes.h"

#include <gtest/gtest.h>

using namespace GameProto;
using namespace std::string_literals;

TEST(Messages, EncodeAsPeersExpect) {
    Reward reward;
    SetGoods(reward, 7, 2);
    // 0x1A is 3 × 8 + 2, field 3 with a length, here four bytes. Inside lie the key 7 (08 07) and
    // the count 2 (10 02). The `s` suffix keeps zero bytes, at which a plain literal would end.
    EXPECT_EQ(reward.SerializeAsString(), "\x1A\x04\x08\x07\x10\x02"s);

    PlayerCounter counter;
    counter.set_coin(0);
    // A zero that was set is still written, so a peer can tell it from a field that was left out.
    EXPECT_EQ(counter.SerializeAsString(), "\x10\x00"s);

    S2C_PlayerInfo player; // Numbers after the gaps: 8, 14, 19 and 22.
    player.set_country("a");
    player.set_familyid(1);
    player.set_livelimit(5);
    player.set_setting(128);
    // Tags from field 16 on take two bytes: 19 × 8 = 152 is written as 98 01, and 22 × 8 = 176 as
    // B0 01. The value 128 needs two bytes as well, 80 01.
    EXPECT_EQ(player.SerializeAsString(), "\x42\x01\x61\x70\x01\x98\x01\x05\xB0\x01\x80\x01"s);

    S2C_DaySignInfo calendar;
    EntryFor(*calendar.mutable_accumulatereward(), 7).mutable_value()->set_state(Signed);
    EXPECT_EQ(calendar.SerializeAsString(), "\x2A\x06\x08\x07\x12\x02\x10\x01"s);
}

TEST(Messages, GoodsKeepTheirOrderAndTheLastOfARepeatedKeyWins) {
    S2C_MailListInfo sent; // The reward lies as deep as any does: inside a stock map.
    Reward& reward = *(*sent.mutable_info()->mutable_mails())[1].mutable_reward();
    // Keys 9 and 3 come twice. A repeated key keeps its first place and takes the last value, so 9
    // stays in front with 4, followed by 3 with 7. `AddGoods` then raises 5 from 2 to 3 and
    // appends the new key 1.
    for (const auto& [id, count] : {std::pair{9, 1}, {3, 1}, {9, 4}, {5, 2}, {3, 7}}) {
        auto& entry = *reward.add_goods();
        entry.set_key(id);
        entry.set_value(count);
    }

    S2C_MailListInfo received;
    ASSERT_TRUE(Decode(received, sent.SerializeAsString()));
    Reward goods = received.info().mails().at(1).reward();
    AddGoods(goods, 5, 1);
    AddGoods(goods, 1, 1);
    EXPECT_EQ(ToJson(goods), R"({ "Goods": { "9": 4, "3": 7, "5": 3, "1": 1 } })");
}

TEST(Messages, MalformedBytesLeaveNothingBehind) {
    // The tails are an entry cut short, a number that never ends, a tag with field number 0, and
    // the end of a group that was never begun. Each follows a valid entry, so the empty list
    // afterwards shows that what had already been decoded is discarded as well.
    for (const std::string& tail : {"\x1A\x04\x08"s, "\x08\xFF"s, "\x00"s, "\x0C"s}) {
        Reward reward;
        EXPECT_FALSE(Decode(reward, "\x1A\x04\x08\x07\x10\x02"s + tail));
        EXPECT_EQ(reward.goods_size(), 0);
    }
}

TEST(Messages, JsonText) {
    EXPECT_EQ(ToJson(PlayerCounter()), "{ }");

    S2C_StoreData store;
    SetReplyError(store, Param_Error, "a \"b\"");
    // Written as 0.99, the shortest text for the float, and not with the extra digits that appear
    // when it is widened to a double.
    store.add_infolist()->set_costmoney(0.99f);
    store.add_infolist()->set_costtype(static_cast<StoreCostType>(77));
    store.set_dailyitemnextrefreshtime(9007199254740993);
    EXPECT_EQ(ToJson(store), R"({ "ErrCode": "Param_Error", "ErrMsg": "a \"b\"", )"
                             R"("InfoList": [ { "CostMoney": 0.99 }, { "CostType": 77 } ], )"
                             R"("DailyItemNextRefreshTime": "9007199254740993" })");
}

TEST(Messages, TextNames) {
    EXPECT_EQ(TextName(CMD_DaySign), "CmdDaySign");
    EXPECT_EQ(TextName(CMD_LOG_BATCH), "CmdLogBatch");
    // A run of capitals becomes one word, so `DB` turns into `Db`. The next names show that the
    // leading part is dropped for `Apple` and `Approve` but stays in `StoreCostDefault`, and that
    // a value without a name is printed as its number.
    EXPECT_EQ(TextName(CMD_PullAuditDB), "CmdPullAuditDb");
    EXPECT_EQ(TextName(LoginAccountType_Apple), "Apple");
    EXPECT_EQ(TextName(VersionModeApprove), "Approve");
    EXPECT_EQ(TextName(StoreCost_Default), "StoreCostDefault");
    EXPECT_EQ(TextName(static_cast<ErrCodes>(-3)), "-3");
}

TEST(Routes, EveryRouteIsListedWithTheMessagesOfItsName) {
    // These routes are exempt only from the comparison of names. They must still be listed, and
    // have a reply type if they are bound.
    const std::set<int> namedOtherwise = {ConnectOk,        ConnectError,  ConnectClosed,
                                          CMD_ServerBoards, CMD_LOG_BATCH, CMD_UpdateHeadFrameInfo};
    int bound = 0;
    for (int index = 0; index < RouteType_descriptor()->value_count(); ++index) {
        const auto& value = *RouteType_descriptor()->value(index);
        const Route* route = FindRoute(value.number());
        ASSERT_NE(route, nullptr) << value.name();
        bound += route->bound;
        EXPECT_TRUE(route->reply || !route->bound) << value.name();
        if (namedOtherwise.contains(route->id))
            continue;
        for (const auto& [prefix, message] : {std::pair{"C2S", route->request}, {"S2C", route->reply}}) {
            // `substr(3)` cuts off `CMD` and keeps the underscore, so `CMD_StoreBuy` calls for
            // `C2S_StoreBuy` and `S2C_StoreBuy`. A message type that is not set is passed over.
            EXPECT_TRUE(!message || message->GetDescriptor()->name() == prefix + value.name().substr(3))
                << value.name();
        }
    }
    // The number of bound routes, which has to be changed here whenever a route is bound or
    // unbound.
    EXPECT_EQ(bound, 106);
    EXPECT_EQ(FindRoute(9999), nullptr);
}
