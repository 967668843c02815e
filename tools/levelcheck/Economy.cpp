/*
 * Simulates a player's way through all levels, once without ads and once with every ad, and
 * reports what is earned, held and spent on the way. PlayEconomy runs a Player for each case and
 * joins their reports, Complaints holds the result against the rules, and PrintEconomy prints
 * both. Inside Player, each level passes time, which starts days and brings daily rewards, then
 * pays its own rewards and buys tasks. Nearly all rewards go through Grant, which opens boxes,
 * raises levels and feeds the season pass, so one reward can set off others.
 */
#include "levelcheck/Economy.h"

#include "GameLogic/Data/TableConfigHelper.h"
#include "GameLogic/Screw/UI/UIScrewWinPanel.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/GenConfig/TbActivity.h"
#include "GameProto/GenConfig/TbBox.h"
#include "GameProto/GenConfig/TbDressTask.h"
#include "GameProto/GenConfig/TbDressTaskChapter.h"
#include "GameProto/GenConfig/TbFashionPass.h"
#include "GameProto/GenConfig/TbFloatAdsConfig.h"
#include "GameProto/GenConfig/TbFloatAdsReward.h"
#include "GameProto/GenConfig/TbGalleryPageReward.h"
#include "GameProto/GenConfig/TbGameFunc.h"
#include "GameProto/GenConfig/TbGoods.h"
#include "GameProto/GenConfig/TbLevel.h"
#include "GameProto/GenConfig/TbLevelAdvance.h"
#include "GameProto/GenConfig/TbLevelPass.h"
#include "GameProto/GenConfig/TbScrewBuyTool.h"
#include "GameProto/GenConfig/TbScrewLevel.h"
#include "GameProto/GenConfig/TbSignIn.h"
#include "GameProto/GenConfig/TbSpinConfig.h"
#include "GameProto/GenConfig/TbSpinDraw.h"
#include "GameProto/GenConfig/TbStore.h"
#include "GameProto/GenConfig/TbStoreItem.h"
#include "Platform/Core/Random.h"

#include <fmt/format.h>

#include <algorithm>
#include <numeric>
#include <set>

namespace Playtest {
namespace {

using namespace GameConfig;
namespace TableMgr = GameProto::TableMgr;

constexpr int SecondsADay = 24 * 60 * 60;

/// The chapter tasks in the order that a player meets them: chapter by chapter, group by group, and within a group,
/// whose tasks may be done in any order, the cheapest first.
std::vector<const DRDressTask*> TaskRoad(std::map<int, const DRDressTaskChapter*>& lastTaskOfChapter) {
    const auto& chapters = TableMgr::Table().TbDressTaskChapter();
    // The first chapter is the one that no other names as its next, wherever it stands in the
    // table. If the chapters form a closed ring there is none, and the road stays empty.
    std::set<int> followers;
    for (const DRDressTaskChapter& chapter : chapters.DataList())
        followers.insert(chapter.NextChapterId);
    const auto first =
        std::ranges::find_if(chapters.DataList(), [&](const auto& chapter) { return !followers.contains(chapter.Id); });
    std::vector<const DRDressTask*> road;
    std::set<int> seen;
    // The set of seen chapters ends the walk if a later chapter leads back to an earlier one; the
    // set of groups below does the same within a chapter.
    for (const DRDressTaskChapter* chapter = first == chapters.DataList().end() ? nullptr : &*first;
         chapter && seen.insert(chapter->Id).second; chapter = chapters.GetOrDefault(chapter->NextChapterId)) {
        std::set<int> groups;
        for (int group = chapter->FirstTaskGroup; group > 0 && groups.insert(group).second;) {
            std::vector<const DRDressTask*> inGroup;
            for (const DRDressTask& task : TableMgr::Table().TbDressTask().DataList())
                if (task.ChapterId == chapter->Id && task.TaskGroup == group)
                    inGroup.push_back(&task);
            if (inGroup.empty())
                break;
            // Tasks of equal cost keep the order of the table.
            std::ranges::stable_sort(inGroup, {}, &DRDressTask::CostCoin);
            road.insert(road.end(), inGroup.begin(), inGroup.end());
            // The road goes on from the cheapest task's next group; the NextGroup of the others in
            // the group is not read.
            group = inGroup.front()->NextGroup;
        }
        // The last task on the road may belong to an earlier chapter if this one has no tasks.
        // Without the test, this chapter would then replace the earlier one in the map, and the
        // earlier chapter's reward would be lost.
        if (!road.empty() && road.back()->ChapterId == chapter->Id)
            lastTaskOfChapter[road.back()->Id] = chapter;
    }
    return road;
}

/// The calendar of the daily sign-in: the new player's week, then the normal days from where that left off, then the
/// normal days again from the first; the accumulated rewards come at so many days signed since the last restart.
class SignInCalendar {
public:
    /// The rows that today's sign-in pays.
    std::vector<const DRSignIn*> Sign() {
        const auto& table = TableMgr::Table().TbSignIn();
        const int next = _signed + 1;
        // With a new player's week of 7 days, the eighth call finds no new-player row for day 8
        // and changes to the normal days, for good. If those have a day 8 the count goes on there;
        // if not, it restarts at day 1. The same test later restarts the normal days after their
        // last.
        if (!Has(_type, next)) {
            _type = SignInType::Normal;
            if (!Has(_type, next))
                _signed = 0;
        }
        ++_signed;
        std::vector<const DRSignIn*> rows;
        // Accumulated rewards hang on the same count, so they too begin again after a restart.
        for (const DRSignIn& row : table.DataList())
            if ((row.Type == _type || row.Type == SignInType::Accumulate) && row.Days == _signed)
                rows.push_back(&row);
        return rows;
    }

private:
    static bool Has(SignInType type, int day) {
        return std::ranges::any_of(TableMgr::Table().TbSignIn().DataList(),
                                   [&](const DRSignIn& row) { return row.Type == type && row.Days == day; });
    }

