/*
 * Plays phone conversations through a lock screen and a chat, and checks what is visible at chosen
 * moments. The common setup writes a conversation as an asset, restarts so that it can be loaded,
 * builds a node tree around it, opens the phone and registers a listener. From then on a test only
 * steps time, clicks buttons and reads nodes, with a counting vibrator and the listener recording
 * what leaves the phone. Most timing checks come in pairs, one just before an event is due and one
 * just after. The last two tests do without this setup: one builds a timed call scene of its own,
 * the other measures a chat that it loads by name.
 */
#include "GameLogic/Manager/VibrateManager.h"
#include "GameLogic/Plot/Phone/StoryMessageUI.h"
#include "Platform/Text/Localization.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/Image.h"
#include "Platform/Ui/Text.h"
#include "Support/GameLogic/UiTest.h"

namespace Testing {
namespace {

/// A phone with every part the scene knows, on a conversation written by each test.
constexpr std::string_view PhoneXml = R"(<Node name="Phone" anchor="stretch">
  <StoryMessageUI storyMessage="{}" ReceivePart="@Lock" PhoneHold="@Lock/Hold" PhoneBg="@Lock/Wall"
                  TimeText="@Lock/Time" DateText="@Lock/Date" MsgBubbleRect="@Lock/Bubble" BubbleName="@Lock/Bubble/Name"
                  BubbleAvatar="@Lock/Bubble/Face" BubbleContent="@Lock/Bubble/Words" BubbleFrom="@Lock/From"
                  receiveMsgBtn="@Lock/Open" receiveMsgBtnText="@Lock/Open/Label" TalkPart="@Chat" ContentUI="@Chat"/>
  <Node name="Lock" anchor="stretch">
    <Node name="Hold" size="900 1400"><Image/></Node>
    <Node name="Wall" size="600 1100"><Image color="#ffffffc0"/></Node>
    <Node name="Time" size="400 120" pos="0 400"><Text/></Node>
    <Node name="Date" size="400 60" pos="0 320"><Text/></Node>
    <Node name="From" size="500 160" pos="0 300"/>
    <Node name="Bubble" size="500 160" pos="0 100"><Image/>
      <Node name="Face" size="80 80" pos="-200 0"><Image/></Node>
      <Node name="Name" size="300 40" pos="0 40"><Text/></Node>
      <Node name="Words" size="300 60" pos="0 -20"><Text/></Node>
    </Node>
    <Node name="Open" size="300 120" pos="0 -400"><Image/><Button/><Node name="Label" anchor="stretch"><Text/></Node></Node>
  </Node>
  <Node name="Chat" anchor="stretch">
    <StoryMsgContentUI NameTxt="@Name" AvatarImg="@Face" ButtonText="@Confirm/Label" ConfirmBtn="@Confirm"
                       OpponentMsgPrefab="@Prefabs/Theirs" MyMsgPrefab="@Prefabs/Mine" TalkListContentRect="@List"/>
    <Node name="Name" size="400 60" pos="0 600"><Text/></Node>
    <Node name="Face" size="80 80" pos="-300 600"><Image/></Node>
    <Node name="List" size="600 1000" anchor="top" pivot="top"/>
    <Node name="Confirm" size="300 120" pos="0 -600"><Image/><Button/><Node name="Label" anchor="stretch"><Text/></Node></Node>
    <Node name="Prefabs" active="false">
      <Node name="Theirs" size="600 100">
        <StoryMsgTalkUI ContentRect="@Box" ContentTxt="@Box/Words" ContentImg="@Box/Photo" HintTxt="@Hint"
                        HintIcon="@Icon" GrayTextColor="#808080" RedTextColor="#ff0000"/>
        <Node name="Box" anchor="top-left" pivot="top-left"><Image/>
          <Node name="Words" anchor="stretch" margin="10"><Text fontSize="40" align="left"/></Node>
          <Node name="Photo" anchor="stretch"><Image/></Node>
        </Node>
        <Node name="Hint" size="200 40"><Text/></Node>
        <Node name="Icon" size="40 40"><Image/></Node>
      </Node>
      <Node name="Mine" size="600 100">
        <StoryMsgTalkUI ContentRect="@Box" ContentTxt="@Box/Words" ContentImg="@Box/Photo" HintTxt="@Hint"
                        HintIcon="@Icon" SendFailedSprite="kit/icon_alert" NotDeliveredSprite="kit/icon_close"
                        GrayTextColor="#808080" RedTextColor="#ff0000"/>
        <Node name="Box" anchor="top-right" pivot="top-right"><Image/>
          <Node name="Words" anchor="stretch" margin="10"><Text fontSize="40" align="left"/></Node>
          <Node name="Photo" anchor="stretch"><Image/></Node>
        </Node>
        <Node name="Hint" size="200 40"><Text/></Node>
        <Node name="Icon" size="40 40"><Image/></Node>
      </Node>
    </Node>
  </Node>
</Node>)";

// Holds the two observers that a phone reports to, so both outlast the phone's use inside a test
// body.
class PhoneChatTest : public UiTest {
protected:
    // Counts reports instead of setting a flag, so that an end delivered twice shows up as 2.
    struct Listener : Object, IPlotSceneListener {
        void OnPlotSceneFinished() override { ++reports; }
        int reports = 0;
    };

