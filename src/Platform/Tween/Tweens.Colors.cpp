/*
 * Makes tweens that change the alpha, colour or fill of something drawn, from its value when the
 * tween first plays to a given one. Each function only names a getter and a setter; `Change` joins
 * them into a custom tween.
 */
#include "Platform/Tween/Tweens.h"
#include "Platform/Render/Renderer.h"
#include "Platform/Ui/Canvas.h"
#include "Platform/Ui/Image.h"

namespace Platform::Tweens {
namespace {

// The outer lambda reads the start value once, on first play; the inner one runs at each step.
// Progress 1 sets `to` itself, free of rounding: alpha from 1 to 0 gives 0.75 at a quarter and
// exactly 0 at the end.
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

Tween Fade(Ref<Graphic> graphic, float alpha, float seconds) {
    return Change(graphic, &Graphic::Alpha, &Graphic::SetAlpha, alpha, seconds);
}

Tween Fade(Ref<CanvasGroup> group, float alpha, float seconds) {
    return Change(group, &CanvasGroup::Alpha, &CanvasGroup::SetAlpha, alpha, seconds);
}

Tween Tint(Ref<Graphic> graphic, Color to, float seconds) {
    return Change(graphic, &Graphic::Color, &Graphic::SetColor, to, seconds);
}

Tween Fill(Ref<Image> image, float amount, float seconds) {
    return Change(image, &Image::FillAmount, &Image::SetFillAmount, amount, seconds);
}

} // namespace Platform::Tweens
