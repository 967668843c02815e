/*
 * Creates the mediators, keeps them for the manager's lifetime and gives them a common start for
 * their event routes.
 */
#include "GameLogic/Mediator/MediatorManager.h"

#include "GameLogic/Mediator/DressTaskMediator.h"
#include "GameLogic/Mediator/GameMediator.h"
#include "GameLogic/Mediator/LocalServerMediators.h"
#include "GameLogic/Mediator/LoginMediator.h"
#include "GameLogic/Mediator/NetworkMediator.h"
#include "GameProto/Network/NetworkManager.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/Log.h"

namespace GameLogic {

void BaseMediator::AddEvents() {
    // Clears earlier routes so that adding twice does not double them. An override therefore calls
    // this base version before it adds its own.
    RemoveEvents();
    Engine::PauseChanged().Connect(this, &BaseMediator::OnApplicationPause);
}

void BaseMediator::OnApplicationPause(bool pause) {
    Log::Info("-----BaseMediator.OnApplicationPause----:{},{}", BoolText(pause), DebugName());
}

MediatorManager::~MediatorManager() {
    for (const auto& mediator : _mediators)
        mediator->OnDestroy();
}

void MediatorManager::Init() {
    // A second call would otherwise register a second set, and each reply would be handled twice.
    if (!_mediators.empty())
        return;
    RegisterMediator<NetworkMediator>();
    RegisterMediator<GameMediator>();
    RegisterMediator<LoginMediator>();
    RegisterMediator<PlayerMediator>();
    RegisterMediator<R2LBridgeMediator>();
    RegisterMediator<TileGridMeditor>();
    RegisterMediator<DressTaskMediator>();
}

template <class Mediator>
void MediatorManager::RegisterMediator() {
    // The mediator is owned by the list before its Init runs, so the destructor reaches it with
    // OnDestroy.
    _mediators.emplace_back(std::make_unique<Mediator>())->Init();
}

} // namespace GameLogic
