/*
 * Starts the game's services inside a test engine and follows them through start-up, play, pause
 * and restart, with and without a server. The start-up tests look at the local save, the settings,
 * the login, the sound and the game's tick; the connection tests put a fake HTTP or TCP peer at
 * the other end and check what reaches it and in which order. Restart() ends a run but leaves its
 * save behind for the next StartUp(). Whatever depends on a peer is awaited with WaitFor(), while
 * timers are run down with StepSeconds().
 */
#include "GameBase/Utils.h"
#include "GameLogic/Analytics/UserLTManager.h"
#include "GameLogic/LocalServer/LocalServer.h"
#include "GameLogic/LocalServer/LocalStorageManager.h"
#include "GameLogic/Manager/GameManager.h"
#include "GameLogic/Mediator/GameMediator.h"
#include "GameLogic/Procedure/GameEntry.h"
#include "GameLogic/Proxy/ProxyManager.h"
#include "GameLogic/Settings/Account/LoginEngine.h"
#include "GameLogic/Sound/SoundHelper.h"
#include "GameProto/Network/Http/HttpManager.h"
#include "Platform/Audio/SoundComponent.h"
#include "Platform/Core/Files.h"
#include "Platform/Core/Time.h"
#include "Platform/Scene/Scene.h"
#include "Platform/Storage/KeyValueStore.h"
#include "Support/GameLogic/ConnectedTest.h"

