/*
 * Turns a tap on a tool's button into a claim for one of its goods, and the reply to that claim
 * into the tool's effect. OnClick sifts the taps, RequestUseGood marks the tool as in use and
 * sends the claim, OnUseGoods picks out the reply meant for this button, and ApplyTool acts once
 * the effect calls back. Init has to run before each attempt, because the lock, the limit and the
 * lesson are all judged by the level and the use count that it sets.
 */
#include "GameLogic/Screw/UI/ScrewToolBtn.h"

#include "GameBase/NodeExtension.h"
#include "GameLogic/Framework/UIExtension/UIExtension.h"
#include "GameLogic/Framework/UiMgr/UiMgr.h"
#include "GameLogic/Framework/Widgets/UIGray.h"
#include "GameLogic/Screw/LevelDirector.h"
#include "GameLogic/Screw/Rope/RopeManager.h"
#include "GameLogic/Screw/Rope/RopeTempOrder.h"
#include "GameLogic/Screw/ScrewSceneManager.h"
#include "GameLogic/Screw/UI/UIScrewBuyTool.h"
#include "GameLogic/Sound/SoundHelper.h"
#include "GameMain/Constant.h"
#include "GameProto/Network/GameData.h"
#include "GameProto/Network/NetworkManager.h"
#include "Platform/Ui/Text.h"

