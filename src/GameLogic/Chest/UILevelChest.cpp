#include "GameLogic/Chest/UILevelChest.h"

#include "GameBase/NodeExtension.h"
#include "GameLogic/Analytics/VemtRecord.h"
#include "GameLogic/Chest/LevelChestHelper.h"
#include "GameLogic/Data/CounterExtension.h"
#include "GameLogic/Framework/Reward/RewardViews.h"
#include "GameLogic/Framework/UIExtension/UIDepth.h"
#include "GameLogic/Framework/UiMgr/UiMgr.h"
#include "GameLogic/Sound/SoundHelper.h"
#include "GameMain/Constant.h"
#include "GameProto/Network/GameData.h"
#include "GameProto/Network/NetworkManager.h"
#include "Platform/Animation/Animator.h"
#include "Platform/Scene/Scene.h"
#include "Platform/Tween/Tweens.h"
#include "Platform/Ui/Canvas.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/Text.h"

namespace GameLogic {
namespace {

constexpr float MaskFadeSeconds = 0.4f;
constexpr float PopSeconds = 0.3f;
/// From the rewards to the continue button, and for a chest with none, from that to going on unasked.
constexpr float LingerSeconds = 3;
/// The form closes this much less than a flight's time after the first landing.
constexpr float CloseLead = 0.3f;
/// A flight whose target is destroyed never lands; the form waits no longer than this beyond its time.
constexpr float LandingGrace = 2;

} // namespace

void UILevelChest::Describe(Fields& fields) {
    BaseDialog::Describe(fields);
    fields("tipTxt", _tipTxt)("progressTxt", _progressTxt)("progressBar", _progressBar);
}

void UILevelChest::OnOpen(const UserData& userData) {
    BaseDialog::OnOpen(userData);
    const bool* isAutoOpen = DataAs<bool>(userData);
    VemtRecord::Record_packpage_show("UILevelChest", isAutoOpen && *isAutoOpen);

    const int next = LevelChestHelper::GetNextChestLevel(false);
    if (next < 1) {
        _tipTxt->SetText("");
        _progressTxt->SetText("");
        _progressBar->SetFillAmount(0);
        return;
    }
    const int last = LevelChestHelper::GetLastChestLevel(false);
    const int finished = std::max(GameData::Instance().GetScrewInfo()->levelid() - 1, 0);
    _tipTxt->SetText(LocalizationSet::FormatStringByKey("common_levelchest_tips", next - finished));
    _progressTxt->SetText(fmt::format("{}/{}", finished - last, next - last));
    _progressBar->SetFillAmount(static_cast<float>(finished - last) / static_cast<float>(next - last));
}

void UILevelChestReward::Describe(Fields& fields) {
    BaseDialog::Describe(fields);
    fields("maskImg", _maskImg)("rewardRoot", _rewardRoot)("rewardItem", _rewardItem)("giftBoxRect", _giftBoxRect);
    fields("giftAnimator", _giftAnimator)("titleAnimator", _titleAnimator)("coinNodeObj", _coinNodeObj);
    fields("diamondNodeObj", _diamondNodeObj)("rewardDiamondItem", _rewardDiamondItem);
    fields("continueTxt", _continueTxt)("continueBtn", _continueBtn);
    fields("time1", _time1)("time2", _time2)("time3", _time3)("time4", _time4)("flyDuration", _flyDuration);
    fields("soundSingleTime", _soundSingleTime)("soundDelayTime", _soundDelayTime)("soundNum", _soundNum);
    fields.Method("OnClickContinue", this, &UILevelChestReward::OnClickContinue);
}

void UILevelChestReward::OnOpen(const UserData& userData) {
    IsPlayScaleAni = false;
    BaseDialog::OnOpen(userData);
    const Data* data = DataAs<Data>(userData);
    if (!data) {
        Close();
        return;
    }
    _shown->data = *data;

    NetworkManager::AddEvent(CMD_ScrewLevelChest, Opening(), this, &UILevelChestReward::ScrewLevelChestHandler);
    C2S_ScrewLevelChest request;
    request.set_levelid(_shown->data.levelId);
    NetworkManager::SendClaim(Opening(), CMD_ScrewLevelChest, request);
    RefreshView();
    // The chest was offered, whatever the claim's reply says.
    VemtRecord::Record_level_chest_claim(_shown->data.levelId);
}

void UILevelChestReward::ScrewLevelChestHandler(const S2C_ScrewLevelChest& reply) {
    if (reply.errcode() != 0)
        return;
    _shown->chestRewardList = CounterExtension::ToRewardItems(reply.reward());
    // Now, as the counters have just gone up and would give the contents away.
    for (const RewardItem& reward : _shown->chestRewardList)
        UiMgr::AddTopViewDelayAddReward(reward.type, reward.cnt);
}

void UILevelChestReward::RefreshView() {
    _titleAnimator->Play("TitleAnim");
    NodeExtension::RemoveChildrenImmediate(_rewardRoot);
    _coinNodeObj->SetActive(!_shown->data.isAuto);
    _diamondNodeObj->SetActive(false);
    _maskImg->SetAlpha(0);
    ShowContinue(false);
    _show = Coroutine::Start(Opening(), PlayRewardAnim());
}

Task<> UILevelChestReward::PlayRewardAnim() {
    const bool isAuto = _shown->data.isAuto;
    const char* opening = isAuto ? "BoxAnim2" : "BoxAnim1";
    const float move = isAuto ? _time1 : _time2;

    _giftAnimator->Play(opening);
    _giftAnimator->Stop();
    const Ref<Node> origin = _shown->data.targetPath.empty() ? nullptr : Scene::Find(_shown->data.targetPath);
    _giftBoxRect->SetPosition(origin ? origin->Position() : _shown->data.boxFromPos);
    _giftBoxRect->SetLocalScale(isAuto ? 0.5f : 0.3f);
    co_await Tweens::Sequence(Opening())
        .Append(Tweens::Scale(_giftBoxRect, 1, move).SetEase(Ease::Linear))
        .Join(Tweens::AnchorPosX(_giftBoxRect, 0, move).SetEase(isAuto ? Ease::OutQuad : Ease::Linear))
        .Join(Tweens::AnchorPosY(_giftBoxRect, 0, move).SetEase(isAuto ? Ease::Linear : Ease::OutQuad));

    Tweens::Fade(_maskImg, 1, MaskFadeSeconds).SetOwner(Opening());
    _giftAnimator->Play(opening);
    if (!isAuto)
        Coroutine::Start(Opening(), PlayDiamondAnimSound());
    co_await Delay(isAuto ? _time3 : _time4);
    ShowAllReward();
    co_await Delay(LingerSeconds);
    ShowContinue(true);
    // With rewards it stays until the player taps: one that went on by itself took them away unseen, and closed under
    // a tap meant for it. A refused claim has nothing to show.
    if (!_shown->chestRewardList.empty())
        co_return;
    co_await Delay(LingerSeconds);
    Continue();
}

Task<> UILevelChestReward::PlayDiamondAnimSound() {
    co_await Delay(_soundDelayTime);
    for (int i = 0; i < _soundNum; ++i) {
        SoundHelper::PlayAudioCoinsGain();
        co_await Delay(_soundSingleTime);
    }
}

void UILevelChestReward::ShowAllReward() {
    for (const RewardItem& reward : _shown->chestRewardList) {
        _shown->items.push_back(ShowReward(reward));
        _shown->items.back()->SetDataProvider(
            reward.type, reward.id, reward.cnt,
            [this](RewardType type, int id, int, Ref<Node> icon) { OnPlayFlyEffect(type, id, icon); });
        // The level's bar shows the counter beneath the chest's dim; its flight lifts it over the chest.
        const std::optional<EHighLightType> item = UIRewardMgr::HighLightTypeOf(reward.type);
        if (item == EHighLightType::Diamond || item == EHighLightType::Coin || item == EHighLightType::Live)
            GameEvent::Send(Events::ScrewTopBarEvent, *item, true);
    }
    // What was hidden as the form took its depth, the diamonds' node among it, sorts with it now.
    for (const Ref<UIDepth>& depth : GetComponentsInChildren<UIDepth>(Inactive::Include))
        depth->Refresh(true);
}

Ref<UIRewardBase> UILevelChestReward::ShowReward(const RewardItem& reward) {
    const bool isDiamond = reward.type == RewardType::Diamond;
    if (isDiamond && !_shown->data.isAuto) {
        _diamondNodeObj->SetActive(true);
        return _rewardDiamondItem;
    }
    const Ref<Node> cell = _rewardItem.Instantiate(_rewardRoot);
    if (!isDiamond) {
        cell->SetLocalScale(0);
        Tweens::Scale(cell, 1, PopSeconds).SetEase(Ease::OutBack).SetDelay(_shown->data.isAuto ? 0 : PopSeconds);
    }
    return cell->GetComponent<UIRewardBase>();
}

void UILevelChestReward::ShowContinue(bool shown) {
    _continueBtn->SetActive(shown);
    _continueTxt->SetActive(shown);
}

void UILevelChestReward::OnClickContinue() {
    SoundHelper::PlayIconClick();
    Continue();
}

void UILevelChestReward::Continue() {
    _show.Stop();
    ShowContinue(false);
    _anyFlying = false;
    for (const auto& item : std::exchange(_shown->items, {}))
        item->DoFly();
    _diamondNodeObj->SetActive(false);
    if (_anyFlying)
        Timer::After(Opening(), _flyDuration + LandingGrace, [this] { Close(); });
    else
        Close();
}

void UILevelChestReward::OnPlayFlyEffect(RewardType type, int id, Ref<Node> from) {
    const auto onLanded = [this, type, opening = Opening()] {
        if (!opening.IsAlive())
            return;
        _shown->landed.push_back(type);
        Timer::After(opening, _flyDuration - CloseLead, [this] { Close(); });
    };
    _anyFlying |= _flights.Fly(type, id, from, _flyDuration, Depth() + 1, onLanded);
}

void UILevelChestReward::OnClose(bool isShutdown, const UserData& userData) {
    BaseDialog::OnClose(isShutdown, userData);
    // A copy: the callback may open the next chest, whose opening makes the state afresh.
    const Data data = _shown->data;
    if (isShutdown)
        return;
    // Whatever has not landed by now never will. What has is counted in already: counting it in again would run the
    // level's bar up anew, its coins left over the level's star bar once the chest has gone.
    for (const RewardItem& reward : _shown->chestRewardList) {
        if (std::ranges::count(_shown->landed, reward.type) == 0)
            RewardFlights::CountIn(reward.type);
    }
    if (data.callback)
        data.callback();
    GameEvent::Send(Events::ScrewTopBarEvent, EHighLightType::All, false);
    _flights.Lower();
}

REGISTER_COMPONENT(UILevelChest);
REGISTER_COMPONENT(UILevelChestReward);

} // namespace GameLogic
