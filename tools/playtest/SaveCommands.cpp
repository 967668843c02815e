// Commands that look at the player's progress, or set it up in place of hours of play.

#include "playtest/Script.h"
#include "playtest/Sight.h"

#include "GameBase/GameEvent.h"
#include "GameLogic/Data/GoodsHelper.h"
#include "GameLogic/Data/UIEventArgs.h"
#include "GameLogic/Framework/UiMgr/UiMgr.h"
#include "GameLogic/LocalServer/LocalStorageManager.h"
#include "GameLogic/Utility/ResourceHelper.h"
#include "GameMain/Constant.h"
#include "GameProto/Network/GameData.h"
#include "GameProto/Network/Messages.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/PerRun.h"
#include "Platform/Core/Time.h"
#include "Platform/Render/Rendering.h"
#include "Platform/Ui/Text.h"

namespace Playtest {
namespace {

using LocalStorage::LocalStorageManager;

/// As the client knows it.
int Count(const std::string& what) {
    GameData& data = GameData::Instance();
    const PlayerCounter& counter = data.GetPlayerInfo()->counter();
    const std::map<std::string, int> named{
        {"coins", counter.coin()},
        {"diamonds", counter.diamond()},
        {"lives", counter.live()},
        {"exp", counter.exp()},
        {"level", data.GetScrewInfo()->levelid()},
        {"streak", data.GetScrewInfo()->winningstreak()},
        {"chests", data.GetScrewInfo()->claimlevelchests_size()},
        {"piggy", data.GetPiggyBankInfo() ? data.GetPiggyBankInfo()->piggybankdiamond() : 0}};
    return named.contains(what) ? named.at(what) : data.GetBagGoodsCount(ReadField<int>(what));
}

void AwaitData(Player& player) {
    player.WaitWhile([] { return GameData::Instance().DataIsReady() ? "" : "the player's data is not ready"; });
}

void Set(const std::string& what, int count) {
    LocalStorageManager& server = LocalStorageManager::Instance();
    if (what == "level")
        return server.TestDoor_SetCurrentLevel(count);
    if (what == "task")
        return server.TestDoor_FinishTasksBefore(count);
    const int change = count - Count(what);
    if (what == "piggy")
        return void(server.Transact([&] { server.AddPiggyBankDiamond(change); }));
    PlayerCounter counter;
    if (what == "coins")
        counter.set_coin(std::abs(change));
    else if (what == "diamonds")
        counter.set_diamond(std::abs(change));
    else if (what == "lives")
        counter.set_live(std::abs(change));
    else if (what == "exp")
        counter.set_exp(std::abs(change));
    server.Transact([&] {
        const auto goodsId = ParseNumber<int>(what);
        if (goodsId && change < 0)
            server.UseGoodsOfBag(*goodsId, -change);
        else if (goodsId)
            server.AddGoodsToBag({{*goodsId, change}});
        else if (change < 0)
            server.UseCounter(counter, "playtest", UsageType{});
        else
            server.AddCounter(counter, UsageType{});
    });
}

void ExpectCount(const Line& line) {
    AwaitData(line.player);
    line.player.WaitWhile([&] {
        const int count = Count(line.Word(0));
        return count == line.Word<int>(1) ? "" : fmt::format("it is {}", count);
    });
}

RewardItem RewardOf(const std::string& what, int count) {
    const std::map<std::string, RewardType> counters{
        {"coins", RewardType::Coin}, {"diamonds", RewardType::Diamond}, {"lives", RewardType::Live}};
    if (counters.contains(what))
        return {counters.at(what), 0, count};
    const DRGoods* goods = GoodsHelper::GetGoodsRow(ReadField<int>(what));
    if (!goods)
        throw Error("there are no goods {}", what);
    return {ResourceHelper::GetRewardType(goods->MainType), goods->Id, count};
}

void GrantAndShow(const Line& line) {
    AwaitData(line.player);
    std::vector<RewardItem> rewards;
    for (std::size_t word = 0; line.Has(word); word += 2) {
        const std::string what = line.Word(word);
        const RewardItem reward = rewards.emplace_back(RewardOf(what, line.Word<int>(word + 1)));
        // These never lie in the bag: they begin to run at once.
        if (reward.type == RewardType::InfiniteLive) {
            LocalStorageManager& server = LocalStorageManager::Instance();
            server.Transact([&] { server.AddGoods({{reward.id, reward.cnt}}); });
            continue;
        }
        const int total = Count(what) + reward.cnt;
        Set(what, total);
        line.player.WaitWhile([&] { return Count(what) == total ? "" : "the reward has not arrived"; });
    }
    UiMgr::OpenUISimpleReward(std::move(rewards));
}

/// A mail of the season's rewards, as one that a season's end leaves, that pays these.
void SendMail(const Line& line) {
    AwaitData(line.player);
    Reward reward;
    for (std::size_t word = 0; line.Has(word); word += 2) {
        const std::string what = line.Word(word);
        const int count = line.Word<int>(word + 1);
        if (what == "coins")
            reward.mutable_counter()->set_coin(count);
        else if (what == "diamonds")
            reward.mutable_counter()->set_diamond(count);
        else if (what == "lives")
            reward.mutable_counter()->set_live(count);
        else
            AddGoods(reward, RewardOf(what, count).id, count);
    }
    LocalStorageManager& server = LocalStorageManager::Instance();
    server.Transact([&] { server.SaveLocalEmails(LocalStorageManager::MAIL_ID_SEASONPASS_REWARD, {}, reward); });
}

/// Reads the coins and diamonds that the window shows, on home's bar, the level's, the tasks' or the level's own count
/// of diamonds, at the end of each frame, from the `watch counters` that made it until the run ends.
class CounterWatch : public Object {
public:
    CounterWatch() {
        Engine::On(Phase::EndOfFrame).Connect(this, &CounterWatch::Look);
        GameEvent::AddEventListener(GameMain::Events::PlayDelayAddTopViewResAni, this,
                                    [this](const TopViewResDelayAddAniData& countIn) { NoteCountIn(countIn); });
    }

