#pragma once

#include "GameBase/Namespaces.h"
#include "Platform/Scene/Component.h"

namespace Platform {
class Animator;
class Canvas;
} // namespace Platform

namespace GameLogic {

/// A bag that slides in, takes a flying goods icon and slides out again; template "Home/BagFly".
class UIMainBagFly : public Component {
public:
    using Action = std::function<void()>;

    /// The one that `OnInit` has registered.
    static Ref<UIMainBagFly> Instance();

    // Without a registered bag these do nothing, and `callback` does not run. A `uiOrder` below 1 means a flight out
    // of the scene's world, and leaves the bag at its own order.
    static void PlayUIFly(const Node& from, int goodsId, Action callback, int uiOrder);
    static void PlayFly(Vec2 fromPos, int goodsId, Action callback, int uiOrder, float dur);

    /// Registers this bag, unless there is one.
    void OnInit();
    void OnDispose();
    void SetUIOrder(int order) { _originalOrder = order; }

    void Describe(Fields& fields) override;

private:
    Task<> PlayBagFly(Vec2 fromPos, int goodsId, Action callback, int uiOrder, float dur);
    void Show();
    void Hide();

    Ref<Canvas> _canvas;
    Ref<Animator> _animator;
    Ref<Node> _rootObj;
    Ref<Node> _moveTarget;
    Vec2 _beginPos{0};

    Lifetime _flights{this};
    Timer _hide;
    int _originalOrder = 0;
    /// From the start of its entry to the start of its exit.
    bool _isOut = false;
    /// Its entry has had its time.
    bool _isShow = false;
};

} // namespace GameLogic
