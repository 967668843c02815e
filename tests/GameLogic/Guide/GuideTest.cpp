/*
 * Checks the new user guide: the manager's chain of steps, its pointer and shade, spoken lines,
 * and the hole-cutting cover. The fixture writes guide XML and texts as assets, reboots, takes
 * over outgoing messages and builds a page with two buttons. Tests then push game events, server
 * replies, taps and time through the manager, and read the result from the current step, the scene
 * and three records: button presses, start and end events, and ids sent to be saved. Load has to
 * run before anything that uses the page; Start does so, begins the compulsory guide and steps a
 * frame. The last test checks plain geometry without the fixture.
 */
#include "GameLogic/Guide/GuidePointer.h"
#include "GameLogic/Guide/ImageThrough.h"
#include "GameLogic/Guide/NewUserGuideManager.h"
#include "GameMain/Constant.h"
#include "GameMain/GameModule.h"
#include "GameProto/Network/NetworkManager.h"
#include "Platform/Animation/ParticleSystem.h"
#include "Platform/Framework/UIComponent.h"
#include "Platform/Host/Input.h"
#include "Platform/Scene/Scene.h"
#include "Platform/Ui/Button.h"
#include "Support/GameLogic/UiTest.h"

namespace Testing {
namespace {

using enum NewUserGuideType;
using Strings = std::vector<std::string>;

/// Guides written in the test, over a page with the tag "Page" and two buttons.
class GuideTest : public UiTest, private INetworkRedirector {
protected:
    // The order matters: assets are written before the Reboot, and the redirector and a default
    // player reply are in place before Init, so a message that Init or a later step sends already
    // lands in SendMessage.
    void Load(const std::string& guides) {
        WriteAsset("Data/NewUserGuideConfig.xml", "<Config>" + guides + "</Config>");
        WriteAsset("Localization/GuideTest.tsv", "one\tOne\t一\ntwo\tTwo\t二\npair\t{0} and {1}\t{0}和{1}\n");
        Reboot();
        NetworkManager::Instance().SetRedirector(this);
        NetworkManager::Instance().FireEventLocal(CMD_PlayerInfo, S2C_PlayerInfo());
        Guides().Init();

        // Plain and Sorted lie 400 apart and are 200 wide, so a tap on the centre of one cannot
        // hit the other. Plain starts with two components and no canvas; Sorted has its own canvas
        // at 40 with particles one above it at 41. Later tests compare against these numbers.
        page = BuildUi(R"(
            <Node name="Page" tag="Page" anchor="stretch">
              <Node name="Plain" size="200" pos="-200 400"><Image/><Button/></Node>
              <Node name="Sorted" size="200" pos="200 400">
                <Canvas overrideSorting="true" sortingOrder="40"/><Image/><Button/>
                <Node name="Sparks"><ParticleSystem sprite="fx/dot" sortingOrder="41"/></Node>
              </Node>
            </Node>)");
        page->Find("Plain")->GetComponent<Button>()->onClick.Connect(page, [this] { ++presses; });
        GameEvent::AddEventListener(Events::NewUserGuideStart, page, [this](const NewUserGuideData& guide) {
            told.push_back("start " + guide.guideId);
        });
        // Both listeners are bound to the page and write to one list, so the order of starts and
        // ends across guides can be compared as well.
        GameEvent::AddEventListener(Events::NewUserGuideEnd, page,
                                    [this](const NewUserGuideData& guide) { told.push_back("end " + guide.guideId); });
    }

    /// Starts a compulsory guide of these steps.
    void Start(const std::string& steps, const std::string& otherGuides = {}) {
        // Other guides are appended after the closing tag of Must, so a test can add a chained
        // guide or an independent one to the same config.
        Load(R"(<GuideData guideId="Must" guideArgument="0">)" + steps + "</GuideData>" + otherGuides);
        Guides().StartNewUserGuide();
        Step();
    }

    static NewUserGuideManager& Guides() { return NewUserGuideManager::Instance(); }
    // An empty string stands both for no current step and for a step written without a stepId, so
    // tests that compare ids name their steps.
    static std::string StepId() { return Guides().GetCurrentStepData() ? Guides().GetCurrentStepData()->stepId : ""; }
    static bool Shows(const std::string& path) { return static_cast<bool>(Scene::Find(path)); }
    // Holds only when both the finished state and the finish mark are set; a chain that is halfway
    // through must fail it.
    static bool IsMustDone() { return Guides().IsFinishMustGuide() && Guides().HasMustGuideFinishMark(); }
    void TapAnywhere() { TapAt({50, 900}); }

