#pragma once

#include "GameBase/Namespaces.h"
#include "Platform/Scene/Component.h"
#include "Platform/Tween/Tween.h"

namespace Platform {
class Slider;
class Text;
} // namespace Platform

namespace GameLogic {

/// Drives a slider from 0 to 1, and its label. `Kit/ProgressBar` has one.
class ProgressBar : public Component {
public:
    using StepCallback = std::function<void(int step, const std::vector<float>& steps)>;

    /// Raises a progress that is begun but too small to see to `fix`. A `fix` above one half is ignored.
    static float FixP(float progress, float fix);

    void SetProgress(float progress, float fix = 0);
    float GetProgress() const;

    void ShowText(std::string text);
    void ShowText();
    void HideText();

    /// Runs to each value in turn, `duration` seconds for each, in place of any earlier run. The callback follows every
    /// step, and never outlives the bar.
    void TweenProgress(std::vector<float> steps, float duration, StepCallback callback = {});
    void StopTweener() { _tweener.Kill(); }

    /// Fields: slider, text.
    void Describe(Fields& fields) override;

private:
    Ref<Slider> _slider;
    Ref<Text> _text;
    Tween _tweener;
};

} // namespace GameLogic
