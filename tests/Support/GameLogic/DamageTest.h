#pragma once

#include "GameLogic/Framework/UIExtension/UIExtension.h"
#include "GameProto/GenConfig/Enums.h"
#include "Platform/Resource/Assets.h"
#include "Support/GameLogic/SavedGameTest.h"

#include <variant>

// Damaged content of the story, the chapters, the store and the passes, and the game played on it.

namespace Testing {

using namespace GameLogic;

/// Assets of one kind, the loader that reads one of them, what an error of theirs must say about its place, and where
/// the game shows them.
struct AssetKind {
    std::string name;
    /// Asset names without their extension, chosen among those of the folder.
    std::string folder;
    std::string extension;
    std::function<bool(const AssetFile& file)> belongs;
    std::function<void(const std::string& name)> load;
    /// Matched against every error that a damaged file causes, after the file's own name.
    std::string place;
    /// Plots to play through, or screens to open.
    std::vector<std::variant<int, EUIFormType>> visits;
};

/// The plot tables, the chapter tables, the store tables, the pass tables, plot scenes, sequences, skeletons and phone
/// chats.
std::vector<AssetKind> Kinds();

/// Whether the regular expression is found in the text.
bool Says(const std::string& text, const std::string& pattern);

/// The game on a save that holds something to lose, and the ways to play it where damage may show.
class DamageTest : public SavedGameTest {
protected:
    DamageTest();
    ~DamageTest() override;

    /// What the player holds, as the client knows it.
    static std::string Progress();

    /// A save with coins and chapter tasks done, on a level where the level pass and the season pass are open. Leaves
    /// no run going.
    void MakeRicherSave();

    /// Starts the game and waits for home; false when it shows the failure box instead.
    bool LaunchHome();

    /// Plays the plot, or opens the screen for a while. Home itself is seen at every start. False when the screen did
    /// not open, or the plot did not end.
    bool Visit(const std::variant<int, EUIFormType>& visit);

private:
    /// Opens the form over whatever is shown; false when it has not opened after a while.
    bool Open(EUIFormType form, UserData data = {});

    /// Presses the plot's buttons, the one shown last first, until it closes; false when it is still open after a
    /// long time.
    bool PlayThrough(int plotId);
};

} // namespace Testing
