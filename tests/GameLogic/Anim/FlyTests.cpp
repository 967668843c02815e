/*
 * Plays reward flights over the small home screen and checks where they land, when their callbacks
 * run and when their nodes go. A flight is started through AnimManager, time is stepped by hand,
 * and the node it made is looked up by name. Many checks lie just before and just after an event,
 * so a change to a flight's timing means a change to these numbers. Later tests cover the
 * skeleton, texture and camera tools, mostly on a doll skeleton that their fixture writes as an
 * asset. A Ref to a destroyed node tests false, which is how removal is seen.
 */
#include "FlyFixture.h"
#include "GameLogic/Anim/ActivityFlyOverlay.h"
#include "GameLogic/Anim/AnimManager.h"
#include "GameLogic/Anim/BezierHelper.h"
#include "GameLogic/Anim/EffectComponents.h"
#include "GameLogic/Anim/FlyDrivers.h"
#include "GameLogic/Anim/MixAndMatch.h"
#include "GameLogic/Anim/ParticleController.h"
#include "GameLogic/Anim/SkeletonController.h"
#include "GameLogic/Anim/SkeletonWrappers.h"
#include "GameLogic/Camera/CameraHelper.h"
#include "GameLogic/Camera/CameraStackTool.h"
#include "Platform/Animation/Animator.h"
#include "Platform/Animation/ParticleSystem.h"
#include "Platform/Animation/SkeletonAnimation.h"
#include "Platform/Core/Files.h"
#include "Platform/Core/Time.h"
#include "Platform/Scene/Templates.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/Image.h"

