#pragma once

#include "Platform/Scene/Fields.h"
#include "playtest/Player.h"

namespace Playtest {

/// One line of a script, with the player that carries it out.
struct Line {
    Player& player;
    const std::filesystem::path& screenshotFolder;
    /// The file that the line stands in.
    const std::filesystem::path& file;
    /// What follows the command's name.
    std::string_view rest;

    bool Has(std::size_t index) const { return index < SplitWords(rest).size(); }

    /// An argument; throws when it is missing or does not fit.
    template <class T = std::string>
    T Word(std::size_t index) const {
        if (!Has(index))
            throw Error("an argument is missing");
        return ReadField<T>(SplitWords(rest)[index]);
    }

    /// Everything from an argument on, blanks included.
    std::string_view From(std::size_t index) const;
};

/// Makes a command known, from a static object in any source of this folder. Its name may have several words.
struct Command {
    Command(std::string name, void (*run)(const Line&));
};

/// Throws an error that names file and line. docs/PLAYTEST.md lists the commands.
void RunScript(Player& player, const std::filesystem::path& file, const std::filesystem::path& screenshotFolder);

} // namespace Playtest
