/*
 * Answers questions about the characters from the received game data and the config tables, and
 * sends the requests that change them. The queries keep no state of their own, so each call reads
 * the data as it stands. The request functions change nothing locally; a new look is visible here
 * once the game data holds it. What a chapter's finished tasks offered is worked out from the map
 * of choices, which is rebuilt on each call.
 */
#include "GameLogic/Dressing/Human/HumanDataHelper.h"

#include "GameLogic/Dressing/GameTask/DressPieces.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/Network/GameData.h"

namespace GameLogic::HumanDataHelper {
namespace {

// Serves the request types that carry just a character and an accessory.
template <class Request>
Request ChangeOf(int humanId, int accId) {
    Request request;
    request.set_humanid(humanId);
    request.set_accid(accId);
    return request;
}

} // namespace

int GetCurrentHumanId() {
    const auto info = GameData::Instance().GetHumanInfo();
    return info ? info->currenthumanid() : 0;
}

std::shared_ptr<HumanItem> GetCurrentHumanItem() {
    return GameData::Instance().GetHumanItem(GetCurrentHumanId());
}

std::shared_ptr<HumanItem> GetHumanByChapterId(int chapterId) {
    const DRDressTaskChapter* chapter = TableMgr::Table().TbDressTaskChapter().GetOrDefault(chapterId);
    // The id is looked up as given; one that is not in the table yields null.
    return chapter ? GameData::Instance().GetHumanItem(chapter->ModelId) : nullptr;
}

int GetAccessoryByType(EHumanAccessoryType type, int humanId) {
    const auto human = GameData::Instance().GetHumanItem(humanId);
    // The character wears accessory ids, so their types are read from the accessory table.
    return human ? DressPieces::FirstOfKind(human->accessories(), TableMgr::Table().TbHumanAcc(), &DRHumanAcc::AccType,
                                            type)
                 : 0;
}

bool IsBuyedAccessory(int accessoryId) {
    const auto info = GameData::Instance().GetHumanInfo();
    return info && Contains(info->buyaccessorylist(), accessoryId);
}

bool CanEditHumanDress(int chapterId) {
    const DRDressTaskChapter* chapter = GTaskMgr::GetChapter(chapterId);
    // An unknown chapter cannot be edited; a known one can unless it is a house chapter.
    return chapter && chapter->ChapterType != EDressChapterType::House;
}

std::map<EHumanAccessoryType, const DRDressTask*> GetChapterFinishHumanTaskList(int chapterId) {
    return DressPieces::FinishedChoices<EHumanAccessoryType>(chapterId, [](const DRDressTask& task) {
        // The type is tested first because the human row is read only for Select tasks. Other
        // tasks yield no type and so make no entry.
        return DRDressTaskExtends::GetHumanActionType(task) == EHumanActionType::Select
                   ? std::optional(DRDressTaskExtends::GetHumanRow(task)->AccessoryType)
                   : std::nullopt;
    });
}

std::vector<const DRHumanAcc*> GetChapterFinishedHumanAccessory(EHumanAccessoryType type, int chapterId) {
    return DressPieces::OfferedBy(GetChapterFinishHumanTaskList(chapterId), type,
                                  DRDressTaskExtends::GetHumanAccConfigList);
}

void AddAcc(int humanId, int accId) {
    // A claim, so that one that could not be saved says so, as every claim does.
    NetworkManager::SendClaim(Owner::Run(), CMD_AddHumanAcc, ChangeOf<C2S_AddHumanAcc>(humanId, accId));
}

void RemoveAcc(int humanId, EHumanAccessoryType type) {
    // An id of 0 covers both an unknown character and an empty place, and fails this test.
    if (const int accId = GetAccessoryByType(type, humanId))
        NetworkManager::SendMessage(CMD_RemoveHumanAcc, ChangeOf<C2S_RemoveHumanAcc>(humanId, accId));
}

void BuyAcc(int accId, BuyNumType buyType) {
    DressPieces::Buy<C2S_BuyHumanAcc>(CMD_BuyHumanAcc, accId, buyType);
}

void CoverAcc(int humanId, const std::vector<int>& accIds) {
    C2S_CoverHumanAcc request;
    request.set_humanid(humanId);
    // The whole outfit goes in one message, in the caller's order; an empty list is sent as well.
    request.mutable_accessories()->Assign(accIds.begin(), accIds.end());
    NetworkManager::SendMessage(CMD_CoverHumanAcc, request);
}

FinishedChoices GetFinishDressAndMakeUp() {
    const auto choices = GetChapterFinishHumanTaskList(GTaskMgr::GetCurChapterId());
    const auto isChosen = [&](EHumanAccessoryType type) { return choices.contains(type); };
    // Counts types, not tasks. Choices for Coat, Shoes and Hair give 2 and 1; a FaceMask choice is
    // in neither list and adds to neither number.
    return {static_cast<int>(std::ranges::count_if(DressUpList, isChosen)),
            static_cast<int>(std::ranges::count_if(MakeUpList, isChosen))};
}

} // namespace GameLogic::HumanDataHelper
