#include "Platform/Tween/Tweens.h"
#include "Platform/Render/Renderer.h"

namespace Platform::Tweens {
namespace {

template <class Target, class Value>
Tween Change(Ref<Target> target, auto get, auto set, Value to, float seconds) {
    return Custom(target, seconds, [=] {
        const Value from = std::invoke(get, *target);
        return [=](float progress) { std::invoke(set, *target, progress == 1 ? to : Lerp(from, to, progress)); };
    });
}

} // namespace

Tween Fade(Ref<SpriteRenderer> sprite, float alpha, float seconds) {
    return Change(sprite, &SpriteRenderer::Alpha, &SpriteRenderer::SetAlpha, alpha, seconds);
}

Tween Tint(Ref<SpriteRenderer> sprite, Color to, float seconds) {
    return Change(sprite, &SpriteRenderer::Color, &SpriteRenderer::SetColor, to, seconds);
}

// PENDING(Graphic): motion defines the other forms of Fade, Tint and Fill here.

} // namespace Platform::Tweens
