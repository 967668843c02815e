/*
 * Shows the chapter's open tasks as markers over the home scene and takes a tapped one from the
 * cost check to the server request. The panel clones a marker for each task from one of two
 * prototypes; the marker finds its mount, follows it every frame and reports taps through a
 * callback. An accepted tap runs in a fixed order: coin flight, exit animation, then DoTask, which
 * closes the panel and gives the dressing screen a callback that sends the finished task. The
 * steps after the close therefore rely on the task's id and static methods, not on the panel. The
 * coin text is refreshed apart from this, on each update, less what is still in flight.
 */
#include "GameLogic/Dressing/GameTask/UIMissionPanel.h"

#include "GameLogic/Anim/AnimManager.h"
#include "GameLogic/Camera/CameraHelper.h"
#include "GameLogic/Dressing/DressUp/DressFormData.h"
#include "GameLogic/Dressing/GameTask/GTaskMgr.h"
#include "GameLogic/Dressing/GameTask/HomeModels.h"
#include "GameLogic/Dressing/House/HouseRender.h"
#include "GameLogic/Dressing/House/HouseRenderMgr.h"
#include "GameLogic/Dressing/Human/HumanRender.h"
#include "GameLogic/Dressing/Human/HumanRenderMgr.h"
#include "GameLogic/Framework/Common/CurrencyDialogs.h"
#include "GameLogic/Framework/UIExtension/UIExtension.h"
#include "GameLogic/Framework/UiMgr/UiMgr.h"
#include "GameLogic/Framework/Widgets/ProgressBar.h"
#include "GameLogic/Guide/NewUserGuideConfig.h"
#include "GameLogic/Guide/NewUserGuideManager.h"
#include "GameLogic/Manager/GameFuncMgr.h"
#include "GameLogic/Sound/SoundHelper.h"
#include "GameLogic/Utility/ResourceHelper.h"
#include "GameMain/Constant.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/Network/GameData.h"
#include "GameProto/Network/NetworkManager.h"
#include "Platform/Animation/Animator.h"
#include "Platform/Render/Renderer.h"
#include "Platform/Tween/Tweens.h"
#include "Platform/Ui/Canvas.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/Text.h"

