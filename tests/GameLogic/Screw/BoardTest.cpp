/*
 * Plays the screw board through its director and checks what a player would see and do. Tests load
 * a small layout or a shipped level, tap or strip screws, let time pass, and then read layer
 * states, colours, sorting orders and positions. They cover the order in which layers come into
 * play, covered screws, boards that swing or fall, the hammer, and loads that replace one another
 * or fail. The last two tests run over the shipped levels from the config table. Loading a layout
 * restarts the run, so boards and screws must be fetched again afterwards.
 */
#include "BoardFixture.h"

#include "GameLogic/Screw/LevelWarmUp.h"
#include "GameLogic/Screw/Rope/RopeCommon.h"
#include "GameLogic/Utility/ResourceHelper.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/GenConfig/TbScrewLevel.h"
#include "Platform/Core/Random.h"
#include "Platform/Host/Input.h"
#include "Platform/Physics/Physics.h"
#include "Platform/Render/Camera.h"
#include "Platform/Render/Renderer.h"

#include <gmock/gmock.h>

namespace Testing {
namespace {

using testing::ElementsAre;

class BoardTest : public BoardFixture {
protected:
    // Attribute text for Layout::settings, pasted as it is into the ScrewLevel element.
    static constexpr const char* NoFirstSets = R"(FirstLayerScrewSetCount="0")";

    /// One letter a layer: Work, Preview, hidden, Finished, Static.
    std::string States() const {
        std::string states;
        for (const Ref<ScrewLayer>& layer : Level().GetScrewLayers())
            states += "?WP.FS"[static_cast<int>(layer->State())];
        return states;
    }

