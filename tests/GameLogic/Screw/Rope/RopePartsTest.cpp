/*
 * Checks the parts a rope picture is made of: how long painting takes, how a rope grows and
 * vanishes, what the pool hands out again, the mesh of the wool grid and the level snapshots kept
 * as files. The tests move time by hand with Step and StepSeconds, then look at the resulting
 * segments, nodes or pixels. The settings, the pool and the screenshot manager are reached through
 * global accessors, and snapshots are passed on through their files, so the order of calls inside
 * a test matters.
 */
#include "GameLogic/Screw/Rope/PaintGrid.h"
#include "GameLogic/Screw/Rope/RopePoolManager.h"
#include "GameLogic/Screw/Rope/RopeTexture.h"
#include "GameLogic/Screw/Rope/ScreenshotManager.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/Network/NetworkManager.h"
#include "Platform/Animation/ParticleSystem.h"
#include "Platform/Core/Files.h"
#include "Platform/Storage/KeyValueStore.h"
#include "Support/TestEngine.h"

namespace Testing {
namespace {

using namespace GameLogic;
using namespace GameLogic::RopeCommon;

class RopePartsTest : public EngineTest {
protected:
    RopePartsTest() { TableMgr::Init(); }

    // The reference tests false once the rope has been destroyed; the tests that end a rope rely
    // on that.
    static Ref<RopeTexture> NewRope() { return Build(R"(<Node><RopeTexture/></Node>)")->GetComponent<RopeTexture>(); }
    static bool HasSnapshot(int level) { return GetPaintSnapshot(level) != nullptr; }
};

TEST_F(RopePartsTest, PaintTimeKeepsToTheSettingsUnlessTheyContradictEachOther) {
    // The three values fit 0.02 s per unit, held between 0.5 and 1: 10 gives 0.2 and is raised, 40
    // gives 0.8, 100 gives 2 and is cut.
    EXPECT_FLOAT_EQ(PaintTime(10), 0.5f);
    EXPECT_FLOAT_EQ(PaintTime(40), 0.8f);
    EXPECT_FLOAT_EQ(PaintTime(100), 1);
    Settings().SetFloat("MaxRopeAnimTime", 1.5f);
    EXPECT_FLOAT_EQ(PaintTime(100), 1.5f);
    // The minimum of 2 now lies above the maximum of 1.5. Neither is used: the result is 1 again,
    // as it was before a setting was changed.
    Settings().SetFloat("MinRopeAnimTime", 2);
    EXPECT_FLOAT_EQ(PaintTime(100), 1);
}

TEST_F(RopePartsTest, AFailedPictureLoadKeepsTheOldPictureAndSaysSo) {
    PaintDataPtr picture;
    ASSERT_TRUE(LoadLevelConfig(picture, 1));
    const PaintDataPtr before = picture;
    // The callback must not run on failure, and the pointer must still be the one loaded for level
    // 1.
    EXPECT_FALSE(LoadLevelConfig(picture, -1, [] { FAIL(); }));
    EXPECT_EQ(picture, before);
}

TEST_F(RopePartsTest, ARopeGrowsToItsTargetAndIsDrawnInFromItsOrigin) {
    const Ref<RopeTexture> rope = NewRope();
    rope->MoveToTarget({0, 400}, 0.2f, ColorIndex::Red);
    // Six frames at 60 a second are half of the 0.2 s, so the end is halfway to 400. Seven more
    // make 13, one past the 12 it needs.
    Step(6);
    EXPECT_NEAR(rope->Segments().back().y, 200, 1);
    Step(7);
    EXPECT_EQ(rope->Segments().size(), 110u);

    rope->DestroyByReset(0.1f);
    // A rope that is already going ignores a new target: its end stays at 400 while its front
    // moves towards it, to about 200 after half of the 0.1 s.
    rope->UpdateTarget({0, 900});
    Step(3);
    EXPECT_NEAR(rope->Segments().front().y, 200, 70);
    EXPECT_NEAR(rope->Segments().back().y, 400, 1);
    Step(5);
    EXPECT_FALSE(rope);
}

TEST_F(RopePartsTest, SegmentsTurnAShareOfTheWayAtEachNewEndAndRippleAlongTheNodesX) {
    const Ref<RopeTexture> rope = NewRope();
    const auto expectAngles = [&](float degrees) {
        for (const float angle : rope->Angles())
            ASSERT_NEAR(angle, degrees, 0.01f);
    };
    rope->MoveToTarget({400, 0}, 0, ColorIndex::Red);
    Step();
    ASSERT_EQ(rope->Segments().size(), 110u);
    // Pointing along x is a turn of -90 degrees from upright, and a new end takes 0.3 of what is
    // left: -27. Frames without a new end turn nothing further.
    expectAngles(-90 * 0.3f);
    Step(5);
    expectAngles(-90 * 0.3f);
    for (const Vec2 segment : rope->Segments())
        ASSERT_EQ(segment.y, 0);
    // Evenly spread, point 55 would lie at about 201.8. The ripple moves points along the node's
    // x, so on a horizontal rope it shows as uneven spacing while y stays 0.
    EXPECT_NE(rope->Segments()[55].x, 55 * 400.0f / 109);

    // The same target still counts as a new end. Of the -90 degrees, 63 are left after the first
    // turn, and 0.3 of those brings the angle to -45.9.
    rope->UpdateTarget({400, 0});
    Step();
    expectAngles(-90 * 0.3f - 63 * 0.3f);
    // A new number of segments turns from upright again.
    rope->UpdateTarget({600, 0});
    Step();
    expectAngles(-90 * 0.3f);
}

TEST_F(RopePartsTest, AHookCurlsAroundItsEnd) {
    const Ref<RopeTexture> rope = NewRope();
    rope->MoveToTarget({0, 20}, 0, ColorIndex::Red, RopeMoveMode::Hook);
    Step();
    ASSERT_EQ(rope->Segments().size(), 16u);
    for (std::size_t i = 1; i < 16; ++i)
        EXPECT_NEAR(glm::distance(rope->Segments()[i], Vec2(0, 20)), 38.2f, 0.1f);
}

TEST_F(RopePartsTest, ARopeThatIsSwitchedOffDrawsNothingAndStillGoes) {
    RopePoolManager::Instance().SetHaveRopeAnim(false);
    const Ref<RopeTexture> rope = NewRope();
    rope->MoveToTarget({0, 400}, 0, ColorIndex::Red);
    Step();
    EXPECT_TRUE(rope->Segments().empty());
    // With nothing drawn there is nothing to draw in: one frame is enough, although 0.1 s was
    // asked for.
    rope->DestroyByReset(0.1f);
    Step();
    EXPECT_FALSE(rope);
}

TEST_F(RopePartsTest, ThePoolReusesWhatComesBackOnceAndOutlivesWhatDoesNot) {
    RopePoolManager& pool = RopePoolManager::Instance();
    const Ref<Node> stage = Node::Create("Stage");
    const Ref<Node> other = Node::Create("Other");
    const Ref<Node> anim = pool.GetScrewAnim(ColorIndex::Red, stage, 1);
    pool.PutScrewAnim(anim);
    // Returned twice on purpose. If the pool kept both entries, the two gets below would hand one
    // node to two owners.
    pool.PutScrewAnim(anim);
    EXPECT_EQ(pool.GetScrewAnim(ColorIndex::Blue, other, 1), anim);
    EXPECT_NE(pool.GetScrewAnim(ColorIndex::Blue, other, 1), anim);

    // The timer of a recycled effect must not cut short its next showing.
    pool.PlayEffectByType(ScrewEffectType::OrderPainting, stage, {0, 0}, 0.5f, 1000);
    const Ref<Node> effect = stage->Child(0);
    EXPECT_EQ(effect->GetComponent<ParticleSystem>()->SortingOrder(), 3000);
    // The first showing would have ended at 0.5 s. The second lasts 2 s, so after 1 s the effect
    // must still hang on the stage.
    pool.RecycleAllEffect();
    pool.PlayEffectByType(ScrewEffectType::OrderPainting, stage, {0, 0}, 2, 1000);
    StepSeconds(1);
    EXPECT_EQ(effect->Parent(), stage);

    // Takes the effect down with its parent while its timer still has a second to run. The timer
    // then passes, and each of the three plays must still yield a child.
    stage->DestroyImmediate();
    StepSeconds(2);
    const Ref<Node> next = Node::Create("Next");
    for (const auto type : {ScrewEffectType::OrderPainting, ScrewEffectType::FinishOrder, ScrewEffectType::ToolRefresh})
        pool.PlayEffectByType(type, next, {0, 0}, 1, 0);
    EXPECT_EQ(next->ChildCount(), 3);
}

TEST_F(RopePartsTest, AGridDrawnEveryFrameEndsWithTheMeshOfOneBuiltOnce) {
    const auto newGrid = [] {
        const Ref<PaintGrid> grid = Build(R"(<Node><PaintGrid/></Node>)")->GetComponent<PaintGrid>();
        grid->GetNode().SetSize({600, 450});
        return grid;
    };
    const Ref<PaintGrid> watched = newGrid(), unseen = newGrid();
    // Applies one change to both grids, then asks just the watched one for its mesh. The unseen
    // grid is first asked at the very end and serves as the reference.
    const auto both = [&](const auto& change) {
        for (const Ref<PaintGrid>& grid : {watched, unseen})
            change(*grid);
        watched->CurrentMesh();
    };
    // The same cell twice while it is fresh, cells that settle, and a new size on the way.
    both([](PaintGrid& grid) { grid.Reveal({.gridX = 3, .gridY = 4}, ColorIndex::Red); });
    Step(3);
    both([](PaintGrid& grid) { grid.Reveal({.gridX = 3, .gridY = 4}, ColorIndex::Blue); });
    both([](PaintGrid& grid) { grid.Reveal({.gridX = 59, .gridY = 44}, ColorIndex::Green); });
    StepSeconds(0.2f);
    watched->CurrentMesh();
    both([](PaintGrid& grid) { grid.GetNode().SetSize({300, 225}); });
    both([](PaintGrid& grid) { grid.Reveal({.gridX = 0, .gridY = 0}, ColorIndex::Yellow); });
    StepSeconds(0.1f);
    watched->CurrentMesh();
    StepSeconds(0.5f);

    const Mesh &seen = watched->CurrentMesh(), &built = unseen->CurrentMesh();
    ASSERT_EQ(seen.vertices.size(), built.vertices.size());
    EXPECT_EQ(seen.indices, built.indices);
    for (std::size_t i = 0; i < seen.vertices.size(); ++i) {
        const Vertex &a = seen.vertices[i], &b = built.vertices[i];
        ASSERT_TRUE(a.position == b.position && a.uv == b.uv && a.color == b.color) << "vertex " << i;
    }
    // Equal meshes would prove little if all vertices shared one uv, so two of them are shown to
    // differ.
    EXPECT_NE(seen.vertices[0].uv, seen.vertices[4].uv);
}

TEST_F(RopePartsTest, ASnapshotShowsTheFinishedPictureTheRightWayUp) {
    EXPECT_FALSE(GetPaintSnapshot(3));
    ScreenshotManager::Instance().StartShot(3, 3);
    const Bitmap snapshot = GetPaintSnapshot(3)->Pixels();
    ASSERT_EQ(Vec2(snapshot.Width(), snapshot.Height()), Vec2(600, 450));

    PaintDataPtr picture;
    ASSERT_TRUE(LoadLevelConfig(picture, 3));
    const SampleExportData& step = picture->textures.front();
    const Rgba wool =
        Sprites::Get(fmt::format("atlas_screw_rope_cell/{}", static_cast<int>(step.color)))->Pixels().At(16, 16);
    for (const PixelSample& sample : step.samples) {
        // Cells are 10 pixels wide and the 5 hits their middle. Grid rows run against pixel rows:
        // gridY 0 is read at 445, gridY 44 at 5.
        const Rgba pixel = snapshot.At(sample.gridX * 10 + 5, (44 - sample.gridY) * 10 + 5);
        ASSERT_LT(std::abs(pixel.r - wool.r) + std::abs(pixel.g - wool.g) + std::abs(pixel.b - wool.b), 60);
    }

    WriteFileAtomically(GetSnapshotPath_C(3), "not a picture");
    EXPECT_FALSE(GetPaintSnapshot(3));
}

TEST_F(RopePartsTest, ASnapshotReadAheadIsTheFileAsItWasAndServesOnlyItsOwnLevel) {
    ScreenshotManager::Instance().StartShot(3, 3);
    ScreenshotManager::Instance().StartShot(4, 4);
    const auto pixelsOf = [](int level) {
        const auto snapshot = GetPaintSnapshot(level);
        const Bitmap pixels = snapshot->Pixels();
        return std::vector<Rgba>(pixels.Pixels().begin(), pixels.Pixels().end());
    };
    const std::vector<Rgba> three = pixelsOf(3), four = pixelsOf(4);
    // If both levels looked alike, the checks below could not tell whose pixels were served.
    ASSERT_NE(three, four);

    ReadPaintSnapshotAhead(3);
    EXPECT_EQ(pixelsOf(3), three);
    // Read again from the file, which has changed since: what was read ahead has been taken.
    WriteFileAtomically(GetSnapshotPath_C(3), "not a picture");
    EXPECT_FALSE(GetPaintSnapshot(3));
    // What was read for level 4 must not answer a request for level 3, whose own file is no
    // picture by now.
    ReadPaintSnapshotAhead(4);
    EXPECT_FALSE(GetPaintSnapshot(3));
    ReadPaintSnapshotAhead(3);
    EXPECT_FALSE(GetPaintSnapshot(3));
}

TEST_F(RopePartsTest, MissingSnapshotsOfWonLevelsAreMadeOneByOne) {
    ScreenshotManager& shots = ScreenshotManager::Instance();
    shots.StartShot(64, 64);
    shots.StartShot(-1, -1);
    EXPECT_FALSE(HasSnapshot(64)) << "a cycle level";
    EXPECT_FALSE(HasSnapshot(-1));

    // Stands for a snapshot that is already there. It is no picture, so the last check compares
    // its bytes: had the preload redone level 2, they would differ.
    WriteFileAtomically(GetSnapshotPath_C(2), "kept");
    S2C_ScrewInfo reply;
    // The highest level reported bounds the preload: 1 and 3 are made, 4 is not.
    reply.mutable_info()->set_levelmax(3);
    NetworkManager::Instance().FireEventLocal(CMD_ScrewInfo, reply);
    shots.PreloadAllTexture();
    Step(2);
    EXPECT_TRUE(HasSnapshot(1));
    // Two frames are enough for the first snapshot but not for the third, so the work is spread
    // over time.
    EXPECT_FALSE(HasSnapshot(3));
    StepSeconds(1);
    EXPECT_TRUE(HasSnapshot(3));
    EXPECT_FALSE(HasSnapshot(4));
    EXPECT_EQ(ReadFile(GetSnapshotPath_C(2)), "kept");
}

} // namespace
} // namespace Testing