namespace GameLogic {
namespace {

constexpr float ShowSeconds = 0.3f;
// Less than CoinFlySeconds, so the tapped marker dings at 0.8 s, shortly before the 1 s of the
// flight are over.
constexpr float DingDelay = 0.8f;
constexpr float CoinFlySeconds = 1;
constexpr float SendCoverSeconds = 2;
/// Narrower marker areas than this shrink the markers.
constexpr float NarrowRatio = 0.5f;
/// How far a marker's tip reaches below its body.
constexpr float TipHeight = 24;

/// The accessory or piece of furniture that a task gives when nobody chooses.
int FirstOffer(const DRDressTask& task) {
    // The character's row is preferred when both exist. With no row, or with an empty list, the
    // answer is 0.
    const DRDressTaskHuman* human = DRDressTaskExtends::GetHumanRow(task);
    const DRDressTaskHouse* house = DRDressTaskExtends::GetHouseRow(task);
    const std::vector<int>* skins = human ? &human->Skins : house ? &house->Skins : nullptr;
    return skins && !skins->empty() ? skins->front() : 0;
}

} // namespace

// ---- A marker -------------------------------------------------------------------------------------------------------

void UIMissionItem::Describe(Fields& fields) {
    fields("iconImage", _iconImage)("leftCost", _leftCost)("leftText", _leftText)("rightCost", _rightCost);
    fields("rightText", _rightText)("dir", _dir)("costTrans", _costTrans)("lightEffect", _lightEffect);
    fields("finger", _finger)("animator", _animator);
    fields.Method("OnClickBtn", this, &UIMissionItem::OnClickBtn);
}

// RefreshView must come last: it reads the new task and may start following a mount. The follower
// is emptied before it, so a marker whose mount is not found does not keep an old one. Whether the
// coins suffice is decided once, here; the glow and CanFinish do not change when the player's
// coins do.
void UIMissionItem::SetDataProvider(const DRDressTask* task, ClickAction clickCallBack) {
    _data = task;
    _clickEvent = std::move(clickCallBack);
    _canFinish = task && GameData::IsCoinFull(task->CostCoin);
    _lightEffect->SetActive(_canFinish);
    _finger->SetActive(false);
    _animator->Rebind();
    _follower.Reset();
    RefreshView();
}

void UIMissionItem::Follow(Ref<Node> mount, bool isLeft) {
    if (!_data || !mount)
        return;
    _follower.Reset(std::move(mount));
    _iconImage->SetSprite(ResourceHelper::LoadSprite(_data->IconAtlas, _data->Icon));
    // Only the side the mount asks for. ShowCostInside may show the other one, which is why both
    // texts are filled below.
    _costOnLeft = isLeft;
    _leftCost->SetActive(isLeft);
    _rightCost->SetActive(!isLeft);
    _leftText->SetText(fmt::format("{0}", _data->CostCoin));
    _rightText->SetText(fmt::format("{0}", _data->CostCoin));
    // Places the marker at once instead of leaving it at the prototype's position until the next
    // Update.
    UpdateFollowPoint();
}

void UIMissionItem::UpdateFollowPoint() {
    // The follower goes first; the limits below then correct the position it has set.
    _follower.Update(GetNode(), *_dir);
    // On a screen wider than the house's framing, a mount near the ceiling or the floor would put its marker under a
    // band, where no tap reaches it: it stays at the band's edge instead, its tip still turned to the mount.
    Node& self = GetNode();
    const Ref<Node> parent = self.Parent();
    if (!parent)
        return;
    const Rect area = parent->LocalRect();
    const Rect own = self.LocalRect();
    // Limits for the marker's origin, not its edges, hence the subtraction of its own rectangle.
    // With an area from -500 to 500 in y, a bottom band of 100, a top band of 80 and a marker from
    // -40 to 40, the lowest y is -500 + 100 + 40 + 24 = -336 and the highest is 500 - 80 - 40 =
    // 380. The tip counts only at the bottom.
    const Vec2 low{area.min.x - own.min.x, area.min.y + _clearBottom - own.min.y + TipHeight};
    const Vec2 high{area.max.x - own.max.x, area.max.y - _clearTop - own.max.y};
    // In an area too small for the marker and the bands, low would pass high, and a clamp has no
    // defined result then. The marker keeps the follower's position.
    if (low.x <= high.x && low.y <= high.y) {
        const Vec2 position = self.LocalPosition();
        const Vec2 kept = glm::clamp(position, low, high);
        if (kept != position)
            self.SetLocalPosition(kept);
    }
    // Takes the position after the clamp, since a marker moved in from the side may have room for
    // its cost again.
    ShowCostInside(self.LocalPosition().x, area);
}

void UIMissionItem::ShowCostInside(float x, const Rect& area) {
    // A mount near the screen's side would push its cost off the screen, half its number unread: the cost then shows
    // on the marker's other side, where it fits. Measured at rest, so that the marker's bounce never flips it.
    const float leftEdge = x + _leftCost->LocalPosition().x + _leftCost->LocalRect().min.x;
    const float rightEdge = x + _rightCost->LocalPosition().x + _rightCost->LocalRect().max.x;
    // Starts from the mount's side each time, so the cost returns there as soon as it fits.
    // Example: the area begins at x = -375, the marker is at -300 and the left cost reaches 100
    // further left, to -400. That is outside, so the cost moves right if the right one ends within
    // the area. When neither side fits, the mount's side stays.
    bool onLeft = _costOnLeft;
    if (onLeft && leftEdge < area.min.x && rightEdge <= area.max.x)
        onLeft = false;
    else if (!onLeft && rightEdge > area.max.x && leftEdge >= area.min.x)
        onLeft = true;
    // This runs every frame, so the nodes are switched only when their state differs.
    if (_leftCost->ActiveSelf() != onLeft)
        _leftCost->SetActive(onLeft);
    if (_rightCost->ActiveSelf() == onLeft)
        _rightCost->SetActive(!onLeft);
}

void UIMissionItem::ShowFinger() {
    _finger->SetActive(true);
}

void UIMissionItem::HideLightEffect() {
    _finger->SetActive(false);
    _lightEffect->SetActive(false);
}

void UIMissionItem::ResetLightOrderLayer(int orderLayer) {
    // A marker that the player cannot afford has its glow switched off, and its renderers are to
    // be found all the same.
    for (const Ref<Renderer>& renderer : _lightEffect->GetComponentsInChildren<Renderer>(Inactive::Include))
        renderer->SetSortingOrder(orderLayer);
}

void UIMissionItem::PlayEnterAnim() {
    _animator->Play("EnterAnim");
}

void UIMissionItem::PlayDingAnim() {
    _animator->Play("Ding");
}

void UIMissionItem::PlayExitAnim(std::function<void()> action) {
    Coroutine::Start(this, ExitCo(std::move(action)));
}

// Play comes before the length is read, because the wait is taken from the animation that is
// current then. The length is cut to whole milliseconds: 0.3337 s waits 0.333 s. An empty action
// is allowed and just ends the wait.
Task<> UIMissionItem::ExitCo(std::function<void()> action) {
    _animator->Play("ExitAnim");
    const auto milliseconds = static_cast<int>(std::floor(_animator->CurrentLength() * 1000));
    co_await Delay(static_cast<float>(milliseconds) / 1000);
    if (action)
        action();
}

void UIMissionItem::OnClickBtn() {
    SoundHelper::PlayIconClick();
    if (_clickEvent)
        _clickEvent(*this);
}

// Each step yields null when the one before it did, so a missing row, manager, render or mount
// ends in no call to Follow. The marker then has no mount, and its icon and cost stay as the
// prototype had them.
void HumanMissionItem::RefreshView() {
    const DRDressTaskHuman* row = GetData() ? DRDressTaskExtends::GetHumanRow(*GetData()) : nullptr;
    const Ref<HumanRenderMgr> mgr = row ? HumanRenderMgr::Instance() : Ref<HumanRenderMgr>();
    const Ref<HumanRender> render = mgr ? mgr->HumanRender() : Ref<HumanRender>();
    if (const Ref<HumanTaskMount> mount = render ? render->GetTaskMount(row->TaskMountName) : Ref<HumanTaskMount>())
        Follow(Ref<Node>(mount->GetNode()), mount->isLeft);
}

// The same chain as for the character, through the house's row and render.
void HouseMissionItem::RefreshView() {
    const DRDressTaskHouse* row = GetData() ? DRDressTaskExtends::GetHouseRow(*GetData()) : nullptr;
    const Ref<HouseRenderMgr> mgr = row ? HouseRenderMgr::Instance() : Ref<HouseRenderMgr>();
    const Ref<HouseRender> render = mgr ? mgr->HouseRender : Ref<HouseRender>();
    if (const Ref<HouseTaskMount> mount = render ? render->GetTaskMount(row->TaskMountName) : Ref<HouseTaskMount>())
        Follow(Ref<Node>(mount->GetNode()), mount->isLeft);
}

REGISTER_COMPONENT(UIMissionItem);
REGISTER_COMPONENT(HumanMissionItem);
REGISTER_COMPONENT(HouseMissionItem);

// ---- The panel ------------------------------------------------------------------------------------------------------

void UIMissionPanel::Describe(Fields& fields) {
    UGuiForm::Describe(fields);
    fields("top", _top)("bottom", _bottom)("bottomCanvasGroup", _bottomCanvasGroup)("coinText", _coinText);
    fields("coinImg", _coinImg)("progressBar", _progressBar)("humanDressBtn", _humanDressBtn);
    fields("houseDressBtn", _houseDressBtn)("missionRoot", _missionRoot)("animMask", _animMask);
    fields("humanMission", _humanMission)("houseMission", _houseMission);
    fields.Method("OnClickCloseBtn", this, &UIMissionPanel::OnClickCloseBtn);
    fields.Method("OnClickHumanDressBtn", this, &UIMissionPanel::OnClickHumanDressBtn);
    fields.Method("OnClickHouseDressBtn", this, &UIMissionPanel::OnClickHouseDressBtn);
}

void UIMissionPanel::OnInit(const UserData& userData) {
    UGuiForm::OnInit(userData);
    // The prototypes serve only as sources for the clones, which RefreshView activates one by one.
    _humanMission->GetNode().SetActive(false);
    _houseMission->GetNode().SetActive(false);
    const Vec2 size = _missionRoot->Size();
    // A root of 400 by 1000 has a ratio of 0.4 and scales its markers to 0.9. At 0.5 the formula
    // reaches 1, so there is no jump at the limit. A root without height counts as ratio 1 and is
    // not scaled.
    const float ratio = size.y > 0 ? size.x / size.y : 1;
    _missionRoot->SetLocalScale(ratio < NarrowRatio ? ratio + NarrowRatio : 1);
}

void UIMissionPanel::OnOpen(const UserData& userData) {
    UGuiForm::OnOpen(userData);
    _animMask->SetActive(false);
    UiMgr::SetUIMainVisible(false);
    RefreshView();
    // The reply serves only as a signal: the amount shown is read from GameData. Failed replies
    // and those without coins are passed over.
    NetworkManager::AddEvent(CMD_PlayerCounter, Opening(), [this](const S2C_PlayerCounter& reply) {
        if (reply.errcode() == 0 && reply.counter().has_coin())
            RefreshCoin();
    });
    // A level-up over the tasks pays coins that its flight brings: until it lands they are not shown here either.
    _heldCoins.Follow(Opening(), [this] { RefreshCoin(); });
    GameEvent::AddEventListener(Events::TaskPanelShowAnim, Opening(), [this] { PlayShowAnim(); });
    // Brings back the bottom band that the branch for an unfinished guide hides below. The end of
    // any other type of guide changes nothing.
    GameEvent::AddEventListener(Events::NewUserGuideEnd, Opening(), [this](const NewUserGuideData& guide) {
        if (guide.guideType == NewUserGuideType::Must)
            UIExtension::ShowGroup(*_bottomCanvasGroup, true);
    });
    if (NewUserGuideManager::IsFinishMustGuide()) {
        PlayShowAnim();
    } else {
        // The guide shows the panel when its step comes.
        UIExtension::ShowGroup(*CanvasGroup(), false);
        UIExtension::ShowGroup(*_bottomCanvasGroup, false);
        _missionRoot->SetActive(false);
    }
}

void UIMissionPanel::OnClose(bool isShutdown, const UserData& userData) {
    UGuiForm::OnClose(isShutdown, userData);
    // Undoes what the guide's branch in OnOpen hid. PlayShowAnim does not touch the bottom group,
    // so without this a panel closed in mid-guide could open later with its bottom band still
    // hidden.
    UIExtension::ShowGroup(*CanvasGroup(), true);
    UIExtension::ShowGroup(*_bottomCanvasGroup, true);
}

// The glows carry a sorting order of their own, so they must be told whenever the form moves to
// another depth.
void UIMissionPanel::OnDepthChanged(int uiGroupDepth, int depthInUIGroup) {
    UGuiForm::OnDepthChanged(uiGroupDepth, depthInUIGroup);
    for (const Ref<UIMissionItem>& item : _missionItems)
        if (item)
            item->ResetLightOrderLayer(Depth());
}

void UIMissionPanel::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    UGuiForm::OnUpdate(elapseSeconds, realElapseSeconds);
    // What is still to come changes with other screens, such as a level that a task brought, whose dialog opens over
    // the tasks a frame or two after them.
    RefreshCoin();
}

