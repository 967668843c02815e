/*
 * Gives talk scenes their shared steps: parsing portrait sizes, sliding portraits in and out,
 * waiting for a tap or a timer, and running the common view. A view first keeps its rest positions
 * in OnOpen, while nothing has moved yet, and SetupInitialStatus then resets the widgets and
 * connects the taps for one talk. During the talk, a tap on the bubble either completes the line
 * being typed or is passed on as a press of the continue button. At the end ShowFinishButton swaps
 * the continue signs for the finish button.
 */
#include "GameLogic/Plot/Common/TalkWidgets.h"

#include "GameBase/StringUtils.h"
#include "GameLogic/Localization/LocalizationSet.h"
#include "GameLogic/Plot/Common/AsidePlots.h"
#include "GameLogic/Plot/Common/CommonStoryText.h"
#include "GameLogic/Sound/SoundHelper.h"
#include "Platform/Audio/AudioSource.h"
#include "Platform/Tween/Tweens.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/Text.h"

namespace GameLogic::TalkWidgets {

std::string Translate(std::string_view key) {
    return StringUtils::IsBlank(key) ? std::string() : LocalizationSet::FormatStringByKey(key);
}

void PlayVoice(const Ref<AudioSource>& source, const std::string& clip) {
    // A line without a voice leaves the source untouched, so a clip still playing from the line
    // before is not stopped here.
    if (!source || clip.empty())
        return;
    source->SetClip(clip);
    source->Play();
}

std::optional<Vec2> ParseIconSize(std::string_view text) {
    // " 320 x 480 " passes, as the whole and both parts are trimmed. "1x2x3" gives three parts and
    // "320X480" only one, so both are refused.
    const std::vector<std::string_view> parts = Split(Trim(text), 'x');
    if (parts.size() != 2)
        return {};
    // A part that is not a number becomes 0 and fails the range test below, so "320xabc" is
    // refused just as "320x0" is.
    const int width = ParseNumber<int>(Trim(parts[0])).value_or(0);
    const int height = ParseNumber<int>(Trim(parts[1])).value_or(0);
    if (width < 1 || height < 1)
        return {};
    return Vec2(static_cast<float>(width), static_cast<float>(height));
}

void SetPortrait(const Ref<RawImage>& image, const TexturePtr& texture, std::string_view iconSize) {
    if (!image)
        return;
    image->SetTexture(texture);
    if (const std::optional<Vec2> size = ParseIconSize(iconSize))
        image->GetNode().SetSize(*size);
}

void ContinueAfter(Owner owner, float waitTime, const Ref<Button>& tap, Timer& timer, std::function<void()> next) {
    // With a wait the button is not connected at all, so a tap does not cut the wait short.
    if (waitTime > 0) {
        timer = Timer::After(owner, waitTime, std::move(next));
    } else if (tap) {
        tap->onClick.Connect(owner, [tap, next = std::move(next)] {
            SoundHelper::PlayIconClick();
            // `next` may connect the handler of the following step to the same button;
            // disconnecting after it would remove that one too. This drops every listener of the
            // button, not just this one.
            tap->onClick.DisconnectAll();
            next();
        });
    }
}

void BobContinueIcon(const Ref<Node>& icon, Vec2 rest, float bob, float seconds) {
    if (!icon)
        return;
    // Without this, a second call would leave two endless tweens moving the same icon.
    Tweens::Kill(icon);
    // The start is reckoned from `rest`, not from where the icon is now, so restarting in the
    // middle of a bob does not shift it. With a rest y of 50 and a bob of 10 it goes from 60 to 50
    // and back.
    icon->SetAnchoredPosition(rest + Vec2(0, bob));
    Tweens::AnchorPosY(icon, rest.y, seconds).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
}

void SlideIn(Owner owner, const Ref<Node>& mover, float from, float to, float seconds, float delay,
             const Ref<Node>& shown, const Ref<Platform::Text>& text, std::function<void()> done) {
    // `mover` must be set, while `shown` and `text` may be empty. The text is hidden at once, but
    // `shown` appears only when the delay is over.
    SetActive(text, false);
    Tweens::Kill(mover);
    // The mover is placed before the delay begins, so that it is already at `from` when `shown`
    // appears.
    mover->SetLocalPosition({from, mover->LocalPosition().y});
    Tweens::LocalMoveX(mover, to, seconds)
        .SetDelay(delay)
        .SetOwner(owner)
        .OnStart([shown] { SetActive(shown, true); })
        .OnComplete([text, done = std::move(done)] {
            SetActive(text, true);
            if (done)
                done();
        });
}

void SlideOut(Owner owner, const Ref<Node>& mover, float to, float seconds, bool animate, const Ref<Node>& hidden,
              std::function<void()> done) {
    // Both ways out end in this step, so a slide without animation also hides first and then calls
    // `done`. In that case `done` runs before SlideOut returns.
    auto arrived = [hidden, done = std::move(done)] {
        SetActive(hidden, false);
        if (done)
            done();
    };
    Tweens::Kill(mover);
    if (!animate) {
        mover->SetLocalPosition({to, mover->LocalPosition().y});
        return arrived();
    }
    Tweens::LocalMoveX(mover, to, seconds).SetOwner(owner).OnComplete(std::move(arrived));
}

void ShowTapHint(const Ref<Button>& tap, bool shown) {
    if (tap)
        SetActive(tap->GetNode().Find("Hint"), shown);
}

} // namespace GameLogic::TalkWidgets

