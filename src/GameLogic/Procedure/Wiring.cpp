#include "GameLogic/Data/Wiring.h"

#include "GameLogic/Ads/AdPlatform.h"
#include "GameLogic/Anim/BaseAnim.h"
#include "GameLogic/Archieve/LocalSave.h"
#include "GameLogic/Collection/CollectionRules.h"
#include "GameLogic/Data/TableConfigHelper.h"
#include "GameLogic/Dressing/DressingRules.h"
#include "GameLogic/Framework/Common/UICountdownDialog.h"
#include "GameLogic/Framework/Forms/UGuiForm.h"
#include "GameLogic/Framework/UIExtension/UIExtension.h"
#include "GameLogic/Framework/UiMgr/UiMgr.h"
#include "GameLogic/LocalServer/Storage/SaveFile.h"
#include "GameLogic/Manager/GameFuncMgr.h"
#include "GameLogic/Manager/SceneTransition.h"
#include "GameLogic/Passes/PassesRules.h"
#include "GameLogic/Procedure/SceneProcedures.h"
#include "GameLogic/Screw/LevelWarmUp.h"
#include "GameLogic/Screw/ScrewLoader.h"
#include "GameLogic/SignIn/SignInRules.h"
#include "GameLogic/Store/StoreDataHelper.h"
#include "GameLogic/Store/StoreRules.h"

namespace GameLogic::Wiring {
namespace {

void WireSceneSwitch() {
    SceneTransition::SetHooks({
        .atHome = [] { return bool(ProcedureMachine::Instance().Current<ProcedureDressUpScene>()); },
        .leaveHome =
            [](std::function<void()> onLeft) {
                if (const auto home = ProcedureMachine::Instance().Current<ProcedureDressUpScene>())
                    home->ReturnToMap(std::move(onLeft));
            },
        .leaveLevel = []() -> std::function<void()> {
            const auto map = ProcedureMachine::Instance().Current<ProcedureMap>();
            if (!map)
                return {};
            return [map] {
                if (map)
                    map->SetCanReturnToDress(true);
            };
        },
        .decodeComingLevel = LevelWarmUp::DecodeComingLevel,
        .buildLevel =
            [](std::function<void()> onBuilt) {
                if (const Ref<ScrewLoader> loader = ScrewLoader::Instance())
                    loader->InitScrew(onBuilt);
            },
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
        const Ref<UGuiForm> winPanel = UIExtension::GetUIForm(EUIFormType::UIScrewWinPanel);
        return winPanel && winPanel->GetNode().ActiveSelf();
    });
}

void WireSaveFile() {
    LocalSave::SetSaveFileAccess({
        .playerSetting = [](const std::filesystem::path& path, const std::string& key) -> std::optional<int64_t> {
            const auto player = LocalStorage::SaveFile::ReadPlayer(path, key);
            return player ? std::optional(player->setting) : std::nullopt;
        },
        .snapshot = LocalStorage::SaveFile::Snapshot,
    });
}

} // namespace

void WireAll() {
    TableConfigHelper::SetFunctionGate(
        [](EGameFuncType function) { return GameFuncMgr::IsCanEnterFunction(function); });
    WireScreens();
    WireSaveFile();
    WireSceneSwitch();
    UiMgr::SetPlayLevel(SceneTransition::SwitchMapScene);
    UICountdownDialog::SetDiamondStore([] { StoreDataHelper::TestOpenStoreDiamond(true); });
    StoreRules::Register();
    DressingRules::Register();
    SignInRules::Register();
    CollectionRules::Register();
    PassesRules::Register();
}

} // namespace GameLogic::Wiring
