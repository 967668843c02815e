/*
 * Drives the character's render the way the game does: a test pushes a saved state as a server
 * reply, has the manager build the render, and reads back the ids worn, the sprite in a slot and
 * the clip on a track. A pushed save shows up once the render is released and built again, and a
 * replaced table only after a reboot, so most tests keep the order write, reboot, save, render.
 * Changes to the worn list and to what is drawn are checked apart, since one can happen without
 * the other. The last test reads a figure of its own in a form instead.
 */
#include "HumanTest.h"

#include "GameLogic/Dressing/Human/HumanClipper.h"
#include "Platform/Render/Camera.h"
#include "Support/Screenshot.h"

#include <gmock/gmock.h>

#include <fstream>

namespace Testing {
namespace {

using testing::ElementsAre;
using HumanRenderTest = HumanTest;

TEST_F(HumanRenderTest, AFreshSaveShowsTheDefaultLookIdling) {
    Mgr().InitBeautyRender();
    StepSeconds(1);

    ASSERT_TRUE(Mgr().HumanRender());
    // The ids come in the order of the model's default list, not sorted: 1001 stands third,
    // between 1005 and 1006.
    EXPECT_EQ(Worn(), (std::vector<int>{1004, 1005, 1001, 1006, 1007}));
    EXPECT_EQ(SlotSprite("hair_back"), "human_1/bob_back");
    EXPECT_EQ(SlotSprite("top"), "human_1/jumper");
    EXPECT_EQ(SlotSprite("bottom"), "human_1/skirt");
    EXPECT_EQ(SlotSprite("shoes_r"), "human_1/boot");
    EXPECT_EQ(SlotSprite("bag"), "");
    EXPECT_EQ(Playing(0), "idle");
    EXPECT_TRUE(Skeleton().State().GetCurrent(0)->loop);
    EXPECT_TRUE(Skeleton().State().OnlyIdleLoops()); // home may slow down while she only idles
    EXPECT_TRUE(Mgr().renderRoot->ActiveSelf());
    Screenshot("human_default", 0.5f);
}

TEST_F(HumanRenderTest, TheSavedListReplacesTheDefaultsWholeAndTheLaterOfATypeWins) {
    // A list keeps the place where a type first came. In the second case 1005 takes the first
    // place, 2001 is another character's and is dropped, 1011 takes the second, and 1008, of the
    // same type as 1005, replaces it where it stands: {1008, 1011}.
    const struct {
        std::string saved;
        std::vector<int> worn;
    } cases[] = {
        {"", {}},
        {"Accessories: [1005, 2001, 1011, 1008]", {1008, 1011}},
        {"Accessories: [1002, 1001]", {1001}},
    };
    for (const auto& [saved, worn] : cases) {
        SaveHuman("CurrentHumanId: 1 HumanItems { HumanId: 1 " + saved + " }");
        // Without the release the render of the case before would still stand, and the case would
        // not show that a new render reads its save.
        Mgr().ReleaseHumanRender();
        Mgr().Render(1);
        EXPECT_EQ(Worn(), worn) << saved;
    }
    EXPECT_EQ(SlotSprite("top"), "human_1/jumper");
    Mgr().ReleaseHumanRender();
    // An entry for the character with no accessories means that she wears nothing, unlike a save
    // with no entry at all, which gives the defaults. Her face stays, as it belongs to the body
    // and not to the list.
    SaveHuman("CurrentHumanId: 1 HumanItems { HumanId: 1 }");
    Mgr().Render(1);
    EXPECT_EQ(SlotSprite("top"), "");
    EXPECT_EQ(SlotSprite("hair_front"), "");
    EXPECT_EQ(SlotSprite("face"), "human_1/face");
}

TEST_F(HumanRenderTest, TheSavedSpecialIdleIsOnlyThatOfTheCurrentCharacter) {
    // Character 1 is rendered in both rounds. When the save names 2 as current, the saved idle is
    // not hers, and she falls back to "idle".
    for (const auto& [current, idle] : {std::pair(1, "idle_happy"), std::pair(2, "idle")}) {
        SaveHuman(fmt::format("CurrentHumanId: {} SpIdleAnim: \"idle_happy\"", current));
        Mgr().ReleaseHumanRender();
        Mgr().Render(1);
        EXPECT_EQ(Render().IdleAnimName(), idle) << current;
        EXPECT_EQ(Playing(0), idle);
    }
    // A cover takes the idle from what is worn, not from the save.
    SaveHuman("CurrentHumanId: 1 SpIdleAnim: \"idle_happy\"");
    Mgr().ReleaseHumanRender();
    Mgr().Render(1);
    EXPECT_TRUE(Render().CoverAccessory({1004, 1008}, true));
    EXPECT_EQ(Render().IdleAnimName(), "idle");
}

TEST_F(HumanRenderTest, ChangesKeepEachTypesPlaceAndRefuseWhatIsNotHers) {
    Mgr().Render(1);
    HumanRender& render = Render();
    // The return value tells whether something changed: the second removal finds no hair and gives
    // false.
    EXPECT_TRUE(render.RemoveAccessory(EHumanAccessoryType::Hair, true));
    EXPECT_EQ(SlotSprite("hair_back"), "");
    EXPECT_FALSE(render.RemoveAccessory(EHumanAccessoryType::Hair, true));
    EXPECT_TRUE(render.AddAccessory(1011, true)); // takes the hair's place
    // With false the list changes but the picture does not: 1002 replaces 1001 in third place,
    // while the slot goes on showing the jumper until something renders.
    EXPECT_TRUE(render.AddAccessory(1002, false));
    EXPECT_EQ(Worn(), (std::vector<int>{1004, 1011, 1002, 1006, 1007}));
    EXPECT_EQ(SlotSprite("top"), "human_1/jumper"); // not rendered yet
    EXPECT_EQ(SlotSprite("bag"), "human_1/basket");
    EXPECT_FALSE(render.AddAccessory(2001, true));

    // One id of another character refuses the whole cover, so 1008 is not put on either and the
    // list stays as it was.
    EXPECT_FALSE(render.CoverAccessory({1008, 2001}, true));
    EXPECT_EQ(Worn(), (std::vector<int>{1004, 1011, 1002, 1006, 1007}));
    // A cover starts from an empty list, so nothing worn before survives. 1003 comes first, and
    // 1002, of the same type, later takes over its place, which gives {1002, 1008, 1009}.
    EXPECT_TRUE(render.CoverAccessory({1003, 1008, 1009, 1002}, true));
    EXPECT_EQ(Worn(), (std::vector<int>{1002, 1008, 1009}));
    EXPECT_EQ(SlotSprite("top"), "human_1/cardigan");
    EXPECT_EQ(SlotSprite("hair_front"), "human_1/braids_front");

    // The default look is only drawn. The worn list is left alone, so a plain render afterwards
    // brings the cardigan back.
    render.ShowDefaultRender();
    EXPECT_EQ(SlotSprite("top"), "human_1/jumper");
    EXPECT_EQ(Playing(0), "idle");
    EXPECT_EQ(Worn(), (std::vector<int>{1002, 1008, 1009}));
    render.Render(true);
    EXPECT_EQ(SlotSprite("top"), "human_1/cardigan");
}

TEST_F(HumanRenderTest, TheDefaultLookShowsOnlyThisCharactersAccessories) {
    // The defaults name a cardigan of another character in place of her jumper.
    std::ifstream in(BuildFolder() / "assets" / "Configs/ConfigsV1_merge_tbhumanacc.json");
    std::string rows(std::istreambuf_iterator<char>(in), {});
    // The first bracket becomes a bracket with one more row and a comma, so the game's own rows
    // stay and 9001 stands before them.
    rows.replace(rows.find('['), 1, R"([{"Id": 9001, "HumanId": 2, "AccType": 18, "Skins": [5]},)");
    WriteTable("TbHumanAcc", rows);
    WriteTable("TbHumanModel", R"([{"Id": 1, "CameraName": "human_camera_1", "PrefabName": "human_model_1",
                                    "DefaultSkins": [1004, 1005, 9001, 1006, 1007]}])");
    RebootStage();
    SaveHuman("CurrentHumanId: 1 HumanItems { HumanId: 1 Accessories: [1004, 1002] }");
    // The cardigan is seen first so that the empty slot after the default look proves that 9001
    // was skipped, and not that the top was never drawn.
    Mgr().Render(1);
    EXPECT_EQ(SlotSprite("top"), "human_1/cardigan");
    Render().ShowDefaultRender();
    EXPECT_EQ(SlotSprite("top"), "");
    EXPECT_EQ(SlotSprite("hair_back"), "human_1/bob_back");
    EXPECT_EQ(Worn(), (std::vector<int>{1004, 1002}));
}

