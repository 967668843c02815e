/*
 * Runs the cloud save code against scripted services: a fake game server answers token and account
 * requests, a local folder plays the cloud storage, and a scripted provider signs the player in.
 * The fixture first makes two saves with different GUIDs and coin totals, so the coins seen after
 * a restart tell which save was opened. On that base the tests push and pull saves, swap a
 * download in for the local save, break the swap at chosen points, and drive account binding
 * through LoginEngine and through the settings dialog. Uploads and downloads need a token reply
 * registered on the fake server first.
 */
#include "GameLogic/Archieve/CosManager.h"
#include "GameLogic/LocalServer/LocalServer.h"
#include "GameLogic/Settings/Account/LoginEngine.h"
#include "GameProto/Network/Http/HttpManager.h"
#include "Platform/Core/Files.h"
#include "Platform/Storage/KeyValueStore.h"
#include "Platform/Ui/Button.h"
#include "Support/FakeServices.h"
#include "Support/GameLogic/ConnectedTest.h"
#include "Support/Screenshot.h"

namespace GameLogic {
namespace {

namespace fs = std::filesystem;
using Constant::Setting::GetLocalDBPath;
using Constant::Setting::GetLocalTmpDBPath;
using testing::ElementsAre;

/// Begins on a device with a save of its own, connected to a game server; another device's save waits in `cloudSave`.
class CloudSaveTest : public ConnectedTest {
protected:
    // The order matters: the first save's bytes and GUID are taken while it is still the current
    // one, because the lines after Restart() delete the database and change the GUID. What Earn
    // returns is kept for comparison with Coins() after later restarts.
    void SetUp() override {
        StartUp();
        cloudCoins = Earn(111);
        cloudSave = ReadFile(LocalSave::Snapshot().Path());
        archive.set_guid(HttpManager::GetGuid());

        Restart();
        fs::remove(GetLocalDBPath());
        HttpManager::SetGuid(localGuid);
        Deploy("", &tcp);
        StartUp();
        localCoins = Earn(7);
        LocalSave::SetMustGuideFinishMark();
        ObjectStorage::Install(storage);
        // The tokens issued here and in SignIn start with "secret", so one search of the log for
        // that word covers them all.
        IssueToken("secret-one");
    }

    // Registers the same bucket, path and token for uploads and for downloads. Calling it again
    // replaces the token that the next request receives.
    void IssueToken(const std::string& token) {
        S2C_CosPutToken put;
        put.mutable_tokeninfo()->set_bucket("bucket");
        put.mutable_tokeninfo()->set_path("save");
        put.mutable_tokeninfo()->set_sessiontoken(token);
        S2C_CosPullToken pull;
        *pull.mutable_tokeninfo() = put.tokeninfo();
        tcp.On(CMD_CosPutToken, put.SerializeAsString());
        tcp.On(CMD_CosPullToken, pull.SerializeAsString());
    }

    static Task<> Store(Task<bool> task, std::optional<bool>* result) { *result = co_await task; }

    // Runs a task to its end from ordinary test code. On a timeout the expectation fails and false
    // is returned, so a hanging task cannot pass as an expected refusal. `owner` is declared after
    // `result` and is therefore destroyed before the optional that Store writes to.
    bool Finish(Task<bool> task) {
        std::optional<bool> result;
        const Lifetime owner;
        Coroutine::Start(owner, Store(std::move(task), &result));
        EXPECT_TRUE(WaitFor([&] { return result.has_value(); }));
        return result.value_or(false);
    }

    /// As the download dialog does it.
    bool PullAndSwap(const ArchieveInfo& info) {
        // The swap is requested from the progress callback once the last byte is reported, so it
        // takes place while PullArchieve is still running, and the value returned covers both
        // steps.
        return Finish(CosManager::Instance().PullArchieve({info}, [info](int64_t completed, int64_t total) {
            if (completed == total)
                GameEvent::Send(Events::ChangeLocalArchieve, info);
        }));
    }

    // Goes through a full restart, so the figure comes from what was stored and not from what the
    // running game still held in memory.
    int CoinsAtNextStart() {
        Restart();
        StartUp();
        return Coins();
    }

