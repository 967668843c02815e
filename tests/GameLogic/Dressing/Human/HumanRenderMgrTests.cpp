/*
 * Tests the manager that puts the dressed character on stage: which character shows and when, how
 * the dress camera moves between views, and how a task's steps play. `WriteTasks` turns short text
 * rows into config tables and restarts the stage on them; `DoTask` then runs one row as a lead-in,
 * a start effect, the change itself and an end effect, and calls back at the end. The tests step
 * the frames themselves and look at slots, effect nodes and animation tracks between steps. The
 * last part holds effects to an ending, as an effect that did not report back would hold up its
 * task.
 */
#include "HumanTest.h"

#include "GameLogic/Camera/CameraStackTool.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/GenConfig/TbDressTask.h"
#include "GameProto/GenConfig/TbDressTaskHuman.h"
#include "Platform/Animation/ParticleSystem.h"
#include "Platform/Render/Camera.h"
#include "Platform/Render/VirtualCamera.h"
#include "Support/Screenshot.h"

#include <gmock/gmock.h>

namespace Testing {
namespace {

using testing::HasSubstr;

// Adds short tasks written as text and a stopwatch for them to the common character fixture, so
// that a test can say in one line what should play and then ask how long it took.
class HumanRenderMgrTest : public HumanTest {
protected:
    /// Human tasks of chapter 1, one for each row given as "Id, ActionType, AccessoryType, Start, End[, Skins]", and
    /// the effects given; then the character.
    void WriteTasks(const std::vector<std::string>& humanRows, const std::string& effects = {}) {
        std::string tasks, humans;
        for (const std::string& row : humanRows) {
            int id = 0, action = 0, type = 0, start = 0, end = 0;
            // The list keeps this value when a row stops after its five numbers, as the scan then
            // has nothing to store here.
            char skins[64] = "[]";
            // For "902, 2, 18, 1, 2, [1002]" this reads id 902, action 2, type 18, start 1, end 2
            // and the skins "[1002]", commas within the brackets included. The width of 63 leaves
            // the last of the 64 characters for the terminator.
            std::sscanf(row.c_str(), "%d, %d, %d, %d, %d, %63[^\n]", &id, &action, &type, &start, &end, skins);
            // The id is used twice, as the task's own and as `TaskExtend`, so that each task finds
            // the human row of the same number. Doubled braces are how the format string writes a
            // single one.
            tasks += fmt::format(R"({}{{"Id": {}, "ChapterId": 1, "TaskGroup": 1, "TaskType": 2, "TaskExtend": {}}})",
                                 tasks.empty() ? "" : ",", id, id);
            humans += fmt::format(R"({}{{"Id": {}, "AccessoryType": {}, "ActionType": {}, "TaskMountName": "top", )"
                                  R"("StartEffectId": {}, "EndEffectId": {}, "Skins": {}}})",
                                  humans.empty() ? "" : ",", id, type, action, start, end, skins);
        }
        WriteTable("TbDressTask", "[" + tasks + "]");
        WriteTable("TbDressTaskHuman", "[" + humans + "]");
        // Without effects given, the table is left as it is, and rows such as effects 1 to 3 come
        // from the game's content.
        if (!effects.empty())
            WriteTable("TbSkinEffect", effects);
        // The restart makes the written tables count and clears the stage, so the character has to
        // be rendered after it.
        RebootStage();
        Mgr().Render(1);
    }

    /// Runs the task; the seconds until it called back, or none within `limit`.
    std::optional<float> TimeTask(int taskId, float limit = 6) {
        const DRDressTask* task = TableMgr::Table().TbDressTask().GetOrDefault(taskId);
        EXPECT_TRUE(task);
        std::optional<float> finishedAt;
        float now = 0;
        // The callback notes the time and ends the loop below. A task that calls back during the
        // first step, or straight from this call, gives 0, because `now` moves on after each step.
        Mgr().DoTask(
            *task,
            [&](const DRDressTask& done, bool finish) {
                EXPECT_EQ(done.Id, taskId);
                EXPECT_TRUE(finish);
                finishedAt = now;
            },
            0.5f);
        // The limit is for tasks that do not call back; they yield an empty result, which tests
        // for the silent action types rely on.
        while (!finishedAt && now < limit) {
            Step();
            now += FrameSeconds;
        }
        return finishedAt;
    }