    SignInType _type = SignInType::NewPlayer;
    // Days signed since the last restart, not since the player began.
    int _signed = 0;
};

/// The tools in the order that the levels unlock them, by the first goods of each unlock.
std::vector<const DRLevelAdvance*> ToolUnlocks() {
    // A tool's place in this list is its index throughout Player and in a purse's tools. Rows
    // without goods are left out, because the callers take Goods.front() unasked.
    std::vector<const DRLevelAdvance*> unlocks;
    for (const DRLevelAdvance& row : TableMgr::Table().TbLevelAdvance().DataList())
        if (!row.Goods.empty())
            unlocks.push_back(&row);
    return unlocks;
}

/// The rows of a store slot, step by step of its price ladder.
std::vector<const DRStoreItem*> SlotSteps(int slotId) {
    std::vector<const DRStoreItem*> steps;
    for (const DRStoreItem& item : TableMgr::Table().TbStoreItem().DataList())
        if (item.SlotId == slotId)
            steps.push_back(&item);
    // Steps of equal level keep the order of the table.
    std::ranges::stable_sort(steps, {}, &DRStoreItem::Level);
    return steps;
}

// A single price of any kind, an ad included, makes an item not free.
bool IsFree(const ShopCost& cost) {
    return cost.Money <= 0 && cost.Ad < 1 && cost.Diamond < 1 && cost.Coin < 1;
}

/// The floating bubble's rewards for a player without no-ads: the new player's in order, then the others by weight.
std::vector<const DRFloatAdsReward*> BubbleRewards(const std::string& group) {
    std::vector<const DRFloatAdsReward*> rows;
    for (const DRFloatAdsReward& row : TableMgr::Table().TbFloatAdsReward().DataList())
        if (row.Vip == 0 && row.Group == group)
            rows.push_back(&row);
    return rows;
}

template <class Row>
const Row* PickByWeight(const std::vector<const Row*>& rows, Platform::Random& random) {
    // Negative weights count as 0, here and in the loop below, so that the total and the walk
    // agree.
    const int total = std::accumulate(rows.begin(), rows.end(), 0,
                                      [](int sum, const Row* row) { return sum + std::max(0, row->Weight); });
    // Also the way out for an empty list; no random number is drawn then.
    if (total < 1)
        return nullptr;
    int draw = random.Range(0, total);
    // Each row takes its weight off the draw, and the one that brings it below 0 is picked. With
    // weights 3, 0 and 5, draws 0 to 2 pick the first row and 3 to 7 the third; a weight of 0 is
    // never picked.
    for (const Row* row : rows)
        if ((draw -= std::max(0, row->Weight)) < 0)
            return row;
    return nullptr;
}

// One simulated player on one run through the levels. It keeps references to the paces and rules,
// which must outlive it, and Play moves the report out at its end, so each run needs a new Player.
class Player {
public:
    explicit Player(const std::map<int, LevelPace>& paces, const EconomyRules& rules, bool watchesAds)
        : _paces(paces), _rules(rules), _watchesAds(watchesAds), _road(TaskRoad(_lastTaskOfChapter)),
          _unlocks(ToolUnlocks()) {
        _purse.tools.assign(_unlocks.size(), 0);
        // A missing setting counts as 0 diamonds.
        _purse.diamonds = GameLogic::TableConfigHelper::GetGlobalConfigItem("player_init_diamond")
                              ? GameLogic::TableConfigHelper::GetGlobalConfigValueInt("player_init_diamond")
                              : 0;
    }

    EconomyReport Play() {
        for (const DRLevelAdvance* unlock : _unlocks)
            _report.toolIds.push_back(unlock->Goods.front().Id);
        _report.startDiamonds = _purse.diamonds;
        // Entry 0 of the ledgers and purses is the state before the first level, so that entry n
        // is the state after the nth level counted as won.
        _report.earnedBy.emplace_back();
        _report.spentBy.push_back(0);
        Purses().push_back(_purse);
        for (const DRScrewLevel& level : TableMgr::Table().TbScrewLevel().DataList()) {
            const LevelPace pace = Pace(level);
            // The unlock comes before the lost attempts, so that a tool which this level brings
            // can already be used in them.
            Unlock(level.ID);
            PassTime(pace.seconds);
            // Levels with a page index under 1 take time and pay rewards, but they call for no
            // tools and do not count as won. What they pay shows in the entry of the next level
            // that counts.
            if (level.PageIndex >= 1)
                UseTools(pace.attempts - 1);
            Grant(level.Counter, level.Goods, &CoinLedger::wins);
            WinBonus(level);
            AddRosettes(WinRosettes());
            if (level.ChestCounter.Coin > 0 || !level.ChestGoods.empty())
                Grant(level.ChestCounter, level.ChestGoods, &CoinLedger::chests);
            if (level.PageIndex < 1)
                continue;
            ++_won;
            FinishPage(level);
            // StartDay may have come before the sign-in was open. This win may have opened it, so
            // it is tried again; SignIn itself sees to it that a day pays once.
            SignIn();
            BuyTasks();
            _report.earnedBy.push_back(_earned);
            _report.spentBy.push_back(_spent);
            Purses().push_back(_purse);
        }
        // Tasks that the coins never reached are added with level 0, which Complaints and
        // PrintEconomy read as not paid for.
        for (std::size_t next = _report.tasks.size(); next < _road.size(); ++next)
            _report.tasks.push_back({_road[next]->Id, _road[next]->CostCoin, 0, _won - _lastPurchase});
        _report.days = _day;
        return std::move(_report);
    }

private:
    // A run fills just one of the two lists; PlayEconomy puts the lists of both runs together.
    std::vector<Purse>& Purses() { return _watchesAds ? _report.withAds : _report.withoutAds; }

