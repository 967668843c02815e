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
/// Lets both models drop what they keep only for the dressing screens.
void OptimizeRender();
/// The character shows or hides as its saved state says.
void UpdateHumanVisible();

} // namespace GameLogic::HomeModels
