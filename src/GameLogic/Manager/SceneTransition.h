#pragma once

#include "GameBase/Singleton.h"
#include "GameProto/GenConfig/Enums.h"
#include "Platform/Core/Task.h"

namespace GameLogic {

/// Knows which of the two scenes the player is in, home or level, and switches between them. A switch to the scene
/// that is already selected, or from a procedure that cannot make it, is ignored.
class SceneTransition : public Singleton<SceneTransition> {
public:
    /// The part of a transition's middle delay that its screen covers by itself.
    static constexpr float HOW_TO_PLAY_DELAY = 0.3f;

    static ESceneType CurSelectSceneType() { return Instance()._selected; }
    /// For the first scene of a run; later ones come from the two switches.
    static void SetCurSelectSceneType(ESceneType sceneType) { Instance()._selected = sceneType; }
    static bool IsMergeScene() { return CurSelectSceneType() == ESceneType::ScrewScene; }
    static bool IsDressUpScene() { return CurSelectSceneType() == ESceneType::DressUpScene; }

    /// From home into the level; ends in `Events::ScrewStartLevelEvent`.
    static void SwitchMapScene();
    /// Back home, once the level flow has answered `Events::ScrewExitLevelEvent`; `onSwitchScene` runs then.
    static void SwitchDressUpScene(std::function<void()> onSwitchScene = {});

    /// Covers the screen, runs `changeScene`, waits for that scene to load and uncovers it.
    void TipTransition(ESceneType sceneType, float middleDelay, std::function<void(ESceneType)> changeScene);
    bool InTransition() const { return _inTransition; }

private:
    Task<> RunTransition(ESceneType sceneType, float middleDelay, std::function<void(ESceneType)> changeScene);

    ESceneType _selected = ESceneType::UnKnown;
    bool _inTransition = false;
};

} // namespace GameLogic
