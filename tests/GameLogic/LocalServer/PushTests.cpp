// What the local server tells the client unasked, seen from the client.

#include "SmallWorld.h"

#include "GameLogic/LocalServer/ResponseUtils.h"

namespace Testing {
namespace {

// Has no members of its own; the test calls the response helpers directly, so it shows what a push
// alone does to the client.
class Pushes : public SmallWorld {};

TEST_F(Pushes, SingleCountersOneGoodsAndLimitedGiftsReachTheClient) {
    Launch();
    Give("Counter {Heart: 4 Exp: 9}");
    const auto gifts = FromText<S2C_LimitGiftData>("FinishList: 3 GiftList {Id: 5 ShopId: 2 EndTime: 900 Tag: \"a\"}");
    received.clear();
    // Nothing is looked at until Pump has run after the unit of work. Six calls yield five
    // messages, because the null gift list sends none.
    ASSERT_TRUE(Server().Transact([&] {
        ResponseUtils::SendResponsePlayerCounterCoin();
        ResponseUtils::SendResponsePlayerCounterHeart();
        ResponseUtils::SendResponsePlayerCounterExp();
        ResponseUtils::SendResponseBagUpdate(Wool, 37);
        ResponseUtils::SendResponseLimitGiftData(nullptr);
        ResponseUtils::SendResponseLimitGiftData(&gifts);
    }));
    Pump();

    EXPECT_THAT(ReceivedRoutes(),
                ElementsAre(CMD_PlayerCounter, CMD_PlayerCounter, CMD_PlayerCounter, CMD_BagUpdate, CMD_LimitGiftData));
    // A single-counter push carries that counter alone: "Coin: 100" arrives without the hearts or
    // the experience.
    std::vector<std::string> counters;
    for (const auto& [route, message] : received)
        if (route == CMD_PlayerCounter)
            counters.push_back(dynamic_cast<const S2C_PlayerCounter&>(*message).counter().ShortDebugString());
    EXPECT_THAT(counters, ElementsAre("Coin: 100", "Heart: 4", "Exp: 9"));
    EXPECT_EQ(Goods(Wool), 37);
    // The bag push only tells the client a number: it shows 37 while the server still holds none.
    EXPECT_EQ(Server().GetGoodsCount(Wool), 0);
    ASSERT_TRUE(Client().GetLimitGiftData());
    EXPECT_EQ(Client().GetLimitGiftData()->ShortDebugString(), gifts.ShortDebugString());
}

} // namespace
} // namespace Testing
