/*
 * Runs the widgets around dressing tasks: a spoken thank-you, a purchase dialog, a task's list
 * entry, a reward bubble, a notice with a store link, and an accessory picture that flies off and
 * earns a score. The widgets share no state with one another; each is handed its data and a
 * callback, draws itself, and reports back through that callback. Configuration rows are kept as
 * plain pointers, so they have to outlive the widget's use of them. Anything delayed runs through
 * a tween sequence or a timer held as a member, which is killed or cancelled before the state it
 * touches goes away.
 */
#include "GameLogic/Dressing/BeautyTask/TaskWidgets.h"

#include "GameLogic/Ads/AdManager.h"
#include "GameLogic/Anim/AnimManager.h"
#include "GameLogic/Data/CounterExtension.h"
#include "GameLogic/Dressing/GameTask/GTaskMgr.h"
#include "GameLogic/Dressing/Human/HumanClipper.h"
#include "GameLogic/Framework/UiMgr/UiMgr.h"
#include "GameLogic/Framework/Widgets/HyperlinkText.h"
#include "GameLogic/Guide/NewUserGuideManager.h"
#include "GameLogic/Localization/LocalizationSet.h"
#include "GameLogic/Sound/SoundHelper.h"
#include "GameLogic/Store/StoreDataHelper.h"
#include "GameLogic/Utility/AppStoreUtils.h"
#include "GameLogic/Utility/ResourceHelper.h"
#include "GameProto/Network/GameData.h"
#include "Platform/Animation/ParticleSystem.h"
#include "Platform/Core/Random.h"
#include "Platform/Scene/Templates.h"
#include "Platform/Tween/Tweens.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/Text.h"

