/*
 * Presents a won level: its picture flies in and turns, the panel appears, the chest bar fills,
 * and the rewards fly to their counters. OnOpen shows the rewards it was handed or asks the server
 * for them, and both ways end in ShowRewards. Continue and the multiplied reward lead to
 * FlyRewards, and a landing, or the lack of any flight, calls Close. OnClose then hands the
 * picture back and leaves for home. The flags in _shown, for clicks, the ad, flights and leaving,
 * tie these steps together for one opening.
 */
#include "GameLogic/Screw/UI/UIScrewWinPanel.h"

#include "GameLogic/Ads/AdManager.h"
#include "GameLogic/Anim/AnimManager.h"
#include "GameLogic/Camera/CameraHelper.h"
#include "GameLogic/Chest/LevelChestHelper.h"
#include "GameLogic/Chest/UILevelChest.h"
#include "GameLogic/Data/CounterExtension.h"
#include "GameLogic/Framework/Reward/RewardViews.h"
#include "GameLogic/Framework/UIExtension/UIExtension.h"
#include "GameLogic/Framework/UiMgr/UiMgr.h"
#include "GameLogic/Manager/SceneTransition.h"
#include "GameLogic/Screw/ScrewSceneManager.h"
#include "GameLogic/Sound/SoundHelper.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/GenConfig/TbActivity.h"
#include "GameProto/GenConfig/TbScrewLevel.h"
#include "GameProto/Network/GameData.h"
#include "GameProto/Network/NetworkManager.h"
#include "Platform/Animation/Animator.h"
#include "Platform/Core/Task.h"
#include "Platform/Storage/KeyValueStore.h"
#include "Platform/Tween/Tweens.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/Canvas.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/Layout.h"
#include "Platform/Ui/TapRun.h"
#include "Platform/Ui/Text.h"

