// The screens behind the settings that need a game server or the device's services.

#include "GameLogic/Analytics/Recorder.h"
#include "GameLogic/Framework/UIExtension/UIExtension.h"
#include "GameLogic/Framework/UiMgr/UiMgr.h"
#include "GameLogic/SDK/RemoteConfigManager.h"
#include "GameLogic/Settings/FeedbackHelper.h"
#include "GameLogic/Settings/HeadFrameHelper.h"
#include "GameLogic/Settings/UIScoreGuide.h"
#include "GameLogic/Utility/NameDetection.h"
#include "GameMain/DeploymentSettings.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/GenConfig/TbUserHead.h"
#include "Platform/Core/Files.h"
#include "Platform/Core/Time.h"
#include "Platform/Host/Shell.h"
#include "Platform/Text/Localization.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/InputField.h"
#include "Support/GameLogic/ConnectedTest.h"
#include "Support/GameLogic/ServicesTest.h"
#include "Support/Screenshot.h"
#include "Support/StoreSyncs.h"

namespace GameLogic {
namespace {

using enum EUIFormType;
using Rating = GameLogic::UIScoreGuide;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::StartsWith;

// Takes the place of the device's shell: nothing leaves the test, and what the game copies or
// opens can be read back. Open reports success, so the game carries on as if the link had been
// shown.
struct RecordingShell final : Shell {
    std::string ReadClipboard() override { return clipboard; }
    void WriteClipboard(const std::string& text) override { clipboard = text; }
    bool Open(const std::string& url) override {
        opened.push_back(url);
        return true;
    }

    std::string clipboard;
    std::vector<std::string> opened;
};

class SettingScreenTest : public ConnectedTest {
protected:
    // The engine belongs to the base class and would outlive the members below. Resetting it here,
    // before they are destroyed, keeps a running game from reaching a shell or server that is
    // gone.
    ~SettingScreenTest() override { engine.reset(); }

    // Starts the game against the test's own server. The addresses and the shell are in place
    // before StartUp, so they hold from the first frame. A test may call it again to start the
    // game anew, as the mail and rating tests do.
    void Launch() {
        Deploy(http.Address());
        Shell::Attach(shell);
        EditDeployment().supportAddress = "help@example.org";
        EditDeployment().storePageUrl = "https://example.org/store";
        StartUp();
        LocalSave::SetMustGuideFinishMark();
        Settle();
    }

    static void Type(std::string_view path, std::string_view text) {
        NodeAt(path)->GetComponent<InputField>()->SetText(text);
    }

    static std::string Toast() { return NodeAt("UIToast")->GetComponentInChildren<Text>()->GetText(); }

    // Taps at every poll, not once, until the popup is gone, so a tap that comes too early costs
    // nothing. A failed ASSERT leaves this helper alone; the calling test runs on.
    void CollectRewardPopup() {
        ASSERT_TRUE(AwaitForm(UISimpleReward));
        ASSERT_TRUE(WaitFor([&] {
            TapAt({540, 60});
            return !UIExtension::IsExist(UISimpleReward);
        }));
    }

