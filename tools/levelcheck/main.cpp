/*
 * Plays a bot through the chosen levels many times, prints how often it wins against the band each
 * difficulty allows, and turns the verdict into the exit code. The command line fills one Options,
 * from which LevelsToPlay makes a Tally for each level; PlayAll has forked children fill these in,
 * and Report judges them. With the economy flag, the same tallies then become the paces that
 * PlayEconomy runs on. The parent holds an Engine only inside LevelsToPlay and ReportEconomy, so
 * none is alive while the children are forked.
 */
#include "GameLogic/Procedure/Wiring.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/GenConfig/TbScrewLevel.h"
#include "Platform/Core/Engine.h"
#include "levelcheck/Attempt.h"
#include "levelcheck/Economy.h"

#include <CLI/App.hpp>
#include <CLI/Config.hpp>
#include <CLI/Formatter.hpp>

#include <span>
#include <sys/mman.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace GameProto;
using namespace Playtest;

namespace {

struct Options {
    // When ids are named, they alone decide what is played: the difficulty filter is not applied
    // to them.
    std::vector<int> levelIds;
    /// Play only the levels of these difficulties; none for all.
    std::vector<std::string> difficultyNames;
    // An upper bound: with `untilWon` a level stops at its first win.
    int deals = 200;
    // hardware_concurrency may return 0 when it cannot tell. With 0 jobs, PlayAll would find
    // `running` equal to the limit only before the first child, and would then start every level
    // at once.
    unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
    bool untilWon = false;
    bool economy = false;
    /// The road of hard levels: the first comes by this level, and the next never more than `hardEvery` + 1 levels
    /// after the one before.
    int firstHardBy = 12;
    int hardEvery = 5;
    EconomyRules economyRules;
    // The pattern for all attempts. Each level works on a copy with its own id and data folder,
    // and counts the seed up from the one given here.
    Attempt first;
};

/// Plain data: a child process fills it in.
struct Tally {
    int levelId = 0;
    int screws = 0;
    HardType difficulty{};
    // Finished attempts only; one that throws is not counted.
    int played = 0;
    int won = 0;
    // Summed over the won attempts, not an average; `lossSeconds` does the same for the lost ones.
    float winSeconds = 0;
    float lossSeconds = 0;
    // Set as the last step of a level, so a child that throws or crashes midway leaves it false
    // and the level is reported as broken.
    bool isSound = false;
};

/// The percent of deals that the careful bot should win.
std::pair<int, int> Band(const Tally& level) {
    // Up to this id the difficulty is not looked at, and a single loss fails the level: 199 wins
    // of 200 give 19900, less than 100 * 200.
    constexpr int LastLearningLevel = 10;
    if (level.levelId <= LastLearningLevel)
        return {100, 100};
    if (level.difficulty == HardType::SuperHard)
        return {20, 50};
    return level.difficulty == HardType::Hard ? std::pair(45, 65) : std::pair(80, 100);
}

bool IsHard(HardType difficulty) {
    return difficulty == HardType::Hard || difficulty == HardType::SuperHard;
}

/// The levels that a player meets, in order, should push back early and then now and again: a careful player can
/// first lose by `firstHardBy`, and after that meets a hard level about every `hardEvery`. Empty when they do.
std::vector<std::string> HardRoadComplaints(const Options& options) {
    std::vector<std::string> complaints;
    // The id of the last hard level met; 0 while there is none, which relies on ids starting above
    // 0.
    int last = 0;
    for (const DRScrewLevel& row : TableMgr::Table().TbScrewLevel().DataList()) {
        if (row.PageIndex < 1 || row.EnableCycle || !IsHard(row.Difficuty))
            continue;
        // Gaps are differences of ids. With `hardEvery` 5, a hard level 18 after 12 passes (6
        // apart), while 19 is complained of (7 apart).
        if (last == 0 && row.ID > options.firstHardBy)
            complaints.push_back(
                fmt::format("the first hard level is {}, later than level {}", row.ID, options.firstHardBy));
        else if (last > 0 && row.ID - last > options.hardEvery + 1)
            complaints.push_back(fmt::format("hard levels {} and {} are more than {} levels apart", last, row.ID,
                                             options.hardEvery + 1));
        // Moves on even after a complaint, so one long gap is reported once and the next is
        // measured afresh.
        last = row.ID;
    }
    if (last == 0)
        complaints.push_back("no level is hard");
    return complaints;
}

/// By default those with a board of their own and with orders. With no levels named, also checks the road of hard
/// levels, which it prints.
std::vector<Tally> LevelsToPlay(const Options& options, std::vector<std::string>& complaints) {
    // Lives only until this function returns. The tallies hold copied values, so they stay valid
    // once the engine and its tables are gone.
    const Engine engine({options.first.dataFolder, options.first.assetFolders});
    TableMgr::Init();
    const auto& table = TableMgr::Table().TbScrewLevel();
    std::vector<int> ids = options.levelIds;
    for (const DRScrewLevel& row : table.DataList()) {
        if (options.levelIds.empty() && row.PageIndex >= 1 && !row.EnableCycle &&
            (options.difficultyNames.empty() ||
             std::ranges::count(options.difficultyNames, Utils::EnumToString(row.Difficuty)) > 0))
            ids.push_back(row.ID);
    }
    // A partial choice of levels leaves `complaints` empty, so the road cannot fail such a run.
    if (options.levelIds.empty() && options.difficultyNames.empty())
        complaints = HardRoadComplaints(options);
    std::vector<Tally> levels;
    for (const int id : ids)
        levels.push_back({id, table.Get(id).ScrewCount, table.Get(id).Difficuty});
    return levels;
}

void PlayLevel(const Options& options, Tally& level) {
    Attempt attempt = options.first;
    attempt.levelId = level.levelId;
    // Levels run side by side in separate processes; a folder for each keeps them from writing
    // over one another's data.
    attempt.dataFolder /= std::to_string(level.levelId);
    try {
        // `played` and `seed` advance together, and only after an attempt has finished. When Play
        // throws, `seed` is therefore still that of the failing attempt, and the message below
        // names the one to repeat with --seed.
        for (; level.played < options.deals && !(options.untilWon && level.won > 0); ++level.played, ++attempt.seed) {
            const Outcome outcome = Play(attempt);
            level.won += outcome.won;
            (outcome.won ? level.winSeconds : level.lossSeconds) += outcome.seconds;
        }
        level.isSound = true;
    } catch (const std::exception& error) {
        fmt::print(stderr, "Level {}, seed {}: {}\n", level.levelId, attempt.seed, error.what());
    }
}

/// An engine is one to a process, so each level gets a child of its own.
void PlayAll(const Options& options, std::vector<Tally>& levels) {
    // mmap refuses a length of 0, so a filter that matches no level ends in the error below.
    const std::size_t bytes = levels.size() * sizeof(Tally);
    // Ordinary memory becomes a private copy in each child after a fork. MAP_SHARED lets the
    // parent see what the children write, which works because a Tally holds no pointers.
    void* const memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        throw Error("Cannot share memory");
    const std::span shared(static_cast<Tally*>(memory), levels.size());
    std::ranges::copy(levels, shared.begin());

    unsigned running = 0;
    for (Tally& level : shared) {
        // At the limit, blocks until some child ends and takes over its slot: with 4 jobs, the
        // fifth level starts when the first of the four is done, whichever that is.
        if (running == options.jobs && wait(nullptr) > 0)
            --running;
        const pid_t child = fork();
        if (child < 0)
            throw Error("Cannot start a process");
        if (child == 0) {
            PlayLevel(options, level);
            // Leaves at once, without destructors or exit handlers. A child that returned instead
            // would carry on with this loop, fork children of its own and later delete the data
            // folder that its siblings use.
            _exit(EXIT_SUCCESS);
        }
        ++running;
    }
    // wait returns -1 once no child is left. Exit statuses are not read, since `isSound` already
    // tells which levels came through.
    while (wait(nullptr) > 0) {
    }
    // Must come before munmap, as `shared` points into the mapping.
    std::ranges::copy(shared, levels.begin());
    munmap(memory, bytes);
}

/// Empty when the level passes.
std::string Complaint(const Options& options, const Tally& level) {
    // Comes first because it holds in every mode; reckless play asks for nothing more.
    if (!level.isSound)
        return "BROKEN";
    if (options.first.reckless)
        return "";
    if (options.untilWon)
        return level.won > 0 ? "" : "NEVER WON";
    const auto [least, most] = Band(level);
    // Multiplies instead of dividing, so nothing is rounded away. For a band of 45 to 65 and 200
    // deals, 90 to 130 wins pass, while 89 and 131 do not.
    if (level.won * 100 < least * level.played)
        return fmt::format("too hard: below {}%", least);
    return level.won * 100 > most * level.played ? fmt::format("too easy: above {}%", most) : "";
}

bool Report(const Options& options, const std::vector<Tally>& levels, const std::vector<std::string>& road) {
    bool allPass = road.empty();
    fmt::print("level  difficulty  screws      won  rate  seconds\n");
    for (const Tally& level : levels) {
        const std::string complaint = Complaint(options, level);
        allPass &= complaint.empty();
        // The printed rate is cut to a whole percent, so 131 of 200 shows as 65% and is still too
        // easy. The seconds are the mean of won attempts, 0 when there are none; max keeps both
        // divisions from dividing by zero.
        fmt::print("{:5}  {:10}  {:6}  {:>7}  {:3}%  {:7.0f}  {}\n", level.levelId,
                   Utils::EnumToString(level.difficulty), level.screws, fmt::format("{}/{}", level.won, level.played),
                   level.won * 100 / std::max(level.played, 1), level.winSeconds / std::max(level.won, 1), complaint);
    }
    for (const std::string& complaint : road)
        fmt::print("{}\n", complaint);
    return allPass;
}

/// At the pace that the bot played, for a player who wins every level.
bool ReportEconomy(const Options& options, const std::vector<Tally>& levels) {
    // Lost attempts are spread over the wins. 200 played and 50 won, with 3000 seconds in wins and
    // 3000 in losses, give 4 attempts and 120 seconds for each win. A level never won gets no
    // entry, and PlayEconomy picks a pace for it.
    std::map<int, LevelPace> paces;
    for (const Tally& level : levels)
        if (level.won > 0)
            paces[level.levelId] = {static_cast<double>(level.played) / level.won,
                                    (level.winSeconds + level.lossSeconds) / level.won};
    const Engine engine({options.first.dataFolder, options.first.assetFolders});
    TableMgr::Init();
    return PrintEconomy(PlayEconomy(paces, options.economyRules), options.economyRules);
}

} // namespace

