/*
 * Takes forms through their whole life, from the queue and the loading to the close, along with
 * the events, music, network claims and sorting that hang on it. The fixture writes its own form
 * table and templates and then reboots, so a test body starts with these forms in force. Probe
 * components in the templates count what reaches them, and the tests step time, send events or tap
 * before they read the counts. OpenUIForm only begins an opening, so a test steps or settles
 * before it looks the form up. The alert, tap and toast tests at the end use the base UI fixture
 * directly.
 */
#include "GameLogic/Framework/Common/UIAlert.h"
#include "GameLogic/Framework/Common/UIToast.h"
#include "GameLogic/Framework/Forms/FormPart.h"
#include "GameLogic/Framework/UIExtension/UIDepth.h"
#include "GameLogic/Sound/SoundHelper.h"
#include "GameMain/Constant.h"
#include "GameMain/GameModule.h"
#include "GameProto/Network/NetworkManager.h"
#include "Platform/Core/Time.h"
#include "Platform/Framework/UIComponent.h"
#include "Platform/Net/WebRequest.h"
#include "Platform/Scene/Scene.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/Canvas.h"
#include "Platform/Ui/EventSystem.h"
#include "Support/GameLogic/UiTest.h"

#include <gmock/gmock.h>

namespace Testing {
namespace {

using testing::ElementsAre;
using UIExtension::OpenUIForm;

/// Remembers a number that it is opened with, and runs a `Script`.
struct ProbeDialog : BaseDialog {
    using Script = std::function<void(ProbeDialog&)>;

    // The payload serves two uses: an int becomes the number, and a Script runs last, when the
    // listener and the countdown are already in place. A script that closes the dialog therefore
    // closes a fully set up opening. Without an int, the number stays as it was.
    void OnOpen(const UserData& userData) override {
        ++shown->opens;
        BaseDialog::OnOpen(userData);
        if (const int* given = DataAs<int>(userData))
            number = *given;
        // The listener belongs to this opening, not to the dialog, which is kept and opened again.
        // Tied to the dialog, it would be joined by another at the next opening, and one event
        // would be heard twice.
        GameEvent::AddEventListener(Events::GameLanguageChangeNotify, Opening(), [this] { ++shown->heard; });
        UiAttachTimer(
            countdown, 1, [this] { ++shown->ticks; }, {}, true);
        if (const Script* script = DataAs<Script>(userData))
            (*script)(*this);
    }
    void AfterScaleAnimation(const UserData&) override { ++settled; }
    // The answer can still be read after the base has closed, and is forgotten only when this
    // override has returned. The copy in a plain field lets a test see both moments: 7 here and 0
    // afterwards.
    void OnClose(bool isShutdown, const UserData& userData) override {
        BaseDialog::OnClose(isShutdown, userData);
        answerAtClose = *answer;
    }

    struct Shown {
        int opens = 0;
        int heard = 0;
        int ticks = 0;
        bool claimed = false;
    };
    // Lasts beyond the close and starts afresh with the next opening, so opens reads 1 after a
    // second opening too. The answer below goes earlier, at the end of the close.
    PerOpening<Shown> shown{this};
    PerOpening<int> answer{this, Forgotten::AtClose};
    int answerAtClose = 0;
    Timer countdown;
    // The number and the count of settled openings are plain fields and live as long as the
    // dialog; nothing resets them between openings.
    int number = 0;
    int settled = 0;
};
// Makes the type known by its name, so that a template can hold it as an element; AddForm relies
// on this.
REGISTER_COMPONENT(ProbeDialog);

/// A part of a form that counts what its form hands it.
struct ProbePart : FormPart {
    // Runs once for the instance, however often its form opens, while OnOpen below runs for each
    // opening.
    void OnInit(const UserData&) override { ++inits; }
    void OnOpen(const UserData&) override {
        ++shown->opens;
        GameEvent::AddEventListener(Events::GameLanguageChangeNotify, Opening(), [this] { ++shown->heard; });
    }
    // Reads the count while the closing opening still has it. The field starts at -1, so a part
    // that was never closed differs from one that closed having heard nothing.
    void OnClose(bool, const UserData&) override { heardAtClose = shown->heard; }
    void OnUpdate(float, float) override { ++updates; }

