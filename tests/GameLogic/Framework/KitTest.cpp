/*
 * Checks on phone and tablet screens that the kit's texts fit their boxes and that an alert's
 * panel grows with its message. Both tests put the pieces on screen, let them step or settle, ask
 * ExpectEveryTextFits about the resulting layout and take a screenshot.
 */
#include "GameLogic/Framework/Common/UIAlert.h"
#include "GameLogic/Framework/Common/UIToast.h"
#include "Platform/Text/Localization.h"
#include "Platform/Ui/InputField.h"
#include "Support/GameLogic/UiTest.h"
#include "Support/Screenshot.h"

namespace Testing {
namespace {

using KitTest = UiTest;

// An empty text passes whatever its layout says; a text that doesn't fit is named in the failure.
void ExpectEveryTextFits(const Node& root) {
    for (const Ref<Text>& text : root.GetComponentsInChildren<Text>())
        EXPECT_TRUE(text->GetText().empty() || text->Layout().fits) << text->DebugName();
}

TEST_F(KitTest, EveryPieceHoldsItsText) {
    for (const auto& [name, shape] : {std::pair{"kit", Phone}, {"kit_tablet", Tablet}}) {
        Reboot(shape);
        const Ref<Node> sheet = BuildUi(R"(<Node use="KitSheet"/>)");
        Step(2);
        sheet->GetComponentInChildren<InputField>()->SetText("Quill 小刺");
        UIToast::ShowAt(*NodeAt("Counter"), "+80");
        Settle();
        ExpectEveryTextFits(*sheet);
        Screenshot(name, 0.75f);
    }
}

TEST_F(KitTest, TheAlertGrowsWithItsMessageOnEveryScreen) {
    BuildUi(R"(<Node><Image sprite="backdrop/home"/></Node>)");
    const auto brief =
        Open(EUIFormType::UIAlert, UIAlertData{.MsgText = "Leave this picture for now?", .DontShowAgainKey = "k"});
    // Kept as a number, because the tablet part below reboots and looks up another panel by the
    // same path.
    const float briefHeight = NodeAt("UIAlert(Clone)/Panel")->Size().y;
    UIToast::BubbleAt(Vec2(0, -700), "Finish level 12 to open the gallery.");
    Step();
    ExpectEveryTextFits(brief->GetNode());
    Screenshot("alert");

    Reboot(Tablet);
    Localization::SetLanguage(Localization::ChineseTraditional);
    std::string message;
    // Nine copies without a single space, so the message can't count on blanks to wrap.
    for (int line = 0; line < 9; ++line)
        message += "毛線還沒有繞完，要先休息一下嗎？";
    const auto wordy =
        Open(EUIFormType::UIAlert, UIAlertData{.AlertMode = UIAlertMode::TEXT_CONFIRM, .MsgText = message});
    EXPECT_GT(NodeAt("UIAlert(Clone)/Panel")->Size().y, briefHeight);
    UIToast::Show("Not enough coins");
    Settle();
    ExpectEveryTextFits(wordy->GetNode());
    Screenshot("alert_tablet");
}

} // namespace
} // namespace Testing
