/*
 * Checks the animators, skeletons, skins and particle systems by writing small XML assets,
 * building nodes from markup and stepping the engine to known moments. The expected values follow
 * from 60 steps a second and from 100 skeleton or particle units to one node unit. Animators write
 * straight to nodes, whereas a skeleton poses bones and draws slots, with follower and driver
 * components linking bones to nodes. Further tests cover the errors for faulty files, the events
 * raised during playback and the requests for the full frame rate.
 */
#include "Platform/Animation/Animator.h"
#include "Platform/Animation/ParticleSystem.h"
#include "Platform/Animation/SkeletonAnimation.h"
#include "Platform/Animation/SkinAtlas.h"
#include "Platform/Core/Pace.h"
#include "Platform/Resource/Assets.h"
#include "Platform/Tween/Tweens.h"
#include "Support/Screenshot.h"
#include "Support/TestEngine.h"

#include <gmock/gmock.h>

namespace Testing {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::ThrowsMessage;

// Both helpers write Animations/Test.xml, so the later call replaces the earlier content. A test
// that needs an animator and a skeleton must build the first before it makes the second.
class AnimationTest : public EngineTest {
protected:
    Ref<Animator> MakeAnimator() {
        // In the clip "in", A moves for half a second from 100 above its own place, and the
        // stagger starts B half a second later, so the clip lasts 1 second. It then leads to
        // "idle", which turns A once a second.
        WriteAsset("Animations/Test.xml", R"(
            <Clips default="in">
              <Clip name="in" next="idle">
                <Key at="A B" move="0:0 100, 0.5:0 0" stagger="0.5"/>
                <Key at="B" active="0:0, 0.5:1" alpha="0.5:0, 1:1 inQuad"/>
              </Clip>
              <Clip name="idle" loop="true"><Key at="A" rot="0:0, 1:360"/></Clip>
              <Clip name="out" reverse="in"/>
            </Clips>)");
        return Build(
                   R"(<Node name="Hud"><Animator clips="Test"/><Node name="A" pos="7 10"/><Node name="B"><SpriteRenderer/></Node></Node>)")
            ->GetComponent<Animator>();
    }

    Ref<SkeletonAnimation> MakeSkeleton() {
        // The arm turns and carries the hand, whose slot is filled by a skin. The coin bones ride
        // a path over three other bones, the last of which is driven by a node placed at 4 0, that
        // is 400 0 in skeleton units.
        WriteAsset("Animations/Test.xml", R"(
            <Skeleton>
              <Bone name="arm" pos="100 0" sprite="fx/dot"><Bone name="hand" pos="50 0"><Slot name="held"/></Bone></Bone>
              <Bone name="via" pos="0 200"/>
              <Bone name="to"/>
              <Bone name="coin" copies="2" path="root via to"/>
              <Skin name="star"><Attach slot="held" sprite="fx/star"/></Skin>
              <Skin name="hearts"><Attach slot="held arm" sprite="fx/heart"/></Skin>
              <Animation name="raise" events="0:start, 0.25:half"><Key at="arm" rot="0:0, 0.5:90"/></Animation>
              <Animation name="reach"><Key at="hand" move="100 0"/><Key at="arm" show="-"/></Animation>
              <Animation name="fly"><Key at="coin*" along="0:0, 0.5:1" stagger="0.25"/></Animation>
            </Skeleton>)");
        skeleton = Build(R"(<Node name="Figure"><SkeletonAnimation skeleton="Test"/>
                              <Node name="hand"><BoneFollower/></Node><Node name="to" pos="4 0"><BoneDriver/></Node></Node>)")
                       ->GetComponent<SkeletonAnimation>();
        return skeleton;
    }

    // Measures how far a bone's origin lies from the expected point, in skeleton units. The bones
    // are placed afresh from the current pose on each call.
    float OffBy(std::string_view bone, Vec2 expected) const {
        return glm::distance(skeleton->GetSkeleton().PlaceBones().at(skeleton->Data()->FindBone(bone)).transform.origin,
                             expected);
    }

    // Gives the name of the sprite a slot shows at the moment, or an empty name when nothing is
    // attached.
    std::string Shown(std::string_view slot) const {
        const Attachment* attachment = skeleton->GetSkeleton().AttachmentOf(skeleton->Data()->FindSlot(slot));
        return attachment ? attachment->sprite->name : "";
    }

