/*
 * Walks the player through the rows of an exit table, chosen by isFail and step, each of which is
 * a reason to stay or an offer to revive. OnOpen keeps the caller's data for this opening,
 * SetMsgInfo draws the current step, and a refusal goes through CloseFunc to the next step or out.
 * Diamonds and the ad lead to Revive, the banner has its own way, and they meet in CloseEndFunc,
 * which records a loss or an exit. The breakClick flag ties this together: it starts locked, opens
 * after the scale animation, and goes back wherever a tap leaves the dialog open.
 */
#include "GameLogic/Screw/UI/UIScrewExitMsg.h"

#include "GameLogic/Ads/AdManager.h"
#include "GameLogic/Data/TableConfigHelper.h"
#include "GameLogic/Framework/UIExtension/UIExtension.h"
#include "GameLogic/Lives/UIMoreLiveBanner.h"
#include "GameLogic/Localization/LocalizationSet.h"
#include "GameLogic/Manager/GameFuncMgr.h"
#include "GameLogic/SDK/RemoteConfigManager.h"
#include "GameLogic/Screw/LevelDirector.h"
#include "GameLogic/Screw/ScrewLevel.h"
#include "GameLogic/Screw/ScrewSceneManager.h"
#include "GameLogic/Sound/SoundHelper.h"
#include "GameLogic/Store/StoreDataHelper.h"
#include "GameLogic/Utility/ResourceHelper.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/GenConfig/TbGoods.h"
#include "GameProto/GenConfig/TbScrewExitConfig.h"
#include "GameProto/GenConfig/TbScrewLevel.h"
#include "GameProto/Network/GameData.h"
#include "GameProto/Network/NetworkManager.h"
#include "Platform/Storage/KeyValueStore.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/Text.h"

