/*
 * Keeps a list of the enabled virtual cameras and moves the real camera towards the one chosen
 * from it. Each late update asks for the live candidate, starts a new blend when that differs from
 * the current target, and then writes the blended view to the node and its camera. With no target
 * left, the blend leads back to the stored home view.
 */
#include "Platform/Render/VirtualCamera.h"

#include "Platform/Core/PerRun.h"
#include "Platform/Core/Time.h"
#include "Platform/Render/Camera.h"
#include "Platform/Tween/Ease.h"

namespace Platform {
namespace {

/// Enabled ones, the last enabled at the back.
PerRun<std::vector<Ref<VirtualCamera>>> candidates;

} // namespace

REGISTER_COMPONENT(VirtualCamera);
REGISTER_COMPONENT(CameraRig);

void VirtualCamera::Describe(Fields& fields) {
    fields("size", _size)("priority", _priority)("follow", _follow)("offset", _offset);
}

Vec2 VirtualCamera::Centre() const {
    return (_follow ? _follow->Position() : GetNode().Position()) + _offset;
}

void VirtualCamera::OnEnable() {
    // Erasing first keeps one entry per camera and puts one enabled again at the back, where it
    // wins ties.
    std::erase(*candidates, Ref<VirtualCamera>(this));
    candidates->push_back(this);
}

void VirtualCamera::OnDisable() {
    if (candidates.IfMade())
        std::erase(*candidates, Ref<VirtualCamera>(this));
}

Ref<VirtualCamera> VirtualCamera::Live() {
    Ref<VirtualCamera> live;
    for (const Ref<VirtualCamera>& candidate : *candidates) {
        // With `>=` a later entry takes a tie: of priorities 10, 20, 20 the third wins.
        if (candidate && (!live || candidate->_priority >= live->_priority))
            live = candidate;
    }
    return live;
}

void CameraRig::Describe(Fields& fields) {
    fields("blend", _blendSeconds);
}

CameraRig::View CameraRig::Current() const {
    const Ref<Camera> camera = GetComponent<Camera>();
    return {GetNode().Position(), camera ? camera->OrthographicSize() : 0};
}

void CameraRig::Show(const View& view) {
    GetNode().SetPosition(view.centre);
    if (const Ref<Camera> camera = GetComponent<Camera>())
        camera->SetOrthographicSize(view.size);
}

void CameraRig::LateUpdate() {
    const Ref<VirtualCamera> live = VirtualCamera::Live();
    // A target that is destroyed counts as one that is let go.
    if (live != _target || (_hadTarget && !_target)) {
        // Taken only when setting out, so that switching targets midway does not replace home with
        // a view in between.
        if (!_away)
            _home = Current();
        _from = Current();
        _target = live;
        _hadTarget = bool(live);
        _away = true;
        _blendTime = 0;
    }
    if (!_away)
        return;
    // A target that moves is followed: the blend aims at where it is now.
    const View to = _target ? View{_target->Centre(), _target->Size()} : _home;
    _blendTime = std::min(_blendTime + Time::Delta(), _blendSeconds);
    // A blend of zero seconds jumps at once, without dividing by zero. Halfway, 0.25 of 0.5
    // seconds, the weight is 0.5, so sizes 9.6 and 4.8 give 7.2.
    const float weight = _blendSeconds > 0 ? ApplyEase(Ease::InOutCubic, _blendTime / _blendSeconds) : 1;
    Show({Lerp(_from.centre, to.centre, weight), std::lerp(_from.size, to.size, weight)});
    // Checked after `Show`, so the camera has reached home exactly before it is let go.
    if (!_target && !IsBlending())
        _away = false;
}

} // namespace Platform
