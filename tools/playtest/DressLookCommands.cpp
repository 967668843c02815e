// Commands that hold a change of clothes to what a player sees: whatever a villager wears is drawn whole in every
// frame, so that no garment ever looks washed out or see-through as it goes on.

#include "playtest/Script.h"

#include "GameLogic/Dressing/Human/HumanRender.h"
#include "Platform/Animation/ParticleSystem.h"
#include "Platform/Animation/SkeletonAnimation.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/PerRun.h"
#include "Platform/Core/Time.h"
#include "Platform/Render/Rendering.h"
#include "Platform/Render/Sprite.h"
#include "Platform/Scene/Scene.h"
#include "Platform/Ui/Canvas.h"

namespace Playtest {
namespace {

/// A worn part must be drawn at least this opaque.
constexpr float LeastWornAlpha = 0.99f;
/// Over a worn part an effect's pixel is a veil when it lets the part show through and yet changes it: drawn normally
/// between these opacities, or adding light at more than the first. A pixel nearly clear or opaque either leaves the
/// part as it is or hides it, as a cloud of wool in front of her does.
constexpr float LeastVeil = 0.1f;
constexpr float MostVeil = 0.9f;
/// Sparkles may pass over a part; no more of it than this may lie under veils.
constexpr float MostVeiledShare = 0.1f;
/// The texels of a part's sprite that are looked at: one in so many each way.
constexpr int SampleStep = 6;

/// One sprite as an effect draws it.
struct Quad {
    const Sprite* sprite = nullptr;
    Affine2 toWorld; ///< from the sprite's design pixels, its pivot at the origin
    Vec2 size;
    float alpha = 1;
    bool additive = false;

    /// The opacity of its texel at the world point; 0 outside it.
    float TexelAlphaAt(Vec2 world) const {
        const Vec2 local = toWorld.Inverse().Apply(world);
        return sprite->AlphaAt(local / size + sprite->pivot);
    }
    /// Only where the sprite itself is more than half opaque: the soft rim of a sparkle veils nothing.
    bool VeilsAt(Vec2 world) const {
        const float texel = TexelAlphaAt(world);
        if (texel <= 0.5f)
            return false;
        const float drawn = texel * alpha;
        return additive ? drawn > LeastVeil : drawn > LeastVeil && drawn < MostVeil;
    }
};

/// What an effect draws now, in the world.
std::vector<Quad> QuadsOf(EffectRenderer& effect) {
    std::vector<Quad> quads;
    const Affine2 toWorld = effect.PixelsToWorld();
    for (const PaintedSprite& painted : effect.PaintedSprites())
        quads.push_back({.sprite = painted.sprite,
                         .toWorld = toWorld * painted.place,
                         .size = painted.size,
                         .alpha = painted.color.a,
                         .additive = painted.additive});
    return quads;
}

/// Of what a villager draws, the parts that she wears: the sprites of the slots that her skin fills.
std::vector<Quad> WornBy(SkeletonAnimation& villager) {
    std::set<const Sprite*> worn;
    if (villager.Data()) {
        if (const SkinPtr& skin = villager.GetSkeleton().Skin()) {
            for (const auto& [slot, attachment] : skin->Attachments())
                worn.insert(attachment.sprite.get());
        }
    }
    std::vector<Quad> quads = QuadsOf(villager);
    std::erase_if(quads, [&worn](const Quad& quad) { return !worn.contains(quad.sprite); });
    return quads;
}

/// Drawn in the world, where the villagers stand: a canvas draws what lies under it in a space of its own.
bool IsDrawn(const Renderer& renderer) {
    return renderer.IsActiveAndEnabled() && renderer.GetNode().ActiveInHierarchy() &&
           !renderer.GetNode().GetComponentInParent<Canvas>();
}

/// Looks at every villager at the end of each frame, from the `watch clothes` that made it until the run ends.
class ClothesWatch : public Object {
public:
    ClothesWatch() { Engine::On(Phase::EndOfFrame).Connect(this, &ClothesWatch::Look); }

    /// Each run of frames in which a part showed so, once for each part and kind of fault.
    std::vector<std::string> TakeFaults() {
        for (auto& [what, run] : _runs)
            End(what, run);
        _runs.clear();
        return std::exchange(_faults, {});
    }
    /// The changes of what she wears seen since the last call.
    int TakeChanges() { return std::exchange(_changes, 0); }

private:
    struct Run {
        double from = 0;
        int frames = 0;
        float worst = 0;
    };

