#pragma once

#include "GameBase/Namespaces.h"
#include "Platform/Scene/Component.h"

namespace Platform {
class Animator;
class Text;
} // namespace Platform

namespace GameLogic {

/// A text that rises from a point and fades.
class ToastAtCell : public Component {
public:
    void Init(std::function<void(ToastAtCell&)> onRecycle);
    /// `positionFrom` is in screen pixels; `panel` is the cell's parent.
    void Play(std::string text, Vec2 positionFrom, const Node& panel, ObjectId insId);
    ObjectId GetInsID() const { return _source; }

private:
    /// Pulls the text sideways until it lies inside the panel.
    Vec2 AdjustPosInScreen(Vec2 position, const Node& panel) const;

    std::function<void(ToastAtCell&)> _onAnimationFinish;
    ObjectId _source;
};

/// Short messages above every form; they take no taps. The one toast is part of the UI root, and the static functions
/// do nothing before that exists. A `layer` below 1 means the top.
class UIToast : public Component {
public:
    static constexpr float DefaultSeconds = 3;
    static constexpr int TopLayer = 30000;

    static Ref<UIToast> Instance();

    /// A line in the middle of the screen. Its animation, not `seconds`, says for how long.
    static void Show(std::string text, float seconds = DefaultSeconds);
    /// Nothing for a key whose text is empty.
    static void ShowKey(std::string_view key, float seconds = DefaultSeconds);
    static void Hide();

    /// A speech bubble whose tail points at a place in the toast's own space, or at a node.
    static void BubbleAt(Vec2 fromPosition, std::string text, float seconds = DefaultSeconds, int layer = -1);
    static void BubbleAt(const Node& trans, std::string text, float seconds = DefaultSeconds);
    static void BubbleAt(const Node& trans, std::string text, Vec2 deltaPos, float seconds = DefaultSeconds);

    /// A text that rises from a node or a screen point. Each source has at most one at a time.
    static void ShowAt(const Node& transFrom, std::string text, float seconds = DefaultSeconds);
    static void ShowAt(Vec2 fromPosition, std::string text, ObjectId insID = {}, float seconds = DefaultSeconds,
                       int layer = -1);

    /// Just above the node's canvas; -1 for no node.
    static int GetLayer(Ref<const Node> trans);

    /// What the last toast was given.
    float Seconds() const { return _seconds; }

    void Describe(Fields& fields) override;

protected:
    void OnAwake() override;

private:
    void DoShowText(std::string text, float seconds, int layer);
    void DoShowBubbleAt(Vec2 position, std::string text, float seconds, int layer);
    void ShowAtPosition(std::string text, Vec2 positionFrom, ObjectId insID, float seconds, int layer);
    void Present(bool bubble, float seconds, int layer);
    void DoHide();
    Ref<ToastAtCell> GetCellFromPool();
    void OnRecycleCell(ToastAtCell& cell);

    Ref<Text> _text;
    Ref<Text> _bubbleText;
    Ref<Node> _panelTransform;
    Ref<Animator> _animatorUp;
    Ref<ToastAtCell> _toastAtCellPrefab;
    Ref<Node> _contentBubble;
    Ref<Node> _contentText;

    float _seconds = DefaultSeconds;
    Timer _hide;
    std::vector<Ref<ToastAtCell>> _idleCells;
    std::vector<Ref<ToastAtCell>> _busyCells;
};

} // namespace GameLogic
