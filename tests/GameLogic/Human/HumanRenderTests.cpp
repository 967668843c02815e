/*
 * Puts up the human model for a fresh save and checks, one second later, which accessories are
 * worn, which sprites their slots hold and that idle loops.
 */
#include "HumanTest.h"

#include "Support/Screenshot.h"

namespace Testing {
namespace {

using HumanRenderTest = HumanTest;

TEST_F(HumanRenderTest, AFreshSaveShowsTheDefaultLookIdling) {
    ShowModel();
    Mgr().InitBeautyRender();
    StepSeconds(1);

    ASSERT_TRUE(Mgr().HumanRender());
    EXPECT_EQ(Worn(), (std::vector<int>{1004, 1005, 1001, 1006, 1007}));
    EXPECT_EQ(SlotSprite("hair_back"), "human_1/bob_back");
    EXPECT_EQ(SlotSprite("top"), "human_1/jumper");
    EXPECT_EQ(SlotSprite("bottom"), "human_1/skirt");
    EXPECT_EQ(SlotSprite("shoes_r"), "human_1/boot");
    // No accessory of the default look fills this slot.
    EXPECT_EQ(SlotSprite("bag"), "");
    EXPECT_EQ(Playing(0), "idle");
    EXPECT_TRUE(Skeleton().State().GetCurrent(0)->loop);
    EXPECT_TRUE(Mgr().renderRoot->ActiveSelf());
    Screenshot("human_default", 0.5f);
}

} // namespace
} // namespace Testing
