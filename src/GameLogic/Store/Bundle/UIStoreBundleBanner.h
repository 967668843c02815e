#pragma once

// A banner of the bundle page.

#include "GameLogic/Store/Base/UIStoreBase.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/Text.h"

namespace GameLogic {

/// A banner that leads to a gift's popup while that gift's function can be shown.
class UIStoreBundleBanner : public UIStoreBundleBase {
public:
    void RefreshView(EGameFuncType funcType) override;
    void OnTimeDownTick() override;
    void Dispose() override { _funcType = EGameFuncType::Default; }

    /// Fields: checkBtn, nameText, timeDownText, and those of the base.
    void Describe(Fields& fields) override;

private:
    void OnClickCheck();

    Ref<Button> _checkBtn;
    Ref<Text> _nameText, _timeDownText;
    EGameFuncType _funcType = EGameFuncType::Default;
};

} // namespace GameLogic
