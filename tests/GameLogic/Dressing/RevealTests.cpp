// The reveals that end a chapter, on the game's own house 1 and character 1: the order of their steps, how long they
// last, that they hand back only once closed, and that a missing render never keeps a chapter in its reveal.

#include "GameLogic/Dressing/DressUp/UIReveal.h"
#include "GameLogic/Dressing/GameTask/GTaskMgr.h"
#include "GameLogic/Dressing/House/HouseRenderMgr.h"
#include "GameLogic/Dressing/Human/HumanRenderMgr.h"
#include "GameLogic/Mediator/DressTaskMediator.h"
#include "GameProto/Network/NetworkManager.h"
#include "Platform/Animation/SkeletonAnimation.h"
#include "Platform/Scene/Scene.h"
#include "Support/GameLogic/LocalServerTest.h"
#include "Support/GameLogic/UiTest.h"

#include <map>
#include <set>

namespace Testing {
namespace {

// Both managers sit on the layer that the dress camera's mask names; if one of these numbers
// changes, the others must follow.
constexpr std::string_view Stage = R"(<Node name="Stage">
  <Node name="CameraGroup"><CameraGroup dressCamera="@DressCamera"/>
    <Node name="DressCamera"><Camera depth="-1" background="#f0dcb8" cullingMask="25"/></Node></Node>
  <Node name="HouseRenderMgr" layer="25"><HouseRenderMgr/></Node>
  <Node name="HumanRenderMgr" layer="25"><HumanRenderMgr renderRoot="@Root"/><Node name="Root" pos="0 -6.4"/></Node>
</Node>)";

/// A chapter row of character 1, with house 1 unless it is the character's alone.
std::string Chapter(int id, EDressChapterType type) {
    // A chapter of the character alone gets studio 0, meaning no house. The doubled braces are
    // literal ones for the formatter, and only the single pairs take values.
    const bool house = type != EDressChapterType::Human;
    return fmt::format(R"({{"Id": {}, "NextChapterId": 0, "FirstTaskGroup": 1, "ChapterType": {}, "ModelId": 1,
        "InitShowModel": true, "StudioId": {}, "RewardCounter": {{"Diamond": 50}},
        "RewardGoods": [], "StartPlotId": 0, "EndPlotId": 0}})",
                       id, static_cast<int>(type), house ? 1 : 0);
}

// Delivers a reply to the game's own listeners as if it had arrived, so a test sets up saved state
// without any exchange with a server.
template <class Reply>
void Push(RouteType route, const std::string& text) {
    NetworkManager::Instance().FireEventLocal(route, FromText<Reply>(text));
}

// Opens a reveal on a prepared chapter and measures it in game time. The clock moves only inside
// `RunOut`, so frames stepped elsewhere are not counted, and a test that plays more than one
// reveal has to set `finished` and `clock` back to 0 in between.
class Reveal : public UiTest {
protected:
    Reveal() { Enter(1); }

