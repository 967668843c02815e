#pragma once

// The season pass's rules.

#include "GameLogic/Framework/Forms/BaseDialog.h"

namespace GameLogic {

/// Form 844: the rules of the pass, all in its template.
class UIPassHowToPlay : public BaseDialog {
public:
    void Describe(Fields& fields) override;
};

} // namespace GameLogic
