/*
 * Converts points between UI nodes and the scene by way of screen pixels: out through the camera
 * that shows the source, back through the one that draws the target. A node's canvas decides its
 * camera and scale, with the shared UI camera and the forms' scaler as fallbacks. `SceneFollower`
 * uses these conversions and remembers what it last applied.
 */
#include "GameLogic/Camera/CameraHelper.h"

#include "GameLogic/Camera/CameraStackTool.h"
#include "GameMain/GameModule.h"
#include "Platform/Framework/UIComponent.h"
#include "Platform/Ui/Canvas.h"

#include <cmath>
#include <numbers>

namespace GameLogic {

Ref<Canvas> CameraHelper::GetRootCanvas_2D(const Node& node) {
    const auto nearest = node.GetComponentInParent<Canvas>();
    return nearest ? nearest->RootCanvas() : nullptr;
}

Ref<CanvasScaler> CameraHelper::GetRootCanvasScaler_2D(const Node& node) {
    const Ref<Canvas> root = GetRootCanvas_2D(node);
    return root ? root->GetComponent<CanvasScaler>() : nullptr;
}

float CameraHelper::GetRootCanvasScalerMatch_2D(const Node& node) {
    const Ref<CanvasScaler> scaler = GetRootCanvasScaler_2D(node);
    // As a match, 1 means height alone, as `MatchedScaleFactor` blends it.
    return scaler ? scaler->Match() : 1;
}

float CameraHelper::GetRootCanvasScaleFactor(const Node& node) {
    Ref<CanvasScaler> scaler = GetRootCanvasScaler_2D(node);
    if (!scaler)
        scaler = GameModule::UI().InstanceRoot().GetComponent<CanvasScaler>();
    return scaler ? MatchedScaleFactor(*scaler) : 1;
}

float CameraHelper::MatchedScaleFactor(const CanvasScaler& scaler) {
    const Vec2 ratio = Screen::Size() / scaler.ReferenceResolution();
    // With a reference of 1920x1080 and a screen of 2400x1080 the ratios are 1.25 and 1; a match
    // of 0 gives 1.25, 0.5 gives 1.125 and 1 gives 1.
    return Lerp(ratio.x, ratio.y, scaler.Match());
}

Vec2 CameraHelper::GetScreenCenter_2D() {
    return Screen::Size() * 0.5f;
}

Ref<Camera> CameraHelper::GetCamera_2D(const Node& node) {
    const auto canvas = node.GetComponentInParent<Canvas>();
    const Ref<Camera> own = canvas ? canvas->WorldCamera() : nullptr;
    return own ? own : GameModule::UI().UICamera();
}

Vec2 CameraHelper::GetScreenPosition_2D(const Node& node) {
    return LocalToScreen_2D(node, node.Position());
}

Vec2 CameraHelper::LocalToScreen_2D(const Node& node, Vec2 worldPoint) {
    // The point is already in world space; the node serves only to choose the camera.
    return GetCamera_2D(node)->WorldToScreen(worldPoint);
}

Vec2 CameraHelper::ScreenToLocal_2D(const Node& node, Vec2 screenPoint) {
    // A scale of 0 on a single axis is enough to make the matrix impossible to invert.
    if (node.WorldMatrix().Determinant() == 0)
        return screenPoint;
    return node.WorldToLocal(GetCamera_2D(node)->ScreenToWorld(screenPoint));
}

Vec2 CameraHelper::GetLocalPosition_2D(const Node& from, const Node& to) {
    return ScreenToLocal_2D(from, GetScreenPosition_2D(to));
}

void CameraHelper::SetSamePosition_2D(Node& dst, const Node& src) {
    // The two nodes may be drawn by different cameras, so the way back goes through that of `dst`.
    dst.SetPosition(GetCamera_2D(dst)->ScreenToWorld(GetScreenPosition_2D(src)));
}

Vec2 CameraHelper::GetScreenPosition_3D(Vec2 worldPoint) {
    const Ref<CameraGroup> group = CameraGroup::Instance();
    const Ref<Camera> camera = group && group->dressCamera ? group->dressCamera : Camera::Main();
    return camera ? camera->WorldToScreen(worldPoint) : GetScreenCenter_2D();
}

void CameraHelper::SceneFollower::Update(Node& self, Node& turned) {
    if (!_point)
        return;
    const Vec2 position = _point->Position();
    const Vec2 moved = _lastPos ? position - *_lastPos : Vec2{};
    // Compares squares: 1e-10 stands for a distance of 0.00001. `_lastPos` changes only here, so
    // slow drift adds up until it counts. A camera's movement alone does not; `Reset` forces a new
    // placement.
    if (!_lastPos || moved.x * moved.x + moved.y * moved.y >= 1e-10f) {
        _lastPos = position;
        const Vec2 screen = GetScreenPosition_3D(position);
        if (const Ref<Node> parent = self.Parent())
            self.SetLocalPosition(ScreenToLocal_2D(*parent, screen));
    }
    const float rotation = _point->LocalRotation();
    // The two turns about the view's axis, as quaternions, have the cosine of half their difference as their dot
    // product; a turn counts when that is no more than this, a change of about 0.16 degrees.
    constexpr double SameTurnDot = 0.999999;
    // Half the angle in radians, hence 360 and not 180. A turn of 0.1 degrees gives a cosine of
    // about 0.9999996 and is skipped; 0.2 gives about 0.9999985 and is applied.
    const auto halfTurn = [](float degrees) { return static_cast<double>(degrees) * std::numbers::pi / 360; };
    if (!_lastRotation || std::cos(halfTurn(rotation - *_lastRotation)) <= SameTurnDot) {
        _lastRotation = rotation;
        turned.SetLocalRotation(rotation);
    }
}

} // namespace GameLogic