namespace Testing {
namespace {

AnimManager& Flies() {
    return AnimManager::Instance();
}

// The tolerance is a distance, not a limit for each axis: an error of 0.006 in x and 0.008 in y
// just uses up the default 0.01.
void ExpectNear(Vec2 actual, Vec2 expected, float tolerance = 0.01f) {
    EXPECT_LE(glm::distance(actual, expected), tolerance) << actual.x << ", " << actual.y;
}

// The bone's origin comes from the current pose in the skeleton's own space, so it is taken
// through the effect's node before it can be compared with Node::Position.
Vec2 BonePosition(const Node& effect, std::string_view bone) {
    const auto animation = effect.GetComponent<SkeletonAnimation>();
    return effect.LocalToWorld(
        animation->GetSkeleton().PlaceBones().at(animation->Data()->FindBone(bone)).transform.origin);
}

TEST_F(FlyTest, CoinsLeaveTheSourceAndLandOnTheCounterAtAnyScaleAndInBothDirections) {
    const Ref<Node> source = NodeAt("Source"), icon = NodeAt("Image_Coin");
    const auto reaction = icon->GetComponent<Animator>();
    int number = 0;
    // The first entry spells out std::pair because the bare braces after it give the compiler no
    // type to deduce. A reversed flight swaps the ends: it starts at the icon and lands on the
    // source.
    for (const auto& [scale, reverse] : {std::pair(0.0f, true), {0.0f, false}, {1.5f, false}}) {
        int landed = 0;
        ASSERT_TRUE(Flies().PlayCoinFly(source, 1, scale, reverse, [&] { ++landed; }));
        // Coin effects carry a running number in their names, so the three rounds look for
        // coin_fly_0, coin_fly_1 and coin_fly_2. A flight added before this loop would shift them.
        const Ref<Node> effect = NodeAt(fmt::format("coin_fly_{}", number++));
        ExpectNear(effect->Position(), (reverse ? icon : source)->Position());
        // At 0.72 s the item1 bone is on its goal, but the callback is still to come: landing and
        // reporting are separate moments.
        StepSeconds(0.72f);
        ExpectNear(BonePosition(*effect, "item1"), (reverse ? source : icon)->Position());
        // The counter's own animation answers arriving coins, so it must stay still when the coins
        // fly away from it.
        EXPECT_EQ(reaction->IsPlaying(), !reverse);
        EXPECT_EQ(landed, 0);
        StepSeconds(2);
        EXPECT_EQ(landed, 1);
        EXPECT_FALSE(effect);
    }
}

TEST_F(FlyTest, OverTheTasksCoinsAndDiamondsStillAimAtTheTopBarsCounters) {
    // The tasks hide home's bar and show counters of their own, but a flight without a target of its own keeps the
    // top bar's icons as its target; only the tasks' counters count in what lands.
    ASSERT_TRUE(Open(EUIFormType::UITaskPanel));
    const Ref<Node> source = NodeAt("Source");
    // The flight is started in the call's first argument, so it is already under way when the body
    // runs. A failed ASSERT leaves just this lambda, not the whole test.
    const auto landsOn = [&](bool flies, std::string_view effectName, std::string_view counter) {
        ASSERT_TRUE(flies);
        const Ref<Node> effect = NodeAt(effectName);
        StepSeconds(0.72f);
        ExpectNear(BonePosition(*effect, "item1"), NodeAt(counter)->Position());
        StepSeconds(2);
    };
    // The path is spelled out from the top bar down, because with the tasks open a bare Image_Coin
    // could also match a counter of theirs.
    landsOn(Flies().PlayCoinFly(source, 1, 0, false, {}), "coin_fly_0", "UIMainTopBar/Coin/Image_CoinBg/Image_Coin");
    landsOn(Flies().PlayDiamondFly(source, 1, 0, false, {}), "effect_spine_diamondfly",
            "UIMainTopBar/Diamond/Image_DiamondBg/Image_Diamond");
}

TEST_F(FlyTest, TheTargetsButtonIsLockedUntilAfterTheLatestFly) {
    const auto button = NodeAt("UIMainTopBar/Coin")->GetComponent<Button>();
    // The second flight starts at 0.3 s. The button is still locked at 0.3 + 1.4 = 1.7 s and free
    // at 1.9 s, so a lock ends between 1.4 and 1.6 s after its flight starts. The first flight's
    // lock alone would have ended by 1.6 s, which makes the check at 1.7 s the one that proves the
    // second flight extended it.
    Flies().PlayCoinFly(Vec2(100), 1, 0, false, {});
    StepSeconds(0.3f);
    Flies().PlayCoinFly(Vec2(100), 1, 0, false, {});
    StepSeconds(1.4f);
    EXPECT_FALSE(button->Enabled());
    StepSeconds(0.2f);
    EXPECT_TRUE(button->Enabled());
}

TEST_F(FlyTest, EveryKindEndsOnceWithinItsTime) {
    // Home has no target for several of these flights, and a flight without its target is refused,
    // so the nodes they look for are added here. The names and the nesting are what the flights
    // search by; renaming one makes its flight return false below.
    BuildUi(R"x(<Node name="Others">
        <Node name="UIMainTopBar"><Node name="Level"><Node name="UIMainTopBarLevel"/></Node></Node>
        <Node name="Panel"><Node name="Root"><Node name="UIControl"><Node name="SlotRoot"/></Node></Node></Node>
        <Node name="UIPass(Clone)"><Node name="Panel"><Node name="Adaptive"><Node name="Middle">
          <Node name="UIPassProgress"><Node name="Key"/></Node></Node></Node></Node></Node>
        <Node name="UIMapMain(Clone)"><Node name="Panel"><Node name="UIMergeTaskBoard"><Node name="Panel">
          <Node name="UIStarryOrderEntry"/></Node></Node></Node></Node>
      </Node>)x");
    const Ref<Node> from = NodeAt("Source"), to = NodeAt("Button_Play");
    int ended = 0;
    const auto end = [&] { ++ended; };
    // An initializer list is evaluated from left to right, so the flights start in this order
    // within a single frame. All of them share one counter, which is compared with the length of
    // the array, so a new kind needs no other change than its line here.
    const bool started[] = {
        Flies().PlayLiveFly(from, 1, 0, false, end),
        Flies().PlayLiveFly(from, 1, 0, false, end, true),
        Flies().PlayDiamondFly(from, 1, 0, false, end),
        Flies().PlayExpFly(from, 1, 0, false, end),
        Flies().PlayGoodsFly(from, 1, 0, false, end, Hammer),
        Flies().PlayFriendShipItemFly(from, to, 1, 0, false, end, Hammer),
        Flies().PlayUnLockFuncFly(from, to, 1, 0, false, end),
        Flies().PlayUnLockLevelFeatureFly(from, 1, 0, false, end, 4),
        Flies().PlaySlotFly(from, 1, 0, false, end),
        Flies().PlaySeasonPassPointFly(from, 1, 0, false, end),
        Flies().PlayStarryOrderSmileFaceFly(from, 1, 0, false, end),
        Flies().PlayGeneralFly(GeneralFlyAnimType::OrderStar, to, from->Position(), 1, 0, false, end),
    };
    EXPECT_EQ(std::ranges::count(started, false), 0);
    // The effect is dressed for the goods it carries: the icon inside shows the sprite of the id
    // that was passed in.
    EXPECT_EQ(NodeAt("effect_spine_goodsfly/item/Icon")->GetComponent<Image>()->Sprite()->ShortName(), "100301");
    // By 1.1 s each flight has reported. The same count after two more seconds shows that none
    // reports a second time when its effect is cleaned up.
    StepSeconds(1.1f);
    EXPECT_EQ(ended, std::ssize(started));
    StepSeconds(2);
    EXPECT_EQ(ended, std::ssize(started));
}

TEST_F(FlyTest, TheRewardFlyArrivesBeforeItIsRemoved) {
    ASSERT_TRUE(Flies().PlayRewardFly(NodeAt("Source"), 1, 0, false, 0, {}));
    const Ref<Node> effect = NodeAt("effect_spine_goodsfly");
    // The effect ends at its parent's origin, hence the zero local position. It must still exist
    // at 1.32 s to be read there, and is gone by 1.42 s, so arrival and removal are less than a
    // tenth of a second apart from this check.
    StepSeconds(1.32f);
    ASSERT_TRUE(effect);
    ExpectNear(effect->LocalPosition(), Vec2(0));
    StepSeconds(0.1f);
    EXPECT_FALSE(effect);
}

TEST_F(FlyTest, WithoutItsTargetAFlyNeverCallsBack) {
    // Passed as the callback, this turns a call at any moment of the test into a failure.
    const auto never = [] { ADD_FAILURE(); };
    // The fixture's home has no level node in its top bar, so there is nothing for experience to
    // fly to.
    EXPECT_FALSE(Flies().PlayExpFly(Vec2(0), 1, 0, false, never));
    EXPECT_FALSE(Flies().PlayActivityItemFly(Vec2(0), 999, 1, 0, never));
    const Ref<Node> play = NodeAt("Button_Play");
    EXPECT_FALSE(Flies().PlayGeneralFly(static_cast<GeneralFlyAnimType>(7), play, Vec2(0), 1, 0, false, never));
    EXPECT_FALSE(play->GetComponent<Button>()->Enabled()) << "An unknown kind still locks its target.";
    // The flight starts because the counter exists at that moment. Its source is a plain position,
    // so destroying the tree five frames later takes away the target alone, and the flight must
    // then end without reporting.
    EXPECT_TRUE(Flies().PlayCoinFly(Vec2(0), 1, 0, false, never));
    Step(5);
    targets->Destroy();
    StepSeconds(2);
}

TEST_F(FlyTest, AnEffectThatDoesNotLoadIsLoggedAndStillCallsBack) {
    // The using-declaration in a struct makes CreateEffect public here, so it can be called
    // without going through a whole flight.
    struct Driver : BaseAnim {
        using BaseAnim::CreateEffect;
    };
    LogCapture log;
    int calls = 0;
    EXPECT_FALSE(Driver::CreateEffect({"no_such_effect"}, targets, {.callback = [&] { ++calls; }}));
    // No frame is stepped in between: the callback runs inside CreateEffect itself, so that a
    // caller waiting for the flight is not left hanging by a missing asset.
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(log.Contains("no_such_effect"));
}

TEST_F(FlyTest, InALevelRewardsGoToTheHud) {
    // The paths are chosen by the scene type at the moment of the call, so switching the type is
    // enough; the fixture had set DressUpScene.
    SceneTransition::SetCurSelectSceneType(ESceneType::ScrewScene);
    EXPECT_EQ(BaseAnim::GetPlayIcon(Hammer), "Bottom/HammerBtn/unlock/Image");
    EXPECT_EQ(BaseAnim::GetLiveIcon(), "UILayer/Top/Node/SettingBtn");
}

TEST_F(FlyTest, TheParticleDriverCarriesOnlyFromAnElement) {
    // Replaces the coin effect's template with a looping particle system. The asset has to be
    // written before the reboot, and the targets have to be rebuilt after it.
    WriteAsset("Templates/Flies/effect_spine_coinfly.xml",
               R"(<Node name="Dust"><ParticleSystem sprite="fx/dot" loop="true" rate="9" duration="0.5"/></Node>)");
    Reboot();
    BuildTargets();
    // Switched on after the reboot, on the manager that plays the flights below.
    Flies().GetComponent<ParticleAnimDriver>()->IsActive = true;
    int calls = 0;
    // The same flight is refused from a bare position and accepted from a node, although the
    // target exists both times.
    EXPECT_FALSE(Flies().PlayCoinFly(Vec2(0), 1, 0, false, {}));
    ASSERT_TRUE(Flies().PlayCoinFly(NodeAt("Source"), 1, 0, false, [&] { ++calls; }));
    // At 1.3 s the effect is on the icon with its callback pending; at 1.7 s it has reported.
    StepSeconds(1.3f);
    ExpectNear(NodeAt("Dust")->Position(), NodeAt("Image_Coin")->Position());
    EXPECT_EQ(calls, 0);
    StepSeconds(0.4f);
    EXPECT_EQ(calls, 1);
}

TEST_F(FlyTest, AOneShotParticleEffectRemovesItselfAfterItsLongestSystem) {
    // The longer system sits in a child, so the controller has to look through the whole effect:
    // it outlives the root's 1.2 s, is still there at 1.9 s and is gone by 2.1 s.
    const Ref<Node> effect = Build(R"(<Node><ParticleController/><ParticleSystem sprite="fx/dot" duration="1.2"/>
                                        <Node><ParticleSystem sprite="fx/dot" duration="2"/></Node></Node>)");
    StepSeconds(1.9f);
    EXPECT_TRUE(effect);
    StepSeconds(0.2f);
    EXPECT_FALSE(effect);
}

TEST_F(FlyTest, TheOverlayStaysInWhileFliesKeepComing) {
    Templates::Instantiate("UICardCollectionFly", targets);
    Step();
    const Ref<Node> tray = NodeAt("UICardCollectionFly/root/Tray");
    // PlayFly is static and names no overlay, so the one instantiated above has to be in the scene
    // first. The second flight comes half a second after the first, while the tray is still
    // needed.
    UICardCollectionFly::PlayFly(Vec2(0), Hammer, {}, 0, 1.7f);
    StepSeconds(0.5f);
    UICardCollectionFly::PlayFly(Vec2(0), Hammer, {}, 0, 1.7f);
    // Checked in each frame, since a tray that slipped out after the first flight and came back
    // for the second would look right at the end. A local x of 0 is in, and -300 is out.
    for (int frame = 0; frame < 70; ++frame, Step())
        ASSERT_FLOAT_EQ(tray->LocalPosition().x, 0) << frame;
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(tray->LocalPosition().x, -300);
}

TEST_F(FlyTest, AnActivitysItemBringsItsOverlayInEvenAfterThatWasDisposedOf) {
    // Beside the shipped goods, which other tables name.
    const std::string goods = ReadFile(BuildFolder() / "assets/Configs/ConfigsV1_merge_tbgoods.json");
    // Puts one row in front of the shipped ones. The text after the original opening bracket is
    // appended, so the result is again a single array: "[a, b]" becomes "[new, a, b]". The shipped
    // array must not be empty, or the comma after the new row would end the list.
    WriteAsset("Configs/ConfigsV1_merge_tbgoods.json",
               R"([{"Id": 7, "MainType": 2, "LocalName": "", "Atlas": "", "ExtraData": 0, "ActivityType": 1,
                    "IsAutoUse": false, "BuyPrice": 0},)" +
                   goods.substr(goods.find('[') + 1));
    Reboot();
    BuildTargets();
    // Has to follow BuildTargets, which sets DressUpScene.
    SceneTransition::SetCurSelectSceneType(ESceneType::ScrewScene);
    const auto overlay = Templates::Instantiate("UICardCollectionFly", targets)->GetComponent<UICardCollectionFly>();
    const Ref<Node> tray = NodeAt("UICardCollectionFly/root/Tray");
    // Takes the overlay through a full life, shown, disposed of and initialised again, so that the
    // flight below meets one that has been used before.
    overlay->Show();
    StepSeconds(1);
    overlay->OnDispose();
    overlay->OnInit();
    tray->Parent()->SetActive(true);

