#pragma once

#include "GameLogic/Guide/NewUserGuideConfig.h"
#include "Platform/Scene/Component.h"
#include "Platform/Tween/Tween.h"

namespace Platform {
class Button;
class Image;
class Text;
} // namespace Platform

namespace GameLogic {

/// One line with its speaker.
class GuideDialogueBox : public Component {
public:
    /// Places and shows the box.
    void SetData(const GuideDialogue& data);

    /// Fields, all optional: CharacterPortrait, Dialogue, CharacterName, NamePlate (hidden without a speaker), Rect.
    void Describe(Fields& fields) override;

private:
    Ref<Image> _characterPortrait;
    Ref<Text> _dialogue;
    Ref<Text> _characterName;
    Ref<Node> _namePlate;
    Ref<Node> _rect;
};

struct GuideMonologueData {
    std::vector<GuideDialogue> PlotDialogues;
    /// Runs once the panel has closed.
    std::function<void()> OnFinishAction;
};

/// Lines told between two bars that slide in like those of a film.
class GuideMonologue : public Component {
public:
    /// Ignored without lines.
    void Show(GuideMonologueData data);
    /// Also keeps a finish action that is due from running.
    void KillTween() { _sequence.Kill(); }

    void Describe(Fields& fields) override;

private:
    void NextDialogue();
    void OnClickBodyButton();
    void OnClickSkipButton();
    void SetReady(bool ready);
    void Hide();

    Ref<Image> _monologueAvatar;
    Ref<Text> _monologueText;
    Ref<Text> _monologueName;
    Ref<Node> _skipBtn;
    Ref<Button> _bodyBtn;
    Ref<Node> _top;
    Ref<Node> _bottom;
    Ref<Node> _monologue;

    GuideMonologueData _data;
    Sequence _sequence;
    std::size_t _monologueIndex = 0;
};

} // namespace GameLogic