    /// The chapter waits for its reveal; the room and the character are those of its finished tasks. Without
    /// `withRenders` the scene has neither.
    void Enter(int chapterId, bool withRenders = true) {
        // The saved state goes in before the scene is built, so that the renders made by the
        // refreshes below find their chapter, clothes and furniture already there.
        Push<S2C_DressTaskInfo>(CMD_DressTaskInfo,
                                fmt::format("TaskInfo {{ CurChapterId: {} CurChapterState: ChapterState_Reveal "
                                            "BeautyModelState: SceneModelState_Show }}",
                                            chapterId));
        Push<S2C_HumanInfo>(CMD_HumanInfo, "Info { CurrentHumanId: 1 HumanModelState: SceneModelState_Show "
                                           "HumanItems { HumanId: 1 Accessories: 1003 Accessories: 1008 "
                                           "Accessories: 1010 } }");
        // The sofa 1008 and the other pieces are in place, but no rubbish and no hole: those can
        // only show in the room's first look.
        Push<S2C_HouseInfo>(CMD_HouseInfo, "Info { CurrentHouseId: 1 HouseItems { HouseId: 1 Accessories: 1004 "
                                           "Accessories: 1005 Accessories: 1006 Accessories: 1007 Accessories: 1008 "
                                           "Accessories: 1011 } }");
        // The state alone is pushed. The scene is empty only if a reboot came before, as
        // `WriteChapters` does, for nothing here removes a stage that is already built.
        if (!withRenders)
            return;
        Build(Stage);
        Step();
        HouseRenderMgr::Instance()->RefreshHouseRender();
        HumanRenderMgr::Instance()->RefreshHumanRender();
        Step();
    }
    /// Chapters of these types, 1 and 2, with chapter 1's tasks, and a human task in chapter 2 when asked.
    void WriteChapters(EDressChapterType first, EDressChapterType second, bool secondDressesTheCharacter) {
        // Replaces the chapter table whole, so only chapters 1 and 2 exist until it is written
        // again.
        WriteAsset(TablePath("TbDressTaskChapter"),
                   FillRows("TbDressTaskChapter", "[" + Chapter(1, first) + "," + Chapter(2, second) + "]"));
        if (secondDressesTheCharacter)
            WriteAsset(TablePath("TbDressTask"),
                       FillRows("TbDressTask", R"([{"Id": 201, "ChapterId": 2, "TaskGroup": 1, "TaskType": 2,
                                                  "TaskExtend": 104}])"));
        // The tables count from the next run, and the reboot takes the scene with it, so a call of
        // `Enter` has to follow.
        Reboot();
    }

    // Both accessors dereference without asking, so they are only for tests whose scene has its
    // renders.
    static HumanRender& Human() { return *HumanRenderMgr::Instance()->HumanRender(); }
    static HouseRender& House() { return *HouseRenderMgr::Instance()->HouseRender; }
    /// "DefaultSkin" for the model's first look, "HumanSkin" for what it wears.
    static std::string Look() { return Human().skeletonAnimation->GetSkeleton().Skin()->Name(); }
    // "RevealSkin" while the room plays its reveal, "HouseSkin" for what is placed.
    static std::string HouseLook() { return House().skeletonAnimation->GetSkeleton().Skin()->Name(); }
    // A node that is missing counts as not shown, so the checks can run before a form has opened
    // and after it has closed. A node that is switched on under a hidden parent does not count as
    // shown either.
    static bool Shows(std::string_view path) {
        const Ref<Node> node = Scene::Find(path, Inactive::Include);
        return node && node->ActiveInHierarchy();
    }
    // Expected times are worked out from the clips themselves, so a longer clip moves the
    // expectation with it. The clip has to exist, as the result of the search is used unchecked.
    static float Length(std::string_view skeleton, std::string_view animation) {
        return SkeletonData::Load(skeleton)->FindAnimation(animation)->duration;
    }

    /// The finish callback, which notes when it ran and whether its form was still open then.
    template <class Data>
    Data Finish(EUIFormType form) {
        // Counts the calls instead of setting a flag, so a second hand-back shows as 2. It holds
        // the fixture by pointer and must not be called after the test.
        return Data::GetData([this, form] {
            ++finished;
            finishedAt = clock;
            openWhenFinished = UIExtension::HasUIForm(form);
        });
    }
    /// Steps until the callback ran, calling `each` after every frame with the seconds since the form opened.
    void RunOut(const std::function<void(float)>& each = {}, float limit = 20) {
        // Returns at once if the callback has already run. The callback comes inside the step,
        // before the clock moves on, so `finishedAt` is one frame behind the time that `each` gets
        // for that same frame. The limit ends a reveal that never hands back.
        while (!finished && clock < limit) {
            Step();
            clock += FrameSeconds;
            if (each)
                each(clock);
        }
    }

    int finished = 0;
    float clock = 0;
    float finishedAt = 0;
    // Starts as true, so a callback that never ran fails the check that the form had closed.
    bool openWhenFinished = true;
};

/// The first time at which `happens` held, as the frames go by.
struct FirstTime {
    // Empty until the first hit; later hits leave it alone, so it can be fed every frame.
    std::optional<float> at;
    void Note(float now, bool happens) {
        if (happens && !at)
            at = now;
    }
};

