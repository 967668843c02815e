// The house on a small rig of the test's own: which skins it wears, which clips play on which track, and when a swap
// or the reveal is over.

#include "GameLogic/Camera/CameraStackTool.h"
#include "GameLogic/Dressing/House/HouseInUI.h"
#include "GameLogic/Dressing/House/HouseRenderMgr.h"
#include "GameProto/Network/NetworkManager.h"
#include "Platform/Host/Input.h"
#include "Platform/Render/Camera.h"
#include "Platform/Scene/Templates.h"
#include "Platform/Ui/Button.h"
#include "Support/GameLogic/LocalServerTest.h"
#include "Support/GameLogic/UiTest.h"

namespace Testing {
namespace {

// The clips key the inner _pose bones, apart from bling/sofa, while the furniture slots of the
// model name the outer ones. Some clips are left out on purpose of the tests: sofa_b has an idle
// but no update, carpet_a has a fadein alone, and floor_a has neither idle nor fadein. The two
// sofas differ in sprite, fx/dot against fx/star, which is how Worn() tells them apart.
constexpr std::string_view Rig = R"(<Skeleton>
  <Bone name="floor"><Bone name="floor_pose"><Slot name="floor"/></Bone></Bone>
  <Bone name="carpet"><Bone name="carpet_pose"><Slot name="carpet"/></Bone></Bone>
  <Bone name="sofa"><Bone name="sofa_pose"><Slot name="sofa"/></Bone></Bone>
  <Skin name="floor_a"><Attach slot="floor" sprite="fx/dot"/></Skin>
  <Skin name="carpet_a"><Attach slot="carpet" sprite="fx/dot"/></Skin>
  <Skin name="sofa_a"><Attach slot="sofa" sprite="fx/dot"/></Skin>
  <Skin name="sofa_b"><Attach slot="sofa" sprite="fx/star"/></Skin>
  <Animation name="floor_a/update" length="0.5"><Key at="floor_pose" scale="0:0, 0.5:1"/></Animation>
  <Animation name="carpet_a/fadein" length="0.3"><Key at="carpet_pose" alpha="0:0, 0.3:1"/></Animation>
  <Animation name="sofa_a/update" length="0.4"><Key at="sofa_pose" scale="0:0, 0.4:1"/></Animation>
  <Animation name="sofa_a/idle" length="1"><Key at="sofa_pose" rot="0:0, 1:0"/></Animation>
  <Animation name="sofa_a/fadein" length="0.2"><Key at="sofa_pose" alpha="0:0, 0.2:1"/></Animation>
  <Animation name="sofa_b/idle" length="1"><Key at="sofa_pose" rot="0:0, 1:0"/></Animation>
  <Animation name="bling/sofa" length="0.6"><Key at="sofa" alpha="0:1, 0.6:1"/></Animation>
</Skeleton>)";

// Edge points 5.4 units apart: 540 pixels on the camera below.
constexpr std::string_view Model = R"(<Node name="TestHouse" layer="25">
  <SkeletonAnimation skeleton="Houses/TestRig"/>
  <HouseRender LeftPoint="@Left" RightPoint="@Right" RolePoint="@Role" EffectRoot="@Effects" houseId="9"
               skeletonAnimation="@." idleAnimConfigs="Sofa">
    <hideConfigs replaceType="Floor" hideList="Carpet, Sofa"/>
    <hideConfigs replaceType="Sofa" hideList="Carpet"/>
    <revealConfigs waitTime="0.5" furniture="Sofa"/>
    <revealConfigs waitTime="0.2" furniture="Carpet, Window"/>
  </HouseRender>
  <Node name="Left" pos="-2.7 0"/>
  <Node name="Right" pos="2.7 0"/>
  <Node name="Role" pos="1 -3"/>
  <Node name="Effects"/>
  <Node name="FloorSlot"><FurnitureSlot furnitureType="Floor" bone="floor"/></Node>
  <Node name="CarpetSlot"><FurnitureSlot furnitureType="Carpet" bone="carpet"/></Node>
  <Node name="SofaSlot" scale="2"><FurnitureSlot furnitureType="Sofa" bone="sofa"/></Node>
  <Node name="mount_sofa" pos="0 1"><HouseTaskMount isLeft="true"/></Node>
</Node>)";

