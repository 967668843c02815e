/*
 * Runs the gallery screen: a list of page tabs, the pictures of the chosen page, and a reward for
 * completing the page. On opening, the form notes the page to show and the highest level won, and
 * `Refresh` passes both to the two lists and works out the progress and the reward button. A tap
 * on a tab comes back to the form as an event, and the form changes the page or says that it is
 * locked. A claim goes to the server, and the form refreshes after the reward popup has closed.
 * The rules for pages are free functions that take their data as arguments, so the form, the tabs
 * and the reading ahead share them.
 */
#include "GameLogic/Collection/Gallery/UIGallery.h"

#include "GameBase/GameEvent.h"
#include "GameLogic/Collection/Gallery/GalleryHelper.h"
#include "GameLogic/Collection/Gallery/UIGalleryShow.h"
#include "GameLogic/Data/CounterExtension.h"
#include "GameLogic/Data/TableConfigHelper.h"
#include "GameLogic/Framework/Reward/UISimpleReward.h"
#include "GameLogic/Framework/UIExtension/UIExtension.h"
#include "GameLogic/Framework/UiMgr/UiMgr.h"
#include "GameLogic/Localization/LocalizationSet.h"
#include "GameLogic/Passes/SeasonPass/PassActiveBubble.h"
#include "GameLogic/Screw/Rope/RopeCommon.h"
#include "GameLogic/Sound/SoundHelper.h"
#include "GameMain/Constant.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/GenConfig/TbGalleryPageReward.h"
#include "GameProto/GenConfig/TbScrewLevel.h"
#include "GameProto/Network/GameData.h"
#include "GameProto/Network/NetworkManager.h"
#include "Platform/Render/GpuTextures.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/Text.h"

