#pragma once

#include <filesystem>
#include <string_view>

namespace Platform {

/// The folder of a player's saves and settings, held for this process alone: two games writing one save would ruin it.
class DataFolder {
public:
    /// The folder `name` in the user's XDG data folder. Throws when the user has no home.
    static std::filesystem::path DefaultPath(std::string_view name);

    /// Creates the folder if need be, for its owner only. Throws when it cannot be used or another
    /// process holds it. The hold ends with the process, however that ends. It is taken on the folder itself as well
    /// as on its file "lock", so that deleting that file lets no second game in.
    explicit DataFolder(const std::filesystem::path& path);
    ~DataFolder();
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

    /// Absolute.
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
    int _lock = -1;
    int _folderLock = -1;
};

/// The folder "assets" beside the running program, whatever the working folder. Throws when the
/// built assets are not there.
std::filesystem::path FindAssetFolder();

} // namespace Platform