int main(int argc, char** argv) {
    GameLogic::Wiring::UseWireAll();
    Options options;
    // Found beside the executable, so the tool can be started from any working directory.
    options.first.assetFolders = {std::filesystem::read_symlink("/proc/self/exe").parent_path() / "assets"};
    // The process id keeps two runs at the same time apart; PlayLevel adds the level id below it.
    options.first.dataFolder = std::filesystem::temp_directory_path() / fmt::format("levelcheck-{}", getpid());

    CLI::App app("Lets a bot play the levels and prints how often it wins; see docs/PUZZLE.md.", "levelcheck");
    app.add_option("levels", options.levelIds, "Their ids (default: all)");
    // CLI11 takes an empty string from a check as approval and any other text as the error to
    // show.
    app.add_option("--only", options.difficultyNames, "Play only the levels of these difficulties, as Hard SuperHard")
        ->check(
            [](const std::string& name) { return Utils::TryParseEnum<HardType>(name) ? "" : "no difficulty " + name; });
    app.add_option("--first-hard-by", options.firstHardBy, "The level by which the first hard level should come")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    app.add_option("--hard-every", options.hardEvery, "Levels from one hard level to the next, about")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    app.add_option("--deals", options.deals, "Attempts a level")->check(CLI::PositiveNumber)->capture_default_str();
    app.add_option("--seed", options.first.seed, "Of the first attempt")->capture_default_str();
    app.add_option("--jobs", options.jobs, "Processes")->check(CLI::PositiveNumber);
    app.add_flag("--until-won", options.untilWon, "Ask only that each level is won once");
    app.add_flag("--reckless", options.first.reckless, "Tap wildly and use tools; ask only that nothing breaks");
    app.add_flag("--economy", options.economy,
                 "Then set the coins that a player earns against what the chapter tasks ask, and follow the "
                 "diamonds and tools with and without ads, at the bot's pace");
    app.add_option("--minutes-a-day", options.economyRules.minutesADay, "Of play, for the economy")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    app.add_option("--longest-wait", options.economyRules.longestWait, "Levels from one task to the next")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    app.add_option("--last-task-from", options.economyRules.lastTaskFrom,
                   "The earliest level at which the last task should be paid for")
        ->check(CLI::NonNegativeNumber)
        ->capture_default_str();
    app.add_option("--tools-a-loss", options.economyRules.toolsALoss,
                   "That a player uses in an attempt that the bot lost")
        ->check(CLI::NonNegativeNumber)
        ->capture_default_str();
    app.add_option("--most-tools", options.economyRules.mostTools, "Of one kind that a player should hold")
        ->check(CLI::NonNegativeNumber)
        ->capture_default_str();
    app.add_option("--first-want-by", options.economyRules.firstWantBy,
                   "The level by which a player without ads should first want a tool that the bag lacks")
        ->check(CLI::NonNegativeNumber)
        ->capture_default_str();
    app.add_option("--most-diamonds-a-level", options.economyRules.mostDiamondsALevel,
                   "That a player who watches every ad should gain for each level won")
        ->check(CLI::NonNegativeNumber)
        ->capture_default_str();
    app.add_option("--screenshot", options.first.screenshot, "A picture of how the last attempt ended");
    // Returns from main on a bad argument and after --help, before anything is played.
    CLI11_PARSE(app, argc, argv);

    bool passed = false;
    try {
        std::vector<std::string> road;
        std::vector<Tally> levels = LevelsToPlay(options, road);
        PlayAll(options, levels);
        passed = Report(options, levels, road);
        // ReportEconomy stands on the left of && so that it runs and prints even when a level has
        // failed.
        if (options.economy)
            passed = ReportEconomy(options, levels) && passed;
    } catch (const std::exception& error) {
        fmt::print(stderr, "{}\n", error.what());
    }
    // Takes the error instead of letting remove_all throw, as this is outside the try: a folder
    // that cannot be deleted does not change the result.
    std::error_code ignored;
    std::filesystem::remove_all(options.first.dataFolder, ignored);
    return passed ? EXIT_SUCCESS : EXIT_FAILURE;
}
