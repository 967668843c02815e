#include "GameLogic/Manager/SceneTransition.h"

#include "GameLogic/Data/TableConfigHelper.h"
#include "GameLogic/Data/Wiring.h"
#include "GameLogic/Framework/Common/UITipTransition.h"
#include "GameLogic/Framework/UIExtension/UIExtension.h"
#include "GameLogic/Framework/UiMgr/UiMgr.h"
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

/// What came by itself for the screen that a tap leaves, and waited for that tap to land, goes with the screen, and so
/// do the dialogs queued behind it: the next visit offers them again. A notice of a failure stays, and comes over the
/// next screen, since the player must hear of it.
void ForgetWhatWasComing() {
    UIComponent& ui = GameModule::UI();
    // Set aside, so that what goes does not move the queue on and open the next in line over the next screen.
    std::deque<SingleUIInfo> queued = std::exchange(ui.CacheUIInfo(), {});
    ui.RemoveFormsHeldForTap([](int uiType) { return UiMgr::TellsOfAFailure(static_cast<EUIFormType>(uiType)); });
    // A dialog that stays keeps the queue waiting for its close; else the queue waited only for what has gone.
    if (UIExtension::HasMutexUI())
        ui.CacheUIInfo() = std::move(queued);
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
