#pragma once

#include "GameBase/Namespaces.h"
#include "Platform/Scene/Component.h"

namespace Platform {
class Renderer;
}

namespace GameLogic {

/// Sorts its node `order` steps above the nearest canvas over it. It takes effect when it starts, when its form's depth
/// changes, and on `Refresh`.
class UIDepth : public Component {
public:
    int order = 0;
    /// Whether the node gets a sorting canvas; otherwise the renderers of its subtree get the order.
    bool isUI = true;
    /// A canvas that the component adds takes no taps without this.
    bool needRaycaster = false;

    void Refresh(bool includeHide = false);
    /// Sets `order` first.
    void Refresh(int layer);
    bool IsRefreshed() const { return _isRefresh; }

    void Describe(Fields& fields) override;

protected:
    void OnStart() override { Refresh(false); }
    /// Takes away what it added, and nothing else.
    void OnDestroy() override;

private:
    bool _isRefresh = false;
    Ref<Component> _addedCanvas;
    Ref<Component> _addedRaycaster;
};

/// Packs the renderers that its subtree has when it starts into consecutive orders around the nearest canvas over it:
/// those authored below 0 just under the canvas, the others just above it.
class UIEffectDepth : public Component {
public:
    void Refresh();
    /// What is subtracted from the authored orders.
    void ManualDepth(int manualDepth);

    void Describe(Fields& fields) override;

protected:
    void OnStart() override;

private:
    void AutoSorting();

    int _manualDepth = 0;
    int _baseDepth = 0;
    /// With their authored orders.
    std::vector<std::pair<Ref<Renderer>, int>> _renderers;
};

/// The canvas on its node keeps its own sorting order when the form's depth changes.
class StopCanvasUpdateNode : public Component {};

} // namespace GameLogic
