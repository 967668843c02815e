/*
 * Reads the player's houses from `GameData` and the matching rows from the config tables, and
 * sends the requests that add, remove or buy a piece. The readers build on each other: the current
 * house's id leads to its item, and a chapter's finished choices lead to the pieces they offered.
 * Nothing is stored here, so what the readers return changes only when the data behind them does.
 */
#include "GameLogic/Dressing/House/HouseDataHelper.h"

#include "GameLogic/Dressing/GameTask/DressPieces.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/Network/GameData.h"

namespace GameLogic::HouseDataHelper {
namespace {

// Fits any request that carries a house id and an accessory id, so adding and removing fill theirs
// the same way.
template <class Request>
Request ChangeOf(int houseId, int accId) {
    Request request;
    request.set_houseid(houseId);
    request.set_accid(accId);
    return request;
}

} // namespace

int GetCurrentHouseId() {
    const auto info = GameData::Instance().GetHouseInfo();
    return info ? info->currenthouseid() : 0;
}

std::shared_ptr<HouseItem> GetCurrentHouseItem() {
    return GameData::Instance().GetHouseItem(GetCurrentHouseId());
}

std::shared_ptr<HouseItem> GetHouseByChapterId(int chapterId) {
    // The chapter's `StudioId` is used as the house id.
    const DRDressTaskChapter* chapter = TableMgr::Table().TbDressTaskChapter().GetOrDefault(chapterId);
    return chapter ? GameData::Instance().GetHouseItem(chapter->StudioId) : nullptr;
}

int GetFurnitureByType(EFurnitureType type, int houseId) {
    const auto house = GameData::Instance().GetHouseItem(houseId);
    // 0 stands for no such piece as well as no such house, and `RemoveAcc` relies on it to send
    // nothing.
    return house ? DressPieces::FirstOfKind(house->accessories(), TableMgr::Table().TbDressFurniture(),
                                            &DRDressFurniture::FurnitureType, type)
                 : 0;
}

bool IsBuyedAccessory(int accessoryId) {
    const auto info = GameData::Instance().GetHouseInfo();
    return info && Contains(info->buyaccessorylist(), accessoryId);
}

bool CanEditHouseDress(int chapterId) {
    const DRDressTaskChapter* chapter = GTaskMgr::GetChapter(chapterId);
    // An unknown chapter counts as not editable.
    return chapter && chapter->ChapterType != EDressChapterType::Human;
}

std::map<EFurnitureType, const DRDressTask*> GetChapterFinishHouseTaskList(int chapterId) {
    // `GetHouseRow` is dereferenced unchecked, so every task of the `Select` kind needs a house
    // row.
    return DressPieces::FinishedChoices<EFurnitureType>(chapterId, [](const DRDressTask& task) {
        return DRDressTaskExtends::GetHouseActionType(task) == EHouseActionType::Select
                   ? std::optional(DRDressTaskExtends::GetHouseRow(task)->FurnitureType)
                   : std::nullopt;
    });
}

std::vector<const DRDressFurniture*> GetChapterFinishedHouseAccessory(EFurnitureType type, int chapterId) {
    return DressPieces::OfferedBy(GetChapterFinishHouseTaskList(chapterId), type,
                                  DRDressTaskExtends::GetFurnitureConfigList);
}

void AddAcc(int houseId, int accId) {
    // A claim, so that one that could not be saved says so, as every claim does.
    NetworkManager::SendClaim(Owner::Run(), CMD_AddHouseAcc, ChangeOf<C2S_AddHouseAcc>(houseId, accId));
}

void RemoveAcc(int houseId, EFurnitureType type) {
    if (const int accId = GetFurnitureByType(type, houseId))
        NetworkManager::SendMessage(CMD_RemoveHouseAcc, ChangeOf<C2S_RemoveHouseAcc>(houseId, accId));
}

void BuyAcc(int accId, BuyNumType buyType) {
    DressPieces::Buy<C2S_BuyHouseAcc>(CMD_BuyHouseAcc, accId, buyType);
}

} // namespace GameLogic::HouseDataHelper
