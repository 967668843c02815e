/*
 * Checks the UI layer end to end: scenes are written as markup, laid out, fed with pointer, wheel,
 * key and text input, and then read back as clicks, sizes, scroll positions, meshes or pixels. The
 * fixture's builder puts the markup under a canvas with a camera and raycaster, logs the buttons'
 * clicks by node name and runs a frame, so a test starts from a settled layout. Input is queued
 * through feeds and takes effect when a frame is stepped, which is why the order of feeds and
 * steps matters. A second fixture adds a recycling list in a 400 by 400 viewport, served either by
 * a data source or by a source that draws its cells from the list's pool. Tests that loop over
 * cases destroy the scene at the end of a round, so the next one does not meet its nodes.
 */
#include "Platform/Host/Input.h"
#include "Platform/Host/Shell.h"
#include "Platform/Text/Localization.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/InputField.h"
#include "Platform/Ui/RecyclableScrollRect.h"
#include "Platform/Ui/Slider.h"
#include "Support/Pointer.h"
#include "Support/Screenshot.h"

#include <gmock/gmock.h>

namespace Testing {
namespace {

using testing::ElementsAre;

// The centre of a 1080 by 1920 screen. Nodes without an anchor or position sit here, so one tap at
// this point meets everything that is stacked in a scene.
constexpr Vec2 Middle{540, 960};

class CanvasTest : public PointerTest {
protected:
    /// Builds the nodes on a root canvas and records the clicks of their buttons.
    void Show(std::string_view nodes) {
        // The markup goes in as children of the canvas node, so paths and offsets in a test count
        // from the canvas. The camera stands away from the origin, so screen points come out right
        // only if the canvas goes by its camera.
        root = Build(fmt::format(R"(<Node name="Scene">
              <Node name="Main Camera" pos="3 -2"><Camera background="#000000"/></Node>
              <Node name="Canvas"><Canvas/><CanvasScaler/><GraphicRaycaster/>{}</Node>
            </Node>)",
                                 nodes));
        // Inactive nodes are included because some scenes hold a popup or cover that is switched
        // on later, and its clicks must be logged too. The name is captured by value, so the entry
        // does not depend on the node after a listener has destroyed it.
        for (const Ref<Button>& button : root->GetComponentsInChildren<Button>(Inactive::Include))
            button->onClick.Connect(button, [this, name = button->GetNode().Name()] { clicks.push_back(name); });
        // One frame lets layout settle before a test reads sizes or feeds input.
        Step();
    }

    template <class T>
    Ref<T> At(std::string_view path) {
        // The result can be null, and a test may count on that: a button that never nodded need
        // not have a TapNod.
        return NodeAt(path)->GetComponent<T>();
    }

    static std::string TakerAt(Vec2 screen) {
        // An empty string stands for no hit, so a test can compare names without a null check.
        const Ref<Node> node = EventSystem::Raycast(screen);
        return node ? node->Name() : "";
    }

    /// The node's rectangle in its parent's space, rounded.
    static Rect Placed(std::string_view path) {
        const Ref<Node> node = NodeAt(path);
        // Adding the local rectangle to the local position gives edges in the parent's space
        // whatever the pivot is. Rounding allows whole-number comparisons: a 100 by 40 node
        // centred at (-190, 20) gives (-240, 0) to (-140, 40).
        return {glm::round(node->LocalPosition() + node->LocalRect().min),
                glm::round(node->LocalPosition() + node->LocalRect().max)};
    }

    // The scene of the latest build. It also serves as the owner of the listeners that tests
    // connect.
    Ref<Node> root;
    // The log of button clicks in order. Tests of toggles and input fields write their own events
    // into it as well.
    std::vector<std::string> clicks;
};

TEST_F(CanvasTest, TheRootFollowsTheScreenAndItsCamera) {
    Screen::SetShape(3, 4);
    Show(R"(<Node name="Corner" anchor="top-right" pos="-100 -100"/>)");
    // At 3 to 4 the height stays 1920 and the width becomes 1920 * 3 / 4 = 1440.
    EXPECT_EQ(NodeAt("Canvas")->Size(), Vec2(1440, 1920));
    NodeAt("Main Camera")->SetPosition({-7, 9});
    At<Camera>("Main Camera")->SetOrthographicSize(3);
    Step();
    // The corner node lies 100 inside the top right, at (1440 - 100, 1920 - 100) = (1340, 1820).
    // Moving the camera and changing its size must not shift it on the screen, because the canvas
    // is fitted to the camera's view.
    EXPECT_LT(glm::distance(CenterOf("Corner"), Vec2(1340, 1820)), 0.1f);
}

TEST_F(CanvasTest, TapsFollowTheSortingOrderAsCanvasesComeAndGo) {
    // Both images lie over the centre. High is the later sibling, so it is on top until a sorting
    // order says otherwise.
    Show(R"(<Node name="Low" size="200"><Image/></Node><Node name="High" size="400"><Image/></Node>)");
    EXPECT_EQ(TakerAt(Middle), "High");

    const auto lifted = NodeAt("Low")->AddComponent<Canvas>();
    lifted->SetOverrideSorting(true);
    lifted->SetSortingOrder(5);
    EXPECT_EQ(TakerAt(Middle), "High") << "a sorting canvas takes no taps without a raycaster";
    NodeAt("Low")->AddComponent<GraphicRaycaster>();
    EXPECT_EQ(TakerAt(Middle), "Low");
    // Without its own canvas Low falls back to its place among its siblings, below High, although
    // the raycaster is still on the node.
    lifted->DestroyImmediate();
    EXPECT_EQ(TakerAt(Middle), "High");

    // This second tree is built beside the first and leaves the fixture's root as it was. Its
    // order of -9 is below the others, so the greater camera depth alone can put it on top.
    Build(R"(<Node><Node name="Later"><Camera depth="1"/></Node>
               <Node name="Other"><Canvas camera="@Later" sortingOrder="-9"/><GraphicRaycaster/><HitArea/></Node></Node>)");
    EXPECT_EQ(TakerAt(Middle), "Other") << "a later camera covers any order";
}

TEST_F(CanvasTest, ACanvasFollowsTheCanvasAroundItAsTheTreeChanges) {
    Show(R"(<Node name="Middle"><Node name="Inner"><Canvas sortingOrder="3"/></Node></Node>)");
    const Ref<Node> node = NodeAt("Inner");
    const auto inner = node->GetComponent<Canvas>();
    At<Canvas>("Canvas")->SetSortingOrder(7);
    EXPECT_FALSE(inner->IsRoot());
    // Inner's own order of 3 has no effect while it is nested without an override: it reports the
    // 7 of the canvas around it.
    EXPECT_EQ(inner->SortingOrder(), 7);

    const auto middle = NodeAt("Middle")->AddComponent<Canvas>();
    middle->SetOverrideSorting(true);
    // The override makes this canvas the nearest one that sorts for itself, so Inner must now take
    // 5 from it and not 7 from further out.
    middle->SetSortingOrder(5);
    EXPECT_EQ(inner->SortingOrder(), 5) << "a canvas added between them";
    middle->DestroyImmediate();
    EXPECT_EQ(inner->SortingOrder(), 7) << "and taken away again";

    // Cut loose, Inner becomes a root and its own order counts again. The 3 was kept all the while
    // and not overwritten by the inherited values.
    node->SetParent(nullptr);
    EXPECT_TRUE(inner->IsRoot());
    EXPECT_EQ(inner->SortingOrder(), 3);
    node->SetParent(NodeAt("Middle"));
    EXPECT_EQ(inner->SortingOrder(), 7);
}

TEST_F(CanvasTest, WhatDecidesWhetherATapClicks) {
    // The wrapper text is spliced in right after the opening of a node tag, so it carries the rest
    // of that tag and perhaps a component: a case is either attributes and a bracket, or a bracket
    // and a child. A null name means that nothing is clicked.
    const struct {
        const char* wrapper;
        const char* clicked;
    } cases[] = {
        {R"(>)", "Top"},
        {R"(><CanvasGroup alpha="0"/>)", "Top"},
        {R"(><CanvasGroup interactable="false"/>)", nullptr},
        {R"(><CanvasGroup blocksRaycasts="false"/>)", "Back"},
        {R"(scale="0">)", "Back"},
        {R"(size="50" pos="60 0"><RectMask/>)", "Back"},
        {R"(><Canvas enabled="false"/>)", "Back"},
    };
    // Two outcomes differ in kind. A group that is not interactable still takes the tap, so
    // neither button clicks, while one that does not block raycasts lets it through to Back. The
    // mask case spans 35 to 85 right of the centre, so the tap misses it although Top itself
    // reaches from -90 to 210.
    for (const auto& [wrapper, clicked] : cases) {
        clicks.clear();
        // Top has no graphic of its own; the image is on its child. A click on Top therefore also
        // shows that a hit on a child reaches the button above it.
        Show(fmt::format(R"(<Node name="Back" size="900"><HitArea/><Button/></Node>
            <Node {}<Node name="Top" size="300"><Button/><Node size="300"><Image/></Node></Node></Node>)",
                         wrapper));
        TapAt(Middle);
        EXPECT_EQ(clicks, clicked ? std::vector<std::string>{clicked} : std::vector<std::string>()) << wrapper;
        root->DestroyImmediate();
    }
}

