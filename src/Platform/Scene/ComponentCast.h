#pragma once

#include "Platform/Core/PerRun.h"
#include "Platform/Scene/Component.h"

#include <typeinfo>
#include <unordered_map>

namespace Platform {

/// A `dynamic_cast` for walks over the whole scene. It remembers the classes that are no `T`, because finding that out
/// is the slow case, and by far the commonest.
template <class T>
T* ComponentCast(Component& component) {
    static PerRun<std::unordered_map<const std::type_info*, bool>> fits;
    bool& mayFit = fits->try_emplace(&typeid(component), true).first->second;
    T* const result = mayFit ? dynamic_cast<T*>(&component) : nullptr;
    mayFit = result != nullptr;
    return result;
}

} // namespace Platform
