/*
 * Checks how a level's screws are given their colours and how box orders then take them, and also
 * how paint pictures are parsed and loaded. Most tests load a small layout with a list of paint
 * steps, act through the director or the level, and read the result from the screws or the order
 * colours. A load must come before repainting or setting orders. Where chance decides, the checks
 * compare counts, sets or many draws instead of one exact outcome.
 */
#include "BoardFixture.h"

#include "GameProto/Config/TableMgr.h"
#include "GameProto/GenConfig/TbScrewLevel.h"
#include "Platform/Core/Random.h"

#include <gmock/gmock.h>

namespace Testing {
namespace {

using enum GameLogic::ColorIndex;
using testing::Each;
using testing::ElementsAre;
using testing::UnorderedElementsAreArray;
using Colors = std::vector<ColorIndex>;

constexpr int RefreshTool = 100701;

class ColorRulesTest : public BoardFixture {
protected:
    Colors ColorsOf(int layer) const {
        Colors colors;
        for (const Ref<ScrewItem>& screw : Layer(layer).GetRemainScrews())
            colors.push_back(screw->ColorIndex());
        return colors;
    }

    void Paint(int layer, const Colors& colors) {
        for (int i = 0; i < std::ssize(colors); ++i)
            Screw(layer, i)->SetColorIndex(colors[i]);
    }

    // Counts the remaining screws of the whole level, hidden layers included, so swapping colours
    // between layers leaves the result equal.
    std::map<ColorIndex, int> ScrewsByColor() const {
        std::map<ColorIndex, int> counts;
        for (int layer = 0; layer < std::ssize(Level().GetScrewLayers()); ++layer) {
            for (const ColorIndex color : ColorsOf(layer))
                ++counts[color];
        }
        return counts;
    }

    int FeedingLayers() const { return Level().Config().boxColorLayerCount; }
};

TEST(ScrewConstantTest, ColoursConvertBothWaysAndFallBack) {
    using namespace ScrewConstant;
    for (int number = 0; number <= 10; ++number) {
        const auto index = static_cast<ColorIndex>(number);
        EXPECT_EQ(EnumName(GetColorFromIndex(index)), EnumName(index));
        EXPECT_EQ(EnumName(GetBoardColorFromIndex(index)), EnumName(index));
        EXPECT_EQ(GetColorIndexFromColor(GetBoardColorFromIndex(index)), index);
    }
    EXPECT_EQ(GetColorFromIndex(DeepRed), ScrewColor::Unknown);
    EXPECT_EQ(GetBoardAlpha(GetBoardColorFromIndex(DeepRed)), 0.7f);
    EXPECT_EQ(GetBoardAlpha(BoardColor{1}), 0.65f);
    EXPECT_EQ(GetScrewColorFromString("Red"), ScrewColor::Red);
    EXPECT_EQ(GetScrewColorFromString("17151"), ScrewColor::Navyblue);
    EXPECT_EQ(GetScrewColorFromString("red"), ScrewColor::Blue);
}

TEST(PictureTest, OnlyASoundPictureIsRead) {
    const auto picture = PsdExportData::Parse(R"({"textures": [
        {"color": 4, "step": 1, "sampleCount": 1, "samples": [{"gridX": 59, "gridY": 44}]},
        {"specialKey": 1, "samples": [{"gridX": 0, "gridY": 0, "color": {"x": 1, "y": 0.5, "z": 0, "w": 1}}]}]})",
                                              "test");
    // The texture with a specialKey is not counted, so two textures give 1.
    EXPECT_EQ(picture.GetRealPaintCount(), 1);
    EXPECT_EQ(picture.textures[1].samples[0].color, (Color{1, 0.5f, 0, 1}));

    // Among the faults are a gridX of 60, one past the 59 accepted above, a sampleCount with no
    // samples, cut-off JSON, and two textures sharing a step. The format's doubled braces come out
    // single, while an entry's own braces go in untouched.
    for (const char* entry :
         {R"({"color": 4, "samples": [{"gridX": 60}]})", R"({"color": 4, "sampleCount": 1})", R"({"color": 21})",
          R"({"color": 0})", R"({"color": "red"})", "{", R"({"color": 4, "step": 1}, {"color": 5, "step": 1})"})
        EXPECT_THROW(PsdExportData::Parse(fmt::format(R"({{"textures": [{}]}})", entry), "test"), Error) << entry;
}

class PictureLoadTest : public EngineTest {};

