#pragma once

#include "GameBase/Namespaces.h"
#include "Platform/Render/Sprite.h"
#include "Platform/Scene/Templates.h"

#include <memory>
#include <string>
#include <vector>

namespace Platform {
class Text;
}

// The conversations of the phone chat scenes: data assets under assets/Data/, read once a run and shared by every
// scene that names them.

namespace GameLogic {

/// The delivery hint under one of the player's own messages.
enum class StoryMessageTalkStatus { None = 0, Read = 1, SendFailed = 2, NotDelivered = 3 };
ENUM_NAMES(StoryMessageTalkStatus, None, Read, SendFailed, NotDelivered);

/// One message of a conversation. A key is preferred over the plain text beside it.
struct StoryMessageTalk {
    std::string name;
    std::string nameLocalizationId;
    SpritePtr avatar;
    /// The player's own message: the own-message template, and the delivery hint.
    bool isSelf = false;
    std::string content;
    std::string contentLocalizationId;
    /// The chat header's account line; read from the conversation's `highlightTalk` only.
    std::string account;
    /// Not used by the scene.
    std::string targetName;
    /// Custom content shown instead of the text.
    TemplateRef prefab;
    /// A picture shown instead of the text.
    SpritePtr image;
    /// The bubble's size for a picture or custom content. A text message measures itself and writes its size here.
    float contentHeight = 60;
    float contentWidth = 186;
    /// Units to scroll the chat by before the message shows; 0 for none.
    float scrollOffset = 0;
    /// Seconds to wait after the message has shown.
    float interval = 0;
    StoryMessageTalkStatus status = StoryMessageTalkStatus::None;

    std::string LocalizationName() const;
    std::string LocalizationContent() const;

    void Describe(Fields& fields);
};

/// One conversation: the lock screen's pictures and notification, the chat, and its buttons.
struct StoryMessage {
    /// Start with the chat screen.
    bool skipReceiveMsgPart = false;
    std::string time;
    std::string date;
    /// The hand that holds the phone, and the wallpaper.
    SpritePtr phoneHoldImg;
    SpritePtr phoneBackgroundImg;
    /// Not used by the scene.
    SpritePtr phoneShellImg;
    /// The notification's message, and the chat header's name, avatar and account.
    StoryMessageTalk highlightTalk;
    /// After the notification, wait for a button.
    bool showReceiveMsgButton = false;
    std::string receiveMessageButtonText;
    /// Buzz and shake the phone twice.
    bool shakePhone = false;
    std::string receiveMsgBtnTextLocalizationId;
    std::vector<StoryMessageTalk> talkList;
    /// How many leading messages the chat already shows when it opens.
    int defaultShownMsgNum = 0;
    /// End with a confirm button.
    bool showButton = true;
    std::string buttonText;
    std::string buttonTextLocalizationId;

    std::string ReceiveMsgLocalizationBtnText() const;
    std::string LocalizationButtonText() const;

    void Describe(Fields& fields);

    /// The conversation of that name, read on first use and kept for the run. Throws, with file and line, when it is
    /// missing or faulty.
    static std::shared_ptr<StoryMessage> Load(std::string_view name);
};

/// Shared on purpose: a chat writes the measured sizes of its text messages back into its conversation.
using StoryMessagePtr = std::shared_ptr<StoryMessage>;

/// A data asset type with no fields.
struct StoryTalk {
    void Describe(Fields&) {}
};

namespace StoryUtils {

/// The size that `text` needs in the style of `widget` when it wraps at `width`: no wider than `width`, and measured
/// with a slash after it, so that the last glyph never touches the edge.
Vec2 GetTextPreferedSize(std::string_view text, const Platform::Text& widget, float width);

} // namespace StoryUtils

} // namespace GameLogic

namespace Platform {

/// The name of a conversation under assets/Data/, or the empty text for none.
template <>
struct FieldCodec<GameLogic::StoryMessagePtr> {
    static void Read(GameLogic::StoryMessagePtr& value, std::string_view text, const FieldContext&);
};

} // namespace Platform
