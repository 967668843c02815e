#pragma once

#include "GameBase/Namespaces.h"
#include "Platform/Scene/Component.h"

namespace Platform {
class Camera;
}

namespace GameLogic {

/// Puts the overlay camera of its node into the stack of the camera named "Main Camera", and takes it out again.
/// Without either camera it does nothing.
class CameraStackTool : public Component {
public:
    /// Moves the camera if it is in the stack already. The index is clamped.
    void InsertToCameraStack(int index);
    void AddToCameraStack();
    void RemoveFromCameraStack();

    /// Field: insertIndex (where it goes when it starts; nowhere below 0).
    void Describe(Fields& fields) override;

protected:
    void OnAwake() override;
    void OnStart() override;
    void OnDestroy() override { RemoveFromCameraStack(); }

private:
    int _insertIndex = -1;
    Ref<Camera> _overlayCamera;
    Ref<Camera> _mainCamera;
};

/// Keeps the camera of the dress-up scene at hand, across scenes, for whatever projects world points to the screen.
class CameraGroup : public Component {
public:
    /// The one created last.
    static Ref<CameraGroup> Instance();

    Ref<Camera> dressCamera;

    void Describe(Fields& fields) override;

protected:
    void OnAwake() override;
};

/// Zooms by tweening a camera's orthographic size. A new zoom takes over from one that still runs.
namespace VirtualCameraExtension {

void ZoomTo(Camera& camera, float size, float dur, float zoomMin, float zoomMax);
/// By a tenth.
void ZoomIn(Camera& camera, float dur, float zoomMin, float zoomMax);
void ZoomOut(Camera& camera, float dur, float zoomMin, float zoomMax);

} // namespace VirtualCameraExtension
} // namespace GameLogic