    struct Shown {
        int opens = 0;
        int heard = 0;
    };
    PerOpening<Shown> shown{this};
    int inits = 0;
    int heardAtClose = -1;
    int updates = 0;
};
REGISTER_COMPONENT(ProbePart);

// The test's own form table borrows these ids.
constexpr auto A = EUIFormType::UIMail, B = EUIFormType::UIDaySign, C = EUIFormType::UISetting;
// The names give the part that each id plays in the rows below: Broken has a template with an
// unknown component, Many may be open more than once, and Page is an ordinary form with music.
constexpr auto Broken = EUIFormType::UIStore, Many = EUIFormType::UISimpleReward, Page = EUIFormType::UIMain;
constexpr auto Online = EUIFormType::UICDKey, Fly = EUIFormType::UIGallery, Pausing = EUIFormType::UILoading;
constexpr auto WithParts = EUIFormType::UILuckySpin;

class FormTest : public UiTest {
protected:
    // Each AddForm writes a template and keeps a row. The table is written once all the rows are
    // there, and the reboot comes last, so that the game starts with both.
    FormTest() {
        AddForm(A, "ProbeDialog", "mutex");
        AddForm(B, "ProbeDialog", "mutex");
        AddForm(C, "ProbeDialog", "mutex");
        AddForm(Broken, "NoSuchComponent", "mutex");
        AddForm(Many, "UGuiForm", "multi");
        AddForm(Page, "UGuiForm", "", "music_level");
        // The music test needs a form that names a sound and yet leaves the music as it is.
        AddForm(Online, "UGuiForm", "network", "no_such_music");
        AddForm(Pausing, "UGuiForm", "pause");
        AddForm(Fly, "FlyDialog", "");
        AddForm(EUIFormType::UINoNetWorkTip, "UGuiForm", "");
        AddForm(WithParts, "ProbeDialog", "", "", R"(<Node name="One"><ProbePart/></Node>
              <Node name="Two"><ProbePart/></Node>)");
        WriteAsset("Configs/ConfigsV1_merge_tbdruiform.json", fmt::format("[{}]", fmt::join(_rows, ",")));
        Reboot();
    }

    static std::vector<EUIFormType> OpenForms() {
        // Holds loaded forms only: one that is still loading, or waits in the queue, does not
        // appear.
        std::vector<EUIFormType> types;
        for (const auto& form : GameModule::UI().GetAllLoadedUIForms())
            types.push_back(form.As<UGuiForm>()->FormType());
        return types;
    }

    // The form must be open, as the result of the lookup is used without a check.
    void CloseAndSettle(EUIFormType type) {
        UIExtension::GetUIForm(type)->Close();
        Settle();
        Settle();
    }

private:
    // Takes one flag for each form. It is compared with four words, and each comparison prints
    // true or false into the row: "mutex" makes Mutex true and the other three false, and an empty
    // flag makes all four false.
    void AddForm(EUIFormType type, std::string_view component, std::string_view flag, std::string_view music = "",
                 std::string_view inner = "") {
        const int id = static_cast<int>(type);
        _rows.push_back(
            fmt::format(R"({{"Id": {0}, "AssetName": "Form{0}", "UIGroupName": "Dialog", "AllowMultiInstance": {1},
            "PauseCoveredUIForm": {2}, "Mutex": {3}, "IsFullCoverMap": false, "IsNeedNetWork": {4}, "UISound": "{5}"}})",
                        id, flag == "multi", flag == "pause", flag == "mutex", flag == "network", music));
        // The component's name goes in twice, as the element and as the target of onClose, so the
        // close button calls the very component under test. Lifted and Fixed are there for the
        // sorting test: one adds 3 to its form's depth, the other keeps its own order of 7.
        WriteAsset(fmt::format("Templates/Form{}.xml", id), fmt::format(R"(<Node name="Form" use="Kit/Dialog"
            onClose="{0}.CloseWithSound"><{0}/>
              <Node name="Lifted"><UIDepth order="3"/></Node>
              <Node name="Fixed"><Canvas overrideSorting="true" sortingOrder="7"/><StopCanvasUpdateNode/></Node>
              {1}
            </Node>)",
                                                                        component, inner));
    }

    std::vector<std::string> _rows;
};

TEST_F(FormTest, ExclusiveDialogsShowOneAtATimeInOrder) {
    EXPECT_GT(OpenUIForm(A), 0);
    EXPECT_EQ(OpenUIForm(B, 1), UIExtension::Queued) << "A counts while it loads";
    EXPECT_EQ(OpenUIForm(B, 2), UIExtension::Queued);
    // C is asked for last but shows before B, as these arguments let it pass those that wait.
    EXPECT_EQ(OpenUIForm(C, {}, true, true), UIExtension::Queued);
    EXPECT_TRUE(OpenForms().empty());
    for (const EUIFormType expected : {A, C, B}) {
        Settle();
        Settle();
        ASSERT_THAT(OpenForms(), ElementsAre(expected));
        // B was asked for with 1 and then with 2 while it waited. It shows once, with the first
        // number, and the second request leaves nothing behind.
        EXPECT_EQ(UIExtension::GetUIForm<ProbeDialog>(expected)->number, expected == B ? 1 : 0);
        Tap("Panel/Close");
    }
    Settle();
    EXPECT_TRUE(GameModule::UI().ShowedUIInfo().empty());
}

TEST_F(FormTest, AnExclusiveDialogAskedForAgainWhileItLoadsOrShowsDoesNotFollowItself) {
    ASSERT_GT(OpenUIForm(A, 1), 0);
    // A refusal is nullopt, unlike Queued, which promises a later opening. The empty cache below
    // shows that neither request was kept.
    EXPECT_EQ(OpenUIForm(A, 2), std::nullopt) << "while it loads";
    Settle();
    EXPECT_EQ(OpenUIForm(A, 3), std::nullopt) << "while it shows";
    EXPECT_TRUE(GameModule::UI().CacheUIInfo().empty());
    CloseAndSettle(A);
    EXPECT_TRUE(OpenForms().empty());
}

