#pragma once

#include "GameLogic/Guide/NewUserGuideConfig.h"
#include "Platform/Scene/Component.h"
#include "Platform/Tween/Tween.h"

namespace Platform {
class Button;
class Image;
} // namespace Platform

namespace GameLogic {

class GuideDialogueBox;
class GuideMonologue;
class GuidePointer;
class UIClickSender;

/// Shows one step of a guide above every form: a wait, its spoken lines, and then its target, lifted out of the shade
/// so that nothing else can be tapped.
class NewUserGuideMask : public Component {
public:
    /// Fills the guide canvas, and hides.
    void Init();

    /// Shows the step at once, or, when it comes by itself while a tap is on its way, once that tap has landed.
    void Open(const NewUserStepData& data);
    /// Takes the shown step down first.
    void Refresh(const NewUserStepData& data);
    /// Takes the step down, with all its waits, and goes on blocking input.
    void Clear();
    void Close();

    void Describe(Fields& fields) override;

protected:
    void OnDestroy() override { LowerTarget(); }

private:
    /// How the target's own canvas sorted before the lift.
    struct OwnCanvas {
        int order;
        bool overrideSorting;
        bool hadRaycaster;
    };

    void ShowStep();
    void HideContent();
    void HideBoxes();
    void ShowContent();
    void ShowPlot();
    void ShowGuide();
    void PointAt(Ref<Node> pointed);
    void HighLightUI(Ref<Node> target);
    void LowerTarget();
    void AllowClickAnyWhere();
    void AutoClickButton();
    void SkipGuide();
    /// A tap that the shade or an early continue takes makes the pointer jab at what it points at (`Beckoning`), or
    /// else the line pulse: it shows where to go on.
    void Beckon();

    int _countDownSkipTime = 15;
    int _countDownAutoClick = 3;
    Ref<GuideMonologue> _guideMonologue;
    Ref<Image> _bg;
    Ref<Button> _btnSkip;
    Ref<Button> _btnNext;
    Ref<GuidePointer> _pointerPrefab;
    /// For the spoken lines.
    Ref<GuideDialogueBox> _leftDialogue;
    Ref<GuideDialogueBox> _rightDialogue;
    /// For the line beside the target.
    Ref<GuideDialogueBox> _leftBox;
    Ref<GuideDialogueBox> _rightBox;
    Ref<Node> _waitMask;

    /// Owns the waits and the listeners of the shown step.
    Lifetime _step{this};
    NewUserStepData _args;
    std::size_t _indexPlotDialogue = 0;
    Ref<Node> _transTarget;
    std::optional<OwnCanvas> _targetCanvas;
    Ref<Node> _canAutoClickButton;
    Ref<GuidePointer> _pointer;
    Ref<UIClickSender> _clickSender;
    Tween _beckoning;
    Vec2 _beckonScale{1};
};

} // namespace GameLogic