namespace GameLogic {
namespace {

constexpr float PreviewSeconds = 2;
/// How wide a page's picture is drawn, in pixels: the inside of its frame, 377.5 of the template's 440 design pixels.
/// In a small window the card need not hold the whole snapshot for it.
float DrawnPictureWidth() {
    constexpr float DesignWidth = 377.5f;
    return DesignWidth * GpuTextures::LatestScale();
}

// Gives 0 while the progress is unknown, so levels with a positive ID count as not won.
// `GalleryHelper` treats unknown progress the other way round, as everything won.
int CachedLevelMax() {
    const auto screwInfo = GameData::Instance().GetScrewInfo();
    return screwInfo ? screwInfo->levelmax() : 0;
}

/// In the frame that asks for the gallery: the snapshots of the won pictures of the page that it will open on.
void ReadPageAhead(const UserData&) {
    // Without the tables there is no page to work out, so nothing is read ahead.
    if (!TableMgr::IsInit())
        return;
    const int levelMax = CachedLevelMax();
    std::vector<int> won;
    for (const DRScrewLevel* level :
         GalleryPages::LevelsOf(GalleryPages::LevelsInPages(), GalleryHelper::GetGalleryShowPageIndex())) {
        // Locked levels are left out because their cells do not take a snapshot.
        if (level->ID <= levelMax)
            won.push_back(level->ID);
    }
    // The width is the one that the cells later pass to `TakePaintSnapshot`.
    RopeCommon::ReadPaintSnapshotsAhead(won, DrawnPictureWidth());
}

} // namespace

// Registered by form type, so that the reading can start before a `UIGallery` object exists.
void UIGallery::RegisterAhead() {
    UIExtension::RegisterOpeningDecoder(EUIFormType::UIGallery, &ReadPageAhead);
}

// GalleryPages

namespace GalleryPages {

// The pointers lead into the level table, so its rows have to stay in place while the list is in
// use. The table's order is kept.
std::vector<const DRScrewLevel*> LevelsInPages() {
    std::vector<const DRScrewLevel*> levels;
    for (const DRScrewLevel& level : TableMgr::Table().TbScrewLevel().DataList()) {
        if (level.PageIndex >= 1)
            levels.push_back(&level);
    }
    return levels;
}

// Counts different page numbers and does not look for the highest: levels on pages 1, 1, 2 and 4
// give 3. The tabs take cell 0 as page 1 and so on, so they rely on pages numbered without gaps.
int PageCount(const std::vector<const DRScrewLevel*>& levels) {
    std::vector<int> pages;
    for (const DRScrewLevel* level : levels) {
        if (std::ranges::find(pages, level->PageIndex) == pages.end())
            pages.push_back(level->PageIndex);
    }
    return static_cast<int>(pages.size());
}

std::vector<const DRScrewLevel*> LevelsOf(const std::vector<const DRScrewLevel*>& levels, int page) {
    std::vector<const DRScrewLevel*> ofPage;
    std::ranges::copy_if(levels, std::back_inserter(ofPage),
                         [page](const DRScrewLevel* level) { return level->PageIndex == page; });
    return ofPage;
}

// The result points into `info` and is good only as long as that is. Null stands both for no info
// and for a page without a row.
const GalleryRow* RowOf(const S2C_GalleryUpdate* info, int page) {
    if (!info)
        return nullptr;
    const auto row = std::ranges::find(info->rows(), page, &GalleryRow::pageindex);
    return row == info->rows().end() ? nullptr : &*row;
}

RewardState GetPageRewardState(const std::vector<const DRScrewLevel*>& levels, const S2C_GalleryUpdate* info, int page,
                               int levelMax) {
    // Levels of other pages pass the test unseen. A page with levels 11 to 20 is incomplete at a
    // `levelMax` of 19 and complete at 20. A page without levels counts as complete, which
    // `IsPageOpen` relies on.
    const bool complete = std::ranges::all_of(
        levels, [&](const DRScrewLevel* level) { return level->PageIndex != page || level->ID <= levelMax; });
    const GalleryRow* row = RowOf(info, page);
    return {.complete = complete, .claimed = row && row->status() == RewardState_Claimed};
}

// A page opens once the one before it is complete, claimed or not. Page 1 asks about page 0, which
// has no levels in a list from `LevelsInPages`, and so it is open from the start.
bool IsPageOpen(const std::vector<const DRScrewLevel*>& levels, int page, int levelMax) {
    return GetPageRewardState(levels, nullptr, page - 1, levelMax).complete;
}

} // namespace GalleryPages

// GalleryLayerItem

void GalleryLayerItem::Describe(Fields& fields) {
    fields("btn", _btn)("reddotObj", _reddotObj)("defaultBg", _defaultBg)("selectBg", _selectBg);
    fields("txt", _txt)("txt2", _txt2)("lockObj", _lockObj);
}

void GalleryLayerItem::OnAwake() {
    // Connected here and not in `SetDataProvider`, which runs again whenever the cell is reused
    // and would add another handler each time.
    if (_btn)
        _btn->onClick.Connect(this, [this] { ClickBtnEvent(); });
}

void GalleryLayerItem::SetDataProvider(int index, int selectIndex, bool haveReward) {
    _pageIndex = index;
    const std::string name = LocalizationSet::FormatStringByKey("gallery_layer", index);
    for (const Ref<Text>& text : {_txt, _txt2}) {
        if (text)
            text->SetText(name);
    }
    if (_selectBg)
        _selectBg->SetActive(index == selectIndex);
    if (_defaultBg)
        _defaultBg->SetActive(index != selectIndex);
    if (_reddotObj)
        _reddotObj->SetActive(haveReward);
}

void GalleryLayerItem::SetLocked(bool locked) {
    if (_lockObj)
        _lockObj->SetActive(locked);
}

// The tab does not select itself; it sends its page number, and the form decides whether the page
// may be shown.
void GalleryLayerItem::ClickBtnEvent() {
    SoundHelper::PlayIconClick();
    GameEvent::Send(Events::UIFreshGalleryEvent, _pageIndex);
}

REGISTER_COMPONENT(GalleryLayerItem);

// GalleryListLayout

void GalleryListLayout::DescribeList(Fields& fields, std::string_view listField) {
    fields(listField, _scrollRect)("itemObj", _itemObj);
}

// The old cells go back before the pool is set up again, and the source and the count are in place
// before the refill, which needs both. The list starts again at its first cell.
void GalleryListLayout::Rebuild(int count) {
    _scrollRect->ClearCells();
    _scrollRect->Pool().Setup(GetNode(), [this] { return _itemObj.Instantiate(GetNode()); });
    _scrollRect->SetCellSource(*this);
    _scrollRect->SetTotalCount(count);
    _scrollRect->RefillCells(0);
}

Ref<Node> GalleryListLayout::GetObject(int) {
    return _scrollRect->Pool().Acquire();
}

void GalleryListLayout::ReturnObject(Ref<Node> cell) {
    // Runs before the release, so that a list can empty the cell before the pool hands it out
    // again.
    OnCellReturned(*cell);
    _scrollRect->Pool().Release(cell);
}

// GalleryLayerLayout

void GalleryLayerLayout::Describe(Fields& fields) {
    DescribeList(fields, "layerScrollRect");
}

// Keeps its own copy of the update, because scrolling fills cells after this call, when the
// caller's pointer may no longer hold.
void GalleryLayerLayout::OnOpen(int pageIndex, int count, int levelMax, const S2C_GalleryUpdate* info,
                                std::vector<const DRScrewLevel*> levelList) {
    *_shown = {.levelList = std::move(levelList),
               .layerCount = count,
               .pageIndex = pageIndex,
               .levelMax = levelMax,
               .info = info ? std::optional(*info) : std::nullopt};
    InitScrollRect();
    // Marked after `InitScrollRect`, which uses this state to choose between the first build and a
    // refresh.
    MarkBuilt();
}

// Later calls refresh the cells that are there, where a rebuild would go back to the first tab.
void GalleryLayerLayout::InitScrollRect() {
    if (IsInit())
        _scrollRect->RefreshCells();
    else
        Rebuild(_shown->layerCount);
}

GalleryPages::RewardState GalleryLayerLayout::GetPageRewardState(int pageIndex, int levelMax) const {
    return GalleryPages::GetPageRewardState(_shown->levelList, _shown->info ? &*_shown->info : nullptr, pageIndex,
                                            levelMax);
}

void GalleryLayerLayout::ProvideData(Ref<Node> transform, int idx) {
    const Ref<GalleryLayerItem> item = transform->GetComponent<GalleryLayerItem>();
    if (!item)
        return;
    // Cells count from 0 and pages from 1. The red dot needs a page that is complete and not yet
    // claimed.
    const auto [complete, claimed] = GetPageRewardState(idx + 1, _shown->levelMax);
    item->SetDataProvider(idx + 1, _shown->pageIndex, complete && !claimed);
    item->SetLocked(!GalleryPages::IsPageOpen(_shown->levelList, idx + 1, _shown->levelMax));
}

REGISTER_COMPONENT(GalleryLayerLayout);

// GalleryPaintItem

void GalleryPaintItem::Describe(Fields& fields) {
    fields("btn", _btn)("lockIcon", _lockIcon)("iconImg", _iconImg)("unlockIcon", _unlockIcon);
}

void GalleryPaintItem::OnAwake() {
    if (_btn)
        _btn->onClick.Connect(this, [this] { ClickBtnEvent(); });
}

// A texture passed in `shown` is used as it is; a snapshot is taken only for a won level that
// comes without one.
void GalleryPaintItem::SetDataProvider(const DRScrewLevel& config, int levelMax, std::optional<std::string> dataStr,
                                       TexturePtr shown) {
    _level = &config;
    _dataStr = std::move(dataStr);
    _isUnlock = levelMax >= config.ID;
    if (_lockIcon)
        _lockIcon->SetActive(!_isUnlock);
    if (_unlockIcon)
        _unlockIcon->SetActive(_isUnlock);
    // A locked picture is not read from the disk at all.
    if (!shown && _isUnlock)
        shown = RopeCommon::TakePaintSnapshot(config.ID, DrawnPictureWidth());
    ShowSnapshot(std::move(shown));
}

TexturePtr GalleryPaintItem::Snapshot() const {
    return _iconImg ? _iconImg->Texture() : nullptr;
}

void GalleryPaintItem::ShowSnapshot(TexturePtr snapshot) {
    if (_iconImg) {
        // Tested before the move on the next line, which leaves `snapshot` empty. Without a
        // picture the image is switched off.
        _iconImg->SetEnabled(snapshot != nullptr);
        _iconImg->SetTexture(std::move(snapshot));
    }
}

void GalleryPaintItem::ClickBtnEvent() {
    SoundHelper::PlayIconClick();
    // A cell that has been disposed of has no level and opens nothing.
    if (!_level)
        return;
    if (!_isUnlock) {
        UiMgr::ToastKey("comm_locked");
        return;
    }
    UIExtension::OpenUIForm(EUIFormType::UIGalleryShow,
                            UIGalleryShow::Data{.level = _level->ID, .dataStr = _dataStr.value_or("")});
}

// Drops the texture, so that a cell waiting in the pool does not keep a picture in memory.
void GalleryPaintItem::Dispose() {
    if (_iconImg)
        _iconImg->SetTexture(nullptr);
    _level = nullptr;
    _dataStr.reset();
}

REGISTER_COMPONENT(GalleryPaintItem);

// GalleryPaintLayout

void GalleryPaintLayout::Describe(Fields& fields) {
    DescribeList(fields, "paintScrollRect");
}

// The row is copied, since `rowInfo` points into an update that the caller holds only for the
// length of the call.
void GalleryPaintLayout::OnOpen(std::vector<const DRScrewLevel*> list, int levelMax, const GalleryRow* rowInfo) {
    *_shown = {.levelList = std::move(list),
               .levelMax = levelMax,
               .rowInfo = rowInfo ? std::optional(*rowInfo) : std::nullopt};
    InitScrollRect();
    MarkBuilt();
}

void GalleryPaintLayout::InitScrollRect() {
    // The rebuild returns the cells, and each returned cell drops its picture. The pictures on
    // show are therefore held by level ID first, and `ProvideData` hands them back during the
    // refill. A refresh of the same page thus reuses them, while a new page finds none of its own.
    for (const Ref<GalleryPaintItem>& item : GetNode().GetComponentsInChildren<GalleryPaintItem>()) {
        if (const TexturePtr snapshot = item->Snapshot(); snapshot && item->Level())
            _shownBefore.emplace(item->Level()->ID, snapshot);
    }
    Rebuild(static_cast<int>(_shown->levelList.size()));
    // Held any longer, the map would keep the pictures of a page that has been left.
    _shownBefore.clear();
}

void GalleryPaintLayout::OnCellReturned(Node& cell) {
    if (const Ref<GalleryPaintItem> item = cell.GetComponent<GalleryPaintItem>())
        item->Dispose();
}

void GalleryPaintLayout::ProvideData(Ref<Node> transform, int idx) {
    const Ref<GalleryPaintItem> item = transform->GetComponent<GalleryPaintItem>();
    const auto& [levels, levelMax, rowInfo] = *_shown;
    // `Rebuild` sets the count from this same list; the test also covers an index outside it and a
    // cell without the component.
    if (!item || idx < 0 || idx >= std::ssize(levels))
        return;
    const DRScrewLevel& level = *levels[idx];
    std::optional<std::string> date;
    // A level without a record of its painting gets no date, which is passed on to `UIGalleryShow`
    // as empty text.
    if (rowInfo) {
        const auto paint = std::ranges::find(rowInfo->paints(), level.ID, &PaintInfo::levelid);
        if (paint != rowInfo->paints().end())
            date = paint->date();
    }
    // Finds something only during a rebuild; for cells filled by scrolling the map is empty, and
    // the cell takes its own snapshot.
    const auto before = _shownBefore.find(level.ID);
    item->SetDataProvider(level, levelMax, std::move(date), before != _shownBefore.end() ? before->second : nullptr);
}

void GalleryPaintLayout::Dispose() {
    _scrollRect->ClearCells();
    // Inactive nodes are included, to reach cells that are not on show. Forgetting the build
    // afterwards makes the list count as unbuilt again.
    for (const Ref<GalleryPaintItem>& item : GetNode().GetComponentsInChildren<GalleryPaintItem>(Inactive::Include))
        item->Dispose();
    ForgetBuilt();
}

void GalleryPaintLayout::OnClose(bool isShutdown, const UserData&) {
    if (!isShutdown)
        Dispose();
}

REGISTER_COMPONENT(GalleryPaintLayout);

// UIGallery

void UIGallery::Describe(Fields& fields) {
    UGuiForm::Describe(fields);
    fields("closeBtn", _closeBtn)("rewardBtn", _rewardBtn)("progressTxt", _progressTxt)("progressBar", _progressBar);
    fields("claimEffect", _claimEffect)("layerLayout", _layerLayout)("paintLayout", _paintLayout);
    fields("activeBubble", _activeBubble)("Scroll", _scroll);
}

void UIGallery::OnInit(const UserData& userData) {
    UGuiForm::OnInit(userData);
    if (_closeBtn)
        _closeBtn->onClick.Connect(this, [this] { OnClickCloseBtn(); });
    if (_rewardBtn)
        _rewardBtn->onClick.Connect(this, [this] { OnGetReward(); });
    InitData();
}

// The levels and the page count come from the tables alone, so they are read once in `OnInit` and
// serve every opening.
void UIGallery::InitData() {
    _levelList = GalleryPages::LevelsInPages();
    _layerCount = GalleryPages::PageCount(_levelList);
}

void UIGallery::OnOpen(const UserData& userData) {
    UGuiForm::OnOpen(userData);
    // The page and the level limit have to be set before `Refresh` reads them. The limit stays as
    // it is for the whole opening.
    _shown->pageIndex = GalleryHelper::GetGalleryShowPageIndex();
    _shown->levelMax = CachedLevelMax();
    Refresh();
    // Both listeners are tied to this opening, and `OnClose` does not remove them by hand.
    GameEvent::AddEventListener(Events::UIFreshGalleryEvent, Opening(),
                                [this](int index) { UIFreshGalleryEvent(index); });
    NetworkManager::AddEvent(CMD_ClaimGalleryReward, Opening(), this, &UIGallery::OnGetRewardHandler);
}

void UIGallery::OnClose(bool isShutdown, const UserData& userData) {
    // The close ends the lists' being built, and the pictures' list lets go of its pictures.
    UGuiForm::OnClose(isShutdown, userData);
    // Nor does it keep what it asked to be read and never showed.
    RopeCommon::ReadPaintSnapshotsAhead({});
    if (_activeBubble)
        _activeBubble->HideImmediate();
}

void UIGallery::Refresh() {
    RefreshScrollRect();
    RefreshView();
    // A bubble still up would show the reward of the page that has just been left.
    if (_activeBubble)
        _activeBubble->HideImmediate();
}

void UIGallery::RefreshScrollRect() {
    // Held for the whole method, because both calls below get plain pointers into it.
    const auto info = GameData::Instance().GetGalleryUpdateInfo();
    const int pageIndex = _shown->pageIndex;
    const int levelMax = _shown->levelMax;
    _layerLayout->OnOpen(pageIndex, _layerCount, levelMax, info.get(), _levelList);
    _paintLayout->OnOpen(GalleryPages::LevelsOf(_levelList, pageIndex), levelMax,
                         GalleryPages::RowOf(info.get(), pageIndex));
}

GalleryPages::RewardState UIGallery::GetPageRewardState(int pageIndex, int levelMax) const {
    return GalleryPages::GetPageRewardState(_levelList, GameData::Instance().GetGalleryUpdateInfo().get(), pageIndex,
                                            levelMax);
}

void UIGallery::RefreshView() {
    Shown& shown = *_shown;
    const auto [complete, claimed] = GetPageRewardState(shown.pageIndex, shown.levelMax);
    // Says only that the page is complete and stays true after the claim, so `isClaimed` has to be
    // tested with it.
    shown.canClaim = complete;
    shown.isClaimed = claimed;
    const std::vector<const DRScrewLevel*> levels = GalleryPages::LevelsOf(_levelList, shown.pageIndex);
    const auto count = static_cast<int>(levels.size());
    // With levels 11 to 20 and a `levelMax` of 14, 4 of 10 are won: the text is "4/10" and the bar
    // is filled to 0.4. A page without levels gets 0 and no division.
    const auto won = static_cast<int>(
        std::ranges::count_if(levels, [&](const DRScrewLevel* level) { return level->ID <= shown.levelMax; }));
    if (_progressTxt)
        _progressTxt->SetText(fmt::format("{}/{}", won, count));
    if (_progressBar)
        _progressBar->SetFillAmount(count > 0 ? static_cast<float>(won) / static_cast<float>(count) : 0);
    if (_rewardBtn)
        _rewardBtn->GetNode().SetActive(!shown.isClaimed);
    if (_claimEffect)
        _claimEffect->SetActive(shown.canClaim && !shown.isClaimed);
}

void UIGallery::UIFreshGalleryEvent(int index) {
    if (index < 1)
        return;
    // The message names the page that has to be completed first: a tap on a locked page 3 speaks
    // of page 2. The page on show stays.
    if (!GalleryPages::IsPageOpen(_levelList, index, _shown->levelMax)) {
        UiMgr::Toast(LocalizationSet::FormatStringByKey("gallery_unlock_tip", index - 1));
        return;
    }
    _shown->pageIndex = index;
    Refresh();
}

void UIGallery::OnGetReward() {
    SoundHelper::PlayIconClick();
    // Comes before the test of `canClaim`, which is also true for a claimed page; in the other
    // order the claim would be sent again.
    if (_shown->isClaimed) {
        UiMgr::ToastKey("gallery_claimed");
        return;
    }
    if (_shown->canClaim) {
        C2S_ClaimGalleryReward request;
        request.set_pageindex(_shown->pageIndex);
        // Nothing is marked as claimed here; the page changes only after a reply without an error.
        NetworkManager::SendClaim(Opening(), CMD_ClaimGalleryReward, request);
        return;
    }
    // The page is not complete yet, so the tap shows what it will pay. Without a reward row or a
    // bubble, only the click sounds.
    const DRGalleryPageReward* row = TableConfigHelper::GetGalleryRewardByPageIndex(_shown->pageIndex);
    if (!row || !_activeBubble)
        return;
    _activeBubble->SetRewards(
        CounterExtension::ToRewardItems(CounterExtension::ConvertNetReward(row->Counter, row->Goods, 1), false));
    _activeBubble->ShowAtWorldPos(_rewardBtn->GetNode().Position(), PreviewSeconds);
}

void UIGallery::OnGetRewardHandler(const S2C_ClaimGalleryReward& msg) {
    // A refused claim leaves the page as it was, and the button can be pressed again.
    if (msg.errcode() != 0)
        return;
    // The changed gallery state came before the reply, so the page shows as claimed once the popup has closed.
    UiMgr::OpenUISimpleReward(
        UISimpleRewardData::Create(CounterExtension::ToRewardItems(msg.reward(), false), [self = Ref<UIGallery>(this)] {
            // The popup can outlast the form, so the form has to exist and be open before its
            // lists are filled again.
            if (self && self->IsOpen())
                self->Refresh();
        }));
}

void UIGallery::OnClickCloseBtn() {
    SoundHelper::PlayIconClick();
    Close();
}

REGISTER_COMPONENT(UIGallery);

} // namespace GameLogic