namespace GameLogic {

using TalkWidgets::SetActive;

void TalkLineData::DescribeLine(Fields& fields) {
    fields("left", left)("contentId", contentId)("modelTex", modelTex)("modelTexSize", modelTexSize);
    fields("modelId", modelId)("nameId", nameId)("isThink", isThink)("audio", audio);
}

// The speakers

void TalkSpeakers::Describe(Fields& fields) {
    fields("defaultLeftNameId", leftNameId)("defaultRightNameId", rightNameId);
    fields("defaultLeftModelTex", leftModelTex)("defaultRightModelTex", rightModelTex);
    fields("defaultLeftModelId", leftModelId)("defaultRightModelId", rightModelId);
}

// The result refers to `nameId` itself or to a member of this object, so it must not be kept
// longer than either. A temporary passed as `nameId` is gone at the end of the caller's statement.
const std::string& TalkSpeakers::NameKey(bool left, const std::string& nameId) const {
    if (!StringUtils::IsBlank(nameId))
        return nameId;
    return left ? leftNameId : rightNameId;
}

void TalkSpeakers::ShowPortraits(const TalkViewBinding& view) const {
    for (const bool left : {true, false}) {
        const Ref<RawImage>& image = left ? view.leftModelImage : view.rightModelImage;
        const TexturePtr& texture = left ? leftModelTex : rightModelTex;
        if (!image)
            continue;
        // A model id wins over a texture: with an id of 3 and a texture, the image is shown as it
        // stands and the texture is not set. With neither, the image stays as SetupInitialStatus
        // left it, hidden.
        if ((left ? leftModelId : rightModelId) > 0) {
            SetActive(image, true);
        } else if (texture) {
            image->SetTexture(texture);
            SetActive(image, true);
        }
    }
}

// The view

void TalkViewBinding::DescribeShared(Fields& fields) {
    fields("leftNameContainer", leftNameContainer)("rightNameContainer", rightNameContainer);
    fields("leftNameText", leftNameText)("rightNameText", rightNameText);
    fields("leftModel", leftModel)("rightModel", rightModel);
    fields("leftModelImage", leftModelImage)("rightModelImage", rightModelImage)("talkLayout", talkLayout);
    fields("talkBgImageContainer", talkBgImageContainer)("talkContentText", talkContentText);
    fields("tapToContinue", tapToContinue)("audioSource", audioSource)("continuedIcon", continuedIcon);
    fields("finishPlotButton", finishPlotButton);
}

void TalkViewBinding::OnOpen() {
    // Only the first opening may read the positions. Later the icon can be in the middle of its
    // bob, and its place at that moment would become the new rest.
    if (!std::exchange(_opened, true)) {
        KeepRestPositions();
        if (continuedIcon)
            _iconRest = continuedIcon->AnchoredPosition();
    }
    PlayContinuedIconAnim();
}

void TalkViewBinding::PlayContinuedIconAnim() {
    TalkWidgets::BobContinueIcon(continuedIcon, _iconRest, ContinueBob, ModelAnimDuration);
}

void TalkViewBinding::OnDestroy() {
    // The bob loops for ever, so it has to be ended along with the view.
    if (continuedIcon)
        Tweens::Kill(continuedIcon);
}

void TalkViewBinding::SetupInitialStatus(Owner owner, const TalkSpeakers* speakers, std::function<void()> onTapBubble,
                                         std::function<void()> onFinish) {
    // ShowPortraits only switches images on, so both are switched off before it; the other way
    // round its portraits would be hidden again.
    SetActive(leftModelImage, false);
    SetActive(rightModelImage, false);
    if (speakers)
        speakers->ShowPortraits(*this);
    SetActive(leftModel, false);
    SetActive(rightModel, false);
    if (talkBgImageContainer) {
        // A view used for a second talk would otherwise still call the handler of the first.
        talkBgImageContainer->onClick.DisconnectAll();
        talkBgImageContainer->onClick.Connect(owner, std::move(onTapBubble));
    }
    TalkWidgets::ShowTapHint(tapToContinue, true);
    // Without `onFinish` the finish button keeps its visibility and its listeners.
    if (onFinish && finishPlotButton) {
        SetActive(finishPlotButton, false);
        finishPlotButton->onClick.DisconnectAll();
        finishPlotButton->onClick.Connect(owner, std::move(onFinish));
    }
}

void TalkViewBinding::TapBubble(bool& lineShown, bool blocked) const {
    // The tap that completes a line ends here, so moving on takes another tap. The line counts as
    // shown even when there is no typewriter to complete.
    if (!lineShown) {
        if (const Ref<CommonStoryText> typewriter = GetOrAddTypewriter(talkContentText))
            typewriter->ShowText();
        lineShown = true;
        return;
    }
    // As a press of the continue button, which cannot be pressed while it is switched off.
    if (!blocked && tapToContinue && tapToContinue->Enabled() && tapToContinue->Interactable())
        tapToContinue->onClick();
}

void TalkViewBinding::ShowNamePlates(bool left, const std::string& leftKey, const std::string& rightKey) const {
    if (leftNameText && !leftKey.empty())
        leftNameText->SetText(TalkWidgets::Translate(leftKey));
    if (rightNameText && !rightKey.empty())
        rightNameText->SetText(TalkWidgets::Translate(rightKey));
    // The text and the plate are decided apart: when the left side speaks with an empty key and
    // the right key is set, the right text is updated but neither plate shows.
    SetActive(leftNameContainer, left && !leftKey.empty());
    SetActive(rightNameContainer, !left && !rightKey.empty());
}

void TalkViewBinding::ShowFinishButton(std::string_view labelKey) const {
    if (!finishPlotButton)
        return;
    // With a blank key the button keeps the label it already has.
    if (!StringUtils::IsBlank(labelKey)) {
        if (const Ref<Text> label = finishPlotButton->GetComponentInChildren<Text>())
            label->SetText(TalkWidgets::Translate(labelKey));
    }
    SetActive(finishPlotButton, true);
    SetActive(continuedIcon, false);
    // SetupInitialStatus shows the hint again when the next talk starts.
    TalkWidgets::ShowTapHint(tapToContinue, false);
}

} // namespace GameLogic
