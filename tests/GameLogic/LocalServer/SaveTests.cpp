// That no failure, crash or sequence of requests costs the player the save, or anything in it.

#include "SmallWorld.h"

#include "GameLogic/LocalServer/LocalServer.h"
#include "GameLogic/LocalServer/NetworkRedrector.h"
#include "GameLogic/LocalServer/Storage/DataServiceEditor.h"
#include "GameLogic/LocalServer/Storage/SaveFile.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/GenConfig/TbGoods.h"
#include "GameProto/GenConfig/TbStoreSku.h"
#include "GameProto/Network/Routes.h"
#include "Platform/Core/Files.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Strings.h"
#include "Platform/Core/Time.h"
#include "Support/KilledChild.h"

#include <chrono>
#include <regex>

namespace Testing {
namespace {

using testing::HasSubstr;

// Plays requests against a local server whose disk can be made to fail, then compares the stored
// rows with those of an undisturbed run. EveryGrant supplies the sequence of actions and
// UndisturbedSaves the state expected after each; the tests break writes, kill the process, damage
// rows or move the clock in between. Tests that edit the file call Restart before the edit and
// Launch after it, so that the next start has to read what they wrote.
class Save : public SmallWorld {
protected:
    struct Action {
        std::string name;
        std::function<void()> run;
        /// The route on which a failure must be answered, if any.
        RouteType route = NO_ROUTE;
    };

    // The seasons must be open for the pass requests in EveryGrant to succeed. The console is
    // silenced because these tests provoke errors by the hundred; the destructor sets the level
    // back for whatever runs next in the process.
    Save() {
        OpenSeasons();
        Log::SetConsoleLevel(LogLevel::Off);
    }
    ~Save() override { Log::SetConsoleLevel(LogLevel::Warning); }

    /// Each kind of grant and of cost, in an order in which all of them succeed.
    std::vector<Action> EveryGrant() {
        // The closure copies the route and the text, since it runs long after this call has
        // returned. The route is stored as well, so that a test knows where the refusal has to
        // arrive.
        const auto request = [this](RouteType route, std::string text = {}) {
            return Action{TextName(route), [=, this] { Send(route, text); }, route};
        };
        // The order carries dependencies: level 1 is started, then finished, then its win is
        // claimed, and the piggy bank is filled before it is redeemed. A new action belongs where
        // it can succeed, and it must change the save, which UndisturbedSaves checks.
        return {
            {"code reward",
             [this] { Give("Counter {Diamond: 900} Goods {key: 700105 value: 200} Goods {key: 3 value: 2}"); }},
            {"code product", [this] { Redeem("vip"); }},
            {"remote mail",
             [this] { ReceiveMail("Emails {Id: 7 Reward {Counter {Coin: 500} Goods {key: 4 value: 1}}}"); }},
            request(CMD_ScrewLevelStart, "LevelId: 1"),
            request(CMD_ScrewUseGoods, "GoodsId: 1"),
            request(CMD_ScrewBuyTool, "configId: 1"),
            request(CMD_ScrewRevive, "ExitType: 2"),
            request(CMD_ScrewLevelFinish, "LevelId: 1 Success: true"),
            request(CMD_ScrewWinRewards, "LevelId: 1"),
            request(CMD_ScrewWinAdRewards, "LevelId: 1 DiamondRate: 20"),
            request(CMD_ScrewLevelFeature, "LevelId: 2"),
            request(CMD_ScrewLevelChest, "LevelId: 2"),
            request(CMD_GetDiamondForPiggy, "Num: 20"),
            {"piggy bank", [this] { Redeem("piggy1"); }},
            request(CMD_ClaimGalleryReward, "PageIndex: 1"),
            request(CMD_MailGetReward, "MailId: 1"),
            request(CMD_DaySign, "Day: 1"),
            request(CMD_LuckySpinDraw, "type: DiamondSpin"),
            request(CMD_FloatAdsReward),
            request(CMD_StoreBuy, "SlotId: 2"),
            request(CMD_StoreFiniteLiveGet),
            request(CMD_CollectionGetReward, "Ids: 1"),
            request(CMD_LevelPassGetReward, "GetRewardType: CollectAll"),
            request(CMD_FashionPassClaimReward, "Level: 1 Vip: 1"),
            request(CMD_FashionPassClaimReward, "Level: 4"),
            request(CMD_PlayerUnlockHead, "PlayerHeadId: 1"),
            request(CMD_BuyHouseAcc, "AccId: 3 BuyType: Buy_TYPE_DIAMOND"),
            request(CMD_BuyHumanAcc, "AccId: 2 BuyType: Buy_TYPE_DIAMOND"),
            request(CMD_DressTaskFinish, "TaskId: 11 SelectAccId: 3"),
            request(CMD_DressChapterFinish, "ChapterId: 1"),
        };
    }

    /// The save after the start and after each action, when nothing goes wrong. Leaves no save behind.
    std::vector<std::vector<std::string>> UndisturbedSaves() {
        Launch();
        // Parentheses give one element that holds the first dump. From here on saves[0] is the
        // state after the start and saves[i + 1] the state after action i, which is how the
        // failure test indexes it.
        std::vector saves(1, DumpSave());
        for (const Action& action : EveryGrant()) {
            action.run();
            saves.push_back(DumpSave());
            // An action that changed nothing would make the states before and after it equal, and
            // a lost write could no longer be told from a completed one.
            EXPECT_NE(saves.back(), saves[saves.size() - 2]) << action.name << " has no effect";
        }
        DeleteSave();
        return saves;
    }

    // Restart comes before the removal so that no running game still works with the file that goes
    // away.
    void DeleteSave() {
        Restart();
        std::filesystem::remove(SavePath());
    }

    // Compares the client with the rows that the server holds in memory, not with the file;
    // callers check the file separately. Equal item counts together with equal numbers for each
    // row also rule out an item that only the client has.
    void ExpectClientMatchesSave() {
        const SaveData& save = Server().Save();
        EXPECT_EQ(Counters().ShortDebugString(), save.player->ToProtoCounter().ShortDebugString());
        EXPECT_EQ(Client().GetScrewInfo()->levelid(), save.screwInfo->levelId);
        EXPECT_EQ(Client().GetBagInfo()->items_size(), save.bag.Count());
        for (const InventoryInfo& row : save.bag.All())
            EXPECT_EQ(Goods(row.IntId()), row.num) << row.ToString();
    }

