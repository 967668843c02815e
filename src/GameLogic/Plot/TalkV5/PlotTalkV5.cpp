/*
 * Runs a talk line by line: a line may play a storyboard, slide its speaker's block in, type its
 * text and start a voice, then it waits for a tap. PlayNextTalk shows the line at the current
 * index and moves the index past it, so afterwards the line on show is the index minus one. Taps
 * pass through BindTapToContinueFunc, which hides the storyboard, to ContinueHandler, which
 * completes the typing or calls PlayNextTalk again. Progress is kept in the per-opening _talk, and
 * the callbacks given to the storyboard, the slides and the event hold a Ref that they test before
 * use.
 */
#include "GameLogic/Plot/TalkV5/PlotTalkV5.h"

#include "GameLogic/Dressing/Human/HumanClipper.h"
#include "GameLogic/Framework/UIExtension/UIExtension.h"
#include "GameLogic/Plot/Common/AsidePlots.h"
#include "GameLogic/Plot/Common/CommonStoryText.h"
#include "GameLogic/Plot/Common/SimplePlots.h"
#include "GameLogic/Plot/Common/TalkWidgets.h"
#include "GameLogic/Sound/SoundHelper.h"
#include "GameMain/Constant.h"
#include "GameProto/Config/TableMgr.h"
#include "GameProto/GenConfig/TbHumanModel.h"
#include "Platform/Audio/AudioSource.h"
#include "Platform/Core/Log.h"
#include "Platform/Render/Camera.h"
#include "Platform/Scene/Templates.h"
#include "Platform/Tween/Tweens.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/Text.h"

