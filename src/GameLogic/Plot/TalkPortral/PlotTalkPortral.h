#pragma once

#include "GameLogic/Plot/Core/PlotSceneBase.h"
#include "GameLogic/Plot/TalkV2/PlotTalkV2.h"
#include "Platform/Animation/SkeletonData.h"
#include "Platform/Render/Sprite.h"

namespace Platform {
class AudioSource;
class Image;
class SkeletonAnimation;
class Text;
} // namespace Platform

namespace GameLogic {

/// One message of a `PlotTalkPortral`. Its keys are looked up with the prefix "plot/".
struct TalkDataItem {
    bool IsLeft = false;
    TalkType Type = TalkType::Talk;
    TexturePtr Icon;
    /// An animated portrait, preferred over `Icon`.
    SkeletonDataPtr SpineAsset;
    std::string SpineAnimation;
    std::string NameId;
    std::string ContentId;
    std::string Audio;
    /// Until the next message.
    float WaitTime = 1;
    std::string Remark;

    void Describe(Fields& fields);
};

/// A message of the log.
class TalkPortraltemBase : public Component {
public:
    virtual void Refresh();
    virtual void PlayEnterAnim();
    virtual void PlayStopAnim();

    const TalkDataItem* Data() const { return _data ? &*_data : nullptr; }
    void SetDataProvider(const TalkDataItem& data) {
        _data = data;
        Refresh();
    }

    /// Fields: Icon_Image, Icon_Spine, Icon_Human, EnterAnimationClipName.
    void Describe(Fields& fields) override;

protected:
    std::optional<TalkDataItem> _data;
    Ref<Platform::RawImage> _iconImage;
    Ref<Platform::SkeletonAnimation> _iconSpine;
    /// The character in her saved look, shown for a message with neither portrait.
    Ref<Node> _iconHuman;
    std::string _enterAnimationClipName;
};

/// A spoken or thought message: portrait, name and bubble.
class TalkPortralMessageItem : public TalkPortraltemBase {
public:
    void Refresh() override;
    /// The text of the bubble that shows; empty before a refresh.
    Ref<Platform::Text> Content() const { return _content; }

    /// Fields: TxtName, TalkBack, ThinkBack, and those of the base.
    void Describe(Fields& fields) override;

private:
    Ref<Platform::Text> _txtName;
    Ref<Platform::Image> _talkBack, _thinkBack;
    Ref<Platform::Text> _content;
};

/// A picture in the log.
class TalkPortralImageItem : public TalkPortraltemBase {};

/// A voice without a message.
class TalkPortralSoundItem : public TalkPortraltemBase {
public:
    void Refresh() override {}
};

/// A conversation as a scrolling log: each message appears after the last one's wait, with its voice, and the log
/// follows it. With the continue buttons the player may step ahead or see all, and leaves with the exit button.
class PlotTalkPortral : public PlotSceneBase {
public:
    static constexpr float ScrollSeconds = 0.5f;

    void OnOpen() override;
    void OnClose() override;

    void OnContinue();
    void OnSkip();
    void TalkOver();
    void ScrollTo(const Node& item);
    void EndTimer() { _next.Cancel(); }

    const std::vector<Ref<TalkPortraltemBase>>& Items() const { return _run->talkItems; }

    /// Fields: TalkData, ShowContinueButton, FirstWaitTime, PrefabContent, LeftPrefab, RightPrefab, ImagePrefab,
    /// SoundPrefab, EmptyPrefab, BtnContinue, BtnSkip, BtnExit, TalkContent, AudioSource, and those of
    /// `PlotSceneBase`.
    void Describe(Fields& fields) override;

private:
    void StartRun();
    void DoTimer();
    void ShowItem(int index);
    void ApplySoundSwitches();
    int ItemCount() const;

    std::vector<TalkDataItem> _talkData;
    bool _showContinueButton = false;
    float _firstWaitTime = 0;
    Ref<Node> _prefabContent, _leftPrefab, _rightPrefab, _imagePrefab, _soundPrefab, _emptyPrefab;
    Ref<Platform::Button> _btnContinue, _btnSkip, _btnExit;
    Ref<Node> _talkContent;
    Ref<Platform::AudioSource> _audioSource;

    struct Run {
        /// The messages, then the empty piece that ends the log; that one is no message.
        std::vector<Ref<TalkPortraltemBase>> talkItems;
        int currentIndex = 0;
    };
    /// The close empties the log's list; the item objects go with the scene.
    PerOpening<Run> _run{this, Forgotten::AtClose};
    Timer _next;
};

} // namespace GameLogic
