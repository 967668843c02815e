/*
 * Gives lower parts of the game the callbacks through which they reach screens, procedures,
 * analytics and the local server without depending on them directly. `WireAll` is the single
 * entry; it sets the hooks group by group, then registers the rules and the forms' preparations.
 * The lambdas handed over capture nothing and look up their targets when they are called, so those
 * targets need not exist yet during the wiring. The hooks have to be in place before the parts
 * that use them start to work.
 */
#include "GameLogic/Procedure/Wiring.h"

#include "GameLogic/Ads/AdPlatform.h"
#include "GameLogic/Analytics/Recorder.h"
#include "GameLogic/Analytics/VemtRecord.h"
#include "GameLogic/Anim/BaseAnim.h"
#include "GameLogic/Archieve/LocalSave.h"
#include "GameLogic/Collection/Book/UICollection.h"
#include "GameLogic/Collection/CollectionRules.h"
#include "GameLogic/Collection/Gallery/UIGallery.h"
#include "GameLogic/Data/TableConfigHelper.h"
#include "GameLogic/Dressing/DressingRules.h"
#include "GameLogic/Dressing/GameTask/GTaskMgr.h"
#include "GameLogic/Framework/Common/UICountdownDialog.h"
#include "GameLogic/Framework/Forms/UGuiForm.h"
#include "GameLogic/Framework/UIExtension/UIExtension.h"
#include "GameLogic/Framework/UiMgr/UiMgr.h"
#include "GameLogic/Guide/NewUserGuideManager.h"
#include "GameLogic/Guide/ScrewGuide/ScrewGuideBase.h"
#include "GameLogic/Home/UIMainAutoOpenMgr.h"
#include "GameLogic/Home/UIPlayerLevelUp.h"
#include "GameLogic/Home/UnlockPopups.h"
#include "GameLogic/LocalServer/Bridges.h"
#include "GameLogic/LocalServer/LocalServer.h"
#include "GameLogic/LocalServer/Storage/SaveFile.h"
#include "GameLogic/LuckySpin/LuckySpinRules.h"
#include "GameLogic/Manager/GameFuncMgr.h"
#include "GameLogic/Manager/SceneTransition.h"
#include "GameLogic/Passes/LevelPass/UILevelPass.h"
#include "GameLogic/Passes/PassesRules.h"
#include "GameLogic/Plot/Core/UIPlot.h"
#include "GameLogic/Plot/FaceTalk/FaceTalkPlot.h"
#include "GameLogic/Procedure/SceneProcedures.h"
#include "GameLogic/SDK/RemoteConfigManager.h"
#include "GameLogic/Screw/LevelWarmUp.h"
#include "GameLogic/Screw/ScrewLoader.h"
#include "GameLogic/Screw/ScrewSceneManager.h"
#include "GameLogic/Screw/UI/UIScrewExitMsg.h"
#include "GameLogic/Settings/Account/LoginDialogs.h"
#include "GameLogic/Settings/SettingDialogs.h"
#include "GameLogic/SignIn/SignInRules.h"
#include "GameLogic/Store/StoreDataHelper.h"
#include "GameLogic/Store/StoreRules.h"
#include "GameLogic/Store/UIStore.h"
#include "GameLogic/Story/UIStory.h"
#include "Platform/Ui/Canvas.h"

