#pragma once

#include "GameLogic/Framework/Forms/BaseDialog.h"
#include "Platform/Core/Timer.h"

namespace Platform {
class Text;
class Toggle;
} // namespace Platform

namespace GameLogic {

/// What a feature with a countdown gives the skip dialog. The feature does the skip itself, in its actions.
struct CountdownData {
    std::string Title;
    std::string Content;
    /// Whether the "not again today" box is shown and honoured.
    bool IsShowToggle = false;
    /// The setting that the box is kept under.
    std::string ToggleKey;
    /// The placement of the rewarded ad; empty, and the ad button does nothing.
    std::string AdSceneName;
    /// When the countdown ends, in server seconds.
    int64_t Time = 0;
    /// Runs when the player pays, or when the box ticked today answers for them.
    std::function<void()> ConfirmAction;
    /// Kept for the caller; the dialog never runs it.
    std::function<void()> CancelAction;
    /// Runs after the ad; without one there is no ad button.
    std::function<void()> AdAction;
    /// Caps the price when above 0.
    int CfgBuyPrice = 0;
};

/// Offers to end a countdown now, for diamonds priced by the time left, or for a rewarded ad. The dialog only
/// prices, checks the diamonds, shows the ad and reports the choice.
class UICountdownDialog : public BaseDialog {
public:
    /// The diamonds asked for now: the table's price for the time left, under the data's cap.
    int Price() const;
    /// What opens the store at its diamonds, with a toast, when the player has too few: the store registers it
    /// (`Data/Wiring.h`).
    static void SetDiamondStore(std::function<void()> open);

    /// Fields: CloseBtn, ConfirmBtn, adBtn, Title, Content, timeDownText, toggleNotAskToday, ConfirmText.
    void Describe(Fields& fields) override;

protected:
    void OnOpen(const UserData& userData) override;

private:
    int GetDiamondCost() const;
    void OnTick();
    void OnConfirm();
    void OnAd();
    void OnCloseButton();
    /// Opens the store's diamonds when the player has too few; says whether they have enough.
    bool HasDiamonds(int price) const;

    Ref<Node> _closeBtn, _confirmBtn, _adBtn;
    Ref<Text> _title, _content, _timeDownText;
    Ref<Toggle> _toggleNotAskToday;
    Ref<Text> _confirmText;
    Timer _timeDownTimer;
    /// What this opening counts down to and offers.
    PerOpening<CountdownData> _countdownData{this};
};

} // namespace GameLogic
