#pragma once

#include "GameLogic/Data/Dictionaries.h"

namespace LocalStorage {

/// What the economy tells a task system. The calls come inside the unit of work that caused them.
class ITaskHandler {
public:
    virtual ~ITaskHandler() = default;

    virtual void OnAddGoods(int goodsId, int count) {}
    virtual void OnAddGoods(const IntIntDictionary& goods) {}
    virtual void OnGetCoin(int count) {}
    virtual void OnGetLive(int count) {}
    virtual void OnGetDiamond(int count) {}
    virtual void OnUseLive(int count) {}
    virtual void OnUseCoin(int count) {}
    virtual void OnUseDiamond(int count) {}
    virtual void OnWatchAd(int count) {}
    virtual void OnPlayerLevelUp(int oldLevel, int newLevel) {}
    virtual void OnTileMerge(int fromGoods, int toGoods) {}
    virtual void OnBuilderSuccess(int builderId) {}
    virtual void OnShopBuyItem(int shopId, int count) {}
    virtual void OnMergeTaskFinish(int taskId) {}
    virtual void OnTaskGetReward(int taskType, int taskId) {}
    virtual void OnDayChanged(bool atLaunch) {}
    virtual void OnWeekChanged(bool atLaunch) {}
};

/// The game has no task that counts any of these.
class TaskHandler final : public ITaskHandler {};

} // namespace LocalStorage