    Testing::HttpPeer http;
    RecordingShell shell;
};

TEST_F(SettingScreenTest, ARedeemCodePaysOnlyWhatTheServerGrants) {
    Launch();
    const int coins = Coins();
    // Plays one full attempt: sets the server's answer, opens the form, enters the code and waits
    // for the loading screen to go. Its return means that the answer has been dealt with.
    const auto redeem = [&](Testing::HttpPeer::Answer answer) {
        http.On("/v1/shop_code_exchange", std::move(answer));
        OpenForm(UICDKey);
        Type("UICDKey(Clone)/Panel/Entry/Input", " Wool 25");
        Tap("UICDKey(Clone)/Panel/Entry/Confirm");
        ASSERT_TRUE(WaitFor([] { return !UIExtension::IsExist(UILoading); }));
    };

    // Five ways to pay nothing: two failed requests, an error code beside an otherwise payable
    // reward, a reward type without its reward, and an item that is not known. The key "rewrard"
    // is spelled as the game reads it; the paying answer further down uses the same spelling.
    const Testing::HttpPeer::Answer refusals[] = {
        {.data = "{}", .errorCode = 7},
        {.status = 500},
        {R"({"errCode": 2, "type": 1, "rewrard": {"counter": {"coin": 5}}})"},
        {R"({"type": 1})"},
        {R"({"type": 2, "sku": "unknown"})"},
    };
    for (const auto& refusal : refusals) {
        SCOPED_TRACE(refusal.data);
        // The refusals share one message. Replacing the toast first proves that this round showed
        // it, not the one before.
        UiMgr::Toast("");
        redeem(refusal);
        EXPECT_EQ(Toast(), Localization::Translate("setting_code_content5"));
        EXPECT_TRUE(UIExtension::HasUIForm(UICDKey));
    }
    EXPECT_EQ(Coins(), coins);
    // A report is sent for a code that paid, so five refusals must leave none.
    EXPECT_TRUE(http.Received("/v1/shop_code_report").empty());

    http.On("/v1/shop_code_report", {"{}"});
    redeem({R"({"type": 1, "rewrard": {"counter": {"coin": 250}}, "statcId": "receipt"})"});
    CollectRewardPopup();
    EXPECT_EQ(Coins(), coins + 250);
    EXPECT_FALSE(UIExtension::HasUIForm(UICDKey));
    // The code goes out as typed, with its leading space. The report carries the "statcId" of the
    // answer, which ties it to this one payment.
    EXPECT_THAT(http.Received("/v1/shop_code_exchange").back().body, EndsWith(" Wool 25"));
    EXPECT_THAT(http.Received("/v1/shop_code_report").at(0).body, EndsWith("receipt"));

    const int diamonds = Diamonds();
    // Type 2 names an item for sale instead of an amount. What it grants comes from the game's own
    // data, so the test asks for more diamonds than before and no exact number.
    redeem({R"({"type": 2, "sku": "diamonds_1", "statcId": "second"})"});
    CollectRewardPopup();
    EXPECT_GT(Diamonds(), diamonds);
    EXPECT_FALSE(UIExtension::HasUIForm(UICDKey));

    VemtRecord::Init(); // Writes down what waited for the services.
    std::vector<std::string> results;
    for (const Testing::Json& record : Testing::AnalyticsFile(dataFolder.Path(), "events").Find("redeem_reward"))
        results.push_back(record.value("result", ""));
    // One record for each attempt, in order: the five refusals, then the coins and the diamonds.
    EXPECT_THAT(results, ElementsAre("failed", "failed", "failed", "failed", "failed", "success", "success"));
}

TEST_F(SettingScreenTest, RemoteMailIsListedOldestFirstAndPaysOnce) {
    // The server sends the newer mail first, 1736900000 before 1736800000, so the order expected
    // below must come from sorting by "cTime".
    http.On("/v1/mail_list", {R"({"emails": [
        {"id": 7, "title": "A <b>present</b>", "cTime": 1736900000, "content": "Thank you for knitting with us.",
         "reward": {"counter": {"coin": 300, "diamond": 20}, "goods": {"100101": 2, "100401": 1}}},
        {"id": 8, "title": "A warm welcome to everyone who is new in the village", "cTime": 1736800000, "content": "Hello!", "icon": "../nothing"}]})"});
    Launch();
    // The list comes from the server while the game starts: wait for it, not for a number of frames.
    ASSERT_TRUE(WaitFor([] {
        const auto cached = GameData::Instance().GetMailListInfo();
        return cached && cached->info().mails().size() == 2;
    }));
    const int coins = Coins();
    const auto titles = [] {
        std::vector<std::string> shown;
        // Rows that are switched off remain children of the list, so they are skipped; counting
        // them would list mails that the player does not see.
        for (const Ref<Node>& row : NodeAt("UIMail(Clone)/Panel/Box/List/Viewport/Content")->Children()) {
            if (row->ActiveSelf())
                shown.push_back(row->Find("Lines/Title")->GetComponent<Text>()->GetText());
        }
        return shown;
    };
    // Opens whichever mail is on top and checks that the detail takes the place of the list. Which
    // mail that is depends on what has been claimed so far.
    const auto readFirst = [&] {
        ASSERT_TRUE(AwaitForm(UIMail));
        Tap("Content/Row(Clone)");
        ASSERT_TRUE(AwaitForm(UIMailDetail));
        EXPECT_FALSE(UIExtension::HasUIForm(UIMail));
    };

