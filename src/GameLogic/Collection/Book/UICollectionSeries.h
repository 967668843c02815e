#pragma once

// The collection book's parts: a tab, a series block of item cells, and the adapter that fits the book to tall screens.

#include "GameLogic/Data/RewardItem.h"
#include "GameProto/Network/Messages.h"
#include "Platform/Core/Task.h"
#include "Platform/Scene/Component.h"
#include "Platform/Scene/Templates.h"

namespace GameConfig {
struct DRCollection;
}

namespace Platform {
class GridLayoutGroup;
class Image;
class LayoutElement;
class SkeletonAnimation;
class Text;
} // namespace Platform

namespace GameLogic {

class UIImageAdjust;
class UITab;
class UICollectionSeriesItem;

/// What the book is opened with: the item to bring into view, or none.
struct UICollectionData {
    int GoodsId = 0;

    static UICollectionData Create(int goodsId) { return {goodsId}; }
    void ClearId() { GoodsId = 0; }
};

/// One series of a tab: its rows in table order.
struct CollectItemData {
    std::string Series;
    std::vector<const DRCollection*> DataList;
};

/// The book's tab for one book type, with the red point of its rewards.
class UICollectionTabItem : public Component {
public:
    void SetDataProvider(const std::string& tab, const std::string& iconName);
    void UpdateRedPoint();
    bool HasReward() const { return _hasReward; }
    const std::string& TabName() const { return _tabName; }
    void Dispose();

    /// Fields: iconImage, uiTab, redPointObj.
    void Describe(Fields& fields) override;

private:
    Ref<Image> _iconImage;
    Ref<UITab> _uiTab;
    Ref<Node> _redPointObj;
    std::string _tabName;
    bool _hasReward = false;
};

/// Scales the book down on a screen taller than its design, so that the whole page shows.
class UICollectionAdapter : public Component {
public:
    void ReSetSize();

    /// Fields: designSize.
    void Describe(Fields& fields) override;

private:
    void OnStart() override { ReSetSize(); }

    Vec2 _designSize{1024, 2048};
};

/// One item of a series: a greyed icon with a lock until it is owned, a box that rattles while its reward waits, and
/// its icon once the reward is taken.
class UICollectionSeriesItem : public Component {
public:
    using ItemAction = std::function<void(Ref<UICollectionSeriesItem>)>;
    using TipAction = std::function<void(const DRCollection&)>;
    /// Type, amount and the icon that it flies from.
    using FlyAction = std::function<void(RewardType, int, Ref<Node>)>;

    void SetDataProvider(const DRCollection& row, ItemAction onGetReward, int highLightGoodsId);
    void SetItemTipAction(TipAction action) { _onItemTipAction = std::move(action); }
    void RefreshView();
    void RefreshState();
    void RefreshNameShow();
    void OnClickBodyBtn();
    /// Opens the box and then flies what it held.
    void PlayBoxOpenAnim(FlyAction flyAction);
    void ShowArrow(bool show);
    int GetGoodId() const;
    CollectionsStatus Status() const;
    void Dispose();

    /// Fields: boxAnim, arrowObj, lockObj, bgNormalObj, bgHighLightObj, iconImg, uiAdjust, nameText, typeCntText,
    /// typeIconImg, rarityImg, uiRarityAdjust; method OnClickBodyBtn.
    void Describe(Fields& fields) override;

private:
    Task<> DoBoxOpen();
    void FlyReward();
    void AutoOpenItemTip();
    void TestOpenItemTip();

    Ref<SkeletonAnimation> _boxAnim;
    Ref<Node> _arrowObj;
    Ref<Node> _lockObj;
    Ref<Node> _bgNormalObj;
    Ref<Node> _bgHighLightObj;
    Ref<Image> _iconImg;
    Ref<UIImageAdjust> _uiAdjust;
    Ref<Text> _nameText;
    Ref<Text> _typeCntText;
    Ref<Image> _typeIconImg;
    Ref<Image> _rarityImg;
    Ref<UIImageAdjust> _uiRarityAdjust;

    FlyAction _playFlyAction;
    const DRCollection* _data = nullptr;
    ItemAction _onGetRewardAction;
    int _highLightGoodsId = 0;
    TipAction _onItemTipAction;
    bool _isAutoOpened = false;
    Lifetime _boxOpening{this};
};

/// A series block: its title, how many of it are owned, and a grid of item cells. Its height follows the number of
/// rows of the grid, so blocks of a list differ in height.
class UICollectionSeries : public Component {
public:
    using ItemAction = UICollectionSeriesItem::ItemAction;

    /// The sprite that a series' block shows beside its title; a series may have none.
    static std::string PictureName(std::string_view series) { return "collection/series_" + std::string(series); }

    void SetDataProvider(std::string series, std::vector<const DRCollection*> dataList, ItemAction onGetReward,
                         int highLightGoodsId);
    void SetItemTipAction(UICollectionSeriesItem::TipAction action) { _onItemTipAction = std::move(action); }
    void RefreshView();
    const std::string& GetSeries() const { return _series; }
    float GetHeight() const;
    const std::vector<Ref<UICollectionSeriesItem>>& Items() const { return _seriesItems; }
    void OnGetRewardAction(Ref<UICollectionSeriesItem> item);
    void Dispose();

    /// The height of a block of `n` items in `columns` columns.
    static float BodyHeight(int n, int columns, float titleHeight, float cellHeight, float spacing);
    /// The height that this block takes for `n` items.
    float HeightFor(int n) const;

    /// Fields: titleHeight, itemPrefab (the cell), bodyRect, content, nameText, percentText, layoutGroup,
    /// layoutElement, seriesIcon (the series' picture, "collection/series_<series>", hidden without one).
    void Describe(Fields& fields) override;

private:
    void CreateItem();
    void RefreshBodySizeY();

    float _titleHeight = 134;
    TemplateRef _itemPrefab;
    Ref<Node> _bodyRect;
    Ref<Node> _content;
    Ref<Text> _nameText;
    Ref<Text> _percentText;
    Ref<GridLayoutGroup> _layoutGroup;
    Ref<LayoutElement> _layoutElement;
    Ref<Image> _seriesIcon;

    std::string _series;
    std::vector<const DRCollection*> _dataList;
    std::vector<Ref<UICollectionSeriesItem>> _seriesItems;
    ItemAction _onGetRewardAction;
    int _highLightGoodsId = 0;
    UICollectionSeriesItem::TipAction _onItemTipAction;
};

} // namespace GameLogic
