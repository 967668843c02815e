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

private:
    void ScrewTopBarEvent(EHighLightType type, bool isShow);

    Ref<Node> _levelObj;
    Ref<Node> _liveObj;
    Ref<Node> _diamondObj;
    Ref<Node> _coinObj;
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
