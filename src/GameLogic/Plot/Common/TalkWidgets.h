#pragma once

#include "GameBase/Namespaces.h"
#include "Platform/Core/Timer.h"
#include "Platform/Render/Sprite.h"
#include "Platform/Scene/Component.h"
#include "Platform/Scene/Node.h"

#include <optional>
#include <string>
#include <string_view>

namespace Platform {
class AudioSource;
class Button;
class RawImage;
class Text;
} // namespace Platform

// Small steps that the talk scenes share.

namespace GameLogic::TalkWidgets {

inline void SetActive(const Ref<Node>& node, bool active) {
    if (node)
        node->SetActive(active);
}

template <class T>
void SetActive(const Ref<T>& component, bool active) {
    if (component)
        component->GetNode().SetActive(active);
}

/// The translation of a key; empty for a blank key.
std::string Translate(std::string_view key);

/// Puts the clip on the source and plays it; nothing without a clip.
void PlayVoice(const Ref<Platform::AudioSource>& source, const std::string& clip);

/// "320x480" gives 320 by 480; anything but two whole numbers of at least 1 parted by a small x gives nothing.
std::optional<Vec2> ParseIconSize(std::string_view text);

/// Shows the texture, sized by `ParseIconSize` when that gives a size.
void SetPortrait(const Ref<Platform::RawImage>& image, const TexturePtr& texture, std::string_view iconSize);

/// Calls `next` after `waitTime` seconds when that is above 0, held in `timer`; otherwise on the next tap of `tap`,
/// with its click. Without a wait or a button nothing calls it.
void ContinueAfter(Owner owner, float waitTime, const Ref<Platform::Button>& tap, Timer& timer,
                   std::function<void()> next);

/// Bobs the continue icon from `bob` above `rest` down to it and back, for ever.
void BobContinueIcon(const Ref<Node>& icon, Vec2 rest, float bob, float seconds);

/// Slides `mover` along x from `from` to `to` after `delay`, showing `shown` as it starts and hiding `text` until it is
/// there; then calls `done`, if any.
void SlideIn(Owner owner, const Ref<Node>& mover, float from, float to, float seconds, float delay,
             const Ref<Node>& shown, const Ref<Platform::Text>& text, std::function<void()> done);

/// Slides `mover` along x to `to`, at once unless `animate`; then hides `hidden` and calls `done`, if any.
void SlideOut(Owner owner, const Ref<Node>& mover, float to, float seconds, bool animate, const Ref<Node>& hidden,
              std::function<void()> done);

/// Shows or hides the "tap to continue" hint of a full-screen continue button; a finish button takes its place.
void ShowTapHint(const Ref<Platform::Button>& tap, bool shown);

/// What a player reads or looks at, words or a picture without them, is taken in before anything asks for a tap: the
/// hint comes this long after it is all there.
inline constexpr float TapHintSeconds = 1.5f;

} // namespace GameLogic::TalkWidgets

namespace GameLogic {

class TalkViewBinding;

/// What every line of a talk with portraits says: who speaks, from which side, with which portrait, and what.
struct TalkLineData {
    bool left = false;
    std::string contentId;
    TexturePtr modelTex;
    /// The portrait's size; zero keeps the widget's.
    Vec2 modelTexSize{0};
    /// Above 0: the portrait is a character rather than the texture.
    int modelId = 0;
    std::string nameId;
    bool isThink = false;
    std::string audio;

    /// Fields: the members, named as they are here.
    void DescribeLine(Fields& fields);
};

/// The speakers that a talk starts with: the names of lines that name none, and the portraits shown before the first
/// line.
struct TalkSpeakers {
    std::string leftNameId, rightNameId;
    TexturePtr leftModelTex, rightModelTex;
    /// Above 0: the side's portrait at the start is the one laid out in the scene.
    int leftModelId = 0, rightModelId = 0;

    /// Fields: defaultLeftNameId, defaultRightNameId, defaultLeftModelTex, defaultRightModelTex, defaultLeftModelId,
    /// defaultRightModelId, among the scene's own.
    void Describe(Fields& fields);
    /// The line's name, or the side's when it names none.
    const std::string& NameKey(bool left, const std::string& nameId) const;
    /// Each side's portrait as the talk starts: that of the character laid out in the scene when its model id is above
    /// 0, else its texture, if any.
    void ShowPortraits(const TalkViewBinding& view) const;
};

/// Where one opening of a talk has got to.
struct TalkProgress {
    /// The next line.
    int currentIndex = 0;
    /// The line on screen is shown whole.
    bool wordTextAnimFinished = true;
    /// Set at the opening: the start waits until the scene and its view are active.
    std::optional<bool> delayInit;
    /// The side and name of the line before; no side before the first line.
    std::optional<bool> isLastModelLeft;
    std::string lastNameId;