// Shows the player's coins less those still on their way, never below zero. With 500 coins, 80
// held by a dialog and 20 still to come from the top view, the text is 400; with 50 coins and the
// same 100 held it is 0. Without player data the old text stays. As this runs on every update, the
// text is set only when it differs.
void UIMissionPanel::RefreshCoin() {
    const auto player = GameData::Instance().GetPlayerInfo();
    if (!player)
        return;
    const int held = _heldCoins.Amount() + UiMgr::TopViewStillToCome(RewardType::Coin);
    const std::string shown = std::to_string(std::max(player->counter().coin() - held, 0));
    if (_coinText->GetText() != shown)
        _coinText->SetText(shown);
}

void UIMissionPanel::RefreshView() {
    RefreshCoin();
    _humanDressBtn->SetActive(GameFuncMgr::IsCanShowFunction(EGameFuncType::HumanDress));
    _houseDressBtn->SetActive(GameFuncMgr::IsCanShowFunction(EGameFuncType::HouseDress));

    // The references go before their nodes do. Everything under the root is destroyed, so the two
    // prototypes must lie elsewhere, or there would be nothing left to clone.
    _missionItems.clear();
    for (const Ref<Node>& child : _missionRoot->Children())
        child->Destroy();
    std::vector<const DRDressTask*> tasks = GTaskMgr::GetBeautyTaskList();
    // Cheapest first, which ShowFinger counts on; tasks of equal cost keep the order of the task
    // list.
    std::ranges::stable_sort(tasks, {}, &DRDressTask::CostCoin);
    // The bands are measured outside the scaled root but the markers are placed inside it, so
    // heights are divided by its scale: a band of 180 takes 200 units at scale 0.9. A scale of
    // zero or less is replaced by 1 to keep the division valid.
    const float scale = _missionRoot->LocalScale().y > 0 ? _missionRoot->LocalScale().y : 1;
    for (const DRDressTask* task : tasks) {
        // Every type other than Human gets the house's marker.
        const UIMissionItem& prototype = task->TaskType == EDressTaskType::Human ? *_humanMission : *_houseMission;
        const Ref<Node> node = prototype.GetNode().Clone(_missionRoot);
        node->SetName(std::to_string(task->Id));
        node->SetActive(true);
        const Ref<UIMissionItem> item = node->GetComponent<UIMissionItem>();
        item->SetDataProvider(task, [this](UIMissionItem& tapped) { OnClickGetCallBack(tapped); });
        // SetDataProvider has already placed the marker without knowing the bands; its next Update
        // applies them.
        item->KeepClearOfBands(_top->Size().y / scale, _bottom->Size().y / scale);
        item->ResetLightOrderLayer(Depth());
        _missionItems.push_back(item);
    }
    // Needs the finished list, as it chooses among all the markers.
    ShowFinger();

    const GTaskMgr::ChapterProgress progress = GTaskMgr::GetChapterTaskFinishPercent();
    _progressBar->SetProgress(progress.Fraction());
    _progressBar->ShowText(fmt::format("{0}/{1}", progress.finishCnt, progress.totalCnt));
}

