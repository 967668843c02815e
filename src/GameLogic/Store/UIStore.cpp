/*
 * Runs the store form: chooses the page it opens on, refreshes the tabs' red points on a timer and
 * holds the top bar's counters above the store while it is open. OnInit gathers the tabs and pages
 * once, and OnOpen sets up the timer, listeners and delayed work that belong to a single opening.
 * Requests to change page arrive as an event and end in the tab group and the page's own
 * scrolling. OnClose puts the counters back and takes over a buy whose reply is still due.
 */
#include "GameLogic/Store/UIStore.h"

#include "GameBase/EnumNames.h"
#include "GameBase/GameEvent.h"
#include "GameLogic/Data/UIEventArgs.h"
#include "GameLogic/Framework/UIExtension/UIExtension.h"
#include "GameLogic/Framework/UiMgr/UiMgr.h"
#include "GameLogic/Sound/SoundHelper.h"
#include "GameLogic/Store/Base/UIStoreBase.h"
#include "GameLogic/Store/StoreDataHelper.h"
#include "GameLogic/Utility/ResourceHelper.h"
#include "GameMain/Constant.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/GenConfig/TbStore.h"
#include "GameProto/GenConfig/TbStoreItem.h"
#include "GameProto/Network/NetworkManager.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/Text.h"