TEST_F(PictureLoadTest, APictureReadAheadIsTheOneThatALoadReadsAndFailsAsItWould) {
    WriteAsset("Pictures/Tiny.json",
               R"({"textures": [{"color": 4, "step": 1, "samples": [{"gridX": 3, "gridY": 2}]}]})");
    WriteAsset("Pictures/Other.json", R"({"textures": [{"color": 5, "step": 1}, {"color": 6, "step": 2}]})");
    WriteAsset("Pictures/Broken.json", R"({"textures": [{"color": 0}]})");

    PsdExportData::LoadAhead("Tiny");
    const PaintDataPtr tiny = PsdExportData::Load("Tiny");
    ASSERT_EQ(tiny->textures.size(), 1);
    EXPECT_EQ(tiny->textures[0].color, Red);
    EXPECT_EQ(tiny->textures[0].samples.at(0).gridX, 3);
    PsdExportData::LoadAhead("Tiny");
    EXPECT_EQ(PsdExportData::Load("Tiny"), tiny) << "one in use is the one given again";

    // A later call takes the place of one that no load has taken.
    PsdExportData::LoadAhead("Other");
    // Nothing is thrown here although Broken cannot be read: its failure must not surface in the
    // load of another name. Other's two steps give 2.
    PsdExportData::LoadAhead("Broken");
    EXPECT_EQ(PsdExportData::Load("Other")->GetRealPaintCount(), 2);
    // The first load of a name meets the result read ahead, and the second reads for itself. If
    // either did not throw, its string would stay empty and the checks below would fail.
    for (const char* name : {"Broken", "Missing"}) {
        std::string aheadError, ownError;
        PsdExportData::LoadAhead(name);
        try {
            PsdExportData::Load(name);
        } catch (const Error& error) {
            aheadError = error.what();
        }
        try {
            PsdExportData::Load(name);
        } catch (const Error& error) {
            ownError = error.what();
        }
        EXPECT_THAT(aheadError, testing::HasSubstr(name));
        EXPECT_EQ(aheadError, ownError);
    }
}

TEST_F(ColorRulesTest, EveryStepGetsThreeScrewsAndOneOrder) {
    // Eleven steps at three screws each need 33 screws, which is 15 + 6 + 12. The first group
    // takes two layers, so it holds 21 screws, or the seven steps that ColorCount must give.
    const Colors steps{Red, Red, Blue, Green, Pink, Pink, Pink, Brown, DeepRed, Cyan, Yellow};
    for (const char* strategy : {R"(CurrentGroupFirst="true")", R"(CurrentGroupFirst="false")"}) {
        for (const int configValue : {0, 4}) {
            Load({Rows({15, 6, 12}), {2, 1}, strategy, configValue}, steps);
            for (const auto& [color, screws] : ScrewsByColor())
                EXPECT_EQ(screws, 3 * std::ranges::count(steps, color));
            ASSERT_EQ(Level().Groups()[0].ColorCount(), 7);
            const Colors first = Level().FirstLayerColors();
            for (int screw = 0; screw < 6; ++screw)
                EXPECT_EQ(Screw(0, screw)->ColorIndex(), first.at(screw / 3));

            Colors orders;
            // Draws by count, so a director that ran out early would put Unknown in the list and
            // fail the comparison instead of looping on.
            while (orders.size() < steps.size())
                orders.push_back(director->GetNextBoxColorIndex());
            EXPECT_EQ(Colors(orders.begin(), orders.begin() + 2), first);
            EXPECT_THAT(orders, UnorderedElementsAreArray(steps));
            EXPECT_EQ(director->GetNextBoxColorIndex(), Unknown);
        }
    }
}

TEST_F(ColorRulesTest, GroupsTradeAsManyScrewsAsTheyAreSetTo) {
    // With no groups given, each layer is a group of its own. Brown fills the first, leaving one
    // colour for each of the other two. A setting of 1 puts one screw of the third group's colour
    // into the second layer, while 3, a whole set, puts none there.
    for (const auto& [configValue, traded] : {std::pair(0, 0), {1, 1}, {3, 0}}) {
        Load({Rows({3, 3, 3}), {}, R"(FirstLayerScrewSetCount="1" FirstLayerColors="Brown")", configValue},
             {Red, Blue, Brown});
        EXPECT_THAT(ColorsOf(0), Each(Brown));
        EXPECT_EQ(std::ranges::count(ColorsOf(1), Level().Groups()[2].groupColors.at(0)), traded) << configValue;
    }
}