void UIMissionPanel::ShowFinger() {
    if (!GTaskMgr::IsShowFinger() || _missionItems.empty())
        return;
    // In the sorted list the first affordable marker is also the cheapest. If the player can
    // afford none, the first marker gets the finger.
    const auto affordable = std::ranges::find_if(_missionItems, [](const auto& item) { return item->CanFinish(); });
    (affordable != _missionItems.end() ? *affordable : _missionItems.front())->ShowFinger();
}

void UIMissionPanel::PlayShowAnim() {
    // An earlier run must stop first, or two sequences would move the same bands.
    _sequence.Kill();
    _missionRoot->SetActive(true);
    _animMask->SetActive(true);
    UIExtension::ShowGroup(*CanvasGroup(), true);
    // Each band starts out of place by its own height: a top band of 120 starts at y = 120, a
    // bottom band of 120 at -120. Both slide to 0 side by side in 0.3 s, and the mask goes when
    // they arrive.
    _top->SetAnchoredPosition({_top->AnchoredPosition().x, _top->Size().y});
    _bottom->SetAnchoredPosition({_bottom->AnchoredPosition().x, -_bottom->Size().y});
    _sequence = Tweens::Sequence(Opening())
                    .Append(Tweens::AnchorPosY(_top, 0, ShowSeconds))
                    .Join(Tweens::AnchorPosY(_bottom, 0, ShowSeconds))
                    .OnComplete([this] { _animMask->SetActive(false); });
    for (const Ref<UIMissionItem>& item : _missionItems)
        item->PlayEnterAnim();
}