TEST_F(CanvasTest, ACoverMakesTheButtonThatItKeepsATapFromNod) {
    // The last case lets go 60 to the side, which is still on the button with its half width of
    // 150. It is the movement that stops the nod there, not leaving the button.
    const struct {
        const char* wrapper;
        Vec2 release;
        bool nods;
    } cases[] = {
        {R"(>)", Middle, true},
        {R"(><CanvasGroup interactable="false"/>)", Middle, false},
        {R"(>)", Middle + Vec2(60, 0), false},
    };
    for (const auto& [wrapper, release, nods] : cases) {
        clicks.clear();
        Show(fmt::format(R"(<Node {}<Node name="Go" size="300"><Image/><Button/></Node></Node>
            <Node name="Cover" anchor="stretch"><Image/><CoverNod/></Node>)",
                         wrapper));
        Drag(Middle, release);
        // The nod is an animation, so it needs some frames before there is a swell to measure.
        StepSeconds(0.1f);
        const Ref<TapNod> nod = At<TapNod>("Go");
        // A missing TapNod counts as no nod. The absolute value accepts a swell in either
        // direction, and 0.02 keeps tiny remainders from counting.
        EXPECT_EQ(nod && std::abs(nod->Swell()) > 0.02f, nods) << wrapper << " " << release.x;
        EXPECT_TRUE(clicks.empty()) << wrapper;
        root->DestroyImmediate();
    }
}

// A cover that goes by itself, as a pointer that closes after a while does, while a press that it took is down: the
// release clicks nothing, but the button where it is let go nods, also through a cover that came in its place, unless
// it is a drag or was cancelled.
TEST_F(CanvasTest, ACoverThatGoesUnderAPressLeavesTheButtonThereToNod) {
    const struct {
        const char* release;
        Vec2 to;
        bool waitComes;
        bool nods;
    } cases[] = {
        {"up", Middle, false, true},
        {"up", Middle, true, true},
        {"up", Middle + Vec2(60, 0), false, false},
        {"cancel", Middle, false, false},
    };
    for (const auto& [release, to, waitComes, nods] : cases) {
        clicks.clear();
        Show(R"(<Node name="Go" size="300"><Image/><Button/></Node>
            <Node name="Cover" anchor="stretch"><Image/><CoverNod/><Button/></Node>
            <Node name="Wait" anchor="stretch" active="false"><Image/><CoverNod/></Node>)");
        // The press gets a frame of its own, so that Cover has taken it before Cover goes.
        Input::FeedPointerDown(Middle);
        Step();
        NodeAt("Cover")->SetActive(false);
        if (waitComes)
            root->Find("Canvas/Wait")->SetActive(true);
        // The pointer is still down in this frame, now with Cover gone and perhaps Wait in its
        // place.
        Step();
        Input::FeedPointerMove(to);
        Step();
        if (std::string_view(release) == "cancel")
            Input::FeedPointerCancel();
        // In the cancel case the release follows in the same frame, so the cancel has to win over
        // it.
        Input::FeedPointerUp(to);
        StepSeconds(0.1f);
        const Ref<TapNod> nod = At<TapNod>("Go");
        EXPECT_EQ(nod && std::abs(nod->Swell()) > 0.02f, nods) << release << " " << to.x << " " << waitComes;
        // Cover has a button too, so this also shows that the button which took the press does not
        // click after it was hidden.
        EXPECT_TRUE(clicks.empty()) << release;
        root->DestroyImmediate();
    }
}

TEST_F(CanvasTest, AClickNeedsPressAndReleaseOnTheButtonAndMayDestroyIt) {
    Show(R"(<Node name="Go" size="300"><Image/><Button/></Node>)");
    // The first drag starts on the button and ends 400 away, beyond its half width of 150; the
    // second does the reverse. Neither may click.
    Drag(Middle, Middle + Vec2(400, 0));
    Drag(Middle + Vec2(400, 0), Middle);
    EXPECT_TRUE(clicks.empty());

    // The listener destroys the button while that button's click is being delivered, so the
    // dispatch must not depend on the node afterwards.
    At<Button>("Go")->onClick.Connect(root, [] { NodeAt("Go")->DestroyImmediate(); });
    // Moving by 60 stays on the button, and nothing here scrolls, so this still counts as a click.
    Drag(Middle, Middle + Vec2(60, 0));
    EXPECT_THAT(clicks, ElementsAre("Go"));
    EXPECT_TRUE(EventSystem::IsPointerOverUi()) << "the tap must not fall through to the world in this frame";
    Step();
    EXPECT_FALSE(EventSystem::IsPointerOverUi());
}

