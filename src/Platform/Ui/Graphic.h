#pragma once

#include "Platform/Render/DrawList.h"
#include "Platform/Render/Sprite.h"
#include "Platform/Scene/Component.h"

namespace Platform {

/// Something that a canvas draws and that a tap can land on. Its mesh is built when it is first needed and kept until
/// the node's rectangle changes or `SetVerticesDirty` is called; moving and fading build nothing.
class Graphic : public Component {
public:
    Platform::Color Color() const { return _color; }
    void SetColor(Platform::Color color);
    float Alpha() const { return _color.a; }
    void SetAlpha(float alpha) { _color.a = alpha; }

    const MaterialPtr& Material() const { return _material; }
    void SetMaterial(MaterialPtr material) { _material = std::move(material); }

    /// Whether taps land on it. One that nothing answers still keeps them from what lies beneath.
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool on) { _raycastTarget = on; }

    /// Whether a world point lies in the node's rectangle, grown by the hit padding.
    bool Covers(Vec2 world) const;

    /// The last word on a tap inside the rectangle: false lets it pass through. Must not change the scene.
    virtual bool IsRaycastLocationValid(Vec2 screen) const { return true; }

    /// The mesh is built again before the frame is drawn, or in the layout phase of a frame that is not drawn: what
    /// mesh effects count or report (a typewriter's progress) goes on without a display too.
    virtual void SetVerticesDirty();

    /// Builds the meshes of the graphics that were marked dirty and are active. The layout phase calls it.
    static void RebuildDirtyMeshes();

    /// In the node's space, after the mesh effects.
    const Mesh& CurrentMesh();

    /// Submits the kept mesh. `style` has the canvas's order and clip, and the alpha of the groups and of this graphic.
    virtual void Draw(DrawList& list, const Affine2& toWorld, DrawStyle style);

    /// Fields: color, material, raycastTarget, hitPadding (added on every side; makes a small button easier to hit).
    void Describe(Fields& fields) override;

protected:
    /// Fills an empty mesh.
    virtual void OnPopulateMesh(Mesh& mesh) {}
    /// Brings the mesh up to date in place and answers true, or answers false to have it filled afresh. Asked only of
    /// a graphic whose node has no mesh effects and had none when the mesh was last built, so `mesh` holds what
    /// `OnPopulateMesh` or this gave, as `OnFinishMesh` left it. For a large mesh of which a frame changes little.
    virtual bool OnUpdateMesh(Mesh& mesh) { return false; }
    /// Runs after the mesh effects.
    virtual void OnFinishMesh(Mesh& mesh) {}
    virtual const Texture* MainTexture() const { return nullptr; }

    /// The colour for vertices. It is opaque, because alpha is applied when drawing.
    Rgba VertexColor() const { return _color.WithAlpha(1); }

private:
    Platform::Color _color;
    MaterialPtr _material;
    bool _raycastTarget = true;
    Vec2 _hitPadding{0};

    Mesh _mesh;
    Rect _meshRect;
    bool _dirty = true;
    /// Whether the node had mesh effects when the mesh was last built; so taken before the first, which is whole.
    bool _meshHasEffects = true;
    bool _queued = false;
};

/// Takes taps on the node's rectangle and draws nothing.
class HitArea : public Graphic {};

/// Changes the mesh of the graphic on its node each time that is built, in component order.
class MeshEffect : public Component {
public:
    virtual void ModifyMesh(Mesh& mesh) = 0;

    /// Has the graphic build its mesh again.
    void SetVerticesDirty();

protected:
    void OnEnable() override { SetVerticesDirty(); }
    void OnDisable() override { SetVerticesDirty(); }
};

} // namespace Platform