    // Set by MakeSkeleton, so OffBy and Shown must not be used before it. The reference tests
    // false once its node has been destroyed.
    Ref<SkeletonAnimation> skeleton;
};

// Any root tag other than Clips is loaded as a skeleton.
void LoadEither(const std::string& name, std::string_view rootTag) {
    if (rootTag == "Clips")
        ClipSet::Load(name);
    else
        SkeletonData::Load(name);
}

TEST_F(AnimationTest, EveryShippedFileLoads) {
    // Load takes the name without the leading folder. For a name without a slash, find gives npos,
    // adding 1 wraps it to 0, and the whole name is kept.
    for (const AssetFile& file : Assets::List("Animations", ".xml"))
        LoadEither(file.name.substr(file.name.find('/') + 1), DataNode::Load(file.name).tag);
}

TEST_F(AnimationTest, FaultsNameTheFileTheLineAndTheCause) {
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"Clips", R"(<Clip name="a"><Key scale="0:1, 1:2 outBak"/></Clip>)", "1:2 outBak"},
        {"Clips", R"(<Clip name="a"><Key rot="1:0, 0.5:9"/></Clip>)", "out of order"},
        {"Clips", R"(<Clip name="a"><Key opacity="1"/></Clip>)", "has no opacity"},
        {"Clips", R"(<Clip name="a" next="b"/>)", "no clip b"},
        {"Skeleton", R"(<Bone name="a" sprite="fx/nothing"/>)", "fx/nothing"},
        {"Skeleton", R"(<Bone name="a" path="root a root"/>)", "earlier bones"},
        {"Skeleton", R"(<Bone name="a"/><Bone name="a"/>)", "already"},
        {"Skeleton", R"(<Animation name="a"><Key at="leg" rot="1"/></Animation>)", "no bone or slot leg"},
    };
    for (const auto& [tag, body, cause] : cases) {
        WriteAsset("Animations/Bad.xml", fmt::format("<{0}>\n{1}</{0}>", tag, body));
        EXPECT_THAT([tag = tag] { LoadEither("Bad", tag); },
                    ThrowsMessage<Error>(AllOf(HasSubstr("Bad.xml:2:"), HasSubstr(cause))));
    }
}

TEST_F(AnimationTest, TheDefaultClipShowsAtOnceAndLeadsToTheNext) {
    const Ref<Animator> animator = MakeAnimator();
    const Ref<Node> a = animator->GetNode().Find("A"), b = animator->GetNode().Find("B");
    // No step has run yet, so the first frame is applied while the node is built. Moves are
    // offsets from the node's own place: 10 + 100 = 110.
    EXPECT_EQ(a->LocalPosition(), Vec2(7, 110));
    EXPECT_EQ(animator->CurrentLength(), 1);
    Step(15);
    EXPECT_FALSE(b->ActiveSelf());
    Step(30);
    EXPECT_EQ(a->LocalPosition(), Vec2(7, 10));
    EXPECT_TRUE(b->ActiveSelf());
    // After 45 steps, 0.75 seconds, B is halfway through its delayed move, so 50 of the 100
    // remain. Its alpha is also halfway in time, and inQuad makes that 0.5 * 0.5 = 0.25.
    EXPECT_NEAR(b->LocalPosition().y, 50, 0.01f);
    EXPECT_NEAR(b->GetComponent<SpriteRenderer>()->Alpha(), 0.25f, 1e-3f);
    Step(90);
    EXPECT_EQ(animator->CurrentState(), "idle");
    // 135 steps are 2.25 seconds. One second went to "in", so "idle" is 1.25 seconds in, a quarter
    // into its second turn.
    EXPECT_NEAR(a->LocalRotation(), 90, 0.1f);
    // Rebind undoes the rotation left by "idle" and shows the start of the default clip again.
    animator->Rebind();
    EXPECT_EQ(a->LocalRotation(), 0);
    EXPECT_EQ(a->LocalPosition(), Vec2(7, 110));
}

