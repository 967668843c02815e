/*
 * Drives a dressing screen on which the player tries offers on, then takes, buys or drops one;
 * what trying on, putting on and saving mean is left to overridable hooks such as TryOn, PutOn and
 * Save. A pick goes through OnClickAccItem, and confirming it leads straight, or by way of the
 * purchase dialog and the server's reply, to GoOnClickAccGet and its coroutine. From there a task
 * ends with feedback, the finish action and closing, while the other modes return to the type
 * markers. `waitSelectAnimation` and `ending` in the per-opening state keep clicks and late
 * replies from interfering with a change under way.
 */
#include "GameLogic/Dressing/DressUp/UIDressBase.h"

#include "GameLogic/Camera/CameraHelper.h"
#include "GameLogic/Framework/UIExtension/UIExtension.h"
#include "GameLogic/Sound/SoundHelper.h"
#include "GameMain/GameModule.h"
#include "GameProto/Config/TableMgr.h"
#include "Platform/Animation/ParticleSystem.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Promise.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/Text.h"

namespace GameLogic {
namespace {

/// What a camera that moved back to the whole view takes.
constexpr float CameraBackSeconds = 0.6f;

} // namespace

// ---- An offer -------------------------------------------------------------------------------------------------------

void UIDressItem::Describe(Fields& fields) {
    fields("selectObj", _selectObj)("unSelectObj", _unSelectObj)("lockObj", _lockObj)("tagObj", _tagObj);
    fields("priceText", _priceText)("arrowObj", _arrowObj)("iconImage", _iconImage)("selectEffect", _selectEffect);
    fields.Method("OnClickBodyBtn", this, &UIDressItem::OnClickBodyBtn);
}

void UIDressItem::RefreshView() {
    if (!HasData())
        return;
    _iconImage->SetSprite(GetIconSprite());
    // A free offer has no price tag.
    _tagObj->SetActive(Cost() > 0);
    if (_priceText)
        _priceText->SetText(std::to_string(Cost()));
    _lockObj->SetActive(!IsCanUse());
    // Redrawing also drops the selection, so a caller that wants to keep it must call SetSelect
    // afterwards, as OnBuyAccReturn does.
    _selectObj->SetActive(false);
    _isSelect = false;
}

void UIDressItem::ShowArrow(bool v) {
    if (_arrowObj)
        _arrowObj->SetActive(v);
}

void UIDressItem::SetSelect(bool isSelect, bool needSelectEffect) {
    _isSelect = isSelect;
    _selectObj->SetActive(isSelect);
    // Stays on in both states; only the selected frame is switched.
    _unSelectObj->SetActive(true);
    if (isSelect && needSelectEffect && _selectEffect) {
        // Stopped first so that the effect starts over when it is still playing.
        _selectEffect->Stop();
        _selectEffect->Play();
    }
}

void UIDressItem::OnClickBodyBtn() {
    SoundHelper::PlayIconClick();
    // Passes the state from before the click, by which the screen recognises a tap on the offer
    // already chosen.
    if (_onClickEvent)
        _onClickEvent(*this, _isSelect);
}

// ---- A type's marker ------------------------------------------------------------------------------------------------

void UIDressEditItem::Describe(Fields& fields) {
    fields("bgImage", _bgImage)("typeImage", _typeImage);
    fields.Method("OnClickBtn", this, &UIDressEditItem::OnClickBtn);
}

void UIDressEditItem::SetData(int type, SpritePtr icon, Ref<Node> point, std::function<void(int)> onClick) {
    _type = type;
    _typeImage->SetSprite(std::move(icon));
    _follower.Reset(std::move(point));
    _onClick = std::move(onClick);
    // Places the marker at once instead of leaving it where it was until the next call.
    FollowSlotPoint();
}

void UIDressEditItem::FollowSlotPoint() {
    _follower.Update(GetNode(), *_bgImage);
}

void UIDressEditItem::OnClickBtn() {
    SoundHelper::PlayIconClick();
    if (_onClick)
        _onClick(_type);
}

void UIDressEditItem::OnDestroy() {
    _follower.Reset();
    _onClick = {};
}

// ---- The screen -----------------------------------------------------------------------------------------------------

bool UIDressBase::ShowsHintArrows() {
    // Holds until GoOnClickAccGetPart1 stores 1, which happens once an offer has been put on.
    return GameModule::Setting().GetInt(ARROW_KEY) < 1;
}

void UIDressBase::Describe(Fields& fields) {
    UGuiForm::Describe(fields);
    fields("uiFeedBack", uiFeedBack);
    fields("closeBtnObj", closeBtnObj)("accGetBtnObj", accGetBtnObj)("accGetArrowObj", accGetArrowObj);
    fields("accCloseBtnObj", accCloseBtnObj)("accRootObj", accRootObj)("accUIParent", accUIParent);
    fields("uiAccItemTemplate", uiAccItemTemplate)("editRootObj", editRootObj)("uiEditItemTemplate",
                                                                               uiEditItemTemplate);
    fields.Method("OnClickCloseBtn", this, &UIDressBase::OnClickCloseBtn);
    fields.Method("OnClickAccGetBtn", this, &UIDressBase::OnClickAccGetBtn);
    fields.Method("OnClickAccCloseBtn", this, &UIDressBase::OnClickAccCloseBtn);
}

void UIDressBase::OnOpen(const UserData& userData) {
    UGuiForm::OnOpen(userData);
    // Comes first because the task id used further down, also by AbandonTask, is read from this
    // data.
    _shown->data = ReadData(userData);
    uiAccItemTemplate->SetActive(false);
    uiEditItemTemplate->SetActive(false);
    closeBtnObj->SetActive(true);
    accGetBtnObj->SetActive(false);
    accGetArrowObj->SetActive(false);
    // The closing slide of the bars runs on the parent node, so switching off the feedback node
    // alone would not stop it.
    uiFeedBack->KillTween();
    uiFeedBack->GetNode().SetActive(false);
    ShowList(false);
    editRootObj->SetActive(false);
    ResetScene();
    if (IsEditMode() || IsStoryMode())
        RefreshEditUI();
    else if (IsTaskMode())
        EnterTaskMode(_shown->data.TaskId);
    // Reaches only the offers already in `_items`, so it has to follow the entry into the mode.
    ShowArrow(ShowsHintArrows());
}

void UIDressBase::OnClose(bool isShutdown, const UserData& userData) {
    UGuiForm::OnClose(isShutdown, userData);
    ClearList();
    for (const Ref<Node>& child : editRootObj->Children())
        if (child != uiEditItemTemplate)
            child->Destroy();
}

const DRDressTask* UIDressBase::TaskRow() const {
    // Null outside task mode and for an id the table doesn't have, so the result must be tested.
    return IsTaskMode() ? TableMgr::Table().TbDressTask().GetOrDefault(_shown->data.TaskId) : nullptr;
}

int UIDressBase::GetSelectAccId() const {
    return _shown->lastSelectAccItem ? _shown->lastSelectAccItem->Id() : 0;
}

void UIDressBase::ShowArrow(bool v) {
    for (const Ref<UIDressItem>& item : _items)
        if (item)
            item->ShowArrow(v);
}

void UIDressBase::ShowList(bool show) {
    accRootObj->SetActive(show);
    // Showing the list does not bring this arrow back; that happens when an offer is picked.
    if (!show)
        accGetArrowObj->SetActive(false);
}

void UIDressBase::ClearList() {
    _shown->lastSelectAccItem = {};
    for (const Ref<UIDressItem>& item : _items)
        if (item)
            item->GetNode().Destroy();
    _items.clear();
    // Scrolls the list back to its start and keeps its height on the screen.
    accUIParent->SetAnchoredPosition({0, accUIParent->AnchoredPosition().y});
}

void UIDressBase::AbandonTask(std::string_view why) {
    Log::Error("{}: task {} cannot be played", why, _shown->data.TaskId);
    // Set before closing, so that neither a click nor a late purchase reply can still apply an
    // offer.
    _shown->ending = true;
    Close();
    UIExtension::OpenUIForm(EUIFormType::UITaskPanel);
}

void UIDressBase::OnClickAccItem(UIDressItem& item, bool isSelect) {
    // A second tap on the chosen offer does nothing, and no other can be picked while one is being
    // put on or taken off.
    if (isSelect || _shown->waitSelectAnimation)
        return;
    accGetBtnObj->SetActive(true);
    accGetArrowObj->SetActive(ShowsHintArrows());
    ShowArrow(false);
    item.SetSelect(true, true);
    if (_shown->lastSelectAccItem && _shown->lastSelectAccItem.Get() != &item)
        _shown->lastSelectAccItem->SetSelect(false, true);
    _shown->lastSelectAccItem = Ref<UIDressItem>(item);
    // Noted before TryOn and kept across further picks, so that closing can restore what was worn
    // at first. With 7 saved, trying 12 and then 15 leaves 7 here.
    if (_shown->originalAccessoryId < 1)
        _shown->originalAccessoryId = SavedOf(item);
    _shown->tried = true;
    TryOn(item);
}

void UIDressBase::OnClickAccGetBtn() {
    SoundHelper::PlayIconClick();
    const Ref<UIDressItem> item = _shown->lastSelectAccItem;
    if (!item || _shown->waitSelectAnimation || _shown->ending)
        return;
    if (item->IsCanUse()) {
        // The choice is now final: with the trial marks cleared, a later AccClose will not take it
        // off again.
        _shown->originalAccessoryId = 0;
        _shown->tried = false;
        GoOnClickAccGet();
    } else {
        OpenBuy(*item);
    }
}

void UIDressBase::OpenBuy(const UIDressItem& item) {
    // The callback keeps the id rather than the offer, which may be destroyed while the dialog is
    // open. It sends nothing if the screen was reopened or another offer is selected by then.
    const int accId = item.Id();
    const Owner opening = Opening();
    UIExtension::OpenUIForm(EUIFormType::UIBuyAccessory, BuyData(item, [this, accId, opening](bool byDiamonds) {
                                // The dialog grants nothing: the server is asked, and its reply applies the choice.
                                if (opening.IsAlive() && GetSelectAccId() == accId)
                                    SendBuy(accId, byDiamonds ? BuyTypeDiamond : BuyTypeAd);
                            }));
}

void UIDressBase::OnBuyAccReturn(int errCode, int accId, BuyNumType buyType, const char* buyId) {
    const Ref<UIDressItem> item = _shown->lastSelectAccItem;
    // A failed purchase, or a reply for an offer no longer selected, changes nothing on the
    // screen.
    if (errCode != 0 || !item || item->Id() != accId)
        return;
    // Recorded once the server has taken the diamonds.
    if (buyType == BuyTypeDiamond)
        VemtRecord::Record_item_buy_success(buyId, item->Cost());
    if (_shown->waitSelectAnimation || _shown->ending)
        return;
    _shown->originalAccessoryId = 0;
    _shown->tried = false;
    item->RefreshView();
    // RefreshView has just cleared the selection; it is restored without the effect, as the player
    // didn't pick anew.
    item->SetSelect(true, false);
    GoOnClickAccGet();
}

void UIDressBase::GoOnClickAccGet() {
    const Ref<UIDressItem> item = _shown->lastSelectAccItem;
    const Owner opening = Opening();
    // May run well after this method has returned, so it checks again that the opening lives, that
    // nothing is being put on and that an offer is still selected.
    const auto apply = [this, opening] {
        if (opening.IsAlive() && !_shown->waitSelectAnimation && _shown->lastSelectAccItem)
            Coroutine::Start(Opening(), GoOnClickAccGetPart1());
    };
    // True means that the offer is taken over and `apply` is left to be called later; otherwise
    // the offer is put on right away.
    if (HandOver(*item, apply)) {
        // Nothing more can be picked while the offer is taken over.
        ShowList(false);
        return;
    }
    Coroutine::Start(Opening(), GoOnClickAccGetPart1());
}

Task<> UIDressBase::GoOnClickAccGetPart1() {
    const Ref<UIDressItem> item = _shown->lastSelectAccItem;
    ShowList(false);
    // Raised before PutOn, which may call back at once. Raised afterwards, it would overwrite that
    // answer and the wait below would never end.
    _shown->waitSelectAnimation = true;
    PutOn(*item, [this] { _shown->waitSelectAnimation = false; });
    // In a task the choice isn't saved here but passed to the finish action at the end.
    if (!IsTaskMode())
        Save(*item);
    co_await WaitUntil([this] { return !_shown->waitSelectAnimation; });
    if (ShowsHintArrows())
        GameModule::Setting().SetInt(ARROW_KEY, 1);
    if (!IsTaskMode()) {
        // The delay is needed only if the camera really had to move back.
        if (UseBaseView())
            co_await Delay(CameraBackSeconds);
        closeBtnObj->SetActive(true);
        editRootObj->SetActive(true);
        LetIdle();
        co_return;
    }
    // From here to the closing, the get button and purchase replies are ignored.
    _shown->ending = true;
    // The offer may have been destroyed during the wait; 0 then stands for no choice.
    const int chosen = item ? item->Id() : 0;
    PlayEndEffect([this, chosen] { GoOnClickAccGetPart2(chosen); });
}

void UIDressBase::GoOnClickAccGetPart2(int selectAccId) {
    OnDressEndCallBack(selectAccId);
}

void UIDressBase::OnDressEndCallBack(int selectAccId) {
    _shown->ending = true;
    Coroutine::Start(Opening(), OnTaskDressFinish(selectAccId));
}

Task<> UIDressBase::OnTaskDressFinish(int selectAccId) {
    // The task's client has a word for the player first, when the row gives one.
    if (const DRDressTask* task = TaskRow(); task && DRDressTaskExtends::HasFeedBack(*task)) {
        const Promise<> read;
        uiFeedBack->ShowFeedBack(task, [read] { read.Resolve(); });
        // Resumes when the last line is read or skipped and the bars have slid out. ShowFeedBack
        // would never resolve this for a null row, which the test above rules out.
        co_await read;
    }
    if (UseBaseView())
        co_await Delay(CameraBackSeconds);
    LetIdle();
    // The callback sends the finish; the form closes in the same frame.
    if (const auto onFinish = _shown->data.OnFinishAction)
        onFinish(selectAccId);
    Close();
}

void UIDressBase::OnClickAccCloseBtn() {
    // With the list already hidden, a running animation means that a choice or a closing is under
    // way, and a second one must not start.
    if (_shown->waitSelectAnimation && !accRootObj->ActiveSelf())
        return;
    SoundHelper::PlayIconClick();
    Coroutine::Start(Opening(), AccClose());
}

Task<> UIDressBase::AccClose() {
    ShowList(false);
    // Only an offer that was tried and not taken has to come off; the id noted at the first pick
    // tells what to put back.
    if (_shown->tried && _shown->lastSelectAccItem) {
        _shown->waitSelectAnimation = true;
        RemoveTryAccessory(*_shown->lastSelectAccItem, _shown->originalAccessoryId,
                           [this] { _shown->waitSelectAnimation = false; });
    }
    // Reset only after the original id has been passed on, so that the next pick notes its own.
    _shown->tried = false;
    _shown->originalAccessoryId = 0;
    // Passes at once when there was nothing to take off.
    co_await WaitUntil([this] { return !_shown->waitSelectAnimation; });
    LetIdle();
    if (UseBaseView())
        co_await Delay(CameraBackSeconds);
    closeBtnObj->SetActive(true);
    editRootObj->SetActive(true);
}

void UIDressBase::OnClickCloseBtn() {
    SoundHelper::PlayIconClick();
    // Task mode has no way out before the task is done.
    if (IsTaskMode())
        return;
    // A story hands its chapter back to whoever opened it, while free dressing returns to the task
    // panel.
    if (IsStoryMode()) {
        if (const auto onFinish = _shown->data.OnFinishAction)
            onFinish(_shown->data.StoryChapterId);
    } else {
        UIExtension::OpenUIForm(EUIFormType::UITaskPanel);
    }
    Close();
}

} // namespace GameLogic
