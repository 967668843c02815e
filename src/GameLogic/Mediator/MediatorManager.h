#pragma once

#include "GameBase/Singleton.h"

#include <memory>
#include <vector>

namespace GameLogic {

/// Ties routes and game events to game logic for a whole run. Whatever a mediator owns (listeners of any kind, timers,
/// coroutines) ends at `RemoveEvents`.
class BaseMediator : public Object {
public:
    virtual void Init() { AddEvents(); }
    virtual void OnDestroy() { RemoveEvents(); }

protected:
    /// The base version starts afresh and subscribes to `OnApplicationPause`; an override need not call it.
    virtual void AddEvents();
    virtual void RemoveEvents() { Renew(); }
    virtual void OnApplicationPause(bool pause);
};

/// Owns the mediators. A new one goes into the list in `Init`.
class MediatorManager : public Singleton<MediatorManager> {
public:
    ~MediatorManager() override;

    /// Creates them all, once a run, each set up before the next is made.
    void Init();

private:
    template <class Mediator>
    void RegisterMediator();

    std::vector<std::unique_ptr<BaseMediator>> _mediators;
};

} // namespace GameLogic
