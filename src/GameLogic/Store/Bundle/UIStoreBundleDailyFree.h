#pragma once

// The daily treat of the bundle page.

#include "GameLogic/Store/Base/StoreOfferView.h"
#include "GameLogic/Store/Base/UIStoreBase.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/Text.h"

namespace GameLogic {

class UIGiftRewardHorizontal;
class UIGrayGroup;

/// The daily treat: free once a day, then counting down to the next.
class UIStoreBundleDailyFree : public UIStoreBundleBase {
public:
    void RefreshView() override;
    void OnTimeDownTick() override;
    void Dispose() override;

    /// Fields: freeBtn, freeBtnObj, uiGrayGroup, timeDownObj, timeDownText, nameText, uiReward, and those of the base.
    void Describe(Fields& fields) override;

private:
    void RefreshButtons();
    void OnClickFree();

    Ref<Button> _freeBtn;
    Ref<Node> _freeBtnObj;
    Ref<UIGrayGroup> _uiGrayGroup;
    Ref<Node> _timeDownObj;
    Ref<Text> _timeDownText, _nameText;
    Ref<UIGiftRewardHorizontal> _uiReward;
    StoreOfferView::OfferSlot _data;
    bool _isCdCanTick = false;
    int64_t _cdEnd = 0;
};

} // namespace GameLogic