namespace GameLogic {
namespace {

int FashionPassGoodsId() {
    const DRActivity* activity = TableMgr::Table().TbActivity().GetOrDefault(ActivityType::FashionPass);
    return activity ? activity->GoodsId : 0;
}

constexpr float PictureScale = 1.2f;
constexpr float FlyDuration = 1;
constexpr float CountUpSeconds = 0.5f;
/// From a flight's landing to the close.
constexpr float LingerSeconds = 0.7f;

/// From the close to asking for the interstitial.
constexpr float InterstitialDelay = 0.01f;
/// From the close to leaving the level.
constexpr float HomeDelay = 0.02f;

constexpr float ChestDelay = 2;
constexpr float ChestFillSeconds = 0.5f;
constexpr float ShakeScaleTime = 0.4f;
constexpr float ShakeScaleStrength = 0.1f;
constexpr int ShakeScaleVibrato = 15;

} // namespace

REGISTER_COMPONENT(UIScrewWinPanel);

void UIScrewWinPanel::Describe(Fields& fields) {
    BaseDialog::Describe(fields);
    fields("layoutGroup", _layoutGroup)("layoutConfig", _layoutConfig)("offerObj", _offerObj);
    fields("coinReward", _coinReward)("diamondReward", _diamondReward)("liveReward", _liveReward);
    fields("passReward", _passReward);
    fields("adBtn", _adBtn)("closeBtn", _closeBtn);
    fields("adBtnImgObj", _adBtnImgObj)("diamondRrewardTxt", _diamondRrewardTxt)("fingerObj", _fingerObj);
    fields("maskObj", _maskObj)("panelRect", _panelRect)("levelTxt", _levelTxt);
    fields("paintNode", _paintNode)("paingRect", _paingRect)("paintImg", _paintImg)("paintPD", _paintPD);
    fields("starRect", _starRect)("chestNodeCG", _chestNodeCG)("chestBoxObj", _chestBoxObj);
    fields("chestProgress", _chestProgress)("chestProgressTxt", _chestProgressTxt)("sliderTrans", _sliderTrans);
    fields.Method("OnClickAdBtn", this, &UIScrewWinPanel::OnClickAdBtn);
    fields.Method("OnClickCloseBtn", this, &UIScrewWinPanel::OnClickCloseBtn);
}

void UIScrewWinPanel::OnOpen(const UserData& userData) {
    // Turned off ahead of the base opening, since the picture and Reveal make the entrance here.
    IsPlayScaleAni = false;
    BaseDialog::OnOpen(userData);
    const auto* data = DataAs<Data>(userData);
    if (data)
        _shown->levelConfig = TableMgr::Table().TbScrewLevel().GetOrDefault(data->curLevel);
    // The steps below read levelConfig unchecked. The base Close is called directly, which passes
    // by the interstitial in this class's own Close.
    if (!_shown->levelConfig)
        return BaseDialog::Close();
    // The fanfare plays as the panel comes out from behind the picture, more than a second from now.
    SoundHelper::LevelSuccessEffect.PrepareLater();

    _shown->data = *data;
    // Has to be read before the setting is written below. A first opening at level 1 is free; a
    // first opening at level 2 is not, and still sets the setting.
    _shown->isFirstFree = !Settings().GetBool(ScrewLevelWinFreeAd) && _shown->data.curLevel == 1;
    Settings().SetBool(ScrewLevelWinFreeAd, true);
    Settings().SaveSoon();

    // Hidden until ShowReward turns on the ones that this level pays.
    for (const auto& cell : {_coinReward, _diamondReward, _liveReward, _passReward})
        if (cell)
            cell->GetNode().SetActive(false);
    // Undoes what ShowRewardsAndButtonsAfterChest sets, in case the last opening closed before the
    // ad was offered again.
    _adBtn->SetInteractable(true);
    _adBtn->SetSignsRefusedTaps(false);
    _adBtnImgObj->SetActive(!_shown->isFirstFree);
    // The finger comes with the panel, once the picture has arrived.
    _fingerObj->SetActive(false);
    _starRect->SetActive(false);
    _chestBoxObj->SetActive(true);
    // Transparent rather than inactive; FlyStarToChest makes it visible as the star sets off.
    _chestNodeCG->SetAlpha(0);
    _levelTxt->SetText(LocalizationSet::FormatStringByKey("level/level_num", _shown->data.curLevel));
    // Names the whole sum, not the extra: a level that pays 10 at a rate of 2 reads 20.
    _diamondRrewardTxt->SetText(LocalizationSet::FormatStringByKey("level/level_reward_gems_count",
                                                                   _shown->levelConfig->Counter.Diamond * DiamondRate));

    // The listeners are in place before RequestRewards sends anything, so that the reply finds
    // them.
    NetworkManager::AddEvent(CMD_ScrewWinRewards, Opening(), this, &UIScrewWinPanel::ScrewWinRewardsFunc);
    NetworkManager::AddEvent(CMD_ScrewWinAdRewards, Opening(), this, &UIScrewWinPanel::ScrewWinAdRewardsFunc);
    if (_shown->data.rewards.empty())
        RequestRewards(_shown->data.curLevel);
    else
        ShowRewards(_shown->data.rewards);
    PlayPaintAnim();
}

// The show

void UIScrewWinPanel::PlayPaintAnim() {
    _maskObj->SetActive(false);
    _panelRect->SetActive(false);
    const Ref<ScrewSceneManager> level = ScrewSceneManager::Instance();
    // Without a scene manager the picture starts from the screen position (0, 0).
    const Vec2 start = level ? level->PlayPaintAnim() : Vec2(0);
    _paintImg->SetTexture(RopeCommon::GetPaintSnapshot(_shown->levelConfig->ID));
    // With no snapshot the image is hidden, but the sequence still runs, because Reveal hangs on
    // its end.
    _paintImg->GetNode().SetActive(_paintImg->Texture() != nullptr);
    _paingRect->SetLocalPosition(CameraHelper::ScreenToLocal_2D(GetNode(), start));
    _paingRect->SetLocalScale(1);
    _starRect->SetLocalPosition(CameraHelper::ScreenToLocal_2D(GetNode(), _shown->data.starSceenPos));

    const auto turn = [this](float degrees) {
        // Imitates a turn about the upright axis by scaling the width with the cosine: 1.2 at 0
        // degrees, 0 at 90, mirrored at -1.2 at 180 and 1.2 again at 360. The height stays at 1.2.
        _paingRect->SetLocalScale(PictureScale * Vec2(std::cos(degrees * DegToRad), 1));
    };
    // The steps run one after another, so Reveal comes after 0.15 + 0.3 + 0.7 = 1.15 seconds. The
    // first must end at PictureScale, where the turn begins, or the picture would jump.
    Tweens::Sequence(Opening())
        .Append(Tweens::Scale(_paingRect, PictureScale, 0.15f))
        .Append(Tweens::Move(_paingRect, _paintNode->Position(), 0.3f))
        .Append(Tweens::Value(this, 0, 360, 0.7f, turn))
        .OnComplete([this] { Reveal(); });
}

void UIScrewWinPanel::Reveal() {
    SoundHelper::LevelSuccessEffect();
    _maskObj->SetActive(true);
    _panelRect->SetActive(true);
    _paintPD->Play();
    PlayChestAnim();
    _fingerObj->SetActive(_shown->isFirstFree);
}

void UIScrewWinPanel::PlayChestAnim() {
    const int next = LevelChestHelper::GetNextChestLevel(true), last = LevelChestHelper::GetLastChestLevel(true);
    // Besides choosing whether the bar shows, next > last keeps the division below from having a
    // zero or negative total.
    const bool isChestAhead = next > last && GameData::Instance().GetScrewInfo();
    ShowRewardsAndButtons(!isChestAhead);
    _chestNodeCG->GetNode().SetActive(isChestAhead);
    if (!isChestAhead)
        return;

    const auto total = static_cast<float>(next - last);
    // The bar starts one level back, so that the win just made can fill it. With the last chest at
    // 10, the next at 20 and level 15 won, it goes from 4 / 10 to 5 / 10.
    const float before = static_cast<float>(_shown->data.curLevel - last - 1) / total;
    const float after = static_cast<float>(_shown->data.curLevel - last) / total;
    _chestProgress->SetFillAmount(before);
    _chestProgressTxt->SetText(fmt::format("{}%", static_cast<int>(before * 100)));
    const auto showShare = [this](float share) {
        _chestProgress->SetFillAmount(share);
        _chestProgressTxt->SetText(fmt::format("{}%", std::lrint(share * 100)));
    };

    // The star sets off at 2 seconds and flies for 1; the bar starts at 2 + 0.3 + 1 = 3.3, shortly
    // after the landing, and is full at 3.8. Changing FlyDuration alone would upset this.
    Tweens::Sequence(Opening())
        .AppendInterval(ChestDelay)
        .AppendCallback([this] { FlyStarToChest(); })
        .AppendInterval(0.3f)
        .AppendCallback([this] { _starRect->SetActive(false); })
        .AppendInterval(1)
        .Append(Tweens::Value(this, before, after, ChestFillSeconds, showShare))
        .OnComplete([this, next] {
            // Only the chest's own level opens it, and only while it is unclaimed. With the next
            // chest at 20, winning 15 goes straight to the buttons.
            if (_shown->data.curLevel == next && !GameData::Instance().IsClaimLevelChestByLevel(next))
                OpenChest();
            else
                ShowRewardsAndButtons(true);
        });
}

void UIScrewWinPanel::ShowRewardsAndButtonsAfterChest() {
    ShowRewardsAndButtons(true);
    // The ad takes a tap only once its button stands whole again and the finger has rested a moment since: a player
    // who hurries the chest on taps its "Tap to continue" again and again, and goes on for a while after it has gone,
    // at the place where Get 20 now lies. Such taps only nod it, and never start an ad. Continue leads on, and takes
    // one at once.
    const Ref<Animator> popIn = _offerObj->GetComponent<Animator>();
    _adBtn->SetSignsRefusedTaps(true);
    _adBtn->SetInteractable(false);
    // Without an animator the length is 0, and the gap in OfferAdOnceSeen alone sets the wait.
    Coroutine::Start(Opening(), OfferAdOnceSeen(popIn ? popIn->DefaultLength() : 0));
}

Task<> UIScrewWinPanel::OfferAdOnceSeen(float popInSeconds) {
    // A tap on the chest has always just come, so the button stands the rest at least.
    co_await TapRun::UntilOver(std::max<double>(popInSeconds, TapRun::GapSeconds));
    _adBtn->SetInteractable(true);
    _adBtn->SetSignsRefusedTaps(false);
}

void UIScrewWinPanel::FlyStarToChest() {
    _chestNodeCG->SetAlpha(1);
    _starRect->SetActive(true);
    AnimManager::Instance().PlayGeneralFly(GeneralFlyAnimType::LevelChestStar, _chestProgress->GetNode(),
                                           _starRect->Position(), FlyDuration, 0, false, {});
    // Delayed by the flight's duration, so that the bar shakes as the star lands.
    Tweens::ShakeScale(_sliderTrans, ShakeScaleStrength, ShakeScaleTime, ShakeScaleVibrato).SetDelay(FlyDuration);
}

void UIScrewWinPanel::OpenChest() {
    const auto goOn = [this, opening = Opening()] {
        // The chest calls back after its own show, when this opening may be over; the test comes
        // before the panel is touched.
        if (opening.IsAlive())
            ShowRewardsAndButtonsAfterChest();
    };
    const UILevelChestReward::Data chest{
        .levelId = _shown->data.curLevel, .boxFromPos = _chestBoxObj->Position(), .callback = goOn};
    // A form that did not open would never call back, and the buttons would stay away, so goOn
    // runs here instead.
    if (UIExtension::OpenUIForm(EUIFormType::UILevelChestReward, chest))
        _chestBoxObj->SetActive(false);
    else
        goOn();
}

// The rewards

void UIScrewWinPanel::RequestRewards(int level) {
    C2S_ScrewWinRewards request;
    request.set_levelid(level);
    NetworkManager::SendMessage(CMD_ScrewWinRewards, request);
}

void UIScrewWinPanel::HoldForItsFlight(Owner holder, const RewardItem& reward) {
    // Only coins and diamonds are held back; infinite lives pass without a hold.
    if (reward.type == RewardType::Coin || reward.type == RewardType::Diamond)
        UiMgr::HoldTopViewForLater(holder, reward.type, reward.cnt);
}

void UIScrewWinPanel::ScrewWinRewardsFunc(const S2C_ScrewWinRewards& reply) {
    if (reply.errcode() == Server_Error) {
        // The win is saved and waits for its rewards, which OK asks for again.
        const int level = reply.levelid();
        // The retry keeps the level number alone and not the panel, so it does not depend on the
        // panel still being open.
        return UiMgr::ShowNotSaved(LocalizationSet::FormatStringByKey("level/rewards_not_saved"),
                                   [level] { RequestRewards(level); });
    }
    // Any other error, or a reply without a reward, leaves the cells hidden.
    if (reply.errcode() == 0 && reply.has_reward())
        ShowRewards(CounterExtension::ToRewardItems(reply.reward()));
}

void UIScrewWinPanel::ShowRewards(const std::vector<RewardItem>& rewards) {
    // The layout goes by the number of rewards in the list, so it is applied before the cells are
    // filled.
    _layoutConfig.Apply(*_layoutGroup, static_cast<int>(rewards.size()));
    for (const RewardItem& reward : rewards)
        ShowReward(reward);
}

void UIScrewWinPanel::ShowReward(const RewardItem& reward) {
    const Ref<UIRewardBase> cell = reward.type == RewardType::Diamond        ? _diamondReward
                                   : reward.type == RewardType::Coin         ? _coinReward
                                   : reward.type == RewardType::InfiniteLive ? _liveReward
                                                                             : nullptr;
    if (!cell) {
        // The season's rosettes wait in the bag for the pass, which is not here to receive a flight.
        if (_passReward && reward.id == FashionPassGoodsId()) {
            // This cell gets no flight action, and FlyRewards leaves it out.
            _passReward->GetNode().SetActive(true);
            _passReward->SetDataProvider(reward.type, reward.id, reward.cnt);
        }
        return;
    }
    cell->GetNode().SetActive(true);
    // Paid already: the level's counters, which the chest may fly to first, count it in only as it lands.
    HoldForItsFlight(Opening(), reward);
    // The earlier holder lets go only after this panel's own hold stands, so the counter is not
    // without one in between.
    UiMgr::ReleaseTopViewLater(_shown->data.rewardsHeldBy, reward.type);
    // Replaces what the cell held before; ScrewWinAdRewardsFunc relies on this to put the larger
    // sum in the diamond cell.
    cell->SetDataProvider(reward.type, reward.id, reward.cnt,
                          [this](RewardType type, int, int count, Ref<Node> icon) { FlyReward(type, count, icon); });
}

void UIScrewWinPanel::OnClickAdBtn() {
    // Continue takes the same flag, so once one button is accepted the other only nods, and the
    // rewards cannot be sent off twice.
    if (!std::exchange(_shown->canClick, false)) {
        _adBtn->Nod();
        return;
    }
    SoundHelper::PlayIconClick();
    if (_shown->isFirstFree)
        return RequestMultiplied();
    // Serves as both of the last two callbacks. An ad without a reward gives the clicks back;
    // after a reward isPlayRewardAd is set, and they stay locked while the server answers.
    const auto ended = [this] { _shown->canClick = !_shown->isPlayRewardAd; };
    AdManager::Instance().ShowRewardedAdInScrew(
        Opening(), AdPlacement::LevelWinDouble, [this] { RequestMultiplied(); }, ended, ended);
}

void UIScrewWinPanel::RequestMultiplied() {
    // Set for the free first time as well, so Close skips the interstitial there too.
    _shown->isPlayRewardAd = true;
    _shown->canClick = false;
    _fingerObj->SetActive(false);
    C2S_ScrewWinAdRewards request;
    request.set_levelid(_shown->data.curLevel);
    request.set_diamondrate(DiamondRate);
    NetworkManager::SendClaim(Opening(), CMD_ScrewWinAdRewards, request);
}

void UIScrewWinPanel::ScrewWinAdRewardsFunc(const S2C_ScrewWinAdRewards& reply) {
    if (reply.errcode() != 0 || !reply.has_reward()) {
        // Both flags go back: the player can try again or continue, and a plain continue is
        // followed by the interstitial as usual.
        _shown->canClick = true;
        _shown->isPlayRewardAd = false;
        return;
    }
    // The reply holds only what comes on top of the level's own diamonds.
    const int diamonds = reply.reward().counter().diamond() + _shown->levelConfig->Counter.Diamond;
    // Must come before FlyRewards, or the cell would fly with the old amount. If the level pays 10
    // and the reply brings 10 more, the cell is set to 20.
    ShowReward({.type = RewardType::Diamond, .cnt = diamonds});
    FlyRewards();
}

void UIScrewWinPanel::OnClickCloseBtn() {
    if (!std::exchange(_shown->canClick, false)) {
        _closeBtn->Nod();
        return;
    }
    SoundHelper::PlayIconClick();
    _fingerObj->SetActive(false);
    FlyRewards();
}

void UIScrewWinPanel::FlyRewards() {
    for (const auto& cell : {_coinReward, _diamondReward, _liveReward}) {
        if (cell->GetNode().ActiveSelf())
            cell->DoFly();
    }
    // A flight closes the panel when it lands; with none there is no landing to wait for.
    if (!_shown->isAnythingFlying)
        Close();
}

void UIScrewWinPanel::FlyReward(RewardType type, int count, Ref<Node> from) {
    const bool isLives = type == RewardType::InfiniteLive;
    // Infinite lives have no counter of their own here and land on that of the ordinary lives.
    const RewardType counter = isLives ? RewardType::Live : type;
    const auto landed = [this, counter, opening = Opening()] {
        UiMgr::PlayTopViewDelayAddAni(counter, CountUpSeconds);
        // Each landing starts its own timer, and Close lets only the first through. The wait of
        // 0.7 seconds outlasts the count-up of 0.5, so the counter comes to rest before the panel
        // goes.
        Timer::After(opening, LingerSeconds, [this] { Close(); });
    };

    AnimManager& flights = AnimManager::Instance();
    bool isFlying = false;
    if (isLives) {
        // Each branch brings its counter out before the flight starts, so that there is something
        // to land on.
        _counters.Show(EHighLightType::Live, *this);
        isFlying = flights.PlayLiveFly(from, FlyDuration, 0, false, landed, true);
    } else if (type == RewardType::Coin) {
        _counters.Show(EHighLightType::Coin, *this);
        isFlying = flights.PlayCoinFly(from, FlyDuration, 0, false, landed);
    } else {
        _counters.Show(EHighLightType::Diamond, *this);
        isFlying = flights.PlayDiamondFly(from, FlyDuration, 0, false, landed);
    }
    // Ends the hold from ShowReward whether or not the flight started; otherwise a failed flight
    // would keep the amount back.
    if (!isLives)
        UiMgr::ReleaseTopViewLater(Opening(), type);
    // Only a flight that really started defers the amount to its landing, where the landed
    // callback counts it up.
    if (isFlying && !isLives)
        UiMgr::AddTopViewDelayAddReward(type, count);
    // Added to the flag rather than assigned, so a cell whose flight fails does not wipe out an
    // earlier one that is on its way.
    _shown->isAnythingFlying |= isFlying;
}

// Leaving

void UIScrewWinPanel::Close(bool ignoreFade) {
    // Several landings may call this; the first sets isLeaving and the rest return. IsOpen is
    // asked first, so a call on a closed panel leaves the flag alone.
    if (!IsOpen() || std::exchange(_shown->isLeaving, true))
        return;
    const auto close = [this, ignoreFade] { BaseDialog::Close(ignoreFade); };
    if (_shown->isPlayRewardAd)
        return close();
    Timer::After(Opening(), InterstitialDelay, [this, close] {
        // Both callbacks close through the base class; calling this Close again would stop at
        // isLeaving.
        AdManager::Instance().ShowInterstitialAdInScrew(Opening(), AdPlacement::LevelWin, close, close, true);
    });
}

void UIScrewWinPanel::OnClose(bool isShutdown, const UserData& userData) {
    BaseDialog::OnClose(isShutdown, userData);
    // The panel lets go of the picture before TakePaintBack returns it to the level, and on a
    // shutdown too.
    _paintImg->SetTexture({});
    if (isShutdown)
        return;
    // The level is left a moment later, and takes back the picture that the panel took; the window keeps the panel
    // until home comes.
    if (const Ref<ScrewSceneManager> level = ScrewSceneManager::Instance())
        level->TakePaintBack();
    _counters.HideAll();
    // Tied to the panel itself and not to the opening, which has ended by now.
    Timer::After(this, HomeDelay, [] { SceneTransition::SwitchDressUpScene(); });
}

} // namespace GameLogic
