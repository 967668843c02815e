#pragma once

#include "GameBase/Namespaces.h"
#include "GameLogic/Framework/Forms/PerOpening.h"
#include "Platform/Framework/UIForm.h"
#include "Platform/Scene/Component.h"

#include <memory>

namespace GameLogic {

/// A part of a form that lives the form's openings: home's panels, a list or a tab group of a form. The form finds its
/// parts once, as it is made ready, and hands each of them its life: `OnInit` after the form's own, `OnOpen` once the
/// form's base has opened, `OnClose` once the form's base has closed, `OnUpdate` each frame while the form is open.
/// A part's `PerOpening` members are made afresh with the form's, just before each opening (and those
/// `Forgotten::AtClose` once the close has run), and `Opening()` is the form's opening, which its close ends. So a part
/// resets and cancels nothing by hand either. A part belongs to the form nearest above it.
class FormPart : public Component, public OpeningStates {
public:
    virtual void OnInit(const UserData& userData) {}
    virtual void OnOpen(const UserData& userData) {}
    virtual void OnClose(bool isShutdown, const UserData& userData) {}
    virtual void OnUpdate(float elapseSeconds, float realElapseSeconds) {}

protected:
    /// The part's share of the opening of the form that holds it: an owner of its own, which ends with the form's
    /// opening. Before the form's first opening, the form's opening; the part itself when no form holds it.
    Owner Opening() const;

private:
    friend class UGuiForm;

    std::unique_ptr<Lifetime> _opening;
};

} // namespace GameLogic
