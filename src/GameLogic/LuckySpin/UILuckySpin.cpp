/*
 * Runs the dialog of a prize wheel. Opening it copies the spin's state from GameData, builds the
 * cells and starts a timer that ticks each second. A button sends a draw request; the reply names
 * the cell, the wheel turns to it, and the reward popup follows. Buttons, price and ad count do
 * not change with that reply but with the separate update message, which copies the state again.
 */
#include "GameLogic/LuckySpin/UILuckySpin.h"

#include "GameBase/Utils.h"
#include "GameLogic/Ads/AdManager.h"
#include "GameLogic/Analytics/VemtRecord.h"
#include "GameLogic/Data/CounterExtension.h"
#include "GameLogic/Data/TableConfigHelper.h"
#include "GameLogic/Framework/Reward/RewardViews.h"
#include "GameLogic/Framework/UiMgr/UiMgr.h"
#include "GameLogic/Framework/Widgets/UIGray.h"
#include "GameLogic/Localization/LocalizationSet.h"
#include "GameLogic/LuckySpin/LuckySpinRules.h"
#include "GameLogic/Sound/SoundHelper.h"
#include "GameLogic/Store/StoreDataHelper.h"
#include "GameMain/GameModule.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/GenConfig/TbSpinDraw.h"
#include "GameProto/Network/GameData.h"
#include "GameProto/Network/NetworkManager.h"
#include "Platform/Tween/Tweens.h"
#include "Platform/Ui/Layout.h"
#include "Platform/Ui/Text.h"

#include <cmath>