namespace GameLogic {
namespace {

// One list serves both the lift and the return, so the two cannot differ in which counters they
// touch.
constexpr EHighLightType CoinBar[] = {EHighLightType::Live, EHighLightType::Coin, EHighLightType::Diamond};

EStoreTab TabOf(const std::string& name) {
    return Utils::StringToEnum<EStoreTab>(name);
}

/// What the Bank page, on which the store opens, shows from the tables: the boxes of its offers, at every level, and
/// the goods that they hold.
std::vector<std::string> BankPageSprites() {
    const auto& tables = TableMgr::Table();
    std::vector<std::string> sprites;
    for (const DRStore* slot :
         tables.TbStore().FindAll([](const DRStore& row) { return row.ItemTab == EStoreTab::Bank; })) {
        for (const DRStoreItem* offer :
             tables.TbStoreItem().FindAll([&](const DRStoreItem& row) { return row.SlotId == slot->SlotId; })) {
            if (!offer->Icon.empty())
                sprites.push_back(fmt::format("{}/{}", ResourceHelper::LoadOtherSprite.name, offer->Icon));
            for (const GameConfig::Pair& goods : offer->RewardGoods) {
                if (goods.Id > 0)
                    sprites.push_back(fmt::format("{}/{}", ResourceHelper::LoadGoodsIconSprite.name, goods.Id));
            }
        }
    }
    // Offers can share goods, and unique drops only equal neighbours, so the sort comes first:
    // goods 5, 3, 5 become 3, 5, 5 and then 3, 5.
    std::ranges::sort(sprites);
    sprites.erase(std::ranges::unique(sprites).begin(), sprites.end());
    return sprites;
}

} // namespace

void UIStore::RegisterAhead() {
    UIExtension::RegisterTableSprites(EUIFormType::UIStore, &BankPageSprites);
}

// UITabStore

void UITabStore::Describe(Fields& fields) {
    UITab::Describe(fields);
    fields("redPointObj", _redPointObj)("selectSprite", _selectSprite)("unSelectSprite", _unSelectSprite);
    fields("nameText", _nameText)("nameSelColor", _nameSelColor)("nameUnSelColor", _nameUnSelColor);
    fields("outlineSelColor", _outlineSelColor)("outlineUnSelColor", _outlineUnSelColor);
}

void UITabStore::SetSelected(bool selected, const TabLook&) {
    UITab::SetSelected(selected, {.sprite = selected ? _selectSprite : _unSelectSprite});
    if (!_nameText)
        return;
    _nameText->SetColor(selected ? _nameSelColor : _nameUnSelColor);
    if (_nameText->OutlineColor())
        _nameText->SetOutlineColor(selected ? _outlineSelColor : _outlineUnSelColor);
}

// UIStore

void UIStore::Describe(Fields& fields) {
    UGuiForm::Describe(fields);
    fields("closeBtn", _closeBtn)("tabGroup", _tabGroup);
}

void UIStore::OnInit(const UserData& userData) {
    UGuiForm::OnInit(userData);
    _closeBtn->onClick.Connect(this, [this] {
        SoundHelper::PlayIconClick();
        Close();
    });
    // The listener is set before Init, so that TabValidate can already answer for any tab that
    // Init might choose.
    _tabGroup->SetTabListener(this);
    _tabGroup->Init();
    // Hidden ones are gathered too, since a page that is inactive now still needs its close action
    // and its ticks later.
    _tabItems = GetComponentsInChildren<UITabStore>(Inactive::Include);
    _contents = GetComponentsInChildren<UIStoreContentBase>(Inactive::Include);
}

void UIStore::OnOpen(const UserData& userData) {
    UGuiForm::OnOpen(userData);
    // Drops a listener that an earlier close may have left, or it would also show the rewards of a
    // buy made in this opening.
    _buyAfterClose.Cancel();
    GameEvent::Send(Events::CheckUserLogin);
    if (const auto* data = DataAs<UIStoreData>(userData))
        _shown->data = *data;
    for (const Ref<UIStoreContentBase>& page : _contents)
        page->SetCloseStoreFormAction([this] { Close(); });

    // A tab that is missing or locked gives way to the Bank page.
    const EStoreTab asked = _shown->data ? _shown->data->TabName : EStoreTab::Default;
    const bool canShow = asked != EStoreTab::Default && !StoreDataHelper::CheckStoreTabIsLock(asked, false);
    _tabGroup->ActiveTab(std::string(EnumName(canShow ? asked : EStoreTab::Bank)), false);

    UiAttachTimer(
        _timeDownTimer, 1, [this] { OnTimeDown(); }, {}, true);
    Coroutine::Start(Opening(), DelayedHighlight());
    GameEvent::AddEventListener(Events::UIShopSelectTabEvent, Opening(),
                                [this](const UIShopSelectTabArgs& args) { OnSelectTab(args); });
    NetworkManager::AddEvent(CMD_StoreData, Opening(), [this](const S2C_StoreData& reply) {
        if (reply.errcode() == 0)
            Close();
    });
    StoreDataHelper::SetLaseOpenTimeStamp();
    // The counters are not lifted yet when this action runs, because DelayedHighlight is still
    // waiting for the end of the frame.
    if (_shown->data && _shown->data->OnOpenedAction)
        _shown->data->OnOpenedAction();
}

Task<> UIStore::DelayedHighlight() {
    co_await EndOfFrame();
    ShowGameCoinBar();
    RefreshTabRedPoints();
    if (_shown->data && _shown->data->SectionName != EStoreSection::Default)
        ScrollCurrentTabSection();
}

// Needs _shown->data to hold a value, which DelayedHighlight checks before the call.
void UIStore::ScrollCurrentTabSection() {
    for (const Ref<UIStoreContentBase>& page : _contents) {
        if (page->IsActiveAndEnabled())
            return page->ScrollToSection(page->TabName(), _shown->data->SectionName);
    }
}

// A name that maps to Default passes without a lock check; any other is refused while its tab is
// locked.
bool UIStore::TabValidate(const std::string& tabName) {
    const EStoreTab tab = TabOf(tabName);
    return tab == EStoreTab::Default || !StoreDataHelper::CheckStoreTabIsLock(tab, true);
}

void UIStore::OnSelectTab(const UIShopSelectTabArgs& args) {
    if (!_tabGroup || args.TabName == EStoreTab::Default)
        return;
    const std::string name(EnumName(args.TabName));
    // Switches only when another tab is current, but the scroll below runs either way, so a
    // request for the open page still moves to its section.
    if (_tabGroup->CurrentTabName() != name)
        _tabGroup->ActiveTab(name, false);
    const auto page = std::ranges::find_if(
        _contents, [&name](const Ref<UIStoreContentBase>& content) { return content->TabName() == name; });
    if (page != _contents.end())
        (*page)->ScrollToSection(name, args.SectionName);
}

void UIStore::OnTimeDown() {
    RefreshTabRedPoints();
    for (const Ref<UIStoreContentBase>& page : _contents) {
        if (page->UITabContentIsVisible())
            page->OnTimeDownTick();
    }
}

void UIStore::RefreshTabRedPoints() {
    for (const Ref<UITabStore>& tab : _tabItems) {
        const EStoreTab kind = TabOf(tab->TabName());
        if (kind != EStoreTab::Default && tab->RedPoint())
            tab->RedPoint()->SetActive(StoreDataHelper::IsNeedShowStoreTabRedPoint(kind));
    }
}

// The flag turns a second call into nothing and tells HideGameCoinBar that there is something to
// undo. A store at depth 20 puts the counters at 21.
void UIStore::ShowGameCoinBar() {
    if (std::exchange(_lifted->coinBar, true))
        return;
    for (const EHighLightType item : CoinBar)
        UiMgr::HighlightUiItem(true, item, Depth() + 1);
}

void UIStore::HideGameCoinBar() {
    // A store closed before the end of its first frame has lifted nothing, so the counters are
    // left alone.
    if (!_lifted->coinBar)
        return;
    for (const EHighLightType item : CoinBar)
        UiMgr::HighlightUiItem(false, item, 0);
}

void UIStore::OnClose(bool isShutdown, const UserData& userData) {
    // Asked before the base class closes the form, because the claim is looked up by this opening.
    const bool buying = NetworkManager::IsClaimingFor(Opening(), CMD_StoreBuy);
    UGuiForm::OnClose(isShutdown, userData);
    HideGameCoinBar();
    // A buy and the close in one frame: no page hears the reply any more, yet what it pays is shown, and the cover
    // that waits for it goes.
    if (buying && !isShutdown) {
        NetworkManager::AddEvent(CMD_StoreBuy, _buyAfterClose, [this](const S2C_StoreBuy& reply) {
            _buyAfterClose.Cancel();
            if (reply.errcode() == 0)
                StoreDataHelper::ShowStoreRewards(reply.reward(), {});
            // Outside the error check, or a failed buy would leave the cover on the screen.
            UiMgr::CloseLoading();
        });
    }
    // Runs at a shutdown too, unlike the wait for the buy.
    if (_shown->data && _shown->data->OnCloseAction)
        _shown->data->OnCloseAction();
}

REGISTER_COMPONENT(UITabStore);
REGISTER_COMPONENT(UIStore);

} // namespace GameLogic