TEST_F(CanvasTest, WhatATapTookAwayUncoversTakesNoTapForAMoment) {
    // A screen over home closes at once from its close button, which lies over a button of home, and opens a popup.
    Show(R"(<Node name="Home" size="900"><HitArea/><Button/></Node>
        <Node name="Screen" anchor="stretch"><Canvas overrideSorting="true" sortingOrder="10"/><GraphicRaycaster/>
          <Image/><Node name="Close" size="300"><Image/><Button/></Node></Node>
        <Node name="Popup" size="200" pos="0 600" active="false"><Canvas overrideSorting="true" sortingOrder="20"/>
          <GraphicRaycaster/><Image/><Button/></Node>)");
    const Ref<Node> screen = NodeAt("Screen"), popup = root->Find("Canvas/Popup");
    // The close and the opening happen inside the click, so within one frame Home is uncovered and
    // Popup appears.
    At<Button>("Close")->onClick.Connect(root, [=] {
        screen->SetActive(false);
        popup->SetActive(true);
    });
    // Puts both nodes back to their starting state, closes the screen, waits and taps once more.
    // The log is cleared after the close, so the result holds what the second tap clicked and not
    // the close itself. An empty second name means a tap at the centre, where Close was and Home
    // now shows.
    const auto closeThenTap = [&](float seconds, std::string_view second) {
        screen->SetActive(true);
        popup->SetActive(false);
        Tap("Screen/Close");
        StepSeconds(seconds);
        clicks.clear();
        TapAt(second.empty() ? Middle : CenterOf(second));
        return clicks;
    };
    EXPECT_TRUE(closeThenTap(0.1f, "").empty()) << "the second tap of a double tap";
    EXPECT_THAT(closeThenTap(0.4f, ""), ElementsAre("Home")) << "a tap well after the close";
    // Popup takes a tap with no wait because it was opened on top and not uncovered. It lies 600
    // above the centre, outside Home's half height of 450.
    EXPECT_THAT(closeThenTap(0, "Popup"), ElementsAre("Popup")) << "what the close opened above";
    // Lets the hold from the last close run out, so the two taps that follow are judged by
    // themselves.
    StepSeconds(0.4f);
    clicks.clear();
    Tap("Popup");
    Tap("Home");
    EXPECT_THAT(clicks, ElementsAre("Popup", "Home")) << "a tap that uncovers nothing holds nothing";

    // So too for a tap that is run by hand, as a second one in the same frame would be.
    screen->SetActive(true);
    // The click runs without pointer input, and no frame passes before the target is asked for:
    // the hold must already be in force in the same frame.
    EventSystem::ExecuteClick(*NodeAt("Screen/Close"));
    EXPECT_FALSE(EventSystem::ClickTarget(Middle));
    StepSeconds(0.4f);
    EXPECT_EQ(EventSystem::ClickTarget(Middle), NodeAt("Home"));
}

TEST_F(CanvasTest, DrawsOrderAlphaMasksFillsAndPresses) {
    Show(
        R"(<Node pos="-300 600" size="200"><Canvas overrideSorting="true" sortingOrder="1"/><Image color="#ff0000"/></Node>
            <Node pos="-300 600" size="200"><Image color="#00ff00"/></Node>
            <Node pos="300 600"><CanvasGroup alpha="0.5"/><Node size="200"><Image color="#ffffff80"/></Node></Node>
            <Node pos="-300 0" size="100"><RectMask/><Node size="300"><Image/></Node></Node>
            <Node pos="300 0" size="200"><SoftMask sprite="kit/circle"/><Node size="300"><Image/></Node></Node>
            <Node pos="-300 -600" size="200"><Image fill="clockwise" fillAmount="0.625"/></Node>
            <Node name="Go" pos="300 -600" size="300"><Image/><Button/></Node>)");
    Input::FeedPointerDown(CenterOf("Go"));
    Step();
    const Bitmap shot = Screenshot("canvas");
    // Takes offsets from the canvas centre with y upwards and turns them into pixels of a picture
    // at half size with y downwards. For (-300, 600) that is (240 / 2, 360 / 2) = (120, 180).
    const auto red = [&](int x, int y) { return int(shot.At((540 + x) / 2, (960 - y) / 2).r); };
    // The green square comes later in the tree at the same place, so red shows that the sorting
    // order beats the tree order.
    EXPECT_EQ(red(-300, 600), 255);
    // The group's 0.5 multiplies the image's own 0x80 / 255, about 0.502. White at 0.251 over
    // black gives 64.
    EXPECT_NEAR(red(300, 600), 64, 2);
    // The mask reaches 50 from its centre, so 40 is inside and 60 is cut off, although the image
    // under it reaches 150.
    EXPECT_THAT((std::array{red(-300, 40), red(-300, 60)}), ElementsAre(255, 0));
    // The circle has a radius of 100. The first point is 80 from its centre; the second is about
    // 127 away, inside the square of the node but outside the circle.
    EXPECT_THAT((std::array{red(380, 0), red(390, 90)}), ElementsAre(255, 0));
    // A fill of 0.625 covers 225 degrees clockwise from the top. The points lie at about 45, 194,
    // 256 and 315 degrees, so the first two are filled and the last two are not.
    EXPECT_THAT((std::array{red(-250, -550), red(-320, -680), red(-380, -620), red(-350, -550)}),
                ElementsAre(255, 255, 0, 0));
    // The pressed button is tinted darker and drawn smaller: 146 from its centre would be inside
    // its half width of 150 at rest, but here the background shows.
    EXPECT_THAT((std::array{red(300, -600), red(446, -600)}), ElementsAre(testing::Lt(240), 0));
}

TEST_F(CanvasTest, AMeshIsBuiltAgainOnlyWhenItWouldDiffer) {
    struct Counter : MeshEffect {
        // An effect runs whenever the mesh is built, so counting its calls counts the builds.
        void ModifyMesh(Mesh&) override { ++builds; }
        int builds = 0;
    };
    Show(R"(<Node name="Box" size="100"><Image/></Node>)");
    const Ref<Node> box = NodeAt("Box");
    const auto image = At<Image>("Box");
    const auto counter = box->AddComponent<Counter>();
    // The first fetch brings the mesh up to date, so earlier changes do not count. The second
    // makes the build happen if the change called for one.
    const auto buildsAfter = [&](auto change) {
        image->CurrentMesh();
        counter->builds = 0;
        change();
        image->CurrentMesh();
        return counter->builds;
    };
    // Moving, scaling and fading leave the mesh as it is, so all three together cost no build. A
    // change of the colour itself does, as the black below shows.
    EXPECT_EQ(buildsAfter([&] {
                  box->SetAnchoredPosition({5, 5}), box->SetLocalScale(2), image->SetColor({1, 1, 1, 0.5f});
              }),
              0);
    EXPECT_EQ(buildsAfter([&] { box->SetSize({50, 50}); }), 1);
    EXPECT_EQ(buildsAfter([&] { image->SetColor(Color::Black()); }), 1);
    EXPECT_EQ(buildsAfter([&] { image->SetSprite(Sprites::Get("kit/circle")); }), 1);
}

