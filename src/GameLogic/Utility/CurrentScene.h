#pragma once

#include "GameBase/Singleton.h"
#include "GameProto/GenConfig/Enums.h"

namespace GameLogic {

/// Which of the two scenes the player is in, home or level. The scene switch (`SceneTransition`) keeps it; the
/// services and the screen framework below that switch read it here.
class CurrentScene : public Singleton<CurrentScene> {
public:
    static ESceneType Selected() { return Instance()._selected; }
    static void Select(ESceneType sceneType) { Instance()._selected = sceneType; }
    static bool IsMergeScene() { return Selected() == ESceneType::ScrewScene; }
    static bool IsDressUpScene() { return Selected() == ESceneType::DressUpScene; }

private:
    ESceneType _selected = ESceneType::UnKnown;
};

} // namespace GameLogic
