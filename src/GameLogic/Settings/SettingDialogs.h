#pragma once

// What the dialogs behind the settings open with. The settings themselves and the redeem dialog take nothing.

#include "GameProto/Network/Messages.h"

#include <functional>
#include <string>
#include <string_view>

namespace GameLogic {

struct UISettingRenameData {
    /// After a rename that succeeded.
    std::function<void()> OnFinishAction;
};

struct UISettingHeadData {
    /// After a head or a frame has been put on or bought.
    std::function<void()> OnFinishAction;
};

/// Optional.
struct UISettingLanguageData {
    std::function<void()> OnLanguageChange;
};

/// Optional.
struct UIFeedbackDialogOpenData {
    /// Once the dialog has closed, with or without a mail.
    std::function<void()> OnCloseAction;
};

/// How the redeem dialog grants what a code stands for: the local server registers it (`Data/Wiring.h`).
struct CodeGrants {
    /// Grants the product and reports the code.
    std::function<void(const std::string& productId, const std::string& staticId)> product;
    /// False when the reward could not be saved, and so was not granted.
    std::function<bool(const Reward& reward, UsageType usage, std::string_view tag)> reward;
};
void SetCodeGrants(CodeGrants grants);

/// Tells the framework what the settings dialog shows by the player's choice, the head and its frame, to be decoded
/// ahead. Once a run, from the list of registrations (`Data/Wiring.h`).
void RegisterSettingsAhead();

} // namespace GameLogic
