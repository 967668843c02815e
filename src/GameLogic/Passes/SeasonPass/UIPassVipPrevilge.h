#pragma once

// What the VIP track gives.

#include "GameLogic/Framework/Forms/BaseDialog.h"
#include "Platform/Ui/Text.h"

namespace GameLogic {

/// Form 843: what the VIP track adds, three lines of the template.
class UIPassVipPrevilge : public BaseDialog {
public:
    virtual void RefreshView() {}
    virtual void OnClickCloseBtn() { CloseWithSound(); }

    /// Fields: T_PrivilegeOne, T_PrivilegeTwo, T_PrivilegeThree.
    void Describe(Fields& fields) override;

protected:
    void OnOpen(const UserData& userData) override;

private:
    Ref<Text> _privilegeOne, _privilegeTwo, _privilegeThree;
};

} // namespace GameLogic