TEST_F(FormTest, TheQueueMovesOnWhateverBecomesOfAnOpening) {
    const int cancelled = *OpenUIForm(A);
    OpenUIForm(Broken);
    OpenUIForm(B, ProbeDialog::Script([](ProbeDialog& dialog) { dialog.Close(); }));
    OpenUIForm(C);
    // The first three openings each fail to stay: A is cancelled while it loads, Broken has no
    // component, and B closes itself inside its own OnOpen. C waits behind them all and must still
    // come up.
    GameModule::UI().CloseUIForm(cancelled);
    Step(4);
    EXPECT_THAT(TakeFaults(), ElementsAre(testing::HasSubstr("NoSuchComponent")));
    EXPECT_THAT(OpenForms(), ElementsAre(C));
    // The id of an opening that is gone is an error to close, not a call without effect.
    EXPECT_THROW(GameModule::UI().CloseUIForm(cancelled), Error);
}

TEST_F(FormTest, ADialogClosedAtAnyFrameOfItsOpeningClosesOnce) {
    // Closes the dialog after 1 to 24 frames, so that the close falls at many different points of
    // the opening.
    for (int frames = 1; frames < 25; ++frames) {
        OpenUIForm(A);
        Step(frames);
        const auto dialog = UIExtension::GetUIForm<ProbeDialog>(A);
        int closeActions = 0;
        *dialog->OnCloseAction = [&] { ++closeActions; };
        // The second call must do nothing, or the close action would count 2. The button must also
        // stop taking taps at once, before the closing has finished.
        dialog->Close();
        dialog->Close();
        EXPECT_FALSE(EventSystem::ClickTarget(EventSystem::ScreenCenterOf(*dialog->GetNode().Find("Panel/Close"))));
        Settle();
        EXPECT_EQ(closeActions, 1) << frames;
        EXPECT_FALSE(dialog->GetNode().ActiveSelf() || UIExtension::IsExist(A)) << frames;
    }
    EXPECT_EQ(GameModule::UI().GetUIGroup("Dialog")->GetNode().ChildCount(), 1) << "one instance serves every opening";
    // The instance was closed in the middle of its scaling many times; its next opening must still
    // end at full size.
    EXPECT_EQ(Open(A)->GetNode().Find("Panel")->LocalScale(), Vec2(1));
    Tap("Panel/Close");
}

TEST_F(FormTest, AFormThatOpensByItselfTakesNoTapsUntilItHasFinishedOpening) {
    const auto closeOf = [](EUIFormType type) {
        return EventSystem::ScreenCenterOf(*UIExtension::GetUIForm(type)->GetNode().Find("Panel/Close"));
    };
    // As the chain of home or a reply opens it: a tap while its panel scales in closes nothing.
    OpenUIForm(A);
    Step(3);
    TapAt(closeOf(A));
    EXPECT_TRUE(UIExtension::IsExist(A));
    EXPECT_FALSE(EventSystem::ClickTarget(closeOf(A)));
    Settle();
    EXPECT_TRUE(EventSystem::ClickTarget(closeOf(A)));
    TapAt(closeOf(A));
    Settle();
    EXPECT_FALSE(UIExtension::IsExist(A));

    // Opened by a tap, it takes the next one as it appears; so does the page that a tap opens.
    const Ref<Node> opener = BuildUi(R"(<Node name="Opener" size="200 200"><Image/><Button/></Node>)");
    EUIFormType opened = C;
    // Reads the variable at the time of the click, so the one button opens C first and the page
    // later.
    opener->GetComponent<Platform::Button>()->onClick.Connect(opener, [&opened] { OpenUIForm(opened); });
    Tap("Opener");
    Step(3);
    const Ref<Node> taker = EventSystem::ClickTarget(closeOf(C));
    ASSERT_TRUE(taker);
    EventSystem::ExecuteClick(*taker);
    Settle();
    EXPECT_FALSE(UIExtension::IsExist(C));
    opened = Page;
    Tap("Opener");
    Step(1);
    EXPECT_TRUE(UIExtension::GetUIForm(Page)->CanvasGroup()->Interactable());

    // A close while it opens is not undone by its page end.
    CloseAndSettle(Page);
    // The same page after the same single frame as above, but opened by code and not by a tap, so
    // it does not take input yet.
    OpenUIForm(Page);
    Step(1);
    const auto page = UIExtension::GetUIForm(Page);
    EXPECT_FALSE(page->CanvasGroup()->Interactable());
    page->Close(false);
    StepSeconds(0.1f);
    EXPECT_FALSE(page->CanvasGroup()->Interactable());
    Settle();
    EXPECT_FALSE(UIExtension::IsExist(Page));
}

