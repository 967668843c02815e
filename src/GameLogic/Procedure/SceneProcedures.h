#pragma once

#include "GameBase/Namespaces.h"
#include "Platform/Framework/Procedure.h"
#include "Platform/Scene/Component.h"

// Where the player is once the game runs. `SceneTransition` moves between the two.

namespace GameLogic {

/// At home.
class ProcedureDressUpScene final : public Procedure {
public:
    /// The first entry of a run also takes the loading screen away.
    explicit ProcedureDressUpScene(bool isFirstEntry = false) : _isFirstEntry(isFirstEntry) {}

    /// Leaves for the level at the next update; `onLeft` runs once the main screen has finished closing.
    void ReturnToMap(std::function<void()> onLeft);

private:
    void OnEnter() override;
    void OnLeave() override;
    void OpenHome();

    bool _isFirstEntry;
    std::optional<int> _homeSerialId;
    std::function<void()> _onLeft;
};

/// In a level.
class ProcedureMap final : public Procedure {
public:
    /// While set, the procedure leaves for home at its next update.
    bool CanReturnToDress() const { return _canReturnToDress; }
    void SetCanReturnToDress(bool canReturnToDress) { _canReturnToDress = canReturnToDress; }

private:
    void OnEnter() override;
    void OnUpdate() override;
    void OnLeave() override;

    bool _canReturnToDress = false;
};

} // namespace GameLogic