TEST_F(HumanRenderTest, APutOnShowsEachSkinWhenItsAnimationStartsAndCallsBackAfterTheLast) {
    // The braids given a clip for each of their two parts.
    WriteTable("TbHumanSkin", R"([{"Id": 11, "Skin": "hair/braids_back", "AnimationName": "puton_hat"},
                                  {"Id": 12, "Skin": "hair/braids_front", "AnimationName": "puton_hair"}])");
    // Tables are read when a run starts, so the stage has to be built anew before the new clips
    // count.
    RebootStage();
    Mgr().Render(1);
    HumanRender& render = Render();
    int finished = 0;
    // The two skins are put on one after the other: the first shows with its clip at once, and the
    // second waits in the list until its own clip starts.
    render.SelectAccessory(1008, [&] { ++finished; });
    const float each = render.GetAnimationDuration("puton_hat");
    ASSERT_GT(each, 0);
    EXPECT_EQ(SlotSprite("hair_back"), "human_1/braids_back");
    EXPECT_EQ(SlotSprite("hair_front"), ""); // held back
    // The put-on plays on a track numbered after the accessory's type, so the idle on track 0 goes
    // on beneath it.
    EXPECT_EQ(Playing(26), "puton_hat");
    EXPECT_EQ(Playing(0), "idle");

    StepSeconds(each);
    EXPECT_EQ(SlotSprite("hair_front"), "");
    EXPECT_EQ(finished, 0);
    // The second part starts a moment after the first clip has ended, not in the same frame; the
    // extra 0.05 seconds and two frames cover that gap.
    StepSeconds(0.05f + 2 * FrameSeconds);
    EXPECT_EQ(SlotSprite("hair_front"), "human_1/braids_front");
    EXPECT_EQ(Playing(26), "puton_hair");
    EXPECT_EQ(finished, 0);
    StepSeconds(render.GetAnimationDuration("puton_hair"));
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(render.WaitAttachSkins().empty());

    // Another character's accessory changes nothing and calls back at once.
    render.SelectAccessory(2001, [&] { ++finished; });
    // No frame has passed since the call, so the count can only have gone from 1 to 2 inside it.
    EXPECT_EQ(finished, 2);
}

