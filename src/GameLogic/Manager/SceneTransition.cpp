#include "GameLogic/Manager/SceneTransition.h"

#include "GameLogic/Data/TableConfigHelper.h"
#include "GameLogic/Framework/Common/UITipTransition.h"
#include "GameLogic/Procedure/SceneProcedures.h"
#include "GameLogic/Screw/LevelDirector.h"
#include "GameLogic/Screw/ScrewLoader.h"
#include "GameMain/Constant.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/GenConfig/TbScene.h"
#include "GameProto/GenConfig/TbScrewLevel.h"
#include "GameProto/Network/GameData.h"
#include "Platform/Render/WarmUp.h"
#include "Platform/Scene/Scene.h"

namespace GameLogic {
namespace {

constexpr float FadeSeconds = 0.5f;
/// Home's sprites are noted as it is left for a level, and decoded again while the level closes.
constexpr std::string_view Home = "home";

/// Starts decoding, while home closes, the sprites of the level that it is about to start: its scene, which the cache
/// still holds after the first level of a run, and its boards. A cycle level is built from the one it borrows.
void DecodeComingLevel(const ScrewLoader& loader) {
    const auto progress = GameData::Instance().GetScrewInfo();
    const DRScrewLevel* row = progress ? TableMgr::Table().TbScrewLevel().GetOrDefault(progress->levelid()) : nullptr;
    if (!row)
        return;
    std::vector<std::string> sprites;
    try {
        sprites = loader.ScrewSceneSprites();
    } catch (const Error&) {
        // The scene's own load reports it.
    }
    std::ranges::move(LevelDirector::BoardSprites(row->EnableCycle ? progress->reuselevelid() : progress->levelid()),
                      std::back_inserter(sprites));
    WarmUp::DecodeAhead(sprites);
}

} // namespace

void SceneTransition::SwitchMapScene() {
    const auto home = ProcedureMachine::Instance().Current<ProcedureDressUpScene>();
    if (IsMergeScene() || !home)
        return;
    SetCurSelectSceneType(ESceneType::ScrewScene);
    WarmUp::RememberScreen(Home);
    if (const Ref<ScrewLoader> loader = ScrewLoader::Instance())
        DecodeComingLevel(*loader);
    home->ReturnToMap([] {
        if (const Ref<ScrewLoader> loader = ScrewLoader::Instance())
            loader->InitScrew([] { GameEvent::Send(Events::ScrewStartLevelEvent); });
    });
}

void SceneTransition::SwitchDressUpScene(std::function<void()> onSwitchScene) {
    const auto map = ProcedureMachine::Instance().Current<ProcedureMap>();
    if (IsDressUpScene() || !map)
        return;
    SetCurSelectSceneType(ESceneType::DressUpScene);
    WarmUp::DecodeRemembered(Home);
    GameEvent::Send(Events::ScrewExitLevelEvent, [map, onSwitchScene] {
        if (map)
            map->SetCanReturnToDress(true);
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