TEST_F(Reveal, TheCharacterFadesToItsFirstLookIsCoveredWhileItChangesAndHandsBackOnceClosed) {
    // The character wears the chosen look before the reveal, which is why the test has to see the
    // first look before it looks for the chosen one.
    EXPECT_EQ(Look(), "HumanSkin");
    UIExtension::OpenUIForm(EUIFormType::UIHumanReveal, Finish<UIHumanRevealData>(EUIFormType::UIHumanReveal));
    Step();
    ASSERT_TRUE(UIExtension::HasUIForm(EUIFormType::UIHumanReveal));
    const float show = Length("Dress/RevealCover", "show"), end = Length("Dress/RevealCover", "end");
    ASSERT_GT(show, 0);
    ASSERT_GT(end, 0);

    FirstTime defaultLook, covered, currentLook, sparkle;
    bool currentUnderCover = false;
    RunOut([&](float now) {
        defaultLook.Note(now, Look() == "DefaultSkin");
        covered.Note(now, Shows("UIHumanReveal(Clone)/Cover/Cloud"));
        // Waits for the first look; otherwise the look worn at the opening would be noted in the
        // very first frame.
        if (defaultLook.at)
            currentLook.Note(now, Look() == "HumanSkin");
        sparkle.Note(now, Shows("UIHumanReveal(Clone)/Cover/Bling"));
        if (covered.at && !currentLook.at)
            currentUnderCover = currentUnderCover || Look() == "HumanSkin";
    });
    // Two and a half frames of play, since each change is only seen at the end of a frame and the
    // steps of a reveal follow one another across frames.
    constexpr float Frame = 2.5f * FrameSeconds;
    ASSERT_TRUE(defaultLook.at && covered.at && currentLook.at && sparkle.at);
    EXPECT_NEAR(*defaultLook.at, 0.3f, Frame) << "behind the full fade";
    // The cover gathers 0.8 seconds after the first look appears, so 1.1 seconds after the
    // opening.
    EXPECT_NEAR(*covered.at, 0.3f + 0.3f + 0.5f, Frame);
    EXPECT_FALSE(currentUnderCover) << "the first look stays on while the cover gathers";
    EXPECT_NEAR(*currentLook.at, *covered.at + show + 0.3f, Frame) << "the new look comes at the start of \"end\"";
    EXPECT_NEAR(*sparkle.at, *currentLook.at + end, Frame);
    // The new look is held for three seconds after the sparkle before the form closes and hands
    // back.
    EXPECT_NEAR(finishedAt, *sparkle.at + 3, Frame);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(openWhenFinished) << "the form has closed before the chapter goes on";
    EXPECT_EQ(Look(), "HumanSkin");
    // One more second shows that the callback is not run again after the close.
    StepSeconds(1);
    EXPECT_EQ(finished, 1);
}