    /// Rewrites the stored JSON of a row, replacing what matches `pattern`.
    void EditStoredRow(const std::string& table, int64_t id, const std::string& pattern, const std::string& with) {
        // The column holds enciphered text, so the row is deciphered, edited and enciphered again
        // with the same key. The result is a well-formed row with one wrong value, not unreadable
        // data.
        const std::vector<std::string> data = Sql(fmt::format("select Data from {} where Id = {}", table, id));
        ASSERT_THAT(data, testing::SizeIs(1)) << table << " " << id;
        const std::string before = Utils::Decrypt(data[0], Key);
        const std::string after = std::regex_replace(before, std::regex(pattern), with);
        // Catches a pattern that no longer matches, which would otherwise leave the row sound. An
        // ASSERT leaves only this helper; the calling test runs on with the failure recorded.
        ASSERT_NE(after, before) << pattern;
        Sql(fmt::format("update {} set Data = '{}' where Id = {}", table, Utils::Encrypt(after, Key), id));
    }

    /// Makes the save one of the version before the save recorded which rows it had made.
    void ForgetMadeRows() { EditStoredRow("PlayerInfo", 0, R"(,"Made":\{[^}]*\})", ""); }

    // Expects a start to fail with the given error, to keep the key out of the message, to send
    // the client nothing even after two seconds, and to leave each byte of the file alone. It ends
    // with Restart, so calls can follow one another and the file can be edited in between.
    void ExpectStartFailsLeavingTheFile(std::string_view error, const std::string& key = Key) {
        const std::string before = ReadFile(SavePath());
        EXPECT_FALSE(TryLaunch(key));
        EXPECT_THAT(LocalServer::Instance().InitError(), HasSubstr(error));
        EXPECT_THAT(LocalServer::Instance().InitError(), testing::Not(HasSubstr(key)));
        Pass(2);
        EXPECT_THAT(received, IsEmpty());
        Restart();
        // Compared inside EXPECT_TRUE because EXPECT_EQ would print both whole database files on a
        // mismatch.
        EXPECT_TRUE(ReadFile(SavePath()) == before);
    }
};

// Runs a shell command and returns its standard output; the exit status is dropped, so a failed
// command shows only as unexpected text. The caller does the quoting.
std::string OutputOf(const std::string& command) {
    const std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string output;
    // The character stays an int until it has been compared with EOF, because a char could not
    // tell byte 0xFF from the end of the output.
    for (int c; (c = fgetc(pipe.get())) != EOF;)
        output += static_cast<char>(c);
    return output;
}

// Reads the save with the sqlite3 and openssl command line tools instead of the game's own code,
// so a change that breaks both directions of the codec alike still shows. Both tools must be
// installed where the test runs.
TEST_F(Save, IsAnOrdinaryDatabaseOfEncipheredJson) {
    Launch();
    const std::string shell = fmt::format("sqlite3 '{}' ", SavePath().string());
    EXPECT_EQ(SplitWords(OutputOf(shell + ".tables")).size(), 25u);
    // The options fix the stored format: base64 on a single line, AES-256-CBC, and a key derived
    // from the passphrase with MD5. The digest has to be named because openssl's default differs
    // between versions.
    EXPECT_EQ(OutputOf(fmt::format("{} 'select Data from InventoryInfo where Id = 702001' | "
                                   "openssl enc -d -aes-256-cbc -md md5 -a -A -k {} 2>/dev/null",
                                   shell, Key)),
              R"({"Num":2,"Id":702001})");
}

TEST_F(Save, EveryRowReadsBackAsItWasWritten) {
    Launch();
    for (const Action& action : EveryGrant())
        action.run();
    // Joins the text of many parts of the save into one string, so that a field lost in writing or
    // reading shows as a difference. A new kind of row is covered only once it is added here.
    const auto state = [] {
        const SaveData& save = Server().Save();
        return save.player->ToProto().DebugString() + save.statistics->ToProto().DebugString() +
               save.screwInfo->ToProto().DebugString() + Server().StoreDataToProto().DebugString() +
               save.fashionPassInfo->ToProto().DebugString() + save.dressTaskTable->ToProto().DebugString() +
               save.playerGiftTable->ToProto().DebugString() + save.galleryInfo.Find(0)->ToProto().DebugString() +
               save.houseItems.Find(1)->ToProto().DebugString() + save.headFrameInfo->ToProto().DebugString();
    };
    const std::string before = state();
    // This start has to rebuild the state from the file, so the second string shows what was
    // stored and not what was left in memory.
    Launch();
    EXPECT_EQ(state(), before);
}

TEST(RowCodec, ForgivesCaseAndUnknownKeysButNoMisfit) {
    // The id comes from the row's own column, so 5 wins over the "Id":9 in the JSON. The
    // lower-case "title" still fills the title, the unknown key "Other" is passed over, and a null
    // description counts as absent.
    const auto mail = StringToObject<LocalMailInfo>(
        {5,
         R"({"title":"Hi","Id":9,"Other":1,"Desc":null,"Reward":{"Counter":{"Coin":3,"HasCoin":false},"Goods":{"7":2,"3":1}}})"},
        "");
    // The goods keep their order, in which they are shown.
    EXPECT_EQ(mail.ToProto().ShortDebugString(), R"(MailId: 5 Title: "Hi" Reward { Counter { Coin: 3 } )"
                                                 R"(Goods { key: 7 value: 2 } Goods { key: 3 value: 1 } })");
    // Empty text, an array, a cut-off object, a string, a fraction, and 2147483648, which is one
    // more than a 32-bit int can hold. Each must throw rather than be rounded, wrapped or read as
    // zero.
    for (const char* data : {"", "[]", "{", R"({"Num":"2"})", R"({"Num":2.5})", R"({"Num":2147483648})"})
        EXPECT_THROW(StringToObject<InventoryInfo>({1, data}, ""), SaveError) << data;
}

TEST_F(Save, FailedWriteOfAnyRequestChangesNothingAndIsAnswered) {
    const auto saves = UndisturbedSaves();
    // First a single write fails and the following ones would succeed, which catches code that
    // carries on after an error. Then all writes fail from the nth on, so the clean-up has to
    // manage without the disk too.
    for (const int failuresInARow : {1, TestDisk::ForGood}) {
        Launch();
        size_t done = 0;
        for (const Action& action : EveryGrant()) {
            // Moves the failure one write further each time, until the action ends before reaching
            // it. An action that makes three writes fails at nth 1, 2 and 3 and succeeds at 4, so
            // each of its writes has been the one that broke.
            for (int nth = 1;; ++nth) {
                SCOPED_TRACE(fmt::format("{}, write {}", action.name, nth));
                disk.Fail(nth, failuresInARow);
                action.run();
                // Mend lifts the fault and tells whether it struck. If it did not, the action has
                // gone through undisturbed and the loop is done.
                if (!disk.Mend())
                    break;
                ASSERT_EQ(DumpSave(), saves[done]);
                // A request gets exactly one answer, the error. Actions without a route must leave
                // the client with no message, or it would show a reward that the save does not
                // hold.
                ASSERT_EQ(received.size(), action.route == NO_ROUTE ? 0u : 1u);
                for (const auto& [route, reply] : received)
                    ASSERT_THAT(reply->ShortDebugString(), HasSubstr("ErrCode: Server_Error"));
                ExpectClientMatchesSave();
            }
            // Anything that the failures had left in memory would show here, as a refusal or a second payment.
            ASSERT_EQ(DumpSave(), saves[++done]) << action.name;
        }
        DeleteSave();
    }
}

TEST_F(Save, RefusalAfterAFailedWriteNamesItsRequest) {
    Launch();
    // The reply is an error, yet it must still carry the level and the outcome from the request,
    // so that the client can tell what was refused.
    disk.FillUp();
    const auto reply = Ask<S2C_ScrewLevelFinish>(CMD_ScrewLevelFinish, "LevelId: 1 Success: true");
    EXPECT_EQ(reply.errcode(), Server_Error);
    EXPECT_EQ(reply.levelid(), 1);
    EXPECT_TRUE(reply.success());
}

TEST_F(Save, RowThatCannotBeEncodedFailsTheWrite) {
    Launch();
    // The byte 0xFF never occurs in valid UTF-8, so the row cannot be turned into JSON. The name
    // must go back to empty in memory as well; if the bad value stayed, the sign-in below would
    // fail on the same row.
    C2LBridge::C2LHandler().SyncLoginUserName("not \xff text");
    EXPECT_EQ(Server().Player().Info().userName, "");
    EXPECT_EQ(Code(CMD_DaySign, "Day: 1"), Ok);
}

TEST_F(Save, FailedFirstStartCanBeTriedAgain) {
    int nth = 1;
    for (;; ++nth) {
        disk.Fail(nth);
        const bool started = TryLaunch();
        // The two must agree in both directions: a start that met a failed write may not report
        // success, and one that met none may not fail.
        ASSERT_EQ(started, !disk.Mend()) << "write " << nth;
        if (started)
            break;
        // Even the tables are gone, so creating them belongs to the same transaction as filling
        // them. A half-made file would look like a damaged save to the next start.
        ASSERT_THAT(Sql("select name from sqlite_master"), IsEmpty()) << "write " << nth;
    }
    // Guards the loop itself: if the faults stopped reaching the first start, it would succeed at
    // write 1 and the test would prove nothing.
    EXPECT_GT(nth, 50);
    EXPECT_EQ(Counters().coin(), 100);
}

TEST_F(Save, FailedWorkOfTheClockIsTriedAgain) {
    Launch();
    Send(CMD_DaySign, "Day: 1");
    // Starting the level takes one of the five lives, which gives the clock something to restore.
    Send(CMD_ScrewLevelStart, "LevelId: 1");
    disk.FillUp();
    // A day passes on a full disk. The restored life and the new day cannot be stored, so the
    // client hears nothing and still shows 4 lives.
    Pass(Day);
    EXPECT_THAT(received, IsEmpty());
    EXPECT_EQ(Counters().live(), 4);
    disk.Mend();
    // One second on a working disk is enough to catch up: the life returns in the client and in
    // the file, and day 2 can be signed. Had the failed attempt been taken as done, both would be
    // lost.
    Pass(1);
    EXPECT_EQ(Counters().live(), 5);
    EXPECT_EQ(SaveFile::ReadPlayer(SavePath(), Key)->live, 5);
    EXPECT_EQ(Code(CMD_DaySign, "Day: 2"), Ok);
}

TEST_F(Save, ProcessKilledAtAnyMomentLeavesWholeRequestsOnly) {
    using Clock = std::chrono::steady_clock;
    const auto saves = UndisturbedSaves();
    const auto playInChild = [&](std::optional<Clock::duration> killAfter) {
        // The first step is empty, so the start itself lies in the timed part and a kill can also
        // land while the tables are being made.
        return RunInChildAndKill(
            {},
            [&] {
                Launch();
                for (const Action& action : EveryGrant())
                    action.run();
            },
            killAfter);
    };

    const auto wholeRun = playInChild(std::nullopt);
    // The child must end in the same state as the run in this process, or comparing the later
    // wrecks with the saves would mean nothing.
    ASSERT_EQ(DumpSave(), saves.back());
    Random random(7);
    for (int round = 0; round < 40; ++round) {
        DeleteSave();
        // Range leaves out its upper end, so the kill comes after 0 to 999 thousandths of the time
        // that a whole run took. The seed repeats the fractions, but where the child stands at
        // that moment still varies.
        playInChild(wholeRun * random.Range(0, 1000) / 1000);
        // Looking at the save finishes the rollback. The game must manage that too, so it gets the wreck back.
        const TempFolder wreck;
        std::filesystem::copy(dataFolder.Path(), wreck.Path());
        const auto save = DumpSave();
        // No rows at all means that the kill came before the first start had committed. Anything
        // else must equal a state between two actions, never one from the middle of an action.
        ASSERT_TRUE(save.empty() || std::ranges::find(saves, save) != saves.end()) << "round " << round;
        std::filesystem::copy(wreck.Path(), dataFolder.Path(), std::filesystem::copy_options::overwrite_existing);
        Launch();
    }
}

TEST_F(Save, UnreadableSaveFailsTheStartAndStaysAsItIs) {
    Launch();
    Give("Counter {Coin: 5}");
    Restart();
    const std::string sound = ReadFile(SavePath());
    // With a wrong key the start must fail at the player's row and leave the file alone, so that
    // the right key still opens it.
    ExpectStartFailsLeavingTheFile("row 0 of PlayerInfo", "ffffffffffffffffffffffffffffffff");

    // Three ways for a row to be bad: text that is no cipher, an SQL null, and a row that
    // deciphers properly but has a list where a number belongs.
    for (const std::string& data :
         {std::string("'?'"), std::string("null"), "'" + Utils::Encrypt("{\"Num\":[]}", Key) + "'"}) {
        Sql("update InventoryInfo set Data = " + data + " where Id = 702002");
        ExpectStartFailsLeavingTheFile("row 702002 of InventoryInfo");
    }
    // Three ways for the whole file to be bad: cut in half, no database at all, and a stretch of
    // 4096 bytes overwritten behind an intact beginning. The last one opens like a sound database
    // and has to be found out later.
    for (const std::string& damaged : {sound.substr(0, sound.size() / 2), std::string(5000, 'x'),
                                       std::string(sound).replace(8192, 4096, 4096, '\x7f')}) {
        WriteFileAtomically(SavePath(), damaged);
        ExpectStartFailsLeavingTheFile("temp.db");
    }

    WriteFileAtomically(SavePath(), sound);
    // Here the file is sound and only the disk is full. The start fails all the same, and the
    // bytes must survive for a later try.
    disk.FillUp();
    ExpectStartFailsLeavingTheFile("full");
    disk.Mend();

    // The start does not depend on the rows of the economy log, so damage there must not lock the
    // player out. The coins are the initial 100 and the 5 given above.
    Sql("update LogBatchItemTable set Data = '?'");
    Launch();
    EXPECT_EQ(Counters().coin(), 105);
}

TEST_F(Save, ReadOnlyFolderFailsTheStart) {
    namespace fs = std::filesystem;
    Launch();
    Restart();
    // Permissions do not bind root, so a test that runs as root plays as nobody.
    const bool isRoot = geteuid() == 0;
    // The save and the assets are opened to everybody, so that the folder's missing write
    // permission is the only obstacle left for the other user.
    fs::permissions(assetFolder.Path(), fs::perms::all);
    fs::permissions(SavePath(), fs::perms::all);
    // SQLite keeps its rollback journal next to the database, so a folder that forbids new files
    // stops writes even though the database file itself is writable.
    fs::permissions(dataFolder.Path(), fs::perms(0555));
    const std::string before = ReadFile(SavePath());
    // The start is done by hand instead of through TryLaunch, because the switch of user has to
    // enclose Init and nothing else.
    TableMgr::Init();
    std::string shown;
    LocalServer::Instance().startFailed.Connect(Owner::Run(), [&](const std::string& error) { shown = error; });
    // Only the effective user changes; the real one stays root, which is what allows the switch
    // back after Init. For an ordinary user the first half is true and seteuid is not called.
    ASSERT_TRUE(!isRoot || seteuid(65534) == 0);
    EXPECT_FALSE(LocalServer::Instance().Init(Key, 0));
    ASSERT_TRUE(!isRoot || seteuid(0) == 0);
    fs::permissions(dataFolder.Path(), fs::perms::owner_all);
    EXPECT_THAT(shown, HasSubstr("readonly"));
    EXPECT_TRUE(ReadFile(SavePath()) == before);
    // The same call succeeds once the folder is writable, so the failed start has left nothing
    // behind that blocks the next.
    EXPECT_TRUE(LocalServer::Instance().Init(Key, 0));
}

TEST_F(Save, OneFromBeforeTheRecordOfMadeRowsHasWhatItLacksMadeAndRecorded) {
    Launch();
    Win(1);
    Restart();
    // The record must go before the rows do. With it in place, the deletions below would be
    // reported as damage.
    ForgetMadeRows();
    Sql("drop table LuckySpinInfo");
    Sql("delete from DaySignInfo");
    Sql("delete from LevelPassReward where Id = 2");
    Launch();
    EXPECT_EQ(Client().GetScrewInfo()->levelid(), 2);
    EXPECT_EQ(Code(CMD_DaySign, "Day: 1"), Ok);
    EXPECT_THAT(Sql("select count(*) from LuckySpinInfo"), ElementsAre("1"));
    // The missing table and the missing sign-in row are made again, but this row is not: it stays
    // away, and the start accepts that.
    EXPECT_THAT(Sql("select count(*) from LevelPassReward where Id = 2"), ElementsAre("0"));

    // From now on the save knows what it has.
    Restart();
    Sql("delete from LevelPassReward where Id = 3");
    ExpectStartFailsLeavingTheFile("temp.db is damaged: it has no LevelPassReward row 3");
    // Row 3 of LevelPassReward is still missing at this point, so the expected message also shows
    // that the lucky spin row is checked before it.
    Sql("delete from LuckySpinInfo");
    ExpectStartFailsLeavingTheFile("temp.db is damaged: it has no LuckySpinInfo row");
}

TEST_F(Save, OneFromBeforeTheRecordOfTheTablesOfManyRowsHasThemRecordedAtItsStart) {
    Launch();
    Win(1);
    Restart();
    // Takes only the lists of these tables out of the record and leaves the rest of it. The raw
    // string needs its own delimiter, since the pattern contains a parenthesis followed by a
    // quote, which would end a plain one.
    EditStoredRow("PlayerInfo", 0, R"re(,"(InventoryInfo|Local\w+|CollectionInfo|GalleryInfo)":\[[^\]]*\])re", "");
    // With no list that names it, the lost gallery row must not stop the next start. That start
    // records what is there, so the house row deleted afterwards is missed.
    Sql("delete from GalleryInfo");
    Launch();
    Restart();
    Sql("delete from LocalHouseItem");
    ExpectStartFailsLeavingTheFile("temp.db is damaged: it has no LocalHouseItem row 1");
}

TEST_F(Save, RowsThatPlayRemovesAreNoLongerExpected) {
    Launch();
    Server().Transact([&] { Server().SaveLocalEmails(1006, "", std::nullopt); });
    ASSERT_EQ(Code(CMD_MailGetReward, "MailId: 1"), Ok);
    Restart();
    Launch(); // which clears the mail that has been read
    EXPECT_THAT(Sql("select count(*) from LocalMailInfo"), ElementsAre("0"));
    Restart();
    // Succeeds only if clearing the mail also took it out of the record; otherwise the start would
    // look for a row that play itself had removed.
    Launch();

    // A table that holds as many rows as a start reads may hold more in the file, whose loss cannot be told.
    std::string list;
    // 1001 mails are one more than the 1000 that a start reads.
    for (int id = 1; id <= 1001; ++id)
        list += fmt::format("Emails {{Id: {}}} ", id);
    ReceiveMail(list);
    Restart();
    Launch();
    EXPECT_EQ(Server().Save().mails.Count(), 1000);
}

TEST_F(Save, RowOfAFeatureThatOpensLaterIsMadeThenAndKeptFromThen) {
    WriteTable("TbGameFunc", R"([{"Id": 56}])"); // The season pass, not open yet.
    Launch();
    Restart();
    ASSERT_THAT(Sql("select count(*) from LocalFashionPassInfo"), ElementsAre("0"));
    // The second start finds no season row either and must not call that damage, because the row
    // was never made.
    Launch();
    Restart();
    OpenSeasons();
    Launch();
    EXPECT_EQ(Client().GetFashionPassInfo()->info().passid(), "2025-1-13");
    Restart();
    // The same absence that was fine while the season was closed is damage now, since the start
    // above has made the row and recorded it.
    Sql("delete from LocalFashionPassInfo");
    ExpectStartFailsLeavingTheFile("temp.db is damaged: it has no LocalFashionPassInfo row");
}

TEST_F(Save, ValuesThatNoPlayMakesAreDamage) {
    // Each case puts one impossible number into one row, and the error has to name the field, the
    // row and the value. A new check on loaded values gets its case here.
    const struct {
        const char* table;
        int64_t id;
        const char* pattern;
        const char* with;
        const char* error;
    } cases[] = {
        {"PlayerInfo", 0, R"("Coin":\d+)", R"("Coin":-5)", "Coin of row 0 of PlayerInfo is -5"},
        {"PlayerInfo", 0, R"("Diamond":\d+)", R"("Diamond":-1)", "Diamond of row 0 of PlayerInfo is -1"},
        {"InventoryInfo", 702001, R"("Num":\d+)", R"("Num":-3)", "Num of row 702001 of InventoryInfo is -3"},
        {"LuckySpinInfo", 0, R"("UseAdCount":\d+)", R"("UseAdCount":-100)",
         "UseAdCount of row 0 of LuckySpinInfo is -100"},
        {"LuckySpinInfo", 0, R"("UseDiamondCount":\d+)", R"("UseDiamondCount":-5)",
         "UseDiamondCount of row 0 of LuckySpinInfo is -5"},
        {"DaySignInfo", 0, R"("SignedIn":\d+)", R"("SignedIn":100000)", "SignedIn of row 0 of DaySignInfo is 100000"},
        {"PlayerStatistics", 0, R"("MailCount":\d+)", R"("MailCount":-2)",
         "MailCount of row 0 of PlayerStatistics is -2"},
        {"LocalScrewInfo", 0, R"("LevelId":\d+)", R"("LevelId":-5)",
         "LevelId of row 0 of LocalScrewInfo is -5, a level that the game does not have"},
        {"LocalScrewInfo", 0, R"("LevelId":\d+)", R"("LevelId":99999)",
         "LevelId of row 0 of LocalScrewInfo is 99999, a level that the game does not have"},
        {"LocalScrewInfo", 0, R"("LevelId":\d+)", R"("LevelId":4)",
         "LevelId of row 0 of LocalScrewInfo is 4, a level that the game does not have"},
        {"LocalScrewInfo", 0, R"("WinningStreak":\d+)", R"("WinningStreak":-1)",
         "WinningStreak of row 0 of LocalScrewInfo is -1"},
        {"LocalLogBatchTable", 1, R"("LogId":\d+)", R"("LogId":-7)", "LogId of row 1 of LocalLogBatchTable is -7"},
        {"LocalStoreDataTable", 0, R"("FiniteLiveGetTimes":\d+)", R"("FiniteLiveGetTimes":-1)",
         "FiniteLiveGetTimes of row 0 of LocalStoreDataTable is -1"},
        {"LocalFashionPassInfo", 1, R"("pt":\d+)", R"("pt":-4)", "pt of row 1 of LocalFashionPassInfo is -4"},
    };
    Launch();
    Restart();
    for (const auto& [table, id, pattern, with, error] : cases) {
        SCOPED_TRACE(error);
        // A copy for each case, put back at the end of the round, so that no start ever meets two
        // wrong values and reports the other one.
        const std::string sound = ReadFile(SavePath());
        EditStoredRow(table, id, pattern, with);
        ExpectStartFailsLeavingTheFile(std::string("temp.db is damaged: ") + error);
        WriteFileAtomically(SavePath(), sound);
    }
    // What play does make: every bit of the settings, and a level that found no board to borrow.
    EditStoredRow("PlayerInfo", 0, R"("Setting":\d+)", R"("Setting":-9223372036854775808)");
    // Minus one is refused as a winning streak above but is a legal value here, so a blanket check
    // against negative numbers would lock out sound saves.
    EditStoredRow("LocalScrewInfo", 0, R"("ReuseLevel":\d+)", R"("ReuseLevel":-1)");
    Launch();
    EXPECT_EQ(Counters().coin(), 100);
}

TEST_F(Save, StartedSaveThatLacksARowThatItHasMadeIsDamaged) {
    // The rows of every start, then those that the save's record names.
    for (const std::string table :
         {"PlayerInfo", "LocalScrewInfo", "LocalLogBatchTable", "PlayerStatistics", "HeadFrameInfo",
          "LocalStoreDataTable", "LocalPlayerGiftTable", "LocalDressTaskTable", "LocalHouseInfo", "LocalHumanInfo",
          "LocalFashionPassInfo", "DaySignInfo", "LuckySpinInfo", "LocalPiggyBankInfo"}) {
        SCOPED_TRACE(table);
        Launch();
        Win(1);
        Win(2); // opens the piggy bank
        Restart();
        Sql("delete from " + table);
        ExpectStartFailsLeavingTheFile(fmt::format("temp.db is damaged: it has no {} row", table));
        // The failed start has left the file as it was, so the same save can now lose the whole
        // table. A missing table must read like a missing row and not be quietly created again.
        Sql("drop table " + table);
        ExpectStartFailsLeavingTheFile(fmt::format("temp.db is damaged: it has no {} row", table));
        DeleteSave();
    }
    Launch();
    Restart();
    Sql("delete from LevelPassReward where Id = 2");
    ExpectStartFailsLeavingTheFile("temp.db is damaged: it has no LevelPassReward row 2");
    DeleteSave();

    // Of the other tables of many rows, every row that the save holds: a lost gallery page would pay its reward again.
    Launch();
    // These steps put a row into the tables tried below: the claim stores the gallery page, the
    // goods fill the inventory and the mail brings row 1.
    Win(1);
    ASSERT_EQ(Code(CMD_ClaimGalleryReward, "PageIndex: 1"), Ok);
    Give("Goods {key: 2 value: 1}");
    ReceiveMail("Emails {Id: 7 Reward {Counter {Coin: 500}}}");
    Restart();
    const std::string sound = ReadFile(SavePath());
    // The first entry spells out std::pair to give the braces after it their type. Ids differ by
    // table, so each one names a row that the save holds by now.
    for (const auto& [table, id] : {std::pair{"InventoryInfo", 2},
                                    {"InventoryInfo", 702001},
                                    {"LocalHouseItem", 1},
                                    {"LocalHumanItem", 1},
                                    {"CollectionInfo", 2},
                                    {"GalleryInfo", 0},
                                    {"LocalMailInfo", 1}}) {
        SCOPED_TRACE(table);
        Sql(fmt::format("delete from {} where Id = {}", table, id));
        ExpectStartFailsLeavingTheFile(fmt::format("temp.db is damaged: it has no {} row {}", table, id));
        WriteFileAtomically(SavePath(), sound);
    }
    DeleteSave();

    // A file that holds no row at all has not been started yet.
    Launch();
    Restart();
    // The tables stay and only their rows go. With no row left there is nothing to contradict, so
    // the start begins a new game with its 100 coins.
    for (const std::string& table : Sql("select name from sqlite_master where type = 'table'"))
        Sql("delete from " + table);
    Launch();
    EXPECT_EQ(Counters().coin(), 100);
}

TEST_F(Save, EconomyLogCarriesOnFromItsLargestEntry) {
    Launch();
    Give("Counter {Coin: 5}");
    Give("Counter {Coin: 6}");
    const std::vector<std::string> entries = Sql("select Id from LogBatchItemTable order by Id");
    ASSERT_THAT(entries, testing::SizeIs(2));
    Restart();
    // A counter that has fallen behind its entries, as an old version or a restored copy may leave it.
    Sql("update LocalLogBatchTable set Data = '" + Utils::Encrypt(R"({"LogId":0,"ColUp":0})", Key) + "'");
    Launch();
    Give("Counter {Coin: 7}");
    const auto after = Sql("select Id from LogBatchItemTable order by Id");
    EXPECT_THAT(after, ElementsAre(entries[0], entries[1], std::to_string(std::stoll(entries[1]) + 1)));
    // The entry of the second gift still has its own content, so the new one was added and not
    // written over it.
    EXPECT_THAT(DumpSave(), testing::Contains(HasSubstr(R"("Dv":6)")));
}

TEST_F(Save, MissingOrEmptySaveOfADeviceThatHasPlayedIsNotMadeAnew) {
    const auto start = [] {
        TableMgr::Init();
        // Tells the start that this device has had a save before. That turns a missing or empty
        // file from a first start into a loss.
        return LocalServer::Instance().Init(Key, 0, LocalServer::SaveHistory::Played);
    };
    Restart();
    EXPECT_FALSE(start());
    EXPECT_THAT(LocalServer::Instance().InitError(), HasSubstr("temp.db is missing"));
    EXPECT_TRUE(LocalServer::Instance().SaveIsLost());
    // SQLite creates a missing file when it opens one for writing. The check has to come before
    // that, or the next start would find an empty file instead of none.
    EXPECT_FALSE(std::filesystem::exists(SavePath()));

    // To SQLite a file of no bytes is a valid empty database, so opening it raises no error and
    // the game has to notice by itself.
    WriteFileAtomically(SavePath(), "");
    EXPECT_FALSE(start());
    EXPECT_THAT(LocalServer::Instance().InitError(), HasSubstr("temp.db is empty"));
    EXPECT_EQ(std::filesystem::file_size(SavePath()), 0u);

    // One with rows but no player is damaged rather than lost.
    Launch();
    Restart();
    // The other tables still have their rows, so the start fails without calling the save lost:
    // there is something left to rescue.
    Sql("delete from PlayerInfo");
    EXPECT_FALSE(start());
    EXPECT_FALSE(LocalServer::Instance().SaveIsLost());

    // Nor does anything else stop a device that has never played.
    std::filesystem::remove(SavePath());
    WriteFileAtomically(SavePath(), "");
    Launch();
    EXPECT_EQ(Counters().coin(), 100);
    Restart();
    EXPECT_TRUE(start());
}

TEST_F(Save, FilesAreMadeForTheOwnerAloneInAnOpenFolder) {
    namespace fs = std::filesystem;
    // The folder lets other users in and list it, so only the modes of the files themselves keep
    // the contents private.
    fs::permissions(dataFolder.Path(), fs::perms(0755));
    Launch();
    Send(CMD_DaySign, "Day: 1"); // So that a journal comes and goes.
    const auto log = dataFolder.Path() / "game.log";
    Log::SetFile(log);
    Log::Info("written");
    for (const fs::path& file : {SavePath(), log})
        EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write)
            << file;
    // The log outlives this test, so it is detached from a file in the test's temporary folder.
    Log::SetFile({});
}

TEST_F(Save, ClockSetBackBringsNoDayRoundAgain) {
    Launch();
    ASSERT_EQ(Code(CMD_DaySign, "Day: 1"), Ok);
    const int coins = Counters().coin();
    // Backwards at a start, and while the game runs.
    for (const auto& turnBack : std::vector<std::function<void()>>{[&] { Launch(-Day); }, [&] { Pass(-3 * Day); }}) {
        turnBack();
        EXPECT_NE(Code(CMD_DaySign, "Day: 2"), Ok);
        Pass(Day / 2);
        Launch();
        EXPECT_NE(Code(CMD_DaySign, "Day: 2"), Ok);
        // Back to the day that was counted last, which is not new either.
        WallClock::Shift(Utils::GetTimestampDayEndTime(Server().Player().Info().lastDayChangeAt) - Now() - 1);
        Launch();
        EXPECT_NE(Code(CMD_DaySign, "Day: 2"), Ok);
    }
    EXPECT_EQ(Counters().coin(), coins);
    Pass(1); // Forward into a new day, which counts at once.
    EXPECT_EQ(Code(CMD_DaySign, "Day: 2"), Ok);
}

TEST_F(Save, AnsweredRequestOutlastsAPowerCut) {
    Launch();
    EXPECT_EQ(Code(CMD_DaySign, "Day: 1"), Ok);
    Restart();
    // The request has been answered, so its coin must already be on the disk in a form that
    // survives the cut: 100 and the 1 paid for day 1.
    disk.CutPower();
    Launch();
    EXPECT_EQ(Counters().coin(), 101);
}

TEST_F(Save, CommitCountsWhenOnlyTheSyncOfTheFolderFails) {
    Launch();
    // By the time the folder is synced the commit stands in the file. Answering with an error
    // would make the client and the save disagree about a reward that has been paid.
    disk.FailFolderSyncs();
    EXPECT_EQ(Code(CMD_DaySign, "Day: 1"), Ok);
    // True means that the fault did strike, so the Ok above was given in spite of it. The chest
    // then adds 50 to the 101 coins, which shows that the store still works.
    EXPECT_TRUE(disk.Mend());
    EXPECT_EQ(SaveFile::ReadPlayer(SavePath(), Key)->coin, 101);
    EXPECT_EQ(Code(CMD_ScrewLevelChest, "LevelId: 2"), Ok);
    EXPECT_EQ(SaveFile::ReadPlayer(SavePath(), Key)->coin, 151);
}

TEST_F(Save, IdleGameWritesNothingAndItsActiveTimeGoesWithTheNextWrite) {
    // The four occasions that must carry the active time along: a request, a pause, a close and a
    // restart.
    const std::function<void()> writes[] = {[&] { Send(CMD_ScrewLevelFinish, "LevelId: 1"); },
                                            [&] { engine->SetPaused(true); },
                                            [] { LocalServer::Instance().CloseAndReset(); }, [&] { Restart(); }};
    for (const auto& write : writes) {
        SCOPED_TRACE(&write - writes);
        Launch();
        Send(CMD_ScrewLevelStart, "LevelId: 1"); // So that a life is on its way.
        // The fault serves as a detector here: Mend returns false only if nothing was written
        // during the five seconds. They pass one by one so that the work of each second gets its
        // turn.
        disk.Fail(1);
        for (int second = 0; second < 5; ++second)
            Pass(1);
        EXPECT_FALSE(disk.Mend());
        write();
        EXPECT_EQ(SaveFile::ReadPlayer(SavePath(), Key)->lastActiveTime, Now());
    }
}

TEST_F(Save, RequestOfTheLastFrameIsSavedOnPauseAndQuit) {
    // Only queues the message. Without a Pump the request is still waiting when the game is paused
    // or started anew, as it would be in the last frame.
    const auto report = [](const char* win) {
        NetworkManager::SendMessage(CMD_ScrewLevelFinish, FromText<C2S_ScrewLevelFinish>(win));
    };
    Launch();
    report("LevelId: 1 Success: true");
    engine->SetPaused(true);
    EXPECT_THAT(DumpSave(), testing::Contains(HasSubstr(R"({"LevelId":2,)")));
    report("LevelId: 2 Success: true");
    // The second report is also still queued when this launch ends the running game, so reaching
    // level 3 shows that quitting handles the queue before it closes the save.
    Launch();
    EXPECT_EQ(Client().GetScrewInfo()->levelid(), 3);
}

TEST_F(Save, PushesOfAUnitStartedByAListenerFollowThoseOfTheUnitBefore) {
    Launch();
    // The listener starts a second unit while the first is finishing. The first takes 100 diamonds
    // to 70 and the second to 71; if their pushes went out in the opposite order, the client would
    // be left showing 70.
    Server().Transact([] {
        Server().Work().AfterCommit([] { C2LBridge::C2LHandler().AddDiamond(1, UsageCommon, ""); });
        Server().PayDiamonds(30, UsageCommon);
    });
    Pump();
    EXPECT_EQ(Counters().diamond(), 71);
}

TEST_F(Save, ChangeOutsideAUnitOfWorkIsWrittenOnPauseCloseAndQuit) {
    const std::function<void()> endings[] = {[&] { engine->SetPaused(true); },
                                             [] { LocalServer::Instance().CloseAndReset(); }, [&] { Restart(); }};
    // Grows with each round, so a value that an earlier ending had stored cannot pass for the one
    // expected now.
    int64_t setting = 0;
    for (const auto& end : endings) {
        Launch();
        // Made outside Transact, so no commit follows the change and the ending alone must write
        // it.
        Server().Player().UpdateSetting(++setting);
        end();
        EXPECT_EQ(SaveFile::ReadPlayer(SavePath(), Key)->setting, setting);
    }
}

TEST_F(Save, ResetDropsAllStateAndQueuedRequests) {
    Launch();
    ReceiveMail("Emails {Id: 7}");
    // Left in the queue on purpose. If the reset kept it, the Pump below would sign in the new
    // game and pay a coin, giving 101 instead of 100.
    NetworkManager::SendMessage(CMD_DaySign, FromText<C2S_DaySign>("Day: 1"));
    LocalServer::Instance().CloseAndReset();
    std::filesystem::remove(SavePath());
    ASSERT_TRUE(LocalServer::Instance().Init(Key, 0));
    Pump();
    EXPECT_EQ(Counters().coin(), 100);
    EXPECT_THAT(Client().GetMailListInfo()->info().mails(), IsEmpty());
}

TEST_F(Save, CopyIsDecipheredWholeOrNotAtAll) {
    Launch();
    const auto copy = dataFolder.Path() / "copy.db";
    SaveFile::Snapshot(SavePath(), copy);
    EXPECT_THROW(SaveFile::ReadPlayer(copy, "another key"), SaveError);
    EXPECT_THROW(DataServiceEditor(copy).Decrypt("another key"), SaveError);
    // Comes after the failed attempt to decipher with the wrong key and shows that it has not
    // changed a single row of the player's: the right key still reads the copy.
    EXPECT_EQ(SaveFile::ReadPlayer(copy, Key)->coin, 100);
    DataServiceEditor(copy).Decrypt(Key);
    EXPECT_EQ(SaveFile::ReadPlayer(copy, "")->coin, 100);
    // A file that does not exist is no error: the result is empty, whereas a wrong key throws.
    EXPECT_FALSE(SaveFile::ReadPlayer(dataFolder.Path() / "none.db", Key));
}

/// Fills a request with values that mostly name something in the tables, and sometimes lie at the ends of the range.
void FillAtRandom(NetMessage& request, Random& random, const std::vector<int>& ids) {
    using Field = google::protobuf::FieldDescriptor;
    const auto number = [&] {
        constexpr int Extremes[] = {-1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
        // Out of 20 draws one gives an extreme, eleven give 0 to 6, and eight give an entry of
        // ids, which must therefore not be empty. Range leaves out its upper end, so the indexes
        // stay inside both arrays.
        const int kind = random.Range(0, 20);
        return kind == 0   ? Extremes[random.Range(0, 3)]
               : kind < 12 ? random.Range(0, 7)
                           : ids[random.Range(0, static_cast<int>(ids.size()))];
    };
    const auto& access = *request.GetReflection();
    for (int i = 0; i < request.GetDescriptor()->field_count(); ++i) {
        const Field* field = request.GetDescriptor()->field(i);
        if (field->is_repeated()) {
            // Takes repeated fields to be int32. Protobuf's reflection aborts the process when the
            // accessor does not fit the field, so a request with another repeated type needs a
            // branch of its own.
            for (int count = random.Range(0, 3); count > 0; --count)
                access.AddInt32(&request, field, number());
        } else if (field->type() == Field::TYPE_INT32) {
            access.SetInt32(&request, field, number());
        } else if (field->type() == Field::TYPE_INT64) {
            access.SetInt64(&request, field, number());
        } else if (field->type() == Field::TYPE_BOOL) {
            access.SetBool(&request, field, random.Range(0, 2));
        } else if (field->type() == Field::TYPE_ENUM) {
            // Passes plain numbers from 0 to 5, which may include some that the enum does not
            // declare; the server has to cope with those too.
            access.SetEnumValue(&request, field, random.Range(0, 6));
        } else {
            // Whatever is left is treated as a string of up to two letters. A nested message or a
            // floating-point field would land here as well and abort.
            access.SetString(&request, field, std::string(random.Range(0, 3), 'a'));
        }
    }
}

class RandomRequests : public Save, public testing::WithParamInterface<bool> {};

TEST_P(RandomRequests, KeepClientAndSaveInStep) {
    // Has to happen before Launch, which reads the tables. Without the folder of small ones the
    // game plays with those that it ships.
    if (const bool shippedTables = GetParam(); shippedTables)
        std::filesystem::remove_all(assetFolder.Path() / "Configs");
    Launch();
    // Starts from a few fixed ids and adds the offers in the store and all goods, so that many
    // random requests get past the first lookup and reach the code behind it.
    std::vector<int> ids{11, 12, 13, 90001, 702001};
    for (const auto& offer : Client().GetStoreData()->infolist())
        ids.push_back(offer.slotid());
    const auto& goods = TableMgr::Table().TbGoods().DataList();
    std::ranges::transform(goods, std::back_inserter(ids), &DRGoods::Id);
    std::vector<const Route*> routes;
    for (const Route& route : AllRoutes())
        if (route.id > RouteSplit && route.request)
            routes.push_back(&route);

    Random random(11);
    const auto pick = [&](const auto& list) { return list[random.Range(0, static_cast<int>(list.size()))]; };
    // Stops at the first failure, because the turns after it would only repeat the same
    // disagreement. The trace names the turn and the request that led to it.
    for (int turn = 0; turn < 5000 && !HasFailure(); ++turn) {
        const Route& route = *pick(routes);
        const std::unique_ptr<NetMessage> request(route.request->New());
        FillAtRandom(*request, random, ids);
        SCOPED_TRACE(fmt::format("turn {}: {} {}", turn, TextName(route.id), request->ShortDebugString()));
        // On every 17th turn one of the first eleven writes is set to fail. A request with fewer
        // writes never meets the fault, and Mend clears it before anything else happens.
        if (turn % 17 == 0)
            disk.Fail(random.Range(1, 12));
        Send(route.id, *request);
        disk.Mend();

        // Of 400 values, 2 restart the game up to three days later, 12 move the clock by -6 to 23
        // hours, 4 give or take goods, 1 redeems a product and 6 win the current level. The other
        // 375 do nothing.
        if (const int event = random.Range(0, 400); event < 2)
            Launch(random.Range(0, 3 * Day));
        else if (event < 14)
            Pass(random.Range(-6, 24) * 3600);
        else if (event < 18)
            Give(fmt::format("Goods {{key: {} value: {}}}", pick(ids), random.Range(-20, 40)));
        else if (event < 19)
            Redeem(pick(TableMgr::Table().TbStoreSku().DataList()).Id);
        else if (event < 25)
            Win(Client().GetScrewInfo()->levelid());

        ExpectClientMatchesSave();
        const PlayerCounter counters = Counters();
        // The smallest of the five counters stands for all of them: if it is not negative, none
        // is.
        EXPECT_GE(std::min({counters.coin(), counters.diamond(), counters.live(), counters.exp(), counters.heart()}),
                  0);
        for (const BagItem& item : Client().GetBagInfo()->items())
            EXPECT_GE(item.count(), 0);
        // The file is read back only every hundredth turn, and it must then match the player that
        // the server holds in memory, failed writes included.
        if (turn % 100 == 0) {
            EXPECT_EQ(SaveFile::ReadPlayer(SavePath(), Key)->ToString(), Server().Player().Info().ToString());
        }
    }
}

// Runs the whole sequence twice, once with the small tables and once with the shipped ones, and
// gives each run a readable name.
INSTANTIATE_TEST_SUITE_P(Save, RandomRequests, testing::Bool(),
                         [](const auto& info) { return info.param ? "ShippedTables" : "SmallTables"; });

} // namespace
} // namespace Testing
