/*
 * Opens, closes and builds ahead one small form, and checks in which frame its hooks run and which
 * instance is reused. The form's hooks go into one shared diary, which the tests clear before the
 * stretch that they compare. Asking for a form only returns a serial id, and the form itself is
 * there after a later step, so the order of asking, stepping and looking matters. The last two
 * tests add a button on a canvas, to show how a finger held down delays an opening.
 */
#include "Platform/Core/Time.h"
#include "Platform/Framework/UIComponent.h"
#include "Platform/Host/Input.h"
#include "Platform/Ui/Button.h"
#include "Support/Pointer.h"

namespace Testing {
namespace {

PerRun<std::string> diary;

/// Writes down its hooks with the frame, and opens its own asset again from its close when told to.
class DiaryForm : public UIFormLogic {
public:
    Ref<UIComponent> manager;
    bool reopenOnClose = false;
    int reopened = 0;

private:
    void Note(std::string_view what) { *diary += fmt::format("{}@{} ", what, Time::Frame()); }
    void OnInit(const UserData& data) override {
        UIFormLogic::OnInit(data);
        Note("init");
    }
    void OnOpen(const UserData& data) override {
        UIFormLogic::OnOpen(data);
        Note("open");
    }
    void OnClose(bool isShutdown, const UserData& data) override {
        UIFormLogic::OnClose(isShutdown, data);
        Note("close");
        // The flag is cleared before the opening is asked for, so one setting of it reopens the
        // form once and later closes stay closes. The asset is asked for while its own instance is
        // still closing and not yet back in the pool.
        if (std::exchange(reopenOnClose, false))
            reopened = manager->OpenUIForm("Diary", "Dialogs");
    }
    void OnRecycle() override { Note("recycle"); }
};
REGISTER_COMPONENT(DiaryForm);

class FormManagerTest : public PointerTest {
protected:
    FormManagerTest() {
        WriteAsset("Templates/Diary.xml", R"(<Node name="Diary"><DiaryForm/></Node>)");
        Restart();
        manager = Build(R"(<Node name="UI"><UIComponent instanceRoot="@Root"/>
                             <Node name="Root"><Node name="Dialogs"><UIGroup depth="1"/></Node></Node></Node>)")
                      ->GetComponent<UIComponent>();
    }

    // Advances exactly one frame, and callers rely on that when they work out the frame numbers
    // that they expect in the diary.
    Ref<DiaryForm> Open() {
        const int serialId = manager->OpenUIForm("Diary", "Dialogs");
        EXPECT_FALSE(manager->HasUIForm(serialId)) << "a form opens in a later frame";
        Step();
        return manager->GetUIForm(serialId).As<DiaryForm>();
    }

    Ref<UIComponent> manager;
};

TEST_F(FormManagerTest, AClosedFormIsRecycledInALaterFrameAndOpenedAgain) {
    const Ref<DiaryForm> first = Open();
    const Ref<DiaryForm> second = Open();
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second) << "an open form is never handed out twice";
    EXPECT_GT(second->Form()->serialId, first->Form()->serialId);
    EXPECT_EQ(first->GetNode().Name(), "Diary(Clone)");

