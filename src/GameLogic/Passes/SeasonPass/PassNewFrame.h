#pragma once

// The notice of a new frame.

#include "GameLogic/Framework/Forms/BaseDialog.h"

namespace GameLogic {

/// Form 842: a notice of a new frame, which both its buttons close.
class PassNewFrame : public BaseDialog {
public:
    void OnClickCloseBtn() { CloseWithSound(); }
    void OnClickOkBtn() { CloseWithSound(); }
    void Describe(Fields& fields) override;
};

} // namespace GameLogic