    // The service must be installed before Login asks for it. It is returned so that a test can
    // count its sign-outs or trigger a revocation.
    std::shared_ptr<Testing::ScriptedSignIn> SignIn(SignInProvider provider, LoginEngineType type) {
        const auto service = std::make_shared<Testing::ScriptedSignIn>(
            SignInResult{SignInResult::Outcome::SignedIn, {.userId = "me", .token = "secret-token"}});
        SignInService::Install(provider, service);
        LoginEngine::Instance().Login(type);
        Settle();
        return service;
    }

    const std::string localGuid = "this-device";
    Testing::TempFolder cloud;
    // Follows the bucket and path given in IssueToken, below the folder that FolderObjectStorage
    // was given. `cloud` has to stay declared above this field and `storage`, since both
    // initialisers use it.
    const fs::path cloudFile = cloud.Path() / "bucket" / "save";
    std::shared_ptr<Testing::FolderObjectStorage> storage =
        std::make_shared<Testing::FolderObjectStorage>(cloud.Path());
    ArchieveInfo archive;
    std::string cloudSave;
    int cloudCoins = 0;
    int localCoins = 0;
};

TEST_F(CloudSaveTest, EachUploadWaitsForItsOwnTokenAndSendsAWholeSave) {
    EXPECT_TRUE(Finish(CosManager::Instance().PushArchieve("test")));
    IssueToken("secret-two");
    EXPECT_TRUE(Finish(CosManager::Instance().PushArchieve("test")));
    // With this reply the third upload has to fail before it reaches the storage, which is why the
    // list below holds two tokens and not three.
    tcp.On(CMD_CosPutToken, "\x08\x02");
    EXPECT_FALSE(Finish(CosManager::Instance().PushArchieve("test")));
    EXPECT_THAT(storage->tokens, ElementsAre("secret-one", "secret-two"));

    // Earned after the uploads, so it is not in the cloud copy. Pulling that copy back must bring
    // the total down to localCoins again, which shows that the upload was a complete save that
    // opens. The GUID has to be this device's own, as it was this device that wrote the save.
    Earn(1000);
    archive.set_guid(localGuid);
    EXPECT_TRUE(PullAndSwap(archive));
    EXPECT_EQ(CoinsAtNextStart(), localCoins);
}

TEST_F(CloudSaveTest, ADownloadedSaveTakesOverAndTheOldOneStaysReadable) {
    WriteFileAtomically(cloudFile, cloudSave);
    Preferences().Remove("New_User_Guide_Finish");
    EXPECT_TRUE(PullAndSwap(archive));
    // After a swap the running game no longer has an open save; the new one is opened by the next
    // start.
    EXPECT_FALSE(LocalStorage::LocalServer::Instance().InitSuccess());
    EXPECT_EQ(CoinsAtNextStart(), cloudCoins);
    EXPECT_EQ(HttpManager::GetGuid(), archive.guid());

    Restart();
    // The swap leaves the old save and its GUID side by side. Both are put back between Restart
    // and StartUp, because a save opens only with the GUID it belongs to.
    fs::rename(dataFolder.Path() / "_backup", GetLocalDBPath());
    HttpManager::SetGuid(ReadFile(dataFolder.Path() / "_backup.guid"));
    EXPECT_EQ(CoinsAtNextStart(), localCoins);
}

TEST_F(CloudSaveTest, AnUnsoundDownloadChangesNothing) {
    const struct {
        const char* name;
        std::optional<std::string> object;
        std::string guid;
    } cases[] = {
        {"missing", std::nullopt, archive.guid()},
        {"empty", "", archive.guid()},
        {"truncated", cloudSave.substr(0, cloudSave.size() / 2), archive.guid()},
        {"another's key", cloudSave, "stranger"},
        {"no GUID", cloudSave, ""},
        {"a header in the GUID", cloudSave, "a\r\nb: c"},
    };
    Testing::LogCapture log;
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        WriteFileAtomically(GetLocalTmpDBPath(), cloudSave); // Left over, and sound: it must not be taken.
        if (test.object)
            WriteFileAtomically(cloudFile, *test.object);
        ArchieveInfo info;
        info.set_guid(test.guid);
        EXPECT_FALSE(PullAndSwap(info));
        // The GUID passed here does fit cloudSave, so this would be the moment for the left-over
        // file, or for the download refused under "stranger", to be taken after all. The local
        // save must stay open as well.
        EXPECT_FALSE(Finish(CosManager::Instance().ChangeArchieve(archive, {}, {})));
        EXPECT_TRUE(LocalStorage::LocalServer::Instance().InitSuccess());
    }
    EXPECT_FALSE(log.Contains("secret"));
    EXPECT_EQ(CoinsAtNextStart(), localCoins);
}

TEST_F(CloudSaveTest, ARefusalOfTheStorageIsLoggedWithBothFilesAndNoSecret) {
    // Refuses both directions with the same result, so the code 7 and its message can be followed
    // into the log text: they appear after "errorCode:" and "clientEx:".
    struct Refusing final : ObjectStorage {
        Task<StorageResult> Upload(fs::path, StoredObject) override { return Refuse(); }
        Task<StorageResult> Download(StoredObject, fs::path, Progress) override { return Refuse(); }

        static Task<StorageResult> Refuse() {
            StorageResult refusal{StorageResult::Outcome::ClientError, 7, "No route to the bucket."};
            co_return refusal;
        }
    };
    ObjectStorage::Install(std::make_shared<Refusing>());
    const Testing::LogCapture log;
    EXPECT_FALSE(PullAndSwap(archive));
    EXPECT_TRUE(log.Contains("CosClientException: \r\nerrorCode:7\r\n clientEx:No route to the bucket.\r\n data:"));
    EXPECT_TRUE(
        log.Contains(" localPath:" + GetLocalTmpDBPath().string() + "\r\n realLitePath:" + GetLocalDBPath().string()));
    EXPECT_TRUE(log.Contains("bucket bucket, path save"));
    EXPECT_FALSE(Finish(CosManager::Instance().PushArchieve("test")));
    // The upload reports the same refusal with a further prefix in front of the text that the
    // download logs.
    EXPECT_TRUE(log.Contains("CosException: CosClientException: \r\nerrorCode:7"));
    EXPECT_FALSE(log.Contains("secret"));
    EXPECT_EQ(CoinsAtNextStart(), localCoins);
}

// Where the swap stops. BeforeAnyMove, BetweenTheMoves and AndTheDownloadIsLost throw from the
// callback. AtTheBackup and BeforeTheGuid let the callback return, and InstallDownload then fails
// by itself on the folder that blocks its way.
enum class Cut { BeforeAnyMove, AtTheBackup, BetweenTheMoves, BeforeTheGuid, AndTheDownloadIsLost };

class InterruptedSwapTest : public CloudSaveTest, public testing::WithParamInterface<Cut> {};

TEST_P(InterruptedSwapTest, TheNextStartOpensOneSaveOrTheOther) {
    const Cut cut = GetParam();
    const fs::path folder = dataFolder.Path();
    // Read before the swap, because the obstacle may take this file's place. Written back later,
    // it gives the next start the preferences as they were before InstallDownload received the new
    // GUID.
    const std::string preferences = ReadFile(folder / "preferences.json");
    // A folder in a file's place makes that step fail.
    const fs::path obstacle = folder / (cut == Cut::AtTheBackup ? "_backup.guid" : "preferences.json");
    // A backup from an earlier swap must not stand in the way of this one.
    WriteFileAtomically(folder / "_backup", "an older backup");
    WriteFileAtomically(GetLocalTmpDBPath(), cloudSave);

    EXPECT_ANY_THROW(LocalSave::InstallDownload(archive.guid(), [&] {
        LocalStorage::LocalServer::Instance().CloseAndReset();
        fs::remove(obstacle);
        // The inner folder keeps the obstacle from being empty, so a plain remove or a rename of a
        // file onto it fails. That is also why remove_all is needed afterwards.
        fs::create_directories(obstacle / "in the way");
        if (cut == Cut::BetweenTheMoves || cut == Cut::AndTheDownloadIsLost)
            fs::rename(GetLocalDBPath(), folder / "_backup");
        if (cut == Cut::AndTheDownloadIsLost)
            fs::resize_file(GetLocalTmpDBPath(), 100);
        if (cut != Cut::AtTheBackup && cut != Cut::BeforeTheGuid)
            throw Error("The power is cut");
    }));

    Restart();
    fs::remove_all(obstacle);
    WriteFileAtomically(folder / "preferences.json", preferences);
    // Once the callback has been reached, the next start completes the swap, even if no file had
    // been moved yet. Only when the download was cut to 100 bytes does it go back to the old save,
    // which by then lies in `_backup`.
    EXPECT_EQ(CoinsAtNextStart(), cut == Cut::AndTheDownloadIsLost ? localCoins : cloudCoins);
    // The start that settles the swap must also clear this file away.
    EXPECT_FALSE(fs::exists(folder / "archieve.swap"));
}

// A new value of Cut is tested only once it is listed here too.
INSTANTIATE_TEST_SUITE_P(Cuts, InterruptedSwapTest,
                         testing::Values(Cut::BeforeAnyMove, Cut::AtTheBackup, Cut::BetweenTheMoves, Cut::BeforeTheGuid,
                                         Cut::AndTheDownloadIsLost));

using AccountTest = CloudSaveTest;

// Each row gives the lookup reply, the player's choice and the binding reply, then whether a
// binding request and an upload should follow. In "binding refused" the request is sent but its
// error stops the upload; in "undecided" an archive exists and no choice was made, so neither
// happens.
TEST_F(AccountTest, TheSaveGoesUpOnlyWhenTheAccountIsBoundAndHasNoneOrThePlayerSaysSo) {
    const struct {
        const char* name;
        ErrCodes lookup;
        bool hasArchive;
        const char* choice;
        ErrCodes binding;
        bool binds;
        bool uploads;
    } cases[] = {
        {"no archive", Ok, false, "", Ok, true, true},
        {"none found", User_Online_Db_Not_Found, false, "", Ok, true, true},
        {"lookup failed", Db_Error, false, "", Ok, false, false},
        {"binding refused", Ok, false, "", Three_Login_Binding_Failed, true, false},
        {"undecided", Ok, true, "", Ok, false, false},
        {"keeps the device's", Ok, true, "local", Ok, true, true},
        {"takes the account's", Ok, true, "online", Ok, false, false},
    };
    Testing::LogCapture log;
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        S2C_UserArchieveOnline online;
        online.set_errcode(test.lookup);
        if (test.hasArchive)
            *online.mutable_data() = archive;
        S2C_GoogleLogin bound;
        bound.set_errcode(test.binding);
        bound.set_useridentifier("me");
        tcp.On(CMD_UserArchieveOnline, online.SerializeAsString());
        tcp.On(CMD_GoogleLogin, bound.SerializeAsString());
        // Removed for each case, so a file found at the end was uploaded by that case. The binding
        // count is compared with its value before the sign-in for the same reason, as it adds up
        // over the loop.
        fs::remove(cloudFile);
        const int bindings = tcp.Count(CMD_GoogleLogin);

        SignIn(SignInProvider::Google, LoginEngineType::LoginEngineTypeGoogle);
        // Called even where there was nothing to choose. The count of exactly one binding shows
        // that this late call does not bind a second time.
        LoginEngine::Instance().ChooseArchieveFinished(test.choice);
        Settle();
        EXPECT_EQ(tcp.Count(CMD_GoogleLogin) - bindings, test.binds ? 1 : 0);
        EXPECT_EQ(fs::exists(cloudFile), test.uploads);
    }
    EXPECT_FALSE(log.Contains("secret"));
}