TEST_F(AnimationTest, StatesArePlayedByNameOrTriggerAndLetGoAtTheirEnd) {
    const Ref<Animator> animator = MakeAnimator();
    const Ref<Node> a = animator->GetNode().Find("A");
    animator->SetSpeed(2);
    // "out" is "in" played backwards and lasts 1 second; at double speed Play reports 0.5 seconds.
    // It starts from the resting place of A, at 10, and ends at 110.
    EXPECT_EQ(animator->Play("out"), 0.5f);
    EXPECT_EQ(a->LocalPosition().y, 10);
    Step(31);
    EXPECT_EQ(a->LocalPosition().y, 110);
    // The clip is over and has no successor, so the animator no longer writes to the node and a
    // position set from outside stays.
    a->SetLocalPosition({});
    Step();
    EXPECT_EQ(a->LocalPosition().y, 0);

    animator->SetTrigger("idle");
    Step();
    EXPECT_EQ(animator->CurrentState(), "idle");
    EXPECT_THROW(animator->Play("missing"), Error);

    animator->GetNode().SetActive(false);
    // A state chosen while the node is inactive is kept when the node becomes active, rather than
    // giving way to the default clip.
    animator->Play("out", 1);
    animator->GetNode().SetActive(true);
    EXPECT_EQ(animator->CurrentState(), "out");
}

TEST_F(AnimationTest, TracksLayerAndMixAndGiveBackTheSetupPose) {
    AnimationState& state = MakeSkeleton()->State();
    state.SetAnimation(0, "raise", false);
    state.SetAnimation(107, "reach", false);
    StepSeconds(1);
    // Track 0 turns the arm by 90 degrees and track 107 moves the hand from 50 to 150 along it.
    // Upwards from the arm at 100 0, that is 100 150.
    EXPECT_LT(OffBy("hand", {100, 150}), 0.01f);
    EXPECT_NEAR(skeleton->GetNode().Find("hand")->Position().y, 1.5f, 1e-3f);
    EXPECT_EQ(Shown("arm"), "");

    state.ClearTrack(107);
    Step();
    // Clearing the upper track returns what it alone had set, the hand's offset and the arm's
    // sprite, while the turn from track 0 remains.
    EXPECT_LT(OffBy("hand", {100, 50}), 0.01f);
    EXPECT_EQ(Shown("arm"), "fx/dot");

    state.SetAnimation(0, "reach", false).mixDuration = 1;
    Step(30);
    // Halfway through the mix the old turn has faded from 90 to 45 degrees, and the hand has
    // gained half of its 100, so it lies 50 + 50 = 100 from the arm.
    EXPECT_LT(OffBy("hand", Vec2(100, 0) + Rotated({100, 0}, 45)), 0.1f);
    Step(31);
    EXPECT_LT(OffBy("hand", {250, 0}), 0.01f);
}

TEST_F(AnimationTest, EventsComeInOrderOnceALoopAndAListenerMayDestroyTheSkeleton) {
    AnimationState& state = MakeSkeleton()->State();
    std::vector<std::string> heard;
    state.Event.Connect(skeleton, [&](const TrackEntry&, const std::string& name) { heard.push_back(name); });
    state.Complete.Connect(skeleton, [&](const TrackEntry& entry) {
        heard.push_back(entry.animation->name);
        // Destroys the skeleton from inside its own callback, while its state is still being
        // advanced. The entry is read before this, because it may be gone afterwards.
        if (entry.animation->name == "reach")
            skeleton->GetNode().DestroyImmediate();
    });
    skeleton->SetTimeScale(2);
    EXPECT_EQ(skeleton->Play("raise", true), 0.25f);
    // An unknown name gives 0 here instead of an exception, and the check below shows that "raise"
    // goes on playing.
    EXPECT_EQ(skeleton->Play("missing"), 0);
    // 0.4 seconds at double speed are 0.8 seconds of a 0.5 second clip: one full loop with its
    // completion, then 0.3 seconds, which passes both events again.
    skeleton->Advance(0.4f);
    EXPECT_THAT(heard, ElementsAre("start", "half", "raise", "start", "half"));

    heard.clear();
    skeleton->Play("raise");
    state.AddAnimation(0, "reach", false);
    StepSeconds(1);
    EXPECT_THAT(heard, ElementsAre("start", "half", "raise", "reach"));
    EXPECT_FALSE(skeleton);
}

