#pragma once

#include "GameLogic/UI/UIBase/BaseDialog.h"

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

/// Whether the box of this key was ticked on the server's current day.
bool IsTickedToday(const std::string& key);

} // namespace DontShowAgain

/// The general message box; it opens with a `UIAlertData`.
class UIAlert : public BaseDialog {
public:
    /// Empty once a button has been pressed.
    const std::optional<UIAlertData>& Data() const { return _data; }

    void Describe(Fields& fields) override;

protected:
    void OnOpen(const UserData& userData) override;
    void OnClose(bool isShutdown, const UserData& userData) override;

private:
    void RefreshView();
    void OnClickCloseBtn() { Answer(&UIAlertData::CloseAction); }
    void OnClickConfirmBtn() { Answer(&UIAlertData::ConfirmAction); }
    void OnClickCancelBtn() { Answer(&UIAlertData::CancelAction); }
    void Answer(std::function<void()> UIAlertData::*action);

    Ref<Node> _closeBtnObj;
    Ref<Node> _confirmBtnObj;
    Ref<Node> _cancelBtnObj;
    Ref<Text> _titleText;
    Ref<Text> _msgText;
    Ref<Text> _confirmBtnText;
    Ref<Text> _cancelBtnText;
    Ref<Toggle> _toggleDontShowAgain;

    std::optional<UIAlertData> _data;
};

} // namespace GameLogic
