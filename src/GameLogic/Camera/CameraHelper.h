#pragma once

#include "GameBase/Namespaces.h"
#include "Platform/Scene/Node.h"

#include <optional>

namespace Platform {
class Camera;
class Canvas;
class CanvasScaler;
} // namespace Platform

/// Converts between screen pixels, nodes of the UI ("2D") and the scene's world ("3D").
namespace GameLogic::CameraHelper {

/// The outermost canvas at or above the node.
Ref<Canvas> GetRootCanvas_2D(const Node& node);
Ref<CanvasScaler> GetRootCanvasScaler_2D(const Node& node);
/// 1 without a scaler.
float GetRootCanvasScalerMatch_2D(const Node& node);
/// By the node's root scaler, or else by that of the forms.
float GetRootCanvasScaleFactor(const Node& node);
/// The screen's size over the reference size, with width and height blended by the scaler's match.
float MatchedScaleFactor(const CanvasScaler& scaler);

Vec2 GetScreenCenter_2D();

/// The camera that draws the node's canvas; the UI camera for a node under none.
Ref<Camera> GetCamera_2D(const Node& node);

/// Where the node's pivot is on the screen.
Vec2 GetScreenPosition_2D(const Node& node);
Vec2 LocalToScreen_2D(const Node& node, Vec2 worldPoint);
/// Gives the screen point back for a node of scale 0.
Vec2 ScreenToLocal_2D(const Node& node, Vec2 screenPoint);
/// Where `to` appears in the space of `from`.
Vec2 GetLocalPosition_2D(const Node& from, const Node& to);
/// Moves `dst` over `src`.
void SetSamePosition_2D(Node& dst, const Node& src);

/// Through the dress camera, or else the scene's main one; the screen's centre without either.
Vec2 GetScreenPosition_3D(Vec2 worldPoint);

/// Keeps a node of the UI over a point of the scene, and turned as that point is; it moves the node only when the point
/// has moved or turned since the last update.
class SceneFollower {
public:
    /// Follows `point` from now on; an empty one follows nothing.
    void Reset(Ref<Node> point = {}) {
        _point = std::move(point);
        _lastPos.reset();
        _lastRotation.reset();
    }
    /// Moves `self` over the point and gives `turned` the point's rotation.
    void Update(Node& self, Node& turned);

private:
    Ref<Node> _point;
    std::optional<Vec2> _lastPos;
    std::optional<float> _lastRotation;
};

} // namespace GameLogic::CameraHelper
