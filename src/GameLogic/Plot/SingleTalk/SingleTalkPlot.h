#pragma once

#include "GameLogic/Plot/Core/PlotSceneBase.h"
#include "Platform/Render/Sprite.h"

namespace Platform {
class AudioSource;
class Text;
} // namespace Platform

namespace GameLogic {

/// One line of a `SingleTalkPlot`.
struct SingleTalkDataItem {
    TexturePtr Icon;
    std::string ContentId;
    std::string Audio;
    /// Above 0: the next line follows after this time; otherwise on a tap.
    float WaitTime = -1;
    /// A note for whoever writes the scene.
    std::string Remark;
    bool CheckMacro = false;

    void Describe(Fields& fields);
};

/// One speaker on the left, line after line.
class SingleTalkPlot : public PlotSceneBase {
public:
    using TalkChanged = std::function<void(int index, const std::string& contentId)>;

    void OnOpen() override;
    void OnClose() override;
    void OnPlotSceneFinished() override;

    void TalkOver() { OnPlotSceneFinished(); }
    void ContinueHandler() { OnPlotSceneFinished(); }
    void SkipHandler() {}
    void EndTimer() { _next.Cancel(); }
    void SetOnTalkChangedListener(TalkChanged listener) { _onTalkChangedListener = std::move(listener); }

    /// Fields: TalkData, LeftNameId, EndToastId, LeftHead, LeftNameText, WordsText, TapToContinue, AudioSource, and
    /// those of `PlotSceneBase`; offers TalkOver, ContinueHandler and SkipHandler.
    void Describe(Fields& fields) override;

private:
    void DoTimer();
    void ShowLine(const SingleTalkDataItem& line, int index);

    std::vector<SingleTalkDataItem> _talkData;
    std::string _leftNameId, _endToastId;
    Ref<Platform::RawImage> _leftHead;
    Ref<Platform::Text> _leftNameText, _wordsText;
    Ref<Platform::Button> _tapToContinue;
    Ref<Platform::AudioSource> _audioSource;

    struct Talk {
        int currentIndex = 0;
    };
    PerOpening<Talk> _talk{this};
    TalkChanged _onTalkChangedListener;
    Timer _next;
};

} // namespace GameLogic
