/*
 * Runs the dialog that sells the end of a countdown. A timer refreshes the time left and the
 * price, and closes the dialog when the countdown is over. Confirming checks the diamonds at the
 * price of that moment and then calls the feature's action; the ad path calls its own action once
 * the ad reports back. With the box ticked today, `OnOpen` confirms without showing the offer.
 */
#include "GameLogic/Framework/Common/UICountdownDialog.h"

#include "GameBase/Utils.h"
#include "GameLogic/Ads/AdManager.h"
#include "GameLogic/Data/TableConfigHelper.h"
#include "GameLogic/Data/Wiring.h"
#include "GameLogic/Framework/Common/UIAlert.h"
#include "GameLogic/Sound/SoundHelper.h"
#include "GameProto/Network/GameData.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/Text.h"

namespace GameLogic {
namespace {

// Shared by all openings; `HasDiamonds` calls it when the player has too few.
PerRun<std::function<void()>> diamondStore;

} // namespace

void UICountdownDialog::SetDiamondStore(std::function<void()> open) {
    *diamondStore = std::move(open);
}

void UICountdownDialog::Describe(Fields& fields) {
    BaseDialog::Describe(fields);
    fields("CloseBtn", _closeBtn)("ConfirmBtn", _confirmBtn)("adBtn", _adBtn)("Title", _title)("Content", _content);
    fields("timeDownText", _timeDownText)("toggleNotAskToday", _toggleNotAskToday)("ConfirmText", _confirmText);
    fields.Method("OnConfirm", this, &UICountdownDialog::OnConfirm);
    fields.Method("OnAd", this, &UICountdownDialog::OnAd);
    fields.Method("OnCloseButton", this, &UICountdownDialog::OnCloseButton);
}

int UICountdownDialog::GetDiamondCost() const {
    // Clamped at 0, for the server clock may already be past the end. With `Time` at 1000, a clock
    // at 940 prices 60 seconds and one at 1010 prices 0.
    return TableConfigHelper::GetCDPrice(std::max<int64_t>(0, _countdownData->Time - Utils::GetServerSeconds()));
}

int UICountdownDialog::Price() const {
    const int cost = GetDiamondCost();
    const int cap = _countdownData->CfgBuyPrice;
    // With a cost of 50, a cap of 30 gives 30, a cap of 80 gives 50, and a cap of 0 means no cap
    // and gives 50.
    return cap > 0 && cap < cost ? cap : cost;
}

bool UICountdownDialog::HasDiamonds(int price) const {
    if (GameData::IsDiamondFull(price))
        return true;
    // Wiring comes before the read below, as the store's callback is registered from outside and
    // could still be empty.
    Wiring::EnsureWired();
    if (*diamondStore)
        (*diamondStore)();
    return false;
}

void UICountdownDialog::OnOpen(const UserData& userData) {
    BaseDialog::OnOpen(userData);
    const auto* data = DataAs<CountdownData>(userData);
    if (data)
        *_countdownData = *data;

    const bool toggle = _countdownData->IsShowToggle;
    if (toggle && DontShowAgain::IsTickedToday(_countdownData->ToggleKey)) {
        // Price and action are taken before the close, so what follows does not depend on the
        // dialog's data.
        const int price = Price();
        const auto confirm = _countdownData->ConfirmAction;
        CloseWithSound();
        // The diamonds are checked here too: a ticked box skips the question, not the price. With
        // too few, the store opens and the action is not run.
        if (HasDiamonds(price) && confirm)
            confirm();
        return;
    }
    if (toggle)
        DontShowAgain::Bind(*_toggleNotAskToday, Opening(), _countdownData->ToggleKey);
    _toggleNotAskToday->GetNode().SetActive(toggle);

    UiAttachTimer(
        _timeDownTimer, 1, [this] { OnTick(); }, {}, true);
    _title->SetText(_countdownData->Title);
    _content->SetText(_countdownData->Content);
    _adBtn->SetActive(static_cast<bool>(_countdownData->AdAction));
}

void UICountdownDialog::OnTick() {
    const int64_t remaining = std::max<int64_t>(0, _countdownData->Time - Utils::GetServerSeconds());
    _timeDownText->SetText(Utils::FormatSeconds(remaining, false));
    // Priced anew on each tick, so the label follows the time left.
    _confirmText->SetText(std::to_string(Price()));
    if (remaining == 0)
        Close(false);
}

void UICountdownDialog::OnConfirm() {
    // A press while the dialog is closing is dropped, so the action cannot run twice. With too few
    // diamonds the dialog stays open.
    if (IsClosing() || !HasDiamonds(Price()))
        return;
    if (const auto confirm = _countdownData->ConfirmAction)
        confirm();
    CloseWithSound();
}

void UICountdownDialog::OnAd() {
    SoundHelper::PlayIconClick();
    if (_countdownData->AdSceneName.empty())
        return;
    // Tied to this opening, as the callback uses the dialog's data when the ad is done.
    AdManager::Instance().ShowRewardedAd(Opening(), _countdownData->AdSceneName, [this] {
        if (const auto ad = _countdownData->AdAction)
            ad();
        Close();
    });
}

void UICountdownDialog::OnCloseButton() {
    CloseWithSound();
}

REGISTER_COMPONENT(UICountdownDialog);

} // namespace GameLogic
