#pragma once

#include "GameBase/Namespaces.h"
#include "Platform/Framework/UIForm.h"

namespace GameLogic {

/// A group of forms as a full-screen canvas, sorted by its depth.
class UGuiGroupHelper : public UIGroup {
public:
    static constexpr int DepthFactor = 1000;

    void SetDepth(int depth) override;

protected:
    void OnAwake() override;
};

/// Hides what the renderers of its subtree draw outside the rectangle that `m_ScrollView` has when this starts.
class UIEffectClipRect : public Component {
public:
    void Describe(Fields& fields) override;

protected:
    void OnStart() override;

private:
    Ref<Node> _scrollView;
};

/// Has its node's layout rebuilt when it is enabled, or `m_delayTime` later.
class UILayoutRebuildMarker : public Component {
public:
    void Describe(Fields& fields) override;

protected:
    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override { _pending.Cancel(); }

private:
    void Mark();

    bool _refreshWhenOnEnable = true;
    bool _refreshWhenStart = false;
    bool _needDelay = false;
    float _delayTime = 0.1f;
    Timer _pending;
};

/// Rebuilds every size fitter of its subtree at the end of a frame in which it was enabled.
class RebuildLayoutOnShow : public Component {
protected:
    void OnEnable() override { StartCoroutine(Rebuild()); }

private:
    Task<> Rebuild();
};

} // namespace GameLogic
