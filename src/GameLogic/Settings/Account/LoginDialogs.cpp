/*
 * Shows the dialogs of account binding: they report a bind or a logout, ask which save to keep,
 * and download the account's save. What a dialog needs arrives as user data in OnOpen, and those
 * that cannot work without it close at once. Answers go back through callbacks that came with the
 * data. The download dialog runs a course of its own: it pulls the save, announces it with an
 * event, waits for CosManager's swapEnded signal, and then either offers its quit button or hands
 * over to the failure dialog.
 */
#include "GameLogic/Settings/Account/LoginDialogs.h"

#include "GameLogic/Archieve/CosManager.h"
#include "GameLogic/Data/Wiring.h"
#include "GameLogic/Framework/Forms/BaseDialog.h"
#include "GameLogic/Framework/UIExtension/UIExtension.h"
#include "GameLogic/Framework/Widgets/ProgressBar.h"
#include "GameLogic/Localization/LocalizationSet.h"
#include "GameLogic/Settings/Account/ArchieveHelper.h"
#include "GameLogic/Settings/Account/LoginEngine.h"
#include "GameMain/Constant.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/GenConfig/TbLevel.h"
#include "GameProto/Network/GameData.h"
#include "Platform/Core/Engine.h"
#include "Platform/Ui/Text.h"

namespace GameLogic {
namespace {

// Must be filled through SetServerRunning before a download can fail: UILoginProgress::Fail calls
// it without a check, and an empty std::function throws when called.
PerRun<std::function<bool()>> serverRunning;

using Action = std::function<void()>;

/// A dialog with one sentence about an account platform.
class PlatformDialog : public BaseDialog {
public:
    void Describe(Fields& fields) override {
        BaseDialog::Describe(fields);
        fields("TxtContent", _txtContent)("contentKey", _contentKey);
    }

protected:
    void OnOpen(const UserData& userData) override {
        BaseDialog::OnOpen(userData);
        // Only a dialog opened with a plain string is served here. UILoginOk and UILogoutAlert
        // open with a struct, so they call ShowPlatform themselves once they have read it.
        if (const auto* platform = DataAs<std::string>(userData))
            ShowPlatform(*platform);
    }

    // The content key picks the sentence, so dialogs of the same class can say different things.
    // The translated platform name fills its placeholder; an unknown platform fills it with an
    // empty name.
    void ShowPlatform(std::string_view platform) {
        _txtContent->SetText(
            LocalizationSet::FormatStringByKey(_contentKey, LocalizationHelper::GetPlatformName(platform)));
    }

private:
    Ref<Text> _txtContent;
    std::string _contentKey;
};

/// The numbers by which a player knows a save.
struct SaveSummary {
    Ref<Text> level;
    Ref<Text> live;
    Ref<Text> coin;
    Ref<Text> diamond;
    Ref<Text> heart;

    void Describe(Fields& fields) {
        fields("level", level)("live", live)("coin", coin)("diamond", diamond)("heart", heart);
    }

    void Show(const PlayerCounter& counter) const {
        // The level is not read from the counter but worked out from its experience by the level
        // table.
        level->SetText(std::to_string(TableMgr::Table().TbLevel().GetLevelNumByExp(counter.exp())));
        live->SetText(std::to_string(counter.live()));
        coin->SetText(std::to_string(counter.coin()));
        diamond->SetText(std::to_string(counter.diamond()));
        heart->SetText(std::to_string(counter.heart()));
    }
};

} // namespace

void SetServerRunning(std::function<bool()> running) {
    *serverRunning = std::move(running);
}

class UINoNetWorkTip : public BaseDialog {};
class UILoginOkAgain : public PlatformDialog {};
class UILogoutOk : public PlatformDialog {};

class UILoginOk : public PlatformDialog {
public:
    void Describe(Fields& fields) override {
        PlatformDialog::Describe(fields);
        fields("TxtDiamond", _txtDiamond);
    }

private:
    void OnOpen(const UserData& userData) override {
        PlatformDialog::OnOpen(userData);
        const auto* data = DataAs<LoginOkData>(userData);
        if (!data)
            return Close();
        ShowPlatform(data->Platform);
        _txtDiamond->SetText(std::to_string(data->Diamond));
    }

