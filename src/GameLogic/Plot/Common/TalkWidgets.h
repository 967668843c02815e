#pragma once

#include "GameBase/Namespaces.h"
#include "Platform/Core/Timer.h"
#include "Platform/Render/Sprite.h"
#include "Platform/Scene/Component.h"
#include "Platform/Scene/Node.h"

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

} // namespace GameLogic::TalkWidgets

namespace GameLogic {

/// The widgets that the view of every talk with portraits has: name plates, the portraits and their holders, the
/// bubble and its text, the voice, and the continue and finish buttons. Each talk's view slides its portraits its own
/// way.
class TalkViewBinding : public Component {
public:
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

    /// How a talk starts: both portraits and their holders hidden, a tap on the bubble given to `onTapBubble`, the
    /// continue hint shown, and with `onFinish` the finish button hidden until the end and given it. Each belongs to
    /// `owner`.
    void SetupInitialStatus(Owner owner, std::function<void()> onTapBubble, std::function<void()> onFinish);
    /// Shows a side's portrait as a talk starts: that of the character laid out in the scene when `modelId` is above
    /// 0, else the texture, if any.
    static void ShowDefaultPortrait(const Ref<Platform::RawImage>& image, int modelId, const TexturePtr& texture);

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

    virtual void ShowModel(bool left, float delay, std::function<void()> onAnimComplete) = 0;
    virtual void HideModel(bool left, bool animate, std::function<void()> onAnimComplete) = 0;
};

} // namespace GameLogic