namespace GameLogic {
namespace {

// A component that is switched on under a parent that is off counts as hidden, and so does a null
// one.
template <class T>
bool IsShown(const Ref<T>& component) {
    return component && component->GetNode().ActiveInHierarchy();
}

} // namespace

using namespace TalkWidgets;

void PlotTalkV5DataItem::Describe(Fields& fields) {
    DescribeLine(fields);
    fields("jump", jump)("StoryboardDataList", StoryboardDataList)("delay", delay)("audioDelay", audioDelay);
    fields("manualBtn", manualBtn)("btnLocalId", btnLocalId);
}

// The view

void TalkV5ContentViewBinding::Describe(Fields& fields) {
    DescribeShared(fields);
    fields("contentRoot", contentRoot);
    fields("leftTalkImage", leftTalkImage)("leftThinkImage", leftThinkImage);
    fields("rightTalkImage", rightTalkImage)("rightThinkImage", rightThinkImage);
    fields("leftModelRoot", leftModelRoot)("rightModelRoot", rightModelRoot)("blackCover", blackCover);
}

// The slides move the block, so its resting x is read here and both slides work from the kept
// value.
void TalkV5ContentViewBinding::KeepRestPositions() {
    _initPosX = GetNode().LocalPosition().x;
}

void TalkV5ContentViewBinding::SetAnchors() {
    Node& node = GetNode();
    node.SetAnchors(Vec2(0.5f), Vec2(0.5f));
    node.SetSize(Screen::Size());
}

// One block carries both sides, so the other side's portrait is hidden before it moves. With a
// rest x of 100, a left speaker starts at -1200 and a right one at 1400, and both end at 100.
void TalkV5ContentViewBinding::ShowModel(bool left, float delay, std::function<void()> onAnimComplete) {
    SetActive(left ? rightModel : leftModel, false);
    const Ref<Node> root = contentRoot ? contentRoot : Ref<Node>(GetNode());
    const float from = _initPosX + (left ? -ModelAnimMoveDistance : ModelAnimMoveDistance);
    TalkWidgets::SlideIn(this, root, from, _initPosX, ModelAnimDuration, delay, left ? leftModel : rightModel,
                         talkContentText, std::move(onAnimComplete));
}

void TalkV5ContentViewBinding::HideModel(bool left, bool animate, std::function<void()> onAnimComplete) {
    const Ref<Node> root = contentRoot ? contentRoot : Ref<Node>(GetNode());
    const float to = _initPosX + (left ? -ModelAnimMoveDistance : ModelAnimMoveDistance);
    TalkWidgets::SlideOut(this, root, to, ModelAnimDuration, animate, left ? leftModel : rightModel,
                          std::move(onAnimComplete));
}

REGISTER_COMPONENT(TalkV5ContentViewBinding);

// The scene

void PlotTalkV5::Describe(Fields& fields) {
    PlotSceneBack::Describe(fields);
    fields("ShowBlackCoverWhenStart", _showBlackCoverWhenStart)("ShowBlackCoverWhenEnd", _showBlackCoverWhenEnd);
    _speakers.Describe(fields);
    fields("talkData", _talkData)("viewBinding", _viewBinding)("blockWordsTextToContinue", _blockWordsTextToContinue);
    fields("waitFinishPlotButtonClick", _waitFinishPlotButtonClick);
    fields("finishPlotButtonLocalId", _finishPlotButtonLocalId)("_plotStoryboard", _plotStoryboard);
    fields("useUndertake", _useUndertake);
}

void PlotTalkV5::OnBindManualContinue() {
    // The manual button goes on even while the line types.
    if (_manualContinue)
        _manualContinue->onClick.Connect(this, [this] { BindTapToContinueFunc(false); });
}

void PlotTalkV5::OnOpen() {
    Init();
    InitialState();
    const bool ready = Ready(*this, _viewBinding.Get());
    _talk->delayInit = !ready;
    if (ready)
        StartTalk();
}

void PlotTalkV5::Update() {
    // An unset delayInit counts as not waiting, so an update before OnOpen has decided starts
    // nothing. The flag is cleared before StartTalk so that the next update does not start the
    // talk again.
    if (_talk->delayInit.value_or(false) && Ready(*this, _viewBinding.Get())) {
        _talk->delayInit = false;
        StartTalk();
    }
}

Ref<CommonStoryText> PlotTalkV5::Typewriter() const {
    return _viewBinding ? GetOrAddTypewriter(_viewBinding->talkContentText) : nullptr;
}

// The flag alone is not enough: PlayNextTalk does not end the scene while this holds, so without a
// button the talk could not finish. A true result also tells callers that _viewBinding is not
// null.
bool PlotTalkV5::WaitsForFinishButton() const {
    return _waitFinishPlotButtonClick && _viewBinding && _viewBinding->finishPlotButton;
}

void PlotTalkV5::InitialState() {
    if (!_viewBinding)
        return;
    TalkV5ContentViewBinding& view = *_viewBinding;
    SetActive(view.leftModelRoot, false);
    SetActive(view.rightModelRoot, false);
    const auto onTapBubble = [this] {
        if (_viewBinding)
            _viewBinding->TapBubble(_talk->wordTextAnimFinished, _blockWordsTextToContinue);
    };
    std::function<void()> onFinish;
    if (WaitsForFinishButton()) {
        onFinish = [this] {
            SoundHelper::PlayIconClick();
            OnPlotSceneFinished();
        };
    }
    view.SetupInitialStatus(this, &_speakers, onTapBubble, std::move(onFinish));
    // Nothing stands yet: the hint waits for the first box.
    ShowTapHint(false);
}

void PlotTalkV5::StartTalk() {
    if (!_viewBinding)
        return PlayNextTalk();
    _viewBinding->OnOpen();
    if (const Ref<Image> cover = _viewBinding->blackCover) {
        SetActive(cover, _showBlackCoverWhenStart);
        // The fade does not hold the talk up: the first line is asked for at once, while the cover
        // is still clearing.
        if (_showBlackCoverWhenStart) {
            cover->SetAlpha(1);
            Tweens::Value(this, 1.0f, 0.0f, BlackFadeSeconds, [cover](float alpha) {
                cover->SetAlpha(alpha);
            }).OnComplete([cover] { SetActive(cover, false); });
        }
    }
    PlayNextTalk();
}

void PlotTalkV5::PlayNextTalk() {
    // A pose timer still pending from the line before would call this method again and skip a
    // line.
    _talk->paintMiniFinish.Cancel();
    if (IsLast()) {
        if (!WaitsForFinishButton())
            OnPlotSceneFinished();
        return;
    }
    const int index = _talk->currentIndex;
    const PlotTalkV5DataItem& line = _talkData[index];
    ShowTalkContentFunc(line);
    SetContinue(true);
    const Ref<PlotTalkV5> self = this;
    // Listeners get the index of the line on show, so this comes before the increment. The first
    // callback takes the box away for a picture level; the second plays a pose and may go on to
    // the next line.
    GameEvent::Send(
        Events::ScrewPaintMiniEvent, index,
        [self] {
            if (self)
                self->PaintMiniStartEvent();
        },
        [self](const std::string& animName, bool isLoop, bool toNext) {
            if (self)
                self->PaintMiniEndEvent(animName, isLoop, toNext);
        });
    // From here on IsLast speaks of the line on show. With two lines the index is 2 while the
    // second one types, so IsLast is true when its typing ends.
    ++_talk->currentIndex;
    // A last line that only waits types nothing, so the finish button would never be offered.
    if (line.jump && IsLast() && WaitsForFinishButton())
        _viewBinding->ShowFinishButton(_finishPlotButtonLocalId);
}

void PlotTalkV5::SetContinue(bool stopTextRun) {
    if (!_viewBinding || !_viewBinding->tapToContinue)
        return;
    // A line reached through the pose timer still has the previous handler connected, and two
    // handlers would make one tap act twice.
    _viewBinding->tapToContinue->onClick.DisconnectAll();
    _viewBinding->tapToContinue->onClick.Connect(this, [this, stopTextRun] { BindTapToContinueFunc(stopTextRun); });
}

void PlotTalkV5::SetContinueEnabled(bool enabled) {
    if (!_viewBinding || !_viewBinding->tapToContinue)
        return;
    _viewBinding->tapToContinue->SetEnabled(enabled);
    // Its hint says that a tap goes on, so it shows only while one does: not while a picture or a pose takes over,
    // and not before the box that it belongs to stands.
    _talk->tapHint.Cancel();
    ShowTapHint(enabled && _talk->boxStands);
}

void PlotTalkV5::ShowTapHint(bool shown) {
    if (!_viewBinding || !_viewBinding->tapToContinue)
        return;
    const Node& button = _viewBinding->tapToContinue->GetNode();
    // This method hides the hint itself, so the search must include inactive nodes or the hint
    // could not be found to show it again.
    if (const Ref<Text> hint = button.GetComponentInChildren<Text>(Inactive::Include))
        hint->GetNode().SetActive(shown);
}

// With a storyboard, even a line without pictures goes through it: the box is hidden and the
// full-screen button is off until the storyboard calls back, and only then does the text follow.
void PlotTalkV5::ShowTalkContentFunc(const PlotTalkV5DataItem& line) {
    if (!_plotStoryboard)
        return ShowTalkContent(line);
    if (_viewBinding)
        SetActive(_viewBinding->talkLayout, false);
    BoxLeaves();
    SetContinueEnabled(false);
    const Ref<PlotTalkV5> self = this;
    _plotStoryboard->ShowStoryboard(line.StoryboardDataList, [self, line] {
        if (!self)
            return;
        // This must come before the timer is set, because it cancels tapHint. A line with words
        // needs no timer here; AfterTalkIn shows its hint once the box stands.
        self->SetContinueEnabled(true);
        if (line.jump && !line.StoryboardDataList.empty() && self->_viewBinding && self->_viewBinding->tapToContinue) {
            self->ShowTapHint(false);
            self->_talk->tapHint = Timer::After(self->Opening(), WordlessHintSeconds, [self] {
                if (self)
                    self->ShowTapHint(true);
            });
        }
        self->ShowTalkContent(line);
    });
}

void PlotTalkV5::ShowTalkContent(const PlotTalkV5DataItem& line) {
    // A wordless line returns before wordTextAnimFinished is reset. After a spoken line that was
    // typed to its end the flag is still true, which lets BindTapToContinueFunc hide this line's
    // storyboard on a tap.
    if (line.jump || !_viewBinding)
        return;
    TalkV5ContentViewBinding& view = *_viewBinding;
    _talk->wordTextAnimFinished = false;
    SetActive(view.continuedIcon, false);
    SetActive(view.talkContentText, false);

    view.ShowNamePlates(line.left, _speakers.NameKey(true, line.nameId), _speakers.NameKey(false, line.nameId));
    if (line.contentId.empty())
        Log::Warning("contentId not config");
    Typewriter();
    SetActive(view.leftTalkImage, line.left && !line.isThink);
    SetActive(view.leftThinkImage, line.left && line.isThink);
    SetActive(view.rightTalkImage, !line.left && !line.isThink);
    SetActive(view.rightThinkImage, !line.left && line.isThink);

    // PortraitStep compares the line with the speaker remembered last, so Remember must come after
    // it, or the line would be compared with itself.
    PortraitStep(line);
    _talk->Remember(line.left, line.nameId);
}

// The same speaker keeps the box and only has the portrait refreshed, the first line slides in,
// and a new speaker waits until the previous side has slid out. All three ways lead to
// AfterTalkIn, which starts the typing.
void PlotTalkV5::PortraitStep(const PlotTalkV5DataItem& line) {
    TalkV5ContentViewBinding& view = *_viewBinding;
    SetActive(_manualContinue, false);
    if (!_talk->NeedsNewPortrait(line.left, line.nameId)) {
        RefreshPortrait(line);
        // No slide runs here, so the box that a storyboard hid and the text that ShowTalkContent
        // hid are switched back on directly.
        SetActive(view.talkLayout, true);
        SetActive(view.talkContentText, true);
        return AfterTalkIn(line);
    }
    BoxLeaves();
    if (!_talk->HadLine()) {
        _talk->avatarCoroutine = Coroutine::Start(Opening(), EntryRoutine(line));
        return;
    }
    const Ref<PlotTalkV5> self = this;
    auto enter = [self, line] {
        if (self)
            self->_talk->avatarCoroutine = Coroutine::Start(self->Opening(), self->EntryRoutine(line));
    };
    // The side that leaves is the previous line's, not this one's, and it is known only after a
    // first line, hence the HadLine test above.
    if (*_talk->isLastModelLeft)
        view.HideLeftModel(true, enter);
    else
        view.HideRightModel(true, enter);
}

// Takes the line by value, since the coroutine goes on after its caller has returned. The line's
// own delay passes before the box and portrait change; SlideInDelay then comes on top of it.
Task<> PlotTalkV5::EntryRoutine(PlotTalkV5DataItem line) {
    if (line.delay > 0)
        co_await Delay(line.delay);
    TalkV5ContentViewBinding& view = *_viewBinding;
    SetActive(view.talkLayout, true);
    RefreshPortrait(line);
    const Ref<PlotTalkV5> self = this;
    auto arrived = [self, line] {
        if (self)
            self->AfterTalkIn(line);
    };
    if (line.left)
        view.ShowLeftModel(SlideInDelay, arrived);
    else
        view.ShowRightModel(SlideInDelay, arrived);
}

// Without a modelId the line's picture is shown. With one its character is shown, except under
// _useUndertake, where the picture node appears with the texture it already has.
void PlotTalkV5::RefreshPortrait(const PlotTalkV5DataItem& line) {
    TalkV5ContentViewBinding& view = *_viewBinding;
    const Ref<RawImage> image = line.left ? view.leftModelImage : view.rightModelImage;
    const Ref<Node> root = line.left ? view.leftModelRoot : view.rightModelRoot;
    const auto showTexture = [&] {
        // Without a texture the side is left as it stands.
        if (!line.modelTex || !image)
            return;
        image->SetTexture(line.modelTex);
        SetActive(image, true);
        SetActive(root, false);
    };
    if (line.modelId > 0) {
        if (_useUndertake) {
            SetActive(image, true);
            SetActive(root, false);
            return;
        }
        const Ref<HumanClipper> view = root ? root->GetComponentInChildren<HumanClipper>() : nullptr;
        // A character with the same id is kept: two lines in a row with modelId 7 build it once,
        // and a change to a valid 8 replaces it.
        if (root && !(view && view->HumanId() == line.modelId)) {
            const DRHumanModel* model = TableMgr::Table().TbHumanModel().GetOrDefault(line.modelId);
            if (!model || model->UIPrefab.empty() || !Templates::Exists(model->UIPrefab)) {
                // The line goes on with the side's picture rather than stopping before it types.
                Log::Error("PlotTalkV5: the character {} has no portrait to show; the picture stays", line.modelId);
                return showTexture();
            }
            // Reached only with a prefab that exists, so a bad id destroys nothing. The old
            // children go before the new character is added under the same root.
            for (const Ref<Node>& child : root->Children())
                child->DestroyImmediate();
            const Ref<Node> character = Templates::Instantiate(model->UIPrefab, root);
            character->SetLocalRotation(0);
            character->SetLocalScale(1);
        }
        SetActive(image, false);
        SetActive(root, true);
        return;
    }
    showTexture();
}

// The box has arrived, and one of the two buttons is offered. Without a _manualContinue the line's
// manualBtn is ignored and the full-screen button stays.
void PlotTalkV5::AfterTalkIn(const PlotTalkV5DataItem& line) {
    TalkV5ContentViewBinding& view = *_viewBinding;
    bool manualShown = false;
    if (_manualContinue) {
        manualShown = line.manualBtn;
        SetActive(_manualContinue, manualShown);
        if (manualShown && !line.btnLocalId.empty()) {
            if (const Ref<Text> label = _manualContinue->GetNode().GetComponentInChildren<Text>())
                label->SetText(Translate(line.btnLocalId));
        }
    }
    SetActive(view.tapToContinue, !manualShown);
    _talk->boxStands = true;
    // The hint follows the button's present state, because a picture level may have disabled the
    // button while the box was sliding in.
    if (view.tapToContinue)
        ShowTapHint(view.tapToContinue->Enabled());
    if (const Ref<CommonStoryText> typewriter = Typewriter()) {
        // A line left typing by the manual button gives way to this one.
        typewriter->StopAnim();
        const Ref<PlotTalkV5> self = this;
        typewriter->PlayTextAnim(
            Translate(line.contentId), CommonStoryText::DefaultInterval,
            [self] {
                if (self)
                    self->OnWordTextEnded();
            },
            TypeStep);
    }
    _talk->videoCoroutine = Coroutine::Start(Opening(), VoiceRoutine(line.audio, line.audioDelay));
}

// An empty clip takes the same path at least a frame later, so it replaces the previous line's
// clip in the source.
Task<> PlotTalkV5::VoiceRoutine(std::string clip, float audioDelay) {
    if (clip.empty())
        co_await NextFrame();
    if (audioDelay > 0)
        co_await Delay(audioDelay);
    if (_viewBinding && _viewBinding->audioSource) {
        _viewBinding->audioSource->SetClip(clip);
        _viewBinding->audioSource->Play();
    }
}

// The index has already moved past this line, so IsLast asks whether the line just typed was the
// last.
void PlotTalkV5::OnWordTextEnded() {
    _talk->wordTextAnimFinished = true;
    if (_viewBinding)
        SetActive(_viewBinding->continuedIcon, !_blockWordsTextToContinue);
    if (IsLast() && WaitsForFinishButton())
        _viewBinding->ShowFinishButton(_finishPlotButtonLocalId);
}

// The full-screen button passes true, so a tap during typing completes the line; the manual one
// passes false and goes on. The storyboard is hidden here only once the text is out.
void PlotTalkV5::BindTapToContinueFunc(bool stopTextRun) {
    if (_talk->wordTextAnimFinished && _plotStoryboard && _plotStoryboard->GetNode().ActiveInHierarchy()) {
        // A tap while the pictures leave would ask for the hiding a second time, so the button is
        // off until the talk goes on.
        SetContinueEnabled(false);
        const Ref<PlotTalkV5> self = this;
        _plotStoryboard->HideStoryboard([self, stopTextRun] {
            if (!self)
                return;
            // The storyboard's tween has hidden it. The next line's pictures, were they asked for in that tween, would
            // first move in the frame after, with the talk box hidden for them in this one: for a line without
            // pictures of its own the box would blink off between two lines of one speaker. The talk goes on where
            // timers run, before the tweens, so that the next line's pictures move in the frame that asks for them.
            self->_talk->afterPictures = Timer::NextFrame(self->Opening(), [self, stopTextRun] {
                if (!self)
                    return;
                self->SetContinueEnabled(true);
                self->ContinueHandler(stopTextRun);
            });
        });
        return;
    }
    ContinueHandler(stopTextRun);
}

void PlotTalkV5::ContinueHandler(bool stopTextRun) {
    if (!_viewBinding)
        return;
    const bool textShown = IsShown(_viewBinding->talkContentText);
    if (textShown) {
        SoundHelper::PlayIconClick();
        if (stopTextRun && !_talk->wordTextAnimFinished) {
            Log::Info("跳过打字机");
            if (const Ref<CommonStoryText> typewriter = Typewriter())
                typewriter->ShowText();
            return;
        }
    } else {
        // With no text on show, going on is allowed only from a wordless line in a scene with a
        // storyboard. With currentIndex 3 the line on show is index 2; if it has words, its box is
        // still on the way and going on would skip them.
        if (!_plotStoryboard)
            return;
        const int before = _talk->currentIndex - 1;
        if (before >= 0 && before < static_cast<int>(_talkData.size()) && !_talkData[before].jump)
            return;
    }
    // Disconnected first, so that a further tap cannot skip ahead; PlayNextTalk connects it again
    // unless the lines have run out.
    if (_viewBinding->tapToContinue)
        _viewBinding->tapToContinue->onClick.DisconnectAll();
    PlayNextTalk();
}

// A picture level takes the screen: portraits, box and hint go, and the button is off. The timer
// in PaintMiniEndEvent turns it on again.
void PlotTalkV5::PaintMiniStartEvent() {
    if (!_viewBinding)
        return;
    SetActive(_viewBinding->leftModel, false);
    SetActive(_viewBinding->rightModel, false);
    SetActive(_viewBinding->talkLayout, false);
    BoxLeaves();
    SetContinueEnabled(false);
}

void PlotTalkV5::BoxLeaves() {
    _talk->boxStands = false;
    ShowTapHint(false);
}

// The pose's length is the wait before the next line: a pose of 1.5 seconds moves the talk on
// after 1.5 seconds. Without toNext only the pose plays.
void PlotTalkV5::PaintMiniEndEvent(const std::string& animName, bool isLoop, bool toNext) {
    const float length = PlayPlotAnimation(GetNode(), animName, isLoop, PoseTaker::FirstWithIt);
    if (!toNext)
        return;
    _talk->paintMiniFinish = Timer::After(Opening(), length, [this] {
        PlayNextTalk();
        SetContinueEnabled(true);
    });
}

void PlotTalkV5::OnPlotSceneFinished() {
    // The first request wins. A second one during the 0.8 second fade would start another fade and
    // finish the scene twice.
    if (std::exchange(_talk->finishing, true))
        return;
    const Ref<Image> cover = _viewBinding ? _viewBinding->blackCover : nullptr;
    if (cover)
        SetActive(cover, _showBlackCoverWhenEnd);
    if (!cover || !_showBlackCoverWhenEnd)
        return PlotSceneBack::OnPlotSceneFinished();
    // The cover has just been switched on, so it is made clear before the tween's first step, or
    // it could flash black. The base class ends the scene only once the fade is complete.
    cover->SetAlpha(0);
    Tweens::Value(this, 0.0f, 1.0f, BlackFadeSeconds, [cover](float alpha) {
        cover->SetAlpha(alpha);
    }).OnComplete([this] { PlotSceneBack::OnPlotSceneFinished(); });
}

REGISTER_COMPONENT(PlotTalkV5);

} // namespace GameLogic