    static Camera& DressCamera() { return *CameraGroup::Instance()->dressCamera; }
};

// Two states have to agree before the character shows: the one in the human record and the one in
// the task info. A finished last chapter overrides both, which the fourth row shows by having her
// visible in spite of Hide.
TEST_F(HumanRenderMgrTest, TheModelShowsWhenTheLastChapterIsDoneOrBothStatesSaySo) {
    const struct {
        const char* human;
        const char* tasks;
        bool visible;
    } cases[] = {
        {"HumanModelState: SceneModelState_Show", "CurTaskList: [101] BeautyModelState: SceneModelState_Show", true},
        {"HumanModelState: SceneModelState_Hide", "CurTaskList: [101] BeautyModelState: SceneModelState_Show", false},
        {"HumanModelState: SceneModelState_Show", "CurTaskList: [101]", false},
        {"HumanModelState: SceneModelState_Hide", "", true}, // every task of the last chapter is done
    };
    for (const auto& [human, tasks, visible] : cases) {
        SaveHuman(human);
        // `FinalChapterId` puts every case in the last chapter, so the rows differ in the open
        // task and the two states alone. In the fourth row the task list is empty, which makes the
        // chapter done.
        Push<S2C_DressTaskInfo>(CMD_DressTaskInfo,
                                fmt::format("TaskInfo {{ CurChapterId: {} {} }}", FinalChapterId(), tasks));
        Mgr().RefreshHumanRender();
        EXPECT_EQ(Mgr().renderRoot->ActiveSelf(), visible) << human << " " << tasks;
        // Being visible and having the state Show are separate answers. In the fourth row she is
        // visible, but the task info carries no Show, so `false` is expected here while the line
        // above expects `true`.
        EXPECT_EQ(Mgr().HumanModelStateIsShow(), visible && std::string_view(tasks).ends_with("Show"));
    }
    Mgr().SetRenderVisible(false);
    EXPECT_FALSE(Render().GetNode().ActiveSelf());
}

// Asking again for what is already shown, or for something that does not exist, must leave the
// current character alone, with what she wears.
TEST_F(HumanRenderMgrTest, AChapterBeforeTheSecondShowsCharacterOneAndTheSameIdKeepsItsRender) {
    Push<S2C_DressTaskInfo>(CMD_DressTaskInfo, "TaskInfo { CurChapterId: 0 }");
    Mgr().RefreshHumanRender();
    ASSERT_TRUE(Mgr().HumanRender());
    const Ref<HumanRender> first = Mgr().HumanRender();
    EXPECT_EQ(first->humanId, 1);
    EXPECT_TRUE(Mgr().HumanVcamGroup());
    // The basket serves as a mark. Had one of the calls below rebuilt the character, her bag slot
    // would have lost it.
    first->AddAccessory(1011, true);

    Mgr().ShowHumanRender(1);
    Mgr().ShowHumanRender(77); // no such chapter
    EXPECT_EQ(Mgr().HumanRender(), first);
    EXPECT_EQ(SlotSprite("bag"), "human_1/basket");
    Mgr().Render(5); // no such character: the one shown stays
    EXPECT_EQ(Mgr().HumanRender(), first);

    // `first` does not keep the render alive: after the release and one frame it reads as empty.
    // The camera group goes together with the character.
    Mgr().ReleaseHumanRender();
    Step();
    EXPECT_FALSE(first);
    EXPECT_FALSE(Mgr().HumanVcamGroup());
}

// Each case breaks a different part: the model, the camera group, then the skeleton inside a model
// that does load. None may leave half a character behind.
TEST_F(HumanRenderMgrTest, AModelOrCameraThatDoesNotLoadLeavesNoRenderAndSaysWhy) {
    WriteAsset("Templates/Human/bare_model.xml", R"(<Node name="bare_model"><HumanRender humanId="1"/></Node>)");
    for (const auto& [prefab, camera, says] : {std::tuple("no_model", "human_camera_1", "no model no_model"),
                                               std::tuple("human_model_1", "no_cameras", "no camera group no_cameras"),
                                               std::tuple("Human/bare_model", "human_camera_1", "has no skeleton")}) {
        WriteTable("TbHumanModel",
                   fmt::format(R"([{{"Id": 1, "CameraName": "{}", "PrefabName": "{}", "DefaultSkins": [1004]}}])",
                               camera, prefab));
        RebootStage();
        // Created anew for each case, so that a message from an earlier case cannot satisfy the
        // check for this one.
        LogCapture log;
        Mgr().Render(1);
        Step();
        EXPECT_TRUE(log.Contains(says)) << says;
        EXPECT_FALSE(Mgr().HumanRender()) << says;
        EXPECT_FALSE(Mgr().HumanVcamGroup()) << says;
        // Matters most for the second case, where the model itself is fine and the cameras are
        // missing: nothing of it may stay under the root.
        EXPECT_TRUE(Mgr().renderRoot->Children().empty()) << says;
    }
}

// She stands where the role point is across the stage but keeps her own height. From (0, -4) with
// the point at (3, -2) she moves to (3, -4), and raising the point to 5 changes nothing.
TEST_F(HumanRenderMgrTest, TheCharacterTakesOverTheRolePointsXOnly) {
    Mgr().Render(1);
    const Ref<Node> point = Build(R"(<Node name="RolePoint" pos="3 -2"/>)");
    Mgr().renderRoot->SetPosition({0, -4});
    Mgr().SetFollowPoint(point);
    EXPECT_EQ(Mgr().renderRoot->Position(), Vec2(3, -4));
    point->SetPosition({3, 5});
    Mgr().FollowRolePoint();
    EXPECT_EQ(Mgr().renderRoot->Position(), Vec2(3, -4));
    point->SetPosition({-1.5f, 5});
    Mgr().FollowRolePoint();
    EXPECT_EQ(Mgr().renderRoot->Position(), Vec2(-1.5f, -4));
}

// Choosing a view switches the group's virtual cameras at once, while the dress camera itself
// travels there over the following frames. Hence the node checks right after each call and the
// size checks after a wait.
TEST_F(HumanRenderMgrTest, TheDressCameraBlendsToACloseUpAndBackWithinTheWait) {
    Mgr().InitBeautyRender();
    Step();
    // The resting place and width are noted before any close-up, to be compared with where the
    // camera ends up after `UseBaseCam`.
    const Vec2 home = DressCamera().GetNode().Position();
    const float wide = DressCamera().OrthographicSize();
    const Ref<HumanVcamGroup> group = Mgr().HumanVcamGroup();
    const VirtualCamera& makeUp = *group->makeUpCam->GetComponent<VirtualCamera>();

    Mgr().UseMakeUpCam();
    EXPECT_EQ(Mgr().CameraType(), HumanCameraType::MakeUp);
    EXPECT_TRUE(group->makeUpCam->ActiveSelf());
    EXPECT_FALSE(group->handCam->ActiveSelf());
    // At 0.25 seconds the view must still be wider than the close-up, and after 0.35 more, 0.6 in
    // all, it must have arrived. A camera that jumped would fail the first check, a slow one the
    // second.
    StepSeconds(0.25f);
    EXPECT_GT(DressCamera().OrthographicSize(), makeUp.Size()); // on its way
    StepSeconds(0.35f);
    EXPECT_NEAR(DressCamera().OrthographicSize(), makeUp.Size(), 1e-3f);
    // The face fills the upper middle, above the list that the dressing screen shows at the bottom.
    const Vec2 face = Render().Face->Position() - DressCamera().GetNode().Position();
    EXPECT_NEAR(face.x, 0, 0.1f);
    EXPECT_GT(face.y, 0);
    EXPECT_LT(face.y, makeUp.Size() / 2);
    Screenshot("human_makeup_camera", 0.5f);

    Mgr().UseHandCam();
    EXPECT_FALSE(group->makeUpCam->ActiveSelf());
    EXPECT_TRUE(group->handCam->ActiveSelf());
    StepSeconds(0.6f);
    EXPECT_NEAR(DressCamera().OrthographicSize(), group->handCam->GetComponent<VirtualCamera>()->Size(), 1e-3f);

    // Two choices with no frame between them: the later one counts, and the close-up that never
    // got under way must not stay active.
    Mgr().UseMakeUpCam();
    Mgr().UseBaseCam();
    EXPECT_EQ(Mgr().CameraType(), HumanCameraType::Base);
    EXPECT_FALSE(group->makeUpCam->ActiveSelf());
    EXPECT_FALSE(group->handCam->ActiveSelf());
    StepSeconds(0.6f);
    EXPECT_NEAR(DressCamera().OrthographicSize(), wide, 1e-3f);
    EXPECT_LT(glm::distance(DressCamera().GetNode().Position(), home), 1e-3f);

    Mgr().ReleaseHumanRender();
    Mgr().UseHandCam(); // without a group the choice is still kept
    EXPECT_EQ(Mgr().CameraType(), HumanCameraType::Hand);
}

// Plays one task of each action type in turn on the same character. `TimeTask` is enough where the
// end alone matters; the others step by hand, to see what is on screen in the frames between.
TEST_F(HumanRenderMgrTest, EachActionPlaysItsStepsInOrderOnTheRealCharacter) {
    WriteTasks({"901, 1, 26, 0, 0",                          // Clean the hair
                "902, 2, 18, 1, 2, [1002]",                  // Replace the top, with a puff and a sparkle
                "903, 5, 0, 3, 0",                           // Animation: she cheers
                "904, 6, 0, 0, 2, [1004, 1008, 1003, 1010]", // Cover, then a sparkle
                "905, 3, 25, 0, 0, [1011]",                  // Select: played by the dressing screen
                "906, 0, 0, 0, 0",                           // Default
                "907, 4, 0, 0, 0"});                         // Reveal
    std::optional<float> at = TimeTask(901);
    ASSERT_TRUE(at);
    // Cleaning has no effects in its row, so nothing but the 0.5 second lead-in takes time. Two
    // frames of tolerance cover the counting in whole frames.
    EXPECT_NEAR(*at, 0.5f, 2 * FrameSeconds); // after the lead-in, in the same frame
    EXPECT_EQ(SlotSprite("hair_back"), "");
    EXPECT_EQ(Mgr().CurrentTask()->Id, 901);

    const Ref<Node> trunk = Render().Trunk;
    bool puffed = false, changedInTime = false;
    const DRDressTask& replace = *TableMgr::Table().TbDressTask().GetOrDefault(902);
    bool finished = false;
    Mgr().DoTask(
        replace, [&](const DRDressTask&, bool) { finished = true; }, 0.5f);
    for (float t = 0; t < 4 && !finished; t += FrameSeconds) {
        Step();
        // Gathered over all frames, as the puff is there for part of the task and gone by its end.
        puffed |= trunk->FindDescendant("effect_dress_sparkle") != nullptr;
        // Entered once, in the first frame that shows the cardigan. That frame has to be later
        // than 1.3 seconds, the lead-in of 0.5 plus the puff's 0.8, since the change waits for the
        // start effect to play out.
        if (SlotSprite("top") == "human_1/cardigan" && !changedInTime) {
            changedInTime = true;
            EXPECT_GT(t, 0.5f + 0.8f);                                        // after the puff has played
            EXPECT_TRUE(Render().Face->FindDescendant("effect_dress_bling")); // the sparkle follows at once
        }
    }
    EXPECT_TRUE(puffed);
    EXPECT_TRUE(changedInTime);
    EXPECT_TRUE(finished);
    EXPECT_FALSE(Render().Face->FindDescendant("effect_dress_bling")); // removed when played

    bool cheered = false;
    finished = false;
    Mgr().DoTask(
        *TableMgr::Table().TbDressTask().GetOrDefault(903), [&](const DRDressTask&, bool) { finished = true; }, 0.5f);
    for (float t = 0; t < 4 && !finished; t += FrameSeconds) {
        Step();
        // The cheer plays on track 103, over the idle on track 0. Once it is done, track 103 must
        // be empty again while the idle goes on.
        cheered |= Playing(103) == "fx_cheer";
    }
    EXPECT_TRUE(cheered);
    EXPECT_TRUE(finished);
    EXPECT_EQ(Playing(0), "idle");
    EXPECT_EQ(Playing(103), ""); // the idle moves her arms again

    finished = false;
    bool covered = false;
    float coveredAt = 0, doneAt = 0;
    Mgr().DoTask(
        *TableMgr::Table().TbDressTask().GetOrDefault(904), [&](const DRDressTask&, bool) { finished = true; }, 0.5f);
    for (float t = 0; t < 5 && !finished; t += FrameSeconds) {
        Step();
        // Notes the first frame in which the new top is on; the end effect must be there in that
        // same frame, at the place that an empty position name stands for.
        if (!covered && SlotSprite("top") == "human_1/pinafore") {
            covered = true;
            coveredAt = t;
            EXPECT_TRUE(Render().GetPositionTransform("")->FindDescendant("effect_dressup_end"));
        }
        doneAt = t;
    }
    ASSERT_TRUE(finished);
    // The task may not finish as soon as the clothes are on: at least 1.5 seconds must pass, so
    // that the sparkle can be seen over the finished outfit.
    EXPECT_GE(doneAt - coveredAt, 1.5f);
    EXPECT_EQ(Worn(), (std::vector<int>{1004, 1008, 1003, 1010}));
    Screenshot("human_covered", 0.5f);

    // These three types get no callback from `DoTask`. Three seconds are well past the lead-in of
    // 0.5, so a callback that was merely delayed by it would be caught.
    for (const int never : {905, 906, 907})
        EXPECT_FALSE(TimeTask(never, 3)) << never;
    // Row 905 lists 1011, the basket. An empty bag slot shows that a Select puts nothing on here
    // either, besides not calling back.
    EXPECT_EQ(SlotSprite("bag"), "");
}

TEST_F(HumanRenderMgrTest, TheSparklesOfAHairGoingOnFlyAboveHerFaceAndNeverAcrossIt) {
    // The game's own effect rows: a hair goes on with the puff about her head, which the close-up shows face-on.
    const DRDressTaskHuman* hair = TableMgr::Table().TbDressTaskHuman().GetOrDefault(107);
    ASSERT_TRUE(hair);
    Mgr().Render(1);
    bool done = false;
    const Ref<Node> effect = Mgr().CreateEffect(hair->StartEffectId, [&] { done = true; });
    ASSERT_TRUE(effect);
    // Particle systems sorted above her skeleton are drawn over her, and those are the ones that
    // could cross her face.
    const int herOrder = Skeleton().SortingOrder();
    int seen = 0, across = 0;
    for (float t = 0; t < 2 && !done; t += FrameSeconds) {
        Step();
        // The effect may have been removed during the step just run, so the reference is tested
        // before its particle systems are asked for.
        if (!effect)
            break; // played, and removed
        // Her head's points, as they follow her idle: the face 1.3 above the head's bone, her crown 2.9, her brows 1.9.
        const float face = Render().Face->Position().y, crown = Render().Hair->Position().y;
        // Places the brows by proportion between two points that move with her: (1.9 - 1.3) / (2.9
        // - 1.3) is 0.375. With the face at height 1.0 and the crown at 2.6, the brows are at 1.0
        // + 1.6 * 0.375 = 1.6.
        const float brows = face + (crown - face) * (1.9f - 1.3f) / (2.9f - 1.3f);
        for (const Ref<ParticleSystem>& system : effect->GetComponentsInChildren<ParticleSystem>()) {
            if (system->SortingOrder() <= herOrder)
                continue; // behind her
            const Affine2 toWorld = system->PixelsToWorld();
            for (const ParticleSystem::Particle& particle : system->Particles()) {
                ++seen;
                // Particles are kept in the system's pixels and must be brought into the world
                // before being compared with her brows. The comparison adds 1 for a sparkle at or
                // below them and 0 otherwise.
                across += toWorld.Apply(particle.position).y <= brows;
            }
        }
    }
    EXPECT_TRUE(done);
    // Without this, an effect that showed no sparkles in front of her would pass the next check
    // for want of anything to count.
    EXPECT_GT(seen, 0);
    EXPECT_EQ(across, 0) << "of " << seen << " sparkles seen over the frames, so many were below her brows";
}

// A task waits for its effects, so each kind of broken or endless effect must still report back in
// bounded time, and the top must be changed afterwards as if the effect had played.
TEST_F(HumanRenderMgrTest, AnEffectThatWouldNeverEndCallsBackAnyway) {
    WriteAsset(
        "Templates/Human/test_loop_spine.xml",
        R"(<Node name="test_loop_spine"><SkeletonAnimation skeleton="Human/DressBling" animation="bling" loop="true"/></Node>)");
    WriteAsset(
        "Templates/Human/test_loop_particle.xml",
        R"(<Node name="test_loop_particle"><ParticleSystem sprite="fx/dot" loop="true" rate="20" duration="0.8"/></Node>)");
    // `within` counts from the end of the lead-in. Effects that cannot play get 0.6 seconds; the
    // two looping ones get their single cycle and some room, such as 1.8 for a cycle of 0.9.
    const struct {
        int effect;
        float within;
    } cases[] = {
        {99, 0.6f}, // no row
        {10, 0.6f}, // no known type
        {11, 0.6f}, // neither path nor clip
        {12, 0.6f}, // a clip that the effect lacks
        {13, 0.6f}, // a clip that the character lacks
        {14, 1.8f}, // a looping effect: after one cycle of 0.9 seconds
        {15, 1.5f}, // a looping particle system: after its 0.8 seconds
        {16, 0.6f}, // an asset that is missing
    };
    // One Replace task for each effect, numbered 900 above it: effect 14 gives "914, 2, 18, 14, 0,
    // [1002]", with the effect as the start effect and none at the end.
    std::vector<std::string> rows;
    for (const auto& [effect, within] : cases)
        rows.push_back(fmt::format("{}, 2, 18, {}, 0, [1002]", 900 + effect, effect));
    WriteTasks(rows, R"([
        {"Id": 10, "Path": "effect_dress_sparkle", "Anim": "", "Position": "trunk", "Type": "glitter"},
        {"Id": 11, "Path": " ", "Anim": "", "Position": "", "Type": "spine"},
        {"Id": 12, "Path": "effect_dress_bling", "Anim": "no_such_clip", "Position": "face", "Type": "Spine"},
        {"Id": 13, "Path": "", "Anim": "no_such_clip", "Position": "", "Type": "spine"},
        {"Id": 14, "Path": "test_loop_spine", "Anim": "-1", "Position": "face", "Type": "spine"},
        {"Id": 15, "Path": "test_loop_particle", "Anim": "", "Position": "hair", "Type": "PARTICLE"},
        {"Id": 16, "Path": "no_such_effect", "Anim": "", "Position": "hair", "Type": "particle"}])");
    for (const auto& [effect, within] : cases) {
        // Puts another top on first. All cases end in the same cardigan, so without this the check
        // below would pass on what the case before had left.
        Render().AddAccessory(1001, true);
        const std::optional<float> at = TimeTask(900 + effect);
        ASSERT_TRUE(at) << effect;
        EXPECT_LE(*at - 0.5f, within) << effect;
        EXPECT_EQ(SlotSprite("top"), "human_1/cardigan") << effect;
    }
    // The looping effects would run on by themselves, so after a further two seconds their nodes
    // must be gone, which shows that they were removed and not just no longer waited for.
    StepSeconds(2);
    EXPECT_FALSE(Render().Face->FindDescendant("test_loop_spine"));
    EXPECT_FALSE(Render().Hair->FindDescendant("test_loop_particle"));
}

} // namespace
} // namespace Testing
