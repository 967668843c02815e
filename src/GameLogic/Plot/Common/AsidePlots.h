#pragma once

#include "GameLogic/Plot/Core/PlotSceneBase.h"
#include "Platform/Core/Signal.h"
#include "Platform/Core/Timer.h"

namespace Platform {
class Animator;
class AudioSource;
class Text;
} // namespace Platform

namespace GameLogic {

class CommonStoryText;

/// A block of narration: its text typed or set when it first shows, and a button label.
class AsideText : public Component {
public:
    /// True when the tap was spent on completing the text.
    bool ClickNextBtn();
    bool IsFinished() const { return _wordTextAnimFinished; }
    Ref<Platform::Text> TextWidget() const { return _text; }

    /// Told once the words are whole: typed to their end, completed by a tap, or set at once (also when there are
    /// none).
    Signal<> WordsShown;

    /// Fields: text, button, buttonText, audioSource, asideTextId, buttonTextId, textAnimOnStart, textAnimDuration.
    void Describe(Fields& fields) override;

protected:
    void OnStart() override;

private:
    void MarkFinished();

    Ref<Platform::Text> _text;
    Ref<Platform::Button> _button;
    Ref<Platform::Text> _buttonText;
    Ref<Platform::AudioSource> _audioSource;
    std::string _asideTextId;
    std::string _buttonTextId;
    bool _textAnimOnStart = false;
    float _textAnimDuration = 0;
    bool _wordTextAnimFinished = true;
    Ref<CommonStoryText> _commonStoryText;
};

/// Narration shown after a delay, with an optional sound. While its text types, a tap (or the time-out) only
/// completes it; a tap of a run of taps that was on its way as it came (`TapRun`) does nothing before its text shows.
/// The hint of its continue button comes `TapHintSeconds` after the words are whole.
class AsidePlot : public PlotSceneBack {
public:
    void OnPlotSceneFinished() override;

    /// Fields: Delay, DelayShowTarget, audio, audioDelay, and those of `PlotSceneBack`.
    void Describe(Fields& fields) override;

protected:
    void OnAwake() override;
    void OnStart() override;
    void OnDestroy() override;
    void ClickBtnEvent() override;

private:
    Task<> PlayAudio();
    /// Until the finger has rested from the taps that were on their way as the scene came.
    Task<> AwaitTheRunOnItsWay();
    Ref<AsideText> TargetText() const;

    float _delay = 0;
    Ref<Node> _delayShowTarget;
    std::string _audio;
    float _audioDelay = 0;
    Ref<Platform::AudioSource> _audioSource;
    Coroutine _audioRoutine;
    Timer _show;
    Timer _hint;
    bool _waitingToShow = false;
    bool _runOnItsWay = false;
};

/// One line of a `MultiAsidePlot`.
struct PlotAsideDataItem {
    Ref<Node> target;
    float delay = 0;
    float duration = 0;
    std::string contentId;

    /// Fields: target, delay, duration, contentId.
    void Describe(Fields& fields);
};

/// Narration lines in turn, each over its own picture; the scene ends after the last.
class MultiAsidePlot : public PlotSceneBack {
public:
    /// Fields: DataItems, asideText, and those of `PlotSceneBack`.
    void Describe(Fields& fields) override;

protected:
    void OnStart() override;

private:
    Task<> PlayLines();

    std::vector<PlotAsideDataItem> _dataItems;
    Ref<AsideText> _asideText;
    int _currentIndex = 0;
};

/// A black screen with one typed line.
class BlackPlot : public PlotSceneBase {
public:
    static constexpr float OpenBlackSeconds = 1;

    void SetLocalizationId(const std::string& localizationId);

    /// Fields: LocalizationId, ShowOpenBlack, WordText, BlackAnimator, MainContent, BlackContent, and those of
    /// `PlotSceneBase`.
    void Describe(Fields& fields) override;

protected:
    void OnStart() override { SetLocalizationId(_localizationId); }
    void OnTimeout() override;

private:
    std::string _localizationId;
    bool _showOpenBlack = false;
    Ref<Platform::Text> _wordText;
    Ref<Platform::Animator> _blackAnimator;
    Ref<Node> _mainContent;
    Ref<Node> _blackContent;
};

/// The typewriter on a text's node, added when it has none.
Ref<CommonStoryText> GetOrAddTypewriter(const Ref<Platform::Text>& text);

} // namespace GameLogic
