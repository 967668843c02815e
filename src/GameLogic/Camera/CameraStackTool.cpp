/*
 * Places an overlay camera in the main camera's stack, keeps a camera group reachable through a
 * per-run slot, and tweens orthographic sizes. CameraStackTool looks up both cameras in OnAwake,
 * and its other methods work on those two references. CameraGroup fills the slot as it awakes, so
 * Instance has nothing to give before that. ZoomIn and ZoomOut both end in ZoomTo, which applies
 * the limits.
 */
#include "GameLogic/Camera/CameraStackTool.h"

#include "Platform/Core/PerRun.h"
#include "Platform/Render/Camera.h"
#include "Platform/Scene/Scene.h"
#include "Platform/Tween/Tweens.h"

namespace GameLogic {
namespace {

PerRun<Ref<CameraGroup>> cameraGroup;

} // namespace

void CameraStackTool::Describe(Fields& fields) {
    fields("insertIndex", _insertIndex);
}

void CameraStackTool::OnAwake() {
    _overlayCamera = GetComponent<Camera>();
    if (const Ref<Node> main = Scene::Find("Main Camera"))
        _mainCamera = main->GetComponent<Camera>();
}

void CameraStackTool::OnStart() {
    if (_insertIndex >= 0)
        InsertToCameraStack(_insertIndex);
}

void CameraStackTool::InsertToCameraStack(int index) {
    if (!_mainCamera || !_overlayCamera)
        return;
    // Taken out first, the camera stands in the stack once, and the clamp sees the size without
    // it: in [A, overlay], index 2 becomes 1.
    RemoveFromCameraStack();
    std::vector<Ref<Camera>>& stack = _mainCamera->Stack();
    stack.insert(stack.begin() + std::clamp(index, 0, static_cast<int>(stack.size())), _overlayCamera);
}

void CameraStackTool::AddToCameraStack() {
    if (_mainCamera && _overlayCamera)
        _mainCamera->Stack().push_back(_overlayCamera);
}

void CameraStackTool::RemoveFromCameraStack() {
    if (_mainCamera && _overlayCamera)
        std::erase(_mainCamera->Stack(), _overlayCamera);
}

Ref<CameraGroup> CameraGroup::Instance() {
    return *cameraGroup;
}

void CameraGroup::Describe(Fields& fields) {
    fields("dressCamera", dressCamera);
}

void CameraGroup::OnAwake() {
    Scene::Keep(GetNode());
    *cameraGroup = this;
}

void VirtualCameraExtension::ZoomTo(Camera& camera, float size, float dur, float zoomMin, float zoomMax) {
    const float target = size > zoomMax ? zoomMax : std::max(size, zoomMin);
    // The old tween ends before the new one reads the size, so a zoom starts from wherever the
    // last one had got to.
    Tweens::Kill(camera);
    Tweens::Value(camera, camera.OrthographicSize(), target, dur,
                  [&camera](float now) { camera.SetOrthographicSize(now); });
}

void VirtualCameraExtension::ZoomIn(Camera& camera, float dur, float zoomMin, float zoomMax) {
    ZoomTo(camera, camera.OrthographicSize() * 0.9f, dur, zoomMin, zoomMax);
}

// Not the inverse of ZoomIn: from 10, in gives 9, and out from there gives 9.9.
void VirtualCameraExtension::ZoomOut(Camera& camera, float dur, float zoomMin, float zoomMax) {
    ZoomTo(camera, camera.OrthographicSize() * 1.1f, dur, zoomMin, zoomMax);
}

REGISTER_COMPONENT(CameraStackTool);
REGISTER_COMPONENT(CameraGroup);

} // namespace GameLogic
