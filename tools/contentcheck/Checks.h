#pragma once

#include "GameBase/Namespaces.h"
#include "Platform/Core/Error.h"

#include <filesystem>
#include <set>

/// Checks of the content as a whole, made with the game's own loaders. What they find goes to `ReportFault`.
namespace ContentCheck {

using namespace GameLogic;

/// The file or row that is being looked at, so that a finding can name it.
struct Place {
    std::string name;

    template <class... Args>
    void Require(bool holds, fmt::format_string<Args...> otherwise, Args&&... args) const {
        if (!holds)
            ReportFault(fmt::format("{}: {}", name, fmt::format(otherwise, std::forward<Args>(args)...)));
    }

    void RequireText(std::string_view key) const;

    /// What `check` throws is a finding too.
    template <class Check>
    void Try(Check check) const {
        try {
            check();
        } catch (const std::exception& error) {
            Require(false, "{}", error.what());
        }
    }
};

void CheckTexts();
void CheckTables();
void CheckLevels();
void CheckTemplates();
void CheckForms();
void CheckDressTasks();
/// The chapters: what each names exists, their task groups end, and the story runs from the first to an end.
void CheckChapters();
/// The characters: models, skins, clips, mounts, close-ups and effects that their rows name.
void CheckCharacters();
/// The houses: models, skins, clips, slots, mounts, effects, sounds and icons that their rows name.
void CheckHouses();

/// The plots: each has scenes, each scene a template with a scene on its root, each character that a talk shows a
/// model to show, each phone chat a conversation whose texts exist; and the compulsory guide waits for the plot that
/// the first chapter starts with.
void CheckPlots();

/// The text keys, sound keys and templates that the code under this folder names outright.
void CheckSources(const std::filesystem::path& folder);

} // namespace ContentCheck
