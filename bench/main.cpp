// Measures the game beside a floor; docs/PERFORMANCE.md explains the figures.

#include "GameLogic/Procedure/Wiring.h"
#include "Measure.h"
#include "Parts.h"
#include "Platform/Core/Error.h"
#include "Platform/Core/Log.h"

#include <CLI/App.hpp>
#include <CLI/Config.hpp>
#include <CLI/Formatter.hpp>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <ranges>

using namespace Bench;
using namespace Platform;
namespace fs = std::filesystem;

namespace {

using Reports = std::map<std::string, double>;

// The names that "--part" accepts, each with the function that a child process runs on its data
// folder. "prepare" fills the save that Runner::Game copies for the others, and a name passed to
// Runner::Game must be a key here, or the child refuses its arguments.
const std::map<std::string, void (*)(const fs::path&)> Parts{
    {"prepare", MakeSave},     {"start", MeasureStart}, {"frames", MeasureFrames},   {"home", MeasureHome},
    {"dress", MeasureDress},   {"plot", MeasurePlot},   {"hitches", MeasureHitches}, {"save", MeasureSaving},
    {"memory", MeasureMemory}, {"idle", MeasureIdle}};

/// Runs the parts, each in a fresh process and on a fresh copy of one save; with `freshDriverCache`, each process with
/// a driver whose disk cache of built shaders is empty, as on a new player's machine or after a driver update, so that
/// what the driver builds at a first draw is measured in every run.
class Runner {
public:
    explicit Runner(bool freshDriverCache) : _freshDriverCache(freshDriverCache) {
        // mkdtemp overwrites the six X's in place, so the pattern is a writable string and holds
        // the real path afterwards.
        std::string pattern = fs::temp_directory_path() / "quill-hollow-bench-XXXXXX";
        if (!mkdtemp(pattern.data()))
            throw Error("Cannot make {}", pattern);
        _folder = pattern;
    }

    ~Runner() {
        // With an error code, remove_all reports a failed removal there instead of throwing out of
        // the destructor.
        std::error_code ignored;
        fs::remove_all(_folder, ignored);
    }

    // The save is made once, by the first call, and then only copied, so a part that changes its
    // data does not affect the next.
    Reports Game(const std::string& part) {
        const fs::path save = _folder / "save";
        const fs::path copy = _folder / "copy";
        if (!fs::exists(save))
            Run({_program, "--part", "prepare", "--data-dir", save});
        // The last part's copy must go first: fs::copy without an overwrite option fails on a file
        // that already exists.
        fs::remove_all(copy);
        fs::copy(save, copy, fs::copy_options::recursive);
        return Run({_program, "--part", part, "--data-dir", copy});
    }

    // The floor is a program of its own, looked for in the folder of this one.
    Reports Floor() { return Run({_program.parent_path() / "bench-floor"}); }

private:
    /// Moments, whose names end in "_at", become milliseconds since the process was started.
    Reports Run(std::vector<std::string> words) {
        // The spawn wants writable C strings and a null pointer after the last. These point into
        // `words`, which must stay unchanged until the child has started.
        std::vector<char*> arguments;
        for (std::string& word : words)
            arguments.push_back(word.data());
        arguments.push_back(nullptr);
        const fs::path output = _folder / "reports";
        posix_spawn_file_actions_t redirect;
        posix_spawn_file_actions_init(&redirect);
        // A file takes the child's whole output without anyone reading along, so the child never
        // blocks on a full pipe. O_TRUNC drops the reports of the process before; the standard
        // error stays shared with this process.
        posix_spawn_file_actions_addopen(&redirect, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);

        const fs::path driverCache = _folder / "driver-cache";
        // Removed before each process, so that shaders built by one child cannot speed up the
        // next.
        fs::remove_all(driverCache);
        if (_freshDriverCache) {
            fs::create_directory(driverCache);
            setenv("MESA_SHADER_CACHE_DIR", driverCache.c_str(), true);
        }
        // Read just before the spawn, so that creating the process counts too. The child must
        // print its moments on the same clock: started at 5000, a "first_frame_at" of 5320 is
        // reported as 320.
        const double started = NowMs();
        pid_t child = 0;
        int status = posix_spawn(&child, arguments[0], &redirect, nullptr, arguments.data(), environ);
        posix_spawn_file_actions_destroy(&redirect);
        // `status` first holds the spawn's error code and then what waitpid stores, which is 0
        // only for a normal exit with status 0. A child that a signal ended therefore counts as
        // failed as well.
        if (status != 0 || waitpid(child, &status, 0) != child || status != 0)
            throw Error("{} has failed", fmt::join(words, " "));

        Reports reports;
        std::ifstream lines(output);
        std::string name;
        // Reading stops at the first text that is not a name and a number. If a name comes twice,
        // its last value stays.
        for (double value = 0; lines >> name >> value;)
            reports[name] = name.ends_with("_at") ? value - started : value;
        return reports;
    }

