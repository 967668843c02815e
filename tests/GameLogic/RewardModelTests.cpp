/*
 * Checks the reward code from network goods to display and back. Rewards are converted into
 * counters and goods, merged, scaled, listed in two orders and written to text that is parsed
 * again. Further tests cover weighted drawing and the numbering of instance ids. The tests share a
 * fixture that loads the config tables before the test body runs.
 */
#include "GameLogic/Data/CounterExtension.h"
#include "GameLogic/Data/GoodsHelper.h"
#include "GameLogic/Data/RewardBody.h"
#include "GameLogic/Manager/IdManager.h"
#include "GameLogic/Utility/RandomMachine.h"
#include "GameProto/Config/TableMgr.h"
#include "Support/TestEngine.h"

namespace GameLogic {
namespace {

using Items = std::vector<RewardItem>;

// Converts to a plain RewardType::Goods entry, in contrast to the id below, which becomes
// InfiniteLive.
constexpr int Hammer = 100301;
constexpr int HalfHourOfLives = 100402;

struct RewardModel : Testing::EngineTest {
    RewardModel() { TableMgr::Init(); }
};

TEST_F(RewardModel, ListsCurrenciesBeforeGoodsAndSkipsUnknownGoods) {
    const Testing::LogCapture log;
    // The last argument multiplies every amount: 5 exp become 10, 25 coins 50, and the two hammer
    // entries join as (1 + 2) * 2 = 6. A negative diamond count leaves its field unset. Id 0 is
    // dropped silently, while 77 is dropped with a log line.
    const Reward reward = CounterExtension::ConvertNetReward(
        {.Exp = 5, .Diamond = -1, .Coin = 25}, {{HalfHourOfLives, 1}, {0, 9}, {77, 1}, {Hammer, 1}, {Hammer, 2}}, 2);
    const RewardItem exp{RewardType::Exp, 0, 10}, coins{RewardType::Coin, 0, 50};
    const RewardItem lives{RewardType::InfiniteLive, HalfHourOfLives, 2}, hammers{RewardType::Goods, Hammer, 6};

    EXPECT_FALSE(reward.counter().has_diamond());
    EXPECT_EQ(CounterExtension::ToRewardItems(reward), (Items{exp, coins, lives, hammers}));
    // Goods lead here and currencies follow. Hammers come before lives although the lives stood
    // first in the input.
    EXPECT_EQ(CounterExtension::ToGoodRewardItems(reward, true), (Items{hammers, lives, exp, coins}));
    EXPECT_TRUE(log.Contains("Not Found Goods id: 77"));
    EXPECT_FALSE(log.Contains("Not Found Goods id: 0"));
}

TEST_F(RewardModel, MergesAndScalesWithHalvesGoingToEven) {
    Reward reward;
    EXPECT_TRUE(CounterExtension::IsEmpty(reward));
    CounterExtension::Merge(reward, CounterExtension::ConvertNetReward({.Coin = 5}, {{Hammer, 3}}));
    CounterExtension::Merge(reward, CounterExtension::ConvertNetReward({}, {{Hammer, 4}}));
    // 5 coins become 2.5 and round down to 2; 3 + 4 = 7 hammers become 3.5 and round up to 4.
    // Rounding halves up would give 3 coins, and cutting them off 3 hammers.
    CounterExtension::ScaleTo(reward, 0.5f);

    EXPECT_EQ(reward.counter().coin(), 2);
    EXPECT_EQ(GoodsCount(reward, Hammer), 4);
}

TEST_F(RewardModel, CountsUnlimitedLivesAsTime) {
    EXPECT_EQ(GoodsHelper::GoodsCountText(HalfHourOfLives, 1), "30min");
    EXPECT_EQ(GoodsHelper::GoodsCountText(HalfHourOfLives, 2), "1h");
    // Three units are 90 minutes, split into hours and minutes; the flag adds the plus sign.
    EXPECT_EQ(GoodsHelper::GoodsCountText(HalfHourOfLives, 3, true), "+1h30min");
    EXPECT_EQ(GoodsHelper::GoodsCountText(Hammer, 12, true), "+12");
}

TEST_F(RewardModel, ABodyReadsBackFromItsText) {
    RewardBody body = DataHelper::ConvertListToRewardBody({{RewardType::Coin, 0, 2},
                                                           {RewardType::Money, 0, 0, 1.5f},
                                                           {RewardType::Goods, 7, 2},
                                                           {RewardType::Head, 3, 1}});
    body.Add(DataHelper::ConvertListToRewardBody({{RewardType::Coin, 0, 3}, {RewardType::Goods, 7, 1}}));

    // Coins add up to 2 + 3 and goods 7 to 2 + 1. The Head entry counts as a fourth type, but the
    // text leaves it out, and so does the list compared below.
    EXPECT_EQ(body.RewardTypeCount(), 4);
    EXPECT_EQ(body.ToString(), R"({"coin":5}{"money":1.5}{"G_7":3})");
    EXPECT_EQ(DataHelper::ParseReward(body.ToString()), DataHelper::ConvertRewardBodyToList(body));
}

TEST_F(RewardModel, ARewardTextIsReadUpToItsFirstFault) {
    const RewardItem lives{RewardType::Live, 0, 3};
    // Fractions are cut off, so "3.9" gives 3, and an unknown key such as wool gives a default
    // item. In the second case reading stops at g_7, which loses the coin behind it. A truncated
    // object keeps what came before.
    const std::pair<const char*, Items> cases[] = {
        {R"([{"LIVE":"3.9"},{"ACC_4":1,"wool":2}])", {lives, {RewardType::Acc, 4, 1}, {}}},
        {R"({"live":3,"g_7":1,"coin":1})", {lives}},
        {R"({"live":3}{"coin")", {lives}},
        {R"({"exp":2}{"heart":4}{"coin":1})",
         {{RewardType::Exp, 0, 2}, {RewardType::Heart, 0, 4}, {RewardType::Coin, 0, 1}}},
        {"live", {}},
    };
    for (const auto& [text, items] : cases)
        EXPECT_EQ(DataHelper::ParseReward(text), items) << text;
}

TEST_F(RewardModel, DrawsInProportionToTheWeights) {
    RandomMachine machine({{"never", 0}, {"rare", 9}, {"common", 3}});
    // Replaces the weight 9 instead of adding to it: rare then has 1 of 1 + 3, a quarter of the
    // 4000 draws.
    machine.AddWeight("rare", 1);
    std::map<std::string, int> draws;
    for (int i = 0; i < 4000; ++i)
        ++draws[machine.GetRanId()];

    EXPECT_EQ(draws["never"], 0);
    EXPECT_NEAR(draws["rare"], 1000, 100);
    // With no weight at all the first entry is returned, and an empty machine returns an empty
    // string.
    EXPECT_EQ(RandomMachine({{"a", 0}, {"b", 0}}).GetRanId(), "a");
    EXPECT_EQ(RandomMachine().GetRanId(), "");
}

TEST_F(RewardModel, InstanceIdsCarryTheirGoods) {
    IdManager& ids = IdManager::Instance();
    EXPECT_EQ(ids.GetNewId(0), 0);
    // The goods id fills the low eight digits, and the running number stands above them.
    EXPECT_EQ(ids.GetNewId(1001), 10003'00001001);
    EXPECT_EQ(IdManager::ReplaceGoodsIdOfCid(ids.GetNewId(1001), 42), 10005'00000042);
    ids.CheckLastId(20000);
    EXPECT_EQ(ids.GetNewIdWithPrefixOnly(), 20003'00000000);
}

} // namespace
} // namespace GameLogic