    // Plays the server's reply with the list of finished guides. The code is an int so that tests
    // can pass a plain number, and decltype casts it to whatever type the errcode field has; 0 is
    // the default for a reply without an error.
    static void ReportFinished(const Strings& ids, int code = 0) {
        S2C_UserFinishGuideInfo reply;
        reply.set_errcode(static_cast<decltype(reply.errcode())>(code));
        for (const std::string& id : ids)
            reply.add_finishguideids(id);
        NetworkManager::Instance().FireEventLocal(CMD_UserFinishGuideInfo, reply);
    }

    Ref<Node> page;
    int presses = 0;
    Strings told;
    Strings saved;

private:
    // Claims the messages of every route, so SendMessage receives them all. It records guide
    // updates and drops the rest.
    bool NeedRedirect(RouteType) const override { return true; }
    void SendMessage(RouteType, const NetMessage& message, int) override {
        if (const auto* update = dynamic_cast<const C2S_UserFinishGuideUpdate*>(&message))
            saved.push_back(update->guideid());
    }
};

const std::string EndsOnTask = R"(<endCondition trigger="ClickTaskItem"/>)";

// Builds a step that aims both the shade's target and the pointer at one node of the page and ends
// on a click of it. The extra attributes go into the opening tag as they are, for example
// pointerType="Arrow".
std::string Pointing(const std::string& id, const std::string& target, const std::string& attributes = {}) {
    return fmt::format(R"(<steps stepId="{0}" uiTargetType="1" uiRoot="Page" uiTargetName="{1}"
                                 pointerUITargetName="{1}" {2}><endCondition trigger="UIClick"/></steps>)",
                       id, target, attributes);
}

TEST_F(GuideTest, TheChainRunsThroughDisabledMembersAndOnlyItsEndFinishesIt) {
    Start(R"(<steps stepId="a">)" + EndsOnTask + "</steps>",
          R"(<GuideData guideId="Must1" guideArgument="last" Enable="false">
               <steps stepId="b">
                 <startCondition trigger="PageOpenEnd" argument="UIMain"/>
                 <endCondition trigger="PlotPlayOver" argument="12"/>
               </steps>
             </GuideData>)");
    // Must is a single step without a start condition, so it runs at once. Its end leads to Must1
    // although that guide has Enable="false", and the whole is not finished until Must1 ends too.
    EXPECT_TRUE(Guides().Guiding());
    GameEvent::Send(Events::ClickTaskItem);
    EXPECT_EQ(StepId(), "b");
    EXPECT_FALSE(IsMustDone());

    // Step b is current but waits for UIMain. Another form must not start it, and while it waits
    // there is neither guiding nor a mask.
    GameEvent::Send(Events::UGUIFormOpenEnd, EUIFormType::UIAlert);
    EXPECT_FALSE(Guides().Guiding() || Shows("NewUserGuideMask"));
    GameEvent::Send(Events::UGUIFormOpenEnd, EUIFormType::UIMain);
    EXPECT_TRUE(Guides().Guiding() && Shows("NewUserGuideMask"));

    // The argument is 12, so 120 must not pass for it: the plot's number has to match whole, not
    // by its first digits.
    GameEvent::Send(Events::PlotPlayFinish, 120);
    EXPECT_EQ(StepId(), "b");
    GameEvent::Send(Events::PlotPlayFinish, 12);
    EXPECT_TRUE(IsMustDone());
    EXPECT_TRUE(Guides().CanStartFunctionalGuide() && !Guides().Guiding());
    // The chain tells of one start, that of its first guide, but of an end for each member. Must
    // is sent for saving twice before Must1 is sent once.
    EXPECT_EQ(told, (Strings{"start Must", "end Must", "end Must1"}));
    EXPECT_EQ(saved, (Strings{"Must", "Must", "Must1"}));
}

TEST_F(GuideTest, TheOpeningPlotStartsTheCompulsoryGuide) {
    WriteAsset("Configs/ConfigsV1_merge_tbglobalconfig.json",
               R"([{"Id": "1", "Key": "plot_before_game", "Value": "7", "Group": ""}])");
    Load(R"(<GuideData guideId="Must"><steps><startCondition trigger="PlotPlayOver"/></steps></GuideData>)");
    // The config names plot 7 as the opening one, so 70 starts nothing. Plot 7 then starts the
    // guide without a call to StartNewUserGuide, and no further event is needed for its first
    // step.
    GameEvent::Send(Events::PlotPlayFinish, 70);
    EXPECT_FALSE(Guides().Guiding());
    GameEvent::Send(Events::PlotPlayFinish, 7);
    EXPECT_TRUE(Guides().Guiding());

    // A second start must not take the running guide for one that was interrupted.
    Guides().StartNewUserGuide();
    EXPECT_FALSE(IsMustDone());
}

TEST_F(GuideTest, ASaveFromTheMiddleOfTheChainDoesNotLeaveHomeWithoutButtons) {
    Load(R"(<GuideData guideId="Must"><steps/></GuideData>)");
    // The server already lists Must as finished, so starting it again shows nothing and has to set
    // the finish mark instead.
    ReportFinished({"Must"});
    Step();
    Guides().StartNewUserGuide();
    EXPECT_FALSE(Guides().Guiding());
    EXPECT_TRUE(IsMustDone());
}

TEST_F(GuideTest, WithGuidesOffTheCompulsoryOneIsFinishedUnseen) {
    Load(R"(<GuideData guideId="Must"><steps/></GuideData>)");
    Guides().SetGuideEnable(false);
    Guides().StartNewUserGuide();
    EXPECT_TRUE(IsMustDone());
    EXPECT_FALSE(Guides().Guiding() || Guides().NeedScrewGuide(1));
}

TEST_F(GuideTest, OtherGuidesWaitForTheCompulsoryOneAndRunOnce) {
    Start("<steps/>", R"(<GuideData guideId="FashioPass" guideType="FashioPass"><steps stepId="p"/></GuideData>)");
    EXPECT_FALSE(Guides().TryStartFunctionalGuide(FashioPass, false));
    // Skipping a guide that is not the running one must leave the running one alone; only the skip
    // of Must ends it.
    Guides().SkipFunctionalGuide(FashioPass);
    EXPECT_TRUE(Guides().Guiding());
    Guides().SkipFunctionalGuide(Must);

    ReportFinished({"FashioPass"});
    // A reply with an error code and no ids must not wipe the FashioPass entry that the reply
    // before it brought.
    ReportFinished({}, 2);
    Step();
    EXPECT_FALSE(Guides().TryStartFunctionalGuide(FashioPass, false));

    // With the record of finished guides cleared, the same guide can start again. Closing its only
    // step by id then finishes it, and it refuses another start.
    Guides().ClearFunctionalGuideData();
    Guides().StartFashionPassGuide();
    EXPECT_EQ(StepId(), "p");
    Guides().CloseStepById("another");
    EXPECT_EQ(StepId(), "p");
    Guides().CloseStepById("p");
    EXPECT_FALSE(Guides().InGuide(FashioPass) || Guides().TryStartFunctionalGuide(FashioPass, false));
}

TEST_F(GuideTest, ARepeatedEndMomentAdvancesOnceAndInputWaitsMeanwhile) {
    Start(R"(<steps stepId="a" waitTimeToNext="1" needGuideMaskBg="false">)" + EndsOnTask +
          R"(</steps><steps stepId="b"/><steps stepId="c"/>)");
    // Without the mask's background the tap passes through to the button. Once the step has ended
    // and its 1 s wait runs, the same tap no longer arrives.
    TapAt(CenterOf("Plain"));
    EXPECT_EQ(presses, 1);

    GameEvent::Send(Events::ClickTaskItem);
    StepSeconds(0.5f);
    GameEvent::Send(Events::ClickTaskItem);
    TapAt(CenterOf("Plain"));
    EXPECT_EQ(presses, 1);
    // The first end moment starts a 1 s wait and the second comes half a second into it. After 3 s
    // more, any wait of either would be over, so a step counted twice would show as c instead of
    // b.
    StepSeconds(3);
    EXPECT_EQ(StepId(), "b");
}

TEST_F(GuideTest, ASkipFinishesTheChainAndItsWaitDoesNotReachTheNextGuide) {
    Start(R"(<steps waitTimeToNext="1">)" + EndsOnTask + "</steps>",
          R"(<GuideData guideId="Must1"><steps/></GuideData>
             <GuideData guideId="FashioPass" guideType="FashioPass"><steps stepId="p"/></GuideData>)");
    // The end moment leaves a 1 s wait pending when the skip comes. If it outlived the skip, it
    // would run out within the 2 s below and move the next guide off step p.
    GameEvent::Send(Events::ClickTaskItem);
    Guides().SkipCurrentGuide();
    EXPECT_TRUE(IsMustDone());
    Guides().StartFashionPassGuide();
    StepSeconds(2);
    EXPECT_EQ(StepId(), "p");
}

TEST_F(GuideTest, OnlyTheTargetTakesTapsAndIsPutBackAsItWas) {
    Start(Pointing("a", "Sorted") + Pointing("b", "Plain") + Pointing("c", "Plain", R"(pointerType="Arrow")"));
    const Ref<Node> sorted = page->Find("Sorted");
    const Ref<Node> plain = page->Find("Plain");
    const Ref<ParticleSystem> sparks = sorted->GetComponentInChildren<ParticleSystem>();
    // The lift moves the particles along with the button: they were one above its canvas, 41 over
    // 40, and stay one above the guide's order.
    EXPECT_EQ(sparks->SortingOrder(), Guides().CanvasSortingOrder() + 1);
    // The shade takes the tap: the button it keeps nods, and the finger jabs the way it points to show where to go on.
    const Ref<Node> finger = NodeAt("Sorted/Pointer(Clone)/Finger");
    const Vec2 rest = finger->LocalPosition();
    // Multiplying by the finger's scale turns the reach the same way when the finger is mirrored.
    // Normalised, it lets the dot product below measure the jab in units along that direction.
    const Vec2 way = glm::normalize(finger->LocalScale() * GuidePointer::HandReach());
    TapAt(CenterOf("Plain"));
    StepSeconds(0.1f);
    EXPECT_EQ(presses, 0);
    const Ref<TapNod> nod = plain->GetComponent<TapNod>();
    EXPECT_TRUE(nod && std::abs(nod->Swell()) > 0.02f);
    EXPECT_GT(glm::dot(finger->LocalPosition() - rest, way), 15);
    StepSeconds(0.5f);
    EXPECT_EQ(finger->LocalPosition(), rest);

    Tap("Sorted");
    // Sorted had a canvas before the guide, so the lift must restore its order and not remove it.
    // The count of three is canvas, image and button.
    EXPECT_EQ(sorted->GetComponent<Canvas>()->SortingOrder(), 40);
    EXPECT_EQ(sparks->SortingOrder(), 41);
    EXPECT_EQ(sorted->ComponentList().size(), 3u);

    Tap("Plain");
    EXPECT_EQ(StepId(), "c");
    EXPECT_TRUE(Shows("Plain/Pointer(Clone)/Arrow") && !Shows("Plain/Pointer(Clone)/Finger"));
    // Nobody taps, so the guide does.
    StepSeconds(2.8f);
    // The one press so far is the tap that ended step b. The guide's own click on c falls between
    // 2.8 s and 3.2 s, and it ends the step as a player's tap would.
    EXPECT_EQ(presses, 1);
    StepSeconds(0.4f);
    EXPECT_EQ(presses, 2);
    EXPECT_TRUE(IsMustDone());
    // The lift's canvas and raycaster go; its nod may stay.
    EXPECT_EQ(plain->ComponentList().size(), plain->GetComponent<TapNod>() ? 3u : 2u);
    // The pointer was put under the target as a child, so no child may be left once the guide has
    // ended.
    EXPECT_EQ(plain->ChildCount(), 0);
}

TEST_F(GuideTest, AStepThatEndsDuringItsWaitOrMonologueLiftsNothingLater) {
    const std::string aimed = R"(<steps uiTargetType="1" uiRoot="Page" uiTargetName="Plain" )";
    const std::string idle = R"(<steps><startCondition trigger="SceneTransitionEnd"/>)" + EndsOnTask + "</steps>";
    // Four steps: an aimed one with a 1 s wait, an idle one, an aimed one with a monologue, and an
    // idle one. SceneTransitionEnd is never sent, so the idle steps lift nothing themselves, yet
    // ClickTaskItem still moves the chain past them.
    Start(aimed + R"(waitTimeToInGuide="1">)" + EndsOnTask + "</steps>" + idle + aimed +
          R"(useGuideMonologue="true"><plotDialogues languageId="one"/>)" + EndsOnTask + "</steps>" + idle);
    GameEvent::Send(Events::ClickTaskItem);
    StepSeconds(2);
    // The step ended inside its 1 s wait and 2 s have passed. Plain has no canvas of its own, so
    // one found here would come from a late lift.
    EXPECT_FALSE(page->Find("Plain")->GetComponent<Canvas>());

    GameEvent::Send(Events::ClickTaskItem);
    Settle();
    Tap("Monologue/SkipLines");
    GameEvent::Send(Events::ClickTaskItem);
    StepSeconds(2);
    EXPECT_FALSE(page->Find("Plain")->GetComponent<Canvas>());
}

TEST_F(GuideTest, AStepThatComesAsAFingerIsDownWaitsForItsRelease) {
    // The step comes by itself while a finger is down on a button: the release clicks the button, and the step, whose
    // shade would have taken the release, shows after it.
    Start(R"(<steps stepId="a" uiTargetType="1" uiRoot="Page" uiTargetName="Sorted" pointerUITargetName="Sorted">
               <startCondition trigger="SceneTransitionEnd"/><endCondition trigger="UIClick"/></steps>)" +
          Pointing("b", "Plain"));
    Input::FeedPointerDown(CenterOf("Plain"));
    Step();
    GameEvent::Send(Events::SceneTransitionEnd);
    StepSeconds(1);
    // A full second after the start condition was met, nothing may lie over the page yet, or the
    // release would not reach the button that was pressed.
    EXPECT_FALSE(Shows("NewUserGuideMask/Wait") || Shows("NewUserGuideMask/Shade"));
    Input::FeedPointerUp(CenterOf("Plain"));
    Step();
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(Shows("NewUserGuideMask/Shade") && Shows("Sorted/Pointer(Clone)"));