TEST_F(ColorRulesTest, ALevelBuiltAheadIsDealtAsOneBuiltInTheFrameThatShowsIt) {
    constexpr int Largest = 60;
    struct Deal {
        Colors screws;
        std::vector<BoardColor> boards;
        /// The shared source's next draw: a build that drew from it would have moved it on.
        std::uint32_t next = 0;
    };
    // The same seed, frames and draws each time; only where the level is built differs.
    const auto play = [&](bool ahead) {
        Restart();
        OpenScene();
        if (ahead)
            director->BuildSoon(Largest, LevelDirector::TemplateOf(Largest));
        StepSeconds(0.5f);
        Ref<Node> built;
        if (ahead) {
            EXPECT_EQ(director->LevelRoot()->ChildCount(), 1);
            built = director->LevelRoot()->Child(0);
            EXPECT_FALSE(built->ActiveSelf()) << "out of sight until it is placed";
        }
        // What the frames in between draw, such as home's: after a build ahead, before a build in the frame.
        for (int draw = 0; draw < 3; ++draw)
            Random::Shared().Next();
        // A build ahead comes before those three draws, a build in the frame after them. If it
        // took its numbers from the shared source, it would start three draws later in one run
        // than in the other, and the colours would differ.
        director->LoadLevel(Largest);
        Step(2);
        Deal deal;
        // An ASSERT macro can only leave a function that returns nothing, so this lambda records
        // the failure and returns the empty deal itself.
        if (!director->CurrentLevel()) {
            ADD_FAILURE() << "not placed";
            return deal;
        }
        if (ahead)
            EXPECT_EQ(&Level().GetNode(), built.Get()) << "the level built ahead is the one placed";
        for (const Ref<ScrewLayer>& layer : Level().GetScrewLayers()) {
            for (const Ref<ScrewItem>& screw : layer->Screws())
                deal.screws.push_back(screw->ColorIndex());
            for (const Ref<BoardItem>& board : layer->BoardItems())
                deal.boards.push_back(board->BoardColor());
        }
        deal.next = Random::Shared().Next();
        return deal;
    };
    const Deal inItsFrame = play(false);
    ASSERT_EQ(inItsFrame.screws.size(), TableMgr::Table().TbScrewLevel().Get(Largest).ScrewCount);
    EXPECT_GT(ScrewsByColor().size(), 5);
    const Deal builtAhead = play(true);
    EXPECT_EQ(builtAhead.screws, inItsFrame.screws);
    EXPECT_EQ(builtAhead.boards, inItsFrame.boards);
    EXPECT_EQ(builtAhead.next, inItsFrame.next);
    EXPECT_EQ(director->LevelRoot()->ChildCount(), 1);
}

TEST_F(ColorRulesTest, ALevelThatCouldNotBeWonIsRefused) {
    // 6 + 4 screws do not divide by three; 6 + 6 make four sets for three steps, and 6 alone only
    // two. A first layer of 3 is refused although the total fits its two steps. A group list of
    // {1} leaves the second layer without a group, and Green is in no step.
    const struct {
        Layout layout;
        Colors steps;
        const char* message;
    } cases[] = {
        {{Rows({6, 4})}, {Red, Blue, Pink}, "==>levelId.HoleCountError:2"},
        {{Rows({6, 6})}, {Red, Blue, Pink}, "==>levelId.lineSetCountError:2,screwSetCount:2,colorCount 1"},
        {{Rows({6})}, {Red, Blue, Pink}, "==>levelId.PaintStepSurplus:2"},
        {{Rows({3, 3})}, {Red, Blue}, "==>levelId.FirstLayerScrewCountError:2"},
        {{Rows({4, 5}), {2}}, {Red, Blue, Pink}, "==>levelId.unsetScrewCount not match:3,5"},
        {{Rows({6, 3}), {1}}, {Red, Blue}, "==>levelId.LayerWithoutGroup:2,Layer2"},
        {{Rows({6}), {}, R"(FirstLayerColors="Red, Green")"}, {Red, Blue}, "ManualColorNotInPool:2, color:Green"},
    };
    for (const auto& [layout, steps, message] : cases) {
        LogCapture log;
        Load(layout, steps);
        EXPECT_TRUE(log.Contains(message)) << message;
        EXPECT_EQ(listener->failed, 1) << message;
        EXPECT_EQ(director->LevelRoot()->ChildCount(), 0);
    }
}

