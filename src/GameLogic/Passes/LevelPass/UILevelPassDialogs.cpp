/*
 * Runs the small forms around the level pass: the pay track's offer, the reveal after it opens,
 * the choice between the free and the ad reward, and two tips. A form that takes data copies it at
 * its opening and reports back through the callbacks in it; none sends a claim itself. The offer
 * waits for player statistics that show the pay track open, then passes its callback to the
 * reveal, which runs it on closing.
 */
#include "GameLogic/Passes/LevelPass/UILevelPassDialogs.h"

#include "GameBase/MainThreadDispatcher.h"
#include "GameBase/NodeExtension.h"
#include "GameLogic/Ads/AdManager.h"
#include "GameLogic/Data/TableConfigHelper.h"
#include "GameLogic/Framework/Reward/RewardViews.h"
#include "GameLogic/Framework/UIExtension/UIExtension.h"
#include "GameLogic/Framework/UiMgr/UiMgr.h"
#include "GameLogic/Localization/LocalizationSet.h"
#include "GameLogic/Passes/LevelPass/LevelPassDataHelper.h"
#include "GameLogic/Sound/SoundHelper.h"
#include "GameLogic/Store/Base/StoreOfferView.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/GenConfig/TbStoreSku.h"
#include "GameProto/Network/NetworkManager.h"
#include "Platform/Animation/SkeletonAnimation.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/ScrollRect.h"
#include "Platform/Ui/Text.h"

