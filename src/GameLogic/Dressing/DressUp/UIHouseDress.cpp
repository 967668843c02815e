/*
 * Connects the shared dressing flow to the house: the overrides turn its requests to try, buy, put
 * on and save into calls on the house renderer and the house data. A task either lists its
 * furniture offers or removes a piece and then reports its end. Outside a task, markers stand over
 * the pieces, and a tap on one fills the same list with that type's offers. The renderer is
 * fetched through Render() and may be empty, and a completion callback has to run even when
 * nothing plays, or the flow would stall.
 */
#include "GameLogic/Dressing/DressUp/UIHouseDress.h"

#include "GameBase/EnumNames.h"
#include "GameBase/StringUtils.h"
#include "GameLogic/Dressing/GameTask/GTaskMgr.h"
#include "GameLogic/Dressing/House/HouseDataHelper.h"
#include "GameLogic/Dressing/House/HouseRender.h"
#include "GameLogic/Dressing/House/HouseRenderMgr.h"
#include "GameLogic/Dressing/Human/HumanRenderMgr.h"
#include "GameLogic/Sound/SoundHelper.h"
#include "GameLogic/Utility/ResourceHelper.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/Network/NetworkManager.h"

namespace GameLogic {
namespace {

// The lower-cased enumerator name is the lookup key, so renaming an enumerator also changes which
// picture is asked for.
SpritePtr TypeSprite(EFurnitureType type) {
    return ResourceHelper::GetHouseAccessoryTypeSprite(ToLower(std::string(EnumName(type))));
}

void ShowCharacter(bool show) {
    if (const Ref<HumanRenderMgr> human = HumanRenderMgr::Instance())
        human->SetRenderVisible(show);
}

} // namespace

// ---- A furniture ----------------------------------------------------------------------------------------------------

bool UIHouseDressAccItem::IsCanUse() const {
    // Without a row the answer is no. A free piece is usable at once; the purchase records are
    // asked just for one marked NeedBuy.
    return _data && (!_data->NeedBuy || HouseDataHelper::IsBuyedAccessory(_data->Id));
}

SpritePtr UIHouseDressAccItem::GetIconSprite() const {
    if (!_data)
        return {};
    if (SpritePtr sprite = ResourceHelper::GetHouseAccIconSprite(_data->HouseId, _data->Id))
        return sprite;
    return TypeSprite(_data->FurnitureType);
}

REGISTER_COMPONENT(UIHouseDressAccItem);

// ---- A furniture type's marker --------------------------------------------------------------------------------------

void UIHouseDressEditItem::SetDataProvider(Ref<FurnitureSlot> slot, std::function<void(EFurnitureType)> onClick,
                                           Ref<Node> followPoint) {
    _slotPoint = std::move(slot);
    const EFurnitureType type = _slotPoint ? _slotPoint->furnitureType : EFurnitureType::Default;
    if (!followPoint && _slotPoint)
        followPoint = Ref<Node>(_slotPoint->GetNode());
    // The base keeps the type as a plain int, so it is cast on the way in and back on the tap. The
    // inner check matters because calling an empty std::function throws.
    SetData(static_cast<int>(type), TypeSprite(type), std::move(followPoint),
            [onClick = std::move(onClick)](int tapped) {
                if (onClick)
                    onClick(static_cast<EFurnitureType>(tapped));
            });
}

void UIHouseDressEditItem::OnDestroy() {
    UIDressEditItem::OnDestroy();
    _slotPoint = {};
}

REGISTER_COMPONENT(UIHouseDressEditItem);

// ---- The screen -----------------------------------------------------------------------------------------------------

DressFormData UIHouseDress::ReadData(const UserData& userData) const {
    // When the user data does not hold a UIHouseDressData, the screen opens in edit mode.
    if (const auto* data = DataAs<UIHouseDressData>(userData))
        return *data;
    return UIHouseDressData::HouseEditMode({});
}

void UIHouseDress::OnOpen(const UserData& userData) {
    UIDressBase::OnOpen(userData);
    ListenToPurchases<S2C_BuyHouseAcc>(CMD_BuyHouseAcc, "studio_usegem_unlock");
}

void UIHouseDress::OnClose(bool isShutdown, const UserData& userData) {
    UIDressBase::OnClose(isShutdown, userData);
    ShowCharacter(true);
}

void UIHouseDress::ResetScene() {
    ShowCharacter(false);
}

Ref<HouseRender> UIHouseDress::Render() const {
    const Ref<HouseRenderMgr> mgr = HouseRenderMgr::Instance();
    return mgr ? mgr->HouseRender : Ref<GameLogic::HouseRender>{};
}

int UIHouseDress::Chapter() const {
    return IsStoryMode() ? Data().StoryChapterId : GTaskMgr::GetCurChapterId();
}

int UIHouseDress::ListHouseId() const {
    // A story chapter without a table row falls through to the current house, as the other modes
    // do.
    if (IsStoryMode())
        if (const DRDressTaskChapter* chapter =
                TableMgr::Table().TbDressTaskChapter().GetOrDefault(Data().StoryChapterId))
            return chapter->StudioId;
    return HouseDataHelper::GetCurrentHouseId();
}

void UIHouseDress::RefreshEditUI() {
    ShowList(false);
    editRootObj->SetActive(true);
    // Old markers go first, so a second call does not stack them. The template is a child of the
    // same root and must survive, since the loop below clones it.
    for (const Ref<Node>& child : editRootObj->Children())
        if (child != uiEditItemTemplate)
            child->Destroy();
    const Ref<GameLogic::HouseRender> render = Render();
    if (!render)
        return;
    for (const auto& [type, task] : HouseDataHelper::GetChapterFinishHouseTaskList(Chapter())) {
        const Ref<FurnitureSlot> slot = render->GetFurnitureSlots(type);
        if (!slot)
            continue;
        const Ref<Node> node = uiEditItemTemplate->Clone(editRootObj);
        node->SetName(std::string(EnumName(type)));
        node->SetActive(true);
        // A slot stays at the room's origin (it only scales its bone), so the marker stands where the task's own
        // bubble stood, over that piece.
        const DRDressTaskHouse* row = DRDressTaskExtends::GetHouseRow(*task);
        // A task without a row or a mount passes an empty node, and SetDataProvider then follows
        // the slot instead.
        const Ref<HouseTaskMount> mount = row ? render->GetTaskMount(row->TaskMountName) : Ref<HouseTaskMount>{};
        node->GetComponent<UIHouseDressEditItem>()->SetDataProvider(
            slot, [this](EFurnitureType tapped) { OnClickEditItem(tapped); },
            mount ? Ref<Node>(mount->GetNode()) : Ref<Node>());
    }
}

void UIHouseDress::OnClickEditItem(EFurnitureType furnitureType) {
    editRootObj->SetActive(false);
    closeBtnObj->SetActive(false);
    ShowList(true);
    // No offer has been tapped yet, so confirm stays hidden; FillList shows it for a saved offer
    // in task mode alone. Cancel takes the place of close while the list is up.
    accGetBtnObj->SetActive(false);
    accCloseBtnObj->SetActive(true);
    RefreshViewAccessory(HouseDataHelper::GetChapterFinishedHouseAccessory(furnitureType, Chapter()));
}

void UIHouseDress::EnterTaskMode(int taskId) {
    editRootObj->SetActive(false);
    closeBtnObj->SetActive(false);
    // Hidden before the list is filled: FillList shows confirm again when a saved offer is
    // preselected, and hiding it afterwards would undo that.
    accGetBtnObj->SetActive(false);
    accCloseBtnObj->SetActive(false);
    const DRDressTask* task = TableMgr::Table().TbDressTask().GetOrDefault(taskId);
    if (!task || !Render()) {
        AbandonTask("UIHouseDress.EnterTaskMode.houseTask is null");
        return;
    }
    switch (DRDressTaskExtends::GetHouseActionType(*task)) {
    case EHouseActionType::Select: {
        const std::vector<const DRDressFurniture*> offers = DRDressTaskExtends::GetFurnitureConfigList(*task);
        // Close and cancel are both hidden here, so an empty list would leave the player nothing
        // to press.
        if (offers.empty()) {
            AbandonTask("UIHouseDress.EnterTaskMode: a Select with nothing to offer");
            return;
        }
        ShowList(true);
        RefreshViewAccessory(offers);
        break;
    }
    case EHouseActionType::Clean:
        ShowList(false);
        BeginClean(*task);
        break;
    default:
        AbandonTask("UIHouseDress.EnterTaskMode: no action to play");
        break;
    }
}

void UIHouseDress::BeginClean(const DRDressTask& task) {
    const DRDressTaskHouse* row = DRDressTaskExtends::GetHouseRow(task);
    if (!row) {
        AbandonTask("UIHouseDress.BeginClean: no house row");
        return;
    }
    // With nothing of that type placed the removal never plays: the task is over at once.
    if (!Render()->RemoveFurniture(row->FurnitureType, true, [this] { OnDressEndCallBack(0); }))
        OnDressEndCallBack(0);
    if (row->FurnitureType == EFurnitureType::Hole)
        SoundHelper::PlaySound("audio_house_repair");
    else if (row->FurnitureType == EFurnitureType::Trash)
        SoundHelper::PlaySound("audio_house_clean");
}

void UIHouseDress::RefreshViewAccessory(const std::vector<const DRDressFurniture*>& list) {
    // The first row's type stands for the whole list, so callers must pass offers of one type. An
    // empty list gives 0, which marks nothing as saved.
    const int saved =
        list.empty() ? 0 : HouseDataHelper::GetFurnitureByType(list.front()->FurnitureType, ListHouseId());
    FillList<UIHouseDressAccItem>(list, saved, [](UIHouseDressAccItem&) {});
}

void UIHouseDress::TryOn(const UIDressItem& item) {
    if (const Ref<GameLogic::HouseRender> render = Render())
        render->AddFurniture(item.Id(), false, false);
}

// Looks in the house recorded for the chapter, or in the current one when the chapter has none.
// The cast relies on this screen filling its list with UIHouseDressAccItem alone.
int UIHouseDress::SavedOf(const UIDressItem& item) const {
    const auto& furniture = static_cast<const UIHouseDressAccItem&>(item);
    const auto house = HouseDataHelper::GetHouseByChapterId(Chapter());
    const int houseId = house ? house->houseid() : HouseDataHelper::GetCurrentHouseId();
    return HouseDataHelper::GetFurnitureByType(furniture.GetAccessoryType(), houseId);
}

void UIHouseDress::RemoveTryAccessory(const UIDressItem& tried, int savedId, std::function<void()> done) {
    const Ref<GameLogic::HouseRender> render = Render();
    if (!render) {
        done();
        return;
    }
    // Example: with 7 saved and 9 tried, 7 is put back and done goes along with the animation;
    // with 7 tried as well, nothing changes and playing stays false; with 0 saved, the tried type
    // is removed.
    bool playing = false;
    if (savedId >= 1) {
        if (tried.Id() != savedId)
            playing = render->AddFurniture(savedId, true, false, done);
    } else {
        // Nothing of that type stood there before the first try.
        playing =
            render->RemoveFurniture(static_cast<const UIHouseDressAccItem&>(tried).GetAccessoryType(), true, done);
    }
    // The calls above took a copy of done, so it can still be called here. This covers the cases
    // where no animation will call it.
    if (!playing)
        done();
}

UIBuyAccessoryData UIHouseDress::BuyData(const UIDressItem& item, std::function<void(bool)> onObtained) const {
    return UIBuyAccessoryData::House(item.Cost(), item.Id(), item.GetIconSprite(), std::move(onObtained));
}

void UIHouseDress::SendBuy(int accId, BuyNumType buyType) {
    HouseDataHelper::BuyAcc(accId, buyType);
}

void UIHouseDress::PutOn(const UIDressItem& item, std::function<void()> done) {
    const Ref<GameLogic::HouseRender> render = Render();
    // A piece that is no furniture of this house plays nothing: the choice goes on at once.
    if (!render || !render->AddFurniture(item.Id(), true, IsTaskMode(), done))
        done();
}

void UIHouseDress::Save(const UIDressItem& item) {
    // The house comes from the furniture's own row, not from the chapter on screen.
    if (const DRDressFurniture* row = static_cast<const UIHouseDressAccItem&>(item).Data())
        HouseDataHelper::AddAcc(row->HouseId, row->Id);
}

REGISTER_COMPONENT(UIHouseDress);

} // namespace GameLogic
