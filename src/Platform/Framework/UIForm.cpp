/*
 * Tracks whether an opened form can be seen, and tells the forms of a group how they stack. A
 * form's open and close hooks switch its availability, and visibility changes count only in
 * between. A group's refresh walks its list from the top down, works out place, cover and pause
 * from the forms already passed, and calls the pause and cover hooks only where that state
 * changed.
 */
#include "Platform/Framework/UIForm.h"

namespace Platform {

void UIFormLogic::SetVisible(bool visible) {
    if (_available && std::exchange(_visible, visible) != visible)
        InternalSetVisible(visible);
}

void UIFormLogic::Modify(CanvasState& state) const {
    state.withheld = state.withheld || _withheld;
}

void UIFormLogic::OnInit(const UserData&) {
    _originalLayer = GetNode().Layer();
}

void UIFormLogic::OnOpen(const UserData&) {
    _available = true;
    SetVisible(true);
}

void UIFormLogic::OnClose(bool, const UserData&) {
    GetNode().SetLayerRecursively(_originalLayer);
    Withdraw();
    OnClosed();
}

void UIFormLogic::Withdraw() {
    // Hides before the flag goes down, as SetVisible does nothing once the form is unavailable.
    SetVisible(false);
    _available = false;
}

void UIGroup::SetDepth(int depth) {
    _depth = depth;
    Refresh();
}

Ref<UIFormLogic> UIGroup::GetUIForm(std::string_view assetName) const {
    const auto found = std::ranges::find_if(
        _forms, [&](const Ref<UIFormLogic>& form) { return form && form->_form->assetName == assetName; });
    return found == _forms.end() ? nullptr : *found;
}

void UIGroup::Describe(Fields& fields) {
    fields("depth", _depth)("waitsForSprites", _waitsForSprites);
}

void UIGroup::Refresh() {
    std::erase(_forms, nullptr);
    const std::uint64_t thisRefresh = ++_refreshCount;
    // A hook that closes a form starts another refresh, after which what is left of this one is out of date.
    const auto call = [&](const Ref<UIFormLogic>& form, auto hook, auto... arguments) {
        if (form && _refreshCount == thisRefresh)
            Guarded(form, [&] { (form.Get()->*hook)(arguments...); });
    };
    int place = static_cast<int>(_forms.size());
    bool covered = false, paused = false;
    // Walks a copy, since a hook may change the group's list. With three forms of which the middle
    // one pauses, the top gets place 3, the middle 2 and covered, the lowest 1, covered and
    // paused.
    for (const Ref<UIFormLogic>& form : std::vector(_forms)) {
        const auto stale = [&] { return !form || _refreshCount != thisRefresh; };
        if (stale())
            return;
        const bool pausesLower = form->_form->pauseCoveredUIForm;
        // The flag is stored before its hook runs, so a refresh that the hook starts does not call
        // it again.
        if (std::exchange(form->_paused, paused) != paused)
            call(form, paused ? &UIFormLogic::OnPause : &UIFormLogic::OnResume);
        if (!stale() && std::exchange(form->_covered, covered) != covered)
            call(form, covered ? &UIFormLogic::OnCover : &UIFormLogic::OnReveal);
        if (!stale())
            form->_form->depthInUIGroup = place;
        call(form, &UIFormLogic::OnDepthChanged, _depth, place--);
        covered = true;
        paused |= pausesLower;
    }
}

REGISTER_COMPONENT(UIGroup);

} // namespace Platform
