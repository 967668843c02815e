/*
 * Lays the talk prefabs out at a phone's and a tablet's size and measures where their nodes land
 * in the world. The first test compares the tap hint's line of text with the bubble, the second
 * holds a talk's picture against the screen it fills, and both build their nodes anew after Reboot
 * has set the size. The last one looks at the sprites behind a face talk's bubble, before and
 * after the speaker changes.
 */
#include "GameLogic/Plot/FaceTalk/FaceTalkPlot.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/Text.h"
#include "Support/GameLogic/UiTest.h"

namespace Testing {
namespace {

class TalkBubbleTest : public UiTest {
protected:
    // Takes the smallest and largest of all four corners, so the box has min below max even for a
    // mirrored node: corners at x 3 and x 1 still give min 1 and max 3.
    static Rect BoxOf(const Node& node) {
        const std::array<Vec2, 4> corners = node.WorldCorners();
        Rect box{corners[0], corners[0]};
        for (const Vec2 corner : corners)
            box = {glm::min(box.min, corner), glm::max(box.max, corner)};
        return box;
    }

    /// The line of the hint: a font size tall about its middle, as wide as its box.
    static Rect LineOf(const Node& hint) {
        const Rect box = BoxOf(hint);
        // The font size is in the node's own units, so world height over own height converts it. A
        // size of 40 in a box 100 tall that measures 50 in the world reaches 40 / 2 * 50 / 100 =
        // 10 to either side of the middle.
        const float half = hint.GetComponent<Text>()->FontSize() / 2 * box.Size().y / hint.Size().y;
        return {{box.min.x, box.Center().y - half}, {box.max.x, box.Center().y + half}};
    }
};

TEST_F(TalkBubbleTest, TheTapHintStandsClearOfEveryTalksBubbleOnAPhoneAndATablet) {
    const std::vector<std::pair<std::string, std::string>> talks{{"Plot/FaceTalk", "TalkContent/Bubble"},
                                                                 {"Plot/SingleTalk", "Bubble"},
                                                                 {"Plot/TalkV2", "TalkV2Content/Block/Bubble"},
                                                                 {"Plot/TalkV3", "View/Block/Bubble"},
                                                                 {"Plot/TalkV5", "Block/Bubble"}};
    for (const Vec2 screen : {Phone, Tablet}) {
        Reboot(screen);
        for (const auto& [talk, bubble] : talks) {
            const Ref<Node> node = BuildUi(R"(<Node name="Talk" use=")" + talk + R"("/>)");
            Step();
            const Ref<Node> hint = node->FindDescendant("Hint");
            // Stops the test when either node is missing, since the next check dereferences both.
            ASSERT_TRUE(hint && node->Find(bubble)) << talk;
            EXPECT_FALSE(LineOf(*hint).Overlaps(BoxOf(*node->Find(bubble))))
                << talk << " on a screen of " << screen.x << " by " << screen.y;
            node->Destroy();
        }
    }
}

TEST_F(TalkBubbleTest, AFaceToFaceTalksPictureShowsWholeInItsOwnShapeOnAPhoneAndATablet) {
    for (const Vec2 screen : {Phone, Tablet}) {
        Reboot(screen);
        const Ref<Node> node = BuildUi(R"(<Node name="Face" use="Plot/FaceTalk"><FaceTalkPlot>
              <TalkData Type="Image" Icon="plot/picture_home"/></FaceTalkPlot></Node>)");
        node->GetComponent<FaceTalkPlot>()->OnOpen();
        Step(2);
        const Ref<Node> picture = node->Find("Illustration");
        ASSERT_TRUE(picture->ActiveSelf());
        const Rect shown = BoxOf(*picture), room = BoxOf(*node);
        const std::string where = fmt::format("on a screen of {} by {}", screen.x, screen.y);
        // 1080 / 1920 is 0.5625, so a ratio from 0.5575 to 0.5675 passes.
        EXPECT_NEAR(shown.Size().x / shown.Size().y, 1080.0f / 1920, 0.005f) << where;
        EXPECT_GE(shown.min.x, room.min.x - 1) << where;
        EXPECT_GE(shown.min.y, room.min.y - 1) << where;
        EXPECT_LE(shown.max.x, room.max.x + 1) << where;
        EXPECT_LE(shown.max.y, room.max.y + 1) << where;
        // As large as the screen lets it be.
        EXPECT_TRUE(std::abs(shown.Size().x - room.Size().x) < 1 || std::abs(shown.Size().y - room.Size().y) < 1)
            << where;
        node->Destroy();
    }
}

TEST_F(TalkBubbleTest, BothSpeakersOfAFaceToFaceTalkSpeakOnTheFeltPanel) {
    const Ref<Node> node = BuildUi(R"(<Node name="Face" use="Plot/FaceTalk">
          <FaceTalkPlot LeftNameId="plot/name_granny" RightNameId="guide/quill">
            <TalkData IsLeft="true" ContentId="plot/ch5_start_face_1" Icon="plot/granny"/>
            <TalkData IsLeft="false" ContentId="plot/ch5_start_face_2" Icon="plot/quill"/>
          </FaceTalkPlot>
        </Node>)");
    node->GetComponent<FaceTalkPlot>()->OnOpen();
    Step();
    const Node& bubble = *node->Find("TalkContent/Bubble");
    EXPECT_EQ(ShownSprites(bubble), std::set<std::string>{"kit/panel_wide"});
    node->Find("Tap")->GetComponent<Button>()->onClick();
    Step();
    // Proves that the turn has passed to the right, or the second look at the same bubble would
    // tell nothing new.
    ASSERT_TRUE(node->Find("TalkContent/RightName")->ActiveSelf());
    EXPECT_EQ(ShownSprites(bubble), std::set<std::string>{"kit/panel_wide"});
}

} // namespace
} // namespace Testing
