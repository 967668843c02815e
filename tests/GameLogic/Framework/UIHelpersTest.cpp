/*
 * Tests the helpers around forms: render orders, screen adapters, camera conversions, click
 * guards, timers and scroll lists. The tests build nodes from markup, let time pass where the
 * components need it, and then compare orders, positions or the callbacks noted in a string or
 * counter.
 */
#include "GameLogic/Camera/CameraHelper.h"
#include "GameLogic/Framework/UIExtension/Adapters.h"
#include "GameLogic/Framework/UIExtension/Buttons.h"
#include "GameLogic/Framework/UIExtension/UIDepth.h"
#include "Platform/Host/Input.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/ScrollRect.h"
#include "Support/GameLogic/UiTest.h"

#include <gmock/gmock.h>

namespace Testing {
namespace {

using testing::ElementsAre;
using UIHelpersTest = UiTest;

// The tolerance grows with the length of the wanted vector: about 0.012 for a length of 141, about
// 0.115 for a size of 1080 by 1920.
testing::Matcher<Vec2> IsNear(Vec2 wanted) {
    return testing::Truly(
        [wanted](Vec2 value) { return glm::distance(value, wanted) < 0.005f * (1 + glm::length(wanted) / 100); });
}

TEST_F(UIHelpersTest, AnEffectIsAlwaysPackedFromItsAuthoredOrders) {
    std::string renderers;
    for (const int order : {-2, -1, 0, 0, 5})
        renderers += fmt::format(R"(<Node><SpriteRenderer sortingOrder="{}"/></Node>)", order);
    const Ref<Node> form = BuildUi(fmt::format(R"(<Node><Canvas overrideSorting="true" sortingOrder="3020"/>
        <Node><UIEffectDepth/>{}</Node></Node>)",
                                               renderers));
    const auto orders = [&] {
        std::vector<int> result;
        for (const Ref<Renderer>& renderer : form->GetComponentsInChildren<Renderer>())
            result.push_back(renderer->SortingOrder());
        return result;
    };
    Step();
    // Distinct orders are packed around the canvas without gaps: -2 and -1 go below 3020, both
    // zeros share 3021, and 5 comes down to 3022. The canvas's own order stays free.
    EXPECT_THAT(orders(), ElementsAre(3018, 3019, 3021, 3021, 3022));
    form->GetComponent<Canvas>()->SetSortingOrder(10);
    form->GetComponentInChildren<UIEffectDepth>()->Refresh();
    EXPECT_THAT(orders(), ElementsAre(8, 9, 11, 11, 12));
    // Now the two zeros go behind the canvas as well, which leaves only the last effect in front,
    // at 11.
    form->GetComponentInChildren<UIEffectDepth>()->ManualDepth(1);
    EXPECT_THAT(orders(), ElementsAre(7, 8, 9, 9, 11));
}

TEST_F(UIHelpersTest, ADepthTakesAwayOnlyTheCanvasThatItAdded) {
    for (const bool hadCanvas : {false, true}) {
        const Ref<Node> node = BuildUi(hadCanvas ? "<Node><Canvas/></Node>" : "<Node/>");
        const auto depth = node->AddComponent<UIDepth>();
        depth->Refresh(4);
        // The second Refresh meets the canvas that the first one added and must not take it for
        // one that was there before.
        depth->Refresh(9);
        EXPECT_EQ(node->GetComponent<Canvas>()->SortingOrder(), 9);
        depth->DestroyImmediate();
        EXPECT_EQ(bool(node->GetComponent<Canvas>()), hadCanvas);
    }
}

TEST_F(UIHelpersTest, AdaptersFitTheirNodesToTheScreen) {
    // Some adapters change the scale and leave the size, others the reverse. On TallPhone the
    // factor 1.25 shows up as a size of 1350 by 2400, as a y scale of 1.25 or, inverted, as a
    // scale of 0.8.
    const struct {
        Vec2 screen;
        const char* adapter;
        Vec2 scale, size;
    } cases[] = {
        {TallPhone, R"(ScreenAdapter)", Vec2(1.27f), {1080, 1920}},
        {Tablet, R"(ScreenAdapter adapterType="WidthAndHeight")", Vec2(1), Vec2(1080, 1920) * 1.36f},
        {Phone, R"(DialogAdapter DesignWidth="540")", Vec2(2), {1080, 1920}},
        {TallPhone, R"(RectTransformSizeAdapter adapterValue="SizeDelta" animate="true")", Vec2(1), {1350, 2400}},
        {TallPhone, R"(RectTransformSizeAdapter adapterMode="FitXY")", {1, 1.25f}, {1080, 1920}},
        {TallPhone, R"(RectTransformSizeAdapter isBreakResize="true")", Vec2(1), {1080, 1920}},
        {Tablet, R"(RectTransformSizeAdapter2 adapterMode="FitX")", Vec2(1.34f), {1080, 1920}},
        {TallPhone, R"(RectTransformSizeAdapter2 adapterMode="FitScale")", Vec2(0.8f), {1080, 1920}},
    };
    for (const auto& [screen, adapter, scale, size] : cases) {
        Reboot(screen);
        const Ref<Node> node = BuildUi(fmt::format(R"(<Node size="1080 1920"><{}/></Node>)", adapter));
        // Long enough for the animated case to arrive.
        StepSeconds(0.6f);
        EXPECT_THAT(node->LocalScale(), IsNear(scale)) << adapter;
        EXPECT_THAT(node->Size(), IsNear(size)) << adapter;
    }
    BuildUi(R"(<Node size="10"><RectTransformSizeAdapter adapterMode="FitScale"/></Node>)");
    Step();
    EXPECT_THAT(TakeFaults(), ElementsAre(testing::HasSubstr("Unsupported")));
}

TEST_F(UIHelpersTest, OnATabletContentIsInsetAndPicturesKeepTheirAspect) {
    Reboot({1000, 1250});
    BuildUi(R"(<Node anchor="stretch"><UIContentAdapter m_parentRect="@." m_rectList="@Inset"/>
                 <Node name="Inset" anchor="stretch"/>
                 <Node size="400 100"><Node name="Picture" rotation="270"><RawImage/><RawImageAdapter/></Node></Node></Node>)");
    NodeAt("Picture")->GetComponent<RawImage>()->SetTexture(Texture::FromBitmap(Bitmap(20, 10)));
    Step(2);
    EXPECT_THAT(NodeAt("Inset")->Size(), IsNear({1024, 1920}));
    // Turned by 270 degrees, the picture has its width along the parent's height of 100; the 2:1
    // texture then makes it 50 high.
    EXPECT_THAT(NodeAt("Picture")->Size(), IsNear({100, 50}));
    EXPECT_EQ(UIAdapter::Instance()->Match(), 1);
}

TEST_F(UIHelpersTest, PositionsCarryOverBetweenCanvasesOfDifferentCameras) {
    Build(R"(<Node><Node name="Eye" pos="40 5"><Camera size="3"/></Node>
               <Node><Canvas camera="@Eye"/><Node name="Source" pos="100 -200"/></Node></Node>)");
    const Ref<Node> scaled = BuildUi(R"(<Node scale="2"><Node name="Follower"/></Node>)");
    // Half of 1080 by 1920 plus the source's own (100, -200) gives (640, 760); the place and size
    // of the Eye camera drop out.
    EXPECT_THAT(CameraHelper::GetScreenPosition_2D(*NodeAt("Source")), IsNear({640, 760}));
    CameraHelper::SetSamePosition_2D(*NodeAt("Follower"), *NodeAt("Source"));
    EXPECT_THAT(NodeAt("Follower")->LocalPosition(), IsNear({50, -100}));
    // A scale of 0 can't be inverted, so the point comes back as given.
    scaled->SetLocalScale(0);
    EXPECT_EQ(CameraHelper::ScreenToLocal_2D(*scaled, {3, 4}), Vec2(3, 4));
}

TEST_F(UIHelpersTest, AFollowerTurnsWithItsPointOnlyOnceThatHasTurnedBySomething) {
    const Ref<Node> point = Build(R"(<Node name="Mount"/>)");
    const Ref<Node> follower = BuildUi(R"(<Node name="Marker"><Node name="Dir"/></Node>)");
    CameraHelper::SceneFollower follow;
    follow.Reset(point);
    // The turn is measured from the last rotation followed, not the last one seen: 30.1 is too
    // near to 30, 30.2 is far enough, and 30.25 is again too near to 30.2.
    for (const auto& [turn, followed] : {std::pair{30.0f, 30.0f}, {30.1f, 30.0f}, {30.2f, 30.2f}, {30.25f, 30.2f}}) {
        point->SetLocalRotation(turn);
        follow.Update(*follower, *NodeAt("Dir"));
        EXPECT_FLOAT_EQ(NodeAt("Dir")->LocalRotation(), followed) << "the mount at " << turn;
    }
}

TEST_F(UIHelpersTest, ClickGuardsRefuseQuickRepeats) {
    const Ref<Node> node = BuildUi(R"(<Node name="Go" use="Kit/GreenButton"><ButtonClickInterval/></Node>)");
    int clicks = 0;
    node->GetComponent<Button>()->onClick.Connect(node, [&] { ++clicks; });
    FastClickInterceptor interceptor(2);
    // The third click comes about 2.1 seconds after the first but only 0.3 after the refused one,
    // so a refused click doesn't start the wait anew.
    for (const auto& [wait, taken] : {std::pair{0.0f, true}, {1.8f, false}, {0.3f, true}}) {
        StepSeconds(wait);
        clicks = 0;
        TapAt(CenterOf("Go"));
        EXPECT_EQ(clicks, taken);
        EXPECT_EQ(interceptor.TryClick(), taken);
    }
}

TEST_F(UIHelpersTest, ALongPressIsNoClick) {
    const Ref<Node> node =
        BuildUi(R"(<Node name="Go" size="200"><HitArea/><UiButtonLongPressOrClick/><CommonButton/></Node>)");
    const auto button = node->GetComponent<UiButtonLongPressOrClick>();
    std::string heard;
    button->onClick.Connect(node, [&] { heard += "click "; });
    button->onLongPress.Connect(node, [&] { heard += "long "; });
    button->onLongRelease.Connect(node, [&] { heard += "release "; });
    // The limit for a long press lies between the two times: 0.25 seconds end in a click, 0.35 in
    // long and release without one.
    for (const float held : {0.25f, 0.35f}) {
        Input::FeedPointerDown(CenterOf("Go"));
        StepSeconds(held);
        EXPECT_EQ(node->GetComponent<CanvasGroup>()->Alpha(), CommonButton::OnClickAlpha);
        Input::FeedPointerUp(CenterOf("Go"));
        Step(2);
    }
    EXPECT_EQ(heard, "click long release ");
    Input::FeedPointerMove({0, 0});
    Settle();
    EXPECT_EQ(node->GetComponent<CanvasGroup>()->Alpha(), 1);
}

TEST_F(UIHelpersTest, AFormsTimerFiresAtOnceAndReplacesTheOneBefore) {
    // The using declaration opens the inherited method to the test; a pointer taken through Form
    // still has the base's type, so it works on a plain UGuiForm.
    struct Form : UGuiForm {
        using UGuiForm::UiAttachTimer;
    };
    const auto attach = &Form::UiAttachTimer;
    const auto form = BuildUi("<Node><UGuiForm/></Node>")->GetComponent<UGuiForm>();
    Timer timer;
    std::string heard;
    for (const char tick : {'a', 'b'}) {
        (*form.*attach)(
            timer, 1, [&heard, tick] { heard += tick; }, {}, true, false);
        // In 2.5 seconds a period of 1 fires at 0, 1 and 2. A first callback left running would
        // put more a's among the b's.
        StepSeconds(2.5f);
    }
    EXPECT_EQ(heard, "aaabbb");
}

TEST_F(UIHelpersTest, AListSnapsToARowAndClipsItsEffects) {
    const Ref<Node> list = BuildUi(R"(<Node use="Kit/ScrollView" spacing="0" padding="0 0 0 0">
        <Node at="Viewport/Content" name="First" size="100 900"/>
        <Node at="Viewport/Content" name="Second" size="100 900">
          <SpriteRenderer sprite="fx/dot"/><UIEffectClipRect m_ScrollView="@.."/></Node></Node>)");
    Step();
    UIExtension::SnapTo(*list->GetComponent<ScrollRect>(), *NodeAt("Second"));
    // 900 for the first row and 450 to the middle of the second make 1350, as spacing and padding
    // are zero.
    EXPECT_THAT(list->Find("Viewport/Content")->AnchoredPosition(), IsNear({0, 1350}));
    EXPECT_TRUE(NodeAt("Second")->GetComponent<Renderer>()->OwnMaterial().clipRect);
}

} // namespace
} // namespace Testing
