#pragma once

#include "GameLogic/Plot/Core/PlotSceneBase.h"
#include "GameLogic/Plot/Phone/StoryMessage.h"
#include "Platform/Tween/Tween.h"

#include <functional>

namespace Platform {
class Button;
class Image;
class Text;
} // namespace Platform

namespace GameLogic {

/// One message bubble of the chat: a text or a picture, or custom content, sized to fit, with a delivery hint under
/// the player's own messages.
class StoryMsgTalkUI : public Component {
public:
    static constexpr float ShowSeconds = 0.3f;
    static constexpr float HintDelay = 2;
    static constexpr float HintFadeSeconds = 0.2f;

    /// Fills and sizes the bubble. The record stays the caller's; a text message writes its measured size into it.
    void Init(StoryMessageTalk& talk);
    /// Shows the bubble, and its hint two seconds later.
    void Show();
    /// An own message with a delivery hint, and a bubble with the widgets to show it.
    bool WillShowHint() const;

    const StoryMessageTalk* TalkData() const { return _talkData; }

    /// Fields: Avatar, AvatarHuman, ContentImg, HintIcon, ContentRect, ArrowRect, ContentTxt, HintTxt,
    /// SendFailedSprite, NotDeliveredSprite, GrayTextColor, RedTextColor, horizontalPadding, verticalPadding,
    /// maxContentWidth. `AvatarHuman` holds the character in her saved look that a message without an avatar shows
    /// in its place.
    void Describe(Fields& fields) override;

private:
    void ShowHint();

    Ref<Platform::Image> _avatar, _contentImg, _hintIcon;
    Ref<Node> _avatarHuman;
    Ref<Node> _contentRect, _arrowRect;
    Ref<Platform::Text> _contentTxt, _hintTxt;
    SpritePtr _sendFailedSprite, _notDeliveredSprite;
    Color _grayTextColor{0.5f, 0.5f, 0.5f, 1};
    Color _redTextColor{0.9f, 0.2f, 0.2f, 1};
    float _horizontalPadding = 20;
    float _verticalPadding = 20;
    float _maxContentWidth = 570;
    StoryMessageTalk* _talkData = nullptr;
    Timer _hint;
};

/// The chat screen: the contact's header, the messages, which slide in one after another, and a confirm button.
class StoryMsgContentUI : public Component {
public:
    static constexpr float FirstDelay = 0.8f;
    static constexpr float ScrollSeconds = 0.4f;
    static constexpr float ButtonFadeSeconds = 0.3f;

    /// Fills the header and builds a bubble for each message; those before `defaultShownMsgNum` show at once.
    void Init(const StoryMessagePtr& message);
    /// Shows the remaining messages in turn, then the confirm button, whose tap runs `endAction`; without that button
    /// it runs at once.
    void StartPlay(std::function<void()> endAction);
    void ShowButton();

    const std::vector<Ref<StoryMsgTalkUI>>& TalkUIList() const { return _talkUIList; }

    /// Fields: NameTxt, AccountTxt, AvatarImg, AvatarHuman, ButtonText, ConfirmBtn, OpponentMsgPrefab, MyMsgPrefab,
    /// TalkListContentRect, ScrollInterval. `AvatarHuman` is as a message's.
    void Describe(Fields& fields) override;

private:
    Task<> Play();
    void RunEndAction();

    Ref<Platform::Text> _nameTxt, _accountTxt;
    Ref<Platform::Image> _avatarImg;
    Ref<Node> _avatarHuman;
    Ref<Platform::Text> _buttonText;
    Ref<Platform::Button> _confirmBtn;
    Ref<Node> _opponentMsgPrefab, _myMsgPrefab;
    Ref<Node> _talkListContentRect;
    float _scrollInterval = 0;
    StoryMessagePtr _currentMsg;
    std::vector<Ref<StoryMsgTalkUI>> _talkUIList;
    std::function<void()> _endAction;
    Coroutine _play;
};

/// A phone chat in a plot: a hand holding a phone, first at its lock screen with a notification (the phone may buzz
/// and shake), then at the chat of its conversation, `storyMessage`. The scene ends with the chat's confirm button, or
/// after its last message when it has none.
class StoryMessageUI : public PlotSceneBase {
public:
    enum class MsgStatus { Start = 0, Receive = 1, Talk = 2, End = 3 };