    int calls = 0;
    ASSERT_TRUE(Flies().PlayActivityItemFly(NodeAt("Source"), 7, 1, 1, [&] { ++calls; }));
    // At 0.6 s the tray has come in for the item; at 1.6 s it has left again and the flight has
    // reported once.
    StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(tray->LocalPosition().x, 0);
    StepSeconds(1);
    EXPECT_FLOAT_EQ(tray->LocalPosition().x, -300);
    EXPECT_EQ(calls, 1);
}

TEST_F(FlyTest, EffectsAreScaledToTheScreensShape) {
    const struct {
        Vec2 screen;
        // Becomes an element of the markup below, so attributes may follow the component's name.
        const char* scaler;
        Vec2 scale;
    } cases[] = {
        {TallPhone, "UISkeletonScaler", {1, 1.25f}},
        {TallPhone, R"(UISkeletonScaler fitX="false")", Vec2(1.25f)},
        {TallPhone, "UIParticleScale", Vec2(0.8f)},
        {TallPhone, R"(UIParticleScale2 scale1="0.8" scale2="1.2")", Vec2(0.8f)},
        {Tablet, R"(UIParticleScale2 scale1="0.8" scale2="1.2")", Vec2(1.2f)},
    };
    // The tall phone stretches a skeleton by 1.25 in height alone, or in both directions when fitX
    // is off, while particles shrink to 0.8. UIParticleScale2 takes scale1 on the tall phone and
    // scale2 on the tablet.
    for (const auto& [screen, scaler, scale] : cases) {
        SCOPED_TRACE(scaler);
        // Each case needs its own start, because the screen's size is given to the reboot.
        Reboot(screen);
        const Ref<Node> effect = BuildUi(fmt::format(R"(<Node><ParticleSystem sprite="fx/dot"/><{}/></Node>)", scaler));
        Step();
        ExpectNear(effect->LocalScale(), scale);
    }
}