TEST_F(HumanRenderTest, APutOnShowsEveryWornPartWholeInEachFrame) {
    // A new part takes the place of what was worn there: one that faded in would show her body through it for a few
    // frames. Only the blush, which covers nothing, and the sparkles beside the part come on softly.
    for (const int humanId : {1, 2}) {
        Mgr().Render(humanId);
        Platform::Skeleton& skeleton = Skeleton().GetSkeleton();
        const SkeletonData& data = skeleton.Data();
        int putOns = 0;
        for (const DRHumanAcc& acc : TableMgr::Table().TbHumanAcc().DataList()) {
            const int track = static_cast<int>(acc.AccType);
            // Track 0 belongs to the idle; a type numbered 0 could not be told from it by the clip
            // that is playing.
            if (acc.HumanId != humanId || track == 0)
                continue;
            bool done = false;
            Render().SelectAccessory(acc.Id, [&] { done = true; });
            const std::string clip = Playing(track);
            // An accessory without a put-on clip has nothing to watch.
            if (clip.empty())
                continue;
            ++putOns;
            // A part still waiting for its own clip leaves a hole in the new look, as a fringe missing from a hairdo.
            EXPECT_TRUE(Render().WaitAttachSkins().empty()) << "accessory " << acc.Id << ", " << clip;
            std::string seeThrough;
            // The limit of 120 frames turns a clip that never calls back into a failed check below
            // instead of an endless loop.
            for (int frame = 1; !done && frame <= 120; ++frame) {
                Step();
                const auto& bones = skeleton.PlaceBones();
                for (std::size_t slot = 0; slot < data.slots.size(); ++slot) {
                    // What is seen is the product of both alphas: a slot at 1 on a bone at 0.5
                    // shows at 0.5 and counts as see-through. Reading only one of the two would
                    // miss fades made with the other.
                    const float alpha = bones[data.slots[slot].bone].alpha * skeleton.Pose().slots[slot].color.a;
                    const std::string& name = data.slots[slot].name;
                    const bool soft = name == "blush" || name.ends_with("_twinkle");
                    if (skeleton.AttachmentOf(slot) && !soft && alpha < 0.999f && seeThrough.empty())
                        seeThrough = fmt::format("{} at {} in frame {}", name, alpha, frame);
                }
            }
            EXPECT_EQ(seeThrough, "") << "accessory " << acc.Id << ", " << clip;
            EXPECT_TRUE(done) << "accessory " << acc.Id << ", " << clip;
        }
        // Keeps the loop from passing with nothing tested, should the put-on clips be missing from
        // the tables.
        EXPECT_GE(putOns, 4) << "character " << humanId;
    }
}

