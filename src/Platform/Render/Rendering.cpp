#include "Platform/Render/Rendering.h"

#include "Platform/Core/PerRun.h"
#include "Platform/Render/Camera.h"
#include "Platform/Render/Gpu.h"
#include "Platform/Render/Renderer.h"
#include "Platform/Render/SpriteCache.h"
#include "Platform/Render/WarmUp.h"
#include "Platform/Scene/ComponentCast.h"
#include "Platform/Scene/Scene.h"

namespace Platform {

namespace {

struct RenderingState {
    GraphicsSource* source = nullptr;
    std::vector<Ref<Drawable>> drawables;
    std::uint64_t structureVersion = 0;
};

PerRun<RenderingState> state;

void CollectDrawables(const Node& node) {
    for (const auto& component : node.ComponentList()) {
        if (Drawable* drawable = ComponentCast<Drawable>(*component))
            state->drawables.push_back(drawable);
    }
    for (const auto& child : node.ChildList()) {
        if (child->ActiveInHierarchy())
            CollectDrawables(*child);
    }
}

const std::vector<Ref<Drawable>>& Drawables() {
    if (std::exchange(state->structureVersion, Scene::StructureVersion()) != Scene::StructureVersion()) {
        state->drawables.clear();
        CollectDrawables(Scene::Top());
    }
    return state->drawables;
}

Batches ListView(const Camera& camera) {
    DrawList list(camera);
    for (const Ref<Drawable>& drawable : Drawables()) {
        if (drawable && drawable->IsActiveAndEnabled() && drawable->IsSeenBy(camera))
            Guarded(drawable, [&] { drawable->Draw(list); });
    }
    Batches batches = std::move(list).Finish();
    batches.background = camera.Background();
    return batches;
}

std::vector<Batches> ListViews() {
    // Growing the list would copy the views' vertices, since Batches cannot promise to move without throwing.
    constexpr std::size_t UsualViews = 8;
    std::vector<Batches> views;
    views.reserve(UsualViews);
    for (const Ref<Camera>& camera : Camera::All()) {
        if (camera->IsOverlay() || !camera->DrawsToScreen())
            continue;
        views.push_back(ListView(*camera));
        for (const Ref<Camera>& overlay : camera->Stack()) {
            if (overlay && overlay->IsActiveAndEnabled())
                views.push_back(ListView(*overlay));
        }
    }
    return views;
}

} // namespace

void Rendering::Attach(GraphicsSource& source) {
    state->source = &source;
}

std::vector<Batches> Rendering::ListScreen() {
    SpriteCache& cache = SpriteCache::Current();
    cache.BeginFrame();
    std::vector<Batches> views = ListViews();
    if (cache.StartOverIfCrowded())
        views = ListViews();
    return views;
}

FrameStats Rendering::Draw(const std::vector<Batches>& views, Gpu& gpu) {
    FrameStats stats;
    for (const Batches& view : views) {
        gpu.Draw(view);
        stats.drawCalls += view.calls.size();
        stats.triangles += view.indices.size() / 3;
    }
    WarmUp::Step(gpu);
    return stats;
}

FrameStats Rendering::DrawScreen(Gpu& gpu) {
    return Draw(ListScreen(), gpu);
}

std::optional<Bitmap> Rendering::DrawPicture(const Camera& camera) {
    if (!state->source)
        return std::nullopt;
    Gpu& gpu = state->source->Graphics();
    gpu.BeginPicture(int(camera.PixelSize().x), int(camera.PixelSize().y));
    SpriteCache::Current().BeginFrame();
    gpu.Draw(ListView(camera));
    return gpu.ReadBack();
}

} // namespace Platform