TEST_F(FormTest, EachOpeningStartsAfreshAndWhatItListensToEndsWithIt) {
    const auto claim = ProbeDialog::Script([](ProbeDialog& dialog) {
        dialog.shown->claimed = true;
        *dialog.answer = 7;
    });
    const Ref<ProbeDialog> dialog = Open<ProbeDialog>(A, claim);
    GameEvent::Send(Events::GameLanguageChangeNotify);
    EXPECT_EQ(dialog->shown->heard, 1);
    EXPECT_GE(dialog->shown->ticks, 1) << "a countdown shows its first value at once";
    const int ticks = dialog->shown->ticks;
    // At one tick a second, three seconds bring about three ticks. Asking for two leaves room for
    // where within a second the stepping begins.
    StepSeconds(3);
    EXPECT_GE(dialog->shown->ticks, ticks + 2);
    // Taken before the close, so that neither the settling nor the two seconds after it may add a
    // tick.
    const int counted = dialog->shown->ticks;
    CloseAndSettle(A);
    EXPECT_TRUE(dialog->shown->claimed) << "kept after the close, for what runs then";
    EXPECT_EQ(dialog->answerAtClose, 7) << "the close reads what it forgets";
    EXPECT_EQ(*dialog->answer, 0) << "forgotten once the close has run";
    GameEvent::Send(Events::GameLanguageChangeNotify);
    EXPECT_EQ(dialog->shown->heard, 1) << "the closed opening no longer listens";
    EXPECT_FALSE(dialog->countdown.IsRunning()) << "nor counts down";
    StepSeconds(2);
    EXPECT_EQ(dialog->shown->ticks, counted);

    // The same instance must come back; otherwise the fresh counts below would prove nothing about
    // resetting.
    ASSERT_EQ(Open<ProbeDialog>(A), dialog) << "the same form, opened again";
    EXPECT_EQ(dialog->shown->opens, 1);
    EXPECT_FALSE(dialog->shown->claimed);
    GameEvent::Send(Events::GameLanguageChangeNotify);
    EXPECT_EQ(dialog->shown->heard, 1) << "one listener, of this opening";
    EXPECT_GE(dialog->shown->ticks, 1);
    EXPECT_TRUE(dialog->countdown.IsRunning()) << "the new opening counts down again";
    Tap("Panel/Close");
}

TEST_F(FormTest, APartLivesItsFormsOpeningsAndListensOnItsOwn) {
    const Ref<ProbeDialog> dialog = Open<ProbeDialog>(WithParts);
    const std::vector<Ref<ProbePart>> parts = dialog->GetComponentsInChildren<ProbePart>();
    ASSERT_EQ(parts.size(), 2u);
    GameEvent::Send(Events::GameLanguageChangeNotify);
    for (const Ref<ProbePart>& part : parts) {
        EXPECT_EQ(part->inits, 1);
        EXPECT_EQ(part->shown->opens, 1);
        EXPECT_EQ(part->shown->heard, 1) << "two parts that listen alike are two listeners";
    }
    // One update comes with each frame, so three steps add exactly three while the form is open.
    const int updates = parts[0]->updates;
    Step(3);
    EXPECT_EQ(parts[0]->updates, updates + 3);

    CloseAndSettle(WithParts);
    GameEvent::Send(Events::GameLanguageChangeNotify);
    // Taken after the form has closed, so updates during the closing itself do not count against
    // it.
    const int closedUpdates = parts[0]->updates;
    Step(3);
    EXPECT_EQ(parts[0]->updates, closedUpdates);
    for (const Ref<ProbePart>& part : parts) {
        EXPECT_EQ(part->heardAtClose, 1);
        EXPECT_EQ(part->shown->heard, 1) << "the closed opening no longer listens";
    }

    ASSERT_EQ(Open<ProbeDialog>(WithParts), dialog);
    GameEvent::Send(Events::GameLanguageChangeNotify);
    for (const Ref<ProbePart>& part : parts) {
        EXPECT_EQ(part->inits, 1);
        EXPECT_EQ(part->shown->opens, 1) << "made afresh for the new opening";
        EXPECT_EQ(part->shown->heard, 1) << "one listener, of this opening";
    }
    Tap("Panel/Close");
}

TEST_F(FormTest, EventsComeInOrderAndADialogsPageEndWaitsForItsPanel) {
    std::vector<int> events;
    for (const auto id : {Events::UGUIFormOpen, Events::UGUIFormClose, Events::UGUIFormOpenEnd,
                          Events::UGUIFormCloseEnd, Events::UGUIFormDepthChanged})
        GameEvent::AddEventListener(id, Owner::Run(), [&events, id](EUIFormType) { events.push_back(id.value); });
    OpenUIForm(A);
    StepSeconds(0.2f);
    // After 0.2 seconds only two events have come. The third comes once the panel is in place, and
    // the last two belong to the close.
    EXPECT_THAT(events, ElementsAre(1001, 1006));
    Settle();
    EXPECT_EQ(UIExtension::GetUIForm<ProbeDialog>(A)->settled, 1);
    CloseAndSettle(A);
    EXPECT_THAT(events, ElementsAre(1001, 1006, 1003, 1004, 1002));
}