    LevelPace Pace(const DRScrewLevel& level) const {
        // A measured pace goes first. Otherwise the measured levels with the same number of screws
        // are averaged: 1.5 and 2.5 attempts give 2. With none of those either, the default pace
        // is used.
        if (const auto found = _paces.find(level.ID); found != _paces.end())
            return found->second;
        LevelPace sum{0, 0};
        int alike = 0;
        for (const DRScrewLevel& other : TableMgr::Table().TbScrewLevel().DataList()) {
            const auto found = _paces.find(other.ID);
            if (found != _paces.end() && other.ScrewCount == level.ScrewCount) {
                sum.attempts += found->second.attempts;
                sum.seconds += found->second.seconds;
                ++alike;
            }
        }
        return alike ? LevelPace{sum.attempts / alike, sum.seconds / alike} : LevelPace{};
    }

    /// Whether a function is open to the player by now, by its unlock rule.
    bool IsOpen(EGameFuncType function) const {
        // A function without a row or with Open under 1 stays closed. One that unlocks by level id
        // counts the level now ahead, so a value of 10 opens it after 9 wins. Any other kind of
        // condition counts as met.
        const DRGameFunc* row = TableMgr::Table().TbGameFunc().GetOrDefault(function);
        if (!row || row->Open < 1)
            return false;
        if (row->UnlockCdt == EGameFuncUnLockType::Level)
            return PlayerLevel() >= row->UnlockValue1;
        return row->UnlockCdt != EGameFuncUnLockType::LevelId || _won + 1 >= row->UnlockValue1;
    }

    int PlayerLevel() const { return TableMgr::Table().TbLevel().GetLevelNumByExp(_exp); }

    void PassTime(double seconds) {
        _seconds += seconds;
        _bubbleSeconds += seconds;
        // The day count starts at 0, so the first call starts day 1 at once. With 20 minutes a
        // day, day 2 starts at 1200 seconds and day 3 at 2400; a single long level may start
        // several days. The minutes must be above 0, or the loop would not end.
        while (_seconds >= _day * _rules.minutesADay * 60)
            StartDay();
        WatchBubbles();
    }

    /// Signs in, and starts a season of the pass when the last has run its length.
    void StartDay() {
        // Tested before the day is raised, so with a season of 7 days the seasons start on days 1,
        // 8 and 15. The points and the paid levels must be reset together, as the second counts
        // what the first has reached.
        if (_day % (SeasonSeconds() / SecondsADay) == 0) {
            _rosettes = 0;
            _seasonLevelsPaid = 0;
        }
        ++_day;
        SignIn();
        PaySeason();
        TakeStoreDiamonds();
        SpinWheel();
    }

    /// Once a day, from the day the sign-in opens.
    void SignIn() {
        // The day is marked before the rewards are granted, so further calls on the same day do
        // nothing. A day on which the function is still closed is not marked and can be signed
        // later that day.
        if (_signedDay < _day && IsOpen(EGameFuncType::Sign)) {
            _signedDay = _day;
            for (const DRSignIn* row : _signIn.Sign())
                Grant(row->Counter, row->Goods, &CoinLedger::signIn);
        }
    }

    static int SeasonSeconds() {
        const DRActivity* season = TableMgr::Table().TbActivity().GetOrDefault(ActivityType::FashionPass);
        // At least one day, which keeps the division in StartDay from giving 0 as its divisor.
        // Without a row for the activity a season lasts 7 days.
        return std::max(SecondsADay, season ? season->Duration : 7 * SecondsADay);
    }

    void Earn(int coins, int CoinLedger::*source) {
        // The member pointer names the ledger's column. Coins are added to the sum in hand and to
        // that column together, so that the ledger accounts for all coins earned.
        _coins += coins;
        _earned.*source += coins;
    }

