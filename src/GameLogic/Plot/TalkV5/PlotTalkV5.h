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

/// One line of a V5 talk.
struct PlotTalkV5DataItem {
    /// Changes nothing on screen; only its storyboard plays.
    bool jump = false;
    std::vector<StoryboardData> StoryboardDataList;
    bool left = false;
    std::string contentId;
    TexturePtr modelTex;
    Vec2 modelTexSize{0};
    /// Above 0: the portrait is that character (`TbHumanModel`).
    int modelId = 0;
    std::string nameId;
    bool isThink = false;
    /// Before a new speaker's block slides in.
    float delay = 0;
    std::string audio;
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
    static constexpr float ModelAnimDuration = 0.5f;
    static constexpr float ContinueBob = 10;

    void OnOpen();
    void SetAnchors();

    /// Fields: the widgets, named as they are here.
    void Describe(Fields& fields) override;

    Ref<Node> contentRoot;
    Ref<Node> leftTalkImage, leftThinkImage, rightTalkImage, rightThinkImage;
    Ref<Node> leftModelRoot, rightModelRoot;
    Ref<Platform::Image> blackCover;

private:
    void ShowModel(bool left, float delay, std::function<void()> onAnimComplete) override;
    void HideModel(bool left, bool animate, std::function<void()> onAnimComplete) override;

    float _initPosX = 0;
    Vec2 _iconRest{0};
    bool _opened = false;
};

/// The richest talk: portraits that are pictures or characters, a storyboard before a line, black fades at the start
/// and the end, lines that only wait, a per-line button, and a hand-over to a picture level between lines.
class PlotTalkV5 : public PlotSceneBack {
public:
    static constexpr float BlackFadeSeconds = 0.8f;
    static constexpr float SlideInDelay = 0.3f;
    static constexpr int TypeStep = 2;

    void OnOpen() override;
    void OnPlotSceneFinished() override;

    const std::vector<PlotTalkV5DataItem>& TalkData() const { return _talkData; }
    int CurrentIndex() const { return _currentIndex; }
    bool LineShown() const { return _wordTextAnimFinished; }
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
    void PaintMiniStartEvent();
    void PaintMiniEndEvent(const std::string& animName, bool isLoop, bool toNext);
    void ShowFinishButton();
    bool WaitsForFinishButton() const;
    Ref<CommonStoryText> Typewriter() const;

    bool _showBlackCoverWhenStart = false;
    bool _showBlackCoverWhenEnd = false;
    std::vector<PlotTalkV5DataItem> _talkData;
    std::string _defaultLeftNameId, _defaultRightNameId;
    TexturePtr _defaultLeftModelTex, _defaultRightModelTex;
    int _defaultLeftModelId = 0, _defaultRightModelId = 0;
    Ref<TalkV5ContentViewBinding> _viewBinding;
    bool _blockWordsTextToContinue = false;
    bool _waitFinishPlotButtonClick = false;
    std::string _finishPlotButtonLocalId;
    Ref<PlotStoryboard> _plotStoryboard;
    bool _useUndertake = false;

    int _currentIndex = 0;
    bool _wordTextAnimFinished = true;
    std::optional<bool> _delayInit;
    Coroutine _videoCoroutine;
    Coroutine _avatarCoroutine;
    std::optional<bool> _isLastModelLeft;
    std::string _lastNameId;
    Timer _paintMiniFinish;
    bool _finishing = false;
};

} // namespace GameLogic
