#pragma once

#include "GameLogic/Mediator/MediatorManager.h"
#include "GameProto/Network/Messages.h"

namespace GameLogic {

/// Logs the device in as a guest, on `Events::UserLogin` and, while the player has no id yet, on each
/// `Events::CheckUserLogin`. The game does not wait for it, and the player is not told when it fails.
class LoginMediator final : public BaseMediator {
public:
    /// Gives the save the account that the login reply names, once the local server runs. A reply that comes before
    /// the local server has started is handed over when it has.
    static void ShareWithLocalServer(const S2C_HTTP_Login& reply);

private:
    void AddEvents() override;

    void OnCheckUserLoginEvt();
    void BeginUserLogin();
    void OnUserLoginSuccess(const S2C_HTTP_Login& reply);
    void OnUserLoginFailed(int code, const std::string& message);
};

} // namespace GameLogic