    /// Counters and goods as the game grants them: boxes are opened, the season's rosettes count on its pass, and
    /// experience may raise the player's level. Without a source the coins and experience are left out, so that
    /// both players go the same road of tasks and player levels.
    void Grant(const Counter& counter, const std::vector<Pair>& goods, int CoinLedger::*source) {
        if (source)
            Earn(counter.Coin, source);
        _purse.diamonds += counter.Diamond;
        for (const Pair& pair : goods) {
            const DRGoods* item = TableMgr::Table().TbGoods().GetOrDefault(pair.Id);
            const DRBox* box = TableMgr::Table().TbBox().GetOrDefault(pair.Id);
            // The contents of a box keep the source of the box, so coins from a box in a sign-in
            // reward are booked as sign-in coins.
            if (item && item->MainType == GoodsMainType::Box && box)
                for (int opened = 0; opened < pair.Value; ++opened)
                    Grant(box->RewardCounter, box->RewardGoods, source);
            if (item && item->MainType == GoodsMainType::Activity && item->ActivityType == ActivityType::FashionPass)
                AddRosettes(pair.Value);
            // Goods that are neither box, pass points nor tool have no effect here.
            if (const int tool = ToolIndex(pair.Id); tool >= 0)
                _purse.tools[tool] += pair.Value;
        }
        if (!source)
            return;
        // The level is read before the experience is added, so the loop begins at the first new
        // level: a rise from 3 to 5 pays the rows of 4 and 5.
        const int before = PlayerLevel();
        _exp += counter.Exp;
        for (int level = before + 1; level <= PlayerLevel(); ++level) {
            if (const DRLevel* row = TableMgr::Table().TbLevel().GetOrDefault(level))
                Grant(row->Counter, row->Goods, &CoinLedger::playerLevels);
            if (const DRLevelPass* row = TableMgr::Table().TbLevelPass().GetOrDefault(level)) {
                Grant(row->FreeCounter, row->FreeGoods, &CoinLedger::levelPass);
                WatchAd(row->AdCounter, row->AdGoods);
            }
        }
    }

    /// An ad's reward, for the player who watches them.
    void WatchAd(const Counter& counter, const std::vector<Pair>& goods) {
        // A reward without diamonds, coins or goods is not worth an ad, and none is counted.
        // Experience does not count as a reward here, since Grant leaves it out when there is no
        // source.
        if (!_watchesAds || (counter.Diamond < 1 && counter.Coin < 1 && goods.empty()))
            return;
        ++_purse.ads;
        Grant(counter, goods, nullptr);
    }

    int ToolIndex(int goodsId) const {
        // Matches the first goods of each unlock, the same ones that Play lists as tool ids. The
        // result is -1 for goods that are no tool.
        const auto found =
            std::ranges::find_if(_unlocks, [&](const auto* row) { return row->Goods.front().Id == goodsId; });
        return found == _unlocks.end() ? -1 : static_cast<int>(found - _unlocks.begin());
    }

    /// A level that unlocks a tool gives its goods, and its lesson has the player use the tool once.
    void Unlock(int levelId) {
        for (std::size_t tool = 0; tool < _unlocks.size(); ++tool)
            if (_unlocks[tool]->Level == levelId) {
                // The goods are granted first, so that the lesson draws on the gift and not on the
                // player's diamonds.
                Grant({}, _unlocks[tool]->Goods, nullptr);
                _open.push_back(static_cast<int>(tool));
                Use(static_cast<int>(tool));
            }
    }

    /// In each lost attempt the player reaches for tools, one kind after the other among those unlocked.
    void UseTools(double lostAttempts) {
        // Parts of a use are carried over to later levels. With 1.5 lost attempts and 0.5 tools a
        // loss, a level adds 0.75: the first brings no use, the second makes 1.5, which is one use
        // with 0.5 left. Until a tool is unlocked the debt is kept.
        _useDebt += std::max(0.0, lostAttempts) * _rules.toolsALoss;
        for (; _useDebt >= 1 && !_open.empty(); _useDebt -= 1) {
            // The remainder is taken before the index is used, since the last step may have moved
            // it past the end. With three open tools the turn goes 0, 1, 2, 0.
            _nextTool %= _open.size();
            Use(_open[_nextTool++]);
        }
    }

    /// From the bag; or else, as the tool's dialog offers, for an ad or for diamonds.
    void Use(int tool) {
        if (_purse.tools[tool] < 1) {
            // Counted whenever the bag is empty, even if the tool cannot be paid for afterwards.
            // Complaints looks for the first level at which this is above 0.
            ++_purse.wanted;
            const int goodsId = _unlocks[tool]->Goods.front().Id;
            const DRScrewBuyTool* byAd = nullptr;
            const DRScrewBuyTool* byDiamonds = nullptr;
            for (const DRScrewBuyTool& row : TableMgr::Table().TbScrewBuyTool().DataList()) {
                // Offers that give nothing are passed over. This ensures that a purchase leaves at
                // least one tool in the bag for the use below.
                if (row.GoodId != goodsId || row.RewardGoods.Value < 1)
                    continue;
                // The first ad offer in the table is taken, but the cheapest one for diamonds. An
                // offer that also asks for an ad does not count as one for diamonds.
                if (row.Cost.Ad > 0 && !byAd)
                    byAd = &row;
                if (row.Cost.Diamond > 0 && row.Cost.Ad < 1 &&
                    (!byDiamonds || row.Cost.Diamond < byDiamonds->Cost.Diamond))
                    byDiamonds = &row;
            }
            // A player who watches ads takes one before paying diamonds, and there is no limit on
            // how often.
            if (_watchesAds && byAd) {
                ++_purse.ads;
                ++_purse.adTools;
                _purse.tools[tool] += byAd->RewardGoods.Value;
            } else if (byDiamonds && _purse.diamonds >= byDiamonds->Cost.Diamond) {
                ++_purse.bought;
                _purse.diamonds -= byDiamonds->Cost.Diamond;
                _purse.tools[tool] += byDiamonds->RewardGoods.Value;
            } else {
                // The player does without: nothing is used, yet UseTools counts the attempt to use
                // a tool as done.
                return;
            }
        }
        --_purse.tools[tool];
        ++_purse.used;
    }

