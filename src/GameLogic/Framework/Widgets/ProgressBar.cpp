/*
 * Drives a slider and its label. Direct and tweened changes both go through SetProgress, which
 * clamps them to 0 to 1, and the slider alone holds the value.
 */
#include "GameLogic/Framework/Widgets/ProgressBar.h"

#include "Platform/Tween/Tweens.h"
#include "Platform/Ui/Slider.h"
#include "Platform/Ui/Text.h"

namespace GameLogic {

// With a `fix` of 0.03, a progress of 0.01 becomes 0.03, while 0 stays 0 and 0.05 stays as it is.
float ProgressBar::FixP(float progress, float fix) {
    constexpr float LargestFix = 0.5f;
    return fix <= LargestFix && progress > 0 && progress < fix ? fix : progress;
}

void ProgressBar::SetProgress(float progress, float fix) {
    _slider->SetValue(Clamp01(FixP(progress, fix)));
}

float ProgressBar::GetProgress() const {
    return _slider->Value();
}

void ProgressBar::ShowText(std::string text) {
    _text->SetText(std::move(text));
}

void ProgressBar::ShowText() {
    _text->GetNode().SetActive(true);
}

void ProgressBar::HideText() {
    _text->GetNode().SetActive(false);
}

// Chains the steps in one sequence. For {0.4, 1} and a duration of 2, the bar takes 2 seconds to
// 0.4, calls back with step 0, then takes 2 more to 1 and calls back with step 1.
void ProgressBar::TweenProgress(std::vector<float> steps, float duration, StepCallback callback) {
    StopTweener();
    const Sequence run = Tweens::Sequence(this);
    for (int step = 0; step < std::ssize(steps); ++step) {
        // The start is read when the step begins, since the callback before it may have set the bar.
        const auto begin = [this, to = steps[step]] {
            return [this, from = GetProgress(), to](float t) { SetProgress(std::lerp(from, to, t)); };
        };
        run.Append(Tweens::Custom(this, duration, begin).SetEase(Ease::Linear));
        if (callback)
            run.AppendCallback([callback, step, steps] { callback(step, steps); });
    }
    _tweener = run;
}

void ProgressBar::Describe(Fields& fields) {
    fields("slider", _slider)("text", _text);
}

REGISTER_COMPONENT(ProgressBar);

} // namespace GameLogic
