#pragma once

#include "GameLogic/Framework/Forms/BaseDialog.h"

namespace Platform {
class Image;
class Text;
} // namespace Platform

namespace GameLogic {

struct UIAnnouncementData {
    std::function<void()> OnCloseAction;
    std::string MessageInfo;
    /// Without this there is no button, and the dialog stays until something else closes it.
    bool CanClose = true;

    static UIAnnouncementData Create(std::string msg, std::function<void()> closeAction, bool canClose) {
        return {std::move(closeAction), std::move(msg), canClose};
    }
};

/// What the server has to say at login.
class UIAnnouncement : public BaseDialog {
public:
    void Describe(Fields& fields) override;

protected:
    void OnOpen(const UserData& userData) override;

private:
    void OnClickConfirmBtn();

    Ref<Text> _msgText;
    Ref<Node> _okBtnObj;
    PerOpening<UIAnnouncementData> _data{this};
};

enum class ErrTipEnum { Default, ConnectErr, NeedUpdate, IAPError };

struct UINetErrTipData {
    ErrTipEnum TipEnum = ErrTipEnum::Default;
    std::string MsgText;
    /// Each of these two has a common text when it is empty.
    std::string TitleText;
    std::string ConfirmBtnText;
    /// Runs once the tip has closed, so that it may open the tip again.
    std::function<void()> ConfirmAction;
};

/// An error with a picture and one button. Open it with `UiMgr::ShowNetErrTip`.
class UINetErrTip : public BaseDialog {
public:
    void Describe(Fields& fields) override;

protected:
    void OnOpen(const UserData& userData) override;
    void OnClosed() override;

private:
    void OnClickConfirmBtn();

    Ref<Image> _tipIconImg;
    Ref<Text> _titleText;
    Ref<Text> _msgText;
    Ref<Text> _confirmBtnText;
    struct Shown {
        std::function<void()> confirmAction;
        bool confirmed = false;
    };
    PerOpening<Shown> _shown{this};
};

struct UINoticeOpenArgs {
    std::string TextContent;
    /// "Continue" when it is empty.
    std::string TextButton;
    std::function<void()> OnClose;
    std::function<void()> OnOk;
    bool ShowClose = true;
    bool ShowOk = true;
};

/// A text with up to two buttons. It has no row in the form table; the template is `UINotice`.
class UINotice : public BaseDialog {
public:
    void Describe(Fields& fields) override;

protected:
    void OnOpen(const UserData& userData) override;

private:
    void OnClickCloseBtn() { Answer(&UINoticeOpenArgs::OnClose); }
    void OnClickContinueBtn() { Answer(&UINoticeOpenArgs::OnOk); }
    void Answer(std::function<void()> UINoticeOpenArgs::*action);

    Ref<Text> _txtContent;
    Ref<Text> _txtBtn;
    Ref<Node> _goClose;
    Ref<Node> _goContinue;
    PerOpening<UINoticeOpenArgs> _args{this};
};

} // namespace GameLogic
