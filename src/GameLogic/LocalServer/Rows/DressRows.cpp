/*
 * Holds the rules for what a house or a character has in use, and turns the dress-up rows into
 * their network messages. Adding goes through PutOn, which checks the piece against the config
 * table and swaps out the one of the same type. The item rows store bare ids, so owner and type
 * are looked up in the config each time.
 */
#include "GameLogic/LocalServer/Rows/DressRows.h"

#include "GameLogic/LocalServer/Rules.h"
#include "GameProto/GenConfig/TbDressFurniture.h"
#include "GameProto/GenConfig/TbHumanAcc.h"

namespace LocalStorage {
namespace {

// Furniture and accessories follow one rule: each belongs to an owner, which has at most one of each type in use.
template <class Table, class Row, class Type>
bool PutOn(std::vector<int>& inUse, int ownerId, int id, const Table& table, int Row::*owner, Type Row::*type) {
    const Row* added = table.GetOrDefault(id);
    // An unknown id or another owner's piece is refused here, before the list is touched.
    if (!added || added->*owner != ownerId)
        return false;
    // Adding a piece already in use finds that piece itself; it is removed and appended again, so
    // the list gets no duplicate.
    const Row* replaced = table.FindFirst(
        [&](const Row& row) { return row.*owner == ownerId && row.*type == added->*type && Holds(inUse, row.Id); });
    if (replaced)
        RemoveOne(inUse, replaced->Id);
    inUse.push_back(id);
    return true;
}

} // namespace

DressTaskInfo LocalDressTaskTable::ToProto() const {
    DressTaskInfo info;
    info.set_curchapterid(curChapterId);
    info.set_curtaskgroupid(curTaskGroupId);
    info.set_curchapterstate(curChapterState);
    info.set_beautymodelstate(beautyModelState);
    CopyInto(info.mutable_curtasklist(), curTaskList);
    CopyInto(info.mutable_finishtasklist(), finishTaskList);
    CopyInto(info.mutable_finishchapterlist(), finishChapterList);
    return info;
}

HouseInfo LocalHouseInfo::ToProto() const {
    HouseInfo info;
    info.set_currenthouseid(currentHouseId);
    CopyInto(info.mutable_buyaccessorylist(), buyAccessoryList);
    return info;
}

bool LocalHouseItem::AddAcc(int furnitureId) {
    return PutOn(accessories, HouseId(), furnitureId, Config().TbDressFurniture(), &DRDressFurniture::HouseId,
                 &DRDressFurniture::FurnitureType);
}

// Needs no look at the config: the result just says whether the id was in the list.
bool LocalHouseItem::RemoveAcc(int furnitureId) {
    return RemoveOne(accessories, furnitureId);
}

HouseItem LocalHouseItem::ToProto() const {
    HouseItem item;
    item.set_houseid(HouseId());
    CopyInto(item.mutable_accessories(), accessories);
    return item;
}

HumanInfo LocalHumanInfo::ToProto() const {
    HumanInfo info;
    info.set_currenthumanid(currentHumanId);
    info.set_humanmodelstate(currentModelState);
    info.set_spidleanim(spIdleAnimName);
    CopyInto(info.mutable_buyaccessorylist(), buyAccessoryList);
    return info;
}

bool LocalHumanItem::AddAcc(int accessoryId) {
    return PutOn(accessories, HumanId(), accessoryId, Config().TbHumanAcc(), &DRHumanAcc::HumanId,
                 &DRHumanAcc::AccType);
}

bool LocalHumanItem::RemoveAcc(int accessoryId) {
    return RemoveOne(accessories, accessoryId);
}

// Tests the whole outfit before assigning, so one unknown or foreign id leaves the old outfit
// complete. An empty outfit passes the test, as all_of is true for an empty range, and takes
// everything off.
bool LocalHumanItem::CoverAcc(const std::vector<int>& outfit) {
    const bool fits = std::ranges::all_of(outfit, [&](int accessoryId) {
        const DRHumanAcc* accessory = Config().TbHumanAcc().GetOrDefault(accessoryId);
        return accessory && accessory->HumanId == HumanId();
    });
    if (fits)
        accessories = outfit;
    return fits;
}

HumanItem LocalHumanItem::ToProto() const {
    HumanItem item;
    item.set_humanid(HumanId());
    CopyInto(item.mutable_accessories(), accessories);
    return item;
}

} // namespace LocalStorage