    // Counts calls to Play, not the pulses inside one call: one shake of the phone is expected to
    // add exactly one.
    struct Motor : Vibrator {
        bool HasAmplitudeControl() const override { return false; }
        void Play(const std::vector<Pulse>&, int) override { ++buzzes; }
        void Cancel() override {}
        int buzzes = 0;
    };

    /// Writes the conversation, restarts on it and opens a phone as the player would.
    Ref<StoryMessageUI> OpenPhone(std::string_view conversation) {
        // Without a conversation nothing is written and the restart is skipped, and the phone is
        // built with no message name at all. That is how the test of a missing conversation gets
        // its phone.
        if (!conversation.empty()) {
            WriteAsset("Data/Phone/Test.xml", conversation);
            Reboot();
        }
        // The raw pointer has to be taken before the move, since owned is null afterwards. Each
        // call installs a new motor, so the count starts from zero for every phone.
        auto owned = std::make_unique<Motor>();
        motor = owned.get();
        NativeSample::Init(std::move(owned));
        // PhoneXml goes through fmt, so its one pair of braces is the place for the message name.
        // Any other brace added to that XML would be read as format syntax and would have to be
        // doubled.
        const Ref<StoryMessageUI> phone =
            BuildUi(fmt::format(fmt::runtime(PhoneXml), conversation.empty() ? "" : "Phone/Test"))
                ->GetComponent<StoryMessageUI>();
        // The listener is set only after OnOpen, so it is not yet in place while the phone opens.
        // A phone that ends straight away is therefore expected to report on a later frame.
        phone->OnOpen();
        phone->SetCallback(&listener);
        return phone;
    }

    // Paths start below the phone's own node, as in "Lock/Time". Callers use the result without a
    // check, so the path must name a node that exists in PhoneXml.
    static Ref<Node> Part(const Ref<StoryMessageUI>& phone, std::string_view path) {
        return phone->GetNode().Find(path);
    }

    // Holds one bubble for each talkList entry in the order of the conversation, including those
    // not revealed yet, so an index here is also an index into the messages. The highlightTalk
    // entry gets no bubble.
    static std::vector<Ref<Node>> Bubbles(const Ref<StoryMessageUI>& phone) {
        return Part(phone, "Chat/List")->Children();
    }

    // Messages that are still to come wait in the list as inactive nodes, so this count grows as
    // the chat plays while the size of Bubbles stays the same.
    static int Shown(const Ref<StoryMessageUI>& phone) {
        return static_cast<int>(
            std::ranges::count_if(Bubbles(phone), [](const Ref<Node>& bubble) { return bubble->ActiveSelf(); }));
    }

