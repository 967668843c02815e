#pragma once

#include "GameLogic/Dressing/GameTask/DressTaskExtends.h"

#include <map>

/// The characters as the client last received them, and the requests that change them. What has not been received
/// reads as nothing, false or 0.
namespace GameLogic::HumanDataHelper {

inline constexpr std::array DressUpList{
    EHumanAccessoryType::Suit,     EHumanAccessoryType::Clothes, EHumanAccessoryType::Pants, EHumanAccessoryType::Shoes,
    EHumanAccessoryType::Bag,      EHumanAccessoryType::Coat,    EHumanAccessoryType::Glove, EHumanAccessoryType::Socks,
    EHumanAccessoryType::Bracelet, EHumanAccessoryType::Manicure};
/// Chosen in close-up.
inline constexpr std::array MakeUpList{
    EHumanAccessoryType::Hair,     EHumanAccessoryType::Eyeshadow, EHumanAccessoryType::ContactLenses,
    EHumanAccessoryType::Eyebrow,  EHumanAccessoryType::Blusher,   EHumanAccessoryType::Mouth,
    EHumanAccessoryType::Earrings, EHumanAccessoryType::Necklace,  EHumanAccessoryType::Ring,
    EHumanAccessoryType::Glass,    EHumanAccessoryType::Headgear};
/// Their tasks play in close-up.
inline constexpr std::array NearList{EHumanAccessoryType::Headgear, EHumanAccessoryType::Glass,
                                     EHumanAccessoryType::FaceMask, EHumanAccessoryType::Eyes};

int GetCurrentHumanId();
std::shared_ptr<HumanItem> GetCurrentHumanItem();
std::shared_ptr<HumanItem> GetHumanByChapterId(int chapterId);
/// The id of the accessory of that type which the character wears.
int GetAccessoryByType(EHumanAccessoryType type, int humanId);
bool IsBuyedAccessory(int accessoryId);
/// An id below 1 means the current chapter.
bool CanEditHumanDress(int chapterId);
/// For each type, the first finished task of the chapter that let the player choose.
std::map<EHumanAccessoryType, const DRDressTask*> GetChapterFinishHumanTaskList(int chapterId);
/// What that task offered.
std::vector<const DRHumanAcc*> GetChapterFinishedHumanAccessory(EHumanAccessoryType type, int chapterId);

struct FinishedChoices {
    int dressUpCnt = 0;
    int makeUpCnt = 0;
};
/// Of the current chapter.
FinishedChoices GetFinishDressAndMakeUp();

/// A claim: one that could not be saved says so, and the piece that is saved comes back in its place.
void AddAcc(int humanId, int accId);
/// Sends nothing when the character wears nothing of that type.
void RemoveAcc(int humanId, EHumanAccessoryType type);
void BuyAcc(int accId, BuyNumType buyType);
void CoverAcc(int humanId, const std::vector<int>& accIds);

} // namespace GameLogic::HumanDataHelper
