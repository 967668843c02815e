/*
 * Plays scripted talks line by line and checks that each side shows either a dressed character or
 * a picture, not both. Talks are built from XML, opened, and moved on through their tap button or
 * by skipping; the tests then compare the character ids below a node with the texture of that
 * side's image. Each talk returns to a side that showed something else before, so what the earlier
 * line left behind would be noticed.
 */
#include "GameLogic/Dressing/Human/HumanClipper.h"
#include "GameLogic/Plot/FaceTalk/FaceTalkPlot.h"
#include "GameLogic/Plot/TalkPortral/PlotTalkPortral.h"
#include "GameLogic/Plot/TalkV2/PlotTalkV2.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/Image.h"
#include "Support/GameLogic/UiTest.h"

namespace Testing {
namespace {

/// Talks in which characters whom the player dresses share a side with speakers who have pictures.
class SavedLookTalkTest : public UiTest {
protected:
    /// The ids of the characters that show below the node, in their order.
    static std::vector<int> Shown(const Node& holder) {
        // The tests count on the search leaving out hidden characters: in the first talk two of
        // them stand below the portrait from the start, yet one id at most is expected.
        std::vector<int> ids;
        for (const Ref<HumanClipper>& view : holder.GetComponentsInChildren<HumanClipper>())
            ids.push_back(view->HumanId());
        return ids;
    }
};

TEST_F(SavedLookTalkTest, ASideOfAV2TalkShowsOnlyWhoSpeaksTheCharacterOrThePicture) {
    // The three lines share the left side and go from character 2 to a picture and on to character
    // 1, so both directions of the change are covered.
    const Ref<Node> node = BuildUi(R"(<Node name="Talk" use="Plot/TalkV2">
          <PlotTalkV2>
            <talkData left="true" contentId="plot/ch5_end_v2_1" modelId="2"/>
            <talkData left="true" nameId="guide/quill" contentId="plot/ch5_end_v2_4" modelTex="plot/quill"/>
            <talkData left="true" nameId="plot/name_poppy" contentId="plot/ch5_end_v2_3" modelId="1"/>
          </PlotTalkV2>
          <Node at="TalkV2Content/LeftModel/Portrait" name="Poppy" use="Human/human_ui_1"/>
          <Node at="TalkV2Content/LeftModel/Portrait" name="Rowan" use="Human/human_ui_2"/>
        </Node>)");
    const Ref<PlotTalkV2> talk = node->GetComponent<PlotTalkV2>();
    talk->OnOpen();
    const Ref<RawImage> portrait = node->Find("TalkV2Content/LeftModel/Portrait")->GetComponent<RawImage>();
    const Ref<Button> tap = node->Find("TalkV2Content/Tap")->GetComponent<Button>();
    // The same wait follows the opening and each tap, so that a check or the next tap meets a line
    // that has had time to settle.
    StepSeconds(3);
    EXPECT_EQ(Shown(portrait->GetNode()), std::vector<int>{2});
    EXPECT_FALSE(portrait->Texture());
    tap->onClick();
    StepSeconds(3);
    EXPECT_TRUE(Shown(portrait->GetNode()).empty());
    EXPECT_TRUE(portrait->Texture());
    tap->onClick();
    StepSeconds(3);
    EXPECT_EQ(Shown(portrait->GetNode()), std::vector<int>{1});
    // The picture of the second line has to be taken off again, or it would show behind the
    // character.
    EXPECT_FALSE(portrait->Texture());
}

TEST_F(SavedLookTalkTest, AFaceToFaceTalkPutsTheCharacterInThePlaceOfTheSidesPicture) {
    const Ref<Node> node = BuildUi(R"(<Node name="Face" use="Plot/FaceTalk">
          <FaceTalkPlot LeftNameId="plot/name_granny" RightNameId="plot/name_rowan">
            <TalkData IsLeft="true" ContentId="plot/ch5_start_face_1" Icon="plot/granny"/>
            <TalkData IsLeft="false" ContentId="plot/ch5_start_face_2" Icon="plot/rowan_road"/>
            <TalkData IsLeft="true" NameId="plot/name_poppy" ContentId="plot/ch5_start_face_4" ModelId="1"/>
          </FaceTalkPlot>
          <Node at="LeftHead" name="Poppy" use="Human/human_ui_1"/>
        </Node>)");
    const Ref<FaceTalkPlot> talk = node->GetComponent<FaceTalkPlot>();
    talk->OnOpen();
    Step();
    const Ref<RawImage> head = node->Find("LeftHead")->GetComponent<RawImage>();
    const Ref<Button> tap = node->Find("Tap")->GetComponent<Button>();
    EXPECT_TRUE(Shown(head->GetNode()).empty());
    EXPECT_TRUE(head->Texture());
    // The first tap leads to the line on the right, the second to Poppy's line on the left. The
    // left side still holds the picture of the first line until then.
    tap->onClick();
    Step();
    tap->onClick();
    Step();
    EXPECT_EQ(Shown(head->GetNode()), std::vector<int>{1});
    EXPECT_FALSE(head->Texture());
}

TEST_F(SavedLookTalkTest, AMessageWithoutAPictureShowsTheCharacterAndOneWithAPictureDoesNot) {
    const Ref<Node> node = BuildUi(R"(<Node name="Log" use="Plot/Ch4EndLog"/>)");
    const Ref<PlotTalkPortral> log = node->GetComponent<PlotTalkPortral>();
    log->OnOpen();
    // Skipping brings the remaining messages without a tap for each, so one frame later the list
    // can be read by index.
    log->OnSkip();
    Step();
    // Poppy's message, Granny Hazel's, the knock, Pip's message: the two on the left share a template.
    const std::vector<Ref<TalkPortraltemBase>>& items = log->Items();
    // The checks below read up to index 3, so a shorter list must stop the test here.
    ASSERT_GE(items.size(), 4u);
    EXPECT_EQ(Shown(items[0]->GetNode()), std::vector<int>{1});
    // Both messages come from one template, so the character shown for the first must not turn up
    // in the last, which has a face picture.
    EXPECT_TRUE(Shown(items[3]->GetNode()).empty());
    EXPECT_TRUE(items[3]->GetNode().Find("Face")->ActiveSelf());
}

} // namespace
} // namespace Testing
