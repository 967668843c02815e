#pragma once

#include "GameBase/Singleton.h"
#include "GameLogic/Utility/CurrentScene.h"
#include "GameProto/GenConfig/Enums.h"
#include "Platform/Core/Task.h"

#include <functional>

namespace GameLogic {

/// What the scene procedures and the level do for a switch. They register it (`Data/Wiring.h`); the switch knows
/// neither.
struct SceneSwitchHooks {
    /// Whether home, or the level, is the procedure that runs now.
    std::function<bool()> atHome;
    /// Closes home for the level; `onLeft` runs once it has.
    std::function<void(std::function<void()> onLeft)> leaveHome;
    /// What lets the level's procedure go home later; empty unless the level is the procedure that runs now.
    std::function<std::function<void()>()> leaveLevel;
    /// Starts decoding the coming level's sprites while home closes.
    std::function<void()> decodeComingLevel;
    /// Builds the coming level; `onBuilt` runs once it stands.
    std::function<void(std::function<void()> onBuilt)> buildLevel;
};

/// Knows which of the two scenes the player is in, home or level, and switches between them. A switch to the scene
/// that is already selected, or from a procedure that cannot make it, is ignored.
class SceneTransition : public Singleton<SceneTransition> {
public:
    /// The part of a transition's middle delay that its screen covers by itself.
    static constexpr float HOW_TO_PLAY_DELAY = 0.3f;

    static ESceneType CurSelectSceneType() { return CurrentScene::Selected(); }
    /// For the first scene of a run; later ones come from the two switches.
    static void SetCurSelectSceneType(ESceneType sceneType) { CurrentScene::Select(sceneType); }
    static bool IsMergeScene() { return CurrentScene::IsMergeScene(); }
    static bool IsDressUpScene() { return CurrentScene::IsDressUpScene(); }

    static void SetHooks(SceneSwitchHooks hooks) { Instance()._hooks = std::move(hooks); }

    /// From home into the level; ends in `Events::ScrewStartLevelEvent`.
    static void SwitchMapScene();
    /// Back home, once the level flow has answered `Events::ScrewExitLevelEvent`; `onSwitchScene` runs then.
    static void SwitchDressUpScene(std::function<void()> onSwitchScene = {});

    /// Covers the screen, runs `changeScene`, waits for that scene to load and uncovers it.
    void TipTransition(ESceneType sceneType, float middleDelay, std::function<void(ESceneType)> changeScene);
    bool InTransition() const { return _inTransition; }

private:
    Task<> RunTransition(ESceneType sceneType, float middleDelay, std::function<void(ESceneType)> changeScene);

    static const SceneSwitchHooks& Hooks();

    SceneSwitchHooks _hooks;
    bool _inTransition = false;
};

} // namespace GameLogic
