#pragma once

// The notice of double points.

#include "GameLogic/Framework/Forms/BaseDialog.h"

namespace GameLogic {

/// Form 841: points count twice for a while.
class UIPassDoublePoints : public BaseDialog {
public:
    void OnClickCloseBtn() { CloseWithSound(); }
    void OnClickContinueBtn() { CloseWithSound(); }
    void Describe(Fields& fields) override;
};

} // namespace GameLogic
