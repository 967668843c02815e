/*
 * Runs the start of the game as a chain of procedures: each does its work in a `Run` coroutine and
 * ends by changing to the next, from the stored settings through consent, tables and login to the
 * home scene. Entering a step and trying it again take the same path, `Retry`, so a `Run` has to
 * bear being repeated from its top. What `Run` throws ends in `Fail`, which offers another try or
 * quitting. The login differs in shape: its `Run` returns once the network and the progress bar
 * are started, and events tied to `_attempt` carry it on.
 */
#include "GameLogic/Procedure/StartupProcedures.h"

#include "GameBase/MainThreadDispatcher.h"
#include "GameBase/Utils.h"
#include "GameLogic/Ads/AdManager.h"
#include "GameLogic/Analytics/AttributionManager.h"
#include "GameLogic/Analytics/UserLTManager.h"
#include "GameLogic/Analytics/VemtRecord.h"
#include "GameLogic/Archieve/LocalSave.h"
#include "GameLogic/Data/TableConfigHelper.h"
#include "GameLogic/FloatAds/FloatAdsManager.h"
#include "GameLogic/Framework/Common/MessageDialogs.h"
#include "GameLogic/Framework/UIExtension/Adapters.h"
#include "GameLogic/Framework/UIExtension/UIExtension.h"
#include "GameLogic/Framework/UiMgr/UiMgr.h"
#include "GameLogic/Guide/NewUserGuideManager.h"
#include "GameLogic/LocalServer/LocalServer.h"
#include "GameLogic/Localization/LanguageSetting.h"
#include "GameLogic/Manager/GameManager.h"
#include "GameLogic/Manager/VibrateManager.h"
#include "GameLogic/Notification/NotificationManager.h"
#include "GameLogic/Procedure/GameApp.h"
#include "GameLogic/Procedure/Launcher/UIGameBackground.h"
#include "GameLogic/Procedure/Launcher/UILoadMgr.h"
#include "GameLogic/Procedure/SceneProcedures.h"
#include "GameLogic/SDK/OutsideServices.h"
#include "GameLogic/SDK/RemoteConfigManager.h"
#include "GameLogic/Screw/Rope/RopePoolManager.h"
#include "GameLogic/Screw/Rope/ScreenshotManager.h"
#include "GameLogic/Settings/Account/LoginEngine.h"
#include "GameLogic/Sound/SoundExtension.h"
#include "GameLogic/Store/UIGiftDailyRedPointMgr.h"
#include "GameLogic/Utility/VersionDataHelp.h"
#include "GameMain/Constant.h"
#include "GameMain/DeploymentSettings.h"
#include "GameMain/GameModule.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/GenConfig/TbScene.h"
#include "GameProto/Network/GameData.h"
#include "GameProto/Network/Http/HttpRestful.h"
#include "GameProto/Network/NetworkManager.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Promise.h"
#include "Platform/Resource/Assets.h"
#include "Platform/Scene/Scene.h"
#include "Platform/Text/Localization.h"

