/*
 * Fills and runs the visible parts of the collection book, from a tab's red point down to the
 * opening of one reward box. A series block makes a cell for each table row, passes down its
 * callbacks and the highlighted goods id, and sizes itself to its grid. Cells ask for an item's
 * status whenever they draw or are clicked, so ownership is not stored here. A click on a waiting
 * box only travels up through the block's callback; the box opens when `PlayBoxOpenAnim` is
 * called. Set the block's tip action before its data, because cells copy it while they are being
 * made.
 */
#include "GameLogic/Collection/Book/UICollectionSeries.h"

#include "GameBase/NodeExtension.h"
#include "GameLogic/Collection/Book/CollectionDataHelper.h"
#include "GameLogic/Data/CounterExtension.h"
#include "GameLogic/Framework/Widgets/UIGray.h"
#include "GameLogic/Framework/Widgets/UITabGroup.h"
#include "GameLogic/Localization/LocalizationSet.h"
#include "GameLogic/Sound/SoundHelper.h"
#include "GameLogic/Utility/ResourceHelper.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/GenConfig/TbCollection.h"
#include "GameProto/GenConfig/TbGoods.h"
#include "Platform/Animation/SkeletonAnimation.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/Layout.h"
#include "Platform/Ui/Text.h"

namespace GameLogic {
namespace {

constexpr const char* BoxIdle = "animation01";
constexpr const char* BoxOpen = "animation02";

// An empty key gives empty text without a lookup, so a row without a name leaves its label blank.
std::string Translate(std::string_view key) {
    return key.empty() ? std::string() : LocalizationSet::FormatStringByKey(key);
}

} // namespace

// UICollectionTabItem

void UICollectionTabItem::Describe(Fields& fields) {
    fields("iconImage", _iconImage)("uiTab", _uiTab)("redPointObj", _redPointObj);
}

void UICollectionTabItem::SetDataProvider(const std::string& tab, const std::string& iconName) {
    _tabName = tab;
    if (_uiTab)
        _uiTab->SetTabName(tab);
    if (_iconImage)
        _iconImage->SetSprite(ResourceHelper::LoadGoodsIconSprite(iconName));
    // Starts from a known hidden state, so a tab filled a second time does not carry over the
    // reward of its last name.
    _hasReward = false;
    if (_redPointObj)
        _redPointObj->SetActive(false);
    UpdateRedPoint();
}

void UICollectionTabItem::UpdateRedPoint() {
    if (!_redPointObj)
        return;
    // A tab that has not been filled has no name to ask about, so it shows no point.
    if (_tabName.empty()) {
        _redPointObj->SetActive(false);
        return;
    }
    const bool hasReward = CollectionDataHelper::IsNeedShowRedPoint(_tabName);
    // The node's real state is compared as well as the remembered flag. A node switched elsewhere
    // is put right, and an unchanged one is left alone.
    if (hasReward != _hasReward || _redPointObj->ActiveSelf() != hasReward)
        _redPointObj->SetActive(hasReward);
    _hasReward = hasReward;
}

// Lets go of the icon only; the name and the reward flag stay until the next `SetDataProvider`.
void UICollectionTabItem::Dispose() {
    if (_iconImage)
        _iconImage->SetSprite(nullptr);
}

REGISTER_COMPONENT(UICollectionTabItem);

// UICollectionAdapter

void UICollectionAdapter::Describe(Fields& fields) {
    fields("designSize", _designSize);
}

void UICollectionAdapter::ReSetSize() {
    // Both ratios are height over width. With a design of 1024 by 2048 the ratio is 2: a screen
    // ratio of 1.5 gives a scale of 1.5 / 2 = 0.75, and a ratio of 2 or more keeps the scale at 1.
    const float design = _designSize.y / _designSize.x;
    const float screen = Screen::Height() / Screen::Width();
    GetNode().SetLocalScale(design > screen ? screen / design : 1.0f);
}

REGISTER_COMPONENT(UICollectionAdapter);

// UICollectionSeriesItem

void UICollectionSeriesItem::Describe(Fields& fields) {
    fields("boxAnim", _boxAnim)("arrowObj", _arrowObj)("lockObj", _lockObj)("bgNormalObj", _bgNormalObj);
    fields("bgHighLightObj", _bgHighLightObj)("iconImg", _iconImg)("uiAdjust", _uiAdjust)("nameText", _nameText);
    fields("typeCntText", _typeCntText)("typeIconImg", _typeIconImg)("rarityImg", _rarityImg);
    fields("uiRarityAdjust", _uiRarityAdjust);
    fields.Method("OnClickBodyBtn", this, &UICollectionSeriesItem::OnClickBodyBtn);
}

void UICollectionSeriesItem::SetDataProvider(const DRCollection& row, ItemAction onGetReward, int highLightGoodsId) {
    // Only the address is kept, so the row has to stay alive until `Dispose` or the next fill.
    _data = &row;
    _onGetRewardAction = std::move(onGetReward);
    _highLightGoodsId = highLightGoodsId;
    // Has to be reset before `RefreshView`, which may open the tip of a highlighted item once for
    // each fill.
    _isAutoOpened = false;
    // An opening still waiting on its animation would go on to hide the box and fly the rewards of
    // the new row.
    _boxOpening.Cancel();
    if (_boxAnim)
        _boxAnim->Initialize();
    RefreshView();
}

int UICollectionSeriesItem::GetGoodId() const {
    return _data ? _data->Id : 0;
}

// A cell without a row counts as not owned, so a click on it does nothing.
CollectionsStatus UICollectionSeriesItem::Status() const {
    return _data ? CollectionDataHelper::GetCollectionStatus(_data->Id) : StatusNoHave;
}

void UICollectionSeriesItem::RefreshView() {
    if (!_data)
        return;
    if (_iconImg)
        _iconImg->SetSprite(ResourceHelper::LoadGoodsIconSprite(std::to_string(_data->Id)));
    if (_rarityImg) {
        // The rarity picture is for rows of the "pet" book type that also have an entry in the
        // goods table; on other rows its node is hidden.
        const bool pet = _data->BookType == "pet" && TableMgr::Table().TbGoods().GetOrDefault(_data->Id);
        _rarityImg->GetNode().SetActive(pet);
        if (pet)
            _rarityImg->SetNativeSize();
    }
    RefreshState();
    RefreshNameShow();
}

void UICollectionSeriesItem::RefreshState() {
    const bool highlighted = _data && _data->Id == _highLightGoodsId;
    if (_bgHighLightObj)
        _bgHighLightObj->SetActive(highlighted);
    if (_bgNormalObj)
        _bgNormalObj->SetActive(!highlighted);
    if (highlighted)
        AutoOpenItemTip();

    const CollectionsStatus status = Status();
    // Three looks follow from the status. `StatusHave` shows the box in place of the icon,
    // `StatusRewarded` shows the plain icon, and anything else shows the greyed icon with the
    // lock.
    const bool boxed = status == StatusHave;
    const bool locked = status != StatusHave && status != StatusRewarded;
    if (_boxAnim) {
        _boxAnim->GetNode().SetActive(boxed);
        if (boxed)
            _boxAnim->Play(BoxIdle, true);
    }
    if (_iconImg)
        _iconImg->GetNode().SetActive(!boxed);
    for (const Ref<UIImageAdjust>& adjust : {_uiAdjust, _uiRarityAdjust}) {
        if (adjust)
            adjust->SetAdjust(locked);
    }
    if (_lockObj)
        _lockObj->SetActive(locked);
}

// Hides the name, the count and the type icon first, and then brings back the name alone, and only
// for rows that ask for it.
void UICollectionSeriesItem::RefreshNameShow() {
    for (Node* hidden : {_nameText ? &_nameText->GetNode() : nullptr, _typeCntText ? &_typeCntText->GetNode() : nullptr,
                         _typeIconImg ? &_typeIconImg->GetNode() : nullptr}) {
        if (hidden)
            hidden->SetActive(false);
    }
    if (!_data || !_data->IsShowName || !_nameText)
        return;
    // An item that is not owned shows the shared "comm_unlock" text in place of its name.
    _nameText->SetText(Translate(Status() != StatusNoHave ? std::string_view(_data->LocalName) : "comm_unlock"));
    _nameText->GetNode().SetActive(true);
}

void UICollectionSeriesItem::AutoOpenItemTip() {
    // The flag is set at the first try, whatever the status turns out to be. Later refreshes of
    // the same fill therefore do not open the tip again.
    if (std::exchange(_isAutoOpened, true))
        return;
    const CollectionsStatus status = Status();
    if (status == StatusNoHave || status == StatusHave || status == StatusRewarded)
        TestOpenItemTip();
}

void UICollectionSeriesItem::TestOpenItemTip() {
    SoundHelper::PlayIconClick();
    if (_onItemTipAction && _data)
        _onItemTipAction(*_data);
}

void UICollectionSeriesItem::OnClickBodyBtn() {
    switch (Status()) {
    case StatusRewarded:
        TestOpenItemTip();
        break;
    // The cell changes nothing itself: it hands itself to the callback, so that the receiver knows
    // which box to open.
    case StatusHave:
        SoundHelper::PlayIconClick();
        if (_onGetRewardAction)
            _onGetRewardAction(Ref<UICollectionSeriesItem>(this));
        break;
    default:
        break;
    }
}

// Without a box animation nothing plays and nothing flies. A second call cancels the first, so one
// opening runs at a time.
void UICollectionSeriesItem::PlayBoxOpenAnim(FlyAction flyAction) {
    if (!_boxAnim)
        return;
    _playFlyAction = std::move(flyAction);
    _boxOpening.Cancel();
    Coroutine::Start(_boxOpening, DoBoxOpen());
}

Task<> UICollectionSeriesItem::DoBoxOpen() {
    // The icon was hidden while the box waited; it comes back now, so that it is there when the
    // box goes and the rewards fly from it.
    if (_iconImg)
        _iconImg->GetNode().SetActive(true);
    _boxAnim->GetNode().SetActive(true);
    // Waits for the time that `Play` returns. Cancelling `_boxOpening` during this wait keeps the
    // rewards from flying.
    co_await Delay(_boxAnim->Play(BoxOpen, false));
    _boxAnim->GetNode().SetActive(false);
    FlyReward();
}

void UICollectionSeriesItem::FlyReward() {
    if (!_data || !_playFlyAction)
        return;
    const Ref<Node> from = _iconImg ? Ref<Node>(_iconImg->GetNode()) : Ref<Node>(GetNode());
    const GameConfig::Counter& counter = _data->Counter;
    // One call for each kind with an amount above 0: 50 coins and 2 diamonds with the rest at 0
    // make two calls.
    for (const auto& [type, amount] : {std::pair{RewardType::Coin, counter.Coin},
                                       {RewardType::Diamond, counter.Diamond},
                                       {RewardType::Exp, counter.Exp},
                                       {RewardType::Live, counter.Live}}) {
        if (amount > 0)
            _playFlyAction(type, amount, from);
    }
}

void UICollectionSeriesItem::ShowArrow(bool show) {
    if (_arrowObj)
        _arrowObj->SetActive(show);
}

void UICollectionSeriesItem::Dispose() {
    // Comes before the row is cleared, so that no opening goes on in an emptied cell.
    _boxOpening.Cancel();
    _data = nullptr;
    if (_iconImg)
        _iconImg->SetSprite(nullptr);
    _highLightGoodsId = 0;
    _onGetRewardAction = {};
    _onItemTipAction = {};
    _playFlyAction = {};
    _isAutoOpened = false;
}

REGISTER_COMPONENT(UICollectionSeriesItem);

// UICollectionSeries

void UICollectionSeries::Describe(Fields& fields) {
    fields("titleHeight", _titleHeight)("itemPrefab", _itemPrefab)("bodyRect", _bodyRect)("content", _content);
    fields("nameText", _nameText)("percentText", _percentText)("layoutGroup", _layoutGroup);
    fields("layoutElement", _layoutElement)("seriesIcon", _seriesIcon);
}

void UICollectionSeries::SetDataProvider(std::string series, std::vector<const DRCollection*> dataList,
                                         ItemAction onGetReward, int highLightGoodsId) {
    _series = std::move(series);
    _dataList = std::move(dataList);
    _onGetRewardAction = std::move(onGetReward);
    _highLightGoodsId = highLightGoodsId;
    RefreshView();
}

void UICollectionSeries::RefreshView() {
    // The rows of a block belong to one series, so the first one names it; an empty block has a
    // blank title.
    if (_nameText)
        _nameText->SetText(_dataList.empty() ? std::string() : Translate(_dataList.front()->SeriesName));
    if (_seriesIcon) {
        // A series may have no picture; its image node is then hidden.
        const SpritePtr picture = Sprites::Find(PictureName(_series));
        _seriesIcon->SetSprite(picture);
        _seriesIcon->GetNode().SetActive(picture != nullptr);
    }
    CreateItem();
    RefreshBodySizeY();
}

void UICollectionSeries::CreateItem() {
    // The cells are taken out of the member and disposed of before their nodes go, which cancels
    // their openings and drops their callbacks.
    for (const Ref<UICollectionSeriesItem>& item : std::exchange(_seriesItems, {})) {
        if (item)
            item->Dispose();
    }
    NodeExtension::RemoveChildrenImmediate(_content);
    const int count = static_cast<int>(_dataList.size());
    int owned = 0;
    for (int i = 0; i < count; ++i) {
        const DRCollection& row = *_dataList[i];
        const Ref<UICollectionSeriesItem> item =
            _itemPrefab.Instantiate(*_content)->GetComponent<UICollectionSeriesItem>();
        if (!item)
            continue;
        // Goes in before the data, since filling a highlighted cell opens its tip during the fill.
        item->SetItemTipAction(_onItemTipAction);
        // The lambda holds a bare `this`; the cell's `Dispose` drops it again.
        item->SetDataProvider(
            row, [this](Ref<UICollectionSeriesItem> cell) { OnGetRewardAction(cell); }, _highLightGoodsId);
        // The last cell has no arrow, even where its row asks for one.
        item->ShowArrow(i < count - 1 && row.IsShowArrow);
        // A box that is still closed counts as owned: 2 rewarded items and 1 waiting box out of 8
        // show "3/8".
        if (item->Status() != StatusNoHave)
            ++owned;
        _seriesItems.push_back(item);
    }
    if (_percentText)
        _percentText->SetText(fmt::format("{}/{}", std::min(owned, count), count));
}

// The rows are rounded up, with spacing only between them. For 7 items in 3 columns, (7 + 2) / 3
// gives 3 rows; with a title of 134, cells of 200 and a spacing of 10 the height is 134 + 600 + 20
// = 754. No items leave the title's height alone, and a column count below 1 is taken as 1.
float UICollectionSeries::BodyHeight(int n, int columns, float titleHeight, float cellHeight, float spacing) {
    const int c = std::max(columns, 1);
    const int rows = (n + c - 1) / c;
    return titleHeight + static_cast<float>(rows) * cellHeight + static_cast<float>(std::max(rows - 1, 0)) * spacing;
}

float UICollectionSeries::HeightFor(int n) const {
    return _layoutGroup ? BodyHeight(n, _layoutGroup->ConstraintCount(), _titleHeight, _layoutGroup->CellSize().y,
                                     _layoutGroup->Spacing().y)
                        : _titleHeight;
}

// The rect and the layout element get the same height, so `GetHeight` and a parent layout agree.
void UICollectionSeries::RefreshBodySizeY() {
    const float height = HeightFor(static_cast<int>(_dataList.size()));
    if (_bodyRect)
        _bodyRect->SetSizeDelta({_bodyRect->SizeDelta().x, height});
    if (_layoutElement) {
        _layoutElement->SetMinHeight(height);
        _layoutElement->SetPreferredHeight(height);
    }
}

float UICollectionSeries::GetHeight() const {
    return _bodyRect ? _bodyRect->SizeDelta().y : 0;
}

void UICollectionSeries::OnGetRewardAction(Ref<UICollectionSeriesItem> item) {
    if (_onGetRewardAction)
        _onGetRewardAction(item);
}

// The tip action is dropped here while the rows and the reward callback stay, so a block used
// again needs `SetItemTipAction` before it is filled.
void UICollectionSeries::Dispose() {
    for (const Ref<UICollectionSeriesItem>& item : std::exchange(_seriesItems, {})) {
        if (item)
            item->Dispose();
    }
    NodeExtension::RemoveChildrenImmediate(_content);
    _highLightGoodsId = 0;
    _onItemTipAction = {};
}

REGISTER_COMPONENT(UICollectionSeries);

} // namespace GameLogic
