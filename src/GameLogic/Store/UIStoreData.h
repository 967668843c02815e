#pragma once

#include "GameProto/GenConfig/Enums.h"

#include <functional>

namespace GameLogic {

/// What the store is opened with; all of it optional. Without a tab it opens on the Bank page.
struct UIStoreData {
    EStoreTab TabName = EStoreTab::Default;
    EStoreSection SectionName = EStoreSection::Default;
    /// Runs at the end of the opening.
    std::function<void()> OnOpenedAction;
    /// Runs when the store closes.
    std::function<void()> OnCloseAction;

    UIStoreData& SetTabName(EStoreTab tab) { return TabName = tab, *this; }
    UIStoreData& SetSection(EStoreSection section) { return SectionName = section, *this; }
    UIStoreData& SetOnOpenAction(std::function<void()> action) { return OnOpenedAction = std::move(action), *this; }
    UIStoreData& SetOnCloseAction(std::function<void()> action) { return OnCloseAction = std::move(action), *this; }

    /// The Bank page at its diamonds.
    static UIStoreData GetDiamondData() { return {.TabName = EStoreTab::Bank, .SectionName = EStoreSection::Diamond}; }
    /// The Bank page at its daily packs.
    static UIStoreData GetDailyItem() {
        return {.TabName = EStoreTab::Bank, .SectionName = EStoreSection::GiftDailyPack};
    }
    static UIStoreData GetEmptyData() { return {}; }
};

} // namespace GameLogic