    // The step that a tap brings shows at once.
    TapAt(CenterOf("Sorted"));
    EXPECT_EQ(StepId(), "b");
    EXPECT_TRUE(Shows("Plain/Pointer(Clone)"));
}

TEST_F(GuideTest, AMissingTargetIsLoggedAndAnyTapGoesOn) {
    LogCapture log;
    Start(Pointing("a", "Nowhere") + Pointing("b", "Plain"));
    EXPECT_TRUE(log.Contains("Nowhere"));
    // The step should end on a click of its target, but there is none to click, so a tap beside it
    // goes on. Step b has its target, and the same tap leaves it where it is.
    TapAnywhere();
    EXPECT_EQ(StepId(), "b");
    TapAnywhere();
    EXPECT_EQ(StepId(), "b");
}

TEST_F(GuideTest, LinesAreSpokenInTurnAndEarlyTapsAreSwallowed) {
    Start(R"(<steps stepId="a" closeByClickAnyWhere="true" waitTimeToClickAnyWhere="2" waitTimeToNext="9">
               <plotDialogues languageId="pair" languageArgs="one, two, one" characterAvatar="fox"/>
               <plotDialogues languageId="pair" languageArgs="one" mirror="true" characterName="two" characterAvatar="fox"/>
               <guideDialogue languageId="one"/>
             </steps>
             <steps stepId="b" useGuideMonologue="true">
               <plotDialogues languageId="one" characterName="two" characterAvatar="owl"/>
               <plotDialogues languageId="two"/>
               <guideDialogue languageId="one" mirror="true"/>
             </steps>)");
    // The arguments are text keys that are translated before they fill the pattern, and the
    // surplus third one is ignored. The next line gives one argument for two places, and its
    // pattern stays unfilled.
    EXPECT_EQ(TextAt("LeftDialogue/Panel/Line"), "One and Two");
    EXPECT_FALSE(Shows("LeftDialogue/Panel/Name") || NodeAt("LeftDialogue/Portrait")->GetComponent<Image>()->Enabled());
    TapAnywhere();
    EXPECT_EQ(TextAt("RightDialogue/Panel/Line"), "{0} and {1}");
    EXPECT_EQ(TextAt("RightDialogue/Panel/Name/Label"), "Two");
    EXPECT_FALSE(Shows("LeftDialogue"));
    TapAnywhere();
    EXPECT_EQ(TextAt("LeftBox/Panel/Line"), "One");
    TapAnywhere();
    // The three lines have been gone through, but the 2 s before a tap may close the step are not
    // over, so this tap only makes the last line pulse.
    Step(2);
    EXPECT_EQ(StepId(), "a");
    EXPECT_GT(NodeAt("LeftBox")->LocalScale().x, 1.1f) << "a tap that cannot end the step yet makes the line pulse";
    StepSeconds(2);
    // Moves on to b at once: the 9 s of waitTimeToNext do not hold up a step that is closed by a
    // tap.
    TapAnywhere();
    EXPECT_EQ(StepId(), "b");

    // The bars are still sliding in.
    TapAnywhere();
    Settle();
    EXPECT_EQ(TextAt("Monologue/Speech/Panel/Line"), "One");
    TapAnywhere();
    EXPECT_EQ(TextAt("Monologue/Speech/Panel/Line"), "Two");
    TapAnywhere();
    // Step b is not closed by a tap anywhere, so its last line, mirrored to the right, still
    // stands after 20 s.
    StepSeconds(20);
    EXPECT_TRUE(Shows("RightBox"));
    EXPECT_FALSE(Shows("NewUserGuideMask/Skip"));
}

