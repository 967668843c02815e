// The player writes to support; the text goes on to the device's mail program.

#include "GameBase/StringUtils.h"
#include "GameLogic/Framework/Forms/BaseDialog.h"
#include "GameLogic/Framework/UiMgr/UiMgr.h"
#include "GameLogic/Settings/FeedbackHelper.h"
#include "GameLogic/Settings/SettingDialogs.h"
#include "GameLogic/Sound/SoundHelper.h"
#include "Platform/Ui/InputField.h"

namespace GameLogic {

// Takes the player's text and closes once FeedbackHelper has accepted it; the action handed over
// at opening runs at the close, whether or not anything was written.
class UISettingFeedback : public BaseDialog {
public:
    void Describe(Fields& fields) override {
        BaseDialog::Describe(fields);
        fields("inputField", _inputField)("confirmButton", _confirmButton)("unConfirm", _unConfirm);
        fields.Method("RefreshButton", this, &UISettingFeedback::RefreshButton);
        fields.Method("OnConfirmClick", this, &UISettingFeedback::OnConfirmClick);
    }

private:
    void OnOpen(const UserData& userData) override {
        BaseDialog::OnOpen(userData);
        // The data is optional: the settings dialog opens this form without any, the rating prompt
        // passes its close action along.
        if (const auto* data = DataAs<UIFeedbackDialogOpenData>(userData))
            *_onCloseAction = data->OnCloseAction;
        _inputField->SetText("");
        // Called by hand after the text is cleared, so that the buttons fit the empty field from
        // the start.
        RefreshButton();
        _inputField->ActivateInputField();
    }

    void OnClose(bool isShutdown, const UserData& userData) override {
        BaseDialog::OnClose(isShutdown, userData);
        // Skipped at shutdown, when the action could open further dialogs in a game that is
        // ending.
        if (const auto action = *_onCloseAction; action && !isShutdown)
            action();
    }

    void RefreshButton() {
        const bool isBlank = StringUtils::IsBlank(_inputField->GetText());
        // Exactly one of the two nodes is visible; text of spaces alone counts as blank.
        _confirmButton->SetActive(!isBlank);
        _unConfirm->SetActive(isBlank);
    }

    void OnConfirmClick() {
        SoundHelper::PlayIconClick();
        // On failure the dialog stays open, so the text is not lost.
        if (FeedbackHelper::OpenEmail(_inputField->GetText()))
            Close();
        else
            UiMgr::ToastKey("setting_feedback_failed");
    }

    Ref<InputField> _inputField;
    Ref<Node> _confirmButton;
    Ref<Node> _unConfirm;
    PerOpening<std::function<void()>> _onCloseAction{this};
};

REGISTER_COMPONENT(UISettingFeedback);

} // namespace GameLogic
