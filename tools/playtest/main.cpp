#include "playtest/Script.h"

#include "GameLogic/LocalServer/NetworkRedrector.h"
#include "GameLogic/Procedure/Wiring.h"
#include "Platform/Core/Log.h"

#include <CLI/App.hpp>
#include <CLI/Config.hpp>
#include <CLI/Formatter.hpp>

#include <optional>

using namespace Playtest;

int main(int argc, char** argv) {
    GameLogic::Wiring::UseWireAll();
    std::filesystem::path script, screenshots = ".";
    Player::Options options;
    std::array<int, 2> size{options.width, options.height};
    bool verbose = false;

    CLI::App app("Plays Quill Hollow from a script, with no display; see docs/PLAYTEST.md.", "playtest");
    app.add_option("script", script)->required();
    app.add_option("--data-dir", options.dataFolder, "The data folder (default: a fresh one)");
    app.add_option("--screenshots", screenshots, "Where screenshots go (default: here)");
    app.add_option("--seed", options.seed);
    app.add_option("--size", size, "Of the screenshots, and so the screen's shape")->delimiter('x')->type_name("WxH");
    app.add_flag("--verbose", verbose, "Print the game's whole log");
    CLI11_PARSE(app, argc, argv);
    options.width = size[0];
    options.height = size[1];
    Log::SetConsoleLevel(verbose ? LogLevel::Debug : LogLevel::Warning);
    // A script's frames follow each other with no time between them, so each waits for the commits of the frame
    // before, which a quiet machine's disk has finished by then: a script sees the game's frames as a player would.
    LocalStorage::NetworkRedrector::SetWaitForDisk(true);

    std::optional<Player> player;
    try {
        RunScript(player.emplace(options), script, screenshots);
        player->Quit();
        return EXIT_SUCCESS;
    } catch (const std::exception& error) {
        fmt::print(stderr, "{}\n", error.what());
    }
    if (player && !Engine::DataFolder().empty()) {
        const auto picture = screenshots / (script.stem().string() + "-failed.png");
        if (Guarded({}, [&] { player->Host().Screenshot(picture); }))
            fmt::print(stderr, "The screen at that moment: {}\n", picture.string());
    }
    return EXIT_FAILURE;
}
