#include "GameLogic/GameTask/HomeModels.h"

namespace GameLogic::HomeModels {

void ShowChapter(int) {}

void Refresh() {}

void OptimizeRender() {}

void UpdateHumanVisible() {}

std::optional<TaskMount> FindTaskMount(EDressTaskType, const std::string&) {
    return std::nullopt;
}

} // namespace GameLogic::HomeModels