// All checks come before any visible change, so a refused tap leaves the markers as they were. The
// order is coins, then goods, then the task manager's own verdict; the first that fails ends the
// tap. The click event is sent even for a tap that is then refused.
void UIMissionPanel::OnClickGetCallBack(UIMissionItem& item) {
    const DRDressTask* task = item.GetData();
    if (!task)
        return;
    GameEvent::Send(Events::ClickTaskItem);
    const int need = GTaskMgr::GetBeautyTaskCostCoin(*task);
    if (!GameData::IsCoinFull(need)) {
        // The two zeros say that no goods are asked for, only coins.
        ShowCoinNotEnough(0, 0, need);
        return;
    }
    if (const std::optional<GoodsCost> goods = GTaskMgr::BeautyIsCostGoods(*task); goods && !goods->IsFull()) {
        ShowCoinNotEnough(goods->goodId, goods->needCnt, need);
        return;
    }
    if (!GTaskMgr::IsCanFinishTask(*task, true))
        return;

    // Every marker loses its glow and finger, not just the tapped one.
    for (const Ref<UIMissionItem>& marker : _missionItems)
        marker->HideLightEffect();
    // Stays up through the flight and the exit animation, until goOn takes it down.
    _animMask->SetActive(true);
    _dingSequence.Kill();
    // The callbacks below run later, when the marker may be gone. They hold this Ref and test it,
    // instead of keeping the reference that was passed in.
    const Ref<UIMissionItem> tapped = item;
    _dingSequence = Tweens::Sequence(Opening()).AppendInterval(DingDelay).AppendCallback([tapped] {
        if (tapped)
            tapped->PlayDingAnim();
    });
    // Shared by both ways on: after the exit animation when the coins fly, or at once when they do
    // not.
    const auto goOn = [this, tapped] {
        if (tapped)
            DoTask(*tapped);
        _animMask->SetActive(false);
    };
    const bool flies =
        AnimManager::Instance().PlayCoinFly(item.GetCostIconTrans(), _coinImg, CoinFlySeconds, 1, true, [tapped, goOn] {
            if (tapped)
                tapped->PlayExitAnim(goOn);
        });
    // A flight that does not start would leave the mask up for ever.
    if (!flies)
        goOn();
}

