#pragma once

#include "GameLogic/Anim/BaseAnim.h"
#include "Platform/Core/PerRun.h"

namespace Platform {
class Animator;
class Canvas;
} // namespace Platform

namespace GameLogic {

/// A small tray that slides into a level to receive an activity's items at "root/FlyTarget", and out again.
class ActivityFlyOverlay : public Component {
public:
    /// Of a run of shows, or of hides, only the first makes a sound.
    void Show();
    void Hide();

    /// The order for flies that name none.
    void SetUIOrder(int order) { _originalOrder = order; }

    /// Slides in unless it is in, asks for the bag fly, and slides out after it.
    void PlayCardFly(Vec2 fromPos, int goodsId, std::function<void()> callback, int uiOrder, float dur);

    /// Fields: canvas, animator, rootObj, moveTarget, beginPos.
    void Describe(Fields& fields) override;

protected:
    void InitUI();
    void Rest();

private:
    Task<> DoFlyAnimation(Vec2 fromPos, int goodsId, std::function<void()> callback, int uiOrder, float dur);
    void Slide(bool in);

    Ref<Canvas> _canvas;
    Ref<Animator> _animator;
    Ref<Node> _rootObj;
    Ref<Node> _moveTarget;
    Vec2 _beginPos{0};

    /// It has finished sliding in.
    bool _isShow = false;
    bool _isFirst = true;
    int _originalOrder = 0;
    Timer _hide;
};

/// Gives the overlay of activity `T` its one live instance.
template <class T>
class ActivityFlyOverlayOf : public ActivityFlyOverlay {
public:
    static Ref<ActivityFlyOverlay> Instance() { return *_instance; }

    // Without an instance these two do nothing.
    static void PlayFly(Vec2 fromPos, int goodsId, std::function<void()> callback, int uiOrder, float dur) {
        if (Instance())
            Instance()->PlayCardFly(fromPos, goodsId, std::move(callback), uiOrder, dur);
    }
    static void PlayUIFly(const FlySource& from, int goodsId, std::function<void()> callback, int uiOrder) {
        PlayFly(from.ScreenPosition(), goodsId, std::move(callback), uiOrder, 1.7f);
    }

    void OnInit() {
        if (Instance())
            return;
        *_instance = this;
        InitUI();
    }
    void OnDispose() {
        *_instance = nullptr;
        Rest();
    }

protected:
    void OnStart() override { *_instance = this; }

private:
    static inline PerRun<Ref<ActivityFlyOverlay>> _instance;
};

class UICardCollectionFly : public ActivityFlyOverlayOf<UICardCollectionFly> {};
class UIFashionShowFly : public ActivityFlyOverlayOf<UIFashionShowFly> {};

} // namespace GameLogic