// The camera's cullingMask matches the layer of the house and of the picture's canvas. The manager
// finds its controller, canvas and picture through the references given here, so the node names
// must agree with them.
constexpr std::string_view Scene = R"(<Node name="Home">
  <Node name="CameraGroup"><CameraGroup dressCamera="@DressCamera"/><Node name="DressCamera"><Camera depth="-1" cullingMask="25"/></Node></Node>
  <Node name="HouseRenderMgr" layer="25">
    <HouseRenderMgr Controller="@HouseController" bgCanvas="@Background" bgRawImage="@Background/Picture"/>
    <Node name="Background" layer="25"><Canvas/><CanvasScaler/><Node name="Picture" anchor="stretch"><RawImage/></Node></Node>
  </Node>
  <Node name="HouseController"><HouseController/></Node>
</Node>)";

// Makes one row of the furniture table. Doubled braces are fmt's way of writing a single one. The
// texts go in without JSON escaping, so a caller who wants a tab must pass a backslash and a t.
std::string Furniture(int id, int houseId, EFurnitureType type, std::string_view skin, std::string_view effect = {},
                      std::string_view sound = {}) {
    return fmt::format(R"({{"Id": {}, "HouseId": {}, "FurnitureType": {}, "Skin": "{}", "NeedBuy": false, "Cost": 0,
                          "Eeffect": "{}", "Sound": "{}"}})",
                       id, houseId, static_cast<int>(type), skin, effect, sound);
}

// Makes one row of the chapter table. The studioId is the id of the house to show; 0 means no
// house, and the chapter then shows its background picture.
std::string Chapter(int id, int studioId, std::string_view background = {}) {
    return fmt::format(R"({{"Id": {}, "NextChapterId": 0, "FirstTaskGroup": 1, "ChapterType": 1, "ModelId": 1,
        "InitShowModel": true, "StudioId": {}, "BackGround": "{}", "RewardCounter": {{"Exp": 0, "Diamond": 0,
        "Coin": 0, "Live": 0}}, "RewardGoods": [], "StartPlotId": 0, "EndPlotId": 0}})",
                       id, studioId, background);
}