    Listener listener;
    // Null until OpenPhone has run; a test that builds its scene without OpenPhone must not read
    // it.
    Motor* motor = nullptr;
};

// Two of the five messages are there from the start and three are played. The third carries a
// status although it is not the player's, the fourth is a picture that needs a scroll, and the
// last has an interval of 3 s, long enough for its "Read" hint to appear before the confirm button
// does.
constexpr std::string_view Talk = R"(<StoryMessage time="09:41" date="Sunday, May 4" phoneHoldImg="kit/panel"
        phoneBackgroundImg="kit/card" shakePhone="true" showReceiveMsgButton="true" receiveMessageButtonText="Open"
        buttonText="Done" defaultShownMsgNum="2">
  <highlightTalk name="Poppy" content="Are you awake?" avatar="kit/circle" account="@poppy"/>
  <talkList name="Poppy" content="Are you awake?"/>
  <talkList isSelf="true" content="Yes!"/>
  <talkList name="Poppy" content="Look at this." status="Read" interval="0.5"/>
  <talkList name="Poppy" image="kit/tile" contentWidth="300" contentHeight="400" scrollOffset="120" interval="0.5"/>
  <talkList isSelf="true" content="Lovely. I'll come over after lunch with the basket." status="Read" interval="3"/>
</StoryMessage>)";

