#pragma once

#include "GameBase/Namespaces.h"
#include "Platform/Core/Random.h"
#include "Platform/Scene/Templates.h"

namespace Platform {
class Camera;
}

namespace GameLogic {

namespace ScrewHelper {

/// The node layer of the screw layer with that number, 1 to 15; -1 for any other number.
int GetScrewLayer(int layer);

/// Whether the node's origin is on screen, or within the margins (in pixels; negative for half a screen) of it.
bool TargetInView(const Node& node, const Camera& targetCamera, float marginX, float marginY);

/// Ignores letter case.
bool NameHolds(const Node& node, std::string_view word);

/// The data asset of that name; its defaults when there is none.
template <Described T>
std::shared_ptr<const T> LoadSettings(std::string_view name) {
    return Assets::Exists(name, ".xml") ? LoadDataAsset<T>(name) : std::make_shared<const T>();
}

template <class T>
bool Holds(const std::vector<T>& list, const T& value) {
    return std::ranges::find(list, value) != list.end();
}

template <class T>
void AddOnce(std::vector<T>& list, const T& value) {
    if (!Holds(list, value))
        list.push_back(value);
}

/// False when there is none.
template <class T>
bool RemoveFirst(std::vector<T>& list, const T& value) {
    const auto found = std::ranges::find(list, value);
    if (found == list.end())
        return false;
    list.erase(found);
    return true;
}

template <class T>
void Append(std::vector<T>& list, const std::vector<T>& more) {
    list.insert(list.end(), more.begin(), more.end());
}

/// Any entry, with equal chance, of a list that is not empty.
template <class T>
T DrawOne(const std::vector<T>& list) {
    return list[Random::Shared().Range(0, static_cast<int>(list.size()))];
}

} // namespace ScrewHelper

/// The data asset of the same name.
struct ScrewLevelAdvancedConfig {
    bool enabled = false;

    static bool IsAdvancedEnabled();
    void Describe(Fields& fields) { fields("_enabled", enabled); }
};

} // namespace GameLogic
