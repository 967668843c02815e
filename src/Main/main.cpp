/*
 * Reads the command line, then opens the window and runs the game until the host's loop returns.
 * Parsing only gathers the options; folders, log, window and engine are set up afterwards, and a
 * standard exception from that stage becomes a message and a failing exit code.
 */
#include "GameLogic/Procedure/GameEntry.h"
#include "GameLogic/Procedure/Wiring.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Strings.h"
#include "Platform/Host/DataFolder.h"
#include "Platform/Host/WindowHost.h"

#include <CLI/App.hpp>
#include <CLI/Config.hpp>
#include <CLI/Formatter.hpp>

#include <cstdlib>

using namespace Platform;

namespace {

constexpr const char* ProgramName = "quill-hollow";
constexpr int SmallestWindowSide = 160;
constexpr int LargestWindowSide = 8192;

void SetWindowSize(WindowHost::Options& window, const std::string& text) {
    // A text without an `x` gives one piece, which is both front and back: "540" reads as 540 by
    // 540 and passes the range, so the count has to be checked too. A side that is no number
    // becomes 0 and fails the minimum.
    const auto sides = Split(text, 'x');
    const int width = ParseNumber<int>(sides.front()).value_or(0);
    const int height = ParseNumber<int>(sides.back()).value_or(0);
    if (sides.size() != 2 || std::min(width, height) < SmallestWindowSide ||
        std::max(width, height) > LargestWindowSide)
        throw CLI::ValidationError("--size", fmt::format("write it like 540x960, each side from {} to {}",
                                                         SmallestWindowSide, LargestWindowSide));
    // Reached only by valid text, so a rejected one leaves the options as they were.
    window.width = width;
    window.height = height;
    window.shrinkToDesktop = false;
}

void Play(const std::filesystem::path& dataPath, const WindowHost::Options& window) {
    const std::filesystem::path assets = FindAssetFolder();
    const DataFolder data(dataPath.empty() ? DataFolder::DefaultPath(ProgramName) : dataPath);
    Log::SetFile(data.Path() / "game.log");

    WindowHost host(window);
    // Declared after the host, so the engine is destroyed before it, also when an exception
    // leaves.
    Engine engine({.dataFolder = data.Path(), .assetFolders = {assets}});
    host.Attach();
    GameLogic::GameEntry::Start();
    host.Run(engine);
}

} // namespace

int main(int argc, char** argv) {
    GameLogic::Wiring::UseWireAll();
    std::string dataPath;
    WindowHost::Options window{.title = "Quill Hollow", .iconSprite = "app/icon"};

    CLI::App app("Quill Hollow: free the screws, wind the wool, stitch the picture.", ProgramName);
    app.set_version_flag("--version", fmt::format("{} {}", ProgramName, QH_VERSION));
    app.add_option(
           "--data-dir", dataPath,
           "Where the save and the settings are kept (default: quill-hollow in $XDG_DATA_HOME or ~/.local/share)")
        ->type_name("DIR");
    app.add_option_function<std::string>(
           "--size", [&](const std::string& text) { SetWindowSize(window, text); },
           "The window's size, which also picks the phone or the tablet layout (default: 540x960)")
        ->type_name("WxH");
    // Returns from `main` on bad options as well as for help and version, so the error thrown by
    // `SetWindowSize` ends here and not in the `catch` below.
    CLI11_PARSE(app, argc, argv);

    try {
        Play(dataPath, window);
        return EXIT_SUCCESS;
    } catch (const std::exception& error) {
        fmt::print(stderr, "{}: {}\n", ProgramName, error.what());
        return EXIT_FAILURE;
    }
}