TEST_F(Reveal, ChapterOneShowsTheRoomComeRightThenTheCharacterChangeWithItsClip) {
    const Ref<Node> model = Human().GetNode();
    UIExtension::OpenUIForm(EUIFormType::UIHouseReveal, Finish<UIHouseRevealData>(EUIFormType::UIHouseReveal));
    FirstTime roomDone, characterBack, changing, currentLook, hearts;
    bool hiddenDuringRoom = false, roomRevealed = false;
    RunOut([&](float now) {
        // The room starts in "HouseSkin" and ends in it, so the end is only looked for once
        // "RevealSkin" has been seen.
        roomRevealed = roomRevealed || HouseLook() == "RevealSkin";
        if (roomRevealed)
            roomDone.Note(now, HouseLook() == "HouseSkin");
        if (roomRevealed && !roomDone.at)
            hiddenDuringRoom = hiddenDuringRoom || !model->ActiveInHierarchy();
        // Both conditions are needed: the character must be back in the scene, and in the first
        // look, not already in the chosen one.
        if (roomDone.at)
            characterBack.Note(now, model->ActiveInHierarchy() && Look() == "DefaultSkin");
        const TrackEntry* playing = Human().skeletonAnimation->State().GetCurrent(0);
        changing.Note(now, playing && playing->animation->name == "idle_change");
        // The chosen look counts only once the change clip has begun, since the character also
        // wears it before the reveal.
        if (changing.at)
            currentLook.Note(now, Look() == "HumanSkin");
        hearts.Note(now, static_cast<bool>(Scene::Find("effect_dressup_end")));
    });
    ASSERT_TRUE(roomRevealed) << "the room starts from its first look";
    ASSERT_TRUE(roomDone.at && characterBack.at && changing.at && currentLook.at && hearts.at);
    EXPECT_TRUE(hiddenDuringRoom) << "the character is away while the room changes";
    constexpr float Frame = 2.5f * FrameSeconds;
    // The first look stands for half a second before the change clip starts.
    EXPECT_NEAR(*changing.at, *characterBack.at + 0.5f, Frame);
    const float change = Human().GetAnimationDuration("idle_change");
    ASSERT_GT(change, 0);
    EXPECT_NEAR(*currentLook.at, *changing.at + change, Frame) << "the clip ends in the new look";
    EXPECT_NEAR(*hearts.at, *changing.at + change, Frame);
    // The end comes 4.5 seconds after the hearts appear: 1.5 seconds, and then the same hold of
    // three as in the other reveals.
    EXPECT_NEAR(finishedAt, *hearts.at + 1.5f + 3, Frame);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(openWhenFinished);
    EXPECT_FALSE(Scene::Find("effect_dressup_end")) << "the hearts have gone";
    EXPECT_TRUE(model->ActiveInHierarchy());
    // The sofa is still the one that `Enter` saved, though the room went through its first look on
    // the way.
    EXPECT_EQ(House().GetFurniture(EFurnitureType::Sofa), 1008) << "the reveal changes nothing that is placed";
}

TEST_F(Reveal, EveryFirstLookIsMarkedBeforeAndWhatWasChosenAfter) {
    // A player who sees the first looks again must not take them for the choices undone: the room's first look is an
    // old photograph under "Before", without the light of the window chosen since, and the character's first look
    // has its tag over its head; what was chosen is marked once it is on: the room, or the character when its change
    // follows the room's. "Before" stands over the first look alone, never over a room that is being mended.
    for (const EUIFormType form : {EUIFormType::UIHouseReveal, EUIFormType::UIHumanReveal}) {
        SCOPED_TRACE(static_cast<int>(form));
        // Without the reset the second form would not be played at all, as `RunOut` stops as soon
        // as `finished` is set.
        finished = 0;
        clock = 0;
        const std::string root = form == EUIFormType::UIHouseReveal ? "UIHouseReveal(Clone)" : "UIHumanReveal(Clone)";
        if (form == EUIFormType::UIHouseReveal)
            UIExtension::OpenUIForm(form, Finish<UIHouseRevealData>(form));
        else
            UIExtension::OpenUIForm(form, Finish<UIHumanRevealData>(form));
        const Ref<Node> model = Human().GetNode();
        // Problems are gathered over the whole run and reported together with their times, instead
        // of one failed check for each frame.
        std::vector<std::string> faults;
        FirstTime roomBefore, roomAfter, lookBefore, lookAfter;
        bool sparkled = false;
        // The wait of the first step is how long the untouched first look stands before the
        // mending begins.
        const float firstLook = House().revealConfigs.front().waitTime;
        RunOut([&](float now) {
            // The marks go away with the form while the looks stay on, so frames after the close
            // would be reported wrongly.
            if (!UIExtension::HasUIForm(form))
                return;
            const bool before = Shows(root + "/Room/Before/Ribbon"), after = Shows(root + "/Room/After/Ribbon");
            roomBefore.Note(now, before);
            roomAfter.Note(now, after);
            const bool firstLookOn = HouseLook() == "RevealSkin" && now < firstLook;
            if (firstLookOn && (!before || after))
                faults.push_back(fmt::format("{:.2f}s: the room's first look is not marked before", now));
            // The ribbon may take 0.3 seconds to fade once the mending begins, and two frames are
            // allowed on top.
            if (before && now > firstLook + 0.3f + 2 * FrameSeconds)
                faults.push_back(fmt::format("{:.2f}s: the room being mended is still marked before", now));
            // The light hangs under its own root and not in the skin, so it has to be checked
            // apart from the look. An active root without children shows nothing.
            const Ref<Node> light = House().EffectRoot;
            if (HouseLook() == "RevealSkin" && light->ActiveInHierarchy() && light->ChildCount() > 0)
                faults.push_back(fmt::format("{:.2f}s: the first look shows the light of the window chosen", now));
            const bool tagBefore = Shows(root + "/Look/Before"), tagAfter = Shows(root + "/Look/After");
            if (before && (roomAfter.at || tagBefore || tagAfter))
                faults.push_back(fmt::format("{:.2f}s: the mended room is still marked before", now));
            if (after && tagAfter)
                faults.push_back(fmt::format("{:.2f}s: \"After\" shows twice", now));
            lookBefore.Note(now, tagBefore);
            lookAfter.Note(now, tagAfter);
            if (model->ActiveInHierarchy() && Look() == "DefaultSkin" && (!tagBefore || tagAfter))
                faults.push_back(fmt::format("{:.2f}s: the character's first look is not marked before", now));
            // Stays true once set. The cover's sparkle marks the change in the character's reveal
            // and the hearts in the room's, and from then on the new look must carry its tag.
            sparkled = sparkled || Shows(root + "/Cover/Bling") || Scene::Find("effect_dressup_end");
            if (sparkled && Look() == "HumanSkin" && (!tagAfter || tagBefore))
                faults.push_back(fmt::format("{:.2f}s: the character's new look is not marked after", now));
        });
        EXPECT_EQ(finished, 1);
        EXPECT_TRUE(faults.empty()) << fmt::format("{}", fmt::join(faults, "\n"));
        ASSERT_TRUE(lookBefore.at && lookAfter.at);
        EXPECT_LT(*lookBefore.at, *lookAfter.at);
        if (form == EUIFormType::UIHouseReveal) {
            ASSERT_TRUE(roomBefore.at);
            // The clock reads one frame after the first step and two after the second, so the
            // ribbon has to be there in the very first frame.
            EXPECT_LT(*roomBefore.at, 2 * FrameSeconds) << "from the moment the room jumps to its first look";
            EXPECT_FALSE(roomAfter.at) << "chapter 1's character changes next, and its tag says it";
            // The light is put away for the first look only, so at the end its root must be on
            // again and have something under it.
            EXPECT_GT(House().EffectRoot->ChildCount(), 0);
            EXPECT_TRUE(House().EffectRoot->ActiveInHierarchy()) << "the window's light is back";
        }
        EXPECT_EQ(Look(), "HumanSkin");
        EXPECT_EQ(HouseLook(), "HouseSkin");
    }
}

