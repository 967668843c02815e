#pragma once

#include "GameLogic/Dressing/GameTask/DressTaskExtends.h"

#include <map>

/// The houses as the client last received them, and the requests that change them. What has not been received reads
/// as nothing, false or 0.
namespace GameLogic::HouseDataHelper {

int GetCurrentHouseId();
std::shared_ptr<HouseItem> GetCurrentHouseItem();
std::shared_ptr<HouseItem> GetHouseByChapterId(int chapterId);
/// The id of the piece of that type which stands in the house.
int GetFurnitureByType(EFurnitureType type, int houseId);
bool IsBuyedAccessory(int accessoryId);
/// An id below 1 means the current chapter.
bool CanEditHouseDress(int chapterId);
/// For each type, the first finished task of the chapter that let the player choose.
std::map<EFurnitureType, const DRDressTask*> GetChapterFinishHouseTaskList(int chapterId);
/// What that task offered.
std::vector<const DRDressFurniture*> GetChapterFinishedHouseAccessory(EFurnitureType type, int chapterId);

/// A claim: one that could not be saved says so, and the piece that is saved comes back in its place.
void AddAcc(int houseId, int accId);
/// Sends nothing when the house has no piece of that type.
void RemoveAcc(int houseId, EFurnitureType type);
void BuyAcc(int accId, BuyNumType buyType);

} // namespace GameLogic::HouseDataHelper