    static std::vector<int> ShippedLevels() {
        std::vector<int> ids;
        // Rows with EnableCycle set are left out.
        for (const auto& row : TableMgr::Table().TbScrewLevel().DataList()) {
            if (!row.EnableCycle)
                ids.push_back(row.ID);
        }
        return ids;
    }
};

TEST_F(BoardTest, LayersComeIntoPlayFromTheTopInTheOrderOfTheirNumbers) {
    // Eleven layers of three screws each, 33 in all. Three are in play at once, the fourth is
    // previewed and the rest stay hidden.
    Load({Rows(std::vector(11, 3)), {}, NoFirstSets});
    EXPECT_EQ(Layer(9).GetNode().Name(), "Layer10");
    EXPECT_EQ(States(), "WWWP.......");
    EXPECT_FALSE(Screw(3, 0)->GetNode().ActiveInHierarchy());
    EXPECT_EQ(Level().GetMinVisibleLayerMask(), 1130);
    // A waiting layer is sorted too, or it would come into play behind the backdrop.
    EXPECT_EQ(Board(4)->BoardSprite()->SortingOrder(), 1110);
    EXPECT_EQ(Board(3)->EdgeSprite()->Material(), Material::Load("BoardPreviewEdge"))
        << "a previewed outline is dimmed";
    // Over a flat shade of its colour to come, darker, that lies with its face under the boards in play.
    const Ref<SpriteRenderer> shade = Board(3)->Shade();
    ASSERT_TRUE(shade && shade->GetNode().ActiveInHierarchy());
    const Color colour = ScrewConstant::HexToColor(static_cast<int>(Layer(3).BoardColor()));
    EXPECT_LT(shade->Color().r + shade->Color().g + shade->Color().b, colour.r + colour.g + colour.b);
    // Cross-multiplied, so that equal ratios of red to green compare equal without dividing by a
    // channel that may be zero.
    EXPECT_NEAR(shade->Color().r * colour.g, shade->Color().g * colour.r, 1e-4f) << "of the same hue";
    EXPECT_GT(shade->Color().a, 0.2f);
    EXPECT_EQ(shade->SortingOrder(), Board(3)->BoardSprite()->SortingOrder());
    EXPECT_LT(shade->SortingOrder(), Level().GetMinVisibleLayerMask());
    EXPECT_FALSE(Board(4)->Shade()) << "a waiting layer is not seen at all";
    EXPECT_EQ(Screw(4, 0)->ScrewImage()->SortingOrder(), 1112);
    for (int upper = 0; upper < 11; ++upper) {
        // A layer's colour must differ from those of the four layers below it; the bound cuts the
        // window off at the last layer.
        for (int lower = upper + 1; lower < std::min(upper + 5, 11); ++lower)
            EXPECT_NE(Layer(upper).BoardColor(), Layer(lower).BoardColor());
    }

    // An emptied layer is Finished at once, and in the same call the preview comes into play and
    // the next hidden layer becomes the preview. Finished turns to Static after some time.
    Strip(1);
    EXPECT_EQ(States(), "WFWWP......");
    StepSeconds(3);
    EXPECT_EQ(States(), "WSWWP......");
    EXPECT_EQ(Board(3)->EdgeSprite()->Color(), Color::White());
    EXPECT_FALSE(Board(3)->EdgeSprite()->Material()) << "and bright again in play";
    EXPECT_FALSE(shade->GetNode().ActiveSelf()) << "with its shade gone";
    EXPECT_EQ(Screw(3, 0)->ScrewImage()->Alpha(), 1);
    // One layer of three screws is gone: 11 - 1 = 10 layers and 33 - 3 = 30 screws.
    EXPECT_EQ(director->GetRemainLayerCount(), 10);
    EXPECT_EQ(director->GetRemainScrewCount(), 30);

    // Layer 1 is already empty, so its pass does nothing. No finish may be reported while layers
    // are still being stripped.
    for (int layer = 0; layer < 11; ++layer) {
        EXPECT_EQ(listener->finished, 0);
        Strip(layer);
    }
    director->OnScrewFinished();
    EXPECT_EQ(listener->finished, 1);
    EXPECT_EQ(Level().GetTopLayerIndex(), -1);
}

TEST_F(BoardTest, PreviewsWaitForTheirStartLayer) {
    // With one layer visible, the preview stays away until the third layer is in play, hence no P
    // in the first two states.
    Load({Rows({3, 3, 3, 3, 3}), {}, R"(FirstLayerScrewSetCount="0" VisibleLayerCount="1" PreviewStartLayer="3")"});
    EXPECT_EQ(States(), "W....");
    Strip(0);
    EXPECT_EQ(States(), "FW...");
    Strip(1);
    EXPECT_EQ(States(), "FFWP.");
}

TEST_F(BoardTest, ALayerEmptiedBehindItsBackStillMakesWay) {
    Load({Rows({3, 3, 3, 3}), {}, NoFirstSets});
    // Breaks the screws directly, without a click through the director, so the layer has to notice
    // by itself that it is empty.
    for (const Ref<ScrewItem>& screw : Layer(2).Screws())
        screw->Break(false);
    StepSeconds(3);
    EXPECT_EQ(States(), "WWSW");
}

TEST_F(BoardTest, ATapTakesTheNearestFreeScrewInTheFrameOfThePress) {
    Load({Rows({3}), {}, NoFirstSets});
    // Holes are one unit apart: the point is 0.49 from this screw and 0.51 from the next, so both
    // are within reach but one is nearer.
    const Vec2 between = Screw(0, 1)->GetNode().Position() + Vec2(0.49f, 0);
    Input::FeedPointerDown(director->ScrewCamera()->WorldToScreen(between));
    Step();
    EXPECT_THAT(listener->taken, ElementsAre(Screw(0, 1)));

    // Dragging the held pointer over another screw takes nothing, and neither does a tap while
    // clicks are disabled. The count of 1 at the end covers both.
    Input::FeedPointerMove(director->ScrewCamera()->WorldToScreen(Screw(0, 0)->GetNode().Position()));
    Step(2);
    Input::FeedPointerUp({0, 0});
    Step();
    InputController::Instance()->SetClickEnable(false);
    Tap(Screw(0, 0));
    EXPECT_EQ(listener->taken.size(), 1);
}

TEST_F(BoardTest, ATapOnTheUiReachesTheBoardOnlyWhenAskedTo) {
    Load({Rows({3}), {}, NoFirstSets});
    Build(
        R"(<Node name="Ui"><Canvas/><GraphicRaycaster/><Node name="Cover" anchor="stretch"><HitArea/></Node></Node>)");
    Step();
    Tap(Screw(0, 0));
    EXPECT_TRUE(listener->taken.empty());
    // With this check off, the same tap passes through the covering UI and takes the screw.
    director->SetJudgeUI(false);
    Tap(Screw(0, 0));
    EXPECT_EQ(listener->taken.size(), 1);
}

TEST_F(BoardTest, ACoveredScrewShakesOnlyWhereItShowsAndTheHighestCoverFlashes) {
    // Both upper bars end at x = 1, over the left half of the lowest bar's first screw.
    Load({{{{3, {-0.5f, 0}}}, {{3, {-0.5f, 0}}}, {{3, {2, 0}}}}, {}, NoFirstSets});
    const Color face = Board(0)->BoardSprite()->Color();
    const Color lowerFace = Board(1)->BoardSprite()->Color();
    const Node& head = Screw(2, 0)->ScrewImage()->GetNode();

    // The screw's centre is at x = 1, so this point on its head lies under the covers, which also
    // end there. The tap counts as one on a hidden part and nothing reacts.
    Tap(Vec2(0.95f, 0.48f));
    EXPECT_EQ(head.LocalPosition(), Vec2(0));
    EXPECT_EQ(Board(0)->BoardSprite()->Color(), face);

    // At x = 1.2 the head shows past the covers' edge. The repeated taps must not add up: a second
    // later head and colour are back where they began.
    for (int i = 0; i < 5; ++i)
        Tap(Vec2(1.2f, 0));
    EXPECT_GT(head.LocalPosition().y, 0);
    EXPECT_NE(Board(0)->BoardSprite()->Color(), face);
    EXPECT_EQ(Board(1)->BoardSprite()->Color(), lowerFace);
    StepSeconds(1);
    EXPECT_NEAR(head.LocalPosition().y, 0, 1e-5f);
    EXPECT_NEAR(Board(0)->BoardSprite()->Color().g, face.g, 1e-5f);
    EXPECT_TRUE(listener->taken.empty());

    Strip(0);
    Strip(1);
    EXPECT_TRUE(director->IsCovered(*Screw(2, 0))) << "falling boards still cover";
    StepSeconds(1);
    Tap(Screw(2, 0));
    EXPECT_FALSE(Screw(2, 0)->IsWorking());
}

TEST_F(BoardTest, ATapThroughAnEmptiedHoleOfAHigherBoardGoesToNothing) {
    // The lower bar lies just under the upper one, each screw under a hole; the upper bar's first hole is emptied.
    Load({{{{3, {0, 0}}}, {{3, {0, 0}}}}, {}, NoFirstSets});
    // Read before the strip, which takes this very screw.
    const Vec2 emptied = Layer(0).GetRemainScrews().front()->GetNode().Position();
    Strip(0, 2);
    StepSeconds(0.5f);
    // Found by its place, so the test does not depend on both layers listing their screws in the
    // same order.
    const auto below = std::ranges::find_if(Layer(1).Screws(), [&](const Ref<ScrewItem>& screw) {
        return glm::distance(screw->GetNode().Position(), emptied) < 0.01f;
    });
    ASSERT_NE(below, Layer(1).Screws().end());
    const Ref<ScrewItem> screw = *below;
    ASSERT_TRUE(director->IsCovered(*screw));
    const Color face = Board(0)->BoardSprite()->Color();
    const Node& head = screw->ScrewImage()->GetNode();

    // The board's own layer lies over the point, hole or face: no shake, no flash, nothing taken.
    const std::size_t taken = listener->taken.size();
    // The second offset lies 0.42 above the centre, still inside the bar's half height of 0.5.
    for (const Vec2 offset : {Vec2(0), Vec2(0, 0.42f)}) {
        Tap(screw->GetNode().Position() + offset);
        EXPECT_EQ(head.LocalPosition(), Vec2(0));
        EXPECT_EQ(Board(0)->BoardSprite()->Color(), face);
    }
    StepSeconds(1);
    EXPECT_EQ(listener->taken.size(), taken);
    EXPECT_TRUE(screw->IsWorking());
}

TEST_F(BoardTest, AScrewIsShadedWhileAHigherBoardCoversItWhereverThatBoardHasSwungOrFallen) {
    // The top bar covers the middle bar's screws and, with the middle bar, the lowest bar's first one.
    Load({{{{3, {-0.5f, 0}}}, {{3, {-0.5f, 0}}}, {{3, {2, 0}}}}, {}, NoFirstSets});
    const auto shades = [&](int layer) {
        std::vector<float> shades;
        for (const Ref<ScrewItem>& screw : Layer(layer).Screws())
            shades.push_back(screw->IsWorking() ? screw->CoverShade() : -1);
        return shades;
    };
    StepSeconds(0.3f);
    EXPECT_THAT(shades(0), ElementsAre(0, 0, 0));
    EXPECT_THAT(shades(1), ElementsAre(1, 1, 1));
    EXPECT_THAT(shades(2), ElementsAre(1, 0, 0));

    // Left on its last screw, the top bar swings down from it and hangs there, over that screw's neighbour alone.
    Strip(0, 1);
    // Long enough for the swinging bar to come to rest, as the values below need a bar that hangs
    // still.
    StepSeconds(8);
    EXPECT_THAT(shades(1), ElementsAre(0, 0, 1));
    EXPECT_THAT(shades(2), ElementsAre(1, 0, 0));

    Strip(0);
    Strip(1);
    StepSeconds(0.1f);
    EXPECT_THAT(shades(2), ElementsAre(1, 0, 0)) << "falling boards still cover";
    StepSeconds(3);
    EXPECT_THAT(shades(2), ElementsAre(0, 0, 0));
}

TEST_F(BoardTest, ACoveredHeadIsVeiledOnlyAsFarAsItShows) {
    // The top bar covers the middle bar's screws; the top bar's own are free.
    Load({{{{3, {-0.5f, 0}}}, {{3, {-0.5f, 0}}}, {{3, {2, 0}}}}, {}, NoFirstSets});
    const auto veil = [&](int layer) {
        return Screw(layer, 0)->GetNode().Find("Head/Veil")->GetComponent<SpriteRenderer>();
    };
    StepSeconds(0.3f);
    EXPECT_FALSE(veil(0)->Enabled());
    EXPECT_TRUE(veil(1)->Enabled());
    // The veil has to be drawn between its own head and the board above: lower and the head would
    // hide it, higher and it would grey the cover.
    EXPECT_GT(veil(1)->SortingOrder(), Screw(1, 0)->ScrewImage()->SortingOrder());
    EXPECT_LT(veil(1)->SortingOrder(), Board(0)->BoardSprite()->SortingOrder());
    const float veiled = veil(1)->Alpha();
    EXPECT_GT(veiled, 0.5f);

    Screw(1, 0)->Hide();
    Step();
    EXPECT_EQ(veil(1)->Alpha(), 0) << "a hidden head leaves no grey disc behind";
    Screw(1, 0)->Recover();
    StepSeconds(1);
    // Recovering brings back the full earlier strength, though the veil had dropped to 0 in
    // between.
    EXPECT_FLOAT_EQ(veil(1)->Alpha(), veiled);
}

TEST_F(BoardTest, ABoardOnItsLastScrewNeverStaysBalanced) {
    // The first bar stands upright at x = -3, the second lies flat at x = 3. The taps leave screw
    // 0, the upright bar's lowest, and screw 4, the flat bar's middle one: two positions in which
    // a bar could balance.
    Load({{{{3, {-3, 0}, 90}, {3, {3, 0}}}}, {}, NoFirstSets});
    for (const int screw : {2, 1, 3, 5})
        Tap(Screw(0, screw));
    EXPECT_NEAR(std::abs(Board(0, 1)->Body()->AngularVelocity()), 25, 3) << "held at its centre, it spins";

    StepSeconds(8);
    const Vec2 pin = Screw(0, 0)->GetNode().Position();
    EXPECT_EQ(pin, Vec2(-3, -1));
    // The bar's centre ends one unit below its pin, having started one unit above it.
    EXPECT_LT(glm::distance(Board(0)->GetNode().Position(), pin + Vec2(0, -1)), 0.05f) << "it stood on end; it hangs";

    Tap(Screw(0, 0));
    EXPECT_TRUE(StepUntil([&] { return !Board(0)->GetNode().ActiveSelf(); }, 3));
}

TEST_F(BoardTest, ABoardOnItsLastScrewSwingsNoLowerThanTheToolsAndFallsWithoutIt) {
    // A long bar along the bottom of the area: hanging down from its end, it would reach far below it.
    Load({{{{6, {0, -3}}}}, {}, NoFirstSets});
    // Leaves the leftmost screw at x = -2.5. The bar extends 5.5 units beyond it, so hanging
    // straight down it would reach y = -8.5, while the area ends at -4.2.
    for (const int screw : {5, 4, 3, 2, 1})
        Tap(Screw(0, screw));
    const float floor = listener->area.min.y;
    float lowest = 0;
    for (int frame = 0; frame < 240; ++frame) {
        Step();
        // The lowest point of the whole swing is kept, since a bar may dip too far midway and
        // still end higher.
        lowest = std::min(lowest, Board(0)->Collider()->Bounds().min.y);
    }
    EXPECT_GE(lowest, floor - 0.05f) << "it swung over the tools";
    EXPECT_LT(Board(0)->GetNode().Rotation(), -5) << "it still swings";

    Tap(Screw(0, 0));
    // The limit holds only while a screw is left: the upper edge has to pass the floor as well, so
    // the whole bar is out.
    EXPECT_TRUE(StepUntil([&] { return Board(0)->Collider()->Bounds().max.y < floor; }, 3)) << "and falls through";
}

TEST_F(BoardTest, ABoardWithoutScrewsFallsThroughTheBoardsOfItsOwnLayerToo) {
    // The top layer's first bar lies just above its second, which hangs on, and over the lower layer's bar.
    const Layout layout{{{{3, {0, 1.2f}}, {3, {0, 0}}}, {{3, {0, 1.2f}}}}, {}, NoFirstSets};
    // Taken by taps, or all at once as a lesson takes them.
    for (const bool byTaps : {true, false}) {
        SCOPED_TRACE(byTaps ? "by taps" : "by a lesson");
        Load(layout);
        for (int screw = 0; screw < 3; ++screw) {
            if (byTaps)
                director->OnScrewClicked(Screw(0, screw));
            else
                Screw(0, screw)->Break(false);
        }
        StepSeconds(2);
        EXPECT_LT(Board(0)->Collider()->Bounds().max.y, listener->area.min.y) << "it lies on the bar below it";
        for (const Ref<ScrewItem>& screw : Layer(1).Screws())
            EXPECT_FALSE(director->IsCovered(*screw));
        // Compared exactly: even a slight push from the falling bar would show in the position.
        EXPECT_EQ(Board(0, 1)->GetNode().Position(), Vec2(0)) << "and passed it without a knock";
    }
}

TEST_F(BoardTest, TheHammerBreaksABoardOnlyOnceItsUseIsGranted) {
    Load({Rows({3, 3}), {}, R"(FirstLayerScrewSetCount="0" VisibleLayerCount="1")"});
    // In this state a tap picks the board under the point, even when it lands on a screw.
    InputController::Instance()->SetEditState(ScrewEditState::Board);
    const Ref<BoardItem> previewed = Board(1);
    const int edgeOrder = previewed->EdgeSprite()->SortingOrder();
    Tap(Screw(1, 0));
    EXPECT_TRUE(listener->hammered.empty()) << "a previewed board";
    EXPECT_NE(previewed->EdgeSprite()->Color(), ScrewConstant::EDGE_PREVIEW_COLOR) << "flashes: the tap was seen";
    // The hammer's mask lies just under the boards in play, so the flash is drawn over them, undimmed.
    EXPECT_GT(previewed->EdgeSprite()->SortingOrder(), Screw(0, 0)->ScrewImage()->SortingOrder());
    EXPECT_FALSE(previewed->EdgeSprite()->Material());
    StepSeconds(0.2f);
    // Comes while the first flash is still running. If the flash saved its starting values again,
    // the raised order would be kept as the resting one, which the checks below would catch.
    Tap(Screw(1, 0));
    StepSeconds(0.5f);
    EXPECT_EQ(previewed->EdgeSprite()->Color(), ScrewConstant::EDGE_PREVIEW_COLOR);
    EXPECT_EQ(previewed->EdgeSprite()->SortingOrder(), edgeOrder) << "back under the mask, after a second tap too";
    EXPECT_EQ(previewed->EdgeSprite()->Material(), Material::Load("BoardPreviewEdge"));
    EXPECT_EQ(previewed->BoardSprite()->Color(), ScrewConstant::BOARD_PREVIEW_COLOR) << "and is an outline again";
    // Nothing lies at this point, and the listener is told so with an empty board and zero screws.
    Tap(Vec2(4, 4));
    Tap(Screw(0, 0));
    EXPECT_THAT(listener->hammered, ElementsAre(std::pair(Ref<BoardItem>(), 0), std::pair(Board(0), 3)));
    // Without a grant the board is left alone, however long it waits.
    StepSeconds(2);
    EXPECT_EQ(Layer(0).GetRemainScrewCount(), 3);

    // Each screw yields one rope, whether it is tapped before the grant or after it.
    InputController::Instance()->SetEditState(ScrewEditState::Screw);
    Tap(Screw(0, 0));
    // One of the three screws went by the tap before, so two are left to yield ropes. The grant is
    // used up by this call, and the second one returns nothing.
    EXPECT_EQ(director->GrantHammer().size(), 2);
    EXPECT_TRUE(director->GrantHammer().empty());
    Tap(Screw(0, 1));
    EXPECT_EQ(listener->taken.size(), 1);
    // The granted screws break after this delay; the layer is then complete and the one below
    // comes into play.
    StepSeconds(LevelDirector::HammerDelay);
    EXPECT_TRUE(Layer(0).IsCompleteState());
    EXPECT_TRUE(Layer(1).IsWorkLayer());
}

TEST_F(BoardTest, TheHammerTakesTheFirstBoardFoundOfTheHighestLayerThereNotTheNearest) {
    // The two bars of the top layer overlap between x = -0.5 and 0.5; the lower one lies under both.
    Load({{{{3, {-1, 0}}, {3, {1, 0}}}, {{3, {0, 0}}}}, {}, NoFirstSets});
    InputController::Instance()->SetEditState(ScrewEditState::Board);
    // The point is 1.4 from the first bar's middle and 0.6 from the second's, so a choice by
    // distance would pick the other board.
    Tap(Vec2(0.4f, 0.3f));
    EXPECT_THAT(listener->hammered, ElementsAre(std::pair(Board(0, 0), 3))) << "the other bar's middle is nearer";
}

TEST_F(BoardTest, OnlyTheLatestLoadCountsAndAFailedOneIsTold) {
    director->LoadLevel(1);
    // Cleaning in the same frame cancels the load still under way; -1 stands for no level.
    director->CleanLevel();
    Step(3);
    EXPECT_EQ(director->GetRemainLayerCount(), -1);

    // The second load replaces the pending first one, so one completion is heard and one level
    // hangs under the root.
    director->LoadLevel(1);
    LoadShipped(3);
    EXPECT_EQ(listener->loaded, 1);
    EXPECT_EQ(director->LevelRoot()->ChildCount(), 1);

    // An id that does not exist reports a failure and leaves the level in play as it was.
    director->LoadLevel(4242);
    Step(2);
    EXPECT_EQ(listener->failed, 1);
    EXPECT_EQ(Level().LevelId(), 3);

    // Calls the overload with steps, since the other one asserts that the level has loaded. The
    // restart brings a new listener, so its failure count of 1 comes from this load.
    Load({Rows({3}), {}, R"(NoSuchField="1")"}, {ColorIndex::Red});
    EXPECT_EQ(listener->failed, 1);
    EXPECT_EQ(listener->loaded, 0);
}

TEST_F(BoardTest, AnOldDirectorLeavesTheNewOneAlone) {
    LoadShipped(1);
    Node& oldNode = director->GetNode();
    const Ref<ScrewLevel> oldLevel = director->CurrentLevel();
    // Creating the second board already ends the old level, before the old node is destroyed.
    director = Templates::Instantiate("Screw/Board")->GetComponent<LevelDirector>();
    EXPECT_FALSE(oldLevel);
    LoadShipped(3);
    // Destroyed after the new director has its level: the old one's cleanup must clear neither the
    // shared instance nor that level.
    oldNode.DestroyImmediate();
    Step();
    EXPECT_EQ(LevelDirector::Instance(), director);
    EXPECT_TRUE(director->CurrentLevel());
}

TEST_F(BoardTest, ALevelFitsItsAreaButAnIntroLevelGrowsOnlySoFar) {
    // The area is twice the usual 9.8 in width and more than three times the usual 8.4 in height.
    // The tighter side decides, which gives a scale of 2; the intro level stops at 1.1 in the same
    // area.
    listener->area = Rect::FromCenter({1, -2}, {19.6f, 30});
    LoadShipped(1);
    EXPECT_FLOAT_EQ(Level().ScrewLevelScale(), 2);
    EXPECT_EQ(Level().GetNode().Position(), Vec2(1, -2));
    LoadShipped(90001);
    EXPECT_FLOAT_EQ(Level().ScrewLevelScale(), 1.1f);
    EXPECT_EQ(Screw(0, 0)->ColorIndex(), Board(0)->HoleItems().front()->ScrewColor());
}

TEST_F(BoardTest, GroupsAreCheckedAndAuthored) {
    Load({Rows({3, 3}), {}, NoFirstSets});
    const Ref<ScrewLayer> top = Layer(0);
    // A layer may belong to one group only, and the message names the offending layer. A group
    // without layers is refused as well.
    EXPECT_FALSE(Level().CheckGroupsSameLayer({{.layers = {top}}, {.layers = {top}}}));
    EXPECT_EQ(Level().ErrorMsg(), "1组存在重复Layer1");
    EXPECT_FALSE(Level().CheckGroupsSameLayer({{}}));

    Level().Layers().push_back(Level().LayerAddFunction());
    EXPECT_EQ(Level().LayerAddFunction().layerName, "Layer2");
    EXPECT_EQ(Level().GetNode().ChildCount(), 2) << "the background is added once, the layer root kept";
    top->CreateBoard();
    EXPECT_TRUE(top->GetNode().Find("Boards/Board1"));
    // The node is gone within the same frame, as the lookup right after it shows.
    top->BoardRemoveFunction(top->Boards().front());
    EXPECT_FALSE(top->GetNode().Find("Boards/Board1"));
}

TEST_F(BoardTest, EveryShippedLevelRestsStillAndComesApartByTaps) {
    listener->area = Rect::FromCenter({0, -2}, {10.3f, 9});
    for (const int id : ShippedLevels()) {
        SCOPED_TRACE(id);
        LoadShipped(id);
        EXPECT_EQ(director->GetRemainScrewCount(), TableMgr::Table().TbScrewLevel().Get(id).ScrewCount);
        StepSeconds(0.5f);
        // In any order of taps, a free screw turns up until none is left: no board wedges for good.
        while (director->GetRemainScrewCount() > 0) {
            ScrewList free;
            // Waits up to three seconds, as falling boards may still cover what is left. The
            // lambda also fills the list from which the tap below chooses.
            ASSERT_TRUE(StepUntil([&] { return !(free = Level().GetVisibleLayerRemainScrews(true)).empty(); }, 3));
            for (const Ref<ScrewItem>& screw : Level().GetVisibleLayerRemainScrews(false)) {
                const ScrewList& all = screw->Board()->ScrewItems();
                // A board's holes and screws share their order, so a screw's index finds its hole.
                const auto hole = screw->Board()->HoleItems()[std::ranges::find(all, screw) - all.begin()];
                // A board that still has all of its screws, and more than one, must not move at
                // all. With one taken, or just one from the start, it may swing, and the hole may
                // stray a little from its screw.
                const float slack = WorkingScrews(all).size() == all.size() && all.size() > 1 ? 0.001f : 0.15f;
                ASSERT_LT(glm::distance(hole->GetNode().Position(), screw->GetNode().Position()), slack);
            }
            // The upper bound is exclusive, so the index stays inside the list.
            Tap(free[Random::Shared().Range(0, static_cast<int>(free.size()))]);
            Step(4);
        }
        EXPECT_TRUE(StepUntil([&] { return Level().LevelFinished(true); }, 4));
    }
    EXPECT_EQ(listener->finished, listener->loaded);
}

TEST_F(BoardTest, ThePictureTellsAheadTheSpritesOfEveryDealtColour) {
    for (const int id : ShippedLevels()) {
        SCOPED_TRACE(id);
        LoadShipped(id);
        // Holds addresses, so the sprite a screw uses must be the very object found by name, not
        // an equal copy.
        std::set<const Sprite*> ahead;
        for (const std::string& name : LevelWarmUp::ColourSprites(*director->GetPaintData())) {
            const SpritePtr sprite = Sprites::Find(name);
            ASSERT_TRUE(sprite) << name;
            ahead.insert(sprite.get());
        }
        for (const Ref<ScrewLayer>& layer : Level().GetScrewLayers()) {
            for (const Ref<ScrewItem>& screw : layer->Screws()) {
                // Each dealt colour needs four sprites ready: the screw's head, the rope order,
                // the ball and the rope.
                EXPECT_TRUE(ahead.contains(screw->ScrewImage()->Sprite().get()))
                    << layer->GetNode().Name() << " deals " << static_cast<int>(screw->ColorIndex());
                EXPECT_TRUE(
                    ahead.contains(ResourceHelper::LoadRopeOrderSprite(static_cast<int>(screw->ColorIndex())).get()));
                EXPECT_TRUE(ahead.contains(RopeCommon::BallSprite(screw->ColorIndex()).get()));
                EXPECT_TRUE(ahead.contains(RopeCommon::RopeSprite(screw->ColorIndex()).get()));
            }
        }
    }
}

} // namespace
} // namespace Testing