    /// The win panel's bonus: free on the very first panel when that is level 1, else for an ad.
    void WinBonus(const DRScrewLevel& level) {
        // The flag is cleared at level 1 alone, since the exchange is not reached for other
        // levels.
        const bool isFirst = level.ID == 1 && std::exchange(_firstPanel, false);
        if (level.PageIndex < 1 || level.Counter.Diamond < 1 || !(isFirst || _watchesAds))
            return;
        Counter bonus{};
        // The level's own reward has already been granted once, hence one less than the rate. If
        // the rate were 3, a win of 10 diamonds would add 20 here, for 30 in all.
        bonus.Diamond = level.Counter.Diamond * (GameLogic::UIScrewWinPanel::DiamondRate - 1);
        if (!isFirst)
            ++_purse.ads;
        Grant(bonus, {}, nullptr);
    }

    /// A gallery page pays when the last of its levels is painted.
    void FinishPage(const DRScrewLevel& won) {
        _painted.insert(won.ID);
        // The whole table is searched, so the levels of a page need not stand together or be won
        // in any order.
        if (std::ranges::any_of(TableMgr::Table().TbScrewLevel().DataList(), [&](const DRScrewLevel& level) {
                return level.PageIndex == won.PageIndex && !_painted.contains(level.ID);
            }))
            return;
        // Each page row pays once, by its own ID, and several rows may belong to one page index.
        for (const DRGalleryPageReward& page : TableMgr::Table().TbGalleryPageReward().DataList())
            if (page.PageIndex == won.PageIndex && _pagesPaid.insert(page.ID).second)
                Grant(page.Counter, page.Goods, nullptr);
    }

    /// The store's free diamonds of a day, from the level that shows them: the free steps for everyone, the others
    /// for an ad.
    void TakeStoreDiamonds() {
        // The level ahead counts, as in IsOpen: with an opening level of 5, the store pays after 4
        // wins.
        if (_won + 1 < GameLogic::TableConfigHelper::GetStoreFreeDaimondOpenLevel())
            return;
        for (const DRStore& slot : TableMgr::Table().TbStore().DataList()) {
            const std::vector<const DRStoreItem*> steps = SlotSteps(slot.SlotId);
            if (slot.ItemSection != EStoreSection::FreeDiamond || steps.empty())
                continue;
            // A slot without a limit of 1 or more gives one item a day.
            const int stock = slot.SellOutParam >= 1 ? slot.SellOutParam : 1;
            for (int bought = 0; bought < stock; ++bought) {
                // Past the last step its price stays. Two steps and a stock of 4 give steps 0, 1,
                // 1 and 1. A step that costs money, diamonds or coins but no ad is skipped.
                const DRStoreItem& step = *steps[std::min<std::size_t>(bought, steps.size() - 1)];
                if (IsFree(step.CostCounter))
                    Grant(step.RewardCounter, step.RewardGoods, nullptr);
                else if (step.CostCounter.Ad > 0)
                    WatchAd(step.RewardCounter, step.RewardGoods);
            }
        }
    }

    /// The wheel's first spin is free; each day brings its ad spins.
    void SpinWheel() {
        const DRSpinConfig* config = TableMgr::Table().TbSpinConfig().DataList().empty()
                                         ? nullptr
                                         : &TableMgr::Table().TbSpinConfig().DataList().front();
        if (!config || !IsOpen(EGameFuncType::LuckySpin))
            return;
        // Counts the spins of the whole run, so the free one comes once and not daily, on the
        // first day that the wheel is open.
        if (_spins == 0)
            Spin(*config, false);
        for (int ad = 0; _watchesAds && ad < config->AdCount; ++ad)
            Spin(*config, true);
    }

    void Spin(const DRSpinConfig& config, bool forAd) {
        // Raised first, so that the first spin is number 1 and takes entry 0 of the new player's
        // draws. Once that list is used up, the draw goes by weight over all rows.
        ++_spins;
        const DRSpinDraw* draw = nullptr;
        if (static_cast<int>(config.NewPlayerDraws.size()) >= _spins)
            draw = TableMgr::Table().TbSpinDraw().GetOrDefault(config.NewPlayerDraws[_spins - 1]);
        else {
            std::vector<const DRSpinDraw*> rows;
            for (const DRSpinDraw& row : TableMgr::Table().TbSpinDraw().DataList())
                rows.push_back(&row);
            draw = PickByWeight(rows, _random);
        }
        if (!draw)
            return;
        if (forAd)
            WatchAd(draw->RewardCounter, draw->RewardGoods);
        else
            Grant(draw->RewardCounter, draw->RewardGoods, nullptr);
    }

