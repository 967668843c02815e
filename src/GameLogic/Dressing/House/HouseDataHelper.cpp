#include "GameLogic/Dressing/House/HouseDataHelper.h"

#include "GameLogic/Dressing/GameTask/GTaskMgr.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/Network/GameData.h"
#include "GameProto/Network/NetworkManager.h"

namespace GameLogic::HouseDataHelper {
namespace {

template <class Request>
void SendChange(RouteType route, int houseId, int accId) {
    Request request;
    request.set_houseid(houseId);
    request.set_accid(accId);
    NetworkManager::SendMessage(route, request);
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
    const DRDressTaskChapter* chapter = TableMgr::Table().TbDressTaskChapter().GetOrDefault(chapterId);
    return chapter ? GameData::Instance().GetHouseItem(chapter->StudioId) : nullptr;
}

int GetFurnitureByType(EFurnitureType type, int houseId) {
    if (const auto house = GameData::Instance().GetHouseItem(houseId))
        for (const int id : house->accessories())
            if (const auto* row = TableMgr::Table().TbDressFurniture().GetOrDefault(id);
                row && row->FurnitureType == type)
                return id;
    return 0;
}

bool IsBuyedAccessory(int accessoryId) {
    const auto info = GameData::Instance().GetHouseInfo();
    return info && Contains(info->buyaccessorylist(), accessoryId);
}

bool CanEditHouseDress(int chapterId) {
    const DRDressTaskChapter* chapter = GTaskMgr::GetChapter(chapterId);
    return chapter && chapter->ChapterType != EDressChapterType::Human;
}

std::map<EFurnitureType, const DRDressTask*> GetChapterFinishHouseTaskList(int chapterId) {
    std::map<EFurnitureType, const DRDressTask*> choices;
    for (const DRDressTask* task : GTaskMgr::GetFinishedTaskList(chapterId))
        if (DRDressTaskExtends::GetHouseActionType(*task) == EHouseActionType::Select)
            choices.try_emplace(DRDressTaskExtends::GetHouseRow(*task)->FurnitureType, task);
    return choices;
}

std::vector<const DRDressFurniture*> GetChapterFinishedHouseAccessory(EFurnitureType type, int chapterId) {
    const auto choices = GetChapterFinishHouseTaskList(chapterId);
    if (!choices.contains(type))
        return {};
    return DRDressTaskExtends::GetFurnitureConfigList(*choices.at(type));
}

void AddAcc(int houseId, int accId) {
    SendChange<C2S_AddHouseAcc>(CMD_AddHouseAcc, houseId, accId);
}

void RemoveAcc(int houseId, EFurnitureType type) {
    if (const int accId = GetFurnitureByType(type, houseId))
        SendChange<C2S_RemoveHouseAcc>(CMD_RemoveHouseAcc, houseId, accId);
}

void BuyAcc(int accId, BuyNumType buyType) {
    C2S_BuyHouseAcc request;
    request.set_accid(accId);
    request.set_buytype(buyType);
    // Its reply is heard for the whole run, whichever screen bought.
    NetworkManager::SendClaim(Owner::Run(), CMD_BuyHouseAcc, request);
}

} // namespace GameLogic::HouseDataHelper
