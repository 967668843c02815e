/*
 * Fills the views that show a guide's dialogue lines. `ShowLine` puts one line into whichever text
 * and image parts it gets, and both the box and the monologue use it. The monologue runs from
 * `Show` through a tap for each line to `Hide`. Its opening slide and its delayed finish action
 * share `_sequence`, so starting one has to cancel the other.
 */
#include "GameLogic/Guide/GuideDialogueViews.h"

#include "GameLogic/Sound/SoundHelper.h"
#include "GameMain/GameModule.h"
#include "Platform/Framework/UIComponent.h"
#include "Platform/Tween/Tweens.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/Text.h"

namespace GameLogic {
namespace {

constexpr float BarSlideSeconds = 0.3f;

void ShowLine(const GuideDialogue& line, Ref<Text> words, Ref<Image> portrait, Ref<Text> name) {
    // A line without text clears the words, so those of the line before don't stay on screen.
    if (words)
        words->SetText(line.GetDialogueTxt().value_or(""));
    if (name)
        name->SetText(line.GetCharacterName());
    if (portrait) {
        portrait->SetSprite(line.GetCharacterSprite());
        // An image without a sprite would be a white square.
        portrait->SetEnabled(portrait->Sprite() != nullptr);
    }
}

} // namespace

REGISTER_COMPONENT(GuideDialogueBox);
REGISTER_COMPONENT(GuideMonologue);

void GuideDialogueBox::Describe(Fields& fields) {
    fields("CharacterPortrait", _characterPortrait)("Dialogue", _dialogue)("CharacterName", _characterName);
    fields("NamePlate", _namePlate)("Rect", _rect);
}

void GuideDialogueBox::SetData(const GuideDialogue& data) {
    if (_rect) {
        const Node& forms = GameModule::UI().InstanceRoot();
        // The offset is written for the reference resolution. With a root 2400 high and a
        // reference height of 1920, an offset of 100 becomes 125.
        const float stretch = forms.Size().y / forms.GetComponent<CanvasScaler>()->ReferenceResolution().y;
        _rect->SetAnchoredPosition({0, stretch * data.dialogOffsetY});
    }
    ShowLine(data, _dialogue, _characterPortrait, _characterName);
    if (_namePlate)
        _namePlate->SetActive(!data.GetCharacterName().empty());
    GetNode().SetActive(true);
}

void GuideMonologue::Describe(Fields& fields) {
    fields("monologueAvatar", _monologueAvatar)("monologueText", _monologueText)("monologueName", _monologueName);
    fields("skipBtn", _skipBtn)("bodyBtn", _bodyBtn)("top", _top)("bottom", _bottom)("monologue", _monologue);
    fields.Method("OnClickBodyButton", this, &GuideMonologue::OnClickBodyButton);
    fields.Method("OnClickSkipButton", this, &GuideMonologue::OnClickSkipButton);
}

void GuideMonologue::Show(GuideMonologueData data) {
    if (data.PlotDialogues.empty())
        return;
    // The lines must be in place before `NextDialogue` reads the first of them.
    _data = std::move(data);
    _monologueIndex = 0;
    GetNode().SetActive(true);
    NextDialogue();

    // Showing again within the closing delay drops the finish action of the monologue before.
    KillTween();
    SetReady(false);
    // Each bar starts its own height outside its place: bars 200 high start at 200 and -200, and
    // both reach 0 together. The buttons and the words come only after that.
    _top->SetAnchoredPosition({0, _top->Size().y});
    _bottom->SetAnchoredPosition({0, -_bottom->Size().y});
    _sequence = Tweens::Sequence(this)
                    .Append(Tweens::AnchorPosY(_top, 0, BarSlideSeconds).SetEase(Ease::Linear))
                    .Join(Tweens::AnchorPosY(_bottom, 0, BarSlideSeconds).SetEase(Ease::Linear))
                    .OnComplete([this] { SetReady(true); });
}

// The index must be below the number of lines; `Show` turns away an empty list and
// `OnClickBodyButton` checks each step.
void GuideMonologue::NextDialogue() {
    ShowLine(_data.PlotDialogues[_monologueIndex], _monologueText, _monologueAvatar, _monologueName);
}

void GuideMonologue::OnClickBodyButton() {
    if (++_monologueIndex < _data.PlotDialogues.size())
        NextDialogue();
    else
        Hide();
}

void GuideMonologue::OnClickSkipButton() {
    SoundHelper::PlayIconClick();
    Hide();
}

void GuideMonologue::SetReady(bool ready) {
    _bodyBtn->SetInteractable(ready);
    _skipBtn->SetActive(ready);
    _monologue->SetActive(ready);
}

void GuideMonologue::Hide() {
    KillTween();
    SetReady(false);
    GetNode().SetActive(false);
    // The finish action waits 0.3 seconds after the panel is hidden. It is kept in `_sequence` so
    // that `KillTween` can still call it off.
    _sequence = Tweens::Sequence(this).AppendInterval(BarSlideSeconds).OnComplete(_data.OnFinishAction);
}

} // namespace GameLogic