/// Takes every request and keeps the sequence number of the last, for a test to answer it.
struct AnsweringRedirector : INetworkRedirector {
    // The test hands this number back with its reply. A later request overwrites it, so a request
    // is answered before the next one is sent.
    int sequence = 0;
    bool NeedRedirect(RouteType) const override { return true; }
    void SendMessage(RouteType, const NetMessage&, int sent) override { sequence = sent; }
};

TEST_F(FormTest, AClaimStaysUnderWayAfterItsReplyUntilWhatTheReplyOpenedHasTakenTheScreen) {
    AnsweringRedirector redirector;
    // The manager is given the address of a local, which is why the last line of the test takes it
    // out again.
    NetworkManager::Instance().SetRedirector(&redirector);
    C2S_StoreBuy buy;
    buy.set_slotid(1);
    // Sends and answers in one call, so a claim that is still held afterwards waits for what the
    // reply set off, not for the reply. The lambda returns nothing, as ASSERT_TRUE needs.
    const auto claimAndAnswer = [&] {
        ASSERT_TRUE(NetworkManager::SendClaim(Owner::Run(), CMD_StoreBuy, buy));
        NetworkManager::Instance().FireEventLocal(CMD_StoreBuy, S2C_StoreBuy(), redirector.sequence);
    };
    // The form cannot be found until it has loaded, hence the test for null before the second
    // lookup.
    const auto opened = [] { return UIExtension::GetUIForm(A) && UIExtension::GetUIForm(A)->HasFinishedOpening(); };
    Lifetime listening;
    NetworkManager::AddEvent(CMD_StoreBuy, listening, [](const S2C_StoreBuy&) { OpenUIForm(A); });

    // The reply opens a dialog: the claim holds while it loads and scales in, and ends once its panel is in place.
    claimAndAnswer();
    int held = 0;
    // Waits and checks at once: in each frame until the dialog has opened, a second claim for the
    // same purchase must be refused. The bound of 60 frames ends the test if the dialog never
    // opens.
    for (; !opened(); ++held) {
        ASSERT_LT(held, 60);
        EXPECT_FALSE(NetworkManager::SendClaim(Owner::Run(), CMD_StoreBuy, buy)) << held;
        Step();
    }
    EXPECT_GT(held, 10) << "frames of loading and scaling in";
    // Gives the claim one more frame, in which it finds the panel in place and ends.
    Step();
    EXPECT_FALSE(NetworkManager::IsClaiming(CMD_StoreBuy, buy));

    // A reply that opens nothing ends its claim in its own frame; till then no button takes a tap, when the player's
    // tap sent the claim.
    listening.Cancel();
    const Ref<Node> buyer = BuildUi(R"(<Node name="Buyer" size="100 100"><Image/><Button/></Node>)");
    buyer->GetComponent<Platform::Button>()->onClick.Connect(buyer, claimAndAnswer);
    const Vec2 close = EventSystem::ScreenCenterOf(*UIExtension::GetUIForm(A)->GetNode().Find("Panel/Close"));
    EXPECT_TRUE(EventSystem::ClickTarget(close));
    // The claim is sent from within the player's click, which is what holds the taps. The direct
    // call further down sends the same claim without a click, and there the taps go on.
    EventSystem::ExecuteClick(*buyer);
    EXPECT_TRUE(NetworkManager::IsClaiming(CMD_StoreBuy, buy));
    EXPECT_FALSE(EventSystem::ClickTarget(close));
    Step();
    EXPECT_FALSE(NetworkManager::IsClaiming(CMD_StoreBuy, buy));
    EXPECT_TRUE(EventSystem::ClickTarget(close));

    // One that the game sent by itself, as home starts or at a timer, is under way all the same, but the player's
    // taps go on.
    claimAndAnswer();
    EXPECT_TRUE(NetworkManager::IsClaiming(CMD_StoreBuy, buy));
    EXPECT_TRUE(EventSystem::ClickTarget(close));
    Step();
    EXPECT_FALSE(NetworkManager::IsClaiming(CMD_StoreBuy, buy));
    buyer->Destroy();
    // A has to be gone before the next reply. While it shows, a new request for it is refused, and
    // opened() would be true from the start.
    CloseAndSettle(A);

    // One that waits for a screen that never settles is let go after a while all the same.
    NetworkManager::AddEvent(CMD_StoreBuy, Owner::Run(), [](const S2C_StoreBuy&) { OpenUIForm(A); });
    Time::SetScale(0); // The panel never scales in.
    claimAndAnswer();
    // Checks both sides of the limit: half a second before it the claim holds, and 0.6 seconds
    // later, 0.1 past it, the claim is gone. As the panel has still not opened, only the limit can
    // have ended it, and it runs on although the scaled time stands still.
    StepSeconds(NetworkManager::SettleSeconds - 0.5f);
    EXPECT_TRUE(NetworkManager::IsClaiming(CMD_StoreBuy, buy));
    StepSeconds(0.6f);
    EXPECT_FALSE(opened());
    EXPECT_FALSE(NetworkManager::IsClaiming(CMD_StoreBuy, buy));
    // The scale is global, so it is put back before anything else runs.
    Time::SetScale(1);
    NetworkManager::Instance().SetRedirector(nullptr);
}

