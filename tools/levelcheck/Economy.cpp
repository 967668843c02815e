#include "levelcheck/Economy.h"

#include "GameLogic/Data/TableConfigHelper.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/GenConfig/TbActivity.h"
#include "GameProto/GenConfig/TbBox.h"
#include "GameProto/GenConfig/TbDressTask.h"
#include "GameProto/GenConfig/TbDressTaskChapter.h"
#include "GameProto/GenConfig/TbFashionPass.h"
#include "GameProto/GenConfig/TbGameFunc.h"
#include "GameProto/GenConfig/TbGoods.h"
#include "GameProto/GenConfig/TbLevel.h"
#include "GameProto/GenConfig/TbLevelPass.h"
#include "GameProto/GenConfig/TbScrewLevel.h"
#include "GameProto/GenConfig/TbSignIn.h"

#include <fmt/format.h>

#include <algorithm>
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
    std::set<int> followers;
    for (const DRDressTaskChapter& chapter : chapters.DataList())
        followers.insert(chapter.NextChapterId);
    const auto first =
        std::ranges::find_if(chapters.DataList(), [&](const auto& chapter) { return !followers.contains(chapter.Id); });
    std::vector<const DRDressTask*> road;
    std::set<int> seen;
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
            std::ranges::stable_sort(inGroup, {}, &DRDressTask::CostCoin);
            road.insert(road.end(), inGroup.begin(), inGroup.end());
            group = inGroup.front()->NextGroup;
        }
        if (!road.empty() && road.back()->ChapterId == chapter->Id)
            lastTaskOfChapter[road.back()->Id] = chapter;
    }
    return road;
}

/// The calendar of the daily sign-in: the new player's week, then the normal days from where that left off, then the
/// normal days again from the first; the accumulated rewards come at so many days signed since the last restart.
class SignInCalendar {
public:
    int Sign() {
        const auto& table = TableMgr::Table().TbSignIn();
        const int next = _signed + 1;
        if (!Has(_type, next)) {
            _type = SignInType::Normal;
            if (!Has(_type, next))
                _signed = 0;
        }
        ++_signed;
        int coins = 0;
        for (const DRSignIn& row : table.DataList())
            if ((row.Type == _type || row.Type == SignInType::Accumulate) && row.Days == _signed)
                coins += row.Counter.Coin;
        return coins;
    }

private:
    static bool Has(SignInType type, int day) {
        return std::ranges::any_of(TableMgr::Table().TbSignIn().DataList(),
                                   [&](const DRSignIn& row) { return row.Type == type && row.Days == day; });
    }

    SignInType _type = SignInType::NewPlayer;
    int _signed = 0;
};

class Player {
public:
    explicit Player(const std::map<int, LevelPace>& paces, const EconomyRules& rules)
        : _paces(paces), _rules(rules), _road(TaskRoad(_lastTaskOfChapter)) {}

    EconomyReport Play() {
        _report.earnedBy.emplace_back();
        _report.spentBy.push_back(0);
        for (const DRScrewLevel& level : TableMgr::Table().TbScrewLevel().DataList()) {
            PassTime(Pace(level).seconds);
            Grant(level.Counter, level.Goods, &CoinLedger::wins);
            AddRosettes(WinRosettes());
            if (level.ChestCounter.Coin > 0 || !level.ChestGoods.empty())
                Grant(level.ChestCounter, level.ChestGoods, &CoinLedger::chests);
            if (level.PageIndex < 1)
                continue;
            ++_won;
            SignIn();
            BuyTasks();
            _report.earnedBy.push_back(_earned);
            _report.spentBy.push_back(_spent);
        }
        for (std::size_t next = _report.tasks.size(); next < _road.size(); ++next)
            _report.tasks.push_back({_road[next]->Id, _road[next]->CostCoin, 0, _won - _lastPurchase});
        _report.days = _day;
        return std::move(_report);
    }

private:
    LevelPace Pace(const DRScrewLevel& level) const {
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
        while (_seconds >= _day * _rules.minutesADay * 60)
            StartDay();
    }

    /// Signs in, and starts a season of the pass when the last has run its length.
    void StartDay() {
        if (_day % (SeasonSeconds() / SecondsADay) == 0) {
            _rosettes = 0;
            _seasonLevelsPaid = 0;
        }
        ++_day;
        SignIn();
        PaySeason();
    }

    /// Once a day, from the day the sign-in opens.
    void SignIn() {
        if (_signedDay < _day && IsOpen(EGameFuncType::Sign)) {
            _signedDay = _day;
            Earn(_signIn.Sign(), &CoinLedger::signIn);
        }
    }

    static int SeasonSeconds() {
        const DRActivity* season = TableMgr::Table().TbActivity().GetOrDefault(ActivityType::FashionPass);
        return std::max(SecondsADay, season ? season->Duration : 7 * SecondsADay);
    }

    void Earn(int coins, int CoinLedger::*source) {
        _coins += coins;
        _earned.*source += coins;
    }

