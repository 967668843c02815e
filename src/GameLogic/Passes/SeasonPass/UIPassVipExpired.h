#pragma once

// The notice that the VIP track has ended.

#include "GameLogic/Framework/Forms/BaseDialog.h"

namespace GameLogic {

struct UIPassVipExpiredData {
    std::function<void()> onClose;
    static UIPassVipExpiredData Get(std::function<void()> action) { return {std::move(action)}; }
};

/// The VIP track of the last season has ended; the action of its data runs when it closes.
class UIPassVipExpired : public BaseDialog {
public:
    void OnClickCloseBtn() { CloseWithSound(); }
    void OnClickContinueBtn() { CloseWithSound(); }
    void Describe(Fields& fields) override;

protected:
    void OnOpen(const UserData& userData) override;
    void OnClosed() override;

private:
    PerOpening<std::optional<UIPassVipExpiredData>> _data{this, Forgotten::AtClose};
};

} // namespace GameLogic
