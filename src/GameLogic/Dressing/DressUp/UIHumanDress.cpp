/*
 * Connects the shared dressing flow to the character: offers are tried, put on and saved through
 * the character renderer and data, with the camera chosen to suit the type. A task either plays an
 * action and reports its end from the callback, or opens a list to choose from; edit and story
 * mode reach the same list through markers. Nails take a detour through nailArtDialog, which hides
 * the character while it is up, so ShowNails and HideNails have to be paired. Start and end
 * effects come from the task's row and are skipped when there is none.
 */
#include "GameLogic/Dressing/DressUp/UIHumanDress.h"

#include "GameBase/EnumNames.h"
#include "GameBase/StringUtils.h"
#include "GameLogic/Dressing/Beauty/NailArtDialog.h"
#include "GameLogic/Dressing/GameTask/GTaskMgr.h"
#include "GameLogic/Dressing/House/HouseRenderMgr.h"
#include "GameLogic/Dressing/Human/HumanDataHelper.h"
#include "GameLogic/Dressing/Human/HumanRenderMgr.h"
#include "GameLogic/Framework/UIExtension/UIExtension.h"
#include "GameLogic/Sound/SoundHelper.h"
#include "GameLogic/Utility/ResourceHelper.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/Network/NetworkManager.h"

#include <algorithm>

