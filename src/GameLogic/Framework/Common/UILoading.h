#pragma once

#include "GameLogic/Framework/Forms/UGuiForm.h"

namespace GameLogic {

/// Times are seconds of game time from the opening; 0 or less means never.
struct UILoadingData {
    /// Until the cover closes by itself.
    float During = 0;
    float DuringShowButton = 0;
    /// Runs after it has closed by itself, and only then.
    std::function<void()> TimeOutCallBack;
    /// Nothing is seen at first; taps are blocked all the same.
    bool Transparent = false;
    /// Until a transparent cover shows after all.
    float DelayToLoadingSeconds = 0;
};

/// Blocks the screen while something is waited for. Screens use it through `UiMgr::ShowLoading`.
class UILoading : public UGuiForm {
public:
    void Describe(Fields& fields) override;

protected:
    void OnOpen(const UserData& userData) override;

private:
    void UpdateLoadingUIShow(bool show);
    void After(float seconds, std::function<void()> call);

    Ref<Node> _content;
    Ref<Node> _closeBtn;
    Ref<Node> _maskObj;
};

} // namespace GameLogic