namespace GameLogic {

using RopeCommon::LevelToolType;

namespace {

constexpr int LessonLift = 1000;

} // namespace

REGISTER_COMPONENT(ScrewToolBtn);

void ScrewToolBtn::Describe(Fields& fields) {
    fields("goodId", _goodId)("limitClick", _limitClick)("lockLevel", _lockLevel)("uIGray", _uIGray);
    fields("unlockNode", _unlockNode)("lockNode", _lockNode)("lockTxt", _lockTxt);
    fields("addNode", _addNode)("numNode", _numNode)("numTxt", _numTxt);
    fields.Method("OnClick", this, &ScrewToolBtn::OnClick);
}

// Added once for the component, not in Init, which runs again for every attempt and would add them
// twice. The refresh event lets others update the count, as the unlock dialog does after its goods
// have flown in.
void ScrewToolBtn::OnAwake() {
    NetworkManager::AddEvent(CMD_ScrewUseGoods, this, &ScrewToolBtn::OnUseGoods);
    GameEvent::AddEventListener(Events::ScrewRefreshToolEvent, this, &ScrewToolBtn::Refresh);
}

// The use count is cleared before Refresh, which greys the button by it. With a lock level of 5,
// level 4 shows the lock and level 5 the tool.
void ScrewToolBtn::Init(int curLevel) {
    _curLevel = curLevel;
    _useCount = 0;
    NodeExtension::RemoveHighLight(GetNode());
    _unlockNode->SetActive(curLevel >= _lockLevel);
    _lockNode->SetActive(curLevel < _lockLevel);
    _lockTxt->SetText(LocalizationSet::FormatStringByKey("level/level_num", _lockLevel));
    Refresh();
}

void ScrewToolBtn::Refresh() {
    const int count = GameData::Instance().GetBagGoodsCount(GoodId());
    // With a limit of 1 the button turns grey after the first use; with 0 it never does. OnClick
    // tests the limit for itself.
    _uIGray->SetGray(IsLimitReached());
    _numTxt->SetText(std::to_string(count));
    _numNode->SetActive(count > 0);
    _addNode->SetActive(count < 1);
}

void ScrewToolBtn::UpBtnLayer(bool isUp) {
    if (_curLevel != _lockLevel)
        return;
    // Taken off first in both directions, so that lifting a button twice does not stack
    // highlights.
    NodeExtension::RemoveHighLight(GetNode());
    if (isUp)
        NodeExtension::HighLight(GetNode(), true, LessonLift, false, true);
    else
        GameEvent::Send(Events::ScrewClickToolBtnEvent);
}

void ScrewToolBtn::OnClick() {
    // Comes before every check, so that even a refused tap ends the lesson's hint.
    UpBtnLayer(false);
    const Ref<ScrewSceneManager> manager = ScrewSceneManager::Instance();
    if (!manager->IsLevelComplete() || !manager->Ropes()->CanClickUI())
        return;
    if (_curLevel < _lockLevel)
        return UiMgr::Toast(LocalizationSet::FormatStringByKey("comm_lockedtoast", _lockLevel));
    // Only a tap that gets this far starts the guard, and an ignored one does not prolong it: of
    // taps at 0, 0.4 and 0.6 seconds, the first and third count.
    if (_clickGuard.IsRunning())
        return;
    SoundHelper::PlayIconClick();
    _clickGuard = Timer::After(this, ClickGuardSeconds, [] {});

    const Ref<RopeTempOrder> row = manager->Ropes()->TempOrder();
    // The first case that holds wins, so an empty bag leads to the buying dialog before the limit
    // or the row is looked at. The hammer sends its claim only from its callback, when the screws
    // are chosen; the screws passed there are ignored, as OnUseGoods gets them from GrantHammer.
    if (GameData::Instance().GetBagGoodsCount(GoodId()) < 1)
        UIExtension::OpenUIForm(EUIFormType::UIScrewBuyTool, UIScrewBuyTool::Data{.goodId = GoodId()});
    else if (IsLimitReached() || (_goodId == LevelToolType::Coil && !row->CanAddSlot()))
        UiMgr::ToastKey("level/level_storage_full");
    else if (_goodId == LevelToolType::Clear && !row->CanClear())
        UiMgr::ToastKey("level/level_unavailable_now");
    else if (_goodId == LevelToolType::Hammer)
        manager->UseHammerTool([this](const std::vector<HammerScrewInfo>&) { RequestUseGood(); });
    else
        RequestUseGood();
}

void ScrewToolBtn::RequestUseGood() {
    const Ref<ScrewSceneManager> manager = ScrewSceneManager::Instance();
    // In use from now on: another tool's effect would cut this one short after it has been paid for.
    manager->Ropes()->UseToolFunc(_goodId, true);
    C2S_ScrewUseGoods request;
    request.set_levelid(manager->CurLevel());
    request.set_goodsid(GoodId());
    // A claim, so that one that could not be saved says so, as every claim does, instead of doing nothing.
    if (!NetworkManager::SendClaim(this, CMD_ScrewUseGoods, request))
        manager->Ropes()->UseToolFunc(_goodId, false);
}

void ScrewToolBtn::OnUseGoods(const S2C_ScrewUseGoods& reply) {
    const Ref<ScrewSceneManager> manager = ScrewSceneManager::Instance();
    // Every tool's button hears every reply to this command, so the goods id decides whose it is.
    if (reply.goodsid() != GoodId() || !manager->IsLevelComplete())
        return;
    if (reply.errcode() != 0)
        return manager->Ropes()->UseToolFunc(_goodId, false);
    // Copied into the callback, which runs after this method may have returned; empty for the
    // other tools.
    std::vector<HammerScrewInfo> hammeredScrews;
    if (_goodId == LevelToolType::Hammer)
        hammeredScrews = manager->Director()->GrantHammer();
    manager->UseGoodFunc(_goodId, [this, hammeredScrews] { ApplyTool(hammeredScrews); });
}

void ScrewToolBtn::ApplyTool(const std::vector<HammerScrewInfo>& hammeredScrews) {
    const Ref<ScrewSceneManager> manager = ScrewSceneManager::Instance();
    // Counted here and not at the tap, so that a refused claim uses up nothing of the limit.
    ++_useCount;
    // Null for goods that the statistics do not count.
    if (int* used = ScrewSceneManager::CountOf(manager->Statistics().toolsUsed, GoodId()))
        ++*used;
    if (_goodId == LevelToolType::Coil)
        manager->Ropes()->TempOrder()->OnUnlockTmp();
    else if (_goodId == LevelToolType::Clear)
        manager->Ropes()->ClearTmpOrder();
    else if (_goodId == LevelToolType::Hammer)
        manager->Ropes()->ClearBoardColor(hammeredScrews);
    else
        manager->Director()->UseLevelTool(GoodId(), true);
    // After the count has gone up, since the grey state depends on it.
    Refresh();
}

} // namespace GameLogic
