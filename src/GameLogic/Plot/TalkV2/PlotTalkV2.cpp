/*
 * Runs the dialogue scenes in which two portraits slide in and out beside a shared bubble that
 * types its text. TalkLinesScene holds the flow and asks its subclasses for the view, the speakers
 * and, through LineAt, each line in one common form. PlayNextTalk shows a line and waits for a
 * tap; OnContinue first completes the typing and then moves on. Portrait slides and the bubble's
 * coroutine run side by side, timed to each other by delays. The next line's index, whether typing
 * has ended and who spoke last are kept in _talk.
 */
#include "GameLogic/Plot/TalkV2/PlotTalkV2.h"

#include "GameLogic/Dressing/Human/HumanClipper.h"
#include "GameLogic/Framework/UIExtension/Adapters.h"
#include "GameLogic/Plot/Common/AsidePlots.h"
#include "GameLogic/Plot/Common/CommonStoryText.h"
#include "GameLogic/Plot/Common/TalkWidgets.h"
#include "GameLogic/Sound/SoundHelper.h"
#include "Platform/Audio/AudioSource.h"
#include "Platform/Core/Log.h"
#include "Platform/Tween/Tweens.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/Text.h"

namespace GameLogic {

using namespace TalkWidgets;

void PlotTalkV3DataItem::Describe(Fields& fields) {
    fields("left", left)("type", type)("contentId", contentId)("tex", tex)("texSize", texSize)("nameId", nameId);
    fields("audio", audio);
}

// The views

void TalkV2ContentViewBinding::Describe(Fields& fields) {
    DescribeShared(fields);
    fields("talkImage", talkImage)("thinkImage", thinkImage);
}

void TalkV3ContentViewBinding::Describe(Fields& fields) {
    TalkV2ContentViewBinding::Describe(fields);
    fields("contentImage", contentImage)("btnSkip", btnSkip)("btnContinue", btnContinue);
    fields.Method("OnClickContinue", this, &TalkV3ContentViewBinding::OnClickContinue);
}

// Must run while both holders stand at rest, since the slides are measured from these values; read
// during a slide, they would shift the later ones.
void TalkV2ContentViewBinding::KeepRestPositions() {
    if (leftModel)
        _leftModelInitPosX = leftModel->LocalPosition().x;
    if (rightModel)
        _rightModelInitPosX = rightModel->LocalPosition().x;
}

void TalkV2ContentViewBinding::ShowModel(bool left, float delay, std::function<void()> onAnimComplete) {
    const Ref<Node> holder = left ? leftModel : rightModel;
    if (!holder)
        return SetActive(talkContentText, false);
    const float rest = left ? _leftModelInitPosX : _rightModelInitPosX;
    // Each side enters from its outer edge. With a distance of 200, a left holder resting at -300
    // starts at -500 and a right one resting at 300 starts at 500.
    const float from = rest + (left ? -ModelAnimMoveDistance : ModelAnimMoveDistance);
    SlideIn(this, holder, from, rest, ModelAnimDuration, delay, holder, talkContentText, std::move(onAnimComplete));
}

void TalkV2ContentViewBinding::HideModel(bool left, bool animate, std::function<void()> onAnimComplete) {
    const Ref<Node> holder = left ? leftModel : rightModel;
    if (!holder)
        return;
    const float to =
        (left ? _leftModelInitPosX : _rightModelInitPosX) + (left ? -ModelAnimMoveDistance : ModelAnimMoveDistance);
    SlideOut(this, holder, to, ModelAnimDuration, animate, holder, std::move(onAnimComplete));
}

REGISTER_COMPONENT(TalkV2ContentViewBinding);
REGISTER_COMPONENT(TalkV3ContentViewBinding);

// What both talks share

void TalkLinesScene::DescribeShared(Fields& fields) {
    PlotSceneBase::Describe(fields);
    fields("blockWordsTextToContinue", _blockWordsTextToContinue);
    fields("waitFinishPlotButtonClick", _waitFinishPlotButtonClick)("finishPlotButtonLocalId",
                                                                    _finishPlotButtonLocalId);
}

// A scene set to wait but without a button in its view counts as not waiting, or it would hold out
// for a tap that cannot come.
bool TalkLinesScene::WaitsForFinishButton() const {
    return _waitFinishPlotButtonClick && View() && View()->finishPlotButton;
}

bool TalkLinesScene::Ready() const {
    return TalkWidgets::Ready(*this, View());
}

std::string TalkLinesScene::NameKey(bool left, const Line& line) const {
    return Speakers() ? Speakers()->NameKey(left, line.nameId) : line.nameId;
}

void TalkLinesScene::OnOpen() {
    Init();
    SetupInitialStatus();
    // Empty before the opening, true while the view is not ready, false once started. Update polls
    // only in the true state, so a scene not yet opened is left alone.
    _talk->delayInit = !Ready();
    if (!*_talk->delayInit)
        Start();
}

void TalkLinesScene::Update() {
    if (_talk->delayInit.value_or(false) && Ready()) {
        _talk->delayInit = false;
        Start();
    }
}

void TalkLinesScene::SetupInitialStatus() {
    TalkV2ContentViewBinding* view = View();
    if (!view)
        return;
    const auto onTapBubble = [this] {
        if (const TalkV2ContentViewBinding* view = View())
            view->TapBubble(_talk->wordTextAnimFinished, _blockWordsTextToContinue);
    };
    std::function<void()> onFinish;
    if (WaitsForFinishButton())
        onFinish = [this] { OnPlotSceneFinished(); };
    view->SetupInitialStatus(this, Speakers(), onTapBubble, std::move(onFinish));
}

void TalkLinesScene::Start() {
    if (TalkV2ContentViewBinding* view = View())
        view->OnOpen();
    PlayNextTalk();
}

void TalkLinesScene::PlayNextTalk() {
    // currentIndex points at the next line, so here IsLast means that none is left, while after
    // the increment below it means that the line just shown was the last.
    if (IsLast()) {
        if (!WaitsForFinishButton())
            OnPlotSceneFinished();
        return;
    }
    const Line line = LineAt(_talk->currentIndex);
    ShowTalkContent(line);
    // Connected anew for each line; OnContinue disconnects it before it calls PlayNextTalk.
    // Otherwise the handlers would pile up and one tap would skip lines.
    if (TalkV2ContentViewBinding* view = View(); view && view->tapToContinue)
        view->tapToContinue->onClick.Connect(this, &TalkLinesScene::OnContinue);
    ++_talk->currentIndex;
    // A last line that types nothing never reaches the end of its typing, which is where the button would show.
    if (IsLast() && !line.NeedTalk())
        ShowFinishButton();
}

void TalkLinesScene::OnContinue() {
    TalkV2ContentViewBinding* view = View();
    // Outside V3 a tap counts only while the text is visible, so one made while the bubble is away
    // for a new speaker is dropped.
    if (!IsV3() && !(view && view->talkContentText && view->talkContentText->GetNode().ActiveInHierarchy()))
        return;
    // A line still typing takes two taps: the first falls through to ShowText and sets the flag,
    // the second gets in here.
    if (_talk->wordTextAnimFinished) {
        SoundHelper::PlayIconClick();
        if (view && view->tapToContinue)
            view->tapToContinue->onClick.DisconnectAll();
        return PlayNextTalk();
    }
    if (view)
        GetOrAddTypewriter(view->talkContentText)->ShowText();
    _talk->wordTextAnimFinished = true;
}

void TalkLinesScene::ShowTalkContent(const Line& line) {
    TalkV2ContentViewBinding* view = View();
    if (view)
        PlayVoice(view->audioSource, line.audio);
    // These compare the line with the previous one, so they and PortraitAnimation have to come
    // before Remember overwrites it. The coroutine gets them as values because it may still be
    // running afterwards.
    const bool hadLine = _talk->HadLine();
    const bool newPortrait = _talk->NeedsNewPortrait(line.left, line.nameId);
    const bool sameSide = _talk->SameSide(line.left);
    // A line that comes before the last one's routine has ended takes its place, so the old text cannot follow.
    _talk->contentRoutine.Stop();
    if (line.type == TalkType::Image) {
        ShowPicture(line);
    } else if (line.type == TalkType::AudioOnly) {
        _talk->wordTextAnimFinished = false;
        if (view)
            SetActive(view->talkLayout, false);
    } else {
        _talk->contentRoutine = Coroutine::Start(Opening(), ContentRoutine(line, newPortrait, hadLine, sameSide));
        if (newPortrait)
            PortraitAnimation(line, hadLine);
        else
            RefreshPortrait(line);
    }
    _talk->Remember(line.left, line.nameId);
}

void TalkLinesScene::ShowPicture(const Line& line) {
    // A picture has nothing to type, so a single tap moves on.
    _talk->wordTextAnimFinished = true;
    TalkV3ContentViewBinding* view = dynamic_cast<TalkV3ContentViewBinding*>(View());
    if (!view)
        return;
    SetActive(view->talkLayout, false);
    SetActive(view->continuedIcon, false);
    for (const Ref<Node>& holder : {view->leftModel, view->rightModel}) {
        if (holder) {
            Tweens::Kill(holder);
            holder->SetActive(false);
        }
    }
    if (view->contentImage && line.tex) {
        view->contentImage->SetTexture(line.tex);
        if (line.texSize != Vec2(0))
            view->contentImage->GetNode().SetSize(line.texSize);
        SetActive(view->contentImage, true);
    }
}

void TalkLinesScene::PortraitAnimation(const Line& line, bool hadLine) {
    TalkV2ContentViewBinding& view = *View();
    const Ref<TalkLinesScene> self = this;
    // Copies the line and holds a reference to the scene, since it may run at the end of a slide,
    // when the caller's line is gone and the scene may be too.
    const auto enter = [self, line] {
        if (!self)
            return;
        self->RefreshPortrait(line);
        if (line.left)
            self->View()->ShowLeftModel(SlideInDelay, nullptr);
        else
            self->View()->ShowRightModel(SlideInDelay, nullptr);
    };
    // On the same side the old portrait has to leave first, and the picture is swapped between the
    // two slides. On the other side both move at once, and for the first line hadLine is false, so
    // the side that is not speaking goes without a slide.
    if (_talk->SameSide(line.left)) {
        if (line.left)
            view.HideLeftModel(true, enter);
        else
            view.HideRightModel(true, enter);
        return;
    }
    enter();
    if (line.left)
        view.HideRightModel(hadLine, nullptr);
    else
        view.HideLeftModel(hadLine, nullptr);
}

void TalkLinesScene::RefreshPortrait(const Line& line) {
    TalkV2ContentViewBinding* view = View();
    const Ref<RawImage> image = view ? (line.left ? view->leftModelImage : view->rightModelImage) : nullptr;
    if (!image || !line.tex)
        return;
    image->SetTexture(line.tex);
    SetActive(image, true);
}

// The bubble's wait depends on the case. The same speaker going on: none. The first line:
// FirstBubbleDelay. A later new speaker: BubbleHideDelay with the old bubble still up, then the
// same-side or the other-side delay, kept apart because on the same side one portrait leaves
// before the next enters.
Task<> TalkLinesScene::ContentRoutine(Line line, bool newPortrait, bool hadLine, bool sameSide) {
    TalkV2ContentViewBinding* view = View();
    if (!view)
        co_return;
    _talk->wordTextAnimFinished = false;
    SetActive(view->continuedIcon, false);
    SetActive(view->talkContentText, false);
    if (const auto picture = dynamic_cast<TalkV3ContentViewBinding*>(view))
        SetActive(picture->contentImage, false);
    // The tap hint belongs to the bubble: it goes while a new speaker's bubble is away and comes back with it.
    if (newPortrait && hadLine) {
        co_await Delay(BubbleHideDelay);
        SetActive(view->talkLayout, false);
        TalkWidgets::ShowTapHint(view->tapToContinue, false);
        co_await Delay(sameSide ? SameSideBubbleDelay : OtherSideBubbleDelay);
    } else if (newPortrait) {
        TalkWidgets::ShowTapHint(view->tapToContinue, false);
        co_await Delay(FirstBubbleDelay);
    }
    SetActive(view->talkLayout, true);
    TalkWidgets::ShowTapHint(view->tapToContinue, true);

    view->ShowNamePlates(line.left, NameKey(true, line), NameKey(false, line));
    if (line.contentId.empty())
        Log::Error("contentId not config");

    SetActive(view->talkContentText, true);
    if (const Ref<CommonStoryText> typewriter = GetOrAddTypewriter(view->talkContentText)) {
        typewriter->StopAnim();
        const Ref<TalkLinesScene> self = this;
        typewriter->PlayTextAnim(
            Translate(line.contentId), TypeInterval,
            [self] {
                if (self)
                    self->OnWordTextEnded();
            },
            TypeStep);
    }
    if (view->talkBgImageContainer) {
        Node& bubble = view->talkBgImageContainer->GetNode();
        // Mirrors the bubble for a right-hand line. x is set outright instead of multiplied, so
        // two right-hand lines in a row both give -1 and do not flip back; y is kept.
        bubble.SetLocalScale({line.left ? 1.0f : -1.0f, bubble.LocalScale().y});
    }
    SetActive(view->talkImage, line.type != TalkType::Think);
    SetActive(view->thinkImage, line.type == TalkType::Think);
}

void TalkLinesScene::OnWordTextEnded() {
    _talk->wordTextAnimFinished = true;
    TalkV2ContentViewBinding* view = View();
    if (view && !_blockWordsTextToContinue)
        SetActive(view->continuedIcon, true);
    if (IsLast())
        ShowFinishButton();
}

void TalkLinesScene::ShowFinishButton() {
    if (WaitsForFinishButton())
        View()->ShowFinishButton(_finishPlotButtonLocalId);
}

// V2

void PlotTalkV2::Describe(Fields& fields) {
    DescribeShared(fields);
    _speakers.Describe(fields);
    fields("talkData", _talkData)("viewBinding", _viewBinding)("Background", _background)("Studio", _studio);
}

// V2 knows only speech and thought, so its lines never reach the picture and voice-only branches.
// The values fill Line by position and must follow the order of its members.
TalkLinesScene::Line PlotTalkV2::LineAt(int index) const {
    const PlotTalkV2DataItem& item = _talkData[index];
    return {item.left,         item.isThink ? TalkType::Think : TalkType::Talk,
            item.contentId,    item.modelTex,
            item.modelTexSize, item.modelId,
            item.nameId,       item.audio};
}

void PlotTalkV2::RefreshPortrait(const Line& line) {
    const Ref<RawImage> image =
        _viewBinding ? (line.left ? _viewBinding->leftModelImage : _viewBinding->rightModelImage) : nullptr;
    if (!image)
        return;
    // A side that two speakers share shows only the one who speaks: a character laid in by the scene, or a picture.
    ShowSavedLook(image->GetNode(), line.modelId > 0, line.modelId);
    // A character takes precedence: with modelId 7 and a picture both given, the picture is
    // ignored, and the texture is cleared so the previous speaker's does not remain.
    if (line.modelId > 0) {
        image->SetTexture(nullptr);
        return SetActive(image, true);
    }
    if (!line.tex)
        return;
    image->SetTexture(line.tex);
    if (line.texSize != Vec2(0))
        image->GetNode().SetSize(line.texSize);
    if (const Ref<RectTransformSizeAdapter> adapter = image->GetComponent<RectTransformSizeAdapter>())
        adapter->Resize();
    SetActive(image, true);
}

REGISTER_COMPONENT(PlotTalkV2);

// V3

void PlotTalkV3::Describe(Fields& fields) {
    DescribeShared(fields);
    fields("talkData", _talkData)("viewBinding", _viewBinding);
}

// The 0 stands in modelId's place: a V3 line has no character, only a picture.
TalkLinesScene::Line PlotTalkV3::LineAt(int index) const {
    const PlotTalkV3DataItem& item = _talkData[index];
    return {item.left, item.type, item.contentId, item.tex, item.texSize, 0, item.nameId, item.audio};
}

void PlotTalkV3::SetupInitialStatus() {
    TalkLinesScene::SetupInitialStatus();
    if (!_viewBinding)
        return;
    SetActive(_viewBinding->contentImage, false);
    for (const Ref<Button>& button : {_viewBinding->btnSkip, _viewBinding->btnContinue}) {
        if (!button)
            continue;
        // Clears the handler of an earlier opening. Both buttons end the scene at once, whatever
        // line is showing and even when the scene waits for the finish button.
        button->onClick.DisconnectAll();
        button->onClick.Connect(this, [this] { OnPlotSceneFinished(); });
    }
}

REGISTER_COMPONENT(PlotTalkV3);

} // namespace GameLogic