    diary->clear();
    first->manager = manager;
    first->reopenOnClose = true;
    manager->CloseUIForm(first->Form()->serialId);
    EXPECT_TRUE(first->Form()) << "the record stays until the form is recycled";
    EXPECT_FALSE(first->Available());
    const std::int64_t closedIn = Time::Frame();
    Step(2);
    // Closed in frame 7, the form would write close@7 recycle@8 open@8: the instance goes back to
    // the pool before the waiting opening is served in that same frame, and so can serve it. No
    // init appears, because the instance was initialised at its first opening.
    EXPECT_EQ(*diary, fmt::format("close@{0} recycle@{1} open@{1} ", closedIn, closedIn + 1));
    const Ref<UIFormLogic> again = manager->GetUIForm(first->reopened);
    EXPECT_EQ(again, Ref<UIFormLogic>(first)) << "the pooled instance serves the next opening";
    EXPECT_TRUE(again->Available());
    EXPECT_TRUE(second->Available());
    // Both instances are open at this point, so the pool is empty and a third one has to be built.
    const Ref<DiaryForm> third = Open();
    EXPECT_TRUE(third && third != first && third != second) << "the pool holds nothing that is open";
}

TEST_F(FormManagerTest, AFormBuiltAheadServesTheNextOpeningAndIsInitialisedByIt) {
    EXPECT_THROW(manager->BuildAhead("Diary", "Nowhere"), Error);
    diary->clear();
    manager->BuildAhead("Diary", "Dialogs");
    const Ref<Node> group = manager->GetUIGroup("Dialogs")->GetNode();
    ASSERT_EQ(group->ChildCount(), 1);
    const Ref<Node> built = *group->ChildList().front();
    EXPECT_FALSE(built->ActiveSelf()) << "nothing shows it before it is opened";
    EXPECT_FALSE(manager->HasUIForm("Diary"));
    manager->BuildAhead("Diary", "Dialogs");
    EXPECT_EQ(group->ChildCount(), 1) << "one kept form is enough";
    Step();
    EXPECT_EQ(*diary, "") << "its hooks wait for the opening";

    // Open steps one frame, so the hooks are expected in the frame after the current one.
    const std::int64_t openedIn = Time::Frame() + 1;
    const Ref<DiaryForm> opened = Open();
    ASSERT_TRUE(opened);
    EXPECT_EQ(&opened->GetNode(), built.Get()) << "the opening takes the form built ahead";
    EXPECT_EQ(*diary, fmt::format("init@{0} open@{0} ", openedIn)) << "in the frame after the ask, as one built then";
    EXPECT_TRUE(built->ActiveInHierarchy());
    EXPECT_EQ(built->Name(), "Diary(Clone)");

    diary->clear();
    manager->BuildAhead("Diary", "Dialogs");
    EXPECT_EQ(group->ChildCount(), 1) << "nothing is built beside an open form";
    manager->CloseUIForm(opened->Form()->serialId);
    Step();
    EXPECT_EQ(Open(), opened);
    // Opened in frame 5, the form closes in 5, is recycled by the step into 6, and opens again in
    // 7 through the step inside Open. The missing init shows that a form built ahead is treated
    // like any other once it has been opened.
    EXPECT_EQ(*diary, fmt::format("close@{0} recycle@{1} open@{2} ", openedIn, openedIn + 1, openedIn + 2))
        << "a form is initialised once";
}

TEST_F(FormManagerTest, WhatComesByItselfWaitsForATapOnItsWayAndThenComesOnTop) {
    // A finger is down on a button that opens a form. A form that the game asks for meanwhile waits for the release,
    // which clicks the button, and then opens above what the click opened.
    Build(R"(<Node><Node name="Main Camera"><Camera/></Node>
               <Node name="Canvas"><Canvas/><CanvasScaler/><GraphicRaycaster/>
                 <Node name="Go" size="200"><Image/><Button/></Node></Node></Node>)");
    int asked = 0;
    NodeAt("Go")->GetComponent<Button>()->onClick.Connect(manager,
                                                          [&] { asked = manager->OpenUIForm("Diary", "Dialogs"); });
    Step();
    Input::FeedPointerDown(CenterOf("Go"));
    Step();
    // Asked for before the click, this form has the lower serial id, yet it must end up above the
    // form asked for later: what counts is how a form was asked for, not its id.
    const int byItself = manager->OpenUIForm("Diary", "Dialogs");
    StepSeconds(1);
    EXPECT_FALSE(manager->HasUIForm(byItself)) << "it waits while the finger is down";
    EXPECT_EQ(manager->GetAllLoadingUIFormSerialIds(), std::vector{byItself}) << "and counts as on its way";

    Input::FeedPointerUp(CenterOf("Go"));
    // This step handles the release and runs the click, which only asks for a form; both forms are
    // there after the next step.
    Step();
    ASSERT_NE(asked, 0) << "the release clicks what the finger pressed";
    Step();
    ASSERT_TRUE(manager->HasUIForm(asked) && manager->HasUIForm(byItself));
    EXPECT_EQ(manager->GetUIGroup("Dialogs")->Forms().front(), manager->GetUIForm(byItself))
        << "what came by itself comes on top of what the tap opened";

    // What a tap opens, and what comes while no tap is on its way, open in the next frame as ever.
    TapAt(CenterOf("Go"));
    const int meanwhile = manager->OpenUIForm("Diary", "Dialogs");
    Step();
    EXPECT_TRUE(manager->HasUIForm(asked) && manager->HasUIForm(meanwhile));
}

TEST_F(FormManagerTest, APressThatIsCancelledClicksNothingAndLetsWhatCameByItselfOpen) {
    // The window is hidden with a finger down on a button: no release will come, and what waited for one opens.
    Build(R"(<Node><Node name="Main Camera"><Camera/></Node>
               <Node name="Canvas"><Canvas/><CanvasScaler/><GraphicRaycaster/>
                 <Node name="Go" size="200"><Image/><Button/></Node></Node></Node>)");
    int clicks = 0;
    NodeAt("Go")->GetComponent<Button>()->onClick.Connect(manager, [&] { ++clicks; });
    Step();
    Input::FeedPointerDown(CenterOf("Go"));
    Step();
    const int byItself = manager->OpenUIForm("Diary", "Dialogs");
    StepSeconds(0.5f);
    // Makes sure that the form really was held back, or the check after the cancel would prove
    // nothing.
    ASSERT_FALSE(manager->HasUIForm(byItself));
    Input::FeedPointerCancel();
    Step(2);
    EXPECT_TRUE(manager->HasUIForm(byItself));
    EXPECT_EQ(clicks, 0);
}

} // namespace
} // namespace Testing
