/*
 * Binds both button handlers to the names under which a template can call them, and registers the
 * dialog.
 */
#include "GameLogic/Passes/SeasonPass/PassNewFrame.h"

namespace GameLogic {

void PassNewFrame::Describe(Fields& fields) {
    BaseDialog::Describe(fields);
    fields.Method("OnClickCloseBtn", this, &PassNewFrame::OnClickCloseBtn);
    fields.Method("OnClickOkBtn", this, &PassNewFrame::OnClickOkBtn);
}

REGISTER_COMPONENT(PassNewFrame);

} // namespace GameLogic