TEST_F(HumanRenderTest, APutOnWithoutAnAnimationRendersAndCallsBackAtOnce) {
    // The blush's put-on is taken away, and the hat's names a clip that the skeleton lacks.
    WriteTable("TbHumanSkin", R"([{"Id": 14, "Skin": "face/blush", "AnimationName": " "},
                                  {"Id": 15, "Skin": "hat/bobble", "AnimationName": "no_such_clip"}])");
    RebootStage();
    Mgr().Render(1);
    // A blank name and an unknown clip end the same way: no frame is stepped, so both the sprite
    // and the callback must come from the call itself.
    for (const auto& [accId, slot, sprite] :
         {std::tuple(1012, "blush", "human_1/blush"), std::tuple(1013, "hat", "human_1/hat")}) {
        bool finished = false;
        Render().SelectAccessory(accId, [&] { finished = true; });
        EXPECT_TRUE(finished) << accId;
        EXPECT_EQ(SlotSprite(slot), sprite);
    }
}

TEST_F(HumanRenderTest, AStoppedIdleHoldsAtTheEndOfItsCycleAndGoesOnWithoutAJump) {
    Mgr().Render(1);
    HumanRender& render = Render();
    AnimationState& state = Skeleton().State();
    const float cycle = render.GetAnimationDuration("idle");
    // A quarter into the second round: the track time is 1.25 cycles, while the animation time has
    // wrapped to 0.25.
    StepSeconds(cycle * 1.25f);
    const float into = state.GetCurrent(0)->AnimationTime();
    render.StopIdleAnimation();
    EXPECT_FALSE(state.GetCurrent(0)->loop);
    // Stopping also winds the track time back to the wrapped value. Left at 1.25 cycles, an entry
    // that no longer loops would be past its end and jump to the last pose.
    EXPECT_NEAR(state.GetCurrent(0)->trackTime, into, 1e-4f);

    StepSeconds(0.2f);
    render.TryPlayIdleAnimation();
    EXPECT_TRUE(state.GetCurrent(0)->loop);
    EXPECT_NEAR(state.GetCurrent(0)->trackTime, into + 0.2f, 0.02f);

    render.StopIdleAnimation();
    // A whole cycle is more than what was left, so the idle now rests at its end; going on from
    // there starts a new round at 0.
    StepSeconds(cycle);
    EXPECT_TRUE(state.GetCurrent(0)->IsComplete());
    render.TryPlayIdleAnimation();
    EXPECT_EQ(state.GetCurrent(0)->trackTime, 0);
    render.TryPlayIdleAnimation(); // looping already: nothing
    EXPECT_EQ(state.GetCurrent(0)->trackTime, 0);
}

