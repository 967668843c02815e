/*
 * Binds the commands of the client's protocol to the functions that answer them without the game
 * server, and gives those functions their one way to the save. RegisterControllers() hands the
 * redirector a table of command and handler. A request then runs through its handler, which reads
 * and changes the save through Manager() and returns the reply. The handlers are static and the
 * controllers hold no data, so whatever must last from one request to the next lives behind the
 * LocalStorageManager singleton.
 */
#include "GameLogic/LocalServer/Controller/Controllers.h"

#include "GameLogic/LocalServer/LocalStorageManager.h"
#include "GameLogic/LocalServer/NetworkRedrector.h"

namespace LocalStorage {

// A new route needs a line here as well as its declaration; a handler that is only declared is not
// reached by a command. Only function pointers are passed, so no controller object is created or
// has to outlive the redirector.
void RegisterControllers(NetworkRedrector& redirector) {
    redirector.RegisterHandler(CMD_CollectionGetReward, CollectionController::CollectionGetRewardHandler);
    redirector.RegisterHandler(CMD_DaySign, DaySignController::DaySignHandler);
    redirector.RegisterHandler(CMD_DaySignAccumulate, DaySignController::DaySignAccumulateHandler);
    redirector.RegisterHandler(CMD_LevelPassGetReward, LevelPassController::LevelPassGetRewardHandler);
    redirector.RegisterHandler(CMD_FashionPassClaimReward, FashionPassController::FashionPassClaimRewardHandler);
    redirector.RegisterHandler(CMD_DressTaskFinish, DressTaskController::OnDressTaskFinishHandler);
    redirector.RegisterHandler(CMD_DressChapterFinish, DressTaskController::OnDressChapterFinishHandler);
    redirector.RegisterHandler(CMD_PlayerSettingUpdate, PlayerInfoController::PlayerSettingUpdateHandler);
    // The one handler in this table that returns void: finishing a guide step has no reply
    // message.
    redirector.RegisterHandler(CMD_UserFinishGuideUpdate, PlayerInfoController::UserFinishGuideUpdateHandler);
    redirector.RegisterHandler(CMD_PlayerChangeName, PlayerInfoController::OnPlayerChangeNameHandler);
    redirector.RegisterHandler(CMD_PlayerChangeLanguage, PlayerInfoController::OnPlayerChangeLanguageHandler);
    redirector.RegisterHandler(CMD_PlayerChangeHead, PlayerInfoController::OnPlayerChangeHeadHandler);
    // Handler names do not follow the command names closely, so match a pair by the request type:
    // CMD_PlayerChangeFrame belongs to the handler that takes C2S_PlayerChangeFrame.
    redirector.RegisterHandler(CMD_PlayerChangeFrame, PlayerInfoController::OnPlayerChangeHeadFrameHandler);
    redirector.RegisterHandler(CMD_PlayerUnlockHead, PlayerInfoController::OnPlayerUnlockHeadHandler);
    redirector.RegisterHandler(CMD_PlayerUnlockFrame, PlayerInfoController::OnPlayerUnlockHeadFrameHandler);
    redirector.RegisterHandler(CMD_LuckySpinDraw, LuckySpinController::LuckySpinDrawHandler);
    redirector.RegisterHandler(CMD_MailGetReward, MailController::MailGetRewardHandler);
    redirector.RegisterHandler(CMD_StoreBuy, StoreController::OnStoreBuyHandler);
    redirector.RegisterHandler(CMD_StoreDailyItemRefresh, StoreController::OnStoreDailyItemRefreshHandler);
    redirector.RegisterHandler(CMD_StoreFiniteLiveGet, StoreController::OnStoreFiniteLiveGetHandler);
    redirector.RegisterHandler(CMD_AddHouseAcc, HouseController::OnAddHouseAcc);
    redirector.RegisterHandler(CMD_RemoveHouseAcc, HouseController::OnRemoveHouseAcc);
    redirector.RegisterHandler(CMD_BuyHouseAcc, HouseController::OnBuyHouseAcc);
    redirector.RegisterHandler(CMD_AddHumanAcc, HumanController::OnAddHumanAcc);
    redirector.RegisterHandler(CMD_RemoveHumanAcc, HumanController::OnRemoveHumanAcc);
    redirector.RegisterHandler(CMD_BuyHumanAcc, HumanController::OnBuyHumanAcc);
    redirector.RegisterHandler(CMD_CoverHumanAcc, HumanController::OnCoverHumanAcc);
    redirector.RegisterHandler(CMD_FloatAdsReward, GameController::FloatAdsRewardHandler);
    redirector.RegisterHandler(CMD_ScrewLevelFinish, ScrewController::ScrewFinishHandler);
    redirector.RegisterHandler(CMD_ScrewUseGoods, ScrewController::ScrewUseGoodsHandler);
    redirector.RegisterHandler(CMD_ScrewLevelStart, ScrewController::ScrewStartHandler);
    redirector.RegisterHandler(CMD_ScrewWinRewards, ScrewController::ScrewWinRewardsHandler);
    redirector.RegisterHandler(CMD_ScrewWinAdRewards, ScrewController::ScrewWinAdRewardsHandler);
    redirector.RegisterHandler(CMD_ScrewBuyTool, ScrewController::ScrewBuyToolHandler);
    redirector.RegisterHandler(CMD_ScrewRevive, ScrewController::ScrewReviveHandler);
    redirector.RegisterHandler(CMD_ScrewLevelFeature, ScrewController::ScrewLevelFeatureHandler);
    redirector.RegisterHandler(CMD_ScrewLevelChest, ScrewController::ScrewLevelChestHandler);
    redirector.RegisterHandler(CMD_ClaimGalleryReward, GalleryController::GalleryClaimRewardHandler);
    redirector.RegisterHandler(CMD_GetDiamondForPiggy, PiggyBankController::GetDiamondForPiggyHandler);
}

// Defined here and not in the header, so that the header gets by with a forward declaration of the
// manager.
LocalStorageManager& BaseController::Manager() {
    return LocalStorageManager::Instance();
}

// Out of line for the same reason: the Grant() template in the header calls it, and would
// otherwise need the manager's full definition wherever a handler is compiled.
void BaseController::AddReward(const Reward& reward, UsageType usage, std::string_view tag) {
    Manager().AddReward(reward, usage, tag);
}

} // namespace LocalStorage