class HouseTest : public UiTest {
protected:
    // The assets are written before Reboot so that the game starts with these tables and
    // templates. The scene is built after it, and one step lets its components start.
    HouseTest() {
        WriteAsset("Animations/Houses/TestRig.xml", Rig);
        WriteAsset("Templates/Houses/TestHouse.xml", Model);
        WriteAsset("Templates/Houses/TestSpark.xml", R"(<Node name="Spark"/>)");
        // Makes a second house from the same model, with edge points 12 units apart, or 1200
        // pixels. The lengths 11, 12 and 11 are those of the texts searched for; if the model's
        // wording changes, find returns npos and replace throws.
        std::string wide(Model);
        wide.replace(wide.find("houseId=\"9\""), 11, "houseId=\"8\"");
        wide.replace(wide.find("pos=\"-2.7 0\""), 12, "pos=\"-6.0 0\"");
        wide.replace(wide.find("pos=\"2.7 0\""), 11, "pos=\"6.0 0\"");
        WriteAsset("Templates/Houses/Wide.xml", wide);
        // House 9 has defaults, house 8 has none, and house 7 names a template that is never
        // written, for the failure to load.
        WriteAsset("Configs/ConfigsV1_merge_tbdresshouse.json",
                   R"([{"Id": 9, "Prefab": "Houses/TestHouse", "DefaultFurnitures": [93, 95, 91, 97]},
                       {"Id": 8, "Prefab": "Houses/Wide", "DefaultFurnitures": []},
                       {"Id": 7, "Prefab": "Houses/Missing", "DefaultFurnitures": []}])");
        // Furniture 96 belongs to house 8 and must be refused by house 9. The window, 97, has no
        // skin, so it is placed without being drawn. 98 and 99 have effects and sounds made of
        // blanks, the latter with a tab once the JSON is read.
        const EFurnitureType sofa = EFurnitureType::Sofa, floor = EFurnitureType::Floor;
        WriteAsset("Configs/ConfigsV1_merge_tbdressfurniture.json",
                   "[" +
                       fmt::format("{},{},{},{},{},{},{},{},{}", Furniture(91, 9, sofa, "sofa_a", "", "hum"),
                                   Furniture(92, 9, sofa, "sofa_b", "", "hum"), Furniture(93, 9, floor, "floor_a"),
                                   Furniture(94, 9, floor, "floor_none"),
                                   Furniture(95, 9, EFurnitureType::Carpet, "carpet_a", "Houses/TestSpark", "hum"),
                                   Furniture(96, 8, sofa, "sofa_b"), Furniture(97, 9, EFurnitureType::Window, ""),
                                   Furniture(98, 9, sofa, "sofa_b", "   ", "   "),
                                   Furniture(99, 9, sofa, "sofa_b", " \\t ", " \\t ")) +
                       "]");
        // Chapters 1 and 2 share house 9, so going from one to the other need not replace it.
        // Chapter 3 has a picture, chapter 4 the wide house and chapter 5 the one that cannot be
        // loaded.
        WriteAsset("Configs/ConfigsV1_merge_tbdresstaskchapter.json",
                   fmt::format("[{},{},{},{},{}]", Chapter(1, 9), Chapter(2, 9), Chapter(3, 0, "Pictures/none"),
                               Chapter(4, 8), Chapter(5, 7)));
        Reboot();
        Build(Scene);
        Step();
    }

    static HouseRenderMgr& Manager() { return *HouseRenderMgr::Instance(); }
    // Dereferences the manager's house, so a chapter with a house must be shown first. Tests that
    // expect none ask Manager().HouseRender instead.
    static HouseRender& House() { return *Manager().HouseRender; }

    /// The skin's name for each furniture slot that shows one, by slot.
    static std::map<std::string, std::string> Worn() {
        std::map<std::string, std::string> worn;
        SkeletonAnimation& animation = *House().skeletonAnimation;
        const SkeletonData& data = *animation.Data();
        // Reads what the skeleton really draws and not the list of furnitures. A slot without an
        // attachment is left out of the map, so a count of 0 means that nothing is drawn there.
        for (const char* slot : {"floor", "carpet", "sofa"})
            if (const Attachment* attachment = animation.GetSkeleton().AttachmentOf(data.FindSlot(slot)))
                worn[slot] = attachment->sprite->name;
        return worn;
    }

    // A furniture's own clips play on the track numbered by its EFurnitureType, which is why
    // callers cast the type. An idle track gives an empty string.
    static std::string Playing(int track) {
        TrackEntry* entry = House().skeletonAnimation->State().GetCurrent(track);
        return entry && entry->animation ? entry->animation->name : "";
    }

    // Delivers a house message locally, as if the server had sent it. The items are protobuf text
    // put inside Info, where house 9 is already the current one.
    static void Save(const std::string& items) {
        NetworkManager::Instance().FireEventLocal(CMD_HouseInfo,
                                                  FromText<S2C_HouseInfo>("Info { CurrentHouseId: 9 " + items + " }"));
    }

    void Show(int chapter = 1) { Manager().ShowRenderHouse(chapter); }

    /// A press, one move and a release, a frame each.
    void DragOnce(Vec2 from, Vec2 to) {
        // The whole distance comes as one move, so a drag is seen to be either taken or refused as
        // a whole.
        Input::FeedPointerDown(from);
        Step();
        Input::FeedPointerMove(to);
        Step();
        Input::FeedPointerUp(to);
        Step();
    }
};