    OpenForm(UIMail);
    EXPECT_THAT(titles(), ElementsAre(StartsWith("A warm welcome"), "A <b>present</b>"));
    StepSeconds(0.5f);
    Testing::Screenshot("mail_list");
    readFirst();
    // Closing is not claiming: the welcome mail stays on top and is opened again. Claiming it,
    // though it holds no reward, takes it off the top, and the third reading reaches the present.
    Tap("UIMailDetail(Clone)/Panel/Close");
    readFirst();
    Tap("Panel/Claim"); // Nothing to show: straight back to the list.
    readFirst();
    // 1736900000 seconds is this date in UTC, which shows that the present is open and not the
    // welcome mail.
    EXPECT_EQ(TextAt("Panel/Date"), "2025-01-15 00:13:20");
    EXPECT_EQ(TextAt("Panel/Rewards/ui_reward_item_base/Body/Count"), "+300");
    StepSeconds(0.5f);
    Testing::Screenshot("mail_detail");
    const Ref<Button> claim = NodeAt("Panel/Claim")->GetComponent<Button>();
    // Two clicks with no frame between them, before the first can have changed the screen. The
    // coins must still rise by 300, not 600.
    claim->onClick();
    claim->onClick();
    CollectRewardPopup();
    ASSERT_TRUE(AwaitForm(UIMail));
    EXPECT_EQ(Coins(), coins + 300);

    Launch(); // The server offers both again.
    OpenForm(UIMail);
    // NodeAt throws when it finds no such node, so this passes when the list shows its empty
    // state. The claims outlast the restart.
    EXPECT_NO_THROW(NodeAt("Box/Empty"));
    EXPECT_EQ(Coins(), coins + 300);
}

TEST_F(SettingScreenTest, AMailClosedAsItsCollectFailsStaysBeneathWhatSaysSo) {
    http.On("/v1/mail_list", {R"({"emails": [{"id": 7, "title": "A present", "cTime": 1736900000, "content": "For you.",
         "reward": {"counter": {"coin": 300}}}]})"});
    Launch();
    ASSERT_TRUE(WaitFor([] {
        const auto cached = GameData::Instance().GetMailListInfo();
        return cached && cached->info().mails().size() == 1;
    }));
    OpenForm(UIMail);
    ASSERT_TRUE(AwaitForm(UIMail));
    Tap("Content/Row(Clone)");
    ASSERT_TRUE(AwaitForm(UIMailDetail));
    StepSeconds(0.5f);

    // The save fails: the test answers the collect as a disk without room would.
    struct Redirector : INetworkRedirector {
        int sequence = 0;
        C2S_MailGetReward request;
        // Diverts the collect request and leaves all other messages on their usual way.
        bool NeedRedirect(RouteType route) const override { return route == CMD_MailGetReward; }
        void SendMessage(RouteType, const NetMessage& message, int sent) override {
            sequence = sent;
            // Copies the request by way of its bytes, since the reference is good for the length
            // of this call and the mail's id is needed later.
            request.ParseFromString(message.SerializeAsString());
        }
    } redirector;
    NetworkManager::Instance().SetRedirector(&redirector);
    // Fetched before the clicks, so that both buttons are pressed on the same form with no frame
    // between them.
    const Ref<Node> detail = NodeAt("UIMailDetail(Clone)");
    detail->Find("Panel/Claim")->GetComponent<Button>()->onClick();
    detail->Find("Panel/Close")->GetComponent<Button>()->onClick(); // In the same frame.
    // Zero is the starting value: anything else shows that the collect was really sent and caught
    // here.
    ASSERT_NE(redirector.sequence, 0);
    S2C_MailGetReward refused;
    refused.set_errcode(Server_Error);
    refused.set_mailid(redirector.request.mailid());
    // The answer carries the sequence and the mail id of the caught request, so that it is taken
    // as the reply to that click.
    NetworkManager::Instance().FireEventLocal(CMD_MailGetReward, refused, redirector.sequence);
    StepSeconds(1);
    // The redirector is a local of this test, so it is detached before it goes out of scope.
    NetworkManager::Instance().SetRedirector(nullptr);

    // The list that the close would bring back would lie over "Not Saved": the mail stays, unclaimed, beneath it.
    EXPECT_TRUE(UIExtension::HasUIForm(UIAlert));
    EXPECT_TRUE(UIExtension::HasUIForm(UIMailDetail));
    EXPECT_FALSE(UIExtension::HasUIForm(UIMail));
}