namespace GameLogic::Wiring {
namespace {

void WireSceneSwitch() {
    SceneTransition::SetHooks({
        .atHome = [] { return bool(ProcedureMachine::Instance().Current<ProcedureDressUpScene>()); },
        .leaveHome =
            [](std::function<void()> onLeft) {
                // When home is not the current procedure, nothing changes and `onLeft` is dropped
                // without being called.
                if (const auto home = ProcedureMachine::Instance().Current<ProcedureDressUpScene>())
                    home->ReturnToMap(std::move(onLeft));
            },
        .leaveLevel = []() -> std::function<void()> {
            // Works in two stages: the level is looked up now, and the returned function asks it
            // to leave, perhaps much later. An empty function means that no level is running, so
            // the caller has to test the result; calling an empty `std::function` throws.
            const auto map = ProcedureMachine::Instance().Current<ProcedureMap>();
            if (!map)
                return {};
            // Bound to the level found above, not to whatever is current when it runs, and tested
            // again because that level may be gone by then. It only sets a flag;
            // `ProcedureMap::OnUpdate` makes the change.
            return [map] {
                if (map)
                    map->SetCanReturnToDress(true);
            };
        },
        .decodeComingLevel = LevelWarmUp::DecodeComingLevel,
        .buildLevel =
            [](std::function<void()> onBuilt) {
                // Without a loader nothing is built, and `onBuilt` is not called.
                if (const Ref<ScrewLoader> loader = ScrewLoader::Instance())
                    loader->InitScrew(onBuilt);
            },
    });
}

// Passes the manager's news on to analytics. `fetched` reads the distinct id when it is called, so
// the id in force after the fetch is the one that gets set.
void WireRemoteConfig() {
    RemoteConfigManager::SetReports({
        .record = [](const RecordCacheItem& item) { VemtRecord::LogToAppAnalytics(item.path, item.args); },
        .fetched = [] { VemtRecord::SetUserId(ThinkingDataHelper::GetDistinctId()); },
        .freeToolCount = [](int count) { VemtRecord::TD_UserSet_ab_ad_pop_buy_booster(count); },
        .testGroup = [](std::string_view group) { VemtRecord::Record_active_abtest(group); },
    });
}

/// What the services below the screen framework show through it.
void WireScreens() {
    AdPlatform::SetScreens({
        .showLoading = [](float seconds) { UiMgr::ShowLoading(seconds); },
        .closeLoading = [] { UiMgr::CloseLoading(); },
        .toast = [](std::string_view textKey) { UiMgr::ToastKey(textKey); },
    });
    BaseAnim::SetWinPanelShown([] {
        // A panel that exists but whose node is inactive does not count as shown, and neither does
        // one that is not open.
        const Ref<UGuiForm> winPanel = UIExtension::GetUIForm(EUIFormType::UIScrewWinPanel);
        return winPanel && winPanel->GetNode().ActiveSelf();
    });
}

void WireSaveFile() {
    LocalSave::SetSaveFileAccess({
        .playerSetting = [](const std::filesystem::path& path, const std::string& key) -> std::optional<int64_t> {
            // Only the setting leaves this function, not the whole player. An empty result means
            // that no player could be read, which keeps that case apart from a setting of 0.
            const auto player = LocalStorage::SaveFile::ReadPlayer(path, key);
            return player ? std::optional(player->setting) : std::nullopt;
        },
        .snapshot = LocalStorage::SaveFile::Snapshot,
    });
}

/// What the chapters, the guide and the level leave to home's auto-open chain, and to the story.
void WireHome() {
    // The hooks differ in when they act. The two save hooks go to the local server's bridge and
    // `openStory` opens its form right away, while the two named `WhenHomeIsFree` only leave their
    // story or plot with `UIMainAutoOpenMgr`, to be taken up in its turn.
    GTaskMgr::SetHooks({
        .saveChapterState =
            [](EDressTaskChapterState state) { C2LBridge::C2LHandler().DressTaskSyncChapterState(state); },
        .saveModelState =
            [](EBeautySceneModelState state) { C2LBridge::C2LHandler().DressTaskSyncSceneModelState(state); },
        .openStory =
            [](int chapterId, std::function<void()> onClickPlay) {
                UIExtension::OpenUIForm(EUIFormType::UIStory, UIStoryOpenData{chapterId, std::move(onClickPlay)}, true,
                                        false);
            },
        .storyWhenHomeIsFree = [](int chapterId) { UIMainAutoOpenMgr::Instance().SetUnlockChapter(chapterId); },
        .plotWhenHomeIsFree = [](UIPlotOpenData data,
                                 bool priority) { UIMainAutoOpenMgr::Instance().CachePlot(std::move(data), priority); },
    });
    // The guide's id and its start function are handed over together, so that the guide begins
    // when home's chain gets to it and not at the moment it falls due.
    NewUserGuideManager::SetGuideWhenHomeIsFree([](std::string guideId, std::function<void()> start) {
        UIMainAutoOpenMgr::Instance().SetFunctionalGuideId(std::move(guideId), std::move(start));
    });
    // A level gained anywhere is granted at once and flown in by home's dialog: until it opens and holds its coins back
    // itself, no counter shows them, in the level, at home or on the tasks.
    UiMgr::SetTopViewStillToCome(
        [](RewardType type) { return UIMainAutoOpenMgr::Instance().LevelUpStillToCome(type); });
    ScrewSceneManager::SetHomeHooks([] { UIMainAutoOpenMgr::Instance().OnEnter(); },
                                    [] { UIMainAutoOpenMgr::Instance().OnExit(); });
    // The hook returns a reference and so cannot answer "none": it may be called only while the
    // level scene and its canvas exist.
    ScrewGuideBase::SetLevelCanvas([]() -> Node& { return ScrewSceneManager::Instance()->ScrewCanvas()->GetNode(); });
}

/// What the forms want prepared ahead of their openings.
void WireOpenings() {
    UICollection::RegisterAhead();
    UIGallery::RegisterAhead();
    UILevelPass::RegisterAhead();
    UIMainBtmUnlock::RegisterAhead();
    UIMainFuncUnlock::RegisterAhead();
    UIPlayerLevelUp::RegisterAhead();
    UIPlot::RegisterAhead();
    FaceTalkPlot::RegisterAhead();
    UIScrewExitMsg::RegisterAhead();
    UIStore::RegisterAhead();
    RegisterSettingsAhead();
}

/// What the settings leave to the local server.
void WireSettings() {
    // `reward` hands back the result of `AddReward`, whereas `product` gives its caller no answer.
    SetCodeGrants({
        .product =
            [](const std::string& productId, const std::string& staticId) {
                C2LBridge::C2LHandler().OnGetCodeExchangeSkuReward(productId, staticId);
            },
        .reward = [](const Reward& reward, UsageType usage,
                     std::string_view tag) { return C2LBridge::C2LHandler().AddReward(reward, usage, tag); },
    });
    // Asked anew at each call, because the server's state can change after the wiring.
    SetServerRunning([] { return LocalStorage::LocalServer::Instance().InitSuccess(); });
}

} // namespace

void WireAll() {
    // Lets the table helper ask whether a function may be entered, with `GameFuncMgr` deciding at
    // the time of the question.
    TableConfigHelper::SetFunctionGate(
        [](EGameFuncType function) { return GameFuncMgr::IsCanEnterFunction(function); });
    WireRemoteConfig();
    WireScreens();
    WireSaveFile();
    WireSceneSwitch();
    WireHome();
    WireSettings();
    // Playing a level goes through `SceneTransition`, which relies on the hooks from
    // `WireSceneSwitch`, so the two belong together.
    UiMgr::SetPlayLevel(SceneTransition::SwitchMapScene);
    UICountdownDialog::SetDiamondStore([] { StoreDataHelper::TestOpenStoreDiamond(true); });
    StoreRules::Register();
    DressingRules::Register();
    SignInRules::Register();
    CollectionRules::Register();
    PassesRules::Register();
    LuckySpinRules::Register();
    // Comes last, so that whatever the forms prepare ahead finds the hooks and rules in place.
    WireOpenings();
}

} // namespace GameLogic::Wiring
