#include "Platform/Render/Rendering.h"

#include "Platform/Core/PerRun.h"
#include "Platform/Render/Camera.h"
#include "Platform/Render/Gpu.h"
#include "Platform/Render/Renderer.h"
#include "Platform/Scene/Scene.h"

namespace Platform {

namespace {

struct RenderingState {
    GraphicsSource* source = nullptr;
    std::vector<Ref<Drawable>> drawables;
    std::uint64_t structureVersion = 0;
};

PerRun<RenderingState> state;

const std::vector<Ref<Drawable>>& Drawables() {
    if (std::exchange(state->structureVersion, Scene::StructureVersion()) != Scene::StructureVersion())
        state->drawables = Scene::FindComponents<Drawable>();
    return state->drawables;
}

void DrawView(const Camera& camera, Gpu& gpu, FrameStats& stats) {
    DrawList list(camera);
    for (const Ref<Drawable>& drawable : Drawables()) {
        if (drawable && drawable->IsActiveAndEnabled() && drawable->IsSeenBy(camera))
            Guarded(drawable, [&] { drawable->Draw(list); });
    }
    const Batches batches = std::move(list).Finish();
    if (camera.Background())
        gpu.Fill(*camera.Background());
    gpu.Draw(batches);
    stats.drawCalls += batches.calls.size();
    stats.triangles += batches.indices.size() / 3;
}

} // namespace

void Rendering::Attach(GraphicsSource& source) {
    state->source = &source;
}

FrameStats Rendering::DrawScreen(Gpu& gpu) {
    FrameStats stats;
    for (const Ref<Camera>& camera : Camera::All()) {
        if (camera->IsOverlay() || !camera->DrawsToScreen())
            continue;
        DrawView(*camera, gpu, stats);
        for (const Ref<Camera>& overlay : camera->Stack()) {
            if (overlay && overlay->IsActiveAndEnabled())
                DrawView(*overlay, gpu, stats);
        }
    }
    return stats;
}

std::optional<Bitmap> Rendering::DrawPicture(const Camera& camera) {
    if (!state->source)
        return std::nullopt;
    Gpu& gpu = state->source->Graphics();
    gpu.BeginPicture(int(camera.PixelSize().x), int(camera.PixelSize().y));
    FrameStats stats;
    DrawView(camera, gpu, stats);
    return gpu.ReadBack();
}

} // namespace Platform