TEST_F(AccountTest, EachPlatformUsesItsOwnRoutes) {
    tcp.On(CMD_UserArchieveOnline);
    LoginEngine::Instance().Login(LoginEngineType::LoginEngineAppleID); // Unavailable on this device.
    Settle();
    EXPECT_EQ(tcp.Count(CMD_UserArchieveOnline), 0);

    const auto apple = SignIn(SignInProvider::Apple, LoginEngineType::LoginEngineAppleID);
    EXPECT_EQ(tcp.Received().back().route, CMD_AppleLogin);
    // Compares the serialized protobuf message itself, with the token ahead of the user id, so a
    // change in the field layout shows up here.
    EXPECT_EQ(tcp.Received().back().payload, "\x0A\x0Csecret-token\x1A\x02me");
    EXPECT_EQ(Preferences().GetString("AppleUserId"), "me");
    apple->revoke("");
    EXPECT_FALSE(Preferences().Has("AppleUserId"));

    const auto facebook = SignIn(SignInProvider::Facebook, LoginEngineType::LoginEngineTypeFaceBook);
    EXPECT_EQ(tcp.Received().back().route, CMD_FacebookLogin);
    LoginEngine::Instance().HandleBridgeData("a token without a user");
    LoginEngine::Instance().Logout(LoginEngineType::LoginEngineTypeFaceBook);
    Settle();
    // One lookup for Apple and one for Facebook. The unavailable Apple login and the malformed
    // bridge data added none.
    EXPECT_EQ(tcp.Count(CMD_UserArchieveOnline), 2);
    EXPECT_EQ(tcp.Received().back().route, CMD_FacebookLogout);
    EXPECT_EQ(facebook->signOuts, 1);
}

