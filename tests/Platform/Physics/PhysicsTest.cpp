/*
 * Splits random outlines into convex pieces, and steps a small level to check hinges, forces,
 * layers, overlap queries and even motion. The plank is the one body in the level that can move;
 * the pins carry hinges and shapes but no body, so switching one off takes away a support.
 * Expected numbers follow from the level's layout and a gravity of 9.81.
 */
#include "Platform/Physics/Physics.h"
#include "Platform/Core/Random.h"
#include "Support/TestEngine.h"

#include <gmock/gmock.h>

namespace Testing {
namespace {

using testing::ElementsAre;

/// A plank of 4 x 1 around (1, 2) in its level, with a pin near each end.
class PhysicsTest : public EngineTest {
protected:
    void SetUp() override {
        level = Build(R"(
            <Node name="Level">
              <Node name="Plank" pos="1 2"><RigidBody/><PolygonCollider points="-2 -0.5, 2 -0.5, 2 0.5, -2 0.5"/></Node>
              <Node name="Left" pos="-0.5 2"><HingeJoint connectedBody="@Plank"/><PolygonCollider radius="0.3"/></Node>
              <Node name="Right" pos="2.5 2"><HingeJoint connectedBody="@Plank"/><PolygonCollider radius="0.3"/></Node>
            </Node>)");
        plank = level->Find("Plank");
        body = plank->GetComponent<RigidBody>();
    }

    void Unpin(std::string_view pin) { level->Find(pin)->SetActive(false); }
    // The plank's local point (-1.5, 0) starts at (1 - 1.5, 2) = (-0.5, 2), where the left pin
    // sits, so the gap stays near 0 while the hinge holds.
    float GapAtLeftPin() const {
        return glm::distance(plank->LocalToWorld({-1.5f, 0}), level->Find("Left")->Position());
    }

