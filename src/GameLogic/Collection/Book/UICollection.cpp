/*
 * Runs the collection book: a strip of tabs, a list of series blocks with recycled cells, and the
 * claiming of item rewards. Opening builds the tabs and activates one; OnTabChanged then fills
 * itemDataList, which the list's callbacks read by index. A claim goes out in OnGetRewardAction,
 * and its reply plays the box and the flights, then moves on to the next reward in this tab or
 * another. The state in _shown links these steps, so the block list and the cell count must change
 * together.
 */
#include "GameLogic/Collection/Book/UICollection.h"

#include "GameBase/MainThreadDispatcher.h"
#include "GameBase/NodeExtension.h"
#include "GameLogic/Analytics/VemtRecord.h"
#include "GameLogic/Anim/AnimManager.h"
#include "GameLogic/Collection/Book/CollectionDataHelper.h"
#include "GameLogic/Data/CounterExtension.h"
#include "GameLogic/Framework/UIExtension/UIExtension.h"
#include "GameLogic/Framework/UiMgr/UiMgr.h"
#include "GameLogic/Framework/Widgets/ScrollViewNavigation.h"
#include "GameLogic/Guide/NewUserGuideManager.h"
#include "GameLogic/Sound/SoundHelper.h"
#include "GameLogic/Utility/ResourceHelper.h"
#include "GameMain/Constant.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/GenConfig/TbCollection.h"
#include "GameProto/Network/NetworkManager.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/Layout.h"
#include "Platform/Ui/Text.h"

