/*
 * Tests tab groups, progress bars, graying, scroll navigation and glows on small trees built from
 * markup. In the tab test the group calls its pages and its listener, both write into one
 * TabDiary, and the string taken from it shows the order of the calls. The tests of progress and
 * navigation start a second movement before the first is over, to show that the later one wins.
 */
#include "GameLogic/Framework/Widgets/GlowEffect.h"
#include "GameLogic/Framework/Widgets/InlineImages.h"
#include "GameLogic/Framework/Widgets/ProgressBar.h"
#include "GameLogic/Framework/Widgets/ScrollViewNavigation.h"
#include "GameLogic/Framework/Widgets/UIGray.h"
#include "GameLogic/Framework/Widgets/UITabGroup.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/ScrollRect.h"
#include "Platform/Ui/Text.h"
#include "Support/GameLogic/UiTest.h"
#include "Support/Screenshot.h"

namespace Testing {
namespace {

class WidgetsTest : public UiTest {
protected:
    // The view must have a Viewport/Content. Rows are named from Row0 upwards so that tests can
    // find them; a second call on the same view would repeat the names.
    static void AddRows(const Node& view, int count) {
        constexpr std::string_view Row =
            R"(<Node name="Row{0}" size="0 150"><Image sprite="kit/card"/><Node use="Kit/Heading" text="Row {0}"/></Node>)";
        for (int row = 0; row < count; ++row)
            Build(fmt::format(Row, row), view.Find("Viewport/Content"));
    }
};

/// Notes what its pages and the group tell it, and refuses the tab "hats".
struct TabDiary : Component, ITabListener {
    bool TabValidate(const std::string& tabName) override { return tabName != "hats"; }
    void OnTabChanged(const std::string& tabName, bool success) override {
        Note(tabName + (success ? " chosen" : " refused"));
    }
    void Note(const std::string& entry) { entries += entry + "; "; }
    // Empties the diary too, so each check sees only what happened since the one before.
    std::string Take() { return std::exchange(entries, ""); }

