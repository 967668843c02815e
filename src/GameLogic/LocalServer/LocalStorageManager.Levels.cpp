// Progress through the puzzle levels, and the gallery of their pictures.

#include "GameLogic/LocalServer/Rules.h"

#include "GameLogic/Analytics/VemtRecord.h"
#include "GameProto/GenConfig/TbGlobalConfig.h"
#include "GameProto/GenConfig/TbLevelAdvance.h"
#include "GameProto/GenConfig/TbScrewLevel.h"
#include "Platform/Core/Random.h"

namespace LocalStorage {
namespace {

constexpr int FirstLevelId = 1;

/// How many levels back a board must lie to be lent.
int CycleInterval() {
    constexpr auto Key = "minimum_level_cycle_interval";
    constexpr int Default = 3;
    return Config().TbGlobalConfig().GetByKey(Key) ? std::max(0, TableConfigHelper::GetGlobalConfigValueInt(Key))
                                                   : Default;
}

/// The win panel claims a win's rewards at once, so only the latest wins need a mark; without a limit the marks of
/// every win whose ad was never watched would stay in the row for good.
constexpr size_t UnpaidWinsKept = 10;

void MarkUnpaid(std::vector<int>& wins, int levelId) {
    wins.push_back(levelId);
    if (wins.size() > UnpaidWinsKept)
        wins.erase(wins.begin());
}

} // namespace

void LocalStorageManager::InitScrewInfo() {
    _save.screwInfo.Renew().levelId = FirstLevelId;
}

void LocalStorageManager::CheckMoreLevel() {
    if (!_save.screwInfo->ReachedLastLevel())
        return;
    if (const DRScrewLevel* added = Config().TbScrewLevel().GetOrDefault(GetCurLevelId() + 1))
        MoveToLevel(*added);
}

void LocalStorageManager::MoveToLevel(const DRScrewLevel& level) {
    const int board = level.EnableCycle ? GetReuseLevelIdOfLoop(level.ID) : 0;
    LocalScrewInfo& progress = _save.screwInfo.Edit();
    progress.levelId = level.ID;
    progress.reuseLevel = board;
    progress.startLevelNum = 0;
}

ErrCodes LocalStorageManager::StartScrewLevel(int levelId, bool isRefresh) {
    if (levelId < GetCurLevelId())
        return ScrewLevelIllegal;
    LocalScrewInfo& progress = _save.screwInfo.Edit();
    if (!isRefresh)
        AddTo(progress.startLevelNum, 1);
    progress.AddReusedLevelId(progress.reuseLevel);
    if (progress.IsInfiniteLive())
        return Ok;

    PlayerCounter cost;
    cost.set_live(1);
    if (!CanAfford(cost))
        return Live_Not_Enough;
    UseCounter(cost, {}, UsageScrewStartGame);
    progress.cacheLive = cost.live();
    return Ok;
}

LocalStorageManager::WinResult LocalStorageManager::FinishScrewLevelSuccess(int levelId) {
    // Levels follow each other in file order, which is the order of their rows in memory, and not by id.
    const TbScrewLevel& levels = Config().TbScrewLevel();
    const DRScrewLevel* won = levels.GetOrDefault(levelId);
    const DRScrewLevel* current = levels.GetOrDefault(GetCurLevelId());
    if (!won || (current && won < current))
        return WinResult::Refused;
    const bool isLast = won == &levels.DataList().back();
    if (isLast && _save.screwInfo->lastFinishedLevelId == levelId)
        return WinResult::Refused;

    LocalScrewInfo& progress = _save.screwInfo.Edit();
    if (isLast)
        progress.levelId = levelId;
    progress.lastFinishedLevelId = levelId;
    progress.levelMax = std::max(progress.levelMax, progress.levelId);
    MarkUnpaid(progress.unpaidWins, levelId);
    MarkUnpaid(progress.unpaidAdWins, levelId);
    if (progress.cacheLive > 0) {
        _player.LiveAdd(std::exchange(progress.cacheLive, 0));
        ResponseUtils::SendResponsePlayerCounterLive();
    }
    if (isLast)
        return WinResult::LastLevel;

    AddTo(progress.winningStreak, 1);
    MoveToLevel(*std::next(won));
    CheckScrewWin();
    _work.AfterCommit([id = progress.levelId] { VemtRecord::TD_UserSet_user_gamelevelid(id); });
    return WinResult::MovedOn;
}

std::optional<Reward> LocalStorageManager::PayWin(int levelId) {
    const DRScrewLevel* level = Config().TbScrewLevel().GetOrDefault(levelId);
    if (!level || !RemoveOne(_save.screwInfo.Edit().unpaidWins, level->ID))
        return std::nullopt;
    Reward reward = ConvertNetReward(level->Counter, level->Goods);
    CounterExtension::Merge(reward, SeasonPassWinPoints());
    AddReward(reward, UsageScrewWin);
    return reward;
}

// A win's rewards are claimed in the frame of the win and saved with it, so a start finds a win still marked unpaid
// only where the claim failed without it: in a version that split a frame's requests when the disk failed, or where the
// player left rather than try the claim again. Nothing asks for them after that. They are paid here, in the start's one
// commit along with the removal of their marks, so that a start that fails or is cut short pays nothing and the next
// one pays each once.
void LocalStorageManager::PayUnpaidWins() {
    for (const int levelId : std::vector(_save.screwInfo->unpaidWins))
        PayWin(levelId);
}

void LocalStorageManager::CheckScrewWin() {
    PlayerGiftOpenStarterPack();
    PlayerGiftOpenTrvelPack(true);
    OpenPiggyBank();
}

void LocalStorageManager::FinishScrewLevelFailed() {
    _save.screwInfo.Edit().winningStreak = 0;
}

int LocalStorageManager::GetReuseLevelIdOfLoop(int loopLevelId) {
    const DRScrewLevel* loop = Config().TbScrewLevel().GetOrDefault(loopLevelId);
    if (!loop)
        return -1;
    AlternativeLevels found = GetAlternativeLevels(loopLevelId, CycleInterval());
    if (found.candidates.empty()) {
        Log::Error("配置表错误，循环关卡找不到ScrewCount匹配的配置：{}", loopLevelId);
        return -1;
    }
    if (found.levelIds.empty() && found.notYetLent > 0) {
        found = GetAlternativeLevels(loopLevelId, 0);
    } else if (found.levelIds.empty()) {
        ClearFlagOfScrewCount(loop->ScrewCount);
        found = GetAlternativeLevels(loopLevelId, CycleInterval());
    }
    const std::vector<int>& choice = found.levelIds.empty() ? found.candidates : found.levelIds;
    return choice[Random::Shared().Range(0, static_cast<int>(choice.size()))];
}

LocalStorageManager::AlternativeLevels LocalStorageManager::GetAlternativeLevels(int loopLevelId,
                                                                                 int cycleInterval) const {
    AlternativeLevels found;
    const DRScrewLevel* loop = Config().TbScrewLevel().GetOrDefault(loopLevelId);
    if (!loop)
        return found;
    for (const DRScrewLevel& level : Config().TbScrewLevel().DataList()) {
        if (level.EnableCycle || level.ScrewCount != loop->ScrewCount)
            continue;
        found.candidates.push_back(level.ID);
        if (Holds(_save.screwInfo->reusedLevels, level.ID))
            continue;
        ++found.notYetLent;
        if (loopLevelId - level.ID >= cycleInterval)
            found.levelIds.push_back(level.ID);
    }
    return found;
}

void LocalStorageManager::ClearFlagOfScrewCount(int screwCount) {
    std::erase_if(_save.screwInfo.Edit().reusedLevels, [&](int levelId) {
        const DRScrewLevel* level = Config().TbScrewLevel().GetOrDefault(levelId);
        return level && level->ScrewCount == screwCount;
    });
}

ErrCodes LocalStorageManager::UnlockLevelFeature(int level) {
    const DRLevelAdvance* advance = TableConfigHelper::GetAdvanceConfigByLevel(level);
    if (!advance || Holds(_save.screwInfo->unlockList, level))
        return Not_Ok;
    AddReward(ConvertNetReward({}, advance->Goods), UsageScrewLevelFeature);
    _save.screwInfo.Edit().unlockList.push_back(level);
    ResponseUtils::SendResponseScrewInfo();
    return Ok;
}

ErrCodes LocalStorageManager::ClaimLevelChest(int level) {
    if (!Config().TbScrewLevel().GetOrDefault(level) || Holds(_save.screwInfo->claimLevelChests, level))
        return Not_Ok;
    _save.screwInfo.Edit().claimLevelChests.push_back(level);
    ResponseUtils::SendResponseScrewInfo();
    return Ok;
}

GalleryInfo& LocalStorageManager::GalleryPage(int pageIndex) {
    int64_t nextId = 0;
    for (const GalleryInfo& page : _save.galleryInfo.All()) {
        if (page.pageIndex == pageIndex)
            return _save.galleryInfo.Edit(page.id);
        nextId = page.id + 1;
    }
    GalleryInfo& page = _save.galleryInfo.Edit(nextId);
    page.pageIndex = pageIndex;
    return page;
}

void LocalStorageManager::InsertPaintInfo(int levelId) {
    const DRScrewLevel* level = Config().TbScrewLevel().GetOrDefault(levelId);
    if (!level)
        return;
    GalleryPage(level->PageIndex).paintInfoDic.try_emplace(levelId, Utils::GetDateString("."));
    ResponseUtils::SendResponseGalleryUpdate();
}

ErrCodes LocalStorageManager::GalleryGetReward(int pageIndex) {
    return std::exchange(GalleryPage(pageIndex).isGetReward, true) ? ClaimGalleryRewardFaild : Ok;
}

} // namespace LocalStorage
