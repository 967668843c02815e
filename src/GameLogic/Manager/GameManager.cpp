/*
 * Keeps the current manager, loads shared materials by asset name, clones effects from cached
 * templates and repeats the tick message once the data is ready. GetFxAndCache goes through
 * Instance(), so a manager must have woken before it is called.
 */
#include "GameLogic/Manager/GameManager.h"

#include "GameLogic/Analytics/VemtRecord.h"
#include "GameLogic/Data/TableConfigHelper.h"
#include "GameLogic/Framework/UiMgr/UiMgr.h"
#include "GameLogic/Utility/ResourceHelper.h"
#include "GameMain/Constant.h"
#include "GameProto/Network/NetworkManager.h"
#include "Platform/Core/Engine.h"

namespace GameLogic {
namespace {

// Lower bound of the tick period: a table value of 3 gives 10 seconds, 30 stays 30.
constexpr int MinTickSeconds = 10;

PerRun<Ref<GameManager>> instance;

} // namespace

REGISTER_COMPONENT(GameManager);

Ref<GameManager> GameManager::Instance() {
    return *instance;
}

MaterialPtr GameManager::GrayMaterial() {
    return ResourceHelper::LoadMaterial("UIGrayMat");
}

MaterialPtr GameManager::MapSpriteGrayMaterial() {
    return ResourceHelper::LoadMaterial("SpriteDefaultGrayMat");
}

MaterialPtr GameManager::MapSpriteMaterial() {
    return ResourceHelper::LoadMaterial("SpriteDefaultByGPU");
}

MaterialPtr GameManager::ImageAdjustMaterial() {
    return ResourceHelper::LoadMaterial("UIImageAdjustMat");
}

Ref<Node> GameManager::GetFxAndCache(const std::string& name, Ref<Node> parent) {
    // A reference into the cache, so the load below fills the entry. After a failed load the entry
    // stays empty and the next call tries again.
    Ref<Node>& original = Instance()->_fxCache[name];
    if (!original) {
        original = ResourceHelper::LoadPrefab(name, Instance()->GetNode());
        if (!original)
            return {};
        // The template itself stays hidden under the manager; only its copies are switched on.
        original->SetActive(false);
    }
    const Ref<Node> effect = original->Clone(parent);
    effect->SetLocalPosition({0, 0});
    effect->SetActive(true);
    return effect;
}

void GameManager::EnterMerge(Ref<Node> mapRoot) {
    // Stored even when empty, which clears the old root without showing the main screen.
    _mapRoot = mapRoot;
    if (mapRoot)
        UiMgr::SetUIMainVisible(true);
}

void GameManager::Describe(Fields& fields) {
    fields("m_SpriteRanderMaterial", _spriteRanderMaterial);
}

void GameManager::OnAwake() {
    // Instance() already names the new manager when the older one is destroyed.
    if (const Ref<GameManager> older = std::exchange(*instance, this))
        older->Destroy();
    GameEvent::AddEventListener(Events::DataReady, this, &GameManager::DataReadyHandler);
    Engine::LowMemory().Connect(this, VemtRecord::Record_low_memory);
}

void GameManager::DataReadyHandler() {
    const int period = std::max(TableConfigHelper::GetTickSpan(), MinTickSeconds);
    // The event may come again; cancelling first keeps a single timer running, with the period
    // read afresh.
    _tick.Cancel();
    _tick =
        Timer::Repeat(this, 0, static_cast<float>(period), [] { NetworkManager::SendMessage(CMD_Tick, C2S_Tick()); });
}

} // namespace GameLogic