TEST_F(CanvasTest, AMeshUpdatedInPlaceIsBuiltWholeWhileEffectsChangeItAndOnceTheyAreGone) {
    // A row of quads, one more at each change; in place only the new one is added.
    struct Row : Graphic {
        void OnPopulateMesh(Mesh& mesh) override {
            ++wholeBuilds;
            while (mesh.vertices.size() < 4 * quads)
                AddNext(mesh);
        }
        // Finds the mesh as it was left and appends what is missing. Returning true reports that
        // the update in place was enough, so no whole build follows.
        bool OnUpdateMesh(Mesh& mesh) override {
            while (mesh.vertices.size() < 4 * quads)
                AddNext(mesh);
            return true;
        }
        static void AddNext(Mesh& mesh) {
            // The position comes from what the mesh already holds: with 8 vertices there are two
            // quads, and the next starts at 20. A mesh in a wrong state would therefore show up as
            // misplaced or missing quads.
            const float left = 10.0f * static_cast<float>(mesh.vertices.size() / 4);
            mesh.AddRect({{left, 0}, {left + 5, 5}}, {0, 0}, {1, 1});
        }
        std::size_t quads = 1;
        int wholeBuilds = 0;
    };
    // Changes the vertices themselves, so its output must not serve as the base of the next
    // update: the lift would add up to 200 on the old quads.
    struct Shift : MeshEffect {
        void ModifyMesh(Mesh& mesh) override {
            for (Vertex& vertex : mesh.vertices)
                vertex.position.y += 100;
        }
    };
    Show(R"(<Node name="Box" size="100"/>)");
    const Ref<Node> box = NodeAt("Box");
    const auto row = box->AddComponent<Row>();
    const auto grow = [&] {
        ++row->quads;
        // The graphic cannot see that the count changed, so it has to be marked before the mesh is
        // fetched.
        row->SetVerticesDirty();
        return row->CurrentMesh();
    };
    const auto expectRow = [&](const Mesh& mesh, float lift) {
        // The size checks end this lambda when they fail, which keeps the loop below from reading
        // past the end. For the third quad it expects vertex 11 at (20, lift) and index 12 to be
        // 8.
        ASSERT_EQ(mesh.vertices.size(), 4 * row->quads);
        ASSERT_EQ(mesh.indices.size(), 6 * row->quads);
        for (std::size_t quad = 0; quad < row->quads; ++quad) {
            EXPECT_EQ(mesh.vertices[4 * quad + 3].position, Vec2(10.0f * quad, lift)) << "quad " << quad;
            EXPECT_EQ(mesh.indices[6 * quad], 4 * quad);
        }
    };

    row->CurrentMesh();
    grow();
    expectRow(grow(), 0);
    // The first fetch built the mesh whole, and the two that grew it added in place.
    EXPECT_EQ(row->wholeBuilds, 1);

    const auto shift = box->AddComponent<Shift>();
    expectRow(grow(), 100);
    expectRow(grow(), 100);
    // While the effect is there, both changes build from scratch, which takes the count from 1 to
    // 3.
    EXPECT_EQ(row->wholeBuilds, 3);

    shift->DestroyImmediate();
    expectRow(grow(), 0);
    expectRow(grow(), 0);
    // The first change after the effect is gone must build whole once more, to be rid of the
    // lifted vertices. The second adds in place again, so the count stops at 4.
    EXPECT_EQ(row->wholeBuilds, 4);
}

TEST_F(CanvasTest, AKeyedTextFollowsTheLanguageUntilItIsSet) {
    // The columns are the key, the English text and the Traditional Chinese text. The texts differ
    // greatly in length, so the fitted width shows which one is in use.
    WriteAsset("Localization/Test.tsv", "test_word\tA rather long word\t詞\n");
    Show(R"(<Node name="Word"><Text key="test_word"/><ContentSizeFitter horizontal="preferred"/></Node>)");
    const float english = NodeAt("Word")->Size().x;
    EXPECT_EQ(At<Text>("Word")->Layout().lines.size(), 1u);
    Localization::SetLanguage(Localization::ChineseTraditional);
    Step();
    EXPECT_EQ(At<Text>("Word")->Layout().characters.size(), 1u);
    EXPECT_LT(NodeAt("Word")->Size().x, english / 4);

    // Setting the text by hand ends the tie to the key, so the switch of language after it must
    // leave the words alone.
    At<Text>("Word")->SetText("Mine");
    Localization::SetLanguage(Localization::English);
    EXPECT_EQ(TextAt("Word"), "Mine");
}

TEST_F(CanvasTest, ARowSharesItsRoomAndFollowsItsChildren) {
    Show(R"(<Node name="Row" size="500 100">
              <HorizontalLayoutGroup padding="10" spacing="20" controlWidth="true" align="top-left"/>
              <Node name="Fixed" size="0 40"><LayoutElement minWidth="50" preferredWidth="100"/></Node>
              <Node name="Free" pos="7 7" size="10"><LayoutElement ignoreLayout="true"/></Node>
              <Node name="Rest" size="0 40"><LayoutElement flexibleWidth="1"/></Node>
            </Node>)");
    // The row spans -250 to 250, and the padding leaves -240 to 240. Fixed gets its preferred 100
    // and ends at -140; after the spacing of 20 Rest starts at -120 and takes the remaining 360.
    // The top edge is 50 - 10 = 40.
    EXPECT_EQ(Placed("Fixed"), (Rect{{-240, 0}, {-140, 40}}));
    EXPECT_EQ(Placed("Rest"), (Rect{{-120, 0}, {240, 40}}));
    // A child that ignores the layout keeps its own position and takes neither room nor spacing.
    EXPECT_EQ(Placed("Free").Center(), Vec2(7, 7));

    NodeAt("Row")->SetSize({110, 100});
    Step();
    // 110 less 20 of padding and 20 of spacing leaves 70. That is between Fixed's minimum of 50
    // and its preferred 100, so Fixed gets it all and Rest nothing.
    EXPECT_EQ(NodeAt("Fixed")->Size().x, 70);
    NodeAt("Fixed")->SetActive(false);
    Step();
    // With Fixed inactive its spacing goes as well, so Rest has the full 110 - 20 = 90.
    EXPECT_EQ(NodeAt("Rest")->Size().x, 90);
}

TEST_F(CanvasTest, NestedFittersSettleInOneRebuild) {
    Show(R"(<Node name="Outer" size="300 0"><VerticalLayoutGroup spacing="10" controlWidth="true"/>
              <ContentSizeFitter vertical="preferred"/>
              <Node name="Plain" size="0 30"/>
              <Node name="Words"><Text fontSize="40" text="one"/><ContentSizeFitter vertical="preferred"/></Node>
            </Node>)");
    // 30 for Plain, 10 of spacing and 50 for one line of text.
    EXPECT_EQ(NodeAt("Outer")->Size().y, 90);
    At<Text>("Words")->SetText("something wrapping");
    // The longer text wraps to two lines, so the inner height must be known before the outer one
    // is set. The forced rebuild has to do both at once, with no frame in between: 30 + 10 + 100 =
    // 140.
    LayoutRebuilder::ForceRebuildLayoutImmediate(*NodeAt("Outer"));
    EXPECT_EQ(NodeAt("Outer")->Size().y, 140);
    NodeAt("Plain")->SetSize({300, 60});
    Step();
    EXPECT_EQ(NodeAt("Outer")->Size().y, 170);
}

