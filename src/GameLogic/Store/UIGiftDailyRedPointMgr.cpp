/*
 * Turns the daily gifts' future show times into red points that outlast a restart. Gift data, from
 * the login or a later reply, goes through CacheRedPoint, which stores the unpaid slots whose time
 * is still ahead. The queries compare the stored times with the server clock, so a mark lights up
 * without any further event. ClearShowingRedPoint drops the due entries and leaves those still to
 * come. Init has to run first, because the other methods do nothing while _data is empty.
 */
#include "GameLogic/Store/UIGiftDailyRedPointMgr.h"

#include "GameBase/Utils.h"
#include "GameProto/Network/GameData.h"
#include "GameProto/Network/NetworkManager.h"
#include "Platform/Core/Log.h"
#include "Platform/Storage/KeyValueStore.h"

#include <nlohmann/json.hpp>

namespace GameLogic {
namespace {

using Json = nlohmann::ordered_json;

// The exact second counts as due: an entry with Ts 100 is dark at 99 and lit at 100.
bool IsDue(const UGD_Item& item) {
    return item.Ts <= Utils::GetServerSeconds();
}

std::optional<UGD_Data> Parse(const std::string& text) {
    try {
        const Json json = Json::parse(text);
        UGD_Data data{.ResetTime = json.at("ResetTime").get<int64_t>()};
        // A missing member or a wrong type throws, so one bad entry discards the whole text and
        // Init starts afresh.
        for (const Json& item : json.at("Datas"))
            data.Datas.push_back({.SlotId = item.at("SlotId").get<int32_t>(), .Ts = item.at("Ts").get<int64_t>()});
        return data;
    } catch (const Json::exception& error) {
        Log::Warning("The daily gifts' red points could not be read: {}", error.what());
        return std::nullopt;
    }
}

} // namespace

bool UGD_Data::TryAdd(int32_t slotId, int64_t showTs) {
    if (std::ranges::any_of(Datas, [&](const UGD_Item& item) { return item.SlotId == slotId; }))
        return false;
    Datas.push_back({.SlotId = slotId, .Ts = showTs});
    return true;
}

bool UGD_Data::TryRemove() {
    bool removed = false;
    // Goes backwards because erase moves the later entries down one place; counting up would step
    // over the entry after each removed one.
    for (auto index = std::ssize(Datas) - 1; index >= 0; --index) {
        if (IsDue(Datas[index])) {
            Datas.erase(Datas.begin() + index);
            removed = true;
        }
    }
    return removed;
}

void UIGiftDailyRedPointMgr::OnFirstUse() {
    Init();
    // The gift data of the login arrives before the game first asks for red points: take what it holds as well.
    if (const auto gifts = GameData::Instance().GetPlayerGiftData())
        CacheRedPoint(&gifts->giftinfo().dailygiftinfos());
    NetworkManager::AddEvent(CMD_PlayerGiftData, Owner(this), [this](const S2C_PlayerGiftData& reply) {
        CacheRedPoint(&reply.giftinfo().dailygiftinfos());
    });
}

void UIGiftDailyRedPointMgr::Init() {
    if (_data)
        return;
    const std::string text = Preferences().GetString(SaveKey, "");
    if (!text.empty())
        _data = Parse(text);
    if (!_data)
        _data = UGD_Data{.ResetTime = Utils::GetServerSeconds()};
    CheckRemoveOnDailyReset();
}

void UIGiftDailyRedPointMgr::CheckRemoveOnDailyReset() {
    if (!_data || _data->Datas.empty() || Utils::InSameDay(_data->ResetTime))
        return;
    _data->Datas.clear();
    _data->ResetTime = Utils::GetServerSeconds();
    Save();
}

void UIGiftDailyRedPointMgr::CacheRedPoint(const google::protobuf::RepeatedPtrField<PlayerGiftDailyInfo>* infos) {
    if (!infos || !_data)
        return;
    const int64_t now = Utils::GetServerSeconds();
    bool added = false;
    for (const PlayerGiftDailyInfo& info : *infos) {
        if (info.ispayed() > 0)
            continue;
        // TryAdd stands before the || so that it runs for each gift; the other way round, nothing
        // would be stored after the first success.
        if (info.showts() > 0 && now < info.showts())
            added = _data->TryAdd(info.slotid(), info.showts()) || added;
    }
    if (added)
        Save();
}

bool UIGiftDailyRedPointMgr::HasAnyRed() const {
    return _data && std::ranges::any_of(_data->Datas, IsDue);
}

bool UIGiftDailyRedPointMgr::IsNeedShowRed(int slotId) const {
    return _data && std::ranges::any_of(_data->Datas,
                                        [&](const UGD_Item& item) { return item.SlotId == slotId && IsDue(item); });
}

void UIGiftDailyRedPointMgr::ClearShowingRedPoint() {
    if (_data && _data->TryRemove())
        Save();
}

void UIGiftDailyRedPointMgr::Save() const {
    if (!_data)
        return;
    // Started as an array so that an empty list is written as [] and not as null.
    Json datas = Json::array();
    for (const UGD_Item& item : _data->Datas)
        datas.push_back(Json{{"SlotId", item.SlotId}, {"Ts", item.Ts}});
    Preferences().SetString(SaveKey, Json{{"ResetTime", _data->ResetTime}, {"Datas", std::move(datas)}}.dump());
}

} // namespace GameLogic