TEST_F(HouseTest, TheSaveReplacesTheDefaultsWholeAndOnlyThisHousesFurnituresAreDrawn) {
    Show();
    // The window is listed although it has no skin, so the furnitures number four while three
    // slots are drawn.
    EXPECT_EQ(House().Furnitures(), (std::map<EFurnitureType, int>{{EFurnitureType::Sofa, 91},
                                                                   {EFurnitureType::Carpet, 95},
                                                                   {EFurnitureType::Window, 97},
                                                                   {EFurnitureType::Floor, 93}}));
    EXPECT_EQ(Worn(),
              (std::map<std::string, std::string>{{"floor", "fx/dot"}, {"carpet", "fx/dot"}, {"sofa", "fx/dot"}}));
    EXPECT_EQ(Playing(static_cast<int>(EFurnitureType::Sofa)), "sofa_a/idle");
    EXPECT_EQ(House().GetEffect(95)->Name(), "Spark");
    EXPECT_TRUE(House().GetTaskMount("mount_sofa"));
    // The mount is found by its node's name and starts switched off; a name the model lacks gives
    // an empty reference.
    EXPECT_FALSE(House().GetTaskMount("mount_sofa")->GetNode().ActiveSelf());
    EXPECT_FALSE(House().GetTaskMount("mount_none"));

    // The first save names another house's furniture, 96, which must be dropped. The second has an
    // entry for the house with nothing in it, which means an empty house and not the defaults.
    const std::pair<std::string, std::map<std::string, std::string>> saves[] = {
        {"HouseItems { HouseId: 9 Accessories: 92 Accessories: 96 }", {{"sofa", "fx/star"}}},
        {"HouseItems { HouseId: 9 }", {}},
    };
    for (const auto& [items, worn] : saves) {
        Save(items);
        // The manager keeps a house that is already shown, so it has to be released for the next
        // Show to build one from the new save.
        Manager().ReleaseHouseRender();
        Show();
        EXPECT_EQ(Worn(), worn) << items;
        EXPECT_FALSE(House().GetEffect(95)) << items;
    }
}

TEST_F(HouseTest, ASwapPlaysItsClipThenTheIdleTheSparkleAndTheHiddenSlotsFadingBack) {
    Show();
    const Ref<FurnitureSlot> carpet = House().GetFurnitureSlots(EFurnitureType::Carpet);
    const Ref<FurnitureSlot> sofa = House().GetFurnitureSlots(EFurnitureType::Sofa);
    int finished = 0;
    ASSERT_TRUE(House().AddFurniture(93, true, true, [&] { ++finished; }));
    EXPECT_TRUE(carpet->IsHidden());
    // Hiding shrinks a slot to a thousandth of its own scale: the sofa's 2 becomes 0.002.
    EXPECT_NEAR(sofa->GetNode().LocalScale().x, 0.002f, 1e-6f);
    EXPECT_EQ(Playing(static_cast<int>(EFurnitureType::Floor)), "floor_a/update");
    // The floor's clip lasts 0.5 seconds, so at 0.55 it has ended, but the settling time keeps the
    // others hidden until a little after 0.8.
    StepSeconds(0.55f);
    // Floors settle 0.3 seconds longer than one frame before the rest comes back.
    EXPECT_TRUE(carpet->IsHidden());
    // At 0.9 seconds the carpet and the sofa are back and the carpet's fadein of 0.3 has begun.
    // The callback waits for that to end, which it has by 1.25.
    StepSeconds(0.35f);
    EXPECT_FALSE(carpet->IsHidden());
    EXPECT_FALSE(sofa->IsHidden());
    // The sofa must return to the scale it had in the model, 2, and not to 1.
    EXPECT_EQ(sofa->GetNode().LocalScale(), Vec2(2));
    EXPECT_EQ(Playing(static_cast<int>(EFurnitureType::Carpet)), "carpet_a/fadein");
    EXPECT_EQ(finished, 0);
    StepSeconds(0.35f);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(House().IsEditing());

    // A sofa has a sparkle; the routine lasts as long as it, and the idle takes over the swap's track.
    ASSERT_TRUE(House().AddFurniture(91, true, true, [&] { ++finished; }));
    // The sofa's update ends at 0.4 seconds and its sparkle of 0.6 follows, so the routine is over
    // at about 1.0: not yet at 0.95, but surely at 1.15. The sparkle has a track of its own, so
    // that it plays together with the idle.
    StepSeconds(0.45f);
    EXPECT_EQ(Playing(static_cast<int>(EFurnitureType::Sofa)), "sofa_a/idle");
    EXPECT_EQ(Playing(static_cast<int>(EFurnitureType::Sofa) + HouseRender::BlingTrackOffset), "bling/sofa");
    StepSeconds(0.5f);
    EXPECT_EQ(finished, 1);
    StepSeconds(0.2f);
    EXPECT_EQ(finished, 2);

    // A refused furniture is answered with false, and its callback is never run.
    EXPECT_FALSE(House().AddFurniture(96, true, true, [&] { ++finished; })) << "another house's";
    EXPECT_EQ(finished, 2);
}