TEST_F(FlyTest, EffectBehavioursHoldBackReportAndScroll) {
    const Ref<Node> held = Build(R"(<Node><ParticleSystem sprite="fx/dot" burst="3"/><NewBehaviourScript/></Node>)");
    const Ref<Node> burst = Build(R"(<Node><ParticleSystem sprite="fx/dot" burst="3" duration="0.1" life="0.3"/>
                       <ParticleAnimationHandle/></Node>)");
    const Ref<Node> scroll =
        Build(R"(<Node><SpriteRenderer sprite="fx/dot"/><Kelmar_Uv_Aniamtion x1speed="0.5"/></Node>)");
    int calls = 0;
    burst->GetComponent<ParticleAnimationHandle>()->ParticlePlayCompletion = [&] { ++calls; };
    Step(10);
    EXPECT_TRUE(held->GetComponent<ParticleSystem>()->Particles().empty());
    // Ten steps at 0.5 per second move the texture by 10 * 0.5 = 5 times the fixed delta.
    ExpectNear(scroll->GetComponent<Renderer>()->OwnMaterial().textureOffset, {5 * Time::FixedDelta, 0}, 0.001f);
    // The burst emits for 0.1 s and its particles live for 0.3 s, so it is over after about 0.4 s:
    // too early to report now, and done within the next second.
    EXPECT_EQ(calls, 0);
    StepSeconds(1);
    EXPECT_EQ(calls, 1);
}

