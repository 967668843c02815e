/*
 * Plays a phone chat scene from a lock screen to a chat and back to its plot, with tween
 * sequences, one coroutine and callbacks for the timing. The scene class moves through its
 * statuses in `SwitchStatus`, which starts the lock screen, builds the chat or runs the end
 * action. The chat class clones one bubble for each message of the shared conversation, then a
 * coroutine scrolls and shows those still hidden. When it is done, its end action asks the scene
 * for the status End, and from there `OnPlotSceneFinished` is reached. The fade helpers gather
 * only what is active at the moment of the call, so nodes are activated and filled before they are
 * faded.
 */
#include "GameLogic/Plot/Phone/StoryMessageUI.h"

#include "GameLogic/Dressing/Human/HumanClipper.h"
#include "GameLogic/Framework/Widgets/InlineImages.h"
#include "GameLogic/Manager/VibrateManager.h"
#include "GameLogic/Plot/Common/TalkWidgets.h"
#include "Platform/Core/Log.h"
#include "Platform/Tween/Tweens.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/Canvas.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/Text.h"

namespace GameLogic {

using namespace TalkWidgets;

namespace {

/// The active images and texts of a subtree, its root's own included.
std::vector<Ref<Graphic>> ImagesAndTexts(const Node& root) {
    std::vector<Ref<Graphic>> graphics;
    for (const Ref<Image>& image : root.GetComponentsInChildren<Image>())
        graphics.emplace_back(image);
    for (const Ref<Text>& text : root.GetComponentsInChildren<Text>())
        graphics.emplace_back(text);
    return graphics;
}

/// The speaker's round picture; without one, the character laid in beside it, in her saved look.
void ShowAvatar(const Ref<Image>& picture, const Ref<Node>& human, const SpritePtr& avatar) {
    if (picture) {
        // The picture's node gives way only when there is a character to stand in for it: with
        // neither avatar nor character it stays active with an empty sprite.
        picture->SetSprite(avatar);
        picture->GetNode().SetActive(avatar || !human);
    }
    if (human) {
        human->SetActive(!avatar);
        ShowSavedLook(*human, !avatar);
    }
}

/// From clear to the graphic's own alpha.
Tween FadeIn(const Ref<Graphic>& graphic, float seconds) {
    // The alpha at the time of the call becomes the target, so the graphic must be at rest: called
    // halfway through a fade to 1, this would settle at about 0.5. The graphic is cleared at once,
    // not when a sequence reaches the tween.
    const float own = graphic->Alpha();
    graphic->SetAlpha(0);
    return Tweens::Fade(graphic, own, seconds);
}

/// All of them together, in or out, as one sequence owned by `owner`; with them the canvas groups below `root`, such
/// as the one that a character in her saved look stands in, whom no graphic's alpha reaches.
Sequence FadeTogether(Owner owner, const Node& root, const std::vector<Ref<Graphic>>& graphics, bool in,
                      float seconds) {
    Sequence together = Tweens::Sequence(owner);
    for (const Ref<Graphic>& graphic : graphics)
        together.Join(in ? FadeIn(graphic, seconds) : Tweens::Fade(graphic, 0, seconds));
    for (const Ref<CanvasGroup>& group : root.GetComponentsInChildren<CanvasGroup>()) {
        // Unlike the graphics, a group does not return to the alpha it had: fading in ends at 1
        // whatever the template set.
        if (in)
            group->SetAlpha(0);
        together.Join(Tweens::Fade(group, in ? 1.0f : 0.0f, seconds));
    }
    return together;
}

/// The images and texts of `root` that show, and its canvas groups, together.
Sequence FadeSubtree(Owner owner, const Node& root, bool in, float seconds) {
    return FadeTogether(owner, root, ImagesAndTexts(root), in, seconds);
}

} // namespace

// A message bubble

void StoryMsgTalkUI::Describe(Fields& fields) {
    fields("Avatar", _avatar)("AvatarHuman", _avatarHuman)("ContentImg", _contentImg)("HintIcon", _hintIcon);
    fields("ContentRect", _contentRect);
    fields("ArrowRect", _arrowRect)("ContentTxt", _contentTxt)("HintTxt", _hintTxt);
    fields("SendFailedSprite", _sendFailedSprite)("NotDeliveredSprite", _notDeliveredSprite);
    fields("GrayTextColor", _grayTextColor)("RedTextColor", _redTextColor)("horizontalPadding", _horizontalPadding);
    fields("verticalPadding", _verticalPadding)("maxContentWidth", _maxContentWidth);
}

// A picture wins over custom content, and custom content over measured text, when the size is
// chosen. The bubble keeps a pointer into the conversation's `talkList`, so that list must not
// grow or shrink while bubbles exist.
void StoryMsgTalkUI::Init(StoryMessageTalk& talk) {
    _talkData = &talk;
    ShowAvatar(_avatar, _avatarHuman, talk.avatar);

    const bool isPicture = talk.image != nullptr;
    const bool isCustom = static_cast<bool>(talk.prefab);
    const Ref<ShowOffEmoji> emoji = _contentTxt ? _contentTxt->GetComponent<ShowOffEmoji>() : nullptr;
    std::string text;
    SetActive(_contentTxt, !isPicture);
    SetActive(_contentImg, isPicture);
    if (isPicture && _contentImg) {
        _contentImg->SetSprite(talk.image);
    } else if (!isPicture && _contentTxt) {
        text = talk.LocalizationContent();
        // The placeholder form goes in first, because the measurement below reads the text back
        // from the widget; the emoji component gets the real text at the end, once the bubble has
        // its size.
        _contentTxt->SetText(emoji ? ShowOffEmoji::GetPlaceHolderString(text) : text);
    }

    if (!isPicture && !isCustom && _contentTxt) {
        const Vec2 size = StoryUtils::GetTextPreferedSize(_contentTxt->GetText(), *_contentTxt, _maxContentWidth);
        // A text measured at 300 by 48 with paddings of 20 gives a bubble of 320 by 68. At the
        // default limit of 570 no text bubble is wider than 590.
        talk.contentWidth = size.x + _horizontalPadding;
        talk.contentHeight = size.y + _verticalPadding;
    } else if (isCustom && !isPicture && _contentRect) {
        const Ref<Node> custom = talk.prefab.Instantiate(_contentRect);
        const Vec2 own = custom->Size();
        // Each axis is scaled on its own to fill the size in the record: content of 372 by 120 in
        // a bubble of 186 by 60 is scaled by 0.5 both ways. Content without a size keeps its
        // scale, which avoids a division by zero.
        if (own.x > 0 && own.y > 0)
            custom->SetLocalScale(Vec2(talk.contentWidth / own.x, talk.contentHeight / own.y));
    }
    // A message with both a picture and custom content keeps the template's size.
    if (!(isPicture && isCustom)) {
        if (_contentRect)
            _contentRect->SetSize({talk.contentWidth, talk.contentHeight});
        // The row takes over only the height; its width stays the template's, while the bubble
        // inside it gets both.
        GetNode().SetSize({GetNode().Size().x, talk.contentHeight});
    }

    // Being inactive keeps the hint out of the fade in `Show`, so its widgets still have their own
    // alpha when `ShowHint` fades them in.
    SetActive(_hintIcon, false);
    SetActive(_hintTxt, false);
    if (emoji && !isPicture)
        emoji->SetText(text);
}

bool StoryMsgTalkUI::WillShowHint() const {
    return _talkData && _talkData->isSelf && _talkData->status != StoryMessageTalkStatus::None && _hintTxt && _hintIcon;
}

void StoryMsgTalkUI::Show() {
    // Must come before the fade, which would find no active graphics in a hidden bubble.
    GetNode().SetActive(true);
    FadeTogether(this, GetNode(), GetComponentsInChildren<Graphic>(), true, ShowSeconds);
    if (WillShowHint())
        _hint = Timer::After(this, HintDelay, [this] { ShowHint(); });
}

// Reached only through the timer that `Show` starts after `WillShowHint`, so the record and both
// widgets are there, and the status is not None. That leaves NotDelivered as the last case. Read
// gives gray text without an icon, SendFailed gray text with its icon, NotDelivered red text with
// its icon.
void StoryMsgTalkUI::ShowHint() {
    // Shown as written, in every language.
    const StoryMessageTalkStatus status = _talkData->status;
    const bool isRead = status == StoryMessageTalkStatus::Read;
    const bool isFailed = status == StoryMessageTalkStatus::SendFailed;
    _hintTxt->SetText(isRead ? "Read" : isFailed ? "Send Failed" : "Not Delivered");
    _hintTxt->SetColor(isRead || isFailed ? _grayTextColor : _redTextColor);
    _hintTxt->GetNode().SetActive(true);
    FadeIn(_hintTxt, HintFadeSeconds);
    _hintIcon->GetNode().SetActive(!isRead);
    if (!isRead) {
        _hintIcon->SetSprite(isFailed ? _sendFailedSprite : _notDeliveredSprite);
        FadeIn(_hintIcon, HintFadeSeconds);
    }
}

REGISTER_COMPONENT(StoryMsgTalkUI);

// The chat screen

void StoryMsgContentUI::Describe(Fields& fields) {
    fields("NameTxt", _nameTxt)("AccountTxt", _accountTxt)("AvatarImg", _avatarImg)("AvatarHuman", _avatarHuman);
    fields("ButtonText", _buttonText);
    fields("ConfirmBtn", _confirmBtn)("OpponentMsgPrefab", _opponentMsgPrefab)("MyMsgPrefab", _myMsgPrefab);
    fields("TalkListContentRect", _talkListContentRect)("ScrollInterval", _scrollInterval);
}

// Adds to `_talkUIList` without clearing it, so a second call would put a second set of bubbles
// below the first.
void StoryMsgContentUI::Init(const StoryMessagePtr& message) {
    _currentMsg = message;
    if (!message)
        return;
    const StoryMessageTalk& header = message->highlightTalk;
    if (_nameTxt)
        _nameTxt->SetText(header.LocalizationName());
    ShowAvatar(_avatarImg, _avatarHuman, header.avatar);
    if (_accountTxt)
        _accountTxt->SetText(header.account);
    if (_buttonText)
        _buttonText->SetText(message->LocalizationButtonText());
    SetActive(_confirmBtn, false);

    for (std::size_t index = 0; index < message->talkList.size(); ++index) {
        StoryMessageTalk& talk = message->talkList[index];
        const Ref<Node>& prefab = talk.isSelf ? _myMsgPrefab : _opponentMsgPrefab;
        const Ref<Node> node = prefab && _talkListContentRect ? prefab->Clone(_talkListContentRect) : nullptr;
        const Ref<StoryMsgTalkUI> bubble = node ? node->GetComponent<StoryMsgTalkUI>() : nullptr;
        if (bubble)
            bubble->Init(talk);
        // With `defaultShownMsgNum` 2 and five messages, bubbles 0 and 1 are active from the start
        // and 2 to 4 wait for `Play`. The first ones never pass through `Show`, so they get no
        // delivery hint.
        if (node)
            node->SetActive(static_cast<int>(index) < message->defaultShownMsgNum);
        // A missing bubble is stored as null too, so that an index means the same message here and
        // in `talkList`.
        _talkUIList.push_back(bubble);
    }
}

void StoryMsgContentUI::StartPlay(std::function<void()> endAction) {
    _endAction = std::move(endAction);
    if (_confirmBtn)
        _confirmBtn->onClick.Connect(this, &StoryMsgContentUI::RunEndAction);
    // An earlier run must end first, or two coroutines would scroll and show the same list.
    _play.Stop();
    _play = Coroutine::Start(this, Play());
}

Task<> StoryMsgContentUI::Play() {
    co_await Delay(FirstDelay);
    if (!_currentMsg) {
        RunEndAction();
        co_return;
    }
    const std::vector<StoryMessageTalk>& talks = _currentMsg->talkList;
    // Without the lower bound, a count of -1 would turn into a huge unsigned index and no message
    // would be shown. A count at or beyond the list's size goes straight to the ending.
    for (std::size_t index = std::max(_currentMsg->defaultShownMsgNum, 0); index < talks.size(); ++index) {
        const float offset = talks[index].scrollOffset;
        if (offset != 0 && _talkListContentRect) {
            Tweens::AnchorPosY(_talkListContentRect, _talkListContentRect->AnchoredPosition().y + offset, ScrollSeconds)
                .SetEase(Ease::InOutCirc);
            // Waits out the scroll, because the next one starts from the position it reads:
            // offsets of 80 and 60 from 0 lead to 80 and then 140, but a position read midway
            // would lose part of the first.
            co_await Delay(ScrollSeconds);
        }
        if (index < _talkUIList.size() && _talkUIList[index])
            _talkUIList[index]->Show();
        // Counts from the start of the bubble's fade, not from its end, so with an interval below
        // 0.3 seconds the next message begins while this one is still fading in.
        co_await Delay(talks[index].interval);
    }
    if (_currentMsg->showButton)
        ShowButton();
    else
        RunEndAction();
}

void StoryMsgContentUI::ShowButton() {
    if (!_confirmBtn)
        return;
    _confirmBtn->GetNode().SetActive(true);
    FadeSubtree(this, _confirmBtn->GetNode(), true, ButtonFadeSeconds);
}

// Each tap on the confirm button comes here. The scene's action asks for the status End, which
// `SwitchStatus` ignores once it is the present one, so a double tap ends the scene once.
void StoryMsgContentUI::RunEndAction() {
    if (_endAction)
        _endAction();
}

REGISTER_COMPONENT(StoryMsgContentUI);

// The scene

void StoryMessageUI::Describe(Fields& fields) {
    PlotSceneBase::Describe(fields);
    fields("ReceivePart", _receivePart)("PhoneHold", _phoneHold)("PhoneBg", _phoneBg)("TimeText", _timeText);
    fields("DateText", _dateText)("MsgBubbleRect", _msgBubbleRect)("BubbleName", _bubbleName);
    fields("BubbleAvatar", _bubbleAvatar)("BubbleAvatarHuman", _bubbleAvatarHuman)("BubbleContent", _bubbleContent);
    fields("BubbleFrom", _bubbleFrom);
    fields("receiveMsgBtn", _receiveMsgBtn)("receiveMsgBtnText", _receiveMsgBtnText)("TalkPart", _talkPart);
    fields("ContentUI", _contentUI)("storyMessage", _storyMessage);
}

void StoryMessageUI::OnOpen() {
    Init();
    // The capture copies the present action before `StartPrefab` replaces the member with this
    // very function. Reading `_endAction` inside the body instead would make the function call
    // itself without end.
    StartPrefab([this, existing = _endAction] {
        if (existing)
            existing();
        OnPlotSceneFinished();
    });
}

void StoryMessageUI::StartPrefab(std::function<void()> endAction) {
    _endAction = std::move(endAction);
    if (!_storyMessage) {
        Log::Error("该Talk的prefab data不能为空，且必须是Story Message格式");
        // Its plot must not hang on it. The player gives the scene its listener after opening it, so the end waits
        // for the next frame.
        Timer::NextFrame(this, [this] { SwitchStatus(MsgStatus::End); });
        return;
    }
    SwitchStatus(_storyMessage->skipReceiveMsgPart ? MsgStatus::Talk : MsgStatus::Receive);
}

void StoryMessageUI::SwitchStatus(MsgStatus status) {
    if (status == _currentStatus)
        return;
    // Set first: a second tap during the lock screen's fade must not build the chat again.
    const MsgStatus previous = std::exchange(_currentStatus, status);
    switch (status) {
    case MsgStatus::End:
        if (_endAction)
            _endAction();
        break;
    case MsgStatus::Talk:
        // Only a visible lock screen needs fading out. When the conversation skips it, the
        // previous status is Start and the chat is built at once.
        if (previous == MsgStatus::Receive && _receivePart)
            FadeSubtree(this, *_receivePart, false, FadeSeconds).AppendCallback([this] { ShowTalk(); });
        else
            ShowTalk();
        break;
    case MsgStatus::Receive:
        ShowReceive();
        break;
    case MsgStatus::Start:
        break;
    }
}

// Needs a conversation; `StartPrefab` turns away a scene without one. With a hand and no shaking,
// the bubble comes after 0.5 + 1 = 1.5 seconds, and the button 1.3 seconds later, at 2.8; without
// a button the chat is asked for at 3.8.
void StoryMessageUI::ShowReceive() {
    const StoryMessage& message = *_storyMessage;
    SetActive(_receivePart, true);
    SetActive(_talkPart, false);
    if (_phoneHold)
        _phoneHold->SetSprite(message.phoneHoldImg);
    if (_phoneBg)
        _phoneBg->SetSprite(message.phoneBackgroundImg);
    if (_dateText)
        _dateText->SetText(message.date);
    if (_timeText)
        _timeText->SetText(message.time);
    if (_bubbleName)
        _bubbleName->SetText(message.highlightTalk.LocalizationName());
    if (_bubbleContent)
        _bubbleContent->SetText(message.highlightTalk.LocalizationContent());
    ShowAvatar(_bubbleAvatar, _bubbleAvatarHuman, message.highlightTalk.avatar);
    SetActive(_msgBubbleRect, false);
    SetActive(_receiveMsgBtn, false);

    const Sequence phone = Tweens::Sequence(this);
    if (_phoneHold)
        phone.Append(FadeIn(_phoneHold, PhoneFadeSeconds));
    if (message.shakePhone) {
        AppendShake(phone);
        AppendShake(phone);
        phone.AppendInterval(AfterShakePause);
    }
    // `FadeIn` clears these while the sequence is being built, so they stay invisible through the
    // steps that play before their fades.
    for (const Ref<Graphic> graphic : {Ref<Graphic>(_phoneBg), Ref<Graphic>(_dateText), Ref<Graphic>(_timeText)}) {
        if (graphic)
            phone.Join(FadeIn(graphic, PhoneFadeSeconds));
    }
    phone.AppendInterval(BeforeBubblePause);

    // The notification.
    phone.AppendCallback([this] {
        if (!_msgBubbleRect)
            return;
        _msgBubbleRect->SetActive(true);
        // Has to be read before the bubble is moved to its starting point. Without `_bubbleFrom`
        // the bubble moves from its rest to its rest, and only the fade is seen.
        _bubbleRest = _msgBubbleRect->AnchoredPosition();
        if (_bubbleFrom)
            _msgBubbleRect->SetAnchoredPosition(_bubbleFrom->AnchoredPosition());
        Tweens::AnchorPos(_msgBubbleRect, _bubbleRest, BubbleSeconds);
        FadeSubtree(this, *_msgBubbleRect, true, BubbleSeconds);
    });
    // The bubble's tweens are started from a callback and run beside this sequence, so their
    // duration has to be waited for here as well.
    phone.AppendInterval(BubbleSeconds + (message.showReceiveMsgButton ? 1.0f : 2.0f));
    phone.AppendCallback([this] {
        if (_storyMessage->showReceiveMsgButton)
            ShowReceiveButton();
        else
            SwitchStatus(MsgStatus::Talk);
    });
}

void StoryMessageUI::AppendShake(const Sequence& sequence) {
    sequence.AppendCallback([] { VibrateManager::Instance().VibrateFunc(VibrateType::Heavy); });
    sequence.AppendInterval(ShakePause);
    // Without a hand to turn, the vibration and its pause remain.
    if (!_phoneHold)
        return;
    const Ref<Node> hold = &_phoneHold->GetNode();
    // The hand goes to 1.5 degrees, swings to -1.5 and back four times, and returns to 0. An edge
    // covers 1.5 degrees in 0.04 seconds and a leg 3 degrees in 0.08, so with linear easing the
    // speed stays at 37.5 degrees a second. With the pause, one shake takes 0.5 + 0.04 + 8 × 0.08
    // + 0.04 = 1.22 seconds.
    sequence.Append(Tweens::Rotate(hold, ShakeDegrees, ShakeEdgeSeconds).SetEase(Ease::Linear));
    for (int leg = 0; leg < ShakeLegs; ++leg) {
        const float to = leg % 2 == 0 ? -ShakeDegrees : ShakeDegrees;
        sequence.Append(Tweens::Rotate(hold, to, ShakeLegSeconds).SetEase(Ease::Linear));
    }
    sequence.Append(Tweens::Rotate(hold, 0, ShakeEdgeSeconds).SetEase(Ease::Linear));
}

void StoryMessageUI::ShowReceiveButton() {
    if (!_receiveMsgBtn)
        return;
    _receiveMsgBtn->GetNode().SetActive(true);
    if (const Ref<Image> image = _receiveMsgBtn->GetComponent<Image>())
        FadeIn(image, FadeSeconds);
    if (_receiveMsgBtnText) {
        _receiveMsgBtnText->SetText(_storyMessage->ReceiveMsgLocalizationBtnText());
        FadeIn(_receiveMsgBtnText, FadeSeconds);
    }
    _receiveMsgBtn->onClick.Connect(this, [this] { SwitchStatus(MsgStatus::Talk); });
}

void StoryMessageUI::ShowTalk() {
    SetActive(_receivePart, false);
    SetActive(_talkPart, true);
    // The bubbles must exist before the fade below gathers its graphics, or those already shown
    // would stand at full alpha while the rest of the chat fades in.
    if (_contentUI)
        _contentUI->Init(_storyMessage);
    if (!_talkPart)
        return;
    // Messages start only after this fade, so the first new one comes at least 0.3 + 0.8 = 1.1
    // seconds after the chat appears. Bubbles still hidden are not part of the fade and keep their
    // own alpha for `Show`.
    FadeSubtree(this, *_talkPart, true, FadeSeconds).AppendCallback([this] {
        if (_contentUI)
            _contentUI->StartPlay([this] { SwitchStatus(MsgStatus::End); });
        else
            SwitchStatus(MsgStatus::End);
    });
}

void StoryMessageUI::OnPlotSceneFinished() {
    if (_talkPart)
        FadeSubtree(this, *_talkPart, false, FadeSeconds);
    PlotSceneBase::OnPlotSceneFinished();
}

REGISTER_COMPONENT(StoryMessageUI);

// The phone scenes that their templates play

void PlotPhone::Describe(Fields& fields) {
    PlotSceneBase::Describe(fields);
    fields("TitleText", _titleText)("HoldButton", _holdButton)("HoldContent", _holdContent);
    fields("HoldParent", _holdParent)("TalkButton", _talkButton)("TalkContent", _talkContent);
    fields("TalkParent", _talkParent);
    fields.Method("PlayTalk", this, &PlotPhone::PlayTalk);
    fields.Method("PlayHold", this, &PlotPhone::PlayHold);
    fields.Method("FinishHandler", this, &PlotPhone::FinishHandler);
}

REGISTER_COMPONENT(PlotPhone);
// Has no `Describe` of its own, so it takes just the fields of `PlotSceneBase`.
REGISTER_COMPONENT(PlotPhoneCall);

} // namespace GameLogic
