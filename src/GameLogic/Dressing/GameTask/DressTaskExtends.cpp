/*
 * Turns rows of the dress-up tables into what the game works with: rewards, costs, piece lists and
 * action parameters. A task holds one extension id, and its type decides whether that id is looked
 * up in the human or the house table. The queries for a single field go through that lookup and
 * FieldOf, so a missing row ends as an empty value instead of a null access. Nothing is cached
 * here.
 */
#include "GameLogic/Dressing/GameTask/DressTaskExtends.h"

#include "GameLogic/Data/CounterExtension.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/Network/GameData.h"
#include "Platform/Core/Log.h"

namespace GameLogic {
namespace {

// Reads one member through a pointer to member and returns it by value. Without a row the result
// is value-initialised: 0 for an int, the zero enumerator for an enum, an empty vector for a list.
template <class Row, class Value>
Value FieldOf(const Row* row, Value Row::*field) {
    return row ? row->*field : Value{};
}

} // namespace

namespace DRDressTaskExtends {

Reward GetTaskReward(const DRDressTask& task) {
    return CounterExtension::ConvertNetReward(task.RewardCounter, task.RewardGoods);
}

// The bag count is taken at the time of the call, so ask again after the bag changes. With 3
// needed and 2 in the bag, IsFull() is false.
std::optional<GoodsCost> IsCostGoods(const DRDressTask& task) {
    if (task.CostGoods.empty())
        return std::nullopt;
    const auto& goods = task.CostGoods.front();
    return GoodsCost{goods.Id, goods.Value, GameData::Instance().GetBagGoodsCount(goods.Id)};
}

// The type is tested before the lookup because TaskExtend alone does not say which table it
// belongs to: a house task's id could match an unrelated human row.
const DRDressTaskHuman* GetHumanRow(const DRDressTask& task) {
    return IsHumanTask(task) ? TableMgr::Table().TbDressTaskHuman().GetOrDefault(task.TaskExtend) : nullptr;
}

const DRDressTaskHouse* GetHouseRow(const DRDressTask& task) {
    return IsHouseTask(task) ? TableMgr::Table().TbDressTaskHouse().GetOrDefault(task.TaskExtend) : nullptr;
}

std::vector<const DRHumanAcc*> GetHumanAccConfigList(const DRDressTask& task) {
    std::vector<const DRHumanAcc*> rows;
    for (const int id : FieldOf(GetHumanRow(task), &DRDressTaskHuman::Skins)) {
        // An id without a row is logged and skipped, so the result can be shorter than Skins and
        // its positions need not match.
        if (const DRHumanAcc* row = TableMgr::Table().TbHumanAcc().GetOrDefault(id))
            rows.push_back(row);
        else
            Log::Error("GetHumanAccConfigList: {} not found in table humanAcc", id);
    }
    return rows;
}

std::vector<const DRDressFurniture*> GetFurnitureConfigList(const DRDressTask& task) {
    std::vector<const DRDressFurniture*> rows;
    for (const int id : FieldOf(GetHouseRow(task), &DRDressTaskHouse::Skins))
        if (const DRDressFurniture* row = TableMgr::Table().TbDressFurniture().GetOrDefault(id))
            rows.push_back(row);
    return rows;
}

EHumanActionType GetHumanActionType(const DRDressTask& task) {
    return FieldOf(GetHumanRow(task), &DRDressTaskHuman::ActionType);
}

EHumanAccessoryType GetHumanAccessoryType(const DRDressTask& task) {
    return FieldOf(GetHumanRow(task), &DRDressTaskHuman::AccessoryType);
}

int GetStartEffectId(const DRDressTask& task) {
    return FieldOf(GetHumanRow(task), &DRDressTaskHuman::StartEffectId);
}

int GetEndEffectId(const DRDressTask& task) {
    return FieldOf(GetHumanRow(task), &DRDressTaskHuman::EndEffectId);
}

EHouseActionType GetHouseActionType(const DRDressTask& task) {
    return FieldOf(GetHouseRow(task), &DRDressTaskHouse::HouseActionType);
}

// Null is handled here because the conversion below takes the row by reference.
HumanActionParam GetHumanActionParam(const DRDressTask& task) {
    const DRDressTaskHuman* row = GetHumanRow(task);
    return row ? DRDressTaskBeautyExtends::GetHumanActionParam(*row) : HumanActionParam();
}

} // namespace DRDressTaskExtends

HumanActionParam DRDressTaskBeautyExtends::GetHumanActionParam(const DRDressTaskHuman& row) {
    // Both effect ids form the base part of each parameter struct, which is why they come first in
    // the initialisers below.
    const HumanActionEffects effects{row.StartEffectId, row.EndEffectId};
    switch (row.ActionType) {
    case EHumanActionType::Clean:
        return HumanCleanParam{effects, row.AccessoryType};
    case EHumanActionType::Replace:
        // The list must be tested first, as front() on an empty vector is undefined. A list of 7
        // and 9 gives accessory 7.
        return row.Skins.empty() ? HumanActionParam() : HumanReplaceParam{effects, row.Skins.front()};
    case EHumanActionType::Select:
        return HumanSelectParam{effects, row.Skins};
    case EHumanActionType::Animation:
        return HumanAnimationParam{effects};
    case EHumanActionType::Cover:
        // Holds the same data as a selection, but its own type lets a reader of the variant tell
        // the two actions apart.
        return HumanCoverParam{effects, row.Skins};
    default:
        return {};
    }
}

Reward DRDressTaskChapterExtends::GetChapterReward(const DRDressTaskChapter& chapter) {
    return CounterExtension::ConvertNetReward(chapter.RewardCounter, chapter.RewardGoods);
}

} // namespace GameLogic
