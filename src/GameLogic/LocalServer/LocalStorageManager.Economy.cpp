// Counters, goods, lives and the economy log.

#include "GameLogic/LocalServer/Rules.h"

#include "GameLogic/Analytics/VemtRecord.h"
#include "GameProto/GenConfig/TbActivity.h"
#include "GameProto/GenConfig/TbBox.h"
#include "GameProto/GenConfig/TbGoods.h"

namespace LocalStorage {
namespace {

// UseCounter calls this after each deduction, because it takes the price without checking the
// balance first. A balance of exactly 0 is a normal result and is not reported; -1 is.
void CheckSendUseCounterRecord(int total, std::string_view kind, std::string_view tag) {
    if (total < 0)
        VemtRecord::Record_localserver_use_counter_err(total, kind, tag);
}

// The test is for equality, so 1001 entries report nothing. A table that shrinks and grows back to
// 1000 reports again.
void LogBatchTestFireRecord(int count) {
    if (count == 1000 || count == 2000)
        VemtRecord::Record_localserver_log_batch_large_id(count);
}

/// Boxes open the boxes in them, so one that holds itself would never finish opening.
void RequireFiniteBox(const DRBox& box, size_t depth = 0) {
    // A chain without repeats has at most as many boxes as the table has rows. With 3 rows, depth
    // 4 is the fifth box in the chain, so at least one box has come up twice.
    if (depth > Config().TbBox().DataList().size())
        throw TableError(fmt::format("TbBox: box {} contains itself", box.Id));
    for (const auto& goods : box.RewardGoods)
        if (const DRBox* inner = Config().TbBox().GetOrDefault(goods.Id))
            RequireFiniteBox(*inner, depth + 1);
}

} // namespace

// Entries are first gathered by goods id, so an id that occurs twice reaches AddGoods as one
// amount. Boxes come back here through AddGoods and AutoUseGoods, so one call can nest several
// deep.
void LocalStorageManager::AddReward(const Reward& reward, UsageType usage, std::string_view tag) {
    IntIntDictionary goods;
    for (const auto& entry : reward.goods())
        AddTo(goods[entry.key()], entry.value());
    AddGoods(goods, tag);
    AddCounter(reward.counter(), usage, tag);
}

// Presence decides, not value: a field that is set to 0 still has its balance sent. The message
// carries the new balances, not the amounts added. The result is false, with nothing sent, when
// none of the five fields is set.
bool LocalStorageManager::AddCounter(const PlayerCounter& counter, UsageType usage, std::string_view) {
    PlayerCounter totals;
    if (counter.has_exp()) {
        _player.ExpAdd(counter.exp());
        totals.set_exp(_player.Exp());
    }
    if (counter.has_coin()) {
        _player.CoinAdd(counter.coin(), usage);
        totals.set_coin(_player.Coin());
    }
    if (counter.has_diamond()) {
        _player.DiamondAdd(counter.diamond(), usage);
        totals.set_diamond(_player.Diamond());
    }
    if (counter.has_heart()) {
        _player.HeartAdd(counter.heart());
        totals.set_heart(_player.Heart());
    }
    if (counter.has_live()) {
        _player.LiveAdd(counter.live());
        totals.set_live(_player.Live());
    }
    if (totals.ByteSizeLong() == 0)
        return false;
    ResponseUtils::SendResponsePlayerCounter(totals);
    return true;
}

// Takes the price without asking whether the player can pay, so a caller that must refuse has to
// call CanAfford first, as StartScrewLevel does. Amounts of zero or less are skipped, and exp and
// heart are not looked at.
bool LocalStorageManager::UseCounter(const PlayerCounter& counter, std::string_view tag, UsageType usage) {
    PlayerCounter totals;
    if (counter.coin() > 0) {
        _player.CoinReduce(counter.coin(), usage);
        totals.set_coin(_player.Coin());
        CheckSendUseCounterRecord(_player.Coin(), "Coin", tag);
    }
    if (counter.diamond() > 0) {
        _player.DiamondReduce(counter.diamond(), usage);
        totals.set_diamond(_player.Diamond());
        CheckSendUseCounterRecord(_player.Diamond(), "Diamond", tag);
    }
    if (counter.live() > 0) {
        _player.LiveReduce(counter.live());
        totals.set_live(_player.Live());
        CheckSendUseCounterRecord(_player.Live(), "Live", tag);
    }
    // A field set to 0 still takes up bytes, so spending the last coin is sent like any other
    // change. The size is 0 only if no branch above ran.
    if (totals.ByteSizeLong() == 0)
        return false;
    ResponseUtils::SendResponsePlayerCounter(totals);
    return true;
}

bool LocalStorageManager::CanAfford(const PlayerCounter& cost) {
    // A price of zero or less is covered whatever the balance, even a negative one. This matches
    // UseCounter, which skips such amounts.
    const auto covers = [](int held, int price) { return price <= 0 || held >= price; };
    return covers(_player.Coin(), cost.coin()) && covers(_player.Diamond(), cost.diamond()) &&
           covers(_player.Live(), cost.live());
}

bool LocalStorageManager::PayDiamonds(int price, UsageType usage) {
    // Nothing to pay counts as paid: the result is true, with no deduction and no message.
    if (price < 1)
        return true;
    if (_player.Diamond() < price)
        return false;
    _player.DiamondReduce(price, usage);
    ResponseUtils::SendResponsePlayerCounterDiamond();
    return true;
}

// Goods marked for automatic use take effect here and do not enter the bag themselves. Ids without
// a table row are left out of both paths, but they are still in the set handed to the deferred
// work.
void LocalStorageManager::AddGoods(const IntIntDictionary& goods, std::string_view) {
    if (goods.empty())
        return;
    IntIntDictionary forBag;
    for (const auto& [goodsId, count] : goods) {
        const DRGoods* row = Config().TbGoods().GetOrDefault(goodsId);
        if (row && row->IsAutoUse)
            AutoUseGoods(goodsId, count);
        else if (row)
            forBag[goodsId] = count;
    }
    AddGoodsToBag(forBag);
    // The collection's push follows the reply, so that a screen shows the reward before the new entry.
    _work.Defer([this, goods] {
        // The closure holds its own copy of the goods, because the caller's dictionary may be gone
        // when it runs.
        _taskHandler.OnAddGoods(goods);
        CollectionAddGoods(goods);
    });
}

void LocalStorageManager::AutoUseGoods(int goodsId, int count) {
    const DRGoods& goods = Config().TbGoods().Get(goodsId);
    if (count <= 0)
        return;
    if (goods.MainType == GoodsMainType::Box) {
        const DRBox* box = Config().TbBox().GetOrDefault(goodsId);
        if (!box)
            return;
        // This has to come before AddReward, which opens inner boxes at once through AddGoods. A
        // box that leads back to itself then throws before any of its contents are granted.
        RequireFiniteBox(*box);
        // The contents are scaled by the count and granted in one call, so 50 equal boxes do not
        // cause 50 rounds of messages.
        AddReward(LocalStorageHelp::NetRewardRate(ConvertNetReward(box->RewardCounter, box->RewardGoods), count),
                  UsageCommon);
        ResponseUtils::SendResponsePlayerCounter(_save.player->ToProtoCounter());
        ResponseUtils::SendResponseBagInfo();
    } else if (goods.MainType == GoodsMainType::InfiniteLive) {
        // The count is widened before the multiplication: 50000 items with ExtraData 86400 give
        // 4,320,000,000, which an int cannot hold.
        _save.screwInfo.Edit().AddInfiniteTime(int64_t{count} * goods.ExtraData);
        ResponseUtils::SendResponseScrewInfo();
    }
}

void LocalStorageManager::AddGoodsToBag(const IntIntDictionary& goods) {
    if (goods.empty())
        return;
    std::vector<int> updated;
    std::vector<int> inserted;
    // The lookup must precede Edit, which creates the row if there is none; afterwards every id
    // would look like an existing one.
    for (const auto& [goodsId, count] : goods) {
        (_save.bag.Find(goodsId) ? updated : inserted).push_back(goodsId);
        InventoryInfo& row = _save.bag.Edit(goodsId);
        // The sum is formed in 64 bits and brought back to int, then held at 0 or above: 2 held
        // and -5 added gives 0, not -3.
        row.num = std::max(0, Saturate(int64_t{row.num} + count));
        // Called after the new number is stored, since the pass level is worked out from the count
        // in the bag.
        OnAddToBag(goodsId);
    }
    updated.insert(updated.end(), inserted.begin(), inserted.end());
    ResponseUtils::SendResponseBagUpdate(updated);
    _l2rBridge.LogGoodsGet(goods);
}

void LocalStorageManager::OnAddToBag(int goodsId) {
    const DRGoods* goods = Config().TbGoods().GetOrDefault(goodsId);
    if (!goods || goods->MainType != GoodsMainType::Activity || goods->ActivityType != ActivityType::FashionPass ||
        !_save.fashionPassInfo)
        return;
    const int before = _save.fashionPassInfo->level;
    // The level follows from the total held rather than from the amount just added. The client
    // hears of it only if the level differs.
    _save.fashionPassInfo.Edit().CalculateLevel(ActivityGoodsCount(ActivityType::FashionPass));
    if (_save.fashionPassInfo->level != before)
        ResponseUtils::SendResponseFashionPassInfo();
}

// All or nothing: every entry is checked before the first deduction, so if the second good is
// short, the first stays untouched. An id without a bag row fails even for a count of 0. A row
// that is used up stays in the bag with num 0.
bool LocalStorageManager::UseGoodsOfBag(const IntIntDictionary& goods) {
    for (const auto& [goodsId, count] : goods)
        if (count < 0 || !_save.bag.Find(goodsId) || GetGoodsCount(goodsId) < count)
            return false;
    std::vector<int> changed;
    for (const auto& [goodsId, count] : goods) {
        _save.bag.Edit(goodsId).num -= count;
        changed.push_back(goodsId);
    }
    ResponseUtils::SendResponseBagUpdate(changed);
    _l2rBridge.LogGoodsUse(goods);
    return true;
}

bool LocalStorageManager::UseGoodsOfBag(int goodsId, int count) {
    return UseGoodsOfBag(IntIntDictionary{{goodsId, count}});
}

int LocalStorageManager::GetGoodsCount(int goodsId) const {
    const InventoryInfo* row = _save.bag.Find(goodsId);
    return row ? row->num : 0;
}

int LocalStorageManager::ActivityGoodsId(ActivityType activity) const {
    const DRActivity* row = Config().TbActivity().GetOrDefault(activity);
    return row ? row->GoodsId : 0;
}

int LocalStorageManager::ActivityGoodsCount(ActivityType activity) const {
    return GetGoodsCount(ActivityGoodsId(activity));
}

void LocalStorageManager::ClearActivityGoods(ActivityType activity) {
    // The count passed on is the one just read, so the check in UseGoodsOfBag holds. With none
    // left, no bag update is sent.
    if (const int count = ActivityGoodsCount(activity); count > 0)
        UseGoodsOfBag(ActivityGoodsId(activity), count);
}

void LocalStorageManager::CheckNeedRecoverPlayerLive() {
    const bool missing = _player.Live() < _player.LiveLimit();
    // Only a change between full and not full gets past here. With a limit of 5, dropping from 5
    // to 4 starts the clock, while dropping from 4 to 3 leaves it running, so the progress towards
    // the next life is kept.
    if (missing == _save.statistics->needRecoverLive)
        return;
    PlayerStatistics& statistics = _save.statistics.Edit();
    statistics.needRecoverLive = missing;
    statistics.liveRecoverAt = Now();
    if (missing)
        ResponseUtils::SendResponseTick();
}

// With running set, this acts only while recovery is flagged, and it tells the client what came
// back. Without it, the flag is set here and the lives are added with no message from this method.
void LocalStorageManager::AutoRecoverPlayerLive(bool running) {
    const int64_t missing = int64_t{_player.LiveLimit()} - _player.Live();
    if (missing <= 0 || (running && !_save.statistics->needRecoverLive))
        return;
    const int64_t now = Now();
    if (!running)
        _save.statistics.Edit().needRecoverLive = true;
    // A start time of 0 means that the clock has not begun. It begins now, so this call restores
    // nothing.
    if (_save.statistics->liveRecoverAt == 0)
        _save.statistics.Edit().liveRecoverAt = now;

    const int interval = TableConfigHelper::GetPlayerInitLiveCd();
    // With an interval of 1800 and 4000 seconds gone, 2 lives are due and 400 seconds carry over.
    // An interval of 0 or less yields none instead of dividing by zero, and a clock that was set
    // back ends in the return below.
    const int64_t due = interval > 0 ? (now - _save.statistics->liveRecoverAt) / interval : 0;
    if (due < 1)
        return;
    // Whole intervals only, so that the one under way is not lost. LiveAdd stops the clock at the limit.
    _save.statistics.Edit().liveRecoverAt += due * interval;
    // A long absence can make more due than fits: 7 due with 3 missing gives 3.
    const int regained = Saturate(std::min(due, missing));
    _player.LiveAdd(regained);
    if (running)
        ResponseUtils::SendResponseAutoRecoverPlayerLive(regained);
}

LogBatchItemTable& LocalStorageManager::LogBatchCreateItemTable(LogType type) {
    // The counter alone could fall behind the entries, and a new entry would then take the place of one that the
    // game server has not seen.
    const auto& entries = _save.logBatchItemTables;
    const int64_t lastStored = entries.Empty() ? 0 : entries.All().back().id;
    LogBatchItemTable& item = _save.logBatchItemTables.Edit(_save.logBatchData.Edit().GetLogId(lastStored));
    item.lType = type;
    item.ts = Now();
    // The count is taken now, by value, so entries added later do not alter what is tested.
    _work.AfterCommit([count = _save.logBatchItemTables.Count()] { LogBatchTestFireRecord(count); });
    return item;
}

void LocalStorageManager::LogBatchAddLogItem(LogType type, int64_t value, int64_t stock, UsageType usage) {
    LogBatchItemTable& item = LogBatchCreateItemTable(type);
    item.dv = value;
    item.stock = stock;
    item.uType = usage;
}

void LocalStorageManager::LogBatchAddLogItem(LogType type, const IntIntDictionary& goods) {
    if (!goods.empty())
        LogBatchCreateItemTable(type).goodDic = goods;
}

void LocalStorageManager::LogBatchPushLogToRemoteServer(std::string_view tag) {
    C2S_LogBatch batch;
    // Takes the entries from the front, up to the batch limit. They stay stored until
    // LogBatchRemoveLogItemByMaxLogId erases them, so a push that gets no answer loses nothing.
    for (const auto& item : _save.logBatchItemTables.All() | std::views::take(LOG_BATCH_ONCE_UPLOAD_MAX_CNT))
        *batch.add_items() = item.ToProto();
    _l2rBridge.PushLogBatchToRemoveServer(batch, tag);
}

// Erases up to and including the given id, then pushes the next batch, so a backlog drains one
// batch per answer. The chain stops when an answer removes nothing or carries an error.
void LocalStorageManager::LogBatchRemoveLogItemByMaxLogId(int64_t maxLogId, bool isErrorCodeOk) {
    const int removed = _save.logBatchItemTables.EraseIf([&](const auto& item) { return item.id <= maxLogId; });
    if (removed > 0 && isErrorCodeOk)
        LogBatchPushLogToRemoteServer("repeat");
}

void LocalStorageManager::LogBatchSetOrderDel(LogType type, int orderId) {
    // Searches from the back, so of several entries with this type and order id only the last is
    // marked. The loop ends right after the edit.
    for (const auto& item : _save.logBatchItemTables.All() | std::views::reverse) {
        if (item.lType == type && item.dv == orderId) {
            _save.logBatchItemTables.Edit(item.id).del = 1;
            return;
        }
    }
}

void LocalStorageManager::LogBatchCollectionUploadSet(bool isNeedUpLoad) {
    _save.logBatchData.Edit().SetCollectionNeedUpLoad(isNeedUpLoad);
}

void LocalStorageManager::LogBatchCheckUpLoadCollection() {
    if (_save.logBatchData->colUp > 0)
        CollectionUpLoadToRemote();
}

} // namespace LocalStorage
