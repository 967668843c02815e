#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace Platform {

struct AssetFile {
    /// The path inside the assets without its extension, such as "Templates/Kit/Dialog".
    std::string name;
    std::filesystem::path path;
};

/// The catalogue of the asset folders. A name is only ever looked up in it, so none can reach another file.
///
/// An asset is named by any ending of its path, in whole folders and without the extension: "Templates/Kit/Dialog",
/// "Kit/Dialog" or "Dialog". When several files end so, the one with the fewest folders is meant; a tie throws.
namespace Assets {

/// `extension` has its dot. Null when there is no such asset.
const AssetFile* Find(std::string_view name, std::string_view extension);

/// Throws when there is no such asset.
const AssetFile& Require(std::string_view name, std::string_view extension);

inline bool Exists(std::string_view name, std::string_view extension) {
    return Find(name, extension) != nullptr;
}

/// The asset's bytes; nothing when there is no such asset.
std::optional<std::string> Read(std::string_view name, std::string_view extension);

/// The assets at any depth under a folder such as "Localization", by name.
std::vector<AssetFile> List(std::string_view folder, std::string_view extension);

std::shared_ptr<const void>& CacheSlot(const std::type_info& type, std::string_view name);

/// The handle to a loaded asset: `load` makes a `shared_ptr<T>` the first time, and the run keeps it.
template <class T, class Load>
std::shared_ptr<const T> Cached(std::string_view name, Load&& load) {
    std::shared_ptr<const void>& slot = CacheSlot(typeid(T), name);
    if (!slot)
        slot = load();
    return std::static_pointer_cast<const T>(slot);
}

/// Drops the loaded assets that nobody holds a handle to. They load again when they are next asked for.
void ReleaseUnused();

} // namespace Assets
} // namespace Platform