TEST_F(FlyTest, APulseEndsAtItsScaleAndACarriedEffectAtItsGoal) {
    const Ref<Node> button = NodeAt("Button_Play");
    // The second pulse begins while the first is still running and must replace it: the button
    // comes to rest at scale 2, not 3.
    AnimManager::PlayFocus(button, true, 3);
    Step(5);
    AnimManager::PlayFocus(button, true, 2);
    // Carried from the origin to (2, 1) in 0.1 s, so at 0.2 s it has to be waiting at its goal
    // rather than past it. The eight seconds that follow cover both its removal and the end of the
    // pulse.
    const Ref<Node> effect = AnimManager::PlayParticle(targets, "Rewards/Confetti", {0, 0}, {2, 1}, 0.1f);
    StepSeconds(0.2f);
    ExpectNear(effect->Position(), {2, 1});
    StepSeconds(8);
    ExpectNear(button->LocalScale(), Vec2(2));
    EXPECT_FALSE(effect);
}

TEST_F(FlyTest, AHeartWaitsFliesBurstsAndIsGone) {
    const Ref<Node> heart = Templates::Instantiate("effect_spine_heartfly");
    int calls = 0;
    // The ends are set before the flight is started. The heart node stays the owner while its
    // Mover child travels.
    heart->GetComponent<HeartFly>()->SetPosition({1, 1}, {5, 3});
    heart->GetComponent<HeartFly>()->PlayFlyAnimation([&] { ++calls; });
    StepSeconds(1.7f);
    // Halfway between (1, 1) and (5, 3) is (3, 2). The tolerance is wide because the heart is
    // moving when it is sampled.
    ExpectNear(heart->Find("Mover")->Position(), {3, 2}, 0.1f);
    StepSeconds(1.6f);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(heart);
}

