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

/// One line of a V2 talk. A `modelId` above 0 shows that character as the scene lays her out below the side's portrait,
/// in her saved look.
struct PlotTalkV2DataItem : TalkLineData {
    void Describe(Fields& fields) { DescribeLine(fields); }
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

    /// Fields: the widgets, named as they are here.
    void Describe(Fields& fields) override;

    Ref<Node> talkImage, thinkImage;

private:
    void KeepRestPositions() override;
    void ShowModel(bool left, float delay, std::function<void()> onAnimComplete) override;
    void HideModel(bool left, bool animate, std::function<void()> onAnimComplete) override;

    float _leftModelInitPosX = 0;
    float _rightModelInitPosX = 0;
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

    int CurrentIndex() const { return _talk->currentIndex; }
    bool LineShown() const { return _talk->wordTextAnimFinished; }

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
    /// None: the lines' own names only, and no portraits before the first line.
    virtual const TalkSpeakers* Speakers() const { return nullptr; }
    virtual void SetupInitialStatus();
    virtual void RefreshPortrait(const Line& line);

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
    bool IsLast() const { return _talk->currentIndex >= LineCount(); }
    /// The key of the name that the plate of that side takes for the line.
    std::string NameKey(bool left, const Line& line) const;

    struct Talk : TalkProgress {
        Coroutine contentRoutine;
    };
    PerOpening<Talk> _talk{this};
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
    const TalkSpeakers* Speakers() const override { return &_speakers; }
    void RefreshPortrait(const Line& line) override;

private:
    std::vector<PlotTalkV2DataItem> _talkData;
    TalkSpeakers _speakers;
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
