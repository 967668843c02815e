#pragma once

#include "GameLogic/Plot/Common/PlotStoryboard.h"
#include "GameLogic/Plot/Common/TalkWidgets.h"
#include "GameLogic/Plot/Core/PlotSceneBase.h"
#include "Platform/Render/Sprite.h"

namespace Platform {
class AudioSource;
class Image;
class Text;
} // namespace Platform

namespace GameLogic {

class CommonStoryText;

/// One line of a V5 talk. A `modelId` above 0 shows that character (`TbHumanModel`); `modelTexSize` is not read.
struct PlotTalkV5DataItem : TalkLineData {
    /// Changes nothing on screen; only its storyboard plays.
    bool jump = false;
    std::vector<StoryboardData> StoryboardDataList;
    /// Before a new speaker's block slides in.
    float delay = 0;
    /// From the start of typing to the voice.
    float audioDelay = 0;
    /// The manual button instead of the full-screen continue button.
    bool manualBtn = false;
    std::string btnLocalId;

    void Describe(Fields& fields);
};

/// The widgets of a V5 talk. It sits on the block that slides: portraits, name plates and the bubble.
class TalkV5ContentViewBinding : public TalkViewBinding {
public:
    static constexpr float ModelAnimMoveDistance = 1300;

    /// Anchored at the middle and as large as the screen, whatever holds it.
    void SetAnchors();

    /// Fields: the widgets, named as they are here.
    void Describe(Fields& fields) override;

    Ref<Node> contentRoot;
    Ref<Node> leftTalkImage, leftThinkImage, rightTalkImage, rightThinkImage;
    Ref<Node> leftModelRoot, rightModelRoot;
    Ref<Platform::Image> blackCover;

private:
    void KeepRestPositions() override;
    void ShowModel(bool left, float delay, std::function<void()> onAnimComplete) override;
    void HideModel(bool left, bool animate, std::function<void()> onAnimComplete) override;

    float _initPosX = 0;
};

/// The richest talk: portraits that are pictures or characters, a storyboard before a line, black fades at the start
/// and the end, lines that only wait, a per-line button, and a hand-over to a picture level between lines.
class PlotTalkV5 : public PlotSceneBack {
public:
    static constexpr float BlackFadeSeconds = 0.8f;
    static constexpr float SlideInDelay = 0.3f;
    static constexpr int TypeStep = 2;
    /// A picture without words is looked at before anything asks for a tap: its hint comes this much later.
    static constexpr float WordlessHintSeconds = TalkWidgets::TapHintSeconds;

    void OnOpen() override;
    void OnPlotSceneFinished() override;

    const std::vector<PlotTalkV5DataItem>& TalkData() const { return _talkData; }
    int CurrentIndex() const { return _talk->currentIndex; }
    bool LineShown() const { return _talk->wordTextAnimFinished; }
    Ref<TalkV5ContentViewBinding> ViewBinding() const { return _viewBinding; }

    /// Fields: those of the data model, and of `PlotSceneBack`.
    void Describe(Fields& fields) override;

protected:
    void OnBindManualContinue() override;

private:
    void Update() override;
    void InitialState();
    void StartTalk();
    void PlayNextTalk();
    void ShowTalkContentFunc(const PlotTalkV5DataItem& line);
    void ShowTalkContent(const PlotTalkV5DataItem& line);
    void PortraitStep(const PlotTalkV5DataItem& line);
    Task<> EntryRoutine(PlotTalkV5DataItem line);
    void RefreshPortrait(const PlotTalkV5DataItem& line);
    void AfterTalkIn(const PlotTalkV5DataItem& line);
    Task<> VoiceRoutine(std::string clip, float audioDelay);
    void OnWordTextEnded();
    void BindTapToContinueFunc(bool stopTextRun);
    void ContinueHandler(bool stopTextRun);
    void SetContinue(bool stopTextRun);
    void SetContinueEnabled(bool enabled);
    void ShowTapHint(bool shown);
    /// The box slides away or is taken away; its hint goes with it.
    void BoxLeaves();
    void PaintMiniStartEvent();
    void PaintMiniEndEvent(const std::string& animName, bool isLoop, bool toNext);
    bool WaitsForFinishButton() const;
    bool IsLast() const { return _talk->currentIndex >= static_cast<int>(_talkData.size()); }
    Ref<CommonStoryText> Typewriter() const;

    bool _showBlackCoverWhenStart = false;
    bool _showBlackCoverWhenEnd = false;
    std::vector<PlotTalkV5DataItem> _talkData;
    TalkSpeakers _speakers;
    Ref<TalkV5ContentViewBinding> _viewBinding;
    bool _blockWordsTextToContinue = false;
    bool _waitFinishPlotButtonClick = false;
    std::string _finishPlotButtonLocalId;
    Ref<PlotStoryboard> _plotStoryboard;
    bool _useUndertake = false;

    struct Talk : TalkProgress {
        /// The voice and the portrait's entrance of the line.
        Coroutine videoCoroutine, avatarCoroutine;
        /// The next line once a picture level's pose has played.
        Timer paintMiniFinish;
        /// The tap hint of a picture without words.
        Timer tapHint;
        /// The talk going on once the storyboard has hidden itself.
        Timer afterPictures;
        /// The talk box stands where it rests with its line in it: not before the first line has slid in, nor while a
        /// new speaker's box slides out and in, nor while a picture level has taken it away. The tap hint belongs to
        /// the box, so it shows only then.
        bool boxStands = false;
        /// The end has been asked for, and may be fading to black.
        bool finishing = false;
    };
    PerOpening<Talk> _talk{this};
};

} // namespace GameLogic