    /// Counters and goods as the game grants them: boxes are opened, the season's rosettes count on its pass, and
    /// experience may raise the player's level.
    void Grant(const Counter& counter, const std::vector<Pair>& goods, int CoinLedger::*source) {
        Earn(counter.Coin, source);
        for (const Pair& pair : goods) {
            const DRGoods* item = TableMgr::Table().TbGoods().GetOrDefault(pair.Id);
            const DRBox* box = TableMgr::Table().TbBox().GetOrDefault(pair.Id);
            if (item && item->MainType == GoodsMainType::Box && box)
                for (int opened = 0; opened < pair.Value; ++opened)
                    Grant(box->RewardCounter, box->RewardGoods, source);
            if (item && item->MainType == GoodsMainType::Activity && item->ActivityType == ActivityType::FashionPass)
                AddRosettes(pair.Value);
        }
        const int before = PlayerLevel();
        _exp += counter.Exp;
        for (int level = before + 1; level <= PlayerLevel(); ++level) {
            if (const DRLevel* row = TableMgr::Table().TbLevel().GetOrDefault(level))
                Grant(row->Counter, row->Goods, &CoinLedger::playerLevels);
            if (const DRLevelPass* row = TableMgr::Table().TbLevelPass().GetOrDefault(level))
                Grant(row->FreeCounter, row->FreeGoods, &CoinLedger::levelPass);
        }
    }

    /// What a win pays to the season pass while a season runs.
    static int WinRosettes() {
        const bool isSet = GameLogic::TableConfigHelper::GetGlobalConfigItem("fashionpass_win_points") != nullptr;
        return isSet ? GameLogic::TableConfigHelper::GetGlobalConfigValueInt("fashionpass_win_points") : 0;
    }

    void AddRosettes(int count) {
        if (count < 1 || !IsOpen(EGameFuncType::FashionPass))
            return;
        _rosettes += count;
        PaySeason();
    }

    /// The free rewards of the pass levels that this season's rosettes have reached.
    void PaySeason() {
        if (!IsOpen(EGameFuncType::FashionPass))
            return;
        std::vector<const DRFashionPass*> rows;
        for (const DRFashionPass& row : TableMgr::Table().TbFashionPass().DataList())
            if (!row.IsLoop && row.FashionPoint <= _rosettes)
                rows.push_back(&row);
        for (; _seasonLevelsPaid < static_cast<int>(rows.size()); ++_seasonLevelsPaid)
            Grant(rows[_seasonLevelsPaid]->FreeCounter, rows[_seasonLevelsPaid]->FreeGoods, &CoinLedger::seasonPass);
    }

    void BuyTasks() {
        if (!IsOpen(EGameFuncType::Task))
            return;
        if (_lastPurchase < 0)
            _lastPurchase = _won;
        while (_report.tasks.size() < _road.size() && _coins >= _road[_report.tasks.size()]->CostCoin) {
            const DRDressTask& task = *_road[_report.tasks.size()];
            _coins -= task.CostCoin;
            _spent += task.CostCoin;
            _report.tasks.push_back({task.Id, task.CostCoin, _won, _won - _lastPurchase});
            _lastPurchase = _won;
            Grant(task.RewardCounter, task.RewardGoods, &CoinLedger::tasksAndChapters);
            if (const auto chapter = _lastTaskOfChapter.find(task.Id); chapter != _lastTaskOfChapter.end())
                Grant(chapter->second->RewardCounter, chapter->second->RewardGoods, &CoinLedger::tasksAndChapters);
        }
    }

    const std::map<int, LevelPace>& _paces;
    const EconomyRules& _rules;
    std::map<int, const DRDressTaskChapter*> _lastTaskOfChapter;
    std::vector<const DRDressTask*> _road;
    EconomyReport _report;
    CoinLedger _earned;
    SignInCalendar _signIn;
    long long _exp = 0;
    int _coins = 0;
    int _spent = 0;
    int _won = 0;
    int _lastPurchase = -1;
    double _seconds = 0;
    int _day = 0;
    int _signedDay = 0;
    int _rosettes = 0;
    int _seasonLevelsPaid = 0;
};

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
    if (last != tasks.end() && last->level > 0 && last->level < rules.lastTaskFrom &&
        std::ranges::none_of(tasks, [](const TaskStep& task) { return task.level == 0; }))
        complaints.push_back(fmt::format("the last task ({}) is paid for at level {}, sooner than level {}",
                                         last->taskId, last->level, rules.lastTaskFrom));
    return complaints;
}

EconomyReport PlayEconomy(const std::map<int, LevelPace>& paces, const EconomyRules& rules) {
    return Player(paces, rules).Play();
}

bool PrintEconomy(const EconomyReport& report, const EconomyRules& rules) {
    fmt::print("\ntask   coins  level  wait\n");
    for (const TaskStep& task : report.tasks)
        fmt::print("{:5}  {:5}  {:>5}  {:4}\n", task.taskId, task.cost, task.level ? std::to_string(task.level) : "-",
                   task.wait);
    fmt::print("\nlevel  wins  chests  player  level pass  sign-in  season  tasks  earned  asked\n");
    const std::size_t last = report.earnedBy.size() - 1;
    for (std::size_t level = 10; level <= last + 9; level += 10) {
        const std::size_t at = std::min(level, last);
        const CoinLedger& coins = report.earnedBy[at];
        fmt::print("{:5}  {:5}  {:6}  {:6}  {:10}  {:7}  {:6}  {:5}  {:6}  {:5}\n", at, coins.wins, coins.chests,
                   coins.playerLevels, coins.levelPass, coins.signIn, coins.seasonPass, coins.tasksAndChapters,
                   coins.Total(), report.spentBy[at]);
        if (at == last)
            break;
    }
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
    return complaints.empty();
}

} // namespace Playtest
