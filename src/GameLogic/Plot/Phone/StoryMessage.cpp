#include "GameLogic/Plot/Phone/StoryMessage.h"

#include "GameBase/StringUtils.h"
#include "GameLogic/Localization/LocalizationSet.h"
#include "Platform/Core/PerRun.h"
#include "Platform/Ui/Text.h"

#include <map>

namespace GameLogic {
namespace {

/// The translation of the key when it is not blank, else the plain text.
std::string KeyOrText(std::string_view key, const std::string& text) {
    const std::string_view trimmed = Trim(key);
    return trimmed.empty() ? text : LocalizationSet::FormatStringByKey(trimmed);
}

/// Conversations are written to while they are shown, so they are kept here rather than in the cache of constant
/// assets.
PerRun<std::map<std::string, StoryMessagePtr, std::less<>>> conversations;

} // namespace

std::string StoryMessageTalk::LocalizationName() const {
    return KeyOrText(nameLocalizationId, name);
}

std::string StoryMessageTalk::LocalizationContent() const {
    return KeyOrText(contentLocalizationId, content);
}

void StoryMessageTalk::Describe(Fields& fields) {
    fields("name", name)("nameLocalizationId", nameLocalizationId)("avatar", avatar)("isSelf", isSelf);
    fields("content", content)("contentLocalizationId", contentLocalizationId)("account", account);
    fields("targetName", targetName)("prefab", prefab)("image", image)("contentHeight", contentHeight);
    fields("contentWidth", contentWidth)("scrollOffset", scrollOffset)("interval", interval)("status", status);
}

std::string StoryMessage::ReceiveMsgLocalizationBtnText() const {
    return KeyOrText(receiveMsgBtnTextLocalizationId, receiveMessageButtonText);
}

std::string StoryMessage::LocalizationButtonText() const {
    return KeyOrText(buttonTextLocalizationId, buttonText);
}

void StoryMessage::Describe(Fields& fields) {
    fields("skipReceiveMsgPart", skipReceiveMsgPart)("time", time)("date", date)("phoneHoldImg", phoneHoldImg);
    fields("phoneBackgroundImg", phoneBackgroundImg)("phoneShellImg", phoneShellImg)("highlightTalk", highlightTalk);
    fields("showReceiveMsgButton", showReceiveMsgButton)("receiveMessageButtonText", receiveMessageButtonText);
    fields("shakePhone", shakePhone)("receiveMsgBtnTextLocalizationId", receiveMsgBtnTextLocalizationId);
    fields("talkList", talkList)("defaultShownMsgNum", defaultShownMsgNum)("showButton", showButton);
    fields("buttonText", buttonText)("buttonTextLocalizationId", buttonTextLocalizationId);
}

StoryMessagePtr StoryMessage::Load(std::string_view name) {
    const auto found = conversations->find(name);
    if (found != conversations->end())
        return found->second;
    auto conversation = std::make_shared<StoryMessage>();
    Fields::Of(*conversation).Read(DataNode::Load(name));
    conversations->emplace(std::string(name), conversation);
    return conversation;
}

Vec2 StoryUtils::GetTextPreferedSize(std::string_view text, const Text& widget, float width) {
    TextStyle style = widget.Style();
    style.bestFit = false;
    // Text is laid out in design units, which the canvas scales as a whole, so its scale factor drops out here. The
    // width is that of one unbroken line, at most `width`.
    const float preferredWidth = TextLayout::PreferredSize(std::string(text) + "/", style).x;
    const float preferredHeight = TextLayout::PreferredSize(text, style, width).y;
    return {std::min(preferredWidth, width), preferredHeight};
}

} // namespace GameLogic

namespace Platform {

void FieldCodec<GameLogic::StoryMessagePtr>::Read(GameLogic::StoryMessagePtr& value, std::string_view text,
                                                  const FieldContext&) {
    value = Trim(text).empty() ? nullptr : GameLogic::StoryMessage::Load(Trim(text));
}

} // namespace Platform
