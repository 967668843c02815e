#pragma once

#include "GameBase/Namespaces.h"
#include "Platform/Ui/Canvas.h"

// Components that fit a node to the screen at hand. Unless said otherwise, each acts once, when it starts.

namespace GameLogic {

/// On the root canvas: chooses its scaler's match from the screen's shape, and publishes the scale factor.
class UIAdapter : public Component {
public:
    /// The one created last.
    static Ref<UIAdapter> Instance();

    /// What `CalculateScaleFactor` last gave; 1 at first.
    static float GetScaleFactor();
    static float CalculateScaleFactor(const CanvasScaler& canvasScaler);

    /// Sets the match of the forms' root, and gives it back the one that it started with.
    static void SetPadAdapter(float matchWidthOrHeight);
    static void RecoverPadAdapter();

    float Match() const { return _scaler->Match(); }
    Platform::ScreenMatchMode ScreenMatchMode() const { return _scaler->MatchMode(); }
    /// The reference height over the canvas's height.
    float ScaleWithHeight() const;

    void Describe(Fields& fields) override;

protected:
    void OnAwake() override;
    void OnStart() override { _initMatchWidthOrHeight = Match(); }

private:
    /// How much squatter than the design a screen may be before its height begins to count.
    float _matchFactor = 0.1f;
    bool _setPad = false;
    Ref<CanvasScaler> _scaler;
    float _initMatchWidthOrHeight = 0;
};

enum class AdapterType { Scale, WidthAndHeight };
ENUM_NAMES(AdapterType, Scale, WidthAndHeight);

/// Makes its node cover the whole screen, with a little to spare.
class ScreenAdapter : public Component {
public:
    /// Applies it again, as after the node was given another size. With `WidthAndHeight` the size grows from the
    /// present one.
    void OnResize();

    void Describe(Fields& fields) override;

protected:
    void OnStart() override { OnResize(); }

private:
    bool _disableIfDesignSizeLargerThanScreenSize = false;
    AdapterType _adapterType = AdapterType::Scale;
};

/// Scales its node so that `DesignWidth` of its units span the screen.
class DialogAdapter : public Component {
public:
    void Describe(Fields& fields) override;

protected:
    void OnStart() override;

private:
    float _designWidth = 1024;
};

enum class AdapterMode { Cover, Contain, FitXY, FitX, FitY, FitScale };
ENUM_NAMES(AdapterMode, Cover, Contain, FitXY, FitX, FitY, FitScale);

enum class AdapterValue { Scale, SizeDelta };
ENUM_NAMES(AdapterValue, Scale, SizeDelta);

/// Resizes or scales its node to the screen or to `referenceTargetRect`. `FitScale` is only for the second variant.
class RectTransformSizeAdapter : public Component {
public:
    /// Fits the node now, as its start does; a widget whose size was set afresh asks for it again.
    void Resize();

    void Describe(Fields& fields) override;

protected:
    void OnStart() override { Resize(); }

    /// Screen pixels to a unit of the node.
    virtual float ScaleFactor() const { return _referenceTargetRect ? 1 : UIAdapter::GetScaleFactor(); }
    virtual bool SupportsFitScale() const { return false; }

private:
    Vec2 AdaptedSize(Vec2 self, Vec2 target) const;
    void ScaleTo(Vec2 scale);

    AdapterMode _adapterMode = AdapterMode::Cover;
    AdapterValue _adapterValue = AdapterValue::Scale;
    Ref<Node> _referenceTargetRect;
    bool _animate = false;
    float _animateDuration = 0.5f;
    /// With `_isBreakResize`, a screen at least this many times as high as wide is left alone.
    float _breakResizeAspectRatio = 2;
    bool _isBreakResize = false;
};

/// The same with the scale factor of its own canvas if `scaleFactorRealTime`, and otherwise none.
class RectTransformSizeAdapter2 : public RectTransformSizeAdapter {
public:
    void Describe(Fields& fields) override;

protected:
    float ScaleFactor() const override;
    bool SupportsFitScale() const override { return true; }

private:
    bool _scaleFactorRealTime = false;
};

/// Fits the raw image on its node inside the parent, keeping the aspect, and again whenever the texture changes.
class RawImageAdapter : public Component {
public:
    /// `padding` is the fraction of the parent that stays free.
    static void AdapterSizeToParent(Node& node, Vec2 textureSize, float padding = 0);

private:
    void Update() override;

    TexturePtr _cacheTexture;
};

/// On a screen squatter than `m_MatchFactor`, insets the listed nodes to `normalWidth`, a frame after it wakes.
class UIContentAdapter : public Component {
public:
    void Describe(Fields& fields) override;

protected:
    void OnAwake() override;

private:
    void Fit();

    float _matchFactor = 1.3f;
    Ref<Node> _parentRect;
    std::vector<Ref<Node>> _rectList;
    float _normalWidth = 1024;
};

class RectTransformDimensionsChangeHandler : public Component {
public:
    Event<> onDimensionsChange;

    void Describe(Fields& fields) override { fields("onDimensionsChange", onDimensionsChange); }

protected:
    void OnRectChanged() override { onDimensionsChange(); }
};

} // namespace GameLogic