TEST_F(HouseTest, ANewSwapCancelsTheOneInProgressWithoutItsCallback) {
    Show();
    int first = 0, second = 0;
    House().AddFurniture(93, true, false, [&] { ++first; });
    // The floor's clip is 0.5 seconds long, so the second swap arrives in the middle of the first.
    StepSeconds(0.1f);
    House().AddFurniture(91, true, false, [&] { ++second; });
    // Three seconds outlast both swaps together, so a first callback that was merely late would be
    // caught here.
    StepSeconds(3);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    // The floor's swap hid the sofa and nothing showed it again; the sofa's own swap hides only the carpet.
    EXPECT_TRUE(House().GetFurnitureSlots(EFurnitureType::Sofa)->IsHidden());
    EXPECT_FALSE(House().GetFurnitureSlots(EFurnitureType::Carpet)->IsHidden());
}

TEST_F(HouseTest, ASwapWhoseClipIsMissingEndsAtOnce) {
    Show();
    int finished = 0;
    // sofa_b has no update clip; without one the swap would wait for ever.
    ASSERT_TRUE(House().AddFurniture(92, true, false, [&] { ++finished; }));
    // With no update clip to wait for, the idle starts within the call itself.
    EXPECT_EQ(Playing(static_cast<int>(EFurnitureType::Sofa)), "sofa_b/idle");
    // The carpet, hidden by the sofa's swap, is back after two frames. Its fadein of 0.3 seconds
    // is still to be played before the callback runs.
    Step(2);
    EXPECT_FALSE(House().GetFurnitureSlots(EFurnitureType::Carpet)->IsHidden());
    EXPECT_EQ(Playing(static_cast<int>(EFurnitureType::Carpet)), "carpet_a/fadein");
    StepSeconds(0.35f);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(House().IsEditing());

    // The saving of time holds for removal too: sofa_b has no clip to play, so the sofa is gone
    // and the callback has run before the call returns.
    ASSERT_TRUE(House().RemoveFurniture(EFurnitureType::Sofa, true, [&] { ++finished; }));
    EXPECT_EQ(finished, 2);
    EXPECT_EQ(Worn().count("sofa"), 0);
}

TEST_F(HouseTest, RemovingWithAnimationShowsTheFurnitureUntilItsClipHasPlayedOnTrackZero) {
    Show();
    int finished = 0;
    // No table was placed, so there is nothing to remove: the answer is false, and the count is
    // still 0 further down.
    EXPECT_FALSE(House().RemoveFurniture(EFurnitureType::Table, true, [&] { ++finished; }));
    ASSERT_TRUE(House().RemoveFurniture(EFurnitureType::Sofa, true, [&] { ++finished; }));
    // The leaving furniture plays its update clip on track 0 and not on the track of its type.
    EXPECT_EQ(Playing(0), "sofa_a/update");
    // Halfway through the clip of 0.4 seconds the sofa must still be drawn; at 0.5 it is gone and
    // the callback has run.
    StepSeconds(0.2f);
    EXPECT_EQ(Worn().count("sofa"), 1);
    EXPECT_EQ(finished, 0);
    StepSeconds(0.3f);
    EXPECT_EQ(Worn().count("sofa"), 0);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(House().GetFurniture(EFurnitureType::Sofa), 0);

    // Without animation the callback runs inside the call, and the effect that came with the
    // carpet goes at once.
    ASSERT_TRUE(House().RemoveFurniture(EFurnitureType::Carpet, false, [&] { ++finished; }));
    EXPECT_EQ(finished, 2);
    EXPECT_FALSE(House().GetEffect(95));
}

