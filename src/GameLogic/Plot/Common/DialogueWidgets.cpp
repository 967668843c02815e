/*
 * Moves and fades the pieces of a dialogue: a frame made of a ground and three edges, and one
 * speaker's line. Both read their layout as they awake, and movements go to those places or to
 * marker nodes. The frame's fades start their tweens together and then wait out the same time by a
 * delay, not by watching the tweens. Pieces that are not bound are passed over.
 */
#include "GameLogic/Plot/Common/DialogueWidgets.h"

#include "GameLogic/Plot/Common/TalkWidgets.h"
#include "Platform/Tween/Tweens.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/Text.h"

namespace GameLogic {

void DialogueBg::Describe(Fields& fields) {
    fields("imgBg", _imgBg)("imgTop", _imgTop)("imgLeft", _imgLeft)("imgRight", _imgRight);
    fields("topEnd", _topEnd)("leftEnd", _leftEnd)("rightEnd", _rightEnd);
    fields("fadeInTime", _fadeInTime)("fadeOutTime", _fadeOutTime);
}

void DialogueBg::OnAwake() {
    // The places are read once, before any slide, because FadeOut leaves the edges at their ends
    // and FadeIn needs somewhere to put them back.
    if (_imgTop)
        _topStart = _imgTop->GetNode().AnchoredPosition();
    if (_imgLeft)
        _leftStart = _imgLeft->GetNode().AnchoredPosition();
    if (_imgRight)
        _rightStart = _imgRight->GetNode().AnchoredPosition();
}

Task<> DialogueBg::FadeIn() {
    const auto place = [](const Ref<Image>& image, Vec2 at) {
        if (image)
            image->GetNode().SetAnchoredPosition(at);
    };
    place(_imgTop, _topStart);
    place(_imgLeft, _leftStart);
    place(_imgRight, _rightStart);
    for (const Ref<Image>& image : {_imgBg, _imgTop, _imgLeft, _imgRight}) {
        if (image)
            Tweens::Fade(Ref<Graphic>(image), 1, _fadeInTime);
    }
    // The wait runs in full even when no image is bound, so the caller's timing does not change.
    co_await Delay(_fadeInTime);
}

Task<> DialogueBg::FadeOut() {
    if (_imgBg)
        Tweens::Fade(Ref<Graphic>(_imgBg), 0, _fadeOutTime);
    // An edge without an end marker stays where it is.
    const auto slide = [&](const Ref<Image>& image, const Ref<Node>& end) {
        if (image && end)
            Tweens::AnchorPos(image->GetNode(), end->AnchoredPosition(), _fadeOutTime);
    };
    slide(_imgTop, _topEnd);
    slide(_imgLeft, _leftEnd);
    slide(_imgRight, _rightEnd);
    co_await Delay(_fadeOutTime);
}

REGISTER_COMPONENT(DialogueBg);

void DialogueItem::Describe(Fields& fields) {
    fields("portrait", _portrait)("textBox", _textBox)("bg", _bg)("imgNext", _imgNext);
    fields("txtName", _txtName)("txtDialogue", _txtDialogue)("startPoint", _startPoint)("endPoint", _endPoint);
}

void DialogueItem::OnAwake() {
    // The ground's own size and the text box's are kept as they were laid out, for use after
    // either has been resized. Each stays 0 when its piece is not bound.
    if (_bg)
        BgStartSizeDelta = _bg->GetNode().SizeDelta();
    if (_textBox)
        BgEndSizeDelta = _textBox->SizeDelta();
}

void DialogueItem::SetNameId(std::string_view key) {
    if (_txtName)
        _txtName->SetText(TalkWidgets::Translate(key));
}

void DialogueItem::SetPortraitSprite(SpritePtr sprite) {
    if (_portrait)
        _portrait->SetSprite(std::move(sprite));
}

void DialogueItem::SetPortraitStartPoint() {
    if (_portrait && _startPoint)
        _portrait->GetNode().SetAnchoredPosition(_startPoint->AnchoredPosition());
    // Hidden even when the portrait or its start point is missing.
    TalkWidgets::SetActive(_textBox, false);
}

// Jumps there without a tween and leaves the text box as it is, so the hiding done at the start
// point is not undone here.
void DialogueItem::SetPortraitEndPoint() {
    if (_portrait && _endPoint)
        _portrait->GetNode().SetAnchoredPosition(_endPoint->AnchoredPosition());
}

REGISTER_COMPONENT(DialogueItem);

} // namespace GameLogic
