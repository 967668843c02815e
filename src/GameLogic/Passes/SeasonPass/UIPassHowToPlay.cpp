/*
 * Registers a dialog that adds no fields or taps to BaseDialog.
 */
#include "GameLogic/Passes/SeasonPass/UIPassHowToPlay.h"

namespace GameLogic {

void UIPassHowToPlay::Describe(Fields& fields) {
    BaseDialog::Describe(fields);
}

REGISTER_COMPONENT(UIPassHowToPlay);

} // namespace GameLogic