    // The link gives the running program's absolute path, whatever the working directory or the
    // way it was called.
    fs::path _program = fs::read_symlink("/proc/self/exe");
    fs::path _folder;
    bool _freshDriverCache = true;
};

// The limit is printed beside the value and not compared with it, so exceeding it does not change
// the exit status. The flush shows a figure at once even when the output is a file or a pipe.
void PrintFigure(std::string_view name, double value, double limit) {
    fmt::print("{:<15}{:>8.2f}{:>8}\n", name, value, limit);
    std::fflush(stdout);
}

/// What a figure was made of. It stays out of the standard output, which holds only the figures.
void PrintDetails(const Reports& reports) {
    for (const auto& [name, value] : reports)
        fmt::print(stderr, "    {} {:.2f}\n", name, value);
}

void Frames(Runner& runner) {
    // A report that is absent makes `at` throw, which ends the whole run through the handler in
    // main. With a whole frame of 6 ms and a floor of 4 ms, the first ratio is 1.5.
    const Reports game = runner.Game("frames");
    PrintFigure("frame_ratio", game.at("whole_ms") / game.at("floor_ms"), 2);
    PrintFigure("logic_ratio", game.at("own_ms") / game.at("floor_ms"), 0.4);
    PrintFigure("draw_calls", game.at("draw_calls"), 40);
    PrintDetails(game);
}

/// A median frame of one screen against the floor's, and its draw calls.
void ScreenFrames(Runner& runner, const std::string& part, const std::string& prefix) {
    // The floor's time comes from the same child as the frame's, so both were measured in one
    // process.
    const Reports game = runner.Game(part);
    PrintFigure(prefix + "_frame_ratio", game.at("whole_ms") / game.at("floor_ms"), 2);
    PrintFigure(prefix + "_draw_calls", game.at("draw_calls"), 40);
    PrintDetails(game);
}

void Home(Runner& runner) {
    ScreenFrames(runner, "home", "home");
}

void Dress(Runner& runner) {
    ScreenFrames(runner, "dress", "dress");
}

void Plot(Runner& runner) {
    ScreenFrames(runner, "plot", "plot");
}

void Start(Runner& runner) {
    constexpr int Starts = 7;
    std::vector<double> floorMs, firstMs, readyMs;
    // Floor and game take turns, so that a slow change in the machine's load touches both alike,
    // and the medians keep one odd run from deciding the ratio.
    for (int i = 0; i < Starts; ++i) {
        floorMs.push_back(runner.Floor().at("first_frame_at"));
        const Reports game = runner.Game("start");
        firstMs.push_back(game.at("first_frame_at"));
        readyMs.push_back(game.at("ready_at"));
    }
    const double floor = Percentile(floorMs, 0.5), first = Percentile(firstMs, 0.5), ready = Percentile(readyMs, 0.5);
    PrintFigure("start_ratio", first / floor, 2);
    PrintFigure("ready_ratio", ready / floor, 4);
    PrintDetails({{"floor_ms", floor}, {"first_frame_ms", first}, {"ready_ms", ready}});
}

void Hitches(Runner& runner) {
    const Reports game = runner.Game("hitches");
    // The worst hitch decides: reports of 12 and 20 ms over a floor of 5 ms give 4. Without any
    // "hitch_" report the ratio is 0.
    double longest = 0;
    for (const auto& [name, value] : game)
        if (name.starts_with("hitch_"))
            longest = std::max(longest, value);
    // The parts of each longest frame (update, list, submit, swap) are details only.
    PrintFigure("hitch_ratio", longest / game.at("floor_ms"), 5);
    PrintDetails(game);
}

void Saving(Runner& runner) {
    const Reports game = runner.Game("save");
    PrintFigure("save_ratio", game.at("request_ms") / game.at("floor_ms"), 1.5);
    PrintDetails(game);
}

void Idle(Runner& runner) {
    const Reports game = runner.Game("idle");
    // The busier of the two idle states is held against the limit.
    PrintFigure("idle_cores", std::max(game.at("home_cores"), game.at("dialog_cores")), 0.5);
    PrintDetails(game);
}

void Memory(Runner& runner) {
    Reports game = runner.Game("memory");
    // Added to the game's own reports so that the details list it too.
    game["floor_mb"] = runner.Floor().at("peak_mb");
    PrintFigure("memory_mb", game.at("peak_mb") - game.at("floor_mb"), 150);
    // Growth from the early to the late reading: 200 MB and then 206 MB give 3 percent, and
    // shrinking gives a negative figure.
    PrintFigure("growth_percent", (game.at("late_mb") / game.at("early_mb") - 1) * 100, 5);
    PrintDetails(game);
}

} // namespace

