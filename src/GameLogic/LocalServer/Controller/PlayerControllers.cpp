// The requests of the profile and of dressing up.

#include "GameLogic/LocalServer/Controller/Controllers.h"

#include "GameLogic/LocalServer/Rules.h"
#include "GameProto/GenConfig/TbDressFurniture.h"
#include "GameProto/GenConfig/TbHumanAcc.h"

namespace LocalStorage {
namespace {

// Shared by houses and humans: `table` says what is for sale, `info` is the save row whose
// buyAccessoryList records what is owned. The checks run from the cheapest to the payment, so that
// nothing has changed when one of them refuses.
template <class Reply, class Request, class Table, class Info>
Reply BuyAccessory(const Request& request, const Table& table, SingleRow<Info>& info) {
    // Accessory and buy type are filled in before the first check, so that a refusal carries them
    // too.
    Reply reply;
    reply.set_accid(request.accid());
    reply.set_buytype(request.buytype());
    const auto* row = table.GetOrDefault(request.accid());
    if (!row)
        return Refused(reply, Param_Error, "Acc not exist");
    // An accessory needs a cost of at least 1 to be sold for diamonds: cost 50 passes, cost 0 is
    // refused. For an ad the cost does not matter, and any other buy type is refused.
    const bool withDiamonds = request.buytype() == Buy_TYPE_DIAMOND;
    if (withDiamonds ? row->Cost < 1 : request.buytype() != Buy_TYPE_AD)
        return Refused(reply, Param_Error, "BuyTypeError");
    // Buying something owned succeeds without payment and without a second entry in the list, so a
    // repeated request costs nothing.
    if (Holds(info->buyAccessoryList, row->Id))
        return reply;
    // Payment is the last step that can fail. For an ad the left side is false, and PayDiamonds()
    // is not called.
    if (withDiamonds && !LocalStorageManager::Instance().PayDiamonds(row->Cost, UsageCommon))
        return Refused(reply, Diamond_Not_Enough);
    info.Edit().buyAccessoryList.push_back(row->Id);
    return reply;
}

// A change of dress is answered first, and the new look pushed afterwards.
template <class Reply, class Request>
Reply ChangeHouse(const Request& request, bool (LocalHouseItem::*change)(int), const char* refusal) {
    // `change` is a member function of LocalHouseItem that returns false when it refuses the
    // accessory. It is called only when the house exists, and the null test below picks the
    // matching text.
    Reply reply;
    reply.set_houseid(request.houseid());
    reply.set_accid(request.accid());
    auto& manager = LocalStorageManager::Instance();
    LocalHouseItem* house = manager.GetHouseItem(request.houseid());
    if (!house || !(house->*change)(request.accid()))
        return Refused(reply, Param_Error, house ? refusal : "HouseId not exist");
    // The lambda copies the id and not the pointer, because it runs after this function has
    // returned.
    manager.Work().Defer([id = house->HouseId()] { ResponseUtils::SendResponseHouseItemUpdate(id); });
    return reply;
}

// Takes the reply by value, already holding the fields that differ between the callers, and adds
// the human id. `change` is called before this returns, so the callers' lambdas may capture their
// locals by reference.
template <class Reply, class Change>
Reply ChangeHuman(Reply reply, int humanId, Change change, const char* refusal) {
    reply.set_humanid(humanId);
    auto& manager = LocalStorageManager::Instance();
    LocalHumanItem* human = manager.GetHumanItem(humanId);
    if (!human || !change(*human))
        return Refused(reply, Param_Error, human ? refusal : "HumanId not exist");
    // Queued only after a successful change, so a refusal pushes no new look.
    manager.Work().Defer([humanId] { ResponseUtils::SendResponseHumanItemUpdate(humanId); });
    return reply;
}

} // namespace

S2C_PlayerSettingUpdate PlayerInfoController::PlayerSettingUpdateHandler(const C2S_PlayerSettingUpdate& request) {
    // The reply returns the setting as it was requested, not as read back from the player.
    Manager().Player().UpdateSetting(request.setting());
    S2C_PlayerSettingUpdate reply;
    reply.set_setting(request.setting());
    return reply;
}

void PlayerInfoController::UserFinishGuideUpdateHandler(const C2S_UserFinishGuideUpdate& request) {
    // Writes straight to the statistics row, with no check of the guide id here.
    Manager().Save().statistics.Edit().SetFinishGuide(request.guideid());
}

S2C_PlayerChangeName PlayerInfoController::OnPlayerChangeNameHandler(const C2S_PlayerChangeName& request) {
    return Manager().PlayerChangeName(request.playername());
}

S2C_PlayerChangeLanguage PlayerInfoController::OnPlayerChangeLanguageHandler(const C2S_PlayerChangeLanguage& request) {
    return Manager().PlayerChangeLanguage(request.lan());
}

S2C_PlayerChangeHead PlayerInfoController::OnPlayerChangeHeadHandler(const C2S_PlayerChangeHead& request) {
    return Manager().PlayerChangeHead(request.playerheadid());
}

S2C_PlayerChangeFrame PlayerInfoController::OnPlayerChangeHeadFrameHandler(const C2S_PlayerChangeFrame& request) {
    return Manager().PlayerChangeFrame(request.playerframeid());
}

S2C_PlayerUnlockHead PlayerInfoController::OnPlayerUnlockHeadHandler(const C2S_PlayerUnlockHead& request) {
    return Manager().PlayerUnlockHead(request.playerheadid());
}

S2C_PlayerUnlockFrame PlayerInfoController::OnPlayerUnlockHeadFrameHandler(const C2S_PlayerUnlockFrame& request) {
    return Manager().PlayerUnlockFrame(request.playerframeid());
}

S2C_DressTaskFinish DressTaskController::OnDressTaskFinishHandler(const C2S_DressTaskFinish& request) {
    // Task and chosen accessory are judged by the manager, which also builds the refusal.
    return Manager().DressTask_FinishTask(request.taskid(), request.selectaccid());
}

S2C_DressChapterFinish DressTaskController::OnDressChapterFinishHandler(const C2S_DressChapterFinish& request) {
    return Manager().DressTask_ChapterFinish(request.chapterid(), request.bonusadddiamond());
}

S2C_AddHouseAcc HouseController::OnAddHouseAcc(const C2S_AddHouseAcc& request) {
    return ChangeHouse<S2C_AddHouseAcc>(request, &LocalHouseItem::AddAcc, "AccId not allowed");
}

S2C_RemoveHouseAcc HouseController::OnRemoveHouseAcc(const C2S_RemoveHouseAcc& request) {
    return ChangeHouse<S2C_RemoveHouseAcc>(request, &LocalHouseItem::RemoveAcc, "AccId not exist");
}

S2C_BuyHouseAcc HouseController::OnBuyHouseAcc(const C2S_BuyHouseAcc& request) {
    // The price comes from the furniture table and the purchase goes into houseInfo; these two
    // arguments are all that sets this apart from the purchase for humans.
    return BuyAccessory<S2C_BuyHouseAcc>(request, Config().TbDressFurniture(), Manager().Save().houseInfo);
}

S2C_AddHumanAcc HumanController::OnAddHumanAcc(const C2S_AddHumanAcc& request) {
    S2C_AddHumanAcc reply;
    reply.set_accid(request.accid());
    // Returns the verdict of AddAcc(), which ChangeHuman() turns into either the push or the
    // refusal.
    const auto add = [&](LocalHumanItem& human) { return human.AddAcc(request.accid()); };
    return ChangeHuman(reply, request.humanid(), add, "AccId not allowed");
}

S2C_RemoveHumanAcc HumanController::OnRemoveHumanAcc(const C2S_RemoveHumanAcc& request) {
    S2C_RemoveHumanAcc reply;
    reply.set_accid(request.accid());
    const auto remove = [&](LocalHumanItem& human) { return human.RemoveAcc(request.accid()); };
    return ChangeHuman(reply, request.humanid(), remove, "AccId not exist");
}

S2C_BuyHumanAcc HumanController::OnBuyHumanAcc(const C2S_BuyHumanAcc& request) {
    return BuyAccessory<S2C_BuyHumanAcc>(request, Config().TbHumanAcc(), Manager().Save().humanInfo);
}

S2C_CoverHumanAcc HumanController::OnCoverHumanAcc(const C2S_CoverHumanAcc& request) {
    S2C_CoverHumanAcc reply;
    *reply.mutable_accessories() = request.accessories();
    // The message's repeated field is copied into a vector once, and the lambda below borrows it.
    // The reply lists the requested outfit even when it is refused.
    const std::vector<int> outfit(request.accessories().begin(), request.accessories().end());
    const auto cover = [&](LocalHumanItem& human) { return human.CoverAcc(outfit); };
    // ChangeHuman() works on its own copy, so its result has to be assigned back before the error
    // code is tested.
    reply = ChangeHuman(reply, request.humanid(), cover, "AccId not exist");
    // Only an accepted outfit clears the animation name. This is queued after the update of the
    // human and captures the id by value, since `request` may be gone when it runs.
    if (reply.errcode() == Ok)
        Manager().Work().Defer([id = request.humanid()] { Manager().ClearHumanSpIdleAnimName(id); });
    return reply;
}

} // namespace LocalStorage