TEST_F(HumanRenderTest, AnimationsCallBackOnceAtTheirFirstCompletion) {
    Mgr().Render(1);
    HumanRender& render = Render();
    int calls = 0;
    // The two failures differ: a blank name gives no callback, while an unknown clip calls back at
    // once so that whoever waits for it can go on.
    EXPECT_EQ(render.PlayAnimation(" ", 0, false, false, [&] { ++calls; }), nullptr);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(render.PlayAnimation("no_such_clip", 0, false, false, [&] { ++calls; }), nullptr);
    EXPECT_EQ(calls, 1);

    ASSERT_TRUE(render.PlayChangeAnimation(render.IdleAnimName(), [&] { ++calls; }));
    EXPECT_EQ(Playing(0), "idle_change");
    StepSeconds(render.GetAnimationDuration("idle_change") + 0.05f);
    EXPECT_EQ(calls, 2);
    render.PlayAnimation("fx_cheer", 103, true, true, [&] { ++calls; });
    // Two rounds are completed in 2.5 lengths; a callback for each would bring the count to 4.
    StepSeconds(render.GetAnimationDuration("fx_cheer") * 2.5f);
    EXPECT_EQ(calls, 3);
}

TEST_F(HumanRenderTest, PointsAndMountsAreFoundByName) {
    Mgr().Render(1);
    Step();
    HumanRender& render = Render();
    // Names are matched without regard to case, and an empty or unknown name falls back to the
    // skeleton's own node instead of null.
    EXPECT_EQ(render.GetPositionTransform("FACE"), render.Face);
    EXPECT_EQ(render.GetPositionTransform("Foot"), render.Foot);
    EXPECT_EQ(render.GetPositionTransform("")->Name(), "Skeleton");
    EXPECT_EQ(render.GetPositionTransform("elbow")->Name(), "Skeleton");
    for (const Ref<Node>& point :
         {render.Face, render.Hair, render.Trunk, render.Eye, render.Ear, render.Neck, render.Foot})
        EXPECT_TRUE(point);
    // The face point rides the head bone: above the trunk, below the hair.
    EXPECT_GT(render.Face->Position().y, render.Trunk->Position().y);
    EXPECT_LT(render.Face->Position().y, render.Hair->Position().y);

    const Ref<HumanTaskMount> hair = render.GetTaskMount("hair");
    ASSERT_TRUE(hair);
    EXPECT_FALSE(hair->isLeft);
    EXPECT_FALSE(hair->GetNode().ActiveSelf());
    EXPECT_FALSE(render.GetTaskMount("top")->isLeft);
    // Unlike the points above, an unknown mount gives null, so callers have to check.
    EXPECT_FALSE(render.GetTaskMount("elbow"));
    // Accessory mounts are hidden as task mounts are; only their places are used.
    ASSERT_TRUE(render.GetAccMount("bag"));
    EXPECT_FALSE(render.GetAccMount("bag")->GetNode().ActiveSelf());
    EXPECT_EQ(hair->GetNode().Parent()->LocalScale(), Vec2(1));
}