TEST_F(AnimationTest, ASafeStartChecksTheNameAndGivesTheClipsSeconds) {
    AnimationState& state = MakeSkeleton()->State();
    EXPECT_EQ(state.TrySetAnimation(3, "missing", false), nullptr);
    EXPECT_EQ(state.GetCurrent(3), nullptr);
    EXPECT_EQ(skeleton->SetAnimation(36, "missing", true), 0);
    skeleton->SetTimeScale(0.5f);
    // The lengths returned are in playing time: 0.5 seconds of clip at half speed take 1 second.
    EXPECT_EQ(skeleton->SetAnimation(36, "raise", true), 1.0f);
    EXPECT_EQ(skeleton->Duration("raise"), 1.0f);

    TrackEntry* once = state.TrySetAnimation(101, "raise", false);
    ASSERT_NE(once, nullptr);
    StepSeconds(0.6f); // 0.3 seconds of the clip
    EXPECT_NEAR(state.GetCurrent(36)->AnimationTime(), 0.3f, 0.02f);
    EXPECT_FALSE(state.GetCurrent(101)->IsComplete());
    StepSeconds(0.6f);
    // By now 0.6 seconds of the clip have passed. The looping track has wrapped to 0.1 and does
    // not count as complete, while the other holds its end at 0.5.
    EXPECT_NEAR(state.GetCurrent(36)->AnimationTime(), 0.1f, 0.02f);
    EXPECT_FALSE(state.GetCurrent(36)->IsComplete());
    EXPECT_TRUE(state.GetCurrent(101)->IsComplete());
    EXPECT_EQ(state.GetCurrent(101)->AnimationTime(), 0.5f);
}

TEST_F(AnimationTest, MergedSkinsOverrideInOrderAndFallBackToTheDefault) {
    Skeleton& figure = MakeSkeleton()->GetSkeleton();
    figure.SetSkin("star");
    // The skin "star" has nothing for the arm, so the sprite from the default skin shows.
    EXPECT_EQ(Shown("arm"), "fx/dot");
    const auto merged = std::make_shared<Skin>("merged");
    merged->AddSkin(*figure.Data().FindSkin("hearts"));
    // Added later, "star" takes over the slot "held", while the arm keeps the heart that only
    // "hearts" provides.
    merged->AddSkin(*figure.Data().FindSkin("star"));
    figure.SetSkin(merged);
    EXPECT_EQ(Shown("arm"), "fx/heart");
    EXPECT_EQ(Shown("held"), "fx/star");
}