TEST_F(CanvasTest, AGridWrapsAndAlignsItsLastRow) {
    Show(R"(<Node name="Grid" size="230 0"><ContentSizeFitter vertical="preferred"/>
              <GridLayoutGroup cellSize="100 50" spacing="20" alignLastRow="true"/>
              <Node name="A"/><Node name="B"/><Node name="C"/>
            </Node>)");
    // Two cells and a gap need 220 of the 230, and a third would need 340, so the grid has two
    // columns. Two rows make 50 + 20 + 50 = 120.
    EXPECT_EQ(NodeAt("Grid")->Size().y, 120);
    EXPECT_EQ(Placed("B"), (Rect{{10, 10}, {110, 60}}));
    // C is alone in the last row and is centred there, from -50 to 50, where without the alignment
    // it would stand under A.
    EXPECT_EQ(Placed("C"), (Rect{{-50, -60}, {50, -10}}));
}

TEST_F(CanvasTest, AGroupKeepsExactlyOneToggleOn) {
    Show(R"(<Node name="G"><ToggleGroup/>
              <Node name="A" pos="-200 0" size="100"><Image/><Toggle group="@.." isOn="true"/></Node>
              <Node name="B" size="100"><Image/><Toggle group="@.." graphic="@Mark"/><Node name="Mark"/></Node>
            </Node>)");
    // Toggles are not buttons, so the fixture does not log them and their changes are recorded
    // here.
    for (const char* name : {"A", "B"})
        At<Toggle>(name)->onValueChanged.Connect(
            root, [this, name](bool on) { clicks.push_back(fmt::format("{}={}", name, on)); });
    EXPECT_FALSE(NodeAt("B")->Find("Mark")->ActiveSelf());
    Tap("B");
    // The second tap on the toggle that is on must neither turn it off nor report a change, or the
    // group would have none on.
    Tap("B");
    EXPECT_THAT(clicks, ElementsAre("A=false", "B=true"));
    EXPECT_TRUE(NodeAt("B")->Find("Mark")->ActiveSelf());
}

// Pulled past its top (a drag of 300, less the slop before a drag begins): elastic content follows part of the way and
// springs back, clamped content never leaves its end, unrestricted content follows all the way and stays.
TEST_F(CanvasTest, TheMovementModeDecidesWhereContentPulledPastItsEndRests) {
    for (const char* movement : {"elastic", "clamped", "unrestricted"}) {
        SCOPED_TRACE(movement);
        Show(fmt::format(R"(<Node name="View" size="400"><HitArea/><ScrollRect content="@Content" inertia="false"
                                movement="{}"/>
              <Node name="Content" anchor="top" pivot="top" size="400 2400"><Image/></Node></Node>)",
                         movement));
        const auto view = At<ScrollRect>("View");
        // Dragging down at the top pulls the content past its end, which shows as a negative y.
        // Inertia is off, so any movement after the release comes from the movement mode.
        Drag(Middle, Middle - Vec2(0, 300));
        const float held = view->Content()->AnchoredPosition().y;
        StepSeconds(1);
        const float rest = view->Content()->AnchoredPosition().y;
        if (movement == std::string_view("elastic")) {
            EXPECT_THAT(held, testing::AllOf(testing::Lt(-50), testing::Gt(-200)));
            EXPECT_NEAR(rest, 0, 0.01f);
        } else if (movement == std::string_view("clamped")) {
            EXPECT_EQ(held, 0);
            EXPECT_EQ(rest, 0);
        } else {
            EXPECT_LT(held, -250);
            EXPECT_EQ(rest, held);
        }
        root->DestroyImmediate();
    }
}

TEST_F(CanvasTest, ASliderFollowsThePointerWithinItsRange) {
    Show(R"(<Node name="Bar" size="400 40"><Image/><Slider fillRect="@Fill" maxValue="10" wholeNumbers="true"/>
              <Node name="Fill" anchor="stretch"/></Node>)");
    TapAt(Middle + Vec2(-85, 0));
    // The bar runs from -200 to 200, so the tap is at 115 / 400 of it. Of a maximum of 10 that is
    // 2.875, rounded to 3, and the fill is 0.3 * 400 = 120 wide.
    EXPECT_EQ(At<Slider>("Bar")->Value(), 3);
    EXPECT_FLOAT_EQ(NodeAt("Fill")->Size().x, 120);
    // The pointer ends beyond the bar's end and well above it; the drag goes on off the bar and
    // the value stops at the maximum.
    Drag(Middle, Middle + Vec2(500, 300));
    EXPECT_EQ(At<Slider>("Bar")->Value(), 10);
    // Not a number must not reach the layout: the fill falls to nothing instead.
    At<Slider>("Bar")->SetValue(std::nanf(""));
    EXPECT_EQ(NodeAt("Fill")->Size().x, 0);
}

TEST_F(CanvasTest, AScrollViewDragsCoastsAndSpringsBack) {
    Show(R"(<Node name="View" size="400"><HitArea/><ScrollRect content="@Content"/>
              <Node name="Content" anchor="top" pivot="top" size="400 2400"><Image/><Button/></Node></Node>)");
    const auto view = At<ScrollRect>("View");
    // Zero is the top of the content, and the value grows to 2400 - 400 = 2000 at its end.
    const auto scrolled = [&] { return view->Content()->AnchoredPosition().y; };

    Drag(Middle, Middle - Vec2(0, 300));
    EXPECT_THAT(scrolled(), testing::AllOf(testing::Lt(-50), testing::Gt(-200)));
    StepSeconds(1);
    EXPECT_NEAR(scrolled(), 0, 0.01f);

    Drag(Middle, Middle + Vec2(0, 150));
    const float released = scrolled();
    StepSeconds(4);
    EXPECT_GT(scrolled(), released + 200);
    // The velocity has to reach exactly zero, so the view comes to rest and does not creep on by
    // tiny steps.
    EXPECT_EQ(view->Velocity(), Vec2(0));
    EXPECT_TRUE(clicks.empty()) << "a drag is no click";

    Input::FeedWheel({0, -100});
    StepSeconds(1);
    EXPECT_NEAR(scrolled(), 2000, 0.01f);
    // The normalized position runs the other way from the offset: 0 is the bottom. Hence 0.75
    // below means a quarter of the way down, 0.25 * 2000 = 500.
    EXPECT_NEAR(view->NormalizedPosition().y, 0, 1e-4f);
    view->SetVerticalNormalizedPosition(0.75f);
    EXPECT_NEAR(scrolled(), 500, 0.01f);
}