    void Look() {
        // A held frame leaves the window with the one before.
        if (Rendering::IsPictureHeld())
            return;
        std::vector<Ref<SkeletonAnimation>> villagers;
        for (const Ref<GameLogic::HumanRender>& human : Scene::FindComponents<GameLogic::HumanRender>()) {
            if (human->skeletonAnimation && IsDrawn(*human->skeletonAnimation))
                villagers.push_back(human->skeletonAnimation);
        }
        std::set<std::string> seen;
        for (const Ref<SkeletonAnimation>& villager : villagers) {
            const std::vector<Quad> worn = WornBy(*villager);
            const std::vector<Quad> over = VeilsOver(*villager);
            std::string look;
            for (const Quad& quad : worn) {
                const std::string_view part = quad.sprite->ShortName();
                look += fmt::format("{} ", part);
                if (quad.alpha < LeastWornAlpha)
                    Note(seen, fmt::format("her {} drew at {:.0f}% opacity", part, 100 * quad.alpha), quad.alpha);
                const float veiled = VeiledShare(quad, over);
                if (veiled > MostVeiledShare)
                    Note(seen, fmt::format("her {} lay under a veil", part), veiled);
            }
            if (const auto [last, isNew] = _looks.try_emplace(villager.Get(), look); !isNew && last->second != look) {
                ++_changes;
                last->second = look;
            }
        }
        for (auto it = _runs.begin(); it != _runs.end();) {
            if (seen.contains(it->first)) {
                ++it;
                continue;
            }
            End(it->first, it->second);
            it = _runs.erase(it);
        }
    }

    /// The sprites that effects draw over a villager, at a higher sorting order than hers.
    static std::vector<Quad> VeilsOver(const SkeletonAnimation& villager) {
        const int order = villager.SortingOrder();
        std::vector<Quad> quads;
        for (const Ref<ParticleSystem>& particles : Scene::FindComponents<ParticleSystem>()) {
            if (IsDrawn(*particles) && particles->SortingOrder() > order)
                std::ranges::move(QuadsOf(*particles), std::back_inserter(quads));
        }
        for (const Ref<SkeletonAnimation>& effect : Scene::FindComponents<SkeletonAnimation>()) {
            if (effect.Get() == &villager || !IsDrawn(*effect) || effect->SortingOrder() <= order)
                continue;
            std::ranges::move(QuadsOf(*effect), std::back_inserter(quads));
        }
        return quads;
    }

    /// Of the part's opaque texels, the share that a veil lies over.
    static float VeiledShare(const Quad& part, const std::vector<Quad>& veils) {
        if (veils.empty())
            return 0;
        const Bitmap& pixels = part.sprite->Pixels();
        int opaque = 0, veiled = 0;
        for (int y = SampleStep / 2; y < pixels.Height(); y += SampleStep) {
            for (int x = SampleStep / 2; x < pixels.Width(); x += SampleStep) {
                if (pixels.At(x, y).ToColor().a <= 0.5f)
                    continue;
                ++opaque;
                const Vec2 share{(static_cast<float>(x) + 0.5f) / static_cast<float>(pixels.Width()),
                                 1 - (static_cast<float>(y) + 0.5f) / static_cast<float>(pixels.Height())};
                const Vec2 world = part.toWorld.Apply((share - part.sprite->pivot) * part.size);
                veiled += std::ranges::any_of(veils, [world](const Quad& veil) { return veil.VeilsAt(world); });
            }
        }
        return opaque == 0 ? 0 : static_cast<float>(veiled) / static_cast<float>(opaque);
    }

    void Note(std::set<std::string>& seen, const std::string& what, float measure) {
        seen.insert(what);
        Run& run = _runs[what];
        if (run.frames++ == 0)
            run.from = Time::Now() - _start;
        run.worst = std::max(run.worst, measure);
    }

    void End(const std::string& what, const Run& run) {
        _faults.push_back(fmt::format("{} for {} frames from {:.2f} s after the watch began (at worst {:.2f})", what,
                                      run.frames, run.from, run.worst));
    }

    double _start = Time::Now();
    std::map<std::string, Run> _runs;
    std::map<const SkeletonAnimation*, std::string> _looks;
    std::vector<std::string> _faults;
    int _changes = 0;
};

PerRun<std::optional<ClothesWatch>> watch;

const Command commands[] = {
    {"watch clothes",
     [](const Line&) {
         if (!*watch)
             watch->emplace();
     }},
    {"expect whole clothes",
     [](const Line&) {
         if (!*watch)
             throw Error("nothing watches the clothes: begin with `watch clothes`");
         if (const std::vector<std::string> faults = (*watch)->TakeFaults(); !faults.empty())
             throw Error("a change of clothes did not show them whole: {}", fmt::join(faults, "; "));
         if ((*watch)->TakeChanges() == 0)
             throw Error("nothing she wears has changed since the last check: that proves nothing");
     }},
};

} // namespace
} // namespace Playtest