TEST_F(GuideTest, ThePointerDragsThereAndBack) {
    // The guide's own click is turned off because the checks below run for 4.3 s in all, past the
    // roughly 3 s after which it would end the step and take the pointer away.
    Start(Pointing("a", "Plain", R"(autoButtonClick="false")"));
    const Ref<GuidePointer> pointer = page->GetComponentInChildren<GuidePointer>();
    pointer->LocalMoveBetween({0, 0}, {100, 0}, GuidePointerType::Finger);
    for (const float x : {100, 0, 100}) {
        StepSeconds(x == 0 ? 1.3f : 1.5f);
        EXPECT_EQ(pointer->GetNode().AnchoredPosition().x, x);
    }
}

TEST_F(GuideTest, ACoverLetsTapsThroughItsHolesOnceItHasACamera) {
    Load("");
    const auto cover = BuildUi(R"(<Node anchor="stretch"><ImageThrough/></Node>)")->GetComponent<ImageThrough>();
    const Ref<Node> plain = page->Find("Plain");
    plain->SetLocalRotation(45);
    cover->SetMaskImage(plain);
    Step();
    const Vec2 centre = CenterOf("Plain");
    TapAt(centre);
    EXPECT_EQ(presses, 0);

    cover->SetCheckCamera(GameModule::UI().UICamera());
    TapAt(centre);
    EXPECT_EQ(presses, 1);
    // The hole is a square of side 200 turned by 45 degrees, so its corners reach about 141 along
    // the axes. (130, 0) lies inside it and the cover lets it through; (90, 90) lies beyond its
    // edge, as 90 + 90 exceeds 141, and is blocked. An unturned square would give the opposite
    // answers.
    EXPECT_FALSE(cover->IsRaycastLocationValid(centre + Vec2(130, 0)));
    EXPECT_TRUE(cover->IsRaycastLocationValid(centre + Vec2(90, 90)));
}

TEST(HighlightMask, TellsTheMiddleOfTheBoxFromTheCentreOfGravity) {
    const std::vector<Vec2> triangle{{0, 0}, {6, 0}, {0, 3}};
    // The box spans 6 by 3, so its middle is (3, 1.5). The mean of the corners is (6/3, 3/3) = (2,
    // 1).
    EXPECT_EQ(HighlightMask::GetCenterPoint(triangle), Vec2(3, 1.5f));
    EXPECT_EQ(HighlightMask::GetCenterOfGravityPoint(triangle), Vec2(2, 1));
    // Points 0 and 2 share the smallest x, and the first of them wins. An empty list gives the
    // index -1.
    EXPECT_EQ(HighlightMask::GetMinX(triangle).index, 0);
    EXPECT_EQ(HighlightMask::GetMaxY({}).index, -1);
}

} // namespace
} // namespace Testing
