#pragma once

#include "GameLogic/Framework/Forms/BaseDialog.h"

namespace GameLogic {

/// The home screen's counters during a level, in home's top panel, a part of this form. They stay hidden until a dialog
/// has something to show on one.
class UIScrewTopBar : public BaseDialog {
public:
    void Describe(Fields& fields) override;

protected:
    void OnOpen(const UserData& userData) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

private:
    void ScrewTopBarEvent(EHighLightType type, bool isShow);
    /// Coins or diamonds that are hidden only once what has landed on them is counted in: hidden in the middle of it,
    /// the counter would come back later showing more, with nothing flying in.
    void HideWhenCountedIn();

    Ref<Node> _levelObj;
    Ref<Node> _liveObj;
    Ref<Node> _diamondObj;
    Ref<Node> _coinObj;
    PerOpening<std::vector<EHighLightType>> _toHide{this, Forgotten::AtClose};
};

/// The counters that one dialog has brought out over itself. Lifts nest, so it takes back exactly its own.
class TopBarLoan {
public:
    void Show(EHighLightType counter, const UGuiForm& over);
    void HideAll();

private:
    std::vector<EHighLightType> _shown;
};

} // namespace GameLogic