namespace GameLogic {
namespace {

// The longest that the cover stays up for a claim; the reply takes it down sooner.
constexpr float ClaimCoverSeconds = 15;
constexpr float FlySeconds = 1;
constexpr float CountUpSeconds = 0.5f;
constexpr float NextTabSeconds = 0.5f;
constexpr int NextTabFrames = 5;
constexpr const char* TabTitlePrefix = "Goods/collection_tab_";

bool InGuide() {
    return NewUserGuideManager::Instance().InGuide();
}

/// What the book shows that only its table names: each tab's icon, and on the pages each series' picture and the icons
/// of its goods. The table is short, so all of them.
std::vector<std::string> BookTableSprites() {
    std::vector<std::string> sprites;
    for (const UICollection::Tab& tab : UICollection::GetTabList()) {
        sprites.push_back(ResourceHelper::LoadGoodsIconSprite.SpriteName(tab.iconName));
        for (const CollectItemData& block : UICollection::GetDataListByBookType(tab.name)) {
            sprites.push_back(UICollectionSeries::PictureName(block.Series));
            for (const DRCollection* row : block.DataList)
                sprites.push_back(ResourceHelper::LoadGoodsIconSprite.SpriteName(std::to_string(row->Id)));
        }
    }
    return sprites;
}

// One waiting item is enough to make the whole block count.
bool HoldsReward(const CollectItemData& block) {
    return std::ranges::any_of(block.DataList, [](const DRCollection* row) {
        return CollectionDataHelper::GetCollectionStatus(row->Id) == StatusHave;
    });
}

} // namespace

void UICollection::RegisterAhead() {
    UIExtension::RegisterTableSprites(EUIFormType::UICollection, &BookTableSprites);
}

// Tabs come in the order in which their book type first appears in the table, and that first row
// also decides the icon. Disabled rows count here, though GetDataListByBookType leaves them out.
std::vector<UICollection::Tab> UICollection::GetTabList() {
    std::vector<Tab> tabs;
    for (const DRCollection& row : TableMgr::Table().TbCollection().DataList()) {
        if (std::ranges::find(tabs, row.BookType, &Tab::name) == tabs.end())
            tabs.push_back({row.BookType, std::to_string(row.BookTypeIconId)});
    }
    return tabs;
}

// Groups a tab's rows by series, in order of first appearance; rows of one series need not be
// adjacent. Rows of series A, B, A give block A with two rows and block B with one. The blocks
// point at the table's rows and do not copy them.
std::vector<CollectItemData> UICollection::GetDataListByBookType(std::string_view tab) {
    std::vector<CollectItemData> blocks;
    for (const DRCollection& row : TableMgr::Table().TbCollection().DataList()) {
        if (row.IsDisable || row.BookType != tab)
            continue;
        auto block = std::ranges::find(blocks, row.Series, &CollectItemData::Series);
        // The insertion may move the vector's storage, so the iterator it returns replaces the old
        // one.
        if (block == blocks.end())
            block = blocks.insert(blocks.end(), {row.Series, {}});
        block->DataList.push_back(&row);
    }
    return blocks;
}

void UICollection::Describe(Fields& fields) {
    UGuiForm::Describe(fields);
    fields("closeBtn", _closeBtn)("seriesText", _seriesText)("uiTabGroup", _uiTabGroup)("tabPrefab", _tabPrefab);
    fields("tabContent", _tabContent)("tabItemWidth", _tabItemWidth)("tabItemSpacing", _tabItemSpacing);
    fields("loopVerticalScrollRect", _loopVerticalScrollRect)("itemPrefab", _itemPrefab);
    fields("removeHighLightDuration", _removeHighLightDuration)("moveToNextRewardTime", _moveToNextRewardTime);
    fields("tabNavigation", _tabNavigation);
}

void UICollection::OnInit(const UserData& userData) {
    UGuiForm::OnInit(userData);
    // The listener and the pool are set up once, before any opening activates a tab and so asks
    // for cells.
    _uiTabGroup->SetTabListener(*this);
    _loopVerticalScrollRect->Pool().Setup(GetNode(), [this] { return _itemPrefab.Instantiate(GetNode()); });
    if (_closeBtn)
        _closeBtn->onClick.Connect(this, [this] { OnClickCloseBtn(); });
}

void UICollection::OnOpen(const UserData& userData) {
    UGuiForm::OnOpen(userData);
    const auto* data = DataAs<UICollectionData>(userData);
    if (data)
        _shown->data = *data;
    RefreshView();
    NetworkManager::AddEvent(CMD_CollectionGetReward, Opening(), this, &UICollection::OnCollectionGetRewardHandler);
}

// Each tab is disposed while its node still stands; only then are the nodes removed. Both a
// rebuild and the close come through here.
void UICollection::DisposeTabs() {
    for (const Ref<UICollectionTabItem>& tab : std::exchange(_tabItems, {})) {
        if (tab)
            tab->Dispose();
    }
    NodeExtension::RemoveChildrenImmediate(_tabContent);
}

void UICollection::RefreshView() {
    DisposeTabs();
    _uiTabGroup->Clean();
    RefreshHint();

    std::string focusTab;
    // An item to show decides the tab, and its series waits in selectSeries until OnTabChanged
    // scrolls to it. An id that the table lacks leaves focusTab empty, so the search for a red
    // point below takes over.
    if (_shown->data.GoodsId > 0) {
        if (const DRCollection* row = TableMgr::Table().TbCollection().GetOrDefault(_shown->data.GoodsId)) {
            focusTab = row->BookType;
            _shown->selectSeries = row->Series;
        }
    }
    const std::vector<Tab> tabs = GetTabList();
    int selected = 0;
    if (!focusTab.empty()) {
        const auto found = std::ranges::find(tabs, focusTab, &Tab::name);
        selected = found == tabs.end() ? 0 : static_cast<int>(found - tabs.begin());
    } else {
        // The first tab with a red point, or the first tab of all when none has one.
        const auto found = std::ranges::find_if(
            tabs, [](const Tab& tab) { return CollectionDataHelper::IsNeedShowRedPoint(tab.name); });
        selected = found == tabs.end() ? 0 : static_cast<int>(found - tabs.begin());
    }
    for (const Tab& tab : tabs) {
        const Ref<UICollectionTabItem> item = _tabPrefab.Instantiate(*_tabContent)->GetComponent<UICollectionTabItem>();
        item->GetNode().SetName(tab.name);
        item->SetDataProvider(tab.name, tab.iconName);
        _tabItems.push_back(item);
    }

    // The strip may still be shifted from an earlier opening, and the code below moves it only
    // when a later tab is chosen.
    _tabContent->SetAnchoredPosition({0, _tabContent->AnchoredPosition().y});
    _uiTabGroup->Init();
    // This must come before ActiveTab: the fills which that sets off restore the scrolling flag
    // they found, so the list stays held. The first successful claim lets it go.
    if (InGuide())
        _loopVerticalScrollRect->SetVertical(false);
    _uiTabGroup->ActiveTab(selected, false);
    _uiTabGroup->SetReSelectAction(Opening(), [this](const std::string& tab) { OnTabReSelectHelper(tab); });
    if (selected > 0) {
        // The new tabs have not been laid out yet, and the strip's width is read just below.
        LayoutRebuilder::ForceRebuildLayoutImmediate(*_tabContent);
        // The shift brings the chosen tab into view, but no further than the strip scrolls: a strip that fits its view
        // stays still instead of sliding off to the left and springing back as the book opens.
        const float slack = std::max(0.0f, _tabContent->Size().x - _tabContent->Parent()->Size().x);
        // With tabs 200 wide and 10 apart, the tab at index 3 asks for a shift of 630; a strip of
        // 1000 in a view of 600 has a slack of 400, so it moves by 400.
        const float shift = std::min(static_cast<float>(selected) * (_tabItemWidth + _tabItemSpacing), slack);
        _tabContent->SetAnchoredPosition({-shift, _tabContent->AnchoredPosition().y});
    }
}

void UICollection::FillFrom(int start) {
    // A fill puts the list back as it was made, scrolling on; a guide that holds it still must keep it so.
    const bool scrolls = _loopVerticalScrollRect->Vertical();
    // The last block is filled from the end of the list instead of from its own index: of 5
    // blocks, that is start 4. The cast matters for an empty list, whose size less 1 must be -1,
    // so that start 0 takes the other branch.
    if (start == static_cast<int>(_shown->itemDataList.size()) - 1)
        _loopVerticalScrollRect->RefillCellsFromEnd(0);
    else
        _loopVerticalScrollRect->RefillCells(start);
    _loopVerticalScrollRect->SetVertical(scrolls);
}

// Swaps the list over to another tab, then scrolls to the series asked for, or else to the first
// block with a reward.
void UICollection::OnTabChanged(const std::string& tab, bool) {
    // The blocks change before any refill, as ProvideData and CellLength look them up by index;
    // the total count below must match them.
    _shown->itemDataList = GetDataListByBookType(tab);
    const bool scrolls = _loopVerticalScrollRect->Vertical();
    _loopVerticalScrollRect->ClearCells();
    _loopVerticalScrollRect->SetCellSource(*this);
    _loopVerticalScrollRect->SetTotalCount(static_cast<int>(_shown->itemDataList.size()));
    _loopVerticalScrollRect->RefillCells(0);
    _loopVerticalScrollRect->SetVertical(scrolls);

    // Empty unless RefreshView was given an item to show, so an ordinary tab change looks for a
    // reward.
    if (_shown->selectSeries.empty()) {
        if (const auto block = std::ranges::find_if(_shown->itemDataList, HoldsReward);
            block != _shown->itemDataList.end())
            _shown->selectSeries = block->Series;
    }
    const auto block = std::ranges::find(_shown->itemDataList, _shown->selectSeries, &CollectItemData::Series);
    // The guide starts at the top, and so does a series that this tab does not hold.
    const int start =
        InGuide() || block == _shown->itemDataList.end() ? 0 : static_cast<int>(block - _shown->itemDataList.begin());
    FillFrom(start);

    // This follows the fills because ProvideData hands GoodsId on to the blocks. Clearing
    // selectSeries below likewise makes the request good for one tab change only.
    _shown->data.ClearId();
    _shown->lastSelectTab = tab;
    _shown->selectSeries.clear();
    if (_seriesText)
        _seriesText->SetText(GetLocalize(TabTitlePrefix + tab));
}

void UICollection::OnTabReSelectHelper(const std::string&) {
    if (_shown->itemDataList.empty() || !_loopVerticalScrollRect)
        return;
    // Tapping the open tab again jumps to its first reward. With none the index is -1, and the tap
    // passes without sound or movement.
    const int start = InGuide() ? 0 : GetRewardIndex();
    if (start < 0)
        return;
    SoundHelper::PlayIconClick();
    FillFrom(start);
}

// An index into the blocks of the tab on show, or -1. Disabled rows were left out of the blocks,
// so they cannot match.
int UICollection::GetRewardIndex() const {
    const auto block = std::ranges::find_if(_shown->itemDataList, HoldsReward);
    return block == _shown->itemDataList.end() ? -1 : static_cast<int>(block - _shown->itemDataList.begin());
}

// Cells are reused for other blocks, so the tip action, the rows and the claim action are all set
// anew each time.
void UICollection::ProvideData(Ref<Node> cell, int index) {
    const Ref<UICollectionSeries> series = cell->GetComponent<UICollectionSeries>();
    if (!series || index < 0 || index >= std::ssize(_shown->itemDataList))
        return;
    const CollectItemData& block = _shown->itemDataList[index];
    series->SetItemTipAction([this](const DRCollection& row) { OnTestOpenCollectionItemTip(row); });
    series->SetDataProvider(
        block.Series, block.DataList, [this](Ref<UICollectionSeriesItem> item) { OnGetRewardAction(item); },
        _shown->data.GoodsId);
}

// The index does not matter: all cells come from one template, and ProvideData fits them to their
// block.
Ref<Node> UICollection::GetObject(int) {
    return _loopVerticalScrollRect->Pool().Acquire();
}

void UICollection::ReturnObject(Ref<Node> cell) {
    _loopVerticalScrollRect->Pool().Release(cell);
}

float UICollection::CellLength(int index) {
    if (index < 0 || index >= std::ssize(_shown->itemDataList))
        return 0;
    // Every block is made from one template, so any block tells the grid's measures.
    const Ref<Node> probe = GetObject(index);
    float length = 0;
    if (const Ref<UICollectionSeries> series = probe->GetComponent<UICollectionSeries>())
        length = series->HeightFor(static_cast<int>(_shown->itemDataList[index].DataList.size()));
    // The probe was only borrowed to measure; kept, it would cost the pool a cell with each query.
    ReturnObject(probe);
    return length;
}

void UICollection::OnGetRewardAction(Ref<UICollectionSeriesItem> item) {
    if (!item)
        return;
    C2S_CollectionGetReward request;
    request.add_ids(item->GetGoodId());
    // A claim that was not sent leaves no cover up and no item remembered.
    if (!NetworkManager::SendClaim(Opening(), CMD_CollectionGetReward, request))
        return;
    UiMgr::ShowTransparentLoading(ClaimCoverSeconds);
    // The reply handler plays its animation on this item, so it is kept until the reply comes.
    _shown->getRewardItem = item;
}

// Settles the claim: a refusal only forgets the item, a success plays its box and moves on. The
// cover is lifted either way.
void UICollection::OnCollectionGetRewardHandler(const S2C_CollectionGetReward& msg) {
    if (msg.errcode() != 0) {
        _shown->getRewardItem = {};
    } else {
        // Ends the hold that RefreshView put on the list during the guide, so that the player can
        // scroll from here on.
        _loopVerticalScrollRect->SetVertical(true);
        if (const int diamonds = msg.reward().counter().diamond(); diamonds > 0)
            VemtRecord::Record_gem_get_success("function_collection_get", diamonds);
        // Taking the item out of the state means that a further reply, with no claim pending,
        // plays no box and does not scroll.
        if (const Ref<UICollectionSeriesItem> item = std::exchange(_shown->getRewardItem, {})) {
            item->PlayBoxOpenAnim(
                [this](RewardType type, int count, Ref<Node> rect) { PlayFlyEffect(type, count, rect); });
            UpdateTabRedPoint();
            RefreshHint();
            // Another tab is tried only when the tab on show has no reward left.
            if (!TryMoveToNextReward())
                CheckNextRewardTab();
        }
    }
    UiMgr::CloseLoading();
}

void UICollection::RefreshHint() {
    if (const Ref<Node> hint = GetNode().Find("Panel/Hint"))
        hint->SetActive(CollectionDataHelper::IsNeedShowRedPoint());
}

void UICollection::UpdateTabRedPoint() {
    for (const Ref<UICollectionTabItem>& tab : _tabItems) {
        if (tab)
            tab->UpdateRedPoint();
    }
}

// Raises the reward's counter over the form and flies the reward to it. For 20 diamonds, the 20
// are first announced as a delayed addition, the flight takes 1 second, and on landing the counter
// runs up over half a second. Experience only raises its counter.
void UICollection::PlayFlyEffect(RewardType type, int count, Ref<Node> rect) {
    const auto landed = [type] { UiMgr::PlayTopViewDelayAddAni(type, CountUpSeconds); };
    AnimManager& flights = AnimManager::Instance();
    switch (type) {
    case RewardType::Exp:
        CheckHighLight(EHighLightType::Exp);
        break;
    case RewardType::Diamond:
        CheckHighLight(EHighLightType::Diamond);
        UiMgr::AddTopViewDelayAddReward(type, count);
        // When there is no node to start from, or the flight does not start, the landing is played
        // at once; otherwise the announced amount would never be counted up.
        if (!rect || !flights.PlayDiamondFly(rect, FlySeconds, 0, false, landed))
            landed();
        break;
    case RewardType::Coin:
        CheckHighLight(EHighLightType::Coin);
        UiMgr::AddTopViewDelayAddReward(type, count);
        if (!rect || !flights.PlayCoinFly(rect, FlySeconds, 0, false, landed))
            landed();
        break;
    case RewardType::Live:
        CheckHighLight(EHighLightType::Live);
        UiMgr::AddTopViewDelayAddReward(type, count);
        if (!rect || !flights.PlayLiveFly(rect, FlySeconds, 0, false, landed, false))
            landed();
        break;
    default:
        break;
    }
    // Each reward restarts the wait, so with several in a row the counters stay raised until the
    // full duration after the last one.
    _removeHighLight.Cancel();
    _removeHighLight = Timer::After(Opening(), _removeHighLightDuration, [this] { RemoveHighLight(); });
}

// Raises each kind of counter once. The list remembers what RemoveHighLight has to lower again,
// and until then the close button does nothing.
void UICollection::CheckHighLight(EHighLightType type) {
    if (std::ranges::find(_shown->removeHighLightDic, type) != _shown->removeHighLightDic.end())
        return;
    _shown->isLockClickOther = true;
    UiMgr::HighlightUiItem(true, type, Depth() + 1);
    _shown->removeHighLightDic.push_back(type);
}

// Works with an empty list too, so the close can call it whether or not the timer has run.
void UICollection::RemoveHighLight() {
    for (const EHighLightType type : std::exchange(_shown->removeHighLightDic, {}))
        UiMgr::HighlightUiItem(false, type, 0);
    _shown->isLockClickOther = false;
}

bool UICollection::TryMoveToNextReward() {
    const int index = GetRewardIndex();
    if (index < 0)
        return false;
    // The scroll goes to the first block that still holds a reward, which may be the one just
    // claimed from if another of its items is waiting.
    _loopVerticalScrollRect->ScrollToCellWithinTime(index, _moveToNextRewardTime);
    return true;
}

// Switches to the first tab in the strip that has a reward, and returns false when there is none.
bool UICollection::CheckNextRewardTab() {
    const auto tab =
        std::ranges::find_if(_tabItems, [](const Ref<UICollectionTabItem>& item) { return item && item->HasReward(); });
    if (tab == _tabItems.end())
        return false;
    _uiTabGroup->ActiveTab((*tab)->TabName(), false);
    if (_tabNavigation)
        _tabNavigation->Navigate((*tab)->GetNode(), NextTabSeconds, true, true);
    // The list was refilled by the tab change, so the scroll waits 5 frames. The index is looked
    // up when the callback runs, among the blocks shown by then, and -1 leaves the list where it
    // is.
    MainThreadDispatcher::Enqueue(
        [this] {
            if (const int index = GetRewardIndex(); index >= 0)
                _loopVerticalScrollRect->ScrollToCellWithinTime(index, NextTabSeconds);
        },
        NextTabFrames, Opening());
    return true;
}

void UICollection::OnClickCloseBtn() {
    // Counters are still raised over the form; RemoveHighLight unlocks the button again.
    if (_shown->isLockClickOther)
        return;
    SoundHelper::PlayIconClick();
    Close();
}

void UICollection::OnClose(bool isShutdown, const UserData& userData) {
    UGuiForm::OnClose(isShutdown, userData);
    // On a shutdown the tabs, the cells and the raised counters are left as they are.
    if (isShutdown)
        return;
    DisposeTabs();
    // The list hands every block back to the pool, where each is disposed and destroyed.
    _loopVerticalScrollRect->ClearCells();
    // The cells must be back in the pool by now, as only those it holds are disposed here.
    _loopVerticalScrollRect->Pool().Clear([](Node& block) {
        if (const Ref<UICollectionSeries> series = block.GetComponent<UICollectionSeries>())
            series->Dispose();
    });
    // Its timer belonged to the opening, which the close has ended.
    RemoveHighLight();
}

REGISTER_COMPONENT(UICollection);

} // namespace GameLogic
