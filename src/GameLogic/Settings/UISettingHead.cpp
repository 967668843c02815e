// The dialog in which the player picks, and buys, a head and a frame. Only the choice of the visible tab is ever sent.

#include "GameBase/NodeExtension.h"
#include "GameLogic/Analytics/VemtRecord.h"
#include "GameLogic/Framework/Forms/BaseDialog.h"
#include "GameLogic/Framework/UiMgr/UiMgr.h"
#include "GameLogic/Framework/Widgets/UITabGroup.h"
#include "GameLogic/Settings/HeadFrameHelper.h"
#include "GameLogic/Settings/SettingDialogs.h"
#include "GameLogic/Sound/SoundHelper.h"
#include "GameLogic/Store/StoreDataHelper.h"
#include "GameLogic/Utility/ResourceHelper.h"
#include "GameProto/EventArgs.h"
#include "GameProto/Network/GameData.h"
#include "GameProto/Network/NetworkManager.h"
#include "Platform/Scene/Templates.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/Text.h"

namespace GameLogic {
namespace {

constexpr int AvatarType = HeadSelectArgs::AvatarType;
constexpr int FrameType = HeadSelectArgs::FrameType;
constexpr char EventSourceKey[] = "86173";

// Returns the helper's own list by reference, so a selection set through it is seen by all who
// read that list. Any type other than AvatarType gives the frames.
std::vector<HeadItemData>& ListOf(int type) {
    return type == AvatarType ? HeadFrameHelper::HeadList() : HeadFrameHelper::FrameList();
}

/// Null only while the player wears something that is not listed.
const HeadItemData* Selected(int type) {
    // The first selected item counts; SetSelectItem and the refresh of the lists are what set the
    // flag.
    const auto found = std::ranges::find_if(ListOf(type), &HeadItemData::isSelect);
    return found == ListOf(type).end() ? nullptr : &*found;
}

// Builds a request with just its id set. The setter is a parameter because the four requests name
// that field differently; Request is deduced from it.
template <class Request>
Request WithId(void (Request::*setId)(int32_t), int id) {
    Request request;
    (request.*setId)(id);
    return request;
}

} // namespace

/// A cell of either grid; its node is named by the item's id.
class HeadItem : public Component {
public:
    // Fills the cell completely, so the same cell can be drawn again after each change of
    // selection.
    void SetDataProvider(const HeadItemData& data, int type) {
        _id = data.Id;
        _type = type;
        GetNode().SetName(std::to_string(_id));
        _icon->SetSprite(ResourceHelper::LoadPlayerHeadFrameSprite(data.AssetName));
        _lock->SetActive(data.isLock);
        _select->SetActive(data.isSelect);
        _ok->SetActive(data.isSelect);
        _shiny->SetActive(data.isShiny);
    }

    void Describe(Fields& fields) override {
        fields("Icon", _icon)("Lock", _lock)("select", _select)("Ok", _ok)("shiny", _shiny);
        fields.Method("SelectItem", this, &HeadItem::SelectItem);
    }

private:
    void SelectItem() {
        SoundHelper::PlayIconClick();
        // The cell changes nothing itself: the dialog hears the event, marks the item in its list
        // and redraws all cells, this one included.
        GameEvent::Send(Events::HeadSelectUpdated, HeadSelectArgs(_id, _type));
    }

    Ref<Image> _icon;
    Ref<Node> _lock;
    Ref<Node> _select;
    Ref<Node> _ok;
    Ref<Node> _shiny;
    int _id = 0;
    int _type = AvatarType;
};

class UISettingHead : public BaseDialog, public ITabListener {
public:
    void Describe(Fields& fields) override;
    void OnTabChanged(const std::string& tabName, bool success) override;

private:
    void OnInit(const UserData& userData) override;
    void OnOpen(const UserData& userData) override;

    void SetSelectItem(const HeadSelectArgs& args);
    void RefreshView();
    void RefreshBtnState();
    void OnClickConfirmBtn();
    void OnClickBuyBtn();
    template <class Reply>
    void OnReply(const Reply& reply);

    Ref<UITabGroup> _tabGroup;
    Ref<Node> _headContent;
    Ref<Node> _frameContent;
    TemplateRef _cellTemplate;
    Ref<Image> _mainHead;
    Ref<Image> _mainFrame;
    Ref<Node> _shiny;
    Ref<Node> _confirmGroup;
    Ref<Node> _buyGroup;
    Ref<Text> _costText;
    Ref<Text> _unlockSourceText;

    struct Shown {
        UISettingHeadData data;
        /// While a request is under way: what it costs.
        std::optional<int> pendingCost;
    };

