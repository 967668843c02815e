/*
 * Loads the game's content in an engine, runs the checks one after the other and turns the
 * collected faults into a closing line and an exit status. The tables are loaded before the first
 * check, since the checks read them.
 */
#include "Checks.h"

#include "GameLogic/Procedure/Wiring.h"
#include "GameProto/Config/TableMgr.h"
#include "Platform/Core/Engine.h"
#include "Platform/Host/DataFolder.h"

#include <CLI/App.hpp>
#include <CLI/Config.hpp>
#include <CLI/Formatter.hpp>

using namespace ContentCheck;

int main(int argc, char** argv) {
    GameLogic::Wiring::UseWireAll();
    std::filesystem::path source, overlay;
    CLI::App app("Loads all of the game's content and names what is broken or missing.", "contentcheck");
    app.add_option("--source", source, "Also check the names that the code in this folder uses");
    app.add_option("--overlay", overlay, "Assets to lay over the built ones");
    // On a bad option or a call for help, this macro returns from main, before an engine is built.
    CLI11_PARSE(app, argc, argv);

    Guarded({}, [&] {
        const Engine engine({.assetFolders = {FindAssetFolder(), overlay}, .seed = 1});
        TableMgr::Init();
        // Each check has a guard of its own besides the outer one, which covers the engine and the
        // loading of the tables.
        for (const auto check : {CheckTexts, CheckTables, CheckLevels, CheckTemplates, CheckForms, CheckCharacters,
                                 CheckHouses, CheckDressTasks, CheckChapters, CheckPlots})
            Guarded({}, check);
        if (!source.empty())
            CheckSources(source);
    });
    const bool isSound = TakeFaults().empty();
    fmt::print("{}\n", isSound ? "The content hangs together." : "The content has faults.");
    return isSound ? EXIT_SUCCESS : EXIT_FAILURE;
}
