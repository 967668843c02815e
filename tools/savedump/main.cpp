// Writes a copy of a save whose rows can be read with any SQLite browser.

#include "GameLogic/LocalServer/Storage/DataServiceEditor.h"

#include <CLI/CLI.hpp>

#include <iostream>

// The save is copied first and only the copy is decrypted, so the order of the two calls keeps the
// save's rows as they were.
int main(int argc, char** argv) {
    using namespace LocalStorage;

    std::string save;
    std::string copy;
    std::string key;
    CLI::App app("Writes a copy of a save with its rows as plain JSON. The save itself is left as it is.");
    app.add_option("save", save, "The save, such as temp.db")->required()->check(CLI::ExistingFile);
    app.add_option("copy", copy, "Where to write the copy")->required()->check(CLI::NonexistentPath);
    app.add_option("--key", key, "The database key; see docs/SAVE.md")->required()->envname("QUILL_HOLLOW_SAVE_KEY");
    CLI11_PARSE(app, argc, argv);

    try {
        DataService(save, DataService::OpenMode::MustExist).CopyTo(copy);
        DataServiceEditor(copy).Decrypt(key);
        return 0;
    } catch (const SaveError& error) {
        std::error_code absent;
        // A failed run leaves no half-made copy behind. The path had to be free at the start, so
        // no older file is lost, and the error code keeps a failed removal from throwing before
        // the message is printed.
        std::filesystem::remove(copy, absent);
        std::cerr << error.what() << '\n';
        return 1;
    }
}