TEST_F(CanvasTest, ACancelledPressClicksNothingAndFlingsNoDrag) {
    // As when the window is hidden mid-press: the press ends where it is, and a release that comes after it anyway is
    // no click either; the next tap clicks as ever.
    Show(R"(<Node name="View" size="400"><HitArea/><ScrollRect content="@Content"/>
              <Node name="Content" anchor="top" pivot="top" size="400 2400"><Image/><Button/></Node></Node>)");
    Input::FeedPointerDown(Middle);
    Step();
    // Makes sure that there is a press to cancel; without it the checks below could pass for
    // nothing.
    ASSERT_TRUE(EventSystem::IsTapOnItsWay());
    Input::FeedPointerCancel();
    Input::FeedPointerUp(Middle);
    Step();
    // A cancel also counts as a release in its frame, so code that waits for the release still
    // sees the press end.
    EXPECT_TRUE(Input::PointerReleased() && Input::PointerCancelled());
    EXPECT_FALSE(EventSystem::IsTapOnItsWay());
    Step();
    EXPECT_TRUE(clicks.empty());
    TapAt(Middle);
    EXPECT_THAT(clicks, ElementsAre("Content"));

    const auto view = At<ScrollRect>("View");
    Input::FeedPointerDown(Middle);
    Step();
    // Ten frames of steady movement build up speed, so an ordinary release here would send the
    // content coasting.
    for (int frame = 1; frame <= 10; ++frame) {
        Input::FeedPointerMove(Middle + Vec2(0, 20 * frame));
        Step();
    }
    Input::FeedPointerCancel();
    Step();
    const float cancelled = view->Content()->AnchoredPosition().y;
    StepSeconds(2);
    EXPECT_GT(cancelled, 100);
    EXPECT_FLOAT_EQ(view->Content()->AnchoredPosition().y, cancelled) << "the drag was not flung";
    EXPECT_THAT(clicks, ElementsAre("Content"));
}

TEST_F(CanvasTest, AnInputFieldEditsWholeCharactersUpToItsLimit) {
    Show(R"(<Node name="Field" size="160 80"><Image/><InputField textComponent="@Text" characterLimit="8"/>
              <Node name="Text" anchor="stretch"><Text align="left"/></Node></Node>)");
    const auto field = At<InputField>("Field");
    field->onEndEdit.Connect(root, [this](const std::string& text) { clicks.push_back(text); });
    // Typed before the field has the focus; the step uses it up, so it must not turn up once the
    // field is tapped.
    Input::FeedText("unheard");
    Step();
    Tap("Field");
    EXPECT_TRUE(Input::WantsText());

    // The line break and the invalid byte are dropped, which leaves three characters. Left then
    // moves before the last one, and Backspace removes the whole character in the middle, not one
    // of its bytes.
    Input::FeedText("a小刺\n\xff");
    Input::FeedKey(Key::Left);
    Input::FeedKey(Key::Backspace);
    Step();
    EXPECT_EQ(field->GetText(), "a刺");

    Clipboard::SetText("<b>WWWWWW");
    // Two of the eight places are taken, so six characters of the clipboard fit, put in at the
    // caret between the two: a, then <b>WWW, then the last character.
    Input::FeedKey(Key::Paste);
    Input::FeedKey(Key::End);
    Step();
    EXPECT_EQ(At<Text>("Text")->Layout().characters.size(), 8u) << "typed tags are plain text";
    // The text is wider than the field, so it has to shift for the caret at its end to stay
    // inside. The small allowance is for float rounding.
    EXPECT_LE(NodeAt("Caret")->WorldRect().max.x, NodeAt("Field")->WorldRect().max.x + 1e-3f);

    // A tap away from the field ends the editing, which reports the final text once and gives up
    // the wish for text input.
    TapAt({10, 10});
    EXPECT_THAT(clicks, ElementsAre("a<b>WWW刺"));
    EXPECT_FALSE(Input::WantsText());
}

TEST_F(CanvasTest, AFieldOfManyLinesTakesEnterAndKeepsItsCaretInView) {
    Show(R"(<Node name="Field" size="300 120"><Image/><InputField textComponent="@Text" multiline="true"/>
              <Node name="Text" anchor="stretch"><Text align="top-left" fontSize="40"/></Node></Node>)");
    Tap("Field");
    for (const char* line : {"a", "b", "c", "d"}) {
        Input::FeedText(line);
        Input::FeedKey(Key::Enter);
    }
    Step();
    EXPECT_EQ(At<InputField>("Field")->GetText(), "a\nb\nc\nd\n");
    // The last break opens a fifth, empty line. The lines together are taller than the field's
    // 120, so the text moves up until the caret stands on the lower edge.
    EXPECT_NEAR(NodeAt("Caret")->WorldRect().min.y, NodeAt("Field")->WorldRect().min.y, 1e-3f);

    Input::FeedKey(Key::Home);
    Step();
    // Home brings the caret up from the empty last line, and the text follows back until the caret
    // touches the upper edge.
    EXPECT_NEAR(NodeAt("Caret")->WorldRect().max.y, NodeAt("Field")->WorldRect().max.y, 1e-3f);
}

struct NumberCell : Component, ICell {
    // Stays -1 until a source binds the cell, so an unbound cell cannot pass for item 0.
    int index = -1;
};
// Lets the markup of the list scenes name the component.
REGISTER_COMPONENT(NumberCell);

struct Numbers : Object, IRecyclableScrollRectDataSource {
    int GetItemCount() override { return count; }
    // The cast to a reference throws for a cell of another type, so a wrong template fails loudly.
    void SetCell(ICell& cell, int index) override { dynamic_cast<NumberCell&>(cell).index = index; }
    // Tests change this directly and then tell the list, which does not learn of it by itself.
    int count = 1000;
};

/// Every third item is tall.
struct MixedNumbers : Numbers, IRecyclableScrollRectMultipleDataSource {
    // The result doubles as an index into the templates: items 0, 3 and 6 give 1, the tall one,
    // and the others give 0.
    int GetItemType(int index) override { return index % 3 == 0; }
    Ref<Node> GetCellTemplate(int index) override { return templates[GetItemType(index)]; }
    // Short first, tall second. Both must be set before the list is initialized with this source.
    Ref<Node> templates[2];
};

class RecyclingTest : public CanvasTest {
protected:
    // The fields are raw attributes for the list component. The two templates are inactive
    // children, so they are neither shown nor found by the cell lookup.
    void ShowList(std::string_view fields) {
        Show(fmt::format(
            R"(<Node name="List" size="400"><HitArea/><RecyclableScrollRect content="@Content" PrototypeCell="@Short" {}/>
              <Node name="Content" anchor="stretch"/>
              <Node name="Short" size="200 50" active="false"><NumberCell/></Node>
              <Node name="Tall" size="200 150" active="false"><NumberCell/></Node></Node>)",
            fields));
        list = At<RecyclableScrollRect>("List");
    }

    /// The cell at a point of the viewport, or null.
    Ref<NumberCell> CellAt(Vec2 point) {
        // Points count from the viewport's centre with y upwards, so (-190, 190) is just inside
        // the top left corner. Inactive cells are left out of the search, which keeps the
        // templates from matching.
        for (const Ref<NumberCell>& cell : list->GetComponentsInChildren<NumberCell>()) {
            if (cell->GetNode().WorldRect().Contains(list->GetNode().LocalToWorld(point)))
                return cell;
        }
        return {};
    }

    Ref<RecyclableScrollRect> list;
};

