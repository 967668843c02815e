#include "Platform/Render/Rendering.h"

#include "Platform/Core/PerRun.h"
#include "Platform/Render/Camera.h"
#include "Platform/Render/Gpu.h"
#include "Platform/Render/Renderer.h"
#include "Platform/Render/SpriteCache.h"
#include "Platform/Render/WarmUp.h"
#include "Platform/Scene/ComponentCast.h"
#include "Platform/Scene/Scene.h"

#include <algorithm>
#include <ranges>
#include <span>

namespace Platform {

namespace {

struct RenderingState {
    GraphicsSource* source = nullptr;
    std::vector<Ref<Drawable>> drawables;
    std::uint64_t structureVersion = 0;
    /// Drawn frames still to be kept from the window.
    int heldFrames = 0;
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

/// Whether the call paints a plain, opaque quad over the whole view: two triangles that share a diagonal, with each
/// corner on or beyond another corner of the view, so that each side of the quad lies outside a side of the view.
bool CoversView(const Batches& view, const DrawCall& call) {
    const DrawState& state = call.state;
    if (call.role != DrawCall::Role::Paint || state.texture || state.shading != Shading::Plain || state.clip ||
        state.softness != std::array<float, 2>{} || state.shape || state.maskInteraction != MaskInteraction::None)
        return false;
    // Which corner of the view a vertex lies beyond: bit 0 right, bit 1 top; -1 for one that is not opaque or not
    // beyond any.
    const auto cornerOf = [&](std::uint32_t index) {
        const BatchVertex& vertex = view.vertices[index];
        const bool left = vertex.x <= 0, right = vertex.x >= view.pixelSize.x;
        const bool bottom = vertex.y <= 0, top = vertex.y >= view.pixelSize.y;
        return vertex.color.a == 255 && (left || right) && (bottom || top) ? int(right) | int(top) << 1 : -1;
    };
    const auto indices = std::span(view.indices).subspan(call.firstIndex, call.indexCount);
    for (std::size_t first = 0; first + 6 <= indices.size(); first += 6) {
        const auto one = indices.subspan(first, 3);
        const auto other = indices.subspan(first + 3, 3);
        std::array<int, 4> corners{};
        std::array<int, 2> shared{};
        int sharedCount = 0;
        bool valid = true;
        for (const std::uint32_t index : one) {
            const int corner = cornerOf(index);
            valid = valid && corner >= 0;
            if (corner >= 0)
                ++corners[corner];
            if (std::ranges::find(other, index) != other.end() && sharedCount < 2)
                shared[sharedCount++] = corner;
        }
        for (const std::uint32_t index : other) {
            const int corner = cornerOf(index);
            valid = valid && corner >= 0;
            if (corner >= 0 && std::ranges::find(one, index) == one.end())
                ++corners[corner];
        }
        // Four corners, one of each, and the two shared ones opposite each other.
        if (valid && sharedCount == 2 && corners == std::array{1, 1, 1, 1} && (shared[0] ^ shared[1]) == 3)
            return true;
    }
    return false;
}

/// Where drawing may start: at the last call that paints over the whole screen, as a full-screen form's plain ground
/// does, so that nothing under it is shaded for nothing. A view whose calls before it set masks is drawn whole.
std::pair<std::size_t, std::size_t> FirstSeen(const std::vector<Batches>& views) {
    for (std::size_t view = views.size(); view-- > 0;) {
        const std::vector<DrawCall>& calls = views[view].calls;
        for (std::size_t call = calls.size(); call-- > 0;) {
            if (!CoversView(views[view], calls[call]))
                continue;
            const bool masks = std::ranges::any_of(std::span(calls).first(call), [](const DrawCall& earlier) {
                return earlier.role != DrawCall::Role::Paint;
            });
            return masks ? std::pair{view, std::size_t(0)} : std::pair{view, call};
        }
    }
    return {0, 0};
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
    // Before the frame's own vertices are handed over.
    WarmUp::DrawStates(gpu);
    const auto [firstView, firstCall] = FirstSeen(views);
    // Under a dialog's panel, say, only what shows around it is drawn.
    const std::optional<Gpu::Cover> cover = gpu.FindCover(views, firstView, firstCall);
    for (std::size_t view = 0; view < views.size(); ++view) {
        const Batches& batches = views[view];
        const std::size_t skipped = view < firstView ? batches.calls.size() : view == firstView ? firstCall : 0;
        const std::size_t covered = !cover || view > cover->view ? 0
                                    : view < cover->view         ? batches.calls.size()
                                                                 : cover->call;
        gpu.Draw(batches, skipped, covered, cover ? cover->box : PixelRect{});
        stats.drawCalls += batches.calls.size() - skipped;
        stats.triangles += batches.indices.size() / 3;
    }
    gpu.MakeAhead();
    WarmUp::Step(gpu);
    return stats;
}

void Rendering::HoldPicture(int frames) {
    state->heldFrames = std::max(frames, 0);
}

void Rendering::ShowPicture() {
    state->heldFrames = 0;
}

bool Rendering::IsPictureHeld() {
    return state->heldFrames > 0;
}

bool Rendering::TakeHeldFrame() {
    if (state->heldFrames == 0)
        return false;
    --state->heldFrames;
    return true;
}

FrameStats Rendering::DrawScreen(Gpu& gpu) {
    return Draw(ListScreen(), gpu);
}

std::optional<Bitmap> Rendering::DrawPicture(const Camera& camera) {
    if (!state->source)
        return std::nullopt;
    Gpu& gpu = state->source->Graphics();
    gpu.BeginPicture(int(camera.PixelSize().x), int(camera.PixelSize().y));
    SpriteCache& cache = SpriteCache::Current();
    cache.BeginFrame();
    Batches view = ListView(camera);
    if (cache.HasMovedAside())
        view = ListView(camera);
    gpu.Draw(view);
    return gpu.ReadBack();
}

} // namespace Platform