TEST_F(AnimationTest, ARepackedSkinDrawsTheSamePictureFromOneTexture) {
    Build(R"(<Node name="Camera"><Camera size="9.6" background="#000000"/></Node>)");
    Skeleton& figure = MakeSkeleton()->GetSkeleton();
    const auto skin = std::make_shared<Skin>("loose");
    for (const auto& [slot, color] : {std::pair("arm", Rgba(255, 0, 0)), std::pair("held", Rgba(0, 0, 255))}) {
        Bitmap picture(40, 60, color);
        // Colours the upper half green, so a picture that came out of the atlas flipped or shifted
        // would change the sampled pixels.
        picture.Paste(Bitmap(40, 30, Rgba(0, 255, 0)), 0, 0);
        skin->SetAttachment(figure.Data().FindSlot(slot), slot,
                            {.sprite = Sprite::FromTexture(Texture::FromBitmap(picture))});
    }
    const RepackedSkin repacked = RepackSkin(*skin, "repacked");
    // Two pictures of 40 by 60 do not fit within 64 by 64 either side by side or stacked, so the
    // packing must fail.
    EXPECT_THROW(RepackSkin(*skin, "cramped", 64), Error);
    for (const SkinPtr& worn : {skin, repacked.skin}) {
        figure.SetSkin(worn);
        const Bitmap screen = Screenshot("skin", 1);
        // The arm's picture is centred on 640, 960 and reaches 30 pixels up and down, so 945 falls
        // in the green half and 975 in the coloured one. The hand lies 50 pixels to the right.
        EXPECT_EQ(screen.At(640, 945), Rgba(0, 255, 0));
        EXPECT_EQ(screen.At(640, 975), Rgba(255, 0, 0));
        EXPECT_EQ(screen.At(690, 975), Rgba(0, 0, 255));
    }
    // The loop ends with the repacked skin worn, so the sprite must draw from the atlas and not
    // from its own texture.
    EXPECT_EQ(figure.AttachmentOf(1)->sprite->texture, repacked.atlas);
}

TEST_F(AnimationTest, CopiesRideAPathThatANodeAims) {
    MakeSkeleton()->Play("fly");
    Step(30);
    EXPECT_LT(OffBy("coin1", {400, 0}), 0.1f);
    // The stagger leaves the second coin halfway along. The path is a curve pulled towards its
    // middle bone: a quarter of the start, half of 0 200 and a quarter of 400 0 make 100 100.
    EXPECT_LT(OffBy("coin2", {100, 100}), 0.1f);
}

TEST_F(AnimationTest, ParticlesAreEmittedLiveOutTheirTimeAndThenReportTheStop) {
    const Ref<Node> node = Build(R"(
        <Node name="Sparks"><ParticleSystem burst="5" rate="10" loop="true" life="2" angle="90" speed="100" trail="true"/>
          <Node name="Mist"><ParticleSystem rate="1000" maxParticles="20" loop="true" prewarm="true"/></Node></Node>)");
    const auto sparks = node->GetComponent<ParticleSystem>(), mist = node->Find("Mist")->GetComponent<ParticleSystem>();
    int stops = 0;
    sparks->Stopped.Connect(node, [&] { ++stops; });
    // Prewarming fills the system before the first step, and maxParticles caps it at 20 despite
    // the high rate.
    EXPECT_EQ(mist->Particles().size(), 20u);
    Step(60);
    node->SetLocalPosition({3, 0});
    Step(31);
    // After 1.5 seconds two bursts of 5 and 15 particles from the rate are alive, as none has
    // reached its 2 seconds.
    EXPECT_EQ(sparks->Particles().size(), 5u + 5 + 15);
    // Positions are relative to the node. The particle rose 150 and stayed behind when the node
    // moved 3 units, so it now lies at -300.
    EXPECT_LT(glm::distance(sparks->Particles().front().position, Vec2(-300, 150)), 0.1f);

    sparks->Stop();
    StepSeconds(1.5f);
    // Stopping the parent stops the child system too. Stopped is raised later, once the last
    // particle has lived out its 2 seconds: not yet after 1.5, but by 2.5.
    EXPECT_FALSE(mist->IsPlaying());
    EXPECT_EQ(stops, 0);
    StepSeconds(1);
    EXPECT_EQ(stops, 1);
}

TEST_F(AnimationTest, OnlyMotionThatIsNoIdleLoopAsksForTheFullFrameRate) {
    const auto fullRateAfterAFrame = [this] {
        // Reading the request also clears it. This first call drops what came before, so the
        // second reports just the step between them.
        Pace::TakeFullRate();
        Step();
        return Pace::TakeFullRate();
    };
    const Ref<Animator> animator = MakeAnimator();
    EXPECT_TRUE(fullRateAfterAFrame()) << "the clip that leads in";
    StepSeconds(1.5f);
    EXPECT_EQ(animator->CurrentState(), "idle");
    EXPECT_FALSE(fullRateAfterAFrame());

    const Tween endless = Tweens::LocalMoveX(animator->GetNode(), 5, 1).SetLoops(LoopForever, LoopType::Yoyo);
    // A tween that loops forever does not ask for the full rate; the finite one added next does
    // until it ends.
    EXPECT_FALSE(fullRateAfterAFrame());
    Tweens::LocalMoveY(animator->GetNode(), 5, 1);
    EXPECT_TRUE(fullRateAfterAFrame());
    StepSeconds(1.1f);
    EXPECT_FALSE(fullRateAfterAFrame());
    endless.Kill();

    // The looping "raise" does ask, so a loop is exempt by its name and not merely because it
    // repeats.
    MakeSkeleton()->Play("raise", true);
    EXPECT_TRUE(fullRateAfterAFrame()) << "a loop that is not called idle";
    skeleton->Play("raise");
    StepSeconds(1);
    EXPECT_FALSE(fullRateAfterAFrame()) << "a pose held at the end";
}

} // namespace
} // namespace Testing