    // pendingCost has three meanings: empty when no request is under way, 0 for a change of head
    // or frame, and the price for a purchase. OnReply tells the two kinds of request apart by it.
    PerOpening<Shown> _shown{this};
    /// Of the visible tab.
    int _type = AvatarType;
};

void UISettingHead::Describe(Fields& fields) {
    BaseDialog::Describe(fields);
    fields("TabGroup", _tabGroup)("HeadContent", _headContent)("FrameContent", _frameContent);
    fields("cellTemplate", _cellTemplate)("MainHead", _mainHead)("MainFrame", _mainFrame)("shiny", _shiny);
    fields("ConfirmGroup", _confirmGroup)("BuyGroup", _buyGroup)("CostText", _costText);
    fields("unlockSourceText", _unlockSourceText);
    fields.Method("OnClickConfirmBtn", this, &UISettingHead::OnClickConfirmBtn);
    fields.Method("OnClickBuyBtn", this, &UISettingHead::OnClickBuyBtn);
}

void UISettingHead::OnInit(const UserData& userData) {
    BaseDialog::OnInit(userData);
    _tabGroup->SetTabListener(this);
}

void UISettingHead::OnOpen(const UserData& userData) {
    BaseDialog::OnOpen(userData);
    const auto* data = DataAs<UISettingHeadData>(userData);
    // Without its data the dialog closes before it listens to anything or fills a tab.
    if (!data)
        return Close();
    _shown->data = *data;

    // The listeners are tied to this opening, and must be in place before the tab is activated and
    // its cells can be tapped.
    GameEvent::AddEventListener(Events::HeadSelectUpdated, Opening(),
                                [this](const HeadSelectArgs& args) { SetSelectItem(args); });
    NetworkManager::AddEvent(CMD_PlayerChangeHead, Opening(), this, &UISettingHead::OnReply<S2C_PlayerChangeHead>);
    NetworkManager::AddEvent(CMD_PlayerChangeFrame, Opening(), this, &UISettingHead::OnReply<S2C_PlayerChangeFrame>);
    NetworkManager::AddEvent(CMD_PlayerUnlockHead, Opening(), this, &UISettingHead::OnReply<S2C_PlayerUnlockHead>);
    NetworkManager::AddEvent(CMD_PlayerUnlockFrame, Opening(), this, &UISettingHead::OnReply<S2C_PlayerUnlockFrame>);

    // The close of the last opening left no tab chosen: the first is entered afresh.
    _tabGroup->ActiveTab(0);
}

void UISettingHead::OnTabChanged(const std::string& tabName, bool success) {
    if (!success)
        return;
    // Set first, as the list, the content node and the buttons below all depend on it.
    _type = tabName == "avatar" ? AvatarType : FrameType;
    HeadFrameHelper::RefreshItemList(); // What was picked on the other tab, and not confirmed, is taken back.

    const Ref<Node> content = _type == AvatarType ? _headContent : _frameContent;
    // The old cells have to be gone at once: RefreshView finds cells by index, and a leftover one
    // would shift them. Then one cell is made for each item of the list.
    NodeExtension::RemoveChildrenImmediate(content);
    for (std::size_t i = 0; i < ListOf(_type).size(); ++i)
        _cellTemplate.Instantiate(content);
    RefreshView();

    if (_type == AvatarType)
        VemtRecord::Record_changeavatar_pop_show();
    else
        VemtRecord::Record_changeframe_pop_show();
}

void UISettingHead::SetSelectItem(const HeadSelectArgs& args) {
    if (args.type == AvatarType || args.type == FrameType) {
        // Picks one item and clears the rest in a single pass. An id that is not in the list
        // leaves nothing selected, and RefreshBtnState then hides both buttons. The other tab's
        // list is not touched.
        for (HeadItemData& item : ListOf(args.type))
            item.isSelect = item.Id == args.id;
    }
    RefreshView();
}

// Draws the cells of the visible tab, but the preview from both lists, since head and frame are
// shown together whichever tab is open.
void UISettingHead::RefreshView() {
    const Ref<Node> content = _type == AvatarType ? _headContent : _frameContent;
    // Counts on the content having one cell for each item in the same order, as OnTabChanged has
    // made them; the lists must not change in length in between.
    for (int index = 0; const HeadItemData& item : ListOf(_type))
        content->Child(index++)->GetComponent<HeadItem>()->SetDataProvider(item, _type);
    RefreshBtnState();

    if (const HeadItemData* head = Selected(AvatarType))
        _mainHead->SetSprite(ResourceHelper::LoadPlayerHeadFrameSprite(head->AssetName));
    if (const FrameItemData* frame = Selected(FrameType)) {
        _mainFrame->SetSprite(ResourceHelper::LoadPlayerHeadFrameSprite(frame->AssetName));
        _shiny->SetActive(frame->isShiny);
    }
}

void UISettingHead::RefreshBtnState() {
    const HeadItemData* item = Selected(_type);
    // An item that is not locked, or none at all, counts as Free, so neither the price nor the
    // source line shows. From here on, any other source means that item is not null, which the
    // uses of item below rely on.
    const int source = item && item->isLock ? item->from : HeadItemData::Free;
    const bool hasSourceLine = source == HeadItemData::FromEvent || source == HeadItemData::FromNamedSource;
    // A locked item for 300 diamonds shows the buy group with "300" and no confirm button; one
    // from an event shows only the source line; an unlocked one shows only the confirm button.
    _confirmGroup->SetActive(item && !item->isLock);
    _buyGroup->SetActive(source == HeadItemData::ForDiamonds);
    _unlockSourceText->GetNode().SetActive(hasSourceLine);
    if (source == HeadItemData::ForDiamonds)
        _costText->SetText(std::to_string(item->Cost));
    if (hasSourceLine)
        _unlockSourceText->SetKey(source == HeadItemData::FromEvent ? EventSourceKey
                                                                    : std::to_string(item->localizationId));
}

void UISettingHead::OnClickConfirmBtn() {
    const HeadItemData* item = Selected(_type);
    // One request at a time: a second tap before the reply is ignored, as is a tap with nothing
    // selected.
    if (!item || _shown->pendingCost)
        return;
    SoundHelper::PlayIconClick();
    // A claim too, so that a change that could not be saved says so as every claim does.
    const bool sent = _type == AvatarType
                          ? NetworkManager::SendClaim(Opening(), CMD_PlayerChangeHead,
                                                      WithId(&C2S_PlayerChangeHead::set_playerheadid, item->Id))
                          : NetworkManager::SendClaim(Opening(), CMD_PlayerChangeFrame,
                                                      WithId(&C2S_PlayerChangeFrame::set_playerframeid, item->Id));
    // Zero marks a change that costs nothing, which is not the same as empty. If nothing was sent
    // the field stays empty, so the player can try again.
    if (sent)
        _shown->pendingCost = 0;
}

void UISettingHead::OnClickBuyBtn() {
    const HeadItemData* item = Selected(_type);
    // A price below 1 is refused, which keeps a purchase distinct from a change: OnReply takes 0
    // for a change.
    if (!item || item->Cost < 1 || _shown->pendingCost)
        return;
    SoundHelper::PlayIconClick();
    // Checked before sending; if the diamonds do not suffice, the player is told so and led to the
    // store, and no request is left pending.
    if (!GameData::IsDiamondFull(item->Cost)) {
        UiMgr::ToastKey("comm_lackdiamond");
        return StoreDataHelper::TestOpenStoreDiamond(false);
    }
    // A buy is a claim, and one that could not be saved says so as every claim does.
    const bool sent = _type == AvatarType
                          ? NetworkManager::SendClaim(Opening(), CMD_PlayerUnlockHead,
                                                      WithId(&C2S_PlayerUnlockHead::set_playerheadid, item->Id))
                          : NetworkManager::SendClaim(Opening(), CMD_PlayerUnlockFrame,
                                                      WithId(&C2S_PlayerUnlockFrame::set_playerframeid, item->Id));
    // The price is kept from the moment of sending, as the player may pick another item before the
    // reply comes.
    if (sent)
        _shown->pendingCost = item->Cost;
}

// Handles the replies to all four requests. What was asked for is known from pendingCost; the type
// of the reply only decides under which name a purchase is recorded.
template <class Reply>
void UISettingHead::OnReply(const Reply& reply) {
    // Emptied on every path, failures included, or the buttons would stay dead. A reply that comes
    // with no request under way is ignored.
    const std::optional<int> cost = std::exchange(_shown->pendingCost, std::nullopt);
    if (!cost)
        return;
    if (reply.errcode() == ErrCodes::Server_Error) {
        // Not saved, which the claim's dialog says: the dialog shows again what is saved, not what was picked.
        HeadFrameHelper::RefreshItemList();
        return RefreshView();
    }
    // Other errors leave the dialog open with the pick still marked, so that the player can try
    // again.
    if (reply.errcode() != ErrCodes::Ok)
        return UiMgr::ToastKey("setting_avatar_failed");

    if (*cost > 0) {
        constexpr bool isHead = std::same_as<Reply, S2C_PlayerUnlockHead>;
        VemtRecord::Record_item_buy_success(isHead ? "setup_changeavatar_usegem" : "setup_changeframe_usegem", *cost);
    }
    // Brings the lists up to date before the opener's callback and the event, so that whoever
    // reads them in response finds the new state.
    HeadFrameHelper::RefreshItemList();
    UiMgr::ToastKey("setting_avatar_change");
    if (_shown->data.OnFinishAction)
        _shown->data.OnFinishAction();
    // A purchase at 300 skips this event and only closes the dialog; to wear the item, the player
    // confirms it at a later opening, where it is no longer locked.
    if (*cost == 0) // What is bought is not put on.
        GameEvent::Send(Events::ChangePlayerHead);
    Close();
}

REGISTER_COMPONENT(HeadItem);
REGISTER_COMPONENT(UISettingHead);

} // namespace GameLogic