/// The settings dialog is open, on a device that can sign in to an account which would give 50 diamonds.
class AccountScreenTest : public CloudSaveTest {
protected:
    void SetUp() override {
        CloudSaveTest::SetUp();
        SignInService::Install(SignInProvider::Google, service);
        account.set_accounttype(LoginAccountType_Google);
        account.mutable_bindreward()->set_diamond(50);
        S2C_ThirdAccountList list;
        *list.add_accounts() = account;
        Push(CMD_ThirdAccountList, list);
        // The account list has to arrive before the dialog is opened, as the dialog's account
        // buttons and reward depend on it.
        ASSERT_TRUE(WaitFor([] { return GameData::Instance().GetThirdAccountList() != nullptr; }));
        OpenForm(EUIFormType::UISetting);
    }

    // Stands for the server's news that the account was bound or unbound. The reward is cleared in
    // the shared `account`, so later pushes leave it out too. A failed ASSERT ends only this
    // helper, not the test that called it.
    void PushAccountId(const std::string& id) {
        account.set_accountid(id);
        account.clear_bindreward();
        S2C_ThirdAccountUpdate update;
        *update.mutable_accountinfo() = account;
        Push(CMD_ThirdAccountUpdate, update);
        ASSERT_TRUE(WaitFor(
            [&] { return GameData::Instance().GetThirdAccountInfo(LoginAccountType_Google)->accountid() == id; }));
    }

