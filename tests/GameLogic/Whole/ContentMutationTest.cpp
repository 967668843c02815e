// The story, the chapters, the store and the passes are content that a careless edit or a bad disk can damage. Their
// loaders must then say which file and where, and the game must neither crash nor hang nor lose the save.

#include "GameLogic/LocalServer/LocalStorageManager.h"
#include "GameLogic/Manager/GameFuncMgr.h"
#include "GameLogic/Plot/Core/UIPlotOpenData.h"
#include "GameLogic/Plot/Phone/StoryMessage.h"
#include "GameLogic/Procedure/SceneProcedures.h"
#include "GameLogic/UI/UIExtension/UIExtension.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/Network/GameData.h"
#include "Platform/Animation/Sequence.h"
#include "Platform/Animation/SkeletonData.h"
#include "Platform/Core/Files.h"
#include "Platform/Core/Time.h"
#include "Platform/Framework/Procedure.h"
#include "Platform/Scene/Scene.h"
#include "Platform/Scene/Templates.h"
#include "Platform/Ui/Button.h"
#include "Support/GameLogic/Mutator.h"
#include "Support/GameLogic/SavedGameTest.h"

#include <gmock/gmock.h>

#include <regex>
#include <set>
#include <variant>

namespace Testing {
namespace {

using namespace GameLogic;
namespace fs = std::filesystem;

/// Assets of one kind, the loader that reads one of them, and what an error of theirs must say about its place.
struct AssetKind {
    std::string name;
    /// Asset names without their extension, chosen among those of the folder.
    std::string folder;
    std::string extension;
    std::function<bool(const AssetFile& file)> belongs;
    std::function<void(const std::string& name)> load;
    /// Matched against every error that a damaged file causes, after the file's own name.
    std::string place;
};

bool IsTableOf(const AssetFile& file, const std::vector<std::string>& tables) {
    return std::ranges::any_of(tables, [&](const std::string& table) { return file.name.ends_with("_" + table); });
}

std::string RootTagOf(const AssetFile& file) {
    try {
        return DataNode::Load(file.name).tag;
    } catch (const std::exception&) {
        return {};
    }
}

void LoadTables(const std::string&) {
    TableMgr::Init();
}

/// A template of a plot scene, built, with each of its sequences bound as it would be while playing.
void LoadScene(const std::string& name) {
    Templates::Check(name, [](const Node& root) {
        for (const Ref<SequenceDirector>& director : root.GetComponentsInChildren<SequenceDirector>(Inactive::Include))
            director->Check();
    });
}

/// Without its folder, as the loaders name them.
std::string InFolder(const std::string& name) {
    return name.substr(name.find('/') + 1);
}

/// A sequence, also bound to the plot scene of its name, where it names nodes and components.
void LoadSequence(const std::string& name) {
    SequenceAsset::Load(InFolder(name));
    if (const std::string scene = "Plot/" + fs::path(name).filename().string(); Templates::Exists(scene))
        LoadScene(scene);
}

// A table's error names its file, then the table and its row and field, or the line and column of broken JSON. An
// XML asset's error names its line.
constexpr std::string_view TablePlace =
    R"(\.json: Tb\w+(, row \d+(, field [\w.\[\]]+)?: |: .*at line \d+, column \d+|: expected a list of rows))";
constexpr std::string_view XmlPlace = R"(\.xml:\d+: )";

std::vector<AssetKind> Kinds() {
    const auto tables = [](std::vector<std::string> names) {
        return [names](const AssetFile& file) { return IsTableOf(file, names); };
    };
    const auto rootIs = [](std::string tag) { return [tag](const AssetFile& file) { return RootTagOf(file) == tag; }; };
    const auto all = [](const AssetFile&) { return true; };
    return {
        {"PlotTables", "Configs", ".json", tables({"tbplot", "tbplotscene", "tbstory"}), LoadTables,
         std::string(TablePlace)},
        {"ChapterTables", "Configs", ".json",
         tables({"tbdresstaskchapter", "tbdresstask", "tbdresstaskhouse", "tbdresstaskhuman", "tbdresshouse",
                 "tbdressfurniture", "tbhumanmodel", "tbhumanacc", "tbhumanskin", "tbskineffect"}),
         LoadTables, std::string(TablePlace)},
        {"StoreTables", "Configs", ".json", tables({"tbstore", "tbstoreitem", "tbstoresku", "tbstoretab"}), LoadTables,
         std::string(TablePlace)},
        {"PassTables", "Configs", ".json", tables({"tblevelpass", "tbfashionpass", "tbactivity", "tblevel"}),
         LoadTables, std::string(TablePlace)},
        {"PlotScenes", "Templates/Plot", ".xml", all, LoadScene, std::string(XmlPlace)},
        {"Sequences", "Sequences", ".xml", all, LoadSequence, std::string(XmlPlace)},
        {"Skeletons", "Animations", ".xml", rootIs("Skeleton"),
         [](const std::string& name) { SkeletonData::Load(InFolder(name)); }, std::string(XmlPlace)},
        {"PhoneChats", "Data/Phone", ".xml", all, [](const std::string& name) { StoryMessage::Load(name); },
         std::string(XmlPlace)},
    };
}

class ContentMutationTest : public EngineTest, public testing::WithParamInterface<AssetKind> {
protected:
    ContentMutationTest() { Log::SetConsoleLevel(LogLevel::Off); }
    ~ContentMutationTest() override { Log::SetConsoleLevel(LogLevel::Warning); }

