/*
 * Runs a script line by line, matching the start of each line to a command name and handing over
 * the trimmed rest as arguments. Commands register themselves in one shared table from static
 * objects, and some of them run further lines or files, so they nest. The first error ends the
 * run.
 */
#include "playtest/Script.h"

#include "Platform/Core/Files.h"

namespace Playtest {
namespace {

// Built on first use, as static objects in different sources register in no fixed order.
auto& Commands() {
    static std::map<std::string, void (*)(const Line&)> commands;
    return commands;
}

void RunLine(const Line& whole) {
    // Backwards, so that "tap twice" is tried before "tap".
    for (auto command = Commands().rbegin(); command != Commands().rend(); ++command) {
        const auto& [name, run] = *command;
        if (whole.rest == name || whole.rest.starts_with(name + " "))
            return run({whole.player, whole.screenshotFolder, whole.file, Trim(whole.rest.substr(name.size()))});
    }
    throw Error("there is no such command");
}

const Command include("include", [](const Line& line) {
    RunScript(line.player, line.file.parent_path() / line.Word(0), line.screenshotFolder);
});

const Command repeat("repeat", [](const Line& line) {
    for (int count = line.Word<int>(0); count > 0; --count)
        RunLine({line.player, line.screenshotFolder, line.file, line.From(1)});
});

// Looks once without waiting, and skips the rest when the node is absent.
const Command ifThere("if", [](const Line& line) {
    if (Player::Find(line.Word(0)))
        RunLine({line.player, line.screenshotFolder, line.file, line.From(1)});
});

} // namespace

std::string_view Line::From(std::size_t index) const {
    // Called only to throw when the word is missing.
    Word(index);
    // The words are views into rest: in "3 tap Play", index 1 starts at offset 2, giving "tap
    // Play".
    return rest.substr(SplitWords(rest)[index].data() - rest.data());
}

Command::Command(std::string name, void (*run)(const Line&)) {
    if (!Commands().emplace(name, run).second)
        throw Error("Two commands are named {}", name);
}

void RunScript(Player& player, const std::filesystem::path& file, const std::filesystem::path& screenshotFolder) {
    const std::string script = ReadFile(file);
    int number = 0;
    for (std::string_view text : Split(script, '\n')) {
        ++number;
        text = Trim(text);
        try {
            if (!text.empty() && !text.starts_with('#'))
                RunLine({player, screenshotFolder, file, text});
        } catch (const std::exception& error) {
            // An error in an included script gains a prefix per level, outermost file first.
            throw Error("{}:{}: {}\n  {}", file.filename().string(), number, text, error.what());
        }
    }
}

} // namespace Playtest
