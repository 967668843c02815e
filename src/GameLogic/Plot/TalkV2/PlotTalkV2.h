#pragma once

#include "GameLogic/Plot/Common/TalkWidgets.h"
#include "GameLogic/Plot/Core/PlotSceneBase.h"
#include "Platform/Render/Sprite.h"

namespace Platform {
class AudioSource;
class Text;
} // namespace Platform

namespace GameLogic {

enum class TalkType { Talk = 0, Think = 1, Image = 2, AudioOnly = 3 };
ENUM_NAMES(TalkType, Talk, Think, Image, AudioOnly);

/// One line of a V2 talk.
struct PlotTalkV2DataItem {
    bool left = false;
    std::string contentId;
    TexturePtr modelTex;
    /// Zero keeps the widget's size.
    Vec2 modelTexSize{0};
    /// Above 0: the portrait is the view laid out in the scene.
    int modelId = 0;
    std::string nameId;
    bool isThink = false;
    std::string audio;

    void Describe(Fields& fields);
};

/// One line of a V3 talk.
struct PlotTalkV3DataItem {
    bool left = false;
    TalkType type = TalkType::Talk;
    std::string contentId;
    /// The portrait, or the picture of an `Image` line.
    TexturePtr tex;
    Vec2 texSize{0};
    std::string nameId;
    std::string audio;

    bool NeedTalk() const { return type == TalkType::Talk || type == TalkType::Think; }
    void Describe(Fields& fields);
};

/// The widgets of a V2 talk. Its portrait holders slide in from their side's edge.
class TalkV2ContentViewBinding : public TalkViewBinding {
public:
    static constexpr float ModelAnimMoveDistance = 650;
    static constexpr float ModelAnimDuration = 0.5f;
    static constexpr float ContinueBob = 10;

    void OnOpen();
    void PlayContinuedIconAnim();

    /// Fields: the widgets, named as they are here.
    void Describe(Fields& fields) override;

    Ref<Node> talkImage, thinkImage;

protected:
    void OnDestroy() override;

private:
    void ShowModel(bool left, float delay, std::function<void()> onAnimComplete) override;
    void HideModel(bool left, bool animate, std::function<void()> onAnimComplete) override;

    float _leftModelInitPosX = 0;
    float _rightModelInitPosX = 0;
    Vec2 _iconRest{0};
    bool _opened = false;
};

/// The widgets of a V3 talk: those of V2, a picture for picture lines, and two buttons that end the scene.
class TalkV3ContentViewBinding : public TalkV2ContentViewBinding {
public:
    void OnClickContinue() {}

    /// Fields: those of V2, contentImage, btnSkip, btnContinue; offers OnClickContinue.
    void Describe(Fields& fields) override;

    Ref<Platform::RawImage> contentImage;
    Ref<Platform::Button> btnSkip, btnContinue;
};

/// What the V2 and V3 talks share: lines typed in a bubble under a name plate, the speaker sliding in from a side, a
/// tap that completes a line and the next that goes on, and an optional finish button after the last line.
class TalkLinesScene : public PlotSceneBase {
public:
    static constexpr float SlideInDelay = 0.3f;
    static constexpr float BubbleHideDelay = 0.12f;
    static constexpr float FirstBubbleDelay = 0.5f;
    static constexpr float SameSideBubbleDelay = 1.0f;
    static constexpr float OtherSideBubbleDelay = 0.5f;
    static constexpr float TypeInterval = 0.02f;
    static constexpr int TypeStep = 2;

    void OnOpen() override;

    int CurrentIndex() const { return _currentIndex; }
    bool LineShown() const { return _wordTextAnimFinished; }

protected:
    /// A line of either version.
    struct Line {
        bool left = false;
        TalkType type = TalkType::Talk;
        std::string contentId;
        TexturePtr tex;
        Vec2 texSize{0};
        int modelId = 0;
        std::string nameId;
        std::string audio;
        bool NeedTalk() const { return type == TalkType::Talk || type == TalkType::Think; }
    };

    virtual bool IsV3() const = 0;
    virtual int LineCount() const = 0;
    virtual Line LineAt(int index) const = 0;
    virtual TalkV2ContentViewBinding* View() const = 0;
    virtual void SetupInitialStatus();
    virtual void RefreshPortrait(const Line& line);
    virtual std::string NameKey(const Line& line) const { return line.nameId; }

    void DescribeShared(Fields& fields);
    bool WaitsForFinishButton() const;

    bool _blockWordsTextToContinue = false;
    bool _waitFinishPlotButtonClick = false;
    std::string _finishPlotButtonLocalId;

private:
    void Update() override;
    bool Ready() const;
    void Start();
    void PlayNextTalk();
    void ShowTalkContent(const Line& line);
    void PortraitAnimation(const Line& line, bool hadLine);
    Task<> ContentRoutine(Line line, bool newPortrait, bool hadLine, bool sameSide);
    void ShowPicture(const Line& line);
    void OnContinue();
    void OnWordTextEnded();
    void ShowFinishButton();
    bool IsLast() const { return _currentIndex >= LineCount(); }

    int _currentIndex = 0;
    bool _wordTextAnimFinished = true;
    std::optional<bool> _delayInit;
    std::optional<bool> _isLastModelLeft;
    std::string _lastNameId;
    Coroutine _contentRoutine;
};

/// The general talk scene, also played inside sequences by the V2 talk clip.
class PlotTalkV2 : public TalkLinesScene {
public:
    const std::vector<PlotTalkV2DataItem>& TalkData() const { return _talkData; }
    Ref<TalkV2ContentViewBinding> ViewBinding() const { return _viewBinding; }

    /// Fields: those of the data model, and of `PlotSceneBase`.
    void Describe(Fields& fields) override;

protected:
    bool IsV3() const override { return false; }
    int LineCount() const override { return static_cast<int>(_talkData.size()); }
    Line LineAt(int index) const override;
    TalkV2ContentViewBinding* View() const override { return _viewBinding.Get(); }
    void SetupInitialStatus() override;
    void RefreshPortrait(const Line& line) override;
    std::string NameKey(const Line& line) const override;

private:
    std::vector<PlotTalkV2DataItem> _talkData;
    std::string _defaultLeftNameId, _defaultRightNameId;
    TexturePtr _defaultLeftModelTex, _defaultRightModelTex;
    int _defaultLeftModelId = 0, _defaultRightModelId = 0;
    Ref<TalkV2ContentViewBinding> _viewBinding;
    Ref<Platform::RawImage> _background;
    Ref<Node> _studio;
};

/// A talk with speech, thought, full-screen picture and voice-only lines, and skip and continue buttons that end it.
class PlotTalkV3 : public TalkLinesScene {
public:
    const std::vector<PlotTalkV3DataItem>& TalkData() const { return _talkData; }
    Ref<TalkV3ContentViewBinding> ViewBinding() const { return _viewBinding; }

    /// Fields: those of the data model, and of `PlotSceneBase`.
    void Describe(Fields& fields) override;

protected:
    bool IsV3() const override { return true; }
    int LineCount() const override { return static_cast<int>(_talkData.size()); }
    Line LineAt(int index) const override;
    TalkV2ContentViewBinding* View() const override { return _viewBinding.Get(); }
    void SetupInitialStatus() override;

private:
    std::vector<PlotTalkV3DataItem> _talkData;
    Ref<TalkV3ContentViewBinding> _viewBinding;
};

} // namespace GameLogic