namespace GameLogic {
namespace {

// Until this time has passed, a tap on the reveal does not close it.
constexpr float RevealSeconds = 0.5f;

// The copy lets a form use the data after its opening call has returned. Missing data, or data of
// another type, gives an empty optional, which callers test before they use a callback.
template <class Data>
std::optional<Data> TakeData(const UserData& userData) {
    const auto* data = DataAs<Data>(userData);
    return data ? std::optional(*data) : std::nullopt;
}

} // namespace

// UILevelPassActive

void UILevelPassActive::Describe(Fields& fields) {
    BaseDialog::Describe(fields);
    fields("rewardFontSize", _rewardFontSize)("rewardFontColor", _rewardFontColor);
    fields("totalContent", _totalContent)("curLvContent", _curLvContent);
    fields("totalScrollRect", _totalScrollRect)("curLvScrollRect", _curLvScrollRect);
    fields("levelText", _levelText)("priceText", _priceText);
    fields.Method("OnClickActiveBtn", this, &UILevelPassActive::OnClickActiveBtn);
    fields.Method("OnClickCloseBtn", this, &UILevelPassActive::OnClickCloseBtn);
}

void UILevelPassActive::OnOpen(const UserData& userData) {
    BaseDialog::OnOpen(userData);
    *_data = TakeData<UILevelPassActiveData>(userData);
    // Registered after the data is in place, because OnStatistics passes on the callback held
    // there.
    NetworkManager::AddEvent(CMD_PlayerStatistics, Opening(), [this](const S2C_PlayerStatistics&) { OnStatistics(); });
    RefreshView();
}

// Old items are removed at once, so that new ones do not share the parent with them. The first
// list sums the pay rewards up to the player's level; the second, asked for with -1, sums the
// whole track.
void UILevelPassActive::RefreshView() {
    NodeExtension::RemoveChildrenImmediate(_curLvContent);
    NodeExtension::RemoveChildrenImmediate(_totalContent);
    const int playerLevel = LevelPassDataHelper::GetPlayerLevel();
    if (_levelText)
        _levelText->SetText(LocalizationSet::FormatStringByKey("lvpass_active_content2", playerLevel));
    const auto show = [this](const std::vector<RewardItem>& items, const Ref<Node>& parent) {
        for (const RewardItem& item : items) {
            // A reward for which no view is made is left out, and the rest still show.
            const Ref<UIRewardBase> view = UIRewardMgr::CreateItem(item.type, item.id, item.cnt, parent);
            if (!view)
                continue;
            view->SetBgVisible(false);
            view->SetCountTextSize(static_cast<float>(_rewardFontSize));
            view->SetCountTextOutlineVisible(false);
            view->SetTextColor(_rewardFontColor);
        }
    };
    show(LevelPassDataHelper::GetTotalPayRewardItems(playerLevel), _curLvContent);
    show(LevelPassDataHelper::GetTotalPayRewardItems(-1), _totalContent);
    if (_priceText)
        _priceText->SetText(PriceText());
    // Position 1 is the top. It is set later than the fill, because new items change the content's
    // height only once the layout has run, and it is tied to the opening because it uses this
    // dialog.
    MainThreadDispatcher::Enqueue(
        [this] {
            for (const Ref<ScrollRect>& scroll : {_totalScrollRect, _curLvScrollRect}) {
                if (scroll)
                    scroll->SetVerticalNormalizedPosition(1);
            }
        },
        1, Opening());
}

// An unknown product gives an empty text, which clears the price instead of leaving an old one.
std::string UILevelPassActive::PriceText() {
    const std::string product = TableConfigHelper::GetGlobalConfigValueString("shopid_gift_levelpass");
    const DRStoreSku* sku = TableMgr::Table().TbStoreSku().GetOrDefault(product);
    return sku ? StoreOfferView::MoneyText(sku->Money) : std::string();
}

void UILevelPassActive::OnClickActiveBtn() {
    SoundHelper::PlayIconClick();
    // There are no payments: the pay track opens only as the game server or a code grants it.
    UiMgr::ToastKey("comm_no_purchases");
}

// Runs on each statistics message and does nothing until one finds the pay track open. The reveal
// gets the callback before this dialog closes, or an empty function if the dialog was opened
// without data; the reveal tests for that.
void UILevelPassActive::OnStatistics() {
    if (!LevelPassDataHelper::IsUnlockPayReward())
        return;
    UIExtension::OpenUIForm(EUIFormType::UILevelPassReward,
                            UILevelPassRewardData::Create(*_data ? (*_data)->OnPaySuccess : std::function<void()>()));
    Close();
}

void UILevelPassActive::OnClickCloseBtn() {
    SoundHelper::PlayIconClick();
    Close();
}

void UILevelPassActive::OnClose(bool isShutdown, const UserData& userData) {
    BaseDialog::OnClose(isShutdown, userData);
    if (!isShutdown) {
        NodeExtension::RemoveChildren(_curLvContent);
        NodeExtension::RemoveChildren(_totalContent);
    }
}

REGISTER_COMPONENT(UILevelPassActive);

// UILevelPassTip

void UILevelPassTip::Describe(Fields& fields) {
    BaseDialog::Describe(fields);
    fields("closeBtn", _closeBtn);
    fields.Method("OnClickCloseBtn", this, &UILevelPassTip::OnClickCloseBtn);
}

void UILevelPassTip::OnInit(const UserData& userData) {
    BaseDialog::OnInit(userData);
    if (_closeBtn)
        _closeBtn->onClick.Connect(this, [this] { OnClickCloseBtn(); });
}

void UILevelPassTip::OnClickCloseBtn() {
    SoundHelper::PlayIconClick();
    Close();
}

REGISTER_COMPONENT(UILevelPassTip);

// UILevelPassReward

void UILevelPassReward::Describe(Fields& fields) {
    UGuiForm::Describe(fields);
    fields("spineAnimation", _spineAnimation)("particleObj", _particleObj)("continueBtn", _continueBtn);
    fields("continueHint", _continueHint);
    fields.Method("OnClickContinueBtn", this, &UILevelPassReward::OnClickContinueBtn);
}

void UILevelPassReward::OnOpen(const UserData& userData) {
    UGuiForm::OnOpen(userData);
    *_data = TakeData<UILevelPassRewardData>(userData);
    RefreshView();
}

// While the flag is true, a tap is not accepted. It is set before the coroutine starts, as DoAnim
// is what clears it, and the particles are hidden so that the reveal can bring them in.
void UILevelPassReward::RefreshView() {
    *_isBreakClick = true;
    if (_spineAnimation)
        _spineAnimation->Initialize();
    if (_particleObj)
        _particleObj->SetActive(false);
    _reveal = Coroutine::Start(Opening(), DoAnim());
}

// Taps and particles are released together, half a second after the animation starts. Without a
// skeleton the wait is the same.
Task<> UILevelPassReward::DoAnim() {
    SoundHelper::PlaySound("audio_reward");
    if (_spineAnimation)
        _spineAnimation->Play(_spineAnimation->StartingAnimation());
    co_await Delay(RevealSeconds);
    *_isBreakClick = false;
    if (_particleObj)
        _particleObj->SetActive(true);
}

void UILevelPassReward::OnClickContinueBtn() {
    if (*_isBreakClick) {
        // The hint to tap shows from the start: a tap before the reveal has played is seen, though it waits.
        if (_continueHint)
            _continueHint->GetOrAddComponent<TapNod>()->Play();
        return;
    }
    SoundHelper::PlayIconClick();
    Close();
}

// The callback runs on an ordinary close, not at shutdown. After the pay track has opened, it is
// what makes the level pass play its box.
void UILevelPassReward::OnClose(bool isShutdown, const UserData& userData) {
    UGuiForm::OnClose(isShutdown, userData);
    // The data and the flag are forgotten once the close has run, and the reveal has ended with the opening.
    if (const std::optional<UILevelPassRewardData> data = *_data; data && data->OnCloseAction && !isShutdown)
        data->OnCloseAction();
    if (_particleObj)
        _particleObj->SetActive(false);
}

REGISTER_COMPONENT(UILevelPassReward);

// UILevelPassFreeSelection

void UILevelPassFreeSelection::Describe(Fields& fields) {
    BaseDialog::Describe(fields);
    fields("FreeRewardIcon", _freeRewardIcon)("AdsRewardIcon", _adsRewardIcon);
    fields.Method("OnClickFreeBtn", this, &UILevelPassFreeSelection::OnClickFreeBtn);
    fields.Method("OnClickAdsBtn", this, &UILevelPassFreeSelection::OnClickAdsBtn);
}

void UILevelPassFreeSelection::OnOpen(const UserData& userData) {
    BaseDialog::OnOpen(userData);
    *_data = TakeData<UILevelPassFreeSelectionData>(userData);
    RefreshView();
}

// Cells and items match by position, the free reward first. With one item the second cell is
// hidden; items beyond the second have no cell and are not shown.
void UILevelPassFreeSelection::RefreshView() {
    const std::vector<RewardItem> items = *_data ? (*_data)->RewardItems : std::vector<RewardItem>();
    const Ref<UIRewardBase> cells[] = {_freeRewardIcon, _adsRewardIcon};
    for (size_t i = 0; i < std::size(cells); ++i) {
        if (!cells[i])
            continue;
        cells[i]->GetNode().SetActive(i < items.size());
        if (i < items.size())
            cells[i]->SetDataProvider(items[i]);
    }
}

void UILevelPassFreeSelection::OnClickFreeBtn() {
    SoundHelper::PlayIconClick();
    if (*_data && (*_data)->OnSelectFree)
        (*_data)->OnSelectFree();
    Close();
}

// The claim and the close both wait for the ad's callback. Until it runs the dialog stays open, so
// the free reward can still be chosen.
void UILevelPassFreeSelection::OnClickAdsBtn() {
    SoundHelper::PlayIconClick();
    AdManager::Instance().ShowRewardedAd(Opening(), AdPlacement::LevelPassExtra, [this] {
        if (*_data && (*_data)->OnSelectAds)
            (*_data)->OnSelectAds();
        Close();
    });
}

REGISTER_COMPONENT(UILevelPassFreeSelection);

// UILevelUpTip

void UILevelUpTip::Describe(Fields& fields) {
    // The tip takes no data from its opening, so closing is all it handles.
    BaseDialog::Describe(fields);
    fields.Method("OnClickCloseBtn", this, &UILevelUpTip::OnClickCloseBtn);
}

void UILevelUpTip::OnClickCloseBtn() {
    SoundHelper::PlayIconClick();
    Close();
}

REGISTER_COMPONENT(UILevelUpTip);

} // namespace GameLogic