    static constexpr float FadeSeconds = 0.3f;
    static constexpr float PhoneFadeSeconds = 0.5f;
    static constexpr float ShakePause = 0.5f;
    static constexpr float ShakeDegrees = 1.5f;
    static constexpr float ShakeEdgeSeconds = 0.04f;
    static constexpr float ShakeLegSeconds = 0.08f;
    static constexpr int ShakeLegs = 8;
    static constexpr float AfterShakePause = 0.1f;
    static constexpr float BeforeBubblePause = 1;
    static constexpr float BubbleSeconds = 0.3f;

    void OnOpen() override;
    /// Fades the chat out and reports at once.
    void OnPlotSceneFinished() override;

    /// Starts the phone from `storyMessage`. Without one it logs the error, and the scene ends on the next frame so
    /// that its plot goes on.
    void StartPrefab(std::function<void()> endAction);
    /// Each status is entered once; asking for the present one does nothing.
    void SwitchStatus(MsgStatus status);

    MsgStatus CurrentStatus() const { return _currentStatus; }
    /// Its conversation; none when the template names none.
    const StoryMessagePtr& Conversation() const { return _storyMessage; }

    /// Fields: ReceivePart, PhoneHold, PhoneBg, TimeText, DateText, MsgBubbleRect, BubbleName, BubbleAvatar,
    /// BubbleAvatarHuman, BubbleContent, BubbleFrom, receiveMsgBtn, receiveMsgBtnText, TalkPart, ContentUI,
    /// storyMessage, and those of `PlotSceneBase`. `BubbleAvatarHuman` is as a message's `AvatarHuman`.
    void Describe(Fields& fields) override;

private:
    void ShowReceive();
    void ShowTalk();
    void ShowReceiveButton();
    void AppendShake(const Platform::Sequence& sequence);

    Ref<Node> _receivePart;
    Ref<Platform::Image> _phoneHold, _phoneBg;
    Ref<Platform::Text> _timeText, _dateText;
    Ref<Node> _msgBubbleRect;
    Ref<Platform::Text> _bubbleName;
    Ref<Platform::Image> _bubbleAvatar;
    Ref<Node> _bubbleAvatarHuman;
    Ref<Platform::Text> _bubbleContent;
    Ref<Node> _bubbleFrom;
    Ref<Platform::Button> _receiveMsgBtn;
    Ref<Platform::Text> _receiveMsgBtnText;
    Ref<Node> _talkPart;
    Ref<StoryMsgContentUI> _contentUI;
    MsgStatus _currentStatus = MsgStatus::Start;
    StoryMessagePtr _storyMessage;
    std::function<void()> _endAction;
    /// Where the notification bubble comes to rest, as the template places it.
    Vec2 _bubbleRest;
};

ENUM_NAMES(StoryMessageUI::MsgStatus, Start, Receive, Talk, End);

/// A phone scene whose template does all: its handlers do nothing, and it ends through its time-out.
class PlotPhone : public PlotSceneBase {
public:
    void PlayTalk() {}
    void PlayHold() {}
    void FinishHandler() {}

    /// Fields: TitleText, HoldButton, HoldContent, HoldParent, TalkButton, TalkContent, TalkParent, and those of
    /// `PlotSceneBase`; offers PlayTalk, PlayHold, FinishHandler.
    void Describe(Fields& fields) override;

private:
    Ref<Platform::Text> _titleText;
    Ref<Platform::Button> _holdButton;
    Ref<Node> _holdContent, _holdParent;
    Ref<Platform::Button> _talkButton;
    Ref<Node> _talkContent, _talkParent;
};

/// A phone call scene that its template plays; it ends through its time-out.
class PlotPhoneCall : public PlotSceneBase {};

} // namespace GameLogic