TEST_F(SettingScreenTest, ASwitchOrALanguageTappedWaitsForNoDiskAndOutlastsTheQuit) {
    Launch();
    OpenForm(UISetting);
    {
        // As slow as a player's laptop disk at its worst: a frame that waited for it would be seen.
        const Testing::StoreSyncs syncs(std::chrono::milliseconds(50));
        for (const char* toggle : {"Switches/Music", "Switches/Effects", "Switches/Vibration"})
            Tap(toggle);
        Tap("Panel/Language");
        ASSERT_TRUE(AwaitForm(UISettingLanguage));
        Tap("Panel/ChineseTraditional");
        ASSERT_TRUE(WaitFor([] { return Localization::CurrentLanguage() == "ChineseTraditional"; }));
        EXPECT_EQ(syncs.OnThisThread(), 0) << "a tap's frame waited for the settings to reach the disk";
        // Without this, the zero above could also mean that nothing was written at all. Together
        // they say that the writing happens on another thread.
        EXPECT_GT(syncs.All(), 0);
    }
    // Both files are read after the engine is gone, so whatever was still waiting to be written
    // must have been written on the way out.
    engine.reset(); // the player quits at once
    const std::string settings = ReadFile(dataFolder.Path() / "settings.json");
    // The sound's choices are kept as one model, as JSON in a value of its own.
    for (const char* muted : {"Music", "Sound", "UISound"})
        EXPECT_THAT(settings, HasSubstr(fmt::format(R"(\"{}\":true)", muted)));
    EXPECT_THAT(settings, HasSubstr(R"("Setting.PhoneVibrate": "0")"));
    EXPECT_THAT(ReadFile(dataFolder.Path() / "preferences.json"),
                HasSubstr(R"("Setting.Language": "ChineseTraditional")"));
}