TEST_F(Reveal, TheCleanedRubbishAndHoleLeaveTheRoomAtTheirOwnSteps) {
    // House 1's steps: the rubbish once the first look has been seen, the hole 0.9 seconds later, each leaving with
    // its 0.8-second clip; neither is placed any more, and the room shows them only in its first look.
    ASSERT_EQ(House().GetFurniture(EFurnitureType::Trash), 0);
    ASSERT_EQ(House().GetFurniture(EFurnitureType::Hole), 0);
    const float leave = Length("Houses/House1Rig", "rubbish/update");
    const float firstLook = House().revealConfigs.front().waitTime;
    EXPECT_GE(firstLook, 1) << "long enough to see the room as it was";
    // Both clips last equally long, so one length serves for the rubbish and for the hole in the
    // sums below.
    ASSERT_NEAR(leave, Length("Houses/House1Rig", "hole/update"), 1e-4f);
    const auto shows = [](std::string_view slot) {
        const Skeleton& skeleton = House().skeletonAnimation->GetSkeleton();
        return skeleton.AttachmentOf(skeleton.Data().FindSlot(slot)) != nullptr;
    };
    UIExtension::OpenUIForm(EUIFormType::UIHouseReveal, Finish<UIHouseRevealData>(EUIFormType::UIHouseReveal));
    FirstTime start, roomDone;
    std::map<std::string, FirstTime> gone;
    std::set<std::string> shownAtStart, back;
    RunOut([&](float now) {
        const bool revealing = HouseLook() == "RevealSkin";
        start.Note(now, revealing);
        // Comes after the start has been noted, for the room also wears its other skin before the
        // reveal.
        if (start.at)
            roomDone.Note(now, !revealing);
        // Looks at the slots only during the reveal, as they are empty in the placed room before
        // and after it.
        if (!revealing || roomDone.at)
            return;
        for (const std::string slot : {"trash", "stain1", "dust1", "hole"}) {
            // The comparison is exact on purpose: in the frame where the start is noted, both are
            // the same stored number, so this holds in that frame alone.
            if (now == *start.at && shows(slot))
                shownAtStart.insert(slot);
            gone[slot].Note(now, !shows(slot));
            // A slot that fills again after it was first seen empty means that the swept things
            // came back in a later step.
            if (gone[slot].at && shows(slot))
                back.insert(slot);
        }
    });
    ASSERT_TRUE(start.at && roomDone.at);
    EXPECT_EQ(shownAtStart, (std::set<std::string>{"trash", "stain1", "dust1", "hole"})) << "the shabby first look";
    EXPECT_TRUE(back.empty()) << "what was swept away stays away";
    constexpr float Frame = 2.5f * FrameSeconds;
    for (const std::string slot : {"trash", "stain1", "dust1"}) {
        SCOPED_TRACE(slot);
        ASSERT_TRUE(gone[slot].at);
        // A thing leaves its slot when its clip ends, not when its step begins: with a clip of 0.8
        // seconds, that long after the first look is over.
        EXPECT_NEAR(*gone[slot].at - *start.at, firstLook + leave, Frame);
    }
    ASSERT_TRUE(gone["hole"].at);
    // One step later than the rubbish: 0.9 + 0.8 = 1.7 seconds after the first look.
    EXPECT_NEAR(*gone["hole"].at - *start.at, firstLook + 0.9f + leave, Frame);
    // The last step begins three intervals after the first, so the room is done 3 × 0.9 + 0.8 =
    // 3.5 seconds after the first look.
    EXPECT_NEAR(*roomDone.at - *start.at, firstLook + 3 * 0.9f + leave, Frame) << "the sofa and carpet end it";
    EXPECT_FALSE(shows("trash"));
    EXPECT_FALSE(shows("hole"));
}

