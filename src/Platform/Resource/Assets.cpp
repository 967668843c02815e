/*
 * Indexes the asset folders into a table of files by relative path and a table of path endings,
 * and answers lookups from these. `Find` reads the endings, `Require` and `Read` build on it, and
 * `List` walks the sorted paths. Loaded assets sit in a separate table by type and name, whose
 * slots `Cached` fills and `ReleaseUnused` clears.
 */
#include "Platform/Resource/Assets.h"

#include "Platform/Core/Engine.h"
#include "Platform/Core/Files.h"

#include <map>
#include <typeindex>
#include <unordered_map>

namespace Platform {
namespace {

// The best file for one ending. If files come that leave out 2, 1 and 1 folders, the second
// replaces the first and the third becomes `rival`; one with 0 would clear the tie.
struct Match {
    const AssetFile* file = nullptr;
    const AssetFile* rival = nullptr;
    int foldersLeftOut = 0;
};

struct Catalogue {
    Catalogue() {
        for (const std::filesystem::path& folder : Engine::Options().assetFolders) {
            std::error_code missing;
            for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, missing)) {
                if (!entry.is_regular_file())
                    continue;
                // The empty part appended ends the folder in a separator, so "assets" and
                // "assets/" both cut 7 characters.
                const std::string relative = entry.path().native().substr((folder / "").native().size());
                files[relative] = {relative.substr(0, relative.rfind('.')), entry.path()};
            }
        }
        // Waits until `files` is complete: a path in two folders keeps the later folder's file,
        // and indexed twice it would be its own rival. `matches` views the map's keys, so these
        // must stay put.
        for (const auto& [relative, file] : files)
            AddEndings(relative, file);
    }

    void AddEndings(std::string_view ending, const AssetFile& file) {
        for (int leftOut = 0;; ++leftOut) {
            Match& match = matches[ending];
            if (!match.file || leftOut < match.foldersLeftOut)
                match = {&file, nullptr, leftOut};
            else if (leftOut == match.foldersLeftOut)
                match.rival = &file;
            const std::size_t slash = ending.find('/');
            if (slash == ending.npos)
                return;
            ending.remove_prefix(slash + 1);
        }
    }

    std::map<std::string, AssetFile> files;
    std::unordered_map<std::string_view, Match> matches;
};

PerRun<Catalogue> catalogue;
PerRun<std::map<std::pair<std::type_index, std::string>, std::shared_ptr<const void>>> cache;

} // namespace

const AssetFile* Assets::Find(std::string_view name, std::string_view extension) {
    const auto found = catalogue->matches.find(std::string(name).append(extension));
    if (found == catalogue->matches.end())
        return nullptr;
    const Match& match = found->second;
    if (match.rival)
        throw Error("The asset name {} fits both {} and {}", name, match.file->name, match.rival->name);
    return match.file;
}

const AssetFile& Assets::Require(std::string_view name, std::string_view extension) {
    if (const AssetFile* file = Find(name, extension))
        return *file;
    throw Error("There is no asset {}{}", name, extension);
}

std::optional<std::string> Assets::Read(std::string_view name, std::string_view extension) {
    const AssetFile* file = Find(name, extension);
    return file ? std::optional(ReadFile(file->path)) : std::nullopt;
}

std::vector<AssetFile> Assets::List(std::string_view folder, std::string_view extension) {
    // The slash keeps "Local" from matching "Localization/"; sorted keys put the matches side by
    // side.
    const std::string prefix = folder.empty() ? "" : std::string(folder) + "/";
    std::vector<AssetFile> found;
    const auto& files = catalogue->files;
    for (auto file = files.lower_bound(prefix); file != files.end() && file->first.starts_with(prefix); ++file) {
        if (file->first.ends_with(extension))
            found.push_back(file->second);
    }
    return found;
}

// The map keeps this reference valid while a load adds other slots. Two endings of one path get
// separate slots.
std::shared_ptr<const void>& Assets::CacheSlot(const std::type_info& type, std::string_view name) {
    return (*cache)[{type, std::string(name)}];
}

void Assets::ReleaseUnused() {
    // A count of 1 is the cache's own handle, 0 a slot that was never filled.
    std::erase_if(*cache, [](const auto& entry) { return entry.second.use_count() <= 1; });
}

} // namespace Platform
