/*
 * Holds the helpers that alerts share and the general message box built on them. An opening first
 * asks `IsTickedToday`; if the answer is no, `Bind` prepares the check box and `RefreshView` fills
 * the labels from `Data()`.
 */
#include "GameLogic/Framework/Common/UIAlert.h"

#include "GameBase/Utils.h"
#include "GameLogic/Sound/SoundHelper.h"
#include "GameMain/GameModule.h"
#include "Platform/Core/Log.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/Text.h"

namespace GameLogic {

void ShowTextOr(Text& label, const std::string& text, std::string fallbackKey) {
    if (text.empty())
        label.SetKey(std::move(fallbackKey));
    else
        label.SetText(text);
}

// `TEXT_CONFIRM_CLOSE`, for example, shows close and confirm but not cancel. `confirm` must have a
// parent, which is switched too.
void ShowAlertButtons(UIAlertMode mode, Node& close, Node& confirm, Node& cancel) {
    using enum UIAlertMode;
    close.SetActive(mode == TEXT_CONFIRM_CANCEL_CLOSE || mode == TEXT_CONFIRM_CLOSE);
    confirm.SetActive(mode != TEXT);
    cancel.SetActive(mode == TEXT_CONFIRM_CANCEL_CLOSE);
    confirm.Parent()->SetActive(mode != TEXT);
}

void DontShowAgain::Bind(Toggle& toggle, Owner owner, const std::string& key) {
    toggle.GetNode().SetActive(!key.empty());
    // A tick left from another day or another alert would promise what the settings do not hold.
    toggle.SetIsOnWithoutNotify(false);
    if (key.empty())
        return;
    // Connected after the reset above, and only with a key. The key is captured by value, as the
    // handler outlives this call.
    toggle.onValueChanged.Connect(owner, [key](bool isOn) { Store(key, isOn); });
}

void DontShowAgain::Store(const std::string& key, bool isOn) {
    SoundHelper::PlayIconClick();
    // Storing the time instead of a flag lets the tick lapse by itself when the day changes.
    GameModule::Setting().SetString(key, std::to_string(isOn ? Utils::GetServerSeconds() : 0));
    GameModule::Setting().SaveSoon();
}

bool DontShowAgain::IsTickedToday(const std::string& key) {
    if (key.empty())
        return false;
    // A setting that was never written or is not a number counts as not ticked.
    const auto tickedAt = ParseNumber<std::int64_t>(GameModule::Setting().GetString(key));
    if (!tickedAt || !Utils::InSameDay(*tickedAt))
        return false;
    Log::Info("今日{}已经勾选不再提示", key);
    return true;
}

void UIAlert::Describe(Fields& fields) {
    AlertDialog::Describe(fields);
    fields("titleText", _titleText)("msgText", _msgText);
    fields("confirmBtnText", _confirmBtnText)("cancelBtnText", _cancelBtnText);
}

void UIAlert::RefreshView() {
    ShowButtons();
    ShowTextOr(*_confirmBtnText, Data()->ConfirmBtnText, "comm_confirm");
    ShowTextOr(*_cancelBtnText, Data()->CancelBtnText, "comm_cancel");
    ShowTextOr(*_titleText, Data()->TitleText, "comm_tip");
    _msgText->SetText(Data()->MsgText);
}

REGISTER_COMPONENT(UIAlert);

} // namespace GameLogic