    void TapAccountButton() {
        // The button ignores a tap that follows the last one too closely, so time has to pass
        // first.
        StepSeconds(1);
        Tap("LoginPanel/Google");
    }

    /// Tests run side by side, and two of them must not write one picture at once.
    bool takePictures = true;

    void ChooseTheCloudSave() {
        S2C_UserArchieveOnline online;
        *online.mutable_data() = archive;
        // The dialog takes the cloud figures from this reply and not from the save, which need not
        // even exist at this point.
        online.mutable_data()->mutable_counter()->set_coin(cloudCoins);
        tcp.On(CMD_UserArchieveOnline, online.SerializeAsString());
        TapAccountButton();
        ASSERT_TRUE(AwaitForm(EUIFormType::UILoginChooseArchieve));
        StepSeconds(0.5f);
        if (takePictures)
            Testing::Screenshot("account_choose_save");
        EXPECT_EQ(TextAt("Local/Coins/Label"), std::to_string(localCoins));
        EXPECT_EQ(TextAt("Cloud/Coins/Label"), std::to_string(cloudCoins));
        Tap("Cloud/Keep");
    }

    void ExpectFailureAndLeaveIt() {
        ASSERT_TRUE(AwaitForm(EUIFormType::UILoginFailed));
        StepSeconds(0.5f);
        if (takePictures)
            Testing::Screenshot("account_failed");
        EXPECT_FALSE(UIExtension::HasUIForm(EUIFormType::UILoginProgress));
        Tap("UILoginFailed(Clone)/Panel/Ok");
        Settle();
    }

    const std::shared_ptr<Testing::ScriptedSignIn> service = std::make_shared<Testing::ScriptedSignIn>(
        SignInResult{SignInResult::Outcome::SignedIn, {.userId = "me", .token = "secret-token"}});
    ThirdAccountInfo account;
};