TEST_F(HumanRenderTest, TaskMountsShrinkOnScreensNarrowerThanOneToTwo) {
    // The argument is width over height. The scale does not fall in proportion: 0.45 is nine
    // tenths of 0.5, yet the mounts only shrink to 0.95. From 0.5 upwards it stays at 1.
    EXPECT_FLOAT_EQ(HumanRender::TaskMountScale(0.45f), 0.95f);
    EXPECT_FLOAT_EQ(HumanRender::TaskMountScale(0.5f), 1);
    EXPECT_FLOAT_EQ(HumanRender::TaskMountScale(0.75f), 1);
    RebootStage(TallPhone);
    Mgr().Render(1);
    EXPECT_NEAR(Render().GetTaskMount("hair")->GetNode().Parent()->LocalScale().x, 0.95f, 1e-4f);
}

TEST_F(HumanRenderTest, RepackingDrawsTheLookFromOneTexture) {
    Mgr().Render(1);
    Render().OptimizeSkin();
    const SkinPtr& skin = Skeleton().GetSkeleton().Skin();
    ASSERT_TRUE(skin);
    EXPECT_EQ(skin->Name(), "Repacked skin");
    // A set of texture addresses counts each texture once, however many attachments share it.
    std::set<const void*> textures;
    for (const auto& [key, attachment] : skin->Attachments())
        textures.insert(attachment.sprite->texture.get());
    EXPECT_EQ(textures.size(), 1u);
    EXPECT_EQ(SlotSprite("top"), "human_1/jumper");
    Render().Release();
    // The release is complete after the next frame, when the manager no longer holds a render.
    Step();
    EXPECT_FALSE(Mgr().HumanRender());
}

TEST_F(HumanRenderTest, TheClipperShowsTheSavedLookWithoutMoving) {
    SaveHuman("CurrentHumanId: 1 HumanItems { HumanId: 1 Accessories: [1008, 1002, 1011, 1013] }");
    const Ref<Node> form = BuildUi(R"(<Node name="Form"><HumanClipper root="@Root"/>
        <Node name="Root"><Node name="Figure"><SkeletonAnimation skeleton="Human/Character1"/></Node></Node></Node>)");
    const Ref<HumanClipper> clipper = form->GetComponent<HumanClipper>();
    const Ref<SkeletonAnimation> figure = form->FindDescendant("Figure")->GetComponent<SkeletonAnimation>();
    // The fixture's helpers read the manager's render; this one reads the figure in the form,
    // which is a separate skeleton.
    const auto shown = [&](std::string_view slot) {
        const Attachment* attachment = figure->GetSkeleton().AttachmentOf(figure->Data()->FindSlot(slot));
        return attachment && attachment->sprite ? attachment->sprite->name : "";
    };
    Step();
    EXPECT_EQ(shown("top"), ""); // id 0: nothing

    clipper->SetHumanId(1, true, false);
    // This call does not draw at once: the look arrives within the next two frames.
    EXPECT_EQ(shown("top"), "");
    Step(2);
    EXPECT_EQ(shown("top"), "human_1/cardigan");
    EXPECT_EQ(shown("hat"), "human_1/hat");
    EXPECT_EQ(figure->State().GetCurrent(0), nullptr);

    SaveHuman("CurrentHumanId: 1 HumanItems { HumanId: 1 Accessories: [1001] }");
    // The same id again leaves the figure as it is even though the save has changed; the last
    // argument forces the saved look to be read and drawn at once.
    clipper->SetHumanId(1, false, false);
    EXPECT_EQ(shown("top"), "human_1/cardigan");
    clipper->SetHumanId(1, false, true);
    EXPECT_EQ(shown("top"), "human_1/jumper");
    clipper->SetSkeletonVisible(false);
    EXPECT_FALSE(figure->GetNode().ActiveSelf());
}

} // namespace
} // namespace Testing
