/*
 * Shows the daily gift offers in a popup, one row per offer, cloned from a prefab under the
 * content node. Opening it rebuilds the rows and starts a repeating tick for the countdown;
 * closing it removes the rows. A row keeps the slot id of its offer and looks the offer up when it
 * refreshes. A click on a row travels back through its callback to the popup, which starts the
 * purchase for that slot.
 */
#include "GameLogic/Store/DailyPack/UIGiftDaily.h"

#include "GameBase/NodeExtension.h"
#include "GameBase/Utils.h"
#include "GameLogic/Analytics/VemtRecord.h"
#include "GameLogic/Localization/LocalizationSet.h"
#include "GameLogic/Manager/GameFuncMgr.h"
#include "GameLogic/Sound/SoundHelper.h"
#include "GameLogic/Store/Base/StoreViewParts.h"
#include "GameLogic/Store/Bundle/UIGiftRewardHorizontal.h"
#include "GameLogic/Store/OfferDataHelpers.h"
#include "GameLogic/Store/UIGiftDailyRedPointMgr.h"
#include "GameLogic/Utility/ResourceHelper.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/GenConfig/TbStoreItem.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/Text.h"

namespace GameLogic {
namespace {

constexpr float TickSeconds = 1;

} // namespace

void UIGiftDailyItem::Describe(Fields& fields) {
    fields("onClickPayBtn", _onClickPayBtn)("rewardUi", _rewardUi)("redPointObj", _redPointObj);
    fields("popularObj", _popularObj)("popularText", _popularText)("discountObj", _discountObj);
    fields("discountText", _discountText)("nameText", _nameText)("priceText", _priceText);
    fields("oriPriceText", _oriPriceText)("boxIconImg", _boxIconImg);
}

// The slot must be stored before the refresh, which reads the offer through it. The button is
// bound first too, so it responds even if the refresh returns early.
void UIGiftDailyItem::SetDataProvider(const StoreItemInfo& offer, PayAction onPay) {
    _data = StoreOfferView::OfferSlot(offer.slotid());
    _onPayAction = std::move(onPay);
    StoreViewParts::Bind(_onClickPayBtn, this, &UIGiftDailyItem::OnClickPayBtn);
    RefreshView();
}

// Stops in two places: without an offer the row stays as it was, and without a config row the red
// point, rewards and price are updated but the icon, name, discount and tag are not.
void UIGiftDailyItem::RefreshView() {
    const StoreDataHelper::Offer offer = _data.Get();
    if (!offer)
        return;
    StoreViewParts::Show(_redPointObj, GiftDataHelper::IsGiftDailyItemNeedShowRedPoint(offer->slotid()));
    if (_rewardUi)
        _rewardUi->SetDataProvider(&offer->reward(), true);
    StoreViewParts::SetText(_priceText, StoreOfferView::PriceText(*offer));
    // Former prices are kept nowhere.
    StoreViewParts::Show(_oriPriceText ? _oriPriceText->GetNode().Parent() : Ref<Node>(), false);
    const DRStoreItem* row = TableMgr::Table().TbStoreItem().GetOrDefault(offer->itemid());
    if (!row)
        return;
    if (_boxIconImg)
        _boxIconImg->SetSprite(ResourceHelper::LoadOtherSprite(row->Icon));
    StoreViewParts::SetText(_nameText, LocalizationSet::FormatStringByKey(row->LocalName));
    StoreViewParts::SetText(_discountText, row->CutOffText);
    // An empty tag hides the badge and leaves its old text unseen. If either part is unbound, the
    // badge keeps the state the layout gave it.
    if (_popularObj && _popularText) {
        if (!row->Tag.empty())
            _popularText->SetText(LocalizationSet::FormatStringByKey(row->Tag));
        _popularObj->SetActive(!row->Tag.empty());
    }
}

void UIGiftDailyItem::OnClickPayBtn() {
    // Calling an empty std::function would throw, so a row without a handler ignores the click.
    if (_onPayAction)
        _onPayAction(*this);
}

void UIGiftDaily::Describe(Fields& fields) {
    BaseDialog::Describe(fields);
    fields("closeBtn", _closeBtn)("content", _content)("itemPrefab", _itemPrefab)("timeDownText", _timeDownText);
    fields("rootRect", _rootRect)("rootRectSize", _rootRectSize);
}

void UIGiftDaily::OnInit(const UserData& userData) {
    BaseDialog::OnInit(userData);
    StoreViewParts::Bind(_closeBtn, this, &UIGiftDaily::OnClickClose);
}

void UIGiftDaily::OnOpen(const UserData& userData) {
    BaseDialog::OnOpen(userData);
    // The flag changes only when the user data carries a bool, and it has to be settled before the
    // record below reports it.
    if (const bool* autoOpen = DataAs<bool>(userData))
        *_bIsAutoOpen = *autoOpen;
    VemtRecord::Record_packpage_show("UIGiftDaily", *_bIsAutoOpen);
    GiftDataHelper::SaveOpenUIGiftDaily(Utils::GetServerSeconds());
    RefreshView();
    UiAttachTimer(
        _timeDownTimer, TickSeconds, [this] { OnTimeDownTick(); }, {}, true);
    // Fills in the countdown at once, so the text doesn't wait for the timer's first tick.
    OnTimeDownTick();
}

void UIGiftDaily::OnClose(bool isShutdown, const UserData& userData) {
    BaseDialog::OnClose(isShutdown, userData);
    // The rows hold callbacks that capture this popup, so they don't outlast its closing.
    NodeExtension::RemoveChildrenImmediate(_content);
}

void UIGiftDaily::RefreshView() {
    // Clearing comes before the empty check, so an empty list leaves no old rows behind. In that
    // case the red points and the popup's height stay untouched.
    NodeExtension::RemoveChildrenImmediate(_content);
    const std::vector<StoreDataHelper::Offer> offers = GiftDataHelper::GetGiftDailyList();
    if (offers.empty())
        return;
    for (const StoreDataHelper::Offer offer : offers) {
        const Ref<Node> row = _itemPrefab.Instantiate(_content);
        // Activating the clone lets the prefab itself be kept inactive.
        row->SetActive(true);
        row->GetComponent<UIGiftDailyItem>()->SetDataProvider(*offer,
                                                              [this](UIGiftDailyItem& item) { OnClickPay(item); });
    }
    // Comes after the loop, when each row has already read its own red-point state.
    UIGiftDailyRedPointMgr::Instance().ClearShowingRedPoint();
    RefreshContentSizeByChildrenCount(static_cast<int>(offers.size()));
}

void UIGiftDaily::RefreshContentSizeByChildrenCount(int count) {
    if (!_rootRect || _rootRectSize.empty())
        return;
    // Entry 0 is the height for one row, and counts past the table use its last entry: with
    // heights 300, 500, 700, two rows give 500 and five give 700. The empty check above matters
    // because size() - 1 is unsigned and would wrap around.
    const auto index = std::min<size_t>(std::max(0, count - 1), _rootRectSize.size() - 1);
    Vec2 size = _rootRect->SizeDelta();
    size.y = _rootRectSize[index];
    _rootRect->SetSizeDelta(size);
}

void UIGiftDaily::OnTimeDownTick() {
    StoreViewParts::SetText(_timeDownText,
                            Utils::FormatSeconds(GameFuncMgr::GetTimeRemainSeconds(EGameFuncType::GiftDaily), true));
}

void UIGiftDaily::OnClickClose() {
    SoundHelper::PlayIconClick();
    Close(true);
}

void UIGiftDaily::OnClickPay(UIGiftDailyItem& item) {
    SoundHelper::PlayIconClick();
    StoreOfferView::Buy(*this, item.SlotId());
}

REGISTER_COMPONENT(UIGiftDailyItem);
REGISTER_COMPONENT(UIGiftDaily);

} // namespace GameLogic
