#pragma once

// The parts that every page, section and bundle view of the store is built of.

#include "GameLogic/Framework/Widgets/UITabGroup.h"
#include "GameProto/GenConfig/Enums.h"
#include "GameProto/Network/Messages.h"

namespace Platform {
class GridLayoutGroup;
}

namespace GameLogic {

/// One page of the store, the tab group's content of the same name.
class UIStoreContentBase : public UITabContent {
public:
    using Action = std::function<void()>;

    bool IsShowing = false;
    EStoreType BaseStoreType = EStoreType::Store;
    EStoreTab BaseStoreTab = EStoreTab::Default;
    Action CloseShopFormAction;

    void OnEnter() override;
    void OnExit() override;
    void Dispose() override;
    virtual void OnTimeDownTick() {}
    /// `tab` is a tab's name.
    virtual void ScrollToSection(const std::string& tab, EStoreSection section) {}
    virtual void SetCloseStoreFormAction(Action closeShopAction) { CloseShopFormAction = std::move(closeShopAction); }

    /// Fields: baseStoreType, baseStoreTab, and those of `UITabContent`.
    void Describe(Fields& fields) override;
};

/// A section of a page: the offers of one tab and section of the store under a title. The section's node is its body,
/// sized to its items, with its pivot at the top.
class UIStoreSectionBase : public Component {
public:
    using Action = std::function<void()>;

    Action CloseStoreFormAction;

    virtual void OnEnter() {}
    virtual void OnExit() {}
    virtual void Dispose() { CloseStoreFormAction = {}; }
    /// After a successful buy of one of this section's offers.
    virtual void FireRecord(const S2C_StoreBuy& resp) {}
    virtual void OnTimeDownTick() {}
    void SetCloseShopFormAction(Action closeShopAction) { CloseStoreFormAction = std::move(closeShopAction); }
    virtual void RefreshAllItem() {}
    /// The title and as many rows of the grid as the items need; shows the section only with items.
    void RefreshBodySizeY(int childrenCnt);
    void UpdateVisibleByChildrenCnt(int childrenCnt);

    EStoreTab GetStoreTab() const { return _tabName; }
    EStoreSection GetSectionName() const { return _sectionName; }

    /// Fields: tabName, sectionName, titleHeight, bodyRect, content, layoutGroup.
    void Describe(Fields& fields) override;

protected:
    EStoreTab _tabName = EStoreTab::Default;
    EStoreSection _sectionName = EStoreSection::Default;
    float _titleHeight = 164;
    Ref<Node> _bodyRect;
    Ref<Node> _content;
    Ref<GridLayoutGroup> _layoutGroup;
};

/// A view of a bundle page: a banner, the daily treat, the new player's gift.
class UIStoreBundleBase : public Component {
public:
    virtual void RefreshView() {}
    virtual void RefreshView(EGameFuncType funcType) {}
    virtual void OnTimeDownTick() {}
    virtual void Dispose() {}
    /// The height of rootTrans; 0 without one.
    float GetHeight() const;

    /// Fields: rootTrans.
    void Describe(Fields& fields) override;

protected:
    Ref<Node> _rootTrans;
};

/// A page that lists sections and scrolls to them: the Bank and the Item pages.
class UIStoreContentList : public UIStoreContentBase {
public:
    void OnEnter() override;
    void OnExit() override;
    void Dispose() override;
    void OnTimeDownTick() override;
    void ScrollToSection(const std::string& tab, EStoreSection section) override;

    const std::vector<Ref<UIStoreSectionBase>>& Sections() const { return _sectionItems; }

    /// Fields: content (what scrolls), sectionItems, and those of the base.
    void Describe(Fields& fields) override;

private:
    void OnStoreBuy(const S2C_StoreBuy& reply);

    Ref<Node> _content;
    std::vector<Ref<UIStoreSectionBase>> _sectionItems;
    Lifetime _shown{this};
};

class UIStoreContentBank : public UIStoreContentList {};
class UIStoreContentItem : public UIStoreContentList {};

class UIStoreSectionBundle;

/// The page of bundles, with its one section.
class UIStoreContentBundle : public UIStoreContentBase {
public:
    void OnEnter() override;
    void OnExit() override;
    void Dispose() override;
    void OnTimeDownTick() override;

    /// Fields: sectionBundle, and those of the base.
    void Describe(Fields& fields) override;

private:
    void OnStoreBuy(const S2C_StoreBuy& reply);

    Ref<UIStoreSectionBase> _sectionBundle;
    Lifetime _shown{this};
};

} // namespace GameLogic