TEST_F(RecyclingTest, AFewCellsServeAnyPlaceOfALongList) {
    // The bound is on the cells that exist, not on those in view: of a thousand items a handful of
    // nodes must do, whatever the direction.
    const struct {
        const char* fields;
        int maxCells;
    } cases[] = {{"", 8}, {R"(IsGrid="true")", 26}, {R"(Direction="horizontal")", 2}};
    for (const auto& [fields, maxCells] : cases) {
        SCOPED_TRACE(fields);
        ShowList(fields);
        Numbers numbers;
        list->Initialize(numbers);
        EXPECT_EQ(CellAt({-190, 190})->index, 0);
        for (int step = 0; step <= 20; ++step) {
            // The two axes run opposite ways, x from 0 to 1 and y from 1 to 0, so the same loop
            // goes from the first item to the last in a vertical and a horizontal list.
            list->SetNormalizedPosition({step / 20.0f, 1 - step / 20.0f});
            Step();
        }
        EXPECT_EQ(CellAt({190, -190})->index, 999);
        EXPECT_EQ(list->LastUpdateCellIndex(), 999);
        EXPECT_LE(list->Content()->ChildCount(), maxCells);

        // The source shrinks first, so that the list finds the new count when it is told of the
        // removal. Item 999 then becomes 998.
        --numbers.count;
        list->RemoveCell(998);
        if (list->Vertical()) {
            EXPECT_EQ(list->LastUpdateCellIndex(), 998) << "the item that moved up is shown anew";
        }

        numbers.count = 0;
        list->ReloadData();
        Step();
        EXPECT_FALSE(CellAt({-190, 190}));
        // The list goes while its data source, a local of this round, still exists.
        root->DestroyImmediate();
    }
}

/// A screen that keeps its rows in the list's pool, as a form does for the list that it feeds.
struct RowPool : Object, IRecyclableCellSource {
    // Gives the pool a home for resting cells and a factory that clones the short template into
    // it. The factory holds a pointer to this object, so the object must stay where it is and
    // outlive the pool's use of it.
    RowPool(Ref<RecyclableScrollRect> list, Ref<Node> home) : list(list) {
        list->Pool().Setup(home, [this, list, home] {
            ++built;
            return list->GetNode().Find("Short")->Clone(home);
        });
    }
    // The index is ignored because the rows share one template; the data comes later through
    // ProvideData.
    Ref<Node> GetObject(int) override {
        ++out;
        return list->Pool().Acquire();
    }
    void ReturnObject(Ref<Node> cell) override {
        --out;
        list->Pool().Release(cell);
    }
    void ProvideData(Ref<Node> cell, int index) override {
        cell->GetComponent<NumberCell>()->index = index;
        ++provided;
    }
    Ref<RecyclableScrollRect> list;
    // The cells now in the list's hands, the binds done and the clones made. Comparing them tells
    // a reused cell from a new one and shows whether the list gave everything back.
    int out = 0, provided = 0, built = 0;
};

TEST_F(RecyclingTest, ThePoolGivesBackOnlyLiveCellsAndBuildsOnlyWhenNoneIsKept) {
    ShowList("");
    RowPool rows(list, root);
    RecyclableCellPool& pool = list->Pool();
    const Ref<Node> a = pool.Acquire(), b = pool.Acquire();
    EXPECT_EQ(rows.built, 2);
    pool.Release(a);
    pool.Release(b);
    EXPECT_FALSE(a->ActiveSelf());
    // A released cell goes back under the home node given at setup.
    EXPECT_EQ(a->Parent(), root);
    EXPECT_EQ(pool.KeptCount(), 2);

    // A kept cell that dies, at once or at the end of the frame, is never given again.
    b->DestroyImmediate();
    // This cell is marked to die at the end of the frame and still exists here, yet the pool must
    // stop counting it at once.
    a->Destroy();
    EXPECT_EQ(pool.KeptCount(), 0);
    const Ref<Node> c = pool.Acquire();
    EXPECT_EQ(rows.built, 3);
    EXPECT_NE(c, a);
    pool.Release(c);
    // The dying cell is offered again and must be turned away, so the count is 1 and the next
    // request gets c.
    pool.Release(a);
    EXPECT_EQ(pool.KeptCount(), 1) << "a dead cell is not kept";
    EXPECT_EQ(pool.Acquire(), c);
    EXPECT_TRUE(c->ActiveSelf()) << "a kept cell comes back shown";
    pool.Release(c);

    // Cells built ahead are what the list's first fill takes.
    EXPECT_TRUE(pool.Build());
    EXPECT_TRUE(pool.Build());
    // The cell c and the two just built ahead.
    EXPECT_EQ(pool.KeptCount(), 3);
    list->SetCellSource(rows);
    list->SetTotalCount(30);
    list->RefillCells(0);
    ASSERT_GT(rows.out, 3);
    // Five were built before the fill and three of them were waiting, so the rest were made new:
    // with 5 cells out, 5 + 5 - 3 = 7 built.
    EXPECT_EQ(rows.built, 5 + rows.out - 3);
    EXPECT_EQ(pool.KeptCount(), 0);

    // Every live cell is kept again once the list hands them back, and a clear disposes each once.
    list->ClearCells();
    // Everything ever built except a and b, which were destroyed above.
    EXPECT_EQ(pool.KeptCount(), rows.built - 2);
    int disposed = 0;
    pool.Clear([&](Node& cell) {
        EXPECT_TRUE(cell.GetComponent<NumberCell>());
        ++disposed;
    });
    EXPECT_EQ(disposed, rows.built - 2);
    EXPECT_EQ(pool.KeptCount(), 0);

    // A pool that was never set up has no factory, so it reports failure and gives null.
    RecyclableCellPool unset;
    EXPECT_FALSE(unset.Build());
    EXPECT_FALSE(unset.Acquire());
}

