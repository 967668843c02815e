#pragma once

#include "GameBase/Namespaces.h"
#include "Platform/Audio/SoundComponent.h"
#include "Platform/Storage/KeyValueStore.h"

namespace Platform {
class UIComponent;
}

/// The framework's components, each made on first use and kept for the run.
namespace GameMain::GameModule {

inline SoundComponent& Sound() {
    return SoundComponent::Instance();
}

/// The settings store. What must survive a reset of the save goes to `Preferences()` instead.
inline KeyValueStore& Setting() {
    return Settings();
}

/// The form manager. The first call builds the template "UIRoot": the UI camera, the groups of forms and the toast.
UIComponent& UI();

} // namespace GameMain::GameModule
