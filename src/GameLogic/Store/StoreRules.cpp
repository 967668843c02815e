#include "GameLogic/Store/StoreRules.h"

#include "GameLogic/Manager/GameFuncMgr.h"
#include "GameLogic/Store/OfferDataHelpers.h"
#include "GameLogic/Store/StoreDataHelper.h"

namespace GameLogic::StoreRules {

void Register() {
    using Func = EGameFuncType;
    using GameFuncMgr::SetRules;
    namespace Gift = GiftDataHelper;
    SetRules(Func::GiftNewPlayer,
             {.canShow = Gift::IsCanShowGiftNewPlayer, .secondsLeft = Gift::GetGiftNewPlayerRemainSecond});
    SetRules(Func::GiftEnergy, {.canShow = Gift::IsCanShowGiftEnergy});
    SetRules(Func::GiftLuck,
             {.canShow = [] { return !Gift::IsCanShowGiftStarterPack() && Gift::IsCanShowGiftLuck(); }});
    SetRules(Func::GiftDaily,
             {.canShow = [] { return !Gift::IsCanShowGiftStarterPack() && Gift::IsCanShowGiftDaily(); },
              .redPoint = Gift::IsNeedShowRedPoint_GiftDaily});
    SetRules(Func::GiftNoAd, {.canShow = Gift::IsCanShowGiftNoAd});
    SetRules(Func::GiftTravelPack,
             {.canShow = Gift::IsCanShowGiftTravelPack, .secondsLeft = Gift::GetGiftTravelPackRemainSecond});
    SetRules(Func::GiftStarterPack,
             {.canShow = Gift::IsCanShowGiftStarterPack, .secondsLeft = Gift::GetGiftStarterPackRemainSecond});
    SetRules(Func::LevelChest, {.canShow = Gift::IsCanShowLevelChest});
    SetRules(Func::PiggyBank, {.canShow = PiggyBankDataHelper::IsCanShowPiggyBank,
                               .secondsLeft = PiggyBankDataHelper::GetPiggyBankRemainSecond});
    // Neither has an entry of its own on the main screen.
    SetRules(Func::GiftVipCard, {.canShow = [] { return false; }});
    SetRules(Func::LimitGift,
             {.canShow = [] { return false; }, .secondsLeft = LimitGiftDataHelper::GetRemainSecondsMin});
    SetRules(Func::Store, {.redPoint = StoreDataHelper::IsNeedShowRedPoint});
}

} // namespace GameLogic::StoreRules
