/*
 * Shows its node over a freshly opened form until the current run of taps is over, then hides it
 * again.
 */
#include "GameLogic/Framework/Forms/RunCover.h"

#include "GameLogic/Framework/Forms/UGuiForm.h"
#include "Platform/Ui/TapRun.h"

namespace GameLogic {

REGISTER_COMPONENT(RunCover);

void RunCover::Describe(Fields& fields) {
    fields("whenAskedByPlayer", _whenAskedByPlayer);
}

void RunCover::OnOpen(const UserData&) {
    const Ref<UGuiForm> form = GetComponentInParent<UGuiForm>();
    if (form && form->Form()->askedByPlayer == _whenAskedByPlayer)
        Coroutine::Start(Opening(), CoverTheRun());
}

void RunCover::OnClose(bool, const UserData&) {
    // The close may end the coroutine halfway, which would leave the node active for the next
    // opening.
    GetNode().SetActive(false);
}

Task<> RunCover::CoverTheRun() {
    GetNode().SetActive(true);
    co_await TapRun::UntilOver(0);
    GetNode().SetActive(false);
}

} // namespace GameLogic