    std::string entries;
};

// A page looks for the diary among its parents at each call, so the TabDiary has to be on the root
// before the group enters, leaves or disposes a page.
struct DiaryPage : UITabContent {
    void OnEnter() override { GetComponentInParent<TabDiary>()->Note("enter " + TabName()); }
    void OnExit() override { GetComponentInParent<TabDiary>()->Note("exit " + TabName()); }
    void Dispose() override { GetComponentInParent<TabDiary>()->Note("dispose " + TabName()); }
};
// Markup names DiaryPage, so it has to be registered; TabDiary is added from code.
REGISTER_COMPONENT(DiaryPage);

TEST_F(WidgetsTest, TabsShowOnePageAndObeyTheirListener) {
    const Ref<Node> root = BuildUi(R"(
        <Node use="Kit/TabGroup">
          <Node at="Bar" name="WoolTab" use="Kit/PageTab" tabName="wool"/>
          <Node at="Bar" name="ToolTab" size="260 112">
            <Image/><Button/><Node name="Icon"/>
            <UITabSetObjPos tabName="tools" tabButton="@." moveRectTrans="@Icon" selectPos="0 30"/>
          </Node>
          <Node at="Bar" name="HatTab" use="Kit/PageTab" tabName="hats"/>
          <Node at="Pages" name="Wool"><DiaryPage tabName="wool"/></Node>
          <Node at="Pages" name="Tools"><DiaryPage tabName="tools"/></Node>
        </Node>)");
    const auto group = root->GetComponent<UITabGroup>();
    const auto diary = root->AddComponent<TabDiary>();
    group->SetTabListener(diary);
    group->SetReSelectAction(diary, [diary](const std::string& name) { diary->Note(name + " again"); });
    group->Clean();
    // One value per tab, in order; with 5 the third tab shows its lock.
    group->Init({1, 1, 5});
    Step();
    EXPECT_FALSE(root->Find("Pages/Wool")->ActiveSelf());
    EXPECT_FALSE(root->Find("Bar/WoolTab/Lock")->ActiveSelf());
    EXPECT_TRUE(root->Find("Bar/HatTab/Lock")->ActiveSelf());

    group->ActiveTab(0);
    // Activating the open tab again from code leaves no entry, and neither does index 3, past the
    // last tab. A tap on the open tab, by contrast, runs the reselect action.
    group->ActiveTab(0);
    group->ActiveTab(3);
    EXPECT_EQ(diary->Take(), "enter wool; wool chosen; ");
    Tap("ToolTab");
    Tap("ToolTab");
    Tap("HatTab");
    EXPECT_EQ(diary->Take(), "exit wool; enter tools; tools chosen; tools again; hats refused; ");
    EXPECT_FALSE(root->Find("Pages/Wool")->ActiveSelf());
    EXPECT_TRUE(root->Find("Pages/Tools")->ActiveSelf());
    EXPECT_EQ(NodeAt("ToolTab")->GetComponent<Image>()->Sprite()->name, "kit/tab_on");
    EXPECT_EQ(NodeAt("ToolTab/Icon")->LocalPosition().y, 30);

    // Selects the first button and lets the icon of the second drop back, but the current name
    // stays tools.
    group->ActiveTabWithOutNotify(0);
    EXPECT_TRUE(group->Tabs()[0]->IsSelected());
    EXPECT_EQ(NodeAt("ToolTab/Icon")->LocalPosition().y, 0);
    EXPECT_EQ(group->CurrentTabName(), "tools");

    // With the name forgotten, tools counts as a new choice and is entered again.
    group->ResetCurrentTabName();
    group->ActiveTab("tools");
    // Goes through the pages in order and exits the open one just before disposing it.
    group->Dispose();
    EXPECT_EQ(diary->Take(), "exit tools; enter tools; tools chosen; dispose wool; exit tools; dispose tools; ");
}

TEST_F(WidgetsTest, ASmallProgressIsRaisedUntilItShows) {
    const auto bar = BuildUi(R"(<Node use="Kit/ProgressBar"/>)")->GetComponent<ProgressBar>();
    // The second number is the least to show: 0.02 is raised to 0.05, but 0 stays empty, a least
    // value as large as 0.6 is ignored, and 1.4 is cut to 1.
    const float cases[][3] = {{0.02f, 0.05f, 0.05f}, {0, 0.05f, 0}, {0.02f, 0.6f, 0.02f}, {1.4f, 0, 1}};
    for (const auto& [progress, fix, shown] : cases) {
        bar->SetProgress(progress, fix);
        EXPECT_FLOAT_EQ(bar->GetProgress(), shown);
    }
}

TEST_F(WidgetsTest, ProgressStepsRunInTurnUntilReplacedOrDestroyed) {
    const auto bar = BuildUi(R"(<Node use="Kit/ProgressBar"/>)")->GetComponent<ProgressBar>();
    std::vector<float> reached;
    const auto note = [&](int, const std::vector<float>&) { reached.push_back(bar->GetProgress()); };
    bar->TweenProgress({0.9f}, 1, note);
    // Replaces the first tween at once, so 0.9 is never noted. Each target gets one second: after
    // 1.25 the bar is a quarter of the way from 1 to 0.
    bar->TweenProgress({1, 0, 0.4f}, 1, note);
    StepSeconds(1.25f);
    EXPECT_NEAR(bar->GetProgress(), 0.75f, 0.04f);
    StepSeconds(2);
    EXPECT_EQ(reached, (std::vector{1.0f, 0.0f, 0.4f}));

    reached.clear();
    // The callback starts a new tween at about 0.1 seconds. Its 0.5 is reached at 1.1, the bar is
    // destroyed at 1.5, and the target 1, due at 2.1, is never noted.
    bar->TweenProgress({1, 0}, 0.1f, [&](int, const std::vector<float>&) { bar->TweenProgress({0.5f, 1}, 1, note); });
    StepSeconds(1.5f);
    bar->GetNode().Destroy();
    StepSeconds(1);
    EXPECT_EQ(reached, std::vector{0.5f});
}

TEST_F(WidgetsTest, AGrayGroupRestoresWhatWasHiddenAndSkipsWhatIsGone) {
    const Ref<Node> root = BuildUi(R"(
        <Node use="Kit/GreenButton">
          <UIGray/><UIGrayGroup/>
          <Node name="Raw"><RawImage/></Node>
          <Node name="Gone" use="Kit/Outlined"><UIGray/></Node>
        </Node>)");
    const auto label = root->Find("Label")->GetComponent<Text>();
    const auto raw = root->Find("Raw")->GetComponent<RawImage>();
    const auto outline = label->OutlineColor();
    // Destroyed before the group is used, so SetGray has to pass over a UIGray that is gone.
    root->Find("Gone")->DestroyImmediate();

    root->GetComponent<UIGrayGroup>()->SetGray(true);
    EXPECT_TRUE(root->GetComponent<Image>()->Material() && raw->Material());
    // The images turn gray through a material; the label gets none and changes its outline colour
    // instead.
    EXPECT_FALSE(label->Material());
    EXPECT_NE(label->OutlineColor(), outline);

    raw->GetNode().SetActive(false);
    root->GetComponent<UIGrayGroup>()->SetGray(false);
    EXPECT_FALSE(root->GetComponent<Image>()->Material() || raw->Material());
    EXPECT_EQ(label->OutlineColor(), outline);
}

TEST_F(WidgetsTest, NavigationCentresAnItemAsFarAsTheContentAllows) {
    const Ref<Node> view = BuildUi(R"(<Node name="View" use="Kit/ScrollView"/>)");
    const auto navigation = view->GetComponent<ScrollViewNavigation>();
    // Called while the content has no rows yet.
    navigation->NavigateBottom(0);
    AddRows(*view, 20);
    navigation->Navigate(*NodeAt("Row9"), 0, false, true);
    EXPECT_NEAR(CenterOf("Row9").y, CenterOf("View").y, 0.5f);

    navigation->NavigateTop(2);
    StepSeconds(0.2f);
    // Takes over from the move to the top, which had 1.8 seconds left. The wait below would let
    // that one finish too, so ending at the bottom shows that it was dropped.
    navigation->NavigateBottom(0.3f);
    StepSeconds(2);
    EXPECT_NEAR(view->GetComponent<ScrollRect>()->NormalizedPosition().y, 0, 0.001f);
}

TEST_F(WidgetsTest, AGlowLiesBehindItsImageWithRoomAllRound) {
    const Ref<Node> root = BuildUi(R"(<Node size="900">
        <Node name="Gem" anchor="top-left" pivot="top-left" size="200 120"><Image/><GlowEffect/></Node></Node>)");
    const Ref<Node> gem = root->Find("Gem");
    gem->GetComponent<Image>()->SetSprite(Sprite::FromTexture(Texture::FromBitmap(Bitmap(100, 60, Rgba()))));
    Step();
    gem->GetComponent<GlowEffect>()->GenerateGlowObject();
    // Generating twice must leave one glow, so the root has two children, with the glow first and
    // thus behind the gem.
    gem->GetComponent<GlowEffect>()->ForceGenerate();

    ASSERT_EQ(root->ChildCount(), 2);
    const Ref<Node> glow = root->Child(0);
    // The sprite's 100 pixels across 200 units make 2 units a pixel, and a margin of 50 units is
    // 25 pixels. The white picture so fills 25 to 124 across and 25 to 84 the other way, and pixel
    // 24 is already black.
    EXPECT_EQ(glow->Size(), Vec2(300, 220));
    EXPECT_LT(glm::distance(glow->WorldRect().Center(), gem->WorldRect().Center()), 0.001f);
    const Bitmap pixels = glow->GetComponent<Image>()->Sprite()->texture->Pixels();
    EXPECT_EQ(pixels.At(25, 25), Rgba());
    EXPECT_EQ(pixels.At(124, 84), Rgba());
    EXPECT_EQ(pixels.At(24, 25), Rgba(0, 0, 0));
}

TEST_F(WidgetsTest, EveryWidgetHoldsItsTextOnPhoneAndTablet) {
    for (const auto& [name, shape] : {std::pair{"widgets", Phone}, {"widgets_tablet", Tablet}}) {
        Reboot(shape);
        const Ref<Node> sheet = BuildUi(R"(<Node use="WidgetSheet"/>)");
        NodeAt("Emoji")->GetComponent<ShowOffEmoji>()->SetText(
            "Good morning 😊 I brought 🧶 and a 🎁 for you! 小刺🦔最喜歡你了❤️✨");
        NodeAt("Gray")->GetComponent<UIGrayGroup>()->SetGray(true);
        NodeAt("Progress")->GetComponent<ProgressBar>()->TweenProgress({0.6f}, 0.2f);
        NodeAt("Progress")->GetComponent<ProgressBar>()->ShowText("6 / 10");
        NodeAt("Tabs")->GetComponent<UITabGroup>()->Init({1, 1, 5});
        NodeAt("Tabs")->GetComponent<UITabGroup>()->ActiveTab("wool");
        AddRows(*NodeAt("Wool"), 12);
        // The rows must have been added by now, as Row6 is looked up by name.
        NodeAt("Wool")->GetComponent<ScrollViewNavigation>()->Navigate(*NodeAt("Row6"), 0.2f, false, true);
        Settle();
        for (const Ref<Text>& text : sheet->GetComponentsInChildren<Text>())
            EXPECT_TRUE(text->Layout().fits) << text->DebugName();
        Screenshot(name);
    }
}

} // namespace
} // namespace Testing
