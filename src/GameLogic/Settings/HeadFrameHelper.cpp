/*
 * Builds the lists of heads and frames from one table, splitting its rows by use type and marking
 * each as locked or worn from the cached player data. A refresh replaces the contents of both
 * lists, so references to their elements must not be kept across it. Initialization also asks the
 * server for a default when nothing worn is listed.
 */
#include "GameLogic/Settings/HeadFrameHelper.h"

#include "GameProto/Config/TableMgr.h"
#include "GameProto/GenConfig/TbUserHead.h"
#include "GameProto/Network/GameData.h"
#include "GameProto/Network/NetworkManager.h"
#include "Platform/Core/Random.h"

namespace GameLogic::HeadFrameHelper {
namespace {

constexpr int UsedAsHead = 0;
constexpr int UsedAsFrame = 1;
constexpr int DefaultHeadId = 1000000;
constexpr int DefaultFrameId = 2000000;

PerRun<std::vector<HeadItemData>> headList;
PerRun<std::vector<FrameItemData>> frameList;

// Free rows are never locked; any other row is locked until its id is among `unlockedIds`. A worn
// id of 0, used when there is no player, selects nothing unless a row has that id.
std::vector<HeadItemData> MakeList(int useType, const google::protobuf::RepeatedField<int>& unlockedIds, int wornId) {
    std::vector<HeadItemData> list;
    for (const DRUserHead& row : TableMgr::Table().TbUserHead().DataList()) {
        if (row.UseType != useType)
            continue;
        // Designated initializers must keep the order in which `HeadItemData` declares its fields.
        list.push_back({.Id = row.Id,
                        .isLock = row.HeadType != HeadItemData::Free && !Contains(unlockedIds, row.Id),
                        .AssetName = row.AssetName,
                        .Cost = row.UnlockCost,
                        .isSelect = row.Id == wornId,
                        .isShiny = row.LightEffect == 1,
                        .from = row.HeadType,
                        .localizationId = row.LocalizationId});
    }
    return list;
}

int RandomFreeHeadId() {
    std::vector<int> ids;
    for (const DRUserHead& row : TableMgr::Table().TbUserHead().DataList()) {
        if (row.UseType == UsedAsHead && row.HeadType == HeadItemData::Free && row.IsRandom)
            ids.push_back(row.Id);
    }
    // The fallback keeps an empty list from being indexed. The draw relies on `Range` leaving out
    // its upper bound.
    return ids.empty() ? DefaultHeadId : ids[Random::Cosmetic().Range(0, static_cast<int>(ids.size()))];
}

} // namespace

std::vector<HeadItemData>& HeadList() {
    return *headList;
}

std::vector<FrameItemData>& FrameList() {
    return *frameList;
}

void RefreshItemList() {
    const auto cached = GameData::Instance().GetHeadFrameInfo();
    // Without cached data nothing counts as unlocked, so every row that is not free shows as
    // locked.
    const S2C_HeadFrameInfo& unlocked = cached ? *cached : S2C_HeadFrameInfo::default_instance();
    const auto player = GameData::Instance().GetPlayerInfo();
    *headList = MakeList(UsedAsHead, unlocked.unlockavatar(), player ? player->avatar() : 0);
    *frameList = MakeList(UsedAsFrame, unlocked.unlockframe(), player ? player->frame() : 0);
}

void InitItemList() {
    RefreshItemList();
    // The refresh has to come first, as this test reads the marks it sets. An empty list passes as
    // well, so a request goes out then too. Sending it does not touch the lists: the new head is
    // marked by a refresh after the player data has changed.
    if (std::ranges::none_of(*headList, &HeadItemData::isSelect)) {
        C2S_PlayerChangeHead request;
        request.set_playerheadid(RandomFreeHeadId());
        NetworkManager::SendMessage(CMD_PlayerChangeHead, request);
    }
    if (std::ranges::none_of(*frameList, &FrameItemData::isSelect)) {
        C2S_PlayerChangeFrame request;
        request.set_playerframeid(DefaultFrameId);
        NetworkManager::SendMessage(CMD_PlayerChangeFrame, request);
    }
}

} // namespace GameLogic::HeadFrameHelper
