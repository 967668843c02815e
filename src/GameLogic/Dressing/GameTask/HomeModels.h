#pragma once

#include "GameLogic/Dressing/GameTask/DressTaskExtends.h"
#include "Platform/Scene/Node.h"

/// The chapter's character and house on the home scene, for the screens that move between chapters. Each does nothing
/// while the home scene has no such model.
namespace GameLogic::HomeModels {

/// The house, then the character, of that chapter.
void ShowChapter(int chapterId);
/// Both read the saved state again: the house first.
void Refresh();
/// Both are built again from the save, the house first, so that nothing that a dressing screen put on them and that
/// was not saved stays on show.
void ShowAsSaved();
/// For a change of a piece that could not be saved: the character `humanId`, while she is shown, wears in the place of
/// accessory `accId` what is saved there, or nothing; and the house `houseId`, while it is shown, holds in the place
/// of furniture `furnitureId` what is saved there, or nothing. Neither plays an animation.
void ShowSavedAccessory(int humanId, int accId);
void ShowSavedFurniture(int houseId, int furnitureId);
/// Lets both models drop what they keep only for the dressing screens.
void OptimizeRender();
/// The character shows or hides as its saved state says.
void UpdateHumanVisible();

} // namespace GameLogic::HomeModels
