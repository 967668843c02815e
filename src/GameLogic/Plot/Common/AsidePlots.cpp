/*
 * Plays narration: a block of words typed or set at once, a scene that shows such a block after a
 * delay, a scene that runs through timed lines, and a black screen with one line. The typing is
 * left to a typewriter component on the text's node. In the delayed scene a tap leads to
 * OnPlotSceneFinished, which is spent on completing the words while they type and ends the scene
 * otherwise. The block's WordsShown signal starts the wait for the tap hint, so it has to be
 * connected before the block starts.
 */
#include "GameLogic/Plot/Common/AsidePlots.h"

#include "GameBase/StringUtils.h"
#include "GameLogic/Anim/AnimManager.h"
#include "GameLogic/Localization/LocalizationSet.h"
#include "GameLogic/Plot/Common/CommonStoryText.h"
#include "GameLogic/Plot/Common/TalkWidgets.h"
#include "GameLogic/Sound/SoundHelper.h"
#include "Platform/Animation/Animator.h"
#include "Platform/Audio/AudioSource.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/TapRun.h"
#include "Platform/Ui/Text.h"

namespace GameLogic {

Ref<CommonStoryText> GetOrAddTypewriter(const Ref<Text>& text) {
    return text ? text->GetNode().GetOrAddComponent<CommonStoryText>() : nullptr;
}

// AsideText

void AsideText::Describe(Fields& fields) {
    fields("text", _text)("button", _button)("buttonText", _buttonText)("audioSource", _audioSource);
    fields("asideTextId", _asideTextId)("buttonTextId", _buttonTextId);
    fields("textAnimOnStart", _textAnimOnStart)("textAnimDuration", _textAnimDuration);
}

void AsideText::OnStart() {
    if (StringUtils::IsBlank(_asideTextId) || !_text) {
        MarkFinished();
    } else {
        const std::string words = LocalizationSet::FormatStringByKey(_asideTextId);
        if (_textAnimOnStart) {
            // The flag starts out true, so a tap before this point finds no words to complete and
            // ends the scene. From here until the words are whole, a tap is spent on them.
            _wordTextAnimFinished = false;
            _commonStoryText = GetOrAddTypewriter(_text);
            const Ref<AsideText> self = this;
            // A tap that completed the words has told of them already.
            auto finished = [self] {
                if (self && !self->_wordTextAnimFinished)
                    self->MarkFinished();
            };
            // Without a duration the words come one character per step at the default interval of
            // 0.02 s, so the time grows with the length of the text.
            if (_textAnimDuration > 0)
                _commonStoryText->PlayTextAnimInDuration(words, _textAnimDuration, finished);
            else
                _commonStoryText->PlayTextAnim(words, CommonStoryText::DefaultInterval, finished, 1);
        } else {
            _text->SetText(words);
            MarkFinished();
        }
    }
    if (!StringUtils::IsBlank(_buttonTextId) && _buttonText)
        _buttonText->SetText(LocalizationSet::FormatStringByKey(_buttonTextId));
}

bool AsideText::ClickNextBtn() {
    if (_wordTextAnimFinished)
        return false;
    // Has to come before ShowText: the end action that follows it tests the flag, and would tell
    // WordsShown a second time if the flag were still false.
    MarkFinished();
    if (_commonStoryText)
        _commonStoryText->ShowText();
    return true;
}

void AsideText::MarkFinished() {
    // Set before the signal goes out, so that a listener asking IsFinished gets true.
    _wordTextAnimFinished = true;
    WordsShown();
}

// AsidePlot

void AsidePlot::Describe(Fields& fields) {
    PlotSceneBack::Describe(fields);
    fields("Delay", _delay)("DelayShowTarget", _delayShowTarget)("audio", _audio)("audioDelay", _audioDelay);
}

void AsidePlot::OnAwake() {
    // Listened to before the words can start, which they do when their node first shows.
    const Ref<AsideText> text = TargetText();
    // Without both a block and a continue button there is no hint to time, and taps take the base
    // class's path in ClickBtnEvent.
    if (!text || !_manualContinue)
        return;
    TalkWidgets::ShowTapHint(_manualContinue, false);
    text->WordsShown.Connect(this, [this] {
        _hint = Timer::After(this, TalkWidgets::TapHintSeconds,
                             [this] { TalkWidgets::ShowTapHint(_manualContinue, true); });
    });
}

void AsidePlot::OnStart() {
    // Inactive children are searched too, so a source under a node that starts hidden is found.
    _audioSource = GetNode().GetComponentInChildren<AudioSource>(Inactive::Include);
    // Takes both a delay and a target. Otherwise the target stays as it was laid out and no tap is
    // held back.
    if (_delay > 0 && _delayShowTarget) {
        _delayShowTarget->SetActive(false);
        _waitingToShow = true;
        _show = Timer::After(this, _delay, [this] {
            _waitingToShow = false;
            _delayShowTarget->SetActive(true);
        });
        Coroutine::Start(this, AwaitTheRunOnItsWay());
    }
    _audioRoutine = Coroutine::Start(this, PlayAudio());
    // The base class's OnStart is not called from here, so the continue button is bound
    // explicitly.
    OnBindManualContinue();
}

void AsidePlot::OnDestroy() {
    _audioRoutine.Stop();
    _show.Cancel();
    _hint.Cancel();
}

Task<> AsidePlot::PlayAudio() {
    if (!_audioSource || _audio.empty())
        co_return;
    if (_audioDelay > 0)
        co_await Delay(_audioDelay);
    _audioSource->SetClip(_audio);
    _audioSource->Play();
}

Task<> AsidePlot::AwaitTheRunOnItsWay() {
    _runOnItsWay = true;
    co_await TapRun::UntilOver(0);
    _runOnItsWay = false;
}

Ref<AsideText> AsidePlot::TargetText() const {
    return _delayShowTarget ? _delayShowTarget->GetComponent<AsideText>() : nullptr;
}

void AsidePlot::ClickBtnEvent() {
    // With a delay of 2 s, a tap at 0.1 s that belongs to a run still under way is dropped. One at
    // 1 s, after the finger has rested, ends the scene, because the block has not started and its
    // finished flag is still true.
    const bool hasWords = TargetText() && _manualContinue;
    // A tap of a run that was on its way as the scene came, such as the second of two quick taps meant for the scene
    // before, would end it before its words show, unread, and is not taken. Once the finger has rested, a tap ends the
    // scene, as any tap ends one without words.
    if (hasWords && _waitingToShow && _runOnItsWay)
        return;
    if (hasWords) {
        // This branch does not pass through the base class's ClickBtnEvent, so the click sound is
        // played here.
        SoundHelper::PlayIconClick();
        OnPlotSceneFinished();
    } else {
        PlotSceneBack::ClickBtnEvent();
    }
}

// While the words type, a call only completes them and the scene stays open; a further call finds
// them finished and goes on to the base class. A caller that must end the scene cannot count on
// one call.
void AsidePlot::OnPlotSceneFinished() {
    if (const Ref<AsideText> text = TargetText(); text && _manualContinue && text->ClickNextBtn())
        return;
    PlotSceneBack::OnPlotSceneFinished();
}

// MultiAsidePlot

void PlotAsideDataItem::Describe(Fields& fields) {
    fields("target", target)("delay", delay)("duration", duration)("contentId", contentId);
}

void MultiAsidePlot::Describe(Fields& fields) {
    PlotSceneBack::Describe(fields);
    fields("DataItems", _dataItems)("asideText", _asideText);
}

void MultiAsidePlot::OnStart() {
    // Replaces the continue button's binding: the lines run by their own times.
    _currentIndex = 0;
    Coroutine::Start(this, PlayLines());
}

Task<> MultiAsidePlot::PlayLines() {
    for (; _currentIndex < static_cast<int>(_dataItems.size()); ++_currentIndex) {
        // A copy, so that the line does not depend on a reference into the vector across the waits
        // below.
        const PlotAsideDataItem item = _dataItems[_currentIndex];
        // Hiding every target before showing this line's own lets several lines share one picture,
        // which ends up active. A line without a target leaves them all hidden.
        for (const PlotAsideDataItem& other : _dataItems) {
            if (other.target)
                other.target->SetActive(false);
        }
        if (item.target)
            item.target->SetActive(true);
        // The block stays hidden during the delay, so the previous line's words do not stand over
        // the new picture.
        if (_asideText)
            _asideText->GetNode().SetActive(false);
        if (item.delay > 0)
            co_await Delay(item.delay);
        if (_asideText) {
            _asideText->GetNode().SetActive(true);
            // The block's first typewriter; one on its text when the block has none. A line whose time ran out while
            // it typed goes on typing, and the next line's words, asked for meanwhile, are not taken.
            Ref<CommonStoryText> typewriter = _asideText->GetNode().GetComponentInChildren<CommonStoryText>();
            if (!typewriter)
                typewriter = GetOrAddTypewriter(_asideText->TextWidget());
            if (typewriter) {
                typewriter->PlayTextAnim(LocalizationSet::FormatStringByKey(item.contentId),
                                         CommonStoryText::DefaultInterval, {}, 1);
            }
        }
        // The duration counts from the start of the typing, not from its end: with a delay of 1
        // and a duration of 3, the words start 1 s into the line and the next line follows after
        // about 4 s.
        if (item.duration > 0)
            co_await Delay(item.duration);
        // Gives every line at least one frame, even when its delay and duration are both 0.
        co_await NextFrame();
    }
    OnPlotSceneFinished();
}

// BlackPlot

void BlackPlot::Describe(Fields& fields) {
    PlotSceneBase::Describe(fields);
    fields("LocalizationId", _localizationId)("ShowOpenBlack", _showOpenBlack)("WordText", _wordText);
    fields("BlackAnimator", _blackAnimator)("MainContent", _mainContent)("BlackContent", _blackContent);
}

void BlackPlot::SetLocalizationId(const std::string& localizationId) {
    // An empty id leaves the text as it stands. The typing below has no end action, so its end
    // does not finish the scene.
    if (localizationId.empty() || !_wordText)
        return;
    GetOrAddTypewriter(_wordText)->PlayTextAnim(LocalizationSet::FormatStringByKey(localizationId),
                                                CommonStoryText::DefaultInterval, {}, 1);
}

void BlackPlot::OnTimeout() {
    if (!_showOpenBlack)
        return OnPlotSceneFinished();
    if (_mainContent)
        _mainContent->SetActive(false);
    if (_blackContent)
        _blackContent->SetActive(true);
    AnimManager::PlayAnimator(_blackAnimator, "open_black");
    // The scene ends a fixed 1 s after the time-out, whatever the length of the animation.
    Timer::After(this, OpenBlackSeconds, [this] { OnPlotSceneFinished(); });
}

REGISTER_COMPONENT(AsideText);
REGISTER_COMPONENT(AsidePlot);
REGISTER_COMPONENT(MultiAsidePlot);
REGISTER_COMPONENT(BlackPlot);

} // namespace GameLogic
