/*
 * Plays a conversation between a left and a right speaker, line by line, with whole-picture lines
 * in between. `OnOpen` prepares both sides through `SetUp` and enters `DoTimer`, which shows the
 * line at `currentIndex` and hands itself to `ContinueAfter` as the next step, until the index
 * passes the last line and the scene reports its end. `ShowLine` chooses between picture and
 * speech, while `_lastIsLeft` and `lastIsIllustration` remember what was shown before, so that the
 * side change is played only when needed.
 */
#include "GameLogic/Plot/FaceTalk/FaceTalkPlot.h"

#include "GameBase/StringUtils.h"
#include "GameLogic/Dressing/Human/HumanClipper.h"
#include "GameLogic/Framework/Common/UIToast.h"
#include "GameLogic/Plot/Common/TalkWidgets.h"
#include "Platform/Animation/Animator.h"
#include "Platform/Audio/AudioSource.h"
#include "Platform/Tween/Tweens.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/Text.h"

namespace GameLogic {

using namespace TalkWidgets;

namespace {

constexpr Color Grey{0.5f, 0.5f, 0.5f, 1};

const FaceTalkDataItem* FirstOfSide(const std::vector<FaceTalkDataItem>& lines, bool left) {
    // The pointer leads into the given vector and is valid only while that is unchanged; null when
    // the side never speaks.
    const auto found = std::ranges::find(lines, left, &FaceTalkDataItem::IsLeft);
    return found == lines.end() ? nullptr : &*found;
}

/// The line's name key when it has one, else the side's.
std::string NameKey(const FaceTalkDataItem& line, const std::string& sideDefault) {
    if (!StringUtils::IsBlank(line.NameId))
        return line.NameId;
    // A key of blanks becomes an empty one, so callers need only test `empty()`.
    return StringUtils::IsBlank(sideDefault) ? std::string() : sideDefault;
}

void Tint(const Ref<RawImage>& image, Color color, float seconds) {
    if (!image)
        return;
    // A tint still running would go on writing its own colour over the new one.
    Tweens::Kill(Ref<Graphic>(image));
    if (seconds <= 0)
        image->SetColor(color);
    else
        Tweens::Tint(Ref<Graphic>(image), color, seconds);
}

/// The line's speaker on her side: the character laid in below the head in her saved look for a model, else the
/// line's picture.
void ShowHead(const Ref<RawImage>& head, const FaceTalkDataItem& line) {
    if (!head)
        return;
    // Both calls are made for either kind of line, so a head that changes from character to
    // picture, or back, does not keep the former.
    ShowSavedLook(head->GetNode(), line.ModelId > 0, line.ModelId);
    SetPortrait(head, line.ModelId > 0 ? nullptr : line.Icon, line.IconSize);
}

} // namespace

void FaceTalkPlot::RegisterAhead() {
    // Must be the type's registered name, as template roots are searched for it.
    NamesFirstPictures("FaceTalkPlot");
}

void FaceTalkDataItem::Describe(Fields& fields) {
    fields("IsLeft", IsLeft)("Type", Type)("Icon", Icon)("NameId", NameId)("ContentId", ContentId);
    fields("ModelId", ModelId)("Audio", Audio)("WaitTime", WaitTime)("IconSize", IconSize);
}

void FaceTalkPlot::Describe(Fields& fields) {
    PlotSceneBase::Describe(fields);
    fields("TalkData", _talkData)("LeftNameId", _leftNameId)("RightNameId", _rightNameId);
    fields("EndToastId", _endToastId)("LeftHead", _leftHead)("RightHead", _rightHead)("TalkBack", _talkBack);
    fields("LeftName", _leftName)("RightName", _rightName)("LeftNameText", _leftNameText);
    fields("RightNameText", _rightNameText)("WordsText", _wordsText)("BtnSkip", _btnSkip);
    fields("TapToContinue", _tapToContinue)("TalkContent", _talkContent)("Illustration", _illustration);
    fields("AudioSource", _audioSource)("DefaultLeftHead", _defaultLeftHead)("DefaultRightHead", _defaultRightHead);
    fields("useAnimator", _useAnimator);
    fields.Method("TalkOver", this, &FaceTalkPlot::TalkOver);
    fields.Method("ContinueHandler", this, &FaceTalkPlot::ContinueHandler);
    fields.Method("SkipHandler", this, &FaceTalkPlot::SkipHandler);
}

void FaceTalkPlot::OnOpen() {
    Init();
    // Without an active talk box the start is left to `Update`, which takes the flag back and so
    // starts the talk once.
    if (_talkBack && _talkBack->GetNode().ActiveInHierarchy()) {
        SetUp();
        DoTimer();
    } else {
        _talk->delayInitTalk = true;
    }
}

void FaceTalkPlot::Update() {
    if (!std::exchange(_talk->delayInitTalk, false))
        return;
    SetUp();
    DoTimer();
}

std::vector<TexturePtr> FaceTalkPlot::FirstPictures() const {
    std::vector<TexturePtr> pictures;
    for (const bool left : {true, false}) {
        const FaceTalkDataItem* first = FirstOfSide(_talkData, left);
        // Follows the choice in `SetUp`: a default head wins over the picture of the side's first
        // line.
        if (const TexturePtr& head = left ? _defaultLeftHead : _defaultRightHead)
            pictures.push_back(head);
        else if (first && first->Icon)
            pictures.push_back(first->Icon);
    }
    return pictures;
}

void FaceTalkPlot::SetUp() {
    _animator = GetComponentInChildren<Animator>();
    const auto side = [&](bool left) {
        const FaceTalkDataItem* first = FirstOfSide(_talkData, left);
        SetActive(left ? _leftName : _rightName, first != nullptr);
        const TexturePtr& fallback = left ? _defaultLeftHead : _defaultRightHead;
        const Ref<RawImage> head = left ? _leftHead : _rightHead;
        // A side shows its head from the start if it has a line or a default picture. With lines
        // only on the left and no default on the right, the right head and name are both hidden.
        SetActive(head, first || fallback);
        if (fallback)
            SetPortrait(head, fallback, "");
        else if (first)
            ShowHead(head, *first);
        else if (head)
            head->SetTexture(nullptr);
        // `ShowHead` has already settled the character for a side that starts with its own first
        // line; in the other cases one left in the head must be hidden.
        if (head && (fallback || !first))
            ShowSavedLook(head->GetNode(), false);
    };
    side(true);
    side(false);
}

void FaceTalkPlot::DoTimer() {
    // With two lines, the calls at index 0 and 1 show them and the third, at index 2, ends the
    // talk. An empty list ends at the first call.
    if (_talk->currentIndex >= static_cast<int>(_talkData.size())) {
        EndTimer();
        return OnPlotSceneFinished();
    }
    // A copy, so the line stays whole even if closing the scene empties `_talkData` meanwhile.
    const FaceTalkDataItem line = _talkData[_talk->currentIndex];
    ShowLine(line, _talk->currentIndex);
    // The index is raised only after this call, so the callback must come later and not from
    // within it, or the same line would be shown again.
    ContinueAfter(this, line.WaitTime, _tapToContinue, _next, [this] { DoTimer(); });
    ++_talk->currentIndex;
}

void FaceTalkPlot::PlaySide(bool left, float normalizedTime) {
    const char* state = left ? "left_in" : "right_in";
    // A time of 0 plays the move from its start, 1 goes straight to its end.
    if (_animator && _animator->HasState(state))
        _animator->Play(state, normalizedTime);
}

void FaceTalkPlot::ShowLine(const FaceTalkDataItem& line, int index) {
    PlayVoice(_audioSource, line.Audio);
    const bool isImage = line.Type == FaceTalkType::Image;
    SetActive(_illustration, isImage);
    SetActive(_talkContent, !isImage);
    if (isImage) {
        if (_illustration)
            _illustration->SetTexture(line.Icon);
        if (_animator && _animator->HasState("show_illustration"))
            _animator->Play("show_illustration");
    } else {
        // The illustration's state has replaced the side's, which must be played again. For left,
        // picture, left it jumps to the end, as the speaker is unchanged and `ShowSpoken` will
        // return early; for left, picture, right it runs from the start.
        if (_talk->lastIsIllustration)
            PlaySide(line.IsLeft, line.IsLeft == _lastIsLeft ? 1.0f : 0.0f);
        ShowSpoken(line, index);
    }
    _talk->lastIsIllustration = isImage;
}

void FaceTalkPlot::ShowSpoken(const FaceTalkDataItem& line, int index) {
    // The speaker's head is the line's own: a line without a picture or a character leaves that side empty.
    ShowHead(line.IsLeft ? _leftHead : _rightHead, line);
    // The line's own name may land in both texts, but only the speaker's name is made visible
    // below.
    const std::string leftKey = NameKey(line, _leftNameId);
    const std::string rightKey = NameKey(line, _rightNameId);
    if (!leftKey.empty() && _leftNameText)
        _leftNameText->SetText(Translate(leftKey));
    if (!rightKey.empty() && _rightNameText)
        _rightNameText->SetText(Translate(rightKey));
    SetActive(_leftName, line.IsLeft && !leftKey.empty());
    SetActive(_rightName, !line.IsLeft && !rightKey.empty());
    // A line without content keeps the words of the one before.
    if (!line.ContentId.empty() && _wordsText)
        _wordsText->SetText(Translate(line.ContentId));

    // The same speaker goes on, so the bubble and the highlight already fit. The first line has no
    // predecessor and always sets them.
    if (index > 0 && line.IsLeft == _lastIsLeft)
        return;
    // The two named nodes serve as stores for the bubble of each side; if one has no image, the
    // current bubble stays.
    const Ref<Node> holder = GetNode().FindDescendant(line.IsLeft ? "LeftTalkBackBg" : "RightTalkBackBg");
    if (const Ref<Image> bubble = holder ? holder->GetComponent<Image>() : nullptr; bubble && _talkBack)
        _talkBack->SetSprite(bubble->Sprite());
    if (_useAnimator) {
        // The first line appears in its final pose; later changes of side are animated. The tints
        // below follow the same rule, with 0 seconds for index 0.
        PlaySide(line.IsLeft, index == 0 ? 1.0f : 0.0f);
    } else {
        const float seconds = index == 0 ? 0 : TintSeconds;
        Tint(line.IsLeft ? _leftHead : _rightHead, Color(1, 1, 1, 1), seconds);
        Tint(line.IsLeft ? _rightHead : _leftHead, Grey, seconds);
    }
    _lastIsLeft = line.IsLeft;
}

void FaceTalkPlot::OnPlotSceneFinished() {
    // The time-out and the last line both arrive here, so either brings up the toast, after the
    // report has gone out.
    PlotSceneBase::OnPlotSceneFinished();
    if (!_endToastId.empty())
        UIToast::Show(Translate(_endToastId), 1);
}

void FaceTalkPlot::OnClose() {
    PlotSceneBase::OnClose();
    EndTimer();
    _talkData.clear();
}

REGISTER_COMPONENT(FaceTalkPlot);

} // namespace GameLogic