TEST_F(PhoneChatTest, TheLockScreenBuzzesAndShakesTwiceThenTheChatPlaysToItsConfirmButton) {
    const Ref<StoryMessageUI> phone = OpenPhone(Talk);
    EXPECT_EQ(phone->CurrentStatus(), StoryMessageUI::MsgStatus::Receive);
    EXPECT_EQ(Part(phone, "Lock/Time")->GetComponent<Text>()->GetText(), "09:41");
    EXPECT_EQ(Part(phone, "Lock/Hold")->GetComponent<Image>()->Sprite()->name, "kit/panel");
    // The Chat node is active in PhoneXml, so it is the opening that hides it.
    EXPECT_FALSE(Part(phone, "Chat")->ActiveSelf());

    // The hand fades in for 0.5 s; each shake is a buzz, a 0.5 s pause and 1.22 s of swinging to 1.5 degrees either
    // way and back to straight. The wallpaper waits for the 0.1 s pause after both.
    const Ref<Node> hold = Part(phone, "Lock/Hold");
    const Ref<Image> wall = Part(phone, "Lock/Wall")->GetComponent<Image>();
    float least = 0, most = 0;
    std::vector<float> buzzes;
    // Stepped one frame at a time because the extremes of the swing and the moments of the buzzes
    // cannot be seen from the state at the end.
    for (float time = 0; time < 2.9f; time += FrameSeconds) {
        const int before = motor->buzzes;
        Step();
        // The time noted is that of the frame's start, so it can lie up to a frame before the
        // buzz; the tolerance of 0.05 s below allows for that.
        if (motor->buzzes > before)
            buzzes.push_back(time);
        least = std::min(least, hold->LocalRotation());
        most = std::max(most, hold->LocalRotation());
    }
    // Has to be an ASSERT, as the next lines index both entries.
    ASSERT_EQ(buzzes.size(), 2u);
    EXPECT_NEAR(buzzes[0], 0.5f, 0.05f);
    // One swing of 1.22 s after the first buzz: 0.5 + 1.22 = 1.72.
    EXPECT_NEAR(buzzes[1], 1.72f, 0.05f);
    // A frame may step past a turning point, but never beyond it.
    EXPECT_GT(most, 0.8f);
    EXPECT_LE(most, 1.5f + 1e-4f);
    EXPECT_LT(least, -0.8f);
    EXPECT_GE(least, -1.5f - 1e-4f);
    // At about 2.9 s the wallpaper must still be invisible, which shows that it does not fade in
    // along with the hand.
    EXPECT_FLOAT_EQ(wall->Alpha(), 0);
    StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(hold->LocalRotation(), 0);
    // The wall's colour in PhoneXml ends in c0, which is 192 of 255 or about 0.753. A fade that
    // always ran to 1 would fail here.
    EXPECT_NEAR(wall->Alpha(), 0.75f, 0.01f); // its own alpha, reached in 0.5 s

    // The notification comes 1 s after that fade, and its button 1.3 s later.
    EXPECT_FALSE(Part(phone, "Lock/Bubble")->ActiveSelf());
    StepSeconds(0.9f);
    EXPECT_FALSE(Part(phone, "Lock/Bubble")->ActiveSelf());
    StepSeconds(0.1f);
    EXPECT_TRUE(Part(phone, "Lock/Bubble")->ActiveSelf());
    EXPECT_EQ(Part(phone, "Lock/Bubble/Words")->GetComponent<Text>()->GetText(), "Are you awake?");
    // Checked 1.15 s and then 1.35 s after the bubble was seen, on either side of the 1.3 s.
    StepSeconds(1.15f);
    EXPECT_FALSE(Part(phone, "Lock/Open")->ActiveSelf());
    StepSeconds(0.2f);
    ASSERT_TRUE(Part(phone, "Lock/Open")->ActiveSelf());
    EXPECT_EQ(Part(phone, "Lock/Open/Label")->GetComponent<Text>()->GetText(), "Open");

    // Two taps open one chat.
    const Ref<Button> open = Part(phone, "Lock/Open")->GetComponent<Button>();
    // The handler is called directly, without a touch passing through the canvas, so the button's
    // own state cannot swallow the second tap. The phone itself has to ignore it.
    open->onClick();
    Step();
    open->onClick();
    StepSeconds(0.4f);
    EXPECT_EQ(phone->CurrentStatus(), StoryMessageUI::MsgStatus::Talk);
    EXPECT_FALSE(Part(phone, "Lock")->ActiveSelf());
    // Five bubbles for five messages: a second opening that filled the list again would show here.
    ASSERT_EQ(Bubbles(phone).size(), 5u);
    EXPECT_EQ(Shown(phone), 2);
    EXPECT_EQ(Part(phone, "Chat/Name")->GetComponent<Text>()->GetText(), "Poppy");

    // 0.8 s after the chat has faded in, the third message slides in, then the picture after a scroll of 120.
    StepSeconds(0.7f);
    EXPECT_EQ(Shown(phone), 2);
    // Together with the 0.4 s and 0.7 s already stepped, the third message has to arrive between
    // about 1.1 s and 1.45 s after the first tap.
    StepSeconds(0.35f);
    EXPECT_EQ(Shown(phone), 3);
    const Ref<Node> list = Part(phone, "Chat/List");
    // The scroll is measured from where the list stands now, so the check does not depend on its
    // resting position.
    const float top = list->AnchoredPosition().y;
    StepSeconds(0.5f);
    // The list is already moving while the picture is still hidden, so the scroll comes before the
    // message and makes room for it.
    EXPECT_EQ(Shown(phone), 3);
    EXPECT_GT(list->AnchoredPosition().y, top);
    StepSeconds(0.45f);
    EXPECT_EQ(Shown(phone), 4);
    EXPECT_NEAR(list->AnchoredPosition().y, top + 120, 0.01f);

    // The player's answer: "Read" two seconds after it shows, with no icon.
    StepSeconds(0.5f);
    // Guards the index 4 below, which is the last message only if all five exist.
    ASSERT_EQ(Shown(phone), 5);
    const Ref<Node> answer = Bubbles(phone)[4];
    StepSeconds(1.8f);
    EXPECT_FALSE(answer->Find("Hint")->ActiveSelf());
    // The bubble appeared shortly before it was checked, so its hint must still be missing after
    // 1.8 s and be there after 2.2 s.
    StepSeconds(0.4f);
    EXPECT_TRUE(answer->Find("Hint")->ActiveSelf());
    EXPECT_EQ(answer->Find("Hint")->GetComponent<Text>()->GetText(), "Read");
    EXPECT_FALSE(answer->Find("Icon")->ActiveSelf());
    // The other's messages show none, even the one with a status.
    for (int opponent : {0, 2, 3})
        EXPECT_FALSE(Bubbles(phone)[opponent]->Find("Hint")->ActiveSelf()) << opponent;

    // The confirm button follows the last message's interval; two taps end the scene once.
    EXPECT_FALSE(Part(phone, "Chat/Confirm")->ActiveSelf());
    // By now 1.8 + 0.4 = 2.2 s have passed since the answer was seen, and this makes 3.2 s, just
    // past its interval of 3 s.
    StepSeconds(1.0f);
    ASSERT_TRUE(Part(phone, "Chat/Confirm")->ActiveSelf());
    EXPECT_EQ(Part(phone, "Chat/Confirm/Label")->GetComponent<Text>()->GetText(), "Done");
    EXPECT_EQ(listener.reports, 0);
    const Ref<Button> confirm = Part(phone, "Chat/Confirm")->GetComponent<Button>();
    // No frame passes between the two taps, so the first must change the phone's state within the
    // call itself. The report is expected just as directly, before any step.
    confirm->onClick();
    confirm->onClick();
    EXPECT_EQ(listener.reports, 1);
    EXPECT_EQ(phone->CurrentStatus(), StoryMessageUI::MsgStatus::End);
    StepSeconds(0.4f);
    // The chat's texts fade out after the report has been made, and the end of that fade must not
    // report again.
    EXPECT_FLOAT_EQ(Part(phone, "Chat/Name")->GetComponent<Text>()->Alpha(), 0);
    EXPECT_EQ(listener.reports, 1);
}

