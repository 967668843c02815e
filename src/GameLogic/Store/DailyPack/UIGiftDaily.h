#pragma once

#include "GameLogic/Framework/Forms/BaseDialog.h"
#include "GameLogic/Store/Base/StoreOfferView.h"
#include "Platform/Scene/Templates.h"

#include <functional>

namespace Platform {
class Button;
class Image;
class Text;
} // namespace Platform

namespace GameLogic {

class UIGiftRewardHorizontal;

/// One daily gift on show: its picture, rewards, name, discount, tag, red point and price.
class UIGiftDailyItem : public Component {
public:
    using PayAction = std::function<void(UIGiftDailyItem&)>;

    void Describe(Fields& fields) override;
    void SetDataProvider(const StoreItemInfo& offer, PayAction onPay);
    int SlotId() const { return _data.SlotId(); }

private:
    void RefreshView();
    void OnClickPayBtn();

    Ref<Button> _onClickPayBtn;
    Ref<UIGiftRewardHorizontal> _rewardUi;
    Ref<Node> _redPointObj;
    Ref<Node> _popularObj;
    Ref<Text> _popularText;
    Ref<Node> _discountObj;
    Ref<Text> _discountText;
    Ref<Text> _nameText;
    Ref<Text> _priceText;
    Ref<Text> _oriPriceText;
    /// The picture that the offer's row names.
    Ref<Image> _boxIconImg;
    PayAction _onPayAction;
    StoreOfferView::OfferSlot _data;
};

/// The daily gifts on show today, one row each, until the end of the server day.
class UIGiftDaily : public BaseDialog {
public:
    void Describe(Fields& fields) override;

protected:
    void OnInit(const UserData& userData) override;
    void OnOpen(const UserData& userData) override;
    void OnClose(bool isShutdown, const UserData& userData) override;

private:
    void RefreshView();
    void RefreshContentSizeByChildrenCount(int count);
    void OnTimeDownTick();
    void OnClickClose();
    void OnClickPay(UIGiftDailyItem& item);

    Ref<Button> _closeBtn;
    Ref<Node> _content;
    TemplateRef _itemPrefab;
    Ref<Text> _timeDownText;
    Ref<Node> _rootRect;
    /// Entry k is the height for k + 1 rows.
    std::vector<float> _rootRectSize;
    Timer _timeDownTimer;
    PerOpening<bool> _bIsAutoOpen{this};
};

} // namespace GameLogic