    /// The bubble comes again each flight and pause after the last reward, while the player is at the board.
    void WatchBubbles() {
        const auto& configs = TableMgr::Table().TbFloatAdsConfig().DataList();
        // The time is dropped while bubbles are closed, or the first level with them would pay out
        // for all the play before it.
        if (!_watchesAds || configs.empty() || PlayerLevel() < configs.front().OpenLevel) {
            _bubbleSeconds = 0;
            return;
        }
        // At least 1 second, without which the loop might never end. With 15 seconds of flight and
        // 30 of pause, 100 seconds bring two bubbles and leave 10 for the next level.
        const double every = std::max(1, configs.front().FlyDuration + configs.front().NormalCdIntervalWhenClick);
        for (; _bubbleSeconds >= every; _bubbleSeconds -= every) {
            const std::vector<const DRFloatAdsReward*> fresh = BubbleRewards("new");
            const DRFloatAdsReward* reward =
                _bubbles < fresh.size() ? fresh[_bubbles] : PickByWeight(BubbleRewards("normal"), _random);
            ++_bubbles;
            if (reward)
                WatchAd(reward->Counter, reward->Goods);
        }
    }

    /// What a win pays to the season pass while a season runs.
    static int WinRosettes() {
        const bool isSet = GameLogic::TableConfigHelper::GetGlobalConfigItem("fashionpass_win_points") != nullptr;
        return isSet ? GameLogic::TableConfigHelper::GetGlobalConfigValueInt("fashionpass_win_points") : 0;
    }

    void AddRosettes(int count) {
        // Points won while the pass is closed are lost, not saved up for its opening.
        if (count < 1 || !IsOpen(EGameFuncType::FashionPass))
            return;
        _rosettes += count;
        PaySeason();
    }

    /// The free rewards of the pass levels that this season's rosettes have reached, and their ad rewards.
    void PaySeason() {
        if (!IsOpen(EGameFuncType::FashionPass))
            return;
        std::vector<const DRFashionPass*> rows;
        // The number of levels paid serves as an index into these rows, which keep the order of
        // the table. The rows must therefore stand by rising points: one that is reached late but
        // stands early would shift the others. Loop rows are left out.
        for (const DRFashionPass& row : TableMgr::Table().TbFashionPass().DataList())
            if (!row.IsLoop && row.FashionPoint <= _rosettes)
                rows.push_back(&row);
        for (; _seasonLevelsPaid < static_cast<int>(rows.size()); ++_seasonLevelsPaid) {
            Grant(rows[_seasonLevelsPaid]->FreeCounter, rows[_seasonLevelsPaid]->FreeGoods, &CoinLedger::seasonPass);
            WatchAd(rows[_seasonLevelsPaid]->AdCounter, rows[_seasonLevelsPaid]->AdGoods);
        }
    }

    void BuyTasks() {
        if (!IsOpen(EGameFuncType::Task))
            return;
        // The first task's wait counts from the level after which tasks opened, not from the start
        // of the game.
        if (_lastPurchase < 0)
            _lastPurchase = _won;
        // The number of tasks in the report is also the index of the next one on the road, so they
        // are bought strictly in order: a dear task holds up cheaper ones behind it. One win may
        // pay for several tasks, and the later ones then have a wait of 0.
        while (_report.tasks.size() < _road.size() && _coins >= _road[_report.tasks.size()]->CostCoin) {
            const DRDressTask& task = *_road[_report.tasks.size()];
            _coins -= task.CostCoin;
            _spent += task.CostCoin;
            _report.tasks.push_back({task.Id, task.CostCoin, _won, _won - _lastPurchase});
            _lastPurchase = _won;
            Grant(task.RewardCounter, task.RewardGoods, &CoinLedger::tasksAndChapters);
            // The last task of a chapter also brings the chapter's reward. Its coins, like the
            // task's own, are in hand when the loop tests the next price.
            if (const auto chapter = _lastTaskOfChapter.find(task.Id); chapter != _lastTaskOfChapter.end())
                Grant(chapter->second->RewardCounter, chapter->second->RewardGoods, &CoinLedger::tasksAndChapters);
        }
    }