TEST_F(PhoneChatTest, AStillPhoneShowsItsNotificationAfterOneAndAHalfSecondsAndGoesOnByItself) {
    const Ref<StoryMessageUI> phone = OpenPhone(R"(<StoryMessage time="7:02" date="Monday">
      <highlightTalk name="Pip" content="Hi"/>
      <talkList name="Pip" content="Hi"/><talkList name="Pip" content="Fair today!"/>
    </StoryMessage>)");
    // Half of the 0.5 s fade, where an alpha strictly between the bounds proves that it is a fade
    // and not a switch.
    StepSeconds(0.25f);
    // Pictures and texts fade in together.
    const float holdAlpha = Part(phone, "Lock/Hold")->GetComponent<Image>()->Alpha();
    EXPECT_GT(holdAlpha, 0.1f);
    EXPECT_LT(holdAlpha, 0.9f);
    EXPECT_NEAR(Part(phone, "Lock/Date")->GetComponent<Text>()->Alpha(), holdAlpha, 0.01f);
    StepSeconds(1.2f);
    EXPECT_FALSE(Part(phone, "Lock/Bubble")->ActiveSelf());
    // 0.25 + 1.2 = 1.45 s is still too early for the bubble, and 1.55 s is late enough.
    StepSeconds(0.1f);
    EXPECT_TRUE(Part(phone, "Lock/Bubble")->ActiveSelf());
    // The conversation does not ask for shakePhone, so the motor must stay still.
    EXPECT_EQ(motor->buzzes, 0);
    // Without its button the lock screen gives way 2.3 s after the bubble, and fades out for 0.3 s.
    StepSeconds(2.2f);
    EXPECT_EQ(phone->CurrentStatus(), StoryMessageUI::MsgStatus::Receive);
    StepSeconds(0.2f);
    EXPECT_EQ(phone->CurrentStatus(), StoryMessageUI::MsgStatus::Talk);
    // The status changes when the fade begins, not when it ends, so for a while the phone is in
    // Talk with its lock screen still active.
    EXPECT_TRUE(Part(phone, "Lock")->ActiveSelf());
    StepSeconds(0.35f);
    EXPECT_FALSE(Part(phone, "Lock")->ActiveSelf());
    // No defaultShownMsgNum is given, so nothing is shown in advance and the first message is
    // still waiting for its turn.
    EXPECT_EQ(Shown(phone), 0);
}

TEST_F(PhoneChatTest, AChatThatShowsAllAtOnceGoesToItsEndAfterTheFirstWait) {
    // Straight to the chat; without a confirm button the end follows the last message.
    const Ref<StoryMessageUI> phone = OpenPhone(R"(<StoryMessage skipReceiveMsgPart="true" showButton="false"
        defaultShownMsgNum="3"><highlightTalk name="Pip"/><talkList content="One"/><talkList content="Two"/>
      </StoryMessage>)");
    EXPECT_EQ(phone->CurrentStatus(), StoryMessageUI::MsgStatus::Talk);
    EXPECT_FALSE(Part(phone, "Lock")->ActiveSelf());
    // The conversation asks for 3 messages to be shown but has 2, so the count must be limited to
    // what exists.
    EXPECT_EQ(Shown(phone), 2);
    StepSeconds(1.0f);
    EXPECT_EQ(listener.reports, 0);
    // With no message left to play, the end has to fall between 1.0 s and 1.2 s after the opening.
    StepSeconds(0.2f);
    EXPECT_EQ(listener.reports, 1);
    EXPECT_FALSE(Part(phone, "Chat/Confirm")->ActiveSelf());
}