TEST(FlyCurves, PassThroughTheirKnownPoints) {
    // The control point is the middle of the two ends, raised by the given height: (2, 0) becomes
    // (2, 1), whichever end comes first. For a vertical line the middle (0, 2) comes back unmoved.
    ExpectNear(SkeletonController::CalcControlPos({0, 0}, {4, 0}, 1), {2, 1});
    ExpectNear(SkeletonController::CalcControlPos({4, 0}, {0, 0}, 1), {2, 1});
    ExpectNear(SkeletonController::CalcControlPos({0, 0}, {0, 4}, 1), {0, 2});
    // At a half the four points weigh 1/8, 3/8, 3/8 and 1/8, so x is 3/8 + 1/8 = 0.5 and y is 3/8
    // + 3/8 = 0.75.
    ExpectNear(BezierHelper::CalculateThreePowerBezierPoint(0.5f, {0, 0}, {0, 1}, {1, 1}, {1, 0}), {0.5f, 0.75f});
    // The list leaves out the starting point and ends on the last one: two segments give the
    // points at a half and at one. A negative count gives an empty list instead of an error.
    EXPECT_EQ(BezierHelper::GetCubicBeizerList({0, 0}, {1, 2}, {2, 0}, 2), (std::vector<Vec2>{{1, 1}, {2, 0}}));
    EXPECT_TRUE(BezierHelper::GetLineBeizerList({0, 0}, {4, 0}, -1).empty());
}

