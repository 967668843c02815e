/*
 * Declares the functions that answer the client's requests locally, grouped by feature into
 * structs without data. Each takes one request message and, but for the guide update, returns the
 * matching reply message. They share BaseController, which offers the manager that owns the save,
 * and a helper that puts a reward into the reply and into the player's possession in one step. A
 * handler checks the request first, then changes the save, then fills in the reply.
 */
#pragma once

// The handlers of the local routes. Each runs inside a unit of work and returns its reply, which leaves after the
// pushes that the handler has caused. One that refuses has changed nothing.

#include "GameProto/Network/Messages.h"

namespace LocalStorage {

// Forward declarations are enough, since only references to these two appear below.
class LocalStorageManager;
class NetworkRedrector;

// Binds the handlers to their commands; the handlers marked below as having no route are left out.
void RegisterControllers(NetworkRedrector& redirector);

// Base for the shared helpers only. It has no virtual functions and no state, and the derived
// structs are used through their static functions.
class BaseController {
protected:
    // Returns the single manager; a handler should fetch its data through this at each request and
    // keep none of it in statics.
    static LocalStorageManager& Manager();
    /// Grants `reward` and shows it in `reply`.
    template <class Reply>
    static void Grant(Reply& reply, const Reward& reward, UsageType usage, std::string_view tag = {}) {
        *reply.mutable_reward() = reward;
        // The reply received its copy first, so the client is shown exactly the reward that is
        // granted. An empty reward goes the same way.
        AddReward(reward, usage, tag);
    }

private:
    // Private, so that a derived handler cannot grant a reward and forget to show it. One that has
    // already filled in the reply's reward calls the manager's AddReward() itself, as the level
    // pass does.
    static void AddReward(const Reward& reward, UsageType usage, std::string_view tag);
};

struct CollectionController : BaseController {
    static S2C_CollectionGetReward CollectionGetRewardHandler(const C2S_CollectionGetReward& request);
};

struct DaySignController : BaseController {
    // The reply also carries the signed-in state, which the accumulate form below leaves out.
    static S2C_DaySign DaySignHandler(const C2S_DaySign& request);
    static S2C_DaySignAccumulate DaySignAccumulateHandler(const C2S_DaySignAccumulate& request);
};

struct LevelPassController : BaseController {
    static S2C_LevelPassGetReward LevelPassGetRewardHandler(const C2S_LevelPassGetReward& request);
};

struct FashionPassController : BaseController {
    static S2C_FashionPassClaimReward FashionPassClaimRewardHandler(const C2S_FashionPassClaimReward& request);
};

// Both requests are passed to the manager, whose replies go back unchanged.
struct DressTaskController : BaseController {
    static S2C_DressTaskFinish OnDressTaskFinishHandler(const C2S_DressTaskFinish& request);
    static S2C_DressChapterFinish OnDressChapterFinishHandler(const C2S_DressChapterFinish& request);
};

struct PlayerInfoController : BaseController {
    static S2C_PlayerSettingUpdate PlayerSettingUpdateHandler(const C2S_PlayerSettingUpdate& request);
    // Returns nothing, so a caller cannot learn from a reply whether the step was stored.
    static void UserFinishGuideUpdateHandler(const C2S_UserFinishGuideUpdate& request);
    static S2C_PlayerChangeName OnPlayerChangeNameHandler(const C2S_PlayerChangeName& request);
    static S2C_PlayerChangeLanguage OnPlayerChangeLanguageHandler(const C2S_PlayerChangeLanguage& request);
    static S2C_PlayerChangeHead OnPlayerChangeHeadHandler(const C2S_PlayerChangeHead& request);
    static S2C_PlayerChangeFrame OnPlayerChangeHeadFrameHandler(const C2S_PlayerChangeFrame& request);
    static S2C_PlayerUnlockHead OnPlayerUnlockHeadHandler(const C2S_PlayerUnlockHead& request);
    static S2C_PlayerUnlockFrame OnPlayerUnlockHeadFrameHandler(const C2S_PlayerUnlockFrame& request);
};

struct LuckySpinController : BaseController {
    static S2C_LuckySpinDraw LuckySpinDrawHandler(const C2S_LuckySpinDraw& request);
};

struct MailController : BaseController {
    static S2C_MailGetReward MailGetRewardHandler(const C2S_MailGetReward& request);
};

struct StoreController : BaseController {
    static S2C_StoreBuy OnStoreBuyHandler(const C2S_StoreBuy& request);
    static S2C_StoreDailyItemRefresh OnStoreDailyItemRefreshHandler(const C2S_StoreDailyItemRefresh& request);
    static S2C_StoreFiniteLiveGet OnStoreFiniteLiveGetHandler(const C2S_StoreFiniteLiveGet& request);
};

// Adding and removing change the house item itself. Buying only extends the list of owned
// accessories and places nothing.
struct HouseController : BaseController {
    static S2C_AddHouseAcc OnAddHouseAcc(const C2S_AddHouseAcc& request);
    static S2C_RemoveHouseAcc OnRemoveHouseAcc(const C2S_RemoveHouseAcc& request);
    static S2C_BuyHouseAcc OnBuyHouseAcc(const C2S_BuyHouseAcc& request);
};

// Same split as for houses, with one more request that sets a whole outfit at once.
struct HumanController : BaseController {
    static S2C_AddHumanAcc OnAddHumanAcc(const C2S_AddHumanAcc& request);
    static S2C_RemoveHumanAcc OnRemoveHumanAcc(const C2S_RemoveHumanAcc& request);
    static S2C_BuyHumanAcc OnBuyHumanAcc(const C2S_BuyHumanAcc& request);
    static S2C_CoverHumanAcc OnCoverHumanAcc(const C2S_CoverHumanAcc& request);
};

struct GameController : BaseController {
    static S2C_FloatAdsReward FloatAdsRewardHandler(const C2S_FloatAdsReward& request);
    // The protocol has no route for what follows.
    static S2C_AddUsageCache AddUsageCacheHandler(const C2S_AddUsageCache& request);
    // Answers with the usage id alone, and does so whether or not that id was cached.
    static S2C_RemoveUsageCache RemoveUsageCacheHandler(const C2S_RemoveUsageCache& request);
};

struct ScrewController : BaseController {
    static S2C_ScrewLevelFinish ScrewFinishHandler(const C2S_ScrewLevelFinish& request);
    static S2C_ScrewUseGoods ScrewUseGoodsHandler(const C2S_ScrewUseGoods& request);
    static S2C_ScrewLevelStart ScrewStartHandler(const C2S_ScrewLevelStart& request);
    static S2C_ScrewWinRewards ScrewWinRewardsHandler(const C2S_ScrewWinRewards& request);
    static S2C_ScrewWinAdRewards ScrewWinAdRewardsHandler(const C2S_ScrewWinAdRewards& request);
    static S2C_ScrewBuyTool ScrewBuyToolHandler(const C2S_ScrewBuyTool& request);
    static S2C_ScrewRevive ScrewReviveHandler(const C2S_ScrewRevive& request);
    static S2C_ScrewLevelFeature ScrewLevelFeatureHandler(const C2S_ScrewLevelFeature& request);
    static S2C_ScrewLevelChest ScrewLevelChestHandler(const C2S_ScrewLevelChest& request);
};

struct GalleryController : BaseController {
    static S2C_ClaimGalleryReward GalleryClaimRewardHandler(const C2S_ClaimGalleryReward& request);
};

struct PiggyBankController : BaseController {
    static S2C_GetDiamondForPiggy GetDiamondForPiggyHandler(const C2S_GetDiamondForPiggy& request);
};

struct CommonTaskController : BaseController {
    // The protocol has no route for what follows.
    static S2C_DailyTaskGetReward DailyTaskGetRewardHandler(const C2S_DailyTaskGetReward& request);
};

} // namespace LocalStorage
