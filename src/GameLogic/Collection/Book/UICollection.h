#pragma once

// The collection book: every collectable goods item in tabs of series. An item that the player has received holds a
// box with a one-time reward.

#include "GameLogic/Collection/Book/UICollectionSeries.h"
#include "GameLogic/Framework/Forms/UGuiForm.h"
#include "GameLogic/Framework/Widgets/UITabGroup.h"
#include "Platform/Core/Timer.h"
#include "Platform/Ui/RecyclableScrollRect.h"

namespace Platform {
class Button;
class Text;
} // namespace Platform

namespace GameLogic {

class ScrollViewNavigation;

/// Form 260, opened from the collection's entry at home, optionally with `UICollectionData`.
class UICollection : public UGuiForm, public ITabListener, public IRecyclableCellSource {
public:
    /// Tells the framework what to prepare ahead of an opening: the sprites that its tables name. Once a run, from the
    /// list of registrations (`Data/Wiring.h`).
    static void RegisterAhead();

    struct Tab {
        std::string name;
        /// The goods whose icon stands for the tab.
        std::string iconName;
    };

    /// One tab for each book type, in the order of its first row; disabled rows count here.
    static std::vector<Tab> GetTabList();
    /// The tab's series blocks without its disabled rows, in the order of their first rows.
    static std::vector<CollectItemData> GetDataListByBookType(std::string_view tab);

    void OnTabChanged(const std::string& tab, bool success) override;
    bool TabValidate(const std::string& tab) override { return true; }
    void ProvideData(Ref<Node> cell, int index) override;
    Ref<Node> GetObject(int index) override;
    void ReturnObject(Ref<Node> cell) override;
    float CellLength(int index) override;

    void RefreshView();
    void OnTabReSelectHelper(const std::string& tab);
    /// The first block that holds a reward, or -1.
    int GetRewardIndex() const;
    void OnGetRewardAction(Ref<UICollectionSeriesItem> item);
    void PlayFlyEffect(RewardType type, int count, Ref<Node> rect);
    bool TryMoveToNextReward();
    bool CheckNextRewardTab();
    void OnClickCloseBtn();

    bool IsCloseLocked() const { return _shown->isLockClickOther; }
    const std::string& LastSelectTab() const { return _shown->lastSelectTab; }
    const std::vector<CollectItemData>& Blocks() const { return _shown->itemDataList; }

    /// Fields: closeBtn, seriesText, uiTabGroup, tabPrefab, tabContent, tabItemWidth, tabItemSpacing,
    /// loopVerticalScrollRect, itemPrefab, removeHighLightDuration, moveToNextRewardTime, tabNavigation.
    void Describe(Fields& fields) override;

protected:
    void OnInit(const UserData& userData) override;
    void OnOpen(const UserData& userData) override;
    void OnClose(bool isShutdown, const UserData& userData) override;

private:
    void OnCollectionGetRewardHandler(const S2C_CollectionGetReward& msg);
    void UpdateTabRedPoint();
    /// The hint to tap a box shows while a box is left to open.
    void RefreshHint();
    void CheckHighLight(EHighLightType type);
    void RemoveHighLight();
    void FillFrom(int start);
    void DisposeTabs();
    void OnTestOpenCollectionItemTip(const DRCollection&) {}

    Ref<Button> _closeBtn;
    Ref<Text> _seriesText;
    Ref<UITabGroup> _uiTabGroup;
    TemplateRef _tabPrefab;
    Ref<Node> _tabContent;
    float _tabItemWidth = 180;
    float _tabItemSpacing = -19;
    Ref<RecyclableScrollRect> _loopVerticalScrollRect;
    TemplateRef _itemPrefab;
    float _removeHighLightDuration = 2.3f;
    float _moveToNextRewardTime = 0.5f;
    Ref<ScrollViewNavigation> _tabNavigation;

    std::vector<Ref<UICollectionTabItem>> _tabItems;
    struct Shown {
        UICollectionData data;
        /// The blocks of the tab shown.
        std::vector<CollectItemData> itemDataList;
        Ref<UICollectionSeriesItem> getRewardItem;
        std::string selectSeries;
        std::vector<EHighLightType> removeHighLightDic;
        bool isLockClickOther = false;
        std::string lastSelectTab;
    };
    PerOpening<Shown> _shown{this};
    Timer _removeHighLight;
};

} // namespace GameLogic