// Dresses and plays one doll. Its body bone moves from x 10 to 210 in two seconds, 100 units a
// second, so a position can be read back as a time. The hat slot is empty until a skin or a tool
// fills it, and the "tail" pair names a slot that the skeleton does not have.
class SkeletonToolTest : public EngineTest {
protected:
    SkeletonToolTest() {
        WriteAsset("Animations/Doll.xml", R"(<Skeleton>
              <Bone name="body"><Slot name="wool" sprite="fx/dot" offset="5 7" size="9"/><Slot name="hat"/></Bone>
              <Skin name="base"><Attach slot="hat" sprite="fx/dot" offset="0 80"/></Skin>
              <Animation name="animation"><Key at="body" move="0:10 0, 2:210 0"/></Animation>
            </Skeleton>)");
        // The skeleton's asset is written first, so that the restarted engine can find it when the
        // doll is built.
        Restart();
        doll = Build(R"(<Node><SkeletonAnimation skeleton="Doll"/><UISkeletonAnimation/>
                          <ChangeSkinTool skeletonAnimation="@."/>
                          <MixAndMatchGraphic><Pairs slot="hat" key="hat" tex="fx/star"/>
                                              <Pairs slot="tail" key="tail" tex="fx/star"/></MixAndMatchGraphic></Node>)");
    }

    Skeleton& Bones() const { return doll->GetComponent<SkeletonAnimation>()->GetSkeleton(); }
    float BodyX() const { return Bones().Pose().bones.at(Bones().Data().FindBone("body")).position.x; }
    // Null when the slot wears nothing, which the tests use to see that something was taken off.
    const Attachment* Worn(std::string_view slot) const { return Bones().AttachmentOf(Bones().Data().FindSlot(slot)); }

    Ref<Node> doll;
};

TEST_F(SkeletonToolTest, TheWrapperHoldsPlaysAndClears) {
    const auto wrapper = doll->GetComponent<UISkeletonAnimation>();
    wrapper->Init();
    // Init shows the first frame and holds it: after a whole second the body is still at 10.
    StepSeconds(1);
    EXPECT_FLOAT_EQ(BodyX(), 10);
    // The plays return how long the two-second animation will take: 1 s at speed 2, and 20 s at
    // speed 0, as if it were 0.1, so that the result stays finite.
    EXPECT_FLOAT_EQ(wrapper->PlayWithSpeed(0), 20);
    EXPECT_FLOAT_EQ(wrapper->Play("animation", false, 2), 1);
    // An unknown name gives 0 and leaves the current animation running: half a second at speed 2
    // is one second into it, so the body is near 10 + 100 = 110. The margin of 4 allows for whole
    // frames.
    EXPECT_EQ(wrapper->Play("unknown"), 0);
    StepSeconds(0.5f);
    EXPECT_NEAR(BodyX(), 110, 4);
    wrapper->ClearAnim();
    Step();
    // With the animation cleared, the bone is back at its setup position, not at the first key's
    // 10.
    EXPECT_FLOAT_EQ(BodyX(), 0);
}

TEST_F(SkeletonToolTest, ASpriteTakesTheAttachmentsPlaceAtItsOwnSize) {
    // The second round replaces an attachment that was itself a replacement. The slot's offset
    // must survive both times, while its size of 9 is dropped so that the new sprite keeps its
    // own.
    for (const char* name : {"fx/star", "fx/ring"}) {
        doll->GetComponent<ChangeSkinTool>()->ChangeImage(Sprites::Get(name));
        EXPECT_EQ(Worn("wool")->sprite->name, name);
        EXPECT_EQ(Worn("wool")->offset, Vec2(5, 7));
        EXPECT_FALSE(Worn("wool")->size);
    }
}