    Ref<Node> level, plank;
    Ref<RigidBody> body;
};

TEST(PolygonTest, PiecesAreConvexAndCoverRandomOutlines) {
    Random random(1);
    for (int corners = 3; corners < 60; ++corners) {
        Polygon outline;
        // Odd counts wind one way and even counts the other, so both windings are split. Counts
        // divisible by five get equal radii, which makes a regular outline.
        for (int i = 0; i < corners; ++i)
            outline.push_back(Rotated({corners % 5 ? random.Range(0.5f, 3.0f) : 2, 0},
                                      (corners % 2 ? 360.0f : -360.0f) * i / corners));
        float area = 0;
        for (const Polygon& piece : SplitIntoConvexPieces(outline, 8)) {
            EXPECT_LE(piece.size(), 8u);
            EXPECT_TRUE(std::ranges::all_of(piece, [&](Vec2 point) { return ConvexContains(piece, point); }));
            area += SignedArea(piece);
        }
        EXPECT_NEAR(area, std::abs(SignedArea(outline)), 1e-3f) << corners;
    }
    // The first and third edges cross, and an outline that crosses itself gives no pieces.
    EXPECT_TRUE(SplitIntoConvexPieces(Polygon{{0, 0}, {2, 2}, {2, 0}, {0, 1}}, 8).empty());
}

TEST_F(PhysicsTest, APlankRestsOnTwoPinsSwingsOnOneAndFallsFromNone) {
    body->AddForce({500, 0});
    StepSeconds(1);
    EXPECT_EQ(plank->Position(), Vec2(1, 2));
    EXPECT_EQ(plank->Rotation(), 0);

    Unpin("Right");
    StepSeconds(0.7f);
    EXPECT_LT(plank->Rotation(), -45);
    EXPECT_LT(body->AngularVelocity(), -100);
    EXPECT_LT(GapAtLeftPin(), 0.01f);

    level->Find("Left")->GetComponent<HingeJoint>()->DestroyImmediate();
    Unpin("Left");
    StepSeconds(2);
    EXPECT_LT(plank->Position().y, -15);
}

TEST_F(PhysicsTest, AHingeWhoseTurnIsLimitedStopsThereAndIsFreeUntilThen) {
    Unpin("Right");
    level->Find("Left")->GetComponent<HingeJoint>()->LimitTurn(-30, 10);
    StepSeconds(3);
    EXPECT_NEAR(plank->Rotation(), -30, 1.5f) << "it comes to rest against the limit, not hanging down";
    EXPECT_LT(GapAtLeftPin(), 0.01f);
}

TEST_F(PhysicsTest, HingesAndShapesFollowAnAncestorThatMovesAndScales) {
    Unpin("Right");
    StepSeconds(0.3f);
    // At scale 0 the whole level shrinks to a point, and the step to 2 shows that the hinge
    // recovers from it.
    for (const float scale : {0.5f, 0.0f, 2.0f}) {
        level->SetLocalScale(scale);
        level->SetLocalPosition({10 * scale, -4});
        for (int frame = 0; frame < 20; ++frame) {
            Step();
            ASSERT_LT(GapAtLeftPin(), 0.02f) << scale;
        }
    }
    EXPECT_NE(body->AngularVelocity(), 0);
}

TEST_F(PhysicsTest, OnlyActiveDynamicBodiesFallAndAForceActsForOneStep) {
    Unpin("Left");
    Unpin("Right");
    body->SetType(BodyType::Kinematic);
    Step(10);
    body->SetType(BodyType::Dynamic);
    level->SetActive(false);
    Step(10);
    EXPECT_EQ(plank->Position(), Vec2(1, 2));

    level->SetActive(true);
    body->AddForce({60, 0});
    Step(30);
    // Thirty steps are half a second. A force of 60 that acts for one step of 1/60 second gives a
    // speed of 1, where one that went on acting would give 30; gravity gives 9.81 / 2.
    EXPECT_NEAR(body->Velocity().x, 1, 1e-3f);
    EXPECT_NEAR(body->Velocity().y, -9.81f / 2, 1e-3f);

    plank->SetPosition({0, -1000});
    Step(2);
    EXPECT_NEAR(plank->Position().y, -1000, 0.2f);
}

TEST_F(PhysicsTest, OnlyBodiesOfOneLayerCollide) {
    const auto drop = [](int layer) {
        return Build(fmt::format(
            R"(<Node name="Box" pos="1 4" layer="{}"><RigidBody/><PolygonCollider points="0 0, 1 0, 1 1, 0 1"/></Node>)",
            layer));
    };
    level->SetLayerRecursively(22);
    const Ref<Node> same = drop(22), other = drop(21);
    StepSeconds(2);
    // The box's origin is its lower left corner, so it rests at the height of the plank's top, 2 +
    // 0.5 = 2.5.
    EXPECT_NEAR(same->Position().y, 2.5f, 0.03f);
    EXPECT_LT(other->Position().y, -10);

    plank->Destroy(); // What sleeps on it must wake.
    StepSeconds(1);
    EXPECT_LT(same->Position().y, 0);
}

TEST_F(PhysicsTest, AConcaveOutlineAnswersAsOneWithoutAStep) {
    const auto cup = Build(R"(<Node name="Cup" pos="2.5 2" scale="-1 1">
        <PolygonCollider points="-1 -1, 1 -1, 1 1, 0.4 1, 0.4 -0.4, -0.4 -0.4, -0.4 1, -1 1"/></Node>)")
                         ->GetComponent<PolygonCollider>();
    const auto board = plank->GetComponent<PolygonCollider>();
    const auto pin = level->Find("Right")->GetComponent<PolygonCollider>();
    // The point lies in the cup's hollow, which spans x 2.1 to 2.9 above y 1.6, so the cup is not
    // reported although it surrounds the point on three sides.
    EXPECT_THAT(Physics::OverlapPoint({2.5f, 2}), ElementsAre(board, pin));
    EXPECT_THAT(Physics::OverlapPoint({2.5f, 1.2f}), ElementsAre(cup));
    EXPECT_THAT(Physics::OverlapCollider(*pin), ElementsAre(board));

    cup->GetNode().SetPosition({2.5f, 2.2f});
    plank->SetActive(false);
    // Raised by 0.2, the cup's floor reaches y 1.8, above the pin's lowest point at 1.7, so the
    // two overlap at once, without a step in between.
    EXPECT_THAT(Physics::OverlapCollider(*pin), ElementsAre(cup));
    EXPECT_FLOAT_EQ(cup->Bounds().max.y, 3.2f);
}

TEST_F(PhysicsTest, MotionIsEvenAtAnyFrameRateAndRepeatsExactly) {
    // Builds the level anew for each run, so the two runs start alike and their matrices can be
    // compared exactly.
    const auto swing = [this] {
        Restart();
        SetUp();
        Unpin("Right");
        StepSeconds(3);
        return plank->WorldMatrix();
    };
    EXPECT_TRUE(swing() == swing());

    Unpin("Left");
    body->SetType(BodyType::Kinematic);
    body->SetVelocity({1, 0});
    Step(2);
    for (int frame = 0; frame < 20; ++frame) {
        const float before = plank->Position().x;
        engine->Step(0.007f);
        // At a velocity of 1, a frame of 0.007 seconds has to move the plank by 0.007, with no
        // frame standing still and none jumping ahead.
        EXPECT_NEAR(plank->Position().x - before, 0.007f, 1e-4f);
    }
}

} // namespace
} // namespace Testing
