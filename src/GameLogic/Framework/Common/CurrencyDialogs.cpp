/*
 * Runs two currency dialogs whose callbacks arrive with the opening data and are held in _data.
 * Both empty _data before running a callback, so a repeated tap finds nothing to run. UIMoreCoin
 * closes first and then acts, while UIDiamondUseConfirm acts first and then closes.
 */
#include "GameLogic/Framework/Common/CurrencyDialogs.h"

#include "GameLogic/Framework/Common/UIAlert.h"
#include "GameLogic/Sound/SoundHelper.h"
#include "GameMain/GameModule.h"
#include "Platform/Core/Log.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/Text.h"

namespace GameLogic {
namespace {

constexpr const char* FingerShownKey = "UIMoreCoinFinger";

} // namespace

void UIMoreCoin::Describe(Fields& fields) {
    BaseDialog::Describe(fields);
    fields("finger", _finger);
    fields.Method("OnClickPlayBtn", this, &UIMoreCoin::OnClickPlayBtn);
}

void UIMoreCoin::OnOpen(const UserData& userData) {
    BaseDialog::OnOpen(userData);
    const auto* data = DataAs<UIMoreCoinData>(userData);
    // The data is optional; without it the play button just closes the dialog.
    if (data)
        *_data = *data;
    // Read before the flag is set below, so the finger shows on the opening that finds it unset
    // and stays hidden afterwards.
    _finger->SetActive(!GameModule::Setting().GetBool(FingerShownKey));
    GameModule::Setting().SetBool(FingerShownKey, true);
}

void UIMoreCoin::OnClickPlayBtn() {
    const UIMoreCoinData data = std::exchange(*_data, {});
    CloseWithSound();
    if (data.OnPlayAction)
        data.OnPlayAction();
}

void UIDiamondUseConfirm::Describe(Fields& fields) {
    BaseDialog::Describe(fields);
    fields("Title", _title)("Content", _content)("ConfirmText", _confirmText)("toggle", _toggle);
    fields.Method("OnConfirmBtnClick", this, &UIDiamondUseConfirm::OnConfirmBtnClick);
    fields.Method("OnCloseBtnClick", this, &UIDiamondUseConfirm::OnCloseBtnClick);
}

void UIDiamondUseConfirm::OnOpen(const UserData& userData) {
    BaseDialog::OnOpen(userData);
    const auto* data = DataAs<UIDiamondUseConfirmData>(userData);
    if (!data) {
        Close();
        return;
    }
    *_data = *data;
    // Answers before any text is filled in, because the dialog closes again within its own
    // opening.
    if (DontShowAgain::IsTickedToday(_data->Key)) {
        Log::Debug("{} is confirmed for today", _data->Key);
        Answer(_data->ConfirmAction);
        return;
    }
    // The key comes from the caller, so questions with different keys are remembered separately.
    DontShowAgain::Bind(*_toggle, Opening(), _data->Key);
    _title->SetText(_data->Title);
    _content->SetText(_data->Content);
    _confirmText->SetText(_data->ConfirmText);
}

void UIDiamondUseConfirm::OnConfirmBtnClick() {
    SoundHelper::PlayIconClick();
    Answer(_data->ConfirmAction);
}

void UIDiamondUseConfirm::OnCloseBtnClick() {
    SoundHelper::PlayIconClick();
    Answer(_data->CloseAction);
}

// Takes the action by value because the callers pass a member of _data, which is cleared first; a
// reference would be left pointing at an emptied function.
void UIDiamondUseConfirm::Answer(std::function<void()> action) {
    // Answered once: a second tap in the same frame runs nothing.
    *_data = {};
    if (action)
        action();
    Close();
}

REGISTER_COMPONENT(UIMoreCoin);
REGISTER_COMPONENT(UIDiamondUseConfirm);

} // namespace GameLogic
