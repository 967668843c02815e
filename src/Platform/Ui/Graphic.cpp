/*
 * Caches each graphic's mesh and rebuilds it only once it is marked dirty or its node's rectangle
 * has changed. Marking queues a graphic once for the next rebuild pass; drawing goes through the
 * same check, so a graphic that the pass skipped as inactive still gets a fresh mesh.
 */
#include "Platform/Ui/Graphic.h"

#include "Platform/Core/PerRun.h"

namespace Platform {
namespace {

PerRun<std::vector<Ref<Graphic>>> dirtyGraphics;

} // namespace

void Graphic::SetVerticesDirty() {
    _dirty = true;
    if (!std::exchange(_queued, true))
        dirtyGraphics->push_back(this);
}

void Graphic::RebuildDirtyMeshes() {
    // Those marked while this runs wait for the next frame.
    const std::vector<Ref<Graphic>> dirty = std::exchange(*dirtyGraphics, {});
    for (const Ref<Graphic>& graphic : dirty) {
        if (!graphic)
            continue;
        // Cleared before the rebuild, so that a mark made during it queues the graphic again.
        graphic->_queued = false;
        if (graphic->_dirty && graphic->IsActiveAndEnabled())
            graphic->CurrentMesh();
    }
}

void Graphic::SetColor(Platform::Color color) {
    // A change of alpha alone is stored but rebuilds nothing, which keeps fades cheap.
    if (std::exchange(_color, color).WithAlpha(1) != color.WithAlpha(1))
        SetVerticesDirty();
}

bool Graphic::Covers(Vec2 world) const {
    const Node& node = GetNode();
    const Rect rect = node.LocalRect();
    // A node scaled to zero has no inverse to map the point with, so it covers nothing.
    return std::abs(node.WorldMatrix().Determinant()) > 1e-20f &&
           Rect{rect.min - _hitPadding, rect.max + _hitPadding}.Contains(node.WorldToLocal(world));
}

const Mesh& Graphic::CurrentMesh() {
    const Rect rect = GetNode().LocalRect();
    if (!_dirty && rect == _meshRect)
        return _mesh;
    _meshRect = rect;
    _dirty = false;
    const std::vector<Ref<MeshEffect>> effects = GetNode().GetComponents<MeshEffect>();
    // An in-place update needs vertices that no effect has altered, so the first build after the
    // last effect goes is a full one too. Disabled effects also count here.
    if (std::exchange(_meshHasEffects, !effects.empty()) || !effects.empty() || !OnUpdateMesh(_mesh)) {
        _mesh.Clear();
        OnPopulateMesh(_mesh);
    }
    for (const Ref<MeshEffect>& effect : effects) {
        if (effect->Enabled())
            effect->ModifyMesh(_mesh);
    }
    OnFinishMesh(_mesh);
    return _mesh;
}

void Graphic::Draw(DrawList& list, const Affine2& toWorld, DrawStyle style) {
    const Mesh& mesh = CurrentMesh();
    if (mesh.IsEmpty())
        return;
    style.texture = MainTexture();
    list.Submit(mesh, toWorld, style);
}

void Graphic::Describe(Fields& fields) {
    fields("color", _color)("material", _material)("raycastTarget", _raycastTarget)("hitPadding", _hitPadding);
}

void MeshEffect::SetVerticesDirty() {
    if (const auto graphic = GetComponent<Graphic>())
        graphic->SetVerticesDirty();
}

REGISTER_COMPONENT(HitArea);

} // namespace Platform
