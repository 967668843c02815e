/*
 * Tells GameFuncMgr how each store function behaves, as a set of callbacks for showing, entering,
 * countdown and red point, plus the form it owns. Register only hands the callbacks over; they
 * read the cached data when they are called, so the answers follow later replies. For the gifts,
 * entering is defined through showing, which leaves canShow as the one condition to change. Rules
 * not named in a call keep their defaults.
 */
#include "GameLogic/Store/StoreRules.h"

#include "GameLogic/Manager/GameFuncMgr.h"
#include "GameLogic/Store/OfferDataHelpers.h"
#include "GameLogic/Store/StoreDataHelper.h"

namespace GameLogic::StoreRules {
namespace {

using Func = EGameFuncType;
using Form = EUIFormType;

/// A gift is entered whenever it may be shown.
std::function<bool()> WhileShown(Func gift) {
    // Asks GameFuncMgr at the time of the call instead of repeating the gift's condition, so the
    // two cannot drift apart. The gift is captured by value because the callback outlives this
    // function.
    return [gift] { return GameFuncMgr::IsCanShowFunction(gift); };
}

} // namespace

void Register() {
    using GameFuncMgr::SetRules;
    namespace Gift = GiftDataHelper;
    // A purchase ends canShow, and with it entry, even though secondsLeft goes on counting to the
    // end time.
    SetRules(Func::GiftNewPlayer, {.canShow = Gift::IsCanShowGiftNewPlayer,
                                   .canEnter = WhileShown(Func::GiftNewPlayer),
                                   .secondsLeft = Gift::GetGiftNewPlayerRemainSecond,
                                   .ownForm = Form::UIGiftNewPlayer});
    SetRules(Func::GiftEnergy, {.canShow = Gift::IsCanShowGiftEnergy,
                                .canEnter = WhileShown(Func::GiftEnergy),
                                .ownForm = Form::UIGiftEnergy});
    // The starter pack takes precedence: while it is open this gift is hidden even with all its
    // items in stock, and WhileShown blocks entry as well. The daily gift follows the same rule.
    SetRules(Func::GiftLuck, {.canShow = [] { return !Gift::IsCanShowGiftStarterPack() && Gift::IsCanShowGiftLuck(); },
                              .canEnter = WhileShown(Func::GiftLuck),
                              .ownForm = Form::UIGiftLuck});
    SetRules(Func::GiftDaily,
             {.canShow = [] { return !Gift::IsCanShowGiftStarterPack() && Gift::IsCanShowGiftDaily(); },
              .canEnter = WhileShown(Func::GiftDaily),
              .redPoint = Gift::IsNeedShowRedPoint_GiftDaily,
              .ownForm = Form::UIGiftDaily});
    SetRules(Func::GiftNoAd,
             {.canShow = Gift::IsCanShowGiftNoAd, .canEnter = WhileShown(Func::GiftNoAd), .ownForm = Form::UIGiftNoAd});
    SetRules(Func::GiftTravelPack, {.canShow = Gift::IsCanShowGiftTravelPack,
                                    .canEnter = WhileShown(Func::GiftTravelPack),
                                    .secondsLeft = Gift::GetGiftTravelPackRemainSecond,
                                    .ownForm = Form::UIGiftTravelPack});
    SetRules(Func::GiftStarterPack, {.canShow = Gift::IsCanShowGiftStarterPack,
                                     .canEnter = WhileShown(Func::GiftStarterPack),
                                     .secondsLeft = Gift::GetGiftStarterPackRemainSecond,
                                     .ownForm = Form::UIGiftStarterPack});
    SetRules(Func::LevelChest, {.canShow = Gift::IsCanShowLevelChest});
    // Unlike the gifts, no canEnter is given, so entry is not tied to canShow here.
    SetRules(Func::PiggyBank, {.canShow = PiggyBankDataHelper::IsCanShowPiggyBank,
                               .secondsLeft = PiggyBankDataHelper::GetPiggyBankRemainSecond,
                               .ownForm = Form::UIPiggyBank});
    // Neither has an entry of its own on the main screen.
    SetRules(Func::GiftVipCard, {.canShow = [] { return false; }, .canEnter = WhileShown(Func::GiftVipCard)});
    // The countdown covers the limited gifts of all tags and follows the one that ends soonest.
    SetRules(Func::LimitGift,
             {.canShow = [] { return false; }, .secondsLeft = LimitGiftDataHelper::GetRemainSecondsMin});
    // Only the red point is set here; whether the store can be entered is left to GameFuncMgr,
    // which StoreDataHelper asks in turn.
    SetRules(Func::Store, {.redPoint = StoreDataHelper::IsNeedShowRedPoint});
}

} // namespace GameLogic::StoreRules