TEST_F(AccountScreenTest, BindingAndUnbinding) {
    EXPECT_EQ(TextAt("Google/Login"), "Sign in with Google");
    EXPECT_EQ(TextAt("Google/Bubble/Count"), "50");
    Testing::Screenshot("account_settings");
    // Only a Google account was listed, so there is no Apple button and looking it up throws.
    EXPECT_ANY_THROW(NodeAt("LoginPanel/Apple"));

    S2C_GoogleLogin bound;
    bound.set_useridentifier("me");
    bound.mutable_counter()->set_diamond(50);
    tcp.On(CMD_UserArchieveOnline);
    tcp.On(CMD_GoogleLogin, bound.SerializeAsString());
    TapAccountButton();
    // Goes straight to the handler without the pause in TapAccountButton. The single lookup
    // counted below shows that it was ignored.
    NodeAt("LoginPanel/Google")->GetComponent<Button>()->onClick(); // Too soon to count.
    ASSERT_TRUE(AwaitForm(EUIFormType::UILoginOk));
    EXPECT_EQ(tcp.Count(CMD_UserArchieveOnline), 1);
    EXPECT_EQ(TextAt("Picture/Count"), "50");
    StepSeconds(0.5f);
    Testing::Screenshot("account_bound");
    // The upload may still be running when the success form appears, so the file is waited for.
    EXPECT_TRUE(WaitFor([&] { return fs::exists(cloudFile); }));
    Tap("Panel/Ok");
    PushAccountId("me");
    EXPECT_EQ(TextAt("Google/Logout"), "Sign out of Google");

    tcp.On(CMD_GoogleLogout);
    // The check at the top of the second pass shows that Cancel did not sign out; Confirm then
    // does it once.
    for (const char* button : {"UILogoutAlert(Clone)/Panel/Cancel", "UILogoutAlert(Clone)/Panel/Confirm"}) {
        EXPECT_EQ(service->signOuts, 0);
        TapAccountButton();
        ASSERT_TRUE(AwaitForm(EUIFormType::UILogoutAlert));
        StepSeconds(0.5f);
        Testing::Screenshot("account_sign_out");
        Tap(button);
    }
    ASSERT_TRUE(AwaitForm(EUIFormType::UILogoutOk));
    EXPECT_EQ(service->signOuts, 1);
    EXPECT_EQ(TextAt("UILogoutOk(Clone)/Panel/Message"), "You have signed out of Google.");
    StepSeconds(0.5f);
    Testing::Screenshot("account_signed_out");
    PushAccountId("");
    EXPECT_NO_THROW(NodeAt("Google/Login"));
}

TEST_F(AccountScreenTest, TheFinishShowsOnlyAfterTheSwap) {
    int swaps = 0;
    GameEvent::AddEventListener(Events::ChangeLocalArchieve, Owner::Run(), [&](const ArchieveInfo&) { ++swaps; });
    // This download fails before any swap, so the final count of one swap belongs to the second
    // attempt alone.
    ChooseTheCloudSave(); // There is nothing to download.
    ExpectFailureAndLeaveIt();

    WriteFileAtomically(cloudFile, cloudSave);
    ChooseTheCloudSave();
    ASSERT_TRUE(WaitFor([&] { return swaps > 0; }));
    // The Quit button is not there yet right after the swap; it comes with the 2.2 seconds stepped
    // below.
    EXPECT_ANY_THROW(NodeAt("Panel/Quit"));
    StepSeconds(2.2f);
    Testing::Screenshot("account_download");
    EXPECT_FALSE(Engine::IsQuitRequested());
    Tap("Panel/Quit");
    EXPECT_TRUE(Engine::IsQuitRequested());
    EXPECT_EQ(swaps, 1);
    EXPECT_EQ(CoinsAtNextStart(), cloudCoins);
}

TEST_F(AccountScreenTest, ASwapThatFailsHalfWayEndsTheRun) {
    takePictures = false;
    WriteFileAtomically(cloudFile, cloudSave);
    // Blocks the place of the backup's GUID, so the download succeeds and the swap then fails part
    // of the way.
    fs::create_directories(dataFolder.Path() / "_backup.guid" / "in the way");
    ChooseTheCloudSave();
    ExpectFailureAndLeaveIt();
    // A download that merely fails lets the game go on, as the test above shows. After a broken
    // swap the run has to end.
    EXPECT_TRUE(Engine::IsQuitRequested());
}

} // namespace
} // namespace GameLogic
