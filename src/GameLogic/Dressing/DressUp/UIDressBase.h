#pragma once

// What the character's and the house's dressing screens share: the three modes, the list of offers with its confirm
// and cancel, the hint arrows, and the end of a task.

#include "GameLogic/Analytics/VemtRecord.h"
#include "GameLogic/Camera/CameraHelper.h"
#include "GameLogic/Dressing/BeautyTask/TaskWidgets.h"
#include "GameLogic/Dressing/DressUp/DressFormData.h"
#include "GameLogic/Dressing/GameTask/DressTaskExtends.h"
#include "GameLogic/Framework/Forms/UGuiForm.h"
#include "GameProto/Network/NetworkManager.h"
#include "Platform/Render/Sprite.h"

#include <optional>

namespace Platform {
class Image;
class ParticleSystem;
class Text;
} // namespace Platform

namespace GameLogic {

/// One offer of the list: its icon, its price, its lock and its selection.
class UIDressItem : public Component {
public:
    using ClickAction = std::function<void(UIDressItem&, bool)>;

    virtual int Id() const = 0;
    virtual int Cost() const = 0;
    virtual bool IsCanUse() const = 0;
    virtual SpritePtr GetIconSprite() const = 0;

    void RefreshView();
    void ShowArrow(bool v);
    void SetSelect(bool isSelect, bool needSelectEffect);
    bool IsSelected() const { return _isSelect; }
    void SetClick(ClickAction action) { _onClickEvent = std::move(action); }
    void OnClickBodyBtn();

    /// Fields: selectObj, unSelectObj, lockObj, tagObj, priceText, arrowObj, iconImage, selectEffect; the method
    /// OnClickBodyBtn.
    void Describe(Fields& fields) override;

protected:
    virtual bool HasData() const = 0;

private:
    Ref<Node> _selectObj;
    Ref<Node> _unSelectObj;
    Ref<Node> _lockObj;
    Ref<Node> _tagObj;
    Ref<Platform::Text> _priceText;
    Ref<Node> _arrowObj;
    Ref<Platform::Image> _iconImage;
    Ref<Platform::ParticleSystem> _selectEffect;
    bool _isSelect = false;
    ClickAction _onClickEvent;
};

/// A type's marker in edit and story mode: it follows its point as the dress camera sees it. The character's and the
/// house's markers differ in what they follow and in the type they report.
class UIDressEditItem : public Component {
public:
    void FollowSlotPoint();
    void OnClickBtn();

    /// Fields: bgImage, typeImage; the method OnClickBtn.
    void Describe(Fields& fields) override;

protected:
    void SetData(int type, SpritePtr icon, Ref<Node> point, std::function<void(int)> onClick);
    int Type() const { return _type; }
    void Update() override { FollowSlotPoint(); }
    void OnDestroy() override;

private:
    Ref<Node> _bgImage;
    Ref<Platform::Image> _typeImage;
    CameraHelper::SceneFollower _follower;
    std::function<void(int)> _onClick;
    int _type = 0;
};

/// A dressing screen in task, edit or story mode. The task mode lets nobody leave before the task is done; the other
/// two re-dress what the chapter's finished choices offer.
class UIDressBase : public UGuiForm {
public:
    /// Settings-store key: below 1 until the player has applied a first choice, and the hint arrows show.
    static constexpr auto ARROW_KEY = "_task_select_arrow_";
    static bool ShowsHintArrows();
    /// How an offer is bought.
    static constexpr BuyNumType BuyTypeAd = Buy_TYPE_AD;
    static constexpr BuyNumType BuyTypeDiamond = Buy_TYPE_DIAMOND;

    const DressFormData& Data() const { return _shown->data; }
    bool IsTaskMode() const { return _shown->data.IsTaskMode(); }
    bool IsEditMode() const { return _shown->data.IsEditMode(); }
    bool IsStoryMode() const { return _shown->data.IsStoryMode(); }

    /// The selected offer's id, 0 without one.
    int GetSelectAccId() const;
    /// Whether an offer is being put on or taken off, which a change of the same piece must wait for.
    bool IsPlaying() const { return _shown->waitSelectAnimation; }
    void ShowArrow(bool v);

    void OnClickCloseBtn();
    void OnClickAccGetBtn();
    void OnClickAccCloseBtn();
    void OnClickAccItem(UIDressItem& item, bool isSelect);

    /// Fields: uiFeedBack, closeBtnObj, accGetBtnObj, accGetArrowObj, accCloseBtnObj, accRootObj, accUIParent,
    /// uiAccItemTemplate, editRootObj, uiEditItemTemplate; the button methods.
    void Describe(Fields& fields) override;

protected:
    void OnOpen(const UserData& userData) override;
    void OnClose(bool isShutdown, const UserData& userData) override;