TEST_F(FormTest, AClaimThatWasNotSavedHoldsEveryTapUntilTheNotSavedOfTheNextFrameHasTakenTheScreen) {
    AnsweringRedirector redirector;
    NetworkManager::Instance().SetRedirector(&redirector);
    const auto screen = Open(A);
    const Vec2 button = EventSystem::ScreenCenterOf(*screen->GetNode().Find("Panel/Close"));
    // As the game says "Not Saved": in the frame after the reply, once the route's listeners have run.
    Lifetime listening;
    // WithParts is not exclusive, so it opens over A at once and does not wait for it to close.
    NetworkManager::Instance().claimNotSaved.Connect(
        listening, [&](RouteType) { Timer::NextFrame(listening, [] { OpenUIForm(WithParts); }); });
    C2S_StoreBuy buy;
    buy.set_slotid(1);
    // The player's tap claims.
    const Ref<Node> buyer = BuildUi(R"(<Node name="Buyer" size="100 100"><Image/><Button/></Node>)");
    buyer->GetComponent<Platform::Button>()->onClick.Connect(
        buyer, [&buy] { ASSERT_TRUE(NetworkManager::SendClaim(Owner::Run(), CMD_StoreBuy, buy)); });
    EventSystem::ExecuteClick(*buyer);
    // The claim is owned by the run and not by the button, so it outlives the button that sent it.
    buyer->Destroy();
    S2C_StoreBuy notSaved;
    notSaved.set_errcode(Server_Error);
    // The reply comes within a frame, as the local server's do, and nothing is on its way at the end of that frame.
    Timer::NextFrame(listening,
                     [&] { NetworkManager::Instance().FireEventLocal(CMD_StoreBuy, notSaved, redirector.sequence); });
    // This frame brings the reply, and the form is asked for only in the next. In between nothing
    // is loading, and the claim alone must keep the taps away.
    Step();
    ASSERT_FALSE(UIExtension::GetUIForm(WithParts));
    const auto shown = [] {
        return UIExtension::GetUIForm(WithParts) && UIExtension::GetUIForm(WithParts)->HasFinishedOpening();
    };
    int held = 0;
    // Covers the gap, the loading and the scaling in, frame by frame. A single frame in which the
    // claim lapsed would let a tap through to A.
    for (; !shown(); ++held) {
        ASSERT_LT(held, 60);
        EXPECT_TRUE(NetworkManager::IsClaiming(CMD_StoreBuy, buy)) << held;
        EXPECT_FALSE(EventSystem::ClickTarget(button)) << held;
        Step();
    }
    Step();
    EXPECT_FALSE(NetworkManager::IsClaiming(CMD_StoreBuy, buy));
    listening.Cancel();
    CloseAndSettle(WithParts);
    CloseAndSettle(A);
    NetworkManager::Instance().SetRedirector(nullptr);
}

TEST_F(FormTest, EveryInstanceOfAMultiInstanceFormFadesAndCloses) {
    OpenUIForm(Many);
    OpenUIForm(Many);
    OpenUIForm(Page);
    // Without the multi flag a second request is refused, even while the first is still loading.
    EXPECT_EQ(OpenUIForm(Page), std::nullopt);
    Step();
    // The page was asked for last and is listed first.
    ASSERT_THAT(OpenForms(), ElementsAre(Page, Many, Many));
    // The first round closes one of the two instances and leaves the other open; the second closes
    // that one too.
    for (const bool anotherIsOpen : {true, false}) {
        const auto form = UIExtension::GetUIForm(Many);
        form->Close(false);
        StepSeconds(0.15f);
        // After 0.15 seconds the alpha is near one half, so the close is caught in the middle of
        // its fade. The check after the loop shows that a form opened again does not keep the
        // faded alpha.
        EXPECT_NEAR(form->CanvasGroup()->Alpha(), 0.5f, 0.1f);
        Settle();
        EXPECT_EQ(UIExtension::IsExist(Many), anotherIsOpen);
    }
    EXPECT_EQ(Open(Many)->CanvasGroup()->Alpha(), 1);
}