TEST_F(ColorRulesTest, OrdersPreferWhatShowsAndIsNotOpenYet) {
    // The normal strategy prefers a colour that shows and has no open order: with Red open, Green
    // comes. If both are open, either may come again. With currentGroupFirst an open order does
    // not count against a colour, and the next group is used only for a colour that shows: Pink is
    // taken before Yellow, but Yellow before Cyan.
    const struct {
        bool currentGroupFirst;
        Colors upperSets, lowerSets, open;
        std::set<ColorIndex> possible;
    } cases[] = {
        // The upper layer shows Red and Green, the lower Pink and Blue; only the upper feeds the normal strategy.
        {false, {Red, Red, Yellow, Green}, {Pink}, {Red}, {Green}},
        {false, {Red, Yellow, Green}, {Pink}, {Red, Green}, {Red, Green}},
        {false, {Yellow, Brown}, {Pink}, {}, {Yellow, Brown}},
        {false, {}, {Cyan, Pink}, {}, {Cyan}},
        {true, {Red, Yellow, Green}, {Pink}, {Red}, {Red, Green}},
        {true, {Yellow}, {Cyan, Pink}, {}, {Pink}},
        {true, {Yellow}, {Cyan}, {}, {Yellow}},
    };
    for (const auto& test : cases) {
        Load({Rows({3, 3}),
              {},
              fmt::format(R"(FirstLayerScrewSetCount="0" BoxColorLayerCount="1" CurrentGroupFirst="{}")",
                          test.currentGroupFirst)});
        Paint(0, {Red, Green, Red});
        Paint(1, {Pink, Blue, Pink});
        for (const ColorIndex color : test.open)
            listener->orders.push_back({color});
        std::set<ColorIndex> drawn;
        // A draw uses up a colour, so both lists are filled anew each time. Of two equally likely
        // colours, forty draws would miss one about twice in a trillion runs.
        for (int draw = 0; draw < 40; ++draw) {
            Level().Groups()[0].groupColors = test.upperSets;
            Level().Groups()[1].groupColors = test.lowerSets;
            drawn.insert(director->GetNextBoxColorIndex());
        }
        EXPECT_EQ(drawn, test.possible) << "case " << &test - cases;
    }
}

TEST_F(ColorRulesTest, AWishedColourIsClaimedOnce) {
    Load({Rows({6, 3}), {}, R"(FirstLayerColors="Red, Blue")"}, {Red, Blue, Pink});
    // Pink belongs to the second layer, so a wish can reach past the first group. A wish that
    // finds nothing gives Unknown and uses up nothing: Red is still there for the plain draw.
    for (const ColorIndex color : {Blue, Pink}) {
        EXPECT_EQ(director->GetNextBoxColorIndex(color), color);
        EXPECT_EQ(director->GetNextBoxColorIndex(color), Unknown);
    }
    EXPECT_EQ(director->GetNextBoxColorIndex(), Red);
    EXPECT_EQ(director->GetNextBoxColorIndex(), Unknown);
}

TEST_F(ColorRulesTest, RefreshShufflesWithinTheGroupsInPlay) {
    EXPECT_FALSE(director->UseLevelTool(RefreshTool, false));
    Load({Rows({12, 12, 12}), {}, R"(VisibleLayerCount="2")"});
    EXPECT_FALSE(director->UseLevelTool(100101, false));
    const Colors before[] = {ColorsOf(0), ColorsOf(1), ColorsOf(2)};
    EXPECT_TRUE(director->UseLevelTool(RefreshTool, false));
    // Each visible layer keeps its own twelve colours in a new order, so nothing crosses between
    // groups.
    for (const int layer : {0, 1}) {
        EXPECT_NE(ColorsOf(layer), before[layer]);
        EXPECT_THAT(ColorsOf(layer), UnorderedElementsAreArray(before[layer]));
    }
    EXPECT_EQ(ColorsOf(2), before[2]);
}

