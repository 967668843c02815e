/*
 * Tests the text widgets largely by comparing two meshes: the one the layout makes for the glyphs
 * and the current one, after effects have moved, coloured or added quads. The fixture builds a
 * node from markup, finds quads in those meshes and taps them by position. Further tests look for
 * emoji and embedded pictures two steps after SetText, and follow labels whose words depend on a
 * term and on the language set in Localization.
 */
#include "GameLogic/Framework/Widgets/HyperlinkText.h"
#include "GameLogic/Framework/Widgets/InlineImages.h"
#include "GameLogic/Framework/Widgets/MeshEffects.h"
#include "GameLogic/Localization/LocalizedLabels.h"
#include "GameLogic/Procedure/Launcher/UILoadMgr.h"
#include "GameMain/DeploymentSettings.h"
#include "Platform/Host/Shell.h"
#include "Platform/Render/Sprite.h"
#include "Platform/Text/Localization.h"
#include "Platform/Ui/Image.h"
#include "Support/GameLogic/UiTest.h"

namespace Testing {
namespace {

using Strings = std::vector<std::string>;

class TextWidgetsTest : public UiTest {
protected:
    /// A node of 600 x 400 with these components, and the one of them that is asked for.
    template <class T>
    static Ref<T> Make(std::string_view components) {
        return BuildUi(fmt::format(R"(<Node size="600 400">{}</Node>)", components))->GetComponent<T>();
    }

    /// Taps the middle of a box in a text's space.
    void TapIn(const Text& text, const Rect& box) {
        const Ref<Node> marker = Node::Create("Marker", text.GetNode());
        marker->SetLocalPosition(box.Center());
        TapAt(EventSystem::ScreenCenterOf(*marker));
    }

    // Four vertices make a quad, in the order top left, top right, bottom right, bottom left, so
    // vertex 3 is the lowest corner and vertex 1 the highest. Quad 2 is read from vertices 11 and
    // 9.
    static Rect QuadOf(const Mesh& mesh, int quad) {
        return {mesh.vertices.at(4 * quad + 3).position, mesh.vertices.at(4 * quad + 1).position};
    }

