/*
 * Binds three texts and the close tap. Nothing here writes the texts: opening only calls
 * RefreshView, which is empty unless a subclass overrides it.
 */
#include "GameLogic/Passes/SeasonPass/UIPassVipPrevilge.h"

#include "Platform/Ui/Text.h"

namespace GameLogic {

void UIPassVipPrevilge::Describe(Fields& fields) {
    BaseDialog::Describe(fields);
    fields("T_PrivilegeOne", _privilegeOne)("T_PrivilegeTwo", _privilegeTwo)("T_PrivilegeThree", _privilegeThree);
    fields.Method("OnClickCloseBtn", this, &UIPassVipPrevilge::OnClickCloseBtn);
}

void UIPassVipPrevilge::OnOpen(const UserData& userData) {
    BaseDialog::OnOpen(userData);
    RefreshView();
}

REGISTER_COMPONENT(UIPassVipPrevilge);

} // namespace GameLogic