    const std::map<int, LevelPace>& _paces;
    const EconomyRules& _rules;
    const bool _watchesAds;
    // Must stay declared above the road: members are initialised in this order, and TaskRoad fills
    // this map while it builds the road.
    std::map<int, const DRDressTaskChapter*> _lastTaskOfChapter;
    std::vector<const DRDressTask*> _road;
    std::vector<const DRLevelAdvance*> _unlocks;
    EconomyReport _report;
    CoinLedger _earned;
    Purse _purse;
    SignInCalendar _signIn;
    // The fixed seed gives the same weighted draws for the same input on each run.
    Platform::Random _random{1};
    std::set<int> _painted;
    std::set<int> _pagesPaid;
    long long _exp = 0;
    int _coins = 0;
    int _spent = 0;
    int _won = 0;
    // Stays at -1 until the tasks open; after that it is the number of wins at the last purchase.
    int _lastPurchase = -1;
    double _seconds = 0;
    double _bubbleSeconds = 0;
    double _useDebt = 0;
    /// The tools unlocked so far, in the order of their unlocks, and the next to reach for.
    std::vector<int> _open;
    std::size_t _nextTool = 0;
    // Counts the bubbles of the whole run and so picks the next of the new player's rewards.
    std::size_t _bubbles = 0;
    int _spins = 0;
    bool _firstPanel = true;
    int _day = 0;
    int _signedDay = 0;
    int _rosettes = 0;
    int _seasonLevelsPaid = 0;
};

/// The most diamonds that one ad of each kind pays, and the cheapest pack for money that pays diamonds.
void PriceAds(EconomyReport& report) {
    // Gives 0 for an empty table. Only the diamonds of the counters are compared, not those that
    // goods such as boxes may hold.
    const auto most = [](auto&& rows, auto diamonds) {
        int found = 0;
        for (const auto& row : rows)
            found = std::max(found, diamonds(row));
        return found;
    };
    const auto& tables = TableMgr::Table();
    report.adPays.push_back({"win bonus", most(tables.TbScrewLevel().DataList(), [](const DRScrewLevel& row) {
                                 return row.Counter.Diamond * GameLogic::UIScrewWinPanel::DiamondRate;
                             })});
    report.adPays.push_back({"store", most(tables.TbStoreItem().DataList(), [](const DRStoreItem& row) {
                                 return row.CostCounter.Ad > 0 ? row.RewardCounter.Diamond : 0;
                             })});
    report.adPays.push_back({"bubble", most(tables.TbFloatAdsReward().DataList(),
                                            [](const DRFloatAdsReward& row) { return row.Counter.Diamond; })});
    report.adPays.push_back({"wheel", most(tables.TbSpinDraw().DataList(),
                                           [](const DRSpinDraw& row) { return row.RewardCounter.Diamond; })});
    report.adPays.push_back({"level pass", most(tables.TbLevelPass().DataList(),
                                                [](const DRLevelPass& row) { return row.AdCounter.Diamond; })});
    report.adPays.push_back({"season pass", most(tables.TbFashionPass().DataList(),
                                                 [](const DRFashionPass& row) { return row.AdCounter.Diamond; })});
    // Pairs compare by price first and by diamonds second, so of two packs at the same price the
    // one with fewer diamonds is taken.
    const DRStoreItem* smallest = nullptr;
    for (const DRStoreItem& item : tables.TbStoreItem().DataList())
        if (item.CostCounter.Money > 0 && item.RewardCounter.Diamond > 0 &&
            (!smallest || std::pair(item.CostCounter.Money, item.RewardCounter.Diamond) <
                              std::pair(smallest->CostCounter.Money, smallest->RewardCounter.Diamond)))
            smallest = &item;
    // Without a pack for money the report keeps its defaults, and Complaints makes no comparison
    // unless the pack's diamonds are above 0.
    if (smallest) {
        report.smallestPack = smallest->RewardCounter.Diamond;
        report.smallestPackName = fmt::format("{} at {:.2f}", smallest->ProductKey, smallest->CostCounter.Money);
    }
}

std::string ToolText(const Purse& purse) {
    std::string text;
    for (const int count : purse.tools)
        text += fmt::format("{}{}", text.empty() ? "" : " ", count);
    return text;
}

} // namespace

std::vector<std::string> EconomyReport::Complaints(const EconomyRules& rules) const {
    std::vector<std::string> complaints;
    for (const TaskStep& task : tasks) {
        if (task.level == 0)
            complaints.push_back(fmt::format("task {} ({} coins) is not paid for by the last level, {} levels after "
                                             "the one before it",
                                             task.taskId, task.cost, task.wait));
        else if (task.wait > rules.longestWait)
            complaints.push_back(fmt::format("task {} ({} coins) waits {} levels, more than {}", task.taskId, task.cost,
                                             task.wait, rules.longestWait));
    }
    const auto last = std::ranges::max_element(tasks, {}, &TaskStep::level);
    // Asked only if all tasks are paid for. Otherwise the highest level would not be that of the
    // last task, and the unpaid ones have their own complaint above.
    if (last != tasks.end() && last->level > 0 && last->level < rules.lastTaskFrom &&
        std::ranges::none_of(tasks, [](const TaskStep& task) { return task.level == 0; }))
        complaints.push_back(fmt::format("the last task ({}) is paid for at level {}, sooner than level {}",
                                         last->taskId, last->level, rules.lastTaskFrom));
    // An ad that pays exactly as much as the pack is already a complaint.
    for (const AdPay& pay : adPays)
        if (smallestPack > 0 && pay.diamonds >= smallestPack)
            complaints.push_back(fmt::format("one ad of the {} pays {} diamonds, as many as the smallest pack ({})",
                                             pay.what, pay.diamonds, smallestPack));
    for (const auto& [purses, who] : {std::pair(&withoutAds, "without ads"), std::pair(&withAds, "with ads")}) {
        // Starts at 1, as entry 0 is the state before play. The loop stops at a player's first
        // excess, so that one surplus does not fill the list with a line for each level after it.
        // A limit of 0 turns the check off.
        for (std::size_t level = 1; rules.mostTools > 0 && level < purses->size(); ++level) {
            const auto& tools = (*purses)[level].tools;
            const auto most = std::ranges::max_element(tools);
            if (most != tools.end() && *most > rules.mostTools) {
                complaints.push_back(fmt::format("{}, a player holds {} of tool {} after level {}, more than {}", who,
                                                 *most, toolIds[most - tools.begin()], level, rules.mostTools));
                break;
            }
        }
    }
    if (rules.firstWantBy > 0) {
        const auto want = std::ranges::find_if(withoutAds, [](const Purse& purse) { return purse.wanted > 0; });
        // The position in the list is the level number, because entry 0 stands for the start.
        const std::ptrdiff_t level = want - withoutAds.begin();
        if (want == withoutAds.end() || level > rules.firstWantBy)
            complaints.push_back(
                fmt::format("without ads, a player first wants a tool that the bag lacks {}, later "
                            "than level {}",
                            want == withoutAds.end() ? std::string("never") : fmt::format("at level {}", level),
                            rules.firstWantBy));
    }
    // Looks at each tenth level and compares the total so far, not a single level's gain. With a
    // limit of 40, level 20 allows 800 diamonds beyond those at the start. Diamonds already spent
    // are not in the purse and so lower the gain.
    for (std::size_t level = 10; rules.mostDiamondsALevel > 0 && level < withAds.size(); level += 10) {
        const int gained = withAds[level].diamonds - startDiamonds;
        if (gained > rules.mostDiamondsALevel * static_cast<int>(level)) {
            complaints.push_back(fmt::format("with ads, a player has gained {} diamonds by level {}, more than {} a "
                                             "level",
                                             gained, level, rules.mostDiamondsALevel));
            break;
        }
    }
    return complaints;
}

EconomyReport PlayEconomy(const std::map<int, LevelPace>& paces, const EconomyRules& rules) {
    // The tasks, coins and days come from the player without ads; the second run adds nothing but
    // its purses.
    EconomyReport report = Player(paces, rules, false).Play();
    report.withAds = Player(paces, rules, true).Play().withAds;
    PriceAds(report);
    return report;
}

bool PrintEconomy(const EconomyReport& report, const EconomyRules& rules) {
    fmt::print("\ntask   coins  level  wait\n");
    for (const TaskStep& task : report.tasks)
        fmt::print("{:5}  {:5}  {:>5}  {:4}\n", task.taskId, task.cost, task.level ? std::to_string(task.level) : "-",
                   task.wait);
    fmt::print("\nlevel  wins  chests  player  level pass  sign-in  season  tasks  earned  asked\n");
    // Play always writes entry 0, so the list is not empty and this does not wrap around.
    const std::size_t last = report.earnedBy.size() - 1;
    // The bound lets the loop take one step past the last level, which is then cut back to it.
    // With 57 levels the rows are 10, 20, 30, 40, 50 and 57; with 60, the break keeps the last
    // from being printed twice.
    for (std::size_t level = 10; level <= last + 9; level += 10) {
        const std::size_t at = std::min(level, last);
        const CoinLedger& coins = report.earnedBy[at];
        fmt::print("{:5}  {:5}  {:6}  {:6}  {:10}  {:7}  {:6}  {:5}  {:6}  {:5}\n", at, coins.wins, coins.chests,
                   coins.playerLevels, coins.levelPass, coins.signIn, coins.seasonPass, coins.tasksAndChapters,
                   coins.Total(), report.spentBy[at]);
        if (at == last)
            break;
    }
    std::string toolNames;
    for (const int id : report.toolIds)
        toolNames += fmt::format("{}{}", toolNames.empty() ? "" : " ", id);
    fmt::print("\nheld after the level: coins (spent on tasks), diamonds, and tools {}; used, wanted, bought for "
               "diamonds or for an ad\n",
               toolNames);
    fmt::print("             without ads                          with every ad\n");
    fmt::print("level  coins  diamonds  tools       used  wanted  bought  diamonds  tools       used  wanted  ad  "
               "ads\n");
    std::vector<std::size_t> levels;
    // Each level up to 30, then each tenth: 29, 30, 40, 50. The last level is added if the steps
    // miss it.
    for (std::size_t level = 1; level <= last; level += level < 30 ? 1 : 10)
        levels.push_back(level);
    if (levels.empty() || levels.back() != last)
        levels.push_back(last);
    for (const std::size_t level : levels) {
        // Both lists can share an index, since each run adds one purse at the start and one for
        // each level that counts, whether or not ads are watched.
        const Purse& free = report.withoutAds[level];
        const Purse& ads = report.withAds[level];
        fmt::print("{:5}  {:5}  {:8}  {:10}  {:4}  {:6}  {:6}  {:8}  {:10}  {:4}  {:6}  {:2}  {:3}\n", level,
                   report.earnedBy[level].Total() - report.spentBy[level], free.diamonds, ToolText(free), free.used,
                   free.wanted, free.bought, ads.diamonds, ToolText(ads), ads.used, ads.wanted, ads.adTools, ads.ads);
    }
    fmt::print("\nthe most diamonds of one ad, against {} diamonds of the smallest pack ({}):", report.smallestPack,
               report.smallestPackName);
    for (const AdPay& pay : report.adPays)
        fmt::print(" {} {};", pay.what, pay.diamonds);
    fmt::print("\n");
    int asked = 0;
    for (const TaskStep& task : report.tasks)
        asked += task.cost;
    const auto lastTask = std::ranges::max_element(report.tasks, {}, &TaskStep::level);
    fmt::print("\n{} tasks ask {} coins; the last is paid for at level {}, on day {} of {} minutes' play.\n",
               report.tasks.size(), asked, lastTask == report.tasks.end() ? 0 : lastTask->level, report.days,
               rules.minutesADay);
    const std::vector<std::string> complaints = report.Complaints(rules);
    for (const std::string& complaint : complaints)
        fmt::print("{}\n", complaint);
    // True if the rules raised no complaint; the tables above are printed either way.
    return complaints.empty();
}

} // namespace Playtest
