#pragma once

#include "GameLogic/Plot/Core/PlotSceneBase.h"
#include "Platform/Render/Sprite.h"

namespace Platform {
class Animator;
class AudioSource;
class Image;
class Text;
} // namespace Platform

namespace GameLogic {

enum class FaceTalkType { Talk = 0, Image = 1 };
ENUM_NAMES(FaceTalkType, Talk, Image);

/// One line of a `FaceTalkPlot`: a spoken line, or a full-screen illustration.
struct FaceTalkDataItem {
    bool IsLeft = false;
    FaceTalkType Type = FaceTalkType::Talk;
    TexturePtr Icon;
    /// Blank: the scene's name of that side.
    std::string NameId;
    std::string ContentId;
    /// Above 0: the character laid in below the side's head, in her saved look, instead of `Icon`.
    int ModelId = 0;
    std::string Audio;
    /// Above 0: the next line follows after this time; otherwise on a tap.
    float WaitTime = -1;
    /// "300x400"; blank keeps the widget's size.
    std::string IconSize;

    void Describe(Fields& fields);
};

/// Two speakers facing each other, a shared bubble, and full-screen illustrations between lines.
class FaceTalkPlot : public PlotSceneBase {
public:
    /// Says that its first frame shows heads of its own (`NamesFirstPictures`). Once a run, from the list of
    /// registrations (`Data/Wiring.h`).
    static void RegisterAhead();

    static constexpr float TintSeconds = 0.5f;

    void OnOpen() override;
    void OnClose() override;
    void OnPlotSceneFinished() override;

    void TalkOver() { OnPlotSceneFinished(); }
    void ContinueHandler() { OnPlotSceneFinished(); }
    void SkipHandler() {}
    void EndTimer() { _next.Cancel(); }

    const std::vector<FaceTalkDataItem>& TalkData() const { return _talkData; }
    /// The two heads as the opening shows them.
    std::vector<TexturePtr> FirstPictures() const override;

    /// Fields: those of the data model, and of `PlotSceneBase`; offers TalkOver, ContinueHandler and SkipHandler.
    void Describe(Fields& fields) override;

private:
    void Update() override;
    void SetUp();
    void DoTimer();
    void ShowLine(const FaceTalkDataItem& line, int index);
    void ShowSpoken(const FaceTalkDataItem& line, int index);
    void PlaySide(bool left, float normalizedTime);

    std::vector<FaceTalkDataItem> _talkData;
    std::string _leftNameId, _rightNameId, _endToastId;
    Ref<Platform::RawImage> _leftHead, _rightHead;
    Ref<Platform::Image> _talkBack;
    Ref<Node> _leftName, _rightName;
    Ref<Platform::Text> _leftNameText, _rightNameText, _wordsText;
    Ref<Platform::Button> _btnSkip, _tapToContinue;
    Ref<Node> _talkContent;
    Ref<Platform::RawImage> _illustration;
    Ref<Platform::AudioSource> _audioSource;
    TexturePtr _defaultLeftHead, _defaultRightHead;
    bool _useAnimator = true;

    struct Talk {
        int currentIndex = 0;
        bool lastIsIllustration = false;
        /// Set at the opening: the start waits until the bubble is active.
        bool delayInitTalk = false;
    };
    PerOpening<Talk> _talk{this};
    bool _lastIsLeft = false;
    Ref<Platform::Animator> _animator;
    Timer _next;
};

} // namespace GameLogic
