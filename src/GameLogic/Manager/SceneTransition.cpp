#include "GameLogic/Manager/SceneTransition.h"

#include "GameLogic/Data/TableConfigHelper.h"
#include "GameLogic/Data/Wiring.h"
#include "GameLogic/Framework/Common/UITipTransition.h"
#include "GameMain/Constant.h"
#include "GameMain/GameModule.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/GenConfig/TbScene.h"
#include "GameProto/GenConfig/TbScrewLevel.h"
#include "GameProto/Network/GameData.h"
#include "Platform/Framework/UIComponent.h"
#include "Platform/Render/WarmUp.h"
#include "Platform/Scene/Scene.h"

namespace GameLogic {
namespace {

constexpr float FadeSeconds = 0.5f;
/// Home's sprites are noted as it is left for a level, and decoded again while the level closes.
constexpr std::string_view Home = "home";

/// What came by itself for the screen that a tap leaves, and waited for that tap to land, goes with the screen.
void ForgetWhatWasComing() {
    GameModule::UI().RemoveFormsHeldForTap();
}

} // namespace

const SceneSwitchHooks& SceneTransition::Hooks() {
    Wiring::EnsureWired();
    return Instance()._hooks;
}

void SceneTransition::SwitchMapScene() {
    const SceneSwitchHooks& hooks = Hooks();
    if (IsMergeScene() || !hooks.atHome())
        return;
    SetCurSelectSceneType(ESceneType::ScrewScene);
    ForgetWhatWasComing();
    WarmUp::RememberScreen(Home);
    hooks.decodeComingLevel();
    hooks.leaveHome([] { Hooks().buildLevel([] { GameEvent::Send(Events::ScrewStartLevelEvent); }); });
}

void SceneTransition::SwitchDressUpScene(std::function<void()> onSwitchScene) {
    std::function<void()> leaveLevel = Hooks().leaveLevel();
    if (IsDressUpScene() || !leaveLevel)
        return;
    SetCurSelectSceneType(ESceneType::DressUpScene);
    ForgetWhatWasComing();
    WarmUp::DecodeRemembered(Home);
    GameEvent::Send(Events::ScrewExitLevelEvent, [leaveLevel, onSwitchScene] {
        leaveLevel();
        if (onSwitchScene)
            onSwitchScene();
    });
}

void SceneTransition::TipTransition(ESceneType sceneType, float middleDelay,
                                    std::function<void(ESceneType)> changeScene) {
    Coroutine::Start(this, RunTransition(sceneType, middleDelay, std::move(changeScene)));
}

Task<> SceneTransition::RunTransition(ESceneType sceneType, float middleDelay,
                                      std::function<void(ESceneType)> changeScene) {
    _inTransition = true;
    GameEvent::Send(Events::TriggerSceneTransition, sceneType);
    const DRScene* scene = sceneType == ESceneType::UnKnown ? nullptr : TableConfigHelper::GetSceneByType(sceneType);

    const Ref<Node> cover = Scene::FindWithTag(UITipTransition::Tag);
    const Ref<UITipTransition> tip = cover ? cover->GetComponent<UITipTransition>() : nullptr;
    if (tip)
        tip->DoOpen(CurSelectSceneType(), sceneType);
    if (middleDelay > HOW_TO_PLAY_DELAY)
        co_await Delay(middleDelay - HOW_TO_PLAY_DELAY);
    if (tip)
        co_await Delay(tip->GetContentPlayDuration());
    if (changeScene)
        changeScene(sceneType);
    if (scene)
        co_await WaitUntil([scene] { return Scene::Name() == scene->AssetName; });
    if (tip)
        tip->DoClose(FadeSeconds);
    co_await Delay(FadeSeconds);

    _inTransition = false;
    GameEvent::Send(Events::SceneTransitionFinish, sceneType);
}

} // namespace GameLogic