namespace GameLogic {
namespace {

// A floor for display alone: a bank of 40 is shown as 100, one of 250 as 250.
constexpr int LeastPiggyDiamondsShown = 100;

/// The pictures of the first step of leaving and of losing, which the dialog shows by its table.
std::vector<std::string> FirstStepIcons() {
    std::vector<std::string> sprites;
    for (const bool isFail : {false, true}) {
        const DRScrewExitConfig* row = TableConfigHelper::GetExitConfig(isFail, 0);
        // Without a row both pointers are null, so a missing table entry adds no sprite.
        for (const std::string* icon : {row ? &row->Icon : nullptr, row ? &row->Icon2 : nullptr}) {
            if (icon && !icon->empty())
                sprites.push_back(ResourceHelper::LoadScrewToastBgSprite.SpriteName(*icon));
        }
    }
    // Unique drops only neighbours, so the sort must come first; an icon that both walks use is
    // then listed once.
    std::ranges::sort(sprites);
    sprites.erase(std::ranges::unique(sprites).begin(), sprites.end());
    return sprites;
}

} // namespace

void UIScrewExitMsg::RegisterAhead() {
    UIExtension::RegisterTableSprites(EUIFormType::UIScrewExitMsg, &FirstStepIcons);
}

REGISTER_COMPONENT(UIScrewExitMsg);

void UIScrewExitMsg::Describe(Fields& fields) {
    BaseDialog::Describe(fields);
    fields("titleText", _titleText)("iconImage", _iconImage)("descTxt", _descTxt);
    fields("giveUpBtn", _giveUpBtn)("playBtn", _playBtn)("againBtn", _againBtn)("buyBtn", _buyBtn);
    fields("costText", _costText)("adBtn", _adBtn)("adVideoImg", _adVideoImg)("adFreeTxt", _adFreeTxt);
    fields("freeTxt", _freeTxt)("uiMoreLiveBanner", _uiMoreLiveBanner);
    fields("pgInfoObj", _pgInfoObj)("pgNumTxt", _pgNumTxt);
    fields("pgAndPassInfoObj", _pgAndPassInfoObj)("pgNumTxt2", _pgNumTxt2)("passNumTxt2", _passNumTxt2);
    fields.Method("OnClickCloseBtn", this, &UIScrewExitMsg::OnClickCloseBtn);
    fields.Method("OnClickPlayBtn", this, &UIScrewExitMsg::OnClickPlayBtn);
    fields.Method("OnClickGiveUpBtn", this, &UIScrewExitMsg::OnClickGiveUpBtn);
    fields.Method("OnClickAgainBtn", this, &UIScrewExitMsg::OnClickAgainBtn);
    fields.Method("OnClickBuyBtn", this, &UIScrewExitMsg::OnClickBuyBtn);
    fields.Method("OnClickAdBtn", this, &UIScrewExitMsg::OnClickAdBtn);
}

void UIScrewExitMsg::OnOpen(const UserData& userData) {
    BaseDialog::OnOpen(userData);
    // Later steps use the scene manager unchecked, so an opening without it or without data ends
    // here. The close type records neither a loss nor an exit.
    const auto* data = DataAs<Data>(userData);
    if (!data || !ScrewSceneManager::Instance())
        return CloseEndFunc(ExitType::close);

    _shown->data = *data;
    // Read before the line below writes it; the other way round this would be false at every
    // opening.
    _shown->isFreeRevive = !Settings().GetBool(LevelFirstReviveFreeAd);
    Settings().SetBool(LevelFirstReviveFreeAd, true);
    Settings().SaveSoon();
    if (_shown->data.isFail)
        SoundHelper::LevelFailEffect();

    // Must come before SetMsgInfo, which already refreshes the banner. A revive from here closes
    // through CloseEndFunc and does not pass through Revive, so the banner is handed the caller's
    // action itself.
    _uiMoreLiveBanner->OnInit([this] { CloseEndFunc(ExitType::revive); }, _shown->data.reviveAction);
    SetMsgInfo();
    NetworkManager::AddEvent(CMD_ScrewRevive, Opening(), this, &UIScrewExitMsg::OnReviveReply);
    // A successful store reply makes the banner choose its gift anew; a failed one leaves it as it
    // is.
    NetworkManager::AddEvent(CMD_StoreData, Opening(), [this](const S2C_StoreData& reply) {
        if (reply.errcode() == 0)
            RefreshBanner();
    });
}

void UIScrewExitMsg::AfterScaleAnimation(const UserData&) {
    // The counter is lifted here and nowhere else: SetMsgInfo only takes it back, once the steps
    // reach one without a revive.
    if (OffersRevive())
        _counters.Show(EHighLightType::Diamond, *this);
    _shown->breakClick = false;
}

void UIScrewExitMsg::OnClose(bool isShutdown, const UserData& userData) {
    BaseDialog::OnClose(isShutdown, userData);
    if (isShutdown)
        return;
    // HideAll sends events and calls into other views, so it is left out on a shutdown.
    _uiMoreLiveBanner->OnDispose();
    _counters.HideAll();
}

// A step

bool UIScrewExitMsg::OffersRevive() const {
    // The same test as in CloseFunc: a loss offers a revive just as long as refusing it leads to
    // another step. The step that ends the walk shows the again button instead.
    return _shown->data.isFail && _screwExitConfig && !TableConfigHelper::IsLastExitConfig(true, _shown->data.step + 1);
}

// Redraws the whole dialog, at opening and after each advance, so whatever an earlier step showed
// has to be set or cleared here.
void UIScrewExitMsg::SetMsgInfo() {
    _screwExitConfig = TableConfigHelper::GetExitConfig(_shown->data.isFail, _shown->data.step);
    // Takes over the step of the row that was found, so that CloseFunc counts on from the row on
    // screen.
    if (_screwExitConfig)
        _shown->data.step = _screwExitConfig->Step;
    const bool isPiggyStep = _screwExitConfig && _screwExitConfig->SpecialKey == EGameFuncType::PiggyBank;
    const bool withPass = isPiggyStep && GameFuncMgr::IsCanShowFunction(EGameFuncType::FashionPass);
    // At most one of the two panels shows: the second when the pass can be shown too, the first
    // when the bank stands alone.
    _pgInfoObj->SetActive(isPiggyStep && !withPass);
    _pgAndPassInfoObj->SetActive(withPass);
    if (isPiggyStep)
        ShowPiggyBankStakes();
    // Without a row the words stay as they were, but the buttons still follow: OffersRevive is
    // false then, so a loss is left with the again button.
    if (_screwExitConfig) {
        // A piggy bank step picks its words by the pass and ignores the tool. Elsewhere the second
        // set belongs to step 0 of a loss with the Clear tool: Clear at step 1, or Shelf at step
        // 0, gets the first set.
        const bool isClearOffer =
            _shown->data.isFail && _shown->data.step == 0 && _shown->data.goodType == GoodsMainType::Clear;
        ShowWords(isPiggyStep ? withPass : isClearOffer);
    }
    ShowButtons();
    RefreshBanner();
    if (!OffersRevive())
        _counters.HideAll();
}

// Dereferences _screwExitConfig unchecked, so a caller must have tested it, as SetMsgInfo does.
void UIScrewExitMsg::ShowWords(bool useVariant) {
    const DRScrewExitConfig& row = *_screwExitConfig;
    const std::string& tip = useVariant ? row.Tip2 : row.Tip;
    _titleText->SetText(LocalizationSet::FormatStringByKey(useVariant ? row.Title2 : row.Title, _shown->data.level));
    _iconImage->SetSprite(ResourceHelper::LoadScrewToastBgSprite(useVariant ? row.Icon2 : row.Icon));
    // Piggy bank tips are formatted with two names, the bank's first and the pass's second; the
    // other tips take no arguments.
    _descTxt->SetText(row.SpecialKey == EGameFuncType::PiggyBank
                          ? LocalizationSet::FormatStringByKey(tip,
                                                               LocalizationSet::FormatStringByKey("piggy_bank_title"),
                                                               LocalizationSet::FormatStringByKey("fashionpass_title"))
                          : LocalizationSet::FormatStringByKey(tip));
    _costText->SetText(std::to_string(row.CostCounter.Diamond));
}

void UIScrewExitMsg::ShowButtons() {
    const int adRevives = ScrewSceneManager::Instance()->Statistics().adReviveCount;
    _giveUpBtn->SetActive(!_shown->data.isFail);
    _playBtn->SetActive(!_shown->data.isFail);
    _againBtn->SetActive(_shown->data.isFail && !OffersRevive());
    // While the revive is free, buying makes way for the ad button, which then carries the free
    // text instead of the video mark.
    _buyBtn->SetActive(OffersRevive() && !_shown->isFreeRevive);
    // OnClickAdBtn raises this count after a rewarded ad, but not for the free revive. With a
    // limit of 2 the button shows at counts 0 and 1 and is gone at 2.
    _adBtn->SetActive(OffersRevive() && adRevives < RemoteConfigManager::Instance().GetLevelFreeReviveCount());
    _adVideoImg->SetActive(!_shown->isFreeRevive);
    _adFreeTxt->SetActive(!_shown->isFreeRevive);
    _freeTxt->SetActive(_shown->isFreeRevive);
}

void UIScrewExitMsg::ShowPiggyBankStakes() {
    const int diamonds = std::max(ScrewSceneManager::Instance()->LevelPiggyBankDiamond(), LeastPiggyDiamondsShown);
    // Both panels get the number, whichever of them SetMsgInfo has made visible.
    _pgNumTxt->SetText(std::to_string(diamonds));
    _pgNumTxt2->SetText(std::to_string(diamonds));

    const DRScrewLevel* level = TableMgr::Table().TbScrewLevel().GetOrDefault(_shown->data.level);
    if (!level)
        return;
    // Takes the first goods of the level whose main type is Activity and passes over ids without a
    // row. With no match the text is not touched.
    const auto passPoints = std::ranges::find_if(level->Goods, [](const GameConfig::Pair& goods) {
        const DRGoods* row = TableMgr::Table().TbGoods().GetOrDefault(goods.Id);
        return row && row->MainType == GoodsMainType::Activity;
    });
    if (passPoints != level->Goods.end())
        _passNumTxt2->SetText(std::to_string(passPoints->Value));
}

void UIScrewExitMsg::RefreshBanner() {
    // Tested at each call, because a store reply can arrive after the dialog has moved on to a
    // step without a revive.
    if (OffersRevive())
        _uiMoreLiveBanner->RefreshGift(GameData::GetLastStoreId(TableConfigHelper::GetLevelExitPackList()));
    else
        _uiMoreLiveBanner->GetNode().SetActive(false);
}

// The buttons

bool UIScrewExitMsg::TakeClick() {
    // Takes the lock and reads its former state in one go: the first tap finds false and goes on,
    // a second finds true and is dropped without a sound. Whoever takes it must give it back if
    // the dialog stays open.
    if (std::exchange(_shown->breakClick, true))
        return false;
    SoundHelper::PlayIconClick();
    return true;
}

void UIScrewExitMsg::OnClickCloseBtn() {
    // Closing the question means staying in the level, while closing after a loss refuses the
    // step. OnClickPlayBtn takes the lock itself; taking it here as well would make it refuse the
    // tap.
    if (!_shown->data.isFail)
        OnClickPlayBtn();
    else if (TakeClick())
        CloseFunc();
}

void UIScrewExitMsg::OnClickPlayBtn() {
    if (TakeClick())
        CloseEndFunc(ExitType::close);
}

void UIScrewExitMsg::OnClickGiveUpBtn() {
    if (TakeClick())
        CloseFunc();
}

void UIScrewExitMsg::OnClickAgainBtn() {
    if (!_shown->breakClick)
        ScrewSceneManager::Instance()->SendStartLevel(true);
}

void UIScrewExitMsg::OnClickBuyBtn() {
    // The row is tested first, so that a missing one does not take the lock and leave the buttons
    // dead.
    if (!_screwExitConfig || !TakeClick())
        return;
    if (!GameData::IsDiamondFull(_screwExitConfig->CostCounter.Diamond)) {
        // No request goes out on this path, so no reply would come to unlock the buttons.
        _shown->breakClick = false;
        return StoreDataHelper::TestOpenStoreDiamond(true);
    }
    C2S_ScrewRevive request;
    request.set_levelid(_shown->data.level);
    request.set_step(_screwExitConfig->Step);
    request.set_exittype(_screwExitConfig->ExitType);
    // The lock stays taken while the request is under way; OnReviveReply frees it on an error or
    // goes on to Revive.
    NetworkManager::SendClaim(Opening(), CMD_ScrewRevive, request);
}

void UIScrewExitMsg::OnReviveReply(const S2C_ScrewRevive& reply) {
    if (reply.errcode() != 0) {
        _shown->breakClick = false;
        return;
    }
    // A reply that cost nothing revives without a source, so Revive skips the call on the level
    // and no spending is recorded. From 1 diamond on, it is recorded and counts as Diamond.
    if (reply.costdiamond() < 1)
        return Revive(std::nullopt);
    VemtRecord::Record_item_buy_success("level_usegem_revieve", reply.costdiamond());
    Revive(ReviveSource::Diamond);
}

void UIScrewExitMsg::OnClickAdBtn() {
    if (!TakeClick())
        return;
    // The free revive is passed on as an ad revive, though no ad is shown.
    if (_shown->isFreeRevive)
        return Revive(ReviveSource::Ad);
    const auto rewarded = [this] {
        ++ScrewSceneManager::Instance()->Statistics().adReviveCount;
        Revive(ReviveSource::Ad);
    };
    // Serves as both of the last two callbacks. Without a reward isRevived is false and the
    // buttons come back; after one it is true and they stay locked.
    const auto ended = [this] { _shown->breakClick = _shown->isRevived; };
    AdManager::Instance().ShowRewardedAdInScrew(Opening(), AdPlacement::LevelRevive, rewarded, ended, ended);
}

// The ends

void UIScrewExitMsg::Revive(std::optional<ReviveSource> source) {
    // Set ahead of everything else, because the ad's ending callback reads it to decide on the
    // lock.
    _shown->isRevived = true;
    if (const Ref<ScrewLevel> level = ScrewSceneManager::Instance()->Director()->CurrentLevel(); level && source)
        level->OnFailReviveForBoxColorAdjust(*source);
    // Calling an empty std::function throws, so the test lets callers leave the action out.
    if (_shown->data.reviveAction)
        _shown->data.reviveAction();
    CloseEndFunc(ExitType::revive);
}

void UIScrewExitMsg::CloseFunc() {
    if (!TableConfigHelper::IsLastExitConfig(_shown->data.isFail, _shown->data.step + 1)) {
        ++_shown->data.step;
        SetMsgInfo();
        // Not at once, or a doubled tap would pass a step unseen.
        Timer::NextFrame(Opening(), [this] { _shown->breakClick = false; });
        return;
    }
    // Runs for a player who gives up after asking to leave as well as after a loss; isFail only
    // decides the exit type below.
    if (_shown->data.failAction)
        _shown->data.failAction();
    CloseEndFunc(_shown->data.isFail ? ExitType::fail : ExitType::exit);
}

void UIScrewExitMsg::CloseEndFunc(ExitType type) {
    // Locks here too, since the banner and a failed opening arrive without having taken a click.
    _shown->breakClick = true;
    const auto close = [this] { Close(); };
    if (type == ExitType::fail) {
        // The loss is recorded before the ad starts, and both ad callbacks close the dialog.
        ScrewSceneManager::Instance()->RecordLevelFail();
        return AdManager::Instance().ShowInterstitialAdInScrew(Opening(), AdPlacement::LevelFail, close, close, true);
    }
    if (type == ExitType::exit)
        ScrewSceneManager::Instance()->RecordLevelExit();
    close();
}

} // namespace GameLogic
