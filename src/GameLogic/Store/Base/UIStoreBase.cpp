/*
 * Drives the store's pages while they are open: entering a page marks it as showing and subscribes
 * it to buy replies, and leaving it undoes both. A list page passes entering, leaving, ticks and
 * disposal on to its sections, and the bundle page does the same for its single section. A buy
 * reply reaches OnStoreBuy, which shows the rewards, refreshes the sections concerned and closes
 * the loading view. Sections size their body from their item count, and a list page scrolls to one
 * by its place in the rebuilt layout.
 */
#include "GameLogic/Store/Base/UIStoreBase.h"

#include "GameLogic/Analytics/VemtRecord.h"
#include "GameLogic/Framework/UiMgr/UiMgr.h"
#include "GameLogic/Store/StoreDataHelper.h"
#include "GameProto/Network/NetworkManager.h"
#include "Platform/Ui/Layout.h"

namespace GameLogic {

// UIStoreContentBase

void UIStoreContentBase::Describe(Fields& fields) {
    UITabContent::Describe(fields);
    fields("baseStoreType", BaseStoreType)("baseStoreTab", BaseStoreTab);
}

void UIStoreContentBase::OnEnter() {
    UITabContent::OnEnter();
    IsShowing = true;
}

void UIStoreContentBase::OnExit() {
    UITabContent::OnExit();
    IsShowing = false;
}

void UIStoreContentBase::Dispose() {
    UITabContent::Dispose();
    CloseShopFormAction = {};
}

// UIStoreSectionBase

void UIStoreSectionBase::Describe(Fields& fields) {
    fields("tabName", _tabName)("sectionName", _sectionName)("titleHeight", _titleHeight);
    fields("bodyRect", _bodyRect)("content", _content)("layoutGroup", _layoutGroup);
}

void UIStoreSectionBase::RefreshBodySizeY(int childrenCnt) {
    if (_layoutGroup && _bodyRect) {
        // A constraint count of 0 would make the next step divide by zero, so at least one column
        // is assumed.
        const int columns = std::max(1, _layoutGroup->ConstraintCount());
        // Rounds up to whole rows: 7 items in 3 columns give (7 + 2) / 3 = 3 rows, and 0 items
        // give 0.
        const int rows = (std::max(0, childrenCnt) + columns - 1) / columns;
        // Spacing lies only between rows. With a title of 164, cells 200 high and a spacing of 10,
        // 3 rows make 164 + 600 + 20 = 784; without rows only the title's height is left.
        const float height = _titleHeight + static_cast<float>(rows) * _layoutGroup->CellSize().y +
                             static_cast<float>(std::max(rows - 1, 0)) * _layoutGroup->Spacing().y;
        _bodyRect->SetSize(Vec2(_bodyRect->Size().x, height));
    }
    // Runs even without a grid or a body, so that an empty section is still hidden.
    UpdateVisibleByChildrenCnt(childrenCnt);
}

void UIStoreSectionBase::UpdateVisibleByChildrenCnt(int childrenCnt) {
    GetNode().SetActive(childrenCnt > 0);
}

// UIStoreBundleBase

void UIStoreBundleBase::Describe(Fields& fields) {
    fields("rootTrans", _rootTrans);
}

float UIStoreBundleBase::GetHeight() const {
    return _rootTrans ? _rootTrans->Size().y : 0;
}

// UIStoreContentList

void UIStoreContentList::Describe(Fields& fields) {
    UIStoreContentBase::Describe(fields);
    fields("content", _content)("sectionItems", _sectionItems);
}

void UIStoreContentList::OnEnter() {
    UIStoreContentBase::OnEnter();
    // The handler is tied to _shown, which OnExit cancels. The base call comes first because it
    // sets IsShowing, without which OnStoreBuy drops the reply.
    NetworkManager::AddEvent(CMD_StoreBuy, _shown, [this](const S2C_StoreBuy& reply) { OnStoreBuy(reply); });
    for (const Ref<UIStoreSectionBase>& section : _sectionItems)
        section->OnEnter();
}

void UIStoreContentList::OnExit() {
    UIStoreContentBase::OnExit();
    _shown.Cancel();
    for (const Ref<UIStoreSectionBase>& section : _sectionItems)
        section->OnExit();
}

void UIStoreContentList::Dispose() {
    UIStoreContentBase::Dispose();
    for (const Ref<UIStoreSectionBase>& section : _sectionItems)
        section->Dispose();
}

void UIStoreContentList::OnTimeDownTick() {
    for (const Ref<UIStoreSectionBase>& section : _sectionItems)
        section->OnTimeDownTick();
}

void UIStoreContentList::ScrollToSection(const std::string& tab, EStoreSection section) {
    if (!_content || tab != TabName())
        return;
    // The sections may have been resized in this frame.
    LayoutRebuilder::ForceRebuildLayoutImmediate(*_content);
    const auto found = std::ranges::find_if(
        _sectionItems, [section](const Ref<UIStoreSectionBase>& item) { return item->GetSectionName() == section; });
    // A section that is not on the page scrolls to the top. One at y -850 needs the content moved
    // by +850, hence the absolute value.
    const float y = found == _sectionItems.end() ? 0 : (*found)->GetNode().LocalPosition().y;
    _content->SetAnchoredPosition(Vec2(_content->AnchoredPosition().x, std::abs(y)));
}

void UIStoreContentList::OnStoreBuy(const S2C_StoreBuy& reply) {
    if (!IsShowing)
        return;
    // A failed buy skips the rewards and the refresh but still gets to CloseLoading at the end.
    if (reply.errcode() == 0) {
        // The rewards show for every successful reply, even one whose offer belongs to another
        // page.
        StoreDataHelper::ShowStoreRewards(reply.reward(), {});
        const StoreItemInfo& record = reply.iteminfo();
        if (reply.has_iteminfo() && record.itemtype() == static_cast<int>(BaseStoreType) &&
            record.itemtab() == static_cast<int>(BaseStoreTab)) {
            for (const Ref<UIStoreSectionBase>& section : _sectionItems) {
                // The loop does not stop at a match, so sections that share a section name are all
                // refreshed.
                if (static_cast<int>(section->GetSectionName()) != record.itemsec())
                    continue;
                section->FireRecord(reply);
                section->RefreshAllItem();
            }
        }
    }
    UiMgr::CloseLoading();
}

// UIStoreContentBundle

void UIStoreContentBundle::Describe(Fields& fields) {
    UIStoreContentBase::Describe(fields);
    fields("sectionBundle", _sectionBundle);
}

void UIStoreContentBundle::OnEnter() {
    UIStoreContentBase::OnEnter();
    NetworkManager::AddEvent(CMD_StoreBuy, _shown, [this](const S2C_StoreBuy& reply) { OnStoreBuy(reply); });
    // The section is used without a null check in this class, so the layout must supply it.
    _sectionBundle->OnEnter();
}

void UIStoreContentBundle::OnExit() {
    UIStoreContentBase::OnExit();
    _shown.Cancel();
    _sectionBundle->OnExit();
}

void UIStoreContentBundle::Dispose() {
    UIStoreContentBase::Dispose();
    _sectionBundle->Dispose();
}

void UIStoreContentBundle::OnTimeDownTick() {
    _sectionBundle->OnTimeDownTick();
}

void UIStoreContentBundle::OnStoreBuy(const S2C_StoreBuy& reply) {
    if (!IsShowing)
        return;
    // Unlike a list page, this page shows the rewards only when the offer bought is of its own
    // type and tab.
    if (reply.errcode() == 0 && reply.has_iteminfo()) {
        const StoreItemInfo& record = reply.iteminfo();
        if (record.itemtype() == static_cast<int>(BaseStoreType) &&
            record.itemtab() == static_cast<int>(BaseStoreTab)) {
            if (record.itemsec() == static_cast<int>(EStoreSection::GiftDailyFree))
                VemtRecord::Record_freegift_buy();
            StoreDataHelper::ShowStoreRewards(reply.reward(), {});
        }
        // Stands outside the match above, so a buy in another tab refreshes the bundles too.
        _sectionBundle->RefreshAllItem();
    }
    UiMgr::CloseLoading();
}

// The concrete pages are registered; the list and content bases they build on are not.
REGISTER_COMPONENT(UIStoreContentBank);
REGISTER_COMPONENT(UIStoreContentItem);
REGISTER_COMPONENT(UIStoreContentBundle);

} // namespace GameLogic
