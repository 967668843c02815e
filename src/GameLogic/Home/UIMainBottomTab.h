#pragma once

#include "GameLogic/Home/UIMain.h"

namespace GameLogic {

class GameFuncEntryBase;

/// The entries of the functions that sit at the foot of the main screen (position `BottomTab`), such as the gallery
/// and the collection book. Each entry is named after its function; one shows once its function may be shown, and
/// keeps its red point current.
class UIMainBottomTab : public UIMainChildrenBase {
public:
    static constexpr float IntervalSeconds = 2;

    void OnOpen(const UserData& userData) override;
    void OnClose(bool isShutdown, const UserData& userData) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;
    void RefreshAll();

    /// Fields: items (entries named after their functions), canvasGroup.
    void Describe(Fields& fields) override;

private:
    std::vector<Ref<GameFuncEntryBase>> _items;
    Ref<CanvasGroup> _canvasGroup;
    float _sinceRedPoints = 0;
};

} // namespace GameLogic