    /// Each drop that the counters showed while the player's own count did not drop, and each rise that no landing
    /// counted in, once.
    std::vector<std::string> TakeFaults() { return std::exchange(_faults, {}); }
    int ChangesSeen() const { return _changes; }

private:
    struct Place {
        std::string_view path;
        std::string_view where;
    };
    struct Seen {
        int shown = 0;
        /// The player's own count when the number first showed.
        int owned = 0;
        std::string_view where;
        /// The player's own count has gone below `owned` since, as a counter shows a spend a frame after it.
        bool hasOwnDropped = false;
    };
    /// Until when, in game seconds, a counter may run up: a flight has landed, or a dialog let go of what it held back.
    struct CountingIn {
        double until = -1;
    };
    /// A count-up ends in the frame after its last step.
    static constexpr double CountInSlack = 0.1;

    static constexpr Place CoinPlaces[] = {
        {"UIMain/UIMainTopBar/Coin", "at home"},
        {"UIScrewTopBar/UIMainTopBar/Coin", "on the level's bar"},
        {"UITaskPanel/Top/Coins", "on the tasks"},
    };
    static constexpr Place DiamondPlaces[] = {
        {"UIMain/UIMainTopBar/Diamond", "at home"},
        {"UIScrewTopBar/UIMainTopBar/Diamond", "on the level's bar"},
        {"UILayer/Top/Node/Diamonds", "in the level"},
    };