TEST_F(SettingScreenTest, ARefusalChangesNothingAndSaysSo) {
    Launch();
    EXPECT_TRUE(std::ranges::any_of(HeadFrameHelper::HeadList(), [](const HeadItemData& head) {
        return !head.isLock && head.Id == GameData::Instance().GetPlayerInfo()->avatar();
    })) << "a new player is given a free head";
    OpenForm(UISetting);
    Tap("Lines/CopyId");
    EXPECT_EQ(shell.clipboard, "ID:0");
    NetworkManager::Instance().SetRedirector(nullptr); // From here on, the test answers.

    Tap("Lines/Rename");
    ASSERT_TRUE(AwaitForm(UISettingRename));
    // The first name is acceptable and lights the button, the second is not. The check must
    // therefore be made again when Confirm is tapped.
    Type("Panel/Input", "Admi");
    Type("Panel/Input", "Admin"); // The editing has not ended, and the button is still lit.
    Tap("UISettingRename(Clone)/Panel/Confirm");
    EXPECT_EQ(TextAt("Panel/Tip"), Localization::Translate("setting_name_content4"));
    // The name is refused on the spot, so no loading screen may be left waiting for a server.
    EXPECT_FALSE(UIExtension::IsExist(UILoading));
    UIExtension::CloseUIForm(UISettingRename);

    Tap("Panel/Language");
    ASSERT_TRUE(AwaitForm(UISettingLanguage));
    Tap("Panel/ChineseTraditional");
    S2C_PlayerChangeLanguage language;
    language.set_errcode(Server_Error);
    language.set_lan("ChineseTraditional");
    // Fires the server's refusal by hand. Language and toggle must both stand at English
    // afterwards, or the screen would show a choice that does not hold.
    NetworkManager::Instance().FireEventLocal(CMD_PlayerChangeLanguage, language);
    EXPECT_EQ(Localization::CurrentLanguage(), "English");
    EXPECT_TRUE(NodeAt("Panel/English")->GetComponent<Toggle>()->IsOn());
    EXPECT_FALSE(UIExtension::IsExist(UILoading));
    UIExtension::CloseUIForm(UISettingLanguage);

    Tap("Profile/Portrait");
    ASSERT_TRUE(AwaitForm(UISettingHead));
    Tap("UISettingHead(Clone)/Panel/Confirm");
    S2C_PlayerChangeHead head;
    head.set_errcode(Param_Error);
    NetworkManager::Instance().FireEventLocal(CMD_PlayerChangeHead, head);
    EXPECT_EQ(Toast(), Localization::Translate("setting_avatar_failed"));
    // Gives the form time to close, so that finding it open afterwards means that the refusal
    // really kept it.
    Settle();
    EXPECT_TRUE(UIExtension::HasUIForm(UISettingHead));
}

TEST_F(SettingScreenTest, EveryHeadAndFrameIsListedOnceHoweverOftenTheListsAreMade) {
    Launch();
    const auto rowsOf = [](int useType) {
        return std::ranges::count(TableMgr::Table().TbUserHead().DataList(), useType, &DRUserHead::UseType);
    };
    // The lists are already there after Launch. Making them twice more would multiply the rows if
    // new ones were added to the old.
    for (int again = 0; again < 2; ++again)
        HeadFrameHelper::InitItemList();
    EXPECT_EQ(std::ssize(HeadFrameHelper::HeadList()), rowsOf(0));
    EXPECT_EQ(std::ssize(HeadFrameHelper::FrameList()), rowsOf(1));
    EXPECT_EQ(std::ranges::count(HeadFrameHelper::HeadList(), true, &HeadItemData::isSelect), 1);
}

TEST_F(SettingScreenTest, TheRatingPromptFollowsTheRemoteRule) {
    // The rule is JSON kept as a string inside the JSON config file, hence the escaped quotes.
    const std::string below120 = R"({\"ios\": {}, \"android\": {\"version\": 120, \"should_show\": false}})";
    const std::string always = R"({\"ios\": {}, \"android\": {\"should_show\": true}})";
    const struct {
        std::string rule, version;
        bool shows;
    } cases[] = {
        {below120, "1.1.9", true},     {below120, "1.2.0", false},
        {always, "1.2.0-beta", false}, {R"({\"android\": {\"should_show\": true}})", "1.0.0", false},
        {"{", "1.0.0", false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.rule + test.version);
        // Written before Launch, because the config is fetched while the game starts. The prompt
        // is tried after the fetch has finished, so that it is judged by this rule.
        WriteFileAtomically(dataFolder.Path() / "remote_config.json",
                            R"({"kEvaluationShouldShow": ")" + test.rule + "\"}");
        Launch();
        SetAppVersion(test.version);
        ASSERT_TRUE(StepUntil([] { return RemoteConfigManager::Instance().RemoteConfigFetchFinished(); }));
        bool wentOn = false;
        EXPECT_EQ(Rating::Show([&] { wentOn = true; }), test.shows);
        EXPECT_EQ(UiMgr::IsShowScoreGuide(), test.shows);
        // When no prompt appears, the callback has run before Show returns, so the caller's flow
        // goes on. When it does appear, the callback waits for the player's answer.
        EXPECT_EQ(wentOn, !test.shows);
    }
}