namespace GameLogic {
namespace {

using Constant::Setting::GetLocalDBPath;
using StartUpTest = ConnectedTest;
using ConnectionTest = ConnectedTest;

TEST_F(StartUpTest, WithoutAServerTheGameStartsAndLogsNoComplaint) {
    std::vector<std::string> complaints;
    Log::SetObserver([&](LogLevel level, std::string_view line) {
        if (level >= LogLevel::Warning)
            complaints.emplace_back(line);
    });
    StartUp();
    LoginEngine::Instance().SyncUserInfo();
    StepSeconds(45);
    // The observer holds a reference to the local list, so it has to go before the test returns.
    Log::SetObserver({});
    EXPECT_THAT(complaints, testing::IsEmpty());
    // With no reply to set it, the offset stays 0 and the device's clock serves as the server's.
    EXPECT_EQ(Utils::GetServerSecondsOffset(), 0);
}

TEST_F(StartUpTest, OnlyAPlayerWhoNeverFinishedTheGuideStartsOver) {
    StartUp();
    // The balance of a new account, against which the later ones are measured.
    const int fresh = Coins();
    Earn(5);
    Settings().SetInt("kept", 1);
    Restart();
    StartUp();
    // The guide was never finished, so the second start threw away the save and the settings, and
    // the 5 coins with them.
    EXPECT_EQ(Coins(), fresh);
    EXPECT_FALSE(Settings().Has("kept"));

    // The save knows that the guide is finished, but the device's mark is missing.
    C2S_PlayerSettingUpdate finished;
    // The setting is a mask of bits; bit 7, value 128, records the finished guide.
    finished.set_setting(1 << 7);
    NetworkManager::SendMessage(CMD_PlayerSettingUpdate, finished);
    Earn(5);
    Settings().SetInt("kept", 1);
    Restart();
    StartUp();
    // Only the second 5 coins count, as the first went with the discarded game. This start also
    // puts the missing mark back on the device, from what the save knows.
    EXPECT_EQ(Coins(), fresh + 5);
    EXPECT_TRUE(Settings().Has("kept"));
    EXPECT_TRUE(LocalSave::HasMustGuideFinishMark());
}

TEST_F(StartUpTest, TheDayOfTheInstallOutlastsTheFirstStart) {
    // Recorded before the first start, which clears the settings of a player without a finished
    // guide; the day of the install must come through that.
    UserLTManager::Instance().RecordActivateTime();
    StartUp();
    WallClock::Shift(24 * 60 * 60);
    // Days count from 1, so one day after the install is day 2.
    EXPECT_EQ(UserLTManager::Instance().LT(), 2);
}

TEST_F(StartUpTest, ASaveThatCannotBeOpenedIsLeftAlone) {
    StartUp();
    Restart();
    const std::string save = ReadFile(GetLocalDBPath());

    HttpManager::SetGuid("");
    EXPECT_THROW(LocalSave::Prepare(), Error);
    EXPECT_FALSE(HttpManager::IsValidGuid());

    // The save does not open under another player's id. The local server must then report failure
    // and leave the file byte for byte as it was, not put a new save in its place.
    HttpManager::SetGuid("someone else's");
    BeginStartUp();
    Step(3);
    EXPECT_FALSE(LocalStorage::LocalServer::Instance().InitSuccess());
    EXPECT_TRUE(ReadFile(GetLocalDBPath()) == save);
}

TEST_F(StartUpTest, LoginKeepsTheChosenAvatarAndUploadsWhenAsked) {
    StartUp();
    // Without the mark and the finished guide in the save, the next start would begin a new game
    // and lose the avatar chosen here.
    LocalSave::SetMustGuideFinishMark();
    C2S_PlayerChangeHead choice;
    choice.set_playerheadid(1000001);
    NetworkManager::SendMessage(CMD_PlayerChangeHead, choice);
    Step(2);

    Testing::HttpPeer http;
    http.On("/v1/login", {.status = 500});
    Deploy(http.Address());
    StartUp();
    // The second request shows that a failed login is tried again.
    ASSERT_TRUE(WaitFor([&] { return http.Received("/v1/login").size() == 2; }));
    EXPECT_THAT(http.Received("/v1/login")[0].body, testing::HasSubstr(HttpManager::GetGuid()));

    // The server names another avatar than the one chosen on the device. Its player id is taken
    // over, its avatar is not, and needPushDb makes the game upload its save.
    http.On("/v1/login", {.data = R"({"userId": 77, "avatarId": 1000002, "needPushDb": 1})"});
    GameEvent::Send(Events::CheckUserLogin);
    ASSERT_TRUE(WaitFor([&] { return !http.Received("/file/arch_push").empty(); }));
    EXPECT_EQ(GameData::Instance().GetPlayerId(), 77);
    EXPECT_EQ(GameData::Instance().GetPlayerInfo()->avatar(), 1000001);

    // The uploaded body is put where a download would land and checked as one, which shows that
    // what was sent can be opened again under this id.
    WriteFileAtomically(Constant::Setting::GetLocalTmpDBPath(), http.Received("/file/arch_push")[0].body);
    EXPECT_NO_THROW(LocalSave::VerifyDownload(HttpManager::GetGuid()));

    GameEvent::Send(Events::CheckUserLogin);
    Settle();
    // Two failed requests and one answered: once logged in, a further check sends nothing.
    EXPECT_EQ(http.Received("/v1/login").size(), 3u);
}

TEST_F(StartUpTest, ALoginAnsweredBeforeTheSaveOpensStillReachesIt) {
    // So it goes with the TCP channel, where the game server says when the data is ready.
    Testing::HttpPeer http;
    http.On("/v1/login", {.data = R"({"userId": 77, "guid": "at-the-server", "avatarId": 1000002})"});
    Deploy(http.Address());
    // The parts of the start are run one by one here, so that the login can be answered while the
    // save is still closed.
    TableMgr::Init();
    LocalSave::Prepare();
    MediatorManager::Instance().Init();
    GameEvent::Send(Events::UserLogin);
    ASSERT_TRUE(WaitFor([] { return GameData::Instance().GetHttpLoginInfo() != nullptr; }));

    // Delivers the message to its listeners as if it had come from the server. Until then the
    // login's answer waits in GameData; opening the save has to pick it up.
    NetworkManager::Instance().FireEventLocal(CMD_DataReady, S2C_DataReady());
    ASSERT_TRUE(WaitFor([] { return GameData::Instance().DataIsReady(); }));
    const auto& stored = LocalStorage::LocalStorageManager::Instance().Player().Info();
    EXPECT_EQ(stored.userId, 77);
    EXPECT_EQ(GameData::Instance().GetPlayerId(), 77);
    // Only agreement between the save and the running game is asked for, not which avatar won.
    EXPECT_EQ(GameData::Instance().GetPlayerInfo()->avatar(), stored.avatar);
}

TEST_F(StartUpTest, SoundSettingsBelongToTheAccount) {
    const SoundGroup& music = *SoundComponent::Instance().GetSoundGroup("Music");
    EXPECT_FALSE(ProxyManager::SettingProxy());
    ProxyManager::Instance().InitProxy("one");
    // True means muted here. Neither setting nor saving it touches the playing group; the mute
    // takes effect when the account's proxy is set up again at the end.
    ProxyManager::SettingProxy()->SetMusicBoolData(true);
    ProxyManager::SettingProxy()->Save();
    EXPECT_FALSE(music.mute);

    // A volume that is text must not stop the account's setup, nor may the mute of account one
    // carry over.
    Settings().SetString("SettingProxytwo", R"({"MusicVolume": "loud"})");
    ProxyManager::Instance().InitProxy("two");
    EXPECT_FALSE(music.mute);
    EXPECT_FLOAT_EQ(music.volume, 0.3f);
    ProxyManager::Instance().InitProxy("one");
    EXPECT_TRUE(music.mute);
}

TEST_F(StartUpTest, TheTickFollowsTheLastDataReadyEventAndTheLastManager) {
    TableMgr::Init();
    NetworkManager::Instance().StartOnlyLocal();
    Build("<Node><GameManager/></Node>");
    const Ref<Node> second = Build("<Node><GameManager/></Node>");
    Step();
    EXPECT_EQ(GameManager::Instance(), second->GetComponent<GameManager>());

    Testing::LogCapture log; // No local server runs, so each tick leaves a line.
    GameEvent::Send(Events::DataReady);
    GameEvent::Send(Events::DataReady);
    // A second tick, whether from the first DataReady event or from the first manager, would leave
    // more than one line in these 9 seconds.
    StepSeconds(9);
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(StartUpTest, EachEffectIsAFreshActiveCopy) {
    Build("<Node><GameManager/></Node>");
    const Ref<Node> parent = Build("<Node/>");
    // Destroying the first copy shows that the next call does not hand out the same node again.
    GameManager::GetFxAndCache("Kit/GreenButton", parent)->Destroy();
    Step();
    const Ref<Node> second = GameManager::GetFxAndCache("Kit/GreenButton", parent);
    EXPECT_TRUE(second->ActiveInHierarchy());
    EXPECT_FALSE(GameManager::GetFxAndCache("NoSuchEffect", parent));
}

TEST_F(StartUpTest, AResumeBringsBackTheMusicOfThePause) {
    TableMgr::Init();
    GameLogicSystem system;
    const auto& playing = SoundComponent::Instance().Playing();
    SoundHelper::PlayMusic(101);
    system.OnApplicationPause(true);
    Step();
    EXPECT_TRUE(playing.empty());

    // Asked for during the pause. The resume still returns to 101, the track that was playing when
    // the pause began, and plays it alone.
    SoundHelper::PlayMusic(102);
    system.OnApplicationPause(false);
    Step();
    EXPECT_EQ(playing.size(), 1u);
    EXPECT_EQ(SoundHelper::CurrentPlayingMusicID(), 101);
}

TEST_F(ConnectionTest, TheClockFollowsTheServerButNeverAnEmptyReply) {
    Testing::HttpPeer http;
    // The HTTP reply puts the clock 100,000 seconds ahead and the later TCP reply 200,000, so the
    // offset tells which of them was followed.
    http.On("/v1/sync_time", {.data = fmt::format(R"({{"ts": {}}})", StartTime + 100'000)});
    Deploy(http.Address(), &tcp);
    StartUp();
    StepSeconds(20);
    ASSERT_TRUE(WaitFor([] { return Utils::GetServerSecondsOffset() != 0; }));
    EXPECT_NEAR(Utils::GetServerSeconds(), StartTime + 100'000, 1);
    EXPECT_TRUE(WaitFor([&] { return tcp.Count(CMD_SyncTime) > 0; }));

    S2C_SyncTime time;
    time.set_ts(StartTime + 200'000);
    Push(CMD_SyncTime, time);
    // An unset time reads as 0, and taking it over would throw the clock back to 1970.
    Push(CMD_SyncTime, S2C_SyncTime());
    Settle();
    EXPECT_NEAR(Utils::GetServerSeconds(), StartTime + 200'000, 2);
}

TEST_F(ConnectionTest, ALostConnectionComesBackWithTheNetworkAndSendsWhatWaited) {
    Deploy("", &tcp);
    StartUp();
    // Set before the drop, so that the client finds no network when it loses the connection and
    // has no reason to dial again.
    Reachability::Override(false);
    tcp.Drop();
    Settle();
    // Sent while there is no connection: it has to be kept until there is one.
    NetworkManager::SendMessage(CMD_CosPutToken, C2S_CosPutToken());
    StepSeconds(12);
    EXPECT_EQ(NetworkManager::Instance().State(), NetworkState::Closed);

    const size_t before = tcp.Received().size();
    Reachability::Override(true);
    ASSERT_TRUE(WaitFor([&] { return tcp.Count(CMD_CosPutToken) > 0; }));
    EXPECT_EQ(tcp.Connections(), 2);
    // Auth and then Reconnect have to be the first two messages on the new connection, ahead of
    // the one that waited.
    EXPECT_EQ(tcp.Received()[before].route, CMD_Auth);
    EXPECT_EQ(tcp.Received()[before + 1].route, CMD_Reconnect);

    // Twelve bytes of 0xFF make no valid frame. The client has to give up this connection and
    // return with a second Reconnect.
    tcp.Send(std::string(12, '\xFF'));
    ASSERT_TRUE(WaitFor([&] { return tcp.Count(CMD_Reconnect) == 2; }));
}

TEST_F(ConnectionTest, ACloseDuringStartUpIsNotRetried) {
    Deploy("", &tcp);
    MediatorManager::Instance().Init();
    NetworkManager::Instance().Start("127.0.0.1", tcp.Port());
    ASSERT_TRUE(WaitFor([&] { return tcp.Count(CMD_Auth) > 0; }));
    // The close comes after Auth but before any data, so the game is still starting and must not
    // dial again by itself, even after 12 seconds.
    tcp.Drop();
    Settle();
    StepSeconds(12);
    Settle();
    EXPECT_EQ(tcp.Connections(), 1);
}

TEST_F(ConnectionTest, TheLoadingScreenOffersARetryAfterEachCloseUntilTheDataIsIn) {
    Deploy("", &tcp);
    Preferences().SetBool("TermsAccepted", true);
    GameEntry::Start();
    // Each round is one connection: no box while it stands, a box once it is dropped, and Confirm
    // opens the next one. Two rounds therefore lead to the third Auth below.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        ASSERT_TRUE(WaitFor([&] { return tcp.Count(CMD_Auth) == attempt; }));
        EXPECT_FALSE(UIExtension::IsExist(EUIFormType::UINetErrTip));
        tcp.Drop();
        ASSERT_TRUE(AwaitForm(EUIFormType::UINetErrTip));
        Tap("UINetErrTip(Clone)/Panel/Confirm");
    }
    ASSERT_TRUE(WaitFor([&] { return tcp.Count(CMD_Auth) == 3; }));
    Push(CMD_DataReady, S2C_DataReady());
    ASSERT_TRUE(WaitFor([] { return GameData::Instance().DataIsReady(); }));
    // With the data in, a lost connection is restored without asking: a fourth Auth arrives and no
    // box appears.
    tcp.Drop();
    ASSERT_TRUE(WaitFor([&] { return tcp.Count(CMD_Auth) == 4; }));
    EXPECT_FALSE(UIExtension::IsExist(EUIFormType::UINetErrTip));
}

TEST_F(ConnectionTest, AServerThatTakesTheConnectionButSaysNothingFailsTheStartInTime) {
    Deploy("", &tcp);
    Preferences().SetBool("TermsAccepted", true);
    GameEntry::Start();
    // Counts the 20 seconds from its own call, so it has to be called as soon as the peer has
    // received the message that stays unanswered. An ASSERT that fails in here leaves the lambda,
    // not the test.
    const auto awaitBox = [&](std::string_view silence) {
        const double asked = Time::RealNow();
        ASSERT_TRUE(WaitFor([] { return static_cast<bool>(Scene::Find("UILoadTip")); }));
        EXPECT_NEAR(Time::RealNow() - asked, 20, 0.5);
        EXPECT_THAT(TextAt("UILoadTip/Dialog/Panel/Detail"), testing::HasSubstr(silence));
        EXPECT_TRUE(WaitFor([&] { return !tcp.Connected(); })) << "the silent server is hung up on";
        Settle();
        EXPECT_FALSE(UIExtension::IsExist(EUIFormType::UINetErrTip)) << "one box for one failure";
        EXPECT_FALSE(GameData::Instance().DataIsReady());
    };
    ASSERT_TRUE(WaitFor([&] { return tcp.Count(CMD_Auth) == 1; }));
    awaitBox("has not answered the login in 20 s");

    tcp.On(CMD_Auth); // Now the login is answered, but the data never comes.
    Tap("Retry");
    ASSERT_TRUE(WaitFor([&] { return tcp.Count(CMD_DataInit) == 1; }));
    awaitBox("has not sent the game's data in 20 s");

    Tap("Retry");
    // The retry goes through the login again before it asks for the data, this time on a new
    // connection.
    ASSERT_TRUE(WaitFor([&] { return tcp.Count(CMD_DataInit) == 2; }));
    Push(CMD_DataReady, S2C_DataReady());
    ASSERT_TRUE(WaitFor([] { return GameData::Instance().DataIsReady(); }));
    // Longer than the limit of 20 seconds, so a timer left running after the data came would show
    // its box here.
    StepSeconds(25);
    EXPECT_FALSE(Scene::Find("UILoadTip"));
}

TEST_F(ConnectionTest, AServerErrorHangsUpAndAResumeConnectsAtOnce) {
    Deploy("", &tcp);
    GameLogicSystem system;
    system.OnInit();
    StartUp();
    Push(CMD_ServerError, S2C_ServerError());
    ASSERT_TRUE(WaitFor([&] { return !tcp.Connected(); }));

    system.OnApplicationPause(true);
    system.OnApplicationPause(false);
    // No step lies between the resume and this check: the connection must be under way when
    // OnApplicationPause() returns, not after a delay.
    EXPECT_EQ(NetworkManager::Instance().State(), NetworkState::Connecting);
}

} // namespace
} // namespace GameLogic
