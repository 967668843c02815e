/*
 * Fits nodes to the screen by comparing their size with the screen's or another node's and setting
 * scale, size or offsets. The root canvas's UIAdapter works out the scale factor when it wakes and
 * shares it for the run; ScreenAdapter and RectTransformSizeAdapter read it when they start, to
 * turn node units into pixels. The root therefore has to wake before they start, or they calculate
 * with whatever factor was there before. RawImageAdapter instead watches its texture in Update.
 */
#include "GameLogic/Framework/UIExtension/Adapters.h"

#include "GameBase/Utils.h"
#include "GameLogic/Camera/CameraHelper.h"
#include "GameMain/GameModule.h"
#include "Platform/Core/PerRun.h"
#include "Platform/Framework/UIComponent.h"
#include "Platform/Tween/Tweens.h"
#include "Platform/Ui/Image.h"

namespace GameLogic {
namespace {

struct Shared {
    Ref<UIAdapter> instance;
    float scaleFactor = 1;
};

PerRun<Shared> shared;

float ScreenRatio() {
    return Screen::Height() / Screen::Width();
}

// Rounds up rather than to the nearest, which could leave a gap at the edge: 1.234 becomes 1.24,
// not 1.23.
float CeilToHundredths(float value) {
    // Without the slack a value such as 1.1, which no float holds exactly, would gain a hundredth.
    constexpr float Slack = 1e-3f;
    return std::ceil(value * 100 - Slack) / 100;
}

} // namespace

Ref<UIAdapter> UIAdapter::Instance() {
    return shared->instance;
}

float UIAdapter::GetScaleFactor() {
    return shared->scaleFactor;
}

// Also stores the result for every later reader of GetScaleFactor, so a call for another canvas
// replaces the root's factor.
float UIAdapter::CalculateScaleFactor(const CanvasScaler& canvasScaler) {
    return shared->scaleFactor = CameraHelper::MatchedScaleFactor(canvasScaler);
}

void UIAdapter::SetPadAdapter(float matchWidthOrHeight) {
    if (const auto scaler = GameModule::UI().InstanceRoot().GetComponent<CanvasScaler>())
        scaler->SetMatch(matchWidthOrHeight);
}

void UIAdapter::RecoverPadAdapter() {
    if (const Ref<UIAdapter> adapter = Instance())
        SetPadAdapter(adapter->_initMatchWidthOrHeight);
}

float UIAdapter::ScaleWithHeight() const {
    const auto canvas = GetComponent<Canvas>();
    return _scaler->ReferenceResolution().y / (canvas->PixelSize().y / canvas->ScaleFactor());
}

void UIAdapter::Describe(Fields& fields) {
    fields("m_MatchFactor", _matchFactor)("m_setPad", _setPad);
}

void UIAdapter::OnAwake() {
    // The new instance is published before the old one is destroyed, so Instance() does not lead
    // to the destroyed one.
    if (const Ref<UIAdapter> other = std::exchange(shared->instance, this))
        other->DestroyImmediate();
    _scaler = GetComponent<CanvasScaler>();
    const Vec2 reference = _scaler->ReferenceResolution();
    // A 1080 by 1920 reference on a screen with a ratio of 1.33 gives 1.78 - 1.33 - 0.1, a match
    // of about 0.34.
    _scaler->SetMatch(reference.y / reference.x - ScreenRatio() - _matchFactor);
    CalculateScaleFactor(*_scaler);
    if (_setPad && Utils::IsPadDevice())
        _scaler->SetMatch(1);
    _initMatchWidthOrHeight = Match();
}

void ScreenAdapter::Describe(Fields& fields) {
    fields("disableIfDesignSizeLargerThanScreenSize", _disableIfDesignSizeLargerThanScreenSize);
    fields("adapterType", _adapterType);
}

void ScreenAdapter::OnResize() {
    constexpr float Spare = 0.02f;
    Node& node = GetNode();
    const Vec2 design = node.Size() * (Utils::IsPadDevice() ? 1 : UIAdapter::GetScaleFactor());
    if (design.x <= 0 || design.y <= 0)
        return;
    const Vec2 ratio = Screen::Size() / design;
    // The larger ratio makes both axes reach the edge: a 1000 by 2000 design on a 1200 by 2000
    // screen gives 1.2, and 1.22 with the spare.
    const float covering = std::max(ratio.x, ratio.y);
    if (_disableIfDesignSizeLargerThanScreenSize && covering < 1)
        return;
    const float factor = CeilToHundredths(covering) + Spare;
    if (_adapterType == AdapterType::Scale)
        node.SetLocalScale(factor);
    else
        node.SetSize(node.Size() * factor);
}

void DialogAdapter::Describe(Fields& fields) {
    fields("DesignWidth", _designWidth);
}

void DialogAdapter::OnStart() {
    // A screen 1536 pixels wide, a canvas factor of 1.2 and a design width of 1024 give a scale of
    // 1.25.
    GetNode().SetLocalScale(Screen::Width() / (CameraHelper::GetRootCanvasScaleFactor(GetNode()) * _designWidth));
}

void RectTransformSizeAdapter::Describe(Fields& fields) {
    fields("adapterMode", _adapterMode)("adapterValue", _adapterValue)("referenceTargetRect", _referenceTargetRect);
    fields("animate", _animate)("animateDuration", _animateDuration);
    fields("breakResizeAspectRatio", _breakResizeAspectRatio)("isBreakResize", _isBreakResize);
}

void RectTransformSizeAdapter::Resize() {
    if (_isBreakResize && ScreenRatio() >= _breakResizeAspectRatio)
        return;
    Node& node = GetNode();
    const float factor = ScaleFactor();
    const Vec2 target = _referenceTargetRect ? _referenceTargetRect->Size() * factor : Screen::Size();
    const Vec2 self = node.Size() * factor;
    if (std::min({target.x, target.y, self.x, self.y}) <= 0)
        return;
    // FitScale has to return here, since AdaptedSize throws on it. It looks at heights alone and
    // its scale is at most 1: 800 against 1000 gives 0.8.
    if (SupportsFitScale() && _adapterMode == AdapterMode::FitScale && _adapterValue == AdapterValue::Scale)
        return ScaleTo(Vec2(std::min(target.y, self.y) / std::max(target.y, self.y)));

    const Vec2 adapted = AdaptedSize(self, target);
    if (_adapterValue == AdapterValue::Scale)
        return ScaleTo({CeilToHundredths(adapted.x / self.x), CeilToHundredths(adapted.y / self.y)});
    if (_adapterValue != AdapterValue::SizeDelta)
        throw Error("Unsupported type {}", static_cast<int>(_adapterValue));
    // The difference goes back from pixels to node units: at a factor of 2, growing from 800 to
    // 1000 pixels adds 100 units.
    const Vec2 sizeDelta = node.SizeDelta() + (adapted - self) / factor;
    if (_animate)
        Tweens::SizeDelta(node, sizeDelta, _animateDuration).SetEase(Ease::OutCubic);
    else
        node.SetSizeDelta(sizeDelta);
}

// For a node of 100 by 200 and a target of 300 by 400 the ratios are 3 and 2: Cover gives 300 by
// 600, Contain 200 by 400, FitX 300 by 600 and FitY 200 by 400.
Vec2 RectTransformSizeAdapter::AdaptedSize(Vec2 self, Vec2 target) const {
    const Vec2 ratio = target / self;
    switch (_adapterMode) {
    case AdapterMode::Cover:
        return self * std::max(ratio.x, ratio.y);
    case AdapterMode::Contain:
        return self * std::min(ratio.x, ratio.y);
    case AdapterMode::FitXY:
        return target;
    case AdapterMode::FitX:
        return self * ratio.x;
    case AdapterMode::FitY:
        return self * ratio.y;
    default:
        throw Error("adapterMode: Unsupported");
    }
}

void RectTransformSizeAdapter::ScaleTo(Vec2 scale) {
    if (_animate)
        Tweens::Scale(GetNode(), scale, _animateDuration).SetEase(Ease::OutCubic);
    else
        GetNode().SetLocalScale(scale);
}

void RectTransformSizeAdapter2::Describe(Fields& fields) {
    RectTransformSizeAdapter::Describe(fields);
    fields("scaleFactorRealTime", _scaleFactorRealTime);
}

float RectTransformSizeAdapter2::ScaleFactor() const {
    const auto scaler = _scaleFactorRealTime ? GetComponentInParent<CanvasScaler>() : nullptr;
    return scaler ? CameraHelper::MatchedScaleFactor(*scaler) : 1;
}

void RawImageAdapter::AdapterSizeToParent(Node& node, Vec2 textureSize, float padding) {
    if (!node.Parent())
        return;
    Vec2 room = node.Parent()->Size() * (1 - padding);
    // After a quarter turn the node's width lies along the parent's height. In a 300 by 600 parent
    // the room becomes 600 by 300, so a 200 by 100 texture grows to 600 by 300.
    if (std::abs(std::lround(node.Rotation())) % 180 == 90)
        std::swap(room.x, room.y);
    node.SetSize(textureSize * std::min(room.x / textureSize.x, room.y / textureSize.y));
}

void RawImageAdapter::Update() {
    const TexturePtr& texture = GetComponent<RawImage>()->Texture();
    // The cache follows a cleared texture too, so the same texture set again is fitted anew.
    if (std::exchange(_cacheTexture, texture) != texture && texture)
        AdapterSizeToParent(GetNode(), Vec2(texture->Width(), texture->Height()));
}

void UIContentAdapter::Describe(Fields& fields) {
    fields("m_MatchFactor", _matchFactor)("m_parentRect", _parentRect)("m_rectList", _rectList);
    fields("normalWidth", _normalWidth);
}

void UIContentAdapter::OnAwake() {
    // The wait lets the layout size the parent, whose width Fit reads.
    Timer::NextFrame(this, [this] { Fit(); });
}

void UIContentAdapter::Fit() {
    if (ScreenRatio() >= _matchFactor)
        return;
    // A parent 1366 wide with a normal width of 1024 gives 171 a side; a parent narrower than that
    // gives 0.
    const float inset = std::max(_parentRect->Size().x - _normalWidth, 0.0f) / 2;
    for (const Ref<Node>& node : _rectList)
        node->SetOffsets({inset, node->OffsetMin().y}, {-inset, node->OffsetMax().y});
}

REGISTER_COMPONENT(UIAdapter);
REGISTER_COMPONENT(ScreenAdapter);
REGISTER_COMPONENT(DialogAdapter);
REGISTER_COMPONENT(RectTransformSizeAdapter);
REGISTER_COMPONENT(RectTransformSizeAdapter2);
REGISTER_COMPONENT(RawImageAdapter);
REGISTER_COMPONENT(UIContentAdapter);
REGISTER_COMPONENT(RectTransformDimensionsChangeHandler);

} // namespace GameLogic