TEST_F(Reveal, LaterChaptersCoverTheCharacterOnlyWhenTheyDressedIt) {
    // The case without a human task has to come first: the task table written for the other one is
    // not put back by `WriteChapters`.
    for (const bool dressed : {false, true}) {
        SCOPED_TRACE(dressed);
        WriteChapters(EDressChapterType::Mix, EDressChapterType::Mix, dressed);
        Enter(2);
        // Whether the character is covered is decided by the tasks of the current chapter: both
        // chapters are of the mixed type, and only the added task 201 differs.
        EXPECT_EQ(UIHouseReveal::NeedOtherReveal(), dressed);
        finished = 0;
        clock = 0;
        UIExtension::OpenUIForm(EUIFormType::UIHouseReveal, Finish<UIHouseRevealData>(EUIFormType::UIHouseReveal));
        FirstTime roomDone, covered, sparkle, roomAfter;
        bool roomRevealed = false;
        RunOut([&](float now) {
            roomRevealed = roomRevealed || HouseLook() == "RevealSkin";
            // As the room wears "HouseSkin" before the reveal as well, the end is noted only after
            // the first look has been on.
            if (roomRevealed)
                roomDone.Note(now, HouseLook() == "HouseSkin");
            covered.Note(now, Shows("UIHouseReveal(Clone)/Role/Cover/Cloud"));
            sparkle.Note(now, Shows("UIHouseReveal(Clone)/Role/Cover/Bling"));
            roomAfter.Note(now, Shows("UIHouseReveal(Clone)/Room/After/Ribbon"));
        });
        ASSERT_TRUE(roomDone.at);
        // "After" is said once: over the room when it alone changed, else over the character.
        EXPECT_EQ(roomAfter.at.has_value(), !dressed);
        EXPECT_FALSE(Scene::Find("effect_dressup_end", Inactive::Include)) << "chapter 1's change only";
        constexpr float Frame = 2.5f * FrameSeconds;
        if (!dressed) {
            EXPECT_FALSE(covered.at);
            // With no one else to change, the three seconds of holding start as soon as the room
            // is done.
            EXPECT_NEAR(finishedAt, *roomDone.at + 3, Frame) << "the room, then the hold";
            continue;
        }
        ASSERT_TRUE(covered.at && sparkle.at);
        // The character's part as it follows the room: half a second of waiting, the cover
        // gathering, 0.3 seconds under it, and the cover clearing. There is no fade to a first
        // look here, unlike in the reveal of the character alone.
        const float part = 0.5f + Length("Dress/RevealCover", "show") + 0.3f + Length("Dress/RevealCover", "end");
        EXPECT_NEAR(*sparkle.at - *roomDone.at, part, Frame);
        EXPECT_NEAR(finishedAt, *sparkle.at + 3, Frame);
        EXPECT_EQ(Look(), "HumanSkin");
        EXPECT_FALSE(openWhenFinished);
    }
}

