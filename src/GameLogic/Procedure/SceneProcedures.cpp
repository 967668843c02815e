#include "GameLogic/Procedure/SceneProcedures.h"

#include "GameLogic/Ads/AdManager.h"
#include "GameLogic/Analytics/UserOnlineTicker.h"
#include "GameLogic/Data/TableConfigHelper.h"
#include "GameLogic/Dressing/GameTask/GTaskMgr.h"
#include "GameLogic/Dressing/House/HouseRenderMgr.h"
#include "GameLogic/Dressing/Human/HumanRenderMgr.h"
#include "GameLogic/Framework/UIExtension/Adapters.h"
#include "GameLogic/Framework/UIExtension/UIExtension.h"
#include "GameLogic/Guide/NewUserGuideManager.h"
#include "GameLogic/Home/UIMain.h"
#include "GameLogic/Manager/GameManager.h"
#include "GameLogic/Manager/SceneTransition.h"
#include "GameLogic/Notification/NotificationManager.h"
#include "GameLogic/Procedure/Launcher/UIGameBackground.h"
#include "GameLogic/Sound/SoundHelper.h"
#include "GameMain/Constant.h"
#include "GameMain/GameModule.h"
#include "GameProto/GenConfig/TbScene.h"
#include "Platform/Framework/UIComponent.h"

namespace GameLogic {
namespace {

/// Long enough for the main screen to stand behind the loading screen.
constexpr float UncoverSeconds = 0.3f;
/// The start plot is up before the home screen opens behind it.
constexpr float StartPlotLeadSeconds = 1;

void PlaySceneMusic(ESceneType type) {
    if (const DRScene* scene = TableConfigHelper::GetSceneByType(type))
        SoundHelper::PlayMusic(scene->BackgroundMusicId);
}

/// The house of the chapter with its character, shown behind the main screen. The house comes first: the character
/// stands on its role point. Nothing of either stays during a level.
void ShowHome() {
    if (const Ref<HouseRenderMgr> houses = HouseRenderMgr::Instance()) {
        houses->SetRenderVisible(true);
        houses->RefreshHouseRender();
    }
    if (const Ref<HumanRenderMgr> human = HumanRenderMgr::Instance()) {
        human->SetRenderVisible(true);
        human->InitBeautyRender();
    }
}

void HideHome() {
    if (const Ref<HumanRenderMgr> human = HumanRenderMgr::Instance()) {
        human->SetRenderVisible(false);
        human->ReleaseHumanRender();
    }
    if (const Ref<HouseRenderMgr> houses = HouseRenderMgr::Instance()) {
        houses->SetRenderVisible(false);
        houses->ReleaseHouseRender();
    }
}

void TakeLoadingScreenAway() {
    // The screen owns the wait: it has to go even when home is left before that.
    const Ref<UIGameBackground> screen = UIGameBackground::Instance();
    Timer::After(screen, UncoverSeconds, [screen] {
        screen->HideSlider();
        screen->HideBg();
    });
}

/// Hands the node under which levels are built to the game manager.
class MergeStartup final : public Component {
public:
    void Describe(Fields& fields) override { fields("mapRoot", _mapRoot); }

private:
    void OnStart() override {
        if (const Ref<GameManager> manager = GameManager::Instance())
            manager->EnterMerge(_mapRoot);
    }

    Ref<Node> _mapRoot;
};

REGISTER_COMPONENT(MergeStartup);

} // namespace

void ProcedureDressUpScene::ReturnToMap(std::function<void()> onLeft) {
    _onLeft = std::move(onLeft);
    ProcedureMachine::Instance().ChangeTo<ProcedureMap>();
}

void ProcedureDressUpScene::OnEnter() {
    if (_isFirstEntry)
        SceneTransition::SetCurSelectSceneType(ESceneType::DressUpScene);
    NotificationManager::Instance().CleanNotification();
    UserOnlineTicker::Instance().Initial();
    PlaySceneMusic(ESceneType::DressUpScene);
    ShowHome();
    if (_isFirstEntry)
        TakeLoadingScreenAway();
    if (NewUserGuideManager::IsFinishMustGuide())
        return OpenHome();
    // A new player's story comes first, and starts the compulsory guide at its end. Should no story be due, the
    // guide starts here, so that nothing waits for a plot that never plays.
    if (GTaskMgr::IsNeedPlayChapterStartPlot())
        GTaskMgr::CheckPlayStartPlotAndGoOn();
    else
        NewUserGuideManager::Instance().StartNewUserGuide();
    Timer::After(this, StartPlotLeadSeconds, [this] { OpenHome(); });
}

void ProcedureDressUpScene::OpenHome() {
    _homeSerialId = UIExtension::OpenUIForm(EUIFormType::UIMain);
}

void ProcedureDressUpScene::OnLeave() {
    const auto finish = [onLeft = _onLeft] {
        HideHome();
        if (onLeft)
            onLeft();
    };
    if (const Ref<UIMain> home = UIExtension::GetUIForm<UIMain>(EUIFormType::UIMain))
        return home->CloseFunc(finish);
    // A main screen that is still on its way would open over the level.
    if (_homeSerialId)
        GameModule::UI().TryRemoveLoadingUIForm(*_homeSerialId);
    finish();
}

void ProcedureMap::OnEnter() {
    _canReturnToDress = false;
    PlaySceneMusic(ESceneType::ScrewScene);
    UIExtension::OpenUIForm(EUIFormType::UIScrewTopBar);
    GameEvent::Send(Events::MapSceneReady);
}

void ProcedureMap::OnUpdate() {
    if (_canReturnToDress)
        ProcedureMachine::Instance().ChangeTo<ProcedureDressUpScene>();
}

void ProcedureMap::OnLeave() {
    UIExtension::TryCloseUIFrom(EUIFormType::UIScrewTopBar);
    AdManager::Instance().HideBannerAd();
    UIAdapter::RecoverPadAdapter();
}

} // namespace GameLogic
