/*
 * Pairs groups of asset files with the loader that reads them, the pattern their errors must match
 * and the plots or forms that show them, and drives the game through those visits. MakeRicherSave
 * leaves progress behind and ends its run, so LaunchHome has to start a new one before Visit can
 * open anything. Visit hands a plot to PlayThrough and a form to Open, and both step the engine
 * themselves.
 */
#include "Support/GameLogic/DamageTest.h"

#include "GameLogic/Data/UIPlotOpenData.h"
#include "GameLogic/Framework/UIExtension/UIExtension.h"
#include "GameLogic/LocalServer/LocalStorageManager.h"
#include "GameLogic/Manager/GameFuncMgr.h"
#include "GameLogic/Plot/Phone/StoryMessage.h"
#include "GameLogic/Procedure/SceneProcedures.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/Network/GameData.h"
#include "Platform/Animation/Sequence.h"
#include "Platform/Animation/SkeletonData.h"
#include "Platform/Framework/Procedure.h"
#include "Platform/Scene/Scene.h"
#include "Platform/Scene/Templates.h"
#include "Platform/Ui/Button.h"

#include <regex>

namespace Testing {
namespace {

using namespace GameLogic;
namespace fs = std::filesystem;

// The suffix must match whole: a name ending in "_tblevelpass" does not count as "tblevel", so
// related tables stay apart.
bool IsTableOf(const AssetFile& file, const std::vector<std::string>& tables) {
    return std::ranges::any_of(tables, [&](const std::string& table) { return file.name.ends_with("_" + table); });
}

// A file that cannot be read gets an empty tag and so belongs to no kind chosen by root tag.
// Choose such files while they are still intact.
std::string RootTagOf(const AssetFile& file) {
    try {
        return DataNode::Load(file.name).tag;
    } catch (const std::exception&) {
        return {};
    }
}

// The name goes unused because Init takes none; every table file shares this one loader.
void LoadTables(const std::string&) {
    TableMgr::Init();
}

/// A template of a plot scene, built, with each of its sequences bound as it would be while playing.
void LoadScene(const std::string& name) {
    Templates::Check(name, [](const Node& root) {
        // Inactive nodes are included, or a broken sequence below a hidden node would go
        // unnoticed.
        for (const Ref<SequenceDirector>& director : root.GetComponentsInChildren<SequenceDirector>(Inactive::Include))
            director->Check();
    });
}

/// Without its folder, as the loaders name them.
std::string InFolder(const std::string& name) {
    // Only the first part goes: "Sequences/Plot/Intro" becomes "Plot/Intro". Without a slash, npos
    // + 1 wraps to 0 and the name stays whole.
    return name.substr(name.find('/') + 1);
}

/// A sequence, also bound to the plot scene of its name, where it names nodes and components.
void LoadSequence(const std::string& name) {
    SequenceAsset::Load(InFolder(name));
    // Only the last part of the name counts, so "Sequences/A/12" looks for the template "Plot/12".
    // Without such a template, loading the sequence is the whole check.
    if (const std::string scene = "Plot/" + fs::path(name).filename().string(); Templates::Exists(scene))
        LoadScene(scene);
}

// A table's error names its file, then the table and its row and field, or the line and column of broken JSON. An
// XML asset's error names its line.
constexpr std::string_view TablePlace =
    R"(\.json: Tb\w+(, row \d+(, field [\w.\[\]]+)?: |: .*at line \d+, column \d+|: expected a list of rows))";
constexpr std::string_view XmlPlace = R"(\.xml:\d+: )";

} // namespace

std::vector<AssetKind> Kinds() {
    const auto tables = [](std::vector<std::string> names) {
        // The names are captured by value, since the predicate outlives this call inside the
        // returned AssetKind.
        return [names](const AssetFile& file) { return IsTableOf(file, names); };
    };
    const auto rootIs = [](std::string tag) { return [tag](const AssetFile& file) { return RootTagOf(file) == tag; }; };
    const auto all = [](const AssetFile&) { return true; };
    // In the last list of each entry a bare number is a plot id and an enumerator is a form; Visit
    // tells them apart by the variant's type.
    return {
        {"PlotTables",
         "Configs",
         ".json",
         tables({"tbplot", "tbplotscene", "tbstory"}),
         LoadTables,
         std::string(TablePlace),
         {2, 3, 4, EUIFormType::UIStory}},
        {"ChapterTables",
         "Configs",
         ".json",
         tables({"tbdresstaskchapter", "tbdresstask", "tbdresstaskhouse", "tbdresstaskhuman", "tbdresshouse",
                 "tbdressfurniture", "tbhumanmodel", "tbhumanacc", "tbhumanskin", "tbskineffect"}),
         LoadTables,
         std::string(TablePlace),
         {EUIFormType::UITaskPanel, EUIFormType::UIStory}},
        {"StoreTables",
         "Configs",
         ".json",
         tables({"tbstore", "tbstoreitem", "tbstoresku", "tbstoretab", "tbglobalconfig"}),
         LoadTables,
         std::string(TablePlace),
         {EUIFormType::UIStore, EUIFormType::UIGiftNewPlayer, EUIFormType::UIGiftLuck}},
        {"PassTables",
         "Configs",
         ".json",
         tables({"tblevelpass", "tbfashionpass", "tbactivity", "tblevel"}),
         LoadTables,
         std::string(TablePlace),
         {EUIFormType::UILevelPass, EUIFormType::UIPass}},
        {"PlotScenes", "Templates/Plot", ".xml", all, LoadScene, std::string(XmlPlace), {2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"Sequences", "Sequences", ".xml", all, LoadSequence, std::string(XmlPlace), {2, 3, 4, 6, 7, 10}},
        {"Skeletons",
         "Animations",
         ".xml",
         rootIs("Skeleton"),
         [](const std::string& name) { SkeletonData::Load(InFolder(name)); },
         std::string(XmlPlace),
         {EUIFormType::UITaskPanel}},
        {"PhoneChats",
         "Data/Phone",
         ".xml",
         all,
         [](const std::string& name) { StoryMessage::Load(name); },
         std::string(XmlPlace),
         {4}},
    };
}

// The pattern may match anywhere in the text, and a malformed one throws std::regex_error.
bool Says(const std::string& text, const std::string& pattern) {
    return std::regex_search(text, std::regex(pattern));
}

DamageTest::DamageTest() {
    Log::SetConsoleLevel(LogLevel::Off);
}

// Sets Warning outright; the level in force before the constructor ran is not remembered.
DamageTest::~DamageTest() {
    Log::SetConsoleLevel(LogLevel::Warning);
}

// Everything is put into one string, so two moments can be compared with a plain equality and a
// mismatch prints what differs.
std::string DamageTest::Progress() {
    GameData& data = GameData::Instance();
    return fmt::format("{} | level {} | {} | {}", data.GetPlayerInfo()->counter().ShortDebugString(),
                       data.GetScrewInfo()->levelid(), data.GetBagInfo()->ShortDebugString(),
                       data.GetDressTaskInfo()->ShortDebugString());
}

bool DamageTest::Open(EUIFormType form, UserData data) {
    // This only begins the opening, so the form has to be awaited by stepping; the limit keeps a
    // form that never comes from blocking the test.
    UIExtension::BeginOpenUIForm(form, std::move(data), false);
    return StepUntil([form] { return UIExtension::HasUIForm(form); }, 5);
}

bool DamageTest::PlayThrough(int plotId) {
    if (!Open(EUIFormType::UIPlot, UIPlotOpenData{plotId, [] {}}))
        return true; // A plot that cannot be played closes at once.
    // At most 600 rounds of half a second, so 300 seconds of game time, before the plot counts as
    // stuck.
    for (int press = 0; press < 600; ++press) {
        StepSeconds(0.5f);
        // Looked up afresh each round, because the last press or the time passed may have closed
        // the form.
        const Ref<UGuiForm> plot = UIExtension::GetUIForm(EUIFormType::UIPlot);
        if (!plot)
            return true;
        const std::vector<Ref<Button>> buttons = plot->GetComponentsInChildren<Button>();
        // A round without buttons just lets time pass.
        if (!buttons.empty())
            buttons.back()->onClick();
    }
    return false;
}

void DamageTest::MakeRicherSave() {
    // A fatal failure inside MakeSave only returns from MakeSave, so it is checked here to keep
    // the rest from running without a save.
    ASSERT_NO_FATAL_FAILURE(MakeSave());
    ASSERT_TRUE(Launch());
    auto& server = LocalStorage::LocalStorageManager::Instance();
    server.TestDoor_SetCurrentLevel(20);
    server.TestDoor_FinishTasksBefore(203); // Past the opening, in the second chapter.
    Step(10);
    engine.reset();
}

// False means only that Launch failed. Not reaching home is recorded as a test failure, yet the
// function still returns true.
bool DamageTest::LaunchHome() {
    if (!Launch())
        return false;
    const auto atHome = [] { return static_cast<bool>(ProcedureMachine::Instance().Current<ProcedureDressUpScene>()); };
    // The start may lead straight home or stop at the Play button; the wait ends on either, which
    // is why atHome is asked again below.
    EXPECT_TRUE(StepUntil([&] { return atHome() || Scene::Find("Loading/Play"); }));
    if (!atHome()) {
        GameFuncMgr::FinishNewUserGuide();
        Tap("Loading/Play");
        EXPECT_TRUE(StepUntil(atHome));
    }
    StepSeconds(2);
    return true;
}

bool DamageTest::Visit(const std::variant<int, EUIFormType>& visit) {
    if (const int* plot = std::get_if<int>(&visit))
        return PlayThrough(*plot);
    const EUIFormType form = std::get<EUIFormType>(visit);
    if (form == EUIFormType::UIMain)
        return true;
    const bool opened = Open(form);
    // The wait and the close also run when the form did not open in time, so one that arrives late
    // is not left over the next visit.
    StepSeconds(3);
    UIExtension::CloseUIForm(form);
    StepSeconds(1);
    return opened;
}

} // namespace Testing
