/*
 * Runs a popup that pages through the running limited gifts. RefreshView loads the gift list and
 * refills the scroll list, which asks GetObject for a page, ProvideData to bind it to a gift and
 * ReturnObject to take it back. The buttons, drags and dots all work from curViewIndex, and a
 * timer ticks the countdown of the bound pages. Pages report taps through the callbacks they were
 * given, so closing and paying are decided by the popup. OnClose takes the pages back and disposes
 * of them.
 */
#include "GameLogic/Store/LimitGift/UILimitGift.h"

#include "GameBase/Utils.h"
#include "GameLogic/Analytics/VemtRecord.h"
#include "GameLogic/Framework/Reward/RewardViews.h"
#include "GameLogic/Localization/LocalizationSet.h"
#include "GameLogic/Sound/SoundHelper.h"
#include "GameLogic/Store/Base/StoreOfferView.h"
#include "GameLogic/Store/Base/StoreViewParts.h"
#include "GameLogic/Store/Bundle/UIGiftRewardHorizontal.h"
#include "GameLogic/Store/OfferDataHelpers.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/GenConfig/TbStoreItem.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/Text.h"

namespace GameLogic {
namespace {

constexpr float TickSeconds = 1;

} // namespace

// ---- A page

void UILimitGiftItem::Describe(Fields& fields) {
    fields("perRewardRoot", _perRewardRoot)("petUIItem", _petUIItem)("uiRewards", _uiRewards);
    fields("normalRewardRoot", _normalRewardRoot)("rewardUi", _rewardUi)("timeDownObj", _timeDownObj);
    fields("timeDownText", _timeDownText)("bgImage", _bgImage)("discountText", _discountText)("nameText", _nameText);
    fields("infoText", _infoText)("costText", _costText)("preCostText", _preCostText)("closeBtn", _closeBtn);
    fields("payBtn", _payBtn);
}

void UILimitGiftItem::SetDataProvider(const LimitGiftItemData& gift, Action onClickClose, PayAction onClickPay) {
    _giftData = gift;
    _onClickClose = std::move(onClickClose);
    _onClickPay = std::move(onClickPay);
    // A page is handed out again and again: its buttons are bound to what it holds now, once per gift given.
    StoreViewParts::Bind(_closeBtn, this, &UILimitGiftItem::OnClickCloseBtn);
    StoreViewParts::Bind(_payBtn, this, &UILimitGiftItem::OnClickPayBtn);
    RefreshView();
    // Ticks at once, so that a reused page does not show the former gift's time until the next
    // timer tick.
    OnTimeDownTick();
}

void UILimitGiftItem::RefreshView() {
    // The page shows the store offer of the gift's slot when the store has it; otherwise its template.
    StoreViewParts::Show(_preCostText ? _preCostText->GetNode().Parent() : Ref<Node>(), false);
    const StoreDataHelper::Offer offer =
        _giftData ? StoreDataHelper::GetStoreItemInfoBySlotId(_giftData->shopid()) : nullptr;
    // Without an offer there is nothing to buy, so the pay button goes and the rest of the page is
    // left as it is.
    StoreViewParts::Show(_payBtn ? _payBtn->GetNode() : Ref<Node>(), offer != nullptr);
    if (!offer)
        return;
    StoreViewParts::SetText(_costText, StoreOfferView::PriceText(*offer));
    RefreshRewardUI(offer->reward());
    if (const DRStoreItem* row = TableMgr::Table().TbStoreItem().GetOrDefault(offer->itemid())) {
        StoreViewParts::SetText(_discountText, row->CutOffText);
        // The parent is toggled rather than the text, so that whatever surrounds the discount
        // disappears with an empty one.
        StoreViewParts::Show(_discountText ? _discountText->GetNode().Parent() : Ref<Node>(), !row->CutOffText.empty());
    }
}

void UILimitGiftItem::RefreshRewardUI(const Reward& reward) {
    if (_rewardUi)
        _rewardUi->SetDataProvider(&reward, true);
}

void UILimitGiftItem::OnTimeDownTick() {
    if (!_giftData || !_timeDownObj || !_timeDownObj->ActiveInHierarchy())
        return;
    // The time left stops at 0: an end of 100 at server second 130 gives 0, not -30. Reaching 0
    // changes only the text; the page stays open.
    const int64_t left = std::max<int64_t>(0, _giftData->endtime() - Utils::GetServerSeconds());
    StoreViewParts::SetText(_timeDownText, Utils::FormatSeconds(left, true));
}

void UILimitGiftItem::Dispose() {
    _giftData.reset();
    // The actions hold a pointer to the popup, so a page that is let go must not keep them.
    _onClickClose = {};
    _onClickPay = {};
    if (_rewardUi)
        _rewardUi->Dispose();
    for (const Ref<UIRewardBase>& reward : _uiRewards) {
        if (reward)
            reward->Dispose();
    }
    if (_petUIItem)
        _petUIItem->Dispose();
}

void UILimitGiftItem::OnClickCloseBtn() {
    if (_onClickClose)
        _onClickClose();
}

void UILimitGiftItem::OnClickPayBtn() {
    // The page passes itself, and the popup reads the gift from it at the moment of the tap.
    if (_onClickPay)
        _onClickPay(*this);
}

// ---- The popup

void UILimitGift::Describe(Fields& fields) {
    BaseDialog::Describe(fields);
    fields("scrollSeconds", _scrollSeconds)("loopScrollRect", _loopScrollRect)("itemPrefab", _itemPrefab);
    fields("leftBtnObj", _leftBtnObj)("rightBtnObj", _rightBtnObj)("toolBarRootObj", _toolBarRootObj);
    fields("toggleGroup", _toggleGroup)("togglePrefab", _togglePrefab);
    fields.Method("OnClickRightBtn", this, &UILimitGift::OnClickRightBtn);
    fields.Method("OnClickLeftBtn", this, &UILimitGift::OnClickLeftBtn);
}

void UILimitGift::OnInit(const UserData& userData) {
    BaseDialog::OnInit(userData);
    _loopScrollRect->ClearCells();
    _loopScrollRect->Pool().Setup(GetNode(), [this] { return _itemPrefab.Instantiate(_loopScrollRect->Content()); });
    _loopScrollRect->SetCellSource(*this);
    // Movement stays unrestricted until the opening animation is over; AfterScaleAnimation then
    // clamps it.
    _loopScrollRect->SetMovement(ScrollMovement::Unrestricted);
}

void UILimitGift::AfterScaleAnimation(const UserData& userData) {
    BaseDialog::AfterScaleAnimation(userData);
    _loopScrollRect->SetMovement(ScrollMovement::Clamped);
}

void UILimitGift::OnOpen(const UserData& userData) {
    BaseDialog::OnOpen(userData);
    const UILimitGiftData* data = DataAs<UILimitGiftData>(userData);
    // An opening without data leaves this unset, and RefreshView then lists all running gifts.
    if (data)
        _shown->data = *data;
    _loopScrollRect->SetDragHooks({.beginDrag = [this] { OnScrollBeginDrag(); },
                                   .endDrag = [this] { OnScrollEndDrag(); },
                                   .refuseDrag = [this] { return OnBreakScrollDrag(); }});
    RefreshView(true);
}

void UILimitGift::RefreshView(bool record) {
    // Only an id above 0 narrows the list to one gift; missing data or an id of 0 takes them all.
    _giftDataList = _shown->data && _shown->data->LimitGiftId > 0
                        ? LimitGiftDataHelper::GetGiftDataListByLimitGiftId(_shown->data->LimitGiftId)
                        : LimitGiftDataHelper::GetAllGiftDataList();
    // With no gift to show the popup closes itself before the list, the timer or the opening
    // record is touched.
    if (_giftDataList.empty()) {
        Close(true);
        return;
    }
    // ProvideData adds the pages again while the list refills below.
    _shown->showItems.clear();
    const int count = static_cast<int>(_giftDataList.size());
    // The list may have become shorter than the remembered page: index 2 with 2 gifts left goes
    // back to 0, while index 1 stays.
    if (_shown->curViewIndex > 0 && _shown->curViewIndex >= count)
        _shown->curViewIndex = 0;
    // A closing hands every page back, and the list then forgets its source.
    _loopScrollRect->SetCellSource(*this);
    _loopScrollRect->SetTotalCount(count);
    _loopScrollRect->RefillCells(_shown->curViewIndex);
    RefreshToolBar();
    // A refresh while the popup is open keeps the running timer instead of starting another.
    if (!_timeDownTimer.IsRunning())
        UiAttachTimer(
            _timeDownTimer, TickSeconds, [this] { OnTimeDownTick(); }, {}, true);
    if (!record)
        return;
    // The automatic record needs a specific gift id. Any other opening is recorded as a click,
    // under the first gift in the list.
    if (_shown->data && _shown->data->IsAutoOpen && _shown->data->LimitGiftId > 0)
        VemtRecord::Record_limit_gift_ui_open_auto(_shown->data->LimitGiftId);
    else
        VemtRecord::Record_limit_gift_ui_open_click(_giftDataList.front().id());
}

void UILimitGift::RefreshToolBar() {
    const int count = static_cast<int>(_giftDataList.size());
    // A single gift needs no paging. Hiding the tool bar also blocks dragging, because
    // OnBreakScrollDrag reads its active state.
    if (count < 2) {
        StoreViewParts::Show(_toolBarRootObj, false);
        return;
    }
    StoreViewParts::Show(_toolBarRootObj, true);
    StoreViewParts::Show(_leftBtnObj, _shown->curViewIndex > 0);
    StoreViewParts::Show(_rightBtnObj, _shown->curViewIndex < count - 1);
    if (!_toggleGroup || !_togglePrefab)
        return;
    Node& dots = _toggleGroup->GetNode();
    // The dots are rebuilt only when their number differs from the gifts. They are destroyed from
    // the last to the first, so the indices still to be visited stay valid, and immediately, so
    // the new ones start at child 0.
    if (dots.ChildCount() != count) {
        for (int index = dots.ChildCount() - 1; index >= 0; --index)
            dots.Child(index)->DestroyImmediate();
        for (int index = 0; index < count; ++index) {
            const Ref<Node> dot = _togglePrefab.Instantiate(dots);
            dot->SetActive(true);
            const Ref<Toggle> toggle = dot->GetComponent<Toggle>();
            toggle->SetGroup(_toggleGroup);
            // The dots only show the position; taps on them do not turn the page.
            toggle->SetInteractable(false);
        }
    }
    for (int index = 0; index < count; ++index)
        dots.Child(index)->GetComponent<Toggle>()->SetIsOnWithoutNotify(index == _shown->curViewIndex);
}

Ref<Node> UILimitGift::GetObject(int) {
    // The index is not needed here: any pooled page will do, since ProvideData binds it
    // afterwards.
    return _loopScrollRect->Pool().Acquire();
}

void UILimitGift::ReturnObject(Ref<Node> cell) {
    // The page must leave showItems before it goes to the pool, or the timer would go on ticking
    // it.
    if (const Ref<UILimitGiftItem> page = cell->GetComponent<UILimitGiftItem>())
        std::erase(_shown->showItems, page);
    _loopScrollRect->Pool().Release(cell);
}

void UILimitGift::ProvideData(Ref<Node> cell, int index) {
    const Ref<UILimitGiftItem> page = cell->GetComponent<UILimitGiftItem>();
    // A page can be bound again without having been returned, so it is added only once and ticks
    // once a second.
    if (std::ranges::find(_shown->showItems, page) == _shown->showItems.end())
        _shown->showItems.push_back(page);
    if (index < 0 || index >= std::ssize(_giftDataList))
        return;
    page->SetDataProvider(
        _giftDataList[index], [this] { ChildrenClickClose(); }, [this](UILimitGiftItem& item) { OnClickPay(item); });
}

void UILimitGift::OnTimeDownTick() {
    // Walks a copy, so that a change to showItems during a tick cannot invalidate the loop.
    for (const Ref<UILimitGiftItem>& page : std::vector(_shown->showItems)) {
        if (page)
            page->OnTimeDownTick();
    }
}

void UILimitGift::ScrollTo(int index) {
    // Blocks the arrow buttons until the scroll reports its end. The index changes right away, so
    // the arrows and dots already show the target page while the list is still moving.
    _shown->isBreakClick = true;
    _shown->curViewIndex = index;
    _loopScrollRect->ScrollToCellWithinTime(index, _scrollSeconds, [this] { _shown->isBreakClick = false; });
    RefreshToolBar();
}

void UILimitGift::ScrollMoveRight() {
    if (_shown->curViewIndex < std::ssize(_giftDataList) - 1)
        ScrollTo(_shown->curViewIndex + 1);
}

void UILimitGift::ScrollMoveLeft() {
    if (_shown->curViewIndex > 0)
        ScrollTo(_shown->curViewIndex - 1);
}

void UILimitGift::OnClickRightBtn() {
    // Checks the limits before the sound, so a tap that cannot turn the page is silent.
    // ScrollMoveRight checks them again because drags call it directly.
    if (_shown->isBreakClick || _shown->curViewIndex >= std::ssize(_giftDataList) - 1)
        return;
    SoundHelper::PlayIconClick();
    ScrollMoveRight();
}

void UILimitGift::OnClickLeftBtn() {
    if (_shown->isBreakClick || _shown->curViewIndex <= 0)
        return;
    SoundHelper::PlayIconClick();
    ScrollMoveLeft();
}

bool UILimitGift::OnBreakScrollDrag() const {
    // True refuses the drag, which is the case whenever the tool bar is missing or hidden.
    return !_toolBarRootObj || !_toolBarRootObj->ActiveSelf();
}

void UILimitGift::OnScrollBeginDrag() {
    _shown->contentDragPosX = _loopScrollRect->Content()->AnchoredPosition().x;
}

void UILimitGift::OnScrollEndDrag() {
    const float now = _loopScrollRect->Content()->AnchoredPosition().x;
    // Only the direction counts, not the distance. Content dragged from x 0 to -40 has moved left,
    // so the next page comes; from 0 to 40 the previous one does. An unchanged x turns nothing.
    if (now < _shown->contentDragPosX)
        ScrollMoveRight();
    else if (now > _shown->contentDragPosX)
        ScrollMoveLeft();
    _shown->contentDragPosX = 0;
}

void UILimitGift::ChildrenClickClose() {
    SoundHelper::PlayIconClick();
    Close(true);
}

void UILimitGift::OnClickPay(UILimitGiftItem& page) {
    SoundHelper::PlayIconClick();
    if (!page.GiftData())
        return;
    // Recorded when the purchase is asked for, not when it succeeds.
    VemtRecord::Record_limit_gift_pay_gift(page.GiftData()->id());
    StoreOfferView::Buy(*this, page.GiftData()->shopid());
}

void UILimitGift::DisposeAndDestroy(const Ref<Node>& page) {
    if (!page)
        return;
    if (const Ref<UILimitGiftItem> item = page->GetComponent<UILimitGiftItem>())
        item->Dispose();
    page->Destroy();
}

void UILimitGift::OnClose(bool isShutdown, const UserData& userData) {
    // Runs first, while the data of this opening and the pages are still in place.
    if (_shown->data && _shown->data->OnCloseAction)
        _shown->data->OnCloseAction();
    BaseDialog::OnClose(isShutdown, userData);
    _loopScrollRect->ClearDragHooks();
    // The list hands its pages back first, so that it holds none that is destroyed.
    _loopScrollRect->ClearCells();
    for (const Ref<Node>& page : _loopScrollRect->Content()->Children())
        DisposeAndDestroy(page);
    // Pages waiting in the pool are not necessarily among the content's children, so they are
    // disposed of here as well.
    _loopScrollRect->Pool().Clear([](Node& page) {
        if (const Ref<UILimitGiftItem> item = page.GetComponent<UILimitGiftItem>())
            item->Dispose();
    });
}

REGISTER_COMPONENT(UILimitGiftItem);
REGISTER_COMPONENT(UILimitGift);

} // namespace GameLogic