void UIMissionPanel::DoTask(UIMissionItem& item) {
    const DRDressTask* task = item.GetData();
    if (!task)
        return;
    // The callback keeps the id alone and looks the row up again when the dressing screen is done.
    // It does not capture the panel, which is closed by then; an id without a row sends nothing.
    const int taskId = task->Id;
    const auto finish = [taskId](int selectAccId) {
        if (const DRDressTask* done = TableMgr::Table().TbDressTask().GetOrDefault(taskId))
            OnTaskEndAnimFinished(*done, selectAccId);
    };
    const EUIFormType screen =
        DRDressTaskExtends::IsHumanTask(*task) ? EUIFormType::UIHumanDress : EUIFormType::UIHouseDress;
    // From here on only local values and the task's row are used, since the panel and its markers
    // are closing. The main screen stays hidden because a dressing screen is to follow.
    Close();
    UiMgr::SetUIMainVisible(false);
    // A game without that dressing screen does the task at once, with the first of what it offers.
    if (!UIExtension::FindRow(screen)) {
        finish(FirstOffer(*task));
        return;
    }
    if (DRDressTaskExtends::IsHumanTask(*task))
        UIExtension::OpenUIForm(EUIFormType::UIHumanDress, UIHumanDressData::HumanTaskMode(taskId, finish), true,
                                false);
    else if (DRDressTaskExtends::IsHouseTask(*task))
        UIExtension::OpenUIForm(EUIFormType::UIHouseDress, UIHouseDressData::HouseTaskMode(taskId, finish), true,
                                false);
}

void UIMissionPanel::OnTaskEndAnimFinished(const DRDressTask& task, int selectAccId) {
    C2S_DressTaskFinish request;
    request.set_taskid(task.Id);
    request.set_selectaccid(selectAccId);
    // The panel has closed by now; the task's reply is awaited for the whole run.
    if (NetworkManager::SendClaim(Owner::Run(), CMD_DressTaskFinish, request))
        UiMgr::ShowTransparentLoading(SendCoverSeconds, UiMgr::NoButton, {}, true, 0);
}

void UIMissionPanel::ShowCoinNotEnough(int goodsId, int goodsCnt, int needCoin) {
    // The dialog's data takes the coins first, unlike this method's parameters: a lack of 300
    // coins alone becomes 300, 0, 0. The callback captures nothing, so it can run after the panel
    // is gone.
    UIMoreCoinData data{needCoin, goodsId, goodsCnt, [] {
                            UIExtension::TryCloseUIFrom(EUIFormType::UITaskPanel);
                            // With no level left only the toast would show, over a home without its main screen.
                            const bool noLevel = GameData::Instance().NoMoreLevel();
                            UiMgr::TryPlayScrew({}, [] { UiMgr::SetUIMainVisible(true); });
                            if (noLevel)
                                UiMgr::SetUIMainVisible(true);
                        }};
    UIExtension::OpenUIForm(EUIFormType::UIMoreCoin, std::move(data));
}

// The way back home, so the main screen returns here, whereas the two dressing buttons keep it
// hidden for the form they open.
void UIMissionPanel::OnClickCloseBtn() {
    SoundHelper::PlayIconClick();
    UiMgr::SetUIMainVisible(true);
    HomeModels::OptimizeRender();
    Close();
}

// Opens the screen without data, so no task is attached and none is finished from it, unlike in
// DoTask.
void UIMissionPanel::OnClickHumanDressBtn() {
    SoundHelper::PlayIconClick();
    Close();
    UiMgr::SetUIMainVisible(false);
    UIExtension::OpenUIForm(EUIFormType::UIHumanDress);
}

void UIMissionPanel::OnClickHouseDressBtn() {
    SoundHelper::PlayIconClick();
    Close();
    UiMgr::SetUIMainVisible(false);
    UIExtension::OpenUIForm(EUIFormType::UIHouseDress);
}

REGISTER_COMPONENT(UIMissionPanel);

} // namespace GameLogic
