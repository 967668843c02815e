#pragma once

#include "Platform/Scene/Component.h"

namespace Platform {

class Camera;

/// A view that a `CameraRig` may take: centred on its node, or on `follow` moved by `offset`, `size` world units half
/// high. It is a candidate while it is active and enabled; the rig takes the one of the highest priority, and of those
/// the one enabled last.
class VirtualCamera : public Component {
public:
    float Size() const { return _size; }
    void SetSize(float size) { _size = size; }
    int Priority() const { return _priority; }
    void SetPriority(int priority) { _priority = priority; }
    /// Its node's place unless set.
    void SetFollow(Ref<Node> follow) { _follow = std::move(follow); }
    Vec2 Centre() const;

    /// The live one, if any.
    static Ref<VirtualCamera> Live();

    /// Fields: size, priority, follow, offset.
    void Describe(Fields& fields) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float _size = 9.6f;
    int _priority = 10;
    Ref<Node> _follow;
    Vec2 _offset;
};

/// Moves the camera on its node to the live virtual camera, blending its centre and size over `blend` seconds
/// (`inOutCubic`), and follows it while it lives. When none is live any more it blends back to where the camera stood
/// before the first took over, and then leaves the camera alone.
class CameraRig : public Component {
public:
    static constexpr float DefaultBlendSeconds = 0.5f;

    float BlendSeconds() const { return _blendSeconds; }
    void SetBlendSeconds(float seconds) { _blendSeconds = seconds; }
    bool IsBlending() const { return _blendTime < _blendSeconds; }

    /// Fields: blend.
    void Describe(Fields& fields) override;

private:
    struct View {
        Vec2 centre;
        float size = 0;
    };

    void LateUpdate() override;
    View Current() const;
    void Show(const View& view);

    float _blendSeconds = DefaultBlendSeconds;
    View _home;
    View _from;
    Ref<VirtualCamera> _target;
    bool _hadTarget = false;
    bool _away = false; ///< a virtual camera has the view, or it is on its way back
    float _blendTime = DefaultBlendSeconds;
};

} // namespace Platform