TEST_F(Reveal, TheCongratulationLeadsThroughTheRevealOfItsTypeToTheReward) {
    // `reveal` is the form expected for the type: a chapter of the character alone gets its own,
    // while the mixed and the house type share the room's.
    struct Case {
        EDressChapterType type;
        bool withRenders;
        EUIFormType reveal;
    };
    for (const Case& c : {Case{EDressChapterType::Human, true, EUIFormType::UIHumanReveal},
                          Case{EDressChapterType::Mix, true, EUIFormType::UIHouseReveal},
                          // Without the scene's renders a reveal has nothing to show, and the chapter goes on.
                          Case{EDressChapterType::Human, false, EUIFormType::UIHumanReveal},
                          Case{EDressChapterType::House, false, EUIFormType::UIHouseReveal}}) {
        SCOPED_TRACE(fmt::format("type {} renders {}", static_cast<int>(c.type), c.withRenders));
        WriteChapters(c.type, EDressChapterType::Mix, false);
        // The reboot in `WriteChapters` has cleared the scene, so without renders neither manager
        // has anything to show.
        Enter(1, c.withRenders);
        GTaskMgr::StartChapterReveal();
        StepSeconds(0.5f);
        ASSERT_TRUE(UIExtension::HasUIForm(EUIFormType::UIChapterReveal));
        // The congratulation stays until it is tapped, and the tap closes it and opens the reveal.
        Tap("UIChapterReveal(Clone)/Body");
        Step(2);
        EXPECT_FALSE(UIExtension::HasUIForm(EUIFormType::UIChapterReveal));
        // Only checked with renders, since without them the reveal may already be over by now. The
        // chapter must not move on while its reveal still plays.
        if (c.withRenders) {
            EXPECT_TRUE(UIExtension::HasUIForm(c.reveal));
            EXPECT_EQ(GameData::Instance().GetDressTaskInfo()->taskinfo().curchapterstate(), ChapterState_Reveal);
        }
        // Fifteen seconds are enough for a whole reveal; the same wait serves the cases without
        // renders, which get there much sooner.
        ASSERT_TRUE(StepUntil([] { return UIExtension::HasUIForm(EUIFormType::UIChapterFinishReward); }, 15));
        EXPECT_FALSE(UIExtension::IsExist(c.reveal) && UIExtension::HasUIForm(c.reveal));
        // The reward can be taken only after the reveal has handed back, so this state shows that
        // the chapter moved on.
        EXPECT_EQ(GameData::Instance().GetDressTaskInfo()->taskinfo().curchapterstate(), ChapterState_CanGetReward);
    }
}