TEST_F(SettingScreenTest, EachAnswerToTheRatingPromptLeadsOnOnce) {
    Launch();
    int wentOn = 0;
    // Shows the prompt, taps through it and checks that it is gone. Show must return true here, so
    // each call also proves that no break is in force.
    const auto answer = [&](std::initializer_list<const char*> taps) {
        ASSERT_TRUE(Rating::Show([&] { ++wentOn; }));
        ASSERT_TRUE(AwaitForm(EUIFormType::UIScoreGuide));
        for (const char* path : taps)
            Tap(path);
        Settle();
        EXPECT_FALSE(UiMgr::IsShowScoreGuide());
    };

    ASSERT_TRUE(Rating::Show());
    ASSERT_TRUE(AwaitForm(EUIFormType::UIScoreGuide));
    const auto submitAlphas = [] {
        return std::pair(NodeAt("Panel/Submit")->GetComponent<Image>()->Alpha(),
                         NodeAt("Panel/Submit/Label")->GetComponent<Text>()->Alpha());
    };
    EXPECT_EQ(submitAlphas(), std::pair(0.5f, 0.8f)); // Dimmed until a star is chosen.
    Tap("Stars/Star2");
    EXPECT_EQ(submitAlphas(), std::pair(1.0f, 1.0f));
    // Closed without an answer. The next call to answer shows the prompt at once, so this starts
    // no break.
    UIExtension::CloseUIForm(EUIFormType::UIScoreGuide);
    Settle();

    answer({"Panel/Submit", "Panel/Later"}); // Without a star there is nothing to submit.
    // The first "Later" buys one day: a minute short of 86400 s the break still holds, and at the
    // full day the prompt returns. After the second "Later", two days are not enough.
    WallClock::Shift(86400 - 60);
    EXPECT_TRUE(Rating::IsBreakShow());
    WallClock::Shift(60);
    answer({"Panel/Later"});
    WallClock::Shift(2 * 86400);
    EXPECT_TRUE(Rating::IsBreakShow());
    EXPECT_EQ(wentOn, 2);

    // Ends the break at once, since its length is no longer what is tested.
    Rating::CleanShowState();
    answer({"Stars/Star4", "Panel/Submit"});
    // Four stars lead to the store page and on to the caller, which brings wentOn to 3.
    EXPECT_THAT(shell.opened, ElementsAre("https://example.org/store"));
    EXPECT_TRUE(Rating::IsBreakShow());

    Rating::CleanShowState();
    // The last star chosen counts: three, after five. That opens the feedback form instead of the
    // store, and wentOn stays at 3 until the feedback has been sent.
    answer({"Stars/Star5", "Stars/Star3", "Panel/Submit"});
    EXPECT_EQ(wentOn, 3);
    Type("UISettingFeedback(Clone)/Panel/Input", " \n");
    // With nothing but white space entered there is no Send button to be found, so NodeAt throws.
    EXPECT_ANY_THROW(NodeAt("Panel/Send"));
    Type("UISettingFeedback(Clone)/Panel/Input", "Knots & cc=x");
    Tap("Panel/Send");
    Settle();
    EXPECT_EQ(wentOn, 4);
    // The ampersand and the equals sign of the text arrive as %26 and %3D. Left as they are, "&
    // cc=x" would end the body and begin a field of its own in the mail link.
    EXPECT_THAT(shell.opened.back(), StartsWith("mailto:help@example.org?subject=Feedback%5BQuill%20Hollow%5D"
                                                "&body=Knots%20%26%20cc%3Dx%0A%0Afollowing%20data"));
}