    std::vector<AssetFile> FilesOf(const AssetKind& kind) {
        std::vector<AssetFile> files;
        std::ranges::copy_if(Assets::List(kind.folder, kind.extension), std::back_inserter(files), kind.belongs);
        return files;
    }

    /// Loads `content` in the place of the file in a run of its own, and gives what was said against it: the error
    /// thrown and the faults reported. Nothing when it loaded.
    std::vector<std::string> ErrorsOf(const AssetKind& kind, const AssetFile& file, const std::string& content) {
        const std::string relative = file.name + kind.extension;
        WriteAsset(relative, content);
        Restart();
        std::vector<std::string> errors;
        try {
            kind.load(file.name);
        } catch (const std::exception& error) {
            errors.emplace_back(error.what());
        }
        std::ranges::move(TakeFaults(), std::back_inserter(errors));
        fs::remove(assetFolder.Path() / relative);
        return errors;
    }

    /// The file's name without its folders, then the kind's place.
    static bool NamesItsPlace(const AssetKind& kind, const AssetFile& file, const std::string& error) {
        const std::string stem = fs::path(file.name).filename().string();
        return std::regex_search(error, std::regex(stem + ".*" + kind.place));
    }
};

TEST_P(ContentMutationTest, EveryErrorOfADamagedFileNamesTheFileAndThePlace) {
    constexpr int Rounds = 300;
    constexpr double LongestRoundSeconds = 5;
    const AssetKind& kind = GetParam();
    const std::vector<AssetFile> files = FilesOf(kind);
    ASSERT_FALSE(files.empty());
    for (const AssetFile& file : files)
        ASSERT_TRUE(ErrorsOf(kind, file, ReadFile(file.path)).empty()) << file.name << " does not load as it is";

    Mutator mutated(29);
    int refused = 0;
    for (int round = 0; round < Rounds; ++round) {
        const AssetFile& file = files[mutated.Below(files.size())];
        const double start = Time::RealNow();
        const std::vector<std::string> errors = ErrorsOf(kind, file, mutated(ReadFile(file.path)));
        EXPECT_LT(Time::RealNow() - start, LongestRoundSeconds) << "round " << round << ", " << file.name;
        refused += !errors.empty();
        for (const std::string& error : errors)
            EXPECT_TRUE(NamesItsPlace(kind, file, error)) << "round " << round << ", " << file.name << ": " << error;
    }
    // Most damage shows: a check that let all of it pass would prove nothing above.
    EXPECT_GT(refused, Rounds / 4);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ContentMutationTest, testing::ValuesIn(Kinds()),
                         [](const testing::TestParamInfo<AssetKind>& info) { return info.param.name; });

/// One way to damage an asset, and where the damage shows.
struct Damage {
    std::string what;
    std::string asset;
    /// Its first match is replaced; `[\s\S]` matches a line end too.
    std::string pattern;
    std::string replacement;
    /// What the asset's loader must say, after its name; empty for damage that it takes, because only the whole of
    /// the content shows it (the content check names those).
    std::string said;
    /// A plot to play through, or a screen to open.
    std::variant<int, EUIFormType> visit;
};

std::ostream& operator<<(std::ostream& out, const Damage& damage) {
    return out << damage.what;
}

// Damage of every sort that the assets of the story, the chapters, the store and the passes can suffer.
const Damage Damages[] = {
    {"a table cut short", "Configs/ConfigsV1_merge_tbstoreitem.json", R"(\},\n  \{"Id": 100201[\s\S]*)", "},",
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
    {"broken UTF-8 in a table", "Configs/ConfigsV1_merge_tbstory.json", "story/title_1", "story/title_\xff",
     R"(TbStory: .*line 2, column \d+)", EUIFormType::UIStory},
    {"a table that is no list", "Configs/ConfigsV1_merge_tbactivity.json", R"(^\[[\s\S]*)", "5",
     "TbActivity: expected a list of rows", EUIFormType::UIPass},
    {"a plot scene cut short", "Templates/Plot/Ch2Garden.xml", R"(<talkData[\s\S]*)", "<talk", R"(:\d+: )", 3},
    {"a flag that is no flag", "Templates/Plot/Ch2Garden.xml", R"(waitFinishPlotButtonClick="true")",
     R"(waitFinishPlotButtonClick="yes")", R"(:3: .*waitFinishPlotButtonClick)", 3},
    {"a sequence of negative length", "Sequences/Timeline/Ch2EndGarden.xml", R"(length="3.4")", R"(length="-1")",
     R"(:\d+: a sequence's length)", 4},
    {"a sequence whose talk leads nowhere", "Sequences/Timeline/Ch2EndGarden.xml", "@Talk", "@Nobody",
     R"(:\d+: .*@Nobody)", 4},
    {"a phone chat cut short", "Data/Phone/Ch2EndChat.xml", R"(<talkList[\s\S]*)", "<talkList isSelf=", R"(:\d+: )", 4},
    {"a count beyond any number", "Data/Phone/Ch2EndChat.xml", R"(defaultShownMsgNum="\d+")",
     R"(defaultShownMsgNum="2147483648")", R"(:\d+: .*defaultShownMsgNum)", 4},
    {"a skeleton cut short", "Animations/Human/Character1.xml", R"(<Slot[\s\S]*)", "<Slot name=", R"(:\d+: )",
     EUIFormType::UIMain},
    // The loaders take these; the content check names them, and the game goes on past them.
    {"an empty table of plots", "Configs/ConfigsV1_merge_tbplot.json", R"(^[\s\S]*)", "", "", 2},
    {"a plot scene that names no template", "Configs/ConfigsV1_merge_tbplotscene.json", R"("Plot/Ch1EndLane")",
     R"("Plot/Gone")", "", 2},
    {"a phone chat that shows more than it holds", "Data/Phone/Ch2EndChat.xml", R"(defaultShownMsgNum="\d+")",
     R"(defaultShownMsgNum="99999")", "", 4},
    {"a phone chat without messages", "Data/Phone/Ch2EndChat.xml", R"(<talkList[\s\S]*</StoryMessage>)",
     "</StoryMessage>", "", 4},
    {"broken UTF-8 in a phone chat", "Data/Phone/Ch2EndChat.xml", R"(time="[^"]*")", "time=\"\xff\xfe:\xc3\"", "", 4},
    {"a chapter that follows itself", "Configs/ConfigsV1_merge_tbdresstaskchapter.json", R"("NextChapterId": 2)",
     R"("NextChapterId": 1)", "", EUIFormType::UIStory},
    {"a task group that leads back", "Configs/ConfigsV1_merge_tbdresstask.json", R"("NextGroup": 2)",
     R"("NextGroup": 1)", "", EUIFormType::UITaskPanel},
    {"a chapter of an unknown plot and model", "Configs/ConfigsV1_merge_tbdresstaskchapter.json",
     R"-("ModelId": 1, "InitShowModel": true, "StudioId": 1, "BackGround": "", ([\s\S]*)"StartPlotId": 1)-",
     R"("ModelId": 99, "InitShowModel": true, "StudioId": 1, "BackGround": "", $1"StartPlotId": 99)", "",
     EUIFormType::UIStory},
    {"an empty store", "Configs/ConfigsV1_merge_tbstore.json", R"(^[\s\S]*)", "[]", "", EUIFormType::UIStore},
    {"an offer of an unknown tab and missing art", "Configs/ConfigsV1_merge_tbstore.json", R"("ItemTab": 1)",
     R"("ItemTab": 9)", "", EUIFormType::UIStore},
    {"an offer's icon that is missing", "Configs/ConfigsV1_merge_tbstoreitem.json", R"("Icon": "diamonds_1")",
     R"("Icon": "diamonds_gone")", "", EUIFormType::UIStore},
    {"an offer that gives more than a counter holds", "Configs/ConfigsV1_merge_tbstoreitem.json",
     R"("Diamond": 100, "Coin": 0)", R"("Diamond": 2147483647, "Coin": 2147483647)", "", EUIFormType::UIStore},
    {"a level pass without levels", "Configs/ConfigsV1_merge_tblevelpass.json", R"(^[\s\S]*)", "[]", "",
     EUIFormType::UILevelPass},
    {"a season pass without levels", "Configs/ConfigsV1_merge_tbfashionpass.json", R"(^[\s\S]*)", "[]", "",
     EUIFormType::UIPass},
    {"season levels that cost nothing", "Configs/ConfigsV1_merge_tbfashionpass.json", R"("FashionPoint": \d+)",
     R"("FashionPoint": 0)", "", EUIFormType::UIPass},
    {"seasons that last no time", "Configs/ConfigsV1_merge_tbactivity.json", R"("Duration": \d+, "Interval": \d+)",
     R"("Duration": 0, "Interval": -5)", "", EUIFormType::UIPass},
    {"a season that never starts", "Configs/ConfigsV1_merge_tbactivity.json", R"("Crontab": "[^"]*")",
     R"("Crontab": "0 0 0 31 FEB *")", "", EUIFormType::UIPass},
};

bool Says(const std::string& text, const std::string& pattern) {
    return std::regex_search(text, std::regex(pattern));
}

/// Replaces the first match of the damage's pattern in the sound asset. Only while a run goes.
std::string Damaged(const Damage& damage) {
    const fs::path asset(damage.asset);
    const std::string sound =
        ReadFile(Assets::Require(fs::path(asset).replace_extension().string(), asset.extension().string()).path);
    std::smatch match;
    if (!std::regex_search(sound, match, std::regex(damage.pattern)))
        throw Error("{} no longer holds {}", damage.asset, damage.pattern);
    return match.prefix().str() + match.format(damage.replacement) + match.suffix().str();
}

class DamagedContentTest : public SavedGameTest, public testing::WithParamInterface<Damage> {
protected:
    DamagedContentTest() { Log::SetConsoleLevel(LogLevel::Off); }
    ~DamagedContentTest() override { Log::SetConsoleLevel(LogLevel::Warning); }

    /// What the player holds, as the client knows it.
    static std::string Progress() {
        GameData& data = GameData::Instance();
        return fmt::format("{} | level {} | {} | {}", data.GetPlayerInfo()->counter().ShortDebugString(),
                           data.GetScrewInfo()->levelid(), data.GetBagInfo()->ShortDebugString(),
                           data.GetDressTaskInfo()->ShortDebugString());
    }

    /// Opens the form over whatever is shown; false when it has not opened after a while.
    bool Open(EUIFormType form, UserData data = {}) {
        UIExtension::BeginOpenUIForm(form, std::move(data), false);
        return StepUntil([form] { return UIExtension::HasUIForm(form); }, 5);
    }

    /// Presses the plot's buttons, the one shown last first, until it closes; false when it is still open after a
    /// long time.
    bool PlayThrough(int plotId) {
        if (!Open(EUIFormType::UIPlot, UIPlotOpenData{plotId, [] {}}))
            return true; // A plot that cannot be played closes at once.
        for (int press = 0; press < 600; ++press) {
            StepSeconds(0.5f);
            const Ref<UGuiForm> plot = UIExtension::GetUIForm(EUIFormType::UIPlot);
            if (!plot)
                return true;
            const std::vector<Ref<Button>> buttons = plot->GetComponentsInChildren<Button>();
            if (!buttons.empty())
                buttons.back()->onClick();
        }
        return false;
    }

    /// A save with coins and chapter tasks done, on a level where the level pass and the season pass are open. Leaves
    /// no run going.
    void MakeRicherSave() {
        ASSERT_NO_FATAL_FAILURE(MakeSave());
        ASSERT_TRUE(Launch());
        auto& server = LocalStorage::LocalStorageManager::Instance();
        server.TestDoor_SetCurrentLevel(20);
        server.TestDoor_FinishTasksBefore(203); // Past the opening, in the second chapter.
        Step(10);
        engine.reset();
    }

    /// Starts the game and waits for home; false when it shows the failure box instead.
    bool LaunchHome() {
        if (!Launch())
            return false;
        const auto atHome = [] {
            return static_cast<bool>(ProcedureMachine::Instance().Current<ProcedureDressUpScene>());
        };
        EXPECT_TRUE(StepUntil([&] { return atHome() || Scene::Find("Loading/Play"); }));
        if (!atHome()) {
            GameFuncMgr::FinishNewUserGuide();
            Tap("Loading/Play");
            EXPECT_TRUE(StepUntil(atHome));
        }
        StepSeconds(2);
        return true;
    }

    /// Plays the plot, or opens the screen for a while. Home itself is seen at every start. False when the screen did
    /// not open, or the plot did not end.
    bool Visit(const std::variant<int, EUIFormType>& visit) {
        if (const int* plot = std::get_if<int>(&visit))
            return PlayThrough(*plot);
        const EUIFormType form = std::get<EUIFormType>(visit);
        if (form == EUIFormType::UIMain)
            return true;
        const bool opened = Open(form);
        StepSeconds(3);
        UIExtension::CloseUIForm(form);
        StepSeconds(1);
        return opened;
    }
};

TEST_F(DamagedContentTest, EveryPlotAndScreenThatDamageCanReachPlaysThroughWhenSound) {
    ASSERT_NO_FATAL_FAILURE(MakeRicherSave());
    ASSERT_TRUE(LaunchHome());
    std::set<std::variant<int, EUIFormType>> visits;
    for (const Damage& damage : Damages)
        visits.insert(damage.visit);
    for (const auto& visit : visits) {
        const int* plot = std::get_if<int>(&visit);
        EXPECT_TRUE(Visit(visit)) << (plot ? fmt::format("plot {}", *plot)
                                           : fmt::format("form {}", static_cast<int>(std::get<EUIFormType>(visit))));
    }
    EXPECT_THAT(TakeFaults(), testing::IsEmpty());
}

TEST_P(DamagedContentTest, TheLoaderNamesThePlaceAndTheGameNeitherCrashesNorHangsNorLosesTheSave) {
    const Damage& damage = GetParam();
    ASSERT_NO_FATAL_FAILURE(MakeRicherSave());
    ASSERT_TRUE(Launch());
    const std::string progress = Progress();
    const std::string damaged = Damaged(damage);
    engine.reset();

    WriteAsset(damage.asset, damaged);
    const std::string file = fs::path(damage.asset).filename().string();
    if (!damage.said.empty()) {
        // The loader's own words, with the file and the place.
        Restart();
        const std::vector<AssetKind> kinds = Kinds();
        const auto kind =
            std::ranges::find_if(kinds, [&](const AssetKind& each) { return damage.asset.starts_with(each.folder); });
        ASSERT_NE(kind, kinds.end());
        std::string error;
        try {
            kind->load(damage.asset.substr(0, damage.asset.rfind('.')));
        } catch (const std::exception& thrown) {
            error = thrown.what();
        }
        for (const std::string& fault : TakeFaults())
            error += fault;
        EXPECT_TRUE(Says(error, file + ".*" + damage.said)) << error;
    }

    if (LaunchHome()) {
        const int* plot = std::get_if<int>(&damage.visit);
        EXPECT_TRUE(Visit(damage.visit) || !plot) << "plot " << *plot << " is still playing";
    } else {
        // Only the tables are read before the player's data, and the failure box shows what is wrong with them.
        StepSeconds(1);
        const std::string shown = TextAt("UILoadTip/Dialog/Panel/Detail");
        EXPECT_TRUE(Says(shown, file + ".*" + damage.said)) << shown;
    }
    TakeFaults(); // Damage that the loaders take shows where it is used, and is reported there.
    engine.reset();

    fs::remove(assetFolder.Path() / damage.asset);
    ASSERT_TRUE(Launch());
    EXPECT_EQ(Progress(), progress);
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedContentTest, testing::ValuesIn(Damages), [](const auto& info) {
    std::string name;
    for (const char c : info.param.what)
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
});

} // namespace
} // namespace Testing
