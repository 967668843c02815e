/*
 * Checks helpers that search and remove by component, lift a node above its canvas, shorten a
 * text, animate a mask, move a rectangle into view and name a direction. Several tests build a
 * small tree from markup, call a helper and read back the result. Their expected numbers follow
 * from the sizes, positions and orders in that markup.
 */
#include "GameBase/CUtility.h"
#include "GameBase/NodeExtension.h"
#include "Platform/Ui/Canvas.h"
#include "Platform/Ui/Text.h"
#include "Support/TestEngine.h"

namespace Vemtora {
namespace {

using NodeHelpers = Testing::EngineTest;

struct Mark : Component {};

TEST_F(NodeHelpers, SearchesIncludeHiddenDescendantsButNotTheNodeItself) {
    const Ref<Node> root = Node::Create("Root"), hidden = Node::Create("Hidden", root);
    const Ref<Node> shown = Node::Create("Shown", root);
    for (const Ref<Node>& node : {root, hidden, shown})
        node->AddComponent<Mark>();
    hidden->SetActive(false);

    EXPECT_EQ(NodeExtension::GetComponentInChildrenIncludeHide<Mark>(root), hidden->GetComponent<Mark>());
    EXPECT_EQ(NodeExtension::GetComponentsInChildrenIncludeHide<Mark>(root).size(), 2u);
    EXPECT_FALSE(CUtility::Node::GetParentFirstComponent<Mark>(root));

    NodeExtension::DestroyComponentImmediate<Mark>(root);
    // Unlike the searches, this passes over the inactive child: `Shown` goes and `Hidden` stays.
    NodeExtension::RemoveChildrenImmediate<Mark>(root);
    EXPECT_EQ(root->Children(), std::vector{hidden});
}

TEST_F(NodeHelpers, AHighlightCountsFromTheNearestCanvasAndCanBeRenewedInOneFrame) {
    const Ref<Node> root = Build(R"(<Node name="Root"><Canvas sortingOrder="5"/><Node name="Item"/></Node>)");
    const Ref<Node> item = root->Find("Item");

    NodeExtension::HighLight(item, true, 10, false, true);
    // The root's canvas has 5, so a relative 10 gives 15; the 300 below is taken as it is.
    EXPECT_EQ(item->GetComponent<Canvas>()->SortingOrder(), 15);
    EXPECT_TRUE(item->GetComponent<GraphicRaycaster>());

    NodeExtension::RemoveHighLight(item);
    // No step separates the removal from the renewal, so clearing away the old highlight must not
    // undo the new one.
    NodeExtension::HighLightUI(item, true, 300);
    Step();
    EXPECT_EQ(item->GetComponent<Canvas>()->SortingOrder(), 300);
    EXPECT_FALSE(item->GetComponent<GraphicRaycaster>());
}

TEST_F(NodeHelpers, ATextIsCutBetweenCharactersUntilItFits) {
    const Ref<Text> text =
        Build(R"(<Node name="Label" size="260 52"><Text fontSize="40"/></Node>)")->GetComponent<Text>();

    NodeExtension::SetTextWithEllipsis(text, "Wool");
    EXPECT_EQ(text->GetText(), "Wool");
    NodeExtension::SetTextWithEllipsis(text, "毛線毛線毛線毛線毛線");
    // Each of these characters takes three bytes in UTF-8, so a cut by bytes could split one.
    EXPECT_EQ(text->GetText(), "毛線毛…");
    text->GetNode().SetSize({50, 52});
    NodeExtension::SetTextWithEllipsis(text, "毛線毛線");
    EXPECT_EQ(text->GetText(), "…");
}

TEST_F(NodeHelpers, AMaskClosesEvenlyFromBelow) {
    const Ref<RectMask> mask =
        Build(R"(<Node name="Mask" size="100 100"><RectMask/></Node>)")->GetComponent<RectMask>();
    NodeExtension::DoSetBottom(mask, 60, 1);
    StepSeconds(0.5f);

    CanvasState state;
    mask->Modify(state);
    // Half of the second moves the bottom by 30 of 60: from -50, the lower edge of a centred
    // height of 100, to -20. The tolerance leaves room for the size of a step.
    EXPECT_NEAR(state.clip.rect->min.y, -20, 1.5f);
}

TEST_F(NodeHelpers, ARectangleIsMovedBackIntoItsArea) {
    const Ref<Node> root = Build(R"(<Node name="Root"><Node name="Tip" size="40 40" pos="-90 95"/></Node>)");
    const Rect area = Rect::FromCenter({0, 0}, {200, 200});
    Vec2 offset;

    EXPECT_FALSE(CUtility::UITools::UIInScreen(*root->Find("Tip"), area, *root, offset));
    // The tip spans -110 to -70 across and 75 to 115 upwards, so it is 10 beyond the left edge and
    // 15 above the top one.
    EXPECT_EQ(offset, Vec2(10, -15));
    root->Find("Tip")->SetLocalPosition(Vec2(-90, 95) + offset);
    EXPECT_TRUE(CUtility::UITools::UIInScreen(*root->Find("Tip"), area, *root, offset));
}

TEST(Directions, GiveLeftTheWidestSector) {
    using enum CUtility::Math::Direction;
    // (-1, 0.9) lies about 42 degrees off the left axis and is still Left, where one of eight
    // equal sectors would end at 22.5.
    const std::pair<Vec2, CUtility::Math::Direction> cases[] = {
        {{1, 0}, Right},     {{1, 1}, UpRight},    {{0, 1}, Up},    {{-1, 2}, UpLeft},    {{-1, 0.9f}, Left},
        {{-1, -0.9f}, Left}, {{-1, -2}, DownLeft}, {{0, -1}, Down}, {{1, -1}, DownRight},
    };
    for (const auto& [to, direction] : cases)
        EXPECT_EQ(CUtility::Math::GetDirection({0, 0}, to), direction) << to.x << ", " << to.y;
}

} // namespace
} // namespace Vemtora
