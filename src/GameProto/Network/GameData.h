#pragma once

#include "GameBase/Singleton.h"
#include "GameProto/Network/Packet.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

namespace GameProto {

/// The client's copy of the player's state: the last full reply of each cached route, kept current by the packet
/// handlers. It only reads; nothing here sends a request.
///
/// Getters give null until their reply has arrived. What they give is safe to keep, but goes stale when the next full
/// reply replaces it: ask again instead.
class GameData : public Singleton<GameData> {
public:
    template <class T>
    using Cached = std::shared_ptr<T>;

    // Packets and the ready flags.

    /// Keeps the packet if its route is a cached one, and notes the two replies that end start-up.
    void TryAddData(const PacketCommon& packet);
    void AddData(const PacketCommon& packet);
    const PacketCommon* GetData(RouteType route) const;
    void RemoveData(RouteType route);

    /// Throws when the route holds a message of another type.
    template <class T>
    Cached<T> GetMessage(RouteType route) const {
        const PacketCommon* packet = GetData(route);
        return packet ? As<T>(packet->message) : nullptr;
    }

    bool LocalIsReady() const { return _localIsReady; }
    bool RemoteIsReady() const { return _remoteIsReady; }
    bool DataIsReady() const { return _localIsReady && _remoteIsReady; }
    /// Replaces the one callback, which runs on each ready reply that leaves both flags set.
    void AddReadyListener(std::function<void()> callback);
    void ResetDataReady();
    void SetDataReadyForce();

    // Replies without a route, kept by key; the key defaults to the type's name.

    template <class T>
    void CacheCommData(const std::string& key, T message) {
        _commCache[key] = std::make_shared<T>(std::move(message));
    }
    template <class T>
    void CacheCommData(T message) {
        CacheCommData(T::descriptor()->full_name(), std::move(message));
    }
    template <class T>
    Cached<T> GetCommCache(const std::string& key = T::descriptor()->full_name()) const {
        const auto found = _commCache.find(key);
        return found == _commCache.end() ? nullptr : As<T>(found->second);
    }

    // Free text settings. A missing one reads as "" or 0.

    void SetConfig(const std::string& key, std::string value);
    void SetConfig(const std::map<std::string, std::string>& values);
    std::string GetConfig(const std::string& key) const;
    int GetConfigInt(const std::string& key) const;

    void CacheGameVersionMode(VersionMode mode) { _versionMode = mode; }
    VersionMode GetVersionMode() const { return _versionMode; }

    // The cached replies.

    Cached<S2C_HTTP_Login> GetHttpLoginInfo() const;
    Cached<S2C_PlayerInfo> GetPlayerInfo() const;
    Cached<ScrewInfo> GetScrewInfo() const;
    Cached<S2C_BagInfo> GetBagInfo() const;
    Cached<S2C_StoreData> GetStoreData() const;
    Cached<S2C_PlayerGiftData> GetPlayerGiftData() const;
    Cached<S2C_PlayerStatistics> GetPlayerStatistics() const;
    Cached<S2C_UserStatistics> GetUserStatistics() const;
    Cached<S2C_ThirdAccountList> GetThirdAccountList() const;
    Cached<S2C_UserInfo> GetUserInfo() const;
    Cached<S2C_DaySignInfo> GetDaySignInfo() const;
    Cached<S2C_LevelPassInfo> GetLevelPassInfo() const;
    Cached<S2C_CollectionInfo> GetCollectionInfo() const;
    Cached<S2C_MailListInfo> GetMailListInfo() const;
    Cached<S2C_LuckySpinInfo> GetLuckySpinInfo() const;
    Cached<S2C_ActivityList> GetActList() const;
    Cached<S2C_HeadFrameInfo> GetHeadFrameInfo() const;
    Cached<S2C_Tick> GetTick() const;
    Cached<S2C_DressTaskInfo> GetDressTaskInfo() const;
    Cached<S2C_LimitGiftData> GetLimitGiftData() const;
    Cached<S2C_FashionPassInfo> GetFashionPassInfo() const;
    Cached<S2C_GalleryUpdate> GetGalleryUpdateInfo() const;
    Cached<PiggyBankInfo> GetPiggyBankInfo() const;
    Cached<HouseInfo> GetHouseInfo() const;
    Cached<HumanInfo> GetHumanInfo() const;
    Cached<HouseItem> GetHouseItem(int houseId) const;
    Cached<HumanItem> GetHumanItem(int humanId) const;
    Cached<ThirdAccountInfo> GetThirdAccountInfo(LoginAccountType type) const;
    Cached<CollectionRow> GetCollectionItem(int goodsId);
    int64_t GetPlayerId() const;
    int GetPlayerLevel() const;
    int GetBagGoodsCount(int goodsId);

    // Questions about the player. Times are compared with the server's clock; "full" means "enough".

    static bool IsLevelReached(int targetLevel);
    static bool IsLevelProgressReached(int levelId);
    static bool IsDiamondFull(int needCount);
    static bool IsCoinFull(int needCount);
    static bool IsGoodsFull(int goodsId, int needCount);
    static bool IsLiveLimit();
    bool CanStartLevel() const;
    bool NoMoreLevel() const;
    bool IsClaimLevelChestByLevel(int level) const;
    bool GetTravelPackOpen() const;
    static bool GetStarterPackOpen();
    static bool GetStarterPackFinished();
    static int64_t GetNoAdEndTime();
    static bool IsNoAdValid();
    static int64_t GetWeekCardEndTime();
    static bool IsWeekCardValid();
    static int64_t GetMonthCardEndTime();
    static bool IsMonthCardValid();
    bool GetPiggyBankOpen() const;
    /// `LoginAccountType_Unknown` matches every kind.
    bool HasThirdAccountBinded(LoginAccountType type) const;
    bool HasCollectionInfo(int goodsId);
    bool HasCollectionPet(int petId) { return HasCollectionInfo(petId); }
    /// The first slot of a comma-separated list that was not bought today, else the last; 0 without store data.
    static int GetLastStoreId(std::string_view slotIdList);

    /// Adds to the cached bag only.
    void AddBagGoods(int goodsId, int count);

    /// Whoever adds or removes items of the cached bag or collection calls these; the next lookup rebuilds its index.
    void ClearBagDictionary() { _bagInfoDict.clear(); }
    void ClearCollectionCache() { _collectionDict.clear(); }

private:
    template <class T>
    static Cached<T> As(const std::shared_ptr<NetMessage>& message) {
        if (message)
            RequireType(*message, *T::descriptor());
        return std::static_pointer_cast<T>(message);
    }
    static void RequireType(const NetMessage& message, const google::protobuf::Descriptor& type);

    void DropIndexOf(int route);
    BagItem* FindBagItem(int goodsId);
    void NotifyIfReady();

    std::unordered_map<int, PacketCommon> _dataCache;
    std::map<std::string, std::shared_ptr<NetMessage>> _commCache;
    std::map<std::string, std::string> _dictConfig;
    std::unordered_map<int, BagItem*> _bagInfoDict;
    std::unordered_map<int, CollectionRow*> _collectionDict;
    std::function<void()> _callback;
    VersionMode _versionMode = VersionModeNormal;
    bool _remoteIsReady = false;
    bool _localIsReady = false;
};

} // namespace GameProto