namespace GameLogic {
namespace {

constexpr const char* SpinSound = "audio_luckyspin_motion";
constexpr float RewardDelaySeconds = 0.3f;
/// As the reward popup's dim comes.
constexpr float TipsFadeSeconds = 0.18f;

/// The angle of a wheel node within one turn, so that a tween to a later absolute angle turns it forwards.
void WrapRotation(Node& node) {
    node.SetLocalRotation(std::fmod(node.LocalRotation(), 360.0f));
}

} // namespace

// LuckySpinCell

void LuckySpinCell::Describe(Fields& fields) {
    fields("reward", _reward);
}

void LuckySpinCell::SetData(int index, float angle, const DRSpinDraw& row) {
    Index = index;
    // Place and name are set before the reward is checked, so a cell without one still holds its
    // position on the wheel.
    GetNode().SetLocalRotation(angle);
    GetNode().SetName(fmt::format("Cell_{}", index));
    const Reward reward = CounterExtension::ConvertNetReward(row.RewardCounter, row.RewardGoods, 1);
    const std::vector<RewardItem> items = CounterExtension::ToRewardItems(reward, false);
    if (items.empty() || !_reward)
        return;
    const RewardItem& first = items.front();
    _reward->SetDataProvider(first.type, first.id, first.cnt);
}

REGISTER_COMPONENT(LuckySpinCell);

// UILuckySpin

void UILuckySpin::Describe(Fields& fields) {
    BaseDialog::Describe(fields);
    fields("animMask", _animMask)("m_ParentBg", _parentBg)("m_Parent", _parent)("m_ChristSpinCell", _cellTemplate);
    fields("m_BtnFree", _btnFree)("m_BtnAd", _btnAd)("m_AdGray", _adGray)("m_BtnDiamond", _btnDiamond);
    fields("m_BtnDiamondRect", _btnDiamondRect)("m_Diamond", _diamond)("m_TimeDown", _timeDown);
    fields("m_BigPrizeTips", _bigPrizeTips)("m_builtinTimeDown", _builtinTimeDown);
    fields.Method("OnClickFree", this, &UILuckySpin::OnClickFree);
    fields.Method("OnClickAd", this, &UILuckySpin::OnClickAd);
    fields.Method("OnClickDiamond", this, &UILuckySpin::OnClickDiamond);
    fields.Method("OnClickClose", this, &UILuckySpin::OnClickClose);
}

void UILuckySpin::OnInit(const UserData& userData) {
    BaseDialog::OnInit(userData);
    // The template serves for cloning and stays hidden; CreatSpin activates each clone once it is
    // filled.
    _cellTemplate->GetNode().SetActive(false);
}

void UILuckySpin::OnOpen(const UserData& userData) {
    BaseDialog::OnOpen(userData);
    const auto info = GameData::Instance().GetLuckySpinInfo();
    // Without spin data the dialog closes before the timer and the handlers, which read that data,
    // are attached.
    if (!info) {
        Close();
        return;
    }
    _shown->luckySpinInfo = *info;
    _animMask->SetActive(false);
    // An earlier opening may have ended while the line was faded out for the popup, so its tween
    // is stopped and its alpha restored.
    Tweens::Kill(_bigPrizeTips);
    _bigPrizeTips->SetAlpha(1);
    _parent->SetLocalRotation(0);
    _parentBg->SetLocalRotation(0);
    // This is the time that the red point's rule compares with today, so opening the dialog puts
    // the point out until the next day.
    GameModule::Setting().SetInt(LuckySpinRules::RedPointKey, static_cast<int>(Utils::GetServerSeconds()));
    GameModule::Setting().SaveSoon();
    RefreshView();
    UiAttachTimer(
        _timeDownTimer, 1, [this] { OnTimeDownTick(); }, {}, true);
    NetworkManager::AddEvent(CMD_LuckySpinUpdate, Opening(), this, &UILuckySpin::OnLuckySpinUpdate);
    NetworkManager::AddEvent(CMD_LuckySpinDraw, Opening(), this, &UILuckySpin::OnLuckySpinDraw);
}

void UILuckySpin::RefreshView() {
    CreatSpin();
    UpdateState();
}

void UILuckySpin::CreatSpin() {
    // The old cells go at once, so that a rebuild does not show two sets. Everything under this
    // node is destroyed, so the template has to sit elsewhere.
    for (const Ref<Node>& child : _parent->Children())
        child->DestroyImmediate();
    const auto& draws = TableMgr::Table().TbSpinDraw();
    for (std::size_t i = 0; i < Positions.size(); ++i) {
        const DRSpinDraw* row = draws.GetOrDefault(Positions[i]);
        // A missing row leaves a gap; the other cells keep their places, since the angle comes
        // from the index.
        if (!row)
            continue;
        const Ref<Node> node = _cellTemplate->GetNode().Clone(_parent);
        node->SetLocalPosition({0, 0});
        const int index = static_cast<int>(i);
        // Cells are laid out against the direction of the spin: index 2 sits at -90 degrees, and
        // turning the wheel by 90 brings it to the top.
        node->GetComponent<LuckySpinCell>()->SetData(index, -static_cast<float>(index) * AngleUnit, *row);
        node->SetActive(true);
    }
}

bool UILuckySpin::IsAdReady() const {
    // The cooldown must lie strictly in the past: with an end at 100, the ad is ready from 101.
    // The tick agrees, as it still counts down at zero. UpdateState has to set _adCount first.
    return _shown->luckySpinInfo.useadcount() < _adCount &&
           _shown->luckySpinInfo.adcdendtime() < Utils::GetServerSeconds();
}

void UILuckySpin::UpdateState() {
    // The price is looked up for the coming spin: after two diamond spins, that of the third.
    _shown->costDiamond = TableConfigHelper::GetLuckySpinCostDiamond(_shown->luckySpinInfo.usediamondcount() + 1);
    _adCount = TableConfigHelper::GetLuckySpinAdCount();
    const bool free = _shown->luckySpinInfo.totalturncount() == 0;
    _btnFree->SetActive(free);
    if (free) {
        _btnAd->SetActive(false);
        _btnDiamond->SetActive(false);
        _adGray->GetNode().SetActive(false);
    } else {
        _btnDiamond->SetActive(true);
        _diamond->SetText(std::to_string(_shown->costDiamond));
        // The width of the new price may differ, so the button is laid out again at once.
        LayoutRebuilder::ForceRebuildLayoutImmediate(*_btnDiamondRect);
        const bool adReady = IsAdReady();
        _adGray->GetNode().SetActive(!adReady);
        _btnAd->SetActive(adReady);
        if (!adReady)
            _adGray->SetGray(true);
    }
    // Clamped, so that 4 ads used of 3 read as 0 left and not -1.
    _bigPrizeTips->SetText(LocalizationSet::FormatStringByKey(
        "luckyspin_content1", std::max(0, _adCount - _shown->luckySpinInfo.useadcount())));
    // Fills the countdowns now instead of leaving them stale until the next tick.
    OnTimeDownTick();
}

void UILuckySpin::OnTimeDownTick() {
    const std::string day = Utils::FormatSeconds(Utils::GetTodayRemainingSeconds(), true);
    _timeDown->SetText(day);
    // With the day's ads used up, the cooldown no longer matters: the label counts down to the end
    // of the day, and the button stays grey.
    if (_shown->luckySpinInfo.useadcount() >= _adCount) {
        _builtinTimeDown->SetText(day);
        return;
    }
    const int64_t cooldown = _shown->luckySpinInfo.adcdendtime() - Utils::GetServerSeconds();
    if (cooldown >= 0) {
        _builtinTimeDown->SetText(Utils::FormatSeconds(cooldown));
    } else if (_adGray->GetNode().ActiveSelf() && _shown->luckySpinInfo.totalturncount() > 0) {
        // Swaps the grey button for the live one as soon as the cooldown has passed, without
        // waiting for an update message. The check of the turn count keeps the ad button hidden
        // while the free spin is on offer.
        _adGray->GetNode().SetActive(false);
        _btnAd->SetActive(true);
    }
}

void UILuckySpin::OnClickFree() {
    SoundHelper::PlayIconClick();
    SendLuckySpinDraw(FreeSpin);
}

void UILuckySpin::OnClickAd() {
    SoundHelper::PlayIconClick();
    C2S_LuckySpinDraw request;
    request.set_type(AdSpin);
    // Checked before the ad, so that nobody watches one while the same draw is still being
    // claimed. The request itself goes out from the ad's callback.
    if (!NetworkManager::IsClaiming(CMD_LuckySpinDraw, request))
        AdManager::Instance().ShowRewardedAd(Opening(), AdPlacement::LuckySpin, [this] { SendLuckySpinDraw(AdSpin); });
}

void UILuckySpin::OnClickDiamond() {
    SoundHelper::PlayIconClick();
    if (!GameData::IsDiamondFull(_shown->costDiamond)) {
        StoreDataHelper::TestOpenStoreDiamond(true);
        return;
    }
    // Noted at the click, because an update message may raise costDiamond to the next price before
    // the reply is handled.
    _spin->recordCacheDia = _shown->costDiamond;
    SendLuckySpinDraw(DiamondSpin);
}

void UILuckySpin::OnClickClose() {
    SoundHelper::PlayIconClick();
    Close(true);
}

void UILuckySpin::SendLuckySpinDraw(LuckySpinCostType type) {
    C2S_LuckySpinDraw request;
    request.set_type(type);
    // The loading screen appears only when the claim was sent, since it is the reply that closes
    // it.
    if (NetworkManager::SendClaim(Opening(), CMD_LuckySpinDraw, request))
        UiMgr::ShowTransparentLoading(SpinLoadingSeconds);
}

void UILuckySpin::OnLuckySpinDraw(const S2C_LuckySpinDraw& reply) {
    // Comes before the error check, so that a refused draw does not leave the loading screen up.
    UiMgr::CloseLoading();
    // Whatever the answer, the price waiting for it is settled: a refused spin spent nothing.
    const int spent = std::exchange(_spin->recordCacheDia, 0);
    if (reply.errcode() != 0)
        return;
    _spin->spineReward = reply.reward();
    // Draw ids count from 1 and cells from 0: id 3 is cell 2, at 90 degrees.
    _spin->responIndex = reply.drawid() - 1;
    _spin->m_rewardAngle = AngleUnit * static_cast<float>(reply.drawid() - 1);
    SpinStart();
    if (const int won = reply.reward().counter().diamond(); won > 0)
        VemtRecord::Record_gem_get_success("luckspin_get", won);
    if (spent > 0)
        VemtRecord::Record_item_buy_success("luckyspin_usegem", spent);
}

void UILuckySpin::SpinStart() {
    SoundHelper::PlaySound(SpinSound);
    _animMask->SetActive(true);
    // Three full turns come on top of the cell's angle, at one second a turn: cell 2 gives 1170
    // degrees in 3.25 seconds.
    const float target = _spin->m_rewardAngle + ExtraTurns * 360;
    const float seconds = target / 360;
    // A wheel left at 1170 is brought back to 90, so a next target of 1215 turns it by 1125
    // degrees and not by just 45.
    WrapRotation(*_parent);
    WrapRotation(*_parentBg);
    Tweens::Kill(_parent);
    // Both nodes turn alike, but this tween alone carries the completion; on both, the reward
    // would be shown twice.
    Tweens::Rotate(_parent, target, seconds).SetEase(Ease::OutSine).OnComplete([this] {
        Coroutine::Start(Opening(), SpinOver());
    });
    Tweens::Kill(_parentBg);
    Tweens::Rotate(_parentBg, target, seconds).SetEase(Ease::OutSine);
}

Task<> UILuckySpin::SpinOver() {
    co_await Delay(RewardDelaySeconds);
    _animMask->SetActive(false);
    // Leaves before the line is faded, since without a popup nothing would bring it back.
    if (CounterExtension::ToRewardItems(_spin->spineReward).empty())
        co_return;
    // Under the popup's dim the line of ad spins left would sit just over its "Tap to continue", and read as the
    // reward's own words: it goes as the dim comes, and comes back once the popup has gone.
    Tweens::Kill(_bigPrizeTips);
    Tweens::Fade(_bigPrizeTips, 0, TipsFadeSeconds);
    UiMgr::OpenUISimpleReward(_spin->spineReward, [this, opening = Opening()] {
        // The popup may outlast this opening; the label is then left alone, and OnOpen resets it.
        if (!opening.IsAlive())
            return;
        Tweens::Kill(_bigPrizeTips);
        Tweens::Fade(_bigPrizeTips, 1, TipsFadeSeconds);
    });
}

void UILuckySpin::OnLuckySpinUpdate(const S2C_LuckySpinUpdate& reply) {
    if (reply.errcode() != 0)
        return;
    // The state is read from GameData, not from the message; if there is none, the last copy
    // stays.
    if (const auto info = GameData::Instance().GetLuckySpinInfo())
        _shown->luckySpinInfo = *info;
    // Refreshes the buttons and texts but not the cells, so an update during a spin does not
    // rebuild the turning wheel.
    UpdateState();
}

REGISTER_COMPONENT(UILuckySpin);

} // namespace GameLogic