TEST_F(FormTest, FormsSortByTheirPlaceAndHideUnderOneThatPauses) {
    Open(Page);
    const auto upper = Open(Many);
    const auto orderOf = [&](const char* name) {
        return upper->GetNode().Find(name)->GetComponent<Canvas>()->SortingOrder();
    };
    // Each place in the group is worth 10: in second place the form has 3020, and 3010 once the
    // page below it has closed. Lifted follows at 3 above its form, while Fixed stays at 7 both
    // times.
    EXPECT_THAT((std::array{upper->Depth(), orderOf("Lifted"), orderOf("Fixed")}), ElementsAre(3020, 3023, 7));
    CloseAndSettle(Page);
    EXPECT_THAT((std::array{upper->Depth(), orderOf("Lifted"), orderOf("Fixed")}), ElementsAre(3010, 3013, 7));

    Open(Pausing);
    EXPECT_FALSE(upper->GetNode().ActiveSelf());
    CloseAndSettle(Pausing);
    EXPECT_TRUE(upper->GetNode().ActiveSelf());
}

TEST_F(FormTest, OnlyAFormThatChangedTheMusicChangesItBack) {
    // Online needs the network; without this override, the tip could open in its place.
    Reachability::Override(true);
    SoundHelper::PlayMusic(102);
    Open(Page);
    Open(Online);
    // Online never changed the music, so its close leaves the page's 101 playing. The page did
    // change it, from 102, and its close brings 102 back.
    CloseAndSettle(Online);
    EXPECT_EQ(SoundHelper::CurrentPlayingMusicID(), 101);
    CloseAndSettle(Page);
    EXPECT_EQ(SoundHelper::CurrentPlayingMusicID(), 102);
}

TEST_F(FormTest, OfflineTheTipOpensInPlaceOfANetworkForm) {
    // The tip's own row does not ask for a network, so it can open while there is none.
    Reachability::Override(false);
    Open(Online);
    EXPECT_THAT(OpenForms(), ElementsAre(EUIFormType::UINoNetWorkTip));
}

TEST_F(FormTest, AFlyDialogKeepsTheStartOfItsFirstOpening) {
    // The second start lies nearly 1000 units from the first, far outside the 120 allowed below,
    // so the second round passes only if the first start is kept.
    for (const Vec2 from : {Vec2(140, 260), Vec2(900, 900)}) {
        OpenUIForm(Fly, FlyDialogArgs{from});
        Step(2);
        EXPECT_LT(glm::distance(CenterOf("Panel"), Vec2(140, 260)), 120);
        StepSeconds(0.6f);
        EXPECT_LT(glm::distance(CenterOf("Panel"), Vec2(540, 960)), 0.1f);
        CloseAndSettle(Fly);
    }
}

using AlertTest = UiTest;

TEST_F(AlertTest, EachButtonRunsItsOwnActionOnce) {
    for (const std::string button : {"Close", "Confirm", "Cancel"}) {
        std::string ran;
        Open(EUIFormType::UIAlert, UIAlertData{.ConfirmAction = [&] { ran += "Confirm"; },
                                               .CancelAction = [&] { ran += "Cancel"; },
                                               .CloseAction = [&] { ran += "Close"; }});
        // Read once, before the first tap, so that the second tap lands on the same spot when the
        // alert is already closing.
        const Vec2 place = CenterOf(button);
        TapAt(place);
        TapAt(place);
        Settle();
        EXPECT_EQ(ran, button);
        EXPECT_FALSE(UIExtension::IsExist(EUIFormType::UIAlert));
    }
    // Data of another type opens no alert, and Open hands back nothing.
    EXPECT_FALSE(Open(EUIFormType::UIAlert, 42));

    Open(EUIFormType::UIAlert, UIAlertData{.AlertMode = UIAlertMode::TEXT_CONFIRM, .TitleText = "Mine"});
    EXPECT_EQ(TextAt("Title") + TextAt("Confirm"), "MineOK");
    EXPECT_FALSE(Scene::Find("Close") || Scene::Find("Cancel") || Scene::Find("DontShowAgain"));
}

TEST_F(AlertTest, ATickedAlertConfirmsItselfUntilTheNextDay) {
    int confirmed = 0;
    const UIAlertData data{.ConfirmAction = [&] { ++confirmed; }, .DontShowAgainKey = "test_alert"};
    Open(EUIFormType::UIAlert, data);
    Tap("DontShowAgain");
    // The tick has to survive a restart, so holding it in memory alone would not do.
    Reboot();
    OpenUIForm(EUIFormType::UIAlert, data);
    Step();
    EXPECT_EQ(confirmed, 1);
    EXPECT_FALSE(Scene::Find("UIAlert(Clone)"));

    WallClock::Shift(24 * 3600);
    EXPECT_TRUE(Open(EUIFormType::UIAlert, data));
    // The first tap ticks and the second takes it back, so the day ends without a tick.
    Tap("DontShowAgain");
    Tap("DontShowAgain");
    EXPECT_FALSE(DontShowAgain::IsTickedToday("test_alert"));
}

using TapSignTest = UiTest;

