/*
 * Keeps the action handed over at opening and runs it after BaseDialog's own closing work. Without
 * data or with an empty action, it just closes.
 */
#include "GameLogic/Passes/SeasonPass/UIPassVipExpired.h"
#include "GameLogic/Passes/SeasonPass/PassParts.h"

namespace GameLogic {

using namespace PassParts;

void UIPassVipExpired::Describe(Fields& fields) {
    BaseDialog::Describe(fields);
    fields.Method("OnClickCloseBtn", this, &UIPassVipExpired::OnClickCloseBtn);
    fields.Method("OnClickContinueBtn", this, &UIPassVipExpired::OnClickContinueBtn);
}

void UIPassVipExpired::OnOpen(const UserData& userData) {
    BaseDialog::OnOpen(userData);
    *_data = TakeData<UIPassVipExpiredData>(userData);
}

void UIPassVipExpired::OnClosed() {
    BaseDialog::OnClosed();
    // The copy keeps the function alive even if the action changes this dialog's data.
    if (const auto data = *_data; data && data->onClose)
        data->onClose();
}

REGISTER_COMPONENT(UIPassVipExpired);

} // namespace GameLogic