    void Look() {
        // A held frame leaves the window with the one before.
        if (!GameData::Instance().DataIsReady() || Rendering::IsPictureHeld())
            return;
        const PlayerCounter& counter = GameData::Instance().GetPlayerInfo()->counter();
        const std::vector<Ref<Camera>> cameras = CamerasOfTheWindow();
        LookAt("coins", CoinPlaces, counter.coin(), cameras, _coins, _coinsIn);
        LookAt("diamonds", DiamondPlaces, counter.diamond(), cameras, _diamonds, _diamondsIn);
    }

    void NoteCountIn(const TopViewResDelayAddAniData& countIn) {
        CountingIn* counting = countIn.Type == RewardType::Coin      ? &_coinsIn
                               : countIn.Type == RewardType::Diamond ? &_diamondsIn
                                                                     : nullptr;
        if (counting)
            counting->until = std::max(counting->until, Time::Now() + countIn.time + CountInSlack);
    }

    void Note(std::string fault) {
        if (std::ranges::count(_faults, fault) == 0)
            _faults.push_back(std::move(fault));
    }

    void LookAt(std::string_view name, std::span<const Place> places, int owned, std::span<const Ref<Camera>> cameras,
                std::optional<Seen>& last, const CountingIn& countingIn) {
        std::vector<Seen> inSight;
        for (const Place& place : places) {
            const Ref<Node> node = Player::Find(place.path);
            const Ref<Text> label = node ? node->GetComponentInChildren<Text>() : nullptr;
            if (const std::optional<int> shown = label ? ParseNumber<int>(label->GetText()) : std::nullopt;
                shown && Shows(node, cameras))
                inSight.push_back({*shown, owned, place.where});
        }
        // Out of sight the player remembers what was shown last, as from the level's bar to home.
        if (last && owned < last->owned)
            last->hasOwnDropped = true;
        if (inSight.empty())
            return;
        for (const Seen& seen : inSight) {
            if (last && seen.shown != last->shown)
                ++_changes;
            // Two counters that disagree in sight tell it again every frame.
            if (last && seen.shown < last->shown && !last->hasOwnDropped)
                Note(fmt::format("the {} went from {} {} down to {} {} while the player's own went from {} to {}", name,
                                 last->shown, last->where, seen.shown, seen.where, last->owned, owned));
            // What a flight brings shows as it lands, on whichever screen is up then, not before it.
            if (last && seen.shown > last->shown && Time::Now() > countingIn.until)
                Note(fmt::format("the {} went from {} {} up to {} {} with no flight landing", name, last->shown,
                                 last->where, seen.shown, seen.where));
        }
        // Of two counters in sight at once, the player goes by the larger: the other reads as less than they have.
        const Seen& larger = *std::ranges::max_element(inSight, {}, &Seen::shown);
        if (!last || larger.shown != last->shown)
            last = larger;
        else
            last->where = larger.where;
    }

    std::optional<Seen> _coins;
    std::optional<Seen> _diamonds;
    CountingIn _coinsIn;
    CountingIn _diamondsIn;
    std::vector<std::string> _faults;
    int _changes = 0;
};

PerRun<std::optional<CounterWatch>> counterWatch;

const Command commands[] = {
    {"watch counters",
     [](const Line&) {
         if (!*counterWatch)
             counterWatch->emplace();
     }},
    {"expect honest counters",
     [](const Line&) {
         if (!*counterWatch)
             throw Error("nothing watches the counters: begin with `watch counters`");
         if (const std::vector<std::string> faults = (*counterWatch)->TakeFaults(); !faults.empty())
             throw Error("a counter misled: {}", fmt::join(faults, "; "));
         if ((*counterWatch)->ChangesSeen() == 0)
             throw Error("the counters never changed in sight: that proves nothing");
     }},
    {"reward", GrantAndShow},
    {"mail", SendMail},
    {"expect count", ExpectCount},
    {"set",
     [](const Line& line) {
         AwaitData(line.player);
         Set(line.Word(0), line.Word<int>(1));
         // A task is no count to be read back.
         if (line.Word(0) != "task")
             ExpectCount(line);
     }},
};

} // namespace
} // namespace Playtest