TEST_F(PhoneChatTest, APhoneWithoutItsConversationLogsAndEndsOnTheNextFrame) {
    // Must exist before the phone is opened, because the message is logged during the opening.
    LogCapture log;
    const Ref<StoryMessageUI> phone = OpenPhone("");
    EXPECT_TRUE(log.Contains("该Talk的prefab data不能为空，且必须是Story Message格式"));
    EXPECT_EQ(listener.reports, 0);
    Step();
    EXPECT_EQ(listener.reports, 1);
    EXPECT_EQ(phone->CurrentStatus(), StoryMessageUI::MsgStatus::End);
    // A further second shows that the end is reported once and not on every frame.
    StepSeconds(1);
    EXPECT_EQ(listener.reports, 1);
}

TEST_F(PhoneChatTest, BubblesFitTheirTextAndKeepTheSizeOfTheirPictureOrCustomContent) {
    // Written ahead of OpenPhone because this conversation skips the lock screen, so its bubbles,
    // stickers included, are built during the opening.
    WriteAsset("Templates/Sticker.xml", R"(<Node name="Sticker" size="100 50"><Image/></Node>)");
    const Ref<StoryMessageUI> phone = OpenPhone(R"(<StoryMessage skipReceiveMsgPart="true" defaultShownMsgNum="9">
      <highlightTalk name="Pip"/>
      <talkList content="Hi"/>
      <talkList content="A long line that wraps: the fair has a cake stall, a pony ride and a band in the square."/>
      <talkList image="kit/tile" contentWidth="300" contentHeight="400"/>
      <talkList prefab="Sticker" contentWidth="250" contentHeight="200"/>
      <talkList prefab="Sticker" image="kit/tile" contentWidth="250" contentHeight="200"/>
    </StoryMessage>)");
    // The sizes read below are not in the XML for the text messages. They are found only because
    // Load hands out the same conversation that the phone has filled in, not a fresh copy.
    const StoryMessagePtr conversation = StoryMessage::Load("Phone/Test");
    const std::vector<StoryMessageTalk>& talks = conversation->talkList;
    const Ref<Text> words = Bubbles(phone)[0]->Find("Box/Words")->GetComponent<Text>();

    // A text's measured size, with 20 each way for padding, is written back into the conversation.
    const Vec2 hi = StoryUtils::GetTextPreferedSize("Hi", *words, 570);
    EXPECT_GT(hi.x, 0);
    EXPECT_LT(hi.x, 100);
    // The 20 matches the margin of 10 that the Words node keeps on both sides within its box.
    EXPECT_FLOAT_EQ(talks[0].contentWidth, hi.x + 20);
    EXPECT_FLOAT_EQ(talks[0].contentHeight, hi.y + 20);
    // A wrapped text takes the full width: 570 + 20 = 590, which still fits the 600 of the
    // bubble's row.
    EXPECT_FLOAT_EQ(talks[1].contentWidth, 590);
    EXPECT_GT(talks[1].contentHeight, 2 * talks[0].contentHeight);
    // Stops before the fifth message, which is not resized. The box takes both stored dimensions,
    // while of the row only the height is checked.
    for (int index = 0; index < 4; ++index) {
        const Ref<Node> bubble = Bubbles(phone)[index];
        EXPECT_EQ(bubble->Find("Box")->Size(), Vec2(talks[index].contentWidth, talks[index].contentHeight)) << index;
        EXPECT_FLOAT_EQ(bubble->Size().y, talks[index].contentHeight) << index;
    }
    EXPECT_FALSE(Bubbles(phone)[2]->Find("Box/Words")->ActiveSelf());
    EXPECT_EQ(Bubbles(phone)[2]->Find("Box/Photo")->GetComponent<Image>()->Sprite()->name, "kit/tile");
    // Custom content is scaled to the stored size; with a picture as well, nothing is resized.
    EXPECT_EQ(Bubbles(phone)[3]->Find("Box/Sticker")->LocalScale(), Vec2(2.5f, 4));
    // This is the size that the Theirs node has in PhoneXml, so the 250 by 200 of the message was
    // not applied. The custom content is not created either.
    EXPECT_EQ(Bubbles(phone)[4]->Size(), Vec2(600, 100));
    EXPECT_FALSE(Bubbles(phone)[4]->Find("Box/Sticker"));
}

