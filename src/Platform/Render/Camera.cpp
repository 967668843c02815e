/*
 * Holds the design screen's size and the list of enabled cameras, and converts between world units
 * and camera pixels. Cameras enter and leave the list in OnEnable and OnDisable, and Main and All
 * read it. The conversions all rest on ScreenToWorldMatrix.
 */
#include "Platform/Render/Camera.h"

#include "Platform/Core/PerRun.h"
#include "Platform/Render/Mesh.h"
#include "Platform/Render/Rendering.h"

namespace Platform {

REGISTER_COMPONENT(Camera);

namespace {

struct ScreenState {
    Vec2 size = Screen::DesignSize;
};

PerRun<ScreenState> screen;
PerRun<std::vector<Ref<Camera>>> enabledCameras;

} // namespace

Vec2 Screen::Size() {
    return screen->size;
}

float Screen::Width() {
    return Size().x;
}

float Screen::Height() {
    return Size().y;
}

void Screen::SetShape(float width, float height) {
    const Vec2 shape(width, height);
    // The larger ratio makes both sides reach the design size. A 1500 x 2000 window gives
    // max(0.72, 0.96) = 0.96 and so 1440 x 1920. Neither side may be zero.
    screen->size = glm::round(shape * std::max(DesignSize.x / width, DesignSize.y / height));
}

void FieldCodec<LayerMask>::Read(LayerMask& value, std::string_view text, const FieldContext&) {
    value.bits = 0;
    for (const std::string_view range : SplitWords(text)) {
        // A single number has one part, which serves as both ends; "3-5" sets bits 3, 4 and 5. An
        // end that is no number becomes -1 and fails the test below.
        const auto ends = Split(range, '-');
        const int first = ParseNumber<int>(ends.front()).value_or(-1);
        const int last = ParseNumber<int>(ends.back()).value_or(-1);
        if (ends.size() > 2 || first < 0 || last < first || last > 31)
            throw Error("\"{}\" is neither a layer from 0 to 31 nor a range of them", range);
        for (int layer = first; layer <= last; ++layer)
            value.bits |= 1u << layer;
    }
}

Ref<Camera> Camera::Main() {
    for (const Ref<Camera>& camera : *enabledCameras) {
        if (camera->GetNode().Name() == "Main Camera")
            return camera;
    }
    return {};
}

std::vector<Ref<Camera>> Camera::All() {
    // Sorts a copy, so the list keeps the order of enabling, which also decides between equal
    // depths.
    std::vector<Ref<Camera>> cameras = *enabledCameras;
    std::ranges::stable_sort(cameras, {}, [](const Ref<Camera>& camera) { return camera->Depth(); });
    return cameras;
}

Vec2 Camera::PixelSize() const {
    return DrawsToScreen() ? Screen::Size() : _targetSize;
}

Vec2 Camera::ViewSize() const {
    const Vec2 pixels = PixelSize();
    // At 1080 x 1920 and size 9.6 the view is 0.5625 * 19.2 = 10.8 wide and 19.2 high.
    return Vec2(pixels.x / pixels.y, 1) * (2 * _orthographicSize);
}

Rect Camera::ViewBounds() const {
    return BoundsOf({Vec2(), PixelSize()}, ScreenToWorldMatrix());
}

Affine2 Camera::ScreenToWorldMatrix() const {
    const Vec2 pixels = PixelSize();
    const Vec2 unitsPerPixel(2 * _orthographicSize / pixels.y);
    // Applied from right to left: the middle pixel moves to the origin, then comes the scale, the
    // turn and the node's place. With 0.01 units a pixel on a 1080 x 1920 view, pixel (0, 0) lies
    // at (-5.4, -9.6) from an unturned node.
    return Affine2::From(GetNode().Position(), GetNode().Rotation(), unitsPerPixel) * Affine2{.origin = pixels * -0.5f};
}

Affine2 Camera::WorldToScreenMatrix() const {
    return ScreenToWorldMatrix().Inverse();
}

Vec2 Camera::WorldToScreen(Vec2 world) const {
    return WorldToScreenMatrix().Apply(world);
}

Vec2 Camera::ScreenToWorld(Vec2 point) const {
    return ScreenToWorldMatrix().Apply(point);
}

std::optional<Bitmap> Camera::Render() {
    return Rendering::DrawPicture(*this);
}

void Camera::Describe(Fields& fields) {
    fields("size", _orthographicSize)("cullingMask", _cullingMask)("depth", _depth)("background", _background);
    fields("overlay", _overlay)("stack", _stack)("targetSize", _targetSize);
}

void Camera::OnEnable() {
    enabledCameras->push_back(this);
}

void Camera::OnDisable() {
    // Also clears out references whose camera is gone.
    std::erase_if(*enabledCameras, [this](const Ref<Camera>& camera) { return !camera || camera.Get() == this; });
}

} // namespace Platform