TEST_F(ColorRulesTest, RefreshBringsUpWhatTheNearestOrderLacks) {
    // The number beside an order's colour is how many of its three screws it has. Blue at 1 lacks
    // two, so its free screws go from one to two. At 0 each, the first order is served, with
    // three. Blue at 2 lacks one, which is free already, so Red stays at one.
    const struct {
        std::vector<BoxScrewInfo> orders;
        ColorIndex color;
        int freeAfterwards;
    } cases[] = {
        // One Red and one Blue screw are free, and no Pink one.
        {{{Red, 0}, {Blue, 1}}, Blue, 2}, {{{Red, 0}, {Blue, 0}}, Red, 3}, {{{Red, 0}, {Blue, 2}}, Red, 1},
        {{{Red, 0}, {Red, 1}}, Red, 2},   {{{Pink, 1}}, Pink, 2},          {{{Pink, 3}}, Pink, 0},
    };
    for (const auto& test : cases) {
        Load({Rows({6, 9}), {}, R"(VisibleLayerCount="1")"});
        Paint(0, {Red, Blue, Green, Green, Green, Green});
        Paint(1, {Red, Red, Red, Blue, Blue, Blue, Pink, Pink, Pink});
        const auto before = ScrewsByColor();
        listener->orders = test.orders;
        director->UseLevelTool(RefreshTool, false);
        EXPECT_EQ(std::ranges::count(ColorsOf(0), test.color), test.freeAfterwards) << "case " << &test - cases;
        // Colours are exchanged with the hidden layer, not made up, so the level's totals must
        // stay as painted.
        EXPECT_EQ(ScrewsByColor(), before);
    }
}

TEST_F(ColorRulesTest, AnAlmostEmptyLayerLetsOneMoreFeedOrders) {
    const auto load = [&](const char* mode) {
        Load(
            {Rows({6, 6, 6, 6}),
             {},
             fmt::format(R"(BoxColorLayerCount="1" DynamicAdjustStartLayer="2" DynamicBoxColorLayerMode="{}")", mode)});
    };
    const auto afterScrew = [&](int layer, int left) {
        Strip(layer, left);
        Level().AdjustBoxColorLayerCountOnScrewRemoved();
        return FeedingLayers();
    };
    const auto afterOrder = [&] {
        Level().OnOrderCompletedAdjustBoxColorLayerCount();
        return FeedingLayers();
    };

    load("Hard");
    // A braced list is evaluated from left to right, so these calls run in sequence on one level.
    // Emptying the first layer changes nothing, as adjustment starts at the second. There, four
    // screws left keep the count at 1, three raise it to 2, and none bring it back to 1.
    EXPECT_THAT((std::vector{afterScrew(0, 1), afterScrew(0, 0), afterScrew(1, 4), afterScrew(1, 3), afterOrder(),
                             afterScrew(1, 1), afterScrew(1, 0)}),
                ElementsAre(1, 1, 1, 2, 2, 2, 1));

    load("Simple");
    // Here two screws left do not raise the count by themselves: the next finished order does, and
    // the one after it takes the raise back.
    EXPECT_THAT((std::vector{afterScrew(0, 0), afterOrder(), afterScrew(1, 2), afterOrder(), afterOrder()}),
                ElementsAre(1, 1, 1, 2, 1));

    load("Middle");
    Strip(0);
    int raised = 0;
    // Each call decides anew, adding 1 or 0 to the sum. At six in ten, the standard deviation over
    // 1000 draws is about 15.5, so a margin of 50 rarely fails by chance.
    for (int draw = 0; draw < 1000; ++draw)
        raised += afterScrew(1, 2) - 1;
    EXPECT_NEAR(raised, 600, 50);
}

TEST_F(ColorRulesTest, AReviveEasesOnlyAListedLevelAndOnlyByAnEnabledSource) {
    for (const int listed : {LevelId + 1, LevelId}) {
        WriteAsset("Data/ReviveBoxColorAdjustSettings.xml",
                   fmt::format(R"(<Settings TargetLevelIds="{}" EnableAdReviveAdjust="false"/>)", listed));
        Load({Rows({6, 6}), {}, R"(DynamicAdjustStartLayer="1")"});
        Level().OnFailReviveForBoxColorAdjust(ReviveSource::Ad);
        EXPECT_EQ(FeedingLayers(), 3);
        Level().OnFailReviveForBoxColorAdjust(ReviveSource::Diamond);
        Strip(0, 1);
        Level().AdjustBoxColorLayerCountOnScrewRemoved();
        // Unlisted, the nearly empty first layer raises the count from 3 to 4. Listed, the diamond
        // revive has eased the level, and it falls to 1.
        EXPECT_EQ(FeedingLayers(), listed == LevelId ? 1 : 4);
    }
}

} // namespace
} // namespace Testing
