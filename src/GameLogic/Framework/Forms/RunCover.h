#pragma once

#include "GameLogic/Framework/Forms/FormPart.h"
#include "Platform/Core/Task.h"

namespace GameLogic {

/// A cover over a form while a run of taps that was on its way as the form came goes on (`TapRun`): those taps were
/// aimed at what lay there before, so the cover takes them and makes what they land on nod (`CoverNod`), until the
/// finger has rested. It goes on a node of its own, the form's last, stretched over it with a `HitArea` and a
/// `CoverNod` and inactive in the template. Field: `whenAskedByPlayer`: over a form that a tap of the player's opened,
/// such as the tasks, whose Cottage button lies under the button that opens them; off (the default), over one that the
/// game opened by itself, such as an offer that home's chain brings between two taps on Play. The other is deaf until
/// it has opened anyway.
class RunCover : public FormPart {
public:
    void Describe(Fields& fields) override;

    void OnOpen(const UserData& userData) override;
    void OnClose(bool isShutdown, const UserData& userData) override;

private:
    Task<> CoverTheRun();

    bool _whenAskedByPlayer = false;
};

} // namespace GameLogic
