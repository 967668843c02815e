#pragma once

#include "GameLogic/Framework/Forms/BaseDialog.h"

namespace Platform {
class Text;
class Toggle;
} // namespace Platform

namespace GameLogic {

/// Which buttons show.
enum class UIAlertMode { TEXT_CONFIRM_CANCEL_CLOSE, TEXT_CONFIRM_CLOSE, TEXT_CONFIRM, TEXT };

/// The row that holds `confirm` goes with it.
void ShowAlertButtons(UIAlertMode mode, Node& close, Node& confirm, Node& cancel);

/// Shows the text or, when that is empty, the key's translation.
void ShowTextOr(Text& label, const std::string& text, std::string fallbackKey);

struct UIAlertData {
    UIAlertMode AlertMode = UIAlertMode::TEXT_CONFIRM_CANCEL_CLOSE;
    std::string MsgText;
    /// Each of these three has a common text when it is empty.
    std::string TitleText;
    std::string ConfirmBtnText;
    std::string CancelBtnText;
    std::function<void()> ConfirmAction;
    std::function<void()> CancelAction;
    std::function<void()> CloseAction;
    /// Carried for the caller.
    std::string Reason;
    /// A settings key. With one the player may have the alert confirm itself for the rest of the day.
    std::string DontShowAgainKey;
};

/// The "not again today" check box of an alert, and its record in the settings.
namespace DontShowAgain {

/// Shows the toggle only when there is a key, and stores its changes under that key while `owner` lives.
void Bind(Toggle& toggle, Owner owner, const std::string& key);
/// What a change of the box does: a click, and the server time (ticked) or 0 stored and saved at once.
void Store(const std::string& key, bool isOn);

/// Whether the box of this key was ticked on the server's current day.
bool IsTickedToday(const std::string& key);

} // namespace DontShowAgain

/// What an alert and the buying alert share: the close, confirm and cancel buttons, each answering with its action of
/// `Answers`, and the "not again today" box. `Answers` has an `AlertMode`, the three actions and a `DontShowAgainKey`.
/// Once the box is ticked, an opening runs the confirm action and closes unseen.
template <class Answers>
class AlertDialog : public BaseDialog {
public:
    /// Empty once a button has been pressed, and once the alert is closed.
    const std::optional<Answers>& Data() const { return *_data; }

    void Describe(Fields& fields) override;

protected:
    void OnOpen(const UserData& userData) override;

    /// Shows `Data()`, which is there.
    virtual void RefreshView() = 0;
    void ShowButtons() { ShowAlertButtons((*_data)->AlertMode, *_closeBtnObj, *_confirmBtnObj, *_cancelBtnObj); }

private:
    void OnClickCloseBtn() { Answer(&Answers::CloseAction); }
    void OnClickConfirmBtn() { Answer(&Answers::ConfirmAction); }
    void OnClickCancelBtn() { Answer(&Answers::CancelAction); }
    void Answer(std::function<void()> Answers::*action);

    Ref<Node> _closeBtnObj;
    Ref<Node> _confirmBtnObj;
    Ref<Node> _cancelBtnObj;
    Ref<Toggle> _toggleDontShowAgain;

    PerOpening<std::optional<Answers>> _data{this, Forgotten::AtClose};
};

/// The general message box; it opens with a `UIAlertData`.
class UIAlert : public AlertDialog<UIAlertData> {
public:
    void Describe(Fields& fields) override;

private:
    void RefreshView() override;

    Ref<Text> _titleText;
    Ref<Text> _msgText;
    Ref<Text> _confirmBtnText;
    Ref<Text> _cancelBtnText;
};

template <class Answers>
void AlertDialog<Answers>::Describe(Fields& fields) {
    BaseDialog::Describe(fields);
    fields("closeBtnObj", _closeBtnObj)("confirmBtnObj", _confirmBtnObj)("cancelBtnObj", _cancelBtnObj);
    fields("toggleDontShowAgain", _toggleDontShowAgain);
    fields.Method("OnClickCloseBtn", this, &AlertDialog::OnClickCloseBtn);
    fields.Method("OnClickConfirmBtn", this, &AlertDialog::OnClickConfirmBtn);
    fields.Method("OnClickCancelBtn", this, &AlertDialog::OnClickCancelBtn);
}

template <class Answers>
void AlertDialog<Answers>::OnOpen(const UserData& userData) {
    BaseDialog::OnOpen(userData);
    const auto* data = DataAs<Answers>(userData);
    if (!data)
        return CloseWithSound(true);
    if (DontShowAgain::IsTickedToday(data->DontShowAgainKey)) {
        if (data->ConfirmAction)
            Guarded(this, data->ConfirmAction);
        return Close(true);
    }
    *_data = *data;
    DontShowAgain::Bind(*_toggleDontShowAgain, Opening(), data->DontShowAgainKey);
    RefreshView();
}

template <class Answers>
void AlertDialog<Answers>::Answer(std::function<void()> Answers::*action) {
    if (const auto data = std::exchange(*_data, {}); data && *data.*action)
        Guarded(this, *data.*action);
    CloseWithSound(true);
}

} // namespace GameLogic