    // What each screen does in its own scene.
    virtual DressFormData ReadData(const UserData& userData) const = 0;
    virtual void ResetScene() = 0;
    virtual void RefreshEditUI() = 0;
    virtual void EnterTaskMode(int taskId) = 0;
    /// Tries the offer on at once, without animation.
    virtual void TryOn(const UIDressItem& item) = 0;
    /// What is saved in the offer's place, 0 for nothing.
    virtual int SavedOf(const UIDressItem& item) const = 0;
    /// Puts the saved one back, or takes the tried one off when nothing was saved; `done` when that has played.
    virtual void RemoveTryAccessory(const UIDressItem& tried, int savedId, std::function<void()> done) = 0;
    /// What the purchase dialog is opened with for the offer; `onObtained` gets true for diamonds, false for an ad.
    virtual UIBuyAccessoryData BuyData(const UIDressItem& item, std::function<void(bool)> onObtained) const = 0;
    /// Asks the server for the offer, paid in diamonds or watched for.
    virtual void SendBuy(int accId, BuyNumType buyType) = 0;
    /// Takes a confirmed offer over instead of applying it at once; `apply` applies it when that is done.
    virtual bool HandOver(const UIDressItem& item, std::function<void()> apply) {
        (void)item;
        (void)apply;
        return false;
    }
    /// Plays the start effect, puts the offer on with its animations and calls `done`.
    virtual void PutOn(const UIDressItem& item, std::function<void()> done) = 0;
    /// Saves the choice outside task mode.
    virtual void Save(const UIDressItem& item) = 0;
    /// The task's end effect, then `done`.
    virtual void PlayEndEffect(std::function<void()> done) = 0;
    /// Back to the whole view; true when the camera moved and needs its time.
    virtual bool UseBaseView() = 0;
    virtual void LetIdle() {}
    /// The task's row, none outside task mode.
    virtual const DRDressTask* TaskRow() const;

    /// Empties the list and fills it with `items` made from the template; marks the one saved.
    template <class Item, class Row>
    void FillList(const std::vector<const Row*>& rows, int savedId, const std::function<void(Item&)>& setUp);
    Ref<UIDressItem> Selected() const { return _shown->lastSelectAccItem; }
    void ShowList(bool show);
    void ClearList();

    /// A task that cannot be played: closed, the panel back, nothing spent.
    void AbandonTask(std::string_view why);
    /// After the action or the choice: the feedback, the whole view, the callback, the close.
    void OnDressEndCallBack(int selectAccId);
    /// Applies the selected offer once the server's reply on `route` says it is bought. A purchase in diamonds is
    /// recorded under `buyId` only then.
    template <class Reply>
    void ListenToPurchases(RouteType route, const char* buyId);

    /// The client's thanks at the end of a task that has them.
    Ref<UIGTaskFeedBack> uiFeedBack;
    Ref<Node> closeBtnObj, accGetBtnObj, accGetArrowObj, accCloseBtnObj, accRootObj, accUIParent, uiAccItemTemplate;
    Ref<Node> editRootObj, uiEditItemTemplate;

private:
    /// The purchase dialog over the screen, for the selected offer.
    void OpenBuy(const UIDressItem& item);
    /// The server's answer to a purchase: a bought offer is applied.
    void OnBuyAccReturn(int errCode, int accId, BuyNumType buyType, const char* buyId);
    /// Applies the selected offer, or hands it over first.
    void GoOnClickAccGet();
    Task<> GoOnClickAccGetPart1();
    /// After the choice has been put on and its end effect played: the end of the task.
    void GoOnClickAccGetPart2(int selectAccId);
    Task<> AccClose();
    Task<> OnTaskDressFinish(int selectAccId);

    struct Shown {
        DressFormData data;
        Ref<UIDressItem> lastSelectAccItem;
        int originalAccessoryId = 0;
        bool waitSelectAnimation = false;
        /// An offer is on the character or in the house that nothing saved yet.
        bool tried = false;
        bool ending = false;
    };
    PerOpening<Shown> _shown{this};
    std::vector<Ref<UIDressItem>> _items;
};

template <class Reply>
void UIDressBase::ListenToPurchases(RouteType route, const char* buyId) {
    NetworkManager::AddEvent(route, Opening(), [this, buyId](const Reply& reply) {
        OnBuyAccReturn(reply.errcode(), reply.accid(), reply.buytype(), buyId);
    });
}

template <class Item, class Row>
void UIDressBase::FillList(const std::vector<const Row*>& rows, int savedId, const std::function<void(Item&)>& setUp) {
    ClearList();
    for (const Row* row : rows) {
        const Ref<Node> node = uiAccItemTemplate->Clone(accUIParent);
        node->SetName(std::to_string(row->Id));
        node->SetActive(true);
        const Ref<Item> item = node->GetComponent<Item>();
        item->SetRow(row);
        setUp(*item);
        item->SetClick([this](UIDressItem& tapped, bool isSelect) { OnClickAccItem(tapped, isSelect); });
        item->RefreshView();
        item->ShowArrow(ShowsHintArrows());
        _items.push_back(item);
        if (savedId > 0 && savedId == row->Id)
            _shown->lastSelectAccItem = item;
    }
    if (_shown->lastSelectAccItem) {
        _shown->lastSelectAccItem->SetSelect(true, false);
        // A saved offer can be confirmed as it stands.
        if (IsTaskMode())
            accGetBtnObj->SetActive(true);
    }
}

} // namespace GameLogic