namespace GameLogic {
namespace {

/// The lead-in before a task's action plays on the character.
constexpr float ActionLeadIn = 0.5f;

template <class List>
bool Contains(const List& list, EHumanAccessoryType type) {
    return std::ranges::find(list, type) != list.end();
}

SpritePtr TypeSprite(EHumanAccessoryType type) {
    return ResourceHelper::GetHumanAccessoryTypeSprite(ToLower(std::string(EnumName(type))));
}

Ref<HumanRenderMgr> Mgr() {
    return HumanRenderMgr::Instance();
}

// Nails need the hand dialog on top of the usual handling. The cast requires an item of this
// screen's list, which FillList makes as UIHumanDressAccItem.
bool IsNails(const UIDressItem& item) {
    return static_cast<const UIHumanDressAccItem&>(item).GetAccessoryType() == EHumanAccessoryType::Manicure;
}

} // namespace

// ---- An accessory ---------------------------------------------------------------------------------------------------

bool UIHumanDressAccItem::IsCanUse() const {
    return _data && (!_data->NeedBuy || HumanDataHelper::IsBuyedAccessory(_data->Id));
}

SpritePtr UIHumanDressAccItem::GetIconSprite() const {
    if (!_data)
        return {};
    if (SpritePtr sprite = ResourceHelper::GetHumanAccIconSprite(_data->HumanId, _data->Id))
        return sprite;
    return TypeSprite(_data->AccType);
}

REGISTER_COMPONENT(UIHumanDressAccItem);

// ---- A type's marker ------------------------------------------------------------------------------------------------

void UIHumanDressEditItem::SetDataProvider(EHumanAccessoryType accessoryType, Ref<HumanAccMount> accMount,
                                           std::function<void(EHumanAccessoryType)> onClick) {
    // A missing mount still gives a marker, but one with an empty node to follow.
    SetData(static_cast<int>(accessoryType), TypeSprite(accessoryType),
            accMount ? Ref<Node>(accMount->GetNode()) : Ref<Node>(), [onClick = std::move(onClick)](int type) {
                if (onClick)
                    onClick(static_cast<EHumanAccessoryType>(type));
            });
}

REGISTER_COMPONENT(UIHumanDressEditItem);

// ---- The screen -----------------------------------------------------------------------------------------------------

DressFormData UIHumanDress::ReadData(const UserData& userData) const {
    if (const auto* data = DataAs<UIHumanDressData>(userData))
        return *data;
    return UIHumanDressData::HumanEditMode({});
}

void UIHumanDress::Describe(Fields& fields) {
    UIDressBase::Describe(fields);
    fields("nailArtDialog", nailArtDialog);
}

void UIHumanDress::OnOpen(const UserData& userData) {
    // ShowNails and HideNails decide by whether the dialog is active, so it is put away before the
    // base opens the screen.
    nailArtDialog->SetRenderVisible(false);
    UIDressBase::OnOpen(userData);
    ListenToPurchases<S2C_BuyHumanAcc>(CMD_BuyHumanAcc, "beauty_usegem_unlock");
}

void UIHumanDress::OnClose(bool isShutdown, const UserData& userData) {
    UIDressBase::OnClose(isShutdown, userData);
    // The screen may close while nails are being tried, with the dialog still up.
    nailArtDialog->SetRenderVisible(false);
}

void UIHumanDress::ResetScene() {
    if (const Ref<HouseRenderMgr> house = HouseRenderMgr::Instance())
        house->ResetRenderPosition();
}

Ref<HumanRender> UIHumanDress::Render() const {
    const Ref<HumanRenderMgr> mgr = Mgr();
    return mgr ? mgr->HumanRender() : Ref<GameLogic::HumanRender>{};
}

int UIHumanDress::Chapter() const {
    return IsStoryMode() ? Data().StoryChapterId : GTaskMgr::GetCurChapterId();
}

int UIHumanDress::ListHumanId() const {
    if (IsStoryMode())
        if (const DRDressTaskChapter* chapter =
                TableMgr::Table().TbDressTaskChapter().GetOrDefault(Data().StoryChapterId))
            return chapter->ModelId;
    return HumanDataHelper::GetCurrentHumanId();
}

void UIHumanDress::RefreshEditUI() {
    editRootObj->SetActive(true);
    for (const Ref<Node>& child : editRootObj->Children())
        if (child != uiEditItemTemplate)
            child->Destroy();
    const Ref<GameLogic::HumanRender> render = Render();
    for (const auto& [type, task] : HumanDataHelper::GetChapterFinishHumanTaskList(Chapter())) {
        const DRDressTaskHuman* row = DRDressTaskExtends::GetHumanRow(*task);
        if (!row)
            continue;
        const Ref<Node> node = uiEditItemTemplate->Clone(editRootObj);
        node->SetName(std::string(EnumName(type)));
        node->SetActive(true);
        node->GetComponent<UIHumanDressEditItem>()->SetDataProvider(
            type, render ? render->GetAccMount(row->TaskMountName) : Ref<HumanAccMount>(),
            [this](EHumanAccessoryType tapped) { OnAccessoryEditClickHandler(tapped); });
    }
}

void UIHumanDress::OnAccessoryEditClickHandler(EHumanAccessoryType accessoryType) {
    if (const Ref<GameLogic::HumanRender> render = Render())
        render->StopIdleAnimation();
    if (const Ref<HumanRenderMgr> mgr = Mgr()) {
        // Make-up types get their own camera. The other branch also brings the camera back when a
        // make-up type was tapped before.
        if (Contains(HumanDataHelper::MakeUpList, accessoryType))
            mgr->UseMakeUpCam();
        else
            mgr->UseBaseCam();
    }
    const std::vector<const DRHumanAcc*> offers =
        HumanDataHelper::GetChapterFinishedHumanAccessory(accessoryType, Chapter());
    if (offers.empty())
        return;
    ShowList(true);
    closeBtnObj->SetActive(false);
    editRootObj->SetActive(false);
    accCloseBtnObj->SetActive(true);
    // Confirm waits for a tap: outside task mode FillList does not show it, even with a saved
    // offer selected.
    accGetBtnObj->SetActive(false);
    RefreshViewAccessory(offers, accessoryType);
}

void UIHumanDress::EnterTaskMode(int taskId) {
    closeBtnObj->SetActive(false);
    accGetBtnObj->SetActive(false);
    accCloseBtnObj->SetActive(false);
    ShowList(false);
    const DRDressTask* task = TableMgr::Table().TbDressTask().GetOrDefault(taskId);
    // Checked once for the whole task: the helpers called below go through Mgr() without testing
    // it again.
    if (!task || !Mgr() || !Render()) {
        AbandonTask("UIHumanDress.EnterTaskMode.humanTask is null");
        return;
    }
    Render()->StopIdleAnimation();
    switch (DRDressTaskExtends::GetHumanActionType(*task)) {
    case EHumanActionType::Replace: {
        // BeginAction reports the first skin as the result, so a Replace must have one before it
        // joins the shared path below.
        const DRDressTaskHuman* row = DRDressTaskExtends::GetHumanRow(*task);
        if (!row || row->Skins.empty()) {
            AbandonTask("UIHumanDress.EnterTaskMode: a Replace without Skins");
            return;
        }
        [[fallthrough]];
    }
    case EHumanActionType::Clean:
    case EHumanActionType::Animation:
    case EHumanActionType::Cover:
        BeginAction(*task);
        TaskModeTryPlayBigAnimation(*task);
        break;
    case EHumanActionType::Select:
        if (DRDressTaskExtends::GetHumanAccConfigList(*task).empty()) {
            AbandonTask("UIHumanDress.EnterTaskMode: a Select with nothing to offer");
            return;
        }
        ShowList(true);
        TaskModeBeginSelect(*task);
        break;
    default:
        AbandonTask("UIHumanDress.EnterTaskMode: no action to play");
        break;
    }
}

void UIHumanDress::BeginAction(const DRDressTask& task) {
    // The server saves the id reported for a Replace as the worn accessory: that is the one the action puts on.
    const DRDressTaskHuman* row = DRDressTaskExtends::GetHumanRow(task);
    // Example: a Replace whose Skins are 31 and 32 reports 31; a Clean reports 0, as it leaves no
    // accessory to save.
    const int reported =
        DRDressTaskExtends::GetHumanActionType(task) == EHumanActionType::Replace && row && !row->Skins.empty()
            ? row->Skins.front()
            : 0;
    Mgr()->DoTask(
        task, [this, reported](const DRDressTask&, bool) { OnDressEndCallBack(reported); }, ActionLeadIn);
}

// Plays no animation itself: it switches to the make-up camera for the types in NearList and
// leaves the camera alone for others. A Select goes by MakeUpList instead.
void UIHumanDress::TaskModeTryPlayBigAnimation(const DRDressTask& task) {
    if (Contains(HumanDataHelper::NearList, DRDressTaskExtends::GetHumanAccessoryType(task)))
        Mgr()->UseMakeUpCam();
}

void UIHumanDress::TaskModeBeginSelect(const DRDressTask& task) {
    const std::vector<const DRHumanAcc*> offers = DRDressTaskExtends::GetHumanAccConfigList(task);
    // The first offer decides the camera for the whole list. The test for empty comes first
    // because front() on an empty vector is undefined.
    if (!offers.empty() && Contains(HumanDataHelper::MakeUpList, offers.front()->AccType))
        Mgr()->UseMakeUpCam();
    RefreshViewAccessory(offers, DRDressTaskExtends::GetHumanAccessoryType(task));
}

void UIHumanDress::RefreshViewAccessory(const std::vector<const DRHumanAcc*>& accList,
                                        EHumanAccessoryType accessoryType) {
    const int saved = HumanDataHelper::GetAccessoryByType(accessoryType, ListHumanId());
    // FillList runs this after SetRow and before RefreshView, so an item carries the list's type
    // by the time it is drawn or tapped. IsNails and RemoveTryAccessory depend on that type.
    FillList<UIHumanDressAccItem>(accList, saved,
                                  [accessoryType](UIHumanDressAccItem& item) { item.SetAccessoryType(accessoryType); });
}

void UIHumanDress::TryOn(const UIDressItem& item) {
    if (const Ref<GameLogic::HumanRender> render = Render())
        render->AddAccessory(item.Id(), true);
    if (IsNails(item))
        ShowNails(item);
}

void UIHumanDress::ShowNails(const UIDressItem& item) {
    // The dialog is given a pointer to _nails, so the record is a member that outlives this call,
    // and its id is updated before either path uses it.
    _nails.AccessoryId = item.Id();
    // An open dialog just gets the next choice; the character and the camera were already switched
    // when it opened.
    if (nailArtDialog->GetNode().ActiveSelf()) {
        nailArtDialog->ClickCollectionCell(_nails);
        return;
    }
    // This replaces the whole data, so a ConfirmBlock from an earlier confirmation does not stay
    // behind.
    nailArtDialog->data = {{}, &_nails};
    nailArtDialog->OnInit();
    if (const Ref<HumanRenderMgr> mgr = Mgr()) {
        mgr->SetRenderVisible(false);
        mgr->UseHandCam();
    }
}

void UIHumanDress::HideNails() {
    // Without this test, a call with no dialog up would still move the camera to the base view.
    if (!nailArtDialog->GetNode().ActiveSelf())
        return;
    nailArtDialog->SetRenderVisible(false);
    if (const Ref<HumanRenderMgr> mgr = Mgr()) {
        mgr->SetRenderVisible(true);
        mgr->UseBaseCam();
    }
}

bool UIHumanDress::HandOver(const UIDressItem& item, std::function<void()> apply) {
    if (!IsNails(item))
        return false;
    // Must come before ConfirmBlock is set: when the dialog is not up yet, ShowNails assigns data
    // anew and would drop the callback.
    ShowNails(item);
    // The panel admires the nails for a while; then they are applied like any other choice.
    nailArtDialog->data.ConfirmBlock = [this, apply = std::move(apply)] {
        // The character and the base camera return first, so the choice is put on in view.
        HideNails();
        apply();
    };
    nailArtDialog->OnClickConfirm();
    return true;
}

int UIHumanDress::SavedOf(const UIDressItem& item) const {
    const auto& acc = static_cast<const UIHumanDressAccItem&>(item);
    const auto human = HumanDataHelper::GetHumanByChapterId(Chapter());
    const int humanId = human ? human->humanid() : HumanDataHelper::GetCurrentHumanId();
    return HumanDataHelper::GetAccessoryByType(acc.GetAccessoryType(), humanId);
}

void UIHumanDress::RemoveTryAccessory(const UIDressItem& tried, int savedId, std::function<void()> done) {
    if (IsNails(tried))
        HideNails();
    if (const Ref<GameLogic::HumanRender> render = Render()) {
        // Example: with 5 saved and 8 tried, 5 is put back; with 5 tried as well, nothing changes;
        // with 0 saved, the tried type is taken off. In each case done follows without waiting.
        if (savedId >= 1) {
            if (tried.Id() != savedId)
                render->AddAccessory(savedId, true);
        } else {
            // Nothing of that type was worn before the first try.
            render->RemoveAccessory(static_cast<const UIHumanDressAccItem&>(tried).GetAccessoryType(), true);
        }
    }
    done();
}

UIBuyAccessoryData UIHumanDress::BuyData(const UIDressItem& item, std::function<void(bool)> onObtained) const {
    return UIBuyAccessoryData::Human(item.Cost(), item.Id(), item.GetIconSprite(), std::move(onObtained));
}

void UIHumanDress::SendBuy(int accId, BuyNumType buyType) {
    HumanDataHelper::BuyAcc(accId, buyType);
}

void UIHumanDress::PutOn(const UIDressItem& item, std::function<void()> done) {
    const Ref<GameLogic::HumanRender> render = Render();
    if (!render) {
        done();
        return;
    }
    const int accId = item.Id();
    // This may run later, when the start effect calls it, so it keeps the id rather than the item
    // and tests render again.
    const auto select = [render, accId, done = std::move(done)] {
        if (render)
            render->SelectAccessory(accId, done);
        else
            done();
    };
    const DRDressTask* task = TaskRow();
    // Outside task mode there is no row, the effect id is 0 and the accessory goes on directly.
    const int startEffect = task ? DRDressTaskExtends::GetStartEffectId(*task) : 0;
    if (startEffect > 0 && Mgr())
        Mgr()->CreateEffect(startEffect, select);
    else
        select();
}

void UIHumanDress::Save(const UIDressItem& item) {
    if (const DRHumanAcc* row = static_cast<const UIHumanDressAccItem&>(item).Data())
        HumanDataHelper::AddAcc(row->HumanId, row->Id);
}

void UIHumanDress::PlayEndEffect(std::function<void()> done) {
    const DRDressTask* task = TaskRow();
    const int endEffect = task ? DRDressTaskExtends::GetEndEffectId(*task) : 0;
    // With no end effect there is also no sound, and done runs at once, since the flow goes on
    // from that call.
    if (endEffect > 0 && Mgr()) {
        SoundHelper::PlayBling();
        Mgr()->CreateEffect(endEffect, std::move(done));
    } else {
        done();
    }
}

bool UIHumanDress::UseBaseView() {
    const Ref<HumanRenderMgr> mgr = Mgr();
    // False tells the caller that nothing moved, so there is no camera time to wait for.
    if (!mgr || mgr->CameraType() == HumanCameraType::Base)
        return false;
    mgr->UseBaseCam();
    return true;
}

void UIHumanDress::LetIdle() {
    if (const Ref<GameLogic::HumanRender> render = Render())
        render->TryPlayIdleAnimation();
}

REGISTER_COMPONENT(UIHumanDress);

} // namespace GameLogic