TEST_F(SkeletonToolTest, LooseTexturesArePackedWornAndTakenOff) {
    const auto dresser = doll->GetComponent<MixAndMatchGraphic>();
    LogCapture log;
    // The pair without a slot is logged and passed over; it does not keep the hat from being
    // packed.
    dresser->Apply();
    EXPECT_TRUE(log.Contains("tail,None,tail"));
    ASSERT_TRUE(Worn("hat"));
    EXPECT_EQ(Worn("hat")->sprite->texture, dresser->RuntimeAtlas());
    // The offset is the one that the base skin gives the hat, so the loose texture sits where the
    // skin's own sprite would.
    EXPECT_EQ(Worn("hat")->offset, Vec2(0, 80));
    // Disposing of a pair changes what is worn once Apply runs again.
    dresser->GetPairByKey("hat")->Dispose();
    dresser->Apply();
    EXPECT_FALSE(Worn("hat"));

    // A black pixel beside one of 200: the scaled picture has to blend them, and the expected 100
    // is halfway. The width is a fraction on purpose.
    Bitmap ramp(2, 1, {0, 0, 0});
    ramp.At(1, 0) = {200, 0, 0};
    EXPECT_EQ(MixAndMatchGraphic::ScaleTexture2D(*Texture::FromBitmap(ramp), 4.9f, 2)->Pixels().At(1, 1),
              Rgba(100, 0, 0));
}

TEST_F(SkeletonToolTest, APackedAtlasIsSavedOnlyForADeveloperWhoMadeItsFolder) {
    const auto dresser = Build(R"(<Node><SkeletonAnimation skeleton="Doll"/><MixAndMatchAnimation>
                                    <Pairs slot="hat" key="hat" tex="fx/star"/></MixAndMatchAnimation></Node>)")
                             ->GetComponent<MixAndMatchAnimation>();
    const std::filesystem::path folder = Engine::DataFolder() / "Thumb";
    dresser->Apply();
    // create_directory returns false for a folder that is already there, so this line also proves
    // that the first Apply did not make one. The second Apply then has somewhere to save.
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    dresser->Apply();
    EXPECT_FALSE(std::filesystem::is_empty(folder));
}

TEST_F(SkeletonToolTest, TheDressCameraProjectsAndALaterZoomTakesOver) {
    Build(R"(<Node name="Main Camera"><Camera/></Node>)");
    const auto camera =
        Build(R"(<Node pos="40 5"><Camera size="10" overlay="true"/><CameraGroup dressCamera="@."/></Node>)")
            ->GetComponent<Camera>();
    // A camera sees its own position in the middle of the screen, so this shows that the dress
    // camera at (40, 5) does the projecting, and not the main one.
    ExpectNear(CameraHelper::GetScreenPosition_3D({40, 5}), CameraHelper::GetScreenCenter_2D());
    VirtualCameraExtension::ZoomTo(*camera, 2, 1, 1, 20);
    // Starts while the first zoom is under way. Had that one kept running, it would go on writing
    // the size, and the camera would not end at exactly 10.5.
    VirtualCameraExtension::ZoomOut(*camera, 0.2f, 1, 10.5f);
    StepSeconds(2);
    EXPECT_FLOAT_EQ(camera->OrthographicSize(), 10.5f);
}

TEST_F(SkeletonToolTest, AnOverlayCameraIsInTheStackOnceAndLeavesWithItsNode) {
    const auto main = Build(R"(<Node name="Main Camera"><Camera/></Node>)")->GetComponent<Camera>();
    const auto overlay = [] {
        return Build(R"(<Node><Camera overlay="true"/><CameraStackTool insertIndex="5"/></Node>)");
    };
    const Ref<Node> first = overlay(), second = overlay();
    Step();
    // An index out of range is accepted at either end: 5 for a stack with at most one entry, and
    // -3, which puts the camera first. Inserting a camera again moves it, so the stack still has
    // two entries.
    second->GetComponent<CameraStackTool>()->InsertToCameraStack(-3);
    EXPECT_EQ(main->Stack(), (std::vector{second->GetComponent<Camera>(), first->GetComponent<Camera>()}));
    // Destroyed at once, without waiting for a frame, so the stack must be updated in the same
    // call.
    second->DestroyImmediate();
    EXPECT_EQ(main->Stack().size(), 1u);
}

} // namespace
} // namespace Testing
