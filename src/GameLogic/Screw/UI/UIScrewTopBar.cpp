/*
 * Shows and hides the counters of a level on request, letting coins and diamonds stay until their
 * running count is done. Requests come as ScrewTopBarEvent, which TopBarLoan sends for the dialog
 * that holds it. A wish to hide coins or diamonds waits in _toHide and is looked at again on each
 * update.
 */
#include "GameLogic/Screw/UI/UIScrewTopBar.h"

#include "GameLogic/Framework/UiMgr/UiMgr.h"
#include "GameMain/Constant.h"

namespace GameLogic {

REGISTER_COMPONENT(UIScrewTopBar);

void UIScrewTopBar::Describe(Fields& fields) {
    BaseDialog::Describe(fields);
    fields("levelObj", _levelObj)("liveObj", _liveObj)("diamondObj", _diamondObj)("coinObj", _coinObj);
}

void UIScrewTopBar::OnOpen(const UserData& userData) {
    BaseDialog::OnOpen(userData);
    GameEvent::AddEventListener(Events::ScrewTopBarEvent, Opening(),
                                [this](EHighLightType type, bool isShow) { ScrewTopBarEvent(type, isShow); });
    // Every counter starts hidden, as All matches each item.
    ScrewTopBarEvent(EHighLightType::All, false);
}

void UIScrewTopBar::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    BaseDialog::OnUpdate(elapseSeconds, realElapseSeconds);
    HideWhenCountedIn();
}

void UIScrewTopBar::ScrewTopBarEvent(EHighLightType type, bool isShow) {
    const std::pair<EHighLightType, Ref<Node>> items[] = {{EHighLightType::Live, _liveObj},
                                                          {EHighLightType::Coin, _coinObj},
                                                          {EHighLightType::Diamond, _diamondObj},
                                                          {EHighLightType::Level, _levelObj}};
    for (const auto& [itemType, item] : items) {
        if (!item || (type != itemType && type != EHighLightType::All))
            continue;
        // The newest request wins: a hide still waiting from before would otherwise switch off a
        // counter that has just been shown.
        std::erase(*_toHide, itemType);
        if (!isShow && (itemType == EHighLightType::Coin || itemType == EHighLightType::Diamond))
            _toHide->push_back(itemType);
        else
            item->SetActive(isShow);
    }
    // Looked at right away, so a counter with nothing left to count goes now and not at the next
    // update.
    HideWhenCountedIn();
}

void UIScrewTopBar::HideWhenCountedIn() {
    std::erase_if(*_toHide, [&](EHighLightType type) {
        // Only coins and diamonds enter the list, so whatever is not Coin is Diamond.
        const bool coins = type == EHighLightType::Coin;
        if (UiMgr::IsTopViewCountingIn(coins ? RewardType::Coin : RewardType::Diamond))
            return false;
        (coins ? _coinObj : _diamondObj)->SetActive(false);
        return true;
    });
}

void TopBarLoan::Show(EHighLightType counter, const UGuiForm& over) {
    GameEvent::Send(Events::ScrewTopBarEvent, counter, true);
    // One above the dialog's own depth: over a dialog at 10 the counter is lifted to 11.
    UiMgr::HighlightUiItem(true, counter, over.Depth() + 1);
    _shown.push_back(counter);
}

void TopBarLoan::HideAll() {
    // The list is emptied before the calls go out, so a second HideAll does nothing.
    for (const EHighLightType counter : std::exchange(_shown, {})) {
        UiMgr::HighlightUiItem(false, counter, 0);
        GameEvent::Send(Events::ScrewTopBarEvent, counter, false);
    }
}

} // namespace GameLogic