    bool HadLine() const { return isLastModelLeft.has_value(); }
    bool SameSide(bool left) const { return HadLine() && *isLastModelLeft == left; }
    /// A new speaker slides in for the first line, on a change of side, and for another name on the same side.
    bool NeedsNewPortrait(bool left, const std::string& nameId) const {
        return !SameSide(left) || lastNameId != nameId;
    }
    void Remember(bool left, const std::string& nameId) {
        isLastModelLeft = left;
        lastNameId = nameId;
    }
};

/// The widgets that the view of every talk with portraits has: name plates, the portraits and their holders, the
/// bubble and its text, the voice, and the continue and finish buttons. Each talk's view slides its portraits its own
/// way.
class TalkViewBinding : public Component {
public:
    static constexpr float ModelAnimDuration = 0.5f;
    static constexpr float ContinueBob = 10;

    /// Keeps the rest positions at the first call, and starts the continue icon's bob.
    void OnOpen();
    /// The continue icon bobs from 10 units above its place to its place and back, 0.5 s each way, for ever.
    void PlayContinuedIconAnim();

    void ShowLeftModel(float delay, std::function<void()> onAnimComplete) {
        ShowModel(true, delay, std::move(onAnimComplete));
    }
    void ShowRightModel(float delay, std::function<void()> onAnimComplete) {
        ShowModel(false, delay, std::move(onAnimComplete));
    }
    void HideLeftModel(bool animate, std::function<void()> onAnimComplete) {
        HideModel(true, animate, std::move(onAnimComplete));
    }
    void HideRightModel(bool animate, std::function<void()> onAnimComplete) {
        HideModel(false, animate, std::move(onAnimComplete));
    }

    /// How a talk starts: both portraits and their holders hidden, the portraits of `speakers` (if any) shown, a tap on
    /// the bubble given to `onTapBubble`, the continue hint shown, and with `onFinish` the finish button hidden until
    /// the end and given it. Each belongs to `owner`.
    void SetupInitialStatus(Owner owner, const TalkSpeakers* speakers, std::function<void()> onTapBubble,
                            std::function<void()> onFinish);
    /// A tap on the bubble: a line still typing is shown whole, and `lineShown` set; a line shown whole presses the
    /// continue button, unless `blocked` or the button is switched off.
    void TapBubble(bool& lineShown, bool blocked) const;
    /// Each plate whose key is not empty takes that name's translation, the silent side's too; only the speaking
    /// side's plate shows, and only with a name.
    void ShowNamePlates(bool left, const std::string& leftKey, const std::string& rightKey) const;
    /// The finish button in place of the continue icon and hint, labelled with the translation of `labelKey` unless
    /// that is blank.
    void ShowFinishButton(std::string_view labelKey) const;

    Ref<Node> leftNameContainer, rightNameContainer;
    Ref<Platform::Text> leftNameText, rightNameText;
    Ref<Node> leftModel, rightModel;
    Ref<Platform::RawImage> leftModelImage, rightModelImage;
    Ref<Node> talkLayout;
    Ref<Platform::Button> talkBgImageContainer;
    Ref<Platform::Text> talkContentText;
    Ref<Platform::Button> tapToContinue;
    Ref<Platform::AudioSource> audioSource;
    Ref<Node> continuedIcon;
    Ref<Platform::Button> finishPlotButton;

protected:
    /// The widgets above, each under its own name.
    void DescribeShared(Fields& fields);
    void OnDestroy() override;

    /// Where the portraits rest, read once, at the first opening.
    virtual void KeepRestPositions() = 0;
    virtual void ShowModel(bool left, float delay, std::function<void()> onAnimComplete) = 0;
    virtual void HideModel(bool left, bool animate, std::function<void()> onAnimComplete) = 0;

private:
    Vec2 _iconRest{0};
    bool _opened = false;
};

namespace TalkWidgets {

/// A talk starts once its scene and its view are both active.
inline bool Ready(const Component& scene, const TalkViewBinding* view) {
    return scene.GetNode().ActiveInHierarchy() && view && view->GetNode().ActiveInHierarchy();
}

} // namespace TalkWidgets

} // namespace GameLogic