int main(int argc, char** argv) {
    GameLogic::Wiring::UseWireAll();
    const std::map<std::string, void (*)(Runner&)> groups{{"frames", Frames}, {"home", Home},     {"dress", Dress},
                                                          {"plot", Plot},     {"start", Start},   {"hitches", Hitches},
                                                          {"save", Saving},   {"memory", Memory}, {"idle", Idle}};
    // This is the order of a full run; the map above would sort by name. Names on the command line
    // replace the list and run in the order given.
    std::vector<std::string> chosen{"frames", "home", "dress", "plot", "start", "hitches", "save", "memory", "idle"};
    std::string part;
    fs::path dataFolder;
    bool warmDriverCache = false;

    CLI::App app("Measures Quill Hollow beside a floor and prints name, value and limit of each figure.", "bench");
    app.add_option("groups", chosen, "The figures to measure (default: all)")->check(CLI::IsMember(groups));
    CLI::Option* folderOption = app.add_option("--data-dir", dataFolder, "For --part; the part \"prepare\" makes one");
    app.add_option("--part", part, "Runs one part in this process, as for a profiler")
        ->check(CLI::IsMember(Parts))
        ->needs(folderOption);
    app.add_flag("--warm-driver-cache", warmDriverCache,
                 "Lets the graphics driver keep the shaders that it built in runs before (default: each process "
                 "starts with an empty cache, as on a new player's machine)");
    // Returns from main on a parse error or a request for help, before any folder is made or
    // process started.
    CLI11_PARSE(app, argc, argv);

    // Set before any part runs and before any child is spawned, since children inherit the
    // environment. `true` replaces a value that the caller had set.
    setenv("SDL_VIDEODRIVER", "offscreen", true);
    setenv("SDL_AUDIODRIVER", "dummy", true);
    Log::SetConsoleLevel(LogLevel::Error);
    try {
        // Runner's children come in here. The part runs in this process, no Runner is made, and
        // the exit status tells the parent whether it succeeded.
        if (!part.empty()) {
            Parts.at(part)(dataFolder);
            return EXIT_SUCCESS;
        }
        // Lives inside the try block, so its folder is removed before an error is printed.
        Runner runner(!warmDriverCache);
        for (const std::string& group : chosen)
            groups.at(group)(runner);
        return EXIT_SUCCESS;
    } catch (const std::exception& error) {
        fmt::print(stderr, "{}\n", error.what());
        return EXIT_FAILURE;
    }
}
