// Damage of each sort to the story, the chapters, the store and the passes: the loaders say which file and where, the
// failure box shows it, and the game played on it neither crashes nor hangs nor loses the save.

#include "Platform/Core/Files.h"
#include "Support/GameLogic/DamageTest.h"

#include <regex>
#include <set>

namespace Testing {
namespace {

namespace fs = std::filesystem;

/// One way to damage an asset, and where the damage shows.
struct Damage {
    // Also the source of the test's name, in which a character that is neither letter nor digit
    // becomes an underscore. Two entries must therefore differ by more than punctuation.
    std::string what;
    // A path with its extension. How it begins picks the loader to try, and its last part is the
    // file name that the message has to contain.
    std::string asset;
    /// Its first match is replaced. One that ends in `...` stands for the rest of the file too, which a regular
    /// expression could only match by recursing once a character.
    std::string pattern;
    // A format for the match, not plain text, so $1 puts back the pattern's first group. For the
    // negative spin price the group holds the key and the opening bracket, and $1-10 keeps both
    // while the first price turns into -10. A literal dollar sign would have to be doubled.
    std::string replacement;
    /// What the asset's loader must say, after its name; empty for damage that it takes, because only the whole of
    /// the content shows it (the content check names those).
    std::string said;
    /// A plot to play through, or a screen to open.
    std::variant<int, EUIFormType> visit;
};

// GoogleTest prints a test's parameter with this operator. Without it a failed case would be
// listed as a dump of the struct's bytes.
std::ostream& operator<<(std::ostream& out, const Damage& damage) {
    return out << damage.what;
}

// Damage of every sort that the assets of the story, the chapters, the store and the passes can suffer.
const Damage Damages[] = {
    {"a table cut short", "Configs/ConfigsV1_merge_tbstoreitem.json", R"(\},\n  \{"Id": 100201...)", "},",
     R"(TbStoreItem: .*line \d+, column \d+)", EUIFormType::UIStore},
    {"a text for a number", "Configs/ConfigsV1_merge_tbdresstask.json", R"("CostCoin": 160)", R"("CostCoin": "160")",
     "TbDressTask, row 1, field CostCoin: expected a whole number", EUIFormType::UITaskPanel},
    {"a number for a list", "Configs/ConfigsV1_merge_tbstoreitem.json", R"("CostGoods": \[\])", R"("CostGoods": 0)",
     "TbStoreItem, row 1, field CostGoods: expected a list", EUIFormType::UIStore},
    {"a missing key", "Configs/ConfigsV1_merge_tbplotscene.json", R"("Order": 1, )", "",
     "TbPlotScene, row 1, field Order: missing", 2},
    {"a number out of range", "Configs/ConfigsV1_merge_tbfashionpass.json", R"("FashionPoint": 10,)",
     R"("FashionPoint": 1e10,)", "TbFashionPass, row 2, field FashionPoint: out of range", EUIFormType::UIPass},
    {"a number beyond a double", "Configs/ConfigsV1_merge_tbfashionpass.json", R"("FashionPoint": 20,)",
     R"("FashionPoint": 1e400,)", "TbFashionPass, row 3: .*number overflow", EUIFormType::UIPass},
    {"a nested field of the wrong type", "Configs/ConfigsV1_merge_tbstoreitem.json", R"("Money": 0.99)",
     R"("Money": "0.99")", "TbStoreItem, row 1, field CostCounter.Money: expected a number", EUIFormType::UIStore},
    {"a repeated key", "Configs/ConfigsV1_merge_tblevelpass.json", R"("Id": 2,)", R"("Id": 1,)",
     "TbLevelPass, row 2, field Id: the key 1 is repeated", EUIFormType::UILevelPass},
    {"a negative free reward of the season pass", "Configs/ConfigsV1_merge_tbfashionpass.json",
     R"(("FreeCounter": \{"Exp": \d+, "Diamond": )\d+)", "$1-20",
     R"(TbFashionPass, row \d+, field FreeCounter.Diamond: -20 is below 0)", EUIFormType::UIPass},
    {"a negative free reward of the level pass", "Configs/ConfigsV1_merge_tblevelpass.json",
     R"(("FreeCounter": \{"Exp": )\d+)", "$1-1", R"(TbLevelPass, row \d+, field FreeCounter.Exp: -1 is below 0)",
     EUIFormType::UILevelPass},
    {"a negative collection reward", "Configs/ConfigsV1_merge_tbcollection.json",
     R"(("Counter": \{"Exp": \d+, "Diamond": )\d+)", "$1-5", R"(TbCollection, row \d+, field Counter.Diamond: -5)",
     EUIFormType::UICollection},
    {"a collection of goods that do not exist", "Configs/ConfigsV1_merge_tbcollection.json", R"("Id": \d+)",
     R"("Id": 990001)", "TbCollection, row 1, field Id: there is no TbGoods row 990001", EUIFormType::UICollection},
    {"a negative spin price", "Configs/ConfigsV1_merge_tbspinconfig.json", R"(("DiamondPrices": \[)\d+)", "$1-10",
     R"(TbSpinConfig, row 1, field DiamondPrices\[0\]: -10 is below 0)", EUIFormType::UILuckySpin},
    {"a negative spin weight", "Configs/ConfigsV1_merge_tbspindraw.json", R"("Weight": \d+)", R"("Weight": -3)",
     "TbSpinDraw, row 1, field Weight: -3 is below 0", EUIFormType::UILuckySpin},
    {"no spin configuration", "Configs/ConfigsV1_merge_tbspinconfig.json", R"(^...)", "[]",
     "TbSpinConfig: there are no rows", EUIFormType::UILuckySpin},
    {"an empty table of spin slots", "Configs/ConfigsV1_merge_tbspindraw.json", R"(^...)", "",
     "TbSpinDraw: there are no rows", EUIFormType::UILuckySpin},
    {"a task that pays the player for doing it", "Configs/ConfigsV1_merge_tbdresstask.json", R"("CostCoin": \d+)",
     R"("CostCoin": -5000)", "TbDressTask, row 1, field CostCoin: -5000 is below 0", EUIFormType::UITaskPanel},
    {"broken UTF-8 in a table", "Configs/ConfigsV1_merge_tbstory.json", "story/title_1", "story/title_\xff",
     R"(TbStory: .*line 2, column \d+)", EUIFormType::UIStory},
    {"an empty store", "Configs/ConfigsV1_merge_tbstore.json", R"(^...)", "[]", "TbStore: there are no rows",
     EUIFormType::UIStore},
    {"a level pass without levels", "Configs/ConfigsV1_merge_tblevelpass.json", R"(^...)", "[]",
     "TbLevelPass: there are no rows", EUIFormType::UILevelPass},
    {"a season pass without levels", "Configs/ConfigsV1_merge_tbfashionpass.json", R"(^...)", "[]",
     "TbFashionPass: there are no rows", EUIFormType::UIPass},
    {"no scenes", "Configs/ConfigsV1_merge_tbscene.json", R"(^...)", "", "TbScene: there are no rows",
     EUIFormType::UIMain},
    {"no functions", "Configs/ConfigsV1_merge_tbgamefunc.json", R"(^...)", "[]", "TbGameFunc: there are no rows",
     EUIFormType::UIMain},
    {"no tools to unlock", "Configs/ConfigsV1_merge_tbleveladvance.json", R"(^...)", "",
     "TbLevelAdvance: there are no rows", EUIFormType::UIMain},
    {"a table that is no list", "Configs/ConfigsV1_merge_tbactivity.json", R"(^\[...)", "5",
     "TbActivity: expected a list of rows", EUIFormType::UIPass},
    {"a plot scene cut short", "Templates/Plot/Ch2Garden.xml", R"(<talkData...)", "<talk", R"(:\d+: )", 3},
    {"a flag that is no flag", "Templates/Plot/Ch2Garden.xml", R"(waitFinishPlotButtonClick="true")",
     R"(waitFinishPlotButtonClick="yes")", R"(:3: .*waitFinishPlotButtonClick)", 3},
    {"a sequence of negative length", "Sequences/Timeline/Ch2EndGarden.xml", R"(length="3.4")", R"(length="-1")",
     R"(:\d+: a sequence's length)", 4},
    {"a sequence whose talk leads nowhere", "Sequences/Timeline/Ch2EndGarden.xml", "@Talk", "@Nobody",
     R"(:\d+: .*@Nobody)", 4},
    {"a phone chat cut short", "Data/Phone/Ch2EndChat.xml", R"(<talkList...)", "<talkList isSelf=", R"(:\d+: )", 4},
    {"a count beyond any number", "Data/Phone/Ch2EndChat.xml", R"(defaultShownMsgNum="\d+")",
     R"(defaultShownMsgNum="2147483648")", R"(:\d+: .*defaultShownMsgNum)", 4},
    {"a skeleton cut short", "Animations/Human/Character1.xml", R"(<Slot...)", "<Slot name=", R"(:\d+: )",
     EUIFormType::UIMain},
    {"a portrait that is missing", "Templates/Plot/Ch2Garden.xml", R"(tex="plot/quill")", R"(tex="plot/gone")",
     R"(:4: .*plot/gone)", 3},
    {"a template that uses itself", "Templates/Plot/TalkV3.xml", R"(<Node name="TalkV3")",
     R"(<Node name="TalkV3" use="Plot/Ch2Garden")", R"(:\d+: .*uses itself)", 3},
    {"a bone of missing art", "Animations/Human/Character1.xml", R"(sprite="human_1/leg")", R"(sprite="human_1/gone")",
     R"(:\d+: .*human_1/gone)", EUIFormType::UIMain},
    {"a bone named twice", "Animations/Human/Character1.xml", R"(name="leg_r")", R"(name="leg_l")",
     R"(:\d+: there is a bone leg_l already)", EUIFormType::UIMain},
    // The loaders take these; the content check names them, and the game goes on past them.
    // A plot scene that waits for the end of such a sequence holds the player for as long as it lasts.
    {"a sequence of endless length", "Sequences/Timeline/Ch2EndGarden.xml", R"(length="3.4")", R"(length="1e30")", "",
     EUIFormType::UIMain},
    {"a clip beyond the end", "Sequences/Timeline/Ch2EndGarden.xml", R"(start="1.2")", R"(start="1e39")", "", 4},
    {"an empty table of plots", "Configs/ConfigsV1_merge_tbplot.json", R"(^...)", "", "", 2},
    {"a plot scene that names no template", "Configs/ConfigsV1_merge_tbplotscene.json", R"("Plot/Ch1EndLane")",
     R"("Plot/Gone")", "", 2},
    {"a phone chat that shows more than it holds", "Data/Phone/Ch2EndChat.xml", R"(defaultShownMsgNum="\d+")",
     R"(defaultShownMsgNum="99999")", "", 4},
    {"a phone chat without messages", "Data/Phone/Ch2EndChat.xml", R"(<talkList...)", "</StoryMessage>\n", "", 4},
    {"broken UTF-8 in a phone chat", "Data/Phone/Ch2EndChat.xml", R"(time="[^"]*")", "time=\"\xff\xfe:\xc3\"", "", 4},
    {"a chapter that follows itself", "Configs/ConfigsV1_merge_tbdresstaskchapter.json", R"("NextChapterId": 2)",
     R"("NextChapterId": 1)", "", EUIFormType::UIStory},
    {"a task group that leads back", "Configs/ConfigsV1_merge_tbdresstask.json", R"("NextGroup": 2)",
     R"("NextGroup": 1)", "", EUIFormType::UITaskPanel},
    {"a chapter of an unknown plot and model", "Configs/ConfigsV1_merge_tbdresstaskchapter.json",
     R"-("ModelId": 1, "InitShowModel": true, "StudioId": 1, "BackGround": "", (.*)"StartPlotId": 1)-",
     R"("ModelId": 99, "InitShowModel": true, "StudioId": 1, "BackGround": "", $1"StartPlotId": 99)", "",
     EUIFormType::UIStory},

    {"an offer of an unknown tab and missing art", "Configs/ConfigsV1_merge_tbstore.json", R"("ItemTab": 1)",
     R"("ItemTab": 9)", "", EUIFormType::UIStore},
    {"an offer's icon that is missing", "Configs/ConfigsV1_merge_tbstoreitem.json", R"("Icon": "diamonds_1")",
     R"("Icon": "diamonds_gone")", "", EUIFormType::UIStore},
    {"an offer that gives more than a counter holds", "Configs/ConfigsV1_merge_tbstoreitem.json",
     R"("Diamond": 100, "Coin": 0)", R"("Diamond": 2147483647, "Coin": 2147483647)", "", EUIFormType::UIStore},
    {"gift packs of unknown products", "Configs/ConfigsV1_merge_tbglobalconfig.json", R"("Value": "welcome_1")",
     R"("Value": "welcome_gone")", "", EUIFormType::UIGiftNewPlayer},
    {"a lucky pack of an unknown product", "Configs/ConfigsV1_merge_tbglobalconfig.json", R"("Value": "lucky_1")",
     R"("Value": "lucky_gone")", "", EUIFormType::UIGiftLuck},
    {"season levels that cost nothing", "Configs/ConfigsV1_merge_tbfashionpass.json", R"("FashionPoint": \d+)",
     R"("FashionPoint": 0)", "", EUIFormType::UIPass},
    {"seasons that last no time", "Configs/ConfigsV1_merge_tbactivity.json", R"("Duration": \d+, "Interval": \d+)",
     R"("Duration": 0, "Interval": -5)", "", EUIFormType::UIPass},
    {"a season that never starts", "Configs/ConfigsV1_merge_tbactivity.json", R"("Crontab": "[^"]*")",
     R"("Crontab": "0 0 0 31 FEB *")", "", EUIFormType::UIPass},
};

/// Replaces the first match of the damage's pattern in the sound asset. Only while a run goes.
std::string Damaged(const Damage& damage) {
    // The asset is asked for by its name without the extension, with the extension as a second
    // argument, so the path is split here. A copy is shortened because replace_extension changes
    // the path it is called on.
    const fs::path asset(damage.asset);
    // Kept in a named string because the match below holds iterators into it. They stay valid as
    // long as this text lives and does not change.
    const std::string sound =
        ReadFile(Assets::Require(fs::path(asset).replace_extension().string(), asset.extension().string()).path);
    // The three dots are cut off before the rest is compiled as a regular expression, and the text
    // after the match is dropped. The pattern of a caret and three dots thus matches nothing at
    // the very start and drops the whole file: with [] as the replacement the asset becomes just
    // [], and with an empty replacement an empty file.
    const bool toTheEnd = damage.pattern.ends_with("...");
    const std::string pattern = toTheEnd ? damage.pattern.substr(0, damage.pattern.size() - 3) : damage.pattern;
    std::smatch match;
    // An asset that was edited so that the pattern no longer fits must fail the test. Otherwise
    // the case would run on sound content and prove nothing about the damage.
    if (!std::regex_search(sound, match, std::regex(pattern)))
        throw Error("{} no longer holds {}", damage.asset, damage.pattern);
    // The text before the match stays as it is in both cases. What follows is kept for a damage in
    // the middle and left out for one that reaches to the end.
    return match.prefix().str() + match.format(damage.replacement) + (toTheEnd ? "" : match.suffix().str());
}

// One fixture serves both tests below. The first is a plain TEST_F without a parameter, so neither
// it nor anything it calls may use GetParam.
class DamagedContentTest : public DamageTest, public testing::WithParamInterface<Damage> {};

// The control for the damaged runs: the same plots and screens on sound content. If one of them
// fails here, its failure in a damaged run says nothing about the damage.
TEST_F(DamagedContentTest, EveryPlotAndScreenThatDamageCanReachPlaysThroughWhenSound) {
    // A fatal failure inside a helper leaves just that helper. The wrapper carries it on to this
    // test, which would otherwise go on with a save that was not made.
    ASSERT_NO_FATAL_FAILURE(MakeRicherSave());
    ASSERT_TRUE(LaunchHome());
    // A set, since many damages share a visit and one pass through each is enough. Variants
    // compare by their alternative first, so the plots, held as int, come before the forms.
    std::set<std::variant<int, EUIFormType>> visits;
    for (const Damage& damage : Damages)
        visits.insert(damage.visit);
    // The visits that the kinds of asset list are added to those of the table above, so that
    // damage made elsewhere from these kinds has its control here too.
    for (const AssetKind& kind : Kinds())
        visits.insert(kind.visits.begin(), kind.visits.end());
    for (const auto& visit : visits) {
        // Null for a form. It picks the wording of the message, because a plot and a form can have
        // the same number.
        const int* plot = std::get_if<int>(&visit);
        // EXPECT and not ASSERT, so that one visit that fails does not hide the result of those
        // after it.
        EXPECT_TRUE(Visit(visit)) << (plot ? fmt::format("plot {}", *plot)
                                           : fmt::format("form {}", static_cast<int>(std::get<EUIFormType>(visit))));
    }
    // Getting through is not enough: sound content must also leave no reported fault. The check
    // comes last, so it covers the launch and all the visits together.
    EXPECT_THAT(TakeFaults(), testing::IsEmpty());
}

// The run has four stages: note the progress on sound content, hear what the loader says of the
// damaged asset, play on it, and launch once more without it to compare the progress. The engine
// is taken down between the first two stages and before the last.
TEST_P(DamagedContentTest, TheLoaderNamesThePlaceAndTheGameNeitherCrashesNorHangsNorLosesTheSave) {
    const Damage& damage = GetParam();
    ASSERT_NO_FATAL_FAILURE(MakeRicherSave());
    ASSERT_TRUE(Launch());
    // Taken before any damage, as the measure for the comparison at the end.
    const std::string progress = Progress();
    // Made while the engine still runs, because finding the sound asset needs it. The result is
    // written after the engine is gone.
    const std::string damaged = Damaged(damage);
    engine.reset();

    WriteAsset(damage.asset, damaged);
    // The bare file name, without its folders. It goes into a regular expression below, followed
    // by anything and then the expected words, so the message must name the file before the place.
    const std::string file = fs::path(damage.asset).filename().string();
    // Damage that the loader takes has no words to look for, so this stage is left out for it and
    // the case goes straight on to the game.
    if (!damage.said.empty()) {
        // The loader's own words, with the file and the place.
        Restart();
        // Held in a variable because the iterator found next points into it. A search in the
        // temporary list would leave nothing valid to point to.
        const std::vector<AssetKind> kinds = Kinds();
        // The first kind whose folder begins the asset's path wins, so the order of the kinds
        // counts if one folder lies within another.
        const auto kind =
            std::ranges::find_if(kinds, [&](const AssetKind& each) { return damage.asset.starts_with(each.folder); });
        ASSERT_NE(kind, kinds.end());
        std::string error;
        try {
            // Loaders take the path without its extension: Templates/Plot/Ch2Garden.xml is loaded
            // as Templates/Plot/Ch2Garden. The cut is at the last dot.
            kind->load(damage.asset.substr(0, damage.asset.rfind('.')));
        } catch (const std::exception& thrown) {
            error = thrown.what();
        }
        // A loader may throw or may report a fault and go on. Both texts are joined, so the check
        // below holds for either way. Taking the faults here also keeps them out of the stages
        // that follow.
        for (const std::string& fault : TakeFaults())
            error += fault;
        EXPECT_TRUE(Says(error, file + ".*" + damage.said)) << error;
    }

    // Two outcomes are allowed: the game gets home and goes on past the damage, or it stops at
    // loading with the failure box up. A crash or a hang fits neither.
    if (LaunchHome()) {
        const int* plot = std::get_if<int>(&damage.visit);
        // A plot has to play to its end, while a screen may decline to open on damaged content.
        // The message is built just when the check fails, which needs a plot, so the pointer is
        // not null there.
        EXPECT_TRUE(Visit(damage.visit) || !plot) << "plot " << *plot << " is still playing";
    } else {
        // Only the tables are read before the player's data, and the failure box shows what is wrong with them.
        StepSeconds(1);
        const std::string shown = TextAt("UILoadTip/Dialog/Panel/Detail");
        // An entry without expected words must still find its file's name here, should the game
        // fail to get home on it.
        EXPECT_TRUE(Says(shown, file + ".*" + damage.said)) << shown;
    }
    TakeFaults(); // Damage that the loaders take shows where it is used, and is reported there.
    engine.reset();

    // Takes the damaged copy away, so that the launch below runs on sound content again with the
    // save that the damaged run left behind.
    fs::remove(assetFolder.Path() / damage.asset);
    ASSERT_TRUE(Launch());
    // Whatever the damaged run did, the progress read back must equal that from before it.
    EXPECT_EQ(Progress(), progress);
}

// GoogleTest takes letters, digits and underscores in these names and wants them unique. The entry
// for broken UTF-8 in a table becomes broken_UTF_8_in_a_table.
INSTANTIATE_TEST_SUITE_P(Damages, DamagedContentTest, testing::ValuesIn(Damages), [](const auto& info) {
    std::string name;
    // The cast is needed because isalnum is undefined for negative values, which a plain char can
    // hold.
    for (const char c : info.param.what)
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
});

} // namespace
} // namespace Testing