namespace GameLogic {
namespace {

constexpr float BarSeconds = 0.3f;
constexpr float DiamondFlySeconds = 1;
constexpr float ShineSeconds = 0.8f;
constexpr float BeforeFlightSeconds = 1;
constexpr float FlightSeconds = 0.3f;
constexpr float AfterFlightSeconds = 0.8f;
// Added to the longest particle duration before the trail is destroyed.
constexpr float TrailLingerSeconds = 1;

} // namespace

// ---- The feedback monologue -----------------------------------------------------------------------------------------

void UIGTaskFeedBack::Describe(Fields& fields) {
    fields("monologueAvatar", _monologueAvatar)("monologueText", _monologueText)("monologueName", _monologueName);
    fields("liveAvatarName", _liveAvatarName)("liveAvatar", _liveAvatar);
    fields("skipBtn", _skipBtn)("bodyBtn", _bodyBtn)("top", _top)("bottom", _bottom)("monologue", _monologue);
    fields.Method("OnClickBodyButton", this, &UIGTaskFeedBack::OnClickBodyButton);
    fields.Method("OnClickSkipButton", this, &UIGTaskFeedBack::OnClickSkipButton);
}

// A null row returns before anything is stored, and `finish` is then never run, so a caller that
// waits for it must check the row first.
void UIGTaskFeedBack::ShowFeedBack(const DRDressTask* dressTask, std::function<void()> finish) {
    if (!dressTask)
        return;
    _dressTask = dressTask;
    _onFinishAction = std::move(finish);
    _monologueIndex = 0;
    // The live figure needs its node, a configured name and a row that names the same speaker; in
    // every other case the picture is used.
    const bool live = _liveAvatar && !_liveAvatarName.empty() && dressTask->FeedbackAvatar == _liveAvatarName;
    _monologueAvatar->GetNode().SetActive(!live);
    if (!live)
        _monologueAvatar->SetSprite(ResourceHelper::LoadFeedBackAvatarSprite(dressTask->FeedbackAvatar));
    if (_liveAvatar) {
        _liveAvatar->SetActive(live);
        ShowSavedLook(*_liveAvatar, live);
    }
    _monologueName->SetText(LocalizationSet::FormatStringByKey(dressTask->FeedBackName));
    GetNode().SetActive(true);
    // Has to come before the Hide below. Hide stores the sequence that carries the finish action
    // in `_sequence`, and PlayShowAnim begins by killing whatever is there.
    PlayShowAnim();
    // A speaker with nothing to say has finished.
    if (dressTask->FeedbackLocalIds.empty())
        Hide();
    else
        ShowLine();
}

void UIGTaskFeedBack::PlayShowAnim() {
    _sequence.Kill();
    // Locked until the bars are in place, so that a tap during the slide cannot skip a line nobody
    // has seen yet.
    _bodyBtn->SetInteractable(false);
    _skipBtn->SetActive(false);
    _monologue->SetActive(false);
    // Each bar starts one full height outside its resting place: a bar 200 high starts at y 200 at
    // the top or -200 at the bottom, and both slide to 0.
    _top->SetAnchoredPosition({_top->AnchoredPosition().x, _top->Size().y});
    _bottom->SetAnchoredPosition({_bottom->AnchoredPosition().x, -_bottom->Size().y});
    _sequence = Tweens::Sequence(this)
                    .Append(Tweens::AnchorPosY(_top, 0, BarSeconds))
                    .Join(Tweens::AnchorPosY(_bottom, 0, BarSeconds))
                    .AppendCallback([this] {
                        _monologue->SetActive(true);
                        _skipBtn->SetActive(true);
                        _bodyBtn->SetInteractable(true);
                    });
}

void UIGTaskFeedBack::ShowLine() {
    // `at` throws on a bad index, so both callers compare the index with the number of lines
    // first.
    _monologueText->SetText(LocalizationSet::FormatStringByKey(_dressTask->FeedbackLocalIds.at(_monologueIndex)));
}

void UIGTaskFeedBack::OnClickBodyButton() {
    // Hide clears the row, so a tap that arrives after the end changes nothing.
    if (!_dressTask)
        return;
    ++_monologueIndex;
    if (_monologueIndex < static_cast<int>(_dressTask->FeedbackLocalIds.size()))
        ShowLine();
    else
        Hide();
}

void UIGTaskFeedBack::OnClickSkipButton() {
    SoundHelper::PlayIconClick();
    Hide();
}

// The common end of reading and skipping. The finish action runs only when the bars have slid out,
// BarSeconds after this call.
void UIGTaskFeedBack::Hide() {
    _sequence.Kill();
    _bodyBtn->SetInteractable(false);
    _skipBtn->SetActive(false);
    _monologue->SetActive(false);
    // The bars leave on the owner's node, which stays while this one hides.
    const Ref<Node> owner = GetNode().Parent() ? GetNode().Parent() : Ref<Node>(GetNode());
    // Moved out of the member, so from here on the closing slide alone holds the action.
    std::function<void()> finish = std::exchange(_onFinishAction, {});
    _dressTask = nullptr;
    GetNode().SetActive(false);
    _sequence = Tweens::Sequence(owner)
                    .Append(Tweens::AnchorPosY(_top, _top->Size().y, BarSeconds))
                    .Join(Tweens::AnchorPosY(_bottom, -_bottom->Size().y, BarSeconds))
                    .OnComplete([finish = std::move(finish)] {
                        if (finish)
                            finish();
                    });
}

REGISTER_COMPONENT(UIGTaskFeedBack);

// ---- Form 401 -------------------------------------------------------------------------------------------------------

void UIBuyAccessory::Describe(Fields& fields) {
    BaseDialog::Describe(fields);
    fields("closeBtn", _closeBtn)("adBtn", _adBtn)("buyBtn", _buyBtn)("iconImage", _iconImage)("costText", _costText);
    fields("btnDiamondRect", _btnDiamondRect);
    fields.Method("OnClickBuyBtn", this, &UIBuyAccessory::OnClickBuyBtn);
    fields.Method("OnClickAdBtn", this, &UIBuyAccessory::OnClickAdBtn);
    fields.Method("OnClickCloseBtn", this, &UIBuyAccessory::OnClickCloseBtn);
}

void UIBuyAccessory::OnInit(const UserData& userData) {
    BaseDialog::OnInit(userData);
}

void UIBuyAccessory::OnOpen(const UserData& userData) {
    BaseDialog::OnOpen(userData);
    // Data of another type leaves the optional empty, and the dialog closes again before it
    // touches any picture or text.
    if (const auto* data = DataAs<UIBuyAccessoryData>(userData))
        _shown->data = *data;
    if (!_shown->data) {
        Close();
        return;
    }
    _iconImage->SetSprite(_shown->data->iconSprite);
    _costText->SetText(fmt::format("{0}", _shown->data->costDiamondCnt));
    // The two tests exclude each other: a cost of 0 shows the ad button, a cost of 5 shows the
    // diamond button.
    _adBtn->SetActive(_shown->data->costDiamondCnt < 1);
    _btnDiamondRect->SetActive(_shown->data->costDiamondCnt > 0);
}

void UIBuyAccessory::AfterScaleAnimation(const UserData&) {
    // Puts the diamond counter one step above this dialog's depth; OnClose takes the highlight
    // back.
    UiMgr::HighlightUiItem(true, EHighLightType::Diamond, Depth() + 1);
}

void UIBuyAccessory::OnClose(bool isShutdown, const UserData& userData) {
    BaseDialog::OnClose(isShutdown, userData);
    UiMgr::HighlightUiItem(false, EHighLightType::Diamond, 0);
}

void UIBuyAccessory::OnClickBuyBtn() {
    if (_shown->breakClick || !_shown->data)
        return;
    SoundHelper::PlayIconClick();
    // Too few diamonds lead to the store. The dialog stays open and unlocked, so the player can
    // press the button again afterwards.
    if (!GameData::IsDiamondFull(_shown->data->costDiamondCnt)) {
        StoreDataHelper::TestOpenStoreDiamond(true);
        return;
    }
    // Holds back all three buttons while the diamonds fly, so that one purchase cannot be started
    // twice or closed halfway. Obtained releases it.
    _shown->breakClick = true;
    // The flight takes a second, and the dialog may be gone when it ends, so the callback tests
    // this reference before using it.
    const Ref<UIBuyAccessory> self(*this);
    const bool flies = AnimManager::Instance().PlayDiamondFly(_btnDiamondRect, DiamondFlySeconds, 1, true, [self] {
        if (self)
            self->Obtained(true);
    });
    // Without a counter to fly from, the dialog would stay locked.
    if (!flies)
        Obtained(true);
}

// Both ways of paying end here. The flag tells the caller's action which one it was, and the
// action runs before the dialog closes.
void UIBuyAccessory::Obtained(bool byDiamonds) {
    _shown->breakClick = false;
    // A copy, which keeps the callable alive even if the action changes the stored data while it
    // runs.
    const std::function<void(bool)> action = _shown->data ? _shown->data->BuyFinishedAction : nullptr;
    if (action)
        action(byDiamonds);
    Close();
}

void UIBuyAccessory::OnClickAdBtn() {
    if (_shown->breakClick || !_shown->data)
        return;
    SoundHelper::PlayIconClick();
    const char* placement =
        _shown->data->openType == UIBuyAccessoryData::IsHuman ? "qvb_beauty_item_free" : "qvb_studio_item_free";
    AdManager::Instance().ShowRewardedAd(Opening(), placement, [this] { Obtained(false); });
}

void UIBuyAccessory::OnClickCloseBtn() {
    if (_shown->breakClick)
        return;
    SoundHelper::PlayIconClick();
    Close();
}

REGISTER_COMPONENT(UIBuyAccessory);

// ---- A task entry ---------------------------------------------------------------------------------------------------

void UITaskBeautyItem::RewardStruct::Describe(Fields& fields) {
    fields("BodyObj", BodyObj)("IconImage", IconImage)("cntText", cntText);
}

void UITaskBeautyItem::Describe(Fields& fields) {
    fields("costIconTrans", _costIconTrans)("btnGetObj", _btnGetObj)("btnGetGrayObj", _btnGetGrayObj);
    fields("iconImage", _iconImage)("nameText", _nameText)("costGoodObj", _costGoodObj)("costBackObj", _costBackObj);
    fields("costGoodIconImg", _costGoodIconImg)("costGoodText", _costGoodText)("costText", _costText);
    fields("costTextGray", _costTextGray)("expObj", _expObj)("expCntText", _expCntText)("liveObj", _liveObj);
    fields("liveCntText", _liveCntText)("rewardItems", _rewardItems);
    fields.Method("OnClickGetBtn", this, &UITaskBeautyItem::OnClickGetBtn);
}

// Only stores the row and the handler; nothing is drawn until RefreshView is called.
void UITaskBeautyItem::SetDataProvider(const DRDressTask* task, std::function<void(UITaskBeautyItem&)> clickCallBack) {
    _data = task;
    _clickEvent = std::move(clickCallBack);
}

void UITaskBeautyItem::RefreshView() {
    if (!_data)
        return;
    _nameText->SetText(LocalizationSet::FormatStringByKey(_data->NameLocalId));
    _iconImage->SetSprite(ResourceHelper::LoadSprite(_data->IconAtlas, _data->Icon));
    // The price goes to both the active and the gray button, since either may be the one shown
    // further down.
    _costText->SetText(fmt::format("{0}", _data->CostCoin));
    _costTextGray->SetText(fmt::format("{0}", _data->CostCoin));

    // An empty optional means that the task costs no goods; the goods block and its background are
    // then hidden.
    const std::optional<GoodsCost> goods = GTaskMgr::BeautyIsCostGoods(*_data);
    if (goods) {
        _costGoodIconImg->SetSprite(ResourceHelper::GetRewardSprite(RewardType::Goods, goods->goodId));
        const char* color = goods->IsFull() ? "#1E8400" : "#E22A19";
        // The owned count is capped at the need: 7 owned of 3 needed reads 3/3, while 1 owned
        // reads 1/3.
        _costGoodText->SetText(
            fmt::format("<color={}>{}/{}</color>", color, std::min(goods->hasCnt, goods->needCnt), goods->needCnt));
    }
    _costGoodObj->SetActive(goods.has_value());
    _costBackObj->SetActive(goods.has_value());

    // Until the compulsory guide is finished the active button shows whatever the player owns.
    // After that the coins must suffice, and the goods too if the task asks for them.
    const bool canGet = !NewUserGuideManager::IsFinishMustGuide() ||
                        (GameData::IsCoinFull(_data->CostCoin) && (!goods || goods->IsFull()));
    _btnGetObj->SetActive(canGet);
    _btnGetGrayObj->SetActive(!canGet);

    const Reward reward = DRDressTaskExtends::GetTaskReward(*_data);
    const int exp = reward.counter().exp();
    _expObj->SetActive(exp > 0);
    _expCntText->SetText(fmt::format("X{0}", exp));
    const int lives = reward.counter().live();
    _liveObj->SetActive(lives > 0);
    _liveCntText->SetText(fmt::format("X{0}", lives));
    // Experience and lives have their own fields above, so only goods go into the slots. With
    // three slots and two goods, the third slot is hidden and its text and picture are left alone.
    const std::vector<RewardItem> items = CounterExtension::ToRewardItemsOnlyGoods(reward);
    for (size_t i = 0; i < _rewardItems.size(); ++i) {
        const RewardStruct& slot = _rewardItems[i];
        slot.BodyObj->SetActive(i < items.size());
        if (i >= items.size())
            continue;
        slot.cntText->SetText(fmt::format("X{0}", items[i].cnt));
        slot.IconImage->SetSprite(ResourceHelper::GetRewardSprite(items[i].type, items[i].id));
    }
}

void UITaskBeautyItem::OnClickGetBtn() {
    SoundHelper::PlayIconClick();
    // Hands over the entry itself, from which the handler can read the task and the node of the
    // cost icon.
    if (_clickEvent)
        _clickEvent(*this);
}

REGISTER_COMPONENT(UITaskBeautyItem);

// ---- The reward bubble ----------------------------------------------------------------------------------------------

void UITaskBubbleTip::Slot::Describe(Fields& fields) {
    fields("bodyObj", bodyObj)("iconSprite", iconSprite)("countText", countText);
}

void UITaskBubbleTip::Describe(Fields& fields) {
    fields("padding", _padding)("spacing", _spacing)("itemWidth", _itemWidth)("autoHideTime", _autoHideTime);
    fields("rootObj", _rootObj)("bgRect", _bgRect)("UiRewardItems", _uiRewardItems);
    fields.Method("OnClickClose", this, &UITaskBubbleTip::OnClickClose);
}

void UITaskBubbleTip::ShowBubble(const std::vector<RewardItem>& rewards) {
    // Nothing to show hides the bubble and schedules no timer.
    if (rewards.empty()) {
        _rootObj->SetActive(false);
        return;
    }
    for (size_t i = 0; i < _uiRewardItems.size(); ++i) {
        const Slot& slot = _uiRewardItems[i];
        slot.bodyObj->SetActive(i < rewards.size());
        if (i >= rewards.size())
            continue;
        slot.iconSprite->SetSprite(ResourceHelper::GetRewardSprite(rewards[i].type, rewards[i].id));
        slot.countText->SetText(fmt::format("X{0}", rewards[i].cnt));
    }
    const float n = static_cast<float>(rewards.size());
    // The padding counts once for both sides together, and there is one gap fewer than items. With
    // the default sizes, two rewards give 70 + 100 * 2 + 15 * 1 = 285. The height is kept.
    _bgRect->SetSizeDelta({_padding + _itemWidth * n + _spacing * (n - 1), _bgRect->SizeDelta().y});
    _rootObj->SetActive(true);
    // An earlier hide stays scheduled as well.
    Timer::After(_hides, _autoHideTime, [this] { _rootObj->SetActive(false); });
}

void UITaskBubbleTip::HideBubble() {
    // Without this, a hide left over from this showing would cut short a bubble shown soon after.
    _hides.Cancel();
    _rootObj->SetActive(false);
}

bool UITaskBubbleTip::IsShowing() const {
    return _rootObj && _rootObj->ActiveSelf();
}

void UITaskBubbleTip::OnClickClose() {
    SoundHelper::PlayIconClick();
    HideBubble();
}

REGISTER_COMPONENT(UITaskBubbleTip);

// ---- Form 408 -------------------------------------------------------------------------------------------------------

void UITaskComingSoon::Describe(Fields& fields) {
    BaseDialog::Describe(fields);
    fields("closeBtn", _closeBtn)("okBtn", _okBtn)("hyperLinkText", _hyperLinkText);
    fields.Method("OnClickBtn", this, &UITaskComingSoon::OnClickBtn);
}

void UITaskComingSoon::OnOpen(const UserData& userData) {
    BaseDialog::OnOpen(userData);
    // Bound to this opening rather than to the dialog, because OnOpen connects a handler each time
    // it runs.
    _hyperLinkText->onHyperlinkClick.Connect(Opening(), [this](const std::string& id) { OnLink(id); });
}

void UITaskComingSoon::OnClickBtn() {
    SoundHelper::PlayIconClick();
    Close();
}

void UITaskComingSoon::OnLink(const std::string& linkId) {
    // A link without an id is ignored and leaves the dialog open.
    if (linkId.empty())
        return;
    Close();
    AppStoreUtils::JumpAppStore();
}

REGISTER_COMPONENT(UITaskComingSoon);

// ---- An accessory's picture -----------------------------------------------------------------------------------------

void AccessoryItem::Describe(Fields& fields) {
    fields("Icon", _icon)("Shiny", _shiny);
}

void AccessoryItem::SetDataProvider(const BeautyAccessoryConfig& config) {
    // Must run while `_data` still points at the previous accessory, since the name of the image
    // to release is read from there.
    TryReleaseImage();
    ResourceHelper::SetBeautySprite(_icon, config.Image, true);
    _icon->SetAlpha(1);
    Node& node = GetNode();
    node.SetLocalPosition(config.Position);
    node.SetSizeDelta(config.SizeDelta);
    node.SetLocalScale(config.LocalScale);
    node.SetName(fmt::format("{}-{}", EnumName(config.AccType), config.AccessoryId));
    // Keeps the address, not a copy: the configuration must stay in place until another one is set
    // or the item is destroyed.
    _data = &config;
}

void AccessoryItem::PlaySettle(Ref<Node> targetTrans, Callback callback, float waitTime, ScoreRangeType rangeType,
                               float dampling) {
    _targetTransform = std::move(targetTrans);
    _callback = std::move(callback);
    _scoreRangeType = rangeType;
    _dampling = dampling;
    // This lifetime serves both the wait before a settle and the removal of a landed trail.
    // Cancelling may drop such a removal, which is why Settle removes the trail itself.
    _pending.Cancel();
    Timer::After(_pending, waitTime, [this] { Settle(); });
}

void AccessoryItem::Settle() {
    _seq.Kill();
    RemoveTrail();
    _seq = Tweens::Sequence(this);
    if (_shiny) {
        _shiny->SetAlpha(0);
        _seq.Append(Tweens::Fade(_shiny, 1, ShineSeconds).SetEase(Ease::Linear));
    }
    // The sequence counts the flight time itself instead of waiting for Fly's tween, so the score
    // comes even if Fly does nothing. Without a shine, the flight starts after 1 second and the
    // score follows at 2.1 seconds.
    _seq.AppendInterval(BeforeFlightSeconds)
        .AppendCallback([this] { Fly(); })
        .AppendInterval(FlightSeconds + AfterFlightSeconds)
        .AppendCallback([this] { Finish(); });
}

void AccessoryItem::Fly() {
    const Ref<BeautyManager> manager = BeautyManager::Instance();
    // No trail and no landing sound in this case, but Finish still reports a score.
    if (!manager || !manager->FlyTemplate || !_targetTransform)
        return;
    _trail = manager->FlyTemplate.Instantiate(GetNode());
    _trail->SetPosition(GetNode().Position());
    // The target's position is read once at the start, so a target that moves during the flight is
    // not followed.
    Tweens::Move(_trail, _targetTransform->Position(), FlightSeconds).OnComplete([this] {
        float longest = 0;
        for (const Ref<ParticleSystem>& particles : _trail->GetComponentsInChildren<ParticleSystem>()) {
            // Stopping ends the emission, while particles already in the air need time to fade.
            // With durations of 0.5 and 1.2 seconds the trail is removed 1.2 + 1 = 2.2 seconds
            // after landing.
            particles->Stop();
            longest = std::max(longest, particles->Duration());
        }
        SoundHelper::PlayPKCaculate();
        Timer::After(_pending, longest + TrailLingerSeconds, [this] { RemoveTrail(); });
    });
}

void AccessoryItem::Finish() {
    _seq.Kill();
    const int score = RandomScore(_scoreRangeType);
    if (_callback && _data)
        _callback(_data->AccessoryId, score);
}

int AccessoryItem::RandomScore(ScoreRangeType rangeType) const {
    if (!_data)
        return 0;
    // x is the low end and y the high end. The dampling scales only the random part: a range of 10
    // to 20, a draw of 0.6 and a dampling of 0.5 give 10 + 0.6 * 10 * 0.5 = 13. The cast drops any
    // fraction.
    const Vec2 range = rangeType == ScoreRangeType::Up ? _data->ScoreRangeUp : _data->ScoreRangeDown;
    return static_cast<int>(range.x + Random::Shared().Value() * (range.y - range.x) * _dampling);
}

void AccessoryItem::RemoveTrail() {
    if (_trail)
        _trail->Destroy();
    // Cleared so that a repeated call finds no trail and does nothing.
    _trail = {};
}

// Leaves `_data` as it is, so a second call would release the same image again. Callers replace or
// clear `_data` afterwards, as SetDataProvider and OnDestroy do.
void AccessoryItem::TryReleaseImage() {
    if (_data && !_data->Image.empty())
        ResourceHelper::ReleaseAssetByName(_data->Image);
}

void AccessoryItem::OnDestroy() {
    // Comes before `_data` is cleared, because the image's name is read through it.
    TryReleaseImage();
    // The timers and the sequence hold callbacks that use this item, so they are stopped before
    // its state is emptied.
    _pending.Cancel();
    _seq.Kill();
    _targetTransform = {};
    _callback = {};
    _data = nullptr;
    RemoveTrail();
}

REGISTER_COMPONENT(AccessoryItem);

} // namespace GameLogic
