#pragma once

// What the account dialogs open with. A platform is "apple", "google" or "facebook".
//
//     UILoginChooseArchieve         ChooseArchieveData (LoginEngine.h)
//     UILoginProgress               PullArchieveData (CosManager.h)
//     UILoginOk                     LoginOkData
//     UILoginOkAgain, UILogoutOk    the platform, as a std::string
//     UILogoutAlert                 LogoutAlertData
//     UILoginFailed                 nothing, or a std::function<void()> to run when it closes
//     UINoNetWorkTip                nothing

#include <functional>
#include <string>

namespace GameLogic {

struct LoginOkData {
    std::string Platform;
    int Diamond = 0;
};

struct LogoutAlertData {
    std::function<void()> OnConfirm;
    std::function<void()> OnCancel;
    std::string Platform;
};

/// Whether the local server still runs after a failed swap, which it registers (`Data/Wiring.h`): when it does not, the
/// failure dialog quits the game.
void SetServerRunning(std::function<bool()> running);

} // namespace GameLogic
