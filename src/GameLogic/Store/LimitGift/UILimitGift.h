#pragma once

#include "GameLogic/Framework/Forms/BaseDialog.h"
#include "GameProto/Network/Messages.h"
#include "Platform/Scene/Templates.h"
#include "Platform/Ui/RecyclableScrollRect.h"

#include <functional>
#include <vector>

namespace Platform {
class Button;
class Image;
class Text;
class ToggleGroup;
} // namespace Platform

namespace GameLogic {

class UIGiftRewardHorizontal;
class UIRewardBase;

/// How the limited gift popup is opened: for one gift (an id above 0) or for all that run.
struct UILimitGiftData {
    int LimitGiftId = 0;
    bool IsAutoOpen = false;
    /// Runs when the popup closes, before anything else.
    std::function<void()> OnCloseAction;

    static UILimitGiftData Create(int limitGiftId, bool isAutoOpen, std::function<void()> onCloseAction) {
        return {limitGiftId, isAutoOpen, std::move(onCloseAction)};
    }
};

/// One page: a running limited gift with its countdown, its offer and its buttons.
class UILimitGiftItem : public Component {
public:
    using Action = std::function<void()>;
    using PayAction = std::function<void(UILimitGiftItem&)>;

    void Describe(Fields& fields) override;

    void SetDataProvider(const LimitGiftItemData& gift, Action onClickClose, PayAction onClickPay);
    void OnTimeDownTick();
    /// Shows a reward in the page's strip.
    void RefreshRewardUI(const Reward& reward);
    /// Forgets the gift and the actions, and lets go of the reward views.
    void Dispose();
    const std::optional<LimitGiftItemData>& GiftData() const { return _giftData; }

private:
    void RefreshView();
    void OnClickCloseBtn();
    void OnClickPayBtn();

    Ref<Node> _perRewardRoot;
    Ref<UIRewardBase> _petUIItem;
    std::vector<Ref<UIRewardBase>> _uiRewards;
    Ref<Node> _normalRewardRoot;
    Ref<UIGiftRewardHorizontal> _rewardUi;
    Ref<Node> _timeDownObj;
    Ref<Text> _timeDownText;
    Ref<Image> _bgImage;
    Ref<Text> _discountText;
    Ref<Text> _nameText;
    Ref<Text> _infoText;
    Ref<Text> _costText;
    Ref<Text> _preCostText;
    Ref<Button> _closeBtn;
    Ref<Button> _payBtn;

    std::optional<LimitGiftItemData> _giftData;
    Action _onClickClose;
    PayAction _onClickPay;
};

/// The limited gifts that run, one page each in a horizontal list, with buttons and a dot for each page.
class UILimitGift : public BaseDialog, public IRecyclableCellSource {
public:
    void Describe(Fields& fields) override;

    Ref<Node> GetObject(int index) override;
    void ReturnObject(Ref<Node> cell) override;
    void ProvideData(Ref<Node> cell, int index) override;

    int CurViewIndex() const { return _shown->curViewIndex; }
    bool IsBreakClick() const { return _shown->isBreakClick; }

protected:
    void OnInit(const UserData& userData) override;
    void OnOpen(const UserData& userData) override;
    void OnClose(bool isShutdown, const UserData& userData) override;
    void AfterScaleAnimation(const UserData& userData) override;

private:
    void RefreshView(bool record);
    void RefreshToolBar();
    void OnTimeDownTick();
    void ScrollMoveRight();
    void ScrollMoveLeft();
    void ScrollTo(int index);
    void OnClickRightBtn();
    void OnClickLeftBtn();
    bool OnBreakScrollDrag() const;
    void OnScrollBeginDrag();
    void OnScrollEndDrag();
    void ChildrenClickClose();
    void OnClickPay(UILimitGiftItem& page);
    static void DisposeAndDestroy(const Ref<Node>& page);

    float _scrollSeconds = 0.3f;
    Ref<RecyclableScrollRect> _loopScrollRect;
    TemplateRef _itemPrefab;
    Ref<Node> _leftBtnObj;
    Ref<Node> _rightBtnObj;
    Ref<Node> _toolBarRootObj;
    Ref<ToggleGroup> _toggleGroup;
    TemplateRef _togglePrefab;

    Timer _timeDownTimer;
    std::vector<LimitGiftItemData> _giftDataList;
    struct Shown {
        std::optional<UILimitGiftData> data;
        int curViewIndex = 0;
        bool isBreakClick = false;
        /// The pages that are bound now.
        std::vector<Ref<UILimitGiftItem>> showItems;
        float contentDragPosX = 0;
    };
    PerOpening<Shown> _shown{this};
};

} // namespace GameLogic