namespace GameLogic {
namespace {

// Preferences: these outlast the reset of an unfinished first game, which clears the settings.
constexpr std::string_view TermsAcceptedKey = "TermsAccepted";
constexpr std::string_view FirstEnterGameKey = "FirstEnterGame";

// Carries the first run's activation from the terms to the moment when analytics are up. It waits among the
// preferences, which the terms write anyway, so that a start that fails in between leaves the settings file alone; an
// earlier version kept it among the settings.
constexpr std::string_view DeviceActivateKey = "device_activate";

constexpr float StartGameSeconds = 0.2f;

/// For each answer of the game server during the start: the login's, then the game's data.
constexpr float ServerAnswerSeconds = 20;

// Runs at each pass through the splash step, retries included. Activation time and first version
// are recorded only while the preferences hold no `ActivateVersionKey`; later launches get the
// version check alone.
void RecordLaunch() {
    UserLTManager& lifetime = UserLTManager::Instance();
    if (!Preferences().Has(VersionDataHelp::ActivateVersionKey)) {
        lifetime.RecordActivateTime();
        lifetime.RecordInitVersion();
        VemtRecord::TD_UserSet_init_version(VersionDataHelp::GetInitVersion());
    }
    lifetime.CheckVersionTime();
    Preferences().Save();
}

/// The game plays without it.
void RequestGlobalConfig() {
    // Caught here because an exception that reached `RunAndCatch` would stop the login with a
    // message box.
    try {
        AppGlobalConfigManager::Instance().InitGlobalConfig();
    } catch (const std::exception& error) {
        // Three lines, so that it stands out among those of the start.
        for (int line = 0; line < 3; ++line)
            Log::Error("Error: AppGlobalConfigManager InitGlobalConfig is failed!!! {}", error.what());
    }
}

Task<> AskForTheTerms() {
    // Nothing loads while the player reads.
    UIGameBackground::Instance()->ShowBg(false);
    // The dialog's callback keeps its own copy of the promise and resolves it through that copy.
    // Until then the coroutine stays suspended at the wait below, and nothing about the terms has
    // been stored.
    const Promise<> accepted;
    UILoadMgr::Show(UIDefine::UIPolicy, UILoadMgr::Policy{[accepted] { accepted.Resolve(); }});
    co_await accepted;
    UIGameBackground::Instance()->ShowLoadingText();
}

} // namespace

// The steps before the login are not repeated, so the terms and the loaded tables stay as they
// are. The background goes up before the change, because the login shows its progress bar there.
void ProcedureBase::ChangeToProcedureAuth() {
    UIExtension::CloseUIForm(EUIFormType::UIMain);
    UIGameBackground::Instance()->ShowBg(true);
    ChangeTo<ProcedureAuth>();
}

// `OnEnter` comes through here too. The cancel has to precede the start, since the new coroutine
// is itself tied to `_attempt`. Without the cancel, `ProcedureAuth` would handle each network
// event twice after a second try.
void ProcedureBase::Retry() {
    _attempt.Cancel();
    Coroutine::Start(_attempt, RunAndCatch());
}

// Covers what `Run` throws before it finishes, also after one of its waits. The events that
// `ProcedureAuth` handles later are outside this `try` and report through `Fail` or `OfferRetry`
// themselves.
Task<> ProcedureBase::RunAndCatch() {
    try {
        co_await Run();
    } catch (const std::exception& error) {
        // The key is read at the moment of the failure, so a step that changes it along the way
        // tells the player which part went wrong.
        Fail(_failureKey, error.what());
    }
}

void ProcedureBase::Fail(std::string_view textKey, std::string_view detail, std::function<void()> startAnew) {
    Log::Error("{} failed: {}", DebugName(), detail);
    // Ends the listeners, timers and waits of this attempt, so that no late event moves the start
    // on, or fails it again, behind the box.
    _attempt.Cancel();
    UIGameBackground::Instance()->HideSlider();
    UIGameBackground::Instance()->HideLoadingText();
    const auto retry = [this] {
        UIGameBackground::Instance()->ShowLoadingText();
        Retry();
    };
    // `detail` is copied into a string because the box outlives the caller's view: the text of an
    // exception, for one, is gone when its catch block ends.
    UILoadMgr::MessageBox box{.text = Localization::Translate(textKey),
                              .detail = std::string(detail),
                              .owner = this,
                              .onConfirm = retry,
                              .onCancel = Engine::RequestQuit};
    if (startAnew) {
        // `startAnew` runs first, so that the repeated step already finds its effect. For a lost
        // save, `ForgetPlayedSave` is called before the login gets to `CheckGuid` again. `retry`
        // is copied, as the confirm button needs it as well.
        box.onStartAnew = [retry, startAnew = std::move(startAnew)] {
            startAnew();
            retry();
        };
    }
    UILoadMgr::Show(UIDefine::UILoadTip, std::move(box));
}

Task<> ProcedureLaunch::Run() {
    // Comes first, so that a message box for a failure further down already speaks the stored
    // language.
    LanguageSetting::ApplyStored();
    SoundExtension::ApplyLaunchSettings();
    if (Utils::IsPadDevice())
        UIAdapter::SetPadAdapter(1);
    Deployment(); // A broken file is best found here, where it can be mended and tried again.
    ChangeTo<ProcedureSplash>();
    // Nothing is awaited here; `co_return` makes the body a coroutine, which a `Task<>` result
    // needs. Other steps that run straight through end the same way.
    co_return;
}

Task<> ProcedureSplash::Run() {
    RecordLaunch();
    HttpRestful::Init(VemtRecord::Record_restful_error, VemtRecord::Record_network_start,
                      VemtRecord::Record_network_end);
    UIGameBackground::Instance()->ShowBg(true);

    AdManager::Instance().Init();
    // The splash lasts as long as the consent flow takes. The notification permission and the
    // terms follow only then, so that their dialogs do not compete with it.
    co_await WaitUntil([] { return AdManager::Instance().IsConsentFlowFinished(); });
    NotificationManager::InitPermission();
    if (!Preferences().GetBool(TermsAcceptedKey)) {
        if (!AdManager::Instance().CanSkipDefaultPrivacyFlow())
            co_await AskForTheTerms();
        // Reached whether the player accepted or the dialog could be skipped. Acceptance and the
        // pending activation go into the same save; a player who quits with the dialog open has
        // stored neither and is asked again.
        Preferences().SetBool(TermsAcceptedKey, true);
        Preferences().SetInt(DeviceActivateKey, 1);
        Preferences().Save();
    }
    UIGameBackground::Instance()->ShowFeedBack();
    // Counted from here, not from the start of the step: after 30 seconds of reading the terms,
    // the splash still stays for one more.
    co_await Delay(Seconds);
    ChangeTo<ProcedureInitPackage>();
}

Task<> ProcedureInitPackage::Run() {
    // A missing table counts as an empty one, so a lost folder of them would otherwise go unnoticed.
    if (Assets::List("Configs", ".json").empty())
        throw Error("The assets hold no configuration tables");
    ChangeTo<ProcedurePreload>();
    co_return;
}

Task<> ProcedurePreload::Run() {
    TableMgr::Init();
    // Follows `Init`, which has to load the tables first. The current language is by now the one
    // that `ProcedureLaunch` applied.
    TableMgr::SwitchLanguages(Localization::CurrentLanguage());
    ChangeTo<ProcedureLoadAssembly>();
    co_return;
}

Task<> ProcedureLoadAssembly::Run() {
    GameApp::Entrance();
    ChangeTo<ProcedureAuth>();
    co_return;
}

Task<> ProcedureAuth::Run() {
    NativeSample::Init(std::move(OutsideServices::Get().vibrator));
    // Names the save as the culprit while `CheckGuid` runs; the general text returns right after
    // it. Both are set on each run, because the member keeps its value from one attempt to the
    // next.
    _failureKey = "launch_save_failed_content";
    CheckGuid();
    _failureKey = "launch_failed_content";
    InitServices();
    RequestGlobalConfig();

    // The listeners are added before `BeginEnterGame` starts the network, so that no answer
    // arrives unheard. All belong to `_attempt`, and one cancel removes them together.
    GameEvent::AddEventListener(Events::DataReady, _attempt, [this] { OnDataReady(); });
    NetworkManager::AddEvent(ConnectError, _attempt,
                             [this](const ConnectMessage& message) { OnConnectError(message); });
    // The close of an earlier attempt's connection is reported before this one's opening, and is no failure.
    _connected = false;
    // Opening the connection starts the wait for the login's answer, `CMD_Auth` replaces it with a
    // fresh one for the data, and `CMD_DataReady` ends it. If the login is answered after 15 s,
    // the data may take until 35 s after the opening.
    NetworkManager::AddEvent(ConnectOk, _attempt, [this](const ConnectMessage&) {
        _connected = true;
        AwaitServer("answered the login");
    });
    NetworkManager::AddEvent(CMD_Auth, _attempt, [this](const S2C_Auth&) { AwaitServer("sent the game's data"); });
    NetworkManager::AddEvent(CMD_DataReady, _attempt, [this](const S2C_DataReady&) { _serverDeadline.Cancel(); });
    NetworkManager::AddEvent(ConnectClosed, _attempt,
                             [this](const ConnectMessage& message) { OnConnectClosed(message); });
    LocalStorage::LocalServer::Instance().startFailed.Connect(_attempt, [this](const std::string& reason) {
        // A fresh start is offered only for a save that is lost. For other failures the box has no
        // such choice, since it would forget a save that another try may still open.
        if (LocalStorage::LocalServer::Instance().SaveIsLost())
            return Fail("launch_save_lost_content", reason, LocalSave::ForgetPlayedSave);
        Fail("launch_save_failed_content", reason);
    });

    // Progress and data meet in the loading screen: `OnDataReady` reports to it, and its callback
    // leads on to `OnLoadingFinished`. The callback is not tied to `_attempt`, so it holds a `Ref`
    // instead of a bare `this`.
    UIGameBackground::Instance()->BeginShowSlider([self = Ref<ProcedureAuth>(this)] { self->OnLoadingFinished(); });
    VemtRecord::Record_start_loading();
    BeginEnterGame();
    // Sent only when the network has started without throwing.
    GameEvent::Send(Events::UserLogin);
    co_return;
}

void ProcedureAuth::CheckGuid() {
    if (LocalSave::Prepare())
        VemtRecord::TD_UserSetOnce_UserGuid(HttpManager::GetGuid());
}

void ProcedureAuth::InitServices() {
    ThinkingDataHelper::UpdateAccountId(HttpManager::GetGuid());
    VemtRecord::TD_DeviceId(ThinkingDataHelper::GetDeviceId(), ThinkingDataHelper::GetDistinctId());
    AttributionManager::Instance().Login(HttpManager::GetGuid());
    RemoteConfigManager::Instance().Init();
    // The flag may lie in either store, so both are searched and cleared. It is removed and saved
    // before the event is recorded: neither a retry nor a start broken off in between can record
    // the activation twice.
    if (Preferences().GetBool(DeviceActivateKey) || GameModule::Setting().GetBool(DeviceActivateKey)) {
        for (KeyValueStore* store : {&Preferences(), &GameModule::Setting()}) {
            if (store->Has(DeviceActivateKey)) {
                store->Remove(DeviceActivateKey);
                store->Save();
            }
        }
        VemtRecord::Record_device_activate(AppGlobalConfigManager::GetCurrentCountry());
    }
    LoginEngine::InitInstance();
    RopePoolManager::Instance().Preload();
}

void ProcedureAuth::BeginEnterGame() {
    const DeploymentSettings& deployment = Deployment();
    VemtRecord::Record_launch_progress("start_loading",
                                       fmt::format("BeginStartNetwork {}:{}", deployment.tcpHost, deployment.tcpPort));
    if (NetworkManager::UseSocket()) {
        // Needed for each attempt, since `OfferRetry` and `OnServerSilent` leave listening
        // switched off.
        NetworkManager::Instance().EnableListen(true);
        try {
            NetworkManager::Instance().Start(deployment.tcpHost, deployment.tcpPort);
        } catch (const std::exception& error) {
            VemtRecord::Record_ipaddress_error(
                fmt::format("{}:{},Message:{}", deployment.tcpHost, deployment.tcpPort, error.what()));
            // Recorded here for the address, then passed on to `RunAndCatch`, which shows the box.
            throw;
        }
        return;
    }
    // Without a socket no server sends this message, so it is raised locally. It is queued so that
    // it does not run in the middle of `Run`, and its owner is the attempt, so a cancelled one
    // does not receive it.
    MainThreadDispatcher::Enqueue([] { NetworkManager::Instance().FireEventLocal(CMD_DataReady, S2C_DataReady()); }, 1,
                                  Owner(_attempt));
}

void ProcedureAuth::OnConnectError(const ConnectMessage& message) {
    VemtRecord::Record_launch_progress(
        "auth.socket", fmt::format("OnConnectError,{},{},{}", BoolText(NetworkManager::Instance().ListenIsEnabled()),
                                   message.code(), message.msg()));
    OfferRetry(message);
}

void ProcedureAuth::OnConnectClosed(const ConnectMessage& message) {
    // Once the game server's data is in, the network mediator reconnects by itself.
    if (_connected && !GameData::Instance().RemoteIsReady())
        OfferRetry(message);
}

void ProcedureAuth::OfferRetry(const ConnectMessage& message) {
    NetworkManager& network = NetworkManager::Instance();
    // The listening flag serves as a latch. The first report switches it off below, so the close
    // that follows an error returns here and shows no second dialog.
    if (!network.ListenIsEnabled())
        return;
    Log::Error("ProcedureAuth ConnectError! code {}, msg {}", message.code(), message.msg());
    network.EnableListen(false);
    UiMgr::ShowNetErrTip({
        .TipEnum = ErrTipEnum::ConnectErr,
        .MsgText = message.msg() + " \n" + LocalizationSet::FormatStringByKey("launch_neterror_content"),
        .TitleText = LocalizationSet::FormatStringByKey("launch_neterror_title"),
        .ConfirmBtnText = LocalizationSet::FormatStringByKey("launch_neterror_button"),
        .ConfirmAction = [self = Ref<ProcedureAuth>(this)] { self->Retry(); },
    });
}

// Replaces the running deadline, so there is at most one. The timer keeps `what` as a view for the
// whole wait, so callers must pass text that lives that long, such as a literal.
void ProcedureAuth::AwaitServer(std::string_view what) {
    _serverDeadline.Cancel();
    _serverDeadline = Timer::Start(
        _attempt,
        {.duration = ServerAnswerSeconds, .onComplete = [this, what] { OnServerSilent(what); }, .realTime = true});
}

void ProcedureAuth::OnServerSilent(std::string_view what) {
    NetworkManager& network = NetworkManager::Instance();
    // The hang-up that follows is no second failure.
    network.EnableListen(false);
    network.Close();
    const DeploymentSettings& deployment = Deployment();
    // `what` completes the sentence: with "answered the login" it ends in "has not answered the
    // login in 20 s".
    Fail("launch_neterror_content", fmt::format("The game server at {}:{} has not {} in {:g} s", deployment.tcpHost,
                                                deployment.tcpPort, what, ServerAnswerSeconds));
}

void ProcedureAuth::OnDataReady() {
    VemtRecord::Record_launch_progress("on_game_data_ready");
    VemtRecord::Record_login();
    ScreenshotManager::Instance().PreloadAllTexture();
    UIGameBackground::Instance()->SetDataReady(true);
}

void ProcedureAuth::OnLoadingFinished() {
    VemtRecord::Record_finish_loading();
    if (Preferences().GetBool(FirstEnterGameKey))
        return EnterGame();
    VemtRecord::Record_show_play();
    // The flag is stored on the click, not when the button appears, so a player who quits at the
    // button meets it again at the next start. Later starts skip it.
    UIGameBackground::Instance()->ShowPlay([self = Ref<ProcedureAuth>(this)] {
        VemtRecord::Record_click_play();
        Preferences().SetBool(FirstEnterGameKey, true);
        Preferences().Save();
        self->EnterGame();
    });
}

void ProcedureAuth::EnterGame() {
    // Started before the change, so that the steps still to come count towards the time until home
    // shows.
    VemtRecord::StartTimeEvent_HomeShow();
    ChangeTo<ProcedureStartGame>();
}

Task<> ProcedureStartGame::Run() {
    NotificationManager::SetDataReady();
    NewUserGuideManager::Instance().Init();
    FloatAdsManager::Instance();
    UIGiftDailyRedPointMgr::Instance();
    co_await Delay(StartGameSeconds);
    ChangeTo<ProcedureChangeScene>();
}

Task<> ProcedureChangeScene::Run() {
    const SceneChangeArgs change{ESceneType::UnKnown, ESceneType::DressUpScene};
    const DRScene* scene = TableConfigHelper::GetSceneByType(change.to);
    // Checked before anything is sent, so that a missing row fails the step without announcing a
    // scene change that never comes.
    if (!scene)
        throw Error("TbScene has no row for the home scene");
    GameEvent::Send(Events::SceneChangeStart, change);
    if (const Ref<GameManager> manager = GameManager::Instance())
        manager->ChangeScene(change.from, change.to);
    // Should this throw, `SceneChangeSuccess` is not sent, and another try begins again with
    // `SceneChangeStart`.
    Scene::Load(scene->AssetName);
    GameEvent::Send(Events::SceneChangeSuccess, change);
    // Goes to the machine directly, as the base class's `ChangeTo` passes no arguments. A new
    // login also comes through here and needs `true` as well, because `ChangeToProcedureAuth` has
    // put the background up again.
    ProcedureMachine::Instance().ChangeTo<ProcedureDressUpScene>(true);
    co_return;
}

} // namespace GameLogic
