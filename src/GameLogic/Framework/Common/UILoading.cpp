/*
 * Covers the screen and schedules up to three timed steps from the opening: show a transparent
 * cover, show the close button, and close by itself.
 */
#include "GameLogic/Framework/Common/UILoading.h"

namespace GameLogic {

void UILoading::Describe(Fields& fields) {
    UGuiForm::Describe(fields);
    fields("content", _content)("closeBtn", _closeBtn)("maskObj", _maskObj);
}

void UILoading::OnOpen(const UserData& userData) {
    UGuiForm::OnOpen(userData);
    const auto* data = DataAs<UILoadingData>(userData);
    if (!data)
        return Close(true);
    _closeBtn->SetActive(false);
    UpdateLoadingUIShow(!data->Transparent);
    // Transparent with a delay of 2 and `During` of 10, the cover appears after 2 seconds and
    // closes after 10.
    if (data->Transparent)
        After(data->DelayToLoadingSeconds, [this] { UpdateLoadingUIShow(true); });
    After(data->DuringShowButton, [this] { _closeBtn->SetActive(true); });
    // The callback is copied into the timer, which fires long after `data` may be gone.
    After(data->During, [this, timedOut = data->TimeOutCallBack] {
        Close(true);
        if (timedOut)
            timedOut();
    });
}

// Tied to the opening, so that a timer does not act on a later one.
void UILoading::After(float seconds, std::function<void()> call) {
    if (seconds > 0)
        Timer::After(Opening(), seconds, std::move(call));
}

void UILoading::UpdateLoadingUIShow(bool show) {
    _content->SetActive(show);
    _maskObj->SetActive(show);
}

REGISTER_COMPONENT(UILoading);

} // namespace GameLogic