TEST_F(HouseTest, FurnituresWithOneSoundShareItUntilTheLastGoes) {
    Show();
    // Sounds are kept by name with a count of the furnitures using them, so two users of hum make
    // a single entry.
    ASSERT_EQ(House().Sounds().size(), 1u);
    EXPECT_EQ(House().Sounds().at("hum").second, 2); // the sofa's and the carpet's
    House().RemoveFurniture(EFurnitureType::Carpet, false);
    EXPECT_EQ(House().Sounds().at("hum").second, 1);
    // Sofa 92 hums like the 91 it replaces: one share is given back and one taken, so the count
    // stays 1.
    House().AddFurniture(92, false, false);
    EXPECT_EQ(House().Sounds().at("hum").second, 1);
    House().RemoveFurniture(EFurnitureType::Sofa, false);
    // With the last user gone the entry itself is removed, not left with a count of 0.
    EXPECT_TRUE(House().Sounds().empty());
}

TEST_F(HouseTest, ANameOfBlanksNamesNoEffectSoundOrClip) {
    Show();
    // The blanks are the values as the game reads them: the tab escaped in the table is a real one
    // here.
    for (const auto& [id, blank] : {std::pair(98, "   "), std::pair(99, " \t ")}) {
        ASSERT_TRUE(House().AddFurniture(id, false, false));
        EXPECT_FALSE(House().GetEffect(id)) << id;
        EXPECT_FALSE(House().Sounds().contains(blank)) << id;
        // A blank clip name gives a length of 0 and must leave the idle that is playing on the
        // track alone.
        EXPECT_EQ(House().PlayAnimation(blank, static_cast<int>(EFurnitureType::Sofa), false), 0) << id;
        EXPECT_EQ(Playing(static_cast<int>(EFurnitureType::Sofa)), "sofa_b/idle") << id;
    }
    // Both sofa 91 and the carpet hummed. The blank sofa gave back the first share and added no
    // entry of its own.
    EXPECT_EQ(House().Sounds().size(), 1u); // the carpet's hum alone
    // Removing a furniture whose sound is blank must not take anything from the carpet's hum.
    House().RemoveFurniture(EFurnitureType::Sofa, false);
    EXPECT_EQ(House().Sounds().size(), 1u);
}

TEST_F(HouseTest, TheRevealGoesFromTheFirstLookToThePresentOneStepByStep) {
    // The saved look differs from the defaults in two ways: sofa 92 stands in for 91, and there is
    // no carpet. The reveal has to show both changes.
    Save("HouseItems { HouseId: 9 Accessories: 92 Accessories: 93 }");
    Show();
    ASSERT_EQ(Worn(), (std::map<std::string, std::string>{{"floor", "fx/dot"}, {"sofa", "fx/star"}}));
    Coroutine reveal = Coroutine::Start(&House(), House().PlayRevealAnimation());
    Step();
    // The defaults first, the carpet among them.
    EXPECT_EQ(Worn(),
              (std::map<std::string, std::string>{{"floor", "fx/dot"}, {"carpet", "fx/dot"}, {"sofa", "fx/dot"}}));
    // The first reveal step waits 0.5 seconds and concerns the sofa; the second waits 0.2 and
    // concerns the carpet and the window. At 0.55 the reveal is thus between its two steps.
    StepSeconds(0.55f);
    // The sofa has become the saved one; the carpet, placed no more, plays its default's clip (none here).
    EXPECT_EQ(Worn().at("sofa"), "fx/star");
    EXPECT_EQ(Worn().at("carpet"), "fx/dot");
    EXPECT_TRUE(reveal.IsRunning());
    // The two waits add up to 0.7 seconds, so by 0.8 the reveal has ended and the carpet, which
    // the save does not hold, is taken away.
    StepSeconds(0.25f);
    EXPECT_FALSE(reveal.IsRunning());
    EXPECT_EQ(Worn(), (std::map<std::string, std::string>{{"floor", "fx/dot"}, {"sofa", "fx/star"}}));
}