    Ref<Text> _txtDiamond;
};

class UILogoutAlert : public PlatformDialog {
public:
    void Describe(Fields& fields) override {
        PlatformDialog::Describe(fields);
        fields.Method("OnClickClose", this, &UILogoutAlert::OnClickClose);
        fields.Method("OnClickConfirm", this, &UILogoutAlert::OnClickConfirm);
    }

private:
    void OnOpen(const UserData& userData) override {
        PlatformDialog::OnOpen(userData);
        const auto* data = DataAs<LogoutAlertData>(userData);
        if (!data)
            return Close();
        *_data = *data;
        ShowPlatform(_data->Platform);
    }

    // The exchange empties the stored data before anything else happens, so a second tap, on
    // either button, finds no action to run.
    void OnClickClose() { Answer(std::exchange(*_data, {}).OnCancel); }
    void OnClickConfirm() { Answer(std::exchange(*_data, {}).OnConfirm); }

    // The action belongs to a temporary that lives until this call returns, not to _data. That is
    // why the dialog can close first and still run it afterwards.
    void Answer(const Action& action) {
        CloseWithSound();
        if (action)
            action();
    }

    PerOpening<LogoutAlertData> _data{this};
};

class UILoginFailed : public BaseDialog {
    void OnOpen(const UserData& userData) override {
        BaseDialog::OnOpen(userData);
        // The login engine opens this dialog without data, and then nothing is set.
        // UILoginProgress passes an action, which quits the game when the local server no longer
        // runs.
        if (const auto* action = DataAs<Action>(userData))
            *OnCloseAction = *action;
    }
};

/// Closing it gives the login engine no answer, and so binds nothing.
class UILoginChooseArchieve : public BaseDialog {
public:
    void Describe(Fields& fields) override {
        BaseDialog::Describe(fields);
        fields("cloud", _cloud)("local", _local);
        fields.Method("OnClickCloud", this, &UILoginChooseArchieve::OnClickCloud);
        fields.Method("OnClickLocal", this, &UILoginChooseArchieve::OnClickLocal);
    }

private:
    void OnOpen(const UserData& userData) override {
        BaseDialog::OnOpen(userData);
        const auto* data = DataAs<ChooseArchieveData>(userData);
        if (!data)
            return Close();
        *_callback = data->Callback;
        _cloud.Show(data->Info.counter());
        // With no player loaded, the local column keeps the texts it already has.
        if (const auto player = GameData::Instance().GetPlayerInfo())
            _local.Show(player->counter());
    }

    void OnClickCloud() { Choose(ChooseArchieveData::Online); }
    void OnClickLocal() { Choose(ChooseArchieveData::Local); }

    // Takes the callback out before calling it, so two quick taps give one answer. For the login
    // engine that answer is what DealWithArchieve waits for: a tap on the cloud save passes
    // ChooseArchieveData::Online, one on the local save ChooseArchieveData::Local.
    void Choose(const std::string& choice) {
        if (const auto callback = std::exchange(*_callback, {}))
            callback(choice);
        Close();
    }

    SaveSummary _cloud;
    SaveSummary _local;
    PerOpening<std::function<void(const std::string&)>> _callback{this};
};

/// Downloads the account's save and has it swapped in. Its only button, shown after that, quits the game, as the new
/// save is opened by the next start.
class UILoginProgress : public BaseDialog {
public:
    void Describe(Fields& fields) override {
        BaseDialog::Describe(fields);
        fields("TxtStart", _txtStart)("TxtFinish", _txtFinish)("okButton", _okButton)("ProgressBar", _progressBar);
        fields.Method("OnClickOk", this, &UILoginProgress::OnClickOk);
    }

private:
    static constexpr float FinishDelay = 2;
    /// Without it, a server that stops answering would leave the player in a dialog that has no button.
    static constexpr float StallSeconds = 60;

    void OnOpen(const UserData& userData) override {
        BaseDialog::OnOpen(userData);
        const auto* data = DataAs<PullArchieveData>(userData);
        if (!data)
            return Close();
        ShowFinished(false);
        _progressBar->SetProgress(0, 0);
        _progressBar->ShowText("");
        // Connected before the download starts, because a finished download sends the event that
        // leads to the swap, and its outcome must find a listener.
        CosManager::Instance().swapEnded.Connect(Opening(), [this](bool swapped) { OnSwapEnded(swapped); });
        // Started before the first progress report, so a server that never answers at all is
        // noticed too.
        RestartStallTimer();
        Coroutine::Start(Opening(), Pull(*data));
    }