TEST_F(SettingScreenTest, TheSupportMailDescribesThePlayerOnceThereIsOne) {
    EXPECT_THAT(FeedbackHelper::GetAdditionalFeedbackInfo(),
                HasSubstr("{\nTimestamp: 01/15/2025 12:00:00 +00:00 (UTC)\n"));
    // Before the game has started there is no player, and the text says so instead of failing.
    EXPECT_THAT(FeedbackHelper::GetAdditionalFeedbackInfo(), EndsWith("\n\nNOT_INIT}\n"));
    Launch();
    S2C_PlayerInfo player;
    player.set_id(42);
    player.set_name("Ann");
    player.set_level(3);
    player.mutable_counter()->set_diamond(4);
    // Level, diamonds, coins and lives get the different values 3, 4, 5 and 6, so two that changed
    // places in the text below would be noticed.
    player.mutable_counter()->set_coin(5);
    player.mutable_counter()->set_live(6);
    *GameData::Instance().GetPlayerInfo() = player;
    EXPECT_EQ(FeedbackHelper::GetUserGameInfo(), "\nToken: 42\nNLDCLLC:Ann_3_4_5_6_English_\n\nTD:0\nAD_P:0_0\n");
}

using NameDetectionTest = Testing::EngineTest;

TEST_F(NameDetectionTest, Characters) {
    // Wide and non-breaking spaces count as white space. Those at the ends go, and the run between
    // the letters shrinks to one plain space.
    EXPECT_EQ(NameDetection::TrimSpace("\u3000 a \t\u00a0b "), "a b");
    for (const char forbidden : std::string_view(R"(~'"?,/<>`:@#$%^&*()+-\[]|. )"))
        EXPECT_TRUE(NameDetection::ContainsForbiddenChars(std::string("a") + forbidden)) << forbidden;
    EXPECT_FALSE(NameDetection::ContainsForbiddenChars("Zoë_42!=毛線"));
    // The two checks differ. Hyphen and space are normal characters here, yet forbidden above,
    // while "ë" is allowed above and not normal here.
    EXPECT_TRUE(NameDetection::IsNormalChar("a-Z_9 b"));
    EXPECT_FALSE(NameDetection::IsNormalChar("Zoë"));
    EXPECT_FALSE(NameDetection::IsNormalChar(""));
}

TEST_F(NameDetectionTest, EachWordListWorksAloneAndWithUntidyLines) {
    // Returns those of four sample names that the given lists refuse. The lists are files of the
    // game, so it restarts after writing them in order to have them read anew.
    const auto refused = [&](std::string_view words, std::string_view patterns) {
        WriteAsset("Data/cmn_bad_word.txt", words);
        WriteAsset("Data/cmn_bad_word_regex.txt", patterns);
        Restart();
        std::vector<std::string> names{"MÖTH", "möths", "aKnnot", "Wool"};
        std::erase_if(names, [](const std::string& name) { return !NameDetection::Instance().ExistBadWord(name); });
        return names;
    };
    // A plain word must match the whole name, in either case and beyond ASCII: "MÖTH" is refused,
    // "möths" is not. Its dots are no wildcards, so "w..l" leaves "Wool" alone.
    EXPECT_THAT(refused("möth\r\n\r\nw..l\n", ""), ElementsAre("MÖTH"));
    // A pattern may match inside a name, as "kn+ot" does in "aKnnot". The line before it is no
    // valid expression and is passed over without losing those that follow.
    EXPECT_THAT(refused("", "\n(broken\r\nkn+ot\r\n"), ElementsAre("aKnnot"));
}

} // namespace
} // namespace GameLogic