TEST_F(HouseTest, TheManagerKeepsAShownHouseReplacesAnotherAndShowsAPictureWithoutOne) {
    Manager().RefreshHouseRender(); // chapter 0 counts as chapter 1
    const Ref<HouseRender> first = Manager().HouseRender;
    ASSERT_TRUE(first);
    // 540 pixels between the edge points on a 1080-pixel screen: twice the size.
    EXPECT_NEAR(first->GetNode().LocalScale().x, 2, 1e-4f);
    Manager().UpdateRenderPosition({1.5f, 0});
    // This sofa is not in the save. Finding it again after Show(2) proves that the same house was
    // kept, as a rebuilt one would have 91.
    first->AddFurniture(92, false, false);
    Show(2);
    EXPECT_EQ(Manager().HouseRender, first);
    EXPECT_EQ(first->GetNode().LocalPosition(), Vec2(1.5f, 0));
    EXPECT_EQ(first->GetFurniture(EFurnitureType::Sofa), 92);

    Show(4);
    // The old house has gone by the end of a frame, and the reference held to it then reads as
    // empty.
    Step();
    EXPECT_FALSE(first);
    EXPECT_EQ(Manager().HouseRender->houseId, 8);
    EXPECT_EQ(Manager().HouseRender->GetNode().LocalScale(), Vec2(1)) << "1200 pixels is wider than the screen";
    // The controller has a reference of its own, which must follow the manager's when the house is
    // replaced.
    EXPECT_EQ(Manager().Controller->HouseRender, Manager().HouseRender);

    Show(3);
    EXPECT_FALSE(Manager().HouseRender);
    EXPECT_EQ(Manager().ImagePath(), "Pictures/none");
    EXPECT_TRUE(Manager().bgCanvas->GetNode().ActiveSelf());
    // Going back to a chapter with a house must both clear the picture's path and switch its
    // canvas off.
    Show(1);
    EXPECT_EQ(Manager().ImagePath(), "");
    EXPECT_FALSE(Manager().bgCanvas->GetNode().ActiveSelf());

    // Capturing starts before the failing chapter is shown, so that the message naming the missing
    // template is caught.
    const LogCapture log;
    Show(5);
    EXPECT_FALSE(Manager().HouseRender) << "a model that does not exist";
    EXPECT_TRUE(log.Contains("Houses/Missing"));
    // No chapter has the id 99; the manager then simply shows no house.
    Show(99);
    EXPECT_FALSE(Manager().HouseRender);

    Show(1);
    // The house is moved first, so that its return to 0 on hiding can be seen. It is hidden with
    // the manager's node and not released.
    Manager().UpdateRenderPosition({1, 0});
    Manager().SetRenderVisible(false);
    EXPECT_EQ(House().GetNode().LocalPosition(), Vec2(0));
    EXPECT_FALSE(Manager().GetNode().ActiveSelf());
}

TEST_F(HouseTest, APictureShownBeforeTheManagerStartsStaysShown) {
    // Home may show a chapter in the frame that makes the scene, before its components have started.
    Reboot();
    // No step may come between building the scene and showing the picture, or the components would
    // have started already.
    Build(Scene);
    Manager().ShowRenderHouse(3);
    // The manager starts during this step and must not clear or hide the picture that was asked
    // for before.
    Step();
    EXPECT_EQ(Manager().ImagePath(), "Pictures/none");
    EXPECT_TRUE(Manager().bgCanvas->GetNode().ActiveSelf());
}

