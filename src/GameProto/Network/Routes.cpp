/*
 * Holds the fixed table that ties each route id to the messages travelling on it, and finds rows
 * by id. Small templates turn message types into rows, with `void` standing for a direction that
 * has no message. The table is built on the first call that needs it and is constant from then on.
 * Lookup is a binary search, so it depends on the rows standing in ascending id order.
 */
#include "GameProto/Network/Routes.h"

namespace GameProto {
namespace {

// Gives the address of the message type's shared default instance, or null when the type argument
// is `void`. The pointer is borrowed: a route neither copies nor frees the message.
template <class T>
const NetMessage* Prototype() {
    // The test has to be `if constexpr`: the branch not taken is dropped for that `T`, while a
    // plain `if` would still try to compile `void::default_instance()` and fail.
    if constexpr (std::is_void_v<T>)
        return nullptr;
    else
        return &T::default_instance();
}

// Makes a row with a prototype for each direction and `bound` set. `Exchange<C2S_Auth,
// S2C_Auth>(CMD_Auth)` becomes the id `CMD_Auth`, the `C2S_Auth` instance as request, the
// `S2C_Auth` instance as reply, and true.
template <class Request, class Reply>
Route Exchange(RouteType id) {
    // The values fill `Route` by position. Request and reply have the same pointer type, so
    // swapping them here, or reordering those fields in the struct, would still compile and
    // quietly exchange the directions.
    return {id, Prototype<Request>(), Prototype<Reply>(), true};
}

// Makes a row for a reply that has no request of its own: `Push<ConnectMessage>(ConnectOk)` has a
// null request, a `ConnectMessage` reply and `bound` set. Code that reads `request` must therefore
// expect null.
template <class Reply>
Route Push(RouteType id) {
    return Exchange<void, Reply>(id);
}

// Differs from `Exchange` only in leaving `bound` false. Either side may be `void`:
// `CMD_LogDiamondGet` keeps just a request, `CMD_ShouldReconnect` just a reply, and `NO_ROUTE`
// neither. `FindRoute` searches these rows too, so finding a route does not mean that its replies
// are taken.
template <class Request, class Reply>
Route Unbound(RouteType id) {
    return {id, Prototype<Request>(), Prototype<Reply>(), false};
}

} // namespace

// The span views storage that lasts until the program ends, so callers may keep it, or pointers to
// its rows, without owning anything.
std::span<const Route> AllRoutes() {
    // Concurrent first calls are made by the language to wait for one initialisation. A new row
    // goes where the numeric value of its id belongs, not beside rows with similar names: out of
    // order, it could make `FindRoute` miss it or its neighbours. The size follows from the rows,
    // so there is no count to update.
    static const Route routes[] = {
        Unbound<void, void>(NO_ROUTE),
        Push<ConnectMessage>(ConnectOk),
        Push<ConnectMessage>(ConnectError),
        Push<ConnectMessage>(ConnectClosed),
        Unbound<void, void>(ConnectCustomError),
        Unbound<void, void>(ConnectMissHeartBeat),
        Exchange<C2S_Auth, S2C_Auth>(CMD_Auth),
        Exchange<C2S_SyncTime, S2C_SyncTime>(CMD_SyncTime),
        Exchange<C2S_Reconnect, S2C_Reconnect>(CMD_Reconnect),
        Push<S2C_ServerUpgrade>(CMD_ServerUpgrade),
        Push<S2C_ServerError>(CMD_ServerError),
        Unbound<void, S2C_ShouldReconnect>(CMD_ShouldReconnect),
        Exchange<C2S_HeartBeat, S2C_HeartBeat>(CMD_HeartBeat),
        Exchange<C2S_DataInit, S2C_DataInit>(CMD_DataInit),
        Unbound<void, S2c_ServerBoard>(CMD_ServerBoards),
        Exchange<C2S_AppleLogin, S2C_AppleLogin>(CMD_AppleLogin),
        Exchange<C2S_GoogleLogin, S2C_GoogleLogin>(CMD_GoogleLogin),
        Exchange<C2S_FacebookLogin, S2C_FacebookLogin>(CMD_FacebookLogin),
        Exchange<C2S_AppleLogout, S2C_AppleLogout>(CMD_AppleLogout),
        Exchange<C2S_GoogleLogout, S2C_GoogleLogout>(CMD_GoogleLogout),
        Exchange<C2S_FacebookLogout, S2C_FacebookLogout>(CMD_FacebookLogout),
        Push<S2C_ThirdAccountList>(CMD_ThirdAccountList),
        Push<S2C_ThirdAccountUpdate>(CMD_ThirdAccountUpdate),
        Exchange<C2S_CosPutToken, S2C_CosPutToken>(CMD_CosPutToken),
        Exchange<C2S_CosPullToken, S2C_CosPullToken>(CMD_CosPullToken),
        Exchange<C2S_UserArchieveOnline, S2C_UserArchieveOnline>(CMD_UserArchieveOnline),
        Unbound<C2S_PullAuditDB, S2C_PullAuditDB>(CMD_PullAuditDB),
        Unbound<C2S_PullPlayerDB, S2C_PullPlayerDB>(CMD_PullPlayerDB),
        Push<S2C_UserInfo>(CMD_UserInfo),
        Unbound<C2S_GenerateLive, S2C_GenerateLive>(CMD_GenerateLive),
        Push<S2C_UserStatistics>(CMD_UserStatistics),
        Exchange<C2S_SyncUserInfo, S2C_SyncUserInfo>(CMD_SyncUserInfo),
        Exchange<C2S_CollectionUpload, S2C_CollectionUpload>(CMD_CollectionUpload),
        Unbound<C2S_LogCoinUse, S2C_LogCoinUse>(CMD_LogCoinUse),
        Unbound<C2S_LogCoinGet, S2C_LogCoinGet>(CMD_LogCoinGet),
        Unbound<C2S_LogDiamondUse, S2C_LogDiamondUse>(CMD_LogDiamondUse),
        Unbound<C2S_LogDiamondGet, void>(CMD_LogDiamondGet),
        Exchange<C2S_LogGoodsUse, S2C_LogGoodsUse>(CMD_LogGoodsUse),
        Exchange<C2S_LogGoodsGet, S2C_LogGoodsGet>(CMD_LogGoodsGet),
        Exchange<C2S_LogBatch, S2C_LogBatch>(CMD_LOG_BATCH),
        Push<S2C_DataReady>(CMD_DataReady),
        Exchange<C2S_Tick, S2C_Tick>(CMD_Tick),
        Push<S2C_LocalReady>(CMD_LocalReady),
        Push<S2C_PlayerInfo>(CMD_PlayerInfo),
        Push<S2C_PlayerCounter>(CMD_PlayerCounter),
        Exchange<C2S_PlayerChangeLanguage, S2C_PlayerChangeLanguage>(CMD_PlayerChangeLanguage),
        Push<S2C_LevelUpdate>(CMD_LevelUpdate),
        Exchange<C2S_PlayerChangeName, S2C_PlayerChangeName>(CMD_PlayerChangeName),
        Exchange<C2S_PlayerSettingUpdate, S2C_PlayerSettingUpdate>(CMD_PlayerSettingUpdate),
        Push<S2C_PlayerStatistics>(CMD_PlayerStatistics),
        Push<S2C_BagInfo>(CMD_BagInfo),
        Push<S2C_BagUpdate>(CMD_BagUpdate),
        Push<S2C_UserFinishGuideInfo>(CMD_UserFinishGuideInfo),
        Exchange<C2S_UserFinishGuideUpdate, S2C_UserFinishGuideUpdate>(CMD_UserFinishGuideUpdate),
        Push<S2C_LuckySpinInfo>(CMD_LuckySpinInfo),
        Push<S2C_LuckySpinUpdate>(CMD_LuckySpinUpdate),
        Exchange<C2S_LuckySpinDraw, S2C_LuckySpinDraw>(CMD_LuckySpinDraw),
        Push<S2C_MailListInfo>(CMD_MailListInfo),
        Exchange<C2S_MailGetReward, S2C_MailGetReward>(CMD_MailGetReward),
        Push<S2C_MailListUpdate>(CMD_MailListUpdate),
        Exchange<C2S_PlayerChangeHead, S2C_PlayerChangeHead>(CMD_PlayerChangeHead),
        Exchange<C2S_PlayerChangeFrame, S2C_PlayerChangeFrame>(CMD_PlayerChangeFrame),
        Exchange<C2S_PlayerUnlockHead, S2C_PlayerUnlockHead>(CMD_PlayerUnlockHead),
        Exchange<C2S_PlayerUnlockFrame, S2C_PlayerUnlockFrame>(CMD_PlayerUnlockFrame),
        Push<S2C_HeadFrameInfo>(CMD_UpdateHeadFrameInfo),
        Push<S2C_LiveLimitUpdate>(CMD_LiveLimitUpdate),
        Push<S2C_DaySignInfo>(CMD_DaySignInfo),
        Exchange<C2S_DaySign, S2C_DaySign>(CMD_DaySign),
        Exchange<C2S_DaySignAccumulate, S2C_DaySignAccumulate>(CMD_DaySignAccumulate),
        Exchange<C2S_FloatAdsReward, S2C_FloatAdsReward>(CMD_FloatAdsReward),
        Push<S2C_HouseInfo>(CMD_HouseInfo),
        Exchange<C2S_AddHouseAcc, S2C_AddHouseAcc>(CMD_AddHouseAcc),
        Exchange<C2S_RemoveHouseAcc, S2C_RemoveHouseAcc>(CMD_RemoveHouseAcc),
        Exchange<C2S_BuyHouseAcc, S2C_BuyHouseAcc>(CMD_BuyHouseAcc),
        Push<S2C_HouseItemUpdate>(CMD_HouseItemUpdate),
        Push<S2C_CurrentHouseUpdate>(CMD_CurrentHouseUpdate),
        Push<S2C_HumanInfo>(CMD_HumanInfo),
        Exchange<C2S_AddHumanAcc, S2C_AddHumanAcc>(CMD_AddHumanAcc),
        Exchange<C2S_RemoveHumanAcc, S2C_RemoveHumanAcc>(CMD_RemoveHumanAcc),
        Exchange<C2S_BuyHumanAcc, S2C_BuyHumanAcc>(CMD_BuyHumanAcc),
        Push<S2C_HumanItemUpdate>(CMD_HumanItemUpdate),
        Push<S2C_CurrentHumanUpdate>(CMD_CurrentHumanUpdate),
        Exchange<C2S_CoverHumanAcc, S2C_CoverHumanAcc>(CMD_CoverHumanAcc),
        Push<S2C_DressTaskInfo>(CMD_DressTaskInfo),
        Push<S2C_DressTaskUpdate>(CMD_DressTaskUpdate),
        Exchange<C2S_DressTaskFinish, S2C_DressTaskFinish>(CMD_DressTaskFinish),
        Exchange<C2S_DressChapterFinish, S2C_DressChapterFinish>(CMD_DressChapterFinish),
        Exchange<C2S_StoreFiniteLiveGet, S2C_StoreFiniteLiveGet>(CMD_StoreFiniteLiveGet),
        Push<S2C_StoreData>(CMD_StoreData),
        Exchange<C2S_StoreBuy, S2C_StoreBuy>(CMD_StoreBuy),
        Exchange<C2S_StoreDailyItemRefresh, S2C_StoreDailyItemRefresh>(CMD_StoreDailyItemRefresh),
        Unbound<void, void>(CMD_StoreActivityUpdate),
        Push<S2C_InAppPurchaseResult>(CMD_InAppPurchaseResult),
        Push<S2C_PlayerGiftData>(CMD_PlayerGiftData),
        Push<S2C_LimitGiftData>(CMD_LimitGiftData),
        Push<S2C_LimitGiftUpdate>(CMD_LimitGiftUpdate),
        Push<S2C_LimitGiftFinish>(CMD_LimitGiftFinish),
        Unbound<void, void>(CMD_MailState),
        Push<S2C_ActivityList>(CMD_ActivityList),
        Push<S2C_FashionPassInfo>(CMD_FashionPassInfo),
        Exchange<C2S_FashionPassClaimReward, S2C_FashionPassClaimReward>(CMD_FashionPassClaimReward),
        Push<S2C_LevelPassInfo>(CMD_LevelPassInfo),
        Exchange<C2S_LevelPassGetReward, S2C_LevelPassGetReward>(CMD_LevelPassGetReward),
        Push<S2C_CollectionInfo>(CMD_CollectionInfo),
        Exchange<C2S_CollectionGetReward, S2C_CollectionGetReward>(CMD_CollectionGetReward),
        Push<S2C_CollectionUpdate>(CMD_CollectionUpdate),
        Push<S2C_ScrewInfo>(CMD_ScrewInfo),
        Exchange<C2S_ScrewLevelFinish, S2C_ScrewLevelFinish>(CMD_ScrewLevelFinish),
        Exchange<C2S_ScrewLevelStart, S2C_ScrewLevelStart>(CMD_ScrewLevelStart),
        Exchange<C2S_ScrewUseGoods, S2C_ScrewUseGoods>(CMD_ScrewUseGoods),
        Exchange<C2S_ScrewWinRewards, S2C_ScrewWinRewards>(CMD_ScrewWinRewards),
        Exchange<C2S_ScrewWinAdRewards, S2C_ScrewWinAdRewards>(CMD_ScrewWinAdRewards),
        Exchange<C2S_ScrewBuyTool, S2C_ScrewBuyTool>(CMD_ScrewBuyTool),
        Exchange<C2S_ScrewRevive, S2C_ScrewRevive>(CMD_ScrewRevive),
        Exchange<C2S_ScrewLevelFeature, S2C_ScrewLevelFeature>(CMD_ScrewLevelFeature),
        Exchange<C2S_ScrewLevelChest, S2C_ScrewLevelChest>(CMD_ScrewLevelChest),
        Exchange<C2S_ClaimGalleryReward, S2C_ClaimGalleryReward>(CMD_ClaimGalleryReward),
        Push<S2C_GalleryUpdate>(CMD_GalleryUpdate),
        Exchange<C2S_GetDiamondForPiggy, S2C_GetDiamondForPiggy>(CMD_GetDiamondForPiggy),
        Push<S2C_PiggyBankInfo>(CMD_PiggyBankInfo),
    };
    return routes;
}

// Takes a plain int, so a number that matches no enumerator can be asked for as well. The result
// points into the static table, not into the local span, and stays valid after the return.
const Route* FindRoute(int id) {
    const auto routes = AllRoutes();
    // Finds the first row whose id is not below the one asked for. With rows 10, 20 and 30, asking
    // for 20 or for 15 stops at row 20, and asking for 35 gives the end.
    const auto found = std::ranges::lower_bound(routes, id, {}, [](const Route& route) { return int{route.id}; });
    // The end must be ruled out before `found` is dereferenced. The comparison then tells a hit
    // from a near miss: 15 stopped at row 20, so the answer is null.
    return found != routes.end() && found->id == id ? &*found : nullptr;
}

} // namespace GameProto
