#pragma once

#include "GameBase/Namespaces.h"

#include <string_view>

namespace GameLogic {

/// The player's choice of language, which outlasts a reset of the save.
namespace LanguageSetting {

/// Applies the stored choice, or else the device's language.
void ApplyStored();

/// Applies and stores a language; false for one that the game does not have.
bool Choose(std::string_view language);

} // namespace LanguageSetting
} // namespace GameLogic