TEST_F(HouseTest, TheDragStopsWhereAnEdgePointWouldComeWithinTheMargin) {
    Show(4); // 1200 pixels wide on a screen of 1080: 60 to spare on either side, 40 beyond the margin
    const Ref<Node> house = Manager().HouseRender->GetNode();
    // The house's edges begin at screen x -60 and 1140. A drag is allowed while the left one stays
    // at or below -20 and the right one at or above 1100; 100 pixels make one unit.
    const float middle = Screen::Height() / 2;
    DragOnce({500, middle}, {530, middle});
    EXPECT_NEAR(house->LocalPosition().x, 0.3f, 1e-3f);
    // The left edge is at -30 after the first drag. Fifteen pixels more would bring it too far in,
    // and the move is refused whole, not shortened to fit.
    DragOnce({530, middle}, {545, middle}); // the left edge would be at screen x -15
    EXPECT_NEAR(house->LocalPosition().x, 0.3f, 1e-3f);
    DragOnce({530, middle}, {540, middle}); // at -20 exactly
    EXPECT_NEAR(house->LocalPosition().x, 0.4f, 1e-3f);
    // With the house 40 pixels to the right, its right edge is at 1180. Moving 140 to the left
    // would put it at 1040, short of 1100.
    DragOnce({540, middle}, {400, middle}); // a long way left: the right edge stops it
    EXPECT_NEAR(house->LocalPosition().x, 0.4f, 1e-3f);
    // From 1180, 80 pixels to the left gives 1100, which is still allowed; the house goes from 0.4
    // to -0.4.
    DragOnce({540, middle}, {460, middle}); // the right edge at 1100 exactly
    EXPECT_NEAR(house->LocalPosition().x, -0.4f, 1e-3f);

    // A press on a button is the button's; a drag begun on the house goes on over one.
    BuildUi(R"(<Node name="Button" size="200 200" pos="0 0"><Image/><Button/></Node>)");
    Step();
    const Vec2 onButton = CenterOf("Button");
    DragOnce(onButton, onButton + Vec2(40, 0));
    EXPECT_NEAR(house->LocalPosition().x, -0.4f, 1e-3f);
    // The button reaches 100 pixels either side of its centre, so the press falls 40 outside it.
    // The 60 pixels of the drag take the house from -0.4 to 0.2.
    DragOnce(onButton - Vec2(140, 0), onButton - Vec2(80, 0)); // ends over the button's left side
    EXPECT_NEAR(house->LocalPosition().x, 0.2f, 1e-3f);
}

TEST_F(HouseTest, AHouseInAFormMatchesTheSceneOrElseFillsTheScreenWidth) {
    // The form's edge points lie 200 pixels apart, and its graphic starts with an alpha of 0,
    // which the component has to raise.
    const auto form = [] {
        return BuildUi(R"(<Node name="Form" size="400 400"><HouseInUI houseId="9" uiLeftPoint="@L" uiRightPoint="@R"
                                                                        backImage="@Back"/>
          <Node name="Back"><Image/></Node>
          <Node name="Graphic"><SkeletonAnimation skeleton="Houses/TestRig"/><CanvasGroup alpha="0"/></Node>
          <Node name="L" pos="-100 0"/><Node name="R" pos="100 0"/></Node>)");
    };
    Save("HouseItems { HouseId: 9 Accessories: 92 }");
    // No house is shown in the scene yet, so the form has none to match and takes the screen's
    // width.
    Ref<Node> alone = form();
    Step();
    // 200 pixels across: as wide as the screen.
    EXPECT_NEAR(alone->LocalScale().x, Screen::Width() / 200, 1e-3f);
    const Ref<HouseInUI> inUi = alone->GetComponent<HouseInUI>();
    // The form reads the same save as the scene's house, so the defaults are replaced here too.
    EXPECT_EQ(inUi->Furnitures(), (std::map<EFurnitureType, int>{{EFurnitureType::Sofa, 92}}));
    EXPECT_EQ(inUi->canvasGroup->Alpha(), 1);
    EXPECT_EQ(NodeAt("Form/Back")->Size(), Screen::Size() * 2.0f);
    alone->Destroy();

    // The scene now shows house 8 while the form has house 9: the widths are matched even though
    // the houses differ.
    Show(4);
    const Ref<Node> matched = form();
    Step();
    // The scene's house spans 1200 pixels.
    EXPECT_NEAR(matched->LocalScale().x, 1200.0f / 200, 1e-3f);
}

TEST_F(HouseTest, TheStorysParlourKeepsItsOwnSizeWhateverHouseHomeShows) {
    // Home shows another chapter's house, whose edge points lie 1200 pixels apart.
    Show(4);
    const Ref<Node> parlour =
        BuildUi(R"(<Node name="Story" anchor="stretch"><Node use="Plot/FurnishedParlour"/></Node>)");
    // The room gets two frames in which it could take on the scene's width, as the form above did,
    // before its size is checked.
    Step(2);
    const Ref<HouseInUI> room = parlour->GetComponentInChildren<HouseInUI>();
    ASSERT_TRUE(room);
    EXPECT_EQ(room->GetNode().LocalScale().x, 1);
}

} // namespace
} // namespace Testing
