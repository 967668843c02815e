/*
 * Works out sorting orders relative to the nearest canvas above a node. One component adds a fixed
 * step to that canvas's order; the other ranks the authored orders of its renderers and packs them
 * around it. Both read the canvas only when refreshed, so a change above them shows after the next
 * refresh.
 */
#include "GameLogic/Framework/UIExtension/UIDepth.h"

#include "GameBase/CUtility.h"
#include "Platform/Ui/Canvas.h"

#include <set>

namespace GameLogic {

using CUtility::Node::GetParentFirstComponent;

void UIDepth::Refresh(bool includeHide) {
    Node& node = GetNode();
    const Ref<Canvas> above = GetParentFirstComponent<Canvas>(node);
    // With `order` 5 under a canvas sorted at 2000 the target is 2005; with no canvas above, it is
    // 5.
    const int target = order + (above ? above->SortingOrder() : 0);
    if (isUI) {
        Ref<Canvas> canvas = GetComponent<Canvas>();
        if (!canvas)
            _addedCanvas = canvas = node.AddComponent<Canvas>();
        // A node that brought its own canvas gets no raycaster here, even with `needRaycaster`
        // set.
        if (needRaycaster && _addedCanvas && !GetComponent<GraphicRaycaster>())
            _addedRaycaster = node.AddComponent<GraphicRaycaster>();
        canvas->SetOverrideSorting(true);
        canvas->SetSortingOrder(target);
    } else {
        for (const auto& renderer : GetComponentsInChildren<Renderer>(includeHide ? Inactive::Include : Inactive::Skip))
            renderer->SetSortingOrder(target);
    }
    _isRefresh = true;
}

void UIDepth::Refresh(int layer) {
    order = layer;
    Refresh(false);
}

void UIDepth::Describe(Fields& fields) {
    fields("order", order)("isUI", isUI)("needRaycaster", needRaycaster);
}

void UIDepth::OnDestroy() {
    // The raycaster goes first, as it works on the canvas.
    for (const Ref<Component>& added : {_addedRaycaster, _addedCanvas}) {
        if (added)
            added->DestroyImmediate();
    }
}

void UIEffectDepth::Refresh() {
    // With no canvas above, the base found last stays in use.
    if (const Ref<Canvas> above = GetParentFirstComponent<Canvas>(GetNode()))
        _baseDepth = above->SortingOrder();
    AutoSorting();
}

void UIEffectDepth::ManualDepth(int manualDepth) {
    _manualDepth = manualDepth;
    AutoSorting();
}

void UIEffectDepth::Describe(Fields& fields) {
    fields("m_ManualDepth", _manualDepth);
}

void UIEffectDepth::OnStart() {
    // The authored orders are taken down before `AutoSorting` first overwrites them; read later,
    // they would be its own results.
    for (const Ref<Renderer>& renderer : GetComponentsInChildren<Renderer>())
        _renderers.emplace_back(renderer, renderer->SortingOrder());
    Refresh();
}

void UIEffectDepth::AutoSorting() {
    std::set<int> orders;
    for (const auto& [renderer, authored] : _renderers)
        orders.insert(authored);
    const auto rankOf = [&](int order) {
        // Counts the distinct authored orders below the given one, so it also ranks a manual depth
        // that no renderer has.
        return static_cast<int>(std::distance(orders.begin(), orders.lower_bound(order)));
    };
    for (const auto& [renderer, authored] : _renderers) {
        const int steps = rankOf(authored) - rankOf(_manualDepth);
        // Authored -5, 0 and 10 with manual depth 0 over a canvas at 2000 give steps -1, 0 and 1,
        // so 1999, 2001 and 2002; 2000 itself stays the canvas's. A renderer that is gone is
        // skipped but still counts in the ranks, so the others keep their places.
        if (renderer)
            renderer->SetSortingOrder(_baseDepth + (steps < 0 ? steps : steps + 1));
    }
}

REGISTER_COMPONENT(UIDepth);
REGISTER_COMPONENT(UIEffectDepth);
REGISTER_COMPONENT(StopCanvasUpdateNode);

} // namespace GameLogic