TEST_F(Reveal, OtherOpenDataClosesEitherRevealAtOnceAndOnlyTheRoomsPlaysOnAfterAnotherClose) {
    for (const EUIFormType form : {EUIFormType::UIHumanReveal, EUIFormType::UIHouseReveal}) {
        // A plain number is not the data that either form expects, so the form closes itself.
        // Nobody is called back, and the chapter stays in its reveal even after eight seconds.
        UIExtension::OpenUIForm(form, 7);
        Step(2);
        EXPECT_FALSE(UIExtension::HasUIForm(form));
        StepSeconds(8);
        EXPECT_EQ(GameData::Instance().GetDressTaskInfo()->taskinfo().curchapterstate(), ChapterState_Reveal);
        EXPECT_FALSE(UIExtension::HasUIForm(EUIFormType::UIChapterFinishReward));
    }
    // The room's reveal hides the character while it plays, so one that gives up must not leave it
    // hidden.
    EXPECT_TRUE(Human().GetNode().ActiveInHierarchy());

    // Closed by other means halfway, the character's reveal stops without handing back; the room's plays to its
    // end, and hands back once.
    UIExtension::OpenUIForm(EUIFormType::UIHumanReveal, Finish<UIHumanRevealData>(EUIFormType::UIHumanReveal));
    StepSeconds(1.5f);
    ASSERT_TRUE(UIExtension::HasUIForm(EUIFormType::UIHumanReveal));
    UIExtension::TryCloseUIFrom(EUIFormType::UIHumanReveal);
    StepSeconds(10);
    // The count is still 0, so the room's reveal below can start without a reset.
    EXPECT_EQ(finished, 0);

    UIExtension::OpenUIForm(EUIFormType::UIHouseReveal, Finish<UIHouseRevealData>(EUIFormType::UIHouseReveal));
    StepSeconds(1.5f);
    ASSERT_TRUE(UIExtension::HasUIForm(EUIFormType::UIHouseReveal));
    UIExtension::TryCloseUIFrom(EUIFormType::UIHouseReveal);
    Step(2);
    EXPECT_TRUE(Human().GetNode().ActiveInHierarchy()) << "the close shows the character again";
    // Long enough for the rest of the room's steps and the character's change, which go on without
    // their form.
    StepSeconds(12);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(HouseLook(), "HouseSkin");
}

TEST_F(Reveal, ATaskThatChangesTheIdleWaitsForItsChangeClipAndGoesOnAtOnceWithoutOne) {
    // Turns the pushed end of a task into the next panel. It listens from `Init` until
    // `OnDestroy`, so the two calls frame all the cases.
    DressTaskMediator mediator;
    mediator.Init();
    struct Case {
        std::string_view idle; // what the character plays when the task ends
        bool hasClip;
    };
    for (const Case& c : {Case{"idle", true}, Case{"fx_cheer", false}}) {
        SCOPED_TRACE(c.idle);
        Push<S2C_HumanInfo>(CMD_HumanInfo, fmt::format("Info {{ CurrentHumanId: 1 SpIdleAnim: \"{}\" "
                                                       "HumanModelState: SceneModelState_Show HumanItems {{ "
                                                       "HumanId: 1 Accessories: 1003 }} }}",
                                                       c.idle));
        HumanRenderMgr::Instance()->RefreshHumanRender();
        Step();
        // Takes over the idle that the save names; the check below makes sure of it, as the rest
        // depends on which idle is playing.
        Human().CheckIdleAnimName(true);
        ASSERT_EQ(Human().IdleAnimName(), c.idle);
        // The change clip is named after the idle, as in "idle_change". A clip that the skeleton
        // lacks has length 0, so "fx_cheer" comes out as having none.
        const float change = Human().GetAnimationDuration(std::string(c.idle) + "_change");
        ASSERT_EQ(change > 0, c.hasClip);
        Push<S2C_DressTaskInfo>(CMD_DressTaskInfo, "TaskInfo { CurChapterId: 1 CurChapterState: ChapterState_Doing "
                                                   "CurTaskList: 107 BeautyModelState: SceneModelState_Show }");
        // Task 108 gives the character a special idle.
        Push<S2C_DressTaskFinish>(CMD_DressTaskFinish, "TaskId: 108 SelectAccId: 0");
        Step(3);
        // Three frames are far less than the change clip, so a panel that is open now did not wait
        // for one.
        EXPECT_EQ(UIExtension::HasUIForm(EUIFormType::UITaskPanel), !c.hasClip)
            << "the panel waits for the change clip, and only for one that exists";
        if (c.hasClip) {
            StepSeconds(change + 0.1f);
            EXPECT_TRUE(UIExtension::HasUIForm(EUIFormType::UITaskPanel));
        }
        // Closed between the cases, or the next one would find the panel of this one already open.
        UIExtension::CloseUIForm(EUIFormType::UITaskPanel);
        Step();
    }
    mediator.OnDestroy();
}

} // namespace
} // namespace Testing
