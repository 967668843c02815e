#pragma once

#include "GameLogic/GameTask/DressTaskExtends.h"
#include "Platform/Scene/Node.h"

/// The chapter's character and house on the home scene, for the screens that move between chapters. Each does nothing
/// while the home scene has no such model.
namespace GameLogic::HomeModels {

/// The house, then the character, of that chapter.
void ShowChapter(int chapterId);
/// Both read the saved state again: the house first.
void Refresh();
/// Lets both models drop what they keep only for the dressing screens.
void OptimizeRender();
/// The character shows or hides as its saved state says.
void UpdateHumanVisible();

/// Where a task's marker sits: a point on the character or in the house. `isLeft` puts the cost on its left.
struct TaskMount {
    Ref<Node> node;
    bool isLeft = false;
};
/// The mount of that name on the character (a human task) or in the house; none without the model or the mount.
std::optional<TaskMount> FindTaskMount(EDressTaskType type, const std::string& mountName);

} // namespace GameLogic::HomeModels
