/*
 * Puts sorting depths, a clip rectangle and layout rebuilds into effect on the nodes that carry
 * these components. The four share no state: each reads its own fields or node and acts when it
 * wakes, starts or is enabled.
 */
#include "GameLogic/Framework/UIExtension/LayoutHelpers.h"

#include "Platform/Ui/Canvas.h"
#include "Platform/Ui/Layout.h"

namespace GameLogic {

void UGuiGroupHelper::SetDepth(int depth) {
    const auto canvas = GetNode().GetOrAddComponent<Canvas>();
    canvas->SetOverrideSorting(true);
    // Groups lie 1000 orders apart: depth 2 sorts at 2000 and depth 3 at 3000, which leaves the
    // orders between for what stands inside a group.
    canvas->SetSortingOrder(depth * DepthFactor);
    UIGroup::SetDepth(depth);
}

void UGuiGroupHelper::OnAwake() {
    GetNode().GetOrAddComponent<GraphicRaycaster>();
    GetNode().Stretch();
    SetDepth(Depth());
}

void UIEffectClipRect::Describe(Fields& fields) {
    fields("m_ScrollView", _scrollView);
}

void UIEffectClipRect::OnStart() {
    for (const Ref<Renderer>& renderer : GetComponentsInChildren<Renderer>())
        renderer->OwnMaterial().clipRect = _scrollView->WorldRect();
}

void UILayoutRebuildMarker::Describe(Fields& fields) {
    fields("m_RefreshWhenOnEnable", _refreshWhenOnEnable)("m_RefreshWhenStart", _refreshWhenStart);
    fields("m_NeedDelay", _needDelay)("m_delayTime", _delayTime);
}

void UILayoutRebuildMarker::OnEnable() {
    if (_refreshWhenOnEnable)
        Mark();
}

void UILayoutRebuildMarker::OnStart() {
    if (_refreshWhenStart)
        Mark();
}

void UILayoutRebuildMarker::Mark() {
    const auto mark = [this] { LayoutRebuilder::MarkLayoutForRebuild(GetNode()); };
    // A new mark replaces one that still waits. With both flags and a delay set, enabling and
    // starting together therefore give one rebuild, timed from the later call.
    _pending.Cancel();
    if (_needDelay)
        _pending = Timer::After(this, _delayTime, mark);
    else
        mark();
}

Task<> RebuildLayoutOnShow::Rebuild() {
    co_await EndOfFrame();
    for (const auto& fitter : GetComponentsInChildren<ContentSizeFitter>())
        LayoutRebuilder::ForceRebuildLayoutImmediate(fitter->GetNode());
    Canvas::ForceUpdateCanvases();
}

REGISTER_COMPONENT(UGuiGroupHelper);
REGISTER_COMPONENT(UIEffectClipRect);
REGISTER_COMPONENT(UILayoutRebuildMarker);
REGISTER_COMPONENT(RebuildLayoutOnShow);

} // namespace GameLogic
