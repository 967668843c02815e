/*
 * Binds the two taps of the notice by name; both close it with the sound, and no data is kept.
 */
#include "GameLogic/Passes/SeasonPass/UIPassDoublePoints.h"

namespace GameLogic {

void UIPassDoublePoints::Describe(Fields& fields) {
    BaseDialog::Describe(fields);
    fields.Method("OnClickCloseBtn", this, &UIPassDoublePoints::OnClickCloseBtn);
    fields.Method("OnClickContinueBtn", this, &UIPassDoublePoints::OnClickContinueBtn);
}

REGISTER_COMPONENT(UIPassDoublePoints);

} // namespace GameLogic