    /// The quads that were added after the glyphs.
    static std::vector<Rect> Bars(Text& text) {
        std::vector<Rect> bars;
        // The layout's mesh holds glyphs alone, so its quad count is the index of the first added
        // one; effects must append behind the glyphs.
        for (std::size_t quad = text.Layout().mesh.vertices.size() / 4; quad < text.CurrentMesh().vertices.size() / 4;)
            bars.push_back(QuadOf(text.CurrentMesh(), quad++));
        return bars;
    }
};

// A name that is empty or has a blank in it makes no link, nor does a tag left open, and such
// markup is drawn as typed. A faulty tag doesn't end the search: in the fifth case the link b
// after it is still found.
TEST_F(TextWidgetsTest, OnlyWellFormedLinksLoseTheirMarkup) {
    const struct {
        std::string raw, drawn;
        Strings links;
    } cases[] = {
        {"plain", "plain", {}},
        {"同意<href=eula>EULA</href>。", "同意EULA。", {"eula"}},
        {"<href=a>x y</href> <href=b>z\nw</href>", "x y z\nw", {"a", "b"}},
        {"<href=a b>x</href>", "<href=a b>x</href>", {}},
        {"<href=>x <href=b>y</href>", "<href=>x y", {"b"}},
        {"<href=a>open", "<href=a>open", {}},
        {"cut <href=", "cut <href=", {}},
    };
    const auto text = Make<NewHyperlinkText>("<NewHyperlinkText/>");
    for (const auto& [raw, drawn, links] : cases) {
        text->SetText(raw);
        Strings names;
        for (const auto& link : text->Links())
            names.push_back(link.name);
        EXPECT_EQ(text->DrawnText(), drawn);
        EXPECT_EQ(names, links) << raw;
        EXPECT_EQ(text->GetText(), raw);
    }
}

// Blanks, line breaks and markup get no quad, so the seven glyphs are 小 a b c d e f, and the
// painted pattern marks b, c, d and f. Link one breaks across two lines and gets two bars, link
// two the third.
TEST_F(TextWidgetsTest, ALinkIsPaintedUnderlinedAndTappedOnEachOfItsLines) {
    for (const std::string expand : {"", "<TextExpand/>"}) {
        Reboot();
        const auto text = Make<NewHyperlinkText>(R"(<NewHyperlinkText color="#000000"/>)" + expand);
        text->SetText("<b>小 a</b> <href=one>b c\nd</href> e <href=two>f</href>");
        Strings tapped;
        text->onHyperlinkClick.Connect(text, [&](const std::string& name) { tapped.push_back(name); });
        Step();

        std::string painted;
        for (int glyph = 0; glyph < 7; ++glyph)
            painted += text->CurrentMesh().vertices[4 * glyph].color == Rgba(0, 130, 219) ? 'x' : '.';
        EXPECT_EQ(painted, "..xxx.x");

        const std::vector<Rect> bars = Bars(*text);
        ASSERT_EQ(bars.size(), 3u);
        EXPECT_NEAR(bars[0].Height(), expand.empty() ? 6 : 4, 0.01f);
        EXPECT_GT(bars[0].min.y, bars[1].max.y);

        // Glyphs 0, 1 and 5 lie outside the links and report nothing; b and d, on different lines,
        // both report one.
        for (const int glyph : {0, 1, 2, 4, 5, 6})
            TapIn(*text, QuadOf(text->CurrentMesh(), glyph));
        EXPECT_EQ(tapped, (Strings{"one", "one", "two"}));
    }
}

TEST_F(TextWidgetsTest, ThePolicyLinksOnlyWhatTheDeploymentHasAnAddressFor) {
    // Static, so it outlives the test body; its recorded address would also carry over to a
    // repeated run, hence the clearing below.
    static struct : Shell {
        std::string ReadClipboard() override { return {}; }
        void WriteClipboard(const std::string&) override {}
        bool Open(const std::string& url) override { return opened = url, true; }
        std::string opened;
    } shell;
    shell.opened.clear();
    Shell::Attach(shell);
    // Only the privacy address is set. The terms are still worded in the text but become no link,
    // which leaves one link to tap.
    EditDeployment().privacyUrl = "https://example.org/privacy";
    UILoadMgr::Show(UIDefine::UIPolicy, UILoadMgr::Policy{[] {}});
    Settle();

    const auto text = NodeAt("UIPolicy")->GetComponentInChildren<NewHyperlinkText>();
    EXPECT_NE(text->DrawnText().find("Terms of Use"), std::string::npos);
    ASSERT_EQ(text->Links().size(), 1u);
    TapIn(*text, text->Links()[0].boxes[0]);
    EXPECT_EQ(shell.opened, "https://example.org/privacy");
}

TEST_F(TextWidgetsTest, SpacingCountsBlanksAndStartsAfreshOnEachLine) {
    const auto text =
        Make<Text>(R"(<Text text="a b c&#10;de"/><TextExpand useAlign="true" wordSpace="2" lineSpace="5"/>)");
    // A glyph moves by wordSpace for each character before it on its line, blanks included: c is
    // the fifth character, so 4 * 2 = 8. The second line starts at 0 again and is shifted by one
    // lineSpace of 5.
    const Vec2 shifts[] = {{0, 0}, {4, 0}, {8, 0}, {0, 5}, {2, 5}};
    for (int quad = 0; quad < 5; ++quad) {
        const Vec2 shift = QuadOf(text->CurrentMesh(), quad).min - QuadOf(text->Layout().mesh, quad).min;
        EXPECT_LT(glm::distance(shift, shifts[quad]), 0.01f) << quad;
    }
}

TEST_F(TextWidgetsTest, UnderlinedRangesAreOrderedClampedAndSplitByLine) {
    const auto text = Make<Text>(R"(<Text text="abc&#10;&#10;de f&#10;gh"/>
                                    <TextExpand useUnderline="true" useCustomLineIndexArray="true"/>)");
    // Line breaks have indexes of their own: abc is 0 to 2, the breaks are 3 and 4, "de f" is 5 to
    // 8, then comes break 9 and gh at 10 and 11. A range from 1 to 99 thus ends at 11 and splits
    // into three bars, none for the blank line. Reversed ends are swapped, and a range wholly
    // outside draws nothing.
    const struct {
        CharacterRange asked;
        std::vector<CharacterRange> bars;
    } cases[] = {
        {{8, 6}, {{6, 8}}}, {{-3, 1}, {{0, 1}}}, {{1, 99}, {{1, 2}, {5, 8}, {10, 11}}}, {{12, 20}, {}}, {{-5, -2}, {}},
    };
    for (const auto& [asked, expected] : cases) {
        text->GetComponent<TextExpand>()->customLineIndexArray = {asked};
        // The range is written straight into the field, so the mesh has to be marked dirty by
        // hand.
        text->SetVerticesDirty();
        const std::vector<Rect> bars = Bars(*text);
        ASSERT_EQ(bars.size(), expected.size()) << asked.first;
        for (std::size_t i = 0; i < bars.size(); ++i) {
            const TextCharacter first = text->Layout().characters[expected[i].first];
            const TextCharacter last = text->Layout().characters[expected[i].last];
            EXPECT_FLOAT_EQ(bars[i].min.x, first.cursor.x);
            EXPECT_FLOAT_EQ(bars[i].max.x, last.cursor.x + last.width);
            EXPECT_NEAR(bars[i].Center().y, first.cursor.y - text->Layout().lines[0].height, 0.01f);
        }
    }
}

TEST_F(TextWidgetsTest, GradientsSpanTheWholeTextOrEachGlyph) {
    const Rgba white, black(0, 0, 0);
    // Two glyphs give eight vertices in the corner order of QuadOf. White and black come out pure,
    // so the effects replace the text's red rather than tint it.
    const auto colorsOf = [](std::string_view effect) {
        std::vector<Rgba> colors;
        const auto text = Make<Text>(fmt::format(R"(<Text text="H&#10;H" color="#ff0000"/>{})", effect));
        for (const Vertex& vertex : text->CurrentMesh().vertices)
            colors.push_back(vertex.color);
        return colors;
    };
    EXPECT_EQ(colorsOf("<UGuiGradient/>"), (std::vector{white, white, black, black, white, white, black, black}));
    EXPECT_EQ(colorsOf(R"(<Gradient isLeftToRight="true"/>)"),
              (std::vector{black, white, white, black, black, white, white, black}));
    // Spread over the whole text, the gradient leaves the foot of the first H, vertex 3, lighter
    // than the head of the second, vertex 4.
    const std::vector<Rgba> whole = colorsOf("<Gradient/>");
    EXPECT_EQ(whole[0], white);
    EXPECT_GT(whole[3].g, whole[4].g);
    EXPECT_EQ(whole[7], black);

    // Halfway between bytes comes out at the lower byte.
    Mesh mesh;
    for (const float y : {0.0f, 1.0f, 2.0f})
        mesh.vertices.push_back({.position = {0, y}});
    // The vertex at y = 1 lies midway between the two colours, at 127.5, 128 and 7.5.
    Make<Gradient>(R"(<Image/><Gradient topColor="#ffff0a" bottomColor="#000105"/>)")->ModifyMesh(mesh);
    EXPECT_EQ(mesh.vertices[1].color, Rgba(127, 128, 7));
}

TEST_F(TextWidgetsTest, TheRaysOutlineTakesInAllThatTheirPictureShowsAndLeavesOutMostOfWhatIsClear) {
    const auto image = Make<Image>(R"(<Image sprite="fx/rays"/><RaysOutline/>)");
    const Mesh& mesh = image->CurrentMesh();
    const Rect rect = image->GetNode().LocalRect();
    std::vector<std::array<Vec2, 3>> triangles;
    float area = 0;
    // Corners are scaled to the unit square of the image's rect, so area is a share of that rect;
    // overlapping triangles would count twice.
    for (std::size_t i = 0; i + 3 <= mesh.indices.size(); i += 3) {
        std::array<Vec2, 3> corners;
        for (int k = 0; k < 3; ++k)
            corners[k] = (mesh.vertices.at(mesh.indices[i + k]).position - rect.min) / rect.Size();
        const Vec2 u = corners[1] - corners[0], v = corners[2] - corners[0];
        area += std::abs(u.x * v.y - u.y * v.x) / 2;
        triangles.push_back(corners);
    }
    const auto covered = [&](Vec2 point) {
        return std::ranges::any_of(triangles, [&](const std::array<Vec2, 3>& t) {
            const auto side = [&](Vec2 a, Vec2 b) {
                return (b.x - a.x) * (point.y - a.y) - (b.y - a.y) * (point.x - a.x);
            };
            const float s0 = side(t[0], t[1]), s1 = side(t[1], t[2]), s2 = side(t[2], t[0]);
            // Inside means on the same side of the three edges, whichever way the triangle winds.
            // Zero counts as inside, so no gap opens along shared edges.
            return (s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0);
        });
    };
    const Sprite& rays = *image->Sprite();
    // The width serves for both axes, so the picture has to be square for its pixels to be sampled
    // at their centres.
    const int side = static_cast<int>(rays.size.x);
    int missed = 0;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const Vec2 point((x + 0.5f) / side, (y + 0.5f) / side);
            missed += rays.AlphaAt(point) > 0 && !covered(point);
        }
    }
    EXPECT_EQ(missed, 0);
    EXPECT_LT(area, 0.65f);
}

TEST_F(TextWidgetsTest, TheLongestEmojiWinsAndAFaultyLineEndsTheList) {
    const LogCapture log;
    // The first line ends in a carriage return and is still read. zz is no hex number and ends the
    // list, so 41, the code of A, is never added.
    EmojiManager::Instance().ParseEmojiInfo("1f1e9 0 0 1 1\r\n1f1e9-1f1f0 0 0 1 1\nzz 0 0 1 1\n41 0 0 1 1\n");
    EXPECT_TRUE(log.Contains("zz"));
    // The flag of two codes gives a single XX, although its first code alone is in the list too.
    EXPECT_EQ(ShowOffEmoji::GetPlaceHolderString("A🇩🇰小🇩 \\u0001f600"), "AXX小XX XX");
}

TEST_F(TextWidgetsTest, EmojiLieOnTheirBlanksUnlessCutOff) {
    const auto emoji = Make<ShowOffEmoji>(R"(<Text truncate="true"/><ShowOffEmoji size="40"/>)");
    // A height of 60 has no room for the second line, so its emoji gets no picture. The other one
    // is made even though the node is switched off before the text is set.
    emoji->GetNode().SetSize({600, 60});
    emoji->GetNode().SetActive(false);
    emoji->SetText("<b>a</b>🐑b\n😀");
    Step(2);

    ASSERT_EQ(emoji->GetNode().ChildCount(), 1);
    const Ref<Node> picture = emoji->GetNode().Child(0);
    const auto& characters = emoji->GetComponent<Text>()->Layout().characters;
    // Indexes count drawn characters without the bold tags: 0 is a, 1 the emoji's blank, 2 is b.
    // At a size of 40 the picture reaches 20 to either side of its centre, from cursor 1 to cursor
    // 2.
    EXPECT_NEAR(picture->LocalPosition().x - 20, characters[1].cursor.x, 1);
    EXPECT_NEAR(picture->LocalPosition().x + 20, characters[2].cursor.x, 1);
    EXPECT_EQ(picture->GetComponent<RawImage>()->UvRect(), (Rect{{0.75f, 0}, {1, 0.25f}}));
}

TEST_F(TextWidgetsTest, ANewTextCancelsOnlyItsOwnPendingPictures) {
    const auto emoji = Make<ShowOffEmoji>("<Text/><ShowOffEmoji/>");
    const auto doomed = Make<ShowOffEmoji>("<Text/><ShowOffEmoji/>");
    const auto embedded = Make<TextEmbeddedImg>(R"(<Text/><TextEmbeddedImg imageCharLength="2"/>)");
    const std::map<std::string, std::string> sprites{{"absent", "kit/lock"}, {"b", "kit/tick"}, {"c", "kit/clock"}};
    emoji->SetText("😀");
    doomed->SetText("😀");
    // Destroyed while its picture is still pending, so the steps below must get by without it.
    doomed->GetNode().DestroyImmediate();
    embedded->SetText("{absent}", sprites);
    embedded->SetText("{c}-{c}-{x}{{b}.", sprites);
    Step(2);

    EXPECT_EQ(emoji->GetNode().ChildCount(), 1);
    const auto text = embedded->GetComponent<Text>();
    // Each known name becomes two blanks, as imageCharLength asks; x isn't in the map and keeps
    // its braces. Character 11 is the second of b's blanks, so its cursor is the middle of the
    // gap, where the picture is centred. The repeated c brings one picture, which makes two
    // children.
    EXPECT_EQ(text->GetText(), "  -  -{x}{  .");
    ASSERT_EQ(embedded->GetNode().ChildCount(), 2);
    const Ref<Node> second = embedded->GetNode().Child(1);
    EXPECT_EQ(second->GetComponent<Image>()->Sprite()->name, "kit/tick");
    EXPECT_NEAR(second->LocalPosition().x, text->Layout().characters[11].cursor.x, 1);
}

TEST_F(TextWidgetsTest, ALabelWithoutAKeyRemembersItsTermUntilCodeGivesItAnother) {
    const auto label = Make<Text>(R"(<Text text="launch_play"/><LocalizationSet/>)");
    // RefreshText goes by the remembered term, not the words on show: with Play already drawn,
    // another language still finds launch_play.
    const auto shownIn = [&](std::string_view language) {
        Localization::SetLanguage(language);
        label->GetComponent<LocalizationSet>()->RefreshText();
        return label->GetText();
    };
    EXPECT_EQ(label->GetText(), "Play");
    EXPECT_EQ(shownIn(Localization::ChineseTraditional), "開始");
    EXPECT_EQ(shownIn(Localization::English), "Play");
    label->SetText("launch_quit");
    EXPECT_EQ(shownIn(Localization::ChineseTraditional), "離開");
    label->SetText("Own words");
    EXPECT_EQ(shownIn(Localization::English), "Own words");
    EXPECT_TRUE(Localization::MissingKeys().empty());
}

TEST_F(TextWidgetsTest, ATextThatDoesNotFormatIsGivenAsItStands) {
    const LogCapture log;
    const std::string key = "shop/shop_available_notice"; // "{0} of {1} left"
    EXPECT_EQ(LocalizationSet::FormatStringByKey(key, 3, 5), "3 of 5 left");
    // One argument can't fill {1}, so the template comes back as it is. The quiet variant goes
    // first, since a warning already captured would spoil the check that there is none.
    EXPECT_EQ(LocalizationSet::FormatStringByKeyNoWarning(key, 3), "{0} of {1} left");
    EXPECT_FALSE(log.Contains("多语言错误"));
    EXPECT_EQ(LocalizationSet::FormatStringByKey(key, 3), "{0} of {1} left");
    EXPECT_TRUE(log.Contains("多语言错误:{0} of {1} left"));
    // FormatString takes the key itself as the template and looks nothing up.
    EXPECT_EQ(LocalizationSet::FormatString(key, 3), key);
}

TEST_F(TextWidgetsTest, AKeyWinsOverTheLabelsOwnText) {
    const auto keyed = Make<Text>(R"(<Text text="x"/><LocalizationRichText languageKey="launch_play"/>)");
    const auto fixed = Make<Text>(R"(<LocalizationText keyString="launch_play"/>)");
    const auto plain = Make<Text>(R"(<LocalizationText keyString="launch_play" isOpenLocalize="false" text="x"/>)");
    fixed->SetText("y");
    EXPECT_EQ(fixed->Layout().characters.size(), 4u);

    Localization::SetLanguage(Localization::ChineseTraditional);
    // This label is switched off and on to pick up the language, while fixed follows without a
    // push: its four characters of Play have become the two of 開始.
    keyed->GetNode().SetActive(false);
    keyed->GetNode().SetActive(true);
    EXPECT_EQ(keyed->GetText(), "開始");
    EXPECT_EQ(fixed->Layout().characters.size(), 2u);
    EXPECT_EQ(plain->GetText(), "x");
}

} // namespace
} // namespace Testing