TEST_F(TapSignTest, ATapOnTheDimBesideADialogMakesItsPanelNod) {
    // The dim beside a dialog's panel takes the tap and does nothing with it; the panel nods.
    std::string ran;
    Open(EUIFormType::UIAlert,
         UIAlertData{.ConfirmAction = [&] { ran += "Confirm"; }, .CloseAction = [&] { ran += "Close"; }});
    const Ref<Node> panel = UIExtension::GetUIForm(EUIFormType::UIAlert)->GetNode().Find("Panel");
    // Steps 20 frames and returns the largest swell in either direction. The panel may have no nod
    // component yet, so it is looked up in each frame and counts as 0 while absent.
    const auto widestNod = [&] {
        float widest = 0;
        for (int frame = 0; frame < 20; ++frame, Step()) {
            const Ref<Platform::TapNod> nod = panel->GetComponent<Platform::TapNod>();
            widest = std::max(widest, nod ? std::abs(nod->Swell()) : 0);
        }
        return widest;
    };
    TapAt({40, 40});
    EXPECT_GT(widestNod(), 0.02f);
    // The second tap comes 3 frames after the first, while the panel still nods. Both nods
    // together must end at exactly no swell and full scale, or repeated taps would leave the panel
    // misshapen.
    TapAt({40, 40});
    Step(3);
    TapAt({40, 40});
    StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(panel->GetComponent<Platform::TapNod>()->Swell(), 0) << "a nod on a nod comes back to rest";
    EXPECT_FLOAT_EQ(panel->LocalScale().x, 1);
    EXPECT_TRUE(UIExtension::IsExist(EUIFormType::UIAlert));
    EXPECT_EQ(ran, "");
}

TEST_F(TapSignTest, TapsQuickerThanANodShowItWhole) {
    // Taps every tenth of a second: a nod that plays goes on to its swing back, which a nod started afresh at each tap
    // never reaches.
    Open(EUIFormType::UIAlert, UIAlertData{});
    const Ref<Node> panel = UIExtension::GetUIForm(EUIFormType::UIAlert)->GetNode().Find("Panel");
    // Starts at 0, so a nod that only swells outwards leaves it there; only the swing back makes
    // it negative.
    float narrowest = 0;
    for (int tap = 0; tap < 8; ++tap) {
        TapAt({40, 40});
        for (const double tappedAt = Time::RealNow(); Time::RealNow() - tappedAt < 0.1; Step())
            narrowest = std::min(narrowest, panel->GetComponent<Platform::TapNod>()->Swell());
    }
    EXPECT_LT(narrowest, -0.01f) << "the nod swings back";
}

using ToastTest = UiTest;

TEST_F(ToastTest, ALineOutlivesTheBubbleThatItReplacesAndTakesNoTaps) {
    // The bubble would end after 0.2 seconds, well within the time of the line that replaces it.
    // If its end took away whatever toast is showing, the line would go with it.
    UIToast::BubbleAt(Vec2(0), "bubble", 0.2f);
    UIToast::ShowKey("comm_tip");
    Settle();
    EXPECT_EQ(TextAt("UIToast/Content/Line"), "Tip");
    EXPECT_FALSE(EventSystem::Raycast(CenterOf("Line")));
    const auto line = NodeAt("Line")->GetComponent<CanvasGroup>();
    // Whole until 2.2 s on, long enough to read a short line, and gone soon after.
    for (int step = 0; step < 19; ++step) {
        // The readings run from 0.4 seconds on, at step 0, to 18 * 0.1 + 0.4 = 2.2 at the last
        // step. The loop ends at 2.3, and 0.4 more makes 2.7, by when the line has faded out.
        EXPECT_EQ(line->Alpha(), 1) << step * 0.1f + 0.4f << " s on";
        StepSeconds(0.1f);
    }
    StepSeconds(0.4f);
    EXPECT_EQ(line->Alpha(), 0);
}

TEST_F(ToastTest, EachSourceHasOneRisingTextThatStaysOnTheScreen) {
    Reboot(Tablet);
    BuildUi(R"(<Node anchor="stretch"><Node name="Left" anchor="left"/><Node name="Right" anchor="right"/></Node>)");
    for (const char* source : {"Left", "Left", "Right"})
        UIToast::ShowAt(*NodeAt(source), "A wide text");
    const auto cells = Scene::FindComponents<ToastAtCell>();
    // Three calls make two texts, as the second one for Left takes the place of the first.
    ASSERT_EQ(cells.size(), 2u);
    const float half = cells[0]->GetNode().Size().x / 2;
    // Both sources sit at an edge of the screen, where a wide text centred on them would hang over
    // it. Its outer edge, the centre less or plus half its width, is held 6 inside the screen.
    EXPECT_NEAR(EventSystem::ScreenCenterOf(cells[0]->GetNode()).x - half, 6, 0.1f);
    EXPECT_NEAR(EventSystem::ScreenCenterOf(cells[1]->GetNode()).x + half, Screen::Width() - 6, 0.1f);
    StepSeconds(2.7f);
    EXPECT_FALSE(Scene::Find("UIToast"));
    // Once the toasts have gone, a source that had a text before gets one again.
    UIToast::ShowAt(*NodeAt("Left"), "Again");
    EXPECT_EQ(Scene::FindComponents<ToastAtCell>().size(), 1u);
}

} // namespace
} // namespace Testing
