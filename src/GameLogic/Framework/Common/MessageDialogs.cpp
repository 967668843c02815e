/*
 * Opens three message dialogs from the data passed to them and answers their buttons. `Describe`
 * ties fields and click methods to names, `OnOpen` fills the labels, and per-opening members keep
 * the actions until a press. The dialogs differ in when the action runs: the announcement calls it
 * after asking to close, the error tip waits for `OnClosed`, and the notice calls it before
 * closing.
 */
#include "GameLogic/Framework/Common/MessageDialogs.h"

#include "GameLogic/Framework/Common/UIAlert.h"
#include "GameLogic/Sound/SoundHelper.h"
#include "GameLogic/Utility/ResourceHelper.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/Text.h"

namespace GameLogic {
namespace {

// `Default` and `ConnectErr` share the no-network picture, and so does a new kind until it gets a
// case here.
std::string_view IconOf(ErrTipEnum kind) {
    switch (kind) {
    case ErrTipEnum::NeedUpdate:
        return "img_update";
    case ErrTipEnum::IAPError:
        return "kx_failed";
    default:
        return "img_no_network";
    }
}

} // namespace

void UIAnnouncement::Describe(Fields& fields) {
    BaseDialog::Describe(fields);
    fields("msgText", _msgText)("okBtnObj", _okBtnObj);
    fields.Method("OnClickConfirmBtn", this, &UIAnnouncement::OnClickConfirmBtn);
}

void UIAnnouncement::OnOpen(const UserData& userData) {
    // Set ahead of the base's `OnOpen`, so that it already holds while that runs.
    IsPlayPopupSound = false;
    BaseDialog::OnOpen(userData);
    const auto* data = DataAs<UIAnnouncementData>(userData);
    if (data)
        *_data = *data;
    _msgText->SetText(_data->MessageInfo);
    _okBtnObj->SetActive(_data->CanClose);
}

void UIAnnouncement::OnClickConfirmBtn() {
    Close(true);
    // The exchange empties the data as the action is taken out, so a second press finds nothing to
    // run.
    if (const auto action = std::exchange(*_data, {}).OnCloseAction)
        action();
}

void UINetErrTip::Describe(Fields& fields) {
    BaseDialog::Describe(fields);
    fields("tipIconImg", _tipIconImg)("titleText", _titleText)("msgText", _msgText)("confirmBtnText", _confirmBtnText);
    fields.Method("OnClickConfirmBtn", this, &UINetErrTip::OnClickConfirmBtn);
}

void UINetErrTip::OnOpen(const UserData& userData) {
    BaseDialog::OnOpen(userData);
    const auto* data = DataAs<UINetErrTipData>(userData);
    if (!data)
        return Close(true);
    // Only the action has to outlast this call; the texts go straight into the labels.
    _shown->confirmAction = data->ConfirmAction;
    ShowTextOr(*_titleText, data->TitleText, "comm_tip");
    ShowTextOr(*_confirmBtnText, data->ConfirmBtnText, "comm_confirm");
    _msgText->SetText(data->MsgText);
    _tipIconImg->SetSprite(ResourceHelper::LoadOtherSprite(IconOf(data->TipEnum)));
    // Has to follow `SetSprite`, since the size comes from the sprite in place.
    _tipIconImg->SetNativeSize();
}

void UINetErrTip::OnClickConfirmBtn() {
    // Only notes the press. A tip closed in another way leaves this false, and `OnClosed` then
    // skips the action.
    _shown->confirmed = true;
    CloseWithSound(true);
}

void UINetErrTip::OnClosed() {
    BaseDialog::OnClosed();
    // A copy, for the action may open the tip again, which makes this opening's state afresh.
    if (const auto action = _shown->confirmAction; action && _shown->confirmed && !ClosesAtQuit())
        action();
}

void UINotice::Describe(Fields& fields) {
    BaseDialog::Describe(fields);
    fields("TxtContent", _txtContent)("TxtBtn", _txtBtn)("GoClose", _goClose)("GoContinue", _goContinue);
    fields.Method("OnClickCloseBtn", this, &UINotice::OnClickCloseBtn);
    fields.Method("OnClickContinueBtn", this, &UINotice::OnClickContinueBtn);
}

void UINotice::OnOpen(const UserData& userData) {
    BaseDialog::OnOpen(userData);
    const auto* args = DataAs<UINoticeOpenArgs>(userData);
    if (args)
        *_args = *args;
    _txtContent->SetText(_args->TextContent);
    ShowTextOr(*_txtBtn, _args->TextButton, "70228");
    _goClose->SetActive(_args->ShowClose);
    _goContinue->SetActive(_args->ShowOk);
}

// `action` picks which of the two callbacks to run. Taking it empties all the arguments, so once
// either button is pressed, neither callback can run again.
void UINotice::Answer(std::function<void()> UINoticeOpenArgs::*action) {
    SoundHelper::PlayIconClick();
    if (const auto call = std::exchange(*_args, {}).*action)
        Guarded(this, call);
    Close(true);
}

REGISTER_COMPONENT(UIAnnouncement);
REGISTER_COMPONENT(UINetErrTip);
REGISTER_COMPONENT(UINotice);

} // namespace GameLogic