TEST_F(PhoneChatTest, EachDeliveryHintHasItsTextIconAndColour) {
    // The icons and colours are those set on the StoryMsgTalkUI of the Mine node. The messages
    // below need isSelf, since only the player's own bubbles show a hint.
    const struct {
        const char* status;
        const char* text;
        const char* icon;
        Color color;
    } cases[] = {
        {"SendFailed", "Send Failed", "kit/icon_alert", Color::Rgb(0x808080)},
        {"NotDelivered", "Not Delivered", "kit/icon_close", Color::Rgb(0xff0000)},
    };
    for (const auto& one : cases) {
        const Ref<StoryMessageUI> phone = OpenPhone(fmt::format(R"(<StoryMessage skipReceiveMsgPart="true">
          <highlightTalk name="Pip"/><talkList isSelf="true" content="Hello?" status="{}"/></StoryMessage>)",
                                                                one.status));
        // The first part brings the message in, the second covers the two seconds until its hint,
        // with a margin in each.
        StepSeconds(1.3f + 2.2f);
        const Ref<Node> bubble = Bubbles(phone)[0];
        ASSERT_TRUE(bubble->ActiveSelf()) << one.status;
        const Ref<Text> hint = bubble->Find("Hint")->GetComponent<Text>();
        EXPECT_EQ(hint->GetText(), one.text);
        EXPECT_TRUE(hint->Color() == one.color) << one.status;
        ASSERT_TRUE(bubble->Find("Icon")->ActiveSelf()) << one.status;
        EXPECT_EQ(bubble->Find("Icon")->GetComponent<Image>()->Sprite()->name, one.icon);
    }
}

TEST_F(PhoneChatTest, APhoneSceneOfItsTemplateAloneEndsOnlyOnItsTime) {
    const Ref<Node> root = BuildUi(R"(<Node name="Call" anchor="stretch">
      <PlotPhone Duration="1.5" TitleText="@Title" HoldButton="@Hold" TalkButton="@Talk"/>
      <Node name="Title"><Text text="Poppy"/></Node>
      <Node name="Hold"><Image/><Button onClick="PlotPhone.PlayHold"/></Node>
      <Node name="Talk"><Image/><Button onClick="PlotPhone.PlayTalk"/></Node>
    </Node>)");
    const Ref<PlotPhone> phone = root->GetComponent<PlotPhone>();
    phone->OnOpen();
    phone->SetCallback(&listener);
    // Neither the two buttons nor FinishHandler may end this scene; if one did, a report would
    // already be counted at 1.4 s. Only the Duration of 1.5 s ends it, between the two checks.
    root->Find("Hold")->GetComponent<Button>()->onClick();
    root->Find("Talk")->GetComponent<Button>()->onClick();
    phone->FinishHandler();
    StepSeconds(1.4f);
    EXPECT_EQ(listener.reports, 0);
    StepSeconds(0.2f);
    EXPECT_EQ(listener.reports, 1);
}

TEST_F(PhoneChatTest, TheStoryChatIsAsLongInBothLanguages) {
    // Its scroll offsets are data and the same in every language, so a chat that is much shorter in one of them
    // leaves empty room under its last message, and a longer one cuts it off.
    const auto chatHeight = [&](std::string_view language) {
        // The language is set first because Init measures the words as they will be shown.
        Localization::SetLanguage(language);
        const StoryMessagePtr chat = StoryMessage::Load("Phone/Ch2EndChat");
        // Only the chat part is initialised and the phone is never opened, so nothing plays. Init
        // writes the measured heights into the chat, which is why they are added up after it.
        BuildUi(R"(<Node use="Plot/Ch2EndPhone"/>)")->Find("Chat")->GetComponent<StoryMsgContentUI>()->Init(chat);
        float height = 0;
        for (const StoryMessageTalk& talk : chat->talkList)
            height += talk.contentHeight;
        return height;
    };
    const float english = chatHeight(Localization::English);
    const float chinese = chatHeight(Localization::ChineseTraditional);
    // The language is set through a static call and would outlast this test, so it is put back.
    Localization::SetLanguage(Localization::English);
    // Without a lower bound, two chats that both came out empty would count as equally long.
    EXPECT_GT(english, 600);
    EXPECT_NEAR(chinese, english, 60);
    // A text missing in one language might still have a fitting height, so the heights alone would
    // not reveal it.
    EXPECT_TRUE(Localization::MissingKeys().empty());
}

} // namespace
} // namespace Testing
