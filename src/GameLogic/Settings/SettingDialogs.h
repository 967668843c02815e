#pragma once

// What the dialogs behind the settings open with. The settings themselves and the redeem dialog take nothing.

#include <functional>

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

} // namespace GameLogic