    // Closing the dialog also ends a download that is still running. On shutdown the call to
    // CosManager is left out.
    void OnClose(bool isShutdown, const UserData& userData) override {
        BaseDialog::OnClose(isShutdown, userData);
        if (!isShutdown)
            CosManager::Instance().CancelPullArchieve();
    }

    // Takes the data by value: the coroutine outlives OnOpen, whose pointer into the user data it
    // must not keep.
    Task<> Pull(PullArchieveData data) {
        const ObjectStorage::Progress report = std::bind_front(&UILoginProgress::OnProgress, this);
        const bool pulled = co_await CosManager::Instance().PullArchieve(data, report);
        // The swap that follows reports no progress here, so a timer left running would declare a
        // failure after 60 seconds even if the swap were going well.
        _stall->Cancel();
        // Closing cancels the download, which may be what ended the wait. The player has left by
        // then, so neither a swap nor a failure dialog should follow.
        if (IsClosing())
            co_return;
        // A completed download is only half the way: the event asks for the swap, and OnSwapEnded
        // decides how the dialog ends.
        if (pulled)
            GameEvent::Send(Events::ChangeLocalArchieve, data.Info);
        else
            Fail();
    }

    void OnProgress(int64_t completed, int64_t total) {
        // A total of zero counts as no progress and avoids a division by zero. With 1 of 4 done
        // the fraction is 0.25, so the bar gets 0.25 and the text 25.
        const double fraction = total > 0 ? static_cast<double>(completed) / static_cast<double>(total) : 0;
        _progressBar->ShowText(LocalizationSet::FormatString("progress = {0:##.##}%", fraction * 100));
        _progressBar->SetProgress(static_cast<float>(fraction), 0);
        // The limit applies to the silence between two reports, not to the whole download, so a
        // slow one may take far longer than 60 seconds.
        RestartStallTimer();
    }

    void RestartStallTimer() {
        _stall->Cancel();
        *_stall = Timer::After(Opening(), StallSeconds, [this] { Fail(); });
    }

    void OnSwapEnded(bool swapped) {
        if (swapped)
            Timer::After(Opening(), FinishDelay, [this] { ShowFinished(true); });
        else
            Fail();
    }

    // The common end for a stalled download, a failed one and a failed swap.
    void Fail() {
        // A swap that failed half way has closed the save. The next start completes it; until then nothing would work.
        Wiring::EnsureWired();
        const bool canGoOn = (*serverRunning)();
        // While the server runs, the action is empty and the player can go on with the game.
        // Otherwise closing the failure dialog quits it.
        UIExtension::OpenUIForm(EUIFormType::UILoginFailed, canGoOn ? Action() : Action(Engine::RequestQuit));
        // After a stall this also cancels the download through OnClose. Pull then sees that the
        // dialog is closing and does not fail a second time.
        Close();
    }

    // The start text and the bar are shown in one state, the finish text and the button in the
    // other, so there is nothing to press before the swap has ended well.
    void ShowFinished(bool finished) {
        _txtStart->SetActive(!finished);
        _txtFinish->SetActive(finished);
        _okButton->SetActive(finished);
        _progressBar->GetNode().SetActive(!finished);
    }

    void OnClickOk() { Engine::RequestQuit(); }

    Ref<Node> _txtStart;
    Ref<Node> _txtFinish;
    Ref<Node> _okButton;
    Ref<ProgressBar> _progressBar;
    PerOpening<Timer> _stall{this};
};

REGISTER_COMPONENT(UINoNetWorkTip);
REGISTER_COMPONENT(UILoginOk);
REGISTER_COMPONENT(UILoginOkAgain);
REGISTER_COMPONENT(UILogoutOk);
REGISTER_COMPONENT(UILogoutAlert);
REGISTER_COMPONENT(UILoginFailed);
REGISTER_COMPONENT(UILoginChooseArchieve);
REGISTER_COMPONENT(UILoginProgress);

} // namespace GameLogic