// 30 rows of 100 in a viewport of 400: four show at a time, and the content scrolls 2600 at most.
TEST_F(RecyclingTest, CellSourceFillsFromAnyRowOrFromTheEndAndGetsEveryCellBack) {
    ShowList("");
    RowPool rows(list, root);
    list->SetCellSource(rows);
    list->SetTotalCount(30);
    EXPECT_EQ(list->TotalCount(), 30);

    // Filling from the start puts the given row on top, held back so that the view stays full: row
    // 29 gives 26 to 29. Filling from the end counts backwards for the bottom row: 5 gives 29 - 5
    // = 24, with 21 on top. Places outside the list, such as -4 or 40, stop at the nearest end.
    const struct {
        const char* fill;
        int at, top, bottom;
    } cases[] = {{"start", 0, 0, 3}, {"start", 10, 10, 13}, {"start", 29, 26, 29}, {"start", -4, 0, 3},
                 {"end", 0, 26, 29}, {"end", 5, 21, 24},    {"end", 28, 0, 3},     {"end", 40, 0, 3}};
    for (const auto& [fill, at, top, bottom] : cases) {
        SCOPED_TRACE(fmt::format("{} {}", fill, at));
        if (fill == std::string_view("start"))
            list->RefillCells(at);
        else
            list->RefillCellsFromEnd(at);
        Step();
        EXPECT_EQ(list->FirstVisibleIndex(), top);
        ASSERT_TRUE(CellAt({-190, 190}));
        ASSERT_TRUE(CellAt({190, -190}));
        EXPECT_EQ(CellAt({-190, 190})->index, top);
        EXPECT_EQ(CellAt({190, -190})->index, bottom);
        EXPECT_EQ(list->CellOf(top)->GetComponent<NumberCell>(), CellAt({0, 190}));
        // Four rows in view and at most two to spare. The bound holds over repeated fills too, so
        // a refill has to give the old cells back.
        EXPECT_LE(rows.out, 6);
    }

    // A refresh binds the cells that show again and makes none.
    const int out = rows.out;
    // Reset so that the count covers the refresh alone: one bind for each cell that is out.
    rows.provided = 0;
    list->RefreshCells();
    EXPECT_EQ(rows.provided, out);
    EXPECT_EQ(rows.out, out);

    list->RefillCells(0);
    list->ScrollToCellWithinTime(8, 0.5f);
    // Half of the time has passed, so the list must be under way, neither at the start nor already
    // there. The next wait brings the total to 0.55, past the end.
    StepSeconds(0.25f);
    EXPECT_GT(list->FirstVisibleIndex(), 0);
    EXPECT_LT(list->FirstVisibleIndex(), 8);
    StepSeconds(0.3f);
    EXPECT_EQ(list->FirstVisibleIndex(), 8);
    EXPECT_EQ(CellAt({0, 190})->index, 8);

    // A drag takes the list from a timed scroll.
    list->ScrollToCellWithinTime(20, 1);
    StepSeconds(0.1f);
    Drag(Middle, Middle + Vec2(0, -30));
    const int stopped = list->FirstVisibleIndex();
    StepSeconds(1);
    EXPECT_LT(list->FirstVisibleIndex(), 20);
    // Coasting after the short drag may cross one more row. Had the timed scroll gone on, its
    // second would be over and row 20 on top.
    EXPECT_LE(list->FirstVisibleIndex(), stopped + 1);

    list->ClearCells();
    EXPECT_EQ(rows.out, 0);
    EXPECT_EQ(list->TotalCount(), 0);
    EXPECT_EQ(list->FirstVisibleIndex(), -1);
    // Clearing also dropped the source and the count, so this refill has nothing to ask for cells.
    list->RefillCells(0);
    EXPECT_EQ(rows.out, 0) << "a cleared list forgets its source";
}

TEST_F(RecyclingTest, ATimedScrollReportsItsEndAndDragsAskTheScreenFirst) {
    ShowList("");
    RowPool rows(list, root);
    list->SetCellSource(rows);
    list->SetTotalCount(30);
    list->RefillCells(0);

    int ended = 0;
    list->ScrollToCellWithinTime(8, 0.5f, [&] { ++ended; });
    StepSeconds(0.25f);
    EXPECT_EQ(ended, 0);
    StepSeconds(0.3f);
    EXPECT_EQ(ended, 1);
    // The end is reported with the target row in place.
    EXPECT_EQ(list->FirstVisibleIndex(), 8);
    StepSeconds(0.5f);
    EXPECT_EQ(ended, 1) << "once";

    // Cut short by a drag, by no time at all, or towards an item that is not there: the end still comes, once.
    list->ScrollToCellWithinTime(20, 1, [&] { ++ended; });
    StepSeconds(0.1f);
    // The drag stops the scroll early, and the callback still comes, though row 20 was not
    // reached.
    Drag(Middle, Middle + Vec2(0, -30));
    EXPECT_EQ(ended, 2);
    // With no time to take, the jump and its callback happen inside the call, before any frame.
    // The same goes for row 99 of 30 below, which brings the count to 4.
    list->ScrollToCellWithinTime(3, 0, [&] { ++ended; });
    EXPECT_EQ(list->FirstVisibleIndex(), 3);
    list->ScrollToCellWithinTime(99, 1, [&] { ++ended; });
    EXPECT_EQ(ended, 4);

    std::vector<std::string> told;
    bool refuse = true;
    // The hooks are, in order, the begin, the end and the question whether to refuse. The last
    // reads the flag by reference, so the test can change the answer without setting the hooks
    // again.
    list->SetDragHooks({[&] { told.push_back("begin"); }, [&] { told.push_back("end"); }, [&] { return refuse; }});
    list->RefillCells(10);
    Drag(Middle, Middle + Vec2(0, 120));
    EXPECT_EQ(list->FirstVisibleIndex(), 10) << "a refused drag leaves the list where it is";
    // A refused drag reports neither a begin nor an end.
    EXPECT_TRUE(told.empty());
    refuse = false;
    Drag(Middle, Middle + Vec2(0, 120));
    EXPECT_GT(list->FirstVisibleIndex(), 10);
    EXPECT_EQ(told, (std::vector<std::string>{"begin", "end"}));
    list->ClearDragHooks();
    Drag(Middle, Middle + Vec2(0, 120));
    EXPECT_EQ(told.size(), 2U);
    // The source is a local and goes before the fixture's scene does, so the cells are handed back
    // while it is still there.
    list->ClearCells();
}

TEST_F(RecyclingTest, EachItemGetsACellOfItsOwnTemplate) {
    ShowList(R"(itemTemplateType="multiple")");
    const LogCapture log;
    Numbers plain;
    // This source does not offer templates for each item, so the list logs an error and must not
    // call back; the callback fails the test if it runs.
    list->Initialize(plain, [] { ADD_FAILURE(); });
    EXPECT_TRUE(log.Contains("DataSource must be IRecyclableScrollRectMultipleDataSource"));

    MixedNumbers mixed;
    mixed.templates[0] = list->GetNode().Find("Short");
    mixed.templates[1] = list->GetNode().Find("Tall");
    list->Initialize(mixed);
    // Visits the middle, the bottom and then the top. Cells are reused on the way, so one kept for
    // the wrong kind of item would show by its name. The last position leaves the list at the top
    // for the checks below.
    for (const float position : {0.5f, 0.0f, 1.0f}) {
        list->SetVerticalNormalizedPosition(position);
        Step();
        for (const Ref<NumberCell>& cell : list->GetComponentsInChildren<NumberCell>())
            EXPECT_EQ(cell->GetNode().Name(), cell->index % 3 == 0 ? "Tall(Clone)" : "Short(Clone)");
    }
    // Item 0 is tall and reaches from 200 down to 200 - 150 = 50, so the point at 60 is in it and
    // the one at 40 is in item 1.
    EXPECT_EQ(CellAt({0, 60})->index, 0);
    EXPECT_EQ(CellAt({0, 40})->index, 1);
}

} // namespace
} // namespace Testing
